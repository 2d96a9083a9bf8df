/*
 * Computes what the loads table shows and how it follows edits, with no toolkit state. Cell texts
 * come from the loads, or from the texts typed that do not read. ChangedLoadRows finds the rows
 * alike at either end so a shell repaints only the rest, and CurrentRowAfter uses its head to
 * place the cursor after rows are removed. RowsActedOn and JumpedCell turn the selection and keys
 * into the rows and cells the commands reach.
 */
#include "editor/load_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "draw/display_text.h"
#include "task/task_form.h"

namespace tarvelonda {

// Indexed by the column constants, so the order must follow kNumber through kDescription.
const char* const kLoadColumnTitles[kColumns] = {
    "NO", "BASLANGIC (m)", "BITIS (m)", "UZUNLUK (m)", "AGIRLIK (t)", "YOGUNLUK (t/m)", "ACIKLAMA"};

bool IsComputedColumn(int column) {
  return column == kNumber || column == kLength || column == kIntensity;
}

namespace {

// Three decimals, for example 12.4 becomes "12.400"; snprintf cuts the text to the buffer.
std::string Fixed3(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

// == alone counts 0 and -0 as equal, though they show differently; signbit separates them. A NaN
// never compares equal, so a row holding one always counts as changed.
bool SameBits(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

std::string LoadCellText(const std::vector<LoadItem>& loads,
                         const std::map<FormCell, std::string>& unread, int row, int column) {
  // Rows outside the loads give an empty text.
  if (row < 0 || row >= static_cast<int>(loads.size())) return {};
  if (auto typed = unread.find({row, column}); typed != unread.end()) return typed->second;
  if (column == kLength || column == kIntensity) {
    // Of values the row no longer shows.
    const auto first = unread.lower_bound({row, 0});
    if (first != unread.end() && first->first.first == row) return "-";
  }
  const LoadItem& l = loads[static_cast<size_t>(row)];
  // This is negative when end lies before start. For example, start 10, end 0 and weight 80 give
  // length "-10.000" and intensity "8.000", since fabs keeps the intensity positive. A zero length
  // shows "-" instead of dividing.
  const double length = l.end - l.start;
  switch (column) {
    case kNumber:
      return std::to_string(row + 1);
    case kStart:
      return FormNumber(l.start);
    case kEnd:
      return FormNumber(l.end);
    case kLength:
      return Fixed3(length);
    case kWeight:
      return FormNumber(l.weight);
    case kIntensity:
      return length != 0 ? Fixed3(l.weight / std::fabs(length)) : "-";
    default:
      return DisplayText(l.description);
  }
}

bool SameLoadRow(const LoadItem& a, const LoadItem& b) {
  return SameBits(a.start, b.start) && SameBits(a.end, b.end) && SameBits(a.weight, b.weight) &&
         a.description == b.description;
}

ChangedRows ChangedLoadRows(const std::vector<LoadItem>& before,
                            const std::vector<LoadItem>& after) {
  const int was = static_cast<int>(before.size()), now = static_cast<int>(after.size());
  ChangedRows changed;
  int& head = changed.head;
  while (head < was && head < now &&
         SameLoadRow(before[static_cast<size_t>(head)], after[static_cast<size_t>(head)])) {
    ++head;
  }
  int& tail = changed.tail;
  // The tail stops before the rows the head already counted on either side. For example, {a, b} to
  // {a, b, b} gives head 2, and was - head is 0, so tail stays 0 rather than matching b twice.
  while (tail < was - head && tail < now - head &&
         SameLoadRow(before[static_cast<size_t>(was - 1 - tail)],
                     after[static_cast<size_t>(now - 1 - tail)])) {
    ++tail;
  }
  return changed;
}

std::vector<int> RowsActedOn(std::vector<int> selected, int current) {
  std::sort(selected.begin(), selected.end());
  // The list is sorted with duplicates removed, for example {3, 1, 2, 2} becomes {1, 2, 3}, which
  // binary_search below needs.
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  if (current < 0) return selected;
  if (!std::binary_search(selected.begin(), selected.end(), current)) return {current};
  return selected;
}

int CurrentRowAfter(const std::vector<LoadItem>& before, const std::vector<LoadItem>& after,
                    int current) {
  const int now = static_cast<int>(after.size());
  if (now == 0) return -1;
  // A current row of -1 starts at row 0 when rows are left.
  int row = std::max(current, 0);
  // Rows removed (deleted, an insert undone): the first removed one's
  // place, which is where the current row was when it went itself.
  if (now < static_cast<int>(before.size()))
    row = std::min(row, ChangedLoadRows(before, after).head);
  // This clamp handles rows removed at the end. For example, deleting the last two of four rows
  // with the cursor on 3 gives 1.
  return std::min(row, now - 1);
}

FormCell JumpedCell(TableJump jump, FormCell at, int rows) {
  // With zero rows, last is -1, so every jump leads to row -1.
  const int last = rows - 1;
  switch (jump) {
    case TableJump::kRowStart:
      return {std::min(at.first, last), kStart};
    case TableJump::kRowEnd:
      return {std::min(at.first, last), kDescription};
    case TableJump::kTableStart:
      return {rows > 0 ? 0 : -1, kStart};
    case TableJump::kTableEnd:
      return {last, kDescription};
  }
  // Reached only for a value outside the four enumerators.
  return at;
}

}  // namespace tarvelonda
