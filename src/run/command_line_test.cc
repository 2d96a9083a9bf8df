/*
 * Drives ParseCommandLine with argument lists and checks the CommandLine it returns, together with
 * what it wrote to its two streams. Parse adds the program name, builds argv and captures out and
 * err; it can also pose as a build that writes only some picture formats. Each test first makes
 * kalkis.tsk, and where needed the folder varis, at relative paths, because the parser refuses
 * paths that do not exist. The tables cover the accepted modes, the refusals with status 2, the
 * output formats of each build, and help and version.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "task_writer.h"

namespace tarvelonda {
namespace {

// Keeps the result together with everything written to out and err, so a test can check messages,
// and check that a stream stayed empty.
struct Parsed {
  CommandLine cl;
  std::string out, err;
};

// Parsed as a build that writes the `pictures` formats (empty: all).
Parsed Parse(std::vector<std::string> args, const std::vector<std::string>& pictures = {}) {
  // The parser expects argv[0] to be the program name, so the cases list only the arguments.
  args.insert(args.begin(), "tarvelonda");
  std::vector<const char*> argv;
  // The pointers point into args, which lives until Parse returns, so they outlast the call that
  // reads them.
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  Parsed p{ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, pictures), "",
           ""};
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(ParseCommandLine, Modes) {
  ScratchDir dir;
  // The file is empty because the parser only checks that a path exists and never reads it.
  WriteBytes("kalkis.tsk", "");
  std::filesystem::create_directory("varis");
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    std::vector<std::filesystem::path> paths;
    // Each case gives the expected mode, the paths in the order given, and the job count.
    int jobs;
  };
  // Options may follow the paths, --jobs takes a separate or a joined value, and "--" ends the
  // options. yeni.tsk does not exist, yet --edit accepts it, because for the editor only the
  // folder is checked.
  const Case cases[] = {
      {{}, Mode::kWindows, {}, 0},
      {{"varis"}, Mode::kWindows, {"varis"}, 0},
      {{"kalkis.tsk"}, Mode::kWindows, {"kalkis.tsk"}, 0},
      {{"--batch", "kalkis.tsk", "varis"}, Mode::kBatch, {"kalkis.tsk", "varis"}, 0},
      {{"kalkis.tsk", "--batch", "-j", "3"}, Mode::kBatch, {"kalkis.tsk"}, 3},
      {{"--batch", "--jobs=1", "--", "kalkis.tsk"}, Mode::kBatch, {"kalkis.tsk"}, 1},
      // The editor makes a new task where the name says.
      {{"--edit", "yeni.tsk"}, Mode::kEdit, {"yeni.tsk"}, 0},
      {{"--edit", "varis/yeni.tsk"}, Mode::kEdit, {"varis/yeni.tsk"}, 0},
      {{"--check", "kalkis.tsk", "varis"}, Mode::kCheck, {"kalkis.tsk", "varis"}, 0},
      {{"--compare", "kalkis.tsk", "varis"}, Mode::kCompare, {"kalkis.tsk", "varis"}, 0},
  };
  // The flags that go with a mode reach the run.
  const Parsed strict = Parse({"--check", "--strict", "kalkis.tsk"});
  // --strict is accepted only with --check; a refusal's message is printed with the failure.
  EXPECT_EQ(strict.cl.mode, Mode::kCheck) << strict.err;
  EXPECT_TRUE(strict.cl.strict);
  EXPECT_FALSE(Parse({"--check", "kalkis.tsk"}).cl.strict);
  // --out may come after the path; only its extension is checked, and k.svg need not exist.
  const Parsed out = Parse({"--compare", "kalkis.tsk", "--out", "varis/k.svg"});
  EXPECT_EQ(out.cl.mode, Mode::kCompare) << out.err;
  EXPECT_EQ(out.cl.out, std::filesystem::path("varis/k.svg"));
  // Without --out the path stays empty, which the comparison takes as its window.
  EXPECT_EQ(Parse({"--compare", "kalkis.tsk"}).cl.out, std::filesystem::path());
  const Parsed files = Parse({"--batch", "--csv", "--summary", "varis/ozet.csv", "kalkis.tsk"});
  EXPECT_TRUE(files.cl.stationCsv) << files.err;
  EXPECT_EQ(files.cl.summary, std::filesystem::path("varis/ozet.csv"));
  EXPECT_FALSE(Parse({"--batch", "kalkis.tsk"}).cl.stationCsv);
  // --debug alone is accepted, since with no path the windowed run takes a single task.
  EXPECT_TRUE(Parse({"--debug"}).cl.qtNotes);
  EXPECT_TRUE(Parse({"--open"}).cl.choose);
  // With a path, --open asks nothing and keeps the path.
  EXPECT_FALSE(Parse({"--open", "kalkis.tsk"}).cl.choose);
  EXPECT_EQ(Parse({"--open", "kalkis.tsk"}).cl.paths,
            std::vector<std::filesystem::path>{"kalkis.tsk"});
  EXPECT_FALSE(Parse({}).cl.choose);
  EXPECT_EQ(Parse({"--batch", "--graph", "SVG", "kalkis.tsk"}).cl.graph, "svg");
  EXPECT_EQ(Parse({"--batch", "kalkis.tsk"}).cl.graph, "");
  EXPECT_FALSE(Parse({}).cl.qtNotes);
  // Without --csv-dialect the default dialect stays.
  EXPECT_STREQ(Parse({"--batch", "--csv", "kalkis.tsk"}).cl.csvDialect.name, "rfc4180");
  // Each line uses excel-tr where the rules allow it: with --summary, with --compare and no --out,
  // and with --compare writing a .csv file. Each must parse without error and give the ';'
  // separator.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--batch", "--summary", "o.csv", "--csv-dialect=excel-tr",
                                 "varis"},
        {"--compare", "--csv-dialect", "excel-tr", "kalkis.tsk"},
        {"--compare", "kalkis.tsk", "--out", "k.csv", "--csv-dialect", "excel-tr"}}) {
    const Parsed p = Parse(args);
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.cl.csvDialect.separator, ';') << args[0];
  }
  // The table runs last; err is printed with any wrong mode to show why the line was refused.
  for (const Case& c : cases) {
    const Parsed p = Parse(c.args);
    EXPECT_EQ(p.cl.mode, c.mode) << p.err;
    EXPECT_EQ(p.cl.paths, c.paths);
    EXPECT_EQ(p.cl.jobs, c.jobs);
    EXPECT_EQ(p.err, "");
  }
}

TEST(ParseCommandLine, ErrorsExitWithStatusTwo) {
  ScratchDir dir;
  WriteBytes("kalkis.tsk", "");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bilinmeyen"}, "BILINMEYEN SECENEK: '--bilinmeyen'"},
      {{"-x", "kalkis.tsk"}, "BILINMEYEN SECENEK: '-x'"},
      {{"yok.tsk"}, "YOL BULUNAMADI: 'yok.tsk'"},
      {{"--batch", "kalkis.tsk", "yok"}, "YOL BULUNAMADI: 'yok'"},
      {{"--edit", "yok/yeni.tsk"}, "KLASOR BULUNAMADI: 'yok'"},
      {{"--batch"}, "--batch EN AZ BIR GOREV"},
      {{"kalkis.tsk", "kalkis.tsk"}, "PENCERELI CALISMA TEK GOREV ALIR"},
      {{"--jobs", "2", "kalkis.tsk"}, "--jobs YALNIZ --batch ILE"},
      {{"--batch", "--jobs", "-1", "kalkis.tsk"}, "--jobs ICIN 0 YA DA DAHA BUYUK"},
      {{"--batch", "--jobs", "iki", "kalkis.tsk"}, "SECENEK DEGERI SAYI DEGIL"},
      {{"--batch", "kalkis.tsk", "--jobs"}, "SECENEK DEGERI EKSIK"},
      {{"--batch", "--summary", "a.csv", "--summary", "b.csv", "kalkis.tsk"},
       "--summary SECENEGI 2 KEZ VERILMIS; BIR KEZ VERILEBILIR\n"},
      {{"--batch", "--graph", "gif", "kalkis.tsk"}, "--graph ICIN BICIM png, svg, pdf OLMALI"},
      {{"--graph", "png", "kalkis.tsk"}, "--graph YALNIZ --batch ILE"},
      {{"--open", "--batch", "kalkis.tsk"}, "--open VE --batch BIRLIKTE"},
      {{"--batch", "--csv", "--csv-dialect", "xls", "kalkis.tsk"},
       "--csv-dialect ICIN BICIM rfc4180, excel-tr OLMALI, 'xls' BULUNDU"},
      {{"--batch", "--csv-dialect", "excel-tr", "kalkis.tsk"}, "--csv-dialect YALNIZ --csv"},
      {{"--compare", "--csv-dialect", "excel-tr", "--out", "k.PNG", "kalkis.tsk"},
       "--csv-dialect RESME UYGULANMAZ"},
      {{"--check", "--batch", "kalkis.tsk"}, "--check VE --batch BIRLIKTE KULLANILAMAZ"},
      {{"--check", "--open", "kalkis.tsk"}, "--check VE --open BIRLIKTE KULLANILAMAZ"},
      {{"--check"}, "--check EN AZ BIR GOREV DOSYASI YA DA KLASOR ISTER"},
      {{"--strict", "kalkis.tsk"}, "--strict YALNIZ --check ILE GECERLI"},
      {{"--batch", "--strict", "kalkis.tsk"}, "--strict YALNIZ --check ILE GECERLI"},
      {{"--compare", "--batch", "kalkis.tsk"}, "--compare; --batch, --check YA DA --open ILE"},
      {{"--compare", "--check", "kalkis.tsk"}, "--compare; --batch, --check YA DA --open ILE"},
      {{"--compare", "--open", "kalkis.tsk"}, "--compare; --batch, --check YA DA --open ILE"},
      {{"--compare"}, "--compare EN AZ BIR GOREV DOSYASI YA DA KLASOR ISTER"},
      {{"--batch", "--out", "k.svg", "kalkis.tsk"},
       "--out YALNIZ --compare YA DA --strength ILE GECERLI"},
      {{"--out", "k.csv", "kalkis.tsk"}, "--out YALNIZ --compare YA DA --strength ILE GECERLI"},
      {{"--edit", "--batch", "kalkis.tsk"}, "--edit; --batch, --check, --compare YA DA --open"},
      {{"--edit", "--compare", "kalkis.tsk"}, "--edit; --batch, --check, --compare YA DA --open"},
      {{"--edit", "--open"}, "--edit; --batch, --check, --compare YA DA --open"},
      {{"--edit", "kalkis.tsk", "yeni.tsk"}, "--edit TEK GOREV DOSYASI ALIR"},
      {{"--csv", "kalkis.tsk"}, "--csv YALNIZ --batch YA DA --strength ILE GECERLI"},
      {{"--check", "--csv", "kalkis.tsk"}, "--csv YALNIZ --batch YA DA --strength ILE GECERLI"},
      {{"--summary", "ozet.csv", "kalkis.tsk"}, "--summary YALNIZ --batch ILE GECERLI"},
      {{"--compare", "--summary", "ozet.csv", "kalkis.tsk"}, "--summary YALNIZ --batch ILE"},
  };
  // Each case must end with kExit and status 2, its message after "HATA: " in err, the help hint,
  // and nothing on out. The match is by substring, so a case may give only the start of a message;
  // the --summary case ends with "\n" to pin the whole line.
  for (const auto& c : cases) {
    const Parsed p = Parse(c.args);
    EXPECT_EQ(p.cl.mode, Mode::kExit) << c.message;
    EXPECT_EQ(p.cl.exitStatus, 2) << c.message;
    EXPECT_NE(p.err.find("HATA: " + c.message), std::string::npos) << p.err;
    EXPECT_NE(p.err.find("tarvelonda --help"), std::string::npos) << p.err;
    EXPECT_EQ(p.out, "");
  }
}

// An extension names its format in any case; a format that this build
// cannot write is a command-line error, found before any work, with the
// same status in every build.
TEST(ParseCommandLine, OutputFormatsInAnyCaseAndAsTheBuildWrites) {
  ScratchDir dir;
  WriteBytes("kalkis.tsk", "");
  // all is empty, which Parse passes on as "every format"; the other two builds write only the
  // formats they list.
  const std::vector<std::string> all, noWindows = {"svg"}, win32 = {"png", "svg"};
  const struct {
    std::vector<std::string> args;
    // A reference, because every case points at one of the three lists above.
    const std::vector<std::string>& build;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {{"--compare", "kalkis.tsk", "--out", "x.CSV"}, all, ""},
      {{"--compare", "kalkis.tsk", "--out", "x.PNG"}, all, ""},
      {{"--compare", "kalkis.tsk", "--out", "x.Svg"}, all, ""},
      {{"--compare", "kalkis.tsk", "--out", "x.Pdf"}, all, ""},
      {{"--compare", "kalkis.tsk", "--out", "x.Svg"}, noWindows, ""},
      {{"--compare", "kalkis.tsk", "--out", "x.cSv"}, noWindows, ""},
      {{"--compare", "kalkis.tsk", "--out", "x.PNG"}, win32, ""},
      {{"--batch", "--graph", "PNG", "kalkis.tsk"}, win32, ""},
      {{"--compare", "kalkis.tsk", "--out", "x.tsk"},
       all,
       "--out ICIN UZANTI .png, .svg, .pdf YA DA .csv OLMALI, 'x.tsk' BULUNDU"},
      {{"--compare", "kalkis.tsk", "--out", "x.csv.bak"}, all, "--out ICIN UZANTI"},
      {{"--compare", "kalkis.tsk", "--out", "x.PNG"},
       noWindows,
       "--out ICIN 'x.PNG' BU TARVELONDADA YAZILAMAZ; YAZILABILEN UZANTILAR: .svg YA DA .csv"},
      {{"--compare", "kalkis.tsk", "--out", "k.pdf"},
       win32,
       "--out ICIN 'k.pdf' BU TARVELONDADA YAZILAMAZ; YAZILABILEN UZANTILAR: .png, .svg YA DA "
       ".csv"},
      {{"--batch", "--graph", "Pdf", "kalkis.tsk"},
       win32,
       "--graph Pdf BU TARVELONDADA CIZILEMEZ; CIZILEBILEN BICIMLER: png, svg"},
      {{"--batch", "--graph", "png", "kalkis.tsk"},
       noWindows,
       "--graph png BU TARVELONDADA CIZILEMEZ"},
  };
  // An accepted case must leave a run mode and an empty err; a refused one leaves status 2 and its
  // message after "HATA: ". For example, with noWindows "x.PNG" names a known format that this
  // build does not write, so the refusal lists ".svg YA DA .csv".
  for (const auto& c : cases) {
    const Parsed p = Parse(c.args, c.build);
    // The last two arguments name the row in a failure message, for example "x.PNG --out".
    const std::string row = c.args.back() + " " + c.args[c.args.size() - 2];
    if (c.refusal.empty()) {
      EXPECT_NE(p.cl.mode, Mode::kExit) << row << ": " << p.err;
      EXPECT_EQ(p.err, "") << row;
    } else {
      EXPECT_EQ(p.cl.exitStatus, 2) << row;
      EXPECT_NE(p.err.find("HATA: " + c.refusal), std::string::npos) << row << ": " << p.err;
    }
  }
}

TEST(ParseCommandLine, HelpAndVersion) {
  // Help and version are no errors: both end with kExit and status 0, and write to out.
  const Parsed help = Parse({"--help"});
  EXPECT_EQ(help.cl.mode, Mode::kExit);
  EXPECT_EQ(help.cl.exitStatus, 0);
  for (const char* text : {"KULLANIM", "--batch", "--version", "--jobs", "GOREV_DOSYASI",
                           "--csv-dialect", "excel-tr"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text << "\n" << help.out;
  }
  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.cl.mode, Mode::kExit);
  EXPECT_EQ(version.cl.exitStatus, 0);
  // The expected line uses the same macro the build compiles in, so the test holds for any
  // version, the default "0" included.
  EXPECT_EQ(version.out, std::string("tarvelonda ") + TARVELONDA_VERSION + "\n");
}

}  // namespace
}  // namespace tarvelonda
