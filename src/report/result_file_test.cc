/*
 * Tests how the result file is written: a golden task's output compared byte for byte, first after
 * the input section alone and then after the result section. Also covers the load rows and the
 * zero total of the input section. Directories, FIFOs and character devices must be refused before
 * anything is written, while a link to an ordinary file is written through. A failed write must
 * surface as an error. Each write test calls CreateResultFile, then WriteInputSection, then
 * WriteResultSection, in that order.
 */
#include "report/result_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "base/error.h"
#include "task/task_file.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

const std::string kGoldenTask = std::string(TARVELONDA_TEST_DATA) + "/golden.TSK";
const std::string kGoldenResult = std::string(TARVELONDA_TEST_DATA) + "/golden.OUT";

TEST(ResultFile, MatchesTheGoldenFileByteForByte) {
  ScratchDir dir;
  const TaskData task = ReadTaskFile(kGoldenTask);
  ResultFile file;
  CreateResultFile(dir.path() / "Tarvelonda.OUT", file);
  // WriteInputSection returns the total load; for the golden task that is 850, which is also the
  // TOPLAM YUK value checked at the end of the input section below.
  EXPECT_EQ(WriteInputSection(file, task), 850);
  // The input section reaches the disk before anything else happens.
  const std::string golden = ReadBytes(kGoldenResult);
  // Reading the file between the two sections proves the input part is already on disk and is an
  // exact prefix of the golden file.
  const std::string inputOnly = ReadBytes(dir.path() / "Tarvelonda.OUT");
  EXPECT_EQ(inputOnly, golden.substr(0, inputOnly.size()));
  EXPECT_TRUE(inputOnly.ends_with("TOPLAM YUK =    850.00\r\n\r\n"));
  // The result section is appended to the same open file, after which the whole file must equal
  // the golden one.
  WriteResultSection(file, task, ComputeDistribution(task));
  EXPECT_EQ(ReadBytes(dir.path() / "Tarvelonda.OUT"), golden);
}

TEST(ResultFile, LoadRowsAndTheEmptyTotal) {
  // A task with no loads; total starts at -1 so the check below shows that InputSectionText really
  // wrote 0.
  TaskData task = MakeTask(0, 40, 5, {});
  double total = -1;
  std::string text = InputSectionText(task, total);
  EXPECT_EQ(total, 0);
  EXPECT_TRUE(text.ends_with(std::string(67, '=') +
                             "\r\n                     TOPLAM YUK =      0.00\r\n\r\n"));

  // The third load must come out as row 3, its numbers with three, three and one decimals in fixed
  // columns.
  task = MakeTask(0, 40, 5, {{1, 2, 3, "A", 0}, {4, 5, 6, "B", 0}, {12.5, 20, 40, "HOLD 1", 0}});
  text = InputSectionText(task, total);
  EXPECT_NE(text.find("\r\n   3     12.500       20.000        40.0        HOLD 1\r\n"),
            std::string::npos);
}

TEST(ResultFile, AnythingButAnOrdinaryFileIsRefusedBeforeWriting) {
  ScratchDir dir;
  // Relative names, like the rest of this test; each entry pairs a name with the kind its error
  // message must report.
  std::filesystem::create_directory("klasor.OUT");
  std::vector<std::pair<std::filesystem::path, std::string>> cases = {{"klasor.OUT", "BIR KLASOR"}};
#ifndef _WIN32
  ASSERT_EQ(mkfifo("boru.OUT", 0600), 0);
  cases.push_back({"boru.OUT", "BIR ADLANDIRILMIS BORU (FIFO)"});
  // /dev/full and /dev/null are reached through links full.OUT and null.OUT, so the refusal must
  // look through a link to the device it names.
  for (const char* device : {"/dev/full", "/dev/null"}) {
    const std::filesystem::path link = std::filesystem::path(device).filename().string() + ".OUT";
    std::filesystem::create_symlink(device, link);
    cases.push_back({link, "BIR KARAKTER AYGITI"});
  }
#endif
  for (const auto& [path, kind] : cases) {
    ResultFile file;
    try {
      CreateResultFile(path, file);
      // ADD_FAILURE rather than FAIL, so the remaining cases still run.
      ADD_FAILURE() << path;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "SONUC DOSYASI '" + path.string() +
                                           "' OLUSTURULAMADI: BU AD " + kind +
                                           "; SIRADAN BIR DOSYA OLMALI");
    }
  }

#ifndef _WIN32
  // A link to an ordinary file is written through. (Windows lets only some
  // users make links.)
  WriteBytes("gercek.OUT", "ESKI");
  // bag.OUT links to gercek.OUT, which already holds other content.
  std::filesystem::create_symlink("gercek.OUT", "bag.OUT");
  ResultFile file;
  CreateResultFile("bag.OUT", file);
  WriteInputSection(file, MakeTask(0, 40, 5, {}));
  // Closing flushes the stream, so ReadBytes sees what was written.
  file.stream.close();
  // The link itself must survive as a link, not be replaced by an ordinary file.
  EXPECT_TRUE(std::filesystem::is_symlink("bag.OUT"));
  EXPECT_TRUE(ReadBytes("gercek.OUT").ends_with("TOPLAM YUK =      0.00\r\n\r\n"));
#endif
}

TEST(ResultFile, AFailedWriteIsAnError) {
  // Only platforms with /dev/full can run this test.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ResultFile full;
  // The stream is opened directly, skipping CreateResultFile, which would refuse the device; path
  // is set separately so the message names full.OUT.
  full.path = "full.OUT";
  full.stream.open("/dev/full", std::ios::binary | std::ios::out);
  try {
    WriteInputSection(full, MakeTask(0, 40, 5, {{0, 40, 80, "A", 0}}));
    FAIL() << "writing to /dev/full succeeded";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "SONUC DOSYASI 'full.OUT' YAZILAMADI: DISKTE YER YOK");
  }
}

}  // namespace
}  // namespace tarvelonda
