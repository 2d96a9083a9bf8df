#include "editor/load_table.h"

#include <gtest/gtest.h>

namespace tarvelonda {
namespace {

TEST(LoadTable, ChangedRowsLeaveOutTheRowsAlikeAtEitherEnd) {
  const LoadItem a{0, 10, 5, "A"}, b{10, 20, 5, "B"}, c{20, 30, 5, "C"}, d{0, 10, 5, "D"};
  struct Case {
    std::vector<LoadItem> before, after;
    ChangedRows changed;
  };
  const Case cases[] = {
      {{a, b, c}, {a, b, c}, {3, 0}},  // nothing changed
      {{a, b, c}, {a, d, c}, {1, 1}},  // one row edited
      {{a, b, c}, {d, b, c}, {0, 2}}, {{a, b, c}, {a, b, d}, {2, 0}},
      {{a, c}, {a, b, c}, {1, 1}},  // a row inserted
      {{a, b, c}, {a, c}, {1, 1}},  // a row removed
      {{a, b}, {a, b, b}, {2, 0}},  // a copy after its row: no row counted twice
      {{a, a}, {a}, {1, 0}},          {{}, {a, b}, {0, 0}},
      {{a, b}, {}, {0, 0}},           {{a, b}, {b, a}, {0, 0}},  // moved
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChangedLoadRows(c.before, c.after), c.changed)
        << c.before.size() << " rows to " << c.after.size();
  }
  // The weight's sign counts: -0 is shown otherwise than 0.
  const LoadItem zero{0, 10, 0, "A"}, minusZero{0, 10, -0.0, "A"};
  EXPECT_EQ(ChangedLoadRows({zero}, {minusZero}), (ChangedRows{0, 0}));
}

// A row command acts on what the user looks at: the selection holding the
// current row, else that row alone.
TEST(LoadTable, RowsActedOnFollowTheCurrentRow) {
  struct Case {
    std::vector<int> selected;
    int current;
    std::vector<int> acted;
  } cases[] = {
      {{3, 1, 2, 2}, 2, {1, 2, 3}},  // the selection, in order, once each
      {{0}, 19, {19}},               // moved away with Ctrl+End: not row 0
      {{}, 4, {4}},
      {{5, 6}, -1, {5, 6}},
      {{}, -1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowsActedOn(c.selected, c.current), c.acted) << c.current;
  }
}

// Rows deleted leave the cursor where they were, not on row 1 (at 2000
// rows that scrolled the table to its top).
TEST(LoadTable, CurrentRowStaysWhereTheRowsWent) {
  const LoadItem a{0, 10, 5, "A"}, b{10, 20, 5, "B"}, c{20, 30, 5, "C"}, d{30, 40, 5, "D"};
  struct Case {
    std::vector<LoadItem> before, after;
    int current, row;
  } cases[] = {
      {{a, b, c, d}, {a, b, c}, 3, 2},  // the last row deleted: the new last row
      {{a, b, c, d}, {a, b}, 3, 1},     // the last two, the cursor on the last
      {{a, b, c, d}, {a, b}, 2, 1},     // the last two, the cursor on the first of them
      {{a, b, c, d}, {a, d}, 2, 1},     // rows in the middle: the one after them
      {{a, b, c, d}, {a, b, d}, 2, 2},  // the current row: the same index
      {{a, b, c, d}, {c, d}, 1, 0},
      {{a, b, c, d}, {}, 3, -1},
      {{a, b}, {a, b, c}, 1, 1},  // rows came: the cursor stays
      {{a, b}, {a, b, b}, 1, 1},
      {{a, a}, {a}, 1, 0},
      {{}, {a, b}, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CurrentRowAfter(c.before, c.after, c.current), c.row)
        << c.before.size() << " rows to " << c.after.size() << ", current " << c.current;
  }
}

TEST(LoadTable, HomeAndEndJumpToCellsThatCanBeTyped) {
  struct Case {
    TableJump jump;
    FormCell at;
    int rows;
    FormCell to;
  } cases[] = {
      {TableJump::kRowStart, {5, kWeight}, 20, {5, kStart}},
      {TableJump::kRowEnd, {5, kNumber}, 20, {5, kDescription}},
      {TableJump::kTableStart, {5, kWeight}, 20, {0, kStart}},
      {TableJump::kTableEnd, {5, kNumber}, 20, {19, kDescription}},
      {TableJump::kTableStart, {-1, kStart}, 0, {-1, kStart}},
      {TableJump::kTableEnd, {-1, kStart}, 0, {-1, kDescription}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JumpedCell(c.jump, c.at, c.rows), c.to) << static_cast<int>(c.jump);
    EXPECT_FALSE(IsComputedColumn(c.to.second));
  }
}

}  // namespace
}  // namespace tarvelonda
