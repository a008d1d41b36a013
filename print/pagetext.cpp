/*
 * Turns formatted amounts into HTML text.
 */
#include "print/pagetext.h"

#include "engine/numtext.h"

namespace qbl::print {

// HTML-escaping must come before: afterwards it would break the bar's ampersand.
std::string replaceDecimal(std::string_view text) { return replaceAll(text, ".", kDecimalBar); }

}  // namespace qbl::print
