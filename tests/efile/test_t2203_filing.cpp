// The lines of T2203 as the return files them, from the allocation a
// preparer types: each jurisdiction's column 4 in whole dollars, a 0 entered
// in column 2 filed as 1, income outside the provinces under its own code,
// and nothing at all without several jurisdictions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "realforms.h"

namespace qbl::efile {
namespace {

using test::Entry;
using test::RealForms;

// An Ontario resident born in 1977 whose T2125 nets 60,000: net income
// (line 1) 57,435.90, after the deduction for the self-employed CPP.
std::vector<Entry> business(bool severalJurisdictions = true) {
  std::vector<Entry> in = {{"ID", "dec31_province", "ON"}, {"ID", "DOB_year", "1977"}, {"ID", "DOB_month", "1"},
                           {"ID", "DOB_day", "1"},           {"T2125", "part1", "X"}, {"T2125", "line_A", "60000"}};
  if (severalJurisdictions) in.insert(in.begin() + 1, {"ID", "self_employ_province", "MJ"});
  return in;
}
std::vector<Entry> operator+(std::vector<Entry> a, const std::vector<Entry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(T2203Filing, ColumnFourFilesByJurisdiction) {
  const struct {
    const char* what;
    std::vector<Entry> entries;
    std::vector<std::pair<const char*, const char*>> filed;  // code, value ("" not filed)
  } cases[] = {
      {"a third to Ontario, two thirds to Alberta",
       business() + std::vector<Entry>{{"T2203", "column2_ON", "20000"}, {"T2203", "column2_AB", "40000"}},
       {{"5215", "19145"}, {"5218", "38291"}, {"5214", ""}, {"5222", ""}}},
      {"an entered 0 files as 1",
       business() + std::vector<Entry>{{"T2203", "column2_ON", "60000"}, {"T2203", "column2_MB", "0"}},
       {{"5215", "57436"}, {"5216", "1"}, {"5217", ""}}},
      {"outside the provinces",
       business() + std::vector<Entry>{{"T2203", "column2_ON", "45000"}, {"T2203", "column2_other", "15000"}},
       {{"5215", "43077"}, {"5222", "14359"}}},
      {"one jurisdiction files none", business(false) + std::vector<Entry>{{"T2203", "column2_ON", "60000"}},
       {{"5215", ""}, {"5222", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RealForms r;
    for (const Entry& in : c.entries) r.type(in);
    for (const auto& [code, value] : c.filed) EXPECT_EQ(r.efile(code), value) << code;
  }
}

}  // namespace
}  // namespace qbl::efile
