// Part 3 of form "T657": the eight parts (a to h) of the deduction, one per
// disposition period, each completed when its question is answered yes and,
// for d, f and h, only once both limits and the part before it reach that
// part's room. A part not completed changes nothing and has no lines. The
// form's lines, the starting reading of unanswered questions and the review
// all read this one computation.
#pragma once

#include <array>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qbl::t657 {

// How a part's first line starts from its ceiling: whole (a); less the last
// line completed of the parts before it, which it also carries (b, c, e, g);
// or on top of the part just before it, once that part and both limits reach
// that part's room (d, f, h).
enum class Start { Whole, LessLast, OnTop };

// One part: its question and boxes, first line, ceiling, result, claim and how
// it starts.
struct Step {
  char question;
  const char* yes;
  const char* no;
  const char* first;
  double ceiling;
  const char* result;
  const char* claim;
  Start start;
};

// The ceilings are half of the lifetime exemption of each period: after
// March 18, 2007 and before 2014 375,000; 2014 400,000; 2015 406,800 (half of
// 813,600), and 500,000 for farm or fishing property disposed of after April
// 20, 2015; 2016 412,088; 2017 417,858.
inline constexpr Step kSteps[] = {
    {'a', "part3a_yes", "part3a_no", "line32", 375000, "line38", "line38_1", Start::Whole},
    {'b', "part3b_yes", "part3b_no", "line39", 400000, "line47", "line47_1", Start::LessLast},
    {'c', "part3c_yes", "part3c_no", "line48", 406800, "line56", "line56_1", Start::LessLast},
    {'d', "part3d_yes", "part3d_no", "line57", 500000, "line64", "line64_1", Start::OnTop},
    {'e', "part3e_yes", "part3e_no", "line65", 412088, "line73", "line73_1", Start::LessLast},
    {'f', "part3f_yes", "part3f_no", "line74", 500000, "line81", "line81_1", Start::OnTop},
    {'g', "part3g_yes", "part3g_no", "line82", 417858, "line90", "line90_1", Start::LessLast},
    {'h', "part3h_yes", "part3h_no", "line91", 500000, "line99", "line99_1", Start::OnTop},
};
inline constexpr int kStepCount = static_cast<int>(std::size(kSteps));

// The parts, bit i for kSteps[i].
using Mask = unsigned;
inline constexpr Mask kAllSteps = (1u << kStepCount) - 1;
constexpr Mask stepBit(int i) { return 1u << i; }
// The questions of the periods before 2017 (a to f), which a return starts
// with unanswered.
inline constexpr Mask kEarlierPeriods = (1u << 6) - 1;

// Every line of Part 3 the form computes, in the form's order, then the
// deduction the return claims (line 254 of the return).
inline constexpr const char* kLines[] = {
    "line32", "line33", "line34_1", "line34", "line35", "line36", "line37_1", "line37", "line38",
    "line39", "line40", "line41_1", "line41", "line42", "line43", "line44_1", "line44", "line45", "line46", "line47",
    "line48", "line49", "line50_1", "line50", "line51", "line52", "line53_1", "line53", "line54", "line55", "line56",
    "line57", "line58", "line59_1", "line59", "line60_1", "line60", "line61", "line62", "line63", "line64",
    "line65", "line66", "line67_1", "line67", "line68", "line69", "line70_1", "line70", "line71", "line72", "line73",
    "line74", "line75", "line76_1", "line76", "line77_1", "line77", "line78", "line79", "line80", "line81",
    "line82", "line83", "line84_1", "line84", "line85_0", "line85_1", "line85_2", "line85_3", "line85_4", "line85_5",
    "line85", "line86", "line87_1", "line87", "line88", "line89", "line90",
    "line91", "line92", "line93_1", "line93", "line94_1", "line94_2", "line94_3", "line94_5", "line94", "line95",
    "line96_1", "line96", "line97", "line98", "line99",
    "line254",
};

// The amounts taken off a row of T2017 at a part (entered beside the line).
inline constexpr const char* kTakenOff[] = {"line35_1", "line36_1", "line42_1", "line43_1", "line51_1",
                                            "line52_1", "line60_2", "line68_1", "line69_1", "line77_2",
                                            "line85_11", "line85_12", "line94_11"};
inline constexpr int kTakenOffCount = static_cast<int>(std::size(kTakenOff));

enum class Answer { Unanswered, Yes, No };

// What Part 3 computes from.
struct Inputs {
  double chart2 = 0;           // line k of chart 2
  double annualLimit = 0;      // line 14
  double cumulativeLimit = 0;  // line 31
  // T2017: A farm or fishing property disposed of to a child before April
  // 21, 2015; B the other farm or fishing property; C = A + B; D shares.
  double rowA = 0, rowB = 0, rowC = 0, rowD = 0;
  // Schedule 3 lines 107 (shares), 110 (farm or fishing property), 124
  // (mortgage foreclosures) and 173 of every copy.
  double shares = 0, farm = 0, foreclosures = 0, line173 = 0;
  std::array<double, kTakenOffCount> takenOff{};
  std::array<std::optional<double>, kStepCount> claims{};
  std::array<Answer, kStepCount> answers{};
  bool operator==(const Inputs&) const = default;
};

// The answers as the boxes hold them. A question of a to f is unanswered
// while neither box is ticked; g and h are yes while their yes box is. A
// return no answer was typed in (`typed` false) that holds every yes box
// ticked was saved by the edition that started every question at yes: its
// questions a to f read as unanswered, g and h as they stand.
template <class Ticked>
std::array<Answer, kStepCount> readAnswers(Ticked ticked, bool typed) {
  std::array<Answer, kStepCount> a{};
  bool allYes = true;
  for (const Step& s : kSteps) allYes = allYes && ticked(s.yes);
  for (int i = 0; i < kStepCount; ++i) {
    const Step& s = kSteps[i];
    if ((kEarlierPeriods & stepBit(i)) == 0) {
      a[i] = ticked(s.yes) ? Answer::Yes : Answer::No;
      continue;
    }
    const bool yes = ticked(s.yes) && (typed || !allYes);
    a[i] = yes ? Answer::Yes : ticked(s.no) ? Answer::No : Answer::Unanswered;
  }
  return a;
}

// The periods of Part 3: before 2014 (a), 2014 (b), 2015 (c, with d for farm
// or fishing property disposed of after April 20, 2015), 2016 (e, with f)
// and 2017 (g, with h). Bit p of a Periods for period p.
using Periods = unsigned;
inline constexpr int kPeriodCount = 5;
inline constexpr int kPeriodOf2017 = 4;
inline constexpr int kPeriodOfStep[kStepCount] = {0, 1, 2, 2, 3, 3, 4, 4};
constexpr Periods periodBit(int p) { return 1u << p; }

// The rows of T2017 Part 3 reads: A, B and D (line C is A plus B).
enum Row { kRowA, kRowB, kRowD, kRowCount };

// The periods whose parts read each row. As the form's lines stand, every
// part that names a row reads it, except that a row of B or D below 0 (a
// reserve claimed on a disposition of 2017) is read by parts g and h alone.
// The starting reading places each row in one period.
struct Placement {
  std::array<Periods, kRowCount> readBy{};
};
Placement asTheLinesStand(const Inputs& in);
// The periods a row can be from: row A a, b or c; row B the parts that read
// line B or C (c, d, e, f, g, h); row D any; a row of B or D below 0 only
// 2017. None for a row of 0.
Periods periodsOf(const Inputs& in, Row row);

// Part 3 computed with the parts in `on` asked yes: every line (a part not
// completed has none), the parts completed and the deduction.
struct Lines {
  std::map<std::string, double, std::less<>> v;
  Mask completed = 0;
  double last = 0;       // the last line completed of the result lines
  double deduction = 0;  // `last`, at most line 14 and line 31
  double line(std::string_view name) const {
    const auto it = v.find(name);
    return it == v.end() ? 0 : it->second;
  }
};
// Each row of T2017 is read by the parts of the periods `rows` gives it.
Lines runSteps(const Inputs& in, Mask on, const Placement& rows);
inline Lines runSteps(const Inputs& in, Mask on) { return runSteps(in, on, asTheLinesStand(in)); }

// Part 3 as the return files it. A question d or f whose part before it was
// answered no can't be completed and reads as no; while the first question
// of a period (a, b, c, e) is answered, an unanswered d or f reads as yes
// (it changes the deduction only where its part is completed, and a yes
// never gives less). Every first question answered: the lines as they
// stand. Otherwise the starting reading: each row of T2017 placed in one of
// the periods it can be from whose first question (g for 2017) is not no,
// the parts of the periods used and those answered yes completed, and the
// least deduction over the placements. `asked` holds the questions of a to
// f unanswered while T2017 holds a row that can be an earlier period's.
struct Reading {
  Mask on = 0;
  Mask asked = 0;
  Placement rows;
  Lines lines;
};
Reading read(const Inputs& in);

}  // namespace qbl::t657
