// Schedule 5 (spouse amount and the caregiver top-up for the spouse) and its
// dependant form "S5A" (one copy per dependant, with the provincial charts the
// 428 forms read): figures a preparer can check by hand, typed as a preparer
// types them, and the Schedule 1 lines that take them.
#include <algorithm>
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

// Types figures into ID, S1, S5 and S5A the way a preparer would and compares the amounts that
// come out on S5, S5A and Schedule 1. A test body sends its steps through typeAll, which makes the
// S5A copies and expects each entry to be accepted, and then hands the expected figures to
// checkAll. Tests about refusals call typeIn themselves to see the message. The table tests call
// fresh() before each row, because a row lists only what it enters and doesn't clear what another
// row ticked.
class S5Test : public T1Test {
 protected:
  void SetUp() override {
    // The base set-up goes first; a skip raised after it keeps the test body from running, so an
    // absent form shows as skipped and not as failed.
    T1Test::SetUp();
    if (!missing({"S5", "S5A"}).empty()) GTEST_SKIP() << "waiting for S5 and S5A";
  }
  // Types into a copy; returns the refusal, "" when accepted.
  std::string typeIn(const Step& s) {
    FieldData* f = fieldOf(s.form, s.field, 0, s.copy);
    // A wrong form, field or copy comes back as text, so the test fails with a readable message
    // instead of using a null pointer.
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, s.text);
    // A refusal without a message gets a text of its own; returned as it is, the empty string
    // would pass for an accepted entry.
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  void typeAll(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      // Copies are counted from 0, so a step for copy 1 needs two of them. Only S5A grows here; a
      // step for a further copy of another form must find it already there.
      if (std::string_view(s.form) == "S5A") copies("S5A", s.copy + 1);
      EXPECT_EQ(typeIn(s), "") << s.form << "#" << s.copy << " " << s.field << " \"" << s.text << "\"";
    }
  }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << "#" << c.copy << " " << c.field;
  }
  // A married person whose spouse's net income is typed on ID.
  void married(const char* spouseIncome) {
    enter("ID", "married", "X");
    // An empty string leaves the income untouched, which is not the same as typing 0: untouched
    // gives no spouse amount, while 0 gives the full 11,635. The pointer itself must not be null,
    // as its first character is read.
    if (*spouseIncome) enter("ID", "spouse_net_income", spouseIncome);
  }
};

// ---------------------------------------------------------------- Schedule 5

TEST_F(S5Test, SpouseAmountAndCaregiverTopUp) {
  struct Row {
    const char* name;
    const char* spouseIncome;  // "" never entered
    const char* addition;      // line 5109
    // The top-up fills the spouse amount up to 6,883. With the 2,150 addition, an income of 6,901
    // leaves 13,785 - 6,901 = 6,884, already above that, so its lines stay 0; from 6,902 on there
    // can be something to fill.
    double line303, line304_1, line304_3, line304;
  };
  const Row rows[] = {
      {"income never entered: nothing", "", "", 0, 0, 0, 0},
      {"an entered 0 is an income", "0", "", 11635, 0, 0, 0},
      {"5,000: 11,635 - 5,000", "5000", "", 6635, 0, 0, 0},
      {"12,000 is above the base", "12000", "", 0, 0, 0, 0},
      {"8,000 with the addition: 13,785 - 8,000; 6,883 - 5,785", "8000", "2150", 5785, 23046, 6883, 1098},
      {"6,901 is below the top-up threshold", "6901", "2150", 6884, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    married(r.spouseIncome);
    // Without this box the spouse amount stays 0 whatever the income is.
    enter("S1", "claim303", "X");
    if (*r.addition) enter("S5", "line5109", r.addition);
    checkAll({{"S5", "line303_line5", r.line303},
              {"S5", "line304_line1", r.line304_1},
              {"S5", "line304_line3", r.line304_3},
              {"S5", "line304_line5", r.line304},
              {"S1", "line303", r.line303},
              {"S1", "line304", r.line304}});
    // S5 gets a print number only when there is a spouse amount; with an income of 12,000 the
    // result is 0 and printNum gives -1.
    EXPECT_EQ(e->tp(0).form("S5")->copy(0)->printNum(), r.line303 != 0 ? 1 : -1);
  }
}

TEST_F(S5Test, NoClaimNoSpouseAmount) {
  married("5000");
  // The same 5,000 gives 6,635 when the box is ticked, so the two zeros below come from the
  // missing claim and not from the income.
  enter("S1", "claim303", "");
  EXPECT_EQ(e->getNum("line303_line5", "S5"), 0);
  EXPECT_EQ(e->getNum("line303", "S1"), 0);
}

// A province change resets the provincial adoption amount held on S5.
TEST_F(S5Test, ProvinceChangeResetsAdoptionAmount) {
  province("ON");
  put("S5", "chart2_amount5833", "1500");
  province("AB");
  // The reset writes the text 0 and doesn't leave the field empty, which is why the stored text is
  // compared and not the number.
  EXPECT_EQ(fieldOf("S5", "chart2_amount5833")->value, "0");
}

// ---------------------------------------------------------------- S5A federal charts

TEST_F(S5Test, DependantAmounts) {
  struct Row {
    const char* name;
    // Typed in the order listed. A number at the end of a step is the S5A copy, and a step without
    // one goes to the first copy.
    std::vector<Step> steps;
    // Read only after all steps are typed; here too a number at the end names the copy.
    std::vector<Check> checks;
  };
  // Where an amount is capped, the entry lies above the cap to show it working. In the medical row
  // 12,000 counts as 10,000 and 2,500 as 2,000, and the 2,268 taken off is less than 3% of the
  // 100,000 income. For the two infirm adults, 23,046 - 1,000 is cut to 6,883, and 3,046 + 6,883
  // makes the 9,929 on Schedule 1. Note that line305_1 on S1 takes the dependant's net income,
  // 5,000, and not the 6,635 claimed.
  const Row rows[] = {
      {"a parent for line 305 whatever the age: 11,635 - 5,000",
       {{"S5A", "chart2_relationship", "parent"}, {"S5A", "chart2_year", "1970"}, {"S5A", "chart2_net_income", "5000"},
        {"S5A", "chart2_claim305", "X"}},
       {{"S5A", "line305_line1", 11635}, {"S5A", "line5106", 5000}, {"S5A", "chart2_amount305", 6635},
        {"S1", "line305_1", 5000}}},
      {"a child born in 1999 still counts by age",
       {{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "1999"}, {"S5A", "chart2_claim305", "X"}},
       {{"S5A", "chart2_amount305", 11635}, {"S5A", "line316_line1", 0}}},
      {"a child born in 1998 needs the infirmity box",
       {{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "1998"}, {"S5A", "chart2_claim305", "X"}},
       {{"S5A", "chart2_amount305", 0}}},
      {"a relationship spelled otherwise gives nothing",
       {{"S5A", "chart2_relationship", "Parent"}, {"S5A", "chart2_claim305", "X"}},
       {{"S5A", "chart2_amount305", 0}}},
      {"negative net income counts as 0",
       {{"S5A", "chart2_relationship", "parent"}, {"S5A", "chart2_net_income", "-400"}, {"S5A", "chart2_claim305", "X"}},
       {{"S5A", "chart2_net_income_1", 0}, {"S5A", "chart2_amount305", 11635}}},
      {"caregiver top-up: 13,785 - 8,000 = 5,785; 6,883 - 5,785 = 1,098",
       {{"S5A", "chart2_relationship", "parent"}, {"S5A", "FCA_yes", "X"}, {"S5A", "chart2_net_income", "8000"},
        {"S5A", "chart2_claim305", "X"}},
       {{"S5A", "line5110", 2150}, {"S5A", "line305_line5", 5785}, {"S5A", "line304_line1", 23046},
        {"S5A", "line304_line3", 6883}, {"S5A", "line304_line5", 1098}, {"S1", "line304", 1098}}},
      {"top-up needs 6,902 of net income",
       {{"S5A", "chart2_relationship", "parent"}, {"S5A", "FCA_yes", "X"}, {"S5A", "chart2_net_income", "6901"},
        {"S5A", "chart2_claim305", "X"}},
       {{"S5A", "line304_line1", 0}, {"S5A", "line304_line5", 0}}},
      {"infirm adult: 23,046 - 20,000; two of them count 2 on S5",
       {{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "1980"},
        {"S5A", "chart2_infirmity_yes", "X"}, {"S5A", "chart2_net_income", "20000"}, {"S5A", "chart2_claim307", "X"},
        {"S5A", "chart2_relationship", "parent", 1}, {"S5A", "chart2_year", "1940", 1},
        {"S5A", "chart2_infirmity_yes", "X", 1}, {"S5A", "chart2_net_income", "1000", 1},
        {"S5A", "chart2_claim307", "X", 1}},
       {{"S5A", "line307_line3", 3046}, {"S5A", "line307_line3", 6883, 1}, {"S5", "line5112", 2},
        {"S5A", "line5112", 2, 1}, {"S1", "line307", 9929}}},
      {"a cap above the difference leaves it, one below takes its place",
       {{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "1980"},
        {"S5A", "chart2_infirmity_yes", "X"}, {"S5A", "chart2_net_income", "20000"}, {"S5A", "chart2_claim307", "X"},
        {"S5A", "line307_line3_1", "2000"}},
       {{"S5A", "line307_line3", 2000}}},
      {"disability of a child under 18: 4,733 - (3,000 - 2,772); 8,113 + 4,505",
       {{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "2010"}, {"S5A", "chart2_claim318", "X"},
        {"S5A", "line316_line2", "3000"}},
       {{"S5A", "line316_line5", 4505}, {"S5A", "line318_line3", 12618}, {"S5A", "chart2_amount318", 12618},
        {"S5A", "disability_child", 1}, {"S1", "line318", 12618}, {"S1", "disability_child", 1}}},
      {"the dependant's own taxable income lowers line 318",
       {{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "1990"}, {"S5A", "chart2_claim318", "X"},
        {"S5A", "line318_line6", "5000"}},
       {{"S5A", "line318_line3", 8113}, {"S5A", "line318_line7", 3113}, {"S5A", "chart2_amount318", 3113}}},
      {"medical: 10,000 + 5,000 + 2,000 - 2,268",
       {{"S5A", "chart2_net_income", "100000"}, {"S5A", "line331_cost1", "12000"}, {"S5A", "line331_van1", "30000"},
        {"S5A", "line331_moving1", "2500"}, {"S5A", "chart2_claim331", "X"}},
       {{"S5A", "line331_cost", 10000}, {"S5A", "line331_van", 5000}, {"S5A", "line331_moving", 2000},
        {"S5A", "line331_line2", 2268}, {"S5A", "chart2_amount331", 14732}, {"S1", "line331", 14732}}},
      {"infirm child under 18: 2,150 on line 367, none on line 5110",
       {{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "2010"}, {"S5A", "chart2_infirmity_yes", "X"},
        {"S5A", "FCA_yes", "X"}, {"S5A", "chart2_claim305", "X"}},
       {{"S5A", "chart2_amount367", 2150}, {"S5A", "chart2_line352", 1}, {"S5A", "line5110", 0},
        {"S5A", "chart2_amount305", 11635}, {"S1", "line352", 1}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A box left ticked by the row before, such as FCA_yes, would add 2,150 to the next row's base
    // amount.
    fresh();
    typeAll(r.steps);
    checkAll(r.checks);
  }
}

TEST_F(S5Test, NewCopyPresetsAndPrintedOnlyWithAnAmount) {
  // The second copy is the one looked at, so the presets are shown to be set on added copies as
  // well as on the first.
  copies("S5A", 2);
  FormData* second = e->tp(0).form("S5A")->copy(1);
  EXPECT_EQ(second->field("chart2_claim367")->value, "367");
  EXPECT_EQ(second->field("line316_line3")->numValue, 2772);
  EXPECT_EQ(second->printNum(), -1);
  typeAll({{"S5A", "chart2_relationship", "parent", 1}, {"S5A", "chart2_claim305", "X", 1}});
  EXPECT_EQ(second->printNum(), 1);
  EXPECT_EQ(e->getDisp("line305_relationship", "S5A", 1), "parent");
}

TEST_F(S5Test, EntryLimits) {
  struct Row {
    const char* province;
    std::vector<Step> before;
    Step typed;
    // Compared with the whole message, line break included, so a change of wording or of an amount
    // in the form has to be made here too. The limits are tested at the edge: in ON 6,922 passes
    // and 6,923 is refused.
    const char* refusal;  // "" accepted
  };
  const Row rows[] = {
      {"ON", {}, {"S5A", "chart2_amount5860", "6922"}, ""},
      {"ON", {}, {"S5A", "chart2_amount5860", "6923"}, "You can claim maximum $6,922 for each child."},
      {"AB", {}, {"S5A", "chart2_amount5860", "5001"}, "You can claim maximum $5,000 for each child."},
      {"AB", {}, {"S5A", "chart2_amount324", "5001"}, "You can claim maximum $5,000 for each child."},
      {"AB", {{"S5A", "chart2_year", "2005"}}, {"S5A", "chart2_claim307", "X"},
       "You can't claim line 307 for a dependant under 18."},
      {"AB", {{"S5A", "chart2_year", "1960"}, {"S5A", "chart2_relationship", "parent"}},
       {"S5A", "chart2_claim5840", "X"}, "You can't claim line 5840 for a parent/grandparent under 65."},
      {"AB", {{"S5A", "chart2_claim305", "X"}}, {"S5A", "chart2_claim305", "X", 1},
       "You can only claim line 305 for one dependant."},
      {"AB", {{"S5A", "chart2_claim305", "X"}, {"S5A", "chart2_claim305", ""}}, {"S5A", "chart2_claim305", "X", 1},
       ""},
      {"AB", {}, {"S5A", "chart2_amount313", "15671"}, "The maximum claim for each child is $15,670."},
      {"ON", {}, {"S5A", "chart2_amount5833", "12410"}, "The maximum claim for each child is $12,409 for ON."},
      {"SK", {}, {"S5A", "chart2_amount5833", "100"}, "You can't claim adoption expenses tax credit for SK."},
      {"ON", {{"ID", "married", "X"}}, {"S5A", "chart2_amount5833", "12409"}, ""},
      {"AB", {}, {"S5A", "chart2_amount6392", "1001"},
       "The maximum claim for each child is $1000.\nFor child with disabilities and under 18, first claim line 318."},
      {"AB", {{"S5A", "chart2_year", "2010"}, {"S5A", "chart2_claim318", "X"}}, {"S5A", "chart2_amount6392", "1500"},
       ""},
      {"AB", {}, {"S5A", "chart2_amount5838", "501"}, "The maximum claim for each child is $500."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.province) + " " + r.typed.field + " " + r.typed.text);
    fresh();
    // The province goes in before the entries, as limits and messages depend on it:
    // chart2_amount5860 allows 6,922 in ON but 5,000 in AB.
    province(r.province);
    typeAll(r.before);
    // typeIn adds no copies itself; without this the rows that type into copy 1 would get the
    // missing-field text instead of the form's answer.
    copies("S5A", r.typed.copy + 1);
    EXPECT_EQ(typeIn(r.typed), r.refusal);
  }
}

// ---------------------------------------------------------------- S5A provincial charts

TEST_F(S5Test, ProvincialChartsPerProvince) {
  // A parent aged 77 ticked for line 5840 with 10,000 of net income: the
  // province's limit less 10,000, at most its maximum, less what a built 428
  // claims for the same dependant on line 5816 (Alberta 10,819 less 8,690;
  // the Northwest Territories 4,733 less 4,278; Saskatchewan 9,464 less 7,672).
  struct Row {
    const char* province;
    // ON is the one row with an amount on chart 5819, and its chart 5840 stays 0; 21,195 - 10,000
    // = 11,195 is cut to 4,794. YT and QC give 0 on both charts.
    double chart5840, chart5819;
  };
  const Row rows[] = {
      {"AB", 2129, 0}, {"BC", 4467, 0}, {"MB", 3605, 0}, {"NB", 4673, 0}, {"NL", 2851, 0}, {"NS", 4898, 0},
      {"NT", 455, 0},  {"NU", 1605, 0}, {"PE", 2446, 0}, {"SK", 1792, 0}, {"YT", 0, 0},    {"QC", 0, 0},
      {"ON", 0, 4794},  // 21,195 - 10,000 above the 4,794 maximum
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.province);
    fresh();
    province(r.province);
    typeAll({{"S5A", "chart2_relationship", "parent"},
             {"S5A", "chart2_year", "1940"},
             {"S5A", "chart2_net_income", "10000"},
             {"S5A", "chart2_claim305", "X"},
             {"S5A", "chart2_claim5840", "X"}});
    // The chart's result must also arrive unchanged in chart2_amount5840. Chart 5820 is expected
    // to be 0 in each province, since this parent isn't marked infirm.
    checkAll({{"S5A", "chart5840_line5", r.chart5840}, {"S5A", "chart2_amount5840", r.chart5840},
              {"S5A", "chart5819_line5", r.chart5819}, {"S5A", "chart5820_line5", 0}});
  }
}

TEST_F(S5Test, InfirmAdultChart5820AndParentWithout5840) {
  struct Row {
    const char* province;
    bool claim5840;
    double chart5820, chart5840;
  };
  // An infirm child born 1980 with 5,000 of net income, line 307 claimed.
  const Row rows[] = {
      {"AB", false, 10820, 0},     // 17,967 - 5,000 above the 10,820 maximum
      {"MB", false, 3605, 0},      // 8,720 - 5,000 = 3,720, maximum 3,605
      {"PE", false, 2412, 0},      // 7,412 - 5,000
      {"AB", true, 0, 10819},      // a line-5840 amount leaves none for 5820
      {"ON", false, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.province) + (r.claim5840 ? " with 5840" : ""));
    fresh();
    province(r.province);
    std::vector<Step> steps = {{"S5A", "chart2_relationship", "child"},
                               {"S5A", "chart2_year", "1980"},
                               {"S5A", "chart2_infirmity_yes", "X"},
                               {"S5A", "chart2_net_income", "5000"},
                               {"S5A", "chart2_claim307", "X"}};
    // The entry is accepted although the dependant is far under 65, as that age limit is for a
    // parent or grandparent and this one is a child.
    if (r.claim5840) steps.push_back({"S5A", "chart2_claim5840", "X"});
    typeAll(steps);
    checkAll({{"S5A", "chart5820_line5", r.chart5820}, {"S5A", "chart5840_line5", r.chart5840}});
  }
}

TEST_F(S5Test, DisabilityChart5848PerProvince) {
  // A child born 2010, line 318 claimed, 3,000 of care expenses: base plus the
  // supplement less what the expenses pass the threshold by.
  struct Row {
    const char* province;
    // The threshold belongs to the province, so the same 3,000 takes off 193 in ON but 407 in BC.
    // YT is expected to give 0 with the same entries.
    double line7_2;
  };
  const Row rows[] = {
      {"ON", 12817},  // 8,217 + 4,793 - (3,000 - 2,807)
      {"AB", 25186},  // 14,417 + 10,819 - (3,000 - 2,950)
      {"BC", 11716},  // 7,656 + 4,467 - (3,000 - 2,593)
      {"SK", 18700},  // 9,464 + 9,464 - (3,000 - 2,772)
      {"YT", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.province);
    fresh();
    province(r.province);
    typeAll({{"S5A", "chart2_relationship", "child"},
             {"S5A", "chart2_year", "2010"},
             {"S5A", "chart2_claim318", "X"},
             {"S5A", "line316_line2", "3000"}});
    checkAll({{"S5A", "chart5848_line7_2", r.line7_2}});
  }
}

TEST_F(S5Test, MedicalChart5872PerProvince) {
  // 5,000 of medical expenses and 10,000 of net income: 5,000 - 300, within
  // the province's caps.
  struct Row {
    const char* province;
    // An empty string leaves the care cost untouched. Of 20,000 only 10,000 counts, so BC gets
    // 5,000 + 10,000 - 300 = 14,700.
    const char* attendantCare;
    // The 300 taken off is 3% of the 10,000 net income. A cap applies after that step: NT reaches
    // 14,700 first and is then cut to 5,000.
    double line3;
  };
  const Row rows[] = {
      {"AB", "", 4700},
      {"NU", "", 0},                   // both caps are 0
      {"NT", "", 4700},                // within the 5,000 cap
      {"NT", "10000", 5000},           // 14,700 capped at 5,000
      {"ON", "20000", 12409},          // 5,000 + 10,000 + 4,065 - 300 capped at 12,409
      {"BC", "20000", 14700},          // no Ontario excess, no cap
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.province) + " " + r.attendantCare);
    fresh();
    province(r.province);
    std::vector<Step> steps = {{"S5A", "chart2_net_income", "10000"},
                               {"S5A", "line331_line1", "5000"},
                               {"S5A", "chart2_claim331", "X"}};
    if (*r.attendantCare) steps.push_back({"S5A", "line331_cost1", r.attendantCare});
    typeAll(steps);
    checkAll({{"S5A", "chart5872_line3", r.line3}});
  }
}

// Ticking line 331's claim from the form view reminds the preparer of the
// chart on page 2; on the interview's own S5A page nothing is said, as the
// page asks for the chart itself. The page shown is the interview's, held by
// the return.
TEST_F(S5Test, Line331ReminderOnlyOutsideTheInterviewsPage) {
  // Must match the form's alert letter for letter, because the count below compares whole strings.
  const std::string reminder = "Please enter chart for line 331 on page 2.";
  for (const bool onInterviewPage : {false, true}) {
    SCOPED_TRACE(onInterviewPage ? "interview page I4mn8" : "form view");
    fresh();
    province("ON");
    copies("S5A", 1);
    // Fetched anew in each pass, after fresh(), so that the page is set on the return now in use.
    // The first pass doesn't touch currPage and relies on the state fresh() leaves.
    InterviewPages& pages = e->current().interviewPages;
    if (onInterviewPage) {
      pages.currPage = pages.findPage2("I4mn8");
      // Stops the test if the page isn't found; with a null page the second pass would no longer
      // test the interview's page.
      ASSERT_NE(pages.currPage, nullptr);
    }
    // Drops whatever the set-up steps may have raised, so that only alerts from ticking the box
    // are counted.
    platform.alerts.clear();
    // The reminder is no refusal: the tick is accepted in both passes.
    EXPECT_EQ(typeIn({"S5A", "chart2_claim331", "X"}), "");
    // Exactly one alert is expected in the form view, so a reminder shown twice fails as well as
    // one left out.
    EXPECT_EQ(std::count(platform.alerts.begin(), platform.alerts.end(), reminder), onInterviewPage ? 0 : 1);
  }
}

}  // namespace
}  // namespace qbl::t1test
