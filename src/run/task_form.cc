/*
 * Keeps a task file editable as lines of text, while a parsed TaskData holds the values the reader
 * would take from those lines. OpenTaskForm parses the bytes and splits them into lines that each
 * keep their own line end. It rewrites only the value lines whose field count is off. Edits that
 * refuse input do so before changing anything; they then update form.task and splice new text into
 * just the changed field of that value's fixed line. Load edits keep form.lines and
 * form.task.loads paired by position, renumber the loads and rewrite the count line. SaveTaskForm
 * joins the lines back and writes them only if the reader gets the same task from them, first in
 * memory and then from disk.
 */
#include "run/task_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "base/error.h"
#include "base/output_file.h"
#include "base/path_text.h"
#include "run/task_file.h"

namespace tarvelonda {

namespace {

// Zero-based indexes into form.lines for the one-based line constants from the reader.
constexpr size_t kTitleIndex = kTitleLine - 1;
constexpr size_t kRangeIndex = kRangeLine - 1;
constexpr size_t kCountIndex = kCountLine - 1;
constexpr size_t kFirstLoadIndex = kFirstLoadLine - 1;
// Field positions on the range line and on a load line, in the order the reader takes them.
enum RangeField { kStartField, kEndField, kStationField };
enum LoadField { kLoadStart, kLoadEnd, kLoadWeight, kLoadDescription };

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where a field's text stands on its line: from its first non-blank
// character up to the comma or the line's end that closes it.
struct Span {
  // The span starts at an opening quote, if any, and takes in blanks before the closing comma.
  // Replacing it therefore swaps the quotes and those blanks too, while blanks after the previous
  // comma stay.
  size_t begin = 0, end = 0;
};

// The fields of a line as the reader splits them: at commas outside
// double quotes; a comma at the end opens one more, empty field.
std::vector<Span> FieldSpans(const std::string& line) {
  // Example: for `0.0, "A, B"` the spans are {0,3} and {5,11}, so the quoted comma opens no field.
  // "a," gives {0,1} and {2,2}; an empty line gives the single span {0,0}.
  std::vector<Span> spans;
  size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    Span span{pos, pos};
    // An unclosed quote runs to the end of the line, so the rest of the line is one field.
    if (pos < line.size() && line[pos] == '"') {
      const size_t close = line.find('"', pos + 1);
      pos = close == std::string::npos ? line.size() : close + 1;
    }
    pos = std::min(line.find(',', pos), line.size());
    span.end = pos;
    spans.push_back(span);
    if (pos >= line.size()) return spans;
    ++pos;  // the comma
  }
}

// Example: "a\r\n\nb" gives {"a","\r\n"}, {"","\n"}, {"b",""}. A final line end adds no empty line
// after it, and empty input gives no lines, so joining text and end gives back the exact bytes.
std::vector<FormLine> SplitLines(std::string_view bytes) {
  std::vector<FormLine> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    FormLine line{std::string(bytes.substr(start, end - start)), ""};
    if (end < bytes.size()) {
      // Only a CR directly followed by LF counts as one two-byte end; a lone CR or LF is an end by
      // itself.
      const size_t width =
          bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
      line.end = std::string(bytes.substr(end, width));
      end += width;
    }
    lines.push_back(std::move(line));
    start = end;
  }
  return lines;
}

// Unlike ==, this tells 0.0 from -0.0, so a change of sign alone still counts as a change and is
// written.
bool SameNumber(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

void RefuseText(const std::string& text, const std::string& what) {
  const std::string reason = TextRefusal(text);
  // An empty reason means the text is accepted.
  if (!reason.empty()) throw Error(what + " YAZILAMAZ: " + reason);
}

void RefuseNumber(double value, const std::string& what) {
  if (!std::isfinite(value)) throw Error(what + " SONLU BIR SAYI OLMALI");
}

// A title or description as it stands in the form: in double quotes when
// it holds a comma or begins or ends with a blank.
std::string FormText(const std::string& text) {
  // Example: " M/V A" becomes "\" M/V A\"" and "TANK, IS" is quoted, while "KIC PIK" stays bare.
  // Callers refuse double quotes in the text first, so the added quotes are the only ones.
  const bool quote = text.find(',') != std::string::npos ||
                     (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())));
  return quote ? "\"" + text + "\"" : text;
}

std::string LoadLineText(const LoadItem& load) {
  return FormNumber(load.start) + ", " + FormNumber(load.end) + ", " + FormNumber(load.weight) +
         ", " + FormText(load.description);
}

// The form has its value lines up to `index`: a short file gets empty
// lines (a form whose table was empty may end at its count line).
void Reach(TaskForm& form, size_t index) {
  // Value lines already present are left untouched.
  if (form.lines.size() > index) return;
  // A last line without a line end gets the form's line end, so that appended lines start on lines
  // of their own.
  if (!form.lines.empty() && form.lines.back().end.empty()) form.lines.back().end = form.lineEnd;
  while (form.lines.size() <= index) form.lines.push_back({"", form.lineEnd});
}

// Puts `text` in field `field` of the value line at `index`, which holds
// `fields` fields when it is regular; an irregular line is written anew
// from `whole`.
void PutField(TaskForm& form, size_t index, size_t field, size_t fields, const std::string& text,
              const std::string& whole) {
  // The lines are padded first, so the index is always valid below.
  Reach(form, index);
  std::string& line = form.lines[index].text;
  const std::vector<Span> spans = FieldSpans(line);
  // A line whose field count differs from what the reader expects has no reliable field positions,
  // so it is replaced whole.
  if (spans.size() != fields) {
    line = whole;
    return;
  }
  // Only the field's own span is replaced; the other fields keep their typed text and spacing.
  line.replace(spans[field].begin, spans[field].end - spans[field].begin, text);
}

std::string RangeLineText(const TaskData& t) {
  return FormNumber(t.rangeStart) + ", " + FormNumber(t.rangeEnd) + ", " +
         std::to_string(t.stationCount);
}

void WriteCount(TaskForm& form) {
  // loadCount follows the table size, so the count line and the table cannot disagree after an
  // insert or a removal.
  form.task.loadCount = static_cast<int>(form.task.loads.size());
  const std::string count = std::to_string(form.task.loadCount);
  PutField(form, kCountIndex, 0, 1, count, count);
}

void CheckIndex(const TaskForm& form, size_t index, size_t limit) {
  // Callers pass the size as the limit for an existing load and size + 1 for an insert position.
  // The error message numbers loads from 1.
  if (index >= limit || index > form.task.loads.size()) {
    throw Error("YUK " + std::to_string(index + 1) + " YOK");
  }
}

// The load lines renumbered after the table changed.
void Renumber(TaskForm& form) {
  for (size_t i = 0; i < form.task.loads.size(); ++i) {
    // Each load's line becomes its one-based file line, which matches where its text now stands in
    // form.lines.
    form.task.loads[i].line = static_cast<int>(kFirstLoadLine + i);
  }
}

}  // namespace

std::string FormNumber(double value) {
  char buffer[400];
  // The fixed format with no precision gives the shortest decimal that reads back as the same
  // double. Examples: 120.0 gives "120", 0.1 gives "0.1", and 1e20 gives "100000000000000000000".
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  // If conversion fails, the result falls back to "0".
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string TextRefusal(const std::string& text) {
  if (text.find('"') != std::string::npos) return "CIFT TIRNAK (\") ICEREMEZ";
  if (text.find_first_of("\r\n") != std::string::npos) return "SATIR SONU ICEREMEZ";
  if (text.find('\0') != std::string::npos) return "NUL KARAKTERI ICEREMEZ";
  return {};
}

TaskForm OpenTaskForm(std::string_view bytes, const std::string& fileName,
                      std::vector<int>* irregular) {
  TaskForm form;
  // Parsing comes first, so a file the reader refuses throws before any form is built.
  form.task = ParseTaskText(bytes, fileName);
  form.lines = SplitLines(bytes);
  if (!form.lines.empty() && !form.lines.front().end.empty()) {
    // An input without any line end keeps the default CRLF for new lines.
    form.lineEnd = form.lines.front().end;
  }
  // Value lines that hold other than their own fields are written anew,
  // so that each value stands on its own line again.
  auto check = [&](size_t index, size_t fields, const std::string& whole) {
    Reach(form, index);
    if (FieldSpans(form.lines[index].text).size() == fields) return;
    // Irregular lines are reported by their one-based line numbers.
    if (irregular) irregular->push_back(static_cast<int>(index + 1));
    form.lines[index].text = whole;
  };
  check(kTitleIndex, 1, FormText(form.task.title));
  // Each value line is checked against its regular field count: one for the title and the count,
  // three for the range, four for a load.
  check(kRangeIndex, 3, RangeLineText(form.task));
  check(kCountIndex, 1, std::to_string(form.task.loadCount));
  for (size_t i = 0; i < form.task.loads.size(); ++i) {
    check(kFirstLoadIndex + i, 4, LoadLineText(form.task.loads[i]));
  }
  // Load line numbers are set from their positions in the form, even where the reader recorded
  // other lines for them, such as a load split over two lines.
  Renumber(form);
  return form;
}

TaskForm NewTaskForm() {
  static const char* const kHeader[] = {
      "TARVELONDA GOREV DOSYASI",
      "-----------------------------------------------------------------",
      "BU DOSYA BIR DOLDURMA FORMUDUR: DEGERLER SABIT SATIRLARDA DURUR.",
      "ACIKLAMA SATIRLARININ SAYISI DEGISMEMELIDIR.",
      "ALANLAR VIRGULLE AYRILIR; ONDALIK AYIRICI NOKTADIR (119.5).",
      "VIRGUL ICEREN BIR METIN CIFT TIRNAK ICINDE YAZILIR.",
      "",
      "UZUNLUKLAR METRE (m), AP'DEN (KIC DIKMESI) OLCULUR.",
      "AGIRLIKLAR TON (t).",
      "",
      "SONUCLAR AYNI KLASORDE, GOREV DOSYASININ ADIYLA .OUT DOSYASINA YAZILIR.",
      "-----------------------------------------------------------------",
      "GEMI ADI / HESAP BASLIGI (SATIR 14, TEK ALAN):",
      "",
      "-----------------------------------------------------------------",
      "HESAP ARALIGI VE KESIT SAYISI (SATIR 24):",
      "  ALAN 1: HESAP ARALIGI BASLANGICI (m, AP'DEN)",
      "  ALAN 2: HESAP ARALIGI BITISI (m, AP'DEN)",
      "  ALAN 3: KESIT SAYISI (EN AZ 2, EN COK 2000; FAZLASI 2000 ALINIR)",
      "  KESITLER ARALIK BOYUNCA ESIT ARALIKLIDIR.",
      "",
      "-----------------------------------------------------------------",
      "BASLANGIC, BITIS, KESIT SAYISI:",
      "0, 100, 41",
      "-----------------------------------------------------------------",
      "YUK SAYISI (SATIR 29): 0 ILE 2000 ARASINDA BIR TAM SAYI.",
      "ASAGIDAKI TABLODA TAM BU KADAR YUK SATIRI BULUNMALIDIR.",
      "YUK SAYISI:",
      "0",
      "-----------------------------------------------------------------",
      "YUK TABLOSU (SATIR 38'DEN ITIBAREN, HER SATIRDA BIR YUK):",
      "  BASLANGIC KOORDINATI (m), BITIM KOORDINATI (m), AGIRLIK (t), ACIKLAMA",
      "  BITIM KOORDINATI BASLANGICTAN FARKLI OLMALIDIR.",
      "-----------------------------------------------------------------",
      "BASLANGIC,  BITIM,  AGIRLIK,  ACIKLAMA",
      "   (m)       (m)     (ton)",
      "-----------------------------------------------------------------",
  };
  std::string bytes;
  // Every header line ends in CRLF, so the new form takes CRLF as its line end, and its last line
  // already has an end for the first insert.
  for (const char* line : kHeader) bytes += std::string(line) + "\r\n";
  // Going through OpenTaskForm makes the task hold exactly what the reader takes from the header,
  // with an empty table.
  return OpenTaskForm(bytes, "YENI GOREV");
}

std::string FormBytes(const TaskForm& form) {
  std::string bytes;
  for (const FormLine& line : form.lines) bytes += line.text + line.end;
  return bytes;
}

void SetTitle(TaskForm& form, const std::string& title) {
  RefuseText(title, "BASLIK");
  // An unchanged title leaves the line as typed, including any quoting it had.
  if (title == form.task.title) return;
  form.task.title = title;
  // The title line holds one field, so the field text and the whole line are the same.
  PutField(form, kTitleIndex, 0, 1, FormText(title), FormText(title));
}

void SetRangeStart(TaskForm& form, double value) {
  RefuseNumber(value, "HESAP ARALIGI BASLANGICI");
  // Setting the same number keeps the old text, so 0 leaves "0.0" as it was.
  if (SameNumber(value, form.task.rangeStart)) return;
  form.task.rangeStart = value;
  // The whole-line text is built after form.task is updated, so a rewritten irregular line carries
  // the new value.
  PutField(form, kRangeIndex, kStartField, 3, FormNumber(value), RangeLineText(form.task));
}

void SetRangeEnd(TaskForm& form, double value) {
  RefuseNumber(value, "HESAP ARALIGI BITISI");
  if (SameNumber(value, form.task.rangeEnd)) return;
  form.task.rangeEnd = value;
  PutField(form, kRangeIndex, kEndField, 3, FormNumber(value), RangeLineText(form.task));
}

void SetStationCount(TaskForm& form, int count) {
  // The form keeps what was typed; the reader takes at most 2000.
  const std::string text = std::to_string(count);
  // form.task holds the count clamped to kTableCapacity, which is what the reader takes, while the
  // line keeps the typed number. Counts the reader refuses are still taken here and are caught
  // only on save.
  const int read = std::min(count, kTableCapacity);
  // This reads the range line without padding, so it needs a form from OpenTaskForm, which ensures
  // the line exists.
  const std::vector<Span> spans = FieldSpans(form.lines[kRangeIndex].text);
  const bool sameText =
      spans.size() == 3 && form.lines[kRangeIndex].text.substr(
                               spans[kStationField].begin,
                               spans[kStationField].end - spans[kStationField].begin) == text;
  // Both must match to skip the edit. Example: stored 2000 from a typed 3000; setting 5000 clamps
  // to the same 2000 but the text differs, so "5000" is written.
  if (read == form.task.stationCount && sameText) return;
  form.task.stationCount = read;
  // A rewritten irregular line shows the typed count, not the clamped one.
  TaskData typed = form.task;
  typed.stationCount = count;
  PutField(form, kRangeIndex, kStationField, 3, text, RangeLineText(typed));
}

void SetLoad(TaskForm& form, size_t index, const LoadItem& load) {
  // All checks come before any assignment, so a refused load leaves both the task and the lines
  // unchanged.
  CheckIndex(form, index, form.task.loads.size());
  RefuseText(load.description, "ACIKLAMA");
  RefuseNumber(load.start, "YUK BASLANGICI");
  RefuseNumber(load.end, "YUK BITISI");
  RefuseNumber(load.weight, "YUK AGIRLIGI");
  LoadItem& now = form.task.loads[index];
  // Changes are found before the fields are overwritten, so only fields that really differ are
  // rewritten and the others keep their typed text.
  const bool changed[] = {!SameNumber(load.start, now.start), !SameNumber(load.end, now.end),
                          !SameNumber(load.weight, now.weight),
                          load.description != now.description};
  now.start = load.start;
  now.end = load.end;
  now.weight = load.weight;
  // The load's line member is not copied, so the line number given by Renumber stays.
  now.description = load.description;
  const std::string texts[] = {FormNumber(load.start), FormNumber(load.end),
                               FormNumber(load.weight), FormText(load.description)};
  for (size_t field = kLoadStart; field <= kLoadDescription; ++field) {
    if (changed[field]) {
      // If the line is irregular, the first changed field rewrites the whole line from the new
      // values. The later fields then replace text in a regular line with the same text.
      PutField(form, kFirstLoadIndex + index, field, 4, texts[field], LoadLineText(now));
    }
  }
}

void InsertLoad(TaskForm& form, size_t index, const LoadItem& load) {
  CheckIndex(form, index, form.task.loads.size() + 1);
  if (form.task.loads.size() >= static_cast<size_t>(kTableCapacity)) {
    throw Error("TABLODA EN COK 2000 YUK OLABILIR");
  }
  RefuseText(load.description, "ACIKLAMA");
  RefuseNumber(load.start, "YUK BASLANGICI");
  RefuseNumber(load.end, "YUK BITISI");
  RefuseNumber(load.weight, "YUK AGIRLIGI");
  const size_t at = kFirstLoadIndex + index;
  // This pads up to the line before the new one. Because the table lines are all present from
  // opening, the insert position is then at most the line count.
  Reach(form, at - 1);
  FormLine line{LoadLineText(load), form.lineEnd};
  // Appending after a last line that has no line end would otherwise join the two lines.
  if (at == form.lines.size() && form.lines.back().end.empty()) {
    // The file ended without a line end: so it still does.
    form.lines.back().end = form.lineEnd;
    line.end.clear();
  }
  // The line and the load are inserted at matching positions, which keeps form.lines and the table
  // paired.
  form.lines.insert(form.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
  form.task.loads.insert(form.task.loads.begin() + static_cast<std::ptrdiff_t>(index), load);
  Renumber(form);
  WriteCount(form);
}

void RemoveLoad(TaskForm& form, size_t index) {
  CheckIndex(form, index, form.task.loads.size());
  const size_t at = kFirstLoadIndex + index;
  // The removed line takes its own line end with it; the lines after it shift up by one.
  form.lines.erase(form.lines.begin() + static_cast<std::ptrdiff_t>(at));
  form.task.loads.erase(form.task.loads.begin() + static_cast<std::ptrdiff_t>(index));
  Renumber(form);
  WriteCount(form);
}

void MoveLoad(TaskForm& form, size_t from, size_t to) {
  CheckIndex(form, from, form.task.loads.size());
  CheckIndex(form, to, form.task.loads.size());
  if (from == to) return;
  // The texts move with their loads; the line ends stay where they are.
  auto& loads = form.task.loads;
  std::vector<std::string> texts;
  for (size_t i = 0; i < loads.size(); ++i) texts.push_back(form.lines[kFirstLoadIndex + i].text);
  // Example: with from=0 and to=2, [A,B,C] becomes [B,C,A]. With from=1 and to=0, [A,B] becomes
  // [B,A].
  auto rotate = [&](auto& v) {
    if (from < to) {
      std::rotate(v.begin() + static_cast<std::ptrdiff_t>(from),
                  v.begin() + static_cast<std::ptrdiff_t>(from + 1),
                  v.begin() + static_cast<std::ptrdiff_t>(to + 1));
    } else {
      std::rotate(v.begin() + static_cast<std::ptrdiff_t>(to),
                  v.begin() + static_cast<std::ptrdiff_t>(from),
                  v.begin() + static_cast<std::ptrdiff_t>(from + 1));
    }
  };
  rotate(loads);
  // The loads and their texts are rotated by the same lambda, so each text stays with its load.
  rotate(texts);
  for (size_t i = 0; i < loads.size(); ++i) form.lines[kFirstLoadIndex + i].text = texts[i];
  Renumber(form);
}

void SortLoadsByStart(TaskForm& form) {
  auto& loads = form.task.loads;
  std::vector<size_t> order(loads.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable sorting of indexes keeps loads with equal starts in their current order. The same order
  // then picks both the loads and their line texts.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return loads[a].start < loads[b].start; });
  std::vector<LoadItem> sorted;
  std::vector<std::string> texts;
  for (size_t i : order) {
    sorted.push_back(loads[i]);
    texts.push_back(form.lines[kFirstLoadIndex + i].text);
  }
  loads = std::move(sorted);
  // Only the texts are rearranged; the line ends stay where they were.
  for (size_t i = 0; i < loads.size(); ++i) form.lines[kFirstLoadIndex + i].text = texts[i];
  Renumber(form);
}

bool SameTask(const TaskData& a, const TaskData& b) {
  if (a.title != b.title || !SameNumber(a.rangeStart, b.rangeStart) ||
      !SameNumber(a.rangeEnd, b.rangeEnd) || a.stationCount != b.stationCount ||
      a.loadCount != b.loadCount || a.loads.size() != b.loads.size()) {
    return false;
  }
  for (size_t i = 0; i < a.loads.size(); ++i) {
    const LoadItem& x = a.loads[i];
    const LoadItem& y = b.loads[i];
    if (!SameNumber(x.start, y.start) || !SameNumber(x.end, y.end) ||
        !SameNumber(x.weight, y.weight) || x.description != y.description) {
      return false;
    }
  }
  return true;
}

void SaveTaskForm(const TaskForm& form, const std::filesystem::path& path) {
  const std::string name = PathUtf8(path);
  const std::string bytes = FormBytes(form);
  // Refused before anything is written when the reader would not read the
  // same task back.
  TaskData back;
  // The first check runs in memory, so refused bytes never reach the disk, and the reader's error
  // is passed on in the message.
  try {
    back = ParseTaskText(bytes, name);
  } catch (const Error& e) {
    throw Error("GOREV DOSYASI '" + name + "' KAYDEDILMEDI: " + e.what());
  }
  // This catches a task changed directly, bypassing the edits, whose bytes would read back as a
  // different task.
  if (!SameTask(back, form.task)) {
    throw Error("GOREV DOSYASI '" + name +
                "' KAYDEDILMEDI: YAZILACAK DOSYA AYNI GOREV OLARAK GERI OKUNMUYOR");
  }
  std::filesystem::path temporary = path;
  temporary += ".kaydediliyor";
  // The bytes go to a sibling file first, so the existing file stays whole until the rename.
  WriteWholeFile(temporary, bytes, "GOREV DOSYASI");
  std::error_code ignored;
  // What is on the disk now is read back once more before it replaces the
  // file.
  bool same = false;
  try {
    // Any reader error on the written copy leaves same false and is treated like a mismatch.
    same = SameTask(ReadTaskFile(temporary), form.task);
  } catch (const Error&) {
  }
  if (!same) {
    // The temporary file is removed and its removal error ignored, so a refused save leaves
    // nothing beside the file.
    std::filesystem::remove(temporary, ignored);
    throw Error("GOREV DOSYASI '" + name + "' KAYDEDILMEDI: YAZILAN DOSYA GERI OKUNAMADI");
  }
  std::error_code ec;
  // The error_code overload reports failure without throwing, so the temporary file can be removed
  // before throwing Error.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ignored);
    throw Error("GOREV DOSYASI '" + name + "' KAYDEDILEMEDI: " + SystemReason(ec));
  }
}

}  // namespace tarvelonda
