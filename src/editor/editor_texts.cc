/*
 * Builds every text the task editor shows: status-line notes, message boxes, the questions it
 * asks, and the menu labels of its commands. Each box comes from Box, which only fills an
 * EditorBox field by field. A box with empty answer labels is a plain message, while the questions
 * set their own labels. NextSaveStep fixes the order in which EditorSession::Save checks the form
 * before writing. An Error's message or a title refusal goes through DisplayText, and paths go
 * through PathUtf8.
 */
#include "editor/editor_texts.h"

#include <utility>

#include "base/path_text.h"
#include "draw/display_text.h"

namespace tarvelonda {

namespace {

// With the defaults, both answer labels are empty, which makes a message. Enter answers kBack
// unless the caller passes kGoOn.
EditorBox Box(std::string title, std::string text, std::string goOn = "", std::string back = "",
              BoxAnswer byDefault = BoxAnswer::kBack) {
  EditorBox box;
  box.title = std::move(title);
  box.text = std::move(text);
  box.goOn = std::move(goOn);
  box.back = std::move(back);
  box.byDefault = byDefault;
  return box;
}

}  // namespace

// The checks run in a fixed order. For example, named=false, unread=true, misread=true gives
// kChooseName. Save then calls SaveAs, which sets the path and calls Save again, and only then are
// the unread and misread checks reached.
SaveStep NextSaveStep(bool named, bool unread, bool misread) {
  if (!named) return SaveStep::kChooseName;
  if (unread) return SaveStep::kRefuseUnread;
  if (misread) return SaveStep::kAskMisread;
  return SaveStep::kWrite;
}

std::string CommandLabel(EditorCommand command) {
  switch (command) {
    case EditorCommand::kSave:
      return "KAYDET";
    case EditorCommand::kSaveAs:
      return "FARKLI KAYDET...";
    case EditorCommand::kSaveAndRun:
      return "KAYDET VE CALISTIR";
    case EditorCommand::kSaveAndWrite:
      return "KAYDET VE SORUSUZ SONUC YAZ";
    case EditorCommand::kClose:
      return "KAPAT";
    case EditorCommand::kUndo:
      return "GERI AL";
    case EditorCommand::kRedo:
      return "YINELE";
    case EditorCommand::kCopyRows:
      return "SATIRLARI KOPYALA";
    case EditorCommand::kPasteRows:
      return "SATIRLARI YAPISTIR";
    case EditorCommand::kInsertRow:
      return "SATIR EKLE";
    case EditorCommand::kDeleteRows:
      return "SATIRLARI SIL";
    case EditorCommand::kDuplicateRows:
      return "SATIRLARI COGALT";
    case EditorCommand::kMoveUp:
      return "YUKARI TASI";
    case EditorCommand::kMoveDown:
      return "ASAGI TASI";
    case EditorCommand::kSortRows:
      return "BASLANGICA GORE SIRALA";
  }
  // This is reached only for a value outside the listed commands. The resulting empty label is
  // what EveryCommandHasItsOwnLabel rejects.
  return "";
}

std::string NewTaskNote(const std::filesystem::path& path) {
  return "YENI GOREV: " + PathUtf8(path) + " KAYDEDILINCE OLUSTURULACAK";
}

std::string SavedNote(const std::filesystem::path& path) { return "KAYDEDILDI: " + PathUtf8(path); }

// Only status 0 counts as a finished run. Any other status, such as 1 from a window closed half
// way, warns that the result file may be missing or old.
std::string RunEndedNote(int status, const std::filesystem::path& result) {
  if (status == 0) return "CALISMA SONA ERDI: " + PathUtf8(result);
  return "CALISMA TAMAMLANMADI (HATA YA DA PENCERE KAPATILDI); " + PathUtf8(result) +
         " EKSIK YA DA ESKI OLABILIR";
}

EditorBox TitleRefusedBox(const std::string& refusal) {
  return Box("BASLIK DEGISTIRILMEDI",
             "BU BASLIK GOREV DOSYASINA YAZILAMAZ: " + DisplayText(refusal) +
                 ".\n\nTIRNAKSIZ BIR BASLIK ILK VIRGULE KADAR OKUNUR; TIRNAK "
                 "ICINDEKI BIR BASLIK ISE ICINDE TIRNAK TASIYAMAZ.");
}

EditorBox UnreadRefusedBox() {
  return Box("KAYDEDILMEDI", "SAYI OLMAYAN HUCRELER VAR; ONLARI DUZELTIN (BULGU LISTESINE BAKIN).");
}

EditorBox SaveFailedBox(const std::string& message) {
  return Box("KAYDEDILMEDI", DisplayText(message));
}

EditorBox LoadFailedBox(const std::string& message) {
  return Box("YUKLENEMEDI", DisplayText(message));
}

EditorBox PasteFailedBox(const std::string& message) {
  return Box("YAPISTIRILAMADI", DisplayText(message));
}

EditorBox KeepMisreadBox(const std::string& question) {
  return Box("DUZELTILMEMIS SATIRLAR", question, "&KAYDET", "&VAZGEC");
}

EditorBox OverwriteBox(const std::filesystem::path& path) {
  // Asked as the save-as dialog asks about the name typed: yes by default.
  return Box(kSaveAsTitle, PathUtf8(path) + " ZATEN VAR. UZERINE YAZILSIN MI?", "&EVET", "&HAYIR",
             BoxAnswer::kGoOn);
}

// `unsaved` only adds the paragraph saying that undo brings back the editor's changes. The default
// stays kBack, so Enter keeps the editor's form.
EditorBox ChangedOnDiskBox(const std::filesystem::path& path, bool unsaved) {
  return Box("DOSYA DISARIDA DEGISTI",
             "GOREV DOSYASI BASKA BIR PROGRAMCA DEGISTIRILDI:\n" + PathUtf8(path) +
                 (unsaved ? "\n\nDUZENLEYICIDE KAYDEDILMEMIS DEGISIKLIKLER VAR; DISKTEKI HALI "
                            "YUKLENIRSE ONLARI GERI AL (CTRL+Z) GERI GETIRIR."
                          : "") +
                 "\n\nDISKTEKI HALI YUKLENSIN MI, DUZENLEYICIDEKI HALI MI KALSIN?",
             "&YUKLE", "&KALSIN");
}

EditorBox GoneFromDiskBox(const std::filesystem::path& path) {
  return Box("DOSYA DISARIDA SILINDI",
             "GOREV DOSYASI SILINDI YA DA BASKA YERE TASINDI:\n" + PathUtf8(path) +
                 "\n\nDUZENLEYICIDEKI HALI DURUYOR; KAYDEDILINCE DOSYA YENIDEN OLUSTURULUR.");
}

// This is the only box that sets `discard`, which gives the third answer kDiscard. MayClose takes
// kDiscard as closing without saving, while Enter answers kGoOn, so MayClose saves first.
EditorBox CloseBox() {
  EditorBox box = Box("KAYDEDILMEMIS DEGISIKLIKLER", "GOREVDEKI DEGISIKLIKLER KAYDEDILSIN MI?",
                      "&KAYDET", "&VAZGEC", BoxAnswer::kGoOn);
  box.discard = "KAYDET&ME";
  return box;
}

}  // namespace tarvelonda
