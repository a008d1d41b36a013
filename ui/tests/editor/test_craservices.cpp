// The Auto-Fill My Return and Express NOA commands in the main window's
// Tax Return menu: import and show are offered only for what the return
// holds, and the notice request asks for the preparer's authorization first.
#include <gtest/gtest.h>

#include <QAction>

#include "editor/harness.h"
#include "efile/taxdataflow.h"
#include "engine/taxpayer.h"
#include "ui/craservices.h"

namespace qbl {
namespace {

using uitest::Alerts;
using uitest::Window;

TEST(CraServicesMenu, ImportAndShowFollowTheStoredReplies) {
  Window t;
  ASSERT_TRUE(t.start());
  QAction* request = t.w().action(QStringLiteral("Request CRA Data"));
  QAction* import = t.w().action(QStringLiteral("Import CRA Data"));
  QAction* requestNoa = t.w().action(QStringLiteral("Request NOA"));
  QAction* show = t.w().action(QStringLiteral("Show NOA"));
  ASSERT_TRUE(request && import && requestNoa && show);
  auto* cra = t.w().findChild<CraServices*>();
  ASSERT_NE(cra, nullptr);

  struct Case {
    const char* name;
    const char *afr, *noa;
    bool importOn, showOn;
  };
  const Case cases[] = {
      {"nothing kept", "", "", false, false},
      {"tax data kept", "<reply/>", "", true, false},
      {"notice kept", "", "<reply/>", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.e().current().AFRXML = c.afr;
    t.e().current().ENOAXML = c.noa;
    cra->updateMenuState();
    EXPECT_EQ(import->isEnabled(), c.importOn);
    EXPECT_EQ(show->isEnabled(), c.showOn);
    EXPECT_TRUE(request->isEnabled());
    EXPECT_TRUE(requestNoa->isEnabled());
  }
}

TEST(CraServicesMenu, NoticeRequestNeedsTheAuthorization) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  Alerts alerts;
  t.w().action(QStringLiteral("Request NOA"))->trigger();
  ASSERT_EQ(alerts.texts.size(), 1);
  EXPECT_EQ(alerts.texts[0], QString::fromLatin1(efile::kNoaNotAuthorized));
  EXPECT_FALSE(t.w().findChild<CraServices*>()->flow().busy());
}

}  // namespace
}  // namespace qbl
