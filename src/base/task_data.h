// What the task file holds, as read by ReadTaskFile.
#pragma once

#include <string>
#include <vector>

namespace tarvelonda {

// Tables hold at most this many entries (loads, stations).
constexpr int kTableCapacity = 2000;

struct LoadItem {
  double start = 0;         // m from AP
  double end = 0;           // m from AP
  double weight = 0;        // t
  std::string description;  // 8-bit, copied byte for byte
  int line = 0;             // task-file line where the load's first field stands
};

struct TaskData {
  std::string title;
  double rangeStart = 0;  // m from AP
  double rangeEnd = 0;    // m from AP
  int stationCount = 0;   // NS, 2..2000
  int loadCount = 0;      // N, 0..2000
  // The loads in file order. Index 0 is load 1: the program's numbering is
  // 1-based and every place that prints or reports a load adds 1.
  std::vector<LoadItem> loads;
};

}  // namespace tarvelonda
