/*
 * Looks up rows of the constant table kCreditForms and gives them their run-time behaviour. The
 * lookups return pointers and views into that table, so their results stay valid for the whole
 * run. A CreditFormType finds its row once, at construction, and each CreditCopy reaches the same
 * row through its form type. Whether a form is built yet decides which fields and links exist: the
 * inner ones wait while internalField is set.
 */
#include "forms/provincial/creditforms.h"

#include <string>

#include "engine/severaljurisdictions.h"
#include "engine/taxpayer.h"

namespace qbl {

std::vector<const CreditForm*> creditFormsOf(std::string_view code) {
  std::vector<const CreditForm*> out;
  for (const CreditForm& f : kCreditForms)
    if (code == f.code) out.push_back(&f);
  return out;
}

// One entry per matching feed, not per form: "BC479" gets T88 twice, for line6051 and line6053.
std::vector<CreditReading> creditLinesOf(std::string_view reader) {
  std::vector<CreditReading> out;
  for (const CreditForm& f : kCreditForms)
    for (const CreditFeed& d : f.feeds)
      if (!d.empty() && keyForm(d.to) == reader) out.push_back({&f, &d});
  return out;
}

std::vector<std::string_view> creditTaxLinesOf(std::string_view reader) {
  std::vector<std::string_view> out;
  for (const CreditForm& f : kCreditForms) {
    // A row without a switch holds null keys, and a string_view must not be made from a null
    // pointer.
    if (f.tax.empty()) continue;
    for (std::string_view key : {std::string_view(f.tax.tax428), std::string_view(f.tax.tax428MJ)})
      if (keyForm(key) == reader && std::find(out.begin(), out.end(), keyField(key)) == out.end())
        out.push_back(keyField(key));
  }
  return out;
}

// ---------------------------------------------------------------- the copy

const CreditForm& CreditCopy::credit() const { return static_cast<const CreditFormType&>(formType()).credit(); }

void CreditCopy::add_fields() {
  FormData::add_fields();
  if (!parent->internalField) add_internal_fields();
}

int CreditCopy::printNum() {
  const CreditForm& row = credit();
  if (row.printTestsBuilt && parent->internalField) return -1;
  // The province is this return's own: the two people of a couple may live
  // in two jurisdictions.
  if (row.printTestsProvince && province() != row.code) return -1;
  for (const char* name : row.printed) {
    // Unused slots of the fixed-size array are null.
    if (!name) continue;
    const FieldData* f = field(name);
    if (f && f->numValue != 0) return 0;
  }
  return -1;
}

void CreditCopy::keepEnteredZero(std::string_view limit) {
  if (FieldData* f = fieldDatas.find(limit)) f->noAutoClear = true;
}

// With a claim of 500, an entry of "300" gives 300, "0" gives 0, and no entry leaves 500.
double CreditCopy::withinLimit(double claim, std::string_view limit) const {
  // By the stored text: an entered 0 keeps it, an empty entry has none.
  const double most = fv(limit);
  const FieldData* f = fieldDatas.find(limit);
  return f && !f->value.empty() ? std::min(claim, most) : claim;
}

double CreditCopy::stored(std::string_view name) const {
  const FieldData* f = fieldDatas.find(name);
  return f ? f->numValue : 0.0;
}


double CreditCopy::switchedTax() const {
  const CreditTaxSwitch& s = credit().tax;
  if (s.empty()) return 0;
  // For T1258 this picks "NB428MJ+line55" or "NB428+line74", which is then split at the plus into
  // form and field.
  const std::string_view key = filesInSeveralJurisdictions(*this) ? s.tax428MJ : s.tax428;
  return fv(keyField(key), keyForm(key));
}

// Both names empty leave the name empty: a lone blank would not survive a
// save and reopen.
void CreditCopy::name_cal() {
  const std::string first = ftext("first_name", "ID"), last = ftext("last_name", "ID");
  resultText(first.empty() && last.empty() ? std::string() : first + " " + last);
}

void CreditCopy::SIN_cal() { resultText(ftext("SIN", "ID")); }

// The third entry takes its name from the row's tax line, so one function serves line5 of T1258
// and line30 of T1237. The cast requires the copy to be a CreditCopy.
std::array<CalcEntry, 3> creditCalcs(const CreditForm& row) {
  return {
      CALC(CreditCopy, name),
      CALC(CreditCopy, SIN),
      CalcEntry{row.tax.empty() ? "taxSwitch_cal" : calcMethodName(row.tax.line),
                [](FormData& f) { static_cast<CreditCopy&>(f).taxSwitch_cal(); }, nullptr},
  };
}

// ---------------------------------------------------------------- the form type

namespace {
// The fallback keeps row_ from ever being null, since credit() dereferences it unchecked.
const CreditForm& rowOf(std::string_view name) {
  const CreditForm* f = creditForm(name);
  // Only the table's names are registered with this type.
  return f ? *f : kCreditForms[0];
}
}  // namespace

CreditFormType::CreditFormType(Taxpayer& t, std::string_view name, std::string_view number)
    : FormBase(t, std::string(name), std::string(number)), row_(&rowOf(name)) {}

void CreditFormType::init() {
  // An empty number or alias in the row overrides nothing; T12561 becomes "T1256-1".
  if (*row_->number) formNumber = row_->number;
  if (*row_->alias) formAlias = row_->alias;
  FormBase::init();
}

void CreditFormType::add_cal_srcs() {
  declareOuterLinks();
  if (!internalField) add_internal_srcs();
}

void CreditFormType::add_internal_srcs() {
  if (row_->idFields) {
    links("name", {"ID+first_name", "ID+last_name"});
    links("SIN", {"ID+SIN"});
  }
  // Both tax lines are linked along with the province setting, because switchedTax chooses between
  // them only when it calculates.
  if (!row_->tax.empty()) links(row_->tax.line, {"ID+self_employ_province", row_->tax.tax428, row_->tax.tax428MJ});
  declareLinks();
}

}  // namespace qbl

namespace qbl {
// Compile-time checks of the reverse lookup from a reader's line to its source; changing either
// feed in the table stops the build here.
static_assert(std::string_view(creditSource<"NB428+line75">) == "T1258+line6");
static_assert(std::string_view(creditSource<"T10141+line6348">) == "T10141WS+line14");
}  // namespace qbl
