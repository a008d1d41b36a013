// The e-file codes of the British Columbia training credits (6343 to 6349)
// and of the flow-through share credits (6880 to 6885), computed by the real
// forms from what a preparer types: filed for a resident of the form's
// province with a credit, not filed otherwise.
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
    r.type({"ID", "dec31_province", c.province});
    for (const Entry& in : c.entries) r.type(in);
    for (const auto& [code, value] : c.filed) EXPECT_EQ(r.efile(code), value) << code;
  }
}

TEST(BcCreditCodes, TrainingCredits) {
  run({
      {"individual's credit",
       "BC",
       {{"T1014", "line1", "1,000.40"}, {"T1014", "line2", "999.70"}, {"T1014", "line6344", "500"}},
       {{"6343", "2000"}, {"6344", "500"}, {"6345", ""}, {"6346", ""}}},
      {"individual's credit of another province's resident",
       "AB",
       {{"T1014", "line1", "1,000"}},
       {{"6343", ""}}},
      // Whole dollars (5,000.50 is 5,001), in the dollars-and-cents layout of these codes.
      {"employer's credit over two trainees",
       "BC",
       {{"T10141WS", "line5", "30,000"}, {"T10141WS", "line5", "5,002.50", 1}, {"T10141WS", "line8", "1,000", 1}},
       {{"6347", "500100"}, {"6348", "15000"}, {"6349", ""}}},
      {"employer's credit of another province's resident",
       "SK",
       {{"T10141WS", "line5", "30,000"}},
       {{"6347", ""}}},
  });
}

TEST(BcCreditCodes, FlowThroughCredits) {
  run({
      {"British Columbia credit of the year",
       "BC",
       {{"T5013", "box197", "10,000"}, {"T1231", "line6882", "100"}},
       {{"6880", "200000"}, {"6882", "10000"}, {"6885", ""}}},
      {"British Columbia slips of a Manitoba resident",
       "MB",
       {{"T5013", "box197", "10,000"}, {"T5013", "box199", "1,000"}},
       {{"6880", ""}, {"6885", "30000"}}},
  });
}

}  // namespace
}  // namespace qbl::efile
