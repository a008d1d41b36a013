// The filling of a loaded print page in the web engine, offscreen, over
// small print pages written for these tests (pages/): value boxes, labels,
// rows, alerts, footers, headers in the frames, watermarks, the voucher's
// positions and a PDF417 symbol read back from its canvas.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <ZXing/ReadBarcode.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "print/printcommands.h"
#include "ui/printing/pagefiller.h"

namespace qbl::printqt {
namespace {

// Fills a fixture print page and reads the result back. SetUp starts an engine on the headless
// platform and puts a few values into the return, fill() loads a page and runs finishPrintPage
// over it, and eval(), inFrame() and box() ask the finished page through JavaScript. Both web
// engine calls answer by callback, so fill() and eval() spin a local event loop until the answer
// comes. The members are destroyed from the last up: the page goes before the engine, and the
// engine before the platform it points to.
struct PageFiller : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  print::PrintState state;
  std::unique_ptr<QWebEnginePage> page;

  void SetUp() override {
    EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = &platform;
    e = std::make_unique<Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
    show("ID", "first_name", "Ann");
    show("ID", "last_name", "Lee");
    show("ID", "SIN", "123456782");
    show("ID", "postal_code", "K1A0B1");
    show("ID", "dec31_province", "ON");
    show("T1", "line150", "45,000.00");
    page = std::make_unique<QWebEnginePage>();
    // The fixture and its frames are file: documents, and the tests reach into the frames through
    // contentDocument, so local content must be let at other file: URLs.
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  }

  // A value as the editor shows it.
  void show(const std::string& form, const std::string& field, const std::string& disp) {
    FieldData* f = e->findField(field, form, 0);
    // An ASSERT in a helper leaves only the helper: with a wrong field name the test is marked
    // failed, but its body runs on.
    ASSERT_NE(f, nullptr) << form << " " << field;
    // Both texts are written straight into the field, so what a test passes is what the filler
    // finds, grouping commas and markup included.
    f->value = disp;
    f->dispValue = disp;
  }

  // Loads a fixture page and fills it as the form's copy 0.
  bool fill(const char* file, const std::string& form, bool cra, bool watermarks = true) {
    // The spy exists before load() is called, so a quick loadFinished is not missed.
    QSignalSpy loaded(page.get(), &QWebEnginePage::loadFinished);
    page->load(QUrl::fromLocalFile(QStringLiteral(QBL_PRINT_TEST_PAGES "/") + QLatin1String(file)));
    // The wait is tested first because takeFirst() needs a recorded signal; the signal's one
    // argument tells whether the load succeeded.
    if (!loaded.wait(20000) || !loaded.takeFirst().at(0).toBool()) return false;
    state.printForCRA = cra;
    // A Print for CRA run prints the T1 on its condensed page.
    state.entries = {print::PrintCopy{form, 0, cra && form == "T1" ? "T1-ON-C4" : form}};
    // The list has a single entry, so 0 is the one valid index.
    state.currPrintIndex = 0;
    FillContext ctx;
    ctx.engine = e.get();
    ctx.state = &state;
    ctx.form = form;
    ctx.copy = e->current().form(form == "T1" ? "T1" : form)->copy(0);
    ctx.watermarks = watermarks;
    QEventLoop loop;
    // Left empty until the callback runs, which keeps "no answer yet" apart from an answer of
    // false.
    std::optional<bool> result;
    finishPrintPage(page.get(), ctx, [&](bool ok) {
      result = ok;
      loop.quit();
    });
    // The callback may run before finishPrintPage returns. Its quit() would then come before
    // exec() and be lost, so the loop is entered only while no answer is there.
    if (!result) {
      QTimer::singleShot(20000, &loop, &QEventLoop::quit);
      loop.exec();
    }
    // Running out of the 20 seconds counts as a failed fill.
    return result.value_or(false);
  }

  // A script's value, in the page's own world.
  QVariant eval(const QString& script) {
    QEventLoop loop;
    QVariant out;
    // Plays the part of the optional in fill(): the loop runs only when the script has not
    // answered yet. Without an answer the result is an invalid QVariant, which reads as an empty
    // string or 0.
    bool answered = false;
    page->runJavaScript(script, QWebEngineScript::MainWorld, [&](const QVariant& v) {
      out = v;
      answered = true;
      loop.quit();
    });
    if (!answered) {
      QTimer::singleShot(20000, &loop, &QEventLoop::quit);
      loop.exec();
    }
    return out;
  }
  // An expression over frame i's document `d`.
  QString inFrame(int i, const QString& expr) {
    // The index goes in before the expression, so a percent sign within the expression is not
    // taken for a placeholder. The result is turned into a string, which is why callers wrap
    // counts and nulls in String().
    return eval(QStringLiteral("(function(){var d=document.getElementsByTagName('iframe')[%1].contentDocument;"
                               "return %2;})()")
                    .arg(i)
                    .arg(expr))
        .toString();
  }
  // The text of frame i's box made from the value element of that name.
  QString box(int i, const QString& name) {
    // Only a DIV of that name counts, not an input that was left in place, and "(no box)" tells a
    // missing box from an empty one.
    return inFrame(i, QStringLiteral("(function(){var b=d.querySelector('DIV[name=\"%1\"]');"
                                     "return b?b.textContent:'(no box)';})()")
                          .arg(name));
  }
};

TEST_F(PageFiller, ValuesBecomeBoxesAndTheRestOfThePageIsDressed) {
  ASSERT_TRUE(fill("fill.htm", "T1", false));

  // Frame 0 shows "ID"; frame 1 the T1 copy, with the decimal bar.
  EXPECT_EQ(box(0, QStringLiteral("last_name")), QStringLiteral("Lee"));
  // Display forms differ from the stored values: the postal code gains its blank, and the province
  // code ON is spelled out.
  EXPECT_EQ(box(0, QStringLiteral("postal_code")), QStringLiteral("K1A 0B1"));
  EXPECT_EQ(box(0, QStringLiteral("dec31_province")), QStringLiteral("Ontario"));
  // The escape takes exactly four hex digits, 2502, the vertical bar; the 00 after it is the
  // cents. So 45,000.00 prints with the bar in place of its point.
  EXPECT_EQ(box(1, QStringLiteral("line150")), QStringLiteral("45,000\u250200"));
  EXPECT_EQ(inFrame(0, QStringLiteral("d.querySelector('DIV[name=\"first_name\"]').className")), QStringLiteral("DIVBox"));
  // The style is compared as one string, so the order of its parts and the doubled semicolon at
  // the front count too.
  EXPECT_EQ(inFrame(1, QStringLiteral("d.querySelector('DIV[name=\"line150\"]').getAttribute('style')")),
            QStringLiteral(";;width:83;border-left:thin solid black; border-right:thin solid black; border-top:thin "
                           "solid black; border-bottom:thin solid black;height:10pt;"));

  // Each unknown name alerted once; they and the unnamed input stay inputs.
  EXPECT_EQ(platform.alerts, (std::vector<std::string>{"Can't find field: nosuch_a", "Can't find field: nosuch_b"}));
  // An input that became a box is gone from this list. The tag collection has no map of its own,
  // hence the borrowed one, and an input without a name shows as "-".
  EXPECT_EQ(inFrame(0, QStringLiteral("Array.prototype.map.call(d.getElementsByTagName('input'),"
                                      "function(i){return i.name||'-';}).join(',')")),
            QStringLiteral("nosuch_a,nosuch_b,-"));

  // The black cell became a drawn label; the red one stayed as it was.
  EXPECT_EQ(inFrame(0, QStringLiteral("d.getElementById('lbl150').textContent")), QStringLiteral("150"));
  EXPECT_EQ(inFrame(0, QStringLiteral("d.getElementById('lbl150').getAttribute('data-size')")), QStringLiteral("28x16"));
  // getElementById gives null for an id that is not there; String() makes that a text to compare.
  EXPECT_EQ(inFrame(0, QStringLiteral("String(d.getElementById('lbl151'))")), QStringLiteral("null"));
  // Rows of the medium frame.
  EXPECT_EQ(inFrame(0, QStringLiteral("d.getElementsByTagName('tr')[0].getAttribute('height')")), QStringLiteral("18"));
  EXPECT_EQ(inFrame(0, QStringLiteral("d.getElementsByTagName('td')[0].getAttribute('style')")),
            QStringLiteral(";height:12.00"));

  // Footers numbered; the header left the top document for every frame.
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const QString footer = eval(QStringLiteral("document.getElementsByTagName('div')[%1].textContent").arg(page - 1))
                               .toString();
    EXPECT_TRUE(footer.contains(QStringLiteral("Page %1/3").arg(page))) << footer.toStdString();
    EXPECT_EQ(eval(QStringLiteral("document.getElementsByTagName('div')[%1].getAttribute('style')").arg(page - 1))
                  .toString(),
              QStringLiteral("text-align:left"));
    // Looking at the body's first element also checks the place: the header has to stand ahead of
    // the frame's own content.
    const QString header = inFrame(page - 1, QStringLiteral("d.body.firstElementChild.id+':'+d.body.firstElementChild."
                                                            "textContent"));
    // Name and SIN are held apart by 40 no-break spaces; ordinary blanks would collapse to one in
    // HTML.
    EXPECT_EQ(header, QStringLiteral("header:Ann Lee") + QString(40, QChar(0xA0)) + QStringLiteral("123456782"));
  }
  EXPECT_EQ(eval(QStringLiteral("document.querySelectorAll('div#header').length")).toInt(), 0);
  // File > Print All leaves a filed return without watermark.
  EXPECT_EQ(inFrame(0, QStringLiteral("String(d.querySelectorAll('.watermark').length)")), QStringLiteral("0"));
}

// The same fixture as above, now for CRA: frame 1 is looked up in "ID", which has no line150, so a
// third alert follows the two of frame 0.
TEST_F(PageFiller, PrintForCraFillsTheSecondFrameFromIdAndMarksAFiledReturn) {
  // A value in this field is what makes the return count as filed.
  show("ID", "returnNetfiled", "2018-03-01");
  ASSERT_TRUE(fill("fill.htm", "T1", true));
  EXPECT_EQ(platform.alerts, (std::vector<std::string>{"Can't find field: nosuch_a", "Can't find field: nosuch_b",
                                                       "Can't find field: line150"}));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Joined with a bar, so a second watermark in a frame would show up in the comparison as well
    // as a missing one.
    EXPECT_EQ(inFrame(i, QStringLiteral("Array.prototype.map.call(d.querySelectorAll('div.watermark'),"
                                        "function(w){return w.textContent;}).join('|')")),
              QStringLiteral("DUPLICATE - DO NOT SEND BY MAIL"));
  }
}

TEST_F(PageFiller, TextsOfTheReturnAreShownNotRun) {
  show("ID", "first_name", "<i>Ann</i>");
  ASSERT_TRUE(fill("fill.htm", "T1", false));
  // Had the name been parsed as HTML, textContent would give a bare Ann without the tags.
  EXPECT_EQ(box(0, QStringLiteral("first_name")), QStringLiteral("<i>Ann</i>"));
  EXPECT_EQ(inFrame(0, QStringLiteral("String(d.getElementsByTagName('i').length)")), QStringLiteral("0"));
  // The header is built from the same name by another path than the box, so it is checked too.
  EXPECT_TRUE(inFrame(2, QStringLiteral("d.body.firstElementChild.textContent")).startsWith(QStringLiteral("<i>Ann</i> Lee")));
}

TEST_F(PageFiller, NoWatermarkWhenTheyAreOff) {
  show("ID", "returnNetfiled", "2018-03-01");
  // The filed CRA print of the test above with one difference, the last argument, so the missing
  // watermark can only come from that switch.
  ASSERT_TRUE(fill("fill.htm", "T1", true, false));
  EXPECT_EQ(inFrame(2, QStringLiteral("String(d.querySelectorAll('.watermark').length)")), QStringLiteral("0"));
}

TEST_F(PageFiller, TheSymbolOnTheCanvasReadsBackAsItsText) {
  const std::string text = "0036ON;Ann;Lee;123456782;45000.00-EOD";
  // Set before fill(), which draws the text into the canvas pdf00 of frame 2.
  state.barcodes.barcodes[0] = text;
  ASSERT_TRUE(fill("fill.htm", "T1", false));
  const QString url = inFrame(2, QStringLiteral("d.getElementById('pdf00').toDataURL('image/png')"));
  ASSERT_TRUE(url.startsWith(QStringLiteral("data:image/png;base64,")));
  // 22 is the length of the "data:image/png;base64," prefix checked above.
  QImage img;
  ASSERT_TRUE(img.loadFromData(QByteArray::fromBase64(url.mid(22).toLatin1()), "PNG"));
  // Modules of one pixel: enlarged without smoothing for the reader.
  img = img.convertToFormat(QImage::Format_Grayscale8).scaled(img.width() * 4, img.height() * 4, Qt::IgnoreAspectRatio,
                                                               Qt::FastTransformation);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::PDF417).setTryHarder(true);
  // The stride is passed because QImage pads its rows to four bytes, so a row can be longer than
  // the width.
  const ZXing::Result r = ZXing::ReadBarcode(
      {img.constBits(), img.width(), img.height(), ZXing::ImageFormat::Lum, static_cast<int>(img.bytesPerLine())},
      hints);
  ASSERT_TRUE(r.isValid());
  EXPECT_EQ(r.text(), text);
}

TEST_F(PageFiller, VoucherItemsMoveToTheirPositions) {
  show("T7DR(A)", "amount", "250.00");
  ASSERT_TRUE(fill("voucher.htm", "T7DR(A)", false));
  EXPECT_EQ(inFrame(0, QStringLiteral("d.getElementById('pos_amount').getAttribute('style')")),
            QStringLiteral("position:absolute;left:410pt;top:524pt"));
  // An item the filler has no position for keeps the style it came with, without left or top.
  EXPECT_EQ(inFrame(0, QStringLiteral("d.getElementById('pos_elsewhere').getAttribute('style')")),
            QStringLiteral("position:absolute"));
  // The voucher's boxes have no border and are taller.
  const QString style = inFrame(0, QStringLiteral("d.querySelector('DIV[name=\"amount\"]').getAttribute('style')"));
  EXPECT_FALSE(style.contains(QStringLiteral("border"))) << style.toStdString();
  // 20pt here against the 10pt of the T1 box in the first test.
  EXPECT_TRUE(style.endsWith(QStringLiteral(";height:20pt;"))) << style.toStdString();
  EXPECT_EQ(box(0, QStringLiteral("amount")), QStringLiteral("250.00"));
}

}  // namespace
}  // namespace qbl::printqt
