// A text field that holds a province or territory code ("ON", or "MJ" for
// several jurisdictions): stored upper case whatever road brings the text
// (typed on the page or in the driver, read from a file, carried forward), so
// that every reader, which compares upper case, sees the code. A subtype
// after those of FieldSubType (fieldstore.h).
#pragma once

#include <string>
#include <string_view>

#include "engine/characters.h"

namespace qbl {

inline constexpr int ST_PROVINCE_CODE = 17;

// The code as such a field holds it: upper case (ASCII letters only).
inline std::string provinceCodeText(std::string_view text) { return asciiUpper(text); }

}  // namespace qbl
