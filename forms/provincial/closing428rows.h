// Closing steps that several provinces' tax forms take alike, resident form
// and multiple-jurisdiction twin: the sources of the political contribution
// credit, and the claims of a low-income tax reduction that pass between the
// two returns of a couple (one claim per couple; the left-over part taken by
// the spouse).
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/numtext.h"
#include "forms/provincial/form428.h"

namespace qbl {

// What Form428::politicalCredit reads.
inline void declarePolitical(FormBase& t, std::string_view field, std::string_view contributions,
                             std::string_view chart, std::string_view worksheet) {
  t.add_field_src(field, contributions);
  const std::string prefix(chart);
  for (const char* col : {"_col1_line7", "_col2_line7", "_col3_line7"})
    t.add_field_src(field, prefix + col, worksheet);
}

// Inside a spouse field's calculation (its sources are the other return's):
// the other return's line on the form it files, the twin's or the 428's.
inline double spouseLine(const Form428& c, std::string_view mjLine, std::string_view line428) {
  const std::string_view code = c.rates().code;
  if (filesInSeveralJurisdictions(c))
    return c.fv(mjLine, familyForm(code, Family::Tax428, Variant::MJ));
  return c.fv(line428, familyForm(code, Family::Tax428, Variant::Resident));
}
inline void declareSpouseLine(FormBase& t, std::string_view field, std::string_view code, std::string_view mjLine,
                              std::string_view line428) {
  t.add_field_src(field, "self_employ_province", "ID");
  t.add_field_src(field, mjLine, familyForm(code, Family::Tax428, Variant::MJ));
  t.add_field_src(field, line428, familyForm(code, Family::Tax428, Variant::Resident));
}

// Either one's own reduction or the spouse's left-over part, never both:
// an entry in one is refused while the other holds an amount.
inline bool refuseBothClaims(Form428& c, const FieldData& f, std::string_view own, std::string_view fromSpouse) {
  const std::string_view name = f.fieldName;
  const std::string_view other = name == own ? fromSpouse : name == fromSpouse ? own : std::string_view();
  if (other.empty() || c.field(other)->numValue == 0) return true;
  c.eng().setMsgBox("You can't claim both line " + std::string(fromSpouse.substr(4)) + " and " +
                    std::string(own.substr(4)) + ".");
  return false;
}

// An entered amount above its limit is refused with the message.
inline bool refuseAbove(Form428& c, const FieldData& f, std::string_view field, double max,
                        std::string_view message) {
  if (f.fieldName != field || roundTextHalfAway(c.eng().validValue, 2) <= max) return true;
  c.eng().setMsgBox(message);
  return false;
}

}  // namespace qbl
