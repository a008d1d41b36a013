#include "tools/genprint/printpage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>

#include "engine/fieldstore.h"
#include "print/voucher.h"

namespace qbl::printpages {
namespace {

using pages::escapeHtml;

// Sizes in CSS pixels of a form page as it is laid out; the run scales each
// to the printable area of the sheet.
constexpr int kFrameWidth = 812;
constexpr int kFrameHeight = 990;
// What a frame shows above its rows: the header moved in, the form's title.
constexpr int kFrameHead = 64;
constexpr int kRowHeight = 22;      // scaled to 17 in a small frame
constexpr int kSmallRowHeight = 17;
constexpr int kSignatureHeight = 40;

bool lowerContains(std::string_view s, std::string_view word) {
  std::string low(s);
  std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return std::tolower(c); });
  return low.find(word) != std::string::npos;
}

// A field printed as a select: a choice box (its tick prints as a check
// mark), a field of a few words, or a province (printed by its name).
bool printsAsSelect(const PageField& f) {
  return pages::isMark(f) || !f.words.empty() || lowerContains(f.name, "province");
}

bool isAmount(const PageField& f) { return pages::inputClass(f.type, f.subType) == "amount"; }

// Fields of one printed row: the boxes of one choice, the parts of one date.
bool continuesRow(const PageField& first, const PageField& last, const PageField& f) {
  if (!f.heading.empty()) return false;
  if (!f.group.empty() && f.group == first.group) return true;
  return (f.type == FT_MONTH && last.type == FT_YEAR) || (f.type == FT_DAY && last.type == FT_MONTH);
}

struct Row {
  std::vector<const PageField*> fields;
  bool heading = false;  // a section heading row before the fields
  bool grid = false;     // a row family's cells, printed as one table
};

// A row family prints as the form's table: a column per field of a row, a
// line per row number. Its caption row takes about three lines of wording.
constexpr int kGridCaptionRows = 3;
constexpr int kGridRowNoWidth = 16;  // the row number's column

std::vector<Row> layoutRows(const std::vector<PageField>& rows) {
  std::vector<Row> out;
  for (const PageField& f : rows) {
    Row* last = out.empty() ? nullptr : &out.back();
    if (f.gridRow > 0) {
      // The run of one grid's placed cells, up to the next section.
      if (last && last->grid && last->fields.back()->grid == f.grid && f.heading.empty()) {
        last->fields.push_back(&f);
      } else {
        out.push_back({{&f}, !f.heading.empty(), true});
      }
      continue;
    }
    if (last && !last->grid && !last->fields.empty() && continuesRow(*last->fields.front(), *last->fields.back(), f)) {
      last->fields.push_back(&f);
      continue;
    }
    out.push_back({{&f}, !f.heading.empty()});
  }
  return out;
}

int trCount(const std::vector<PageField>& rows) {
  int n = 0;
  for (const Row& r : layoutRows(rows)) {
    n += r.heading ? 1 : 0;
    n += r.grid ? kGridCaptionRows + static_cast<int>(pages::gridShape(r.fields).rows.size()) : 1;
  }
  return n;
}

int canvasBlock(const PrintFrame& f) {
  if (f.canvases.empty()) return 0;
  const int lines = static_cast<int>((f.canvases.size() + 1) / 2);
  return lines * (f.canvasHeight + 4) + kSignatureHeight;
}

int rowArea(const PrintFrame& f) { return kFrameHeight - kFrameHead - canvasBlock(f); }

std::string selectHtml(const PageField& f) {
  std::vector<std::string> words = f.words;
  int width = 0;
  if (pages::isMark(f)) {
    words = {"X"};
    width = 40;
  } else if (words.empty()) {
    // Wide enough that the filler prints the province's name.
    words = {"AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "QC", "SK", "YT", "MJ"};
    width = 180;
  } else {
    std::size_t longest = 0;
    for (const std::string& w : words) longest = std::max(longest, w.size());
    width = std::max(60, 34 + 8 * static_cast<int>(longest));
    if (lowerContains(f.name, "province")) width = std::max(width, 180);
  }
  std::string s = "<select name=\"" + escapeHtml(f.name) + "\" class=\"choice\" style=\"width:" +
                  std::to_string(width) + "px\"><option value=\"\"></option>";
  for (const std::string& w : words) s += "<option value=\"" + escapeHtml(w) + "\">" + escapeHtml(w) + "</option>";
  return s + "</select>";
}

std::string inputHtml(const PageField& f, int size) {
  return "<input type=\"text\" name=\"" + escapeHtml(f.name) + "\" size=\"" + std::to_string(size) +
         "\" class=\"" + (isAmount(f) ? "amt" : "txt") + "\">";
}

std::string valueHtml(const PageField& f) {
  return printsAsSelect(f) ? selectHtml(f) : inputHtml(f, pages::inputSize(f.type, f.subType));
}

// The line-number cell. A frame holds each label text in one black cell only
// (the label is found by its text); a repeated line prints plain.
std::string lineCell(std::string_view line, std::vector<std::string>& seen) {
  if (line.empty()) return "<td class=\"ln0\"></td>";
  std::string key;
  for (char c : line)
    if (c != '+' && c != '-') key += c;
  if (std::find(seen.begin(), seen.end(), key) != seen.end())
    return "<td class=\"lnx\">" + escapeHtml(line) + "</td>";
  seen.push_back(key);
  return "<td class=\"ln\" bgcolor=\"#000000\" style=\"background-color:#000000;color:#FFFFFF\">&nbsp;" +
         escapeHtml(line) + "&nbsp;</td>";
}

std::string gridHtml(const std::vector<const PageField*>& cells) {
  const pages::GridShape g = pages::gridShape(cells);
  std::map<std::pair<int, std::string>, const PageField*> at;
  for (const PageField* c : cells) at[{c->gridRow, c->gridColumn}] = c;
  std::string s = "<tr><td colspan=\"4\" class=\"gridcell\"><table class=\"grid\" width=\"100%\" cellpadding=\"0\" "
                  "cellspacing=\"0\">\n<tr class=\"gridhead\"><th class=\"rowno\"></th>";
  for (const PageField* h : g.heads) {
    s += "<th>" + escapeHtml(pages::gridCaption(*h));
    if (!h->line.empty()) s += " <b>" + escapeHtml(h->line) + "</b>";
    s += "</th>";
  }
  s += "</tr>\n";
  // The filler sizes a box by its size attribute (about 5 pixels a character
  // and 28 more): each box as wide as its column allows, padding aside.
  const int columnWidth = (kFrameWidth - kGridRowNoWidth) / static_cast<int>(g.heads.size());
  const int fits = std::max(1, static_cast<int>((columnWidth - 4 - 28) / 4.95));
  auto cellHtml = [fits](const PageField& f) {
    return printsAsSelect(f) ? selectHtml(f) : inputHtml(f, std::min(fits, pages::inputSize(f.type, f.subType)));
  };
  for (int r : g.rows) {
    s += "<tr height=\"" + std::to_string(kRowHeight) + "\"><th class=\"rowno\">" + std::to_string(r) + "</th>";
    for (const PageField* h : g.heads) {
      const auto c = at.find({r, h->gridColumn});
      s += "<td>" + (c == at.end() ? std::string() : cellHtml(*c->second)) + "</td>";
    }
    s += "</tr>\n";
  }
  return s + "</table></td></tr>\n";
}

std::string rowsHtml(const std::vector<PageField>& fields) {
  std::string s;
  std::vector<std::string> seen;
  for (const Row& r : layoutRows(fields)) {
    const PageField& first = *r.fields.front();
    if (r.heading)
      s += "<tr height=\"" + std::to_string(kRowHeight) + "\" class=\"heading\"><td colspan=\"4\">" +
           escapeHtml(first.heading) + "</td></tr>\n";
    if (r.grid) {
      s += gridHtml(r.fields);
      continue;
    }
    std::string cell;
    for (const PageField* f : r.fields) {
      if (!cell.empty()) cell += " ";
      // A further box of the row keeps its own answer beside it.
      if (f != &first && !f->label.empty() && f->label != first.label) {
        std::string_view sub = f->label;
        if (const auto at = sub.rfind(' '); at != std::string_view::npos) sub = sub.substr(at + 1);
        cell += "<span class=\"sub\">" + escapeHtml(sub) + "</span>";
      }
      cell += valueHtml(*f);
    }
    const std::string label = escapeHtml(first.label.empty() ? first.name : first.label);
    // A choice of many boxes takes the wording's width.
    if (r.fields.size() > 2) {
      s += "<tr height=\"" + std::to_string(kRowHeight) + "\"><td class=\"label\">" + label + " " + cell + "</td>" +
           lineCell(first.line, seen) + "<td class=\"entry\" colspan=\"2\"></td></tr>\n";
      continue;
    }
    s += "<tr height=\"" + std::to_string(kRowHeight) + "\"><td class=\"label\">" + label + "</td>" +
         lineCell(first.line, seen);
    if (r.fields.size() == 1 && isAmount(first) && !printsAsSelect(first))
      s += first.outer ? "<td class=\"inner\"></td><td class=\"outer\">" + cell + "</td>"
                       : "<td class=\"inner\">" + cell + "</td><td class=\"outer\"></td>";
    else
      s += "<td class=\"entry\" colspan=\"2\">" + cell + "</td>";
    s += "</tr>\n";
  }
  return s;
}

// Each item narrow enough not to run into the next at its default place.
int voucherSize(std::string_view item) {
  if (item == "city") return 20;
  if (item == "prov") return 4;
  if (item == "postal_code") return 7;
  if (item == "SIN") return 11;
  if (item == "amount") return 14;
  return 30;
}

std::string voucherHtml(const PrintFrame& f) {
  std::string s;
  for (const print::VoucherItem& item : print::voucherItems()) {
    s += "<div id=\"pos_" + std::string(item.name) + "\" class=\"pos\" style=\"position:absolute\">";
    for (const PageField& p : f.rows)
      if (p.name == item.name) s += inputHtml(p, voucherSize(item.name));
    s += "</div>\n";
  }
  return s;
}

std::string canvasesHtml(const PrintFrame& f) {
  if (f.canvases.empty()) return {};
  std::string s =
      "<table class=\"sign\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr height=\"30\">"
      "<td class=\"label\">Signature</td><td class=\"signline\">&nbsp;</td><td class=\"label\">Date</td>"
      "<td class=\"signline\">&nbsp;</td></tr></table>\n<table class=\"symbols\" cellpadding=\"0\" cellspacing=\"0\">\n";
  for (std::size_t i = 0; i < f.canvases.size(); i += 2) {
    s += "<tr>";
    for (std::size_t k = i; k < std::min(i + 2, f.canvases.size()); ++k)
      s += "<td><canvas id=\"" + escapeHtml(f.canvases[k]) + "\" width=\"" + std::to_string(f.canvasWidth) +
           "\" height=\"" + std::to_string(f.canvasHeight) + "\"></canvas></td>";
    s += "</tr>\n";
  }
  return s + "</table>\n";
}

// Finds a canvas in any frame by id and draws on it, pixel for pixel.
constexpr const char* kSymbolScripts =
    "<script type=\"text/javascript\">\n"
    "function PDF417_canvas(id) {\n"
    "  var frames = document.getElementsByTagName('iframe');\n"
    "  for (var i = 0; i < frames.length; i++) {\n"
    "    var d = frames[i].contentDocument;\n"
    "    var c = d ? d.getElementById(id) : null;\n"
    "    if (c && c.getContext) return c;\n"
    "  }\n"
    "  return null;\n"
    "}\n"
    "function PDF417_context(c) {\n"
    "  var g = c.getContext('2d');\n"
    "  g.imageSmoothingEnabled = false;\n"
    "  c.style.imageRendering = 'pixelated';\n"
    "  return g;\n"
    "}\n"
    "function PDF417_cls(canvasId) {\n"
    "  var c = PDF417_canvas(String(canvasId));\n"
    "  if (!c) return;\n"
    "  PDF417_context(c).clearRect(0, 0, c.width, c.height);\n"
    "}\n"
    "function PDF417_line(canvasId, x, y, w, h, colour) {\n"
    "  var c = PDF417_canvas(String(canvasId));\n"
    "  if (!c) return;\n"
    "  var g = PDF417_context(c);\n"
    "  g.fillStyle = String(colour);\n"
    "  g.fillRect(parseInt(x, 10), parseInt(y, 10), parseInt(w, 10), parseInt(h, 10));\n"
    "}\n"
    "</script>\n";

void put32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t crc32(std::string_view data) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::string_view data) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : data) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void chunk(std::string& png, std::string_view type, std::string_view data) {
  put32(png, static_cast<std::uint32_t>(data.size()));
  std::string body(type);
  body += data;
  png += body;
  put32(png, crc32(body));
}

}  // namespace

int rowCount(const std::vector<PageField>& rows) { return trCount(rows); }

int frameHeight(const PrintFrame& f) {
  if (f.external || f.voucher) return kFrameHeight;
  const int rowHeight = frameClass(f).empty() ? kRowHeight : kSmallRowHeight;
  return std::max(kFrameHeight, kFrameHead + trCount(f.rows) * rowHeight + canvasBlock(f));
}

std::string frameClass(const PrintFrame& f) {
  if (f.external || f.voucher) return {};
  return trCount(f.rows) * kRowHeight > rowArea(f) ? "small" : "";
}

std::string footerId(std::string_view form, int index, int count) {
  if (form == "T1013") return "footer";
  // The first and last pages of these forms are left blank.
  if (form == "T1273" || form == "T1274") return index == 0 || index == count - 1 ? "footer" : "footer1";
  return "footer1";
}

std::string frameHtml(const PrintFrame& f) {
  std::string s =
      "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<title>" +
      escapeHtml(f.form) + " page " + std::to_string(f.page) +
      "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"../CSS/PRINT.css\">\n"
      "<link rel=\"stylesheet\" type=\"text/css\" href=\"../CSS/STYLE.css\">\n"
      "<script type=\"text/javascript\" src=\"../raphael.js\"></script>\n</head>\n<body>\n";
  // The voucher prints on the CRA's own slip: its items alone, where the user placed them.
  if (f.voucher) return s + voucherHtml(f) + "</body>\n</html>\n";
  s += "<table class=\"formhead\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr height=\"30\">"
       "<td class=\"formid\">" + escapeHtml(f.form) +
       (f.number.empty() || f.number == f.form ? "" : " " + escapeHtml(f.number)) +
       "</td><td class=\"formtitle\">" + escapeHtml(f.title.empty() ? f.form : f.title) + "</td><td class=\"pageno\">";
  if (f.pageCount > 1) s += "Page " + std::to_string(f.page) + " of " + std::to_string(f.pageCount);
  s += "</td></tr></table>\n";
  {
    const std::string rows = rowsHtml(f.rows);
    if (!rows.empty())
      s += "<table class=\"lines\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\">\n<colgroup><col>"
           "<col width=\"48\"><col width=\"112\"><col width=\"112\"></colgroup>\n" + rows + "</table>\n";
  }
  s += canvasesHtml(f);
  return s + "</body>\n</html>\n";
}

std::string topHtml(std::string_view pageName, std::string_view form, const std::vector<PrintFrame>& frames) {
  bool symbols = false;
  for (const PrintFrame& f : frames) symbols = symbols || !f.canvases.empty();
  std::string s = "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<title>" +
                  escapeHtml(pageName) +
                  "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"CSS/PRINT.css\">\n";
  if (symbols) s += kSymbolScripts;
  s += "</head>\n<body class=\"print\">\n";
  const int count = static_cast<int>(frames.size());
  for (int i = 0; i < count; ++i) {
    const PrintFrame& f = frames[static_cast<std::size_t>(i)];
    const std::string cls = frameClass(f);
    // The header and footer start with an element: the filler writes into it.
    // The article is what the run scales to the sheet: no div, as the filling
    // counts the pages by the divs.
    s += "<section class=\"sheet\"><article class=\"fit\"><div id=\"header\" class=\"head\"><span>&nbsp;</span></div>";
    s += "<iframe src=\"" + escapeHtml(f.src) + "\"" + (cls.empty() ? "" : " class=\"" + cls + "\"") +
         " width=\"" + std::to_string(kFrameWidth) + "\" height=\"" + std::to_string(frameHeight(f)) +
         "\" frameborder=\"0\" scrolling=\"no\"></iframe>";
    s += "<div id=\"" + footerId(form, i, count) + "\" class=\"foot\"><span>&nbsp;</span></div></article></section>\n";
  }
  return s + "</body>\n</html>\n";
}

std::string styleSheet(std::string_view sheet, std::string_view variant) {
  // Symbols stay sharp: older engines know only their own keyword for it.
  const std::string crisp = variant == "Safari4" ? "-webkit-optimize-contrast"
                                                 : "-webkit-optimize-contrast; image-rendering:pixelated";
  std::string s = "/* " + std::string(sheet) + " " + std::string(variant) + " */\n";
  if (sheet == "PRINT") {
    s += "body.print {margin:0; padding:0; background:#FFFFFF}\n"
         "section.sheet {display:block; margin:0; padding:0; page-break-after:always; break-after:page;"
         " page-break-inside:avoid}\n"
         "section.sheet:last-child {page-break-after:auto; break-after:auto}\n"
         "article.fit {display:block; margin:0; padding:0}\n"
         "section.sheet iframe {display:block; border:0; margin:0; padding:0}\n"
         "div.head, div.foot {height:16px; margin:0; padding:0; overflow:hidden; white-space:nowrap;"
         " font-family:Arial, sans-serif; font-size:7pt; color:#000000}\n"
         "div.watermark {position:absolute; top:360px; left:20px; width:760px; text-align:center;"
         " font-family:Arial, sans-serif; font-size:40pt; font-weight:bold; line-height:1.3;"
         " color:#A0A0A0; opacity:0.45; -webkit-transform:rotate(-35deg); transform:rotate(-35deg);"
         " z-index:10; pointer-events:none}\n"
         "img.watermark1 {position:absolute; top:330px; left:106px; width:600px; opacity:0.4;"
         " -webkit-transform:rotate(-35deg); transform:rotate(-35deg); z-index:10}\n"
         "canvas {image-rendering:" + crisp + "}\n"
         "@media print {body {-webkit-print-color-adjust:exact}}\n";
  } else {
    s += "body {margin:0; padding:0; font-family:Arial, sans-serif; font-size:8pt; color:#000000;"
         " -webkit-print-color-adjust:exact}\n"
         // Quirks mode: tables take no font from the body.
         "td, th {font-family:Arial, sans-serif; font-size:8pt}\n"
         "#header {height:14px; overflow:hidden; white-space:nowrap; font-size:7pt}\n"
         "table {border-collapse:collapse}\n"
         "table.formhead td {font-weight:bold; border-bottom:2px solid #000000; white-space:nowrap; overflow:hidden}\n"
         "td.formid {width:150px; font-size:9pt}\n"
         // A long title wraps beside the page number, never over it.
         "table.formhead {table-layout:fixed}\n"
         "table.formhead td.formtitle {font-size:9pt; white-space:normal; line-height:1.1}\n"
         "td.pageno {width:90px; text-align:right; font-size:7pt}\n"
         "table.lines {table-layout:fixed}\n"
         "table.lines td {padding:0 2px; white-space:nowrap; overflow:hidden; text-overflow:ellipsis}\n"
         "tr.heading td {font-weight:bold; font-size:8.5pt; border-bottom:1px solid #000000}\n"
         "td.ln, td.lnx {text-align:center; font-weight:bold; font-size:8pt}\n"
         "td.ln {background-color:#000000; color:#FFFFFF}\n"
         "td.inner, td.outer {text-align:right}\n"
         "input, select {font-family:Arial, sans-serif; font-size:8pt; height:14px; margin:0}\n"
         ".amt {text-align:right}\n"
         "div.amt, div.txt, div.choice {display:inline-block; overflow:hidden; white-space:nowrap;"
         " vertical-align:middle; font-size:8pt; line-height:13px; padding:0 2px}\n"
         "span.sub {font-size:7pt; padding:0 2px}\n"
         // A row family's table: narrow columns, wording wrapped above them.
         "td.gridcell {padding:0}\n"
         "table.grid {table-layout:fixed}\n"
         "table.grid th {font-size:6.5pt; font-weight:normal; white-space:normal; line-height:1.05;"
         " vertical-align:bottom; border-bottom:1px solid #000000; padding:0 1px}\n"
         "table.grid th.rowno {width:16px; vertical-align:middle; border-bottom:none}\n"
         "table.grid td {padding:0 1px; overflow:hidden; white-space:nowrap}\n"
         "table.grid input, table.grid select, table.grid div.amt, table.grid div.txt {width:100%; box-sizing:border-box}\n"
         "div.pos {position:absolute; white-space:nowrap}\n"
         "table.sign {margin-top:8px}\n"
         "table.sign td.signline {border-bottom:1px solid #000000; width:260px}\n"
         "table.symbols td {padding:2px 4px 2px 0; vertical-align:top}\n"
         "canvas {image-rendering:" + crisp + "}\n";
  }
  return s;
}

std::string watermarkPng() {
  // "COPY" in a 5 by 7 dot font, each dot 8 pixels, grey on transparent.
  static constexpr std::array<std::array<const char*, 7>, 4> kLetters = {{
      {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "},
      {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},
      {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "},
      {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "},
  }};
  constexpr int kDot = 8, kMargin = 8;
  constexpr int kWidth = 2 * kMargin + (4 * 6 - 1) * kDot, kHeight = 2 * kMargin + 7 * kDot;
  std::string raw;
  for (int y = 0; y < kHeight; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < kWidth; ++x) {
      const int gx = (x - kMargin) / kDot, gy = (y - kMargin) / kDot;
      bool on = false;
      if (x >= kMargin && y >= kMargin && gy < 7 && gx < 4 * 6 && gx % 6 < 5)
        on = kLetters[static_cast<std::size_t>(gx / 6)][static_cast<std::size_t>(gy)][gx % 6] == '#';
      raw += static_cast<char>(0x80);          // grey
      raw += static_cast<char>(on ? 0xC0 : 0);  // alpha
    }
  }
  // zlib stream of stored blocks.
  std::string z = "\x78\x01";
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
    if (last) break;
  }
  put32(z, adler32(raw));

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put32(ihdr, kWidth);
  put32(ihdr, kHeight);
  ihdr += '\x08';  // 8 bits
  ihdr += '\x04';  // grey with alpha
  ihdr += std::string(3, '\0');
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  return png;
}

int canvasWidth(int columns) {
  // Left margin, start/stop patterns and row indicators around the data
  // columns, the last rectangle's extra unit, the blank strip and a margin.
  return 10 + 17 * columns + 69 + 1 + 4 + 6;
}

int canvasHeight(int columns) {
  // At most 928 codewords, and 90 rows, 3 units each, below the top margin.
  const int rows = std::min(90, (928 + columns - 1) / columns);
  return 10 + 3 * rows + 10;
}

std::string hashText(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace qbl::printpages
