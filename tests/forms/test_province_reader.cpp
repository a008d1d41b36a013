// Each form reads the province of residence of its own return: for a couple
// living in two provinces, Schedule 1 applies the Quebec abatement on the
// Quebec resident's return only, whichever return was edited last (the
// program-wide province follows the last one).
#include <gtest/gtest.h>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class ProvinceReaderTest : public T1Test {};

TEST_F(ProvinceReaderTest, QuebecAbatementOnlyOnTheQuebecReturn) {
  T1_NEEDS("ID", "S1", "T4");
  struct Order {
    const char* name;
    int first, second;  // the return edited first, then the other
  };
  const Order orders[] = {{"Ontario return edited first", 0, 1}, {"Quebec return edited first", 1, 0}};
  const char* const kProvince[] = {"ON", "QC"};
  for (const Order& o : orders) {
    SCOPED_TRACE(o.name);
    fresh();
    joint();
    // The editor keeps a couple in one province; a return file may hold two.
    for (int ret : {o.first, o.second}) put("ID", "dec31_province", kProvince[ret], ret);
    for (int ret : {o.first, o.second}) {
      copies("T4", 1, ret);
      enter("T4", "province", kProvince[ret], ret);  // employed where they live
      enter("T4", "box14", "50000", ret);
    }
    ASSERT_EQ(e->currProvince, kProvince[o.second]);
    for (int ret = 0; ret < 2; ++ret) {
      SCOPED_TRACE(kProvince[ret]);
      // Tax on 50,000: 6,887 + 20.5% of 4,084 = 7,724.22, less 15% of the
      // basic personal and employment amounts (12,813) = 5,802.27.
      EXPECT_DOUBLE_EQ(e->getNum("line429", "S1", 0, ret), 5802.27);
      // The abatement is 16.5% of it: 957.37, taken on the Quebec return only.
      EXPECT_DOUBLE_EQ(t1("line440_QC", ret), 957.37);
      EXPECT_DOUBLE_EQ(e->getNum("basic_federal_tax", "S1", 0, ret), ret == 1 ? 4844.90 : 5802.27);
    }
  }
}

// A move recomputes the lines that read the province: the Ontario return
// moving to Quebec takes the abatement, the Quebec one moving away drops it.
TEST_F(ProvinceReaderTest, AMoveRecomputesTheAbatement) {
  T1_NEEDS("ID", "S1", "T4");
  joint();
  put("ID", "dec31_province", "ON", 0);
  put("ID", "dec31_province", "QC", 1);
  for (int ret = 0; ret < 2; ++ret) {
    copies("T4", 1, ret);
    enter("T4", "province", "QC", ret);  // both employed in Quebec
    enter("T4", "box14", "50000", ret);
  }
  put("ID", "dec31_province", "QC", 0);
  put("ID", "dec31_province", "ON", 1);
  EXPECT_DOUBLE_EQ(e->getNum("basic_federal_tax", "S1", 0, 0), 4844.90);
  EXPECT_DOUBLE_EQ(e->getNum("basic_federal_tax", "S1", 0, 1), 5802.27);
}

}  // namespace
}  // namespace qbl::t1test
