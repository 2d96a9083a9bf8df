// Starts one load distribution run in the current working directory.
#include <QApplication>
#include <cstdlib>
#include <iostream>

#include "run/run.h"
#include "screens/qt_screens.h"

namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
  if (!HasDisplay()) {
    std::cerr << "HATA: EKRAN YOK (DISPLAY, WAYLAND_DISPLAY VE QT_QPA_PLATFORM TANIMSIZ); "
                 "PROGRAM PENCERELERINI ACAMAZ"
              << std::endl;
    return 1;
  }
#endif
  QApplication app(argc, argv);
  // The run ends the program itself; a window closed by hand only hides.
  QApplication::setQuitOnLastWindowClosed(false);
  tarvelonda::QtScreens screens;
  return tarvelonda::RunProgram(screens);
}
