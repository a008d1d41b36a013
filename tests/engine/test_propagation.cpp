// The calculation graph: what a store propagates, in which order, to which
// copies, provinces and returns, and what it shows on the status line.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/fixture.h"

namespace qbl {
namespace {

using testing::calcCount;
using testing::calcLog;
using testing::FixtureEngine;

void setReviewed(Taxpayer& t) {
  t.returnReviewed = true;
  t.reviewDone = true;
  t.barcodeReviewDone = true;
}

bool reviewKept(const Taxpayer& t) { return t.returnReviewed && t.reviewDone && t.barcodeReviewDone; }
bool reviewCleared(const Taxpayer& t) { return !t.returnReviewed && !t.reviewDone && !t.barcodeReviewDone; }

// ---- the change test and the review state

TEST(PropagationChangeTest, TextsCompareTextsAmountsCompareNumbers) {
  const struct {
    const char* form;
    const char* field;
    bool noAutoClear;
    const char* before;
    const char* after;
    const char* destination;  // calcLog entry of the field's destination
    bool propagates;
    bool reviewCleared;
  } cases[] = {
      {"WS", "a", false, "100", "100", "WS#0.b", false, false},
      {"WS", "a", false, "100", "100.00", "WS#0.b", false, false},
      {"WS", "a", false, "100", "250", "WS#0.b", true, true},
      {"WS", "a", false, "0", "", "WS#0.b", false, false},  // both numbers 0
      {"WS", "name", false, "X", "", "WS#0.name_copy", true, true},
      {"WS", "name", false, "X", "X", "WS#0.name_copy", false, false},
      // A partnership number is compared as text: a leading zero is a change.
      {"WS", "partnership", false, "123", "0123", "WS#0.partnership_copy", true, true},
      // Every store of a noAutoClear field propagates; the review state
      // follows its display.
      {"T4", "box14", true, "100", "100", "T4#0.box14_1", true, false},
      {"T4", "box14", true, "0", "", "T4#0.box14_1", true, true},
  };
  for (const auto& c : cases) {
    FixtureEngine fx;
    FieldData& f = fx.field(c.form, c.field);
    f.noAutoClear = c.noAutoClear;
    f.setFieldValue(c.before);
    setReviewed(fx->tp(0));
    calcLog.clear();
    f.setFieldValue(c.after);
    const std::string what = std::string(c.field) + " " + c.before + " -> '" + c.after + "'";
    EXPECT_EQ(calcCount(c.destination), c.propagates ? 1 : 0) << what;
    EXPECT_TRUE(c.reviewCleared ? reviewCleared(fx->tp(0)) : reviewKept(fx->tp(0))) << what;
  }
}

// A rule giving its amount as a text the field already holds leaves it as it
// is and recomputes nothing; another text is stored, and carried on only when
// its amount differs.
TEST(PropagationChangeTest, ARulesTextTheAmountAlreadyHoldsIsNotStoredAgain) {
  const struct {
    const char* from;  // the amount flat depends on
    const char* value;
    const char* display;
    double twice;
    bool recomputed;
  } steps[] = {
      {"50", "12.5", "12.50", 25, true},  // from empty
      {"60", "12.5", "12.50", 25, false},
      {"150", "0", "", 0, true},
      {"160", "0", "", 0, false},
      {"70", "12.5", "12.50", 25, true},
      {"110", "12.50", "12.50", 25, false},  // another text of the same amount
  };
  FixtureEngine fx;
  for (const auto& s : steps) {
    setReviewed(fx->tp(0));
    calcLog.clear();
    const std::uint64_t changes = fx->changeCount;
    fx.enter("WS", "flat_from", s.from);
    const FieldData& flat = fx.field("WS", "flat");
    EXPECT_EQ(flat.value.str(), s.value) << "from " << s.from;
    EXPECT_EQ(flat.fieldDispValue(), s.display) << "from " << s.from;
    EXPECT_EQ(flat.numValue, s.twice / 2) << "from " << s.from;
    EXPECT_EQ(fx.num("WS", "flat_twice"), s.twice) << "from " << s.from;
    EXPECT_EQ(calcCount("WS#0.flat_twice"), s.recomputed ? 1 : 0) << "from " << s.from;
    // The entry changes every time; flat and its double only with a new amount.
    EXPECT_EQ(fx->changeCount - changes, s.recomputed ? 3u : 1u) << "from " << s.from;
  }
}

TEST(PropagationChangeTest, ReviewStateOfTheFieldsOwnReturnOnly) {
  FixtureEngine fx;
  setReviewed(fx->tp(0));
  setReviewed(fx->tp(1));
  fx.enter("T4", "box14", "700", 0, 1);
  EXPECT_TRUE(reviewKept(fx->tp(0)));
  EXPECT_TRUE(reviewCleared(fx->tp(1)));
}

TEST(PropagationChangeTest, BeforeTheLinksAreLiveAStoreReachesNoDestination) {
  FixtureEngine fx;
  fx->calculation_inited = false;
  calcLog.clear();
  fx.field("T4", "box14").setFieldValue("500");
  EXPECT_DOUBLE_EQ(fx.num("T4", "box14"), 500);
  EXPECT_TRUE(calcLog.empty());
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 0);
}

TEST(PropagationChangeTest, BeforeTheMainWindowIsUpTheReviewStateAndStatusStay) {
  FixtureEngine fx;
  fx->initDone = false;
  setReviewed(fx->tp(0));
  fx.platform.statuses.clear();
  fx.field("T4", "box14").setFieldValue("500");
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 500);
  EXPECT_TRUE(reviewKept(fx->tp(0)));
  EXPECT_TRUE(fx.platform.statuses.empty());
}

// ---- order

TEST(PropagationOrder, ADestinationsOwnDestinationsComeBeforeTheNextDestination) {
  FixtureEngine fx;
  calcLog.clear();
  fx.enter("WS", "a", "5");
  EXPECT_EQ(calcLog, (std::vector<std::string>{"WS#0.b", "WS#0.d", "WS#0.c"}));
  EXPECT_DOUBLE_EQ(fx.num("WS", "b"), 6);
  EXPECT_DOUBLE_EQ(fx.num("WS", "d"), 60);
  EXPECT_DOUBLE_EQ(fx.num("WS", "c"), 7);
}

// What the benchmarks count per edit: fields recomputed, and fields whose value changed.
TEST(PropagationCounts, RecomputedAndChangedFields) {
  FixtureEngine fx;
  const struct {
    const char* text;
    std::uint64_t recomputed, changed;
  } cases[] = {
      {"5", 3, 4},   // a, then b, d and c recomputed and changed
      {"5", 0, 0},   // the same amount again: nothing moves
      {"5.00", 0, 0},  // the same amount written otherwise
      {"2.50", 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::uint64_t recomputed = fx->calcCount, changed = fx->changeCount;
    fx.enter("WS", "a", c.text);
    EXPECT_EQ(fx->calcCount - recomputed, c.recomputed);
    EXPECT_EQ(fx->changeCount - changed, c.changed);
  }
}

// ---- provinces

std::set<std::string> provincialFormsComputed() {
  std::set<std::string> out;
  for (const std::string& e : calcLog) {
    const auto hash = e.find('#');
    if (e.ends_with(".line1")) out.insert(e.substr(0, hash));
  }
  return out;
}

TEST(PropagationProvinces, OnlyTheResidenceAndTheJurisdictionsOfT2203) {
  const struct {
    const char* province;
    const char* selfEmploy;
    const char* t2203Field;
    const char* t2203Value;
    std::set<std::string> computed;
  } cases[] = {
      // The twins (AB428MJ) are computed on the change only where a return
      // is filed in several jurisdictions, whichever jurisdictions have a part.
      {"ON", "", "", "", {"ON428", "ON-WSA"}},
      {"AB", "", "", "", {"AB428"}},
      {"AB", "MJ", "", "", {"AB428", "AB428MJ"}},
      {"ON", "MJ", "line5218", "2000", {"ON428", "ON-WSA", "AB428", "AB428MJ"}},
      {"ON", "MJ", "column2_AB", "1", {"ON428", "ON-WSA", "AB428", "AB428MJ"}},
      {"ON", "MJ", "line5219", "2000", {"ON428", "ON-WSA", "BC428", "AB428MJ"}},
      // Without self-employment in several jurisdictions T2203 is not read.
      {"ON", "", "line5218", "2000", {"ON428", "ON-WSA"}},
      {"", "", "", "", {}},
  };
  for (const auto& c : cases) {
    FixtureEngine fx;
    fx.field("ID", "dec31_province").setFieldValue(c.province);
    fx.field("ID", "self_employ_province").setFieldValue(c.selfEmploy);
    if (*c.t2203Field) fx.field("T2203", c.t2203Field).setFieldValue(c.t2203Value);
    calcLog.clear();
    fx.enter("T4", "box14", "1000");
    EXPECT_EQ(provincialFormsComputed(), c.computed)
        << c.province << " " << c.selfEmploy << " " << c.t2203Field;
  }
}

// A twin left behind holds what computing it on every change would have
// given whenever anything reads it: a calculation, a form looked up, a walk
// over the return's forms; in either return of a couple; and it is computed
// again on changes once its jurisdiction has a part in the return.
TEST(PropagationProvinces, ATwinLeftBehindIsUpToDateWhenRead) {
  FixtureEngine fx;
  fx->addSpouseReturn();
  for (int ret : {0, 1}) {
    fx.field("ID", "dec31_province", 0, ret).setFieldValue("ON");
    fx.enter("T4", "box14", "1000", 0, ret);
  }
  calcLog.clear();
  fx.enter("T4", "box14", "2500", 0, 0);
  fx.enter("T4", "box14", "3000", 0, 1);
  EXPECT_EQ(provincialFormsComputed(), (std::set<std::string>{"ON428", "ON-WSA"}));
  // A calculation that reads it (in use, as the entry puts it).
  fx.setUsed("AB428MJ", true, 0);
  fx.field("T2203", "column2_AB", 0, 0).setFieldValue("7");
  EXPECT_DOUBLE_EQ(fx.num("T2203", "part5_AB", 0, 0), 2500);
  // Looked up by name.
  EXPECT_DOUBLE_EQ(fx.num("AB428MJ", "line1", 0, 1), 3000);
  // A walk over the forms (saving, printing, filing).
  fx.enter("T4", "box14", "3500", 0, 0);
  fx.enter("T4", "box14", "4000", 0, 1);
  int walked = 0;
  for (const auto& f : fx->tp(1).allForms)
    if (f->formName == "AB428MJ") {
      EXPECT_DOUBLE_EQ(f->copy(0)->field("line1")->numValue, 4000);
      ++walked;
    }
  EXPECT_EQ(walked, 1);
  EXPECT_DOUBLE_EQ(fx.num("AB428MJ", "line1", 0, 0), 3500);

  // The return comes to file in several jurisdictions: the twins left
  // behind are brought up to date with that change, before anything asks.
  const FieldData& held = fx.field("AB428MJ", "line1", 0, 0);
  fx.enter("T4", "box14", "4500", 0, 0);
  fx.field("ID", "self_employ_province", 0, 0).setFieldValue("MJ");
  EXPECT_DOUBLE_EQ(held.numValue, 4500);
  // And computed on the change again.
  calcLog.clear();
  fx.enter("T4", "box14", "5000", 0, 0);
  EXPECT_TRUE(provincialFormsComputed().contains("AB428MJ"));
  EXPECT_DOUBLE_EQ(held.numValue, 5000);
}

TEST(PropagationProvinces, WhileClearingOnlyTheVisitedProvinces) {
  FixtureEngine fx;
  fx->currProvince = "AB";
  fx->visitedProvince.addProv("on");
  fx->visitedProvince.addProv("BC");
  ValueGuard<bool> clearing(fx->clearing, true);
  calcLog.clear();
  fx.field("T4", "box14").setFieldValue("1000");
  // Neither the residence nor "ON-WSA" of a visited province counts.
  EXPECT_EQ(provincialFormsComputed(), (std::set<std::string>{"ON428", "BC428", "AB428MJ"}));
  EXPECT_DOUBLE_EQ(fx.num("BC428", "line1"), 1000);
  EXPECT_DOUBLE_EQ(fx.num("AB428", "line1"), 0);
}

TEST(PropagationProvinces, VisitedProvincesKeepTwoLetterCodesOnce) {
  VisitedProvince v;
  for (const char* code : {"on", "ON", "Ontario", "", "bc"}) v.addProv(code);
  ASSERT_EQ(v.count(), 2);
  EXPECT_EQ(v.at(0), "ON");
  EXPECT_EQ(v.at(1), "BC");
  const struct {
    const char* form;
    bool found;
  } cases[] = {{"ON428MJ", true}, {"on479", true}, {"BC428", true}, {"ON-WSA", false},
               {"ABIL", false},   {"AB428", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(v.found(c.form), c.found) << c.form;
  v.reset();
  EXPECT_EQ(v.count(), 0);
  EXPECT_FALSE(v.found("ON428"));
}

// ---- spouse fields

TEST(PropagationSpouse, ComputedOnlyForJointReturnsAndNotWhileClearing) {
  FixtureEngine fx;
  fx.enter("T4", "box14", "30000", 0, 1);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line236", 0, 1), 30000);
  // Single: the taxpayer's spouse fields keep their value.
  EXPECT_DOUBLE_EQ(fx.num("ID", "spouse_net_income", 0, 0), 0);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line116", 0, 0), 0);

  fx->addSpouseReturn();
  EXPECT_DOUBLE_EQ(fx.num("ID", "spouse_net_income", 0, 0), 30000);
  fx.enter("T4", "box14", "45000", 0, 1);
  EXPECT_DOUBLE_EQ(fx.num("ID", "spouse_net_income", 0, 0), 45000);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line116", 0, 0), 45000);
  // The other way round: the spouse's line 116 reads the taxpayer's net income.
  fx.enter("T4", "box14", "52000", 0, 0);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line116", 0, 1), 52000);

  {
    ValueGuard<bool> clearing(fx->clearing, true);
    fx.field("T4", "box14", 0, 1).setFieldValue("1000");
  }
  EXPECT_DOUBLE_EQ(fx.num("T1", "line236", 0, 1), 1000);
  EXPECT_DOUBLE_EQ(fx.num("ID", "spouse_net_income", 0, 0), 45000);
}

// ---- copies

TEST(PropagationCopies, AChangeInALaterCopyRecomputesTheFieldInEveryCopy) {
  FixtureEngine fx;
  fx.addCopies("T4", 4);
  for (int c = 0; c < 3; ++c) fx.enter("T4", "box14", std::to_string(100 * (c + 1)), c);

  calcLog.clear();
  fx.enter("T4", "box14", "400", 3);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(calcCount("T4#" + std::to_string(c) + ".box14_1"), 1) << c;
  EXPECT_EQ(calcCount("T1#0.line101"), 1);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 1000);
  for (int c = 0; c < 4; ++c) EXPECT_DOUBLE_EQ(fx.num("T4", "total", c), 1000) << c;

  calcLog.clear();
  fx.enter("T4", "box14", "150");
  EXPECT_EQ(calcCount("T4#0.box14_1"), 1);
  for (int c = 1; c < 4; ++c) EXPECT_EQ(calcCount("T4#" + std::to_string(c) + ".box14_1"), 0) << c;
  EXPECT_EQ(calcCount("T1#0.line101"), 1);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 1050);
}

TEST(PropagationCopies, AStandAloneFormRecomputesOnlyTheChangedCopy) {
  FixtureEngine fx;
  fx.addCopies("T4", 4);
  for (int c = 0; c < 3; ++c) fx.enter("T4", "box14", std::to_string(100 * (c + 1)), c);
  (*fx).current().form("T4")->copiesStandAlone = true;

  calcLog.clear();
  fx.enter("T4", "box14", "400", 3);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(calcCount("T4#" + std::to_string(c) + ".box14_1"), 0) << c;
  EXPECT_EQ(calcCount("T4#3.box14_1"), 1);
  // What leaves the form still follows.
  EXPECT_EQ(calcCount("T1#0.line101"), 1);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 1000);
}

TEST(PropagationCopies, AShareChangeReappliesTheAmountsOfItsCopy) {
  FixtureEngine fx;
  fx.addCopies("T5", 3);
  fx.enter("T5", "box13", "200");
  fx.enter("T5", "box13", "1,000", 2);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line121"), 1200);

  fx.enter("T5", "percentage", "60", 2);
  FieldData& box13 = fx.field("T5", "box13", 2);
  EXPECT_DOUBLE_EQ(box13.numValue, 600);
  EXPECT_EQ(box13.fieldValue().asText(), "1000");
  EXPECT_DOUBLE_EQ(box13.fieldRoundValue().asNumber(), 600);
  EXPECT_EQ(box13.dispValue, "1,000.00");
  EXPECT_DOUBLE_EQ(fx.num("T1", "line121"), 800);
  EXPECT_DOUBLE_EQ(fx.num("T5", "box13", 0), 200) << "another copy's share is its own";

  fx.enter("T5", "percentage", "25", 2);
  EXPECT_DOUBLE_EQ(box13.numValue, 250);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line121"), 450);
}

TEST(PropagationCopies, AShareBackFromZeroRecoversTheFullAmount) {
  FixtureEngine fx;
  fx.enter("T5", "box13", "1000");
  FieldData& share = fx.field("T5", "percentage_internal");
  share.setFieldValue("0");
  EXPECT_DOUBLE_EQ(fx.num("T5", "box13"), 0);
  EXPECT_EQ(fx.field("T5", "box13").dispValue, "");
  EXPECT_DOUBLE_EQ(fx.num("T1", "line121"), 0);
  // The blank display must not lose the amount.
  share.setFieldValue("40");
  EXPECT_DOUBLE_EQ(fx.num("T5", "box13"), 400);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line121"), 400);
}

// ---- chart rows

TEST(PropagationChart, ACellCallsItsRowMethodWithItsRow) {
  const struct {
    const char* cell;
    const char* prefix;
    int row;
  } cases[] = {
      {"chart1_col3B_line10", "chart1_col3B_line", 10},
      {"chart1_col3B_line3", "chart1_col3B_line", 3},
      {"chart1_col3A_line7", "chart1_col3A_line", 7},
      {"chart2_line12", "chart2_line", 12},
      {"chart2_line05", "chart2_line", 5},
  };
  for (const auto& c : cases) {
    const auto [prefix, row] = chartRowOf(c.cell);
    EXPECT_EQ(prefix, c.prefix) << c.cell;
    EXPECT_EQ(row, c.row) << c.cell;
  }

  FixtureEngine fx;
  calcLog.clear();
  fx.enter("GST370", "rate", "5");
  EXPECT_EQ(calcCount("GST370#0.chart1_col3B_line(10)"), 1);
  EXPECT_EQ(calcCount("GST370#0.chart1_col3B_line(3)"), 1);
  EXPECT_DOUBLE_EQ(fx.num("GST370", "chart1_col3B_line10"), 50);
  EXPECT_DOUBLE_EQ(fx.num("GST370", "chart1_col3B_line3"), 15);
}

// ---- readers of calculation methods

TEST(PropagationReaders, SumCountAndMaximumOverTheCopies) {
  FixtureEngine fx;
  fx.addCopies("T4", 3);
  fx.field("T4", "box14", 0).setFieldValue("-5");
  fx.field("T4", "box14", 1).setFieldValue("-2");
  fx.addCopies("T2125", 3);
  fx.field("T2125", "line1", 0).setFieldValue("100");
  fx.field("T2125", "line1", 2).setFieldValue("0");

  FormData& t1 = *fx->tp(0).form("T1")->copy(0);
  CalcFieldGuard computing(fx->currCalculationField, &fx.field("T1", "line101"));
  EXPECT_DOUBLE_EQ(t1.fieldMaxValue("box14", "T4"), 0) << "never below 0";
  EXPECT_DOUBLE_EQ(t1.fieldSumValue("box14", "T4"), -7);
  EXPECT_DOUBLE_EQ(t1.fieldSumValue("lineL", "T1139"), 0) << "a child form with no copies";
  EXPECT_DOUBLE_EQ(t1.fieldSumValue("box14", "NOSUCH"), 0);
  EXPECT_DOUBLE_EQ(t1.fieldMaxValue("nosuch", "T4"), 0);
  // Copies whose value text is not empty: "100" and "0", not the third.
  EXPECT_DOUBLE_EQ(t1.fieldCountValue("line1", "T2125"), 2);
  // No form name: the calculation field's own form type (T1 line101 = -5 - 2).
  EXPECT_DOUBLE_EQ(t1.fieldSumValue("line101"), -7);

  fx.field("T4", "box14", 2).setFieldValue("7");
  EXPECT_DOUBLE_EQ(t1.fieldMaxValue("box14", "T4"), 7);
}

TEST(PropagationReaders, ReadersUseTheReturnOfTheFieldBeingComputed) {
  FixtureEngine fx;
  fx.field("T4", "box14", 0, 1).setFieldValue("900");
  FormData& t1 = *fx->tp(0).form("T1")->copy(0);
  CalcFieldGuard computing(fx->currCalculationField, &fx.field("T1", "line101", 0, 1));
  EXPECT_DOUBLE_EQ(t1.fieldSumValue("box14", "T4"), 900);
}

TEST(PropagationReaders, AnUndeclaredSourceOrNoCalculationReadsNothing) {
  FixtureEngine fx;
  fx.enter("T1", "line130", "300");
  FormData& t1 = *fx->tp(0).form("T1")->copy(0);
  EXPECT_TRUE(t1.fieldValue("line130").isNull()) << "outside a calculation";
  CalcFieldGuard computing(fx->currCalculationField, &fx.field("T1", "line150"));
  EXPECT_DOUBLE_EQ(t1.fv("line130"), 300);
  EXPECT_TRUE(t1.fieldValue("line208").isNull()) << "line150 does not declare line208";
  EXPECT_DOUBLE_EQ(t1.fv("line208"), 0);
}

// ---- status line

TEST(PropagationStatus, CalculatingOncePerChangeAndNothingDuringABulkOperation) {
  FixtureEngine fx;
  fx.platform.statuses.clear();
  fx.enter("T4", "box14", "1000");
  EXPECT_EQ(fx.platform.statuses, (std::vector<std::string>{"Calculating...", ""}));

  fx.platform.statuses.clear();
  {
    BatchGuard batch(fx->inBatch, true);
    fx.field("T4", "box14").setFieldValue("2000");
  }
  EXPECT_TRUE(fx.platform.statuses.empty());
  EXPECT_DOUBLE_EQ(fx.num("T1", "line236"), 2000);
  EXPECT_EQ(fx->counter, 0);
}

// A message sent while a change runs is what the line shows once it ends,
// in place of the clearing; a store that changes nothing calculates nothing
// and leaves the line as it is; the next change clears it.
TEST(PropagationStatus, AMessageOfAChangeStaysUntilTheNextChange) {
  struct Platform : HeadlessPlatform {
    std::function<void()> whileCalculating;
    void status(const std::string& text) override {
      HeadlessPlatform::status(text);
      if (text == "Calculating..." && whileCalculating) std::exchange(whileCalculating, nullptr)();
    }
  } platform;
  Engine e(testing::configOf(QBL_TEST_DATA_DIR, platform, testing::makeFixtureForm));
  e.startUp();
  e.initDone = true;
  auto enter = [&e](const char* text) { ASSERT_TRUE(e.enterValue(*e.findField("box14", "T4", 0, 0), text).accepted); };
  platform.statuses.clear();
  platform.whileCalculating = [&e] { e.info("Box 14 was capped."); };
  enter("1000");
  EXPECT_EQ(platform.statuses, (std::vector<std::string>{"Calculating...", "Box 14 was capped.", "Box 14 was capped."}));
  enter("1000");
  EXPECT_EQ(platform.statuses.size(), 3u) << "a store of the same amount touched the line";
  enter("2000");
  EXPECT_EQ(platform.statuses, (std::vector<std::string>{"Calculating...", "Box 14 was capped.", "Box 14 was capped.",
                                                         "Calculating...", ""}));
}

// ---- deep chains and loops

TEST(PropagationDeep, AChainOfThirtyThousandRoundsSettles) {
  FixtureEngine fx;
  fx.platform.statuses.clear();
  fx.enter("CARRY", "target", "30000");
  EXPECT_DOUBLE_EQ(fx.num("CARRY", "count"), 30000);
  EXPECT_FALSE(fx->propagationStopped());
  EXPECT_EQ(fx->counter, 0);
  EXPECT_EQ(fx.platform.statuses, (std::vector<std::string>{"Calculating...", ""}));
  // Lowering the target settles at once: the count is capped, not counted down.
  fx.enter("CARRY", "target", "12");
  EXPECT_DOUBLE_EQ(fx.num("CARRY", "count"), 12);
}

TEST(PropagationDeep, ALoopThatNeverSettlesIsStoppedAndReported) {
  FixtureEngine fx;
  fx.platform.statuses.clear();
  ::testing::internal::CaptureStderr();
  fx.enter("LOSS", "start", "1");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fx->propagationStopped());
  EXPECT_NE(err.find("LOSS+loop"), std::string::npos) << err;
  EXPECT_DOUBLE_EQ(fx.num("LOSS", "loop"), Engine::kMaxNesting);
  EXPECT_EQ(fx->counter, 0);
  EXPECT_EQ(fx->currCalculationField, nullptr);
  EXPECT_EQ(fx.platform.statuses,
            (std::vector<std::string>{"Calculating...", "", "Calculation stopped: a loop of fields did not settle."}));

  // Later changes compute as usual and report nothing.
  fx.platform.statuses.clear();
  fx.enter("T4", "box14", "250");
  EXPECT_FALSE(fx->propagationStopped());
  EXPECT_DOUBLE_EQ(fx.num("T1", "line236"), 250);
  EXPECT_EQ(fx.platform.statuses, (std::vector<std::string>{"Calculating...", ""}));
  fx.enter("LOSS", "start", "0");
  EXPECT_FALSE(fx->propagationStopped());
  EXPECT_DOUBLE_EQ(fx.num("LOSS", "loop"), Engine::kMaxNesting);
}

}  // namespace
}  // namespace qbl
