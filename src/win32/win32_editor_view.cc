// The editor's window showing what the session says: the fields above
// the table and their edits, the marks on the cells and fields, the
// findings list that leads to them, the preview and its figures, the
// caption and the status line.
#include "win32/win32_editor.h"
// (win32_editor.h brings windows.h and commctrl.h first.)
#include <algorithm>

namespace tarvelonda {

// Enter finishes a field's edit, Esc puts its text back, Tab goes on to
// the next field and from the last to the table.
LRESULT CALLBACK Win32Editor::FieldProc(HWND hwnd, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                        DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32Editor*>(data);
  const int field = self->FieldOf(hwnd);
  if (message == WM_KEYDOWN && (w == VK_RETURN || w == VK_ESCAPE || w == VK_TAB)) {
    if (w == VK_RETURN) {
      self->FinishField(field);
    } else if (w == VK_ESCAPE) {
      const std::string* shown[] = {&self->shown_.title, &self->shown_.start, &self->shown_.end,
                                    &self->shown_.stations};
      SetWindowTextW(hwnd, Wide(*shown[field]).c_str());
    } else {
      const int next = field + (GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
      SetFocus(next >= 0 && next < 4 ? self->fields_[next] : self->table_->hwnd());
    }
    return 0;
  }
  if (message == WM_CHAR && (w == L'\r' || w == L'\t' || w == 27)) return 0;  // no beep
  return DefSubclassProc(hwnd, message, w, l);
}

void Win32Editor::FinishField(int field) {
  if (field < 0 || finishing_ || busy_) return;
  const std::string* shown[] = {&shown_.title, &shown_.start, &shown_.end, &shown_.stations};
  const std::string text = Utf8Text(WindowText(fields_[field]));
  if (text == *shown[field]) return;
  // A box the session shows takes the focus, which would finish the edit
  // once more.
  finishing_ = true;
  session_->EditField(static_cast<FormField>(field), text);
  finishing_ = false;
}

// A marked field's colour, or none for a field without a mark.
HBRUSH Win32Editor::FieldColour(HDC dc, HWND field) {
  const auto mark = fieldMarks_.find(FieldOf(field));
  if (mark == fieldMarks_.end()) return nullptr;
  SetBkColor(dc, mark->second.error ? RGB(255, 200, 200) : RGB(255, 235, 180));
  return mark->second.error ? errorBrush_ : warningBrush_;
}

void Win32Editor::FinishEdits() {
  if (IsWindowVisible(table_->editor())) table_->CommitEdit();
  FinishField(FieldOf(GetFocus()));
}

// The current cell's mark, if any, beside the session's notes.
void Win32Editor::CurrentMoved() {
  const ValueMark* mark = table_->MarkOf(table_->row(), table_->column());
  std::wstring why = mark ? Wide(mark->why) : L"";
  std::replace(why.begin(), why.end(), L'\n', L' ');
  SendMessageW(status_, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(why.c_str()));
}

void Win32Editor::ShowLoads(const std::vector<LoadItem>& before) { table_->ShowLoads(before); }

void Win32Editor::ShowCell(int row, int column) { table_->ShowCell(row, column); }

void Win32Editor::ShowFields(const FieldTexts& texts) {
  shown_ = texts;
  const std::string* shown[] = {&texts.title, &texts.start, &texts.end, &texts.stations};
  for (int i = 0; i < 4; ++i) {
    const std::wstring text = Wide(*shown[i]);
    if (WindowText(fields_[i]) != text) SetWindowTextW(fields_[i], text.c_str());
  }
}

void Win32Editor::ShowMarks(const FormMarks& marks) {
  table_->SetMarks(marks.cells);
  if (marks.fields != fieldMarks_) {
    fieldMarks_ = marks.fields;
    for (int i = 0; i < 4; ++i) {
      const auto mark = fieldMarks_.find(i);
      std::wstring why = mark == fieldMarks_.end() ? L"" : WindowsLines(mark->second.why);
      TOOLINFOW tool{};
      tool.cbSize = sizeof tool;
      tool.hwnd = hwnd_;
      tool.uId = reinterpret_cast<UINT_PTR>(fields_[i]);
      tool.lpszText = why.data();
      SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
      InvalidateRect(fields_[i], nullptr, TRUE);
    }
  }
  if (marks.listed != listed_) {
    listed_ = marks.listed;
    SendMessageW(findings_, LB_SETCOUNT, listed_.size(), 0);
    MeasureFindings();
    InvalidateRect(findings_, nullptr, TRUE);
  }
  CurrentMoved();
}

// A finding's text as the list shows it, and the room it is wrapped in.
std::wstring Win32Editor::FindingText(size_t item) const {
  std::wstring text = Wide(listed_[item].why);
  std::replace(text.begin(), text.end(), L'\n', L' ');
  return text;
}

RECT Win32Editor::FindingRoom(int top) const {
  // The list's width less its edges and a scroll bar, shown or not, so
  // that the heights do not change when one comes.
  RECT outer;
  GetWindowRect(findings_, &outer);
  const int width =
      outer.right - outer.left - 2 * GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXVSCROLL);
  return RECT{4, top + 2, std::max(width - 4, 20), top + 2};
}

// Every finding's item as high as the longest one wrapped needs, so that
// each reads whole: a list of items of their own heights costs, under
// Wine, time that grows with the square of their number (seconds at 2000
// findings). Measured again when the list's width or the findings change.
void Win32Editor::MeasureFindings() {
  RECT room = FindingRoom(0);
  HDC dc = GetDC(findings_);
  HGDIOBJ old = SelectObject(dc, font_);
  int height = 1;
  for (size_t i = 0; i < std::max<size_t>(listed_.size(), 1); ++i) {
    const std::wstring text = i < listed_.size() ? FindingText(i) : L" ";
    RECT r = room;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    height = std::max<int>(height, r.bottom - r.top + 4);
  }
  SelectObject(dc, old);
  ReleaseDC(findings_, dc);
  // A list's item is at most 255 high.
  SendMessageW(findings_, LB_SETITEMHEIGHT, 0, std::min(height, 255));
  InvalidateRect(findings_, nullptr, TRUE);
}

void Win32Editor::DrawFinding(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= listed_.size()) return;
  const ListedMark& l = listed_[item.itemID];
  const bool selected = item.itemState & ODS_SELECTED;
  SetDCBrushColor(item.hDC, selected ? RGB(205, 230, 255) : GetSysColor(COLOR_WINDOW));
  FillRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, l.error ? RGB(160, 0, 0) : RGB(130, 80, 0));
  const std::wstring text = FindingText(item.itemID);
  RECT r = FindingRoom(item.rcItem.top);
  r.bottom = item.rcItem.bottom;
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &r,
            DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

// A click or Enter on a finding: its cell becomes current in the table,
// or its field takes the keys.
LRESULT CALLBACK Win32Editor::FindingsProc(HWND hwnd, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                           DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32Editor*>(data);
  if (message == WM_KEYDOWN && w == VK_RETURN) {
    self->Jump(static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)));
    return 0;
  }
  if (message == WM_CHAR && w == L'\r') return 0;
  const LRESULT done = DefSubclassProc(hwnd, message, w, l);
  if (message == WM_LBUTTONUP) {
    // After the list has let the mouse go.
    PostMessageW(self->hwnd_, kJumpMessage,
                 static_cast<WPARAM>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0)), 0);
  }
  return done;
}

void Win32Editor::Jump(int item) {
  if (item < 0 || item >= static_cast<int>(listed_.size())) return;
  const FormCell cell = listed_[static_cast<size_t>(item)].cell;
  if (cell.first >= 0) {
    table_->GoTo(cell.first, cell.second);
    SetFocus(table_->hwnd());
  } else if (cell.second >= 0 && cell.second < 4) {
    SetFocus(fields_[cell.second]);
    SendMessageW(fields_[cell.second], EM_SETSEL, 0, -1);
  }
}

void Win32Editor::ShowResult(const std::shared_ptr<const LiveResult>& live,
                             const std::string& figures) {
  // The figures first: their height may change the preview's size, for
  // which the picture is then painted anew.
  std::wstring text = WindowsLines(figures);
  if (text != figuresText_) {
    figuresText_ = std::move(text);
    SetWindowTextW(figures_, figuresText_.c_str());
    Layout();
  }
  preview_->Show(live, live == paintedFor_ ? painted_ : nullptr);
}

void Win32Editor::ShowCaption(const std::string& caption) {
  SetWindowTextW(hwnd_, Wide(caption).c_str());
}

void Win32Editor::ShowStatus(const std::string& text, int milliseconds) {
  SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
  KillTimer(hwnd_, kStatusTimer);
  if (milliseconds > 0) SetTimer(hwnd_, kStatusTimer, static_cast<UINT>(milliseconds), nullptr);
}

void Win32Editor::GoTo(int row, int column) { table_->GoTo(row, column); }

}  // namespace tarvelonda
