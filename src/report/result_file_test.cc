#include "report/result_file.h"

#include <gtest/gtest.h>

#include "error.h"
#include "run/task_file.h"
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
  EXPECT_EQ(WriteInputSection(file, task), 850);
  // The input section reaches the disk before anything else happens.
  const std::string golden = ReadBytes(kGoldenResult);
  const std::string inputOnly = ReadBytes(dir.path() / "Tarvelonda.OUT");
  EXPECT_EQ(inputOnly, golden.substr(0, inputOnly.size()));
  EXPECT_TRUE(inputOnly.ends_with("TOPLAM YUK =    850.00\r\n\r\n"));
  WriteResultSection(file, task, ComputeDistribution(task));
  EXPECT_EQ(ReadBytes(dir.path() / "Tarvelonda.OUT"), golden);
}

TEST(ResultFile, LoadRowsAndTheEmptyTotal) {
  TaskData task = MakeTask(0, 40, 5, {});
  double total = -1;
  std::string text = InputSectionText(task, total);
  EXPECT_EQ(total, 0);
  EXPECT_TRUE(text.ends_with(std::string(67, '=') +
                             "\r\n                     TOPLAM YUK =      0.00\r\n\r\n"));

  task = MakeTask(0, 40, 5, {{1, 2, 3, "A", 0}, {4, 5, 6, "B", 0}, {12.5, 20, 40, "HOLD 1", 0}});
  text = InputSectionText(task, total);
  EXPECT_NE(text.find("\r\n   3     12.500       20.000        40.0        HOLD 1\r\n"),
            std::string::npos);
}

TEST(ResultFile, UnwritableFilesAreErrors) {
  ScratchDir dir;
  const TaskData task = MakeTask(0, 40, 5, {{0, 40, 80, "A", 0}});
  std::filesystem::create_directory(dir.path() / "Tarvelonda.OUT");
  ResultFile file;
  EXPECT_THROW(CreateResultFile(dir.path() / "Tarvelonda.OUT", file), Error);

  if (std::filesystem::exists("/dev/full")) {
    std::filesystem::create_symlink("/dev/full", dir.path() / "full.OUT");
    ResultFile full;
    CreateResultFile(dir.path() / "full.OUT", full);
    try {
      WriteInputSection(full, task);
      FAIL() << "writing to /dev/full succeeded";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                "SONUC DOSYASI '" + (dir.path() / "full.OUT").string() + "' YAZILAMADI");
    }
  }
}

}  // namespace
}  // namespace tarvelonda
