#include "check/findings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/format.h"

namespace tarvelonda {

namespace {

// The curve's centre of gravity may lie this share of the calculation
// length away from the loads' own.
constexpr double kCentreTolerance = 0.001;

// Station updates (sampling and correction) that the search for a better
// station count may spend in all: a few tenths of a second at most.
// Candidates beyond it are not tried, and the warning says how far it got.
constexpr long long kSearchBudget = 200000000LL;

// Longest piece of a field or a description quoted in a message.
constexpr size_t kQuoteLimit = 40;

std::string Metres(double v) { return FormatPlain(v, 3) + " m"; }
std::string Tonnes(double v) { return FormatPlain(v, 2) + " t"; }
std::string LoadNumber(size_t i) { return "YUK " + std::to_string(i + 1); }
std::string Quoted(const std::string& text) {
  return "'" + (text.size() <= kQuoteLimit ? text : text.substr(0, kQuoteLimit) + "...") + "'";
}

Finding Warning(int line, Subject subject, std::string message, std::vector<int> loads = {},
                Split split = Split::kAsIntended) {
  return {Level::kWarning, line, std::move(message), std::move(loads), split, subject};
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

// The part of [a, b] that lies outside [lo, hi], as a share of b - a.
double ShareOutside(double a, double b, double lo, double hi) {
  const double inside = std::max(0.0, std::min(b, hi) - std::max(a, lo));
  return (b - a - inside) / (b - a);
}

void CheckLoad(const TaskData& task, size_t i, double spacing, std::vector<Finding>& out) {
  const LoadItem& load = task.loads[i];
  const int k = static_cast<int>(i);
  const double lo = std::min(task.rangeStart, task.rangeEnd);
  const double hi = std::max(task.rangeStart, task.rangeEnd);
  // Texts for a warning, built only when one is given.
  const auto extent = [&] {
    return " (" + FormatPlain(load.start, 3) + " - " + Metres(load.end) + ")";
  };
  const auto range = [&] {
    return "HESAP ARALIGININ (" + FormatPlain(task.rangeStart, 3) + " - " + Metres(task.rangeEnd) +
           ")";
  };
  if (load.end < load.start) {
    out.push_back(Warning(
        load.line, Subject::kLoad,
        LoadNumber(i) + ": BITIM (" + Metres(load.end) + ") BASLANGICTAN (" + Metres(load.start) +
            ") ONCE; YUK HICBIR KESITE DUSMEZ VE " + Tonnes(load.weight) +
            " AGIRLIGI BUTUN BOYA YAYILIR (KOORDINATLAR YER DEGISTIRMIS OLABILIR)",
        {k}));
    return;
  }
  if (load.end == load.start) return;  // the calculation refuses it
  const double share = ShareOutside(load.start, load.end, lo, hi);
  if (share >= 1) {
    out.push_back(Warning(load.line, Subject::kLoad,
                          LoadNumber(i) + extent() + " " + range() + " TAMAMEN DISINDA; " +
                              Tonnes(load.weight) + " AGIRLIGI BUTUN BOYA YAYILIR",
                          {k}));
  } else if (share > 0) {
    out.push_back(Warning(load.line, Subject::kLoad,
                          LoadNumber(i) + extent() + " " + range() + " KISMEN DISINDA; " +
                              Tonnes(load.weight * share) +
                              " ARALIK DISINDA KALIR VE BUTUN BOYA YAYILIR",
                          {k}));
  } else if (load.end - load.start < spacing) {
    out.push_back(Warning(load.line, Subject::kLoad,
                          LoadNumber(i) + extent() + " KESIT ARALIGINDAN (" + Metres(spacing) +
                              ") KISA; KESITLER ONU KACIRABILIR, O ZAMAN AGIRLIGI BUTUN BOYA "
                              "YAYILIR",
                          {k}));
  }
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

bool IsDigits(std::string_view field) {
  return !field.empty() &&
         std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool StartsWithNumbers(const std::vector<std::string>& fields, size_t count) {
  if (fields.size() < count) return false;
  return std::all_of(fields.begin(), fields.begin() + static_cast<long>(count), IsNumber);
}

bool LooksLikeLoad(std::string_view line) { return StartsWithNumbers(Fields(line), 3); }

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

// The text of a line the reader saw, or null.
std::optional<std::string_view> LineText(const ReadTrace& trace, int line) {
  if (line < 1 || line > static_cast<int>(trace.lineEnds.size())) return std::nullopt;
  const size_t begin = trace.lineBegins[line - 1];
  return std::string_view(trace.text).substr(begin, trace.lineEnds[line - 1] - begin);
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

bool SameLoad(const LoadItem& a, const LoadItem& b) {
  return a.start == b.start && a.end == b.end && a.weight == b.weight &&
         a.description == b.description;
}

// A hash that equal loads share: -0 and +0 are equal, so both hash as +0.
// Of the description, its length and first bytes are enough.
uint64_t LoadHash(const LoadItem& load) {
  uint64_t h = load.description.size();
  uint64_t head = 0;
  std::memcpy(&head, load.description.data(), std::min(sizeof head, load.description.size()));
  for (uint64_t v :
       {head, std::bit_cast<uint64_t>(load.start + 0.0), std::bit_cast<uint64_t>(load.end + 0.0),
        std::bit_cast<uint64_t>(load.weight + 0.0)}) {
    h ^= v;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
  }
  return h;
}

// For each load, the first load before it with the same start, end,
// weight and description, or -1. Each load looks for its equal among the
// first loads of their kind in a table by hash, open and linearly probed:
// linear time, whatever the loads' order.
std::vector<int> FirstSame(const std::vector<LoadItem>& loads) {
  size_t size = 16;
  while (size < 2 * loads.size()) size *= 2;
  std::vector<int> table(size, -1);
  std::vector<int> same(loads.size(), -1);
  for (size_t i = 0; i < loads.size(); ++i) {
    size_t slot = LoadHash(loads[i]) & (size - 1);
    while (table[slot] >= 0 && !SameLoad(loads[table[slot]], loads[i])) {
      slot = (slot + 1) & (size - 1);
    }
    if (table[slot] >= 0) {
      same[i] = table[slot];
    } else {
      table[slot] = static_cast<int>(i);
    }
  }
  return same;
}

}  // namespace

std::vector<Finding> TaskFindings(const TaskData& task, const ReadTrace& trace) {
  std::vector<Finding> out;
  if (task.rangeEnd < task.rangeStart) {
    out.push_back(Warning(trace.rangeLine, Subject::kRangeEnd,
                          "HESAP ARALIGI BITISI (" + Metres(task.rangeEnd) + ") BASLANGICINDAN (" +
                              Metres(task.rangeStart) + ") ONCE"));
  }
  if (!trace.stationsCut.empty()) {
    const std::string most = std::to_string(kTableCapacity);
    out.push_back(Warning(trace.rangeLine, Subject::kStationCount,
                          "KESIT SAYISI (" + trace.stationsCut + ") TABLOLARIN ALABILECEGI " +
                              most + "'DEN FAZLA; HESAP " + most + " KESITLE YAPILIR"));
  }
  const double spacing =
      std::fabs(task.rangeEnd - task.rangeStart) / std::max(1, task.stationCount - 1);
  const std::vector<int> same = FirstSame(task.loads);
  for (size_t i = 0; i < task.loads.size(); ++i) {
    const LoadItem& load = task.loads[i];
    CheckLoad(task, i, spacing, out);
    // A load alone on its line splits as read, into the form's four
    // fields: only a description of digits alone may tell of a decimal
    // comma then.
    const bool alone = i < trace.loadAlone.size() && trace.loadAlone[i];
    const std::optional<std::string_view> text =
        alone && !IsDigits(load.description) ? std::nullopt : LineText(trace, load.line);
    if (text) {
      if (auto split = LoadSplit(load, i, *text)) out.push_back(std::move(*split));
    }
    if (same[i] >= 0) {
      out.push_back(Warning(load.line, Subject::kLoad,
                            LoadNumber(i) + " " + LoadNumber(same[i]) +
                                " ILE AYNI (BASLANGIC, BITIM, AGIRLIK VE ACIKLAMA); IKI KEZ "
                                "GIRILMIS OLABILIR",
                            {same[i], static_cast<int>(i)}));
    }
  }
  // Lines after the last load that look like loads: the count was not
  // raised when they were added.
  int more = 0, from = 0;
  for (int line = std::max(trace.glanceFrom, 1);
       trace.glanceFrom > 0 && line <= static_cast<int>(trace.lineEnds.size()); ++line) {
    if (!LooksLikeLoad(*LineText(trace, line))) continue;
    if (more++ == 0) from = line;
  }
  if (more > 0) {
    out.push_back(Warning(trace.countLine, Subject::kLoadCount,
                          "YUK SAYISI " + std::to_string(task.loadCount) + ", AMA SATIR " +
                              std::to_string(from) + "'DEN BASLAYARAK " + std::to_string(more) +
                              " SATIR DAHA YUK GIBI GORUNUYOR; BU SATIRLAR OKUNMADI"));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return out;
}

double LoadsCentreOfGravity(const TaskData& task) {
  double moment = 0, weight = 0;
  for (const LoadItem& load : task.loads) {
    moment = moment + load.weight * (load.start + load.end) / 2;
    weight = weight + load.weight;
  }
  return weight == 0 ? std::numeric_limits<double>::quiet_NaN() : moment / weight;
}

std::vector<Finding> ResultFindings(const TaskData& task, const ReadTrace& trace,
                                    const DistributionResult& result) {
  const double own = LoadsCentreOfGravity(task);
  const double tolerance = kCentreTolerance * std::fabs(result.length);
  const double distance = std::fabs(result.centreOfGravity - own);
  if (!std::isfinite(own) || !(distance > tolerance)) return {};
  // Try every station count above the task's, within a budget of work.
  TaskData trial = task;
  int better = 0, tried = task.stationCount;
  long long budget = kSearchBudget;
  for (int ns = task.stationCount + 1; ns <= kTableCapacity && budget > 0; ++ns) {
    trial.stationCount = ns;
    tried = ns;
    try {
      const DistributionResult r = ComputeDistribution(trial, budget);
      // The correction's updates and, at most, every load at every station.
      budget -=
          (static_cast<long long>(r.passes) + 1 + static_cast<long long>(task.loads.size())) * ns;
      if (std::fabs(r.centreOfGravity - own) <= tolerance) {
        better = ns;
        break;
      }
    } catch (const Error&) {
      // A count the correction cannot balance within the budget (or at
      // all): what it spent is unknown, so the search ends here.
      budget = 0;
    }
  }
  std::string advice;
  if (better > 0) {
    advice = "KESIT SAYISI " + std::to_string(better) + " OLURSA FARK SINIR ICINDE KALIR";
  } else if (tried == kTableCapacity) {
    advice = "2000 KESITE KADAR HICBIR KESIT SAYISI FARKI SINIR ICINE ALMIYOR";
  } else {
    advice = std::to_string(tried) + " KESITE KADAR HICBIR KESIT SAYISI FARKI SINIR ICINE ALMIYOR";
  }
  return {Warning(trace.rangeLine, Subject::kStationCount,
                  "EGRININ AGIRLIK MERKEZI (" + Metres(result.centreOfGravity) +
                      ") YUKLERIN KENDI AGIRLIK MERKEZINDEN (" + Metres(own) + ") " +
                      Metres(distance) + " UZAKTA, HESAP BOYUNUN %0.1'INDEN (" + Metres(tolerance) +
                      ") FAZLA; " + advice)};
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
