// --compare --strength: the conditions' shear force and bending moment on
// one scale against the ship's allowables, as a picture or as CSV; nothing
// is written beside the tasks.
#include <ostream>

#include "base/error.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "draw/picture_formats.h"
#include "draw/strength_picture.h"
#include "run/csv.h"
#include "run/strength_run.h"
#include "task/output_guard.h"
#include "task/task_file.h"
#include "task/task_paths.h"

#ifndef TARVELONDA_VERSION
#define TARVELONDA_VERSION "0"
#endif

namespace tarvelonda {

// Tasks are taken in the order TasksNamed gives them. A failing one sets `failed` and is skipped,
// so the result can be shorter than the tasks named, or empty, and must not be paired with the
// names by index.
std::vector<StrengthCondition> CalculateStrengthConditions(
    const ShipData& ship, const std::vector<std::filesystem::path>& names, std::ostream& err,
    bool& failed, std::vector<std::string>* warnings) {
  std::vector<StrengthCondition> conditions;
  for (const NamedTask& named : TasksNamed(names)) {
    const std::string path = PathUtf8(named.paths.task);
    try {
      // A name that could not be resolved is thrown here, so it reaches the same handler and
      // message form as a task that fails to read or to float.
      if (!named.failure.empty()) throw Error(named.failure);
      const TaskData task = ReadTaskFile(named.paths.task);
      conditions.push_back({path, task.title, CalculateStrength(ship, task.loads)});
      for (const StrengthFinding& f :
           StrengthFindings(ship, named.paths.task, task, conditions.back().result)) {
        err << StrengthFindingText(f) << '\n';
        if (warnings) warnings->push_back(StrengthFindingText(f));
      }
    } catch (const Error& e) {
      failed = true;
      const std::string message = e.what();
      // The path is prefixed only when the message does not already contain it, so an error that
      // names its file does not show the name twice.
      err << "HATA: " << (message.find(path) == std::string::npos ? path + ": " : "") << message
          << std::endl;
    }
  }
  return conditions;
}

std::string StrengthComparisonCsv(const ShipData& ship,
                                  const std::vector<StrengthCondition>& conditions,
                                  const CsvDialect& dialect) {
  // The two share columns follow ship.hasAllowables, which is checked again in each row, so every
  // row has as many fields as the header.
  std::vector<std::string> header{"GOREV_DOSYASI", "X_M", "KESME_T", "MOMENT_TM"};
  if (ship.hasAllowables) {
    header.push_back("KESME_YUZDE");
    header.push_back("MOMENT_YUZDE");
  }
  std::string csv = CsvStart(dialect) + CsvRecord(header, dialect);
  for (const StrengthCondition& c : conditions) {
    const std::string path = CsvField(c.taskFile, dialect);
    // Each condition has its own x values, so conditions with different load ends give different
    // rows. p is a non-const local because MeasureAgainstAllowables is handed it before its sea
    // shares are read.
    for (double x : StrengthCsvXs(c.result)) {
      StrengthPoint p = StrengthAt(c.result, x);
      std::vector<std::string> row{path, CsvNumber(x, dialect), CsvNumber(p.shear, dialect),
                                   CsvNumber(p.moment, dialect)};
      if (ship.hasAllowables) {
        MeasureAgainstAllowables(ship, p);
        row.push_back(CsvNumber(p.shearSea.percent, dialect));
        row.push_back(CsvNumber(p.momentSea.percent, dialect));
      }
      csv += CsvRecord(row, dialect);
    }
  }
  return csv;
}

int RunStrengthComparison(const std::vector<std::filesystem::path>& names,
                          const StrengthRunOptions& options, const CsvDialect& dialect,
                          std::ostream& err) {
  bool failed = false;
  try {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(options.shipFile, ec);
    const ShipData ship = ReadShip(ec ? options.shipFile : absolute);
    std::vector<std::string> warnings;
    const std::vector<StrengthCondition> conditions =
        CalculateStrengthConditions(ship, names, err, failed, &warnings);
    // With nothing calculated, nothing is written and no window is shown; each failure was already
    // reported to err.
    if (conditions.empty()) return 1;
    if (options.out.empty()) {
      // Without --out the window's status is returned, and 2 when no window is set. A failed task
      // turns a window status of 0 into 1, but any nonzero window status is kept.
      const int shown = options.show ? options.show(ship, conditions, warnings) : 2;
      return failed && shown == 0 ? 1 : shown;
    }
    const PictureFormat* format = FileFormatFor(options.out, true);
    const char* what = format == &kCsvFormat ? "CSV DOSYASI" : "RESIM";
    // Every task named, failed ones too: none may be written over.
    std::vector<std::filesystem::path> tasks;
    for (const NamedTask& t : TasksNamed(names)) tasks.push_back(t.paths.task);
    // The claim is made before any bytes are written and checks the out path against the tasks and
    // the ship's inputs; a refused claim throws and ends in the handler below with 1.
    RunOutputs(tasks, ShipInputs(ship)).Claim(options.out, what);
    if (format == &kCsvFormat) {
      WriteWholeFile(options.out, StrengthComparisonCsv(ship, conditions, dialect), what);
      // The CSV is written even when some tasks failed; the status then reports them.
      return failed ? 1 : 0;
    }
    const StrengthPicture picture = StrengthPictureFor(ship, conditions, TARVELONDA_VERSION);
    // SVG is drawn here. Other picture formats need the savePage callback, and a build that leaves
    // it empty gets the error below.
    if (format && std::string(format->name) == "svg") {
      WriteWholeFile(options.out, StrengthSvg(picture), what);
    } else if (options.savePage) {
      options.savePage(StrengthPage(picture), options.out);
    } else {
      throw Error("RESIM '" + PathUtf8(options.out) +
                  "' YAZILAMADI: BU TARVELONDA MUKAVEMET RESMINI YALNIZ SVG OLARAK CIZER");
    }
  } catch (const Error& e) {
    err << "HATA: " << e.what() << std::endl;
    return 1;
  }
  return failed ? 1 : 0;
}

}  // namespace tarvelonda
