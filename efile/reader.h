// The one reader of the field maps: the return lines of the EFILE document,
// the items of the 2D text and the condensed return's lookup by code, each
// with its own way of reading a row and of writing its value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {
class Engine;
struct Value;
namespace efile {

enum class Reading { Efile, TwoD, Condense };

struct RecordLine {
  std::string code;
  std::string value;  // as the reader writes it
  std::string flag;   // condensed return: "box" (empty value box), "omit", or ""
};

// "%.0f" of the value (ties as printf gives them: 12.5 -> 12, 13.5 -> 14).
std::string efileWhole(double v);
// Rounded half away from zero, a negative number as "&" and its magnitude.
std::string twoDWhole(double v, int width = 0);
// The 2D writing of one map row's value by its type; nullopt for a row the
// text skips (a zero number, an empty "A" text) and for an unknown type.
std::optional<std::string> twoDItem(std::string_view type, const Value& v, bool fieldMap);

// The return lines of the current return in map order ("Field", then "Sfield").
std::vector<RecordLine> efileRecord(Engine& e);
// The items of the 2D text of the current return, in the same order.
std::vector<RecordLine> twoDRecord(Engine& e);
// The 2D items joined as the barcode carries them: code and value, "-" between.
std::string twoDText(Engine& e);

// One code as the condensed return reads it ("Condense", then "Field", then
// "Sfield"); found false when no map has it.
struct CondensedValue {
  bool found = false;
  std::string type;
  std::string value;  // the value text before formatting
  bool field = false;    // condenseField after the lookup
  bool noField = false;  // condenseNoField after the lookup
};
CondensedValue condensedLookup(Engine& e, std::string_view code);
// Every code of "Condense", then those of "Field" and "Sfield" it lacks, with
// a value or a raised flag: the value formatted by the row's type.
std::vector<RecordLine> condenseRecord(Engine& e);

}  // namespace efile
}  // namespace qbl
