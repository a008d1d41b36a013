/*
 * Turns the scan of a print page and the field values of a form copy into JSON that tells the
 * page, by element index, which styles and texts to set. planFrames works frame by frame: it picks
 * the copy, takes the frame's scale and box height, then collects labels, selects, inputs, rows
 * and divs. planDivs and planWatermark plan the header and footer texts and the watermark on their
 * own, and symbolScript builds the script that draws a barcode. The functions keep nothing between
 * calls, so they can be called in whatever order the page needs.
 */
#include "print/pagefill.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "print/pagetext.h"
#include "print/printcommands.h"
#include "print/printlists.h"
#include "engine/characters.h"

namespace qbl::print {

namespace {

// Works byte by byte and keeps the length, which replaceNoCase relies on. The cast to unsigned
// char is needed because tolower is undefined for negative values.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits at every separator, empty parts included ("" gives one empty part).
std::vector<std::string_view> splitAll(std::string_view s, char sep) {
  // The parts are views into s, so the text behind s must outlive them. "a;;b" gives "a", "" and
  // "b".
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// Tabs and the space separators, the no-break space among them.
bool isBlank(std::string_view ch) {
  static constexpr std::string_view kBlanks[] = {
      " ",            "\t",           "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
      "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
      "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
  };
  return std::find(std::begin(kBlanks), std::end(kBlanks), ch) != std::end(kBlanks);
}

// Walks whole characters rather than bytes, so a blank of two or three bytes is dropped complete
// and no character is cut in half.
std::string trimBlanks(std::string_view s) {
  const std::vector<Utf8Char> chars = utf8Chars(s);
  std::size_t first = 0, last = chars.size();
  while (first < last && isBlank(chars[first].bytes)) ++first;
  while (last > first && isBlank(chars[last - 1].bytes)) --last;
  std::string out;
  for (std::size_t i = first; i < last; ++i) out += chars[i].bytes;
  return out;
}

// Finds matches in the lowered copy but cuts from the original, which keeps the case of the
// remaining text. `what` must not be empty, since the search moves on by its length.
std::string replaceNoCase(std::string_view s, std::string_view what, std::string_view with) {
  const std::string low = lower(s), lowWhat = lower(what);
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = low.find(lowWhat); at != std::string::npos; at = low.find(lowWhat, start)) {
    out.append(s.substr(start, at - start));
    out.append(with);
    start = at + what.size();
  }
  out.append(s.substr(start));
  return out;
}

// The body of a script's double-quoted string literal.
std::string jsStringBody(std::string_view s) {
  // The outer quotes are cut off so that the escaped text can be joined to other text inside one
  // literal, as lineLabel does after "lbl".
  const std::string quoted = jsonQuote(s);
  return quoted.substr(1, quoted.size() - 2);
}

// n no-break spaces as markup.
std::string spaces(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "&nbsp;";
  return out;
}

// Goes two parents up from the field to reach the form's name; a missing link gives an empty name,
// which matches none of the form tests.
std::string formOfCopy(const FieldData& f) {
  return f.parent && f.parent->parent ? f.parent->parent->formName : std::string();
}

// A small JSON array writer: values separated as they are added.
class JsonList {
 public:
  // Takes the text as finished JSON without checking or escaping it; plain text must go through
  // str. Returning the list itself allows chained calls.
  JsonList& raw(std::string_view json) {
    sep();
    out_ += json;
    return *this;
  }
  JsonList& str(std::string_view s) { return raw(jsonQuote(s)); }
  JsonList& num(long long n) { return raw(std::to_string(n)); }
  // Writes null for a missing value, so the values after it keep their positions in the array.
  JsonList& optStr(const std::optional<std::string>& s) { return s ? str(*s) : raw("null"); }
  std::string done() const { return "[" + out_ + "]"; }

 private:
  void sep() {
    // The comma goes before every value but the first, so a list without values comes out as "[]".
    if (!first_) out_ += ',';
    first_ = false;
  }
  std::string out_;
  bool first_ = true;
};

}  // namespace


int inputWidthFor(std::string_view sizeAttribute, std::string_view fontFamily) {
  return inputWidth(leadingInt(sizeAttribute), fontFamily.find("Arial Narrow") != std::string_view::npos);
}

// The voucher test comes first, so the class has no effect on a voucher page. Only the start of
// the class is compared; a class with no known start keeps the full row scale of 1.
FrameValues frameValues(std::string_view frameClass, bool voucherPage) {
  if (voucherPage) return {1, "20pt"};
  if (frameClass.starts_with("small")) return {0.8, "10pt"};
  if (frameClass.starts_with("medium")) return {0.6, "10pt"};
  if (frameClass.starts_with("large")) return {0.4, "9pt"};
  return {1, "10pt"};
}

// Rebuilds the style with the height added and the width reduced by the adjustment. With no
// border, adjustment 4 and height 10pt, "top:5px; width:100px" becomes
// ";top:5px;width:96;height:10pt;" and box.width is 96. The computed width is used only when the
// style declares no width.
BoxStyle boxStyle(std::string_view style, std::string_view computedWidth, int adjustment, bool border,
                  std::string_view boxHeight) {
  std::string s(style);
  if (border) s += kBoxBorder;
  // Without the border between them the height would run into the style's
  // last declaration (a width, after the page's load) and be lost.
  else if (!s.empty() && !s.ends_with(';')) s += ';';
  s += "height:";
  s += boxHeight;
  s += ';';
  BoxStyle box;
  bool hadWidth = false;
  for (std::string_view part : splitAll(s, ';')) {
    std::string packed;
    // Blanks are removed only for the test, so " Width : 100px" is recognized while other
    // declarations go back as they were. "max-width:" does not start with "width:" and stays
    // unchanged.
    for (char c : part)
      if (c != ' ') packed += c;
    if (lower(packed).starts_with("width:")) {
      box.width = leadingInt(std::string_view(packed).substr(6)) - adjustment;
      box.style += ";width:" + std::to_string(box.width);
      hadWidth = true;
    } else {
      box.style += ';';
      box.style += part;
    }
  }
  // A style without a width still gets one, so box.width is set in either case; selectBoxText
  // chooses its text by it.
  if (!hadWidth) {
    box.width = leadingInt(computedWidth) - adjustment;
    box.style += ";width:" + std::to_string(box.width);
  }
  return box;
}

std::string inputBoxText(const FieldData& f) {
  const std::string& disp = f.dispValue;
  if (f.fieldSubType == ST_POSTAL_CODE) {
    const std::vector<Utf8Char> chars = utf8Chars(disp);
    // Only a value of exactly six characters is printed, split after the third: "K1A0B1" becomes
    // "K1A 0B1". Anything else leaves the box empty.
    if (chars.size() != 6) return {};
    std::string code;
    for (std::size_t i = 0; i < 6; ++i) {
      if (i == 3) code += ' ';
      code += chars[i].bytes;
    }
    return htmlEscape(code);
  }
  // Replacing the decimal comes after escaping, so the markup it may add is not escaped itself.
  // For an empty "pre_auth_amount" the placeholder is already markup and therefore skips
  // htmlEscape.
  const std::string form = formOfCopy(f);
  if (form == "T1") return replaceDecimal(htmlEscape(disp));
  if (form == "T183" && f.fieldName == "pre_auth_amount")
    return replaceDecimal(disp.empty() ? std::string(".&nbsp&nbsp&nbsp ") : htmlEscape(disp));
  return htmlEscape(disp);
}

// The width is the adjusted one from boxStyle. A province field wider than 150 shows the full
// name, while one of exactly 150 shows the stored value.
std::string selectBoxText(const FieldData& f, int width) {
  std::string text;
  if (lower(f.fieldName).find("province") != std::string::npos && width > 150)
    text = provinceName(f.dispValue);
  else
    text = f.dispValue == "true" ? "Y" : f.dispValue == "false" ? "N" : f.dispValue.str();
  // Runs after both branches, so the check mark replaces an "X" whichever way the text was chosen.
  if (text == "X") text = "\xE2\x9C\x93";
  return htmlEscape(text);
}

// The fraction is cut off, not rounded: "17" at scale 0.8 is 13.6 and gives "13".
std::string scaledRowHeight(std::string_view height, double rowScale) {
  return std::to_string(static_cast<int>(leadingInt(height) * rowScale));
}

std::string scaledCellStyle(std::string_view style, double rowScale) {
  std::string out;
  for (std::string_view part : splitAll(style, ';')) {
    if (lower(part.substr(0, 7)) == "height:") {
      // The scaled height is cut to a whole number of 0.75 steps. A height of 16 at scale 0.8
      // gives 16 / 0.75 * 0.8 = 17.07, so 17 steps, written as ";height:12.75".
      const int h = static_cast<int>(leadingNumber(part.substr(7)) / 0.75 * rowScale);
      out += ";height:" + formatFixed(h * 0.75, 2);
    } else {
      out += ';';
      out += part;
    }
  }
  return out;
}

// Compares the exact text of a computed colour, blanks included; the same black written as "#000"
// would not match.
bool isLabelBackground(std::string_view computedColour) {
  return computedColour == "rgb(0, 0, 0)" || computedColour == "rgb(51, 51, 51)";
}

// Makes a label only from texts with 3 to 5 characters once plus and minus signs are taken out.
// "+150" gets the id "lbl150" but is drawn as "+150", in a box 28 wide with the text centred at
// 14.
std::optional<LineLabel> lineLabel(std::string_view innerText) {
  const std::string t = trimBlanks(replaceNoCase(innerText, "&nbsp;", " "));
  std::string u;
  for (char c : t)
    if (c != '+' && c != '-') u += c;
  const std::size_t count = charLength(u);
  if (count < 3 || count > 5) return std::nullopt;
  // The width depends on the drawn text, signs included, while the length test above leaves the
  // signs out.
  const bool wide = charLength(t) == 5;
  const std::string w = wide ? "32" : "28", x = wide ? "16" : "14";
  LineLabel label;
  label.id = "lbl" + u;
  // The name given to Raphael must equal label.id, or the drawing finds no element. The try block
  // keeps an error in one label from reaching the script around it.
  label.script = "try { var paper = Raphael(\"lbl" + jsStringBody(u) + "\", " + w + ",16);var rect1 = paper.rect(0,0," +
                 w + ",16).attr({fill: \"black\"});var rect1 = paper.text(" + x + ",8,\"" + jsStringBody(t) +
                 "\").attr({fill: \"white\", \"font-size\": 12, \"font-family\": \"Arial, sans-serif\", "
                 "\"font-weight\": \"bold\"});}catch (e) {}";
  return label;
}

// Returns one entry for each div id, in the same order; an empty entry means that the div gets no
// text. The ids are compared in lower case.
std::vector<std::optional<DivText>> headerFooterTexts(std::string_view form, const std::vector<std::string>& divIds,
                                                      const std::function<std::string(int n)>& formNumber,
                                                      const PersonLine& person) {
  constexpr std::string_view kPrivacy = "See the privacy notice on your return.";
  constexpr std::string_view kPrivacyAct = "<i>Privacy Act</i>, personal information bank number CRA PPU 005";
  const std::string code(kRCCode);
  const int n = static_cast<int>(divIds.size());
  // Counts two divs to a page, a header and then a footer, so eight divs make four pages.
  const int t = n / 2;
  const std::string nameLine =
      htmlEscape(person.firstName) + " " + htmlEscape(person.lastName) + spaces(40) + htmlEscape(person.sin);
  const bool blankEnds = form == "T1273" || form == "T1274";

  std::vector<std::optional<DivText>> out;
  for (int f = 0; f < n; ++f) {
    const std::string id = lower(divIds[static_cast<std::size_t>(f)]);
    const std::string number = formNumber(f + 1);
    const int numberLength = static_cast<int>(charLength(number));
    // Pads the form number to 25 places so that what follows starts at the same column. The length
    // is taken before escaping, since an entity such as "&amp;" prints as one character; a number
    // longer than 25 simply gets no padding.
    const std::string lead = spaces(30) + htmlEscape(number) + spaces(25 - numberLength) + spaces(76);
    // Gives the page of a footer, which sits at an odd index: the footer at index 3 is on page (3
    // + 1) / 2 = 2.
    const int p = (f + 1) / 2;
    auto footer = [](std::string html) { return DivText{std::move(html), true}; };
    auto page = [](int a, int b) { return "Page " + std::to_string(a) + "/" + std::to_string(b); };
    std::optional<DivText> text;

    if (blankEnds) {
      // The first and last pages go unnumbered, but named like the others:
      // nothing else on them says whose return they belong to.
      if (id == "header") {
        text = DivText{nameLine, false};
      } else if (f <= 1 || f >= n - 2) {
        // With two divs to a page, these indexes are the first and last pages. Their footers are
        // blanked, and the pages between count without them: with eight divs, the footer at index
        // 3 reads "Page 1/2".
        if (id == "footer") text = DivText{spaces(200), false};
      } else if (id == "footer") {
        text = footer(lead + spaces(123) + code + spaces(5));
      } else if (id == "footer1") {
        text = footer(lead + spaces(20) + page(p - 1, t - 2) + spaces(32) + std::string(kPrivacy) + spaces(10) + code +
                      spaces(5));
      } else if (id == "footer2") {
        text = footer(lead + spaces(5) + page(p - 1, t - 2) + spaces(28) + std::string(kPrivacy) + spaces(10) + code +
                      spaces(1));
      } else if (id == "footer3") {
        text = footer(lead + spaces(20) + page(p - 1, t - 2) + spaces(32) + std::string(kPrivacyAct) + spaces(10) +
                      code + spaces(5));
      }
    } else if (form == "T1013") {
      // This form gets a blank header instead of the person's name, and a footer with the form
      // number alone.
      if (id == "header") text = DivText{spaces(200), false};
      if (id == "footer") text = footer(spaces(30) + htmlEscape(number) + spaces(160));
    } else if (id == "header") {
      text = DivText{nameLine, false};
    } else if (id == "footer") {
      text = footer(lead + spaces(20) + page(p, t) + spaces(103) + code + spaces(5));
    } else if (id == "footer0") {
      text = footer(lead + spaces(130));
    } else if (id == "footer1") {
      text = footer(lead + spaces(20) + page(p, t) + spaces(32) + std::string(kPrivacy) + spaces(10) + code + spaces(5));
    } else if (id == "footer01") {
      text = footer(lead + spaces(132) + "<br>" + spaces(30) + "RC-17-157");
    } else if (id == "footer001") {
      text = footer(lead + spaces(62) + std::string(kPrivacy) + spaces(10) + code);
    } else if (id == "footer02") {
      text = footer(spaces(187) + std::string(kPrivacy) + spaces(20));
    } else if (id == "footer2") {
      text = footer(lead + spaces(5) + page(p, t) + spaces(28) + std::string(kPrivacy) + spaces(10) + code + spaces(1));
    } else if (id == "footer3") {
      text = footer(lead + spaces(5) + page(p, t) + spaces(28) + std::string(kPrivacyAct) + spaces(10) + code +
                    spaces(1));
    } else if (id == "footer03") {
      text = footer(lead + spaces(52) + std::string(kPrivacyAct) + spaces(10) + code);
    }
    // Pushed even when no text was chosen, because planDivs passes the list on by position and a
    // skipped entry would shift all later texts.
    out.push_back(std::move(text));
  }
  return out;
}

std::optional<Watermark> watermarkFor(std::string_view form, bool printForCRA, bool watermarksOn,
                                      const std::function<std::string(std::string_view field)>& idValue) {
  if (!watermarksOn) return std::nullopt;
  // The first filled field decides, so the order matters: an amended return that was sent must
  // show the sent text even if its "Amended" field is filled as well.
  auto filed = [&](std::string_view prefix) -> std::optional<Watermark> {
    const std::string p(prefix);
    if (const std::string d = idValue(p + "ReNetfiled"); !d.empty())
      return Watermark{false, "DUPLICATE OF AMENDED RETURN<br>SENT on " + htmlEscape(d) + " - DO NOT<br>SEND BY MAIL"};
    if (const std::string d = idValue(p + "Amended"); !d.empty())
      return Watermark{false, "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;AMENDED on " + htmlEscape(d)};
    if (!idValue(p + "Netfiled").empty()) return Watermark{false, "DUPLICATE - DO NOT SEND BY MAIL"};
    return std::nullopt;
  };
  // Both forms read the fields that start with "T1135". This test and the next come before the
  // printForCRA test, so these forms get their watermark on other prints too.
  if (form == "T1135" || form == "T1135A") return filed("T1135");
  if (form == "T1013") {
    if (!idValue("T1013Netfiled").empty()) return Watermark{true, {}};
    return std::nullopt;
  }
  // Any other form is marked by the state of the whole return, and only when printing for the CRA.
  if (printForCRA) return filed("return");
  return std::nullopt;
}

// An empty result has two meanings: no symbol is planned for this canvas, and then error is left
// untouched, or the encoding failed, and then error holds the reason if the caller passed a place
// for it.
std::optional<std::string> symbolScript(std::string_view canvasId, const PrintState& state, std::string* error) {
  const std::optional<SymbolPlan> plan = symbolFor(canvasId, state);
  if (!plan) return std::nullopt;
  Pdf417Settings s = printSymbolSettings(plan->text, plan->columns == 9, plan->segmentIndex);
  // Set after printSymbolSettings so that the plan's columns and macro values are the ones
  // encoded.
  s.columns = plan->columns;
  s.macroFileId = plan->fileId;
  s.macroSegmentCount = plan->segmentCount;
  s.macroLastSegment = plan->lastSegment;
  const Pdf417Result r = encodePdf417(s);
  if (!r.symbol) {
    if (error) *error = r.error;
    return std::nullopt;
  }
  const std::vector<Pdf417Line> all = pdf417Lines(*r.symbol, s);
  // Each line becomes [x, y, width, height, bar], with bar 1 or 0; the script's loop reads these
  // positions as l[0] to l[4], so both must change together.
  JsonList lines;
  for (const Pdf417Line& l : all)
    lines.raw(JsonList().num(l.x).num(l.y).num(l.width).num(l.height).num(l.bar ? 1 : 0).done());
  // A page that draws paths gets the symbol in two fills; one that only
  // draws lines gets every line.
  std::string paths;
  // Without paths this stays empty, and the script goes straight on to drawing line by line.
  if (const std::optional<Pdf417Paths> p = pdf417Paths(all))
    paths = "if(typeof PDF417_path==='function'){PDF417_cls(id);PDF417_path(id," + jsonQuote(p->spaces) + "," +
            jsonQuote(kPdf417SpaceColour) + ");PDF417_path(id," + jsonQuote(p->bars) + "," +
            jsonQuote(kPdf417BarColour) + ");return true;}";
  // The script gives true once it has drawn and false when the page does not define the drawing
  // functions it needs, so its result tells whether the symbol was drawn.
  return "(function(){var id=" + jsonQuote(canvasId) + ";if(typeof PDF417_cls!=='function')return false;" + paths +
         "if(typeof PDF417_line!=='function')return false;var L=" + lines.done() +
         ";PDF417_cls(id);for(var i=0;i<L.length;i++){var l=L[i];PDF417_line(id,l[0],l[1],l[2],l[3],l[4]?" +
         jsonQuote(kPdf417BarColour) + ":" + jsonQuote(kPdf417SpaceColour) + ");}return true;})()";
}

// The first T1 frame is filled from copy 0 of "ID", and so is the second when the condensed T1 is
// printed for the CRA. If "ID" is missing the result is null, not fill.copy, and planFrames then
// reports the frame's fields as missing.
const FormData* frameCopy(const PageFill& fill, int index) {
  if (fill.form == "T1" && fill.engine && (index == 0 || (index == 1 && fill.printForCRA && fill.condensedT1))) {
    const FormBase* id = fill.engine->current().form("ID");
    return id ? id->copy(0) : nullptr;
  }
  return fill.copy;
}

// Writes one object per frame in scan order, so the page can match them by position.
FramesPlan planFrames(const PageFill& fill, const std::vector<FrameScan>& frames) {
  FramesPlan plan;
  const bool voucher = fill.form == "T7DR(A)";
  JsonList all;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const FrameScan& scan = frames[i];
    const FormData* copy = frameCopy(fill, static_cast<int>(i));
    const FrameValues values = frameValues(scan.frameClass, voucher);
    // Records a name with no field in plan.missing and lets the caller skip that element. A name
    // asked for twice is listed twice.
    auto field = [&](const std::string& name) -> const FieldData* {
      const FieldData* f = copy ? copy->fieldDatas.find(name) : nullptr;
      if (!f) plan.missing.push_back(name);
      return f;
    };

    JsonList labels;
    for (const FrameScan::Cell& cell : scan.cells) {
      // Only cells with a dark background are tried as line labels, so ordinary three-digit texts
      // elsewhere are left alone.
      if (!isLabelBackground(cell.background)) continue;
      if (const std::optional<LineLabel> l = lineLabel(cell.text))
        labels.raw(JsonList().num(cell.index).str(l->id).str(l->script).done());
    }

    JsonList selects;
    // k counts the unnamed and missing selects too, so the index written still points to the right
    // element on the page.
    for (std::size_t k = 0; k < scan.selects.size(); ++k) {
      const FrameScan::Value& v = scan.selects[k];
      if (v.name.empty()) continue;
      const FieldData* f = field(v.name);
      if (!f) continue;
      // Selects always get the border, while inputs lose it on a voucher page. The style is built
      // first because the text depends on the resulting width.
      const BoxStyle box = boxStyle(v.style, v.width, kSelectAdjustment, true, values.boxHeight);
      selects.raw(JsonList().num(static_cast<long long>(k)).str(box.style).str(selectBoxText(*f, box.width)).done());
    }

    JsonList inputs;
    for (std::size_t k = 0; k < scan.inputs.size(); ++k) {
      const FrameScan::Value& v = scan.inputs[k];
      if (v.name.empty()) continue;
      const FieldData* f = field(v.name);
      if (!f) continue;
      const BoxStyle box = boxStyle(v.style, v.width, kInputAdjustment, !voucher, values.boxHeight);
      inputs.raw(JsonList().num(static_cast<long long>(k)).str(box.style).str(inputBoxText(*f)).done());
    }

    JsonList rows;
    for (std::size_t k = 0; k < scan.rows.size(); ++k) {
      const FrameScan::Row& r = scan.rows[k];
      // Each stays empty when the row has nothing to scale, and is then written as null. A row
      // with neither is left out.
      std::optional<std::string> height, cellStyle;
      if (r.height) height = scaledRowHeight(*r.height, values.rowScale);
      if (!r.hasCell)
        ++plan.rowsWithoutCell;
      else if (r.cellStyle)
        cellStyle = scaledCellStyle(*r.cellStyle, values.rowScale);
      if (height || cellStyle)
        rows.raw(JsonList().num(static_cast<long long>(k)).optStr(height).optStr(cellStyle).done());
    }

    JsonList divs;
    // The voucher position is added behind the div's own style, so where both declare the same
    // property the position wins.
    if (voucher)
      for (const FrameScan::Div& d : scan.divs)
        if (const std::optional<std::string> pos = fill.voucher.styleFor(d.id))
          divs.raw(JsonList().num(d.index).str(d.style + *pos).done());

    // All five keys are written even when a list is empty, so the page can read each one without
    // testing for it.
    all.raw("{\"labels\":" + labels.done() + ",\"selects\":" + selects.done() + ",\"inputs\":" + inputs.done() +
            ",\"rows\":" + rows.done() + ",\"divs\":" + divs.done() + "}");
  }
  plan.json = "{\"frames\":" + all.done() + "}";
  return plan;
}

std::string planDivs(const PageFill& fill, const std::vector<std::string>& divIds) {
  const Engine* e = fill.engine;
  // The current return's form is preferred; the parent of the copy stands in when there is no
  // engine or the return lacks the form.
  const FormBase* type = e ? e->current().form(fill.form) : nullptr;
  if (!type && fill.copy) type = fill.copy->parent;
  auto formNumber = [&](int n) {
    // Needs both the engine and the form; otherwise the number is empty and the footer holds only
    // padding in its place.
    return type && e ? formNumberOnPage(*e, *type, n) : std::string();
  };
  PersonLine person;
  if (e) {
    person.firstName = e->getText("first_name", "ID", 0);
    person.lastName = e->getText("last_name", "ID", 0);
    person.sin = e->getText("SIN", "ID", 0);
  }
  JsonList list;
  // Writes null or a pair of html and style for each div id; the style is null unless the text is
  // left-aligned.
  for (const std::optional<DivText>& t : headerFooterTexts(fill.form, divIds, formNumber, person)) {
    if (!t)
      list.raw("null");
    else
      list.raw(JsonList().str(t->html).optStr(t->leftAligned ? std::optional<std::string>("text-align:left")
                                                             : std::nullopt)
                   .done());
  }
  return list.done();
}

std::string planWatermark(const PageFill& fill) {
  const Engine* e = fill.engine;
  // Without an engine every field reads as empty, so no watermark is chosen and the result is the
  // JSON word null.
  const std::optional<Watermark> w =
      watermarkFor(fill.form, fill.printForCRA, fill.watermarks,
                   [e](std::string_view field) { return e ? e->getText(field, "ID", 0) : std::string(); });
  if (!w) return "null";
  if (w->image)
    return "{\"tag\":\"img\",\"class\":\"watermark1\",\"src\":" + jsonQuote(kWatermarkImage) + "}";
  return "{\"tag\":\"div\",\"class\":\"watermark\",\"html\":" + jsonQuote(w->html) + "}";
}

}  // namespace qbl::print
