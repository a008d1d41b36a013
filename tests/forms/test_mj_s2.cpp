// The multiple-jurisdiction spouse-transfer schedules ("ON(S2)MJ" and its
// eleven twins): in a couple whose income is allocated to a jurisdiction,
// the spouse's unused amounts reach the jurisdiction's credit section of
// "T2203", from the resident's forms when the couple lives there and from
// the spouse's section and twin forms otherwise; on a single return the
// typed amounts are checked. Amounts are those a preparer works out on the
// printed schedule.
#include <cmath>
#include <string>
#include <utility>

#include "engine/jurisdiction.h"
#include "forms/provincial/formS2.h"
#include "forms/provincial/rates428.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

constexpr const char* kMarriage =
    "You must be married or living common-law to claim the credit (form ID).\n"
    "If your marital status changed in this tax year, designate it on form APPENDIX.";

class MJS2Test : public T1Test {
 protected:
  static std::string s2(std::string_view code) { return std::string(familyForm(code, Family::S2, Variant::MJ)); }
  double num(std::string_view form, std::string_view field, int ret = 0) { return e->getNum(field, form, 0, ret); }

  // A return with income allocated to the jurisdiction on "T2203".
  void allocateTo(std::string_view code, int ret = 0) {
    enter("ID", "self_employ_province", "MJ", ret);
    copies("T2203", 1, ret);
    enter("T2203", "column2_" + std::string(code), "20000", ret);
  }
  // A married couple living in `home`, both with income allocated to `code`;
  // the first person earns 60,000, so the couple test leaves the transfer.
  void couple(std::string_view home, std::string_view code) {
    enter("ID", "married", "X");
    province(home);
    joint();
    province(home, 1);
    allocateTo(code);
    allocateTo(code, 1);
    copies("T4", 1);
    enter("T4", "box14", "60000");
  }
  // A married person alone on the return, the spouse born in `born` ("": not
  // entered), the jurisdiction's schedule in use.
  void single(std::string_view home, std::string_view code, const char* born) {
    enter("ID", "married", "X");
    province(home);
    if (*born) enter("ID", "spouse_DOB_year", born);
    allocateTo(code);
  }
};

// ---------------------------------------------------------------- every jurisdiction

TEST_F(MJS2Test, SpousesAgeAndPensionAmountsReachTheSectionInEveryJurisdiction) {
  // The couple lives in Alberta (Ontario for Alberta's schedule), so every
  // schedule reads the spouse's section of "T2203": the spouse has no income,
  // the jurisdiction's full age amount and a federal pension amount of 2,000.
  // All of it transfers: the age amount plus the pension amount up to the
  // jurisdiction's cap (none in Nunavut and Yukon). Off the island, Prince
  // Edward Island's schedule takes the spouse's federal age amount, 7,225.
  struct Row {
    const char* code;
    const char* age;
    double pension;
    double transferred;
    const char* ageLine;
    const char* pensionLine;
    const char* result;
    const char* sectionLine;  // of "T2203"
  };
  const Row rows[] = {
      {"AB", "5208", 1439, 6647, "line1", "line2", "line9", "line5648"},
      {"BC", "4578", 1000, 5578, "line1", "line2", "line9", "line5649"},
      {"MB", "3728", 1000, 4728, "line1", "line2", "line9", "line5691"},
      {"NB", "4831", 1000, 5831, "line1", "line2", "line9", "line5936"},
      {"NL", "5731", 1000, 6731, "line1", "line2", "line9", "line5643"},
      {"NS", "4141", 1173, 5314, "line1", "line2", "line9", "line5645"},
      {"NT", "6984", 1000, 7984, "line1", "line2", "line9", "line5684"},
      {"NU", "9846", 2000, 11846, "line2", "line3", "line10", "line5685"},
      {"ON", "4966", 1406, 6372, "line1", "line2", "line9", "line5646"},
      {"PE", "7225", 1000, 8225, "line1", "line2", "line9", "line5644"},
      {"SK", "4894", 1000, 5894, "line2", "line4", "line11", "line5647"},
      {"YT", "7225", 2000, 9225, "line1", "line3", "line10", "line5946"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    fresh();
    const std::string code = r.code, form = s2(code);
    couple(code == "AB" ? "ON" : "AB", code);
    ASSERT_FALSE(e->tp(0).form(form)->internalField) << "the allocation builds the schedule";
    put("S1", "line314", "2000", 1);
    put("S1", "line301", r.age, 1);
    put("T2203", code + "_line5808", r.age, 1);
    EXPECT_NEAR(num(form, r.ageLine), std::stod(r.age), 0.005);
    EXPECT_NEAR(num(form, r.pensionLine), r.pension, 0.005);
    // The spouse's basic amount covers the spouse's nil income: nothing is taken off.
    EXPECT_NEAR(num(form, r.result), r.transferred, 0.005);
    EXPECT_NEAR(num("T2203", r.sectionLine), r.transferred, 0.005);
    EXPECT_EQ(e->tp(0).form(form)->copy(0)->printNum(), 0);
    // The spouse's schedule has nothing to take from the first person.
    EXPECT_EQ(num(form, r.result, 1), 0);
  }
}

TEST_F(MJS2Test, TheResidenceReadsTheResidentFormsAndElsewhereTheSection) {
  // A couple living in Ontario with income allocated to Ontario: the age
  // line is the spouse's ON428 age amount; living in Alberta, the spouse's
  // Ontario section's.
  for (const auto& [home, age] : {std::pair{"ON", 4966}, std::pair{"AB", 3000}}) {
    SCOPED_TRACE(home);
    fresh();
    couple(home, "ON");
    put("ON428", "line5808", "4966", 1);
    put("T2203", "ON_line5808", "3000", 1);
    EXPECT_NEAR(num("ON(S2)MJ", "line1"), age, 0.005);
  }
}

TEST_F(MJS2Test, TheSpousesIncomeAboveItsCreditsTakesItsPartFirst) {
  // Living in Alberta, income in Ontario. The spouse's Ontario twin shows a
  // taxable income of 30,000 (under the second bracket's 42,201) and the
  // section a basic amount of 10,171: 19,829 of income is left, which eats
  // the age amount of 4,966 whole.
  couple("AB", "ON");
  put("T2203", "ON_line5808", "4966", 1);
  put("ON428MJ", "line1", "30000", 1);
  put("T2203", "ON_line5804", "10171", 1);
  EXPECT_NEAR(num("ON(S2)MJ", "line6"), 30000, 0.005);
  EXPECT_NEAR(num("ON(S2)MJ", "line7"), 10171, 0.005);
  EXPECT_NEAR(num("ON(S2)MJ", "line8"), 19829, 0.005);
  EXPECT_EQ(num("ON(S2)MJ", "line9"), 0);
  // Above the bound the income is the tax over the lowest rate: 2,500 / 5.05 % = 49,504.95.
  put("ON428MJ", "line1", "50000", 1);
  put("ON428MJ", "line9", "2500", 1);
  EXPECT_NEAR(num("ON(S2)MJ", "line6"), 49504.95, 0.005);
}

TEST_F(MJS2Test, OntariosCoupleTestComparesTheTaxOnTaxableIncome) {
  // A first person whose Ontario credits at the lowest rate reach the
  // twin's tax on taxable income (line 9) takes nothing from the spouse.
  couple("AB", "ON");
  put("T2203", "ON_line5808", "4966", 1);
  ASSERT_NEAR(num("ON(S2)MJ", "line9"), 4966, 0.005);
  // The credits at the rate, to the cent below: the tax they reach.
  const double credits = std::floor(num("T2203", "ON_subtotal_noSpouse") * num("ON428MJ", "col1_line4") * 100) / 100;
  ASSERT_GT(credits, 0);
  put("ON428MJ", "line9", std::to_string(credits));
  EXPECT_EQ(num("ON(S2)MJ", "line9"), 0);
  put("ON428MJ", "line9", std::to_string(credits + 1));
  EXPECT_NEAR(num("ON(S2)MJ", "line9"), 4966, 0.005);
}

TEST_F(MJS2Test, TheDisabilityLineTakesTheSectionsAmountForACertifiedSpouse) {
  // Off residence each twin reads its section's disability amount for self
  // (Yukon's line 5943, the federal amount); Prince Edward Island the
  // spouse's federal Schedule 1.
  struct Row {
    const char* code;
    const char* line;
    const char* from;
    const char* field;
  };
  const Row rows[] = {
      {"ON", "line3", "T2203", "line5632"}, {"NT", "line3", "T2203", "line5680"},
      {"NU", "line4", "T2203", "line5681"}, {"SK", "line5", "T2203", "line5633"},
      {"YT", "line4", "T2203", "line5943"}, {"PE", "line3", "S1", "line316"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    fresh();
    couple("AB", r.code);
    put(r.from, r.field, "8000", 1);
    EXPECT_EQ(num(s2(r.code), r.line), 0) << "no certificate, no transfer";
    enter("APPENDIX", "spouseT2201", "X");
    EXPECT_NEAR(num(s2(r.code), r.line), 8000, 0.005);
  }
}

TEST_F(MJS2Test, TheTuitionLineTakesWhatTheSpousesTwinTransfers) {
  // Off residence: the transfer line of the spouse's tuition twin, 0 while
  // its marker holds any text; at home, the resident schedule's line 5920.
  struct Row {
    const char* home;
    const char* code;
    const char* line;
    const char* from;
    const char* transfer;
    const char* marker;
  };
  const Row rows[] = {
      {"AB", "ON", "line4", "ON(S11)MJ", "line17", "line17_1"},
      {"AB", "MB", "line4", "MB(S11)MJ", "line18", "line18_1"},
      {"AB", "NU", "line5", "NU(S11)MJ", "line21", "line21_1"},
      {"AB", "YT", "line5", "YT(S11)MJ", "line14", "line14_1"},
      {"AB", "SK", "line6", "SK(S11)MJ", "line17", "line17_1"},
      {"ON", "ON", "line4", "ON(S11)", "line5920", "line5920_1"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.code) + " living in " + r.home);
    fresh();
    couple(r.home, r.code);
    // Stored as a file being read holds it: the spouse has no tuition here,
    // and the transfer would come down to the schedule's limit once settled.
    BatchGuard reading(e->inBatch, true);
    put(r.from, r.transfer, "1200", 1);
    EXPECT_NEAR(num(s2(r.code), r.line), 1200, 0.005);
    put(r.from, r.marker, "x", 1);
    EXPECT_EQ(num(s2(r.code), r.line), 0);
  }
}

TEST_F(MJS2Test, PrinceEdwardIslandsTuitionOffTheIslandIsTheSmallerTransfer) {
  // Living in Ontario: the spouse's ON(S11) transfer of 4,000 against the
  // federal 2,500 gives 2,500; a marked provincial transfer gives 0. Living
  // in New Brunswick, whose schedule transfers nothing, the federal transfer
  // alone.
  // The transfers stored as a file being read holds them: the spouse has no
  // tuition here, and they would come down to the schedules' limits once settled.
  couple("ON", "PE");
  {
    BatchGuard reading(e->inBatch, true);
    put("ON(S11)", "line5920", "4000", 1);
    put("S11", "line327", "2500", 1);
    EXPECT_NEAR(num("PE(S2)MJ", "line4"), 2500, 0.005);
    put("ON(S11)", "line5920_1", "X", 1);
    EXPECT_EQ(num("PE(S2)MJ", "line4"), 0);
  }
  fresh();
  couple("NB", "PE");
  BatchGuard reading(e->inBatch, true);
  put("S11", "line327", "2500", 1);
  EXPECT_NEAR(num("PE(S2)MJ", "line4"), 2500, 0.005);
}

TEST_F(MJS2Test, PrinceEdwardIslandsCreditsOffTheIslandAreTheSectionsOwn) {
  // The spouse's island section: basic amount 8,160 and CPP 1,500.
  couple("AB", "PE");
  put("T2203", "PE_line5804", "8160", 1);
  put("T2203", "PE_line5824", "1500", 1);
  EXPECT_NEAR(num("PE(S2)MJ", "line7"), 9660, 0.005);
}

TEST_F(MJS2Test, NewBrunswicksTuitionLineIsTypedOnlyAndCounts) {
  single("AB", "NB", "1960");
  enter("NB(S2)MJ", "line4", "3000");
  EXPECT_EQ(type("NB(S2)MJ", "line4", "5001"), "Line 4 can't be more than $5,000.");
  EXPECT_NEAR(num("NB(S2)MJ", "line5"), 3000, 0.005);
  EXPECT_NEAR(num("NB(S2)MJ", "line9"), 3000, 0.005);
}

TEST_F(MJS2Test, EveryTwinKeepsAZeroSpouseIncomeShown) {
  for (const RatesS2& r : kRatesS2) {
    SCOPED_TRACE(r.code);
    fresh();
    single("AB", r.code, "1960");
    const S2Names n = s2Names(r, Variant::MJ);
    const FieldData* f = fieldOf(s2(r.code), n.income);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->noAutoClear);
  }
}

TEST_F(MJS2Test, NothingIsPrintedWithoutIncomeAllocatedToTheJurisdiction) {
  enter("ID", "married", "X");
  province("AB");
  e->tp(0).addForm("ON(S2)MJ");
  EXPECT_EQ(e->tp(0).form("ON(S2)MJ")->copy(0)->printNum(), -1);
}

// ---------------------------------------------------------------- typed on a single return

struct Refusal {
  const char* name;
  const char* home;  // the province of residence
  const char* code;
  const char* born;  // the spouse's year of birth
  const char* field;
  const char* text;
  const char* message;  // "" accepted
};

class MJS2Refusals : public MJS2Test, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MJS2Refusals, TypedAmountsAreChecked) {
  const Refusal& r = GetParam();
  single(r.home, r.code, r.born);
  EXPECT_EQ(type(s2(r.code), r.field, r.text), r.message);
}

const Refusal kRefusals[] = {
    {"OntarioAgeSpouseUnder65", "AB", "ON", "1953", "line1", "4966",
     "Your spouse must be 65 or older to claim the credit. (Form ID)"},
    {"OntarioAgeOverCap", "AB", "ON", "1952", "line1", "4967", "Line 1 can't be more than $4,966."},
    {"OntarioAgeAtCap", "AB", "ON", "1952", "line1", "4966", ""},
    {"OntarioAgeNoBirthYear", "AB", "ON", "", "line1", "4966",
     "Date of birth for your spouse on form ID has not been entered."},
    {"OntarioTuitionOverCap", "AB", "ON", "1960", "line4", "7034", "Line 4 can't be more than $7,033."},
    {"OntarioTuitionAtCap", "AB", "ON", "1960", "line4", "7033", ""},
    {"OntarioDisabilityAdult", "AB", "ON", "1999", "line3", "8218", "Line 3 can't be more than $8,217."},
    {"OntarioDisabilityMinor", "AB", "ON", "2000", "line3", "13010", ""},
    {"NewfoundlandDisabilityMinor", "AB", "NL", "2000", "line3", "8910", "Line 3 can't be more than $8,909."},
    {"NorthwestTerritoriesDisabilityMinor", "AB", "NT", "2000", "line3", "16313",
     "Line 3 can't be more than $16,312."},
    {"AlbertaPensionOverCap", "ON", "AB", "1960", "line2", "1440", "Line 2 can't be more than $1,439."},
    {"BritishColumbiaPensionNotChecked", "AB", "BC", "1960", "line2", "5000", ""},
    {"SaskatchewanSupplementOverCap", "AB", "SK", "1952", "line3", "1293", "Line 3 can't be more than $1,292."},
    {"NunavutAgeOverCap", "AB", "NU", "1952", "line2", "9847", "Line 2 can't be more than $9,846."},
    {"YukonDisabilityAdult", "AB", "YT", "1990", "line4", "8114", "Line 4 can't be more than $8,113."},
    {"OntarioCreditsBelowTheSection", "AB", "ON", "1960", "line7", "100",
     "Line 7 can't be less than line 5804 for ON on T2203."},
    {"OntarioCreditsBelowThe428AtHome", "ON", "ON", "1960", "line7", "100",
     "Line 7 can't be less than line 5804 on ON428."},
    {"SaskatchewanCreditsBelowTheSection", "AB", "SK", "1960", "line9", "100",
     "Line 9 can't be less than line 5804 for SK on T2203."},
    // Off the island the island's limits do not hold.
    {"IslandAgeOffTheIsland", "AB", "PE", "1952", "line1", "7000", ""},
    {"IslandAgeOnTheIsland", "PE", "PE", "1952", "line1", "3765", "Line 1 can't be more than $3,764."},
    {"IslandMarkAlwaysTaken", "AB", "PE", "1952", "spouse_not_PE", "X", ""},
    {"NothingClaimedNeedsNoCheck", "AB", "ON", "1953", "line1", "0", ""},
};
INSTANTIATE_TEST_SUITE_P(EveryJurisdiction, MJS2Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MJS2Test, AnUnmarriedPersonIsRefusedAnyTransfer) {
  province("AB");
  enter("ID", "spouse_DOB_year", "1950");
  allocateTo("ON");
  EXPECT_EQ(type("ON(S2)MJ", "line1", "100"), kMarriage);
  EXPECT_EQ(type("ON(S2)MJ", "line1", "0"), "");
}

TEST_F(MJS2Test, TheChildrenLinesYieldToThePersonsOwnClaim) {
  // Off residence the person's own claim is read from the section.
  single("AB", "SK", "1960");
  enter("SK(S2)MJ", "line1", "6094");
  put("T2203", "line6370", "1");
  EXPECT_EQ(type("SK(S2)MJ", "line1", "6094"),
            "Your spouse can't claim this credit since you have claimed line 5821 on form SK428.");
  fresh();
  single("AB", "NU", "1960");
  EXPECT_EQ(type("NU(S2)MJ", "line1", "26401"),
            "You can't claim more than 22 children (maximum $1,200 for each child).");
  put("T2203", "NU_line6371", "1");
  EXPECT_NE(type("NU(S2)MJ", "line1", "1200"), "");
}

TEST_F(MJS2Test, ClearingTheIslandMarkBringsTheAmountsUnderTheIslandsLimits) {
  single("PE", "PE", "1990");
  enter("PE(S2)MJ", "spouse_not_PE", "X");
  enter("PE(S2)MJ", "line3", "8000");
  enter("PE(S2)MJ", "spouse_not_PE", "");
  EXPECT_NEAR(num("PE(S2)MJ", "line3"), 6890, 0.005);
}

}  // namespace
}  // namespace qbl::t1test
