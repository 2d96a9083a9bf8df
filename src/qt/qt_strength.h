// The strength window on Qt: the layer's strength view painted at the
// window's size, the pointer passed on, and save, copy and print.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "qt/qt_screens.h"
#include "screens/strength_window.h"

namespace tarvelonda {

class StrengthWindow : public QWidget {
 public:
  StrengthWindow(ShipData ship, std::vector<StrengthCondition> conditions,
                 const std::vector<std::string>& warnings);
  const StrengthView& view() const { return view_; }
  void SavePictureAs();
  void CopyPicture();
  void PrintPicture();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent*) override;

 private:
  StrengthView view_;
  QtPageShell pages_{this};
};

}  // namespace tarvelonda
