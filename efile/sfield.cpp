// Form "Sfield": the schedule map, with the twelve amounts of its own that no
// tax form keeps in one place (pension bases, capped T4 totals, the T4 totals
// of each employer number, the CPP election stop).
#include <algorithm>

#include "efile/fieldmaps.h"
#include "forms/formkit.h"

namespace qbl::efile {
namespace {

// Each name here has a method of the same name with _cal added, a row in calcTable and its sources
// in add_cal_srcs; a new field needs all four.
constexpr FieldDef kFields[] = {
    {"spouse_line5344_1", FT_MONEY}, {"spouse_line5344", FT_MONEY}, {"line5344", FT_MONEY},
    {"line5548", FT_MONEY},          {"line5549", FT_MONEY},        {"EI1", FT_MONEY},
    {"EI2", FT_MONEY},               {"EI3", FT_MONEY},             {"noLine5554_1", FT_MONEY},
    {"noLine5554_2", FT_MONEY},      {"noLine5554_3", FT_MONEY},    {"stopCPPElection", FT_NUMBER},
};

class FormSfield : public MapCopy {
 public:
  explicit FormSfield(FormBase& p) : MapCopy(p, MapKind::Sfield) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The smaller of the two WS amounts that join the pension base.
  double wsPart() const { return std::min(fv("line314_line1", "WS"), fv("line314_line5_1", "WS")); }
  // The base before splitting. It is kept as a field of its own so that spouse_line5344 can take
  // its share from it.
  void spouse_line5344_1_cal() {
    resultText(amountText(fieldSumValue("spouse_nonPensionAmount", "T4RSP") +
                          fieldSumValue("spouse_nonPensionAmount", "T4A") + fieldSumValue("line9", "T2205") +
                          wsPart()));
  }
  // A base of 10000 at a split_rate of 0.25 gives 2500.
  void spouse_line5344_cal() { resultText(amountText(fv("spouse_line5344_1") * fv("split_rate", "T1032"))); }
  // Stored before any split: the line5344 value method later multiplies it by 1 - split_rate.
  void line5344_cal() {
    resultText(amountText(fieldSumValue("nonPensionAmount", "T4RSP") + fieldSumValue("line9", "T2205") + wsPart()));
  }
  // The T4 total, capped at the contribution limit; form RC381's own when it applies.
  void capped(std::string_view line) {
    // The figure from RC381 is taken as it stands; the limit below is not applied to it.
    if (fv("RC381", "S8") == 1) return resultText(wholeText(fv(line, "RC381")));
    // T4 amounts of 2000 and 1500 under a limit of 2400 give 2400, not 3500.
    const double sum = fieldSumValue(line, "T4"), limit = fv("CPPContributionLimit", "S8");
    resultText(wholeText(sum > limit ? limit : sum));
  }
  void line5548_cal() { capped("line5548"); }
  void line5549_cal() { capped("line5549"); }
  // Relies on the T4 field having the same name as the field calculated here.
  void t4Total(std::string_view name) { resultText(wholeText(fieldSumValue(name, "T4"))); }
  void EI1_cal() { t4Total("EI1"); }
  void EI2_cal() { t4Total("EI2"); }
  void EI3_cal() { t4Total("EI3"); }
  void noLine5554_1_cal() { t4Total("noLine5554_1"); }
  void noLine5554_2_cal() { t4Total("noLine5554_2"); }
  void noLine5554_3_cal() { t4Total("noLine5554_3"); }
  void stopCPPElection_cal() {
    const double born = fv("DOB_year", "ID");
    bool stop = false;
    // Both ends count: for tax year 2014 the birth years 1944 to 1949 pass. Outside that range, or
    // with a birth year of 0, the result is "0" whatever Schedule 8 holds.
    if (born <= Engine::currTaxYear - 65 && born >= Engine::currTaxYear - 70) {
      // A year without its month, or a month without its year, does not count as a date.
      const auto both = [&](const char* a, const char* b) { return fv(a, "S8") != 0 && fv(b, "S8") != 0; };
      stop = both("CPT30_revoke_year", "CPT30_revoke_month") || both("CPT30_year", "CPT30_month");
    }
    resultText(stop ? "1" : "0");
  }
};

// Names the sources of the calculated fields as "FORM+field"; a name without a form is a field of
// this form itself. A calculation that starts reading another field needs that field added here
// too.
class FormSfields : public FormTypeOf<FormSfield> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // The sources that both pension base lines have in common.
    static constexpr std::string_view kBase[] = {"T4RSP+box18", "T4RSP+box28", "T4RSP+line129", "T2205+line9",
                                                 "WS+line314_line1", "WS+line314_line5_1"};
    links("spouse_line5344_1", {"T4RSP+spouse_nonPensionAmount", "T4A+spouse_nonPensionAmount", kBase[0],
                                kBase[1], kBase[2], kBase[3], kBase[4], kBase[5]});
    // The first source is this form's own base, so a changed slip reaches this field by way of
    // spouse_line5344_1.
    links("spouse_line5344", {"spouse_line5344_1", "T1032+split_rate"});
    links("line5344", {"T4RSP+nonPensionAmount", "T4A+nonPensionAmount", kBase[0], kBase[1], kBase[2], kBase[3],
                       kBase[4], kBase[5]});
    links("stopCPPElection", {"ID+DOB_year", "S8+CPT30_revoke_year", "S8+CPT30_revoke_month", "S8+CPT30_year",
                              "S8+CPT30_month"});
    // Both roads of capped() are listed, the RC381 figure and the T4 total with its limit, because
    // the S8 flag can switch between them.
    links("line5548", {"S8+RC381", "RC381+line5548", "T4+line5548", "S8+CPPContributionLimit"});
    links("line5549", {"S8+RC381", "RC381+line5549", "T4+line5549", "S8+CPPContributionLimit"});
    for (std::string_view f : {"EI1", "EI2", "EI3", "noLine5554_1", "noLine5554_2", "noLine5554_3"})
      links(f, {"T4+" + std::string(f)});
  }
};

const CalcTable& FormSfield::calcTable() const {
  // Built on the first call and shared by all objects of the class.
  static const CalcTable t = {
      CALC(FormSfield, spouse_line5344_1), CALC(FormSfield, spouse_line5344), CALC(FormSfield, line5344),
      CALC(FormSfield, line5548),          CALC(FormSfield, line5549),        CALC(FormSfield, EI1),
      CALC(FormSfield, EI2),               CALC(FormSfield, EI3),             CALC(FormSfield, noLine5554_1),
      CALC(FormSfield, noLine5554_2),      CALC(FormSfield, noLine5554_3),    CALC(FormSfield, stopCPPElection),
  };
  return t;
}

}  // namespace
}  // namespace qbl::efile

namespace qbl {
using efile::FormSfields;
// Value methods read the stored amounts under this form name, as line5344 does, so the two must
// stay the same.
QBL_REGISTER_FORM("Sfield", FormSfields);
}  // namespace qbl
