// A dependant's amounts under a jurisdiction's rules: the base lines that
// several jurisdictions build on (lines 316, 318 and the medical caps of line
// 331), the provincial adoption amount and the provincial charts 5819, 5820,
// 5840, 5848 and 5872, one row of constants per jurisdiction. "S5A" works them
// out for the province of residence, "S5AMJ" for the jurisdiction a copy
// names; each says which code it stands for and what the dependant's line
// 5816 already claims, the charts are computed once, here.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/fieldstore.h"
#include "forms/federal/federalamounts.h"
#include "forms/provincial/rates428.h"

namespace qbl::dependants {

// ---------------------------------------------------------------- 2017 amounts

inline constexpr int kYear = Engine::currTaxYear;
// Income-tested base; the lines that use it are worked out by the copy classes, not by the shared
// methods below.
inline constexpr double kEligibleBase = 11635;        // line 305
inline constexpr double kCaregiverBase = 23046;       // lines 304 and 307
inline constexpr double kDisabilityBase = federal::kDisabilityAmount;  // line 318
inline constexpr double kDisabilitySupplement = 4733; // line 316, under 18
inline constexpr double kAttendantCareCap = 10000;
inline constexpr double kVanCap = 5000;
// Share of the van's price that counts. The share is taken before the cap, so kVanCap is reached
// at a price of 25000.
inline constexpr double kVanShare = 0.2;
inline constexpr double kMovingCap = 2000;
// Part of the dependant's net income that medical expenses must exceed; chart 5872 limits it
// further with incomeCap5872.
inline constexpr double kMedicalShare = 0.03;
// Ontario also allows what exceeds the federal caps, up to these.
inline constexpr double kAttendantCareON = 4065;
// Counts on top of kVanCap and after kVanShare, so Ontario's room is used up at a price of 35165:
// 20% of it is 7033, which is 5000 plus 2033.
inline constexpr double kVanON = 2033;
inline constexpr double kMovingON = 813;

// The provincial adoption maximum per child, as a refusal spells it.
struct Adoption {
  // One or more two-letter codes with a space between them. The space matters because adoptionOf
  // searches for a substring: without it "BC YT" would also match "CY".
  const char* codes;
  // Limit before any comparison with the expenses; chart2_amount5833_1_cal takes the lesser of the
  // two.
  double most;
  // The same figure as `most`, written out by hand. Nothing derives one from the other, so change
  // both together.
  const char* shown;
};
// Jurisdictions that share a maximum share a row. One that is absent has no adoption amount, and
// adoptionMax gives 0 for it.
inline constexpr Adoption kAdoption[] = {
    {"ON", 12409, "$12,409"}, {"BC YT", 15670, "$15,670"}, {"AB", 12783, "$12,783"},
    {"MB", 10000, "$10,000"}, {"NL", 12116, "$12,116"},
};

// Returns a pointer into kAdoption, which lives as long as the program, or null when no row holds
// the code.
constexpr const Adoption* adoptionOf(std::string_view code) {
  // An empty code would be found in every row and a single letter in several, so other lengths are
  // refused before the search.
  if (code.size() != 2) return nullptr;
  for (const Adoption& a : kAdoption)
    if (std::string_view(a.codes).find(code) != std::string_view::npos) return &a;
  return nullptr;
}
// 0 where the jurisdiction has no adoption amount.
constexpr double adoptionMax(std::string_view code) {
  // The 0 for an unknown code flows into the std::min of chart2_amount5833_1_cal and brings the
  // provincial amount down to 0 there.
  const Adoption* a = adoptionOf(code);
  return a ? a->most : 0;
}

// The constants of the provincial charts; a cap of -1 is no cap.
struct ProvinceCharts {
  // Compared for exact equality by chartsOf, so a row stands for one jurisdiction, unlike the
  // codes of Adoption.
  const char* code;
  double limit5819, max5819, limit5820, max5820, limit5840, max5840;
  // Chart 5848 takes off the supplement whatever line316_line2 has above this threshold.
  double threshold5848;  // chart 5848's amounts are the 428's disability amount and supplement
  // Only amountCap5872 is tested for a negative value. incomeCap5872 goes straight into a
  // std::min, so it has to be a real ceiling, and 0 there means no income share is deducted.
  double incomeCap5872, amountCap5872;
};

// The values are matched to the members by position, so a new member needs a value in the same
// place in each row. Ontario fills the 5819 pair and leaves 5820 and 5840 at zero; the other rows
// do the reverse.
inline constexpr ProvinceCharts kCharts[] = {
    {"AB", 0, 0, 17967, 10820, 28021, 10819, 2950, 2415, -1},
    {"BC", 0, 0, 11582, 4467, 19584, 4467, 2593, 2122, -1},
    {"MB", 0, 0, 8720, 3605, 15917, 3605, 2112, 1728, -1},
    {"NB", 0, 0, 11303, 4673, 20632, 4673, 2737, 2239, -1},
    {"NL", 0, 0, 8978, 2851, 16784, 2851, 2423, 1955, -1},
    {"NS", 0, 0, 8481, 2798, 18575, 4898, 2346, 1637, -1},
    {"NT", 0, 0, 11448, 4733, 20896, 4733, 2772, 2268, 5000},
    {"NU", 0, 0, 11448, 4733, 20896, 4733, 2772, 0, 0},
    {"ON", 21195, 4794, 0, 0, 0, 0, 2807, 2302, 12409},
    {"PE", 0, 0, 7412, 2446, 14399, 2446, 2354, 1678, -1},
    {"SK", 0, 0, 16179, 9464, 25628, 9464, 2772, 0, 0},
};
inline constexpr ProvinceCharts kNoCharts = {"", 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Chart 5848 gives the disability amount and its supplement of the
// province's 428 (none where the 428 takes the federal amounts).
constexpr double disability5848(std::string_view code) {
  // A null result means the code has no 428 rates, and the chart's base amount is then 0.
  const Rates428* r = rates428(code);
  return r ? r->disability : 0;
}
constexpr double supplement5848(std::string_view code) {
  // disabilityMax covers the amount and the supplement together, so the supplement is what remains
  // after taking the base amount off.
  const Rates428* r = rates428(code);
  return r ? r->disabilityMax - r->disability : 0;
}

// Returns a reference to a constant table row, so callers may hold it without copying. A code that
// is not found gives kNoCharts, so the result needs no null test.
constexpr const ProvinceCharts& chartsOf(std::string_view code) {
  for (const ProvinceCharts& c : kCharts)
    if (code == c.code) return c;
  return kNoCharts;
}

// ---------------------------------------------------------------- field rows

// The relationships the amounts recognise, spelled as they are stored.
inline constexpr const char* kRelationships = "parent grandparent child grandchild brother sister spouse";

// A tick box is stored as text: DependantCharts::ticked takes any non-empty content as ticked.
constexpr FieldDef mark(const char* name, const char* label, int page = 1) {
  return {name, FT_TEXT, label, "", page, ST_MARK};
}
// A plain money field; the calculated lines of the charts use it as it is or wrapped in
// outerColumn.
constexpr FieldDef money(const char* name, const char* label, const char* line, int page) {
  return {name, FT_MONEY, label, line, page};
}
// For amounts that have no calculation among the methods below, such as the "claim at most" lines;
// they stand in the inner column.
constexpr FieldDef entered(const char* name, const char* label, const char* line, int page) {
  return innerColumn(money(name, label, line, page));
}

// Page 1: who the dependant is, the lines claimed and the amounts.
inline constexpr FieldDef kDependantRows[] = {
    headed("Dependant", {"chart2_last_name", FT_TEXT, "Last name", "", 1, ST_NAME}),
    {"chart2_first_name", FT_TEXT, "First name", "", 1, ST_NAME},
    {"chart2_SIN", FT_SIN, "Social insurance number", "", 1},
    {"chart2_address1", FT_TEXT, "Address", "", 1},
    {"chart2_address2", FT_TEXT, "Address (second line)", "", 1},
    offering(kRelationships, {"chart2_relationship", FT_TEXT, "Relationship to you", "", 1}),
    choice("infirmity", mark("chart2_infirmity_yes", "Infirm: Yes")),
    choice("infirmity", mark("chart2_infirmity_no", "Infirm: No")),
    {"chart2_year", FT_YEAR, "Date of birth: year", "", 1},
    {"chart2_month", FT_MONTH, "Date of birth: month", "", 1},
    {"chart2_day", FT_DAY, "Date of birth: day", "", 1},
    headed("Lines claimed for this dependant", mark("chart2_claim305", "Amount for an eligible dependant (line 305)")),
    mark("chart2_claim307", "Amount for an infirm dependant age 18 or older (line 307)"),
    mark("chart2_claim5840", "Provincial caregiver amount (line 5840)"),
    mark("chart2_claim318", "Disability amount transferred from a dependant (line 318)"),
    mark("chart2_claim331", "Medical expenses for other dependants (line 331)"),
    mark("chart2_claim324", "Tuition amount transferred from a child (line 324)"),
    mark("chart2_claim5860", "Provincial tuition amount transferred from a child (line 5860)"),
    mark("chart2_claim313", "Adoption expenses (line 313)"),
    mark("chart2_claim5833", "Provincial adoption expenses (line 5833)"),
    mark("chart2_claim5838", "Provincial children's fitness and arts amount (line 5838)"),
    mark("chart2_claim6392", "Yukon children's arts amount (line 6392)"),
    mark("chart2_claim367", "Amount for an infirm child under 18 (line 367)"),
    mark("chart2_claim5841", "Provincial children's arts amount (line 5841)"),
    headed("Amounts of this dependant",
           innerColumn({"chart2_net_income", FT_MONEY, "Dependant's net income", "", 1, ST_NEGATIVE})),
    money("chart2_net_income_1", "Net income taken into account", "", 1),
    money("chart2_net_income_2", "Net income taken into account for line 305", "", 1),
    money("chart2_amount305", "Amount for an eligible dependant", "305", 1),
    money("chart2_amount307", "Amount for an infirm dependant age 18 or older", "307", 1),
    money("chart2_amount5840", "Provincial caregiver amount", "5840", 1),
    money("chart2_amount318", "Disability amount transferred from a dependant", "318", 1),
    money("chart2_amount331", "Allowable medical expenses for other dependants", "331", 1),
    entered("chart2_amount324", "Tuition amount transferred from a child", "324", 1),
    entered("chart2_amount5860", "Provincial tuition amount transferred from a child", "5860", 1),
    entered("chart2_amount313", "Adoption expenses", "313", 1),
    entered("chart2_amount5833", "Provincial adoption expenses", "5833", 1),
    entered("chart2_amount5838", "Provincial children's fitness and arts amount", "5838", 1),
    entered("chart2_amount6392", "Yukon children's arts amount", "6392", 1),
    entered("chart2_amount5841", "Provincial children's arts amount", "5841", 1),
    money("chart2_amount367", "Amount for an infirm child under 18", "367", 1),
};

// The page of the provincial charts (page 3 of "S5A").
inline constexpr FieldDef kProvincialChartRows[] = {
    onlyIn("ON", headed("Chart for line 5819", money("chart5819_line1", "Base amount", "1", 3))),
    onlyIn("ON", money("chart5819_line2", "Dependant's net income", "2", 3)),
    onlyIn("ON", money("chart5819_line3", "Line 1 minus line 2", "3", 3)),
    onlyIn("ON", money("chart5819_line4", "Amount claimed for this dependant on lines 5812 and 5816", "4", 3)),
    onlyIn("ON", outerColumn(money("chart5819_line5", "Line 3 minus line 4 (line 5819)", "5819", 3))),
    onlyIn("ON", entered("chart5819_line5_1", "Claim at most (leave 0 for the full amount)", "", 3)),
    notIn("ON", headed("Chart for line 5820", money("chart5820_line1", "Base amount", "1", 3))),
    notIn("ON", money("chart5820_line2", "Dependant's net income", "2", 3)),
    notIn("ON", money("chart5820_line3", "Line 1 minus line 2", "3", 3)),
    notIn("ON", money("chart5820_line4", "Amount claimed for this dependant on line 5816", "4", 3)),
    notIn("ON", outerColumn(money("chart5820_line5", "Line 3 minus line 4 (line 5820)", "5820", 3))),
    notIn("ON", entered("chart5820_line5_1", "Claim at most (leave 0 for the full amount)", "", 3)),
    notIn("ON", headed("Chart for line 5840", money("chart5840_line1", "Base amount", "1", 3))),
    notIn("ON", money("chart5840_line2", "Dependant's net income", "2", 3)),
    notIn("ON", money("chart5840_line3", "Line 1 minus line 2", "3", 3)),
    notIn("ON", money("chart5840_line4", "Amount claimed for this dependant on line 5816", "4", 3)),
    notIn("ON", outerColumn(money("chart5840_line5", "Line 3 minus line 4 (line 5840)", "5840", 3))),
    notIn("ON", entered("chart5840_line5_1", "Claim at most (leave 0 for the full amount)", "", 3)),
    headed("Chart for line 5848", money("chart5848_line1", "Base amount", "1", 3)),
    money("chart5848_line2", "Supplement", "2", 3),
    money("chart5848_line3", "Line 1 plus line 2", "3", 3),
    entered("chart5848_line4", "Amounts the dependant claims", "4", 3),
    money("chart5848_line5", "Line 3 plus line 4", "5", 3),
    money("chart5848_line6", "Dependant's taxable income", "6", 3),
    outerColumn(money("chart5848_line7", "Line 5 minus line 6 (line 5848)", "5848", 3)),
    entered("chart5848_line7_1", "Claim at most (leave 0 for the full amount)", "", 3),
    headed("Chart for line 5872", money("chart5872_line1", "Medical expenses", "1", 3)),
    money("chart5872_line2", "3% of the dependant's net income", "2", 3),
    outerColumn(money("chart5872_line3", "Line 1 minus line 2 (line 5872)", "5872", 3)),
};

// d capped by the entered most E: E when not 0 and not above d; never below 0.
inline double cappedBy(double d, double most) {
  if (most != 0 && most <= d) d = most;
  return std::max(0.0, d);
}

// A copy that works out one dependant's amounts for one jurisdiction.
class DependantCharts : public FormData {
 public:
  using FormData::FormData;

  // The jurisdiction the charts are computed for, read in the calculation
  // under way (it is a declared source of every line that tests it).
  virtual std::string chartCode() const = 0;
  // Looked up again on each call, since chartCode() may change between calculations. It is virtual
  // so that a copy class can supply constants of its own.
  virtual const ProvinceCharts& charts() const { return chartsOf(chartCode()); }
  // What line 5816 of the jurisdiction's 428 already claims for this dependant.
  virtual double claimed5816() const = 0;

  // ---------------------------------------------------------------- readers

  bool ticked(std::string_view box) const { return !ftext(box).empty(); }
  // Years are compared whole, without month or day, so an age here is the one reached by the end
  // of kYear. chart5840_line1_cal takes 0 as no year given.
  int birthYear() const { return static_cast<int>(fv("chart2_year")); }
  // The text is compared as stored, so it has to match the spellings in kRelationships exactly.
  std::string relation() const { return ftext("chart2_relationship"); }
  // Tells apart the relationships for which age alone can open chart 5840; the others need the
  // infirmity box.
  static bool isParent(const std::string& r) { return r == "parent" || r == "grandparent"; }
  // Factor read from the "ID" form that scales limits and maxima alike. At 0.5, both the income
  // limit and the most a chart can give are halved.
  double rate() const { return fv("rate", "ID"); }

  // ---------------------------------------------------------------- base lines

  void line316_line1_cal() {
    // With kYear at 2017, a birth year of 2000 or later counts as under 18, and 1999 does not. A
    // year of 0 gives no supplement.
    result(ticked("chart2_claim318") && birthYear() > kYear - 18 ? kDisabilitySupplement : 0.0);
  }
  // A result other than 0 also serves as the switch of chart 5848, whose first two lines test this
  // line and not the box.
  void line318_line1_cal() { result(ticked("chart2_claim318") ? kDisabilityBase * rate() : 0.0); }
  // Expenses of 12000 give 10000 here; the remaining 2000 is picked up by line331_ONCost_cal.
  void line331_cost_cal() { result(std::min(fv("line331_cost1"), kAttendantCareCap)); }
  // A van at 30000 counts for 6000 and is held to 5000; the 1000 left over goes to
  // line331_ONVan_cal.
  void line331_van_cal() { result(std::min(fv("line331_van1") * kVanShare, kVanCap)); }
  void line331_moving_cal() { result(std::min(fv("line331_moving1"), kMovingCap)); }
  // What exceeds the federal cap, as far as Ontario allows.
  static double aboveCap(double v, double cap, double most) { return std::min(v > cap ? v - cap : 0.0, most); }
  // The cap has to be the one used by line331_cost_cal, or part of the expense would count twice
  // or not at all. Expenses of 15000 leave 5000 above the cap, of which 4065 is allowed.
  void line331_ONCost_cal() { result(aboveCap(fv("line331_cost1"), kAttendantCareCap, kAttendantCareON)); }
  // The share is applied first here too, because the cap is on the counted share and not on the
  // price. At 40000 the share is 8000, the excess 3000 and the result 2033.
  void line331_ONVan_cal() { result(aboveCap(fv("line331_van1") * kVanShare, kVanCap, kVanON)); }
  // Moving expenses of 3000 leave 1000 above the cap, which is held to 813; up to 2000 the result
  // is 0.
  void line331_ONMoving_cal() { result(aboveCap(fv("line331_moving1"), kMovingCap, kMovingON)); }
  void chart2_amount5833_1_cal() { result(std::min(fv("chart2_amount313"), adoptionMax(chartCode()))); }

  // ---------------------------------------------------------------- chart 5819

  void chart5819_line1_cal() {
    const int y = birthYear();
    const bool adult = kYear - y >= 18;
    const bool on = (fv("line305_line1") != 0 && adult) || fv("line307_line1") != 0;
    // Outside Ontario the limit is 0, so the chart stays at 0 even when a federal claim opens it.
    result(on ? charts().limit5819 * rate() : 0.0);
  }
  void chart5819_line2_cal() { result(fv("chart2_net_income_1")); }
  void chart5819_line3_cal() {
    // With a rate of 1 in Ontario, an income of 18000 gives 21195 less 18000, or 3195. At 10000
    // the difference is held to 4794, and at 25000 it is 0. std::clamp needs the upper bound not
    // to be below 0, so neither the maximum nor the rate may be negative.
    result(std::clamp(fv("chart5819_line1") - fv("chart5819_line2"), 0.0, charts().max5819 * rate()));
  }
  void chart5819_line4_cal() {
    if (!ticked("chart2_claim305") || chartCode() != "ON") return result(0);
    result(fv("line5816", "ON428") + (relation() == "spouse" ? fv("line5812", "ON428") : 0.0));
  }
  void chart5819_line5_cal() {
    // The deduction comes before the entered maximum, so that maximum limits what is left to claim
    // and not the gross amount.
    result(cappedBy(fv("chart5819_line3") - fv("chart5819_line4"), fv("chart5819_line5_1")));
  }

  // ---------------------------------------------------------------- charts 5820 and 5840

  void chart5820_line1_cal() {
    // Chart 5840 goes first: once it yields an amount, this base is 0 and the dependant is not
    // claimed on both lines. Chart 5840 must not read chart 5820 in turn, or the two would depend
    // on each other.
    result(fv("line307_line1") != 0 && fv("chart5840_line5") == 0 ? charts().limit5820 * rate() : 0.0);
  }
  void chart5820_line2_cal() { result(fv("chart2_net_income_1")); }
  void chart5820_line3_cal() {
    // For BC at a rate of 1, an income of 9000 gives 11582 less 9000, or 2582; below 7115 the
    // result stays at 4467.
    result(std::clamp(fv("chart5820_line1") - fv("chart5820_line2"), 0.0, charts().max5820 * rate()));
  }
  // The copy class decides which 428 this comes from, so it also has to declare that source
  // itself.
  void chart5820_line4_cal() { result(claimed5816()); }
  void chart5820_line5_cal() {
    result(cappedBy(fv("chart5820_line3") - fv("chart5820_line4"), fv("chart5820_line5_1")));
  }

  void chart5840_line1_cal() {
    const int y = birthYear();
    const std::string r = relation();
    // A parent or grandparent qualifies from the year of turning 65, which is a birth year of 1952
    // or earlier for 2017. Any other relationship qualifies through the infirmity box.
    const bool eligible = (isParent(r) && y <= kYear - 65) || ticked("chart2_infirmity_yes");
    // The test for 0 is needed because a missing year would otherwise pass as a very early one and
    // make the dependant an adult.
    const bool on = y != 0 && y <= kYear - 18 && !r.empty() && eligible && ticked("chart2_claim5840");
    result(on ? charts().limit5840 * rate() : 0.0);
  }
  void chart5840_line2_cal() { result(fv("chart2_net_income_1")); }
  void chart5840_line3_cal() {
    // For Alberta at a rate of 1, an income of 20000 leaves 8021, and one of 15000 leaves 13021,
    // which is held to 10819.
    result(std::clamp(fv("chart5840_line1") - fv("chart5840_line2"), 0.0, charts().max5840 * rate()));
  }
  void chart5840_line4_cal() { result(claimed5816()); }
  void chart5840_line5_cal() {
    result(cappedBy(fv("chart5840_line3") - fv("chart5840_line4"), fv("chart5840_line5_1")));
  }
  // Carries the chart's result to the dependant's amounts on page 1, so the entered maximum is
  // already applied.
  void chart2_amount5840_cal() { result(fv("chart5840_line5")); }

  // ---------------------------------------------------------------- chart 5848

  void chart5848_line1_cal() { result(fv("line318_line1") != 0 ? disability5848(chartCode()) * rate() : 0.0); }
  void chart5848_line2_cal() {
    if (fv("line318_line1") == 0) return result(0);
    const ProvinceCharts& c = charts();
    // A non-zero line316_line1 stands for a claimed dependant under 18, so the age is not tested
    // again.
    const double supplement = fv("line316_line1") != 0 ? supplement5848(chartCode()) : 0.0;
    // In Ontario, 3000 on line316_line2 is 193 above the threshold of 2807 and takes 193 off the
    // supplement. Amounts up to the threshold take nothing off.
    const double excess = std::max(0.0, fv("line316_line2") - c.threshold5848);
    result(std::max(0.0, supplement - excess));
  }
  void chart5848_line3_cal() { result(fv("chart5848_line1") + fv("chart5848_line2")); }
  void chart5848_line5_cal() { result(fv("chart5848_line3") + fv("chart5848_line4")); }
  void chart5848_line6_cal() { result(fv("line318_line6")); }
  void chart5848_line7_cal() {
    // Income uses up the total first; what is left over can be transferred, within the entered
    // maximum.
    result(cappedBy(fv("chart5848_line5") - fv("chart5848_line6"), fv("chart5848_line7_1")));
  }
  void chart5848_line7_2_cal() { result(std::min(fv("chart5848_line3"), fv("chart5848_line7"))); }

  // ---------------------------------------------------------------- chart 5872

  void chart5872_line1_cal() {
    // The sum uses the capped amounts, not the expenses as entered.
    double v = fv("line331_line1") + fv("line331_cost") + fv("line331_van") + fv("line331_moving");
    // Ontario adds back what the federal caps cut off, so a van at 30000 counts for 5000 plus
    // 1000.
    if (chartCode() == "ON") v += fv("line331_ONCost") + fv("line331_ONVan") + fv("line331_ONMoving");
    result(v);
  }
  // An income of 40000 gives 1200. In BC the share stops growing at 2122, which is reached at an
  // income of about 70733.
  void chart5872_line2_cal() { result(std::min(fv("chart2_net_income_1") * kMedicalShare, charts().incomeCap5872)); }
  void chart5872_line3_cal() {
    // The chart's first two lines are worked out without this box; an unticked claim takes effect
    // here.
    if (!ticked("chart2_claim331")) return result(0);
    double v = std::max(0.0, fv("chart5872_line1") - fv("chart5872_line2"));
    // A cap of 0 is a real cap and brings the line to 0, as for NU and SK, so the test must let 0
    // through and skip negative values alone.
    if (const double cap = charts().amountCap5872; cap >= 0) v = std::min(v, cap);
    result(v);
  }
};

// The sources of the lines above, for the copy being declared; `code` is the
// key the jurisdiction is read under. Lines 4 of charts 5820 and 5840 read
// the 428 forms each copy class names itself.
inline void declareDependantCharts(FormBase& t, std::string_view code) {
  // Written as form and field: the rate comes from the "ID" form and not from this copy.
  constexpr std::string_view rate = "ID+rate";
  // Each list has to match what the method of that name reads, including what it reads through
  // charts(), chartCode() and rate(). When a method gains a source, add it here too.
  t.links("line316_line1", {"chart2_claim318", "chart2_year"});
  t.links("line318_line1", {"chart2_claim318", rate});
  t.links("line331_cost", {"line331_cost1"});
  t.links("line331_van", {"line331_van1"});
  t.links("line331_moving", {"line331_moving1"});
  t.links("line331_ONCost", {"line331_cost1"});
  t.links("line331_ONVan", {"line331_van1"});
  t.links("line331_ONMoving", {"line331_moving1"});
  t.links("chart2_amount5833_1", {"chart2_amount313", code});
  // Both claims and the year are listed although one route may settle the result, because which
  // one does depends on the values.
  t.links("chart5819_line1", {"line305_line1", "chart2_year", "line307_line1", code, rate});
  // The ON428 lines are declared for every jurisdiction, since the code is tested during the
  // calculation and may become "ON" later.
  t.links("chart5819_line4", {"chart2_claim305", "chart2_relationship", "ON428+line5812", "ON428+line5816", code});
  // This link is what puts chart 5840 ahead of chart 5820.
  t.links("chart5820_line1", {"line307_line1", "chart5840_line5", code, rate});
  t.links("chart5840_line1",
          {"chart2_year", "chart2_relationship", "chart2_infirmity_yes", "chart2_claim5840", code, rate});
  for (const std::string_view chart : {"chart5819", "chart5820", "chart5840"}) {
    const std::string c(chart);
    t.links(c + "_line2", {"chart2_net_income_1"});
    t.links(c + "_line3", {c + "_line1", c + "_line2", code, rate});
    t.links(c + "_line5", {c + "_line3", c + "_line4", c + "_line5_1"});
  }
  t.links("chart2_amount5840", {"chart5840_line5"});
  t.links("chart5848_line1", {"line318_line1", code, rate});
  // The code is a source because the supplement and the threshold both depend on the jurisdiction.
  t.links("chart5848_line2", {"line318_line1", "line316_line1", "line316_line2", code});
  t.links("chart5848_line3", {"chart5848_line1", "chart5848_line2"});
  t.links("chart5848_line5", {"chart5848_line3", "chart5848_line4"});
  t.links("chart5848_line6", {"line318_line6"});
  t.links("chart5848_line7", {"chart5848_line5", "chart5848_line6", "chart5848_line7_1"});
  t.links("chart5848_line7_2", {"chart5848_line3", "chart5848_line7"});
  // The three ON lines are listed for every copy, as they enter the sum once the code is "ON".
  t.links("chart5872_line1", {"line331_line1", "line331_cost", "line331_van", "line331_moving", "line331_ONCost",
                              "line331_ONVan", "line331_ONMoving", code});
  t.links("chart5872_line2", {"chart2_net_income_1", code});
  // Needs the code for the amount cap, besides the two lines it subtracts and the box that
  // switches it on.
  t.links("chart5872_line3", {"chart5872_line1", "chart5872_line2", "chart2_claim331", code});
}

}  // namespace qbl::dependants

// The calculation-table entries of the lines above, for a copy class built on
// DependantCharts.
#define QBL_DEPENDANT_CHART_CALCS(Cls)                                                                         \
  CALC(Cls, line316_line1), CALC(Cls, line318_line1), CALC(Cls, line331_cost), CALC(Cls, line331_van),          \
      CALC(Cls, line331_moving), CALC(Cls, line331_ONCost), CALC(Cls, line331_ONVan),                           \
      CALC(Cls, line331_ONMoving), CALC(Cls, chart2_amount5833_1), CALC(Cls, chart5819_line1),                  \
      CALC(Cls, chart5819_line2), CALC(Cls, chart5819_line3), CALC(Cls, chart5819_line4),                       \
      CALC(Cls, chart5819_line5), CALC(Cls, chart5820_line1), CALC(Cls, chart5820_line2),                       \
      CALC(Cls, chart5820_line3), CALC(Cls, chart5820_line4), CALC(Cls, chart5820_line5),                       \
      CALC(Cls, chart5840_line1), CALC(Cls, chart5840_line2), CALC(Cls, chart5840_line3),                       \
      CALC(Cls, chart5840_line4), CALC(Cls, chart5840_line5), CALC(Cls, chart2_amount5840),                     \
      CALC(Cls, chart5848_line1), CALC(Cls, chart5848_line2), CALC(Cls, chart5848_line3),                       \
      CALC(Cls, chart5848_line5), CALC(Cls, chart5848_line6), CALC(Cls, chart5848_line7),                       \
      CALC(Cls, chart5848_line7_2), CALC(Cls, chart5872_line1), CALC(Cls, chart5872_line2),                     \
      CALC(Cls, chart5872_line3)
