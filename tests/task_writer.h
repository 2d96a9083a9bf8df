// Writes task files in the fill-in form for tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "task/task_data.h"

namespace tarvelonda {

// The value lines of a form; everything else is filler comment lines.
struct Form {
  std::string title = "ORNEK GEMI";
  std::string range = "0,40,5";
  std::string loadCount = "1";
  std::vector<std::string> loads = {"0,40,80,AMBAR 1"};
  std::string lineEnd = "\r\n";
  bool finalLineEnd = true;
};

std::string FormText(const Form& form);

// A form for the given values, numbers written with full precision.
std::string FormText(double rangeStart, double rangeEnd, int stations,
                     const std::vector<LoadItem>& loads);

// A task with the given values, as ReadTaskFile would return it.
TaskData MakeTask(double rangeStart, double rangeEnd, int stations,
                  const std::vector<LoadItem>& loads);

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& path);

// A fresh empty directory under the test temp folder, made current for the
// life of the object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace tarvelonda
