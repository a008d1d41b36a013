#include "tools/genprint/printpage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>

#include "engine/characters.h"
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

// A row family's cell of the tick boxes' subtype that the row computes (the
// description of its code) holds a text, not a tick.
bool describesItsRow(const PageField& f) {
  return f.gridRow > 0 && f.readOnly && f.group.empty() && pages::isMark(f.type, f.subType);
}

// A field printed as a select: a choice box (its tick prints as a check
// mark), a field of a few words, or a province (printed by its name).
bool printsAsSelect(const PageField& f) {
  return (pages::isMark(f) && !describesItsRow(f)) || !f.words.empty() || lowerContains(f.name, "province");
}

bool isAmount(const PageField& f) { return pages::inputClass(f.type, f.subType) == "amount"; }

// Fields of one printed row: the boxes of one choice, the parts of one date.
bool continuesRow(const PageField& first, const PageField& last, const PageField& f) {
  if (!f.heading.empty()) return false;
  if (!f.group.empty() && f.group == first.group) return true;
  return pages::continuesDate(last, f);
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

// A select's words: a tick, a province code, or the field's own words.
std::vector<std::string> selectWords(const PageField& f) {
  if (pages::isMark(f)) return {"X"};
  if (f.words.empty()) return {"AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "QC", "SK", "YT", "MJ"};
  return f.words;
}

// A select's width in pixels.
int selectWidth(const PageField& f) {
  if (pages::isMark(f)) return 40;
  // Wide enough that the filler prints the province's name.
  if (f.words.empty()) return 180;
  std::size_t longest = 0;
  for (const std::string& w : f.words) longest = std::max(longest, w.size());
  const int width = std::max(60, 34 + 8 * static_cast<int>(longest));
  return lowerContains(f.name, "province") ? std::max(width, 180) : width;
}

std::string selectHtml(const PageField& f) {
  const std::vector<std::string> words = selectWords(f);
  const int width = selectWidth(f);
  std::string s = "<select name=\"" + escapeHtml(f.name) + "\" class=\"choice\" style=\"width:" +
                  std::to_string(width) + "px\"><option value=\"\"></option>";
  for (const std::string& w : words) s += "<option value=\"" + escapeHtml(w) + "\">" + escapeHtml(w) + "</option>";
  return s + "</select>";
}

std::string inputHtml(const PageField& f, int size) {
  return "<input type=\"text\" name=\"" + escapeHtml(f.name) + "\" size=\"" + std::to_string(size) +
         "\" class=\"" + (isAmount(f) ? "amt" : "txt") + "\">";
}

// A box's size in characters: a date's part typed as text ("From: month" of
// a slip) as wide as a month's name, so that a date's parts share its row.
constexpr int kTextDatePartSize = 10;
int boxSize(const PageField& f) {
  if (describesItsRow(f)) return pages::inputSize(f.type, ST_NONE);
  return f.datePart && (f.type == FT_TEXT || f.type == FT_PLAIN) ? kTextDatePartSize : pages::inputSize(f.type, f.subType);
}

std::string valueHtml(const PageField& f) {
  return printsAsSelect(f) ? selectHtml(f) : inputHtml(f, boxSize(f));
}

// The line number's mark. A frame holds each label text in one black cell
// only (the label is found by its text); a repeated line prints plain.
std::string lineMark(std::string_view line, std::vector<std::string>& seen, std::string_view tag) {
  const std::string open = "<" + std::string(tag), close = "</" + std::string(tag) + ">";
  if (line.empty()) return open + " class=\"ln0\">" + close;
  std::string key;
  for (char c : line)
    if (c != '+' && c != '-') key += c;
  if (std::find(seen.begin(), seen.end(), key) != seen.end())
    return open + " class=\"lnx\">" + escapeHtml(line) + close;
  seen.push_back(key);
  return open + " class=\"ln\" bgcolor=\"#000000\" style=\"background-color:#000000;color:#FFFFFF\">&nbsp;" +
         escapeHtml(line) + "&nbsp;" + close;
}

std::string lineCell(std::string_view line, std::vector<std::string>& seen) { return lineMark(line, seen, "td"); }

// The filler sizes a box by its size attribute: about 5 pixels a character
// and 28 more; a column keeps 4 for its padding.
constexpr double kFillerCharWidth = 4.95;
constexpr int kFillerBoxPadding = 28;
constexpr int kColumnPadding = 4;

int boxWidth(const PageField& f) {
  return printsAsSelect(f) ? selectWidth(f)
                           : kFillerBoxPadding + static_cast<int>(kFillerCharWidth * boxSize(f));
}

// A box no wider than its column: its size in characters.
int fittedSize(const PageField& f, int columnWidth) {
  const int fits = std::max(1, static_cast<int>((columnWidth - kColumnPadding - kFillerBoxPadding) / kFillerCharWidth));
  return std::min(fits, boxSize(f));
}
std::string fittedHtml(const PageField& f, int columnWidth) {
  return printsAsSelect(f) ? selectHtml(f) : inputHtml(f, fittedSize(f, columnWidth));
}

// ---- what a row takes across, at the page's font and box sizes

// Advance widths of Liberation Sans (Arial's metrics), thousandths of the
// em, characters 32 to 126; a character past them is taken as wide as a
// capital ("É").
constexpr std::array<short, 95> kGlyphWidths = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' ' to '/'
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // '0' to '?'
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // '@' to 'O'
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // 'P' to '_'
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // '`' to 'o'
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};       // 'p' to '~'
constexpr int kWideGlyph = 722;

// Font sizes in CSS pixels: a cell's text (8pt) and a further box's own
// label (span.sub, 7pt, 2 pixels of padding each side).
constexpr double kCellFontPx = 8.0 * 4 / 3;
constexpr double kSubFontPx = 7.0 * 4 / 3;
constexpr int kSubPadding = 4;

double textWidth(std::string_view text, double fontPx) {
  int units = 0;
  for (unsigned char c : text) {
    if (c >= 32 && c <= 126)
      units += kGlyphWidths[c - 32];
    else if (c >= 0xC0)  // a character's first byte; the bytes that continue it add nothing
      units += kWideGlyph;
  }
  return units * fontPx / 1000;
}

// The widest word of a text: where a wrapping cell may break it no further.
double widestWord(std::string_view text, double fontPx) {
  double most = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    most = std::max(most, textWidth(text.substr(at, end - at), fontPx));
    at = end + 1;
  }
  return most;
}

// A box as the filling prints it, with its padding (2 pixels each side) and
// border (1 each side): an input as wide as its size asks, less 4; a select
// as wide as the page sets it, less 24.
constexpr int kBoxEdges = 6;
double printedWidth(const PageField& f, int size) {
  return printsAsSelect(f) ? selectWidth(f) - 24 + kBoxEdges
                           : static_cast<int>(kFillerBoxPadding + kFillerCharWidth * size) - 4 + kBoxEdges;
}
double printedWidth(const PageField& f) { return printedWidth(f, boxSize(f)); }

// The widths in pixels of a row's cells of the lines table: the wording's,
// the entry's (two columns), an amount's; less their padding.
constexpr int kEntryRoom = 2 * 112 - kColumnPadding;
constexpr int kAmountRoom = 112 - kColumnPadding;
constexpr int kWordingRoom = kFrameWidth - 48 - 2 * 112 - kColumnPadding;

// A further box's own words: those its label does not share with the row's.
std::string ownWords(std::string_view label, std::string_view row);
std::string subLabel(const Row& r, const PageField& f) {
  const PageField& first = *r.fields.front();
  if (&f == &first || f.label.empty() || f.label == first.label) return {};
  return ownWords(f.label, first.label);
}

// What the row's boxes, with their own labels and the blanks between them,
// take side by side on one line.
double entryWidth(const Row& r) {
  double w = 0;
  for (const PageField* f : r.fields) {
    if (f != r.fields.front()) w += textWidth(" ", kCellFontPx);
    if (const std::string sub = subLabel(r, *f); !sub.empty())
      w += textWidth(sub, kSubFontPx) + kSubPadding + textWidth(" ", kCellFontPx);
    w += printedWidth(*f);
  }
  return w;
}

// A row of several boxes prints them after its wording, where they wrap,
// when there are more than two or they do not fit the entry cell.
bool inWording(const Row& r) { return r.fields.size() > 2 || (r.fields.size() == 2 && entryWidth(r) > kEntryRoom); }

int rowTrs(const Row& r) {
  return (r.heading ? 1 : 0) +
         (r.grid ? kGridCaptionRows + static_cast<int>(pages::gridShape(r.fields).rows.size()) : 1);
}

// Sections of one shape (a jurisdiction's credits, a property's rent) that
// would run past the sheet one below another print side by side as one
// table, as the form draws them: a column per section beside each wording
// while the wordings keep room enough, otherwise a line per section under
// a column per wording.
constexpr int kLeastWordingWidth = 240;     // the wordings' column beside the sections
constexpr std::size_t kMostAcrossKeys = 8;  // wordings as columns
// Widths in pixels: a section's line number and box; the section names'
// column when the sections make the lines.
constexpr int kSideLineWidth = 36;
constexpr int kSideValueWidth = 104;
constexpr int kAcrossNameWidth = 150;  // at most

struct Sections {
  std::vector<std::string> headings;
  std::vector<std::string> wordings;  // the union, in the sections' order
  std::vector<std::vector<const PageField*>> cells;  // [section][wording], null where a section has none
  bool across = false;       // a line per section
  bool sharedLines = false;  // each wording has one line number in every section: printed once beside it
};

// The wordings' column beside `count` sections.
int wordingWidth(std::size_t count, bool sharedLines) {
  const int section = kSideValueWidth + (sharedLines ? 0 : kSideLineWidth);
  return kFrameWidth - static_cast<int>(count) * section - (sharedLines ? kSideLineWidth : 0);
}

// A tag every wording of the section ends with (" (you)", " (spouse)"), or "".
std::string commonTag(const std::vector<Row>& rows, std::size_t from, std::size_t to) {
  std::string tag;
  for (std::size_t i = from; i < to; ++i) {
    const std::string& label = rows[i].fields.front()->label;
    const std::size_t open = label.rfind(" (");
    if (open == std::string::npos || !label.ends_with(')')) return {};
    if (i == from)
      tag = label.substr(open);
    else if (!label.ends_with(tag) || label.size() == tag.size())
      return {};
  }
  return to - from > 1 ? tag : std::string();
}

// A row's wording within its section: less a leading "<heading>: " or the
// tag all its wordings end with, and numbered when the section says it
// again ("Credits at the first rate").
std::vector<std::string> sectionWordings(const std::vector<Row>& rows, std::size_t from, std::size_t to) {
  const std::string prefix = rows[from].fields.front()->heading + ": ";
  const std::string tag = commonTag(rows, from, to);
  std::vector<std::string> keys;
  for (std::size_t i = from; i < to; ++i) {
    const PageField& f = *rows[i].fields.front();
    std::string key = f.label.empty() ? f.name : f.label;
    if (key.starts_with(prefix)) key.erase(0, prefix.size());
    if (!tag.empty()) key.erase(key.size() - tag.size());
    const std::string base = key;
    for (int n = 2; std::find(keys.begin(), keys.end(), key) != keys.end(); ++n) key = base + "\x1f" + std::to_string(n);
    keys.push_back(key);
  }
  return keys;
}

std::string shownWording(std::string_view key) { return std::string(key.substr(0, key.find('\x1f'))); }

std::size_t shared(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return static_cast<std::size_t>(
      std::count_if(a.begin(), a.end(), [&](const std::string& k) { return std::find(b.begin(), b.end(), k) != b.end(); }));
}

// A section: a heading row and the rows under it, each a single field.
std::size_t sectionEnd(const std::vector<Row>& rows, std::size_t from) {
  if (!rows[from].heading || rows[from].grid || rows[from].fields.size() != 1) return from;
  std::size_t to = from + 1;
  while (to < rows.size() && !rows[to].heading && !rows[to].grid && rows[to].fields.size() == 1) ++to;
  return to < rows.size() && !rows[to].heading ? from : to;
}

struct Block {
  std::vector<Row> rows;      // printed one below another
  std::optional<Sections> sections;
};

// The sections of one shape from a row on, and the union of their wordings.
struct Run {
  std::vector<std::pair<std::size_t, std::size_t>> sections;  // [from, to) rows
  std::vector<std::string> wordings;
  bool sibling = false;  // a section like them follows that does not fit beside them
};

Run runAt(const std::vector<Row>& rows, std::size_t i) {
  Run run;
  std::vector<std::string>& all = run.wordings;
  for (std::size_t at = i; at < rows.size();) {
    const std::size_t end = sectionEnd(rows, at);
    if (end == at) break;
    const std::vector<std::string> keys = sectionWordings(rows, at, end);
    // Most of its wordings and of the first section's are the same: the
    // rows after the last section belong to the form, not to the run.
    const std::size_t common = shared(keys, all);
    const auto& first = run.sections.empty() ? std::pair<std::size_t, std::size_t>{} : run.sections.front();
    if (!run.sections.empty() && 2 * common < std::max(keys.size(), first.second - first.first)) {
      run.sibling = common > 0;
      break;
    }
    // The union keeps each section's order: wordings of its own go just
    // before the next one the sections share.
    std::vector<std::string> own;
    for (const std::string& k : keys) {
      const auto found = std::find(all.begin(), all.end(), k);
      if (found == all.end()) {
        own.push_back(k);
        continue;
      }
      all.insert(found, own.begin(), own.end());
      own.clear();
    }
    all.insert(all.end(), own.begin(), own.end());
    run.sections.emplace_back(at, end);
    at = end;
  }
  return run;
}

// The run's table: each section's fields under the union's wordings, and
// how it prints; nothing when the run prints one below another.
std::optional<Sections> sectionsOf(const std::vector<Row>& rows, const Run& run) {
  // A section like them that does not fit beside them: the run prints as the form declares it.
  if (run.sections.size() < 2 || run.sibling) return std::nullopt;
  Sections s;
  s.wordings = run.wordings;
  const std::vector<std::string>& all = run.wordings;
  for (const auto& [from, to] : run.sections) {
    s.headings.push_back(rows[from].fields.front()->heading);
    const std::vector<std::string> keys = sectionWordings(rows, from, to);
    std::vector<const PageField*> cells(all.size(), nullptr);
    for (std::size_t k = 0; k < keys.size(); ++k)
      cells[static_cast<std::size_t>(std::find(all.begin(), all.end(), keys[k]) - all.begin())] =
          rows[from + k].fields.front();
    s.cells.push_back(std::move(cells));
  }
  s.sharedLines = true;
  for (std::size_t k = 0; k < all.size(); ++k) {
    const PageField* first = nullptr;
    for (const auto& cells : s.cells)
      if (const PageField* f = cells[k]) {
        if (first && f->line != first->line) s.sharedLines = false;
        first = first ? first : f;
      }
  }
  // A column of a section holds an amount's box, not a description's.
  bool wide = false;
  for (std::size_t r = run.sections.front().first; r < run.sections.back().second; ++r)
    wide = wide || boxWidth(*rows[r].fields.front()) > kSideValueWidth - kColumnPadding;
  const bool side = !wide && wordingWidth(run.sections.size(), s.sharedLines) >= kLeastWordingWidth;
  if (!side && all.size() > kMostAcrossKeys) return std::nullopt;
  s.across = !side;
  return s;
}

std::vector<Block> blocksOf(std::vector<Row> rows, bool sideBySide) {
  std::vector<Block> out;
  for (std::size_t i = 0; i < rows.size();) {
    const Run run = sideBySide ? runAt(rows, i) : Run{};
    if (std::optional<Sections> s = sectionsOf(rows, run)) {
      out.push_back({{}, std::move(s)});
      i = run.sections.back().second;
      continue;
    }
    // Not a part of the run on its own either.
    const std::size_t end = run.sections.size() < 2 ? i + 1 : run.sections.back().second;
    if (out.empty() || out.back().sections) out.emplace_back();
    for (; i < end; ++i) out.back().rows.push_back(std::move(rows[i]));
  }
  return out;
}

int blockTrs(const std::vector<Block>& blocks) {
  int n = 0;
  for (const Block& b : blocks) {
    for (const Row& r : b.rows) n += rowTrs(r);
    if (b.sections)
      n += b.sections->across ? kGridCaptionRows + static_cast<int>(b.sections->headings.size())
                              : 1 + static_cast<int>(b.sections->wordings.size());
  }
  return n;
}

int trCount(const std::vector<PageField>& rows) { return blockTrs(blocksOf(layoutRows(rows), false)); }

int canvasBlock(const PrintFrame& f) {
  if (f.canvases.empty()) return 0;
  const int lines = static_cast<int>((f.canvases.size() + 1) / 2);
  return lines * (f.canvasHeight + 4) + kSignatureHeight;
}

int rowArea(const PrintFrame& f) { return kFrameHeight - kFrameHead - canvasBlock(f); }

// The frame's rows, with sections side by side when one below another they
// would need a frame taller than the sheet, printed smaller.
std::vector<Block> frameBlocks(const PrintFrame& f) {
  std::vector<Row> rows = layoutRows(f.rows);
  const bool over = blockTrs(blocksOf(rows, false)) * kSmallRowHeight > rowArea(f);
  return blocksOf(std::move(rows), over);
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
  const int columnWidth = (kFrameWidth - kGridRowNoWidth) / static_cast<int>(g.heads.size());
  for (int r : g.rows) {
    s += "<tr height=\"" + std::to_string(kRowHeight) + "\"><th class=\"rowno\">" + std::to_string(r) + "</th>";
    for (const PageField* h : g.heads) {
      const auto c = at.find({r, h->gridColumn});
      s += "<td>" + (c == at.end() ? std::string() : fittedHtml(*c->second, columnWidth)) + "</td>";
    }
    s += "</tr>\n";
  }
  return s + "</table></td></tr>\n";
}


// The columns of sections printed a line each: the section names' column
// and each wording's, as wide as its widest box asks, all scaled to the frame.
struct AcrossWidths {
  int names = 0;
  std::vector<int> columns;
};
AcrossWidths acrossWidths(const Sections& sec) {
  AcrossWidths out;
  std::vector<int>& widths = out.columns;
  widths.assign(sec.wordings.size(), 0);
  for (const std::vector<const PageField*>& cells : sec.cells)
    for (std::size_t k = 0; k < cells.size(); ++k)
      if (cells[k])
        widths[k] = std::max(widths[k], kColumnPadding + boxWidth(*cells[k]) + (cells[k]->line.empty() ? 0 : kSideLineWidth));
  int asked = 0;
  for (int w : widths) asked += w;
  // The section names' column as wide as the longest name, about 6 pixels a character.
  std::size_t longest = 0;
  for (const std::string& h : sec.headings) longest = std::max(longest, charLength(h));
  out.names = std::min(kAcrossNameWidth, 12 + 6 * static_cast<int>(longest));
  for (int& w : widths) w = w * (kFrameWidth - out.names) / std::max(1, asked);
  return out;
}

std::string sectionsHtml(const Sections& sec, std::vector<std::string>& seen) {
  const std::string height = std::to_string(kRowHeight);
  std::string s = "<tr><td colspan=\"4\" class=\"gridcell\">";
  if (sec.across) {
    const AcrossWidths across = acrossWidths(sec);
    const std::vector<int>& widths = across.columns;
    s += "<table class=\"grid\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\">\n<colgroup><col width=\"" +
         std::to_string(across.names) + "\">";
    for (int w : widths) s += "<col width=\"" + std::to_string(w) + "\">";
    s += "</colgroup>\n<tr class=\"gridhead\"><th class=\"section\"></th>";
    for (const std::string& w : sec.wordings) s += "<th>" + escapeHtml(shownWording(w)) + "</th>";
    s += "</tr>\n";
    for (std::size_t i = 0; i < sec.headings.size(); ++i) {
      s += "<tr height=\"" + height + "\"><th class=\"section\">" + escapeHtml(sec.headings[i]) + "</th>";
      for (std::size_t k = 0; k < widths.size(); ++k) {
        const PageField* f = sec.cells[i][k];
        s += "<td>";
        if (f) {
          if (!f->line.empty()) s += lineMark(f->line, seen, "span");
          s += fittedHtml(*f, f->line.empty() ? widths[k] : widths[k] - kSideLineWidth);
        }
        s += "</td>";
      }
      s += "</tr>\n";
    }
    return s + "</table></td></tr>\n";
  }
  const std::string lineCol = "<col width=\"" + std::to_string(kSideLineWidth) + "\">";
  const std::string valueCol = "<col width=\"" + std::to_string(kSideValueWidth) + "\">";
  s += "<table class=\"side\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\">\n<colgroup><col>";
  if (sec.sharedLines) s += lineCol;
  for (std::size_t i = 0; i < sec.headings.size(); ++i) s += (sec.sharedLines ? "" : lineCol) + valueCol;
  s += "</colgroup>\n<tr height=\"" + height + "\" class=\"sidehead\"><th" +
       (sec.sharedLines ? " colspan=\"2\"" : "") + "></th>";
  const std::string span = sec.sharedLines ? "" : " colspan=\"2\"";
  for (const std::string& h : sec.headings) s += "<th" + span + ">" + escapeHtml(h) + "</th>";
  s += "</tr>\n";
  for (std::size_t k = 0; k < sec.wordings.size(); ++k) {
    s += "<tr height=\"" + height + "\"><td class=\"label\">" + escapeHtml(shownWording(sec.wordings[k])) + "</td>";
    if (sec.sharedLines) {
      std::string line;
      for (const std::vector<const PageField*>& cells : sec.cells)
        if (cells[k]) line = cells[k]->line;
      s += lineCell(line, seen);
    }
    for (const std::vector<const PageField*>& cells : sec.cells) {
      const PageField* f = cells[k];
      if (!f)
        s += "<td class=\"none\"" + span + "></td>";
      else
        s += (sec.sharedLines ? "" : lineCell(f->line, seen)) + "<td class=\"inner\">" + fittedHtml(*f, kSideValueWidth) + "</td>";
    }
    s += "</tr>\n";
  }
  return s + "</table></td></tr>\n";
}

// The words of `label` after those it shares, from the start, with `row`.
std::string ownWords(std::string_view label, std::string_view row) {
  std::size_t at = 0, shared = 0;
  while (at < label.size() && at < row.size() && label[at] == row[at]) {
    ++at;
    if (label[at - 1] == ' ') shared = at;
  }
  return std::string(shared < label.size() ? label.substr(shared) : label);
}

std::string rowsHtml(const std::vector<Block>& blocks) {
  std::string s;
  std::vector<std::string> seen;
  for (const Block& b : blocks) {
    if (b.sections) s += sectionsHtml(*b.sections, seen);
    for (const Row& r : b.rows) {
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
      // A further box of the row prints its own label beside it, less the
      // words it opens with that the row's label already says ("...: No").
      if (f != &first && !f->label.empty() && f->label != first.label)
        cell += "<span class=\"sub\">" + escapeHtml(ownWords(f->label, first.label)) + "</span>";
      cell += valueHtml(*f);
    }
    const std::string label = escapeHtml(first.label.empty() ? first.name : first.label);
    // A choice of many boxes, or boxes with words of their own too long
    // for the entry cell, take the wording's width.
    if (inWording(r)) {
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

// Finds a canvas in any frame by id and draws its rectangles as vectors: an
// SVG of the canvas's size takes its place (the canvas stays, hidden, under
// its id), so the printed symbol is made of rectangles a scanner reads at any
// resolution rather than a bitmap the printer samples.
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
    "function PDF417_surface(c) {\n"
    "  var s = c.nextSibling;\n"
    "  if (s && s.nodeType === 1 && s.getAttribute('data-pdf417') === c.id) return s;\n"
    "  var ns = 'http://www.w3.org/2000/svg';\n"
    "  s = c.ownerDocument.createElementNS(ns, 'svg');\n"
    "  s.setAttribute('data-pdf417', c.id);\n"
    "  s.setAttribute('width', c.width);\n"
    "  s.setAttribute('height', c.height);\n"
    "  s.setAttribute('viewBox', '0 0 ' + c.width + ' ' + c.height);\n"
    "  c.parentNode.insertBefore(s, c.nextSibling);\n"
    "  c.style.display = 'none';\n"
    "  return s;\n"
    "}\n"
    "function PDF417_cls(canvasId) {\n"
    "  var c = PDF417_canvas(String(canvasId));\n"
    "  if (!c) return;\n"
    "  var s = PDF417_surface(c);\n"
    "  while (s.firstChild) s.removeChild(s.firstChild);\n"
    "}\n"
    "function PDF417_line(canvasId, x, y, w, h, colour) {\n"
    "  var c = PDF417_canvas(String(canvasId));\n"
    "  if (!c) return;\n"
    "  var s = PDF417_surface(c);\n"
    "  var r = c.ownerDocument.createElementNS('http://www.w3.org/2000/svg', 'rect');\n"
    "  r.setAttribute('x', parseInt(x, 10));\n"
    "  r.setAttribute('y', parseInt(y, 10));\n"
    "  r.setAttribute('width', parseInt(w, 10));\n"
    "  r.setAttribute('height', parseInt(h, 10));\n"
    "  r.setAttribute('fill', String(colour));\n"
    "  s.appendChild(r);\n"
    "}\n"
    "function PDF417_path(canvasId, d, colour) {\n"
    "  var c = PDF417_canvas(String(canvasId));\n"
    "  if (!c) return;\n"
    "  var s = PDF417_surface(c);\n"
    "  var p = c.ownerDocument.createElementNS('http://www.w3.org/2000/svg', 'path');\n"
    "  p.setAttribute('d', String(d));\n"
    "  p.setAttribute('fill', String(colour));\n"
    "  s.appendChild(p);\n"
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
  return std::max(kFrameHeight, kFrameHead + blockTrs(frameBlocks(f)) * rowHeight + canvasBlock(f));
}

std::string frameClass(const PrintFrame& f) {
  if (f.external || f.voucher) return {};
  return blockTrs(frameBlocks(f)) * kRowHeight > rowArea(f) ? "small" : "";
}

std::string bandNumber(std::string_view footer) {
  // " (17)": a blank, two digits in brackets.
  const std::size_t n = footer.size();
  if (n > 5 && footer.substr(n - 5, 2) == " (" && footer[n - 1] == ')' &&
      std::isdigit(static_cast<unsigned char>(footer[n - 3])) && std::isdigit(static_cast<unsigned char>(footer[n - 2])))
    return std::string(footer.substr(0, n - 5));
  return std::string(footer);
}

namespace {
bool wordless(const PageField& f, std::string_view words) {
  return words.find_first_not_of(" \t") == std::string_view::npos || words == f.name;
}
}  // namespace

std::vector<std::string> unwordedFields(const PrintFrame& f) {
  std::vector<std::string> out;
  if (f.external || f.voucher) return out;
  for (const Row& r : layoutRows(f.rows)) {
    if (r.grid) {
      for (const PageField* head : pages::gridShape(r.fields).heads)
        if (wordless(*head, pages::gridCaption(*head))) out.push_back(head->name);
      continue;
    }
    const PageField& first = *r.fields.front();
    if (wordless(first, first.label)) out.push_back(first.name);
  }
  return out;
}

namespace {
// Whether a box of `size` characters (an input) or the field's select lies
// within a cell of `room` pixels.
bool fitsIn(const PageField& f, int size, double room) { return printedWidth(f, size) <= room; }

// The first of the row's boxes that runs past the cell the row prints it in.
const PageField* pastItsCell(const Row& r) {
  const PageField& first = *r.fields.front();
  if (r.fields.size() == 1 && isAmount(first) && !printsAsSelect(first))
    return fitsIn(first, boxSize(first), kAmountRoom) ? nullptr : &first;
  if (inWording(r)) {
    // The wording's cell wraps between the boxes and the words of their
    // labels: each box, and each word, within it.
    for (const PageField* f : r.fields)
      if (!fitsIn(*f, boxSize(*f), kWordingRoom) || widestWord(subLabel(r, *f), kSubFontPx) + kSubPadding > kWordingRoom)
        return f;
    return nullptr;
  }
  // The entry cell keeps its boxes on one line.
  double w = 0;
  for (const PageField* f : r.fields) {
    if (f != &first) w += textWidth(" ", kCellFontPx);
    if (const std::string sub = subLabel(r, *f); !sub.empty())
      w += textWidth(sub, kSubFontPx) + kSubPadding + textWidth(" ", kCellFontPx);
    w += printedWidth(*f);
    if (w > kEntryRoom) return f;
  }
  return nullptr;
}
}  // namespace

std::vector<std::string> overfullFields(const PrintFrame& f) {
  std::vector<std::string> out;
  if (f.external || f.voucher) return out;
  for (const Block& b : frameBlocks(f)) {
    if (b.sections) {
      const Sections& sec = *b.sections;
      const AcrossWidths across = sec.across ? acrossWidths(sec) : AcrossWidths{};
      for (const std::vector<const PageField*>& cells : sec.cells)
        for (std::size_t k = 0; k < cells.size(); ++k) {
          const PageField* c = cells[k];
          if (!c) continue;
          const int column = sec.across ? across.columns[k] - (c->line.empty() ? 0 : kSideLineWidth) : kSideValueWidth;
          // A side column's cell has 2 pixels of padding each side; an across column's 1.
          if (!fitsIn(*c, fittedSize(*c, column), column - (sec.across ? 2 : kColumnPadding))) out.push_back(c->name);
        }
    }
    for (const Row& r : b.rows) {
      if (r.grid) {
        const pages::GridShape g = pages::gridShape(r.fields);
        const int column = (kFrameWidth - kGridRowNoWidth) / static_cast<int>(g.heads.size());
        for (const PageField* c : r.fields)
          if (!fitsIn(*c, fittedSize(*c, column), column - 2)) out.push_back(c->name);
        continue;
      }
      if (const PageField* past = pastItsCell(r)) out.push_back(past->name);
    }
  }
  return out;
}

std::string footerId(std::string_view form, int index, int count) {
  if (form == "T1013") return "footer";
  // The first and last pages of these forms go unnumbered.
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
       "</td><td class=\"formtitle\">" + escapeHtml(f.title.empty() ? f.form : f.title) + "</td></tr></table>\n";
  {
    const std::string rows = rowsHtml(frameBlocks(f));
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

// The printed face: the metric twin of Arial (Debian's fonts-liberation)
// named first, so the machine's own substitute never decides how much a box
// or a label holds; the filling takes the twin of Arial Narrow where a value
// needs it.
std::string styleSheet(std::string_view sheet, std::string_view variant) {
  const std::string face = "'Liberation Sans', Arial, sans-serif";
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
         " font-family:" + face + "; font-size:7pt; color:#000000}\n"
         "div.watermark {position:absolute; top:360px; left:20px; width:760px; text-align:center;"
         " font-family:" + face + "; font-size:40pt; font-weight:bold; line-height:1.3;"
         " color:#A0A0A0; opacity:0.45; -webkit-transform:rotate(-35deg); transform:rotate(-35deg);"
         " z-index:10; pointer-events:none}\n"
         "img.watermark1 {position:absolute; top:330px; left:106px; width:600px; opacity:0.4;"
         " -webkit-transform:rotate(-35deg); transform:rotate(-35deg); z-index:10}\n"
         "canvas {image-rendering:" + crisp + "}\n"
         "@media print {body {-webkit-print-color-adjust:exact}}\n";
  } else {
    s += "body {margin:0; padding:0; font-family:" + face + "; font-size:8pt; color:#000000;"
         " -webkit-print-color-adjust:exact}\n"
         // Quirks mode: tables take no font from the body.
         "td, th {font-family:" + face + "; font-size:8pt}\n"
         // The header's glyphs stay inside the sheet's border at the frame's top.
         "#header {height:14px; padding-top:1px; overflow:hidden; white-space:nowrap; font-size:7pt}\n"
         "table {border-collapse:collapse}\n"
         "table.formhead td {font-weight:bold; border-bottom:2px solid #000000; white-space:nowrap; overflow:hidden}\n"
         "td.formid {width:150px; font-size:9pt}\n"
         // A long title wraps in the width the form's number leaves.
         "table.formhead {table-layout:fixed}\n"
         "table.formhead td.formtitle {font-size:9pt; white-space:normal; line-height:1.1}\n"
         "table.lines {table-layout:fixed}\n"
         "table.lines td {padding:0 2px; white-space:nowrap; overflow:hidden}\n"
         // A wording too long for its column takes more lines and its row
         // grows: no words of it are lost.
         "table.lines td.label {white-space:normal; overflow-wrap:break-word; word-wrap:break-word;"
         " line-height:1.15}\n"
         "tr.heading td {font-weight:bold; font-size:8.5pt; border-bottom:1px solid #000000}\n"
         "td.ln, td.lnx {text-align:center; font-weight:bold; font-size:8pt}\n"
         "td.ln {background-color:#000000; color:#FFFFFF}\n"
         "td.inner, td.outer {text-align:right}\n"
         "input, select {font-family:" + face + "; font-size:8pt; height:14px; margin:0}\n"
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
         // Sections side by side: a column (a line number and its box) per section.
         "table.side {table-layout:fixed}\n"
         "table.side td {padding:0 2px; white-space:nowrap; overflow:hidden}\n"
         "table.side th {font-size:8pt; font-weight:bold; text-align:center; border-bottom:1px solid #000000}\n"
         "table.side td.none {background-color:#D8D8D8}\n"
         "table.side input, table.side div.amt, table.side div.txt {width:100%; box-sizing:border-box}\n"
         "table.grid th.section {text-align:left; font-weight:bold;"
         " font-size:7.5pt; white-space:normal; vertical-align:middle}\n"
         "table.grid span.ln, table.grid span.lnx {font-weight:bold; font-size:7pt; padding:0 1px; margin-right:2px}\n"
         "div.pos {position:absolute; white-space:nowrap}\n"
         "table.sign {margin-top:8px}\n"
         "table.sign td.signline {border-bottom:1px solid #000000; width:260px}\n"
         "table.symbols td {padding:2px 4px 2px 0; vertical-align:top}\n"
         "canvas {image-rendering:" + crisp + "}\n"
         // The line labels draw their numbers with the page's face, not the
         // one the drawing library names.
         "svg text {font-family:" + face + " !important}\n";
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
