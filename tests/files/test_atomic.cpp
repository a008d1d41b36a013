// Saving replaces the old file in one step: a program killed at any step of
// a save leaves the old file or the new one whole and readable; a save that
// fails says so and keeps the old file.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

std::vector<std::string> returnFiles(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".X17") out.push_back(entry.path().filename().string());
  return out;
}

TEST(AtomicSave, KilledAtAnyStepLeavesAWholeFile) {
  const files::SaveStep steps[] = {files::SaveStep::TempCreated, files::SaveStep::TempWritten,
                                   files::SaveStep::TempSynced, files::SaveStep::Renamed,
                                   files::SaveStep::FolderSynced};
  for (const files::SaveStep stop : steps) {
    SCOPED_TRACE(static_cast<int>(stop));
    ScratchDir dir;
    const std::string path = dir.file("client.X17");
    Program p;
    p.copies("T4", 1);
    p.type("T4", "box14", "40000");
    ASSERT_TRUE(files::writeXML(*p, path));
    const std::string before = readAll(path);
    p.type("T4", "box14", "45000");
    const std::optional<std::string> after = files::returnFileText(*p);
    ASSERT_TRUE(after);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      files::WriteOptions o;
      o.stepHook = [stop](files::SaveStep s) {
        if (s == stop) ::kill(::getpid(), SIGKILL);
      };
      files::writeXML(*p, path, o);
      ::_exit(3);  // the hook did not stop the writer
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const std::string now = readAll(path);
    const bool renamed = stop == files::SaveStep::Renamed || stop == files::SaveStep::FolderSynced;
    EXPECT_EQ(now, renamed ? *after : before);
    Program q;
    ASSERT_TRUE(files::openReturnFile(*q, path).ok);
    EXPECT_EQ(q.disp("T4", "box14"), renamed ? "45,000.00" : "40,000.00");
    // What a killed save leaves behind is never listed as a return.
    EXPECT_EQ(returnFiles(dir.path), std::vector<std::string>{"client.X17"});
  }
}

// Sets a file's modification time back by some seconds, without following a link.
void age(const std::string& path, int seconds) {
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - seconds;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(AtomicSave, TheNextSaveRemovesWhatAKilledSaveLeftBehind) {
  ScratchDir dir;
  const std::string path = dir.file("client.X17");
  Program p;
  p.type("ID", "first_name", "Zoe");
  // A save killed after writing its temporary file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    files::WriteOptions o;
    o.stepHook = [](files::SaveStep s) {
      if (s == files::SaveStep::TempWritten) ::kill(::getpid(), SIGKILL);
    };
    files::writeXML(*p, path, o);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::string killed;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) killed = entry.path().string();
  ASSERT_NE(killed.find("/.qbl-save-"), std::string::npos);
  age(killed, 3600);

  // Beside it: a save that may still be writing (recent, or holding its
  // lock), things of another kind under our pattern, and other names.
  const std::string recent = dir.file(".qbl-save-Recent"), locked = dir.file(".qbl-save-Locked");
  writeAll(recent, "x");
  writeAll(locked, "x");
  age(locked, 3600);
  const int lockFd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lockFd, 0);
  ASSERT_EQ(::flock(lockFd, LOCK_EX | LOCK_NB), 0);
  const std::string folder = dir.file(".qbl-save-Folder"), link = dir.file(".qbl-save-ALink1");
  const std::string outside = dir.file("outside.txt");
  std::filesystem::create_directory(folder);
  writeAll(outside, "keep");
  std::filesystem::create_symlink(outside, link);
  age(folder, 3600);
  age(link, 3600);
  const std::vector<std::string> others = {dir.file(".qbl-save-TooLong1"), dir.file(".qbl-save-Short"),
                                           dir.file("qbl-save-NoDot1"), dir.file(".qbl-save-Dash-1")};
  for (const std::string& o : others) {
    writeAll(o, "x");
    age(o, 3600);
  }

  ASSERT_TRUE(files::writeXML(*p, path));
  EXPECT_FALSE(std::filesystem::exists(killed));
  for (const std::string& kept : {recent, locked, folder, link, outside})
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(kept))) << kept;
  for (const std::string& o : others) EXPECT_TRUE(std::filesystem::exists(o)) << o;
  EXPECT_EQ(readAll(outside), "keep");
  ::close(lockFd);
  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  EXPECT_EQ(q.disp("ID", "first_name"), "Zoe");
}

TEST(AtomicSave, FailuresKeepTheOldFileAndSayNothingWasSaved) {
  ScratchDir dir;
  Program p;
  p.type("ID", "first_name", "Zoe");
  ASSERT_FALSE(p->saved);
  // Each says which step failed and the system's reason.
  const std::pair<std::string, std::string> cases[] = {
      {dir.file("missing/a.X17"),
       "Failed to save file. No new file could be made in the folder " + dir.file("missing") +
           ": No such file or directory."},
      {dir.path.string(), "Failed to save file. The new file could not take the place of " + dir.path.string() +
                              ": Is a directory."},
  };
  for (const auto& [path, words] : cases) {
    p.platform.alerts.clear();
    EXPECT_FALSE(files::writeXML(*p, path));
    EXPECT_EQ(p.platform.alerts, std::vector<std::string>{words});
    EXPECT_FALSE(p->saved);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

// An attribute past what the reader takes is named with its place; nothing
// is written.
TEST(AtomicSave, AnAttributeTooLongToReadBackIsNamed) {
  ScratchDir dir;
  Program p;
  AttachmentAttr attachment;
  attachment.fileName = std::string(70000, 'x');
  p->current().attachments.push_back(attachment);
  const std::string path = dir.file("a.X17");
  EXPECT_FALSE(files::writeXML(*p, path));
  EXPECT_EQ(p.platform.alerts,
            std::vector<std::string>{"Failed to save file. Its \"fileName\" of the return would hold "
                                     "70,000 bytes, more than the 65,536 bytes an attribute of a return file may "
                                     "hold. Nothing was written."});
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(AtomicSave, KeepsPermissionsAndSavesThroughALink) {
  ScratchDir dir;
  const std::string real = dir.file("real.X17");
  const std::string link = dir.file("link.X17");
  Program p;
  p.type("ID", "first_name", "Zoe");
  ASSERT_TRUE(files::writeXML(*p, real));
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  std::filesystem::create_symlink(real, link);
  p.type("ID", "first_name", "Zack");
  ASSERT_TRUE(files::writeXML(*p, link));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, real).ok);
  EXPECT_EQ(q.disp("ID", "first_name"), "Zack");
}

}  // namespace
}  // namespace qbl::filestest
