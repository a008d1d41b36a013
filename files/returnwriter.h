// Writing the ".X17" return file: both returns as one XML document from the
// help folder's template "return.xml", saved atomically; and a form copy as
// XML text (the ReFILE deletion notes).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qbl {
class CarryForward;
class Engine;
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
  // The preparer chose this path (Save As, the driver's save). Any other
  // save (File > Save, the quit question, an attachment, a filing reply, a
  // tax-data delivery, the dependants' refresh) goes to the file the returns
  // came from, and never over one the open could not read whole
  // (files/incompletefile.h).
  bool namedByPreparer = false;
};

// Why a save did not write over the file the open could not read whole.
std::string notSavedOverIncomplete(const std::string& path);
// How the words of a failed save start; the reason follows: the file's size
// and what takes it when it would pass kMaxFileBytes, the attribute too long
// to read back, the system's reason a step of the atomic save failed.
inline constexpr const char* kSaveFailed = "Failed to save file.";


// The return file's text for both returns; nothing after an alert when the
// template cannot be opened. asPriorEdition: only the fields that hold a
// value, as last year's edition wrote them (starting values emptied left
// out), for the tests of carry-forward.
std::optional<std::string> returnFileText(Engine& e, CarryForward* carryForward = nullptr,
                                          bool asPriorEdition = false);

// Writes the bytes beside the path, flushes them and the folder, and renames
// them over the path. False (and the temporary file gone) on any failure,
// with the step that failed and the system's reason in `why`.
bool writeFileAtomically(const std::string& path, std::string_view bytes, const SaveStepHook& hook = {},
                         std::string* why = nullptr);

// writeXML: saves both returns at the path and marks the engine saved. On
// failure shows kSaveFailed and why, and leaves `saved` as it was.
bool writeXML(Engine& e, const std::string& path, const WriteOptions& options = {});

// ---- a form copy as XML text

// The copy's non-empty fields as filed (ReFILE change notes applied), as a
// stand-alone UTF-8 document with its XML declaration.
std::string xmlByFormData(FormData& copy);

}  // namespace qbl::files
