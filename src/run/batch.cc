#include "run/batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <ostream>
#include <thread>

#include "base/format.h"
#include "run/run.h"
#include "run/task_paths.h"
#include "screens/enter_screens.h"
#include "screens/picture_screens.h"

namespace tarvelonda {

namespace {

// One column of the summary line: its name in the help text, its width,
// and its text for a finished task.
struct Column {
  const char* name;
  int width;
  std::string (*text)(const DistributionResult&);
};

const Column kColumns[] = {
    {"TOPLAM_YUK(t)", 12, [](const DistributionResult& r) { return FormatPlain(r.totalLoad, 2); }},
    {"KESIT_SAYISI", 5,
     [](const DistributionResult& r) { return std::to_string(r.stationX.size()); }},
    {"AGIRLIK_MERKEZI(m)", 11,
     [](const DistributionResult& r) { return FormatPlain(r.centreOfGravity, 3); }},
    {"DUZELTME_GECISI", 7, [](const DistributionResult& r) { return std::to_string(r.passes); }},
};

constexpr const char* kDone = "TAMAM";
constexpr const char* kFailed = "HATA";

void AppendRight(std::string& line, const std::string& text, int width) {
  line += ' ';
  if (static_cast<int>(text.size()) < width) line.append(width - text.size(), ' ');
  line += text;
}

// What one target gave, kept until its turn to be printed.
struct Outcome {
  std::string line;
  std::string failure;  // empty when the task succeeded
  bool done = false;
};

struct Target {
  TaskPaths paths;
  std::string failure;  // the paths themselves could not be made
};

void RunOne(const Target& target, PictureWriter* pictures, Outcome& outcome) {
  std::optional<DistributionResult> result;
  std::string failure = target.failure;
  if (failure.empty()) {
    try {
      if (pictures) {
        PictureScreens screens;
        result = RunLoadDistribution(screens, target.paths);
        if (result && screens.graph) {
          std::filesystem::path picture = target.paths.result;
          picture.replace_extension(std::string(".") + pictures->extension());
          pictures->Write(*screens.graph, screens.graphText, picture);
        }
      } else {
        EnterScreens screens;
        result = RunLoadDistribution(screens, target.paths);
      }
      // Enter never answers yes, so the input check never stops the run.
      if (!result) failure = "GIRDI KONTROLUNDE DURDURULDU";
    } catch (...) {
      failure = CurrentFailure();
    }
  }
  outcome.line = BatchLine(target.paths.task, failure.empty() ? &*result : nullptr);
  if (!failure.empty()) outcome.failure = "HATA: " + target.paths.task.string() + ": " + failure;
}

// Targets grouped by the result file they write, in the order of their
// first appearance: two runs writing one file must not overlap.
std::vector<std::vector<size_t>> GroupByResult(const std::vector<Target>& targets) {
  std::vector<std::vector<size_t>> groups;
  std::map<std::filesystem::path, size_t> groupOf;
  for (size_t i = 0; i < targets.size(); ++i) {
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(targets[i].paths.result, ec);
    if (ec) key = targets[i].paths.result;
    auto [it, added] = groupOf.try_emplace(key, groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(i);
  }
  return groups;
}

}  // namespace

std::string BatchColumnNames() {
  std::string names = "DURUM";
  for (const Column& c : kColumns) names += std::string(" ") + c.name;
  return names + " GOREV_DOSYASI";
}

std::string BatchLine(const std::filesystem::path& task, const DistributionResult* r) {
  std::string line = r ? kDone : kFailed;
  line.append(5 - line.size(), ' ');
  for (const Column& c : kColumns) AppendRight(line, r ? c.text(*r) : "-", c.width);
  line += ' ';
  line += task.string();
  return line;
}

int RunBatch(const std::vector<std::filesystem::path>& names, std::ostream& out, std::ostream& err,
             int threads, PictureWriter* pictures) {
  std::vector<Target> targets(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    try {
      targets[i].paths = PathsFor(names[i]);
    } catch (...) {
      targets[i].paths.task = names[i];
      targets[i].failure = CurrentFailure();
    }
  }
  const std::vector<std::vector<size_t>> groups = GroupByResult(targets);
  std::vector<Outcome> outcomes(targets.size());
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<size_t> nextGroup{0};

  auto work = [&] {
    for (size_t g; (g = nextGroup++) < groups.size();) {
      for (size_t i : groups[g]) {
        Outcome outcome;
        RunOne(targets[i], pictures, outcome);
        std::lock_guard<std::mutex> lock(mutex);
        outcomes[i] = std::move(outcome);
        outcomes[i].done = true;
        finished.notify_all();
      }
    }
  };

  size_t workers = threads > 0 ? static_cast<size_t>(threads) : std::thread::hardware_concurrency();
  workers = std::clamp<size_t>(workers, 1, std::max<size_t>(groups.size(), 1));
  std::vector<std::thread> pool;
  if (workers > 1) {
    for (size_t t = 0; t < workers; ++t) pool.emplace_back(work);
  } else {
    work();
  }

  // Lines go out in the order given, each as soon as its task and all
  // before it are done.
  int status = 0;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [&] { return outcomes[i].done; });
    const Outcome& o = outcomes[i];
    lock.unlock();
    if (!o.failure.empty()) {
      status = 1;
      err << o.failure << std::endl;
    }
    out << o.line << std::endl;
  }
  for (std::thread& t : pool) t.join();
  if (!out) {
    err << "HATA: STANDART CIKTIYA YAZILAMADI" << std::endl;
    status = 1;
  }
  return status;
}

}  // namespace tarvelonda
