// The print commands of the main window over the real print pages: the
// sheet, Cancel, the print panel (replaced by a recording one here), and the
// panel's drawing of a finished document onto a printer.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPageRanges>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include "editor/harness.h"
#include "ui/printing/printrun.h"
#include "ui/printsheet.h"

namespace qbl {
namespace {

using uitest::Alerts;
using uitest::Window;

// What went to the print panel, read while the document was there.
struct Panel {
  int calls = 0;
  std::string pdfPath;
  int pages = 0;
  QString text;  // every page's text
  QSizeF firstPage;  // in points
  bool sheetOpen = false;
};

void recordPanel(Window& t, Panel& panel) {
  t.platform->printPanelRunner = [&t, &panel](const PrintPanelRequest& request, QPrinter&) {
    ++panel.calls;
    panel.pdfPath = request.pdfPath;
    QPdfDocument doc;
    if (doc.load(QString::fromStdString(request.pdfPath)) == QPdfDocument::Error::None) {
      panel.pages = doc.pageCount();
      panel.firstPage = doc.pagePointSize(0);
      for (int i = 0; i < doc.pageCount(); ++i) panel.text += doc.getAllText(i).text() + QLatin1Char('\n');
    }
    panel.sheetOpen = t.w().printSheet() && t.w().printSheet()->isVisible();
    return true;
  };
}

// A small Ontario return with one T4, not reviewed: every print asks first.
bool smallReturn(Window& t) {
  if (!t.start()) return false;
  t.fillIdentification();
  t.e().setFieldValue("Tremblay", "last_name", "ID", 0, 0);
  if (!t.showing([&] { t.w().selectForm("T4"); })) return false;
  t.e().setFieldValue("45000", "box14", "T4", 0, 0);
  return true;
}

// The print pages a run has finished, in order; each form page of one lies
// in a frame of its own.
struct PagesReady {
  explicit PagesReady(printqt::PrintRun* run) {
    QObject::connect(run, &printqt::PrintRun::pageReady, &context, [this, run](int, int count) {
      files << run->page()->url().toLocalFile();
      entries = count;
    });
  }
  int frames() const {
    int n = 0;
    for (const QString& f : files) {
      QFile file(f);
      if (file.open(QIODevice::ReadOnly)) n += static_cast<int>(file.readAll().count("<iframe"));
    }
    return n;
  }
  QObject context;
  QStringList files;
  int entries = 0;
};

TEST(PrintWindow, PrintForCraRunsThroughTheSheetToThePrintPanelWithEveryPage) {
  Window t;
  ASSERT_TRUE(smallReturn(t));
  Panel panel;
  recordPanel(t, panel);
  Alerts alerts;
  alerts.answer(QMessageBox::Yes);  // print without the 2D barcode

  QAction* cra = t.w().action(QStringLiteral("Print for CRA"));
  ASSERT_TRUE(cra && cra->isEnabled());
  cra->trigger();
  ASSERT_EQ(alerts.texts.size(), 1);
  EXPECT_EQ(alerts.texts[0].toStdString(), print::kPrintNotReviewed);

  // The sheet shows the run's page, Print waiting for it.
  PrintSheet* sheet = t.w().printSheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(t.w().printRun(), nullptr);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_TRUE(sheet->isModal());
  EXPECT_EQ(sheet->view()->page(), t.w().printRun()->page());
  EXPECT_FALSE(sheet->printButton()->isEnabled());
  EXPECT_EQ(sheet->progressBar()->maximum(), 0);  // busy

  PagesReady ready(t.w().printRun());
  ASSERT_TRUE(uitest::waitUntil([&] { return panel.calls > 0; }, uitest::kUntilDone));
  EXPECT_EQ(panel.calls, 1);
  EXPECT_FALSE(panel.sheetOpen);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_FALSE(t.w().printRun()->running());
  // One merged document holding every page of every entry, the T1 first.
  ASSERT_GT(ready.entries, 0);
  EXPECT_EQ(ready.files.size(), ready.entries);
  EXPECT_TRUE(QFileInfo(ready.files.value(0)).fileName().startsWith(QStringLiteral("T1-ON")))
      << ready.files.value(0).toStdString();
  EXPECT_EQ(panel.pages, ready.frames());
  EXPECT_NE(QFileInfo(QString::fromStdString(panel.pdfPath)).fileName(), QStringLiteral("ALLPRT.pdf"));
  EXPECT_TRUE(panel.text.contains(QStringLiteral("Tremblay")));
}

// Print to a PDF file from the print panel writes the run's own document:
// its pages keep their fonts and text, at a small size.
TEST(PrintWindow, PrintForCraToAPdfFileKeepsTheTextOfItsPages) {
  const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdffonts.isEmpty() || pdftotext.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  Window t;
  ASSERT_TRUE(smallReturn(t));
  const QString out = t.dir.filePath(QStringLiteral("Tremblay 2017.pdf"));
  int pages = 0;
  bool saved = false;
  // The panel as the user leaves it: "Print to File (PDF)", every page.
  t.platform->printPanelRunner = [&](const PrintPanelRequest& request, QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    printer.setPrintRange(QPrinter::AllPages);
    QPdfDocument doc;
    if (doc.load(QString::fromStdString(request.pdfPath)) == QPdfDocument::Error::None) pages = doc.pageCount();
    saved = printOrSavePdf(QString::fromStdString(request.pdfPath), printer, request.autoRotate);
    return saved;
  };
  Alerts alerts;
  alerts.answer(QMessageBox::Yes);  // print without the 2D barcode
  t.w().action(QStringLiteral("Print for CRA"))->trigger();
  ASSERT_TRUE(uitest::waitUntil([&] { return saved; }, uitest::kUntilDone));

  const auto run = [](const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
  };
  // pdffonts: two heading lines, then a line per font.
  const QStringList fonts = run(pdffonts, {out}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_GT(fonts.size(), 2) << fonts.join('\n').toStdString();
  const QString text = run(pdftotext, {out, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("45,000.00"))) << "T1 line 150";
  EXPECT_TRUE(text.contains(QStringLiteral("Tremblay")));
  QPdfDocument written;
  ASSERT_EQ(written.load(out), QPdfDocument::Error::None);
  EXPECT_EQ(written.pageCount(), pages);
  EXPECT_GE(pages, 3);  // the T1 for the CRA: its identification and form pages, one sheet each
  EXPECT_LT(QFileInfo(out).size(), 1024 * 1024) << pages << " pages";
  std::cout << "[ figures  ] " << pages << " pages, " << QFileInfo(out).size() / 1024 << " KB\n";
}

// What the print panel was handed by one Print for CRA, answered by
// cancelling: the file the printer would write and the job's name.
struct Offered {
  QString file, job;
};
std::optional<Offered> printForCraOnce(Window& t) {
  std::optional<Offered> offered;
  t.platform->printPanelRunner = [&](const PrintPanelRequest&, QPrinter& printer) {
    offered = Offered{printer.outputFileName(), printer.docName()};
    return false;
  };
  Alerts alerts;
  alerts.answer(QMessageBox::Yes);  // print without the 2D barcode
  t.w().action(QStringLiteral("Print for CRA"))->trigger();
  uitest::waitUntil([&] { return offered.has_value(); }, uitest::kUntilDone);
  return offered;
}

// The panel printed the last client to a PDF file: this return is offered
// under its own name in the same folder, not over that file.
TEST(PrintWindow, ThePrintPanelOffersThePrintedReturnsOwnPdfName) {
  Window t;
  ASSERT_TRUE(smallReturn(t));
  const QString folder = t.dir.filePath(QStringLiteral("clients"));
  t.platform->printer().setOutputFileName(folder + QStringLiteral("/Jean Roy.pdf"));
  const std::optional<Offered> offered = printForCraOnce(t);
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->file, folder + QStringLiteral("/Marie Tremblay.pdf"));
}

// A first print names the job after the return, which the dialog names a
// new PDF file after (not "T1.pdf" for every client), and leaves the
// printer chosen as it was.
TEST(PrintWindow, AFirstPrintNamesTheJobAfterTheReturn) {
  Window t;
  ASSERT_TRUE(smallReturn(t));
  const std::optional<Offered> offered = printForCraOnce(t);
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->job, QStringLiteral("Marie Tremblay"));
  EXPECT_TRUE(offered->file.isEmpty());
}

TEST(PrintWindow, CancelOnTheSheetPrintsNothingAndTheNextCommandStartsOver) {
  Window t;
  ASSERT_TRUE(smallReturn(t));
  Panel panel;
  recordPanel(t, panel);
  Alerts alerts;
  alerts.answer(QMessageBox::Yes);
  t.w().action(QStringLiteral("Print for CRA"))->trigger();
  PrintSheet* sheet = t.w().printSheet();
  ASSERT_TRUE(sheet && sheet->isVisible());
  QSignalSpy stopped(t.w().printRun(), &printqt::PrintRun::stopped);
  QSignalSpy finished(t.w().printRun(), &printqt::PrintRun::finished);
  QSignalSpy blank(t.w().printRun()->page(), &QWebEnginePage::loadFinished);
  sheet->cancelButton()->click();
  ASSERT_TRUE(!stopped.isEmpty() || stopped.wait(20000));
  // The blank page replaces the one the run was loading.
  ASSERT_TRUE(uitest::waitUntil([&] {
    return !blank.isEmpty() && t.w().printRun()->page()->url() == QUrl(QStringLiteral("about:blank"));
  }));
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_FALSE(t.w().printRun()->running());
  EXPECT_TRUE(finished.isEmpty());
  EXPECT_EQ(panel.calls, 0);

  // A new run, of every form this time, goes through to the panel with the
  // pages of all its entries.
  alerts.answer(QMessageBox::Yes);
  stopped.clear();
  PagesReady ready(t.w().printRun());
  t.w().action(QStringLiteral("Print All"))->trigger();
  EXPECT_TRUE(sheet->isVisible());
  ASSERT_TRUE(uitest::waitUntil([&] { return panel.calls > 0 || !stopped.isEmpty(); }, uitest::kUntilDone));
  ASSERT_TRUE(stopped.isEmpty()) << stopped.value(0).value(0).toString().toStdString();
  EXPECT_EQ(panel.calls, 1);
  EXPECT_GT(ready.entries, 1);
  EXPECT_EQ(ready.files.size(), ready.entries);
  EXPECT_EQ(panel.pages, ready.frames());
}

TEST(PrintWindow, PrintOfTheFormShownPrintsItsPageByItself) {
  // Nobody presses Print: the page prints once it is ready; or Print is
  // pressed as soon as it can be.
  for (const bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "pressed" : "by itself");
    Window t;
    ASSERT_TRUE(smallReturn(t));
    ASSERT_TRUE(t.showing([&] { t.w().loadForm("T1"); }));
    Panel panel;
    recordPanel(t, panel);
    Alerts alerts;
    alerts.answer(QMessageBox::Yes);
    t.w().action(QStringLiteral("Print"))->trigger();
    PrintSheet* sheet = t.w().printSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    PagesReady ready(t.w().printRun());
    bool closedByPress = false;
    if (pressed)
      QObject::connect(t.w().printRun(), &printqt::PrintRun::pageReady, sheet, [&] {
        QTimer::singleShot(0, sheet, [&] {
          sheet->printButton()->click();
          closedByPress = !sheet->isVisible() && panel.calls == 0;
        });
      });
    ASSERT_TRUE(uitest::waitUntil([&] { return panel.calls > 0; }, uitest::kUntilDone));
    EXPECT_EQ(closedByPress, pressed);
    EXPECT_EQ(panel.calls, 1);
    EXPECT_EQ(QFileInfo(QString::fromStdString(panel.pdfPath)).fileName(), QStringLiteral("ALLPRT.pdf"));
    ASSERT_EQ(ready.files.size(), 1);
    EXPECT_EQ(panel.pages, ready.frames());
    // Letter, upright.
    EXPECT_NEAR(panel.firstPage.width(), 612, 1);
    EXPECT_NEAR(panel.firstPage.height(), 792, 1);
    EXPECT_TRUE(panel.text.contains(QStringLiteral("Tremblay")));
    EXPECT_FALSE(panel.sheetOpen);
  }
}

TEST(PrintWindow, PrintOnTheBlankPageAsksForAForm) {
  Window t;
  ASSERT_TRUE(smallReturn(t));
  ASSERT_TRUE(t.showing([&] { t.w().loadForm("BLANK"); }));
  ASSERT_EQ(t.e().currForm, "BLANK");
  Panel panel;
  recordPanel(t, panel);
  Alerts alerts;
  alerts.answer(QMessageBox::Yes);
  t.w().action(QStringLiteral("Print"))->trigger();
  ASSERT_EQ(alerts.texts.size(), 2);
  EXPECT_EQ(alerts.texts[0].toStdString(), print::kPrintNotReviewed);
  EXPECT_EQ(alerts.texts[1], QStringLiteral("First go to the form you want to print."));
  EXPECT_TRUE(!t.w().printSheet() || !t.w().printSheet()->isVisible());
  EXPECT_FALSE(t.w().printRun() && t.w().printRun()->running());
  EXPECT_EQ(panel.calls, 0);
}

TEST(PrintWindow, PageSetupTurnsThePagesOfEveryPrint) {
  Window t;
  ASSERT_TRUE(smallReturn(t));
  ASSERT_TRUE(t.showing([&] { t.w().loadForm("T1"); }));
  // The setup is the program's, not the window's: portrait again for the next test.
  struct Upright {
    ~Upright() { printqt::sharedPageLayout().setOrientation(QPageLayout::Portrait); }
  } upright;

  QAction* setup = t.w().action(QStringLiteral("Page Setup..."));
  ASSERT_TRUE(setup && setup->isEnabled());
  int shown = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll.stop();
    ++shown;
    if (auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"))) landscape->click();
    QTimer::singleShot(0, dialog, &QDialog::accept);
  });
  poll.start(10);
  setup->trigger();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(t.platform->printer().pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printqt::sharedPageLayout().orientation(), QPageLayout::Landscape);

  Panel panel;
  recordPanel(t, panel);
  Alerts alerts;
  alerts.answer(QMessageBox::Yes);
  t.w().action(QStringLiteral("Print"))->trigger();
  ASSERT_TRUE(uitest::waitUntil([&] { return panel.calls > 0; }, uitest::kUntilDone));
  EXPECT_GT(panel.firstPage.width(), panel.firstPage.height());
}

// ---- the panel's drawing

// A one-inch black square in the top-left corner of every page, on Letter
// paper in the orientations given.
void writeSquares(const QString& path, const std::vector<QPageLayout::Orientation>& pages) {
  QPdfWriter writer(path);
  writer.setResolution(72);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), pages.front(), QMarginsF()));
  QPainter painter(&writer);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) {
      writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), pages[i], QMarginsF()));
      writer.newPage();
    }
    painter.fillRect(QRect(0, 0, 72, 72), Qt::black);
  }
}

// A printer writing a PDF file on Letter paper without margins.
void pdfPrinter(QPrinter& printer, const QString& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setResolution(72);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
}

// Where the square lies on a printed page, at 10 pixels an inch.
enum Corner { TopLeft, TopRight, LeftMiddleDown, Nowhere };
Corner squareOn(QPdfDocument& doc, int page) {
  const QImage image = doc.render(page, QSize(85, 110));
  // What the page does not cover renders transparent.
  auto dark = [&](int x, int y) {
    const QRgb p = image.pixel(x, y);
    return qAlpha(p) > 128 && qGray(p) < 100;
  };
  if (dark(3, 3) && !dark(80, 3)) return TopLeft;
  if (dark(80, 3) && !dark(3, 3)) return TopRight;
  // A landscape page shrunk onto upright paper, centred down the page.
  if (!dark(3, 3) && dark(3, 27)) return LeftMiddleDown;
  return Nowhere;
}

TEST(PrintPanelDrawing, EveryPageLandsOnThePaperTurnedToFitIt) {
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("run.pdf"));
  writeSquares(source, {QPageLayout::Portrait, QPageLayout::Landscape, QPageLayout::Portrait});
  {
    QPdfDocument in;
    ASSERT_EQ(in.load(source), QPdfDocument::Error::None);
    ASSERT_EQ(in.pageCount(), 3);
    ASSERT_GT(in.pagePointSize(1).width(), in.pagePointSize(1).height());
  }
  struct Case {
    const char* name;
    bool autoRotate;
    int from, to;  // page range, 0: all
    std::vector<Corner> squares;
  };
  const Case cases[] = {
      // Turned a quarter clockwise, the landscape page's top-left corner is the paper's top-right.
      {"turned", true, 0, 0, {TopLeft, TopRight, TopLeft}},
      {"not turned: shrunk", false, 0, 0, {TopLeft, LeftMiddleDown, TopLeft}},
      {"pages 2 to 3", true, 2, 3, {TopRight, TopLeft}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString out = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, out);
    if (c.from > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      QPageRanges ranges;
      ranges.addRange(c.from, c.to);
      printer.setPageRanges(ranges);
    }
    ASSERT_TRUE(printPdfPages(source, printer, c.autoRotate));
    QPdfDocument printed;
    ASSERT_EQ(printed.load(out), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), static_cast<int>(c.squares.size()));
    for (int i = 0; i < printed.pageCount(); ++i) {
      SCOPED_TRACE(i);
      // Upright Letter paper, every page.
      EXPECT_NEAR(printed.pagePointSize(i).width(), 612, 1);
      EXPECT_NEAR(printed.pagePointSize(i).height(), 792, 1);
      EXPECT_EQ(squareOn(printed, i), c.squares[static_cast<std::size_t>(i)]);
    }
  }
}

TEST(PrintPanelDrawing, ADocumentThatCannotBeReadPrintsNothing) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("out.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  pdfPrinter(printer, out);
  EXPECT_FALSE(printPdfPages(dir.filePath(QStringLiteral("missing.pdf")), printer));
  EXPECT_FALSE(QFileInfo::exists(out));
}

// The print dialog over the shared printer: Cancel prints nothing; OK with
// a PDF file chosen writes every page there.
TEST(PrintPanelDrawing, ThePrintDialogPrintsToAFileOrNothingWhenCancelled) {
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("run.pdf"));
  writeSquares(source, {QPageLayout::Portrait, QPageLayout::Landscape});
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    QtPlatform platform(dir.filePath(QStringLiteral("settings.ini")));
    const QString out = dir.filePath(ok ? QStringLiteral("ok.pdf") : QStringLiteral("cancel.pdf"));
    platform.printer().setResolution(72);
    platform.printer().setOutputFormat(QPrinter::PdfFormat);
    platform.printer().setOutputFileName(out);
    int shown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll.stop();
      ++shown;
      if (ok)
        QTimer::singleShot(0, dialog, &QDialog::accept);
      else
        QTimer::singleShot(0, dialog, &QDialog::reject);
    });
    poll.start(10);
    PrintPanelRequest request;
    request.pdfPath = source.toStdString();
    request.jobName = "Return";
    EXPECT_EQ(platform.printPanel(request), ok);
    EXPECT_EQ(shown, 1);
    QPdfDocument printed;
    if (!ok) {
      EXPECT_FALSE(QFileInfo::exists(out));
      continue;
    }
    ASSERT_EQ(printed.load(out), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), 2);
  }
}

}  // namespace
}  // namespace qbl
