// The jurisdiction table names forms and fields by text: each name must be a
// field a return really has, and the engine must read the same table.
#include <gtest/gtest.h>

#include <string>

#include "forms/provincial/jurisdictions.h"
#include "forms/provincial/rates428.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class JurisdictionTableTest : public T1Test {};

TEST_F(JurisdictionTableTest, EveryFieldTheReturnReadsExists) {
  for (const Jurisdiction& j : jurisdictions()) {
    SCOPED_TRACE(std::string(j.code));
    for (const FormField* f : {&j.tax, &j.credits, &j.creditsMJ, &j.creditsAddOn, &j.firstNationsTax,
                               &j.firstNationsAbatement, &j.foreignCredit, &j.finalLine, &j.minTax}) {
      if (f->empty()) continue;
      SCOPED_TRACE(std::string(f->form) + " " + std::string(f->field));
      if (!registeredFormType(f->form)) {
        ADD_FAILURE() << "no form";
        continue;
      }
      e->tp(0).addForm(f->form);
      EXPECT_NE(e->findField(f->field, f->form, 0, 0), nullptr);
    }
    // Income allocated to it, and business income, on "T2203"; the engine finds the same line.
    EXPECT_EQ(Engine::lineFromProv(j.code), j.t2203Line);
    EXPECT_NE(e->findField(j.t2203Line, "T2203", 0, 0), nullptr);
    EXPECT_NE(e->findField("column2_" + std::string(j.code), "T2203", 0, 0), nullptr);
    EXPECT_EQ(jurisdiction(j.code), &j);
  }
  EXPECT_EQ(Engine::lineFromProv(kOutsideCanada), kOutsideCanadaLine);
  EXPECT_EQ(jurisdiction(kOutsideCanada), nullptr);
  EXPECT_EQ(jurisdiction(""), nullptr);
}

// The tax on split income is taken from every province's 428 and compared
// with its final line; only a form that compares the two itself is taken whole.
TEST_F(JurisdictionTableTest, EveryProvinceWithA428TaxesSplitIncomeAndMinimumTaxFromIt) {
  for (const Jurisdiction& j : jurisdictions()) {
    SCOPED_TRACE(std::string(j.code));
    if (j.form428().empty()) {
      EXPECT_EQ(j.splitTopRate, 0);
      EXPECT_TRUE(j.foreignCredit.empty());
      EXPECT_TRUE(j.finalLine.empty());
      EXPECT_TRUE(j.minTax.empty());
      continue;
    }
    EXPECT_GT(j.splitTopRate, 0);
    EXPECT_GT(j.splitEligibleRate, 0);
    EXPECT_GT(j.splitOtherRate, 0);
    EXPECT_EQ(j.foreignCredit.form, j.form428());
    // The 428 computes its foreign tax credit on the line this table names.
    if (const Rates428* r = rates428(j.code)) EXPECT_EQ(j.foreignCredit.field, r->foreignLine);
    EXPECT_EQ(j.finalLine.form, j.form428());
    if (!j.finalLineHasSplitTax) EXPECT_EQ(j.finalLine.field, j.tax.field);
    // A 428 takes minimum tax exactly when it has a line for it.
    EXPECT_EQ(j.minTax.empty(), j.minTaxFrom == MinTaxFrom::None);
    if (!j.minTax.empty()) EXPECT_EQ(j.minTax.form, j.form428());
  }
  EXPECT_TRUE(jurisdiction("ON")->finalLineHasSplitTax);
  EXPECT_EQ(jurisdiction("ON")->minTaxFrom, MinTaxFrom::None);
  EXPECT_EQ(jurisdiction("AB")->minTaxFrom, MinTaxFrom::NetOfSplit);
  EXPECT_EQ(jurisdiction("BC")->minTaxFrom, MinTaxFrom::AfterCredits);
}

TEST(ProfitSharingRate, QuebecHasItsOwnAndUnknownCodesTakeTheDefault) {
  struct Case {
    const char* code;
    double rate;
  };
  for (const Case& c : {Case{"ON", 53.53}, Case{"QC", 33}, Case{"NT", 47.05}, Case{"NR", 47}, Case{"", 47},
                        Case{"on", 47}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(profitSharingRate(c.code), c.rate);
  }
  for (const Jurisdiction& j : jurisdictions()) {
    SCOPED_TRACE(std::string(j.code));
    EXPECT_GT(j.profitSharingRate, 0);
  }
}

// A move to a province switches on its own forms, and under "MJ" the credits
// forms of the jurisdictions that income is allocated to.
TEST_F(JurisdictionTableTest, AnAllocationSwitchesOnThatJurisdictionsCreditsForm) {
  T1_NEEDS("ID", "T2203");
  auto used = [this](std::string_view form) {
    const formlist& list = e->tp(0).formList;
    const int i = list.find(form);
    return i >= 0 && list.getFormUsed(i);
  };
  put("ID", "self_employ_province", "MJ");
  put("T2203", "line5215", "5000");  // Ontario
  province("AB");
  EXPECT_TRUE(used("AB428"));
  EXPECT_TRUE(used("ON479"));   // allocated
  EXPECT_FALSE(used("BC479"));  // nothing allocated
  EXPECT_FALSE(used("ON428"));  // only the credits form comes with an allocation
}

}  // namespace
}  // namespace qbl::t1test
