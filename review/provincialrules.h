// Rules the provincial forms and their multiple-jurisdiction forms share;
// each records an Error on the line it names.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review::provincial {

// The line number a field's name carries: "line6269" and "BC_line5898" give
// "6269" and "5898".
inline std::string lineNumber(std::string_view field) {
  const auto at = field.find("line");
  return std::string(at == std::string_view::npos ? field : field.substr(at + 4));
}

inline void line340Rule(ReviewBook& b, const char* form, const char* field) {
  if (Reader(b).num(field, form) > Reader(b).num("line340", "S9"))
    b.add_review_list("Line " + lineNumber(field) + " of " + form + " can't be greater than line 340 of S9.", true,
                      field, form);
}

enum class SpouseTest { AppendixLine, StatusChange };

inline void farmingRule(ReviewBook& b, const char* form, const char* field, SpouseTest kind) {
  const Reader r(b);
  if (r.num(field, form) == 0 || r.num("line141", "T1") != 0 || r.num("line168", "T1") != 0) return;
  const bool spouse = r.married() || (kind == SpouseTest::AppendixLine ? r.num("line5522", "APPENDIX") != 0
                                                                       : r.set("marriageChange", "APPENDIX") &&
                                                                             (r.set("marriedThisYear", "APPENDIX") ||
                                                                              r.set("commonLawThisYear", "APPENDIX")));
  if (spouse && r.set("spouse_self_employed", "ID")) return;
  b.add_review_list("To claim line " + lineNumber(field) + " of " + form +
                        ", farming income on line 141 of T1 is needed.\nIf you are married and your spouse is "
                        "self-employed, designate it on form ID.",
                    true, field, form);
}

// A child counted for the young-children amount must be under six; Nova
// Scotia counts a child turning six in the year out, Prince Edward Island in.
inline void childAgeRule(ReviewBook& b, const char* form, const char* monthsField, int bound, bool boundIncluded) {
  const Reader r(b);
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    const std::string months = "child" + n + monthsField;
    const std::string year = "child" + n + "_year";
    if (r.num(months, form) == 0) continue;
    const double age = Engine::currTaxYear - r.num(year, form);
    if (boundIncluded ? age >= bound : age > bound)
      b.add_review_list("You can only claim line 6372 of " + std::string(form) + " for child under 6 years old.", true,
                        year, form);
  }
}

}  // namespace qbl::review::provincial
