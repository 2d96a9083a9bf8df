// The editor's window and the world outside it: the boxes and the save
// dialog, the clipboard, the file watched for changes, the calculation off
// the interface thread, the run with the program's windows, and closing.
#include <iostream>

#include "base/error.h"
#include "editor/editor_texts.h"
#include "run/run.h"
#include "win32/win32_editor.h"
#include "win32/win32_prompt.h"
#include "win32/win32_screens.h"
#include "win32/win32_window.h"

namespace tarvelonda {

namespace {

// How often the watched file is looked at.
constexpr UINT kWatchMilliseconds = 700;

// The text on the clipboard, or empty.
std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (auto* data = static_cast<wchar_t*>(GlobalLock(memory))) {
    std::copy(text.c_str(), text.c_str() + text.size() + 1, data);
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

}  // namespace

void Win32Editor::Tell(const EditorBox& box) {
  ++busy_;
  RunEditorBox(box, BoxSign::kWarning, hwnd_);
  --busy_;
}

BoxAnswer Win32Editor::Ask(const EditorBox& box, bool warning) {
  ++busy_;
  const BoxAnswer answer =
      RunEditorBox(box, warning ? BoxSign::kWarning : BoxSign::kQuestion, hwnd_);
  --busy_;
  return answer;
}

// The question before replacing a file is the editor's own box, asked
// once the dialog is gone: the dialog's own, closing together with the
// dialog, left the editor without the keys under Wine (and spoke the
// system's language). No gives the dialog again, as the system's does.
std::filesystem::path Win32Editor::ChooseSaveName(const std::filesystem::path& proposed) {
  const std::wstring filter = Wide(std::string(kTaskFilesName) + " (*.tsk)") + L'\0' +
                              L"*.tsk;*.TSK" + L'\0' + Wide(std::string(kAllFilesName) + " (*.*)") +
                              L'\0' + L"*.*" + L'\0';
  std::filesystem::path chosen = proposed;
  for (;;) {
    ++busy_;
    chosen = AskSavePath(hwnd_, Wide(kSaveAsTitle).c_str(), filter.c_str(), L"tsk", chosen, false);
    --busy_;
    std::error_code error;
    if (chosen.empty() || !std::filesystem::exists(chosen, error)) return chosen;
    if (Ask(OverwriteBox(chosen), false) == BoxAnswer::kGoOn) return chosen;
  }
}

// Rows go to the clipboard as a spreadsheet takes them, lines ending in
// CR LF as Windows' text does.
void Win32Editor::CopyRows() {
  SetClipboardText(hwnd_, WindowsLines(session_->CopyRows(table_->SelectedRows())));
}

void Win32Editor::PasteRows() {
  const std::wstring text = ClipboardText(hwnd_);
  if (!text.empty()) session_->PasteRows(Utf8Text(text), table_->row());
}

Win32Editor::Stamp Win32Editor::StampOf(const std::filesystem::path& path) {
  Stamp stamp;
  std::error_code error;
  stamp.exists = std::filesystem::is_regular_file(path, error);
  if (!stamp.exists) return stamp;
  stamp.written = std::filesystem::last_write_time(path, error);
  stamp.size = std::filesystem::file_size(path, error);
  return stamp;
}

void Win32Editor::Watch(const std::filesystem::path& path) {
  watched_ = path;
  stamp_ = StampOf(path);
  SetTimer(hwnd_, kWatchTimer, kWatchMilliseconds, nullptr);
}

void Win32Editor::Unwatch(const std::filesystem::path& path) {
  if (path != watched_) return;
  watched_.clear();
  KillTimer(hwnd_, kWatchTimer);
}

// The session is asked only when the file's time or size changed, and
// never while a box, a dialog or a run is up: it asks again once they
// are gone.
void Win32Editor::CheckWatched() {
  if (watched_.empty() || busy_) return;
  const Stamp now = StampOf(watched_);
  if (now == stamp_) return;
  stamp_ = now;
  ++busy_;
  session_->CheckDisk();
  --busy_;
}

// One worker at a time (the session asks for the next calculation only
// when the last is in): it touches nothing of the window but its result's
// place and a posted message. It paints the preview too, at the pane's
// size when asked, so that the window only shows it.
void Win32Editor::Calculate(std::string bytes, unsigned generation) {
  if (worker_.joinable()) worker_.join();
  const PreviewFrame frame = preview_->Frame();
  worker_ = std::thread([this, bytes = std::move(bytes), frame, generation] {
    PaintedResult done = EvaluateAndPaint(bytes, frame);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      calculated_.emplace(std::move(done), generation);
    }
    PostMessageW(hwnd_, kCalculatedMessage, 0, 0);
  });
}

void Win32Editor::Calculated() {
  std::optional<std::pair<PaintedResult, unsigned>> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(calculated_);
  }
  if (!done) return;
  painted_ = std::move(done->first.painted);
  paintedFor_ = done->first.live;
  session_->Calculated(std::move(done->first.live), done->second);
}

int Win32Editor::RunWithWindows(const std::filesystem::path& task) {
  // The editor comes back however the run ends.
  struct Hidden {
    Win32Editor& editor;
    explicit Hidden(Win32Editor& e) : editor(e) {
      ++editor.busy_;
      ShowWindow(editor.hwnd_, SW_HIDE);
    }
    ~Hidden() {
      ShowWindow(editor.hwnd_, SW_SHOW);
      SetForegroundWindow(editor.hwnd_);
      --editor.busy_;
    }
  } hidden(*this);
  Win32Screens screens;
  return RunProgram(screens, task);
}

void Win32Editor::Close() {
  if (busy_) return;
  FinishEdits();
  if (!session_->MayClose()) return;
  // The window goes at once; a calculation still running is waited for
  // when the editor ends (it only posts to the window, which may be gone).
  DestroyWindow(hwnd_);
}

int RunWin32Editor(const std::filesystem::path& task) {
  std::unique_ptr<Win32Editor> editor;
  try {
    editor = std::make_unique<Win32Editor>(task);
  } catch (const Error& e) {
    // Started from Explorer, nobody reads the standard error: the message
    // shows in a box too.
    std::cerr << "HATA: " << e.what() << std::endl;
    EditorBox box = LoadFailedBox(e.what());
    box.title = "GOREV ACILAMADI";
    RunEditorBox(box, BoxSign::kError, nullptr);
    return 1;
  }
  editor->Run();
  return 0;
}

}  // namespace tarvelonda
