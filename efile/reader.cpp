/*
 * Turns the rows of the "Field", "Sfield" and "Condense" map forms into lists of record lines,
 * once for each of three readings: EFILE, 2D and condensed. Each walk goes through a map row by
 * row and has rowValue resolve the row's expression to a method's result, a form's field, a choice
 * by province or a literal. The row's type code then decides how that value is written, by
 * different rules in each reading. The readings share process-wide flags: the 2D walk raises one
 * while it runs, and the condensed pass clears two before each code and reads them afterwards.
 */
#include "efile/reader.h"

#include <cmath>
#include <optional>

#include "efile/fieldmaps.h"
#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"

namespace qbl::efile {

std::string efileWhole(double v) { return formatFixed(v, 0); }

// Width counts digits only and the sign goes in front of the padding: -5 at width 2 gives "&05".
// Halves round away from zero, so -2.5 gives "&3".
std::string twoDWhole(double v, int width) {
  const double r = roundHalfAway(v, 0);
  std::string digits = formatFixed(std::fabs(r), 0);
  if (width > 0 && digits.size() < static_cast<std::size_t>(width))
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  // The sign is the value's: -0.4 keeps its "&" although it rounds to 0.
  return v < 0 ? "&" + digits : digits;
}

// Nothing means that the row writes no item. The zero test comes before rounding, so 0.4 is still
// written, as "0". A text made only of spaces and hyphens passes the empty test and gives an empty
// item.
std::optional<std::string> twoDItem(std::string_view type, const Value& v, bool fieldMap) {
  if (type == "A") {
    const std::string text = v.asText();
    if (text.empty()) return std::nullopt;
    return removeAll(removeAll(text, " "), "-");
  }
  const bool known = type == "$" || type == "$/C" || type == "N" || type == "M";
  const double n = v.asNumber();
  if (!known || n == 0) return std::nullopt;
  // Amounts with cents are written in cents without a point: 12.34 becomes "1234".
  if (type == "$/C") return twoDWhole(n * 100);
  return twoDWhole(n, type == "M" && fieldMap ? 2 : 0);
}

namespace {

// Null when the form is missing or its first copy is not a map; callers then skip that map.
MapCopy* mapOf(Engine& e, std::string_view name) {
  FormBase* f = e.current().form(name);
  return f ? dynamic_cast<MapCopy*>(f->copy(0)) : nullptr;
}

std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// Splits "(a, province, b)" into "a", "province" and "b". The first and last characters are
// dropped unchecked, and the expression must not be empty, which rowValue ensures by testing for
// "(" first. At least one part comes back, even if it is empty.
std::vector<std::string> parts(std::string_view expr) {
  std::vector<std::string> out;
  std::string_view inner = expr.substr(1, expr.size() >= 2 ? expr.size() - 2 : 0);
  for (;;) {
    const auto comma = inner.find(',');
    out.push_back(trim(inner.substr(0, comma)));
    if (comma == std::string_view::npos) return out;
    inner.remove_prefix(comma + 1);
  }
}

// A field read the way a reader reads it: the rounded value (EFILE) or the
// stored value (2D and condensed); nothing for a missing form or field.
Value readField(const Engine& e, Reading how, std::string_view field, std::string_view form) {
  const FormBase* t = e.current().form(form);
  if (!t || t->internalField) return Value::null();
  const FormData* c = t->copy(0);
  const FieldData* f = c ? c->field(field) : nullptr;
  if (!f) return Value::null();
  return how == Reading::Efile ? f->fieldRoundValue() : f->fieldValue();
}

double readNum(const Engine& e, Reading how, std::string_view field, std::string_view form) {
  return readField(e, how, field, form).asNumber();
}

// A text stays as it is; a number becomes its amount text.
std::string asValueText(const Value& v) {
  if (v.isText()) return v.text;
  if (v.isNum()) return amountText(v.num);
  return {};
}

// In the 2D reading only a nonzero "T2203" line makes a jurisdiction take part. Otherwise the home
// province and a self-employment province count too, even with a zero line.
bool takesPart(Engine& e, Reading how, const std::string& j, const std::string& province) {
  const std::string line = Engine::lineFromProv(j);
  if (!line.empty() && readNum(e, how, line, "T2203") != 0) return true;
  if (how == Reading::TwoD) return false;
  return j == province || e.if_self_employ_province(j);
}

// A 0 on a "T2203" line of the multiple-jurisdiction table files as 1 when
// another taking-part jurisdiction has its line at the same position.
double forcedMJLine(Engine& e, std::string_view field) {
  if (field.size() < 4) return 0;
  const std::string_view last4 = field.substr(field.size() - 4);
  const auto& table = mjFields(e.dataDir());
  for (const MJRow& owner : table) {
    // The position in a row's list ties the jurisdictions' lines together: a field ending in the
    // owner's third line is compared with the third line of each other row. Only the first match
    // of the four characters is followed; if no counterpart is nonzero, the answer is 0.
    for (std::size_t pos = 0; pos < owner.lines.size(); ++pos) {
      if (owner.lines[pos] != last4) continue;
      for (const MJRow& other : table) {
        if (other.code == owner.code) continue;
        const std::string line = Engine::lineFromProv(other.code);
        if (line.empty() || readNum(e, Reading::Efile, line, "T2203") == 0) continue;
        if (readNum(e, Reading::Efile, "line" + other.lines[pos], "T2203") != 0) return 1;
      }
      return 0;
    }
  }
  return 0;
}

// The province expression: the last listed name that applies gives the value.
std::optional<Value> provinceValue(Engine& e, MapCopy& map, Reading how, const std::vector<std::string>& p) {
  // The parts are the field, the word "province", then the form names from index 2 on. No value at
  // all means that no name applied, which differs from a 0 that was read.
  const std::string& field = p[0];
  const std::string province = map.province();
  const bool mj = map.multipleJurisdictions();
  std::optional<Value> value;
  for (std::size_t i = 2; i < p.size(); ++i) {
    const std::string& name = p[i];
    if (!province.empty() && name.starts_with(province) && !name.ends_with("MJ") && !name.ends_with("MJR")) {
      // With several jurisdictions these two home forms are passed over, leaving the value found
      // so far as it is. For "ON", "ON428" is skipped while "ON479" is still read.
      if (mj && (name == province + "428" || name == province + "(S11)")) continue;
      const Value v = readField(e, how, field, name);
      // A missing form or field counts as 0 here, so it still replaces the value of an earlier
      // name.
      value = v.isNull() ? Value::number(0) : v;
      continue;
    }
    if (!mj || how == Reading::Condense || name.size() < 2) continue;
    const std::string j = name.substr(name.size() - 2);
    const bool t2203 = name.starts_with("T2203");
    const bool mj428 = name.ends_with("428MJ"), mj479 = name.ends_with("479MJ");
    if (t2203 || mj428 || mj479) {
      // The jurisdiction ends a "T2203" name but begins the others: "T2203ON" and "ON428MJ" both
      // give "ON".
      const std::string jur = t2203 ? j : name.substr(0, 2);
      if (!takesPart(e, how, jur, province)) continue;
    } else {
      continue;
    }
    double n = 0;
    // The shape of the name picks the field. For field "line1", "T2203ON" reads "line1",
    // "T2203RON" reads "ON_line1", and "T2203NON" reads "line1" except for the home province under
    // EFILE, which gets 0.
    if (t2203 && name.size() == 7) {
      n = readNum(e, how, field, "T2203");
      if (n == 0 && how == Reading::Efile) n = forcedMJLine(e, field);
    } else if (t2203 && name.size() == 8 && name[5] == 'R') {
      n = readNum(e, how, j + "_" + field, "T2203");
    } else if (t2203 && name.size() == 8 && name[5] == 'N') {
      n = how == Reading::Efile && j == province ? 0 : readNum(e, how, field, "T2203");
    } else if (mj428) {
      n = readNum(e, how, field, name);
    } else if (mj479) {
      // The "MJ" ending only marks the case; "ON479MJ" reads the form "ON479".
      n = readNum(e, how, field, name.substr(0, 5));
    } else {
      continue;
    }
    value = Value::number(n);
  }
  return value;
}

// The value of row `row` of a map, before the reader's formatting.
Value rowValue(Engine& e, MapCopy& map, int row, Reading how) {
  // The first character decides: "$" runs the row's method, "(" reads a field, and anything else
  // is the value itself.
  const std::string& expr = map.getNetfileFieldValueType(row);
  if (expr.starts_with("$")) {
    if (MethodFn fn = map.methodOf(row)) return Value::str(fn(map));
    return Value::null();
  }
  if (expr.starts_with("(")) {
    const std::vector<std::string> p = parts(expr);
    if (p.size() >= 3 && p[1] == "province") {
      const std::optional<Value> v = provinceValue(e, map, how, p);
      return v ? *v : Value::null();
    }
    if (p.size() < 2) return Value::null();
    return readField(e, how, p[0], p[1]);
  }
  return Value::str(expr);
}

std::string formatEfile(const std::string& type, const std::string& value) {
  const double n = leadingNumber(value);
  if (type == "A") return value;
  if (type == "N" || type == "$") return efileWhole(n);
  if (type == "$/C") return efileWhole(n * 100);
  if (type == "M") {
    std::string d = efileWhole(n);
    if (d.size() < 2) d.insert(0, 2 - d.size(), '0');
    return d;
  }
  return {};
}

void walkEfile(Engine& e, MapCopy& map, std::vector<RecordLine>& out) {
  for (int row = 0; row < map.fieldCount; ++row) {
    const std::string value = asValueText(rowValue(e, map, row, Reading::Efile));
    // The test is on the unformatted text, so a text row holding just "0" is dropped as well.
    if (value.empty() || value == "0" || value == "0.00") continue;
    out.push_back({map.getNetfileFieldName(row), formatEfile(map.getNetfileFieldType(row), value), {}});
  }
}

void walk2D(Engine& e, MapCopy& map, std::vector<RecordLine>& out) {
  const bool fieldMap = map.kind() == MapKind::Field;
  std::string before;  // the value written for the row before
  for (int row = 0; row < map.fieldCount; ++row) {
    const std::string& type = map.getNetfileFieldType(row);
    const Value v = rowValue(e, map, row, Reading::TwoD);
    std::optional<std::string> item = twoDItem(type, v, fieldMap);
    if (type != "A" && type != "$" && type != "$/C" && type != "N" && type != "M") {
      e.MsgBox("Undefined field type on form Field: " + type);
      // An unknown type still writes an item: empty in a field map, elsewhere a repeat of the last
      // item written. After "120", such a row writes "120" again.
      item = fieldMap ? std::string() : before;
    }
    if (!item) continue;
    before = *item;
    out.push_back({map.getNetfileFieldName(row), *item, {}});
  }
}

// The row of the code in a map, stopping at the first row without a code.
int rowOf(const MapCopy& map, std::string_view code) {
  for (int row = 0; row < map.fieldCount; ++row) {
    const std::string& c = map.getNetfileFieldName(row);
    if (c.empty()) return -1;
    if (c == code) return row;
  }
  return -1;
}

}  // namespace

std::vector<RecordLine> efileRecord(Engine& e) {
  std::vector<RecordLine> out;
  for (const char* name : {"Field", "Sfield"})
    if (MapCopy* m = mapOf(e, name)) walkEfile(e, *m, out);
  return out;
}

std::vector<RecordLine> twoDRecord(Engine& e) {
  std::vector<RecordLine> out;
  Flags& f = flags();
  const bool was = f.in2D;
  f.in2D = true;
  for (const char* name : {"Field", "Sfield"})
    if (MapCopy* m = mapOf(e, name)) walk2D(e, *m, out);
  // The earlier state is put back rather than cleared, so a caller already in 2D mode stays in it.
  f.in2D = was;
  return out;
}

// Joins code and value pairs with "-". Text items have lost their own hyphens in twoDItem and
// negatives use "&", so no value adds a separator.
std::string twoDText(Engine& e) {
  std::string out;
  for (const RecordLine& l : twoDRecord(e)) out += (out.empty() ? "" : "-") + l.code + l.value;
  return out;
}

// The first map holding the code wins, "Condense" before the others. The flags are not cleared
// here, so a caller must do so first or it sees those of an earlier lookup.
CondensedValue condensedLookup(Engine& e, std::string_view code) {
  CondensedValue out;
  for (const char* name : {"Condense", "Field", "Sfield"}) {
    MapCopy* map = mapOf(e, name);
    if (!map) continue;
    const int row = rowOf(*map, code);
    if (row < 0) continue;
    out.found = true;
    out.type = map->getNetfileFieldType(row);
    out.value = asValueText(rowValue(e, *map, row, Reading::Condense));
    // A row that reads a field still raises the flags of its code's method.
    if (!map->getNetfileFieldValueType(row).starts_with("$")) map->callMethod("line" + std::string(code));
    break;
  }
  out.field = flags().condenseField;
  out.noField = flags().condenseNoField;
  return out;
}

namespace {
std::string formatCondensed(const std::string& type, const std::string& value) {
  static const NumberFormatter fmt;
  const double n = leadingNumber(value);
  if (type == "N") return efileWhole(n);
  // A "$" amount is rounded to whole units yet shown with two decimals, so 12.5 is shown as 13
  // with zero cents; "$/C" keeps its cents.
  if (type == "$") return fmt.format(roundHalfAway(n, 0), 2);
  if (type == "$/C") return fmt.format(roundHalfAway(n, 2), 2);
  if (type == "M") return formatPadded(n, 2);
  return value;
}
}  // namespace

std::vector<RecordLine> condenseRecord(Engine& e) {
  std::vector<std::string> codes;
  MapCopy* condense = mapOf(e, "Condense");
  if (condense)
    for (int row = 0; row < condense->fieldCount; ++row) codes.push_back(condense->getNetfileFieldName(row));
  // Codes that "Condense" already lists are left out here, since condensedLookup would answer them
  // from that map anyway.
  for (const char* name : {"Field", "Sfield"})
    if (MapCopy* m = mapOf(e, name))
      for (int row = 0; row < m->fieldCount; ++row)
        if (!condense || rowOf(*condense, m->getNetfileFieldName(row)) < 0)
          codes.push_back(m->getNetfileFieldName(row));
  std::vector<RecordLine> out;
  Flags& f = flags();
  for (const std::string& code : codes) {
    f.condenseField = f.condenseNoField = false;
    const CondensedValue v = condensedLookup(e, code);
    const bool zero = v.type == "A" ? v.value.empty() : leadingNumber(v.value) == 0;
    // A zero or empty row is kept when its method raised a flag. If both are raised, "omit" wins
    // over "box".
    if (zero && !v.field && !v.noField) continue;
    out.push_back({code, formatCondensed(v.type, v.value), v.noField ? "omit" : v.field ? "box" : ""});
  }
  f.condenseField = f.condenseNoField = false;
  return out;
}

}  // namespace qbl::efile
