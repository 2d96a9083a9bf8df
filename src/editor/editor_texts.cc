#include "editor/editor_texts.h"

#include "base/path_text.h"
#include "screens/display_text.h"

namespace tarvelonda {

SaveStep NextSaveStep(bool named, bool unread, bool misread) {
  if (!named) return SaveStep::kChooseName;
  if (unread) return SaveStep::kRefuseUnread;
  if (misread) return SaveStep::kAskMisread;
  return SaveStep::kWrite;
}

std::string NewTaskNote(const std::filesystem::path& path) {
  return "YENI GOREV: " + PathUtf8(path) + " KAYDEDILINCE OLUSTURULACAK";
}

std::string SavedNote(const std::filesystem::path& path) { return "KAYDEDILDI: " + PathUtf8(path); }

EditorBox TitleRefusedBox(const std::string& refusal) {
  return {.title = "BASLIK DEGISTIRILMEDI",
          .text = "BU BASLIK GOREV DOSYASINA YAZILAMAZ: " + DisplayText(refusal) +
                  ".\n\nTIRNAKSIZ BIR BASLIK ILK VIRGULE KADAR OKUNUR; TIRNAK "
                  "ICINDEKI BIR BASLIK ISE ICINDE TIRNAK TASIYAMAZ."};
}

EditorBox UnreadRefusedBox() {
  return {.title = "KAYDEDILMEDI",
          .text = "SAYI OLMAYAN HUCRELER VAR; ONLARI DUZELTIN (BULGU LISTESINE BAKIN)."};
}

EditorBox SaveFailedBox(const std::string& message) {
  return {.title = "KAYDEDILMEDI", .text = DisplayText(message)};
}

EditorBox LoadFailedBox(const std::string& message) {
  return {.title = "YUKLENEMEDI", .text = DisplayText(message)};
}

EditorBox PasteFailedBox(const std::string& message) {
  return {.title = "YAPISTIRILAMADI", .text = DisplayText(message)};
}

EditorBox KeepMisreadBox(const std::string& question) {
  return {
      .title = "DUZELTILMEMIS SATIRLAR", .text = question, .goOn = "&KAYDET", .back = "&VAZGEC"};
}

EditorBox OverwriteBox(const std::filesystem::path& path) {
  // Asked as the save-as dialog asks about the name typed: yes by default.
  return {.title = kSaveAsTitle,
          .text = PathUtf8(path) + " ZATEN VAR. UZERINE YAZILSIN MI?",
          .goOn = "&EVET",
          .back = "&HAYIR",
          .byDefault = BoxAnswer::kGoOn};
}

EditorBox ChangedOnDiskBox(const std::filesystem::path& path) {
  return {.title = "DOSYA DISARIDA DEGISTI",
          .text = "GOREV DOSYASI BASKA BIR PROGRAMCA DEGISTIRILDI:\n" + PathUtf8(path) +
                  "\n\nDISKTEKI HALI YUKLENSIN MI, DUZENLEYICIDEKI HALI MI KALSIN?",
          .goOn = "&YUKLE",
          .back = "&KALSIN"};
}

EditorBox CloseBox() {
  return {.title = "KAYDEDILMEMIS DEGISIKLIKLER",
          .text = "GOREVDEKI DEGISIKLIKLER KAYDEDILSIN MI?",
          .goOn = "&KAYDET",
          .discard = "KAYDET&ME",
          .back = "&VAZGEC",
          .byDefault = BoxAnswer::kGoOn};
}

}  // namespace tarvelonda
