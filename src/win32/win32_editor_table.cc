#include "win32/win32_editor_table.h"

#include <commctrl.h>

#include <algorithm>

#include "editor/load_table.h"

namespace tarvelonda {

namespace {

constexpr COLORREF kErrorColour = RGB(255, 200, 200), kWarningColour = RGB(255, 235, 180);
constexpr COLORREF kComputedText = RGB(90, 90, 90), kGridColour = RGB(222, 222, 222);
// Selected rows: light while the table has the keys, grey otherwise.
constexpr COLORREF kSelectedColour = RGB(205, 230, 255), kSelectedAwayColour = RGB(228, 228, 228);

// The editor's commit arrives after the edit control gave up the focus.
constexpr UINT kCommitLater = WM_APP + 40;

int Scaled(double scale, int pixels) { return static_cast<int>(pixels * scale + 0.5); }

int TextWidth(HWND hwnd, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size.cx;
}

}  // namespace

LoadTable::LoadTable(HWND parent, const std::vector<LoadItem>& loads,
                     const std::map<FormCell, std::string>& unread, Events events)
    : loads_(loads),
      unread_(unread),
      events_(std::move(events)),
      rows_(static_cast<int>(loads.size())) {
  list_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, 0, 0,
      100, 100, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  for (int c = 0; c < kColumns; ++c) {
    std::wstring title = Wide(kLoadColumnTitles[c]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = c == kDescription || c == kNumber ? LVCFMT_LEFT : LVCFMT_RIGHT;
    column.cx = 100;
    column.pszText = title.data();
    SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c),
                 reinterpret_cast<LPARAM>(&column));
  }
  ListView_SetItemCountEx(list_, rows_, LVSICF_NOSCROLL);
  editor_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10,
                            list_, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowSubclass(list_, &LoadTable::ListProc, 1, reinterpret_cast<DWORD_PTR>(this));
  SetWindowSubclass(editor_, &LoadTable::EditorProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

void LoadTable::SetFont(HFONT font, double scale) {
  font_ = font;
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  pad_ = Scaled(scale, 12);
  minimumDescription_ = Scaled(scale, 100);
  FitNumbers();
}

// The number columns as wide as their title or their widest text, in
// digits as wide as the font's widest, so that a column never hides a
// figure and the description gets the rest. The longest text stands for a
// column's widest: the texts are measured once each, not the rows' cells.
void LoadTable::FitNumbers() {
  if (!font_) return;
  std::wstring longest[kDescription];
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < kDescription; ++c) {
      const std::string text = LoadCellText(loads_, unread_, r, c);
      if (text.size() > longest[c].size()) longest[c] = Wide(text);
    }
  }
  bool changed = false;
  for (int c = 0; c < kDescription; ++c) {
    std::wstring& text = longest[c];
    std::replace_if(
        text.begin(), text.end(), [](wchar_t digit) { return digit >= L'1' && digit <= L'9'; },
        L'0');
    const int width = std::max(TextWidth(list_, font_, text),
                               TextWidth(list_, font_, Wide(kLoadColumnTitles[c]))) +
                      pad_;
    if (ListView_GetColumnWidth(list_, c) != width) {
      ListView_SetColumnWidth(list_, c, width);
      changed = true;
    }
  }
  if (changed) InvalidateRect(list_, nullptr, FALSE);
  Fit();
}

void LoadTable::Fit() {
  // The description takes the rest of the list's width.
  RECT client;
  GetClientRect(list_, &client);
  int others = 0;
  for (int c = 0; c < kDescription; ++c) others += ListView_GetColumnWidth(list_, c);
  // A few pixels to spare: a list whose columns fill it exactly scrolls.
  const int width = std::max<int>(minimumDescription_, client.right - others - 4);
  if (ListView_GetColumnWidth(list_, kDescription) != width) {
    ListView_SetColumnWidth(list_, kDescription, width);
  }
}

int LoadTable::WidthFor(int description) const {
  int width = description + 4 + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
  for (int c = 0; c < kDescription; ++c) width += ListView_GetColumnWidth(list_, c);
  return width;
}

std::wstring LoadTable::CellText(int row, int column) const {
  return Wide(LoadCellText(loads_, unread_, row, column));
}

void LoadTable::SetCount(int rows) {
  rows_ = rows;
  ListView_SetItemCountEx(list_, rows, LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
}

void LoadTable::Redraw(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, rows_ - 1);
  if (first <= last) ListView_RedrawItems(list_, first, last);
}

void LoadTable::ShowLoads(const std::vector<LoadItem>& before) {
  const int was = rows_, now = static_cast<int>(loads_.size());
  if (now != was) {
    // Every row below one that came or went has another number; only
    // the rows in sight are painted. The cursor stays where the rows went
    // (the list would put it on the first row), the selection its row
    // alone: the rows selected moved.
    const int current = CurrentRowAfter(before, loads_, row());
    if (editRow_ >= now) CancelEdit();
    SetCount(now);
    FitNumbers();  // and the vertical scroll bar may have come or gone
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
    if (current >= 0) {
      ListView_SetItemState(list_, current, LVIS_FOCUSED | LVIS_SELECTED,
                            LVIS_FOCUSED | LVIS_SELECTED);
      ListView_SetSelectionMark(list_, current);
      ListView_EnsureVisible(list_, current, FALSE);
    }
    InvalidateRect(list_, nullptr, FALSE);
    if (events_.moved) events_.moved();
    return;
  }
  const ChangedRows changed = ChangedLoadRows(before, loads_);
  Redraw(changed.head, now - 1 - changed.tail);
  if (changed.head < now - changed.tail) FitNumbers();
}

void LoadTable::ShowCell(int row, int) {
  Redraw(row, row);
  FitNumbers();
}

void LoadTable::SetMarks(std::map<FormCell, ValueMark> marks) {
  if (marks == marks_) return;
  marks_ = std::move(marks);
  InvalidateRect(list_, nullptr, FALSE);
}

const ValueMark* LoadTable::MarkOf(int row, int column) const {
  const auto found = marks_.find({row, column});
  return found == marks_.end() ? nullptr : &found->second;
}

int LoadTable::row() const { return ListView_GetNextItem(list_, -1, LVNI_FOCUSED); }

void LoadTable::GoTo(int row, int column) {
  if (editRow_ >= 0) CommitEdit();
  const int old = this->row();
  column_ = std::clamp(column, 0, kColumns - 1);
  if (rows_ > 0) {
    row = std::clamp(row, 0, rows_ - 1);
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list_, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ListView_SetSelectionMark(list_, row);
    ListView_EnsureVisible(list_, row, FALSE);
    Redraw(row, row);
  }
  Redraw(old, old);
  if (events_.moved) events_.moved();
}

std::vector<int> LoadTable::SelectedRows() const {
  std::vector<int> rows;
  for (int r = ListView_GetNextItem(list_, -1, LVNI_SELECTED); r >= 0;
       r = ListView_GetNextItem(list_, r, LVNI_SELECTED)) {
    rows.push_back(r);
  }
  return RowsActedOn(std::move(rows), row());
}

void LoadTable::MoveTo(int row, int column, bool extend) {
  const int anchor = ListView_GetSelectionMark(list_);
  if (!extend || anchor < 0 || rows_ <= 0) {
    GoTo(row, column);
    return;
  }
  if (editRow_ >= 0) CommitEdit();
  row = std::clamp(row, 0, rows_ - 1);
  column_ = std::clamp(column, 0, kColumns - 1);
  ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
  for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r) {
    ListView_SetItemState(list_, r, LVIS_SELECTED, LVIS_SELECTED);
  }
  ListView_SetItemState(list_, row, LVIS_FOCUSED, LVIS_FOCUSED);
  ListView_SetSelectionMark(list_, anchor);
  ListView_EnsureVisible(list_, row, FALSE);
  InvalidateRect(list_, nullptr, FALSE);
  if (events_.moved) events_.moved();
}

// Moves the current cell a column on (Tab, the arrows) or to the first or
// last that can be typed in (Home, End; with Ctrl in the first or last
// row, with Shift too the selection reaching there); Enter and F2 edit it;
// Ctrl+A selects every row. The vertical keys are the list's own, which
// extend the selection with Shift. True when the key was the table's.
bool LoadTable::Key(WPARAM key) {
  const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  const int row = this->row();
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      column_ = std::clamp(column_ + (key == VK_LEFT ? -1 : 1), 0, kColumns - 1);
      break;
    case VK_TAB: {
      // On to the next cell, and at a row's end to the next row.
      const int at = std::max(row, 0) * kColumns + column_ + (shift ? -1 : 1);
      if (at < 0 || at >= rows_ * kColumns) return true;
      GoTo(at / kColumns, at % kColumns);
      return true;
    }
    case VK_HOME:
    case VK_END: {
      const TableJump jump = key == VK_HOME
                                 ? (control ? TableJump::kTableStart : TableJump::kRowStart)
                                 : (control ? TableJump::kTableEnd : TableJump::kRowEnd);
      const FormCell to = JumpedCell(jump, {row, column_}, rows_);
      if (control) {
        MoveTo(to.first, to.second, shift);
        return true;
      }
      column_ = to.second;
      break;
    }
    case 'A':
      if (!control) return false;
      ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
      InvalidateRect(list_, nullptr, FALSE);
      return true;
    case VK_F2:
    case VK_RETURN:
      BeginEdit(nullptr);
      return true;
    default:
      return false;
  }
  Redraw(row, row);
  if (events_.moved) events_.moved();
  return true;
}

void LoadTable::BeginEdit(const std::wstring* typed) {
  const int row = this->row();
  if (row < 0 || row >= rows_) return;
  if (IsComputedColumn(column_)) {
    // Said, not passed over in silence.
    if (events_.refused) events_.refused();
    return;
  }
  ListView_EnsureVisible(list_, row, FALSE);
  RECT cell;
  ListView_GetSubItemRect(list_, row, column_, LVIR_BOUNDS, &cell);
  editRow_ = row;
  editColumn_ = column_;
  SetWindowTextW(editor_, typed ? typed->c_str() : CellText(row, column_).c_str());
  SetWindowPos(editor_, HWND_TOP, cell.left, cell.top, cell.right - cell.left,
               cell.bottom - cell.top, SWP_SHOWWINDOW);
  SetFocus(editor_);
  // A character typed starts the text; F2 and Enter take the whole text.
  const int length = GetWindowTextLengthW(editor_);
  SendMessageW(editor_, EM_SETSEL, typed ? length : 0, length);
}

void LoadTable::EndEdit(bool commit, int rowStep, int columnStep) {
  if (editRow_ < 0 || ending_) return;
  ending_ = true;
  const int row = editRow_, column = editColumn_;
  const int length = GetWindowTextLengthW(editor_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(editor_, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  editRow_ = editColumn_ = -1;
  if (GetFocus() == editor_) SetFocus(list_);
  ShowWindow(editor_, SW_HIDE);
  ending_ = false;
  if (commit && events_.edited) events_.edited(row, column, Utf8Text(text));
  if (rowStep != 0 || columnStep != 0) {
    GoTo(std::clamp(row + rowStep, 0, std::max(rows_ - 1, 0)),
         std::clamp(column + columnStep, 0, kColumns - 1));
  } else {
    Redraw(row, row);
  }
}

void LoadTable::CommitEdit() { EndEdit(true, 0, 0); }

void LoadTable::CancelEdit() { EndEdit(false, 0, 0); }

LRESULT CALLBACK LoadTable::ListProc(HWND hwnd, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                     DWORD_PTR data) {
  auto* self = reinterpret_cast<LoadTable*>(data);
  switch (message) {
    case WM_KEYDOWN:
      if (self->Key(w)) return 0;
      break;
    case WM_CHAR:
      // A character typed starts editing the cell with it; the list's own
      // search by the first letter is not wanted.
      if (w >= L' ' && w != 127 && GetKeyState(VK_CONTROL) >= 0) {
        const std::wstring typed(1, static_cast<wchar_t>(w));
        self->BeginEdit(&typed);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The column clicked becomes the current one; the list makes the
      // row current and selects as usual.
      self->CommitEdit();
      LVHITTESTINFO hit{};
      hit.pt = {static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
      if (ListView_SubItemHitTest(hwnd, &hit) >= 0 && hit.iSubItem >= 0) {
        self->column_ = hit.iSubItem;
      }
      const LRESULT done = DefSubclassProc(hwnd, message, w, l);
      self->Redraw(hit.iItem, hit.iItem);
      if (message == WM_LBUTTONDBLCLK && hit.iItem >= 0) self->BeginEdit(nullptr);
      return done;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
      // The edit control stays over its cell only while nothing moves.
      self->CommitEdit();
      break;
    case WM_SIZE: {
      self->CommitEdit();
      const LRESULT done = DefSubclassProc(hwnd, message, w, l);
      self->Fit();
      return done;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      self->Redraw(self->row(), self->row());
      break;
    case kCommitLater:
      self->CommitEdit();
      return 0;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, w, l);
}

LRESULT CALLBACK LoadTable::EditorProc(HWND hwnd, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                       DWORD_PTR data) {
  auto* self = reinterpret_cast<LoadTable*>(data);
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (message) {
    case WM_KEYDOWN:
      switch (w) {
        case VK_RETURN:
          // As a spreadsheet does: on down to the next row.
          self->EndEdit(true, 1, 0);
          return 0;
        case VK_TAB:
          self->EndEdit(true, 0, shift ? -1 : 1);
          return 0;
        case VK_UP:
        case VK_DOWN:
          self->EndEdit(true, w == VK_UP ? -1 : 1, 0);
          return 0;
        case VK_ESCAPE:
          self->CancelEdit();
          return 0;
        default:
          break;
      }
      break;
    case WM_CHAR:
      if (w == L'\r' || w == L'\t' || w == 27) return 0;  // no beep
      break;
    case WM_KILLFOCUS:
      // Clicked away: the text counts, once the focus has gone.
      if (!self->ending_) PostMessageW(self->list_, kCommitLater, 0, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, w, l);
}

LRESULT LoadTable::Notify(NMHDR* header) {
  switch (header->code) {
    case LVN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
      if ((info->item.mask & LVIF_TEXT) && info->item.iItem < rows_ && info->item.cchTextMax > 0) {
        const std::wstring text = CellText(info->item.iItem, info->item.iSubItem);
        lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
      }
      return 0;
    }
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      if (change->iItem >= 0 && (change->uNewState & LVIS_FOCUSED) &&
          !(change->uOldState & LVIS_FOCUSED) && events_.moved) {
        events_.moved();
      }
      return 0;
    }
    case NM_CUSTOMDRAW: {
      auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) return PaintRow(*draw);
      return CDRF_DODEFAULT;
    }
    default:
      return 0;
  }
}

// The row painted cell by cell: the mark's colour over the selection's,
// the computed columns in grey, the current cell framed.
LRESULT LoadTable::PaintRow(NMLVCUSTOMDRAW& draw) {
  const int row = static_cast<int>(draw.nmcd.dwItemSpec);
  if (row < 0 || row >= rows_) return CDRF_SKIPDEFAULT;
  HDC dc = draw.nmcd.hdc;
  const bool focused = GetFocus() == list_ || GetFocus() == editor_;
  const bool selected = ListView_GetItemState(list_, row, LVIS_SELECTED) & LVIS_SELECTED;
  RECT whole;
  ListView_GetItemRect(list_, row, &whole, LVIR_BOUNDS);
  HGDIOBJ oldFont = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  const int pad = std::max<int>(3, (whole.bottom - whole.top) / 5);
  int left = whole.left;
  for (int c = 0; c < kColumns; ++c) {
    const RECT cell{left, whole.top, left + ListView_GetColumnWidth(list_, c), whole.bottom};
    left = cell.right;
    const ValueMark* mark = MarkOf(row, c);
    const COLORREF back = mark       ? (mark->error ? kErrorColour : kWarningColour)
                          : selected ? (focused ? kSelectedColour : kSelectedAwayColour)
                                     : GetSysColor(COLOR_WINDOW);
    SetDCBrushColor(dc, back);
    FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, kGridColour);
    const RECT right{cell.right - 1, cell.top, cell.right, cell.bottom};
    const RECT bottom{cell.left, cell.bottom - 1, cell.right, cell.bottom};
    FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    FillRect(dc, &bottom, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetTextColor(dc, IsComputedColumn(c) ? kComputedText : GetSysColor(COLOR_WINDOWTEXT));
    RECT text{cell.left + pad, cell.top, cell.right - pad, cell.bottom - 1};
    const std::wstring shown = CellText(row, c);
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                  (c == kDescription || c == kNumber ? DT_LEFT : DT_RIGHT));
    if (c == column_ && row == this->row()) {
      SetDCBrushColor(dc, focused ? GetSysColor(COLOR_HIGHLIGHT) : RGB(150, 150, 150));
      HBRUSH frame = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
      RECT outer = cell, inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
      FrameRect(dc, &outer, frame);
      FrameRect(dc, &inner, frame);
    }
  }
  SelectObject(dc, oldFont);
  return CDRF_SKIPDEFAULT;
}

}  // namespace tarvelonda
