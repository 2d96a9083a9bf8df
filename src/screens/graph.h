// The corrected distribution drawn as a curve with an ordinate at every
// station, held until Enter is pressed.
#pragma once

#include <string>
#include <vector>

#include "screens/screens.h"

namespace tarvelonda {

void DrawDistributionGraph(Screens& screens, const std::vector<double>& x,
                           const std::vector<double>& y, const std::string& caption);

// Holds the picture until the user presses Enter.
void WaitForEnter(Screens& screens);

}  // namespace tarvelonda
