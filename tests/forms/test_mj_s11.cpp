// The tuition schedules of a return whose income is allocated among
// jurisdictions ("ON(S11)MJ" and its eleven siblings): the amounts brought
// forward, this year's fees and months, the room the jurisdiction's credits
// leave, the claim "T2203" reads into the jurisdiction's section, and the
// transfer to the spouse with its marker. Figures are worked out by hand.
#include <string>
#include <vector>

#include "MJ/t2203section.h"
#include "forms/provincial/formS11.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class MjS11Test : public T1Test {
 protected:
  static std::string s11(const std::string& code) { return code + "(S11)MJ"; }

  // A resident of Alberta whose income is allocated to the jurisdiction:
  // "T2203" switches its schedules on.
  // nullptr: the province is chosen already.
  void allocatedTo(const std::string& code, const char* residence = "AB") {
    if (residence) province(residence);
    enter("ID", "self_employ_province", "MJ");
    e->tp(0).addForm("T2203");
    enter("T2203", "column2_" + code, "10000");
  }
  double num(const std::string& form, std::string_view field, int ret = 0) { return e->getNum(field, form, 0, ret); }
  // Both returns, living in the province ("": none chosen).
  void couple(const char* residence) {
    if (*residence) province(residence);
    joint();
    if (*residence) province(residence, 1);
  }
  bool built(const std::string& form, std::string_view field, int ret = 0) {
    return e->findField(field, form, 0, ret) != nullptr;
  }
};

// ---------------------------------------------------------------- the twelve

// Brought forward: 1,000 federal, 800 provincial. This year: 3,000 of fees,
// 2 part-time and 4 full-time months. Taxable income is the jurisdiction's
// basic amount plus 2,000, so the room left after the section's credits is
// 2,000: the brought-forward amounts are claimed first, this year's fill the
// rest. The transferable amount is this year's amounts (at most the cap)
// less this year's amounts claimed. A 1,000 raise of taxable income claims
// 1,000 more of this year's amounts and brings a transfer of the old
// maximum down by 1,000.
struct Twin {
  const char* code;
  const char* taxable;    // basic amount + 2,000
  const char* section;    // the tuition line of "T2203"
  const char* current;    // this year's amounts
  double currentAmount;   // fees + months at the jurisdiction's monthly amounts
  const char* available;  // nullptr: none
  double availableAmount;
  const char* claim;
  double claimAmount;
  double claimAfterRaise;
  const char* maxTransfer;  // nullptr: no transfer
  double maxAmount;
  const char* transfer;
  const char* mark;
  const char* message;
};

constexpr Twin kTwins[] = {
    // 3,000 + 2 x 218 + 4 x 727 = 6,344; cap 5,000 - 1,000 claimed.
    {"AB", "20690", "AB_line5856", "line5", 6344, "line6", 7344, "line13", 2000, 3000, "line16", 4000, "line17",
     "line17_1", "Line 17 can't be greater than line 16."},
    // 3,000 + 2 x 60 + 4 x 200 = 3,920.
    {"BC", "12208", "BC_line5856", "line5", 3920, "line6", 4920, "line13", 2000, 3000, "line16", 2920, "line17",
     "line17_1", "Line 17 can't be greater than line 16."},
    // 3,000 + 2 x 120 + 4 x 400 = 4,840; the transfer is line 18.
    {"MB", "11271", "MB_line5856", "line5", 4840, "line6", 5840, "line13", 2000, 3000, "line16", 3840, "line18",
     "line18_1", "Line 18 can't be greater than the lesser of line 16 and line 17."},
    // The brought-forward amounts alone, up to the room left.
    {"NB", "11895", "NB_line5856", nullptr, 0, nullptr, 0, "line5", 1000, 1000, nullptr, 0, nullptr, nullptr, ""},
    {"NL", "10978", "NL_line5856", "line5", 3920, "line6", 4920, "line13", 2000, 3000, "line16", 2920, "line17",
     "line17_1", "Line 17 can't be greater than line 16."},
    {"NS", "10481", "NS_line5856", "line5", 3920, "line6", 4920, "line13", 2000, 3000, "line16", 2920, "line17",
     "line17_1", "Line 17 can't be greater than line 16."},
    {"NT", "16278", "NT_line5856", "line5", 4840, "line6", 5840, "line13", 2000, 3000, "line16", 3840, "line17",
     "line17_1", "Line 17 can't be greater than line 16."},
    // 3,000 + 2 x (120 + 20) + 4 x (400 + 65) = 5,140; cap 5,000.
    {"NU", "15128", "NU_line5856", "line9", 5140, "line10", 6140, "line17", 2000, 3000, "line20", 4000, "line21",
     "line21_1", "Line 21 can't be greater than line 20."},
    // Brought forward: the provincial 800 (not a resident of Quebec);
    // 3,000 + 2 x 164 + 4 x 547 = 5,516 under the cap of 7,033; 800 + 1,200 claimed.
    {"ON", "12171", "line5857", "line5", 5516, "line6", 6316, "line13", 2000, 3000, "line16", 4316, "line17",
     "line17_1", "Line 17 can't be greater than line 16."},
    // Brought forward: the lesser 800; the total available claimed up to the room left.
    {"PE", "10160", "PE_line5856", "line5", 4840, "line6", 5640, "line10", 2000, 3000, nullptr, 0, nullptr, nullptr,
     ""},
    // 4 full-time months and 2 part-time: the six the province counts.
    {"SK", "18065", "line5858", "line5", 4840, "line6", 5840, "line13", 2000, 3000, "line16", 3840, "line17",
     "line17_1", "Line 17 can't be greater than line 16."},
    // Fees alone: 3,000.
    {"YT", "13635", "YT_line5856", "line2", 3000, "line3", 4000, "line10", 2000, 3000, "line13", 2000, "line14",
     "line14_1", "Line 14 can't be greater than line 13."},
};

class MjS11Twins : public MjS11Test, public ::testing::WithParamInterface<Twin> {};

TEST_P(MjS11Twins, ClaimsWithinTheRoomLeftAndTransfersTheRest) {
  const Twin& t = GetParam();
  const std::string code = t.code, form = s11(code);
  allocatedTo(code);
  enter("CARRY", "federalTuition1", "1000");
  enter("CARRY", "provincialTuition1", "800");
  if (code == "ON") {
    enter(form, "line2", "3000");
    enter(form, "line3_1", "2");
    enter(form, "line4_1", "4");
  } else {
    put("S11", "line320", "3000");
    put("S11", "line328", "4");  // before line 325, which it recomputes
    put("S11", "line325", "2");
  }
  put("T1", "line260", t.taxable);
  if (t.current) EXPECT_DOUBLE_EQ(num(form, t.current), t.currentAmount);
  if (t.available) EXPECT_DOUBLE_EQ(num(form, t.available), t.availableAmount);
  EXPECT_DOUBLE_EQ(num(form, t.claim), t.claimAmount);
  // The section takes the claim as its tuition amount.
  EXPECT_DOUBLE_EQ(num("T2203", t.section), t.claimAmount);
  EXPECT_EQ(form == "PE(S11)MJ" || form == "NB(S11)MJ", !t.maxTransfer);
  if (!t.maxTransfer) return;
  EXPECT_DOUBLE_EQ(num(form, t.maxTransfer), t.maxAmount);

  // The transfer: up to the most transferable, not a cent more.
  if (code == "MB") enter(form, "line17", "5000");  // the spouse's limit, typed on a single return
  const std::string most = std::to_string(static_cast<int>(t.maxAmount));
  EXPECT_EQ(type(form, t.transfer, most + ".01"), t.message);
  enter(form, t.transfer, most);
  EXPECT_DOUBLE_EQ(num(form, t.transfer), t.maxAmount);
  enter(form, t.mark, "x");
  EXPECT_EQ(e->getText(t.mark, form, 0, 0), "x");

  // More room: more of this year's amounts claimed, less to transfer, and
  // the transfer comes down with it.
  put("T1", "line260", std::to_string(std::stoi(t.taxable) + 1000).c_str());
  EXPECT_DOUBLE_EQ(num(form, t.claim), t.claimAfterRaise);
  EXPECT_DOUBLE_EQ(num("T2203", t.section), t.claimAfterRaise);
  EXPECT_DOUBLE_EQ(num(form, t.maxTransfer), t.maxAmount - 1000);
  EXPECT_DOUBLE_EQ(num(form, t.transfer), t.maxAmount - 1000);
}

TEST_P(MjS11Twins, CreditsOfTheSectionLeaveNoRoom) {
  // Taxable income below the section's credits: nothing claimed, everything
  // this year's up to the cap transferable.
  const Twin& t = GetParam();
  const std::string code = t.code, form = s11(code);
  allocatedTo(code);
  enter("CARRY", "federalTuition1", "1000");
  if (code == "ON") {
    enter(form, "line2", "3000");
  } else {
    put("S11", "line320", "3000");
  }
  put("T1", "line260", "5000");
  EXPECT_EQ(num(form, t.claim), 0);
  EXPECT_EQ(num("T2203", t.section), 0);
  if (t.maxTransfer) EXPECT_DOUBLE_EQ(num(form, t.maxTransfer), 3000);
}

TEST_P(MjS11Twins, PrintsOnlyWithIncomeAllocatedAndAmountsAvailable) {
  const Twin& t = GetParam();
  const std::string code = t.code, form = s11(code);
  allocatedTo(code);
  put("T1", "line260", "50000");
  FormData* copy = e->tp(0).form(form)->copy(0);
  EXPECT_EQ(copy->printNum(), -1);  // nothing available
  enter("CARRY", "federalTuition1", "1000");
  enter("CARRY", "provincialTuition1", "1000");
  EXPECT_EQ(copy->printNum(), 0);
  enter("T2203", "column2_" + code, "");  // no income allocated
  EXPECT_EQ(copy->printNum(), -1);
}

TEST_P(MjS11Twins, WhatOtherFormsReadIsBuiltWithTheReturn) {
  // Before the schedule is used, the lines "T2203" and the spouse's schedule
  // read exist (empty); the rest is built when the jurisdiction gets income.
  const Twin& t = GetParam();
  const std::string form = s11(t.code);
  const Section* section = t2203Section(t.code);
  ASSERT_NE(section, nullptr);
  const SectionLine* tuition = nullptr;
  for (const SectionLine& l : section->lines)
    if (l.field == t.section) tuition = &l;
  ASSERT_NE(tuition, nullptr);
  ASSERT_EQ(tuition->sources.size(), 1u);
  EXPECT_EQ(tuition->sources[0], form + "+" + t.claim);
  EXPECT_TRUE(built(form, t.claim));
  if (t.transfer) {
    EXPECT_TRUE(built(form, t.transfer));
    EXPECT_TRUE(built(form, t.mark));
  }
  EXPECT_FALSE(built(form, "line1"));
  allocatedTo(t.code);
  EXPECT_TRUE(built(form, "line1"));
}

INSTANTIATE_TEST_SUITE_P(All, MjS11Twins, ::testing::ValuesIn(kTwins),
                         [](const ::testing::TestParamInfo<Twin>& i) { return std::string(i.param.code); });

// ---------------------------------------------------------------- links

TEST_F(MjS11Test, EachTwinReadsItsSourcesAndTheyExist) {
  // The links each twin declares (its credit amounts among them), and every
  // field they name on a return whose income goes to all twelve.
  const struct {
    const char* code;
    std::size_t links;
  } rows[] = {{"AB", 49}, {"BC", 55}, {"MB", 66}, {"NB", 23}, {"NL", 51}, {"NS", 49},
              {"NT", 48}, {"NU", 59}, {"ON", 44}, {"PE", 41}, {"SK", 52}, {"YT", 43}};
  allocatedTo("ON");
  for (const auto& r : rows) enter("T2203", std::string("column2_") + r.code, "1000");
  for (const auto& r : rows) {
    const std::string form = s11(r.code);
    SCOPED_TRACE(form);
    const auto* type = dynamic_cast<FormS11TypeBase*>(e->tp(0).form(form));
    ASSERT_NE(type, nullptr);
    std::size_t links = 0;
    for (const FamilyLine& l : type->lines()) {
      EXPECT_TRUE(built(form, l.field)) << l.field;
      for (const LineKey& k : l.keys) {
        ++links;
        EXPECT_TRUE(built(k.form.empty() ? form : k.form, k.field)) << l.field << " reads " << k.form << "+" << k.field;
      }
    }
    EXPECT_EQ(links, r.links);
  }
}

// ---------------------------------------------------------------- openings

TEST_F(MjS11Test, FederalMonthsAtEachJurisdictionsAmounts) {
  // 4 part-time and 8 full-time months; with line 345 marked, all 12 full-time.
  const struct {
    const char* code;
    double part, full, allFull;
  } rows[] = {{"AB", 872, 5816, 8724}, {"BC", 240, 1600, 2400}, {"MB", 480, 3200, 4800},
              {"NL", 240, 1600, 2400}, {"NS", 240, 1600, 2400}, {"NT", 480, 3200, 4800},
              {"PE", 480, 3200, 4800}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.code);
    fresh();
    allocatedTo(r.code);
    const std::string form = s11(r.code);
    put("S11", "line328", "8");
    put("S11", "line325", "4");
    EXPECT_DOUBLE_EQ(num(form, "line3"), r.part);
    EXPECT_DOUBLE_EQ(num(form, "line4"), r.full);
    put("S11", "line345", "x");
    EXPECT_EQ(fieldOf(form, "line3_1")->value, "0");
    EXPECT_DOUBLE_EQ(num(form, "line4_1"), 12);
    EXPECT_DOUBLE_EQ(num(form, "line3"), 0);
    EXPECT_DOUBLE_EQ(num(form, "line4"), r.allFull);
  }
}

TEST_F(MjS11Test, NunavutAddsTextbookAmountsToEachMonth) {
  allocatedTo("NU");
  put("S11", "line328", "4");
  put("S11", "line325", "3");
  // 3 x 120 = 360 and 3 x 20 = 60; 4 x 400 = 1,600 and 4 x 65 = 260.
  for (auto [line, amount] : {std::pair{"line3", 360.0}, {"line4", 60.0}, {"line5", 420.0}, {"line6", 1600.0},
                              {"line7", 260.0}, {"line8", 1860.0}, {"line9", 2280.0}})
    EXPECT_DOUBLE_EQ(num("NU(S11)MJ", line), amount) << line;
  put("S11", "line345", "x");
  EXPECT_EQ(fieldOf("NU(S11)MJ", "line3_1")->value, "0");
  // 7 full-time months: 2,800 and 455.
  EXPECT_DOUBLE_EQ(num("NU(S11)MJ", "line6"), 2800);
  EXPECT_DOUBLE_EQ(num("NU(S11)MJ", "line7"), 455);
  EXPECT_DOUBLE_EQ(num("NU(S11)MJ", "line4"), 0);
}

TEST_F(MjS11Test, SaskatchewanCountsSixMonthsFullTimeFirst) {
  allocatedTo("SK");
  const struct {
    const char *full, *part, *mark;
    double fullMonths, partMonths;
  } rows[] = {{"8", "2", "", 6, 0}, {"3", "5", "", 3, 3}, {"3", "5", "x", 6, 0}, {"2", "1", "", 2, 1}};
  for (const auto& r : rows) {
    put("S11", "line345", r.mark);
    put("S11", "line328", r.full);
    put("S11", "line325", r.part);
    EXPECT_DOUBLE_EQ(num("SK(S11)MJ", "line4_1"), r.fullMonths) << r.full << "/" << r.part << r.mark;
    EXPECT_DOUBLE_EQ(num("SK(S11)MJ", "line3_1"), r.partMonths) << r.full << "/" << r.part << r.mark;
    EXPECT_DOUBLE_EQ(num("SK(S11)MJ", "line4"), r.fullMonths * 400);
  }
}

TEST_F(MjS11Test, OntarioMonthsTypedOnTheScheduleCountEightAtMost) {
  allocatedTo("ON");
  enter("ON(S11)MJ", "line4_1", "3");
  enter("ON(S11)MJ", "line3_1", "5");
  EXPECT_EQ(type("ON(S11)MJ", "line3_1", "5.5"), "Total months can't be greater than 8.");
  EXPECT_EQ(type("ON(S11)MJ", "line4_1", "3.5"), "Total months can't be greater than 8.");
  EXPECT_DOUBLE_EQ(num("ON(S11)MJ", "line3"), 5 * 164);
  EXPECT_DOUBLE_EQ(num("ON(S11)MJ", "line4"), 3 * 547);
  // Ontario's cap on what may be transferred: 7,033.
  enter("ON(S11)MJ", "line3_1", "0");
  enter("ON(S11)MJ", "line4_1", "0");
  for (auto [fees, limit] : {std::pair{"8000", 7033.0}, {"7033", 7033.0}, {"7032", 7032.0}}) {
    enter("ON(S11)MJ", "line2", fees);
    EXPECT_DOUBLE_EQ(num("ON(S11)MJ", "line14"), limit) << fees;
  }
}

TEST_F(MjS11Test, BroughtForwardAmountsByResidence) {
  // Ontario: the provincial amounts, the federal ones for a resident of
  // Quebec. Prince Edward Island: the lesser, the federal for Quebec. Any
  // other: the federal amounts wherever the person lives.
  for (const char* code : {"ON", "PE", "AB"}) {
    fresh();
    allocatedTo(code);
    for (const char* other : {"column2_ON", "column2_PE", "column2_AB"}) enter("T2203", other, "10000");
    enter("CARRY", "federalTuition1", "3000");
    enter("CARRY", "provincialTuition1", "2500");
    EXPECT_DOUBLE_EQ(num("ON(S11)MJ", "line1"), 2500);
    EXPECT_DOUBLE_EQ(num("PE(S11)MJ", "line1"), 2500);
    EXPECT_DOUBLE_EQ(num("AB(S11)MJ", "line1"), 3000);
    enter("CARRY", "federalTuition1", "2000");
    EXPECT_DOUBLE_EQ(num("PE(S11)MJ", "line1"), 2000);
    province("QC");
    EXPECT_DOUBLE_EQ(num("ON(S11)MJ", "line1"), 2000);
    EXPECT_DOUBLE_EQ(num("PE(S11)MJ", "line1"), 2000);
    province("ON");
    EXPECT_DOUBLE_EQ(num("ON(S11)MJ", "line1"), 2500);
    EXPECT_DOUBLE_EQ(num("AB(S11)MJ", "line1"), 2000);
  }
}

TEST_F(MjS11Test, TheRoomIsTaxableIncomeUpToTheSecondBracket) {
  // Newfoundland and Labrador: 35,851 is the second bracket's floor.
  allocatedTo("NL");
  put("T1", "line260", "35851");
  EXPECT_DOUBLE_EQ(num("NL(S11)MJ", "line7"), 35851);
  put("T1", "line260", "35851.01");
  // The tax over the lowest rate, 8.7 %.
  EXPECT_NEAR(num("NL(S11)MJ", "line7"), num("NL428MJ", "line9") / 0.087, 0.005);
  EXPECT_NE(num("NL(S11)MJ", "line7"), 35851.01);
}

TEST_F(MjS11Test, NewBrunswickClaimsBroughtForwardAmountsUpToTheRoomLeft) {
  // Taxable income 10,895 less the basic amount 9,895 leaves 1,000 of room.
  allocatedTo("NB");
  enter("CARRY", "federalTuition1", "2000");
  put("T1", "line260", "10895");
  EXPECT_DOUBLE_EQ(num("NB(S11)MJ", "line4"), 1000);
  EXPECT_DOUBLE_EQ(num("NB(S11)MJ", "line5"), 1000);
  put("T1", "line260", "9000");
  EXPECT_EQ(num("NB(S11)MJ", "line4"), 0);
  EXPECT_EQ(num("NB(S11)MJ", "line5"), 0);
}

// ---------------------------------------------------------------- Manitoba's spouse limit

TEST_F(MjS11Test, ManitobaTransfersAtMostWhatTheSpousesScheduleAllows) {
  // A couple living in British Columbia: the spouse's "BC(S11)" line 19.
  couple("BC");
  allocatedTo("MB", nullptr);
  put("S11", "line320", "3000");
  put("T1", "line260", "5000");  // no room: 3,000 transferable
  ASSERT_DOUBLE_EQ(num("MB(S11)MJ", "line16"), 3000);
  put("BC(S11)", "line19", "1500", 1);
  EXPECT_DOUBLE_EQ(num("MB(S11)MJ", "line17"), 1500);
  EXPECT_EQ(type("MB(S11)MJ", "line18", "1501"), "Line 18 can't be greater than the lesser of line 16 and line 17.");
  enter("MB(S11)MJ", "line18", "1500");
  // The spouse's limit falls: the transfer follows it.
  put("BC(S11)", "line19", "200", 1);
  EXPECT_DOUBLE_EQ(num("MB(S11)MJ", "line18"), 200);
}

TEST_F(MjS11Test, ManitobaSpouseLimitByResidence) {
  // Quebec: the federal schedule's transferable amount. New Brunswick's
  // schedule transfers nothing, and no residence gives nothing.
  const struct {
    const char* residence;
    double limit;
  } rows[] = {{"QC", 700}, {"NB", 0}, {"", 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.residence);
    fresh();
    couple(r.residence);
    allocatedTo("MB", nullptr);
    put("S11", "line16", "700", 1);
    put("NB(S11)", "line5", "900", 1);
    EXPECT_EQ(num("MB(S11)MJ", "line17"), r.limit);
    EXPECT_EQ(e->findField("line17", "MB(S11)MJ", 0, 0)->value.empty(), false);
  }
}

TEST_F(MjS11Test, ManitobaLimitTypedOnASingleReturnHoldsTheTransfer) {
  allocatedTo("MB");
  put("S11", "line320", "3000");
  put("T1", "line260", "5000");
  // Nothing typed for the spouse: no transfer at all.
  EXPECT_EQ(type("MB(S11)MJ", "line18", "1"), "Line 18 can't be greater than the lesser of line 16 and line 17.");
  enter("MB(S11)MJ", "line17", "2500");
  enter("MB(S11)MJ", "line18", "2500");
  enter("MB(S11)MJ", "line17", "100");
  EXPECT_DOUBLE_EQ(num("MB(S11)MJ", "line18"), 100);
}

}  // namespace
}  // namespace qbl::t1test
