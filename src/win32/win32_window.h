// The Win32 window framework of the shell: a top-level window painted
// through a canvas, with the picture commands on the right mouse button and
// on Ctrl+S, Ctrl+C and Ctrl+P, the plumbing of those commands (the save
// dialog, the clipboard, the printer), and the comparison's window.
#pragma once

#include "win32/win32_canvas.h"
// (win32_canvas.h brings windows.h first.)
#include <filesystem>
#include <string>
#include <vector>

#include "draw/comparison.h"
#include "screens/strength_window.h"
#include "screens/window_screens.h"

namespace tarvelonda {

// A window's picture commands on Windows, with `owner` owning the dialogs.
class Win32PageShell : public PageShell {
 public:
  explicit Win32PageShell(const HWND& owner) : owner_(owner) {}
  std::filesystem::path ChoosePictureFile(const std::filesystem::path& proposed) override;
  void WritePage(const Page& page, const std::filesystem::path& path) override;
  void CopyPage(const Page& page, const std::string& text) override;
  void PrintPage(const Page& page, const std::string& docName,
                 const std::filesystem::path& folder) override;
  void Complain(const std::string& message) override;

 private:
  const HWND& owner_;
};

// The system's save dialog, proposing `proposed` (its folder, if any, and
// its name); empty when cancelled. With `askReplace` the dialog asks
// before a file that exists is chosen; else its caller does.
std::filesystem::path AskSavePath(HWND owner, const wchar_t* title, const wchar_t* filter,
                                  const wchar_t* extension, const std::filesystem::path& proposed,
                                  bool askReplace = true);

// A top-level window painted through a canvas at its own DPI, without
// flicker, with the picture commands on the right mouse button and on
// Ctrl+S, Ctrl+C and Ctrl+P. The windows of the run and the comparison's
// window are made from it.
class PaintedWindow {
 public:
  virtual ~PaintedWindow();
  HWND hwnd() const { return hwnd_; }
  void Changed() { InvalidateRect(hwnd_, nullptr, FALSE); }
  // Shows the window and runs its messages until it is closed.
  void RunUntilClosed();

 protected:
  // Called from the constructor of the window that derives from this one.
  void Create(const std::wstring& caption, int left, int top, int width, int height);
  double Scale() const { return Dpi(hwnd_) / 96.0; }

  virtual void Paint(Gdiplus::Graphics& g, int width, int height) = 0;
  virtual void PointerAt(int, int) {}
  virtual void PointerLeft() {}
  // What the commands save, copy and print.
  virtual PageCommands Commands() = 0;
  virtual bool HasPicture() const { return true; }
  virtual const wchar_t* CopyLabel() const { return L"RESMI KOPYALA\tCtrl+C"; }
  // True when the window takes care of its closing itself.
  virtual bool Closing() { return false; }

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l);
  void PaintBuffered(HDC dc);
  void Menu(int x, int y);
  void Command(int command);

  Win32PageShell pages_{hwnd_};
};

// The comparison's window, with the values under the pointer, save, copy
// (picture and table) and print; returns when it is closed.
void ShowComparison(const std::vector<Condition>& conditions, const CsvDialect& dialect);

// The strength window of the conditions against the ship, with the run's
// warnings (UTF-8), the values under the pointer, save, copy and print;
// returns when it is closed.
void ShowStrengthWindow(const ShipData& ship, const std::vector<StrengthCondition>& conditions,
                        const std::vector<std::string>& warnings);

// The system's open dialog for a task file; empty when cancelled.
std::filesystem::path ChooseTaskFile();

}  // namespace tarvelonda
