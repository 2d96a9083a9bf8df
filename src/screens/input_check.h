// The loads drawn as blocks over the range, for checking before the
// calculation, with the question whether the input is wrong.
#pragma once

#include <vector>

#include "base/finding.h"
#include "draw/readout.h"
#include "screens/screens.h"
#include "task/task_data.h"

namespace tarvelonda {

enum class CheckOutcome { kContinue, kStop };

// Draws the loads, steps through them when asked, marks the loads that
// `findings` concern in red, and asks whether the input is wrong.
CheckOutcome ShowInputCheck(Screens& screens, const TaskData& task,
                            const std::vector<Finding>& findings = {});

}  // namespace tarvelonda
