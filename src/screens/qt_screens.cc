#include "screens/qt_screens.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/format.h"
#include "base/output_file.h"
#include "screens/display_text.h"
#include "screens/picture_formats.h"

namespace tarvelonda {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kPromptWidthPixels = 460;
constexpr int kTitleBarMargin = 60;  // room for the title bar's buttons
constexpr int kFrameAllowance = 8;   // a window frame's usual width, each side
constexpr const char* kClosedByUser = "PENCERE KAPATILDI; CALISMA KULLANICI TARAFINDAN DURDURULDU";

QString FileFilters() {
  QStringList filters;
  for (const PictureFormat& f : kPictureFormats) {
    filters << QString("%1 (*.%2)").arg(f.description, f.name);
  }
  return filters.join(";;");
}

void Complain(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Warning, "TARVELONDA", message, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

// The drawing area: paints the record, follows the pointer and marks the
// station it reads.
class DrawingCanvas : public QWidget {
 public:
  explicit DrawingCanvas(DrawingWindow* owner) : QWidget(owner), owner_(owner) {
    setObjectName("canvas");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }
  void SetMarker(bool on, QPointF user = {}) {
    marker_ = on;
    markerAt_ = user;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF area(rect());
    RenderDrawing(painter, owner_->drawing(), area, 1);
    QPointF at;
    if (marker_ && MapToArea(owner_->drawing().scale(), markerAt_.x(), markerAt_.y(), area, at)) {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(Qt::black, 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(at, 5, 5);
    }
  }
  void mouseMoveEvent(QMouseEvent* event) override { owner_->PointerAt(event->position()); }
  void leaveEvent(QEvent*) override { owner_->PointerLeft(); }

 private:
  DrawingWindow* owner_;
  bool marker_ = false;
  QPointF markerAt_;
};

int TwipsToPixels(int twips) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

DrawingWindow::DrawingWindow(const QString& objectName, const QString& caption, int leftTwips,
                             int topTwips, int widthTwips, int heightTwips) {
  setObjectName(objectName);
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  canvas_ = new DrawingCanvas(this);
  readout_ = new QLabel(this);
  readout_->setObjectName("readout");
  readout_->setTextFormat(Qt::PlainText);
  readout_->setContentsMargins(6, 2, 6, 2);
  // One line is kept free even when empty, so that the drawing does not
  // jump when a value appears.
  readout_->setMinimumHeight(readout_->fontMetrics().lineSpacing() + 6);
  readout_->setAutoFillBackground(true);
  // The strip stands at the top: the prompts, at their fixed places, cover
  // the lower part of the windows.
  layout->addWidget(readout_);
  notice_ = new QLabel(this);
  notice_->setObjectName("notice");
  notice_->setTextFormat(Qt::RichText);
  notice_->setWordWrap(true);
  notice_->setContentsMargins(6, 2, 6, 2);
  notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  notice_->hide();
  layout->addWidget(notice_);
  layout->addWidget(canvas_, 1);

  auto addCommand = [this](const QString& text, QKeySequence keys, void (DrawingWindow::*run)()) {
    auto* action = new QAction(text, this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
    commands_.push_back(action);
  };
  addCommand("RESMI KAYDET...", QKeySequence::Save, &DrawingWindow::SavePictureAs);
  addCommand("RESMI KOPYALA", QKeySequence::Copy, &DrawingWindow::CopyPicture);
  addCommand("YAZDIR...", QKeySequence::Print, &DrawingWindow::PrintPicture);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  Changed();

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
  move(origin + QPoint(TwipsToPixels(leftTwips), TwipsToPixels(topTwips)));
  resize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

void DrawingWindow::Changed() {
  // A window with nothing drawn has no picture to save, copy or print.
  for (QAction* action : commands_) action->setEnabled(!drawing_.items().empty());
  canvas_->update();
}

void DrawingWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (onClose_) onClose_();
}

QWidget& DrawingWindow::canvas() { return *canvas_; }

QString DrawingWindow::Readout() const { return readout_->text(); }

void DrawingWindow::SetNotice(const std::string& plain, const std::vector<std::string>& warnings) {
  QString html;
  if (!plain.empty()) html += ScreenText(plain).toHtmlEscaped();
  for (const std::string& w : warnings) {
    if (!html.isEmpty()) html += "<br>";
    html += "<span style=\"color:#c00000\">" + ScreenText(w).toHtmlEscaped() + "</span>";
  }
  // Blanks kept as they are: the summary spaces its figures apart.
  notice_->setText(html.isEmpty() ? html
                                  : "<div style=\"white-space:pre-wrap\">" + html + "</div>");
  notice_->setVisible(!html.isEmpty());
}

QString DrawingWindow::Notice() const {
  QTextDocument document;
  document.setHtml(notice_->text());
  return document.toPlainText();
}

void DrawingWindow::PointerAt(QPointF pixel) {
  int j = -1;
  const std::string text = PointerReading(drawing_.scale(), pixel.x(), pixel.y(), canvas_->width(),
                                          canvas_->height(), facts_.x, facts_.y, facts_.loads, j);
  if (text.empty()) {
    PointerLeft();
    return;
  }
  // Several loads under the pointer share the strip, one line each.
  readout_->setText(ScreenText(text));
  canvas_->SetMarker(j >= 0, j >= 0 ? QPointF(facts_.x[j], facts_.y[j]) : QPointF());
}

void DrawingWindow::PointerLeft() {
  readout_->clear();
  canvas_->SetMarker(false);
}

void DrawingWindow::SavePictureAs() {
  QFileDialog dialog(this, "RESMI KAYDET");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(FileFilters());
  dialog.setDefaultSuffix(kPictureFormats[0].name);
  if (!facts_.saveName.empty()) {
    dialog.setDirectory(PathText(facts_.saveName.parent_path()));
    dialog.selectFile(PathText(facts_.saveName.filename()));
  }
  // A name typed without an extension takes the chosen kind's.
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    const qsizetype star = filter.indexOf("*.");
    if (star >= 0) dialog.setDefaultSuffix(filter.mid(star + 2, filter.indexOf(')') - star - 2));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  try {
    const std::filesystem::path chosen = FilePath(dialog.selectedFiles().front());
    if (!facts_.taskPath.empty()) RefuseOverwritingTask(chosen, facts_.taskPath, "RESIM");
    SavePicture(drawing_, facts_.picture, chosen);
  } catch (const Error& e) {
    Complain(this, QString::fromStdString(e.what()));
  }
}

void DrawingWindow::CopyPicture() {
  QGuiApplication::clipboard()->setImage(PictureImage(drawing_, facts_.picture));
}

void DrawingWindow::PrintPicture() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  // The dialog proposes the document's name, with .pdf, for printing to a
  // file: the picture's own name ("kalkis"), never the caption, whose
  // "t/m" would make a folder of it. It proposes it in the working folder
  // (within the home folder), which is the result's for the dialog's time.
  printer.setDocName(PathText(facts_.saveName.stem()));
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle("YAZDIR");
  const QString working = QDir::currentPath();
  if (!facts_.saveName.empty()) QDir::setCurrent(PathText(facts_.saveName.parent_path()));
  const int answer = dialog.exec();
  QDir::setCurrent(working);
  if (answer != QDialog::Accepted) return;
  try {
    tarvelonda::PrintPicture(drawing_, facts_.picture, printer);
  } catch (const Error& e) {
    Complain(this, QString::fromStdString(e.what()));
  }
}

PromptDialog::PromptDialog(const QString& prompt, const QString& title, const QString& defaultText,
                           QWidget* parent)
    : QDialog(parent) {
  setObjectName("PromptDialog");
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);

  // The step prompts carry the load's data in the title. The dialog grows
  // to show it in the title bar, but never beyond the screen; and since a
  // window manager may shorten a title bar, the title is also shown whole
  // inside the dialog, wrapped.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Room for a window frame of the usual size on either side.
  const int screenWidth =
      (screen ? screen->availableGeometry().width() : 1024) - 2 * kFrameAllowance;
  const int titleWidth = QFontMetrics(font()).horizontalAdvance(title) + 2 * kTitleBarMargin;
  const int width = std::clamp(titleWidth, std::min(kPromptWidthPixels, screenWidth), screenWidth);
  if (!title.trimmed().isEmpty()) {
    auto* full = new QPlainTextEdit(title, this);
    full->setObjectName("title");
    full->setReadOnly(true);
    full->setFrameShape(QFrame::NoFrame);
    full->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    full->viewport()->setAutoFillBackground(false);
    full->setFocusPolicy(Qt::NoFocus);
    // As many lines as the wrapped title needs, up to six; a longer title
    // scrolls.
    const QFontMetrics metrics(full->font());
    const int textWidth = std::max(1, width - 4 * kFrameAllowance);
    const int lines =
        std::clamp(static_cast<int>(metrics.horizontalAdvance(title) / textWidth) + 1, 1, 6);
    full->setFixedHeight(metrics.lineSpacing() * lines +
                         2 * static_cast<int>(full->document()->documentMargin()) + 2);
    layout->addWidget(full);
  }
  auto* label = new QLabel(prompt, this);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  layout->addWidget(label);
  field_ = new QLineEdit(defaultText, this);
  field_->setObjectName("answer");
  layout->addWidget(field_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("Tamam");
  buttons->button(QDialogButtonBox::Cancel)->setText("Vazgec");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setFixedWidth(width);
  field_->selectAll();
  field_->setFocus();
}

QString PromptDialog::Answer() const { return field_->text(); }

QtScreens::QtScreens() = default;
QtScreens::~QtScreens() = default;

DrawingWindow& QtScreens::Get(Window w) {
  if (w == Window::Form1_Tarvelonda) {
    if (!form1_) {
      form1_ = std::make_unique<DrawingWindow>("Form1_Tarvelonda", "Form1", 252, 696, 10956, 7620);
      form1_->OnClose([this] { WindowClosed(); });
    }
    return *form1_;
  }
  if (!form2_) {
    form2_ = std::make_unique<DrawingWindow>("Form2_GRAFIK", QString::fromUtf8("Grafik Çizim"), 240,
                                             1932, 12012, 7824);
    form2_->OnClose([this] { WindowClosed(); });
  }
  return *form2_;
}

void QtScreens::Show(Window w) {
  DrawingWindow& win = Get(w);
  win.show();
  win.raise();
  lastShown_ = &win;
}
void QtScreens::Clear(Window w) {
  DrawingWindow& win = Get(w);
  // What was described is gone with the drawing.
  win.facts().x.clear();
  win.facts().y.clear();
  win.facts().loads.clear();
  DrawingScreens::Clear(w);
}
void QtScreens::SetCaption(Window w, const std::string& text) {
  Get(w).setWindowTitle(ScreenText(text));
}

std::string QtScreens::AskText(const std::string& prompt, const std::string& title,
                               const std::string& defaultText, int left, int top) {
  if (closedByUser_) throw Error(kClosedByUser);
  QWidget* parent = lastShown_ && lastShown_->isVisible() ? lastShown_ : nullptr;
  PromptDialog dialog(ScreenText(prompt), ScreenText(title), ScreenText(defaultText), parent);
  dialog.adjustSize();
  // The frame's size is known once the platform window exists (where the
  // platform knows it at all before showing).
  dialog.winId();
  const QMargins frame = dialog.windowHandle() ? dialog.windowHandle()->frameMargins() : QMargins();
  const QSize outer = dialog.size().grownBy(frame);
  // Placed from the screen's upper left corner, but kept on the screen.
  const QScreen* screen = QGuiApplication::primaryScreen();
  QPoint at(TwipsToPixels(left), TwipsToPixels(top));
  if (screen) {
    const QRect avail = screen->availableGeometry();
    at += screen->geometry().topLeft();
    at.setX(std::clamp(at.x(), avail.left(),
                       std::max(avail.left(), avail.left() + avail.width() - outer.width())));
    at.setY(std::clamp(at.y(), avail.top(),
                       std::max(avail.top(), avail.top() + avail.height() - outer.height())));
  }
  dialog.move(at);
  // Not modal: the windows stay live for the pointer and their commands
  // while the run waits here for the answer.
  QEventLoop wait;
  QObject::connect(&dialog, &QDialog::finished, &wait, &QEventLoop::quit);
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
  openPrompt_ = &dialog;
  wait.exec();
  openPrompt_ = nullptr;
  // A window closed by hand ends the run where it stands.
  if (closedByUser_) throw Error(kClosedByUser);
  if (dialog.result() != QDialog::Accepted) return "";
  return dialog.Answer().toStdString();
}

void QtScreens::ReportError(const std::string& message) {
  // The user who closed a window knows why the run ended.
  if (closedByUser_) return;
  QWidget* parent = lastShown_ && lastShown_->isVisible() ? lastShown_ : nullptr;
  QMessageBox box(QMessageBox::Critical, "TARVELONDA - HATA", ScreenText(message), QMessageBox::Ok,
                  parent);
  box.setObjectName("ErrorReport");
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

void QtScreens::DescribeRun(const std::string& title, const std::string& taskPath,
                            const std::string& resultPath) {
  title_ = title;
  taskPath_ = taskPath;
  resultPath_ = resultPath;
  for (Window w : {Window::Form1_Tarvelonda, Window::Form2_GRAFIK})
    Get(w).facts().taskPath = taskPath;
}

void QtScreens::DescribeLoads(const TaskData& task) {
  WindowFacts& facts = Get(Window::Form1_Tarvelonda).facts();
  facts.loads = task.loads;
  facts.picture = InputCheckPictureText(task, taskPath_);
  facts.saveName = resultPath_.empty() ? std::filesystem::path()
                                       : BesideResult(resultPath_, "_girdi",
                                                      std::string(".") + kPictureFormats[0].name);
}

void QtScreens::DescribeCurve(const std::vector<double>& x, const std::vector<double>& y,
                              const std::string& caption) {
  WindowFacts& facts = Get(Window::Form2_GRAFIK).facts();
  facts.x = x;
  facts.y = y;
  facts.picture = GraphPictureText(x, y, caption, title_, taskPath_);
  facts.saveName = resultPath_.empty()
                       ? std::filesystem::path()
                       : BesideResult(resultPath_, "", std::string(".") + kPictureFormats[0].name);
}

std::filesystem::path QtScreens::ChooseResultFile(const std::filesystem::path& refused,
                                                  const std::string& reason) {
  QWidget* parent = lastShown_ && lastShown_->isVisible() ? lastShown_ : nullptr;
  QMessageBox box(QMessageBox::Warning, "TARVELONDA",
                  ScreenText(reason) + "\n\nSONUC DOSYASI ICIN BASKA BIR YER SECIN.",
                  QMessageBox::Ok | QMessageBox::Cancel, parent);
  box.setObjectName("ResultElsewhere");
  box.button(QMessageBox::Ok)->setText("YER SEC...");
  box.button(QMessageBox::Cancel)->setText("VAZGEC");
  if (box.exec() != QMessageBox::Ok) return {};
  QFileDialog dialog(parent, "SONUC DOSYASINI KAYDET");
  dialog.setObjectName("ResultFileDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter("SONUC DOSYALARI (*.OUT *.out);;TUM DOSYALAR (*)");
  dialog.setDirectory(QDir::homePath());
  dialog.selectFile(PathText(refused.filename()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return FilePath(dialog.selectedFiles().front());
}

void QtScreens::DescribeFindings(const std::vector<Finding>& findings) {
  Get(Window::Form1_Tarvelonda).SetNotice("", NoticeLines(findings));
}

void QtScreens::DescribeResult(double total, double curveCentre, double loadsCentre,
                               const std::vector<Finding>& findings) {
  Get(Window::Form2_GRAFIK)
      .SetNotice(ResultSummary(total, curveCentre, loadsCentre), NoticeLines(findings));
}

void QtScreens::WindowClosed() {
  closedByUser_ = true;
  if (openPrompt_) openPrompt_->reject();
}

bool InstallToolkitTranslations() {
  // The program speaks Turkish whatever the desktop's language, and so do
  // the toolkit's own dialogs (file chooser, print dialog, buttons).
  static QTranslator translator;
  static const bool loaded = translator.load(QLocale(QLocale::Turkish, QLocale::Turkey), "qt", "_",
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                             QCoreApplication::installTranslator(&translator);
  return loaded;
}

QString PathText(const std::filesystem::path& path) {
#ifdef _WIN32
  return QString::fromStdWString(path.native());
#else
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::filesystem::path FilePath(const QString& text) {
#ifdef _WIN32
  return std::filesystem::path(text.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(text).toStdString());
#endif
}

}  // namespace tarvelonda
