// The run with windows on Windows: the Win32 screens. Pictures for batch
// runs, comparisons and strength runs are PNG (painted with GDI+) or SVG.
#include <iostream>

#include "app/start_windows.h"
#include "base/error.h"
#include "base/path_text.h"
#include "run/run.h"
#include "task/task_paths.h"
#include "win32/win32_editor.h"
#include "win32/win32_screens.h"

namespace tarvelonda {

std::vector<std::string> PictureFormatsWritten() { return {"png", "svg"}; }

int RunWithWindows(const std::filesystem::path& target, bool, bool choose) {
  std::filesystem::path task = target;
  // Double-clicked in Explorer (or started from the Start menu) the
  // program stands in a folder with no task file: it asks for one. Started
  // plainly in a folder that holds one, it runs it as on Linux.
  std::error_code ignored;
  if (target.empty() && !std::filesystem::exists(kTaskFileName, ignored)) choose = true;
  if (choose) {
    task = ChooseTaskFile();
    if (task.empty()) return 0;
  }
  Win32Screens screens;
  return RunProgram(screens, task);
}

namespace {

class PngPictureWriter : public PictureWriter {
 public:
  const char* extension() const override { return "png"; }
  void Write(const Drawing& drawing, const PictureText& text,
             const std::filesystem::path& path) override {
    SavePictureFile(drawing, text, path);
  }
};

}  // namespace

int RunBatchWithPictures(const std::vector<std::filesystem::path>& targets, BatchOptions options,
                         const std::string& format) {
  if (format != "png") {
    std::cerr << "HATA: WINDOWS'TA GRAFIK PNG YA DA SVG OLARAK CIZILIR (--graph png, --graph svg)"
              << std::endl;
    return 2;
  }
  StartGdiplus();
  PngPictureWriter writer;
  // GDI+ draws on one thread at a time here.
  options.threads = 1;
  options.pictures = &writer;
  return RunBatch(targets, std::cout, std::cerr, options);
}

int RunComparison(const std::vector<Condition>& conditions, const std::filesystem::path& out, bool,
                  const CsvDialect& dialect) {
  if (out.empty()) {
    ShowComparison(conditions, dialect);
    return 0;
  }
  try {
    SaveComparisonFile(conditions, out);
  } catch (const Error& e) {
    std::cerr << "HATA: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}

int WithPageSaving(const std::function<int(const PageSaver&)>& body) {
  // GDI+ paints without a window; the command line refused PDF already.
  StartGdiplus();
  return body(SavePageFile);
}

int ShowStrength(const ShipData& ship, const std::vector<StrengthCondition>& conditions,
                 const std::vector<std::string>& warnings, bool, bool) {
  // Windows always has its screen.
  ShowStrengthWindow(ship, conditions, warnings);
  return 0;
}

int RunEditor(const std::filesystem::path& task, bool) { return RunWin32Editor(task); }

}  // namespace tarvelonda
