// What the editor's table of loads shows, free of any toolkit: the
// columns' titles and each cell's text, so that every shell's table reads
// the same.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "task/form_edit.h"
#include "task/task_data.h"

namespace tarvelonda {

extern const char* const kLoadColumnTitles[kColumns];

// Number, length and intensity are computed from the row, never typed.
bool IsComputedColumn(int column);

// The text of cell (row, column) as shown (UTF-8): the text typed where
// `unread` holds one for the cell, "-" for the length and intensity of a
// row with such a text, else the load's value.
std::string LoadCellText(const std::vector<LoadItem>& loads,
                         const std::map<FormCell, std::string>& unread, int row, int column);

// Whether two loads show the same row (the line a load stands on is not
// shown); for a shell that repaints only the rows that changed.
bool SameLoadRow(const LoadItem& a, const LoadItem& b);

// Where two tables of loads differ: `head` rows alike at the top and
// `tail` alike at the bottom, never counting a row twice. Rows [head,
// before.size() - tail) went and rows [head, after.size() - tail) came in
// their place; a shell repaints those (and, when the count changed, the
// numbers of every row below).
struct ChangedRows {
  int head = 0, tail = 0;
  bool operator==(const ChangedRows&) const = default;
};
ChangedRows ChangedLoadRows(const std::vector<LoadItem>& before,
                            const std::vector<LoadItem>& after);

// The rows a row command (delete, duplicate, copy) acts on, given the
// rows selected and the current row (-1 for none): the selection when the
// current row is in it, else the current row alone, so that a selection
// left behind by a key that moved only the cursor is never what is
// deleted. Ascending and distinct.
std::vector<int> RowsActedOn(std::vector<int> selected, int current);

// The current row once the table's loads changed from `before` to `after`
// with `current` the current row (-1 for none): where rows went, the row
// that took the first one's place, or the new last row when they were the
// last; else the same row index. -1 when no row is left.
int CurrentRowAfter(const std::vector<LoadItem>& before, const std::vector<LoadItem>& after,
                    int current);

// The jumps of the table's keys as a spreadsheet makes them: Home and End
// to the row's first and last cell that can be typed in (never the
// computed number), Ctrl+Home and Ctrl+End to those of the first and the
// last row.
enum class TableJump { kRowStart, kRowEnd, kTableStart, kTableEnd };
// The cell (row, column) a jump from `at` leads to in a table of `rows`
// rows; the row is -1 when there are none.
FormCell JumpedCell(TableJump jump, FormCell at, int rows);

}  // namespace tarvelonda
