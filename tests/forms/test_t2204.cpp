// Form T2204 (employee EI premium overpayment) on real T4 slips and Schedule
// 13: its lines on amounts a preparer can check by hand, and the return lines
// that take its results (Schedule 1 line 312, T1 line 450, the 428's EI line).
#include <string>
#include <utility>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;  // field, text typed

class T2204Test : public T1Test {
 protected:
  double num(std::string_view form, std::string_view field) { return e->getNum(field, form); }
  double t2204(std::string_view field) { return num("T2204", field); }
  // A T4 slip, added as the user adds one.
  void slip(const Entries& entries) {
    Taxpayer& t = e->tp(0);
    const bool on = t.formList.getFormUsed(t.formList.find("T4"));
    t.addForm("T4");
    const int copy = on ? t.form("T4")->copyCount() - 1 : 0;
    for (const auto& [field, typed] : entries) {
      FieldData* f = fieldOf("T4", field, 0, copy);
      ASSERT_NE(f, nullptr);
      const EntryResult r = e->enterValue(*f, typed);
      ASSERT_TRUE(r.accepted) << field << " \"" << typed << "\": " << r.message;
    }
  }
  // An employee's slip of the province: insurable earnings and EI premiums deducted.
  void employee(const char* prov, const char* insurable, const char* premiums) {
    slip({{"province", prov}, {"box14", insurable}, {"box24", insurable}, {"box18", premiums}});
  }
};

TEST_F(T2204Test, OverpaymentLines) {
  T1_NEEDS("T2204", "T4", "S13", "T1", "ID");
  struct Row {
    const char* what;
    const char* province;
    const char* insurable;  // box 24 of one slip
    const char* premiums;   // box 18
    const char* agreement;  // S13
    const char* business;   // T1 line135, self-employment under the agreement
    double line1, line2, line3, line4, line5, line6, line7, line8, line10, line11, line12;
  };
  // With an agreement, 1,030 of self-employment earnings owe 16.79 (1.63 %) on
  // Schedule 13, so the slips' 8.21 or 18.21 make 25 or 35 of premiums in all:
  // 2,030 - 25 is 2,000 or more, 2,030 - 35 is not.
  const Row rows[] = {
      {"capped at 51,300", "ON", "60000", "836.19", "", "", 51300, 0, 51300, 836.19, 0, 836.19, 49300, 0, 836.19, 0,
       0},
      {"capped at 51,300 in Quebec", "QC", "60000", "651.51", "", "", 51300, 0, 51300, 651.51, 0, 651.51, 49300, 0,
       651.51, 0, 0},
      {"under 2,000: all refunded", "ON", "1500", "24.45", "", "", 0, 0, 0, 24.45, 0, 24.45, 0, 24.45, 0, 24.45,
       24.45},
      {"just above 2,000", "ON", "2100", "34.23", "", "", 2100, 0, 2100, 34.23, 0, 34.23, 100, 0, 34.23, 0, 0},
      {"900 deducted on 51,300", "ON", "51300", "900", "", "", 51300, 0, 51300, 900, 0, 900, 49300, 0, 836.19, 63.81,
       63.81},
      {"agreement, 25 of premiums: nothing payable", "ON", "1000", "8.21", "X", "1030", 1000, 1030, 2030, 8.21,
       16.79, 25, 30, 0, 0, 8.21, 8.21},
      {"agreement, 35 of premiums: 1.63 % payable", "ON", "1000", "18.21", "X", "1030", 1000, 1030, 2030, 18.21,
       16.79, 35, 30, 5, 16.30, 1.91, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province(r.province);
    employee(r.province, r.insurable, r.premiums);
    if (*r.agreement) {
      enter("S13", "agreement", r.agreement);
      put("T1", "line135", r.business);
    }
    EXPECT_NEAR(t2204("part2_line1"), r.line1, 1e-6);
    EXPECT_NEAR(t2204("part2_line2"), r.line2, 1e-6);
    EXPECT_NEAR(t2204("part2_line3"), r.line3, 1e-6);
    EXPECT_NEAR(t2204("part2_line4"), r.line4, 1e-6);
    EXPECT_NEAR(t2204("part2_line5"), r.line5, 1e-6);
    EXPECT_NEAR(t2204("part2_line6"), r.line6, 1e-6);
    EXPECT_NEAR(t2204("part2_line7"), r.line7, 1e-6);
    EXPECT_NEAR(t2204("part2_line8"), r.line8, 1e-6);
    EXPECT_NEAR(t2204("part2_line9"), r.line4, 1e-6);
    EXPECT_NEAR(t2204("part2_line10"), r.line10, 1e-6);
    EXPECT_NEAR(t2204("part2_line11"), r.line11, 1e-6);
    EXPECT_NEAR(t2204("part2_line12"), r.line12, 1e-6);
    EXPECT_EQ(e->tp(0).form("T2204")->copy(0)->printNum(), r.line12 != 0 ? 0 : -1);
  }
}

// A move into or out of Quebec changes the rate and the maximum premium.
TEST_F(T2204Test, RateFollowsTheProvince) {
  T1_NEEDS("T2204", "T4", "ID");
  province("ON");
  employee("ON", "60000", "900");
  EXPECT_NEAR(t2204("part2_line10"), 836.19, 1e-6);
  province("QC");
  EXPECT_NEAR(t2204("part2_line10"), 651.51, 1e-6);
  province("MB");
  EXPECT_NEAR(t2204("part2_line10"), 836.19, 1e-6);
}

// Two slips add up before the cap.
TEST_F(T2204Test, SlipsAddUpBeforeTheCap) {
  T1_NEEDS("T2204", "T4", "ID");
  province("ON");
  employee("ON", "30000", "489");
  employee("ON", "30000", "489");
  EXPECT_NEAR(t2204("part2_line1"), 51300, 1e-6);
  EXPECT_NEAR(t2204("part2_line4"), 978, 1e-6);
  EXPECT_NEAR(t2204("part2_line12"), 978 - 836.19, 1e-6);
}

// The return takes the credit on Schedule 1 line 312 (and the Ontario 428 its
// EI line from there) and the overpayment on line 450.
TEST_F(T2204Test, ReturnLinesFromARealSlip) {
  T1_NEEDS("T2204", "T4", "ID", "S1", "T1", "ON428");
  struct Row {
    const char* insurable;
    const char* premiums;
    double line312, line450;
  };
  const Row rows[] = {
      {"45000", "733.50", 733.50, 0},    // 45,000 x 1.63 %: nothing overpaid
      {"51300", "900", 836.19, 63.81},   // 900 - 836.19 comes back
      {"51300", "837", 836.19, 0},       // 0.81 overpaid: too small to refund
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.insurable) + " / " + r.premiums);
    fresh();
    province("ON");
    employee("ON", r.insurable, r.premiums);
    EXPECT_NEAR(num("S1", "line312"), r.line312, 1e-6);
    EXPECT_NEAR(t1("line450"), r.line450, 1e-6);
    EXPECT_NEAR(num("ON428", "line5832"), r.line312, 1e-6);
  }
}

}  // namespace
}  // namespace qbl::t1test
