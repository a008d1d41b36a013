// The family of tax forms 428 as one table: every registered province form
// has its row and every row its form; each row's chart, credit rate and
// closing constants reach the form from the row alone; the names a variant
// gives its lines by role never fall on one field twice; and the bracket
// chart of every form holds the fields and calculations of its brackets.
#include <set>
#include <string>
#include <variant>

#include "engine/jurisdiction.h"
#include "forms/provincial/form428.h"
#include "forms/provincial/rates428.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

// "$42,201", as the printed chart names a bound.
std::string formatDollars(double v) {
  std::string digits = std::to_string(static_cast<long long>(v));
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return "$" + digits;
}

class Family428Test : public T1Test {
 protected:
  FormData* copyOf(std::string_view form) {
    FormBase* f = e->tp(0).form(form);
    return f ? f->copy(0) : nullptr;
  }
  static const FieldDef* defOf(const FormData& c, std::string_view field) {
    for (const FieldDef& d : c.fieldTable())
      if (field == d.name) return &d;
    return nullptr;
  }
};

TEST_F(Family428Test, EveryRegisteredProvinceFormHasItsRowAndEveryRowItsForm) {
  for (const JurisdictionId& j : kJurisdictionIds) {
    SCOPED_TRACE(std::string(j.code));
    const std::string_view name = familyForm(j.code, Family::Tax428);
    const Rates428* r = rates428(j.code);
    // Quebec files no 428; every other jurisdiction's form is the family's.
    EXPECT_EQ(r != nullptr, j.code != "QC");
    if (!r) continue;
    FormData* c = copyOf(name);
    ASSERT_NE(c, nullptr);
    const auto* f = dynamic_cast<const Form428*>(c);
    ASSERT_NE(f, nullptr) << name << " is not built on the family's engine";
    EXPECT_EQ(&f->rates(), r);
    EXPECT_EQ(f->roles().form, name);
  }
  for (const Rates428& r : kRates428) EXPECT_NE(jurisdictionId(r.code), nullptr) << r.code;
}

TEST_F(Family428Test, TheChartOfEveryFormHasTheFieldsAndCalculationsOfItsBrackets) {
  for (const Rates428& r : kRates428) {
    SCOPED_TRACE(std::string(r.code));
    const FormData* c = copyOf(familyForm(r.code, Family::Tax428));
    ASSERT_NE(c, nullptr);
    for (int col = 1; col <= 5; ++col)
      for (int line = 1; line <= 7; ++line) {
        const std::string name = chartField(col, line);
        EXPECT_EQ(defOf(*c, name) != nullptr, col <= r.brackets) << name;
        if (col > r.brackets || line % 2 == 0) continue;
        EXPECT_NE(c->calcTable().find(name + "_cal"), nullptr) << name;
      }
    EXPECT_NE(c->calcTable().find(std::string(r.taxLine) + "_cal"), nullptr);
  }
}

// The starting values come from the row: a figure retyped in a province's
// file that no longer matches its row shows here.
TEST_F(Family428Test, StartingValuesAreTheRowsFigures) {
  for (const Rates428& r : kRates428) {
    SCOPED_TRACE(std::string(r.code));
    const FormData* c = copyOf(familyForm(r.code, Family::Tax428));
    ASSERT_NE(c, nullptr);
    auto start = [&](std::string_view field) {
      const FieldDef* d = defOf(*c, field);
      return d && d->start ? std::stod(d->start) : -1.0;
    };
    for (int col = 1; col <= r.brackets; ++col) {
      EXPECT_DOUBLE_EQ(start(chartField(col, 2)), r.bound[col - 1]);
      EXPECT_DOUBLE_EQ(start(chartField(col, 4)), r.rate[col - 1]);
      EXPECT_DOUBLE_EQ(start(chartField(col, 6)), r.base[col - 1]);
    }
    EXPECT_DOUBLE_EQ(start(r.rateField), r.creditRate);
    // Line 1 of each column names its band in the row's bounds.
    EXPECT_STREQ(defOf(*c, "col1_line1")->label,
                 ("Taxable income if it is " + formatDollars(r.bound[1]) + " or less").c_str());
    const std::string last = chartField(r.brackets, 1);
    EXPECT_STREQ(defOf(*c, last)->label,
                 ("Taxable income if it is more than " + formatDollars(r.bound[r.brackets - 1])).c_str());
  }
}

// Each province's closing constants sit on its own row, in its own shape.
TEST_F(Family428Test, EveryRowHoldsItsOwnClosingConstants) {
  struct Case {
    const char* code;
    std::size_t alternative;
  };
  const Case cases[] = {
      {"AB", 1}, {"BC", 2}, {"MB", 3}, {"NB", 4}, {"NL", 5},  {"NS", 6},
      {"NT", 7}, {"NU", 8}, {"ON", 9}, {"PE", 10}, {"SK", 11}, {"YT", 12},
  };
  for (const Case& k : cases) {
    const Rates428* r = rates428(k.code);
    ASSERT_NE(r, nullptr) << k.code;
    EXPECT_EQ(r->closing.index(), k.alternative) << k.code;
  }
  EXPECT_EQ(std::size(cases), std::size(kRates428));
  // Ontario's premium chart rises to its top: the last band's premium plus
  // its rate over the band's width.
  const ClosingON& on = std::get<ClosingON>(rates428("ON")->closing);
  const Band428& top = on.premium.back();
  EXPECT_DOUBLE_EQ(top.base + top.rate * (top.high - top.low), on.premiumTop);
}

// A role names one line: two roles on one field would make a form read or
// write the wrong amount. The twin's roles are checked before its forms exist.
TEST_F(Family428Test, TheRolesOfEachVariantNameDistinctLines) {
  for (const Rates428& r : kRates428) {
    for (Variant v : {Variant::Resident, Variant::MJ}) {
      SCOPED_TRACE(std::string(r.code) + (v == Variant::MJ ? " MJ" : ""));
      const Roles428& k = roles428(r, v);
      EXPECT_EQ(k.form, familyForm(r.code, Family::Tax428, v));
      EXPECT_EQ(k.worksheet, familyForm(r.code, Family::Worksheet, v));
      std::set<std::string_view> lines;
      std::size_t named = 0;
      for (std::string_view line :
           {k.taxable, k.tax, k.splitIncome, k.dividend, k.minTaxCarryBase, k.minTaxCarry, k.foreign, k.share,
            k.complement, k.credits, k.finalLine, k.taxPlusSplit, k.creditsSum1, k.creditsSum, k.afterCredits,
            k.minTaxPart, k.beforeShare, k.shared, k.residenceCredits1, k.residenceCredits, k.dividendAgain,
            k.residenceTotal, k.residenceBack1, k.residenceBack, k.afterShare}) {
        if (line.empty()) continue;
        ++named;
        lines.insert(line);
      }
      EXPECT_EQ(lines.size(), named);
      if (v == Variant::Resident) {
        EXPECT_EQ(k.noSpouse, std::string(r.code) + "428+line5880_noSpouse");
        EXPECT_TRUE(k.share.empty());
      } else {
        EXPECT_EQ(k.noSpouse, "T2203+" + std::string(r.code) + "_subtotal_noSpouse");
        EXPECT_EQ(k.shareFrom, "T2203+column5_" + std::string(r.code));
        EXPECT_EQ(k.taxable, "line1");
        EXPECT_EQ(k.tax, "line9");
        EXPECT_FALSE(k.finalLine.empty());
        EXPECT_FALSE(k.share.empty());
      }
    }
  }
}

}  // namespace
}  // namespace qbl::t1test
