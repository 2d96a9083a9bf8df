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

// Reads the form as one stream with a current position, the way the form
// was meant to be read: skipping lines, and reading comma-separated fields
// that may run over line ends.
class FormReader {
 public:
  FormReader(std::string_view text, const std::string& fileName)
      : text_(text), fileName_(fileName) {}

  void SkipLines(int count, const char* what) {
    for (int i = 0; i < count; ++i) {
      if (AtEnd()) Fail(line_, std::string("DOSYA BEKLENENDEN ONCE BITTI (") + what + ")");
      while (!AtEnd() && LineEndLength() == 0) ++pos_;
      ConsumeLineEnd();
    }
  }

  // Reads one field: leading blanks are skipped; a field in double quotes
  // keeps its commas; the comma or line end after it is consumed.
  std::string ReadText(FieldName what) {
    while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
    if (AtEnd()) Fail(line_, "DOSYA BEKLENENDEN ONCE BITTI (" + Describe(what) + " BEKLENIYORDU)");
    fieldLine_ = line_;
    std::string field;
    if (text_[pos_] == '"') {
      size_t close = pos_ + 1;
      while (close < text_.size() && text_[close] != '"' && text_[close] != '\n' &&
             text_[close] != '\r') {
        ++close;
      }
      if (close >= text_.size() || text_[close] != '"') {
        Fail(fieldLine_, "TIRNAK KAPATILMAMIS (" + Describe(what) + ")");
      }
      field.assign(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      // Whatever follows the closing quote up to the delimiter is dropped.
      while (!AtEnd() && text_[pos_] != ',' && LineEndLength() == 0) ++pos_;
    } else {
      size_t begin = pos_;
      while (!AtEnd() && text_[pos_] != ',' && LineEndLength() == 0) ++pos_;
      size_t end = pos_;
      while (end > begin && IsBlank(text_[end - 1])) --end;
      field.assign(text_.substr(begin, end - begin));
    }
    if (!AtEnd()) {
      if (text_[pos_] == ',') {
        ++pos_;
      } else {
        ConsumeLineEnd();
      }
    }
    if (field.find('\0') != std::string::npos) {
      Fail(fieldLine_, "ALANDA NUL KARAKTERI VAR; DOSYA METIN DOSYASI DEGIL (" + Describe(what) + ")");
    }
    return field;
  }

  double ReadNumber(FieldName what) {
    std::string field = ReadText(what);
    double value = 0;
    if (!ParseNumber(field, value)) {
      Fail(fieldLine_, Describe(what) + " ICIN SAYI BEKLENIYORDU, " + Quoted(field) + " BULUNDU");
    }
    return value;
  }

  // Reads a number that must be whole and within [low, high].
  double ReadWhole(FieldName what, double low, double high, const char* rule) {
    std::string field = ReadText(what);
    double value = 0;
    if (!ParseNumber(field, value) || value != std::trunc(value) || value < low ||
        value > high) {
      Fail(fieldLine_, Describe(what) + " " + rule + ", " + Quoted(field) + " BULUNDU");
    }
    return value;
  }

  int FieldLine() const { return fieldLine_; }

  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw Error("GOREV DOSYASI '" + fileName_ + "', SATIR " + std::to_string(line) + ": " + what);
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }

  // Lines may end with CR LF, LF or a lone CR.
  size_t LineEndLength() const {
    if (text_[pos_] == '\n') return 1;
    if (text_[pos_] == '\r') {
      return pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2 : 1;
    }
    return 0;
  }

  void ConsumeLineEnd() {
    if (AtEnd()) return;
    pos_ += LineEndLength();
    ++line_;
  }

  static std::string Quoted(const std::string& field) {
    if (field.size() <= kQuoteLimit) return "'" + field + "'";
    return "'" + field.substr(0, kQuoteLimit) + "...'";
  }

  // A plain decimal number: optional sign, digits with an optional period,
  // optional exponent. Nothing else ("nan", "inf", "12,5", hex) is a number,
  // and neither is a value beyond the range of a double.
  static bool ParseNumber(const std::string& field, double& value) {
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
    const char* first = field.data() + mantissa;
    double magnitude = 0;
    auto [end, ec] = std::from_chars(first, field.data() + n, magnitude);
    if (ec != std::errc() || end != field.data() + n || !std::isfinite(magnitude)) return false;
    value = (mantissa > 0 && field[0] == '-') ? -magnitude : magnitude;
    return true;
  }

  std::string_view text_;
  const std::string& fileName_;
  size_t pos_ = 0;
  int line_ = 1;
  int fieldLine_ = 0;
};

}  // namespace

TaskData ParseTaskText(std::string_view text, const std::string& fileName) {
  FormReader form(text, fileName);
  TaskData task;
  form.SkipLines(kLinesBeforeTitle, "BASLIK SATIRLARI");
  task.title = form.ReadText("GEMI ADI / BASLIK");
  form.SkipLines(kLinesBeforeRange, "ACIKLAMA SATIRLARI");
  task.rangeStart = form.ReadNumber("HESAP ARALIGI BASLANGICI");
  task.rangeEnd = form.ReadNumber("HESAP ARALIGI BITISI");
  // More stations than the tables hold are cut to the capacity, silently.
  const double stations =
      form.ReadWhole("KESIT SAYISI", 2, HUGE_VAL, "EN AZ 2 OLAN BIR TAM SAYI OLMALI");
  task.stationCount = stations > kTableCapacity ? kTableCapacity : static_cast<int>(stations);
  form.SkipLines(kLinesBeforeLoadCount, "ACIKLAMA SATIRLARI");
  task.loadCount = static_cast<int>(form.ReadWhole("YUK SAYISI", 0, kTableCapacity,
                                  "0 ILE 2000 ARASINDA BIR TAM SAYI OLMALI"));
  form.SkipLines(kLinesBeforeLoads, "YUK TABLOSU BASLIGI");
  task.loads.reserve(task.loadCount);
  double total = 0;
  for (int i = 1; i <= task.loadCount; ++i) {
    LoadItem load;
    load.start = form.ReadNumber({"BASLANGIC KOORDINATI", i});
    load.line = form.FieldLine();
    load.end = form.ReadNumber({"BITIM KOORDINATI", i});
    load.weight = form.ReadNumber({"AGIRLIGI", i});
    load.description = form.ReadText({"ACIKLAMASI", i});
    total = total + load.weight;
    if (!std::isfinite(total)) {
      form.Fail(load.line, "YUKLERIN TOPLAM AGIRLIGI SAYI SINIRINI ASIYOR (YUK " + std::to_string(i) + ")");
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
