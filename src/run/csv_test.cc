/*
 * Checks the CSV writers by parsing their output back and comparing it with the doubles the
 * calculation produced, so each number must round-trip bit for bit rather than merely look right.
 * ParseCsv is the shared reader. It knows only commas, so the semicolon dialect is checked against
 * raw text instead. The batch and comparison tests write task files with WriteBytes inside a
 * ScratchDir, then run RunBatch or CalculateConditions on them.
 */
#include "run/csv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "calc/distribution.h"
#include "run/batch.h"
#include "run/compare.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

// Splits CSV text into records of fields, undoing the quoting.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  // Starts with one record holding one empty field, so the first character always has a field to
  // land in.
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string& field = records.back().back();
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      // A quote opens quoting wherever it appears, not only at the start of a field.
      quoted = true;
    } else if (c == ',') {
      records.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      records.emplace_back(1);
      ++i;
    } else {
      field += c;
    }
  }
  // The input must end with CR LF, as CsvRecord always ends records; otherwise this would drop the
  // last real record.
  records.pop_back();  // after the last CR LF
  return records;
}

TEST(Csv, ShortestNumbersReadBackExactly) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"},       {0.1, "0.1"},      {64.815, "64.815"},
               {-3.5, "-3.5"}, {1e300, "1e+300"}, {1.0 / 3, "0.3333333333333333"},
               {120, "120"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShortestNumber(c.value), c.text);
    // Besides matching the expected text, each string must parse back to the same double, which is
    // the property the writer promises.
    EXPECT_EQ(std::strtod(ShortestNumber(c.value).c_str(), nullptr), c.value);
  }
}

TEST(Csv, FieldsAreQuotedWhereTheyMustBe) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"AMBAR 1", "AMBAR 1"},
      {"YAN TANKLAR NO.2, NO.4", "\"YAN TANKLAR NO.2, NO.4\""},
      {"12\" BORU", "\"12\"\" BORU\""},
      {" BOSLUKLU", "\" BOSLUKLU\""},
      {"/ev/gemi/a,b.tsk", "\"/ev/gemi/a,b.tsk\""},
      {"\xDD\xFE\xF0\xFD", "\xC4\xB0\xC5\x9F\xC4\x9F\xC4\xB1"},  // code page 1254 to UTF-8
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

// The station table parsed back gives the calculation's doubles, bit for
// bit.
TEST(Csv, StationTableReadsBackBitForBit) {
  const DistributionResult r =
      ComputeDistribution(MakeTask(0, 10, 11, {{0, 6, 500, "A", 0}, {8, 10, 500, "B", 0}}));
  const auto records = ParseCsv(StationTableCsv(r));
  // Eleven stations from 0 to 10 m give a header plus eleven rows, twelve records in all.
  ASSERT_EQ(records.size(), 12u);
  EXPECT_EQ(records[0], (std::vector<std::string>{"KESIT", "X_M", "Q_T_M"}));
  for (size_t j = 0; j < 11; ++j) {
    ASSERT_EQ(records[j + 1].size(), 3u);
    EXPECT_EQ(records[j + 1][0], std::to_string(j + 1));
    EXPECT_EQ(std::strtod(records[j + 1][1].c_str(), nullptr), r.stationX[j]);
    EXPECT_EQ(std::strtod(records[j + 1][2].c_str(), nullptr), r.stationQ[j]);
  }
  EXPECT_EQ(records[1][2], "64.815");
}

// The batch writes each station table beside its result, and a summary in
// the order given, failed tasks with their numbers empty.
TEST(Csv, BatchTablesAndSummary) {
  ScratchDir dir;
  Form form;
  form.title = "M/V \"ORNEK\" 1";
  form.range = "0,100,11";
  form.loadCount = "2";
  form.loads = {"0,50,500,AMBAR 1", "50,100,500,\"AMBAR 2, ARKA\""};
  WriteBytes("kalkis.tsk", FormText(form));
  Form bad;
  bad.range = "0,ABC,5";
  WriteBytes("bozuk.tsk", FormText(bad));
  std::ostringstream out, err;
  BatchOptions options;
  options.threads = 2;
  options.stationCsv = true;
  options.summary = "ozet.csv";
  // RunBatch is expected to return 1 here, with one of the two tasks failing. Two threads run, yet
  // the summary must keep the order the tasks were given in.
  EXPECT_EQ(RunBatch({"kalkis.tsk", "bozuk.tsk"}, out, err, options), 1);
  const auto table = ParseCsv(ReadBytes("kalkis.csv"));
  EXPECT_EQ(table.size(), 12u);
  // The failed task gets no station table.
  EXPECT_FALSE(std::filesystem::exists("bozuk.csv"));

  const auto summary = ParseCsv(ReadBytes("ozet.csv"));
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(summary[0],
            (std::vector<std::string>{"GOREV_DOSYASI", "DURUM", "TOPLAM_YUK_T", "KESIT_SAYISI",
                                      "EGRI_AGIRLIK_MERKEZI_M", "YUKLERIN_AGIRLIK_MERKEZI_M",
                                      "EN_BUYUK_YUK_T_M", "EN_BUYUK_YUK_X_M", "DUZELTME_GECISI",
                                      "UYARI_SAYISI", "BASLIK", "MESAJ"}));
  EXPECT_EQ(summary[1],
            (std::vector<std::string>{(dir.path() / "kalkis.tsk").string(), "TAMAM", "1000", "11",
                                      "50", "50", "19", "50", "1", "0", "M/V \"ORNEK\" 1", ""}));
  // Parsing removes the quoting, so the raw bytes are checked to show the title's quotes doubled
  // inside a quoted field.
  EXPECT_NE(ReadBytes("ozet.csv").find(",\"M/V \"\"ORNEK\"\" 1\","), std::string::npos);
  ASSERT_EQ(summary[2].size(), 12u);
  EXPECT_EQ(summary[2][1], "HATA");
  // For the failed task, columns two to eight are empty, while column nine, UYARI_SAYISI, reads 0.
  for (int i = 2; i <= 9; ++i) EXPECT_EQ(summary[2][i], i == 9 ? "0" : "") << i;
  EXPECT_TRUE(summary[2][11].ends_with("'ABC' BULUNDU")) << summary[2][11];
}

// The comparison's long-form CSV reads back as the calculation's doubles.
TEST(Csv, ComparisonReadsBackBitForBit) {
  ScratchDir dir;
  // The comma in this file name forces its path field to be quoted, which ParseCsv must undo.
  WriteBytes("a,b.tsk", FormText(0, 10, 11, {{0, 6, 500, "A", 0}, {8, 10, 500, "B", 0}}));
  WriteBytes("c.tsk", FormText(0, 1, 11, {{0, 1, 3, "C", 0}}));
  std::ostringstream err;
  bool failed = false;
  const std::vector<Condition> conditions = CalculateConditions({"a,b.tsk", "c.tsk"}, err, failed);
  ASSERT_FALSE(failed) << err.str();
  const auto records = ParseCsv(ComparisonCsv(conditions));
  // Two tasks of eleven stations each, plus the header, make 23 records.
  ASSERT_EQ(records.size(), 23u);
  EXPECT_EQ(records[0], (std::vector<std::string>{"GOREV_DOSYASI", "KESIT", "X_M", "Q_T_M"}));
  for (size_t r = 1; r < records.size(); ++r) {
    // Records 1 to 11 belong to the first condition and 12 to 22 to the second. Record 12, for
    // example, maps to j = 0, the second task's first station.
    const Condition& c = conditions[r <= 11 ? 0 : 1];
    const size_t j = (r - 1) % 11;
    EXPECT_EQ(records[r][0], c.path);
    EXPECT_EQ(records[r][1], std::to_string(j + 1));
    EXPECT_EQ(std::strtod(records[r][2].c_str(), nullptr), c.x[j]);
    EXPECT_EQ(std::strtod(records[r][3].c_str(), nullptr), c.q[j]);
  }
  const DistributionResult direct = ComputeDistribution(MakeTask(0, 1, 11, {{0, 1, 3, "C", 0}}));
  // The stored intensities must equal a direct calculation of the same task, so going through a
  // file loses nothing.
  EXPECT_EQ(conditions[1].q, direct.stationQ);
  // The eleventh station of 0 to 1 m lies at 0.9999999999999999 m.
  EXPECT_EQ(records.back()[2], "0.9999999999999999");
}

// The Turkish spreadsheet's dialect: semicolons, decimal commas, a
// byte-order mark, and texts that would run as formulas made inert, while
// negative numbers stay numbers.
TEST(Csv, TurkishSpreadsheetDialect) {
  const struct {
    const char* text;
    const char* field;
  } texts[] = {
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"+90 532", "'+90 532"},
      {"-KALKIS", "'-KALKIS"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tAMBAR", "'\tAMBAR"},
      {"AMBAR 1; ON", "\"AMBAR 1; ON\""},
      {"NO.2, NO.4", "NO.2, NO.4"},
      {"A=B", "A=B"},
      {"\xDD\xFE", "\xC4\xB0\xC5\x9F"},
  };
  // Texts opening with =, +, -, @ or a tab gain a leading apostrophe. A separator inside still
  // forces quoting, so the formula case is both prefixed and quoted. A comma does not force
  // quoting here, because this dialect separates with semicolons.
  for (const auto& c : texts) EXPECT_EQ(CsvField(c.text, kTurkishSpreadsheet), c.field) << c.text;
  EXPECT_EQ(CsvField("=1+1"), "=1+1");  // RFC 4180 keeps every byte
  // Numbers are not made inert: a leading minus stays, only the decimal mark changes, and the
  // exponent form has no decimal point to change.
  EXPECT_EQ(CsvNumber(-61.901, kTurkishSpreadsheet), "-61,901");
  EXPECT_EQ(CsvNumber(1e300, kTurkishSpreadsheet), "1e+300");
  // CsvRecord joins fields as given and never re-encodes them, so the apostrophe and the decimal
  // comma pass through.
  EXPECT_EQ(CsvRecord({"1", "-2,5", "'-X"}, kTurkishSpreadsheet), "1;-2,5;'-X\r\n");

  const DistributionResult r =
      ComputeDistribution(MakeTask(0, 10, 11, {{0, 6, 500, "A", 0}, {8, 10, 500, "B", 0}}));
  const std::string table = StationTableCsv(r, kTurkishSpreadsheet);
  EXPECT_TRUE(table.starts_with("\xEF\xBB\xBFKESIT;X_M;Q_T_M\r\n1;0;64,815\r\n")) << table;
  // The table holds no dot anywhere: every decimal mark became a comma.
  EXPECT_EQ(table.find('.'), std::string::npos);

  ScratchDir dir;
  Form form;
  form.title = "=HYPERLINK(\"http://x\";\"AC\")";
  form.range = "0,100,11";
  form.loadCount = "1";
  form.loads = {"0,50,500,-AMBAR"};
  WriteBytes("kalkis.tsk", FormText(form));
  std::ostringstream out, err;
  BatchOptions options;
  options.summary = "ozet.csv";
  options.csvDialect = kTurkishSpreadsheet;
  EXPECT_EQ(RunBatch({"kalkis.tsk"}, out, err, options), 0) << err.str();
  const std::string summary = ReadBytes("ozet.csv");
  EXPECT_TRUE(summary.starts_with("\xEF\xBB\xBFGOREV_DOSYASI;DURUM;TOPLAM_YUK_T;")) << summary;
  // The summary row is checked by its run of figures: status TAMAM, total 500, eleven stations,
  // and both centres at 25.
  EXPECT_NE(summary.find(";TAMAM;500;11;25;25;"), std::string::npos) << summary;
  EXPECT_NE(summary.find(";\"'=HYPERLINK(\"\"http://x\"\";\"\"AC\"\")\";"), std::string::npos)
      << summary;

  bool failed = false;
  const std::string compared =
      ComparisonCsv(CalculateConditions({"kalkis.tsk"}, err, failed), kTurkishSpreadsheet);
  EXPECT_TRUE(compared.starts_with("\xEF\xBB\xBFGOREV_DOSYASI;KESIT;X_M;Q_T_M\r\n")) << compared;
  // With 0 to 100 m over eleven stations, station 2 lies at 10 m, and its intensity is written
  // with a decimal comma.
  EXPECT_NE(compared.find("kalkis.tsk;2;10;9,091048388936475\r\n"), std::string::npos) << compared;
}

// A task that fails is listed with its message, in the comparison's data
// as in its picture and table; when none calculates there is nothing to
// compare.
TEST(Csv, ComparisonListsAFailedTask) {
  ScratchDir dir;
  // Two stations from 0 to 1 m keep the expected rows short.
  WriteBytes("c.tsk", FormText(0, 1, 2, {{0, 1, 3, "C", 0}}));
  Form bad;
  bad.range = "0,ABC,5";
  WriteBytes("bozuk.tsk", FormText(bad));
  std::ostringstream err;
  bool failed = false;
  const std::vector<Condition> conditions =
      CalculateConditions({"bozuk.tsk", "c.tsk"}, err, failed);
  EXPECT_TRUE(failed);
  // The failing task stays in the list, first, in the order named.
  ASSERT_EQ(conditions.size(), 2u);
  EXPECT_TRUE(conditions[0].failure.ends_with("'ABC' BULUNDU")) << conditions[0].failure;
  EXPECT_EQ(conditions[1].failure, "");
  const auto records = ParseCsv(ComparisonCsv(conditions));
  // The header, the failed task's single row and two station rows make four records.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0],
            (std::vector<std::string>{"GOREV_DOSYASI", "KESIT", "X_M", "Q_T_M", "MESAJ"}));
  EXPECT_EQ(records[1],
            (std::vector<std::string>{conditions[0].path, "", "", "", conditions[0].failure}));
  EXPECT_EQ(records[2], (std::vector<std::string>{conditions[1].path, "1", "0", "3", ""}));
  // With only the failing task named, the list comes back empty.
  EXPECT_TRUE(CalculateConditions({"bozuk.tsk"}, err, failed).empty());

  // A load weight written with a decimal comma: the fault and its likely
  // cause, each on its line, as the batch gives them.
  Form comma;
  comma.loadCount = "2";
  // The first load has five fields where the second has four, as a weight written 80,5 splits in
  // two.
  comma.loads = {"0,20,80,5,AMBAR 1", "20,40,10,AMBAR 2"};
  WriteBytes("virgul.tsk", FormText(comma));
  std::ostringstream told;
  CalculateConditions({"virgul.tsk", "c.tsk"}, told, failed);
  // The NOT line follows the HATA line and names the task by its absolute path.
  EXPECT_NE(told.str().find("\nNOT: " + std::filesystem::absolute("virgul.tsk").string() + ":"),
            std::string::npos)
      << told.str();
  EXPECT_NE(told.str().find("ONDALIK VIRGUL"), std::string::npos) << told.str();
}

}  // namespace
}  // namespace tarvelonda
