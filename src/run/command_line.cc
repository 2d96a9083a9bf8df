/*
 * Turns the program's arguments into a CommandLine for the run, in three passes. The CLI11 parser
 * fills an Options record and handles help, version and its own errors itself. The leftovers it
 * did not take are then read as paths after "--", or refused as unknown options. Finally
 * BrokenRule checks the combination against one ordered table, and the paths against the file
 * system. Every refusal goes through Usage to the error stream with status 2, and only a line that
 * passes all three gets a run mode and its settings.
 */
#include "run/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>
#include <string>

#include "base/path_text.h"
#include "draw/picture_formats.h"
#include "run/batch.h"
#include "task/task_paths.h"

#ifndef TARVELONDA_VERSION
// A build that does not define the version still compiles, and answers --version with this.
#define TARVELONDA_VERSION "0"
#endif

namespace tarvelonda {

namespace {

// Every option, help and version included, goes into this one group, so the help lists them all
// under a single heading.
constexpr const char* kGroup = "SECENEKLER";

// The task file name and the result extension come from their constants, so the help always names
// whatever those are.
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
    "  tarvelonda --batch YOL...  BIRCOK GOREVI, PENCERESIZ; KLASORDE BUTUN *.TSK\n"
    "  tarvelonda --check YOL...  GOREVLERI DENETLER, HICBIR SEY YAZMAZ\n"
    "  tarvelonda --compare YOL... GOREVLERI YAN YANA KARSILASTIRIR\n"
    "  tarvelonda --strength GEMI.toml YOL...  BOYUNA MUKAVEMET RAPORU (.MUK)\n";

// Takes the batch line's columns from BatchColumnNames, so the help follows the batch output; it
// also gives the exit statuses 0, 1 and 2.
std::string Footer() {
  return "TOPLU CALISMADA HER GOREV ICIN BIR SATIR YAZILIR:\n  " + BatchColumnNames() +
         "\nDURUM 'TAMAM' YA DA 'HATA'; HATALI GOREVIN SAYILARI '-'. HATALAR VE UYARILAR\n"
         "STANDART HATA CIKISINA YAZILIR. CIKIS DURUMU: 0 HEPSI TAMAM, 1 HATALI GOREV\n"
         "VAR, 2 KOMUT SATIRI HATALI.\n";
}

// Every command-line error ends here: the message, a hint to the help, and status 2, which callers
// store as exitStatus.
int Usage(std::ostream& err, const std::string& what) {
  err << "HATA: " << what << "\n"
      << "KULLANIM ICIN: tarvelonda --help" << std::endl;
  return 2;
}

// An option of one value given more than once, said in our words, or empty.
// The parser tells this case from a missing value only by its message
// ("--summary: At Most 1 required but received 2").
std::string GivenTwice(const CLI::ParseError& e) {
  // Only an ArgumentMismatch can carry the count. Any other error, a message without the mark, or
  // a mark with no option name before it gives empty, and the caller falls back to its general
  // wording. Traced: the message splits at the mark into "--summary" and "2", and becomes
  // "--summary SECENEGI 2 KEZ VERILMIS; BIR KEZ VERILEBILIR".
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) == nullptr) return {};
  const std::string message = e.what();
  const std::string mark = ": At Most 1 required but received ";
  const size_t at = message.find(mark);
  if (at == std::string::npos || at == 0) return {};
  return message.substr(0, at) + " SECENEGI " + message.substr(at + mark.size()) +
         " KEZ VERILMIS; BIR KEZ VERILEBILIR";
}

// What the command line said, as the parser fills it in.
struct Options {
  // Each string stays empty while its option is absent, and the rules read emptiness as "not
  // given". paths gets the positionals here, and later the leftovers after "--".
  std::vector<std::string> paths;
  bool batch = false;
  bool check = false;
  bool strict = false;
  bool csv = false;
  std::string summary;
  bool compare = false;
  std::string out;
  std::string csvDialect;
  // 0 is also the value when --jobs is absent. Rules that must know whether it was given therefore
  // ask app.count("--jobs") instead, so "--jobs 0" without --batch is refused as well.
  int jobs = 0;
  bool debug = false;
  bool open = false;
  bool edit = false;
  std::string graph;
  std::string strength;
};

// Keeps the order of kPictureFormats; the help's example extension is the first one, and the error
// messages list them in this order.
std::vector<std::string> FormatNames() {
  std::vector<std::string> formats;
  for (const PictureFormat& f : kPictureFormats) formats.push_back(f.name);
  return formats;
}

// Binds each option to a field of o, so o must outlive the parse. The labels put the parser's help
// headings into the help's language.
void AddOptions(CLI::App& app, Options& o) {
  const std::vector<std::string> formats = FormatNames();
  app.get_formatter()->label("Usage", "KULLANIM");
  app.get_formatter()->label("OPTIONS", "SECENEKLER");
  app.get_formatter()->label("Positionals", "BAGIMSIZ DEGISKENLER");
  app.get_formatter()->label("TEXT", "YOL");
  app.get_formatter()->label("INT", "SAYI");
  app.get_formatter()->column_width(26);
  app.footer(Footer());
  // Unknown options are kept instead of thrown, so ParseCommandLine can report them in its own
  // words from app.remaining().
  app.allow_extras();
  app.set_help_flag("-h,--help", "BU YARDIMI YAZAR VE CIKAR")->group(kGroup);
  app.set_version_flag("--version", std::string("tarvelonda ") + TARVELONDA_VERSION,
                       "SURUMU YAZAR VE CIKAR")
      ->group(kGroup);
  app.add_flag("--batch", o.batch,
               "PENCERE ACMADAN, SORU SORMADAN HER YOLDAKI GOREVI\n"
               "CALISTIRIR; HER SORUYA 'ENTER' CEVABI VERILMIS SAYILIR. BIR\n"
               "KLASOR, ICINDEKI BUTUN GOREV DOSYALARI (*.TSK) DEMEKTIR")
      ->group(kGroup);
  app.add_flag("--check", o.check,
               "HER YOLDAKI GOREVI OKUR VE HESAPLAR, HICBIR SEY YAZMAZ; BULUNAN\n"
               "HER HATA, UYARI VE OLASI NEDEN ICIN BIR SATIR YAZAR:\n"
               "YOL:SATIR: HATA|UYARI|NOT: ACIKLAMA")
      ->group(kGroup);
  app.add_flag("--strict", o.strict, "--check ILE: UYARILAR DA HATA SAYILIR (CIKIS DURUMU 1)")
      ->group(kGroup);
  // An int option: a value that is not a number fails in the parser as a conversion error, and a
  // missing value as an argument mismatch. ParseCommandLine words the two differently.
  app.add_option("-j,--jobs", o.jobs,
                 "TOPLU CALISMADA AYNI ANDA CALISAN GOREV SAYISI (0: HER\n"
                 "CEKIRDEK ICIN BIR; VARSAYILAN)")
      ->type_name("SAYI")
      ->group(kGroup);
  app.add_option("--graph", o.graph,
                 "TOPLU CALISMADA HER GOREVIN DAGILIM GRAFIGINI SONUC DOSYASININ\n"
                 "YANINA YAZAR (kalkis.tsk ICIN kalkis." +
                     formats.front() + "): " + CLI::detail::join(formats, ", "))
      ->type_name("BICIM")
      ->group(kGroup);
  app.add_flag("--csv", o.csv,
               "TOPLU CALISMADA HER GOREVIN KESIT TABLOSUNU SONUC DOSYASININ\n"
               "YANINA CSV OLARAK YAZAR (kalkis.tsk ICIN kalkis.csv)")
      ->group(kGroup);
  app.add_option("--summary", o.summary,
                 "TOPLU CALISMADA BUTUN GOREVLERIN OZETINI BU CSV DOSYASINA YAZAR")
      ->type_name("DOSYA")
      ->group(kGroup);
  app.add_option("--csv-dialect", o.csvDialect,
                 "--csv, --summary VE --compare ILE: CSV DOSYALARININ VE\n"
                 "KOPYALANAN TABLONUN BICIMI: " +
                     std::string(kRfc4180Csv.name) +
                     " (VARSAYILAN; VIRGUL,\n"
                     "ONDALIK NOKTA) YA DA " +
                     kTurkishSpreadsheet.name +
                     " (TURKCE EXCEL ICIN: NOKTALI\n"
                     "VIRGUL, ONDALIK VIRGUL, UTF-8 BOM; =, +, -, @ ILE BASLAYAN\n"
                     "METNIN BASINA ' KONUR)")
      ->type_name("BICIM")
      ->group(kGroup);
  app.add_flag("--compare", o.compare,
               "GOREVLERIN DAGILIMLARINI AYNI OLCEKTE, YAN YANA BIR PENCEREDE\n"
               "GOSTERIR; HICBIR SEY YAZMAZ")
      ->group(kGroup);
  app.add_option("--strength", o.strength,
                 "HER GOREVIN SAKIN SUDA BOYUNA MUKAVEMETINI BU GEMI DOSYASINA\n"
                 "(TOML) GORE HESAPLAR; GOREVIN YANINA RAPOR (kalkis.MUK), --csv ILE\n"
                 "EGRILER (kalkis.MUK.csv). --check ILE GEMI DOSYALARINI VE SINIR\n"
                 "ASIMLARINI DENETLER; --compare ILE KESME KUVVETI VE EGILME\n"
                 "MOMENTI EGRILERINI KARSILASTIRIR. --batch VE --out OLMADAN\n"
                 "KOSULU BIR PENCEREDE GOSTERIR; --batch --summary ILE OZETE\n"
                 "MUKAVEMET SUTUNLARINI EKLER")
      ->type_name("GEMI_DOSYASI")
      ->group(kGroup);
  app.add_option("--out", o.out,
                 "--compare YA DA --strength ILE: PENCERE YERINE BU DOSYAYI YAZAR,\n"
                 "UZANTISINA GORE RESIM (png, svg, pdf) YA DA VERI (csv); EKRAN\n"
                 "GEREKMEZ")
      ->type_name("DOSYA")
      ->group(kGroup);
  app.add_flag("--open", o.open,
               "PENCERELI CALISIR; GOREV DOSYASI VERILMEDIYSE BIR DOSYA SECTIRIR\n"
               "(MASAUSTU MENUSU VE DOSYA YONETICISI ICIN)")
      ->group(kGroup);
  app.add_flag("--edit", o.edit,
               "GOREV DUZENLEYICISINI ACAR: YUK TABLOSU, ANINDA DENETIM VE SONUC;\n"
               "GOREV DOSYASI VERILMEDIYSE YENI BIR GOREV")
      ->group(kGroup);
  app.add_flag("--debug", o.debug,
               "PENCERE KUTUPHANESININ (Qt) UYARILARINI DA STANDART HATA CIKISINA\n"
               "YAZAR")
      ->group(kGroup);
  // The one positional takes every path; the empty type name keeps a type label off it in the
  // help.
  app.add_option("YOL", o.paths,
                 "GOREV DOSYASI YA DA KLASOR (PENCERELI CALISMADA ICINDEKI " +
                     std::string(kTaskFileName) + ",\nTOPLU CALISMADA ICINDEKI BUTUN *.TSK)")
      ->type_name("");
}

// "x, y YA DA z" for the picture extensions and, with `data`, CSV.
std::string ExtensionList(const std::vector<std::string>& pictures, bool data) {
  // Example: pictures {"png", "svg"} with data gives ".png", ".svg", ".csv". The last is taken off
  // and put after the joined rest, giving ".png, .svg YA DA .csv"; a single name stands alone.
  std::vector<std::string> names;
  for (const std::string& p : pictures) names.push_back("." + p);
  if (data) names.push_back(std::string(".") + kCsvFormat.name);
  std::string list = names.back();
  if (names.size() > 1) {
    names.pop_back();
    list = CLI::detail::join(names, ", ") + " YA DA " + list;
  }
  return list;
}

// The first rule the options break, in the user's words, or empty. One
// table: a new option adds its rules here. `pictures` are the formats
// this build writes.
std::string BrokenRule(const Options& o, const CLI::App& app,
                       const std::vector<std::string>& pictures) {
  // An empty --graph counts as known; a given name is known when PictureFormatFor finds it, in any
  // case ("SVG" is accepted).
  const bool graphKnown = o.graph.empty() || PictureFormatFor(o.graph);
  // A null format counts as written, so an unknown extension is left to the unknown-extension rule
  // and not reported twice. CSV is data, accepted whatever pictures says; any other format must be
  // among this build's pictures.
  const auto written = [&](const PictureFormat* f) {
    return !f || f == &kCsvFormat ||
           std::find(pictures.begin(), pictures.end(), f->name) != pictures.end();
  };
  // Found from the extension of --out alone; "x.csv.bak" gives none. The unknown-extension rule
  // lists every format, and the cannot-write rule after it lists only this build's, so with
  // pictures {"svg"} "x.PNG" reads ".svg YA DA .csv".
  const PictureFormat* outFormat = FileFormatFor(PathFromUtf8(o.out), true);
  // Every message is built, but only the first broken rule in table order is reported, so the
  // order decides which of several faults the user sees. For example, "--graph gif" without
  // --batch is reported as an unknown format, because that rule comes before the batch-only rule.
  // The last rule refuses a dialect only when --out's extension names a picture, so --compare
  // without --out, or with a .csv file, keeps it.
  const struct {
    bool broken;
    std::string message;
  } rules[] = {
      // The editor's rules first: the windowed run's one-task rule would
      // otherwise answer "--edit a b" in the windowed run's words.
      {o.edit && (o.batch || o.check || o.compare || o.open),
       "--edit; --batch, --check, --compare YA DA --open ILE BIRLIKTE KULLANILAMAZ"},
      {o.edit && o.paths.size() > 1, "--edit TEK GOREV DOSYASI ALIR"},
      {!o.batch && !o.check && !o.compare && o.paths.size() > 1,
       "PENCERELI CALISMA TEK GOREV ALIR; BIRDEN COK GOREV ICIN --batch KULLANIN"},
      {o.batch && o.paths.empty(), "--batch EN AZ BIR GOREV DOSYASI YA DA KLASOR ISTER"},
      {o.check && o.batch, "--check VE --batch BIRLIKTE KULLANILAMAZ"},
      {o.check && o.open, "--check VE --open BIRLIKTE KULLANILAMAZ"},
      {o.check && o.paths.empty(), "--check EN AZ BIR GOREV DOSYASI YA DA KLASOR ISTER"},
      {o.strict && !o.check, "--strict YALNIZ --check ILE GECERLI"},
      {o.compare && (o.batch || o.check || o.open),
       "--compare; --batch, --check YA DA --open ILE BIRLIKTE KULLANILAMAZ"},
      {o.compare && o.paths.empty(), "--compare EN AZ BIR GOREV DOSYASI YA DA KLASOR ISTER"},
      {!o.compare && o.strength.empty() && !o.out.empty(),
       "--out YALNIZ --compare YA DA --strength ILE GECERLI"},
      {!o.strength.empty() && !o.compare && !o.out.empty() &&
           (o.batch || o.check || o.paths.size() > 1),
       "--strength ILE --out TEK GOREV ALIR; --batch YA DA --check ILE KULLANILAMAZ"},
      {!o.out.empty() && !outFormat, "--out ICIN UZANTI " + ExtensionList(FormatNames(), true) +
                                         " OLMALI, '" + o.out + "' BULUNDU"},
      {!o.out.empty() && !written(outFormat),
       "--out ICIN '" + o.out +
           "' BU TARVELONDADA YAZILAMAZ; YAZILABILEN UZANTILAR: " + ExtensionList(pictures, true)},
      {o.jobs < 0, "--jobs ICIN 0 YA DA DAHA BUYUK BIR TAM SAYI GEREKLI"},
      {o.batch && o.open, "--open VE --batch BIRLIKTE KULLANILAMAZ"},
      {!graphKnown, "--graph ICIN BICIM " + CLI::detail::join(FormatNames(), ", ") + " OLMALI, '" +
                        o.graph + "' BULUNDU"},
      {!o.batch && !o.graph.empty(), "--graph YALNIZ --batch ILE GECERLI"},
      {graphKnown && !written(PictureFormatFor(o.graph)),
       "--graph " + o.graph + " BU TARVELONDADA CIZILEMEZ; CIZILEBILEN BICIMLER: " +
           CLI::detail::join(pictures, ", ")},
      {!o.batch && app.count("--jobs") > 0, "--jobs YALNIZ --batch ILE GECERLI"},
      {!o.strength.empty() && (o.edit || o.open || !o.graph.empty() || app.count("--jobs") > 0),
       "--strength; --edit, --open, --graph YA DA --jobs ILE BIRLIKTE KULLANILAMAZ"},
      {!o.batch && o.csv && o.strength.empty(),
       "--csv YALNIZ --batch YA DA --strength ILE GECERLI"},
      {!o.batch && !o.summary.empty(), "--summary YALNIZ --batch ILE GECERLI"},
      {!o.csvDialect.empty() && !CsvDialectNamed(o.csvDialect),
       "--csv-dialect ICIN BICIM " + CLI::detail::join(CsvDialectNames(), ", ") + " OLMALI, '" +
           o.csvDialect + "' BULUNDU"},
      {!o.csvDialect.empty() && !o.csv && o.summary.empty() && !o.compare,
       "--csv-dialect YALNIZ --csv, --summary YA DA --compare ILE GECERLI"},
      {!o.csvDialect.empty() && o.compare &&
           PictureFormatFor(PathUtf8(std::filesystem::path(o.out).extension())),
       "--csv-dialect RESME UYGULANMAZ; YALNIZ --out ILE BIR .csv DOSYASINA YA DA PENCEREDEN "
       "KOPYALANAN TABLOYA"},
  };
  // The paths are looked at only when no rule is broken, so a misuse of options is reported before
  // a missing path.
  for (const auto& rule : rules) {
    if (rule.broken) return rule.message;
  }
  for (const std::string& p : o.paths) {
    // The error_code overloads keep a file-system failure from throwing; exists and is_directory
    // then answer false, and the path is reported as not found.
    std::error_code ec;
    const std::filesystem::path path = PathFromUtf8(p);
    if (o.edit) {
      // A name that is no file yet is a new task, made there on saving;
      // only its folder must be there.
      const std::filesystem::path folder = path.parent_path();
      // "yeni.tsk" has an empty parent and passes; "yok/yeni.tsk" needs the folder "yok", and
      // otherwise names it.
      if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        return "KLASOR BULUNAMADI: '" + PathUtf8(folder) + "'";
      }
    } else if (!std::filesystem::exists(path, ec)) {
      return "YOL BULUNAMADI: '" + p + "'";
    }
  }
  return "";
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err, const std::vector<std::string>& pictures) {
  CommandLine cl;
  Options o;
  CLI::App app(kDescription, "tarvelonda");
  AddOptions(app, o);
  try {
    // CLI11's Success derives from ParseError, so it must be caught first, or help and version
    // would be reported as errors.
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // --help or --version.
    app.exit(e, out, err);
    // exitStatus keeps its default 0, so help and version end the program with success; app.exit
    // has already written their text to out.
    cl.mode = Mode::kExit;
    return cl;
  } catch (const CLI::ParseError& e) {
    cl.mode = Mode::kExit;
    // Tried before the general wordings, since a repeated option is also an ArgumentMismatch and
    // would otherwise read as a missing value.
    if (const std::string twice = GivenTwice(e); !twice.empty()) {
      cl.exitStatus = Usage(err, twice);
      return cl;
    }
    // The parser's own words stay in brackets: they name the option.
    const char* what = dynamic_cast<const CLI::ConversionError*>(&e) ? "SECENEK DEGERI SAYI DEGIL"
                       : dynamic_cast<const CLI::ArgumentMismatch*>(&e)
                           ? "SECENEK DEGERI EKSIK"
                           : "KOMUT SATIRI ANLASILAMADI";
    cl.exitStatus = Usage(err, std::string(what) + " (" + e.what() + ")");
    return cl;
  }

  // Set before the leftover and rule checks, so each early return carries kExit and status 2; only
  // the end of the function sets 0.
  cl.mode = Mode::kExit;
  cl.exitStatus = 2;
  // What the parser did not take: after "--" only paths, which may then
  // begin with a minus sign; before it, options that we do not know.
  bool afterSeparator = false;
  // Example: "--batch --jobs=1 -- kalkis.tsk" leaves kalkis.tsk as a path after the separator,
  // while "-x kalkis.tsk" stops at "-x".
  for (const std::string& arg : app.remaining()) {
    if (afterSeparator) {
      o.paths.push_back(arg);
    } else if (arg == "--") {
      afterSeparator = true;
    } else {
      Usage(err, "BILINMEYEN SECENEK: '" + arg + "'");
      return cl;
    }
  }
  // An empty pictures list means the build writes every format in kPictureFormats.
  if (const std::string broken = BrokenRule(o, app, pictures.empty() ? FormatNames() : pictures);
      !broken.empty()) {
    Usage(err, broken);
    return cl;
  }
  // The rule table lets at most one of check, compare, batch and edit through. This chain picks
  // that one, or the windowed run when none is set.
  cl.mode = o.check     ? Mode::kCheck
            : o.compare ? Mode::kCompare
            : o.batch   ? Mode::kBatch
            : o.edit    ? Mode::kEdit
                        : Mode::kWindows;
  // With --check or --compare the ship only adds to what they show.
  if (!o.strength.empty() && !o.check && !o.compare) cl.mode = Mode::kStrength;
  cl.out = PathFromUtf8(o.out);
  cl.strength = PathFromUtf8(o.strength);
  cl.batch = o.batch;
  cl.strict = o.strict;
  cl.stationCsv = o.csv;
  cl.summary = PathFromUtf8(o.summary);
  // BrokenRule has already refused unknown dialect names, so this lookup finds one; without the
  // option the default dialect stays.
  if (!o.csvDialect.empty()) cl.csvDialect = *CsvDialectNamed(o.csvDialect);
  cl.exitStatus = 0;
  cl.jobs = o.jobs;
  cl.qtNotes = o.debug;
  // --open with a path opens that task directly; only without one is the user asked to choose.
  cl.choose = o.open && o.paths.empty();
  // Stores the format's own name, so "--graph SVG" reaches the run as "svg".
  if (!o.graph.empty()) cl.graph = PictureFormatFor(o.graph)->name;
  // Each path is converted from its UTF-8 text, in the order given on the line.
  for (const std::string& p : o.paths) cl.paths.push_back(PathFromUtf8(p));
  return cl;
}

}  // namespace tarvelonda
