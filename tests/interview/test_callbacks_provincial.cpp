// The interview members of the provincial pages, the further credits and the
// page actions, on the engine's real forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "interview/callbacks.h"
#include "interview/flagrows.h"
#include "interview/flags.h"
#include "platform/headless.h"
#include "interview_fixture.h"

namespace qbl {
namespace {

// Shorthand for tests that write form fields, flags, the current return or the province, then ask
// an interview member by name and compare its answer. Member names carry their trailing colon, as
// in "I4mn35:". Return 0 is the default wherever a helper gives `ret` a default, so a test naming
// no return works on the first one.
struct ProvincialMembers : InterviewFixture {
  bool ask(std::string_view name, FormData* copy = nullptr) { return cb->yesNo(name, CallbackArg{nullptr, copy}); }
  // A member that yields no text becomes "(no text)", so it can't pass where a test expects the
  // empty string of a zero amount.
  std::string text(std::string_view name) { return cb->value(name, CallbackArg{}).value_or("(no text)"); }

  formlist& forms(int ret = 0) { return e->tp(ret).formList; }
  // The result of find goes straight into the lookup, so the form name has to exist in that
  // return; the summary page test checks this before relying on it.
  bool used(std::string_view form, int ret = 0) { return forms(ret).getFormUsed(forms(ret).find(form)); }
  void use(std::string_view form, bool on, int ret = 0) { forms(ret).setFormUsed(forms(ret).find(form), on); }

  // Stores into copy `copy` of the form of return `ret`; the field must exist.
  void put(std::string_view form, std::string_view field, std::string_view value, int copy = 0, int ret = 0) {
    // findField takes the field before the form, the reverse of this helper's own order.
    FieldData* f = e->findField(field, form, copy, ret);
    // A fatal assertion leaves only this helper, not the test that called it. It still prevents
    // the null dereference on the next line, and the message names the form and field.
    ASSERT_NE(f, nullptr) << form << " " << field;
    f->setFieldValue(value);
  }

  // A return with `n` copies of "S5A", the dependants' form.
  FormData* dependant(int index, int n = 2) {
    // `n` is a minimum: copies already there are kept, so with one copy and n = 2 a single addForm
    // is enough. The guard stops after ten tries, so a form that can't grow ends the loop instead
    // of hanging the test.
    for (int guard = 0; guard < 10 && (!e->tp(0).form("S5A") || e->tp(0).form("S5A")->copyCount() < n); ++guard)
      e->tp(0).addForm("S5A");
    // Looked up again after the loop, because the form may not have existed before it. Null comes
    // back when there is still no form, which is why callers assert the result.
    FormBase* s5a = e->tp(0).form("S5A");
    return s5a ? s5a->copy(index) : nullptr;
  }

  // Returned by reference, so a mark a test sets on a page lands in the return's own tree.
  InterviewPages& pages(int ret) { return e->tp(ret).interviewPages; }
};

TEST_F(ProvincialMembers, ProvinceIsTheCodeOfTheResidenceOnFormID) {
  // Full names and codes both give the code, and case is ignored: "ontario" gives "ON". Text that
  // matches nothing comes back in capitals, so "Yukon" gives "YUKON" while "Yukon Territory" gives
  // "YT". An empty field stays empty.
  const struct {
    const char* field;
    const char* code;
  } cases[] = {{"Ontario", "ON"}, {"ON", "ON"},       {"Yukon Territory", "YT"}, {"Quebec", "QC"},
               {"Multiple Jurisdiction", "MJ"},  {"Yukon", "YUKON"}, {"ontario", "ON"},         {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    put("ID", "dec31_province", c.field);
    EXPECT_EQ(cb->getProvince(), c.code);
  }
  // The current return's own province.
  put("ID", "dec31_province", "BC", 0, 1);
  // Both returns hold different provinces before either is asked, so the answer can change only
  // through currTaxpayer.
  put("ID", "dec31_province", "NS", 0, 0);
  e->currTaxpayer = 1;
  EXPECT_EQ(cb->getProvince(), "BC");
  e->currTaxpayer = 0;
  EXPECT_EQ(cb->getProvince(), "NS");
}

// The walk passes the pages after the slot at the positions they were numbered with.
void expectPositionsKept(const InterviewPages& root) {
  // A page's currIndex must equal its place among its siblings. Linking therefore has to replace
  // the page in the slot; an insertion or removal would shift the pages behind it by one.
  for (std::size_t i = 0; i < root.children.size(); ++i)
    EXPECT_EQ(root.children[i]->currIndex, static_cast<int>(i)) << root.children[i]->pageName;
}

TEST_F(ProvincialMembers, LinkingPutsTheJurisdictionsTopicPageIntoTheSlotOfThatReturn) {
  const int slot = pages(0).provinceSlot();
  // Fatal, because the slot is used below as an index into children, as is the position after it.
  ASSERT_EQ(slot, 20);
  const std::size_t count = pages(0).children.size();
  const std::string after = pages(0).children[slot + 1]->pageName;

  // Both returns are linked before either is checked, so a second link that disturbed the first
  // tree would show.
  for (int ret = 0; ret < 2; ++ret) EXPECT_TRUE(cb->linkProvPages("ON", slot, ret));
  for (int ret = 0; ret < 2; ++ret) {
    SCOPED_TRACE(ret);
    EXPECT_EQ(pages(ret).children[slot]->pageName, "I4mn40ON");
    EXPECT_EQ(pages(ret).children[slot]->currIndex, slot);
    // This page is not the one in the slot, so finding it shows that the topic's further pages
    // became reachable with it.
    EXPECT_NE(pages(ret).findPage2("I4mn43ON"), nullptr);
  }
  // The two returns need page objects of their own; a shared one would carry visited marks from
  // one return to the other.
  EXPECT_NE(pages(0).children[slot], pages(1).children[slot]);

  // Another province: Ontario's pages keep their visited marks outside the walk.
  pages(0).findPage2("I4mn43ON")->showed = true;
  EXPECT_TRUE(cb->linkProvPages("BC", slot, 0));
  EXPECT_EQ(pages(0).children[slot]->pageName, "I4mn40BC");
  // The walk no longer reaches Ontario's pages, yet provinceTopic still hands them out with the
  // mark set above, so switching back would not lose it.
  EXPECT_EQ(pages(0).findPage2("I4mn43ON"), nullptr);
  EXPECT_TRUE(pages(0).provinceTopic("ON")->findPage2("I4mn43ON")->showed);
  EXPECT_EQ(pages(0).children.size(), count);
  EXPECT_EQ(pages(0).children[slot + 1]->pageName, after);
  expectPositionsKept(pages(0));
  // Relinking return 0 must leave the other return on Ontario.
  EXPECT_EQ(pages(1).children[slot]->pageName, "I4mn40ON");
}

TEST_F(ProvincialMembers, ACodeThatIsNoJurisdictionOrAnIndexThatIsNotTheSlotChangesNothing) {
  const int slot = pages(0).provinceSlot();
  // A real province is linked first, so a refused call that emptied or reset the slot would be
  // noticed.
  ASSERT_TRUE(cb->linkProvPages("NB", slot, 0));
  const std::size_t count = pages(0).children.size();
  // Codes are matched exactly here, unlike in getProvince: "nb" and "Ontario" are refused. So is
  // "MJ", although getProvince can return it. The last two rows pair a valid code with an index
  // one off the slot on either side.
  const struct {
    const char* code;
    int index;
  } cases[] = {{"", slot}, {"MJ", slot}, {"nb", slot}, {"Ontario", slot}, {"ON", slot + 1}, {"ON", slot - 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.index));
    EXPECT_FALSE(cb->linkProvPages(c.code, c.index, 0));
    // Fatal, since the neighbours of the slot are indexed next.
    ASSERT_EQ(pages(0).children.size(), count);
    EXPECT_EQ(pages(0).children[slot]->pageName, "I4mn40NB");
    EXPECT_EQ(pages(0).children[slot - 1]->pageName, "I4mn36");
    EXPECT_EQ(pages(0).children[slot + 1]->pageName, "I5mn1");
    expectPositionsKept(pages(0));
  }
  // Before any province the placeholder stays for an empty code.
  EXPECT_FALSE(cb->linkProvPages("", slot, 1));
  EXPECT_EQ(pages(1).children[slot]->title, "Empty");
  // The code and slot are valid here, so the refusal comes from the return index 2.
  EXPECT_FALSE(cb->linkProvPages("ON", slot, 2));
}

// The walk passing the hidden page "I4mn36" links the current return's province into both trees.
TEST_F(ProvincialMembers, PassingTheProvincePageLinksTheProvinceOfTheCurrentReturn) {
  const int slot = pages(0).provinceSlot();
  const std::size_t count = pages(0).children.size();
  put("ID", "dec31_province", "");
  // With no province on the ID form this page is shown; the loop below expects it hidden once a
  // province is there.
  EXPECT_TRUE(ask("I4mn35:"));
  // The answer is false whether or not a province gets linked: the page is never shown, and its
  // effect is the linking done while it is asked. With an empty province the placeholder stays.
  EXPECT_FALSE(cb->yesNo("I4mn36:", CallbackArg{pages(0).findPage2("I4mn36"), nullptr}));
  EXPECT_EQ(pages(0).children[slot]->title, "Empty");

  // The first code replaces the placeholder, the second replaces a province already linked.
  for (const char* code : {"ON", "BC"}) {
    SCOPED_TRACE(code);
    put("ID", "dec31_province", code);
    EXPECT_FALSE(ask("I4mn35:"));
    EXPECT_FALSE(cb->yesNo("I4mn36:", CallbackArg{pages(0).findPage2("I4mn36"), nullptr}));
    // The province was written to return 0 alone, yet the tree of return 1 must change with it.
    for (int ret = 0; ret < 2; ++ret) {
      EXPECT_EQ(pages(ret).children[slot]->pageName, std::string("I4mn40") + code) << ret;
      EXPECT_EQ(pages(ret).children.size(), count);
      expectPositionsKept(pages(ret));
    }
  }
}

// Each topic page of a jurisdiction asks the flag whose check box decides it.
TEST_F(ProvincialMembers, TopicPagesAskTheirFlagOfTheCurrentReturn) {
  int asked = 0;
  for (const ProvincePages& prov : kProvincePages) {
    for (const PageRow& page : prov.rows) {
      // Pages without a condition have nothing to ask, and the "I4mn50" summary pages answer by
      // another rule, tested separately below.
      if (!page.has(kCondition) || page.name.substr(0, 6) == "I4mn50") continue;
      const FlagRow* flag = nullptr;
      for (const FlagRow& f : kFlags)
        if (listHas(f.readers, page.name)) flag = &f;
      // Has to be fatal and come before the trace, which reads the flag's name.
      ASSERT_NE(flag, nullptr) << page.name;
      SCOPED_TRACE(std::string(page.name) + " " + std::string(flag->name));
      const std::string member = std::string(page.name) + ":";
      EXPECT_FALSE(ask(member));
      // The flag is set on one return at a time. On return 1 alone it must answer false while
      // return 0 is current and true once return 1 is; then the roles are swapped.
      e->setFlagChild(1, flag->name, true);
      EXPECT_FALSE(ask(member));  // the spouse's flag, asked for the taxpayer
      e->currTaxpayer = 1;
      EXPECT_TRUE(ask(member));
      e->currTaxpayer = 0;
      e->setFlagChild(1, flag->name, false);
      e->setFlagChild(0, flag->name, true);
      EXPECT_TRUE(ask(member));
      // Cleared again so that a later page reading the same flag still starts from false.
      e->setFlagChild(0, flag->name, false);
      ++asked;
    }
  }
  // Guards against the loops skipping pages unnoticed. A conditional topic page added to or
  // removed from the tables changes this number.
  EXPECT_EQ(asked, 89);
  // Members no page bears, reached from templates.
  const struct {
    const char* member;
    const char* flag;
  } templateOnly[] = {{"I4mn57MB:", "MBAdvanceTuition"},
                      {"I4mn47NS:", "NSGraduate"},
                      {"I4mn53ON:", "ONRenovation"},
                      {"I4mn52SK:", "SKActive"},
                      {"I4mn44YT:", "YTMining"}};
  for (const auto& c : templateOnly) {
    SCOPED_TRACE(c.member);
    EXPECT_FALSE(ask(c.member));
    e->setFlagChild(0, c.flag, true);
    EXPECT_TRUE(ask(c.member));
  }
}

TEST_F(ProvincialMembers, SummaryPagesSwitchTheRefundableCreditFormOnAndAreShown) {
  for (const char* code : {"MB", "NT", "NU", "ON", "YT"}) {
    const std::string form = std::string(code) + "479";
    const std::string member = std::string("I4mn50") + code + ":";
    SCOPED_TRACE(member);
    ASSERT_GE(forms().find(form), 0);
    // Switched off first, so that finding it in use afterwards is the work of the question itself.
    use(form, false);
    EXPECT_TRUE(ask(member));
    EXPECT_TRUE(used(form));
    EXPECT_FALSE(used(form, 1));  // only the current return's
    // Asking again must leave the form on; a toggle would switch it off here.
    EXPECT_TRUE(ask(member));
    EXPECT_TRUE(used(form));
  }
  EXPECT_TRUE(ask("I4mn50NS:"));
}

TEST_F(ProvincialMembers, DependantPagesReadTheCopyBeingEdited) {
  ASSERT_NE(dependant(1), nullptr);
  // "I4mn10:" and "I4mn11:" appear twice because either of their two boxes alone is enough to show
  // the page.
  const struct {
    const char* member;
    const char* field;
  } cases[] = {{"I4mn4:", "chart2_claim305"}, {"I4mn5:", "chart2_claim307"},  {"I4mn6:", "chart2_claim5840"},
               {"I4mn7:", "chart2_claim318"}, {"I4mn8:", "chart2_claim331"},  {"I4mn10:", "chart2_claim324"},
               {"I4mn10:", "chart2_claim5860"}, {"I4mn11:", "chart2_claim313"}, {"I4mn11:", "chart2_claim5833"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + c.field);
    // The mark goes into copy 1 alone, so index 1 must answer true and index 0 false.
    put("S5A", c.field, "X", 1);
    host.panel.interviewFormIndex = 1;
    EXPECT_TRUE(ask(c.member));
    host.panel.interviewFormIndex = 0;
    EXPECT_FALSE(ask(c.member));
    host.panel.interviewFormIndex = InterviewPanelState::kNoCopy;  // reads copy 0
    EXPECT_FALSE(ask(c.member));
    // Clearing the box proves that the answer came from it, and lets the next row for the same
    // page start clean.
    put("S5A", c.field, "", 1);
    host.panel.interviewFormIndex = 1;
    EXPECT_FALSE(ask(c.member));
  }
}

TEST_F(ProvincialMembers, ForeignPropertyPagesFollowTheT1Box) {
  // Both pages depend on the same box, where "X" is ticked and an empty string is not.
  for (const char* member : {"I5mn11:", "I6mn5:"}) {
    SCOPED_TRACE(member);
    put("T1", "foreign_property_yes", "X");
    EXPECT_TRUE(ask(member));
    put("T1", "foreign_property_yes", "");
    EXPECT_FALSE(ask(member));
  }
}

TEST_F(ProvincialMembers, DependantCreditSectionsReadTheGivenCopy) {
  FormData* copy = dependant(0, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(ask("dependantCredit:", copy));
  EXPECT_TRUE(ask("noDependantCredit:", copy));
  const struct {
    const char* field;
    const char* value;
    bool credit, c324, c313, c367;
  } cases[] = {
      {"chart2_amount367", "50", true, false, false, true},
      {"chart2_amount324", "100", true, true, false, false},
      {"chart2_amount5860", "100", true, true, false, false},
      {"chart2_amount313", "800", true, false, true, false},
      {"chart2_amount5833", "800", true, false, true, false},
      {"chart2_claim5840", "X", true, false, false, false},
      {"chart2_claim331", "X", true, false, false, false},
      // Lines not among the credits of the summary.
      {"chart2_amount5838", "500", false, false, false, false},
      {"chart2_claim5838", "X", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    put("S5A", c.field, c.value);
    EXPECT_EQ(ask("dependantCredit:", copy), c.credit);
    EXPECT_EQ(ask("noDependantCredit:", copy), !c.credit);
    EXPECT_EQ(ask("claim324:", copy), c.c324);
    EXPECT_EQ(ask("claim313:", copy), c.c313);
    EXPECT_EQ(ask("claim367:", copy), c.c367);
    // Without this, the next row would inherit the credit and the two rows expecting none would
    // fail.
    put("S5A", c.field, "");
  }
  // A page without a copy: nothing claimed.
  for (const char* m : {"dependantCredit:", "claim324:", "claim313:", "claim367:", "line375:"})
    EXPECT_FALSE(ask(m)) << m;
  EXPECT_TRUE(ask("noDependantCredit:"));
}

TEST_F(ProvincialMembers, QuebecAndScheduleSectionsFollowTheProvince) {
  FormData* s1 = e->tp(0).form("S1") ? e->tp(0).form("S1")->copy(0) : nullptr;
  ASSERT_NE(s1, nullptr);
  put("S1", "line375", "100");
  // Set directly on the engine rather than through the ID form, since these sections follow
  // currProvince.
  e->currProvince = "QC";
  EXPECT_TRUE(ask("line375:", s1));
  EXPECT_FALSE(ask("line376:", s1));
  e->currProvince = "ON";
  // The amount is still 100 here, so the province alone hides the section; the next check keeps
  // Quebec and lets a zero amount hide it.
  EXPECT_FALSE(ask("line375:", s1));
  e->currProvince = "QC";
  put("S1", "line375", "0");
  EXPECT_FALSE(ask("line375:", s1));
  put("S1", "line378", "12.5");
  EXPECT_TRUE(ask("line378:", s1));

  // An empty province differs from Quebec: it still shows "line479:" but no provincial schedule.
  // Nunavut and Saskatchewan get their own section in addition to the general one, so NU expects
  // both provS2 and nuS2.
  const struct {
    const char* province;
    bool line479, provS2, nuS2, skS2;
  } cases[] = {{"", true, false, false, false},  {"QC", false, false, false, false},
               {"NB", true, true, false, false}, {"NU", true, true, true, false},
               {"SK", true, true, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.province);
    e->currProvince = c.province;
    EXPECT_EQ(ask("line479:"), c.line479);
    EXPECT_EQ(ask("provS2:"), c.provS2);
    EXPECT_EQ(ask("provS11:"), c.provS2);
    EXPECT_EQ(ask("NUS2:"), c.nuS2);
    EXPECT_EQ(ask("SKS2:"), c.skS2);
    EXPECT_FALSE(ask("pensionAmount:"));
  }
}

TEST_F(ProvincialMembers, CreditAmountsAreShownWithTheirText) {
  use("ON479", true);
  // Amounts get a thousands separator and two decimals, so 1234.5 reads "1,234.50". Zero gives
  // empty text, while a negative amount is still shown with its sign.
  const struct {
    const char* value;
    const char* text;
  } credit[] = {{"1234.5", "1,234.50"}, {"0", ""}, {"-20", "-20.00"}};
  for (const auto& c : credit) {
    SCOPED_TRACE(c.value);
    put("ON479", "line8", c.value);
    EXPECT_EQ(text("ONCredit:"), c.text);
  }
  // One cent is enough to show the credit, so the amount must not be rounded to dollars before it
  // is tested.
  put("ON479", "line3", "0.01");
  EXPECT_TRUE(ask("ONPolitical:"));
  EXPECT_EQ(text("ONPoliticalAmount:"), "0.01");
  put("ON479", "line3", "0");
  EXPECT_FALSE(ask("ONPolitical:"));
  EXPECT_EQ(text("ONPoliticalAmount:"), "");
}

// Each credit reads its own line: 2,500 in that line alone shows it.
TEST_F(ProvincialMembers, EachCreditReadsItsLineOfItsForm) {
  const struct {
    const char* form;
    const char* field;
    const char* show;  // "" for a total
    const char* amount;
  } cases[] = {
      {"BC479", "line13", "BCSales:", "BCSalesAmount:"},
      {"BC479", "line14", "BCSenior:", "BCSeniorAmount:"},
      {"BC479", "line18", "BCCapital:", "BCCapitalAmount:"},
      {"BC479", "line6051", "BCMining:", "BCMiningAmount:"},
      {"BC479", "line6053", "BCPartner:", "BCPartnerAmount:"},
      {"BC479", "line6055", "BCTraining1:", "BCTraining1Amount:"},
      {"BC479", "line6056", "BCTraining2:", "BCTraining2Amount:"},
      {"BC479", "line6063", "BCShip:", "BCShipAmount:"},
      {"BC479", "line27", "", "BCCreditAmount:"},
      {"MB479", "line19", "MBPersonal:", "MBPersonalAmount:"},
      {"MB479", "line32", "MBEducation:", "MBEducationAmount:"},
      {"MB479", "line41", "MBSeniorRebate:", "MBSeniorRebateAmount:"},
      {"MB479", "line56", "MBSchool:", "MBSchoolAmount:"},
      {"MB479", "line6145_1", "MBAdvanceTuition:", "MBAdvanceTuitionAmount:"},
      {"MB479", "line6146_1", "MBFertility:", "MBFertilityAmount:"},
      {"MB479", "line6131", "MBCoop:", "MBCoopAmount:"},
      {"MB479", "line6134", "MBOdour:", "MBOdourAmount:"},
      {"MB479", "line6136_1", "MBNutrient:", "MBNutrientAmount:"},
      {"MB479", "line76", "MBGreenEnergy:", "MBGreenEnergyAmount:"},
      {"MB479", "line6143", "MBBook:", "MBBookAmount:"},
      {"MB479", "line6148", "MBPrinting:", "MBPrintingAmount:"},
      {"MB479", "line6125", "MBCaregiver:", "MBCaregiverAmount:"},
      {"MB479", "line6135", "MBCommunity:", "MBCommunityAmount:"},
      {"MB479", "line6137", "MBEmployee:", "MBEmployeeAmount:"},
      {"MB479", "line85", "", "MBCredit:"},
      {"NT479", "line6250", "NTCostSelf:", "NTCostSelfAmount:"},
      {"NT479", "line6249", "NTCost:", "NTCostAmount:"},
      {"NT479", "line6251", "", "NTCredit:"},
      {"NU479", "line6390", "NUCost:", "NUCostAmount:"},
      {"NU479", "line20", "NUPolitical:", "NUPoliticalAmount:"},
      {"NU479", "line21", "", "NUCredit:"},
      {"ON479", "line3", "ONPolitical:", "ONPoliticalAmount:"},
      {"ON479", "line6266_1", "ONShare:", "ONShareAmount:"},
      {"ON479", "line6322", "ONApprentice:", "ONApprenticeAmount:"},
      {"ON479", "line6320", "ONCoop:", "ONCoopAmount:"},
      {"ON479", "line8", "", "ONCredit:"},
      {"YT479", "line1", "YTChildFitness:", "YTChildFitnessAmount:"},
      {"YT479", "line21", "YTOther:", "YTOtherAmount:"},
      {"YT479", "line6386", "YTFirstNation:", "YTFirstNationAmount:"},
      {"YT479", "line23", "", "YTCredit:"},
  };
  for (const char* form : {"BC479", "MB479", "NT479", "NU479", "ON479", "YT479"}) use(form, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.field);
    put(c.form, c.field, "2500");
    EXPECT_EQ(text(c.amount), "2,500.00");
    // Totals have an empty member name and no question of their own, so just their text is
    // checked.
    if (*c.show) EXPECT_TRUE(ask(c.show));
    // Zero is the hidden case, and it also removes the amount before the next row uses the same
    // form.
    put(c.form, c.field, "0");
    EXPECT_EQ(text(c.amount), "");
    if (*c.show) EXPECT_FALSE(ask(c.show));
  }
}

TEST_F(ProvincialMembers, PageActionsRunTheirMenuAction) {
  const struct {
    const char* id;
    const char* menu;
  } cases[] = {{"carryForward", "mnuFileCarryForward_Click:"},
               {"review", "mnuTaxReturnReviewTaxReturn_Click:"},
               {"medical", "mnuMedical_Click:"},
               {"donation", "mnuDonation_Click:"},
               {"CRAWeb", "menuTaxReturnCRAWeb_Click:"},
               {"CRAWebT1135", "menuT1135CRAWeb_Click:"},
               {"netfile", "menuTaxReturnCreateEfile_Click:"},
               {"netfileT1135", "menuT1135CreateEfile_Click:"},
               {"RRSP", "mnuRRSP_Click:"},
               {"splitPension", "mnuPension_Click:"},
               {"downloadData", "mnuTaxReturnCRATDD_Click:"},
               {"importData", "mnuTaxReturnImportTDD_Click:"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // The host's record of calls would otherwise still hold the previous action's entry.
    host.calls.clear();
    EXPECT_TRUE(cb->runAction(c.id));
    // Comparing the whole list also catches a second call: "review" must leave exactly "menu
    // mnuTaxReturnReviewTaxReturn_Click:".
    EXPECT_EQ(host.calls, std::vector<std::string>{std::string("menu ") + c.menu});
  }
  // Ties the table to the registered actions, so an action added without a row here fails the
  // test.
  EXPECT_EQ(actionCallbacks().size(), std::size(cases));
}

}  // namespace
}  // namespace qbl
