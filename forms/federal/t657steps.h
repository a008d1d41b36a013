// The eight steps of Part 3 of form "T657", one per disposition period, each
// switched on by its question: the table the form computes its lines by, and
// the same steps run on amounts alone. A return starts with every question
// answered yes, which says nothing of the period a reserve of T2017 comes
// from; while they stand so, the form counts each reserve at the steps of one
// period only (`startingReading`), and the review asks for the answers when
// the period changes the deduction.
#pragma once

#include <array>
#include <iterator>
#include <optional>

namespace qbl::t657 {

// How a step's first line starts from its ceiling: whole; less the results of
// the earlier steps switched on, or of the latest of them (both also carried
// to a line of the step); or only once both limits and the step before it
// reach that step's room (then less that step's result).
enum class Start { Whole, LessEarlier, LessLatest, AtLeast };

// One step: its question and boxes, first line, ceiling, result and claim;
// how it starts, with the line that carries what is taken off (or the room
// of the step before); the two lines whose sum (or the lesser, when
// `lesser`) is its result; and its own half of the gains or reserves.
struct Step {
  char question;
  const char* yes;
  const char* no;
  const char* first;
  double ceiling;
  const char* result;
  const char* claim;
  Start start;
  const char* carry;
  std::array<const char*, 2> amount;
  bool lesser;
  const char* gains;
};

// The ceilings are half of the lifetime exemption of each period: before
// 2014 375,000; 2014 400,000; 2015 406,800 (half of 813,600), and 500,000 for
// farm or fishing property disposed of after April 20, 2015; 2016 412,088;
// 2017 417,858.
inline constexpr Step kSteps[] = {
    {'a', "part3a_yes", "part3a_no", "line32", 375000, "line38", "line38_1", Start::Whole, nullptr,
     {"line34", "line37"}, true, "line37"},
    {'b', "part3b_yes", "part3b_no", "line39", 400000, "line47", "line47_1", Start::LessEarlier, "line46",
     {"line45", "line46"}, false, "line44"},
    {'c', "part3c_yes", "part3c_no", "line48", 406800, "line56", "line56_1", Start::LessEarlier, "line55",
     {"line54", "line55"}, false, "line53"},
    {'d', "part3d_yes", "part3d_no", "line57", 500000, "line64", "line64_1", Start::AtLeast, "line50",
     {"line60", "line63"}, true, "line60"},
    {'e', "part3e_yes", "part3e_no", "line65", 412088, "line73", "line73_1", Start::LessEarlier, "line72",
     {"line71", "line72"}, false, "line70"},
    {'f', "part3f_yes", "part3f_no", "line74", 500000, "line81", "line81_1", Start::AtLeast, "line67",
     {"line77", "line80"}, true, "line77"},
    {'g', "part3g_yes", "part3g_no", "line82", 417858, "line90", "line90_1", Start::LessLatest, "line89",
     {"line88", "line89"}, false, "line87"},
    {'h', "part3h_yes", "part3h_no", "line91", 500000, "line99", "line99_1", Start::AtLeast, "line84",
     {"line97", "line98"}, false, "line96"},
};
inline constexpr int kStepCount = static_cast<int>(std::size(kSteps));
constexpr bool takesOff(const Step& s) { return s.start == Start::LessEarlier || s.start == Start::LessLatest; }

// The steps switched on, bit i for kSteps[i].
using Mask = unsigned;
inline constexpr Mask kAllSteps = (1u << kStepCount) - 1;
constexpr Mask stepBit(int i) { return 1u << i; }

// What the steps compute from beside the answers: line k of chart 2, the
// annual (line 14) and cumulative (line 31) gains limits, each step's own
// half of its gains (line 37, 44 ...) and the claim entered at each step.
struct Amounts {
  double chart2 = 0;
  double annualLimit = 0;
  double cumulativeLimit = 0;
  std::array<double, kStepCount> gains{};
  std::array<std::optional<double>, kStepCount> claims{};
};

// Each step's first line, room and result, as the form's lines store them.
struct StepLines {
  std::array<double, kStepCount> first{}, room{}, result{};
};
StepLines runSteps(const Amounts& a, Mask on);

// T1 line 254: the result of the latest step switched on, within both limits.
double deduction(const Amounts& a, Mask on);

// The steps a return with every question answered yes computes by: the
// reserves of T2017 at the steps of one earlier period (the one giving the
// least deduction, the earliest of equals), and the steps of 2017 (g, h).
// `asked` holds the questions whose answers the deduction turns on: those of
// the periods reading a reserve, when they don't all give the same deduction.
struct Reading {
  Mask on = kAllSteps;
  Mask asked = 0;
};
Reading startingReading(const Amounts& a);

}  // namespace qbl::t657
