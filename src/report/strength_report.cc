/*
 * Builds the strength report of one loading condition as a single string. It holds a heading, the
 * weight, buoyancy and draughts, a read-out table against sea allowables (and harbour ones when
 * given), the extremes, the end residuals, the warnings and the allowable status. Each helper
 * appends its section through Line, which adds CR LF, so every line ends with it. The order of
 * calls in StrengthReportText fixes the order of the sections. A usage above 100 percent marks its
 * line with kExceeded.
 */
#include "report/strength_report.h"

#include <cmath>
#include <vector>

#include "base/format.h"
#include "base/path_text.h"

namespace tarvelonda {

namespace {

constexpr const char* kEnd = "\r\n";
constexpr const char* kExceeded = "  <-- SINIR ASILDI";

// The rule of 72 '=' drawn under each section title and around the table headings.
const std::string kRule(72, '=');

void Line(std::string& out, const std::string& text) {
  out += text;
  out += kEnd;
}

// "  45.6" or, without an allowable, blanks of the same width.
std::string Percent(const Usage& u, bool given) {
  return given ? FormatFixed(u.percent, 4, 1) : std::string(6, ' ');
}

// The blanks count width + decimals + 1, e.g. 7 and 1 give 9, the same as the number they replace,
// so the columns line up with or without allowables.
std::string Allowable(const Usage& u, bool given, int width, int decimals) {
  return given ? FormatFixed(u.allowable, width, decimals)
               : std::string(static_cast<size_t>(width + decimals + 1), ' ');
}

// Exactly 100 percent is not over.
bool Over(const Usage& a, const Usage& b) { return a.percent > 100 || b.percent > 100; }

void Heading(std::string& out, const ShipData& ship, const StrengthReportHeading& h) {
  Line(out, "");
  Line(out, " BOYUNA MUKAVEMET HESABI (SAKIN SU) BASLAMA -----------------------------");
  Line(out, "");
  Line(out, " PROGRAM      : TARVELONDA " + h.version);
  Line(out, " GEMI         : " + ship.name);
  Line(out, " GEMI DOSYASI : " + PathUtf8(ship.file));
  Line(out, " YUKLEME      : " + h.condition);
  Line(out, " GOREV DOSYASI: " + h.taskFile);
  Line(out, " BOY (LBP)    : " + FormatFixed(ship.length, 4, 3) +
                " m   DENIZ SUYU YOGUNLUGU: " + FormatPlain(ship.density, 4) + " t/m3");
  Line(out, "");
}

void Balance(std::string& out, const StrengthResult& r) {
  const Waterline& w = r.waterline;
  // Trim is fore minus aft, so aft 5.2 and fore 4.8 give -0.4 and "(KICA)"; a zero trim gets no
  // suffix.
  const double mean = (w.aft + w.fore) / 2;
  const double trim = w.fore - w.aft;
  Line(out, " AGIRLIK, SEPHIYE VE DRAFTLAR");
  Line(out, kRule);
  Line(out, " TOPLAM AGIRLIK (BOS GEMI + YUKLER)  W   = " + FormatFixed(r.weight, 6, 2) + " t");
  Line(out, " AGIRLIK MERKEZI (AP'DEN)            LCG = " + FormatFixed(r.lcg, 6, 3) + " m");
  Line(out,
       " DEPLASMAN                               = " + FormatFixed(r.displacement, 6, 2) + " t");
  Line(out, " SEPHIYE MERKEZI (AP'DEN)            LCB = " + FormatFixed(r.lcb, 6, 3) + " m");
  Line(out, " KIC DRAFTI (AP)                     TA  = " + FormatFixed(w.aft, 6, 3) + " m");
  Line(out, " BAS DRAFTI (FP)                     TF  = " + FormatFixed(w.fore, 6, 3) + " m");
  Line(out, " ORTALAMA DRAFT                      TM  = " + FormatFixed(mean, 6, 3) + " m");
  Line(out, " TRIM (TF - TA)                          = " + FormatFixed(trim, 6, 3) + " m" +
                (trim < 0   ? " (KICA)"
                 : trim > 0 ? " (BASA)"
                            : ""));
  Line(out, "");
}

// One table of read-out points against the sea or the harbour allowables.
void ReadoutTable(std::string& out, const StrengthResult& r, bool harbour) {
  // Without allowables the title says so whatever harbour is, and Allowable and Percent print
  // blanks.
  const bool given = r.hasAllowables;
  Line(out, !given    ? " OKUMA NOKTALARI (BONJEAN ISTASYONLARI; SINIR VERILMEDI)"
            : harbour ? " OKUMA NOKTALARI - LIMAN SINIRLARI"
                      : " OKUMA NOKTALARI - DENIZ SINIRLARI");
  Line(out, kRule);
  // Each heading ends where its column ends.
  auto headings = [](std::vector<std::string> words) {
    // Each word is padded on the left to its column's width, e.g. "MOMENT" in 12 gets 6 blanks.
    // Every word must be no longer than its width, and there must be at most seven words.
    const size_t widths[] = {9, 10, 10, 7, 12, 11, 7};
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
      text.append(widths[i] - words[i].size(), ' ');
      text += words[i];
    }
    return text;
  };
  Line(out, headings({"X", "KESME", "SINIR", "%", "MOMENT", "SINIR", "%"}));
  Line(out, headings({"(m)", "(t)", "(t)", "", "(t.m)", "(t.m)", ""}));
  Line(out, kRule);
  // Each row takes the harbour or sea usages of the point for both its shear and its moment
  // columns, and is marked when either is over.
  for (const StrengthPoint& p : r.readouts) {
    const Usage& sf = harbour ? p.shearHarbour : p.shearSea;
    const Usage& bm = harbour ? p.momentHarbour : p.momentSea;
    Line(out, " " + FormatFixed(p.x, 4, 3) + " " + FormatFixed(p.shear, 7, 1) + " " +
                  Allowable(sf, given, 7, 1) + " " + Percent(sf, given) + " " +
                  FormatFixed(p.moment, 9, 1) + " " + Allowable(bm, given, 8, 1) + " " +
                  Percent(bm, given) + (Over(sf, bm) ? kExceeded : ""));
  }
  Line(out, kRule);
  Line(out, "");
}

void ExtremeLine(std::string& out, const StrengthResult& r, const char* what,
                 const StrengthPoint& p, bool shear) {
  const double value = shear ? p.shear : p.moment;
  // "t  " is padded to the length of "t.m" so that the X part starts in the same column for shear
  // and moment lines.
  std::string text = std::string(" ") + what + FormatFixed(value, 9, 1) +
                     (shear ? " t  " : " t.m") + "  X = " + FormatFixed(p.x, 4, 3) + " m";
  // Percentages appear only with allowables, and the harbour percentage only when the result has
  // harbour values.
  if (r.hasAllowables) {
    const Usage& sea = shear ? p.shearSea : p.momentSea;
    const Usage& harbour = shear ? p.shearHarbour : p.momentHarbour;
    text += "  DENIZ %" + FormatFixed(sea.percent, 4, 1);
    if (r.hasHarbour) text += "  LIMAN %" + FormatFixed(harbour.percent, 4, 1);
    if (Over(sea, r.hasHarbour ? harbour : Usage{})) text += kExceeded;
  }
  Line(out, text);
}

void Extremes(std::string& out, const StrengthResult& r) {
  Line(out, " BOY BOYUNCA EN BUYUK DEGERLER");
  Line(out, kRule);
  // The labels share one width so the values of all four lines align.
  ExtremeLine(out, r, "KESME KUVVETI EN BUYUK ARTI    ", r.shearMax, true);
  ExtremeLine(out, r, "KESME KUVVETI EN BUYUK EKSI    ", r.shearMin, true);
  ExtremeLine(out, r, "EGILME MOMENTI ARTI (KAMBUR)   ", r.momentMax, false);
  ExtremeLine(out, r, "EGILME MOMENTI EKSI (SARKIK)   ", r.momentMin, false);
  Line(out, "");
}

}  // namespace

std::string StrengthReportText(const ShipData& ship, const StrengthReportHeading& heading,
                               const StrengthResult& r) {
  std::string out;
  // Only a capacity hint: 41 read-outs give 4000 + 41 × 180 = 11380 bytes; a longer report just
  // grows.
  out.reserve(4000 + r.readouts.size() * 180);
  Heading(out, ship, heading);
  Balance(out, r);
  ReadoutTable(out, r, false);
  // The harbour table follows the sea table only when harbour allowables exist.
  if (r.hasHarbour) ReadoutTable(out, r, true);
  Extremes(out, r);
  Line(out, " UC ARTIKLARI (DENGE DENETIMI)");
  Line(out, kRule);
  // The residuals are fractions shown as percentages, e.g. 0.00012 prints as 0.012 %.
  Line(out, " KESME KUVVETI  SF(UC) / W         = " + FormatPlain(100 * r.shearResidual, 6) + " %");
  Line(out,
       " EGILME MOMENTI BM(UC) / (W x BOY) = " + FormatPlain(100 * r.momentResidual, 6) + " %");
  Line(out, "");
  // Without warnings the whole section, title included, is left out.
  if (!heading.warnings.empty()) {
    Line(out, " UYARILAR");
    Line(out, kRule);
    for (const std::string& warning : heading.warnings) Line(out, " " + warning);
    Line(out, "");
  }
  // With allowables, the status is ASILDI or UYGUN from r.exceeded, followed by the largest sea
  // percentage and, when given, the largest harbour one.
  if (!r.hasAllowables) {
    Line(out, " SINIR DURUMU: SINIR DEGERLERI VERILMEDI");
  } else {
    Line(out, std::string(" SINIR DURUMU: ") + (r.exceeded ? "ASILDI" : "UYGUN") +
                  "   (EN BUYUK DENIZ %" + FormatPlain(r.largestPercentSea, 1) +
                  (r.hasHarbour ? ", LIMAN %" + FormatPlain(r.largestPercentHarbour, 1) : "") +
                  ")");
  }
  Line(out, "");
  Line(out, " BOYUNA MUKAVEMET HESABI - BITIS   --------------------------------------");
  return out;
}

}  // namespace tarvelonda
