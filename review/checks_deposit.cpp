// Direct deposit, pension splitting and the foreign pension plan forms: the
// account lines of T1-DD, the joint election of T1032, the Manitoba credit
// forms T1005 and T4164, the RC62 designations and RC267 to RC269.
#include <chrono>
#include <ctime>
#include <initializer_list>
#include <string>

#include "engine/engine.h"
#include "engine/formlist.h"
#include "engine/taxpayer.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

constexpr const char* kDD = "T1-DD";

// The first field of the list whose text is empty (blank) or not (filled);
// none when there is no such field.
const char* firstWhere(const Reader& r, std::initializer_list<const char*> fields, bool filled) {
  // The list order decides which field is reported, so one message covers the whole group. With
  // line460 filled and line461 and line462 blank, a search for a blank returns line461, the first
  // gap.
  for (const char* f : fields)
    if (r.set(f, kDD) == filled) return f;
  return nullptr;
}

// Each of the three "same account" marks is tested by itself: the account it points to must be
// complete, and the lines it replaces must be blank. The two halves are separate tests, so one
// mark can give two findings. With 491 and 492 both marked, each finds the other in its own list
// of excluded lines.
bool EPST1_DD(ReviewBook& b) {
  const Reader r(b);
  if (r.set("line463_same_account", kDD)) {
    if (const char* f = firstWhere(r, {"line460", "line461", "line462"}, false))
      b.add_review_list("You entered line 463 on form T1-DD. You must also enter lines 460, 461 and 462.", true, f,
                        kDD);
    if (const char* f = firstWhere(r, {"line471", "line472", "line473"}, true))
      b.add_review_list("You entered line 463 on form T1-DD. You can't enter lines 471, 472 and 473.", true, f, kDD);
  }
  if (r.set("line491_same_GST_account", kDD)) {
    if (const char* f = firstWhere(r, {"line460", "line461", "line462"}, false))
      b.add_review_list("You entered line 491 on form T1-DD. You must also enter lines 460, 461 and 462.", true, f,
                        kDD);
    if (const char* f = firstWhere(r, {"line492_same_CCTB_account", "line493", "line494", "line495"}, true))
      b.add_review_list("You entered line 491 on form T1-DD. You can't enter lines 492, 493, 494 and 495.", true, f,
                        kDD);
  }
  if (r.set("line492_same_CCTB_account", kDD)) {
    if (const char* f = firstWhere(r, {"line471", "line472", "line473"}, false))
      b.add_review_list("You entered line 492 on form T1-DD. You must also enter lines 471, 472 and 473.", true, f,
                        kDD);
    if (const char* f = firstWhere(r, {"line491_same_GST_account", "line493", "line494", "line495"}, true))
      b.add_review_list("You entered line 492 on form T1-DD. You can't enter lines 491, 493, 494 and 495.", true, f,
                        kDD);
  }
  // True comes back with or without findings, here and in the other checks of the table; the
  // findings themselves are kept in the book.
  return true;
}

// The amount of a field of the first copy of a form of the other return.
double spouseNum(const Engine& e, std::string_view field, std::string_view form) {
  // This goes through the other taxpayer's own forms, because the Reader of the checks is made for
  // the book under review. A form that is absent or internal, a missing first copy and an unknown
  // field all give 0, so callers can't tell them from an amount of zero.
  const FormBase* f = e.tp(e.getSpouse()).form(form);
  if (!f || f->internalField) return 0;
  const FormData* c = f->copy(0);
  const FieldData* d = c ? c->field(field) : nullptr;
  return d ? d->fieldValue().asNumber() : 0;
}

// Midnight starting that local date.
std::chrono::system_clock::time_point localMidnight(int y, int m, int d) {
  // The fields of std::tm count years from 1900 and months from 0: 30 April 2024 becomes 124, 3
  // and 30. Zero-initialising leaves hour, minute and second at midnight.
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  // A negative value lets mktime work out whether daylight time applies on that date. With 0 it
  // would take the time as standard time, an hour off where clocks have already moved.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// The findings are independent of each other and several can appear at once. The first two are
// hints that a split may be possible; those after them are errors about a split already entered or
// lines that contradict each other.
bool EPST1032(ReviewBook& b) {
  const Reader r(b);
  const Engine& e = b.engine();
  const double g = r.num("lineG", "T1032");
  const bool married = r.married();
  // For the first taxpayer the hint looks at this return's pension income only and requires the
  // married status.
  if (e.taxpayerNumber == 1 && r.num("line314_lineA", "WS") != 0 && married && g == 0)
    b.add_review_list("You have pension income in this tax year. Please check if you can split pension amount to "
                      "your spouse.",
                      false, "lineG", "T1032");
  // For the second taxpayer both returns are read, so pension income on either side is enough. A
  // line G on either return silences the hint, since the couple has then already chosen a split.
  if (e.taxpayerNumber == 2 && (r.num("line314_lineA", "WS") != 0 || spouseNum(e, "line314_lineA", "WS") != 0) &&
      g == 0 && spouseNum(e, "lineG", "T1032") == 0)
    b.add_review_list(
        "You and/or your spouse have pension income in this tax year. Please check if either of you can split pension "
        "amount to the other person.",
        false, "lineG", "T1032");
  if (g > r.num("lineF", "T1032")) b.add_review_list("Line G of T1032 can't exceed line F.", true, "lineG", "T1032");
  // All three parts are needed: the change itself, married or common-law at some time in the year,
  // and no 90-day separation. Together they stand in for a married status on form ID in the test
  // below.
  const bool changeShown = r.set("marriageChange", "APPENDIX") &&
                           (r.set("marriedThisYear", "APPENDIX") || r.set("commonLawThisYear", "APPENDIX")) &&
                           r.set("No90DaySeparation", "APPENDIX");
  if (g != 0 && !married && !changeShown)
    b.add_review_list(
        "Your marital status is NOT married or living common law on form ID. To claim joint election to split pension "
        "income on form T1032, you need to make following selections on form APPENDIX (if applicable). Otherwise, you "
        "can't make the claim.\n1. Marital status change in this tax year.\n2. Marital status in this tax year (if "
        "different than Dec. 31) to be married or living common law.\n3. You are not separated (because of a breakdown "
        "in the relationship) or widowed for a period of 90 days or more that included December 31 of this tax year.",
        true, "marriageChange", "APPENDIX");
  const double l6804 = r.num("line6804", "T1032");
  if (l6804 > 0 && l6804 >= r.num("line6802", "T1032") + r.num("line6806", "T1032"))
    b.add_review_list(
        "Line 6804 of T1032 can't be equal to or greater than the sum of lines 6802 and 6806.\nPlease check slips "
        "T4A, T4RIF and T4RSP to make sure income tax is not equal to or greater than pension income on the slips.",
        true, "line6804", "T1032");
  if (r.num("line116", "T1") != 0 && r.num("line210", "T1") != 0)
    b.add_review_list("You can't claim both line 116 and line 210 on form T1.", true, "line116", "T1");
  if (r.num("line6803", "T1032") != 0 && r.num("line5773", "APPENDIX") == 0 &&
      (!married || r.num("line303", "S1") == 0))
    b.add_review_list(
        "You have claimed line 6803 on form T1032. Please designate your marital status change details on form "
        "APPENDIX.\nIf your marital status does not change in " +
            std::to_string(Engine::currTaxYear) + ", remove line 6803.",
        true, "marriageChange", "APPENDIX");
  if (g != 0 && r.set("marriageChange", "APPENDIX") && r.num("line6803", "T1032") == 0)
    b.add_review_list("You have designated marital status change on form APPENIX. Please enter line 6803 on form "
                      "T1032.",
                      true, "line6803", "T1032");
  const double l6806 = r.num("line6806", "T1032");
  if (g != 0 && r.num("line6802", "T1032") == 0 && l6806 != 0 && l6806 > r.num("line130", "T1"))
    b.add_review_list(
        "Line 6802 on form T1032 is 0. Line 6806 on form T1032 can't be greater than line 130 of form T1.", true,
        "line6806", "T1032");
  // The return is due on 30 April of the year after the tax year, and three more years make the 4:
  // for tax year 2020 the limit is 30 April 2024. The date is local time, and a zero line G is
  // left alone.
  if (e.now() > localMidnight(Engine::currTaxYear + 4, 4, 30) && r.whole("lineG", "T1032") != 0)
    b.add_review_list("You can't claim T1032 after 3 calendar years after the filing due date of the return.", true,
                      "lineG", "T1032");
  return true;
}

bool EPST1005(ReviewBook& b) {
  const Reader r(b);
  const double l6084 = r.num("line6084", "T1005");
  const double l6087 = r.num("line6087", "T1005");
  if (r.set("line6088", "T1005") && (l6084 == 0 || l6087 == 0))
    b.add_review_list(
        "To claim line 6088 of form T1005, you must also enter line 6084 and 6087 of form T1005.", true, "line6088",
        "T1005");
  if ((l6084 == 0) != (l6087 == 0))
    b.add_review_list(
        "To claim line 6084 of form T1005, you must also enter line 6087 of form T1005 and vice versa.", true,
        "line6084", "T1005");
  // The shown text is tested, not the number: a blank field is skipped, while a typed 0 is still
  // checked and refused as being below 7.
  if (!r.disp("line6084", "T1005").empty()) {
    const long y = r.whole("line6084", "T1005");
    // The entry is a two-digit year, counted from 2000. For tax year 2020 the ten-year bound is
    // the tighter one: 10 to 20 pass, 9 means 2009 and is refused. A four-digit 2015 would count
    // as 4015 and is refused too.
    if (y < 7 || 2000 + y > Engine::currTaxYear || 2000 + y < Engine::currTaxYear - 10)
      b.add_review_list(
          "The entry at field 6084 cannot be:\ni. Prior to 2007\nii. Greater than the current tax year\niii. More than "
          "10 years before the current tax year\niv. Prior to the current tax year if an entry at field 6084 was made "
          "in any previous tax years.",
          true, "line6084", "T1005");
  }
  return true;
}

bool EPST4164(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line6132", "T4164") != 0 && r.num("line141", "T1") == 0)
    b.add_review_list("To claim line 6132 of form T4164, you must have farming income on line 141 of form T1.", true,
                      "line6132", "T4164");
  return true;
}

bool EPSRC62(ReviewBook& b) {
  const Reader r(b);
  const int copies = r.copies("RC62");
  int designated = 0;
  // A slip counts as designated if the field holds text or a number other than zero. Copies are
  // numbered from 0.
  for (int i = 0; i < copies; ++i)
    if (r.set("designation", "RC62", i) || r.num("designation", "RC62", i) != 0) ++designated;
  // All or none: with three slips, 0 or 3 designations pass and 1 or 2 are reported. Without slips
  // both counts are 0 and nothing is said.
  if (designated != 0 && designated != copies)
    b.add_review_list("Please make designation on all RC62 slips, or none of them", true, "designation", "RC62");
  return true;
}

bool EPSRC267(ReviewBook& b) {
  const Reader r(b);
  const double l5122 = r.num("line5122", "RC267");
  const double l5124 = r.num("line5124", "RC267");
  if ((l5122 == 0) != (l5124 == 0))
    b.add_review_list("You claim line 5122 but do not claim line 5124 on form RC267, or vice versa.", true,
                      "line5122", "RC267");
  if (r.num("line5123", "RC267") != 0 && l5124 == 0)
    b.add_review_list("You claim line 5123 but do not claim line 5124 on form RC267.", true, "line5124", "RC267");
  return true;
}

bool EPSRC268(ReviewBook& b) {
  const Reader r(b);
  const double l5125 = r.num("line5125", "RC268");
  if (r.num("line5123", "RC268") != 0 && l5125 == 0)
    b.add_review_list("You claim line 5123 but do not claim line 5125 on form RC268.", true, "line5125", "RC268");
  bool anyShown = false;
  // Shown text is what counts here, so a typed 0 passes as an entry. The message relies on this
  // when it asks for 0 where an amount is zero.
  for (const char* f : {"part2_line2", "part2_line3_1", "part2_line4", "part2_line5_1"})
    anyShown = anyShown || !r.disp(f, "RC268").empty();
  if (!anyShown && l5125 != 0)
    b.add_review_list(
        "You have entered line 5125 on form RC268. Please also enter applicable line(s) related to calculation of "
        "line 5123 on form RC268. Enter 0 if an amount is zero.",
        true, "line5123", "RC268");
  return true;
}

bool EPSRC269(ReviewBook& b) {
  const Reader r(b);
  constexpr const char* kRC = "RC269";
  const double l5118 = r.num("line5118", kRC);
  const double l5119 = r.num("line5119", kRC);
  const double l5120 = r.num("line5120", kRC);
  const double l5121 = r.num("line5121", kRC);
  const double l5122 = r.num("line5122", kRC);
  if ((l5118 == 0) != (l5119 == 0))
    b.add_review_list(
        "You claim line 5118 but do not claim line 5119 on form RC269, or vice versa. Please claim both lines.", true,
        "line5118", kRC);
  if (l5119 > l5118)
    b.add_review_list("Line 5119 cannot be greater than line 5118 on form RC269.", true, "line5119", kRC);
  if (l5119 > l5120 && l5122 == 0)
    b.add_review_list("Line 5119 is greater than line 5120 on form RC269. You must enter line 5122 on form RC269.",
                      true, "line5122", kRC);
  if (l5121 > 0 && l5122 == 0)
    b.add_review_list("You have entered line 5121 on form RC269. You must also enter line 5122 on form RC269.", true,
                      "line5122", kRC);
  if (l5122 != 0 && l5119 == 0 && l5121 == 0)
    b.add_review_list(
        "You have entered line 5122 on form RC269. You must also enter line 5119 or line 5121 on form RC269.", true,
        "line5122", kRC);
  if (r.num("line5123", kRC) != 0 && l5119 == 0 && l5121 == 0)
    b.add_review_list(
        "You have entered line 5123 on form RC269. You must also enter line 5119 or line 5121 on form RC269.", true,
        "line5123", kRC);
  return true;
}

// The form list is walked to count which of the three forms are in use, whatever they contain. The
// finding goes to the last one met in list order; its field, line5123, is one that the checks
// above read on all three forms.
bool EPSRCForms(ReviewBook& b) {
  const formlist& list = b.engine().current().formList;
  int inUse = 0;
  std::string last;
  for (int i = 0; i < list.iFormcount(); ++i) {
    const std::string& name = list.getForm(i);
    if ((name == "RC267" || name == "RC268" || name == "RC269") && list.getFormUsed(i)) {
      ++inUse;
      last = name;
    }
  }
  if (inUse > 1)
    b.add_review_list("You can only use one of the three forms: RC267, RC268, RC269.", true, "line5123", last);
  return true;
}

// The functions have internal linkage, so a check is reached from outside only through its row
// here. A new check needs both its function and a row.
constexpr Check kChecks[] = {
    {"EPST1_DD", &EPST1_DD}, {"EPST1032", &EPST1032}, {"EPST1005", &EPST1005}, {"EPST4164", &EPST4164},
    {"EPSRC62", &EPSRC62},   {"EPSRC267", &EPSRC267}, {"EPSRC268", &EPSRC268}, {"EPSRC269", &EPSRC269},
    {"EPSRCForms", &EPSRCForms},
};

}  // namespace

// The span points at a table with static storage, so it stays valid after the call and owns
// nothing.
std::span<const Check> depositChecks() { return kChecks; }

}  // namespace qbl::review
