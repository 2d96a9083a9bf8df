#include "run/task_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "error.h"

namespace tarvelonda {

namespace {

// Number of lines the form skips before each value line.
constexpr int kLinesBeforeTitle = 13;
constexpr int kLinesBeforeRange = 9;
constexpr int kLinesBeforeLoadCount = 4;
constexpr int kLinesBeforeLoads = 8;

// Longest piece of a bad field quoted back in a message.
constexpr size_t kQuoteLimit = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What a field holds, for messages: "AGIRLIGI" of load 3 reads
// "YUK 3 AGIRLIGI". Built only when a message needs it.
struct FieldName {
  FieldName(const char* n, int l = 0) : name(n), load(l) {}
  const char* name;
  int load;
};

std::string Describe(FieldName f) {
  return f.load > 0 ? "YUK " + std::to_string(f.load) + " " + f.name : f.name;
}

// The form is read as one stream with a current position, the way it was
// meant to be read: skipping lines, and reading comma-separated fields that
// may run over line ends.
struct Form {
  std::string_view text;
  const std::string& fileName;
  size_t pos = 0;
  int line = 1;       // line of the next character
  int fieldLine = 0;  // line where the last field read began
};

[[noreturn]] void Fail(const Form& form, int line, const std::string& what) {
  throw Error("GOREV DOSYASI '" + form.fileName + "', SATIR " + std::to_string(line) + ": " + what);
}

bool AtEnd(const Form& form) { return form.pos >= form.text.size(); }

// Length of the line end at the position: lines may end with CR LF, LF or
// a lone CR.
size_t LineEndLength(const Form& form) {
  const char c = form.text[form.pos];
  if (c == '\n') return 1;
  if (c == '\r') {
    return form.pos + 1 < form.text.size() && form.text[form.pos + 1] == '\n' ? 2 : 1;
  }
  return 0;
}

void ConsumeLineEnd(Form& form) {
  if (AtEnd(form)) return;
  form.pos += LineEndLength(form);
  ++form.line;
}

bool AtFieldEnd(const Form& form) {
  return AtEnd(form) || form.text[form.pos] == ',' || LineEndLength(form) > 0;
}

void SkipLines(Form& form, int count, const char* what) {
  for (int i = 0; i < count; ++i) {
    if (AtEnd(form))
      Fail(form, form.line, std::string("DOSYA BEKLENENDEN ONCE BITTI (") + what + ")");
    while (!AtEnd(form) && LineEndLength(form) == 0) ++form.pos;
    ConsumeLineEnd(form);
  }
}

// Reads one field: leading blanks are skipped; a field in double quotes
// keeps its commas; the comma or line end after it is consumed.
std::string ReadText(Form& form, FieldName what) {
  while (!AtEnd(form) && IsBlank(form.text[form.pos])) ++form.pos;
  if (AtEnd(form)) {
    Fail(form, form.line, "DOSYA BEKLENENDEN ONCE BITTI (" + Describe(what) + " BEKLENIYORDU)");
  }
  form.fieldLine = form.line;
  std::string field;
  if (form.text[form.pos] == '"') {
    const size_t open = form.pos;
    size_t close = open + 1;
    while (close < form.text.size() && form.text[close] != '"' && form.text[close] != '\n' &&
           form.text[close] != '\r') {
      ++close;
    }
    if (close >= form.text.size() || form.text[close] != '"') {
      Fail(form, form.fieldLine, "TIRNAK KAPATILMAMIS (" + Describe(what) + ")");
    }
    field.assign(form.text.substr(open + 1, close - open - 1));
    // Whatever follows the closing quote up to the delimiter is dropped.
    form.pos = close + 1;
    while (!AtFieldEnd(form)) ++form.pos;
  } else {
    const size_t begin = form.pos;
    while (!AtFieldEnd(form)) ++form.pos;
    size_t end = form.pos;
    while (end > begin && IsBlank(form.text[end - 1])) --end;
    field.assign(form.text.substr(begin, end - begin));
  }
  if (!AtEnd(form)) {
    if (form.text[form.pos] == ',') {
      ++form.pos;
    } else {
      ConsumeLineEnd(form);
    }
  }
  if (field.find('\0') != std::string::npos) {
    Fail(form, form.fieldLine,
         "ALANDA NUL KARAKTERI VAR; DOSYA METIN DOSYASI DEGIL (" + Describe(what) + ")");
  }
  return field;
}

std::string Quoted(const std::string& field) {
  if (field.size() <= kQuoteLimit) return "'" + field + "'";
  return "'" + field.substr(0, kQuoteLimit) + "...'";
}

// A plain decimal number: optional sign, digits with an optional period,
// optional exponent. Nothing else ("nan", "inf", "12,5", hex) is a number,
// and neither is a value beyond the range of a double.
bool ParseNumber(const std::string& field, double& value) {
  size_t i = 0;
  const size_t n = field.size();
  auto digit = [&](size_t k) { return k < n && field[k] >= '0' && field[k] <= '9'; };
  if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
  const size_t mantissa = i;
  size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < n && field[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    if (i < n && (field[i] == '+' || field[i] == '-')) ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  if (i != n) return false;
  // from_chars takes no '+' and ignores the locale, so "1.5" is 1.5 even
  // where the desktop's locale writes decimals with a comma.
  double magnitude = 0;
  auto [end, ec] = std::from_chars(field.data() + mantissa, field.data() + n, magnitude);
  if (ec != std::errc() || end != field.data() + n || !std::isfinite(magnitude)) return false;
  value = (mantissa > 0 && field[0] == '-') ? -magnitude : magnitude;
  return true;
}

double ReadNumber(Form& form, FieldName what) {
  const std::string field = ReadText(form, what);
  double value = 0;
  if (!ParseNumber(field, value)) {
    Fail(form, form.fieldLine,
         Describe(what) + " ICIN SAYI BEKLENIYORDU, " + Quoted(field) + " BULUNDU");
  }
  return value;
}

// Reads a number that must be whole and within [low, high]; `rule` says so
// in the message.
double ReadWhole(Form& form, FieldName what, double low, double high, const char* rule) {
  const std::string field = ReadText(form, what);
  double value = 0;
  if (!ParseNumber(field, value) || value != std::trunc(value) || value < low || value > high) {
    Fail(form, form.fieldLine, Describe(what) + " " + rule + ", " + Quoted(field) + " BULUNDU");
  }
  return value;
}

}  // namespace

TaskData ParseTaskText(std::string_view text, const std::string& fileName) {
  Form form{text, fileName};
  TaskData task;
  SkipLines(form, kLinesBeforeTitle, "BASLIK SATIRLARI");
  task.title = ReadText(form, "GEMI ADI / BASLIK");
  SkipLines(form, kLinesBeforeRange, "ACIKLAMA SATIRLARI");
  task.rangeStart = ReadNumber(form, "HESAP ARALIGI BASLANGICI");
  task.rangeEnd = ReadNumber(form, "HESAP ARALIGI BITISI");
  // More stations than the tables hold are cut to the capacity, silently.
  const double stations =
      ReadWhole(form, "KESIT SAYISI", 2, HUGE_VAL, "EN AZ 2 OLAN BIR TAM SAYI OLMALI");
  task.stationCount = stations > kTableCapacity ? kTableCapacity : static_cast<int>(stations);
  SkipLines(form, kLinesBeforeLoadCount, "ACIKLAMA SATIRLARI");
  task.loadCount = static_cast<int>(
      ReadWhole(form, "YUK SAYISI", 0, kTableCapacity, "0 ILE 2000 ARASINDA BIR TAM SAYI OLMALI"));
  SkipLines(form, kLinesBeforeLoads, "YUK TABLOSU BASLIGI");
  task.loads.reserve(task.loadCount);
  double total = 0;
  for (int i = 1; i <= task.loadCount; ++i) {
    LoadItem load;
    load.start = ReadNumber(form, {"BASLANGIC KOORDINATI", i});
    load.line = form.fieldLine;
    load.end = ReadNumber(form, {"BITIM KOORDINATI", i});
    load.weight = ReadNumber(form, {"AGIRLIGI", i});
    load.description = ReadText(form, {"ACIKLAMASI", i});
    // A total beyond the range of a double could not be printed.
    total = total + load.weight;
    if (!std::isfinite(total)) {
      Fail(form, load.line,
           "YUKLERIN TOPLAM AGIRLIGI SAYI SINIRINI ASIYOR (YUK " + std::to_string(i) + ")");
    }
    task.loads.push_back(std::move(load));
  }
  return task;
}

TaskData ReadTaskFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    throw Error("GOREV DOSYASI '" + path.string() + "' BULUNAMADI");
  }
  if (std::filesystem::is_directory(path, ec)) {
    throw Error("GOREV DOSYASI '" + path.string() + "' BIR KLASOR; DOSYA OLMALI");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("GOREV DOSYASI '" + path.string() + "' ACILAMADI");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw Error("GOREV DOSYASI '" + path.string() + "' OKUNAMADI");
  in.close();
  return ParseTaskText(text.view(), path.string());
}

}  // namespace tarvelonda
