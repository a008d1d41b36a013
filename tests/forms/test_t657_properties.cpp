// Part 3 of T657 over generated returns: random reserves of T2017, gains of
// Schedule 3, earlier deductions, limits and answers. What must hold for
// every return, whatever the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>

#include "forms/federal/t657steps.h"

namespace qbl::t657 {
namespace {

constexpr int kReturns = 3000;
constexpr double kCent = 0.005;

// Amounts a preparer could meet: most often none, else up to `most`.
double amount(std::mt19937& g, double most) {
  std::uniform_int_distribution<int> kind(0, 3);
  if (kind(g) == 0) return 0;
  std::uniform_int_distribution<int> dollars(1, static_cast<int>(most));
  return dollars(g);
}

Inputs generated(std::mt19937& g) {
  Inputs in;
  std::uniform_int_distribution<int> coin(0, 9);
  in.rowA = amount(g, 1200000);
  in.rowB = amount(g, 1200000);
  if (coin(g) == 0) in.rowB = -amount(g, 600000);  // a reserve claimed on a disposition of 2017
  in.rowC = in.rowA + in.rowB;
  in.rowD = amount(g, 1200000);
  in.shares = amount(g, 1000000);
  in.farm = amount(g, 1000000);
  in.foreclosures = coin(g) == 0 ? amount(g, 100000) : 0;
  in.line173 = coin(g) == 0 ? amount(g, 50000) : 0;
  in.chart2 = coin(g) < 3 ? amount(g, 420000) : 0;
  const double taxable = (in.rowC + in.rowD + in.shares + in.farm + in.foreclosures) / 2 + in.line173;
  // The limits: most often the taxable gains, else lowered by losses or other reductions.
  in.annualLimit = std::max(0.0, coin(g) < 7 ? taxable : taxable - amount(g, 300000));
  in.cumulativeLimit = std::max(0.0, coin(g) < 7 ? in.annualLimit : in.annualLimit - amount(g, 300000));
  for (double& off : in.takenOff) off = coin(g) == 0 ? amount(g, 200000) : 0;
  std::uniform_int_distribution<int> answer(0, 2);
  for (int i = 0; i < kStepCount; ++i) {
    const int a = answer(g);
    in.answers[i] = a == 1 ? Answer::Yes : a == 2 || (kEarlierPeriods & stepBit(i)) == 0 ? Answer::No : Answer::Unanswered;
  }
  return in;
}

std::string described(const Inputs& in) {
  std::string s = "A " + std::to_string(in.rowA) + " B " + std::to_string(in.rowB) + " D " + std::to_string(in.rowD) +
                  " shares " + std::to_string(in.shares) + " farm " + std::to_string(in.farm) + " chart2 " +
                  std::to_string(in.chart2) + " line14 " + std::to_string(in.annualLimit) + " line31 " +
                  std::to_string(in.cumulativeLimit) + " answers ";
  for (const Answer a : in.answers) s += a == Answer::Yes ? 'Y' : a == Answer::No ? 'N' : '-';
  return s;
}

// The lines that copy a row of T2017, which the form enters in brackets when below 0.
bool copiesARow(std::string_view line) {
  for (const char* r : {"line35", "line36", "line42", "line43", "line51", "line52", "line60_1", "line68", "line69",
                        "line77_1", "line85_3", "line85_4", "line94_3", "line85_5", "line94_5"})
    if (line == r) return true;
  return false;
}

// Each part's room and the line carrying the last line completed before it.
struct PartLines {
  const char* room;
  const char* before;  // nullptr: part a, nothing before it
};
constexpr PartLines kPartLines[] = {{"line34", nullptr}, {"line41", "line46"}, {"line50", "line55"},
                                    {"line59", "line62"}, {"line67", "line72"}, {"line76", "line79"},
                                    {"line84", "line89"}, {"line93", "line98"}};

TEST(T657Properties, AYesToDFOrHNeverGivesLessThanANo) {
  std::mt19937 g(657);
  for (int n = 0; n < kReturns; ++n) {
    Inputs in = generated(g);
    for (const int part : {3, 5, 7}) {
      in.answers[part] = Answer::Yes;
      const double yes = read(in).lines.deduction;
      in.answers[part] = Answer::No;
      const double no = read(in).lines.deduction;
      ASSERT_GE(yes, no - kCent) << "part " << kSteps[part].question << ": " << described(in);
    }
  }
}

TEST(T657Properties, NoLineNegativeOrAboveItsRoomPlusTheLastLineBefore) {
  std::mt19937 g(6570);
  for (int n = 0; n < kReturns; ++n) {
    const Inputs in = generated(g);
    const Lines lines = read(in).lines;
    for (const auto& [line, v] : lines.v)
      if (!copiesARow(line)) ASSERT_GE(v, -kCent) << line << ": " << described(in);
    for (int i = 0; i < kStepCount; ++i) {
      const double result = lines.line(kSteps[i].result);
      if (!(lines.completed & stepBit(i))) {
        ASSERT_EQ(result, 0) << kSteps[i].result << " of a part not completed: " << described(in);
        continue;
      }
      const PartLines& p = kPartLines[i];
      const double before = p.before ? lines.line(p.before) : 0;
      ASSERT_LE(result, lines.line(p.room) + before + kCent) << kSteps[i].result << ": " << described(in);
    }
  }
}

TEST(T657Properties, TheDeductionIsNeverAboveLine14OrLine31) {
  std::mt19937 g(65700);
  for (int n = 0; n < kReturns; ++n) {
    const Inputs in = generated(g);
    const Lines lines = read(in).lines;
    ASSERT_LE(lines.line("line254"), in.annualLimit + kCent) << described(in);
    ASSERT_LE(lines.line("line254"), in.cumulativeLimit + kCent) << described(in);
    ASSERT_NEAR(lines.line("line254"), lines.deduction, kCent);
  }
}

// The rows of T2017 that hold an amount, each with the periods it can be from.
bool canAllBeFrom(const Inputs& in, int period) {
  for (const Row row : {kRowA, kRowB, kRowD}) {
    const Periods from = periodsOf(in, row);
    if (from != 0 && (from & periodBit(period)) == 0 && from != periodBit(kPeriodOf2017)) return false;
  }
  return true;
}

// Nothing answered: the return files no more than the lines give with every
// row in any one period it can be from (a row below 0 in 2017), and the
// review asks every question of a to f while a row can be an earlier
// period's.
TEST(T657Properties, UnderTheStartingAnswersNeverAboveEveryRowInOnePeriod) {
  std::mt19937 g(657000);
  const Mask partsOf2017 = stepBit(6) | stepBit(7);
  const Mask partsOfPeriod[] = {stepBit(0), stepBit(1), stepBit(2) | stepBit(3), stepBit(4) | stepBit(5)};
  for (int n = 0; n < kReturns; ++n) {
    Inputs in = generated(g);
    for (int i = 0; i < kStepCount; ++i)
      in.answers[i] = (kEarlierPeriods & stepBit(i)) ? Answer::Unanswered : Answer::Yes;
    const Reading r = read(in);
    bool earlier = false;
    for (int period = 0; period < kPeriodOf2017; ++period) {
      if (!canAllBeFrom(in, period)) continue;
      Placement p;
      for (const Row row : {kRowA, kRowB, kRowD}) {
        const Periods from = periodsOf(in, row);
        p.readBy[row] = from == 0 ? 0 : (from & periodBit(period)) ? periodBit(period) : from;
        earlier = earlier || (from & ~periodBit(kPeriodOf2017)) != 0;
      }
      const Lines lines = runSteps(in, partsOfPeriod[period] | partsOf2017, p);
      ASSERT_LE(r.lines.deduction, lines.deduction + kCent) << "period " << period << ": " << described(in);
    }
    if (earlier) ASSERT_EQ(r.asked, kEarlierPeriods) << described(in);
  }
}

// The answers that give every amount a period whose parts read it: each row
// of T2017 holding an amount a period it can be from whose first question is
// yes (or unanswered, while the starting reading places the rows), and part
// g yes for the gains of 2017.
bool everyAmountHasAPeriod(const Inputs& in) {
  constexpr int kFirst[] = {0, 1, 2, 4, 6};
  bool placing = false;
  for (int p = 0; p < kPeriodOf2017; ++p) placing = placing || in.answers[kFirst[p]] == Answer::Unanswered;
  for (const Row row : {kRowA, kRowB, kRowD}) {
    const Periods from = periodsOf(in, row);
    if (from == 0) continue;
    bool read = false;
    for (int p = 0; p < kPeriodCount; ++p) {
      const Answer a = in.answers[kFirst[p]];
      read = read || ((from & periodBit(p)) && (a == Answer::Yes || (placing && a == Answer::Unanswered)));
    }
    if (!read) return false;
  }
  return in.answers[6] == Answer::Yes;
}

// The law's ceiling (ITA 110.6(2.1)): the periods differ only in their rooms
// (375,000 to 417,858, the farm parts to 500,000, less chart 2), so whenever
// lines 14 and 31 fit within the least of them, the deduction is the lesser of
// lines 14 and 31, under the starting answers and under any answers that
// give every amount a period that reads it. No amount is taken off and no
// claim typed: those lower the deduction on purpose.
TEST(T657Properties, WithinEveryPeriodsRoomTheDeductionIsTheLesserOfBothLimits) {
  std::mt19937 g(6570000);
  int starting = 0, answered = 0;
  for (int n = 0; n < 4 * kReturns; ++n) {
    Inputs in = generated(g);
    std::uniform_int_distribution<int> coin(0, 3);
    if (coin(g) == 0) in.rowD = -amount(g, 600000);  // a share reserve claimed on a disposition of 2017
    if (coin(g) == 0) in.rowA = 0;
    in.rowC = in.rowA + in.rowB;
    in.takenOff = {};
    in.claims = {};
    const double taxable =
        std::max(0.0, (in.rowC + in.rowD + in.shares + in.farm + in.foreclosures) / 2 + in.line173);
    in.annualLimit = std::min(in.annualLimit, taxable);
    in.cumulativeLimit = std::min(in.cumulativeLimit, taxable);
    const double least = std::max(0.0, 375000 - in.chart2);
    const double limit = std::min(in.annualLimit, in.cumulativeLimit);
    if (limit > least) continue;
    const bool start = coin(g) == 0;
    if (start)
      for (int i = 0; i < kStepCount; ++i)
        in.answers[i] = (kEarlierPeriods & stepBit(i)) ? Answer::Unanswered : Answer::Yes;
    if (!start && !everyAmountHasAPeriod(in)) continue;
    ++(start ? starting : answered);
    ASSERT_NEAR(read(in).lines.deduction, limit, kCent) << described(in);
  }
  // Enough returns of each kind to mean something.
  EXPECT_GT(starting, 300);
  EXPECT_GT(answered, 300);
}

// A question d or f whose part before it is answered no can't be completed:
// unanswered or answered no, the return files the same.
TEST(T657Properties, AQuestionWhosePartCantBeCompletedChangesNothing) {
  std::mt19937 g(65701);
  for (int n = 0; n < kReturns; ++n) {
    Inputs in = generated(g);
    for (const auto [before, part] : {std::pair{2, 3}, std::pair{4, 5}}) {
      in.answers[before] = Answer::No;
      in.answers[part] = Answer::Unanswered;
      const Reading unanswered = read(in);
      in.answers[part] = Answer::No;
      const Reading no = read(in);
      ASSERT_NEAR(unanswered.lines.deduction, no.lines.deduction, kCent)
          << "part " << kSteps[part].question << ": " << described(in);
      ASSERT_EQ(unanswered.lines.v, no.lines.v) << described(in);
    }
  }
}

}  // namespace
}  // namespace qbl::t657
