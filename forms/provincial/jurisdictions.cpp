/*
 * Holds the facts of the thirteen provinces and territories in one constant table and answers
 * lookups on it by code. Four rows also point to a set of working income tax benefit amounts,
 * which is why those sets are defined ahead of the table. While the program starts, the table is
 * condensed into a shorter array of code, "T2203" line and allocated credits form, and that array
 * is handed to the engine. The table never changes afterwards, so pointers and spans into it stay
 * good for the whole run.
 */
#include "forms/provincial/jurisdictions.h"

#include <array>

#include "engine/jurisdictionfacts.h"

namespace qbl {
namespace {

// The provinces that set their own working income tax benefit for 2017.
constexpr WitbParameters kWitbAB = {
    .threshold = witbFlat(2760),
    .phaseInRate = witbFlat(19.7),
    .maximum = witbFamily(1683, 1122),
    .phaseOutThreshold = witbFamily(16911, 12402),
    .phaseOutRate = witbFlat(14.8),
    .supplementThreshold = 910,
    .supplementRate = witbFlat(25),
    .supplementMaximum = 521,
    .supplementPhaseOut = witbFamily(28298, 19993),
    .supplementOutRate = 15,
    .supplementOutRateShared = 7.5,
};
// Rates are percentages, not fractions. With the larger maximum, 19.4% of the income above 4,750
// reaches 1,903 at about 14,559 (1,903 / 0.194 = 9,809, plus 4,750). The supplement's shared rate
// is half of its full rate, 8.5 against 17, and the same holds in the other three sets, so the two
// must be changed together.
constexpr WitbParameters kWitbBC = {
    .threshold = witbFlat(4750),
    .phaseInRate = witbFlat(19.4),
    .maximum = witbFamily(1903, 1200),
    .phaseOutThreshold = witbFamily(17475, 12965),
    .phaseOutRate = witbFlat(15.7),
    .supplementThreshold = 2295,
    .supplementRate = witbFlat(21),
    .supplementMaximum = 581,
    .supplementPhaseOut = witbFamily(29578, 20592),
    .supplementOutRate = 17,
    .supplementOutRateShared = 8.5,
};
// Here the rates come in pairs as well as the maximums, and both halve together: 1,310 at 10% and
// 655 at 5% each need 13,100 of income above the threshold, so both cases reach their maximum at
// 19,100. Changing one number of a pair alone would break that.
constexpr WitbParameters kWitbNU = {
    .threshold = witbFlat(6000),
    .phaseInRate = witbFamily(10, 5),
    .maximum = witbFamily(1310, 655),
    .phaseOutThreshold = witbFamily(28749, 22549),
    .phaseOutRate = witbFamily(8, 4),
    .supplementThreshold = 4800,
    .supplementRate = witbFlat(25),
    .supplementMaximum = 327,
    .supplementPhaseOut = witbFamily(45097, 38896),
    .supplementOutRate = 15,
    .supplementOutRateShared = 7.5,
};
// Quebec sets the spouse's and the dependant's cases apart.
constexpr WitbParameters kWitbQC = {
    .threshold = witbSpouse(3600, 2400),
    .phaseInRate = {8, 20.5, 12, 20.5},
    .maximum = {1011.84, 2592.84, 972.72, 1661.73},
    .phaseOutThreshold = {18231.98, 18153.53, 11854.15, 11816.44},
    .phaseOutRate = witbFlat(20),
    .supplementThreshold = 1200,
    .supplementRate = witbSpouse(20, 40),
    .supplementMaximum = 533.98,
    .supplementPhaseOut = {23291.18, 31117.73, 16717.75, 20125.09},
    .supplementOutRate = 20,
    .supplementOutRateShared = 10,
};

// One row per code, in the order the engine receives them. Designated initializers must follow the
// order in which the members are declared, and a member left out keeps its default, which is how a
// row says it lacks a fact: Quebec names no tax line, credits or S2 form. In a field entry the
// third text repeats the digits of the field name ("line86", "86"), so the two must be changed
// together; a fourth replaces the usual label. The `witb` pointer is set only where a set above
// exists.
constexpr Jurisdiction kJurisdictions[] = {
    {.code = "NL",
     .name = "Newfoundland and Labrador",
     .t2203Line = "line5210",
     .tax = {"NL428", "line86", "86"},
     .credits = {"T1129", "line6", "6"},
     .creditsIfAllocated = true,
     .coupleClaim = {"NL428", "line6187"},
     .coupleClaimMJ = {"NL428MJ", "line6187"},
     .ownReturnLayout = true,
     .ownSummaryPage4 = true,
     .s2Form = "NL(S2)",
     .s2ResetWithSpouse = true,
     .s2DisabilityCap = 6058,
     .tuitionUsed = {"NL(S11)", "line10"},
     .tuitionLeft = {"NL(S11)", "line21"}},
    {.code = "PE",
     .name = "Prince Edward Island",
     .t2203Line = "line5211",
     .tax = {"PE428", "line83", "83"},
     .credits = {"PE428", "line6351", "6351"},
     .creditsMJ = {"PE428MJ", "line6351", "6351", "Prince Edward Island refundable credit"},
     .coupleClaim = {"PE428", "line6339"},
     .coupleClaimMJ = {"PE428MJ", "line6339"},
     .ownReturnLayout = true,
     .ownS5AMJPage = true,
     .s2Form = "PE(S2)",
     .s2ResetWithSpouse = true,
     .s2DisabilityCap = 6890,
     .spouseClaimCleared = {"PE428", "line6342"},
     .tuitionUsed = {"PE(S11)", "line10"},
     .tuitionLeft = {"PE(S11)", "line21"}},
    {.code = "NS",
     .name = "Nova Scotia",
     .t2203Line = "line5212",
     .tax = {"NS428", "line80", "80"},
     .credits = {"NS428", "line6228", "6228"},
     .creditsMJ = {"NS428MJ", "line6228", "6228"},
     .coupleClaim = {"NS428", "line6195"},
     .coupleClaimMJ = {"NS428MJ", "line6195"},
     .ownReturnLayout = true,
     .ownSummaryPage4 = true,
     .s2Form = "NS(S2)",
     .s2ResetWithSpouse = true,
     .s2DisabilityCap = 7341,
     .youngClaim = {"NS428", "line6195"},
     .youngClaimAge = 14,
     .tuitionUsed = {"NS(S11)", "line10"},
     .tuitionLeft = {"NS(S11)", "line21"}},
    {.code = "NB",
     .name = "New Brunswick",
     .t2203Line = "line5213",
     .tax = {"NB428", "line76", "76"},
     .credits = {"NB(S12)", "line7", "7", "New Brunswick seniors' home renovation tax credit"},
     .coupleClaim = {"NB428", "line6157"},
     .coupleClaimMJ = {"NB428MJ", "line6157"},
     .ownSummaryPage4 = true,
     .s2Form = "NB(S2)",
     .s2ResetWithSpouse = true,
     .s2DisabilityCap = 8011,
     .tuitionUsed = {"NB(S11)", "line5"},
     .tuitionLeft = {"NB(S11)", "line8"}},
    {.code = "QC",
     .name = "Quebec",
     .t2203Line = "line5214",
     .ownReturnLayout = true,
     .ownS6Layout = true,
     .witb = &kWitbQC,
     .ownS5APrint = true,
     .ownT1Page3 = true},
    {.code = "ON",
     .name = "Ontario",
     .t2203Line = "line5215",
     .tax = {"ON428", "line74", "74"},
     .credits = {"ON479", "line8", "8"},
     .creditsIfAllocated = true,
     .ownReturnLayout = true,
     .ownS5APrint = true,
     .ownS5APage = true,
     .ownS5AMJPage = true,
     .ownT1Page3 = true,
     .ownSummaryPage4 = true,
     .s2Form = "ON(S2)",
     .s2ResetWithSpouse = true,
     .s2DisabilityCap = 8217,
     .tuitionUsed = {"ON(S11)", "line10"},
     .tuitionLeft = {"ON(S11)", "line21"}},
    {.code = "MB",
     .name = "Manitoba",
     .t2203Line = "line5216",
     .tax = {"MB428", "line70", "70"},
     .credits = {"MB479", "line85", "85"},
     .creditsIfAllocated = true,
     .coupleClaim = {"MB479", "line7"},
     .ownS5APage = true,
     .ownS5AMJPage = true,
     .s2Form = "MB(S2)",
     .s2ResetWithSpouse = true,
     .s2DisabilityCap = 6180,
     .marriedEntry = {"MB479", "line7"},
     .marriedAmount = 195,
     .tuitionUsed = {"MB(S11)", "line10"},
     .tuitionLeft = {"MB(S11)", "line21"}},
    {.code = "SK",
     .name = "Saskatchewan",
     .t2203Line = "line5217",
     .tax = {"SK428", "line70", "70"},
     .ownReturnLayout = true,
     .s2Form = "SK(S2)",
     .s2ResetWithSpouse = true,
     .s2DisabilityCap = 9464,
     .s2SeniorLine = "line5903",
     .tuitionUsed = {"SK(S11)", "line10"},
     .tuitionLeft = {"SK(S11)", "line21"}},
    {.code = "AB",
     .name = "Alberta",
     .t2203Line = "line5218",
     .tax = {"AB428", "line56", "56"},
     .credits = {"AB428", "line59", "59"},
     .creditsMJ = {"AB428MJ", "line42", "42"},
     .creditsAddOn = {"T89", "line3", "3"},
     .creditsIfAllocated = true,
     .ownS6Layout = true,
     .witb = &kWitbAB,
     .ownSummaryPage4 = true,
     .s2Form = "AB(S2)",
     .s2ResetWithSpouse = true,
     .s2DisabilityCap = 14417,
     .tuitionUsed = {"AB(S11)", "line10"},
     .tuitionLeft = {"AB(S11)", "line21"}},
    {.code = "BC",
     .name = "British Columbia",
     .t2203Line = "line5219",
     .tax = {"BC428", "line78", "78"},
     .credits = {"BC479", "line27", "27"},
     .creditsIfAllocated = true,
     .coupleClaim = {"BC479", "line6033"},
     .ownReturnLayout = true,
     .ownS6Layout = true,
     .witb = &kWitbBC,
     .ownS5APage = true,
     .ownS5AMJPage = true,
     .ownSummaryPage4 = true,
     .s2Form = "BC(S2)",
     .s2ResetWithSpouse = true,
     .s2DisabilityCap = 7656,
     .youngClaim = {"BC479", "line6033"},
     .youngClaimAge = 14,
     .tuitionUsed = {"BC(S11)", "line10"},
     .tuitionLeft = {"BC(S11)", "line21"}},
    {.code = "NT",
     .name = "Northwest Territories",
     .t2203Line = "line5220",
     .tax = {"NT428", "line52", "52"},
     .credits = {"NT479", "line6251", "6251"},
     .coupleClaim = {"NT479", "line7"},
     .ownReturnLayout = true,
     .ownSummaryPage4 = true,
     .s2Form = "NT(S2)",
     .s2ResetWithSpouse = true,
     .s2DisabilityCap = 11579,
     .youngClaim = {"NT479", "line7"},
     .youngClaimAge = 18,
     .spouseClaimCleared = {"NT479", "line6248"},
     .tuitionUsed = {"NT(S11)", "line10"},
     .tuitionLeft = {"NT(S11)", "line21"}},
    {.code = "YT",
     .name = "Yukon",
     .t2203Line = "line5221",
     .tax = {"YT428", "line57", "57"},
     .credits = {"YT479", "line23", "23"},
     .creditsIfAllocated = true,
     .firstNationsTax = {"YT432", "line9", "9", "Yukon First Nations tax"},
     .firstNationsAbatement = {"YT432", "line3", "3", "Refundable First Nations abatement"},
     .ownReturnLayout = true,
     .ownS5APrint = true,
     .ownS5APage = true,
     .ownS5AMJPage = true,
     .ownT1Page3 = true,
     .ownSummaryPage4 = true,
     .s2Form = "YT(S2)",
     .s2DisabilityCap = 8113,
     .youngClaim = {"YT479", "line6387"},
     .youngClaimAge = 19,
     .youngClaimNoYear = true,
     .tuitionUsed = {"YT(S11)", "line7"},
     .tuitionLeft = {"YT(S11)", "line18"}},
    {.code = "NU",
     .name = "Nunavut",
     .t2203Line = "line5223",
     .tax = {"NU428", "line52", "52"},
     .credits = {"NU479", "line21", "21"},
     .creditsIfAllocated = true,
     .ownS6Layout = true,
     .witb = &kWitbNU,
     .ownSummaryPage4 = true,
     .s2Form = "NU(S2)",
     .s2ResetWithSpouse = true,
     .s2DisabilityCap = 13128,
     .tuitionUsed = {"NU(S11)", "line14"},
     .tuitionLeft = {"NU(S11)", "line25"}},
};

// Taken from the table itself, so a new row enlarges the engine's array and its loop without
// another edit.
constexpr std::size_t kCount = std::size(kJurisdictions);

// What the engine reads of the table: the codes, their "T2203" lines (with
// income outside Canada, which has a line but no forms) and the credits form
// an allocation switches on.
std::array<JurisdictionFacts, kCount + 1> engineFacts() {
  // One slot more than the table has rows. The loop fills indexes 0 to 12 and the last, 13, is
  // left for income outside Canada.
  std::array<JurisdictionFacts, kCount + 1> facts{};
  for (std::size_t i = 0; i < kCount; ++i) {
    const Jurisdiction& j = kJurisdictions[i];
    facts[i] = {j.code, j.t2203Line, j.allocatedCreditsForm()};
  }
  // The empty third value means there is no credits form to switch on for this entry.
  facts[kCount] = {kOutsideCanada, kOutsideCanadaLine, {}};
  return facts;
}

[[maybe_unused]] const bool kInstalled = [] {
  // Static storage keeps the array alive after the lambda returns. The constant around it exists
  // only so that its initializer runs at start-up.
  static const auto facts = engineFacts();
  return installJurisdictionFacts(facts);
}();

}  // namespace

std::string_view Jurisdiction::allocatedCreditsForm() const {
  // The flag alone is not enough: the form must also be one of the jurisdiction's own.
  // Newfoundland and Labrador sets the flag, but its credits are on "T1129", which does not begin
  // with "NL", so the engine gets an empty name for it.
  if (!creditsIfAllocated) return {};
  const std::string_view form = creditsUnderMJ().form;
  return isProvincialFormOf(*this, form) ? form : std::string_view();
}

std::span<const Jurisdiction> jurisdictions() { return kJurisdictions; }

// The comparison is exact, including case, and an unknown code gives null, so a caller must test
// the result before using it. The pointer refers to the table's own row, not to a copy.
const Jurisdiction* jurisdiction(std::string_view code) {
  for (const Jurisdiction& j : kJurisdictions)
    if (j.code == code) return &j;
  return nullptr;
}

bool isProvincialFormOf(const Jurisdiction& j, std::string_view form) {
  // Works on the name alone: for Ontario "ON479" passes, "ON428MJ" fails on its ending and "T1129"
  // on its beginning. An empty name fails too, because no code in the table is empty.
  return form.starts_with(j.code) && !form.ends_with("MJ");
}

std::string fieldLabel(const Jurisdiction& j, const FormField& f, std::string_view usual) {
  // A label in the row is the complete wording and gets no name in front, as with "Yukon First
  // Nations tax". Without one, the row's name and the usual wording are joined by a space.
  if (!f.label.empty()) return std::string(f.label);
  return std::string(j.name) + " " + std::string(usual);
}

}  // namespace qbl
