// The strength report of one loading condition (<name>.MUK): fixed-width
// Turkish text in the style of the result file, every line ended with
// CR LF.
#pragma once

#include <string>
#include <vector>

#include "strength/ship_file.h"
#include "strength/strength.h"

namespace tarvelonda {

// What the report names besides the ship and the result.
struct StrengthReportHeading {
  std::string version;    // the program's version
  std::string condition;  // the task's title
  std::string taskFile;   // the task file's path, as text
  // What the run warns of on the condition, a line each as the run writes
  // it (a load where the hull has no buoyancy, an allowable exceeded), so
  // that the report read later tells it too.
  std::vector<std::string> warnings;
};

// The report: the ship, the condition and the program version; weight,
// centre of gravity, displacement and centre of buoyancy; the draughts;
// the read-out table (sea, then harbour when given); the extremes with
// their x; the end residuals; every exceedance marked; and the run's
// warnings, when there are any.
std::string StrengthReportText(const ShipData& ship, const StrengthReportHeading& heading,
                               const StrengthResult& result);

}  // namespace tarvelonda
