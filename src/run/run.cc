#include "run/run.h"

#include <exception>
#include <iostream>
#include <new>

#include "base/error.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "check/findings.h"
#include "report/result_file.h"
#include "run/task_file.h"
#include "screens/graph.h"
#include "screens/input_check.h"

namespace tarvelonda {

namespace {

// Creates the result file. Where it cannot be made, the screens may offer
// another place (a user with windows picks one; a batch gets none), which
// then becomes the run's result file.
void OpenResultFile(Screens& screens, TaskPaths& paths, ResultFile& file) {
  for (;;) {
    try {
      RefuseOverwritingTask(paths.result, paths.task, "SONUC DOSYASI");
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

// The spare trace, for one run, given back at its end.
struct BorrowedTrace {
  ReadTrace trace = std::move(spareTrace);
  ~BorrowedTrace() { spareTrace = std::move(trace); }
};

}  // namespace

// Reads the task; a fault while reading gets the likely cause that the
// reader's trace shows.
TaskData ReadTask(const std::filesystem::path& path, ReadTrace& trace) {
  try {
    return ReadTaskFile(path, &trace);
  } catch (Error& e) {
    for (const Finding& note : LikelyCauses(e, trace)) e.AddNote(note);
    throw;
  }
}

std::optional<DistributionResult> RunLoadDistribution(Screens& screens, TaskPaths paths,
                                                      RunReport* report) {
  BorrowedTrace borrowed;
  ReadTrace& trace = borrowed.trace;
  const TaskData task = ReadTask(paths.task, trace);
  const std::vector<Finding> before = TaskFindings(task, trace);
  RunReport ignored;
  RunReport& told = report ? *report : ignored;
  told.title = task.title;
  told.loadsCentre = LoadsCentreOfGravity(task);
  told.findings.insert(told.findings.end(), before.begin(), before.end());

  ResultFile file;
  OpenResultFile(screens, paths, file);
  screens.DescribeRun(task.title, PathUtf8(paths.task), PathUtf8(paths.result));
  WriteInputSection(file, task);

  screens.DescribeFindings(before);
  if (ShowInputCheck(screens, task, before) == CheckOutcome::kStop) return std::nullopt;

  DistributionResult result = ComputeDistribution(task);
  WriteResultSection(file, task, result);
  const std::vector<Finding> after = ResultFindings(task, trace, result);
  told.findings.insert(told.findings.end(), after.begin(), after.end());
  screens.DescribeResult(result.totalLoad, result.centreOfGravity, told.loadsCentre, after);

  const std::string caption =
      " " + std::to_string(task.stationCount) + " KESITTE AMBAR/TANK YUKU DAGILIMI (t/m)";
  DrawDistributionGraph(screens, result.stationX, result.stationQ, caption);

  screens.AskText("PROGRAM CALISMASI TAMAMLANDI.SONUCLAR  '" + PathUtf8(paths.result) +
                      "'  DOSYASINA YAZILDI. BITIRMEK ICIN 'ENTER' TUSUNA BASINIZ.",
                  "PROGRAM SONU", "", 9000, 8500);
  file.stream.close();
  if (file.stream.fail())
    throw Error("SONUC DOSYASI '" + PathUtf8(paths.result) + "' KAPATILAMADI");
  return result;
}

std::string CurrentFailure(bool withNotes) {
  try {
    throw;
  } catch (const Error& e) {
    std::string message = e.what();
    if (withNotes) {
      for (const Finding& note : e.notes()) {
        message += "\nOLASI NEDEN: SATIR " + std::to_string(note.line) + ": " + note.message;
      }
    }
    return message;
  } catch (const std::bad_alloc&) {
    return "BELLEK YETERSIZ";
  } catch (const std::exception& e) {
    return std::string("BEKLENMEYEN HATA: ") + e.what();
  } catch (...) {
    return "BEKLENMEYEN HATA";
  }
}

std::vector<Finding> CurrentNotes() {
  try {
    throw;
  } catch (const Error& e) {
    return e.notes();
  } catch (...) {
    return {};
  }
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
