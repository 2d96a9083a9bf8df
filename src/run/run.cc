#include "run/run.h"

#include <exception>
#include <iostream>

#include "calc/distribution.h"
#include "error.h"
#include "report/result_file.h"
#include "run/task_file.h"
#include "screens/graph.h"
#include "screens/input_check.h"

namespace tarvelonda {

std::filesystem::path PathInDirectory(const std::filesystem::path& dir, const char* name) {
  std::filesystem::path::string_type text = dir.native();
  text += std::filesystem::path::preferred_separator;
  return std::filesystem::path(text) += name;
}

void RunLoadDistribution(Screens& screens) {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::current_path(ec);
  if (ec) throw Error("CALISMA KLASORU OKUNAMADI (" + ec.message() + ")");
  const std::filesystem::path taskPath = PathInDirectory(dir, kTaskFileName);
  const std::filesystem::path resultPath = PathInDirectory(dir, kResultFileName);

  const TaskData task = ReadTaskFile(taskPath);

  ResultFile file;
  CreateResultFile(resultPath, file);
  WriteInputSection(file, task);

  if (ShowInputCheck(screens, task) == CheckOutcome::kStop) return;

  const DistributionResult result = ComputeDistribution(task);
  WriteResultSection(file, task, result);

  const std::string caption =
      " " + std::to_string(task.stationCount) + " KESITTE AMBAR/TANK YUKU DAGILIMI (t/m)";
  DrawDistributionGraph(screens, result.stationX, result.stationQ, caption);

  screens.AskText("PROGRAM CALISMASI TAMAMLANDI.SONUCLAR  '" + resultPath.string() +
                      "'  DOSYASINA YAZILDI. BITIRMEK ICIN 'ENTER' TUSUNA BASINIZ.",
                  "PROGRAM SONU", "", 9000, 8500);
  file.stream.close();
  if (file.stream.fail()) throw Error("SONUC DOSYASI '" + resultPath.string() + "' KAPATILAMADI");
}

int RunProgram(Screens& screens) {
  std::string message;
  try {
    RunLoadDistribution(screens);
    return 0;
  } catch (const Error& e) {
    message = e.what();
  } catch (const std::bad_alloc&) {
    message = "BELLEK YETERSIZ";
  } catch (const std::exception& e) {
    message = std::string("BEKLENMEYEN HATA: ") + e.what();
  } catch (...) {
    message = "BEKLENMEYEN HATA";
  }
  std::cerr << "HATA: " << message << std::endl;
  screens.ReportError(message);
  return 1;
}

}  // namespace tarvelonda
