// Form "T657": calculation of the capital gains deduction. Part 1 gives the
// annual gains limit (line 14), Part 2 the cumulative gains limit (line 31).
// Part 3 has a part per disposition period, each completed when its question
// is answered yes (t657steps.h computes them, the starting reading of
// unanswered questions included); line 254 takes the last line completed,
// within both limits, and T1 line 254 reads it.
#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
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
  // The starting "0" goes with part3Line, which writes the text 0 for the first line of a part
  // whose value is 0, so a new return and a recalculated one show the same there.
  return headed(heading, outerColumn({name, FT_MONEY, label, line, page, 0, -1, "0"}));
}
constexpr FieldDef claim(const char* name, int page) {
  // Empty and 0 are different answers here. reading() passes on a claim only when the field shows
  // something, so an empty field takes the whole amount and a typed 0 claims none of it.
  return innerColumn(
      {name, FT_MONEY, "Deduction you choose to claim at this step (empty: the whole amount)", "", page});
}
constexpr FieldDef yesBox(const char* group, const char* name, const char* question, const char* line) {
  // Used for the No boxes too. Both boxes of a question carry the same group, such as part3a,
  // which makes them alternatives of one choice; the page is fixed at 2 for all questions.
  return choice(group, {name, FT_TEXT, question, line, 2, ST_MARK});
}
// A cell of chart 1, shown in its table: the column's wording heads its
// column, the row's number its line. Rows 1 to 3 have no C, D and E, rows 6
// to 10 no B and D.
constexpr FieldDef cell(const char* name, int row, const char* const (&labels)[11]) {
  // The labels parameter is a reference to an array of exactly 11 strings, so a table of another
  // length does not compile. Index 0 is a blank filler, which lets the row number 1 to 10 serve as
  // the index without subtracting 1.
  return inGrid("chart1", {name, FT_MONEY, labels[row], "", 11, 0, -1, nullptr, FF_CHART});
}
// Each column's wording by row ("Row 4: Column E ...").
#define QBL_T657_COLUMN(id, words)                                                                           \
  constexpr const char* id[11] = {"",                 "Row 1: " words, "Row 2: " words, "Row 3: " words,   \
                                  "Row 4: " words,    "Row 5: " words, "Row 6: " words, "Row 7: " words,   \
                                  "Row 8: " words,    "Row 9: " words, "Row 10: " words}
// The macro joins its words to each row's prefix at compile time, so the argument has to be a
// string literal. kA[4] reads "Row 4: Column A". Each table covers all ten rows, also those where
// the column has no cell; those entries are simply not used.
QBL_T657_COLUMN(kA, "Column A");
QBL_T657_COLUMN(kB, "Column B (rows 1 to 3)");
QBL_T657_COLUMN(kC, "Column C (rows 4 to 10)");
QBL_T657_COLUMN(kD, "Column D (rows 4 and 5)");
QBL_T657_COLUMN(kE, "Column E = C minus D (0 if negative)");
QBL_T657_COLUMN(kF, "Column F = B (rows 1 to 3) or E (rows 4 to 10)");
QBL_T657_COLUMN(kG, "Column G = A minus F (0 if negative), added up on line 26");
#undef QBL_T657_COLUMN

// The form's words that Part 3 repeats.
#define kQffp "QFFP"
#define kQffpQsbcs "QFFP or QSBCS"
#define kEligibleTotal \
  "Total amount of capital gains included in your 2017 income that is eligible for the capital gains deduction"
constexpr const char* kEarlierDeductions = "Capital gains deductions from previous years (line k of Chart 2)";

// Three kinds of fields sit here side by side: entries, such as line15, line24, the claims and
// columns A to D of Chart 1; results of the rows in kLines or of methods; and lines of Part 3,
// which are read out of one t657 reading. Nothing in an entry tells which kind it is: look for the
// name in kLines, in t657::kLines or among the CALC and ROWCALC entries.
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
    // ---- page 2, Part 3: the questions, one per part (a to f start unanswered)
    headed("Part 3 - Calculating your capital gains deduction",
           yesBox("part3a", "part3a_yes", "Part 3a: a reserve from dispositions before 2014? Yes", "a")),
    yesBox("part3a", "part3a_no", "Part 3a: a reserve from dispositions before 2014? No", "a"),
    yesBox("part3b", "part3b_yes", "Part 3b: a reserve from dispositions in 2014? Yes", "b"),
    yesBox("part3b", "part3b_no", "Part 3b: a reserve from dispositions in 2014? No", "b"),
    yesBox("part3c", "part3c_yes", "Part 3c: a reserve from dispositions in 2015? Yes", "c"),
    yesBox("part3c", "part3c_no", "Part 3c: a reserve from dispositions in 2015? No", "c"),
    yesBox("part3d", "part3d_yes", "Part 3d: QFFP after April 20, 2015, before 2016? Yes", "d"),
    yesBox("part3d", "part3d_no", "Part 3d: QFFP after April 20, 2015, before 2016? No", "d"),
    yesBox("part3e", "part3e_yes", "Part 3e: a reserve from dispositions in 2016? Yes", "e"),
    yesBox("part3e", "part3e_no", "Part 3e: a reserve from dispositions in 2016? No", "e"),
    yesBox("part3f", "part3f_yes", "Part 3f: a reserve from QFFP disposed of in 2016? Yes", "f"),
    yesBox("part3f", "part3f_no", "Part 3f: a reserve from QFFP disposed of in 2016? No", "f"),
    yesBox("part3g", "part3g_yes", "Part 3g: QFFP or QSBCS disposed of in 2017? Yes", "g"),
    yesBox("part3g", "part3g_no", "Part 3g: QFFP or QSBCS disposed of in 2017? No", "g"),
    yesBox("part3h", "part3h_yes", "Part 3h: QFFP disposed of in 2017? Yes", "h"),
    yesBox("part3h", "part3h_no", "Part 3h: QFFP disposed of in 2017? No", "h"),
    // ---- page 3, Part 3a
    first("Part 3a - QFFP and QSBCS disposed of before 2014", "line32",
          "Maximum capital gains deduction for QFFP and/or QSBCS disposed of before 2014", "32", 3),
    in("line33", kEarlierDeductions, "33", 3),
    in("line34_1", "Line 32 minus line 33 (if negative, enter \"0\")", "", 3),
    out("line34", "Capital gains deduction available (line 32 minus line 33; if negative, enter \"0\")", "34", 3),
    in("line35", "Line A of Form T2017 (if negative, in brackets), less the amount taken off", "35", 3),
    in("line35_1", "Amount taken off line A of Form T2017", "", 3),
    in("line36", "Line D of Form T2017 (if negative, in brackets), less the amount taken off", "36", 3),
    in("line36_1", "Amount taken off line D of Form T2017", "", 3),
    out("line37", "Taxable capital gains from a reserve: line 35 plus line 36 (if negative, enter \"0\") x 1/2", "37", 3),
    in("line37_1", "Line 35 plus line 36 (if negative, enter \"0\")", "", 3),
    out("line38", "Enter the lesser of lines 34 and 37", "38", 3),
    claim("line38_1", 3),
    // ---- page 4, Part 3b
    first("Part 3b - QFFP and QSBCS disposed of in 2014", "line39",
          "Maximum capital gains deduction for QFFP and/or QSBCS disposed of in 2014, less line 38 if you completed "
          "Part 3a",
          "39", 4),
    in("line40", kEarlierDeductions, "40", 4),
    in("line41_1", "Line 39 minus line 40 (if negative, enter \"0\")", "", 4),
    out("line41", "Capital gains deduction available (line 39 minus line 40; if negative, enter \"0\")", "41", 4),
    in("line42", "Line A of Form T2017 (if negative, in brackets), less the amount taken off", "42", 4),
    in("line42_1", "Amount taken off line A of Form T2017", "", 4),
    in("line43", "Line D of Form T2017 (if negative, in brackets), less the amount taken off", "43", 4),
    in("line43_1", "Amount taken off line D of Form T2017", "", 4),
    out("line44", "Taxable capital gains from a reserve: line 42 plus line 43 (if negative, enter \"0\") x 1/2", "44", 4),
    in("line44_1", "Line 42 plus line 43 (if negative, enter \"0\")", "", 4),
    out("line45", "Enter the lesser of lines 41 and 44", "45", 4),
    out("line46", "Enter the amount from line 38. If you did not complete Part 3a, enter \"0\"", "46", 4),
    out("line47", "Line 45 plus line 46. " kEligibleTotal, "47", 4),
    claim("line47_1", 4),
    // ---- page 5, Part 3c
    first("Part 3c - QFFP and QSBCS disposed of in 2015", "line48",
          "Maximum capital gains deduction for QFFP and/or QSBCS disposed of in 2015, less the last line you completed "
          "of lines 38 and 47",
          "48", 5),
    in("line49", kEarlierDeductions, "49", 5),
    in("line50_1", "Line 48 minus line 49 (if negative, enter \"0\")", "", 5),
    out("line50", "Capital gains deduction available (line 48 minus line 49; if negative, enter \"0\")", "50", 5),
    in("line51", "Line C of Form T2017 (if negative, in brackets), less the amount taken off", "51", 5),
    in("line51_1", "Amount taken off line C of Form T2017", "", 5),
    in("line52", "Line D of Form T2017 (if negative, in brackets), less the amount taken off", "52", 5),
    in("line52_1", "Amount taken off line D of Form T2017", "", 5),
    out("line53", "Taxable capital gains from a reserve: line 51 plus line 52 (if negative, enter \"0\") x 1/2", "53", 5),
    in("line53_1", "Line 51 plus line 52 (if negative, enter \"0\")", "", 5),
    out("line54", "Enter the lesser of lines 50 and 53", "54", 5),
    out("line55",
        "Enter the amount from the last line you completed of lines 38 and 47. If you did not complete Part 3a or 3b, "
        "enter \"0\"",
        "55", 5),
    out("line56", "Line 54 plus line 55. " kEligibleTotal, "56", 5),
    claim("line56_1", 5),
    // ---- page 6, Part 3d
    first("Part 3d - QFFP disposed of after April 20, 2015, and before 2016", "line57",
          "Maximum capital gains deduction for QFFP disposed of after April 20, 2015, and before 2016, less line 56",
          "57", 6),
    in("line58", kEarlierDeductions, "58", 6),
    in("line59_1", "Line 57 minus line 58 (if negative, enter \"0\")", "", 6),
    out("line59", "Capital gains deduction available (line 57 minus line 58; if negative, enter \"0\")", "59", 6),
    out("line60", "Line B of Form T2017, less the amount taken off, x 1/2 (if negative, enter \"0\")", "60", 6),
    in("line60_1", "Line B of Form T2017 (if negative, in brackets), less the amount taken off", "", 6),
    in("line60_2", "Amount taken off line B of Form T2017", "", 6),
    out("line61", "Enter the lesser of lines 59 and 60", "61", 6),
    out("line62", "Enter the amount from line 56 of Part 3c", "62", 6),
    out("line63", "Line 61 plus line 62", "63", 6),
    out("line64", kEligibleTotal " (line 63)", "64", 6),
    claim("line64_1", 6),
    // ---- page 7, Part 3e
    first("Part 3e - QFFP and QSBCS disposed of in 2016", "line65",
          "Maximum capital gains deduction for QFFP and/or QSBCS disposed of in 2016, less the last line you completed "
          "of lines 38, 47, 56, and 64",
          "65", 7),
    in("line66", kEarlierDeductions, "66", 7),
    in("line67_1", "Line 65 minus line 66 (if negative, enter \"0\")", "", 7),
    out("line67", "Capital gains deduction available (line 65 minus line 66; if negative, enter \"0\")", "67", 7),
    in("line68", "Line B of Form T2017 (if negative, in brackets), less the amount taken off", "68", 7),
    in("line68_1", "Amount taken off line B of Form T2017", "", 7),
    in("line69", "Line D of Form T2017 (if negative, in brackets), less the amount taken off", "69", 7),
    in("line69_1", "Amount taken off line D of Form T2017", "", 7),
    out("line70", "Taxable capital gains from a reserve: line 68 plus line 69 (if negative, enter \"0\") x 1/2", "70", 7),
    in("line70_1", "Line 68 plus line 69 (if negative, enter \"0\")", "", 7),
    out("line71", "Enter the lesser of lines 67 and 70", "71", 7),
    out("line72",
        "Enter the amount from the last line you completed of lines 38, 47, 56, and 64. If you did not complete Part "
        "3a, 3b, 3c, or 3d, enter \"0\"",
        "72", 7),
    out("line73", "Add lines 71 and 72. " kEligibleTotal, "73", 7),
    claim("line73_1", 7),
    // ---- page 8, Part 3f
    first("Part 3f - QFFP disposed of in 2016", "line74",
          "Maximum capital gains deduction for QFFP disposed of in 2016, less line 73", "74", 8),
    in("line75", kEarlierDeductions, "75", 8),
    in("line76_1", "Line 74 minus line 75 (if negative, enter \"0\")", "", 8),
    out("line76", "Capital gains deduction available (line 74 minus line 75; if negative, enter \"0\")", "76", 8),
    out("line77", "Line B of Form T2017, less the amount taken off, x 1/2 (if negative, enter \"0\")", "77", 8),
    in("line77_1", "Line B of Form T2017 (if negative, in brackets), less the amount taken off", "", 8),
    in("line77_2", "Amount taken off line B of Form T2017", "", 8),
    out("line78", "Enter the lesser of lines 76 and 77", "78", 8),
    out("line79", "Enter the amount from line 73 of Part 3e", "79", 8),
    out("line80", "Line 78 plus line 79", "80", 8),
    out("line81", kEligibleTotal " (line 80)", "81", 8),
    claim("line81_1", 8),
    // ---- page 9, Part 3g
    first("Part 3g - QFFP and QSBCS disposed of in 2017", "line82",
          "Maximum capital gains deduction for QFFP and/or QSBCS disposed of in 2017, less the last line you completed "
          "of lines 38, 47, 56, 64, 73, and 81",
          "82", 9),
    in("line83", kEarlierDeductions, "83", 9),
    in("line84_1", "Line 82 minus line 83 (if negative, enter \"0\")", "", 9),
    out("line84", "Capital gains deduction available (line 82 minus line 83; if negative, enter \"0\")", "84", 9),
    in("line85_0", "Net capital gain on QSBCS (line 107 of Schedule 3)", "", 9),
    in("line85_1", "Net capital gain on QFFP (line 110 of Schedule 3)", "", 9),
    in("line85_2", "Capital gain on mortgage foreclosures of QFFP (line 124 of Schedule 3)", "", 9),
    in("line85_3", "Line B of Form T2017 for dispositions in 2017, less the amount taken off", "", 9),
    in("line85_4", "Line D of Form T2017 for dispositions in 2017, less the amount taken off", "", 9),
    in("line85_5", "Total of the five amounts above (if negative, enter \"0\")", "", 9),
    in("line85_11", "Amount taken off line B of Form T2017", "", 9),
    in("line85_12", "Amount taken off line D of Form T2017", "", 9),
    out("line85", "Taxable capital gains on QFFP and QSBCS disposed of in 2017: the total x 1/2", "85", 9),
    out("line86", "Amount from line 173 of Schedule 3 (all copies)", "86", 9),
    in("line87_1", "Line 85 plus line 86", "", 9),
    out("line87", "Line 85 plus line 86", "87", 9),
    out("line88", "Enter the lesser of lines 84 and 87", "88", 9),
    out("line89",
        "Enter the amount from the last line you completed of lines 38, 47, 56, 64, 73, and 81. If you did not "
        "complete Parts 3a to 3f, enter \"0\"",
        "89", 9),
    out("line90", "Line 88 plus line 89. " kEligibleTotal, "90", 9),
    claim("line90_1", 9),
    // ---- page 10, Part 3h
    first("Part 3h - QFFP disposed of in 2017", "line91",
          "Maximum capital gains deduction for QFFP disposed of in 2017, less line 90", "91", 10),
    in("line92", kEarlierDeductions, "92", 10),
    in("line93_1", "Line 91 minus line 92 (if negative, enter \"0\")", "", 10),
    out("line93", "Capital gains deduction available (line 91 minus line 92; if negative, enter \"0\")", "93", 10),
    in("line94_1", "Net capital gain on QFFP (line 110 of Schedule 3)", "", 10),
    in("line94_2", "Capital gain on mortgage foreclosures of QFFP (line 124 of Schedule 3)", "", 10),
    in("line94_3", "Line B of Form T2017 for dispositions in 2017, less the amount taken off", "", 10),
    in("line94_5", "Total of the three amounts above (if negative, enter \"0\")", "", 10),
    in("line94_11", "Amount taken off line B of Form T2017", "", 10),
    out("line94", "Taxable capital gains on QFFP disposed of in 2017: the total x 1/2", "94", 10),
    out("line95", "Amount from line 173 of Schedule 3 (all copies)", "95", 10),
    in("line96_1", "Line 94 plus line 95", "", 10),
    out("line96", "Line 94 plus line 95", "96", 10),
    out("line97", "Enter the lesser of lines 93 and 96", "97", 10),
    out("line98", "Enter the amount from line 90 of Part 3g", "98", 10),
    out("line99", "Line 97 plus line 98. " kEligibleTotal, "99", 10),
    claim("line99_1", 10),
    out("line254",
        "Capital gains deduction: the last line you completed of lines 38, 47, 56, 64, 73, 81, 90 and 99, at most "
        "line 14 and line 31 (line 254 of your return)",
        "254", 10),
    // Not shown: whether the preparer has answered a question of Part 3, and
    // the questions the review asks.
    {"part3_typed", FT_TEXT, "A question of Part 3 answered", "", 0},
    {"part3_asked", FT_TEXT, "Questions of Part 3 to answer", "", 0},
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
static_assert(std::size(kFields) == 237);
#undef kQffp
#undef kQffpQsbcs
#undef kEligibleTotal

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
};

std::string chartCell(const char* column, int row) {
  // chartCell("E", 4) gives colE_line4, the spelling used in kFields. The calculations and the
  // links both build their names here, so they agree; this function does not check that the cell
  // exists, so callers keep to the rows that have the column.
  return std::string("col") + column + "_line" + std::to_string(row);
}

// What Part 3 reads of other forms.
constexpr const char* kPart3Sources[] = {"T2017+lineA", "T2017+lineB", "T2017+lineC", "T2017+lineD",
                                         "S3+line107",  "S3+line110",  "S3+line124",  "S3+line173"};

// ---------------------------------------------------------------- the copy

class FormT657 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    // The questions of the periods before 2017 start unanswered; those of
    // 2017 (parts g and h) yes.
    for (int i = 0; i < kStepCount; ++i) {
      // kEarlierPeriods is a mask with one bit per step; a step outside it gets its Yes box
      // marked. This line does not itself set part3_typed, the flag by which reading() tells a
      // starting state from the preparer's own answers.
      if ((t657::kEarlierPeriods & stepBit(i)) == 0) field(kSteps[i].yes)->setFieldValue("X");
      // Set for every step, earlier periods included. In a claim field an empty entry and a typed
      // 0 are two different requests, so the difference has to last.
      field(kSteps[i].claim)->noAutoClear = true;
    }
  }
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    // Other fields leave before their text is parsed. The amount is rounded to cents first, halves
    // away from zero, and then compared: 2000.004 becomes 2000.00 and passes, 2000.005 becomes
    // 2000.01 and is refused. Exactly 2,000 passes, and there is no lower bound. An empty
    // ValueRefusal means the value is accepted.
    if (f.fieldName != "line24" || roundTextHalfAway(text, 2) <= kLine24Max) return {};
    return {"Line 24 can't be more than $2,000."};
  }
  void Form_Change(FieldData& f) override {
    keepChoice(f);
    for (const Step& s : kSteps)
      if (f.fieldName == s.yes || f.fieldName == s.no) {
        // Written once, on the first answer; later answers find it filled and leave it alone. From
        // then on reading() passes true as the second argument of t657::readAnswers, which is how
        // the starting state is told from the preparer's own answers. No code in this class
        // empties the flag again.
        if (field("part3_typed")->dispValue.empty()) field("part3_typed")->setFieldValue("X");
        return;
      }
  }
  int printNum() override {
    for (const Step& s : kSteps)
      if (field(s.result)->numValue != 0) return 0;
    return -1;
  }

  // A line of Part 3, as the reading filed computes it. The first line of a
  // part not completed shows "0", as a new return starts it.
  void part3Line(const char* name) const {
    // Part 3 is not calculated line by line: reading() works out all its lines together, and this
    // picks the one asked for, so all lines come from the same set of inputs.
    const double v = reading().lines.line(name);
    for (const Step& s : kSteps)
      if (v == 0 && std::string_view(name) == s.first) return resultText("0");
    result(v);
  }
  // The questions the review asks, by letter.
  void part3_asked_cal() const {
    // The mask has one bit per step, numbered as in kSteps, and the letters come out in that
    // order: with the bits of the steps for questions a and c set, the text is "ac". No bit set
    // leaves the text empty, which means there is nothing to ask.
    const t657::Mask asked = reading().asked;
    std::string letters;
    for (int i = 0; i < kStepCount; ++i)
      if (asked & stepBit(i)) letters += kSteps[i].question;
    resultText(letters);
  }

  // ---- chart 1 (rows 1 to 3 have no columns C to E; only rows 4 and 5 have D)
  void colE_line_cal(int r) {
    // Only rows 4 and 5 have a column D cell, so the others take 0 without asking for a field that
    // does not exist. Row 4 with C at 9,000 and D at 2,000 gives 7,000; row 6 with C at 9,000
    // gives 9,000.
    const double d = r == 4 || r == 5 ? fv(chartCell("D", r)) : 0;
    result(std::max(0.0, fv(chartCell("C", r)) - d));
  }
  void colF_line_cal(int r) { result(fv(chartCell(r <= 3 ? "B" : "E", r))); }
  // The floor works row by row, before line26 adds them up. Row 1 with A 10,000 and F 4,000 gives
  // 6,000; row 2 with A 1,000 and F 3,000 gives 0, so line26 gets 6,000 and not 4,000.
  void colG_line_cal(int r) { result(std::max(0.0, fv(chartCell("A", r)) - fv(chartCell("F", r)))); }

  // ---- chart 2: last year's rate; none entered restates nothing
  void chart2_line_i_cal() {
    // Read from the CARRY form, and not from this form's own IR field. The links for line i name
    // CARRY+IR to match.
    const double rate = fv("IR", "CARRY");
    // Keeps the division below from dividing by 0; with an adjustment of 0, line h then enters
    // line k unchanged.
    if (rate == 0) return resultText("0");
    // Here the rate is a fraction. At 0.75 the factor is 1 - 1 / 1.5, or one third: 9,000 on line
    // h gives 3,000, and line k keeps 6,000 of it. At 0.5 the factor is 0 and the whole of line h
    // stays.
    result(fv("chart2_line_h") * (1 - 1 / (2 * rate)));
  }

 private:
  // Collects everything Part 3 depends on into one value, then returns the kept reading or a new
  // one. Whatever is read here has to be declared in readsPart3 too, and whatever t657::read needs
  // has to pass through Inputs, since Inputs is also the key by which a kept reading is
  // recognised.
  t657::Reading reading() const {
    t657::Inputs in;
    // These three come from the rows of Chart 2, Part 1 and Part 2, so those rows have to be
    // worked out before Part 3. The links on chart2_line_k, line14 and line31 declare that
    // dependency.
    in.chart2 = fv("chart2_line_k");
    in.annualLimit = fv("line14");
    in.cumulativeLimit = fv("line31");
    in.rowA = fv("lineA", "T2017");
    in.rowB = fv("lineB", "T2017");
    in.rowC = fv("lineC", "T2017");
    in.rowD = fv("lineD", "T2017");
    in.shares = fv("line107", "S3");
    in.farm = fv("line110", "S3");
    in.foreclosures = fv("line124", "S3");
    in.line173 = fieldSumValue("line173", "S3");
    // takenOff and kTakenOff run in the same order, so position i means the same field in both.
    // The loops here and in readsPart3 both follow the t657 list, and a name added there must
    // exist in kFields.
    for (int i = 0; i < t657::kTakenOffCount; ++i) in.takenOff[i] = fv(t657::kTakenOff[i]);
    // The test is on the displayed text, because the number alone can't tell an empty field from a
    // typed 0. An empty claim leaves claims[i] as Inputs starts it; a 0 or any other entry is
    // stored.
    for (int i = 0; i < kStepCount; ++i)
      if (!field(kSteps[i].claim)->dispValue.empty()) in.claims[i] = fv(kSteps[i].claim);
    // readAnswers gets a way to ask about a box instead of the boxes themselves. Any text counts
    // as a mark, whatever it says. The second argument is true once part3_typed is filled, so the
    // same empty boxes can be read differently before and after the first answer.
    in.answers = t657::readAnswers([this](const char* box) { return !ftext(box).empty(); },
                                   !ftext("part3_typed").empty());
    // Every line of Part 3 reads the same reading: it is worked out once per
    // set of inputs (the starting reading tries each placement of the rows).
    if (!lastReading_ || lastReading_->first != in) lastReading_.emplace(in, t657::read(in));
    return lastReading_->second;
  }
  // Mutable because reading() is const and still has to keep its work. It holds only the latest
  // inputs with their reading: if Part 3 is read after a change, changing the value back works the
  // reading out again. Each copy of the form has its own, empty until Part 3 is first read.
  mutable std::optional<std::pair<t657::Inputs, t657::Reading>> lastReading_;
};

class FormT657s : public FormTypeOf<FormT657> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // kLines without a qualifier is the table of Parts 1 and 2 and Chart 2; t657::kLines is the
    // list of Part 3 names. A row carries its own sources: a leading minus subtracts, and 1, 2
    // after the list multiplies by one half, so line2_1 at 30,000 gives line2 15,000. Floored
    // stops at 0: line10 at 8,000 and line13 at 9,500 give line14 0. The sources are taken from
    // the rows, so nothing needs to be repeated here.
    declareRows<Line>(*this, kLines);
    // Every line of Part 3 reads what the reading of the answers reads.
    for (const char* line : t657::kLines) readsPart3(line);
    // Named on its own because it is a text with its own calculation, not a line of Part 3; it
    // depends on the same inputs since it uses the same reading.
    readsPart3("part3_asked");
    for (int r = 1; r <= 10; ++r) {
      // Column E exists from row 4 on. Linking it for rows 1 to 3 would name cells that kFields
      // does not have.
      if (r >= 4) {
        add_field_src(chartCell("E", r), chartCell("C", r));
        if (r <= 5) add_field_src(chartCell("E", r), chartCell("D", r));
      }
      // Repeats the choice made in colF_line_cal: B for rows 1 to 3, E from row 4. If the two
      // differed, a change to the cell really read would not count as a source of F.
      add_field_src(chartCell("F", r), chartCell(r <= 3 ? "B" : "E", r));
      add_field_src(chartCell("G", r), chartCell("A", r));
      add_field_src(chartCell("G", r), chartCell("F", r));
    }
    links("chart2_line_i", {"chart2_line_h", "CARRY+IR"});
  }

 private:
  // Gives every Part 3 line the full list of inputs, though a single line may use few of them. The
  // parts build on one another: the answer to Part 3a changes line38, line46 takes line38, and
  // later maximums are reduced by it. Since each line uses the shared reading, that reading's
  // inputs are the right sources, and not the neighbouring lines.
  void readsPart3(const char* dest) {
    links(dest, {"chart2_line_k", "line14", "line31", "part3_typed"});
    for (const char* key : kPart3Sources) links(dest, {key});
    for (const char* off : t657::kTakenOff) add_field_src(dest, off);
    for (const Step& s : kSteps) links(dest, {s.yes, s.no, s.claim});
  }
};

template <std::size_t I>
void part3LineOf(FormData& f) {
  // The table stores plain functions that take only the form, with no room for a line name, so the
  // name's index is built into the function: one instance per entry of t657::kLines. The cast
  // holds because only FormT657::calcTable puts these functions in a table.
  static_cast<FormT657&>(f).part3Line(t657::kLines[I]);
}

const CalcTable& FormT657::calcTable() const {
  // Built on the first call and kept for all copies. The lambda is called at once with the indices
  // from 0 to one less than the length of t657::kLines, which lets the pack expand into one
  // CalcEntry per line.
  static const CalcTable t = []<std::size_t... I>(std::index_sequence<I...>) {
    // Each name in t657::kLines gets its entry and, in add_cal_srcs, its links without further
    // work here; it still needs a field in kFields. ROWCALC stands for methods that take the row
    // number, so colE_line4 is worked out by colE_line_cal(4).
    return calcTableWithRows<FormT657, kLines>(
        CalcEntry{calcMethodName(t657::kLines[I]), &part3LineOf<I>, nullptr}..., ROWCALC(FormT657, colE_line),
        ROWCALC(FormT657, colF_line), ROWCALC(FormT657, colG_line), CALC(FormT657, chart2_line_i),
        CALC(FormT657, part3_asked));
  }(std::make_index_sequence<std::size(t657::kLines)>{});
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T657", FormT657s);

}  // namespace qbl
