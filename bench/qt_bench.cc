// The comparison's drawing: 20 full-size conditions (2000 stations each),
// painted at a window's size and as a full-resolution picture. Target:
// under a second. And the editor on a full-size task (2000 loads, 2000
// stations): from a changed cell to its live result on screen. Target:
// under 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTableWidget>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "editor/editor_window.h"
#include "qt/qt_screens.h"

namespace {

std::vector<tarvelonda::Condition> TwentyConditions() {
  std::vector<tarvelonda::Condition> conditions;
  for (int c = 0; c < 20; ++c) {
    tarvelonda::Condition condition;
    condition.path = "/gemi/kosul" + std::to_string(c) + ".tsk";
    condition.title = "KOSUL " + std::to_string(c);
    for (int j = 0; j < 2000; ++j) {
      condition.x.push_back(0.1 * j);
      condition.q.push_back(100 + 40 * std::sin(0.003 * j * (c + 1)));
    }
    conditions.push_back(std::move(condition));
  }
  return conditions;
}

void BM_DrawComparisonWindow20(benchmark::State& state) {
  const auto conditions = TwentyConditions();
  QImage image(1200, 700, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    tarvelonda::RenderComparison(painter, conditions, QRectF(0, 0, 1200, 700), 1, false);
  }
}
BENCHMARK(BM_DrawComparisonWindow20)->Unit(benchmark::kMillisecond);

void BM_DrawComparisonPicture20(benchmark::State& state) {
  const auto conditions = TwentyConditions();
  for (auto _ : state) benchmark::DoNotOptimize(tarvelonda::ComparisonImage(conditions));
}
BENCHMARK(BM_DrawComparisonPicture20)->Unit(benchmark::kMillisecond);

void BM_EditorKeystrokeToResult(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "tarvelonda_editor_bench.tsk";
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 1; i <= 13; ++i) out << "BASLIK\r\n";
    out << "TAM BOY GOREV\r\n";
    for (int i = 15; i <= 23; ++i) out << "ACIKLAMA\r\n";
    out << "0,200,2000\r\n";
    for (int i = 25; i <= 28; ++i) out << "ACIKLAMA\r\n";
    out << "2000\r\n";
    for (int i = 30; i <= 37; ++i) out << "TABLO\r\n";
    for (int k = 1; k <= 2000; ++k) out << "0,200," << k << ",AMBAR " << k << "\r\n";
  }
  tarvelonda::EditorWindow editor(path);
  auto settle = [&] {
    while (!editor.shown() || editor.calculating()) {
      QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
  };
  settle();
  int weight = 1;
  for (auto _ : state) {
    // A weight typed into the table, as the cell editor commits it.
    editor.table().item(7, 4)->setText(QString::number(1000 + weight++));
    settle();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_EditorKeystrokeToResult)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
