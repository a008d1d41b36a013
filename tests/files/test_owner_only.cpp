// A client's data is the owner's alone under the usual umask (022): a saved
// return, a ReFILE copy, the return list's cache and the return folder are
// made 0600 / 0700; a save over a file keeps that file's mode.
#include <sys/stat.h>

#include <filesystem>

#include "engine/engine.h"
#include "files/folders.h"
#include "files/ownermode.h"
#include "files/returnlist.h"
#include "files/returnwriter.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

namespace fs = std::filesystem;

// The umask most accounts run under, for the test's length.
struct Umask022 {
  mode_t old = ::umask(022);
  ~Umask022() { ::umask(old); }
};

mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

TEST(OwnerOnly, SavedReturnsAreTheOwnersAlone) {
  Umask022 mask;
  ScratchDir dir;
  Program p;
  p.type("ID", "first_name", "Hélène");
  p.type("ID", "SIN", "046454286");
  const std::string first = dir.file("Cote.X17"), copy = dir.file("Cote-R1.X17");
  ASSERT_TRUE(files::writeXML(*p, first));
  ASSERT_TRUE(files::writeXML(*p, copy));
  EXPECT_EQ(modeOf(first), 0600u);
  EXPECT_EQ(modeOf(copy), 0600u);
  // Saved again: replaced, still the owner's alone.
  p.type("ID", "first_name", "Marc");
  ASSERT_TRUE(files::writeXML(*p, first));
  EXPECT_EQ(modeOf(first), 0600u);
  EXPECT_EQ(readAll(first).find("Hélène"), std::string::npos);
}

TEST(OwnerOnly, AFileTheOwnerOpenedKeepsItsMode) {
  Umask022 mask;
  ScratchDir dir;
  const std::string path = dir.file("shared.X17");
  writeAll(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(files::writeFileAtomically(path, "new"));
  EXPECT_EQ(modeOf(path), 0640u);
  EXPECT_EQ(readAll(path), "new");
}

// The first run makes the return folder (and the documents folder when it is
// missing) for the owner alone, with its list's cache.
TEST(OwnerOnly, TheReturnFolderAndItsListAreTheOwnersAlone) {
  Umask022 mask;
  ScratchDir dir;
  const fs::path docs = dir.path / "home" / "Documents";
  Program p(EngineConfig{.documentsDir = docs.string()});
  ReturnFolders folders(*p);
  ReturnList list = ReturnList::currentYear(*p);
  folders.openReturnFile(list);
  const fs::path folder = docs / "QuellbridgeLite 2017";
  ASSERT_EQ(folders.returnFolder, folder.string());
  EXPECT_EQ(modeOf(folder.string()), 0700u);
  EXPECT_EQ(modeOf(docs.string()), 0700u);
  for (const auto& entry : fs::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(modeOf(entry.path().string()), 0600u);
  }
  EXPECT_TRUE(p.platform.alerts.empty());
}

TEST(OwnerOnly, AFolderThatIsThereIsLeftAsItIs) {
  Umask022 mask;
  ScratchDir dir;
  const fs::path shared = dir.path / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 0750), 0);
  EXPECT_TRUE(files::makeOwnerOnlyFolder(shared.string()));
  EXPECT_EQ(modeOf(shared.string()), 0750u);
  EXPECT_TRUE(files::makeOwnerOnlyFolder((shared / "a" / "b/").string()));
  EXPECT_EQ(modeOf((shared / "a").string()), 0700u);
  EXPECT_EQ(modeOf((shared / "a" / "b").string()), 0700u);
  // A plain file in the way: no folder.
  writeAll((shared / "file").string(), "x");
  EXPECT_FALSE(files::makeOwnerOnlyFolder((shared / "file" / "c").string()));
}

}  // namespace
}  // namespace qbl::filestest
