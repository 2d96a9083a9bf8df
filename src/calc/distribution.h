// Spreading the loads over the stations and balancing the result.
#pragma once

#include <vector>

#include "task/task_data.h"

namespace tarvelonda {

struct DistributionResult {
  double totalLoad = 0;          // W, t
  double length = 0;             // rangeEnd - rangeStart, m
  std::vector<double> stationX;  // NS station coordinates, m
  std::vector<double> stationQ;  // NS corrected intensities, t/m
  double centreOfGravity = 0;    // m from AP
  long passes = 0;               // correction passes run
};

// Most station updates the correction may make before giving up. A task
// that can be balanced needs at most about 2.9 million in its passes with
// a negative step (the bound is worked out beside the correction); more
// than this means rounding keeps the correction from converging.
constexpr long long kMaxStationUpdates = 50000000LL;

// Samples every load's even intensity at the stations, corrects the station
// values until their integral is within 0.01 t of the total weight, and
// finds the centre of gravity. Arithmetic follows a fixed order so that the
// printed digits never change. Throws Error for a load of zero length, a
// correction over a zero span, loads that cannot be balanced, a result
// that is not finite, and all corrected values zero.
// `maxStationUpdates` is there for tests of the guard.
DistributionResult ComputeDistribution(const TaskData& task,
                                       long long maxStationUpdates = kMaxStationUpdates);

// Sets the first `count` entries of `table` to 0.
void ZeroValues(int count, std::vector<double>& table);

}  // namespace tarvelonda
