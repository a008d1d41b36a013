// Form "T2203": provincial and territorial taxes for multiple jurisdictions; income allocation.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "forms/formkit.h"
#include "engine/jurisdiction.h"
#include "MJ/t2203sections.h"

namespace qbl {
namespace {

constexpr FieldDef kTotals[] = {
    {"line10", FT_MONEY, "Federal surtax on income earned outside a province or territory", "10", 1},
    {"line15", FT_MONEY, "Refundable Quebec abatement", "15", 1},
    {"part5_line13", FT_MONEY, "Total provincial and territorial tax", "13", 1},
    // What the Yukon and Nunavut credits forms and minimum tax read of an allocation.
    {"column5_YT", FT_PERCENT, "Yukon: share of the income allocated", "", 1, 0, 4},
    {"column5_other", FT_PERCENT, "Outside the provinces and territories: share of the income allocated", "", 1, 0, 4},
    {"part5_line10", FT_MONEY, "Yukon tax", "", 1},
    {"part5_line12", FT_MONEY, "Nunavut tax", "", 1},
};

// Part 1: the income allocated to each jurisdiction (and outside Canada) in
// the form's line order, then the business income allocated by code, then the
// totals the return reads.
const std::vector<FieldDef>& t2203Fields() {
  static std::deque<std::string> texts;  // names, lines and labels; never moved
  static const std::vector<FieldDef> table = [] {
    auto text = [](std::string s) { return texts.emplace_back(std::move(s)).c_str(); };
    struct Allocated {
      std::string_view line, place;
    };
    std::vector<Allocated> lines = {{kOutsideCanadaLine, "Outside Canada"}};
    for (const JurisdictionId& j : kJurisdictionIds) lines.push_back({j.t2203Line, j.name});
    std::sort(lines.begin(), lines.end(), [](const Allocated& a, const Allocated& b) { return a.line < b.line; });
    std::vector<FieldDef> t;
    for (const Allocated& a : lines)
      t.push_back({text(std::string(a.line)), FT_MONEY, text(std::string(a.place) + ": income allocated"),
                   text(std::string(a.line.substr(4))), 1});
    std::vector<const JurisdictionId*> byCode;
    for (const JurisdictionId& j : kJurisdictionIds) byCode.push_back(&j);
    std::sort(byCode.begin(), byCode.end(), [](auto* a, auto* b) { return a->code < b->code; });
    for (const JurisdictionId* j : byCode)
      t.push_back({text("column2_" + std::string(j->code)), FT_MONEY,
                   text(std::string(j->name) + ": business income allocated"), "", 1});
    t.insert(t.end(), std::begin(kTotals), std::end(kTotals));
    const std::span<const FieldDef> sections = t2203SectionFields();
    t.insert(t.end(), sections.begin(), sections.end());
    return t;
  }();
  return table;
}

class FormT2203 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return t2203Fields(); }
  const CalcTable& calcTable() const override {
    static const CalcTable table(t2203SectionCalcs());
    return table;
  }
  // An allocation entered as 0 still marks the jurisdiction: keep it shown.
  void init_value() override {
    initT2203Sections(*this);
    for (FieldData* f : fieldDatas)
      if (f->fieldName.starts_with("column2_")) f->noAutoClear = true;
  }
};

class FormT2203s : public FormTypeOf<FormT2203> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { declareT2203Sections(*this); }
};

}  // namespace

QBL_REGISTER_FORM("T2203", FormT2203s);

}  // namespace qbl
