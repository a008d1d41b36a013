// Form "T657": calculation of the capital gains deduction. Part 1 gives the
// annual gains limit (line 14), Part 2 the cumulative gains limit (line 31);
// the eight questions of Part 3 switch on the eight steps of pages 3 to 10,
// each starting from its own ceiling less the deductions of earlier years
// (chart 2) and, mostly, less what the steps before it gave. T1 line 254 takes
// the result of the latest step switched on, within both limits. While every
// question stands yes, as a new return has them, a reserve of T2017 counts at
// the steps of one period only (t657steps.h).
#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>

#include "engine/numtext.h"
#include "forms/federal/amountlines.h"
#include "forms/federal/t657steps.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

using amountlines::Line;
using amountlines::Shape;

// ---------------------------------------------------------------- 2017 amounts

constexpr double kLine24Max = 2000;

using t657::kStepCount;
using t657::kSteps;
using t657::Start;
using t657::Step;
using t657::stepBit;

// ---------------------------------------------------------------- fields

// Money on a page: entered amounts in the inner column, computed ones where said.
constexpr FieldDef in(const char* name, const char* label, const char* line, int page) {
  return innerColumn({name, FT_MONEY, label, line, page});
}
constexpr FieldDef out(const char* name, const char* label, const char* line, int page) {
  return outerColumn({name, FT_MONEY, label, line, page});
}
// The first line of a step starts at "0".
constexpr FieldDef first(const char* heading, const char* name, const char* label, const char* line, int page) {
  return headed(heading, outerColumn({name, FT_MONEY, label, line, page, 0, -1, "0"}));
}
constexpr FieldDef claim(const char* name, int page) {
  return innerColumn(
      {name, FT_MONEY, "Deduction you choose to claim at this step (empty: the whole amount)", "", page});
}
constexpr FieldDef yesBox(const char* group, const char* name, const char* question, const char* line) {
  return choice(group, {name, FT_TEXT, question, line, 2, ST_MARK});
}
// A cell of chart 1, shown in its table: the column's wording heads its
// column, the row's number its line. Rows 1 to 3 have no C, D and E, rows 6
// to 10 no B and D.
constexpr FieldDef cell(const char* name, int row, const char* const (&labels)[11]) {
  return inGrid("chart1", {name, FT_MONEY, labels[row], "", 11, 0, -1, nullptr, FF_CHART});
}
// Each column's wording by row ("Row 4: Column E ...").
#define QBL_T657_COLUMN(id, words)                                                                           \
  constexpr const char* id[11] = {"",                 "Row 1: " words, "Row 2: " words, "Row 3: " words,   \
                                  "Row 4: " words,    "Row 5: " words, "Row 6: " words, "Row 7: " words,   \
                                  "Row 8: " words,    "Row 9: " words, "Row 10: " words}
QBL_T657_COLUMN(kA, "Column A");
QBL_T657_COLUMN(kB, "Column B (rows 1 to 3)");
QBL_T657_COLUMN(kC, "Column C (rows 4 to 10)");
QBL_T657_COLUMN(kD, "Column D (rows 4 and 5)");
QBL_T657_COLUMN(kE, "Column E = C minus D (0 if negative)");
QBL_T657_COLUMN(kF, "Column F = B (rows 1 to 3) or E (rows 4 to 10)");
QBL_T657_COLUMN(kG, "Column G = A minus F (0 if negative), added up on line 26");
#undef QBL_T657_COLUMN

constexpr FieldDef kFields[] = {
    {"AFRMsg", FT_TEXT, "Notes of the tax data download", "", 0},
    // ---- page 1, Part 1: annual gains limit
    headed("Part 1 - Annual gains limit",
           in("line1",
              "Net gains from qualified farm or fishing property, qualified small business corporation shares and "
              "capital gains reserves",
              "1", 1)),
    in("line2_1", "Amount from line 1", "", 1),
    out("line2", "Line 1 multiplied by 50%", "2", 1),
    out("line3", "Amount from line 173 of Schedule 3 (all copies)", "3", 1),
    out("line4", "Line 2 plus line 3 (if negative, enter \"0\")", "4", 1),
    in("line5", "Taxable capital gains (line 199 of Schedule 3)", "5", 1),
    in("line6", "Line 176 of Schedule 3 (if negative, \"0\") multiplied by 50%", "6", 1),
    in("line6_1", "Amount from line 176 of Schedule 3 (if negative, enter \"0\")", "", 1),
    in("line7", "Line 5 minus line 6 (may be negative)", "7", 1),
    in("line8", "Amount from line 3", "8", 1),
    out("line9", "Line 7 plus line 8 (if negative, enter \"0\")", "9", 1),
    in("line10_1", "Line 4 or line 9, whichever is less", "", 1),
    out("line10", "Amount from line 4 or line 9, whichever is less", "10", 1),
    in("line_a", "Net capital losses of other years deducted in 2017 (line 253 of your return)", "a", 1),
    in("line_b", "Amount from line 10 of Chart A of Form T936", "b", 1),
    in("line11_1", "Line a minus line b (if negative, enter \"0\")", "", 1),
    out("line11", "Net capital losses of other years applied", "11", 1),
    out("line12", "Allowable business investment losses claimed on line 217", "12", 1),
    in("line13_1", "Line 11 plus line 12", "", 1),
    out("line13", "Total reductions: line 11 plus line 12", "13", 1),
    out("line14", "Annual gains limit: line 10 minus line 13 (if negative, enter \"0\")", "14", 1),
    // ---- page 1, Part 2: cumulative gains limit
    headed("Part 2 - Cumulative gains limit", in("line15", "Gains of earlier years", "15", 1)),
    in("line16", "Gains of earlier years", "16", 1),
    in("line17", "Gains of earlier years", "17", 1),
    in("line18", "Gains of earlier years", "18", 1),
    in("line19", "Gains of earlier years", "19", 1),
    in("line20", "Gains of earlier years", "20", 1),
    in("line21", "Gains of earlier years", "21", 1),
    in("line22", "Annual gains of this year (line 10)", "22", 1),
    in("line22_1", "Other gains of the cumulative limit", "", 1),
    out("line23", "Total of lines 15 to 22", "23", 1),
    in("line23_1", "Lines 15 to 22 added up", "", 1),
    in("line24", "Reduction (at most $2,000)", "24", 1),
    in("line25", "Reduction", "25", 1),
    in("line26", "Total of column G of Chart 1", "26", 1),
    in("line27", "Amount from line 13", "27", 1),
    in("line28", "Cumulative net investment loss at the end of the year (line C of Form T936)", "28", 1),
    in("line29", "Other reduction", "29", 1),
    in("line30_1", "Lines 24 to 29 added up", "", 1),
    out("line30", "Total reductions: lines 24 to 29", "30", 1),
    out("line31", "Cumulative gains limit: line 23 minus line 30 (if negative, enter \"0\")", "31", 1),
    // ---- page 2, Part 3: the questions
    headed("Part 3 - Steps of the deduction",
           yesBox("part3a", "part3a_yes", "Claim the deduction at step a (ceiling $375,000): Yes", "a")),
    yesBox("part3a", "part3a_no", "Claim the deduction at step a (ceiling $375,000): No", "a"),
    yesBox("part3b", "part3b_yes", "Claim the deduction at step b (ceiling $400,000): Yes", "b"),
    yesBox("part3b", "part3b_no", "Claim the deduction at step b (ceiling $400,000): No", "b"),
    yesBox("part3c", "part3c_yes", "Claim the deduction at step c (ceiling $406,800): Yes", "c"),
    yesBox("part3c", "part3c_no", "Claim the deduction at step c (ceiling $406,800): No", "c"),
    yesBox("part3d", "part3d_yes", "Claim the deduction at step d (ceiling $500,000): Yes", "d"),
    yesBox("part3d", "part3d_no", "Claim the deduction at step d (ceiling $500,000): No", "d"),
    yesBox("part3e", "part3e_yes", "Claim the deduction at step e (ceiling $412,088): Yes", "e"),
    yesBox("part3e", "part3e_no", "Claim the deduction at step e (ceiling $412,088): No", "e"),
    yesBox("part3f", "part3f_yes", "Claim the deduction at step f (ceiling $500,000): Yes", "f"),
    yesBox("part3f", "part3f_no", "Claim the deduction at step f (ceiling $500,000): No", "f"),
    yesBox("part3g", "part3g_yes", "Claim the deduction at step g (ceiling $417,858): Yes", "g"),
    yesBox("part3g", "part3g_no", "Claim the deduction at step g (ceiling $417,858): No", "g"),
    yesBox("part3h", "part3h_yes", "Claim the deduction at step h (ceiling $500,000): Yes", "h"),
    yesBox("part3h", "part3h_no", "Claim the deduction at step h (ceiling $500,000): No", "h"),
    // ---- page 3, step a
    first("Step a", "line32", "Ceiling of step a", "32", 3),
    in("line33", "Deductions of earlier years restated (line k of Chart 2)", "33", 3),
    in("line34_1", "Line 32 minus line 33 (if negative, enter \"0\")", "", 3),
    out("line34", "Room left at this step", "34", 3),
    in("line35", "Line A of Form T2017 minus the amount taken off below", "35", 3),
    in("line35_1", "Amount taken off line A of Form T2017", "", 3),
    in("line36", "Line D of Form T2017 minus the amount taken off below", "36", 3),
    in("line36_1", "Amount taken off line D of Form T2017", "", 3),
    out("line37", "Line 35 plus line 36 (if negative, \"0\") multiplied by 50%", "37", 3),
    in("line37_1", "Line 35 plus line 36 (if negative, enter \"0\")", "", 3),
    out("line38", "Deduction of step a: line 34 or line 37, whichever is less", "38", 3),
    claim("line38_1", 3),
    // ---- page 4, step b
    first("Step b", "line39", "Ceiling of step b, less the result of step a", "39", 4),
    in("line40", "Deductions of earlier years restated (line k of Chart 2)", "40", 4),
    in("line41_1", "Line 39 minus line 40 (if negative, enter \"0\")", "", 4),
    out("line41", "Room left at this step", "41", 4),
    in("line42", "Line A of Form T2017 minus the amount taken off below", "42", 4),
    in("line42_1", "Amount taken off line A of Form T2017", "", 4),
    in("line43", "Line D of Form T2017 minus the amount taken off below", "43", 4),
    in("line43_1", "Amount taken off line D of Form T2017", "", 4),
    out("line44", "Line 42 plus line 43 (if negative, \"0\") multiplied by 50%", "44", 4),
    in("line44_1", "Line 42 plus line 43 (if negative, enter \"0\")", "", 4),
    out("line45", "Line 41 or line 44, whichever is less", "45", 4),
    out("line46", "Result of step a", "46", 4),
    out("line47", "Deduction of step b: line 45 plus line 46", "47", 4),
    claim("line47_1", 4),
    // ---- page 5, step c
    first("Step c", "line48", "Ceiling of step c, less the results of steps a and b", "48", 5),
    in("line49", "Deductions of earlier years restated (line k of Chart 2)", "49", 5),
    in("line50_1", "Line 48 minus line 49 (if negative, enter \"0\")", "", 5),
    out("line50", "Room left at this step", "50", 5),
    in("line51", "Line C of Form T2017 minus the amount taken off below", "51", 5),
    in("line51_1", "Amount taken off line C of Form T2017", "", 5),
    in("line52", "Line D of Form T2017 minus the amount taken off below", "52", 5),
    in("line52_1", "Amount taken off line D of Form T2017", "", 5),
    out("line53", "Line 51 plus line 52 (if negative, \"0\") multiplied by 50%", "53", 5),
    in("line53_1", "Line 51 plus line 52 (if negative, enter \"0\")", "", 5),
    out("line54", "Line 50 or line 53, whichever is less", "54", 5),
    out("line55", "Results of steps a and b", "55", 5),
    out("line56", "Deduction of step c: line 54 plus line 55", "56", 5),
    claim("line56_1", 5),
    // ---- page 6, step d
    first("Step d", "line57", "Ceiling of step d, less the result of step c", "57", 6),
    in("line58", "Deductions of earlier years restated (line k of Chart 2)", "58", 6),
    in("line59_1", "Line 57 minus line 58 (if negative, enter \"0\")", "", 6),
    out("line59", "Room left at this step", "59", 6),
    out("line60", "Line B of Form T2017, less the amount taken off, multiplied by 50% (if negative, \"0\")", "60", 6),
    in("line60_1", "Line B of Form T2017 minus the amount taken off below", "", 6),
    in("line60_2", "Amount taken off line B of Form T2017", "", 6),
    out("line61", "Line 59 or line 60, whichever is less", "61", 6),
    out("line62", "Result of step c", "62", 6),
    out("line63", "Line 61 plus line 62", "63", 6),
    out("line64", "Deduction of step d: line 60 or line 63, whichever is less", "64", 6),
    claim("line64_1", 6),
    // ---- page 7, step e
    first("Step e", "line65", "Ceiling of step e, less the results of steps a to d", "65", 7),
    in("line66", "Deductions of earlier years restated (line k of Chart 2)", "66", 7),
    in("line67_1", "Line 65 minus line 66 (if negative, enter \"0\")", "", 7),
    out("line67", "Room left at this step", "67", 7),
    in("line68", "Line B of Form T2017 minus the amount taken off below", "68", 7),
    in("line68_1", "Amount taken off line B of Form T2017", "", 7),
    in("line69", "Line D of Form T2017 minus the amount taken off below", "69", 7),
    in("line69_1", "Amount taken off line D of Form T2017", "", 7),
    out("line70", "Line 68 plus line 69 (if negative, \"0\") multiplied by 50%", "70", 7),
    in("line70_1", "Line 68 plus line 69 (if negative, enter \"0\")", "", 7),
    out("line71", "Line 67 or line 70, whichever is less", "71", 7),
    out("line72", "Results of steps a to d", "72", 7),
    out("line73", "Deduction of step e: line 71 plus line 72", "73", 7),
    claim("line73_1", 7),
    // ---- page 8, step f
    first("Step f", "line74", "Ceiling of step f, less the result of step e", "74", 8),
    in("line75", "Deductions of earlier years restated (line k of Chart 2)", "75", 8),
    in("line76_1", "Line 74 minus line 75 (if negative, enter \"0\")", "", 8),
    out("line76", "Room left at this step", "76", 8),
    out("line77", "Line B of Form T2017, less the amount taken off, multiplied by 50% (if negative, \"0\")", "77", 8),
    in("line77_1", "Line B of Form T2017 minus the amount taken off below", "", 8),
    in("line77_2", "Amount taken off line B of Form T2017", "", 8),
    out("line78", "Line 76 or line 77, whichever is less", "78", 8),
    out("line79", "Result of step e", "79", 8),
    out("line80", "Line 78 plus line 79", "80", 8),
    out("line81", "Deduction of step f: line 77 or line 80, whichever is less", "81", 8),
    claim("line81_1", 8),
    // ---- page 9, step g
    first("Step g", "line82", "Ceiling of step g, less the result of the latest step claimed", "82", 9),
    in("line83", "Deductions of earlier years restated (line k of Chart 2)", "83", 9),
    in("line84_1", "Line 82 minus line 83 (if negative, enter \"0\")", "", 9),
    out("line84", "Room left at this step", "84", 9),
    in("line85_0", "Gains on shares (line 107 of Schedule 3)", "", 9),
    in("line85_1", "Gains on farm or fishing property (line 110 of Schedule 3)", "", 9),
    in("line85_2", "Gains on mortgage foreclosures (line 124 of Schedule 3)", "", 9),
    in("line85_3", "Line B of Form T2017 minus the amount taken off", "", 9),
    in("line85_4", "Line D of Form T2017 minus the amount taken off", "", 9),
    in("line85_5", "Total of the five gains above (if negative, enter \"0\")", "", 9),
    in("line85_11", "Amount taken off line B of Form T2017", "", 9),
    in("line85_12", "Amount taken off line D of Form T2017", "", 9),
    out("line85", "Total gains multiplied by 50%", "85", 9),
    out("line86", "Amount from line 173 of Schedule 3", "86", 9),
    in("line87_1", "Line 85 plus line 86", "", 9),
    out("line87", "Line 85 plus line 86", "87", 9),
    out("line88", "Line 84 or line 87, whichever is less", "88", 9),
    out("line89", "Result of the latest step claimed among a to f", "89", 9),
    out("line90", "Deduction of step g: line 88 plus line 89", "90", 9),
    claim("line90_1", 9),
    // ---- page 10, step h
    first("Step h", "line91", "Ceiling of step h, less the result of step g", "91", 10),
    in("line92", "Deductions of earlier years restated (line k of Chart 2)", "92", 10),
    in("line93_1", "Line 91 minus line 92 (if negative, enter \"0\")", "", 10),
    out("line93", "Room left at this step", "93", 10),
    in("line94_1", "Gains on farm or fishing property (line 110 of Schedule 3)", "", 10),
    in("line94_2", "Gains on mortgage foreclosures (line 124 of Schedule 3)", "", 10),
    in("line94_3", "Line B of Form T2017 minus the amount taken off", "", 10),
    in("line94_5", "Total of the three gains above (if negative, enter \"0\")", "", 10),
    in("line94_11", "Amount taken off line B of Form T2017", "", 10),
    out("line94", "Total gains multiplied by 50%", "94", 10),
    out("line95", "Amount from line 173 of Schedule 3", "95", 10),
    in("line96_1", "Line 94 plus line 95", "", 10),
    out("line96", "Line 94 plus line 95", "96", 10),
    out("line97", "Line 93 or line 96, whichever is less", "97", 10),
    out("line98", "Result of step g", "98", 10),
    out("line99", "Deduction of step h: line 97 plus line 98", "99", 10),
    claim("line99_1", 10),
    // ---- page 11, chart 1, declared row by row: column G of each row adds up to line 26
    headed("Chart 1", cell("colA_line1", 1, kA)),
    cell("colB_line1", 1, kB),
    cell("colF_line1", 1, kF),
    cell("colG_line1", 1, kG),
    cell("colA_line2", 2, kA),
    cell("colB_line2", 2, kB),
    cell("colF_line2", 2, kF),
    cell("colG_line2", 2, kG),
    cell("colA_line3", 3, kA),
    cell("colB_line3", 3, kB),
    cell("colF_line3", 3, kF),
    cell("colG_line3", 3, kG),
    cell("colA_line4", 4, kA),
    cell("colC_line4", 4, kC),
    cell("colD_line4", 4, kD),
    cell("colE_line4", 4, kE),
    cell("colF_line4", 4, kF),
    cell("colG_line4", 4, kG),
    cell("colA_line5", 5, kA),
    cell("colC_line5", 5, kC),
    cell("colD_line5", 5, kD),
    cell("colE_line5", 5, kE),
    cell("colF_line5", 5, kF),
    cell("colG_line5", 5, kG),
    cell("colA_line6", 6, kA),
    cell("colC_line6", 6, kC),
    cell("colE_line6", 6, kE),
    cell("colF_line6", 6, kF),
    cell("colG_line6", 6, kG),
    cell("colA_line7", 7, kA),
    cell("colC_line7", 7, kC),
    cell("colE_line7", 7, kE),
    cell("colF_line7", 7, kF),
    cell("colG_line7", 7, kG),
    cell("colA_line8", 8, kA),
    cell("colC_line8", 8, kC),
    cell("colE_line8", 8, kE),
    cell("colF_line8", 8, kF),
    cell("colG_line8", 8, kG),
    cell("colA_line9", 9, kA),
    cell("colC_line9", 9, kC),
    cell("colE_line9", 9, kE),
    cell("colF_line9", 9, kF),
    cell("colG_line9", 9, kG),
    cell("colA_line10", 10, kA),
    cell("colC_line10", 10, kC),
    cell("colE_line10", 10, kE),
    cell("colF_line10", 10, kF),
    cell("colG_line10", 10, kG),
    // ---- page 11, chart 2: deductions of earlier years at this year's rate
    headed("Chart 2", in("chart2_line_a", "Deductions taken whole", "a", 11)),
    in("chart2_line_b", "Deductions to restate at three quarters", "b", 11),
    in("chart2_line_c", "One quarter of line b", "c", 11),
    in("chart2_line_d", "Deductions to restate at two thirds", "d", 11),
    in("chart2_line_e", "One third of line d", "e", 11),
    in("chart2_line_f", "Deductions to restate at two thirds", "f", 11),
    in("chart2_line_g", "One third of line f", "g", 11),
    in("chart2_line_h", "Deductions to restate by last year's inclusion rate", "h", 11),
    in("chart2_line_i", "Inclusion rate adjustment of line h", "i", 11),
    in("chart2_line_j", "Deductions taken whole", "j", 11),
    out("chart2_line_k", "Deductions of earlier years restated: a + b - c + d - e + f - g + h - i + j", "k", 11),
    {"IR", FT_PERCENT, "Inclusion rate", "", 11, 0, 4},
};
static_assert(std::size(kFields) == 234);

// ---------------------------------------------------------------- rows

constexpr Line kLines[] = {
    // Part 1
    {"line1", Shape::Total, {"S3+line107", "S3+line110", "S3+line124", "T2017+lineC", "T2017+lineD"}},
    {"line2_1", Shape::Total, {"line1"}},
    {"line2", Shape::Total, {"line2_1"}, 1, 2},
    {"line3", Shape::Total, {"S3*line173"}},
    {"line4", Shape::Floored, {"line2", "line3"}},
    {"line5", Shape::Total, {"S3+line199"}},
    {"line6_1", Shape::Floored, {"S3+line176"}},
    {"line6", Shape::Total, {"line6_1"}, 1, 2},
    {"line7", Shape::Total, {"line5", "-line6"}},
    {"line8", Shape::Total, {"line3"}},
    {"line9", Shape::Floored, {"line7", "line8"}},
    {"line10_1", Shape::Lesser, {"line4", "line9"}},
    {"line10", Shape::Total, {"line10_1"}},
    {"line_a", Shape::Total, {"T1+line253"}},
    {"line_b", Shape::Total, {"T936+chartA_line10"}},
    {"line11_1", Shape::Floored, {"line_a", "-line_b"}},
    {"line11", Shape::Total, {"line11_1"}},
    {"line12", Shape::Total, {"T1+line217"}},
    {"line13_1", Shape::Total, {"line11", "line12"}},
    {"line13", Shape::Total, {"line13_1"}},
    {"line14", Shape::Floored, {"line10", "-line13"}},
    // Part 2
    {"line22", Shape::Total, {"line10"}},
    {"line23_1",
     Shape::Total,
     {"line15", "line16", "line17", "line18", "line19", "line20", "line21", "line22_1", "line22"}},
    {"line23", Shape::Total, {"line23_1"}},
    {"line26",
     Shape::Total,
     {"colG_line1", "colG_line2", "colG_line3", "colG_line4", "colG_line5", "colG_line6", "colG_line7", "colG_line8",
      "colG_line9", "colG_line10"}},
    {"line27", Shape::Total, {"line13"}},
    {"line28", Shape::Total, {"T936+lineC"}},
    {"line30_1", Shape::Total, {"line24", "line25", "line26", "line27", "line28", "line29"}},
    {"line30", Shape::Total, {"line30_1"}},
    {"line31", Shape::Floored, {"line23", "-line30"}},
    // Chart 2
    {"chart2_line_c", Shape::Total, {"chart2_line_b"}, 1, 4},
    {"chart2_line_e", Shape::Total, {"chart2_line_d"}, 1, 3},
    {"chart2_line_g", Shape::Total, {"chart2_line_f"}, 1, 3},
    {"chart2_line_k",
     Shape::Total,
     {"chart2_line_a", "chart2_line_b", "-chart2_line_c", "chart2_line_d", "-chart2_line_e", "chart2_line_f",
      "-chart2_line_g", "chart2_line_h", "-chart2_line_i", "chart2_line_j"}},
    // Step a
    {"line33", Shape::Total, {"chart2_line_k"}},
    {"line34_1", Shape::Floored, {"line32", "-line33"}},
    {"line34", Shape::Total, {"line34_1"}},
    {"line35", Shape::Total, {"T2017+lineA", "-line35_1"}},
    {"line36", Shape::Total, {"T2017+lineD", "-line36_1"}},
    {"line37_1", Shape::Floored, {"line35", "line36"}},
    {"line37", Shape::Total, {"line37_1"}, 1, 2},
    // Step b
    {"line40", Shape::Total, {"chart2_line_k"}},
    {"line41_1", Shape::Floored, {"line39", "-line40"}},
    {"line41", Shape::Total, {"line41_1"}},
    {"line42", Shape::Total, {"T2017+lineA", "-line42_1"}},
    {"line43", Shape::Total, {"T2017+lineD", "-line43_1"}},
    {"line44_1", Shape::Floored, {"line42", "line43"}},
    {"line44", Shape::Total, {"line44_1"}, 1, 2},
    {"line45", Shape::Lesser, {"line41", "line44"}},
    // Step c
    {"line49", Shape::Total, {"chart2_line_k"}},
    {"line50_1", Shape::Floored, {"line48", "-line49"}},
    {"line50", Shape::Total, {"line50_1"}},
    {"line51", Shape::Total, {"T2017+lineC", "-line51_1"}},
    {"line52", Shape::Total, {"T2017+lineD", "-line52_1"}},
    {"line53_1", Shape::Floored, {"line51", "line52"}},
    {"line53", Shape::Total, {"line53_1"}, 1, 2},
    {"line54", Shape::Lesser, {"line50", "line53"}},
    // Step d
    {"line58", Shape::Total, {"chart2_line_k"}},
    {"line59_1", Shape::Floored, {"line57", "-line58"}},
    {"line59", Shape::Total, {"line59_1"}},
    {"line60_1", Shape::Total, {"T2017+lineB", "-line60_2"}},
    {"line60", Shape::Floored, {"line60_1"}, 1, 2},
    {"line61", Shape::Lesser, {"line59", "line60"}},
    {"line62", Shape::Total, {"line56"}},
    {"line63", Shape::Total, {"line61", "line62"}},
    // Step e
    {"line66", Shape::Total, {"chart2_line_k"}},
    {"line67_1", Shape::Floored, {"line65", "-line66"}},
    {"line67", Shape::Total, {"line67_1"}},
    {"line68", Shape::Total, {"T2017+lineB", "-line68_1"}},
    {"line69", Shape::Total, {"T2017+lineD", "-line69_1"}},
    {"line70_1", Shape::Floored, {"line68", "line69"}},
    {"line70", Shape::Total, {"line70_1"}, 1, 2},
    {"line71", Shape::Lesser, {"line67", "line70"}},
    // Step f
    {"line75", Shape::Total, {"chart2_line_k"}},
    {"line76_1", Shape::Floored, {"line74", "-line75"}},
    {"line76", Shape::Total, {"line76_1"}},
    {"line77_1", Shape::Total, {"T2017+lineB", "-line77_2"}},
    {"line77", Shape::Floored, {"line77_1"}, 1, 2},
    {"line78", Shape::Lesser, {"line76", "line77"}},
    {"line79", Shape::Total, {"line73"}},
    {"line80", Shape::Total, {"line78", "line79"}},
    // Step g
    {"line83", Shape::Total, {"chart2_line_k"}},
    {"line84_1", Shape::Floored, {"line82", "-line83"}},
    {"line84", Shape::Total, {"line84_1"}},
    {"line85_0", Shape::Total, {"S3+line107"}},
    {"line85_1", Shape::Total, {"S3+line110"}},
    {"line85_2", Shape::Total, {"S3+line124"}},
    {"line85_5", Shape::Floored, {"line85_0", "line85_1", "line85_2", "line85_3", "line85_4"}},
    {"line85", Shape::Total, {"line85_5"}, 1, 2},
    {"line86", Shape::Total, {"S3*line173"}},
    {"line87_1", Shape::Total, {"line85", "line86"}},
    {"line87", Shape::Total, {"line87_1"}},
    {"line88", Shape::Lesser, {"line84", "line87"}},
    // Step h
    {"line92", Shape::Total, {"chart2_line_k"}},
    {"line93_1", Shape::Floored, {"line91", "-line92"}},
    {"line93", Shape::Total, {"line93_1"}},
    {"line94_1", Shape::Total, {"S3+line110"}},
    {"line94_2", Shape::Total, {"S3+line124"}},
    {"line94_5", Shape::Floored, {"line94_1", "line94_2", "line94_3"}},
    {"line94", Shape::Total, {"line94_5"}, 1, 2},
    {"line95", Shape::Total, {"S3*line173"}},
    {"line96_1", Shape::Total, {"line94", "line95"}},
    {"line96", Shape::Total, {"line96_1"}},
    {"line97", Shape::Lesser, {"line93", "line96"}},
    {"line98", Shape::Total, {"line90"}},
};

// The rows of T2017 that steps g and h read, each less the amount taken off it.
struct ReserveLine {
  const char* line;
  const char* row;
  const char* takenOff;
};
constexpr ReserveLine kReservesOf2017[] = {
    {"line85_3", "lineB", "line85_11"}, {"line85_4", "lineD", "line85_12"}, {"line94_3", "lineB", "line94_11"}};

std::string chartCell(const char* column, int row) {
  return std::string("col") + column + "_line" + std::to_string(row);
}

// ---------------------------------------------------------------- the copy

class FormT657 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    // Every step is on until the preparer answers no.
    for (const Step& s : kSteps) {
      field(s.yes)->setFieldValue("X");
      field(s.claim)->noAutoClear = true;
    }
  }
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (f.fieldName != "line24" || roundTextHalfAway(text, 2) <= kLine24Max) return {};
    return {"Line 24 can't be more than $2,000."};
  }
  void Form_Change(FieldData& f) override { keepChoice(f); }
  int printNum() override {
    for (const Step& s : kSteps)
      if (field(s.result)->numValue != 0) return 0;
    return -1;
  }

  // ---- the lines of each step, by its row
  void firstLine(int step) const {
    const Step& s = kSteps[step];
    switch (s.start) {
      case Start::Whole:
        return ceiling(step, 0);
      case Start::LessEarlier:
      case Start::LessLatest:
        return ceiling(step, takenOff(step));
      case Start::AtLeast:
        return ceilingAtLeast(step, s.carry);
    }
  }
  void carriedLine(int step) const { result(takenOff(step)); }
  void resultLine(int step) const {
    const Step& s = kSteps[step];
    const double a = fv(s.amount[0]), b = fv(s.amount[1]);
    stepResult(step, s.lesser ? lesser(a, b) : a + b);
  }

  // ---- chart 1 (rows 1 to 3 have no columns C to E; only rows 4 and 5 have D)
  void colE_line_cal(int r) {
    const double d = r == 4 || r == 5 ? fv(chartCell("D", r)) : 0;
    result(std::max(0.0, fv(chartCell("C", r)) - d));
  }
  void colF_line_cal(int r) { result(fv(chartCell(r <= 3 ? "B" : "E", r))); }
  void colG_line_cal(int r) { result(std::max(0.0, fv(chartCell("A", r)) - fv(chartCell("F", r)))); }

  // ---- chart 2: last year's rate; none entered restates nothing
  void chart2_line_i_cal() {
    const double rate = fv("IR", "CARRY");
    if (rate == 0) return resultText("0");
    result(fv("chart2_line_h") * (1 - 1 / (2 * rate)));
  }

  // ---- steps g and h (2017): a row of T2017 above 0 is the reserve of an
  // earlier disposition; while the questions stand as the form starts them,
  // it counts at the steps of its own period, and these take only a row
  // below 0 (a reserve claimed on a disposition of 2017).
  void line85_3_cal() { reserveOf2017("lineB", "line85_11"); }
  void line85_4_cal() { reserveOf2017("lineD", "line85_12"); }
  void line94_3_cal() { reserveOf2017("lineB", "line94_11"); }

 private:
  static double lesser(double a, double b) { return b < a ? b : a; }
  // Every question answered yes is how the form starts: it tells nothing of
  // the period a reserve comes from.
  bool startingAnswers() const {
    for (const Step& s : kSteps)
      if (ftext(s.yes).empty()) return false;
    return true;
  }
  t657::Amounts amounts() const {
    t657::Amounts a;
    a.chart2 = fv("chart2_line_k");
    a.annualLimit = fv("line14");
    a.cumulativeLimit = fv("line31");
    for (int i = 0; i < kStepCount; ++i) {
      a.gains[i] = fv(kSteps[i].gains);
      if (!field(kSteps[i].claim)->dispValue.empty()) a.claims[i] = fv(kSteps[i].claim);
    }
    return a;
  }
  // A step is on when its question is answered yes; while every one stands
  // so, when the reading of the starting answers puts it on.
  bool on(int step) const {
    if (!startingAnswers()) return !ftext(kSteps[step].yes).empty();
    return (t657::startingReading(amounts()).on & stepBit(step)) != 0;
  }
  void reserveOf2017(const char* row, const char* takenOff) const {
    const double v = fv(row, "T2017") - fv(takenOff);
    result(v > 0 && startingAnswers() ? 0 : v);
  }
  // The results of the steps before `step` that are switched on.
  double earlierResults(int step) const {
    double v = 0;
    for (int i = 0; i < step; ++i)
      if (on(i)) v += fv(kSteps[i].result);
    return v;
  }
  // The result of the latest step before `step` that is switched on.
  double latestResult(int step) const {
    double v = 0;
    for (int i = 0; i < step; ++i)
      if (on(i)) v = fv(kSteps[i].result);
    return v;
  }
  double takenOff(int step) const {
    return kSteps[step].start == Start::LessLatest ? latestResult(step) : earlierResults(step);
  }
  void ceiling(int step, double less) const {
    if (!on(step)) return resultText("0");
    result(kSteps[step].ceiling - less);
  }
  // Steps d, f and h start only when both limits and the step before them
  // reach that step's room ("greater than or equal to"); they then take off
  // the step before them.
  void ceilingAtLeast(int step, const char* room) const {
    const double r = fv(room);
    const double before = fv(kSteps[step - 1].result);
    if (!on(step) || fv("line14") < r || fv("line31") < r || before < r) return resultText("0");
    result(kSteps[step].ceiling - before);
  }
  // A claim entered, 0 included, caps the step's amount.
  void stepResult(int step, double amount) const {
    if (!on(step)) return result(0);
    const FieldData* claimed = field(kSteps[step].claim);
    if (!claimed->dispValue.empty()) amount = lesser(amount, fv(kSteps[step].claim));
    result(amount);
  }
};

class FormT657s : public FormTypeOf<FormT657> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareRows<Line>(*this, kLines);
    for (int s = 0; s < kStepCount; ++s) {
      const Step& step = kSteps[s];
      add_field_src(step.result, step.claim);
      links(step.result, {step.amount[0], step.amount[1]});
      // Whether a step is on reads every answer, and with the starting
      // answers what the steps compute from.
      readsWhichStepsAreOn(step.first);
      readsWhichStepsAreOn(step.result);
      // Steps taking off earlier results read them (and carry them).
      if (t657::takesOff(step)) {
        readsWhichStepsAreOn(step.carry);
        for (int i = 0; i < s; ++i)
          for (const char* dest : {step.first, step.carry}) add_field_src(dest, kSteps[i].result);
      }
      if (step.start == Start::AtLeast) links(step.first, {step.carry, "line14", "line31", kSteps[s - 1].result});
    }
    for (const auto& [line, row, takenOff] : kReservesOf2017) {
      add_field_src(line, row, "T2017");
      add_field_src(line, takenOff);
      for (const Step& step : kSteps) add_field_src(line, step.yes);
    }
    for (int r = 1; r <= 10; ++r) {
      if (r >= 4) {
        add_field_src(chartCell("E", r), chartCell("C", r));
        if (r <= 5) add_field_src(chartCell("E", r), chartCell("D", r));
      }
      add_field_src(chartCell("F", r), chartCell(r <= 3 ? "B" : "E", r));
      add_field_src(chartCell("G", r), chartCell("A", r));
      add_field_src(chartCell("G", r), chartCell("F", r));
    }
    links("chart2_line_i", {"chart2_line_h", "CARRY+IR"});
  }

 private:
  void readsWhichStepsAreOn(const char* dest) {
    links(dest, {"chart2_line_k", "line14", "line31"});
    for (const Step& step : kSteps) links(dest, {step.yes, step.gains, step.claim});
  }
};

// The lines of step I, computed by its row.
template <std::size_t I>
void firstOfStep(FormData& f) {
  static_cast<FormT657&>(f).firstLine(I);
}
template <std::size_t I>
void resultOfStep(FormData& f) {
  static_cast<FormT657&>(f).resultLine(I);
}
template <std::size_t I>
void carriedOfStep(FormData& f) {
  static_cast<FormT657&>(f).carriedLine(I);
}
template <std::size_t I>
CalcEntry carriedEntry() {
  // A step that carries nothing names its first line again: the first entry of a name stays.
  if constexpr (!t657::takesOff(kSteps[I]))
    return {calcMethodName(kSteps[I].first), &firstOfStep<I>, nullptr};
  else
    return {calcMethodName(kSteps[I].carry), &carriedOfStep<I>, nullptr};
}

const CalcTable& FormT657::calcTable() const {
  static const CalcTable t = []<std::size_t... I>(std::index_sequence<I...>) {
    return calcTableWithRows<FormT657, kLines>(
        CalcEntry{calcMethodName(kSteps[I].first), &firstOfStep<I>, nullptr}...,
        CalcEntry{calcMethodName(kSteps[I].result), &resultOfStep<I>, nullptr}..., carriedEntry<I>()...,
        ROWCALC(FormT657, colE_line), ROWCALC(FormT657, colF_line), ROWCALC(FormT657, colG_line),
        CALC(FormT657, chart2_line_i), CALC(FormT657, line85_3), CALC(FormT657, line85_4),
        CALC(FormT657, line94_3));
  }(std::make_index_sequence<std::size(kSteps)>{});
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T657", FormT657s);

}  // namespace qbl
