// The thirteen provinces and territories, one row each, with what the rest of
// the program needs to know of them: the forms and lines a return reads, the
// line of "T2203" that allocates income to them, the claim one person of a
// couple makes, and the layouts they print with. A new fact is a new column,
// a new jurisdiction form a new row entry: no list of codes elsewhere.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jurisdiction.h"

namespace qbl {

struct CreditForm;

// A field of a form. `line` is its printed line number; `label` its wording
// where it is not the jurisdiction's name followed by the usual wording of
// that kind of line ("Ontario tax", "Ontario refundable credits").
struct FormField {
  std::string_view form = {};
  std::string_view field = {};
  std::string_view line = {};
  std::string_view label = {};
  bool empty() const { return form.empty(); }
};

// An amount of the working income tax benefit (Schedule 6) by the family on
// December 31: with an eligible spouse and an eligible dependant, with the
// spouse alone, with the dependant alone, with neither.
struct WitbByFamily {
  double both = 0, spouse = 0, dependant = 0, neither = 0;
  double pick(bool hasSpouse, bool hasDependant) const {
    return hasSpouse ? (hasDependant ? both : spouse) : (hasDependant ? dependant : neither);
  }
};
constexpr WitbByFamily witbFlat(double v) { return {v, v, v, v}; }
// One amount for a person with an eligible spouse or dependant, another alone.
constexpr WitbByFamily witbFamily(double family, double single) { return {family, family, family, single}; }
// An amount that only the eligible spouse changes.
constexpr WitbByFamily witbSpouse(double withSpouse, double without) { return {withSpouse, withSpouse, without, without}; }

// The thresholds, rates (in percent) and maximums of the working income tax
// benefit: the federal set, or a province's own.
struct WitbParameters {
  WitbByFamily threshold;          // line 17: working income above it phases the basic amount in
  WitbByFamily phaseInRate;        // line 19
  WitbByFamily maximum;            // line 21
  WitbByFamily phaseOutThreshold;  // line 24: adjusted family net income above it phases it out
  WitbByFamily phaseOutRate;       // line 26
  double supplementThreshold = 0;  // line 30: the disability supplement's
  WitbByFamily supplementRate;     // line 32
  double supplementMaximum = 0;    // line 34
  WitbByFamily supplementPhaseOut;  // line 36
  double supplementOutRate = 0;         // line 38
  double supplementOutRateShared = 0;   // line 38 when the spouse is also eligible for the disability amount
};

// How a jurisdiction's 428 takes the year's minimum tax from "T691".
enum class MinTaxFrom {
  None,         // it takes none (Ontario: its worksheet reads line 95; Quebec)
  NetOfSplit,   // line 108 less line 111, not below 0
  AfterCredits, // line 117
};

// The "T691" lines a 428 takes minimum tax from, signed: their total, not
// below 0, is the amount. None for MinTaxFrom::None.
struct MinTaxTerm {
  std::string_view field;
  double sign;
};
std::span<const MinTaxTerm> minTaxTerms(MinTaxFrom from);

// The provincial tax a foreign tax credit ("T2036" line 4) is measured on:
// `base`, with `other` added (sign +1) or taken off (sign -1), `other` first
// multiplied by the percent field `share` when one is named; not below 0 when
// `notBelow0`. All of one form.
struct ForeignCreditBase {
  std::string_view form = {};
  std::string_view base = {};
  std::string_view other = {};
  int sign = 0;
  std::string_view share = {};
  bool notBelow0 = false;
  bool empty() const { return form.empty(); }
};

struct Jurisdiction {
  std::string_view code = {};       // "ON"
  std::string_view name = {};       // "Ontario"
  std::string_view t2203Line = {};  // the income allocated to it on "T2203"
  FormField tax = {};               // the 428 form's final tax line; none for Quebec
  FormField credits = {};           // refundable credits T1 line 479 takes for a resident
  FormField creditsMJ = {};         // the same under multiple jurisdictions, when another form holds them
  FormField creditsAddOn = {};      // one more amount line 479 adds for a resident
  bool creditsIfAllocated = false;  // under "MJ", line 479 also takes them when income is allocated here
  FormField firstNationsTax = {};        // T1 line 432
  FormField firstNationsAbatement = {};  // T1 line 441
  FormField coupleClaim = {};            // claimed by one person of a couple: the spouse's starts at 0
  FormField coupleClaimMJ = {};          // the same claim on the multiple-jurisdiction form
  // Layouts of the jurisdiction's own (printed forms and editor pages).
  bool ownReturnLayout = false;  // T1 and ID print, and the ID page shows, in its own version
  bool ownS6Layout = false;      // Schedule 6, printed and on its pages
  const WitbParameters* witb = nullptr;  // its own working income tax benefit; none: the federal set
  bool ownS5APrint = false;      // Schedule 5's worksheet as printed
  bool ownS5APage = false;       // its first page in the editor
  bool ownS5AMJPage = false;     // the multiple-jurisdiction worksheet's first page, by its part 3 province
  bool ownT1Page3 = false;       // T1 page 3
  bool ownSummaryPage4 = false;  // the family summary's provincial benefits page
  // Schedule 2, amounts transferred from the spouse ("ON(S2)"); none for Quebec.
  std::string_view s2Form = {};
  bool s2ResetWithSpouse = false;  // a change of marital status or of the spouse's birth year resets it
  double s2DisabilityCap = 0;      // its line5907 at most once the spouse is 18
  std::string_view s2SeniorLine = {};  // one more of its lines set to 0 with line5902 for a spouse under 65
  // A claim for a young person's amount, set to 0 when the person was born
  // after the year the age gives (or, if youngClaimNoYear, gave no year).
  FormField youngClaim = {};
  int youngClaimAge = 0;
  bool youngClaimNoYear = false;
  FormField spouseClaimCleared = {};  // set to 0 when the person no longer has a spouse
  FormField marriedEntry = {};        // set to marriedAmount when the person marries or lives common-law
  double marriedAmount = 0;
  // The lines of its tuition schedule ("ON(S11)") that form "CARRY" takes: the
  // unused amounts of earlier years used this year, and those left for next
  // year. None for Quebec.
  FormField tuitionUsed = {};
  FormField tuitionLeft = {};
  // The tax on split income ("T1206"): the top rate and the dividend tax
  // credit rates (percent) on eligible and other dividends.
  double splitTopRate = 0;
  double splitEligibleRate = 0;
  double splitOtherRate = 0;
  // The 428's foreign tax credit, and its final line that "T1206" line 33
  // copies. When that line already holds the larger of the province's tax and
  // the tax on split income, "T1206" line 34 takes `tax` as it is.
  FormField foreignCredit = {};
  // The same credit on the multiple-jurisdiction form, and the tax that
  // "T2036" measures the credit on, on the 428 and on the 428MJ form.
  FormField foreignCreditMJ = {};
  ForeignCreditBase foreignBase = {};
  ForeignCreditBase foreignBaseMJ = {};
  FormField finalLine = {};
  bool finalLineHasSplitTax = false;
  // The 428's line that takes minimum tax from "T691", and how.
  FormField minTax = {};
  MinTaxFrom minTaxFrom = MinTaxFrom::None;
  FormField minTaxMJ = {};  // the same line of the multiple-jurisdiction form, taken the same way
  // The tax rate (percent) on excess profit-sharing amounts ("RC359").
  double profitSharingRate = 0;

  // The 428 form ("ON428"); empty for Quebec.
  std::string_view form428() const { return tax.form; }
  // What line 479 takes from this jurisdiction under "MJ".
  const FormField& creditsUnderMJ() const { return creditsMJ.empty() ? credits : creditsMJ; }
  // The jurisdiction's own provincial form that an allocation under "MJ"
  // switches on (its credits form), or "".
  std::string_view allocatedCreditsForm() const;
  // Its small credit forms ("T1258" for New Brunswick), from the credit form
  // table (creditforms.h), with the lines they read and feed.
  std::vector<const CreditForm*> creditForms() const;
};

// In the order of the provinces on "T2203" and T1 line 428.
std::span<const Jurisdiction> jurisdictions();
// The row of a code, none for any other text ("", "NR", "Ontario").
const Jurisdiction* jurisdiction(std::string_view code);
// The rate (percent) of the tax on excess profit-sharing amounts for a
// province code; 47 for a code outside the table.
double profitSharingRate(std::string_view code);
inline constexpr double kDefaultProfitSharingRate = 47;


// A provincial form is named after its jurisdiction: "ON479", "NB(S12)".
// Multiple-jurisdiction forms ("AB428MJ") are not counted among them.
bool isProvincialFormOf(const Jurisdiction& j, std::string_view form);
// The label of a field of this table's forms, with the usual wording filled in.
std::string fieldLabel(const Jurisdiction& j, const FormField& f, std::string_view usual);

}  // namespace qbl
