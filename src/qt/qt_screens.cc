#include "qt/qt_screens.h"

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
#include <QMimeData>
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
#include "draw/picture_formats.h"
#include "screens/window_screens.h"

namespace tarvelonda {

namespace {

constexpr int kFrameAllowance = 8;  // a window frame's usual width, each side

QString FileFilters() {
  QStringList filters;
  for (const PictureFormat& f : kPictureFormats) {
    filters << QString("%1 (*.%2)").arg(f.description, f.name);
  }
  return filters.join(";;");
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::filesystem::path QtPageShell::ChoosePictureFile(const std::filesystem::path& proposed) {
  QFileDialog dialog(owner_, "RESMI KAYDET");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(FileFilters());
  dialog.setDefaultSuffix(kPictureFormats[0].name);
  if (proposed.has_parent_path()) dialog.setDirectory(PathText(proposed.parent_path()));
  if (!proposed.empty()) dialog.selectFile(PathText(proposed.filename()));
  // A name typed without an extension takes the chosen kind's.
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const qsizetype star = filter.indexOf("*.");
        if (star >= 0) {
          dialog.setDefaultSuffix(filter.mid(star + 2, filter.indexOf(')') - star - 2));
        }
      });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return FilePath(dialog.selectedFiles().front());
}

void QtPageShell::WritePage(const Page& page, const std::filesystem::path& path) {
  SavePage(page, path);
}

void QtPageShell::CopyPage(const Page& page, const std::string& text) {
  if (text.empty()) {
    QGuiApplication::clipboard()->setImage(PageImage(page));
    return;
  }
  auto* data = new QMimeData;
  data->setImageData(PageImage(page));
  data->setText(Utf8(text));
  QGuiApplication::clipboard()->setMimeData(data);
}

void QtPageShell::PrintPage(const Page& page, const std::string& docName,
                            const std::filesystem::path& folder) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(Utf8(docName));
  QPrintDialog dialog(&printer, owner_);
  dialog.setWindowTitle("YAZDIR");
  // The dialog proposes the document's name in the working folder: the
  // picture's own folder for the dialog's time.
  const QString working = QDir::currentPath();
  if (!folder.empty()) QDir::setCurrent(PathText(folder));
  const int answer = dialog.exec();
  QDir::setCurrent(working);
  if (answer != QDialog::Accepted) return;
  tarvelonda::PrintPage(page, printer);
}

void QtPageShell::Complain(const std::string& message) {
  QMessageBox box(QMessageBox::Warning, "TARVELONDA", Utf8(message), QMessageBox::Ok, owner_);
  box.exec();
}

// The drawing area: paints the layer's drawing and follows the pointer.
class DrawingCanvas : public QWidget {
 public:
  explicit DrawingCanvas(DrawingWindow* owner) : QWidget(owner), owner_(owner) {
    setObjectName("canvas");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    owner_->screens_.PaintWindow(*QtPainterCanvas(painter), owner_->window_,
                                 {0, 0, double(width()), double(height())}, 1);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    owner_->screens_.PointerAt(owner_->window_, event->position().x(), event->position().y(),
                               {0, 0, double(width()), double(height())});
  }
  void leaveEvent(QEvent*) override { owner_->screens_.PointerLeft(owner_->window_); }

 private:
  DrawingWindow* owner_;
};

DrawingWindow::DrawingWindow(WindowScreens& screens, const WindowPlan& plan)
    : screens_(screens), window_(plan.window) {
  setObjectName(plan.name);
  setWindowTitle(QString::fromUtf8(plan.caption));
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
}

void DrawingWindow::Changed() {
  for (QAction* action : commands_) action->setEnabled(screens_.HasPicture(window_));
  const Strip& strip = screens_.strip(window_);
  if (Utf8(strip.readout) != readout_->text()) readout_->setText(Utf8(strip.readout));
  QString html;
  for (const StripLine& line : strip.notice) {
    if (!html.isEmpty()) html += "<br>";
    const QString text = Utf8(line.text).toHtmlEscaped();
    html +=
        line.colour == kStripText
            ? text
            : QString("<span style=\"color:#%1\">%2</span>")
                  .arg(QColor(line.colour.red, line.colour.green, line.colour.blue).name().mid(1),
                       text);
  }
  // Blanks kept as they are: the summary spaces its figures apart.
  const QString notice =
      html.isEmpty() ? html : "<div style=\"white-space:pre-wrap\">" + html + "</div>";
  if (notice != notice_->text()) notice_->setText(notice);
  notice_->setVisible(!html.isEmpty());
  canvas_->update();
}

void DrawingWindow::Run(PageCommand command) {
  RunPageCommand(pages_, screens_.Commands(window_), command);
}

void DrawingWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Closing a window by hand ends the run.
  screens_.ClosedByUser();
}

QWidget& DrawingWindow::canvas() { return *canvas_; }

QString DrawingWindow::Readout() const { return readout_->text(); }

QString DrawingWindow::Notice() const {
  QTextDocument document;
  document.setHtml(notice_->text());
  return document.toPlainText();
}

PromptDialog::PromptDialog(const QString& prompt, const QString& title, const QString& defaultText,
                           int width, QWidget* parent)
    : QDialog(parent) {
  setObjectName("PromptDialog");
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  // A window manager may shorten a title bar: the title is also shown
  // whole inside the dialog, wrapped.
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
  // The program's own two buttons, by role, plain as on Windows. The
  // toolkit's standard buttons look their icons up in the icon theme first;
  // where the theme has none (a session without a desktop) that search of
  // every folder of the theme was half the work before the first prompt.
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("Tamam", QDialogButtonBox::AcceptRole);
  buttons->addButton("Vazgec", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setFixedWidth(width);
  field_->selectAll();
  field_->setFocus();
}

QString PromptDialog::Answer() const { return field_->text(); }

QtScreens::QtScreens() : WindowScreens(static_cast<WindowShell&>(*this)) {}
QtScreens::~QtScreens() = default;

DrawingWindow& QtScreens::Get(Window w) {
  drawing(w);  // made on first use
  return *windows_.at(w);
}

ScreenArea QtScreens::Screen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {96, 1, {0, 0, 1024, 768}, {0, 0, 1024, 768}};
  const QRect whole = screen->geometry(), work = screen->availableGeometry();
  // Qt's pixels are the screen's logical ones: the toolkit scales them.
  return {screen->logicalDotsPerInch(),
          1,
          {whole.left(), whole.top(), whole.width(), whole.height()},
          {work.left(), work.top(), work.width(), work.height()}};
}

void QtScreens::MakeWindow(const WindowPlan& plan, const PixelBox& place) {
  auto window = std::make_unique<DrawingWindow>(*this, plan);
  window->move(place.left, place.top);
  window->resize(place.width, place.height);
  windows_[plan.window] = std::move(window);
}

void QtScreens::ShowWindow(Window w) {
  DrawingWindow& win = *windows_.at(w);
  win.show();
  win.raise();
  lastShown_ = &win;
}

void QtScreens::Caption(Window w, const std::string& utf8) {
  windows_.at(w)->setWindowTitle(Utf8(utf8));
}

void QtScreens::Repaint(Window w) {
  const auto found = windows_.find(w);
  if (found != windows_.end()) found->second->Changed();
}

QWidget* QtScreens::Owner() const {
  return lastShown_ && lastShown_->isVisible() ? lastShown_ : nullptr;
}

std::optional<std::string> QtScreens::RunPrompt(
    const PromptText& text, int width, const std::function<void(int, int, int&, int&)>& place) {
  PromptDialog dialog(Utf8(text.prompt), Utf8(text.title), Utf8(text.defaultText), width, Owner());
  dialog.adjustSize();
  // The frame's size is known once the platform window exists (where the
  // platform knows it at all before showing).
  dialog.winId();
  const QMargins frame = dialog.windowHandle() ? dialog.windowHandle()->frameMargins() : QMargins();
  const QSize outer = dialog.size().grownBy(frame);
  int x = 0, y = 0;
  place(outer.width(), outer.height(), x, y);
  dialog.move(x, y);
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
  if (dialog.result() != QDialog::Accepted) return std::nullopt;
  return dialog.Answer().toStdString();
}

void QtScreens::CancelPrompt() {
  if (openPrompt_) openPrompt_->reject();
}

double QtScreens::TitleWidth(const std::string& utf8) {
  return QFontMetrics(QApplication::font("QDialog")).horizontalAdvance(Utf8(utf8));
}

void QtScreens::ShowError(const std::string& utf8) {
  QMessageBox box(QMessageBox::Critical, "TARVELONDA - HATA", Utf8(utf8), QMessageBox::Ok, Owner());
  box.setObjectName("ErrorReport");
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

std::filesystem::path QtScreens::ChooseResultPlace(const std::string& message,
                                                   const std::filesystem::path& fileName) {
  QWidget* parent = Owner();
  QMessageBox box(QMessageBox::Warning, "TARVELONDA", Utf8(message),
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
  dialog.selectFile(PathText(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return FilePath(dialog.selectedFiles().front());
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
