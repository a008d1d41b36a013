// "X12": the value functions and predicates the document and barcode layouts
// name, answered on the current return.
#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace qbl {
class Engine;
namespace efile {

// One file's value functions and predicates, each answered by name.
struct X12Function {
  std::string_view name;
  std::string (*fn)(Engine&);
};
struct X12Predicate {
  std::string_view name;
  bool (*fn)(Engine&);
};
// The function's text or the predicate's "YES"/"NO" of a name in the tables.
std::optional<std::string> answerX12(Engine& e, std::span<const X12Function> functions,
                                     std::span<const X12Predicate> predicates, std::string_view name);

// The text of a value function, or "YES"/"NO" of a predicate; nullopt for a
// name that is neither.
std::optional<std::string> x12(Engine& e, std::string_view name);

// The identification values and predicates alone (part of x12).
std::optional<std::string> identificationValue(Engine& e, std::string_view name);
// The authorization (T1013) and pre-authorized debit values alone (part of x12).
std::optional<std::string> authorizationValue(Engine& e, std::string_view name);
// The foreign property statement (T1135) values alone (part of x12).
std::optional<std::string> foreignPropertyValue(Engine& e, std::string_view name);

// The identifiers of the ReFILE prompt boxes ticked at the last agreement.
std::set<std::string>& checkBoxes();

// The unique document number at a moment: SIN, "yyyyDDDHHmmss" in local time
// (24-hour clock), then the milliseconds 000 to 999.
std::string udnAt(std::string_view sin, std::chrono::system_clock::time_point when);

}  // namespace efile
}  // namespace qbl
