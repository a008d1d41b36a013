// The principal-residence designations T2091(IND) and T1255: the gain the
// designation does not shelter, part 2 and the worksheet, what the copy files
// and prints, Schedule 3 line 158 and the schedule map's lines 9954 to 9956,
// and the eight lines on which the legal representative's form differs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "efile/fieldmaps.h"
#include "forms/statements/statementdata.h"
#include "review/checks.h"
#include "review/reviewbook.h"
#include "tests/forms/test_t1_fixture.h"

namespace qbl::t1test {
namespace {

constexpr const char* kT2091 = "T2091(IND)";
constexpr const char* kT1255 = "T1255";

using Entries = std::vector<std::pair<const char*, const char*>>;

// Shared helpers that type into a chosen copy and read it back as a number, as stored text or
// through the copy's accessors. The copy index starts at 0.
class DesignationTest : public T1Test {
 protected:
  // Copy `copy` of the form (made when missing) takes the entries as typed.
  void fill(const char* form, const Entries& entries, int copy = 0) {
    // The count is one more than the index, so filling copy 1 also makes copy 0. Entries made by
    // an earlier fill stay, which lets a test change one field at a time.
    copies(form, copy + 1);
    for (const auto& [field, text] : entries) {
      FieldData* f = e->findField(field, form, copy, 0);
      // A fatal assertion here leaves only this helper; the calling test goes on.
      ASSERT_NE(f, nullptr) << form << " " << field;
      EXPECT_TRUE(e->enterValue(*f, text).accepted) << form << " " << field << " " << text;
    }
  }
  double num(const char* form, std::string_view field, int copy = 0) { return e->getNum(field, form, copy, 0); }
  std::string text(const char* form, std::string_view field, int copy = 0) {
    // A missing field reads as "(none)", so it can't be mistaken for a field that exists and is
    // empty.
    const FieldData* f = e->findField(field, form, copy, 0);
    return f ? f->value.str() : "(none)";
  }
  std::string accessor(const char* form, std::string_view name, int copy = 0) {
    // The accessor's shown text can differ from the stored number, as with "03" for 3. "(none)"
    // means that the call gave no result, which differs from an empty answer.
    const auto a = statements::callAccessor(*e->tp(0).form(form)->copy(copy), name);
    return a ? a->shown() : "(none)";
  }
  int printNum(const char* form, int copy = 0) { return e->tp(0).form(form)->copy(copy)->printNum(); }
};

// 3 designated years of 5: the gain of 200,000 is sheltered by 4/5, 160,000.
const Entries kHouse = {{"line1", "3"}, {"line4", "5"}, {"line7", "500000"}, {"line9", "300000"}};

TEST_F(DesignationTest, PartOneSheltersTheDesignatedShareOfTheGain) {
  for (const char* form : {kT2091, kT1255}) {
    SCOPED_TRACE(form);
    fresh();
    fill(form, kHouse);
    const std::pair<const char*, double> want[] = {
        {"line9956", 3},   {"line3", 3},         {"line6", 5},        {"line17", 200000}, {"line19", 4},
        {"line20", 800000}, {"line21", 5},       {"line22", 160000},  {"line23", 40000},  {"line53", 40000},
        {"line54", 40000}, {"line55", 0},        {"line56", 40000},
    };
    for (const auto& [field, v] : want) EXPECT_NEAR(num(form, field), v, 0.005) << field;
    EXPECT_EQ(text(form, "netfile"), "2");
    // The accessor pads the year count to two digits.
    EXPECT_EQ(accessor(form, "line9956"), "03");
    EXPECT_EQ(printNum(form), 0);
    EXPECT_NEAR(num("S3", "line158"), 40000, 0.005);
  }
}

// Each line's shape, on round figures a preparer can check.
// A property owned 5 years with nothing designated still shelters 1/5 of its
// gain of 200,000 (the "1 plus" of line 19), on the form's first copy and on
// one added later, and reading the return back changes nothing.
TEST_F(DesignationTest, ANewCopyWithNoDesignatedYearsSheltersOneYear) {
  // line1 is left out on purpose: the count of designated years is blank, not a typed 0.
  const Entries noYears = {{"line4", "5"}, {"line7", "500000"}, {"line9", "300000"}};
  for (const char* form : {kT2091, kT1255})
    for (int copy : {0, 1}) {
      SCOPED_TRACE(std::string(form) + " copy " + std::to_string(copy));
      fresh();
      fill(form, noYears, copy);
      EXPECT_DOUBLE_EQ(num(form, "line19", copy), 1);
      EXPECT_DOUBLE_EQ(num(form, "line28", copy), 1);
      EXPECT_DOUBLE_EQ(num(form, "line22", copy), 40000);
      EXPECT_DOUBLE_EQ(num(form, "line23", copy), 160000);
      EXPECT_DOUBLE_EQ(num("S3", "line158"), 160000);
      // A full recalculation returning 0 shows that the amounts had already settled as the entries
      // were typed.
      EXPECT_EQ(e->recalculateAll(), 0);
    }
}

// Every case starts on a new return and lists only the lines it is about, so a failure points to
// one rule of the form.
TEST_F(DesignationTest, LinesByCase) {
  struct Case {
    const char* what;
    Entries entries;
    std::vector<std::pair<const char*, double>> want;
  };
  const Case cases[] = {
      {"designated years plus 1 reach the years owned: all sheltered",
       {{"line1", "4"}, {"line4", "5"}, {"line7", "500000"}, {"line9", "300000"}},
       {{"line22", 200000}, {"line23", 0}, {"line56", 0}}},
      {"no years owned: nothing sheltered",
       {{"line1", "3"}, {"line7", "500000"}, {"line9", "300000"}},
       {{"line21", 0}, {"line22", 0}, {"line23", 200000}}},
      {"costs above the proceeds: no gain",
       {{"line1", "1"}, {"line4", "5"}, {"line7", "100"}, {"line8", "60"}, {"line9", "50"}},
       {{"line16", 110}, {"line17", 0}, {"line23", 0}}},
      {"part 2: a fair market value below the cost stays negative until clamped",
       {{"part2", "X"}, {"line1", "1"}, {"line11", "900"}, {"line10", "1000"}, {"line5", "2"}},
       {{"line26", -100}, {"line27", -100}, {"line28", 2}, {"line29", -200}, {"line31", -100}, {"line32", 0}}},
      {"part 2 empty: its amounts are 0, its counts follow",
       {{"line1", "2"}, {"line4", "6"}, {"line5", "3"}, {"line7", "500"}, {"line11", "900"}, {"line10", "100"}},
       {{"line24", 0}, {"line26", 0}, {"line28", 3}, {"line30", 3}, {"line40", 2}, {"line42", 6}, {"line45", 900},
        {"line46", 500}, {"line47", 400}, {"line52", 0}}},
      {"part 2 filled: the lesser of the two results",
       {{"part2", "X"}, {"line1", "1"}, {"line4", "4"}, {"line5", "2"}, {"line7", "500000"}, {"line9", "100000"},
        {"line10", "100000"}, {"line11", "300000"}},
       // part 1: 400,000 less 400,000 x 2/6; part 2: 200,000 less 200,000 x 2/2 (0),
       // plus 500,000 less 300,000 less 200,000 x 1/4 (150,000).
       {{"line23", 266666.67}, {"line32", 0}, {"line44", 150000}, {"line52", 150000}, {"line53", 150000}}},
      {"worksheet: line 7 above line 10",
       {{"ws_line7", "120000"}, {"ws_line10", "100000"}},
       {{"ws_line14", 100000}, {"ws_line15", 120000}, {"ws_line16", 110000}, {"ws_line17", 10000},
        {"ws_line18", 90000}, {"ws_line19", 90000}}},
      {"worksheet: line 19 holds whole units",
       {{"ws_line7", "1234.57"}, {"ws_line10", "1234.56"}},
       {{"ws_line18", 1234.56}, {"ws_line19", 1235}, {"ws_line37", 1235}, {"ws_line49", 1235}}},
      {"worksheet: a reduction capped by line 65 and spread by lines 60 and 62",
       {{"line1", "1"}, {"line4", "4"}, {"line7", "300000"}, {"line9", "100000"}, {"ws_line7", "50000"},
        {"ws_line10", "60000"}, {"ws_line8", "20000"}, {"ws_line13", "30000"}, {"ws_line60", "1"},
        {"ws_line62", "4"}},
       // 60,000 less 20,000 = 40,000, less 40,000 x 2/4: 20,000; less a quarter: 15,000.
       {{"ws_line19", 60000}, {"ws_line27", 20000}, {"ws_line59", 20000}, {"ws_line63", 5000},
        {"ws_line64", 15000}, {"ws_line66", 15000}, {"line23", 100000}, {"line55", 15000}, {"line56", 85000}}},
      {"worksheet: nothing on line 65, no reduction",
       {{"ws_line7", "50000"}, {"ws_line10", "60000"}, {"ws_line8", "20000"}},
       {{"ws_line64", 40000}, {"ws_line66", 0}, {"line55", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    // These cases run on T2091(IND) only; the T1255 is compared with it in a later test.
    fill(kT2091, c.entries);
    for (const auto& [field, v] : c.want) EXPECT_NEAR(num(kT2091, field), v, 0.005) << field;
  }
}

// Filling part 2 and clearing it again brings line 23 back.
TEST_F(DesignationTest, Part2SwitchesLine53) {
  fill(kT2091, {{"line1", "1"}, {"line4", "4"}, {"line5", "2"}, {"line7", "500000"}, {"line9", "100000"},
                {"line10", "100000"}, {"line11", "150000"}});
  EXPECT_NEAR(num(kT2091, "line53"), 266666.67, 0.005);
  // Only the switch changes. Part 2 then gives 150,000 - 100,000, fully sheltered, plus 350,000 -
  // 350,000 x 1/4 = 262,500, which is the lesser result.
  fill(kT2091, {{"part2", "X"}});
  EXPECT_NEAR(num(kT2091, "line24"), 150000, 0.005);
  EXPECT_NEAR(num(kT2091, "line53"), std::min(266666.67, num(kT2091, "line52")), 0.005);
  EXPECT_LT(num(kT2091, "line53"), 266666.67);
  fill(kT2091, {{"part2", ""}});
  EXPECT_NEAR(num(kT2091, "line24"), 0, 0.005);
  EXPECT_NEAR(num(kT2091, "line53"), 266666.67, 0.005);
}

// The legal representative's form shows its part 2 and worksheet lines 14 and
// 15 whatever the switches; the results are the individual's.
TEST_F(DesignationTest, LegalRepresentativeShowsTheSwitchedLines) {
  const Entries entries = {{"line1", "2"}, {"line4", "5"}, {"line5", "1"}, {"line7", "400000"},
                           {"line8", "10000"}, {"line9", "150000"}, {"line10", "200000"}, {"line11", "250000"},
                           {"line12", "5000"}, {"ws_line7", "1000"}, {"ws_line10", "2000"}};
  fill(kT2091, entries);
  fill(kT1255, entries);
  const std::pair<const char*, double> shown[] = {
      {"line24", 250000}, {"line25", 200000}, {"line33", 400000}, {"line34", 250000},
      {"line35", 5000},   {"line36", 10000},  {"ws_line14", 2000}, {"ws_line15", 1000},
  };
  for (const auto& [field, v] : shown) {
    SCOPED_TRACE(field);
    EXPECT_NEAR(num(kT1255, field), v, 0.005);
    // The individual's form holds a stored "0" on these lines, not an empty text.
    EXPECT_EQ(text(kT2091, field), "0");
  }
  // Lines worked out from the shown ones follow them on this form: 250,000 - 200,000 = 50,000, and
  // 110% of 2,000 is 2,200.
  EXPECT_NEAR(num(kT1255, "line26"), 50000, 0.005);
  EXPECT_NEAR(num(kT1255, "ws_line16"), 2200, 0.005);
  for (const char* field : {"line23", "line53", "line56", "ws_line19", "ws_line66", "line9956", "netfile"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(text(kT1255, field), text(kT2091, field));
  }
  EXPECT_NEAR(num(kT1255, "line53"), num(kT1255, "line23"), 0.005);
  // With part 2 filled and line 7 above line 10 the two forms agree on every line.
  fill(kT2091, {{"part2", "X"}, {"ws_line7", "3000"}});
  fill(kT1255, {{"part2", "X"}, {"ws_line7", "3000"}});
  // Walking through the copy's own field list covers lines that no test names, including fields
  // added later.
  for (const FieldData* f : e->tp(0).form(kT2091)->copy(0)->fieldDatas) {
    SCOPED_TRACE(f->fieldName);
    EXPECT_NEAR(num(kT1255, f->fieldName), num(kT2091, f->fieldName), 0.005);
  }
  // Part 1 leaves 240,000 - 240,000 x 3/6 = 120,000. In part 2 the 50,000 is fully sheltered, and
  // 400,000 - 250,000 - 5,000 - 10,000 = 135,000, less 2/5 of it, is 81,000, the lesser of the
  // two.
  EXPECT_NEAR(num(kT2091, "line56"), 81000, 0.005);
  // Schedule 3 adds both forms' results.
  EXPECT_NEAR(num("S3", "line158"), 2 * num(kT2091, "line56"), 0.005);
}

// Copies are independent, and a copy's result is never negative.
TEST_F(DesignationTest, Schedule3AddsEveryCopy) {
  // Copy 0 gives 40,000. Copy 1 has a gain of 40,000 with 2 of 4 years sheltered, so it gives
  // 20,000, and the schedule shows 60,000.
  fill(kT2091, kHouse);
  fill(kT2091, {{"line1", "1"}, {"line4", "4"}, {"line7", "50000"}, {"line9", "10000"}}, 1);
  EXPECT_NEAR(num(kT2091, "line56", 1), 20000, 0.005);
  EXPECT_NEAR(num("S3", "line158"), 60000, 0.005);
}

// The copy's e-filing rows, its accessors and its print count.
TEST_F(DesignationTest, FilingAccessorsAndPrintCount) {
  copies(kT2091, 1);
  // The filing rows are reached through FormDataSFD, so the cast and the row count are checked
  // before anything is read by index.
  const auto* sfd = dynamic_cast<const FormDataSFD*>(e->tp(0).form(kT2091)->copy(0));
  ASSERT_NE(sfd, nullptr);
  ASSERT_EQ(sfd->fieldCount, 3);
  const std::vector<std::vector<std::string>> rows = {
      {"9954", "$", "(line9954)"}, {"9955", "$", "(line9955)"}, {"9956", "A", "$line9956"}};
  // Rows are compared by position, so their order is part of what is checked.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ((std::vector<std::string>{sfd->getNetfileFieldName(i), sfd->getNetfileFieldType(i),
                                        sfd->getNetfileFieldValueType(i)}),
              rows[i]);
  // No years: nothing filed, nothing printed.
  EXPECT_EQ(accessor(kT2091, "line9956"), "");
  EXPECT_EQ(text(kT2091, "netfile"), "");
  EXPECT_EQ(printNum(kT2091), -1);
  fill(kT2091, {{"line1", "12"}, {"line2", "3"}});
  EXPECT_EQ(accessor(kT2091, "line9956"), "15");
  EXPECT_EQ(text(kT2091, "netfile"), "2");
  fill(kT2091, {{"line1", ""}, {"line2", ""}});
  EXPECT_EQ(text(kT2091, "netfile"), "");

  const std::string sixty(60, 'a');
  struct Street {
    std::string entered, street1, street_address;
  };
  // The 61st character tells a cut from a plain copy: street1 keeps the first 60 characters and
  // street_address the first 30. A short address comes through both unchanged.
  const Street streets[] = {{sixty, sixty, sixty.substr(0, 30)},
                            {sixty + "b", sixty, sixty.substr(0, 30)},
                            {"12 Main St", "12 Main St", "12 Main St"}};
  for (const Street& s : streets) {
    SCOPED_TRACE(s.entered.size());
    // Stored directly, without the entry call, so the accessor alone decides what becomes of an
    // overlong text.
    e->findField("street1", kT2091, 0, 0)->setFieldValue(s.entered);
    EXPECT_EQ(accessor(kT2091, "street1"), s.street1);
    EXPECT_EQ(accessor(kT2091, "street_address"), s.street_address);
  }
  // Only the exact codes CAN and USA count. Lower case, the full name and an empty field all
  // answer NO.
  const std::pair<const char*, const char*> countries[] = {
      {"CAN", "YES"}, {"USA", "YES"}, {"can", "NO"}, {"Canada", "NO"}, {"", "NO"}};
  for (const auto& [country, answer] : countries) {
    SCOPED_TRACE(country);
    e->findField("country1", kT2091, 0, 0)->setFieldValue(country);
    EXPECT_EQ(accessor(kT2091, "IsCanUsa"), answer);
  }
}

// The schedule map's lines 9954 to 9956: the first T1255 copy when it holds
// a gain, else the first T2091(IND) copy.
TEST_F(DesignationTest, ScheduleLinesComeFromTheRepresentativeWhenItHoldsAGain) {
  // Calls the map's method by name, as text. The reference cast throws if the copy is not a
  // MapCopy, so a wrong type can't pass as "(none)".
  auto line = [&](const char* name) {
    const std::optional<std::string> v =
        dynamic_cast<efile::MapCopy&>(*e->tp(0).form("Sfield")->copy(0)).callMethod(name);
    return v.value_or("(none)");
  };
  fill(kT2091, {{"line9954", "350000"}, {"line9955", "2005"}, {"line1", "3"}, {"line4", "5"}, {"line7", "500000"},
                {"line9", "300000"}});
  // This T1255 has its three lines but no proceeds, hence no gain, so its values must not displace
  // those of T2091(IND).
  fill(kT1255, {{"line9954", "200000"}, {"line9955", "1999"}, {"line1", "10"}, {"line4", "20"}});
  EXPECT_EQ(line("line9954"), "350000.00");
  EXPECT_EQ(line("line9955"), "2005.00");
  EXPECT_EQ(line("line9956"), "3.00");
  // Now 200,000 less 11/20 of it leaves 90,000. All three lines must switch together, so that a
  // filing never mixes the date and proceeds of one form with the years of the other.
  fill(kT1255, {{"line7", "300000"}, {"line9", "100000"}});  // a gain on the representative's form
  EXPECT_GT(num(kT1255, "line56"), 0);
  EXPECT_EQ(line("line9954"), "200000.00");
  EXPECT_EQ(line("line9955"), "1999.00");
  EXPECT_EQ(line("line9956"), "10.00");
}

// The review asks for the three filed lines of every copy, on the form's name.
TEST_F(DesignationTest, ReviewAsksForTheFiledLines) {
  for (const char* form : {kT2091, kT1255}) {
    SCOPED_TRACE(form);
    fresh();
    fill(form, {{"line9954", "350000"}, {"line9955", "2005"}});
    review::ReviewBook book(*e);
    // This compares addresses, not text. It holds because the loop takes its values from the same
    // constants; a form name from elsewhere would need a string comparison.
    const review::CheckFn check = review::findCheck(form == kT2091 ? "EPST2091_IND_" : "EPST1255");
    ASSERT_NE(check, nullptr);
    check(book);
    // Exactly one item shows that the two filled lines raise nothing, and the fatal check guards
    // the indexing below.
    ASSERT_EQ(book.items().size(), 1u);
    EXPECT_EQ(book.items()[0].message, "Please enter line 9956 on form " + std::string(form) + ".");
    EXPECT_EQ(book.items()[0].field, "line9956");
  }
}

}  // namespace
}  // namespace qbl::t1test
