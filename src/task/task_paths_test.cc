/*
 * Tests that PathInDirectory adds a separator on either platform, even after a root. Tests
 * PathsFor's naming rule for empty, folder, file, relative and absolute targets inside a scratch
 * working folder. Tests that PathsFor refuses task names whose extension is .OUT in any case.
 */
#include "task/task_paths.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

TEST(PathInDirectory, AddsTheSeparatorEvenAfterARoot) {
#ifdef _WIN32
  EXPECT_EQ(PathInDirectory("C:\\gemi", "Tarvelonda.TSK").string(), "C:\\gemi\\Tarvelonda.TSK");
  // A root already ends in a separator, so two separators follow each other.
  EXPECT_EQ(PathInDirectory("C:\\", "Tarvelonda.OUT").string(), "C:\\\\Tarvelonda.OUT");
#else
  EXPECT_EQ(PathInDirectory("/home/gemi", "Tarvelonda.TSK").string(), "/home/gemi/Tarvelonda.TSK");
  EXPECT_EQ(PathInDirectory("/", "Tarvelonda.OUT").string(), "//Tarvelonda.OUT");
#endif
}

TEST(PathsFor, NamingRule) {
  // The relative targets below are expected to resolve under dir.path(), the working folder during
  // the test.
  ScratchDir dir;
  std::filesystem::create_directories("kosullar/kalkis");
  const std::filesystem::path here = dir.path();
  struct Case {
    std::string target;
    std::filesystem::path task;
    std::filesystem::path result;
  };
  // A trailing separator and "." give the same paths as the plain folder name, only the last
  // extension is replaced, and ".." is resolved by text alone.
  const Case cases[] = {
      {"", here / "Tarvelonda.TSK", here / "Tarvelonda.OUT"},
      {"kosullar/kalkis", here / "kosullar/kalkis/Tarvelonda.TSK",
       here / "kosullar/kalkis/Tarvelonda.OUT"},
      {"kosullar/kalkis/", here / "kosullar/kalkis/Tarvelonda.TSK",
       here / "kosullar/kalkis/Tarvelonda.OUT"},
      {".", here / "Tarvelonda.TSK", here / "Tarvelonda.OUT"},
      {"varis.TSK", here / "varis.TSK", here / "varis.OUT"},
      {"kalkis.tsk", here / "kalkis.tsk", here / "kalkis.OUT"},
      {"balast", here / "balast", here / "balast.OUT"},
      {"yaz.2026.kalkis.tsk", here / "yaz.2026.kalkis.tsk", here / "yaz.2026.kalkis.OUT"},
      {"./kosullar/../kalkis.tsk", here / "kalkis.tsk", here / "kalkis.OUT"},
      {(here / "mutlak.tsk").string(), here / "mutlak.tsk", here / "mutlak.OUT"},
  };
  for (const Case& c : cases) {
    const TaskPaths paths = PathsFor(c.target);
    EXPECT_EQ(paths.task, c.task) << c.target;
    EXPECT_EQ(paths.result, c.result) << c.target;
  }
}

TEST(PathsFor, RefusesATaskThatItsResultWouldOverwrite) {
  ScratchDir dir;
  // Each spelling must throw, and the message must contain the name, which PathsFor puts there as
  // part of the absolute path.
  for (const char* name : {"kalkis.OUT", "kalkis.out", "Tarvelonda.Out"}) {
    try {
      PathsFor(name);
      ADD_FAILURE() << name;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tarvelonda
