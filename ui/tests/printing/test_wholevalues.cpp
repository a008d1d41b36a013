// A return at its widest printed whole: every text field at its longest
// allowed length, accents included, and 9,999,999.99 in every amount box of
// the T1, T2125 (its capital cost table full), ON428 and ON-BEN. Each
// shipped print page is filled and fitted to its sheet in the web engine as
// a print run does: nothing on the page clips a value or a line label, and
// the PDF it prints carries every value whole in the faces the pages ask for.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/characters.h"
#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/fieldstore.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "print/pagefill.h"
#include "print/printcommands.h"
#include "print/printlists.h"
#include "tools/qbl/driver.h"
#include "ui/printing/pagefiller.h"

namespace qbl::printqt {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = fs::path(QBL_BUILD_DATA_DIR) / "config" / "Print";

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The longest text the return files with, by field name: the EFILE maps'
// maxLen of the field each value comes from.
std::map<std::string, int> filedLengths() {
  std::map<std::string, int> longest;
  static const std::regex kValue("maxLen=\"([0-9]+)\"[^>]*fldLoc=\"([^\",]+)");
  for (const fs::directory_entry& f : fs::directory_iterator(fs::path(QBL_BUILD_DATA_DIR) / "config" / "HelpFiles")) {
    if (f.path().extension() != ".xml") continue;
    const std::string xml = readText(f.path());
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), kValue); it != std::sregex_iterator(); ++it) {
      int& n = longest[(*it)[2].str()];
      n = std::max(n, std::stoi((*it)[1].str()));
    }
  }
  return longest;
}
// A text that no EFILE map limits: as long as the longest one that is (an
// address line, a website).
constexpr int kUnfiledLength = 60;

// `length` characters, accented, starting with a tag of its own so that
// each value is found by itself in the printed text.
std::string wideText(int index, int length) {
  std::string tag;
  for (int n = index + 1; n > 0; n /= 26) tag += static_cast<char>('A' + n % 26);
  std::string text = tag + " Récollets-Hélène Côté d'Éloïse-Saint-Théodule Ménard ";
  while (static_cast<int>(charLength(text)) < length) text += "Bérénice Lefèbvre-Gaëtan ";
  std::string out;
  for (const Utf8Char& c : utf8Chars(text)) {
    if (static_cast<int>(charLength(out)) == length) break;
    out += c.bytes;
  }
  // Its last character seen: never a blank the printed text drops.
  if (!out.empty() && out.back() == ' ') out.back() = 'e';
  return out;
}

// The widest display a field of a fixed format takes.
std::optional<std::string> widestFixed(const FieldData& f) {
  switch (f.fieldType) {
    case FT_SIN: return "999 999 998";
    case FT_YEAR: return "2017";
    case FT_YEAR2: return "17";
    case FT_MONTH: return "12";
    case FT_DAY: return "28";
    case FT_PHONE: return "(999) 999-9999";
    case FT_PIN: return "999999999";
    case FT_PARTNERSHIP:
    case FT_PARTNERSHIP_DUAL: return "9999999999RZ9999";
    case FT_BUSINESS_NUMBER: return "999999999RT9999";
    case FT_TAX_SHELTER: return "TS99999999";
    default: break;
  }
  if (f.fieldSubType == ST_POSTAL_CODE) return "M4W1A8";
  return std::nullopt;
}

constexpr const char* kWidestAmount = "9,999,999.99";

struct Expected {
  std::vector<std::string> texts;  // each printed whole
  int amounts = 0;                 // boxes that print kWidestAmount
};

struct WholeValues : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  std::ostringstream out, err;
  std::unique_ptr<Driver> driver;
  print::PrintState state;
  std::unique_ptr<QWebEnginePage> page;
  QTemporaryDir dir;
  std::map<std::string, int> lengths = filedLengths();
  int texts = 0;

  void SetUp() override {
    if (!fs::exists(kShipped / "print.stamp")) GTEST_SKIP() << "no shipped print pages in this build";
    ASSERT_TRUE(dir.isValid());
    EngineConfig config;
    config.dataDir = QBL_BUILD_DATA_DIR;
    config.platform = &platform;
    e = std::make_unique<Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
    driver = std::make_unique<Driver>(*e, platform, out, err);
    for (const char* line : {"set ID dec31_province ON", "add T2125", "add ON-BEN", "add T1273", "add T1274"})
      ASSERT_TRUE(driver->runLine(line)) << line << ": " << err.str();
    page = std::make_unique<QWebEnginePage>();
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  }

  QVariant eval(const QString& script) {
    QEventLoop loop;
    QVariant result;
    bool answered = false;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
      result = v;
      answered = true;
      loop.quit();
    });
    if (!answered) {
      QTimer::singleShot(30000, &loop, &QEventLoop::quit);
      loop.exec();
    }
    return result;
  }

  // Waits until `start` has called the function it is given.
  void await(const std::function<void(std::function<void()>)>& start) {
    QEventLoop loop;
    bool done = false;
    start([&] {
      done = true;
      loop.quit();
    });
    if (!done) {
      QTimer::singleShot(60000, &loop, &QEventLoop::quit);
      loop.exec();
    }
    ASSERT_TRUE(done);
  }

  // Each value element of the loaded page set to its widest value, straight
  // into the field as a result would be: totals too take the widest amount.
  Expected widen(const print::PageFill& fill) {
    const QJsonArray elements =
        QJsonDocument::fromJson(
            eval(QStringLiteral("JSON.stringify(Array.prototype.map.call(document.getElementsByTagName('iframe'),"
                                "function(f){return Array.prototype.map.call(f.contentDocument.querySelectorAll("
                                "'input[name],select[name]'),function(el){return [el.tagName.toLowerCase(),el.name,"
                                "el.className];});}))"))
                .toString()
                .toUtf8())
            .array();
    Expected expected;
    for (int i = 0; i < elements.size(); ++i) {
      const FormData* copy = print::frameCopy(fill, i);
      if (!copy) continue;
      for (const QJsonValue& v : elements.at(i).toArray()) {
        const QJsonArray el = v.toArray();
        FieldData* f = copy->fieldDatas.find(el.at(1).toString().toStdString());
        if (!f) continue;
        std::string shown;
        if (el.at(0).toString() == QLatin1String("select")) {
          if (f->fieldSubType == ST_MARK) shown = "X";
          else if (f->fieldName.find("province") != std::string::npos) shown = "NL";
          else continue;
        } else if (el.at(2).toString() == QLatin1String("amt")) {
          shown = kWidestAmount;
          ++expected.amounts;
        } else if (std::optional<std::string> fixed = widestFixed(*f)) {
          shown = *fixed;
        } else if (f->fieldType == FT_TEXT || f->fieldType == FT_PLAIN) {
          const auto filed = lengths.find(f->fieldName);
          shown = wideText(texts++, filed == lengths.end() ? kUnfiledLength : filed->second);
          expected.texts.push_back(shown);
        } else {
          continue;
        }
        f->value = shown;
        f->dispValue = shown;
      }
    }
    return expected;
  }

  // Prints the fitted page as the run does: letter, a quarter inch around.
  std::string printPage(const std::string& name) {
    const std::string pdf = (dir.path() + QStringLiteral("/") + QString::fromStdString(name) + ".pdf").toStdString();
    const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                             QPageLayout::Point);
    QByteArray bytes;
    await([&](std::function<void()> done) {
      page->printToPdf(
          [&bytes, done](const QByteArray& b) {
            bytes = b;
            done();
          },
          layout);
    });
    QFile file(QString::fromStdString(pdf));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return pdf;
  }
};

std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return {};
  return p.readAllStandardOutput().toStdString();
}

// The words of a PDF, as pdftotext reads them.
std::vector<std::string> pdfWords(const std::string& pdf) {
  const std::string html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QString::fromStdString(pdf),
                                                              QStringLiteral("-")});
  std::vector<std::string> words;
  static const std::regex kWord("<word [^>]*>([^<]*)</word>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), kWord); it != std::sregex_iterator(); ++it) {
    std::string w = (*it)[1].str();
    for (const auto& [entity, ch] : {std::pair<std::string, std::string>{"&apos;", "'"}, {"&amp;", "&"},
                                     {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}})
      for (auto at = w.find(entity); at != std::string::npos; at = w.find(entity, at + 1)) w.replace(at, entity.size(), ch);
    words.push_back(std::move(w));
  }
  return words;
}

// Whether the words hold the value whole: its words in order, read line by
// line where its box wraps it, with the words of the boxes beside it between.
bool printedWhole(const std::vector<std::string>& words, const std::string& value) {
  std::string target;
  for (char c : value)
    if (c != ' ') target += c;
  constexpr int kMostBetween = 40;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].empty() || target.compare(0, words[i].size(), words[i]) != 0) continue;
    std::size_t at = words[i].size();
    int between = 0;
    for (std::size_t j = i + 1; at < target.size() && j < words.size() && between <= kMostBetween; ++j) {
      if (!words[j].empty() && target.compare(at, words[j].size(), words[j]) == 0) {
        at += words[j].size();
        between = 0;
      } else {
        ++between;
      }
    }
    if (at == target.size()) return true;
  }
  return false;
}

TEST_F(WholeValues, TheWidestReturnPrintsEveryValueAndLabelWhole) {
  const QSizeF area((612 - 36) * 96.0 / 72, (792 - 36) * 96.0 / 72);  // letter less the border, in CSS pixels
  for (const char* form : {"T1", "T2125", "ON428", "ON-BEN", "T1273", "T1274"}) {
    SCOPED_TRACE(form);
    const std::string name = print::pageNameForAll(*e, form, 0);
    QSignalSpy loaded(page.get(), &QWebEnginePage::loadFinished);
    page->load(QUrl::fromLocalFile(QString::fromStdString((kShipped / (name + ".htm")).string())));
    ASSERT_TRUE(loaded.wait(30000));
    ASSERT_TRUE(loaded.takeFirst().at(0).toBool());

    print::PageFill fill;
    fill.engine = e.get();
    fill.form = form;
    fill.copy = e->current().form(form)->copy(0);
    const Expected expected = widen(fill);
    EXPECT_GT(expected.amounts, 10);
    if (std::string_view(form) != "ON428") {
      EXPECT_FALSE(expected.texts.empty());
    }

    state.entries = {print::PrintCopy{form, 0, name}};
    state.currPrintIndex = 0;
    FillContext ctx;
    ctx.engine = e.get();
    ctx.state = &state;
    ctx.form = form;
    ctx.copy = fill.copy;
    bool filled = false;
    await([&](std::function<void()> done) {
      finishPrintPage(page.get(), ctx, [&filled, done](bool ok) {
        filled = ok;
        done();
      });
    });
    ASSERT_TRUE(filled);
    await([&](std::function<void()> done) { fitToSheet(page.get(), area, done); });

    // Nothing on the page clips a value or a line label.
    QStringList cut{QStringLiteral("(no answer)")};
    await([&](std::function<void()> done) {
      cutValues(page.get(), [&cut, done](const QStringList& c) {
        cut = c;
        done();
      });
    });
    EXPECT_EQ(cut.join(QStringLiteral("\n")).toStdString(), "");
    // Four-digit labels draw their number.
    const int labels =
        eval(QStringLiteral("Array.prototype.reduce.call(document.getElementsByTagName('iframe'),function(n,f){"
                            "return n+Array.prototype.filter.call(f.contentDocument.querySelectorAll('td[id^=lbl]'),"
                            "function(td){var t=td.querySelector('svg text');return /^lbl[0-9]{4}$/.test(td.id)&&t&&"
                            "t.textContent.replace(/[+-]/g,'')===td.id.substring(3);}).length;},0)"))
            .toInt();
    if (std::string_view(form) != "T1") {
      EXPECT_GT(labels, 0);
    }

    // The printed text holds every value whole, an amount once per box.
    const std::string pdf = printPage(name);
    const std::vector<std::string> words = pdfWords(pdf);
    int amounts = 0;
    for (const std::string& w : words)
      if (w == kWidestAmount || w == "9,999,999\u250299") ++amounts;
    EXPECT_EQ(amounts, expected.amounts);
    for (const std::string& t : expected.texts) EXPECT_TRUE(printedWhole(words, t)) << t;

    // In the faces the pages ask for, whatever the machine would choose.
    const std::string fonts = run(QStringLiteral("pdffonts"), {QString::fromStdString(pdf)});
    EXPECT_NE(fonts.find("+LiberationSans "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
  }
}

}  // namespace
}  // namespace qbl::printqt
