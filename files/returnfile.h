// The ".X17" return file: both returns written as one XML document from the
// help folder's template "return.xml", read back into both returns, and the
// returns settled afterwards. Also the form-copy-as-XML text of the ReFILE
// deletion notes.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qbl {
class CarryForward;
class Engine;
class FieldData;
class FormData;
}  // namespace qbl

namespace qbl::files {

// ---- writing

// The steps of an atomic save, in order. A crash between any two leaves the
// old file or the new one whole at the path.
enum class SaveStep {
  TempCreated,   // the new file exists beside the old one, empty
  TempWritten,   // its bytes are written
  TempSynced,    // flushed to disk and closed
  Renamed,       // renamed over the old file
  FolderSynced,  // the folder's entry flushed
};

using SaveStepHook = std::function<void(SaveStep)>;

struct WriteOptions {
  SaveStepHook stepHook;  // called after each step (tests stop the writer there)
  // Whose carried copies each return keeps in the file, so that carrying
  // forward again after an open lands on the same copies.
  CarryForward* carryForward = nullptr;
};

// The return file's text for both returns; nothing after an alert when the
// template cannot be opened.
std::optional<std::string> returnFileText(Engine& e, CarryForward* carryForward = nullptr);

// Writes the bytes beside the path, flushes them and the folder, and renames
// them over the path. False (and the temporary file gone) on any failure.
bool writeFileAtomically(const std::string& path, std::string_view bytes, const SaveStepHook& hook = {});

// writeXML: saves both returns at the path and marks the engine saved. On
// failure shows "Failed to save file." and leaves `saved` as it was.
bool writeXML(Engine& e, const std::string& path, const WriteOptions& options = {});

// ---- reading

struct ReadOptions {
  // Called after each stored value with the count so far and the total.
  std::function<void(int done, int total)> progress;
  // Takes back the carried copies each return kept in the file.
  CarryForward* carryForward = nullptr;
};

struct ReadResult {
  bool ok = false;         // false: the file did not parse or validate (alert shown), nothing read
  int maritalStatus = 0;   // rebuilt from the second return's boxes
  std::string taxpayerTitle;  // the taxpayer pop-up's items after the open
  std::string spouseTitle;
  // Copies past a form's limit that were not read, by form name. The return
  // is then not the whole file: it is left unsaved and an alert says so.
  std::map<std::string, int> copiesLeftOut;
};

// loadXML: reads the file into both returns (emptied by the caller) and
// settles them. A file that fails leaves the returns untouched.
ReadResult loadXML(Engine& e, const std::string& path, const ReadOptions& options = {});
// The same for a document already in memory; `name` stands for it in alerts.
ReadResult loadXMLFromBytes(Engine& e, std::string_view bytes, const std::string& name,
                            const ReadOptions& options = {});

// ---- a form copy as XML text

// The copy's non-empty fields as filed (ReFILE change notes applied), as a
// stand-alone UTF-8 document with its XML declaration.
std::string xmlByFormData(FormData& copy);

// ---- starting values

// Whether a field the form gives a starting value still holds it (true for
// any other field).
bool atStartingValue(const Engine& e, const FieldData& f);
// Puts every starting value a preparer changed or emptied back in both
// returns, as in new copies: emptying the returns leaves them as they were.
void restoreStartingValues(Engine& e);

// Makes the engine write its ReFILE deletion notes with xmlByFormData.
void installReturnFileHooks(Engine& e);

// The taxpayer pop-up's title of a return: "first last", or "Taxpayer N".
std::string returnTitle(const Engine& e, int ret);

}  // namespace qbl::files
