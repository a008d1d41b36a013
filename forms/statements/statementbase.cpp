/*
 * Carries out what the statement forms share, steered by each form's StatementKind row. A new copy
 * gets its fields and then its starting values; later changes can couple child forms, and the
 * calculations read amounts back for filing, printing and net income. The flag internalField holds
 * back inner fields and inner links alike, so a calculation and the links that trigger it appear
 * together. Copies and types keep only a reference to their StatementKind, which must outlive
 * them.
 */
#include "forms/statements/statementbase.h"

#include <deque>
#include <string>
#include <utility>

#include "forms/statements/statementdata.h"

namespace qbl {

// Growing a deque at its end leaves the existing strings in place, so earlier pointers stay valid;
// a vector could move short strings and break them. Nothing is ever removed, and equal texts are
// stored again on each call.
const char* stmt::keep(std::string s) {
  static std::deque<std::string> texts;  // never moved
  return texts.emplace_back(std::move(s)).c_str();
}

void stmt::appendPeriodFlags(std::vector<FieldDef>& t, int page) {
  t.push_back(noRow(typed("Dec31", FT_PLAIN, "", page)));
  t.push_back(noRow(typed("fiscalYearChange", FT_PLAIN, "", page)));
}

bool isEmployerNumber(std::string_view id) { return id == "1" || id == "2" || id == "3"; }

// ---------------------------------------------------------------- the copy

void StatementCopy::add_netfile_fields() { statements::addFinancialRows(*this); }

void StatementCopy::add_fields() {
  FormDataSFD::add_fields();
  hasChildForm = true;
  // The inner fields wait for the first use of the form.
  if (!parent->internalField) add_internal_fields();
}

// Fields that don't exist yet are skipped. Presets come after the period flags, so a preset for
// Dec31 would replace "True".
void StatementCopy::init_value() {
  auto put = [&](std::string_view name, std::string_view text) {
    if (FieldData* f = fieldDatas.find(name)) f->setFieldValue(text);
  };
  // The period flags come with the charts.
  if (kind_.charts) {
    put("Dec31", "True");
    put("fiscalYearChange", "False");
    initVehicleCharts(*this, *kind_.charts);
  }
  for (const Preset& p : kind_.presets) put(p.field, p.text);
  // A zero entered here says something (no websites, no first name, a claim of
  // nothing): it stays shown.
  auto keepZero = [&](const std::string& name) {
    if (FieldData* f = fieldDatas.find(name)) f->noAutoClear = true;
  };
  if (kind_.websites) {
    keepZero("website_number");
    keepZero("website_percentage");
  }
  for (int p = 1; p <= 8; ++p) keepZero("partner" + std::to_string(p) + "_first_name");
  if (kind_.classes) initCcaClaims(*this, *kind_.classes);
}

ValueRefusal StatementCopy::valueRefusal(const FieldData& f, std::string_view text) const {
  if (!kind_.websites || f.fieldName != "website_percentage") return {};
  if (leadingNumber(text) <= 100) return {};
  return {"Percentage of gross income from website can't be greater than 100%."};
}

// Answers 0 to print and -1 to leave out. A negative amount counts as well, and a listed field the
// copy lacks is passed over.
int StatementCopy::printNum() {
  if (parent->internalField) return -1;
  for (const char* name : kind_.printedAmounts)
    if (const FieldData* f = fieldDatas.find(name); f && f->numValue != 0) return 0;
  return -1;
}

void StatementCopy::Form_Change(FieldData& f) {
  keepChoice(f);
  if (kind_.reconciliation && f.fieldName == "reconciliation")
    coupleChildOf(*this, f, "T1139", 1);
  else if (kind_.motor && f.fieldName == "motor")
    coupleChildOf(*this, f, "MOTOR", 3);
}

// The engine couples the child to the copy at the shown index of the return
// shown; the copy whose box changed is the one meant, whichever is shown.
void coupleChildOf(FormData& copy, const FieldData& box, const char* child, int slot) {
  Engine& e = copy.eng();
  const int at = copy.copyIndex();
  if (at < 0) return;
  TaxpayerGuard person(e.currTaxpayer, copy.taxpayer().index);
  // Both guards must stay in scope during coupleForms, which takes the person and the copy from
  // the engine's current values.
  ValueGuard<int> shown(e.currFormIndex, at);
  copy.coupleForms(box.fieldName, box.value, copy.formName(), child, slot);
}

void StatementCopy::netfile_cal() {
  // Lines are tested one by one, not summed: 500 and -500 still give "1".
  for (const char* line : kind_.netfileAmounts)
    if (fv(line) != 0) return resultText("1");
  resultText("");
}

double StatementCopy::shareOf(std::string_view line) const {
  const double share = fv("percentage_of_partnership");
  // The share is used as a fraction, with no division by 100: a line of 1000 at 0.25 gives 250.
  return share == 0 ? fv(line) : fv(line) * share;
}

double StatementCopy::netIncome() const {
  if (!ticked("reconciliation")) return fv("line9946");
  const bool dec31 = fv("fiscal_to_month") == 12 && fv("fiscal_to_day") == 31;
  return dec31 ? fv("T1139_lineL") : fv("T1139_lineG");
}

double StatementCopy::employerFlag(std::string_view prefix) const {
  const std::string id = ftext("employer_id");
  // The number becomes part of a field name, so only exact "1", "2" or "3" may pass; with "2", the
  // field read is the prefix followed by 2.
  if (!isEmployerNumber(id)) return 0;
  return fv(std::string(prefix) + id, "Sfield");
}

// ---------------------------------------------------------------- the form type

StatementTypeBase::StatementTypeBase(Taxpayer& t, std::string_view name, std::string_view number,
                                     const StatementKind& kind)
    : FormBase(t, std::string(name), std::string(number)), kind_(kind) {
  formAlias = kind.alias;
  copiesStandAlone = true;
}

void StatementTypeBase::add_cal_srcs() {
  outerLinks();
  if (!internalField) add_internal_srcs();
}

void StatementTypeBase::add_internal_srcs() {
  links("name", {"ID+first_name", "ID+last_name"});
  links("SIN", {"ID+SIN"});
  if (kind_.capitalGain) links("capitalGain_deduction", {"T1+line254"});
  innerLinks();
  for (const char* line : kind_.netfileAmounts) add_field_src("netfile", line);
}

void StatementTypeBase::employerLinks(const char* dest, const char* prefix,
                                      std::initializer_list<std::string_view> own) {
  add_field_src(dest, "employer_id");
  // All three amounts are linked because employer_id can change later, though employerFlag reads
  // just one at a time.
  for (const char* n : kEmployerNumbers) add_field_src(dest, std::string(prefix) + n, "Sfield");
  links(dest, own);
}

}  // namespace qbl
