/*
 * A Qt widget that shows a `StrengthView` and passes it the window's size, pointer movements and
 * commands. The constructor builds the view from the ship, the conditions, the build's version
 * text and the warnings, then registers save, copy and print as window actions. Painting hands the
 * view a canvas wrapping a `QPainter`. Pointer moves and leaves update the view's pointer state
 * and request a repaint. Each of the three commands calls `RunPageCommand` with `pages_` and the
 * view's command set.
 */
#include "qt/qt_strength.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>

#include "qt/qt_canvas.h"

#ifndef TARVELONDA_VERSION
// Builds that do not define the version pass "0" to the view.
#define TARVELONDA_VERSION "0"
#endif

namespace tarvelonda {

StrengthWindow::StrengthWindow(ShipData ship, std::vector<StrengthCondition> conditions,
                               const std::vector<std::string>& warnings)
    : view_(std::move(ship), std::move(conditions), TARVELONDA_VERSION, warnings) {
  setObjectName("Strength");
  setWindowTitle(QString::fromStdString(view_.Caption()));
  setMouseTracking(true);
  setMinimumSize(640, 480);
  // Each action is parented to the widget and added to it. With `ActionsContextMenu` set below,
  // the same actions form the right-click menu. The window shortcut context makes their keys work
  // whenever this window is active.
  auto addCommand = [this](const QString& text, QKeySequence keys, void (StrengthWindow::*run)()) {
    auto* action = new QAction(text, this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
  };
  addCommand("RESMI KAYDET...", QKeySequence::Save, &StrengthWindow::SavePictureAs);
  addCommand("RESMI KOPYALA", QKeySequence::Copy, &StrengthWindow::CopyPicture);
  addCommand("YAZDIR...", QKeySequence::Print, &StrengthWindow::PrintPicture);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  resize(1200, 860);
}

void StrengthWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const auto canvas = QtPainterCanvas(painter);
  view_.Paint(*canvas, width(), height(), 1);
}

void StrengthWindow::mouseMoveEvent(QMouseEvent* event) {
  view_.PointerAt(event->position().x(), event->position().y());
  // The view only records the pointer position. `update()` schedules the repaint that shows any
  // pointer-dependent drawing.
  update();
}

void StrengthWindow::leaveEvent(QEvent*) {
  // Clears the pointer state so nothing tied to the last position stays drawn once the pointer is
  // outside.
  view_.PointerLeft();
  update();
}

void StrengthWindow::SavePictureAs() {
  RunPageCommand(pages_, view_.Commands(), PageCommand::kSave);
}

void StrengthWindow::CopyPicture() { RunPageCommand(pages_, view_.Commands(), PageCommand::kCopy); }

void StrengthWindow::PrintPicture() {
  RunPageCommand(pages_, view_.Commands(), PageCommand::kPrint);
}

}  // namespace tarvelonda
