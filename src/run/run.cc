#include "run/run.h"

#include <iostream>

#include "base/error.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "report/result_file.h"
#include "screens/graph.h"
#include "screens/input_check.h"
#include "task/output_guard.h"

namespace tarvelonda {

namespace {

// Creates the result file. Where it cannot be made, the screens may offer
// another place (a user with windows picks one; a batch gets none), which
// then becomes the run's result file.
void OpenResultFile(Screens& screens, TaskPaths& paths, RunOutputs& outputs, ResultFile& file) {
  for (;;) {
    try {
      outputs.Claim(paths.result, "SONUC DOSYASI", paths.task);
      CreateResultFile(paths.result, file);
      return;
    } catch (const Error& e) {
      const std::filesystem::path other = screens.ChooseResultFile(paths.result, e.what());
      if (other.empty()) throw;
      paths.result = other;
    }
  }
}

// The trace's buffers, kept on each thread from one run to the next: the
// tasks of a batch then take no fresh memory for them, which would cost
// more than what the trace records.
thread_local ReadTrace spareTrace;

// The spare trace lent to one run's evaluation, given back at its end.
struct LentTrace {
  ReadTrace& trace;
  explicit LentTrace(ReadTrace& t) : trace(t) { trace = std::move(spareTrace); }
  ~LentTrace() { spareTrace = std::move(trace); }
  LentTrace(const LentTrace&) = delete;
  LentTrace& operator=(const LentTrace&) = delete;
};

}  // namespace

std::optional<DistributionResult> RunLoadDistribution(Screens& screens, TaskPaths paths,
                                                      Evaluation* report, RunOutputs* outputs) {
  Evaluation own;
  Evaluation& e = report ? *report : own;
  const LentTrace lent(e.trace);
  ReadEvaluated(e, paths.task);
  const std::vector<Finding> before = FindInTask(e);

  ResultFile file;
  RunOutputs alone({paths.task});
  OpenResultFile(screens, paths, outputs ? *outputs : alone, file);
  screens.DescribeRun(e.task.title, PathUtf8(paths.task), PathUtf8(paths.result));
  WriteInputSection(file, e.task);

  screens.DescribeFindings(before);
  if (ShowInputCheck(screens, e.task, before) == CheckOutcome::kStop) return std::nullopt;

  CalculateEvaluated(e);
  const DistributionResult& result = *e.result;
  WriteResultSection(file, e.task, result);
  const std::vector<Finding> after = FindInResult(e);
  screens.DescribeResult(e.figures.total, e.figures.curveCentre, e.figures.loadsCentre, after);

  const std::string caption =
      " " + std::to_string(e.task.stationCount) + " KESITTE AMBAR/TANK YUKU DAGILIMI (t/m)";
  DrawDistributionGraph(screens, result.stationX, result.stationQ, caption);

  screens.AskText("PROGRAM CALISMASI TAMAMLANDI.SONUCLAR  '" + PathUtf8(paths.result) +
                      "'  DOSYASINA YAZILDI. BITIRMEK ICIN 'ENTER' TUSUNA BASINIZ.",
                  "PROGRAM SONU", "", 9000, 8500);
  file.stream.close();
  if (file.stream.fail())
    throw Error("SONUC DOSYASI '" + PathUtf8(paths.result) + "' KAPATILAMADI");
  return result;
}

int RunProgram(Screens& screens, const std::filesystem::path& target) {
  std::string message;
  try {
    RunLoadDistribution(screens, PathsFor(target));
    return 0;
  } catch (...) {
    message = CurrentFailure();
  }
  std::cerr << "HATA: " << message << std::endl;
  screens.ReportError(message);
  return 1;
}

}  // namespace tarvelonda
