// Where return files live: the current-year and prior-year return folders,
// remembered in the user defaults and made on first use; the starting folder
// of the folder panels; the names the save dialog accepts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qbl {

class Engine;
class ReturnList;

class ReturnFolders {
 public:
  explicit ReturnFolders(Engine& e);

  // The resolved folders; empty when none could be made.
  std::string returnFolder;
  std::string returnFolderPrior;

  // The return folder that last year's edition kept ("returnFolder" of its
  // preference domain); a platform without that domain leaves it unset.
  std::function<std::optional<std::string>()> priorEditionFolder;

  static constexpr const char* kReturnFolderKey = "returnFolder";
  static constexpr const char* kReturnFolderPriorKey = "returnFolderPrior";
  static constexpr const char* kStartingDirectoryKey = "StartingDirectory";
  static constexpr const char* kPriorEditionDomain = "com.Harrowgate Systems.QuellbridgeLite for Mac 2016";

  // The current-year folder: the user default, else the default folder; made
  // when missing and stored back. False (folder empty) when it could not be made.
  bool resolveReturnFolder();
  // The prior-year folder as carry-forward settles it: the same with
  // "returnFolderPrior", last year's edition's folder, then the default.
  bool resolvePriorFolder();
  // The prior-year folder as the carry-forward Browse panel starts in it:
  // nothing made, nothing stored.
  void priorFolderNoCreate();

  // Resolves the current-year folder and loads its list.
  void openReturnFile(ReturnList& list);
  // Settles the prior-year folder and loads its list.
  void openCarryForward(ReturnList& priorList);

  // The folder panel of a dialog's Browse button: folders only, starting in
  // "StartingDirectory" (the carry-forward panel: the prior-year folder), else home.
  FilePanelRequest folderPanel(bool carryForward) const;
  // The answers of the panels. The open and save dialogs' choice becomes both
  // the starting folder and the return folder; the carry-forward dialog's only
  // the prior-year folder. Cancelled (none): nothing is stored.
  void returnFolderChosen(const std::optional<std::string>& folder);
  void priorFolderChosen(const std::optional<std::string>& folder);
  // Stores the folder of a file as the panels' starting folder.
  void rememberStartingDirectory(const std::string& filePath);

  // The name of a ReFILE copy of the current file: base + "-R" + n for the
  // first n of 1..9 free in the return folder (base + "-R" when none is).
  std::string reFileName(const std::string& taxFileName) const;

 private:
  bool settle(std::string& folder, const char* key, const std::string& wanted);
  Engine& e_;
};

// A file name typed into the save dialog made into the name written: ".X17"
// appended unless it ends so. Names that would leave the return folder or
// hide the file ("/", "..", a leading ".") are refused with a message.
struct ReturnFileName {
  std::string name;   // the name to write, when accepted
  std::string error;  // the message, when refused
  bool ok() const { return error.empty(); }
};
ReturnFileName returnFileNameFor(std::string_view typed);

// Whether a name kept in a return stays inside the folder it is joined to.
bool isPlainFileName(const std::string& name);

inline constexpr const char* kFileNameRefused = "A file name can't contain \"/\" or \"..\" or begin with \".\".";

}  // namespace qbl
