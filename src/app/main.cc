// Reads the command line and starts the run it asks for.
#include <iostream>

#include "app/start_windows.h"
#include "run/batch.h"
#include "run/check.h"
#include "run/command_line.h"

int main(int argc, char** argv) {
  using namespace tarvelonda;
  const CommandLine cl = ParseCommandLine(argc, argv, std::cout, std::cerr);
  switch (cl.mode) {
    case Mode::kExit:
      return cl.exitStatus;
    case Mode::kBatch: {
      const BatchOptions options{cl.jobs, nullptr, cl.stationCsv, cl.summary};
      if (!cl.graph.empty()) return RunBatchWithPictures(cl.paths, options, cl.graph);
      return RunBatch(cl.paths, std::cout, std::cerr, options);
    }
    case Mode::kCheck:
      return RunCheck(cl.paths, std::cout, cl.strict);
    case Mode::kWindows:
      break;
  }
  return RunWithWindows(cl.paths.empty() ? std::filesystem::path() : cl.paths.front(), cl.qtNotes,
                        cl.choose);
}
