// Form "T1135": foreign income verification statement. The person's identity
// comes from form "ID"; the property is reported either in Part A (simplified
// method) or by category in Part B, the form holding one row per category and
// form "T1135A" any further rows. Totals add the form's row and every
// worksheet row; the print row of a category copies the form's row, or says
// "Worksheet Attached" once the worksheet holds rows of it.
//
// Built with the return: the control fields, the method and Part A and B.
// Identification, print rows and certification come when the form is first used.
#include <utility>
#include <vector>

#include "engine/numtext.h"
#include "engine/provincecode.h"
#include "forms/federal/foreignproperty.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

namespace fp = foreignproperty;
using fp::keptName;

// Both the totals and the print rows reach the worksheet's copies through this name, so it has to
// match the name T1135A is registered under.
constexpr const char* kWorksheet = "T1135A";
constexpr const char* kAttached = "Worksheet Attached";

// The group names the choice a mark belongs to, and Form_Change hands a changed mark to
// keepChoice. Pass null for marks that stand alone, as the kinds of property in Part A do: funds
// and shares can both be marked.
FieldDef mark(const char* group, const char* name, const char* label, int page) {
  FieldDef d{name, FT_TEXT, label, "", page, ST_MARK};
  d.group = group;
  return d;
}
// Existing flags are kept and FF_INTERNAL is added, so it can wrap a field that headed, noRow or
// mark has already prepared.
FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
FieldDef money(const char* name, const char* label, int page, bool negative) {
  return {name, FT_MONEY, label, "", page, negative ? ST_NEGATIVE : ST_NONE};
}

// The row of a category with its totals; `row` "0" gives the print row.
void addCategory(std::vector<FieldDef>& out, const fp::Category& c, const std::string& row, unsigned flags) {
  // The caller's flags go onto every field of the row, so one function serves both the form's own
  // row, called with FF_NONE, and the print row, called with FF_INTERNAL.
  auto add = [&](FieldDef d) {
    d.flags |= flags;
    out.push_back(d);
  };
  // With an empty `row` the field has the column's own name; with "0" the digit is appended. The
  // result must equal fp::cell(name, 0), because printRow and the source links look the print
  // cells up that way. The joined strings are temporaries, so keptName has to hold the text the
  // table goes on pointing to.
  FieldDef name{keptName(c.name.name + row), FT_TEXT, c.name.label, "", 2};
  name.heading = row.empty() ? c.title : keptName(std::string(c.title) + " (as printed)");
  add(name);
  add({keptName(c.code.name + row), FT_TEXT, c.code.label, "", 2});
  for (const fp::Column& m : c.money) add(money(keptName(m.name + row), m.label, 2, m.negative));
  // Totals exist just for the columns fp::totalled returns. The suffix follows the total's name,
  // not the column's, to agree with fp::cell(fp::total(name), 0) in the source links.
  for (const fp::Column& m : fp::totalled(c))
    add(money(keptName(fp::total(m.name) + row), keptName(std::string("Total: ") + m.label), 2, m.negative));
}

std::vector<FieldDef> buildFields() {
  std::vector<FieldDef> f;
  // A trigger carries no amount: triggerCal writes the print row and sets no result on the trigger
  // itself. It gives the sources of a print row one common field to recalculate.
  for (const fp::Category& c : fp::categories())
    f.push_back(noRow({keptName("trigger" + std::to_string(c.number)), FT_NUMBER}));

  // printNum reads "individual" from this group; without that mark the form is not printed,
  // whatever amounts it holds.
  f.push_back(headed("Type of filer", mark("filer", "individual", "Individual", 1)));
  f.push_back(mark("filer", "corporation", "Corporation", 1));
  f.push_back(mark("filer", "trust", "Trust", 1));
  f.push_back(mark("filer", "partnership", "Partnership", 1));
  f.push_back(headed("Method of reporting",
                     mark("method", "simplified", "Total cost of foreign property more than $100,000 and less than "
                                                  "$250,000 (simplified reporting)", 1)));
  f.push_back(mark("method", "detailed", "Total cost of foreign property $250,000 or more (detailed reporting)", 1));
  f.push_back(mark("part", "partA", "Complete Part A", 1));
  f.push_back(mark("part", "partB", "Complete Part B", 1));

  f.push_back(headed("Part A - Simplified reporting method", mark(nullptr, "funds", "Funds held outside Canada", 2)));
  f.push_back(mark(nullptr, "shares", "Shares of non-resident corporations", 2));
  f.push_back(mark(nullptr, "indebtedness", "Indebtedness owed by non-residents", 2));
  f.push_back(mark(nullptr, "interests", "Interests in non-resident trusts", 2));
  f.push_back(mark(nullptr, "real_property", "Real property outside Canada", 2));
  f.push_back(mark(nullptr, "other_property", "Other property outside Canada", 2));
  f.push_back(mark(nullptr, "property_account",
                   "Property held in an account with a Canadian registered securities dealer or trust company", 2));
  for (int i = 1; i <= 3; ++i)
    f.push_back({keptName("simplified_country_code" + std::to_string(i)), FT_TEXT, "Country code", "", 2});
  // Income is declared without a negative sign, while the gain below allows one because a
  // disposition can end in a loss.
  f.push_back(money("all_income", "Income from all specified foreign property", 2, false));
  f.push_back(money("all_disposition", "Gain (loss) from the disposition of all specified foreign property", 2, true));
  for (const fp::Category& c : fp::categories()) addCategory(f, c, "", FF_NONE);

  // Identification.
  f.push_back(inner(headed("Identification", {"currency", FT_TEXT, "Functional currency code", "", 1})));
  f.push_back(inner({"amended", FT_TEXT, "Amended return", "", 1, ST_MARK}));
  f.push_back(inner(mark("individualCode", "individualCode1", "Individual (other than a trust)", 1)));
  f.push_back(inner(mark("individualCode", "individualCode2", "Individual with a non-resident spouse", 1)));
  f.push_back(inner({"first_name", FT_TEXT, "First name", "", 1}));
  f.push_back(inner({"last_name", FT_TEXT, "Last name", "", 1}));
  f.push_back(inner({"initial", FT_TEXT, "Initial", "", 1}));
  f.push_back(inner({"SIN", FT_SIN, "Social insurance number", "", 1}));
  f.push_back(inner({"corporation_name", FT_TEXT, "Corporation's name", "", 1}));
  f.push_back(inner({"business_number", FT_BUSINESS_NUMBER, "Business number", "", 1}));
  f.push_back(inner({"turst_name", FT_TEXT, "Trust's name", "", 1}));
  f.push_back(inner({"account_number", FT_TEXT, "Trust account number", "", 1}));
  f.push_back(inner({"partnership_name", FT_TEXT, "Partnership's name", "", 1}));
  f.push_back(inner(mark("partnership_code", "partnership_code1", "Partnership code 1 (end partnership)", 1)));
  f.push_back(inner(mark("partnership_code", "partnership_code2", "Partnership code 2 (end partnership)", 1)));
  f.push_back(inner(mark("partnership_code", "partnership_code3", "Partnership code 3", 1)));
  f.push_back(inner({"partnership_number", FT_PARTNERSHIP, "Partnership's account number", "", 1}));
  f.push_back(inner({"street_number", FT_TEXT, "Street number", "", 1, ST_STREET}));
  f.push_back(inner({"street", FT_TEXT, "Street name", "", 1, ST_STREET}));
  f.push_back(inner({"city", FT_TEXT, "City", "", 1, ST_CITY}));
  f.push_back(inner({"province_CAN", FT_TEXT, "Province or territory (Canada)", "", 1, ST_PROVINCE_CODE}));
  f.push_back(inner({"province_USA", FT_TEXT, "State (United States)", "", 1}));
  f.push_back(inner({"province_OTH", FT_TEXT, "Province or state (other country)", "", 1}));
  // Receives whichever of the three province fields above is filled, so the printed form needs a
  // single place for it.
  f.push_back(inner(noRow({"province_prt", FT_TEXT, "Province or state", "", 1})));
  f.push_back(inner({"postal_code_CAN", FT_TEXT, "Postal code (Canada)", "", 1, ST_POSTAL_CODE}));
  f.push_back(inner({"zip_code_USA", FT_TEXT, "ZIP code (United States)", "", 1, ST_US_ZIP}));
  f.push_back(inner({"postal_code_OTH", FT_TEXT, "Postal code (other country)", "", 1}));
  f.push_back(inner(noRow({"postal_code_prt", FT_TEXT, "Postal or ZIP code", "", 1})));
  f.push_back(inner({"country_code", FT_TEXT, "Country code", "", 1}));
  f.push_back(inner(headed("Taxation year", {"from_year", FT_YEAR, "From: year", "", 1})));
  f.push_back(inner({"from_month", FT_MONTH, "From: month", "", 1}));
  f.push_back(inner({"from_day", FT_DAY, "From: day", "", 1}));
  f.push_back(inner({"to_year", FT_YEAR, "To: year", "", 1}));
  f.push_back(inner({"to_month", FT_MONTH, "To: month", "", 1}));
  f.push_back(inner({"to_day", FT_DAY, "To: day", "", 1}));

  // The print rows: written by the triggers, read by the printed form only.
  for (const fp::Category& c : fp::categories()) addCategory(f, c, "0", FF_INTERNAL);

  f.push_back(inner(headed("Certification", {"certifier_name", FT_TEXT, "Name of the person certifying", "", 3})));
  f.push_back(inner({"certifier_position", FT_TEXT, "Position or title", "", 3}));
  f.push_back(inner({"certifier_telephone", FT_TEXT, "Telephone number", "", 3, ST_INTL_PHONE}));
  f.push_back(inner({"certifier_year", FT_YEAR, "Date signed: year", "", 3}));
  f.push_back(inner({"certifier_month", FT_MONTH, "Date signed: month", "", 3}));
  f.push_back(inner({"certifier_day", FT_DAY, "Date signed: day", "", 3}));
  f.push_back(inner(headed("Preparer", {"preparer_name", FT_TEXT, "Name of the preparer", "", 3})));
  f.push_back(inner({"preparer_address1", FT_TEXT, "Address", "", 3, ST_STREET}));
  f.push_back(inner({"preparer_address2", FT_TEXT, "Address (continued)", "", 3, ST_STREET}));
  f.push_back(inner({"preparer_address3", FT_TEXT, "Address (continued)", "", 3, ST_STREET}));
  f.push_back(inner({"preparer_postal_code", FT_TEXT, "Postal or ZIP code", "", 3, ST_INTL_POSTAL_CODE}));
  f.push_back(inner({"preparer_telephone", FT_TEXT, "Telephone number", "", 3, ST_INTL_PHONE}));
  return f;
}

// The table is built on the first call and kept from then on. fieldTable hands out a span into
// this vector, so it must not grow or be rebuilt afterwards.
const std::vector<FieldDef>& fields() {
  static const std::vector<FieldDef> table = buildFields();
  return table;
}

// Without a blank, find gives npos and substr returns the whole text: "Anne Marie" gives "Anne",
// "Anne" stays "Anne", and empty stays empty.
std::string firstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

class FormT1135 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return fields(); }
  const CalcTable& calcTable() const override;

  // If internalField is not set on the type, the internal fields are added together with the
  // others; if it is set, they are left for later. add_cal_srcs makes the same test, so that
  // fields and their sources are put off together.
  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }

  // Amounts entered as 0 keep "0.00", so the review and the filing tell them
  // from amounts left empty.
  void init_value() override {
    for (const char* name : {"all_income", "all_disposition"})
      if (FieldData* f = fieldDatas.find(name)) f->noAutoClear = true;
    // Takes in all money columns of the form's own rows, including those without a total. The
    // totals and the print cells have other names and are not touched here.
    for (const fp::Category& c : fp::categories())
      for (const fp::Column& m : c.money)
        if (FieldData* f = fieldDatas.find(m.name)) f->noAutoClear = true;
    // The two years are internal fields and may be absent when this runs, hence the null test. A
    // year already present is kept; an empty one takes the current tax year.
    for (const char* year : {"from_year", "to_year"})
      if (FieldData* f = fieldDatas.find(year); f && f->value.empty())
        f->setFieldValue(std::to_string(Engine::currTaxYear));
  }

  // Printed when it reports an amount and the filer is an individual.
  int printNum() override {
    // An absent field counts as zero.
    auto nonZero = [this](std::string_view name) {
      const FieldData* f = fieldDatas.find(name);
      return f && f->numValue != 0;
    };
    // For the categories the totals are tested, not the form's own row, so an amount entered on
    // the worksheet alone also counts. A column that has no total does not make the form print.
    bool any = nonZero("all_income") || nonZero("all_disposition");
    for (const fp::Category& c : fp::categories())
      for (const fp::Column& m : fp::totalled(c)) any = any || nonZero(fp::total(m.name));
    if (!any) return -1;
    const FieldData* individual = fieldDatas.find("individual");
    return individual && !individual->value.empty() ? 0 : -1;
  }

  void Form_Change(FieldData& f) override {
    // Comes first, so the changed mark's own group is settled before the part marks are dealt
    // with.
    keepChoice(f);
    // The detailed method always reports in Part B.
    if (f.fieldName == "detailed" && !f.value.empty()) {
      // Both part marks are emptied, so neither stays set beside the detailed mark. Each is read
      // first to avoid writing to a field that is already empty. Removing the detailed mark does
      // not come here, because its value is then empty.
      Engine& e = eng();
      for (const char* part : {"partA", "partB"})
        if (!e.getText(part, "T1135").empty()) e.setFieldValue("", part, "T1135");
    }
  }

  // ---- identification from form "ID"
  void first_name_cal() { resultText(firstWord(ftext("first_name", "ID"))); }
  // The initial is the second word of the first name in full, not a single letter: "Anne Marie
  // Lou" gives "Marie".
  void initial_cal() {
    const std::string name = ftext("first_name", "ID");
    const auto blank = name.find(' ');
    // A single given name still writes an empty result, so an initial taken from an earlier name
    // does not remain.
    if (blank == std::string::npos) return resultText("");
    resultText(firstWord(name.substr(blank + 1)));
  }
  void last_name_cal() { resultText(ftext("last_name", "ID")); }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  // Uses the whole first_name of "ID", further given names included, whereas this form's own
  // first_name keeps the first word.
  void certifier_name_cal() { resultText(ftext("first_name", "ID") + " " + ftext("last_name", "ID")); }

  // ---- address as printed and filed
  void province_prt_cal() {
    // The first filled field wins, in the order Canada, United States, other country. If all three
    // are empty, the result is emptied too.
    for (const char* p : {"province_CAN", "province_USA", "province_OTH"})
      if (std::string v = ftext(p); !v.empty()) return resultText(v);
    resultText("");
  }
  void postal_code_prt_cal() {
    // The Canadian code is expected without a blank and gets one after its third character:
    // "A1B2C3" becomes "A1B 2C3". The size test keeps substr(3) to codes longer than three
    // characters.
    if (const std::string can = ftext("postal_code_CAN"); !can.empty())
      return resultText(can.substr(0, 3) + " " + (can.size() > 3 ? can.substr(3) : std::string()));
    for (const char* p : {"zip_code_USA", "postal_code_OTH"})
      if (std::string v = ftext(p); !v.empty()) return resultText(v);
    resultText("");
  }

  // ---- a column's total: the worksheet's five rows on every copy, then this row
  static void totalCal(FormData& c) {
    // One method serves every total: the field being calculated tells which column to add. Without
    // such a field, or when its name is not that of a total, nothing is written.
    const FieldData* cf = c.eng().currCalculationField;
    const fp::Column* m = cf ? fp::columnOfTotal(cf->fieldName) : nullptr;
    if (!m) return;
    double sum = 0;
    // fieldSumValue adds one row's cell over the worksheet copies, and the loop goes through the
    // rows. With 100 in row 1 of the first copy, 50 in row 1 of the second and 1,000 on the form
    // itself, the total is 1,150.
    for (int row = 1; row <= fp::kWorksheetRows; ++row) sum += c.fieldSumValue(fp::cell(m->name, row), kWorksheet);
    c.result(sum + c.fv(m->name));
  }

  // ---- a category's print row
  static void triggerCal(FormData& c) {
    // The cast relies on this method being entered in FormT1135's own table, so the form passed in
    // is of that class.
    if (const fp::Category* cat = fp::triggeredCategory(c)) static_cast<FormT1135&>(c).printRow(*cat);
  }

  void printRow(const fp::Category& c) {
    // Clearing comes first because both early returns below count on it: no cell of an earlier
    // print may remain beside the attached text or in an empty row.
    fp::clearPrintRow(*this, c);
    const std::string count = "chart" + std::to_string(c.number);
    // The count adds up the worksheet rows with a country code over the copies. One such row is
    // enough to replace the form's own row, even if that row is filled in.
    if (fieldSumValue(count, kWorksheet) != 0) {
      if (FieldData* f = fieldDatas.find(fp::cell(c.name.name, 0))) f->setFieldValue(kAttached);
      return;
    }
    // A row without a country code stays blank in print, even if it has a name or amounts.
    if (ftext(c.code.name).empty()) return;
    fp::fillPrintRow(*this, c);
  }
};

class FormT1135s : public LazyFormTypeOf<FormT1135> {
 public:
  using LazyFormTypeOf::LazyFormTypeOf;
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  // The links must cover what the calculation methods read. When a method starts to read another
  // field, add it here too, or a change of that field will not bring about a new calculation.
  void add_internal_srcs() override {
    add_field_src("first_name", "first_name", "ID");
    // The initial has no field of its own on "ID"; it is cut from first_name and so depends on it.
    add_field_src("initial", "first_name", "ID");
    add_field_src("last_name", "last_name", "ID");
    add_field_src("SIN", "SIN", "ID");
    links("certifier_name", {"ID+first_name", "ID+last_name"});
    links("province_prt", {"province_CAN", "province_USA", "province_OTH"});
    links("postal_code_prt", {"postal_code_CAN", "zip_code_USA", "postal_code_OTH"});
    for (const fp::Category& c : fp::categories()) {
      // Mirrors totalCal: a total depends on its column in each worksheet row and on the form's
      // own cell, which makes six sources with five rows.
      for (const fp::Column& m : fp::totalled(c)) {
        const std::string t = fp::total(m.name);
        for (int row = 1; row <= fp::kWorksheetRows; ++row) add_field_src(t, fp::cell(m.name, row), kWorksheet);
        add_field_src(t, m.name);
      }
      const std::string trigger = "trigger" + std::to_string(c.number);
      // The count is what switches the print row between the attached text and the form's own
      // figures, so the trigger has to follow it as well as the row's own cells.
      add_field_src(trigger, "chart" + std::to_string(c.number), kWorksheet);
      add_field_src(trigger, c.name.name);
      add_field_src(trigger, c.code.name);
      for (const fp::Column& m : c.money) add_field_src(trigger, m.name);
      // The print row is the trigger's result: shown read-only.
      for (const char* col : {c.name.name, c.code.name}) add_field_src(fp::cell(col, 0), trigger);
      for (const fp::Column& m : c.money) add_field_src(fp::cell(m.name, 0), trigger);
      // Totals have print cells too, as addCategory creates them with suffix "0", so they are tied
      // to the trigger like the rest of the row.
      for (const fp::Column& m : fp::totalled(c)) add_field_src(fp::cell(fp::total(m.name), 0), trigger);
    }
    // Read by nothing: a change of it only prints the row again.
    add_field_src("trigger6", "chart6_year_end_cost_total");
  }
};

// The totals and triggers, one method each, named from the category table.
constexpr std::size_t kGenerated = 21 + 7;
// The number of entries must equal kGenerated. With fewer, g.at throws while the table is being
// built; with more, the surplus entries are left out without notice and their fields get no
// method.
const std::vector<CalcEntry>& generatedMethods() {
  static const std::vector<CalcEntry> entries = [] {
    std::vector<CalcEntry> out;
    for (const fp::Category& c : fp::categories()) {
      for (const fp::Column& m : fp::totalled(c))
        out.push_back({calcMethodName(fp::total(m.name)), &FormT1135::totalCal, nullptr});
      out.push_back({calcMethodName("trigger" + std::to_string(c.number)), &FormT1135::triggerCal, nullptr});
    }
    return out;
  }();
  return entries;
}

const CalcTable& FormT1135::calcTable() const {
  // CalcTable is filled from a braced list, so the index sequence spreads the vector's entries
  // into that list after the seven methods written by hand. The table is built once and shared by
  // all copies of the form.
  static const CalcTable t = []<std::size_t... I>(std::index_sequence<I...>) {
    const std::vector<CalcEntry>& g = generatedMethods();
    return CalcTable{CALC(FormT1135, first_name), CALC(FormT1135, initial), CALC(FormT1135, last_name),
                     CALC(FormT1135, SIN), CALC(FormT1135, certifier_name), CALC(FormT1135, province_prt),
                     CALC(FormT1135, postal_code_prt), g.at(I)...};
  }(std::make_index_sequence<kGenerated>{});
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1135", FormT1135s);

}  // namespace qbl
