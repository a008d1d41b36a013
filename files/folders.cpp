/*
 * Settles which folders return files are read from and keeps the choice in the platform's default
 * texts. Both resolve calls pass a candidate path through settle, which makes the folder if needed
 * and stores it, and the open calls load a list only when that succeeds. The panel answers change
 * only the stored texts, so the folder members keep their old paths until the next resolve. Of the
 * file name helpers, only reFileName looks at the disk.
 */
#include "files/folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/engine.h"
#include "files/ownermode.h"
#include "files/returnlist.h"

namespace qbl {

namespace fs = std::filesystem;

namespace {
bool isDirectory(const std::string& path) {
  std::error_code ec;
  // With an error code the check does not throw: a path that cannot be examined counts as no
  // directory.
  return !path.empty() && fs::is_directory(path, ec);
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

std::string lastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

ReturnFolders::ReturnFolders(Engine& e) : e_(e) {}

bool ReturnFolders::settle(std::string& folder, const char* key, const std::string& wanted) {
  folder = wanted;
  if (!isDirectory(folder) && !files::makeOwnerOnlyFolder(folder)) e_.MsgBox("Error: Create folder failed " + folder);
  if (isDirectory(folder)) {
    e_.platform().setDefaultText(key, folder);
    return true;
  }
  // The stored text is left as it was, so a stored folder that is unreachable now is tried again
  // at the next resolve.
  folder.clear();
  return false;
}

bool ReturnFolders::resolveReturnFolder() {
  const auto stored = e_.platform().defaultText(kReturnFolderKey);
  return settle(returnFolder, kReturnFolderKey, stored && !stored->empty() ? *stored : e_.getReturnFolder());
}

void ReturnFolders::priorFolderNoCreate() {
  if (auto stored = e_.platform().defaultText(kReturnFolderPriorKey); stored && !stored->empty()) {
    returnFolderPrior = *stored;
    return;
  }
  // Calling an unset std::function would throw, so it is tested first.
  if (priorEditionFolder) {
    if (auto last = priorEditionFolder(); last && !last->empty()) {
      returnFolderPrior = *last;
      return;
    }
  }
  returnFolderPrior = e_.getReturnFolderPrior();
}

bool ReturnFolders::resolvePriorFolder() {
  priorFolderNoCreate();
  const std::string wanted = returnFolderPrior;
  return settle(returnFolderPrior, kReturnFolderPriorKey, wanted);
}

void ReturnFolders::openReturnFile(ReturnList& list) {
  if (resolveReturnFolder()) list.load(returnFolder);
}

void ReturnFolders::openCarryForward(ReturnList& priorList) {
  if (resolvePriorFolder()) priorList.load(returnFolderPrior);
}

FilePanelRequest ReturnFolders::folderPanel(bool carryForward) const {
  FilePanelRequest r;
  if (carryForward) {
    r.directory = returnFolderPrior;
  } else if (auto start = e_.platform().defaultText(kStartingDirectoryKey)) {
    r.directory = *start;
  }
  // Also covers a carry-forward panel opened before returnFolderPrior was filled.
  if (r.directory.empty()) r.directory = homeFolder();
  return r;
}

void ReturnFolders::returnFolderChosen(const std::optional<std::string>& folder) {
  if (!folder) return;
  e_.platform().setDefaultText(kStartingDirectoryKey, *folder);
  e_.platform().setDefaultText(kReturnFolderKey, *folder);
}

void ReturnFolders::priorFolderChosen(const std::optional<std::string>& folder) {
  if (folder) e_.platform().setDefaultText(kReturnFolderPriorKey, *folder);
}

void ReturnFolders::rememberStartingDirectory(const std::string& filePath) {
  const std::size_t slash = filePath.rfind('/');
  if (slash == std::string::npos) return;
  // For "/Smith.X17" the slash is at 0 and the cut would leave an empty path, so the root is
  // stored.
  e_.platform().setDefaultText(kStartingDirectoryKey, slash == 0 ? "/" : filePath.substr(0, slash));
}

std::string ReturnFolders::reFileName(const std::string& taxFileName) const {
  const std::string f = lastComponent(taxFileName);
  std::string base = f, ext;
  if (const std::size_t dot = f.rfind('.'); dot != std::string::npos) {
    base = f.substr(0, dot);
    ext = f.substr(dot + 1);
  }
  // An earlier copy's suffix is not repeated: Smith-R1 gives Smith-R2.
  const std::size_t n = base.size();
  // Just one digit is recognised: Smith-R12 stays whole and gives Smith-R12-R1.
  if (n > 3 && base.compare(n - 3, 2, "-R") == 0 && base[n - 1] >= '0' && base[n - 1] <= '9') base.resize(n - 3);
  for (int i = 1; i <= 9; ++i) {
    const std::string name = base + "-R" + std::to_string(i);
    const std::string candidate = ext.empty() ? name : name + "." + ext;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as taken. The
    // extension matters only to this test: for Smith.X17, Smith-R1.X17 is looked for and Smith-R1
    // returned.
    if (!fs::exists(fs::symlink_status(returnFolder + "/" + candidate, ec))) return name;
  }
  return base + "-R";
}

ReturnFileName returnFileNameFor(std::string_view typed) {
  ReturnFileName r;
  if (typed.empty()) {
    r.error = "First enter file name.";
    return r;
  }
  // front() needs the empty check above.
  if (typed.find('/') != std::string_view::npos || typed.find("..") != std::string_view::npos || typed.front() == '.' ||
      typed.find('\0') != std::string_view::npos) {
    r.error = kFileNameRefused;
    return r;
  }
  r.name = std::string(typed);
  if (!hasExtension(typed, "X17")) r.name += ".X17";
  return r;
}

bool isPlainFileName(const std::string& name) {
  // Looser on dots than returnFileNameFor, as ".Smith" and "a..b" pass, but stricter on
  // backslashes.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace qbl
