// The Windows editor's preview of a full-size task (2000 stations, 2000
// loads of every width, over each other) painted as the editor's worker
// paints it, at the pane's size on a 1200 by 760 window at 96 dots per
// inch: each paint's time and their median. A Windows program, timed
// under Wine (no Google Benchmark for MinGW among the packages):
//   cmake --build build-windows --target tarvelonda_preview_bench
//   wine build-windows/tarvelonda_preview_bench.exe [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "win32/win32_editor_preview.h"

namespace {

// The task bench/editor_wine.sh edits.
std::string TaskText() {
  std::ostringstream out;
  for (int i = 1; i <= 13; ++i) out << "BASLIK\r\n";
  out << "TAM BOY GOREV\r\n";
  for (int i = 15; i <= 23; ++i) out << "ACIKLAMA\r\n";
  out << "0,200,2000\r\n";
  for (int i = 25; i <= 28; ++i) out << "ACIKLAMA\r\n";
  out << "2000\r\n";
  for (int i = 30; i <= 37; ++i) out << "TABLO\r\n";
  for (int k = 1; k <= 2000; ++k) {
    const int s = k * 37 % 187;
    out << s << ',' << s + 1 + k % 12 << ',' << 1 + k % 50 << ",YUK " << k << "\r\n";
  }
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvelonda;
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  if (!StartGdiplus()) return 1;
  const PaintedResult first = EvaluateAndPaint(TaskText(), {});
  if (!first.live->result) {
    std::fprintf(stderr, "no result: %s\n", first.live->failure.c_str());
    return 1;
  }
  PreviewFrame frame;
  frame.width = 505;
  frame.height = 345;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto picture = PaintPreview(first.live.get(), frame);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (!picture->bitmap()) return 1;
  }
  std::sort(times.begin(), times.end());
  std::printf("preview painted %d times (ms):", runs);
  for (double t : times) std::printf(" %.0f", t);
  std::printf("\nmedian: %.1f ms\n", times[times.size() / 2]);
  return 0;
}
