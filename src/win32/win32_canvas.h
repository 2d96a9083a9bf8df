// Painting on Windows with GDI+ (part of Windows): the canvas on a window,
// a bitmap or a printer page, pages as PNG (or SVG, written by the program
// itself), and the text conversions the Win32 calls need.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <objidl.h>
#include <windows.h>
// gdiplus.h wants min and max, which NOMINMAX keeps out of windows.h.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/comparison.h"

namespace tarvelonda {

std::wstring Wide(const std::string& utf8);
std::string Utf8Text(const std::wstring& wide);

// Registers the window class `name` of the program with its procedure, the
// cursor over it, its background brush (none: it paints all itself) and,
// for a top-level window, the program's icon; false when it cannot.
enum class ClassLook { kPainted, kDialogFace };
bool RegisterWindowClass(const wchar_t* name, WNDPROC proc, LPCWSTR cursor, ClassLook look,
                         bool programIcon);

// The object a window was made for (CreateWindowEx's last argument), kept
// with the window from its first message on: for its window procedure.
template <class T>
T* WindowObject(HWND hwnd, UINT message, LPARAM l) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(
        hwnd, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
  }
  return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The system's dots per inch for a window, or for the screen.
double Dpi(HWND hwnd);

// Starts GDI+ for the life of the process; false when it cannot.
bool StartGdiplus();

// The canvas on a GDI+ surface: a window, a bitmap, a printer page.
std::unique_ptr<Canvas> GdiplusCanvasOn(Gdiplus::Graphics& g);
// The same, for drawings of thousands of lines: level and upright lines
// of one colour and width that follow each other are painted all at once,
// when something else comes or the canvas goes.
std::unique_ptr<Canvas> GatheringCanvasOn(Gdiplus::Graphics& g);

// The page painted on a bitmap at twice the screen's size.
std::unique_ptr<Gdiplus::Bitmap> PageBitmap(const Page& page);

// Writes the page as PNG (painted with GDI+) or SVG, by the path's
// extension. Throws Error for another extension or a file that cannot be
// written.
void SavePageFile(const Page& page, const std::filesystem::path& path);
void SavePictureFile(const Drawing& drawing, const PictureText& text,
                     const std::filesystem::path& path);
void SaveComparisonFile(const std::vector<Condition>& conditions,
                        const std::filesystem::path& path);

}  // namespace tarvelonda
