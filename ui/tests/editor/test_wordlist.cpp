// A field that takes a fixed set of words, on its shipped page: the dependant's
// relationship on "S5A" is chosen from a list, and the word chosen is what the
// return stores and the amounts compare.
#include <gtest/gtest.h>

#include "editor/harness.h"

namespace qbl {
namespace {

using uitest::Window;

TEST(WordList, ARelationshipChosenOnThePageIsStoredAsSpelled) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  ASSERT_TRUE(t.showing([&] { t.w().selectForm("S5A"); }));

  const QString options = t.js(QStringLiteral(
      "Array.prototype.map.call(document.getElementsByName('chart2_relationship')[0].options,"
      "function(o){return o.value;}).join('|')")).toString();
  EXPECT_EQ(options, QStringLiteral("|parent|grandparent|child|grandchild|brother|sister|spouse"));

  QSignalSpy edited(&t.w(), &MainWindow::fieldEdited);
  t.js(QStringLiteral("var s=document.getElementsByName('chart2_relationship')[0];s.value='grandparent';"
                      "s.dispatchEvent(new Event('change',{bubbles:true}));"));
  ASSERT_TRUE(uitest::waitUntil([&] { return !edited.isEmpty(); }));
  EXPECT_EQ(t.e().getText("chart2_relationship", "S5A", 0, 0), "grandparent");

  // The amounts know the word: a grandparent claimed on line 305 gets 11,635.
  t.e().setFieldValue("X", "chart2_claim305", "S5A", 0, 0);
  EXPECT_EQ(t.e().getNum("line305_line1", "S5A", 0, 0), 11635);
  ASSERT_TRUE(t.redrawn([&] { t.w().restoreValue(); }));
  EXPECT_EQ(t.inputValue(QStringLiteral("chart2_relationship")), QStringLiteral("grandparent"));
}

}  // namespace
}  // namespace qbl
