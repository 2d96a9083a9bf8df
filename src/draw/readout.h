// Reading values off the windows, and the words that say what a saved
// picture shows. Pure functions of the drawing's data, free of the toolkit.
#pragma once

#include <string>
#include <vector>

#include "base/finding.h"
#include "draw/drawing.h"
#include "task/task_data.h"

namespace tarvelonda {

// The user coordinates of a point (px, py) of a drawing area of the given
// size in pixels. False when the scale has no width or no height, or the
// point does not map to finite numbers.
bool PointerToUser(const UserScale& scale, double px, double py, double width, double height,
                   double& x, double& y);

// The station nearest to user x (the first of two equally near), or -1
// when there is none, x is not a number, or x lies more than half a
// station spacing beyond the first or last station.
int NearestStation(const std::vector<double>& x, double userX);

// "KESIT 12  X = 55.000 m  Q = 9.09 t/m" for station j (0-based).
std::string StationReadout(const std::vector<double>& x, const std::vector<double>& y, int j);

// The loads whose drawn block (from its start to its end, from 0 to its
// weight) holds the user point, within `slackX` and `slackY` user units
// (a few pixels), in load order.
std::vector<int> LoadsAt(const std::vector<LoadItem>& loads, double userX, double userY,
                         double slackX, double slackY);

// The step prompt title of each load, joined; empty for none.
std::string LoadsReadout(const std::vector<LoadItem>& loads, const std::vector<int>& which);

// What a drawing window reads under the pointer at (px, py) of a drawing
// area of the given size in pixels: the nearest station when the window
// shows a curve (`x`, `y`; `station` is then its index, else -1), or the
// loads whose blocks are under it within a few pixels, one line each.
// Empty when there is nothing.
std::string PointerReading(const UserScale& scale, double px, double py, double width,
                           double height, const std::vector<double>& x,
                           const std::vector<double>& y, const std::vector<LoadItem>& loads,
                           int& station);

// "SATIR 24: UYARI: ...", without the line when the finding has none.
std::string FindingText(const Finding& finding);

// The findings a window lists under its readout: the first few, then how
// many more there are.
std::vector<std::string> NoticeLines(const std::vector<Finding>& findings);

// The run's figures as the graph window states them: "TOPLAM YUK ... t",
// "EGRININ AGIRLIK MERKEZI ... m" and, when known, the loads' own.
std::vector<std::string> ResultFigures(double total, double curveCentre, double loadsCentre);
// The same on one line, three blanks between them.
std::string ResultSummary(double total, double curveCentre, double loadsCentre);

// What a saved or printed picture says about itself, around the drawing.
struct PictureText {
  std::vector<std::string> header;  // caption, task title, task file
  std::string footer;               // numbers to read the scale by
  // Ticked axes with these units and a light grid around the drawing, in
  // the drawing's user scale; none when empty.
  std::string xUnit, yUnit;
};

PictureText InputCheckPictureText(const TaskData& task, const std::string& taskPath);
PictureText GraphPictureText(const std::vector<double>& x, const std::vector<double>& y,
                             const std::string& caption, const std::string& title,
                             const std::string& taskPath);

// Title of the prompt shown for load `index` (1-based) when stepping.
std::string StepTitle(int index, const LoadItem& load);

}  // namespace tarvelonda
