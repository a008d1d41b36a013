// The CRA service commands in the main window: the upload dialog over the
// shipped ReFILE prompts page (the changed line's prompt shown, Agree held
// until both terms boxes are ticked, the ticked ids left for the ReFILE
// document), links to the browser, the EFILE file message, and a command's
// refusal taking the user to the field to fill.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

#include "editor/harness.h"
#include "efile/commands.h"
#include "efile/x12.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "ui/efilemenu.h"

namespace qbl {
namespace {

using uitest::Alerts;
using uitest::Window;

// The T1 as filed: line 245 at 1,200.00 (it is 0 now).
void filedWithLine245(Engine& e) {
  e.current().form("T1")->delFormData4ReFile =
      "1=<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formData><field name=\"line245\" type=\"1\">1,200.00</field>"
      "</formData>";
}

QVariant js(ViewUpload& d, const QString& code) {
  QVariant result;
  bool done = false;
  d.view()->page()->runJavaScript(code, [&](const QVariant& r) {
    result = r;
    done = true;
  });
  uitest::waitUntil([&] { return done; });
  return result;
}

QString styleOf(ViewUpload& d, const char* id) {
  return js(d, QStringLiteral("(function(){var s=document.getElementById('%1');"
                              "return s?s.getAttribute('style'):null;})()")
                   .arg(QLatin1String(id)))
      .toString();
}

void tick(ViewUpload& d, const char* id) {
  js(d, QStringLiteral("document.getElementById('%1').checked = true").arg(QLatin1String(id)));
}

bool agreed(ViewUpload& d) {
  QSignalSpy handled(&d, &ViewUpload::agreeHandled);
  d.agree();
  if (handled.isEmpty() && !handled.wait(10000)) return false;
  return handled.front().value(0).toBool();
}

TEST(UploadDialog, PromptsPageShowsTheChangedLineAndAgreeNeedsBothBoxes) {
  Window t;
  ASSERT_TRUE(t.start());
  filedWithLine245(t.e());
  efile::EfileActions actions(t.e());
  std::vector<int> sent;
  actions.sendToCRA1 = [&](efile::EfileActions&, int kind) {
    sent.push_back(kind);
    return std::string();
  };
  ViewUpload d(t.e(), actions, t.w().helpFolders().helpDir, t.window.get());
  EXPECT_EQ(d.infoLabel()->text(), QString::fromLatin1(efile::kUploadInfo));

  QSignalSpy shown(&d, &ViewUpload::pageShown);
  d.load(52, QStringLiteral("refile/prompts.htm"));
  ASSERT_TRUE(shown.wait(20000));
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.isModal());
  EXPECT_EQ(styleOf(d, "line245"), QString());
  for (const char* hidden : {"line208", "line129", "line316", "line330", "noQuestion"}) {
    SCOPED_TRACE(hidden);
    EXPECT_EQ(styleOf(d, hidden), QStringLiteral("display:none"));
  }

  // Only "wish": the tick message, the dialog stays and nothing is sent.
  Alerts alerts;
  tick(d, "wish");
  EXPECT_FALSE(agreed(d));
  EXPECT_TRUE(uitest::waitUntil([&] { return !alerts.texts.isEmpty(); }));
  EXPECT_EQ(alerts.texts, QStringList{QString::fromLatin1(efile::kTickBoth)});
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(sent.empty());

  tick(d, "correct");
  tick(d, "1B");
  EXPECT_TRUE(agreed(d));
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(efile::checkBoxes(), (std::set<std::string>{"1B", "correct", "wish"}));
  EXPECT_EQ(sent, std::vector<int>{52});
  // The page runs the dialog once per load.
  EXPECT_EQ(shown.size(), 1);
  efile::checkBoxes().clear();
}

TEST(UploadDialog, NothingChangedShowsOnlyTheNoQuestionSpan) {
  Window t;
  ASSERT_TRUE(t.start());
  efile::EfileActions actions(t.e());
  ViewUpload d(t.e(), actions, t.w().helpFolders().helpDir, t.window.get());
  QSignalSpy shown(&d, &ViewUpload::pageShown);
  d.load(51, QStringLiteral("refile/prompts.htm"));
  ASSERT_TRUE(shown.wait(20000));
  EXPECT_EQ(styleOf(d, "noQuestion"), QString());
  EXPECT_EQ(styleOf(d, "line245"), QStringLiteral("display:none"));
  d.disagree();
  EXPECT_FALSE(d.isVisible());
}

// The terms page: a link that asks for a window goes to the browser, and the
// dialog stays with its page.
TEST(UploadDialog, NewWindowLinksGoToTheBrowser) {
  Window t;
  ASSERT_TRUE(t.start());
  efile::EfileActions actions(t.e());
  ViewUpload d(t.e(), actions, t.w().helpFolders().helpDir, t.window.get());
  QSignalSpy shown(&d, &ViewUpload::pageShown);
  d.load(22, QStringLiteral("wservice/terms.htm"));
  ASSERT_TRUE(shown.wait(20000));
  QSignalSpy link(&d, &ViewUpload::externalLink);
  js(d, QStringLiteral("window.open(document.querySelector('a[target=_blank]').href); true"));
  for (int i = 0; i < 50 && link.isEmpty(); ++i) link.wait(200);
  ASSERT_FALSE(link.isEmpty());
  EXPECT_TRUE(link.front().value(1).toBool());
  ASSERT_EQ(t.opened.size(), 1u);
  EXPECT_EQ(t.opened[0].scheme(), QStringLiteral("https"));
  EXPECT_TRUE(d.view()->url().toString().endsWith(QStringLiteral("wservice/terms.htm")));
  d.disagree();
}

TEST(NetfileMessageSheet, ShowsTheFileAndCopiesItsPath) {
  Window t;
  ASSERT_TRUE(t.start());
  NetfileMessage m(t.e(), t.window.get());
  m.showMessage({false, "form T1135", "/tmp/return.WS"});
  EXPECT_TRUE(m.isVisible());
  EXPECT_FALSE(m.labelsShown());
  EXPECT_EQ(m.nameLabel()->text(), QStringLiteral("form T1135"));
  m.copyPath();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/tmp/return.WS"));
  m.openLink();
  ASSERT_EQ(t.opened.size(), 1u);
  EXPECT_EQ(t.opened[0], QUrl(QString::fromLatin1(kNetfileHelpUrl)));
  m.showMessage({true, "Anne Tremblay", "/tmp/a.WS"});
  EXPECT_TRUE(m.labelsShown());
  m.ok();
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(m.result(), 1);
}

// The menu items run the commands: a PAD without its day is refused and the
// user lands on the day on form T183.
TEST(EfileMenuItems, PADGapTakesTheUserToTheField) {
  Window t;
  ASSERT_TRUE(t.start());
  Engine& e = t.e();
  e.current().addForm("PAD");
  e.setFieldValue("046454286", "SIN", "ID", 0);
  e.setFieldValue("250", "pre_auth_amount", "T183", 0);
  e.setFieldValue("2018", "pad_year", "T183", 0);
  e.setFieldValue("4", "pad_month", "T183", 0);
  auto* menu = t.window->findChild<EfileMenu*>();
  ASSERT_NE(menu, nullptr);
  QAction* item = menu->item(QStringLiteral("Efile PAD to CRA"));
  ASSERT_NE(item, nullptr);
  Alerts alerts;
  ASSERT_TRUE(t.showing([&] { item->trigger(); }));
  EXPECT_EQ(alerts.texts, QStringList{QStringLiteral("Makes sure to enter payment date on form T183.")});
  EXPECT_EQ(e.currForm, "T183");

  // A result item and the forms' refusal of an unused T1013.
  ASSERT_NE(menu->item(QStringLiteral("Show ReFILE Efile Result")), nullptr);
  menu->item(QStringLiteral("Create T1013 EFile..."))->trigger();
  EXPECT_TRUE(uitest::waitUntil([&] { return alerts.texts.size() == 2; }));
  EXPECT_EQ(alerts.texts.value(1), QString::fromLatin1(efile::kT1013NotUsed));

  // No voucher ships: File > Open Voucher says so and opens nothing.
  QAction* voucher = t.w().action(QStringLiteral("Open Voucher"));
  ASSERT_NE(voucher, nullptr);
  voucher->trigger();
  EXPECT_EQ(t.w().statusBar()->currentMessage(), QStringLiteral("The remittance voucher is not installed."));
  EXPECT_TRUE(t.opened.empty());
}

// Each result item is greyed until its reply is stored on the return shown;
// a greyed item shows nothing.
TEST(EfileMenuItems, ResultItemsWaitForTheirReply) {
  Window t;
  ASSERT_TRUE(t.start());
  auto* menu = t.window->findChild<EfileMenu*>();
  ASSERT_NE(menu, nullptr);
  struct Item {
    const char* title;
    std::string Taxpayer::*reply;
  };
  const Item items[] = {
      {"Show Return Efile Result", &Taxpayer::EFileXML}, {"Show T1135 Efile Result", &Taxpayer::T1135XML},
      {"Show T1013 Efile Result", &Taxpayer::T1013XML},  {"Show PAD Efile Result", &Taxpayer::PADXML},
      {"Show ReFILE Efile Result", &Taxpayer::ReFileXML},
  };
  QMenu* taxReturn = nullptr;
  for (const Item& i : items) {
    QAction* a = menu->item(QString::fromLatin1(i.title));
    ASSERT_NE(a, nullptr) << i.title;
    taxReturn = qobject_cast<QMenu*>(a->parent());
  }
  ASSERT_NE(taxReturn, nullptr);
  Alerts alerts;
  emit taxReturn->aboutToShow();
  for (const Item& i : items) {
    QAction* a = menu->item(QString::fromLatin1(i.title));
    EXPECT_FALSE(a->isEnabled()) << i.title;
    a->trigger();
  }
  EXPECT_TRUE(alerts.texts.isEmpty());
  EXPECT_EQ(t.w().helpWindowIfMade(), nullptr);

  for (const Item& stored : items) {
    SCOPED_TRACE(stored.title);
    for (const Item& i : items) t.e().current().*i.reply = "";
    t.e().current().*stored.reply = "<reply/>";
    emit taxReturn->aboutToShow();
    for (const Item& i : items)
      EXPECT_EQ(menu->item(QString::fromLatin1(i.title))->isEnabled(), &i == &stored) << i.title;
  }
  // The other return holds none of them.
  t.e().current().ReFileXML = "<reply/>";
  t.e().currTaxpayer = 1;
  emit taxReturn->aboutToShow();
  EXPECT_FALSE(menu->item(QStringLiteral("Show ReFILE Efile Result"))->isEnabled());
  t.e().currTaxpayer = 0;
}

}  // namespace
}  // namespace qbl
