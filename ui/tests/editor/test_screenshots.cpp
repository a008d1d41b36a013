// Pictures of the pages as the main window shows them, saved as PNG files in
// the build folder's screenshots/ to be looked at: T1 pages 3 and 4 of an
// Ontario and of a Quebec return, and the identification page. Each picture must show
// something; the pages' own content is checked through their documents.
#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include "editor/harness.h"

namespace qbl {
namespace {

using uitest::Window;
using uitest::waitUntil;

QString screenshotDir() {
  QDir build(QStringLiteral(QBL_BUILD_DATA_DIR "/.."));
  build.mkpath(QStringLiteral("screenshots"));
  return build.absoluteFilePath(QStringLiteral("screenshots"));
}

// The spread of the grey levels: 0 for a picture of one colour.
double greyVariance(const QImage& image) {
  if (image.isNull()) return 0;
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  double sum = 0, squares = 0;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* line = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) {
      sum += line[x];
      squares += double(line[x]) * line[x];
    }
  }
  const double n = double(grey.width()) * grey.height();
  return squares / n - (sum / n) * (sum / n);
}

// Text on a white page spreads far more than this; a blank or uniformly
// grey grab does not reach it.
constexpr double kDrawn = 100;

struct Screenshots : ::testing::Test {
  Window t;

  void SetUp() override {
    // Tall enough for a whole page.
    t.w().resize(1200, 1700);
    ASSERT_TRUE(t.start());
    t.fillIdentification();
  }

  // Shows a page of a form and waits for its values.
  bool show(const std::string& form, int page = 0) {
    QSignalSpy restored(&t.w(), &MainWindow::valuesRestored);
    t.w().loadForm(form, 0, page);
    return (!restored.isEmpty() || restored.wait(20000)) && t.w().pageReady();
  }

  QString pageName() { return QFileInfo(t.w().pageFile()).completeBaseName(); }

  QStringList inputNames() {
    return t.js(QStringLiteral("Array.from(document.querySelectorAll('input')).map(e => e.name)")).toStringList();
  }

  // Grabs the page once it has drawn two frames after its values, and saves it.
  QImage picture(const QString& file) {
    t.js(QStringLiteral("window.qblDrawn = false;"
                        "requestAnimationFrame(() => requestAnimationFrame(() => { window.qblDrawn = true; }));"));
    EXPECT_TRUE(waitUntil([&] { return t.js(QStringLiteral("window.qblDrawn === true")).toBool(); }));
    QImage image;
    // The compositor may hand over its first frame a moment after the page drew it.
    waitUntil([&] {
      image = t.w().formView()->grab().toImage();
      return greyVariance(image) > kDrawn;
    });
    const QString path = QDir(screenshotDir()).filePath(file);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return image;
  }

  // A T4 of 40,000.00 and support payments of 2,500.00 deducted: both
  // columns of page 3 hold amounts.
  void fillAmounts() {
    ASSERT_TRUE(show("T4"));
    t.e().setFieldValue("40000", "box14", "T4");
    t.e().setFieldValue("2500", "line230", "T1");
    t.e().setFieldValue("2500", "line220", "T1");
  }
};

TEST_F(Screenshots, T1Page3OfAnOntarioReturnHasItsHeadingsAndTwoColumns) {
  fillAmounts();
  ASSERT_TRUE(show("T1", 3));
  ASSERT_EQ(pageName(), QStringLiteral("T1-3-ON"));
  const QImage image = picture(QStringLiteral("T1-3-ON.png"));
  EXPECT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 600);
  EXPECT_GT(greyVariance(image), kDrawn);

  const QStringList headings =
      t.js(QStringLiteral("Array.from(document.querySelectorAll('tr.heading')).map(e => e.textContent.trim())"))
          .toStringList();
  EXPECT_TRUE(headings.contains(QStringLiteral("Net income"))) << headings.join('|').toStdString();
  EXPECT_TRUE(headings.contains(QStringLiteral("Taxable income"))) << headings.join('|').toStdString();
  // The deduction in the inner column, the net income in the outer one.
  const auto column = [&](const QString& name) {
    return t.js(QStringLiteral("document.getElementsByName('%1')[0].closest('td').className").arg(name)).toString();
  };
  EXPECT_EQ(column(QStringLiteral("line220")), QStringLiteral("inner"));
  EXPECT_EQ(column(QStringLiteral("line236")), QStringLiteral("outer"));
  EXPECT_EQ(t.inputValue(QStringLiteral("line220")), QStringLiteral("2,500.00"));
  EXPECT_EQ(t.inputValue(QStringLiteral("line236")), QStringLiteral("37,500.00"));
}

TEST_F(Screenshots, TheQuebecLinesShowOnlyOnTheQuebecPages) {
  fillAmounts();
  // T1 pages 3 and 4 of the Ontario return, then of the same return moved to Quebec.
  struct Shown {
    QString name;
    QStringList inputs;
    QString text;
  };
  const auto pages = [&](const QString& province) {
    std::vector<Shown> shown;
    for (const int page : {3, 4}) {
      SCOPED_TRACE(page);
      EXPECT_TRUE(show("T1", page));
      Shown s{pageName(), inputNames(), t.js(QStringLiteral("document.body.innerText")).toString()};
      const QImage image = picture(QStringLiteral("T1-%1-%2.png").arg(page).arg(province));
      EXPECT_GT(greyVariance(image), kDrawn) << s.name.toStdString();
      shown.push_back(s);
    }
    return shown;
  };
  const std::vector<Shown> ontario = pages(QStringLiteral("ON"));
  t.e().setFieldValue("QC", "dec31_province", "ID");
  ASSERT_EQ(t.e().currProvince, "QC");
  const std::vector<Shown> quebec = pages(QStringLiteral("QC"));
  ASSERT_EQ(ontario.size(), 2u);
  ASSERT_EQ(quebec.size(), 2u);
  EXPECT_EQ(ontario[0].name, QStringLiteral("T1-3-ON"));
  EXPECT_EQ(quebec[0].name, QStringLiteral("T1-3-QC"));
  EXPECT_TRUE(ontario[1].name.startsWith(QStringLiteral("T1-4"))) << ontario[1].name.toStdString();
  EXPECT_EQ(quebec[1].name, QStringLiteral("T1-4-QC"));

  // What only a Quebec page has is its Quebec lines; the Ontario pages have none.
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(quebec[i].name.toStdString());
    for (const QString& name : quebec[i].inputs)
      if (!ontario[i].inputs.contains(name)) EXPECT_TRUE(name.endsWith(QStringLiteral("_QC"))) << name.toStdString();
    for (const QString& name : ontario[i].inputs) EXPECT_FALSE(name.endsWith(QStringLiteral("_QC"))) << name.toStdString();
    EXPECT_FALSE(ontario[i].text.contains(QStringLiteral("Quebec")));
  }
  // The refund page is where they stand.
  EXPECT_TRUE(quebec[1].inputs.contains(QStringLiteral("line438_QC")));
  EXPECT_TRUE(quebec[1].inputs.contains(QStringLiteral("line440_QC")));
  EXPECT_TRUE(quebec[1].text.contains(QStringLiteral("Tax transfer for residents of Quebec")));
  EXPECT_TRUE(quebec[1].text.contains(QStringLiteral("Refundable Quebec abatement")));
}

TEST_F(Screenshots, IdentificationShowsTheMaritalStatusAsCheckBoxes) {
  ASSERT_TRUE(show("ID"));
  ASSERT_EQ(pageName(), QStringLiteral("ID-ON"));
  const QImage image = picture(QStringLiteral("ID-ON.png"));
  EXPECT_GT(greyVariance(image), kDrawn);
  EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QStringLiteral("Marie"));

  // The six marital status boxes (married, common-law, widowed, divorced,
  // separated, single) are check boxes, so the page holds at least six.
  const int boxes = t.js(QStringLiteral("document.querySelectorAll('input[type=checkbox]').length")).toInt();
  EXPECT_GE(boxes, 6) << "the marital status is not shown as check boxes";
}

}  // namespace
}  // namespace qbl
