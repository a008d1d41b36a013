// The return folders, the folder panels' answers, the ReFILE copy name and
// the names the save dialog accepts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "files/folders.h"
#include "files/returnlist.h"
#include "platform/headless.h"

namespace qbl {
namespace {

namespace fs = std::filesystem;

// Gives every test its own documents folder, named after the process id and the test, so that runs
// side by side do not share files.
struct FolderTest : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  fs::path docs;

  void SetUp() override {
    docs = fs::temp_directory_path() / ("qbl_folders_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, since the tests check
    // which folders exist.
    fs::remove_all(docs);
    fs::create_directories(docs);
    e = std::make_unique<Engine>(
        EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform, .documentsDir = docs.string()});
    e->startUp();
  }
  void TearDown() override { fs::remove_all(docs); }
};

TEST_F(FolderTest, FirstRunMakesTheDefaultFolderAndRemembersIt) {
  ReturnFolders folders(*e);
  ReturnList list = ReturnList::currentYear(*e);
  // Nothing is stored yet, so the default folder under the documents folder is created, saved as a
  // setting and passed on to the list.
  folders.openReturnFile(list);
  const std::string expected = (docs / "QuellbridgeLite 2017").string();
  EXPECT_EQ(folders.returnFolder, expected);
  EXPECT_TRUE(fs::is_directory(expected));
  EXPECT_EQ(platform.texts["returnFolder"], expected);
  EXPECT_TRUE(list.rows().empty());
  EXPECT_EQ(list.folder(), expected);
}

TEST_F(FolderTest, AStoredFolderThatIsAPlainFileFails) {
  const std::string file = (docs / "returns").string();
  // The temporary stream closes at the end of this statement, so the plain file is on disk before
  // the folder is opened.
  std::ofstream(file) << "x";
  platform.texts["returnFolder"] = file;
  ReturnFolders folders(*e);
  ReturnList list = ReturnList::currentYear(*e);
  folders.openReturnFile(list);
  // On failure the folder stays empty and the list gets none, but the stored setting is kept as it
  // was.
  EXPECT_EQ(folders.returnFolder, "");
  EXPECT_EQ(platform.alerts, (std::vector<std::string>{"Error: Create folder failed " + file}));
  EXPECT_EQ(platform.texts["returnFolder"], file);
  EXPECT_EQ(list.folder(), "");
}

TEST_F(FolderTest, PriorFolderFallbacks) {
  ReturnFolders folders(*e);
  // With no setting and no hook, the name falls back to the 2016 default, and nothing is created
  // on disk.
  folders.priorFolderNoCreate();
  EXPECT_EQ(folders.returnFolderPrior, (docs / "QuellbridgeLite 2016").string());
  EXPECT_FALSE(fs::exists(docs / "QuellbridgeLite 2016"));

  // The hook's answer goes before the default, yet it is not saved as a setting.
  folders.priorEditionFolder = [&] { return std::optional<std::string>((docs / "Old returns").string()); };
  folders.priorFolderNoCreate();
  EXPECT_EQ(folders.returnFolderPrior, (docs / "Old returns").string());
  EXPECT_TRUE(platform.texts.empty());

  // A stored setting wins over the hook, which is still in place here. Unlike the call above,
  // resolvePriorFolder also creates the folder.
  platform.texts["returnFolderPrior"] = (docs / "Chosen").string();
  ASSERT_TRUE(folders.resolvePriorFolder());
  EXPECT_EQ(folders.returnFolderPrior, (docs / "Chosen").string());
  EXPECT_TRUE(fs::is_directory(docs / "Chosen"));
}

TEST_F(FolderTest, PanelAnswers) {
  ReturnFolders folders(*e);
  // An empty answer from the panel stores nothing, so the next panel still opens at HOME, or at an
  // empty path where HOME is not set.
  folders.returnFolderChosen(std::nullopt);
  EXPECT_TRUE(platform.texts.empty());
  const char* home = std::getenv("HOME");
  EXPECT_EQ(folders.folderPanel(false).directory, home ? home : "");

  folders.returnFolderChosen("/srv/returns");
  // Choosing the return folder also moves the starting directory, which the next panel opens at.
  // Choosing the prior folder, below, leaves the starting directory alone.
  EXPECT_EQ(platform.texts["returnFolder"], "/srv/returns");
  EXPECT_EQ(platform.texts["StartingDirectory"], "/srv/returns");
  EXPECT_EQ(folders.folderPanel(false).directory, "/srv/returns");

  folders.priorFolderChosen("/srv/old");
  EXPECT_EQ(platform.texts["returnFolderPrior"], "/srv/old");
  EXPECT_EQ(platform.texts["StartingDirectory"], "/srv/returns");
  folders.returnFolderPrior = "/srv/old";
  EXPECT_EQ(folders.folderPanel(true).directory, "/srv/old");

  // Takes the path of a file and keeps its folder.
  folders.rememberStartingDirectory("/srv/other/Smith.X17");
  EXPECT_EQ(platform.texts["StartingDirectory"], "/srv/other");
}

TEST_F(FolderTest, ReFileCopyNames) {
  ReturnFolders folders(*e);
  folders.returnFolder = docs.string();
  // The names are looked up in the return folder, here docs, and not in the /r of the current
  // path; a file's presence is what counts, not its content.
  auto touch = [&](const std::string& name) { std::ofstream(docs / name) << "x"; };
  struct Case {
    const char* current;
    std::vector<std::string> existing;
    const char* name;
  };
  // An ending of -R and a digit is replaced, not extended: Smith-R1 with R1 taken gives Smith-R2.
  // Smith-R has no digit and counts as a plain name, hence Smith-R-R1. When 1 to 9 are all taken,
  // the result is the bare Smith-R with no number.
  const Case cases[] = {
      {"/r/Smith.X17", {}, "Smith-R1"},
      {"/r/Smith.X17", {"Smith-R1.X17"}, "Smith-R2"},
      {"/r/Smith-R1.X17", {"Smith-R1.X17"}, "Smith-R2"},
      {"/r/J.Smith.X17", {}, "J.Smith-R1"},
      {"ABC.X17", {}, "ABC-R1"},
      {"/r/Smith-R.X17", {}, "Smith-R-R1"},
      {"FilePrefix-0000.X17", {}, "FilePrefix-0000-R1"},
      {"/r/Smith.X17",
       {"Smith-R1.X17", "Smith-R2.X17", "Smith-R3.X17", "Smith-R4.X17", "Smith-R5.X17", "Smith-R6.X17", "Smith-R7.X17",
        "Smith-R8.X17", "Smith-R9.X17"},
       "Smith-R"},
  };
  for (const Case& c : cases) {
    // Empties the folder first, or files from the case before would use up numbers in this one.
    for (const auto& entry : fs::directory_iterator(docs)) fs::remove_all(entry.path());
    for (const std::string& n : c.existing) touch(n);
    EXPECT_EQ(folders.reFileName(c.current), c.name) << c.current;
  }
}

TEST(ReturnFileNameFor, AppendsTheExtensionAndRefusesUnsafeNames) {
  struct Case {
    const char* typed;
    const char* name;
    const char* error;
  };
  // The extension is recognised in either letter case and then left as typed; any other ending,
  // such as .txt, gets .X17 added after it. Each error comes with an empty name, and an empty
  // entry has a message of its own.
  const Case cases[] = {
      {"smith", "smith.X17", ""},          {"smith.x17", "smith.x17", ""},        {"smith.txt", "smith.txt.X17", ""},
      {"J.Smith", "J.Smith.X17", ""},      {"", "", "First enter file name."},    {"../smith", "", kFileNameRefused},
      {"a/b", "", kFileNameRefused},       {"/etc/passwd", "", kFileNameRefused}, {"..", "", kFileNameRefused},
      {".filelist", "", kFileNameRefused},
  };
  for (const Case& c : cases) {
    const ReturnFileName r = returnFileNameFor(c.typed);
    EXPECT_EQ(r.name, c.name) << c.typed;
    EXPECT_EQ(r.error, c.error) << c.typed;
  }
}

}  // namespace
}  // namespace qbl
