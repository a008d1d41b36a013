// The navigation pane's and the Form menu's rules over the shipped forms,
// with scripted answers instead of message boxes.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/headless.h"
#include "editor/navigation.h"

namespace qbl {
namespace {

// Each test gets a new engine over the shipped forms. The platform is declared before the engine,
// so it is destroyed after it, and the pointer in the config stays valid for the engine's whole
// life.
struct Returns : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  void SetUp() override {
    EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = &platform;
    e = std::make_unique<Engine>(config);
    e->startUp();
    e->initDone = true;
  }
  // Writes to the first copy (index 0) of the form; `ret` picks the return, 0 being the taxpayer's
  // and 1 the spouse's.
  void set(const char* form, const char* field, const std::string& value, int ret = 0) {
    e->setFieldValue(value, field, form, 0, ret);
  }
  void identify(const char* status = "married") {
    set("ID", status, "X");
    set("ID", "DOB_year", "1980");
    set("ID", "dec31_province", "ON");
  }
};

// The prefix alone does not decide: T4A(OAS) is a slip but T4164 is not, and T5008 is one but
// T5004 is not. Case counts too, so "t4" is no slip.
TEST(Navigation, SlipsAreNamedByTheirFirstLetters) {
  struct Case {
    const char* form;
    bool slip;
  };
  const Case cases[] = {{"T4", true},     {"T4A(OAS)", true}, {"T4164", false}, {"T3", true},    {"T5", true},
                        {"T5004", false}, {"T5008", true},    {"RC62", true},   {"T2202A", true}, {"T1", false},
                        {"S3", false},    {"t4", false}};
  for (const Case& c : cases) EXPECT_EQ(isSlip(c.form), c.slip) << c.form;
}

// Labels count copies from 1 and the engine from 0, so "T4 (3)" gives index 2. Leading blanks are
// dropped, and a label without a number means copy 0.
TEST(Navigation, LabelsNameTheCopyAndOpenItAgain) {
  struct Case {
    const char* label;
    const char* form;
    int copy;
  };
  const Case cases[] = {{"T4 (3)", "T4", 2}, {"  T1139 (1)", "T1139", 0}, {"ID", "ID", 0}, {"  ON428MJ", "ON428MJ", 0}};
  for (const Case& c : cases) {
    const LabelRef r = parseLabel(c.label);
    EXPECT_EQ(r.form, c.form) << c.label;
    EXPECT_EQ(r.copyIndex, c.copy) << c.label;
  }
}

TEST_F(Returns, TheFormListShowsEveryCopyOfTheFormsInUse) {
  const auto before = formListLabels(*e);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.front(), "ID");
  EXPECT_EQ(std::count(before.begin(), before.end(), "S3 (1)"), 1);
  EXPECT_EQ(std::count(before.begin(), before.end(), "T4 (1)"), 0);

  // Switching the form on and then adding one leaves two copies in all, which must stand next to
  // each other in the list.
  switchFormOn(*e, "T4");
  e->current().addForm("T4");
  const auto after = formListLabels(*e);
  const auto t4 = std::find(after.begin(), after.end(), "T4 (1)");
  ASSERT_NE(t4, after.end());
  // Checked before the next entry is read, since "T4 (1)" could be the last one.
  ASSERT_NE(t4 + 1, after.end());
  EXPECT_EQ(*(t4 + 1), "T4 (2)");
  EXPECT_EQ(copyLabel(*e, "T4", 1), "T4 (2)");
  // A form such as T1 gets no number in its label, even when a copy index is given.
  EXPECT_EQ(copyLabel(*e, "T1", 0), "T1");

  // What can be switched on comes in two lists, and a slip stands only among the slips. S10 is not
  // offered among the forms here.
  const OptionalForms optional = optionalForms(*e);
  EXPECT_EQ(optional.forms.front(), "S3");
  EXPECT_NE(std::find(optional.slips.begin(), optional.slips.end(), "T4"), optional.slips.end());
  EXPECT_EQ(std::find(optional.forms.begin(), optional.forms.end(), "T4"), optional.forms.end());
  EXPECT_EQ(std::find(optional.forms.begin(), optional.forms.end(), "S10"), optional.forms.end());
}

// The checks run in order, and the first that fails gives the message: no status, then no couple,
// then no province. An empty text means the spouse's return may be made.
TEST_F(Returns, TheSpousesReturnNeedsACoupleAndAProvince) {
  EXPECT_EQ(spouseReturnRefusal(*e), "Enter your marital status on form ID.");
  set("ID", "single", "X");
  EXPECT_TRUE(spouseReturnRefusal(*e).starts_with("Your marital status on December 31 is not married"));
  set("APPENDIX", "marriageChange", "X");
  set("APPENDIX", "commonLawThisYear", "X");
  EXPECT_TRUE(spouseReturnRefusal(*e).starts_with("Select your residence on December 31 on form ID."));
  set("ID", "dec31_province", "ON");
  EXPECT_EQ(spouseReturnRefusal(*e), "");
  // "single" is still marked on ID; the two APPENDIX marks alone turn the refused status into a
  // couple, with code 62.
  EXPECT_EQ(maritalStatusCode(*e), 62);
}

TEST_F(Returns, JoiningFillsTheSpousesIdentificationFromTheTaxpayers) {
  identify();
  set("ID", "spouse_SIN", "046454286");
  set("ID", "spouse_first_name", "Paul");
  set("ID", "city", "Ottawa");
  set("ID", "spouse_DOB_month", "7");
  // Married with no mark on the APPENDIX gives code 10, which the joining takes as its argument.
  ASSERT_EQ(maritalStatusCode(*e), 10);
  joinSpouseReturn(*e, 10);

  // Joining also moves the user to the new return: index 1 is now the current one. Tests that go
  // on with the taxpayer's return must set currTaxpayer back to 0.
  EXPECT_EQ(e->taxpayerNumber, 2);
  EXPECT_EQ(e->currTaxpayer, 1);
  EXPECT_FALSE(e->inBatch);
  EXPECT_EQ(e->getText("SIN", "ID", 0, 1), "046454286");
  EXPECT_EQ(e->getText("first_name", "ID", 0, 1), "Paul");
  EXPECT_EQ(e->getText("city", "ID", 0, 1), "Ottawa");
  EXPECT_EQ(e->findField("DOB_year", "ID", 0, 1)->value, "0");  // empty is written as 0
  // The spouse_ fields of the taxpayer's ID land in the spouse's own fields, so month 7 arrives
  // here. The year was never entered for the spouse, and the taxpayer's 1980 is not taken for it.
  EXPECT_EQ(e->getNum("DOB_month", "ID", 0, 1), 7);
  EXPECT_EQ(e->getText("married", "ID", 0, 1), "X");
  EXPECT_EQ(e->getText("dec31_province", "ID", 0, 1), "ON");
  // The province's own forms are on in the spouse's return, not its worksheet.
  const formlist& list = e->tp(1).formList;
  EXPECT_TRUE(list.getFormUsed(list.find("ON428")));
  EXPECT_FALSE(list.getFormUsed(list.find("ON-WSA")));
  // The spouse's SIN field of the taxpayer now reads the spouse's return.
  EXPECT_EQ(e->getText("spouse_SIN", "ID", 0, 0), "046454286");
}

TEST_F(Returns, ACoupleMarriedThisYearGetsTheAppendixMarks) {
  set("ID", "common_law", "X");
  set("APPENDIX", "marriedThisYear", "X");
  set("ID", "dec31_province", "AB");
  // The code is worked out before the joining, while the taxpayer's return is still the current
  // one. Common law plus marriedThisYear gives 21.
  const int code = maritalStatusCode(*e);
  EXPECT_EQ(code, 21);
  joinSpouseReturn(*e, code);
  EXPECT_EQ(e->getText("common_law", "ID", 0, 1), "X");
  // Only marriedThisYear was marked for the taxpayer; the spouse's APPENDIX gets marriageChange
  // along with it.
  EXPECT_EQ(e->getText("marriageChange", "APPENDIX", 0, 1), "X");
  EXPECT_EQ(e->getText("marriedThisYear", "APPENDIX", 0, 1), "X");
  const formlist& list = e->tp(1).formList;
  EXPECT_FALSE(list.getFormUsed(list.find("ABIL")));
}

TEST_F(Returns, AQuebecCouplesSpouseGetsScheduleTen) {
  set("ID", "married", "X");
  e->enterValue(*e->findField("dec31_province", "ID", 0, 0), "QC");  // as typed: the province switch runs
  const formlist& mine = e->tp(0).formList;
  // The taxpayer must have S10 first, or finding it in the spouse's return would say nothing about
  // the joining.
  ASSERT_TRUE(mine.getFormUsed(mine.find("S10")));
  joinSpouseReturn(*e, maritalStatusCode(*e));
  const formlist& spouse = e->tp(1).formList;
  EXPECT_TRUE(spouse.getFormUsed(spouse.find("S10")));
}

// The answer depends on the copy and the province: the first S3 must stay but a second may go, and
// ON428 is kept while Ontario is the province although AB428 can be deleted.
TEST_F(Returns, ProtectedCopiesCannotBeDeleted) {
  set("ID", "dec31_province", "ON");
  ASSERT_EQ(e->currProvince, "ON");
  struct Case {
    const char* label;
    bool ok;
  };
  const Case cases[] = {{"ID", false},  {"S3 (1)", false},     {"S3 (2)", true},      {"ON428", false},
                        {"ON-WSA", true}, {"ON-WSA (2)", true}, {"AB428", true},       {"T4 (1)", true},
                        {"S10", true},   {"S13", false}};
  for (const Case& c : cases) EXPECT_EQ(deletable(*e, c.label), c.ok) << c.label;
}

TEST_F(Returns, DeletingAsksWithTheCopyLabelAndRefusesWithTheFormsMessages) {
  // deleteShownCopy takes no label; it works on whatever currForm and currFormIndex point at, so
  // the tests set these by hand.
  e->currForm = "S3";
  e->currFormIndex = 0;
  EXPECT_FALSE(deleteShownCopy(*e));
  EXPECT_EQ(platform.alerts.back(), "You cannot delete form S3 (1).");

  e->currForm = "AB428MJ";
  EXPECT_FALSE(deleteShownCopy(*e));
  EXPECT_EQ(platform.alerts.back(),
            "Please clear amounts at column 2 and column 3 in part 1 of form T2203 to delete corresponding "
            "provincial forms in part 4.");

  switchFormOn(*e, "T4");
  e->current().addForm("T4");
  e->currForm = "T4";
  e->currFormIndex = 1;
  EXPECT_FALSE(deleteShownCopy(*e));  // answered No
  EXPECT_EQ(platform.alerts.back(), "T4 (2) will be permanently deleted.");
  EXPECT_EQ(e->current().form("T4")->copyCount(), 2);
  // Queues the reply to the next question. Without one the question above counted as No, and both
  // copies stayed.
  platform.answer(AnswerYes);
  EXPECT_TRUE(deleteShownCopy(*e));
  EXPECT_EQ(e->current().form("T4")->copyCount(), 1);
  EXPECT_EQ(e->currForm, "T4");
  // The second copy was shown and is gone, so the index falls from 1 to 0 and points at a copy
  // that exists.
  EXPECT_EQ(e->currFormIndex, 0);
}

// The call returns false in every case here, refused or answered No, so the message is what tells
// the two apart.
TEST_F(Returns, DeletingIsRefusedWhileTheInterviewEditsACopyOfTheForm) {
  switchFormOn(*e, "T2125");
  e->current().addForm("T2125");
  switchFormOn(*e, "T4");
  e->current().addForm("T4");
  InterviewPages& pages = e->current().interviewPages;
  struct Case {
    const char* page;  // the interview's current page
    const char* form;
    bool refused;
  };
  const Case cases[] = {
      {"I3mn022", "T2125", true},   // edits the copy chosen on its list page
      {"I3mn022", "T4", false},     // another form
      {"I3mn021", "T2125", false},  // the list of businesses edits no one copy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.form);
    pages.currPage = pages.findPage2(c.page);
    ASSERT_NE(pages.currPage, nullptr);
    e->currForm = c.form;
    e->currFormIndex = 1;
    // Emptied for each case so that the count of one proves a refusal is not followed by the
    // question.
    platform.alerts.clear();
    EXPECT_FALSE(deleteShownCopy(*e));  // answered No when asked
    ASSERT_EQ(platform.alerts.size(), 1u);
    if (c.refused)
      EXPECT_EQ(platform.alerts.back(),
                std::string("Cannot delete form ") + c.form + " while using a copy of the same form in Interview.");
    else
      EXPECT_EQ(platform.alerts.back(), std::string(c.form) + " (2) will be permanently deleted.");
    EXPECT_EQ(e->current().form(c.form)->copyCount(), 2);
  }
}

TEST_F(Returns, ASlipSplitWithTheSpouseSharesItsAmountsByPercentage) {
  e->currForm = "T5";
  // Refused with -1 as long as there is no spouse's return.
  EXPECT_EQ(split2Spouse(*e, "T5", 0), -1);
  EXPECT_EQ(platform.alerts.back(), "You can use this feature only if you have spousal return.");

  identify();
  joinSpouseReturn(*e, maritalStatusCode(*e));
  // The joining left the spouse's return current, and the split has to start from the taxpayer's.
  e->currTaxpayer = 0;
  switchFormOn(*e, "T5");
  set("T5", "percentage", "60");
  set("T5", "add_box1_num", "19");
  set("T5", "add_box1_amount", "1000");
  EXPECT_EQ(split2Spouse(*e, "T4", 0), -1);
  EXPECT_EQ(platform.alerts.back(), "Only T3, T5 and S3A can be split to spouse.");

  // One Yes is enough here because a percentage was entered; without one there is a second
  // question.
  platform.answer(AnswerYes);
  ASSERT_EQ(split2Spouse(*e, "T5", 0), 0);
  EXPECT_EQ(platform.alerts.back(),
            "Form T5 is copied to spousal return.\n\nYour percentage: 60.00%\n\nYour spouse's percentage: 40.00%");
  EXPECT_EQ(e->currTaxpayer, 0);
  const FormBase* theirs = e->tp(1).form("T5");
  ASSERT_EQ(theirs->copyCount(), 1);
  // Percentages are stored as fractions: 60 typed reads back as 0.6, and the spouse's copy gets
  // the rest, 0.4.
  EXPECT_DOUBLE_EQ(theirs->copy(0)->field("percentage")->numValue, 0.4);
  // The extra box 19 arrives with its full 1,000.00, not the spouse's 40% of it; the share is
  // carried by the percentage alone.
  EXPECT_EQ(theirs->copy(0)->field("box19")->dispValue, "1,000.00");
  EXPECT_DOUBLE_EQ(e->getNum("percentage", "T5", 0, 0), 0.6);
  // The spouse's copy points back at the taxpayer's copy it was made from.
  EXPECT_EQ(theirs->copy(0)->spouseForm, e->tp(0).form("T5")->copy(0));

  EXPECT_EQ(split2Spouse(*e, "T5", 0), -1);
  EXPECT_EQ(platform.alerts.back(), "This form has been split to spousal return already.");
}

TEST_F(Returns, ASplitWithoutAPercentageIsHalvedOnlyWhenTheUserAgrees) {
  identify();
  joinSpouseReturn(*e, maritalStatusCode(*e));
  e->currTaxpayer = 0;
  switchFormOn(*e, "T3");
  // Replies are used up in the order given: Yes to the first question, then No to the one about
  // equal shares, which is the last message shown.
  platform.answer(AnswerYes);
  platform.answer(AnswerNo);
  EXPECT_EQ(split2Spouse(*e, "T3", 0), -1);
  EXPECT_EQ(platform.alerts.back(),
            "You didn't designate Your Percentage on form T3. By default, the T3 will be split equally between "
            "you and your spouse.\nDo you want to continue?");
  // Saying No leaves the two T3 copies unlinked, so the split can be tried again below.
  EXPECT_EQ(e->tp(1).form("T3")->copy(0)->spouseForm, nullptr);
  platform.answer(AnswerYes);
  platform.answer(AnswerYes);
  EXPECT_EQ(split2Spouse(*e, "T3", 0), 0);
  // Agreeing also writes the half into the taxpayer's own slip, which had no percentage.
  EXPECT_DOUBLE_EQ(e->getNum("percentage", "T3", 0, 0), 0.5);
}

}  // namespace
}  // namespace qbl
