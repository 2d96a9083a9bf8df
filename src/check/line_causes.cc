#include "check/line_causes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "check/findings.h"

namespace tarvelonda {

namespace {

// Longest piece of a field or a description quoted in a message.
constexpr size_t kQuoteLimit = 40;

std::string Quoted(const std::string& text) {
  return "'" + (text.size() <= kQuoteLimit ? text : text.substr(0, kQuoteLimit) + "...") + "'";
}

Finding Note(int line, Subject subject, std::string message, Split split = Split::kAsIntended) {
  return {Level::kNote, line, std::move(message), {}, split, subject};
}

// The value that field `j` of a line with numbers holds.
Subject NumberSubject(int line, size_t j) {
  static const Subject kRange[] = {Subject::kRangeStart, Subject::kRangeEnd,
                                   Subject::kStationCount};
  static const Subject kLoad[] = {Subject::kLoadStart, Subject::kLoadEnd, Subject::kLoadWeight};
  if (line == kRangeLine) return j < 3 ? kRange[j] : Subject::kLine;
  if (line == kCountLine) return Subject::kLoadCount;
  return j < 3 ? kLoad[j] : Subject::kLoadDescription;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits a line into fields as the reader does: commas separate, blanks
// around a field go, a field in double quotes keeps its commas.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  size_t i = 0;
  const size_t n = line.size();
  for (;;) {
    while (i < n && IsBlank(line[i])) ++i;
    std::string_view field;
    if (i < n && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      field = line.substr(i + 1, close == std::string_view::npos ? close : close - i - 1);
      i = close == std::string_view::npos ? n : line.find(',', close);
      if (i == std::string_view::npos) i = n;
    } else {
      const size_t comma = std::min(line.find(',', i), n);
      field = line.substr(i, comma - i);
      while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
      i = comma;
    }
    fields.emplace_back(field);
    if (i >= n) return fields;
    ++i;
  }
}

bool IsNumber(std::string_view field) {
  double v = 0;
  return ParsePlainNumber(field, v);
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool StartsWithNumbers(const std::vector<std::string>& fields, size_t count) {
  if (fields.size() < count) return false;
  return std::all_of(fields.begin(), fields.begin() + static_cast<long>(count), IsNumber);
}

// The values a line of the form holds, by its standard place.
struct ValueLine {
  int line;
  size_t fields;     // how many the form has there
  size_t numbers;    // of which numbers, from the first
  const char* name;  // what stands there, for a message
};

ValueLine FormLine(int line) {
  if (line == kTitleLine) return {line, 1, 0, "BASLIK"};
  if (line == kRangeLine) return {line, 3, 3, "HESAP ARALIGI"};
  if (line == kCountLine) return {line, 1, 1, "YUK SAYISI"};
  return {line, 4, 3, "YUK"};
}

bool LooksLike(const ValueLine& v, std::string_view text) {
  const std::vector<std::string> f = Fields(text);
  if (v.line == kCountLine) return f.size() == 1 && IsDigits(f[0]);
  return StartsWithNumbers(f, v.numbers);
}

// A value line found a few lines away from its place: lines above it were
// added or removed.
std::optional<Finding> Shifted(const ReadTrace& trace, const ValueLine& v) {
  for (int d : {-1, 1, -2, 2, -3, 3}) {
    const std::optional<std::string_view> text = LineText(trace, v.line + d);
    if (!text || !LooksLike(v, *text)) continue;
    return Note(v.line + d, Subject::kLine,
                std::string(v.name) + " SATIRI GIBI GORUNUYOR, FORMDA SATIR " +
                    std::to_string(v.line) + "'DE OLMALI: DAHA ONCE " +
                    std::to_string(std::abs(d)) + " SATIR " + (d > 0 ? "EKLENMIS" : "SILINMIS") +
                    " OLABILIR");
  }
  return std::nullopt;
}

bool IsWhole(std::string_view field) {
  const size_t digits = field.size() > 0 && (field[0] == '-' || field[0] == '+') ? 1 : 0;
  return IsDigits(field.substr(digits));
}

// A whole number, perhaps with points between its thousands (1.650), and
// digits after it: a number written with a decimal comma, given with the
// decimal point and without the thousands points, or empty.
std::string PointForm(std::string_view whole, std::string_view fraction) {
  if (!IsDigits(fraction)) return {};
  if (IsWhole(whole)) return std::string(whole) + "." + std::string(fraction);
  const size_t sign = whole.size() > 0 && (whole[0] == '-' || whole[0] == '+') ? 1 : 0;
  const size_t head = whole.find('.');
  if (head == std::string_view::npos || head <= sign || head - sign > 3) return {};
  std::string out(whole.substr(0, head));
  if (!IsDigits(out.substr(sign))) return {};
  for (size_t i = head; i < whole.size(); i += 4) {
    if (whole[i] != '.' || i + 4 > whole.size() || !IsDigits(whole.substr(i + 1, 3))) return {};
    out += whole.substr(i + 1, 3);
  }
  return out + "." + std::string(fraction);
}

// Numbers of a value line written with decimal commas: for each, the field
// j that its comma joins with field j + 1, and the number with a point.
struct CommaNumbers {
  std::vector<size_t> fields;
  std::vector<std::string> points;
  bool stationFraction = false;  // the station count came out with a fraction
};

// The numbers of the line read with those whose bit is set in `joins` made
// of two fields, if that leaves the line with the form's fields, numbers
// where numbers belong. A load line may also be left without its
// description: a weight, whole or with thousands points, and a description
// of digits alone are the tell. Where the line separates its fields with a comma and a blank, only
// a comma between two digits with no blank may be a decimal one.
std::optional<CommaNumbers> Joining(const ValueLine& v, std::string_view text,
                                    const std::vector<std::string>& f, unsigned joins,
                                    bool spaced) {
  CommaNumbers out;
  size_t p = 0;
  std::string last;
  for (size_t n = 0; n < v.numbers; ++n) {
    if ((joins >> n & 1) == 0) {
      if (p >= f.size() || !IsNumber(f[p])) return std::nullopt;
      last = f[p++];
      continue;
    }
    if (p + 1 >= f.size()) return std::nullopt;
    last = PointForm(f[p], f[p + 1]);
    if (last.empty() || !IsNumber(last)) return std::nullopt;
    if (spaced && text.find(f[p] + "," + f[p + 1]) == std::string_view::npos) return std::nullopt;
    out.fields.push_back(p);
    out.points.push_back(last);
    p += 2;
  }
  const size_t rest = f.size() - p;
  const bool bare = v.fields > v.numbers && rest == 0 && (joins >> (v.numbers - 1) & 1) != 0;
  if (rest != v.fields - v.numbers && !bare) return std::nullopt;
  out.stationFraction = v.line == kRangeLine && !IsWhole(last);
  return out;
}

// The numbers of the line most likely written with decimal commas, if any.
// Where more than one reading fits, the one that leaves a whole station
// count; then, where blanks follow the separating commas, the one that
// takes every comma between digits as decimal, otherwise the fewest; then
// the last.
std::optional<CommaNumbers> DecimalComma(const ValueLine& v, std::string_view text,
                                         const std::vector<std::string>& f) {
  if (f.size() < v.fields || f.size() > v.fields + v.numbers) return std::nullopt;
  const bool spaced =
      text.find(", ") != std::string_view::npos || text.find(" ,") != std::string_view::npos;
  std::optional<CommaNumbers> best;
  for (unsigned joins = 1; joins < 1u << v.numbers; ++joins) {
    std::optional<CommaNumbers> c = Joining(v, text, f, joins, spaced);
    if (!c) continue;
    const auto rank = [spaced](const CommaNumbers& n) {
      const long count = static_cast<long>(n.fields.size());
      return std::pair(!n.stationFraction, spaced ? count : -count);
    };
    if (!best || rank(*c) >= rank(*best)) best = std::move(c);
  }
  return best;
}

// What decimal commas in the numbers `c` of the fields `f` say; in the
// station count, that no fraction belongs there.
std::string DecimalCommaText(const std::vector<std::string>& f, const CommaNumbers& c) {
  std::string written, points;
  bool thousands = false;
  for (size_t k = 0; k < c.fields.size(); ++k) {
    const std::string& whole = f[c.fields[k]];
    written += (k ? ", '" : "'") + whole + "," + f[c.fields[k] + 1] + "'";
    thousands = thousands || !IsWhole(whole);
    if (c.stationFraction && k + 1 == c.fields.size()) continue;
    points += (points.empty() ? "" : ", ") + c.points[k];
  }
  std::string text = written + " ONDALIK VIRGUL GIBI GORUNUYOR";
  if (!points.empty()) {
    text += std::string("; ONDALIK AYIRICI NOKTA OLMALI") +
            (thousands ? ", BINLIK AYIRICI OLMAMALI" : "") + ": " + points;
  }
  if (c.stationFraction) text += "; KESIT SAYISI ONDALIKLI OLAMAZ, TAM SAYI OLMALI";
  return text;
}

// The text with each run of blanks that holds a tab made a comma.
std::string TabsAsCommas(std::string_view text) {
  std::string out;
  size_t i = text.find_first_not_of(" \t");
  while (i < text.size()) {
    const size_t end = std::min(text.find_first_not_of(" \t", i), text.size());
    if (end == i) {
      out += text[i++];
      continue;
    }
    const bool tab =
        std::find(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(end),
                  '\t') != text.begin() + static_cast<long>(end);
    if (tab) {
      out += ',';
    } else {
      out += text.substr(i, end - i);
    }
    i = end;
  }
  return out;
}

// A value line that the reader took as one field because its fields are
// separated otherwise than by commas: by semicolons, or by tabs.
std::optional<Finding> Separators(const ValueLine& v, std::string_view text,
                                  const std::vector<std::string>& f) {
  if (v.fields < 2 || f.size() != 1) return std::nullopt;
  if (text.find(';') != std::string_view::npos) {
    return Note(v.line, Subject::kLine,
                "ALANLAR NOKTALI VIRGULLE (;) AYRILMIS; AYIRICI VIRGUL (,) OLMALI",
                Split::kSemicolons);
  }
  if (text.find('\t') != std::string_view::npos &&
      StartsWithNumbers(Fields(TabsAsCommas(text)), v.numbers)) {
    return Note(v.line, Subject::kLine,
                "ALANLAR SEKMEYLE (TAB) AYRILMIS; AYIRICI VIRGUL (,) OLMALI", Split::kTabs);
  }
  return std::nullopt;
}

// What the number fields of a value line hold, in their order.
const char* NumberName(const ValueLine& v, size_t j) {
  static const char* const kRange[] = {"HESAP ARALIGI BASLANGICI", "HESAP ARALIGI BITISI",
                                       "KESIT SAYISI"};
  static const char* const kLoad[] = {"BASLANGIC KOORDINATI", "BITIM KOORDINATI", "AGIRLIK"};
  return v.line == kRangeLine ? kRange[j] : kLoad[j];
}

// The fault's line with the form's fields, all numbers but one: that one
// value is the fault, not the lines around it nor the load count.
std::optional<Finding> NotANumber(const ValueLine& v, const std::vector<std::string>& f) {
  if (v.numbers < 2 || f.size() < v.numbers) return std::nullopt;
  std::optional<size_t> bad;
  for (size_t j = 0; j < v.numbers; ++j) {
    if (IsNumber(f[j])) continue;
    if (bad) return std::nullopt;
    bad = j;
  }
  if (!bad) return std::nullopt;
  const std::string& field = f[*bad];
  const std::string name = NumberName(v, *bad);
  const size_t comma = field.find(',');
  const std::vector<std::string> parts =
      comma == std::string::npos
          ? std::vector<std::string>{}
          : std::vector<std::string>{field.substr(0, comma), field.substr(comma + 1)};
  const std::string point = parts.empty() ? "" : PointForm(parts[0], parts[1]);
  if (!point.empty()) {
    return Note(
        v.line, NumberSubject(v.line, *bad),
        name + ": " + DecimalCommaText(parts, {{0}, {point}, v.line == kRangeLine && *bad == 2}),
        Split::kDecimalComma);
  }
  const Subject subject = NumberSubject(v.line, *bad);
  if (field.empty()) return Note(v.line, subject, name + " BOS; BURADA BIR SAYI OLMALI");
  return Note(v.line, subject,
              name + " (" + Quoted(field) +
                  ") OKUNABILEN BIR SAYI DEGIL; SATIRIN OBUR ALANLARI YERINDE, YALNIZ "
                  "BU DEGER DUZELTILMELI");
}

// What is wrong with the fields of one value line, if anything.
std::optional<Finding> FieldsCause(const ValueLine& v, std::string_view text) {
  const std::vector<std::string> f = Fields(text);
  const std::string counts =
      "BU SATIRDA " + std::to_string(f.size()) + " ALAN VAR, FORMDA " + std::to_string(v.fields);
  if (f.size() > v.fields) {
    if (const auto c = DecimalComma(v, text, f)) {
      return Note(v.line, NumberSubject(v.line, c->fields[0]), DecimalCommaText(f, *c),
                  Split::kDecimalComma);
    }
    if (v.line == kTitleLine) {
      return Note(v.line, Subject::kTitle,
                  "BASLIKTA TIRNAKSIZ VIRGUL VAR; BASLIK TEK ALANDIR, VIRGULDEN SONRASI BIR SATIR "
                  "SAYILIR VE SONRAKI DEGERLER KAYAR. BASLIGI CIFT TIRNAK ICINE ALIN",
                  Split::kMoreFields);
    }
    if (v.line >= kFirstLoadLine) {
      return Note(v.line, Subject::kLoadDescription,
                  "ACIKLAMADA TIRNAKSIZ VIRGUL VAR (" + counts +
                      "); SONRAKI DEGERLER KAYAR. ACIKLAMAYI CIFT TIRNAK ICINE ALIN",
                  Split::kMoreFields);
    }
    return Note(v.line, Subject::kLine, counts, Split::kMoreFields);
  }
  if (f.size() < v.fields) {
    return Note(v.line, Subject::kLine, counts + "; EKSIK ALANLAR SONRAKI SATIRDAN OKUNUR",
                Split::kFewerFields);
  }
  return std::nullopt;
}

// A cause that the line itself shows, whatever stands around it: fields
// separated otherwise than by commas, or, on the fault's line, one value
// that is not a number among those that are.
std::optional<Finding> OnTheLine(const ValueLine& v, std::string_view text,
                                 const std::vector<std::string>& f, int faultLine) {
  if (auto separators = Separators(v, text, f)) return separators;
  if (v.line == faultLine) return NotANumber(v, f);
  return std::nullopt;
}

// The load count against the lines of the table that look like loads.
std::optional<Finding> CountCause(const ReadTrace& trace) {
  const std::optional<std::string_view> countText = LineText(trace, kCountLine);
  double count = 0;
  if (!countText || trace.countLine != kCountLine ||
      !ParsePlainNumber(Fields(*countText)[0], count)) {
    return std::nullopt;
  }
  int rows = 0;
  while (const std::optional<std::string_view> text = LineText(trace, kFirstLoadLine + rows)) {
    if (!LooksLikeLoad(*text)) break;
    ++rows;
  }
  if (rows >= count) return std::nullopt;
  return Note(kCountLine, Subject::kLoadCount,
              "YUK SAYISI " + std::to_string(static_cast<long long>(count)) + ", AMA TABLODA " +
                  std::to_string(rows) + " YUK SATIRI VAR");
}

}  // namespace

bool IsDigits(std::string_view field) {
  return !field.empty() &&
         std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool LooksLikeLoad(std::string_view line) { return StartsWithNumbers(Fields(line), 3); }

// The text of a line the reader saw, or null.
std::optional<std::string_view> LineText(const ReadTrace& trace, int line) {
  if (line < 1 || line > static_cast<int>(trace.lineEnds.size())) return std::nullopt;
  const size_t begin = trace.lineBegins[line - 1];
  return std::string_view(trace.text).substr(begin, trace.lineEnds[line - 1] - begin);
}

// A load whose line read, though not as the form intends: a decimal comma
// that made two fields of a number, or more fields than the form has (the
// surplus went to the next load or, on the last line, nowhere).
std::optional<Finding> LoadSplit(const LoadItem& load, size_t i, std::string_view text) {
  const ValueLine v{load.line, 4, 3, "YUK"};
  const std::vector<std::string> f = Fields(text);
  if (const auto c = DecimalComma(v, text, f)) {
    const std::string read = FormatPlain(load.start, 3) + " - " + Metres(load.end) + ", " +
                             Tonnes(load.weight) + ", ACIKLAMA " + Quoted(load.description);
    return Warning(load.line, NumberSubject(load.line, c->fields[0]),
                   LoadNumber(i) + ": " + DecimalCommaText(f, *c) + " (OKUNAN: " + read + ")",
                   {static_cast<int>(i)}, Split::kDecimalComma);
  }
  if (f.size() <= v.fields) return std::nullopt;
  return Warning(load.line, Subject::kLoadDescription,
                 "BU SATIRDA " + std::to_string(f.size()) +
                     " ALAN VAR, FORMDA 4; ACIKLAMADA VIRGUL VARSA ACIKLAMA CIFT TIRNAK ICINE "
                     "ALINMALI, YOKSA FAZLASI OKUNMAZ YA DA SONRAKI YUKE KAYAR",
                 {static_cast<int>(i)}, Split::kMoreFields);
}

// How many load lines below `line`, up to the first line that is no load,
// hold decimal commas too: a table written with them throughout is named
// once, on its first line, with the count of the others.
int AlikeBelow(const ReadTrace& trace, int line) {
  int alike = 0;
  while (const std::optional<std::string_view> text = LineText(trace, ++line)) {
    const std::vector<std::string> f = Fields(*text);
    if (f.empty() || !IsNumber(f[0])) break;
    if (DecimalComma(FormLine(line), *text, f)) ++alike;
  }
  return alike;
}

std::vector<Finding> LikelyCauses(const Error& fault, const ReadTrace& trace) {
  if (fault.line() <= 0 || trace.lineEnds.empty()) return {};
  const int last = std::max(fault.line(), kFirstLoadLine);
  for (int line : {kTitleLine, kRangeLine, kCountLine}) {
    if (line > last) break;
    const std::optional<std::string_view> text = LineText(trace, line);
    if (!text) break;
    const ValueLine v = FormLine(line);
    const std::vector<std::string> f = Fields(*text);
    if (auto cause = OnTheLine(v, *text, f, fault.line())) return {*cause};
    if (line != kTitleLine && !LooksLike(v, *text)) {
      if (auto shifted = Shifted(trace, v)) return {*shifted};
    }
    if (auto cause = FieldsCause(v, *text)) return {*cause};
  }
  for (int line = kFirstLoadLine; line <= fault.line(); ++line) {
    const std::optional<std::string_view> text = LineText(trace, line);
    if (!text) break;
    const ValueLine v = FormLine(line);
    if (IsBlankLine(*text))
      return {Note(line, Subject::kLine, "YUK TABLOSUNDA BOS SATIR; HER SATIRDA BIR YUK OLMALI")};
    const std::vector<std::string> f = Fields(*text);
    if (auto cause = OnTheLine(v, *text, f, fault.line())) return {*cause};
    if (!StartsWithNumbers(f, 3)) {
      if (line == kFirstLoadLine) {
        if (auto shifted = Shifted(trace, v)) return {*shifted};
      }
      // A line that is no load at all: the table ended before the count.
      if (f.size() == 1) break;
    }
    if (auto cause = FieldsCause(v, *text)) {
      const int alike = cause->split == Split::kDecimalComma ? AlikeBelow(trace, line) : 0;
      if (alike > 0) {
        cause->message += "; ALTINDAKI " + std::to_string(alike) +
                          " YUK SATIRINDA DA ONDALIK VIRGUL GIBI GORUNUYOR";
      }
      return {*cause};
    }
  }
  if (auto cause = CountCause(trace)) return {*cause};
  return {};
}

}  // namespace tarvelonda
