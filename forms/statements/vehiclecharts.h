// The motor vehicle charts a statement carries: chart A (the business share
// of the running costs), chart B (interest capped per day) and chart C (the
// leasing cost capped by the limits of when the lease was entered into), and
// the program-wide lease-limit table they read. The business statement, the
// further-vehicle form MOTOR, the employment statement (charts B and C) and
// later the farming and fishing statements share the names and the rules;
// a form states which charts it has and whether chart C has its entered
// second column ("v1" names).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "forms/formkit.h"

namespace qbl {

// The passenger-vehicle lease limits by the period the lease was entered into.
class Motor_lease_rates {
 public:
  static constexpr int kPeriods = 5;
  std::array<const char*, kPeriods> periods{"2001-2017", "2000", "1998-1999", "1997", "1991-1996"};
  // Per period: list-price threshold, monthly lease limit, cost ceiling.
  std::array<std::array<double, 3>, kPeriods> rates{{
      {35294, 800, 30000},
      {31765, 700, 27000},
      {30588, 650, 26000},
      {29412, 550, 25000},
      {28235, 650, 24000},
  }};
  // Column 1 to 3 of the period's row; a period text that is not exactly one
  // of the five (empty too) reads the first row; a column outside 1 to 3 reads 0.
  double find_rate(std::string_view period, int column) const;
};
extern const Motor_lease_rates motor_lease_rates;

// The blank-separated period texts a page offers for `lease_year`.
inline constexpr const char* kLeasePeriods = "2001-2017 2000 1998-1999 1997 1991-1996";

struct VehicleCharts {
  int page = 6;
  bool chartA = true;          // chart A (the employment statement has none)
  bool secondColumn = false;   // chart C's entered second column, names ending in "v1"
  bool dailyAmount = true;     // the daily interest amount starts at 10 (an entry, not a preset)
};

// The business statement's charts (page 6, both leasing columns).
inline constexpr VehicleCharts kBusinessCharts{.page = 6, .chartA = true, .secondColumn = true};

// Each computed chart line; the calculation of field X is vehicleChartCal(.., X).
enum class VehicleLine {
  chartA_line1_1,
  chartA_line2_1,
  chartA_line4,
  chartA_line8,
  chartA_line11,
  chartA_line12,
  chartA_line15,
  chartB_lineB,
  chartB_line3,
  chartC_line4_1,
  chartC_line4_2,
  chartC_line5_1,
  chartC_line5,
  chartC_line6_1,
  chartC_line6_2,
  chartC_line6_3,
  chartC_line6_4,
  chartC_line6,
  chartC_line7_1,
  chartC_line7_2,
  chartC_line7,
  chartC_line8,
};

// Appends the chart fields in declaration order (chart A, B, C, `lease_year`,
// `gst`), each carrying `flags` too (FF_INTERNAL for a lazily built form).
void appendVehicleCharts(std::vector<FieldDef>& out, const VehicleCharts& v, unsigned flags = FF_NONE);
// Declares the links of the computed chart lines for the copy at the engine's
// calculation index.
void declareVehicleChartLinks(FormBase& type, const VehicleCharts& v);
// Computes one chart line into the field being computed.
void vehicleChartCal(FormData& f, const VehicleCharts& v, VehicleLine line);
// Starting values, from init_value: the lease period set to the first period
// and emptied again (so the limits are computed at once), and the daily
// interest amount "10" where the layout says so.
void initVehicleCharts(FormData& f, const VehicleCharts& v);

}  // namespace qbl

// A calcTable entry of one chart line over a layout.
#define QBL_VEHICLE_CALC(LAYOUT, field)                                                                   \
  ::qbl::CalcEntry {                                                                                      \
    #field "_cal", [](::qbl::FormData& f) { ::qbl::vehicleChartCal(f, LAYOUT, ::qbl::VehicleLine::field); }, \
        nullptr                                                                                           \
  }
// Every chart line's entry (chart A's are unused by a form without it).
#define QBL_VEHICLE_CALCS(LAYOUT)                                                                          \
  QBL_VEHICLE_CALC(LAYOUT, chartA_line1_1), QBL_VEHICLE_CALC(LAYOUT, chartA_line2_1),                      \
      QBL_VEHICLE_CALC(LAYOUT, chartA_line4), QBL_VEHICLE_CALC(LAYOUT, chartA_line8),                      \
      QBL_VEHICLE_CALC(LAYOUT, chartA_line11), QBL_VEHICLE_CALC(LAYOUT, chartA_line12),                    \
      QBL_VEHICLE_CALC(LAYOUT, chartA_line15), QBL_VEHICLE_CALC(LAYOUT, chartB_lineB),                     \
      QBL_VEHICLE_CALC(LAYOUT, chartB_line3), QBL_VEHICLE_CALC(LAYOUT, chartC_line4_1),                    \
      QBL_VEHICLE_CALC(LAYOUT, chartC_line4_2), QBL_VEHICLE_CALC(LAYOUT, chartC_line5_1),                  \
      QBL_VEHICLE_CALC(LAYOUT, chartC_line5), QBL_VEHICLE_CALC(LAYOUT, chartC_line6_1),                    \
      QBL_VEHICLE_CALC(LAYOUT, chartC_line6_2), QBL_VEHICLE_CALC(LAYOUT, chartC_line6_3),                  \
      QBL_VEHICLE_CALC(LAYOUT, chartC_line6_4), QBL_VEHICLE_CALC(LAYOUT, chartC_line6),                    \
      QBL_VEHICLE_CALC(LAYOUT, chartC_line7_1), QBL_VEHICLE_CALC(LAYOUT, chartC_line7_2),                  \
      QBL_VEHICLE_CALC(LAYOUT, chartC_line7), QBL_VEHICLE_CALC(LAYOUT, chartC_line8)
