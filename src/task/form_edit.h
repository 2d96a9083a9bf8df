// The task editor's work on the form that owes nothing to a toolkit: where
// a value stands on the screen (a cell of the load table or a field above
// it), numbers and rows as a user types or pastes them, and the row edits.
// Every shell of the editor (Qt, Win32) calls these, so that they behave
// alike.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/finding.h"
#include "task/task_form.h"

namespace tarvelonda {

// The columns of the load table; number, length and intensity are
// computed, never typed.
enum LoadColumn { kNumber, kStart, kEnd, kLength, kWeight, kIntensity, kDescription, kColumns };
// The fields above the table.
enum FormField { kTitleField, kStartField, kEndField, kStationField };

// A place a value is shown: (row, column) of the load table, or
// (kFieldRow, FormField) for the fields above it.
constexpr int kFieldRow = -1;
using FormCell = std::pair<int, int>;
// What stands on no line of the form (a fault of the calculation as a
// whole): listed, marked on no value.
inline constexpr FormCell kNoCell{kFieldRow, -1};

// Where the editor marks what a finding is about: the value its subject
// names, of the first load it names or, naming none, of the load on its
// line; a finding about a line as a whole goes to that line's first value.
// The load count has no field of its own (the table's length is the
// count): it goes to the station count, on the range's row of fields. A
// finding on no line goes to kNoCell.
FormCell CellOf(Subject subject, int line, int load);
FormCell CellOfFinding(const Finding& finding);

// A number as typed or pasted: blanks around it are dropped, and a comma
// stands for the decimal point when the text holds one comma and no
// point ("12,5" is 12.5; "1.234,5" is refused). False when it is not a
// finite number.
bool ParseEditorNumber(const std::string& text, double& value);
// The same for a field above the table: the station count must also be a
// whole number below 1e9.
bool ParseFieldNumber(FormField field, const std::string& text, double& value);

// Rows of a spreadsheet's tab-separated text: start, end, weight and an
// optional description; a cell in double quotes loses them (and "" inside
// stands for one quote). Throws Error naming the row and column that do
// not read.
std::vector<LoadItem> PastedLoads(const std::string& text);

// Row edits on the form in place (a shell keeps the form before for its
// undo step); the form's own edits (task_form.h) refuse what it cannot
// hold with Error. `rows` are ascending and distinct.
// A fresh load at `at`: over the whole range, weighing nothing.
void InsertNewLoad(TaskForm& form, size_t at);
void InsertLoads(TaskForm& form, size_t at, const std::vector<LoadItem>& loads);
void RemoveLoads(TaskForm& form, const std::vector<int>& rows);
// Copies of the rows, in their order, after the last of them.
void DuplicateLoads(TaskForm& form, const std::vector<int>& rows);
// A value set in a cell of the table or a field above it: `value` for a
// number, `text` for the title or a description. A number set in the
// table counts as entered by the user for a misread load (SetLoad).
// Refuses a row out of range and a computed column with Error.
void SetCell(TaskForm& form, FormCell cell, double value, const std::string& text);

}  // namespace tarvelonda
