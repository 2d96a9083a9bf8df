// Reads the command line and starts the run it asks for.
#include <functional>
#include <iostream>

#include "app/start_windows.h"
#include "base/error.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "draw/canvas.h"
#include "draw/picture_formats.h"
#include "run/batch.h"
#include "run/check.h"
#include "run/command_line.h"
#include "run/compare.h"
#include "run/strength_run.h"
#include "screens/picture_screens.h"
#include "task/output_guard.h"
#include "task/task_paths.h"

namespace {

// The conditions side by side: their data as CSV and their SVG picture in
// every build, other pictures and the window where there are windows.
int Compare(const tarvelonda::CommandLine& cl) {
  using namespace tarvelonda;
  bool failed = false;
  const std::vector<Condition> conditions = CalculateConditions(cl.paths, std::cerr, failed);
  if (conditions.empty()) return 1;
  int status = 0;
  const PictureFormat* format = FileFormatFor(cl.out, true);
  const char* what = format == &kCsvFormat ? "CSV DOSYASI" : "RESIM";
  try {
    if (!cl.out.empty()) {
      // Every task named, failed ones too: none may be written over.
      std::vector<std::filesystem::path> tasks;
      for (const NamedTask& t : TasksNamed(cl.paths)) tasks.push_back(t.paths.task);
      RunOutputs(tasks).Claim(cl.out, what);
    }
    if (format == &kCsvFormat) {
      WriteWholeFile(cl.out, ComparisonCsv(conditions, cl.csvDialect), what);
    } else if (format && std::string(format->name) == "svg") {
      WriteWholeFile(cl.out, ComparisonSvg(conditions), what);
    } else {
      status = RunComparison(conditions, cl.out, cl.qtNotes, cl.csvDialect);
    }
  } catch (const Error& e) {
    std::cerr << "HATA: " << e.what() << std::endl;
    status = 1;
  }
  return failed && status == 0 ? 1 : status;
}

// A strength run with its options from the command line; SVG and CSV
// need no toolkit, PNG and PDF are painted with it. Without --batch and
// --out the conditions show in a window.
int WithPictures(const tarvelonda::CommandLine& cl,
                 const std::function<int(tarvelonda::StrengthRunOptions)>& run) {
  using namespace tarvelonda;
  StrengthRunOptions options{cl.strength, cl.stationCsv, cl.batch,      cl.out,
                             {},          cl.summary,    cl.csvDialect, {}};
  if (!cl.batch && cl.out.empty()) {
    options.show = [&cl](const ShipData& ship, const std::vector<StrengthCondition>& conditions,
                         const std::vector<std::string>& warnings) {
      // A run stays quiet without a display, as it always was; asked to
      // compare, there is nothing to do without one.
      return ShowStrength(ship, conditions, warnings, cl.qtNotes, cl.mode == Mode::kCompare);
    };
  }
  const PictureFormat* format = FileFormatFor(cl.out, true);
  if (format && format != &kCsvFormat && std::string(format->name) != "svg") {
    return WithPageSaving([&](const PageSaver& save) {
      options.savePage = save;
      return run(options);
    });
  }
  return run(options);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvelonda;
  // The arguments as UTF-8, whatever the system gave.
  const std::vector<std::string> args = Utf8Arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& a : args) pointers.push_back(a.c_str());
  const CommandLine cl = ParseCommandLine(static_cast<int>(pointers.size()), pointers.data(),
                                          std::cout, std::cerr, PictureFormatsWritten());
  switch (cl.mode) {
    case Mode::kExit:
      return cl.exitStatus;
    case Mode::kBatch: {
      BatchOptions options{cl.jobs, nullptr, cl.stationCsv, cl.summary, cl.csvDialect};
      // SVG pictures need no toolkit; PNG and PDF are painted with Qt.
      SvgPictureWriter svg;
      if (cl.graph == svg.extension()) options.pictures = &svg;
      if (!cl.graph.empty() && !options.pictures) {
        return RunBatchWithPictures(cl.paths, options, cl.graph);
      }
      return RunBatch(cl.paths, std::cout, std::cerr, options);
    }
    case Mode::kCheck:
      if (!cl.strength.empty())
        return RunStrengthCheck(cl.paths, cl.strength, std::cout, cl.strict);
      return RunCheck(cl.paths, std::cout, cl.strict);
    case Mode::kCompare:
      if (!cl.strength.empty()) {
        return WithPictures(cl, [&cl](StrengthRunOptions options) {
          return RunStrengthComparison(cl.paths, options, cl.csvDialect, std::cerr);
        });
      }
      return Compare(cl);
    case Mode::kStrength: {
      // Every run writes its files as in batch, then shows its condition.
      return WithPictures(cl, [&cl](StrengthRunOptions options) {
        return RunStrength(cl.paths, options, std::cout, std::cerr);
      });
    }
    case Mode::kEdit:
      return RunEditor(cl.paths.empty() ? std::filesystem::path() : cl.paths.front(), cl.qtNotes);
    case Mode::kWindows:
      break;
  }
  return RunWithWindows(cl.paths.empty() ? std::filesystem::path() : cl.paths.front(), cl.qtNotes,
                        cl.choose);
}
