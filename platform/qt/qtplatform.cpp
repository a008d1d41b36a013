#include "platform/qt/qtplatform.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <qt6keychain/keychain.h>

#include "files/ownermode.h"
#include "platform/qt/questionbox.h"

namespace qbl {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Keys typed into a message were entered nowhere: the status line says so
// after the message has closed.
void sayNotEntered(const std::function<void(const QString&)>& onStatus, const QString& typed) {
  if (!typed.isEmpty() && onStatus) onStatus(notEnteredLine(typed));
}

const char* const kKeyringRefused =
    "The system keyring is not available; the password was not saved. It is kept for this session only: enter it "
    "again after the program is restarted.";

// Runs a keyring job to its end and answers its error. The keyring answers
// through the event loop; user input waits, so no command starts meanwhile.
QKeychain::Error runToEnd(QKeychain::Job& job) {
  if (!QCoreApplication::instance()) return QKeychain::NoBackendAvailable;
  job.setAutoDelete(false);
  // Never a file of ours in place of the keyring.
  job.setInsecureFallback(false);
  QEventLoop loop;
  bool done = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    done = true;
    loop.quit();
  });
  job.start();
  if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
  return job.error();
}

void call(const std::function<void()>& f) {
  if (f) f();
}

// "Returns (*.qbl *.xml)"; no extensions: any file.
QString nameFilter(const FilePanelRequest& request) {
  if (request.extensions.empty()) return {};
  QStringList patterns;
  for (const auto& ext : request.extensions) patterns << QStringLiteral("*.") + q(ext);
  return QStringLiteral("Files (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QString startPath(const FilePanelRequest& request) {
  if (request.fileName.empty()) return q(request.directory);
  if (request.directory.empty()) return q(request.fileName);
  return QDir(q(request.directory)).filePath(q(request.fileName));
}

std::optional<std::string> chosen(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

// The system print dialog over the shared printer; the user may print to a
// PDF file from it as well.
bool printThroughDialog(const PrintPanelRequest& request, QPrinter& printer, QWidget* parent) {
  const QString path = q(request.pdfPath);
  QPdfDocument doc;
  if (doc.load(path) != QPdfDocument::Error::None || doc.pageCount() <= 0) return false;
  QPrintDialog dialog(&printer, parent);
  dialog.setMinMax(1, doc.pageCount());
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  return printOrSavePdf(path, printer, request.autoRotate);
}

}  // namespace

bool printOrSavePdf(const QString& pdfPath, QPrinter& printer, bool autoRotate) {
  const QString target = printer.outputFileName();
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !target.isEmpty();
  const bool ranged = printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty();
  if (!toFile || ranged) return printPdfPages(pdfPath, printer, autoRotate);
  // The run's own document, text and all: drawn again it would become one
  // picture a page, ten times the size, with nothing to search or copy.
  QPdfDocument doc;
  if (doc.load(pdfPath) != QPdfDocument::Error::None || doc.pageCount() <= 0) return false;
  doc.close();
  if (QFileInfo(target) == QFileInfo(pdfPath)) return true;
  const QString partial = target + QStringLiteral(".part");
  QFile::remove(partial);
  if (!QFile::copy(pdfPath, partial)) return false;
  QFile::remove(target);
  if (QFile::rename(partial, target)) return true;
  QFile::remove(partial);
  return false;
}

bool printPdfPages(const QString& pdfPath, QPrinter& printer, bool autoRotate) {
  QPdfDocument doc;
  if (doc.load(pdfPath) != QPdfDocument::Error::None || doc.pageCount() <= 0) return false;
  std::vector<int> pages;
  const bool ranged = printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty();
  for (int i = 0; i < doc.pageCount(); ++i)
    if (!ranged || printer.pageRanges().contains(i + 1)) pages.push_back(i);
  if (pages.empty()) return false;

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const double dotsPerPoint = printer.resolution() / 72.0;
  const QSizeF area = printer.pageRect(QPrinter::DevicePixel).size();
  const bool paperWide = area.width() > area.height();
  bool first = true;
  for (const int i : pages) {
    if (!first && !printer.newPage()) {
      painter.end();
      return false;
    }
    first = false;
    const QSizeF points = doc.pagePointSize(i);
    if (points.isEmpty()) continue;
    const bool turn = autoRotate && (points.width() > points.height()) != paperWide;
    // The page as it lies on the paper, in device pixels at full size.
    const QSizeF lying = (turn ? points.transposed() : points) * dotsPerPoint;
    const double fit = std::min(area.width() / lying.width(), area.height() / lying.height());
    // Drawn at the printer's resolution: one image pixel per device pixel.
    const QSize upright = (points * dotsPerPoint * fit).toSize();
    const QImage rendered = doc.render(i, upright);
    if (rendered.isNull()) continue;
    // The page comes without a background: put it on white, so the printer
    // gets an opaque picture.
    QImage image(rendered.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, rendered);
    painter.save();
    painter.translate(area.width() / 2.0, area.height() / 2.0);
    if (turn) painter.rotate(90);
    painter.drawImage(QPointF(-upright.width() / 2.0, -upright.height() / 2.0), image);
    painter.restore();
  }
  return painter.end();
}

void closeQtFilesToOthers() {
  // The file dialogs keep their history in the settings of "QtProject".
  const QSettings dialogs(QSettings::UserScope, QStringLiteral("QtProject"));
  files::makeOwnerOnlyFolder(QFileInfo(dialogs.fileName()).absolutePath().toStdString());
  files::makeOwnFilePrivate(dialogs.fileName().toStdString());
  files::makeOwnFolderPrivate(QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString());
}

QtPlatform::QtPlatform(const QString& settingsFile)
    : urlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      printPanelRunner([this](const PrintPanelRequest& request, QPrinter& printer) {
        return printThroughDialog(request, printer, parentWidget);
      }),
      settings_(settingsFile.isEmpty()
                    ? std::make_unique<QSettings>(QStringLiteral("QuellbridgeLite"),
                                                  QStringLiteral("QuellbridgeLite 2017"))
                    : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat)) {
  // The settings name the e-filer and the discounter: the user's alone. The
  // settings are written over a file of that mode, which keeps it.
  const QString file = settings_->fileName();
  files::makeOwnerOnlyFolder(QFileInfo(file).absolutePath().toStdString());
  files::makeOwnFilePrivate(file.toStdString());
}

QtPlatform::~QtPlatform() = default;

int QtPlatform::alert(AlertButtons buttons, const std::string& text, bool /*isRefusal*/) {
  QMessageBox box(parentWidget);
  box.setWindowTitle(QStringLiteral(" "));
  // Messages are plain texts that may hold "<" or "&": never rich text.
  box.setTextFormat(Qt::PlainText);
  box.setText(q(text));
  switch (buttons) {
    case AlertButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case AlertButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::No);
      break;
    case AlertButtons::YesNoNoDefault:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      break;
    case AlertButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  sayNotEntered(onStatus, execAnswered(box));
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
    case QMessageBox::Yes:
      return AnswerYes;
    case QMessageBox::No:
      return AnswerNo;
    case QMessageBox::Cancel:
      return AnswerCancel;
    default:
      // Closed without a button: OK stays OK, a question gets its escape answer.
      return buttons == AlertButtons::Ok ? AnswerYes
             : buttons == AlertButtons::YesNoCancel ? AnswerCancel
                                                    : AnswerNo;
  }
}

int QtPlatform::choose(const std::string& text, const std::string& first, const std::string& second,
                       const std::string& title) {
  QMessageBox box(parentWidget);
  box.setWindowTitle(q(title));
  box.setTextFormat(Qt::PlainText);
  box.setText(q(text));
  QPushButton* one = box.addButton(q(first), QMessageBox::AcceptRole);
  QPushButton* two = box.addButton(q(second), QMessageBox::RejectRole);
  box.setDefaultButton(one);
  box.setEscapeButton(two);
  sayNotEntered(onStatus, execAnswered(box));
  return box.clickedButton() == one ? 1 : 0;
}

void QtPlatform::status(const std::string& text) {
  if (onStatus) onStatus(q(text));
}

void QtPlatform::openUrl(const std::string& url) {
  if (!isOpenableUrl(url) || !urlOpener) return;
  urlOpener(QUrl(q(url)));
}

std::optional<std::string> QtPlatform::defaultText(const std::string& key) {
  const QString k = q(key);
  if (!settings_->contains(k)) return std::nullopt;
  return settings_->value(k).toString().toStdString();
}

void QtPlatform::setDefaultText(const std::string& key, const std::string& value) {
  settings_->setValue(q(key), q(value));
  settings_->sync();
}

// A dictionary is a group of string values under the key; an empty one
// leaves no group behind and reads back as missing.
std::optional<std::map<std::string, std::string>> QtPlatform::defaultDict(const std::string& key) {
  const QString k = q(key);
  if (!settings_->childGroups().contains(k)) return std::nullopt;
  std::map<std::string, std::string> dict;
  settings_->beginGroup(k);
  for (const QString& name : settings_->childKeys())
    dict[name.toStdString()] = settings_->value(name).toString().toStdString();
  settings_->endGroup();
  return dict;
}

void QtPlatform::setDefaultDict(const std::string& key, const std::map<std::string, std::string>& value) {
  settings_->beginGroup(q(key));
  settings_->remove(QString());  // the whole group: entries not in the new one go
  for (const auto& [name, text] : value) settings_->setValue(q(name), q(text));
  settings_->endGroup();
  settings_->sync();
}

void QtPlatform::focusEditor() { call(onFocusEditor); }
void QtPlatform::restoreValue() { call(onRestoreValue); }
void QtPlatform::formListChanged() { call(onFormListChanged); }
void QtPlatform::chartChanged() { call(onChartChanged); }
void QtPlatform::forceBlur() { call(onForceBlur); }

void QtPlatform::highlightSpan(const std::string& spanName) {
  if (onHighlightSpan) onHighlightSpan(spanName);
}

void QtPlatform::returnTitleChanged(int ret) {
  if (onReturnTitleChanged) onReturnTitleChanged(ret);
}

void QtPlatform::layoutChanged() {
  if (onLayoutChanged) onLayoutChanged();
}

void QtPlatform::residenceChanged() {
  if (onResidenceChanged) onResidenceChanged();
}

std::optional<std::string> QtPlatform::openPanel(const FilePanelRequest& request) {
  return chosen(QFileDialog::getOpenFileName(parentWidget, q(request.title), startPath(request),
                                             nameFilter(request)));
}

std::optional<std::string> QtPlatform::savePanel(const FilePanelRequest& request) {
  return chosen(QFileDialog::getSaveFileName(parentWidget, q(request.title), startPath(request),
                                             nameFilter(request)));
}

QPrinter& QtPlatform::printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Fine enough for the 2D symbols, without full-page images of 1200 dpi.
    printer_->setResolution(600);
    printer_->setPageSize(QPageSize(QPageSize::Letter));
  }
  return *printer_;
}

bool QtPlatform::printPanel(const PrintPanelRequest& request) {
  call(onPrintPanel);
  // The job takes the return's own name: the dialog names a first PDF file
  // after it, not after the form every client's return shares ("T1.pdf").
  QPrinter& p = printer();
  const QString stem = QFileInfo(q(request.fileName)).completeBaseName();
  p.setDocName(stem.isEmpty() ? q(request.jobName) : stem);
  // Printing to a file again: the return's own name in the folder used last,
  // never the previous client's file.
  if (!request.fileName.empty() && !p.outputFileName().isEmpty())
    p.setOutputFileName(QFileInfo(p.outputFileName()).dir().filePath(q(request.fileName)));
  return printPanelRunner && printPanelRunner(request, p);
}

std::optional<std::string> QtPlatform::secret(const std::string& key) {
  if (const auto known = secrets_.find(key); known != secrets_.end()) return known->second;
  if (unreadable_.count(key)) return std::nullopt;
  QKeychain::ReadPasswordJob job(keyringService);
  job.setKey(q(key));
  const QKeychain::Error error = runToEnd(job);
  switch (error) {
    case QKeychain::NoError:
      noKeyring_ = false;
      return secrets_[key] = job.textData().toStdString();
    case QKeychain::EntryNotFound:
      noKeyring_ = false;
      return secrets_[key] = std::nullopt;
    default:
      // Asked once a run: a locked keyring whose prompt was dismissed is not
      // asked again for every new return.
      unreadable_.insert(key);
      // Locked or refused by the user is a keyring that is there.
      if (error != QKeychain::AccessDenied && error != QKeychain::AccessDeniedByUser) noKeyring_ = true;
      return std::nullopt;
  }
}

bool QtPlatform::setSecret(const std::string& key, const std::string& value) {
  if (value.empty()) {
    if (sessionOnly_.erase(key)) {
      secrets_.erase(key);
      return true;
    }
    if (unreadable_.count(key)) return false;
    QKeychain::DeletePasswordJob job(keyringService);
    job.setKey(q(key));
    const QKeychain::Error error = runToEnd(job);
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound) return false;
    secrets_[key] = std::nullopt;
    return true;
  }
  QKeychain::WritePasswordJob job(keyringService);
  job.setKey(q(key));
  job.setTextData(q(value));
  if (runToEnd(job) != QKeychain::NoError) {
    // Kept in memory only, so this run can still file; said once a run.
    secrets_[key] = value;
    sessionOnly_.insert(key);
    noKeyring_ = true;
    if (!toldSessionOnly_) alert(AlertButtons::Ok, kKeyringRefused, false);
    toldSessionOnly_ = true;
    return false;
  }
  secrets_[key] = value;
  sessionOnly_.erase(key);
  unreadable_.erase(key);
  noKeyring_ = false;
  return true;
}

bool QtPlatform::secretForThisRunOnly(const std::string& key) const {
  return sessionOnly_.count(key) > 0 || noKeyring_;
}

}  // namespace qbl
