/*
 * Runs the strength calculation for loading conditions against one ship and writes what it finds.
 * RunStrength reads the ship once through ReadShip and resolves the targets into tasks. It hands
 * each task to RunOne, which reads and calculates it, turns StrengthFindings into warning text,
 * and claims every output through RunOutputs before writing the report, the CSV and the --out
 * file. Only after those writes does RunOne pass its warnings on. Each task then gets a status
 * line from StatusLine and, with --summary, a row from SummaryRowOf; the summary file is claimed
 * and written after every task, and the window callback runs last of all.
 */
#include "run/strength_run.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "base/error.h"
#include "base/format.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "draw/picture_formats.h"
#include "draw/strength_picture.h"
#include "report/strength_report.h"
#include "run/batch.h"
#include "run/csv.h"
#include "run/evaluate.h"
#include "task/output_guard.h"
#include "task/task_file.h"
#include "task/task_paths.h"

#ifndef TARVELONDA_VERSION
#define TARVELONDA_VERSION "0"
#endif

namespace tarvelonda {

ShipData ReadShip(const std::filesystem::path& shipFile) {
  ShipData ship;
  try {
    ship = ReadShipFile(shipFile);
  } catch (Error& e) {
    // The tables name themselves; every other fault is the ship file's.
    if (e.file().empty()) e.SetFile(PathUtf8(shipFile));
    // A bare throw rethrows the caught object itself, so the file set just above travels with it
    // to the caller.
    throw;
  }
  // No lightship file named in the ship: no lightship loads are read here.
  if (!ship.lightshipFile.empty()) {
    try {
      ship.lightship = ReadTaskFile(ship.lightshipFile).loads;
    } catch (Error& e) {
      // Here the file is set every time, even over one the task reader gave, since every fault at
      // this point lies in the lightship's file; the check test expects 'bos.tsk:2:' for a spoiled
      // lightship.
      e.SetFile(PathUtf8(ship.lightshipFile));
      throw;
    }
  }
  return ship;
}

std::string StrengthFindingText(const StrengthFinding& f) {
  return LevelWord(f.finding.level) + std::string(": ") + PathUtf8(f.file) +
         (f.finding.line > 0 ? ":" + std::to_string(f.finding.line) : "") + ": " +
         f.finding.message;
}

namespace {

// The allowables' rows that give the allowable at x: the row at x, or the
// two around it, or the end row beyond which it is held.
std::string AllowableRows(const ShipData& ship, double x) {
  const std::vector<AllowableRow>& rows = ship.allowables.rows;
  const std::string file = PathUtf8(ship.allowablesFile.filename());
  size_t above = 0;
  while (above < rows.size() && rows[above].x < x) ++above;
  std::string lines;
  if (above == rows.size()) {
    lines = std::to_string(rows.back().line);
  } else if (rows[above].x == x || above == 0) {
    lines = std::to_string(rows[above].line);
  } else {
    lines = std::to_string(rows[above - 1].line) + "-" + std::to_string(rows[above].line);
  }
  return file + " SATIR " + lines;
}

}  // namespace

std::vector<StrengthFinding> StrengthFindings(const ShipData& ship,
                                              const std::filesystem::path& taskFile,
                                              const TaskData& task, const StrengthResult& r,
                                              bool strict) {
  // --strict turns every finding into a fault; the kind of finding never changes the level.
  const Level level = strict ? Level::kError : Level::kWarning;
  std::vector<StrengthFinding> found;
  const size_t lightship = ship.lightship.size();
  // Indices in loadsOffHull run over the lightship's loads first, then the task's. With one
  // lightship load, index 2 is the task's second load and is reported in the task file.
  for (const int i : r.loadsOffHull) {
    const bool own = static_cast<size_t>(i) < lightship;
    const LoadItem& l = own ? ship.lightship[i] : task.loads[i - lightship];
    // The number counts from 1 within the load's own file: index 2 with one lightship load gives 2
    // - 1 + 1 = 2, 'YUK 2'. The finding's last field keeps that number less one.
    const size_t number = own ? i + 1 : i - lightship + 1;
    found.push_back(
        {own ? ship.lightshipFile : taskFile,
         {level,
          l.line,
          "YUK " + std::to_string(number) + " BONJEAN ISTASYONLARININ (" +
              FormatPlain(ship.stations.front().x, 3) + " - " +
              FormatPlain(ship.stations.back().x, 3) + " m) DISINA TASIYOR; ORADA SEPHIYE YOK",
          {static_cast<int>(number - 1)}}});
  }
  std::vector<double> readoutXs;
  // check reports each usage whose quantity is asked for, in the order sea shear, sea moment,
  // harbour shear, harbour moment, each on the task's kRangeLine with the allowables' rows named.
  auto check = [&](const StrengthPoint& p, const char* where, bool shear, bool moment) {
    const struct {
      bool asked;
      const char* what;
      const char* unit;
      const Usage& u;
    } uses[] = {{shear, "KESME KUVVETI DENIZ", " t", p.shearSea},
                {moment, "EGILME MOMENTI DENIZ", " t m", p.momentSea},
                {shear, "KESME KUVVETI LIMAN", " t", p.shearHarbour},
                {moment, "EGILME MOMENTI LIMAN", " t m", p.momentHarbour}};
    for (const auto& use : uses) {
      // Written as !(percent > 100), so a share of exactly 100, or a NaN, is not reported.
      if (!use.asked || !(use.u.percent > 100)) continue;
      found.push_back(
          {taskFile,
           {level,
            kRangeLine,
            std::string(use.what) + " SINIRI ASILDI (" + where + " X = " + FormatPlain(p.x, 3) +
                " m): %" + FormatPlain(use.u.percent, 1) + " (SINIR " +
                FormatPlain(use.u.allowable, 1) + use.unit + ", " + AllowableRows(ship, p.x) + ")",
            {}}});
    }
  };
  // Read-out points are checked for both quantities, and their x values kept for the extremes
  // below.
  for (const StrengthPoint& p : r.readouts) {
    check(p, "OKUMA NOKTASI", true, true);
    readoutXs.push_back(p.x);
  }
  // An extreme counts for its own quantity only, and once: not again
  // where it falls on a read-out point.
  auto extreme = [&](const StrengthPoint& p, bool shear) {
    // x is matched exactly. With allowables at 10 and 30 m the moment extreme at 20 m is no
    // read-out point and is reported as EN BUYUK DEGER; with a read-out point at 20 m it is
    // reported there only.
    if (std::find(readoutXs.begin(), readoutXs.end(), p.x) == readoutXs.end()) {
      // A shear extreme checks the shear usages only, a moment extreme the moment usages only.
      check(p, "EN BUYUK DEGER", shear, !shear);
    }
  };
  // This order fixes the order of the findings: shear maximum, shear minimum, then the moment's.
  extreme(r.shearMax, true);
  extreme(r.shearMin, true);
  extreme(r.momentMax, false);
  extreme(r.momentMin, false);
  return found;
}

std::vector<double> StrengthCsvXs(const StrengthResult& r) {
  std::vector<double> xs;
  // Every piece's start plus the last piece's end, then the read-out points; sort and unique
  // remove exact duplicates only. Stations 0 and 40, load ends 15 and 25 and read-outs 10, 20 and
  // 30 give 0, 10, 15, 20, 25, 30, 40.
  for (const StrengthPiece& p : r.pieces) xs.push_back(p.x0);
  if (!r.pieces.empty()) xs.push_back(r.pieces.back().x1);
  for (const StrengthPoint& p : r.readouts) xs.push_back(p.x);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  return xs;
}

std::string StrengthCsv(const ShipData& ship, const StrengthResult& r) {
  const std::vector<double> xs = StrengthCsvXs(r);
  std::vector<std::string> header{"X_M", "AGIRLIK_T_M", "SEPHIYE_T_M", "KESME_T", "MOMENT_TM"};
  // The columns follow r.hasAllowables here, where StrengthComparisonCsv follows
  // ship.hasAllowables.
  if (r.hasAllowables) {
    header.push_back("KESME_YUZDE");
    header.push_back("MOMENT_YUZDE");
  }
  std::string csv = CsvRecord(header);
  // 96 bytes a row is only a reservation guess; a longer row just grows the string.
  csv.reserve(csv.size() + xs.size() * 96);
  for (double x : xs) {
    StrengthPoint p = StrengthAt(r, x);
    std::vector<std::string> row{ShortestNumber(x), ShortestNumber(p.weight),
                                 ShortestNumber(p.buoyancy), ShortestNumber(p.shear),
                                 ShortestNumber(p.moment)};
    if (r.hasAllowables) {
      MeasureAgainstAllowables(ship, p);
      row.push_back(ShortestNumber(p.shearSea.percent));
      row.push_back(ShortestNumber(p.momentSea.percent));
    }
    csv += CsvRecord(row);
  }
  return csv;
}

void AddStrengthFigures(const StrengthResult& r, TaskFigures& f) {
  f.strength = true;
  f.draughtAft = r.waterline.aft;
  f.draughtFore = r.waterline.fore;
  f.displacement = r.displacement;
  f.lcb = r.lcb;
  // The larger magnitude; a tie goes to the positive.
  const StrengthPoint& shear =
      std::abs(r.shearMin.shear) > std::abs(r.shearMax.shear) ? r.shearMin : r.shearMax;
  const StrengthPoint& moment =
      std::abs(r.momentMin.moment) > std::abs(r.momentMax.moment) ? r.momentMin : r.momentMax;
  f.shearExtreme = shear.shear;
  f.shearExtremeAt = shear.x;
  f.momentExtreme = moment.moment;
  f.momentExtremeAt = moment.x;
  f.allowables = r.hasAllowables;
  // The shares are those of the sea allowables only, taken from the result's largest values.
  f.shearPercent = r.largestShearPercentSea;
  f.momentPercent = r.largestMomentPercentSea;
  f.exceeded = r.exceeded;
}

namespace {

std::string StatusLine(const char* status, const StrengthResult* r,
                       const std::filesystem::path& task) {
  std::string line = status;
  // The status is padded or cut to 6 characters, then each figure is right-aligned after one
  // space: 'TAMAM' with draughts 0.976 becomes 'TAMAM     0.976    0.976'. A figure longer than
  // its width is not cut.
  line.resize(6, ' ');
  auto add = [&line](const std::string& text, size_t width) {
    line += ' ';
    if (text.size() < width) line.append(width - text.size(), ' ');
    line += text;
  };
  add(r ? FormatPlain(r->waterline.aft, 3) : "-", 8);
  add(r ? FormatPlain(r->waterline.fore, 3) : "-", 8);
  // A failed condition (r null) or a ship without allowables shows '-' here and in the limit
  // column.
  add(r && r->hasAllowables ? FormatPlain(r->largestPercentSea, 1) : "-", 7);
  add(r && r->hasAllowables ? (r->exceeded ? "ASILDI" : "UYGUN") : "-", 6);
  return line + " " + PathUtf8(task);
}

// The condition's picture or curves at --out.
void WriteOut(const ShipData& ship, const TaskPaths& paths, const TaskData& task,
              const StrengthResult& r, const StrengthRunOptions& o) {
  const PictureFormat* format = FileFormatFor(o.out, true);
  if (format == &kCsvFormat) {
    WriteWholeFile(o.out, StrengthCsv(ship, r), "CSV DOSYASI");
    return;
  }
  // One condition alone, under its task's path and title.
  const StrengthPicture picture =
      StrengthPictureFor(ship, {{PathUtf8(paths.task), task.title, r}}, TARVELONDA_VERSION);
  if (format && std::string(format->name) == "svg") {
    WriteWholeFile(o.out, StrengthSvg(picture), "RESIM");
  } else if (o.savePage) {
    o.savePage(StrengthPage(picture), o.out);
  } else {
    throw Error("RESIM '" + PathUtf8(o.out) +
                "' YAZILAMADI: BU TARVELONDA MUKAVEMET RESMINI YALNIZ SVG OLARAK CIZER");
  }
}

// Calculates one condition and writes its files, every one claimed before
// any is written; throws Error. Its warnings are counted in `warnings`.
StrengthResult RunOne(const ShipData& ship, const TaskPaths& paths, const StrengthRunOptions& o,
                      std::ostream& err, std::vector<StrengthCondition>& shown,
                      std::vector<std::string>& warnings) {
  // Any fault from here to the end throws Error; the caller reports it, and no warnings have been
  // handed on by then.
  const TaskData task = ReadTaskFile(paths.task);
  const StrengthResult r = CalculateStrength(ship, task.loads);
  StrengthReportHeading heading{TARVELONDA_VERSION, task.title, PathUtf8(paths.task), {}};
  for (const StrengthFinding& f : StrengthFindings(ship, paths.task, task, r)) {
    heading.warnings.push_back(StrengthFindingText(f));
  }
  // Both names come from paths.result: kalkis.tsk gives kalkis.MUK and kalkis.MUK.csv, and the
  // result file itself is never written.
  const std::filesystem::path report = BesideResult(paths.result, "", ".MUK");
  const std::filesystem::path csv = BesideResult(paths.result, "", ".MUK.csv");
  // Every output is claimed before the first write, so a refused claim leaves every file as it
  // was.
  RunOutputs outputs({paths.task}, ShipInputs(ship));
  outputs.Claim(report, "MUKAVEMET RAPORU", paths.task);
  if (o.csv) outputs.Claim(csv, "CSV DOSYASI", paths.task);
  if (!o.out.empty()) {
    outputs.Claim(o.out, FileFormatFor(o.out, true) == &kCsvFormat ? "CSV DOSYASI" : "RESIM");
  }
  // Report, CSV, then --out; a write fault after the report leaves the report in place.
  WriteWholeFile(report, StrengthReportText(ship, heading, r), "MUKAVEMET RAPORU");
  if (o.csv) WriteWholeFile(csv, StrengthCsv(ship, r), "CSV DOSYASI");
  if (!o.out.empty()) WriteOut(ship, paths, task, r, o);
  // Warnings reach err and the caller's list only once every file is written, so a task that
  // throws adds none to the window's list.
  for (const std::string& warning : heading.warnings) {
    err << warning << '\n';
    warnings.push_back(warning);
  }
  // Kept only when a window will be shown.
  if (o.show) shown.push_back({PathUtf8(paths.task), task.title, r});
  return r;
}

// The summary's row of one condition: the load distribution's figures as
// the batch summary gives them, then the strength's.
std::string SummaryRowOf(const std::filesystem::path& task, const StrengthResult* r,
                         size_t warnings, const std::string& failure, const CsvDialect& dialect) {
  // The task is evaluated again for the batch columns. The strength's warnings are added to its
  // warning count, and a failure given here replaces the evaluation's own.
  Evaluation e = EvaluateTask(task);
  e.figures.warnings += warnings;
  if (r) AddStrengthFigures(*r, e.figures);
  return SummaryRow(task, e.figures, failure.empty() ? e.failure : failure, dialect, true);
}

// The summary, claimed after every file beside the tasks.
bool WriteStrengthSummary(const ShipData& ship, const std::vector<NamedTask>& tasks,
                          const std::string& rows, const StrengthRunOptions& o, std::ostream& err) {
  try {
    std::vector<std::filesystem::path> paths;
    for (const NamedTask& t : tasks) paths.push_back(t.paths.task);
    // Claimed against every task named, failed ones too, after every per-task file; a fault is
    // reported and returns false, and the window still runs.
    RunOutputs(paths, ShipInputs(ship)).Claim(o.summary, "OZET DOSYASI");
    WriteWholeFile(o.summary, SummaryHeader(true, o.csvDialect) + rows, "OZET DOSYASI");
    return true;
  } catch (const Error& e) {
    err << "HATA: " << e.what() << std::endl;
    return false;
  }
}

}  // namespace

int RunStrength(const std::vector<std::filesystem::path>& targets,
                const StrengthRunOptions& options, std::ostream& out, std::ostream& err) {
  ShipData ship;
  try {
    // Made absolute, as the tasks' paths are, so that every message and
    // report says where the ship's files really are.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(options.shipFile, ec);
    ship = ReadShip(ec ? options.shipFile : absolute);
  } catch (const Error& e) {
    // A ship fault ends the run before any task, so out gets no status line.
    err << "HATA: " << e.what() << std::endl;
    return 1;
  }
  std::vector<NamedTask> tasks;
  // Batch expands each target through TasksNamed; otherwise only the first target is used, or an
  // empty path when there is none.
  if (options.batch) {
    tasks = TasksNamed(targets);
  } else {
    NamedTask t;
    try {
      t.paths = PathsFor(targets.empty() ? std::filesystem::path() : targets.front());
    } catch (const Error& e) {
      // A PathsFor fault is kept on the task and reported in the loop like any other, with its
      // HATA status line.
      t.failure = e.what();
    }
    tasks.push_back(t);
  }
  int status = 0;
  std::string rows;
  std::vector<StrengthCondition> shown;
  std::vector<std::string> shownWarnings;
  for (const NamedTask& t : tasks) {
    std::vector<std::string> warnings;
    try {
      // Thrown so that it meets the same handler as faults from RunOne.
      if (!t.failure.empty()) throw Error(t.failure);
      const StrengthResult r = RunOne(ship, t.paths, options, err, shown, warnings);
      out << StatusLine("TAMAM", &r, t.paths.task) << std::endl;
      if (!options.summary.empty()) {
        // Rows build up in memory; the summary file is written once, after the loop.
        rows += SummaryRowOf(t.paths.task, &r, warnings.size(), "", options.csvDialect);
      }
    } catch (const Error& e) {
      status = 1;
      out << StatusLine("HATA", nullptr, t.paths.task) << std::endl;
      const std::string name = PathUtf8(t.paths.task);
      const std::string message = e.what();
      err << "HATA: "
          << (message.find(name) != std::string::npos || name.empty() ? "" : name + ": ") << message
          << std::endl;
      if (!options.summary.empty()) {
        rows += SummaryRowOf(t.paths.task, nullptr, warnings.size(), message, options.csvDialect);
      }
    }
    // warnings stays empty for a task that threw, since RunOne fills it last.
    shownWarnings.insert(shownWarnings.end(), warnings.begin(), warnings.end());
  }
  if (!options.summary.empty() && !WriteStrengthSummary(ship, tasks, rows, options, err))
    status = 1;
  // The window comes last: everything is written, the user reads it.
  if (options.show && !shown.empty()) {
    out.flush();
    const int shownStatus = options.show(ship, shown, shownWarnings);
    // The window's status counts only when every task succeeded; a 1 from a failure is kept.
    if (status == 0) status = shownStatus;
  }
  return status;
}

}  // namespace tarvelonda
