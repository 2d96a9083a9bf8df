// Reads the command line and starts the run it asks for.
#include <iostream>

#include "app/start_windows.h"
#include "base/error.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "run/batch.h"
#include "run/check.h"
#include "run/command_line.h"
#include "run/compare.h"
#include "run/strength_run.h"
#include "screens/canvas.h"
#include "screens/picture_screens.h"

namespace {

// The conditions side by side: their data as CSV in every build, their
// picture or window where there are windows.
int Compare(const tarvelonda::CommandLine& cl) {
  using namespace tarvelonda;
  bool failed = false;
  const std::vector<Condition> conditions = CalculateConditions(cl.paths, std::cerr, failed);
  if (conditions.empty()) return 1;
  int status = 0;
  // The data and the SVG picture need no toolkit: every build writes them.
  const std::string extension = PathUtf8(cl.out.extension());
  const bool svg = extension == ".svg" || extension == ".SVG";
  if (extension == ".csv" || svg) {
    const char* what = svg ? "RESIM" : "CSV DOSYASI";
    try {
      for (const Condition& c : conditions) RefuseOverwritingTask(cl.out, c.path, what);
      WriteWholeFile(cl.out, svg ? ComparisonSvg(conditions) : ComparisonCsv(conditions), what);
    } catch (const Error& e) {
      std::cerr << "HATA: " << e.what() << std::endl;
      status = 1;
    }
  } else {
    for (const Condition& c : conditions) {
      if (!cl.out.empty() && std::filesystem::exists(cl.out) &&
          std::filesystem::equivalent(cl.out, c.path)) {
        std::cerr << "HATA: RESIM '" << PathUtf8(cl.out)
                  << "' YAZILMADI: BU DOSYA BIR GOREV DOSYASI" << std::endl;
        return 1;
      }
    }
    status = RunComparison(conditions, cl.out, cl.qtNotes);
  }
  return failed && status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvelonda;
  // The arguments as UTF-8, whatever the system gave.
  const std::vector<std::string> args = Utf8Arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& a : args) pointers.push_back(a.c_str());
  const CommandLine cl =
      ParseCommandLine(static_cast<int>(pointers.size()), pointers.data(), std::cout, std::cerr);
  switch (cl.mode) {
    case Mode::kExit:
      return cl.exitStatus;
    case Mode::kBatch: {
      BatchOptions options{cl.jobs, nullptr, cl.stationCsv, cl.summary};
      // SVG pictures need no toolkit; PNG and PDF are painted with Qt.
      SvgPictureWriter svg;
      if (cl.graph == svg.extension()) options.pictures = &svg;
      if (!cl.graph.empty() && !options.pictures) {
        return RunBatchWithPictures(cl.paths, options, cl.graph);
      }
      return RunBatch(cl.paths, std::cout, std::cerr, options);
    }
    case Mode::kCheck:
      return RunCheck(cl.paths, std::cout, cl.strict);
    case Mode::kCompare:
      return Compare(cl);
    case Mode::kStrength:
      // The strength windows are still to come: every run writes its
      // files as in batch.
      return RunStrength(cl.paths, {cl.strength, cl.stationCsv, cl.batch}, std::cout, std::cerr);
    case Mode::kEdit:
      return RunEditor(cl.paths.empty() ? std::filesystem::path() : cl.paths.front(), cl.qtNotes);
    case Mode::kWindows:
      break;
  }
  return RunWithWindows(cl.paths.empty() ? std::filesystem::path() : cl.paths.front(), cl.qtNotes,
                        cl.choose);
}
