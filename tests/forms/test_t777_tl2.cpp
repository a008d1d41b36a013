// The employment expenses statement T777 and the meals and lodging claim TL2:
// their chains on hand-checkable figures, the limits typed entries must keep,
// their filed rows, and what they add to T1 line 229.
#include <string>
#include <vector>

#include "engine/formsfd.h"
#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

// Both forms are switched on before every test, so a test begins with run() and checks with
// expect() or text(). refusal() is for entries that may be turned down. Steps and checks carry a
// copy counted from 0, and a second copy has to be switched on with copies() first.
class T777Test : public T1Test {
 protected:
  void SetUp() override {
    // The base set-up comes first, since copies() works on the return it prepares.
    T1Test::SetUp();
    copies("T777", 1);
    copies("TL2", 1);
  }
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(s.form) + " " + s.field + " " + s.text);
      FieldData* f = fieldOf(s.form, s.field, 0, s.copy);
      ASSERT_NE(f, nullptr);
      const EntryResult r = e->enterValue(*f, s.text);
      // Not fatal, so a refused step is reported and the later ones are still typed; a missing
      // field ends the list, because there is nothing to type into.
      EXPECT_TRUE(r.accepted) << r.message;
    }
  }
  void expect(const std::vector<Check>& checks) {
    for (const Check& c : checks) {
      SCOPED_TRACE(std::string(c.form) + "#" + std::to_string(c.copy) + " " + c.field);
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy, 0), c.value, 0.005);
    }
  }
  std::string text(const char* form, const char* field, int copy = 0) {
    const FieldData* f = fieldOf(form, field, 0, copy);
    // Unlike a blank value, a missing field gives "(none)", so a check for "" can't pass on a
    // misspelt name.
    return f ? f->value : std::string("(none)");
  }
  // This is a real entry and no dry run: an accepted value stays in the field for whatever the
  // test does next.
  std::string refusal(const char* form, const char* field, const char* typed) {
    FieldData* f = fieldOf(form, field);
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, typed);
    return r.accepted ? std::string() : r.message;
  }
};

// The statement's own worked figures: food at one half, the vehicle's share of
// its costs less a reimbursement, and the home office up to the income limit.
const std::vector<Step> kWorked = {
    {"T777", "line8523_1", "300"}, {"T777", "line3", "8000"},  {"T777", "line4", "20000"},
    {"T777", "line5", "2000"},     {"T777", "line6", "500"},   {"T777", "line7", "1200"},
    {"T777", "line8", "300"},      {"T777", "line15", "100"},  {"T777", "line17", "1200"},
    {"T777", "line18", "800"},     {"T777", "line24_1", "300"}, {"T777", "line25_1", "5000"},
};

TEST_F(T777Test, WorkedStatementReachesItsTotal) {
  run(kWorked);
  expect({{"T777", "line8523", 150},  {"T777", "line13", 4000},  {"T777", "line14_1", 1600},
          {"T777", "line14", 1600},   {"T777", "line16", 1500},  {"T777", "line9281", 1500},
          {"T777", "line2", 1650},    {"T777", "line22", 2000},  {"T777", "subtotal1", 2000},
          {"T777", "line24", 2300},   {"T777", "line25_3", 1650}, {"T777", "line25_4", 3350},
          {"T777", "line9945", 2300}, {"T777", "line25_6", 0},   {"T777", "line9368", 3950}});
  EXPECT_EQ(text("T777", "netfile"), "2");
  EXPECT_EQ(e->tp(0).form("T777")->copy(0)->printNum(), 0);

  // A lower income limit leaves the home office for next year.
  run({{"T777", "line25_1", "1000"}});
  expect({{"T777", "line25_4", 0}, {"T777", "line9945", 0}, {"T777", "line25_6", 2300}, {"T777", "line9368", 1650}});

  // Without the total distance no share is taken.
  run({{"T777", "line4", ""}});
  expect({{"T777", "line14_1", 0}, {"T777", "line16", 0}});
}

TEST_F(T777Test, ClaimOfMealsAndLodgingReachesItsTotal) {
  run({{"TL2", "2A_meal_cost1", "100"},
       {"TL2", "line2", "30"},
       {"TL2", "2B_meal_cost3", "100"},
       {"TL2", "2A_lodging_cost8", "60"},
       {"TL2", "2B_lodging_cost1", "40"},
       {"TL2", "line10", "120"}});
  expect({{"TL2", "line_i", 100},   {"TL2", "line8523", 100}, {"TL2", "line3_1", 70},  {"TL2", "line3", 35},
          {"TL2", "line_iii", 100}, {"TL2", "line6_1", 100},  {"TL2", "line6", 80},    {"TL2", "line9", 100},
          {"TL2", "line9200", 0},   {"TL2", "line11", 0},     {"TL2", "line12", 115}});
  EXPECT_EQ(text("TL2", "netfile"), "2");
  // A reduction larger than its meals leaves nothing, never less.
  run({{"TL2", "line5", "250"}});
  expect({{"TL2", "line6_1", 0}, {"TL2", "line6", 0}, {"TL2", "line12", 35}});
}

// Both forms' totals meet on T1 line 229, summed over every copy.
TEST_F(T777Test, BothReachT1Line229) {
  run(kWorked);
  run({{"TL2", "2A_meal_cost1", "100"},
       {"TL2", "line2", "30"},
       {"TL2", "2B_meal_cost1", "100"},
       {"TL2", "2A_lodging_cost1", "60"},
       {"TL2", "2B_lodging_cost1", "40"},
       {"TL2", "line10", "120"}});
  // 3,950 from T777 and 115 from TL2.
  EXPECT_DOUBLE_EQ(t1("line229"), 4065);

  copies("T777", 2);
  copies("TL2", 2);
  // The trailing 1 puts both steps on the second copy; the first copies keep their entries.
  run({{"T777", "line8862", "1000", 1}, {"TL2", "2A_lodging_cost2", "200", 1}});
  EXPECT_DOUBLE_EQ(t1("line229"), 4065 + 1000 + 200);
}

// An empty copy is neither filed nor printed and adds nothing.
TEST_F(T777Test, EmptyCopiesStayOut) {
  // Both forms are already switched on by SetUp, so being built is not enough to be filed or
  // printed.
  for (const char* form : {"T777", "TL2"}) {
    SCOPED_TRACE(form);
    EXPECT_EQ(text(form, "netfile"), "");
    EXPECT_EQ(e->tp(0).form(form)->copy(0)->printNum(), -1);
  }
  EXPECT_DOUBLE_EQ(t1("line229"), 0);
}

TEST_F(T777Test, CapitalCostAllowanceRows) {
  struct Row {
    std::vector<Step> steps;
    std::vector<Check> checks;
  };
  const Row rows[] = {
      {{{"T777", "partA_start_UCC1", "1000"}}, {{"T777", "partA_CCA1", 200}, {"T777", "line1777", 200}}},
      {{{"T777", "partA_start_UCC2", "20000"}},
       {{"T777", "partA_CCA2", 6000}, {"T777", "partA_end_UCC2", 14000}, {"T777", "line9", 6000}}},
      {{{"T777", "partA_start_UCC2", "20000"}, {"T777", "partA_claim2", "2500"}}, {{"T777", "partA_CCA2", 2500}}},
      {{{"T777", "partA_start_UCC2", "20000"}, {"T777", "partA_claim2", "0"}}, {{"T777", "partA_CCA2", 0}}},
      {{{"T777", "partB_base_amount1", "24000"}}, {{"T777", "partB_CCA1", 7200}, {"T777", "partB_total_CCA", 7200}}},
      {{{"T777", "partB_base_amount1", "24000"}, {"T777", "partB_claim1", "5000"}}, {{"T777", "partB_CCA1", 5000}}},
      {{{"T777", "partB_base_amount1", "24000"}, {"T777", "partB_claim1", "9000"}}, {{"T777", "partB_CCA1", 7200}}},
      // Part B's rows and Part A's second class make up the vehicle's allowance.
      {{{"T777", "partB_base_amount1", "1000"},
        {"T777", "partB_base_amount3", "2000"},
        {"T777", "partA_start_UCC2", "1000"}},
       {{"T777", "partB_total_CCA", 900}, {"T777", "line9", 1200}}},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    // A fresh return needs the form switched on again, which SetUp did just for the first one.
    // Without it, claims from earlier rows would carry over.
    fresh();
    copies("T777", 1);
    run(rows[i].steps);
    expect(rows[i].checks);
  }
}

// A disposition above the class's balance gives a negative allowance, and a
// negative total is still filed.
TEST_F(T777Test, NegativeTotalIsStillFiled) {
  // The class starts at 0, so the balance is -1,000 and 20% of it is -200. There is no floor at 0
  // here, unlike in the T776 rows.
  run({{"T777", "partA_proceed_of_disposition1", "1000"}});
  expect({{"T777", "partA_CCA1", -200}, {"T777", "line1777", -200}, {"T777", "line9368", -200}});
  EXPECT_EQ(text("T777", "netfile"), "2");
}

TEST_F(T777Test, TypedEntriesKeepTheirLimits) {
  // Sets the limit for partB_CCA1 at 24,000 x 30% = 7,200; an entry equal to the limit is
  // accepted.
  run({{"T777", "partB_base_amount1", "24000"}});
  // 1,234.57 gives limits with a third decimal, 20% = 246.914 and 30% = 370.371, so entries one
  // cent apart fall on either side.
  put("T777", "partA_base_amount1", "1234.57");
  put("T777", "partA_base_amount2", "1234.57");
  struct Row {
    const char* field;
    const char* typed;
    const char* message;  // "" accepted
  };
  // The rows share one return and run in order, so an accepted entry is still in place when the
  // next one is typed.
  const Row rows[] = {
      {"line1770", "600", "Line 1770 can't be greater than $500.00."},
      {"line1770", "500", ""},
      {"partB_CCA1", "7300", "Exceed the limit (column 5 * column 6)."},
      {"partB_CCA1", "7200", ""},
      {"partA_CCA1", "246.92", "Exceed the limit (column 7 * column 8)."},  // limit 246.914, not rounded
      {"partA_CCA2", "370.37", ""},                                         // limit 370.371 rounds to 370.37
      {"partA_CCA2", "370.38", "Exceed the limit (column 7 * column 8)."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.field) + " " + r.typed);
    EXPECT_EQ(refusal("T777", r.field, r.typed), r.message);
  }
}

TEST_F(T777Test, FiledRowsNameTheirLines) {
  struct Row {
    const char* form;
    // In row order: the position in this list is the row's index in the filing table.
    std::vector<std::string> codes;
  };
  const Row rows[] = {
      {"T777",
       {"8862", "8520", "9281", "8523", "9200", "8910", "8810", "9270", "1770", "9131", "1776", "1777", "9973",
        "9945", "9368"}},
      {"TL2", {"8523", "8528", "9200"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.form);
    copies(r.form, 2);
    // Looks at the second copy, which must carry the full set of rows just as the first does.
    const auto* c = dynamic_cast<const FormDataSFD*>(e->tp(0).form(r.form)->copy(1));
    ASSERT_NE(c, nullptr);
    // Fatal, because the loop below uses the row index on codes too and a longer table would read
    // past its end.
    ASSERT_EQ(c->fieldCount, static_cast<int>(r.codes.size()));
    for (int i = 0; i < c->fieldCount; ++i) {
      const std::string& code = r.codes[static_cast<std::size_t>(i)];
      EXPECT_EQ(c->getNetfileFieldName(i), code);
      EXPECT_EQ(c->getNetfileFieldType(i), "$");
      EXPECT_EQ(c->getNetfileFieldValueType(i), "(line" + code + ")");
      // Each row names a field of the copy, held to whole dollars.
      const FieldData* f = c->fieldDatas.find("line" + code);
      ASSERT_NE(f, nullptr) << code;
      EXPECT_EQ(f->fieldDec, 0) << code;
    }
  }
}

TEST_F(T777Test, ClaimBoxesStayExclusive) {
  // Ticked one after another, so each tick has to clear the one before and the last stays.
  run({{"TL2", "method_simplified", "X"}, {"TL2", "method_batching", "X"}, {"TL2", "method_detailed", "X"}});
  EXPECT_EQ(text("TL2", "method_detailed"), "X");
  EXPECT_EQ(text("TL2", "method_simplified"), "");
  EXPECT_EQ(text("TL2", "method_batching"), "");
  // The goods and driver boxes are separate groups: ticking driver_yes must leave goods_yes alone.
  run({{"TL2", "goods_no", "X"}, {"TL2", "goods_yes", "X"}, {"TL2", "driver_yes", "X"}});
  EXPECT_EQ(text("TL2", "goods_no"), "");
  EXPECT_EQ(text("TL2", "goods_yes"), "X");
  EXPECT_EQ(text("TL2", "driver_yes"), "X");
}

TEST_F(T777Test, ClaimCopiesTheNameFromID) {
  // TL2 is already built when the names are typed, so this checks that later changes on ID reach
  // it, not just the values found at first use.
  enter("ID", "first_name", "Ada");
  enter("ID", "last_name", "Lovelace");
  EXPECT_EQ(text("TL2", "first_name"), "Ada");
  EXPECT_EQ(text("TL2", "last_name"), "Lovelace");
}

}  // namespace
}  // namespace qbl::t1test
