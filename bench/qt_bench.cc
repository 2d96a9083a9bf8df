// The comparison's drawing: 20 full-size conditions (2000 stations each),
// painted at a window's size and as a full-resolution picture. Target:
// under a second.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "screens/qt_screens.h"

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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
