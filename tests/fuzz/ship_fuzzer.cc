// Arbitrary bytes as the ship's three files: a Bonjean table, allowables
// and a ship file, split at NUL bytes. Each is read; when the tables read,
// a condition is floated on the hull and its report and CSV are written,
// all in memory. Every failure must be an Error with a message; anything
// else (a crash, a sanitizer report, a leak, a hang, a number that is not
// finite in a result) is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/error.h"
#include "report/strength_report.h"
#include "run/strength_run.h"
#include "strength/ship_file.h"
#include "strength/strength.h"

namespace {

using namespace tarvelonda;

std::string_view Part(std::string_view& rest) {
  const size_t end = rest.find('\0');
  const std::string_view part = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return part;
}

void Finite(double value) {
  if (!std::isfinite(value)) std::abort();
}

// A condition on the hull read: an even load over the stations and a
// heavier one aft, their weights taken from the input.
void Float(const ShipData& ship, uint8_t scale) {
  const double aft = ship.stations.front().x;
  const double fore = ship.stations.back().x;
  const double weight = (1 + scale) * 10.0;
  const std::vector<LoadItem> loads = {{aft, fore, weight, "A", 40},
                                       {aft, aft + (fore - aft) / 10, weight / 4, "B", 41}};
  const StrengthResult r = CalculateStrength(ship, loads);
  for (double v : {r.waterline.aft, r.waterline.fore, r.displacement, r.lcb, r.shearMax.shear,
                   r.shearMin.shear, r.momentMax.moment, r.momentMin.moment}) {
    Finite(v);
  }
  const std::string report = StrengthReportText(ship, {"0", "FUZZ", "FUZZ.TSK", {}}, r);
  const std::string csv = StrengthCsv(ship, r);
  if (csv.find("inf") != std::string::npos || csv.find("nan") != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view bonjean = Part(rest);
  const std::string_view allowables = Part(rest);
  // The ship file names no file outside a folder that does not exist: no
  // separators, so the fuzzer never reads the machine's own files.
  std::string shipText(Part(rest));
  for (char& c : shipText) {
    if (c == '/' || c == '\\' || c == ':') c = '_';
  }
  try {
    ParseShipText(shipText, "FUZZ.toml", "fuzz-nowhere");
  } catch (const Error& e) {
    if (std::string(e.what()).empty()) std::abort();
  }
  ShipData ship;
  ship.name = "FUZZ";
  try {
    ship.stations = ParseBonjeanCsv(bonjean, "FUZZ.csv");
    ship.length = ship.stations.back().x > 0 ? ship.stations.back().x : 1;
    if (!allowables.empty()) {
      ship.allowables = ParseAllowablesCsv(allowables, "SINIR.csv");
      ship.hasAllowables = true;
    }
    Float(ship, size > 0 ? data[0] : 0);
  } catch (const Error& e) {
    if (std::string(e.what()).empty()) std::abort();
  }
  return 0;
}
