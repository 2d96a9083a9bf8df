/*
 * Produces the result report in two sections, the echoed loads with their total and then the
 * station table with the summary lines. Each section is built as one string, written to the
 * stream, and flushed at once. `CreateResultFile` must run first: it records the path used in
 * messages and opens the stream. A failed open, write or flush raises `Error` with the path and
 * the system's reason.
 */
#include "report/result_file.h"

#include <cerrno>

#include "base/error.h"
#include "base/file_kind.h"
#include "base/format.h"
#include "base/output_file.h"
#include "base/path_text.h"

namespace tarvelonda {

namespace {

// Written literally because the stream is opened in binary mode, so no platform newline
// translation applies.
constexpr const char* kEnd = "\r\n";

// The summary lines start with an empty print item, which moves the text to
// the next print zone: column 15.
constexpr const char* kPrintZone = "              ";

const std::string kInputRule(68, '=');
const std::string kTotalRule(67, '=');
const std::string kTableRule(29, '=');

void Line(std::string& out, const std::string& text) {
  out += text;
  out += kEnd;
}

// `errno` is cleared first so `LastSystemReason` describes this flush, not an older failure.
// Stream failure flags persist, so a write that failed before the flush is also reported here.
void Flush(ResultFile& file) {
  errno = 0;
  file.stream.flush();
  if (!file.stream) {
    throw Error("SONUC DOSYASI '" + PathUtf8(file.path) +
                "' YAZILAMADI: " + LastSystemReason(file.path));
  }
}

}  // namespace

// The whole text is built before anything is written. If `FormatFixed` throws on a non-finite load
// value, no partial section reaches the file. `total` is reset and then summed in load order.
std::string InputSectionText(const TaskData& task, double& total) {
  std::string out;
  out.reserve(800 + task.loads.size() * 64);
  Line(out, "");
  Line(out, " AMBAR / TANK YUKLERI DAGILIMI HESABI BASLAMA ---------------------------");
  Line(out, "");
  Line(out, "SABIT VE AMBAR/TANK YUKLERI DAGILIMI GIRIS BILGISI          ");
  Line(out, kInputRule);
  Line(out, "  No   BASLANGIC      BITIM        AGIRLIK          ACIKLAMA            ");
  Line(out, "       KOORDINATI   KOORDINATI                                      ");
  Line(out, "          (m)          (m)          (ton)                              ");
  Line(out, kInputRule);
  total = 0;
  for (size_t i = 0; i < task.loads.size(); ++i) {
    const LoadItem& load = task.loads[i];
    AppendWhole(out, static_cast<double>(i + 1), 4);
    out += "    ";
    AppendFixed(out, load.start, 3, 3);
    out += "      ";
    AppendFixed(out, load.end, 3, 3);
    out += "      ";
    AppendFixed(out, load.weight, 4, 1);
    out += "        ";
    Line(out, load.description);
    // The total is printed with an integer width of 6. A total such as 1234567 becomes
    // "1234567.00%", because the formatter appends '%' when the text outgrows the width.
    total = total + load.weight;
  }
  Line(out, kTotalRule);
  Line(out, "                     TOPLAM YUK = " + FormatFixed(total, 6, 2));
  Line(out, "");
  return out;
}

std::string ResultSectionText(const TaskData& task, const DistributionResult& result) {
  // The row count comes from `stationQ`, and `stationX` is read at the same indices. It must
  // therefore hold at least `ns` entries.
  const size_t ns = result.stationQ.size();
  std::string out;
  out.reserve(200 + ns * 32);
  Line(out, "");
  Line(out, "");
  Line(out, "");
  Line(out, kTableRule);
  Line(out, "AMBAR/TANK YUKLERI DAGILIMI  ");
  // This header prints `task.stationCount`, not the number of table rows.
  Line(out, "(NS = " + FormatWhole(task.stationCount, 2) + " KESITE YAYILMIS)");
  Line(out, kTableRule);
  Line(out, "   NO   KESIT NO   YUK DEGERI");
  Line(out, "           (m)      (ton/m)  ");
  Line(out, kTableRule);
  for (size_t j = 0; j < ns; ++j) {
    out += ' ';
    AppendWhole(out, static_cast<double>(j + 1), 4);
    out += "   ";
    AppendFixed(out, result.stationX[j], 3, 3);
    out += "      ";
    AppendFixed(out, result.stationQ[j], 4, 2);
    out += kEnd;
  }
  Line(out, kTableRule);
  Line(out, "");
  Line(out, "");
  Line(out, std::string(kPrintZone) + " AMBAR/TANK YUKLERI HESAP BOYU = " +
                FormatFixed(result.length, 3, 3) + " m. OLARAK ALINMISTIR.");
  Line(out, std::string(kPrintZone) + " YUK DAGILIMI AGIRLIK MERKEZI  = " +
                FormatFixed(result.centreOfGravity, 3, 3) + " m. OLARAK HESAPLANMISTIR");
  Line(out, "");
  Line(out, "");
  Line(out, " AMBAR / TANK YUKLERI HESABI - BITIS   ----------------------------------");
  return out;
}

// The path is stored before any check so that later messages can name it. A non-empty `kind` names
// what the path is instead of an ordinary file.
void CreateResultFile(const std::filesystem::path& path, ResultFile& file) {
  file.path = path;
  // Writing into a pipe or a device could wait for ever or go nowhere; a
  // link to an ordinary file is written through.
  const std::string kind = NotRegularFile(path);
  if (!kind.empty()) {
    throw Error("SONUC DOSYASI '" + PathUtf8(path) + "' OLUSTURULAMADI: BU AD " + kind +
                "; SIRADAN BIR DOSYA OLMALI");
  }
  // Cleared so the reason reported reflects this open.
  errno = 0;
  // `trunc` empties an existing file. `binary` keeps the CR LF endings exact.
  file.stream.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
  if (!file.stream) {
    throw Error("SONUC DOSYASI '" + PathUtf8(path) + "' OLUSTURULAMADI: " + LastSystemReason(path));
  }
}

// The flush happens immediately, so a disk failure surfaces here, before the result section is
// attempted.
double WriteInputSection(ResultFile& file, const TaskData& task) {
  double total = 0;
  const std::string text = InputSectionText(task, total);
  file.stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  Flush(file);
  return total;
}

void WriteResultSection(ResultFile& file, const TaskData& task, const DistributionResult& result) {
  const std::string text = ResultSectionText(task, result);
  file.stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  Flush(file);
}

}  // namespace tarvelonda
