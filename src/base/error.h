// The program's one error type. It is thrown where a fault is found and
// reported once, at the top of the run; the message is already in the
// program's voice (Turkish, ASCII capitals) and says where and what.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "base/finding.h"

namespace tarvelonda {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message), detail_(message) {}
  // A fault at a line of the task file: `message` names the file and the
  // line, `detail` says what is wrong there without them, for listings
  // that give the file and line in a column of their own.
  Error(const std::string& message, int line, const std::string& detail)
      : std::runtime_error(message), line_(line), detail_(detail) {}

  // The task file's line, or 0 when none applies.
  int line() const { return line_; }
  const std::string& detail() const { return detail_; }
  // Where the mistake most likely is, when the fault shows up later than
  // the mistake (a comma too many shifts every value after it).
  const std::vector<Finding>& notes() const { return notes_; }
  void AddNote(const Finding& note) { notes_.push_back(note); }
  // The file the line is of (UTF-8), when the fault lies in a file other
  // than the task being read (a ship's tables); empty otherwise.
  const std::string& file() const { return file_; }
  void SetFile(const std::string& utf8) { file_ = utf8; }
  // The value of the task the fault is about, and its load (0-based; -1
  // for none), where the reader knows it.
  Subject subject() const { return subject_; }
  int load() const { return load_; }
  void SetSubject(Subject subject, int load = -1) {
    subject_ = subject;
    load_ = load;
  }

 private:
  int line_ = 0;
  std::string file_;
  std::string detail_;
  std::vector<Finding> notes_;
  Subject subject_ = Subject::kLine;
  int load_ = -1;
};

}  // namespace tarvelonda
