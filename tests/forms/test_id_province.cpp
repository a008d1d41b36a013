// Form "ID": the province of residence on December 31 sets the program-wide
// province and switches that jurisdiction's forms on and every other one's off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters.h"
#include "test_id_fixture.h"

using qbl::idtest::IdEngine;

namespace {

const char* const kCodes[] = {"ON", "QC", "AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "PE", "SK", "YT", "ON"};

// The provincial forms of a return that are switched on.
std::vector<std::string> usedProvincialForms(IdEngine& x, int ret = 0) {
  std::vector<std::string> out;
  const qbl::formlist& list = x.e.tp(ret).formList;
  for (int i = 0; i < list.iFormcount(); ++i)
    if (list.getFormType(i) == "P" && list.getFormUsed(i)) out.push_back(list.getForm(i));
  return out;
}

// What a province must switch on: its own single-jurisdiction forms.
std::vector<std::string> expectedFor(IdEngine& x, const std::string& code) {
  std::vector<std::string> out;
  const qbl::formlist& list = x.e.tp(0).formList;
  for (int i = 0; i < list.iFormcount(); ++i) {
    const std::string& n = list.getForm(i);
    if (list.getFormType(i) == "P" && n.substr(0, 2) == code && !n.ends_with("MJ")) out.push_back(n);
  }
  return out;
}

TEST(IDProvince, EachJurisdictionSwitchesOnlyItsOwnForms) {
  IdEngine x;
  for (const char* code : kCodes) {
    SCOPED_TRACE(code);
    ASSERT_EQ(x.enter("ID", "dec31_province", code), "");
    EXPECT_EQ(x.e.currProvince, code);
    EXPECT_EQ(x.value("ID", "dec31_province_internal"), code);
    EXPECT_EQ(usedProvincialForms(x), expectedFor(x, code));
    EXPECT_EQ(x.used("S10"), std::string(code) == "QC");
    EXPECT_TRUE(x.e.visitedProvince.found(std::string(code) + "428"));
  }
  // Quebec has no provincial forms of its own here.
  EXPECT_TRUE(expectedFor(x, "QC").empty());
  EXPECT_FALSE(x.used("ON-WSA"));
  EXPECT_FALSE(x.used("ON428MJ"));
}

TEST(IDProvince, OntarioForms) {
  IdEngine x;
  ASSERT_EQ(x.enter("ID", "dec31_province", "ON"), "");
  EXPECT_EQ(usedProvincialForms(x),
            (std::vector<std::string>{"ON428", "ON-BEN", "ON479", "ON(WS)", "ON(S2)", "ON(S11)"}));
  ASSERT_EQ(x.enter("ID", "dec31_province", "QC"), "");
  EXPECT_TRUE(usedProvincialForms(x).empty());
  EXPECT_TRUE(x.used("S10"));
}

// A code typed in lower case is the province's code: it is the residence
// with that province's forms, as the code in upper case is.
TEST(IDProvince, CodeInLowerCaseIsTheResidence) {
  for (const char* typed : {"qc", "nu", "Bc"}) {
    SCOPED_TRACE(typed);
    const std::string code = qbl::asciiUpper(typed);
    IdEngine x;
    ASSERT_EQ(x.enter("ID", "dec31_province", "ON"), "");
    ASSERT_EQ(x.enter("ID", "dec31_province", typed), "");
    EXPECT_EQ(x.value("ID", "dec31_province"), code);
    EXPECT_EQ(x.value("ID", "dec31_province_internal"), code);
    EXPECT_EQ(x.e.currProvince, code);
    EXPECT_EQ(usedProvincialForms(x), expectedFor(x, code));
    EXPECT_EQ(x.used("S10"), code == "QC");
    EXPECT_FALSE(x.used("ON428"));
  }
}

TEST(IDProvince, RefusedEntryChangesNothing) {
  IdEngine x;
  ASSERT_EQ(x.enter("ID", "dec31_province", "BC"), "");
  for (const char* bad : {"ONTARIO", "O", "XX", "ON;QC", "../ON", "q c"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(x.enter("ID", "dec31_province", bad), "");
    EXPECT_EQ(x.value("ID", "dec31_province"), "BC");
    EXPECT_EQ(x.e.currProvince, "BC");
    EXPECT_EQ(usedProvincialForms(x), expectedFor(x, "BC"));
  }
}

TEST(IDProvince, TextStoredWithoutTheEditorCountsAsNoProvince) {
  // A file or an import can hold what the editor refuses: every reader sees no province.
  IdEngine x;
  ASSERT_EQ(x.enter("ID", "dec31_province", "ON"), "");
  qbl::FieldData& f = x.field("ID", "dec31_province");
  f.setFieldValue("ONTARIO");
  f.parent->Form_Change(f);
  EXPECT_EQ(x.e.currProvince, "");
  EXPECT_EQ(x.value("ID", "dec31_province_internal"), "");
  EXPECT_TRUE(usedProvincialForms(x).empty());
  EXPECT_FALSE(x.used("S10"));
}

TEST(IDProvince, ChangeResetsSpouseNonResidentAndSpouseAmounts) {
  IdEngine x;
  x.put("APPENDIX", "spouseNonResident", "X");
  x.put("S5", "chart2_amount5833", "1500");
  ASSERT_EQ(x.enter("ID", "dec31_province", "NS"), "");
  EXPECT_EQ(x.value("APPENDIX", "spouseNonResident"), "");
  EXPECT_EQ(x.value("S5", "chart2_amount5833"), "0");
}

TEST(IDProvince, EachReturnSwitchesItsOwnForms) {
  IdEngine x;
  ASSERT_EQ(x.enter("ID", "dec31_province", "ON", 0), "");
  ASSERT_EQ(x.enter("ID", "dec31_province", "BC", 1), "");
  EXPECT_EQ(usedProvincialForms(x, 0), expectedFor(x, "ON"));
  EXPECT_EQ(usedProvincialForms(x, 1), expectedFor(x, "BC"));
  EXPECT_EQ(x.e.currProvince, "BC");
  // The return shown stays as it was.
  EXPECT_EQ(x.e.currForm, "ID");
}

TEST(IDProvince, JointReturnsShareTheProvince) {
  IdEngine x;
  ASSERT_EQ(x.enter("ID", "dec31_province", "MB", 0), "");
  ASSERT_EQ(x.enter("ID", "dec31_province", "MB", 1), "");
  x.e.addSpouseReturn();
  EXPECT_EQ(x.enter("ID", "dec31_province", "SK", 1),
            "You cannot change province of residence since you have spousal return.");
  EXPECT_EQ(x.e.currProvince, "MB");
  EXPECT_EQ(usedProvincialForms(x, 1), expectedFor(x, "MB"));
}

}  // namespace
