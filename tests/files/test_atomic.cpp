// Saving replaces the old file in one step: a program killed at any step of
// a save leaves the old file or the new one whole and readable; a save that
// fails says so and keeps the old file.
#include <signal.h>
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

TEST(AtomicSave, FailuresKeepTheOldFileAndSayNothingWasSaved) {
  ScratchDir dir;
  Program p;
  p.type("ID", "first_name", "Zoe");
  ASSERT_FALSE(p->saved);
  for (const std::string& path : {dir.file("missing/a.X17"), dir.path.string()}) {
    p.platform.alerts.clear();
    EXPECT_FALSE(files::writeXML(*p, path));
    EXPECT_EQ(p.platform.alerts, std::vector<std::string>{"Failed to save file."});
    EXPECT_FALSE(p->saved);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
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
