#include "forms/federal/designation.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/formsfd.h"
#include "forms/formkit.h"
#include "forms/statements/statementdata.h"

namespace qbl {
namespace {

// ---- fields, in the order and on the pages the forms print them

constexpr FieldDef num(const char* name, const char* label, const char* line, int page) {
  // Used mostly for counts of years, which are plain numbers and not money.
  return {name, FT_NUMBER, label, line, page};
}
// Builds a money field; innerColumn or outerColumn wraps it where the line is printed in another
// column.
constexpr FieldDef amt(const char* name, const char* label, const char* line, int page) {
  return {name, FT_MONEY, label, line, page};
}

// Both forms use this one table. A field that has neither a row in kLines nor an entry of its own
// in calcTable, such as line1, line7 or ws_line10, gets no calculation here. The names ending in
// _1 hold a result in the inner column, which the next line then copies into the main one.
constexpr FieldDef kFields[] = {
    {"netfile", FT_TEXT},
    // Page 1: the property, the person, the years designated.
    headed("Property", {"street1", FT_TEXT, "Address of the property", "", 1, ST_STREET}),
    {"city1", FT_TEXT, "City", "", 1},
    {"province1", FT_TEXT, "Province or state", "", 1},
    {"postal_code1", FT_TEXT, "Postal or zip code", "", 1},
    {"country1", FT_TEXT, "Country code (CAN, USA ...)", "", 1},
    {"line9955", FT_YEAR, "Year of acquisition", "9955", 1},
    amt("line9954", "Proceeds of disposition", "9954", 1),
    headed("Identification", {"rep_name", FT_TEXT, "Name of the legal representative", "", 1}),
    {"name", FT_TEXT, "Name of the individual", "", 1},
    {"SIN", FT_SIN, "Social insurance number", "", 1},
    headed("Designation", num("line1", "Tax years designated after 1981 (first period)", "1", 1)),
    num("line2", "Tax years designated (second period)", "2", 1),
    num("line9956", "Total number of tax years designated", "9956", 1),
    // Page 2: part 1, and part 2 up to its first fraction.
    headed("Part 1", num("line3", "Number of tax years designated", "3", 2)),
    num("line4", "Tax years owned after 1981 (first period)", "4", 2),
    num("line5", "Tax years owned (second period)", "5", 2),
    num("line6", "Total tax years owned", "6", 2),
    amt("line7", "Proceeds of disposition", "7", 2),
    amt("line8", "Outlays and expenses", "8", 2),
    amt("line9", "Adjusted cost base", "9", 2),
    amt("line10", "Adjusted cost base at the start of the second period", "10", 2),
    amt("line11", "Fair market value at the start of the second period", "11", 2),
    amt("line12", "Capital gains election amount", "12", 2),
    amt("line13", "Proceeds of disposition", "13", 2),
    innerColumn(amt("line14", "Adjusted cost base", "14", 2)),
    innerColumn(amt("line15", "Outlays and expenses", "15", 2)),
    innerColumn(amt("line16_1", "Line 14 plus line 15", "", 2)),
    amt("line16", "Line 14 plus line 15", "16", 2),
    amt("line17", "Gain (line 13 minus line 16; if negative, enter 0)", "17", 2),
    amt("line18", "Gain", "18", 2),
    num("line19", "1 plus the tax years designated", "19", 2),
    amt("line20", "Line 18 times line 19", "20", 2),
    num("line21", "Tax years owned", "21", 2),
    innerColumn(amt("line22_1", "Line 20 divided by line 21", "", 2)),
    amt("line22", "Sheltered part of the gain", "22", 2),
    amt("line23", "Gain not sheltered (line 17 minus line 22)", "23", 2),
    headed("Part 2", {"part2", FT_TEXT, "Complete part 2", "", 2, ST_MARK}),
    amt("line24", "Fair market value at the start of the second period", "24", 2),
    amt("line25", "Adjusted cost base at the start of the second period", "25", 2),
    amt("line26", "Line 24 minus line 25", "26", 2),
    amt("line27", "Line 26", "27", 2),
    num("line28", "1 plus the tax years designated (first period)", "28", 2),
    amt("line29", "Line 27 times line 28", "29", 2),
    num("line30", "Tax years owned (second period)", "30", 2),
    innerColumn(amt("line31_1", "Line 29 divided by line 30", "", 2)),
    amt("line31", "Line 29 divided by line 30", "31", 2),
    amt("line32", "Line 26 minus line 31 (if negative, enter 0)", "32", 2),
    // Page 3: the rest of part 2 and the result.
    amt("line33", "Proceeds of disposition", "33", 3),
    innerColumn(amt("line34", "Fair market value at the start of the second period", "34", 3)),
    innerColumn(amt("line35", "Capital gains election amount", "35", 3)),
    innerColumn(amt("line36", "Outlays and expenses", "36", 3)),
    innerColumn(amt("line37_1", "Lines 34 to 36", "", 3)),
    amt("line37", "Lines 34 to 36", "37", 3),
    amt("line38", "Line 33 minus line 37", "38", 3),
    amt("line39", "Line 38", "39", 3),
    num("line40", "Tax years designated (first period)", "40", 3),
    amt("line41", "Line 39 times line 40", "41", 3),
    amt("line42", "Tax years owned (first period)", "42", 3),
    innerColumn(amt("line43_1", "Line 41 divided by line 42", "", 3)),
    amt("line43", "Line 41 divided by line 42", "43", 3),
    amt("line44", "Line 38 minus line 43 (if negative, enter 0)", "44", 3),
    amt("line45", "Fair market value at the start of the second period", "45", 3),
    amt("line46", "Proceeds of disposition", "46", 3),
    amt("line47", "Line 45 minus line 46 (if negative, enter 0)", "47", 3),
    amt("line48", "Line 32", "48", 3),
    amt("line49", "Line 44", "49", 3),
    amt("line50", "Line 48 plus line 49", "50", 3),
    amt("line51", "Line 47", "51", 3),
    innerColumn(amt("line52_1", "Line 50 minus line 51", "", 3)),
    amt("line52", "Line 50 minus line 51 (if negative, enter 0)", "52", 3),
    headed("Result", amt("line53", "Line 23 (or the lesser of lines 23 and 52 when part 2 is completed)", "53", 3)),
    amt("line54", "Line 53", "54", 3),
    amt("line55", "Reduction (worksheet line 66)", "55", 3),
    outerColumn(amt("line56", "Capital gain not sheltered (line 54 minus line 55)", "56", 3)),
    // Pages 4 and 5: the worksheet.
    headed("Worksheet", num("ws_line1", "Tax years designated (first period)", "1", 4)),
    num("ws_line2", "Tax years designated (second period)", "2", 4),
    num("ws_line3", "Line 1 plus line 2", "3", 4),
    num("ws_line4", "Tax years owned (first period)", "4", 4),
    num("ws_line5", "Tax years owned (second period)", "5", 4),
    num("ws_line6", "Line 4 plus line 5", "6", 4),
    amt("ws_line7", "Fair market value", "7", 4),
    amt("ws_line8", "Adjusted cost base", "8", 4),
    amt("ws_line9", "Adjusted cost base at the start of the second period", "9", 4),
    amt("ws_line10", "Amount", "10", 4),
    amt("ws_line11", "Fair market value at the start of the second period", "11", 4),
    amt("ws_line12", "Capital gains election amount", "12", 4),
    amt("ws_line13", "Amount", "13", 4),
    amt("ws_line14", "Line 10 (when line 7 is more than line 10)", "14", 4),
    amt("ws_line15", "Line 7 (when line 7 is more than line 10)", "15", 4),
    amt("ws_line16", "Line 14 times 1.1", "16", 4),
    innerColumn(amt("ws_line17_1", "Line 15 minus line 16", "", 4)),
    amt("ws_line17", "Line 15 minus line 16 (if negative, enter 0)", "17", 4),
    amt("ws_line18", "Line 14 minus line 17 (if negative, enter 0)", "18", 4),
    num("ws_line19", "Line 18 (or line 10)", "19", 4),
    amt("ws_line20", "Adjusted cost base", "20", 4),
    amt("ws_line21", "Line 19 minus line 20 (if negative, enter 0)", "21", 4),
    amt("ws_line22", "Line 21", "22", 4),
    num("ws_line23", "1 plus line 3", "23", 4),
    amt("ws_line24", "Line 22 times line 23", "24", 4),
    num("ws_line25", "Line 6", "25", 4),
    innerColumn(amt("ws_line26_1", "Line 24 divided by line 25", "", 4)),
    amt("ws_line26", "Line 24 divided by line 25", "26", 4),
    amt("ws_line27", "Line 21 minus line 26 (if negative, enter 0)", "27", 4),
    amt("ws_line28", "Fair market value at the start of the second period", "28", 5),
    amt("ws_line29", "Adjusted cost base at the start of the second period", "29", 5),
    amt("ws_line30", "Line 28 minus line 29", "30", 5),
    amt("ws_line31", "Line 30", "31", 5),
    num("ws_line32", "1 plus line 1", "32", 5),
    amt("ws_line33", "Line 31 times line 32", "33", 5),
    num("ws_line34", "Line 4", "34", 5),
    innerColumn(amt("ws_line35_1", "Line 33 divided by line 34", "", 5)),
    amt("ws_line35", "Line 33 divided by line 34", "35", 5),
    amt("ws_line36", "Line 30 minus line 35 (if negative, enter 0)", "36", 5),
    amt("ws_line37", "Line 19", "37", 5),
    innerColumn(amt("ws_line38", "Fair market value at the start of the second period", "38", 5)),
    innerColumn(amt("ws_line39", "Capital gains election amount", "39", 5)),
    innerColumn(amt("ws_line40_1", "Line 38 plus line 39", "", 5)),
    amt("ws_line40", "Line 38 plus line 39", "40", 5),
    amt("ws_line41", "Line 37 minus line 40 (if negative, enter 0)", "41", 5),
    amt("ws_line42", "Line 41", "42", 5),
    num("ws_line43", "Line 1", "43", 5),
    amt("ws_line44", "Line 42 times line 43", "44", 5),
    num("ws_line45", "Line 4", "45", 5),
    innerColumn(amt("ws_line46_1", "Line 44 divided by line 45", "", 5)),
    amt("ws_line46", "Line 44 divided by line 45", "46", 5),
    amt("ws_line47", "Line 41 minus line 46 (if negative, enter 0)", "47", 5),
    amt("ws_line48", "Fair market value at the start of the second period", "48", 5),
    amt("ws_line49", "Line 19", "49", 5),
    amt("ws_line50", "Line 48 minus line 49 (if negative, enter 0)", "50", 5),
    amt("ws_line51", "Line 36", "51", 5),
    amt("ws_line52", "Line 47", "52", 5),
    amt("ws_line53", "Line 51 plus line 52", "53", 5),
    amt("ws_line54", "Line 50", "54", 5),
    innerColumn(amt("ws_line55_1", "Line 53 minus line 54", "", 5)),
    amt("ws_line55", "Line 53 minus line 54 (if negative, enter 0)", "55", 5),
    amt("ws_line56", "Line 27", "56", 5),
    amt("ws_line57", "Line 55", "57", 5),
    amt("ws_line58", "The lesser of lines 56 and 57", "58", 5),
    amt("ws_line59", "Line 58 when part 2 is completed, else line 27", "59", 5),
    num("ws_line60", "Number of tax years", "60", 5),
    amt("ws_line61", "Line 59 times line 60", "61", 5),
    num("ws_line62", "Number of tax years", "62", 5),
    innerColumn(amt("ws_line63_1", "Line 61 divided by line 62", "", 5)),
    amt("ws_line63", "Line 61 divided by line 62", "63", 5),
    amt("ws_line64", "Line 59 minus line 63 (if negative, enter 0)", "64", 5),
    amt("ws_line65", "Amount", "65", 5),
    outerColumn(amt("ws_line66", "Reduction (the lesser of lines 64 and 65)", "66", 5)),
};

// ---- lines

enum class Op {
  // Many lines just repeat an earlier one where the form prints it again. They keep rows of their
  // own so that each printed field has a value and a declared source.
  Copy,       // a
  Add,        // a + b (+ c)
  // The extra year counts in the numerator alone, so the sheltered share can exceed the whole
  // gain; the Clamp that follows then gives 0.
  PlusOne,    // a + 1
  // Used where a negative difference has to carry on into later lines; the subtraction at the end
  // of that chain is a Clamp.
  Diff,       // a - b, which may be negative
  Clamp,      // a - b, not below 0
  Mul,        // a * b
  // The divisor is a number of years, which is 0 until someone enters it.
  Quot,       // a / b; "0" when b is 0
  Min,        // the lesser of a and b
  Tenth,      // a * 1.1
  // The guard puts 0 into the inputs of part 2, and the lines built on them follow without a test
  // of their own.
  Part2,      // a; on the individual's form "0" while "part2" is empty
  Above,      // a; on the individual's form "0" unless "ws_line7" exceeds "ws_line10"
  // Applies on both forms. It tests the comparison itself because ws_line18 alone cannot tell
  // whether ws_line7 was above ws_line10.
  Ws19,       // a ("ws_line18") when "ws_line7" exceeds "ws_line10", else "ws_line10"
  // The order of the operands matters: b is the result that stands when part 2 is not completed.
  WithPart2,  // b ("line23") alone while "part2" is empty, else the lesser of a and b
  // Here a is the part 2 result and b the fallback, as with WithPart2, but a is taken as it is
  // because ws_line58 is already the lesser of the two.
  Ws59,       // a ("ws_line58") while "part2" is filled, else b ("ws_line27")
};

// One calculated field. The operands are names of fields on the same copy, so a row cannot reach
// into another form.
struct Line {
  // Also gives the calculation its name, through calcMethodName, so it has to be the name of a
  // field in kFields.
  const char* field;
  Op op;
  const char* a;
  // Left null for operations with a single operand; compute must not read b for those.
  const char* b = nullptr;
  // A third term for Add, the one operation in compute that reads it.
  const char* c = nullptr;
};

// In part 1, proceeds of 500000 less 300000 on line16 leave a gain of 200000. With 9 years
// designated of 20 owned, line19 is 10, line22 is 200000 times 10 divided by 20, or 100000, and
// line23 is 100000. With all 20 designated, line22 is 210000 and line23 is 0. The position of a
// row is its index in lineMethod, and calcTable takes every row, so adding one here also adds its
// calculation and its sources.
constexpr Line kLines[] = {
    {"line9956", Op::Add, "line1", "line2"},
    // part 1
    {"line3", Op::Copy, "line9956"},
    {"line6", Op::Add, "line4", "line5"},
    {"line13", Op::Copy, "line7"},
    {"line14", Op::Copy, "line9"},
    {"line15", Op::Copy, "line8"},
    {"line16_1", Op::Add, "line14", "line15"},
    {"line16", Op::Copy, "line16_1"},
    {"line17", Op::Clamp, "line13", "line16"},
    {"line18", Op::Copy, "line17"},
    {"line19", Op::PlusOne, "line3"},
    {"line20", Op::Mul, "line18", "line19"},
    {"line21", Op::Copy, "line6"},
    {"line22_1", Op::Quot, "line20", "line21"},
    {"line22", Op::Copy, "line22_1"},
    {"line23", Op::Clamp, "line17", "line22"},
    // part 2
    {"line24", Op::Part2, "line11"},
    {"line25", Op::Part2, "line10"},
    {"line26", Op::Diff, "line24", "line25"},
    {"line27", Op::Copy, "line26"},
    {"line28", Op::PlusOne, "line1"},
    {"line29", Op::Mul, "line27", "line28"},
    {"line30", Op::Copy, "line5"},
    {"line31_1", Op::Quot, "line29", "line30"},
    {"line31", Op::Copy, "line31_1"},
    {"line32", Op::Clamp, "line26", "line31"},
    {"line33", Op::Part2, "line7"},
    {"line34", Op::Part2, "line11"},
    {"line35", Op::Part2, "line12"},
    {"line36", Op::Part2, "line8"},
    {"line37_1", Op::Add, "line34", "line35", "line36"},
    {"line37", Op::Copy, "line37_1"},
    {"line38", Op::Diff, "line33", "line37"},
    {"line39", Op::Copy, "line38"},
    {"line40", Op::Copy, "line1"},
    {"line41", Op::Mul, "line39", "line40"},
    {"line42", Op::Copy, "line4"},
    {"line43_1", Op::Quot, "line41", "line42"},
    {"line43", Op::Copy, "line43_1"},
    {"line44", Op::Clamp, "line38", "line43"},
    {"line45", Op::Copy, "line11"},
    {"line46", Op::Copy, "line7"},
    {"line47", Op::Clamp, "line45", "line46"},
    {"line48", Op::Copy, "line32"},
    {"line49", Op::Copy, "line44"},
    {"line50", Op::Add, "line48", "line49"},
    {"line51", Op::Copy, "line47"},
    {"line52_1", Op::Clamp, "line50", "line51"},
    {"line52", Op::Copy, "line52_1"},
    // result
    {"line53", Op::WithPart2, "line52", "line23"},
    {"line54", Op::Copy, "line53"},
    {"line55", Op::Copy, "ws_line66"},
    {"line56", Op::Clamp, "line54", "line55"},
    // worksheet
    {"ws_line1", Op::Copy, "line1"},
    {"ws_line2", Op::Copy, "line2"},
    {"ws_line3", Op::Add, "ws_line1", "ws_line2"},
    {"ws_line4", Op::Copy, "line4"},
    {"ws_line5", Op::Copy, "line5"},
    {"ws_line6", Op::Add, "ws_line4", "ws_line5"},
    {"ws_line9", Op::Copy, "line10"},
    {"ws_line11", Op::Copy, "line11"},
    {"ws_line14", Op::Above, "ws_line10"},
    {"ws_line15", Op::Above, "ws_line7"},
    {"ws_line16", Op::Tenth, "ws_line14"},
    {"ws_line17_1", Op::Clamp, "ws_line15", "ws_line16"},
    {"ws_line17", Op::Copy, "ws_line17_1"},
    {"ws_line18", Op::Clamp, "ws_line14", "ws_line17"},
    {"ws_line19", Op::Ws19, "ws_line18"},
    {"ws_line20", Op::Copy, "ws_line8"},
    {"ws_line21", Op::Clamp, "ws_line19", "ws_line20"},
    {"ws_line22", Op::Copy, "ws_line21"},
    {"ws_line23", Op::PlusOne, "ws_line3"},
    {"ws_line24", Op::Mul, "ws_line22", "ws_line23"},
    {"ws_line25", Op::Copy, "ws_line6"},
    {"ws_line26_1", Op::Quot, "ws_line24", "ws_line25"},
    {"ws_line26", Op::Copy, "ws_line26_1"},
    {"ws_line27", Op::Clamp, "ws_line21", "ws_line26"},
    {"ws_line28", Op::Copy, "ws_line11"},
    {"ws_line29", Op::Copy, "ws_line9"},
    {"ws_line30", Op::Diff, "ws_line28", "ws_line29"},
    {"ws_line31", Op::Copy, "ws_line30"},
    {"ws_line32", Op::PlusOne, "ws_line1"},
    {"ws_line33", Op::Mul, "ws_line31", "ws_line32"},
    {"ws_line34", Op::Copy, "ws_line4"},
    {"ws_line35_1", Op::Quot, "ws_line33", "ws_line34"},
    {"ws_line35", Op::Copy, "ws_line35_1"},
    {"ws_line36", Op::Clamp, "ws_line30", "ws_line35"},
    {"ws_line37", Op::Copy, "ws_line19"},
    {"ws_line38", Op::Copy, "ws_line11"},
    {"ws_line39", Op::Copy, "ws_line12"},
    {"ws_line40_1", Op::Add, "ws_line38", "ws_line39"},
    {"ws_line40", Op::Copy, "ws_line40_1"},
    {"ws_line41", Op::Clamp, "ws_line37", "ws_line40"},
    {"ws_line42", Op::Copy, "ws_line41"},
    {"ws_line43", Op::Copy, "ws_line1"},
    {"ws_line44", Op::Mul, "ws_line42", "ws_line43"},
    {"ws_line45", Op::Copy, "ws_line4"},
    {"ws_line46_1", Op::Quot, "ws_line44", "ws_line45"},
    {"ws_line46", Op::Copy, "ws_line46_1"},
    {"ws_line47", Op::Clamp, "ws_line41", "ws_line46"},
    {"ws_line48", Op::Copy, "ws_line11"},
    {"ws_line49", Op::Copy, "ws_line19"},
    {"ws_line50", Op::Clamp, "ws_line48", "ws_line49"},
    {"ws_line51", Op::Copy, "ws_line36"},
    {"ws_line52", Op::Copy, "ws_line47"},
    {"ws_line53", Op::Add, "ws_line51", "ws_line52"},
    {"ws_line54", Op::Copy, "ws_line50"},
    {"ws_line55_1", Op::Clamp, "ws_line53", "ws_line54"},
    {"ws_line55", Op::Copy, "ws_line55_1"},
    {"ws_line56", Op::Copy, "ws_line27"},
    {"ws_line57", Op::Copy, "ws_line55"},
    {"ws_line58", Op::Min, "ws_line56", "ws_line57"},
    {"ws_line59", Op::Ws59, "ws_line58", "ws_line27"},
    {"ws_line61", Op::Mul, "ws_line59", "ws_line60"},
    {"ws_line63_1", Op::Quot, "ws_line61", "ws_line62"},
    {"ws_line63", Op::Copy, "ws_line63_1"},
    {"ws_line64", Op::Clamp, "ws_line59", "ws_line63"},
    {"ws_line65", Op::Copy, "ws_line13"},
    {"ws_line66", Op::Min, "ws_line64", "ws_line65"},
};

// Margin before ws_line7 reduces ws_line10. With 100 on ws_line10, a ws_line7 of 105 stays under
// 110, and ws_line19 remains 100. At 120 the excess of 10 brings it down to 90, and at 220 the
// excess of 110 brings it to 0.
constexpr double kWorksheetFactor = 1.1;

// Everything a line reads, the guard's fields included where it has one.
void declareLine(FormBase& type, const Line& l, bool guarded) {
  // Skips null operands, which lets the default branch offer all three without knowing how many
  // the operation takes.
  auto src = [&](const char* f) {
    if (f) type.add_field_src(l.field, f);
  };
  switch (l.op) {
    case Op::Part2:
      src(l.a);
      // Without the guard, compute does not look at "part2" for these rows, so it is no source of
      // theirs.
      if (guarded) src("part2");
      return;
    case Op::Above:
      // The operand itself is one of the two compared fields in both Above rows, so it is covered.
      // A new Above row with another operand would have to declare it as well.
      if (guarded) {
        src("ws_line7");
        src("ws_line10");
      } else {
        // The unguarded form copies the operand without comparing, so the operand is the only
        // source.
        src(l.a);
      }
      return;
    // Does not depend on `guarded`, as both forms make the comparison for this line.
    case Op::Ws19:
      src("ws_line7");
      src("ws_line10");
      src(l.a);
      return;
    case Op::WithPart2:
    case Op::Ws59:
      // Both forms read the box for these two operations, guarded or not, since it selects the
      // result.
      src("part2");
      // The two operands are sources as well, whichever one the box selects at the moment.
      [[fallthrough]];
    default:
      src(l.a);
      src(l.b);
      src(l.c);
  }
}

// The parameter gives each form a class of its own, with its own calculation table, over the same
// rows and fields.
template <DesignationBy By>
class Designation : public FormDataSFD {
 public:
  // The individual's form shows its switched lines only while they apply.
  static constexpr bool kGuarded = By == DesignationBy::Individual;

  using FormDataSFD::FormDataSFD;
  // A view of the constant table; nothing is copied for each form or copy.
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  void add_netfile_fields() override { statements::addFinancialRows(*this); }
  // Decided by the final result alone: a missing line56 or one at 0 gives -1, any other value
  // gives 0.
  int printNum() override {
    const FieldData* f = field("line56");
    return f && f->numValue != 0 ? 0 : -1;
  }

  // Taken from the "ID" form as text, so the number is kept as it is spelled there.
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  // Only a copy with designated years files its financial data.
  void netfile_cal() { resultText(fv("line9956") != 0 ? "2" : ""); }

  // The "1 plus" lines are 1 before anything is entered; a copy computes
  // them when it starts, as reading the file back would, so that the gain a
  // new copy shelters does not change on reopening.
  void init_value() override {
    // Finds the rows by operation, so a new PlusOne row is included without a change here. On an
    // empty copy, line19, line28, ws_line23 and ws_line32 become 1.
    for (const Line& l : kLines)
      if (l.op == Op::PlusOne)
        if (FieldData* f = field(l.field)) f->calculate();
  }

  // Any content counts as ticked. On the individual's form the box opens the inputs of part 2; on
  // both forms it selects the results in line53 and ws_line59.
  bool part2() const { return !ftext("part2").empty(); }
  // The comparison is strict. When the two are equal, ws_line19 takes ws_line10 directly, and the
  // individual's form shows 0 on ws_line14 and ws_line15.
  bool ws7Above10() const { return fv("ws_line7") > fv("ws_line10"); }

  // Evaluates one row and stores exactly one result in the field being calculated. Each operation
  // returns from its own case, so a new Op needs a case here and, if it reads more than its
  // operands, one in declareLine.
  void compute(const Line& l) {
    // The operands are read when called and not up front, because b is null in rows that do not
    // use it.
    const auto a = [&] { return fv(l.a); };
    const auto b = [&] { return fv(l.b); };
    switch (l.op) {
      case Op::Copy: return result(a());
      // The third term is tested for null since most sums have two terms; line37_1 uses all three.
      case Op::Add: return result(a() + b() + (l.c ? fv(l.c) : 0.0));
      case Op::PlusOne: return result(a() + 1);
      case Op::Diff: return result(a() - b());
      // Stops a negative remainder from passing on as a negative gain: 100 less 130 gives 0, not
      // -30.
      case Op::Clamp: return result(std::max(0.0, a() - b()));
      case Op::Mul: return result(a() * b());
      // The test comes before the division, so missing years give "0" and not an infinite or
      // undefined value in the lines that follow.
      case Op::Quot: return b() != 0 ? result(a() / b()) : resultText("0");
      case Op::Min: return result(std::min(a(), b()));
      case Op::Tenth: return result(a() * kWorksheetFactor);
      // kGuarded is tested first, so the legal representative's form copies the value without
      // reading the box, as declareLine assumes.
      case Op::Part2: return !kGuarded || part2() ? result(a()) : resultText("0");
      // On the individual's form, a ws_line7 of 90 against 100 puts "0" on ws_line14 and
      // ws_line15, while ws_line19 still takes the 100 from ws_line10.
      case Op::Above: return !kGuarded || ws7Above10() ? result(a()) : resultText("0");
      case Op::Ws19: return result(ws7Above10() ? a() : fv("ws_line10"));
      // With 80 on line52 and 100 on line23, a ticked box gives 80 and an empty one gives 100.
      // Part 2 can lower the result but not raise it.
      case Op::WithPart2: return result(part2() ? std::min(a(), b()) : b());
      // Selects for the worksheet what WithPart2 selects for line53, so both sides of line56
      // follow the same box.
      case Op::Ws59: return result(part2() ? a() : b());
    }
  }
};

// Turns a row number into a plain function, as the calculation table needs one function pointer
// for each field and a pointer cannot carry the row.
template <DesignationBy By, std::size_t I>
void lineMethod(FormData& f) {
  // The cast is unchecked. It holds because calcTable of Designation<By> lists only the functions
  // made for that same By.
  static_cast<Designation<By>&>(f).compute(kLines[I]);
}

template <DesignationBy By>
const CalcTable& Designation<By>::calcTable() const {
  using C = Designation<By>;
  // Built on the first call and then shared by all copies of this form. The index sequence expands
  // to one entry for each row of kLines, so the table cannot miss a row or run past the end.
  static const CalcTable t = []<std::size_t... I>(std::index_sequence<I...>) {
    // These two have methods of their own, as they store text and do not fit the operations of
    // kLines.
    return CalcTable{CALC(C, SIN), CALC(C, netfile),
                     CalcEntry{calcMethodName(kLines[I].field), &lineMethod<By, I>, nullptr}...};
  }(std::make_index_sequence<std::size(kLines)>{});
  return t;
}

// The form type that goes with Designation<By>; it adds the declared sources to what FormTypeOf
// supplies.
template <DesignationBy By>
class DesignationType : public FormTypeOf<Designation<By>> {
 public:
  using FormTypeOf<Designation<By>>::FormTypeOf;
  // The explicit this-> is needed because the base class depends on the template parameter, and
  // links would not be found without it.
  void add_cal_srcs() override {
    // The source lies on the "ID" form, unlike those of the kLines rows, which are all on the same
    // copy.
    this->links("SIN", {"ID+SIN"});
    this->links("netfile", {"line9956"});
    // Passes the flag of the very class that computes the rows, so the declared sources match the
    // reads of that form.
    for (const Line& l : kLines) declareLine(*this, l, Designation<By>::kGuarded);
  }
};

}  // namespace

// Turns the choice made at run time into one of the two template instances. The caller owns the
// returned type.
std::unique_ptr<FormBase> makeDesignationType(Taxpayer& t, std::string_view name, std::string_view number,
                                              DesignationBy by) {
  // A value of `by` other than Individual leads to the legal representative's form, so a third
  // kind of filer would need a branch of its own.
  if (by == DesignationBy::Individual) return std::make_unique<DesignationType<DesignationBy::Individual>>(t, name, number);
  return std::make_unique<DesignationType<DesignationBy::LegalRepresentative>>(t, name, number);
}

}  // namespace qbl
