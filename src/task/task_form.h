// The task file as a form to edit: its values can change while every line
// that holds none keeps its bytes and its own line end. Opening and
// saving without a change gives the same bytes; a changed value is
// written alone, in the shortest text that reads back the same.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "task/task_data.h"

namespace tarvelonda {

struct FormLine {
  std::string text;  // without its line end
  std::string end;   // "\r\n", "\n", "\r", or "" for a last line without one
  // A load line the reader misread, written anew from its values before
  // the user had entered all three of its numbers: why it was misread, and
  // which numbers (kSetStart, ...) the user has entered since. The line
  // stays misread until all three were entered, so that a changed
  // description alone never passes the misread numbers for corrected.
  std::string misread;
  unsigned entered = 0;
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

// Opens the form from a task file's bytes, every line kept as it is.
// Throws Error (naming `fileName` and the line) where the reader refuses
// the file.
TaskForm OpenTaskForm(std::string_view bytes, const std::string& fileName);

// A value line that the reader splits otherwise than the form intends:
// more or fewer fields than its own (a decimal comma, a comma in a text
// without quotes, a load split over two lines), a load that does not stand
// on its own line, or a description that is only a number after a weight
// without decimals (a decimal comma again). Such a line keeps its bytes
// until its values are set anew; then it is written whole, and stays
// listed until the user has entered each of its numbers.
struct IrregularLine {
  int line = 0;       // the file's line, from 1
  int load = -1;      // the load it holds, 0-based; -1 for the title, range and count
  std::string cause;  // the likely cause, in the program's voice
};
std::vector<IrregularLine> IrregularLines(const TaskForm& form);

// A new task: the example's header and explanation lines, an empty table.
TaskForm NewTaskForm();

// The form's bytes as they would be saved.
std::string FormBytes(const TaskForm& form);

// The text a number is written in: plain decimal, the shortest that reads
// back as the same double ("120", "0.1", "1e+20" never).
std::string FormNumber(double value);

// Whether a text can stand in the form as a title or description, read
// back as the same text; the reason when it cannot, else empty. A text in
// double quotes cannot hold one, so a text that must be quoted (it holds
// a comma or begins or ends with a blank) cannot; nor a line end.
std::string TextRefusal(const std::string& text);

// Edits. Each changes only the values it names; a text the form cannot
// hold, a load index out of range, or a table of more than 2000 loads is
// refused with Error. Setting a load whose line is irregular writes the
// load's lines anew as one; the table's order and length do not change
// while a load line holds more or fewer than its own fields, except by
// removing such a load.
void SetTitle(TaskForm& form, const std::string& title);
void SetRangeStart(TaskForm& form, double value);
void SetRangeEnd(TaskForm& form, double value);
void SetStationCount(TaskForm& form, int count);
// `entered` names the numbers the user set (a cell of the table sets
// one); a misread load counts as corrected only once each was set.
constexpr unsigned kSetStart = 1, kSetEnd = 2, kSetWeight = 4;
constexpr unsigned kSetNumbers = kSetStart | kSetEnd | kSetWeight;
void SetLoad(TaskForm& form, size_t index, const LoadItem& load, unsigned entered = kSetNumbers);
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
// that a failure leaves the old file as it was. A link is followed: the
// file it points to is written and the link stays. A file this user may
// not write, or in a folder where no file can be made, is refused before
// anything is written. The file keeps its permissions. Every message names
// `path`, never the file written beside it. Throws Error.
void SaveTaskForm(const TaskForm& form, const std::filesystem::path& path);

// The file that "save as" writes for the name the user chose: a name
// without an extension gets ".tsk"; a name the command line refuses as a
// task (the result's extension .OUT, in any case) is refused with the
// same Error.
std::filesystem::path SaveAsPath(const std::filesystem::path& chosen);

}  // namespace tarvelonda
