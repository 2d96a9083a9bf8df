// Arbitrary bytes as a task file, through reading, the findings about it,
// the input section, the calculation and the result section, all in
// memory. Every failure must be
// an Error with a message; anything else (a crash, a sanitizer report, a
// leak, a hang) is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/error.h"
#include "calc/distribution.h"
#include "check/findings.h"
#include "report/result_file.h"
#include "task/task_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelonda;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadTrace trace;
  try {
    const TaskData task = ParseTaskText(text, "FUZZ.TSK", &trace);
    // The findings about the task read, and the same task read without a
    // trace: looking on must change nothing.
    TaskFindings(task, trace);
    if (ParseTaskText(text, "FUZZ.TSK").loads.size() != task.loads.size()) std::abort();
    double total = 0;
    const std::string input = InputSectionText(task, total);
    const DistributionResult result = ComputeDistribution(task);
    if (!std::isfinite(result.centreOfGravity)) std::abort();
    const std::string report = input + ResultSectionText(task, result);
    // No number in a report is ever "inf" or "nan".
    if (report.find("inf") != std::string::npos || report.find("nan") != std::string::npos) {
      // Descriptions are copied as they are; only a computed value would be wrong.
      bool fromDescription = false;
      for (const LoadItem& load : task.loads) {
        fromDescription = fromDescription || load.description.find("inf") != std::string::npos ||
                          load.description.find("nan") != std::string::npos;
      }
      if (!fromDescription) std::abort();
    }
  } catch (const Error& e) {
    if (std::string(e.what()).empty()) std::abort();
    // The likely cause, from whatever the reader saw.
    for (const Finding& note : LikelyCauses(e, trace)) {
      if (note.message.empty()) std::abort();
    }
  }
  return 0;
}
