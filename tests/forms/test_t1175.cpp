// Form "T1175": the farming capital cost allowance and business-use-of-home
// child of an AgriStability statement copy, coupled by the statement's `cca`
// box, writing its allowance, home expenses and capital lines into that copy.
// The statement here is a small stand-in under the name "T1163" holding the
// fields the child writes and the CCA line they make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "files/returnfile.h"
#include "files/returnwriter.h"
#include "files/workbook.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl {
namespace {

constexpr const char* kFed[] = {"T1175_line_i", "T1175_line_ii", "T1175_areaB_line8", "home_expense",
                                "line9925",     "line9927",      "line9926",          "line9928",
                                "line9923",     "line9924",      "line9929",          "line9930",
                                "line9931",     "line9932",      "line9933"};

// The table is built once, on the first call, and lives until the program ends, so the span that
// fieldTable returns over it stays valid.
const std::vector<FieldDef>& farmFields() {
  static const std::vector<FieldDef> fields = [] {
    std::vector<FieldDef> t = {
        {"cca", FT_TEXT, "CCA on T1175", "", 1, ST_MARK},
        {"line9936", FT_MONEY, "Capital cost allowance", "9936", 1, ST_NEGATIVE},
    };
    for (const char* f : kFed) t.push_back({f, FT_MONEY, "", "", 0, ST_NEGATIVE, -1, "0"});
    return t;
  }();
  return fields;
}

class FarmStatement : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return farmFields(); }
  const CalcTable& calcTable() const override {
    static const CalcTable table{CALC(FarmStatement, line9936)};
    return table;
  }
  void add_fields() override {
    FormData::add_fields();
    hasChildForm = true;
  }
  // Only the tick box matters to the coupling: its new text is handed on, "X" bringing a child
  // copy and an emptied box removing it.
  void Form_Change(FieldData& f) override {
    if (f.fieldName == "cca") coupleForms(f.fieldName, f.value, "T1163", "T1175", 2);
  }
  void line9936_cal() { result(fv("T1175_line_i") + fv("T1175_line_ii") - fv("T1175_areaB_line8")); }
};

class FarmStatements : public FormTypeOf<FarmStatement> {
 public:
  using FormTypeOf<FarmStatement>::FormTypeOf;
  // These are the same three fields that line9936_cal reads, so that a write by the child works
  // the line out again. Keep the two lists in step, or the line can go stale.
  void add_cal_srcs() override { links("line9936", {"T1175_line_i", "T1175_line_ii", "T1175_areaB_line8"}); }
};

class T1175Test : public ::testing::Test {
 protected:
  // Declared before the engine and so destroyed after it, because the engine's configuration holds
  // a pointer to this platform.
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  void SetUp() override { start(); }
  // Also called in the middle of the reopening test, to replace the engine with one that knows
  // nothing of the earlier entries. The old engine goes before the new one is built, and the
  // alerts start empty again.
  void start() {
    e.reset();
    platform.alerts.clear();
    EngineConfig c;
    c.dataDir = QBL_SOURCE_DATA_DIR;
    c.platform = &platform;
    // Answers for the statement alone. T1175 gets nullptr like every other name, so the child
    // under test is not made here.
    c.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "T1163") return std::make_unique<FarmStatements>(t, name, "");
      return nullptr;
    };
    e = std::make_unique<Engine>(std::move(c));
    e->startUp();
    e->initDone = true;
    e->tp(0).addForm("T1163");
  }
  FormData* statement(int copy = 0) { return e->tp(0).form("T1163")->copy(copy); }
  // Null until the statement's box is ticked and again after it is emptied, so a test must tick
  // before it enters anything in the child.
  FormData* child(int copy = 0) { return statement(copy)->childForms[1]; }
  // The ASSERT lines leave only this helper, not the calling test: a null copy or an unknown name
  // is reported and the test goes on. A refused entry fails with the engine's own message.
  void enter(FormData* c, std::string_view name, std::string_view text) {
    ASSERT_NE(c, nullptr);
    FieldData* f = c->field(name);
    ASSERT_NE(f, nullptr) << name;
    const EntryResult r = e->enterValue(*f, text);
    EXPECT_TRUE(r.accepted) << name << " \"" << text << "\": " << r.message;
  }
  void tick(int copy = 0) { enter(statement(copy), "cca", "X"); }
  // A null copy or a missing field is reported as a failure, and the odd return value makes the
  // caller's comparison fail too instead of passing on a 0.
  static double num(const FormData* c, std::string_view name) {
    const FieldData* f = c ? c->fieldDatas.find(name) : nullptr;
    EXPECT_NE(f, nullptr) << name;
    return f ? f->numValue : -999999;
  }
  // Part XI row 1 of the example: 10,000 + 4,000 - 1,000 at 30 %.
  void enterRow1() {
    tick();
    enter(child(), "partXI_col2_line1", "10000");
    enter(child(), "partXI_col3_line1", "4000");
    enter(child(), "partXI_col4_line1", "1000");
    enter(child(), "partXI_col8_line1", "30");
  }
};

TEST_F(T1175Test, TickingCouplesAChildWhoseAllowanceReachesTheStatement) {
  tick();
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "Child form T1175 is added.");
  ASSERT_NE(child(), nullptr);
  EXPECT_EQ(child()->parentCopy(), statement());
  EXPECT_EQ(e->tp(0).form("T1175")->copyCount(), 1);

  enter(child(), "partXI_col2_line1", "10000");
  enter(child(), "partXI_col3_line1", "4000");
  enter(child(), "partXI_col4_line1", "1000");
  enter(child(), "partXI_col8_line1", "30");
  // Column 6 is half of the net additions, (4,000 - 1,000) / 2 = 1,500, and comes off 13,000
  // before the rate applies: 11,500 at 30 % is 3,450. The closing balance in column 10 takes the
  // allowance off the full 13,000, not off 11,500.
  const struct {
    const char* field;
    double value;
  } expected[] = {{"partXI_col5_line1", 13000}, {"partXI_col6_line1", 1500}, {"partXI_col7_line1", 11500},
                  {"partXI_col9_line1", 3450},  {"partXI_col10_line1", 9550}, {"line_i", 3450}};
  for (const auto& x : expected) EXPECT_DOUBLE_EQ(num(child(), x.field), x.value) << x.field;
  // The rate is typed as a percentage but held as a fraction.
  EXPECT_DOUBLE_EQ(num(child(), "partXI_col8_line1"), 0.30);
  EXPECT_DOUBLE_EQ(num(statement(), "T1175_line_i"), 3450);
  EXPECT_DOUBLE_EQ(num(statement(), "line9936"), 3450);
  EXPECT_EQ(child()->printNum(), 0);
}

TEST_F(T1175Test, TheClaimChoosesTheAllowanceUpToTheMaximum) {
  // The maximum is 3,450. A claim of 2,000 is taken as it is and leaves 13,000 - 2,000 = 11,000,
  // while 5,000 is cut back to the maximum. An entered 0 claims nothing, but an emptied claim
  // means the maximum again, so the two must stay distinct.
  const struct {
    const char* claim;
    double cca, balance;
  } cases[] = {{"2000", 2000, 11000}, {"5000", 3450, 9550}, {"0", 0, 13000}, {"", 3450, 9550}};
  enterRow1();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("claim \"") + c.claim + "\"");
    enter(child(), "partXI_CCA_claim1", c.claim);
    EXPECT_DOUBLE_EQ(num(child(), "partXI_col9_line1"), c.cca);
    EXPECT_DOUBLE_EQ(num(child(), "partXI_col10_line1"), c.balance);
    EXPECT_DOUBLE_EQ(num(statement(), "line9936"), c.cca);
  }
  // An entered 0 stays shown.
  enter(child(), "partXI_CCA_claim1", "0");
  EXPECT_EQ(child()->field("partXI_CCA_claim1")->dispValue, "0.00");
}

TEST_F(T1175Test, DispositionsAboveTheAdditionsLeaveNegativeColumnsButNoNegativeAdjustment) {
  tick();
  enter(child(), "partXI_col3_line2", "1000");
  enter(child(), "partXI_col4_line2", "3000");
  enter(child(), "partXI_col8_line2", "30");
  // Half of 1,000 - 3,000 would be -1,000, but the adjustment stops at 0. Column 7 thus stays at
  // -2,000, 30 % of it is -600, and the balance is -2,000 + 600 = -1,400.
  EXPECT_DOUBLE_EQ(num(child(), "partXI_col6_line2"), 0);
  EXPECT_DOUBLE_EQ(num(child(), "partXI_col5_line2"), -2000);
  EXPECT_DOUBLE_EQ(num(child(), "partXI_col7_line2"), -2000);
  EXPECT_DOUBLE_EQ(num(child(), "partXI_col9_line2"), -600);
  EXPECT_DOUBLE_EQ(num(child(), "partXI_col10_line2"), -1400);
  EXPECT_DOUBLE_EQ(num(statement(), "T1175_line_i"), -600);
}

TEST_F(T1175Test, HomeExpensesAndAreaChartsReachTheStatement) {
  tick();
  enter(child(), "areaB_line1", "1200");
  enter(child(), "areaB_line10", "300");
  EXPECT_DOUBLE_EQ(num(child(), "areaB_total"), 1500);
  EXPECT_DOUBLE_EQ(num(statement(), "home_expense"), 1500);

  // Part XVII's column 6 makes line ii.
  enter(child(), "partXVII_col6_line1", "1000");
  enter(child(), "partXVII_col6_line5", "500");
  EXPECT_DOUBLE_EQ(num(statement(), "T1175_line_ii"), 1500);
  EXPECT_DOUBLE_EQ(num(statement(), "line9936"), 1500);

  // The area rows never go below 0; each total goes to its own line.
  const struct {
    const char* area;
    const char* total;
  } areas[] = {{"areaC", "line9925"}, {"areaD", "line9927"}, {"areaE", "line9926"}, {"areaF", "line9928"}};
  for (const auto& a : areas) {
    SCOPED_TRACE(a.area);
    const std::string col = a.area;
    enter(child(), col + "_col3_line1", "500");
    enter(child(), col + "_col4_line1", "700");
    EXPECT_DOUBLE_EQ(num(child(), col + "_col5_line1"), 0);
    enter(child(), col + "_col3_line3", "900");
    enter(child(), col + "_col4_line3", "100");
    EXPECT_DOUBLE_EQ(num(child(), a.total), 800);
    EXPECT_DOUBLE_EQ(num(statement(), a.total), 800);
  }
  for (const char* line : {"line9923", "line9924", "line9929", "line9930", "line9931", "line9932", "line9933"}) {
    SCOPED_TRACE(line);
    enter(child(), line, "750");
    EXPECT_DOUBLE_EQ(num(statement(), line), 750);
  }
  // The push fields keep nothing themselves.
  EXPECT_EQ(child()->field("parent_line9924")->dispValue, "");
  EXPECT_EQ(child()->field("parent_home_expense")->dispValue, "");
}

TEST_F(T1175Test, TheHomesAllowanceComesOffTheStatementsCcaLine) {
  tick();
  enter(child(), "partXI_col2_line1", "10000");
  enter(child(), "partXI_col8_line1", "30");
  // With no additions or dispositions there is no half-year adjustment, so the allowance is the
  // plain 30 % of 10,000.
  ASSERT_DOUBLE_EQ(num(child(), "line_i"), 3000);
  enter(child(), "areaB_line8", "400");
  EXPECT_DOUBLE_EQ(num(statement(), "T1175_areaB_line8"), 400);
  EXPECT_DOUBLE_EQ(num(statement(), "line9936"), 2600);
  EXPECT_DOUBLE_EQ(num(child(), "areaB_subtotal"), 400);
  // Emptying the line must reach the statement as well, or the 400 would still be taken off.
  enter(child(), "areaB_line8", "");
  EXPECT_DOUBLE_EQ(num(statement(), "line9936"), 3000);
}

TEST_F(T1175Test, UntickingZeroesEveryFedFieldAndTickingAgainStartsEmpty) {
  enterRow1();
  enter(child(), "areaB_line1", "1200");
  enter(child(), "areaB_line8", "100");
  enter(child(), "partXVII_col6_line1", "10");
  for (const char* a : {"areaC", "areaD", "areaE", "areaF"}) enter(child(), std::string(a) + "_col3_line1", "50");
  for (const char* line : {"line9923", "line9924", "line9929", "line9930", "line9931", "line9932", "line9933"})
    enter(child(), line, "750");
  // Every fed field must hold something first, otherwise the zeros after unticking would prove
  // nothing.
  for (const char* f : kFed) ASSERT_NE(num(statement(), f), 0) << f;
  FormData* old = child();

  enter(statement(), "cca", "");
  EXPECT_EQ(platform.alerts.back(), "Child form T1175 is deleted.");
  for (const char* f : kFed) EXPECT_EQ(num(statement(), f), 0) << f;
  EXPECT_DOUBLE_EQ(num(statement(), "line9936"), 0);
  EXPECT_EQ(child(), nullptr);
  EXPECT_EQ(e->tp(0).form("T1175")->copyCount(), 0);

  // A copy no longer attached changes nothing.
  statement()->field("home_expense")->setFieldValue("5");
  // The field was set to 5 because unticking had left it at 0, where a second clearing would not
  // show. The cast is needed to call delete_formData through the child form type.
  dynamic_cast<FormBaseChild*>(e->tp(0).form("T1175"))->delete_formData(old);
  EXPECT_DOUBLE_EQ(num(statement(), "home_expense"), 5);

  tick();
  ASSERT_NE(child(), nullptr);
  EXPECT_NE(child(), old);
  EXPECT_EQ(child()->field("partXI_col2_line1")->dispValue, "");
  EXPECT_EQ(child()->field("areaB_line1")->dispValue, "");
}

// Area charts and capital lines are carried to the statement without making the child print; a
// single dollar of home expenses or in Part XVII is enough.
TEST_F(T1175Test, OnlyTheAllowanceOrHomeLinesMakeItPrint) {
  tick();
  enter(child(), "areaC_col3_line1", "500");
  enter(child(), "line9933", "200");
  EXPECT_EQ(child()->printNum(), -1);
  enter(child(), "areaB_line10", "1");
  EXPECT_EQ(child()->printNum(), 0);
  // Emptied so that the next entry alone decides whether the form prints.
  enter(child(), "areaB_line10", "");
  enter(child(), "partXVII_col6_line2", "1");
  EXPECT_EQ(child()->printNum(), 0);
}

TEST_F(T1175Test, EachStatementCopyHasItsOwnChild) {
  // Adds a second statement copy beside the one that start() made.
  e->tp(0).addForm("T1163");
  tick(0);
  tick(1);
  ASSERT_NE(child(0), nullptr);
  ASSERT_NE(child(1), nullptr);
  ASSERT_NE(child(0), child(1));
  enter(child(1), "areaB_line1", "900");
  EXPECT_DOUBLE_EQ(num(statement(1), "home_expense"), 900);
  EXPECT_DOUBLE_EQ(num(statement(0), "home_expense"), 0);
}

TEST_F(T1175Test, AChildComesBackCoupledWhenTheReturnIsOpened) {
  enterRow1();
  enter(child(), "areaB_line8", "450");
  enter(child(), "line9924", "750");
  ASSERT_DOUBLE_EQ(num(statement(), "line9936"), 3000);

  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char dir[] = "/tmp/qbl-t1175-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/farm.X17";
  files::installReturnFileHooks(*e);
  ASSERT_TRUE(files::writeXML(*e, path));
  // From here on the values can come only from the file. The hooks belong to an engine, so the new
  // one needs them installed again before it opens the return.
  start();
  files::installReturnFileHooks(*e);
  ASSERT_TRUE(files::openReturnFile(*e, path).ok);
  std::filesystem::remove_all(dir);

  ASSERT_NE(child(), nullptr);
  EXPECT_EQ(child()->parentCopy(), statement());
  EXPECT_DOUBLE_EQ(num(child(), "partXI_col9_line1"), 3450);
  EXPECT_DOUBLE_EQ(num(statement(), "T1175_areaB_line8"), 450);
  EXPECT_DOUBLE_EQ(num(statement(), "line9936"), 3000);
  EXPECT_DOUBLE_EQ(num(statement(), "line9924"), 750);
  // Still coupled: a change goes on to the statement.
  enter(child(), "areaB_line8", "50");
  // 3,450 less the new 50; the 450 from the file no longer counts.
  EXPECT_DOUBLE_EQ(num(statement(), "line9936"), 3400);
}

}  // namespace
}  // namespace qbl
