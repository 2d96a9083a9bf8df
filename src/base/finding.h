// One thing found about a task: a fault, a warning or a note on a likely
// cause, with the task file's line it concerns, in one list that the
// input check, batch mode and --check only show.
#pragma once

#include <string>
#include <vector>

namespace tarvelonda {

enum class Level { kError, kWarning, kNote };

struct Finding {
  Level level = Level::kWarning;
  int line = 0;            // the task file's line, or 0 when none applies
  std::string message;     // in the program's voice, without file and line
  std::vector<int> loads;  // the loads concerned, 0-based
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

}  // namespace tarvelonda
