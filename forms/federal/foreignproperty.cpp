/*
 * Keeps the seven property categories of "T1135" and its worksheet "T1135A" in one constant table
 * and answers every lookup from it. A name asked of a form goes through offers(), which checks
 * that this form knows it, then meaningOf(), which ties it to a category, a money column or a
 * total, and accessor() then reads the fields and formats the answer. A second path finds the
 * category whose trigger field is being calculated, and empties or fills the row 0 cells of a
 * category. The only state kept here between calls is the list of names in keptName().
 */
#include "forms/federal/foreignproperty.h"

#include <array>
#include <deque>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formdata.h"
#include "engine/numtext.h"

namespace qbl::foreignproperty {
namespace {

// The maximum must stay first in each of these tables, because totalled() drops the first column:
// "chart1_income_total" is a known total, "chart1_max_funds_total" is not. Column names must also
// differ across the tables, since a search by name stops at the first match.
constexpr Column kFunds[] = {
    {"chart1_max_funds", "Maximum funds held during the year", false},
    {"chart1_year_end_funds", "Funds held at year end", false},
    {"chart1_income", "Income", true},
};
constexpr Column kShares[] = {
    {"chart2_max_cost", "Maximum cost amount during the year", false},
    {"chart2_year_end_cost", "Cost amount at year end", false},
    {"chart2_income", "Income (loss)", true},
    {"chart2_gain", "Gain (loss) on disposition", true},
};
constexpr Column kDebts[] = {
    {"chart3_max_cost", "Maximum cost amount during the year", false},
    {"chart3_year_end_cost", "Cost amount at year end", false},
    {"chart3_income", "Income (loss)", true},
    {"chart3_gain", "Gain (loss) on disposition", true},
};
constexpr Column kTrusts[] = {
    {"chart4_max_cost", "Maximum cost amount during the year", false},
    {"chart4_year_end_cost", "Cost amount at year end", false},
    {"chart4_income_received", "Income received", false},
    {"chart4_capital_received", "Capital received", false},
    {"chart4_gain", "Gain (loss) on disposition", true},
};
constexpr Column kRealProperty[] = {
    {"chart5_max_cost", "Maximum cost amount during the year", false},
    {"chart5_year_end_cost", "Cost amount at year end", false},
    {"chart5_income", "Income (loss)", true},
    {"chart5_gain", "Gain (loss) on disposition", true},
};
constexpr Column kOther[] = {
    {"chart6_max_cost", "Maximum cost amount during the year", false},
    {"chart6_year_end_cost", "Cost amount at year end", false},
    {"chart6_income", "Income (loss)", true},
    {"chart6_gain", "Gain (loss) on disposition", true},
};
constexpr Column kAccount[] = {
    {"chart7_max_value", "Maximum fair market value during the year", false},
    {"chart7_year_end_value", "Fair market value at year end", false},
    {"chart7_income", "Income (loss)", true},
    {"chart7_gain", "Gain (loss) on disposition", true},
};

constexpr Column kCountry(const char* name) { return {name, "Country code", false}; }

// The entries must stay in the order of their numbers: category() finds number n at index n - 1
// and does not look at the number stored in the entry.
const Category kCategories[] = {
    {1, "Category 1 - Funds held outside Canada", "funds", "ForeignFunds", "IsForeignFundsRecord",
     {"chart1_name", "Name of bank or other entity holding the funds", false}, kCountry("chart1_country_code"),
     kFunds},
    {2, "Category 2 - Shares of non-resident corporations (other than foreign affiliates)", "shares",
     "NonResidentCorporationShare", "IsNonResidentCorporationShareRecord",
     {"chart2_name", "Name of corporation", false}, kCountry("chart2_country_code"), kShares},
    {3, "Category 3 - Indebtedness owed by non-residents", "indebtedness", "NonResidentIndebtedness",
     "IsNonResidentIndebtednessRecord", {"chart3_description", "Description of indebtedness", false},
     kCountry("chart3_country_code"), kDebts},
    {4, "Category 4 - Interests in non-resident trusts", "interests", "NonResidentTrustInterest",
     "IsNonResidentTrustInterestRecord", {"chart4_name", "Name of trust", false}, kCountry("chart4_country_code"),
     kTrusts},
    {5, "Category 5 - Real property outside Canada (other than personal use and real estate used in an active "
        "business)",
     "real_property", "ForeignRealProperty", "IsForeignRealPropertyRecord",
     {"chart5_description", "Description of property", false}, kCountry("chart5_country_code"), kRealProperty},
    {6, "Category 6 - Other property outside Canada", "other_property", "OtherForeignProperty",
     "IsOtherForeignPropertyRecord", {"chart6_description", "Description of property", false},
     kCountry("chart6_country_code"), kOther},
    {7, "Category 7 - Property held in an account with a Canadian registered securities dealer or a Canadian trust "
        "company",
     "property_account", "CanadianHeldForeignProperty", "IsCanadianHeldForeignPropertyRecord",
     {"chart7_name", "Name of registered securities dealer or Canadian trust company", false},
     kCountry("chart7_country_code"), kAccount},
};

// The number after a prefix ("trigger3" after "trigger"): 0 when the rest is
// not one digit.
int digitAfter(std::string_view name, std::string_view prefix) {
  // The exact length keeps longer numbers out: "trigger12" gives 0, not 1. A real "0" gives 0 as
  // well, which no category has.
  if (!name.starts_with(prefix) || name.size() != prefix.size() + 1) return 0;
  const char d = name.back();
  return d >= '0' && d <= '9' ? d - '0' : 0;
}

std::string suffix(std::optional<int> row) { return row ? std::to_string(*row) : std::string(); }

// Without a row the bare column names are read, with row 2 "chart1_income2" and the like. A loss
// counts as an amount too, since the test is for not 0; fields the copy lacks are passed over, and
// a name or country code alone does not count.
bool anyAmount(const FormData& copy, const Category& c, std::optional<int> row) {
  for (const Column& m : c.money) {
    const FieldData* f = copy.fieldDatas.find(std::string(m.name) + suffix(row));
    if (f && f->numValue != 0) return true;
  }
  return false;
}

// The first flag tells the kinds of answer apart: false here for a text, true in yesNo(), where
// the second flag carries the answer.
statements::Answer text(std::string t) { return {false, false, std::move(t)}; }
statements::Answer yesNo(bool yes) { return {true, yes, {}}; }

// What a name means on a form: a category's predicate, one of its money
// columns, or (the statement only) a total.
struct Meaning {
  const Category* category = nullptr;
  // Null for a category's predicate, which asks about all of its money columns at once.
  const Column* column = nullptr;
  bool isTotal = false;
};

std::optional<Meaning> meaningOf(std::string_view name) {
  for (const Category& c : kCategories) {
    if (name == c.predicate) return Meaning{&c, nullptr, false};
    for (const Column& m : c.money)
      if (name == m.name) return Meaning{&c, &m, false};
  }
  const Category* in = nullptr;
  // For "chart2_gain_total" this gives the column "chart2_gain" and, through in, category 2.
  if (const Column* m = columnOfTotal(name, &in)) return Meaning{in, m, true};
  return std::nullopt;
}

}  // namespace

std::span<const Category> categories() { return kCategories; }

// Numbers count from 1, and one outside 1 to 7 gives null, so the 0 that digitAfter() returns for
// a name that does not fit ends up as no category. The 7 has to follow the length of the table.
const Category* category(int n) { return n >= 1 && n <= 7 ? &kCategories[n - 1] : nullptr; }

const Category* categoryOfControl(std::string_view field, std::string_view prefix) {
  return category(digitAfter(field, prefix));
}

const char* keptName(std::string name) {
  // A deque leaves its elements in place when it grows at the end, so pointers handed out earlier
  // stay valid; a vector would move short strings and break them. Each call adds an entry, even
  // for a name kept before, and none is removed.
  static std::deque<std::string> names;
  return names.emplace_back(std::move(name)).c_str();
}

std::string cell(std::string_view column, int row) { return std::string(column) + std::to_string(row); }

std::string total(std::string_view column) { return std::string(column) + "_total"; }

std::span<const Column> totalled(const Category& c) { return c.money.subspan(1); }

// Undoes total() for the columns that have one. The caller may pass null for in, and it is written
// only when a column is found.
const Column* columnOfTotal(std::string_view name, const Category** in) {
  constexpr std::string_view kTotal = "_total";
  if (!name.ends_with(kTotal)) return nullptr;
  const std::string_view column = name.substr(0, name.size() - kTotal.size());
  for (const Category& c : kCategories)
    for (const Column& m : totalled(c))
      if (column == m.name) {
        if (in) *in = &c;
        return &m;
      }
  return nullptr;
}

// The displayed text decides whether there is an amount at all: an empty line gives the empty
// text, while a 0 that is shown gives a formatted 0.
std::string filedAmount(const FieldData* amount) {
  if (!amount || amount->dispValue.empty()) return {};
  return formatFixed(amount->numValue, 0);
}

bool isPropertyForm(std::string_view form) { return form == "T1135" || form == "T1135A"; }

// The worksheet takes a name only with a row and a closing colon, as "chart2_gain:", and has no
// totals. The statement takes the bare name without a row, totals included.
bool offers(std::string_view form, std::string_view name, bool withRow) {
  if (form == "T1135A") {
    if (!withRow || !name.ends_with(':')) return false;
    const auto m = meaningOf(name.substr(0, name.size() - 1));
    return m && !m->isTotal;
  }
  return form == "T1135" && !withRow && meaningOf(name).has_value();
}

std::optional<statements::Answer> accessor(const FormData& copy, std::string_view name, std::optional<int> row) {
  const std::string& form = copy.formName();
  if (!offers(form, name, row.has_value())) return std::nullopt;
  // offers() has already found a meaning, so the optional holds a value. It also lets a row
  // through only with a colon, so having a row is enough to cut the last character.
  const Meaning m = *meaningOf(row ? name.substr(0, name.size() - 1) : name);
  // A worksheet row outside 0 to 5 holds nothing: no, or the empty text.
  if (row && (*row < 0 || *row > kWorksheetRows)) return m.column ? text({}) : yesNo(false);
  if (!m.column) return yesNo(anyAmount(copy, *m.category, row));
  if (m.isTotal) {
    const FieldData* f = copy.fieldDatas.find(total(m.column->name));
    // A missing or empty total is answered as 0, unlike a single column, which gives the empty
    // text.
    return text(formatFixed(f ? f->numValue : 0, 0));
  }
  // "chart2_gain:" with row 3 reads "chart2_gain3"; on the statement the suffix is empty and
  // "chart2_gain" itself is read.
  return text(filedAmount(copy.fieldDatas.find(std::string(m.column->name) + suffix(row))));
}

namespace {
void storeCell(FormData& copy, const std::string& name, std::string_view text) {
  if (FieldData* f = copy.fieldDatas.find(name)) f->setFieldValue(text);
}
void keepZeros(FormData& copy, const Category& c, bool on) {
  for (const Column& m : c.money)
    if (FieldData* f = copy.fieldDatas.find(cell(m.name, 0))) f->noAutoClear = on;
}
}  // namespace

const Category* triggeredCategory(const FormData& copy) {
  // Null when no calculation is under way, and the result is also null when the field being
  // calculated is not a trigger with a category's number.
  const FieldData* cf = copy.eng().currCalculationField;
  return cf ? categoryOfControl(cf->fieldName, "trigger") : nullptr;
}

void clearPrintRow(FormData& copy, const Category& c) {
  // Goes before the zeros are stored, so that they go in as ordinary zeros and not as ones to keep
  // shown.
  keepZeros(copy, c, false);
  storeCell(copy, cell(c.name.name, 0), "");
  storeCell(copy, cell(c.code.name, 0), "");
  for (const Column& m : c.money) storeCell(copy, cell(m.name, 0), "0");
}

void fillPrintRow(FormData& copy, const Category& c, std::string_view fromForm) {
  // Set before the amounts are stored, so that a 0 taken over from the other form stays shown.
  // clearPrintRow() takes the flag off again.
  keepZeros(copy, c, true);
  storeCell(copy, cell(c.name.name, 0), copy.ftext(c.name.name, fromForm));
  storeCell(copy, cell(c.code.name, 0), copy.ftext(c.code.name, fromForm));
  // The source is read under the bare column name and stored under row 0: "chart1_income" of
  // fromForm goes to "chart1_income0" of this copy.
  for (const Column& m : c.money) storeCell(copy, cell(m.name, 0), formatF(copy.fv(m.name, fromForm)));
}

}  // namespace qbl::foreignproperty
