// The allocation checks and the multiple-jurisdiction provincial checks on
// the real T2203 and 428MJ forms: the preparer types the allocation, the
// form works out column 4, and the checks read what it computed.
#include <gtest/gtest.h>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// These constants hold the message alone. The form and field are put in front by on() or in the
// test, and the severity is left out because findings() strips it.
const char* const kJ1 = "Do not complete Form T2203 UNLESS the province or territory of self-employment (form ID) is MJ.";
const char* const kJ2 =
    "When the province or territory of self-employment (form ID) is MJ, an entry is required in at least one of the "
    "lines at column 4 of T2203.";
const char* const kJ3 =
    "When the province of residence on December 31 is Quebec (form ID), field 5222 of T2203 cannot have an entry as "
    "any business income earned outside Canada must be allocated to Quebec.";
const char* const kJ4 =
    "When the province or territory of self-employment is MJ (form ID), at least one of fields 122, 135, 137, 139, "
    "141 and/or 143 on form T1 is required.";
const char* const kJ5 =
    "The total income allocated to all jurisdictions at column 4 of T2203 must be equal to line 1 of T2203.";
// The province code goes in twice, as the residence and as the column to fill. An entered 0
// satisfies this check, while an empty column does not.
std::string j7(const std::string& p) {
  return "Your province of resident on Dec. 31 on form ID is " + p +
         ".\nYou need to enter self-employment income allocated to " + p +
         " in column 2 of T2203. Enter 0 in column 2 if you have no self-employment income or have self-employment "
         "loss.";
}

// Adds shorthands to the review engine for setting up an allocation. Amounts go in through
// typed(), which also requires that the entry is accepted, so a refused value fails at its own
// line and not later as a puzzling finding.
struct T2203Review : ReviewEngine {
  T2203Review() : ReviewEngine({}) {}
  // Findings as "FORM#N FIELD: message", errors only (all of these are).
  std::vector<std::string> findings(std::string_view check) {
    std::vector<std::string> out;
    // Cuts the text up to and including the first space, which is the severity: "Error T2203#0
    // line5222: ..." becomes "T2203#0 line5222: ...".
    for (std::string s : run(check)) out.push_back(s.substr(s.find(' ') + 1));
    return out;
  }
  void typed(const std::string& form, const std::string& field, const std::string& text) {
    EXPECT_EQ(enter(form, field, text), "") << form << " " << field;
  }
  // A resident of the province with business income of 10,000 on T2125.
  void business(const std::string& province, bool mj = true) {
    // With mj false the province of self-employment stays empty, the state in which T2203 should
    // not be filled in. T2125 is added before its fields are typed.
    typed("ID", "dec31_province", province);
    if (mj) typed("ID", "self_employ_province", "MJ");
    add("T2125");
    typed("T2125", "part1", "X");
    typed("T2125", "line_A", "10000");
    add("T2203");
  }
};

std::string on(const char* field, const char* message) { return std::string("T2203#0 ") + field + ": " + message; }

// A single cent is tolerated. With 5 in column 2 for ON and 3 in column 3 for AB there is still
// one finding, placed on column3_AB.
TEST(T2203Review, WithoutSeveralJurisdictionsAnEntryOtherThanACentIsOneFinding) {
  T2203Review r;
  r.business("ON", false);
  r.typed("T2203", "column2_ON", "0.01");
  EXPECT_EQ(r.findings("EPST2203"), std::vector<std::string>{});
  r.typed("T2203", "column2_ON", "5");
  r.typed("T2203", "column3_AB", "3");
  EXPECT_EQ(r.findings("EPST2203"), std::vector<std::string>{on("column3_AB", kJ1)});
}

TEST(T2203Review, SeveralJurisdictionsWithNothingAllocated) {
  T2203Review r;
  r.typed("ID", "dec31_province", "ON");
  r.typed("ID", "self_employ_province", "MJ");
  EXPECT_EQ(r.findings("EPST2203"),
            (std::vector<std::string>{on("line5210", kJ2), "ID#0 self_employ_province: " + std::string(kJ4),
                                      on("column2_ON", j7("ON").c_str())}));
}

// The typed 0 silences both kJ2 and the residence message, leaving the total as the one complaint.
// Allocating the full 10,000 then clears it.
TEST(T2203Review, AZeroEnteredForTheResidenceIsAnAllocationYetColumnFourMustAddUp) {
  T2203Review r;
  r.business("SK");
  r.typed("T2203", "column2_SK", "0");
  // Line 1 below line 2: column 4 shares line 1 by column 2, here nothing.
  EXPECT_DOUBLE_EQ(r.e.getNum("column4_total", "T2203"), 0);
  EXPECT_EQ(r.findings("EPST2203"), std::vector<std::string>{on("column4_total", kJ5)});
  r.typed("T2203", "column2_SK", "10000");
  EXPECT_EQ(r.findings("EPST2203"), std::vector<std::string>{});
}

TEST(T2203Review, AQuebecResidentAllocatesNothingOutsideCanada) {
  T2203Review r;
  r.business("QC");
  r.typed("T2203", "column2_QC", "9000");
  r.typed("T2203", "column2_other", "1000");
  // Makes sure the form really computed an amount for outside Canada; otherwise the finding below
  // would be missing for the wrong reason.
  ASSERT_NE(r.e.getNum("line5222", "T2203"), 0);
  EXPECT_EQ(r.findings("EPST2203"), std::vector<std::string>{on("line5222", kJ3)});
  // The 1,000 moves from outside Canada to Quebec, so the allocation still totals 10,000 and no
  // finding about the total replaces kJ3.
  r.typed("T2203", "column2_other", "");
  r.typed("T2203", "column2_QC", "10000");
  EXPECT_EQ(r.findings("EPST2203"), std::vector<std::string>{});
}

// One finding per copy: the first has a last name and is asked for the first name, while the
// second has neither and is asked for the last name alone.
TEST(T2203Review, DependantsNeedTheirNamesUnderSeveralJurisdictions) {
  T2203Review r;
  r.business("ON");
  r.typed("T2203", "column2_ON", "10000");
  r.add("S5A");
  r.add("S5A");
  r.typed("S5A", "chart2_last_name", "Lee");
  EXPECT_EQ(r.findings("EPSS5AMJ"),
            (std::vector<std::string>{"S5A#0 chart2_first_name: Please enter first name of dependent on S5A (1)",
                                      "S5A#1 chart2_last_name: Please enter last name of dependent on S5A (2)"}));
}

// The Ontario lines only a resident claims: checked while column 4 gives
// Ontario income, whatever ON428MJ holds otherwise.
TEST(T2203Review, OntariosResidentLinesFollowItsColumnFour) {
  T2203Review r;
  r.business("AB");
  r.typed("T2203", "column2_AB", "5000");
  // The resident's line is filled while Ontario has no allocation, so the check must stay silent
  // until column 2 gives Ontario a share.
  r.put("ON428MJ", "line6097", "300");
  EXPECT_EQ(r.findings("EPSON428MJ"), std::vector<std::string>{});
  r.typed("T2203", "column2_ON", "5000");
  ASSERT_NE(r.e.getNum("line5215", "T2203"), 0);
  EXPECT_EQ(r.findings("EPSON428MJ"),
            std::vector<std::string>{"ON428MJ#0 line6097: Only ON resident can claim line 6097 of ON428MJ."});
  // An allocation of 1 is enough to bring Nunavut's own check into play for an Alberta resident.
  r.typed("T2203", "column2_NU", "1");
  r.put("NU428MJ", "line6229", "50");
  EXPECT_EQ(r.findings("EPSNU428MJ"),
            std::vector<std::string>{"NU428MJ#0 line6229: Only NU resident can claim line 6229 of NU428MJ."});
}

}  // namespace
}  // namespace qbl::reviewtest
