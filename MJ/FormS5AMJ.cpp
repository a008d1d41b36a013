// Form "S5AMJ": one copy per dependant and jurisdiction of a return whose
// income is allocated on "T2203". A copy names the dependant (the key to the
// "S5A" copy of the same first and last names, looked up at every
// calculation) and the jurisdiction in part3_province; it mirrors the
// dependant's data, works out that jurisdiction's charts and hands the final
// lines to the fields of that jurisdiction, which "T2203" sums over the copies.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/numtext.h"
#include "engine/provincecode.h"
#include "engine/taxpayer.h"
#include "forms/federal/dependantcharts.h"
#include "forms/formkit.h"
#include "forms/provincial/t1feeds.h"

namespace qbl {
namespace {

using namespace dependants;

// The jurisdiction fields, group by group: each group's codes, the fields it
// names ("%@" the code) and what each takes from the copy.
struct Handed {
  const char* format;  // "%@_chart5820_line5"
  const char* from;    // "chart5820_line5"
};
struct HandedGroup {
  std::vector<std::string_view> codes;
  std::vector<Handed> fields;
};
const std::vector<HandedGroup>& handedGroups() {
  static const std::vector<HandedGroup> groups = {
      {{"AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "SK"},
       {{"%@_chart5820_line5", "chart5820_line5"},
        {"%@_chart5840_line5", "chart5840_line5"},
        {"%@_chart5848_line7_2", "chart5848_line7_2"}}},
      {{"AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "SK", "YT"},
       {{"%@_chart2_amount5860", "chart2_amount5860"}}},
      {{"AB", "BC", "MB", "NB", "NL", "NS", "NT", "ON", "PE"}, {{"%@_chart5872_line3", "chart5872_line3"}}},
      {{"AB", "MB", "NL", "ON"},
       {{"%@_chart2_amount5833", "chart2_amount5833"}, {"%@_chart2_amount5833_1", "chart2_amount5833_1"}}},
      {{"BC", "MB", "YT"}, {{"%@_chart2_amount5841", "chart2_amount5841"}}},
      {{"BC"}, {{"%@_chart2_amount5838", "chart2_amount5838"}}},
  };
  return groups;
}

std::string handedName(const char* format, std::string_view code) {
  return replaceAll(format, "%@", code);
}

// What a jurisdiction field takes: Prince Edward Island's disability amount
// is line 318's for a dependant who is not a resident of the island.
constexpr std::string_view kNotPE = "dependent_not_PE";

// The mirrored fields, as "S5A" holds them: boxes and texts, then numbers.
constexpr const char* kMirroredTexts[] = {
    "chart2_address1",  "chart2_address2",  "chart2_relationship", "chart2_infirmity_yes", "chart2_infirmity_no",
    "chart2_claim305",  "chart2_claim307",  "chart2_claim5840",    "chart2_claim318",      "chart2_claim331",
    "chart2_claim324",  "chart2_claim5860", "chart2_claim313",     "chart2_claim5833",     "chart2_claim5838",
    "chart2_claim6392", "chart2_claim367",
};
constexpr const char* kMirroredNumbers[] = {
    "chart2_year",       "chart2_month",       "chart2_day",        "chart2_net_income_1", "chart2_amount305",
    "chart2_amount307",  "chart2_amount318",   "chart2_amount331",  "chart2_amount324",    "chart2_amount5860",
    "chart2_amount313",  "chart2_amount5833",  "chart2_amount5838", "chart2_amount6392",   "chart2_amount367",
    "line316_line2",     "line318_line6",      "line331_line1",     "line331_cost1",       "line331_van1",
    "line331_moving1",
};

// The sources of "trigger": a change of any of them hands the amounts over again.
constexpr std::string_view kTriggerSources[] = {
    "part3_province",  "chart2_amount318",  "dependent_not_PE",  "chart5820_line5",     "chart5840_line5",
    "chart5848_line7_2", "chart2_amount5860", "chart5872_line3", "chart2_amount5833", "chart2_amount5833_1",
    "chart2_amount5841", "chart2_amount5838",
};

// ---------------------------------------------------------------- field table

constexpr FieldDef hidden(const char* name, int type = FT_MONEY) { return noRow({name, type}); }

constexpr FieldDef kOnNoPage[] = {
    hidden("fileName", FT_TEXT),   hidden("modified", FT_TEXT),  hidden("chart2_amount313_1"),
    hidden("chart2_amount5833_1"), hidden("chart2_line352", FT_NUMBER), hidden("chart5848_line7_2"),
    hidden("line305_line1"),       hidden("line307_line1"),      hidden("line316_line1"),
    hidden("line318_line1"),       hidden("line316_line2"),      hidden("line318_line6"),
    hidden("line331_line1"),       hidden("line331_cost1"),      hidden("line331_cost"),
    hidden("line331_van1"),        hidden("line331_van"),        hidden("line331_moving1"),
    hidden("line331_moving"),      hidden("line331_ONCost"),     hidden("line331_ONVan"),
    hidden("line331_ONMoving"),    hidden("chart2_amount5838"),  hidden("trigger"),
};

// Page 1 opens with the jurisdiction; the dependant's rows are those of
// "S5A".
constexpr FieldDef kJurisdictionRows[] = {
    onlyIn("PE", headed("Jurisdiction", mark("dependent_not_PE", "The dependant did not live in Prince Edward Island"))),
    {"part3_province", FT_TEXT, "Province or territory (two-letter code)", "", 1, ST_PROVINCE_CODE},
};

// The dependant's rows as this form lays them out: the mirrored amount 5838
// is a work field here; the arts amount 5841 is for BC, MB and YT alone.
FieldDef asDependantRow(FieldDef d) {
  if (std::string_view(d.name).ends_with("5841")) d.only = "BC MB YT";
  return d;
}
// The charts are page 2 here, and chart 5840 is Ontario's too.
FieldDef asChartRow(FieldDef d) {
  d.page = 2;
  if (std::string_view(d.name).starts_with("chart5840")) d.except = nullptr;
  return d;
}

// The copy's fields in declaration order: the work fields, the 66
// jurisdiction fields, then the two pages.
const std::vector<FieldDef>& s5amjFields() {
  static std::deque<std::string> names;  // never moved
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t(std::begin(kOnNoPage), std::end(kOnNoPage));
    for (const HandedGroup& g : handedGroups())
      for (std::string_view code : g.codes)
        for (const Handed& h : g.fields) t.push_back(hidden(names.emplace_back(handedName(h.format, code)).c_str()));
    t.insert(t.end(), std::begin(kJurisdictionRows), std::end(kJurisdictionRows));
    for (const FieldDef& d : kDependantRows)
      if (std::string_view(d.name) != "chart2_amount5838") t.push_back(asDependantRow(d));
    for (const FieldDef& d : kProvincialChartRows) t.push_back(asChartRow(d));
    return t;
  }();
  return table;
}

// Ontario's twin keeps the infirm-dependant and caregiver figures of chart
// 5840 that the resident's form no longer has; every other row is the
// resident's.
constexpr ProvinceCharts kChartsON = [] {
  ProvinceCharts c = chartsOf("ON");
  c.max5820 = 4719;
  c.limit5840 = 20862;
  c.max5840 = 4719;
  return c;
}();

// ---------------------------------------------------------------- the copy

class FormS5AMJ : public DependantCharts {
 public:
  using DependantCharts::DependantCharts;
  std::span<const FieldDef> fieldTable() const override { return s5amjFields(); }
  const CalcTable& calcTable() const override;

  std::string chartCode() const override { return ftext("part3_province"); }
  const ProvinceCharts& charts() const override {
    const std::string code = chartCode();
    return code == "ON" ? kChartsON : chartsOf(code);
  }
  double claimed5816() const override {
    if (!ticked("chart2_claim305")) return 0;
    const std::string_view form = form428(chartCode());
    return form.empty() ? 0 : fv("line5816", form);
  }

  // ---------------------------------------------------------------- the "S5A" copy

  // The field of the last "S5A" copy of this return with this copy's first
  // and last names, compared as stored; none when a name is empty.
  const FieldData* dependantField(std::string_view name) const {
    const std::string& first = field("chart2_first_name")->value;
    const std::string& last = field("chart2_last_name")->value;
    if (first.empty() || last.empty()) return nullptr;
    const FormBase* s5a = taxpayer().form("S5A");
    if (!s5a) return nullptr;
    const FieldData* found = nullptr;
    for (const FormData* c : s5a->formDatas) {
      const FieldData* f = c->field("chart2_first_name");
      const FieldData* l = c->field("chart2_last_name");
      if (f && l && f->value == first && l->value == last) found = c->field(name);
    }
    return found;
  }
  std::string getTextValue(std::string_view name) const {
    const FieldData* f = dependantField(name);
    return f ? f->value : std::string();
  }
  double getNumValue(std::string_view name) const {
    const FieldData* f = dependantField(name);
    return f ? f->numValue : 0;
  }

  // One method for every mirrored field, under each one's name.
  void mirrorText_cal() { resultText(getTextValue(eng().currCalculationField->fieldName)); }
  void mirrorNumber_cal() { result(getNumValue(eng().currCalculationField->fieldName)); }

  // ---------------------------------------------------------------- base lines

  double bankruptRate() const { return fv("bankruptRate", "APPENDIX"); }

  void line305_line1_cal() {
    if (!ticked("chart2_claim305")) return result(0);
    const std::string r = relation();
    bool on = isParent(r);
    if (r == "child" || r == "grandchild" || r == "brother" || r == "sister")
      on = ticked("chart2_infirmity_yes") || birthYear() >= kYear - 18;
    result(on ? kEligibleBase * bankruptRate() : 0.0);
  }
  void line307_line1_cal() {
    const int y = birthYear();
    const bool on = y != 0 && !relation().empty() && y <= kYear - 18 && ticked("chart2_infirmity_yes") &&
                    ticked("chart2_claim307");
    result(on ? kCaregiverBase * rate() : 0.0);
  }

  // ---------------------------------------------------------------- handing over

  // Fills the fields of the copy's jurisdiction and zeroes every other
  // jurisdiction's; the lines of "T2203" that sum them follow at once.
  void trigger_cal() {
    const std::string code = chartCode();
    const bool pe318 = code == "PE" && ticked(kNotPE);
    for (const HandedGroup& g : handedGroups())
      for (std::string_view c : g.codes)
        for (const Handed& h : g.fields) {
          FieldData* to = field(handedName(h.format, c));
          if (!to) continue;
          if (c != code) {
            to->setFieldValue("0");
            continue;
          }
          const std::string_view from =
              pe318 && std::string_view(h.from) == "chart5848_line7_2" ? "chart2_amount318" : h.from;
          to->setResult(fv(from));
        }
  }

  // ---------------------------------------------------------------- the editor

  bool form_validate(FieldData& f) override {
    if (f.fieldName != "chart2_amount5841") return true;
    Engine& e = eng();
    const double v = roundTextHalfAway(e.validValue, 2);
    // The mirrored box and year as they stand.
    const bool youngDisabled =
        !field("chart2_claim318")->value.empty() && field("chart2_year")->numValue > kYear - 18;
    if (youngDisabled && v > 1000) {
      e.setMsgBox("The maximum claim for each child with disabilities and under 18 is $1000.");
      return false;
    }
    if (!youngDisabled && v > 500) {
      e.setMsgBox("The maximum claim for each child is $500.\nFor child with disabilities and under 18, first claim "
                  "line 318.");
      return false;
    }
    return true;
  }
  // Another jurisdiction has pages of its own: the editor shows the copy again.
  void Form_Change(FieldData& f) override {
    if (f.fieldName == "part3_province") eng().platform().layoutChanged();
  }
  int printNum() override { return -1; }
};

class FormS5AMJs : public FormTypeOf<FormS5AMJ> {
 public:
  using FormTypeOf::FormTypeOf;

  // A mirrored field reads the names on both sides and its own field of every
  // "S5A" copy.
  void add_S5A_src(std::string_view name) {
    links(name, {"chart2_first_name", "chart2_last_name"});
    add_field_src(name, "chart2_first_name", "S5A");
    add_field_src(name, "chart2_last_name", "S5A");
    add_field_src(name, name, "S5A");
  }

  void add_cal_srcs() override {
    for (std::string_view s : kTriggerSources) add_field_src("trigger", s);
    for (const HandedGroup& g : handedGroups())
      for (std::string_view code : g.codes)
        for (const Handed& h : g.fields) add_field_src(handedName(h.format, code), "trigger");
    for (const char* m : kMirroredTexts) add_S5A_src(m);
    for (const char* m : kMirroredNumbers) add_S5A_src(m);

    constexpr std::string_view code = "part3_province";
    links("line305_line1",
          {"chart2_claim305", "chart2_relationship", "chart2_infirmity_yes", "chart2_year", "APPENDIX+bankruptRate"});
    links("line307_line1", {"chart2_year", "chart2_relationship", "chart2_infirmity_yes", "chart2_claim307", "ID+rate"});
    declareDependantCharts(*this, code);
    for (const char* dest : {"chart5820_line4", "chart5840_line4"}) {
      links(dest, {code, "chart2_claim305"});
      for (const T1Feeds& j : kT1Feeds)
        if (const std::string_view form = form428(j.code); !form.empty()) add_field_src(dest, "line5816", form);
    }
  }
};

const CalcTable& FormS5AMJ::calcTable() const {
  static const CalcTable table = [] {
    std::vector<CalcEntry> t = {
        CALC(FormS5AMJ, line305_line1),
        CALC(FormS5AMJ, line307_line1),
        CALC(FormS5AMJ, trigger),
        QBL_DEPENDANT_CHART_CALCS(FormS5AMJ),
    };
    for (const char* m : kMirroredTexts)
      t.push_back({calcMethodName(m), [](FormData& f) { static_cast<FormS5AMJ&>(f).mirrorText_cal(); }, nullptr});
    for (const char* m : kMirroredNumbers)
      t.push_back({calcMethodName(m), [](FormData& f) { static_cast<FormS5AMJ&>(f).mirrorNumber_cal(); }, nullptr});
    return CalcTable(std::span<const CalcEntry>(t));
  }();
  return table;
}

}  // namespace

QBL_REGISTER_FORM("S5AMJ", FormS5AMJs);

}  // namespace qbl
