// The Manitoba credit forms T1299, T4164, T1256, T12562 and T1005 on a
// Manitoba resident: their figures worked out by hand, the lines of MB428 and
// MB479 they feed, the refusals, the presets, the tax they are held to (428
// or, under multiple jurisdictions, 428MJ) and when they print.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

class MBCreditsTest : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("MB");
  }
  void use(std::string_view form, int ret = 0) { e->tp(ret).addForm(form); }
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) enter(s.form, s.field, s.text);
  }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.0005) << c.form << " " << c.field;
  }
  int printNum(std::string_view form, int ret = 0) { return e->tp(ret).form(form)->copy(0)->printNum(); }
  // Manitoba tax as MB428 works it out, stored on the line a form reads.
  void mbTax(const char* line, const char* amount) { put("MB428", line, amount); }
};

// 1,000 + 2,000 x 65 % = 2,300; 3 books of 4: 1,725; at 40 %: 690; 100 of
// other printing at 15 %: 15; credit 705.
TEST_F(MBCreditsTest, BookPublishingWorkedThrough) {
  use("T1299");
  run({{"T1299", "line1", "1000"}, {"T1299", "line2", "2000"}, {"T1299", "line6", "3"}, {"T1299", "line7", "4"},
       {"T1299", "line14", "100"}});
  checkAll({{"T1299", "line4", 1300}, {"T1299", "line5", 2300}, {"T1299", "line8", 1725}, {"T1299", "line9", 1725},
            {"T1299", "line11", 1725}, {"T1299", "line13", 690}, {"T1299", "line16", 15}, {"T1299", "line17", 705},
            {"MB479", "line6143", 705}});
  EXPECT_EQ(printNum("T1299"), 0);
}

// No book count: nothing prorated, never a division by zero; a share above 1
// is taken as it is.
TEST_F(MBCreditsTest, BookPublishingProration) {
  struct Case {
    const char* name;
    const char* books;
    const char* of;
    double line8, line17;
  };
  const Case cases[] = {
      {"no total count", "3", "", 0, 0.4 * 500 + 0.15 * 200},
      {"share above 1", "6", "4", 1500, 0.4 * (1500 + 500) + 0.15 * 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    province("MB");
    use("T1299");
    run({{"T1299", "line1", "1000"}, {"T1299", "line6", c.books}, {"T1299", "line7", c.of},
         {"T1299", "line10", "500"}, {"T1299", "line14", "200"}});
    checkAll({{"T1299", "line8", c.line8}, {"T1299", "line17", c.line17}});
  }
}

// The rates are fixed lines of the form: shown, not typed.
TEST_F(MBCreditsTest, RatesArePresetAndReadOnly) {
  use("T1299");
  use("T4164");
  use("T1005");
  const struct {
    const char* form;
    const char* field;
    double rate;
  } presets[] = {{"T1299", "line3", 0.65}, {"T1299", "line12", 0.40}, {"T1299", "line15", 0.15},
                 {"T4164", "line3", 0.10}, {"T1005", "line4", 0.10},  {"T1005", "line7", 0.60}};
  for (const auto& p : presets) {
    SCOPED_TRACE(std::string(p.form) + " " + p.field);
    const FieldData* f = fieldOf(p.form, p.field);
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->numValue, p.rate, 1e-12);
    EXPECT_TRUE(f->readOnlyOnPage(false));
  }
  use("T12562");
  EXPECT_DOUBLE_EQ(e->getNum("line11", "T12562"), 67500);
  EXPECT_TRUE(fieldOf("T12562", "line11")->readOnlyOnPage(false));
}

// 5,000 x 10 % + 200 = 700, to MB479 line 6134. Before the form is used its
// line 6132 is there for the e-file map and the review, and reads as 0.
TEST_F(MBCreditsTest, OdourControl) {
  EXPECT_NE(e->findField("line6132", "T4164", 0, 0), nullptr);
  EXPECT_EQ(e->findField("line1", "T4164", 0, 0), nullptr);
  EXPECT_DOUBLE_EQ(e->getNum("line5", "T4164"), 0);
  EXPECT_EQ(printNum("T4164"), -1);
  use("T4164");
  run({{"T4164", "line6132", "5000"}, {"T4164", "line1", "200"}});
  checkAll({{"T4164", "line4", 500}, {"T4164", "line5", 700}, {"MB479", "line6134", 700}});
  EXPECT_EQ(printNum("T4164"), 0);
}

// 10,000 + 20,000 held to 27,000; this year's 20,000 is refundable, 7,000 is
// left against 5,000 of Manitoba tax: 5,000 claimed, 5,000 carried forward.
TEST_F(MBCreditsTest, CommunityEnterpriseWorkedThrough) {
  use("T1256");
  mbTax("line60", "5000");
  run({{"T1256", "line1", "10000"}, {"T1256", "line6845", "20000"}});
  checkAll({{"T1256", "line3", 27000}, {"T1256", "line4", 20000}, {"T1256", "line5", 7000}, {"T1256", "line6", 5000},
            {"T1256", "line7", 5000}, {"T1256", "line10", 5000}, {"MB479", "line6135", 20000},
            {"MB428", "line6085", 5000}});
  // This year's amount at the cap leaves nothing against tax.
  enter("T1256", "line6845", "27000");
  checkAll({{"T1256", "line5", 0}, {"T1256", "line7", 0}, {"MB428", "line6085", 0}, {"MB479", "line6135", 27000}});
}

// An entered 0 is a limit of 0; a blank limit none.
TEST_F(MBCreditsTest, OptionalLimits) {
  const struct {
    const char* form;
    const char* taxLine;
    const char* tax;
    Step claim;
    const char* limitField;
    const char* result;
    double free;
  } rows[] = {{"T1256", "line60", "5000", {"T1256", "line1", "3000"}, "line7_1", "line7", 3000},
              {"T12562", "line64", "90000", {"T12562", "line2", "100000"}, "line14_1", "line14", 40500}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.form);
    fresh();
    province("MB");
    use(r.form);
    mbTax(r.taxLine, r.tax);
    run({r.claim});
    EXPECT_DOUBLE_EQ(e->getNum(r.result, r.form), r.free);
    enter(r.form, r.limitField, "0");
    EXPECT_DOUBLE_EQ(e->getNum(r.result, r.form), 0);
    EXPECT_EQ(e->getDisp(r.limitField, r.form), "0.00");
    enter(r.form, r.limitField, "1000");
    EXPECT_DOUBLE_EQ(e->getNum(r.result, r.form), 1000);
    enter(r.form, r.limitField, "");
    EXPECT_DOUBLE_EQ(e->getNum(r.result, r.form), r.free);
  }
}

// 100,000 this year: 27,000 refundable, 73,000 left, yearly limit
// 67,500 - 27,000 = 40,500, Manitoba tax 90,000: 40,500 claimed, 32,500 left.
TEST_F(MBCreditsTest, EmployeeSharePurchaseWorkedThrough) {
  use("T12562");
  mbTax("line64", "90000");
  enter("T12562", "line2", "100000");
  checkAll({{"T12562", "line6094", 100000}, {"T12562", "line5", 100000}, {"T12562", "line6", 27000},
            {"T12562", "line10", 73000}, {"T12562", "line13", 40500}, {"T12562", "line14", 40500},
            {"T12562", "line17", 32500}, {"MB479", "line6137", 27000}, {"MB428", "line6096", 40500}});
  // A yearly limit below the refundable part leaves nothing against tax.
  put("T12562", "line11", "20000");
  checkAll({{"T12562", "line13", 0}, {"T12562", "line14", 0}});
}

// 1,000 carried forward and no purchase this year: the whole 67,500 of the
// yearly limit is room, so the 1,000 is claimed against the tax at once.
TEST_F(MBCreditsTest, ACarriedForwardCreditAloneIsClaimed) {
  use("T12562");
  mbTax("line64", "90000");
  enter("T12562", "line1", "1000");
  checkAll({{"T12562", "line13", 67500}, {"T12562", "line14", 1000}, {"MB428", "line6096", 1000}});
}

TEST_F(MBCreditsTest, Refusals) {
  use("T1256");
  use("T12562");
  use("T1005");
  struct Case {
    const char* form;
    const char* field;
    const char* text;
    const char* refusal;
  };
  const Case cases[] = {
      {"T1256", "line6845", "27,000.01", "Can't be more than $27,000.00."},
      {"T1256", "line6845", "27,000", ""},
      {"T12562", "line2", "202,500.01", "Can't be more than $202,500.00."},
      {"T12562", "line2", "202,500", ""},
      {"T12562", "line3", "27,000.01", "Can't be more than $27,000."},
      {"T12562", "line3", "27,000", ""},
      {"T1005", "line6084", "06", "Line 6084 can't be prior to 2007."},
      {"T1005", "line6084", "07", ""},
      {"T1005", "line6084", "17", ""},
      {"T1005", "line6084", "18", "Line 6084 can't be greater than the current tax year."},
      {"T1005", "line6084", "", ""},  // clearing the year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.field + " \"" + c.text + "\"");
    const std::string before = fieldOf(c.form, c.field)->value;
    EXPECT_EQ(type(c.form, c.field, c.text), c.refusal);
    if (*c.refusal) EXPECT_EQ(fieldOf(c.form, c.field)->value, before);
  }
  // The year stays as typed.
  enter("T1005", "line6084", "07");
  EXPECT_EQ(e->getDisp("line6084", "T1005"), "07");
}

// 8,000 of fees: 10 % is 800, held to 500; in the year of death the whole
// amount, still held to the lifetime room (60 %: 4,800) and to the tax.
TEST_F(MBCreditsTest, TuitionRebate) {
  use("T1005");
  mbTax("line68", "6000");
  enter("T1005", "line6087", "8000");
  checkAll({{"T1005", "line3", 8000}, {"T1005", "line5", 500}, {"T1005", "line8", 4800}, {"T1005", "line12", 4800},
            {"T1005", "line13", 6000}, {"T1005", "line14", 500}, {"MB428", "line6086", 500}});
  run({{"ID", "deceased_year", "2017"}, {"ID", "deceased_month", "8"}, {"ID", "deceased_day", "3"}});
  checkAll({{"T1005", "line5", 8000}, {"T1005", "line14", 4800}});
  // Earlier claims reduce the lifetime room, never below 0.
  run({{"T1005", "line9", "4000"}, {"T1005", "line10", "1000"}});
  checkAll({{"T1005", "line11", 5000}, {"T1005", "line12", 0}, {"T1005", "line14", 0}});
  // 60 % of 50,000 is held to 25,000.
  run({{"T1005", "line9", ""}, {"T1005", "line10", ""}, {"T1005", "line1", "42000"}});
  checkAll({{"T1005", "line8", 25000}, {"T1005", "line14", 6000}});
}

// Under multiple jurisdictions the tax comes from MB428MJ; any other value
// (the empty one included) takes MB428, at once.
TEST_F(MBCreditsTest, TaxLineFollowsTheJurisdictionSwitch) {
  use("T1256");
  use("T12562");
  use("T1005");
  mbTax("line60", "1111");
  mbTax("line64", "2222");
  mbTax("line68", "3333");
  const struct {
    const char* form;
    const char* line;
    double tax;
  } rows[] = {{"T1256", "line6", 1111}, {"T12562", "line7", 2222}, {"T1005", "line13", 3333}};
  for (const auto& r : rows) EXPECT_DOUBLE_EQ(e->getNum(r.line, r.form), r.tax) << r.form;
  put("ID", "self_employ_province", "MJ");
  // MB428MJ shows nothing on these lines yet.
  for (const auto& r : rows)
    EXPECT_DOUBLE_EQ(e->getNum(r.line, r.form), e->getNum(r.line == std::string("line6")    ? "line34"
                                                          : r.line == std::string("line7") ? "line38"
                                                                                           : "line42",
                                                          "MB428MJ"))
        << r.form;
  put("ID", "self_employ_province", "MB");
  for (const auto& r : rows) EXPECT_DOUBLE_EQ(e->getNum(r.line, r.form), r.tax) << r.form;
}

// Printed for a Manitoba resident once used and when the tested amount (not
// always the result) is not zero; never elsewhere.
TEST_F(MBCreditsTest, Printing) {
  for (const char* form : {"T1299", "T4164", "T1256", "T12562", "T1005"}) EXPECT_EQ(printNum(form), -1) << form;
  use("T1256");
  use("T12562");
  use("T1005");
  // No Manitoba tax: the credits against tax are 0, the forms still print.
  run({{"T1256", "line1", "500"}, {"T12562", "line1", "500"}, {"T1005", "line6087", "1000"}});
  EXPECT_EQ(printNum("T1256"), 0);
  EXPECT_EQ(printNum("T12562"), 0);
  EXPECT_EQ(printNum("T1005"), -1);  // its result, line 14, is 0
  mbTax("line68", "100");
  EXPECT_EQ(printNum("T1005"), 0);
  province("ON");
  for (const char* form : {"T1256", "T12562", "T1005"}) EXPECT_EQ(printNum(form), -1) << form;
}

}  // namespace
}  // namespace qbl::t1test
