// The task editor's window on Windows (user32, comctl32, GDI+): the fields
// above, the table of loads on the left, the preview, the figures and the
// findings on the right, the menus with their keys and a status line. All
// it does is the editor session's; the window only shows what the session
// says and turns keys and clicks into its calls.
#pragma once

#include "win32/win32_canvas.h"
// (win32_canvas.h brings windows.h first.)
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "editor/editor_session.h"
#include "win32/win32_editor_preview.h"
#include "win32/win32_editor_table.h"

namespace tarvelonda {

class Win32Editor : public EditorShell {
 public:
  // Opens the task at `path` (a new task when it names no file yet).
  // Throws Error when the file cannot be read as a task; nothing is shown
  // then.
  explicit Win32Editor(const std::filesystem::path& path);
  ~Win32Editor() override;
  Win32Editor(const Win32Editor&) = delete;
  Win32Editor& operator=(const Win32Editor&) = delete;

  // Shows the window and runs its messages until it is closed.
  void Run();

  void ShowLoads(const std::vector<LoadItem>& before) override;
  void ShowCell(int row, int column) override;
  void ShowFields(const FieldTexts& texts) override;
  void ShowMarks(const FormMarks& marks) override;
  void ShowResult(const std::shared_ptr<const LiveResult>& live,
                  const std::string& figures) override;
  void ShowCaption(const std::string& caption) override;
  void ShowStatus(const std::string& text, int milliseconds) override;
  void GoTo(int row, int column) override;
  void Tell(const EditorBox& box) override;
  BoxAnswer Ask(const EditorBox& box, bool warning) override;
  std::filesystem::path ChooseSaveName(const std::filesystem::path& proposed) override;
  void Watch(const std::filesystem::path& path) override;
  void Unwatch(const std::filesystem::path& path) override;
  void Calculate(std::string bytes, unsigned generation) override;
  int RunWithWindows(const std::filesystem::path& task) override;

 private:
  // What the watched file was like when last looked at.
  struct Stamp {
    bool exists = false;
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };

  static constexpr UINT_PTR kStatusTimer = 1, kWatchTimer = 2;
  // A calculation is done; a finding was clicked (its index in wParam).
  static constexpr UINT kCalculatedMessage = WM_APP + 1, kJumpMessage = WM_APP + 2;

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK FieldProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  static LRESULT CALLBACK FindingsProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void MakeControls();
  void MakeMenus();
  void SetFonts();
  void Layout();
  int FiguresHeight(int width) const;
  // Whether the key message goes to an edit control rather than to the
  // menus' keys.
  bool EditKey(const MSG& msg) const;
  int FieldOf(HWND hwnd) const;
  void FinishField(int field);
  HBRUSH FieldColour(HDC dc, HWND field);
  void FinishEdits();
  void Command(EditorCommand command);
  void CopyRows();
  void PasteRows();
  void Jump(int item);
  void CurrentMoved();
  std::wstring FindingText(size_t item) const;
  RECT FindingRoom(int top) const;
  void MeasureFindings();
  void DrawFinding(const DRAWITEMSTRUCT& item);
  void Close();
  void Calculated();
  void CheckWatched();
  static Stamp StampOf(const std::filesystem::path& path);

  std::unique_ptr<EditorSession> session_;
  HWND hwnd_ = nullptr;
  HWND labels_[5] = {};
  HWND fields_[4] = {};  // by FormField
  HWND figures_ = nullptr, findings_ = nullptr, status_ = nullptr, tips_ = nullptr;
  std::unique_ptr<LoadTable> table_;
  std::unique_ptr<PreviewPane> preview_;
  HFONT font_ = nullptr;
  HACCEL keys_ = nullptr;
  HBRUSH errorBrush_ = nullptr, warningBrush_ = nullptr;
  HWND lastFocus_ = nullptr;  // given the keys back when the window is active again

  FieldTexts shown_;  // the fields' texts as the session showed them
  std::map<int, ValueMark> fieldMarks_;
  std::vector<ListedMark> listed_;  // as the findings list shows them
  std::wstring figuresText_;
  int busy_ = 0;            // a box, a dialog or a run is up
  bool finishing_ = false;  // a field's text is being given to the session

  std::filesystem::path watched_;
  Stamp stamp_;

  // The calculation off the interface thread, with the preview painted
  // there, and its result waiting for the window's thread.
  std::thread worker_;
  std::mutex mutex_;
  std::optional<std::pair<PaintedResult, unsigned>> calculated_;
  // The preview painted with the latest result, and that result.
  std::shared_ptr<const PreviewPicture> painted_;
  std::shared_ptr<const LiveResult> paintedFor_;
};

// The text of a control.
std::wstring WindowText(HWND hwnd);
// The text with its lines ending in CR LF, as Windows' multi-line controls
// and its clipboard take it.
std::wstring WindowsLines(const std::string& utf8);

// Opens the editor on `task` (empty: a new task) and runs it until it is
// closed: status 0, or 1 after the error box when the task cannot be
// opened.
int RunWin32Editor(const std::filesystem::path& task);

}  // namespace tarvelonda
