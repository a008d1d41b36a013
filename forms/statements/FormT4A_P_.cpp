// Form "T4A(P)": CPP or QPP benefits slip, one copy per slip. Besides the
// boxes, each copy counts the months Schedule 8 treats as exempt from CPP
// contributions: disability months, and retirement months covered by an
// election to stop contributing for a person aged 65 to 70.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Turns the slip's boxes into month counts for the contribution rules. Boxes 21 and 23 are first
// carried into CPP and QPP fields; the exempt-month results then add disability months to
// retirement months, once for employment and once for self-employment. Retirement months depend on
// the birth year from ID and on the election fields of S8, so a change on those forms matters here
// too. The reads in the calculations and the links in add_cal_srcs have to stay in step.
constexpr const char* kRecipient = "Recipient's name and address";

constexpr FieldDef kFields[] = {
    {"CRATDDHTML", FT_TEXT},
    {"exemptMonth", FT_NUMBER},
    {"exemptMonthQPP", FT_NUMBER},
    {"exemptMonth_selfEmploy", FT_NUMBER},
    {"box21_CPP", FT_NUMBER},
    {"box21_QPP", FT_NUMBER},
    {"box23_CPP", FT_NUMBER},
    {"box23_QPP", FT_NUMBER},
    headed("Slip", {"year", FT_TEXT, "Year", "", 1}),
    {"QPP", FT_TEXT, "Quebec Pension Plan benefits", "", 1},
    headed("Benefits", {"box20", FT_MONEY, "Taxable CPP/QPP benefits", "20", 1}),
    {"box21", FT_NUMBER, "Number of months: disability", "21", 1},
    {"box22", FT_MONEY, "Income tax deducted", "22", 1},
    {"box23", FT_NUMBER, "Number of months: retirement", "23", 1},
    {"box12", FT_SIN, "Social insurance number", "12", 1},
    {"box13", FT_TEXT, "Year of the benefit start", "13", 1},
    {"box14", FT_MONEY, "Retirement benefit", "14", 1},
    {"box15", FT_MONEY, "Survivor benefit", "15", 1},
    {"box16", FT_MONEY, "Disability benefit", "16", 1},
    {"box17", FT_MONEY, "Child benefit", "17", 1},
    {"box18", FT_MONEY, "Death benefit", "18", 1},
    {"box19", FT_MONEY, "Post-retirement benefit", "19", 1},
    {"benefit_number", FT_TEXT, "Benefit number", "", 1},
    headed(kRecipient, {"recipient1", FT_TEXT, kRecipient, "", 1}),
    {"recipient2", FT_TEXT, kRecipient, "", 1},
    {"recipient3", FT_TEXT, kRecipient, "", 1},
    {"recipient4", FT_TEXT, kRecipient, "", 1},
    {"recipient5", FT_TEXT, kRecipient, "", 1},
    {"recipient6", FT_TEXT, kRecipient, "", 1},
    {"recipient7", FT_TEXT, kRecipient, "", 1},
    {"recipient8", FT_TEXT, kRecipient, "", 1},
};

// Age limits and election years are both measured against this one year, so they move together
// when it changes.
constexpr int kTaxYear = Engine::currTaxYear;

class FormT4A_P_ : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // An empty refusal means the text is accepted. Just the two month boxes are limited, and 12
  // itself passes while 13 is refused.
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (f.fieldName != "box21" && f.fieldName != "box23") return {};
    if (leadingNumber(text) <= 12) return {};
    return {f.fieldName == "box21" ? "Box 21 can't be greater than 12." : "Box 23 can't be greater than 12."};
  }

  void box12_cal() { sinBoxCal(*this); }
  void box21_CPP_cal() { months(fv("box21")); }
  void box21_QPP_cal() { months(fv("box21")); }
  // A slip with QPP filled in puts 0 here and its months in box23_QPP; a blank QPP does the
  // reverse. With box 23 at 7 and QPP filled in, the pair is 0 and 7. Because retirementMonths
  // reads this field, a QPP slip adds no retirement months.
  void box23_CPP_cal() { months(ftext("QPP").empty() ? fv("box23") : 0); }
  void box23_QPP_cal() { months(ftext("QPP").empty() ? 0 : fv("box23")); }
  void exemptMonthQPP_cal() { months(disabilityMonths()); }
  // The two counts may overlap, so the sum is capped at a full year: 8 retirement months and 6
  // disability months give 12, not 14.
  void exemptMonth_cal() { months(std::min(retirementMonths(false) + disabilityMonths(), 12.0)); }
  void exemptMonth_selfEmploy_cal() { months(std::min(retirementMonths(true) + disabilityMonths(), 12.0)); }

 private:
  // Writes the count as text with no decimals; the month calculations all store their result
  // through here.
  void months(double n) const { resultText(formatFixed(n, 0)); }

  // Box 21 counts only when the slip also shows a disability benefit in box 16.
  double disabilityMonths() const { return fv("box16") != 0 ? fv("box21") : 0; }

  // Retirement months covered by an election to stop contributing, for a
  // retirement pensioner aged 65 to 70.
  double retirementMonths(bool selfEmployed) const {
    // Without a retirement benefit in box 14, an election has no months to exempt on this slip.
    if (fv("box14") == 0) return 0;
    const double born = fv("DOB_year", "ID");
    // Age is judged by birth year alone, with both ends included: for a tax year of 2020, births
    // from 1950 to 1955 pass. A birth year of 0 falls below the lower bound and gives 0.
    if (born < kTaxYear - 70 || born > kTaxYear - 65) return 0;
    // An election can't exempt more months than the pension was paid: 9 election months against 4
    // in box23_CPP give 4.
    return std::min(electionMonths(selfEmployed), fv("box23_CPP"));
  }

  // The first election or revocation that applies. An election on Schedule 8
  // counts its own month, one on CPT30 does not; a revocation on Schedule 8
  // keeps the months before it, one on CPT30 keeps its own month too. On
  // employment income only an election made without income outside Quebec counts.
  double electionMonths(bool selfEmployed) const {
    const double s8Year = fv("S8_year", "S8"), s8Month = fv("S8_month", "S8");
    const double started = fv("line372", "S8"), revoked = fv("line374", "S8");
    // When this is false, the three Schedule 8 branches are skipped and the CPT30 fields below
    // still decide. For self-employment the income test is never evaluated.
    const bool s8Counts = selfEmployed || fv("nonQCEmploymentIncome", "S8") == 0;
    if (s8Counts && s8Year != 0 && s8Month != 0) {
      // An election from an earlier year covers all 12 months. For self-employment a revocation in
      // line374 cuts that short: month 5 leaves the 4 months from January to April.
      if (s8Year < kTaxYear) return selfEmployed && revoked != 0 ? revoked - 1 : 12;
      // An election in month 4 gives 12 - 4 + 1 = 9, April to December.
      return 12 - s8Month + 1;
    }
    // Reached when the Schedule 8 year or month is zero, or s8Counts is false. A start in month 10
    // gives 3 months.
    if (s8Counts && started != 0) return 12 - started + 1;
    if (s8Counts && revoked != 0) return revoked - 1;
    const double revokeYear = fv("CPT30_revoke_year", "S8"), revokeMonth = fv("CPT30_revoke_month", "S8");
    // Tested before the CPT30 election, so a complete revocation date wins over it. One from an
    // earlier year leaves 0 months, and one in month 5 leaves 5.
    if (revokeYear != 0 && revokeMonth != 0) return revokeYear < kTaxYear ? 0 : revokeMonth;
    const double cptYear = fv("CPT30_year", "S8"), cptMonth = fv("CPT30_month", "S8");
    // An election in month 4 gives 8, May to December, one fewer than the same month on Schedule
    // 8.
    if (cptYear != 0 && cptMonth != 0) return cptYear < kTaxYear ? 12 : 12 - cptMonth;
    return 0;
  }
};

// These are the S8 fields that electionMonths reads for both kinds of income, written as
// form+field. A new read there needs a key here as well.
constexpr const char* kElection[] = {"S8+S8_year",           "S8+S8_month",           "S8+line372",
                                     "S8+line374",           "S8+CPT30_revoke_year",  "S8+CPT30_revoke_month",
                                     "S8+CPT30_year",        "S8+CPT30_month"};

class FormT4A_P_s : public FormTypeOf<FormT4A_P_> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareSinBox(*this, "box12");
    links("box21_CPP", {"QPP", "box21"});
    links("box21_QPP", {"QPP", "box21"});
    links("box23_CPP", {"QPP", "box23"});
    links("box23_QPP", {"QPP", "box23"});
    links("exemptMonthQPP", {"box16", "box21"});
    for (const char* dest : {"exemptMonth", "exemptMonth_selfEmploy"}) {
      // QPP and box23 are not named because they act through box23_CPP, which has its own links.
      links(dest, {"box14", "box16", "box21", "box23_CPP", "ID+DOB_year"});
      for (const char* key : kElection) links(dest, {key});
    }
    // The self-employed count has no such link because its calculation never reads this income.
    links("exemptMonth", {"S8+nonQCEmploymentIncome"});
  }
};

const CalcTable& FormT4A_P_::calcTable() const {
  static const CalcTable t = {
      CALC(FormT4A_P_, box12),          CALC(FormT4A_P_, box21_CPP),      CALC(FormT4A_P_, box21_QPP),
      CALC(FormT4A_P_, box23_CPP),      CALC(FormT4A_P_, box23_QPP),      CALC(FormT4A_P_, exemptMonth),
      CALC(FormT4A_P_, exemptMonthQPP), CALC(FormT4A_P_, exemptMonth_selfEmploy),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4A(P)", FormT4A_P_s);

}  // namespace qbl
