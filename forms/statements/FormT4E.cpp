// Form "T4E": employment insurance benefits slip, one copy per slip. Each copy
// folds its other-information pairs into their boxes and works out its own
// benefit repayment chart; the return's worksheet adds up the repayments.
#include <algorithm>
#include <cmath>

#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// The part of the benefits subject to repayment that is to be repaid.
constexpr double kBenefitRepaymentRate = 0.3;
// Net income above which benefits are repaid.
constexpr double kRepaymentThreshold = 64125;
// Only a slip whose rate is 30 % carries repayable benefits; the rate is
// compared in hundredths of a percent, not as a double.
constexpr long kRepayableRateHundredths = 3000;

// Each code has a field in kInner named "box" plus the code. Adding a code here calls for a
// matching field there.
constexpr const char* kCodes[] = {"18", "24", "26", "27", "30", "33", "35", "36"};
// The same pair count is given to pairRows below; the two must agree. Both trigger_cal and
// add_cal_srcs use this one description, so folding and links cover the same codes.
constexpr SlipPairs kPairs{6, false, kCodes};

constexpr FieldDef kInner[] = {
    {"CRATDDHTML", FT_TEXT},
    {"trigger", FT_MONEY},
    {"box18", FT_MONEY, "Tax-exempt benefits", "18"},
    {"box24", FT_MONEY, "Non-resident tax deducted", "24"},
    {"box26", FT_MONEY, "Other information: box 26", "26"},
    {"box27", FT_MONEY, "Other information: box 27", "27"},
    {"box30", FT_MONEY, "Benefit repayment", "30"},
    {"box33", FT_MONEY, "Other information: box 33", "33"},
    {"box35", FT_MONEY, "Other information: box 35", "35"},
    {"box36", FT_MONEY, "Other information: box 36", "36"},
    {"line119", FT_MONEY, "Employment insurance and other benefits", "119"},
};

constexpr FieldDef kBoxes[] = {
    headed("Slip", {"year", FT_TEXT, "Year", "", 1}),
    {"box7", FT_PERCENT, "Repayment rate", "7", 1},
    {"box14", FT_MONEY, "Total benefits paid", "14", 1},
    {"box15", FT_MONEY, "Regular and other benefits paid", "15", 1},
    {"box17", FT_MONEY, "Employment benefits and support measures", "17", 1},
    {"box20", FT_MONEY, "Refund for benefit repayment", "20", 1},
    {"box21", FT_MONEY, "Repayment rate benefits", "21", 1},
    {"box22", FT_MONEY, "Income tax deducted", "22", 1},
    {"box23", FT_MONEY, "Quebec income tax deducted", "23", 1},
    headed("Recipient and payer", {"box12", FT_SIN, "Social insurance number", "12", 1}),
    {"payer_name1", FT_TEXT, "Payer's name", "", 1},
    {"payer_name2", FT_TEXT, "Payer's name (continued)", "", 1},
};

// The rows are generated, so the heading is set on a local copy inside a lambda that runs at
// compile time; the finished table can then stay constexpr.
constexpr auto kPairRows = [] {
  auto rows = pairRows<6, FT_NUMBER>();
  rows[0].heading = "Other information";
  return rows;
}();

// The captions spell out the threshold and the rate as text. They don't follow
// kRepaymentThreshold, kBenefitRepaymentRate or kRepayableRateHundredths, so a change to those
// needs a change here.
constexpr FieldDef kChart[] = {
    headed("Benefit repayment chart",
           {"repay_eng_line0", FT_MONEY, "Box 15 less box 30 (at the 30% rate only)", "0", 1}),
    {"repay_eng_line1", FT_MONEY, "Net income before adjustments", "1", 1},
    {"repay_eng_line2", FT_MONEY, "Line 1 minus $64,125", "2", 1},
    {"repay_eng_line3", FT_MONEY, "Line 0 or line 2, whichever is less", "3", 1},
    {"repay_eng_line4", FT_MONEY, "Benefits to repay: 30% of line 3", "4", 1},
    // The French chart repeats the English one.
    noRow({"repay_fre_line0", FT_MONEY, "", "", 1}),
    noRow({"repay_fre_line1", FT_MONEY, "", "", 1}),
    noRow({"repay_fre_line2", FT_MONEY, "", "", 1}),
    noRow({"repay_fre_line3", FT_MONEY, "", "", 1}),
    noRow({"repay_fre_line4", FT_MONEY, "", "", 1}),
};

constexpr auto kFields = joinFields(kInner, kBoxes, kPairRows, kChart);

class FormT4E : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void trigger_cal() { foldPairs(*this, kPairs); }
  void box12_cal() { sinBoxCal(*this); }
  // Total benefits of 5,000 with 1,200 exempt give 3,800; an exempt amount above the total gives 0
  // rather than a negative line.
  void line119_cal() { result(std::max(0.0, fv("box14") - fv("box18"))); }

  void repay_eng_line0_cal() {
    if (std::lround(fv("box7") * 10000) != kRepayableRateHundredths) return resultText("0");
    result(std::max(0.0, fv("box15") - fv("box30")));
  }
  void repay_eng_line1_cal() {
    // The floor applies to the whole sum, not to each term, so a deduction can use up any of the
    // three added amounts.
    result(std::max(0.0, fv("line213", "T1") + fv("line234", "T1") + fv("line232_23", "APPENDIX") -
                             fv("line117", "T1") - fv("line125", "T1")));
  }
  // Income at or below the threshold gives 0, so nothing is repaid however large the benefits are.
  void repay_eng_line2_cal() { result(std::max(0.0, fv("repay_eng_line1") - kRepaymentThreshold)); }
  // The repayment base can exceed neither the benefits on this slip nor the income over the
  // threshold.
  void repay_eng_line3_cal() { result(std::min(fv("repay_eng_line0"), fv("repay_eng_line2"))); }
  void repay_eng_line4_cal() { result(fv("repay_eng_line3") * kBenefitRepaymentRate); }
  // The French lines copy the English results instead of working them out again, so the rate test,
  // threshold and floors exist in one place.
  void repay_fre_line0_cal() { result(fv("repay_eng_line0")); }
  void repay_fre_line1_cal() { result(fv("repay_eng_line1")); }
  void repay_fre_line2_cal() { result(fv("repay_eng_line2")); }
  void repay_fre_line3_cal() { result(fv("repay_eng_line3")); }
  void repay_fre_line4_cal() { result(fv("repay_eng_line4")); }
};

class FormT4Es : public FormTypeOf<FormT4E> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareSinBox(*this, "box12");
    // The boxes filled from pairs get their links here, so they have no links of their own below.
    declarePairLinks(*this, kPairs);
    links("line119", {"box14", "box18"});
    links("repay_eng_line0", {"box7", "box15", "box30"});
    // Each key names the same form and field that repay_eng_line1_cal passes to fv, in the order
    // form+field.
    links("repay_eng_line1", {"T1+line213", "T1+line234", "T1+line117", "T1+line125", "APPENDIX+line232_23"});
    links("repay_eng_line2", {"repay_eng_line1"});
    links("repay_eng_line3", {"repay_eng_line0", "repay_eng_line2"});
    links("repay_eng_line4", {"repay_eng_line3"});
    links("repay_fre_line0", {"repay_eng_line0"});
    links("repay_fre_line1", {"repay_eng_line1"});
    links("repay_fre_line2", {"repay_eng_line2"});
    links("repay_fre_line3", {"repay_eng_line3"});
    links("repay_fre_line4", {"repay_eng_line4"});
  }
};

const CalcTable& FormT4E::calcTable() const {
  // A calculation needs its entry here as well as its links above; the five French copies are
  // listed like the rest.
  static const CalcTable t = {
      CALC(FormT4E, trigger),         CALC(FormT4E, box12),           CALC(FormT4E, line119),
      CALC(FormT4E, repay_eng_line0), CALC(FormT4E, repay_eng_line1), CALC(FormT4E, repay_eng_line2),
      CALC(FormT4E, repay_eng_line3), CALC(FormT4E, repay_eng_line4), CALC(FormT4E, repay_fre_line0),
      CALC(FormT4E, repay_fre_line1), CALC(FormT4E, repay_fre_line2), CALC(FormT4E, repay_fre_line3),
      CALC(FormT4E, repay_fre_line4),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4E", FormT4Es);

}  // namespace qbl
