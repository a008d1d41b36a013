// A file holding a form twice (put together by hand or by another program):
// the second entry's copies are read after the first's, and what a form of
// one copy cannot take is named in the open's alert, never dropped unseen.
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

const std::string kFile = std::string(QBL_TEST_DATA_DIR) + "/../files/data/two_entries.X17";

TEST(TwoEntriesOfAForm, SlipsOfTheSecondFollowTheFirstsAndTheOneCopyFormIsNamed) {
  Program p;
  const files::ReadResult r = files::openReturnFile(*p, kFile);
  ASSERT_TRUE(r.ok);
  const FormBase* t4 = p->tp(0).form("T4");
  ASSERT_EQ(t4->copyCount(), 3);
  EXPECT_EQ(p.disp("T4", "box14", 0), "30,000.00");
  EXPECT_EQ(p.disp("T4", "box14", 1), "20,000.00");
  EXPECT_EQ(p.disp("T4", "box14", 2), "5,000.00");
  EXPECT_EQ(p.disp("T1", "line101"), "55,000.00");
  // T1 takes one copy: the first entry's is read, the second's named.
  EXPECT_EQ(p.disp("T1", "line128"), "1,000.00");
  EXPECT_EQ(p.disp("T1", "line130"), "");
  EXPECT_FALSE(r.whole());
  ASSERT_FALSE(p.platform.alerts.empty());
  EXPECT_NE(p.platform.alerts.back().find("Only the first copy of T1 was opened: 1 more in the file was left out."),
            std::string::npos)
      << p.platform.alerts.back();
  EXPECT_FALSE(p->saved);
}

// Saved again, the three slips are one entry and read back alike.
TEST(TwoEntriesOfAForm, SavedAgainTheSlipsAreKept) {
  ScratchDir dir;
  const std::string path = dir.file("r.X17");
  Program p;
  ASSERT_TRUE(files::openReturnFile(*p, kFile).ok);
  const auto before = picture(*p, true);
  ASSERT_TRUE(files::writeXML(*p, path));
  Program q;
  const files::ReadResult r = files::openReturnFile(*q, path);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.whole());
  EXPECT_EQ(q->tp(0).form("T4")->copyCount(), 3);
  EXPECT_EQ(differences(before, picture(*q, true)), "");
}

}  // namespace
}  // namespace qbl::filestest
