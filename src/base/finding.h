// One thing found about a task: a fault, a warning or a note on a likely
// cause, with the task file's line it concerns, in one list that the
// input check, batch mode and --check only show.
#pragma once

#include <string>
#include <vector>

namespace tarvelonda {

enum class Level { kError, kWarning, kNote };

// How the fields of a value line came apart, where a finding is about
// that: the line was split otherwise than the form intends, and this is
// the likely cause. A tool that shows the line marks it from this and the
// finding's line, never from the message.
enum class Split {
  kAsIntended,    // the finding is not about the split
  kDecimalComma,  // a decimal comma cut a number in two
  kMoreFields,    // more fields than the form has: an unquoted comma
  kFewerFields,   // fewer: the rest was read from the next line
  kSemicolons,    // semicolons for commas: the line is one field
  kTabs,          // tabs for commas: the line is one field
};

// Which value of the form a finding is about, so that a tool that shows
// the values marks that one, never guessing from the message. The load
// values are those of the load `loads` names first or, with none named,
// of the load on the finding's line.
enum class Subject {
  kLine,  // the line as a whole (a line moved, fields split otherwise)
  kTitle,
  kRangeStart,
  kRangeEnd,
  kStationCount,
  kLoadCount,
  kLoad,  // a load as a whole
  kLoadStart,
  kLoadEnd,
  kLoadWeight,
  kLoadDescription,
};

struct Finding {
  Level level = Level::kWarning;
  int line = 0;            // the task file's line, or 0 when none applies
  std::string message;     // in the program's voice, without file and line
  std::vector<int> loads;  // the loads concerned, 0-based
  Split split = Split::kAsIntended;
  Subject subject = Subject::kLine;
};

// "HATA", "UYARI" or "NOT".
inline const char* LevelWord(Level level) {
  switch (level) {
    case Level::kError:
      return "HATA";
    case Level::kWarning:
      return "UYARI";
    case Level::kNote:
      return "NOT";
  }
  return "";
}

// "<path>:<line>: <LEVEL>: <message>", the form compilers use, so that
// editors can jump to the line; without a line, "<path>: <LEVEL>: ...".
inline std::string FindingLine(const std::string& path, const Finding& f) {
  std::string text = path;
  if (f.line > 0) text += ":" + std::to_string(f.line);
  return text + ": " + LevelWord(f.level) + ": " + f.message;
}

// "<LEVEL>: <path>:<line>: <message>", as the batch and the other runs
// write findings on standard error.
inline std::string FindingOnItsLine(const std::string& path, const Finding& f) {
  std::string text = std::string(LevelWord(f.level)) + ": " + path;
  if (f.line > 0) text += ":" + std::to_string(f.line);
  return text + ": " + f.message;
}

}  // namespace tarvelonda
