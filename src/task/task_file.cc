#include "task/task_file.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <streambuf>

#include "base/error.h"
#include "base/file_kind.h"
#include "base/format.h"
#include "base/path_text.h"

namespace tarvelonda {

namespace {

// Number of lines the form skips before each value line.
constexpr int kLinesBeforeTitle = kTitleLine - 1;
constexpr int kLinesBeforeRange = kRangeLine - kTitleLine - 1;
constexpr int kLinesBeforeLoadCount = kCountLine - kRangeLine - 1;
constexpr int kLinesBeforeLoads = kFirstLoadLine - kCountLine - 1;

// Longest value line read; a longer one is refused rather than held.
constexpr size_t kLongestValueLine = size_t{1} << 20;

// Longest piece of a bad field quoted back in a message.
constexpr size_t kQuoteLimit = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What a field holds, for messages: "AGIRLIGI" of load 3 reads
// "YUK 3 AGIRLIGI". Built only when a message needs it.
struct FieldName {
  FieldName(const char* n, Subject s = Subject::kLine, int l = 0) : name(n), subject(s), load(l) {}
  const char* name;
  Subject subject;  // which value it is, for the fault
  int load;
};

std::string Describe(FieldName f) {
  return f.load > 0 ? "YUK " + std::to_string(f.load) + " " + f.name : f.name;
}

// The form is read as one stream with a current position, the way it was
// meant to be read: skipping lines, and reading comma-separated fields that
// may run over line ends. Characters come one at a time from a stream
// buffer, so a skipped line is never held and reading stops after the last
// value the form needs.
struct Form {
  std::streambuf& in;
  const std::string& fileName;
  // For a file: its size when it was opened. Reaching the end before that
  // many bytes means the read stopped short.
  std::optional<std::uintmax_t> size;
  std::uintmax_t consumed = 0;
  int line = 1;         // line of the next character
  int fieldLine = 0;    // line where the last field read began
  size_t lineUsed = 0;  // characters of the current line read into fields
  ReadTrace* trace = nullptr;
  std::string current{};  // the current line's text so far, for the trace
};

constexpr int kEnd = std::char_traits<char>::eof();

[[noreturn]] void Fail(const Form& form, int line, const std::string& what,
                       Subject subject = Subject::kLine, int load = 0) {
  Error fault("GOREV DOSYASI '" + form.fileName + "', SATIR " + std::to_string(line) + ": " + what,
              line, what);
  fault.SetSubject(subject, load - 1);
  throw fault;
}

[[noreturn]] void Fail(const Form& form, int line, const std::string& what, FieldName field) {
  Fail(form, line, what, field.subject, field.load);
}

// The next character, not consumed, or kEnd.
int Peek(Form& form) {
  const int c = form.in.sgetc();
  if (c == kEnd && form.size && form.consumed < *form.size) {
    Fail(form, form.line,
         "DOSYA EKSIK OKUNDU (" + std::to_string(form.consumed) + " / " +
             std::to_string(*form.size) + " BAYT)");
  }
  return c;
}

void Bump(Form& form) {
  const int c = form.in.sbumpc();
  ++form.consumed;
  if (form.trace && c != '\n' && c != '\r' && form.current.size() < ReadTrace::kTraceWidth) {
    form.current += static_cast<char>(c);
  }
}

// The current line is over: into the trace with it.
void EndTracedLine(Form& form) {
  if (!form.trace) return;
  form.trace->lines.push_back(std::move(form.current));
  form.current.clear();
}

bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }

// Lines may end with CR LF, LF or a lone CR.
void ConsumeLineEnd(Form& form) {
  const int c = Peek(form);
  if (c == kEnd) return;
  Bump(form);
  if (c == '\r' && Peek(form) == '\n') Bump(form);
  ++form.line;
  form.lineUsed = 0;
  EndTracedLine(form);
}

bool AtFieldEnd(int c) { return c == kEnd || c == ',' || IsLineEnd(c); }

void SkipLines(Form& form, int count, const char* what) {
  for (int i = 0; i < count; ++i) {
    int c = Peek(form);
    if (c == kEnd)
      Fail(form, form.line, std::string("DOSYA BEKLENENDEN ONCE BITTI (") + what + ")");
    while (c != kEnd && !IsLineEnd(c)) {
      Bump(form);
      c = Peek(form);
    }
    ConsumeLineEnd(form);
  }
}

// Takes the next character of a value line into a field, keeping the line
// within the bound that holds memory down.
void Use(Form& form) {
  if (++form.lineUsed > kLongestValueLine) {
    Fail(form, form.line, "SATIR 1 MiB'TAN UZUN; DEGER SATIRLARI BU KADAR UZUN OLAMAZ");
  }
  Bump(form);
}

// Reads one field: leading blanks are skipped; a field in double quotes
// keeps its commas; the comma or line end after it is consumed. A NUL byte
// is refused unless `nulAllowed`: it would cut the text on screen.
std::string ReadText(Form& form, FieldName what, bool nulAllowed = false) {
  int c = Peek(form);
  while (c != kEnd && IsBlank(static_cast<char>(c))) {
    Use(form);
    c = Peek(form);
  }
  if (c == kEnd) {
    Fail(form, form.line, "DOSYA BEKLENENDEN ONCE BITTI (" + Describe(what) + " BEKLENIYORDU)",
         what);
  }
  form.fieldLine = form.line;
  std::string field;
  if (c == '"') {
    Use(form);
    // A quoted field ends at its closing quote, on the same line.
    for (c = Peek(form); c != kEnd && c != '"' && !IsLineEnd(c); c = Peek(form)) {
      field += static_cast<char>(c);
      Use(form);
    }
    if (c != '"') Fail(form, form.fieldLine, "TIRNAK KAPATILMAMIS (" + Describe(what) + ")");
    Use(form);
    // Whatever follows the closing quote up to the delimiter is dropped.
    for (c = Peek(form); !AtFieldEnd(c); c = Peek(form)) Use(form);
  } else {
    for (; !AtFieldEnd(c); c = Peek(form)) {
      field += static_cast<char>(c);
      Use(form);
    }
    while (!field.empty() && IsBlank(field.back())) field.pop_back();
  }
  if (c == ',') {
    Use(form);
  } else {
    ConsumeLineEnd(form);
  }
  if (!nulAllowed && field.find('\0') != std::string::npos) {
    Fail(form, form.fieldLine,
         "ALANDA NUL KARAKTERI VAR; DOSYA METIN DOSYASI DEGIL (" + Describe(what) + ")", what);
  }
  return field;
}

// A field as quoted back: whole, or its first bytes and "...".
std::string Cut(const std::string& field) {
  return field.size() <= kQuoteLimit ? field : field.substr(0, kQuoteLimit) + "...";
}

std::string Quoted(const std::string& field) { return "'" + Cut(field) + "'"; }

double ReadNumber(Form& form, FieldName what) {
  const std::string field = ReadText(form, what);
  double value = 0;
  if (!ParsePlainNumber(field, value)) {
    Fail(form, form.fieldLine,
         Describe(what) + " ICIN SAYI BEKLENIYORDU, " + Quoted(field) + " BULUNDU", what);
  }
  return value;
}

// Reads a number that must be whole and within [low, high]; `rule` says so
// in the message. With `written`, the field as written goes there too.
double ReadWhole(Form& form, FieldName what, double low, double high, const char* rule,
                 std::string* written = nullptr) {
  std::string field = ReadText(form, what);
  double value = 0;
  if (!ParsePlainNumber(field, value) || value != std::trunc(value) || value < low ||
      value > high) {
    Fail(form, form.fieldLine, Describe(what) + " " + rule + ", " + Quoted(field) + " BULUNDU",
         what);
  }
  if (written) *written = std::move(field);
  return value;
}

}  // namespace

namespace {

// Reads on for a look at what follows, within the glance's bounds, into
// the trace; whatever goes wrong ends the look quietly.
void Glance(Form& form) {
  if (!form.trace) return;
  const size_t before = form.trace->lines.size();
  const std::uintmax_t start = form.consumed;
  // A line half read belongs to the values before.
  form.trace->glanceFrom = form.current.empty() ? form.line : form.line + 1;
  try {
    while (static_cast<int>(form.trace->lines.size() - before) < ReadTrace::kGlanceLines &&
           form.consumed - start < ReadTrace::kGlanceBytes) {
      const int c = Peek(form);
      if (c == kEnd) break;
      if (IsLineEnd(c)) {
        ConsumeLineEnd(form);
      } else {
        Bump(form);
      }
    }
  } catch (...) {
  }
  if (!form.current.empty()) EndTracedLine(form);
}

TaskData ParseForm(Form& form) {
  TaskData task;
  SkipLines(form, kLinesBeforeTitle, "BASLIK SATIRLARI");
  // The title is never used, so any byte may stand in it.
  task.title = ReadText(form, {"GEMI ADI / BASLIK", Subject::kTitle}, true);
  if (form.trace) form.trace->titleLine = form.fieldLine;
  SkipLines(form, kLinesBeforeRange, "ACIKLAMA SATIRLARI");
  task.rangeStart = ReadNumber(form, {"HESAP ARALIGI BASLANGICI", Subject::kRangeStart});
  if (form.trace) form.trace->rangeLine = form.fieldLine;
  task.rangeEnd = ReadNumber(form, {"HESAP ARALIGI BITISI", Subject::kRangeEnd});
  // More stations than the tables hold are cut to the capacity; the trace
  // keeps the count as written, for the warning that says so.
  std::string written;
  const double stations = ReadWhole(form, {"KESIT SAYISI", Subject::kStationCount}, 2, HUGE_VAL,
                                    "EN AZ 2 OLAN BIR TAM SAYI OLMALI", &written);
  task.stationCount = stations > kTableCapacity ? kTableCapacity : static_cast<int>(stations);
  if (form.trace && stations > kTableCapacity) form.trace->stationsCut = Cut(written);
  SkipLines(form, kLinesBeforeLoadCount, "ACIKLAMA SATIRLARI");
  task.loadCount =
      static_cast<int>(ReadWhole(form, {"YUK SAYISI", Subject::kLoadCount}, 0, kTableCapacity,
                                 "0 ILE 2000 ARASINDA BIR TAM SAYI OLMALI"));
  if (form.trace) form.trace->countLine = form.fieldLine;
  SkipLines(form, kLinesBeforeLoads, "YUK TABLOSU BASLIGI");
  task.loads.reserve(task.loadCount);
  double total = 0;
  for (int i = 1; i <= task.loadCount; ++i) {
    LoadItem load;
    load.start = ReadNumber(form, {"BASLANGIC KOORDINATI", Subject::kLoadStart, i});
    load.line = form.fieldLine;
    load.end = ReadNumber(form, {"BITIM KOORDINATI", Subject::kLoadEnd, i});
    load.weight = ReadNumber(form, {"AGIRLIGI", Subject::kLoadWeight, i});
    load.description = ReadText(form, {"ACIKLAMASI", Subject::kLoadDescription, i});
    // A total beyond the range of a double could not be printed.
    total = total + load.weight;
    if (!std::isfinite(total)) {
      Fail(form, load.line,
           "YUKLERIN TOPLAM AGIRLIGI SAYI SINIRINI ASIYOR (YUK " + std::to_string(i) + ")",
           Subject::kLoadWeight, i);
    }
    task.loads.push_back(std::move(load));
  }
  return task;
}

}  // namespace

TaskData ParseTaskStream(std::streambuf& in, const std::string& fileName,
                         std::optional<std::uintmax_t> size, ReadTrace* trace) {
  Form form{in, fileName, size};
  form.trace = trace;
  if (trace) *trace = ReadTrace();
  try {
    TaskData task = ParseForm(form);
    // The lines after the last load, and after a fault, are looked at
    // only when someone wants to know what they hold.
    Glance(form);
    return task;
  } catch (const Error&) {
    Glance(form);
    throw;
  }
}

namespace {

// A stream buffer over text already in memory.
class TextBuffer : public std::streambuf {
 public:
  explicit TextBuffer(std::string_view text) {
    char* p = const_cast<char*>(text.data());
    setg(p, p, p + text.size());
  }
};

}  // namespace

TaskData ParseTaskText(std::string_view text, const std::string& fileName, ReadTrace* trace) {
  TextBuffer buffer(text);
  return ParseTaskStream(buffer, fileName, std::nullopt, trace);
}

TaskData ReadTaskFile(const std::filesystem::path& path, ReadTrace* trace) {
  const std::string name = PathUtf8(path);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw Error("GOREV DOSYASI '" + name + "' BULUNAMADI");
  // Only an ordinary file is read: a pipe or a device could keep the run
  // waiting or feed it without end.
  const std::string kind = NotRegularFile(path);
  if (!kind.empty()) {
    throw Error("GOREV DOSYASI '" + name + "' " + kind + "; SIRADAN BIR DOSYA OLMALI");
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw Error("GOREV DOSYASI '" + name + "' OKUNAMADI (" + ec.message() + ")");
  std::filebuf in;
  if (!in.open(path, std::ios::in | std::ios::binary)) {
    throw Error("GOREV DOSYASI '" + name + "' ACILAMADI");
  }
  try {
    TaskData task = ParseTaskStream(in, name, size, trace);
    in.close();
    return task;
  } catch (const std::ios_base::failure& e) {
    // The stream buffer reports a failed read by throwing.
    throw Error("GOREV DOSYASI '" + name + "' OKUNAMADI (" + e.what() + ")");
  }
}

}  // namespace tarvelonda
