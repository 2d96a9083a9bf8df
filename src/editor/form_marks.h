// What the task editor marks and says about the form as it stands, free of
// any toolkit: the slips on their cells and fields, the findings list with
// the cell each item leads to, and the texts of the figures. A shell (Qt,
// Win32) only colours, lists and shows what these give. Texts are UTF-8,
// ready to show: the file's own bytes in them are made readable
// (DisplayText).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "editor/live_result.h"
#include "task/form_edit.h"
#include "task/task_form.h"

namespace tarvelonda {

// A marked value: an error or only a warning (the colour), and every
// reason for it, one a line (the tooltip; may be empty).
struct ValueMark {
  bool error = false;
  std::string why;
  bool operator==(const ValueMark&) const = default;
};

// An item of the findings list and the value it leads to.
struct ListedMark {
  std::string why;
  FormCell cell;
  bool error = false;
  bool operator==(const ListedMark&) const = default;
};

struct FormMarks {
  std::map<FormCell, ValueMark> cells;  // of the load table
  std::map<int, ValueMark> fields;      // above it, by FormField
  std::vector<ListedMark> listed;       // in the order the list shows them
};

// The marks from the texts typed that do not read (`unread`, by cell, as
// typed), the lines the reader misreads and the live result shown, if any:
// in that order in the list.
FormMarks GatherMarks(const std::map<FormCell, std::string>& unread,
                      const std::vector<IrregularLine>& misread, const LiveResult* shown);

// Why no figures are shown while texts typed do not read; `unread` is not
// empty.
std::string UnreadText(const std::map<FormCell, std::string>& unread);
// The result's figures, one a line, or why there are none.
std::string FiguresText(const LiveResult& shown);
// The question before a save that keeps misread lines as they are.
std::string KeepMisreadQuestion(const std::vector<IrregularLine>& misread);

// The rows as a spreadsheet takes them (and PastedLoads reads them back):
// start, end, weight and description, tab-separated, a line each.
std::string CopiedLoads(const TaskData& task, const std::vector<int>& rows);

// The window's caption: the file's name (or "YENI GOREV" without one),
// marked with "*" while the form is not as saved.
std::string EditorCaption(const std::filesystem::path& path, bool saved);

}  // namespace tarvelonda
