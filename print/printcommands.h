// What the three print commands of the File menu check and prepare before the
// print pipeline takes over: the review gate, the barcode decision, the print
// layout of the copy, and the style sheets matching the print view's engine.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/barcodetext.h"

namespace qbl {
class Engine;
namespace review {
class ReviewBook;
}
}  // namespace qbl

namespace qbl::print {

// The layout (file name without ".htm") a copy of the form prints with, by the
// province of residence. "ID" prints as "T1".
std::string printLayoutName(const Engine& e, std::string_view form, int copyIndex);

// The style-sheet pair for the print view's web engine.
enum class StyleVariant { Safari4, Safari5, Safari6 };
// "Safari4", "Safari5" or "Safari6".
std::string_view variantName(StyleVariant v);
// From the engine version after "AppleWebKit/", compared as plain text.
StyleVariant styleVariantFor(std::string_view userAgent);

// Copies the chosen pair from the shipped print folder's "CSS/" into
// userPrintDir + "/CSS/" as "PRINT.css" and "STYLE.css", each written beside
// and renamed over. The shipped folder is only read. False, with nothing
// changed, when a variant is missing or a write fails.
bool prepareStyleSheets(const std::string& shippedPrintDir, const std::string& userPrintDir, StyleVariant v);

// One entry of a print list.
struct PrintCopy {
  std::string form;
  int copyIndex = 0;
  std::string layoutName;
};

// A print command that passed its checks: what the print pipeline starts from.
struct PrintRequest {
  enum Kind { Shown, ForCRA, All };
  Kind kind = Shown;

  // The workbook's print state for this run.
  bool inPrint = false;
  bool printForCRA = false;
  bool printForAll = false;
  bool inPrintT1013 = false;

  // The copy printed by Shown: form, copy of the current return, layout.
  std::string currPrintForm;
  int taxpayer = 0;
  int copyIndex = 0;
  std::string layoutName;

  // Barcodes: build them (the T1's from the return, or the T1013's); or, for
  // a T1 that may not carry them, set all six texts empty. Any other form
  // leaves the barcode texts as they are.
  bool withBarcodes = false;
  bool barcodesCleared = false;
  // The T1 print starts its condensed-page count again.
  bool resetPageCount = false;

  // The print list of ForCRA and All, in print order.
  std::vector<PrintCopy> copies;
};

// The builders of the symbol texts, plugged in by the program: the return's
// text (page 0), the marked statements' texts (page 1) and the T1013's text
// (page 0). A builder not given builds nothing.
struct BarcodeBuilders {
  std::function<void(Engine&, BarcodeTexts&)> returnText;
  std::function<void(Engine&, BarcodeTexts&)> statementTexts;
  std::function<void(Engine&, BarcodeTexts&)> t1013Text;
};

// The workbook's print state, kept from one print command to the next: the
// run's flags, the condensed T1 page count, the symbol texts, the print list
// of the run under way and where it stands.
struct PrintState {
  bool inPrint = false;
  bool printForCRA = false;
  bool inPrintT1013 = false;
  int pageCount = 0;
  BarcodeTexts barcodes;

  // The pages of the run: the list of a list command, the one copy of File >
  // Print. Kept after the run.
  std::vector<PrintCopy> entries;
  int taxpayer = 0;
  int currPrintIndex = 0;

  enum class Stage {
    Closed,       // no run: the print sheet is closed
    Loading,      // the current entry's page is loading
    SingleShown,  // a single page has loaded and waits for its print
    ListPrinted,  // a list entry has been printed into the run's document
  };
  Stage stage = Stage::Closed;

  const PrintCopy* current() const {
    return currPrintIndex >= 0 && currPrintIndex < static_cast<int>(entries.size())
               ? &entries[static_cast<std::size_t>(currPrintIndex)]
               : nullptr;
  }
};

// What a print command calls out to: the review gate (none: the review
// question), the T1013 review, the symbol text builders, and the writer of
// the condensed T1 pages, which answers how many it wrote (none: 0, the full
// T1 prints).
struct PrintHooks {
  std::function<bool()> checkReviewed;
  review::ReviewBook* t1013Review = nullptr;
  BarcodeBuilders barcodes;
  std::function<int(Engine&)> condense;
};

// The review gate: YES when the current return was reviewed since its last
// change and the review was completed; otherwise asks whether to print
// without the 2D barcode and returns the answer.
bool askPrintWithoutBarcode(Engine& e);

// The refusal of a print while a loop of fields has not settled at `place`
// ("T1 line145 of the taxpayer's return").
std::string printUnsettledMessage(std::string_view place);

// Runs the checks of the command on the current return and sets
// e.currPrintForm to the copy printed first. Nothing when the command stops
// (field refusal, calculation not settled, review gate declined, blank form,
// unfinished T1013 review). Printing form "T1013" first runs its own review
// in t1013Review (when given), which shows what stops the print. The list
// commands list their copies (without symbol texts or condensed pages).
std::optional<PrintRequest> preparePrint(Engine& e, PrintRequest::Kind kind,
                                         const std::function<bool()>& checkReviewed,
                                         review::ReviewBook* t1013Review = nullptr);

// The same checks, then what the command prepares in the print state: File >
// Print of the T1 builds or clears the symbol texts (the statements' always)
// and counts no condensed page; of T1013 it builds the T1013's text after its
// review passed. Print for CRA builds or clears the texts, writes the
// condensed pages and lists its copies; Print All the same without condensed
// pages. The request's copies are the list; its currPrintForm the first entry.
std::optional<PrintRequest> preparePrint(Engine& e, PrintRequest::Kind kind, PrintState& state,
                                         const PrintHooks& hooks);

// ---- the run

// Whether a print page is there to load, by page name (the file is the name
// followed by ".htm" in the print folder).
using PageExists = std::function<bool(std::string_view pageName)>;
// The print folders' check: the page in the first folder that holds it.
PageExists pageExistsIn(std::vector<std::string> folders);

// Starts the run of a prepared request: the list (or the one copy) becomes
// the state's entries, the first entry current and loading. Every page is
// looked for first: a missing one is named and nothing is printed.
bool startRun(Engine& e, PrintState& state, const PrintRequest& r, const PageExists& exists);

// A page finished loading. In a list run it is to be printed into the run's
// document and the run goes on (true); a single page waits for its print.
// The T1013's narrower symbols end with the page.
bool pageLoaded(PrintState& state);

// After a list page was printed: the next entry loads (true), or the run is
// over and its document goes to the print panel (false).
bool nextEntry(Engine& e, PrintState& state);

// A page of the run could not be loaded: it is named and the run ends.
void pageMissing(Engine& e, PrintState& state, std::string_view pageName);

// Print or Cancel on the sheet: the run ends (Print prints the page shown).
void endRun(PrintState& state);

std::string printPageMissingMessage(std::string_view pageName);

// ---- the page work's figures

// The width in pixels an input of `size` characters gets on a print page.
int inputWidth(int size, bool arialNarrow);

// What a canvas of a print page draws, from its id: the symbol text entry
// (the id's next-to-last and last characters, page and symbol digits; a
// character that is not a digit reads as 0) and its Macro PDF417 settings.
// None for a canvas that draws no symbol (symbol digit above 1, no such
// entry, or an empty text).
struct SymbolPlan {
  int entry = 0;
  std::string text;
  int columns = 14;              // 9 for the T1013 printed on its own
  std::vector<int> fileId;       // {104} for a split text
  int segmentIndex = -1;         // 0 or 1 for a split text
  int segmentCount = 0;          // -1 for a split text
  bool lastSegment = false;
};
std::optional<SymbolPlan> symbolFor(std::string_view canvasId, const PrintState& state);

// How a page set is printed into the intermediate file: margins in points,
// centred across, and the scale (the voucher's single print is enlarged).
// Every form page prints on one sheet, scaled into a quarter inch (18 points)
// of border on each side: a printer's unprintable edge cuts nothing. The
// voucher keeps its own margins, as its items sit where the user placed them
// on the CRA's slip.
struct PageSetup {
  int top = 18, bottom = 18, left = 18, right = 18;
  bool centredAcross = true, centredDown = false;
  bool fitToSheet = true;  // each form page scaled to the printable area
  double scale = 1.0;
  bool firstPageOnly = false;  // the voucher's single print takes one page
};
PageSetup pageSetupFor(std::string_view form, bool singlePrint);

inline constexpr const char* kPrintAllPdf = "ALLPRT.pdf";

inline constexpr const char* kPrintBlankForm = "First go to the form you want to print.";
inline constexpr const char* kPrintNotReady =
    "This feature is not ready.\n\nPlease use menu Help->Check for Updates to check if a new software release is "
    "available.";
inline constexpr const char* kPrintNotReviewed =
    "You haven't reviewed your tax return after latest change. 2D barcode will not be printed.\nPlease first use "
    "menu Tax Return->Review Tax Return.\n\nContinue to print without review?";
inline constexpr const char* kPrintReviewOpen =
    "There are Errors or unticked Review items. 2D barcode will not be printed.\nPlease first use menu Tax "
    "Return->Review Tax Return.\n\nContinue to print?";

}  // namespace qbl::print
