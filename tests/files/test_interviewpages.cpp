// The interview pages a return file names: visited marks and the province
// topic page that puts a province's pages into both persons' trees.
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

std::string fileWithPages(const std::string& pages) {
  const std::string t = readAll(std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/return.xml");
  return t.substr(0, t.find("<file ")) + "<file decimalSep=\".\" groupSep=\",\"><return><efileResults/>" +
         "<attachments/><interviewFlag/><interviewPage>" + pages + "</interviewPage></return></file>\n";
}

TEST(InterviewPagesInFile, AProvinceTopicPageLinksThatProvinceForBothPersons) {
  ScratchDir dir;
  const std::string path = dir.file("r.X17");
  writeAll(path, fileWithPages("<page name=\"I4mn40ON\" showed=\"-1\"/><page name=\"I4mn43ON\" showed=\"-1\"/>"));
  Program p;
  ASSERT_TRUE(files::openReturnFile(*p, path).ok);
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    const InterviewPages& root = p->tp(r).interviewPages;
    EXPECT_EQ(root.children[static_cast<std::size_t>(root.provinceSlot())]->pageName, "I4mn40ON");
  }
  EXPECT_TRUE(p->tp(0).interviewPages.getShowed("I4mn40ON"));
  EXPECT_TRUE(p->tp(0).interviewPages.getShowed("I4mn43ON"));
  EXPECT_FALSE(p->tp(1).interviewPages.getShowed("I4mn43ON"));
}

TEST(InterviewPagesInFile, AnEmptyOrUnknownNameMarksNothing) {
  ScratchDir dir;
  const std::string path = dir.file("r.X17");
  writeAll(path, fileWithPages("<page name=\"\" showed=\"-1\"/><page name=\"I4mn40XX\" showed=\"-1\"/>"));
  Program p;
  ASSERT_TRUE(files::openReturnFile(*p, path).ok);
  const InterviewPages& root = p->tp(0).interviewPages;
  const InterviewPages& slot = *root.children[static_cast<std::size_t>(root.provinceSlot())];
  EXPECT_TRUE(slot.pageName.empty());
  EXPECT_FALSE(slot.showed);
}

}  // namespace
}  // namespace qbl::filestest
