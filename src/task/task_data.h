// What the task file holds, as read by ReadTaskFile.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarvelonda {

// Tables hold at most this many entries (loads, stations).
constexpr int kTableCapacity = 2000;

// Where the form's values stand: the title, the range and station count,
// the load count, and the first load.
constexpr int kTitleLine = 14;
constexpr int kRangeLine = 24;
constexpr int kCountLine = 29;
constexpr int kFirstLoadLine = 38;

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

// What the reader saw, for finding the likely cause of a fault and the
// slips that read without one: the text of every line read (each cut to
// its first kTraceWidth bytes), where the values stood, and a glance at
// the lines after the last one needed. The bytes read stand in one buffer,
// lines longer than the width cut; line n (1-based) is text from
// lineBegins[n - 1] to lineEnds[n - 1], without its line end.
struct ReadTrace {
  static constexpr size_t kTraceWidth = 200;
  std::string text;
  std::vector<size_t> lineBegins;
  std::vector<size_t> lineEnds;
  // For each load read, whether its four fields stood alone on its line
  // (the line began with the first and ended with the last) and the line
  // is here whole: then the line splits into the fields as read.
  std::vector<bool> loadAlone;
  int titleLine = 0;
  int rangeLine = 0;
  int countLine = 0;
  // The station count as written (its first 40 bytes and "..." when
  // longer), when it was above the tables' capacity and the reader took
  // the capacity instead; empty otherwise.
  std::string stationsCut;
  // Lines after the last load, or after a fault, are read only for a look
  // (at most kGlanceLines lines and kGlanceBytes bytes). The first line
  // that begins after the last value read is `glanceFrom` (0: no look).
  static constexpr int kGlanceLines = 2000;
  static constexpr size_t kGlanceBytes = size_t{256} << 10;
  int glanceFrom = 0;
};

}  // namespace tarvelonda
