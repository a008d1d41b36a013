// Last year's business statements (T2032, then two T2125 copies in the file
// "Tremblay.X16") carried into this year's real T2125 through the shipped
// maps: the closing figures open the year, the fiscal years move one on, and
// the statement computes from what was carried.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "files/carryforward.h"
#include "platform/headless.h"

namespace qbl {
namespace {

namespace fs = std::filesystem;

const std::string kFile = std::string(QBL_TEST_DATA_DIR) + "/../files/data/Tremblay.X16";

struct CarryT2125 : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  fs::path tmp;

  void SetUp() override {
    tmp = fs::temp_directory_path() / ("qbl_cf2125_" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    EngineConfig c;
    c.dataDir = QBL_SOURCE_DATA_DIR;
    c.platform = &platform;
    c.documentsDir = tmp.string();
    e = std::make_unique<Engine>(std::move(c));
    e->startUp();
    e->initDone = true;
  }
  void TearDown() override { fs::remove_all(tmp); }
  std::string disp(const char* field, int copy) { return e->getDisp(field, "T2125", copy, 0); }
};

TEST_F(CarryT2125, ClosingFiguresOpenTheYear) {
  CarryForward cf(*e);
  cf.choosePerson = [](const std::string&, const std::string&, const std::string&) { return 1; };
  ASSERT_TRUE(cf.getTaxpayer(kFile));
  const FormBase* t = e->tp(0).form("T2125");
  ASSERT_EQ(t->copyCount(), 3);
  EXPECT_FALSE(t->internalField);
  struct Row {
    int copy;
    const char* field;
    const char* shown;
  };
  const Row rows[] = {
      // The professional activity of T2032 ticks part 2.
      {0, "business_name", "Avery Consulting"},
      {0, "part2", "X"},
      {0, "fiscal_from_year", "2017"},
      {0, "fiscal_to_year", "2017"},
      {0, "fiscal_from_month", "01"},
      {0, "areaA_class_number1", "8"},
      {0, "start_UCC1", "2,000.00"},
      // Last year's T2125: closing inventory and UCC open this year.
      {1, "business_name", "Maple Bakery"},
      {1, "part1", "X"},
      {1, "line8300", "1,500.00"},
      {1, "start_UCC1", "10,000.00"},
      {1, "fiscal_to_year", "2017"},
      {2, "business_name", "Kingston Crafts"},
      {2, "start_UCC1", "4,000.00"},
  };
  for (const Row& r : rows) EXPECT_EQ(disp(r.field, r.copy), r.shown) << r.copy << " " << r.field;
  // The carried figures compute: the opening inventory is a cost of goods
  // sold, the opening UCC is what the schedule starts from.
  EXPECT_DOUBLE_EQ(e->getNum("line8518", "T2125", 1, 0), 1500);
  EXPECT_DOUBLE_EQ(e->getNum("after_UCC1", "T2125", 1, 0), 10000);
  EXPECT_DOUBLE_EQ(e->getNum("after_UCC1", "T2125", 2, 0), 4000);
}

}  // namespace
}  // namespace qbl
