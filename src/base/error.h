// The program's one error type. It is thrown where a fault is found and
// reported once, at the top of the run; the message is already in the
// program's voice (Turkish, ASCII capitals) and says where and what.
#pragma once

#include <stdexcept>
#include <string>

namespace tarvelonda {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tarvelonda
