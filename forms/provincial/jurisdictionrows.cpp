// The lookups the jurisdictions' concern tables share, and what the engine is
// told of them at start-up.
#include "forms/provincial/jurisdictionrows.h"

#include <array>
#include <vector>

#include "engine/engine.h"
#include "engine/formdata.h"
#include "engine/jurisdictionfacts.h"
#include "engine/severaljurisdictions.h"
#include "engine/taxpayer.h"
#include "forms/provincial/coupleclaims.h"
#include "forms/provincial/facts428mj.h"
#include "forms/provincial/foreigncredit.h"
#include "forms/provincial/mintax.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/ratesS2.h"
#include "forms/provincial/ratesWS.h"
#include "forms/provincial/splitincome.h"
#include "forms/provincial/t1feeds.h"

namespace qbl {

// A form the row names is kept whatever `variant` says; the variant only decides between the 428
// and its twin when the form is empty. The row itself is not changed, since a copy is filled in
// and returned.
FormField placed(std::string_view code, const FormField& f, Variant variant) {
  FormField out = f;
  if (out.form.empty()) out.form = familyForm(code, Family::Tax428, variant);
  return out;
}

// A row's own label wins outright. Otherwise the name goes before the usual wording, so "Ontario"
// and "tax" give "Ontario tax"; a code with no identity row is printed as it stands instead of
// failing.
std::string fieldLabel(std::string_view code, const FormField& f, std::string_view usual) {
  if (!f.label.empty()) return std::string(f.label);
  const JurisdictionId* j = jurisdictionId(code);
  return std::string(j ? j->name : code) + " " + std::string(usual);
}

// ---------------------------------------------------------------- what T1 reads

std::string_view form428(std::string_view code) {
  // No row and a row without a tax line both answer an empty name, which splitRates() relies on to
  // leave such a jurisdiction out.
  const T1Feeds* r = t1FeedsOf(code);
  return r && !r->tax.empty() ? familyForm(code, Family::Tax428) : std::string_view();
}

FormField taxOf(std::string_view code) {
  const T1Feeds* r = t1FeedsOf(code);
  return r && !r->tax.empty() ? on428(code, r->tax) : FormField{};
}

FormField creditsOf(std::string_view code, Variant variant) {
  // The multiple-jurisdiction row wins only when it names a credits field. Otherwise the lookup
  // falls through to the T1 row, placed with the default variant, so the answer may be a form that
  // is not a twin.
  if (variant == Variant::MJ)
    if (const Facts428MJ* mj = facts428MJOf(code); mj && !mj->credits.empty())
      return placed(code, mj->credits, Variant::MJ);
  const T1Feeds* r = t1FeedsOf(code);
  return r && !r->credits.empty() ? placed(code, r->credits) : FormField{};
}

std::string_view allocatedCreditsForm(std::string_view code) {
  const T1Feeds* r = t1FeedsOf(code);
  if (!r || !r->creditsIfAllocated) return {};
  // Only a form of the jurisdiction's own ("ON479"), not its 428MJ or a
  // form of the credit table ("T1129").
  const std::string_view form = creditsOf(code, Variant::MJ).form;
  return form.starts_with(code) && !familyFormOf(form) ? form : std::string_view();
}

// ---------------------------------------------------------------- a couple's claims

const std::vector<PlacedClaim>& coupleClaims() {
  // Built on the first call and kept, so the returned reference stays good for the run. Each claim
  // is taken by value because its form is filled in here, while the table's row must keep its
  // empty form.
  static const std::vector<PlacedClaim> all = [] {
    std::vector<PlacedClaim> out;
    for (const CoupleFacts& r : kCoupleFacts)
      for (CoupleClaim c : r.claims)
        if (!c.empty()) {
          c.at = placed(r.code, c.at);
          out.push_back({r.code, c});
        }
    return out;
  }();
  return all;
}

std::vector<FormField> oneOfCoupleFields(std::string_view code) {
  std::vector<FormField> out;
  const CoupleFacts* r = coupleFactsOf(code);
  if (!r) return out;
  for (const CoupleClaim& c : r->claims) {
    if (c.empty() || !c.oneOfCouple) continue;
    out.push_back(placed(code, c.at));
    // A claim on the 428 can be made on either variant, so it yields two fields. A claim whose row
    // names its form exists only there and yields one.
    if (c.at.form.empty()) out.push_back(placed(code, c.at, Variant::MJ));
  }
  return out;
}

double spouseClaimOf(const Engine& e, int ret, std::string_view code, std::string_view field) {
  const int spouse = 1 - ret;
  // The twin is chosen by how the spouse files, not by this return, since the two may differ.
  // Returns are numbered 0 and 1, so `1 - ret` is the other one.
  const bool mj = filesInSeveralJurisdictions(e, spouse);
  return e.getNum(field, familyForm(code, Family::Tax428, mj ? Variant::MJ : Variant::Resident), 0, spouse);
}

void undoClaimTheSpouseMade(FormData& copy, FieldData& changed, std::string_view code, std::string_view field) {
  Engine& e = copy.eng();
  // A zero entry claims nothing, and without a second return there is no spouse to read, so both
  // leave before the lookup. The entry just made is the one put back to 0; the spouse's stays.
  if (changed.fieldName != field || changed.numValue == 0 || e.taxpayerNumber != 2) return;
  if (spouseClaimOf(e, copy.taxpayer().index, code, field) == 0) return;
  e.MsgBox("You cannot claim the credit since your spouse has claimed.");
  changed.setFieldValue("0");
}

std::vector<std::string_view> s2FormsResetWithSpouse() {
  std::vector<std::string_view> out;
  for (const JurisdictionId& j : kJurisdictionIds) {
    const CoupleFacts* r = coupleFactsOf(j.code);
    // A jurisdiction with no couple row counts as reset; only an explicit `s2KeptWithSpouse` takes
    // its schedule off the list.
    if (ratesS2(j.code) && !(r && r->s2KeptWithSpouse)) out.push_back(familyForm(j.code, Family::S2));
  }
  return out;
}

// ---------------------------------------------------------------- foreign tax credit

PlacedCreditBase foreignCreditBase(std::string_view code, Variant variant) {
  if (variant == Variant::MJ) {
    const Facts428MJ* r = facts428MJOf(code);
    return r ? PlacedCreditBase{familyForm(code, Family::Tax428, variant), r->foreignBase} : PlacedCreditBase{};
  }
  const ForeignCredit* r = rowOf(kForeignCredit, code);
  return r ? PlacedCreditBase{familyForm(code, Family::Tax428), r->base} : PlacedCreditBase{};
}

FormField foreignCreditOf(std::string_view code) {
  const Rates428* r = rates428(code);
  return r ? on428(code, r->foreignLine) : FormField{};
}

// ---------------------------------------------------------------- split income

SplitRates splitRates(std::string_view code) {
  const Rates428* r = rates428(code);
  const RatesWS* ws = ratesWS(code);
  if (!r || !ws || form428(code).empty()) return {};
  const SplitIncome* own = splitIncomeOf(code);
  // `brackets` is a count, so five brackets put the top rate at index 4. A positive rate of the
  // split income row replaces it.
  const double top = own && own->topRate > 0 ? own->topRate : r->rate[static_cast<std::size_t>(r->brackets - 1)];
  return {top, ws->divEligible * 100, ws->divOther * 100};
}

FormField splitFinalLine(std::string_view code) {
  const SplitIncome* own = splitIncomeOf(code);
  return own && !own->withSplitTax.empty() ? on428(code, own->withSplitTax) : taxOf(code);
}

// ---------------------------------------------------------------- minimum tax

std::span<const MinTaxTerm> minTaxTerms(MinTaxFrom from) {
  // The arrays are static because the returned span only points at them. The second number is the
  // term's sign: 500 on line108 and 120 on line111 net to 380.
  static constexpr MinTaxTerm kNetOfSplit[] = {{"line108", 1}, {"line111", -1}};
  static constexpr MinTaxTerm kAfterCredits[] = {{"line117", 1}};
  switch (from) {
    case MinTaxFrom::NetOfSplit:
      return kNetOfSplit;
    case MinTaxFrom::AfterCredits:
      return kAfterCredits;
    case MinTaxFrom::None:
      break;
  }
  return {};
}

// ---------------------------------------------------------------- the engine's

namespace {

// Nothing reads this constant; its initializer does the work at start-up. The array has room for
// every jurisdiction but only the first `n` slots are filled, so the span stops there. It is
// static so that it outlives the lambda.
[[maybe_unused]] const bool kInstalled = [] {
  static const auto forms = [] {
    std::array<std::string_view, kJurisdictionIds.size()> out{};
    std::size_t n = 0;
    for (const JurisdictionId& j : kJurisdictionIds)
      if (const std::string_view f = allocatedCreditsForm(j.code); !f.empty()) out[n++] = f;
    return std::pair{out, n};
  }();
  return installAllocatedCreditsForms(std::span(forms.first.data(), forms.second));
}();

}  // namespace
}  // namespace qbl
