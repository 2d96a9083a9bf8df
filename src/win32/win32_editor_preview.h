// The editor's preview on Windows: the two windows of a run in one, the
// loads as the input check draws them above and the corrected curve below,
// painted with GDI+ from the live result's drawings, with the readout strip
// under the pointer as the run's windows have it.
#pragma once

#include "win32/win32_canvas.h"
// (win32_canvas.h brings windows.h first.)
#include <memory>
#include <string>

#include "editor/live_result.h"
#include "editor/preview_layout.h"

namespace tarvelonda {

class PreviewPane {
 public:
  explicit PreviewPane(HWND parent);
  ~PreviewPane();
  PreviewPane(const PreviewPane&) = delete;
  PreviewPane& operator=(const PreviewPane&) = delete;
  HWND hwnd() const { return hwnd_; }
  // The font of the text that stands where there is no curve.
  void SetFont(HFONT font) { font_ = font; }
  // Shows `live`: painted once for it and the pane's size, then only shown
  // again, while the pointer moves too.
  void Show(std::shared_ptr<const LiveResult> live);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l);
  void Paint(HDC dc);
  void PaintDrawings(HDC dc, int width, int height);
  void PointerAt(int x, int y);

  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  std::shared_ptr<const LiveResult> live_;
  // The drawings of live_ as painted last, and the size they were painted
  // at.
  HBITMAP painted_ = nullptr;
  int paintedWidth_ = 0, paintedHeight_ = 0;
  PreviewAreas areas_;
  std::string readout_;
};

}  // namespace tarvelonda
