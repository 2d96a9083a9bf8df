#include "editor/editor_session.h"

#include <gtest/gtest.h>

#include <deque>

#include "base/error.h"
#include "editor/load_table.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

// A shell that records what the session shows and answers its questions
// from a script; calculations run at once, on this thread, when asked to.
class RecordingShell : public EditorShell {
 public:
  EditorSession* session = nullptr;
  std::string caption, status, figures;
  FieldTexts fields;
  FormMarks marks;
  std::vector<std::string> boxes;  // titles of the boxes shown, in order
  std::deque<BoxAnswer> answers;   // given to the questions in order
  std::filesystem::path chosen;    // what the save dialog gives
  std::vector<std::filesystem::path> watched;
  std::vector<std::pair<std::string, unsigned>> asked;  // calculations not yet done
  std::vector<std::filesystem::path> runs;

  void ShowLoads(const std::vector<LoadItem>&) override {}
  void ShowCell(int, int) override {}
  void ShowFields(const FieldTexts& texts) override { fields = texts; }
  void ShowMarks(const FormMarks& m) override { marks = m; }
  void ShowResult(const std::shared_ptr<const LiveResult>&, const std::string& text) override {
    figures = text;
  }
  void ShowCaption(const std::string& text) override { caption = text; }
  void ShowStatus(const std::string& text, int) override { status = text; }
  void GoTo(int, int) override {}
  void Tell(const EditorBox& box) override { boxes.push_back(box.title); }
  BoxAnswer Ask(const EditorBox& box, bool) override {
    boxes.push_back(box.title);
    if (answers.empty()) return BoxAnswer::kBack;
    const BoxAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::filesystem::path ChooseSaveName(const std::filesystem::path&) override { return chosen; }
  void Watch(const std::filesystem::path& p) override { watched.push_back(p); }
  void Unwatch(const std::filesystem::path&) override {}
  void Calculate(std::string bytes, unsigned generation) override {
    asked.emplace_back(std::move(bytes), generation);
  }
  int RunWithWindows(const std::filesystem::path& task) override {
    runs.push_back(task);
    return runStatus;
  }
  int runStatus = 1;

  // Finishes the calculations asked for, oldest first, as a worker would.
  void FinishCalculations() {
    while (!asked.empty()) {
      auto [bytes, generation] = asked.front();
      asked.erase(asked.begin());
      session->Calculated(std::make_shared<const LiveResult>(EvaluateForm(bytes, false)),
                          generation);
    }
  }
};

struct Opened {
  RecordingShell shell;
  EditorSession session;
  explicit Opened(const std::filesystem::path& path) : session(shell, path) {
    shell.session = &session;
    session.Start();
    shell.FinishCalculations();
  }
};

Form TwoLoads() {
  Form form;
  form.range = "0,40,5";
  form.loadCount = "2";
  form.loads = {"0,20,100,AMBAR 1", "20,40,100,AMBAR 2"};
  return form;
}

TEST(EditorSession, AWeightTypedWithACommaIsSavedInItsFieldAlone) {
  ScratchDir dir;
  const std::string original = FormText(TwoLoads());
  WriteBytes("gorev.tsk", original);
  Opened e("gorev.tsk");
  EXPECT_EQ(e.shell.caption, "gorev.tsk - TARVELONDA DUZENLEYICI");
  EXPECT_EQ(e.shell.figures.rfind("TOPLAM YUK 200.00 t", 0), 0u) << e.shell.figures;

  e.session.EditCell(1, kWeight, "150,5");
  e.shell.FinishCalculations();
  EXPECT_EQ(e.shell.caption, "*gorev.tsk - TARVELONDA DUZENLEYICI");
  EXPECT_EQ(e.shell.figures.rfind("TOPLAM YUK 250.50 t", 0), 0u) << e.shell.figures;
  EXPECT_EQ(LoadCellText(e.session.loads(), e.session.unread(), 1, kIntensity), "7.525");

  ASSERT_TRUE(e.session.Save());
  std::string expected = original;
  expected.replace(expected.find("20,40,100,AMBAR 2"), 17, "20,40,150.5,AMBAR 2");
  EXPECT_EQ(ReadBytes("gorev.tsk"), expected);
  EXPECT_EQ(e.shell.caption, "gorev.tsk - TARVELONDA DUZENLEYICI");
  EXPECT_TRUE(e.session.MayClose());
  EXPECT_TRUE(e.shell.boxes.empty());
}

// Texts typed into a file of code page 1254 are written in it; a file of
// UTF-8 or plain ASCII gets UTF-8.
TEST(EditorSession, TextsTypedAreWrittenInTheFilesOwnEncoding) {
  ScratchDir dir;
  const std::string typed = "\xC5\x9E\xC3\x9CKR\xC3\x9C";  // ŞÜKRÜ
  for (const bool eightBit : {true, false}) {
    Form form = TwoLoads();
    if (eightBit) form.loads[0] = "0,20,100,K\xDD\xDE";
    WriteBytes("gorev.tsk", FormText(form));
    Opened e("gorev.tsk");
    e.session.EditCell(1, kDescription, typed);
    e.session.PasteRows("1\t2\t3\t" + typed + "\n", 1);
    e.session.EditField(kTitleField, typed + " GEMISI");
    ASSERT_TRUE(e.session.Save());
    const std::string bytes = ReadBytes("gorev.tsk");
    const std::string written = eightBit ? "\xDE\xDCKR\xDC" : typed;
    EXPECT_NE(bytes.find("20,40,100," + written), std::string::npos) << eightBit;
    EXPECT_NE(bytes.find("1, 2, 3, " + written), std::string::npos) << eightBit;
    EXPECT_NE(bytes.find(written + " GEMISI"), std::string::npos) << eightBit;
    EXPECT_EQ(LoadCellText(e.session.loads(), e.session.unread(), 1, kDescription), typed);
  }
}

// A text that does not read is kept as typed, marked, counts as a change,
// and stops a save; closing asks.
TEST(EditorSession, TextThatDoesNotReadIsKeptAndStopsASave) {
  ScratchDir dir;
  WriteBytes("gorev.tsk", FormText(TwoLoads()));
  Opened e("gorev.tsk");
  const std::string before = FormBytes(e.session.form());
  e.session.EditCell(0, kStart, "yirmi");
  e.session.EditField(kStationField, "5.5");
  EXPECT_EQ(FormBytes(e.session.form()), before);
  EXPECT_EQ(LoadCellText(e.session.loads(), e.session.unread(), 0, kStart), "yirmi");
  EXPECT_EQ(LoadCellText(e.session.loads(), e.session.unread(), 0, kLength), "-");
  EXPECT_EQ(e.shell.fields.stations, "5");  // shown as typed by the field itself
  EXPECT_TRUE(e.shell.marks.cells.at({0, kStart}).error);
  EXPECT_TRUE(e.shell.marks.fields.count(kStationField));
  EXPECT_EQ(e.shell.caption[0], '*');
  EXPECT_FALSE(e.session.Save());
  EXPECT_FALSE(e.session.MayClose());  // the close question, answered kBack
  EXPECT_EQ(e.shell.boxes.size(), 2u);
  EXPECT_EQ(ReadBytes("gorev.tsk"), before);

  // Typed again as numbers: nothing is left to lose.
  e.session.EditCell(0, kStart, "0");
  e.session.EditField(kStationField, "5");
  EXPECT_EQ(e.shell.caption[0], 'g');
  EXPECT_TRUE(e.session.MayClose());
}

// Only the newest form's result is shown, whatever order the workers end in.
TEST(EditorSession, OnlyTheNewestResultIsShown) {
  ScratchDir dir;
  WriteBytes("gorev.tsk", FormText(TwoLoads()));
  Opened e("gorev.tsk");
  e.session.EditCell(0, kWeight, "300");  // calculated now
  e.session.EditCell(0, kWeight, "400");  // waits for the first
  e.session.EditCell(0, kWeight, "500");  // replaces the one waiting
  ASSERT_EQ(e.shell.asked.size(), 1u);
  EXPECT_TRUE(e.session.calculating());
  e.shell.FinishCalculations();
  EXPECT_FALSE(e.session.calculating());
  EXPECT_EQ(e.session.shown()->task.loads[0].weight, 500);
  EXPECT_EQ(e.shell.figures.rfind("TOPLAM YUK 600.00 t", 0), 0u) << e.shell.figures;
}

// Another program writes the file: loaded when asked to, as a step that
// undo takes back; kept otherwise, and then the form kept is a change that
// closing asks about. A file deleted is told once; a save makes it again.
TEST(EditorSession, AChangeOnDiskIsLoadedOrKeptAsAChange) {
  ScratchDir dir;
  WriteBytes("gorev.tsk", FormText(TwoLoads()));
  Opened e("gorev.tsk");
  Form other = TwoLoads();
  other.loads[1] = "20,40,120,AMBAR 2";
  WriteBytes("gorev.tsk", FormText(other));

  e.shell.answers = {BoxAnswer::kBack};
  e.session.CheckDisk();
  EXPECT_EQ(e.session.form().task.loads[1].weight, 100);
  EXPECT_EQ(e.shell.caption[0], '*');
  e.session.CheckDisk();  // asked once for one change
  EXPECT_EQ(e.shell.boxes.size(), 1u);
  EXPECT_FALSE(e.session.MayClose());

  // An edit not saved, then the file changed again and loaded.
  e.session.EditCell(0, kWeight, "90");
  other.loads[1] = "20,40,130,AMBAR 2";
  WriteBytes("gorev.tsk", FormText(other));
  e.shell.answers = {BoxAnswer::kGoOn};
  e.session.CheckDisk();
  EXPECT_EQ(e.session.form().task.loads[1].weight, 130);
  EXPECT_EQ(e.session.form().task.loads[0].weight, 100);
  EXPECT_EQ(e.shell.caption[0], 'g');
  EXPECT_TRUE(e.session.MayClose());
  e.session.Undo();
  EXPECT_EQ(e.session.form().task.loads[0].weight, 90);
  EXPECT_EQ(e.shell.caption[0], '*');
  e.session.Redo();

  std::filesystem::remove("gorev.tsk");
  const size_t told = e.shell.boxes.size();
  e.session.CheckDisk();
  e.session.CheckDisk();
  ASSERT_EQ(e.shell.boxes.size(), told + 1);
  EXPECT_EQ(e.shell.boxes.back(), "DOSYA DISARIDA SILINDI");
  EXPECT_EQ(e.shell.caption[0], '*');
  EXPECT_FALSE(e.session.MayClose());
  ASSERT_TRUE(e.session.Save());
  EXPECT_EQ(ReadBytes("gorev.tsk"), FormText(other));
  EXPECT_TRUE(e.session.MayClose());
}

// Save As adds .tsk, and a cancelled dialog or a failed save leaves the
// editor on its file; F5 saves before it runs.
TEST(EditorSession, SaveAsAndRun) {
  ScratchDir dir;
  const std::string original = FormText(TwoLoads());
  WriteBytes("gorev.tsk", original);
  Opened e("gorev.tsk");
  e.shell.chosen = "";
  EXPECT_FALSE(e.session.SaveAs());
  e.shell.chosen = "yok/kopya";
  EXPECT_FALSE(e.session.SaveAs());
  EXPECT_EQ(e.session.path().filename(), "gorev.tsk");
  e.shell.chosen = dir.path() / "kopya";
  ASSERT_TRUE(e.session.SaveAs());
  EXPECT_EQ(e.session.path(), dir.path() / "kopya.tsk");
  EXPECT_EQ(ReadBytes("kopya.tsk"), original);
  EXPECT_EQ(e.shell.caption, "kopya.tsk - TARVELONDA DUZENLEYICI");

  e.session.EditCell(0, kDescription, "AMBAR BIR");
  e.session.Run(true);
  ASSERT_EQ(e.shell.runs.size(), 1u);
  // A run that did not end well (a window closed half way) is told.
  EXPECT_EQ(e.shell.status.rfind("CALISMA TAMAMLANMADI", 0), 0u) << e.shell.status;
  EXPECT_NE(ReadBytes("kopya.tsk").find("AMBAR BIR"), std::string::npos);
  e.session.Run(false);
  EXPECT_TRUE(std::filesystem::exists("kopya.OUT")) << e.shell.status;
}

}  // namespace
}  // namespace tarvelonda
