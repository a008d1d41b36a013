// The working income tax benefit (Schedule 6) of the jurisdictions that set
// their own for 2017; every other takes the federal set (FormS6.cpp).
#pragma once

#include <string_view>

#include "forms/provincial/jurisdictionrows.h"

namespace qbl {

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

// The provinces that set their own working income tax benefit for 2017.
inline constexpr WitbParameters kWitbAB = {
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
inline constexpr WitbParameters kWitbBC = {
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
inline constexpr WitbParameters kWitbNU = {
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
inline constexpr WitbParameters kWitbQC = {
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

struct OwnWitb {
  std::string_view code = {};
  const WitbParameters* parameters = nullptr;
};

inline constexpr OwnWitb kOwnWitb[] = {
    {.code = "QC", .parameters = &kWitbQC},
    {.code = "AB", .parameters = &kWitbAB},
    {.code = "BC", .parameters = &kWitbBC},
    {.code = "NU", .parameters = &kWitbNU},
};

// A jurisdiction's own parameters; none where the federal set applies.
constexpr const WitbParameters* ownWitb(std::string_view code) {
  const OwnWitb* r = rowOf(kOwnWitb, code);
  return r ? r->parameters : nullptr;
}

}  // namespace qbl
