// What the editor sends to a page: JSON arguments and the access of each input.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "engine/engine.h"
#include "platform/headless.h"
#include "ui/pagescript.h"

namespace qbl {
namespace {

TEST(PageScript, ArgumentsAreJsonAndTheFunctionIsLookedUpByName) {
  const QString call = pageCall(QStringLiteral("setInputElementFocus"), QJsonArray{QStringLiteral("a\");alert(1);//")});
  EXPECT_EQ(call, QStringLiteral("(function(){var f=window[\"setInputElementFocus\"];if(typeof f!=='function')"
                                 "return false;f(\"a\\\");alert(1);//\");return true;})()"));
  EXPECT_TRUE(pageCall(QStringLiteral("registerEventHandler")).contains(QStringLiteral("f();")));
}

TEST(PageScript, InputsAreOfferedByWhoFillsTheField) {
  HeadlessPlatform platform;
  EngineConfig config;
  config.dataDir = QBL_SOURCE_DATA_DIR;
  config.platform = &platform;
  Engine e(config);
  e.startUp();
  e.currForm = "ID";
  e.setFieldValue("Marie <b>", "first_name", "ID");

  auto access = [&](const char* field) { return fieldAccess(e, *e.findField(field, "ID")); };
  // Typed by the user.
  EXPECT_FALSE(access("first_name").readOnly);
  EXPECT_EQ(access("first_name").classes, QString());
  // A spouse field: typed on a single return, read-only and green on a joint one.
  EXPECT_FALSE(access("spouse_SIN").readOnly);
  e.taxpayerNumber = 2;
  EXPECT_TRUE(access("spouse_SIN").readOnly);
  EXPECT_TRUE(access("spouse_SIN").classes.startsWith(QStringLiteral("spouse ")));
  // Calculated: read-only with a cue that says what a double-click shows.
  FieldData& computed = *e.findField("spouse_net_income", "ID");
  computed.spouse_field = false;
  computed.helpFile.clear();
  EXPECT_EQ(fieldAccess(e, computed).classes, QStringLiteral("related"));
  EXPECT_EQ(fieldAccess(e, computed).title, QStringLiteral("Double-click to show related fields."));
  computed.helpFile = "line303";
  EXPECT_EQ(fieldAccess(e, computed).classes, QStringLiteral("help"));
  EXPECT_EQ(fieldAccess(e, computed).title, QStringLiteral("Double-click to show help info."));

  // Calculated but open to an entry over the result: offered like an entered one.
  const FieldData& typedOver = *e.findField("line2", "T691");
  ASSERT_TRUE(typedOver.isComputed());
  EXPECT_FALSE(fieldAccess(e, typedOver).readOnly);
  EXPECT_EQ(fieldAccess(e, typedOver).classes, QString());
  EXPECT_TRUE(fieldAccess(e, *e.findField("line6782", "T691")).readOnly);

  const QJsonObject values = pageValues(e, {QStringLiteral("first_name"), QStringLiteral("no_such_field")}, {});
  const QJsonArray fields = values.value(QStringLiteral("fields")).toArray();
  ASSERT_EQ(fields.size(), 1);
  EXPECT_EQ(fields[0].toObject().value(QStringLiteral("value")).toString(), QStringLiteral("Marie <b>"));
}

}  // namespace
}  // namespace qbl
