/*
 * Checks the output helpers against fixed cases: SystemReason's words for common error codes, the
 * names BesideResult builds, and WriteWholeFile replacing a file, failing in a missing folder and
 * refusing a folder name.
 */
#include "base/output_file.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

TEST(OutputFile, SystemReasonsInTheProgramsVoice) {
  const struct {
    std::errc code;
    const char* words;
  } cases[] = {
      {std::errc::permission_denied, "IZIN YOK"},
      {std::errc::operation_not_permitted, "IZIN YOK"},
      {std::errc::read_only_file_system, "DOSYA SISTEMI SALT OKUNUR"},
      {std::errc::no_space_on_device, "DISKTE YER YOK"},
      {std::errc::no_such_file_or_directory, "KLASOR YOK"},
      {std::errc::is_a_directory, "BU AD BIR KLASOR"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemReason(std::make_error_code(c.code)), c.words);
  }
  // An unlisted code such as io_error gets only the fixed prefix, because the rest is the system's
  // own message and differs between platforms.
  EXPECT_EQ(SystemReason(std::make_error_code(std::errc::io_error)).rfind("SISTEM HATASI: ", 0),
            0u);
}

TEST(OutputFile, BesideTheResult) {
  EXPECT_EQ(BesideResult("/a/kalkis.OUT", "_girdi", ".png"),
            std::filesystem::path("/a/kalkis_girdi.png"));
  // stem() drops only the last extension, so "yaz.2026" stays whole in the new name.
  EXPECT_EQ(BesideResult("/a/yaz.2026.OUT", "", ".svg"), std::filesystem::path("/a/yaz.2026.svg"));
  EXPECT_EQ(BesideResult("balast.OUT", "", ".csv"), std::filesystem::path("balast.csv"));
}

TEST(OutputFile, WholeFilesAndTheirFailures) {
  ScratchDir dir;
  WriteWholeFile("a.csv", "1,2\r\n", "CSV");
  EXPECT_EQ(ReadBytes("a.csv"), "1,2\r\n");
  // The shorter second write must leave "3" alone, which shows the file is truncated rather than
  // overwritten in place.
  WriteWholeFile("a.csv", "3", "CSV");
  EXPECT_EQ(ReadBytes("a.csv"), "3");
  try {
    WriteWholeFile(dir.path() / "yok" / "a.csv", "x", "CSV");
    ADD_FAILURE() << "a file in a missing folder was written";
  } catch (const Error& e) {
    // The folder "yok" does not exist, so LastSystemReason answers KLASOR YOK before it looks at
    // errno.
    EXPECT_EQ(std::string(e.what()),
              "CSV '" + (dir.path() / "yok" / "a.csv").string() + "' OLUSTURULAMADI: KLASOR YOK");
  }
  std::filesystem::create_directory("klasor.csv");
  // A folder with a file-like name must be refused before any stream is opened on it.
  EXPECT_THROW(WriteWholeFile("klasor.csv", "x", "CSV"), Error);
}

}  // namespace
}  // namespace tarvelonda
