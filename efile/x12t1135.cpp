// "X12" values of the foreign income verification statement (T1135).
#include <cstdio>
#include <string>

#include "efile/x12.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "engine/characters.h"

namespace qbl::efile {
namespace {

using E = Engine;

// An absent form, a form flagged internalField and a numeric 0 all come back as empty text, so the
// helpers below treat them alike. A text value of "0" is passed on as it stands and counts as
// filled. The form is looked up in the current return.
std::string text(E& e, std::string_view field, std::string_view form = "T1135") {
  const FormBase* t = e.current().form(form);
  if (!t || t->internalField) return {};
  const Value v = e.getFieldValue(field, form);
  return v.isNum() ? (v.num == 0 ? std::string() : formatF(v.num)) : v.text;
}
bool filled(E& e, std::string_view field, std::string_view form = "T1135") { return !text(e, field, form).empty(); }
// The cast drops any fraction, which year, month and day have no use for.
int number(E& e, std::string_view field) { return static_cast<int>(leadingNumber(text(e, field))); }
// A name cut to n characters, never inside one.
std::string cut(const std::string& s, std::size_t n) { return charCut(s, n); }
// Takes blanks off both ends only. The address rows join their parts with a blank even when a part
// is empty: no street number and "Main St" give " Main St", which becomes "Main St". Text of
// blanks alone must return early, since substr at npos would throw.
std::string stripped(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}
// Builds a date only when all three parts are nonzero: 2024, 3 and 5 give "2024-03-05", while a
// missing day gives empty text and not "2024-03-00". Whether the day exists in that month is not
// checked here.
std::string iso(E& e, const char* y, const char* m, const char* d) {
  const int yy = number(e, y), mm = number(e, m), dd = number(e, d);
  if (yy == 0 || mm == 0 || dd == 0) return {};
  char buf[24];
  // snprintf stops at the buffer's size, so an oversized part shortens the text and cannot write
  // past buf.
  std::snprintf(buf, sizeof buf, "%04i-%02i-%02i", yy, mm, dd);
  return buf;
}
// An unticked box gives empty text, unlike the amendedT1135 row, which answers "0".
std::string box(E& e, std::string_view field) { return filled(e, field) ? "1" : ""; }
// One nonzero total is enough, and a negative one counts: a chart holding only a loss of 500 in
// its gain total is still reported. The loop stops at the first hit.
bool anyTotal(E& e, std::initializer_list<std::string_view> totals) {
  for (std::string_view t : totals)
    if (leadingNumber(text(e, t)) != 0) return true;
  return false;
}

using Function = X12Function;
using Predicate = X12Predicate;

// clang-format off
const Function kFunctions[] = {
    {"amendedT1135", [](E& e) { return std::string(filled(e, "amended") ? "1" : "0"); }},
    {"nameChange", [](E& e) { return std::string(filled(e, "nameChange", "APPENDIX") ? "2" : "1"); }},
    {"firstName", [](E& e) { return cut(text(e, "first_name", "ID"), 30); }},
    {"lastName", [](E& e) { return cut(text(e, "last_name", "ID"), 30); }},
    {"indiCodeT1135", [](E& e) { return filled(e, "individualCode1") ? std::string("1") : filled(e, "individualCode2") ? std::string("2") : std::string(); }},
    {"streetT1135", [](E& e) { return stripped(text(e, "street_number") + " " + text(e, "street")); }},
    {"period_fromT1135", [](E& e) { return iso(e, "from_year", "from_month", "from_day"); }},
    {"period_toT1135", [](E& e) { return iso(e, "to_year", "to_month", "to_day"); }},
    {"certifier_date", [](E& e) { return iso(e, "certifier_year", "certifier_month", "certifier_day"); }},
    {"preparer_address", [](E& e) { return stripped(text(e, "preparer_address1") + " " + text(e, "preparer_address2") + " " + text(e, "preparer_address3")); }},
    {"fundsType", [](E& e) { return box(e, "funds"); }},
    {"sharesType", [](E& e) { return box(e, "shares"); }},
    {"indebtednessType", [](E& e) { return box(e, "indebtedness"); }},
    {"interestsType", [](E& e) { return box(e, "interests"); }},
    {"realPropertyType", [](E& e) { return box(e, "real_property"); }},
    {"otherPropertyType", [](E& e) { return box(e, "other_property"); }},
    {"propertyAccountType", [](E& e) { return box(e, "property_account"); }},
};

// Exactly one of the three address rows holds for a given country code, and an empty code falls to
// IsOTHAddressT1135. The data rows are not the category rows again: "simplified" with "partB"
// filled makes category one true, yet it is the detailed data that applies. The simplified data
// also needs "partA". The last seven rows test one chart each through anyTotal, so a chart whose
// listed totals are all zero counts as absent.
const Predicate kPredicates[] = {
    {"IsNameChange", [](E& e) { return filled(e, "nameChange", "APPENDIX"); }},
    {"IsCANAddressT1135", [](E& e) { return text(e, "country_code") == "CAN"; }},
    {"IsUSAAddressT1135", [](E& e) { return text(e, "country_code") == "USA"; }},
    {"IsOTHAddressT1135", [](E& e) { const std::string c = text(e, "country_code"); return c != "CAN" && c != "USA"; }},
    {"IsForeignPropertyCostCategoryOne", [](E& e) { return filled(e, "simplified"); }},
    {"IsForeignPropertyCostCategoryTwo", [](E& e) { return filled(e, "detailed"); }},
    {"IsForeignPropertySimplifiedData", [](E& e) { return filled(e, "simplified") && filled(e, "partA"); }},
    {"IsForeignPropertyDetailedData", [](E& e) { return (filled(e, "simplified") && filled(e, "partB")) || filled(e, "detailed"); }},
    {"IsForeignFunds", [](E& e) { return anyTotal(e, {"chart1_year_end_funds_total", "chart1_income_total"}); }},
    {"IsNonResidentCorporationShare", [](E& e) { return anyTotal(e, {"chart2_year_end_cost_total", "chart2_income_total", "chart2_gain_total"}); }},
    {"IsNonResidentIndebtedness", [](E& e) { return anyTotal(e, {"chart3_year_end_cost_total", "chart3_income_total", "chart3_gain_total"}); }},
    {"IsNonResidentTrustInterest", [](E& e) { return anyTotal(e, {"chart4_year_end_cost_total", "chart4_income_received_total", "chart4_capital_received_total", "chart4_gain_total"}); }},
    {"IsForeignRealProperty", [](E& e) { return anyTotal(e, {"chart5_year_end_cost_total", "chart5_income_total", "chart5_gain_total"}); }},
    {"IsOtherForeignProperty", [](E& e) { return anyTotal(e, {"chart6_year_end_cost_total", "chart6_income_total", "chart6_gain_total"}); }},
    {"IsCanadianHeldForeignProperty", [](E& e) { return anyTotal(e, {"chart7_year_end_value_total", "chart7_income_total", "chart7_gain_total"}); }},
};
// clang-format on

}  // namespace

// The rows read e.current(), so the wanted return must be the current one when they run. A new
// value needs only a row in kFunctions or kPredicates.
std::optional<std::string> foreignPropertyValue(Engine& e, std::string_view name) {
  return answerX12(e, kFunctions, kPredicates, name);
}

}  // namespace qbl::efile
