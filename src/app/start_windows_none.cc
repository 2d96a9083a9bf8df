/*
 * Stands in for the window-starting functions in a build with no windowing toolkit. Only SVG is
 * listed as a written picture format. Every entry that would need windows, Qt painting or the
 * editor prints an error naming the file outputs still possible and returns status 2. The one
 * exception is ShowStrength, which returns 0 without a word when no display is required.
 */
#include <iostream>

#include "app/start_windows.h"

namespace tarvelonda {

// The command line refuses any other picture format before any work, so PNG and PDF requests never
// reach the calls below.
std::vector<std::string> PictureFormatsWritten() { return {"svg"}; }

int RunWithWindows(const std::filesystem::path&, bool, bool) {
  std::cerr << "HATA: BU TARVELONDA PENCERESIZ DERLENDI; YALNIZ --batch ILE CALISIR "
               "(ORNEK: tarvelonda --batch GOREV.TSK)"
            << std::endl;
  return 2;
}

int RunBatchWithPictures(const std::vector<std::filesystem::path>&, BatchOptions,
                         const std::string&) {
  std::cerr << "HATA: BU TARVELONDA PENCERESIZ DERLENDI; GRAFIGI YALNIZ SVG OLARAK CIZER "
               "(--graph svg)"
            << std::endl;
  return 2;
}

int RunComparison(const std::vector<Condition>&, const std::filesystem::path&, bool,
                  const CsvDialect&) {
  std::cerr << "HATA: BU TARVELONDA PENCERESIZ DERLENDI; KARSILASTIRMAYI YALNIZ CSV YA DA SVG "
               "OLARAK YAZAR (--out DOSYA.csv, --out DOSYA.svg)"
            << std::endl;
  return 2;
}

int WithPageSaving(const std::function<int(const PageSaver&)>&) {
  std::cerr << "HATA: BU TARVELONDA PENCERESIZ DERLENDI; MUKAVEMET RESMINI YALNIZ SVG, "
               "EGRILERI CSV OLARAK YAZAR (--out DOSYA.svg, --out DOSYA.csv)"
            << std::endl;
  return 2;
}

int ShowStrength(const ShipData&, const std::vector<StrengthCondition>&,
                 const std::vector<std::string>&, bool, bool needDisplay) {
  // A plain strength run only shows its conditions if it can, so here it ends quietly with 0 after
  // its files are written; only a comparison, which needs the window, is an error.
  if (!needDisplay) return 0;
  std::cerr << "HATA: BU TARVELONDA PENCERESIZ DERLENDI; MUKAVEMET KARSILASTIRMASINI YALNIZ CSV "
               "YA DA SVG OLARAK YAZAR (--out DOSYA.csv, --out DOSYA.svg)"
            << std::endl;
  return 2;
}

int RunEditor(const std::filesystem::path&, bool) {
  std::cerr << "HATA: GOREV DUZENLEYICISI YALNIZ LINUX'TAKI PENCERELI SURUMDE VAR" << std::endl;
  return 2;
}

}  // namespace tarvelonda
