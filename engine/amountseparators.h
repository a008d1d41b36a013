// Where the separators of an amount's text may stand, one rule for what is
// typed and for what a file or another return holds, each judged with the
// separators of its own source.
#pragma once

#include <string>
#include <string_view>

namespace qbl {

// Whether an amount's separators sit where they may: one decimal separator
// at most, and a group separator only between groups of three digits before
// it, the first group of one to three. With "," grouping and "." decimals
// "52,000" and "1,234.56" fit; "62500,50", "1,5" and "1.234,56" do not, as
// each would read as another figure. An empty group separator groups nothing,
// and a comma that is neither separator fits nowhere.
bool separatorsFit(std::string_view text, std::string_view decimalSep, std::string_view groupSep);

// The editor's refusal of a text whose separators do not fit: it names the
// decimal separator, the mark a comma typed for decimals was meant to be.
std::string separatorsRefusal(std::string_view decimalSep, std::string_view groupSep);

}  // namespace qbl
