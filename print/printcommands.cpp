#include "print/printcommands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <system_error>

#include "engine/engine.h"
#include "engine/validate.h"
#include "engine/valueguard.h"
#include "files/ownermode.h"
#include "files/returnfile.h"
#include "forms/provincial/layouts.h"
#include "forms/provincial/witb.h"
#include "print/printlists.h"
#include "review/reviewbook.h"

namespace qbl::print {

namespace fs = std::filesystem;

namespace {

bool oneOf(std::string_view v, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

std::optional<std::string> readFile(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::string printLayoutName(const Engine& e, std::string_view form, int copyIndex) {
  // Layouts follow the province of the return shown.
  const std::string& prov = e.currProvince;
  const std::string name(form);
  if (form == "T1" || form == "ID") return t1PageName(prov, T1Layout::Full);
  if (oneOf(form, {"S1", "S2", "S8", "S11", "S13", "WS"})) return prov == "QC" ? name + "-QC" : name;
  if (form == "S5A") return ownLayout(prov, &OwnLayouts::s5APrint) ? "S5A-" + prov : name;
  if (form == "S6") return ownWitb(prov) ? "S6-" + prov : name;
  if (form == "SUM") return prov.empty() ? name : "SUM-" + prov;
  if (form == "GST370") return "GST370-2";
  if (form == "T183") {
    const bool reFiled = !e.current().EFileXML.empty() && !e.getText("ReFile", "ID").empty();
    return reFiled ? "T183-R" : "T183";
  }
  if (form == "T1135A") return copyIndex == 0 ? "T1135A-1" : "T1135A";
  return name;
}

std::string_view variantName(StyleVariant v) {
  switch (v) {
    case StyleVariant::Safari4: return "Safari4";
    case StyleVariant::Safari6: return "Safari6";
    case StyleVariant::Safari5: break;
  }
  return "Safari5";
}

StyleVariant styleVariantFor(std::string_view userAgent) {
  constexpr std::string_view kKey = "AppleWebKit/";
  const auto at = userAgent.find(kKey);
  // An engine that does not name its WebKit version is a current one; the
  // plain-text rule would take its empty version for the oldest.
  if (at == std::string_view::npos) return StyleVariant::Safari5;
  std::string_view version = userAgent.substr(at + kKey.size());
  version = version.substr(0, version.find(' '));
  // Plain text on purpose: "537.36" sorts before "537.73.11", "600.1.4" after.
  if (version <= std::string_view("533.17.8")) return StyleVariant::Safari4;
  if (version > std::string_view("537.73.11")) return StyleVariant::Safari6;
  return StyleVariant::Safari5;
}

bool prepareStyleSheets(const std::string& shippedPrintDir, const std::string& userPrintDir, StyleVariant v) {
  if (shippedPrintDir.empty() || userPrintDir.empty()) return false;
  const fs::path from = fs::path(shippedPrintDir) / "CSS";
  const fs::path to = fs::path(userPrintDir) / "CSS";
  std::error_code ec;
  // The shipped folder is shared and may be read-only: never write there.
  if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return false;

  const std::string suffix = "-" + std::string(variantName(v)) + ".css";
  const auto printSheet = readFile(from / ("PRINT" + suffix));
  const auto styleSheet = readFile(from / ("STYLE" + suffix));
  if (!printSheet || !styleSheet) return false;

  const bool folderExisted = fs::is_directory(to, ec);
  if (!files::makeOwnerOnlyFolder(to.string())) return false;
  const fs::path printPath = to / "PRINT.css", stylePath = to / "STYLE.css";
  const auto oldPrint = readFile(printPath);
  auto undo = [&] {
    std::error_code ignored;
    if (!folderExisted) fs::remove(to, ignored);  // only when still empty
    return false;
  };
  if (!files::writeFileAtomically(printPath.string(), *printSheet)) return undo();
  if (!files::writeFileAtomically(stylePath.string(), *styleSheet)) {
    // Keep the pair from one variant: put the old print sheet back.
    std::error_code ignored;
    if (oldPrint)
      files::writeFileAtomically(printPath.string(), *oldPrint);
    else
      fs::remove(printPath, ignored);
    return undo();
  }
  return true;
}

std::string printUnsettledMessage(std::string_view place) {
  return "The return cannot be printed: the calculation did not settle at " + std::string(place) +
         ".\n\nCheck the amounts entered and change one to settle the return, then print again.";
}

bool askPrintWithoutBarcode(Engine& e) {
  const Taxpayer& t = e.current();
  if (!t.returnReviewed) return e.getMsgBox(kPrintNotReviewed) == 1;
  if (!t.barcodeReviewDone) return e.getMsgBox(kPrintReviewOpen) == 1;
  return true;
}

std::optional<PrintRequest> preparePrint(Engine& e, PrintRequest::Kind kind,
                                         const std::function<bool()>& checkReviewed,
                                         review::ReviewBook* t1013Review) {
  PrintState scratch;
  PrintHooks hooks;
  hooks.checkReviewed = checkReviewed;
  hooks.t1013Review = t1013Review;
  return preparePrint(e, kind, scratch, hooks);
}

std::optional<PrintRequest> preparePrint(Engine& e, PrintRequest::Kind kind, PrintState& state,
                                         const PrintHooks& hooks) {
  if (!validateField(e)) return std::nullopt;
  if (!e.PrintIsReady) {
    e.MsgBox(kPrintNotReady);
    return std::nullopt;
  }
  // Amounts left half-computed by a loop must not reach paper or the barcode.
  if (e.calculationUnsettled()) {
    e.MsgBox(printUnsettledMessage(e.unsettledPlace()));
    return std::nullopt;
  }
  // T1013 and T183 never carry the return's barcode: its review does not matter.
  const bool gated = kind != PrintRequest::Shown || (e.currForm != "T1013" && e.currForm != "T183");
  if (gated && !(hooks.checkReviewed ? hooks.checkReviewed() : askPrintWithoutBarcode(e))) return std::nullopt;

  PrintRequest r;
  r.kind = kind;
  r.taxpayer = e.currTaxpayer;

  if (kind != PrintRequest::Shown) {
    r.inPrint = true;
    r.printForCRA = kind == PrintRequest::ForCRA;
    r.printForAll = kind == PrintRequest::All;
    state.inPrint = true;
    state.printForCRA = r.printForCRA;
    state.inPrintT1013 = false;
    r.withBarcodes = applyBarcodeRule(e, state.barcodes, hooks.barcodes, StatementTexts::UnlessPreBankrupt);
    r.barcodesCleared = !r.withBarcodes;
    if (r.printForCRA) {
      // The condensed pages decide which T1 page the list takes.
      state.pageCount = hooks.condense ? hooks.condense(e) : 0;
      r.copies = printListForCRA(e, state.pageCount);
    } else {
      r.copies = printListForAll(e);
    }
    if (!r.copies.empty()) {
      r.currPrintForm = r.copies.front().form;
      r.copyIndex = r.copies.front().copyIndex;
      r.layoutName = r.copies.front().layoutName;
      e.currPrintForm = r.currPrintForm;
    }
    return r;
  }

  if (e.currForm == "BLANK") {
    e.MsgBox(kPrintBlankForm);
    return std::nullopt;
  }
  r.currPrintForm = e.currForm == "ID" ? "T1" : e.currForm;
  r.copyIndex = e.currFormIndex;
  const Taxpayer& t = e.current();
  if (r.currPrintForm == "T1") {
    // A newcomer's return never carries the barcode, whatever its review.
    r.withBarcodes = applyBarcodeRule(e, state.barcodes, hooks.barcodes, StatementTexts::Always);
    r.barcodesCleared = !r.withBarcodes;
    r.resetPageCount = true;
    state.pageCount = 0;
  } else if (r.currPrintForm == "T1013") {
    r.inPrintT1013 = true;
    if (hooks.t1013Review) {
      // The review knows the form goes on paper only while it runs: a later
      // review for filing must not inherit the print's leniency, whether
      // this print goes on or stops here.
      ValueGuard<bool> printing(hooks.t1013Review->inPrintT1013, true);
      hooks.t1013Review->review_T1013();
    }
    // The T1013 review sets this flag; an unfinished one stops the print,
    // and nothing of it is left for the next command.
    if (!t.T1013Reviewed) {
      state.inPrintT1013 = false;
      return std::nullopt;
    }
    r.withBarcodes = true;
    // Its text stands alone on the page: nothing of the return's may be
    // drawn as its other half.
    state.barcodes.clear();
    if (hooks.barcodes.t1013Text) hooks.barcodes.t1013Text(e, state.barcodes);
  }
  state.inPrint = false;
  state.printForCRA = false;
  state.inPrintT1013 = r.inPrintT1013;
  r.layoutName = printLayoutName(e, r.currPrintForm, r.copyIndex);
  e.currPrintForm = r.currPrintForm;
  return r;
}

PageExists pageExistsIn(std::vector<std::string> folders) {
  return [folders = std::move(folders)](std::string_view pageName) {
    std::error_code ec;
    for (const std::string& folder : folders)
      if (!folder.empty() && fs::is_regular_file(fs::path(folder) / (std::string(pageName) + ".htm"), ec))
        return true;
    return false;
  };
}

std::string printPageMissingMessage(std::string_view pageName) {
  return "The print page " + std::string(pageName) + ".htm is missing. Nothing was printed.";
}

bool startRun(Engine& e, PrintState& state, const PrintRequest& r, const PageExists& exists) {
  state.entries = r.kind == PrintRequest::Shown
                      ? std::vector<PrintCopy>{PrintCopy{r.currPrintForm, r.copyIndex, r.layoutName}}
                      : r.copies;
  state.taxpayer = r.taxpayer;
  state.currPrintIndex = 0;
  state.stage = PrintState::Stage::Closed;
  // Found out before the first page loads: half a run is worth nothing.
  for (const PrintCopy& c : state.entries) {
    if (exists && !exists(c.layoutName)) {
      pageMissing(e, state, c.layoutName);
      return false;
    }
  }
  if (state.entries.empty()) return false;
  e.currPrintForm = state.entries.front().form;
  state.stage = PrintState::Stage::Loading;
  return true;
}

bool pageLoaded(PrintState& state) {
  state.inPrintT1013 = false;
  state.stage = state.inPrint ? PrintState::Stage::ListPrinted : PrintState::Stage::SingleShown;
  return state.inPrint;
}

bool nextEntry(Engine& e, PrintState& state) {
  if (state.currPrintIndex + 1 < static_cast<int>(state.entries.size())) {
    ++state.currPrintIndex;
    e.currPrintForm = state.current()->form;
    state.stage = PrintState::Stage::Loading;
    return true;
  }
  state.stage = PrintState::Stage::Closed;
  return false;
}

void pageMissing(Engine& e, PrintState& state, std::string_view pageName) {
  endRun(state);
  e.MsgBox(printPageMissingMessage(pageName));
}

// The T1013's narrower symbols belong to its print alone: a run that ends
// before its page loaded (Cancel, a missing page) leaves none of it behind.
void endRun(PrintState& state) {
  state.stage = PrintState::Stage::Closed;
  state.inPrintT1013 = false;
}

int inputWidth(int size, bool arialNarrow) {
  if (arialNarrow) return size == 1 ? 4 * size + 10 : 4 * size + 14;
  return static_cast<int>(4.95 * size + 28);
}

std::optional<SymbolPlan> symbolFor(std::string_view canvasId, const PrintState& state) {
  if (canvasId.size() < 2) return std::nullopt;
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
  const int page = digit(canvasId[canvasId.size() - 2]);
  const int symbol = digit(canvasId.back());
  if (symbol > 1 || page > 2) return std::nullopt;
  SymbolPlan plan;
  plan.entry = BarcodeTexts::entry(page, symbol);
  plan.text = state.barcodes.barcodes[static_cast<std::size_t>(plan.entry)];
  if (plan.text.empty()) return std::nullopt;
  plan.columns = state.inPrintT1013 ? 9 : 14;
  if (state.barcodes.barcodeSplit[static_cast<std::size_t>(plan.entry)]) {
    plan.fileId = {104};
    plan.segmentIndex = symbol;
    plan.segmentCount = -1;
    plan.lastSegment = symbol == 1;
  }
  return plan;
}

PageSetup pageSetupFor(std::string_view form, bool singlePrint) {
  PageSetup s;
  if (form == "T7DR(A)") {
    s.bottom = 0;
    s.left = 1;
    s.right = 0;
    s.fitToSheet = false;
  }
  if (singlePrint && form == "T7DR(A)") {
    s.scale = 1.05;
    s.firstPageOnly = true;
  }
  return s;
}

}  // namespace qbl::print
