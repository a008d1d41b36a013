// Form "S5AMJ": a dependant's amounts in one jurisdiction of an allocated
// return. Everything is typed as a preparer types it: the dependant on "S5A",
// then the names and the jurisdiction on an "S5AMJ" copy; the figures are the
// 2017 charts, checkable by hand.
#include <cctype>
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

constexpr const char* kCodes[] = {"AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "SK", "YT"};

class S5AMJTest : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    T1_NEEDS("S5A", "S5AMJ");
  }
  // Types into a copy; returns the refusal, "" when accepted.
  std::string typeIn(const Step& s, int ret = 0) {
    copies(s.form, s.copy + 1, ret);
    FieldData* f = fieldOf(s.form, s.field, ret, s.copy);
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, s.text);
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  void typeAll(const std::vector<Step>& steps, int ret = 0) {
    for (const Step& s : steps)
      EXPECT_EQ(typeIn(s, ret), "") << s.form << "#" << s.copy << " " << s.field << " \"" << s.text << "\"";
  }
  void checkAll(const std::vector<Check>& checks, int ret = 0) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy, ret), c.value, 0.005) << c.form << "#" << c.copy << " " << c.field;
  }
  double mj(std::string_view field, int copy = 0, int ret = 0) { return e->getNum(field, "S5AMJ", copy, ret); }
  // The dependant Ann Lee on "S5A" copy `copy`.
  std::vector<Step> ann(int copy = 0) {
    return {{"S5A", "chart2_first_name", "Ann", copy}, {"S5A", "chart2_last_name", "Lee", copy}};
  }
  // An "S5AMJ" copy for Ann Lee in a jurisdiction.
  std::vector<Step> annIn(const char* code, int copy = 0) {
    return {{"S5AMJ", "chart2_first_name", "Ann", copy},
            {"S5AMJ", "chart2_last_name", "Lee", copy},
            {"S5AMJ", "part3_province", code, copy}};
  }
  void typeAnn(const std::vector<Step>& dependant, const char* code) {
    std::vector<Step> steps = ann();
    steps.insert(steps.end(), dependant.begin(), dependant.end());
    typeAll(steps);
    typeAll(annIn(code));
  }
  // Every jurisdiction field of a group holds 0 but the one of `code`.
  void expectOnly(const char* format, std::string_view code, double value) {
    for (std::string_view c : kCodes) {
      std::string name = format;
      name.replace(name.find("%@"), 2, c);
      if (!e->findField(name, "S5AMJ", 0, 0)) {
        EXPECT_TRUE(c != code || value == 0) << name;  // a code outside the group has no field of it
        continue;
      }
      EXPECT_NEAR(mj(name), c == code ? value : 0.0, 0.005) << name;
    }
  }
};

// A disabled child born in 2000: base and under-18 supplement of chart 5848,
// by jurisdiction. The totals are each province's line 5844 maximum; YT and
// any other text have no chart.
TEST_F(S5AMJTest, DisabilityAmountByJurisdiction) {
  struct Row {
    const char* code;
    double line1, line2, amount;
  };
  const Row rows[] = {
      {"AB", 14417, 10819, 25236}, {"BC", 7656, 4467, 12123},  {"MB", 6180, 3605, 9785},
      {"NB", 8011, 4673, 12684},   {"NL", 6058, 2851, 8909},   {"NS", 7341, 3449, 10790},
      {"NT", 11579, 4733, 16312},  {"NU", 13128, 4733, 17861}, {"ON", 8217, 4793, 13010},
      {"PE", 6890, 4019, 10909},   {"SK", 9464, 9464, 18928},  {"YT", 0, 0, 0},
      {"QC", 0, 0, 0},             {"on", 8217, 4793, 13010},  // a code typed lower case is stored upper case
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    fresh();
    typeAnn({{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "2000"}, {"S5A", "chart2_claim318", "X"}},
            r.code);
    checkAll({{"S5AMJ", "chart2_year", 2000},
              {"S5AMJ", "line318_line1", 8113},
              {"S5AMJ", "line316_line1", 4733},
              {"S5AMJ", "chart5848_line1", r.line1},
              {"S5AMJ", "chart5848_line2", r.line2},
              {"S5AMJ", "chart5848_line7", r.amount},
              {"S5AMJ", "chart5848_line7_2", r.amount}});
    EXPECT_EQ(e->getText("chart2_claim318", "S5AMJ"), "X");
    EXPECT_EQ(e->getText("chart2_relationship", "S5AMJ"), "child");
    std::string stored = r.code;
    for (char& ch : stored) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    expectOnly("%@_chart5848_line7_2", stored, r.amount);
  }
}

TEST_F(S5AMJTest, ChildCareAboveTheThresholdReducesTheSupplement) {
  typeAnn({{"S5A", "chart2_relationship", "child"},
           {"S5A", "chart2_year", "2000"},
           {"S5A", "chart2_claim318", "X"},
           {"S5A", "line316_line2", "3000"}},
          "NS");
  // 3,449 - (3,000 - 2,346).
  checkAll({{"S5AMJ", "chart5848_line2", 2795}, {"S5AMJ", "NS_chart5848_line7_2", 7341 + 2795}});
}

// Moving a copy to another jurisdiction moves its amounts.
TEST_F(S5AMJTest, ChangingTheJurisdictionMovesTheAmounts) {
  typeAnn({{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "2000"}, {"S5A", "chart2_claim318", "X"}},
          "ON");
  expectOnly("%@_chart5848_line7_2", "ON", 13010);
  typeAll({{"S5AMJ", "part3_province", "MB"}});
  expectOnly("%@_chart5848_line7_2", "MB", 9785);
  typeAll({{"S5AMJ", "part3_province", ""}});
  expectOnly("%@_chart5848_line7_2", "", 0);
  // Each change of jurisdiction asks the editor to lay the copy out again.
  EXPECT_EQ(platform.layoutChangedCalls, 3);
}

// An infirm parent of 65: chart 5840, and then nothing on chart 5820.
TEST_F(S5AMJTest, CaregiverAmountByJurisdiction) {
  struct Row {
    const char* code;
    const char* year;
    double line5840, line5820;
  };
  const Row rows[] = {
      {"NS", "1952", 18575 - 15000, 0},  // under the 4,898 cap
      {"ON", "1952", 20862 - 15000, 0},  // the twin's Ontario figures: 5,862 capped at 4,719
      {"AB", "1952", 28021 - 15000, 0},  // 13,021 capped at 10,819
      {"NS", "1953", 0, 0},              // under 65 and not infirm
      {"YT", "1952", 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.code) + " " + r.year);
    fresh();
    // The claim is ticked before the year: S5A refuses it for a parent it knows to be under 65.
    typeAnn({{"S5A", "chart2_relationship", "parent"},
             {"S5A", "chart2_claim5840", "X"},
             {"S5A", "chart2_year", r.year},
             {"S5A", "chart2_net_income", "15000"}},
            r.code);
    const double capped = std::string_view(r.code) == "ON" ? 4719 : std::string_view(r.code) == "AB" ? 10819 : r.line5840;
    checkAll({{"S5AMJ", "chart2_net_income_1", 15000},
              {"S5AMJ", "chart5840_line5", capped},
              {"S5AMJ", "chart2_amount5840", capped},
              {"S5AMJ", "chart5820_line5", r.line5820}});
    expectOnly("%@_chart5840_line5", r.code, capped);
  }
}

// An infirm brother of 27 claimed on line 307: chart 5820, prorated by the
// year's residence rate; Ontario's chart 5820 starts from nothing and its
// chart 5819 takes the amount.
TEST_F(S5AMJTest, InfirmDependantByJurisdiction) {
  struct Row {
    const char* code;
    double line307, line5820, line5819;
  };
  const Row rows[] = {
      {"NL", 23046, 2851, 0},         // 8,978 - 5,000 capped at 2,851
      {"PE", 23046, 7412 - 5000, 0},  // 2,412 under the 2,446 cap
      {"ON", 23046, 0, 4794},         // 21,195 - 5,000 capped at 4,794
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    fresh();
    typeAnn({{"S5A", "chart2_relationship", "brother"},
             {"S5A", "chart2_year", "1990"},
             {"S5A", "chart2_infirmity_yes", "X"},
             {"S5A", "chart2_net_income", "5000"},
             {"S5A", "chart2_claim307", "X"}},
            r.code);
    checkAll({{"S5AMJ", "line307_line1", r.line307},
              {"S5AMJ", "chart5820_line5", r.line5820},
              {"S5AMJ", "chart5819_line5", r.line5819}});
  }
}

// Medical expenses of a dependant: the federal caps, Ontario's additions and
// each jurisdiction's own cap.
TEST_F(S5AMJTest, MedicalExpensesByJurisdiction) {
  struct Row {
    const char* code;
    double line1, line3;
  };
  const Row rows[] = {
      {"ON", 500 + 10000 + 4065, 12409},  // capped at 12,409
      {"NT", 500 + 10000, 5000},          // capped at 5,000
      {"AB", 500 + 10000, 10500},         // no cap
      {"SK", 500 + 10000, 0},             // none for Saskatchewan
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    fresh();
    typeAnn({{"S5A", "chart2_relationship", "parent"},
             {"S5A", "line331_line1", "500"},
             {"S5A", "line331_cost1", "16000"},
             {"S5A", "chart2_claim331", "X"}},
            r.code);
    checkAll({{"S5AMJ", "line331_cost", 10000},
              {"S5AMJ", "line331_ONCost", 4065},
              {"S5AMJ", "chart5872_line1", r.line1},
              {"S5AMJ", "chart5872_line2", 0},
              {"S5AMJ", "chart5872_line3", r.line3}});
  }
  // Without the claim: nothing.
  typeAll({{"S5A", "chart2_claim331", ""}});
  EXPECT_EQ(mj("chart5872_line3"), 0);
}

TEST_F(S5AMJTest, AdoptionAmountByJurisdiction) {
  struct Row {
    const char* code;
    double amount;
    const char* handed;  // the jurisdiction field, "" where none
  };
  const Row rows[] = {{"ON", 12409, "ON_chart2_amount5833_1"}, {"MB", 10000, "MB_chart2_amount5833_1"},
                      {"BC", 15670, ""},                       {"YT", 15670, ""},
                      {"NS", 0, ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    fresh();
    typeAnn({{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_amount313", "15670"}}, r.code);
    EXPECT_NEAR(mj("chart2_amount5833_1"), r.amount, 0.005);
    if (*r.handed) expectOnly("%@_chart2_amount5833_1", r.code, r.amount);
  }
}

// The eligible-dependant base is prorated for a bankruptcy year.
TEST_F(S5AMJTest, EligibleDependantBase) {
  typeAnn({{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "1999"}, {"S5A", "chart2_claim305", "X"}},
          "ON");
  EXPECT_NEAR(mj("line305_line1"), 11635, 0.005);
  put("APPENDIX", "bankruptRate", "0.5");
  EXPECT_NEAR(mj("line305_line1"), 5817.50, 0.005);
  typeAll({{"S5A", "chart2_year", "1998"}});
  EXPECT_EQ(mj("line305_line1"), 0);
}

// A dependant who is no resident of the island takes line 318 as it stands.
TEST_F(S5AMJTest, PrinceEdwardIslandOutsideDependant) {
  typeAnn({{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "2000"}, {"S5A", "chart2_claim318", "X"}},
          "PE");
  expectOnly("%@_chart5848_line7_2", "PE", 10909);
  typeAll({{"S5AMJ", "dependent_not_PE", "X"}});
  expectOnly("%@_chart5848_line7_2", "PE", 8113 + 4733);  // S5A's line 318
  typeAll({{"S5AMJ", "dependent_not_PE", ""}});
  expectOnly("%@_chart5848_line7_2", "PE", 10909);
  // The box means nothing elsewhere.
  typeAll({{"S5AMJ", "part3_province", "NL"}, {"S5AMJ", "dependent_not_PE", "X"}});
  expectOnly("%@_chart5848_line7_2", "NL", 8909);
}

// The dependant is found by first and last name exactly as typed, in the
// copy's own return; the last of two namesakes wins.
TEST_F(S5AMJTest, DependantLookup) {
  typeAll(ann(0));
  typeAll({{"S5A", "chart2_year", "2001", 0}});
  typeAll(annIn("ON"));
  EXPECT_EQ(mj("chart2_year"), 2001);
  typeAll({{"S5A", "chart2_first_name", "Ann", 1}, {"S5A", "chart2_last_name", "Lee", 1},
           {"S5A", "chart2_year", "2003", 1}});
  EXPECT_EQ(mj("chart2_year"), 2003);
  typeAll({{"S5AMJ", "chart2_first_name", "ann"}});
  EXPECT_EQ(mj("chart2_year"), 0);
  typeAll({{"S5AMJ", "chart2_first_name", "Ann"}, {"S5AMJ", "chart2_last_name", ""}});
  EXPECT_EQ(mj("chart2_year"), 0);
}

// Each return's copies read that return's dependants, whichever return is shown.
TEST_F(S5AMJTest, LookupReadsTheOwningReturn) {
  joint();
  typeAll(ann(0), 1);
  typeAll({{"S5A", "chart2_year", "2004"}}, 1);
  typeAll(annIn("ON"), 0);
  typeAll(annIn("ON"), 1);
  EXPECT_EQ(mj("chart2_year", 0, 0), 0);
  EXPECT_EQ(mj("chart2_year", 0, 1), 2004);
  // An edit on the spouse's dependant while the taxpayer's return is shown.
  e->currTaxpayer = 0;
  typeAll({{"S5A", "chart2_year", "2005"}}, 1);
  EXPECT_EQ(mj("chart2_year", 0, 0), 0);
  EXPECT_EQ(mj("chart2_year", 0, 1), 2005);
}

TEST_F(S5AMJTest, ArtsAmountLimit) {
  struct Row {
    const char* claim318;
    const char* year;
    const char* entry;
    const char* refusal;
  };
  const char* k500 = "The maximum claim for each child is $500.\nFor child with disabilities and under 18, first claim "
                     "line 318.";
  const Row rows[] = {
      {"X", "2000", "1000", ""},
      {"X", "2000", "1000.01", "The maximum claim for each child with disabilities and under 18 is $1000."},
      {"X", "1999", "1000", k500},
      {"", "2000", "500", ""},
      {"", "2000", "500.01", k500},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.claim318) + " " + r.year + " " + r.entry);
    fresh();
    typeAnn({{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", r.year},
             {"S5A", "chart2_claim318", r.claim318}},
            "BC");
    EXPECT_EQ(typeIn({"S5AMJ", "chart2_amount5841", r.entry}), r.refusal);
    if (!*r.refusal) expectOnly("%@_chart2_amount5841", "BC", std::stod(r.entry));
  }
}

// The credit sections of "T2203" add each jurisdiction's field over the
// copies: one dependant in four jurisdictions counts once in each.
TEST_F(S5AMJTest, SectionsSumTheirJurisdictionsCopies) {
  typeAll(ann());
  typeAll({{"S5A", "chart2_relationship", "child"}, {"S5A", "chart2_year", "2000"}, {"S5A", "chart2_claim318", "X"}});
  const char* codes[] = {"ON", "NL", "NT", "NU"};
  for (int k = 0; k < 4; ++k) typeAll(annIn(codes[k], k));
  checkAll({{"T2203", "line5639", 13010},  // ON
            {"T2203", "line5636", 8909},   // NL
            {"T2203", "line5682", 16312},  // NT
            {"T2203", "line5683", 17861},  // NU
            {"T2203", "line5640", 0}});    // SK: no copy
  // A second NT copy of another child adds to the first.
  typeAll({{"S5A", "chart2_first_name", "Bo", 1}, {"S5A", "chart2_last_name", "Lee", 1},
           {"S5A", "chart2_relationship", "child", 1}, {"S5A", "chart2_year", "2001", 1},
           {"S5A", "chart2_claim318", "X", 1}});
  typeAll({{"S5AMJ", "chart2_first_name", "Bo", 4}, {"S5AMJ", "chart2_last_name", "Lee", 4},
           {"S5AMJ", "part3_province", "NT", 4}});
  checkAll({{"T2203", "line5682", 2 * 16312}});
  // Yukon's arts amount counts for a resident of Yukon.
  typeAll({{"S5AMJ", "part3_province", "YT", 4}, {"S5AMJ", "chart2_amount5841", "750", 4}});
  checkAll({{"T2203", "line5682", 16312}, {"T2203", "YT_line5841", 0}});
  province("YT");
  checkAll({{"T2203", "YT_line5841", 750}});
}

// The mirrored and handed-over fields are the form's own: the editor shows them read-only.
TEST_F(S5AMJTest, ComputedFieldsAreReadOnly) {
  copies("S5AMJ", 1);
  for (const char* name : {"chart2_year", "chart2_claim318", "ON_chart5848_line7_2", "YT_chart2_amount5841",
                           "chart5848_line7_2", "trigger"})
    EXPECT_TRUE(fieldOf("S5AMJ", name)->isComputed()) << name;
  for (const char* name : {"part3_province", "chart2_first_name", "dependent_not_PE", "chart2_amount5841",
                           "chart5848_line4", "chart2_net_income"})
    EXPECT_FALSE(fieldOf("S5AMJ", name)->isComputed()) << name;
}

}  // namespace
}  // namespace qbl::t1test
