/*
 * Builds, links and computes the motor vehicle charts that several statements share. The field
 * tables become FieldDef rows, the links tell the engine which fields feed a computed line, and
 * vehicleChartCal then computes one line per call into the current field. Chart B's lesser
 * interest amount and chart C's eligible leasing cost flow into chart A, whose total is scaled by
 * the share of business kilometres. The lease period picks a row of the limit table for chart C.
 * Fields are found by name, so tables, links and calculations must agree on the spelling.
 */
#include "forms/statements/vehiclecharts.h"

#include <initializer_list>
#include <span>
#include <string>

namespace qbl {

// Filled from the in-class initialisers, which are constants, so the table is ready before any
// dynamic initialisation runs. The extern declaration in the header gives this const object
// external linkage.
const Motor_lease_rates motor_lease_rates{};

// For example, "1997" with column 3 gives rates[3][2], 25000. The text "1998" matches no period
// exactly and so reads row 0, as does an empty one.
double Motor_lease_rates::find_rate(std::string_view period, int column) const {
  if (column < 1 || column > 3) return 0;
  // Starting at 0 is what makes an unmatched period fall back to the first row.
  std::size_t row = 0;
  for (std::size_t r = 0; r < periods.size(); ++r)
    if (period == periods[r]) {
      row = r;
      break;
    }
  return rates[row][static_cast<std::size_t>(column - 1)];
}

namespace {

// One chart field: its name, its second-column name ("" when none), type and caption.
struct ChartField {
  const char* name;
  const char* second;
  int type;
  const char* label;
  // Printed line number, "" for helper fields that have none on the chart.
  const char* line;
};

constexpr ChartField kChartA[] = {
    {"chartA_line1", "", FT_NUMBER, "Kilometres you drove in the fiscal period to earn business income", "1"},
    {"chartA_line2", "", FT_NUMBER, "Total kilometres you drove in the fiscal period", "2"},
    {"chartA_line3", "", FT_MONEY, "Fuel and oil", "3"},
    {"chartA_line4", "", FT_MONEY, "Interest (from chart B)", "4"},
    {"chartA_line5", "", FT_MONEY, "Insurance", "5"},
    {"chartA_line6", "", FT_MONEY, "Licence and registration", "6"},
    {"chartA_line7", "", FT_MONEY, "Maintenance and repairs", "7"},
    {"chartA_line8", "", FT_MONEY, "Leasing (from chart C)", "8"},
    {"chartA_line9", "", FT_MONEY, "Other expenses", "9"},
    {"chartA_line10", "", FT_MONEY, "Other expenses", "10"},
    {"chartA_line11", "", FT_MONEY, "Total of lines 3 to 10", "11"},
    {"chartA_line12", "", FT_MONEY, "Business part: line 1 divided by line 2, times line 11", "12"},
    {"chartA_line13", "", FT_MONEY, "Business parking fees", "13"},
    {"chartA_line14", "", FT_MONEY, "Supplementary business insurance", "14"},
    {"chartA_line15", "", FT_MONEY, "Allowable motor vehicle expenses: lines 12, 13 and 14", "15"},
    {"chartA_other_expense1", "", FT_TEXT, "Description of the other expenses (line 9)", ""},
    {"chartA_other_expense2", "", FT_TEXT, "Description of the other expenses (line 10)", ""},
    {"chartA_line1_1", "", FT_MONEY, "Kilometres to earn business income (line 1)", ""},
    {"chartA_line2_1", "", FT_MONEY, "Total kilometres (line 2)", ""},
};

constexpr ChartField kChartB[] = {
    {"chartB_lineA", "", FT_MONEY, "Total interest paid or payable in the fiscal period", "A"},
    {"chartB_lineB", "", FT_MONEY, "Interest limit: amount per day times the number of days", "B"},
    {"chartB_lineB_1", "", FT_MONEY, "Amount per day", ""},
    {"chartB_lineB_2", "", FT_NUMBER, "Number of days in the fiscal period for which interest was paid or payable", ""},
    {"chartB_line3", "", FT_MONEY, "Available interest expense: the lesser of line A and line B", "3"},
};

// The period limits (4_1, 4_2, 6_1, 6_2, 7_1, 7_2) have no second name. The "v1" fields have no
// VehicleLine entry, so nothing here computes them.
constexpr ChartField kChartC[] = {
    {"chartC_line1", "chartC_line1v1", FT_MONEY, "Total lease charges incurred in the fiscal period", "1"},
    {"chartC_line2", "chartC_line2v1", FT_MONEY, "Total lease payments deducted before the fiscal period", "2"},
    {"chartC_line3", "chartC_line3v1", FT_NUMBER,
     "Total number of days the vehicle was leased in this and earlier fiscal periods", "3"},
    {"chartC_line4", "chartC_line4v1", FT_MONEY, "Manufacturer's list price", "4"},
    {"chartC_line4_1", "", FT_MONEY, "List-price threshold of the lease period", ""},
    {"chartC_line4_2", "", FT_MONEY, "List-price threshold of the lease period", ""},
    {"chartC_line5", "chartC_line5v1", FT_MONEY, "85% of the amount above", "5"},
    {"chartC_line5_1", "chartC_line5_1v1", FT_MONEY,
     "The greater of the list price and the threshold plus sales tax", ""},
    {"chartC_line6", "chartC_line6v1", FT_MONEY, "Limit by the monthly amount", "6"},
    {"chartC_line6_1", "", FT_MONEY, "Monthly lease limit of the lease period", ""},
    {"chartC_line6_2", "", FT_MONEY, "Monthly lease limit of the lease period", ""},
    {"chartC_line6_3", "chartC_line6_3v1", FT_MONEY,
     "Monthly limit plus sales tax, divided by 30, times the days on line 3", ""},
    {"chartC_line6_4", "chartC_line6_4v1", FT_MONEY, "Lease payments deducted before (line 2)", ""},
    {"chartC_line7", "chartC_line7v1", FT_MONEY, "Limit by the cost ceiling", "7"},
    {"chartC_line7_1", "", FT_MONEY, "Cost ceiling of the lease period", ""},
    {"chartC_line7_2", "", FT_MONEY, "Cost ceiling of the lease period", ""},
    {"chartC_line8", "chartC_line8v1", FT_MONEY, "Eligible leasing cost: the lesser of lines 6 and 7", "8"},
};

void appendChart(std::vector<FieldDef>& out, std::span<const ChartField> fields, const char* heading,
                 const VehicleCharts& v, unsigned flags) {
  bool first = true;
  for (const ChartField& c : fields) {
    FieldDef d{c.name, c.type, c.label, c.line, v.page, 0, -1, nullptr, flags};
    // The heading goes on the first field alone; a null heading leaves the chart without one.
    if (first && heading) d = headed(heading, d);
    first = false;
    out.push_back(d);
    // The second vehicle's field directly follows its first-column partner, which keeps the pair
    // together in declaration order.
    if (v.secondColumn && *c.second)
      out.push_back(innerColumn({c.second, c.type, "Second vehicle", "", v.page, 0, -1, nullptr, flags}));
  }
}

void link(FormBase& type, const char* dest, std::initializer_list<const char*> srcs) {
  for (const char* s : srcs) type.add_field_src(dest, s);
}

void store(FormData& f, double v) { f.result(v); }
// The rate is used as a fraction: 0.13 gives a factor of 1.13.
double gstFactor(const FormData& f) { return 1 + f.fv("gst"); }
double lookup(const FormData& f, int column) { return motor_lease_rates.find_rate(f.ftext("lease_year"), column); }

}  // namespace

void appendVehicleCharts(std::vector<FieldDef>& out, const VehicleCharts& v, unsigned flags) {
  if (v.chartA) appendChart(out, kChartA, "Chart A - Motor vehicle expenses", v, flags);
  appendChart(out, kChartB, "Chart B - Available interest expense for passenger vehicles", v, flags);
  appendChart(out, kChartC, "Chart C - Eligible leasing cost for passenger vehicles", v, flags);
  out.push_back(offering(kLeasePeriods, FieldDef{"lease_year", FT_TEXT, "When the lease was entered into", "",
                                                 v.page, 0, -1, nullptr, flags}));
  out.push_back(FieldDef{"gst", FT_PERCENT, "GST/HST and PST rate", "", v.page, 0, 2, nullptr, flags});
}

// These links have to mirror what vehicleChartCal reads. A source that is read there but not
// linked here would leave the line stale when that source changes.
void declareVehicleChartLinks(FormBase& t, const VehicleCharts& v) {
  if (v.chartA) {
    link(t, "chartA_line1_1", {"chartA_line1"});
    link(t, "chartA_line2_1", {"chartA_line2"});
    link(t, "chartA_line4", {"chartB_line3"});
    link(t, "chartA_line8", {"chartC_line8"});
    // Linked under the same condition as the sum reads it, since the field exists only with a
    // second column.
    if (v.secondColumn) link(t, "chartA_line8", {"chartC_line8v1"});
    link(t, "chartA_line11", {"chartA_line3", "chartA_line4", "chartA_line5", "chartA_line6", "chartA_line7",
                              "chartA_line8", "chartA_line9", "chartA_line10"});
    link(t, "chartA_line12", {"chartA_line11", "chartA_line1_1", "chartA_line2_1"});
    link(t, "chartA_line15", {"chartA_line12", "chartA_line13", "chartA_line14"});
  }
  link(t, "chartB_lineB", {"chartB_lineB_1", "chartB_lineB_2"});
  link(t, "chartB_line3", {"chartB_lineA", "chartB_lineB"});
  for (const char* d : {"chartC_line4_1", "chartC_line4_2", "chartC_line6_1", "chartC_line6_2", "chartC_line7_1",
                        "chartC_line7_2"})
    link(t, d, {"lease_year"});
  link(t, "chartC_line5_1", {"chartC_line4_1", "chartC_line4", "gst"});
  link(t, "chartC_line5", {"chartC_line5_1"});
  link(t, "chartC_line6_3", {"chartC_line3", "chartC_line6_1", "gst"});
  link(t, "chartC_line6_4", {"chartC_line2"});
  link(t, "chartC_line6", {"chartC_line6_3", "chartC_line6_4"});
  link(t, "chartC_line7", {"chartC_line7_1", "chartC_line5", "chartC_line1", "gst"});
  link(t, "chartC_line8", {"chartC_line6", "chartC_line7"});
}

// Works on one line at a time and reads other computed lines as they stand, so it relies on the
// links for the order. There is no default case; a new VehicleLine needs its own.
void vehicleChartCal(FormData& f, const VehicleCharts& v, VehicleLine line) {
  switch (line) {
    case VehicleLine::chartA_line1_1:
      return store(f, f.fv("chartA_line1"));
    case VehicleLine::chartA_line2_1:
      return store(f, f.fv("chartA_line2"));
    case VehicleLine::chartA_line4:
      return store(f, f.fv("chartB_line3"));
    case VehicleLine::chartA_line8:
      return store(f, f.fv("chartC_line8") + (v.secondColumn ? f.fv("chartC_line8v1") : 0));
    case VehicleLine::chartA_line11: {
      double sum = 0;
      for (int k = 3; k <= 10; ++k) sum += f.fv("chartA_line" + std::to_string(k));
      return store(f, sum);
    }
    case VehicleLine::chartA_line12: {
      const double total = f.fv("chartA_line2_1");
      if (total == 0) return f.resultText("0");
      // Divided first, then times line 11; business kilometres above the total are not capped.
      return store(f, f.fv("chartA_line1_1") / total * f.fv("chartA_line11"));
    }
    case VehicleLine::chartA_line15:
      return store(f, f.fv("chartA_line12") + f.fv("chartA_line13") + f.fv("chartA_line14"));
    case VehicleLine::chartB_lineB:
      return store(f, f.fv("chartB_lineB_1") * f.fv("chartB_lineB_2"));
    case VehicleLine::chartB_line3: {
      const double paid = f.fv("chartB_lineA");
      const double limit = f.fv("chartB_lineB");
      // At 10 a day for 365 days the limit is 3,650, so 4,000 of interest counts as 3,650 and
      // 3,000 counts in full.
      return store(f, limit > paid ? paid : limit);
    }
    case VehicleLine::chartC_line4_1:
    case VehicleLine::chartC_line4_2:
      return store(f, lookup(f, 1));
    case VehicleLine::chartC_line6_1:
    case VehicleLine::chartC_line6_2:
      return store(f, lookup(f, 2));
    case VehicleLine::chartC_line7_1:
    case VehicleLine::chartC_line7_2:
      return store(f, lookup(f, 3));
    case VehicleLine::chartC_line5_1: {
      // Tax is added to the threshold but not to the entered list price: 35,294 at 13% becomes
      // 39,882.22, which wins over a price of 38,000.
      const double threshold = f.fv("chartC_line4_1") * gstFactor(f);
      const double price = f.fv("chartC_line4");
      return store(f, threshold > price ? threshold : price);
    }
    case VehicleLine::chartC_line5:
      return store(f, f.fv("chartC_line5_1") * 0.85);
    case VehicleLine::chartC_line6_3:
      // A month counts as 30 days.
      return store(f, f.fv("chartC_line6_1") * gstFactor(f) / 30 * f.fv("chartC_line3"));
    case VehicleLine::chartC_line6_4:
      return store(f, f.fv("chartC_line2"));
    case VehicleLine::chartC_line6: {
      const double v6 = f.fv("chartC_line6_3") - f.fv("chartC_line6_4");
      // Earlier deductions can exceed the cumulative limit; the line then stops at 0 instead of
      // going negative.
      if (v6 < 0) return f.resultText("0");
      return store(f, v6);
    }
    case VehicleLine::chartC_line7: {
      const double base = f.fv("chartC_line5");
      if (base == 0) return f.resultText("0");
      return store(f, f.fv("chartC_line7_1") * gstFactor(f) / base * f.fv("chartC_line1"));
    }
    case VehicleLine::chartC_line8: {
      const double byMonth = f.fv("chartC_line6");
      const double byCost = f.fv("chartC_line7");
      return store(f, byCost > byMonth ? byMonth : byCost);
    }
  }
}

void initVehicleCharts(FormData& f, const VehicleCharts& v) {
  if (FieldData* period = f.fieldDatas.find("lease_year")) {
    // Two changes, so the limits are computed at once and hold the first period's.
    period->setFieldValue(motor_lease_rates.periods[0]);
    // An empty period still reads the first row, so the limits agree with it even if they are
    // computed again.
    period->setFieldValue("");
  }
  // Written as an ordinary field value, which chartB_lineB then multiplies by the days; a layout
  // without the field is skipped.
  if (v.dailyAmount)
    if (FieldData* daily = f.fieldDatas.find("chartB_lineB_1")) daily->setFieldValue("10");
}

}  // namespace qbl
