// Opening a return again and again holds no more memory than opening it
// once: New and Open free the previous returns' copies, and the links that
// pointed into them are moved to the copies that stay.
#include <malloc.h>

#include <string>
#include <vector>

#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// A couple with many slips each, and business statements.
void fillLarge(Program& p) {
  Engine& e = *p;
  p.type("ID", "married", "X");
  e.addSpouseReturn();
  for (int r = 0; r < 2; ++r) {
    p.copies("T4", 100, r);
    p.copies("T5", 40, r);
    for (int c = 0; c < 100; ++c) {
      e.setFieldValue("1000", "box14", "T4", c, r);
      e.setFieldValue("10", "box22", "T4", c, r);
    }
    for (int c = 0; c < 40; ++c) e.setFieldValue("100", "box19", "T5", c, r);
    p.copies("T2125", 3, r);
    for (int c = 0; c < 3; ++c) e.setFieldValue("5000", "line162", "T2125", c, r);
  }
  e.currTaxpayer = 0;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

TEST(Memory, FortyOpensOfALargeFileHoldNoMore) {
  ScratchDir dir;
  const std::string path = dir.file("large.X17");
  Program p;
  const std::size_t emptyReturns = FormData::liveCount();
  fillLarge(p);
  ASSERT_EQ(p.disp("T1", "line101", 0, 1), "100,000.00");
  files::WorkBook book(*p);
  ASSERT_TRUE(book.saveTaxFileLocal(path));

  std::size_t copies = 0, heap = 0;
  for (int i = 1; i <= 40; ++i) {
    ASSERT_TRUE(book.openTaxFile(path)) << i;
    if (i == 5) {
      copies = FormData::liveCount();
      heap = heapInUse();
    }
  }
  // The returns are whole after every open...
  EXPECT_EQ(p.disp("T1", "line101", 0, 1), "100,000.00");
  EXPECT_EQ(p->tp(1).form("T4")->copyCount(), 100);
  EXPECT_EQ(p->tp(1).form("T2125")->copyCount(), 3);
  // ...and no copy of an earlier open is alive.
  EXPECT_EQ(FormData::liveCount(), copies);
  // One open of this file holds about 300 copies and their fields, over a
  // megabyte; 35 more opens may move the heap by a small fraction of that.
  const std::size_t grown = heapInUse() > heap ? heapInUse() - heap : 0;
  EXPECT_LT(grown, 128u * 1024u) << "the heap grew by " << grown << " bytes";

  // New lets them go as well, and a value typed afterwards reaches the totals.
  ASSERT_TRUE(book.newTaxFile());
  EXPECT_EQ(FormData::liveCount(), emptyReturns);
  p.copies("T4", 2);
  p.type("T4", "box14", "250", 1);
  EXPECT_EQ(p.disp("T1", "line101"), "250.00");
}

// A recalc is one operation: it keeps nothing of itself, neither in the
// engine nor in what the platform records (one status pair, not one per
// field it stores, which held megabytes more after each call).
TEST(Memory, ThirtyRecalcsOfALargeCoupleHoldNoMore) {
  Program p;
  fillLarge(p);
  p.platform.statuses.clear();
  p->recalculateAll();
  EXPECT_EQ(p.platform.statuses, (std::vector<std::string>{"Calculating...", ""}));
  const std::size_t copies = FormData::liveCount();
  const std::size_t heap = heapInUse();
  for (int i = 2; i <= 30; ++i) ASSERT_EQ(p->recalculateAll(), 0) << i;
  EXPECT_EQ(p.platform.statuses.size(), 2u * 30u);
  EXPECT_EQ(FormData::liveCount(), copies);
  const std::size_t grown = heapInUse() > heap ? heapInUse() - heap : 0;
  EXPECT_LT(grown, 128u * 1024u) << "the heap grew by " << grown << " bytes over 29 recalcs";
  EXPECT_EQ(p.disp("T1", "line101", 0, 1), "100,000.00");
}

}  // namespace
}  // namespace qbl::filestest
