// "X12" values of the representative authorization (T1013) and of the
// pre-authorized debit agreement (PAD).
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

// The base of the other readers here. An absent or internal form and a numeric zero all give the
// empty string, so "empty" is the one sign of "not given"; other numbers come back formatted and
// text comes back untouched.
std::string text(E& e, std::string_view field, std::string_view form) {
  const FormBase* t = e.current().form(form);
  if (!t || t->internalField) return {};
  const Value v = e.getFieldValue(field, form);
  return v.isNum() ? (v.num == 0 ? std::string() : formatF(v.num)) : v.text;
}
// Looks at T1013 only; values from ID, PAD and T183 have to name their form through text or
// number.
bool filled(E& e, std::string_view field) { return !text(e, field, "T1013").empty(); }
// Parses the formatted text back to a number and drops any fraction. Callers take 0 to mean that
// nothing was entered.
int number(E& e, std::string_view field, std::string_view form = "T1013") {
  return static_cast<int>(leadingNumber(text(e, field, form)));
}
// A name cut to n characters, never inside one.
std::string cut(const std::string& s, std::size_t n) { return charCut(s, n); }
// Gives "1" or nothing, unlike legal_rep in the table, which answers "0" when its box is empty.
std::string one(E& e, std::string_view field) { return filled(e, field) ? "1" : ""; }
// The "G" is added only to an identifier that is there, so a lone "G" is never sent out: "12345"
// gives "G12345" and an empty field stays empty.
std::string group(E& e, std::string_view field) {
  const std::string id = text(e, field, "T1013");
  return id.empty() ? id : "G" + id;
}
// Zero gives an empty string instead of a row of zeros. The width is a minimum, not a limit: 3 at
// width 2 gives "03", while a longer number keeps all its digits.
std::string padded(int v, int width) {
  if (v == 0) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}
// Year, month and day run together, all or nothing: 2016, 3 and 5 give "20160305", and one zero
// part makes the whole date empty.
std::string compact(E& e, const char* y, const char* m, const char* d) {
  const int yy = number(e, y), mm = number(e, m), dd = number(e, d);
  if (yy == 0 || mm == 0 || dd == 0) return {};
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", yy, mm, dd);
  return buf;
}

// Row n of the years table counts when both its year and its level are given.
bool rowGiven(E& e, int n) {
  // The field names are built from the row number, so row 3 reads "year3" and "level3". yearValue
  // and levelValue share this test, which keeps a half-filled row out of both.
  return number(e, "year" + std::to_string(n)) != 0 && filled(e, "level" + std::to_string(n));
}
// The value carries its row after a plus sign: 2015 in row 3 gives "2015+3".
std::string yearValue(E& e, int n) {
  return rowGiven(e, n) ? std::to_string(number(e, "year" + std::to_string(n))) + "+" + std::to_string(n) : "";
}
// Same shape as yearValue, but the level stays text and is not turned into a number: "2" in row 3
// gives "2+3".
std::string levelValue(E& e, int n) {
  return rowGiven(e, n) ? text(e, "level" + std::to_string(n), "T1013") + "+" + std::to_string(n) : "";
}
// Fixes the row number at compile time, so each row becomes a plain function that fits the table's
// pointer type.
template <int N>
std::string year(E& e) { return yearValue(e, N); }
template <int N>
std::string level(E& e) { return levelValue(e, N); }

// The debit amount with two decimals and a point, whatever the display's
// separators: the CRA reads it as a number.
std::string padAmount(E& e) {
  // Rounding comes before the zero test, so an amount such as 0.004 gives an empty answer and not
  // "0.00"; 150.5 gives "150.50".
  const double v = roundHalfAway(leadingNumber(text(e, "amount", "PAD")), 2);
  return v == 0 ? std::string() : formatFixed(v, 2);
}
std::string padDate(E& e) {
  char buf[24];
  // The date is read from T183, while the amount is read from PAD. Parts are not tested first, so
  // a part that reads 0 is printed as zeros: 2016, 4 and 30 give "2016-04-30", and three zeros
  // give "0000-00-00".
  std::snprintf(buf, sizeof buf, "%04i-%02i-%02i", number(e, "pad_year", "T183"), number(e, "pad_month", "T183"),
                number(e, "pad_day", "T183"));
  return buf;
}

using Function = X12Function;
using Predicate = X12Predicate;

// clang-format off
const Function kFunctions[] = {
    {"first_name", [](E& e) { return cut(text(e, "first_name", "ID"), 30); }},
    {"last_name", [](E& e) { return cut(text(e, "last_name", "ID"), 30); }},
    {"groupID", [](E& e) { return group(e, "groupID"); }},
    {"legal_rep", [](E& e) { return std::string(filled(e, "legal_rep") ? "1" : "0"); }},
    {"sign_name", [](E& e) { return cut(text(e, "sign_name", "T1013"), 60); }},
    {"all_years", [](E& e) { return one(e, "all_years"); }},
    {"specific_year", [](E& e) { return one(e, "specific_year"); }},
    {"year1", year<1>}, {"year2", year<2>}, {"year3", year<3>}, {"year4", year<4>}, {"year5", year<5>},
    {"year6", year<6>}, {"year7", year<7>}, {"year8", year<8>}, {"year9", year<9>}, {"year10", year<10>},
    {"level1", level<1>}, {"level2", level<2>}, {"level3", level<3>}, {"level4", level<4>}, {"level5", level<5>},
    {"level6", level<6>}, {"level7", level<7>}, {"level8", level<8>}, {"level9", level<9>}, {"level10", level<10>},
    {"expiry_year", [](E& e) { return padded(number(e, "expiry_year"), 4); }},
    {"expiry_month", [](E& e) { return padded(number(e, "expiry_month"), 2); }},
    {"expiry_day", [](E& e) { return padded(number(e, "expiry_day"), 2); }},
    {"expiry_date", [](E& e) { return compact(e, "expiry_year", "expiry_month", "expiry_day"); }},
    {"cancel_all", [](E& e) { return one(e, "cancel_all"); }},
    {"cancel_specific", [](E& e) { return one(e, "cancel_specific"); }},
    {"first_name3", [](E& e) { return cut(text(e, "first_name3", "T1013"), 30); }},
    {"last_name3", [](E& e) { return cut(text(e, "last_name3", "T1013"), 30); }},
    {"business_name2", [](E& e) { return cut(text(e, "business_name2", "T1013"), 60); }},
    {"groupID1", [](E& e) { return group(e, "groupID1"); }},
    {"sign_year", [](E& e) { return padded(number(e, "sign_year"), 4); }},
    {"sign_month", [](E& e) { return padded(number(e, "sign_month"), 2); }},
    {"sign_day", [](E& e) { return padded(number(e, "sign_day"), 2); }},
    {"sign_date", [](E& e) { return compact(e, "sign_year", "sign_month", "sign_day"); }},
    {"PAD_amount", padAmount},
    {"PAD_date", padDate},
};

// The predicates that join several fields with "or" are YES as soon as one is filled: repID1 alone
// makes IsCancelRepresentative YES and leaves IsCancelRepresentativeName at NO.
const Predicate kPredicates[] = {
    {"IsAuthorization", [](E& e) { return filled(e, "auth_level"); }},
    {"IsExpiryDate", [](E& e) { return number(e, "expiry_year") != 0 || number(e, "expiry_month") != 0 || number(e, "expiry_day") != 0; }},
    {"IsCancel", [](E& e) { return filled(e, "cancel_all") || filled(e, "cancel_specific"); }},
    {"IsCancelAll", [](E& e) { return filled(e, "cancel_all"); }},
    {"IsCancelSpecific", [](E& e) { return filled(e, "cancel_specific"); }},
    {"IsCancelRepresentative", [](E& e) { return filled(e, "repID1") || filled(e, "groupID1") || filled(e, "business_num1"); }},
    {"IsCancelRepresentativeName", [](E& e) { return filled(e, "first_name3") || filled(e, "last_name3") || filled(e, "business_name2"); }},
    {"IsCancelName", [](E& e) { return filled(e, "first_name3") || filled(e, "last_name3"); }},
    {"IsCancelBusinessName", [](E& e) { return filled(e, "business_num1"); }},
};
// clang-format on

}  // namespace

// A later link of the chain that x12 starts. A blank value, such as an expiry_date with no month,
// is an answer and stops here; only a name in neither table goes on to foreignPropertyValue, whose
// nullopt is passed back unchanged.
std::optional<std::string> authorizationValue(Engine& e, std::string_view name) {
  if (auto v = answerX12(e, kFunctions, kPredicates, name)) return v;
  return foreignPropertyValue(e, name);
}

}  // namespace qbl::efile
