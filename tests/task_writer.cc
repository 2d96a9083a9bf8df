/*
 * Builds task files for tests in the fill-in form, where the value lines (title, range, load
 * count, loads) sit at fixed positions among numbered filler lines. The numeric overload turns
 * values into those lines, and MakeTask builds the matching TaskData. It also moves raw bytes to
 * and from files, and a ScratchDir keeps a private folder current for its lifetime.
 */
#include "task_writer.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tarvelonda {

std::string FormText(const Form& form) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 13; ++i) lines.push_back("BASLIK SATIRI " + std::to_string(i));
  lines.push_back(form.title);
  for (int i = 15; i <= 23; ++i) lines.push_back("ACIKLAMA " + std::to_string(i));
  lines.push_back(form.range);
  for (int i = 25; i <= 28; ++i) lines.push_back("ACIKLAMA " + std::to_string(i));
  lines.push_back(form.loadCount);
  for (int i = 30; i <= 37; ++i) lines.push_back("TABLO BASLIGI " + std::to_string(i));
  for (const std::string& load : form.loads) lines.push_back(load);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    // Every line but the last gets a line end; the last gets one only with finalLineEnd, so tests
    // can write files that lack a closing line end.
    if (i + 1 < lines.size() || form.finalLineEnd) text += form.lineEnd;
  }
  return text;
}

static std::string Num(double v) {
  std::ostringstream s;
  // Seventeen significant digits let a double read back unchanged, e.g. 0.1 is written as
  // 0.10000000000000001.
  s.precision(17);
  s << v;
  return s.str();
}

std::string FormText(double rangeStart, double rangeEnd, int stations,
                     const std::vector<LoadItem>& loads) {
  Form form;
  form.range = Num(rangeStart) + "," + Num(rangeEnd) + "," + std::to_string(stations);
  form.loadCount = std::to_string(loads.size());
  // Drops the form's default load, so only the given loads are written.
  form.loads.clear();
  for (const LoadItem& l : loads) {
    form.loads.push_back(Num(l.start) + "," + Num(l.end) + "," + Num(l.weight) + ",\"" +
                         l.description + "\"");
  }
  return FormText(form);
}

TaskData MakeTask(double rangeStart, double rangeEnd, int stations,
                  const std::vector<LoadItem>& loads) {
  TaskData task;
  task.rangeStart = rangeStart;
  task.rangeEnd = rangeEnd;
  task.stationCount = stations;
  task.loadCount = static_cast<int>(loads.size());
  task.loads = loads;
  return task;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
  // Made by the system as a new folder, so that two test processes never
  // share one (and never remove each other's).
#ifdef _WIN32
  std::random_device random;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() /
            ("tarvelonda_test_" + std::to_string(random()) + std::to_string(random()));
    // create_directory returns false when the name already exists, so the loop draws new names
    // until it makes a new folder.
    if (std::filesystem::create_directory(path_)) break;
  }
#else
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tarvelonda_test_XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place, which is why it is given the string's writable buffer.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
#endif
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  // Leaves the folder before removing it, and the error_code overload keeps a failed removal from
  // throwing out of the destructor.
  std::filesystem::current_path(previous_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace tarvelonda
