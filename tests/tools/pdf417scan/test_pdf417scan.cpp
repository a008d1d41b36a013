// build/pdf417scan over a PDF whose symbols are drawn from the encoder's
// rectangles, as the print pages draw them: one canvas unit per 1/96 inch.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "print/pdf417.h"
#include "engine/characters.h"

using namespace qbl::print;
using qbl::charLength;

namespace {

struct Scan {
  int exitCode = -1;
  std::string out;
  std::string err;
};

Scan runProgram(const QString& program, const QStringList& args, const QString& dir = {}) {
  QProcess proc;
  if (!dir.isEmpty()) {
    // A run of its own: the user's folders inside the test's.
    proc.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir);
    env.insert(QStringLiteral("QBL_USER_DIR"), dir + QStringLiteral("/user"));
    proc.setProcessEnvironment(env);
  }
  proc.start(program, args);
  Scan s;
  // No limit of its own: a print beside other work takes what it takes, and
  // ctest's timeout ends a run that hangs.
  if (!proc.waitForFinished(-1)) return s;
  s.exitCode = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
  s.out = proc.readAllStandardOutput().toStdString();
  s.err = proc.readAllStandardError().toStdString();
  return s;
}

Scan runScan(const QString& pdf) { return runProgram(QStringLiteral(QBL_PDF417SCAN), {pdf}); }

// A driver script of tests/tools ("print_couple_macro") run by build/qbl-print
// in the test's folder.
Scan printScript(const QTemporaryDir& dir, const std::string& stem) {
  return runProgram(QStringLiteral(QBL_PROGRAM),
                    {QStringLiteral(QBL_TOOLS_SCRIPTS "/") + QString::fromStdString(stem) + QStringLiteral(".qbl")},
                    dir.path());
}

// The script ran to its end and printed STEM.pdf.
::testing::AssertionResult printedPdf(const Scan& s, const std::string& stem) {
  if (s.exitCode != 0) return ::testing::AssertionFailure() << "exit " << s.exitCode << ": " << s.err;
  if (s.out.find("print: " + stem + ".pdf\n") == std::string::npos) return ::testing::AssertionFailure() << s.out;
  return ::testing::AssertionSuccess();
}

void drawSymbol(QPainter& p, const Pdf417Settings& s) {
  Pdf417Result r = encodePdf417(s);
  ASSERT_TRUE(r.symbol) << r.error;
  for (const Pdf417Line& l : pdf417Lines(*r.symbol, s))
    p.fillRect(QRect(l.x, l.y, l.width, l.height), l.bar ? Qt::black : Qt::white);
}

// 801 characters, some of them Latin-1 letters beyond ASCII.
std::string longText() {
  std::string t = "0801";
  const char* words[] = {"T1-2017 ", "Ontario ", "Gaëtan ", "45000.00 ", "Québec ", "line 150 "};
  for (int i = 0; charLength(t) < 797; ++i) t += words[i % 6];
  while (charLength(t) > 797) {  // whole characters off the end
    while ((static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
    t.pop_back();
  }
  return t + "-EOD";
}

}  // namespace

TEST(Pdf417Scan, ReadsSymbolsPageByPageTopToBottom) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("symbols.pdf");

  const std::string shortText = "0021 Zoë 45000.00-EOD";
  const std::string otherText = "0008-EOD";
  const std::string text = longText();
  ASSERT_EQ(charLength(text), 801u);
  BarcodeSymbolTexts halves = splitBarcodeText(text);
  ASSERT_TRUE(halves.split);

  {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(96);
    QPainter p(&writer);
    // Page 1: the plain symbol low on the page.
    Pdf417Settings plain = printSymbolSettings(shortText);
    plain.topMargin = 700;
    drawSymbol(p, plain);
    // Page 2: the pair at the left, one above the other, and a plain symbol
    // to their right, lower than both (the decoder meets it before the
    // second segment).
    ASSERT_TRUE(writer.newPage());
    Pdf417Settings first = printSymbolSettings(halves.first, false, 0);
    drawSymbol(p, first);
    Pdf417Settings right = printSymbolSettings(otherText);
    right.leftMargin = 450;
    right.topMargin = 600;
    drawSymbol(p, right);
    Pdf417Settings second = printSymbolSettings(halves.second, false, 1);
    second.topMargin = 300;
    drawSymbol(p, second);
    ASSERT_TRUE(p.end());
  }

  Scan s = runScan(pdf);
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.err, "");  // nothing logged beside the lines
  EXPECT_EQ(s.out, "1\t-1\t0\t" + shortText + "\n" +  //
                       "2\t0\t0\t" + halves.first + "\n" +  //
                       "2\t1\t1\t" + halves.second + "\n" +  //
                       "2\t-1\t0\t" + otherText + "\n");
  EXPECT_EQ(halves.first + halves.second, text);
}

TEST(Pdf417Scan, AnUnreadableFileExitsTwoWithAMessage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString notPdf = dir.filePath("notes.pdf");
  QFile f(notPdf);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("Line 150 45000.00\n");
  f.close();

  for (const QString& path : {dir.filePath("missing.pdf"), notPdf}) {
    SCOPED_TRACE(path.toStdString());
    Scan s = runScan(path);
    EXPECT_EQ(s.exitCode, 2);
    EXPECT_EQ(s.out, "");
    EXPECT_NE(s.err.find(path.toStdString()), std::string::npos) << s.err;
  }
}

namespace {
// The last barcode-text line the driver printed: four digits of length,
// then the product number.
std::string lastBarcodeText(const std::string& out) {
  std::string text;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    if (line.size() > 8 && line.compare(4, 4, "104F") == 0) text = line;
    at = end == std::string::npos ? out.size() : end + 1;
  }
  return text;
}
}  // namespace

namespace {

// The Macro segments a scan read, in its order: PAGE, SEGMENT, LAST and TEXT
// of each line whose SEGMENT is not -1.
struct MacroRead {
  std::vector<std::string> pages, segments, last, texts;
};

MacroRead macroSegments(const std::string& out) {
  MacroRead m;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    at = end == std::string::npos ? out.size() : end + 1;
    const std::size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
    if (c == std::string::npos || line.substr(a + 1, b - a - 1) == "-1") continue;
    m.pages.push_back(line.substr(0, a));
    m.segments.push_back(line.substr(a + 1, b - a - 1));
    m.last.push_back(line.substr(b + 1, c - b - 1));
    m.texts.push_back(line.substr(c + 1));
  }
  return m;
}

}  // namespace

// A couple's return printed for the CRA by build/qbl-print (tests/tools/
// print_couple_macro.qbl): its 2D text passes 800 characters, so its page
// carries a Macro PDF417 pair that reads back, segment 0 then the last
// segment 1, to the whole text the driver printed.
TEST(Pdf417Scan, ACoupleReturnPrintedForTheCraReadsBackFromItsMacroPair) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Scan printed = printScript(dir, "print_couple_macro");
  ASSERT_TRUE(printedPdf(printed, "print_couple_macro"));
  // The barcode-text line: four digits of length, then the product number.
  const std::string text = lastBarcodeText(printed.out);
  ASSERT_GT(charLength(text), 800u) << printed.out;

  const Scan s = runScan(dir.filePath("print_couple_macro.pdf"));
  ASSERT_EQ(s.exitCode, 0) << s.err;
  const MacroRead m = macroSegments(s.out);
  EXPECT_EQ(m.segments, (std::vector<std::string>{"0", "1"})) << s.out;
  EXPECT_EQ(m.last, (std::vector<std::string>{"0", "1"}));
  std::string joined;
  for (const std::string& t : m.texts) joined += t;
  EXPECT_EQ(joined, text);
}

// The same couple with Anne's non-eligible dividends (tests/tools/
// print_couple_split_pair.qbl): her 2D text is 821 characters, printed as a
// pair of 411 + 410 side by side below the signature line. Its page read
// alone at each of a scanner's resolutions gives both segments, in order,
// together the text the driver printed. (The decoder's search of the whole
// page passes the second by at some resolutions, though it reads it cut out.)
TEST(Pdf417Scan, ASplitPairSideBySideReadsBackWholeAtEveryScannerResolution) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Scan printed = printScript(dir, "print_couple_split_pair");
  ASSERT_TRUE(printedPdf(printed, "print_couple_split_pair"));
  const std::string text = lastBarcodeText(printed.out);
  ASSERT_EQ(charLength(text), 821u) << printed.out;
  const QString pdf = dir.filePath("print_couple_split_pair.pdf");

  // The page of the pair, from the whole file read at the default 300 dpi.
  const Scan whole = runScan(pdf);
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  const MacroRead pair = macroSegments(whole.out);
  ASSERT_EQ(pair.pages.size(), 2u) << whole.out;
  EXPECT_EQ(pair.pages[0], pair.pages[1]);

  for (const int dpi : {200, 240, 300, 350}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const Scan s = runProgram(QStringLiteral(QBL_PDF417SCAN),
                              {QStringLiteral("--dpi"), QString::number(dpi), QStringLiteral("--page"),
                               QString::fromStdString(pair.pages[0]), pdf});
    ASSERT_EQ(s.exitCode, 0) << s.err;
    const MacroRead m = macroSegments(s.out);
    EXPECT_EQ(m.segments, (std::vector<std::string>{"0", "1"})) << s.out;
    EXPECT_EQ(m.last, (std::vector<std::string>{"0", "1"}));
    ASSERT_EQ(m.texts.size(), 2u);
    EXPECT_EQ(charLength(m.texts[0]), 411u);
    EXPECT_EQ(charLength(m.texts[1]), 410u);
    EXPECT_EQ(m.texts[0] + m.texts[1], text);
  }
}

namespace {

struct Word {
  int page = 0;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};

// pdftotext -bbox: each word with its box, in points from the sheet's top left.
std::vector<Word> wordsOf(const QString& pdftotext, const QString& pdf, QSizeF& sheet) {
  QProcess p;
  p.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  p.waitForFinished(-1);
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  std::vector<Word> words;
  int page = 0;
  static const QRegularExpression tag(
      QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                     "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.captured(1).isEmpty()) {
      ++page;
      sheet = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
      continue;
    }
    words.push_back({page, m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                     m.captured(6).toDouble(), m.captured(7).toStdString()});
  }
  return words;
}

}  // namespace

// A couple printed whole by build/qbl-print (tests/tools/print_sheet_margins.qbl),
// Mary with a business statement over six pages and an allocation over seven:
// each form page takes one sheet ("Page n/N" once on each, the pages of a
// form in order), no text is under 6 points, no word comes within a quarter
// inch (18 points) of the sheet's edge, and the symbols of the scaled T1
// page read back to the text the driver printed.
TEST(Pdf417Scan, ACouplePrintedWholeKeepsEachFormPageOnOneSheetInsideItsBorder) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Scan printed = printScript(dir, "print_sheet_margins");
  ASSERT_TRUE(printedPdf(printed, "print_sheet_margins"));
  const std::string pdf = dir.filePath("print_sheet_margins.pdf").toStdString();

  QSizeF sheet;
  const std::vector<Word> words = wordsOf(pdftotext, QString::fromStdString(pdf), sheet);
  ASSERT_FALSE(words.empty());
  ASSERT_EQ(sheet, QSizeF(612, 792));  // letter
  constexpr double kBorder = 18;
  int sheets = 0;
  for (const Word& w : words) {
    sheets = std::max(sheets, w.page);
    EXPECT_GE(w.xMin, kBorder) << "page " << w.page << ": " << w.text;
    EXPECT_GE(w.yMin, kBorder) << "page " << w.page << ": " << w.text;
    EXPECT_LE(w.xMax, sheet.width() - kBorder) << "page " << w.page << ": " << w.text;
    EXPECT_LE(w.yMax, sheet.height() - kBorder) << "page " << w.page << ": " << w.text;
  }

  // No text under 6 points: a word's box is as high as its face, 1.117 of
  // its size in Liberation Sans (ascent 0.905 and descent 0.212 of the em).
  constexpr double kLeastPt = 6, kFaceHeight = 1.117;
  for (const Word& w : words)
    EXPECT_GE((w.yMax - w.yMin) / kFaceHeight, kLeastPt - 0.01) << "page " << w.page << ": " << w.text;

  // The footer's "Page n/N" of each sheet that has one, and no other page
  // number beside it; a form's pages follow each other.
  std::vector<std::pair<int, int>> numbered;  // n, N in sheet order
  std::map<int, int> numbersOnSheet;
  static const QRegularExpression fraction(QStringLiteral("^([0-9]+)/([0-9]+)$"));
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i].text != "Page" || words[i].page != words[i + 1].page) continue;
    ++numbersOnSheet[words[i].page];
    const QRegularExpressionMatch m = fraction.match(QString::fromStdString(words[i + 1].text));
    if (m.hasMatch()) numbered.emplace_back(m.captured(1).toInt(), m.captured(2).toInt());
  }
  for (const auto& [page, count] : numbersOnSheet) EXPECT_EQ(count, 1) << "sheet " << page;
  // Cut into runs that start at page 1: each run is one form, 1 to N once each.
  std::vector<std::vector<std::pair<int, int>>> runs;
  for (const auto& p : numbered) {
    if (p.first == 1 || runs.empty()) runs.emplace_back();
    runs.back().push_back(p);
  }
  std::map<int, int> formsOf;  // N -> forms printed with N pages
  for (const auto& run : runs) {
    const int count = run.front().second;
    std::vector<std::pair<int, int>> whole;
    for (int n = 1; n <= count; ++n) whole.emplace_back(n, count);
    EXPECT_EQ(run, whole);
    ++formsOf[count];
  }
  EXPECT_GE(formsOf[6], 1);   // T2125
  EXPECT_EQ(formsOf[7], 1);   // T2203
  EXPECT_GE(formsOf[4], 1);   // the T1
  EXPECT_LE(numbered.size(), static_cast<std::size_t>(sheets));

  // The 2D text the driver printed, read back from the scaled sheets.
  const std::string text = lastBarcodeText(printed.out);
  ASSERT_GT(charLength(text), 8u) << printed.out;
  const Scan s = runScan(QString::fromStdString(pdf));
  ASSERT_EQ(s.exitCode, 0) << s.err;
  // The return's symbol whole on its page, beside the statement's own.
  std::vector<std::string> read;
  for (std::size_t at = 0; at < s.out.size();) {
    const std::size_t end = s.out.find('\n', at);
    const std::string line = s.out.substr(at, end - at);
    at = end == std::string::npos ? s.out.size() : end + 1;
    const std::size_t c = line.find('\t', line.find('\t', line.find('\t') + 1) + 1);
    if (c != std::string::npos) read.push_back(line.substr(c + 1));
  }
  EXPECT_NE(std::find(read.begin(), read.end(), text), read.end()) << s.out;
}

// The Côté couple printed for the CRA by build/qbl-print (tests/tools/
// print_cote_couple.qbl) under the usual umask (022): Hélène's symbol reads
// back to the text the driver printed, its first four digits her text's
// length in characters; the saved return and the printed PDF are the
// owner's alone.
TEST(Pdf417Scan, AccentedNamesPrintedForTheCraReadBackWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const mode_t old = ::umask(022);
  const Scan printed = printScript(dir, "print_cote_couple");
  ::umask(old);
  ASSERT_TRUE(printedPdf(printed, "print_cote_couple"));
  // Hélène's barcode-text line, the last one printed.
  const std::string text = lastBarcodeText(printed.out);
  ASSERT_NE(text.find("Hélène"), std::string::npos) << printed.out;
  EXPECT_EQ(std::stoul(text.substr(0, 4)), charLength(text));

  const Scan s = runScan(dir.filePath("print_cote_couple.pdf"));
  ASSERT_EQ(s.exitCode, 0) << s.err;
  // One plain symbol, on the page the T1's barcode goes to.
  const std::size_t tab = s.out.find('\t');
  ASSERT_NE(tab, std::string::npos) << s.out;
  EXPECT_EQ(s.out.substr(tab), "\t-1\t0\t" + text + "\n");

  for (const char* name : {"print_cote_couple.pdf", "print_cote_couple.X17"}) {
    SCOPED_TRACE(name);
    struct stat st {};
    ASSERT_EQ(::stat(dir.filePath(name).toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

// A couple (tests/tools/print_t1013_refused.qbl): Anne's T1013 print is
// refused by its review, then Marc's return, reviewed and Done, is printed
// for the CRA. His sheet carries his symbol, reading back to the text the
// driver printed.
TEST(Pdf417Scan, TheOtherPersonsReturnKeepsItsSymbolAfterARefusedT1013Print) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Scan printed = printScript(dir, "print_t1013_refused");
  ASSERT_TRUE(printedPdf(printed, "print_t1013_refused"));
  const std::string text = lastBarcodeText(printed.out);
  ASSERT_NE(text.find("Marc"), std::string::npos) << printed.out;

  const Scan s = runScan(dir.filePath("print_t1013_refused.pdf"));
  ASSERT_EQ(s.exitCode, 0) << s.err;
  const std::size_t tab = s.out.find('\t');
  ASSERT_NE(tab, std::string::npos) << s.out;
  EXPECT_EQ(s.out.substr(tab), "\t-1\t0\t" + text + "\n");
}

namespace {

// pdfimages -list: two heading lines, then one line per image of the PDF.
std::vector<std::string> imagesOf(const QString& pdfimages, const QString& pdf) {
  QProcess p;
  p.start(pdfimages, {QStringLiteral("-list"), pdf});
  p.waitForFinished(-1);
  std::vector<std::string> lines;
  for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    lines.push_back(l.toStdString());
  return lines;
}

std::vector<std::string> linesOf(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    lines.push_back(out.substr(at, end - at));
    at = end == std::string::npos ? out.size() : end + 1;
  }
  return lines;
}

}  // namespace

// The symbols print as rectangles, not as a bitmap: no image in the printed
// PDF, and every symbol reads back the same from its page rendered at a
// scanner's usual resolutions, coarse to fine. The Côté couple printed for
// the CRA carries Hélène's one plain symbol; the Ontario couple printed whole
// carries the return's symbol and the statement's below it. (A module of the
// symbol is 1/116 inch on the sheet: 0.86 dots at 100 dpi and 1.29 at 150,
// too few for any decoder to tell one module from two.)
TEST(Pdf417Scan, PrintedSymbolsAreVectorsThatReadBackAtEveryScannerResolution) {
  const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
  if (pdfimages.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  struct Print {
    const char* stem;
    std::size_t symbols;
  };
  for (const Print& print : {Print{"print_cote_couple", 1}, Print{"print_sheet_margins", 2}}) {
    SCOPED_TRACE(print.stem);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Scan printed = printScript(dir, print.stem);
    ASSERT_TRUE(printedPdf(printed, print.stem));
    const QString pdf = dir.filePath(QString::fromLatin1(print.stem) + QStringLiteral(".pdf"));
    const std::vector<std::string> images = imagesOf(pdfimages, pdf);
    ASSERT_GE(images.size(), 2u);
    EXPECT_EQ(images.size(), 2u) << images[2];

    // PAGE, SEGMENT, LAST, TEXT of each symbol, read at 400 dpi: the
    // driver's 2D text among them.
    const Scan whole = runProgram(QStringLiteral(QBL_PDF417SCAN), {QStringLiteral("--dpi"), QStringLiteral("400"), pdf});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const std::vector<std::string> symbols = linesOf(whole.out);
    ASSERT_EQ(symbols.size(), print.symbols) << whole.out;
    const std::string text = lastBarcodeText(printed.out);
    EXPECT_TRUE(std::any_of(symbols.begin(), symbols.end(),
                            [&](const std::string& l) { return l.ends_with("\t" + text); }))
        << text;
    std::set<std::string> pages;
    for (const std::string& l : symbols) pages.insert(l.substr(0, l.find('\t')));

    for (const int dpi : {200, 240, 300, 400, 600}) {
      std::vector<std::string> read;
      for (const std::string& page : pages) {
        const Scan s = runProgram(QStringLiteral(QBL_PDF417SCAN), {QStringLiteral("--dpi"), QString::number(dpi),
                                                                   QStringLiteral("--page"),
                                                                   QString::fromStdString(page), pdf});
        ASSERT_EQ(s.exitCode, 0) << dpi << " dpi: " << s.err;
        for (const std::string& l : linesOf(s.out)) read.push_back(l);
      }
      EXPECT_EQ(read, symbols) << dpi << " dpi";
    }
  }
}

int main(int argc, char* argv[]) {
  // Itself and the prints it starts run headless and never reach the network;
  // the web engine's sandbox does not start as root.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  qputenv("QBL_NO_NETWORK", "1");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
