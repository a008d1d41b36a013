// Form "T1135A": further rows of the foreign income verification statement,
// five rows of each property category per copy, as many copies as needed.
// The statement adds the rows into its totals and reads how many rows of each
// category hold a country code; row 0 of each category is the print row,
// repeating the statement's own row while the worksheet holds rows of it.
//
// Built with the return: the row counts, the triggers and the amounts the
// statement totals. The names, country codes and highest amounts of the
// year come when the form is first used.
#include <utility>
#include <vector>

#include "engine/numtext.h"
#include "forms/federal/foreignproperty.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

namespace fp = foreignproperty;
using fp::keptName;

constexpr const char* kStatement = "T1135";
constexpr const char* kWorksheet = "T1135A";

std::string rowLabel(const fp::Category& c, int row, const char* what) {
  return row == 0 ? "Category " + std::to_string(c.number) + " as on form T1135: " + what
                  : "Category " + std::to_string(c.number) + ", row " + std::to_string(row) + ": " + what;
}

std::string count(const fp::Category& c) { return "chart" + std::to_string(c.number); }
std::string trigger(const fp::Category& c) { return "trigger" + std::to_string(c.number); }

std::vector<FieldDef> buildFields() {
  std::vector<FieldDef> f;
  for (const fp::Category& c : fp::categories())
    f.push_back(noRow({keptName(count(c)), FT_NUMBER, keptName("Rows of category " + std::to_string(c.number))}));
  for (const fp::Category& c : fp::categories()) f.push_back(noRow({keptName(trigger(c)), FT_NUMBER}));
  for (int row = 0; row <= fp::kWorksheetRows; ++row)
    for (const fp::Category& c : fp::categories())
      for (const fp::Column& m : fp::totalled(c)) {
        FieldDef d{keptName(fp::cell(m.name, row)), FT_MONEY, keptName(rowLabel(c, row, m.label)), "", 1,
                   m.negative ? ST_NEGATIVE : ST_NONE};
        f.push_back(d);
      }
  for (int row = 0; row <= fp::kWorksheetRows; ++row)
    for (const fp::Category& c : fp::categories()) {
      FieldDef name{keptName(fp::cell(c.name.name, row)), FT_TEXT, keptName(rowLabel(c, row, c.name.label)), "", 1};
      name.heading = keptName(row == 0 ? std::string(c.title) + " (as on form T1135)"
                                   : std::string(c.title) + ", row " + std::to_string(row));
      name.flags = FF_INTERNAL;
      f.push_back(name);
      FieldDef code{keptName(fp::cell(c.code.name, row)), FT_TEXT, keptName(rowLabel(c, row, c.code.label)), "", 1};
      code.flags = FF_INTERNAL;
      f.push_back(code);
      const fp::Column& max = c.money.front();
      FieldDef highest{keptName(fp::cell(max.name, row)), FT_MONEY, keptName(rowLabel(c, row, max.label)), "", 1};
      highest.flags = FF_INTERNAL;
      f.push_back(highest);
    }
  return f;
}

const std::vector<FieldDef>& fields() {
  static const std::vector<FieldDef> table = buildFields();
  return table;
}

class FormT1135A : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return fields(); }
  const CalcTable& calcTable() const override;

  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }

  // An amount of a further row entered as 0 keeps "0.00": it is filed as 0.
  void init_value() override {
    for (int row = 1; row <= fp::kWorksheetRows; ++row)
      for (const fp::Category& c : fp::categories())
        for (const fp::Column& m : c.money)
          if (FieldData* f = fieldDatas.find(fp::cell(m.name, row))) f->noAutoClear = true;
  }

  // Printed when a further row holds a totalled amount and the statement is
  // an individual's.
  int printNum() override {
    bool any = false;
    for (int row = 1; row <= fp::kWorksheetRows && !any; ++row)
      for (const fp::Category& c : fp::categories())
        for (const fp::Column& m : fp::totalled(c))
          if (const FieldData* f = fieldDatas.find(fp::cell(m.name, row)); f && f->numValue != 0) any = true;
    if (!any) return -1;
    return eng().getText("individual", kStatement).empty() ? -1 : 0;
  }

  // ---- rows of a category with a country code
  static void countCal(FormData& c) {
    FieldData* cf = c.eng().currCalculationField;
    const fp::Category* cat = cf ? fp::categoryOfControl(cf->fieldName, "chart") : nullptr;
    if (!cat) return;
    int n = 0;
    for (int row = 1; row <= fp::kWorksheetRows; ++row) n += c.ftext(fp::cell(cat->code.name, row)).empty() ? 0 : 1;
    const double before = cf->numValue;
    c.result(n);
    // The triggers read the counts of every copy, but a change of the first
    // copy's count only reaches the first copy's trigger: print the others'
    // rows again too.
    if (cf->numValue != before && c.copyIndex() == 0) {
      const FormBase& type = *c.parent;
      for (int k = 1; k < type.copyCount(); ++k)
        if (FieldData* t = type.copy(k)->fieldDatas.find(trigger(*cat))) t->calculate();
    }
  }

  // ---- the print row: the statement's row while the worksheet holds rows
  static void triggerCal(FormData& c) {
    if (const fp::Category* cat = fp::triggeredCategory(c)) static_cast<FormT1135A&>(c).printRow(*cat);
  }

  void printRow(const fp::Category& c) {
    fp::clearPrintRow(*this, c);
    if (fieldSumValue(count(c), kWorksheet) == 0) return;
    fp::fillPrintRow(*this, c, kStatement);
  }
};

class FormT1135As : public LazyFormTypeOf<FormT1135A> {
 public:
  using LazyFormTypeOf::LazyFormTypeOf;
  void init() override {
    LazyFormTypeOf::init();
    formAlias = "Additional Worksheet for Foreign Income Verification Statement";
  }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    for (const fp::Category& c : fp::categories()) {
      for (int row = 1; row <= fp::kWorksheetRows; ++row) add_field_src(count(c), fp::cell(c.code.name, row));
      const std::string t = trigger(c);
      add_field_src(t, count(c), kWorksheet);
      add_field_src(t, c.name.name, kStatement);
      add_field_src(t, c.code.name, kStatement);
      for (const fp::Column& m : c.money) add_field_src(t, m.name, kStatement);
      // The print row is the trigger's result: shown read-only.
      for (const char* col : {c.name.name, c.code.name}) add_field_src(fp::cell(col, 0), t);
      for (const fp::Column& m : c.money) add_field_src(fp::cell(m.name, 0), t);
    }
    // Read by nothing: a change of it only prints the row again.
    add_field_src("trigger6", "chart6_year_end_cost_total", kStatement);
  }
};

constexpr std::size_t kGenerated = 14;
const std::vector<CalcEntry>& generatedMethods() {
  static const std::vector<CalcEntry> entries = [] {
    std::vector<CalcEntry> out;
    for (const fp::Category& c : fp::categories()) {
      out.push_back({calcMethodName(count(c)), &FormT1135A::countCal, nullptr});
      out.push_back({calcMethodName(trigger(c)), &FormT1135A::triggerCal, nullptr});
    }
    return out;
  }();
  return entries;
}

const CalcTable& FormT1135A::calcTable() const {
  static const CalcTable t = []<std::size_t... I>(std::index_sequence<I...>) {
    const std::vector<CalcEntry>& g = generatedMethods();
    return CalcTable{g.at(I)...};
  }(std::make_index_sequence<kGenerated>{});
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1135A", FormT1135As);

}  // namespace qbl
