// How long a window's thread keeps the window from answering, seen from
// outside as a person would feel it: a Windows program (built by
// bench/editor_wine.sh with MinGW, run under Wine next to the window) that
// sends the window an empty message every few milliseconds and times each
// answer. Writes "ready" once it has found the window, then, when the
// window is gone or the time is up, every answer slower than 15 ms (when,
// how long) and the slowest.
// Usage: window_probe CAPTION_PART SECONDS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Search {
  std::wstring part;
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM l) {
  auto* search = reinterpret_cast<Search*>(l);
  wchar_t caption[512];
  if (IsWindowVisible(hwnd) && GetWindowTextW(hwnd, caption, 512) > 0 &&
      std::wcsstr(caption, search->part.c_str())) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_probe CAPTION_PART SECONDS\n");
    return 2;
  }
  Search search;
  for (const char* c = argv[1]; *c; ++c) search.part += static_cast<wchar_t>(*c);
  const double seconds = std::atof(argv[2]);
  const double start = Now();
  while (!search.found) {
    EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
    if (Now() - start > 30000) {
      std::printf("no window\n");
      return 1;
    }
    Sleep(20);
  }
  std::printf("ready\n");
  std::fflush(stdout);
  struct Block {
    double at, length;
  };
  std::vector<Block> blocks;
  double slowest = 0;
  const double begin = Now();
  while (Now() - begin < seconds * 1000 && IsWindow(search.found)) {
    const double sent = Now();
    DWORD_PTR result = 0;
    // A window that does not answer in 20 s is hung: that is the figure.
    if (!SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &result) &&
        !IsWindow(search.found)) {
      break;
    }
    const double length = Now() - sent;
    if (length > slowest) slowest = length;
    if (length > 15) blocks.push_back({sent - begin, length});
    Sleep(2);
  }
  for (const Block& b : blocks) std::printf("block at %.0f ms: %.0f ms\n", b.at, b.length);
  std::printf("slowest answer: %.1f ms\n", slowest);
  return 0;
}
