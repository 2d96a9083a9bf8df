#include "run/batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <system_error>
#include <thread>

#include "base/figures.h"
#include "base/format.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "run/csv.h"
#include "run/run.h"
#include "screens/enter_screens.h"
#include "screens/picture_screens.h"
#include "task/output_guard.h"
#include "task/task_paths.h"

namespace tarvelonda {

namespace {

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
  std::string summary;  // the task's row of the summary CSV, when asked for
  std::string failure;  // what goes to standard error, if anything
  bool failed = false;  // the task or one of its files failed
  bool done = false;
};

using Target = NamedTask;

// "HATA: <task>: <message>", naming the task once: most messages about a
// task's file already name it.
std::string FailureLine(const std::filesystem::path& task, const std::string& message) {
  const std::string name = PathUtf8(task);
  if (!name.empty() && message.find(name) != std::string::npos) return "HATA: " + message;
  return "HATA: " + name + ": " + message;
}

// A file beside the result: refused when it would replace a task file or
// another output of the batch. Its failure leaves the task done (the
// result file is complete) but counts as a failure of the batch.
void WriteBeside(const Target& target, const char* extension, const char* what,
                 const std::function<void(const std::filesystem::path&)>& write,
                 RunOutputs& outputs, std::vector<std::string>& failures) {
  const std::filesystem::path path = BesideResult(target.paths.result, "", extension);
  try {
    outputs.Claim(path, what, target.paths.task);
    write(path);
  } catch (...) {
    failures.push_back(FailureLine(target.paths.task, CurrentFailure()));
  }
}

// Runs the task and writes what the options ask for beside its result:
// the graph's picture, the station table.
void RunOne(const Target& target, const BatchOptions& options, RunOutputs& outputs,
            Outcome& outcome) {
  std::optional<DistributionResult> result;
  std::string failure = target.failure;
  std::vector<std::string> lines;  // for standard error: failures first
  Evaluation report;
  if (failure.empty()) {
    try {
      // Screens that keep the graph only when a picture is wanted.
      PictureScreens screens;
      EnterScreens enter;
      result = RunLoadDistribution(options.pictures ? static_cast<Screens&>(screens) : enter,
                                   target.paths, &report, &outputs);
      // Enter never answers yes, so the input check never stops the run.
      if (!result) failure = "GIRDI KONTROLUNDE DURDURULDU";
      if (result && options.pictures && screens.graph) {
        const std::string extension = std::string(".") + options.pictures->extension();
        WriteBeside(
            target, extension.c_str(), "RESIM",
            [&](const std::filesystem::path& path) {
              options.pictures->Write(*screens.graph, screens.graphText, path);
            },
            outputs, lines);
      }
      if (result && options.stationCsv) {
        WriteBeside(
            target, ".csv", "CSV DOSYASI",
            [&](const std::filesystem::path& path) {
              WriteWholeFile(path, StationTableCsv(*result, options.csvDialect), "CSV DOSYASI");
            },
            outputs, lines);
      }
    } catch (...) {
      RecordFailure(report);
      failure = report.failure;
    }
  }
  outcome.line = BatchLine(target.paths.task, failure.empty() ? &report.figures : nullptr);
  if (!options.summary.empty())
    outcome.summary = SummaryRow(target.paths.task, report.figures, failure, options.csvDialect);
  if (!failure.empty()) lines.insert(lines.begin(), FailureLine(target.paths.task, failure));
  outcome.failed = !lines.empty();
  // Then what was found: warnings, and the likely cause of a failure.
  std::stable_sort(report.findings.begin(), report.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  for (const Finding& f : report.findings)
    lines.push_back(FindingOnItsLine(PathUtf8(target.paths.task), f));
  for (const std::string& line : lines) {
    outcome.failure += (outcome.failure.empty() ? "" : "\n") + line;
  }
}

// The same, for a worker thread: whatever goes wrong becomes the task's
// failure, so that the thread always finishes its task.
void RunOneSafely(const Target& target, const BatchOptions& options, RunOutputs& outputs,
                  Outcome& outcome) {
  try {
    RunOne(target, options, outputs, outcome);
  } catch (...) {
    outcome.failed = true;
    try {
      outcome.failure = FailureLine(target.paths.task, CurrentFailure());
      outcome.line = BatchLine(target.paths.task, nullptr);
    } catch (...) {
      outcome.line = kFailed;
    }
  }
}

// Targets grouped by the result file they write, in the order of their
// first appearance: two runs writing one file must not overlap.
std::vector<std::vector<size_t>> GroupByResult(const std::vector<Target>& targets) {
  std::vector<std::vector<size_t>> groups;
  std::map<std::filesystem::path, size_t> groupOf;
  for (size_t i = 0; i < targets.size(); ++i) {
    auto [it, added] = groupOf.try_emplace(SameFileKey(targets[i].paths.result), groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(i);
  }
  return groups;
}

// The summary CSV: a header, then each task's row in the order given.
// Claimed last, it gives way to every file the tasks wrote.
bool WriteSummary(const std::filesystem::path& path, const std::vector<Outcome>& outcomes,
                  RunOutputs& outputs, const CsvDialect& dialect, std::ostream& err) {
  try {
    outputs.Claim(path, "OZET DOSYASI");
    std::string csv = SummaryHeader(false, dialect);
    for (const Outcome& o : outcomes) csv += o.summary;
    WriteWholeFile(path, csv, "OZET DOSYASI");
    return true;
  } catch (...) {
    err << "HATA: " << CurrentFailure() << std::endl;
    return false;
  }
}

}  // namespace

std::string SummaryHeader(bool strength, const CsvDialect& dialect) {
  std::vector<std::string> header = {"GOREV_DOSYASI", "DURUM"};
  for (const FigureColumn& c : SummaryColumns(strength)) header.emplace_back(c.summaryName);
  header.insert(header.end(), {"BASLIK", "MESAJ"});
  return CsvStart(dialect) + CsvRecord(header, dialect);
}

std::string SummaryRow(const std::filesystem::path& task, const TaskFigures& figures,
                       const std::string& failure, const CsvDialect& dialect, bool strength) {
  TaskFigures shown = figures;
  shown.calculated = figures.calculated && failure.empty();
  std::vector<std::string> fields = {CsvField(PathUtf8(task), dialect),
                                     failure.empty() ? kDone : kFailed};
  for (const FigureColumn& c : SummaryColumns(strength)) {
    const std::optional<double> value = FigureValue(c, shown);
    fields.push_back(value ? CsvNumber(*value, dialect) : FigureWord(c, shown));
  }
  fields.push_back(CsvField(figures.title, dialect));
  fields.push_back(CsvField(failure, dialect));
  return CsvRecord(fields, dialect);
}

std::string BatchColumnNames() {
  std::string names = "DURUM";
  for (const FigureColumn& c : FigureColumns()) {
    if (c.lineName) names += std::string(" ") + c.lineName;
  }
  return names + " GOREV_DOSYASI";
}

std::string BatchLine(const std::filesystem::path& task, const TaskFigures* figures) {
  std::string line = figures ? kDone : kFailed;
  line.append(5 - line.size(), ' ');
  for (const FigureColumn& c : FigureColumns()) {
    if (c.lineName) AppendRight(line, figures ? FigureText(c, *figures) : "-", c.lineWidth);
  }
  line += ' ';
  line += PathUtf8(task);
  return line;
}

int RunBatch(const std::vector<std::filesystem::path>& names, std::ostream& out, std::ostream& err,
             const BatchOptions& options) {
  const std::vector<Target> targets = TasksNamed(names);
  const std::vector<std::vector<size_t>> groups = GroupByResult(targets);
  std::vector<std::filesystem::path> tasks;
  for (const Target& t : targets) tasks.push_back(t.paths.task);
  RunOutputs outputs(tasks);
  std::vector<Outcome> outcomes(targets.size());
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<size_t> nextGroup{0};

  auto work = [&] {
    for (size_t g; (g = nextGroup++) < groups.size();) {
      for (size_t i : groups[g]) {
        Outcome outcome;
        RunOneSafely(targets[i], options, outputs, outcome);
        std::lock_guard<std::mutex> lock(mutex);
        outcomes[i] = std::move(outcome);
        outcomes[i].done = true;
        finished.notify_all();
      }
    }
  };

  size_t workers = options.threads > 0 ? static_cast<size_t>(options.threads)
                                       : std::thread::hardware_concurrency();
  workers = std::clamp<size_t>(workers, 1, std::max<size_t>(groups.size(), 1));
  std::vector<std::thread> pool;
  if (workers > 1) {
    // A thread that cannot be started leaves the work to those that were.
    try {
      for (size_t t = 0; t < workers; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
    }
  }
  if (pool.empty()) work();

  // Lines go out in the order given, each as soon as its task and all
  // before it are done.
  int status = 0;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [&] { return outcomes[i].done; });
    const Outcome& o = outcomes[i];
    lock.unlock();
    if (o.failed) status = 1;
    if (!o.failure.empty()) err << o.failure << std::endl;
    out << o.line << std::endl;
  }
  for (std::thread& t : pool) t.join();
  if (!options.summary.empty() &&
      !WriteSummary(options.summary, outcomes, outputs, options.csvDialect, err))
    status = 1;
  if (!out) {
    err << "HATA: STANDART CIKTIYA YAZILAMADI" << std::endl;
    status = 1;
  }
  return status;
}

}  // namespace tarvelonda
