// Form "SUM", the family summary: building on first use, the year-to-year
// items of page 1 and the GST/HST credit estimate of page 2, on a real engine
// over the shipped data. Amounts go in where a preparer types them (T1 lines,
// "ID"); figures that another form computes are written into that form's field.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl {
namespace {

struct Entry {
  const char* form;
  const char* field;
  const char* text;
  int ret = 0;
};

struct Expect {
  const char* field;
  double value;
};

class SumTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> engine;

  void SetUp() override { fresh(); }
  // A new engine as at the end of start-up (New keeps figures typed over
  // computed T1 lines, so each case starts from here).
  void fresh() {
    engine = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    engine->startUp();
    engine->initDone = true;
  }
  Engine& eng() { return *engine; }

  FieldData* field(const char* form, const std::string& name, int ret = 0) {
    FieldData* f = eng().findField(name, form, 0, ret);
    if (!f) ADD_FAILURE() << form << " has no field " << name << " in return " << ret;
    return f;
  }
  // Types as a user does; the refusal message, "" when accepted.
  std::string type(const Entry& in) {
    FieldData* f = field(in.form, in.field, in.ret);
    if (!f) return "(no field)";
    const EntryResult r = eng().enterValue(*f, in.text);
    return r.accepted ? std::string() : r.message + " ";
  }
  void enter(const std::vector<Entry>& entries) {
    for (const Entry& in : entries) EXPECT_EQ(type(in), "") << in.form << " " << in.field;
  }
  void open(int ret = 0) { eng().tp(ret).addForm("SUM"); }
  double sum(const std::string& name, int ret = 0) {
    const FieldData* f = field("SUM", name, ret);
    return f ? f->numValue : -999999;
  }
  std::string sumText(const std::string& name, int ret = 0) {
    const FieldData* f = field("SUM", name, ret);
    return f ? f->value.str() : "(none)";
  }
  void expectAll(const std::vector<Expect>& want, int ret = 0) {
    for (const Expect& w : want) EXPECT_NEAR(sum(w.field, ret), w.value, 0.001) << w.field;
  }
};

// ---------------------------------------------------------------- building

TEST_F(SumTest, HoldsOneFieldUntilFirstUse) {
  const FormData* c = eng().tp(0).form("SUM")->copy(0);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->fieldDatas.size(), 1u);
  EXPECT_EQ(c->fieldDatas.at(0)->fieldName, "childCare_deduction_1");
  EXPECT_EQ(eng().getText("line1", "SUM"), "");

  open();
  EXPECT_EQ(c->fieldDatas.size(), 413u);
  EXPECT_EQ(c->fieldDatas.at(0)->fieldName, "childCare_deduction_1");
  EXPECT_EQ(c->fieldDatas.at(4)->fieldName, "employment_income1");
  EXPECT_EQ(c->fieldDatas.at(4 + 49)->fieldName, "employment_income2");
  EXPECT_DOUBLE_EQ(sum("line1"), 280);
  EXPECT_EQ(sumText("base_amount1"), "30000");
  EXPECT_DOUBLE_EQ(sum("line10"), 0.02);
  EXPECT_DOUBLE_EQ(sum("NBWIS_rate"), 0.04);
}

TEST_F(SumTest, FirstUseComputesFromAmountsAlreadyEntered) {
  enter({{"T1", "line101", "42000"}});
  open();
  EXPECT_DOUBLE_EQ(sum("employment_income1"), 42000);
  EXPECT_EQ(sumText("employment_income2"), "");  // a single return has no column 2
  EXPECT_DOUBLE_EQ(sum("employment_income3"), 42000);
  EXPECT_DOUBLE_EQ(sum("employment_income5"), 42000);
  EXPECT_DOUBLE_EQ(sum("net_income1"), 42000);
  // A person alone: 280 + 147 less 5 % of (42,000 - 36,429).
  EXPECT_DOUBLE_EQ(sum("line19"), 148.45);
}

TEST_F(SumTest, CountsOfChildrenComeFromTheSummaryBuiltFirst) {
  eng().addSpouseReturn();
  open(0);
  EXPECT_EQ(sumText("under6", 0), "");
  enter({{"SUM", "under6", "2"}, {"SUM", "6to17", "1"}});
  open(1);
  EXPECT_DOUBLE_EQ(sum("under6", 1), 2);
  EXPECT_DOUBLE_EQ(sum("6to17", 1), 1);
  EXPECT_DOUBLE_EQ(sum("childNumber", 1), 3);
  // Later changes stay in their own summary.
  enter({{"SUM", "under6", "1"}});
  EXPECT_DOUBLE_EQ(sum("under6", 1), 2);
}

TEST_F(SumTest, SpouseSummaryBuiltFirstLeavesCountsEmpty) {
  eng().addSpouseReturn();
  open(1);
  open(0);
  EXPECT_DOUBLE_EQ(sum("childNumber", 0), 0);
  EXPECT_DOUBLE_EQ(sum("under6", 1), 0);
}

// ---------------------------------------------------------------- page 1 items

TEST_F(SumTest, ColumnsOfBothPersonsAndTheFamily) {
  eng().addSpouseReturn();
  open(0);
  open(1);
  enter({{"T1", "line101", "50000", 0}, {"T1", "line104", "1200", 0}, {"T1", "line101", "30000", 1}});
  expectAll({{"employment_income1", 51200}, {"employment_income2", 30000}, {"employment_income3", 81200}}, 0);
  expectAll({{"employment_income1", 30000}, {"employment_income2", 51200}, {"employment_income3", 81200}}, 1);
}

TEST_F(SumTest, ChangeFromLastYear) {
  open();
  enter({{"T1", "line101", "38500"}});
  EXPECT_DOUBLE_EQ(sum("net_income5"), 38500);
  // Carry-forward writes column 4 straight into the field.
  eng().setFieldValue("40000", "net_income4", "SUM", 0, 0);
  EXPECT_DOUBLE_EQ(sum("net_income5"), -1500);
  // A preparer may type last year's figure too, negative ones included.
  EXPECT_EQ(type({"SUM", "RRSP_income4", "-250"}), "");
  EXPECT_DOUBLE_EQ(sum("RRSP_income5"), 250);
}

TEST_F(SumTest, NegativeAmountsKeepTheirSign) {
  open();
  enter({{"T1", "line135", "-3000"}, {"T1", "line101", "1000"}});
  eng().setFieldValue("-420.50", "line484_485", "T1", 0, 0);  // a refund
  expectAll({{"selfEmployment_income1", -3000}, {"selfEmployment_income3", -3000},
             {"selfEmployment_income5", -3000}, {"balance1", -420.50}, {"balance3", -420.50}});
}

TEST_F(SumTest, SelfEmploymentDeductionsCountLine223OnlyInQuebec) {
  open();
  // The T1 computes both lines by the province; set them as it would.
  enter({{"ID", "dec31_province", "QC"}});
  eng().setFieldValue("500", "line222", "T1", 0, 0);
  eng().setFieldValue("80", "line223", "T1", 0, 0);
  EXPECT_DOUBLE_EQ(sum("selfEmploy_CPP1"), 580);
  EXPECT_EQ(sumText("provincial_credits1"), "0");
  enter({{"ID", "dec31_province", "ON"}});
  eng().setFieldValue("500", "line222", "T1", 0, 0);
  eng().setFieldValue("80", "line223", "T1", 0, 0);
  EXPECT_DOUBLE_EQ(sum("selfEmploy_CPP1"), 500);
}

TEST_F(SumTest, ProvincialCreditsComeFromTheProvinceForm) {
  // Each jurisdiction's own 428; another province's figure does not count.
  const char* codes[] = {"ON", "NB", "NL", "NS", "PE", "AB", "BC", "MB", "SK", "NT", "NU", "YT"};
  for (const char* code : codes) {
    SCOPED_TRACE(code);
    enter({{"ID", "dec31_province", code}});
    open();
    const std::string form = std::string(code) + "428";
    eng().setFieldValue("1234.50", "line6150", form, 0, 0);
    EXPECT_DOUBLE_EQ(sum("provincial_credits1"), 1234.50);
    const std::string other = std::string(code) == "ON" ? "NB428" : "ON428";
    eng().setFieldValue("99", "line6150", other, 0, 0);
    EXPECT_DOUBLE_EQ(sum("provincial_credits1"), 1234.50);
  }
}

TEST_F(SumTest, AnyOtherColumnIsAnError) {
  open();
  // Column 4 has no sources; asking its item method anyway is refused aloud.
  FieldData* f = field("SUM", "net_income4");
  ASSERT_NE(f, nullptr);
  f->calculate();
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "Invalid column number: 4");
}

// ---------------------------------------------------------------- page 2: GST/HST credit

struct GstCase {
  const char* name;
  std::vector<Entry> entries;
  std::vector<Expect> want;
};

TEST_F(SumTest, GstCreditEstimates) {
  const GstCase cases[] = {
      {"alone, net income 20,000",
       {{"T1", "line101", "20000"}},
       {{"line7", 20000}, {"line9", 10927}, {"line11", 218.54}, {"line12", 147}, {"line13", 427},
        {"line14", 20000}, {"line16", 0}, {"line19", 427}, {"line20", 106.75}}},
      {"couple with two children, family income 50,000",
       {{"ID", "married", "X"}, {"ID", "spouse_net_income", "20000"}, {"T1", "line101", "30000"},
        {"SUM", "line3", "2"}},
       {{"line2", 280}, {"line4", 147}, {"line5_1", 1}, {"line5", 147}, {"line6", 0}, {"line7", 0},
        {"line12", 0}, {"line13", 854}, {"line14", 50000}, {"line16", 13571}, {"line18", 678.55},
        {"line19", 175.45}, {"line20", 43.86}}},
      {"single parent of one child, net income 30,000",
       {{"T1", "line101", "30000"}, {"SUM", "line3", "1"}},
       {{"line2", 0}, {"line4", 280}, {"line5_1", 0}, {"line5", 0}, {"line6", 147}, {"line7", 0},
        {"line13", 707}, {"line16", 0}, {"line19", 707}, {"line20", 176.75}}},
      // The T1 itself stops line 236 at 0; the summary keeps a loss it is given.
      {"alone with a net loss",
       {{"T1", "line236", "-5000"}},
       {{"line7", -5000}, {"line9", 0}, {"line12", 0}, {"line14", -5000}, {"line16", 0}, {"line19", 280}}},
      {"reduction larger than the credit",
       {{"T1", "line101", "100000"}},
       {{"line13", 427}, {"line16", 63571}, {"line18", 3178.55}, {"line19", 0}, {"line20", 0}}},
      {"single parent: UCCB and RDSP income out, UCCB repayment back in",
       {{"T1", "line101", "40000"}, {"T1", "line117", "1000"}, {"T1", "line125", "500"},
        {"T1", "line213", "200"}, {"SUM", "line3", "1"}},
       {{"line14", 40000}, {"line16", 3571}, {"line18", 178.55}, {"line19", 528.45}}},
  };
  for (const GstCase& c : cases) {
    SCOPED_TRACE(c.name);
    eng().newReturn();
    open();
    enter(c.entries);
    expectAll(c.want);
  }
}

TEST_F(SumTest, MarriageMakesTheFirstChildCreditSmaller) {
  open();
  enter({{"SUM", "line3", "1"}});
  EXPECT_DOUBLE_EQ(sum("line2"), 0);
  EXPECT_DOUBLE_EQ(sum("line4"), 280);
  enter({{"ID", "married", "X"}});
  EXPECT_DOUBLE_EQ(sum("line2"), 280);
  EXPECT_DOUBLE_EQ(sum("line4"), 147);
  EXPECT_DOUBLE_EQ(sum("line6"), 0);
}

}  // namespace
}  // namespace qbl
