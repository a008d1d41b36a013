#include "files/ownermode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace qbl::files {

bool makeOwnerOnlyFolder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::path(path).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();  // "a/b/" names "a/b"
  if (p.empty()) return false;
  if (fs::is_directory(p, ec)) return true;
  const fs::path parent = p.parent_path();
  if (!parent.empty() && parent != p && !makeOwnerOnlyFolder(parent.string())) return false;
  // mkdir sets the mode as it makes the folder: it is never open to others,
  // not even for a moment.
  if (::mkdir(p.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST) return false;
  return fs::is_directory(p, ec);
}

namespace {
// Takes the group's and others' bits off our own file or folder of that kind;
// a link, or what another account owns, is left alone. False when the change
// failed.
bool closeToOthers(const std::string& path, bool folder) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if ((folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) || st.st_uid != ::geteuid()) return true;
  // A folder shared on purpose (sticky, as /tmp) is no folder of ours.
  if (st.st_mode & S_ISVTX) return true;
  if ((st.st_mode & 077) == 0) return true;
  return ::chmod(path.c_str(), st.st_mode & 0700) == 0;
}
}  // namespace

bool makeOwnFolderPrivate(const std::string& path) {
  return makeOwnerOnlyFolder(path) && closeToOthers(path, true);
}

void keepWritesOwnerOnly() {
  const mode_t was = ::umask(077);
  ::umask(was | 077);
}

bool makeOwnFilePrivate(const std::string& path) {
  // O_EXCL: a file made here is made 0600; one already there is kept.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kOwnerOnlyFile);
  if (fd >= 0) {
    const bool ok = ::fchmod(fd, kOwnerOnlyFile) == 0;
    return ::close(fd) == 0 && ok;
  }
  return errno == EEXIST && closeToOthers(path, false);
}

}  // namespace qbl::files
