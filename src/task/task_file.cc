#include "task/task_file.h"

#include <algorithm>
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

// Bytes taken from the stream buffer at a time, at most.
constexpr size_t kWindowSize = size_t{16} << 10;

// The form is read as one stream with a current position, the way it was
// meant to be read: skipping lines, and reading comma-separated fields that
// may run over line ends. Bytes come from the stream buffer a window at a
// time and are taken from the window in runs, so a skipped line is never
// held and reading stops soon after the last value the form needs.
struct Form {
  std::streambuf& in;
  const std::string& fileName;
  // For a file: its size when it was opened. Reaching the end before that
  // many bytes means the read stopped short.
  std::optional<std::uintmax_t> size;
  // kWindowSize bytes on the reader's stack: a buffer taken from the heap
  // for each task would cost fresh pages every time.
  char* window;
  const char* next = window;       // the next byte, not consumed
  const char* end = window;        // the end of the window
  std::uintmax_t windowStart = 0;  // bytes consumed before the window
  int line = 1;                    // line of the next character
  int fieldLine = 0;               // line where the last field read began
  // The line the last field ended, as many characters long as this, or 0
  // when a comma ended the field.
  size_t endedLine = 0;
  size_t lineUsed = 0;  // characters of the current line read into fields
  ReadTrace* trace = nullptr;
  // The bytes from here to `next` wait to go into the trace's text as they
  // are, line ends and all, in one copy; the lines' spans say where each
  // line stands there. A line longer than the trace's width is cut: the
  // rest of it never goes in.
  const char* traceFrom = window;
  size_t lineBegin = 0;  // where the current line begins in the text
  bool lineCut = false;  // the current line has reached the width
  // Between a line's end and the next line: the line's span, pushed when
  // its line end is whole; meanwhile every byte waiting goes in.
  bool inLineEnd = false;
  size_t endedBegin = 0, endedEnd = 0;
};

constexpr int kEnd = std::char_traits<char>::eof();

std::uintmax_t Consumed(const Form& form) {
  return form.windowStart + static_cast<std::uintmax_t>(form.next - form.window);
}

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

// Where the window's byte at `p`, from traceFrom on, stands or will stand
// in the trace's text.
size_t TracedAt(const Form& form, const char* p) {
  return form.trace->text.size() + static_cast<size_t>(p - form.traceFrom);
}

// The bytes waiting before `upTo` into the trace's text, of the current
// line only as many as the width allows.
void FlushTrace(Form& form, const char* upTo) {
  if (form.trace && !form.lineCut) {
    const size_t waiting = static_cast<size_t>(upTo - form.traceFrom);
    const size_t room = form.inLineEnd
                            ? waiting
                            : form.lineBegin + ReadTrace::kTraceWidth - form.trace->text.size();
    form.trace->text.append(form.traceFrom, std::min(waiting, room));
    form.lineCut = waiting > room;
  }
  form.traceFrom = upTo;
}

// The current line is over at `next` (its line end not consumed): where it
// ends in the text, and whether it held any byte. A line longer than the
// width is cut there.
void CloseTracedLine(Form& form) {
  if (!form.lineCut && TracedAt(form, form.next) - form.lineBegin > ReadTrace::kTraceWidth) {
    FlushTrace(form, form.next);
  }
  form.endedBegin = form.lineBegin;
  form.endedEnd =
      form.lineCut ? form.lineBegin + ReadTrace::kTraceWidth : TracedAt(form, form.next);
  if (form.lineCut) form.traceFrom = form.next;
  form.lineCut = false;
  form.inLineEnd = true;
}

void PushClosedLine(Form& form) {
  form.trace->lineBegins.push_back(form.endedBegin);
  form.trace->lineEnds.push_back(form.endedEnd);
  form.inLineEnd = false;
  form.lineBegin = TracedAt(form, form.next);
}

// Whether the current line, or the one whose line end is being read, has
// had a byte read.
bool LineStarted(const Form& form) {
  if (form.inLineEnd) return form.endedEnd > form.endedBegin;
  return form.lineCut || TracedAt(form, form.next) > form.lineBegin;
}

// The window is used up: the next bytes into it, and the first of them,
// or kEnd.
[[gnu::noinline]] int Refill(Form& form) {
  FlushTrace(form, form.end);
  form.windowStart = Consumed(form);
  form.next = form.end = form.traceFrom = form.window;
  // Only what the stream buffer holds already is taken, so that the stream
  // is read no further than the form needs.
  if (form.in.sgetc() != kEnd) {
    const std::streamsize held = std::clamp<std::streamsize>(
        form.in.in_avail(), 1, static_cast<std::streamsize>(kWindowSize));
    form.end += std::max<std::streamsize>(form.in.sgetn(form.window, held), 0);
  }
  if (form.next != form.end) return static_cast<unsigned char>(*form.next);
  if (form.size && form.windowStart < *form.size) {
    Fail(form, form.line,
         "DOSYA EKSIK OKUNDU (" + std::to_string(form.windowStart) + " / " +
             std::to_string(*form.size) + " BAYT)");
  }
  return kEnd;
}

// The next character, not consumed, or kEnd.
int Peek(Form& form) {
  if (form.next != form.end) return static_cast<unsigned char>(*form.next);
  return Refill(form);
}

// Consumes the character Peek saw.
void Bump(Form& form) { ++form.next; }

bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }

// Lines may end with CR LF, LF or a lone CR.
void ConsumeLineEnd(Form& form) {
  const int c = Peek(form);
  if (c == kEnd) return;
  if (form.trace) CloseTracedLine(form);
  Bump(form);
  if (c == '\r' && Peek(form) == '\n') Bump(form);
  ++form.line;
  form.lineUsed = 0;
  if (form.trace) PushClosedLine(form);
}

bool AtFieldEnd(int c) { return c == kEnd || c == ',' || IsLineEnd(c); }

// Consumes characters up to the first that `stop` holds for, or the end,
// and adds them to `into` when given. With `counted`, they are read into
// fields: the bound on a value line's length holds them, as Use below.
template <class Stop>
void TakeUntil(Form& form, Stop stop, std::string* into, bool counted) {
  for (;;) {
    const int c = Peek(form);
    if (c == kEnd || stop(c)) return;
    size_t room = static_cast<size_t>(form.end - form.next);
    if (counted) {
      if (form.lineUsed >= kLongestValueLine) {
        Fail(form, form.line, "SATIR 1 MiB'TAN UZUN; DEGER SATIRLARI BU KADAR UZUN OLAMAZ");
      }
      room = std::min(room, kLongestValueLine - form.lineUsed);
    }
    const char* from = form.next;
    const char* p = from;
    while (p != from + room && !stop(static_cast<unsigned char>(*p))) ++p;
    if (into) into->append(from, static_cast<size_t>(p - from));
    if (counted) form.lineUsed += static_cast<size_t>(p - from);
    form.next = p;
  }
}

void SkipLines(Form& form, int count, const char* what) {
  for (int i = 0; i < count; ++i) {
    if (Peek(form) == kEnd)
      Fail(form, form.line, std::string("DOSYA BEKLENENDEN ONCE BITTI (") + what + ")");
    TakeUntil(
        form, [](int c) { return IsLineEnd(c); }, nullptr, false);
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
  TakeUntil(
      form, [](int c) { return !IsBlank(static_cast<char>(c)); }, nullptr, true);
  int c = Peek(form);
  if (c == kEnd) {
    Fail(form, form.line, "DOSYA BEKLENENDEN ONCE BITTI (" + Describe(what) + " BEKLENIYORDU)",
         what);
  }
  form.fieldLine = form.line;
  std::string field;
  if (c == '"') {
    Use(form);
    // A quoted field ends at its closing quote, on the same line.
    TakeUntil(
        form, [](int c) { return c == '"' || IsLineEnd(c); }, &field, true);
    c = Peek(form);
    if (c != '"') Fail(form, form.fieldLine, "TIRNAK KAPATILMAMIS (" + Describe(what) + ")");
    Use(form);
    // Whatever follows the closing quote up to the delimiter is dropped.
    TakeUntil(
        form, [](int c) { return AtFieldEnd(c); }, nullptr, true);
  } else {
    TakeUntil(
        form, [](int c) { return AtFieldEnd(c); }, &field, true);
    while (!field.empty() && IsBlank(field.back())) field.pop_back();
  }
  c = Peek(form);
  if (c == ',') {
    Use(form);
    form.endedLine = 0;
  } else {
    form.endedLine = form.lineUsed;
    ConsumeLineEnd(form);
  }
  // Fields are short: a plain search beats a call to the library's.
  if (!nulAllowed && std::find(field.begin(), field.end(), '\0') != field.end()) {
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
  ReadTrace& trace = *form.trace;
  const size_t before = trace.lineEnds.size();
  const std::uintmax_t start = Consumed(form);
  // A line half read belongs to the values before.
  trace.glanceFrom = LineStarted(form) ? form.line + 1 : form.line;
  try {
    while (static_cast<int>(trace.lineEnds.size() - before) < ReadTrace::kGlanceLines &&
           Consumed(form) - start < ReadTrace::kGlanceBytes) {
      const int c = Peek(form);
      if (c == kEnd) break;
      if (IsLineEnd(c)) {
        ConsumeLineEnd(form);
        continue;
      }
      // The rest of the line, within the glance's bytes.
      const std::uintmax_t left = ReadTrace::kGlanceBytes - (Consumed(form) - start);
      const char* stop = form.next + std::min<std::uintmax_t>(left, form.end - form.next);
      while (form.next != stop && !IsLineEnd(*form.next)) ++form.next;
    }
  } catch (...) {
  }
  if (LineStarted(form)) {
    if (!form.inLineEnd) CloseTracedLine(form);
    PushClosedLine(form);
  }
  form.inLineEnd = true;  // all that waits goes in
  FlushTrace(form, form.next);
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
    const bool atLineStart = form.lineUsed == 0;
    load.start = ReadNumber(form, {"BASLANGIC KOORDINATI", Subject::kLoadStart, i});
    load.line = form.fieldLine;
    load.end = ReadNumber(form, {"BITIM KOORDINATI", Subject::kLoadEnd, i});
    load.weight = ReadNumber(form, {"AGIRLIGI", Subject::kLoadWeight, i});
    load.description = ReadText(form, {"ACIKLAMASI", Subject::kLoadDescription, i});
    if (form.trace) {
      form.trace->loadAlone.push_back(atLineStart && form.fieldLine == load.line &&
                                      form.endedLine > 0 &&
                                      form.endedLine <= ReadTrace::kTraceWidth);
    }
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

// The trace made new, its buffers keeping their memory: a trace used for
// task after task then takes no fresh memory, which costs more than
// the copy into it.
void Restart(ReadTrace& trace) {
  ReadTrace fresh;
  fresh.text.swap(trace.text);
  fresh.lineBegins.swap(trace.lineBegins);
  fresh.lineEnds.swap(trace.lineEnds);
  fresh.loadAlone.swap(trace.loadAlone);
  fresh.text.clear();
  fresh.lineBegins.clear();
  fresh.lineEnds.clear();
  fresh.loadAlone.clear();
  trace = std::move(fresh);
}

}  // namespace

TaskData ParseTaskStream(std::streambuf& in, const std::string& fileName,
                         std::optional<std::uintmax_t> size, ReadTrace* trace) {
  char window[kWindowSize];
  Form form{in, fileName, size, window};
  form.trace = trace;
  if (trace) Restart(*trace);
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
