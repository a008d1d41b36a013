// Form "T1139": reconciliation of the business income of a fiscal period that
// is not the calendar year. A child copy made when a statement's
// `reconciliation` box is ticked; it reads the statement's fiscal period and
// net income and writes its lines G and L back into the statement.
#include <chrono>
#include <string>

#include "engine/numtext.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// Works out the income to report for one fiscal period, with the dates and net income read from
// the parent statement. A period that does not end on December 31 goes through lines A to G: a
// share by days is computed, chosen by the year the period ends in, and added to the net income. A
// period ending on December 31 goes through lines H to L instead. Two link carriers finally copy G
// and L into the parent, so each change runs from the parent through this copy and back.
constexpr int kTaxYear = Engine::currTaxYear;

constexpr FieldDef money(const char* name, const char* label, const char* line, int page, int sub = 0) {
  return {name, FT_MONEY, label, line, page, sub};
}
// Day counts are plain numbers, not money, though they sit in the same columns as the amounts.
constexpr FieldDef days(const char* name, const char* label, const char* line, int page) {
  return {name, FT_NUMBER, label, line, page};
}

// Fields without a method below keep what is entered, among them lines F, H and K, both amounts
// (i) and line A of the period starting in the year. The fields ending in 1 in the second
// identification block are page 2 copies of the page 1 entries.
constexpr FieldDef kFields[] = {
    // Link carriers only: their methods write the parent's lines.
    noRow(money("parent_lineL", "", "", 0)),
    noRow(money("parent_lineG", "", "", 0)),
    headed("Identification", {"name", FT_TEXT, "Your name", "", 1}),
    {"business_name", FT_TEXT, "Name of business", "", 1},
    {"SIN", FT_SIN, "Social insurance number", "", 1},
    {"business_number", FT_BUSINESS_NUMBER, "Business number", "", 1},
    headed("Fiscal period that does not end on December 31",
           money("business_lineA", "Net income for the fiscal period ending in the year", "A", 1)),
    money("business_lineB", "Additional business income for the fiscal period ending in the year", "B", 1),
    money("business_lineC", "Additional business income for a new business", "C", 1),
    money("business_lineD", "Line B or line C", "D", 1),
    money("business_lineE", "Line A plus line D", "E", 1),
    money("business_lineF", "Reserve or other deduction claimed", "F", 1),
    money("business_lineG", "Line E minus line F: business income to report", "G", 1),
    choice("election", {"election1", FT_TEXT, "Election to use the alternative method", "", 1, ST_MARK}),
    choice("election", {"election2", FT_TEXT, "No election", "", 1, ST_MARK}),
    headed("Additional business income: fiscal period ending in the year",
           money("curr_lineA", "Net income for the fiscal period (line A)", "A", 1)),
    money("curr_line_i", "Amount (i)", "i", 1),
    money("curr_line_ii", "Capital gains deduction claimed (ii)", "ii", 1),
    money("curr_lineB", "The lesser of amounts (i) and (ii)", "B", 1),
    days("curr_lineC", "Days from the end of the fiscal period to December 31", "C", 1),
    days("curr_lineD", "Days in the fiscal period", "D", 1),
    money("curr_result", "(A minus B) times C divided by D", "", 1),
    headed("Additional business income: fiscal period starting in the year",
           money("next_lineA", "Net income for the fiscal period", "A", 1)),
    money("next_line_i", "Amount (i)", "i", 1),
    money("next_line_ii", "Amount (ii)", "ii", 1),
    money("next_lineB", "The lesser of amounts (i) and (ii)", "B", 1),
    days("next_lineC", "Days from the start of the fiscal period to December 31", "C", 1),
    days("next_lineD", "Days in the fiscal period", "D", 1),
    money("next_result", "(A minus B) times C divided by D", "", 1),
    headed("Identification", {"name1", FT_TEXT, "Your name", "", 2}),
    {"business_name1", FT_TEXT, "Name of business", "", 2},
    {"SIN1", FT_SIN, "Social insurance number", "", 2},
    {"business_number1", FT_BUSINESS_NUMBER, "Business number", "", 2},
    headed("Fiscal period that ends on December 31",
           money("business_lineH", "Additional business income included last year", "H", 2, ST_NEGATIVE)),
    money("business_lineI", "Net income for the fiscal period", "I", 2),
    money("business_lineJ", "Line H plus line I", "J", 2),
    money("business_lineK", "Reserve or other deduction claimed", "K", 2),
    money("business_lineL", "Line J minus line K: business income to report", "L", 2),
};

// The parent's date parts, read as numbers and truncated.
struct FiscalDate {
  int y, m, d;
};

FiscalDate parentDate(const FormData& f, const char* yearField, const char* monthField, const char* dayField) {
  return {static_cast<int>(f.fv(yearField, "parent")), static_cast<int>(f.fv(monthField, "parent")),
          static_cast<int>(f.fv(dayField, "parent"))};
}

// Zero stands for a part that is not filled in. This checks presence only: February 30 passes here
// and is turned down later by calendarDate.
bool complete(const FiscalDate& d) { return d.y != 0 && d.m != 0 && d.d != 0; }

// Calendar days from `from` to `to` (to - from); none when a date does not
// exist. Whole days, so a change of clocks between them plays no part.
bool calendarDate(const FiscalDate& d, sys_days& out) {
  // The ranges are checked before the chrono types are built, since their constructors take
  // unsigned numbers and a negative part would wrap round.
  if (d.y < 1 || d.y > 9999 || d.m < 1 || d.m > 12 || d.d < 1 || d.d > 31) return false;
  const year_month_day ymd{year{d.y}, month{static_cast<unsigned>(d.m)}, day{static_cast<unsigned>(d.d)}};
  if (!ymd.ok()) return false;  // February 30 and the like
  out = sys_days{ymd};
  return true;
}

bool daysBetween(const FiscalDate& from, const FiscalDate& to, long& out) {
  sys_days a, b;
  if (!calendarDate(from, a) || !calendarDate(to, b)) return false;
  // Only the end date is counted: June 30 to December 31 gives 184. The result is negative when
  // `to` comes first, which callers have to handle, and `out` stays untouched on failure.
  out = (b - a).count();
  return true;
}

// Days of a period, both ends counted; 0 when it starts after it ends.
double periodDays(const FiscalDate& start, const FiscalDate& end) {
  long n = 0;
  // A date that does not exist also ends up as 0, which callers treat as no period at all.
  if (!daysBetween(start, end, n) || n < 0) return 0;
  // The added day brings in the start: July 1 to the next June 30 differs by 364 days without a
  // February 29 between them and counts as 365. A period starting and ending on the same day
  // counts as 1.
  return static_cast<double>(n + 1);
}

constexpr FiscalDate kYearEnd{kTaxYear, 12, 31};

class FormT1139 : public FormDataChild {
 public:
  using FormDataChild::FormDataChild;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  int printNum() override {
    // The condition covers both lines: either one not zero gives 0, and -1 is left for a copy
    // where both are zero.
    return field("business_lineL")->numValue != 0 || field("business_lineG")->numValue != 0 ? 0 : -1;
  }
  void Form_Change(FieldData& f) override { keepChoice(f); }

  void name_cal() { resultText(ftext("first_name", "ID") + " " + ftext("last_name", "ID")); }
  void SIN_cal() { resultText(ftext("SIN", "parent")); }
  void name1_cal() { resultText(ftext("name")); }
  void business_name1_cal() { resultText(ftext("business_name")); }
  void SIN1_cal() { resultText(ftext("SIN")); }
  void business_number1_cal() { resultText(ftext("business_number")); }

  void business_lineA_cal() { result(endsDec31() ? 0 : fv("net_income", "parent")); }
  void business_lineI_cal() { result(endsDec31() ? fv("net_income", "parent") : 0); }
  void business_lineB_cal() { result(fv("curr_result")); }
  void business_lineC_cal() { result(fv("next_result")); }
  void business_lineD_cal() {
    // Any end year other than the tax year takes line C. That is still 0 for an unrelated year,
    // because next_lineD has days only when the period ends in the year after.
    result(static_cast<int>(fv("fiscal_to_year", "parent")) == kTaxYear ? fv("business_lineB") : fv("business_lineC"));
  }
  void business_lineE_cal() { result(fv("business_lineA") + fv("business_lineD")); }
  void business_lineG_cal() { result(fv("business_lineE") - fv("business_lineF")); }
  void business_lineJ_cal() { result(fv("business_lineH") + fv("business_lineI")); }
  void business_lineL_cal() { result(fv("business_lineJ") - fv("business_lineK")); }

  void curr_lineA_cal() { result(fv("business_lineA")); }
  void curr_line_ii_cal() { result(fv("capitalGain_deduction", "parent")); }
  // While amount (i) is 0, a positive capital gains deduction has no effect, as the lesser of the
  // two is 0.
  void curr_lineB_cal() { result(lesser("curr_line_i", "curr_line_ii")); }
  // Days after the end of the period to December 31, the end not counted.
  void curr_lineC_cal() {
    const FiscalDate end = parentDate(*this, "fiscal_to_year", "fiscal_to_month", "fiscal_to_day");
    long n = 0;
    // One fallback to 0 covers a period ending in another year, a missing part and a date that
    // does not exist. A December 31 end gives 0 by itself, so no extra income arises.
    if (end.y != kTaxYear || end.m == 0 || end.d == 0 || !daysBetween(end, kYearEnd, n) || n < 0) n = 0;
    result(static_cast<double>(n));
  }
  // The whole period is counted, including days before January 1, as it is the divisor for the
  // share.
  void curr_lineD_cal() { result(endYear() == kTaxYear ? fiscalDays() : 0); }
  void curr_result_cal() { share("curr_lineA", "curr_lineB", "curr_lineC", "curr_lineD"); }

  void next_lineB_cal() { result(lesser("next_line_i", "next_line_ii")); }
  // Days from the start of the period to December 31, both counted.
  void next_lineC_cal() {
    const FiscalDate start = parentDate(*this, "fiscal_from_year", "fiscal_from_month", "fiscal_from_day");
    // For a start on October 1 and an end in the following year this leads to 92 days. Only the
    // year of the end date matters here; its month and day come in through next_lineD.
    const bool applies = complete(start) && static_cast<int>(fv("fiscal_to_year", "parent")) == kTaxYear + 1;
    result(applies ? periodDays(start, kYearEnd) : 0);
  }
  // The two divisors exclude each other by end year, so at most one of the two shares can differ
  // from 0.
  void next_lineD_cal() { result(endYear() == kTaxYear + 1 ? fiscalDays() : 0); }
  void next_result_cal() { share("next_lineA", "next_lineB", "next_lineC", "next_lineD"); }

  // Reads the finished line G, and relies on the link from business_lineG to run again when that
  // line changes.
  void parent_lineG_cal() { toParent("T1139_lineG", fv("business_lineG")); }
  void parent_lineL_cal() { toParent("T1139_lineL", fv("business_lineL")); }

 private:
  bool endsDec31() const {
    return static_cast<int>(fv("fiscal_to_month", "parent")) == 12 && static_cast<int>(fv("fiscal_to_day", "parent")) == 31;
  }
  int endYear() const { return static_cast<int>(fv("fiscal_to_year", "parent")); }
  // The fiscal period's days when all six date parts are there.
  double fiscalDays() const {
    const FiscalDate start = parentDate(*this, "fiscal_from_year", "fiscal_from_month", "fiscal_from_day");
    const FiscalDate end = parentDate(*this, "fiscal_to_year", "fiscal_to_month", "fiscal_to_day");
    // Any missing part gives 0 days, and share then yields 0 instead of a partial figure.
    return complete(start) && complete(end) ? periodDays(start, end) : 0;
  }
  double lesser(const char* a, const char* b) const {
    const double x = fv(a);
    const double y = fv(b);
    return x < y ? x : y;
  }
  // (A - B) x C / D, none without days.
  void share(const char* a, const char* b, const char* c, const char* d) const {
    const double days = fv(d);
    // Zero days means the period is incomplete, invalid or belongs to the other case; the test
    // also keeps the division below from dividing by zero.
    if (days == 0) {
      resultText("0");
      return;
    }
    // With A at 36,500, B at 0, 184 days after the end and a period of 365 days, the share is
    // 18,400.
    result((fv(a) - fv(b)) * fv(c) / days);
  }
  void toParent(const char* field, double v) const {
    // Without a parent, or without that field in it, the amount is dropped silently.
    if (!parentForm) return;
    if (FieldData* f = parentForm->field(field)) f->setFieldValue(formatF(v));
  }
};

const CalcTable& FormT1139::calcTable() const {
  // Holds computed fields only. A method left out here would not be found through this table, even
  // with its links declared below.
  static const CalcTable table{
      CALC(FormT1139, name),           CALC(FormT1139, SIN),
      CALC(FormT1139, name1),          CALC(FormT1139, business_name1),
      CALC(FormT1139, SIN1),           CALC(FormT1139, business_number1),
      CALC(FormT1139, business_lineA), CALC(FormT1139, business_lineB),
      CALC(FormT1139, business_lineC), CALC(FormT1139, business_lineD),
      CALC(FormT1139, business_lineE), CALC(FormT1139, business_lineG),
      CALC(FormT1139, business_lineI), CALC(FormT1139, business_lineJ),
      CALC(FormT1139, business_lineL), CALC(FormT1139, curr_lineA),
      CALC(FormT1139, curr_line_ii),   CALC(FormT1139, curr_lineB),
      CALC(FormT1139, curr_lineC),     CALC(FormT1139, curr_lineD),
      CALC(FormT1139, curr_result),    CALC(FormT1139, next_lineB),
      CALC(FormT1139, next_lineC),     CALC(FormT1139, next_lineD),
      CALC(FormT1139, next_result),    CALC(FormT1139, parent_lineL),
      CALC(FormT1139, parent_lineG),
  };
  return table;
}

class FormT1139s : public FormTypeOf<FormT1139, FormBaseChild> {
 public:
  using FormTypeOf<FormT1139, FormBaseChild>::FormTypeOf;

  void add_cal_srcs() override {
    // The parent+ prefix names a field of the statement this copy belongs to, matching the
    // "parent" argument the methods pass when reading.
    const auto fiscal = {"parent+fiscal_from_year", "parent+fiscal_from_month", "parent+fiscal_from_day",
                         "parent+fiscal_to_year",   "parent+fiscal_to_month",   "parent+fiscal_to_day"};
    links("name", {"ID+first_name", "ID+last_name"});
    links("SIN", {"parent+SIN"});
    links("name1", {"name"});
    links("business_name1", {"business_name"});
    links("SIN1", {"SIN"});
    links("business_number1", {"business_number"});
    // Both lines share the same sources because they switch together. If only one followed a
    // changed end date, the net income could stand on both lines or on neither.
    for (const char* d : {"business_lineI", "business_lineA"})
      links(d, {"parent+fiscal_to_month", "parent+fiscal_to_day", "parent+net_income"});
    links("business_lineJ", {"business_lineH", "business_lineI"});
    links("business_lineL", {"business_lineJ", "business_lineK"});
    links("business_lineE", {"business_lineA", "business_lineD"});
    links("business_lineG", {"business_lineE", "business_lineF"});
    links("curr_lineA", {"business_lineA"});
    links("curr_line_ii", {"parent+capitalGain_deduction"});
    links("curr_lineB", {"curr_line_i", "curr_line_ii"});
    links("curr_lineC", {"parent+fiscal_to_year", "parent+fiscal_to_month", "parent+fiscal_to_day"});
    // Both divisors go through fiscalDays, which reads all six date parts, so each gets the full
    // list.
    for (const char* d : {"curr_lineD", "next_lineD"})
      for (const char* k : fiscal) links(d, {k});
    links("curr_result", {"curr_lineA", "curr_lineB", "curr_lineC", "curr_lineD"});
    links("next_lineB", {"next_line_i", "next_line_ii"});
    links("next_lineC",
          {"parent+fiscal_from_year", "parent+fiscal_to_year", "parent+fiscal_from_month", "parent+fiscal_from_day"});
    links("next_result", {"next_lineA", "next_lineB", "next_lineC", "next_lineD"});
    links("business_lineB", {"curr_result"});
    links("business_lineC", {"next_result"});
    // The end year is a source of its own, as it picks between lines B and C even when neither
    // amount changes.
    links("business_lineD", {"parent+fiscal_to_year", "business_lineB", "business_lineC"});
    links("parent_lineL", {"business_lineL"});
    links("parent_lineG", {"business_lineG"});
  }
  // These names have to match the fields that parent_lineL_cal and parent_lineG_cal write.
  std::vector<std::string_view> parentFieldsFed() const override { return {"T1139_lineL", "T1139_lineG"}; }
  // A copy no longer attached changes nothing.
  void delete_formData(FormData* c) override {
    if (indexOf(c) < 0) return;
    FormBaseChild::delete_formData(c);
  }
};

}  // namespace

// makeFormType looks for a registered type first, so with this class in place it does not fall
// back to PlainChildType for this name.
QBL_REGISTER_FORM("T1139", FormT1139s);

}  // namespace qbl
