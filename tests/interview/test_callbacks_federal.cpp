// The members of the federal interview pages, asked by name as the walk, the
// page generator and the page load ask them, on both returns of a started
// engine. The business statement is a stand-in with the boxes that couple
// its child copies.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "forms/formkit.h"
#include "interview/callbacks.h"
#include "interview/flags.h"
#include "platform/headless.h"

namespace qbl {
namespace {

// Checks the interview members by setting flags, boxes, the current return and the current page,
// asking a member by its registered name, and comparing the answer and whatever the asking
// changed. Most tests walk a table of cases through the FederalMembers fixture, which owns a
// started engine, a recording host and the callbacks over both. Asking is not always a plain read:
// some members load boxes into flags, write flags back to a copy, add or remove child copies, or
// redirect pages. State therefore carries over between cases unless a test clears it, and a few
// tables rely on that order.
constexpr FieldDef kStatement[] = {
    {"business_name", FT_TEXT, "Name of the business", "", 1},
    {"Dec31", FT_TEXT, "The fiscal period ends on December 31", "", 1},
    {"fiscalYearChange", FT_TEXT, "The fiscal period changes this year", "", 1},
    {"reconciliation", FT_TEXT, "Reconciliation of business income", "", 1, ST_MARK},
    {"cca", FT_TEXT, "Capital cost allowance", "", 1, ST_MARK},
    {"motor", FT_TEXT, "Another motor vehicle", "", 1, ST_MARK},
};

// A business statement whose boxes add and remove its child copies.
class Statement : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kStatement; }
  // The base class builds the fields from the table first; the copy is then marked as one that can
  // hold child forms.
  void add_fields() override {
    FormData::add_fields();
    hasChildForm = true;
  }
  // Passes a changed box on to coupleForms, which adds or removes the child copy. The last
  // argument counts from 1 while childForms counts from 0: "reconciliation" uses 1 and its copy is
  // found in childForms[0], "cca" in childForms[1], "motor" in childForms[2].
  void Form_Change(FieldData& f) override {
    if (f.fieldName == "reconciliation") coupleForms(f.fieldName, f.value, "T2125", "T1139", 1);
    if (f.fieldName == "cca") coupleForms(f.fieldName, f.value, "T2125", "T1175", 2);
    if (f.fieldName == "motor") coupleForms(f.fieldName, f.value, "T2125", "MOTOR", 3);
  }
};

// The two amounts that "amountE:" and "amountJ:" read through the parent statement.
constexpr FieldDef kReconciliation[] = {
    {"business_lineL", FT_MONEY, "Income to add", "", 1},
    {"business_lineG", FT_MONEY, "Income to deduct", "", 1},
};

// Derives from the child variant of the form data and is paired with FormBaseChild in the factory,
// since its copies hang on a statement's copy.
class Reconciliation : public FormDataChild {
 public:
  using FormDataChild::FormDataChild;
  std::span<const FieldDef> fieldTable() const override { return kReconciliation; }
};

EngineConfig config(Platform* platform) {
  EngineConfig c{.dataDir = QBL_SOURCE_DATA_DIR, .platform = platform};
  // Replaces just the statement and its reconciliation. Null for any other name leaves the form to
  // the engine, and the tests go on using its ID, S7, CARRY and RPP.
  c.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
    if (name == "T2125") return std::make_unique<FormTypeOf<Statement>>(t, name, "");
    if (name == "T1139") return std::make_unique<FormTypeOf<Reconciliation, FormBaseChild>>(t, name, "");
    return nullptr;
  };
  return c;
}

// Splits on blanks, so an empty string gives no words; the tables use "" for "no flags" or "no
// boxes".
std::vector<std::string> words(const std::string& list) {
  std::istringstream in(list);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The members are destroyed in reverse order: the callbacks go before the host and engine they
// refer to, and the engine before the platform it points to.
struct FederalMembers : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  RecordingInterviewHost host;
  std::unique_ptr<Interview_callbacks> cb;

  // Builds a complete fresh engine. The province test also calls it by hand for each case, to drop
  // the forms the case before switched on.
  void SetUp() override {
    e = std::make_unique<Engine>(config(&platform));
    e->startUp();
    e->initDone = true;
    cb = std::make_unique<Interview_callbacks>(*e, host);
  }

  bool ask(std::string_view name, const CallbackArg& arg = {}) { return cb->yesNo(name, arg); }
  // "(nothing)" stands for a member that gives no value, so a test can tell that from a member
  // that answers with empty text.
  std::string text(std::string_view name, FormData* copy) {
    return cb->value(name, CallbackArg{.copy = copy}).value_or("(nothing)");
  }
  // Clears both returns, because a member asked for one person can read or write the other
  // person's flags.
  void clearFlags() {
    e->tp(0).interviewFlagsTree.clearAll();
    e->tp(1).interviewFlagsTree.clearAll();
  }
  // Sets the blank-separated flags in return `ret`; each must exist.
  void setFlags(int ret, const std::string& list) {
    for (const std::string& f : words(list)) {
      // A failed ASSERT leaves this helper, not the calling test: the failure is recorded, the
      // remaining flags stay unset and the caller goes on.
      ASSERT_NE(e->tp(ret).interviewFlags(f), nullptr) << f;
      e->tp(ret).interviewFlags(f)->flag = true;
    }
  }
  // Reads through the pointer without a check, so the name must be a flag that exists in the tree.
  bool flag(int ret, std::string_view name) { return e->tp(ret).interviewFlags(name)->flag; }

  // The interview stands on a page that edits copy `copy` of `form`.
  void onPage(std::string_view page, std::string_view form, std::int64_t copy) {
    // Looks the page up in the current return, so currTaxpayer must be set before the call. The
    // form name written here stays on the page until another call replaces it; an empty one makes
    // a page without a form.
    InterviewPages* p = e->current().interviewPages.findPage2(page);
    ASSERT_NE(p, nullptr) << page;
    p->formName = std::string(form);
    e->current().interviewPages.currPage = p;
    // The panel, not the page, carries the chosen copy; kNoCopy stands for none chosen.
    host.panel.interviewFormIndex = copy;
  }
  FormData* statement(int copy) { return e->tp(0).form("T2125")->copy(copy); }
  // The final check compares the total number of copies with n, so the return must have no
  // statement before the call.
  void addStatements(int n) {
    for (int i = 0; i < n; ++i) e->tp(0).addForm("T2125");
    ASSERT_EQ(e->tp(0).form("T2125")->copyCount(), n);
  }
  std::string boxOf(int copy, std::string_view field) { return statement(copy)->field(field)->value; }
};

TEST_F(FederalMembers, EveryRowIsOneMemberOfOneKindFoundByItsName) {
  const auto rows = federalCallbacks();
  // The exact size makes adding or dropping a row a deliberate change that has to be made here
  // too.
  EXPECT_EQ(rows.size(), 181u);
  std::set<std::string_view> seen;
  for (const CallbackRow& r : rows) {
    SCOPED_TRACE(std::string(r.name));
    EXPECT_TRUE(seen.insert(r.name).second) << "registered twice";
    EXPECT_TRUE(r.name.ends_with(':'));
    // Each comparison counts as 0 or 1, so the sum is 1 when a row has a single handler; a row
    // with none gives 0 and one with two gives 2.
    EXPECT_EQ((r.yesNo != nullptr) + (r.text != nullptr) + (r.action != nullptr), 1);
    // Compares addresses, not contents: the lookup by name must return this very row of the table.
    EXPECT_EQ(Interview_callbacks::find(r.name), &r);
    for (const auto& family : {provincialCallbacks(), actionCallbacks()})
      for (const CallbackRow& other : family) EXPECT_NE(other.name, r.name) << "registered by another family";
  }
}

// The one-flag members read only the current return's flag.
TEST_F(FederalMembers, OneFlagMembersAnswerTheCurrentReturnsFlag) {
  struct Case {
    const char* member;
    const char* flag;
  };
  const Case cases[] = {
      {"I2mn41:", "maritalStatus"},      {"I3mn1:", "EmploymentExpenses"},
      {"I3mn101:", "EmploymentExpenses"}, {"I3mn3:", "ClergyResidenceDeduction"},
      {"I3mn33:", "moving"},             {"I3mn34:", "disability"},
      {"I3mn35:", "northern"},           {"I3mn36:", "taxShelter"},
      {"I3mn37:", "loss"},               {"I3mn38:", "ABIL"},
      {"I3mn39:", "carryBack"},          {"I3mn40:", "supportPayment"},
      {"I3mn41:", "otherExpense"},       {"I3mn43:", "splitPension"},
      {"I3mn4:", "MealsLodgingExpenses"}, {"I3mn5:", "ElectPayCPP"},
      {"I3mn6:", "SecurityOptionsBenefits"}, {"I3mn9:", "SecurityOptionsBenefits"},
      {"I3mn10:", "StopCPPElection"},    {"I3mn12:", "StopCPPElection1"},
      {"I3mn13:", "WageLoss"},           {"I3mn7:", "OtherEmployementIncome"},
      {"I3mn021:", "Business"},          {"I3mn031:", "Professional"},
      {"I3mn041:", "Farming"},           {"I3mn051:", "Fishing"},
      {"I3mn060:", "selfEmploymentEI"},  {"I3mn061:", "ITC"},
      {"I3mn120:", "CapitalReserve"},    {"I3mn121:", "CapitalGift"},
      {"I3mn122:", "Dividends"},         {"I3mn123:", "Interest"},
      {"I3mn124:", "InterestExpenses"},  {"I3mn125:", "CCEE"},
      {"I3mn126:", "ITC1"},              {"I3mn127:", "principalResidence"},
      {"I3mn113:", "Qualified"},         {"I3mn114:", "Qualified"},
      {"I3mn21:", "Rental"},             {"I3mn25:", "supportPayments"},
      {"I3mn26:", "spouseRRSP"},         {"I3mn27:", "otherIncome"},
      {"I3mn30:", "foreign"},            {"I3mn313:", "HBPRepay"},
      {"I3mn314:", "LLPRepay"},          {"I3mn315:", "HBPWD"},
      {"I3mn316:", "LLPWD"},             {"I3mn317:", "RPPDeduction"},
      {"I3mn3111:", "foreignPension1"},  {"I3mn3112:", "foreignPension2"},
      {"I3mn3113:", "foreignPension3"},  {"I3mn3114:", "PRPPInfo"},
      {"I3mn318:", "RRSP"},              {"I4mn02:", "AMT"},
      {"I4mn06:", "RESPTax"},            {"I4mn07:", "splitTax"},
      {"I4mn08:", "profitSharing"},      {"I4mn09:", "box11T5006"},
      {"I4mn15:", "spouseAmount"},       {"I4mn16:", "disabilityAmount"},
      {"I4mn17:", "political"},          {"I4mn18:", "union"},
      {"I4mn19:", "publicTransit"},      {"I4mn21:", "donation"},
      {"I4mn211:", "donation"},          {"I4mn22:", "studentLoan"},
      {"I4mn25:", "pension"},            {"I4mn26:", "overseas"},
      {"I4mn29:", "medical"},            {"I4mn28:", "labour"},
      {"I4mn32:", "spouseTransfer"},     {"I4mn33:", "tuition"},
      {"I4mn37:", "WITB"},               {"I4mn38:", "familyCut"},
      {"I4mn39:", "homeBuyer"},          {"I4mn40:", "educator"},
      {"I4mn41:", "accessibility"},      {"I4mn14:", "fireFighter"},
      // Pages answering as another page.
      {"I3mn42:", "moving"},             {"I4mn03:", "AMT"},
      {"I4mn04:", "AMT"},                {"I4mn05:", "AMT"},
  };
  // Makes the return joint, so that the second return is a real person and its flag could be
  // picked up by mistake.
  e->taxpayerNumber = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + c.flag);
    // Each member is asked three times per return: with no flag set, with the flag set only in the
    // other return, and with it set in its own. With current 1, setFlags(1 - current) writes to
    // return 0 and the answer must stay false.
    for (int current : {0, 1}) {
      SCOPED_TRACE(current);
      e->currTaxpayer = current;
      clearFlags();
      EXPECT_FALSE(ask(c.member));
      setFlags(1 - current, c.flag);
      EXPECT_FALSE(ask(c.member)) << "the other return's flag";
      setFlags(current, c.flag);
      EXPECT_TRUE(ask(c.member));
    }
  }
}

// Taxpayer, spouse and either member of one flag; the spouse counts only in a joint return.
TEST_F(FederalMembers, PersonMembersReadTheNamedReturn) {
  struct Row {
    const char* flag;
    const char* taxpayer;
    const char* spouse;
    // Null where the flag has no member that asks for either person, as with "Farming"; the loop
    // then skips that check.
    const char* either;
  };
  const Row rows[] = {
      {"Employement", "employment1:", "employment2:", "I3mn01:"},
      {"Self-employement", "selfEmployment1:", "selfEmployment2:", "I3mn02:"},
      {"Farming", "CAIS1:", "CAIS2:", nullptr},
      {"Investment", "investment1:", "investment2:", "I3mn11:"},
      {"CapitalGains", "capitalGain1:", "capitalGain2:", "I3mn111:"},
      {"RRSP", "RRSP1:", "RRSP2:", "I3mn311:"},
  };
  // inTaxpayer and inSpouse say whose flag is set, the last three what each member must answer.
  // For {2, 0, false, true, ...} the flag is in return 1 alone: the taxpayer member says no, the
  // spouse and either members say yes.
  struct Case {
    int persons;
    int current;
    bool inTaxpayer, inSpouse;
    bool taxpayer, spouse, either;
  };
  const Case cases[] = {
      {1, 0, false, true, false, false, false},  // a single return never reads the spouse's flags
      {2, 0, false, true, false, true, true},
      {1, 0, true, false, true, false, true},
      {2, 1, true, false, true, false, true},  // whoever is current
      {2, 0, false, false, false, false, false},
  };
  for (const Row& r : rows) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(r.flag) + " persons " + std::to_string(c.persons) + " current " +
                   std::to_string(c.current) + " in " + std::to_string(c.inTaxpayer) + std::to_string(c.inSpouse));
      clearFlags();
      e->taxpayerNumber = c.persons;
      e->currTaxpayer = c.current;
      if (c.inTaxpayer) setFlags(0, r.flag);
      if (c.inSpouse) setFlags(1, r.flag);
      EXPECT_EQ(ask(r.taxpayer), c.taxpayer);
      EXPECT_EQ(ask(r.spouse), c.spouse);
      if (r.either) EXPECT_EQ(ask(r.either), c.either);
    }
  }
}

// One question about a combination of flags; the two strings are blank-separated lists for return
// 0 and return 1.
struct FlagCase {
  const char* member;
  int persons;
  int current;
  const char* taxpayerFlags;
  const char* spouseFlags;
  bool expected;
};

// Neighbouring rows differ by a flag, a person or the current return, to show which of them
// decides. "I3mn32:" with "childCare" is true, adding "higher_income" makes it false, and adding
// "partC_yes" to both makes it true again.
TEST_F(FederalMembers, ChildCareAndOtherCombinations) {
  const FlagCase cases[] = {
      {"I3mn032:", 1, 0, "childCare", "", true},
      {"I3mn032:", 2, 0, "childCare", "", false},
      {"I3mn032:", 1, 0, "", "", false},
      // The spouse is not asked again when the taxpayer answered for both.
      {"I3mn0321:", 2, 1, "childCare", "childCare", false},
      {"I3mn0321:", 2, 1, "", "childCare", true},
      {"I3mn0321:", 2, 0, "childCare", "", true},
      {"I3mn0321:", 2, 0, "childCare only_person", "", false},
      {"I3mn0322:", 2, 0, "childCare higher_income", "", true},
      {"I3mn0322:", 2, 0, "childCare", "", false},
      {"I3mn0322:", 2, 0, "childCare only_person higher_income", "", false},
      {"I3mn0322:", 2, 1, "", "childCare higher_income", true},
      {"I3mn32:", 2, 0, "childCare", "", true},
      {"I3mn32:", 2, 0, "childCare higher_income", "", false},
      {"I3mn32:", 2, 0, "childCare higher_income partC_yes", "", true},
      {"I3mn32:", 2, 0, "childCare higher_income only_person", "", true},
      {"I3mn32:", 2, 0, "higher_income partC_yes", "", false},
      {"I3mn321:", 2, 0, "childCare only_person", "", true},
      {"I3mn321:", 2, 0, "childCare higher_income", "", false},
      {"I3mn321:", 2, 0, "childCare higher_income partC_yes", "", true},
      {"I3mn321:", 2, 0, "childCare", "", false},
      {"I3mn322:", 1, 0, "childCare", "", true},
      {"I3mn322:", 2, 0, "childCare", "", false},
      {"I3mn322:", 2, 0, "childCare partC_yes", "", false},  // the other person's answer counts
      {"I3mn322:", 2, 0, "childCare", "partC_yes", true},
      {"I3mn322:", 2, 1, "partC_yes", "childCare", true},
      {"I3mn322:", 1, 0, "childCare higher_income", "", false},
      {"I3mn322:", 1, 0, "childCare only_person", "", false},
      {"I3mn043:", 1, 0, "Farming", "", true},
      {"I3mn043:", 1, 0, "Farming CAIS", "", false},
      {"I3mn119:", 1, 0, "CNIL", "", true},
      {"I3mn119:", 1, 0, "CNIL Qualified", "", false},
      {"I3mn301:", 1, 0, "foreign", "", true},
      {"I3mn301:", 1, 0, "foreign multiCountry", "", false},
      {"I3mn302:", 1, 0, "foreign multiCountry", "", true},
      {"I3mn302:", 1, 0, "multiCountry", "", false},
      {"I3mn304:", 1, 0, "foreign multiCountry", "", true},
      {"I3mn304:", 1, 0, "foreign", "", false},
      {"I3mn312:", 1, 0, "LLPRepay", "", true},
      {"I3mn312:", 1, 0, "HBPRepay", "", true},
      {"I3mn312:", 1, 0, "RRSPDeduction", "", true},
      {"I3mn312:", 1, 0, "RRSP HBPWD", "", false},
      {"I4mn31:", 1, 0, "AMT", "", false},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " persons " + std::to_string(c.persons) + " current " +
                 std::to_string(c.current) + " [" + c.taxpayerFlags + "] [" + c.spouseFlags + "]");
    // Needed before each row, since asking "I3mn0322:" can itself set the spouse's
    // "higher_income", which would otherwise leak into the next row.
    clearFlags();
    e->taxpayerNumber = c.persons;
    e->currTaxpayer = c.current;
    setFlags(0, c.taxpayerFlags);
    setFlags(1, c.spouseFlags);
    EXPECT_EQ(ask(c.member), c.expected);
  }
}

// The lower-income person is the other one: asking for the taxpayer writes the spouse's answer.
TEST_F(FederalMembers, AskingTheTaxpayerSetsTheSpousesHigherIncomeToTheOpposite) {
  e->taxpayerNumber = 2;
  e->currTaxpayer = 0;
  setFlags(0, "childCare");
  // The taxpayer's "higher_income" is clear, so the answer is no and the spouse's flag is written
  // as true. Once the taxpayer's is set, the answer turns to yes and the spouse's flag goes back
  // to false.
  EXPECT_FALSE(ask("I3mn0322:"));
  EXPECT_TRUE(flag(1, "higher_income"));
  setFlags(0, "higher_income");
  EXPECT_TRUE(ask("I3mn0322:"));
  EXPECT_FALSE(flag(1, "higher_income"));

  // Only the taxpayer's turn writes it, and only with child care ticked.
  e->currTaxpayer = 1;
  ask("I3mn0322:");
  EXPECT_FALSE(flag(1, "higher_income"));
  e->currTaxpayer = 0;
  // With the taxpayer's "higher_income" clear, writing the opposite would turn the spouse's flag
  // on. It stays false, which shows that nothing is written without "childCare".
  e->tp(0).interviewFlags("childCare")->flag = false;
  e->tp(0).interviewFlags("higher_income")->flag = false;
  ask("I3mn0322:");
  EXPECT_FALSE(flag(1, "higher_income"));
}

TEST_F(FederalMembers, MaritalStatusFromIdAndTheAppendix) {
  struct Case {
    const char* ticked;  // "FORM:field" boxes
    int persons;
    // "I2mn2:" is true for a couple by either form's boxes; "I2mn5:" also needs a single return,
    // so {"ID:married", 2} gives true and false. On the appendix a change box alone or a status
    // box alone is not enough.
    bool I2mn2, I2mn5;
  };
  const Case cases[] = {
      {"", 1, false, false},
      {"ID:married", 1, true, true},
      {"ID:common_law", 1, true, true},
      {"ID:married", 2, true, false},
      {"APPENDIX:marriageChange APPENDIX:commonLawThisYear", 1, true, true},
      {"APPENDIX:marriageChange APPENDIX:marriedThisYear", 2, true, false},
      {"APPENDIX:marriageChange", 1, false, false},
      {"APPENDIX:marriedThisYear", 1, false, false},
  };
  const char* boxes[] = {"ID:married", "ID:common_law", "APPENDIX:marriageChange", "APPENDIX:marriedThisYear",
                         "APPENDIX:commonLawThisYear"};
  // Splits "ID:married" at the colon into form "ID" and field "married", stores in return 0 and
  // reads the value back, so a misspelt box fails here and not as a puzzling answer later.
  const auto store = [&](const std::string& box, const char* value) {
    const std::size_t colon = box.find(':');
    e->setFieldValue(value, box.substr(colon + 1), box.substr(0, colon), 0);
    ASSERT_EQ(e->getText(box.substr(colon + 1), box.substr(0, colon), 0), value) << box;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ticked) + " persons " + std::to_string(c.persons));
    // The engine is shared by the rows, so the boxes ticked by the row before must be emptied
    // first.
    for (const char* b : boxes) store(b, "");
    for (const std::string& b : words(c.ticked)) store(b, "X");
    e->taxpayerNumber = c.persons;
    EXPECT_EQ(ask("I2mn2:"), c.I2mn2);
    EXPECT_EQ(ask("I2mn5:"), c.I2mn5);
  }
}

// The AgriStability pages are shared by the four statements: the page's form picks them.
TEST_F(FederalMembers, StatementPagesFollowThePagesForm) {
  struct Row {
    const char* member;
    const char* form;
    // With a flag named here, the member needs both the matching form and that flag; with "" the
    // form alone decides.
    const char* box;  // the flag whose box the member switches; "" for a plain form test
  };
  const Row rows[] = {
      {"I3mn0421:", "T1163", ""}, {"I3mn0422:", "T1163", ""}, {"I3mn0427:", "T1163", ""},
      {"I3mn0452:", "T1163", "CCA"}, {"I3mn0454:", "T1163", "Motor"},
      {"I3mn0423:", "T1164", ""}, {"I3mn0428:", "T1164", ""},
      {"I3mn0453:", "T1164", "CCA"}, {"I3mn0455:", "T1164", "Motor"},
      {"I3mn0441:", "T1273", ""}, {"I3mn0442:", "T1273", ""}, {"I3mn0447:", "T1273", ""},
      {"I3mn0449:", "T1273", ""}, {"I3mn0462:", "T1273", "CCA"}, {"I3mn0464:", "T1273", "Motor"},
      {"I3mn0443:", "T1274", ""}, {"I3mn0448:", "T1274", ""}, {"I3mn0450:", "T1274", ""},
      {"I3mn0463:", "T1274", "CCA"}, {"I3mn0465:", "T1274", "Motor"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.member) + " " + r.form);
    const bool switches = *r.box != '\0';
    // Each member is asked on a page of each of the four forms and may say yes on one. The page
    // name stays "I3mn042" throughout, so the answer can come only from the page's form.
    for (const char* other : {"T1163", "T1164", "T1273", "T1274"}) {
      clearFlags();
      if (switches) setFlags(0, r.box);
      onPage("I3mn042", other, 0);
      EXPECT_EQ(ask(r.member), other == std::string(r.form)) << "page of " << other;
    }
    // The other half of the condition: the form is right, but without its flag the member still
    // says no.
    if (switches) {
      // The form fits but the box's flag is clear.
      clearFlags();
      onPage("I3mn042", r.form, 0);
      EXPECT_FALSE(ask(r.member));
    }
  }
}

// The loading members copy the chosen copy's boxes into the flags.
TEST_F(FederalMembers, LoadingMembersCopyTheChosenCopyIntoFlags) {
  // The two copies hold different boxes so that the flags show which one was read: copy 1 gives
  // Dec31, Motor and CCA, copy 0 gives fiscalYearChange alone.
  addStatements(2);
  const auto put = [&](int copy, const char* field, const char* value) {
    e->setFieldValue(value, field, "T2125", copy);
  };
  put(1, "Dec31", "True");
  put(1, "fiscalYearChange", "False");
  put(1, "motor", "X");
  put(1, "cca", "X");
  put(0, "fiscalYearChange", "True");
  onPage("I3mn023", "T2125", 1);

  struct Case {
    const char* member;
    const char* before;  // flags set first
    const char* after;   // the flags set afterwards, of Dec31 fiscalYearChange Motor CCA
  };
  // Loading also clears: "I3mn024:" starts with fiscalYearChange set, copy 1 holds "False" there,
  // and just Dec31 is left. The other rows show which flags each member loads; "I3mn028:" takes
  // Motor and leaves CCA unset although both boxes are ticked.
  const Case cases[] = {
      {"I3mn024:", "fiscalYearChange", "Dec31"},
      {"I3mn034:", "", "Dec31"},
      {"I3mn0424:", "", "Dec31"},
      {"I3mn0444:", "", "Dec31"},
      {"I3mn0432:", "", "Dec31"},
      {"I3mn054:", "", "Dec31"},
      {"I3mn028:", "", "Motor"},
      {"I3mn0436:", "", "Motor"},
      {"I3mn221:", "", "Motor"},
      {"I3mn0451:", "", "Motor CCA"},
      {"I3mn0461:", "", "Motor CCA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    clearFlags();
    setFlags(0, c.before);
    EXPECT_TRUE(ask(c.member));
    // Joins the flags that are set in the fixed order of this list, so the expected texts must use
    // the same order.
    std::string set;
    for (const char* f : {"Dec31", "fiscalYearChange", "Motor", "CCA"})
      if (flag(0, f)) set += (set.empty() ? "" : " ") + std::string(f);
    EXPECT_EQ(set, c.after);
  }

  // Copy 0 when none is chosen on the panel.
  clearFlags();
  // The flags now show copy 0: its Dec31 box was never filled and gives false, its
  // fiscalYearChange is "True".
  onPage("I3mn023", "T2125", InterviewPanelState::kNoCopy);
  EXPECT_TRUE(ask("I3mn024:"));
  EXPECT_FALSE(flag(0, "Dec31"));
  EXPECT_TRUE(flag(0, "fiscalYearChange"));

  // A page without a form leaves the flags as they are.
  setFlags(0, "Motor");
  onPage("I3mn028", "", 1);
  EXPECT_TRUE(ask("I3mn028:"));
  EXPECT_TRUE(flag(0, "Motor"));
}

// Ticking a box of the chosen copy adds its child copy; clearing removes it.
TEST_F(FederalMembers, TheFlagsSwitchTheChosenCopysChildCopies) {
  addStatements(2);
  onPage("I3mn023", "T2125", 1);
  // Known starting positions: the first step that switches a child copy must move the page index
  // from 3 to 1, while the form index must stay 0.
  e->currFormIndex = 0;
  e->currPageIndex = 3;

  struct Step {
    const char* member;
    const char* flags;
    bool answer;
    const char* recon;  // the copy's boxes afterwards
    const char* cca;
    const char* motor;
    const char* alert;  // the statement's message, "" when nothing was switched
  };
  // The steps build on each other: the flags are reset before each, but the boxes and child copies
  // stay. The second step thus finds the motor box already ticked and gives no alert, and
  // "I3mn222:" then removes what "IfMotor:" added. Reordering the rows changes what they must
  // expect.
  const Step steps[] = {
      {"IfMotor:", "Motor", true, "", "", "X", "Child form MOTOR is added."},
      {"I3mn029:", "Motor", true, "", "", "X", ""},
      {"I3mn222:", "", false, "", "", "", "Child form MOTOR is deleted."},
      {"IfMotor:", "", false, "", "", "", ""},
      {"IfCCA:", "CCA", true, "", "X", "", "Child form T1175 is added."},
      {"IfCCA:", "", false, "", "", "", "Child form T1175 is deleted."},
      // Fiscal period: both flags ask for the reconciliation.
      {"I3mn025:", "Dec31 fiscalYearChange", true, "X", "", "", "Child form T1139 is added."},
      {"I3mn035:", "Dec31 fiscalYearChange", true, "X", "", "", ""},
      {"I3mn026:", "Dec31", false, "X", "", "", ""},
      {"I3mn0425:", "Dec31", false, "", "", "", "Child form T1139 is deleted."},
      {"I3mn025:", "", false, "", "", "", ""},
      {"I3mn026:", "", true, "X", "", "", "Child form T1139 is added."},
      {"I3mn0446:", "", true, "X", "", "", ""},
      {"I3mn036:", "fiscalYearChange", false, "", "", "", "Child form T1139 is deleted."},
      {"I3mn0434:", "fiscalYearChange", false, "", "", "", ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.member) + " [" + s.flags + "]");
    clearFlags();
    setFlags(0, s.flags);
    // Drops the messages of earlier steps, so an empty list means that this step switched nothing.
    platform.alerts.clear();
    EXPECT_EQ(ask(s.member), s.answer);
    EXPECT_EQ(boxOf(1, "reconciliation"), s.recon);
    EXPECT_EQ(boxOf(1, "cca"), s.cca);
    EXPECT_EQ(boxOf(1, "motor"), s.motor);
    // The box and the child copy must agree: a ticked box goes with a filled slot, an empty one
    // with null.
    EXPECT_EQ(statement(1)->childForms[0] != nullptr, *s.recon != '\0');
    EXPECT_EQ(statement(1)->childForms[1] != nullptr, *s.cca != '\0');
    EXPECT_EQ(statement(1)->childForms[2] != nullptr, *s.motor != '\0');
    EXPECT_EQ(platform.alerts.empty() ? "" : platform.alerts.back(), std::string(s.alert));
    EXPECT_EQ(e->currFormIndex, 0);
    // Checked just for steps with an alert, since a step that switches nothing has no reason to
    // move the page.
    if (*s.alert) EXPECT_EQ(e->currPageIndex, 1);
  }
  // Copy 0 was never touched.
  for (FormData* child : statement(0)->childForms) EXPECT_EQ(child, nullptr);
  // A write-back of the fiscal period leaves "True" or "False", so an empty box shows that none
  // reached copy 0.
  EXPECT_EQ(boxOf(0, "Dec31"), "");
  EXPECT_GT(platform.restoreValueCalls, 0);
}

TEST_F(FederalMembers, TheFiscalPeriodIsWrittenBackAsTrueOrFalse) {
  addStatements(1);
  onPage("I3mn023", "T2125", 0);
  struct Case {
    const char* flags;
    const char* dec31;
    const char* change;
  };
  const Case cases[] = {
      {"Dec31 fiscalYearChange", "True", "True"},
      {"Dec31", "True", "False"},
      {"fiscalYearChange", "False", "True"},
      {"", "False", "False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    clearFlags();
    setFlags(0, c.flags);
    // Asked for its side effect: it writes both flags into the chosen copy. The answer itself is
    // covered by the switching test.
    ask("I3mn025:");
    EXPECT_EQ(boxOf(0, "Dec31"), c.dec31);
    EXPECT_EQ(boxOf(0, "fiscalYearChange"), c.change);
    // The show functions of the copy read them back.
    EXPECT_EQ(ask("Dec31:", {.copy = statement(0)}), std::string(c.dec31) == "True" && std::string(c.change) == "True");
    EXPECT_EQ(ask("election:", {.copy = statement(0)}),
              std::string(c.dec31) == "False" && std::string(c.change) == "False");
  }
  // I3mn026 reads the flags only; with Dec31 set it leaves the copy alone.
  clearFlags();
  // The last case left both boxes "False". The Dec31 flag is now set, yet the box must still read
  // "False" afterwards, which shows that this member does not write back.
  setFlags(0, "Dec31");
  e->setFieldValue("X", "reconciliation", "T2125", 0);
  EXPECT_FALSE(ask("I3mn026:"));
  EXPECT_EQ(boxOf(0, "reconciliation"), "X");
  EXPECT_EQ(boxOf(0, "Dec31"), "False");
}

TEST_F(FederalMembers, ReconciledAmountsComeFromTheChildCopy) {
  addStatements(1);
  onPage("I3mn023", "T2125", 0);
  setFlags(0, "Dec31 fiscalYearChange");
  // The child copy exists only after this question has ticked the reconciliation box, so a failure
  // here must stop the test before childForms[0] is read.
  ASSERT_TRUE(ask("I3mn025:"));
  FormData* child = statement(0)->childForms[0];
  ASSERT_NE(child, nullptr);
  child->field("business_lineL")->setFieldValue("1234.5");
  child->field("business_lineG")->setFieldValue("-20");
  // business_lineL feeds "amountE:" and business_lineG feeds "amountJ:". Amounts come out with
  // thousands separators and two decimals, negatives keep their sign, and zero gives empty text.
  EXPECT_EQ(text("amountE:", statement(0)), "1,234.50");
  EXPECT_EQ(text("amountJ:", statement(0)), "-20.00");
  child->field("business_lineG")->setFieldValue("0");
  EXPECT_EQ(text("amountJ:", statement(0)), "");
  // Not reconciled: empty, whatever the child copy holds.
  e->setFieldValue("", "reconciliation", "T2125", 0);
  EXPECT_EQ(text("amountE:", statement(0)), "");
  // With no copy to look at, the answer is empty text and not "(nothing)".
  EXPECT_EQ(text("amountE:", nullptr), "");
}

TEST_F(FederalMembers, RrspOverContributionOnScheduleSeven) {
  e->tp(0).addForm("CARRY");
  FormData* s7 = e->tp(0).form("S7")->copy(0);
  ASSERT_NE(s7, nullptr);
  struct Case {
    const char* limit;   // RRSPLimit: line 13
    const char* unused;  // unused contributions: line 5
    const char* transfers;
    bool over;
    const char* amount;
  };
  // The excess is the unused amount less the room and a further 2,000, where the room is RRSPLimit
  // plus line240. With 500 of room, 2,500 is still within bounds and 4,000 is over by 1,500; with
  // 500 from line240 alone, 2,600 is over by 100.
  const Case cases[] = {
      {"500", "2500", "", false, ""},
      {"500", "2500.01", "", true, "0.01"},
      {"500", "4000", "", true, "1,500.00"},
      {"", "9000", "", false, ""},       // no room at all: nothing is judged
      {"", "9000", "-100", false, ""},   // a negative room counts as none
      {"", "2600", "500", true, "100.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.limit) + " " + c.unused + " " + c.transfers);
    e->setFieldValue(c.limit, "RRSPLimit", "S7", 0);
    e->setFieldValue(c.transfers, "line240", "S7", 0);
    e->setFieldValue(c.unused, "RRSP1", "CARRY", 0);
    // The amount is entered on CARRY and must arrive in line5 of S7 first; otherwise the answers
    // below would be judged on a stale figure.
    ASSERT_EQ(s7->field("line5")->numValue, std::stod(c.unused));
    EXPECT_EQ(ask("RRSPOver:", {.copy = s7}), c.over);
    EXPECT_EQ(text("overContribution:", s7), c.amount);
  }
}

TEST_F(FederalMembers, RepaymentsShortOfTheMinimum) {
  e->tp(0).addForm("CARRY");
  FormData* s7 = e->tp(0).form("S7")->copy(0);
  struct Case {
    const char* due;
    const char* paid;
    bool shortOf;
    const char* amount;
  };
  // The shortfall is due less paid, never below zero: 1,000 due and 600 paid leaves 400, 1,500
  // paid leaves nothing. An empty payment counts as zero, so the whole 2,345 is short.
  const Case cases[] = {
      {"1000", "1000", false, ""},
      {"1000", "600", true, "400.00"},
      {"1000", "1500", false, ""},
      {"2345", "", true, "2,345.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.due) + " " + c.paid);
    // Both plans get the same figures through their own fields, line246 for one and line262 for
    // the other, so a single table serves both pairs of members.
    e->setFieldValue(c.due, "HBPRepay", "CARRY", 0);
    e->setFieldValue(c.paid, "line246", "S7", 0);
    e->setFieldValue(c.due, "LLPRepay", "CARRY", 0);
    e->setFieldValue(c.paid, "line262", "S7", 0);
    EXPECT_EQ(ask("HBPIncome:", {.copy = s7}), c.shortOf);
    EXPECT_EQ(text("HBPAmount:", s7), c.amount);
    EXPECT_EQ(ask("LLPIncome:", {.copy = s7}), c.shortOf);
    EXPECT_EQ(text("LLPAmount:", s7), c.amount);
  }
}

TEST_F(FederalMembers, RppDeductionOfTheCurrentReturn) {
  e->tp(0).addForm("RPP");
  e->tp(1).addForm("RPP");
  EXPECT_FALSE(ask("RPPIncome:"));
  EXPECT_EQ(text("RPPAmount:", nullptr), "");
  // The last two arguments are the copy and the return: the amount goes to return 1 while return 0
  // is current, so the members must see nothing until currTaxpayer changes.
  e->setFieldValue("1234.5", "line24", "RPP", 0, 1);
  EXPECT_FALSE(ask("RPPIncome:"));
  e->currTaxpayer = 1;
  EXPECT_TRUE(ask("RPPIncome:"));
  EXPECT_EQ(text("RPPAmount:", nullptr), "1,234.50");
}

TEST_F(FederalMembers, AgriStatementsSwitchedOnByProvince) {
  struct Case {
    const char* member;
    const char* province;
    const char* flags;
    bool answer;
    const char* formOn;  // "" when neither statement is switched on
  };
  const Case cases[] = {
      {"I3mn042:", "ON", "Farming CAIS", true, "T1163"},
      {"I3mn042:", "PE", "Farming CAIS", true, "T1163"},
      {"I3mn042:", "BC", "Farming CAIS", false, ""},
      {"I3mn042:", "ON", "Farming", false, ""},
      {"I3mn044:", "BC", "Farming CAIS", true, "T1273"},
      {"I3mn044:", "YT", "Farming CAIS", true, "T1273"},
      {"I3mn044:", "ON", "Farming CAIS", false, ""},
      {"I3mn044:", "BC", "CAIS", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + c.province + " [" + c.flags + "]");
    // A statement that has been switched on stays in use, so each case needs a new engine for the
    // checks of unused forms to mean anything.
    SetUp();
    setFlags(0, c.flags);
    e->currProvince = c.province;
    EXPECT_EQ(ask(c.member), c.answer);
    const formlist& list = e->tp(0).formList;
    // Both forms are checked every time: the right one must be in use and the other not, and with
    // an empty formOn neither may be.
    EXPECT_EQ(list.getFormUsed(list.find("T1163")), std::string(c.formOn) == "T1163");
    EXPECT_EQ(list.getFormUsed(list.find("T1273")), std::string(c.formOn) == "T1273");
    // Asked again: the statement in use stays one copy.
    if (c.answer) {
      EXPECT_TRUE(ask(c.member));
      EXPECT_EQ(e->tp(0).form(c.formOn)->copyCount(), 1);
    }
  }
}

TEST_F(FederalMembers, CapitalGainsPagesRedirectScheduleThree) {
  InterviewPages& root = e->tp(0).interviewPages;
  // The target of "S3" before any answer, kept to show that members which say no redirect nothing.
  const std::string before = root.goPage("S3");
  EXPECT_FALSE(ask("I3mn110:"));
  EXPECT_FALSE(ask("I3mn115:"));
  EXPECT_EQ(root.goPage("S3"), before);
  setFlags(0, "Qualified");
  EXPECT_TRUE(ask("I3mn110:"));
  EXPECT_EQ(root.goPage("S3"), "I3mn112");
  // "Qualified" is still set here; the redirect follows the member asked last, so "S3" moves on
  // from "I3mn112" to "I3mn116".
  setFlags(0, "Stock");
  EXPECT_TRUE(ask("I3mn117:"));
  EXPECT_EQ(root.goPage("S3"), "I3mn116");
  // The redirect belongs to one return's tree: the second return still has the starting target.
  EXPECT_EQ(e->tp(1).interviewPages.goPage("S3"), before);
}

// Passing "I4mn36" links the province of residence into both trees and moves on.
TEST_F(FederalMembers, TheProvincePageLinksTheProvinceIntoBothTrees) {
  // True while no province is stored, false as soon as one is.
  EXPECT_TRUE(ask("I4mn35:"));
  e->setFieldValue("ON", "dec31_province", "ID", 0);
  EXPECT_FALSE(ask("I4mn35:"));

  // Neither tree may hold the Ontario page yet, or finding it later would prove nothing.
  for (int r = 0; r < 2; ++r) ASSERT_EQ(e->tp(r).interviewPages.findPage2("I4mn40ON"), nullptr);
  InterviewPages* page = e->tp(0).interviewPages.child("I4mn36");
  ASSERT_NE(page, nullptr);
  // The answer is no even though the linking is done: the work is a side effect, and the page
  // passed in sets the place for the new one.
  EXPECT_FALSE(ask("I4mn36:", {.page = page}));
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    const InterviewPages& root = e->tp(r).interviewPages;
    const int slot = root.provinceSlot();
    // The province page sits directly after "I4mn36" in both trees. The ASSERT also guards the
    // next line, which uses the slot as an index.
    ASSERT_EQ(slot, page->currIndex + 1);
    EXPECT_EQ(root.children[static_cast<std::size_t>(slot)]->pageName, "I4mn40ON");
  }
  // A later province replaces the page in the slot.
  e->setFieldValue("BC", "dec31_province", "ID", 0);
  EXPECT_FALSE(ask("I4mn36:", {.page = page}));
  // Looked up in the second return, although the question was asked on the first one's page, to
  // show that the replacement reaches both trees.
  EXPECT_NE(e->tp(1).interviewPages.findPage2("I4mn40BC"), nullptr);
  EXPECT_EQ(e->tp(1).interviewPages.findPage2("I4mn40ON"), nullptr);
}

}  // namespace
}  // namespace qbl
