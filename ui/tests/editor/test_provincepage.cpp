// Form ID under the preparer's keys: the province typed as the December 31
// province brings that province's own ID page at once, where the user was;
// and a question that opens on leaving a field is answered only on purpose,
// never by the letters typed ahead into it. Real keys on the real page.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

#include "editor/harness.h"

namespace qbl {
namespace {

using uitest::waitUntil;
using uitest::whileBoxOpen;
using uitest::Window;

struct ProvincePage : ::testing::Test {
  std::unique_ptr<Window> t;
  void SetUp() override {
    t = std::make_unique<Window>();
    // Short enough that form ID scrolls.
    t->w().resize(1100, 560);
    ASSERT_TRUE(t->start());
  }
  QString pageName() { return t->w().pageFile().section(QLatin1Char('/'), -1).chopped(4); }
  int scrollY() { return t->js(QStringLiteral("Math.round(window.scrollY)")).toInt(); }
  bool onPage(const QString& name) {
    return t->js(QStringLiteral("document.getElementsByName('%1').length").arg(name)).toInt() > 0;
  }
  QString pageText() { return t->js(QStringLiteral("document.body.innerText")).toString(); }
  // Scrolls so the input sits a few rows above the bottom of the view.
  void scrollNearBottom(const QString& name) {
    t->js(QStringLiteral("(function(){var e=document.getElementsByName('%1')[0];var b=e.getBoundingClientRect();"
                         "window.scrollTo(0,window.scrollY+b.bottom-window.innerHeight+3*b.height);})()")
              .arg(name));
  }
};

TEST_F(ProvincePage, TypingTheProvinceShowsItsOwnIdPageAtOnce) {
  struct Case {
    const char* province;
    const char* question;  // an input only that province's page has
    const char* wording;   // words of its question
  } const cases[] = {
      {"NT", "NT_first_nation_yes", "Resided in a Tłı̨chǫ community or on Tłı̨chǫ lands"},
      {"BC", "BC_Nisgaa_land_yes", "Resided on Nisga'a Lands"},
      {"YT", "YT_first_nation_yes", "Yukon First Nations"},
      {"NL", "NL_Inuit_land_yes", "Resided on Labrador Inuit Lands"},
  };
  const QString province = QStringLiteral("dec31_province");
  ASSERT_EQ(pageName(), QStringLiteral("ID"));
  // Where Tab goes from the province: learnt with nothing typed.
  ASSERT_TRUE(t->focus(province));
  QTest::keyClick(t->keys(), Qt::Key_Tab);
  ASSERT_TRUE(waitUntil([&] { return !t->focusedName().isEmpty() && t->focusedName() != province; }));
  const QString next = t->focusedName();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.province);
    const QString code = QString::fromLatin1(c.province);
    scrollNearBottom(province);
    const int before = scrollY();
    ASSERT_GT(before, 0);
    ASSERT_TRUE(t->focus(province));
    QTest::keyClick(t->keys(), Qt::Key_A, Qt::ControlModifier);
    QSignalSpy shown(&t->w(), &MainWindow::pageShown);
    t->type(code);
    ASSERT_TRUE(t->tabOut(province));
    ASSERT_EQ(t->e().currProvince, c.province);
    // No other step: the province's page comes with the Tab.
    ASSERT_TRUE(waitUntil([&] { return pageName() == QStringLiteral("ID-") + code && t->w().pageReady(); }, 20000))
        << pageName().toStdString();
    ASSERT_TRUE(!shown.isEmpty() || shown.wait(20000));
    EXPECT_TRUE(onPage(QString::fromLatin1(c.question)));
    EXPECT_TRUE(pageText().contains(QString::fromUtf8(c.wording))) << c.wording;
    for (const Case& other : cases)
      if (&other != &c) EXPECT_FALSE(onPage(QString::fromLatin1(other.question))) << other.question;
    // Where the user was: the province typed, the focus where Tab put it, the page scrolled as it was.
    EXPECT_EQ(t->inputValue(province), code);
    EXPECT_TRUE(waitUntil([&] { return t->focusedName() == next; })) << t->focusedName().toStdString();
    EXPECT_EQ(scrollY(), before);
    EXPECT_EQ(t->e().currForm, "ID");
  }
}

// The "Go green" question opens as the address is left; the preparer is still
// typing. It asks under its own title with its own two buttons, "I agree"
// the default. The letters land in the question, answer nothing and are
// shown as not entered; the address stays until a button or Enter or Escape
// answers.
TEST_F(ProvincePage, LettersTypedAheadIntoTheOnlineMailQuestionAnswerNothing) {
  const QString email = QStringLiteral("email_address");
  const QString address = QStringLiteral("john.smith@example.com");
  ASSERT_TRUE(t->focus(email));
  t->type(address);
  QString title, text, shown, enterButton, escapeButton;
  QStringList buttons;
  bool answeredByKeys = true;
  std::string whileOpen;
  ASSERT_TRUE(whileBoxOpen([&] { QTest::keyClick(t->keys(), Qt::Key_Tab); },
                           [&](QMessageBox& box) {
                             title = box.windowTitle();
                             text = box.text();
                             for (QAbstractButton* b : box.buttons()) buttons << b->text();
                             if (box.defaultButton()) enterButton = box.defaultButton()->text();
                             if (box.escapeButton()) escapeButton = box.escapeButton()->text();
                             // The keys go where the focus of the active window is: the
                             // question's default button. Space presses a button.
                             QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
                             QTest::keyClicks(target, QStringLiteral("john smith"));
                             QTest::keyClick(target, Qt::Key_N);
                             QTest::keyClick(target, Qt::Key_Y);
                             QTest::keyClick(target, Qt::Key_I);
                             answeredByKeys = !box.isVisible();
                             whileOpen = t->e().getText("email_address", "ID");
                             shown = box.informativeText();
                             // Enter answers with the default the box shows: I agree.
                             QTimer::singleShot(0, [target] { QTest::keyClick(target, Qt::Key_Return); });
                           }));
  EXPECT_EQ(title, QStringLiteral("Go green by going online!"));
  EXPECT_TRUE(text.startsWith(QStringLiteral("By providing an email address"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Yes"))) << text.toStdString();
  EXPECT_EQ(buttons.size(), 2);
  EXPECT_TRUE(buttons.contains(QStringLiteral("I agree"))) << buttons.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(buttons.contains(QStringLiteral("I don't agree"))) << buttons.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(enterButton, QStringLiteral("I agree"));
  EXPECT_EQ(escapeButton, QStringLiteral("I don't agree"));
  EXPECT_FALSE(answeredByKeys) << "a typed key answered the question";
  EXPECT_EQ(whileOpen, address.toStdString());
  EXPECT_TRUE(shown.contains(QStringLiteral("\u201cjohn smithnyi\u201d"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Enter for \u201cI agree\u201d"))) << shown.toStdString();

  EXPECT_EQ(t->e().getText("email_address", "ID"), address.toStdString());
  EXPECT_TRUE(waitUntil([&] { return t->inputValue(email) == address; }));
  EXPECT_TRUE(waitUntil([&] { return !t->focusedName().isEmpty() && t->focusedName() != email; }))
      << "the focus went where Tab sent it";
}

// Escape on the question is "I don't agree": the address goes, and the
// status line says why.
TEST_F(ProvincePage, EscapeRefusesTheOnlineMailTermsAndSaysTheAddressWasRemoved) {
  const QString email = QStringLiteral("email_address");
  ASSERT_TRUE(t->focus(email));
  t->type(QStringLiteral("john.smith@example.com"));
  QSignalSpy status(t->w().statusBar(), &QStatusBar::messageChanged);
  ASSERT_TRUE(whileBoxOpen([&] { QTest::keyClick(t->keys(), Qt::Key_Tab); },
                           [](QMessageBox& box) {
                             QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
                             QTimer::singleShot(0, [target] { QTest::keyClick(target, Qt::Key_Escape); });
                           }));
  ASSERT_TRUE(waitUntil([&] { return t->e().getText("email_address", "ID").empty(); }));
  EXPECT_TRUE(waitUntil([&] { return t->inputValue(email).isEmpty(); }));
  QStringList said;
  for (const auto& args : status) said << args.value(0).toString();
  const QString reason = QStringLiteral("The e-mail address was removed: the online mail terms were not accepted.");
  EXPECT_TRUE(said.contains(reason)) << said.join(QLatin1Char('|')).toStdString();
  // Still there a second later, as the preparer looks up from the keys.
  QEventLoop second;
  QTimer::singleShot(1000, &second, &QEventLoop::quit);
  second.exec();
  EXPECT_EQ(t->w().statusBar()->currentMessage(), reason);
}

// Posts the keys that type `text` to the main window as the window system
// delivers them, once the next message box shows: they wait in the queue
// as the preparer's typing does while the box opens. `done` is set when
// they have been handed out.
class KeysWhenABoxShows : public QObject {
 public:
  KeysWhenABoxShows(QWindow* window, QString text) : window_(window), text_(std::move(text)) {
    qApp->installEventFilter(this);
  }
  ~KeysWhenABoxShows() override { qApp->removeEventFilter(this); }
  bool done = false;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (posted_ || event->type() != QEvent::Show || !qobject_cast<QMessageBox*>(target)) return false;
    posted_ = true;
    for (const QChar c : text_) {
      const int key = Qt::Key_A + (c.toUpper().unicode() - 'A');
      QCoreApplication::postEvent(window_, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
      QCoreApplication::postEvent(window_, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
    }
    QMetaObject::invokeMethod(this, [this] { done = true; }, Qt::QueuedConnection);
    return false;
  }

 private:
  QWindow* window_;
  QString text_;
  bool posted_ = false;
};

// The preparer tabs out of the e-mail address and types on; the "Go green"
// question opens with the letters still on their way. Each letter is
// either in the field Tab went to or on the question's list of keys not
// entered: none is lost.
TEST_F(ProvincePage, LettersTypedOnAfterTheAddressAreEnteredOrListed) {
  const QString email = QStringLiteral("email_address");
  struct Case {
    const char* address;
    const char* typedOn;
  } const cases[] = {{"john.smith@example.com", "joh"}, {"jane.roy@example.com", "qw"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typedOn);
    ASSERT_TRUE(t->focus(email));
    QTest::keyClick(t->keys(), Qt::Key_A, Qt::ControlModifier);
    t->type(QString::fromLatin1(c.address));
    const QString typedOn = QString::fromLatin1(c.typedOn);
    KeysWhenABoxShows keys(t->w().windowHandle(), typedOn);
    QString listed;
    ASSERT_TRUE(whileBoxOpen([&] { QTest::keyClick(t->keys(), Qt::Key_Tab); },
                             [&](QMessageBox& box) {
                               ASSERT_TRUE(waitUntil([&] { return keys.done; }));
                               const QString info = box.informativeText();
                               const QString open = QStringLiteral("not entered: \u201c");
                               if (const qsizetype at = info.indexOf(open); at >= 0)
                                 listed = info.mid(at + open.size()).section(QChar(0x201d), 0, 0);
                               QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
                               QTimer::singleShot(0, [target] { QTest::keyClick(target, Qt::Key_Return); });
                             }));
    ASSERT_TRUE(waitUntil([&] { return !t->focusedName().isEmpty() && t->focusedName() != email; }));
    const QString next = t->focusedName();
    const QString entered = t->inputValue(next);
    EXPECT_EQ(entered + listed, typedOn) << "entered in " << next.toStdString() << ": \"" << entered.toStdString()
                                         << "\", listed: \"" << listed.toStdString() << "\"";
    EXPECT_EQ(t->e().getText("email_address", "ID"), c.address);
  }
}

}  // namespace
}  // namespace qbl
