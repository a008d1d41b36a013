#include "MJ/t2203sections.h"

#include <array>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "MJ/t2203section.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/jurisdiction.h"
#include "forms/formrows.h"

namespace qbl {
namespace {

// The printed line number of a field: "5804" of "NL_line5804", "5615" of "line5615".
std::string lineNumber(std::string_view field) {
  const auto at = field.find("line");
  if (at == std::string_view::npos) return {};
  std::string digits;
  for (char ch : field.substr(at + 4)) {
    if (ch < '0' || ch > '9') break;
    digits += ch;
  }
  return digits;
}

FieldDef defOf(const SectionLine& l, int page, std::deque<std::string>& texts) {
  FieldDef d{l.field.c_str(), l.type, l.label.c_str(), texts.emplace_back(lineNumber(l.field)).c_str(),
             l.work ? 0 : page};
  d.dec = l.dec;
  if (!l.start.empty()) d.start = l.start.c_str();
  if (l.work || l.noRow) d.row = FR_NONE;
  return d;
}

// The lines that compute, in the order of their methods: method I computes
// line I, so a calculation finds its line without looking up its name.
std::vector<const SectionLine*> computedLines;
template <std::size_t I>
void sectionCalc(FormData& f) {
  computedLines[I]->compute(SectionCalc(f));
}
// Room for every section's computed lines, and more.
constexpr std::size_t kMethods = 1024;
constexpr auto kSectionCalcs = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<CalcFn, sizeof...(I)>{&sectionCalc<I>...};
}(std::make_index_sequence<kMethods>{});

}  // namespace

// The work lines of every section first, then the sections in order.
std::span<const FieldDef> t2203SectionFields() {
  static std::deque<std::string> texts;  // line numbers; never moved
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t;
    for (const bool work : {true, false})
      for (const Section& s : t2203SectionList()) {
        bool first = !work;
        for (const SectionLine& l : s.lines) {
          if (l.work != work) continue;
          t.push_back(defOf(l, s.page, texts));
          // Each section opens under its jurisdiction's name.
          if (first) t.back().heading = jurisdictionId(s.code)->name.data();
          first = false;
        }
      }
    return t;
  }();
  return table;
}

std::span<const CalcEntry> t2203SectionCalcs() {
  static const std::vector<CalcEntry> calcs = [] {
    std::vector<CalcEntry> out;
    for (const Section& s : t2203SectionList())
      for (const SectionLine& l : s.lines)
        if (l.compute) {
          if (computedLines.size() == kMethods) throw std::logic_error("more T2203 section lines than methods");
          out.push_back(CalcEntry{calcMethodName(l.field), kSectionCalcs[computedLines.size()], nullptr});
          computedLines.push_back(&l);
        }
    return out;
  }();
  return calcs;
}

void declareT2203Sections(FormBase& type) {
  for (const Section& s : t2203SectionList())
    for (const SectionLine& l : s.lines)
      for (const std::string& key : l.sources) {
        const auto [form, field] = splitSectionKey(key);
        type.add_field_src(l.field, field, form);
      }
}

void initT2203Sections(FormData& copy) {
  for (const Section& s : t2203SectionList())
    for (const auto& [field, text] : s.starts)
      if (FieldData* f = copy.field(field)) f->setFieldValue(text);
}

}  // namespace qbl
