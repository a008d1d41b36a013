// Deleting copies, clearing every form, and the small helpers beside them.
#include <gtest/gtest.h>

#include "engine/fixture.h"

namespace qbl {
namespace {

using testing::FixtureEngine;

// Gives the copy itself, not its place in the list, so a test can keep its address and recognise
// the copy after a deletion has shifted the others. The copy must exist: the pointer is followed
// unchecked.
FormData& copyOf(FixtureEngine& fx, const char* form, int copy = 0, int ret = 0) {
  return *fx->tp(ret).form(form)->copy(copy);
}

// Three T4 slips of 100, 200 and 300.
void threeSlips(FixtureEngine& fx) {
  // The number is the total wanted, not how many to add: a later call with 4 brings these three to
  // four.
  fx.addCopies("T4", 3);
  for (int c = 0; c < 3; ++c) fx.enter("T4", "box14", std::to_string(100 * (c + 1)), c);
  ASSERT_DOUBLE_EQ(fx.num("T1", "line101"), 600);
}

// Puts the box14 amount in the text, so a note tells which slip was deleted and shows that it was
// taken before the slip was emptied. Tests that delete other forms use a function that writes the
// form name alone.
std::string slipXml(FormData& c) { return "<" + c.formName() + " " + c.field("box14")->value.str() + ">"; }

// ---- deleting one copy

TEST(ClearingDelete, TheOnlyCopyOfAnOptionalFormIsEmptiedAndSwitchedOff) {
  FixtureEngine fx;
  fx.setUsed("T4", true);
  fx.enter("T4", "box14", "500");
  fx.enter("T4", "box87", "20");
  // A form type keeps at least one copy here, so deleting the only one empties its fields and
  // clears the used mark; the count stays at 1.
  fx->deleForm("T4", 0);
  EXPECT_EQ(fx.copies("T4"), 1);
  EXPECT_EQ(fx.field("T4", "box14").value, "");
  EXPECT_EQ(fx.field("T4", "box87").value, "");
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 0);
  EXPECT_FALSE(fx.used("T4"));
  // The next form of the list that is always shown.
  EXPECT_EQ(fx->currForm, "WS");
  EXPECT_EQ(fx->currFormIndex, 0);
  EXPECT_EQ(fx->currPageIndex, 1);
  EXPECT_FALSE(fx->saved);
}

TEST(ClearingDelete, EmptyingKeepsStartingValuesOnPagesAndComputedFields) {
  FixtureEngine fx;
  fx.enter("WS", "a", "5");
  fx.enter("WS", "entered_start", "6");
  fx.enter("WS", "country", "France");
  fx.enter("WS", "name", "Lee");
  fx->deleForm("WS", 0);
  EXPECT_EQ(fx.field("WS", "a").value, "");
  EXPECT_DOUBLE_EQ(fx.num("WS", "b"), 1) << "recomputed from the emptied amount, not emptied";
  EXPECT_EQ(fx.field("WS", "name").value, "");
  EXPECT_EQ(fx.field("WS", "name_copy").value, "");
  // The entered 6 survives a deletion, unlike in clearForms, which puts this field back to the
  // form's own 12.
  EXPECT_DOUBLE_EQ(fx.num("WS", "entered_start"), 6) << "a starting value on a page is kept";
  EXPECT_EQ(fx.field("WS", "inner_start").value, "") << "an inner starting value is emptied";
  EXPECT_EQ(fx.field("WS", "country").value, "Canada") << "the form's starting values are set again";
}

TEST(ClearingDelete, DeletingCopyZeroMovesOutsideLinksToTheNextCopy) {
  FixtureEngine fx;
  threeSlips(fx);
  // Both addresses are taken before the deletion, as the indexes mean other copies after it.
  FormData* oldFirst = &copyOf(fx, "T4", 0);
  FormData* oldSecond = &copyOf(fx, "T4", 1);
  fx->deleForm("T4", 0);
  ASSERT_EQ(fx.copies("T4"), 2);
  EXPECT_EQ(&copyOf(fx, "T4", 0), oldSecond);
  // The removed first copy is kept here rather than destroyed, and it stays the one kept when copy
  // 0 is removed again below.
  EXPECT_EQ(fx->tp(0).form("T4")->calculationForm, oldFirst);
  // The key still carries the form name and field, but it must now lead to the field of the copy
  // that moved up to index 0. Were it left on the removed copy, entries in the new first slip
  // would not reach line101.
  EXPECT_EQ(fx.field("T1", "line101").calculationLocal.srcField.find("T4+box14_1"), oldSecond->field("box14_1"));
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 500);
  EXPECT_EQ(fx->currForm, "T4");
  EXPECT_EQ(fx->currFormIndex, 0);

  fx.enter("T4", "box14", "250", 0);
  // 250 + 300; the entry below on copy 1 then makes it 250 + 400 = 650.
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 550);
  fx.enter("T4", "box14", "400", 1);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 650);
  EXPECT_DOUBLE_EQ(fx.num("T4", "total", 1), 650);

  // A second removal of copy 0 keeps the first removed copy.
  fx->deleForm("T4", 0);
  EXPECT_EQ(fx->tp(0).form("T4")->calculationForm, oldFirst);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 400);
  fx.enter("T4", "box14", "410", 0);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 410);
}

TEST(ClearingDelete, DeletingCopyZeroOfAShareSlipMovesTheShareLink) {
  FixtureEngine fx;
  fx.addCopies("T5", 2);
  fx.enter("T5", "box13", "100", 0);
  fx.enter("T5", "box13", "1000", 1);
  fx->deleForm("T5", 0);
  // Without a percentage the whole 1,000 counts; entering 30 below brings it to 1,000 x 30% = 300,
  // so the percentage link has moved along with the amount link.
  EXPECT_DOUBLE_EQ(fx.num("T1", "line121"), 1000);
  fx.enter("T5", "percentage", "30", 0);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line121"), 300);
}

// The editor keeps the deleted index if a copy has moved up into it, and steps back one if the
// last copy went. Deleting index 2 of three shows 1 and leaves 100 + 200 = 300; deleting index 1
// shows the former third slip and leaves 100 + 300 = 400.
TEST(ClearingDelete, TheEditorStaysOnTheCopyOrTheOneBefore) {
  const struct {
    int deleted;
    int shown;
    double line101;
  } cases[] = {{2, 1, 300}, {1, 1, 400}, {0, 0, 500}};
  for (const auto& c : cases) {
    FixtureEngine fx;
    threeSlips(fx);
    fx->deleForm("T4", c.deleted);
    EXPECT_EQ(fx.copies("T4"), 2) << c.deleted;
    EXPECT_EQ(fx->currFormIndex, c.shown) << c.deleted;
    EXPECT_EQ(fx->currPageIndex, 1);
    EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), c.line101) << c.deleted;
  }
}

// A note is the copy's number, counted from 1 at the moment of deletion, then "=" and its XML,
// with "|" between notes. Since later copies move up, a number can come twice: the slips of 100
// and 300 are both noted as 1, and only the XML tells them apart.
TEST(ClearingDelete, AFiledReturnNotesEachDeletedCopy) {
  FixtureEngine fx;
  fx->xmlByFormData = slipXml;
  threeSlips(fx);
  // A text here marks the return as filed. It is set after the three slips exist, so they count as
  // filed, while the fourth, added later, leaves no note when it is deleted.
  fx->tp(0).EFileXML = "<reply/>";
  fx.addCopies("T4", 4);  // added after filing
  fx.enter("T4", "box14", "900", 3);
  fx->deleForm("T4", 3);
  const FormBase& t4 = *fx->tp(0).form("T4");
  EXPECT_EQ(t4.delFormData4ReFile, "");
  fx->deleForm("T4", 1);
  EXPECT_EQ(t4.delFormData4ReFile, "2=<T4 200>");
  fx->deleForm("T4", 0);
  EXPECT_EQ(t4.delFormData4ReFile, "2=<T4 200>|1=<T4 100>");
  // The last copy is emptied, not removed, and noted all the same.
  fx->deleForm("T4", 0);
  EXPECT_EQ(t4.delFormData4ReFile, "2=<T4 200>|1=<T4 100>|1=<T4 300>");
  EXPECT_EQ(t4.spouse_delFormData4ReFile, "");
}

TEST(ClearingDelete, TheSpousesFilingIsNotedApart) {
  FixtureEngine fx;
  fx->xmlByFormData = slipXml;
  fx->addSpouseReturn();
  threeSlips(fx);
  // Only the spouse's return is filed, yet the slip is deleted from the taxpayer's. The note goes
  // to the spouse_ list of the taxpayer's own form, and the plain list stays empty.
  fx->tp(1).EFileXML = "<reply/>";
  fx->deleForm("T4", 2);
  const FormBase& t4 = *fx->tp(0).form("T4");
  EXPECT_EQ(t4.delFormData4ReFile, "");
  EXPECT_EQ(t4.spouse_delFormData4ReFile, "3=<T4 300>");
}

// A date is set only if the matching filing date was there: T1135 and T1135A follow T1135Netfiled,
// the T4 follows returnNetfiled. The crossed pairs and the return never filed set nothing.
TEST(ClearingDelete, AmendedDateOnANetfiledReturn) {
  const struct {
    const char* form;
    const char* netfiled;  // the ID field set before deleting
    const char* amended;   // the ID field that gets today's date, or ""
  } cases[] = {
      {"T4", "returnNetfiled", "returnAmended"},
      {"T4", "T1135Netfiled", ""},
      {"T1135", "T1135Netfiled", "T1135Amended"},
      {"T1135A", "T1135Netfiled", "T1135Amended"},
      {"T1135A", "returnNetfiled", ""},
      {"T4", "", ""},
  };
  for (const auto& c : cases) {
    FixtureEngine fx;
    fx.setUsed(c.form, true);
    if (*c.netfiled) fx.field("ID", c.netfiled).setFieldValue("2018-03-01");
    fx->deleForm(c.form, 0);
    // Both date fields are read in each case, so a date written to the wrong one fails as well as
    // a missing one.
    for (const char* f : {"returnAmended", "T1135Amended"}) {
      const std::string want = std::string(c.amended) == f ? fx->todayText() : "";
      EXPECT_EQ(fx.field("ID", f).value, want) << c.form << " " << c.netfiled << ": " << f;
    }
  }
}

// A T5 split between the two returns, linked both ways. The halves stand at different indexes, 0
// and 1, so the spouse's half can be found only through spouseForm. The spouse has two copies, so
// deleting one removes it instead of emptying it.
struct LinkedSlips {
  FixtureEngine fx;
  FormData* mine = nullptr;
  FormData* theirs = nullptr;
  LinkedSlips() {
    fx->addSpouseReturn();
    fx.addCopies("T5", 2, 1);
    fx.enter("T5", "percentage", "50", 1, 1);
    // deleForm takes no return number: it works on the current return, which must therefore be the
    // taxpayer's.
    fx->currTaxpayer = 0;
    mine = &copyOf(fx, "T5", 0, 0);
    theirs = &copyOf(fx, "T5", 1, 1);
    mine->spouseForm = theirs;
    theirs->spouseForm = mine;
  }
};

const char* const kSplitQuestion =
    "You have split the T5 with your spouse. Do you also want to delete it from your spouse return?";

TEST(ClearingDelete, ASplitSlipAnsweredNoStaysWithTheSpouseUnshared) {
  LinkedSlips s;
  // The answer is given beforehand, since the question is asked inside deleForm: 0 is no, 1 is
  // yes.
  s.fx.platform.answer(0);
  s.fx->deleForm("T5", 0);
  EXPECT_EQ(s.fx.platform.alerts, (std::vector<std::string>{kSplitQuestion}));
  EXPECT_EQ(s.fx.copies("T5", 1), 2);
  // The share of 50 is emptied, so the slip that stays counts in full for the spouse.
  EXPECT_EQ(s.theirs->field("percentage")->value, "");
  EXPECT_EQ(s.theirs->spouseForm, nullptr);
  EXPECT_EQ(s.mine->spouseForm, nullptr);
}

TEST(ClearingDelete, ASplitSlipAnsweredYesGoesFromBothReturns) {
  LinkedSlips s;
  s.fx->tp(1).EFileXML = "<reply/>";
  s.fx->xmlByFormData = [](FormData& c) { return "<" + c.formName() + ">"; };
  s.fx.platform.answer(1);
  s.fx->deleForm("T5", 0);
  EXPECT_EQ(s.fx.platform.alerts, (std::vector<std::string>{kSplitQuestion}));
  ASSERT_EQ(s.fx.copies("T5", 1), 1);
  EXPECT_NE(&copyOf(s.fx, "T5", 0, 1), s.theirs);
  // The removed half is still read here, so deleForm has to take a copy off its form without
  // destroying it.
  EXPECT_EQ(s.theirs->spouseForm, nullptr);
  EXPECT_EQ(s.mine->spouseForm, nullptr);
  EXPECT_EQ(s.fx->tp(1).form("T5")->delFormData4ReFile, "2=<T5>") << "noted on the spouse's own return";
  // The deletion in the spouse's return must leave the taxpayer's as the current one.
  EXPECT_EQ(s.fx->currTaxpayer, 0);
  // The taxpayer's only copy was emptied last: the editor moves on from it.
  EXPECT_EQ(s.fx->currForm, "WS");
}

TEST(ClearingDelete, TheOnlyT2203SwitchesOffTheMultipleJurisdictionForms) {
  FixtureEngine fx;
  for (const char* f : {"T2203", "AB428MJ", "S5AMJ", "ON428"}) fx.setUsed(f, true);
  fx.enter("T2203", "line5218", "2000");
  fx->deleForm("T2203", 0);
  EXPECT_FALSE(fx.used("T2203"));
  EXPECT_EQ(fx.field("T2203", "line5218").value, "");
  EXPECT_FALSE(fx.used("AB428MJ"));
  // A name ending in MJ is not enough to be switched off: S5AMJ stays in use, as does ON428.
  EXPECT_TRUE(fx.used("S5AMJ"));
  EXPECT_TRUE(fx.used("ON428"));
}

TEST(ClearingDelete, AStatementTakesItsChildCopiesAlong) {
  FixtureEngine fx;
  fx.addCopies("T2125", 2);
  fx.enter("T2125", "line1", "10", 0);
  fx.enter("T2125", "line1", "20", 1);
  // Entering the mark makes the statement's T1139 child copy, which is why getChildForm can be
  // read just below.
  fx.enter("T2125", "T1139_yes", "X", 0);
  fx.enter("T2125", "T1139_yes", "X", 1);
  FormData* k0 = copyOf(fx, "T2125", 0).getChildForm(0);
  FormData* k1 = copyOf(fx, "T2125", 1).getChildForm(0);
  auto* childType = dynamic_cast<FormBaseChild*>(fx->tp(0).form("T1139"));

  fx->deleForm("T2125", 1);
  // A child copy stands in two lists, and both must lose it; otherwise the deleted statement's
  // child would still be counted or reached.
  EXPECT_EQ(childType->formDatas, (std::vector<FormData*>{k0}));
  EXPECT_EQ(childType->hideFormDatas, (std::vector<FormData*>{k0}));
  // 2 x 20 from the deleted statement. The child is read after its removal, through the address
  // kept above.
  EXPECT_EQ(k1->field("lineL")->value, "40.000000") << "a computed field is not emptied";
  // The remaining statement's child still follows it.
  fx.enter("T2125", "line1", "35", 0);
  EXPECT_DOUBLE_EQ(k0->field("lineL")->numValue, 70);
}

// ---- clearing every form

struct ClientWithSpouse {
  // Both returns get the same entries, three T4 slips of 1,000, 2,000 and 3,000 among them, so
  // each test can check the two in one loop. Both are marked as filed last, with an XML function
  // in place, so that copies removed in clearing would leave notes if clearing did not wipe or
  // prevent them.
  FixtureEngine fx;
  ClientWithSpouse() {
    fx->xmlByFormData = [](FormData& c) { return "<" + c.formName() + ">"; };
    fx->addSpouseReturn();
    for (int r = 0; r < 2; ++r) {
      fx.addCopies("T4", 3, r);
      for (int c = 0; c < 3; ++c) fx.enter("T4", "box14", std::to_string(1000 * (c + 1)), c, r);
      fx.enter("WS", "a", "5", 0, r);
      fx.enter("WS", "country", "France", 0, r);
      fx.enter("WS", "entered_start", "6", 0, r);
      fx.enter("T1", "line_start", "800", 0, r);
      fx.enter("T2125", "T1139_yes", "X", 0, r);
      fx.enter("ID", "married", "X", 0, r);
      fx.enter("ID", "dec31_province", "ON", 0, r);
    }
    fx.addCopies("T5", 2, 0);
    fx.addCopies("T5", 2, 1);
    copyOf(fx, "T5", 1, 0).spouseForm = &copyOf(fx, "T5", 1, 1);
    copyOf(fx, "T5", 1, 1).spouseForm = &copyOf(fx, "T5", 1, 0);
    fx->tp(0).EFileXML = "<reply/>";
    fx->tp(1).EFileXML = "<reply/>";
    // Starts on the spouse's return, so a test can see clearForms bring the editor back to return
    // 0.
    fx->currTaxpayer = 1;
  }
};

TEST(ClearingClearForms, EnteredValuesGoStartingValuesAndComputedFieldsStay) {
  ClientWithSpouse c;
  FixtureEngine& fx = c.fx;
  // 1,000 + 2,000 + 3,000 from the spouse's slips, and line_half is half of the entered 800. These
  // prove the links worked before clearing, so the empty values below mean something.
  ASSERT_DOUBLE_EQ(fx.num("ID", "spouse_net_income", 0, 0), 6000);
  ASSERT_DOUBLE_EQ(fx.num("T1", "line_half", 0, 1), 400);
  fx->clearForms();
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(fx.field("T4", "box14", 0, r).value, "") << r;
    EXPECT_EQ(fx.field("ID", "married", 0, r).value, "") << r;
    EXPECT_EQ(fx.field("WS", "a", 0, r).value, "") << r;
    EXPECT_DOUBLE_EQ(fx.num("T1", "line101", 0, r), 0) << r;
    // A starting value the preparer changed goes back to the form's own, and
    // what is computed from it follows: no client's edits reach the next one.
    EXPECT_DOUBLE_EQ(fx.num("T1", "line_start", 0, r), 500) << r;
    EXPECT_DOUBLE_EQ(fx.num("T1", "line_half", 0, r), 250) << r;
    EXPECT_DOUBLE_EQ(fx.num("WS", "entered_start", 0, r), 12) << r;
    EXPECT_EQ(fx.field("WS", "country", 0, r).value, "Canada") << r;
    // Spouse fields are emptied, not recomputed.
    EXPECT_EQ(fx.field("ID", "spouse_net_income", 0, r).value, "") << r;
    EXPECT_EQ(fx.field("T1", "line116", 0, r).value, "") << r;
  }
}

TEST(ClearingClearForms, OneCopyOfEachFormNoChildNoLinkNoNote) {
  ClientWithSpouse c;
  FixtureEngine& fx = c.fx;
  fx->clearForms();
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(fx.copies("T4", r), 1) << r;
    EXPECT_EQ(fx.copies("T5", r), 1) << r;
    // Child copies go down to none, not to one: they exist only while a statement calls for them.
    EXPECT_EQ(fx.copies("T1139", r), 0) << r;
    EXPECT_TRUE(dynamic_cast<FormBaseChild*>(fx->tp(r).form("T1139"))->hideFormDatas.empty()) << r;
    EXPECT_EQ(copyOf(fx, "T2125", 0, r).getChildForm(0), nullptr) << r;
    EXPECT_EQ(copyOf(fx, "T5", 0, r).spouseForm, nullptr) << r;
    EXPECT_FALSE(fx.used("T4", r)) << r;
    EXPECT_FALSE(fx.used("ON428", r)) << r;
    for (const auto& f : fx->tp(r).allForms) {
      // Both returns were filed, yet no note or refiling mark may stay behind, or the next
      // client's filing would carry this one's deletions.
      EXPECT_EQ(f->delFormData4ReFile, "") << f->formName << " on return " << r;
      EXPECT_EQ(f->spouse_delFormData4ReFile, "") << f->formName << " on return " << r;
      for (const FormData* copy : f->formDatas) {
        EXPECT_FALSE(copy->add4ReFile) << f->formName;
        EXPECT_FALSE(copy->spouse_add4ReFile) << f->formName;
        EXPECT_EQ(copy->fields4ReFile, "") << f->formName;
        EXPECT_EQ(copy->spouse_fields4ReFile, "") << f->formName;
      }
    }
  }
  EXPECT_EQ(fx->currTaxpayer, 0);
  EXPECT_EQ(fx->visitedProvince.count(), 0);
  EXPECT_FALSE(fx->clearing);
  EXPECT_FALSE(fx->inBatch);
}

TEST(ClearingClearForms, ShowsClearingFormsAndNothingElse) {
  ClientWithSpouse c;
  // Drops what the setup displayed, so the list below holds the messages of clearing alone; the
  // redraws are counted from a starting figure for the same reason.
  c.fx.platform.statuses.clear();
  const int redraws = c.fx.platform.restoreValueCalls;
  c.fx->clearForms();
  EXPECT_EQ(c.fx.platform.statuses, (std::vector<std::string>{"Clearing forms...", ""}));
  EXPECT_EQ(c.fx.platform.restoreValueCalls, redraws + 1);
}

// With taxpayerNumber at 1 the second return is out of use but still holds its entries. Clearing
// covers it all the same, so nothing turns up when a spouse is added later.
TEST(ClearingClearForms, TheSpousesReturnIsClearedEvenWhenTheReturnIsSingle) {
  ClientWithSpouse c;
  FixtureEngine& fx = c.fx;
  fx->taxpayerNumber = 1;
  fx->clearForms();
  EXPECT_EQ(fx.field("T4", "box14", 0, 1).value, "");
  EXPECT_EQ(fx.copies("T4", 1), 1);
  EXPECT_EQ(fx.field("ID", "married", 0, 1).value, "");
  EXPECT_DOUBLE_EQ(fx.num("T1", "line236", 0, 1), 0);
  EXPECT_EQ(fx.copies("T1139", 1), 0);
  EXPECT_EQ(copyOf(fx, "T5", 0, 1).spouseForm, nullptr);
}

// Links, spouse links and child slots that lead to a copy its form type no
// longer holds.
int linksIntoRemovedCopies(Engine& e) {
  int n = 0;
  auto held = [](const FormData* c) { return c && c->parent->holds(c); };
  auto count = [&](const SrcFields& s) {
    for (const LinkMap* m : {&s.srcField, &s.destField})
      for (const auto& [key, f] : *m)
        if (f && !held(f->parent)) ++n;
  };
  for (int r = 0; r < 2; ++r)
    for (const auto& f : e.tp(r).allForms) {
      for (const auto& links : f->calculation) count(*links);
      for (const FormData* c : f->formDatas) {
        for (const auto& fd : c->fieldDatas.declared()) count(fd->calculationLocal);
        if (c->spouseForm && !held(c->spouseForm)) ++n;
        for (const FormData* k : c->childForms)
          if (k && !held(k)) ++n;
      }
    }
  return n;
}

TEST(ClearingClearForms, FreesTheRemovedCopiesOnceNoLinkLeadsToThem) {
  ClientWithSpouse c;
  FixtureEngine& fx = c.fx;
  // A removed first copy kept alive for the links that pointed at it.
  fx->currTaxpayer = 0;
  fx->deleForm("T4", 0);
  ASSERT_NE(fx->tp(0).form("T4")->calculationForm, nullptr);
  // Counted after the deletion: the removed first T4 is still alive then, kept in calculationForm,
  // and so is among the copies to be freed.
  const std::size_t before = FormData::liveCount();
  fx->clearForms();
  // Per return: two T4 copies (the taxpayer's removed first one among them),
  // the T1139 child copy and the second T5.
  EXPECT_EQ(FormData::liveCount(), before - 2 * 4);
  EXPECT_EQ(fx->tp(0).form("T4")->calculationForm, nullptr);
  EXPECT_EQ(linksIntoRemovedCopies(*fx), 0);
  // The links that stay still carry every change.
  for (int r = 0; r < 2; ++r) {
    fx.enter("T4", "box14", "70", 0, r);
    fx.addCopies("T4", 2, r);
    fx.enter("T4", "box14", "30", 1, r);
    // 70 + 30 over the old first slip and a newly added one; the new T1139 copy below gets 2 x 35
    // = 70.
    EXPECT_DOUBLE_EQ(fx.num("T1", "line101", 0, r), 100) << r;
    fx.enter("T2125", "T1139_yes", "X", 0, r);
    fx.enter("T2125", "line1", "35", 0, r);
    EXPECT_DOUBLE_EQ(fx->tp(r).form("T1139")->copy(0)->field("lineL")->numValue, 70) << r;
  }
}

TEST(ClearingClearForms, NewReturnLeavesNothingOfThePreviousClient) {
  ClientWithSpouse c;
  FixtureEngine& fx = c.fx;
  fx->newReturn();
  EXPECT_EQ(fx->taxpayerNumber, 1);
  for (int r = 0; r < 2; ++r) {
    EXPECT_DOUBLE_EQ(fx.num("T1", "line236", 0, r), 0) << r;
    EXPECT_EQ(fx.copies("T4", r), 1) << r;
  }
  // The next client's entries compute as usual.
  fx.enter("T4", "box14", "1234.56");
  EXPECT_DOUBLE_EQ(fx.num("T1", "line236", 0, 0), 1234.56);
}

// ---- helpers

TEST(ClearingHelpers, FormVisibleByKindAndUse) {
  // An optional form shows only where it is in use, so ON428 is visible on return 0 and not on
  // return 1. A name not in the list counts as visible, but a return that does not exist, or an
  // engine not started, has nothing visible.
  FixtureEngine fx;
  fx.setUsed("ON428", true);
  const struct {
    int ret;
    const char* form;
    bool visible;
  } cases[] = {
      {0, "ID", true},     {0, "T1139", false}, {0, "ON428", true}, {1, "ON428", false},
      {0, "T4", false},    {0, "NOSUCH", true}, {0, "T5008", true}, {2, "ID", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fx->formVisible(c.ret, c.form), c.visible) << c.form << " " << c.ret;

  FixtureEngine unstarted(false);
  EXPECT_FALSE(unstarted->formVisible(0, "ID")) << "an empty list";
}

// Reading starts after the first blank: "T4(1) (5)" gives 5 and "T4 (2) (5)" gives 2. Without a
// blank the result is -1; with one but no number in brackets it is 0. Digits are taken up to the
// first other character, so 12.9 gives 12 and 1e3 gives 1.
TEST(ClearingHelpers, ExtractNumberReadsTheCopyLabel) {
  const struct {
    const char* text;
    int number;
  } cases[] = {
      {"T4 (3)", 3},        {"T4 (12)", 12},       {"T4(3)", -1},     {"", -1},
      {"T4 3", 0},          {"T4 )3(", 0},         {"T4 (x)", 0},     {"T4 (-2)", -2},
      {"T4 ( 7)", 7},       {"T4 (12.9)", 12},     {"T4 (1e3)", 1},   {"T4(1) (5)", 5},
      {"T4 (2) (5)", 2},    {"T4 (", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(extractNumber(c.text), c.number) << '"' << c.text << '"';
}

// The whole name must match, letter case included: "T4E" and "T4A(P)" begin like listed slips and
// are still refused.
TEST(ClearingHelpers, SlipsWithATaxDataMessage) {
  for (const char* f : {"T3", "T4", "T4A", "T4RSP", "T4RIF", "T5"}) EXPECT_TRUE(Engine::isAFRMsgSlip(f)) << f;
  for (const char* f : {"T5008", "t4", "", "T4A(P)", "T4E", "RL_1"}) EXPECT_FALSE(Engine::isAFRMsgSlip(f)) << f;
}

}  // namespace
}  // namespace qbl
