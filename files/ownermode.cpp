#include "files/ownermode.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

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

}  // namespace qbl::files
