// Form "RC381": inter-provincial CPP and QPP contributions, for a person whose
// employment earnings fell under both plans in the year. Part 1 divides the
// year's maximum pensionable earnings and basic exemption between the CPP and
// the QPP in proportion to the earnings under each, works out the
// contributions payable under each plan and the overpayment against those
// deducted on the slips. Parts 3 (CPP, outside Quebec) and 4 (QPP, Quebec)
// turn the contributions deducted back into the earnings they covered and
// charge both shares on the self-employment earnings left; half is deducted.
//
// Schedule 8 decides whether the form applies (its flag RC381); without it the
// two pensionable-earnings lines are 0 and the return reads Schedule 8.
#include <algorithm>
#include <cmath>

#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kMonthlyExemption = 291.6666666666667;  // $3,500 / 12
constexpr double kCppRate = 0.0495;
// The QPP rate follows the same pattern, with kQppRatePercent and kQppSelfEmployedRate to keep in
// step: 10,360 x 0.054 is 559.44, and 559.44 x 100 / 5.4 is 10,360 again.
constexpr double kQppRate = 0.054;
constexpr double kCppRatePercent = 4.95;
constexpr double kQppRatePercent = 5.4;
constexpr double kCppSelfEmployedRate = 0.099;
constexpr double kQppSelfEmployedRate = 0.108;
constexpr double kMonths = 12;
constexpr int kStartAge = 18;     // contributions start the month after
constexpr int kEndAge = 70;       // and stop the month of
constexpr int kElectionAge = 65;  // from this age a person may elect to stop

// ---------------------------------------------------------------- fields

constexpr FieldDef money(const char* name, const char* label, const char* line, int page) {
  // The label and line number are display text only. A rate or yearly amount quoted in a label is
  // not read by the calculation, so a new year's figures have to be changed in the labels as well
  // as in the constants.
  return {name, FT_MONEY, label, line, page};
}
// A working field has no line number of its own. It holds the raw sum, difference or product, and
// the numbered line of the same name without "_1" copies it through an Op::Copy row.
constexpr FieldDef work(const char* name, const char* label, int page) {
  return noRow({name, FT_MONEY, label, "", page});
}

// The fields stand in page order. Each takes its value from the row of kLines with the same name,
// except line5548, line5549 and part3_line4, which have their own _cal methods. A field added here
// needs one or the other, and the names must match exactly because they are plain strings.
constexpr FieldDef kFields[] = {
    // ---- page 1
    headed("Part 1 - Contributions on employment income",
           {"part1_lineA", FT_MONTH, "Number of months of the year under the CPP", "A", 1}),
    {"part1_lineB", FT_MONTH, "Number of months of the year under the QPP", "B", 1},
    money("part1_line1", "Maximum pensionable earnings for the CPP months: $55,300 / 12 x line A", "1", 1),
    money("part1_line2", "Maximum pensionable earnings for the QPP months: $55,300 / 12 x line B", "2", 1),
    money("line5548", "QPP pensionable earnings from employment", "5548", 1),
    money("line5549", "CPP pensionable earnings from employment", "5549", 1),
    money("part1_line5", "Total pensionable earnings: line 5548 plus line 5549", "5", 1),
    headed("CPP contributions on employment income", money("part1_line6", "Amount from line 5549", "6", 1)),
    money("part1_line7", "Amount from line 5", "7", 1),
    {"part1_line8", FT_NUMBER, "CPP share of the pensionable earnings: line 6 divided by line 7", "8", 1, 0, 5},
    money("part1_line9", "Amount from line 1", "9", 1),
    money("part1_line10", "CPP share of the maximum pensionable earnings: line 8 x line 9", "10", 1),
    money("part1_line11", "Line 5549 or line 10, whichever is less", "11", 1),
    {"part1_line12", FT_NUMBER, "Amount from line 8", "12", 1, 0, 5},
    money("part1_line13", "Basic exemption for the CPP months: $3,500 / 12 x line A", "13", 1),
    work("part1_line14_1", "Line 12 x line 13", 1),
    money("part1_line14", "CPP share of the basic exemption: line 12 x line 13", "14", 1),
    money("part1_line15", "CPP contributory earnings: line 11 minus line 14 (if negative, enter \"0\")", "15", 1),
    money("part1_line16", "CPP contributions payable on employment income: line 15 x 4.95%", "16", 1),
    money("line5034", "CPP contributions deducted (box 16 of your T4 slips)", "5034", 1),
    headed("QPP contributions on employment income", money("part1_line18", "Amount from line 2", "18", 1)),
    money("part1_line19", "Amount from line 10", "19", 1),
    money("part1_line20", "Line 18 minus line 19", "20", 1),
    money("part1_line21", "Line 5548 or line 20, whichever is less", "21", 1),
    money("part1_line22", "Basic exemption for the QPP months: $3,500 / 12 x line B", "22", 1),
    money("part1_line23", "Amount from line 14", "23", 1),
    work("part1_line24_1", "Line 22 minus line 23", 1),
    money("part1_line24", "Line 22 minus line 23", "24", 1),
    money("part1_line25", "QPP contributory earnings: line 21 minus line 24 (if negative, enter \"0\")", "25", 1),
    money("part1_line26", "QPP contributions payable on employment income: line 25 x 5.4%", "26", 1),
    money("line5033", "QPP contributions deducted (box 17 of your T4 slips)", "5033", 1),

    // ---- page 2
    headed("Overpayment", money("part1_line28", "Amount from line 5034", "28", 2)),
    money("part1_line29", "Amount from line 5033", "29", 2),
    work("part1_line30_1", "Line 28 plus line 29", 2),
    money("part1_line30", "Total contributions deducted: line 28 plus line 29", "30", 2),
    money("part1_line31", "Amount from line 16", "31", 2),
    money("part1_line32", "Amount from line 26", "32", 2),
    work("part1_line33_1", "Line 31 plus line 32", 2),
    money("part1_line33", "Total contributions payable: line 31 plus line 32", "33", 2),
    money("part1_line34", "Overpayment: line 30 minus line 33 (if negative, enter \"0\")", "34", 2),
    headed("Election to stop contributing (Schedule 8)",
           {"line372", FT_MONTH, "Month the election to stop CPP contributions on self-employment earnings starts",
            "372", 2}),
    {"line374", FT_MONTH, "Month the revocation of an earlier year's election starts", "374", 2},

    // ---- page 3
    headed("Part 3 - CPP contributions on self-employment and other earnings",
           money("part3_line1", "Net self-employment earnings", "1", 3)),
    money("line373", "Employment earnings elected on Form CPT20", "373", 3),
    money("line399", "Other pensionable earnings (Form CPT20)", "399", 3),
    money("part3_line4", "Total self-employment and other earnings (if negative, enter \"0\")", "4", 3),
    money("part3_line5", "CPP contributions deducted (line 5034)", "5", 3),
    money("part3_line6", "Amount from line 5", "6", 3),
    money("part3_line7", "CPP contributions payable on employment income (line 16)", "7", 3),
    work("part3_line8_1", "Line 6 minus line 7", 3),
    money("part3_line8", "CPP overpayment on employment income: line 6 minus line 7", "8", 3),
    money("part3_line9", "Line 5 minus line 8 (if negative, enter \"0\")", "9", 3),
    money("part3_line10", "Pensionable earnings covered: line 9 x 100 / 4.95", "10", 3),
    money("part3_line11", "QPP contributions deducted (line 5033)", "11", 3),
    money("part3_line12", "Amount from line 11", "12", 3),
    money("part3_line13", "QPP contributions payable on employment income (line 26)", "13", 3),
    work("part3_line14_1", "Line 12 minus line 13", 3),
    money("part3_line14", "QPP overpayment on employment income: line 12 minus line 13", "14", 3),
    money("part3_line15", "Line 11 minus line 14 (if negative, enter \"0\")", "15", 3),
    money("part3_line16", "Pensionable earnings covered: line 15 x 100 / 5.4", "16", 3),
    money("part3_line17", "Line 10 plus line 16", "17", 3),
    money("part3_line18", "Maximum pensionable earnings for the CPP months (line 1)", "18", 3),
    money("part3_line19", "CPP share of the basic exemption (line 14)", "19", 3),
    money("part3_line20", "Maximum contributory earnings: line 18 minus line 19", "20", 3),
    money("part3_line21", "Amount from line 17", "21", 3),
    money("part3_line22", "Line 20 minus line 21 (if negative, enter \"0\")", "22", 3),
    money("part3_line23", "Line 4 or line 22, whichever is less", "23", 3),
    money("part3_line24", "Basic exemption not used: line 13 minus line 5 (if negative, enter \"0\")", "24", 3),
    money("part3_line25", "Amount from line 4", "25", 3),
    money("part3_line26", "Amount from line 20", "26", 3),
    work("part3_line27_1", "Line 25 minus line 26", 3),
    money("part3_line27", "Line 25 minus line 26 (if negative, enter \"0\")", "27", 3),
    work("part3_line28_1", "Line 24 minus line 27", 3),
    money("part3_line28", "Line 24 minus line 27 (if negative, enter \"0\")", "28", 3),
    money("part3_line29", "CPP contributory self-employment earnings: line 23 minus line 28", "29", 3),
    money("part3_line30", "Line 29 x 9.9%", "30", 3),
    money("part3_line31", "Overpayment (line 34) x 2", "31", 3),
    money("part3_line32", "CPP contributions payable on self-employment and other earnings: line 30 minus line 31",
          "32", 3),
    money("part3_line33", "Deduction for CPP contributions on self-employment and other earnings: line 32 x 50%",
          "33", 3),

    // ---- page 4
    headed("Part 4 - QPP contributions on self-employment and other earnings (Quebec residents)",
           money("line371_QC", "Net self-employment earnings", "371", 4)),
    money("line373_QC", "Other earnings", "373", 4),
    money("part4_line3", "Total self-employment and other earnings", "3", 4),
    money("part4_line4", "CPP contributions deducted (line 5034)", "4", 4),
    money("part4_line5", "Amount from line 4", "5", 4),
    money("part4_line6", "CPP contributions payable on employment income (line 16)", "6", 4),
    work("part4_line7_1", "Line 5 minus line 6", 4),
    money("part4_line7", "Line 5 minus line 6 (if negative, enter \"0\")", "7", 4),
    money("part4_line8", "Line 4 minus line 7 (if negative, enter \"0\")", "8", 4),
    money("part4_line9", "Pensionable earnings covered: line 8 x 100 / 4.95", "9", 4),
    money("part4_line10", "QPP contributions deducted (line 5033)", "10", 4),
    money("part4_line11", "Amount from line 10", "11", 4),
    money("part4_line12", "QPP contributions payable on employment income (line 26)", "12", 4),
    work("part4_line13_1", "Line 11 minus line 12", 4),
    money("part4_line13", "Line 11 minus line 12 (if negative, enter \"0\")", "13", 4),
    money("part4_line14", "Line 10 minus line 13 (if negative, enter \"0\")", "14", 4),
    money("part4_line15", "Pensionable earnings covered: line 14 x 100 / 5.4", "15", 4),
    money("part4_line16", "Line 9 plus line 15", "16", 4),
    money("part4_line17", "Maximum pensionable earnings for the QPP months (line 2)", "17", 4),
    money("part4_line18", "Basic exemption for the QPP months (line 22)", "18", 4),
    money("part4_line19", "Maximum contributory earnings: line 17 minus line 18", "19", 4),
    money("part4_line20", "Amount from line 16", "20", 4),
    money("part4_line21", "Line 19 minus line 20 (if negative, enter \"0\")", "21", 4),
    money("part4_line22", "Line 3 or line 21, whichever is less", "22", 4),
    money("part4_line23", "Basic exemption not used: line 22 of Part 1 minus line 5 (if negative, enter \"0\")", "23",
          4),
    money("part4_line24", "Amount from line 3", "24", 4),
    money("part4_line25", "Amount from line 19", "25", 4),
    work("part4_line26_1", "Line 24 minus line 25", 4),
    money("part4_line26", "Line 24 minus line 25 (if negative, enter \"0\")", "26", 4),
    work("part4_line27_1", "Line 23 minus line 26", 4),
    money("part4_line27", "Line 23 minus line 26 (if negative, enter \"0\")", "27", 4),
    money("part4_line28", "QPP contributory self-employment earnings: line 22 minus line 27", "28", 4),
    money("part4_line29", "Line 28 x 10.8%", "29", 4),
    money("part4_line30", "Overpayment (line 34) x 2", "30", 4),
    money("part4_line31", "QPP contributions payable on self-employment and other earnings: line 29 minus line 30",
          "31", 4),
    money("part4_line32", "Deduction for QPP contributions on self-employment and other earnings: line 31 x 50%", "32",
          4),
};

// ---------------------------------------------------------------- lines

// The shapes of the form's lines, over keys "field" (this copy) or "FORM+field".
enum class Op {
  Copy,     // a
  Add,      // a + b (+ c)
  Diff,     // a - b, may be negative
  Floor,    // a - b (- c), not below 0
  Lesser,   // a, unless b is smaller
  Times,    // a x k
  Ratio,    // a / b, 0 when b is 0
  Mul,      // a x b
  // Turns contributions back into earnings, so k is a percentage here, whereas Times takes a
  // fraction. Passing 0.0495 instead of 4.95 would make the earnings a hundred times too large.
  Covered,  // a x 100 / k: the earnings contributions at k per cent covered
  Overpaid, // when a (the overpayment) is above 0: b - c, not below 0; else 0
  Twice,    // when a is above 0: a x 2; else 0
  // The operand has no effect on the value, but naming it keeps the line linked to the
  // overpayment. Part 4 uses Twice in the same place, so the two parts treat an overpayment
  // differently.
  Refunded, // 0: the overpayment a is refunded on the return, not netted here
  Monthly,  // a / 12 x b: a yearly amount for b months
  AllSlips, // a summed over every copy of its form
  // The test looks at the amounts in kOutsideEarnings, not at a or b, which is why declareRow has
  // to link those keys separately.
  SelfEmployed,  // with earnings outside employment: a - b, not below 0; else 0
};

// One calculated line of the form. Operands left out stay null and count as 0, so Add and Floor
// work with two or three of them. The members are filled by position, so a row that sets k must
// write nullptr for b and c first. The pointers refer to string literals, which lets the whole
// table be constexpr.
struct Line {
  const char* field;
  Op op;
  const char* a;
  const char* b = nullptr;
  const char* c = nullptr;
  double k = 1;
};

// Splits a key at its "+": "S8+month" reads field month of form S8, while "part1_line5", with no
// plus sign, reads the copy being calculated. A null key gives 0, which is how missing operands
// drop out of sums and differences.
double keyValue(const FormData& copy, const char* key) {
  if (!key) return 0;
  const std::string_view s = key;
  const auto plus = s.find('+');
  return plus == std::string_view::npos ? copy.fv(s) : copy.fv(s.substr(plus + 1), s.substr(0, plus));
}

// What the self-employment parts test: any of these not 0 means earnings to charge.
constexpr const char* kOutsideEarnings[] = {"T1+line122", "T1+line135", "T1+line137",    "T1+line139", "T1+line141",
                                            "T1+line143", "S8+part5_line1", "CPT20+line11", "CPT20+line12"};

// Works out one row and hands the value to result() or resultText(). Neither call names the target
// field, and l.field is not used here, so this must run while the copy is calculating that row's
// field. Whatever is read here must also be linked in declareRow; the two functions change
// together.
void computeRow(const FormData& copy, const Line& l) {
  // All three operands are read before the operation is known, so operations that use only a still
  // get harmless zeros for b and c.
  const double a = keyValue(copy, l.a), b = keyValue(copy, l.b), c = keyValue(copy, l.c);
  switch (l.op) {
    case Op::Copy:
      return copy.result(a);
    case Op::Add:
      return copy.result(a + b + c);
    case Op::Diff:
      return copy.result(a - b);
    case Op::Floor:
      return copy.result(std::max(0.0, a - b - c));
    case Op::Lesser:
      // Both operands must be given: a missing b would count as 0 and win over any positive a.
      return copy.result(b < a ? b : a);
    case Op::Times:
      return copy.result(a * l.k);
    case Op::Ratio:
      return b != 0 ? copy.result(a / b) : copy.resultText("0");
    case Op::Mul:
      return copy.result(a * b);
    case Op::Covered:
      return copy.result(a * 100 / l.k);
    case Op::Overpaid:
      return a > 0 ? copy.result(std::max(0.0, b - c)) : copy.resultText("0");
    case Op::Twice:
      return a > 0 ? copy.result(a * 2) : copy.resultText("0");
    case Op::Refunded:
      return copy.resultText("0");
    case Op::Monthly:
      // A yearly limit of 55,300 for 6 months gives 27,650. The month count is used as it comes,
      // with no cap at 12.
      return copy.result(a / kMonths * b);
    case Op::AllSlips: {
      // The value already read into a is set aside here, since the total over all copies is
      // needed. The key has to be in "FORM+field" form: without a plus sign the whole key would be
      // passed as both the field name and the form name.
      const std::string_view key = l.a;
      const auto plus = key.find('+');
      return copy.result(copy.fieldSumValue(key.substr(plus + 1), key.substr(0, plus)));
    }
    case Op::SelfEmployed:
      for (const char* key : kOutsideEarnings)
        if (keyValue(copy, key) != 0) return copy.result(std::max(0.0, a - b));
      // With no earnings outside employment nothing is charged, whatever a and b hold.
      return copy.resultText("0");
  }
}

// Declares the keys a row depends on, the counterpart of computeRow. Null operands are skipped,
// since there is no field to link.
void declareRow(FormBase& type, const Line& l) {
  for (const char* key : {l.a, l.b, l.c})
    if (key) type.links(l.field, {key});
  if (l.op == Op::SelfEmployed)
    for (const char* key : kOutsideEarnings) type.links(l.field, {key});
}

constexpr Line kLines[] = {
    // ---- part 1
    {"part1_lineA", Op::Copy, "S8+month"},
    {"part1_lineB", Op::Copy, "S8+monthQPP"},
    {"part1_line1", Op::Monthly, "S8+CPPContributionLimit", "part1_lineA"},
    {"part1_line2", Op::Monthly, "S8+CPPContributionLimit", "part1_lineB"},
    {"line5034", Op::AllSlips, "T4+line5034"},
    {"line5033", Op::AllSlips, "T4+line5033"},
    {"part1_line5", Op::Add, "line5548", "line5549"},
    {"part1_line6", Op::Copy, "line5549"},
    {"part1_line7", Op::Copy, "part1_line5"},
    {"part1_line8", Op::Ratio, "part1_line6", "part1_line7"},
    {"part1_line9", Op::Copy, "part1_line1"},
    {"part1_line10", Op::Mul, "part1_line8", "part1_line9"},
    {"part1_line11", Op::Lesser, "line5549", "part1_line10"},
    {"part1_line12", Op::Copy, "part1_line8"},
    {"part1_line13", Op::Times, "part1_lineA", nullptr, nullptr, kMonthlyExemption},
    {"part1_line14_1", Op::Mul, "part1_line12", "part1_line13"},
    {"part1_line14", Op::Copy, "part1_line14_1"},
    {"part1_line15", Op::Floor, "part1_line11", "part1_line14"},
    {"part1_line16", Op::Times, "part1_line15", nullptr, nullptr, kCppRate},
    {"part1_line18", Op::Copy, "part1_line2"},
    {"part1_line19", Op::Copy, "part1_line10"},
    {"part1_line20", Op::Diff, "part1_line18", "part1_line19"},
    {"part1_line21", Op::Lesser, "line5548", "part1_line20"},
    {"part1_line22", Op::Times, "part1_lineB", nullptr, nullptr, kMonthlyExemption},
    {"part1_line23", Op::Copy, "part1_line14"},
    {"part1_line24_1", Op::Diff, "part1_line22", "part1_line23"},
    {"part1_line24", Op::Copy, "part1_line24_1"},
    {"part1_line25", Op::Floor, "part1_line21", "part1_line24"},
    {"part1_line26", Op::Times, "part1_line25", nullptr, nullptr, kQppRate},
    {"part1_line28", Op::Copy, "line5034"},
    {"part1_line29", Op::Copy, "line5033"},
    {"part1_line30_1", Op::Add, "part1_line28", "part1_line29"},
    {"part1_line30", Op::Copy, "part1_line30_1"},
    {"part1_line31", Op::Copy, "part1_line16"},
    {"part1_line32", Op::Copy, "part1_line26"},
    {"part1_line33_1", Op::Add, "part1_line31", "part1_line32"},
    {"part1_line33", Op::Copy, "part1_line33_1"},
    {"part1_line34", Op::Floor, "part1_line30", "part1_line33"},
    {"line372", Op::Copy, "S8+line372"},
    {"line374", Op::Copy, "S8+line374"},
    // ---- part 3
    {"part3_line1", Op::Copy, "S8+part5_line1"},
    {"line373", Op::Copy, "S8+line373"},
    {"line399", Op::Copy, "S8+line399"},
    {"part3_line5", Op::Copy, "line5034"},
    {"part3_line6", Op::Copy, "part3_line5"},
    {"part3_line7", Op::Copy, "part1_line16"},
    {"part3_line8_1", Op::Overpaid, "part1_line34", "part3_line6", "part3_line7"},
    {"part3_line8", Op::Copy, "part3_line8_1"},
    {"part3_line9", Op::Floor, "part3_line5", "part3_line8"},
    {"part3_line10", Op::Covered, "part3_line9", nullptr, nullptr, kCppRatePercent},
    {"part3_line11", Op::Copy, "line5033"},
    {"part3_line12", Op::Copy, "part3_line11"},
    {"part3_line13", Op::Copy, "part1_line26"},
    {"part3_line14_1", Op::Overpaid, "part1_line34", "part3_line12", "part3_line13"},
    {"part3_line14", Op::Copy, "part3_line14_1"},
    {"part3_line15", Op::Floor, "part3_line11", "part3_line14"},
    {"part3_line16", Op::Covered, "part3_line15", nullptr, nullptr, kQppRatePercent},
    {"part3_line17", Op::Add, "part3_line10", "part3_line16"},
    {"part3_line18", Op::Copy, "part1_line1"},
    {"part3_line19", Op::Copy, "part1_line14"},
    {"part3_line20", Op::Floor, "part3_line18", "part3_line19"},
    {"part3_line21", Op::Copy, "part3_line17"},
    {"part3_line22", Op::Floor, "part3_line20", "part3_line21"},
    {"part3_line23", Op::Lesser, "part3_line4", "part3_line22"},
    {"part3_line24", Op::Floor, "part1_line13", "part1_line5"},
    {"part3_line25", Op::Copy, "part3_line4"},
    {"part3_line26", Op::Copy, "part3_line20"},
    {"part3_line27_1", Op::Floor, "part3_line25", "part3_line26"},
    {"part3_line27", Op::Copy, "part3_line27_1"},
    {"part3_line28_1", Op::Floor, "part3_line24", "part3_line27"},
    {"part3_line28", Op::Copy, "part3_line28_1"},
    {"part3_line29", Op::Floor, "part3_line23", "part3_line28"},
    {"part3_line30", Op::Times, "part3_line29", nullptr, nullptr, kCppSelfEmployedRate},
    // Outside Quebec line 448 refunds the overpayment in full.
    {"part3_line31", Op::Refunded, "part1_line34"},
    {"part3_line32", Op::SelfEmployed, "part3_line30", "part3_line31"},
    {"part3_line33", Op::Times, "part3_line32", nullptr, nullptr, 0.5},
    // ---- part 4
    {"line371_QC", Op::Copy, "S8+line371_QC"},
    {"line373_QC", Op::Copy, "S8+line373_QC"},
    {"part4_line3", Op::Add, "line371_QC", "line373_QC"},
    {"part4_line4", Op::Copy, "line5034"},
    {"part4_line5", Op::Copy, "part4_line4"},
    {"part4_line6", Op::Copy, "part1_line16"},
    {"part4_line7_1", Op::Floor, "part4_line5", "part4_line6"},
    {"part4_line7", Op::Copy, "part4_line7_1"},
    {"part4_line8", Op::Overpaid, "part1_line34", "part4_line4", "part4_line7"},
    {"part4_line9", Op::Covered, "part4_line8", nullptr, nullptr, kCppRatePercent},
    {"part4_line10", Op::Copy, "line5033"},
    {"part4_line11", Op::Copy, "part4_line10"},
    {"part4_line12", Op::Copy, "part1_line26"},
    {"part4_line13_1", Op::Floor, "part4_line11", "part4_line12"},
    {"part4_line13", Op::Copy, "part4_line13_1"},
    {"part4_line14", Op::Overpaid, "part1_line34", "part4_line10", "part4_line13"},
    {"part4_line15", Op::Covered, "part4_line14", nullptr, nullptr, kQppRatePercent},
    {"part4_line16", Op::Add, "part4_line9", "part4_line15"},
    {"part4_line17", Op::Copy, "part1_line2"},
    {"part4_line18", Op::Copy, "part1_line22"},
    {"part4_line19", Op::Floor, "part4_line17", "part4_line18"},
    {"part4_line20", Op::Copy, "part4_line16"},
    {"part4_line21", Op::Floor, "part4_line19", "part4_line20"},
    {"part4_line22", Op::Lesser, "part4_line3", "part4_line21"},
    {"part4_line23", Op::Floor, "part1_line22", "part1_line5"},
    {"part4_line24", Op::Copy, "part4_line3"},
    {"part4_line25", Op::Copy, "part4_line19"},
    {"part4_line26_1", Op::Floor, "part4_line24", "part4_line25"},
    {"part4_line26", Op::Copy, "part4_line26_1"},
    {"part4_line27_1", Op::Floor, "part4_line23", "part4_line26"},
    {"part4_line27", Op::Copy, "part4_line27_1"},
    {"part4_line28", Op::Floor, "part4_line22", "part4_line27"},
    {"part4_line29", Op::Times, "part4_line28", nullptr, nullptr, kQppSelfEmployedRate},
    {"part4_line30", Op::Twice, "part1_line34"},
    {"part4_line31", Op::SelfEmployed, "part4_line29", "part4_line30"},
    {"part4_line32", Op::Times, "part4_line31", nullptr, nullptr, 0.5},
};

// One copy of the form. Most lines come from kLines through computeRow; the methods here cover
// what a row cannot express: the Schedule 8 switch, the CPT20 earnings limited by age and
// election, and a sum of three amounts held at 0. The two pensionable-earnings lines feed all of
// Part 1, whose results Parts 3 and 4 reuse.
class FormRC381 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The QPP months start at Schedule 8's preset 12, which no change brings
  // here: the lines reading another form are worked out when the copy starts.
  void init_value() override { eng().calExternalIn(taxpayer(), formName(), std::max(0, copyIndex())); }

  // Depends on the two pensionable-earnings lines alone. Because both are set to 0 when Schedule 8
  // does not call for the form, that case ends in -1 too, even if other lines such as the
  // contributions deducted hold amounts.
  int printNum() override {
    for (const char* name : {"line5548", "line5549"})
      if (const FieldData* f = field(name); f && f->numValue != 0) return 0;
    return -1;
  }

  // Only the exact value 1 turns the form on. Both pensionable-earnings methods must ask this
  // first, since the rest of Part 1 does not test it and simply follows from their zeros.
  bool applies() const { return fv("RC381", "S8") == 1; }

  void line5548_cal() {
    if (!applies()) return resultText("0");
    result(fieldSumValue("line5548_RC381", "T4"));
  }
  // Starts from the T4 total and, for one kind of CPT20 employment, adds earnings from that form
  // up to a maximum for the months in which the person could contribute.
  void line5549_cal() {
    if (!applies()) return resultText("0");
    const double slips = fieldSumValue("line5549_RC381", "T4");
    // Only the text "P" in this CPT20 field leads to the addition; an empty or different entry
    // leaves the slips' total as the answer.
    if (ftext("employment_type3", "CPT20") != "P") return result(slips);
    // Age and election each limit the months, and the tighter one decides. Someone who turns 70 in
    // June and whose election starts in April of the same year gets min(6, 4) = 4 months.
    const double months = std::min(monthsByAge(), monthsByElection());
    result(slips + std::min(fv("T4_employment_income3", "CPT20"), fv("CPPContributionLimit", "S8") / kMonths * months));
  }
  void part3_line4_cal() { result(std::max(0.0, fv("part3_line1") + fv("line373") + fv("line399"))); }

 private:
  // A whole number, so that the comparisons by birth year below are exact. A year of 0 counts as
  // older than 70: monthsByAge() gives 0 and no CPT20 earnings are added.
  int bornIn() const { return static_cast<int>(std::trunc(fv("DOB_year", "ID"))); }
  // The months of the tax year between the 18th and the 70th birthdays.
  double monthsByAge() const {
    // Only years are compared first; the birth month matters just in the two boundary years. For
    // tax year 2017, a birth year after 1999 gives 0 months, 1948 to 1998 gives 12, and one before
    // 1947 gives 0.
    const int born = bornIn(), year = Engine::currTaxYear;
    const double month = fv("DOB_month", "ID");
    if (born > year - kStartAge) return 0;
    // The year of the 18th birthday counts the months after it: born in April gives 12 - 4 = 8,
    // and born in December gives 0.
    if (born == year - kStartAge) return kMonths - month;
    // Must come after the two tests for 18, which have already taken out the younger people; on
    // its own this condition would give them a full year.
    if (born > year - kEndAge) return kMonths;
    // The year of the 70th birthday counts up to and including the birth month, so April gives 4.
    if (born == year - kEndAge) return month;
    return 0;
  }
  // The months before an election to stop contributing (CPT30), or after its
  // revocation, for a person between 65 and 70.
  double monthsByElection() const {
    const int born = bornIn(), year = Engine::currTaxYear;
    // Outside the election ages 12 means "no limit from here", and the smaller count from
    // monthsByAge() decides. For 2017 the election fields are looked at for birth years 1947 to
    // 1952.
    if (born < year - kEndAge || born > year - kElectionAge) return kMonths;
    const double revokeYear = fv("CPT30_revoke_year", "S8"), revokeMonth = fv("CPT30_revoke_month", "S8");
    // A revocation is tested before the election, and once it has both a year and a month the
    // election is no longer looked at. One from an earlier year restores all 12 months; one in
    // March of the tax year leaves 12 - 3 = 9.
    if (revokeYear != 0 && revokeMonth != 0) return revokeYear < year ? kMonths : kMonths - revokeMonth;
    const double electYear = fv("CPT30_year", "S8"), electMonth = fv("CPT30_month", "S8");
    // An election from an earlier year still holds, so no month is left. One made in May of the
    // tax year keeps 5 months. If the year or month is 0 it is treated as not made, and the full
    // 12 apply.
    if (electYear != 0 && electMonth != 0) return electYear < year ? 0 : electMonth;
    return kMonths;
  }
};

// The form type, which holds the dependencies shared by the copies of the form, while FormRC381
// does the calculation for one copy.
class FormRC381s : public FormTypeOf<FormRC381> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // Covers the lines in kLines, so a new row needs no link written by hand. The three lines with
    // their own methods have no row and are linked below.
    declareRows<Line>(*this, kLines);
    links("line5548", {"S8+RC381", "T4+line5548_RC381"});
    // The list includes what monthsByAge() and monthsByElection() read, not just the keys visible
    // in line5549_cal(). A key newly read in any of the three has to be added here too.
    links("line5549", {"S8+RC381", "T4+line5549_RC381", "CPT20+employment_type3", "ID+DOB_year", "ID+DOB_month",
                       "S8+CPT30_revoke_year", "S8+CPT30_revoke_month", "S8+CPT30_year", "S8+CPT30_month",
                       "CPT20+T4_employment_income3", "S8+CPPContributionLimit"});
    links("part3_line4", {"part3_line1", "line373", "line399"});
  }
};

// Joins the rows of kLines with the three handwritten methods. A field with a _cal method must be
// named here, and must not also have a row in kLines, or it would have two sources for its value.
const CalcTable& FormRC381::calcTable() const {
  // Built on the first call and kept for the whole run; all copies share it, which works because
  // it holds no data of a particular copy.
  static const CalcTable t = calcTableWithRows<FormRC381, kLines>(
      CALC(FormRC381, line5548), CALC(FormRC381, line5549), CALC(FormRC381, part3_line4));
  return t;
}

}  // namespace

// The classes sit in the unnamed namespace and cannot be named from other source files, so this
// registration is what makes the form available under "RC381".
QBL_REGISTER_FORM("RC381", FormRC381s);

}  // namespace qbl
