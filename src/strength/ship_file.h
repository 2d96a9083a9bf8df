// The ship's own data, entered once and shared by every loading condition:
// the ship file (TOML) that names the lightship, the Bonjean table of the
// hull and the allowables. Every fault is an Error naming the file and the
// line, and the column where it helps.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "task/task_data.h"

namespace tarvelonda {

// One station of the Bonjean table: the immersed sectional area at
// ascending draughts, the first row at draught 0 with area 0.
struct BonjeanStation {
  double x = 0;               // m from AP
  std::vector<double> draft;  // m above the base line, ascending from 0
  std::vector<double> area;   // m2, never decreasing
  int line = 0;               // the table's line of the station's first row
  int lastLine = 0;           // and of its last row
};

// The allowables as positive magnitudes, one row a read-out point, x
// ascending: shear force positive and negative, bending moment hogging
// (positive) and sagging (negative).
struct AllowableRow {
  double x = 0;
  double shearPlus = 0;    // t
  double shearMinus = 0;   // t
  double momentHog = 0;    // t m
  double momentSag = 0;    // t m
  double harbour[4] = {};  // the same four for harbour, when given
  int line = 0;
};

struct Allowables {
  std::vector<AllowableRow> rows;
  bool hasHarbour = false;
};

struct ShipData {
  std::filesystem::path file;           // the ship file itself
  std::string name;                     // ad
  double length = 0;                    // boy: AP at x = 0, FP at x = length
  double density = 1.025;               // yogunluk, t/m3
  std::filesystem::path lightshipFile;  // empty without a lightship
  std::vector<LoadItem> lightship;      // read by the caller, with the task reader
  std::filesystem::path bonjeanFile;
  std::vector<BonjeanStation> stations;
  std::filesystem::path allowablesFile;  // empty without allowables
  Allowables allowables;
  bool hasAllowables = false;
};

// The header lines the two tables must have.
constexpr const char* kBonjeanHeader = "X_M,DRAFT_M,ALAN_M2";
constexpr const char* kAllowablesHeader =
    "X_M,KESME_ARTI_T,KESME_EKSI_T,MOMENT_ARTI_TM,MOMENT_EKSI_TM";
constexpr const char* kAllowablesHarbourColumns =
    "KESME_ARTI_T_LIMAN,KESME_EKSI_T_LIMAN,MOMENT_ARTI_TM_LIMAN,MOMENT_EKSI_TM_LIMAN";

// The files a ship is read from: the ship file and the tables and the
// lightship task it names.
std::vector<std::filesystem::path> ShipInputs(const ShipData& ship);

// Reads the ship file and the tables it names (paths relative to the ship
// file's folder), and makes sure that the lightship task it names exists;
// the lightship's loads are for the caller to read with the task reader.
// Throws Error for a missing or unreadable file, TOML that does not parse,
// a missing, unknown or mistyped key, and every fault the tables below
// find.
ShipData ReadShipFile(const std::filesystem::path& path);

// The ship file's text, for tests: reads the files it names from `folder`.
ShipData ParseShipText(std::string_view text, const std::filesystem::path& file,
                       const std::filesystem::path& folder);

// The Bonjean table's text; `fileName` only goes into messages. Throws
// Error for a header that differs, a row without three fields, a
// non-number, stations out of order, a station that does not start at
// draught 0 with area 0, draughts that do not ascend, an area that
// decreases or is negative, a station with one row, and fewer than two
// stations.
std::vector<BonjeanStation> ParseBonjeanCsv(std::string_view text, const std::string& fileName);

// The allowables' text; `fileName` only goes into messages. Throws Error
// for a header that differs, a row with a field too many or too few, a
// non-number, x values that do not ascend, an allowable that is not
// positive, and a table without rows.
Allowables ParseAllowablesCsv(std::string_view text, const std::string& fileName);

}  // namespace tarvelonda
