// File > New, New Child Return and New Sibling Return over the workbook: the
// parents' SINs the new return starts with, and the file it no longer has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <QLineEdit>
#include <QTemporaryDir>

#include "engine/engine.h"
#include "files/workbook.h"
#include "platform/headless.h"
#include "ui/filecommands.h"
#include "ui/filedialogs.h"

namespace qbl {
namespace {

// Reads in binary so that the comparison is byte for byte. A file that can't be opened gives an
// empty string, not an error.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Members are destroyed in reverse order of declaration, so the commands go before the workbook
// and engine they were built on, and the platform outlives the engine that holds its address. Keep
// that order when adding members.
class NewReturn : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  std::unique_ptr<files::WorkBook> book;
  std::unique_ptr<FileCommands> commands;
  QTemporaryDir folder;

  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = &platform;
    e = std::make_unique<Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
    book = std::make_unique<files::WorkBook>(*e);
    book->Workbook_Open();
    commands = std::make_unique<FileCommands>(*e, *book, nullptr);
    platform.texts[ReturnFolders::kReturnFolderKey] = folder.path().toStdString();
  }
  std::string path(const std::string& name) const { return folder.path().toStdString() + "/" + name; }
  // Takes the field first, while the engine takes the value first. `ret` picks the return: 0 is
  // the first, 1 the spouse's. The other 0 is the copy of form ID.
  void set(const char* field, const std::string& value, int ret = 0) { e->setFieldValue(value, field, "ID", 0, ret); }
};

TEST_F(NewReturn, TheNewReturnStartsWithTheParentsSINs) {
  struct Case {
    const char* name;
    bool couple;
    int shown;     // the return shown when the command is chosen
    bool sibling;  // New Sibling Return, else New Child Return
    const char* parent1;
    const char* parent2;
  };
  // A child gets the SINs of the returns in file order, whichever is shown: the third case shows
  // return 1 and still expects 046454286 as parent 1. A sibling gets the two parent SINs already
  // entered on form ID, not the SIN of the return itself.
  const Case cases[] = {
      {"child of a single parent", false, 0, false, "046454286", ""},
      {"child from the taxpayer's return", true, 0, false, "046454286", "130692544"},
      {"child from the spouse's return", true, 1, false, "046454286", "130692544"},
      {"sibling", false, 0, true, "111222333", "444555666"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three SINs are filled in for every case, so a command that reads the wrong field yields
    // a different number and fails.
    ASSERT_TRUE(book->newTaxFile());
    set("SIN", "046454286");
    set("parent1_SIN", "111222333");
    set("parent2_SIN", "444555666");
    if (c.couple) {
      e->taxpayerNumber = 2;
      set("SIN", "130692544", 1);
    }
    e->currTaxpayer = c.shown;
    // Gives the old return a file, a name and a saved state first. Otherwise the checks below for
    // an unsaved return under the default name could pass without the command having reset
    // anything.
    ASSERT_TRUE(book->saveTaxFileLocal(path("Parent.X17")));
    book->changeFileName(path("Parent.X17"));
    book->taxFileSaved = true;

    if (c.sibling)
      commands->newSiblingReturn();
    else
      commands->newChildReturn();

    EXPECT_EQ(e->taxpayerNumber, 1);
    EXPECT_EQ(e->currTaxpayer, 0);
    EXPECT_EQ(e->getText("SIN", "ID", 0, 0), "");
    EXPECT_EQ(e->getText("parent1_SIN", "ID", 0, 0), c.parent1);
    EXPECT_EQ(e->getText("parent2_SIN", "ID", 0, 0), c.parent2);
    // The new return holds data and has no file yet.
    EXPECT_FALSE(e->saved);
    EXPECT_FALSE(book->taxFileSaved);
    EXPECT_EQ(book->taxFileName, "FilePrefix-0000.X17");
    platform.answer(AnswerNo);  // the next case's New gives the new return up
  }
}

TEST_F(NewReturn, WithoutASINNothingIsStarted) {
  set("first_name", "Ann");
  commands->newChildReturn();
  set("SIN", "046454286");  // a SIN of one's own makes no sibling
  commands->newSiblingReturn();
  EXPECT_EQ(platform.alerts, (std::vector<std::string>{"First enter SIN on form ID.", "First enter SIN on form ID."}));
  // The name typed before the refused commands is still there, so neither replaced the return.
  EXPECT_EQ(e->getText("first_name", "ID"), "Ann");
}

TEST_F(NewReturn, SaveAfterNewAsksForANameInsteadOfWritingTheOpenedFile) {
  set("first_name", "Ann");
  set("SIN", "046454286");
  ASSERT_TRUE(book->saveTaxFileLocal(path("A.X17")));
  ASSERT_TRUE(book->openTaxFile(path("A.X17")));
  // Taken after opening and before the new return exists, so any later write to A.X17 shows up as
  // a difference.
  const std::string before = bytesOf(path("A.X17"));

  commands->newChildReturn();
  set("first_name", "Kim");
  commands->save();
  EXPECT_TRUE(commands->saveDialog().isVisible());
  EXPECT_EQ(commands->saveDialog().fileNameBox()->text(), QStringLiteral("FilePrefix-0000.X17"));
  // Cancelling the dialog must leave A.X17 untouched and the new return still unsaved.
  commands->saveDialog().reject();
  EXPECT_EQ(bytesOf(path("A.X17")), before);
  EXPECT_FALSE(e->saved);
}

}  // namespace
}  // namespace qbl
