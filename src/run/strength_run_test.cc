/*
 * Tests the strength runs in a scratch folder against a box barge whose files WriteShip writes.
 * RunStrength is checked for its reports, curves, status lines, warnings, summary and window
 * callback. RunStrengthCheck is run through a table of cases, each spoiling one file.
 * RunStrengthComparison is checked with CSV and SVG outputs and its output guard, and
 * ParseCommandLine with the strength options. Most expected numbers come from one condition, 200 t
 * over the middle 10 m, worked out in the comments.
 */
#include "run/strength_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "report/strength_report.h"
#include "run/command_line.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

// A box barge 40 m long, 10 m wide, with a lightship of 200 t spread
// evenly and allowables at three read-out points.
void WriteShip(const std::string& allowables) {
  // The ship file names its lightship, Bonjean table and allowables by relative path, so each
  // scratch folder holds the whole ship.
  WriteBytes("GEMI.toml",
             "ad = \"DUBA\"\nboy = 40\nbos_gemi = \"bos.tsk\"\nbonjean = \"bonjean.csv\"\n"
             "sinirlar = \"sinirlar.csv\"\n");
  // Two stations, at 0 and 40 m, each with 0 m2 at 0 m draught and 50 m2 at 5 m, that is 10 m
  // wide.
  WriteBytes("bonjean.csv", "X_M,DRAFT_M,ALAN_M2\n0,0,0\n0,5,50\n40,0,0\n40,5,50\n");
  WriteBytes("bos.tsk", FormText(0, 40, 5, {{0, 40, 200, "TEKNE", 0}}));
  WriteBytes("sinirlar.csv", allowables);
}

// Plus and minus 100 t and 1000 t m at every row, so a shear of 75 t and a moment of -750 t m both
// read as 75 %.
const char* const kAllowables =
    "X_M,KESME_ARTI_T,KESME_EKSI_T,MOMENT_ARTI_TM,MOMENT_EKSI_TM\n"
    "10,100,100,1000,1000\n20,100,100,1000,1000\n30,100,100,1000,1000\n";

struct RunOutput {
  int status;
  std::string out, err;
};

RunOutput RunOn(const std::vector<std::filesystem::path>& tasks, bool csv = false) {
  std::ostringstream out, err;
  const int status =
      RunStrength(tasks, {"GEMI.toml", csv, true, {}, {}, {}, kRfc4180Csv, {}}, out, err);
  return {status, out.str(), err.str()};
}

TEST(StrengthRun, WritesTheReportAndTheCurvesBesideEachTaskAndLeavesTheResultFile) {
  ScratchDir dir;
  WriteShip(kAllowables);
  // 200 t more over the middle 10 m: T = 400 / (1.025 * 40 * 10) and
  // BM(20) = -P L / 8 + P a / 4 = -750 t m.
  WriteBytes("kalkis.tsk", FormText(0, 40, 5, {{15, 25, 200, "AMBAR", 0}}));
  WriteBytes("kalkis.OUT", "ONCEKI SONUC\r\n");
  const RunOutput run = RunOn({"kalkis.tsk"}, true);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // A status padded to 6, the draughts in 8 columns each, 75.0 % (750 of 1000) in 7, and the limit
  // status in 6.
  EXPECT_NE(run.out.find("TAMAM     0.976    0.976    75.0  UYGUN"), std::string::npos) << run.out;
  EXPECT_EQ(ReadBytes("kalkis.OUT"), "ONCEKI SONUC\r\n");  // the result file is not touched
  const std::string report = ReadBytes("kalkis.MUK");
  EXPECT_NE(report.find(" GEMI         : DUBA\r\n"), std::string::npos);
  EXPECT_NE(report.find(" PROGRAM      : TARVELONDA " TARVELONDA_VERSION "\r\n"),
            std::string::npos);
  EXPECT_NE(report.find(" KIC DRAFTI (AP)                     TA  =      0.976 m\r\n"),
            std::string::npos)
      << report;
  // The row at 20 m with its -750 t m moment, its allowable of 1000 and its 75.0 %.
  EXPECT_NE(report.find("   20.000       0.0     100.0    0.0      -750.0     1000.0   75.0\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find(" SINIR DURUMU: UYGUN"), std::string::npos);
  EXPECT_EQ(report.find("ASILDI"), std::string::npos);
  const std::string csv = ReadBytes("kalkis.MUK.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1),
            "X_M,AGIRLIK_T_M,SEPHIYE_T_M,KESME_T,MOMENT_TM,KESME_YUZDE,MOMENT_YUZDE\r\n");
  // The stations and the load ends, with the read-out points, ascending.
  std::vector<std::string> xs;
  for (size_t at = csv.find('\n') + 1; at < csv.size(); at = csv.find('\n', at) + 1) {
    xs.push_back(csv.substr(at, csv.find(',', at) - at));
  }
  // Stations 0 and 40, load ends 15 and 25, and read-out points 10, 20 and 30.
  EXPECT_EQ(xs, (std::vector<std::string>{"0", "10", "15", "20", "25", "30", "40"}));
  // At 15 m, forward of the step: weight 5 + 20 = 25 t/m and buoyancy 10 t/m. Shear is 15 × (5 -
  // 10) = -75 t and moment -2.5 × 15² = -562.5 t m, which is 75 % of 100 and 56.25 % of 1000.
  EXPECT_NE(csv.find("\r\n15,25,10,-75,-562.5,75,56.25\r\n"), std::string::npos) << csv;
}

TEST(StrengthRun, AnExceededAllowableIsAWarningAndAFaultStopsOnlyItsTask) {
  ScratchDir dir;
  WriteShip(
      "X_M,KESME_ARTI_T,KESME_EKSI_T,MOMENT_ARTI_TM,MOMENT_EKSI_TM\n"
      "20,100,100,1000,500\n");
  // DUMEN runs from -2 to 1 m, aft of the first station, so it is warned of as load 2; its 5 t
  // also move the moment, so the share is 144.8 % and not 750 / 500.
  WriteBytes("a.tsk", FormText(0, 40, 5, {{15, 25, 200, "AMBAR", 0}, {-2, 1, 5, "DUMEN", 0}}));
  // 1e6 t cannot float: b fails while a is still written, and b.MUK never is.
  WriteBytes("b.tsk", FormText(0, 40, 5, {{0, 40, 1e6, "COK AGIR", 0}}));
  const RunOutput run = RunOn({"a.tsk", "b.tsk"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("ASILDI"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("UYARI: " + std::filesystem::absolute("a.tsk").string() +
                         ":24: EGILME MOMENTI DENIZ SINIRI ASILDI (OKUMA NOKTASI X = 20.000 m): "
                         "%144.8 (SINIR 500.0 t m, sinirlar.csv SATIR 2)"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("a.tsk:39: YUK 2 BONJEAN ISTASYONLARININ (0.000 - 40.000 m) DISINA"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("GEMI COK AGIR"), std::string::npos) << run.err;
  EXPECT_NE(ReadBytes("a.MUK").find("<-- SINIR ASILDI"), std::string::npos);
  EXPECT_NE(ReadBytes("a.MUK").find(" SINIR DURUMU: ASILDI"), std::string::npos);
  // The report read later tells the warnings too, each on its line.
  EXPECT_NE(ReadBytes("a.MUK").find(" UYARILAR\r\n"), std::string::npos);
  EXPECT_NE(ReadBytes("a.MUK").find(":39: YUK 2 BONJEAN ISTASYONLARININ (0.000 - 40.000 m) DISINA"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("b.MUK"));
}

TEST(StrengthRun, AShipFileFaultEndsTheRunBeforeAnyTask) {
  ScratchDir dir;
  // An allowables header with too few columns is a ship fault, so no task is run and nothing
  // reaches out.
  WriteShip("X_M,KESME_ARTI_T\n");
  WriteBytes("a.tsk", FormText(0, 40, 5, {{15, 25, 200, "AMBAR", 0}}));
  const RunOutput run = RunOn({"a.tsk"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("HATA: SINIR DOSYASI '"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists("a.MUK"));
}

TEST(StrengthCheck, ListsTheShipsFaultsAndEachConditionsStrengthOnTheirLines) {
  // The condition most cases use: 750 t m of sagging at 20 m.
  const std::string heavy = FormText(0, 40, 5, {{15, 25, 200, "AMBAR", 0}});
  struct Case {
    const char* name;
    std::string file, bytes;  // a file of the ship or the task written over, or none
    std::string task;
    bool strict;
    int status;
    std::vector<std::string> lines;  // each the end of one line of the listing, in order
  };
  // Each case writes the ship afresh, overwrites at most one file, and expects the listed line
  // ends in that order. Exceedances give status 0 unless strict makes them faults. With rows at 10
  // and 30 m, the 750 t m extreme at 20 m falls between them: 150 % of 500, rows 2-3. With one row
  // at 20 m it is a read-out point. PRUVA, from 40 to 41 m, is reported in bos.tsk as that file's
  // load 2.
  const Case cases[] = {
      {"within the allowables", "", "", heavy, false, 0, {}},
      {"a fault in the allowables",
       "sinirlar.csv",
       "X_M,KESME_ARTI_T,KESME_EKSI_T,MOMENT_ARTI_TM,MOMENT_EKSI_TM\n30,100,100,1000,500\n"
       "10,1,1,1,1\n",
       heavy,
       false,
       1,
       {"sinirlar.csv:3: HATA: SUTUN 1 (X_M): X DEGERLERI ARTAN SIRADA OLMALI"}},
      {"an exceedance at a read-out point and at an extreme between rows",
       "sinirlar.csv",
       "X_M,KESME_ARTI_T,KESME_EKSI_T,MOMENT_ARTI_TM,MOMENT_EKSI_TM\n10,100,100,1000,500\n"
       "30,100,100,1000,500\n",
       heavy,
       false,
       0,
       {"a.tsk:24: UYARI: EGILME MOMENTI DENIZ SINIRI ASILDI (EN BUYUK DEGER X = 20.000 m): "
        "%150.0 (SINIR 500.0 t m, sinirlar.csv SATIR 2-3)"}},
      {"with --strict, a fault",
       "sinirlar.csv",
       "X_M,KESME_ARTI_T,KESME_EKSI_T,MOMENT_ARTI_TM,MOMENT_EKSI_TM\n20,100,100,1000,500\n",
       heavy,
       true,
       1,
       {"a.tsk:24: HATA: EGILME MOMENTI DENIZ SINIRI ASILDI (OKUMA NOKTASI X = 20.000 m)"}},
      {"a load beyond the stations",
       "",
       "",
       FormText(0, 40, 5, {{15, 25, 200, "AMBAR", 0}, {-2, 1, 5, "DUMEN", 0}}),
       false,
       0,
       {"a.tsk:39: UYARI: YUK 2 BONJEAN ISTASYONLARININ (0.000 - 40.000 m) DISINA TASIYOR"}},
      {"a lightship load beyond the stations",
       "bos.tsk",
       FormText(0, 40, 5, {{0, 40, 200, "TEKNE", 0}, {40, 41, 1, "PRUVA", 0}}),
       heavy,
       false,
       0,
       {"bos.tsk:39: UYARI: YUK 2 BONJEAN ISTASYONLARININ"}},
      {"a condition too heavy to float",
       "",
       "",
       FormText(0, 40, 5, {{0, 40, 1e6, "COK AGIR", 0}}),
       false,
       1,
       {"a.tsk: HATA: ", "GEMI COK AGIR"}},
      {"a fault in the Bonjean table",
       "bonjean.csv",
       "X_M,DRAFT_M,ALAN_M2\n0,0,0\n0,5,5O\n40,0,0\n40,5,50\n",
       heavy,
       false,
       1,
       {"bonjean.csv:3: HATA: SUTUN 3 (ALAN_M2): '5O' SAYI DEGIL"}},
      {"a fault in the ship file",
       "GEMI.toml",
       "ad = \"DUBA\"\nboy = 40\nboya = 1\n",
       heavy,
       false,
       1,
       {"GEMI.toml:3: HATA: BILINMEYEN ANAHTAR 'boya'"}},
      {"a fault in the lightship",
       "bos.tsk",
       "BOS\n",
       heavy,
       false,
       1,
       {"bos.tsk:2: HATA: DOSYA BEKLENENDEN ONCE BITTI"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteShip(kAllowables);
    // Written after WriteShip, so the case's bytes replace the good file.
    if (!c.file.empty()) WriteBytes(c.file, c.bytes);
    WriteBytes("a.tsk", c.task);
    std::ostringstream out;
    const int status = RunStrengthCheck({"a.tsk"}, "GEMI.toml", out, c.strict);
    EXPECT_EQ(status, c.status) << c.name << "\n" << out.str();
    const std::string listing = out.str();
    size_t at = 0;
    for (const std::string& line : c.lines) {
      // Each part is searched from the previous match on, so the order is checked as well.
      at = listing.find(line, at);
      EXPECT_NE(at, std::string::npos) << c.name << ": no '" << line << "' in\n" << listing;
    }
    if (c.lines.empty()) {
      // With no lines expected, neither --check nor the strength may report anything about a.tsk.
      EXPECT_EQ(listing, "") << c.name;
    }
    // Every line in the form editors read: a path, a line where one
    // applies, the level.
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(line.find(": HATA: ") != std::string::npos ||
                  line.find(": UYARI: ") != std::string::npos ||
                  line.find(": NOT: ") != std::string::npos)
          << c.name << ": " << line;
    }
  }
}

TEST(StrengthComparison, WritesTheConditionsOnOneScaleAndLeavesOutThoseThatFail) {
  ScratchDir dir;
  WriteShip(kAllowables);
  WriteBytes("a.tsk", FormText(0, 40, 5, {{15, 25, 200, "AMBAR", 0}}));
  WriteBytes("b.tsk", FormText(0, 40, 5, {{0, 40, 100, "ESIT", 0}}));
  // c fails in every run that names it.
  WriteBytes("c.tsk", FormText(0, 40, 5, {{0, 40, 1e6, "COK AGIR", 0}}));
  struct Case {
    std::string out;
    std::vector<std::filesystem::path> tasks;
    int status;
    std::vector<std::string> contents;  // of the file written
  };
  // Two conditions as CSV. Three as SVG: c fails, so the status is 1 though the file is written. c
  // alone leaves nothing to compare and writes no file. One condition is drawn as its own picture.
  const Case cases[] = {
      {"k.csv",
       {"a.tsk", "b.tsk"},
       0,
       {"GOREV_DOSYASI,X_M,KESME_T,MOMENT_TM,KESME_YUZDE,MOMENT_YUZDE\r\n",
        // BM(20) = -750 t m of a sagging allowable of 1000.
        "a.tsk,20,0,-750,0,75\r\n", "b.tsk,20,"}},
      {"k.svg",
       {"a.tsk", "b.tsk", "c.tsk"},
       1,
       {">BOYUNA MUKAVEMET KARSILASTIRMASI (SAKIN SU)  -  DUBA  -  2 YUKLEME KOSULU<", "a.tsk  -  ",
        ">EN BUYUK / EN KUCUK<"}},
      {"k.svg", {"c.tsk"}, 1, {}},  // nothing to compare: nothing written
      // One condition is shown whole, with its weight and buoyancy.
      {"a.tsk.svg", {"a.tsk"}, 0, {">BOYUNA MUKAVEMET (SAKIN SU)", ">AGIRLIK VE SEPHIYE"}},
  };
  for (const Case& c : cases) {
    // Removed first so that the existence check sees only this run's output.
    std::filesystem::remove(c.out);
    std::ostringstream err;
    const int status = RunStrengthComparison(
        c.tasks, {"GEMI.toml", false, false, c.out, {}, {}, kRfc4180Csv, {}}, kRfc4180Csv, err);
    EXPECT_EQ(status, c.status) << c.out << ": " << err.str();
    // A file exists exactly when contents are expected.
    EXPECT_EQ(std::filesystem::exists(c.out), !c.contents.empty()) << c.out;
    if (c.contents.empty()) continue;
    const std::string written = ReadBytes(c.out);
    for (const std::string& part : c.contents) {
      EXPECT_NE(written.find(part), std::string::npos) << c.out << ": no " << part;
    }
    if (c.status) {
      // c's fault carries its path, as CalculateStrengthConditions prefixes it.
      EXPECT_NE(err.str().find("c.tsk: GEMI COK AGIR"), std::string::npos) << err.str();
    }
  }
  // The output guard: a comparison never takes a task's place.
  std::ostringstream err;
  // --out names a task file; the run returns 1 and b.tsk keeps its ESIT load.
  EXPECT_EQ(RunStrengthComparison({"a.tsk"},
                                  {"GEMI.toml", false, false, "b.tsk", {}, {}, kRfc4180Csv, {}},
                                  kRfc4180Csv, err),
            1);
  EXPECT_NE(ReadBytes("b.tsk").find("ESIT"), std::string::npos);
}

// Without --out, the conditions calculated go to the window once the run
// has written everything, with the warnings found; a condition that fails
// is left out and makes the status 1 even when the window closes with 0.
TEST(StrengthRun, TheWindowGetsTheConditionsWithTheirWarnings) {
  ScratchDir dir;
  WriteShip(kAllowables);
  WriteBytes("a.tsk", FormText(0, 40, 5, {{15, 25, 200, "AMBAR", 0}}));
  // 300 t from 19 to 21 m: 500 t float at 12.5 t/m, and M(20) = -7.5 × 20² / 2 + 150 × 1 × 0.5 =
  // -1425 t m, 142.5 % of 1000, so an exceedance.
  WriteBytes("b.tsk", FormText(0, 40, 5, {{19, 21, 300, "AGIR", 0}}));
  WriteBytes("c.tsk", FormText(0, 40, 5, {{0, 40, 1e6, "COK AGIR", 0}}));
  std::vector<std::string> shown, warnings;
  bool reportFirst = false;
  StrengthRunOptions options{"GEMI.toml", false, false, {}, {}, {}, kRfc4180Csv, {}};
  options.show = [&](const ShipData& ship, const std::vector<StrengthCondition>& conditions,
                     const std::vector<std::string>& found) {
    EXPECT_EQ(ship.name, "DUBA");
    for (const StrengthCondition& c : conditions) {
      shown.push_back(std::filesystem::path(c.taskFile).filename().string());
    }
    warnings = found;
    // True only if b.MUK was written before the window opened.
    reportFirst = std::filesystem::exists("b.MUK");
    return 0;
  };
  std::ostringstream out, err;
  // Not batch: b.tsk alone is run and shown.
  EXPECT_EQ(RunStrength({"b.tsk"}, options, out, err), 0) << err.str();
  EXPECT_EQ(shown, std::vector<std::string>{"b.tsk"});
  EXPECT_TRUE(reportFirst);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("b.tsk:24: EGILME MOMENTI DENIZ SINIRI ASILDI"), std::string::npos)
      << warnings[0];

  shown.clear();
  // Without --out the comparison goes to the window: a and b are shown and c is left out; its
  // failure makes the status 1 though the window returns 0.
  EXPECT_EQ(RunStrengthComparison({"a.tsk", "b.tsk", "c.tsk"}, options, kRfc4180Csv, err), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"a.tsk", "b.tsk"}));
  EXPECT_FALSE(warnings.empty());
  // A run that fails shows nothing.
  shown.clear();
  // c fails, so shown stays empty and the window is not called.
  EXPECT_EQ(RunStrength({"c.tsk"}, options, out, err), 1);
  EXPECT_TRUE(shown.empty());
}

// --summary: the batch summary's columns, then the strength's; a
// condition that fails has its row, its strength left empty.
TEST(StrengthRun, SummaryGivesTheStrengthAfterTheBatchColumns) {
  ScratchDir dir;
  WriteShip(kAllowables);
  WriteBytes("kalkis.tsk", FormText(0, 40, 5, {{15, 25, 200, "AMBAR", 0}}));
  // 20000 t over 10 m cannot float: the run goes on to the summary and ends with 1.
  WriteBytes("agir.tsk", FormText(0, 40, 5, {{15, 25, 20000, "AMBAR", 0}}));
  std::ostringstream out, err;
  StrengthRunOptions options{"GEMI.toml", false, true, {}, {}, "ozet.csv", kRfc4180Csv, {}};
  // Batch with a summary: both rows are written although agir fails.
  EXPECT_EQ(RunStrength({"kalkis.tsk", "agir.tsk"}, options, out, err), 1);
  const std::string csv = ReadBytes("ozet.csv");
  std::vector<std::string> lines;
  // Only text ended by CRLF is taken as a line.
  for (size_t at = 0, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(csv.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 3u) << csv;
  EXPECT_EQ(lines[0],
            "GOREV_DOSYASI,DURUM,TOPLAM_YUK_T,KESIT_SAYISI,EGRI_AGIRLIK_MERKEZI_M,"
            "YUKLERIN_AGIRLIK_MERKEZI_M,EN_BUYUK_YUK_T_M,EN_BUYUK_YUK_X_M,DUZELTME_GECISI,"
            "UYARI_SAYISI,KIC_DRAFT_M,BAS_DRAFT_M,DEPLASMAN_T,LCB_M,EN_BUYUK_KESME_T,"
            "EN_BUYUK_KESME_X_M,EN_BUYUK_MOMENT_TM,EN_BUYUK_MOMENT_X_M,EN_BUYUK_KESME_YUZDE,"
            "EN_BUYUK_MOMENT_YUZDE,SINIR_DURUMU,BASLIK,MESAJ");
  auto fields = [](const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) f.push_back(field);
    return f;
  };
  const std::vector<std::string> ok = fields(lines[1]);
  ASSERT_GE(ok.size(), 21u) << lines[1];
  EXPECT_EQ(ok[1], "TAMAM");
  EXPECT_EQ(ok[2], "200");  // the load distribution's own figure
  // T = 400 / (1.025 * 40 * 10) at both ends, floating 400 t at 20 m.
  EXPECT_NEAR(std::stod(ok[10]), 400 / 410.0, 1e-9);
  EXPECT_NEAR(std::stod(ok[11]), 400 / 410.0, 1e-9);
  // Displacement 400 t with its LCB at 20 m, the middle of the box.
  EXPECT_NEAR(std::stod(ok[12]), 400, 1e-6);
  EXPECT_NEAR(std::stod(ok[13]), 20, 1e-9);
  // SF +-75 t at 25 and 15 m, a tie; BM -750 t m (sagging) at 20 m.
  EXPECT_NEAR(std::abs(std::stod(ok[14])), 75, 1e-6);
  // Shear of +75 and -75 t is a tie; whichever sign is kept, its x must match it: 25 m for +75 and
  // 15 m for -75.
  EXPECT_NEAR(std::stod(ok[15]), std::stod(ok[14]) > 0 ? 25 : 15, 1e-9);
  EXPECT_NEAR(std::stod(ok[16]), -750, 1e-6);
  EXPECT_NEAR(std::stod(ok[17]), 20, 1e-9);
  // Both shares are 75 %: 75 of 100 t and 750 of 1000 t m.
  EXPECT_NEAR(std::stod(ok[18]), 75, 1e-6);
  EXPECT_NEAR(std::stod(ok[19]), 75, 1e-6);
  EXPECT_EQ(ok[20], "UYGUN");
  // Too heavy to float: no strength, the reason in MESAJ.
  const std::vector<std::string> failed = fields(lines[2]);
  ASSERT_GE(failed.size(), 21u) << lines[2];
  EXPECT_EQ(failed[1], "HATA");
  // Columns 10 to 20, the strength's, stay empty for the failed condition.
  for (size_t k = 10; k <= 20; ++k) EXPECT_EQ(failed[k], "") << k;
  EXPECT_NE(lines[2].find("AGIR"), std::string::npos) << lines[2];
}

// Without allowables there is no share and no limit status.
TEST(StrengthRun, SummaryWithoutAllowablesLeavesTheirColumnsEmpty) {
  ScratchDir dir;
  WriteShip(kAllowables);
  // Rewritten without sinirlar, so the ship has no allowables.
  WriteBytes("GEMI.toml",
             "ad = \"DUBA\"\nboy = 40\nbos_gemi = \"bos.tsk\"\nbonjean = \"bonjean.csv\"\n");
  WriteBytes("kalkis.tsk", FormText(0, 40, 5, {{15, 25, 200, "AMBAR", 0}}));
  std::ostringstream out, err;
  StrengthRunOptions options{"GEMI.toml", false, true, {}, {}, "ozet.csv", kRfc4180Csv, {}};
  EXPECT_EQ(RunStrength({"kalkis.tsk"}, options, out, err), 0) << err.str();
  const std::string csv = ReadBytes("ozet.csv");
  const std::string row = csv.substr(csv.find("\r\n") + 2);
  // The moment -750 at 20 m, then three empty fields for the two shares and the limit status.
  EXPECT_NE(row.find(",-750,20,,,,"), std::string::npos) << row;
}

TEST(StrengthRun, CommandLine) {
  ScratchDir dir;
  // The parser is exercised with names alone; both files are left empty.
  WriteBytes("kalkis.tsk", "");
  WriteBytes("GEMI.toml", "");
  auto parse = [](std::vector<std::string> args) {
    args.insert(args.begin(), "tarvelonda");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    CommandLine cl = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    return std::make_pair(cl, err.str());
  };
  const auto [cl, err] = parse({"--strength", "GEMI.toml", "--csv", "kalkis.tsk"});
  EXPECT_EQ(cl.mode, Mode::kStrength) << err;
  EXPECT_EQ(cl.strength, "GEMI.toml");
  // --csv under --strength sets stationCsv.
  EXPECT_TRUE(cl.stationCsv);
  EXPECT_FALSE(cl.batch);
  EXPECT_TRUE(parse({"--strength", "GEMI.toml", "--batch", "kalkis.tsk"}).first.batch);
  EXPECT_EQ(parse({"--strength", "GEMI.toml", "--batch", "--summary", "s.csv", "kalkis.tsk"})
                .first.summary,
            "s.csv");
  // Compared without --out, in a window.
  EXPECT_EQ(parse({"--strength", "GEMI.toml", "--compare", "kalkis.tsk", "kalkis.tsk"}).first.mode,
            Mode::kCompare);
  // Each of these is refused with exit status 2: --edit, --summary without --batch, --out with
  // --batch or with two tasks, an --out extension of .txt, -j under --strength, and --strength
  // with no ship file.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--strength", "GEMI.toml", "--edit", "kalkis.tsk"},
        {"--strength", "GEMI.toml", "--summary", "s.csv", "kalkis.tsk"},
        {"--strength", "GEMI.toml", "--batch", "--out", "a.svg", "kalkis.tsk"},
        {"--strength", "GEMI.toml", "--out", "a.svg", "kalkis.tsk", "kalkis.tsk"},
        {"--strength", "GEMI.toml", "--out", "a.txt", "kalkis.tsk"},
        {"--strength", "GEMI.toml", "--batch", "-j", "2", "kalkis.tsk"},
        {"--strength"}}) {
    const auto [c, e] = parse(bad);
    EXPECT_EQ(c.mode, Mode::kExit) << bad[2];
    EXPECT_EQ(c.exitStatus, 2);
  }
  const auto [check, checkErr] =
      parse({"--check", "--strict", "--strength", "GEMI.toml", "kalkis.tsk"});
  EXPECT_EQ(check.mode, Mode::kCheck) << checkErr;
  EXPECT_EQ(check.strength, "GEMI.toml");
  EXPECT_TRUE(check.strict);
  const auto [compare, compareErr] =
      parse({"--compare", "--strength", "GEMI.toml", "--out", "k.svg", "kalkis.tsk", "kalkis.tsk"});
  EXPECT_EQ(compare.mode, Mode::kCompare) << compareErr;
  EXPECT_EQ(compare.strength, "GEMI.toml");
  const auto [picture, pictureErr] =
      parse({"--strength", "GEMI.toml", "--out", "k.PNG", "kalkis.tsk"});
  EXPECT_EQ(picture.mode, Mode::kStrength) << pictureErr;
  EXPECT_EQ(picture.out, "k.PNG");
  // --csv without --batch or --strength is refused with a message naming both.
  EXPECT_NE(parse({"--csv", "kalkis.tsk"}).second.find("--csv YALNIZ --batch YA DA --strength"),
            std::string::npos);
}

}  // namespace
}  // namespace tarvelonda
