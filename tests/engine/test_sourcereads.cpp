// A calculation's reads of its sources: a calculation whose reads change
// order, count or names from run to run still gets each field it names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/fixture.h"

namespace qbl {
namespace {

// "LOSS" stands in for a form whose calculations read the amounts a, b and c
// in the order the text "pick" spells, by names built as they go.
class PickCopy : public FormData {
 public:
  using FormData::FormData;
  static constexpr FieldDef kFields[] = {
      {"a", FT_MONEY, "A", "1", 1},     {"b", FT_MONEY, "B", "2", 1},         {"c", FT_MONEY, "C", "3", 1},
      {"pick", FT_TEXT, "Pick", "", 1}, {"digits", FT_MONEY, "Digits", "", 1}, {"sum", FT_MONEY, "Sum", "", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(PickCopy, digits), CALC(PickCopy, sum)};
    return t;
  }
  // The amounts read, as the last six digits of a number ("cab" -> 312).
  void digits_cal() {
    double r = 0;
    for (char ch : ftext("pick")) r = std::fmod(r * 10 + fv(std::string(1, ch)), 1e6);
    result(r);
  }
  void sum_cal() {
    double r = 0;
    const std::string pick = ftext("pick");
    for (char ch : pick) r += fv(std::string(1, ch));
    result(r);
  }
};

class PickForm : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<PickCopy>(*this); }
  void add_cal_srcs() override {
    links("digits", {"pick", "a", "b", "c"});
    links("sum", {"c", "b", "a", "pick"});
  }
};

struct ReadsFixture : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  ReadsFixture() {
    e = std::make_unique<Engine>(testing::configOf(
        QBL_TEST_DATA_DIR, platform, [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
          if (name == "LOSS") return std::make_unique<PickForm>(t, std::string(name));
          return testing::makeFixtureForm(t, name);
        }));
    e->startUp();
    e->initDone = true;
  }
  FieldData& field(const char* name) { return *e->findField(name, "LOSS", 0, 0); }
  void enter(const char* name, const std::string& text) { e->enterValue(field(name), text); }
};

TEST_F(ReadsFixture, ReadsInAnyOrderFindTheFieldsNamed) {
  enter("a", "1");
  enter("b", "2");
  enter("c", "3");
  struct Case {
    std::string pick;
    double digits;
    double sum;
  };
  // One after the other: each run reads in another order than the last.
  const Case cases[] = {
      {"abc", 123, 6},
      {"cba", 321, 6},
      {"ca", 31, 4},
      {"bbb", 222, 6},
      {"cab", 312, 6},
      {"abdc", 1203, 6},  // "d" is no source: it reads 0
      {"", 0, 0},
      {"acb", 132, 6},
      {"ba", 21, 3},
  };
  for (const Case& k : cases) {
    enter("pick", k.pick);
    EXPECT_EQ(field("digits").numValue, k.digits) << k.pick.substr(0, 12);
    EXPECT_EQ(field("sum").numValue, k.sum) << k.pick.substr(0, 12);
  }
}

}  // namespace
}  // namespace qbl
