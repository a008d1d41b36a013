// The constants of each province's own lines on its tax form 428 (the
// surtaxes, tax reductions, health premium, levy and the province's own
// credits), one struct per province, held by the province's row of
// rates428.h: a province's resident form and its multiple-jurisdiction twin
// read them from there.
#pragma once

#include <cstddef>
#include <span>
#include <variant>

namespace qbl {

// A band of an income chart (a premium or a levy): from low (excluded) to
// high, rising over low from the flat amount base, by rate where the band
// has its own.
struct Band428 {
  double low, high, base;
  double rate = 0;
};

// A political contribution credit: the worksheet's figure up to top
// contributed, max above it; whole: what is credited in full first.
struct Political428 {
  double top = 0;
  double max = 0;
  double whole = 0;
};

struct ClosingAB {
  Political428 political;
  double royaltyMax;
};

struct ClosingBC {
  double coachingMax;        // line5843
  double line5842Share;      // of line5838
  double trainingShare;      // line5898 of line5898_1
  double reductionBasic;     // line59
  double reductionIncomeTop;  // net income from which nothing is reduced
  double reductionThreshold;  // line61
  double reductionRate;       // percent of the net income over the threshold
  double loggingTaxShare;     // line67: a third of the logging tax
  double loggingFederalShare;  // line67: half the federal credit
  Political428 political;
  double investmentMax;  // line75_1
};

struct ClosingMB {
  Political428 political;
  double line6080Max;
  // The family tax benefit.
  double benefitUnit;
  // Each dependant counted, and the disability amount transferred from the spouse.
  double countedUnit;
  double benefitIncomeRate;
  // A spouse amount of a few cents is no claim.
  double spouseClaimFloor;
};

// The low-income tax reduction: one amount each for the person, the spouse
// and an eligible dependant, at most two of them.
struct ClosingNB {
  double reduction;
  double reductionMax;
  double reductionThreshold;  // of the adjusted family net income
  double reductionRate;       // percent of the family income over the threshold
  Political428 political;  // contributions above top take the most
  double ventureMax;
};

struct ClosingNL {
  // The low-income tax reduction.
  double reductionBasic;
  double reductionExtra;  // for the spouse, for an eligible dependant
  double thresholdSingle;
  double thresholdFamily;
  double reductionRate;  // percent of the family income over the threshold
  double politicalMax;
  // The levy: bands of taxable income, each rising by levyRate over its lower
  // bound and at most levyBandMax over the band's base; the last band has no
  // upper bound.
  std::span<const Band428> levy;
  double levyRate;
  double levyBandMax;
  Political428 political;
};

struct ClosingNS {
  double perChildMonth;      // line5823
  double reductionPerChild;  // line6099
  double basicReduction;     // line6195
  double spouseReduction;    // line6197 and line6199
  double line6210Rate;
  double line6210Max;
  double line6098Rate;
  double line6238Rate;
  double line6238Max;
  double ageReduction;
  double ageReductionBelow;  // taxable income, to the cent as rounded
  int line6195MinAge;
};

struct ClosingNT {
  // All of the first part, the worksheet's figure up to the top, a flat amount above it.
  Political428 political;
};

struct ClosingNU {
  double youngChildAmount;  // line5823, per child
  int youngChildAge;        // born in the tax year less this or later
};

struct ClosingON {
  // Surtaxes on Ontario tax less the tax on split income.
  int surtax1Threshold;
  double surtax1Rate;
  int surtax2Threshold;
  double surtax2Rate;
  // The tax reduction: a basic amount and one amount per child or dependant.
  double reductionBasic;
  double reductionPerUnit;
  double line6098Rate;
  // The health premium: in each band of taxable income it rises by a rate
  // from the band's lower bound over the flat amount (base) of the band below.
  std::span<const Band428> premium;
  double premiumTop;
};

struct ClosingPE {
  double childMonthAmount;
  int surtaxThreshold;
  double surtaxRate;
  // The low-income tax reduction's claim amounts.
  double basicClaim;
  double ageClaim;
  double spouseClaim;
  double spouseAgeClaim;
  double dependantClaim;
  double childClaim;
  double reductionThreshold;
  double reductionRate;  // percent
  Political428 political;
  double line82Cap;
  double refundable;
  double line5850Max;
};

struct ClosingSK {
  double childAmount;
  double seniorAmount;
  double homeBuyersMax;
  Political428 political;
  double ventureMax;
};

struct ClosingYT {
  Political428 political;  // contributions above top take the largest credit
};

using Closing428 = std::variant<std::monostate, ClosingAB, ClosingBC, ClosingMB, ClosingNB, ClosingNL, ClosingNS,
                                ClosingNT, ClosingNU, ClosingON, ClosingPE, ClosingSK, ClosingYT>;

// Where a premium chart takes its amount for an income: the flat amount
// between two bands (row 0), or the phase-in of band `row` (from 1), each
// band holding its upper bound.
struct PremiumPick {
  int row = 0;
  double flat = 0;
};
constexpr PremiumPick pickPremium(std::span<const Band428> bands, double top, double income) {
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (income <= bands[i].low) return {0, bands[i].base};
    if (income <= bands[i].high) return {static_cast<int>(i) + 1, 0};
  }
  return {0, top};
}

inline constexpr Band428 kPremiumON[] = {
    {20000, 25000, 0, 0.06},
    {36000, 38500, 300, 0.06},
    {48000, 48600, 450, 0.25},
    {72000, 72600, 600, 0.25},
    {200000, 200600, 750, 0.25},
};

inline constexpr Band428 kLevyNL[] = {
    {50000, 55000, 0},       {55000, 60000, 100},     {60000, 65000, 200},     {65000, 70000, 300},
    {70000, 75000, 400},     {75000, 80000, 500},     {80000, 100000, 600},    {100000, 125000, 700},
    {125000, 175000, 800},   {175000, 250000, 900},   {250000, 300000, 1000},  {300000, 350000, 1100},
    {350000, 400000, 1200},  {400000, 450000, 1300},  {450000, 500000, 1400},  {500000, 550000, 1500},
    {550000, 600000, 1600},  {600000, 0, 1700},
};

}  // namespace qbl
