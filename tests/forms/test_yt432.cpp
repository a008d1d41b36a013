// Form "YT432": the Yukon First Nations tax, 95 % of the federal tax and 95 %
// of the Yukon tax after the Yukon credits, reaching T1 lines 432 and 441. The
// federal and Yukon taxes are stored as the forms computing them would.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

constexpr const char* kFirstNation = "11001";

class YT432Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("YT");
  }
  // S1 line 429 10,000 and Yukon tax 4,000 with 500 of Yukon credits.
  void taxes(const char* credits = "500", int ret = 0) {
    put("S1", "line429", "10000", ret);
    put("YT428", "line54", "4000", ret);
    put("YT479", "line21", credits, ret);
  }
  int printed(int ret) { return e->tp(ret).form("YT432")->copy(0)->printNum(); }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << " " << c.field;
  }
};

TEST_F(YT432Test, SharesOfTheFederalAndYukonTaxes) {
  struct Row {
    const char* what;
    const char* credits;      // YT479 line 21
    std::vector<Check> puts;  // stored as the forms computing them would
    double line1, line3, line4, line6, line8, line9;
  };
  const std::vector<Row> rows = {
      // 95 % x 10,000 = 9,500; 95 % x (4,000 - 500) = 3,325.
      {"single jurisdiction", "500", {}, 10000, 9500, 4000, 3500, 3325, 12825},
      // Minimum tax on the Yukon side: the federal minimum tax is the base.
      {"minimum tax", "500", {{"YT428", "line51", 100}, {"T691", "line102", 12000}}, 12000, 11400, 4000, 3500, 3325,
       14725},
      // Credits over the tax leave nothing of the Yukon share.
      {"credits over the Yukon tax", "5000", {}, 10000, 9500, 4000, 0, 0, 9500},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province("YT");
    enter("ID", "YT_first_nation_ID", kFirstNation);
    // YT428 recomputes its tax from line 51: the row's amounts go first.
    for (const Check& p : r.puts) put(p.form, p.field, std::to_string(p.value));
    taxes(r.credits);
    checkAll({{"YT432", "line1", r.line1},
              {"YT432", "line3", r.line3},
              {"YT432", "line4", r.line4},
              {"YT432", "line6", r.line6},
              {"YT432", "line8", r.line8},
              {"YT432", "line9", r.line9},
              {"T1", "line432", r.line9},
              {"T1", "line441", r.line3},
              {"YT479", "line6386", r.line8}});
    EXPECT_EQ(printed(0), 0);
  }
}

TEST_F(YT432Test, NothingWithoutAFirstNationCode) {
  taxes();
  checkAll({{"YT432", "line1", 0}, {"YT432", "line4", 0}, {"YT432", "line5", 0}, {"YT432", "line9", 0},
            {"T1", "line432", 0}, {"T1", "line441", 0}});
  EXPECT_EQ(printed(0), -1);
  // The code brings the amounts; taking it away takes them back.
  enter("ID", "YT_first_nation_ID", kFirstNation);
  EXPECT_NEAR(e->getNum("line9", "YT432"), 12825, 0.005);
  enter("ID", "YT_first_nation_ID", "");
  checkAll({{"YT432", "line9", 0}, {"T1", "line432", 0}});
}

TEST_F(YT432Test, UnderMultipleJurisdictionsTheAllocatedShare) {
  // 10,000 x 95 % x 60 % = 5,700; the Yukon tax is that of the
  // multiple-jurisdiction form, not YT428's.
  enter("ID", "YT_first_nation_ID", kFirstNation);
  enter("ID", "self_employ_province", "MJ");
  taxes();
  enter("T2203", "column5_YT", "60");
  checkAll({{"YT432", "line3", 5700}, {"YT432", "line4", e->getNum("line29", "YT428MJ")}});
}

TEST_F(YT432Test, PrintedByTheProvinceOfItsOwnReturn) {
  // The person lives in Yukon and owes the tax; the spouse lives in Ontario
  // with an amount left on their copy from before the move.
  enter("ID", "YT_first_nation_ID", kFirstNation);
  taxes();
  province("ON", 1);
  joint();
  put("YT432", "line9", "500", 1);
  ASSERT_EQ(e->getText("dec31_province_internal", "ID", 0, 1), "ON");
  ASSERT_EQ(e->currProvince, "ON");
  EXPECT_EQ(printed(0), 0);
  EXPECT_EQ(printed(1), -1);
  // The Yukon return's province computed last, the Ontario one still leaves it out.
  fieldOf("ID", "dec31_province_internal", 0)->calculate();
  ASSERT_EQ(e->currProvince, "YT");
  EXPECT_EQ(printed(0), 0);
  EXPECT_EQ(printed(1), -1);
}

}  // namespace
}  // namespace qbl::t1test
