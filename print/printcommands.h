// What the three print commands of the File menu check and prepare before the
// print pipeline takes over: the review gate, the barcode decision, the print
// layout of the copy, and the style sheets matching the print view's engine.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The review gate: YES when the current return was reviewed since its last
// change and the review was completed; otherwise asks whether to print
// without the 2D barcode and returns the answer.
bool askPrintWithoutBarcode(Engine& e);

// The refusal of a print while a loop of fields has not settled at `place`
// ("T1 line145 of the taxpayer's return").
std::string printUnsettledMessage(std::string_view place);

// Runs the checks of the command on the current return and sets
// e.currPrintForm for Shown. Nothing when the command stops (field refusal,
// calculation not settled, review gate declined, blank form, unfinished T1013
// review). Printing form "T1013" first runs its own review in t1013Review
// (when given), which shows what stops the print.
std::optional<PrintRequest> preparePrint(Engine& e, PrintRequest::Kind kind,
                                         const std::function<bool()>& checkReviewed,
                                         review::ReviewBook* t1013Review = nullptr);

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
