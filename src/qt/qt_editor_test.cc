#include "qt/qt_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "base/error.h"
#include "task/task_file.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

// Waits (at most 10 s) until the live result of the form as it stands is
// shown.
void WaitForResult(EditorWindow& editor) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (editor.shown() && !editor.calculating()) return;
  }
  ADD_FAILURE() << "no live result within 10 s";
}

// What the table shows in a cell, in the given role.
QVariant Cell(EditorWindow& editor, int row, int column, int role) {
  return editor.table().model()->index(row, column).data(role);
}

// Types into a cell as a user does: select it, type, Enter.
void TypeInto(EditorWindow& editor, int row, int column, const QString& text) {
  QTableView& table = editor.table();
  table.setFocus();
  table.setCurrentIndex(table.model()->index(row, column));
  QTest::keyClick(&table, Qt::Key_F2);
  QWidget* field = QApplication::focusWidget();
  ASSERT_NE(field, &table) << "no cell editor";
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
  QApplication::processEvents();
}

QString Findings(EditorWindow& editor) {
  QString all;
  for (int i = 0; i < editor.findingList().count(); ++i) {
    all += editor.findingList().item(i)->text() + "\n";
  }
  return all;
}

TEST(Editor, TypingUpdatesTheLiveResultAndMarksSlips) {
  ScratchDir dir;
  Form form;
  form.range = "0,40,5";
  form.loadCount = "2";
  form.loads = {"0,20,100,AMBAR 1", "20,40,100,AMBAR 2"};
  WriteBytes("gorev.tsk", FormText(form));
  EditorWindow editor("gorev.tsk");
  editor.show();
  WaitForResult(editor);
  EXPECT_TRUE(editor.summary().text().startsWith("TOPLAM YUK 200.00 t"))
      << editor.summary().text().toStdString();

  // A weight typed with a decimal comma.
  TypeInto(editor, 1, 4, "150,5");
  WaitForResult(editor);
  EXPECT_TRUE(editor.summary().text().startsWith("TOPLAM YUK 250.50 t"))
      << editor.summary().text().toStdString();
  EXPECT_EQ(editor.form().lines[kFirstLoadLine].text, "20,40,150.5,AMBAR 2");

  // Start and end the wrong way round: marked on the row, listed, and
  // reported by the live check.
  TypeInto(editor, 0, 2, "-5");
  WaitForResult(editor);
  const QColor marked = Cell(editor, 0, 1, Qt::BackgroundRole).value<QColor>();
  EXPECT_TRUE(marked.isValid() && marked != QColor(Qt::white));
  EXPECT_TRUE(Findings(editor).contains("UYARI")) << Findings(editor).toStdString();

  // A station count the reader refuses: marked on its field, the message
  // where the curve would be.
  QLineEdit* stations = nullptr;
  for (QLineEdit* field : editor.findChildren<QLineEdit*>()) {
    if (field->text() == "5") stations = field;
  }
  ASSERT_NE(stations, nullptr);
  stations->setFocus();
  stations->selectAll();
  QTest::keyClicks(stations, "1");
  QTest::keyClick(stations, Qt::Key_Return);
  WaitForResult(editor);
  EXPECT_TRUE(stations->styleSheet().contains("background")) << Findings(editor).toStdString();
  EXPECT_TRUE(Findings(editor).contains("KESIT SAYISI")) << Findings(editor).toStdString();
  EXPECT_TRUE(editor.summary().text().startsWith("HESAPLANAMADI"));
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  QTest::keyClick(&editor.table(), Qt::Key_Z, Qt::ControlModifier);
  WaitForResult(editor);
  EXPECT_EQ(stations->text(), "5");
  EXPECT_EQ(editor.form().task.stationCount, 5);

  // Text where a number belongs: marked red, the form unchanged, no save.
  const std::string before = FormBytes(editor.form());
  TypeInto(editor, 1, 1, "yirmi");
  EXPECT_EQ(FormBytes(editor.form()), before);
  EXPECT_TRUE(Findings(editor).contains("SAYI DEGIL")) << Findings(editor).toStdString();
  EXPECT_EQ(Cell(editor, 1, 1, Qt::ToolTipRole).toString(), "YUK 2: SAYI DEGIL: 'yirmi'");
  EXPECT_EQ(Cell(editor, 1, 1, Qt::DisplayRole).toString(), "yirmi");
}

TEST(Editor, UndoRedoAndPasteFromASpreadsheet) {
  ScratchDir dir;
  Form form;
  WriteBytes("gorev.tsk", FormText(form));
  const std::string original = FormText(form);
  EditorWindow editor("gorev.tsk");
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  WaitForResult(editor);

  editor.table().setFocus();
  editor.table().setCurrentIndex(editor.table().model()->index(0, 1));
  QApplication::clipboard()->setText("5\t12,25\t30\tTANK 3\r\n20\t30\t12.5\t\"GUVERTE\"\r\n");
  QTest::keyClick(&editor.table(), Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(editor.form().task.loads.size(), 3u)
      << editor.table().hasFocus() << " " << QApplication::focusWidget() << " "
      << editor.statusBar()->currentMessage().toStdString();
  EXPECT_EQ(editor.form().task.loads[1].end, 12.25);
  EXPECT_EQ(editor.form().task.loadCount, 3);

  QTest::keyClick(&editor.table(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(FormBytes(editor.form()), original);
  QTest::keyClick(&editor.table(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(editor.form().task.loads.size(), 3u);

  // Saved with Ctrl+S: the file is the form, and reads back the same.
  QTest::keyClick(&editor.table(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadBytes("gorev.tsk"), FormBytes(editor.form()));
  EXPECT_TRUE(editor.history().IsClean());

  EXPECT_THROW(PastedLoads("1\t2\n"), Error);
  EXPECT_THROW(PastedLoads("1.234,5\t2\t3\n"), Error);
}

// The descriptions of the loads as the table shows them, after checking
// that the table shows the form row for row.
std::vector<std::string> Shown(EditorWindow& editor) {
  const auto& loads = editor.form().task.loads;
  EXPECT_EQ(editor.table().model()->rowCount(), static_cast<int>(loads.size()));
  std::vector<std::string> descriptions;
  for (int r = 0; r < editor.table().model()->rowCount(); ++r) {
    EXPECT_EQ(Cell(editor, r, 0, Qt::DisplayRole).toString(), QString::number(r + 1));
    EXPECT_EQ(Cell(editor, r, 4, Qt::DisplayRole).toString().toDouble(),
              loads[static_cast<size_t>(r)].weight);
    descriptions.push_back(Cell(editor, r, 6, Qt::DisplayRole).toString().toStdString());
    EXPECT_EQ(descriptions.back(), loads[static_cast<size_t>(r)].description);
  }
  return descriptions;
}

// Rows inserted, duplicated, deleted, moved and sorted with the keys, and
// undone: the table shows the form after each, the cell the keys are on
// stays with its load, and a finding leads to its cell.
TEST(Editor, RowOperationsKeepTheTableWithTheForm) {
  ScratchDir dir;
  Form form;
  form.range = "0,40,5";
  form.loadCount = "4";
  form.loads = {"30,40,10,D", "0,10,20,A", "10,20,30,B", "20,30,40,C"};
  WriteBytes("gorev.tsk", FormText(form));
  EditorWindow editor("gorev.tsk");
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  WaitForResult(editor);
  QTableView& table = editor.table();
  using Rows = std::vector<std::string>;
  // The cell chosen alone (the modifiers of the last key would otherwise
  // add it to the selection).
  auto key = [&](int row, QKeyCombination combination) {
    table.setFocus();
    table.selectionModel()->setCurrentIndex(table.model()->index(row, 1),
                                            QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(&table, combination.key(), combination.keyboardModifiers());
    QApplication::processEvents();
  };
  key(0, Qt::Key_Insert);
  EXPECT_EQ(Shown(editor), (Rows{"D", "", "A", "B", "C"}));
  EXPECT_EQ(table.currentIndex().row(), 1);
  key(2, Qt::CTRL | Qt::Key_D);
  EXPECT_EQ(Shown(editor), (Rows{"D", "", "A", "A", "B", "C"}));
  key(1, Qt::Key_Delete);
  EXPECT_EQ(Shown(editor), (Rows{"D", "A", "A", "B", "C"}));
  key(4, Qt::ALT | Qt::Key_Up);
  EXPECT_EQ(Shown(editor), (Rows{"D", "A", "A", "C", "B"}));
  EXPECT_EQ(table.currentIndex().row(), 3);
  key(0, Qt::CTRL | Qt::Key_R);
  EXPECT_EQ(Shown(editor), (Rows{"A", "A", "B", "C", "D"}));

  // A row selected, then the cursor moved away with Ctrl+Down, which
  // leaves the selection behind: Delete takes the row the cursor is on,
  // not the one out of sight.
  table.selectionModel()->select(table.model()->index(1, 6), QItemSelectionModel::ClearAndSelect);
  table.selectionModel()->setCurrentIndex(table.model()->index(1, 6),
                                          QItemSelectionModel::NoUpdate);
  for (int i = 0; i < 3; ++i) QTest::keyClick(&table, Qt::Key_Down, Qt::ControlModifier);
  ASSERT_EQ(table.currentIndex().row(), 4);
  ASSERT_FALSE(table.selectionModel()->isRowSelected(4));
  QTest::keyClick(&table, Qt::Key_Delete);
  EXPECT_EQ(Shown(editor), (Rows{"A", "A", "B", "C"}));

  for (int i = 0; i < 6; ++i) QTest::keyClick(&table, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Shown(editor), (Rows{"D", "A", "B", "C"}));
  EXPECT_EQ(FormBytes(editor.form()), FormText(form));

  // Text that does not read, then undone: the cell shows the form's value
  // again, unmarked.
  TypeInto(editor, 2, 4, "otuz");
  EXPECT_EQ(Cell(editor, 2, 4, Qt::DisplayRole).toString(), "otuz");
  QTest::keyClick(&table, Qt::Key_Y, Qt::ControlModifier);
  QTest::keyClick(&table, Qt::Key_Z, Qt::ControlModifier);
  WaitForResult(editor);
  EXPECT_EQ(Cell(editor, 2, 4, Qt::DisplayRole).toString(), "30");
  EXPECT_FALSE(Cell(editor, 2, 4, Qt::ToolTipRole).isValid());

  // A load ending before it starts: its finding leads to its row.
  TypeInto(editor, 3, 2, "5");
  WaitForResult(editor);
  QListWidgetItem* finding = nullptr;
  for (int i = 0; i < editor.findingList().count(); ++i) {
    if (editor.findingList().item(i)->data(Qt::UserRole).toInt() == 3) {
      finding = editor.findingList().item(i);
    }
  }
  ASSERT_NE(finding, nullptr) << Findings(editor).toStdString();
  table.setCurrentIndex(table.model()->index(0, 0));
  emit editor.findingList().itemActivated(finding);
  EXPECT_EQ(table.currentIndex().row(), 3);
  EXPECT_TRUE(Cell(editor, 3, 1, Qt::BackgroundRole).value<QColor>().isValid());
}

// A name that is not a file yet: a new task from the template, saved
// there.
TEST(Editor, ANewTaskIsSavedWhereItsNameSays) {
  ScratchDir dir;
  EditorWindow editor("yeni.tsk");
  EXPECT_TRUE(editor.windowTitle().startsWith("*yeni.tsk"));
  editor.titleField().setText("YENI KOSUL");
  emit editor.titleField().editingFinished();
  ASSERT_TRUE(editor.Save());
  const TaskData saved = ReadTaskFile("yeni.tsk");
  EXPECT_EQ(saved.title, "YENI KOSUL");
  EXPECT_TRUE(saved.loads.empty());
  EXPECT_TRUE(editor.windowTitle().startsWith("yeni.tsk"));
}

// Clicks the button `button` of the message box titled `title` as soon
// as it shows; `seen` tells whether it did.
void AnswerBox(const QString& title, const QString& button, bool& seen) {
  seen = false;
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, title, button, &seen] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible() || box->windowTitle() != title) continue;
      for (QAbstractButton* b : box->buttons()) {
        if (b->text().remove('&') == button) {
          seen = true;
          poll->deleteLater();
          b->click();
          return;
        }
      }
    }
  });
  poll->start(20);
}

TEST(Editor, AskBeforeLosingChangesAndReportChangesOnDisk) {
  ScratchDir dir;
  Form form;
  WriteBytes("gorev.tsk", FormText(form));
  const std::string original = FormText(form);
  auto* editor = new EditorWindow("gorev.tsk");
  QPointer<EditorWindow> alive(editor);
  editor->setAttribute(Qt::WA_DeleteOnClose);
  editor->show();
  WaitForResult(*editor);

  // Another program writes the file: reported, and loaded on Yes.
  Form changed = form;
  changed.title = "DISARIDAN";
  bool asked = false;
  AnswerBox("DOSYA DISARIDA DEGISTI", "YUKLE", asked);
  WriteBytes("gorev.tsk", FormText(changed));
  QElapsedTimer timer;
  timer.start();
  while (editor->form().task.title != "DISARIDAN" && timer.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_TRUE(asked) << "a change on disk was not reported";
  EXPECT_EQ(editor->form().task.title, "DISARIDAN");

  // A change, then closing: VAZGEC keeps the window, KAYDETME closes it
  // and leaves the file as it was.
  editor->titleField().setText("YENI BASLIK");
  emit editor->titleField().editingFinished();
  ASSERT_FALSE(editor->history().IsClean());
  bool seen = false;
  AnswerBox("KAYDEDILMEMIS DEGISIKLIKLER", "VAZGEC", seen);
  editor->close();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(editor->isVisible());
  AnswerBox("KAYDEDILMEMIS DEGISIKLIKLER", "KAYDETME", seen);
  editor->close();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(ReadBytes("gorev.tsk"), FormText(changed));
}

// Closes the message box titled `title` as soon as it shows, with the
// button `button` (its default button when empty); `text` gets what it
// said, empty while none showed.
void CloseBox(const QString& title, const QString& button, QString& text) {
  text.clear();
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, title, button, &text] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible() || box->windowTitle() != title) continue;
      QAbstractButton* chosen = box->defaultButton();
      for (QAbstractButton* b : box->buttons()) {
        if (b->text().remove('&') == button) chosen = b;
      }
      if (!chosen && !box->buttons().isEmpty()) chosen = box->buttons().front();
      text = box->text();
      poll->deleteLater();
      chosen->click();
      return;
    }
  });
  poll->start(20);
}

// A load line the reader splits otherwise than the form intends: marked
// with the likely cause, kept byte for byte when another cell is saved,
// and the save says so first.
TEST(Editor, AMisreadLoadLineIsMarkedAndKeptUntilCorrected) {
  ScratchDir dir;
  Form form;
  form.range = "0,130,41";
  form.loadCount = "2";
  form.loads = {"0,20,100,AMBAR 1", "116.0, 119,5,   25.0, ZINCIR LOKMASI"};
  WriteBytes("gorev.tsk", FormText(form));
  EditorWindow editor("gorev.tsk");
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  WaitForResult(editor);
  EXPECT_TRUE(Cell(editor, 1, 1, Qt::ToolTipRole).toString().contains("ONDALIK VIRGUL"))
      << Cell(editor, 1, 1, Qt::ToolTipRole).toString().toStdString();
  EXPECT_TRUE(Findings(editor).contains("SATIR 39")) << Findings(editor).toStdString();

  TypeInto(editor, 0, 4, "110");
  WaitForResult(editor);
  QString said;
  CloseBox("DUZELTILMEMIS SATIRLAR", "VAZGEC", said);
  EXPECT_FALSE(editor.Save());
  EXPECT_TRUE(said.contains("SATIR 39")) << said.toStdString();
  EXPECT_EQ(ReadBytes("gorev.tsk"), FormText(form));
  CloseBox("DUZELTILMEMIS SATIRLAR", "KAYDET", said);
  ASSERT_TRUE(editor.Save());
  Form saved = form;
  saved.loads[0] = "0,20,110,AMBAR 1";
  EXPECT_EQ(ReadBytes("gorev.tsk"), FormText(saved));

  // Only its description typed: that corrects none of the misread
  // numbers, so the row stays marked and the save still asks.
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  TypeInto(editor, 1, 6, "ZINCIR LOKMASI");
  WaitForResult(editor);
  EXPECT_TRUE(Findings(editor).contains("SATIR 39")) << Findings(editor).toStdString();
  EXPECT_TRUE(Cell(editor, 1, 1, Qt::ToolTipRole).toString().contains("ONDALIK VIRGUL"));
  CloseBox("DUZELTILMEMIS SATIRLAR", "VAZGEC", said);
  EXPECT_FALSE(editor.Save());
  EXPECT_TRUE(said.contains("BASLANGIC, BITIS, AGIRLIK")) << said.toStdString();
  EXPECT_EQ(ReadBytes("gorev.tsk"), FormText(saved));

  // Each of its numbers entered (the start as it was read): written anew,
  // no longer marked, no question.
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  TypeInto(editor, 1, 2, "119.5");
  TypeInto(editor, 1, 4, "25");
  WaitForResult(editor);
  EXPECT_TRUE(Findings(editor).contains("SATIR 39")) << Findings(editor).toStdString();
  TypeInto(editor, 1, 1, "116");
  WaitForResult(editor);
  EXPECT_FALSE(Findings(editor).contains("SATIR 39")) << Findings(editor).toStdString();
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ParseTaskText(ReadBytes("gorev.tsk"), "t").loads[1].weight, 25);
}

// Text in a weight cell: no figures are shown, and the reason is.
TEST(Editor, NoFiguresWhileACellIsNotANumber) {
  ScratchDir dir;
  Form form;
  form.range = "0,40,5";
  form.loadCount = "2";
  form.loads = {"0,20,100,AMBAR 1", "20,40,100,AMBAR 2"};
  WriteBytes("gorev.tsk", FormText(form));
  EditorWindow editor("gorev.tsk");
  editor.show();
  WaitForResult(editor);
  TypeInto(editor, 0, 4, "1.234,5");
  TypeInto(editor, 1, 4, "ABC");
  WaitForResult(editor);
  // Texts that do not read are in no undo step, yet the user's: unsaved.
  EXPECT_TRUE(editor.windowTitle().startsWith("*")) << editor.windowTitle().toStdString();
  bool asked = false;
  AnswerBox("KAYDEDILMEMIS DEGISIKLIKLER", "VAZGEC", asked);
  editor.close();
  EXPECT_TRUE(asked) << "closing with a text typed asked nothing";
  ASSERT_TRUE(editor.isVisible());
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  const QString summary = editor.summary().text();
  // The reason wraps and is shown whole, however narrow its pane.
  EXPECT_GE(editor.summary().height(), editor.summary().heightForWidth(editor.summary().width()));
  EXPECT_TRUE(editor.summary().wordWrap());
  EXPECT_FALSE(summary.contains("TOPLAM YUK")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("SAYI DEGIL")) << summary.toStdString();
  EXPECT_EQ(Cell(editor, 0, 5, Qt::DisplayRole).toString(), "-");
  EXPECT_EQ(Cell(editor, 1, 5, Qt::DisplayRole).toString(), "-");
  EXPECT_EQ(Cell(editor, 1, 3, Qt::DisplayRole).toString(), "-");

  // Numbers again, one of them the value the form already holds.
  TypeInto(editor, 0, 4, "100");
  WaitForResult(editor);
  TypeInto(editor, 1, 4, "50");
  WaitForResult(editor);
  EXPECT_TRUE(editor.summary().text().startsWith("TOPLAM YUK 150.00 t"))
      << editor.summary().text().toStdString();
  EXPECT_EQ(Cell(editor, 0, 5, Qt::DisplayRole).toString(), "5.000");
  EXPECT_EQ(Cell(editor, 1, 5, Qt::DisplayRole).toString(), "2.500");
}

// A title that holds quotes is edited as any other; one the form cannot
// hold is refused with a message box that says why.
TEST(Editor, ATitleHoldingQuotes) {
  ScratchDir dir;
  Form form;
  form.title = "M/V \"\xc5\x9e\xc3\x9cKR\xc3\x9c\"";
  WriteBytes("gorev.tsk", FormText(form));
  EditorWindow editor("gorev.tsk");
  editor.show();
  WaitForResult(editor);
  editor.titleField().setText(QString::fromUtf8("M/V \"\xc5\x9e\xc3\x9cKR\xc3\x9c\" 2"));
  emit editor.titleField().editingFinished();
  EXPECT_EQ(editor.form().task.title, "M/V \"\xc5\x9e\xc3\x9cKR\xc3\x9c\" 2");
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadTaskFile("gorev.tsk").title, "M/V \"\xc5\x9e\xc3\x9cKR\xc3\x9c\" 2");

  QString said;
  CloseBox("BASLIK DEGISTIRILMEDI", "", said);
  editor.titleField().setText("M/V \"A\", B");
  emit editor.titleField().editingFinished();
  EXPECT_TRUE(said.contains("VIRGUL")) << said.toStdString();
  EXPECT_EQ(editor.form().task.title, "M/V \"\xc5\x9e\xc3\x9cKR\xc3\x9c\" 2");
  EXPECT_EQ(editor.titleField().text().toStdString(), editor.form().task.title);
}

// Answers the next file dialog with `name`.
void ChooseFile(const QString& name) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, name] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      poll->deleteLater();
      // Typed, as a user would: selectFile() skips a name the filter hides.
      if (auto* typed = dialog->findChild<QLineEdit*>("fileNameEdit")) typed->setText(name);
      QMetaObject::invokeMethod(dialog, "accept");
      return;
    }
  });
  poll->start(20);
}

TEST(Editor, SaveAsNamesATaskFile) {
  ScratchDir dir;
  Form form;
  WriteBytes("gorev.tsk", FormText(form));
  EditorWindow editor("gorev.tsk");
  const QString here = QDir::currentPath() + "/";

  ChooseFile(here + "kopya");
  ASSERT_TRUE(editor.SaveAs());
  EXPECT_EQ(ReadBytes("kopya.tsk"), FormText(form));
  EXPECT_TRUE(editor.windowTitle().startsWith("kopya.tsk")) << editor.windowTitle().toStdString();

  QString said;
  ChooseFile(here + "sonuc.OUT");
  CloseBox("KAYDEDILMEDI", "", said);
  EXPECT_FALSE(editor.SaveAs());
  EXPECT_TRUE(said.contains(".OUT")) << said.toStdString();
  EXPECT_FALSE(std::filesystem::exists("sonuc.OUT"));

  ChooseFile(here + "yok/gemi");
  CloseBox("KAYDEDILMEDI", "", said);
  EXPECT_FALSE(editor.SaveAs());
  EXPECT_TRUE(said.contains("yok/gemi.tsk' KAYDEDILEMEDI: KLASOR YOK")) << said.toStdString();
  EXPECT_FALSE(said.contains("kaydediliyor")) << said.toStdString();
  // The editor still saves where it did.
  EXPECT_TRUE(editor.windowTitle().startsWith("kopya.tsk")) << editor.windowTitle().toStdString();
}

// A file the reader refuses: the message names the whole path, the line
// and the likely cause.
TEST(Editor, ARefusedFileSaysWhereAndWhy) {
  ScratchDir dir;
  Form form;
  form.loads = {"0,40;80;AMBAR 1"};
  WriteBytes("bozuk.tsk", FormText(form));
  try {
    EditorWindow editor("bozuk.tsk");
    ADD_FAILURE() << "opened a file the reader refuses";
  } catch (const Error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("'" + (dir.path() / "bozuk.tsk").string() + "', SATIR 38"),
              std::string::npos)
        << what;
    EXPECT_NE(what.find(":38: NOT: "), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace tarvelonda

namespace tarvelonda {
namespace {

// Home and End lead to the cells that can be typed in, as in the Win32
// table; a key that would type into a computed column says why not.
TEST(Editor, HomeAndEndLeadToCellsThatCanBeTyped) {
  ScratchDir dir;
  Form form;
  form.loadCount = "3";
  form.loads = {"0,10,1,A", "10,20,2,B", "20,40,3,C"};
  WriteBytes("gorev.tsk", FormText(form));
  EditorWindow editor("gorev.tsk");
  editor.show();
  QTableView& table = editor.table();
  table.setFocus();
  table.setCurrentIndex(table.model()->index(1, kWeight));
  const struct {
    QKeyCombination key;
    int row, column;
  } jumps[] = {
      {Qt::Key_Home, 1, kStart},
      {Qt::Key_End, 1, kDescription},
      {Qt::CTRL | Qt::Key_Home, 0, kStart},
      {Qt::CTRL | Qt::Key_End, 2, kDescription},
  };
  for (const auto& j : jumps) {
    QTest::keyClick(&table, j.key.key(), j.key.keyboardModifiers());
    EXPECT_EQ(table.currentIndex().row(), j.row) << j.key.key();
    EXPECT_EQ(table.currentIndex().column(), j.column) << j.key.key();
  }
  table.setCurrentIndex(table.model()->index(0, kIntensity));
  QTest::keyClicks(&table, "5");
  EXPECT_EQ(editor.statusBar()->currentMessage(), kComputedColumnNote);
  EXPECT_EQ(FormBytes(editor.form()), FormText(form));
}

}  // namespace
}  // namespace tarvelonda
