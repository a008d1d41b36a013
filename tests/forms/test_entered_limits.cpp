// The limits on entered amounts, one road for all of them: each amount the
// preparer entered within its limit is held at the limit once a change that
// lowers it has settled, its entry kept, is named in words on the status
// line ending with the words that refuse it when typed, comes back to the
// entry once the limit allows it, and a recompute of the return changes
// nothing after it. The engine's part: a value a change passes through
// lowers nothing, a whole change and a bulk operation hold the limits when
// they end, a bulk one with ReFILE notes too, and a recompute holds them as
// every road does.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/enteredlimit.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/numtext.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

// A step of a return: an entry typed as a user does, or ("+", FORM) a form
// added as the form list does, or ("joint") the spouse's return joined.
struct Step {
  const char* form;
  const char* field = "";
  const char* text = "";
  int ret = 0;
};

class EnteredLimits : public T1Test {
 protected:
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      const std::string form = s.form;
      if (form == "joint") {
        joint();
      } else if (form == "+") {
        TaxpayerGuard shown(e->currTaxpayer, s.ret);
        e->tp(s.ret).addForm(s.field);
      } else {
        enter(s.form, s.field, s.text, s.ret);
      }
    }
  }
  double num(const Step& s) { return e->getNum(s.field, s.form, 0, s.ret); }
};

struct Row {
  const char* what;
  std::vector<Step> before;
  Step amount;               // the entry held, typed within its limit
  std::vector<Step> lower;   // what brings the limit below it
  double held;               // the limit it comes down to
  std::vector<std::string> notes;
  std::vector<Step> raise;   // the limit back up: the amount stays
};

TEST_F(EnteredLimits, EachAmountComesDownToItsLimitOnceTheChangeHasSettled) {
  T1_NEEDS("T2038(IND)", "CPT20", "T936", "T691", "S11", "ON(S11)", "T1032", "S8", "T1A", "LOSS", "DONATION",
           "MB(S11)MJ", "CARRY", "APPENDIX", "MEDICAL", "T2125", "T2202A", "T4A", "T1231", "T101", "T1258", "T1285",
           "T1297", "T1272");
  const Row rows[] = {
      // 15 % of 40,000 is a credit of 6,000; with a T4 of 20,000 the federal
      // tax takes 1,078.05 of it (line K 4,921.95), with 80,000 all of it.
      {"T2038(IND) line 6720 under line K",
       {{"ID", "dec31_province", "ON"}, {"+", "T2038(IND)"}, {"T2038(IND)", "line6712", "40000"}, {"+", "T4"},
        {"T4", "box14", "20000"}},
       {"T2038(IND)", "line6720", "300"},
       {{"T4", "box14", "80000"}},
       0,
       {"Credit carried back to that year, line 6720 (T2038(IND)): lowered from 300.00 to 0.00. Total can't "
        "be more than line K."},
       {{"T4", "box14", "20000"}}},
      // Line 10: the 9,000 of earnings while no T4 is in; a T4 of 30,000 with
      // 1,485 of CPP adds 30,000 less the 3,500 exemption and covers 30,000: 5,500.
      {"CPT20 line 11 under line 10 fallen",
       {{"ID", "dec31_province", "AB"}, {"ID", "DOB_year", "1980"}, {"+", "CPT20"},
        {"CPT20", "tax_exempt_self_employment_earnings", "9000"}, {"+", "T4"}},
       {"CPT20", "line11", "6000"},
       {{"T4", "box14", "30000"}, {"T4", "box16", "1485"}},
       5500,
       {"Employment earnings for which you elect to contribute (not more than line 4 or line 10, whichever "
        "is less), line 11 (CPT20): lowered from 6,000.00 to 5,500.00. Line 11 can't be more than the lesser "
        "of line 4 and line 10."},
       {{"T4", "box16", ""}}},
      {"T936 line 6811 under T1 line 130",
       {{"APPENDIX", "line130_1", "8000"}},
       {"T936", "line6811", "6000"},
       {{"APPENDIX", "line130_1", "3000"}},
       3000,
       {"Recovery of exploration and development expenses included on line 130, line 6811 (T936): lowered "
        "from 6,000.00 to 3,000.00. Line 6811 can't be greater than line 130 on form T1."},
       {{"APPENDIX", "line130_1", "8000"}}},
      // Lines 221 (3,000, then 1,000) and 232 (2,000).
      {"T691 line 2 under T1 lines 221 and 232",
       {{"S4", "carrying_charge2", "3000"}, {"APPENDIX", "line232_1", "2000"}},
       {"T691", "line2", "5000"},
       {{"S4", "carrying_charge2", "1000"}},
       3000,
       {"Capital cost allowance and carrying charges claimed on certified film property, line 2 (T691): "
        "lowered from 5,000.00 to 3,000.00. Line 2 can't be greater than the sum of line 221 and 232 on form "
        "T1."},
       {{"S4", "carrying_charge2", "3000"}}},
      {"T691 line 12 under T1 lines 221, 224 and 232",
       {{"S4", "carrying_charge2", "3000"}, {"APPENDIX", "line232_1", "2000"}},
       {"T691", "line12", "4500"},
       {{"S4", "carrying_charge2", "1000"}},
       3000,
       {"Resource expenses, depletion and carrying charges on resource property and flow-through shares, "
        "line 12 (T691): lowered from 4,500.00 to 3,000.00. Line 12 can't be greater than the sum of line "
        "221, 224 and 232 on form T1."},
       {{"S4", "carrying_charge2", "3000"}}},
      // 8,000 of tuition: 5,000 may be transferred while the student has no
      // income; a T4 of 16,000 lets her claim 3,187 herself.
      {"S11 line 327 under line 16",
       {{"ID", "married", "X"}, {"ID", "dec31_province", "ON"}, {"+", "T2202A"}, {"T2202A", "tuition1", "8000"},
        {"T2202A", "fullTime1", "8"}, {"+", "T4"}},
       {"S11", "line327", "5000"},
       {{"T4", "box14", "16000"}},
       1813,
       {"Amount transferred to a spouse, parent or grandparent, line 327 (S11): lowered from 5,000.00 to "
        "1,813.00. Line 327 can't be more than line 16."},
       {{"T4", "box14", ""}}},
      // 7,033 may be transferred; a T4 of 14,000 lets the student claim 3,829.
      {"ON(S11) line 5920 under line 19",
       {{"ID", "married", "X"}, {"ID", "dec31_province", "ON"}, {"ON(S11)", "line5914", "6000"},
        {"ON(S11)", "line5918_1", "8"}, {"+", "T4"}},
       {"ON(S11)", "line5920", "4000"},
       {{"T4", "box14", "14000"}},
       3204,
       {"Amount transferred to a spouse, parent or grandparent, line 5920 (ON(S11)): lowered from 4,000.00 "
        "to 3,204.00. Line 5920 can't be greater than line 19."},
       {{"T4", "box14", ""}}},
      // 45 % of the 8,000 of tax withheld.
      {"T1 line 438 under 45 % of line 437",
       {{"ID", "dec31_province", "QC"}, {"+", "T4"}, {"T4", "box14", "50000"}, {"T4", "box22", "10000"}},
       {"T1", "line438_QC", "4500"},
       {{"T4", "box22", "8000"}},
       3600,
       {"Tax transfer for residents of Quebec, line 438 (T1): lowered from 4,500.00 to 3,600.00. Line 438 "
        "cannot exceed 45% of line 437."},
       {{"T4", "box22", "10000"}}},
      {"APPENDIX medicalToSpouse under the person's medical expenses",
       {{"+", "MEDICAL"}, {"MEDICAL", "amount1", "1200"}, {"MEDICAL", "amount2", "800"}},
       {"APPENDIX", "medicalToSpouse", "1500"},
       {{"MEDICAL", "amount2", ""}},
       1200,
       {"Medical expenses transferred to your spouse (APPENDIX): lowered from 1,500.00 to 1,200.00. The "
        "amount transferred to your spouse can't be greater than the total medical expenses on form MEDICAL."},
       {{"MEDICAL", "amount2", "800"}}},
      {"CARRY moving2 under moving1",
       {{"CARRY", "moving1", "1000"}},
       {"CARRY", "moving2", "1000"},
       {{"CARRY", "moving1", "600"}},
       600,
       {"Part claimed this year (CARRY): lowered from 1,000.00 to 600.00. Can't be greater than the unused "
        "amount carry forward from last year."},
       {{"CARRY", "moving1", "1000"}}},
      {"LOSS non-capital claim under its total",
       {{"LOSS", "nonCapital_amount1", "8000"}},
       {"LOSS", "nonCapital_thisyear", "8000"},
       {{"LOSS", "nonCapital_amount1_1", "6000"}},
       2000,
       {"Non-capital losses claimed this year, line 252 (LOSS): lowered from 8,000.00 to 2,000.00. You can't "
        "claim more than the total non-capital losses from other years."},
       {{"LOSS", "nonCapital_amount1_1", ""}}},
      {"LOSS net capital claim under its total",
       {{"LOSS", "capital_amount1_1", "10000"}},
       {"LOSS", "capital_thisyear", "8000"},
       {{"LOSS", "capital_amount1_1", "3000"}},
       3000,
       {"Net capital losses claimed this year, line 253 (LOSS): lowered from 8,000.00 to 3,000.00. You can't "
        "claim more than the total net capital losses from other years."},
       {{"LOSS", "capital_amount1_1", "10000"}}},
      // Half the pension: 15,000, then 10,000.
      {"T1032 line G under line F",
       {{"ID", "married", "X"}, {"ID", "dec31_province", "ON"}, {"ID", "DOB_year", "1950"}, {"+", "T4A"},
        {"T4A", "box016", "30000"}, {"joint"}, {"+", "T1032"}},
       {"T1032", "lineG", "12000"},
       {{"T4A", "box016", "20000"}},
       10000,
       {"Elected split-pension amount (not more than line F), line G (T1032): lowered from 12,000.00 to "
        "10,000.00. Line G cannot exceed line F."},
       {{"T4A", "box016", "30000"}}},
      {"S8 line 3 under CPT20's lines 4 and 10",
       {{"ID", "dec31_province", "QC"}, {"ID", "DOB_year", "1980"}, {"+", "CPT20"},
        {"CPT20", "tax_exempt_self_employment_earnings", "9000"}},
       {"S8", "wc445_line3", "6000"},
       {{"CPT20", "tax_exempt_self_employment_earnings", "4000"}},
       4000,
       {"Employment earnings elected on Form CPT20, line 3 (S8): lowered from 6,000.00 to 4,000.00. Line 3 "
        "can't be greater than the lesser of line 4 and line 10 of form CPT20."},
       {{"CPT20", "tax_exempt_self_employment_earnings", "9000"}}},
      // A business loss of 8,000, then 4,000: the last line gives way first.
      {"T1A lines 6625 to 6627 under line G",
       {{"+", "T2125"}, {"T2125", "business_name", "Shop"}, {"T2125", "part1", "X"}, {"T2125", "line8230", "1000"},
        {"T2125", "line8810", "9000"}, {"+", "T1A"},
        {"T1A", "line6625", "3000"}, {"T1A", "line6626", "2000"}},
       {"T1A", "line6627", "2500"},
       {{"T2125", "line8810", "5000"}},
       0,
       {"Non-capital loss carried back to a preceding year, line 6627 (T1A): lowered from 2,500.00 to 0.00. "
        "Exceed the total amount available to carry back.",
        "Non-capital loss carried back to a preceding year, line 6626 (T1A): lowered from 2,000.00 to "
        "1,000.00. Exceed the total amount available to carry back."},
       {{"T2125", "line8810", "9000"}}},
      {"DONATION chart04_carry under chart04_available",
       {{"+", "DONATION"}, {"DONATION", "chart01_amount2", "3000"}},
       {"DONATION", "chart04_carry", "2500"},
       {{"DONATION", "chart01_amount2", "1000"}},
       1000,
       {"Canadian donations carried forward (DONATION): lowered from 2,500.00 to 1,000.00. You can't carry "
        "forward more donations than the amount available."},
       {{"DONATION", "chart01_amount2", "3000"}}},
      // 20 % of box 141 is the credit of the year; with no British Columbia
      // tax it is all unused (line 12): 2,000, then 200.
      {"T1231 lines 6882 to 6884 under line 12",
       {{"ID", "dec31_province", "BC"}, {"+", "T101"}, {"T101", "box141", "10000"}},
       {"T1231", "line6882", "2000"},
       {{"T101", "box141", "1000"}},
       200,
       {"Credit to carry back to 2014, line 6882 (T1231): lowered from 2,000.00 to 200.00. Total can't be more "
        "than line 12."},
       {{"T101", "box141", "10000"}}},
      // With no tax the credit is all unused (line 9): what the certificates
      // give, 10,000, then 1,000; the latest year gives way first.
      {"T1258 lines 6170 to 6172 under line 9",
       {{"ID", "dec31_province", "NB"}, {"+", "T1258"}, {"T1258", "line6169", "10000"},
        {"T1258", "line6170", "6000"}},
       {"T1258", "line6172", "4000"},
       {{"T1258", "line6169", "7000"}},
       1000,
       {"Credit to carry back to 2016, line 6172 (T1258): lowered from 4,000.00 to 1,000.00. Total cannot be "
        "more than line 9. Line 6172 cannot be more than $75,000.00."},
       {{"T1258", "line6169", "10000"}}},
      {"T1285 lines 6225 to 6227 under line 9",
       {{"ID", "dec31_province", "NS"}, {"+", "T1285"}, {"T1285", "line6220", "3000"}},
       {"T1285", "line6225", "3000"},
       {{"T1285", "line6220", "1000"}},
       1000,
       {"Credit to carry back to 2014, line 6225 (T1285): lowered from 3,000.00 to 1,000.00. Total cannot be "
        "more than line 9. Line 6225 cannot be more than $17,500.00."},
       {{"T1285", "line6220", "3000"}}},
      {"T1297 lines 6183 to 6185 under line 9",
       {{"ID", "dec31_province", "NL"}, {"+", "T1297"}, {"T1297", "line6174", "3000"}},
       {"T1297", "line6184", "2500"},
       {{"T1297", "line6174", "2000"}},
       2000,
       {"Credit to carry back to 2015, line 6184 (T1297): lowered from 2,500.00 to 2,000.00. Total can't be "
        "more than line 9. Line 6184 can't be more than $50,000.00"},
       {{"T1297", "line6174", "3000"}}},
      {"T1272 lines 6178 to 6180 under line 9",
       {{"ID", "dec31_province", "NL"}, {"ID", "DOB_year", "1980"}, {"+", "T1272"}, {"T1272", "line2", "3000"}},
       {"T1272", "line6180", "3000"},
       {{"T1272", "line2", "500"}},
       500,
       {"Credit to carry back to 2016, line 6180 (T1272): lowered from 3,000.00 to 500.00. Total can't be more "
        "than line 9."},
       {{"T1272", "line2", "3000"}}},
      {"APPENDIX BC logging tax under the logging income",
       {{"APPENDIX", "BCLoggingIncome", "1000"}},
       {"APPENDIX", "BCLoggingTax", "800"},
       {{"APPENDIX", "BCLoggingIncome", "500"}},
       500,
       {"British Columbia logging tax (APPENDIX): lowered from 800.00 to 500.00. BC logging tax can't exceed BC "
        "logging income."},
       {{"APPENDIX", "BCLoggingIncome", "1000"}}},
      // The spouse's schedule, once joined, lets nothing be transferred.
      {"MB(S11)MJ line 18 under line 17",
       {{"ID", "married", "X"}, {"ID", "dec31_province", "MB"}, {"+", "T2202A"}, {"T2202A", "tuition1", "8000"},
        {"T2202A", "fullTime1", "8"}, {"+", "MB(S11)MJ"}, {"MB(S11)MJ", "line17", "4000"}},
       {"MB(S11)MJ", "line18", "3000"},
       {{"joint"}},
       0,
       {"Amount transferred to your spouse or common-law partner, line 18 (MB(S11)MJ): lowered from 3,000.00 "
        "to 0.00. Line 18 can't be greater than the lesser of line 16 and line 17."},
       {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    run(r.before);
    enter(r.amount.form, r.amount.field, r.amount.text, r.amount.ret);
    ASSERT_DOUBLE_EQ(num(r.amount), leadingNumber(r.amount.text)) << "taken within its limit";
    e->takeLowered();
    platform.statuses.clear();
    run(r.lower);
    EXPECT_DOUBLE_EQ(num(r.amount), r.held);
    EXPECT_EQ(e->takeLowered(), r.notes);
    if (!r.notes.empty()) {
      std::string line;
      for (const std::string& n : r.notes) line += (line.empty() ? "" : " ") + n;
      EXPECT_NE(std::find(platform.statuses.begin(), platform.statuses.end(), line), platform.statuses.end())
          << "named on the status line";
    }
    // The entry is kept; typed again it is refused, in the words that end the note.
    const FieldData& amount = *fieldOf(r.amount.form, r.amount.field, r.amount.ret);
    ASSERT_TRUE(amount.held());
    EXPECT_DOUBLE_EQ(leadingNumber(amount.heldEntry()), leadingNumber(r.amount.text));
    const EnteredLimit* limit = amount.parent->parent->limitOn(r.amount.field);
    ASSERT_NE(limit, nullptr);
    for (const std::string& n : r.notes) EXPECT_TRUE(n.ends_with(". " + limit->message)) << n;
    EXPECT_EQ(type(r.amount.form, r.amount.field, r.amount.text, r.amount.ret), limit->message);
    EXPECT_EQ(e->recalculateAll(), 0) << "settled";
    EXPECT_DOUBLE_EQ(num(r.amount), r.held);
    EXPECT_TRUE(amount.held());
    if (r.raise.empty()) continue;
    run(r.raise);
    EXPECT_DOUBLE_EQ(num(r.amount), leadingNumber(r.amount.text)) << "back to the entry once the limit allows it";
    EXPECT_FALSE(amount.held());
    EXPECT_TRUE(e->takeLowered().empty());
    EXPECT_EQ(e->recalculateAll(), 0) << "settled";
  }
}

// A carry-back held on a return marked for ReFILE is noted with the amount
// it used before, as a typed change is.
TEST_F(EnteredLimits, ACarryBackHeldOnAFiledReturnIsNotedForReFile) {
  T1_NEEDS("T1231", "T101");
  run({{"ID", "dec31_province", "BC"}, {"+", "T101"}, {"T101", "box141", "10000"}, {"T1231", "line6882", "2000"}});
  put("ID", "ReFile", "X");
  enter("T101", "box141", "1000");
  const FieldData& amount = *fieldOf("T1231", "line6882");
  EXPECT_DOUBLE_EQ(amount.numValue, 200);
  EXPECT_NE(amount.parent->fields4ReFile.find("line6882=2,000.00"), std::string::npos) << amount.parent->fields4ReFile;
  enter("T101", "box141", "10000");
  EXPECT_DOUBLE_EQ(amount.numValue, 2000);
}

// A RRIF slip's box for an amount received on the holder's death moves its
// 5,000 within line 130, which passes through 0 inside the one edit: the
// 5,000 recovered on T936 line 6811 stays, as it does with the box ticked first.
TEST_F(EnteredLimits, AValueTheChangePassesThroughLowersNothing) {
  T1_NEEDS("T4RIF", "T936");
  for (const bool boxFirst : {false, true}) {
    SCOPED_TRACE(boxFirst ? "box first" : "box last");
    fresh();
    run({{"ID", "dec31_province", "ON"}, {"ID", "DOB_year", "1975"}, {"+", "T4RIF"}, {"T4RIF", "box22", "5000"}});
    if (boxFirst) enter("T4RIF", "deceased_RRIF", "X");
    enter("T936", "line6811", "5000");
    if (!boxFirst) enter("T4RIF", "deceased_RRIF", "X");
    EXPECT_DOUBLE_EQ(t1("line130"), 5000);
    EXPECT_DOUBLE_EQ(e->getNum("line6811", "T936"), 5000);
    EXPECT_TRUE(e->takeLowered().empty());
  }
}

// Inside a whole change the limits wait for its end, whatever its stores
// pass through; its end holds them against the figures it left.
TEST_F(EnteredLimits, AWholeChangeHoldsThemWhenItEnds) {
  enter("APPENDIX", "line130_1", "8000");
  enter("T936", "line6811", "6000");
  {
    WholeChange change(*e);
    put("APPENDIX", "line130_1", "1000");
    EXPECT_DOUBLE_EQ(e->getNum("line6811", "T936"), 6000) << "not while the change runs";
    put("APPENDIX", "line130_1", "7000");
  }
  EXPECT_DOUBLE_EQ(e->getNum("line6811", "T936"), 6000) << "line 130 settled at 7,000";
  EXPECT_TRUE(e->takeLowered().empty());
  {
    WholeChange change(*e);
    put("APPENDIX", "line130_1", "2500");
    EXPECT_DOUBLE_EQ(e->getNum("line6811", "T936"), 6000);
  }
  EXPECT_DOUBLE_EQ(e->getNum("line6811", "T936"), 2500);
  EXPECT_EQ(e->takeLowered().size(), 1u);
}

// A bulk operation holds them when it ends, and on a filed return notes the
// amount it lowered for ReFILE as an edit does: the first old amount stays.
TEST_F(EnteredLimits, ABulkChangeHoldsThemWhenItEndsWithReFileNotes) {
  enter("APPENDIX", "line130_1", "8000");
  enter("T936", "line6811", "6000");
  put("ID", "ReFile", "X");  // filed: changes are noted for ReFILE
  const FormData& t936 = *fieldOf("T936", "line6811")->parent;
  {
    BulkChange bulk(*e);
    put("APPENDIX", "line130_1", "3000");
    EXPECT_DOUBLE_EQ(e->getNum("line6811", "T936"), 6000) << "not while the bulk operation runs";
  }
  EXPECT_DOUBLE_EQ(e->getNum("line6811", "T936"), 3000);
  EXPECT_NE(t936.fields4ReFile.find("line6811=6,000.00"), std::string::npos) << t936.fields4ReFile;
  EXPECT_EQ(e->takeLowered().size(), 1u);
  enter("APPENDIX", "line130_1", "2000");
  EXPECT_DOUBLE_EQ(e->getNum("line6811", "T936"), 2000);
  EXPECT_NE(t936.fields4ReFile.find("line6811=6,000.00"), std::string::npos) << t936.fields4ReFile;
}

// An amount stored above its limit where nothing held it (as a file written
// by hand holds it) is held by a recompute of the return, as by an open.
TEST_F(EnteredLimits, ARecomputeHoldsThemAsEveryRoadDoes) {
  enter("APPENDIX", "line130_1", "1000");
  {
    BatchGuard reading(e->inBatch, true);
    put("T936", "line6811", "5000");
  }
  ASSERT_DOUBLE_EQ(e->getNum("line6811", "T936"), 5000);
  EXPECT_GE(e->recalculateAll(), 1);
  EXPECT_DOUBLE_EQ(e->getNum("line6811", "T936"), 1000);
  EXPECT_EQ(e->recalculateAll(), 0);
}

}  // namespace
}  // namespace qbl::t1test
