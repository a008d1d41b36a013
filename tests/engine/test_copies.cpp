// Form types and copies: declaring fields, shared and own links, exclusive
// boxes, child forms coupled to a statement, and the province switch.
#include <gtest/gtest.h>

#include <map>

#include "engine/fixture.h"

namespace qbl {
namespace {

using testing::FixtureEngine;

// Returns a reference by dereferencing at once, so both the form and the copy must exist before
// the call. `ret` picks the return, and 0 is the one `enter` works on unless a test names another.
FormData& copyOf(FixtureEngine& fx, const char* form, int copy = 0, int ret = 0) {
  return *fx->tp(ret).form(form)->copy(copy);
}

// ---- declaring fields

TEST(CopiesDeclaration, DecimalsStartingValuesAndFlags) {
  // A `dec` of -1 leaves the decimals to the type: money gets 2, number and percent get 0. An
  // explicit count wins, even 0, so "m0" is money without cents. A starting text sets `valueType`
  // to 2 and is parsed into `numValue`; with a null start both stay 0.
  const struct {
    const char* name;
    int type;
    int dec;
    const char* start;
    bool spouse;
    int wantDec;
    int wantKind;
    double wantNum;
  } cases[] = {
      {"m", FT_MONEY, -1, nullptr, false, 2, 0, 0},
      {"n", FT_NUMBER, -1, nullptr, false, 0, 0, 0},
      {"m0", FT_MONEY, 0, nullptr, false, 0, 0, 0},
      {"p", FT_PERCENT, -1, nullptr, false, 0, 0, 0},
      {"n3", FT_NUMBER, 3, "2.5", false, 3, 2, 2.5},
      {"ms", FT_MONEY, -1, "1500", true, 2, 2, 1500},
  };
  for (const auto& c : cases) {
    // A new engine per row keeps `ws.spouseField`, which belongs to the copy and not to the field,
    // from carrying over between rows.
    FixtureEngine fx;
    FormData& ws = copyOf(fx, "WS");
    // Set before the field is declared, because `new_field` takes the page number from the copy;
    // the check below expects the 3 on the field.
    ws.pageNum = 3;
    FieldData* f = ws.new_field(c.name, c.type, 0, c.dec, c.start, false, c.spouse);
    ASSERT_EQ(ws.field(c.name), f) << c.name;
    EXPECT_EQ(f->fieldDec, c.wantDec) << c.name;
    EXPECT_EQ(f->valueType, c.wantKind) << c.name;
    EXPECT_DOUBLE_EQ(f->numValue, c.wantNum) << c.name;
    EXPECT_EQ(f->pageNum, 3) << c.name;
    EXPECT_EQ(f->spouse_field, c.spouse) << c.name;
    EXPECT_EQ(ws.spouseField, c.spouse) << c.name;
    EXPECT_FALSE(f->isComputed()) << c.name;
  }
}

TEST(CopiesDeclaration, TheTablesStartingValuesAreMarked) {
  FixtureEngine fx;
  // The value type 2 is the same mark that `new_field` gives a field with a starting text; "a" has
  // no starting text and stays at 0.
  EXPECT_EQ(fx.field("WS", "entered_start").valueType, 2);
  EXPECT_DOUBLE_EQ(fx.num("WS", "entered_start"), 12);
  EXPECT_EQ(fx.field("WS", "a").valueType, 0);
}

TEST(CopiesDeclaration, CopiesShareLinksExceptChildCopies) {
  FixtureEngine fx;
  fx.addCopies("T4", 2);
  const FieldData& first = fx.field("T4", "box14", 0);
  const FieldData& second = fx.field("T4", "box14", 1);
  ASSERT_NE(first.calculation, nullptr);
  // Compared by address: both T4 copies use one calculation object, although each has a field of
  // its own. A change made through one copy's link would therefore show in the other.
  EXPECT_EQ(first.calculation, second.calculation);
  EXPECT_NE(&first, &second);

  fx.addCopies("T2125", 2);
  fx.enter("T2125", "T1139_yes", "X", 0);
  fx.enter("T2125", "T1139_yes", "X", 1);
  ASSERT_EQ(fx.copies("T1139"), 2);
  const FieldData& k0 = fx.field("T1139", "lineL", 0);
  const FieldData& k1 = fx.field("T1139", "lineL", 1);
  // A child copy points at its own `calculationLocal`, because its source is one particular parent
  // statement. With a shared link, two children could not follow two different T2125 copies.
  EXPECT_EQ(k0.calculation, &k0.calculationLocal);
  EXPECT_EQ(k1.calculation, &k1.calculationLocal);
  EXPECT_NE(k0.calculation, k1.calculation);
}

// ---- exclusive boxes

enum class Op { Option12, Multi, Multi1Two, Multi1Five, Clear2 };

TEST(CopiesExclusiveBoxes, OnlyTheChangedBoxOfAGroupStaysTicked) {
  // The groups differ in what counts as ticked. `multiOptionBox` reacts to x in either case and
  // lets "Yes" pass, so five X remain beside it. `multiOptionBox1` takes "Yes" as a tick too: from
  // "XXXX--", storing it in box 5 empties boxes 1 to 4 and gives "----Yes-", the last dash being
  // box 6, which was not named.
  const struct {
    const char* note;
    Op op;
    const char* before;  // box1..box6, "-" empty, "X" ticked
    int changed;         // 1..6
    const char* value;
    const char* after;
  } cases[] = {
      {"pair: ticking 1 empties 2", Op::Option12, "-X----", 1, "X", "X-----"},
      {"pair: ticking 2 empties 1", Op::Option12, "X-----", 2, "X", "-X----"},
      {"pair: emptying a box leaves its partner", Op::Option12, "XX----", 1, "", "-X----"},
      {"pair: a box outside the pair", Op::Option12, "XX----", 3, "X", "XXX---"},
      {"six: lower-case x empties the others", Op::Multi, "XXXXX-", 6, "x", "-----x"},
      {"six: any other text empties nothing", Op::Multi, "XXXXX-", 6, "Yes", "XXXXXYes"},
      {"any text: Yes empties the other four", Op::Multi1Five, "XXXX--", 5, "Yes", "----Yes-"},
      {"two names are the whole group", Op::Multi1Two, "-XX---", 1, "X", "X-X---"},
      {"clearOption empties the named box", Op::Clear2, "-X----", 1, "X", "X-----"},
      {"clearOption never empties the changed box", Op::Clear2, "------", 2, "X", "-X----"},
  };
  for (const auto& c : cases) {
    FixtureEngine fx;
    FormData& ws = copyOf(fx, "WS");
    auto box = [&](int i) -> FieldData& { return *ws.field("box" + std::to_string(i)); };
    // Written straight to the field and not through `enter`, so several boxes of one group can be
    // ticked at the same time before the helper under test runs.
    for (int i = 1; i <= 6; ++i) box(i).setFieldValue(c.before[i - 1] == '-' ? "" : "X");
    FieldData& changed = box(c.changed);
    // The new text goes in before the helper is called, since the helpers judge by the text that
    // the changed field already holds.
    changed.setFieldValue(c.value);
    switch (c.op) {
      case Op::Option12: ws.optionBox("box1", "box2", changed); break;
      case Op::Multi: ws.multiOptionBox("box1", "box2", "box3", "box4", "box5", "box6", changed); break;
      case Op::Multi1Two: ws.multiOptionBox1(changed, "box1", "box2"); break;
      case Op::Multi1Five: ws.multiOptionBox1(changed, "box1", "box2", "box3", "box4", "box5"); break;
      case Op::Clear2: ws.clearOption("box2", changed); break;
    }
    std::string got;
    // A filled box adds its whole text, so "Yes" makes the result longer than six characters.
    for (int i = 1; i <= 6; ++i) got += box(i).value.empty() ? "-" : box(i).value.str();
    EXPECT_EQ(got, c.after) << c.note;
  }
}

TEST(CopiesExclusiveBoxes, NamesTheCopyLacksAreSkipped) {
  FixtureEngine fx;
  FormData& ws = copyOf(fx, "WS");
  ws.field("box1")->setFieldValue("X");
  ws.field("box2")->setFieldValue("X");
  // The unknown name stands in the middle on purpose: box2 comes after it and must still be
  // emptied, so a failed lookup may not end the walk through the names.
  ws.multiOptionBox1(*ws.field("box1"), "box1", "nosuch", "box2");
  EXPECT_EQ(ws.field("box1")->value, "X");
  EXPECT_EQ(ws.field("box2")->value, "");
}

TEST(CopiesExclusiveBoxes, TheFormsChangeHandlerKeepsThePairExclusive) {
  FixtureEngine fx;
  fx.enter("ID", "married", "X");
  fx.enter("ID", "single", "X");
  EXPECT_EQ(fx.field("ID", "married").value, "");
  // Emptying one box does not bring the other back, so the pair may end with neither ticked.
  fx.enter("ID", "single", "");
  EXPECT_EQ(fx.field("ID", "married").value, "");
  EXPECT_EQ(fx.field("ID", "single").value, "");
}

// ---- child forms

TEST(CopiesChild, TickingMakesOneChildCopyAndUntickingRemovesIt) {
  FixtureEngine fx;
  // Entered before the child exists, so the child can only get its 300 (twice 150) by computing
  // its outside source when it is made. The later 200 checks the other road, where a living child
  // follows an edit and goes to 400.
  fx.enter("T2125", "line1", "150");
  // The rebuild counter runs on from the setup, so the checks compare it with this starting count.
  int lists = fx.platform.formListChangedCalls;
  fx.enter("T2125", "T1139_yes", "X");
  ASSERT_EQ(fx.platform.alerts, (std::vector<std::string>{"Child form T1139 is added."}));
  EXPECT_EQ(fx.platform.formListChangedCalls, lists + 1);
  // The cast is needed because the hidden copies are kept on the child form type, not reached
  // through the plain form base.
  auto* childType = dynamic_cast<FormBaseChild*>(fx->tp(0).form("T1139"));
  ASSERT_EQ(fx.copies("T1139"), 1);
  auto* child = dynamic_cast<FormDataChild*>(childType->copy(0));
  ASSERT_NE(child, nullptr);
  FormData& statement = copyOf(fx, "T2125");
  EXPECT_EQ(statement.getChildForm(0), child);
  EXPECT_EQ(statement.getChildForm(1), nullptr);
  EXPECT_EQ(child->parentForm, &statement);
  EXPECT_EQ(child->parentFormName, "T2125");
  // Its outside source was computed when it was made, and follows the statement.
  EXPECT_DOUBLE_EQ(child->field("lineL")->numValue, 300);
  fx.enter("T2125", "line1", "200");
  EXPECT_DOUBLE_EQ(child->field("lineL")->numValue, 400);

  // Gives the statement an amount to lose: unticking must reset this field to "0", not to an empty
  // text.
  fx.enter("T2125", "T1139_lineL", "400");
  fx.platform.alerts.clear();
  lists = fx.platform.formListChangedCalls;
  fx.enter("T2125", "T1139_yes", "");
  EXPECT_EQ(fx.platform.alerts, (std::vector<std::string>{"Child form T1139 is deleted."}));
  EXPECT_EQ(fx.copies("T1139"), 0);
  EXPECT_EQ(statement.getChildForm(0), nullptr);
  // The removed copy is kept as the same object in the hidden list, while the form's own count of
  // copies drops to 0 and the statement's slot becomes null.
  EXPECT_EQ(childType->hideFormDatas, (std::vector<FormData*>{child}));
  EXPECT_EQ(fx.field("T2125", "T1139_lineL").value, "0") << "the amount the child fed goes";
  EXPECT_EQ(fx.platform.formListChangedCalls, lists + 1);

  // Nothing in the slot: nothing happens but the list is rebuilt.
  fx.platform.alerts.clear();
  statement.coupleForms("T1139_yes", "", "T2125", "T1139", 1);
  EXPECT_TRUE(fx.platform.alerts.empty());
  // Two rebuilds since `lists` was last read: one from the unticking, one from this direct call
  // with an empty slot.
  EXPECT_EQ(fx.platform.formListChangedCalls, lists + 2);
}

TEST(CopiesChild, TickingAgainKeepsTheCopyOnce) {
  FixtureEngine fx;
  fx.enter("T2125", "T1139_yes", "X");
  // The lower-case x is a different text from "X", so it counts as a change and the coupling runs
  // a second time. That raises one more alert, but neither a second copy nor a second hidden entry
  // may result.
  fx.enter("T2125", "T1139_yes", "x");
  EXPECT_EQ(fx.platform.alerts.size(), 2u);
  EXPECT_EQ(fx.copies("T1139"), 1);
  EXPECT_EQ(dynamic_cast<FormBaseChild*>(fx->tp(0).form("T1139"))->hideFormDatas.size(), 1u);
}

TEST(CopiesChild, EachStatementCopyHasItsOwnChild) {
  FixtureEngine fx;
  fx.addCopies("T2125", 2);
  fx.enter("T2125", "line1", "10", 0);
  fx.enter("T2125", "line1", "20", 1);
  fx.enter("T2125", "T1139_yes", "X", 0);
  fx.enter("T2125", "T1139_yes", "X", 1);
  FormData* k0 = copyOf(fx, "T2125", 0).getChildForm(0);
  FormData* k1 = copyOf(fx, "T2125", 1).getChildForm(0);
  ASSERT_TRUE(k0 && k1);
  EXPECT_NE(k0, k1);
  // Only the first statement changes: its child goes to 2 × 35 = 70, while the other keeps 2 × 20
  // = 40. A link shared between the children would break one of the two.
  fx.enter("T2125", "line1", "35", 0);
  EXPECT_DOUBLE_EQ(k0->field("lineL")->numValue, 70);
  EXPECT_DOUBLE_EQ(k1->field("lineL")->numValue, 40);
}

TEST(CopiesChild, DeletionNotesOnAFiledReturn) {
  FixtureEngine fx;
  fx->xmlByFormData = [](FormData& c) { return "<" + c.formName() + " L=" + c.field("lineL")->value.str() + ">"; };
  fx.addCopies("T2125", 3);
  for (int c = 0; c < 3; ++c) {
    // The statements get 10, 20 and 30, so their children hold 20, 40 and 60.
    fx.enter("T2125", "line1", std::to_string(10 * (c + 1)), c);
    fx.enter("T2125", "T1139_yes", "X", c);
  }
  // Filed now: copies 0 and 1 existed at filing.
  fx->tp(0).EFileXML = "<reply/>";
  fx.addCopies("T2125", 4);
  fx.enter("T2125", "T1139_yes", "X", 3);
  FormData* late = copyOf(fx, "T2125", 3).getChildForm(0);
  EXPECT_TRUE(late->add4ReFile);
  EXPECT_FALSE(copyOf(fx, "T2125", 1).getChildForm(0)->add4ReFile);

  FormBase& childType = *fx->tp(0).form("T1139");
  fx.enter("T2125", "T1139_yes", "", 3);
  EXPECT_EQ(childType.delFormData4ReFile, "") << "added after filing: no note";
  fx.enter("T2125", "T1139_yes", "", 1);
  // The number before the equals sign counts from 1, so copy 1 is noted as 2, with the XML of the
  // deleted child: 2 × 20 = 40, written with six decimals.
  EXPECT_EQ(childType.delFormData4ReFile, "2=<T1139 L=40.000000>");
  fx.enter("T2125", "T1139_yes", "", 0);
  // Notes are appended in the order of deletion, parted by a bar, and are not sorted by number.
  EXPECT_EQ(childType.delFormData4ReFile, "2=<T1139 L=40.000000>|1=<T1139 L=20.000000>");
  EXPECT_EQ(childType.spouse_delFormData4ReFile, "") << "the spouse's return is not joint";
}

TEST(CopiesChild, TickingAgainAfterFilingKeepsTheDeletionNote) {
  FixtureEngine fx;
  fx->xmlByFormData = [](FormData& c) { return "<" + c.formName() + ">"; };
  fx.enter("T2125", "T1139_yes", "X");
  fx->tp(0).EFileXML = "<reply/>";
  // Any non-empty text ticks this box, and one other than "X" is needed for the entry to count as
  // a change. If this second tick marked the child as added after filing, the deletion below would
  // leave no note.
  fx.enter("T2125", "T1139_yes", "Y");
  EXPECT_FALSE(copyOf(fx, "T2125").getChildForm(0)->add4ReFile) << "it existed at filing";
  fx.enter("T2125", "T1139_yes", "");
  EXPECT_EQ(fx->tp(0).form("T1139")->delFormData4ReFile, "1=<T1139>");
}

TEST(CopiesChild, SpouseFilingIsNotedApart) {
  FixtureEngine fx;
  fx->xmlByFormData = [](FormData& c) { return "<" + c.formName() + ">"; };
  fx->addSpouseReturn();
  fx.enter("T2125", "T1139_yes", "X");
  fx.enter("ID", "ReFile", "1", 0, 1);  // the spouse's return counts as filed
  // Unticked on the first return, which is not filed, so its own list stays empty. The spouse's
  // filing alone is enough for a note, and that goes to the spouse's list.
  fx.enter("T2125", "T1139_yes", "", 0, 0);
  const FormBase& childType = *fx->tp(0).form("T1139");
  EXPECT_EQ(childType.delFormData4ReFile, "");
  EXPECT_EQ(childType.spouse_delFormData4ReFile, "1=<T1139>");
}

// ---- province switch

struct SheetCase {
  const char* note;
  const char* province;
  const char* selfEmploy;
  // A T2203 field that receives 5000 before the switch, or an empty text for none.
  const char* t2203Field;
  bool allOnBefore;
  // The expected used state of each form after the switch, by form name.
  std::map<std::string, bool> after;
};

TEST(CopiesAdjustSheets, TheNewProvincesFormsOnTheOthersOff) {
  const char* const forms[] = {"S10",   "ON428", "ON479", "ON-WSA", "AB428",
                               "ABIL",  "BC428", "BC479", "AB428MJ"};
  // Starting with the province's letters is not enough to be switched: ON-WSA, ABIL and AB428MJ
  // keep the state they had, on or off. S10 goes on for QC and off otherwise. With MJ, an amount
  // in line5219 or column2_BC turns on BC479 but not BC428, next to the residence's own two forms;
  // line5218 does not.
  const SheetCase cases[] = {
      {"to ON", "ON", "", "", true,
       {{"S10", false}, {"ON428", true}, {"ON479", true}, {"ON-WSA", true}, {"AB428", false},
        {"ABIL", true}, {"BC428", false}, {"BC479", false}, {"AB428MJ", true}}},
      {"to ON from nothing on", "ON", "", "", false,
       {{"S10", false}, {"ON428", true}, {"ON479", true}, {"ON-WSA", false}, {"AB428", false},
        {"ABIL", false}, {"BC428", false}, {"BC479", false}, {"AB428MJ", false}}},
      {"to QC", "QC", "", "", true,
       {{"S10", true}, {"ON428", false}, {"ON479", false}, {"ON-WSA", true}, {"AB428", false},
        {"ABIL", true}, {"BC428", false}, {"BC479", false}, {"AB428MJ", true}}},
      {"MJ with a BC line", "ON", "MJ", "line5219", false,
       {{"S10", false}, {"ON428", true}, {"ON479", true}, {"ON-WSA", false}, {"AB428", false},
        {"ABIL", false}, {"BC428", false}, {"BC479", true}, {"AB428MJ", false}}},
      {"MJ with a BC column 2", "ON", "MJ", "column2_BC", false,
       {{"S10", false}, {"ON428", true}, {"ON479", true}, {"ON-WSA", false}, {"AB428", false},
        {"ABIL", false}, {"BC428", false}, {"BC479", true}, {"AB428MJ", false}}},
      {"MJ without BC income", "ON", "MJ", "line5218", true,
       {{"S10", false}, {"ON428", true}, {"ON479", true}, {"ON-WSA", true}, {"AB428", false},
        {"ABIL", true}, {"BC428", false}, {"BC479", false}, {"AB428MJ", true}}},
      {"not one of the thirteen", "", "", "", true,
       {{"S10", false}, {"ON428", false}, {"ON479", false}, {"ON-WSA", true}, {"AB428", false},
        {"ABIL", true}, {"BC428", false}, {"BC479", false}, {"AB428MJ", true}}},
  };
  for (const SheetCase& c : cases) {
    FixtureEngine fx;
    // Every listed form starts in the same state. Starting with all on shows what is switched off
    // or left alone, starting with all off shows what is switched on.
    for (const char* f : forms) fx.setUsed(f, c.allOnBefore);
    // These two amounts must be in place before the province is entered, because the switch reads
    // them at that moment.
    fx.field("ID", "self_employ_province").setFieldValue(c.selfEmploy);
    if (*c.t2203Field) fx.field("T2203", c.t2203Field).setFieldValue("5000");
    // An entry that changes nothing has no side effects: no province is
    // reached by clearing one.
    if (!*c.province) fx.field("ID", "dec31_province").setFieldValue("QC");
    // `enter` runs the ID form's change handler, which sets the current province and adjusts the
    // forms.
    fx.enter("ID", "dec31_province", c.province);
    EXPECT_EQ(fx->currProvince, c.province) << c.note;
    for (const auto& [form, on] : c.after) EXPECT_EQ(fx.used(form), on) << c.note << ": " << form;
  }
}

TEST(CopiesAdjustSheets, AnAllocationAloneSwitchesNoCreditsForm) {
  // Only the edit of a T2203 column 2 switches another jurisdiction's credits
  // form (the scripts hand_opened_moves and column3_alone take that road).
  FixtureEngine fx;
  fx.enter("ID", "dec31_province", "ON");
  fx.enter("ID", "self_employ_province", "MJ");
  EXPECT_TRUE(fx.used("ON479")) << "the residence's own";
  fx->current().addForm("T2203");
  // The order differs from the MJ rows above: there the amount stood ready when the province was
  // entered, here it arrives after the switch has run. Storing and then emptying it must both
  // leave BC479 off.
  fx.field("T2203", "line5219").setFieldValue("5000");
  EXPECT_FALSE(fx.used("BC479"));
  fx.field("T2203", "line5219").setFieldValue("");
  EXPECT_FALSE(fx.used("BC479"));
  EXPECT_TRUE(fx.used("ON479"));
}

TEST(CopiesAdjustSheets, AFormSwitchedOnHasItsOutsideSourcesComputed) {
  FixtureEngine fx;
  // Set directly and not through the ID field, so no switch runs yet and ON428 stays uncomputed
  // while the T4 amount is entered.
  fx->currProvince = "AB";
  fx.enter("T4", "box14", "1000");
  // Skipped for an Alberta resident.
  EXPECT_DOUBLE_EQ(fx.num("ON428", "line1"), 0);
  // Turning the form on must also fetch what was skipped: nothing touches box14 again, so without
  // that step line1 would stay at 0 instead of 1000.
  copyOf(fx, "ID").adjustSheets("ON");
  EXPECT_TRUE(fx.used("ON428"));
  EXPECT_DOUBLE_EQ(fx.num("ON428", "line1"), 1000);
  EXPECT_DOUBLE_EQ(fx.num("BC428", "line1"), 0) << "switched off, not computed";
}

}  // namespace
}  // namespace qbl
