// What the strength picture shows, from the ship and the conditions
// calculated: the curves sampled where they bend, the allowables'
// envelopes, and the texts around them.
#include "draw/strength_picture.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/path_text.h"
#include "draw/display_text.h"

namespace tarvelonda {

namespace {

// At most this many samples along the whole length between the x values
// where the curves change their form: enough for a smooth cubic on the
// widest page.
constexpr double kSamples = 600;

// Strips spaces only; an all-space text gives the empty string.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

std::string Label(const StrengthCondition& c) {
  // Only the task file's name, not its folder, with the trimmed title after it when there is one.
  const std::string name = PathUtf8(PathFromUtf8(c.taskFile).filename());
  const std::string title = Trimmed(DisplayText(c.title));
  return title.empty() ? name : name + "  -  " + title;
}

// Every x where some condition's curves change their form, its read-out
// points and extremes, and samples between them.
std::vector<double> SampleXs(const std::vector<StrengthCondition>& conditions, double length) {
  std::vector<double> ends;
  for (const StrengthCondition& c : conditions) {
    const StrengthResult& r = c.result;
    for (const StrengthPiece& p : r.pieces) ends.push_back(p.x0);
    if (!r.pieces.empty()) ends.push_back(r.pieces.back().x1);
    for (const StrengthPoint& p : r.readouts) ends.push_back(p.x);
    // The extremes' x are kept as sample points, so each peak is drawn at its true height.
    for (const StrengthPoint* p : {&r.shearMax, &r.shearMin, &r.momentMax, &r.momentMin}) {
      ends.push_back(p->x);
    }
  }
  std::sort(ends.begin(), ends.end());
  // Exact duplicates are dropped, so no gap below is zero.
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  // No pieces, read-outs or conditions leave the picture with no x at all.
  if (ends.empty()) return ends;
  // The step is the larger of the length and the span over kSamples. Example: length 120 over ends
  // 0 to 120 gives 0.2, so a gap of 30 takes 150 parts and 149 inner samples, while a gap of 0.1
  // takes one part and none.
  const double step = std::max(length, ends.back() - ends.front()) / kSamples;
  std::vector<double> xs{ends.front()};
  for (size_t i = 1; i < ends.size(); ++i) {
    const double gap = ends[i] - ends[i - 1];
    const int parts = std::max(1, static_cast<int>(std::ceil(gap / step)));
    // Inner samples are evenly spaced; each end is pushed as given, so piece ends land on it
    // exactly.
    for (int k = 1; k < parts; ++k) xs.push_back(ends[i - 1] + gap * k / parts);
    xs.push_back(ends[i]);
  }
  return xs;
}

void Envelopes(const ShipData& ship, StrengthPicture& picture) {
  picture.hasSea = ship.hasAllowables && !ship.allowables.rows.empty();
  // Harbour limits count only alongside sea ones.
  picture.hasHarbour = picture.hasSea && ship.allowables.hasHarbour;
  if (!picture.hasSea) return;
  for (const AllowableRow& row : ship.allowables.rows) {
    picture.sea.x.push_back(row.x);
    picture.sea.shearUp.push_back(row.shearPlus);
    // The minus and sag limits are negated so that positive values land below the axis.
    picture.sea.shearDown.push_back(-row.shearMinus);
    picture.sea.momentUp.push_back(row.momentHog);
    picture.sea.momentDown.push_back(-row.momentSag);
    // The harbour envelope is filled even without harbour limits; painting reads it only when
    // hasHarbour is set.
    picture.harbour.x.push_back(row.x);
    picture.harbour.shearUp.push_back(row.harbour[0]);
    picture.harbour.shearDown.push_back(-row.harbour[1]);
    picture.harbour.momentUp.push_back(row.harbour[2]);
    picture.harbour.momentDown.push_back(-row.harbour[3]);
  }
}

std::string Percent(const Usage& u, bool given) {
  // Empty when the condition has no allowables.
  return given ? ", %" + FormatPlain(u.percent, 1) : "";
}

// The draughts and weight, then the extremes of largest magnitude and the
// allowables' verdict.
std::vector<std::string> Notes(const StrengthResult& r) {
  const Waterline& w = r.waterline;
  std::vector<std::string> notes{
      "TA = " + FormatPlain(w.aft, 3) + " m   TF = " + FormatPlain(w.fore, 3) +
      " m   TM = " + FormatPlain((w.aft + w.fore) / 2, 3) + " m   W = " + FormatPlain(r.weight, 1) +
      " t   LCG = " + FormatPlain(r.lcg, 3) + " m   LCB = " + FormatPlain(r.lcb, 3) + " m"};
  // The extreme of larger magnitude, the maximum on a tie: shearMin -300 beats shearMax 250.
  const StrengthPoint& sf =
      std::fabs(r.shearMin.shear) > std::fabs(r.shearMax.shear) ? r.shearMin : r.shearMax;
  const StrengthPoint& bm =
      std::fabs(r.momentMin.moment) > std::fabs(r.momentMax.moment) ? r.momentMin : r.momentMax;
  const bool given = r.hasAllowables;
  std::string extremes =
      "EN BUYUK KESME " + FormatPlain(sf.shear, 1) + " t (X = " + FormatPlain(sf.x, 2) + " m" +
      Percent(sf.shearSea, given) + ")   EN BUYUK MOMENT " + FormatPlain(bm.moment, 1) +
      " t m (X = " + FormatPlain(bm.x, 2) + " m" + Percent(bm.momentSea, given) + ")";
  if (given) {
    extremes += std::string("   SINIR DURUMU: ") +
                (r.exceeded ? "ASILDI (x: SINIRIN ASILDIGI OKUMA NOKTASI)" : "UYGUN");
  }
  notes.push_back(extremes);
  return notes;
}

void Marks(const StrengthResult& r, StrengthPicture& picture) {
  // Each read-out over 100% at sea or in harbour gets a mark, shear and moment separately, so one
  // x can carry two.
  for (const StrengthPoint& p : r.readouts) {
    if (p.shearSea.percent > 100 || p.shearHarbour.percent > 100) {
      picture.exceeded.push_back({false, p.x, p.shear});
    }
    if (p.momentSea.percent > 100 || p.momentHarbour.percent > 100) {
      picture.exceeded.push_back({true, p.x, p.moment});
    }
  }
}

}  // namespace

StrengthPicture StrengthPictureFor(const ShipData& ship,
                                   const std::vector<StrengthCondition>& conditions,
                                   const std::string& version) {
  StrengthPicture picture;
  picture.length = ship.length;
  // The weight and buoyancy panel only for a single condition.
  picture.loads = conditions.size() == 1;
  // One x for all conditions, so their values can be compared index by index below.
  picture.x = SampleXs(conditions, ship.length);
  Envelopes(ship, picture);
  for (const StrengthCondition& c : conditions) {
    StrengthCurve curve;
    curve.label = Label(c);
    for (double x : picture.x) {
      const StrengthPoint p = StrengthAt(c.result, x);
      curve.weight.push_back(p.weight);
      curve.buoyancy.push_back(p.buoyancy);
      curve.shear.push_back(p.shear);
      curve.moment.push_back(p.moment);
    }
    picture.curves.push_back(std::move(curve));
  }
  picture.footer = "TARVELONDA " + version + "   GEMI DOSYASI: " + PathUtf8(ship.file);
  // A single condition returns here, leaving the high and low arrays empty; PaintPanel reads them
  // only when there are several curves.
  if (conditions.size() == 1) {
    const StrengthCondition& c = conditions.front();
    picture.title = "BOYUNA MUKAVEMET (SAKIN SU)  -  " + ship.name + "  -  " + Label(c);
    picture.notes = Notes(c.result);
    picture.footer += "   GOREV DOSYASI: " + c.taskFile;
    Marks(c.result, picture);
    return picture;
  }
  picture.title = "BOYUNA MUKAVEMET KARSILASTIRMASI (SAKIN SU)  -  " + ship.name + "  -  " +
                  std::to_string(conditions.size()) + " YUKLEME KOSULU";
  for (size_t j = 0; j < picture.x.size(); ++j) {
    // Starting from infinities, so the first curve's value always replaces them.
    double sfHigh = -INFINITY, sfLow = INFINITY, bmHigh = -INFINITY, bmLow = INFINITY;
    for (const StrengthCurve& c : picture.curves) {
      sfHigh = std::max(sfHigh, c.shear[j]);
      sfLow = std::min(sfLow, c.shear[j]);
      bmHigh = std::max(bmHigh, c.moment[j]);
      bmLow = std::min(bmLow, c.moment[j]);
    }
    picture.shearHigh.push_back(sfHigh);
    picture.shearLow.push_back(sfLow);
    picture.momentHigh.push_back(bmHigh);
    picture.momentLow.push_back(bmLow);
  }
  for (size_t i = 0; i < conditions.size(); ++i) {
    const StrengthResult& r = conditions[i].result;
    // One note per condition in curve order, which HeaderLines relies on to put condition i's
    // sample before note i.
    picture.notes.push_back(picture.curves[i].label + ":  TA = " + FormatPlain(r.waterline.aft, 3) +
                            " m, TF = " + FormatPlain(r.waterline.fore, 3) + " m" +
                            (r.hasAllowables
                                 ? ", EN BUYUK DENIZ %" + FormatPlain(r.largestPercentSea, 1) +
                                       (r.exceeded ? " ASILDI" : " UYGUN")
                                 : ""));
    // Marks from every condition go on the one picture.
    Marks(r, picture);
  }
  return picture;
}

}  // namespace tarvelonda
