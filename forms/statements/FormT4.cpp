// Form "T4": employment income slip, one copy per slip. Each copy works out the
// employment income, CPP/QPP, EI and PPIP amounts the return adds up over all
// copies; the other-information pairs fill the code boxes.
#include <algorithm>
#include <string>

#include "engine/provincecode.h"
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// The code list of the other-information area: "box" + code is its box.
constexpr const char* kCodes[] = {"30", "31", "32", "33", "34", "36", "37", "38", "39", "40", "41", "42",
                                  "43", "53", "66", "67", "68", "69", "70", "71", "72", "73", "74", "75",
                                  "77", "78", "79", "80", "81", "82", "83", "84", "85", "86", "87", "88"};
// The 6 has to agree with pairRows<6, ...> below. The folding and the links both take this one
// object, so a code added to kCodes reaches both, but it also needs its own row in kCodeBoxes.
constexpr SlipPairs kPairs{6, false, kCodes};

// Worked out per copy; no row on the page.
constexpr FieldDef kWorking[] = {
    {"CRATDDHTML", FT_TEXT},
    {"trigger", FT_MONEY},
    {"line5027", FT_MONEY},
    {"line5033", FT_MONEY},
    {"line5034", FT_MONEY},
    {"line5345", FT_MONEY},
    {"line5347", FT_MONEY},
    {"line5493", FT_MONEY},
    {"line5548Count", FT_NUMBER},
    {"line5548", FT_MONEY},
    {"line5548_RC381", FT_MONEY},
    {"line5549Count", FT_NUMBER},
    {"line5549", FT_MONEY},
    {"line5549_RC381", FT_MONEY},
    {"line5554", FT_MONEY},
    {"line5554_1", FT_MONEY},
    {"line5478", FT_MONEY},
    {"line5480", FT_MONEY},
    {"CPPQPPContribution", FT_MONEY},
    {"EIpremium", FT_MONEY},
    {"box14noQC", FT_MONEY},
    {"box14noQC_1", FT_MONEY},
    {"PPIP_insurable_earning", FT_MONEY},
    {"PPIP_insurable_earning_QC", FT_MONEY},
    {"EI1", FT_MONEY},
    {"EI2", FT_MONEY},
    {"EI3", FT_MONEY},
    {"noLine5554_1", FT_MONEY},
    {"noLine5554_2", FT_MONEY},
    {"noLine5554_3", FT_MONEY},
    {"box14_1", FT_MONEY},
    {"AFRMsg", FT_TEXT},
};

// The slip as printed, in its order.
constexpr FieldDef kSlip[] = {
    headed("Slip", {"RCMP", FT_TEXT, "Member of the RCMP", "", 1, ST_MARK}),
    {"employer_id", FT_TEXT, "Employer ID (1, 2 or 3) of the matching business or fishing statement", "", 1},
    {"box26_reduce", FT_TEXT, "Box 26 is not the whole year's pensionable earnings", "", 1, ST_MARK},
    headed("Employer", {"employer_name1", FT_TEXT, "Employer's name", "", 1}),
    {"employer_name2", FT_TEXT, "Employer's name (line 2)", "", 1},
    {"employer_name3", FT_TEXT, "Employer's name (line 3)", "", 1},
    {"year", FT_TEXT, "Year", "", 1},
    headed("Boxes", {"box14", FT_MONEY, "Employment income", "14", 1}),
    {"box16", FT_MONEY, "Employee's CPP contributions", "16", 1},
    {"box17", FT_MONEY, "Employee's QPP contributions", "17", 1},
    {"box18", FT_MONEY, "Employee's EI premiums", "18", 1},
    {"box20", FT_MONEY, "RPP contributions", "20", 1},
    {"box22", FT_MONEY, "Income tax deducted", "22", 1},
    {"box24", FT_MONEY, "EI insurable earnings", "24", 1},
    {"box26", FT_MONEY, "CPP/QPP pensionable earnings", "26", 1},
    {"box44", FT_MONEY, "Union dues", "44", 1},
    {"box46", FT_MONEY, "Charitable donations", "46", 1},
    {"box50", FT_TEXT, "RPP or DPSP registration number", "50", 1},
    {"box52", FT_MONEY, "Pension adjustment", "52", 1},
    {"box55", FT_MONEY, "Employee's PPIP premiums", "55", 1},
    {"box56", FT_MONEY, "PPIP insurable earnings", "56", 1},
    {"business_number", FT_TEXT, "Employer's account number", "54", 1},
    headed("Employee", {"SIN", FT_SIN, "Social insurance number", "12", 1}),
    {"CPP_exempt", FT_TEXT, "Exempt: CPP/QPP", "28", 1, ST_MARK},
    {"EI_exempt", FT_TEXT, "Exempt: EI", "28", 1, ST_MARK},
    {"PPIP_exempt", FT_TEXT, "Exempt: PPIP", "28", 1, ST_MARK},
    {"province", FT_TEXT, "Province of employment", "10", 1, ST_PROVINCE_CODE},
    {"employment_code", FT_TEXT, "Employment code", "29", 1},
    {"employee_last_name", FT_TEXT, "Employee's last name", "", 1},
    {"employee_first_name", FT_TEXT, "Employee's first name", "", 1},
    {"employee_initiales", FT_TEXT, "Initials", "", 1},
    {"CPP_withheld_on_tax_exempt_income", FT_TEXT, "CPP withheld on tax-exempt income (box 71)", "", 1, ST_MARK},
    {"EI_withheld_on_tax_exempt_income", FT_TEXT, "EI withheld on tax-exempt income (box 71)", "", 1, ST_MARK},
};

// A lambda lets the first generated row get its heading while the array stays a compile-time
// constant, which the constexpr kFields needs.
constexpr auto kPairRows = [] {
  auto rows = pairRows<6, FT_NUMBER>();
  rows[0].heading = "Other information";
  return rows;
}();

constexpr FieldDef kAfterPairs[] = {
    {"voting_shares", FT_TEXT, "Employee holds more than 40% of the employer's voting shares", "", 1, ST_MARK},
};

// The code boxes, filled through the pairs only: shown read-only.
constexpr FieldDef kCodeBoxes[] = {
    headed("Other information boxes", {"box30", FT_MONEY, "Housing, board and lodging", "30", 1}),
    {"box31", FT_MONEY, "Special work site", "31", 1},
    {"box32", FT_MONEY, "Travel in a prescribed zone", "32", 1},
    {"box33", FT_MONEY, "Medical travel assistance", "33", 1},
    {"box34", FT_MONEY, "Personal use of employer's automobile or motor vehicle", "34", 1},
    {"box36", FT_MONEY, "Interest-free and low-interest loans", "36", 1},
    {"box37", FT_MONEY, "Employee home-relocation loan deduction", "37", 1},
    {"box38", FT_MONEY, "Security options benefits", "38", 1},
    {"box39", FT_MONEY, "Security options deduction 110(1)(d)", "39", 1},
    {"box40", FT_MONEY, "Other taxable allowances and benefits", "40", 1},
    {"box41", FT_MONEY, "Security options deduction 110(1)(d.1)", "41", 1},
    {"box42", FT_MONEY, "Employment commissions", "42", 1},
    {"box43", FT_MONEY, "Canadian Armed Forces personnel and police deduction", "43", 1},
    {"box53", FT_MONEY, "Deferred security option benefits", "53", 1},
    {"box66", FT_MONEY, "Eligible retiring allowances", "66", 1},
    {"box67", FT_MONEY, "Non-eligible retiring allowances", "67", 1},
    {"box68", FT_MONEY, "Status Indian: eligible retiring allowances", "68", 1},
    {"box69", FT_MONEY, "Status Indian: non-eligible retiring allowances", "69", 1},
    {"box70", FT_MONEY, "Municipal officer's expense allowance", "70", 1},
    {"box71", FT_MONEY, "Status Indian employee", "71", 1},
    {"box72", FT_MONEY, "Section 122.3 income: employment outside Canada", "72", 1},
    {"box73", FT_MONEY, "Number of days outside Canada", "73", 1},
    {"box74", FT_MONEY, "Past service contributions for 1989 or earlier years while a contributor", "74", 1},
    {"box75", FT_MONEY, "Past service contributions for 1989 or earlier years while not a contributor", "75", 1},
    {"box77", FT_MONEY, "Workers' compensation benefits repaid to the employer", "77", 1},
    {"box78", FT_MONEY, "Fishers: gross income", "78", 1},
    {"box79", FT_MONEY, "Fishers: net partnership amount", "79", 1},
    {"box80", FT_MONEY, "Fishers: shareperson amount", "80", 1},
    {"box81", FT_MONEY, "Placement or employment agency workers", "81", 1},
    {"box82", FT_MONEY, "Drivers of taxis and other passenger-carrying vehicles", "82", 1},
    {"box83", FT_MONEY, "Barbers or hairdressers", "83", 1},
    {"box84", FT_MONEY, "Public transit pass", "84", 1},
    {"box85", FT_MONEY, "Employee-paid premiums for private health services plans", "85", 1},
    {"box86", FT_MONEY, "Security options election", "86", 1},
    {"box87", FT_MONEY, "Emergency services volunteer exempt amount", "87", 1},
    {"box88", FT_MONEY, "Self-employment commissions of a status Indian (exempt income)", "88", 1},
};

constexpr auto kFields = joinFields(kWorking, kSlip, kPairRows, kAfterPairs, kCodeBoxes);

// The CPP limit is a year's; S8 gives it, the slip prorates it by month.
constexpr double kMonths = 12;
// The birth year 2017 - 18 = 1999 gets a part-year limit in line5548_RC381. The limit itself comes
// from S8, so both have to move to a new year together.
constexpr int kTaxYear = 2017;

// One copy of the slip. trigger_cal spreads the pairs into the code boxes, box14_1_cal settles the
// employment income, and the later calculations read those stored values back by name. Each X_cal
// works out the field X and hands it over through result() or resultText(), so every path through
// it has to end in one of them. The class has no data members; its state lives in the fields.
class FormT4 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  void Form_Change(FieldData& f) override;

  void trigger_cal() { foldPairs(*this, kPairs); }
  void SIN_cal() { sinBoxCal(*this); }

  void box14_1_cal() {
    // Box 87 joins the income only when one of these S1 lines is in use. Box 14 at 30,000 and box
    // 87 at 1,000 give 31,000 if either line is non-zero, otherwise 30,000.
    const bool volunteer = fv("line362", "S1") != 0 || fv("line395", "S1") != 0;
    result(fv("box14") + (volunteer ? fv("box87") : 0.0));
  }

  // CPP and QPP.
  void line5554_cal() {
    if (ticked("CPP_exempt")) return zero();
    // Without box 26 the employment income stands in for it, and box 71 is added only if CPP was
    // withheld on it. This branch returns before boxes 78 to 83 are looked at.
    if (fv("box26") == 0) {
      const bool exemptIncome = ticked("CPP_withheld_on_tax_exempt_income");
      return result(fv("box14_1") + (exemptIncome ? fv("box71") : 0.0));
    }
    // Box 26 at 40,000 gives 40,000 here when the self-employment boxes are empty. With 5,000 in
    // box 78 it gives 0 here, and line5554_1 takes min(40,000, 5,000) = 5,000.
    if (fv("box78") + fv("box79") + fv("box81") + fv("box82") + fv("box83") == 0) return result(fv("box26"));
    zero();
  }
  void line5554_1_cal() {
    const double s = fv("box78") + fv("box79") + fv("box81");
    // When box 26 is empty, line5554 already holds the employment income, so an amount here as
    // well would raise the caps of line5033 and line5034 twice for one slip.
    if (s == 0 || fv("box26") == 0) return zero();
    result(std::min(fv("box26"), s));
  }
  void CPPQPPContribution_cal() {
    if (ticked("CPP_exempt")) return zero();
    const double c = fv("box16") + fv("box17");
    // Contributions are capped at line5554, but box 81 together with box 26 makes line5554 zero
    // and the cap would wipe them out. That case takes them whole: box 16 at 900 stays 900.
    result(fv("box81") != 0 ? c : std::min(c, fv("line5554")));
  }
  void line5033_cal() {
    if (ticked("CPP_exempt")) return zero();
    // As long as no amount is negative, at most one of line5554 and line5554_1 is above zero, so
    // the sum is whichever applies. line5034 caps the CPP amount the same way.
    result(std::min(fv("box17"), fv("line5554") + fv("line5554_1")));
  }
  void line5034_cal() {
    if (ticked("CPP_exempt")) return zero();
    result(std::min(fv("box16"), fv("line5554") + fv("line5554_1")));
  }
  void line5548_cal() {
    if (ticked("CPP_exempt")) return zero();
    if (quebecSlip() && !ticked("RCMP") && fv("box17") != 0) return result(earnings());
    zero();
  }
  void line5549_cal() {
    // The province test is the reverse of the one in line5548, so a slip cannot count on both
    // sides. A Quebec slip of an RCMP member falls on this side, and so does one with a blank
    // province.
    if (ticked("CPP_exempt") || (quebecSlip() && !ticked("RCMP")) || fv("box16") == 0) return zero();
    result(earnings());
  }
  void line5548_RC381_cal() {
    if (ticked("CPP_exempt")) return zero();
    // This is wider than line5548: a Quebec slip passes even with box 17 empty, and other slips
    // pass if they show a QPP contribution.
    if (!(quebecSlip() && !ticked("RCMP")) && fv("box17") == 0) return zero();
    // Contributions start the month after the 18th birthday.
    const int born = static_cast<int>(fv("DOB_year", "ID"));
    double months = kMonths;
    // Born after 1999 gives 0 months, born earlier keeps all 12, and born in 1999 gives the months
    // after the birthday month: June gives 12 - 6 = 6, December gives 0.
    if (born > kTaxYear - 18)
      months = 0;
    else if (born == kTaxYear - 18)
      months = kMonths - fv("DOB_month", "ID");
    // If the yearly limit were 48,000, six months would allow 48,000 / 12 * 6 = 24,000. Earnings
    // of 30,000 are cut to that, and 20,000 passes unchanged.
    result(std::min(earnings(), fv("CPPContributionLimit", "S8") / kMonths * months));
  }
  void line5549_RC381_cal() {
    if (ticked("CPP_exempt") || (quebecSlip() && !ticked("RCMP"))) return zero();
    // The box26_reduce mark passes over box 26 in favour of the employment income, which is why
    // earnings() does not fit here. The months come from S8, not from the date of birth.
    const double e = fv("box26") != 0 && !ticked("box26_reduce") ? fv("box26") : fv("box14_1");
    result(std::min(e, fv("CPPContributionLimit", "S8") / kMonths * fv("month", "S8")));
  }
  // Each copy gives 1 or 0, so adding up the copies counts the slips. Unlike line5548, the count
  // does not depend on CPP_exempt or on box 17.
  void line5548Count_cal() { resultText(quebecSlip() && !ticked("RCMP") && anyEarnings() ? "1" : "0"); }
  void line5549Count_cal() {
    const std::string p = ftext("province");
    // A blank province counts on neither side unless the RCMP mark is set, although line5549
    // itself treats it as outside Quebec.
    resultText(((!p.empty() && p != "QC") || ticked("RCMP")) && anyEarnings() ? "1" : "0");
  }

  // EI and parental insurance.
  void line5478_cal() {
    double v = 0;
    if (ticked("EI_exempt")) {
      v = 0;
    } else if (fv("box24") != 0) {
      v = fv("box24");
    } else {
      // With box 24 empty the employment income is used. If that is 0, code "11" with CPP or QPP
      // and EI deducted takes box 81 instead: box 81 at 8,000 gives 8,000, and a further 2,000 in
      // box 71 makes it 10,000 if EI was withheld on it.
      v = fv("box14_1");
      // An agency worker paid through box 81 only.
      if (v == 0 && ftext("employment_code") == "11" && (fv("box16") != 0 || fv("box17") != 0) && fv("box18") != 0)
        v = fv("box81");
      if (ticked("EI_withheld_on_tax_exempt_income")) v += fv("box71");
    }
    // This overrides the amount found above, even one from box 24: box 81 under a code other than
    // "11" counts only once the agreement field of S13 is filled.
    if (fv("box81") != 0 && ftext("employment_code") != "11" && ftext("agreement", "S13").empty()) return zero();
    result(v);
  }
  void line5480_cal() {
    // The fishing boxes only decide whether the slip counts. The amount is still box 24 or the
    // employment income: box 78 at 5,000 and box 24 at 12,000 give 12,000.
    if (fv("box78") == 0 && fv("box79") == 0 && fv("box80") == 0) return zero();
    if (ticked("EI_exempt")) return zero();
    result(fv("box24") != 0 ? fv("box24") : fv("box14_1"));
  }
  void EIpremium_cal() {
    if (ticked("EI_exempt")) return zero();
    // quebec() is not quebecSlip(): the links tie this field to ID+dec31_province_internal, not to
    // the province on the slip. With box 18 at 800 and box 55 at 200 the result is 800 or 1,000.
    result(quebec() ? fv("box18") : fv("box18") + fv("box55"));
  }
  void line5027_cal() {
    if (!ticked("EI_exempt")) return result(fv("box55"));
    // An EI-exempt slip still counts its PPIP premiums if the employee holds the voting shares and
    // S13 has an agreement; both are needed.
    if (ticked("voting_shares") && !ftext("agreement", "S13").empty()) return result(fv("box55"));
    zero();
  }
  void line5493_cal() {
    if (ticked("EI_exempt") && ticked("voting_shares")) return result(fv("box14_1"));
    zero();
  }
  void PPIP_insurable_earning_cal() { result(fv("box56") != 0 ? fv("box56") : fv("box14_1")); }
  void PPIP_insurable_earning_QC_cal() {
    if (!quebecSlip()) return zero();
    // This reads the stored result of the calculation above, so it has to run after it; the links
    // name that field as a source for this reason.
    result(fv("PPIP_insurable_earning"));
  }
  void box14noQC_cal() {
    // Only the exact text "QC" is excluded, so a blank province counts as outside Quebec. The
    // second field differs by leaving out box 71.
    if (quebecSlip()) return zero();
    result(fv("box14_1") + fv("box71"));
  }
  void box14noQC_1_cal() {
    if (quebecSlip()) return zero();
    result(fv("box14_1"));
  }

  // Other per-slip amounts.
  void line5345_cal() {
    if (fv("box22") == 0) return zero();
    result(fv("box78"));
  }
  void line5347_cal() {
    // Box 81 is added only for code "11" with no employment income and at least one of CPP, QPP or
    // EI deducted. One such deduction is enough here, whereas line5478 also insists on box 18.
    const bool agency = ftext("employment_code") == "11" && fv("box14_1") == 0 &&
                        (fv("box16") != 0 || fv("box17") != 0 || fv("box18") != 0);
    result(fv("box71") + (agency ? fv("box81") : 0.0));
  }
  void EI1_cal() { byEmployer("1", "box18"); }
  void EI2_cal() { byEmployer("2", "box18"); }
  void EI3_cal() { byEmployer("3", "box18"); }
  void noLine5554_1_cal() { byEmployer("1", "line5554_1"); }
  void noLine5554_2_cal() { byEmployer("2", "line5554_1"); }
  void noLine5554_3_cal() { byEmployer("3", "line5554_1"); }

 private:
  // Any text counts as a tick, whatever it says; only an empty field is unticked.
  bool ticked(std::string_view f) const { return !ftext(f).empty(); }
  void zero() const { resultText("0"); }
  bool quebecSlip() const { return ftext("province") == "QC"; }
  // Pensionable earnings: box 26, or the employment income when it is empty.
  double earnings() const { return fv("box26") != 0 ? fv("box26") : fv("box14_1"); }
  bool anyEarnings() const {
    // The boxes are tested one by one rather than summed, so amounts of opposite sign cannot
    // cancel out. A box added here also has to go into the links of both count fields.
    for (const char* box : {"box14", "box71", "box78", "box79", "box80", "box81", "box82", "box83"})
      if (fv(box) != 0) return true;
    return false;
  }
  // An amount tied to the business or fishing statement of the same employer ID.
  void byEmployer(std::string_view id, std::string_view amount) const {
    // The ID is compared as text, so of the three fields for IDs "1", "2" and "3" at most one gets
    // the amount and the others get 0. A blank ID gives 0 in all three.
    if (ftext("employer_id") != id) return zero();
    result(fv(amount));
  }
};

// This only shows advice and changes no field. The mark messages test for a non-empty value, so
// clearing a mark stays silent.
void FormT4::Form_Change(FieldData& f) {
  Engine& e = eng();
  const std::string& name = f.fieldName;
  if (name == "CPP_exempt" && !f.value.empty())
    e.MsgBox(
        "If you select this box, amounts from this T4 slip will not be used to calculate CPP over payment. For more "
        "detail, see form T2204.");
  if (name == "EI_exempt" && !f.value.empty())
    e.MsgBox(
        "If you select this box, amounts from this T4 slip will not be used to calculate EI over payment. For more "
        "detail, see form T2204.");
  // This picks out the code half of a pair by its field name. Codes are compared as numbers
  // because the pair rows are FT_NUMBER.
  if (name.starts_with("add") && name.ends_with("num")) {
    const double code = f.numValue;
    if (code == 78 || code == 79 || code == 80)
      e.MsgBox("Use form T2121 to calculate your net fishing income.");
    else if (code == 81 || code == 82 || code == 83)
      e.MsgBox(
          "Use form T2125 to calculate your net business income. Also, select the same Employer ID on this T4 and "
          "corresponding T2125.");
    else if (code == 85)
      e.MsgBox("Use form MEDICAL to enter premiums for private health services plans.");
  }
}

class FormT4s : public FormTypeOf<FormT4> {
 public:
  using FormTypeOf::FormTypeOf;
  // Each row has to name what its calculation reads, including what it reads through earnings() or
  // anyEarnings(). "S1+line362" is the form and field that the code reads as fv("line362", "S1").
  void add_cal_srcs() override {
    declareSinBox(*this, "SIN");
    declarePairLinks(*this, kPairs);
    links("box14_1", {"box14", "box87", "S1+line362", "S1+line395"});
    links("line5554", {"CPP_exempt", "box26", "box14_1", "CPP_withheld_on_tax_exempt_income", "box71", "box78",
                       "box79", "box81", "box82", "box83"});
    links("line5554_1", {"box78", "box79", "box81", "box26", "box82", "box83"});
    links("CPPQPPContribution", {"CPP_exempt", "box16", "box17", "box81", "line5554"});
    links("line5033", {"CPP_exempt", "box17", "line5554", "line5554_1"});
    links("line5034", {"CPP_exempt", "box16", "line5554", "line5554_1", "box81"});
    links("line5548", {"CPP_exempt", "province", "RCMP", "box17", "box26", "box14_1"});
    links("line5549", {"CPP_exempt", "province", "RCMP", "box16", "box26", "box14_1"});
    links("line5548_RC381", {"CPP_exempt", "province", "RCMP", "box17", "box26", "box14_1", "ID+DOB_year",
                             "ID+DOB_month", "S8+CPPContributionLimit"});
    links("line5549_RC381", {"CPP_exempt", "province", "RCMP", "box26", "box26_reduce", "box14_1",
                             "S8+CPPContributionLimit", "S8+month"});
    links("line5548Count",
          {"province", "RCMP", "box14", "box71", "box78", "box79", "box80", "box81", "box82", "box83"});
    links("line5549Count",
          {"province", "RCMP", "box14", "box71", "box78", "box79", "box80", "box81", "box82", "box83"});
    links("line5478", {"EI_exempt", "box24", "box14_1", "employment_code", "box16", "box17", "box18", "box81",
                       "EI_withheld_on_tax_exempt_income", "box71", "S13+agreement", "box78", "box79", "box80"});
    links("line5480", {"EI_exempt", "box24", "box14_1", "box78", "box79", "box80"});
    links("EIpremium", {"EI_exempt", "box18", "box55", "ID+dec31_province_internal"});
    links("line5027", {"EI_exempt", "box55", "voting_shares", "S13+agreement"});
    links("line5493", {"EI_exempt", "voting_shares", "box14_1"});
    links("PPIP_insurable_earning", {"box56", "box14_1"});
    links("PPIP_insurable_earning_QC", {"province", "PPIP_insurable_earning"});
    links("box14noQC", {"province", "box14_1", "box71"});
    links("box14noQC_1", {"province", "box14_1"});
    links("line5345", {"box22", "box78"});
    links("line5347", {"box71", "employment_code", "box14_1", "box16", "box17", "box18", "box81"});
    for (const char* ei : {"EI1", "EI2", "EI3"}) links(ei, {"employer_id", "box18"});
    for (const char* n : {"noLine5554_1", "noLine5554_2", "noLine5554_3"}) links(n, {"employer_id", "line5554_1"});
  }
};

// The table is built on the first call and then shared by all copies. A new calculation needs its
// X_cal, a row here, its links and a field in kWorking. Rows stand after the ones they read, such
// as box14_1 before line5554.
const CalcTable& FormT4::calcTable() const {
  static const CalcTable t = {
      CALC(FormT4, trigger),
      CALC(FormT4, SIN),
      CALC(FormT4, box14_1),
      CALC(FormT4, line5554),
      CALC(FormT4, line5554_1),
      CALC(FormT4, CPPQPPContribution),
      CALC(FormT4, line5033),
      CALC(FormT4, line5034),
      CALC(FormT4, line5548),
      CALC(FormT4, line5549),
      CALC(FormT4, line5548_RC381),
      CALC(FormT4, line5549_RC381),
      CALC(FormT4, line5548Count),
      CALC(FormT4, line5549Count),
      CALC(FormT4, line5478),
      CALC(FormT4, line5480),
      CALC(FormT4, EIpremium),
      CALC(FormT4, line5027),
      CALC(FormT4, line5493),
      CALC(FormT4, PPIP_insurable_earning),
      CALC(FormT4, PPIP_insurable_earning_QC),
      CALC(FormT4, box14noQC),
      CALC(FormT4, box14noQC_1),
      CALC(FormT4, line5345),
      CALC(FormT4, line5347),
      CALC(FormT4, EI1),
      CALC(FormT4, EI2),
      CALC(FormT4, EI3),
      CALC(FormT4, noLine5554_1),
      CALC(FormT4, noLine5554_2),
      CALC(FormT4, noLine5554_3),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4", FormT4s);

}  // namespace qbl
