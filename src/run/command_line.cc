#include "run/command_line.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "run/batch.h"
#include "run/task_paths.h"
#include "screens/picture_formats.h"

#ifndef TARVELONDA_VERSION
#define TARVELONDA_VERSION "0"
#endif

namespace tarvelonda {

namespace {

constexpr const char* kGroup = "SECENEKLER";

const std::string kDescription =
    "GEMI BOYUNCA AMBAR / TANK YUKU DAGILIMI HESABI.\n"
    "GOREV DOSYASINI OKUR, YUKLERI KESITLERE YAYAR, DAGILIMI TOPLAM YUKE GORE\n"
    "DUZELTIR, AGIRLIK MERKEZINI BULUR VE SONUC DOSYASINI YAZAR.\n\n"
    "  tarvelonda                 CALISMA KLASORUNDEKI " +
    std::string(kTaskFileName) + " GOREVI\n" + "  tarvelonda KLASOR          O KLASORDEKI " +
    kTaskFileName +
    " GOREVI\n"
    "  tarvelonda DOSYA           O DOSYADAKI GOREVI; SONUC YANINA, ADI AYNI, UZANTISI " +
    kResultExtension +
    "\n"
    "  tarvelonda --batch YOL...  BIRCOK GOREVI, PENCERESIZ\n";

std::string Footer() {
  return "TOPLU CALISMADA HER GOREV ICIN BIR SATIR YAZILIR:\n  " + BatchColumnNames() +
         "\nDURUM 'TAMAM' YA DA 'HATA'; HATALI GOREVIN SAYILARI '-'. HATALAR STANDART HATA\n"
         "CIKISINA YAZILIR. CIKIS DURUMU: 0 HEPSI TAMAM, 1 HATALI GOREV VAR, 2 KOMUT\n"
         "SATIRI HATALI.\n";
}

int Usage(std::ostream& err, const std::string& what) {
  err << "HATA: " << what << "\n"
      << "KULLANIM ICIN: tarvelonda --help" << std::endl;
  return 2;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err) {
  CommandLine cl;
  std::vector<std::string> paths;
  bool batch = false;
  int jobs = 0;
  bool debug = false;
  bool open = false;
  std::string graph;
  std::vector<std::string> formats;
  for (const PictureFormat& f : kPictureFormats) formats.push_back(f.name);

  CLI::App app(kDescription, "tarvelonda");
  app.get_formatter()->label("Usage", "KULLANIM");
  app.get_formatter()->label("OPTIONS", "SECENEKLER");
  app.get_formatter()->label("Positionals", "BAGIMSIZ DEGISKENLER");
  app.get_formatter()->label("TEXT", "YOL");
  app.get_formatter()->label("INT", "SAYI");
  app.get_formatter()->column_width(26);
  app.footer(Footer());
  app.allow_extras();
  app.set_help_flag("-h,--help", "BU YARDIMI YAZAR VE CIKAR")->group(kGroup);
  app.set_version_flag("--version", std::string("tarvelonda ") + TARVELONDA_VERSION,
                       "SURUMU YAZAR VE CIKAR")
      ->group(kGroup);
  app.add_flag("--batch", batch,
               "PENCERE ACMADAN, SORU SORMADAN HER YOLDAKI GOREVI\n"
               "CALISTIRIR; HER SORUYA 'ENTER' CEVABI VERILMIS SAYILIR")
      ->group(kGroup);
  app.add_option("-j,--jobs", jobs,
                 "TOPLU CALISMADA AYNI ANDA CALISAN GOREV SAYISI (0: HER\n"
                 "CEKIRDEK ICIN BIR; VARSAYILAN)")
      ->type_name("SAYI")
      ->group(kGroup);
  app.add_option("--graph", graph,
                 "TOPLU CALISMADA HER GOREVIN DAGILIM GRAFIGINI SONUC DOSYASININ\n"
                 "YANINA YAZAR (kalkis.tsk ICIN kalkis." +
                     formats.front() + "): " + CLI::detail::join(formats, ", "))
      ->type_name("BICIM")
      ->group(kGroup);
  app.add_flag("--open", open,
               "PENCERELI CALISIR; GOREV DOSYASI VERILMEDIYSE BIR DOSYA SECTIRIR\n"
               "(MASAUSTU MENUSU VE DOSYA YONETICISI ICIN)")
      ->group(kGroup);
  app.add_flag("--debug", debug,
               "PENCERE KUTUPHANESININ (Qt) UYARILARINI DA STANDART HATA CIKISINA\n"
               "YAZAR")
      ->group(kGroup);
  app.add_option("YOL", paths,
                 "GOREV DOSYASI YA DA ICINDE " + std::string(kTaskFileName) + " OLAN KLASOR")
      ->type_name("");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // --help or --version.
    app.exit(e, out, err);
    cl.mode = Mode::kExit;
    return cl;
  } catch (const CLI::ParseError& e) {
    // The parser's own words stay in brackets: they name the option.
    const char* what = dynamic_cast<const CLI::ConversionError*>(&e) ? "SECENEK DEGERI SAYI DEGIL"
                       : dynamic_cast<const CLI::ArgumentMismatch*>(&e)
                           ? "SECENEK DEGERI EKSIK"
                           : "KOMUT SATIRI ANLASILAMADI";
    cl.mode = Mode::kExit;
    cl.exitStatus = Usage(err, std::string(what) + " (" + e.what() + ")");
    return cl;
  }

  cl.mode = Mode::kExit;
  cl.exitStatus = 2;
  // What the parser did not take: after "--" only paths, which may then
  // begin with a minus sign; before it, options that we do not know.
  bool afterSeparator = false;
  for (const std::string& arg : app.remaining()) {
    if (afterSeparator) {
      paths.push_back(arg);
    } else if (arg == "--") {
      afterSeparator = true;
    } else {
      Usage(err, "BILINMEYEN SECENEK: '" + arg + "'");
      return cl;
    }
  }
  if (!batch && paths.size() > 1) {
    Usage(err, "PENCERELI CALISMA TEK GOREV ALIR; BIRDEN COK GOREV ICIN --batch KULLANIN");
    return cl;
  }
  if (batch && paths.empty()) {
    Usage(err, "--batch EN AZ BIR GOREV DOSYASI YA DA KLASOR ISTER");
    return cl;
  }
  if (jobs < 0) {
    Usage(err, "--jobs ICIN 0 YA DA DAHA BUYUK BIR TAM SAYI GEREKLI");
    return cl;
  }
  if (batch && open) {
    Usage(err, "--open VE --batch BIRLIKTE KULLANILAMAZ");
    return cl;
  }
  if (!graph.empty() && !PictureFormatFor(graph)) {
    Usage(err, "--graph ICIN BICIM " + CLI::detail::join(formats, ", ") + " OLMALI, '" + graph +
                   "' BULUNDU");
    return cl;
  }
  if (!batch && !graph.empty()) {
    Usage(err, "--graph YALNIZ --batch ILE GECERLI");
    return cl;
  }
  if (!batch && app.count("--jobs") > 0) {
    Usage(err, "--jobs YALNIZ --batch ILE GECERLI");
    return cl;
  }
  for (const std::string& p : paths) {
    std::error_code ec;
    if (!std::filesystem::exists(p, ec)) {
      Usage(err, "YOL BULUNAMADI: '" + p + "'");
      return cl;
    }
  }
  cl.mode = batch ? Mode::kBatch : Mode::kWindows;
  cl.exitStatus = 0;
  cl.jobs = jobs;
  cl.qtNotes = debug;
  cl.choose = open && paths.empty();
  if (!graph.empty()) cl.graph = PictureFormatFor(graph)->name;
  cl.paths.assign(paths.begin(), paths.end());
  return cl;
}

}  // namespace tarvelonda
