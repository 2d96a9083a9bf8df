// Speed of the calculation core on the largest tasks the tables allow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "calc/distribution.h"
#include "check/findings.h"
#include "editor/live_result.h"
#include "report/result_file.h"
#include "run/batch.h"
#include "strength/strength.h"
#include "task/task_file.h"
#include "task/task_form.h"

namespace tarvelonda {
namespace {

// 2000 loads, load k from 0 to 200 m weighing k t; 2000 stations over 0 to 200 m.
TaskData FullTask() {
  TaskData task;
  task.rangeStart = 0;
  task.rangeEnd = 200;
  task.stationCount = 2000;
  task.loadCount = 2000;
  for (int k = 1; k <= 2000; ++k) {
    task.loads.push_back({0, 200, static_cast<double>(k), "AMBAR " + std::to_string(k), 0});
  }
  return task;
}

std::string FormOf(const TaskData& task) {
  std::ostringstream out;
  for (int i = 1; i <= 13; ++i) out << "BASLIK\r\n";
  out << "KARSILASTIRMA GOREVI\r\n";
  for (int i = 15; i <= 23; ++i) out << "ACIKLAMA\r\n";
  out << task.rangeStart << "," << task.rangeEnd << "," << task.stationCount << "\r\n";
  for (int i = 25; i <= 28; ++i) out << "ACIKLAMA\r\n";
  out << task.loadCount << "\r\n";
  for (int i = 30; i <= 37; ++i) out << "TABLO\r\n";
  for (const LoadItem& l : task.loads) {
    out << l.start << "," << l.end << "," << l.weight << "," << l.description << "\r\n";
  }
  return out.str();
}

void BM_ComputeDistributionFull(benchmark::State& state) {
  const TaskData task = FullTask();
  for (auto _ : state) {
    DistributionResult r = ComputeDistribution(task);
    benchmark::DoNotOptimize(r.centreOfGravity);
  }
}
BENCHMARK(BM_ComputeDistributionFull)->Unit(benchmark::kMillisecond);

// One task of a batch on the full-size task file, all the work the batch
// does for it: reading with the trace, the findings, the calculation, the
// result file and the summary line, through the batch itself on one
// thread. Batch mode's time per task is held to this.
void BM_BatchTaskFull(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "tarvelonda_bench";
  std::filesystem::create_directories(dir);
  const auto taskPath = dir / "full.tsk";
  std::ofstream(taskPath, std::ios::binary) << FormOf(FullTask());
  std::ostringstream out, err;
  for (auto _ : state) {
    out.str("");
    err.str("");
    if (RunBatch({taskPath}, out, err, BatchOptions{1, nullptr, false, {}}) != 0) {
      state.SkipWithError("the batch failed");
      break;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BatchTaskFull)->Unit(benchmark::kMillisecond);

// Reading the full-size task from memory: alone (0), and with the trace
// and the findings before and after the calculation (1). The difference is
// what the findings and the trace cost, held to a tenth of
// BM_ComputeDistributionFull. One trace serves every read, as one serves
// the tasks of a batch on each thread.
void BM_ReadFull(benchmark::State& state) {
  const std::string text = FormOf(FullTask());
  const DistributionResult result = ComputeDistribution(ParseTaskText(text, "bench"));
  ReadTrace trace;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      TaskData task = ParseTaskText(text, "bench");
      benchmark::DoNotOptimize(task.loads.data());
    } else {
      TaskData task = ParseTaskText(text, "bench", &trace);
      std::vector<Finding> before = TaskFindings(task, trace);
      std::vector<Finding> after = ResultFindings(task, trace, result);
      benchmark::DoNotOptimize(before.data());
      benchmark::DoNotOptimize(after.data());
    }
  }
}
BENCHMARK(BM_ReadFull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One load of 1000 t over the last millimetre of 1999 m, 2000 stations:
// each pass removes only about 1/4000 of the excess.
void BM_SlowestCorrection(benchmark::State& state) {
  TaskData task;
  task.rangeStart = 0;
  task.rangeEnd = 1999;
  task.stationCount = 2000;
  task.loadCount = 1;
  task.loads.push_back({1998.999, 1999, 1000, "DAR YUK", 0});
  long passes = 0;
  for (auto _ : state) {
    DistributionResult r = ComputeDistribution(task);
    passes = r.passes;
  }
  state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_SlowestCorrection)->Unit(benchmark::kMillisecond);

// The editor's live result on a full-size task: one weight changed in the
// form, its bytes, read and calculated (what follows a keystroke), and
// the slower search for the station count behind a centre warning.
void BM_EditorLiveResultFull(benchmark::State& state) {
  TaskForm form = OpenTaskForm(FormOf(FullTask()), "bench");
  double weight = 1;
  for (auto _ : state) {
    LoadItem load = form.task.loads[7];
    load.weight = weight += 0.5;
    SetLoad(form, 7, load);
    LiveResult live = EvaluateForm(FormBytes(form), state.range(0) != 0);
    benchmark::DoNotOptimize(live.result);
  }
}
BENCHMARK(BM_EditorLiveResultFull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The full-size strength case: a 120 m hull of 101 stations by 25
// draughts, 100 read-out points, 200 lightship loads and 2000 condition
// loads spread over the length.
ShipData FullShip() {
  ShipData ship;
  ship.name = "TAM BOY";
  ship.length = 120;
  for (int i = 0; i <= 100; ++i) {
    const double x = 1.2 * i;
    const double fullness = 0.3 + 0.7 * std::sin(3.14159265358979 * (0.05 + 0.9 * i / 100.0));
    BonjeanStation st{x, {}, {}, i * 25 + 2};
    for (int k = 0; k < 25; ++k) {
      const double t = 0.5 * k;
      st.draft.push_back(t);
      st.area.push_back(20 * t * (fullness + 0.2 * (1 - fullness) * t / 12));
    }
    ship.stations.push_back(st);
  }
  ship.hasAllowables = true;
  for (int i = 0; i < 100; ++i) {
    ship.allowables.rows.push_back({1 + 1.18 * i, 1000, 1000, 30000, 26000, {}, i + 2});
  }
  for (int i = 0; i < 200; ++i) {
    ship.lightship.push_back({0.6 * i, 0.6 * i + 0.6, 20, "", 0});
  }
  return ship;
}

void BM_StrengthFull(benchmark::State& state) {
  const ShipData ship = FullShip();
  std::vector<LoadItem> loads;
  for (int k = 0; k < 2000; ++k) {
    const double start = 5 + (k * 37 % 1000) * 0.1;
    loads.push_back({start, start + 2 + k % 7, 4.0 + k % 5, "", 0});
  }
  for (auto _ : state) {
    const StrengthResult r = CalculateStrength(ship, loads);
    double sum = 0;
    for (int i = 0; i < 2000; ++i) sum += StrengthAt(r, 0.06 * i).moment;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_StrengthFull)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvelonda

BENCHMARK_MAIN();
