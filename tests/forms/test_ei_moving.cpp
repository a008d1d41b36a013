// Schedule 10 (EI and PPIP premiums of a Quebec resident), Schedule 13 (EI on
// self-employment by agreement) and T1-M (moving expenses, one copy per move):
// their lines on figures a preparer can check by hand, their print rules, and
// the return lines that take their results.
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/numtext.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;  // field, text typed

class EIMovingTest : public T1Test {
 protected:
  double num(std::string_view form, std::string_view field, int copy = 0) { return e->getNum(field, form, copy); }
  std::string text(std::string_view form, std::string_view field, int copy = 0) {
    const FieldData* f = fieldOf(form, field, 0, copy);
    return f ? f->value : std::string();
  }
  void typeAll(std::string_view form, const Entries& entries, int copy = 0) {
    for (const auto& [field, typed] : entries) {
      FieldData* f = fieldOf(form, field, 0, copy);
      ASSERT_NE(f, nullptr);
      const EntryResult r = e->enterValue(*f, typed);
      ASSERT_TRUE(r.accepted) << form << " " << field << " \"" << typed << "\": " << r.message;
    }
  }
  // A T4 slip, added as the user adds one.
  void slip(const Entries& entries) {
    const bool on = used("T4");
    e->tp(0).addForm("T4");
    typeAll("T4", entries, on ? e->tp(0).form("T4")->copyCount() - 1 : 0);
  }
  int printNum(std::string_view form, int copy = 0) { return e->tp(0).form(form)->copy(copy)->printNum(); }
  bool used(std::string_view form) {
    const formlist& l = e->tp(0).formList;
    return l.getFormUsed(l.find(form));
  }
};

// The fields other forms, the printed return and the e-file read by name: a
// name that is not declared would read 0 there without a word.
TEST_F(EIMovingTest, FieldsReadByNameAreDeclared) {
  T1_NEEDS("S10", "S13", "T1-M");
  copies("T1-M", 1);
  const std::pair<const char*, const char*> named[] = {
      {"S10", "line9 line12 line19 line22 line23 line25 line377 line379 line380"},
      {"S13", "agreement line1 line10 line5478 line5493 line5494"},
      {"T1-M", "line23 carryForward"},
  };
  for (const auto& [form, fields] : named) {
    std::istringstream in(fields);
    for (std::string name; in >> name;) EXPECT_NE(e->findField(name, form, 0, 0), nullptr) << form << " " << name;
  }
}

// ---------------------------------------------------------------- Schedule 10

// Part 1: the PPIP premium on self-employment income, within the room the T4
// slips leave under the maximum, and its deductible part (43.68 %).
TEST_F(EIMovingTest, S10ParentalInsuranceOnSelfEmployment) {
  T1_NEEDS("S10", "S8", "T4", "ID");
  struct Row {
    const char* selfEmployed;  // S8 line371_QC
    const char* box56;         // on a T4 slip, "" for none
    double line4, line5, line7, line9, line12;
  };
  const Row rows[] = {
      {"40000", "", 72500, 40000, 389.20, 170.00, 219.20},      // 40,000 x 0.973 %; 389.20 x 43.68 %
      {"40000", "52500", 20000, 20000, 194.60, 85.00, 109.60},  // the slips leave 20,000 of room
      {"40000", "80000", 0, 0, 0, 0, 0},                        // no room left
      {"", "", 72500, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.selfEmployed) + " box56 " + r.box56);
    fresh();
    province("QC");
    if (*r.box56) slip({{"province", "QC"}, {"box14", r.box56}, {"box56", r.box56}});
    put("S8", "line371_QC", r.selfEmployed);
    EXPECT_DOUBLE_EQ(num("S10", "line379"), r.selfEmployed[0] ? 40000 : 0);
    EXPECT_DOUBLE_EQ(num("S10", "line4"), r.line4);
    EXPECT_DOUBLE_EQ(num("S10", "line5"), r.line5);
    EXPECT_DOUBLE_EQ(num("S10", "line7"), r.line7);
    EXPECT_DOUBLE_EQ(num("S10", "line8"), r.line7);
    EXPECT_DOUBLE_EQ(num("S10", "line9"), r.line9);
    EXPECT_DOUBLE_EQ(num("S10", "line12"), r.line12);
    // The return takes the deduction on line 223 and the premium on Schedule 1 line 378.
    EXPECT_DOUBLE_EQ(t1("line223"), r.line9);
    EXPECT_DOUBLE_EQ(e->getNum("line378", "S1"), r.line12);
  }
}

// Part 2: PPIP on employment income earned outside Quebec, within the room the
// Quebec slips leave (at most 72,500 of them count).
TEST_F(EIMovingTest, S10ParentalInsuranceOnEmploymentOutsideQuebec) {
  T1_NEEDS("S10", "T4", "T2209", "ID");
  struct Row {
    const char* what;
    const char* quebecSlip;   // box14 of a slip of Quebec employment
    const char* otherSlip;    // box14 of a slip of Ontario employment
    const char* foreign1;     // T2209 copies: foreign employment income without slips
    const char* foreign2;
    double line377, line380, line16, line17, line19;
  };
  const Row rows[] = {
      {"room left", "30000", "10000", "", "", 10000, 30000, 42500, 10000, 54.80},
      {"foreign income of two countries", "30000", "10000", "1000", "2000", 13000, 30000, 42500, 13000, 71.24},
      {"Quebec slips above the maximum", "80000", "10000", "", "", 10000, 72500, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province("QC");
    slip({{"province", "QC"}, {"box14", r.quebecSlip}});
    slip({{"province", "ON"}, {"box14", r.otherSlip}});
    if (*r.foreign1) {
      copies("T2209", 2);
      put("T2209", "foreign_employment_income_not_from_slips", r.foreign1, 0, 0);
      put("T2209", "foreign_employment_income_not_from_slips", r.foreign2, 0, 1);
    }
    EXPECT_DOUBLE_EQ(num("S10", "line377"), r.line377);
    EXPECT_DOUBLE_EQ(num("S10", "line380"), r.line380);
    EXPECT_DOUBLE_EQ(num("S10", "line16"), r.line16);
    EXPECT_DOUBLE_EQ(num("S10", "line17"), r.line17);
    EXPECT_DOUBLE_EQ(num("S10", "line19"), r.line19);
    // Both slips count towards the room of Part 1.
    EXPECT_DOUBLE_EQ(num("S10", "line3"), leadingNumber(r.quebecSlip) + leadingNumber(r.otherSlip));
    EXPECT_DOUBLE_EQ(e->getNum("line376", "S1"), r.line19);
  }
}

// Part 3: EI at the Quebec rate of 1.27 % on insurable earnings from 2,000 up
// to 51,300, and what the slips deducted beyond it comes back as overpayment.
TEST_F(EIMovingTest, S10EmploymentInsuranceAndOverpayment) {
  T1_NEEDS("S10", "T4", "ID", "S1");
  struct Row {
    const char* box24;
    const char* box18;
    double line20, line22, line25;
  };
  const Row rows[] = {
      {"1999.99", "100", 0, 0, 100},          // below 2,000: every premium deducted comes back
      {"2000", "100", 2000, 25.40, 74.60},    // 2,000 itself counts
      {"40000", "508", 40000, 508, 0},        // deducted as payable
      {"60000", "700", 51300, 651.51, 48.49}, // capped at 51,300 and 651.51
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("box24 ") + r.box24 + " box18 " + r.box18);
    fresh();
    province("QC");
    slip({{"province", "QC"}, {"box14", r.box24}, {"box24", r.box24}, {"box18", r.box18}});
    EXPECT_DOUBLE_EQ(num("S10", "line20"), r.line20);
    EXPECT_DOUBLE_EQ(num("S10", "line22"), r.line22);
    EXPECT_DOUBLE_EQ(num("S10", "line23"), leadingNumber(r.box18));
    EXPECT_DOUBLE_EQ(num("S10", "line25"), r.line25);
    // Schedule 1 line 312 takes the smaller of payable and deducted; T1 line 450 the overpayment.
    EXPECT_DOUBLE_EQ(e->getNum("line312", "S1"), std::min(r.line22, leadingNumber(r.box18)));
    EXPECT_DOUBLE_EQ(t1("line450_QC"), r.line25);
  }
}

// The form is on and printed only for a resident of Quebec with an amount
// that matters; the starting maximums are set when the return starts.
TEST_F(EIMovingTest, S10IsOnAndPrintedOnlyInQuebec) {
  T1_NEEDS("S10", "T4", "ID");
  EXPECT_DOUBLE_EQ(num("S10", "line2"), 72500);
  EXPECT_DOUBLE_EQ(num("S10", "line14"), 72500);
  EXPECT_EQ(fieldOf("S10", "line6")->dispValue, "0.973%");

  province("QC");
  EXPECT_TRUE(used("S10"));
  EXPECT_EQ(printNum("S10"), -1) << "nothing on the form";
  slip({{"province", "QC"}, {"box14", "40000"}, {"box24", "40000"}, {"box18", "508"}});
  EXPECT_EQ(printNum("S10"), 0) << "premiums payable and deducted";
  typeAll("T4", {{"box18", "600"}});
  EXPECT_DOUBLE_EQ(num("S10", "line25"), 92);
  EXPECT_EQ(printNum("S10"), 0) << "an overpayment";
  typeAll("T4", {{"box18", ""}});
  EXPECT_EQ(printNum("S10"), -1) << "payable but nothing deducted";

  typeAll("T4", {{"box18", "600"}});
  province("ON");
  EXPECT_FALSE(used("S10"));
  EXPECT_DOUBLE_EQ(num("S10", "line25"), 92) << "still computed";
  EXPECT_EQ(printNum("S10"), -1);
  EXPECT_DOUBLE_EQ(t1("line450_QC"), 92);
}

// ---------------------------------------------------------------- Schedule 13

TEST_F(EIMovingTest, S13PremiumsOnSelfEmploymentByAgreement) {
  T1_NEEDS("S13", "T1", "T4", "ID", "S1");
  struct Row {
    const char* what;
    const char* agreement;
    const char* province;
    const char* business;  // T1 line135
    const char* insured;   // box24 of a T4 slip, "" for none
    double line1, line4, line5478, line7, line8, line10;
  };
  const Row rows[] = {
      {"no agreement", "", "ON", "50000", "30000", 0, 0, 30000, 21300, 0, 0},
      {"agreement", "X", "ON", "50000", "", 50000, 50000, 0, 51300, 50000, 815.00},
      {"agreement in Quebec", "X", "QC", "50000", "", 50000, 50000, 0, 51300, 50000, 635.00},
      {"insurable employment", "X", "ON", "40000", "30000", 40000, 40000, 30000, 21300, 21300, 347.19},
      {"a loss", "X", "ON", "-5000", "", 0, 0, 0, 51300, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province(r.province);
    if (*r.insured) slip({{"province", r.province}, {"box14", r.insured}, {"box24", r.insured}});
    typeAll("S13", {{"agreement", r.agreement}});
    put("T1", "line135", r.business);
    EXPECT_DOUBLE_EQ(num("S13", "line1"), r.line1);
    EXPECT_DOUBLE_EQ(num("S13", "line4"), r.line4);
    EXPECT_DOUBLE_EQ(num("S13", "line5478"), r.line5478);
    EXPECT_DOUBLE_EQ(num("S13", "line7"), r.line7);
    EXPECT_DOUBLE_EQ(num("S13", "line8"), r.line8);
    EXPECT_DOUBLE_EQ(num("S13", "line10"), r.line10);
    EXPECT_EQ(printNum("S13"), r.line10 != 0 ? 0 : -1);
    EXPECT_DOUBLE_EQ(e->getNum("line317", "S1"), r.line10);
    EXPECT_DOUBLE_EQ(t1("line430"), r.line10);
  }
}

// Eligible T4 earnings (a slip without EI of an employee holding voting
// shares) can be limited by an amount typed on line 5493_1.
TEST_F(EIMovingTest, S13EligibleSlipEarningsAndTheirLimit) {
  T1_NEEDS("S13", "T4", "ID");
  province("ON");
  slip({{"province", "ON"}, {"box14", "12000"}, {"EI_exempt", "X"}, {"voting_shares", "X"}});
  EXPECT_DOUBLE_EQ(num("S13", "line5493"), 0) << "no agreement";
  typeAll("S13", {{"agreement", "X"}});
  struct Step {
    const char* limit;
    double line5493;
  };
  const Step steps[] = {{"", 12000}, {"8000", 8000}, {"15000", 12000}, {"0", 12000}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string("limit \"") + s.limit + "\"");
    typeAll("S13", {{"line5493_1", s.limit}});
    EXPECT_DOUBLE_EQ(num("S13", "line5493"), s.line5493);
    EXPECT_DOUBLE_EQ(num("S13", "line4"), s.line5493);
  }
}

// A move to Quebec switches the rate from 1.63 % to 1.27 % and back.
TEST_F(EIMovingTest, S13RateFollowsTheProvince) {
  T1_NEEDS("S13", "T1", "ID");
  province("ON");
  typeAll("S13", {{"agreement", "X"}, {"line5494", "10000"}});
  EXPECT_EQ(fieldOf("S13", "line9")->dispValue, "1.63%");
  EXPECT_DOUBLE_EQ(num("S13", "line10"), 163);
  province("QC");
  EXPECT_EQ(fieldOf("S13", "line9")->dispValue, "1.27%");
  EXPECT_DOUBLE_EQ(num("S13", "line10"), 127);
  province("ON");
  EXPECT_DOUBLE_EQ(num("S13", "line10"), 163);
}

// ---------------------------------------------------------------- T1-M

TEST_F(EIMovingTest, T1MDeductionAndCarryForward) {
  T1_NEEDS("T1-M", "T1");
  struct Row {
    const char* what;
    const char* from;       // distance_line1
    const char* to;         // distance_line2
    const char* reimbursed; // line20
    const char* income;     // line22
    double distance, line21, line23, carryForward;
  };
  // Expenses of 6,000 on lines 4, 12 and 18.
  const Row rows[] = {
      {"35 km closer", "120", "85", "", "3000", 35, 6000, 0, 0},
      {"exactly 40 km closer", "100", "60", "1000", "3000", 40, 5000, 3000, 2000},
      {"no income at the new location", "100", "50", "1000", "", 50, 5000, 0, 5000},
      {"income above the expenses", "100", "50", "1000", "8000", 50, 5000, 5000, 0},
      {"new home farther away", "50", "60", "", "8000", 0, 6000, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    copies("T1-M", 1);
    typeAll("T1-M", {{"distance_line1", r.from}, {"distance_line2", r.to}, {"line4", "3000"}, {"line12", "2000"},
                     {"line18", "1000"}, {"line20", r.reimbursed}, {"line22", r.income}});
    EXPECT_DOUBLE_EQ(num("T1-M", "distance_line3"), r.distance);
    EXPECT_DOUBLE_EQ(num("T1-M", "line19"), 6000);
    EXPECT_DOUBLE_EQ(num("T1-M", "line21"), r.line21);
    EXPECT_DOUBLE_EQ(num("T1-M", "line23"), r.line23);
    EXPECT_DOUBLE_EQ(num("T1-M", "carryForward"), r.carryForward);
    if (r.distance < 40) EXPECT_EQ(text("T1-M", "line23"), "0");
    EXPECT_EQ(printNum("T1-M"), r.line23 != 0 ? 0 : -1);
    EXPECT_DOUBLE_EQ(t1("line219"), r.line23);
  }
}

// Until the form is used a copy holds only its results, empty and read as 0;
// switching it on builds the rest, and a later copy comes whole.
TEST_F(EIMovingTest, T1MIsBuiltWhenFirstUsedAndEachMoveCounts) {
  T1_NEEDS("T1-M", "T1", "ID");
  EXPECT_EQ(text("T1-M", "line23"), "");
  EXPECT_EQ(text("T1-M", "carryForward"), "");
  EXPECT_EQ(e->findField("distance_line1", "T1-M", 0, 0), nullptr);
  EXPECT_DOUBLE_EQ(t1("line219"), 0);

  enter("ID", "first_name", "Marie");
  copies("T1-M", 2);
  EXPECT_EQ(text("T1-M", "first_name"), "Marie");
  EXPECT_EQ(text("T1-M", "first_name", 1), "Marie");
  const Entries move = {{"distance_line1", "500"}, {"distance_line2", "5"}, {"line4", "2500"}, {"line22", "9000"}};
  typeAll("T1-M", move, 0);
  typeAll("T1-M", move, 1);
  typeAll("T1-M", {{"line5", "500"}}, 1);
  EXPECT_DOUBLE_EQ(num("T1-M", "line23", 1), 3000);
  EXPECT_DOUBLE_EQ(t1("line219"), 2500 + 3000);
}

TEST_F(EIMovingTest, T1MEntryRules) {
  T1_NEEDS("T1-M");
  copies("T1-M", 1);
  EXPECT_EQ(type("T1-M", "line12", "5,000.01"), "Line 12 can't be more than $5,000.");
  EXPECT_EQ(text("T1-M", "line12"), "");
  EXPECT_EQ(type("T1-M", "line12", "5,000"), "");
  EXPECT_DOUBLE_EQ(num("T1-M", "line12"), 5000);

  enter("T1-M", "employed", "X");
  enter("T1-M", "study", "X");
  EXPECT_EQ(text("T1-M", "employed"), "");
  EXPECT_EQ(text("T1-M", "study"), "X");
}

}  // namespace
}  // namespace qbl::t1test
