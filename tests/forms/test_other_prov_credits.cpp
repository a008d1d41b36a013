// The credit forms of Alberta (T89), Yukon (T1232), Ontario (T1221) and
// Newfoundland and Labrador (T1129): their figures worked out by hand, the
// lines that take them (T1 line 479, YT479, ON479), the rows T1221 fills from
// the flow-through slips, the identification copied from ID, and printing.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

class ProvCreditsTest : public T1Test {
 protected:
  void use(std::string_view form, int ret = 0) { e->tp(ret).addForm(form); }
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) enter(s.form, s.field, s.text);
  }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.0005) << c.form << " " << c.field;
  }
  int printNum(std::string_view form, int ret = 0) { return e->tp(ret).form(form)->copy(0)->printNum(); }
  std::string text(std::string_view form, std::string_view field) {
    const FieldData* f = fieldOf(form, field);
    return f ? f->value : std::string();
  }
};

// ---------------------------------------------------------------- T89

// The claim held to the Alberta tax; the credit adds to T1 line 479.
TEST_F(ProvCreditsTest, AlbertaStockSavingsCredit) {
  struct Case {
    const char* tax;
    double line3, line4;
  };
  const Case cases[] = {{"600", 600, 400}, {"1500", 1000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Alberta tax ") + c.tax);
    fresh();
    province("AB");
    const double before = t1("line479");
    use("T89");
    put("AB428", "line56", c.tax);
    enter("T89", "line1", "1000");
    checkAll({{"T89", "line2", std::stod(c.tax)}, {"T89", "line3", c.line3}, {"T89", "line4", c.line4}});
    EXPECT_NEAR(t1("line479") - before, c.line3, 0.0005);
    EXPECT_EQ(printNum("T89"), 0);
  }
}

// Never used: its line 3 is there, empty, and line 479 takes nothing.
TEST_F(ProvCreditsTest, AlbertaCreditNeverUsed) {
  province("AB");
  put("AB428", "line56", "600");
  ASSERT_NE(e->findField("line3", "T89", 0, 0), nullptr);
  EXPECT_EQ(e->findField("line1", "T89", 0, 0), nullptr);
  EXPECT_EQ(e->getText("line3", "T89"), "");
  EXPECT_DOUBLE_EQ(t1("line479"), e->getNum("line59", "AB428"));
  EXPECT_EQ(printNum("T89"), -1);
}

// The Alberta tax is always AB428's line 56, under multiple jurisdictions too;
// the claim, not the credit, decides printing.
TEST_F(ProvCreditsTest, AlbertaCreditReadsOnlyThe428) {
  province("AB");
  use("T89");
  put("AB428", "line56", "600");
  enter("T89", "line1", "1000");
  put("ID", "self_employ_province", "MJ");
  put("AB428", "line56", "700");
  EXPECT_DOUBLE_EQ(e->getNum("line3", "T89"), 700);
  put("AB428", "line56", "0");
  EXPECT_DOUBLE_EQ(e->getNum("line3", "T89"), 0);
  EXPECT_EQ(printNum("T89"), 0);
  enter("T89", "line1", "0");
  EXPECT_EQ(printNum("T89"), -1);
  // Outside Alberta: computed from its own entries, not printed, not on
  // line 479.
  enter("T89", "line1", "1000");
  put("ID", "self_employ_province", "");
  province("SK");
  put("AB428", "line56", "600");
  EXPECT_DOUBLE_EQ(e->getNum("line3", "T89"), 600);
  EXPECT_EQ(printNum("T89"), -1);
  EXPECT_DOUBLE_EQ(t1("line479"), 0);  // Saskatchewan has no refundable credits line
}

// ---------------------------------------------------------------- T1232

TEST_F(ProvCreditsTest, YukonResearchCredit) {
  province("YT");
  use("T1232");
  run({{"T1232", "line1", "10000"}, {"T1232", "line3_1", "2000"}, {"T1232", "line5", "100"}});
  checkAll({{"T1232", "line2_1", 10000}, {"T1232", "line2", 1500}, {"T1232", "line3", 100}, {"T1232", "line4", 1600},
            {"T1232", "line7", 100}, {"T1232", "line8", 1700}, {"YT479", "line6389", 1700}});
  EXPECT_EQ(printNum("T1232"), 0);
  // Only the amounts taken as they are.
  run({{"T1232", "line1", ""}, {"T1232", "line3_1", ""}, {"T1232", "line5", "250"}});
  EXPECT_DOUBLE_EQ(e->getNum("line8", "T1232"), 250);
  province("NT");
  EXPECT_DOUBLE_EQ(e->getNum("line8", "T1232"), 250);
  EXPECT_EQ(printNum("T1232"), -1);
}

// The name is the first name, a blank and the last name as they stand.
TEST_F(ProvCreditsTest, IdentificationFromID) {
  use("T1232");
  use("T1299");
  run({{"ID", "last_name", "Tremblay"}, {"ID", "SIN", "046454286"}});
  for (const char* form : {"T1232", "T1299", "T1221"}) {
    SCOPED_TRACE(form);
    EXPECT_EQ(text(form, "name"), " Tremblay");
    EXPECT_EQ(text(form, "SIN"), text("ID", "SIN"));
  }
  enter("ID", "first_name", "Ann");
  EXPECT_EQ(text("T1221", "name"), "Ann Tremblay");
}

// ---------------------------------------------------------------- T1129

// 10,000 x 15 % + 200 + 300 = 2,000; line 479 takes it for a resident of
// Newfoundland and Labrador only.
TEST_F(ProvCreditsTest, NewfoundlandResearchCredit) {
  province("NL");
  const double before = t1("line479");
  use("T1129");
  run({{"T1129", "line1", "10000"}, {"T1129", "line3", "200"}, {"T1129", "line4", "300"}});
  checkAll({{"T1129", "line2_1", 10000}, {"T1129", "line2", 1500}, {"T1129", "line5", 500}, {"T1129", "line6", 2000}});
  EXPECT_NEAR(t1("line479") - before, 2000, 0.0005);
  EXPECT_EQ(printNum("T1129"), 0);
  province("NS");
  EXPECT_DOUBLE_EQ(e->getNum("line6", "T1129"), 2000);
  EXPECT_EQ(printNum("T1129"), -1);
  EXPECT_NEAR(t1("line479"), e->getNum("line6228", "NS428"), 0.0005);
}

// ---------------------------------------------------------------- T1221

class OntarioFlowThroughTest : public ProvCreditsTest {
 protected:
  void SetUp() override {
    ProvCreditsTest::SetUp();
    province("ON");
  }
  void slip(const char* form, int copy, const char* amount, const char* id = nullptr) {
    copies(form, copy + 1);
    const char* box = std::string(form) == "T5013" ? "box200" : "box145";
    if (id) put(form, "id_number", id, 0, copy);
    put(form, box, amount, 0, copy);
  }
  // Each row's identification and amount, rows 1 to 10.
  void expectRows(const std::vector<std::pair<std::string, double>>& filled) {
    for (int n = 1; n <= 10; ++n) {
      SCOPED_TRACE("row " + std::to_string(n));
      const auto want = n <= static_cast<int>(filled.size()) ? filled[n - 1] : std::pair<std::string, double>{"", 0};
      EXPECT_EQ(text("T1221", "ID" + std::to_string(n)), want.first);
      EXPECT_DOUBLE_EQ(e->getNum("line" + std::to_string(n), "T1221"), want.second);
    }
  }
};

// Rows packed from row 1 in the order T101, T5013, T5013A; a slip without an
// amount takes none; the partnership slips have no identification number.
TEST_F(OntarioFlowThroughTest, RowsFromTheSlips) {
  slip("T101", 0, "1000", "FT-1");
  slip("T101", 1, "0", "FT-2");
  slip("T5013", 0, "500");
  slip("T5013A_", 0, "250");
  expectRows({{"FT-1", 1000}, {"", 500}, {"", 250}});
  EXPECT_DOUBLE_EQ(e->getNum("line11", "T1221"), 1750);
  EXPECT_DOUBLE_EQ(e->getNum("line6266", "ON479"), 1750);
  EXPECT_EQ(printNum("T1221"), 0);
  // The second T101 gets an amount: it takes row 2, the others move down.
  put("T101", "box145", "-40", 0, 1);
  expectRows({{"FT-1", 1000}, {"FT-2", -40}, {"", 500}, {"", 250}});
  // The first goes to 0: the rows move up and the freed row is reset.
  put("T101", "box145", "0", 0, 0);
  expectRows({{"FT-2", -40}, {"", 500}, {"", 250}});
  EXPECT_EQ(text("T1221", "line4"), "0");
  // A new identification number alone refreshes its row.
  put("T101", "id_number", "FT-9", 0, 1);
  expectRows({{"FT-9", -40}, {"", 500}, {"", 250}});
  EXPECT_DOUBLE_EQ(e->getNum("line11", "T1221"), 710);
}

// Ten rows: slips past the tenth are left out of line 11.
TEST_F(OntarioFlowThroughTest, TwelveSlips) {
  for (int i = 0; i < 12; ++i) slip("T101", i, std::to_string(100 * (i + 1)).c_str(), ("S" + std::to_string(i + 1)).c_str());
  std::vector<std::pair<std::string, double>> rows;
  for (int i = 0; i < 10; ++i) rows.push_back({"S" + std::to_string(i + 1), 100.0 * (i + 1)});
  expectRows(rows);
  EXPECT_DOUBLE_EQ(e->getNum("line11", "T1221"), 5500);
}

// The last amount back to 0: every row reset, nothing to print; ON479 takes
// 0 on a pre-bankruptcy return.
TEST_F(OntarioFlowThroughTest, LastSlipClearedAndBankruptcy) {
  slip("T5013", 0, "800");
  EXPECT_DOUBLE_EQ(e->getNum("line6266", "ON479"), 800);
  put("APPENDIX", "preBankrupt", "X");
  EXPECT_DOUBLE_EQ(e->getNum("line6266", "ON479"), 0);
  put("T5013", "box200", "0");
  expectRows({});
  EXPECT_DOUBLE_EQ(e->getNum("line11", "T1221"), 0);
  EXPECT_EQ(printNum("T1221"), -1);
}

// The rows belong to the slips: they cannot be typed over.
TEST_F(OntarioFlowThroughTest, RowsAreNotTyped) {
  slip("T101", 0, "300", "A");
  for (const char* row : {"ID1", "line1", "ID10", "line10", "line11"}) {
    SCOPED_TRACE(row);
    ASSERT_NE(fieldOf("T1221", row), nullptr);
    EXPECT_TRUE(fieldOf("T1221", row)->readOnlyOnPage(false));
  }
}

// Each return fills its own rows from its own slips, whichever is shown.
TEST_F(OntarioFlowThroughTest, EachReturnItsOwnSlips) {
  joint();
  province("ON", 1);
  slip("T101", 0, "300", "MINE");
  copies("T5013", 1, 1);
  put("T5013", "box200", "700", 1, 0);
  EXPECT_DOUBLE_EQ(e->getNum("line11", "T1221", 0, 0), 300);
  EXPECT_DOUBLE_EQ(e->getNum("line11", "T1221", 0, 1), 700);
  EXPECT_EQ(e->getText("ID1", "T1221", 0, 1), "");
}

}  // namespace
}  // namespace qbl::t1test
