// The jurisdictions' concern tables name forms and fields by text: each name
// must be a field a return really has, each fact must sit in one table only,
// and a family form's name ("ON428", "ON(S2)") comes from the jurisdiction
// module, never from a table. The engine must read the same jurisdictions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/jurisdiction.h"
#include "engine/jurisdictionfacts.h"
#include "forms/provincial/coupleclaims.h"
#include "forms/provincial/facts428mj.h"
#include "forms/provincial/foreigncredit.h"
#include "forms/provincial/layouts.h"
#include "forms/provincial/mintax.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/splitincome.h"
#include "forms/provincial/t1feeds.h"
#include "forms/provincial/witb.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

// A fact of a table: the field it names, placed on its form.
struct Fact {
  std::string table;
  std::string code;
  FormField at;
};

void add(std::vector<Fact>& out, std::string_view table, std::string_view code, const FormField& f,
         Variant v = Variant::Resident) {
  if (!f.empty()) out.push_back({std::string(table), std::string(code), placed(code, f, v)});
}

// Every field the concern tables name, with the 428 lines other forms read
// through them (rates428.h).
std::vector<Fact> allFacts() {
  std::vector<Fact> out;
  for (const T1Feeds& r : kT1Feeds) {
    add(out, "T1 tax", r.code, {.field = r.tax});
    add(out, "T1 credits", r.code, r.credits);
    add(out, "T1 credits add-on", r.code, r.creditsAddOn);
    add(out, "T1 First Nations tax", r.code, r.firstNationsTax);
    add(out, "T1 First Nations abatement", r.code, r.firstNationsAbatement);
  }
  for (const CoupleFacts& r : kCoupleFacts) {
    for (const CoupleClaim& c : r.claims) add(out, "couple claim", r.code, c.at);
    add(out, "spouse schedule senior line", r.code, {familyForm(r.code, Family::S2), r.s2SeniorLine});
  }
  for (const ForeignCredit& r : kForeignCredit)
    for (std::string_view f : {r.base.base, r.base.other, r.base.share})
      add(out, "foreign credit base", r.code, {.field = f});
  for (const MinTax& r : kMinTax) add(out, "minimum tax", r.code, {.field = r.line});
  for (const SplitIncome& r : kSplitIncome) add(out, "split income", r.code, {.field = r.withSplitTax});
  for (const Facts428MJ& r : kFacts428MJ) {
    add(out, "428MJ foreign credit", r.code, {.field = r.foreignCredit}, Variant::MJ);
    for (std::string_view f : {r.foreignBase.base, r.foreignBase.other, r.foreignBase.share})
      add(out, "428MJ foreign credit base", r.code, {.field = f}, Variant::MJ);
    add(out, "428MJ minimum tax", r.code, {.field = minTaxLineMJ(r.code)}, Variant::MJ);
    add(out, "428MJ credits", r.code, r.credits, Variant::MJ);
  }
  return out;
}

class JurisdictionTableTest : public T1Test {};

TEST_F(JurisdictionTableTest, EveryFieldTheTablesNameExists) {
  std::vector<Fact> facts = allFacts();
  for (const JurisdictionId& j : kJurisdictionIds) facts.push_back({"428 foreign credit", "", foreignCreditOf(j.code)});
  for (const Fact& f : facts) {
    if (f.at.empty()) continue;
    SCOPED_TRACE(f.table + ": " + std::string(f.at.form) + " " + std::string(f.at.field));
    if (!registeredFormType(f.at.form)) {
      ADD_FAILURE() << "no form";
      continue;
    }
    e->tp(0).addForm(f.at.form);
    EXPECT_NE(e->findField(f.at.field, f.at.form, 0, 0), nullptr);
  }
  for (const JurisdictionId& j : kJurisdictionIds) {
    SCOPED_TRACE(std::string(j.code));
    // Income allocated to it, and business income, on "T2203"; the engine finds the same line.
    EXPECT_EQ(Engine::lineFromProv(j.code), j.t2203Line);
    EXPECT_NE(e->findField(j.t2203Line, "T2203", 0, 0), nullptr);
    EXPECT_NE(e->findField("column2_" + std::string(j.code), "T2203", 0, 0), nullptr);
  }
  EXPECT_EQ(Engine::lineFromProv(kOutsideCanada), kOutsideCanadaLine);
  EXPECT_EQ(Engine::lineFromProv(""), "");
  EXPECT_EQ(Engine::lineFromProv("Ontario"), "");
}

// One place holds each fact: a field is named by one table only, a table has
// one row per code, and no table types a family form's name or a line that
// the 428's rates row already names.
TEST(JurisdictionConcernTables, EachFactIsTypedOnce) {
  std::map<std::pair<std::string, std::string>, std::string> seen;
  for (const Fact& f : allFacts()) {
    SCOPED_TRACE(f.table + " " + f.code);
    const auto [it, fresh] = seen.try_emplace({std::string(f.at.form), std::string(f.at.field)}, f.table);
    EXPECT_TRUE(fresh) << f.at.form << " " << f.at.field << " also in " << it->second;
    if (const Rates428* r = rates428(f.code); r && f.at.form == familyForm(f.code, Family::Tax428))
      for (std::string_view line : {r->taxableLine, r->taxLine, r->foreignLine})
        EXPECT_NE(f.at.field, line) << "a line of the 428's rates row typed again";
  }
  // Only forms of their own are typed: every other one follows from the code.
  for (const T1Feeds& r : kT1Feeds)
    for (const FormField* f : {&r.credits, &r.creditsAddOn, &r.firstNationsTax, &r.firstNationsAbatement})
      EXPECT_FALSE(familyFormOf(f->form)) << f->form;
  for (const CoupleFacts& r : kCoupleFacts)
    for (const CoupleClaim& c : r.claims) EXPECT_FALSE(familyFormOf(c.at.form)) << c.at.form;
  for (const Facts428MJ& r : kFacts428MJ) EXPECT_TRUE(r.credits.form.empty()) << r.code;

  // One row per code, of the jurisdictions only.
  auto codes = [](auto& table, std::string_view name) {
    SCOPED_TRACE(std::string(name));
    std::set<std::string_view> once;
    for (const auto& r : table) {
      EXPECT_NE(jurisdictionId(r.code), nullptr) << r.code;
      EXPECT_TRUE(once.insert(r.code).second) << r.code << " twice";
    }
  };
  codes(kT1Feeds, "T1 feeds");
  codes(kCoupleFacts, "couple facts");
  codes(kOwnLayouts, "layouts");
  codes(kOwnWitb, "working income tax benefit");
  codes(kForeignCredit, "foreign credit");
  codes(kMinTax, "minimum tax");
  codes(kSplitIncome, "split income");
  codes(kProfitSharing, "profit sharing");
  codes(kFacts428MJ, "428MJ");
}

// The tax on split income is taken from every province's 428 and compared
// with its final line; only a form that compares the two itself is taken
// whole. Each jurisdiction with a 428 has every family's row.
TEST(JurisdictionConcernTables, EveryProvinceWithA428HasEachConcernsRow) {
  for (const JurisdictionId& j : kJurisdictionIds) {
    SCOPED_TRACE(std::string(j.code));
    const bool has428 = !form428(j.code).empty();
    EXPECT_EQ(rates428(j.code) != nullptr, has428);
    EXPECT_EQ(rowOf(kForeignCredit, j.code) != nullptr, has428);
    EXPECT_EQ(facts428MJOf(j.code) != nullptr, has428);
    EXPECT_EQ(foreignCreditOf(j.code).empty(), !has428);
    if (!has428) continue;
    EXPECT_EQ(form428(j.code), familyForm(j.code, Family::Tax428));
    const SplitRates s = splitRates(j.code);
    EXPECT_GT(s.top, 0);
    EXPECT_GT(s.eligible, 0);
    EXPECT_GT(s.other, 0);
    EXPECT_EQ(splitFinalLine(j.code).form, form428(j.code));
    // A 428 takes minimum tax exactly when it has a line for it, and its twin the same way.
    EXPECT_EQ(minTaxOf(j.code) == nullptr, minTaxFrom(j.code) == MinTaxFrom::None);
    EXPECT_EQ(minTaxLineMJ(j.code).empty(), minTaxFrom(j.code) == MinTaxFrom::None);
  }
  EXPECT_EQ(form428("QC"), "");
  EXPECT_EQ(splitFinalLine("ON").field, "line70");
  EXPECT_EQ(splitFinalLine("AB").field, taxOf("AB").field);
  EXPECT_TRUE(splitFinalLine("QC").empty());
  EXPECT_EQ(minTaxFrom("ON"), MinTaxFrom::None);
  EXPECT_EQ(minTaxFrom("AB"), MinTaxFrom::NetOfSplit);
  EXPECT_EQ(minTaxFrom("BC"), MinTaxFrom::AfterCredits);
  EXPECT_EQ(minTaxLineMJ("SK"), "line19_1");
}

// What T1 line 479 takes, for a resident and under "MJ", and what an
// allocation switches on; the twins of a couple's claims.
TEST(JurisdictionConcernTables, CreditsAndClaimsArePlacedOnTheirForms) {
  struct Case {
    const char* code;
    const char* resident;
    const char* mj;
    const char* allocated;
  };
  for (const Case& c : {Case{"ON", "ON479 line8", "ON479 line8", "ON479"},
                        Case{"PE", "PE428 line6351", "PE428MJ line6351", ""},
                        Case{"AB", "AB428 line59", "AB428MJ line42", ""},
                        Case{"NL", "T1129 line6", "T1129 line6", ""}, Case{"SK", " ", " ", ""},
                        Case{"QC", " ", " ", ""}}) {
    SCOPED_TRACE(c.code);
    auto text = [](const FormField& f) { return std::string(f.form) + " " + std::string(f.field); };
    EXPECT_EQ(text(creditsOf(c.code, Variant::Resident)), c.resident);
    EXPECT_EQ(text(creditsOf(c.code, Variant::MJ)), c.mj);
    EXPECT_EQ(allocatedCreditsForm(c.code), c.allocated);
  }
  EXPECT_EQ(fieldLabel("PE", placed("PE", kFacts428MJ[1].credits, Variant::MJ), "refundable credits"),
            "Prince Edward Island refundable credit");
  EXPECT_EQ(fieldLabel("PE", creditsOf("PE", Variant::Resident), "refundable credits"),
            "Prince Edward Island refundable credits");
  // The engine switches on the same credits forms.
  std::vector<std::string_view> forms(allocatedCreditsForms().begin(), allocatedCreditsForms().end());
  EXPECT_EQ(forms, (std::vector<std::string_view>{"ON479", "MB479", "BC479", "YT479", "NU479"}));
  EXPECT_TRUE(isAllocatedCreditsForm("YT479"));
  EXPECT_FALSE(isAllocatedCreditsForm("AB428MJ"));
  EXPECT_FALSE(isAllocatedCreditsForm(""));

  auto fields = [](std::string_view code) {
    std::vector<std::string> out;
    for (const FormField& f : oneOfCoupleFields(code)) out.push_back(std::string(f.form) + " " + std::string(f.field));
    return out;
  };
  EXPECT_EQ(fields("NL"), (std::vector<std::string>{"NL428 line6187", "NL428MJ line6187"}));
  EXPECT_EQ(fields("MB"), (std::vector<std::string>{"MB479 line7"}));
  EXPECT_TRUE(fields("YT").empty());  // its young person's claim is not one of a couple's
  std::vector<std::string_view> reset = s2FormsResetWithSpouse();
  EXPECT_EQ(reset.size(), 11u);
  EXPECT_EQ(std::count(reset.begin(), reset.end(), "YT(S2)"), 0);
  EXPECT_EQ(std::count(reset.begin(), reset.end(), "ON(S2)"), 1);
}

// The rates of the tax on split income: the 428's top bracket rate (Ontario's
// with its surtax, 13.16 % x 1.56) and the worksheet's dividend tax credit
// rates, in percent.
TEST(SplitIncomeRates, TakenFromThe428AndItsWorksheet) {
  struct Case {
    const char* code;
    double top, eligible, other;
  };
  for (const Case& c : {Case{"ON", 20.53, 10, 4.2863}, Case{"NB", 20.3, 14, 3.245}, Case{"NL", 18.3, 5.4, 3.5},
                        Case{"NS", 21, 8.85, 3.33}, Case{"MB", 17.4, 8, 0.7835}, Case{"YT", 15, 15, 3.14},
                        Case{"QC", 0, 0, 0}, Case{"", 0, 0, 0}}) {
    SCOPED_TRACE(c.code);
    const SplitRates r = splitRates(c.code);
    EXPECT_NEAR(r.top, c.top, 1e-9);
    EXPECT_NEAR(r.eligible, c.eligible, 1e-9);
    EXPECT_NEAR(r.other, c.other, 1e-9);
  }
  // A top rate of its own only where it is not the 428's.
  for (const SplitIncome& s : kSplitIncome) {
    if (s.topRate == 0) continue;
    const Rates428& r = *rates428(s.code);
    EXPECT_NE(s.topRate, r.rate[static_cast<std::size_t>(r.brackets - 1)]) << s.code;
  }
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
  for (const JurisdictionId& j : kJurisdictionIds) {
    SCOPED_TRACE(std::string(j.code));
    EXPECT_NE(rowOf(kProfitSharing, j.code), nullptr);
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
