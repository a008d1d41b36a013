// What "T88" (the individual's British Columbia mining exploration credit) and
// "T1249" (its partnership schedule) share: two columns of exploration
// expenses, each reduced by the net of its lines 7 and 8 and turned into
// credit at its own rate (20 % and 10 %), and the project rows.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "forms/provincial/creditforms.h"

namespace qbl::bcmining {

// The two column totals: five expense lines each.
inline constexpr Term kCol1Total[] = {
    {"", "col1_line1"}, {"", "col1_line2"}, {"", "col1_line3"}, {"", "col1_line4"}, {"", "col1_line5"}};
// Same order and shape as the column 1 list. The fifth term's field is laid out by totalRows, not
// with the other four in expenseRows, so a form needs both functions to show everything this total
// adds.
inline constexpr Term kCol2Total[] = {
    {"", "col2_line1"}, {"", "col2_line2"}, {"", "col2_line3"}, {"", "col2_line4"}, {"", "col2_line5"}};
// Both calcTable and declareColumns walk this array, so a total added here gets its calculation
// and its sources together. The rules below start from these two fields, through line10 and
// line15.
inline constexpr SumLine kTotals[] = {{"col1_line6", kCol1Total}, {"col2_line6", kCol2Total}};

// From the column totals to the two column credits (lines 9 to 19).
inline constexpr Rule kColumnRules[] = {
    {"col1_line9", RuleOp::Net, {"col1_line7", "col1_line8"}},
    {"col2_line9", RuleOp::Net, {"col2_line7", "col2_line8"}},
    {"line10", RuleOp::Sum, {"col1_line6"}},
    {"line11", RuleOp::Sum, {"col1_line9"}},
    {"line12", RuleOp::Net, {"line10", "line11"}},
    {"line14", RuleOp::Product, {"line12", "line13"}},
    {"line15", RuleOp::Sum, {"col2_line6"}},
    {"line16", RuleOp::Sum, {"col2_line9"}},
    {"line17", RuleOp::Net, {"line15", "line16"}},
    {"line19", RuleOp::Product, {"line17", "line18"}},
};

// Every field built in this header passes through here, the two rates included, so a change made
// here reaches all the rows of both forms.
constexpr FieldDef inner(FieldDef d) { return creditInner(d); }
// The page has no default because the row functions below pass on the one their caller gives.
constexpr FieldDef money(const char* name, const char* label, const char* line, int page) {
  return inner({name, FT_MONEY, label, line, page});
}
// The line number stays empty: the project rows are told apart by field name and grid, not by a
// numbered line.
constexpr FieldDef text(const char* name, const char* label, int page) {
  return inner({name, FT_TEXT, label, "", page});
}

// The four project rows, one table on the page.
constexpr std::array<FieldDef, 16> projectRows(int page) {
  // One label per grid column, shared by its four rows; the order must match the first index of
  // kNames.
  constexpr const char* kLabels[4] = {"Resource", "Project name", "Mineral title", "Mining division"};
  // Indexed by column, then row. The arrays end with the call, but the fields keep only pointers
  // to string literals, which outlive it.
  constexpr const char* kNames[4][4] = {
      {"resource1", "resource2", "resource3", "resource4"},
      {"project_name1", "project_name2", "project_name3", "project_name4"},
      {"mineral_title1", "mineral_title2", "mineral_title3", "mineral_title4"},
      {"mining_division1", "mining_division2", "mining_division3", "mining_division4"}};
  std::array<FieldDef, 16> out{};
  // Fields are stored column by column: c = 1, r = 2 puts project_name3 at index 6. Changing
  // either bound means changing the factor 4 and the array size of 16 as well.
  for (std::size_t c = 0; c < 4; ++c)
    for (std::size_t r = 0; r < 4; ++r) out[c * 4 + r] = inGrid("projects", text(kNames[c][r], kLabels[c], page));
  // Set after the loops, which overwrite every element. Only the first field, resource1, carries
  // the heading for the whole table.
  out[0].heading = "Exploration projects";
  return out;
}

// Lines 1 to 4 of both columns.
constexpr std::array<FieldDef, 8> expenseRows(int page) {
  // All of column 1 comes before column 2, so each heading opens its own run of four rows.
  return {{
      headed("Mining exploration expenses: column 1",
             innerColumn(money("col1_line1", "Column 1: prospecting", "1", page))),
      innerColumn(money("col1_line2", "Column 1: geological, geophysical or geochemical surveys", "2", page)),
      innerColumn(money("col1_line3", "Column 1: drilling", "3", page)),
      innerColumn(money("col1_line4", "Column 1: trenching, digging test pits and preliminary sampling", "4", page)),
      headed("Mining exploration expenses: column 2",
             innerColumn(money("col2_line1", "Column 2: prospecting", "1", page))),
      innerColumn(money("col2_line2", "Column 2: geological, geophysical or geochemical surveys", "2", page)),
      innerColumn(money("col2_line3", "Column 2: drilling", "3", page)),
      innerColumn(money("col2_line4", "Column 2: trenching, digging test pits and preliminary sampling", "4", page)),
  }};
}

// Line 5 and the total of each column.
constexpr std::array<FieldDef, 4> totalRows(int page) {
  return {{
      headed("Other expenses and total: column 1", innerColumn(money("col1_line5", "Column 1: other expenses", "5", page))),
      outerColumn(money("col1_line6", "Column 1: total expenses (lines 1 to 5)", "6", page)),
      headed("Other expenses and total: column 2", innerColumn(money("col2_line5", "Column 2: other expenses", "5", page))),
      outerColumn(money("col2_line6", "Column 2: total expenses (lines 1 to 5)", "6", page)),
  }};
}

// Lines 7 to 9 of both columns, then lines 10 to 19 (the rates preset).
constexpr std::array<FieldDef, 16> creditRows(int page) {
  return {{
      headed("Reductions: column 1", innerColumn(money("col1_line7", "Column 1: assistance and other reductions", "7", page))),
      innerColumn(money("col1_line8", "Column 1: amounts repaid", "8", page)),
      innerColumn(money("col1_line9", "Column 1: line 7 minus line 8 (if negative, enter \"0\")", "9", page)),
      headed("Reductions: column 2", innerColumn(money("col2_line7", "Column 2: assistance and other reductions", "7", page))),
      innerColumn(money("col2_line8", "Column 2: amounts repaid", "8", page)),
      innerColumn(money("col2_line9", "Column 2: line 7 minus line 8 (if negative, enter \"0\")", "9", page)),
      headed("Credit on column 1", innerColumn(money("line10", "Total expenses of column 1 (line 6)", "10", page))),
      innerColumn(money("line11", "Reductions of column 1 (line 9)", "11", page)),
      innerColumn(money("line12", "Line 10 minus line 11 (if negative, enter \"0\")", "12", page)),
      innerColumn(inner({"line13", FT_PERCENT, "Rate", "13", page, 0, -1, "20"})),
      outerColumn(money("line14", "Line 12 multiplied by the rate", "14", page)),
      headed("Credit on column 2", innerColumn(money("line15", "Total expenses of column 2 (line 6)", "15", page))),
      innerColumn(money("line16", "Reductions of column 2 (line 9)", "16", page)),
      innerColumn(money("line17", "Line 15 minus line 16 (if negative, enter \"0\")", "17", page)),
      innerColumn(inner({"line18", FT_PERCENT, "Rate", "18", page, 0, -1, "10"})),
      outerColumn(money("line19", "Line 17 multiplied by the rate", "19", page)),
  }};
}

// The calculation table of a copy with its own rules and the shared rows.
template <class Copy, const auto& OwnRules, class... Methods>
CalcTable calcTable(const CreditForm& row, Methods... own) {
  // The lambda is called at once, only to unpack three index lists. Each index is a template
  // argument of rowMethod, so every row gets its own function at compile time; that is why
  // OwnRules is a template parameter and not an ordinary argument.
  return [&]<std::size_t... I, std::size_t... J, std::size_t... K>(
             std::index_sequence<I...>, std::index_sequence<J...>, std::index_sequence<K...>) {
    // The form's handwritten methods come first, then the two totals, the ten column rules and the
    // form's own rules. Each entry takes its name from the field it fills.
    return creditCalcTable(
        row, own...,
        CalcEntry{calcMethodName(kTotals[I].field), &rowMethod<Copy, kTotals, I>, nullptr}...,
        CalcEntry{calcMethodName(kColumnRules[J].field), &rowMethod<Copy, kColumnRules, J>, nullptr}...,
        CalcEntry{calcMethodName(OwnRules[K].field), &rowMethod<Copy, OwnRules, K>, nullptr}...);
  }(std::make_index_sequence<std::size(kTotals)>{}, std::make_index_sequence<std::size(kColumnRules)>{},
    std::make_index_sequence<std::size(OwnRules)>{});
}

// Declares the shared rows' sources.
inline void declareColumns(FormBase& type) {
  // Goes with calcTable, which supplies the calculations while this names the fields they read.
  // The OwnRules given to calcTable are not covered here, so a form declares the sources of those
  // itself.
  declareRows<SumLine>(type, kTotals);
  declareRows<Rule>(type, kColumnRules);
}

}  // namespace qbl::bcmining
