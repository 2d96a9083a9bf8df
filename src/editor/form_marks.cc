#include "editor/form_marks.h"

#include <cmath>

#include "base/path_text.h"
#include "draw/display_text.h"
#include "draw/readout.h"

namespace tarvelonda {

namespace {

// What a value is called in a message: its load, or its field.
std::string ValuePrefix(const FormCell& cell) {
  if (cell.first >= 0) return "YUK " + std::to_string(cell.first + 1) + ": ";
  switch (cell.second) {
    case kStartField:
      return "BASLANGIC: ";
    case kEndField:
      return "BITIS: ";
    case kStationField:
      return "KESIT SAYISI: ";
    default:
      return "";
  }
}

// Why a text typed does not read.
std::string UnreadWhy(const FormCell& cell, const std::string& text) {
  double value = 0;
  const bool number = ParseEditorNumber(text, value);
  const char* why = !number                      ? "SAYI DEGIL"
                    : value != std::trunc(value) ? "TAM SAYI DEGIL"
                                                 : "COK BUYUK";
  return ValuePrefix(cell) + why + ": '" + text + "'";
}

class Marker {
 public:
  explicit Marker(FormMarks& marks) : marks_(marks) {}
  // A reason for the value at `cell`, listed too. Every reason for a value
  // shows in its tooltip, and an error outweighs a warning (a fault and
  // the note on its likely cause often concern the same value).
  void Mark(const FormCell& cell, const std::string& why, bool error) {
    marks_.listed.push_back({why, cell, error});
    if (cell == kNoCell) return;
    ValueMark& mark = cell.first >= 0 ? marks_.cells[cell] : marks_.fields[cell.second];
    mark.error = mark.error || error;
    mark.why = mark.why.empty() ? why : mark.why + "\n" + why;
  }
  // Coloured only, for the eye; not listed.
  void Colour(const FormCell& cell, bool error) {
    ValueMark& mark = marks_.cells[cell];
    mark.error = mark.error || error;
  }

 private:
  FormMarks& marks_;
};

}  // namespace

FormMarks GatherMarks(const std::map<FormCell, std::string>& unread,
                      const std::vector<IrregularLine>& misread, const LiveResult* shown) {
  FormMarks marks;
  Marker marker(marks);
  for (const auto& [cell, text] : unread) marker.Mark(cell, UnreadWhy(cell, text), true);
  for (const IrregularLine& line : misread) {
    const std::string why =
        "SATIR " + std::to_string(line.line) +
        ": OKUYUCU BU SATIRI FORMUN ISTEDIGINDEN BASKA AYIRIYOR: " + DisplayText(line.cause) +
        ". DOSYADAKI GIBI KALIR; DUZELTMEK ICIN DEGERLERINI TABLODA GIRIN";
    if (line.load < 0) {
      marker.Mark({kFieldRow, line.line == kRangeLine ? kStartField : kTitleField}, why, true);
      continue;
    }
    for (int c = kStart; c < kColumns; ++c) marker.Colour({line.load, c}, true);
    marker.Mark({line.load, kStart}, why, true);
  }
  if (!shown) return marks;
  // What the result says of a value typed over since is no longer so.
  auto typedOver = [&](const FormCell& cell) { return unread.count(cell) > 0; };
  const FormCell failed = CellOf(shown->failureSubject, shown->failureLine, shown->failureLoad);
  if (!shown->failure.empty() && !typedOver(failed)) {
    marker.Mark(failed, DisplayText(LevelWord(Level::kError) + std::string(": ") + shown->failure),
                true);
  }
  for (const Finding& f : shown->findings) {
    if (typedOver(CellOfFinding(f))) continue;
    // The other loads a finding names (a duplicate's second entry) are
    // coloured on their first value.
    for (size_t k = 1; k < f.loads.size(); ++k) marker.Colour({f.loads[k], kStart}, false);
    marker.Mark(CellOfFinding(f), DisplayText(FindingText(f)), f.level == Level::kError);
  }
  return marks;
}

std::string UnreadText(const std::map<FormCell, std::string>& unread) {
  const auto& [cell, typed] = *unread.begin();
  return "SONUC GOSTERILMIYOR: " + std::to_string(unread.size()) + " HUCREDE SAYI DEGIL (" +
         ValuePrefix(cell) + "'" + typed + "'); ONCE ONU DUZELTIN";
}

std::string FiguresText(const LiveResult& shown) {
  if (!shown.result) return "HESAPLANAMADI: " + DisplayText(shown.failure);
  std::string text;
  for (const std::string& figure :
       ResultFigures(shown.result->totalLoad, shown.result->centreOfGravity, shown.loadsCentre)) {
    text += (text.empty() ? "" : "\n") + DisplayText(figure);
  }
  return text;
}

std::string KeepMisreadQuestion(const std::vector<IrregularLine>& misread) {
  std::string text =
      "OKUYUCU BU SATIRLARI FORMUN ISTEDIGINDEN BASKA AYIRIYOR (TABLODA ISARETLI):\n";
  for (const IrregularLine& line : misread) {
    text += "\nSATIR " + std::to_string(line.line) + ": " + DisplayText(line.cause);
  }
  return text +
         "\n\nKAYDEDILIRSE BU SATIRLAR DOSYADAKI GIBI KALIR VE OKUNDUKLARI GIBI OKUNMAYA DEVAM "
         "EDER. DUZELTMEK ICIN YUKUN DEGERLERINI TABLODA GIRIN; ANCAK O ZAMAN YENIDEN YAZILIRLAR."
         "\n\nYINE DE KAYDEDILSIN MI?";
}

std::string CopiedLoads(const TaskData& task, const std::vector<int>& rows) {
  std::string text;
  for (int r : rows) {
    const LoadItem& l = task.loads.at(static_cast<size_t>(r));
    text += FormNumber(l.start) + "\t" + FormNumber(l.end) + "\t" + FormNumber(l.weight) + "\t" +
            DisplayText(l.description) + "\n";
  }
  return text;
}

std::string EditorCaption(const std::filesystem::path& path, bool saved) {
  const std::string name = path.empty() ? "YENI GOREV" : PathUtf8(path.filename());
  return (saved ? "" : "*") + name + " - TARVELONDA DUZENLEYICI";
}

}  // namespace tarvelonda
