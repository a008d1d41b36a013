// Form T2203 on the real engine: Part 1 shares line 1 out among the
// jurisdictions, lines 4 to 15 take the surtax on income earned outside them
// and the Quebec abatement, part 5 adds up their tax, an entry in column 2 or
// 3 switches a jurisdiction's forms on or off (with the ReFILE notes of a
// filed return), the form has one copy a return and deleting it switches its
// forms off. Amounts are those a preparer works out on the printed form.
#include <array>
#include <map>
#include <set>
#include <string>

#include "MJ/formt2203.h"
#include "MJ/t2203sections.h"
#include "editor/pagenames.h"
#include "engine/severaljurisdictions.h"
#include "files/returnfile.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

constexpr const char* T = "T2203";

class T2203Test : public T1Test {
 protected:
  double num(std::string_view field, std::string_view form = T, int ret = 0) {
    return e->getNum(field, form, 0, ret);
  }
  std::string disp(std::string_view field, std::string_view form = T) { return e->getDisp(field, form, 0, 0); }
  // Line 1 and line 2 as the return would give them.
  void lines(const char* line1, const char* line2) {
    put(T, "line1", line1);
    put(T, "line2", line2);
  }
  bool used(std::string_view form, int ret = 0) {
    const formlist& l = e->tp(ret).formList;
    return l.getFormUsed(l.find(form));
  }
  void multipleJurisdictions() {
    province("ON");
    enter("ID", "self_employ_province", "MJ");
    e->tp(0).addForm(T);
  }
  static std::string mjForm(std::string_view code, std::string_view family) {
    return std::string(code) + std::string(family) + "MJ";
  }
};

// ---------------------------------------------------------------- Part 1

TEST_F(T2203Test, Part1SharesLineOneOutByColumnsTwoAndThree) {
  const struct {
    const char* name;
    const char *line1, *line2, *on2, *qc2, *on3;
    double on4, qc4, on5, qc5, total4, total5;
  } cases[] = {
      // Line 1 covers line 2: column 4 is column 2 plus column 3.
      {"line 1 over line 2", "50000", "40000", "30000", "10000", "10000", 40000, 10000, 0.8, 0.2, 50000, 1},
      // Line 1 below line 2: line 1 in proportion to column 2, column 3 left out.
      {"line 1 below line 2", "30000", "40000", "30000", "10000", "5000", 22500, 7500, 0.75, 0.25, 30000, 1},
      {"line 1 equal to line 2", "40000", "40000", "30000", "10000", "5000", 35000, 10000, 0.875, 0.25, 45000, 1.125},
      // No income: no share, whatever column 4 holds.
      {"line 1 of 0", "0", "0", "30000", "10000", "", 30000, 10000, 0, 0, 40000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    lines(c.line1, c.line2);
    enter(T, "column2_ON", c.on2);
    enter(T, "column2_QC", c.qc2);
    if (*c.on3) enter(T, "column3_ON", c.on3);
    EXPECT_DOUBLE_EQ(num("line5215"), c.on4);
    EXPECT_DOUBLE_EQ(num("line5214"), c.qc4);
    EXPECT_DOUBLE_EQ(num("column4_total"), c.total4);
    EXPECT_DOUBLE_EQ(num("column5_ON"), c.on5);
    EXPECT_DOUBLE_EQ(num("column5_QC"), c.qc5);
    EXPECT_DOUBLE_EQ(num("column5_total"), c.total5);
  }
}

TEST_F(T2203Test, LineOneIsNetIncomeAndLineTwoTheStatementsAndAPositiveLine122) {
  put("T2125", "only_income", "40000");
  put("T1", "line236", "30000");
  put("T1206", "line6836", "500");
  EXPECT_DOUBLE_EQ(num("line1"), 30500);
  EXPECT_DOUBLE_EQ(num("line2"), 40000);
  EXPECT_DOUBLE_EQ(num("line3"), 0);
  put("T1", "line122", "-500");
  EXPECT_DOUBLE_EQ(num("line2"), 40000);
  put("T1", "line122", "500");
  EXPECT_DOUBLE_EQ(num("line2"), 40500);
  put("T2125", "only_income", "10000");
  put("T1", "line236", "30000");
  EXPECT_DOUBLE_EQ(num("line3"), 30500 - 10500);
}

TEST_F(T2203Test, OnlyAColumnThreeEntryCountsWhenLineOneCoversLineTwo) {
  lines("50000", "40000");
  enter(T, "column3_MB", "2500");
  EXPECT_DOUBLE_EQ(num("line5216"), 2500);
  lines("30000", "40000");
  EXPECT_DOUBLE_EQ(num("line5216"), 0);
}

TEST_F(T2203Test, OneThirdShowsAsAPercentageToFourDecimals) {
  lines("60000", "60000");
  enter(T, "column2_ON", "20000");
  enter(T, "column2_AB", "40000");
  EXPECT_EQ(disp("column5_ON"), "33.3333%");
  EXPECT_NEAR(num("column5_ON"), 0.333333, 1e-9);
  EXPECT_EQ(disp("column5_total"), "100.0000%");
}

TEST_F(T2203Test, AnEnteredZeroShowsInColumnTwoOnlyAndANegativeIsRefused) {
  enter(T, "column2_QC", "0");
  enter(T, "column3_QC", "0");
  EXPECT_EQ(disp("column2_QC"), "0.00");
  EXPECT_EQ(disp("column3_QC"), "");
  enter(T, "column2_AB", "100");
  EXPECT_EQ(type(T, "column2_AB", "-100"), "Amount in this field can't be negative.");
  EXPECT_DOUBLE_EQ(num("column2_AB"), 100);
}

// Who files in several jurisdictions and what the allocation gives each: a
// line of column 4 allocates income; an entry in column 2 gives a place in
// the allocation even at 0; the other return knows nothing of it.
TEST_F(T2203Test, TheAllocationFactsOfEachJurisdiction) {
  EXPECT_FALSE(filesInSeveralJurisdictions(*e, 0));
  multipleJurisdictions();
  lines("50000", "50000");
  enter(T, "column2_ON", "40000");
  enter(T, "column2_QC", "0");
  enter(T, "column3_other", "10000");
  const struct {
    const char* code;
    bool allocated, entered;
  } cases[] = {
      {"ON", true, true},    // 40,000 in column 2
      {"QC", false, true},   // an entered 0
      {"NR", true, true},    // outside Canada, by column 3 only
      {"AB", false, false},  // nothing entered
      {"", false, false},    // no code
  };
  EXPECT_TRUE(filesInSeveralJurisdictions(*e, 0));
  for (const auto& c : cases) {
    EXPECT_EQ(incomeAllocatedTo(*e, 0, c.code), c.allocated) << c.code;
    EXPECT_EQ(allocationEntered(*e, 0, c.code), c.entered) << c.code;
    EXPECT_FALSE(allocationEntered(*e, 1, c.code)) << c.code;
  }
  EXPECT_FALSE(filesInSeveralJurisdictions(*e, 1));
}

// Seven rows of one proportional share: rounded one by one they would add
// up to 57,435.88; the three cents left go to the largest remainders.
TEST_F(T2203Test, TheCentsOfAProportionalShareAddUpToLineOne) {
  lines("57435.90", "60000");
  for (const char* code : {"NL", "PE", "NS", "NB", "ON", "MB"}) enter(T, std::string("column2_") + code, "8028");
  enter(T, "column2_AB", "11832");
  // 57,435.90 x 8,028 / 60,000 = 7,684.92342; x 11,832 / 60,000 = 11,326.35948.
  EXPECT_DOUBLE_EQ(num("line5218"), 11326.36);
  EXPECT_DOUBLE_EQ(num("line5210"), 7684.93);
  EXPECT_DOUBLE_EQ(num("line5211"), 7684.93);
  for (const char* line : {"line5212", "line5213", "line5215", "line5216"}) EXPECT_DOUBLE_EQ(num(line), 7684.92) << line;
  EXPECT_DOUBLE_EQ(num("column4_total"), 57435.90);
  // An entry in one row moves the odd cents of the others too.
  enter(T, "column2_AB", "");
  enter(T, "column2_AB", "11832");
  EXPECT_DOUBLE_EQ(num("column4_total"), 57435.90);
  enter(T, "column2_NL", "");
  EXPECT_DOUBLE_EQ(num("line5210"), 0);
  // 57,435.90 x (60,000 - 8,028) / 60,000 = 49,750.9766: the rows hold that, to the cent.
  EXPECT_DOUBLE_EQ(num("line5212"), 7684.93);
  EXPECT_NEAR(num("column4_total"), 49750.98, 1e-6);
}

TEST_F(T2203Test, ShareOutInCentsNeverDividesByAZeroLineTwo) {
  std::array<double, kT2203Rows.size()> column2{};
  column2[0] = 100;
  for (double c : shareOutInCents(-500, 0, column2)) EXPECT_EQ(c, 0);
  // A third each of a cent-odd amount: the first rows take the odd cents.
  column2 = {};
  column2[0] = column2[1] = column2[2] = 1;
  const auto thirds = shareOutInCents(100, 3, column2);
  EXPECT_EQ(thirds[0], 3334);
  EXPECT_EQ(thirds[1], 3333);
  EXPECT_EQ(thirds[2], 3333);
}

// $10.00 shared 1 : 2 : 4 over rows 0, 3 and 9 leaves 2 cents over the
// floors (142 + 285 + 571 = 998): they go to the two largest remainders,
// whichever rows hold them.
TEST_F(T2203Test, ShareOutGivesTheOddCentsToTheLargestRemainders) {
  struct Case {
    double row0, row3, row9;
    double cents0, cents3, cents9;
  };
  for (const Case& c : {Case{1, 2, 4, 143, 286, 571}, Case{4, 2, 1, 571, 286, 143}, Case{2, 4, 1, 286, 571, 143}}) {
    std::array<double, kT2203Rows.size()> column2{};
    column2[0] = c.row0;
    column2[3] = c.row3;
    column2[9] = c.row9;
    const auto cents = shareOutInCents(10, 7, column2);
    EXPECT_EQ(cents[0], c.cents0) << c.row0 << ":" << c.row3 << ":" << c.row9;
    EXPECT_EQ(cents[3], c.cents3) << c.row0 << ":" << c.row3 << ":" << c.row9;
    EXPECT_EQ(cents[9], c.cents9) << c.row0 << ":" << c.row3 << ":" << c.row9;
    double total = 0;
    for (double x : cents) total += x;
    EXPECT_EQ(total, 1000);
  }
}

TEST_F(T2203Test, TheRowsAreTheLinesOfTheirCodes) {
  ASSERT_EQ(kT2203Rows.size(), 14u);
  for (const T2203Row& r : kT2203Rows) {
    const std::string code = r.code == "other" ? "NR" : std::string(r.code);
    EXPECT_EQ(Engine::lineFromProv(code), r.line) << r.code;
  }
}

// ---------------------------------------------------------------- lines 4 to 15

TEST_F(T2203Test, SurtaxOutsideTheProvincesAndQuebecAbatement) {
  lines("100000", "0");
  put("S1", "line429", "15000");
  put("T1206", "line12", "0");
  enter(T, "column3_other", "10000");
  enter(T, "column3_QC", "25000");
  EXPECT_DOUBLE_EQ(num("line6"), 15000);
  EXPECT_EQ(disp("line7"), "10.0000%");
  EXPECT_DOUBLE_EQ(num("line8"), 1500);
  EXPECT_DOUBLE_EQ(num("line10"), 720);
  EXPECT_DOUBLE_EQ(num("federal_surtax_outside", "S1"), 720);
  EXPECT_DOUBLE_EQ(num("line11"), 15000);
  EXPECT_EQ(disp("line12"), "25.0000%");
  EXPECT_DOUBLE_EQ(num("line13"), 3750);
  EXPECT_DOUBLE_EQ(num("line15"), 618.75);
  EXPECT_DOUBLE_EQ(num("line440", "T1"), 618.75);
  // Split-income tax above basic federal tax takes its place.
  put("T1206", "line12", "16000");
  EXPECT_DOUBLE_EQ(num("line6"), 16000);
  EXPECT_DOUBLE_EQ(num("line11"), 16000);
  // No income outside the provinces nor in Quebec: nothing.
  put("T691", "line95", "0");
  enter(T, "column3_other", "");
  enter(T, "column3_QC", "");
  EXPECT_DOUBLE_EQ(num("line10"), 0);
  EXPECT_DOUBLE_EQ(num("line15"), 0);
}

TEST_F(T2203Test, TheRatesArePresetAndReadOnly) {
  EXPECT_DOUBLE_EQ(num("line9"), 0.48);
  EXPECT_DOUBLE_EQ(num("line14"), 0.165);
  EXPECT_EQ(disp("line9"), "48%");
  EXPECT_EQ(disp("line14"), "16.5%");
  EXPECT_TRUE(e->findField("line9", T)->readOnlyOnPage(false));
}

TEST_F(T2203Test, CountsAndTheEligibleDependantsIncome) {
  put(T, "PE_line6372", "12");
  put(T, "NS_line6372", "8");
  EXPECT_DOUBLE_EQ(num("line6372"), 12);
  put(T, "NS_line6372", "12");
  EXPECT_DOUBLE_EQ(num("line6372"), 12);
  put(T, "NU_line6371", "3");
  EXPECT_DOUBLE_EQ(num("line6371"), 3);
  put("S1", "line305_1", "4200");
  EXPECT_DOUBLE_EQ(num("line5612"), 4200);
}

// ---------------------------------------------------------------- part 5

TEST_F(T2203Test, PartFiveTakesTheTaxOfEachJurisdictionWithIncome) {
  if (!e->findField("line48", "SK428MJ") || !e->findField("line39", "AB428MJ"))
    GTEST_SKIP() << "waiting for the final lines of SK428MJ and AB428MJ";
  lines("50000", "50000");
  enter(T, "column2_SK", "20000");
  enter(T, "column2_AB", "30000");
  put("SK428MJ", "line48", "1234.56");
  put("AB428MJ", "line39", "2000");
  put("ON428MJ", "line50", "999");  // Ontario: no income allocated
  EXPECT_DOUBLE_EQ(num("part5_line7"), 1234.56);
  EXPECT_DOUBLE_EQ(num("part5_line8"), 2000);
  EXPECT_EQ(e->findField("part5_line5", T)->value, "0");
  EXPECT_DOUBLE_EQ(num("part5_line13"), 3234.56);
}

TEST_F(T2203Test, LineFourTwentyEightTakesPartFiveUnderMultipleJurisdictions) {
  put(T, "line5215", "1000");
  put(T, "part5_line5", "777.77");
  province("ON");
  EXPECT_NE(num("line428", "T1"), 777.77);
  enter("ID", "self_employ_province", "MJ");
  EXPECT_DOUBLE_EQ(num("line428", "T1"), 777.77);
}

TEST_F(T2203Test, PrintedWhileIncomeIsAllocated) {
  FormData* c = e->tp(0).form(T)->copy(0);
  EXPECT_EQ(c->printNum(), -1);
  lines("50000", "50000");
  enter(T, "column3_other", "100");
  EXPECT_EQ(c->printNum(), 0);
  enter(T, "column3_other", "");
  EXPECT_EQ(c->printNum(), -1);
}

// ---------------------------------------------------------------- entry rule

TEST_F(T2203Test, EntryRuleCapsTwoSectionLines) {
  if (!e->findField("PE_line5850", T) || !e->findField("SK_line5837", T))
    GTEST_SKIP() << "waiting for the PE and SK credit sections";
  EXPECT_EQ(type(T, "PE_line5850", "500"), "");
  EXPECT_EQ(type(T, "PE_line5850", "500.01"), "Line 5850 can't be greater than $500.");
  EXPECT_EQ(type(T, "PE_line5850", "1,000"), "Line 5850 can't be greater than $500.");
  EXPECT_DOUBLE_EQ(num("PE_line5850"), 500);
  EXPECT_EQ(type(T, "SK_line5837", "10000"), "");
  EXPECT_EQ(type(T, "SK_line5837", "10000.01"), "Line 5837 can't be greater than $10,000.");
}

// ---------------------------------------------------------------- the switch

TEST_F(T2203Test, AnEntrySwitchesTheJurisdictionsFormsOnAndOff) {
  multipleJurisdictions();
  const auto forms = [&](std::string_view code) {
    std::set<bool> on;
    for (const char* family : {"428", "(S2)", "(S11)", "(WS)"}) on.insert(used(mjForm(code, family)));
    return on.size() == 1 ? (*on.begin() ? "on" : "off") : "mixed";
  };
  enter(T, "column2_SK", "0");
  EXPECT_STREQ(forms("SK"), "on");
  enter(T, "column2_SK", "");
  EXPECT_STREQ(forms("SK"), "off");
  enter(T, "column3_SK", "0");
  EXPECT_STREQ(forms("SK"), "off");
  enter(T, "column3_SK", "700");
  EXPECT_STREQ(forms("SK"), "on");
  // Ontario's own forms: on while income is allocated to it or column 2
  // holds an entry. Its refundable credits follow column 2 alone.
  province("SK");
  enter(T, "column2_ON", "100");
  enter(T, "column3_ON", "500");
  EXPECT_TRUE(used("ON479"));
  enter(T, "column2_ON", "");
  EXPECT_STREQ(forms("ON"), "on");
  EXPECT_FALSE(used("ON479"));
  enter(T, "column3_ON", "700");
  EXPECT_FALSE(used("ON479")) << "column 3 plays no part";
  enter(T, "column3_ON", "");
  EXPECT_STREQ(forms("ON"), "off");
  EXPECT_FALSE(used("ON479"));
  enter(T, "column2_ON", "0");
  EXPECT_TRUE(used("ON479"));
  // Only a T2203 edit switches it: the self-employment province does not.
  put("ID", "self_employ_province", "");
  EXPECT_TRUE(used("ON479"));
  put("ID", "self_employ_province", "MJ");
  EXPECT_TRUE(used("ON479"));
  // The residence keeps its own; the Northwest Territories' is never switched.
  province("MB");
  const bool mb479 = used("MB479");
  enter(T, "column2_MB", "100");
  EXPECT_STREQ(forms("MB"), "on");
  EXPECT_EQ(used("MB479"), mb479);
  enter(T, "column2_NT", "100");
  EXPECT_STREQ(forms("NT"), "on");
  EXPECT_FALSE(used("NT479"));
  // Quebec has no such forms; the row outside the provinces switches nothing.
  enter(T, "column2_QC", "100");
  enter(T, "column2_other", "100");
  EXPECT_FALSE(used("S5AMJ"));
}

TEST_F(T2203Test, SwitchingOffAFiledFormNotesItAsFiledForBothReturns) {
  multipleJurisdictions();
  joint();
  enter(T, "column2_AB", "100");
  ASSERT_TRUE(used("AB428MJ"));
  // Both returns filed with the credit at 250; since, it was changed and
  // the allocation taken away.
  files::installReturnFileHooks(*e);
  e->tp(0).EFileXML = "<filed/>";
  e->tp(1).EFileXML = "<filed/>";
  FormData* ab = e->tp(0).form("AB428MJ")->copy(0);
  ab->fields4ReFile = "line31=250.00";
  ab->spouse_fields4ReFile = "line31=250.00";
  enter(T, "column2_AB", "");
  EXPECT_FALSE(used("AB428MJ"));
  const FormBase& type = *e->tp(0).form("AB428MJ");
  ASSERT_TRUE(type.delFormData4ReFile.starts_with("1=")) << type.delFormData4ReFile;
  // The spouse's note is the copy as filed too, not as emptied.
  EXPECT_EQ(type.spouse_delFormData4ReFile, type.delFormData4ReFile);
  EXPECT_NE(type.delFormData4ReFile.find("250"), std::string::npos) << type.delFormData4ReFile;
  EXPECT_TRUE(ab->fields4ReFile.empty());
  EXPECT_TRUE(ab->spouse_fields4ReFile.empty());
  // Switched on after filing and off again: no note, and the mark goes.
  enter(T, "column2_BC", "100");
  FormData* bc = e->tp(0).form("BC428MJ")->copy(0);
  EXPECT_TRUE(bc->add4ReFile);
  enter(T, "column2_BC", "");
  EXPECT_FALSE(bc->add4ReFile);
  EXPECT_TRUE(e->tp(0).form("BC428MJ")->delFormData4ReFile.empty());
}

TEST_F(T2203Test, OnlyTheSpousesFilingLeavesOnlySpouseNotes) {
  multipleJurisdictions();
  joint();
  enter(T, "column2_AB", "100");
  e->tp(1).EFileXML = "<filed/>";
  enter(T, "column2_AB", "");
  const FormBase& type = *e->tp(0).form("AB428MJ");
  EXPECT_TRUE(type.delFormData4ReFile.empty());
  EXPECT_TRUE(type.spouse_delFormData4ReFile.starts_with("1="));
}

TEST_F(T2203Test, AReturnHasOneCopy) {
  Taxpayer& t = e->tp(0);
  t.addForm(T);
  t.addForm(T);
  t.addForm(T);
  EXPECT_EQ(t.form(T)->copyCount(), 1);
  EXPECT_TRUE(used(T));
}

TEST_F(T2203Test, DeletingTheFormSwitchesItsFormsOffAndEmptiesIt) {
  multipleJurisdictions();
  lines("60000", "60000");
  enter(T, "column2_AB", "60000");
  ASSERT_TRUE(used("AB428MJ"));
  e->deleForm(T, 0);
  EXPECT_FALSE(used(T));
  EXPECT_FALSE(used("AB428MJ"));
  EXPECT_FALSE(used("AB(WS)MJ"));
  EXPECT_EQ(disp("column2_AB"), "");
  EXPECT_DOUBLE_EQ(num("line5218"), 0);
  // Still marked: a 0 entered again counts as an allocation.
  e->tp(0).addForm(T);
  enter(T, "column2_AB", "0");
  EXPECT_EQ(disp("column2_AB"), "0.00");
  EXPECT_DOUBLE_EQ(num("line9"), 0.48);
}

// Deleting T2203 in a filed couple's return: the forms it switches off are
// noted as filed on both sides, the spouse's note too.
TEST_F(T2203Test, DeletingTheFormInAFiledCoupleNotesItsFormsAsFiled) {
  multipleJurisdictions();
  joint();
  enter(T, "column2_AB", "100");
  files::installReturnFileHooks(*e);
  e->tp(0).EFileXML = "<filed/>";
  e->tp(1).EFileXML = "<filed/>";
  FormData* ab = e->tp(0).form("AB428MJ")->copy(0);
  ab->fields4ReFile = "line31=250.00";
  e->deleForm(T, 0);
  EXPECT_FALSE(used("AB428MJ"));
  const FormBase& type = *e->tp(0).form("AB428MJ");
  EXPECT_NE(type.delFormData4ReFile.find("250"), std::string::npos) << type.delFormData4ReFile;
  EXPECT_EQ(type.spouse_delFormData4ReFile, type.delFormData4ReFile);
}

// The refundable credits of Yukon and Nunavut take their tax from part 5
// under multiple jurisdictions.
TEST_F(T2203Test, YukonAndNunavutCreditsReadPartFive) {
  put(T, "line5223", "30000");  // before part 5, which it recomputes
  put(T, "part5_line10", "1200");
  put(T, "part5_line12", "800");
  province("YT");
  enter("ID", "self_employ_province", "MJ");
  EXPECT_DOUBLE_EQ(num("line5", "YT479"), 1200);
  province("NU");
  EXPECT_DOUBLE_EQ(num("line17", "NU479"), 800);
  EXPECT_DOUBLE_EQ(num("line1", "NU479"), 30000);
  enter("ID", "self_employ_province", "NU");
  EXPECT_NE(num("line17", "NU479"), 800);
}

// The pages the generator lays out: Part 1, the federal lines, the heads of
// the sections' pages 3, 5 and 6, and part 5 on the seventh.
TEST_F(T2203Test, SevenPagesFromTheFieldTable) {
  const FormData& c = *e->tp(0).form(T)->copy(0);
  EXPECT_EQ(pageCount(c), 7);
  const struct {
    const char* field;
    int page;
  } pages[] = {{"line1", 1},    {"column2_QC", 1}, {"column5_total", 1}, {"line4", 2},         {"line15", 2},
               {"line5920", 3}, {"line6372", 3},   {"line6370", 5},      {"line6371", 6},      {"part5_line1", 7},
               {"part5_line13", 7}, {"line5000", 0}};
  for (const auto& p : pages) EXPECT_EQ(c.field(p.field)->pageNum, p.page) << p.field;
}

// ---------------------------------------------------------------- links

// Records the links the form declares that find no source yet (forms of
// other issues), so the count is of what the form declares.
class UnresolvedLinks : public SourceWatch {
 public:
  UnresolvedLinks() { sourceWatch = this; }
  ~UnresolvedLinks() override { sourceWatch = nullptr; }
  void read(const FieldData*, std::string_view, std::string_view, bool) override {}
  void unresolvedLink(const FormBase& type, std::string_view dest, std::string_view, std::string_view,
                      bool destMissing) override {
    if (type.formName == T && type.parent->index == 0 && !destMissing) perDest[std::string(dest)] += 1;
  }
  void missingField(const FormData&, std::string_view) override {}
  std::map<std::string, int> perDest;
};

// Part 1, lines 4 to 15, the lines over the sections and part 5: 227 links
// to 62 fields (the credit sections declare theirs, on their own).
TEST_F(T2203Test, TheFormsOwnLinksCount) {
  UnresolvedLinks unresolved;
  fresh();
  std::set<std::string> sections;
  for (const FieldDef& d : t2203SectionFields()) sections.insert(d.name);
  const FormData& c = *e->tp(0).form(T)->copy(0);
  int links = 0, destinations = 0, fields = 0;
  for (const FieldData* f : c.fieldDatas) {
    if (sections.count(f->fieldName)) continue;
    ++fields;
    const auto missing = unresolved.perDest.find(f->fieldName);
    const int n = static_cast<int>(f->calculationLocal.srcField.size()) +
                  (missing == unresolved.perDest.end() ? 0 : missing->second);
    links += n;
    destinations += n > 0;
    // A computed field has its method, an entered one none.
    const bool method = c.calcTable().find(f->fieldName + "_cal") != nullptr;
    EXPECT_EQ(method, n > 0) << f->fieldName;
  }
  EXPECT_EQ(links, 227);
  EXPECT_EQ(destinations, 62);
  // Besides the sections: Part 1's 63 fields, 12 federal, 13 of part 5, and
  // of the 5 over the sections, the e-file table's empty line and the three
  // counts those the sections do not declare themselves.
  int shared = 0;
  for (const char* f : {"line5920", "line5612", "line6372", "line6370", "line6371", "line5000", "NU_line6371",
                        "PE_line6372", "NS_line6372"})
    shared += sections.count(f) ? 0 : 1;
  EXPECT_EQ(fields, 63 + 12 + 13 + shared);
}

}  // namespace
}  // namespace qbl::t1test
