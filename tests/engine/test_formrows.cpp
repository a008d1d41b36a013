// Lines given as rows of the form kit: one row computes the line and declares
// its sources, so a change of any source recomputes it. On the fixture's "WS",
// whose lines here are all rows, fed by "T4" slips and "T1".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/fixture.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr Term kTotal[] = {
    {"", "a"},                        // this copy
    {"", "b", -1},                    // less b
    {"T4", "box14_1"},                // every slip
    {"T1", "line101", 0.5, kFirst},   // half of the return's line
    {"", "trigger", 0},               // recomputes only
};
constexpr SumLine kSums[] = {{"total", kTotal}};

constexpr Rule kRules[] = {
    {.field = "net", .op = RuleOp::Net, .src = {"a", "b", "c"}},
    {.field = "scaled", .op = RuleOp::Sum, .src = {"a", "T1+line101"}, .k = 3, .div = 4},
    {.field = "product", .op = RuleOp::Product, .src = {"a", "c"}, .province = "ON"},
    {.field = "child", .op = RuleOp::Child, .src = {"c"}, .k = 557, .rank = 1},
    {.field = "extra", .op = RuleOp::Extra, .src = {"c"}, .k = 100, .rank = 2},
};

class RowsWS : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {
      {"a", FT_MONEY, "A", "1", 1},         {"b", FT_MONEY, "B", "2", 1},
      {"c", FT_NUMBER, "C", "3", 1},        {"trigger", FT_MONEY, "T", "4", 1},
      {"total", FT_MONEY, "Total", "5", 1}, {"net", FT_MONEY, "Net", "6", 1},
      {"scaled", FT_MONEY, "", "7", 1},     {"product", FT_MONEY, "", "8", 1},
      {"child", FT_MONEY, "", "9", 1},      {"extra", FT_MONEY, "", "10", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  static void declareLinks(FormBase& f) {
    declareRows<SumLine>(f, kSums);
    declareRows<Rule>(f, kRules);
  }
};

// Rows of two tables in one calculation table: the sums through the helper,
// the rules added as the helper adds them.
const CalcTable& RowsWS::calcTable() const {
  static const CalcTable t = [] {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return calcTableWithRows<RowsWS, kSums>(
          CalcEntry{calcMethodName(kRules[I].field), &rowMethod<RowsWS, kRules, I>, nullptr}...);
    }(std::make_index_sequence<std::size(kRules)>{});
  }();
  return t;
}

std::unique_ptr<FormBase> rowForms(Taxpayer& t, std::string_view name) {
  if (name == "WS") return std::make_unique<testing::TestForm<RowsWS>>(t, std::string(name));
  return testing::makeFixtureForm(t, name);
}

struct RowsEngine {
  HeadlessPlatform platform;
  Engine e{testing::configOf(QBL_TEST_DATA_DIR, platform, rowForms)};
  RowsEngine() {
    e.startUp();
    e.initDone = true;
  }
  void set(const char* field, const char* text, const char* form = "WS", int copy = 0) {
    e.setFieldValue(text, field, form, copy);
  }
  double ws(const char* field) { return e.getNum(field, "WS"); }
};

TEST(FormRows, ASumLineAddsItsSignedTermsAndFollowsEachOne) {
  RowsEngine r;
  r.set("a", "1000");
  EXPECT_DOUBLE_EQ(r.ws("total"), 1000);
  r.set("b", "250");
  EXPECT_DOUBLE_EQ(r.ws("total"), 750);
  // Two slips, each summed; the second slip's change reaches the line too.
  r.e.tp(0).addForm("T4");
  r.e.tp(0).addForm("T4");
  r.set("box14", "400", "T4", 0);
  r.set("box14", "100", "T4", 1);
  EXPECT_DOUBLE_EQ(r.ws("total"), 750 + 500 + 250);
  // Half of T1 line 101 (the slips again), read from the first copy.
  EXPECT_DOUBLE_EQ(r.e.getNum("line101", "T1"), 500);
  r.set("box87", "200", "T4", 1);
  EXPECT_DOUBLE_EQ(r.ws("total"), 750 + 700 + 350);
  // A term of sign 0 adds nothing.
  r.set("trigger", "5000");
  EXPECT_DOUBLE_EQ(r.ws("total"), 1800);
}

TEST(FormRows, RulesComputeTheirShapes) {
  const struct {
    const char* a;
    const char* b;
    const char* c;
    const char* province;
    double net, scaled, product, child, extra;
  } cases[] = {
      // net = max(0, a - b - c); scaled = (a + T1 line101) * 3 / 4 (line101 is 0 here)
      {"1000", "300", "2", "ON", 698, 750, 2000, 557, 0},
      {"100", "300", "4", "ON", 0, 75, 400, 557, 200},
      {"100", "0", "1", "AB", 99, 75, 0, 0, 0},  // product only in ON
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.c + " " + c.province);
    RowsEngine r;
    r.set("dec31_province", c.province, "ID");
    r.set("a", c.a);
    r.set("b", c.b);
    r.set("c", c.c);
    EXPECT_DOUBLE_EQ(r.ws("net"), c.net);
    EXPECT_DOUBLE_EQ(r.ws("scaled"), c.scaled);
    EXPECT_DOUBLE_EQ(r.ws("product"), c.product);
    EXPECT_DOUBLE_EQ(r.ws("child"), c.child);
    EXPECT_DOUBLE_EQ(r.ws("extra"), c.extra);
  }
}

TEST(FormRows, AProvinceRuleFollowsAMove) {
  RowsEngine r;
  r.set("dec31_province", "AB", "ID");
  r.set("a", "10");
  r.set("c", "3");
  EXPECT_DOUBLE_EQ(r.ws("product"), 0);
  r.set("dec31_province", "ON", "ID");
  EXPECT_DOUBLE_EQ(r.ws("product"), 30);
  // A forced zero is stored as "0".
  r.set("dec31_province", "BC", "ID");
  EXPECT_EQ(r.e.findField("product", "WS")->value, "0");
}

}  // namespace
}  // namespace qbl
