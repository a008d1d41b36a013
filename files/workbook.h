// The workbook's file commands: a new return, saving, opening, the question
// about unsaved changes, the file name and window title, and which form
// copies may be deleted. The dialogs and panels build on these.
#pragma once

#include <optional>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/carryforward.h"
#include "files/folders.h"
#include "files/returnfile.h"
#include "files/returnlist.h"

namespace qbl {
class Engine;
}

namespace qbl::files {

// File > Open once the user may replace the returns: empties both returns,
// reads the file and marks the opening pages visited. A file that fails
// leaves a new, empty single return.
ReadResult openReturnFile(Engine& e, const std::string& path, const ReadOptions& options = {});

class WorkBook {
 public:
  explicit WorkBook(Engine& e);

  std::string taxFileName;     // the default file name until the return has a file, then its full path
  bool taxFileSaved = false;   // the return has a file of its own
  ReturnFolders folders;        // the current-year and prior-year return folders
  ReturnList returnList;        // the current-year folder's returns
  ReturnList returnListPrior;   // the prior-year folder's returns
  CarryForward carryForward;
  bool showS5AChanged = false;
  std::array<std::string, 10> GV;  // general-value slots of electronic filing
  std::string filePrefix;          // the e-filer's file prefix
  std::string windowTitle;         // the main window's title
  // Save As for a return without a file. The save dialog installs its own;
  // by default the platform's save panel picks the path.
  std::function<void()> saveAsTaxFile;

  // Start-up: the window title of the untitled return.
  void Workbook_Open();
  // "PREFIX-0000.X17", or "FilePrefix-0000.X17" without a prefix.
  std::string defaultFileName() const;
  // Whether the returns may be replaced: no unsaved change, or the user
  // answered No, or Yes and the save succeeded.
  bool checkSaved();
  // Starts a new empty return; false when the user cancelled. For a new
  // child's return the parents' SINs are written into "ID".
  bool newTaxFile(const std::string& parent1SIN = {}, const std::string& parent2SIN = {});
  // Save: to the return's file, or Save As when there is none or the open
  // could not read it whole (files/incompletefile.h).
  bool saveTaxFile();
  // Writes both returns to the path the preparer chose.
  bool saveTaxFileLocal(const std::string& path, const WriteOptions& options = {});
  // The file name a save sheet or panel over `folder` proposes: the return's
  // own, or after an open that could not read the file whole a free name
  // beside it ("Smith (partial).X17", then "Smith (partial 2).X17").
  std::string proposedFileName(const std::string& folder) const;
  // The question before a save replaces the file `name` at `path`; for the
  // file an open could not read whole it says what the open left out.
  std::string replaceQuestion(const std::string& path, const std::string& name) const;
  // Asks that question: true for Yes. Over the file an open could not read
  // whole, No is the default button.
  bool replaceConfirmed(const std::string& path, const std::string& name) const;
  // Records the file name or path and shows it in the window title.
  void changeFileName(const std::string& name);
  // Asks about unsaved changes, then opens the file. On failure the return is
  // untitled, so a later Save cannot write over the file that failed. With
  // `refreshFamily` the dependants of "S5A" are refreshed from the return
  // list and, when one changed, the file is written again at once (not over
  // a file the open could not read whole).
  bool openTaxFile(const std::string& path, bool refreshFamily = false);
  // Opens a return the open or family dialog lists, by its file name in the
  // return folder: asks about unsaved changes first; only a plain ".X17" name
  // is opened. Nothing when nothing was replaced (cancelled, or a name that is
  // not a return); else whether the file opened (a failed open leaves an
  // untitled return).
  std::optional<bool> openListedReturn(const std::string& fileName, bool refreshFamily);
  // Resolves the current-year folder and loads its list (File > Open, Family,
  // Save As); the prior-year folder and list (File > Carry Forward).
  void loadReturnList();
  void loadReturnListPrior();
  // File > Open through the platform's open panel.
  bool openWithPanel();
  // Whether the copy with that label ("T4 (2)", "ON428") may be deleted.
  bool deletable(std::string_view label) const;
  static const std::vector<std::string>& nonDeleteForms();

 private:
  Engine& e_;
  void saveAsWithPanel();
  // Writes both returns to the file they came from, which the preparer did
  // not name this time.
  bool saveToItsFile(const std::string& path);
};

}  // namespace qbl::files
