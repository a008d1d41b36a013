#include "printedsheets.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRect>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace qbl::printqt::printtest {

namespace fs = std::filesystem;

const fs::path& shippedPrintDir() {
  static const fs::path kShipped = fs::path(QBL_BUILD_DATA_DIR) / "config" / "Print";
  return kShipped;
}

namespace {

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

// The lowest word on the sheet, in points of its box: pdftotext gives a
// line of the printed face a box of 0.98 of its size.
constexpr double kLeastWordHeight = 6.0 * 0.97;

// The T1's amounts print a bar in place of their point.
const std::string kDecimalBar = "\u2502";

}  // namespace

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
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kSheetDpi), QStringLiteral("-gray"),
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

std::vector<std::string> pageNumbersOf(const Sheet& s) {
  static const std::regex kNumber("[0-9]+/[0-9]+");
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 1 < s.words.size(); ++i)
    if (s.words[i].text == "Page" && std::regex_match(s.words[i + 1].text, kNumber)) out.push_back(s.words[i + 1].text);
  return out;
}

int pageNumbers(const Sheet& s) { return static_cast<int>(pageNumbersOf(s).size()); }

// What is wrong with a sheet as paper; nothing for a good one. `numbered`:
// it carries a page number and the footer's notice.
std::vector<std::string> faultsOf(const Sheet& s, bool numbered) {
  std::vector<std::string> out;
  const QRect ink = inkOf(s.image);
  if (ink.isNull()) return {"a blank sheet"};
  // A quarter inch of border, a pixel for the rendering's rounding.
  const int border = kSheetDpi / 4 - 1;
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

bool printedWhole(const std::vector<Sheet>& sheets, const std::string& value) {
  std::string target;
  for (char c : value)
    if (c != ' ') target += c;
  for (const Sheet& s : sheets) {
    std::vector<Word> words = s.words;
    for (Word& w : words)
      for (auto at = w.text.find(kDecimalBar); at != std::string::npos; at = w.text.find(kDecimalBar))
        w.text.replace(at, kDecimalBar.size(), ".");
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
  const std::string top = readText(shippedPrintDir() / (pageName + ".htm"));
  static const std::regex kFrame("<iframe src=\"([^\"]+)\"");
  static const std::regex kValue("<(input|select) [^>]*name=\"([^\"]+)\"");
  for (auto f = std::sregex_iterator(top.begin(), top.end(), kFrame); f != std::sregex_iterator(); ++f) {
    const std::string frame = readText(shippedPrintDir() / (*f)[1].str());
    for (auto v = std::sregex_iterator(frame.begin(), frame.end(), kValue); v != std::sregex_iterator(); ++v)
      names.insert((*v)[2].str());
  }
  return names;
}

int framesOf(const std::string& pageName) {
  const std::string top = readText(shippedPrintDir() / (pageName + ".htm"));
  static const std::regex kFrame("<iframe ");
  return static_cast<int>(std::distance(std::sregex_iterator(top.begin(), top.end(), kFrame), std::sregex_iterator()));
}

}  // namespace qbl::printqt::printtest
