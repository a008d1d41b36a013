// The form list: reading "config/form.lst", switching forms on (and building a
// lazily built form then), and the form shown after a deletion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fixture.h"
#include "engine/formlist.h"

namespace qbl {
namespace {

using testing::FixtureEngine;

struct Item {
  std::string name, kind, multi, title;
  bool operator==(const Item&) const = default;
};

std::vector<Item> itemsOf(const formlist& l) {
  std::vector<Item> out;
  for (int i = 0; i < l.iFormcount(); ++i)
    out.push_back({l.getForm(i), l.getFormType(i), l.getMulti(i), l.getFormTitle(i)});
  return out;
}

std::ostream& operator<<(std::ostream& os, const Item& i) {
  return os << "{" << i.name << "|" << i.kind << "|" << i.multi << "|" << i.title << "}";
}

TEST(FormListReader, ReadsCrLfLinesOfFourTokens) {
  const std::vector<Item> idT1T4 = {{"ID", "D", "N", "Identification"},
                                    {"T1", "D", "N", "T1_General"},
                                    {"T4", "N", "Y", "Statement_of_Remuneration_Paid"}};
  const struct {
    const char* what;
    std::string text;
    std::vector<Item> expected;
  } cases[] = {
      {"three lines", "ID D N Identification\r\nT1 D N T1_General\r\nT4 N Y Statement_of_Remuneration_Paid\r\n",
       idT1T4},
      {"no final CR LF", "ID D N Identification\r\nT1 D N T1_General\r\nT4 N Y Statement_of_Remuneration_Paid",
       idT1T4},
      {"a blank line ends the list",
       "ID D N Identification\r\nT1 D N T1_General\r\nT4 N Y Statement_of_Remuneration_Paid\r\n\r\nT5 N Y "
       "Investment\r\n",
       idT1T4},
      {"fifth token ignored", "T4 N Y Statement_of_Remuneration_Paid extra words\r\n",
       {{"T4", "N", "Y", "Statement_of_Remuneration_Paid"}}},
      {"two blanks shift the tokens", "T4  N Y Slip\r\n", {{"T4", "", "N", "Y"}}},
      {"missing tokens are empty", "T4 N\r\nT5\r\n", {{"T4", "N", "", ""}, {"T5", "", "", ""}}},
      {"a lone LF is no line break", "ID D N Identification\nT1 D N T1_General\r\n",
       {{"ID", "D", "N", "Identification\nT1"}}},
      {"empty text", "", {}},
      {"empty first line", "\r\nID D N Identification\r\n", {}},
      {"leading blank makes an empty name", " ID D N x\r\n", {{"", "ID", "D", "N"}}},
  };
  for (const auto& c : cases) {
    formlist l;
    l.loadFromText(c.text);
    EXPECT_EQ(itemsOf(l), c.expected) << c.what;
    for (int i = 0; i < l.iFormcount(); ++i) EXPECT_FALSE(l.getFormUsed(i)) << c.what;
  }
}

TEST(FormListReader, NeverHoldsMoreThanThreeHundredItems) {
  std::string text;
  for (int i = 0; i < 305; ++i) text += "F" + std::to_string(i) + " N Y Form_" + std::to_string(i) + "\r\n";
  formlist l;
  l.loadFromText(text);
  ASSERT_EQ(l.iFormcount(), formlist::kCapacity);
  EXPECT_EQ(l.getForm(299), "F299");
  EXPECT_EQ(l.find("F300"), -1);
  // Reading again starts from an empty list.
  l.loadFromText("ID D N Identification\r\n");
  EXPECT_EQ(l.iFormcount(), 1);
}

TEST(FormListReader, ReadsTheFileBelowTheDataFolderAndAMissingFileGivesNoItems) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qbl_formlist_" + std::to_string(::getpid()));
  fs::create_directories(dir / "config");
  std::ofstream(dir / "config" / "form.lst", std::ios::binary) << "ID D N Identification\r\nT4 N Y Slip\r\n";
  formlist l;
  l.loadFormList(dir.string());
  EXPECT_EQ(itemsOf(l), (std::vector<Item>{{"ID", "D", "N", "Identification"}, {"T4", "N", "Y", "Slip"}}));
  l.loadFormList((dir / "nowhere").string());
  EXPECT_EQ(l.iFormcount(), 0);
  fs::remove_all(dir);
}

TEST(FormListReader, TheShippedListIsWellFormed) {
  formlist l;
  l.loadFormList(QBL_SOURCE_DATA_DIR);
  ASSERT_EQ(l.iFormcount(), 246);
  EXPECT_EQ(l.getForm(0), "ID");
  EXPECT_EQ(l.find("BLANK"), -1);
  for (int i = 0; i < l.iFormcount(); ++i) {
    const std::string& kind = l.getFormType(i);
    EXPECT_TRUE(kind == "D" || kind == "N" || kind == "P" || kind == "C") << l.getForm(i) << " " << kind;
    EXPECT_TRUE(l.getMulti(i) == "Y" || l.getMulti(i) == "N") << l.getForm(i);
    EXPECT_FALSE(l.getFormTitle(i).empty()) << l.getForm(i);
    EXPECT_EQ(l.getFormTitle(i).find(' '), std::string::npos) << l.getForm(i);
  }
}

// ---- switching forms on

struct ListEngine : FixtureEngine {
  formlist& list(int ret = 0) { return engine->tp(ret).formList; }
  void use(const char* form, bool on, int ret = 0) { list(ret).setFormUsed(list(ret).find(form), on); }
  bool used(const char* form, int ret = 0) { return list(ret).getFormUsed(list(ret).find(form)); }
};

TEST(FormListSwitch, ALazilyBuiltFormIsBuiltOnceWhenFirstSwitchedOn) {
  ListEngine fx;
  fx.enter("T4", "box14", "1000");
  fx.platform.statuses.clear();
  const FormBase* t1a = fx->tp(0).form("T1A");
  ASSERT_TRUE(t1a->internalField);
  ASSERT_EQ(t1a->copy(0)->field("b"), nullptr);

  fx.use("T1A", true);
  // The build's own stores show their "Calculating..." in between.
  ASSERT_FALSE(fx.platform.statuses.empty());
  EXPECT_EQ(fx.platform.statuses.front(), "Init form T1A...");
  EXPECT_EQ(fx.platform.statuses.back(), "");
  EXPECT_FALSE(t1a->internalField);
  FieldData* b = t1a->copy(0)->field("b");
  ASSERT_NE(b, nullptr);
  EXPECT_DOUBLE_EQ(b->numValue, 1000);  // computed from its outside source at once
  EXPECT_TRUE(fx.used("T1A"));

  // Its links are live: a later change reaches it.
  fx.enter("T4", "box14", "1500");
  EXPECT_DOUBLE_EQ(b->numValue, 1500);

  // Off and on again: the flag only.
  fx.platform.statuses.clear();
  fx.use("T1A", false);
  EXPECT_FALSE(fx.used("T1A"));
  EXPECT_EQ(t1a->copy(0)->field("b"), b);
  EXPECT_DOUBLE_EQ(b->numValue, 1500);  // switching off clears nothing
  fx.use("T1A", true);
  EXPECT_TRUE(fx.platform.statuses.empty());
  EXPECT_EQ(t1a->copy(0)->field("b"), b);
  // The other return's form is still unbuilt.
  EXPECT_TRUE(fx->tp(1).form("T1A")->internalField);
}

TEST(FormListSwitch, ALazilyBuiltFormOfTheReturnNotShownIsComputedOnItsOwnReturn) {
  ListEngine fx;
  fx.enter("T4", "box14", "900", 0, 0);
  fx.enter("T4", "box14", "700", 0, 1);
  fx->currTaxpayer = 0;
  fx.use("T1A", true, 1);
  const FieldData* b = fx->tp(1).form("T1A")->copy(0)->field("b");
  ASSERT_NE(b, nullptr);
  EXPECT_DOUBLE_EQ(b->numValue, 700);
  EXPECT_TRUE(fx->tp(0).form("T1A")->internalField);
}

TEST(FormListSwitch, AFormAlreadyBuiltOnlyChangesItsFlag) {
  ListEngine fx;
  fx.platform.statuses.clear();
  fx.use("T4", true);
  EXPECT_TRUE(fx.used("T4"));
  EXPECT_FALSE(fx.used("T4", 1));
  fx.use("T4", false);
  EXPECT_FALSE(fx.used("T4"));
  EXPECT_TRUE(fx.platform.statuses.empty());
  EXPECT_EQ(fx->tp(0).form("T4")->copyCount(), 1);
}

TEST(FormListSwitch, AListWithoutAReturnOnlySetsTheFlag) {
  formlist l;
  l.loadFromText("T1A N N Loss_carryback\r\n");
  l.setFormUsed(0, true);
  EXPECT_TRUE(l.getFormUsed(0));
  l.setFormUsed(5, true);  // no such item: nothing
  EXPECT_EQ(l.iFormcount(), 1);
}

// ---- the form shown after a deletion

TEST(FormListForwardOne, NextDefaultFormOrChildFormInUse) {
  // The test list: ID D, T1 D, T4 N, T5 N, T2125 N, T1139 C, T2203 N, S10 N, ON428 P, ON479 P,
  // ON-WSA P, AB428 P, ABIL N, BC428 P, BC479 P, AB428MJ P, CARRY N, LOSS N, T1A N, WS D.
  const struct {
    const char* deleted;
    std::vector<const char*> inUse;
    const char* shown;
  } cases[] = {
      {"ID", {}, "T1"},
      {"T4", {}, "WS"},
      {"T4", {"T5", "T2203", "ON428"}, "WS"},  // optional and provincial forms in use are passed over
      {"T4", {"T1139"}, "T1139"},
      {"T2203", {"T1139"}, "WS"},  // only later items count
      {"WS", {}, "ID"},            // the last item
      {"T5008", {}, "ID"},         // not in the list
      {"", {}, "ID"},
  };
  for (const auto& c : cases) {
    ListEngine fx;
    for (const char* f : c.inUse) fx.use(f, true);
    EXPECT_EQ(fx.list().forwardOne(c.deleted), c.shown) << c.deleted;
  }
}

}  // namespace
}  // namespace qbl
