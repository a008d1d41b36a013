// Form "GST370": employee and partner GST/HST rebate application. Each rate
// column takes the tax back out of the tax-included expenses entered in it
// (amount x rate / (100 + rate)); the column is the rate the tax was paid at,
// whatever the province. Line 16 goes to line 457 of the T1 and to the
// carry-over form.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr int kChart1Rows = 20;

struct RateColumn {
  char letter;
  int rate;
};
// Chart 1, chart 2 and the lines.
constexpr RateColumn kRates[] = {{'A', 5}, {'B', 12}, {'C', 13}, {'D', 14}, {'E', 15}};
// Chart 3.
constexpr RateColumn kChart3Rates[] = {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 7}, {'E', 8}, {'F', 9}, {'G', 10}};

std::string chartCell(int chart, int column, char letter, int row) {
  return "chart" + std::to_string(chart) + "_col" + std::to_string(column) + letter + "_line" + std::to_string(row);
}
std::string chart1Total(char letter) { return std::string("chart1_col3") + letter + "_total_eligible_expenses"; }

constexpr const char* kLandscape =
    "Please also use menu File->Page Setup to change orientation to landscape. Then use menu File->Print (instead "
    "of File->Print All) to print second and third pages of GST370.";

const std::vector<FieldDef>& fields() {
  static std::deque<std::string> texts;  // names and labels made here; never moved
  static const std::vector<FieldDef> table = [] {
    auto keep = [](std::string s) { return texts.emplace_back(std::move(s)).c_str(); };
    auto pct = [](int rate) { return std::to_string(rate) + "%"; };
    std::vector<FieldDef> t = {
        headed("Identification", innerColumn({"last_name", FT_TEXT, "Last name", "", 1})),
        innerColumn({"first_name", FT_TEXT, "First name", "", 1}),
        {"tax_year", FT_TEXT, "Tax year of the claim", "", 1},
        innerColumn({"SIN", FT_SIN, "Social insurance number", "", 1}),
        {"name_of_employer", FT_TEXT, "Name of the employer or partnership", "", 1},
        {"business_number", FT_TEXT, "Business number of the employer or partnership", "", 1},
        headed("Rebate at 5% (column A)",
               innerColumn({"line1", FT_MONEY, "Eligible expenses not listed in chart 1", "1", 1})),
        innerColumn({"line1_1", FT_MONEY, "Total eligible expenses of chart 1, column 3A", "1", 1}),
        innerColumn({"line2", FT_MONEY, "Eligible capital cost allowance of chart 2, column 3A", "2", 1}),
        innerColumn({"line6485", FT_MONEY, "Eligible amounts at 5%", "6485", 1, ST_OWN_DECIMALS, 0}),
        outerColumn({"line4", FT_MONEY, "Rebate at 5% (line 6485 x 5/105)", "4", 1}),
    };
    for (std::size_t i = 1; i < std::size(kRates); ++i) {
      const RateColumn& r = kRates[i];
      const std::string col = std::string("Column ") + r.letter + " (" + pct(r.rate) + "): ";
      FieldDef direct{keep(std::string("col3") + r.letter + "_line5"), FT_MONEY,
                      keep(col + "eligible expenses not listed in chart 1"), "5", 1};
      if (i == 1) direct = headed("Rebate at the HST rates (columns B to E)", direct);
      t.push_back(innerColumn(direct));
      t.push_back(innerColumn({keep(std::string("col3") + r.letter + "_line5_1"), FT_MONEY,
                               keep(col + "total eligible expenses of chart 1"), "5", 1}));
    }
    for (const char* line : {"6", "7"})
      for (std::size_t i = 1; i < std::size(kRates); ++i) {
        const RateColumn& r = kRates[i];
        const std::string col = std::string("Column ") + r.letter + " (" + pct(r.rate) + "): ";
        t.push_back(innerColumn({keep(std::string("col3") + r.letter + "_line" + line), FT_MONEY,
                                 keep(col + (line[0] == '6' ? "eligible capital cost allowance of chart 2"
                                                            : "eligible amounts (lines 5 and 6)")),
                                 line, 1}));
      }
    t.push_back(
        innerColumn({"line6487", FT_MONEY, "Eligible amounts at the HST rates", "6487", 1, ST_OWN_DECIMALS, 0}));
    const char* rebateLines[] = {"9", "10", "11", "12"};
    for (std::size_t i = 1; i < std::size(kRates); ++i) {
      const RateColumn& r = kRates[i];
      t.push_back(innerColumn({keep(std::string("line") + rebateLines[i - 1]), FT_MONEY,
                               keep(std::string("Rebate of column ") + r.letter + " (line 7 x " +
                                    std::to_string(r.rate) + "/" + std::to_string(100 + r.rate) + ")"),
                               rebateLines[i - 1], 1}));
    }
    const std::vector<FieldDef> page1Tail = {
        outerColumn({"line13", FT_MONEY, "Rebate at the HST rates (lines 9 to 12)", "13", 1}),
        headed("Rebate of chart 3",
               innerColumn({"line6486", FT_MONEY, "Eligible amounts of chart 3", "6486", 1, ST_OWN_DECIMALS, 0})),
        outerColumn({"line15", FT_MONEY, "Rebate of chart 3", "15", 1}),
        headed("Total rebate", outerColumn({"line16", FT_MONEY, "Total rebate (lines 4, 13 and 15)", "16", 1})),
        headed("Area C", {"areaC_amount_received", FT_MONEY, "Amount received", "", 1}),
        {"areaC_reason1", FT_TEXT, "Reason", "", 1},
        {"areaC_reason2", FT_TEXT, "Reason (continued)", "", 1},
        {"areaC_name_of_employer", FT_TEXT, "Name of the employer", "", 1},
        {"areaC_position", FT_TEXT, "Position", "", 1},
        {"areaC_year", FT_YEAR, "Date: year", "", 1},
        {"areaC_month", FT_MONTH, "Date: month", "", 1},
        {"areaC_day", FT_DAY, "Date: day", "", 1},
        headed("Area D", {"areaD_year", FT_YEAR, "Date: year", "", 1}),
        {"areaD_month", FT_MONTH, "Date: month", "", 1},
        {"areaD_day", FT_DAY, "Date: day", "", 1},
    };
    t.insert(t.end(), page1Tail.begin(), page1Tail.end());

    // Page 2: chart 1, a row per expense, five rate letters in each of its
    // three columns.
    const char* columnWords[] = {"", "expense", "part with no rebate", "eligible part"};
    for (int row = 1; row <= kChart1Rows; ++row)
      for (int column = 1; column <= 3; ++column)
        for (const RateColumn& r : kRates) {
          FieldDef d{keep(chartCell(1, column, r.letter, row)), FT_MONEY,
                     keep("Row " + std::to_string(row) + ": " + std::to_string(column) + r.letter + " " +
                          columnWords[column] + " at " + pct(r.rate)),
                     "", 2, 0, -1, nullptr, FF_CHART};
          if (row == 1 && column == 1 && r.letter == 'A')
            d = headed("Chart 1: eligible expenses other than capital cost allowance", d);
          t.push_back(inGrid("chart1", d));
        }
    for (int n = 1; n <= 3; ++n)
      t.push_back({keep("chart1_other_expenses" + std::to_string(n)), FT_TEXT,
                   keep("Other expenses (specify) " + std::to_string(n)), "", 2});
    for (const RateColumn& r : kRates)
      t.push_back(outerColumn({keep(chart1Total(r.letter)), FT_MONEY,
                               keep(std::string("Total eligible expenses, column 3") + r.letter + " (" +
                                    pct(r.rate) + ")"),
                               "", 2}));

    // Page 3: chart 2 by rate letter, chart 3 by its own seven columns.
    const char* chart2Words[] = {"", "capital cost allowance claimed", "part with no rebate", "eligible part"};
    for (int column = 1; column <= 3; ++column)
      for (const RateColumn& r : kRates) {
        FieldDef d{keep(std::string("chart2_CCA_col") + std::to_string(column) + r.letter), FT_MONEY,
                   keep(std::string("Column ") + r.letter + " (" + pct(r.rate) + "): " + chart2Words[column]), "",
                   3};
        if (column == 1 && r.letter == 'A') d = headed("Chart 2: capital cost allowance", d);
        t.push_back(d);
      }
    const char* chart3Words[] = {"", "first amount", "second amount", "total"};
    for (int line = 1; line <= 3; ++line)
      for (const RateColumn& r : kChart3Rates) {
        FieldDef d{keep(std::string("chart3_col") + r.letter + "_line" + std::to_string(line)), FT_MONEY,
                   keep("Line " + std::to_string(line) + ": " + r.letter + " " + chart3Words[line] + " at " +
                        pct(r.rate)),
                   "", 3};
        if (line == 1 && r.letter == 'A') d = headed("Chart 3: amounts at other rates", d);
        t.push_back(inGrid("chart3", d));
      }
    t.push_back(outerColumn({"chart3_line6486", FT_MONEY, "Total of the chart 3 totals", "6486", 3}));
    for (std::size_t i = 0; i < std::size(kChart3Rates); ++i) {
      const RateColumn& r = kChart3Rates[i];
      const std::string line = std::to_string(5 + i);
      t.push_back(innerColumn({keep("chart3_line" + line), FT_MONEY,
                               keep(std::string("Rebate of column ") + r.letter + " (total x " +
                                    std::to_string(r.rate) + "/" + std::to_string(100 + r.rate) + ")"),
                               keep(line), 3}));
    }
    t.push_back(outerColumn({"chart3_line12", FT_MONEY, "Rebate of chart 3 (lines 5 to 11)", "12", 3}));
    return t;
  }();
  return table;
}

// The lines of one shape: a net part never below 0, a copy, a sum, a rebate
// at a column's rate.
constexpr Rule kRules[] = {
    {"chart2_CCA_col3A", RuleOp::Net, {"chart2_CCA_col1A", "chart2_CCA_col2A"}},
    {"chart2_CCA_col3B", RuleOp::Net, {"chart2_CCA_col1B", "chart2_CCA_col2B"}},
    {"chart2_CCA_col3C", RuleOp::Net, {"chart2_CCA_col1C", "chart2_CCA_col2C"}},
    {"chart2_CCA_col3D", RuleOp::Net, {"chart2_CCA_col1D", "chart2_CCA_col2D"}},
    {"chart2_CCA_col3E", RuleOp::Net, {"chart2_CCA_col1E", "chart2_CCA_col2E"}},
    {"line1_1", RuleOp::Sum, {"chart1_col3A_total_eligible_expenses"}},
    {"line2", RuleOp::Sum, {"chart2_CCA_col3A"}},
    {"line6485", RuleOp::Sum, {"line1", "line1_1", "line2"}},
    {"line4", RuleOp::Sum, {"line6485"}, 5, 105},
    {"col3B_line5_1", RuleOp::Sum, {"chart1_col3B_total_eligible_expenses"}},
    {"col3C_line5_1", RuleOp::Sum, {"chart1_col3C_total_eligible_expenses"}},
    {"col3D_line5_1", RuleOp::Sum, {"chart1_col3D_total_eligible_expenses"}},
    {"col3E_line5_1", RuleOp::Sum, {"chart1_col3E_total_eligible_expenses"}},
    {"col3B_line6", RuleOp::Sum, {"chart2_CCA_col3B"}},
    {"col3C_line6", RuleOp::Sum, {"chart2_CCA_col3C"}},
    {"col3D_line6", RuleOp::Sum, {"chart2_CCA_col3D"}},
    {"col3E_line6", RuleOp::Sum, {"chart2_CCA_col3E"}},
    {"col3B_line7", RuleOp::Sum, {"col3B_line5", "col3B_line5_1", "col3B_line6"}},
    {"col3C_line7", RuleOp::Sum, {"col3C_line5", "col3C_line5_1", "col3C_line6"}},
    {"col3D_line7", RuleOp::Sum, {"col3D_line5", "col3D_line5_1", "col3D_line6"}},
    {"col3E_line7", RuleOp::Sum, {"col3E_line5", "col3E_line5_1", "col3E_line6"}},
    {"line6487", RuleOp::Sum, {"col3B_line7", "col3C_line7", "col3D_line7", "col3E_line7"}},
    {"line9", RuleOp::Sum, {"col3B_line7"}, 12, 112},
    {"line10", RuleOp::Sum, {"col3C_line7"}, 13, 113},
    {"line11", RuleOp::Sum, {"col3D_line7"}, 14, 114},
    {"line12", RuleOp::Sum, {"col3E_line7"}, 15, 115},
    {"line13", RuleOp::Sum, {"line9", "line10", "line11", "line12"}},
    {"chart3_colA_line3", RuleOp::Sum, {"chart3_colA_line1", "chart3_colA_line2"}},
    {"chart3_colB_line3", RuleOp::Sum, {"chart3_colB_line1", "chart3_colB_line2"}},
    {"chart3_colC_line3", RuleOp::Sum, {"chart3_colC_line1", "chart3_colC_line2"}},
    {"chart3_colD_line3", RuleOp::Sum, {"chart3_colD_line1", "chart3_colD_line2"}},
    {"chart3_colE_line3", RuleOp::Sum, {"chart3_colE_line1", "chart3_colE_line2"}},
    {"chart3_colF_line3", RuleOp::Sum, {"chart3_colF_line1", "chart3_colF_line2"}},
    {"chart3_colG_line3", RuleOp::Sum, {"chart3_colG_line1", "chart3_colG_line2"}},
    {"chart3_line5", RuleOp::Sum, {"chart3_colA_line3"}, 1, 101},
    {"chart3_line6", RuleOp::Sum, {"chart3_colB_line3"}, 2, 102},
    {"chart3_line7", RuleOp::Sum, {"chart3_colC_line3"}, 3, 103},
    {"chart3_line8", RuleOp::Sum, {"chart3_colD_line3"}, 7, 107},
    {"chart3_line9", RuleOp::Sum, {"chart3_colE_line3"}, 8, 108},
    {"chart3_line10", RuleOp::Sum, {"chart3_colF_line3"}, 9, 109},
    {"chart3_line11", RuleOp::Sum, {"chart3_colG_line3"}, 10, 110},
    {"line6486", RuleOp::Sum, {"chart3_line6486"}},
    {"line15", RuleOp::Sum, {"chart3_line12"}},
    {"line16", RuleOp::Sum, {"line4", "line13", "line15"}},
};

// The seven-column totals of chart 3.
constexpr Term kChart3Totals[] = {{"", "chart3_colA_line3"}, {"", "chart3_colB_line3"}, {"", "chart3_colC_line3"},
                                  {"", "chart3_colD_line3"}, {"", "chart3_colE_line3"}, {"", "chart3_colF_line3"},
                                  {"", "chart3_colG_line3"}};
constexpr Term kChart3Rebates[] = {{"", "chart3_line5"}, {"", "chart3_line6"},  {"", "chart3_line7"},
                                   {"", "chart3_line8"}, {"", "chart3_line9"},  {"", "chart3_line10"},
                                   {"", "chart3_line11"}};
constexpr SumLine kSums[] = {{"chart3_line6486", kChart3Totals}, {"chart3_line12", kChart3Rebates}};

class FormGST370 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return fields(); }
  const CalcTable& calcTable() const override;

  // The landscape advice goes with the first copy that prints: the print
  // lists ask every copy in turn, and one print needs it once.
  int printNum() override {
    if (rebate(*this) == 0) return -1;
    for (const FormData* c : formType().formDatas) {
      if (c == this) break;
      if (rebate(*c) != 0) return 0;
    }
    eng().MsgBox(kLandscape);
    return 0;
  }

  void first_name_cal() { resultText(ftext("first_name", "ID")); }
  void last_name_cal() { resultText(ftext("last_name", "ID")); }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void chart1_col3A_line_cal(int r) { result(localDiff(1, 'A', r)); }
  void chart1_col3B_line_cal(int r) { result(localDiff(1, 'B', r)); }
  void chart1_col3C_line_cal(int r) { result(localDiff(1, 'C', r)); }
  void chart1_col3D_line_cal(int r) { result(localDiff(1, 'D', r)); }
  void chart1_col3E_line_cal(int r) { result(localDiff(1, 'E', r)); }
  void chart1_col3A_total_eligible_expenses_cal() { result(chart1Sum('A')); }
  void chart1_col3B_total_eligible_expenses_cal() { result(chart1Sum('B')); }
  void chart1_col3C_total_eligible_expenses_cal() { result(chart1Sum('C')); }
  void chart1_col3D_total_eligible_expenses_cal() { result(chart1Sum('D')); }
  void chart1_col3E_total_eligible_expenses_cal() { result(chart1Sum('E')); }
  void chart3_line6486_cal() { computeRow(*this, kSums[0]); }
  void chart3_line12_cal() { computeRow(*this, kSums[1]); }

 private:
  static double rebate(const FormData& c) {
    const FieldData* f = c.field("line16");
    return f ? f->numValue : 0;
  }
  // The eligible part of a row: column 1 less column 2, never below 0.
  double localDiff(int chart, char letter, int row) const {
    return std::max(0.0, fv(chartCell(chart, 1, letter, row)) - fv(chartCell(chart, 2, letter, row)));
  }
  double chart1Sum(char letter) const {
    double v = 0;
    for (int row = 1; row <= kChart1Rows; ++row) v += fv(chartCell(1, 3, letter, row));
    return v;
  }
};

class FormGST370s : public FormTypeOf<FormGST370> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    for (const char* f : {"first_name", "last_name", "SIN"}) add_field_src(f, f, "ID");
    for (const RateColumn& r : kRates)
      for (int row = 1; row <= kChart1Rows; ++row) {
        const std::string eligible = chartCell(1, 3, r.letter, row);
        add_field_src(eligible, chartCell(1, 1, r.letter, row));
        add_field_src(eligible, chartCell(1, 2, r.letter, row));
        add_field_src(chart1Total(r.letter), eligible);
      }
    declareRows<Rule>(*this, kRules);
    declareRows<SumLine>(*this, kSums);
  }
};

const CalcTable& FormGST370::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormGST370, kRules>(
      CALC(FormGST370, first_name), CALC(FormGST370, last_name), CALC(FormGST370, SIN),
      ROWCALC(FormGST370, chart1_col3A_line), ROWCALC(FormGST370, chart1_col3B_line),
      ROWCALC(FormGST370, chart1_col3C_line), ROWCALC(FormGST370, chart1_col3D_line),
      ROWCALC(FormGST370, chart1_col3E_line), CALC(FormGST370, chart1_col3A_total_eligible_expenses),
      CALC(FormGST370, chart1_col3B_total_eligible_expenses), CALC(FormGST370, chart1_col3C_total_eligible_expenses),
      CALC(FormGST370, chart1_col3D_total_eligible_expenses), CALC(FormGST370, chart1_col3E_total_eligible_expenses),
      CALC(FormGST370, chart3_line6486), CALC(FormGST370, chart3_line12));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("GST370", FormGST370s);

}  // namespace qbl
