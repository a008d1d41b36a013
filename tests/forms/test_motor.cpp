// The vehicle charts every statement shares (chart A's business share, chart
// B's interest limit, chart C's leasing limits from the lease-limit table),
// and the further-vehicle form "MOTOR" coupled to one statement copy, which
// writes its expenses and its interest and leasing cost into that copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "files/returnfile.h"
#include "files/returnwriter.h"
#include "files/workbook.h"
#include "statement_fixture.h"

namespace qbl::stmttest {
namespace {

// ---------------------------------------------------------------- the lease limits

TEST(LeaseLimits, EachPeriodGivesItsThreeLimits) {
  // Columns 1, 2 and 3 of find_rate give the threshold, the monthly limit and the ceiling. The
  // last four rows pin the fallback: the period is matched as exact text, so a leading space or
  // blanks around the hyphen miss their row and get the 2001-2017 limits instead of an error or
  // zeros.
  const struct {
    const char* period;
    double threshold, monthly, ceiling;
  } rows[] = {
      {"2001-2017", 35294, 800, 30000}, {"2000", 31765, 700, 27000}, {"1998-1999", 30588, 650, 26000},
      {"1997", 29412, 550, 25000},      {"1991-1996", 28235, 650, 24000},
      // Anything not exactly a period reads the first one.
      {"", 35294, 800, 30000},          {"2005", 35294, 800, 30000}, {"1991 - 1996", 35294, 800, 30000},
      {" 2000", 35294, 800, 30000},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.period);
    // Exact comparison holds here because the limits are whole numbers that a double stores
    // without rounding.
    EXPECT_EQ(motor_lease_rates.find_rate(r.period, 1), r.threshold);
    EXPECT_EQ(motor_lease_rates.find_rate(r.period, 2), r.monthly);
    EXPECT_EQ(motor_lease_rates.find_rate(r.period, 3), r.ceiling);
  }
  // Only an unknown period falls back. A column past the third gives 0 even when the period is
  // found.
  EXPECT_EQ(motor_lease_rates.find_rate("2000", 4), 0);
}

// ---------------------------------------------------------------- the charts

struct Entry {
  // An entry is text, as it would be typed into the box, so that lease_year's period and a plain
  // amount go through the same enter call.
  const char* field;
  const char* text;
};
struct Expect {
  const char* field;
  double value;
};

using VehicleCharts = StatementTest;

TEST_F(VehicleCharts, ChartsAToC) {
  // Chart A: 5,000 + 2,000 + 1,000 = 8,000 at 15,000 / 20,000 is 6,000, plus 100 and 50 in full is
  // 6,150; with no total kilometres the share is 0 rather than a division by zero. Chart B takes
  // the lesser of the interest and 10 a day: 100 days cap 1,200 at 1,000 but leave 900 alone.
  const struct {
    // Chart C with 13 % tax: the threshold becomes 35,294 x 1.13 = 39,882.22, below the list price
    // of 40,000, so 85 % of the latter, 34,000, is the base. The monthly limit is 800 x 1.13 x 365
    // / 30 = 10,998.67 and the cost limit 30,000 x 1.13 x 9,600 / 34,000 = 9,571.76, the lesser.
    // At a list price of 30,000 the threshold with tax wins. Earlier payments of 12,000 exceed the
    // monthly limit, and the result stops at 0 instead of going negative.
    const char* name;
    std::vector<Entry> entries;
    std::vector<Expect> expected;
  } cases[] = {
      {"chart A: the business share of the running costs plus two costs in full",
       {{"chartA_line1", "15000"},
        {"chartA_line2", "20000"},
        {"chartA_line3", "5000"},
        {"chartA_line5", "2000"},
        {"chartA_line10", "1000"},
        {"chartA_line13", "100"},
        {"chartA_line14", "50"}},
       {{"chartA_line11", 8000}, {"chartA_line12", 6000}, {"chartA_line15", 6150}}},
      {"chart A without total kilometres: only the costs in full",
       {{"chartA_line1", "15000"}, {"chartA_line3", "5000"}, {"chartA_line13", "100"}, {"chartA_line14", "50"}},
       {{"chartA_line12", 0}, {"chartA_line15", 150}}},
      {"chart B: interest capped at the daily amount",
       {{"chartB_lineA", "1200"}, {"chartB_lineB_2", "100"}},
       {{"chartB_lineB", 1000}, {"chartB_line3", 1000}, {"chartA_line4", 1000}}},
      {"chart B: interest within the limit",
       {{"chartB_lineA", "900"}, {"chartB_lineB_2", "100"}},
       {{"chartB_line3", 900}, {"chartA_line4", 900}}},
      {"chart C: the lesser of the monthly and the cost limit, with sales tax",
       {{"lease_year", "2001-2017"},
        {"gst", "13"},
        {"chartC_line4", "40000"},
        {"chartC_line1", "9600"},
        {"chartC_line3", "365"}},
       {{"chartC_line5_1", 40000},
        {"chartC_line5", 34000},
        {"chartC_line6_3", 10998.67},
        {"chartC_line6", 10998.67},
        {"chartC_line7", 9571.76},
        {"chartC_line8", 9571.76},
        {"chartA_line8", 9571.76}}},
      {"chart C: the threshold with tax above the list price",
       {{"gst", "13"}, {"chartC_line4", "30000"}},
       {{"chartC_line5_1", 39882.22}, {"chartC_line5", 33899.89}}},
      {"chart C: payments deducted before use up the monthly limit",
       {{"chartC_line1", "9600"}, {"chartC_line3", "365"}, {"chartC_line4", "40000"}, {"chartC_line2", "12000"}},
       {{"chartC_line6", 0}, {"chartC_line8", 0}}},
      {"chart C's second column enters chart A's leasing line alone",
       {{"chartC_line8v1", "750"}},
       {{"chartA_line8", 750}, {"chartA_line11", 750}}},
      {"a period of the table sets its limits",
       {{"lease_year", "2000"}},
       {{"chartC_line4_1", 31765}, {"chartC_line4_2", 31765}, {"chartC_line6_1", 700}, {"chartC_line7_2", 27000}}},
      {"the oldest period's monthly limit is above the next one's",
       {{"lease_year", "1991-1996"}},
       {{"chartC_line4_1", 28235}, {"chartC_line6_2", 650}, {"chartC_line7_1", 24000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins from a fresh return; otherwise the total kilometres of the first case would
    // still be there when the second expects none.
    start();
    for (const Entry& in : c.entries) enter("T2125", in.field, in.text);
    // Half a cent of tolerance, since results such as 10,998.666... are written in the table to
    // the cent.
    for (const Expect& x : c.expected) EXPECT_NEAR(num("T2125", x.field), x.value, 0.005) << x.field;
  }
}

TEST_F(VehicleCharts, ANewCopyHoldsTheFirstPeriodsLimitsWithTheBoxEmpty) {
  // The box stays empty although limits are in force, so an empty lease_year must be read as the
  // first period, not as no limit.
  EXPECT_EQ(disp("T2125", "lease_year"), "");
  EXPECT_DOUBLE_EQ(num("T2125", "chartC_line4_1"), 35294);
  EXPECT_DOUBLE_EQ(num("T2125", "chartC_line6_2"), 800);
  EXPECT_DOUBLE_EQ(num("T2125", "chartC_line7_2"), 30000);
  // Back from another period to none: the first period again.
  enter("T2125", "lease_year", "1997");
  EXPECT_DOUBLE_EQ(num("T2125", "chartC_line6_1"), 550);
  enter("T2125", "lease_year", "");
  // Clearing the box has to recalculate the limits; if it were ignored, the 550 of 1997 would
  // remain.
  EXPECT_DOUBLE_EQ(num("T2125", "chartC_line6_1"), 800);
}

// The daily amount starts at 10 and is the preparer's to change: an entry
// shown editable, kept when the return is saved and opened again.
TEST_F(VehicleCharts, TheDailyInterestAmountIsAnEntryKeptOverSaveAndReopen) {
  // The pointer belongs to the return as it is before start() is called below, so the later checks
  // look the field up by name again.
  FieldData* daily = fieldOf("T2125", "chartB_lineB_1");
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->dispValue, "10.00");
  EXPECT_FALSE(daily->readOnlyOnPage(false));
  enter("T2125", "chartB_lineB_2", "100");
  EXPECT_DOUBLE_EQ(num("T2125", "chartB_lineB"), 1000);
  enter("T2125", "chartB_lineB_1", "12");
  EXPECT_DOUBLE_EQ(num("T2125", "chartB_lineB"), 1200);

  // mkdtemp writes the unique name over the six X's, so this must be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/qbl-cca-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/daily.X17";
  files::installReturnFileHooks(*e);
  ASSERT_TRUE(files::writeXML(*e, path));
  // The return is started afresh before opening, so the 12 checked below can only come from the
  // file. The file hooks are then installed again, as they were before writing.
  start();
  files::installReturnFileHooks(*e);
  ASSERT_TRUE(files::openReturnFile(*e, path).ok);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(disp("T2125", "chartB_lineB_1"), "12.00");
  // 12 x 100: this also needs the number of days to have come back, and the product to be right
  // after opening.
  EXPECT_DOUBLE_EQ(num("T2125", "chartB_lineB"), 1200);
}

// Compares three layouts: both columns, one column, and one column without chart A. Fields are
// recognised by a part of their name, so a new field with "v1" or "chartA_" anywhere in its name
// changes these counts.
TEST(VehicleChartLayout, TheSecondColumnOnlyWhereTheLayoutHasIt) {
  std::vector<FieldDef> both, one, noChartA;
  appendVehicleCharts(both, kBusinessCharts);
  appendVehicleCharts(one, {.page = 1, .chartA = true, .secondColumn = false});
  appendVehicleCharts(noChartA, {.page = 3, .chartA = false, .secondColumn = false});
  const auto count = [](const std::vector<FieldDef>& t, const char* part) {
    return std::count_if(t.begin(), t.end(), [part](const FieldDef& d) { return std::string(d.name).find(part) != std::string::npos; });
  };
  EXPECT_EQ(count(both, "v1"), 11);
  EXPECT_EQ(count(one, "v1"), 0);
  EXPECT_EQ(count(noChartA, "chartA_"), 0);
  // The second column may only add its own 11 fields: 43 with one column, 54 with both.
  EXPECT_EQ(both.size(), one.size() + 11);
  // Chart A (19), chart B (5), chart C (17), the period and the tax rate.
  EXPECT_EQ(one.size(), 19u + 5 + 17 + 2);
  // The tax rate and, just before it, the period close the list, after the fields of the charts.
  EXPECT_STREQ(both.back().name, "gst");
  EXPECT_STREQ(both[both.size() - 2].name, "lease_year");
  for (const FieldDef& d : both) EXPECT_EQ(d.start, nullptr) << d.name;  // nothing preset
}

// ---------------------------------------------------------------- MOTOR

using Motor = StatementTest;

TEST_F(Motor, TickingAddsAVehicleWhoseChartsReachTheStatement) {
  // One kilometre of one gives a business share of 100 %, so the statement's own vehicle
  // contributes exactly 100, and whatever comes on top is the added vehicle's.
  enter("T2125", "chartA_line1", "1");
  enter("T2125", "chartA_line2", "1");
  enter("T2125", "chartA_line3", "100");
  ASSERT_DOUBLE_EQ(num("T2125", "line9281"), 100);

  enter("T2125", "motor", "X");
  // Stops the test if no alert was raised, because back() on an empty container is undefined.
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "Child form MOTOR is added.");
  FormBase* motors = e->tp(0).form("MOTOR");
  ASSERT_EQ(motors->copyCount(), 1);
  // Slot 2 of childForms is where the statement holds its vehicle; the coupling is checked both
  // ways, from the statement here and through parentCopy() below.
  FormData* vehicle = statement()->childForms[2];
  ASSERT_EQ(vehicle, motors->copy(0));
  EXPECT_EQ(vehicle->parentCopy(), statement());
  EXPECT_DOUBLE_EQ(num("T2125", "line9281"), 100);  // nothing in the vehicle's charts yet
  // An empty vehicle is not printed, even though its box is ticked; the entries below turn the -1
  // into 0.
  EXPECT_EQ(vehicle->printNum(), -1);

  enter("MOTOR", "chartA_line1", "8000");
  enter("MOTOR", "chartA_line2", "10000");
  enter("MOTOR", "chartA_line3", "3000");
  enter("MOTOR", "chartA_line7", "2000");
  EXPECT_DOUBLE_EQ(num("MOTOR", "chartA_line15"), 4000);
  EXPECT_DOUBLE_EQ(num("T2125", "motor_expense"), 4000);
  EXPECT_DOUBLE_EQ(num("T2125", "line9281"), 4100);
  EXPECT_EQ(vehicle->printNum(), 0);
  // The carriers write the parent and keep nothing themselves.
  EXPECT_EQ(disp("MOTOR", "parent_motor_expense"), "");
}

TEST_F(Motor, InterestAndLeasingGoToTheStatementsMotorInterest) {
  enter("T2125", "motor", "X");
  // The daily amount starts at 10 on the vehicle too.
  EXPECT_EQ(disp("MOTOR", "chartB_lineB_1"), "10.00");
  enter("MOTOR", "chartB_lineA", "500");
  enter("MOTOR", "chartB_lineB_2", "365");
  // 10 x 365 = 3,650 lies above the 500 of interest, so the interest passes to the statement
  // uncapped.
  EXPECT_DOUBLE_EQ(num("MOTOR", "chartB_lineB"), 3650);
  EXPECT_DOUBLE_EQ(num("T2125", "motor_interest"), 500);
  // 800 / 30 x 75 days = 2,000.00 is below the cost limit.
  enter("MOTOR", "chartC_line4", "40000");
  // The cost limit is 30,000 x 3,000 / 34,000 = 2,647.06, with 34,000 being 85 % of the list
  // price, so the monthly limit decides.
  enter("MOTOR", "chartC_line1", "3000");
  enter("MOTOR", "chartC_line3", "75");
  EXPECT_NEAR(num("MOTOR", "chartC_line8"), 2000, 0.005);
  EXPECT_NEAR(num("MOTOR", "chartA_line8"), 2000, 0.005);
  // The 500 of interest and 2,000 of leasing arrive as a sum in one field; the second must not
  // overwrite the first.
  EXPECT_NEAR(num("T2125", "motor_interest"), 2500, 0.005);
  // The vehicle form has no second leasing column.
  EXPECT_EQ(e->findField("chartC_line8v1", "MOTOR", 0, 0), nullptr);
}

TEST_F(Motor, UntickingZeroesBothParentAmountsAndTickingAgainStartsEmpty) {
  enter("T2125", "motor", "X");
  enter("MOTOR", "chartA_line1", "8000");
  enter("MOTOR", "chartA_line2", "10000");
  enter("MOTOR", "chartA_line3", "5000");
  enter("MOTOR", "chartB_lineA", "300");
  enter("MOTOR", "chartB_lineB_2", "365");
  // Interest counts in two places: chart B's 300 enters chart A's running costs, where 80 % of it
  // gives the 240, and it also reaches motor_interest in full.
  ASSERT_DOUBLE_EQ(num("T2125", "motor_expense"), 4000 + 240);
  ASSERT_DOUBLE_EQ(num("T2125", "motor_interest"), 300);
  // Kept beyond the unticking, to be handed to delete_formData a second time and compared with the
  // copy made later.
  FormData* old = statement()->childForms[2];

  enter("T2125", "motor", "");
  EXPECT_EQ(platform.alerts.back(), "Child form MOTOR is deleted.");
  EXPECT_DOUBLE_EQ(num("T2125", "motor_expense"), 0);
  EXPECT_DOUBLE_EQ(num("T2125", "motor_interest"), 0);
  EXPECT_EQ(e->tp(0).form("MOTOR")->copyCount(), 0);
  EXPECT_EQ(statement()->childForms[2], nullptr);
  EXPECT_DOUBLE_EQ(num("T2125", "line9281"), 0);

  // Taking out a copy no longer attached changes nothing.
  statement()->field("motor_expense")->setFieldValue("5");
  // The 5 is a marker: removing an attached vehicle zeroes motor_expense, so it survives only if
  // the detached copy is recognised and left alone.
  dynamic_cast<FormBaseChild*>(e->tp(0).form("MOTOR"))->delete_formData(old);
  EXPECT_DOUBLE_EQ(num("T2125", "motor_expense"), 5);

  enter("T2125", "motor", "X");
  FormData* fresh = statement()->childForms[2];
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(fresh->field("chartA_line1")->dispValue, "");
  // The new vehicle has no entries, yet it already holds the first period's threshold.
  EXPECT_DOUBLE_EQ(fresh->field("chartC_line4_1")->numValue, 35294);
}

TEST_F(Motor, EachStatementCopyHasItsOwnVehicle) {
  e->tp(0).addForm("T2125");
  enter("T2125", "motor", "X", 0);
  enter("T2125", "motor", "X", 1);
  FormData* first = statement(0)->childForms[2];
  FormData* second = statement(1)->childForms[2];
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  // The fields are reached through each statement's own vehicle, so the test does not depend on
  // the order of the copies within MOTOR. 600 x 1 / 2 = 300 must reach the second statement only.
  e->enterValue(*second->field("chartA_line1"), "1");
  e->enterValue(*second->field("chartA_line2"), "2");
  e->enterValue(*second->field("chartA_line3"), "600");
  EXPECT_DOUBLE_EQ(num("T2125", "motor_expense", 1), 300);
  EXPECT_DOUBLE_EQ(num("T2125", "motor_expense", 0), 0);
  EXPECT_DOUBLE_EQ(first->field("chartA_line15")->numValue, 0);
}

// A return saved with a vehicle opens with the vehicle coupled to the same
// statement copy, its entries and the amounts it writes there.
TEST_F(Motor, AVehicleComesBackCoupledWhenTheReturnIsOpened) {
  e->tp(0).addForm("T2125");
  // The vehicle hangs on the second statement while being the first and only copy of MOTOR, so
  // coupling by equal copy numbers on opening would attach it to the wrong statement.
  enter("T2125", "motor", "X", 1);
  FormData* vehicle = statement(1)->childForms[2];
  ASSERT_NE(vehicle, nullptr);
  e->enterValue(*vehicle->field("chartA_line1"), "8000");
  e->enterValue(*vehicle->field("chartA_line2"), "10000");
  e->enterValue(*vehicle->field("chartA_line3"), "5000");
  // Differs from the starting 10, so that a value merely reset on opening would be noticed.
  // Without interest entered it leaves the 4,000 unchanged.
  e->enterValue(*vehicle->field("chartB_lineB_1"), "12");
  ASSERT_DOUBLE_EQ(num("T2125", "motor_expense", 1), 4000);

  char dir[] = "/tmp/qbl-cca-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/vehicle.X17";
  files::installReturnFileHooks(*e);
  ASSERT_TRUE(files::writeXML(*e, path));
  start();
  files::installReturnFileHooks(*e);
  ASSERT_TRUE(files::openReturnFile(*e, path).ok);
  std::filesystem::remove_all(dir);

  EXPECT_EQ(statement(0)->childForms[2], nullptr);
  FormData* back = statement(1)->childForms[2];
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->parentCopy(), statement(1));
  // Restoring the ticked box must not add a second vehicle beside the one read from the file.
  EXPECT_EQ(e->tp(0).form("MOTOR")->copyCount(), 1);
  EXPECT_EQ(back->field("chartB_lineB_1")->dispValue, "12.00");
  EXPECT_DOUBLE_EQ(back->field("chartA_line15")->numValue, 4000);
  EXPECT_DOUBLE_EQ(num("T2125", "motor_expense", 1), 4000);
  // Still coupled: an entry reaches the statement.
  e->enterValue(*back->field("chartA_line3"), "6000");
  // 6,000 x 80 %: the reopened vehicle recalculates and writes to its parent again.
  EXPECT_DOUBLE_EQ(num("T2125", "motor_expense", 1), 4800);
}

// The box of the second statement is ticked (the interview answers for it)
// while the first statement is the one shown: the second gets the vehicle.
TEST_F(Motor, TheCopyWhoseBoxChangedGetsTheVehicleNotTheCopyShown) {
  e->tp(0).addForm("T2125");
  // Makes the first statement the one shown, so that code going by the current form instead of the
  // changed field's copy would attach the vehicle there.
  e->currForm = "T2125";
  e->currFormIndex = 0;
  FieldData* box = statement(1)->field("motor");
  box->setFieldValue("X");
  // The value is set and Form_Change called directly on the second copy, leaving the shown form
  // and index as they are.
  statement(1)->Form_Change(*box);
  EXPECT_EQ(statement(0)->childForms[2], nullptr);
  ASSERT_NE(statement(1)->childForms[2], nullptr);
  EXPECT_EQ(statement(1)->childForms[2]->parentCopy(), statement(1));

  box->setFieldValue("");
  // Unticking follows the same rule: the vehicle is removed from the copy whose box changed,
  // though the first statement is still the one shown.
  statement(1)->Form_Change(*box);
  EXPECT_EQ(statement(1)->childForms[2], nullptr);
  EXPECT_EQ(e->tp(0).form("MOTOR")->copyCount(), 0);
}

}  // namespace
}  // namespace qbl::stmttest
