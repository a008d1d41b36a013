/*
 * Computes the eight parts of the deduction and decides which of them count while questions are
 * unanswered. The answers are first settled into masks; then the parts run once with the rows as
 * they stand, or once for each placement of rows A, B and D in single periods, keeping the lowest
 * deduction. Each run starts from an empty result and takes the parts in form order, because a
 * part builds on the last completed result, and d, f and h also test the room and result of the
 * part before them.
 */
#include "forms/federal/t657steps.h"

#include <algorithm>
#include <cmath>

namespace qbl::t657 {

namespace {

double lesser(double a, double b) { return b < a ? b : a; }
double floored(double v) { return std::max(0.0, v); }

// Positions in kSteps, not period numbers: part g is step 6 but period 4.
constexpr int kD = 3, kF = 5, kG = 6, kH = 7;

// The two arrays run in parallel, so the position of the name picks the amount. A name missing
// from kTakenOff takes nothing off.
double takenOff(const Inputs& in, std::string_view name) {
  for (int i = 0; i < kTakenOffCount; ++i)
    if (name == kTakenOff[i]) return in.takenOff[i];
  return 0;
}

// One run of the parts, line by line in the form's order.
class Run {
 public:
  // The inputs are held by reference and must outlive the Run. Results build up in out_, so a Run
  // serves one call of lines().
  Run(const Inputs& in, Mask on, const Placement& rows) : in_(in), on_(on), rows_(rows) {}

  Lines lines() {
    partA();
    partB();
    partC();
    partD();
    partE();
    partF();
    partG();
    partH();
    out_.deduction = lesser(lesser(out_.last, in_.annualLimit), in_.cumulativeLimit);
    out_.v["line254"] = out_.deduction;
    return out_;
  }

 private:
  const Inputs& in_;
  Mask on_;
  Placement rows_;
  Lines out_;

  double set(const char* name, double v) {
    out_.v[name] = v;
    return v;
  }
  double value(Row r) const { return r == kRowA ? in_.rowA : r == kRowB ? in_.rowB : in_.rowD; }
  bool reads(Row r, int period) const { return (rows_.readBy[r] & periodBit(period)) != 0; }
  // A row as a part of `period` reads it, less the amount taken off there; 0
  // where the row is not that period's.
  double row(Row r, int period, const char* off) const {
    // This can go below 0, since half() floors the sum of two rows and not each one: 1,000 less
    // 1,500 beside a row of 2,000 leaves 1,500, half of it 750.
    return reads(r, period) ? value(r) - takenOff(in_, off) : 0;
  }
  // Line C (A plus B) as part c reads it: the rows of 2015 among A and B.
  double rowC(const char* off) const {
    const bool a = reads(kRowA, 2), b = reads(kRowB, 2);
    if (!a && !b) return 0;
    // With both rows read, the given line C is used instead of a fresh sum. The amount taken off
    // comes off once either way.
    const double c = a && b ? in_.rowC : a ? in_.rowA : in_.rowB;
    return c - takenOff(in_, off);
  }
  bool asked(int i) const { return (on_ & stepBit(i)) != 0; }
  bool completed(int i) const { return (out_.completed & stepBit(i)) != 0; }
  // A part's first line (never below 0) and its room after the deductions of
  // earlier years; returns the room.
  double ceiling(int i, const char* first, const char* k, const char* room1, const char* room, double less) {
    // For part b after a result of 375,000, the first line is 400,000 less 375,000, or 25,000;
    // chart 2 at 10,000 then leaves a room of 15,000.
    const double f = set(first, floored(kSteps[i].ceiling - less));
    set(k, in_.chart2);
    set(room1, floored(f - in_.chart2));
    return set(room, floored(f - in_.chart2));
  }
  // A part's half of two rows of T2017.
  double half(const char* line1, double a, const char* line2, double b, const char* sum, const char* halfLine) {
    set(line1, a);
    set(line2, b);
    return set(halfLine, set(sum, floored(a + b)) / 2);
  }
  void complete(int i, double amount) {
    const Step& s = kSteps[i];
    // A claim can lower the result but not raise it. A claim of 0 that is present counts, while an
    // absent one leaves the computed amount.
    if (in_.claims[i]) amount = lesser(amount, *in_.claims[i]);
    set(s.result, amount);
    // Set even when the amount is 0, since reaches() needs to know that the part ran.
    out_.completed |= stepBit(i);
    out_.last = amount;
  }
  // Parts d, f and h: once both limits and the part before them reach that
  // part's room.
  bool reaches(int before, double room, double result) const {
    return completed(before) && in_.annualLimit >= room && in_.cumulativeLimit >= room && result >= room;
  }

  void partA() {
    if (!asked(0)) return;
    const double room = ceiling(0, "line32", "line33", "line34_1", "line34", 0);
    const double gains =
        half("line35", row(kRowA, 0, "line35_1"), "line36", row(kRowD, 0, "line36_1"), "line37_1", "line37");
    complete(0, lesser(room, gains));
  }
  void partB() {
    if (!asked(1)) return;
    // Read before complete() replaces it; 0 when part a did not run. It lowers the first line and
    // is added back below, so results are cumulative: 30,000 from part a and 20,000 here give
    // 50,000.
    const double last = out_.last;
    const double room = ceiling(1, "line39", "line40", "line41_1", "line41", last);
    const double gains =
        half("line42", row(kRowA, 1, "line42_1"), "line43", row(kRowD, 1, "line43_1"), "line44_1", "line44");
    const double within = set("line45", lesser(room, gains));
    complete(1, within + set("line46", last));
  }
  void partC() {
    if (!asked(2)) return;
    const double last = out_.last;
    const double room = ceiling(2, "line48", "line49", "line50_1", "line50", last);
    const double gains =
        half("line51", rowC("line51_1"), "line52", row(kRowD, 2, "line52_1"), "line53_1", "line53");
    const double within = set("line54", lesser(room, gains));
    complete(2, within + set("line55", last));
  }
  void partD() {
    if (!asked(kD) || !reaches(2, out_.line("line50"), out_.line("line56"))) return;
    const double before = out_.line("line56");
    const double room = ceiling(kD, "line57", "line58", "line59_1", "line59", before);
    const double gains = set("line60", floored(set("line60_1", row(kRowB, 2, "line60_2")) / 2));
    const double within = set("line61", lesser(room, gains));
    complete(kD, set("line63", within + set("line62", before)));
  }
  void partE() {
    if (!asked(4)) return;
    // This is the result of part d when that was completed, otherwise that of the latest earlier
    // part completed.
    const double last = out_.last;
    const double room = ceiling(4, "line65", "line66", "line67_1", "line67", last);
    const double gains =
        half("line68", row(kRowB, 3, "line68_1"), "line69", row(kRowD, 3, "line69_1"), "line70_1", "line70");
    const double within = set("line71", lesser(room, gains));
    complete(4, within + set("line72", last));
  }
  void partF() {
    if (!asked(kF) || !reaches(4, out_.line("line67"), out_.line("line73"))) return;
    const double before = out_.line("line73");
    const double room = ceiling(kF, "line74", "line75", "line76_1", "line76", before);
    const double gains = set("line77", floored(set("line77_1", row(kRowB, 3, "line77_2")) / 2));
    const double within = set("line78", lesser(room, gains));
    complete(kF, set("line80", within + set("line79", before)));
  }
  void partG() {
    if (!asked(kG)) return;
    const double last = out_.last;
    const double room = ceiling(kG, "line82", "line83", "line84_1", "line84", last);
    // Each term writes its own line, so the order in which the operands are evaluated does not
    // matter.
    const double sum = set("line85_0", in_.shares) + set("line85_1", in_.farm) + set("line85_2", in_.foreclosures) +
                       set("line85_3", row(kRowB, kPeriodOf2017, "line85_11")) +
                       set("line85_4", row(kRowD, kPeriodOf2017, "line85_12"));
    const double gains = set("line85", set("line85_5", floored(sum)) / 2);
    const double total = set("line87", set("line87_1", gains + set("line86", in_.line173)));
    const double within = set("line88", lesser(room, total));
    complete(kG, within + set("line89", last));
  }
  void partH() {
    if (!asked(kH) || !reaches(kG, out_.line("line84"), out_.line("line90"))) return;
    const double before = out_.line("line90");
    const double room = ceiling(kH, "line91", "line92", "line93_1", "line93", before);
    const double sum = set("line94_1", in_.farm) + set("line94_2", in_.foreclosures) +
                       set("line94_3", row(kRowB, kPeriodOf2017, "line94_11"));
    const double gains = set("line94", set("line94_5", floored(sum)) / 2);
    const double total = set("line96", set("line96_1", gains + set("line95", in_.line173)));
    const double within = set("line97", lesser(room, total));
    complete(kH, within + set("line98", before));
  }
};

// The first question of each period (a, b, c, e, g).
constexpr int kFirstOf[kPeriodCount] = {0, 1, 2, 4, kG};

// Each way of placing the rows in one period each, among `options`; a row
// with no option is read nowhere.
template <class Visit>
void eachPlacement(const std::array<Periods, kRowCount>& options, int row, Placement& p, Visit& visit) {
  if (row == kRowCount) return visit(p);
  // The recursion goes on without an option, so visit runs at least once even when no row has a
  // period.
  if (options[row] == 0) {
    p.readBy[row] = 0;
    return eachPlacement(options, row + 1, p, visit);
  }
  for (int period = 0; period < kPeriodCount; ++period)
    if (options[row] & periodBit(period)) {
      // The same Placement is overwritten from branch to branch, so a visitor must copy what it
      // keeps.
      p.readBy[row] = periodBit(period);
      eachPlacement(options, row + 1, p, visit);
    }
}

}  // namespace

Placement asTheLinesStand(const Inputs& in) {
  constexpr Periods kEarlier = periodBit(0) | periodBit(1) | periodBit(2) | periodBit(3);
  constexpr Periods k2017 = periodBit(kPeriodOf2017);
  Placement p;
  p.readBy[kRowA] = periodBit(0) | periodBit(1) | periodBit(2);
  p.readBy[kRowB] = in.rowB < 0 ? k2017 : periodBit(2) | periodBit(3) | k2017;
  p.readBy[kRowD] = in.rowD < 0 ? k2017 : kEarlier | k2017;
  return p;
}

Periods periodsOf(const Inputs& in, Row row) {
  const double v = row == kRowA ? in.rowA : row == kRowB ? in.rowB : in.rowD;
  // A row of 0 neither raises questions nor multiplies the placements to try.
  if (v == 0) return 0;
  return asTheLinesStand(in).readBy[row];
}

Lines runSteps(const Inputs& in, Mask on, const Placement& rows) { return Run(in, on, rows).lines(); }

Reading read(const Inputs& in) {
  std::array<Answer, kStepCount> answers = in.answers;
  // A part whose part before it is not completed can't be completed.
  if (answers[2] == Answer::No) answers[kD] = Answer::No;
  if (answers[4] == Answer::No) answers[kF] = Answer::No;
  Mask yes = 0, unanswered = 0;
  for (int i = 0; i < kStepCount; ++i) {
    if (answers[i] == Answer::Yes) yes |= stepBit(i);
    if (answers[i] == Answer::Unanswered) unanswered |= stepBit(i) & kEarlierPeriods;
  }
  Reading r;
  bool earlierRow = false;
  for (int row = 0; row < kRowCount; ++row)
    earlierRow = earlierRow || (periodsOf(in, static_cast<Row>(row)) & ~periodBit(kPeriodOf2017)) != 0;
  if (earlierRow) r.asked = unanswered;

  bool firstUnanswered = false;
  for (int p = 0; p < kPeriodOf2017; ++p)
    firstUnanswered = firstUnanswered || answers[kFirstOf[p]] == Answer::Unanswered;
  if (!firstUnanswered) {
    // Only d and f can still be unanswered here.
    r.on = yes | unanswered;
    r.rows = asTheLinesStand(in);
    r.lines = runSteps(in, r.on, r.rows);
    return r;
  }
  Periods open = 0;
  for (int p = 0; p < kPeriodCount; ++p)
    if (answers[kFirstOf[p]] != Answer::No) open |= periodBit(p);
  std::array<Periods, kRowCount> options{};
  for (int row = 0; row < kRowCount; ++row) options[row] = periodsOf(in, static_cast<Row>(row)) & open;
  bool any = false;
  Placement p;
  auto visit = [&](const Placement& placed) {
    Periods used = 0;
    for (const Periods q : placed.readBy) used |= q;
    // Parts answered yes run in every placement; unanswered ones join when their period is used.
    // Row B placed in 2015 turns on both c and d if they are unanswered.
    Mask on = yes;
    for (int i = 0; i < kStepCount; ++i)
      if ((unanswered & stepBit(i)) && (used & periodBit(kPeriodOfStep[i]))) on |= stepBit(i);
    Lines lines = runSteps(in, on, placed);
    // The first run is taken as it is, because r starts at a deduction of 0. Later ones must be
    // lower by more than half a cent, so ties keep the placement tried first, with the oldest
    // periods.
    if (!any || lines.deduction < r.lines.deduction - 0.005) {
      any = true;
      r.on = on;
      r.rows = placed;
      r.lines = std::move(lines);
    }
  };
  // Rows A and B have at most three periods and row D five, so this makes at most 45 runs.
  eachPlacement(options, 0, p, visit);
  return r;
}

}  // namespace qbl::t657
