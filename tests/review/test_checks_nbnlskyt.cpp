// The New Brunswick, Newfoundland and Labrador, Saskatchewan and Yukon
// checks, one case per row: the province, what the return (or both returns of
// a couple) holds, the check sent alone, and the findings it records in order.
#include <gtest/gtest.h>

#include <map>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// One step in filling a return, applied in list order. With a null field the text goes unused and
// the form is just added. ret picks the return: 0 is the first, and 1 appears in rows that also
// set couple.
struct Put {
  const char* form;
  const char* field;  // nullptr: switch the form on
  const char* text = "";
  int ret = 0;
};

// Local date and time, passed to localTime in this order. Months count from 1, so {2019, 5, 1, 9,
// 0} is nine in the morning on 1 May 2019.
struct Clock {
  int y, m, d, hh, mm;
};

// Rows fill this by position, so the order of the fields matters. couple comes after clock, which
// is why couple rows must write out the default clock to reach it.
struct Case {
  const char* name;
  const char* check;
  const char* province;
  std::vector<Put> puts;
  // Full texts in the order expected. An empty list is a real expectation too: the check must
  // record nothing.
  std::vector<std::string> findings;
  Clock clock = {2018, 3, 1, 10, 0};
  bool couple = false;
};

// Finding on a line that needs a spouse. The expected text includes the line breaks and the
// leading full stops, and copy #0 of the form.
std::string spouseLine(const char* code, const char* form) {
  return std::string("Error ") + form + "#0 line" + code + ": To claim line " + code + " of " + form +
         ", you should be:\n\n. Married or living common-law (form ID); or\n. Widowed (form ID) but married or living "
         "common-law at sometime during this year (form APPENDIX)";
}
std::string trustee(const char* code, const char* form) {
  return std::string("Error ") + form + "#0 line" + code + ": Line " + code + " of form " + form +
         " cannot be claimed since the return is a pre-bankruptcy return filed by a trustee (form APPENDIX).";
}
std::string nlOnly(const char* code) {
  return std::string("Error NL428MJ#0 line") + code + ": Only NL resident can claim line " + code + " of NL428MJ.";
}
// The finding sits on the province field of ID, not on the form that should be deleted; the form
// appears in the message text alone.
std::string skOnly(const char* form) {
  return std::string("Error ID#0 dec31_province: Only SK resident can claim form ") + form +
         ". Please use menu Form->Delete to delete form " + form + ".";
}
// p is the position of the program on RC360, from 1 to 3, not its type. The field is passed
// separately because the text does not reveal it.
std::string allThree(int p, const char* field) {
  return std::string("Error RC360#0 ") + field + ": Enter all three fields for program " + std::to_string(p) +
         " for Saskatchewan graduate tuition rebate on form RC360, or none of them.";
}
// type is the kind of program entered, not its position. amount is the text as printed, with cents
// and no thousands separator, such as 6400.00.
std::string maximum(const char* field, int type, const char* amount) {
  return std::string("Error RC360#0 ") + field +
         ": Maximum Rebate for Saskatchewan graduate tuition rebate (form RC360) program type " +
         std::to_string(type) + " is:\n2017 - $" + amount;
}
// One finding for the pair: the couple rows expect this text once, although the line is filled on
// both returns.
const std::string kCouple =
    "Error NB(S12)#0 line6036: The total of line 6036 of NB(S12) on both returns can't be greater than $10,000 "
    "unless line 6089 applies to both returns.";
// For a 2017 return, three years after the end of the year is 31 December 2020. The rows stand on
// either side: 30 December at 23:59 gives nothing, 31 December at 00:01 gives this.
const std::string kYt6387 =
    "Error YT479#0 line6387: You can't claim line 6387 of YT479 after 3 years after the end of the year of the return.";
// The rows bracket the end of April 2019: 29 April gives nothing and 1 May gives this finding. No
// row covers 30 April itself.
const std::string kYt6389 =
    "Error YT479#0 line6389: You can't claim line 6389 of YT479 after 12 months after the filing due date of the "
    "return.";

const Put kSingle = {"ID", "single", "X"};
const Put kTrustee = {"APPENDIX", "preBankrupt", "X"};
// This setting decides some results: an Alberta return holding RC360 expects the Saskatchewan-only
// finding with it and nothing without it.
const Put kMj = {"ID", "self_employ_province", "MJ"};
// A married couple, each with NB(S12).
const std::vector<Put> kS12Both = {
    {"ID", "married", "X", 0}, {"NB(S12)", nullptr, "", 0}, {"NB(S12)", nullptr, "", 1}};

// Program p of RC360: its type, second and amount fields, an empty text left out.
std::vector<Put> program(const char* type, const char* second, const char* amount, int p = 1) {
  // Row p - 1 holds the type, second and amount fields of program p, so p = 2 gives line5973,
  // line5974 and line5975. p indexes the table directly and must be 1, 2 or 3.
  static constexpr const char* kFields[3][3] = {
      {"line5970", "line5971", "line5972"}, {"line5973", "line5974", "line5975"}, {"line5976", "line5977", "line5978"}};
  const auto& f = kFields[p - 1];
  // The form is added first, so RC360 is on the return even when the three texts are empty.
  std::vector<Put> out = {{"RC360", nullptr}};
  // An empty text adds no Put, which leaves the field untouched instead of writing an empty value.
  // program("2", "", "") therefore yields the form and line5970 alone, the case behind allThree.
  if (*type) out.push_back({"RC360", f[0], type});
  if (*second) out.push_back({"RC360", f[1], second});
  if (*amount) out.push_back({"RC360", f[2], amount});
  return out;
}
// Keeps the order of the parts, which matters because Puts are applied in sequence: the shared
// setup that adds the forms goes before the amounts.
std::vector<Put> concat(std::vector<std::vector<Put>> parts) {
  std::vector<Put> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<Case> cases() {
  // The NB(S12) couples test the limit from both sides: 6,000 + 5,000 = 11,000 is reported, while
  // 5,000 + 5,000 meets 10,000 exactly and passes. Ticking line6089 and line6089_2 lifts the
  // limit; line6089 and line6089_1 with a non-resident spouse do not. A lone return with 11,000
  // expects nothing.
  return {
      {"NB single claiming line 6156", "EPSNB428", "NB", {kSingle, {"NB428", "line6156", "100"}},
       {spouseLine("6156", "NB428")}},
      {"NB married claiming line 6156", "EPSNB428", "NB", {{"ID", "married", "X"}, {"NB428", "line6156", "100"}}, {}},
      {"NB widowed, married again this year",
       "EPSNB428",
       "NB",
       {{"ID", "widowed", "X"}, {"APPENDIX", "marriedThisYear", "X"}, {"NB428", "line6156", "100"}},
       {}},
      {"NB widowed only", "EPSNB428", "NB", {{"ID", "widowed", "X"}, {"NB428", "line6156", "100"}},
       {spouseLine("6156", "NB428")}},
      {"NB not resident: nothing", "EPSNB428", "ON", {kSingle, {"NB428", "line6156", "100"}}, {}},
      {"NB trustee on both lines, single",
       "EPSNB428",
       "NB",
       {kSingle, kTrustee, {"NB428", "line6156", "100"}, {"NB428", "line6157", "50"}},
       {spouseLine("6156", "NB428"), trustee("6156", "NB428"), trustee("6157", "NB428")}},
      {"NB couple 6,000 + 5,000",
       "EPSNB428",
       "NB",
       concat({kS12Both, {{"NB(S12)", "line6036", "6000", 0}, {"NB(S12)", "line6036", "5000", 1}}}),
       {kCouple},
       {2018, 3, 1, 10, 0},
       true},
      {"NB couple 5,000 + 5,000",
       "EPSNB428",
       "NB",
       concat({kS12Both, {{"NB(S12)", "line6036", "5000", 0}, {"NB(S12)", "line6036", "5000", 1}}}),
       {},
       {2018, 3, 1, 10, 0},
       true},
      {"NB couple over, line 6089 on both returns",
       "EPSNB428",
       "NB",
       concat({kS12Both,
               {{"NB(S12)", "line6036", "6000", 0},
                {"NB(S12)", "line6036", "5000", 1},
                {"NB(S12)", "line6089", "X", 0},
                {"NB(S12)", "line6089_2", "X", 1}}}),
       {},
       {2018, 3, 1, 10, 0},
       true},
      {"NB couple over, line 6089 on both, spouse non-resident",
       "EPSNB428",
       "NB",
       concat({kS12Both,
               {{"NB(S12)", "line6036", "6000", 0},
                {"NB(S12)", "line6036", "5000", 1},
                {"NB(S12)", "line6089", "X", 0},
                {"NB(S12)", "line6089_1", "X", 1},
                {"APPENDIX", "spouseNonResident", "X", 1}}}),
       {kCouple},
       {2018, 3, 1, 10, 0},
       true},
      {"NB single return over $10,000", "EPSNB428", "NB", {{"NB(S12)", nullptr}, {"NB(S12)", "line6036", "11000"}},
       {}},
      {"NL single, trustee",
       "EPSNL428",
       "NL",
       {kSingle, kTrustee, {"NL428", "line6186", "100"}, {"NL428", "line6187", "100"}},
       {spouseLine("6186", "NL428"), trustee("6186", "NL428"), trustee("6187", "NL428")}},
      {"NL common-law", "EPSNL428", "NL", {{"ID", "common_law", "X"}, {"NL428", "line6186", "100"}}, {}},
      {"NL lines claimed from Alberta with NL income",
       "EPSNL428MJ",
       "AB",
       {kMj, {"T2203", "line5210", "1000"}, {"NL428MJ", "line6186", "100"}, {"NL428MJ", "line6187", "100"}},
       {nlOnly("6186"), nlOnly("6187")}},
      {"NL lines claimed from Alberta, no NL income", "EPSNL428MJ", "AB", {kMj, {"NL428MJ", "line6186", "100"}}, {}},
      {"NL lines claimed by an NL resident",
       "EPSNL428MJ",
       "NL",
       {kMj, {"T2203", "line5210", "1000"}, {"NL428MJ", "line6186", "100"}},
       {}},
      {"SK: nothing", "EPSSK428", "SK", {}, {}},
      {"YT 6387 on 31 December 2020 after midnight",
       "EPSYT479",
       "YT",
       {{"YT479", "line6387", "100"}},
       {kYt6387},
       {2020, 12, 31, 0, 1}},
      {"YT 6387 on 30 December 2020", "EPSYT479", "YT", {{"YT479", "line6387", "100"}}, {}, {2020, 12, 30, 23, 59}},
      {"YT 6389 on 1 May 2019", "EPSYT479", "YT", {{"YT479", "line6389", "100"}}, {kYt6389}, {2019, 5, 1, 9, 0}},
      {"YT 6389 on 29 April 2019", "EPSYT479", "YT", {{"YT479", "line6389", "100"}}, {}, {2019, 4, 29, 9, 0}},
      {"RC360 type 2 at its maximum", "EPSRC360", "SK", program("2", "1", "6400"), {}},
      {"RC360 type 2 below its maximum", "EPSRC360", "SK", program("2", "1", "5000"),
       {maximum("line5972", 2, "6400.00")}},
      {"RC360 type 4 above its maximum", "EPSRC360", "SK", program("4", "1", "25000"),
       {maximum("line5972", 4, "20000.00")}},
      {"RC360 only the type", "EPSRC360", "SK", program("2", "", ""), {allThree(1, "line5970")}},
      {"RC360 program 2 without program 1", "EPSRC360", "SK", program("1", "1", "3000", 2),
       {"Error RC360#0 line5970: Please first use fields for program 1 on form RC360."}},
      {"RC360 program 3 without 1 and 2",
       "EPSRC360",
       "SK",
       program("3", "1", "15000", 3),
       {"Error RC360#0 line5970: Please first use fields for program 1 on form RC360.",
        "Error RC360#0 line5973: Please first use fields for program 2 on form RC360."}},
      {"RC360 type 7 is reported, not held to any maximum",
       "EPSRC360",
       "SK",
       concat({program("1", "1", "3000"), program("7", "1", "500", 2)}),
       {"Error RC360#0 line5973: Program type for program 2 on form RC360 must be 1, 2, 3 or 4."}},
      {"RC360 kept by an Alberta MJ filer", "EPSRC360", "AB", concat({{kMj}, program("9", "", "")}),
       {skOnly("RC360")}},
      {"RC360 kept by an Alberta filer, not MJ", "EPSRC360", "AB", program("9", "", ""), {}},
      {"T1284 kept by an Alberta MJ filer", "EPST1284", "AB", {kMj, {"T1284", nullptr}}, {skOnly("T1284")}},
      {"T1284 kept by an SK MJ filer", "EPST1284", "SK", {kMj, {"T1284", nullptr}}, {}},
  };
}

// A fresh engine for each row keeps forms and findings of one case out of the next.
TEST(NbNlSkYtChecks, EachCaseRecordsItsFindingsInOrder) {
  for (const Case& c : cases()) {
    // Adds the row name to a failure message, since all rows share the same assertions.
    SCOPED_TRACE(c.name);
    ReviewEngine r({});
    // Set before the check runs, because the two Yukon deadlines depend on the current time.
    r.now = localTime(c.clock.y, c.clock.m, c.clock.d, c.clock.hh, c.clock.mm);
    // The arguments run value, field, form here, the reverse of the form, field, text order of
    // r.put below.
    r.e.setFieldValue(c.province, "dec31_province", "ID");
    // Must come before the Puts, as those with ret = 1 address the second return.
    if (c.couple) r.e.addSpouseReturn();
    for (const Put& p : c.puts) {
      if (!p.field)
        r.e.tp(p.ret).addForm(p.form);
      else
        r.put(p.form, p.field, p.text, 0, p.ret);
    }
    // A wrong province would make the findings meaningless, so this ends the whole test, later
    // rows included.
    ASSERT_EQ(r.e.currProvince, c.province);
    // Compares the full lists: a missing, extra, reworded or swapped finding fails the row, and
    // the loop still goes on to the next.
    EXPECT_EQ(r.run(c.check), c.findings);
  }
}

}  // namespace
}  // namespace qbl::reviewtest
