#include "editor/edited_task.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

TEST(EditedTask, OpensTheFileOrANewTaskAndSeesAChangeOnDisk) {
  ScratchDir dir;
  Form form;
  form.lineEnd = "\n";
  WriteBytes("gorev.tsk", FormText(form));
  const EditedTask opened = OpenEditedTask("gorev.tsk");
  EXPECT_EQ(opened.path, dir.path() / "gorev.tsk");
  EXPECT_TRUE(opened.onDisk);
  EXPECT_EQ(opened.savedBytes, FormText(form));
  EXPECT_EQ(FormBytes(opened.form), FormText(form));
  // Just after opening, the bytes on disk equal savedBytes, so nothing is reported; after the
  // range is rewritten, the new bytes come back whole.
  EXPECT_EQ(ChangedOnDisk(opened.path, opened.savedBytes), std::nullopt);
  form.range = "0,40,6";
  WriteBytes("gorev.tsk", FormText(form));
  EXPECT_EQ(ChangedOnDisk(opened.path, opened.savedBytes), FormText(form));

  // A name with no file and an empty path both give a fresh form, and opening never creates the
  // file.
  for (const std::filesystem::path& path :
       {std::filesystem::path("yeni.tsk"), std::filesystem::path()}) {
    const EditedTask fresh = OpenEditedTask(path);
    EXPECT_FALSE(fresh.onDisk);
    EXPECT_EQ(fresh.path, path.empty() ? path : dir.path() / path);
    EXPECT_EQ(FormBytes(fresh.form), FormBytes(NewTaskForm()));
    EXPECT_FALSE(std::filesystem::exists("yeni.tsk"));
  }
  // A new name without an extension is a task file's, as save-as makes it;
  // when that file is there, it is opened.
  EXPECT_EQ(OpenEditedTask("yeni").path, dir.path() / "yeni.tsk");
  // "gorev" becomes gorev.tsk, which exists from above, so it is opened rather than made new.
  EXPECT_TRUE(OpenEditedTask("gorev").onDisk);
  // A result file's name is refused when turned into a save-as path, so opening throws.
  EXPECT_THROW(OpenEditedTask("sonuc.OUT"), Error);
}

TEST(EditedTask, ARefusedFileSaysWhereAndTheLikelyCause) {
  ScratchDir dir;
  Form form;
  form.loads = {"0,40;80;AMBAR 1"};
  WriteBytes("bozuk.tsk", FormText(form));
  try {
    OpenEditedTask("bozuk.tsk");
    ADD_FAILURE() << "opened a file the reader refuses";
  } catch (const Error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("'" + (dir.path() / "bozuk.tsk").string() + "', SATIR 38"),
              std::string::npos)
        << what;
    // The likely-cause note follows on its own line, in the path:line: form.
    EXPECT_NE(what.find("\n" + (dir.path() / "bozuk.tsk").string() + ":38: NOT: "),
              std::string::npos)
        << what;
    EXPECT_EQ(e.line(), 38);
  }
}

}  // namespace
}  // namespace tarvelonda
