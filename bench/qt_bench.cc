// The comparison's drawing: 20 full-size conditions (2000 stations each),
// painted at a window's size and as a full-resolution picture. Target:
// under a second. And the editor on a full-size task (2000 loads, 2000
// stations): from a changed cell to its live result on screen. Target:
// 16 ms (one display frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "qt/qt_editor.h"
#include "qt/qt_editor_preview.h"
#include "qt/qt_screens.h"

namespace {

// Notes a paint of the watched widget that shows a result other than
// `before`, of the form as it stands.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(const tarvelonda::EditorWindow& editor) : editor_(editor) {}
  bool painted = false;
  const tarvelonda::LiveResult* before = nullptr;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && editor_.shown() && editor_.shown().get() != before &&
        !editor_.calculating()) {
      painted = true;
    }
    return false;
  }

 private:
  const tarvelonda::EditorWindow& editor_;
};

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

// A task of 2000 stations and `loads` loads, each over the whole range.
std::string TaskText(int loads) {
  std::ostringstream out;
  for (int i = 1; i <= 13; ++i) out << "BASLIK\r\n";
  out << "TAM BOY GOREV\r\n";
  for (int i = 15; i <= 23; ++i) out << "ACIKLAMA\r\n";
  out << "0,200,2000\r\n";
  for (int i = 25; i <= 28; ++i) out << "ACIKLAMA\r\n";
  out << loads << "\r\n";
  for (int i = 30; i <= 37; ++i) out << "TABLO\r\n";
  for (int k = 1; k <= loads; ++k) out << "0,200," << k << ",AMBAR " << k << "\r\n";
  return out.str();
}

// The editor's preview of a full-size task painted at the window's size,
// off the interface thread where the editor paints it.
void BM_EditorPreviewPaint(benchmark::State& state) {
  const tarvelonda::LiveResult live = tarvelonda::EvaluateForm(TaskText(2000), true);
  const tarvelonda::PreviewFrame frame{
      QSize(440, 380), 1, 96, 96, QApplication::font().family(), 9};
  for (auto _ : state) benchmark::DoNotOptimize(tarvelonda::PaintPreview(live, frame));
}
BENCHMARK(BM_EditorPreviewPaint)->Unit(benchmark::kMillisecond);

// A weight typed into the table of a full-size task as a user types it:
// the cell chosen, F2, the digits, Enter. Timed from the Enter until the
// result of the new form is shown and the preview and the totals are
// painted again: everything the user waits for, the cell committed, the
// table and its model updated, the result calculated and painted off the
// interface thread, the repaint.
void BM_EditorKeystrokeToResult(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "tarvelonda_editor_bench.tsk";
  std::ofstream(path, std::ios::binary) << TaskText(static_cast<int>(state.range(0)));
  tarvelonda::EditorWindow editor(path);
  editor.show();
  if (!QTest::qWaitForWindowExposed(&editor)) {
    state.SkipWithError("the editor's window was not shown");
    return;
  }
  QWidget* preview = editor.findChild<QWidget*>("preview");
  if (!preview) {
    state.SkipWithError("no preview");
    return;
  }
  PaintWatch watch(editor);
  preview->installEventFilter(&watch);
  // Until the result of the form as it stands is shown and painted, or
  // 10 s have passed (a timer wakes the wait now and then to see).
  QTimer wake;
  wake.start(100);
  auto settle = [&] {
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < 10000) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return watch.painted;
  };
  if (!settle()) {
    state.SkipWithError("no result within 10 s");
    return;
  }
  QAbstractItemView& table = editor.table();
  int weight = 1;
  for (auto _ : state) {
    // The cell chosen and the digits typed are the user's time; from the
    // Enter that commits them on, the user waits.
    state.PauseTiming();
    watch.painted = false;
    watch.before = editor.shown().get();
    table.setFocus();
    table.setCurrentIndex(table.model()->index(7, 4));
    QTest::keyClick(&table, Qt::Key_F2);
    QWidget* field = QApplication::focusWidget();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::number(1000 + weight++));
    state.ResumeTiming();
    QTest::keyClick(field, Qt::Key_Return);
    if (!settle()) {
      state.SkipWithError("no result within 10 s");
      break;
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_EditorKeystrokeToResult)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
