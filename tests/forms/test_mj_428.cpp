// The multiple-jurisdiction 428 forms on the 428 engine: the chart on the
// province's row, the common run to the share kept (the residence given back
// its own credits), and the tails of Ontario, Alberta, British Columbia and
// Saskatchewan. Figures a preparer works out on the printed form; the
// amounts "T2203" and the worksheets hand the forms are stored as those
// forms would.
#include <string>
#include <vector>

#include "MJ/form428mj.h"
#include "fixture428.h"

namespace qbl::t1test {
namespace {

using namespace form428;

// A return with its taxable income stored on T1 line 260.
constexpr Step taxable(const char* amount) { return store("T1", "line260", amount); }

class MJ428 : public T1Test {
 protected:
  void run(const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      const std::string where = "step " + std::to_string(i + 1) + ": " + s.form + " " + s.field;
      switch (s.kind) {
        case Step::Type: enter(s.form, s.field, s.text, s.ret); break;
        case Step::Store: put(s.form, s.field, s.text, s.ret, s.copy); break;
        case Step::Province: province(s.text, s.ret); break;
        case Step::Copies: copies(s.form, int(s.value), s.ret); break;
        case Step::Holds:
          EXPECT_NEAR(e->getNum(s.field, s.form, s.copy, s.ret), s.value, s.tolerance > 0 ? s.tolerance : 0.005)
              << where;
          break;
        case Step::HoldsExactly: EXPECT_EQ(e->getNum(s.field, s.form, s.copy, s.ret), s.value) << where; break;
        case Step::HoldsSome: EXPECT_NE(e->getNum(s.field, s.form, s.copy, s.ret), 0) << where; break;
        default: ADD_FAILURE() << where << ": not a step of these tests"; break;
      }
    }
  }
};

class MJ428Cases : public MJ428, public ::testing::WithParamInterface<Case> {};

TEST_P(MJ428Cases, Holds) {
  T1_NEEDS("ON428MJ", "AB428MJ", "BC428MJ", "SK428MJ", "T2203");
  for (const Step& s : GetParam().steps)
    if (s.kind == Step::Store && std::string_view(s.form) == "T2203" && !e->findField(s.field, "T2203", 0, 0))
      GTEST_SKIP() << "waiting for T2203 field " << s.field;
  run(GetParam().steps);
}

// The whole taxable income on the province's chart, the column holding it only.
Case chart(const char* form, int columns, const char* income, double tax, int column) {
  return {std::string(form) + " chart on " + income,
          std::vector<Step>{taxable(income), holds(form, "line1", std::stod(income)), holds(form, "line9", tax)} +
              onlyColumn(form, columns, column)};
}

const Case kCases[] = {
    // 42,201 x 5.05 % = 2,131.15; over the bound the whole-dollar base 2,131
    // plus 0.01 x 9.15 %: the tax falls by 0.15.
    chart("ON428MJ", 5, "42201", 2131.15, 1),
    chart("ON428MJ", 5, "42201.01", 2131.00, 2),
    chart("ON428MJ", 5, "220001", 21825.13, 5),  // 1 x 13.16 % + 21,825
    chart("ON428MJ", 5, "0", 0, 0),  // nothing in any column
    chart("ON428MJ", 5, "-500", 0, 1),
    chart("AB428MJ", 5, "126625", 12662.50, 1),
    chart("AB428MJ", 5, "126625.01", 12663.00, 2),
    chart("AB428MJ", 5, "303900.01", 36468.00, 5),
    chart("BC428MJ", 5, "38898", 1968.24, 1),     // 38,898 x 5.06 %
    chart("BC428MJ", 5, "38898.01", 1968.00, 2),  // the base 1,968
    chart("BC428MJ", 5, "108460.01", 8525.00, 5),
    chart("SK428MJ", 3, "45225", 4861.69, 1),
    chart("SK428MJ", 3, "45225.01", 4862.00, 2),
    chart("SK428MJ", 3, "129214", 15570.60, 2),
    chart("SK428MJ", 3, "129214.01", 15570.00, 3),
    chart("SK428MJ", 3, "129614", 15629.00, 3),  // 400 x 14.75 % + 15,570

    // Alberta, 60 % allocated, resident: 50,000 x 10 % = 5,000. The section's
    // credits are the basic 18,690 and the resident's 1,000 and 1,439, at 10 %
    // 2,112.90; 2,887.10 is left, 60 % kept: 1,732.26. The resident's own
    // amounts at 10 % are 243.90, the 40 % the share took given back: 97.56.
    {"AB428MJ keeps its share and gives the residence its credits back",
     {store("T2203", "column5_AB", "60"), livesIn("AB"), taxable("50000"), store("T2203", "AB_line5833", "1000"),
      store("T2203", "AB_line5836", "1439"), holds("AB428MJ", "line9", 5000), holds("AB428MJ", "lineD_1", 2112.90),
      holds("AB428MJ", "line15", 2112.90), holds("AB428MJ", "line16", 2887.10), holds("AB428MJ", "line18", 2887.10),
      holds("AB428MJ", "line19", 0.60), holds("AB428MJ", "line20", 1732.26), holds("AB428MJ", "line21_1", 2439),
      holds("AB428MJ", "line21", 243.90), holds("AB428MJ", "line24", 0.40), holds("AB428MJ", "line25", 97.56),
      holds("AB428MJ", "line26", 1634.70), holds("AB428MJ", "line39", 1634.70)}},

    // The split-income tax of a 17-year-old Albertan: 1,000 raises line 20 by
    // 600 and line 29 adds the other 400; a non-resident takes none of it.
    // The section's credits: the basic 18,690 at 10 %, 1,869.
    {"AB428MJ charges the residence the rest of the split-income tax",
     {store("T2203", "column5_AB", "60"), livesIn("AB"), taxable("50000"), store("T1206", "line21", "1000"),
      typeIn("ID", "DOB_year", "2000"), holds("AB428MJ", "line10", 1000), holds("AB428MJ", "line11", 6000),
      holds("AB428MJ", "line16", 4131), holds("AB428MJ", "line20", 2478.60), holds("AB428MJ", "line29", 400),
      holds("AB428MJ", "line30", 2878.60), livesIn("ON"), holdsExactly("AB428MJ", "line10", 0),
      holds("AB428MJ", "line20", 1878.60), holdsExactly("AB428MJ", "line29", 0), holds("AB428MJ", "line39", 1878.60)}},

    // The political credits: 2,300 takes the worksheet's chart, more takes
    // 1,000; neither is prorated: 5,000 - 1,869 - 1,000. The royalty rebate
    // stops at 60,000.
    {"AB428MJ political credits and royalty rebate",
     {store("T2203", "column5_AB", "100"), livesIn("BC"), taxable("50000"), typeIn("AB428MJ", "line6003", "2301"),
      holds("AB428MJ", "line35", 1000), typeIn("AB428MJ", "line6004", "2300"), holdsExactly("AB428MJ", "line37", 0),
      holds("AB428MJ", "line39", 2131), typeIn("AB428MJ", "line6007", "50000"),
      typeIn("AB428MJ", "line6008", "20000"), holds("AB428MJ", "line42", 60000)}},

    // Ontario, 50 % allocated, resident, 150,000 taxable: 5,993 + 65,596 x
    // 11.16 % = 13,313.51; less the credits 1,000 = 12,313.51, half 6,156.76.
    // The surtax on the whole 12,313.51: 20 % of 7,757.51 plus 36 % of
    // 6,482.51 = 3,885.21, half 1,942.60. No reduction at this tax.
    {"ON428MJ shares the tax and the surtax",
     {store("T2203", "column5_ON", "50"), livesIn("ON"), taxable("150000"), store("ON428MJ", "lineD_1", "1000"),
      holds("ON428MJ", "line9", 13313.51), holds("ON428MJ", "line11", 12313.51), holds("ON428MJ", "line17", 12313.51),
      holds("ON428MJ", "line19", 6156.76), holds("ON428MJ", "line27", 1551.50), holds("ON428MJ", "line28", 2333.70),
      holds("ON428MJ", "line30", 1942.60), holds("ON428MJ", "line31", 8099.36), holds("ON428MJ", "line37", 117.50),
      holdsExactly("ON428MJ", "line43", 0), holds("ON428MJ", "line50", 8099.36)}},

    // The minimum tax carryover is limited by the tax less the dividend
    // credit: 2,131.15 less the section's basic 10,171 at 5.05 % (513.64) is
    // 1,617.51. The residence's own credits at 5.05 %, half given back.
    {"ON428MJ carryover and residence credits",
     {store("T2203", "column5_ON", "50"), livesIn("ON"), taxable("42201"), holds("ON428MJ", "lineD_1", 513.64),
      store("S1", "line427", "10000"), holds("ON428MJ", "line15", 3367), holds("ON428MJ", "line16", 1617.51),
      holdsExactly("ON428MJ", "line17", 0), store("S1", "line427", "1000"), holds("ON428MJ", "line16", 336.70),
      holds("ON428MJ", "line17", 1280.81), holds("ON428MJ", "line19", 640.41), store("ON428MJ", "line20_1", "2000"),
      holds("ON428MJ", "line20", 101), holds("ON428MJ", "line22", 50.50), holds("ON428MJ", "line23", 589.91)}},

    // What the forms take of "T2203": the section's credit total and the
    // amounts a resident gets back, read for the residence only.
    {"the section total and the residence's amounts come from T2203",
     {store("T2203", "column5_ON", "50"), livesIn("ON"), taxable("42201"), store("T2203", "line5792", "1000"),
      holds("ON428MJ", "lineD_1", 1000), holds("ON428MJ", "line11", 1131.15), store("T2203", "ON_line5833", "1000"),
      store("T2203", "ON_line5836", "1000"), holds("ON428MJ", "line20_1", 2000), livesIn("AB"),
      holdsExactly("ON428MJ", "line20_1", 0), store("T2203", "AB_line5833", "1000"),
      holds("AB428MJ", "line21_1", 1000)}},

    // The tax reduction of a resident, prorated part by part: at a share of
    // 100 % with one child, 2 x (235 + 434) = 1,338 less the tax: 30,000 x
    // 5.05 % = 1,515.00 less the section's 513.64 is 1,001.36, reduced by
    // 336.64.
    {"ON428MJ tax reduction",
     {store("T2203", "column5_ON", "100"), livesIn("ON"), taxable("30000"), typeIn("ON428MJ", "line6269", "1"),
      holds("ON428MJ", "line36", 1001.36), holds("ON428MJ", "line41", 1338), holds("ON428MJ", "line43", 336.64),
      holds("ON428MJ", "line44", 664.72), typeIn("ON428MJ", "line6098", "400"), holds("ON428MJ", "line6098_1", 100),
      holds("ON428MJ", "line48", 564.72), livesIn("AB"), holdsExactly("ON428MJ", "line43", 0),
      holdsExactly("ON428MJ", "line6098_1", 0), holds("ON428MJ", "line48", 1001.36)}},

    // British Columbia, 60 % allocated: 1,968 + 1,102 x 7.7 % = 2,052.85 less
    // the section's basic 10,208 at 5.06 % (516.52), 60 % kept: 921.80. The
    // reduction of a low net income is prorated: 444 - (25,000 - 19,749) x
    // 3.56 % = 257.06, 60 % is 154.24.
    {"BC428MJ tax reduction, logging and political credits",
     {store("T1", "line236", "25000"), store("T2203", "column5_BC", "60"), livesIn("BC"), taxable("40000"),
      holds("BC428MJ", "line9", 2052.85), holds("BC428MJ", "line20", 921.80), holds("BC428MJ", "line36", 257.06),
      holds("BC428MJ", "line37", 0.60), holds("BC428MJ", "line38", 154.24), holds("BC428MJ", "line39", 767.56),
      store("APPENDIX", "BCLoggingIncome", "5000"), store("APPENDIX", "BCLoggingTax", "300"), store("S1", "federal_logging_tax_credit", "150"),
      holds("BC428MJ", "line40", 75), typeIn("BC428MJ", "line6040", "1151"), holds("BC428MJ", "line43", 500),
      holds("BC428MJ", "line44", 192.56), typeIn("BC428MJ", "line6045", "1500"), typeIn("BC428MJ", "line6047", "800"),
      holds("BC428MJ", "line47", 2000), holdsExactly("BC428MJ", "line48", 0), typeIn("BC428MJ", "line51", "100"),
      holds("BC428MJ", "line52", -100), store("T1", "line236", "32221"), holdsExactly("BC428MJ", "line30", 0),
      holdsExactly("BC428MJ", "line38", 0)}},

    // Saskatchewan: the T1237 credit of a resident comes off first and may
    // leave line 11 below 0; the split-income tax is added to it.
    {"SK428MJ takes the T1237 credit first",
     {livesIn("SK"), taxable("9302.33"), store("T1237", "line32", "1500"), holds("SK428MJ", "line9", 1000),
      holds("SK428MJ", "line6355", 1500), holds("SK428MJ", "line11", -500), store("T1206", "line21", "800"),
      typeIn("ID", "DOB_year", "2000"), holds("SK428MJ", "line12", 800), holds("SK428MJ", "line13", 300),
      livesIn("AB"), holdsExactly("SK428MJ", "line6355", 0), holds("SK428MJ", "line11", 1000)}},

    // The tail: a resident's political, labour-sponsored and entered
    // credits; the part of lines 6360 and 42 the tax could not take. The tax:
    // 4,861.69 less the section's basic 16,065 at 10.75 % (1,726.99).
    {"SK428MJ tail",
     {store("T2203", "column5_SK", "100"), livesIn("SK"), taxable("45225"), holds("SK428MJ", "line30", 3134.70),
      typeIn("SK428MJ", "line6368", "1275.01"), holds("SK428MJ", "line33", 650), typeIn("SK428MJ", "line35", "600"),
      typeIn("SK428MJ", "line36", "600"), holds("SK428MJ", "line6374", 1000), holds("SK428MJ", "line38", 1484.70),
      typeIn("SK428MJ", "line39", "984.70"), holds("SK428MJ", "line40", 500), typeIn("SK428MJ", "line6360", "300"),
      typeIn("SK428MJ", "line42", "500"), holdsExactly("SK428MJ", "line44", 0), holds("SK428MJ", "line51", 300),
      holdsExactly("SK428MJ", "line48", 0), livesIn("MB"), holdsExactly("SK428MJ", "line6374", 0)}},
};

INSTANTIATE_TEST_SUITE_P(MJ428, MJ428Cases, ::testing::ValuesIn(kCases), caseName);

// The refusals: Saskatchewan's as on SK428, with line 50 as the tax lines
// 6361 to 6363 are held to; every other twin accepts what is typed.
TEST_F(MJ428, Refusals) {
  T1_NEEDS("SK428MJ", "ON428MJ", "AB428MJ", "BC428MJ");
  province("SK");
  put("SK428MJ", "line50", "1000");
  EXPECT_EQ(type("SK428MJ", "line35", "1000"), "");
  EXPECT_EQ(type("SK428MJ", "line35", "1000.01"), "Line 35 can't be greater than $1,000.");
  EXPECT_EQ(type("SK428MJ", "line36", "1000.01"), "Line 36 can't be greater than $1,000.");
  EXPECT_EQ(type("SK428MJ", "line6361", "400"), "");
  EXPECT_EQ(type("SK428MJ", "line6362", "600"), "");
  const std::string kTooMuch = "Sum of lines 6361, 6362 and 6363 can't be greater than line 50.";
  EXPECT_EQ(type("SK428MJ", "line6363", "0.01"), kTooMuch);
  EXPECT_DOUBLE_EQ(e->getNum("line6363", "SK428MJ"), 0);
  EXPECT_EQ(type("SK428MJ", "line6362", "600.01"), kTooMuch);
  EXPECT_DOUBLE_EQ(e->getNum("line6362", "SK428MJ"), 600);
  EXPECT_EQ(type("SK428MJ", "line6361", "0"), "");
  EXPECT_EQ(type("SK428MJ", "line6363", "400"), "");
  EXPECT_EQ(type("ON428MJ", "line6098", "100000"), "");
  EXPECT_EQ(type("AB428MJ", "line6007", "100000"), "");
  EXPECT_EQ(type("BC428MJ", "line51", "100000"), "");
}

// Printed only while "T2203" allocates income to the jurisdiction: Ontario
// as 2, the others as 0.
TEST_F(MJ428, PrintedWhileIncomeIsAllocated) {
  T1_NEEDS("ON428MJ", "AB428MJ", "T2203");
  auto printed = [this](std::string_view form) { return e->tp(0).form(form)->copy(0)->printNum(); };
  EXPECT_EQ(printed("ON428MJ"), -1);
  EXPECT_EQ(printed("AB428MJ"), -1);
  put("T2203", "line5215", "100");
  put("T2203", "line5218", "100");
  EXPECT_EQ(printed("ON428MJ"), 2);
  EXPECT_EQ(printed("AB428MJ"), 0);
}

// Every twin has one copy of its table's fields, a method for each computed
// field, and the member's own form number.
TEST_F(MJ428, MembersAndTheGenericRoad) {
  const struct {
    const char* form;
    const char* number;
    std::size_t fields;
  } members[] = {{"ON428MJ", "9406-C", 107}, {"AB428MJ", "9409-C", 78}, {"BC428MJ", "9410-C", 88},
                 {"SK428MJ", "9408-C", 105}};
  for (const auto& m : members) {
    SCOPED_TRACE(m.form);
    FormBase* t = e->tp(0).form(m.form);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->copyCount(), 1);
    EXPECT_EQ(t->formNumber, m.number);
    const FormData* c = t->copy(0);
    EXPECT_EQ(c->fieldDatas.size(), m.fields);
    for (const FieldData* f : c->fieldDatas)
      if (f->isComputed()) EXPECT_NE(c->calcTable().find(f->fieldName + "_cal"), nullptr) << f->fieldName;
  }
  // A jurisdiction without a member file of its own runs the chart and the
  // common run on its row: Manitoba's 3 columns, 50,000 at 12.75 % over
  // 31,465 plus 3,398 = 5,761.21.
  province("MB");
  put("T1", "line260", "50000");
  EXPECT_NEAR(e->getNum("line9", "MB428MJ"), 5761.21, 0.005);
  EXPECT_EQ(e->findField("col4_line1", "MB428MJ", 0, 0), nullptr);
}

// Which class a twin gets must not depend on the link order: a second
// member file for one jurisdiction stops the program at start-up.
TEST(MJ428Members, ASecondMemberOfOneJurisdictionStopsTheProgram) {
  EXPECT_DEATH(registerMember428MJ("ON", member428MJ("ON")), "member ON428MJ registered twice");
}

}  // namespace
}  // namespace qbl::t1test
