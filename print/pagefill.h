// The filling of a loaded print page, without the page: what every value
// box, line label, row, voucher item, header, footer, watermark and symbol
// of the page becomes. The page reports what it holds (scans); the rules
// here answer with plans the page's scripts apply, written as JSON. Every
// text taken from a return is HTML-escaped before it goes into markup.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/pdf417.h"
#include "print/voucher.h"

namespace qbl {
class Engine;
class FieldData;
class FormData;
}  // namespace qbl

namespace qbl::print {

struct PrintState;

// ---- JSON


// ---- input widths

// The width an input gets from its size attribute and computed font family.
int inputWidthFor(std::string_view sizeAttribute, std::string_view fontFamily);

// ---- a frame's figures

struct FrameValues {
  double rowScale = 1;
  std::string boxHeight = "10pt";
};
// By the frame's class (compared as written), or the voucher's page.
FrameValues frameValues(std::string_view frameClass, bool voucherPage);

// ---- value boxes

inline constexpr int kSelectAdjustment = 24;
inline constexpr int kInputAdjustment = 4;
inline constexpr std::string_view kBoxBorder =
    ";border-left:thin solid black; border-right:thin solid black; border-top:thin solid black; "
    "border-bottom:thin solid black;";

struct BoxStyle {
  std::string style;
  int width = 0;  // the width written, without a unit
};
// The style of the box an input or select becomes: its own style, the border
// (when given) and the box height, with its width less the adjustment; a
// style without a width takes the computed one.
BoxStyle boxStyle(std::string_view style, std::string_view computedWidth, int adjustment, bool border,
                  std::string_view boxHeight);

// What the box of an input shows: postal codes with their blank, amounts of
// the T1 (and the T183's pre-authorized amount) with the decimal bar.
std::string inputBoxText(const FieldData& f);
// What the box of a select of that width shows: province names where there
// is room, Y/N for true/false, a check mark for X.
std::string selectBoxText(const FieldData& f, int width);

// ---- rows

// A row's height attribute scaled: the whole part of its leading number
// times the scale.
std::string scaledRowHeight(std::string_view height, double rowScale);
// A first cell's style with each "height:" declaration scaled (points, two
// decimals, no unit); the rest copied part by part.
std::string scaledCellStyle(std::string_view style, double rowScale);

// ---- line-number labels

bool isLabelBackground(std::string_view computedColour);
struct LineLabel {
  std::string id;      // "lbl" and the number without its signs
  std::string script;  // draws the label into the cell with that id
};
// The label of a dark cell with that inner text; none for a text that is no
// line number (fewer than 3 or more than 5 characters besides signs).
std::optional<LineLabel> lineLabel(std::string_view innerText);

// ---- headers and footers

struct PersonLine {
  std::string firstName, lastName, sin;
};
struct DivText {
  std::string html;          // the inner HTML of the div's first child
  bool leftAligned = false;  // the div's style becomes "text-align:left"
};
// For each div of a page's top document (their ids in document order), the
// text it receives, or none when it stays as it is. formNumber(n) is the
// form number for the n-th div (from 1).
std::vector<std::optional<DivText>> headerFooterTexts(std::string_view form, const std::vector<std::string>& divIds,
                                                      const std::function<std::string(int n)>& formNumber,
                                                      const PersonLine& person);

// ---- watermarks

struct Watermark {
  bool image = false;  // an img of class "watermark1", else a div of class "watermark"
  std::string html;    // the div's inner HTML
};
inline constexpr std::string_view kWatermarkImage = "images/watermark.png";
// The watermark each frame of the page gets, or none. idValue reads a field
// of copy 0 of form "ID" of the current return.
std::optional<Watermark> watermarkFor(std::string_view form, bool printForCRA, bool watermarksOn,
                                      const std::function<std::string(std::string_view field)>& idValue);

// ---- symbols

// The script that draws the symbol of a canvas through the page's
// PDF417_cls and PDF417_path (two fills), or PDF417_line (one call a line)
// on a page without paths; none when the canvas draws nothing. A text the
// encoder refuses gives no script and its reason in `error`.
std::optional<std::string> symbolScript(std::string_view canvasId, const PrintState& state, std::string* error);

// ---- the whole fill

// What one loaded print page is filled from.
struct PageFill {
  const Engine* engine = nullptr;
  std::string form;  // the form printed (the T1 for a copy of "ID")
  const FormData* copy = nullptr;
  bool printForCRA = false;
  // The T1 printed on a condensed page, whose second frame carries the
  // identification again; the full T1's second frame is its own page 2.
  bool condensedT1 = false;
  bool watermarks = true;
  VoucherSetup voucher;
};

// The copy that fills frame `index`: on the T1's page the first frame (and
// on a condensed T1 of a Print for CRA run the second) shows the return's "ID".
const FormData* frameCopy(const PageFill& fill, int index);

// What a frame's document holds, in document order per kind.
struct FrameScan {
  std::string frameClass;
  struct Cell {
    int index = 0;  // among the frame's td elements
    std::string background, text;
  };
  std::vector<Cell> cells;  // the cells with a background of their own
  struct Value {
    std::string name, style, width;  // width: the computed one
  };
  std::vector<Value> selects, inputs;
  struct Row {
    std::optional<std::string> height;
    bool hasCell = true;  // an element child
    std::optional<std::string> cellStyle;
  };
  std::vector<Row> rows;
  struct Div {
    int index = 0;  // among the frame's div elements
    std::string id, style;
  };
  std::vector<Div> divs;  // the divs whose id begins "pos_"
};

struct FramesPlan {
  std::string json;  // {"frames":[...]} for the page's applying script
  std::vector<std::string> missing;  // value names of no field, once per element
  int rowsWithoutCell = 0;
};
FramesPlan planFrames(const PageFill& fill, const std::vector<FrameScan>& frames);

// The headers' and footers' plan for the top document's divs: a list with,
// per div, [html, style or null] or null.
std::string planDivs(const PageFill& fill, const std::vector<std::string>& divIds);

// The watermark element as JSON, or "null".
std::string planWatermark(const PageFill& fill);

inline constexpr const char* kCantFindField = "Can't find field: ";
inline constexpr const char* kFormFileHtmlError = "Form file HTML error.";

}  // namespace qbl::print
