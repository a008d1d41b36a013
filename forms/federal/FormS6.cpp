// Form "S6": Schedule 6, working income tax benefit. Page 1 decides who may
// claim and adds up the working income and the adjusted net income of the
// person (column 1) and of the eligible spouse (column 2); page 2 phases the
// basic amount and the disability supplement in with working income and out
// with adjusted family net income, by the federal set of parameters or the
// province's own (the jurisdiction table), into line 42, which T1 line 453 takes.
#include <algorithm>

#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "forms/provincial/witb.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

// Every province and territory without a set of its own.
constexpr WitbParameters kFederal = {
    .threshold = witbFlat(3000),
    .phaseInRate = witbFlat(25),
    .maximum = witbFamily(1894, 1043),
    .phaseOutThreshold = witbFamily(16348, 11838),
    .phaseOutRate = witbFlat(15),
    .supplementThreshold = 1150,
    .supplementRate = witbFlat(25),
    .supplementMaximum = 521,
    .supplementPhaseOut = witbFamily(28975, 18791),
    .supplementOutRate = 15,
    .supplementOutRateShared = 7.5,
};

constexpr int kAdultAge = 19;                 // younger at the end of the year: no claim without a family
constexpr double kFullTimeMonthsAllowed = 3;  // more months of full-time study: no claim
constexpr double kScholarshipExemption = 500;

// ---------------------------------------------------------------- fields

constexpr FieldDef kFields[] = {
    // Working values, on no page.
    {"forceSave", FT_NUMBER, "", "", 0, 0, 0, "1"},
    {"eligible", FT_NUMBER, "", "", 0, 0, 0},
    {"spouse_line382_yes", FT_TEXT, "", "", 0, 0, -1, nullptr, FF_SPOUSE},
    {"spouseNonEligible", FT_TEXT},
    {"spouse_spouseNonEligible", FT_TEXT, "", "", 0, 0, -1, nullptr, FF_SPOUSE},

    // Page 1.
    headed("Identification and other information",
           {"self_in_prison", FT_TEXT, "You were confined to a prison or a similar institution for 90 days or more",
            "", 1, ST_MARK}),
    choice("line381", {"line381_yes", FT_TEXT, "You had an eligible dependant on December 31, 2017 - Yes", "381", 1,
                       ST_MARK}),
    choice("line381",
           {"line381_no", FT_TEXT, "You had an eligible dependant on December 31, 2017 - No", "381", 1, ST_MARK}),
    choice("line382",
           {"line382_yes", FT_TEXT, "You had an eligible spouse on December 31, 2017 - Yes", "382", 1, ST_MARK}),
    choice("line382",
           {"line382_no", FT_TEXT, "You had an eligible spouse on December 31, 2017 - No", "382", 1, ST_MARK}),
    headed("Working income", innerColumn({"line3_col1", FT_MONEY, "Employment income (you)", "3", 1})),
    innerColumn({"line3_col2", FT_MONEY, "Employment income (your eligible spouse)", "3", 1, 0, -1, nullptr,
                 FF_SPOUSE}),
    innerColumn({"line383", FT_MONEY, "Taxable scholarships (you)", "383", 1}),
    innerColumn({"line384", FT_MONEY, "Taxable scholarships (your eligible spouse)", "384", 1, 0, -1, nullptr,
                 FF_SPOUSE}),
    innerColumn({"line5_col1", FT_MONEY, "Net self-employment income (you)", "5", 1, ST_NEGATIVE}),
    innerColumn({"line5_col2", FT_MONEY, "Net self-employment income (your eligible spouse)", "5", 1, ST_NEGATIVE, -1,
                 nullptr, FF_SPOUSE}),
    innerColumn({"line385", FT_MONEY, "Working income exempt from tax (you)", "385", 1}),
    innerColumn({"line386", FT_MONEY, "Working income exempt from tax (your eligible spouse)", "386", 1, 0, -1,
                 nullptr, FF_SPOUSE}),
    innerColumn({"line7_col1", FT_MONEY, "Working income (you)", "7", 1, ST_NEGATIVE}),
    innerColumn({"line387", FT_MONEY, "Working income (your eligible spouse)", "387", 1, ST_NEGATIVE}),
    outerColumn({"line8", FT_MONEY, "Family working income", "8", 1, ST_NEGATIVE}),
    headed("Adjusted net income", innerColumn({"line9_col1", FT_MONEY, "Net income (you)", "9", 1})),
    innerColumn({"line9_col2", FT_MONEY, "Net income (your eligible spouse)", "9", 1}),
    innerColumn({"line388", FT_MONEY, "Income exempt from tax (you)", "388", 1}),
    innerColumn({"line389", FT_MONEY, "Income exempt from tax (your eligible spouse)", "389", 1, 0, -1, nullptr,
                 FF_SPOUSE}),
    innerColumn({"line11_col1", FT_MONEY, "UCCB and RDSP amounts repaid (you)", "11", 1}),
    innerColumn({"line11_col2", FT_MONEY, "UCCB and RDSP amounts repaid (your eligible spouse)", "11", 1}),
    innerColumn({"line12_col1", FT_MONEY, "Subtotal (you)", "12", 1}),
    innerColumn({"line12_col2", FT_MONEY, "Subtotal (your eligible spouse)", "12", 1}),
    innerColumn({"line13_col1", FT_MONEY, "UCCB and RDSP income (you)", "13", 1}),
    innerColumn({"line13_col2", FT_MONEY, "UCCB and RDSP income (your eligible spouse)", "13", 1}),
    innerColumn({"line14_col1", FT_MONEY, "Adjusted net income (you)", "14", 1}),
    innerColumn({"line390", FT_MONEY, "Adjusted net income (your eligible spouse)", "390", 1}),
    outerColumn({"line15", FT_MONEY, "Adjusted family net income", "15", 1}),
    headed("Claims", choice("line391", {"line391_yes", FT_TEXT, "You claim the basic working income tax benefit - Yes",
                                        "391", 1, ST_MARK})),
    choice("line391", {"line391_no", FT_TEXT, "You claim the basic working income tax benefit - No", "391", 1,
                       ST_MARK}),
    choice("line392", {"line392_yes", FT_TEXT, "You are eligible for the disability amount - Yes", "392", 1, ST_MARK}),
    choice("line392", {"line392_no", FT_TEXT, "You are eligible for the disability amount - No", "392", 1, ST_MARK}),
    choice("line394", {"line394_yes", FT_TEXT, "Your eligible spouse is eligible for the disability amount - Yes",
                       "394", 1, ST_MARK}),
    choice("line394", {"line394_no", FT_TEXT, "Your eligible spouse is eligible for the disability amount - No",
                       "394", 1, ST_MARK}),
    headed("Eligibility", choice("q1", {"q1_yes", FT_TEXT, "You were a resident of Canada throughout 2017 - Yes", "",
                                        1, ST_MARK})),
    choice("q1", {"q1_no", FT_TEXT, "You were a resident of Canada throughout 2017 - No", "", 1, ST_MARK}),
    choice("q2", {"q2_yes", FT_TEXT,
                  "You were 19 or older on December 31, 2017, or lived with your spouse or your child - Yes", "", 1,
                  ST_MARK}),
    choice("q2", {"q2_no", FT_TEXT,
                  "You were 19 or older on December 31, 2017, or lived with your spouse or your child - No", "", 1,
                  ST_MARK}),
    choice("q3", {"q3_yes", FT_TEXT, "You were a full-time student for more than 13 weeks in 2017 - Yes", "", 1,
                  ST_MARK}),
    choice("q3", {"q3_no", FT_TEXT, "You were a full-time student for more than 13 weeks in 2017 - No", "", 1,
                  ST_MARK}),

    // Page 2: the basic amount.
    headed("Basic WITB", innerColumn({"line16", FT_MONEY, "Family working income counted", "16", 2, ST_NEGATIVE})),
    innerColumn({"line17", FT_MONEY, "Working income threshold", "17", 2, 0, -1,
                 amountText<kFederal.threshold.neither>}),
    innerColumn({"line18", FT_MONEY, "Line 16 minus line 17 (if negative, enter \"0\")", "18", 2}),
    innerColumn({"line19", FT_PERCENT, "Phase-in rate", "19", 2, 0, 1, amountText<kFederal.phaseInRate.neither>}),
    innerColumn({"line20", FT_MONEY, "Line 18 multiplied by the rate on line 19", "20", 2}),
    innerColumn({"line21", FT_MONEY, "Maximum basic amount", "21", 2}),
    noRow({"line22_1", FT_MONEY, "Line 20 or line 21, whichever is less", "22", 2}),
    outerColumn({"line22", FT_MONEY, "Line 20 or line 21, whichever is less", "22", 2}),
    innerColumn({"line23", FT_MONEY, "Adjusted family net income (line 15)", "23", 2}),
    innerColumn({"line24", FT_MONEY, "Phase-out threshold", "24", 2}),
    innerColumn({"line25", FT_MONEY, "Line 23 minus line 24 (if negative, enter \"0\")", "25", 2}),
    innerColumn({"line26", FT_PERCENT, "Phase-out rate", "26", 2, 0, 1, amountText<kFederal.phaseOutRate.neither>}),
    noRow({"line27_1", FT_MONEY, "Line 25 multiplied by the rate on line 26", "27", 2}),
    outerColumn({"line27", FT_MONEY, "Line 25 multiplied by the rate on line 26", "27", 2}),
    outerColumn({"line28", FT_MONEY, "Basic WITB: line 22 minus line 27 (if negative, enter \"0\")", "28", 2}),

    // Page 2: the disability supplement.
    headed("WITB disability supplement",
           innerColumn({"line29", FT_MONEY, "Your working income counted", "29", 2, ST_NEGATIVE})),
    innerColumn({"line30", FT_MONEY, "Working income threshold", "30", 2, 0, -1,
                 amountText<kFederal.supplementThreshold>}),
    innerColumn({"line31", FT_MONEY, "Line 29 minus line 30 (if negative, enter \"0\")", "31", 2}),
    innerColumn({"line32", FT_PERCENT, "Phase-in rate", "32", 2, 0, 1, amountText<kFederal.supplementRate.neither>}),
    innerColumn({"line33", FT_MONEY, "Line 31 multiplied by the rate on line 32", "33", 2}),
    noRow({"line34_1", FT_MONEY, "Line 33, at most the maximum supplement", "34", 2}),
    outerColumn({"line34", FT_MONEY, "Line 33, at most the maximum supplement", "34", 2}),
    innerColumn({"line35", FT_MONEY, "Adjusted family net income counted", "35", 2}),
    innerColumn({"line36", FT_MONEY, "Phase-out threshold", "36", 2}),
    innerColumn({"line37", FT_MONEY, "Line 35 minus line 36 (if negative, enter \"0\")", "37", 2}),
    innerColumn({"line38", FT_PERCENT, "Phase-out rate", "38", 2, 0, 1}),
    noRow({"line39_1", FT_MONEY, "Line 37 multiplied by the rate on line 38", "39", 2}),
    outerColumn({"line39", FT_MONEY, "Line 37 multiplied by the rate on line 38", "39", 2}),
    outerColumn({"line40", FT_MONEY, "WITB disability supplement: line 34 minus line 39 (if negative, enter \"0\")",
                 "40", 2}),
    headed("Total", outerColumn({"line41", FT_MONEY, "Basic WITB (line 28)", "41", 2})),
    outerColumn({"line42", FT_MONEY, "Working income tax benefit: line 40 plus line 41", "42", 2}),
};

// The entered spouse amounts a typed 0 shows on.
constexpr const char* kKeptZero[] = {"line3_col2", "line384", "line385", "line388", "line5_col2", "line386", "line389"};

// The statements and partnership slips whose self-employment income counts as
// working income, in the order they are added.
constexpr const char* kSelfEmploymentForms[] = {"T1163", "T1164", "T1273", "T1274", "T2042",
                                                "T2121", "T2125", "T5013", "T5013_", "T5013A_"};

// Column 2 from the spouse's own form (joint returns): spouse field, the
// spouse's column-1 field of the same amount.
constexpr std::pair<const char*, const char*> kSpouseAmounts[] = {
    {"line3_col2", "line3_col1"}, {"line384", "line383"}, {"line5_col2", "line5_col1"},
    {"line386", "line385"},       {"line389", "line388"},
};

// ---------------------------------------------------------------- plain lines

constexpr Rule kRules[] = {
    // Page 1, column 1.
    {"line3_col1", RuleOp::Sum, {"T1+line101", "T1+line104"}},
    {"line7_col1", RuleOp::Sum, {"line3_col1", "line383", "line5_col1", "line385"}},
    {"line9_col1", RuleOp::Net, {"T1+line236", "S3+line5230"}},
    {"line11_col1", RuleOp::Sum, {"T1+line213", "APPENDIX+line232_23"}},
    {"line12_col1", RuleOp::Sum, {"line9_col1", "line388", "line11_col1"}},
    {"line13_col1", RuleOp::Sum, {"T1+line117", "T1+line125"}},
    {"line14_col1", RuleOp::Net, {"line12_col1", "line13_col1"}},
    {"line12_col2", RuleOp::Sum, {"line9_col2", "line389", "line11_col2"}},
    {"line8", RuleOp::Sum, {"line7_col1", "line387"}},
    {"line15", RuleOp::Sum, {"line14_col1", "line390"}},
    // Page 2, the basic amount.
    {"line18", RuleOp::Net, {"line16", "line17"}},
    {"line20", RuleOp::Product, {"line18", "line19"}},
    {"line22", RuleOp::Sum, {"line22_1"}},
    {"line23", RuleOp::Sum, {"line15"}},
    {"line25", RuleOp::Net, {"line23", "line24"}},
    {"line27_1", RuleOp::Product, {"line25", "line26"}},
    {"line27", RuleOp::Sum, {"line27_1"}},
    {"line28", RuleOp::Net, {"line22", "line27"}},
    // Page 2, the disability supplement.
    {"line31", RuleOp::Net, {"line29", "line30"}},
    {"line33", RuleOp::Product, {"line31", "line32"}},
    {"line34", RuleOp::Sum, {"line34_1"}},
    {"line37", RuleOp::Net, {"line35", "line36"}},
    {"line39_1", RuleOp::Product, {"line37", "line38"}},
    {"line39", RuleOp::Sum, {"line39_1"}},
    {"line40", RuleOp::Net, {"line34", "line39"}},
    {"line41", RuleOp::Sum, {"line28"}},
    {"line42", RuleOp::Sum, {"line40", "line41"}},
};

class FormS6 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    field("eligible")->setFieldValue("1");
    // Every person claims the basic amount until the box is cleared.
    field("line391_yes")->setFieldValue("X");
    // No marital status yet: no eligible spouse until a status box says so.
    field("spouseNonEligible")->setFieldValue("1");
    field("line21")->setFieldValue(formatFixed(kFederal.maximum.neither, 0));
    field("line24")->setFieldValue(formatFixed(kFederal.phaseOutThreshold.neither, 0));
    field("line36")->setFieldValue(formatFixed(kFederal.supplementPhaseOut.neither, 0));
    field("line38")->setFieldValue(formatFixed(kFederal.supplementOutRate, 0));
    for (const char* name : kKeptZero) field(name)->noAutoClear = true;
  }
  int printNum() override {
    const FieldData* f = field("line42");
    return f && f->numValue != 0 ? 0 : -1;
  }
  void Form_Change(FieldData& f) override;

  bool ticked(const char* box) const { return !ftext(box).empty(); }
  bool claims(const char* box) const { return ticked(box) && fv("eligible") == 1; }
  // Column 2 counts for an eligible spouse only.
  bool eligibleSpouse() const { return ticked("line382_yes") && ftext("spouseNonEligible").empty(); }
  // The province's own parameters, or the federal set.
  const WitbParameters& parameters() const {
    const WitbParameters* own = ownWitb(province());
    return own ? *own : kFederal;
  }
  double byFamily(WitbByFamily WitbParameters::*p) const {
    return (parameters().*p).pick(ticked("line382_yes"), ticked("line381_yes"));
  }
  // The lines that only the spouse box changes.
  double bySpouse(WitbByFamily WitbParameters::*p) const {
    return (parameters().*p).pick(ticked("line382_yes"), false);
  }

  // ---- page 1
  void eligible_cal() {
    const bool entered = fv("entry_month", "ID") != 0 && fv("entry_day", "ID") != 0;
    const bool left = fv("departure_month", "ID") != 0 && fv("departure_day", "ID") != 0;
    const bool family = ticked("line381_yes") || ticked("line382_yes");
    bool yes = true;
    if (ticked("self_in_prison") || entered || left)
      yes = false;
    else if (fv("DOB_year", "ID") > Engine::currTaxYear - kAdultAge && !family)
      yes = false;
    else if (!ticked("line381_yes") && !ticked("line392_yes") && fv("line328", "S11") > kFullTimeMonthsAllowed)
      yes = false;
    result(yes ? 1 : 0);
  }
  void spouse_line382_yes_cal() { resultText(ftext("line382_yes")); }
  void spouseNonEligible_cal() {
    const bool couple = !ftext("married", "ID").empty() || !ftext("common_law", "ID").empty();
    const bool widowed = !ftext("widowed", "ID").empty() && fv("line5522_1", "APPENDIX") == 1;
    const bool resident = ftext("spouseNonResident", "APPENDIX").empty();
    resultText((couple || widowed) && resident ? "" : "1");
  }
  void spouse_spouseNonEligible_cal() { resultText(ftext("spouseNonEligible")); }
  void line383_cal() {
    if (fieldCountValue("education_amount_eligible", "T4A") != 0) return result(0);
    result(std::max(0.0, fieldSumValue("educationAmount", "T4A") - kScholarshipExemption));
  }
  void line5_col1_cal() {
    double v = 0;
    for (const char* form : kSelfEmploymentForms) v += fieldSumValue("only_income", form);
    result(v);
  }
  // The spouse's own column 1, read in the spouse's form, whose copies of the
  // two boxes are this person's.
  void spouseAmount(const char* own) {
    const bool counts = !ftext("spouse_line382_yes").empty() && ftext("spouse_spouseNonEligible").empty();
    result(counts ? fv(own) : 0.0);
  }
  void line3_col2_cal() { spouseAmount("line3_col1"); }
  void line384_cal() { spouseAmount("line383"); }
  void line5_col2_cal() { spouseAmount("line5_col1"); }
  void line386_cal() { spouseAmount("line385"); }
  void line389_cal() { spouseAmount("line388"); }
  void line387_cal() {
    if (!eligibleSpouse()) return result(0);
    result(fv("line3_col2") + fv("line384") + fv("line5_col2") + fv("line386"));
  }
  void line9_col2_cal() {
    if (!eligibleSpouse()) return result(0);
    result(std::max(0.0, fv("spouse_net_income", "ID") - fv("line5230", "APPENDIX")));
  }
  void line11_col2_cal() {
    if (!eligibleSpouse()) return result(0);
    result(fv("spouse_UCCB_repayment", "ID") + fv("line5538", "APPENDIX"));
  }
  void line13_col2_cal() {
    if (!eligibleSpouse()) return result(0);
    result(fv("spouse_UCCB", "ID") + fv("line5537", "APPENDIX"));
  }
  void line390_cal() {
    if (!eligibleSpouse()) return result(0);
    result(std::max(0.0, fv("line12_col2") - fv("line13_col2")));
  }

  // ---- page 2
  void line16_cal() { result(claims("line391_yes") ? fv("line8") : 0.0); }
  void line17_cal() { result(bySpouse(&WitbParameters::threshold)); }
  void line19_cal() { result(byFamily(&WitbParameters::phaseInRate)); }
  void line21_cal() { result(byFamily(&WitbParameters::maximum)); }
  void line22_1_cal() { result(std::min(fv("line20"), fv("line21"))); }
  void line24_cal() { result(byFamily(&WitbParameters::phaseOutThreshold)); }
  void line26_cal() { result(byFamily(&WitbParameters::phaseOutRate)); }
  void line29_cal() { result(claims("line392_yes") ? fv("line7_col1") : 0.0); }
  void line30_cal() { result(parameters().supplementThreshold); }
  void line32_cal() { result(bySpouse(&WitbParameters::supplementRate)); }
  void line34_1_cal() { result(std::min(fv("line33"), parameters().supplementMaximum)); }
  void line35_cal() { result(claims("line392_yes") ? fv("line15") : 0.0); }
  void line36_cal() { result(byFamily(&WitbParameters::supplementPhaseOut)); }
  void line38_cal() {
    const WitbParameters& p = parameters();
    result(ticked("line394_yes") ? p.supplementOutRateShared : p.supplementOutRate);
  }
};

// Only one person of a couple claims the basic amount.
void FormS6::Form_Change(FieldData& f) {
  keepChoice(f);
  Engine& e = eng();
  const int own = taxpayer().index;
  if (f.fieldName == "line391_yes" && !f.value.empty() && e.taxpayerNumber > 1 &&
      !e.getText("line391_yes", "S6", 0, 1 - own).empty()) {
    e.MsgBox("You cannot claim the credit since your spouse has claimed. (form S6)");
    e.setFieldValue("", "line391_yes", "S6", 0, own);
  }
}

class FormS6s : public FormTypeOf<FormS6> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareRows<Rule>(*this, kRules);
    constexpr std::string_view kProvince = kRuleProvinceSource;
    links("eligible", {"self_in_prison", "ID+DOB_year", "ID+entry_month", "ID+entry_day", "ID+departure_month",
                       "ID+departure_day", "line381_yes", "line382_yes", "line392_yes", "S11+line328"});
    links("spouse_line382_yes", {"line382_yes"});
    links("spouseNonEligible",
          {"ID+married", "ID+common_law", "ID+widowed", "APPENDIX+line5522_1", "APPENDIX+spouseNonResident"});
    links("spouse_spouseNonEligible", {"spouseNonEligible"});
    links("line383", {"T4A+education_amount_eligible", "T4A+educationAmount"});
    for (const char* form : kSelfEmploymentForms) add_field_src("line5_col1", "only_income", form);
    for (const auto& [dest, own] : kSpouseAmounts) links(dest, {"spouse_line382_yes", "spouse_spouseNonEligible", own});
    links("line387", {"line382_yes", "spouseNonEligible", "line3_col2", "line384", "line5_col2", "line386"});
    links("line9_col2", {"line382_yes", "spouseNonEligible", "ID+spouse_net_income", "APPENDIX+line5230"});
    links("line11_col2", {"line382_yes", "spouseNonEligible", "ID+spouse_UCCB_repayment", "APPENDIX+line5538"});
    links("line13_col2", {"line382_yes", "spouseNonEligible", "ID+spouse_UCCB", "APPENDIX+line5537"});
    links("line390", {"line382_yes", "spouseNonEligible", "line12_col2", "line13_col2"});

    links("line16", {"line391_yes", "eligible", "line8"});
    links("line17", {kProvince, "line382_yes"});
    for (const char* line : {"line19", "line21", "line24", "line26", "line36"})
      links(line, {kProvince, "line381_yes", "line382_yes"});
    links("line22_1", {"line20", "line21"});
    links("line29", {"eligible", "line392_yes", "line7_col1"});
    links("line30", {kProvince});
    links("line32", {kProvince, "line382_yes"});
    links("line34_1", {kProvince, "line33"});
    links("line35", {"eligible", "line392_yes", "line15"});
    links("line38", {kProvince, "line394_yes"});
  }
};

const CalcTable& FormS6::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormS6, kRules>(
      CALC(FormS6, eligible), CALC(FormS6, spouse_line382_yes), CALC(FormS6, spouseNonEligible),
      CALC(FormS6, spouse_spouseNonEligible), CALC(FormS6, line383), CALC(FormS6, line5_col1),
      CALC(FormS6, line3_col2), CALC(FormS6, line384), CALC(FormS6, line5_col2), CALC(FormS6, line386),
      CALC(FormS6, line389), CALC(FormS6, line387), CALC(FormS6, line9_col2), CALC(FormS6, line11_col2),
      CALC(FormS6, line13_col2), CALC(FormS6, line390), CALC(FormS6, line16), CALC(FormS6, line17),
      CALC(FormS6, line19), CALC(FormS6, line21), CALC(FormS6, line22_1), CALC(FormS6, line24), CALC(FormS6, line26),
      CALC(FormS6, line29), CALC(FormS6, line30), CALC(FormS6, line32), CALC(FormS6, line34_1), CALC(FormS6, line35),
      CALC(FormS6, line36), CALC(FormS6, line38));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S6", FormS6s);

}  // namespace qbl
