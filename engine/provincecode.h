// A text field that holds a province or territory code ("ON", or "MJ" for
// several jurisdictions): stored upper case whatever road brings the text
// (typed on the page or in the driver, read from a file, carried forward), so
// that every reader, which compares upper case, sees the code. A subtype
// after those of FieldSubType (fieldstore.h).
#pragma once

namespace qbl {

inline constexpr int ST_PROVINCE_CODE = 17;

}  // namespace qbl
