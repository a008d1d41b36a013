// The by-name accessors of the AgriStability and AgriInvest statements
// ("T1163", "T1164", "T1273", "T1274"), which their filing maps and their
// "$" financial-data rows call. One family written once: the statement B
// forms read some answers from the first copy of their statement A, and the
// harmonized pair adds its location, operation and section 7-12 members.
// Members whose name ends in ":" take a row (or a section 9 line) number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/statements/statementdata.h"

namespace qbl {
class FormData;
}

namespace qbl::statements {

// Whether the accessors of FORM are answered here.
bool isAgriStatement(std::string_view form);

// Performs NAME on the copy, with ROW for a member whose name ends in ":".
// Nothing when the copy's form offers no such member (or a row member is
// asked without a row, a plain one with one).
std::optional<Answer> callAgriAccessor(const FormData& copy, std::string_view name,
                                       std::optional<int> row = std::nullopt);

bool hasAgriAccessor(std::string_view form, std::string_view name);
std::vector<std::string> agriAccessorNames(std::string_view form);

// A member as a filing map names it: "name" or "name,N" (blanks ignored), for
// any statement with accessors. Nothing when the copy's form has no such member.
struct MapMember {
  std::string name;  // "name:" when a row is given
  std::optional<int> row;
};
std::optional<MapMember> parseMapMember(std::string_view expr);
bool offersMapMember(const FormData& copy, std::string_view expr);
std::optional<Answer> callMapMember(const FormData& copy, std::string_view expr);

}  // namespace qbl::statements
