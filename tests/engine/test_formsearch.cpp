// The form search: which forms of the current return are candidates, and
// how the typed text matches name and title.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "editor/formsearch.h"

namespace qbl {
namespace {

constexpr const char* kList =
    "ID D N Identification\r\n"
    "T1 D N T1_General\r\n"
    "T4 N Y Statement_of_Remuneration_Paid\r\n"
    "T4A N Y Pension,_Retirement,_Annuity\r\n"
    "S10 N N Schedule_10\r\n"
    "T778 N N Child_care_expenses\r\n"
    "T1139 C Y Reconciliation_of_Business_Income\r\n"
    "ON428 P N Ontario_Tax\r\n"
    "ON428MJ P N Ontario_Tax_MJ\r\n"
    "BC428 P N British_Columbia_Tax\r\n"
    "QC-S10 P N Quebec_form\r\n"
    "S10 P N Schedule_10_provincial\r\n"
    "X1 Z N Unknown_kind\r\n";

struct SearchFixture : ::testing::Test {
  Engine e;
  SearchFixture() { e.current().formList.loadFromText(kList); }
  std::vector<std::string> names(std::string_view text) {
    std::vector<std::string> out;
    for (const SearchRow& r : searchForms(e, text)) out.push_back(r.form);
    return out;
  }
};

TEST_F(SearchFixture, CandidatesByKindAndProvince) {
  struct Case {
    const char* province;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"ON", {"ID", "T1", "T4", "T4A", "S10", "T778", "T1139", "ON428"}},
      {"BC", {"ID", "T1", "T4", "T4A", "S10", "T778", "T1139", "BC428"}},
      // A Quebec resident's provincial "S10" is listed; other provinces' forms are not.
      {"QC", {"ID", "T1", "T4", "T4A", "S10", "T778", "T1139", "QC-S10", "S10"}},
      // No province of residence yet: no provincial form is the user's.
      {"", {"ID", "T1", "T4", "T4A", "S10", "T778", "T1139"}},
  };
  for (const Case& c : cases) {
    e.currProvince = c.province;
    EXPECT_EQ(names(""), c.expected) << "province " << c.province;
  }
}

TEST_F(SearchFixture, TextMatchesNameAndStoredTitleIgnoringCase) {
  e.currProvince = "ON";
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"t4", {"T4", "T4A"}},
      {"care", {"T778"}},
      // Titles keep "_" for blanks: a blank matches only between name and title.
      {"child care", {}},
      {"t778 child", {"T778"}},
      {"ONTARIO", {"ON428"}},
      {"schedule_10", {"S10"}},
      // Not trimmed.
      {" t4", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(c.text), c.expected) << "text '" << c.text << "'";
}

TEST_F(SearchFixture, RowsShowTitlesWithBlanks) {
  e.currProvince = "ON";
  const std::vector<SearchRow> rows = searchForms(e, "care");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].form, "T778");
  EXPECT_EQ(rows[0].title, "Child care expenses");
}

TEST(FormSearchUpper, AccentedLettersMatchAcrossCase) {
  EXPECT_EQ(upperLatin("crédit d'impôt à l'été"), "CRÉDIT D'IMPÔT À L'ÉTÉ");
  EXPECT_EQ(upperLatin("÷ß"), "÷ß");  // no upper case of their own
}

TEST(FormSearchShipped, OntarioResidentOnTheShippedFormList) {
  Engine e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR});
  e.startUp();
  e.currProvince = "ON";
  std::vector<std::string> forms;
  for (const SearchRow& r : searchForms(e, "")) forms.push_back(r.form);
  auto has = [&](const char* f) { return std::find(forms.begin(), forms.end(), f) != forms.end(); };
  EXPECT_TRUE(has("ID"));
  EXPECT_TRUE(has("ON428"));
  EXPECT_TRUE(has("ON(S2)"));
  EXPECT_TRUE(has("T2125"));
  EXPECT_TRUE(has("S5AMJ"));  // a federal form, whatever its name ends in
  EXPECT_FALSE(has("BC428"));
  EXPECT_FALSE(has("AB428MJ"));

  for (const SearchRow& r : searchForms(e, "t4")) {
    std::string haystack = upperLatin(r.form + " " + r.title);
    EXPECT_NE(haystack.find("T4"), std::string::npos) << r.form;
  }
}

}  // namespace
}  // namespace qbl
