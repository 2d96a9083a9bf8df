// The editor's preview on Windows: the two windows of a run in one, the
// loads as the input check draws them above and the corrected curve below,
// painted with GDI+ from the live result's drawings, with the readout strip
// under the pointer as the run's windows have it. The drawings are painted
// into a bitmap where the result is calculated, off the interface thread
// (a full-size task takes GDI+ far longer to paint than to calculate); the
// window only copies that bitmap and paints the strip over it.
#pragma once

#include "win32/win32_canvas.h"
// (win32_canvas.h brings windows.h first.)
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "editor/live_result.h"
#include "editor/preview_layout.h"

namespace tarvelonda {

// What the drawings are painted for: the preview's size in pixels, its
// dots per inch and the font of the text that stands where there is no
// curve.
struct PreviewFrame {
  int width = 1, height = 1;
  double dpi = 96;
  LOGFONTW font{};
  bool operator==(const PreviewFrame& other) const {
    return width == other.width && height == other.height && dpi == other.dpi;
  }
};

// The drawings painted on a DIB section, which any thread may select into
// a memory DC of its own (one at a time).
class PreviewPicture {
 public:
  explicit PreviewPicture(const PreviewFrame& frame);
  ~PreviewPicture();
  PreviewPicture(const PreviewPicture&) = delete;
  PreviewPicture& operator=(const PreviewPicture&) = delete;
  // Null when Windows had no memory for it.
  HBITMAP bitmap() const { return bitmap_; }
  const PreviewFrame& frame() const { return frame_; }

 private:
  PreviewFrame frame_;
  HBITMAP bitmap_ = nullptr;
};

// The preview of `live` (none: an empty one) as the window shows it,
// without the readout: the drawings below the readout's strip and, where
// the curve would be, why there is none. Touches no window, so that it runs
// on any thread (GDI+ must have been started).
std::shared_ptr<const PreviewPicture> PaintPreview(const LiveResult* live,
                                                   const PreviewFrame& frame);

// The live result of the form's bytes (EvaluateForm, with the centre
// check; a failure of the calculation is the result's failure) and its
// preview as PaintPreview paints it.
struct PaintedResult {
  std::shared_ptr<const LiveResult> live;
  std::shared_ptr<const PreviewPicture> painted;
};
PaintedResult EvaluateAndPaint(const std::string& bytes, const PreviewFrame& frame);

class PreviewPane {
 public:
  explicit PreviewPane(HWND parent);
  // Waits for a picture still being painted.
  ~PreviewPane();
  PreviewPane(const PreviewPane&) = delete;
  PreviewPane& operator=(const PreviewPane&) = delete;
  HWND hwnd() const { return hwnd_; }
  // The font of the text that stands where there is no curve.
  void SetFont(HFONT font) { font_ = font; }
  // What a picture painted now for the pane is painted for.
  PreviewFrame Frame() const;
  // Shows `live`, whose drawings `painted` holds as PaintPreview paints
  // them. When it is null or the pane's size has changed since, the pane
  // has them painted anew off the interface thread and shows the old
  // picture scaled (or nothing) until they come.
  void Show(std::shared_ptr<const LiveResult> live, std::shared_ptr<const PreviewPicture> painted);

 private:
  static constexpr UINT kRepaintedMessage = WM_APP + 1;

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l);
  void Paint(HDC dc);
  void ShowPicture(HDC dc, const PreviewFrame& frame);
  void Repaint(const PreviewFrame& frame);
  void Repainted();
  void PointerAt(int x, int y);

  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  std::shared_ptr<const LiveResult> live_;
  // The drawings of live_ as painted last (maybe at another size), or
  // null.
  std::shared_ptr<const PreviewPicture> painted_;
  std::shared_ptr<const LiveResult> paintedFor_;
  PreviewAreas areas_;
  std::string readout_;

  // The picture painted anew on a thread of the pane's own, one at a time,
  // and what it is for; tried_ keeps a picture that could not be made
  // from being tried again and again.
  std::thread painter_;
  bool painting_ = false;
  std::mutex mutex_;
  PaintedResult repainted_;
  std::pair<std::shared_ptr<const LiveResult>, PreviewFrame> tried_;
};

}  // namespace tarvelonda
