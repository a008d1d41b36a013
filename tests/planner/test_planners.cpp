// The planners on a real engine through the driver's commands, as a preparer
// runs them: the menu's checks, the chart's grid and slider, Evaluate, Best
// value and Apply, and both returns left exactly as found when the sheet
// closes without Apply.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "planner/chartgrid.h"
#include "planner_session.h"

namespace qbl {
namespace {

using namespace plannertest;

// A couple with medical receipts of 3,000 (the person shown) and 1,000.
void medicalCouple(Session& run) {
  run(std::string(kPersonId) + kSpouseId +
      "add T4\nset T4 box14 30000\nadd MEDICAL\nset MEDICAL amount1 1000\nadd APPENDIX\nperson 0\n"
      "add T4\nset T4 box14 60000\nadd MEDICAL\nset MEDICAL amount1 3000\nadd APPENDIX\n");
}

// The family balance at each of the chart's points.
std::vector<double> familyAtPoints(Session& run) {
  std::vector<double> family;
  for (const std::string& p : linesWith(run("plan points\n"), "point ")) {
    std::istringstream in(p.substr(p.find('\t') + 1));
    double input, sum;
    in >> input >> sum;
    family.push_back(sum);
  }
  return family;
}

// Best value's amount and family balance (none found: NaN, which no check passes).
std::pair<double, double> bestValue(Session& run) {
  const auto best = linesWith(run("plan best\n"), "best: ");
  EXPECT_EQ(best.size(), 1u);
  if (best.size() != 1) return {std::nan(""), std::nan("")};
  std::istringstream in(best[0].substr(6));
  double x, sum;
  in >> x >> sum;
  return {x, sum};
}

TEST(MedicalPlanner, SplitsThePoolAndLeavesNoTraceWithoutApply) {
  Session run;
  medicalCouple(run);
  const std::string before = run.dump();

  const std::string opened = run("plan open medical\n");
  // Half the pool is 2,000: steps of 2 dollars, the marker at -1,000 (nothing transferred yet).
  EXPECT_EQ(linesWith(opened, "slider:"), std::vector<std::string>{"slider: -1001\t1001\t-500\t2"});
  const auto points = linesWith(run("plan points\n"), "point ");
  ASSERT_EQ(points.size(), 21u);
  for (int i = 0; i < 21; ++i) {
    SCOPED_TRACE(points[static_cast<std::size_t>(i)]);
    const std::string input = points[static_cast<std::size_t>(i)].substr(points[static_cast<std::size_t>(i)].find('\t') + 1);
    EXPECT_EQ(std::stod(input), -2000 + 200 * i);
  }

  struct Case {
    const char* slider;
    double mine, theirs;  // APPENDIX medicalToSpouse of each return after Evaluate
  };
  for (const Case& c : {Case{"500", 2000, 0}, Case{"-1000", 0, 1000}, Case{"0", 1000, 0}}) {
    SCOPED_TRACE(c.slider);
    run(std::string("plan slider ") + c.slider + "\nplan evaluate\n");
    EXPECT_EQ(run.num("APPENDIX", "medicalToSpouse", 0), c.mine);
    EXPECT_EQ(run.num("APPENDIX", "medicalToSpouse", 1), c.theirs);
  }
  EXPECT_EQ(run("set T4 box14 1\n"), "refused: a planner is open\n");
  run("plan close\n");
  EXPECT_EQ(run.dump(), before);
}

TEST(MedicalPlanner, BestValueIsNoWorseThanAnyPointAndApplyKeepsIt) {
  Session run;
  medicalCouple(run);
  run("plan open medical\n");
  const std::vector<double> family = familyAtPoints(run);
  const auto [x, sum] = bestValue(run);
  EXPECT_GE(x, -2000);
  EXPECT_LE(x, 2000);
  for (double f : family) EXPECT_LE(sum, f + 0.005);
  const double mine = run.num("APPENDIX", "medicalToSpouse", 0);
  const double theirs = run.num("APPENDIX", "medicalToSpouse", 1);
  run("answer yes\nplan apply\nplan close\n");
  EXPECT_NEAR(run.num("APPENDIX", "medicalToSpouse", 0), mine, 0.005);
  EXPECT_NEAR(run.num("APPENDIX", "medicalToSpouse", 1), theirs, 0.005);
  EXPECT_FALSE(run.e->saved);
}

TEST(MedicalPlanner, ApplyOnAFiledCoupleStampsTheCurrentReturnWhenOnlyTheSpouseHandsOver) {
  Session run;
  medicalCouple(run);
  for (int r = 0; r < 2; ++r) run.e->findField("returnNetfiled", "ID", 0, r)->setFieldValue("2018-03-01");
  const double claimed = run.num("S1", "line330", 0);
  run("clock 2018-04-10 09:00\nplan open medical\n");
  // The whole pool on the current return: the spouse hands over its 1,000.
  run("plan slider -1000\nanswer yes\nplan apply\nplan close\n");
  EXPECT_EQ(run.num("APPENDIX", "medicalToSpouse", 0), 0);
  EXPECT_EQ(run.num("APPENDIX", "medicalToSpouse", 1), 1000);
  EXPECT_NE(run.num("S1", "line330", 0), claimed);
  EXPECT_EQ(run.e->getText("returnAmended", "ID", 0, 0), "2018-04-10");
  EXPECT_EQ(run.e->getText("returnAmended", "ID", 0, 1), "2018-04-10");
}

TEST(Planners, TheMenuChecksStopBeforeAnythingChanges) {
  struct Case {
    const char* name;
    std::string script;
    const char* alert;
  };
  const Case cases[] = {
      {"medical, single return", std::string(kPersonId) + "plan open medical\n",
       "To use Medical Expenses Planner, you must use joint spousal returns.\nPlease first add your spouse's tax "
       "return before running Medical Expenses Planner."},
      {"medical, no receipts", std::string(kPersonId) + kSpouseId + "person 0\nplan open medical\n",
       "Total medical expenses on both tax returns are zero.\nPlease first enter your medical expenses before "
       "running Medical Expenses Planner."},
      {"pension, single return", std::string(kPersonId) + "plan open pension\n",
       "To use Pension Splitter, you must use joint spousal returns.\nPlease first add your spouse's tax return "
       "before running Pension Splitter."},
      {"pension, nothing to split", std::string(kPersonId) + kSpouseId + "person 0\nplan open pension\n",
       "You have no eligible pension income to split.\nPlease check line F on form T1032."},
      {"rrsp, no income", std::string(kPersonId) + "plan open rrsp\n",
       "Total income (line 150 on form T1) is zero.\nPlease first enter your income before running RRSP planner."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session run;
    const std::string out = run(c.script);
    EXPECT_NE(out.find(std::string("alert: ") + c.alert), std::string::npos) << out;
    EXPECT_TRUE(linesWith(out, "slider:").empty());
    // No sheet: edits go on.
    EXPECT_EQ(run("set ID first_name Ann\n"), "");
  }
}

TEST(RRSPPlanner, EvaluateSplitsTheContributionAndCloseRestores) {
  Session run;
  run(std::string(kPersonId) +
      "add T4\nset T4 box14 50000\nadd RRSP(R)\nset RRSP(R) prior_year_amount 3000\nset S7 RRSPLimit 1000\n");
  const std::string before = run.dump();
  const std::string opened = run("plan open rrsp\n");
  const auto slider = linesWith(opened, "slider:");
  ASSERT_EQ(slider.size(), 1u);
  EXPECT_EQ(slider[0].substr(slider[0].rfind('\t') + 1), "50");  // a range of 50,000 and more moves 50 a step

  struct Case {
    const char* slider;
    double line2, line3;
  };
  for (const Case& c : {Case{"100", 3000, 2000}, Case{"20", 1000, 0}}) {
    SCOPED_TRACE(c.slider);
    run(std::string("plan slider ") + c.slider + "\nplan evaluate\n");
    EXPECT_EQ(run.num("S7", "line2", 0), c.line2);
    EXPECT_EQ(run.num("S7", "line3", 0), c.line3);
  }
  // Over the limit of 1,000: black up to 2,000 over, red above.
  EXPECT_NE(run("plan slider 50\n").find("RRSPText3\t1,500.00\n"), std::string::npos);
  EXPECT_NE(run("plan slider 70\n").find("RRSPText3\t2,500.00\tred\n"), std::string::npos);
  run("plan close\n");
  EXPECT_EQ(run.dump(), before);
}

// A pensioner born in 1950 with 40,000 of pension can split up to 20,000.
void pensionCouple(Session& run) {
  run(std::string(kPersonId) + kSpouseId + "add T4\nset T4 box14 10000\nperson 0\nset ID DOB_year 1950\n" +
      "add T4A\nset T4A box016 40000\nadd T1032\n");
}

TEST(PensionPlanner, BestValueLeavesNoTraceUnlessApplied) {
  Session run;
  pensionCouple(run);
  ASSERT_EQ(run.num("T1032", "lineF", 0), 20000);
  const std::string before = run.dump();
  run("plan open pension\n");
  const std::vector<double> family = familyAtPoints(run);
  ASSERT_EQ(family.size(), 21u);
  const auto [x, sum] = bestValue(run);
  EXPECT_GE(x, 0);
  EXPECT_LE(x, 20000);
  // No point of the chart has a lower family balance than the one found.
  for (double f : family) EXPECT_LE(sum, f + 0.005);
  run("plan close\n");
  EXPECT_EQ(run.dump(), before);
}

TEST(PensionPlanner, ApplyOnAFiledReturnStampsTheAmendment) {
  Session run;
  pensionCouple(run);
  run.e->findField("returnNetfiled", "ID", 0, 0)->setFieldValue("2018-03-01");
  run("clock 2018-04-10 09:00\nplan open pension\n");
  const auto best = linesWith(run("plan best\n"), "best: ");
  ASSERT_EQ(best.size(), 1u);
  const double x = std::stod(best[0].substr(6));
  run("answer yes\nplan apply\nplan close\n");
  EXPECT_NEAR(run.num("T1032", "lineG", 0), x, 0.005);
  EXPECT_FALSE(run.e->saved);
  EXPECT_EQ(run.e->getText("returnAmended", "ID", 0, 0), "2018-04-10");
  EXPECT_EQ(run.e->getText("returnAmended", "ID", 0, 1), "");
}

// ---- the chart's arithmetic

TEST(ChartGrid, SliderStepsValuesAndTheCombinedCurve) {
  using namespace planner;
  EXPECT_EQ(scrollRateFor(1000, true), 1);
  EXPECT_EQ(scrollRateFor(1500, true), 2);   // the RRSP chart rounds
  EXPECT_EQ(scrollRateFor(1500, false), 1);  // the others truncate
  EXPECT_EQ(scrollRateFor(2000, false), 2);

  // Balances 100, 90, ..., -100 at inputs 0, 100, ..., 2,000.
  std::vector<ChartPoint> pts;
  for (int i = 0; i < kPoints; ++i) pts.push_back({100.0 * i, 100 - 10.0 * i, 0, 0});
  struct Case {
    double value, family;
    int k;
  };
  for (const Case& c : {Case{0, 100, 0}, Case{100, 90, 1}, Case{125, 87.5, 1}, Case{2000, -100, 20},
                        Case{140, 86, 1}, Case{160, 84, 2}}) {
    SCOPED_TRACE(c.value);
    const AtInput at = valuesAt(pts, c.value, 100);
    EXPECT_TRUE(at.shown);
    EXPECT_EQ(at.k, c.k);
    EXPECT_DOUBLE_EQ(at.family, c.family);
    EXPECT_DOUBLE_EQ(at.marginal, 0.1);
  }
  EXPECT_FALSE(valuesAt(pts, 2100, 100).shown);  // past the last point nothing is shown
  EXPECT_DOUBLE_EQ(yValue(pts, -50), 105);       // below all points: the line through the first two
  EXPECT_DOUBLE_EQ(yValue(pts, 300), 70);        // on a point
  EXPECT_DOUBLE_EQ(yValue(pts, 1950), -100);     // past point 19: point 20's
  EXPECT_EQ(bestPoint(pts), 20);

  // A range of 0: every point at one input; nothing outside the 21 is read.
  std::vector<ChartPoint> flat(kPoints, ChartPoint{0, 5, 5, 0});
  const AtInput at = valuesAt(flat, 0, 0);
  EXPECT_TRUE(at.shown);
  EXPECT_EQ(at.family, 5);
  EXPECT_EQ(yValue(flat, 0), 5);
}

}  // namespace
}  // namespace qbl
