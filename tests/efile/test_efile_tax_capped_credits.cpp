// The e-file codes of the tax-capped investment credits (6169 to 6185, 6091,
// 6220 to 6227) and of the graduate tuition programs (5970 to 5978), from the
// real forms as a preparer types them: the provincial statement lines are filed
// for a resident of the form's province only; T1285's and RC360's always.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "realforms.h"

namespace qbl::efile {
namespace {

using test::Entry;
using test::RealForms;

struct Case {
  const char* what;
  const char* province;
  std::vector<Entry> entries;
  std::vector<std::pair<const char*, const char*>> filed;  // code, value ("" not filed)
};

void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RealForms r;
    r.type({"ID", "DOB_year", "1970"});
    r.type({"ID", "dec31_province", c.province});
    for (const Entry& in : c.entries) r.type(in);
    for (const auto& [code, value] : c.filed) EXPECT_EQ(r.efile(code), value) << code;
  }
}

TEST(TaxCappedCreditCodes, StatementLines) {
  run({
      {"New Brunswick investor",
       "NB",
       {{"T1258", "line6169", "80.10"}, {"T1258", "line6170", "20"}},
       {{"6169", "8010"}, {"6170", "2000"}, {"6171", ""}}},
      {"the same in Ontario", "ON", {{"T1258", "line6169", "80.10"}}, {{"6169", ""}}},
      {"Newfoundland and Labrador equity and resort credits",
       "NL",
       {{"T1272", "line6177", "12.5"}, {"T1297", "line6174", "800"}, {"T1297", "line6183", "100"}},
       {{"6177", "1250"}, {"6174", "800"}, {"6183", "10000"}}},
      {"the same in Nova Scotia", "NS", {{"T1272", "line6177", "12.5"}}, {{"6177", ""}}},
      {"Nova Scotia equity, filed by the map row", "NS",
       {{"T1285", "line6220", "15"}, {"T1285", "line6225", "5"}}, {{"6220", "1500"}, {"6225", "500"}}},
      {"Manitoba venture capital", "MB", {{"T12561", "line6091", "150.25"}}, {{"6091", "15025"}}},
      {"Manitoba venture capital elsewhere", "AB", {{"T12561", "line6091", "150.25"}}, {{"6091", ""}}},
  });
}

TEST(TaxCappedCreditCodes, GraduateTuitionPrograms) {
  run({
      {"one program", "SK",
       {{"RC360", "line5970", "2"}, {"RC360", "line5971", "7000"}, {"RC360", "line5972", "6400"}},
       {{"5970", "2"}, {"5971", "7000"}, {"5972", "6400"}, {"5973", ""}}},
  });
}

}  // namespace
}  // namespace qbl::efile
