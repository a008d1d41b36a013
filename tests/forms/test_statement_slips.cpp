// The T5003, T5008, T101 and T4A(P) slips: the tax shelter amount routed to
// the return line its slip names, the slips kept for the record, and the CPP
// months that Schedule 8 counts from the T4A(P) slips.
#include <string>
#include <utility>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using Puts = std::vector<std::pair<const char*, const char*>>;  // "FORM field", text as typed

class StatementSlips : public T1Test {
 protected:
  void typeAll(const Puts& puts, int copy = 0) {
    for (const auto& [key, text] : puts) {
      const std::string k = key;
      const auto blank = k.find(' ');
      FieldData* f = e->findField(k.substr(blank + 1), k.substr(0, blank), copy, 0);
      ASSERT_NE(f, nullptr) << key;
      EXPECT_TRUE(e->enterValue(*f, text).accepted) << key << " \"" << text << "\"";
    }
  }
  double num(std::string_view form, std::string_view field, int copy = 0) {
    const FieldData* f = fieldOf(form, field, 0, copy);
    return f ? f->numValue : -1;
  }
};

// Box 11 goes to the one line that box 12 names, and from there to the return.
TEST_F(StatementSlips, T5003RoutesBox11ByTheLineInBox12) {
  constexpr const char* kLines[] = {"line126", "line135", "line141", "line143",
                                    "line217", "line221", "line224", "line232"};
  struct Row {
    const char* box12;
    const char* line;  // the slip's line that takes box 11, or none
    const char* t1Line;
    double t1;  // what that T1 line then holds
  };
  const Row rows[] = {
      {"126", "line126", "line126", -1500},  // the return takes the shelter's amount off its rental income
      {"135.0", "line135", "line135", -1500},
      {"141", "line141", "line141", -1500},
      {"143", "line143", "line143", -1500},
      {"217", "line217", "line228", 1500},
      {"221", "line221", "line126", 0},  // line 221 reaches the return through box 10 only
      {"224", "line224", "line126", 0},
      {"232", "line232", "line232", 1500},
      {"", nullptr, "line126", 0},
      {"999", nullptr, "line232", 0},
      {"line 126", nullptr, "line126", 0},  // no number at the start
  };
  copies("T5003", 1);
  enter("T5003", "box11", "1,500");
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("box 12 \"") + r.box12 + "\"");
    enter("T5003", "box12", r.box12);
    for (const char* line : kLines)
      EXPECT_DOUBLE_EQ(num("T5003", line), r.line && std::string(r.line) == line ? 1500 : 0) << line;
    EXPECT_DOUBLE_EQ(t1(r.t1Line), r.t1);
  }
}

// Every copy routes its own amount; the return adds them up.
TEST_F(StatementSlips, T5003CopiesAddUp) {
  copies("T5003", 3);
  typeAll({{"T5003 box11", "100"}, {"T5003 box12", "232"}, {"T5003 box14", "40"}}, 0);
  typeAll({{"T5003 box11", "250"}, {"T5003 box12", "232"}, {"T5003 box14", "60"}}, 1);
  typeAll({{"T5003 box11", "999"}, {"T5003 box12", "221"}}, 2);
  EXPECT_DOUBLE_EQ(t1("line232"), 350);
  EXPECT_DOUBLE_EQ(e->getNum("line409", "S1"), 100);
}

// T101 and T5008 hold their boxes for the record; their readers sum T101 over
// every copy.
TEST_F(StatementSlips, T101AndT5008KeepTheirBoxesPerCopy) {
  copies("T101", 11);
  for (int c = 0; c < 11; ++c)
    typeAll({{"T101 box120", "100"}, {"T101 box145", "10"}, {"T101 id_number", "FTS-1"}}, c);
  EXPECT_DOUBLE_EQ(e->getFieldSumValue("box120", "T101"), 1100);
  EXPECT_DOUBLE_EQ(e->getFieldCountValue("box145", "T101"), 11);
  for (const char* box : {"box121", "box124", "box125", "box128", "box129", "box130", "box141", "box143",
                          "box144", "original", "duplicate", "corporation_name5", "effective_day"})
    EXPECT_NE(e->findField(box, "T101", 10, 0), nullptr) << box;

  copies("T5008", 1);
  const double before = t1("line150");
  typeAll({{"T5008 box20", "5,000"}, {"T5008 box21", "-300"}, {"T5008 recipient10_initials", "J"}});
  EXPECT_DOUBLE_EQ(num("T5008", "box21"), -300);
  EXPECT_DOUBLE_EQ(t1("line150"), before);
}

// The month counts Schedule 8 reads, on a person born in 1950 with a CPP
// retirement pension (box 14) unless a row says otherwise.
TEST_F(StatementSlips, T4APMonthsForScheduleEight) {
  struct Row {
    const char* what;
    Puts puts;
    double exemptMonth, exemptMonthSelf, exemptQPP;
  };
  const Row rows[] = {
      {"CPT30 election in April of this year", {{"S8 CPT30_year", "2017"}, {"S8 CPT30_month", "4"}}, 8, 8, 0},
      {"the same with disability months",
       {{"S8 CPT30_year", "2017"}, {"S8 CPT30_month", "4"}, {"T4A(P) box16", "500"}, {"T4A(P) box21", "6"}},
       12, 12, 6},
      {"born 1946, over 70", {{"ID DOB_year", "1946"}, {"S8 CPT30_year", "2017"}, {"S8 CPT30_month", "4"}}, 0, 0, 0},
      {"born 1953, under 65",
       {{"ID DOB_year", "1953"}, {"S8 CPT30_year", "2017"}, {"S8 CPT30_month", "4"}, {"T4A(P) box16", "1"},
        {"T4A(P) box21", "3"}},
       3, 3, 3},
      {"born 1947, the oldest counted", {{"ID DOB_year", "1947"}, {"S8 CPT30_year", "2016"}, {"S8 CPT30_month", "9"}},
       12, 12, 0},
      {"a Schedule 8 election of an earlier year, with employment income outside Quebec",
       {{"S8 S8_year", "2015"}, {"S8 S8_month", "6"}, {"S8 nonQCEmploymentIncome", "20,000"},
        {"S8 CPT30_year", "2017"}, {"S8 CPT30_month", "4"}},
       8, 12, 0},
      {"the same revoked in May on Schedule 8",
       {{"S8 S8_year", "2015"}, {"S8 S8_month", "6"}, {"S8 nonQCEmploymentIncome", "20,000"},
        {"S8 line374", "5"}},
       0, 4, 0},
      {"a Schedule 8 election of this year counts its own month",
       {{"S8 S8_year", "2017"}, {"S8 S8_month", "3"}}, 10, 10, 0},
      {"this year's election starting in March", {{"S8 line372", "3"}}, 10, 10, 0},
      {"a CPT30 revocation in June of this year", {{"S8 CPT30_revoke_year", "2017"}, {"S8 CPT30_revoke_month", "6"}},
       6, 6, 0},
      {"a CPT30 revocation of an earlier year", {{"S8 CPT30_revoke_year", "2016"}, {"S8 CPT30_revoke_month", "6"},
                                                 {"S8 CPT30_year", "2015"}, {"S8 CPT30_month", "1"}},
       0, 0, 0},
      {"no election at all", {{"T4A(P) box16", "1"}, {"T4A(P) box21", "2"}}, 2, 2, 2},
      {"no retirement benefit never consults Schedule 8",
       {{"T4A(P) box14", "0"}, {"S8 CPT30_year", "2017"}, {"S8 CPT30_month", "4"}}, 0, 0, 0},
      {"fewer retirement months than elected",
       {{"T4A(P) box23", "5"}, {"S8 CPT30_year", "2016"}, {"S8 CPT30_month", "4"}}, 5, 5, 0},
      {"a QPP slip has no CPP retirement months",
       {{"T4A(P) QPP", "X"}, {"S8 CPT30_year", "2017"}, {"S8 CPT30_month", "4"}}, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    copies("T4A(P)", 1);
    typeAll({{"ID DOB_year", "1950"}, {"T4A(P) box14", "9,000"}, {"T4A(P) box23", "12"}});
    typeAll(r.puts);
    EXPECT_DOUBLE_EQ(num("T4A(P)", "exemptMonth"), r.exemptMonth);
    EXPECT_DOUBLE_EQ(num("T4A(P)", "exemptMonth_selfEmploy"), r.exemptMonthSelf);
    EXPECT_DOUBLE_EQ(num("T4A(P)", "exemptMonthQPP"), r.exemptQPP);
  }
}

// Box 21 goes whole to both plans, box 23 to the plan of the slip.
TEST_F(StatementSlips, T4APMonthsByPlan) {
  copies("T4A(P)", 1);
  typeAll({{"T4A(P) QPP", "X"}, {"T4A(P) box23", "8"}, {"T4A(P) box21", "5"}});
  EXPECT_DOUBLE_EQ(num("T4A(P)", "box23_QPP"), 8);
  EXPECT_DOUBLE_EQ(num("T4A(P)", "box23_CPP"), 0);
  EXPECT_DOUBLE_EQ(num("T4A(P)", "box21_CPP"), 5);
  EXPECT_DOUBLE_EQ(num("T4A(P)", "box21_QPP"), 5);
  EXPECT_EQ(fieldOf("T4A(P)", "box23_CPP")->value, "0");
  typeAll({{"T4A(P) QPP", ""}});
  EXPECT_DOUBLE_EQ(num("T4A(P)", "box23_QPP"), 0);
  EXPECT_DOUBLE_EQ(num("T4A(P)", "box23_CPP"), 8);
}

TEST_F(StatementSlips, T4APMonthBoxesStopAtTwelve) {
  copies("T4A(P)", 1);
  EXPECT_EQ(type("T4A(P)", "box21", "13"), "Box 21 can't be greater than 12.");
  EXPECT_EQ(type("T4A(P)", "box23", "13"), "Box 23 can't be greater than 12.");
  EXPECT_EQ(fieldOf("T4A(P)", "box21")->value, "");
  EXPECT_EQ(type("T4A(P)", "box21", "12"), "");
  EXPECT_EQ(type("T4A(P)", "box23", "12"), "");
}

// The return's lines add the money boxes of every copy.
TEST_F(StatementSlips, T4APBoxesReachTheReturn) {
  copies("T4A(P)", 2);
  typeAll({{"T4A(P) box20", "8,000"}, {"T4A(P) box16", "3,000"}, {"T4A(P) box22", "400"}}, 0);
  typeAll({{"T4A(P) box20", "2,000"}, {"T4A(P) box22", "100"}}, 1);
  EXPECT_DOUBLE_EQ(t1("line114"), 10000);
  EXPECT_DOUBLE_EQ(t1("line152"), 3000);
  EXPECT_DOUBLE_EQ(t1("line437_before_pension_split"), 500);
}

}  // namespace
}  // namespace qbl::t1test
