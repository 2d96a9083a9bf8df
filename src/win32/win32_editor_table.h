// The editor's table of loads on Windows: a virtual report list view (it
// asks for the texts of the rows it shows only, so that 2000 loads cost
// what 20 do) with a current cell, not only a current row, marks coloured
// cell by cell, and an edit control laid over the cell being edited.
#pragma once

#include "win32/win32_canvas.h"
// (win32_canvas.h brings windows.h first.)
#include <commctrl.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/form_marks.h"
#include "task/form_edit.h"
#include "task/task_data.h"

namespace tarvelonda {

class LoadTable {
 public:
  // What the table tells its window: a cell's text typed (UTF-8), the
  // current cell moved, and a character typed in a computed cell.
  struct Events {
    std::function<void(int row, int column, const std::string& text)> edited;
    std::function<void()> moved;
    std::function<void()> refused;
  };
  // Shows `loads`, except where `unread` holds a cell's text; both outlive
  // the table.
  LoadTable(HWND parent, const std::vector<LoadItem>& loads,
            const std::map<FormCell, std::string>& unread, Events events);
  HWND hwnd() const { return list_; }

  // The font and the columns' widths for the window's DPI.
  void SetFont(HFONT font, double scale);
  // The description's column as wide as the rest of the list.
  void Fit();
  // The list's width that shows every column with `description` pixels
  // for the description, without a horizontal scroll bar.
  int WidthFor(int description) const;
  // As EditorShell's ShowLoads and ShowCell.
  void ShowLoads(const std::vector<LoadItem>& before);
  void ShowCell(int row, int column);
  void SetMarks(std::map<FormCell, ValueMark> marks);
  const ValueMark* MarkOf(int row, int column) const;

  // The current cell (row -1 when there are no rows), made current and
  // shown; the selection becomes its row alone.
  int row() const;
  int column() const { return column_; }
  void GoTo(int row, int column);
  // The rows a row command acts on: the selected rows when they hold the
  // current row, else the current row alone; ascending.
  std::vector<int> SelectedRows() const;

  // The edit control over a cell, while a cell is edited.
  HWND editor() const { return editor_; }
  // Gives the text edited to the window (Enter, the focus gone); the
  // table's own keys end an edit themselves.
  void CommitEdit();
  void CancelEdit();

  // The list's notifications, from its parent's WM_NOTIFY.
  LRESULT Notify(NMHDR* header);

 private:
  static LRESULT CALLBACK ListProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  static LRESULT CALLBACK EditorProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  bool Key(WPARAM key);
  // Makes `row` current; with `extend` the selection reaches from its
  // anchor to it, else it is that row alone.
  void MoveTo(int row, int column, bool extend);
  void BeginEdit(const std::wstring* typed);
  void EndEdit(bool commit, int rowStep, int columnStep);
  std::wstring CellText(int row, int column) const;
  LRESULT PaintRow(NMLVCUSTOMDRAW& draw);
  void SetCount(int rows);
  void FitNumbers();
  void Redraw(int first, int last);

  HWND list_ = nullptr, editor_ = nullptr;
  HFONT font_ = nullptr;
  const std::vector<LoadItem>& loads_;
  const std::map<FormCell, std::string>& unread_;
  Events events_;
  std::map<FormCell, ValueMark> marks_;
  int rows_ = 0;  // as the list knows them
  int column_ = kStart;
  int minimumDescription_ = 160;
  int pad_ = 18;  // a number column's room beside its text
  int editRow_ = -1, editColumn_ = -1;
  bool ending_ = false;  // an edit being ended: the focus it loses is no commit
};

}  // namespace tarvelonda
