// Values from outside the editor (a return file, the CRA's tax data, last
// year's return) that its rules refused and that were left empty: where
// each was meant to go, and the alert's list of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qbl {

class FieldData;

// "T4 (1) box14": the form, the copy's number for a form of several copies,
// the field; " of the spouse's return" for the second person's.
std::string fieldPlace(const FieldData& f);
// The same from names: copy counted from 0, or -1 for a form of one copy.
std::string fieldPlace(std::string_view form, int copy, std::string_view field, bool spouse);

// The alert's list: `one` or `several` as the heading, then the first ten
// places a line each and "and N more.". Empty when there are none.
std::string leftEmptyText(const std::vector<std::string>& places, std::string_view one, std::string_view several);

}  // namespace qbl
