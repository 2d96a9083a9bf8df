/*
 * Tests ReadShip on a small ship: a TOML file that names a lightship task, a Bonjean CSV and an
 * allowables CSV, all read from beside it. The fixture writes the four files into a scratch
 * folder, lets a test replace any of them or leave one unwritten, and then reads the ship. The
 * tests cover the values parsed, the defaults when optional keys are absent, non-ASCII text in
 * strings and comments, and a table of faults whose messages must name the file and the line.
 */
#include "strength/ship_file.h"

#include <gtest/gtest.h>

#include <map>

#include "base/error.h"
#include "run/strength_run.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

// The lightship and allowables files are optional: the defaults test drops both keys and both
// files.
const std::string kShip =
    "ad = \"M/V DENEME\"\n"
    "boy = 40\n"
    "yogunluk = 1.0\n"
    "bos_gemi = \"bos.tsk\"\n"
    "bonjean = \"bonjean.csv\"\n"
    "sinirlar = \"sinirlar.csv\"\n";
// There are two stations, at x = 0 and x = 40, with each row's station given by its X. The empty
// line and the blanks after commas are read past, and lines end in CRLF.
const std::string kBonjean =
    "X_M,DRAFT_M,ALAN_M2\r\n"
    "0,0,0\r\n"
    "0,2,10\r\n"
    "\r\n"
    "40, 0, 0\r\n"
    "40, 1.5, 6\r\n"
    "40, 3, 12.5\r\n";
// There are two rows with only the five sea columns, so hasAllowables holds but hasHarbour does
// not.
const std::string kAllowables =
    "X_M,KESME_ARTI_T,KESME_EKSI_T,MOMENT_ARTI_TM,MOMENT_EKSI_TM\n"
    "10,50,40,300,200\n"
    "30,60,45,350,250\n";

// The four files of a small ship in a scratch folder, with any of them
// replaced.
class ShipFileTest : public testing::Test {
 protected:
  // Each call writes every file anew. The text "-" leaves that file unwritten, so a test can check
  // a missing file.
  ShipData Read(const std::map<std::string, std::string>& replaced = {}) {
    std::map<std::string, std::string> files{{"GEMI.toml", kShip},
                                             {"bonjean.csv", kBonjean},
                                             {"sinirlar.csv", kAllowables},
                                             {"bos.tsk", FormText(Form{})}};
    for (const auto& [name, text] : replaced) files[name] = text;
    for (const auto& [name, text] : files) {
      if (text != "-") WriteBytes(dir_.path() / name, text);
    }
    return ReadShip(dir_.path() / "GEMI.toml");
  }
  ScratchDir dir_;
};

TEST_F(ShipFileTest, ReadsTheShipAndTheFilesItNamesBesideIt) {
  const ShipData ship = Read();
  EXPECT_EQ(ship.name, "M/V DENEME");
  EXPECT_EQ(ship.length, 40);
  EXPECT_EQ(ship.density, 1.0);
  ASSERT_EQ(ship.lightship.size(), 1u);
  // The lightship is the default Form's task, whose one load weighs 80.
  EXPECT_EQ(ship.lightship[0].weight, 80);
  ASSERT_EQ(ship.stations.size(), 2u);
  EXPECT_EQ(ship.stations[1].x, 40);
  EXPECT_EQ(ship.stations[1].draft, (std::vector<double>{0, 1.5, 3}));
  EXPECT_EQ(ship.stations[1].area, (std::vector<double>{0, 6, 12.5}));
  EXPECT_EQ(ship.stations[1].line, 5);
  ASSERT_TRUE(ship.hasAllowables);
  EXPECT_FALSE(ship.allowables.hasHarbour);
  ASSERT_EQ(ship.allowables.rows.size(), 2u);
  // momentSag 250 is the second row's fifth column, MOMENT_EKSI_TM.
  EXPECT_EQ(ship.allowables.rows[1].momentSag, 250);
}

TEST_F(ShipFileTest, OptionalKeysHaveTheirDefaultsAndHarbourColumnsAreRead) {
  const ShipData ship = Read({{"GEMI.toml", "ad = \"A\"\nboy = 40.5\nbonjean = \"bonjean.csv\"\n"},
                              {"sinirlar.csv", "-"},
                              {"bos.tsk", "-"}});
  // Without yogunluk the density is 1.025.
  EXPECT_EQ(ship.density, 1.025);
  EXPECT_TRUE(ship.lightship.empty());
  EXPECT_FALSE(ship.hasAllowables);
  const Allowables a = ParseAllowablesCsv(
      "X_M,KESME_ARTI_T,KESME_EKSI_T,MOMENT_ARTI_TM,MOMENT_EKSI_TM,KESME_ARTI_T_LIMAN,"
      "KESME_EKSI_T_LIMAN,MOMENT_ARTI_TM_LIMAN,MOMENT_EKSI_TM_LIMAN\n0,1,2,3,4,5,6,7,8\n",
      "s.csv");
  ASSERT_TRUE(a.hasHarbour);
  // The values count 0 to 8 along the columns, so harbour[3] = 8 shows that harbour holds the four
  // harbour columns in header order, starting from column 6.
  EXPECT_EQ(a.rows[0].harbour[3], 8);
}

TEST_F(ShipFileTest, TurkishLettersInStringsAndCommentsReadAsTheyAre) {
  const std::string name =
      "M/V \xC5\x9E\xC3\x9CKR\xC3\x9C \xC4\xB0\xC4\x9E\xC3\x87 \xF0\x9F\x9A\xA2";
  // Non-ASCII bytes in comments and in a double-quoted string come through unchanged. A
  // triple-quoted string is accepted for bonjean.
  const ShipData ship =
      Read({{"GEMI.toml", "\xEF\xBB\xBF# \xC3\xB6rnek gemi \xC4\xB1\nad = \"" + name +
                              "\"  # \xC5\x9F"
                              "ey\nboy = 40\nbonjean = \"\"\"bonjean.csv\"\"\"\n"},
            {"sinirlar.csv", "-"}});
  EXPECT_EQ(ship.name, name);
  // A multi-line string, its line-ending backslash taking the blanks
  // after it.
  const ShipData joined =
      Read({{"GEMI.toml",
             "ad = \"\"\"\n\xC5\x9E\\\n  \xC3\x9C\"\"\"\nboy = 1\nbonjean = 'bonjean.csv'\n"},
            {"sinirlar.csv", "-"}});
  EXPECT_EQ(joined.name, "\xC5\x9E\xC3\x9C");
}

// Every fault names its file and line; `says` is part of the message.
struct BadFile {
  const char* file;
  std::string text;
  // Only this part of the location is matched, from the file name's closing quote onward, so the
  // folder in front of it does not matter.
  std::string where;  // "<FILE KIND> '<name>', SATIR <n>"
  const char* says;
};

TEST_F(ShipFileTest, EveryFaultNamesTheFileAndTheLine) {
  const BadFile cases[] = {
      {"GEMI.toml", "ad = \"A\"\nboy = 40\n", "GEMI.toml', SATIR 3", "'bonjean' ANAHTARI EKSIK"},
      {"GEMI.toml", "boy = 40\nbonjean = \"bonjean.csv\"\n", "GEMI.toml', SATIR 3",
       "'ad' ANAHTARI EKSIK"},
      {"GEMI.toml", kShip + "genislik = 20\n", "GEMI.toml', SATIR 7",
       "BILINMEYEN ANAHTAR 'genislik'"},
      {"GEMI.toml", "ad = \"A\"\nboy = \"40\"\n", "GEMI.toml', SATIR 2", "'boy' BIR SAYI OLMALI"},
      {"GEMI.toml", "ad = \"A\"\nboy = -4\n", "GEMI.toml', SATIR 2", "SIFIRDAN BUYUK OLMALI"},
      {"GEMI.toml", "ad = \"A\"\nboy = nan\n", "GEMI.toml', SATIR 2", "SIFIRDAN BUYUK OLMALI"},
      {"GEMI.toml", "ad = 5\n", "GEMI.toml', SATIR 1", "'ad' BIR METIN OLMALI"},
      {"GEMI.toml", "ad = \"A\"\nboy = 40\nboy = 41\n", "GEMI.toml', SATIR 3",
       "TOML OLARAK OKUNAMADI"},
      {"GEMI.toml", "ad = \"A\"\nboy = 40\nbonjean = \"yok.csv\"\n", "GEMI.toml', SATIR 3",
       "BONJEAN DOSYASI '"},
      {"sinirlar.csv", "-", "GEMI.toml', SATIR 6", "SINIR DOSYASI '"},
      {"bos.tsk", "-", "GEMI.toml', SATIR 4", "BOS GEMI DOSYASI '"},
      {"GEMI.toml", "ad = \"A\"\nboy = 40\nbonjean = '\xC5\x9E.csv'\n", "GEMI.toml', SATIR 3",
       "SUTUN 12: ASCII DISI HARF YALNIZ CIFT TIRNAKLI METINDE YA DA YORUMDA OLABILIR"},
      {"GEMI.toml", "ad = \"A\xFF\"\n", "GEMI.toml', SATIR 1", "SUTUN 8: GECERLI UTF-8 DEGIL"},
      {"GEMI.toml", "# \xC3\xB6\nad = \"A\\\xC3\xB6\"\n", "GEMI.toml', SATIR 2",
       "SUTUN 8: TERS BOLUDEN SONRA ASCII DISI HARF GELEMEZ"},
      {"bonjean.csv", "X_M,DRAFT,ALAN_M2\n0,0,0\n", "bonjean.csv', SATIR 1",
       "BASLIK 'X_M,DRAFT_M,ALAN_M2' OLMALI, 'X_M,DRAFT,ALAN_M2' BULUNDU"},
      {"bonjean.csv", "", "bonjean.csv', SATIR 1", "DOSYA BOS"},
      {"bonjean.csv", "X_M,DRAFT_M,ALAN_M2\n0,0,0\n0,1,x1\n", "bonjean.csv', SATIR 3",
       "SUTUN 3 (ALAN_M2): 'x1' SAYI DEGIL"},
      {"bonjean.csv", "X_M,DRAFT_M,ALAN_M2\n0,0,0\n0,1\n", "bonjean.csv', SATIR 3",
       "3 ALAN OLMALI, 2 BULUNDU"},
      {"bonjean.csv", "X_M,DRAFT_M,ALAN_M2\n0,0,0\n0,2,5\n0,1,6\n", "bonjean.csv', SATIR 4",
       "SUTUN 2 (DRAFT_M): DRAFTLAR ISTASYON ICINDE ARTAN SIRADA OLMALI"},
      {"bonjean.csv", "X_M,DRAFT_M,ALAN_M2\n0,0,0\n0,1,5\n0,2,4\n", "bonjean.csv', SATIR 4",
       "SUTUN 3 (ALAN_M2): ALAN DRAFTLA AZALAMAZ"},
      {"bonjean.csv", "X_M,DRAFT_M,ALAN_M2\n0,0,0\n0,1,5\n9,1,5\n9,2,6\n", "bonjean.csv', SATIR 4",
       "ILK SATIRI DRAFT 0, ALAN 0 OLMALI"},
      {"bonjean.csv", "X_M,DRAFT_M,ALAN_M2\n9,0,0\n9,1,5\n0,0,0\n0,2,6\n", "bonjean.csv', SATIR 4",
       "SUTUN 1 (X_M): ISTASYONLAR X'E GORE ARTAN SIRADA OLMALI"},
      {"bonjean.csv", "X_M,DRAFT_M,ALAN_M2\n0,0,0\n0,1,5\n\n", "bonjean.csv', SATIR 3",
       "EN AZ IKI ISTASYON GEREKLI, 1 BULUNDU"},
      {"bonjean.csv", "X_M,DRAFT_M,ALAN_M2\n0,0,0\n9,0,0\n9,1,5\n", "bonjean.csv', SATIR 3",
       "ONCEKI ISTASYON (X = 0.000 m) TEK SATIR"},
      {"sinirlar.csv", "X_M,KESME_ARTI_T,KESME_EKSI_T,MOMENT_ARTI_TM\n0,1,1,1\n",
       "sinirlar.csv', SATIR 1", "BASLIK 'X_M,KESME_ARTI_T,KESME_EKSI_T"},
      {"sinirlar.csv", kAllowables + "30,1,1,1,1\n", "sinirlar.csv', SATIR 4",
       "SUTUN 1 (X_M): X DEGERLERI ARTAN SIRADA OLMALI"},
      {"sinirlar.csv", kAllowables + "40,1,0,1,1\n", "sinirlar.csv', SATIR 4",
       "SUTUN 3 (KESME_EKSI_T): SINIR DEGERI SIFIRDAN BUYUK OLMALI"},
      {"sinirlar.csv", kAllowables + "40,1,1,1\n", "sinirlar.csv', SATIR 4",
       "5 ALAN OLMALI, 4 BULUNDU"},
      {"sinirlar.csv", "X_M,KESME_ARTI_T,KESME_EKSI_T,MOMENT_ARTI_TM,MOMENT_EKSI_TM\n",
       "sinirlar.csv', SATIR 1", "BASLIKTAN SONRA EN AZ BIR SATIR GEREKLI"},
      {"bos.tsk", "BOS GEMI\n", "bos.tsk', SATIR", "GOREV DOSYASI"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.says);
    try {
      Read({{c.file, c.text}});
      // Reaching this line means no Error was thrown for a case that must fail.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.where), std::string::npos) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    // The folder is the current one, which Windows does not remove.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      // The entries go, but the folder stays. Otherwise a file written for one case would still be
      // there for the next case that expects it to be missing.
      std::filesystem::remove_all(entry.path());
    }
  }
}

}  // namespace
}  // namespace tarvelonda
