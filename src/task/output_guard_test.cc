#include "task/output_guard.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

TEST(OutputGuard, NoOutputReplacesTheTask) {
  ScratchDir dir;
  WriteBytes("kalkis.png", "GOREV");
  EXPECT_THROW(RefuseOverwritingTask("kalkis.png", "kalkis.png", "RESIM"), Error);
  EXPECT_THROW(RefuseOverwritingTask(dir.path() / "kalkis.png", "./kalkis.png", "RESIM"), Error);
#ifndef _WIN32
  std::filesystem::create_symlink("kalkis.png", "bag.png");
  try {
    RefuseOverwritingTask("bag.png", "kalkis.png", "RESIM");
    ADD_FAILURE() << "a link to the task was taken for another file";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "RESIM 'bag.png' YAZILMADI: BU DOSYA GOREV DOSYASININ KENDISI ('kalkis.png')");
  }
#endif
  // Another file, or one that does not exist yet, is fine.
  WriteBytes("varis.png", "");
  EXPECT_NO_THROW(RefuseOverwritingTask("varis.png", "kalkis.png", "RESIM"));
  EXPECT_NO_THROW(RefuseOverwritingTask("yeni.png", "kalkis.png", "RESIM"));
  EXPECT_EQ(ReadBytes("kalkis.png"), "GOREV");
}

// The one guard, as a run claims its outputs: each clash refused with its
// reason, the run's own files claimed again by the same task passing.
TEST(OutputGuard, TheRunsOutputsNeverReplaceATaskOrEachOther) {
  ScratchDir dir;
  const std::string task = FormText(Form{});
  WriteBytes("kalkis.tsk", task);
  WriteBytes("gemi.csv", task);                   // a task in the run, not named .TSK
  WriteBytes("bozuk.dat", task.substr(0, 40));    // a task in the run the reader refuses
  WriteBytes("gorev4.csv", task);                 // a task not in the run
  WriteBytes("eski.csv", "KESIT,X_M,Q_T_M\r\n");  // an earlier output
  WriteBytes("eski.OUT", "SONUC\r\n");
  RunOutputs outputs({dir.path() / "kalkis.tsk", "gemi.csv", "bozuk.dat"});
  outputs.Claim("kalkis.OUT", "SONUC DOSYASI", "kalkis.tsk");
  outputs.Claim("kalkis.csv", "CSV DOSYASI", "kalkis.tsk");
  const struct {
    std::filesystem::path output;
    const char* what;
    std::filesystem::path task;
    std::string reason;  // empty: written
  } cases[] = {
      {"kalkis.tsk", "OZET DOSYASI", "",
       "BU DOSYA GOREV DOSYASININ KENDISI ('" + (dir.path() / "kalkis.tsk").string() + "')"},
      {"gemi.csv", "CSV DOSYASI", "gemi.csv", "BU DOSYA GOREV DOSYASININ KENDISI ('gemi.csv')"},
      {"./bozuk.dat", "RESIM", "", "BU DOSYA GOREV DOSYASININ KENDISI ('bozuk.dat')"},
      {"gorev4.csv", "OZET DOSYASI", "", "BU DOSYA BIR GOREV DOSYASI"},
      {"ozet.tsk", "OZET DOSYASI", "", "ADI GOREV DOSYASI UZANTISI (.TSK) TASIYOR"},
      {"ozet.TSK", "OZET DOSYASI", "", "ADI GOREV DOSYASI UZANTISI (.TSK) TASIYOR"},
      {"ozet.Tsk", "RESIM", "", "ADI GOREV DOSYASI UZANTISI (.TSK) TASIYOR"},
      {"kalkis.csv", "OZET DOSYASI", "",
       "AYNI CALISMADA 'kalkis.tsk' ICIN CSV DOSYASI OLARAK YAZILIYOR"},
      {dir.path() / "kalkis.OUT", "SONUC DOSYASI", "gemi.csv",
       "AYNI CALISMADA 'kalkis.tsk' ICIN SONUC DOSYASI OLARAK YAZILIYOR"},
      {"kalkis.csv", "RESIM", "kalkis.tsk",
       "AYNI CALISMADA 'kalkis.tsk' ICIN CSV DOSYASI OLARAK YAZILIYOR"},
      // A task named twice writes its own files again.
      {dir.path() / "kalkis.csv", "CSV DOSYASI", dir.path() / "kalkis.tsk", ""},
      {"eski.csv", "OZET DOSYASI", "", ""},
      {"eski.OUT", "SONUC DOSYASI", "kalkis.tsk", ""},
      {"yeni.png", "RESIM", "kalkis.tsk", ""},
  };
  for (const auto& c : cases) {
    try {
      outputs.Claim(c.output, c.what, c.task);
      EXPECT_EQ(c.reason, "") << c.output << " was not refused";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string(c.what) + " '" + c.output.string() + "' YAZILMADI: " + c.reason);
    }
  }
#ifndef _WIN32
  // Links lead to the task they name: a symbolic one through its name, a
  // hard one through the file itself.
  std::filesystem::create_symlink("kalkis.tsk", "bag.png");
  std::filesystem::create_hard_link("bozuk.dat", "sert.png");
  EXPECT_THROW(outputs.Claim("bag.png", "RESIM"), Error);
  EXPECT_THROW(outputs.Claim("sert.png", "RESIM"), Error);
#endif
  EXPECT_EQ(ReadBytes("kalkis.tsk"), task);
}

// The other files a run reads (a ship's tables) are never written over,
// by any name of theirs.
TEST(OutputGuard, TheRunsInputsAreNeverReplaced) {
  ScratchDir dir;
  WriteBytes("bonjean.csv", "X_M,DRAFT_M,ALAN_M2\n");
  RunOutputs outputs({"kalkis.tsk"}, {dir.path() / "bonjean.csv"});
  for (const std::filesystem::path& name :
       {std::filesystem::path("bonjean.csv"), std::filesystem::path("./bonjean.csv")}) {
    try {
      outputs.Claim(name, "CSV DOSYASI");
      ADD_FAILURE() << name << " was not refused";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("BIR GIRDI DOSYASI"), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(outputs.Claim("kosul.csv", "CSV DOSYASI"));
  EXPECT_EQ(ReadBytes("bonjean.csv"), "X_M,DRAFT_M,ALAN_M2\n");
}

}  // namespace
}  // namespace tarvelonda
