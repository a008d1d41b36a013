// Form "S2": Schedule 2, amounts transferred from the spouse or common-law partner.
// The spouse's amounts are spouse fields: a joint return computes them from the
// spouse's return, a single return takes them as typed, within the limits below.
#include <algorithm>
#include <string>

#include "engine/numtext.h"
#include "forms/federal/federalamounts.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kAgeAmountMax = federal::kAgeAmount;  // line 353
constexpr double kChildAmountMax = 47300;        // line 361: 22 children at 2,150
constexpr double kPensionAmountMax = 2000;       // line 355
constexpr double kDisabilityMax = federal::kDisabilityAmount;  // line 357, spouse 18 or older
constexpr double kDisabilityWithSupplement = federal::kDisabilityWithSupplement;  // line 357, under 18
constexpr double kTuitionMax = 5000;             // line 360
constexpr int kSeniorAge = 65;
constexpr int kAdultAge = 18;
// The lowest federal rate, fixed here rather than read from Schedule 1.
constexpr double kLowestRate = 0.15;

constexpr FieldDef kSpouse(FieldDef d) {
  d.flags |= FF_SPOUSE;
  return d;
}

constexpr FieldDef kFields[] = {
    headed("Amounts transferred from your spouse or common-law partner",
           innerColumn(kSpouse({"line353", FT_MONEY, "Age amount (if your spouse was 65 years of age or older)", "353",
                                1, 0, 0}))),
    innerColumn(kSpouse({"line361", FT_MONEY, "Amount for children born in 2000 or later", "361", 1, 0, 0})),
    innerColumn(kSpouse({"line355", FT_MONEY, "Pension income amount", "355", 1, 0, 0})),
    innerColumn(kSpouse({"line357", FT_MONEY, "Disability amount", "357", 1, 0, 0})),
    innerColumn(kSpouse({"line360", FT_MONEY, "Tuition, education, and textbook amounts transferred", "360", 1, 0, 0})),
    outerColumn({"line6", FT_MONEY, "Total: add lines 353 to 360", "6", 1}),
    headed("Spouse's or common-law partner's income",
           innerColumn(kSpouse({"line7", FT_MONEY, "Spouse's taxable income (line 260 of their return)", "7", 1}))),
    innerColumn(kSpouse({"line8", FT_MONEY, "Spouse's non-refundable tax credits", "8", 1})),
    innerColumn({"line351", FT_MONEY, "Line 7 minus line 8 (if negative, enter \"0\")", "351", 1, 0, 0}),
    outerColumn({"line351_1", FT_MONEY, "Amount from line 351", "", 1}),
    outerColumn({"line10", FT_MONEY, "Line 6 minus line 351_1 (if negative, enter \"0\"; enter on line 326)", "10", 1}),
};

// The spouse's own Schedule 1 credit amounts that absorb the spouse's income.
constexpr const char* kSpouseCredits[] = {"line300", "line308", "line310", "line312", "line317",
                                          "line362", "line395", "line363", "line364", "line398",
                                          "line369", "line313", "line323"};
constexpr const char* kSpouseCreditsQuebec[] = {"line375", "line376", "line378"};

constexpr const char* kMarriageMessage =
    "You must be married or living common-law to claim the credit (form ID).\n"
    "If your marital status changed in this tax year, designate it on form APPENDIX.";
constexpr const char* kBirthMissing = "Date of birth for your spouse on form ID has not been entered.";

class FormS2 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // A typed 0 on the spouse's taxable income shows.
  void init_value() override { field("line7")->noAutoClear = true; }

  int printNum() override {
    const FieldData* f = field("line10");
    return f && f->numValue != 0 ? 0 : -1;
  }

  bool form_validate(FieldData& f) override;

  void line353_cal() { result(fv("line301", "S1")); }
  void line361_cal() { result(fv("line367", "S1")); }
  void line355_cal() { result(fv("line314", "S1")); }
  // The spouse's return mirrors this person's answer that the spouse holds a certificate.
  void line357_cal() {
    if (ftext("spouseT2201_spouse", "APPENDIX").empty()) return resultText("0");
    result(fv("line316", "S1"));
  }
  void line360_cal() {
    if (!ftext("line327_1", "S11").empty()) return resultText("0");
    result(fv("line327", "S11"));
  }
  void line6_cal() {
    const double rate = fv("rateS2", "ID");
    result(fv("line353") * rate + fv("line361") * rate + fv("line355") + fv("line357") + fv("line360"));
  }
  void line7_cal() {
    const double taxable = fv("line260", "T1");
    if (taxable <= fv("col2_line2", "S1")) return result(taxable);
    const double rate = fv("col1_line4", "S1");
    const double tax = quebec() ? fv("line47_QC", "S1") : fv("line44", "S1");
    result(rate != 0 ? tax / rate : 0.0);
  }
  void line8_cal() {
    double v = 0;
    for (const char* f : kSpouseCredits) v += fv(f, "S1");
    if (quebec())
      for (const char* f : kSpouseCreditsQuebec) v += fv(f, "S1");
    result(v + fv("line5120", "RC269"));
  }
  void line351_cal() { result(std::max(0.0, fv("line7") - fv("line8"))); }
  void line351_1_cal() { result(fv("line351")); }
  // In joint returns a person whose own credits already cancel the tax takes nothing.
  void line10_cal() {
    if (eng().taxpayerNumber == 2 && fv("line335_noSpouse", "S1") * kLowestRate >= fv("line404", "S1"))
      return resultText("0");
    result(std::max(0.0, fv("line6") - fv("line351_1")));
  }

 private:
  bool married() const;
};

bool FormS2::married() const {
  Engine& e = eng();
  const int own = taxpayer().index;
  if (!e.getText("married", "ID", 0, own).empty() || !e.getText("common_law", "ID", 0, own).empty() ||
      !e.getText("marriageChange", "APPENDIX", 0, own).empty())
    return true;
  e.setMsgBox(kMarriageMessage);
  return false;
}

bool FormS2::form_validate(FieldData& f) {
  Engine& e = eng();
  const double v = leadingNumber(removeAll(e.validValue, "$"));
  if (v == 0) return true;
  const int own = taxpayer().index;
  const int born = static_cast<int>(e.getNum("spouse_DOB_year", "ID", 0, own));
  auto refuse = [&](const char* message) {
    e.setMsgBox(message);
    return false;
  };
  const std::string& name = f.fieldName;
  if (name == "line353") {
    if (born == 0) return refuse(kBirthMissing);
    if (born > Engine::currTaxYear - kSeniorAge) return refuse("Your spouse must be 65 or older to claim the credit. (Form ID)");
    if (v > kAgeAmountMax) return refuse("Line 353 can't be more than $7,225.");
    return married();
  }
  if (name == "line361")
    return v > kChildAmountMax ? refuse("You can't claim more than 22 children (maximum $2,150 for each child).") : true;
  if (name == "line355") {
    if (v > kPensionAmountMax) return refuse("Line 355 can't be more than $2,000.");
    return married();
  }
  if (name == "line357") {
    if (born == 0) return refuse(kBirthMissing);
    const bool minor = born > Engine::currTaxYear - kAdultAge;
    if (minor && v > kDisabilityWithSupplement) return refuse("Line 357 can't be more than $12,846.");
    if (!minor && v > kDisabilityMax) return refuse("Line 357 can't be more than $8,113.");
    return married();
  }
  if (name == "line360") {
    if (v > kTuitionMax) return refuse("Line 360 can't be more than $5,000.");
    return married();
  }
  if (name == "line7") return married();
  if (name == "line8") {
    if (!married()) return false;
    if (v < e.getNum("line300", "S1", 0, own)) return refuse("Line 8 can't be less than line 300 on S1.");
  }
  return true;
}

class FormS2s : public FormTypeOf<FormS2> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line353", {"S1+line301"});
    links("line361", {"S1+line367"});
    links("line355", {"S1+line314"});
    links("line357", {"S1+line316", "APPENDIX+spouseT2201_spouse"});
    links("line360", {"S11+line327", "S11+line327_1"});
    links("line6", {"line353", "line361", "line355", "line357", "line360", "ID+rateS2"});
    links("line7", {"T1+line260", "S1+col2_line2", "S1+line44", "S1+line47_QC", "S1+col1_line4",
                    "ID+dec31_province_internal"});
    for (const char* f : kSpouseCredits) add_field_src("line8", f, "S1");
    for (const char* f : kSpouseCreditsQuebec) add_field_src("line8", f, "S1");
    links("line8", {"RC269+line5120", "ID+dec31_province_internal"});
    links("line351", {"line7", "line8"});
    links("line351_1", {"line351"});
    links("line10", {"line6", "line351_1", "S1+line335_noSpouse", "S1+line404"});
  }
};

const CalcTable& FormS2::calcTable() const {
  static const CalcTable t = {
      CALC(FormS2, line353), CALC(FormS2, line361), CALC(FormS2, line355), CALC(FormS2, line357),
      CALC(FormS2, line360), CALC(FormS2, line6),   CALC(FormS2, line7),   CALC(FormS2, line8),
      CALC(FormS2, line351), CALC(FormS2, line351_1), CALC(FormS2, line10),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S2", FormS2s);

}  // namespace qbl
