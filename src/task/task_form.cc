#include "task/task_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/error.h"
#include "base/format.h"
#include "task/task_file.h"

namespace tarvelonda {

namespace {

constexpr size_t kTitleIndex = kTitleLine - 1;
constexpr size_t kRangeIndex = kRangeLine - 1;
constexpr size_t kCountIndex = kCountLine - 1;
constexpr size_t kFirstLoadIndex = kFirstLoadLine - 1;
enum RangeField { kStartField, kEndField, kStationField };
enum LoadField { kLoadStart, kLoadEnd, kLoadWeight, kLoadDescription };

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where a field's text stands on its line: from its first non-blank
// character up to the comma or the line's end that closes it.
struct Span {
  size_t begin = 0, end = 0;
};

// Calls `field` with the span of each field of a line as the reader
// splits it: at commas outside double quotes; a comma at the end opens
// one more, empty field.
template <class Visit>
void EachField(const std::string& line, Visit field) {
  size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    Span span{pos, pos};
    if (pos < line.size() && line[pos] == '"') {
      const size_t close = line.find('"', pos + 1);
      pos = close == std::string::npos ? line.size() : close + 1;
    }
    pos = std::min(line.find(',', pos), line.size());
    span.end = pos;
    field(span);
    if (pos >= line.size()) return;
    ++pos;  // the comma
  }
}

std::vector<Span> FieldSpans(const std::string& line) {
  std::vector<Span> spans;
  EachField(line, [&](const Span& span) { spans.push_back(span); });
  return spans;
}

size_t FieldCount(const std::string& line) {
  size_t count = 0;
  EachField(line, [&](const Span&) { ++count; });
  return count;
}

std::vector<FormLine> SplitLines(std::string_view bytes) {
  std::vector<FormLine> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    FormLine line{std::string(bytes.substr(start, end - start)), "", {}, 0};
    if (end < bytes.size()) {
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

bool SameNumber(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

void RefuseText(const std::string& text, const std::string& what) {
  const std::string reason = TextRefusal(text);
  if (!reason.empty()) throw Error(what + " YAZILAMAZ: " + reason);
}

void RefuseNumber(double value, const std::string& what) {
  if (!std::isfinite(value)) throw Error(what + " SONLU BIR SAYI OLMALI");
}

bool MustQuote(const std::string& text) {
  return text.find(',') != std::string::npos ||
         (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())));
}

bool IsPlainNumber(const std::string& text) {
  double ignored = 0;
  return !text.empty() && ParsePlainNumber(text, ignored);
}

// A title or description as it stands in the form: in double quotes when
// it holds a comma or begins or ends with a blank, and when it is only a
// number (which would pass for a decimal comma's second half).
std::string FormText(const std::string& text) {
  const bool quote = MustQuote(text) || IsPlainNumber(text);
  return quote && text.find('"') == std::string::npos ? "\"" + text + "\"" : text;
}

std::string LoadLineText(const LoadItem& load) {
  return FormNumber(load.start) + ", " + FormNumber(load.end) + ", " + FormNumber(load.weight) +
         ", " + FormText(load.description);
}

// The form has its value lines up to `index`: a short file gets empty
// lines (a form whose table was empty may end at its count line).
void Reach(TaskForm& form, size_t index) {
  if (form.lines.size() > index) return;
  if (!form.lines.empty() && form.lines.back().end.empty()) form.lines.back().end = form.lineEnd;
  while (form.lines.size() <= index) form.lines.push_back({"", form.lineEnd, {}, 0});
}

// Puts `text` in field `field` of the value line at `index`, which holds
// `fields` fields when it is regular; an irregular line is written anew
// from `whole`.
void PutField(TaskForm& form, size_t index, size_t field, size_t fields, const std::string& text,
              const std::string& whole) {
  Reach(form, index);
  std::string& line = form.lines[index].text;
  const std::vector<Span> spans = FieldSpans(line);
  if (spans.size() != fields) {
    line = whole;
    return;
  }
  line.replace(spans[field].begin, spans[field].end - spans[field].begin, text);
}

std::string RangeLineText(const TaskData& t) {
  return FormNumber(t.rangeStart) + ", " + FormNumber(t.rangeEnd) + ", " +
         std::to_string(t.stationCount);
}

void WriteCount(TaskForm& form) {
  form.task.loadCount = static_cast<int>(form.task.loads.size());
  const std::string count = std::to_string(form.task.loadCount);
  PutField(form, kCountIndex, 0, 1, count, count);
}

// A text's field with the blanks after it dropped, as the reader keeps it.
std::string FieldText(const std::string& line, const Span& span) {
  std::string text = line.substr(span.begin, span.end - span.begin);
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  return text;
}

std::string CommaCause(const std::string& whole, const std::string& fraction) {
  return "'" + whole + "," + fraction +
         "' BIR ONDALIK VIRGUL OLABILIR (ONDALIK AYIRICI NOKTADIR: " + whole + "." + fraction + ")";
}

// A field separator with a digit right before and after it ("119,5"): the
// likely decimal comma, or empty.
std::string DecimalComma(const std::string& line, const std::vector<Span>& spans) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t k = 0; k + 1 < spans.size(); ++k) {
    const size_t comma = spans[k].end;
    if (comma == 0 || comma + 1 >= line.size() || !digit(line[comma - 1]) ||
        !digit(line[comma + 1])) {
      continue;
    }
    size_t from = comma - 1, to = comma + 1;
    while (from > 0 && digit(line[from - 1])) --from;
    while (to < line.size() && digit(line[to])) ++to;
    return CommaCause(line.substr(from, comma - from), line.substr(comma + 1, to - comma - 1));
  }
  return {};
}

// Why a value line that should hold `fields` fields is split otherwise by
// the reader, or empty when it is not.
std::string SplitCause(const std::string& line, size_t fields) {
  const std::vector<Span> spans = FieldSpans(line);
  if (spans.size() == fields) return {};
  const std::string count = "SATIRDA " + std::to_string(spans.size()) + " ALAN VAR, " +
                            std::to_string(fields) + " BEKLENIYOR; ";
  if (spans.size() < fields) return count + "DEGERLER SONRAKI SATIRA TASIYOR";
  const std::string comma = DecimalComma(line, spans);
  if (!comma.empty()) return count + comma;
  return count + "VIRGUL ICEREN BIR METIN CIFT TIRNAK ICINDE YAZILMALI";
}

// Where a load's fields stand as the reader takes them: four in a row
// from the table's lines, each line giving as many as it holds.
struct LoadPlace {
  size_t first = 0, last = 0;  // the lines of its first and last field
  size_t fields = 0;           // the fields its first line holds
  bool alone = true;           // no other load's field stands on those lines
};

std::vector<LoadPlace> LoadPlaces(const TaskForm& form) {
  const size_t loads = form.task.loads.size();
  std::vector<LoadPlace> places(loads);
  size_t field = 0;  // the first field of the line, counted over the table
  for (size_t index = kFirstLoadIndex; index < form.lines.size() && field < 4 * loads; ++index) {
    const size_t n = FieldCount(form.lines[index].text);
    for (size_t f = field; f < field + n && f < 4 * loads; ++f) {
      LoadPlace& place = places[f / 4];
      if (f % 4 == 0) place = {index, index, n, f == field};
      // Fields after the last load's are never read: they belong to none.
      if (f % 4 == 3) {
        place.last = index;
        if (f + 1 < field + n && f / 4 + 1 < loads) place.alone = false;
      }
    }
    field += n;
  }
  return places;
}

// Whether the load stands alone on its own line with its four fields.
bool InItsPlace(const LoadPlace& place, size_t load) {
  return place.first == kFirstLoadIndex + load && place.last == place.first && place.fields == 4 &&
         place.alone;
}

// Why the reader splits the load's line otherwise than the form intends,
// or empty.
std::string LoadCause(const TaskForm& form, size_t load, const LoadPlace& place) {
  const std::string& line = form.lines[place.first].text;
  if (InItsPlace(place, load)) {
    // Four fields, the last only a number after a weight without
    // decimals: "210,5" with no description.
    const std::vector<Span> spans = FieldSpans(line);
    const std::string weight = FieldText(line, spans[kLoadWeight]);
    const std::string description = FieldText(line, spans[kLoadDescription]);
    if (description.empty() || description.front() == '"' || !IsPlainNumber(description) ||
        !IsPlainNumber(weight) || weight.find_first_of(".eE") != std::string::npos) {
      return {};
    }
    return "ACIKLAMA YALNIZ BIR SAYI; " + CommaCause(weight, description);
  }
  if (place.fields != 4 || place.last != place.first) return SplitCause(line, 4);
  return "YUK KENDI SATIRINDA DEGIL (SATIR " + std::to_string(kFirstLoadLine + load) +
         " BEKLENIYORDU); ONCEKI BIR YUK SATIRINDA EKSIK YA DA FAZLA ALAN VAR";
}

// Why a misread load line written anew is still listed: the numbers the
// user has not entered yet, or empty when none is missing.
std::string PendingCause(const FormLine& line) {
  if (line.misread.empty()) return {};
  std::string missing;
  const std::pair<unsigned, const char*> names[] = {
      {kSetStart, "BASLANGIC"}, {kSetEnd, "BITIS"}, {kSetWeight, "AGIRLIK"}};
  for (const auto& [bit, name] : names) {
    if (!(line.entered & bit)) missing += (missing.empty() ? "" : ", ") + std::string(name);
  }
  return line.misread + "; " + missing + " TABLODA HENUZ GIRILMEDI, OKUNDUGU GIBI YAZILIR";
}

// Records the numbers the user entered in a load's line: once all three
// were, the line is no longer misread.
void Entered(FormLine& line, unsigned entered) {
  line.entered |= entered & kSetNumbers;
  if (line.entered == kSetNumbers || line.misread.empty()) {
    line.misread.clear();
    line.entered = 0;
  }
}

// Table edits that move lines keep the loads in their places only while
// every load stands alone on its own line.
void RefuseReorder(const TaskForm& form) {
  const std::vector<LoadPlace> places = LoadPlaces(form);
  for (size_t i = 0; i < places.size(); ++i) {
    if (InItsPlace(places[i], i) && form.lines[places[i].first].misread.empty()) continue;
    throw Error("YUK TABLOSU DEGISTIRILEMEZ: SATIR " + std::to_string(places[i].first + 1) +
                " OKUYUCUNUN AYIRDIGI GIBI DEGIL (YUK " + std::to_string(i + 1) +
                "); ONCE O YUKUN DEGERLERINI TABLODA GIRIN");
  }
}

// A load whose fields share a line with another load's cannot be written
// alone.
void RefuseShared(const LoadPlace& place, size_t load) {
  if (place.alone) return;
  throw Error("SATIR " + std::to_string(place.first + 1) + " YUK " + std::to_string(load + 1) +
              " ILE BASKA BIR YUKU BIRLIKTE TASIYOR; BU SATIRI BIR METIN DUZENLEYICIDE AYIRIN");
}

void CheckIndex(const TaskForm& form, size_t index, size_t limit) {
  if (index >= limit || index > form.task.loads.size()) {
    throw Error("YUK " + std::to_string(index + 1) + " YOK");
  }
}

// The load lines renumbered after the table changed.
void Renumber(TaskForm& form) {
  for (size_t i = 0; i < form.task.loads.size(); ++i) {
    form.task.loads[i].line = static_cast<int>(kFirstLoadLine + i);
  }
}

}  // namespace

std::string FormNumber(double value) {
  char buffer[400];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string TextRefusal(const std::string& text) {
  // Without quotes a text is read up to a comma, blanks at either end
  // dropped, and one that begins with a quote is read as quoted.
  if (text.find('"') != std::string::npos) {
    if (text.front() == '"') return "CIFT TIRNAKLA (\") BASLAYAMAZ";
    if (MustQuote(text)) {
      return "CIFT TIRNAK (\") ICERDIGINDE VIRGUL YA DA BASTA VE SONDA BOSLUK ICEREMEZ";
    }
  }
  if (text.find_first_of("\r\n") != std::string::npos) return "SATIR SONU ICEREMEZ";
  if (text.find('\0') != std::string::npos) return "NUL KARAKTERI ICEREMEZ";
  return {};
}

TaskForm OpenTaskForm(std::string_view bytes, const std::string& fileName) {
  TaskForm form;
  form.task = ParseTaskText(bytes, fileName);
  form.lines = SplitLines(bytes);
  if (!form.lines.empty() && !form.lines.front().end.empty()) {
    form.lineEnd = form.lines.front().end;
  }
  Reach(form, kCountIndex);
  Renumber(form);
  return form;
}

std::vector<IrregularLine> IrregularLines(const TaskForm& form) {
  std::vector<IrregularLine> found;
  auto check = [&](size_t index, size_t fields) {
    if (index >= form.lines.size()) return;
    const std::string cause = SplitCause(form.lines[index].text, fields);
    if (!cause.empty()) found.push_back({static_cast<int>(index + 1), -1, cause});
  };
  check(kTitleIndex, 1);
  check(kRangeIndex, 3);
  check(kCountIndex, 1);
  const std::vector<LoadPlace> places = LoadPlaces(form);
  for (size_t i = 0; i < places.size(); ++i) {
    std::string cause = LoadCause(form, i, places[i]);
    if (cause.empty()) cause = PendingCause(form.lines[places[i].first]);
    if (!cause.empty()) {
      found.push_back({static_cast<int>(places[i].first + 1), static_cast<int>(i), cause});
    }
  }
  return found;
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
  for (const char* line : kHeader) bytes += std::string(line) + "\r\n";
  return OpenTaskForm(bytes, "YENI GOREV");
}

std::string FormBytes(const TaskForm& form) {
  std::string bytes;
  for (const FormLine& line : form.lines) bytes += line.text + line.end;
  return bytes;
}

void SetTitle(TaskForm& form, const std::string& title) {
  RefuseText(title, "BASLIK");
  if (title == form.task.title) return;
  form.task.title = title;
  PutField(form, kTitleIndex, 0, 1, FormText(title), FormText(title));
}

void SetRangeStart(TaskForm& form, double value) {
  RefuseNumber(value, "HESAP ARALIGI BASLANGICI");
  if (SameNumber(value, form.task.rangeStart)) return;
  form.task.rangeStart = value;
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
  const int read = std::min(count, kTableCapacity);
  const std::vector<Span> spans = FieldSpans(form.lines[kRangeIndex].text);
  const bool sameText =
      spans.size() == 3 && form.lines[kRangeIndex].text.substr(
                               spans[kStationField].begin,
                               spans[kStationField].end - spans[kStationField].begin) == text;
  if (read == form.task.stationCount && sameText) return;
  form.task.stationCount = read;
  TaskData typed = form.task;
  typed.stationCount = count;
  PutField(form, kRangeIndex, kStationField, 3, text, RangeLineText(typed));
}

void SetLoad(TaskForm& form, size_t index, const LoadItem& load, unsigned entered) {
  CheckIndex(form, index, form.task.loads.size());
  RefuseText(load.description, "ACIKLAMA");
  RefuseNumber(load.start, "YUK BASLANGICI");
  RefuseNumber(load.end, "YUK BITISI");
  RefuseNumber(load.weight, "YUK AGIRLIGI");
  const LoadPlace place = LoadPlaces(form)[index];
  if (const std::string cause = LoadCause(form, index, place); !cause.empty()) {
    // The user set the values of a misread load: its lines become one,
    // written from them, still misread until each number was entered.
    RefuseShared(place, index);
    form.task.loads[index] = {load.start, load.end, load.weight, load.description,
                              static_cast<int>(kFirstLoadLine + index)};
    const auto first = form.lines.begin() + static_cast<std::ptrdiff_t>(place.first);
    first->text = LoadLineText(form.task.loads[index]);
    first->end = form.lines[place.last].end;
    form.lines.erase(first + 1, first + 1 + static_cast<std::ptrdiff_t>(place.last - place.first));
    form.lines[place.first].misread = cause;
    form.lines[place.first].entered = 0;
    Entered(form.lines[place.first], entered);
    return;
  }
  LoadItem& now = form.task.loads[index];
  const bool changed[] = {!SameNumber(load.start, now.start), !SameNumber(load.end, now.end),
                          !SameNumber(load.weight, now.weight),
                          load.description != now.description};
  now.start = load.start;
  now.end = load.end;
  now.weight = load.weight;
  now.description = load.description;
  const std::string texts[] = {FormNumber(load.start), FormNumber(load.end),
                               FormNumber(load.weight), FormText(load.description)};
  for (size_t field = kLoadStart; field <= kLoadDescription; ++field) {
    if (changed[field]) {
      PutField(form, kFirstLoadIndex + index, field, 4, texts[field], LoadLineText(now));
    }
  }
  Entered(form.lines[kFirstLoadIndex + index], entered);
}

void InsertLoad(TaskForm& form, size_t index, const LoadItem& load) {
  CheckIndex(form, index, form.task.loads.size() + 1);
  RefuseReorder(form);
  if (form.task.loads.size() >= static_cast<size_t>(kTableCapacity)) {
    throw Error("TABLODA EN COK 2000 YUK OLABILIR");
  }
  RefuseText(load.description, "ACIKLAMA");
  RefuseNumber(load.start, "YUK BASLANGICI");
  RefuseNumber(load.end, "YUK BITISI");
  RefuseNumber(load.weight, "YUK AGIRLIGI");
  const size_t at = kFirstLoadIndex + index;
  Reach(form, at - 1);
  FormLine line{LoadLineText(load), form.lineEnd, {}, 0};
  if (at == form.lines.size() && form.lines.back().end.empty()) {
    // The file ended without a line end: so it still does.
    form.lines.back().end = form.lineEnd;
    line.end.clear();
  }
  form.lines.insert(form.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
  form.task.loads.insert(form.task.loads.begin() + static_cast<std::ptrdiff_t>(index), load);
  Renumber(form);
  WriteCount(form);
}

void RemoveLoad(TaskForm& form, size_t index) {
  CheckIndex(form, index, form.task.loads.size());
  // The load's own lines go, whatever their fields: the others keep theirs.
  const LoadPlace place = LoadPlaces(form)[index];
  RefuseShared(place, index);
  const auto first = form.lines.begin() + static_cast<std::ptrdiff_t>(place.first);
  if (place.last + 1 == form.lines.size() && place.first > 0 &&
      form.lines[place.last].end.empty()) {
    // The file ended without a line end: so it still does.
    form.lines[place.first - 1].end.clear();
  }
  form.lines.erase(first, first + 1 + static_cast<std::ptrdiff_t>(place.last - place.first));
  form.task.loads.erase(form.task.loads.begin() + static_cast<std::ptrdiff_t>(index));
  Renumber(form);
  WriteCount(form);
}

void MoveLoad(TaskForm& form, size_t from, size_t to) {
  CheckIndex(form, from, form.task.loads.size());
  CheckIndex(form, to, form.task.loads.size());
  if (from == to) return;
  RefuseReorder(form);
  // The texts move with their loads; the line ends stay where they are.
  auto& loads = form.task.loads;
  std::vector<std::string> texts;
  for (size_t i = 0; i < loads.size(); ++i) texts.push_back(form.lines[kFirstLoadIndex + i].text);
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
  rotate(texts);
  for (size_t i = 0; i < loads.size(); ++i) form.lines[kFirstLoadIndex + i].text = texts[i];
  Renumber(form);
}

void SortLoadsByStart(TaskForm& form) {
  RefuseReorder(form);
  auto& loads = form.task.loads;
  std::vector<size_t> order(loads.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return loads[a].start < loads[b].start; });
  std::vector<LoadItem> sorted;
  std::vector<std::string> texts;
  for (size_t i : order) {
    sorted.push_back(loads[i]);
    texts.push_back(form.lines[kFirstLoadIndex + i].text);
  }
  loads = std::move(sorted);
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

}  // namespace tarvelonda
