// Form "T2222": northern residents deductions. The residency deduction counts
// the days lived in zone A (11 a day) and zone B (5.5 a day), less the board
// and lodging benefits of the slips, capped at a fifth of net income; the
// travel deduction adds the least of three amounts of each of up to 20 trips,
// zone B trips at half. Line 19 goes to line 255 of the T1.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/provincecode.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// The trip fields, the column totals and the source links all loop to this count, so the three
// stay in step when it changes.
constexpr int kTrips = 20;
constexpr int kTaxYear = Engine::currTaxYear;
// Each daily rate is used twice: as the factor of the day-count rows in kRules and as the rate of
// the bankruptcy cap in residency(). The field labels spell the rates out as text, so a new rate
// has to be changed there as well.
constexpr double kZoneADaily = 11;
constexpr double kZoneBDaily = 5.5;

// The trip chart's columns, in the order of a row.
struct TripColumn {
  // The row number is appended to this to make the field name, as in "col3_trip7".
  const char* prefix;
  int type;
  const char* label;
  // True for the five money columns, whose fields get FF_CHART in fields().
  bool chart;
};
constexpr TripColumn kTripColumns[] = {
    {"col1_trip", FT_TEXT, "name of the person who took the trip", false},
    {"zone", FT_TEXT, "zone (A or B)", false},
    {"col2_trip", FT_TEXT, "date and destination", false},
    {"col3_trip", FT_MONEY, "travel benefits received", true},
    {"col4_trip", FT_MONEY, "lowest return airfare", true},
    {"col5_trip", FT_MONEY, "travel expenses", true},
    {"col6_trip", FT_MONEY, "zone A amount", true},
    {"col7_trip", FT_MONEY, "zone B amount", true},
};

// Rows count from 1. The zone of trip 1 is "zone1", a different field from "zone_1", the zone of
// the first place lived in.
std::string rowField(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

// Built once, on the first call, because the trip rows are generated in a loop. The table is
// static, so the span that fieldTable() returns stays valid.
const std::vector<FieldDef>& fields() {
  // The table keeps bare pointers into these strings. A deque leaves its elements in place when it
  // grows at the end; a vector would relocate them and leave pointers to short names dangling.
  static std::deque<std::string> texts;  // names and labels made here; never moved
  static const std::vector<FieldDef> table = [] {
    auto keep = [](std::string s) { return texts.emplace_back(std::move(s)).c_str(); };
    std::vector<FieldDef> t = {
        outerColumn({"line19", FT_MONEY, "Total northern residents deductions (line 17 plus line 18)", "19", 2}),
        {"zoneA_number_of_days", FT_NUMBER},
        {"zoneB_number_of_days", FT_NUMBER},
        headed("Step 1: Residency deduction", {"zone_1", FT_TEXT, "Zone of the first place", "", 1}),
        {"zone_2", FT_TEXT, "Zone of the second place", "", 1},
        {"tax_year", FT_TEXT, "Tax year", "", 1},
        {"from_year1", FT_YEAR, "First place, from: year", "", 1},
        {"from_year2", FT_YEAR, "Second place, from: year", "", 1},
        {"from_month1", FT_MONTH, "First place, from: month", "", 1},
        {"from_month2", FT_MONTH, "Second place, from: month", "", 1},
        {"from_day1", FT_DAY, "First place, from: day", "", 1},
        {"from_day2", FT_DAY, "Second place, from: day", "", 1},
        {"to_year1", FT_YEAR, "First place, to: year", "", 1},
        {"to_year2", FT_YEAR, "Second place, to: year", "", 1},
        {"to_month1", FT_MONTH, "First place, to: month", "", 1},
        {"to_month2", FT_MONTH, "Second place, to: month", "", 1},
        {"to_day1", FT_DAY, "First place, to: day", "", 1},
        {"to_day2", FT_DAY, "Second place, to: day", "", 1},
        headed("Zone A", {"place1", FT_TEXT, "Place of residence in zone A", "", 1}),
        {"province1", FT_TEXT, "Its province or territory", "", 1, ST_PROVINCE_CODE},
        innerColumn({"line1_1", FT_NUMBER, "Days of residence in zone A (first period)", "1", 1}),
        innerColumn({"line1", FT_MONEY, "First period: days times $11", "1", 1}),
        innerColumn({"line2_1", FT_NUMBER, "Days of residence in zone A (second period)", "2", 1}),
        innerColumn({"line2", FT_MONEY, "Second period: days times $11", "2", 1}),
        outerColumn({"line6749", FT_MONEY, "Zone A residency amount (line 1 plus line 2)", "6749", 1,
                     ST_OWN_DECIMALS, 0}),
        outerColumn({"line6757", FT_MONEY, "Board and lodging benefits taken off the zone A amount", "6757", 1,
                     ST_OWN_DECIMALS, 0}),
        innerColumn({"line5_1", FT_MONEY, "Line 6749 minus line 6757 (if negative, enter 0)", "5", 1}),
        outerColumn({"line5", FT_MONEY, "Zone A net residency amount", "5", 1}),
        headed("Zone B", {"place2", FT_TEXT, "Place of residence in zone B", "", 1}),
        {"province2", FT_TEXT, "Its province or territory", "", 1, ST_PROVINCE_CODE},
        innerColumn({"line6_1", FT_NUMBER, "Days of residence in zone B (first period)", "6", 1}),
        innerColumn({"line6", FT_MONEY, "First period: days times $5.50", "6", 1}),
        innerColumn({"line7_1", FT_NUMBER, "Days of residence in zone B (second period)", "7", 1}),
        innerColumn({"line7", FT_MONEY, "Second period: days times $5.50", "7", 1}),
        outerColumn({"line6752", FT_MONEY, "Zone B residency amount (line 6 plus line 7)", "6752", 1,
                     ST_OWN_DECIMALS, 0}),
        innerColumn({"line9_1", FT_MONEY, "Board and lodging benefits received for work in zone B", "9", 1}),
        innerColumn({"line9_2", FT_MONEY, "Board and lodging benefits: other", "9", 1}),
        outerColumn({"line6759", FT_MONEY, "Board and lodging benefits taken off the zone B amount", "6759", 1,
                     ST_OWN_DECIMALS, 0}),
        innerColumn({"line10_1", FT_MONEY, "Line 6752 minus line 6759 (if negative, enter 0)", "10", 1}),
        outerColumn({"line10", FT_MONEY, "Zone B net residency amount", "10", 1}),
        headed("Residency deduction", outerColumn({"line11", FT_MONEY, "Line 5 plus line 10", "11", 1})),
        innerColumn({"line12_1", FT_MONEY, "Net income (line 236 of the return)", "12", 1}),
        outerColumn({"line12", FT_MONEY, "20% of the net income", "12", 1}),
        outerColumn({"line13", FT_MONEY, "Residency deduction (the lesser of lines 11 and 12)", "13", 1}),
        {"30k", FT_TEXT, "No board and lodging benefits are to be taken off (tick)", "", 1, ST_MARK},
        headed("Employers who provided travel benefits", {"name1", FT_TEXT, "Employer 1: name", "", 2}),
        {"address1", FT_TEXT, "Employer 1: address", "", 2},
        {"name2", FT_TEXT, "Employer 2: name", "", 2},
        {"address2", FT_TEXT, "Employer 2: address", "", 2},
        {"name3", FT_TEXT, "Employer 3: name", "", 2},
        {"address3", FT_TEXT, "Employer 3: address", "", 2},
    };
    // Adds 20 rows of 8 fields, trip by trip, so the fields of one trip stand together.
    for (int n = 1; n <= kTrips; ++n) {
      for (const TripColumn& c : kTripColumns) {
        // For trip 3 and the expenses column this gives the name "col5_trip3" and the label "Trip
        // 3: travel expenses".
        FieldDef d{keep(rowField(c.prefix, n)), c.type, keep("Trip " + std::to_string(n) + ": " + c.label), "", 2};
        if (c.chart) d.flags = FF_CHART;
        // Only the very first field of the chart carries the step heading. The address test works
        // because c is a reference into kTripColumns; a copy would never match.
        if (n == 1 && &c == &kTripColumns[0]) d = headed("Step 2: Travel deduction", d);
        t.push_back(inGrid("trip", d));
      }
    }
    // Kept apart so that the totals come after the generated rows. Their names and labels are
    // literals and need no keep().
    const std::vector<FieldDef> tail = {
        outerColumn({"zoneA_trip_total", FT_MONEY, "Total of the zone A amounts", "", 2}),
        outerColumn({"zoneB_trip_total", FT_MONEY, "Total of the zone B amounts", "", 2}),
        outerColumn({"line6754", FT_MONEY, "Zone A travel deduction", "6754", 2, ST_OWN_DECIMALS, 0}),
        innerColumn({"line6756", FT_MONEY, "Zone B travel amount", "6756", 2, ST_OWN_DECIMALS, 0}),
        outerColumn({"line15", FT_MONEY, "50% of line 6756", "15", 2}),
        outerColumn({"line16", FT_MONEY, "Travel deduction (line 6754 plus line 15)", "16", 2}),
        headed("Total deductions", outerColumn({"line17", FT_MONEY, "Residency deduction (line 13)", "17", 2})),
        outerColumn({"line18", FT_MONEY, "Travel deduction (line 16)", "18", 2}),
    };
    t.insert(t.end(), tail.begin(), tail.end());
    return t;
  }();
  return table;
}

// The lines of one shape: a day count at its daily rate, a net amount never
// below 0, a copy, a sum, a share.
constexpr Rule kRules[] = {
    {"line1", RuleOp::Sum, {"line1_1"}, kZoneADaily},
    {"line2", RuleOp::Sum, {"line2_1"}, kZoneADaily},
    {"line6", RuleOp::Sum, {"line6_1"}, kZoneBDaily},
    {"line7", RuleOp::Sum, {"line7_1"}, kZoneBDaily},
    {"line5_1", RuleOp::Net, {"line6749", "line6757"}},
    {"line5", RuleOp::Sum, {"line5_1"}},
    {"line10_1", RuleOp::Net, {"line6752", "line6759"}},
    {"line10", RuleOp::Sum, {"line10_1"}},
    {"line11", RuleOp::Sum, {"line5", "line10"}},
    {"line12_1", RuleOp::Sum, {"T1+line236"}},
    {"line12", RuleOp::Sum, {"line12_1"}, 0.2},
    {"line6754", RuleOp::Sum, {"zoneA_trip_total"}},
    {"line6756", RuleOp::Sum, {"zoneB_trip_total"}},
    {"line15", RuleOp::Sum, {"line6756"}, 0.5},
    {"line16", RuleOp::Sum, {"line6754", "line15"}},
    {"line17", RuleOp::Sum, {"line13"}},
    {"line18", RuleOp::Sum, {"line16"}},
    {"line19", RuleOp::Sum, {"line17", "line18"}},
};

// The board and lodging benefits of the slips.
constexpr Term kBenefits[] = {{"T4", "box31"}, {"T4A", "box124"}};
// The APPENDIX fields that residency() reads. Both residency amounts are linked to each of them,
// so a further field read there belongs in this list too.
constexpr const char* kBankruptcy[] = {"preBankrupt", "bankrupt_year", "bankrupt_month", "bankrupt_day",
                                       "bankruptDiff"};

class FormT2222 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return fields(); }
  const CalcTable& calcTable() const override;
  int printNum() override { return field("line19")->numValue != 0 ? 0 : -1; }

  // Both columns run the same calculation and differ only in the zone asked for, so a trip has an
  // amount in one of them at most.
  void col6_trip_cal(int r) { tripAmount(r, "A"); }
  void col7_trip_cal(int r) { tripAmount(r, "B"); }
  void zoneA_trip_total_cal() { result(columnTotal("col6_trip")); }
  void zoneB_trip_total_cal() { result(columnTotal("col7_trip")); }
  void line6749_cal() { result(residency(fv("line1") + fv("line2"), kZoneADaily)); }
  void line6752_cal() { result(residency(fv("line6") + fv("line7"), kZoneBDaily)); }
  // The benefits come off once: zone A's amount first, what is left off
  // zone B's.
  void line6757_cal() {
    // Any text in "30k" counts as the tick. With no zone A amount nothing is taken here, which
    // leaves the whole of the benefits for zone B.
    if (!ftext("30k").empty() || fv("line6749") == 0) return resultText("0");
    result(std::min(benefits(), fv("line6749")));
  }
  void line6759_cal() {
    if (!ftext("30k").empty() || fv("line6752") == 0) return resultText("0");
    result(std::min(std::max(0.0, benefits() - fv("line6757")), fv("line6752")));
  }
  void line13_cal() { result(std::min(fv("line11"), fv("line12"))); }

 private:
  // The least of columns 3 to 5 for a trip of the zone, exactly as typed.
  void tripAmount(int r, std::string_view zone) const {
    // The zone must match the letter exactly; a blank or any other text gives 0 in both columns.
    if (ftext(rowField("zone", r)) != zone) return resultText("0");
    // Benefits of 1200, an airfare of 900 and expenses of 1500 give 900. A 0 in one of the three
    // columns brings a trip with no negative amounts down to 0.
    result(std::min({fv(rowField("col3_trip", r)), fv(rowField("col4_trip", r)), fv(rowField("col5_trip", r))}));
  }
  double columnTotal(std::string_view prefix) const {
    double v = 0;
    for (int n = 1; n <= kTrips; ++n) v += fv(rowField(prefix, n));
    return v;
  }
  double benefits() const { return std::max(0.0, termsTotal(*this, kBenefits)); }
  // A pre-bankruptcy return counts no more days in a zone than there are
  // before the bankruptcy date of this year.
  double residency(double amount, double daily) const {
    // All four tests must hold. A month or day of 0 means the date is incomplete, and the amount
    // is then left uncapped.
    const bool bankruptThisYear = !ftext("preBankrupt", "APPENDIX").empty() &&
                                  static_cast<int>(fv("bankrupt_year", "APPENDIX")) == kTaxYear &&
                                  fv("bankrupt_month", "APPENDIX") != 0 && fv("bankrupt_day", "APPENDIX") != 0;
    if (!bankruptThisYear) return amount;
    // The cap is in days, turned into money at the zone's rate. With 90 days before the
    // bankruptcy, 200 days in zone A fall from 2200 to 990. Each zone is capped on its own, and a
    // negative day count is taken as 0.
    return std::min(amount, std::max(0.0, fv("bankruptDiff", "APPENDIX")) * daily);
  }
};

// Declares for each calculated field the fields its calculation reads. The links repeat by hand
// what the methods of FormT2222 read, so a new read there needs its link here.
class FormT2222s : public FormTypeOf<FormT2222> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    for (int n = 1; n <= kTrips; ++n) {
      const std::string zone = rowField("zone", n), c1 = rowField("col1_trip", n), c3 = rowField("col3_trip", n),
                        c4 = rowField("col4_trip", n), c5 = rowField("col5_trip", n);
      // Both amounts depend on the same inputs, since changing the zone moves the trip's amount
      // from one column to the other.
      for (const char* dest : {"col6_trip", "col7_trip"})
        for (const std::string& src : {zone, c3, c4, c5, c1}) add_field_src(rowField(dest, n), src);
      add_field_src("zoneA_trip_total", rowField("col6_trip", n));
      add_field_src("zoneB_trip_total", rowField("col7_trip", n));
    }
    for (const char* amount : {"line6749", "line6752"})
      for (const char* f : kBankruptcy) add_field_src(amount, f, "APPENDIX");
    links("line6749", {"line1", "line2"});
    links("line6752", {"line6", "line7"});
    declareTerms(*this, "line6757", kBenefits);
    links("line6757", {"30k", "line6749"});
    declareTerms(*this, "line6759", kBenefits);
    links("line6759", {"30k", "line6752", "line6757"});
    links("line13", {"line11", "line12"});
    // The rows of kRules name their own sources, so a line added there needs no link by hand.
    declareRows<Rule>(*this, kRules);
  }
};

// Joins the methods listed here with the rows of kRules. The two trip columns use ROWCALC because
// their methods take the row number. A new calculation method has to be listed here as well as
// linked in add_cal_srcs.
const CalcTable& FormT2222::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormT2222, kRules>(
      ROWCALC(FormT2222, col6_trip), ROWCALC(FormT2222, col7_trip), CALC(FormT2222, zoneA_trip_total),
      CALC(FormT2222, zoneB_trip_total), CALC(FormT2222, line6749), CALC(FormT2222, line6752),
      CALC(FormT2222, line6757), CALC(FormT2222, line6759), CALC(FormT2222, line13));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T2222", FormT2222s);

}  // namespace qbl
