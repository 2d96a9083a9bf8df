/*
 * Turns a pointer position and the run's data into the text windows show and the words around
 * saved pictures. PointerReading maps pixels to user units with PointerToUser, then asks
 * NearestStation when a curve is shown, or LoadsAt with a few pixels of slack otherwise. It
 * formats the answer through StationReadout or LoadsReadout and StepTitle. The remaining functions
 * build the notice, result and picture texts from findings, totals and task data.
 */
#include "draw/readout.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"

namespace tarvelonda {

std::string StepTitle(int index, const LoadItem& load) {
  return "AGIRLIK NO:" + FormatWhole(index, 2) + " - ( " + FormatFixed(load.start, 4, 3) + "," +
         FormatFixed(load.end, 4, 3) + ")m - " + FormatFixed(load.weight, 4, 1) + " ton - " +
         load.description;
}

// A degenerate scale or an empty area is refused before dividing. isfinite also rejects NaN or
// infinite pixel input.
bool PointerToUser(const UserScale& scale, double px, double py, double width, double height,
                   double& x, double& y) {
  if (scale.right == scale.left || scale.bottom == scale.top || width <= 0 || height <= 0) {
    return false;
  }
  // Linear map of the pixel to user units. For example, with left 0, right 100 and width 200, px
  // 50 gives x = 0 + 50/200*100 = 25.
  x = scale.left + px / width * (scale.right - scale.left);
  y = scale.top + py / height * (scale.bottom - scale.top);
  return std::isfinite(x) && std::isfinite(y);
}

int NearestStation(const std::vector<double>& x, double userX) {
  if (x.empty() || !std::isfinite(userX)) return -1;
  // Beyond the curve's ends by more than half a spacing there is nothing
  // to read.
  const auto [low, high] = std::minmax_element(x.begin(), x.end());
  // The reach comes from the first two stations alone. A single station has reach 0, so only its
  // exact x is accepted. With x = {0, 10, 20} the reach is 5, so 24 reads station 2 and 26 reads
  // -1.
  const double reach = x.size() > 1 ? std::fabs(x[1] - x[0]) / 2 : 0;
  if (userX < *low - reach || userX > *high + reach) return -1;
  int best = 0;
  double bestDistance = std::fabs(x[0] - userX);
  for (size_t j = 1; j < x.size(); ++j) {
    const double d = std::fabs(x[j] - userX);
    // A strict < keeps the earlier of two equally near stations.
    if (d < bestDistance) {
      best = static_cast<int>(j);
      bestDistance = d;
    }
  }
  return best;
}

std::string PointerReading(const UserScale& scale, double px, double py, double width,
                           double height, const std::vector<double>& x,
                           const std::vector<double>& y, const std::vector<LoadItem>& loads,
                           int& station) {
  constexpr double kPointerSlack = 3;  // pixels around a thin block that still count
  station = -1;
  double ux = 0, uy = 0;
  if (!PointerToUser(scale, px, py, width, height, ux, uy)) return {};
  if (!x.empty()) {
    // When a curve is shown it always wins, even if loads are also given.
    station = NearestStation(x, ux);
    return station < 0 ? std::string() : StationReadout(x, y, station);
  }
  // Converts 3 pixels into user units. With 0..100 across 200 pixels, the slack is 1.5.
  // PointerToUser has already made sure width and height are above 0.
  const double slackX = std::fabs(scale.right - scale.left) / width * kPointerSlack;
  const double slackY = std::fabs(scale.bottom - scale.top) / height * kPointerSlack;
  return LoadsReadout(loads, LoadsAt(loads, ux, uy, slackX, slackY));
}

std::string FindingText(const Finding& f) {
  return (f.line > 0 ? "SATIR " + std::to_string(f.line) + ": " : std::string()) +
         LevelWord(f.level) + ": " + f.message;
}

std::vector<std::string> NoticeLines(const std::vector<Finding>& findings) {
  // With 10 findings, the first 6 are listed, then "... VE 4 BULGU DAHA". Exactly 6 findings adds
  // no extra line.
  constexpr size_t kShown = 6;
  std::vector<std::string> lines;
  for (const Finding& f : findings) {
    if (lines.size() == kShown) {
      lines.push_back("... VE " + std::to_string(findings.size() - kShown) +
                      " BULGU DAHA (tarvelonda --check ILE HEPSI)");
      break;
    }
    lines.push_back(FindingText(f));
  }
  return lines;
}

std::vector<std::string> ResultFigures(double total, double curveCentre, double loadsCentre) {
  std::vector<std::string> figures = {
      "TOPLAM YUK " + FormatPlain(total, 2) + " t",
      "EGRININ AGIRLIK MERKEZI " + FormatPlain(curveCentre, 3) + " m"};
  // A loads centre that is NaN or infinite leaves out the third figure.
  if (std::isfinite(loadsCentre)) {
    figures.push_back("YUKLERIN KENDI AGIRLIK MERKEZI " + FormatPlain(loadsCentre, 3) + " m");
  }
  return figures;
}

std::string ResultSummary(double total, double curveCentre, double loadsCentre) {
  std::string line;
  for (const std::string& figure : ResultFigures(total, curveCentre, loadsCentre)) {
    line += (line.empty() ? "" : "   ") + figure;
  }
  return line;
}

// j must be a valid index into both x and y. The station number shown is 1-based.
std::string StationReadout(const std::vector<double>& x, const std::vector<double>& y, int j) {
  return "KESIT " + std::to_string(j + 1) + "   X = " + FormatPlain(x[j], 3) +
         " m   Q = " + FormatPlain(y[j], 2) + " t/m";
}

std::vector<int> LoadsAt(const std::vector<LoadItem>& loads, double userX, double userY,
                         double slackX, double slackY) {
  std::vector<int> found;
  for (size_t i = 0; i < loads.size(); ++i) {
    const LoadItem& load = loads[i];
    // The block as it is drawn, in single precision.
    const double a = static_cast<float>(load.start), b = static_cast<float>(load.end);
    const double w = static_cast<float>(load.weight);
    if (userX >= std::min(a, b) - slackX && userX <= std::max(a, b) + slackX &&
        userY >= std::min(0.0, w) - slackY && userY <= std::max(0.0, w) + slackY) {
      found.push_back(static_cast<int>(i));
    }
  }
  return found;
}

std::string LoadsReadout(const std::vector<LoadItem>& loads, const std::vector<int>& which) {
  std::string text;
  for (int i : which) {
    if (!text.empty()) text += "\n";
    // StepTitle counts loads from 1.
    text += StepTitle(i + 1, loads[i]);
  }
  return text;
}

PictureText InputCheckPictureText(const TaskData& task, const std::string& taskPath) {
  double wmax = 0;
  // Starting from 0, the footer shows 0 when there are no loads or every weight is negative.
  for (const LoadItem& load : task.loads) wmax = std::max(wmax, load.weight);
  PictureText text;
  text.header = {"AMBAR / TANK YUKLERI - GIRDI KONTROLU", task.title, taskPath};
  text.footer = "HESAP ARALIGI " + FormatPlain(task.rangeStart, 3) + " - " +
                FormatPlain(task.rangeEnd, 3) + " m   EN BUYUK AGIRLIK " + FormatPlain(wmax, 1) +
                " t   YUK SAYISI " + std::to_string(task.loads.size());
  return text;
}

PictureText GraphPictureText(const std::vector<double>& x, const std::vector<double>& y,
                             const std::string& caption, const std::string& title,
                             const std::string& taskPath) {
  PictureText text;
  text.xUnit = "X (m, AP'DEN)";
  text.yUnit = "Q (t/m)";
  // Leading blanks are stripped. An all-blank caption stays as it is.
  const size_t first = caption.find_first_not_of(' ');
  text.header = {first == std::string::npos ? caption : caption.substr(first), title, taskPath};
  // y must be non-empty whenever x is. The footer uses the first and last station, not the
  // smallest and largest x.
  if (!x.empty()) {
    const auto [low, high] = std::minmax_element(y.begin(), y.end());
    text.footer = "KESITLER " + FormatPlain(x.front(), 3) + " - " + FormatPlain(x.back(), 3) +
                  " m   EN BUYUK YUK " + FormatPlain(*high, 2) + " t/m   EN KUCUK YUK " +
                  FormatPlain(*low, 2) + " t/m";
  }
  return text;
}

}  // namespace tarvelonda
