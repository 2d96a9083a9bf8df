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

}  // namespace
}  // namespace tarvelonda
