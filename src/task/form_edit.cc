/*
 * Works out where a finding is marked on the editor's form, turns typed or pasted text into
 * numbers and load rows, and applies row and cell edits to a TaskForm. Findings map to a (row,
 * column) cell through their subject, line and first load. Pasted text becomes LoadItems, which
 * InsertLoads then places. Every edit goes through the form's own InsertLoad, RemoveLoad, SetLoad
 * and field setters, so those setters decide what the form can hold.
 */
#include "task/form_edit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "base/error.h"
#include "task/task_data.h"

namespace tarvelonda {

namespace {

// The cell of a line as a whole: its first value.
FormCell CellOfLine(int line, int load) {
  // A load index given by the caller wins over the line. Lines from kFirstLoadLine on are load
  // rows, so the line kFirstLoadLine + 2 maps to row 2.
  if (load >= 0) return {load, kStart};
  if (line >= kFirstLoadLine) return {line - kFirstLoadLine, kStart};
  if (line == kRangeLine) return {kFieldRow, kStartField};
  if (line == kCountLine) return {kFieldRow, kStationField};
  // A line of zero or less stands on no line. Any other line before the loads, apart from the
  // range and count lines, goes to the title.
  if (line <= 0) return kNoCell;
  return {kFieldRow, kTitleField};
}

}  // namespace

FormCell CellOf(Subject subject, int line, int load) {
  // The row is negative when the line maps to a field or to kNoCell. The load subjects below then
  // keep that cell instead of naming a column of a row that does not exist.
  const int row = CellOfLine(line, load).first;
  switch (subject) {
    case Subject::kTitle:
      return {kFieldRow, kTitleField};
    case Subject::kRangeStart:
      return {kFieldRow, kStartField};
    case Subject::kRangeEnd:
      return {kFieldRow, kEndField};
    case Subject::kStationCount:
    case Subject::kLoadCount:
      return {kFieldRow, kStationField};
    case Subject::kLoadEnd:
      return row < 0 ? CellOfLine(line, load) : FormCell{row, kEnd};
    case Subject::kLoadWeight:
      return row < 0 ? CellOfLine(line, load) : FormCell{row, kWeight};
    case Subject::kLoadDescription:
      return row < 0 ? CellOfLine(line, load) : FormCell{row, kDescription};
    case Subject::kLine:
    case Subject::kLoad:
    case Subject::kLoadStart:
      break;
  }
  // kLine, kLoad and kLoadStart go to the line's first value, which for a load is its start
  // column.
  return CellOfLine(line, load);
}

FormCell CellOfFinding(const Finding& finding) {
  return CellOf(finding.subject, finding.line, finding.loads.empty() ? -1 : finding.loads.front());
}

bool ParseEditorNumber(const std::string& text, double& value) {
  std::string t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.erase(t.begin());
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.pop_back();
  const auto commas = std::count(t.begin(), t.end(), ',');
  // "12,5" becomes "12.5". "1,234,5" keeps its commas, so from_chars stops at the first one and
  // the end check below refuses it.
  if (commas == 1 && t.find('.') == std::string::npos) t[t.find(',')] = '.';
  if (t.empty() || t.front() == '+') return false;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The parse must use the whole text, so "12abc" fails. isfinite refuses the "inf" and "nan" that
  // from_chars accepts.
  return ec == std::errc() && end == t.data() + t.size() && std::isfinite(value);
}

bool ParseFieldNumber(FormField field, const std::string& text, double& value) {
  if (!ParseEditorNumber(text, value)) return false;
  // 3 passes and 3.5 fails. The bound keeps a station count inside int's range when SetCell casts
  // it.
  return field != kStationField || (value == std::floor(value) && value < 1e9);
}

namespace {

// Spreadsheets put a cell in double quotes when it holds a quote or a
// separator, doubling the quotes inside.
std::string Unquoted(const std::string& cell) {
  if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"') return cell;
  std::string inner;
  for (size_t i = 1; i + 1 < cell.size(); ++i) {
    inner += cell[i];
    // With the cell "a""b" in outer quotes, the first quote of the inner pair is kept and the
    // second skipped, which gives a"b.
    if (cell[i] == '"' && cell[i + 1] == '"') ++i;
  }
  return inner;
}

}  // namespace

std::vector<LoadItem> PastedLoads(const std::string& text) {
  std::vector<LoadItem> loads;
  std::istringstream in(text);
  std::string line;
  int row = 0;
  while (std::getline(in, line)) {
    // Blank lines are counted too, so an error names the row as it was pasted.
    ++row;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(Unquoted(cell));
    if (cells.size() < 3) {
      throw Error("YAPISTIRILAN SATIR " + std::to_string(row) +
                  ": EN AZ UC SUTUN GEREKLI (BASLANGIC, BITIS, AGIRLIK)");
    }
    LoadItem load;
    // The pointers let one loop read start, end and weight in that order, and the error names
    // column c + 1.
    double* values[] = {&load.start, &load.end, &load.weight};
    for (int c = 0; c < 3; ++c) {
      if (!ParseEditorNumber(cells[static_cast<size_t>(c)], *values[c])) {
        throw Error("YAPISTIRILAN SATIR " + std::to_string(row) + ", SUTUN " +
                    std::to_string(c + 1) + ": SAYI DEGIL, '" + cells[static_cast<size_t>(c)] +
                    "' BULUNDU");
      }
    }
    // Cells after the fourth are ignored.
    if (cells.size() > 3) load.description = cells[3];
    loads.push_back(load);
  }
  return loads;
}

void InsertNewLoad(TaskForm& form, size_t at) {
  InsertLoad(form, at, {form.task.rangeStart, form.task.rangeEnd, 0, "", 0});
}

void InsertLoads(TaskForm& form, size_t at, const std::vector<LoadItem>& loads) {
  // Load i goes to at + i, so the pasted order is kept.
  for (size_t i = 0; i < loads.size(); ++i) InsertLoad(form, at + i, loads[i]);
}

void RemoveLoads(TaskForm& form, const std::vector<int>& rows) {
  // Rows go from last to first, so a removal never shifts a row still waiting. With {1, 3},
  // removing 1 first would move the old row 3 to 2.
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) RemoveLoad(form, static_cast<size_t>(*r));
}

void DuplicateLoads(TaskForm& form, const std::vector<int>& rows) {
  if (rows.empty()) return;
  // Every source row lies before `at`, so inserting there leaves the sources' indices unchanged.
  // With {1, 3}, the copies land at 4 and 5.
  size_t at = static_cast<size_t>(rows.back()) + 1;
  for (int r : rows) InsertLoad(form, at++, form.task.loads.at(static_cast<size_t>(r)));
}

void SetCell(TaskForm& form, FormCell cell, double value, const std::string& text) {
  const auto [row, column] = cell;
  if (row == kFieldRow) {
    if (column == kTitleField) SetTitle(form, text);
    if (column == kStartField) SetRangeStart(form, value);
    if (column == kEndField) SetRangeEnd(form, value);
    if (column == kStationField) SetStationCount(form, static_cast<int>(value));
    return;
  }
  if (row < 0 || static_cast<size_t>(row) >= form.task.loads.size() || column == kNumber ||
      column == kLength || column == kIntensity || column >= kColumns) {
    throw Error("DUZENLENEMEYEN HUCRE: YUK " + std::to_string(row + 1) + ", SUTUN " +
                std::to_string(column + 1));
  }
  // The row is copied, changed and handed whole to SetLoad, together with a flag for the number
  // typed. A description sets no flag.
  LoadItem load = form.task.loads[static_cast<size_t>(row)];
  if (column == kDescription) load.description = text;
  if (column == kStart) load.start = value;
  if (column == kEnd) load.end = value;
  if (column == kWeight) load.weight = value;
  const unsigned entered = column == kStart    ? kSetStart
                           : column == kEnd    ? kSetEnd
                           : column == kWeight ? kSetWeight
                                               : 0;
  SetLoad(form, static_cast<size_t>(row), load, entered);
}

}  // namespace tarvelonda
