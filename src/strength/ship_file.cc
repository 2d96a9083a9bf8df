/*
 * Reads a ship description: a TOML file with the ship's name, length and optional density, plus
 * the names of a Bonjean table, an optional allowables table and an optional lightship file, each
 * resolved against the ship file's folder. The CSV tables are split into numbered lines and comma
 * fields, with their headers checked exactly. Each row is checked for field count, number form and
 * order before it becomes a station or an allowable row. A failure throws an Error carrying the
 * line number and detail, prefixed with words naming the file. ReadShipFile reads the file from
 * disk and hands its text to ParseShipText; ShipInputs lists the files a ship was read from.
 */
#include "strength/ship_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/error.h"
#include "base/file_kind.h"
#include "base/format.h"
#include "base/path_text.h"
#include "strength/toml_text.h"

namespace tarvelonda {

namespace {

// --- The tables -----------------------------------------------------------

// A table file's text seen line by line, with the words that name it in
// messages ("BONJEAN DOSYASI 'bonjean.csv'").
struct Table {
  std::string what;
  // FailAt indexes this by column, so it must cover every column a row may have;
  // ParseAllowablesCsv extends it for the harbour columns.
  std::vector<std::string> header;  // column names, for messages
  std::string file;                 // for listings that name it in a column of its own
};

// Throws with the full message and, separately, the line and the bare detail, so a caller can show
// either form.
[[noreturn]] void Fail(const Table& t, int line, const std::string& detail) {
  Error e(t.what + ", SATIR " + std::to_string(line) + ": " + detail, line, detail);
  e.SetFile(t.file);
  throw e;
}

[[noreturn]] void FailAt(const Table& t, int line, size_t column, const std::string& detail) {
  // Columns are shown one-based with their header name: column index 2 of a Bonjean row reads
  // SUTUN 3 (ALAN_M2).
  Fail(t, line, "SUTUN " + std::to_string(column + 1) + " (" + t.header[column] + "): " + detail);
}

// Strips only spaces and tabs; other whitespace stays.
std::string Trimmed(std::string_view text) {
  size_t a = 0;
  size_t b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
  return std::string(text.substr(a, b - a));
}

// Splits on every comma with no quoting, trimming each field. A line without commas gives one
// field, and a trailing comma gives an empty last field, which later fails as not a number.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    // When no comma is left, comma - start exceeds the rest and substr takes the remainder.
    const size_t comma = line.find(',', start);
    fields.push_back(Trimmed(line.substr(start, comma - start)));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// The text's lines with their numbers, without line ends, a UTF-8 byte
// order mark or blank lines; the first is the header.
std::vector<std::pair<int, std::string>> NumberedLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::pair<int, std::string>> lines;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Numbering counts every line, blank ones too, so a message's line matches the file as an
    // editor shows it.
    ++number;
    if (!Trimmed(line).empty()) lines.emplace_back(number, std::string(line));
    // A final newline leaves start at the end, so it adds no empty line.
    start = end + 1;
  }
  return lines;
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) text += (i > 0 ? "," : "") + names[i];
  return text;
}

// The numbers of one data row, which must have exactly the header's
// column count.
std::vector<double> RowNumbers(const Table& t, int line, const std::string& text) {
  const std::vector<std::string> fields = Fields(text);
  // Field count is checked before any number, so FailAt's header lookup below stays in range.
  if (fields.size() != t.header.size()) {
    Fail(t, line,
         std::to_string(t.header.size()) + " ALAN OLMALI, " + std::to_string(fields.size()) +
             " BULUNDU");
  }
  std::vector<double> values(fields.size());
  for (size_t c = 0; c < fields.size(); ++c) {
    if (!ParsePlainNumber(fields[c], values[c])) {
      FailAt(t, line, c, "'" + fields[c] + "' SAYI DEGIL");
    }
  }
  return values;
}

std::vector<std::pair<int, std::string>> CheckedLines(const Table& t, std::string_view text,
                                                      const std::string& expected) {
  auto lines = NumberedLines(text);
  if (lines.empty()) Fail(t, 1, "DOSYA BOS; ILK SATIR '" + expected + "' OLMALI");
  std::vector<std::string> names = Fields(lines.front().second);
  // The header is compared after trimming and rejoining, so spaces around names are allowed, but
  // names, order and case must match.
  if (JoinedNames(names) != expected) {
    Fail(t, lines.front().first,
         "BASLIK '" + expected + "' OLMALI, '" + Trimmed(lines.front().second) + "' BULUNDU");
  }
  return lines;
}

// Three decimals for numbers quoted in messages.
std::string Number(double value) { return FormatPlain(value, 3); }

}  // namespace

// Rows sharing an x form one station, in file order. Each station opens with a draft 0, area 0 row
// and needs at least one more; drafts then rise strictly and areas never fall. For example, rows
// (0,0,0), (0,2,5), (10,0,0), (10,2,6) give two stations of two points each.
std::vector<BonjeanStation> ParseBonjeanCsv(std::string_view text, const std::string& fileName) {
  const Table t{"BONJEAN DOSYASI '" + fileName + "'", {"X_M", "DRAFT_M", "ALAN_M2"}, fileName};
  const auto lines = CheckedLines(t, text, kBonjeanHeader);
  std::vector<BonjeanStation> stations;
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto& [line, row] = lines[i];
    const std::vector<double> v = RowNumbers(t, line, row);
    // A change of x starts a new station, so a station's rows must be contiguous; a later row with
    // a smaller x fails just below.
    if (stations.empty() || v[0] != stations.back().x) {
      // The previous station's row count is checked here, as it closes; the last station's is
      // checked after the loop.
      if (!stations.empty() && stations.back().draft.size() < 2) {
        Fail(t, line,
             "ONCEKI ISTASYON (X = " + Number(stations.back().x) +
                 " m) TEK SATIR; DRAFT 0 SATIRINDAN SONRA EN AZ BIR SATIR GEREKLI");
      }
      if (!stations.empty() && v[0] < stations.back().x) {
        FailAt(t, line, 0,
               "ISTASYONLAR X'E GORE ARTAN SIRADA OLMALI; " + Number(v[0]) + " m, " +
                   Number(stations.back().x) + " m ISTASYONUNDAN SONRA GELIYOR");
      }
      if (v[1] != 0 || v[2] != 0) {
        Fail(t, line, "ISTASYONUN (X = " + Number(v[0]) + " m) ILK SATIRI DRAFT 0, ALAN 0 OLMALI");
      }
      // firstLine and lastLine both start at this row, and each further row of the station moves
      // lastLine on.
      stations.push_back({v[0], {}, {}, line, line});
    } else {
      const BonjeanStation& s = stations.back();
      // The station always holds its opening row here, so back() is valid.
      if (v[1] <= s.draft.back()) {
        FailAt(t, line, 1,
               "DRAFTLAR ISTASYON ICINDE ARTAN SIRADA OLMALI; " + Number(v[1]) + " m, " +
                   Number(s.draft.back()) + " m'DEN SONRA GELIYOR");
      }
      if (v[2] < s.area.back()) {
        FailAt(t, line, 2,
               "ALAN DRAFTLA AZALAMAZ; " + Number(v[2]) + " m2, " + Number(s.area.back()) +
                   " m2'DEN SONRA GELIYOR");
      }
    }
    stations.back().lastLine = line;
    stations.back().draft.push_back(v[1]);
    stations.back().area.push_back(v[2]);
  }
  const int last = lines.back().first;
  if (!stations.empty() && stations.back().draft.size() < 2) {
    Fail(t, last,
         "SON ISTASYON (X = " + Number(stations.back().x) +
             " m) TEK SATIR; DRAFT 0 SATIRINDAN SONRA EN AZ BIR SATIR GEREKLI");
  }
  // A header with no rows also ends here, failing at the header's line.
  if (stations.size() < 2) {
    Fail(t, last, "EN AZ IKI ISTASYON GEREKLI, " + std::to_string(stations.size()) + " BULUNDU");
  }
  return stations;
}

// Accepts either the sea columns alone or the sea columns followed by the harbour columns.
Allowables ParseAllowablesCsv(std::string_view text, const std::string& fileName) {
  Table t{"SINIR DOSYASI '" + fileName + "'",
          {"X_M", "KESME_ARTI_T", "KESME_EKSI_T", "MOMENT_ARTI_TM", "MOMENT_EKSI_TM"},
          fileName};
  const auto lines = NumberedLines(text);
  Allowables a;
  // The harbour columns, when the header has them, follow the sea columns.
  const std::string sea = kAllowablesHeader;
  const std::string both = sea + "," + kAllowablesHarbourColumns;
  const std::string header = lines.empty() ? "" : JoinedNames(Fields(lines.front().second));
  if (header == both) {
    a.hasHarbour = true;
    for (const char* name : {"KESME_ARTI_T_LIMAN", "KESME_EKSI_T_LIMAN", "MOMENT_ARTI_TM_LIMAN",
                             "MOMENT_EKSI_TM_LIMAN"}) {
      t.header.push_back(name);
    }
  } else if (header != sea) {
    // CheckedLines is used here for its messages: an empty file gets the empty-file message, and a
    // header matching neither form gets the mismatch message listing the sea columns and the
    // optional harbour ones.
    CheckedLines(t, text,
                 sea + " (LIMAN SINIRLARI ICIN ARDINDAN " + kAllowablesHarbourColumns + ")");
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto& [line, row] = lines[i];
    const std::vector<double> v = RowNumbers(t, line, row);
    // x must rise strictly here, unlike Bonjean rows, where an equal x continues a station.
    if (!a.rows.empty() && v[0] <= a.rows.back().x) {
      FailAt(t, line, 0,
             "X DEGERLERI ARTAN SIRADA OLMALI; " + Number(v[0]) + " m, " + Number(a.rows.back().x) +
                 " m'DEN SONRA GELIYOR");
    }
    for (size_t c = 1; c < v.size(); ++c) {
      // Every limit, sea and harbour, must be above zero; the negated test also rejects NaN.
      if (!(v[c] > 0)) FailAt(t, line, c, "SINIR DEGERI SIFIRDAN BUYUK OLMALI");
    }
    AllowableRow r{v[0], v[1], v[2], v[3], v[4], {}, line};
    // Harbour values exist only when hasHarbour widened the header; they fill harbour in column
    // order from the sixth column.
    for (size_t c = 5; c < v.size(); ++c) r.harbour[c - 5] = v[c];
    a.rows.push_back(r);
  }
  // lines is not empty here, since an empty file already failed inside CheckedLines.
  if (a.rows.empty()) Fail(t, lines.front().first, "BASLIKTAN SONRA EN AZ BIR SATIR GEREKLI");
  return a;
}

namespace {

// --- The ship file --------------------------------------------------------

struct ShipText {
  std::string what;  // "GEMI DOSYASI '...'"
};

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// Unlike the table Fail, this sets no file on the Error; the file is named only in the message.
[[noreturn]] void Fail(const ShipText& s, int line, const std::string& detail) {
  throw Error(s.what + ", SATIR " + std::to_string(line) + ": " + detail, line, detail);
}

std::string TextValue(const ShipText& s, const std::string& key, const toml::node& node) {
  if (!node.is_string()) Fail(s, LineOf(node), "'" + key + "' BIR METIN OLMALI (TIRNAK ICINDE)");
  const std::string text = node.as_string()->get();
  if (Trimmed(text).empty()) Fail(s, LineOf(node), "'" + key + "' BOS OLAMAZ");
  return text;
}

double PositiveValue(const ShipText& s, const std::string& key, const toml::node& node) {
  // Integer and floating TOML values are both accepted and read as double.
  const std::optional<double> value = node.is_number() ? node.value<double>() : std::nullopt;
  if (!value) Fail(s, LineOf(node), "'" + key + "' BIR SAYI OLMALI");
  // Rejects infinity and, through the negated comparison, NaN as well as zero and negatives.
  if (!std::isfinite(*value) || !(*value > 0)) {
    Fail(s, LineOf(node), "'" + key + "' SIFIRDAN BUYUK OLMALI");
  }
  return *value;
}

// The whole text of a file the ship file names at `line`. `kind` names it
// in messages ("BONJEAN DOSYASI").
std::string NamedFileText(const ShipText& s, int line, const std::string& kind,
                          const std::filesystem::path& path) {
  const std::string name = PathUtf8(path);
  std::error_code ec;
  // The error_code form keeps a filesystem error from throwing; such an error is then reported as
  // not found.
  if (!std::filesystem::exists(path, ec)) Fail(s, line, kind + " '" + name + "' BULUNAMADI");
  const std::string notFile = NotRegularFile(path);
  if (!notFile.empty()) {
    Fail(s, line, kind + " '" + name + "' " + notFile + "; SIRADAN BIR DOSYA OLMALI");
  }
  // Binary mode keeps the bytes as they are; NumberedLines removes carriage returns itself.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A stream that could not be opened is failed without being at end, and that is reported as
  // unreadable.
  if (!in && !in.eof()) Fail(s, line, kind + " '" + name + "' OKUNAMADI");
  return text.str();
}

}  // namespace

ShipData ParseShipText(std::string_view text, const std::filesystem::path& file,
                       const std::filesystem::path& folder) {
  const ShipText s{"GEMI DOSYASI '" + PathUtf8(file) + "'"};
  toml::table table;
  try {
    table = toml::parse(AsciiTomlText(text, s.what), PathUtf8(file));
  } catch (const toml::parse_error& e) {
    // The parser's own words stay in brackets: they say what it met.
    const int line = static_cast<int>(e.source().begin.line);
    const std::string detail = "SUTUN " + std::to_string(e.source().begin.column) +
                               ": TOML OLARAK OKUNAMADI (" + std::string(e.description()) + ")";
    Fail(s, line, detail);
  }
  ShipData ship;
  ship.file = file;
  int lightshipLine = 0;
  int bonjeanLine = 0;
  int allowablesLine = 0;
  bool named = false;
  bool length = false;
  // Each known key sets its field; any other key fails at the key's own line, and missing keys are
  // caught after the loop.
  for (auto&& [key, node] : table) {
    const std::string k(key.str());
    if (k == "ad") {
      ship.name = TextValue(s, k, node);
      named = true;
    } else if (k == "boy") {
      ship.length = PositiveValue(s, k, node);
      length = true;
    } else if (k == "yogunluk") {
      // yogunluk is optional; without it, ship.density keeps its default.
      ship.density = PositiveValue(s, k, node);
    } else if (k == "bos_gemi") {
      // Names are read as UTF-8 and joined to the ship file's folder; std::filesystem's / yields
      // the named path itself when it is absolute.
      ship.lightshipFile = folder / PathFromUtf8(TextValue(s, k, node));
      // A line of 0 means the key was absent, as TOML source lines start at 1.
      lightshipLine = LineOf(node);
    } else if (k == "bonjean") {
      ship.bonjeanFile = folder / PathFromUtf8(TextValue(s, k, node));
      bonjeanLine = LineOf(node);
    } else if (k == "sinirlar") {
      ship.allowablesFile = folder / PathFromUtf8(TextValue(s, k, node));
      allowablesLine = LineOf(node);
    } else {
      Fail(s, static_cast<int>(key.source().begin.line),
           "BILINMEYEN ANAHTAR '" + k + "'; GECERLI OLANLAR: ad, boy, yogunluk, bos_gemi, " +
               "bonjean, sinirlar");
    }
  }
  // Missing keys have no line of their own, so they are reported at the last line: the newline
  // count plus one.
  const int lastLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (!named) Fail(s, lastLine, "'ad' ANAHTARI EKSIK (GEMININ ADI)");
  if (!length) Fail(s, lastLine, "'boy' ANAHTARI EKSIK (DIKEYLER ARASI BOY, m)");
  if (bonjeanLine == 0) Fail(s, lastLine, "'bonjean' ANAHTARI EKSIK (BONJEAN TABLOSU DOSYASI)");

  // The Bonjean table is required and read first, so its errors come before any from the
  // allowables table.
  const std::string bonjean = NamedFileText(s, bonjeanLine, "BONJEAN DOSYASI", ship.bonjeanFile);
  ship.stations = ParseBonjeanCsv(bonjean, PathUtf8(ship.bonjeanFile));
  if (allowablesLine > 0) {
    const std::string allowables =
        NamedFileText(s, allowablesLine, "SINIR DOSYASI", ship.allowablesFile);
    ship.allowables = ParseAllowablesCsv(allowables, PathUtf8(ship.allowablesFile));
    ship.hasAllowables = true;
  }
  // The lightship file is only checked to exist here; its contents are not read.
  if (lightshipLine > 0) {
    std::error_code ec;
    if (!std::filesystem::exists(ship.lightshipFile, ec)) {
      Fail(s, lightshipLine, "BOS GEMI DOSYASI '" + PathUtf8(ship.lightshipFile) + "' BULUNAMADI");
    }
  }
  return ship;
}

ShipData ReadShipFile(const std::filesystem::path& path) {
  const std::string name = PathUtf8(path);
  std::error_code ec;
  // The same checks as NamedFileText, but with no line to point at, so the Error carries only the
  // message.
  if (!std::filesystem::exists(path, ec)) throw Error("GEMI DOSYASI '" + name + "' BULUNAMADI");
  const std::string notFile = NotRegularFile(path);
  if (!notFile.empty()) {
    throw Error("GEMI DOSYASI '" + name + "' " + notFile + "; SIRADAN BIR DOSYA OLMALI");
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) throw Error("GEMI DOSYASI '" + name + "' OKUNAMADI");
  // Names inside the ship file are resolved against the ship file's own folder.
  return ParseShipText(text.str(), path, path.parent_path());
}

// Lists the ship file, then the lightship, Bonjean and allowables files in that order, skipping
// any whose path is empty.
std::vector<std::filesystem::path> ShipInputs(const ShipData& ship) {
  std::vector<std::filesystem::path> inputs;
  for (const std::filesystem::path* p :
       {&ship.file, &ship.lightshipFile, &ship.bonjeanFile, &ship.allowablesFile}) {
    if (!p->empty()) inputs.push_back(*p);
  }
  return inputs;
}

}  // namespace tarvelonda
