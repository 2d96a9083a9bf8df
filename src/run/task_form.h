// The task file as a form to edit: its values can change while every line
// that holds none keeps its bytes and its own line end. Opening and
// saving without a change gives the same bytes; a changed value is
// written alone, in the shortest text that reads back the same.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/task_data.h"

namespace tarvelonda {

struct FormLine {
  std::string text;  // without its line end
  std::string end;   // "\r\n", "\n", "\r", or "" for a last line without one
  bool operator==(const FormLine&) const = default;
};

struct TaskForm {
  // Every line of the file. Line kTitleLine - 1 is the title's, and so on;
  // the loads stand from kFirstLoadLine - 1 on, one per line.
  std::vector<FormLine> lines;
  // The values as they stand now, as the reader would read them.
  TaskData task;
  // The line end new lines get: the file's first.
  std::string lineEnd = "\r\n";
};

// Opens the form from a task file's bytes. Throws Error (naming `fileName`
// and the line) where the reader refuses the file. A value line that does
// not hold exactly its own fields (a title with an unquoted comma, a load
// split over two lines) is written anew from the values read when the form
// is saved, and `irregular` tells which lines those are.
TaskForm OpenTaskForm(std::string_view bytes, const std::string& fileName,
                      std::vector<int>* irregular = nullptr);

// A new task: the example's header and explanation lines, an empty table.
TaskForm NewTaskForm();

// The form's bytes as they would be saved.
std::string FormBytes(const TaskForm& form);

// The text a number is written in: plain decimal, the shortest that reads
// back as the same double ("120", "0.1", "1e+20" never).
std::string FormNumber(double value);

// Whether a text can stand in the form as a title or description; the
// reason when it cannot (a double quote, a line end), else empty.
std::string TextRefusal(const std::string& text);

// Edits. Each changes only the values it names; a text the form cannot
// hold, a load index out of range, or a table of more than 2000 loads is
// refused with Error.
void SetTitle(TaskForm& form, const std::string& title);
void SetRangeStart(TaskForm& form, double value);
void SetRangeEnd(TaskForm& form, double value);
void SetStationCount(TaskForm& form, int count);
void SetLoad(TaskForm& form, size_t index, const LoadItem& load);
void InsertLoad(TaskForm& form, size_t index, const LoadItem& load);
void RemoveLoad(TaskForm& form, size_t index);
void MoveLoad(TaskForm& form, size_t from, size_t to);
// By start, keeping the order of loads that start at the same place.
void SortLoadsByStart(TaskForm& form);

// Whether the two hold the same task, value for value (the line numbers
// of the loads aside).
bool SameTask(const TaskData& a, const TaskData& b);

// Writes the form to `path`, only if the reader reads it back as the same
// task; the file is replaced whole (written beside it, then renamed), so
// that a failure leaves the old file as it was. Throws Error.
void SaveTaskForm(const TaskForm& form, const std::filesystem::path& path);

}  // namespace tarvelonda
