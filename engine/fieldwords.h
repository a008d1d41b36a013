// A field as the alerts name it, in its form's words: "Unused RRSP/PRPP
// contributions from earlier years (CARRY)", "Line 5804 (ON428)".
#pragma once

#include <string>
#include <string_view>

namespace qbl {

class FieldData;

// The field's own words: its label as its page and its printed form show
// it, else its printed line ("Line 5804"), else its name.
std::string fieldWords(const FieldData& f);
// Those words with the copy that holds the field (copyInWords).
std::string fieldInWords(const FieldData& f);
// The same with its printed line after a label, for an amount a limit names:
// "Credit carried back to that year, line 6720 (T2038(IND))".
std::string fieldLineInWords(const FieldData& f);
// Those words led by the heading of the section the field stands in when
// another field of its copy has the same words: the kinds of losses share
// their rows' words ("Non-capital losses: Year 1 (the oldest): loss (LOSS)").
std::string fieldPlaceInWords(const FieldData& f);
// What the field holds as an alert quotes it before a road from outside
// writes over it: its display, or an amount typed as 0 that its box shows
// blank ("0.00"), which is the preparer's entry all the same.
std::string shownBeforeInWords(const FieldData& f);
// A field a road from outside wrote over what it showed before (`before`,
// not blank): "Street (ID): "12 Elm St" was emptied", "... was replaced by
// "34 Oak Ave"", with what it shows now.
std::string replacedInWords(const FieldData& f, std::string_view before);

}  // namespace qbl
