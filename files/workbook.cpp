/*
 * Carries a return through its life in the program: new, opened, changed, saved, dropped. Opens
 * and new returns pass checkSaved first, so unsaved work is not replaced without an answer. Three
 * things travel together: the name in taxFileName, taxFileSaved for whether that name is a file
 * the return may go back to, and the engine's `saved` for whether anything changed since. Saves
 * end in writeXML, which needs to know whether the preparer chose the path, because a file that
 * was not read whole may only be replaced on their word.
 */
#include "files/workbook.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "files/family.h"
#include "files/incompletefile.h"

namespace qbl::files {

namespace {
// Works on the first return's page tree and only its top level. Both pages count as shown, but
// I2mn1 alone becomes the current one.
void markOpeningPages(Engine& e) {
  InterviewPages& root = e.tp(0).interviewPages;
  for (const auto& p : root.children) {
    if (p->pageName == "I1mn2" || p->pageName == "I2mn1") p->showed = true;
    if (p->pageName == "I2mn1") root.currPage = p.get();
  }
}

// A path that cannot be checked counts as taken, so an error never offers a name that may exist.
bool isFree(const std::filesystem::path& path) {
  std::error_code ec;
  return !std::filesystem::exists(path, ec) && !ec;
}

std::string folderOf(const std::string& path) {
  const std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}
}  // namespace

ReadResult openReturnFile(Engine& e, const std::string& path, const ReadOptions& options) {
  // The file goes into returns as a program just started holds them.
  e.startAfresh();
  ReadResult r = loadXML(e, path, options);
  // Until the preparer names a file, no save goes over one that did not come
  // whole into the returns.
  if (r.ok && r.whole())
    clearIncompleteFile(e);
  else
    markIncompleteFile(e, path, r.ok ? leftOutText(r, e) : std::string("None of it could be read."));
  // A failed load may have filled part of the returns, so they are built anew; the caller gets an
  // empty return along with the failed result.
  if (!r.ok) {
    e.newReturn();
    markOpeningPages(e);
    return r;
  }
  markOpeningPages(e);
  return r;
}

WorkBook::WorkBook(Engine& e)
    : folders(e),
      returnList(ReturnList::currentYear(e)),
      returnListPrior(ReturnList::priorYear(e)),
      carryForward(e),
      e_(e) {
  installReturnFileHooks(e_);
  // A couple's file: a dialog with the two people's names on its buttons.
  carryForward.choosePerson = [this](const std::string& message, const std::string& first,
                                     const std::string& second) {
    // Answers other than the first button, a closed dialog included, count as the second person.
    return e_.platform().choose(message, first, second) == 1 ? 1 : 2;
  };
}

void WorkBook::loadReturnList() { folders.openReturnFile(returnList); }

void WorkBook::loadReturnListPrior() { carryForward.openCarryForward(folders, returnListPrior); }

void WorkBook::Workbook_Open() {
  BatchGuard batch(e_.inBatch, true);
  changeFileName(defaultFileName());
}

std::string WorkBook::defaultFileName() const {
  return (filePrefix.empty() ? std::string("FilePrefix") : filePrefix) + "-0000.X17";
}

// Takes a bare name or a full path and leaves taxFileSaved alone: a caller that changes what the
// name stands for must set that flag too.
void WorkBook::changeFileName(const std::string& name) {
  windowTitle = "Quellbridge Lite 2017 - " + name;
  taxFileName = name;
}

// True means the caller may drop the return now held. After Yes, `saved` decides, so a save that
// failed or was cancelled stops the caller as Cancel does. No marks the return saved, which keeps
// a second check on the same path, as from openListedReturn into openTaxFile, from asking again.
bool WorkBook::checkSaved() {
  if (e_.saved) return true;
  std::string question = "Do you want to save the changes you made to " + taxFileName + "?";
  if (taxFileName == defaultFileName()) question += "\n\n(You will need the .X17 file to review the tax return.)";
  switch (e_.platform().alert(AlertButtons::YesNoCancel, question, false)) {
    case AnswerYes:
      saveTaxFile();
      return e_.saved;
    case AnswerNo:
      e_.saved = true;
      return true;
    default:
      return false;
  }
}

bool WorkBook::newTaxFile(const std::string& parent1SIN, const std::string& parent2SIN) {
  if (!checkSaved()) return false;
  // Saves write the carried marks from this object, so those of the old return must go before
  // another takes its place.
  carryForward.forgetCarriedCopies();
  e_.newReturn();
  changeFileName(defaultFileName());
  taxFileSaved = false;
  markOpeningPages(e_);
  e_.saved = true;
  if (!parent1SIN.empty() || !parent2SIN.empty()) {
    e_.setFieldValue(parent1SIN, "parent1_SIN", "ID", 0, 0);
    e_.setFieldValue(parent2SIN, "parent2_SIN", "ID", 0, 0);
    e_.saved = false;  // the new return holds data now
  }
  return true;
}

bool WorkBook::saveTaxFile() {
  // A file the open could not read whole is kept as it is: the preparer
  // names another, as for a return without a file.
  if (taxFileSaved && mayWriteOver(e_, taxFileName)) return saveToItsFile(taxFileName);
  // An installed saveAsTaxFile stands in for the panel. Neither reports back, so the result is
  // read from the engine's `saved`.
  if (saveAsTaxFile)
    saveAsTaxFile();
  else
    saveAsWithPanel();
  return e_.saved;
}

// Marks the path as the preparer's choice: writeXML then skips its check for an incomplete file
// and, once written, clears that mark. The name and taxFileSaved are left to the caller.
bool WorkBook::saveTaxFileLocal(const std::string& path, const WriteOptions& options) {
  WriteOptions o = options;
  o.namedByPreparer = true;
  if (!o.carryForward) o.carryForward = &carryForward;
  return writeXML(e_, path, o);
}

// Leaves namedByPreparer false, so writeXML refuses with an alert when the path is the file that
// was not read whole.
bool WorkBook::saveToItsFile(const std::string& path) {
  WriteOptions o;
  o.carryForward = &carryForward;
  return writeXML(e_, path, o);
}

std::string WorkBook::proposedFileName(const std::string& folder) const {
  const std::string name = std::filesystem::path(taxFileName).filename().string();
  if (!leftOutOf(e_, taxFileName)) return name;
  // Never the file the open said to keep: a free name beside it.
  const std::string stem = hasExtension(name, "X17") ? name.substr(0, name.size() - 4) : name;
  // For "abc-0000.X17" this tries "abc-0000 (partial).X17", then "abc-0000 (partial 2).X17".
  // Without a folder there is nothing to check against, and the first is taken.
  for (int n = 1;; ++n) {
    const std::string candidate = stem + (n == 1 ? " (partial)" : " (partial " + std::to_string(n) + ")") + ".X17";
    if (folder.empty() || isFree(std::filesystem::path(folder) / candidate)) return candidate;
  }
}

std::string WorkBook::replaceQuestion(const std::string& path, const std::string& name) const {
  std::string question = "\"" + name + "\" aleady existes. Do you want to replace it?";
  if (const std::optional<std::string> leftOut = leftOutOf(e_, path))
    question += "\n\nThis file was not read whole when it was opened.\n" + *leftOut +
                "\n\nReplacing it loses what was left out.";
  return question;
}

bool WorkBook::replaceConfirmed(const std::string& path, const std::string& name) const {
  // Enter typed ahead must not write over what the open said to keep.
  const AlertButtons buttons = leftOutOf(e_, path) ? AlertButtons::YesNoNoDefault : AlertButtons::YesNo;
  return e_.platform().alert(buttons, replaceQuestion(path, name), false) == AnswerYes;
}

void WorkBook::saveAsWithPanel() {
  FilePanelRequest request;
  request.title = "Save";
  request.directory = folders.returnFolder.empty() ? e_.getReturnFolder() : folders.returnFolder;
  request.fileName = proposedFileName(request.directory);
  request.extensions = {"X17"};
  const std::optional<std::string> chosen = e_.platform().savePanel(request);
  if (!chosen) return;
  std::string path = *chosen;
  // The return lists read ".X17" files only.
  if (!path.ends_with(".X17") && !path.ends_with(".x17")) path += ".X17";
  // Asked after the extension is added, so that the question is about the path really written.
  if (leftOutOf(e_, path) && !replaceConfirmed(path, std::filesystem::path(path).filename().string())) return;
  // A failed save returns here, before the name changes, so the return stays tied to its former
  // file.
  if (!saveTaxFileLocal(path)) return;
  changeFileName(path);
  taxFileSaved = true;
}

// Nothing means no open was tried: the preparer cancelled or the name was refused. False means the
// file was tried and could not be read.
std::optional<bool> WorkBook::openListedReturn(const std::string& fileName, bool refreshFamily) {
  if (!checkSaved()) return std::nullopt;
  if (!hasExtension(fileName, "X17") || !isPlainFileName(fileName)) {
    e_.MsgBox("Only current-year tax return can be opened.");
    return std::nullopt;
  }
  const std::string path = folders.returnFolder + "/" + fileName;
  folders.rememberStartingDirectory(path);
  const bool opened = openTaxFile(path, refreshFamily);
  if (opened) {
    const std::string province = e_.getDisp("dec31_province", "ID", 0, e_.currTaxpayer);
    if (!province.empty()) e_.visitedProvince.addProv(province);
  }
  e_.inBatch = false;
  return opened;
}

bool WorkBook::openTaxFile(const std::string& path, bool refreshFamily) {
  if (!checkSaved()) return false;
  carryForward.forgetCarriedCopies();
  ReadOptions options;
  options.carryForward = &carryForward;
  const ReadResult r = openReturnFile(e_, path, options);
  if (!r.ok) {
    changeFileName(defaultFileName());
    taxFileSaved = false;
    return false;
  }
  changeFileName(path);
  taxFileSaved = true;
  e_.saved = r.whole();  // a return missing copies or values of its file is not the file
  if (refreshFamily && refreshDependants(e_, returnList.rows())) {
    showS5AChanged = true;
    // After a partial open this save is refused, and the file stays as it was.
    saveToItsFile(path);
  }
  return true;
}

bool WorkBook::openWithPanel() {
  FilePanelRequest request;
  request.title = "Open";
  const std::optional<std::string> start = e_.platform().defaultText("StartingDirectory");
  const char* home = std::getenv("HOME");
  request.directory = start ? *start : std::string(home ? home : "");
  request.extensions = {"X17"};
  const std::optional<std::string> chosen = e_.platform().openPanel(request);
  if (!chosen) return false;
  // Remembered before the open, so the next panel starts in this folder even if the file fails to
  // load.
  e_.platform().setDefaultText("StartingDirectory", folderOf(*chosen));
  return openTaxFile(*chosen);
}

const std::vector<std::string>& WorkBook::nonDeleteForms() {
  // Labels match whole: "S3 (1)" is fixed, while "S3 (2)" is not.
  static const std::vector<std::string> kLabels = {"ID", "T1", "WS", "S1", "S2",  "S3 (1)", "S4", "S5",
                                                   "S6", "S7", "S8", "S9", "S11", "S12",    "S13"};
  return kLabels;
}

// The rules run in order and the fixed list has the last word. With "ON" as the province, "ON428"
// cannot be deleted, but "ON-WSA" is exempt by name and a longer label such as "ON-WSA (2)" is
// allowed again by the second rule. "ABIL" is exempt because it merely starts like "AB".
bool WorkBook::deletable(std::string_view label) const {
  bool ok = true;
  if (label.size() >= 2 && label.substr(0, 2) == e_.currProvince && label != "ABIL" && label != "ON-WSA") ok = false;
  if (label.size() > 6 && label.starts_with("ON-WSA")) ok = true;
  const auto& fixed = nonDeleteForms();
  if (std::find(fixed.begin(), fixed.end(), label) != fixed.end()) ok = false;
  return ok;
}

}  // namespace qbl::files
