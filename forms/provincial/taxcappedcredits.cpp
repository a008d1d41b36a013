// Forms "T1258", "T1285", "T1297", "T1272" and "T12561" on one shape: a row
// of taxCappedCredits() each (taxcappedcredits.h), the field tables built from
// the rows, one copy class and one form type class for all five.
#include "forms/provincial/taxcappedcredits.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"
#include "engine/jurisdiction.h"

namespace qbl {
namespace {

constexpr TaxCappedCredit kRows[] = {
    {.form = "T1258",
     .first = "line6169",
     .firstLabel = "Tax credit from your Form NB-SBITC-1 for shares acquired in the year",
     .second = "line2",
     .annualMax = 125000,
     .carry = {"line6170", "line6171", "line6172"},
     .carryMax = {125000, 125000, 75000},
     .carryMessage = {"Total cannot be more than line 9. Line 6170 cannot be more than $125,000.00.",
                      "Total cannot be more than line 9. Line 6171 cannot be more than $125,000.00.",
                      "Total cannot be more than line 9. Line 6172 cannot be more than $75,000.00."},
     .outer = {"line6169", "line3", "line6", "line6170", "line6171", "line6172"},
     .inner = {"line2", "line4", "line5", "line7", "line8", "line9", "line13", "line13_1", "line14", "year", "month",
               "day"}},
    {.form = "T1285",
     .first = "line6220",
     .firstLabel = "Tax credit from your Form NS-ETC-1 for shares acquired in the year",
     .second = "line2",
     .annualMax = 17500,
     .carry = {"line6225", "line6226", "line6227"},
     .carryMax = {17500, 17500, 17500},
     .carryMessage = {"Total cannot be more than line 9. Line 6225 cannot be more than $17,500.00.",
                      "Total cannot be more than line 9. Line 6226 cannot be more than $17,500.00.",
                      "Total cannot be more than line 9. Line 6227 cannot be more than $17,500.00."},
     .outer = {"line6220", "line3", "line6", "line6225", "line6226", "line6227"},
     .inner = {"line2", "line4", "line5", "line7", "line8", "line9", "line13", "line13_1", "line14", "year", "month",
               "day"}},
    {.form = "T1297",
     .first = "line6174",
     .firstLabel = "Tax credit from your Form NL-RPITC-1 for investments made in the year",
     .second = "line2",
     .annualMax = 50000,
     .carry = {"line6183", "line6184", "line6185"},
     .carryMax = {50000, 50000, 50000},
     .carryMessage = {"Total can't be more than line 9. Line 6183 can't be more than $50,000.00",
                      "Total can't be more than line 9. Line 6184 can't be more than $50,000.00",
                      "Total can't be more than line 9. Line 6185 can't be more than $50,000.00"},
     .limit = true,
     .outer = {"line6"},
     .inner = {"line6174", "line2", "line3", "line4", "line5", "line6_1", "line7", "line8", "line9", "line6183",
               "line6184", "line6185", "line13_1", "line13", "line14", "year", "month", "day"}},
    {.form = "T1272",
     .first = "line6177",
     .firstLabel = "Tax credit from your Form NL-DETC-1 for shares acquired in the year",
     .second = "line2",
     .annualMax = 50000,
     .carry = {"line6178", "line6179", "line6180"},
     .carryMessage = {"Total can't be more than line 9.", "Total can't be more than line 9.",
                      "Total can't be more than line 9."},
     .adultsOnly = true,
     .adultsMessage = "To claim the credir, you must be 18 years or older. (form ID)",
     .outer = {"line6177", "line6"},
     .inner = {"line2", "line3", "line4", "line5", "line7", "line8", "line9", "line6178", "line6179", "line6180",
               "line13_1", "line13", "line14", "year", "month", "day"}},
    {.form = "T12561",
     .first = "line6091",
     .firstLabel = "Tax credit from your Form T2SBVCTC for shares acquired in the year",
     .second = "line1",
     .annualMax = 67500,
     .limit = true,
     .firstMax = 202500,
     .firstMessage = "Can't be more than $202,500.",
     .resultMax = 67500,
     .outer = {"line6"},
     .inner = {"line1", "line6091", "line3", "line4", "line5", "line6_1", "line7", "line8", "line9", "year", "month",
               "day"}},
};

// Gives a reference in any case: a form name without a row gets the first row, T1258.
const TaxCappedCredit& rowOf(std::string_view form) {
  const TaxCappedCredit* r = taxCappedCredit(form);
  return r ? *r : kRows[0];
}

// ---------------------------------------------------------------- field tables

std::string amountWords(double v) { return "$" + NumberFormatter().format(v, 0); }

// The printed line of a field: "6169" for line6169, "" for the hidden ones.
std::string lineOf(std::string_view name) { return name.starts_with("line") ? std::string(name.substr(4)) : ""; }

// The wording of each field of a row, from the row and its credit form row.
std::string labelOf(const TaxCappedCredit& r, std::string_view f) {
  // Dereferenced without a check, so a form added to kRows needs its row in the credit form table
  // too.
  const CreditForm& c = *creditForm(r.form);
  const JurisdictionId* j = jurisdictionId(c.code);
  const std::string place = j ? std::string(j->name) : std::string(c.code);
  const std::string firstLine = lineOf(r.first), secondLine = lineOf(r.second);
  // Words a key made of a form and a field as "line N of Form X", the number being the field's
  // name without "line".
  auto formLine = [](std::string_view key) {
    return "line " + lineOf(keyField(key)) + " of Form " + std::string(keyForm(key));
  };
  if (f == r.first) return r.firstLabel;
  // The second amount is matched through the row, as it is line2 on four forms and line1 on
  // T12561.
  if (f == r.second) return "Unused credit from previous years";
  if (f == "line3") return "Credit available: line " + firstLine + " plus line " + secondLine;
  if (f == "line4") return "Line 3, up to the annual maximum of " + amountWords(r.annualMax);
  if (f == "line5") return place + " tax (" + formLine(c.tax.tax428) + ")";
  if (f == "line6_1") return "Amount you choose to claim (leave blank for the largest claim)";
  if (f == "line6") {
    std::string s = "Credit for the year: line 4 or line 5, whichever is less";
    if (r.resultMax > 0) s += ", up to " + amountWords(r.resultMax);
    return s + " (enter on " + formLine(c.feeds[0].to) + ")";
  }
  if (f == "line7") return "Amount from line 3";
  if (f == "line8") return "Amount from line 6";
  if (f == "line9") return "Unused credit: line 7 minus line 8";
  // The carry-back lines run from the earliest year to the latest: for tax year 2024 they are
  // worded 2021, 2022 and 2023.
  for (std::size_t i = 0; i < kCarryBackLines; ++i)
    if (r.carry[i] && f == r.carry[i])
      return "Credit to carry back to " + std::to_string(Engine::currTaxYear - 3 + static_cast<int>(i));
  if (f == "line13_1" || f == "line13") return "Total credit carried back";
  if (f == "line14") return "Unused credit to carry forward: line 9 minus line 13";
  // Year, month and day end here; fieldOf() gives them their own labels.
  return "";
}

// Builds one declaration. FieldDef keeps bare pointers, so the label and line made here are stored
// in texts, which has to outlive the definition. The name is used through f.data() and so must be
// a null-terminated literal, as those in kRows are.
FieldDef fieldOf(const TaxCappedCredit& r, std::string_view f, bool inner, std::deque<std::string>& texts) {
  auto text = [&texts](std::string s) { return texts.emplace_back(std::move(s)).c_str(); };
  FieldDef d{f.data(), FT_MONEY, text(labelOf(r, f)), text(lineOf(f)), 1};
  // The three date fields replace the whole definition, so this comes before the steps that add a
  // heading or a flag, which would otherwise be lost.
  if (f == "year") d = {"year", FT_YEAR, "Year", "", 1};
  if (f == "month") d = {"month", FT_MONTH, "Month", "", 1};
  if (f == "day") d = {"day", FT_DAY, "Day", "", 1};
  if (f == "line13_1") d = noRow(d);
  // lineOf() would give "6_1", which is not a printed line number.
  if (f == "line6_1") d.line = "";
  if (f == r.first || f == "line1" || f == "line2") d = innerColumn(d);
  if (f == "line3") d = headed("Credit available", d);
  if (f == "line7") d = headed("Unused credit", d);
  // T12561 has a null here; the empty string stands in, because a string_view can't be compared
  // with a null pointer.
  if (f == (r.carry[0] ? r.carry[0] : "")) d = headed("Credit carried back", d);
  if (f == "year") d = headed("Date", d);
  // Added with |= so that flags set by the steps above stay.
  if (inner) d.flags |= FF_INTERNAL;
  return d;
}

// Builds the tables of all the forms on the first call and keeps them, so the returned span stays
// valid while the program runs. A deque is used because adding to its end leaves the earlier
// strings in place; in a vector, growth would move short strings and leave the pointers in the
// definitions dangling.
std::span<const FieldDef> fieldsOf(const TaxCappedCredit& r) {
  static std::deque<std::string> texts;  // labels and lines; never moved
  static const std::map<std::string_view, std::vector<FieldDef>> tables = [] {
    std::map<std::string_view, std::vector<FieldDef>> out;
    for (const TaxCappedCredit& row : kRows) {
      std::vector<FieldDef>& t = out[row.form];
      // Outer fields go before inner ones, which keeps the declaration order. Nulls are the unused
      // tail of the fixed-size arrays.
      for (const char* f : row.outer)
        if (f) t.push_back(fieldOf(row, f, false, texts));
      for (const char* f : row.inner)
        if (f) t.push_back(fieldOf(row, f, true, texts));
    }
    return out;
  }();
  return tables.at(r.form);
}

// ---------------------------------------------------------------- the copy

class TaxCappedCopy : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  // Found by the copy's form name, which is how one class serves all the forms.
  const TaxCappedCredit& row() const { return rowOf(formName()); }
  std::span<const FieldDef> fieldTable() const override { return fieldsOf(row()); }
  const CalcTable& calcTable() const override;

  // A blank line6_1 asks for the largest claim, so an entered 0 has to remain distinct from a
  // blank.
  void init_value() override {
    if (row().limit) keepEnteredZero("line6_1");
  }

  // Checks only the first amount; other fields pass here, and the carry-back lines get their
  // limits in declareLinks(). The entry is rounded to cents before it is compared, so on T12561
  // 202,500.004 passes and 202,500.01 is refused. A row that sets firstMax or adultsOnly must also
  // set the message that goes with it.
  bool form_validate(FieldData& f) override {
    const TaxCappedCredit& r = row();
    Engine& e = eng();
    const std::string& name = f.fieldName;
    const double entered = roundTextHalfAway(e.validValue, 2);
    auto refuse = [&e](std::string_view message) {
      e.setMsgBox(message);
      return false;
    };
    if (name != r.first) return true;
    if (r.firstMax > 0 && entered > r.firstMax) return refuse(r.firstMessage);
    if (r.adultsOnly) {
      // Read directly: the check needs no link to the year of birth.
      const double born = e.getNum("DOB_year", "ID", 0, taxpayer().index);
      // Only the year counts, so turning 18 during the tax year is enough: for 2024, a birth year
      // of 2006 passes and 2007 is refused. An unknown year, read as 0, is refused as well.
      if (born == 0 || born > Engine::currTaxYear - kTaxCappedMinAge) return refuse(r.adultsMessage);
    }
    return true;
  }

  void line3_cal() { result(fv(row().first) + fv(row().second)); }
  void line4_cal() {
    const double v = fv("line3"), top = row().annualMax;
    result(v < top ? v : top);
  }
  void line6_cal() {
    const TaxCappedCredit& r = row();
    double v = std::min(fv("line4"), fv("line5"));
    if (r.limit) v = withinLimit(v, "line6_1");
    if (r.resultMax > 0) v = std::min(v, r.resultMax);
    result(v);
  }
  void line7_cal() { result(fv("line3")); }
  void line8_cal() { result(fv("line6")); }
  void line9_cal() { result(std::max(0.0, fv("line7") - fv("line8"))); }
  // Sums the carry-back lines the row names; the null test covers a row without them.
  void line13_1_cal() {
    double v = 0;
    for (const char* c : row().carry)
      if (c) v += fv(c);
    result(v);
  }
  void line13_cal() { result(fv("line13_1")); }
  void line14_cal() { result(std::max(0.0, fv("line9") - fv("line13"))); }

};

const CalcTable& TaxCappedCopy::calcTable() const {
  // The shared methods differ only by the tax line's name, the same on all five.
  static const CalcTable t = creditCalcTable(
      *creditForm("T1258"), CALC(TaxCappedCopy, line3), CALC(TaxCappedCopy, line4), CALC(TaxCappedCopy, line6),
      CALC(TaxCappedCopy, line7), CALC(TaxCappedCopy, line8), CALC(TaxCappedCopy, line9),
      CALC(TaxCappedCopy, line13_1), CALC(TaxCappedCopy, line13), CALC(TaxCappedCopy, line14));
  return t;
}

class TaxCappedType : public CreditFormTypeOf<TaxCappedCopy> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;

 protected:
  // Declares as sources the fields that the calculations above read, so a change to what one of
  // them reads has to be matched here.
  void declareLinks() override {
    const TaxCappedCredit& r = rowOf(formName);
    links("line3", {r.first, r.second});
    links("line4", {"line3"});
    links("line6", {"line4", "line5"});
    // Only rows with a limit declare the field line6_1.
    if (r.limit) links("line6", {"line6_1"});
    links("line7", {"line3"});
    links("line8", {"line6"});
    links("line9", {"line7", "line8"});
    // T12561 stops here. The test looks at the first carry line only, and the loops below use all
    // three names, so a row must fill in all of them or none.
    if (!r.hasCarryBack()) return;
    // The carry-back lines together stay within the unused credit (line 9),
    // each within its own maximum; the latest year gives way first.
    for (std::size_t i = kCarryBackLines; i-- > 0;)
      limitEntered(
          r.carry[i],
          [&r, i](const FormData& c, const FieldData& amount) {
            double room = c.field("line9")->numValue;
            for (const char* other : r.carry)
              if (const FieldData* f = c.field(other); f && f != &amount) room -= f->numValue;
            return r.carryMax[i] > 0 ? std::min(room, r.carryMax[i]) : room;
          },
          r.carryMessage[i]);
    for (const char* c : r.carry) add_field_src("line13_1", c);
    links("line13", {"line13_1"});
    links("line14", {"line9", "line13"});
  }
};

// Runs at start-up and registers the same type class under each form's name. The name handed to
// the constructor is what later selects the row.
[[maybe_unused]] const bool kRegistered = [] {
  for (const TaxCappedCredit& r : kRows)
    registerFormType(r.form, [](Taxpayer& t, std::string_view n, std::string_view num) -> std::unique_ptr<FormBase> {
      return std::make_unique<TaxCappedType>(t, n, num);
    });
  return true;
}();

}  // namespace

std::span<const TaxCappedCredit> taxCappedCredits() { return kRows; }

// Compares the text of the names and gives null for a form outside the table, so callers have to
// test the result.
const TaxCappedCredit* taxCappedCredit(std::string_view form) {
  for (const TaxCappedCredit& r : kRows)
    if (form == r.form) return &r;
  return nullptr;
}

}  // namespace qbl
