// The Qt implementation of the screens: two drawing windows that keep a
// record of what was drawn on them, and a modal prompt dialog.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "screens/screens.h"

class QLineEdit;

namespace tarvelonda {

// The standard 16-colour palette.
QColor PaletteColour(int index);

// The user scale in force when something was drawn.
struct UserScale {
  double left = 0, top = 0, right = 1, bottom = 1;
};

// One thing drawn on a window: a line, or a text when `text` is not null.
struct DrawnItem {
  UserScale scale;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  QColor colour;
  int width = 1;
  QString text;
  QString fontName;
  double fontSize = 8;
  int lineIndex = 0;  // lines printed below the text position before this one
};

// A window that repaints from its record, mapped to its current client
// area: resizing, covering and uncovering keep the picture.
class DrawingWindow : public QWidget {
 public:
  DrawingWindow(const QString& objectName, const QString& caption, int leftTwips, int topTwips,
                int widthTwips, int heightTwips);

  void ClearRecord();
  void SetScale(const UserScale& scale) { scale_ = scale; }
  void SetDrawWidth(int pixels) { drawWidth_ = pixels; }
  void SetForeColour(int colour) { foreColour_ = PaletteColour(colour); }
  void SetFontName(const QString& name) { fontName_ = name; }
  void SetFontSize(double points) { fontSize_ = points; }
  void AddLine(float x1, float y1, float x2, float y2, int colour);
  void SetTextPosition(float x, float y);
  void AddText(const QString& text);
  const std::vector<DrawnItem>& record() const { return record_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<DrawnItem> record_;
  UserScale scale_;
  int drawWidth_ = 1;
  QColor foreColour_ = Qt::black;
  QString fontName_;
  double fontSize_ = 8;
  float textX_ = 0, textY_ = 0;
  int textLine_ = 0;
};

// The modal prompt: title, prompt, one text field holding the default,
// selected so that typing replaces it. Enter confirms; Esc or closing
// cancels.
class PromptDialog : public QDialog {
 public:
  PromptDialog(const QString& prompt, const QString& title, const QString& defaultText,
               QWidget* parent);
  QString Answer() const;

 private:
  QLineEdit* field_;
};

class QtScreens : public Screens {
 public:
  QtScreens();
  ~QtScreens() override;

  void Show(Window w) override;
  void Clear(Window w) override;
  void SetUserScale(Window w, double left, double top, double right, double bottom) override;
  void SetDrawWidth(Window w, int pixels) override;
  void SetForeColour(Window w, int colour) override;
  void SetFontName(Window w, const std::string& name) override;
  void SetFontSize(Window w, double points) override;
  void DrawLine(Window w, float x1, float y1, float x2, float y2, int colour) override;
  void SetCaption(Window w, const std::string& text) override;
  void SetTextPosition(Window w, float x, float y) override;
  void PrintText(Window w, const std::string& text) override;
  std::string AskText(const std::string& prompt, const std::string& title,
                      const std::string& defaultText, int left, int top) override;
  void ReportError(const std::string& message) override;

  // The window, created on first use.
  DrawingWindow& Get(Window w);

 private:
  std::unique_ptr<DrawingWindow> form1_;
  std::unique_ptr<DrawingWindow> form2_;
  DrawingWindow* lastShown_ = nullptr;
};

// Twips (1/1440 inch) to logical pixels on the primary screen.
int TwipsToPixels(int twips);

// 8-bit text from the task file, for the screen.
QString ScreenText(const std::string& bytes);

}  // namespace tarvelonda
