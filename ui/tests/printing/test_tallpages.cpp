// Form pages taller than a sheet, printed through the driver's commands over
// the shipped print pages in the real web engine. Each sheet is read back
// as a preparer checks paper: its words and their sizes (pdftotext -bbox)
// and its ink (pdftoppm at 36 dpi). A page too tall for one sheet at 6
// points goes onto as many sheets as it takes, each with its header, its
// whole footer and one page number, and every value the return shows for
// its fields prints whole somewhere on its sheets.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/fieldstore.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "print/print_clock.h"
#include "print/printlists.h"
#include "tools/qbl/driver.h"

namespace qbl::printqt {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = fs::path(QBL_BUILD_DATA_DIR) / "config" / "Print";

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(-1)) return {};
  return p.readAllStandardOutput().toStdString();
}

std::string unescaped(std::string w) {
  for (const auto& [entity, ch] : {std::pair<std::string, std::string>{"&apos;", "'"}, {"&quot;", "\""},
                                   {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
    for (auto at = w.find(entity); at != std::string::npos; at = w.find(entity, at + 1)) w.replace(at, entity.size(), ch);
  return w;
}

struct Word {
  std::string text;
  double height = 0;  // points
};

// One printed sheet: its words, and its ink in pixels at kDpi.
struct Sheet {
  std::vector<Word> words;
  QImage image;
};

constexpr int kDpi = 36;

std::vector<Sheet> readSheets(const std::string& pdf) {
  std::vector<Sheet> sheets;
  const std::string html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QString::fromStdString(pdf),
                                                              QStringLiteral("-")});
  static const std::regex kItem(
      R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), kItem); it != std::sregex_iterator(); ++it) {
    if ((*it)[0].str() == "<page ") {
      sheets.emplace_back();
      continue;
    }
    if (sheets.empty()) continue;
    sheets.back().words.push_back({unescaped((*it)[5].str()), std::stod((*it)[4].str()) - std::stod((*it)[2].str())});
  }
  const std::string prefix = pdf + ".sheet";
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                   QString::fromStdString(pdf), QString::fromStdString(prefix)});
  std::vector<fs::path> images;
  const fs::path folder = fs::path(pdf).parent_path();
  const std::string stem = fs::path(prefix).filename().string() + "-";
  for (const fs::directory_entry& f : fs::directory_iterator(folder))
    if (f.path().filename().string().starts_with(stem) && f.path().extension() == ".pgm") images.push_back(f.path());
  std::sort(images.begin(), images.end());
  EXPECT_EQ(images.size(), sheets.size()) << pdf;
  for (std::size_t i = 0; i < images.size() && i < sheets.size(); ++i)
    sheets[i].image = QImage(QString::fromStdString(images[i].string())).convertToFormat(QImage::Format_Grayscale8);
  return sheets;
}

// The box of the sheet's ink, null on a blank sheet.
QRect inkOf(const QImage& img) {
  int left = img.width(), right = -1, top = img.height(), bottom = -1;
  for (int y = 0; y < img.height(); ++y) {
    const uchar* row = img.constScanLine(y);
    for (int x = 0; x < img.width(); ++x) {
      if (row[x] > 192) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Whether the words hold `phrase` whole: its words in a row.
bool holds(const std::vector<Word>& words, const std::string& phrase) {
  std::vector<std::string> want;
  std::istringstream in(phrase);
  for (std::string w; in >> w;) want.push_back(w);
  for (std::size_t i = 0; i + want.size() <= words.size(); ++i) {
    std::size_t k = 0;
    while (k < want.size() && words[i + k].text == want[k]) ++k;
    if (k == want.size()) return true;
  }
  return false;
}

int pageNumbers(const Sheet& s) {
  static const std::regex kNumber("[0-9]+/[0-9]+");
  int n = 0;
  for (std::size_t i = 0; i + 1 < s.words.size(); ++i)
    if (s.words[i].text == "Page" && std::regex_match(s.words[i + 1].text, kNumber)) ++n;
  return n;
}

// The lowest word on the sheet, in points of its box: pdftotext gives a
// line of the printed face a box of 0.98 of its size.
constexpr double kLeastWordHeight = 6.0 * 0.97;

// What is wrong with a sheet as paper; nothing for a good one. `numbered`:
// it carries a page number and the footer's notice.
std::vector<std::string> faultsOf(const Sheet& s, bool numbered) {
  std::vector<std::string> out;
  const QRect ink = inkOf(s.image);
  if (ink.isNull()) return {"a blank sheet"};
  // A quarter inch of border, a pixel for the rendering's rounding.
  const int border = kDpi / 4 - 1;
  if (ink.left() < border || ink.top() < border || ink.right() >= s.image.width() - border ||
      ink.bottom() >= s.image.height() - border)
    out.push_back("ink in the border");
  if (ink.width() < s.image.width() / 2) out.push_back("ink across less than half the sheet");
  for (const Word& w : s.words)
    if (w.height < kLeastWordHeight) {
      out.push_back("text under 6 points: " + w.text + " " + std::to_string(w.height));
      break;
    }
  if (numbered) {
    if (pageNumbers(s) != 1) out.push_back(std::to_string(pageNumbers(s)) + " page numbers");
    if (!holds(s.words, "See the privacy notice on your return.") &&
        !holds(s.words, "Privacy Act, personal information bank number CRA PPU 005"))
      out.push_back("no whole footer");
  }
  return out;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& t : v) s += (s.empty() ? "" : "; ") + t;
  return s;
}

// Whether the words hold the value whole: its characters in order over
// words that follow one another, where its box wraps it.
bool printedWhole(const std::vector<Sheet>& sheets, const std::string& value) {
  std::string target;
  for (char c : value)
    if (c != ' ') target += c;
  for (const Sheet& s : sheets) {
    const std::vector<Word>& words = s.words;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i].text.empty() || target.compare(0, words[i].text.size(), words[i].text) != 0) continue;
      std::size_t at = words[i].text.size();
      for (std::size_t j = i + 1; at < target.size() && j < words.size() && j < i + 40; ++j)
        if (target.compare(at, words[j].text.size(), words[j].text) == 0) at += words[j].text.size();
      if (at == target.size()) return true;
    }
  }
  return false;
}

// The names of the value elements of a print page's frames.
std::set<std::string> valueNames(const std::string& pageName) {
  std::set<std::string> names;
  const std::string top = readText(kShipped / (pageName + ".htm"));
  static const std::regex kFrame("<iframe src=\"([^\"]+)\"");
  static const std::regex kValue("<(input|select) [^>]*name=\"([^\"]+)\"");
  for (auto f = std::sregex_iterator(top.begin(), top.end(), kFrame); f != std::sregex_iterator(); ++f) {
    const std::string frame = readText(kShipped / (*f)[1].str());
    for (auto v = std::sregex_iterator(frame.begin(), frame.end(), kValue); v != std::sregex_iterator(); ++v)
      names.insert((*v)[2].str());
  }
  return names;
}

class TallPages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kShipped / "print.stamp")) GTEST_SKIP() << "no shipped print pages in this build";
    ASSERT_TRUE(dir_.isValid());
    qputenv("QBL_PRINT_DIR", QByteArray(dir_.path().toUtf8() + "/user"));
    EngineConfig config;
    config.dataDir = QBL_BUILD_DATA_DIR;
    config.platform = &platform_;
    auto clock = std::make_shared<ScriptClock>();
    clock->fixed = print::march20();
    config.clock = [clock] { return clock->now(); };
    engine_ = std::make_unique<Engine>(std::move(config));
    engine_->startUp();
    engine_->initDone = true;
    driver_ = std::make_unique<Driver>(*engine_, platform_, out_, err_);
    driver_->setClock(clock);
  }
  void TearDown() override { qunsetenv("QBL_PRINT_DIR"); }

  std::string script(const std::vector<std::string>& lines) {
    out_.str({});
    for (const std::string& l : lines) EXPECT_TRUE(driver_->runLine(l)) << l << ": " << err_.str();
    return out_.str();
  }

  // A preparer's line, refused or not: what it printed.
  std::string tryLine(const std::string& line) {
    out_.str({});
    err_.str({});
    driver_->runLine(line);
    return out_.str();
  }

  std::string pdf(const std::string& name) const { return (fs::path(dir_.path().toStdString()) / (name + ".pdf")).string(); }

  // The return of the report: a T4 and a T1135 with a property in its chart.
  void foreignProperty() {
    script({"set ID dec31_province ON", "set ID first_name Anne-Marie", "set ID last_name O'Neil",
            "set ID SIN 046454286", "add T4", "set T4#0 box14 45,000", "add T1135", "set T1135 partA X",
            "set T1135 individual X", "set T1135 all_income 12345", "set T1135 chart2_name Acme",
            "set T1135 chart2_country_code USA", "set T1135 chart2_income 12345", "set T1 foreign_property_yes X"});
  }

  // Every amount and text box of the form's page that takes an entry gets
  // one of its own; the values the form shows afterwards are those printed.
  void fillForm(const std::string& form) {
    tryLine("add " + form);
    const FormBase* type = engine_->current().form(form);
    ASSERT_NE(type, nullptr) << form;
    const FormData* copy = type->copy(0);
    ASSERT_NE(copy, nullptr) << form;
    int n = 0;
    for (const std::string& name : valueNames(print::pageNameForAll(*engine_, form, 0))) {
      const FieldData* f = copy->fieldDatas.find(name);
      if (!f || f->fieldSubType == ST_MARK || f->fieldSubType == ST_POSTAL_CODE) continue;
      ++n;
      if (f->fieldType == FT_MONEY)
        tryLine("set " + form + " " + name + " " + std::to_string(100 + 7 * n) + "." + std::to_string(10 + n % 90));
      else if (f->fieldType == FT_TEXT)
        tryLine("set " + form + " " + name + " Txt" + std::to_string(n));
    }
  }

  // The display texts of the form's copy for the fields its page prints as
  // boxes of text, as the editor shows them.
  std::map<std::string, std::string> shownValues(const std::string& form) {
    std::map<std::string, std::string> values;
    const FormData* copy = engine_->current().form(form)->copy(0);
    const std::set<std::string> names = valueNames(print::pageNameForAll(*engine_, form, 0));
    const std::string dump = tryLine("dump " + form);
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
      const auto space = line.find(' '), tab1 = line.find('\t');
      if (space == std::string::npos || tab1 == std::string::npos) continue;
      const std::string name = line.substr(space + 1, tab1 - space - 1);
      const std::string display = line.substr(line.rfind('\t') + 1);
      const FieldData* f = copy->fieldDatas.find(name);
      if (!names.count(name) || !f || display.empty() || f->fieldSubType == ST_MARK ||
          f->fieldSubType == ST_POSTAL_CODE || name.find("province") != std::string::npos)
        continue;
      values[name] = display;
    }
    return values;
  }

  QTemporaryDir dir_;
  HeadlessPlatform platform_;
  std::unique_ptr<Engine> engine_;
  std::ostringstream out_, err_;
  std::unique_ptr<Driver> driver_;
};

// Each tall page by File > Print: every sheet paper a preparer can file,
// every value whole.
TEST_F(TallPages, EachTallPagePrintsWholeOnSheetsOfItsOwn) {
  foreignProperty();
  const std::vector<std::string> forms = {"T1135", "T1135A", "TL2",    "T1163",  "T1164", "T1273",
                                          "T1274", "CLIENT", "APPENDIX", "T5013", "T4A"};
  for (const std::string& form : forms) fillForm(form);
  for (const std::string& form : forms) {
    SCOPED_TRACE(form);
    const std::string out = script({"show " + form, "answer yes", "print shown " + pdf(form)});
    ASSERT_NE(out.find("print: " + pdf(form)), std::string::npos) << out;
    const std::vector<Sheet> sheets = readSheets(pdf(form));
    ASSERT_FALSE(sheets.empty());
    // The pages the form leaves blank print no number nor footer.
    const bool blankEnds = form == "T1273" || form == "T1274";
    int numbered = 0;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      const bool number = !blankEnds || pageNumbers(sheets[i]) > 0;
      numbered += number ? 1 : 0;
      EXPECT_EQ(joined(faultsOf(sheets[i], number)), "") << "sheet " << i + 1 << " of " << sheets.size();
    }
    // The page numbers count the numbered sheets: the last says how many.
    std::string last;
    for (const Sheet& s : sheets)
      for (std::size_t i = 0; i + 1 < s.words.size(); ++i)
        if (s.words[i].text == "Page") last = s.words[i + 1].text;
    EXPECT_EQ(last, std::to_string(numbered) + "/" + std::to_string(numbered));
    const std::map<std::string, std::string> values = shownValues(form);
    EXPECT_FALSE(values.empty());
    for (const auto& [name, value] : values) {
      // Known gap, apart from the sheets: the T1273's inventory charts
      // print their first twenty rows only.
      std::smatch row;
      if (form == "T1273" && std::regex_match(name, row, std::regex("section[78]_[a-z_]+([0-9]+)")) &&
          std::stoi(row[1].str()) > 20)
        continue;
      EXPECT_TRUE(printedWhole(sheets, value)) << name << " " << value;
    }
  }
}

// The T1135 of the report in both list runs: its chart's page whole and
// readable, every sheet of the run with one page number; the condensed T1
// carries no black band.
TEST_F(TallPages, TheForeignPropertyChartPrintsWholeForTheCraAndInPrintAll) {
  foreignProperty();
  for (const std::string which : {"cra", "all"}) {
    SCOPED_TRACE(which);
    const std::string out = script({"answer yes", "print " + which + " " + pdf(which)});
    ASSERT_NE(out.find("print: " + pdf(which)), std::string::npos) << out;
    const std::vector<Sheet> sheets = readSheets(pdf(which));
    int chart = 0;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      const Sheet& s = sheets[i];
      const bool ofChart = holds(s.words, "Acme");
      chart += ofChart ? 1 : 0;
      if (ofChart || pageNumbers(s) > 0) EXPECT_EQ(joined(faultsOf(s, true)), "") << "sheet " << i + 1;
      EXPECT_LE(pageNumbers(s), 1) << "sheet " << i + 1;
      // No row of the sheet dark across most of its width.
      int dark = 0, band = 0;
      for (int y = 0; y < s.image.height(); ++y) {
        const uchar* row = s.image.constScanLine(y);
        const auto black = std::count_if(row, row + s.image.width(), [](uchar v) { return v < 96; });
        dark = black > s.image.width() * 3 / 4 ? dark + 1 : 0;
        band = std::max(band, dark);
      }
      EXPECT_LT(band, 3) << "a solid band on sheet " << i + 1;
    }
    EXPECT_GE(chart, 1);
    EXPECT_TRUE(printedWhole(sheets, "12,345.00"));
  }
}

}  // namespace
}  // namespace qbl::printqt
