// The print run over the web engine, offscreen: pages loaded one by one,
// printed to PDF and merged, the document handed to the print panel (the
// headless one, which copies it to a file).
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPdfDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/headless.h"
#include "print/pagefill.h"
#include "print/print_clock.h"
#include "print/printcommands.h"
#include "print/printlists.h"
#include "printedreturn.h"
#include "tools/qbl/driver.h"
#include "ui/printing/printrun.h"

namespace qbl::printqt {
namespace {

namespace fs = std::filesystem;

// Reads the file byte for byte. One that cannot be opened gives an empty text, not an error.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& p, const std::string& text) {
  // Makes the folders on the way, so a test can name a nested file straight off. The stream is a
  // temporary and closes at the end of its statement, so the text is written out before the caller
  // goes on.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. `from` must not be empty: an empty text is found everywhere and the
  // loop would not end.
  for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

int pdfPages(const std::string& path) {
  QPdfDocument doc;
  // -1 for a missing or unreadable PDF cannot be mistaken for a page count.
  if (doc.load(QString::fromStdString(path)) != QPdfDocument::Error::None) return -1;
  return doc.pageCount();
}

std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // Waits without a time limit. A program that cannot be started gives an empty output, so a test
  // that looks for text then fails at its own check.
  if (!p.waitForFinished(-1)) return {};
  return p.readAllStandardOutput().toStdString();
}

std::string pdfText(const std::string& path) {
  // The last argument sends the text to standard output, where run() picks it up.
  return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
}

// What a run ended with.
struct Outcome {
  bool finished = false;
  bool printed = false;
  std::string pdf;
  bool stopped = false;
  QString message;
  bool ended() const { return finished || stopped; }
};

// Spins an event loop until the run reports finished or stopped. Called after command() has
// returned true; the run goes on only while events are processed, so the signals are still to
// come. The loop is also the context of both connections, so they end with it and no later signal
// reaches the locals captured here.
Outcome waitForEnd(PrintRun& r) {
  Outcome o;
  QEventLoop loop;
  QObject::connect(&r, &PrintRun::finished, &loop, [&](const QString& path, bool printed) {
    o.finished = true;
    o.printed = printed;
    o.pdf = path.toStdString();
    loop.quit();
  });
  QObject::connect(&r, &PrintRun::stopped, &loop, [&](const QString& m) {
    o.stopped = true;
    o.message = m;
    loop.quit();
  });
  // Only ctest's timeout bounds a print through the web engine.
  loop.exec();
  return o;
}

class PrintRunTest : public printtest::DrivenReturn {
 protected:
  Engine& e() { return *engine_; }

  void ontarioT4() {
    script({"clock 2018-03-20 10:00", "set ID dec31_province ON", "set ID first_name Anne-Marie",
            "set ID last_name O'Neil", "set ID SIN 046454286", "set ID postal_code K1A0B1", "add T4",
            "set T4#0 box14 45,000"});
  }

  // The layout names of the print list for all, in its order.
  std::vector<std::string> listNames() {
    // Worked out from the return as it stands at the call, so tests ask for it after their last
    // add.
    std::vector<std::string> names;
    for (const auto& c : print::printListForAll(e())) names.push_back(c.layoutName);
    return names;
  }

  std::string userDir() const { return (fs::path(dir_.path().toStdString()) / "user").string(); }

  // A stand-in shipped folder with a fixture page for each name: `parts`
  // frames each, all but the names left out.
  std::string shipPages(const std::vector<std::string>& names, const std::set<std::string>& leftOut = {},
                        int parts = 1, int height = 300) {
    // Lies beside the user folder in the test's temporary folder, so pages written here are apart
    // from the copies a run makes.
    const fs::path shipped = fs::path(dir_.path().toStdString()) / "shipped";
    const std::string page = readText(fs::path(QBL_PRINT_RUN_PAGES) / "page.htm");
    const std::string frame = readText(fs::path(QBL_PRINT_RUN_PAGES) / "frame.htm");
    for (const std::string& name : names) {
      // A name left out gets neither page nor frames, as if it had not been shipped.
      if (leftOut.count(name)) continue;
      std::string frames;
      // Parts count from 1, and the frame's file name has to match the src written into the page:
      // the second part of T4 would be frames/T4-2.htm.
      for (int k = 1; k <= parts; ++k) {
        frames += "<iframe src=\"frames/" + name + "-" + std::to_string(k) + ".htm\"></iframe>\n";
        writeText(shipped / "frames" / (name + "-" + std::to_string(k) + ".htm"),
                  replaced(replaced(frame, "@NAME@", name), "@K@", std::to_string(k)));
      }
      // The frames go in after the page's own name has been filled in, and the height comes last.
      // Two parts at a height of 900 print as two pages, which the single print tests count on.
      writeText(shipped / (name + ".htm"),
                replaced(replaced(replaced(page, "@NAME@", name), "@FRAMES@", frames), "@HEIGHT@",
                         std::to_string(height)));
    }
    return shipped.string();
  }

  PrintRun& makeRun(const std::string& shipped) {
    // The run works on state_ itself, which lets tests look at the stage and index afterwards. A
    // second call destroys the run before it.
    run_ = std::make_unique<PrintRun>(e(), state_, PrintRun::Folders{shipped, userDir()});
    return *run_;
  }

  // Nothing creates this file beforehand, so its absence shows that nothing was printed.
  std::string target() const { return (fs::path(dir_.path().toStdString()) / "out.pdf").string(); }

  print::PrintState state_;
  // Declared after state_ and so destroyed before it, since the run uses that state.
  std::unique_ptr<PrintRun> run_;
};

std::function<bool()> reviewed() {
  // Answers the run's question about the review with yes, so these tests get past it without a
  // reviewed return.
  return [] { return true; };
}

TEST_F(PrintRunTest, AListRunMergesEveryPageInListOrder) {
  ontarioT4();
  // A second T4 and an S2 lengthen the list, so that the order has something to show.
  script({"add T4", "set T4#1 box14 1,000", "add S2"});
  const std::vector<std::string> names = listNames();
  ASSERT_GE(names.size(), 3u);
  PrintRun& r = makeRun(shipPages(names));
  platform_.setPrintTarget(target());

  ASSERT_TRUE(r.command(print::PrintRequest::All, reviewed()));
  // The spy is attached after the command and still counts every page, because no page becomes
  // ready before the event loop runs.
  QSignalSpy ready(&r, &PrintRun::pageReady);
  const Outcome o = waitForEnd(r);
  ASSERT_TRUE(o.finished) << o.message.toStdString();
  EXPECT_TRUE(o.printed);
  EXPECT_EQ(ready.count(), static_cast<int>(names.size()));
  // One request for the whole list: the panel gets the merged document, not page after page.
  ASSERT_EQ(platform_.printRequests.size(), 1u);
  EXPECT_EQ(platform_.printRequests[0].pdfPath, o.pdf);
  EXPECT_TRUE(platform_.printRequests[0].autoRotate);
  // One page per entry, in the list's order.
  EXPECT_EQ(pdfPages(target()), static_cast<int>(names.size()));
  const std::string text = pdfText(target());
  // Each search starts behind the heading found before, so a page out of order is not found and
  // the test fails there.
  std::size_t at = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    at = text.find("Fixture page " + name + " part 1", at);
    ASSERT_NE(at, std::string::npos);
    ++at;
  }
  EXPECT_FALSE(r.running());
  // The intermediate file holds the last page set only.
  EXPECT_EQ(pdfPages(userDir() + "/ALLPRT.pdf"), 1);
}

// Later entries load and fill on pages of their own while the first prints;
// what each page says still comes in list order, each entry's alert before
// the sheet hears that its page is ready and after the entry before it.
TEST_F(PrintRunTest, EachPagesAlertComesInListOrderBeforeItIsReady) {
  ontarioT4();
  script({"add T4", "set T4#1 box14 1,000", "add S2"});
  const std::vector<std::string> names = listNames();
  ASSERT_GE(names.size(), 3u);
  // Ordinary pages first; the loop below then overwrites their frames, and the outer pages stay as
  // they are.
  const std::string shipped = shipPages(names);
  // Each page's frame names a field no copy has: one alert per entry.
  for (std::size_t i = 0; i < names.size(); ++i)
    writeText(fs::path(shipped) / "frames" / (names[i] + "-1.htm"),
              "<html><body><p>Fixture page " + names[i] + " part 1</p><input type=\"text\" name=\"gone_" +
                  std::to_string(i) + "\" size=\"4\"></body></html>");
  PrintRun& r = makeRun(shipped);
  platform_.setPrintTarget(target());

  // Keeps only the alerts about unknown fields, in the order they were raised, so other alerts do
  // not upset the counts.
  auto said = [&] {
    std::vector<std::string> out;
    for (const std::string& a : platform_.alerts)
      if (a.starts_with(print::kCantFindField)) out.push_back(a);
    return out;
  };
  std::vector<std::size_t> saidWhenReady;
  // Records how many alerts had been raised when each page was reported ready. The vector's size
  // before the push is the index due next, so a page skipped or reported twice is noticed as well.
  QObject::connect(&r, &PrintRun::pageReady, &r, [&](int index, int) {
    EXPECT_EQ(index, static_cast<int>(saidWhenReady.size()));
    saidWhenReady.push_back(said().size());
  });
  ASSERT_TRUE(r.command(print::PrintRequest::All, reviewed()));
  const Outcome o = waitForEnd(r);
  ASSERT_TRUE(o.finished) << o.message.toStdString();

  // For three entries the alerts are gone_0, gone_1 and gone_2 and the counts 1, 2, 3. If the
  // second page spoke up while the first was still printing, the first count would be 2.
  std::vector<std::string> expected;
  std::vector<std::size_t> ready;
  for (std::size_t i = 0; i < names.size(); ++i) {
    expected.push_back(std::string(print::kCantFindField) + "gone_" + std::to_string(i));
    ready.push_back(i + 1);
  }
  EXPECT_EQ(said(), expected);
  EXPECT_EQ(saidWhenReady, ready);
  EXPECT_EQ(pdfPages(target()), static_cast<int>(names.size()));
}

TEST_F(PrintRunTest, AMissingPageIsNamedAndNothingPrints) {
  ontarioT4();
  script({"add S2"});
  const std::vector<std::string> names = listNames();
  ASSERT_GE(names.size(), 2u);
  // The last page is the missing one, so the run could have printed the others before noticing.
  // The checks below show that it looks for all pages before it starts.
  const std::string gone = names.back();
  PrintRun& r = makeRun(shipPages(names, {gone}));
  platform_.setPrintTarget(target());

  EXPECT_FALSE(r.command(print::PrintRequest::All, reviewed()));
  ASSERT_FALSE(platform_.alerts.empty());
  EXPECT_EQ(platform_.alerts.back(), print::printPageMissingMessage(gone));
  EXPECT_NE(platform_.alerts.back().find(gone + ".htm"), std::string::npos);
  EXPECT_TRUE(platform_.printRequests.empty());
  // Not even the first page was printed into the user's folder.
  EXPECT_FALSE(fs::exists(userDir() + "/ALLPRT.pdf"));
  EXPECT_FALSE(fs::exists(target()));
  EXPECT_FALSE(r.running());
}

TEST_F(PrintRunTest, CancelDropsTheRunAndTheNextCommandStartsAgain) {
  ontarioT4();
  script({"add S2"});
  const std::vector<std::string> names = listNames();
  PrintRun& r = makeRun(shipPages(names));
  platform_.setPrintTarget(target());

  ASSERT_TRUE(r.command(print::PrintRequest::All, reviewed()));
  // Cancel as soon as the first page is ready: its print into the run is
  // under way or done, and must come to nothing.
  QObject::connect(&r, &PrintRun::pageReady, &r, [&r](int index, int) {
    // Only the first page cancels, from inside the run's own signal, so cancel() has to work while
    // the run is still in the middle of a step.
    if (index == 0) r.cancel();
  });
  const Outcome o = waitForEnd(r);
  EXPECT_TRUE(o.stopped);
  // A cancel ends with stopped and no message, so there is nothing to tell the user.
  EXPECT_TRUE(o.message.isEmpty());
  EXPECT_FALSE(o.finished);
  EXPECT_TRUE(platform_.printRequests.empty());
  EXPECT_FALSE(fs::exists(target()));
  EXPECT_FALSE(r.running());
  EXPECT_EQ(state_.stage, print::PrintState::Stage::Closed);

  // Without this the handler would cancel the second run at its first page too.
  QObject::disconnect(&r, &PrintRun::pageReady, &r, nullptr);
  ASSERT_TRUE(r.command(print::PrintRequest::All, reviewed()));
  // The new run begins at the first entry, not where the cancelled one left off.
  EXPECT_EQ(state_.currPrintIndex, 0);
  const Outcome again = waitForEnd(r);
  EXPECT_TRUE(again.finished);
  EXPECT_EQ(pdfPages(target()), static_cast<int>(names.size()));
}

TEST_F(PrintRunTest, ASinglePrintGoesToThePanelByItself) {
  ontarioT4();
  // The Shown request prints whatever copy is on screen, so the slip has to be shown first.
  script({"show T4#0"});
  PrintRun& r = makeRun(shipPages({print::printLayoutName(e(), "T4", 0)}, {}, 2, 900));
  platform_.setPrintTarget(target());

  ASSERT_TRUE(r.command(print::PrintRequest::Shown, reviewed()));
  QSignalSpy finished(&r, &PrintRun::finished);
  const Outcome o = waitForEnd(r);
  ASSERT_TRUE(o.finished) << o.message.toStdString();
  EXPECT_TRUE(o.printed);
  // The page set itself goes to the panel, every page of it.
  EXPECT_EQ(fs::path(o.pdf).filename(), "ALLPRT.pdf");
  // Two frames of 900 give two pages, and both reach the panel: a form's page set is not cut down.
  EXPECT_EQ(pdfPages(target()), 2);
  EXPECT_EQ(e().currPrintForm, "T4");
  EXPECT_FALSE(state_.inPrint);
}

TEST_F(PrintRunTest, PrintDuringAListRunPrintsThePageShownByItselfAndEndsTheRun) {
  ontarioT4();
  script({"add S2"});
  const std::vector<std::string> names = listNames();
  ASSERT_GE(names.size(), 2u);
  PrintRun& r = makeRun(shipPages(names));
  platform_.setPrintTarget(target());

  ASSERT_TRUE(r.command(print::PrintRequest::All, reviewed()));
  QObject::connect(&r, &PrintRun::pageReady, &r, [&r](int index, int) {
    // Asks for a print in the middle of the list, when the second entry is the page shown and the
    // first is already behind it.
    if (index == 1) r.printShown();
  });
  QSignalSpy ready(&r, &PrintRun::pageReady);
  const Outcome o = waitForEnd(r);
  ASSERT_TRUE(o.finished);
  EXPECT_EQ(fs::path(o.pdf).filename(), "ALLPRT.pdf");
  // Indexes 0 and 1 only: after the print no further entry is reported.
  EXPECT_EQ(ready.count(), 2);
  ASSERT_EQ(platform_.printRequests.size(), 1u);
  // The page printed earlier in the list is not part of this document; the text below shows that
  // the one page is the second entry's.
  EXPECT_EQ(pdfPages(target()), 1);
  EXPECT_NE(pdfText(target()).find("Fixture page " + names[1] + " part 1"), std::string::npos);
  EXPECT_FALSE(r.running());
}

TEST_F(PrintRunTest, TheVouchersSinglePrintIsItsFirstPage) {
  ontarioT4();
  script({"add T7DR(A)", "show T7DR(A)#0"});
  PrintRun& r = makeRun(shipPages({print::printLayoutName(e(), "T7DR(A)", 0)}, {}, 2, 900));
  platform_.setPrintTarget(target());

  ASSERT_TRUE(r.command(print::PrintRequest::Shown, reviewed()));
  const Outcome o = waitForEnd(r);
  ASSERT_TRUE(o.finished) << o.message.toStdString();
  // The page set on disk still has all its pages. The panel gets another file with the first page
  // alone, which is why the name differs from the test of the T4 slip.
  EXPECT_GE(pdfPages(userDir() + "/ALLPRT.pdf"), 2);
  EXPECT_NE(fs::path(o.pdf).filename(), "ALLPRT.pdf");
  EXPECT_EQ(pdfPages(target()), 1);
}

TEST_F(PrintRunTest, TheUsersFolderFollowsTheShippedStampAndTheShippedFolderIsOnlyRead) {
  ontarioT4();
  script({"show T4#0"});
  const std::string name = print::printLayoutName(e(), "T4", 0);
  const std::string shipped = shipPages({name});
  // Written before the first command, which copies the shipped pages and this stamp to the user's
  // folder.
  writeText(fs::path(shipped) / "print.stamp", "1\n");
  PrintRun& r = makeRun(shipped);
  platform_.setPrintTarget(target());
  ASSERT_TRUE(r.command(print::PrintRequest::Shown, reviewed()));
  ASSERT_TRUE(waitForEnd(r).finished);
  EXPECT_EQ(readText(fs::path(userDir()) / "print.stamp"), "1\n");
  // The run's output must go to the user's folder, as the shipped one may not be writable.
  EXPECT_FALSE(fs::exists(fs::path(shipped) / print::kPrintAllPdf));

  // A changed page under the same stamp stays as copied; a new stamp brings it.
  writeText(fs::path(shipped) / "frames" / (name + "-1.htm"), "<html><body><p>Second edition</p></body></html>");
  // The stamp still reads 1 in both folders, so the edited frame is not copied and the old text
  // prints.
  ASSERT_TRUE(r.command(print::PrintRequest::Shown, reviewed()));
  ASSERT_TRUE(waitForEnd(r).finished);
  EXPECT_EQ(pdfText(target()).find("Second edition"), std::string::npos);
  // Now 2 against the user's 1: the difference alone brings the new pages over.
  writeText(fs::path(shipped) / "print.stamp", "2\n");
  ASSERT_TRUE(r.command(print::PrintRequest::Shown, reviewed()));
  ASSERT_TRUE(waitForEnd(r).finished);
  EXPECT_NE(pdfText(target()).find("Second edition"), std::string::npos);
}

TEST(HeadlessPrintPanel, CopiesTheDocumentToItsTargetOrIsCancelled) {
  QTemporaryDir dir;
  const std::string doc = (dir.path() + "/doc.pdf").toStdString();
  // Not a real PDF; the headless panel copies bytes and does not look into them.
  writeText(doc, "%PDF-1.4 fixture");
  HeadlessPlatform p;
  PrintPanelRequest request;
  request.pdfPath = doc;
  request.jobName = "T1";
  // With no target set the panel acts as if the user had cancelled it. The request is recorded all
  // the same, which is why two are counted at the end.
  EXPECT_FALSE(p.printPanel(request));
  const std::string to = (dir.path() + "/copy.pdf").toStdString();
  p.setPrintTarget(to);
  EXPECT_TRUE(p.printPanel(request));
  EXPECT_EQ(readText(to), "%PDF-1.4 fixture");
  ASSERT_EQ(p.printRequests.size(), 2u);
  EXPECT_EQ(p.printRequests[1].jobName, "T1");
}

// ---- the shipped print pages, through the driver's commands

class ShippedPrintTest : public PrintRunTest {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(QBL_BUILD_DATA_DIR) / "config" / "Print" / "print.stamp"))
      GTEST_SKIP() << "no shipped print pages in this build";
    // Set before the base SetUp, so that everything it starts already sees the temporary folder.
    // When the test is skipped above, neither this nor the base SetUp runs.
    qputenv("QBL_PRINT_DIR", QByteArray(dir_.path().toUtf8() + "/user"));
    PrintRunTest::SetUp();
  }
  // The variable belongs to the whole process and would otherwise point later tests at a folder
  // that is gone.
  void TearDown() override { qunsetenv("QBL_PRINT_DIR"); }

  // The display text `get` prints for a field.
  std::string shown(const std::string& form, const std::string& field) {
    std::string line = script({"get " + form + " " + field});
    const auto tab = line.rfind('\t');
    // The value stands behind the last tab. With no tab, npos + 1 wraps to 0 and the whole line is
    // kept.
    line = line.substr(tab + 1);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }

  // The texts of the symbols in the PDF, a Macro pair joined.
  std::string symbols(const std::string& pdf) {
    // The scanner prints a line per symbol with three columns ahead of the text, so the text
    // starts behind the third tab. The lines are joined in the order they are printed, with
    // nothing between them.
    const std::string lines = run(QStringLiteral(QBL_BUILD_DIR "/pdf417scan"), {QString::fromStdString(pdf)});
    std::istringstream in(lines);
    std::string line, joined;
    while (std::getline(in, line)) joined += line.substr(line.find('\t', line.find('\t', line.find('\t') + 1) + 1) + 1);
    return joined;
  }
};

TEST_F(ShippedPrintTest, AReviewedReturnPrintsForTheCraWithItsLinesAndItsSymbols) {
  ontarioT4();
  // What the review wants of a return it lets through.
  script({"set ID single X", "set ID DOB_year 1980", "set ID DOB_month 1", "set ID DOB_day 1",
          "set T1 foreign_property_no X", "set APPENDIX NoPriorYear X", "set S6 q1_no X", "set S6 q2_no X",
          "set S6 q3_no X", "set APPENDIX refundCarry X", "set T4#0 province ON", "set T4#0 box16 2,000",
          "set ID street 12 Elm St", "set ID city Ottawa", "set ID prov ON"});
  std::string review = script({"review"});
  // The filer's number and the notice choice, when the review asks for them.
  if (review.find("Error\tT183#0 efiler_num") != std::string::npos) script({"set T183 efiler_num A1234"});
  if (review.find("Error\tT183#0 ENOA") != std::string::npos) script({"set T183 ENOA X"});
  review = script({"review"});
  int rows = 0;
  // Counts the rows to tick by the word at the start of a line. The first line has no line break
  // before it, so it is looked at separately below.
  for (std::size_t at = 0; (at = review.find("\nReview\t", at)) != std::string::npos; ++at) ++rows;
  if (review.rfind("Review\t", 0) == 0) ++rows;
  ASSERT_EQ(review.find("Error\t"), std::string::npos) << review;
  // Rows are numbered from 1, and every one is ticked before done is given.
  for (int row = 1; row <= rows; ++row) script({"tick " + std::to_string(row)});
  const std::string flags = script({"done", "flags"});
  ASSERT_NE(flags.find("barcodeReviewDone 1"), std::string::npos) << flags;
  // Fetched before the print, to be compared with what the symbols on paper say.
  std::string barcode = script({"barcode-text"});
  // Drops the line break the driver ends its output with, which the symbols do not contain.
  barcode.pop_back();

  const std::string out = script({"print cra " + target()});
  // The whole output is compared: a reviewed return prints without a question, unlike the one in
  // the next test.
  ASSERT_EQ(out, "print: " + target() + "\n");
  const std::string text = pdfText(target());
  for (const char* line : {"line101", "line150", "line260", "line435"}) {
    SCOPED_TRACE(line);
    const std::string value = shown("T1", line);
    // Amounts print whole, with a bar between dollars and cents.
    const std::string bar = replaced(value, ".", "\u2502");
    EXPECT_NE(text.find(bar), std::string::npos) << bar;
  }
  EXPECT_EQ(symbols(target()), barcode);
}

TEST_F(ShippedPrintTest, AnUnreviewedReturnPrintsWithoutSymbolsAfterYes) {
  ontarioT4();
  // The answer is given ahead of the command that asks for it.
  const std::string out = script({"answer yes", "print cra " + target()});
  EXPECT_NE(out.find(print::kPrintNotReviewed), std::string::npos);
  EXPECT_NE(out.find("print: " + target()), std::string::npos);
  EXPECT_GT(pdfPages(target()), 0);
  // The sheets come out, but the scanner finds no symbol on them, so the joined text is empty.
  EXPECT_EQ(symbols(target()), "");
}

}  // namespace
}  // namespace qbl::printqt
