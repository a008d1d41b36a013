// Form "APPENDIX": supplementary information of a return: bankruptcy and its
// proration factor, changes of marital status, amounts moved between the
// spouses, detail lines behind several T1 lines, elections and indicator boxes.
#include <algorithm>
#include <chrono>

#include "forms/maritalstatus.h"
#include "engine/validate.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// Holds the supplementary entries of a return and derives totals, a bankruptcy proration factor,
// spouse amounts and marital-change indicators from them. Entries pass form_validate, which can
// refuse them, and Form_Change, which may put the marital boxes back on a joint return. The _cal
// methods then fill the computed fields, reading this form and also ID, S3, S6, T1 and T1032.
// Three places have to agree for a computed field: its row in kFields, its links in FormAPPENDIXs
// and its entry in calcTable. Mark boxes count as set when they hold any text, while indicators
// hold "1" or "0".
constexpr FieldDef kFields[] = {
    // Inner fields (page 0).
    {"line5773", FT_NUMBER},
    {"line5522", FT_NUMBER},
    {"line5522_1", FT_NUMBER},
    {"line5529", FT_NUMBER},
    {"spouseT2201_spouse", FT_TEXT, "", "", 0, 0, -1, nullptr, FF_SPOUSE},
    {"bankruptDiff", FT_NUMBER},
    {"bankruptRate", FT_NUMBER, "", "", 0, 0, 10, "0"},
    // Page 1.
    headed("Review contact codes", {"preContactCode", FT_TEXT, "Pre-assessment review contact code", "", 1}),
    {"postContactCode", FT_TEXT, "Post-assessment review contact code", "", 1},
    headed("Name change", {"nameChange", FT_TEXT, "Your name changed", "", 1, ST_MARK}),
    headed("Bankruptcy", {"preBankrupt", FT_TEXT, "This is a pre-bankruptcy return", "", 1, ST_MARK}),
    {"bankrupt_year", FT_YEAR, "Date of bankruptcy: year", "", 1},
    {"bankrupt_month", FT_MONTH, "Date of bankruptcy: month", "", 1},
    {"bankrupt_day", FT_DAY, "Date of bankruptcy: day", "", 1},
    innerColumn({"inBankruptcyNetIncome", FT_MONEY, "Net income of the in-bankruptcy return", "", 1, ST_NEGATIVE}),
    innerColumn(
        {"inBankruptcyNetIncome1", FT_MONEY, "Net income of the in-bankruptcy return (spouse)", "", 1, ST_NEGATIVE}),
    innerColumn({"postBankruptcyNetIncome", FT_MONEY, "Net income of the post-bankruptcy return", "", 1, ST_NEGATIVE}),
    innerColumn({"postBankruptcyNetIncome1", FT_MONEY, "Net income of the post-bankruptcy return (spouse)", "", 1,
                 ST_NEGATIVE}),
    headed("Mailing address", {"care_of_line", FT_TEXT, "Care of", "", 1, ST_CARE_OF}),
    headed("Prior year return",
           choice("prior_year", {"priorYear", FT_TEXT, "Filed a return for the prior year: Yes", "", 1, ST_MARK})),
    choice("prior_year", {"NoPriorYear", FT_TEXT, "Filed a return for the prior year: No", "", 1, ST_MARK}),
    headed("Change of marital status",
           {"marriageChange", FT_TEXT, "Your marital status changed in 2017", "", 1, ST_MARK}),
    choice("status_2016", {"marriedLastYear", FT_TEXT, "Status on December 31, 2016: Married", "", 1, ST_MARK}),
    choice("status_2016",
           {"commonLawLastYear", FT_TEXT, "Status on December 31, 2016: Living common-law", "", 1, ST_MARK}),
    choice("status_2016", {"widowedLastYear", FT_TEXT, "Status on December 31, 2016: Widowed", "", 1, ST_MARK}),
    choice("status_2016", {"divorcedLastYear", FT_TEXT, "Status on December 31, 2016: Divorced", "", 1, ST_MARK}),
    choice("status_2016", {"separatedLastYear", FT_TEXT, "Status on December 31, 2016: Separated", "", 1, ST_MARK}),
    choice("status_2016", {"singleLastYear", FT_TEXT, "Status on December 31, 2016: Single", "", 1, ST_MARK}),
    choice("status_2017", {"marriedThisYear", FT_TEXT, "Status changed in 2017 to: Married", "", 1, ST_MARK}),
    choice("status_2017",
           {"commonLawThisYear", FT_TEXT, "Status changed in 2017 to: Living common-law", "", 1, ST_MARK}),
    choice("status_2017", {"widowedThisYear", FT_TEXT, "Status changed in 2017 to: Widowed", "", 1, ST_MARK}),
    choice("status_2017", {"divorcedThisYear", FT_TEXT, "Status changed in 2017 to: Divorced", "", 1, ST_MARK}),
    choice("status_2017", {"separatedThisYear", FT_TEXT, "Status changed in 2017 to: Separated", "", 1, ST_MARK}),
    choice("status_2017", {"singleThisYear", FT_TEXT, "Status changed in 2017 to: Single", "", 1, ST_MARK}),
    {"decease_year", FT_YEAR, "Date of your spouse's death: year", "", 1},
    {"decease_month", FT_MONTH, "Date of your spouse's death: month", "", 1},
    {"decease_day", FT_DAY, "Date of your spouse's death: day", "", 1},
    choice("separation_90_days", {"90DaySeparation", FT_TEXT, "Separated for 90 days or more: Yes", "", 1, ST_MARK}),
    choice("separation_90_days", {"No90DaySeparation", FT_TEXT, "Separated for 90 days or more: No", "", 1, ST_MARK}),
    {"currYearSeparation", FT_TEXT, "Separated in 2017", "", 1, ST_MARK},
    headed("Non-resident spouse or common-law partner",
           {"spouseNonResident", FT_TEXT, "Your spouse or common-law partner was a non-resident", "", 1, ST_MARK}),
    {"line5263", FT_MONEY, "Spouse's net income while a resident of Canada", "5263", 1, ST_NEGATIVE},
    {"line5267", FT_MONEY, "Spouse's net income while a non-resident", "5267", 1, ST_NEGATIVE},
    {"line5292", FT_MONEY, "Net income from Canadian sources while a non-resident", "5292", 1, ST_NEGATIVE},
    {"line5293", FT_MONEY, "Net world income while a non-resident", "5293", 1, ST_NEGATIVE},
    headed("Disability of your spouse or common-law partner",
           choice("spouse_T2201",
                  {"spouseT2201", FT_TEXT, "Your spouse has an approved Form T2201: Yes", "", 1, ST_MARK})),
    choice("spouse_T2201", {"noSpouseT2201", FT_TEXT, "Your spouse has an approved Form T2201: No", "", 1, ST_MARK}),
    headed(
        "Canada Pension Plan elections",
        choice("prior_election", {"priorElection_yes", FT_TEXT, "Election made in a prior year: Yes", "", 1, ST_MARK})),
    choice("prior_election", {"priorElection_no", FT_TEXT, "Election made in a prior year: No", "", 1, ST_MARK}),
    choice("CPT30", {"CPT30_yes", FT_TEXT, "Election to stop contributing to the CPP (CPT30): Yes", "", 1, ST_MARK}),
    choice("CPT30", {"CPT30_no", FT_TEXT, "Election to stop contributing to the CPP (CPT30): No", "", 1, ST_MARK}),
    choice("S8", {"S8_yes", FT_TEXT, "Election to stop CPP contributions on self-employment (Schedule 8): Yes", "", 1,
                  ST_MARK}),
    choice("S8", {"S8_no", FT_TEXT, "Election to stop CPP contributions on self-employment (Schedule 8): No", "", 1,
                  ST_MARK}),
    choice("S8_1", {"S8_1_yes", FT_TEXT, "Election in Schedule 8, second part: Yes", "", 1, ST_MARK}),
    choice("S8_1", {"S8_1_no", FT_TEXT, "Election in Schedule 8, second part: No", "", 1, ST_MARK}),
    choice("CPT30_revoke", {"CPT30_revoke_yes", FT_TEXT, "Revocation of the CPT30 election: Yes", "", 1, ST_MARK}),
    choice("CPT30_revoke", {"CPT30_revoke_no", FT_TEXT, "Revocation of the CPT30 election: No", "", 1, ST_MARK}),
    choice("S8_revoke", {"S8_revoke_yes", FT_TEXT, "Revocation of the Schedule 8 election: Yes", "", 1, ST_MARK}),
    choice("S8_revoke", {"S8_revoke_no", FT_TEXT, "Revocation of the Schedule 8 election: No", "", 1, ST_MARK}),
    choice("S8_revoke_1", {"S8_revoke_1_yes", FT_TEXT, "Revocation in Schedule 8, second part: Yes", "", 1, ST_MARK}),
    choice("S8_revoke_1", {"S8_revoke_1_no", FT_TEXT, "Revocation in Schedule 8, second part: No", "", 1, ST_MARK}),
    headed("Details of income", {"line103_1", FT_MONEY, "Wage-loss replacement plan benefits", "103", 1}),
    {"line103_2", FT_MONEY, "Your contributions to the wage-loss replacement plan", "103", 1},
    {"line104_1", FT_MONEY, "Other employment income", "104", 1},
    {"line104_2", FT_MONEY, "Research grants", "104", 1},
    {"line104_3", FT_MONEY, "Research expenses", "104", 1},
    {"line104_4", FT_MONEY, "Net research grants", "104", 1},
    {"line104_41", FT_MONEY, "Net research grants", "104", 1},
    {"line104_5", FT_MONEY, "Other employment income", "104", 1},
    {"line104_6", FT_MONEY, "Other employment income", "104", 1},
    {"line104_61", FT_TEXT, "Description", "104", 1},
    outerColumn({"line104_7", FT_MONEY, "Total other employment income", "104", 1}),
    {"line115_1", FT_MONEY, "Foreign pension (15% deductible)", "115", 1},
    {"line115_1_1", FT_MONEY, "Foreign pension (50% deductible)", "115", 1},
    {"line115_2", FT_MONEY, "Other pensions or superannuation", "115", 1},
    outerColumn({"line115_3", FT_MONEY, "Total other pensions", "115", 1}),
    {"line122_1", FT_MONEY, "Net partnership income", "122", 1, ST_NEGATIVE},
    {"line122_2", FT_MONEY, "Net partnership income", "122", 1, ST_NEGATIVE},
    {"otherIncome1", FT_TEXT, "Other income: description", "130", 1},
    {"otherIncome2", FT_TEXT, "Other income: description", "130", 1},
    {"line130_1", FT_MONEY, "Other income", "130", 1},
    {"line130_2", FT_MONEY, "Other income", "130", 1},
    outerColumn({"line130_3", FT_MONEY, "Total other income", "130", 1}),
    {"line145_1", FT_MONEY, "Social assistance payments", "145", 1},
    {"line174_1", FT_MONEY, "Capital gains", "174", 1, ST_NEGATIVE},
    headed("Details of deductions", {"line212_1", FT_MONEY, "Other union and professional dues", "212", 1}),
    {"line228_1", FT_MONEY, "Other business investment loss", "228", 1},
    {"employmentExpense", FT_TEXT, "Other employment expenses: description", "229", 1},
    {"line229_1", FT_MONEY, "Other employment expenses", "229", 1},
    {"otherExpense1", FT_TEXT, "Other deductions: description", "232", 1},
    {"otherExpense2", FT_TEXT, "Other deductions: description", "232", 1},
    {"line232_1", FT_MONEY, "Other deductions", "232", 1},
    {"line232_11", FT_MONEY, "Other deductions", "232", 1},
    {"line232_2", FT_MONEY, "Other deductions", "232", 1},
    {"line232_21", FT_MONEY, "Other deductions", "232", 1},
    {"line232_22", FT_MONEY, "Other deductions", "232", 1},
    {"line232_23", FT_MONEY, "Other deductions", "232", 1},
    {"line232_3", FT_MONEY, "Other deductions", "232", 1},
    {"line232_4", FT_MONEY, "Other deductions", "232", 1},
    outerColumn({"line232_5", FT_MONEY, "Total other deductions", "232", 1}),
    {"addDeduction1", FT_TEXT, "Additional deductions: description", "256", 1},
    {"addDeduction2", FT_TEXT, "Additional deductions: description", "256", 1},
    {"line256_0", FT_MONEY, "Additional deductions", "256", 1},
    {"line256_1", FT_MONEY, "Additional deductions", "256", 1},
    {"line256_2", FT_MONEY, "Additional deductions", "256", 1},
    {"line256_3", FT_MONEY, "Additional deductions", "256", 1},
    outerColumn({"line256_4", FT_MONEY, "Total additional deductions", "256", 1}),
    headed("Credits and taxes", {"line364_1", FT_MONEY, "Public transit amount not on slips", "364", 1}),
    {"medicalToSpouse", FT_MONEY, "Medical expenses transferred to your spouse", "", 1},
    {"medicalFromSpouse", FT_MONEY, "Medical expenses transferred from your spouse", "", 1, 0, -1, nullptr, FF_SPOUSE},
    {"BCLoggingIncome", FT_MONEY, "British Columbia logging income", "", 1, 0, 0},
    {"BCLoggingTax", FT_MONEY, "British Columbia logging tax", "", 1, 0, 0},
    {"QCLoggingIncome", FT_MONEY, "Quebec logging income", "", 1, 0, 0},
    {"QCLoggingTax", FT_MONEY, "Quebec logging tax", "", 1, 0, 0},
    {"line409_1", FT_MONEY, "Federal political contributions not on slips", "409", 1},
    {"line6820", FT_MONEY, "Special taxes of a Quebec resident", "6820", 1},
    headed(
        "Amounts of your spouse or common-law partner",
        {"line5230", FT_MONEY, "Spouse's amount from line 5230 of Schedule 3", "5230", 1, 0, -1, nullptr, FF_SPOUSE}),
    {"line5344", FT_MONEY, "Spouse's amount from line 5344 of Form T1032", "5344", 1, 0, -1, nullptr, FF_SPOUSE},
    headed("Other amounts", {"line5345", FT_MONEY, "Income with tax withheld", "5345", 1}),
    {"line5347", FT_MONEY, "Other amount, line 5347", "5347", 1},
    {"line5378", FT_MONEY, "Other amount, line 5378", "5378", 1},
    {"line5480", FT_MONEY, "Other amount, line 5480", "5480", 1},
    {"line5495", FT_MONEY, "Other amount, line 5495", "5495", 1},
    {"line5507", FT_MONEY, "Self-employment income that is not earned-income for calculating RRSP deduction limit",
     "5507", 1},
    {"line5537", FT_MONEY, "Spouse's UCCB from line 117 of their return", "5537", 1, 0, -1, nullptr, FF_SPOUSE},
    {"line5538", FT_MONEY, "Spouse's UCCB repayment", "5538", 1, 0, -1, nullptr, FF_SPOUSE},
    {"line5553", FT_MONEY, "Other amount, line 5553", "5553", 1},
    {"line5563", FT_MONEY, "Other amount, line 5563", "5563", 1},
    {"line5564", FT_MONEY, "Other amount, line 5564", "5564", 1},
    {"line5746", FT_MONEY, "Other amount, line 5746", "5746", 1},
    {"line5747", FT_MONEY, "Other amount, line 5747", "5747", 1},
    {"line5748", FT_MONEY, "Other amount, line 5748", "5748", 1},
    {"line5881", FT_MONEY, "Other amount, line 5881", "5881", 1},
    {"line9907", FT_MONEY, "Annuity income reported on line 115", "9907", 1},
    {"line9916", FT_MONEY, "Other amount, line 9916", "9916", 1},
    headed("Indicators", {"volunteer", FT_TEXT, "Volunteer", "", 1, ST_MARK}),
    {"refundCarry", FT_TEXT, "Refund carried to next year's instalments", "", 1, ST_MARK},
    {"limitPartnerLoss", FT_TEXT, "Limited partnership losses", "", 1, ST_MARK},
    {"spouseCreditZero", FT_TEXT, "Spouse's credits are nil", "", 1, ST_MARK},
    {"communalMember", FT_TEXT, "Member of a communal organization", "", 1, ST_MARK},
    {"noMBAssistance", FT_TEXT, "No Manitoba social assistance received", "9914", 1, ST_MARK},
    {"noIncome", FT_TEXT, "No income", "", 1, ST_MARK},
    {"noOAS", FT_TEXT, "No Old Age Security", "", 1, ST_MARK},
    {"spouseNoIncome", FT_TEXT, "Your spouse had no income", "", 1, ST_MARK},
};

// The boxes of the "status_2017" choice group in kFields. maritalChangeLock both recognizes a
// change and rewrites the group by this list, so a box added to the group but not here would be
// neither guarded nor cleared.
constexpr std::string_view kThisYear[] = {"marriedThisYear",   "commonLawThisYear", "widowedThisYear",
                                          "divorcedThisYear",  "separatedThisYear", "singleThisYear"};
constexpr std::string_view kStatusBoxes[] = {"married", "common_law", "widowed", "divorced", "separated", "single"};

// The calculations follow this constant, but the labels in kFields spell out 2016 and 2017 as
// text, and so does the group name "status_2017"; moving to another year means changing those
// labels as well.
constexpr int kYear = Engine::currTaxYear;

// The dates entered as year, month and day.
constexpr DateFields kDates[] = {
    {"bankrupt_year", "bankrupt_month", "bankrupt_day"},
    {"decease_year", "decease_month", "decease_day"},
};

class FormAPPENDIX : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  void init_value() override;
  bool form_validate(FieldData& f) override;
  std::span<const DateFields> dateFields() const override { return kDates; }
  void Form_Change(FieldData& f) override;

  // ---- bankruptcy
  void bankruptDiff_cal() {
    // The date parts are stored as separate numeric fields and read as doubles, so they are cut to
    // whole numbers before the calendar arithmetic.
    const int y = static_cast<int>(fv("bankrupt_year")), m = static_cast<int>(fv("bankrupt_month")),
              d = static_cast<int>(fv("bankrupt_day"));
    // An incomplete date counts as no days, so dayNumber is not called with a month or day out of
    // range.
    if (!usableDate(y, m, d)) return result(0);
    // Counts the days before the bankruptcy, leaving out the day itself: January 1 gives 0,
    // February 1 gives 31, and March 1 of a 365-day year gives 59.
    const long k = dayNumber(y, m, d) - dayNumber(kYear, 1, 1);
    // A date before the tax year would come out negative and is held at 0. A date after it keeps
    // its full count here; bankruptRate_cal turns that case away by its year.
    result(k > 0 ? static_cast<double>(k) : 0);
  }
  void bankruptRate_cal() {
    const int y = static_cast<int>(fv("bankrupt_year")), m = static_cast<int>(fv("bankrupt_month")),
              d = static_cast<int>(fv("bankrupt_day"));
    // The rate is 1, meaning no proration, unless the pre-bankruptcy box is marked and the date
    // falls in the tax year. The year test matters: a date in the following year makes
    // bankruptDiff at least a full year, and dividing it would give a rate of 1 or more.
    if (ftext("preBankrupt").empty() || !usableDate(y, m, d) || y != kYear) return resultText("1");
    // March 1 of a 365-day year gives 59 / 365, about 0.1616. January 1 gives 0, which is a real
    // result and differs from the 1 used when there is nothing to prorate.
    result(fv("bankruptDiff") / daysInTaxYear());
  }

  // ---- sums
  void line104_4_cal() { result(std::max(0.0, fv("line104_2") - fv("line104_3"))); }
  // Carries the net grants into the column that line104_7 adds up. The net is floored at zero, so
  // grants of 3,000 with expenses of 5,000 bring 0 here and do not lower the other employment
  // income.
  void line104_41_cal() { result(fv("line104_4")); }
  // Takes the grants only through line104_41; adding line104_2 or line104_4 as well would count
  // them twice. With 1,000 in line104_1, grants of 5,000 and expenses of 2,000, the total is 1,000
  // + 3,000 = 4,000.
  void line104_7_cal() { result(fv("line104_1") + fv("line104_41") + fv("line104_5") + fv("line104_6")); }
  void line115_3_cal() { result(fv("line115_1") + fv("line115_1_1") + fv("line115_2")); }
  void line130_3_cal() { result(fv("line130_1") + fv("line130_2")); }
  void line232_5_cal() {
    result(fv("line232_1") + fv("line232_11") + fv("line232_2") + fv("line232_21") + fv("line232_22") +
           fv("line232_23") + fv("line232_3") + fv("line232_4"));
  }
  void line256_4_cal() { result(fv("line256_0") + fv("line256_1") + fv("line256_2") + fv("line256_3")); }

  // ---- spouse fields (computed only for joint returns)
  void spouseT2201_spouse_cal() { resultText(ftext("spouseT2201", "APPENDIX")); }
  // Its source is a field of the same form, yet the form is named, here and in the links entry
  // "APPENDIX+medicalToSpouse". The field is marked FF_SPOUSE in kFields, as are the other five of
  // this group; the mark and the named form go together, so keep both when adding one.
  void medicalFromSpouse_cal() { result(fv("medicalToSpouse", "APPENDIX")); }
  void line5230_cal() { result(fv("line5230", "S3")); }
  void line5344_cal() { result(fv("line5344", "T1032")); }
  void line5537_cal() { result(fv("line125", "T1")); }
  // kFields labels line232_23 only "Other deductions", but this is where it becomes the UCCB
  // repayment. Using that field for some other deduction would change line5538 too.
  void line5538_cal() { result(fv("line232_23", "APPENDIX")); }

  // ---- marital-change indicators
  void line5773_cal() { indicator(maritalChange(true)); }
  // The same test as line5773 without the 90-day answer. Someone married last year and now
  // separated on form ID gets "1" here at once, but "1" in line5773 only when No90DaySeparation is
  // marked.
  void line5522_cal() { indicator(maritalChange(false)); }
  void line5522_1_cal() {
    indicator(set("marriageChange") && (set("marriedThisYear") || set("commonLawThisYear")) &&
              set("widowed", "ID") && fv("decease_year") == kYear && fv("decease_month") > 6 &&
              set("line382_yes", "S6"));
  }

 private:
  // A year of 0 or a month or day outside its range fails, so a date still being typed in makes
  // both bankruptcy calculations take their fallback: 0 days and a rate of 1.
  static bool usableDate(int y, int m, int d) { return y != 0 && m >= 1 && m <= 12 && d >= 1 && d <= 31; }
  // Any text at all counts as set. That suits mark boxes, which are "X" or empty, but not the
  // fields written by indicator(): their "0" is text too and would read as set.
  bool set(std::string_view name, std::string_view form = {}) const { return !ftext(name, form).empty(); }
  // Writes "0" rather than leaving the field empty, so the off state is an explicit value.
  void indicator(bool on) const { resultText(on ? "1" : "0"); }
  // Compares the status on form ID with the boxes for last year and this year, and is true when
  // they show a couple that ended or one that began. needs90DayAnswer tightens only the first of
  // the two cases. Every box read here is also a source of line5773 and line5522 in add_cal_srcs;
  // a new one has to go into both lists.
  bool maritalChange(bool needs90DayAnswer) const {
    // Without this box the answer is no, whatever the status boxes below it still hold.
    if (!set("marriageChange")) return false;
    const bool idCouple = set("married", "ID") || set("common_law", "ID");
    const bool idAlone = set("widowed", "ID") || set("divorced", "ID") || set("separated", "ID") || set("single", "ID");
    const bool coupleBefore = set("marriedLastYear") || set("commonLawLastYear");
    // Case one, a couple that ended: together last year or joined this year, and alone now on form
    // ID. Married last year and divorced on ID passes. With needs90DayAnswer set, the No box must
    // be marked; leaving both 90-day boxes blank is not enough.
    const bool a = (coupleBefore || set("marriedThisYear") || set("commonLawThisYear")) &&
                   (!needs90DayAnswer || set("No90DaySeparation")) && idAlone && !idCouple;
    const bool endedThisYear =
        set("widowedThisYear") || set("divorcedThisYear") || set("separatedThisYear") || set("singleThisYear");
    // Case two, a couple now on form ID that is new: either there was none last year, or one ended
    // during this year. Single last year and married now passes, as does married last year,
    // divorced this year and common-law now. Married last year and still married with no ending
    // marked does not.
    const bool b = (!coupleBefore || endedThisYear) && idCouple;
    return a || b;
  }
  // The index of the person this form belongs to. maritalChangeLock takes 1 - ret() as the other
  // person, which relies on the two indexes being 0 and 1.
  int ret() const { return taxpayer().index; }
  // Looks the field up for this form's own taxpayer. A field that isn't found counts as not
  // filled, so form_validate can ask about a provincial form without first checking that it is
  // there. Any text counts as filled, a typed "0" included.
  bool filled(std::string_view name, std::string_view form) const {
    const FieldData* f = eng().findField(name, form, 0, ret());
    return f && !f->value.empty();
  }
  // Runs after a change and restores fixed values instead of refusing the entry, so the user sees
  // the message and the boxes go back to the kept status.
  void maritalChangeLock(FieldData& f);
};

// Declares what each computed field depends on and the ceilings on three typed amounts. The
// sources name fields of other forms as "FORM+field", the reverse of the argument order of fv and
// ftext in the methods.
class FormAPPENDIXs : public FormTypeOf<FormAPPENDIX> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // No more can go to the spouse than the person's own medical expenses:
    // the transfer comes down when they fall. Compared to the cent, as entered.
    limitEntered(
        "medicalToSpouse",
        [](const FormData& c, const FieldData&) {
          // Binary sums can fall just under the cent: 0.7 + 0.1 comes to 0.7999999999999999, and
          // without the rounding an entry of 0.80 would be over the limit. The index is taken from
          // the form passed in, so on a joint return each person is held to their own MEDICAL
          // total.
          return roundHalfAway(c.eng().getFieldSumValue("total", "MEDICAL", c.taxpayer().index), 2);
        },
        "The amount transferred to your spouse can't be greater than the total medical expenses on form MEDICAL.");
    // The logging tax is paid on the logging income: it comes down when the income falls.
    limitEnteredTo("BCLoggingTax", "BCLoggingIncome", "BC logging tax can't exceed BC logging income.");
    // The limit is the Quebec income field alone; each province's tax is held to its own income,
    // with no pooling of the two.
    limitEnteredTo("QCLoggingTax", "QCLoggingIncome", "QC logging tax can't exceed QC logging income.");
    links("bankruptDiff", {"bankrupt_year", "bankrupt_month", "bankrupt_day"});
    // bankruptDiff is listed beside the date parts because the rate divides its result; the parts
    // are needed too, since bankruptRate_cal tests the date itself before using the count.
    links("bankruptRate", {"preBankrupt", "bankrupt_year", "bankrupt_month", "bankrupt_day", "bankruptDiff"});
    links("spouseT2201_spouse", {"APPENDIX+spouseT2201"});
    links("line104_4", {"line104_2", "line104_3"});
    links("line104_41", {"line104_4"});
    // Lists line104_41 and not line104_2 or line104_3: a change in the grants reaches the total by
    // way of line104_4 and line104_41.
    links("line104_7", {"line104_1", "line104_41", "line104_5", "line104_6"});
    links("line115_3", {"line115_1", "line115_1_1", "line115_2"});
    links("line130_3", {"line130_1", "line130_2"});
    links("line232_5", {"line232_1", "line232_11", "line232_2", "line232_21", "line232_22", "line232_23",
                        "line232_3", "line232_4"});
    links("line256_4", {"line256_0", "line256_1", "line256_2", "line256_3"});
    links("medicalFromSpouse", {"APPENDIX+medicalToSpouse"});
    links("line5230", {"S3+line5230"});
    links("line5344", {"T1032+line5344"});
    // Has the same sources as line5522 plus No90DaySeparation, the one box that only this
    // indicator reads.
    links("line5773", {"marriageChange", "marriedLastYear", "commonLawLastYear", "marriedThisYear",
                       "commonLawThisYear", "No90DaySeparation", "ID+widowed", "ID+divorced", "ID+separated",
                       "ID+single", "widowedThisYear", "divorcedThisYear", "separatedThisYear", "singleThisYear",
                       "ID+married", "ID+common_law"});
    links("line5522", {"marriageChange", "marriedLastYear", "commonLawLastYear", "marriedThisYear",
                       "commonLawThisYear", "ID+widowed", "ID+divorced", "ID+separated", "ID+single",
                       "widowedThisYear", "divorcedThisYear", "separatedThisYear", "singleThisYear", "ID+married",
                       "ID+common_law"});
    // Draws on three forms: the change boxes and date of death here, the status on ID and the Yes
    // box on S6. The day of death is left out because the calculation doesn't read it.
    links("line5522_1", {"marriageChange", "marriedThisYear", "commonLawThisYear", "ID+widowed", "decease_year",
                         "decease_month", "S6+line382_yes"});
    links("line5537", {"T1+line125"});
    links("line5538", {"APPENDIX+line232_23"});
  }
};

void FormAPPENDIX::init_value() {
  // Starts at the value bankruptRate_cal gives without a bankruptcy, so anything multiplied by the
  // rate is unchanged from the beginning.
  field("bankruptRate")->setFieldValue("1");
  for (std::string_view name : {"inBankruptcyNetIncome", "inBankruptcyNetIncome1", "postBankruptcyNetIncome",
                                "postBankruptcyNetIncome1", "line5263", "line5267", "line5292", "line5293",
                                "line232_2"})
    field(name)->noAutoClear = true;
}

bool FormAPPENDIX::form_validate(FieldData& f) {
  Engine& e = eng();
  const std::string& name = f.fieldName;
  // Puts the reason in the message box and returns false, so each test below can refuse in a
  // single return statement.
  auto refuse = [&](std::string_view message) {
    e.setMsgBox(message);
    return false;
  };
  if (name == "spouseNonResident") {
    // Only the form of the person's own province is looked at: an amount in BC479 doesn't block an
    // Ontario return. In provinces other than these three the box goes on to the date check at the
    // end.
    const std::string p = province();
    if (p == "BC" && filled("line6089", "BC479"))
      return refuse("You've entered line 6089 on form BC479, so you can't select that spouse is non-resident.");
    if (p == "ON" && filled("line6108", "ON-BEN"))
      return refuse("You've selected line 6108 on form ON-BEN, so you can't select that spouse is non-resident.");
    if (p == "MB" && (filled("line6089", "MB479") || filled("line6089_1", "MB479") || filled("line6089_2", "MB479")))
      return refuse("You've entered line 6089 on form MB479, so you can't select that spouse is non-resident.");
  }
  // Tested as a number, unlike the fields above: a 0 typed in line6114 doesn't block the box,
  // while any other amount does.
  if (name == "noMBAssistance" && e.getNum("line6114", "MB479", 0, ret()) != 0)
    return refuse("You've entered line 6114 on form MB479, so you can't set line 9914 to 7");
  // Every entry not refused above ends here, and this check decides the answer; kDates tells it
  // which fields form one date.
  return dateFieldsValid(e, f, kDates);
}

void FormAPPENDIX::Form_Change(FieldData& f) {
  // The choice groups are settled first and the lock comes last, so on a joint return the values
  // the lock writes are the ones that stand.
  keepChoice(f);
  maritalChangeLock(f);
}

// Joint returns keep the marriage or union begun this year that the spouse's
// return was added with, unless the couple is still together on December 31.
void FormAPPENDIX::maritalChangeLock(FieldData& f) {
  Engine& e = eng();
  // Leaves early for other fields and for returns that are not joint, so the message comes up only
  // for the change box and this year's six status boxes. The last-year boxes stay free to edit.
  const bool thisYearBox = std::find(std::begin(kThisYear), std::end(kThisYear), f.fieldName) != std::end(kThisYear);
  if ((f.fieldName != "marriageChange" && !thisYearBox) || e.taxpayerNumber != 2) return;
  int code = e.maritalStatus;
  // A code of 0 means the engine holds none; it is then worked out from the other person's return.
  if (code == 0) code = maritalStatusCode(e, 1 - ret());
  // The code packs two statuses: the tens digit is the one on December 31, the units digit the
  // union begun this year. 31 splits into 3 and 1.
  const int tens = code / 10, units = code % 10;
  // Tens of 1 or 2 mean the couple is still together, and units other than 1 or 2 mean there is no
  // union to keep; both leave the change alone. So 12 and 30 return here, while 31 and 42 go on to
  // the lock.
  if (tens == 1 || tens == 2 || (units != 1 && units != 2)) return;
  e.MsgBox("You cannot change marital status since you have spousal return.");
  // Units of 1 keep the marriage and 2 the common-law union: 31 keeps marriedThisYear, 42 keeps
  // commonLawThisYear.
  const std::string_view keep = units == 1 ? "marriedThisYear" : "commonLawThisYear";
  // The change box is restored along with the status: were it left empty, maritalChange and
  // line5522_1_cal would answer no whatever the boxes say.
  field("marriageChange")->setFieldValue("X");
  // Writes all six boxes, not just the one that changed, so exactly one is left marked even if the
  // edit had marked another.
  for (std::string_view box : kThisYear) field(box)->setFieldValue(box == keep ? "X" : "");
}

const CalcTable& FormAPPENDIX::calcTable() const {
  // Built on the first call and shared by all forms of this type, so it may hold nothing that
  // belongs to one return. Each field here also has a links call in add_cal_srcs; add or remove
  // the two together.
  static const CalcTable t = {
      CALC(FormAPPENDIX, bankruptDiff),      CALC(FormAPPENDIX, bankruptRate), CALC(FormAPPENDIX, spouseT2201_spouse),
      CALC(FormAPPENDIX, line104_4),         CALC(FormAPPENDIX, line104_41),   CALC(FormAPPENDIX, line104_7),
      CALC(FormAPPENDIX, line115_3),         CALC(FormAPPENDIX, line130_3),    CALC(FormAPPENDIX, line232_5),
      CALC(FormAPPENDIX, line256_4),         CALC(FormAPPENDIX, medicalFromSpouse), CALC(FormAPPENDIX, line5230),
      CALC(FormAPPENDIX, line5344),          CALC(FormAPPENDIX, line5773),     CALC(FormAPPENDIX, line5522),
      CALC(FormAPPENDIX, line5522_1),        CALC(FormAPPENDIX, line5537),     CALC(FormAPPENDIX, line5538),
  };
  return t;
}

}  // namespace

// This name is also the form part of sources such as "APPENDIX+medicalToSpouse" and of the lookups
// in the spouse methods, so those strings have to change with it.
QBL_REGISTER_FORM("APPENDIX", FormAPPENDIXs);

}  // namespace qbl
