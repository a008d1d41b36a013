// The workbook's file commands: the question about unsaved changes, New,
// Save and Save As, Open, the window title, and which copies may be deleted.
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// The question is compared as one exact string, so the two line breaks that open this text are
// part of what the tests hold.
const std::string kReminder = "\n\n(You will need the .X17 file to review the tax return.)";

// Each test gets its own program, workbook and scratch folder, and SetUp runs Workbook_Open before
// the body.
class WorkBookTest : public ::testing::Test {
 protected:
  Program p;
  // Stays below p, since members are built in the order they are declared and this one is built
  // from *p.
  files::WorkBook book{*p};
  ScratchDir dir;
  void SetUp() override { book.Workbook_Open(); }
};

TEST_F(WorkBookTest, QuestionAboutUnsavedChanges) {
  // A workbook just opened has nothing to lose, so the check passes without asking.
  EXPECT_TRUE(book.checkSaved());
  EXPECT_TRUE(p.platform.alerts.empty());

  // Typing makes the return unsaved. The answer is given before the call that asks, and Cancel
  // both stops the caller and leaves the return unsaved, so the next check asks again.
  p.type("ID", "first_name", "Zoe");
  p.platform.answer(AnswerCancel);
  EXPECT_FALSE(book.checkSaved());
  EXPECT_EQ(p.platform.alerts.back(), "Do you want to save the changes you made to FilePrefix-0000.X17?" + kReminder);
  EXPECT_FALSE(p->saved);

  // Yes for a return without a file: Save As, here cancelled.
  p.platform.answer(AnswerYes);
  EXPECT_FALSE(book.checkSaved());
  ASSERT_EQ(p.platform.panelRequests.size(), 1u);
  EXPECT_EQ(p.platform.panelRequests[0].fileName, "FilePrefix-0000.X17");

  // The name without the prefix's own name asks without the reminder.
  book.filePrefix = "ABC";
  p.platform.answer(AnswerNo);
  EXPECT_TRUE(book.checkSaved());
  EXPECT_EQ(p.platform.alerts.back(), "Do you want to save the changes you made to FilePrefix-0000.X17?");
  EXPECT_TRUE(p->saved);  // No gives the changes up
}

// The panel is answered with a name that has no extension, "Zoe", and the file is written as
// "Zoe.X17".
TEST_F(WorkBookTest, YesSavesUnderTheChosenNameAndSaveThenWritesThere) {
  p.type("ID", "first_name", "Zoe");
  p.platform.answer(AnswerYes);
  p.platform.answerPanel(dir.file("Zoe"));
  EXPECT_TRUE(book.checkSaved());
  const std::string path = dir.file("Zoe.X17");
  EXPECT_EQ(book.taxFileName, path);
  EXPECT_TRUE(book.taxFileSaved);
  EXPECT_EQ(book.windowTitle, "Quellbridge Lite 2017 - " + path);

  p.type("ID", "last_name", "Roy");
  // The count of panels stays at the one from the first save. Opening the file in a second program
  // shows that the new last name reached the disk.
  EXPECT_TRUE(book.saveTaxFile());
  EXPECT_EQ(p.platform.panelRequests.size(), 1u);  // no second question for a name
  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(q.disp("ID", "last_name"), "Roy");
}

TEST_F(WorkBookTest, NewReturn) {
  p.type("ID", "first_name", "Zoe");
  // The starting value is 74,788.00. A New that only emptied fields, or left them alone, would
  // fail the check below.
  p.type("WS", "line235_line16", "75000");  // a starting value changed
  p->addSpouseReturn();
  p->tp(1).attachments.push_back({"a.pdf", "", ""});
  p.platform.answer(AnswerNo);
  ASSERT_TRUE(book.newTaxFile("123-456-782", ""));
  EXPECT_EQ(p.disp("ID", "first_name"), "");
  EXPECT_EQ(p.disp("WS", "line235_line16"), "74,788.00");
  EXPECT_EQ(p.disp("ID", "parent1_SIN"), "123-456-782");
  // The joined spouse is gone from the count, and what the second return held is emptied too.
  EXPECT_EQ(p->taxpayerNumber, 1);
  EXPECT_TRUE(p->tp(1).attachments.empty());
  EXPECT_EQ(book.taxFileName, "FilePrefix-0000.X17");
  EXPECT_EQ(book.windowTitle, "Quellbridge Lite 2017 - FilePrefix-0000.X17");
  EXPECT_FALSE(p->saved);  // the child's return holds its parents' SINs
  const InterviewPages& pages = p->tp(0).interviewPages;
  ASSERT_NE(pages.currPage, nullptr);
  EXPECT_EQ(pages.currPage->pageName, "I2mn1");
  EXPECT_TRUE(pages.currPage->showed);

  // The new return is still unsaved, so New asks again. Cancel must leave it untouched, here with
  // the parent's SIN still in place.
  p.platform.answer(AnswerCancel);
  EXPECT_FALSE(book.newTaxFile());
  EXPECT_EQ(p.disp("ID", "parent1_SIN"), "123-456-782");
}

TEST_F(WorkBookTest, OpenNamesTheReturnAfterItsFile) {
  const std::string path = dir.file("a.X17");
  p.type("ID", "first_name", "Zoe");
  ASSERT_TRUE(book.saveTaxFileLocal(path));
  // The file holds Zoe and memory holds Zack, so finding Zoe after the open proves that the file
  // was read.
  p.type("ID", "first_name", "Zack");
  p.platform.answer(AnswerNo);
  ASSERT_TRUE(book.openTaxFile(path));
  EXPECT_EQ(p.disp("ID", "first_name"), "Zoe");
  EXPECT_EQ(book.taxFileName, path);
  EXPECT_TRUE(book.taxFileSaved);
  EXPECT_TRUE(p->saved);
  EXPECT_TRUE(book.checkSaved());

  p.platform.answerPanel(path);
  // The return is saved at this point, so no question comes before the panel. The folder of the
  // chosen file is remembered without the file's name.
  ASSERT_TRUE(book.openWithPanel());
  EXPECT_EQ(p.platform.texts["StartingDirectory"], dir.path.string());
}

TEST_F(WorkBookTest, WhichCopiesMayBeDeleted) {
  p->currProvince = "ON";
  struct Case {
    const char* label;
    bool deletable;
  };
  // The 428 of the current province stays, while that of another province may go. The first S3
  // stays and its second copy may go, but even the first T4 may be deleted.
  for (const Case& c : {Case{"ON428", false}, Case{"ON-WSA", true}, Case{"ON-WSA (2)", true}, Case{"AB428", true},
                        Case{"ID", false}, Case{"S3 (1)", false}, Case{"S3 (2)", true}, Case{"S10", true},
                        Case{"T4 (1)", true}})
    EXPECT_EQ(book.deletable(c.label), c.deletable) << c.label;
  // Only the province has changed, and AB428 goes from deletable to kept. ABIL shows that sharing
  // the province's letters does not keep a form.
  p->currProvince = "AB";
  EXPECT_TRUE(book.deletable("ABIL"));
  EXPECT_FALSE(book.deletable("AB428"));
  // Without a province no 428 is the return's own, so ON428 may go.
  p->currProvince.clear();
  EXPECT_TRUE(book.deletable("ON428"));
}

}  // namespace
}  // namespace qbl::filestest
