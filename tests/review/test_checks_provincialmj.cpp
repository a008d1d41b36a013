// The multiple-jurisdiction provincial checks, one case per row: the province
// of residence, what the return holds, the check sent alone, and the findings
// it records in order, on the real multiple-jurisdiction forms.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// Members are built in declaration order and destroyed in reverse, so platform must stay above e,
// which keeps its address in the config, and e above book, which is constructed from it.
struct MjEngine {
  HeadlessPlatform platform;
  Engine e;
  review::ReviewBook book{e};

  // The clock is pinned to March 1, 2018 at 10:00, so a rule that looks at the date gives the same
  // answer on each run. The forms come from the source tree's data directory, and startUp() has to
  // run before a test looks up a field.
  MjEngine()
      : e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                       .platform = &platform,
                       .clock = [] { return localTime(2018, 3, 1, 10, 0); }}) {
    e.startUp();
    e.initDone = true;
  }
};

// One entry typed into the return, always as text, even for amounts. The order here is form,
// field, text, while setFieldValue takes text, field, form.
struct Put {
  const char* form;
  const char* field;
  const char* text;
};

// The findings are compared as whole strings and in order, so a row lists exactly what the check
// records; an empty list means the check must stay silent.
struct Case {
  const char* name;
  const char* check;
  const char* province;
  std::vector<Put> puts;
  std::vector<std::string> findings;
};

std::string only(const char* p, const char* code, const char* form) {
  return std::string("Error ") + form + "#0 line" + code + ": Only " + p + " resident can claim line " + code +
         " of " + form + ".";
}
std::string line340(const char* field, const char* code, const char* form) {
  return std::string("Error ") + form + "#0 " + field + ": Line " + code + " of " + form +
         " can't be greater than line 340 of S9.";
}
// The line break inside the message is part of the expected text, since the comparison is on the
// whole string.
std::string farming(const char* field, const char* code, const char* form) {
  return std::string("Error ") + form + "#0 " + field + ": To claim line " + code + " of " + form +
         ", farming income on line 141 of T1 is needed.\nIf you are married and your spouse is self-employed, "
         "designate it on form ID.";
}
// The index only picks the field, so child(2, ...) expects the finding on child2_year; the message
// itself does not name the child.
std::string child(int i, const char* form) {
  return std::string("Error ") + form + "#0 child" + std::to_string(i) + "_year: You can only claim line 6372 of " +
         form + " for child under 6 years old.";
}

const Put kMj = {"ID", "self_employ_province", "MJ"};
// Added to rows that should not meet the farming rule, so that only the rule under test can record
// something.
const Put kFarm = {"T1", "line141", "5000"};

std::vector<Case> cases() {
  return {
      {"single province ON: nothing",
       "EPSON428MJ",
       "AB",
       {{"ID", "self_employ_province", "ON"}, {"T2203", "line5215", "1000"}, {"ON428MJ", "line6097", "100"}},
       {}},
      {"AB resident with ON income claims 6097",
       "EPSON428MJ",
       "AB",
       {kMj, {"T2203", "line5215", "1000"}, {"ON428MJ", "line6097", "100"}},
       {only("ON", "6097", "ON428MJ")}},
      {"AB resident without ON income", "EPSON428MJ", "AB", {kMj, {"ON428MJ", "line6097", "100"}}, {}},
      {"AB resident, every ON line; 6098 over S9 line 340, no farming",
       "EPSON428MJ",
       "AB",
       {kMj,
        {"T2203", "line5215", "1000"},
        {"ON428MJ", "line6097", "1"},
        {"ON428MJ", "line6098", "300"},
        {"ON428MJ", "line6269", "1"},
        {"S9", "line340", "200"}},
       {only("ON", "6097", "ON428MJ"), only("ON", "6098", "ON428MJ"), only("ON", "6269", "ON428MJ"),
        line340("line6098", "6098", "ON428MJ"), farming("line6098", "6098", "ON428MJ")}},
      {"ON resident: the line-340 and farming rules only",
       "EPSON428MJ",
       "ON",
       {kMj, {"T2203", "line5215", "1000"}, {"ON428MJ", "line6098", "300"}, {"S9", "line340", "200"}},
       {line340("line6098", "6098", "ON428MJ"), farming("line6098", "6098", "ON428MJ")}},
      {"ON resident farming within line 340",
       "EPSON428MJ",
       "ON",
       {kMj, kFarm, {"T2203", "line5215", "1000"}, {"ON428MJ", "line6098", "200"}, {"S9", "line340", "200"}},
       {}},
      {"BC line 5898 over line 340 from Alberta",
       "EPSBC428MJ",
       "AB",
       {kMj, kFarm, {"T2203", "line5219", "1000"}, {"T2203", "BC_line5898", "300"}, {"S9", "line340", "200"}},
       {line340("BC_line5898", "5898", "T2203")}},
      {"BC line 5898 without farming income",
       "EPSBC428MJ",
       "AB",
       {kMj, {"T2203", "line5219", "1000"}, {"T2203", "BC_line5898", "100"}, {"S9", "line340", "200"}},
       {farming("BC_line5898", "5898", "T2203")}},
      {"NS lines from Alberta and a child born six years before",
       "EPSNS428MJ",
       "AB",
       {kMj,
        kFarm,
        {"T2203", "line5212", "1000"},
        {"NS428MJ", "line6099", "1"},
        {"NS428MJ", "line6228", "1"},
        {"NS428MJ", "child2_year", "2011"},
        {"NS428MJ", "child2_month1", "12"},
        {"NS428MJ", "child3_year", "2012"},
        {"NS428MJ", "child3_month1", "12"}},
       // Line 6195 starts at its full amount on every NS428MJ: claimed here too.
       {only("NS", "6099", "NS428MJ"), only("NS", "6195", "NS428MJ"), only("NS", "6228", "NS428MJ"),
        child(2, "NS428MJ")}},
      {"NU line 6229 from Alberta",
       "EPSNU428MJ",
       "AB",
       {kMj, {"T2203", "line5223", "1000"}, {"NU428MJ", "line6229", "100"}},
       {only("NU", "6229", "NU428MJ")}},
      {"NU resident", "EPSNU428MJ", "NU", {kMj, {"T2203", "line5223", "1000"}, {"NU428MJ", "line6229", "100"}}, {}},
      {"PE lines from Alberta; a child born six years before counts",
       "EPSPE428MJ",
       "AB",
       {kMj,
        {"T2203", "line5211", "1000"},
        {"PE428MJ", "line6099", "1"},
        {"PE428MJ", "line6339", "1"},
        {"PE428MJ", "line6342", "1"},
        {"PE428MJ", "child1_year", "2011"},
        {"PE428MJ", "child1_months", "12"},
        {"PE428MJ", "child2_year", "2010"},
        {"PE428MJ", "child2_months", "12"}},
       {only("PE", "6099", "PE428MJ"), only("PE", "6339", "PE428MJ"), only("PE", "6342", "PE428MJ"),
        child(2, "PE428MJ")}},
  };
}

TEST(ProvincialMjChecks, EachCaseRecordsItsFindingsInOrder) {
  for (const Case& c : cases()) {
    // Adds the row's name to failure messages, which otherwise would point at the same few lines
    // for each row.
    SCOPED_TRACE(c.name);
    // A new engine for each row, so no entry or finding carries over from the row before.
    MjEngine r;
    r.e.setFieldValue(c.province, "dec31_province", "ID");
    for (const Put& p : c.puts) {
      // Stops on a form or field name the engine does not know, so a misspelt row cannot pass by
      // entering nothing. An ASSERT leaves the whole test, so the rows after it do not run.
      ASSERT_TRUE(r.e.findField(p.field, p.form, 0)) << p.form << " " << p.field;
      r.e.setFieldValue(p.text, p.field, p.form);
    }
    // The residence was only entered as a field on ID; this confirms that the engine's current
    // province followed it before a residence rule is judged.
    ASSERT_EQ(r.e.currProvince, c.province);
    // Has to come after the entries and before the check, so that the list compared below holds
    // only what the check itself adds.
    r.book.clearReviewList();
    const review::CheckFn fn = review::findCheck(c.check);
    // The function is looked up by name and called through the pointer, so an unknown name must
    // stop here and not reach the call.
    ASSERT_NE(fn, nullptr);
    fn(r.book);
    std::vector<std::string> out;
    for (const review::ReviewItem& i : r.book.items()) out.push_back(ReviewEngine::line(i));
    // EXPECT, not ASSERT: a mismatch is reported and the remaining rows still run.
    EXPECT_EQ(out, c.findings);
  }
}

}  // namespace
}  // namespace qbl::reviewtest
