// The value methods of the condensed-return map ("Condense"): one
// registration line each.
#include <string>

#include "efile/fieldmaps.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"

namespace qbl::efile {
namespace {

using M = MapCopy;

// The province box: ticked (an empty box on the condensed return) for a
// resident of that province alone.
std::string box(M& m, std::string_view code) {
  // For an Ontario resident with a single jurisdiction, line5605 gives "1" and the other province
  // boxes "0"; with multiple jurisdictions all of them give "0". The shared condenseField flag is
  // raised only with a tick and isn't lowered here.
  if (m.province() != code || m.multipleJurisdictions()) return "0";
  flags().condenseField = true;
  return "1";
}

std::string anyOf(M& m, std::string_view form, std::initializer_list<std::string_view> fields) {
  for (std::string_view f : fields) {
    const double v = m.num(f, form);
    // A value of exactly 1 in line6783 doesn't count, so alone it leaves the answer "0", while 2
    // there gives "1". The loop goes on to the remaining fields, any of which may still tick the
    // box.
    if (v != 0 && !(f == "line6783" && v == 1)) {
      flags().condenseField = true;
      return "1";
    }
  }
  return "0";
}

// A variant of a code: the method of "Field" or "Sfield" of the same return,
// when form RC381 applies (or does not).
std::string variant(M& m, bool rc381, const char* map, const char* method) {
  // The paired codes exclude each other. With RC381 at 1 on S8, line399_RC381 takes the value of
  // line399 and line399_S8 gives "0"; with any other value it is the reverse.
  if ((m.num("RC381", "S8") == 1) != rc381) return "0";
  FormBase* f = m.taxpayer().form(map);
  // The value comes from the first copy of the other map, so both maps share one calculation. A
  // missing form, a copy that isn't a MapCopy, or a method that yields nothing all end in "0".
  auto* copy = f ? dynamic_cast<MapCopy*>(f->copy(0)) : nullptr;
  if (!copy) return "0";
  return copy->callMethod(method).value_or("0");
}

// Joins the parts without separators at widths 4, 2 and 2: 2017, 12 and 31 give 20171231.
std::string date6655(M& m) {
  const double y = m.num("line6655_year", "T1A"), mo = m.num("line6655_month", "T1A"),
               d = m.num("line6655_day", "T1A");
  return formatPadded(y, 4) + formatPadded(mo, 2) + formatPadded(d, 2);
}

// clang-format off
const ValueMethod kCondenseMethods[] = {
    {"line373", [](M& m) { return amountText(m.num(m.province() == "QC" ? "line373_QC" : "line373", "S8")); }},
    {"line399_S8", [](M& m) { return variant(m, false, "Field", "line399"); }},
    {"line399_RC381", [](M& m) { return variant(m, true, "Field", "line399"); }},
    {"line5033_S8", [](M& m) { return variant(m, false, "Sfield", "line5033"); }},
    {"line5034_S8", [](M& m) { return variant(m, false, "Sfield", "line5034"); }},
    {"line5033_RC381", [](M& m) { return variant(m, true, "Sfield", "line5033"); }},
    {"line5034_RC381", [](M& m) { return variant(m, true, "Sfield", "line5034"); }},
    {"line5478", [](M& m) { return m.num("line10", "S13") != 0 ? amountText(m.num("line5478", "S13")) : std::string("0"); }},
    {"line5548_S8", [](M& m) { return variant(m, false, "Sfield", "line5548"); }},
    {"line5549_S8", [](M& m) { return variant(m, false, "Sfield", "line5549"); }},
    {"line5548_RC381", [](M& m) { return variant(m, true, "Sfield", "line5548"); }},
    {"line5549_RC381", [](M& m) { return variant(m, true, "Sfield", "line5549"); }},
    {"line5600", [](M& m) { return box(m, "NL"); }},
    {"line5601", [](M& m) { return box(m, "PE"); }},
    {"line5602", [](M& m) { return box(m, "NS"); }},
    {"line5603", [](M& m) { return box(m, "NB"); }},
    {"line5605", [](M& m) { return box(m, "ON"); }},
    {"line5606", [](M& m) { return box(m, "MB"); }},
    {"line5607", [](M& m) { return box(m, "SK"); }},
    {"line5608", [](M& m) { return box(m, "AB"); }},
    {"line5609", [](M& m) { return box(m, "BC"); }},
    {"line5610", [](M& m) { return box(m, "NT"); }},
    {"line5611", [](M& m) { return box(m, "YT"); }},
    {"line5614", [](M& m) { return box(m, "NU"); }},
    {"line6655", date6655},
    {"line6790", [](M& m) { return anyOf(m, "T691", {"line6782", "line6783", "line6784", "line6786", "line6788", "line6789", "line6787", "line5569", "line5570", "line5571", "line6791"}); }},
    {"line6813", [](M& m) { return anyOf(m, "T936", {"line6808", "line6810", "line6811", "line5334", "line5365"}); }},
};
// clang-format on

}  // namespace

// The span views a table that lives as long as the program, so callers may keep it.
std::span<const ValueMethod> condenseMethods() { return kCondenseMethods; }

}  // namespace qbl::efile
