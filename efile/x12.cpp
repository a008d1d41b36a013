/*
 * Answers names from the layouts with text worked out at the moment of the call from the current
 * return, the named constants, the platform's defaults and the engine's clock. x12 searches this
 * file's two tables first, then hands an unknown name to identificationValue, which tries its own
 * tables before authorizationValue, and that one ends at foreignPropertyValue. A name found early
 * therefore hides the same name further down the chain. The set behind the IsQ predicates is
 * shared by the whole process rather than held by a return, so it has to be filled before those
 * names are asked.
 */
#include "efile/x12.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "efile/fieldmaps.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"

namespace qbl::efile {

// Built on the first call and kept until the process ends. Callers change it through the
// reference, and isQ sees the change the next time it is asked.
std::set<std::string>& checkBoxes() {
  static std::set<std::string> boxes;
  return boxes;
}

namespace {

// The copy of "X12": no fields, no rows; every answer is computed on call.
class FormX12 : public FormDataSFD {
 public:
  using FormDataSFD::FormDataSFD;
};

class FormX12s : public FormTypeOf<FormX12> {
 public:
  using FormTypeOf::FormTypeOf;
};


std::string constant(Engine& e, std::string_view name) { return headerConstant(e.dataDir(), name); }
// Joins the software number and the named constant with nothing between them.
std::string product(Engine& e, std::string_view name) {
  return constant(e, "softwareNumber") + constant(e, name);
}
// Splits the date at its dashes and returns one piece, counted from 0: "2016-02-15" gives "2016",
// "02" and "15" for parts 0, 1 and 2.
std::string releasePart(Engine& e, int part) {
  const std::string date = constant(e, "releaseDateXML");
  std::vector<std::string> p;
  std::size_t at = 0;
  for (;;) {
    const std::size_t dash = date.find('-', at);
    // The last piece is stored before the loop ends, so the text after the final dash is kept.
    p.push_back(date.substr(at, dash == std::string::npos ? std::string::npos : dash - at));
    if (dash == std::string::npos) break;
    at = dash + 1;
  }
  // A date without a dash comes back whole for every part; a part past the end, such as part 2 of
  // "2016-02", is empty.
  if (p.size() < 2) return date;
  return part < static_cast<int>(p.size()) ? p[static_cast<std::size_t>(part)] : std::string();
}

std::tm localOf(std::chrono::system_clock::time_point when) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  // localtime_r fills the caller's own struct, so two conversions never share a buffer.
  localtime_r(&tt, &tm);
  return tm;
}

// Uses the engine's clock, not the system's. The result must fit 32 bytes with its terminator,
// because strftime leaves the buffer unspecified when it does not; the longest pattern in the
// table gives 8 characters.
std::string clockText(Engine& e, const char* pattern) {
  const std::tm tm = localOf(e.now());
  char buf[32];
  std::strftime(buf, sizeof buf, pattern, &tm);
  return buf;
}

// A numeric zero counts as empty, but the text "0" counts as filled. A form that is absent or
// internal is never filled.
bool filled(Engine& e, std::string_view field, std::string_view form) {
  const FormBase* t = e.current().form(form);
  if (!t || t->internalField) return false;
  const Value v = e.getFieldValue(field, form);
  return v.isNum() ? v.num != 0 : !v.text.empty();
}

// Counts form copies, not forms: two T2125 copies with netfile 1 and one T1273 copy with netfile 1
// and CAIS 3 give 2 + 2 = 4. A filled preBankrupt makes the count 0 whatever the forms hold.
// SFDCount, SFDCountXML and IsSFD all rest on this number, so they agree; the XML one pads 4 to
// "04".
int sfdCount(Engine& e) {
  if (filled(e, "preBankrupt", "APPENDIX")) return 0;
  const auto begins = [](std::string_view name, std::string_view text) { return name.starts_with(text); };
  int n = 0;
  for (const auto& f : e.current().allForms) {
    const std::string_view name = f->formName;
    for (const FormData* c : f->formDatas) {
      const FieldData* nf = c->field("netfile");
      // A copy without a netfile field reads as 0 and falls through both branches.
      const double netfile = nf ? nf->fieldValue().asNumber() : 0;
      if (netfile == 1) {
        // No entry is a prefix of another, so a copy adds at most one here. An entry such as "T11"
        // beside "T1163" would count the same copy twice.
        for (std::string_view t : {"T776", "T2125", "T2121", "T2042", "T1163", "T1164", "T5013"})
          if (begins(name, t)) ++n;
        if (begins(name, "T1273") || begins(name, "T1274")) {
          ++n;
          const FieldData* cais = c->field("CAIS");
          if (cais && cais->fieldValue().asNumber() == 3) ++n;
        }
      } else if (netfile == 2) {
        for (std::string_view t : {"T777", "TL2", "T2091(IND)", "T1255"})
          if (begins(name, t)) ++n;
      }
    }
  }
  return n;
}

// Empty when the platform has no EfilerInfo dictionary or the dictionary has no such key.
std::string efilerNum(Engine& e) {
  const auto info = e.platform().defaultDict("EfilerInfo");
  if (!info) return {};
  const auto it = info->find("efilerNum");
  return it == info->end() ? std::string() : it->second;
}

using Function = X12Function;
using Predicate = X12Predicate;

// A template rather than a capturing lambda, because the table holds plain function pointers and
// each box needs its own.
template <char Q, char L>
bool isQ(Engine&) {
  // The braces build the two-character key, "1A" for '1' and 'A'. Parentheses would pick the
  // count-and-character constructor instead.
  return checkBoxes().contains(std::string{Q, L});
}

// clang-format off
const Function kFunctions[] = {
    {"productNumLong", [](Engine& e) { return product(e, "productNumLong") + "      "; }},
    {"productNum", [](Engine& e) { return product(e, "productNum"); }},
    {"productNumXML", [](Engine& e) { return product(e, "productNumXML"); }},
    {"productNumXMLReFile", [](Engine& e) { return product(e, "productNumXMLReFile"); }},
    {"productNumT1135", [](Engine& e) { return product(e, "productNumT1135"); }},
    {"productNumT1013XML", [](Engine& e) { return product(e, "productNumT1013XML"); }},
    {"productNum_2D", [](Engine& e) { return product(e, "productNum_2D"); }},
    {"productNumT1013_2D", [](Engine& e) { return product(e, "productNumT1013_2D"); }},
    {"releaseDate", [](Engine& e) { return constant(e, "releaseDate"); }},
    {"releaseDateXML", [](Engine& e) { return constant(e, "releaseDateXML"); }},
    {"releaseYearXML", [](Engine& e) { return releasePart(e, 0); }},
    {"releaseMonthXML", [](Engine& e) { return releasePart(e, 1); }},
    {"releaseDayXML", [](Engine& e) { return releasePart(e, 2); }},
    {"tax_year", [](Engine&) { return std::to_string(Engine::currTaxYear); }},
    {"currDate", [](Engine& e) { return clockText(e, "%y%m%d"); }},
    {"currLongDate", [](Engine& e) { return clockText(e, "%Y%m%d"); }},
    {"currTime", [](Engine& e) { return clockText(e, "%H%M"); }},
    {"efilerNum", efilerNum},
    {"UDN", [](Engine& e) { return udnAt(e.getText("SIN", "ID"), e.now()); }},
    {"priorYearReturn", [](Engine& e) { return filled(e, "priorYear", "APPENDIX") ? std::string("1") : std::string(); }},
    {"SFDCount", [](Engine& e) { return std::to_string(sfdCount(e)); }},
    {"SFDCount_2D", [](Engine& e) { return std::to_string(sfdCount(e)); }},
    {"SFDCountXML", [](Engine& e) { const std::string n = std::to_string(sfdCount(e)); return n.size() < 2 ? "0" + n : n; }},
};

const Predicate kPredicates[] = {
    {"IsSFD", [](Engine& e) { return sfdCount(e) != 0; }},
    {"IsQ1A", isQ<'1', 'A'>}, {"IsQ1B", isQ<'1', 'B'>}, {"IsQ1C", isQ<'1', 'C'>}, {"IsQ1D", isQ<'1', 'D'>},
    {"IsQ1E", isQ<'1', 'E'>},
    {"IsQ2A", isQ<'2', 'A'>}, {"IsQ2B", isQ<'2', 'B'>}, {"IsQ2C", isQ<'2', 'C'>}, {"IsQ2D", isQ<'2', 'D'>},
    {"IsQ2E", isQ<'2', 'E'>}, {"IsQ2F", isQ<'2', 'F'>}, {"IsQ2G", isQ<'2', 'G'>},
    {"IsQ3A", isQ<'3', 'A'>}, {"IsQ3B", isQ<'3', 'B'>}, {"IsQ3C", isQ<'3', 'C'>}, {"IsQ3D", isQ<'3', 'D'>},
    {"IsQ3E", isQ<'3', 'E'>},
    {"IsQ4A", isQ<'4', 'A'>}, {"IsQ4B", isQ<'4', 'B'>}, {"IsQ4C", isQ<'4', 'C'>}, {"IsQ4D", isQ<'4', 'D'>},
    {"IsQ4E", isQ<'4', 'E'>}, {"IsQ4F", isQ<'4', 'F'>},
    {"IsQ5A", isQ<'5', 'A'>}, {"IsQ5B", isQ<'5', 'B'>}, {"IsQ5C", isQ<'5', 'C'>}, {"IsQ5D", isQ<'5', 'D'>},
};
// clang-format on

}  // namespace

std::string udnAt(std::string_view sin, std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // Floor to whole milliseconds: 0.9995 s is 999, never a fourth digit.
  const auto sinceEpoch = duration_cast<milliseconds>(when.time_since_epoch());
  // The second modulo keeps the value in 0 to 999 for moments before 1970 too: -1 gives 999.
  const long long ms = ((sinceEpoch.count() % 1000) + 1000) % 1000;
  const std::tm tm = localOf(time_point_cast<seconds>(when - milliseconds(ms)));
  char buf[48];
  // tm_year counts from 1900 and tm_yday from 0, hence the additions. 1 February 2016 at
  // 09:05:07.042 gives "2016032090507042" after the SIN.
  std::snprintf(buf, sizeof buf, "%04d%03d%02d%02d%02d%03lld", tm.tm_year + 1900, tm.tm_yday + 1, tm.tm_hour,
                tm.tm_min, tm.tm_sec, ms);
  return std::string(sin) + buf;
}

// Names must match exactly and the first match wins, functions before predicates. An empty string
// is still an answer; nullopt alone means the name is unknown.
std::optional<std::string> answerX12(Engine& e, std::span<const X12Function> functions,
                                     std::span<const X12Predicate> predicates, std::string_view name) {
  for (const X12Function& f : functions)
    if (f.name == name) return f.fn(e);
  for (const X12Predicate& p : predicates)
    if (p.name == name) return std::string(p.fn(e) ? "YES" : "NO");
  return std::nullopt;
}

std::optional<std::string> x12(Engine& e, std::string_view name) {
  // Tests whether there is an answer, not whether it has text, so a known but blank value does not
  // go on down the chain.
  if (auto v = answerX12(e, kFunctions, kPredicates, name)) return v;
  return identificationValue(e, name);
}

}  // namespace qbl::efile

namespace qbl {
using efile::FormX12s;
QBL_REGISTER_FORM("X12", FormX12s);
}  // namespace qbl
