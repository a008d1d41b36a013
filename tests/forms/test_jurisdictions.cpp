// The jurisdiction table names forms and fields by text: each name must be a
// field a return really has, and the engine must read the same table.
#include <gtest/gtest.h>

#include <string>

#include "forms/provincial/jurisdictions.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class JurisdictionTableTest : public T1Test {};

TEST_F(JurisdictionTableTest, EveryFieldTheReturnReadsExists) {
  for (const Jurisdiction& j : jurisdictions()) {
    SCOPED_TRACE(std::string(j.code));
    for (const FormField* f : {&j.tax, &j.credits, &j.creditsMJ, &j.creditsAddOn, &j.firstNationsTax,
                               &j.firstNationsAbatement}) {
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
