#include "tools/genpages/pagewriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <utility>
#include <vector>

#include "engine/fieldstore.h"
#include "engine/numtext.h"

namespace qbl::pages {
namespace {

struct VoucherItem {
  const char* field;
  int left, top;  // points; the editor moves them to the user's print positions
  int size;       // narrow enough not to run into the next item
};

// The voucher's nine items at their default print positions.
constexpr std::array<VoucherItem, 9> kVoucherItems = {{
    {"first_name", 108, 428, 30},
    {"last_name", 108, 452, 30},
    {"address", 108, 476, 30},
    {"POBox", 108, 500, 30},
    {"city", 108, 524, 20},
    {"prov", 262, 524, 4},
    {"postal_code", 314, 524, 7},
    {"SIN", 410, 428, 11},
    {"amount", 410, 524, 14},
}};

bool isVoucherItem(std::string_view name) {
  for (const VoucherItem& v : kVoucherItems)
    if (name == v.field) return true;
  return false;
}

std::string inputHtml(const PageField& f, int size, std::string_view placeholder = {}) {
  const std::string name = escapeHtml(f.name);
  if (isMark(f)) {
    // The page script sends "X" or "" on change and ticks it from the value;
    // ticking a box of a group unticks the group's others on the page.
    std::string s = "<input type=\"checkbox\" name=\"" + name + "\" id=\"" + name +
                    "\" size=\"1\" class=\"box\" data-mark=\"X\"";
    if (!f.group.empty()) s += " data-group=\"" + escapeHtml(f.group) + "\"";
    if (f.readOnly) s += " tabindex=\"-1\" readonly";
    return s + ">";
  }
  std::string cls = inputClass(f.type, f.subType);
  if (f.readOnly) cls += " calc";
  if (!f.words.empty() && !f.readOnly) {
    // Just the words the field takes, spelled as stored; the empty choice clears it.
    std::string s = "<select name=\"" + name + "\" id=\"" + name + "\" class=\"" + cls + "\"><option value=\"\"></option>";
    for (const std::string& w : f.words) s += "<option value=\"" + escapeHtml(w) + "\">" + escapeHtml(w) + "</option>";
    return s + "</select>";
  }
  std::string s = "<input name=\"" + name + "\" id=\"" + name + "\" size=\"" + std::to_string(size) +
                  "\" class=\"" + cls + "\"";
  if (!placeholder.empty()) s += " placeholder=\"" + escapeHtml(placeholder) + "\"";
  // Computed cells stay selectable (the source list opens on a double-click)
  // but Tab passes them by.
  if (f.readOnly) s += " tabindex=\"-1\" readonly";
  s += " autocomplete=\"off\" spellcheck=\"false\">";
  return s;
}

bool isDatePart(int type) { return type == FT_YEAR || type == FT_MONTH || type == FT_DAY; }

// A wording split where a box's own answer starts: "Foreign property - No",
// "Date of birth: month", "Are you a Canadian citizen? Yes". No answer: all stem.
struct SplitLabel {
  std::string_view stem, answer;
};
SplitLabel splitLabel(std::string_view label) {
  if (const auto at = label.rfind(" - "); at != std::string_view::npos) return {label.substr(0, at), label.substr(at + 3)};
  if (const auto at = label.rfind(": "); at != std::string_view::npos) return {label.substr(0, at), label.substr(at + 2)};
  if (const auto at = label.rfind("? "); at != std::string_view::npos)
    return {label.substr(0, at + 1), label.substr(at + 2)};
  return {label, {}};
}

// Boxes of one choice that answer one question ("... : Yes", "... : No")
// share a row under the question.
bool sameQuestion(const PageField& a, const PageField& b) {
  if (a.group.empty() || a.group != b.group || a.line != b.line) return false;
  const SplitLabel x = splitLabel(a.label), y = splitLabel(b.label);
  return !x.answer.empty() && !y.answer.empty() && x.stem == y.stem;
}

// Whether `f` continues the row that `first` began and `last` ended: another
// box of the same printed line, or the month or day after a year.
bool continuesRow(const PageField& first, const PageField& last, const PageField& f) {
  if (!f.heading.empty()) return false;
  if (sameQuestion(first, f)) return true;
  // A "Specify" text of an amount's line takes a row of its own.
  if (!f.line.empty() && f.line == first.line)
    return (inputClass(f.type, f.subType) == "amount") == (inputClass(first.type, first.subType) == "amount");
  return continuesDate(last, f);
}

// The named blocks of a row's fields, each once, in the order they come.
std::vector<std::string> rowBlocks(const std::vector<const PageField*>& row) {
  std::vector<std::string> names;
  for (const PageField* f : row)
    for (const std::string& b : f->blocks)
      if (std::find(names.begin(), names.end(), b) == names.end()) names.push_back(b);
  return names;
}

// The id of a row's cell that opens the row's blocks, closes them ("END"
// once for each) or both; empty outside any block.
std::string blockIds(const std::vector<std::string>& names, bool open, bool close) {
  if (names.empty()) return {};
  std::string words;
  if (open)
    for (const std::string& b : names) words += (words.empty() ? "" : " ") + b;
  if (close)
    for (std::size_t i = 0; i < names.size(); ++i) words += words.empty() ? "END" : " END";
  return " id=\"" + escapeHtml(words) + "\"";
}

std::string lineBox(std::string_view line) {
  return line.empty() ? std::string() : "<span class=\"lineno\">" + escapeHtml(line) + "</span>";
}

// A printed line of two amounts or more (a chart's row across its columns)
// gets the page's width: its wording on a row of its own, then one cell per
// amount, each under its own caption where the captions differ. The cells
// wrap in a narrow window instead of running off its edge.
std::string chartRowHtml(const std::vector<const PageField*>& row, bool showLine) {
  const PageField& first = *row.front();
  // The wording the columns share, cut at a word: "Taxable income if it is".
  std::string_view shared = first.label;
  for (const PageField* f : row) {
    std::size_t n = 0;
    while (n < shared.size() && n < f->label.size() && shared[n] == f->label[n]) ++n;
    shared = shared.substr(0, n);
  }
  const bool sameWording = shared.size() == first.label.size();
  if (!sameWording) shared = shared.substr(0, shared.rfind(' ') == std::string_view::npos ? 0 : shared.rfind(' '));
  const bool split = !sameWording && shared.size() >= 8;
  std::string s;
  if (!first.heading.empty())
    s += "<tr class=\"heading\"><th colspan=\"3\">" + escapeHtml(first.heading) + "</th></tr>\n";
  const std::vector<std::string> blocks = rowBlocks(row);
  s += "<tr class=\"chart-head\"><td class=\"label\" colspan=\"3\"" + blockIds(blocks, true, true) + ">" +
       escapeHtml(split ? shared : std::string_view(first.label)) + "</td></tr>\n";
  s += "<tr class=\"chart\"><td class=\"cells\" colspan=\"3\"" + blockIds(blocks, true, true) + ">" +
       (showLine ? lineBox(first.line) : std::string());
  for (const PageField* f : row) {
    s += "<span class=\"cell\">";
    if (!sameWording) {
      std::string_view caption = f->label;
      if (split) caption = caption.substr(shared.size() + 1);
      s += "<span class=\"sublabel\">" + escapeHtml(caption) + "</span>";
    }
    s += inputHtml(*f, inputSize(f->type, f->subType)) + "</span>";
  }
  return s + "</td></tr>\n";
}

bool isChartRow(const std::vector<const PageField*>& row) {
  if (row.size() < 2) return false;
  for (const PageField* f : row)
    if (inputClass(f->type, f->subType) != "amount") return false;
  return true;
}

// One row: the first field's wording, then each field's entry; a further
// field of the row with its own wording shows it before its entry. The line
// box is left out when the row above already shows that line.
std::string rowHtml(const std::vector<const PageField*>& row, bool showLine) {
  const PageField& first = *row.front();
  std::string s;
  if (!first.heading.empty())
    s += "<tr class=\"heading\"><th colspan=\"3\">" + escapeHtml(first.heading) + "</th></tr>\n";
  const bool amount = inputClass(first.type, first.subType) == "amount";
  // A question's boxes: the question, then each answer before its box.
  const bool question = row.size() > 1 && sameQuestion(first, *row[1]);
  const std::vector<std::string> blocks = rowBlocks(row);
  s += "<tr><td class=\"label\"" + blockIds(blocks, true, false) + ">" +
       escapeHtml(question ? splitLabel(first.label).stem : first.label) + "</td>";
  std::string cell = showLine ? lineBox(first.line) : std::string();
  for (const PageField* f : row) {
    // An entry keeps its wording beside it when the row wraps in a narrow window.
    std::string pair;
    if (question) {
      if (f != &first) cell += " ";
      pair = "<span class=\"sublabel\">" + escapeHtml(splitLabel(f->label).answer) + "</span>";
    } else if (f != &first && !f->label.empty() && f->label != first.label) {
      // "Foreign property - No" after "Foreign property - Yes" shows "No";
      // "Date of birth: month" after "Date of birth: year" shows "month".
      const SplitLabel sub = splitLabel(f->label);
      cell += " ";
      pair = "<span class=\"sublabel\">" + escapeHtml(sub.answer.empty() ? sub.stem : sub.answer) + "</span>";
    }
    pair += inputHtml(*f, inputSize(f->type, f->subType));
    cell += row.size() > 1 ? "<span class=\"pair\">" + pair + "</span>" : pair;
  }
  const std::string close = blockIds(blocks, false, true);
  if (!amount)
    s += "<td class=\"entry\" colspan=\"2\"" + close + ">" + cell + "</td>";
  else if (first.outer)
    s += "<td class=\"inner\"></td><td class=\"outer\"" + close + ">" + cell + "</td>";
  else
    s += "<td class=\"inner\">" + cell + "</td><td class=\"outer\"" + close + "></td>";
  return s + "</tr>\n";
}

// A row family as one table: a caption and line box per column over its
// cells, a row per row number, each cell the entry its own row would have.
// The table scrolls sideways in a narrow window; Tab goes along the rows.
std::string gridHtml(const std::vector<const PageField*>& cells) {
  const auto [heads, rows] = gridShape(cells);
  std::map<std::pair<int, std::string>, const PageField*> at;
  for (const PageField* c : cells) at[{c->gridRow, c->gridColumn}] = c;
  std::string s;
  if (!cells.front()->heading.empty())
    s += "<tr class=\"heading\"><th colspan=\"3\">" + escapeHtml(cells.front()->heading) + "</th></tr>\n";
  s += "<tr class=\"grid\"><td colspan=\"3\"" + blockIds(rowBlocks(cells), true, true) +
       "><div class=\"grid\"><table class=\"grid\">\n<tr class=\"grid-head\"><th></th>";
  for (const PageField* h : heads) {
    s += "<th>" + escapeHtml(gridCaption(*h));
    if (!h->line.empty()) s += " " + lineBox(h->line);
    s += "</th>";
  }
  s += "</tr>\n";
  for (int r : rows) {
    s += "<tr><th class=\"rowno\">" + std::to_string(r) + "</th>";
    for (const PageField* h : heads) {
      s += "<td>";
      const auto c = at.find({r, h->gridColumn});
      if (c != at.end()) {
        const PageField& f = *c->second;
        if (f.line != h->line) s += lineBox(f.line);
        s += inputHtml(f, inputSize(f.type, f.subType));
      }
      s += "</td>";
    }
    s += "</tr>\n";
  }
  return s + "</table></div></td></tr>\n";
}

std::string rowsHtml(const std::vector<const PageField*>& fields) {
  std::string s, lastLine;
  std::vector<const PageField*> row;
  auto flush = [&] {
    const std::string& line = row.front()->line;
    const bool showLine = line.empty() || line != lastLine || !row.front()->heading.empty();
    s += isChartRow(row) ? chartRowHtml(row, showLine) : rowHtml(row, showLine);
    lastLine = line;
    row.clear();
  };
  for (std::size_t i = 0; i < fields.size();) {
    const PageField* f = fields[i];
    if (f->gridRow > 0) {
      // The run of the grid's placed cells, up to the next section.
      std::size_t end = i + 1;
      while (end < fields.size() && fields[end]->gridRow > 0 && fields[end]->grid == f->grid &&
             fields[end]->heading.empty())
        ++end;
      if (!row.empty()) flush();
      s += gridHtml({fields.begin() + static_cast<std::ptrdiff_t>(i), fields.begin() + static_cast<std::ptrdiff_t>(end)});
      lastLine.clear();
      i = end;
      continue;
    }
    if (!row.empty() && !continuesRow(*row.front(), *row.back(), *f)) flush();
    row.push_back(f);
    ++i;
  }
  if (!row.empty()) flush();
  return s;
}

// Whether the name goes on after `end` with small letters alone ("prt" of
// "other_farming_income1prt").
bool smallLettersFrom(std::string_view name, std::size_t end) {
  return end < name.size() &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(end), name.end(),
                     [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
}

// The column `name` is a cell of in row `row`: the name less the number,
// which ends it ("cost_of_addition3"), comes before a "_" ("partner3_share")
// or before the small letters that end it ("income3prt"); empty when the
// name carries no such number.
std::string gridColumnOf(std::string_view name, int row) {
  const std::string n = std::to_string(row);
  if (name.size() > n.size() && name.substr(name.size() - n.size()) == n)
    return std::string(name.substr(0, name.size() - n.size()));
  for (std::size_t at = name.find(n); at != std::string_view::npos; at = name.find(n, at + 1)) {
    const std::size_t end = at + n.size();
    if (at > 0 && !std::isdigit(static_cast<unsigned char>(name[at - 1])) && end < name.size() &&
        (name[end] == '_' || smallLettersFrom(name, end)))
      return std::string(name.substr(0, at)) + std::string(name.substr(end));
  }
  return {};
}

// Whether the name ends in the row's number, a whole number ("line12" ends
// in 12, not in 2).
bool endsInRow(std::string_view name, int row) {
  const std::string n = std::to_string(row);
  return name.size() > n.size() && name.substr(name.size() - n.size()) == n &&
         !std::isdigit(static_cast<unsigned char>(name[name.size() - n.size() - 1]));
}

// The voucher preview: each item sits in a "pos_" block the editor places.
std::string voucherHtml(const FormPage& page) {
  std::string s = "<div class=\"voucher-page\">\n<div class=\"voucher-slip\"></div>\n";
  for (const VoucherItem& v : kVoucherItems) {
    s += "<div id=\"pos_" + std::string(v.field) + "\" class=\"pos\" style=\"left:" + std::to_string(v.left) +
         "pt;top:" + std::to_string(v.top) + "pt\">";
    for (const PageField& f : page.fields)
      if (f.name == v.field) s += inputHtml(f, v.size, f.label.empty() ? f.name : f.label);
    s += "</div>\n";
  }
  s += "</div>\n";
  return s;
}

}  // namespace

std::string escapeHtml(std::string_view text) { return htmlEscape(text); }

GridShape gridShape(const std::vector<const PageField*>& cells) {
  GridShape g;
  for (const PageField* c : cells)
    if (std::find(g.rows.begin(), g.rows.end(), c->gridRow) == g.rows.end()) g.rows.push_back(c->gridRow);
  // The columns in each row's order: a column the rows before lack goes just
  // before the next one they have (a chart whose rows 4 to 10 have C, D and
  // E between A and F).
  for (int r : g.rows) {
    std::vector<const PageField*> own;
    for (const PageField* c : cells) {
      if (c->gridRow != r) continue;
      const auto at = std::find_if(g.heads.begin(), g.heads.end(),
                                   [&](const PageField* h) { return h->gridColumn == c->gridColumn; });
      if (at == g.heads.end()) {
        own.push_back(c);
        continue;
      }
      g.heads.insert(at, own.begin(), own.end());
      own.clear();
    }
    g.heads.insert(g.heads.end(), own.begin(), own.end());
  }
  return g;
}

std::string gridCaption(const PageField& head) {
  const SplitLabel l = splitLabel(head.label);
  const std::string number = " " + std::to_string(head.gridRow);
  if (!l.stem.ends_with(number)) return head.label;
  if (!l.answer.empty()) return std::string(l.answer);
  return std::string(l.stem.substr(0, l.stem.size() - number.size()));
}

int inputSize(int type, int subType) {
  switch (type) {
    case FT_MONEY: return 14;
    case FT_NUMBER: return 12;
    case FT_PERCENT: return 8;
    case FT_SIN: return 11;
    case FT_YEAR: return 4;
    case FT_YEAR2:
    case FT_MONTH:
    case FT_DAY: return 2;
    case FT_PHONE: return 14;
    case FT_PIN: return 9;
    case FT_PARTNERSHIP:
    case FT_PARTNERSHIP_DUAL:
    case FT_BUSINESS_NUMBER: return 17;
    case FT_TAX_SHELTER: return 10;
    default: break;
  }
  switch (subType) {
    case ST_MARK: return 1;
    case ST_POSTAL_CODE: return 7;
    case ST_US_ZIP: return 10;
    case ST_INTL_PHONE: return 18;
    case ST_INTL_POSTAL_CODE: return 12;
    default: return 30;
  }
}

bool isMark(int type, int subType) { return (type == FT_TEXT || type == FT_PLAIN) && subType == ST_MARK; }
bool isMark(const PageField& f) { return !f.group.empty() || isMark(f.type, f.subType); }

std::string inputClass(int type, int subType) {
  if (type == FT_MONEY || type == FT_NUMBER || type == FT_PERCENT) return "amount";
  if (isMark(type, subType)) return "box";
  if (type == FT_SIN) return "text sin";
  if (subType == ST_POSTAL_CODE) return "text postal";
  if (isDatePart(type)) return "text date";
  return "text";
}

namespace {
// The number a name ends in, 0 for none.
int trailingNumber(std::string_view name) {
  std::size_t at = name.size();
  while (at > 0 && std::isdigit(static_cast<unsigned char>(name[at - 1]))) --at;
  if (at == name.size() || name.size() - at > 4) return 0;
  return std::stoi(std::string(name.substr(at)));
}

// The row number a cell's name carries: the one it ends in, the last one
// before the small letters that end it ("income3prt"), or else the last one
// before a "_" ("partner3_last_name", "corporation3_name"); 0 for none.
int rowNamed(std::string_view name) {
  if (const int n = trailingNumber(name)) return n;
  std::size_t end = name.size();
  while (end > 0 && std::islower(static_cast<unsigned char>(name[end - 1]))) --end;
  if (end < name.size())
    if (const int n = trailingNumber(name.substr(0, end))) return n;
  for (std::size_t at = name.rfind('_'); at != std::string_view::npos && at > 0; at = name.rfind('_', at - 1))
    if (const int n = trailingNumber(name.substr(0, at))) return n;
  return 0;
}

// Places the cells of one grid, fields [begin, end), counting rows from
// `first`; answers how many columns the grid has then.
std::size_t placeGrid(std::vector<PageField>& fields, std::size_t begin, std::size_t end, int first) {
  int row = first;
  std::map<int, std::vector<std::string>> placed;  // the columns of each row so far
  std::vector<std::string> all;
  auto has = [&](int r, const std::string& column) {
    const auto at = placed.find(r);
    return at != placed.end() && std::find(at->second.begin(), at->second.end(), column) != at->second.end();
  };
  for (std::size_t i = begin; i < end; ++i) {
    PageField& f = fields[i];
    std::string column = gridColumnOf(f.name, row);
    // A name ending in the next row's number starts that row, whatever
    // number its middle holds ("chart1_col1A_line2", "col1_trip2").
    if (endsInRow(f.name, row + 1) && !endsInRow(f.name, row)) column.clear();
    if (column.empty() || has(row, column)) {
      column = gridColumnOf(f.name, row + 1);
      if (!column.empty() && !has(row + 1, column)) {
        ++row;
      } else {
        // A family declared column by column ("code1" to "code29", then
        // "amount1" ...): the next column starts again at the row it names.
        const int named = rowNamed(f.name);
        column = named >= first ? gridColumnOf(f.name, named) : std::string();
        if (column.empty() || has(named, column) || !placed.count(named)) {
          f.gridRow = 0;  // not a cell of the count: a row of its own
          continue;
        }
        row = named;
      }
    }
    placed[row].push_back(column);
    if (std::find(all.begin(), all.end(), column) == all.end()) all.push_back(column);
    f.gridColumn = column;
    f.gridRow = row;
  }
  return all.size();
}

}  // namespace

void placeGridCells(std::vector<PageField>& fields) {
  for (std::size_t i = 0; i < fields.size();) {
    const std::string grid = fields[i].grid;
    if (grid.empty()) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < fields.size() && fields[end].grid == grid) ++end;
    // A chart continued from an earlier page starts at its own row (line 21
    // of a chart of 40): counted from 1 its names would read as other
    // columns. The count that gives the fewer columns is the grid's.
    const int first = trailingNumber(fields[i].name);
    if (first > 1 && endsInRow(fields[i].name, first)) {
      std::vector<PageField> trial(fields.begin() + static_cast<std::ptrdiff_t>(i),
                                   fields.begin() + static_cast<std::ptrdiff_t>(end));
      const std::size_t fromFirst = placeGrid(trial, 0, trial.size(), first);
      if (fromFirst < placeGrid(fields, i, end, 1)) placeGrid(fields, i, end, first);
    } else {
      placeGrid(fields, i, end, 1);
    }
    i = end;
  }
}

namespace {
// The words of a field's name, in small letters: split at "_", where a
// capital follows a small letter and where digits start or end ("toYear1":
// to, year, 1).
std::vector<std::string> nameWords(std::string_view name) {
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::vector<std::string> words(1);
  char prev = '_';  // as written: the words are kept in small letters
  for (const char c : name) {
    const bool split = c == '_' || prev == '_' || digit(c) != digit(prev) ||
                       (std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(prev)));
    if (split && !words.back().empty()) words.emplace_back();
    if (c != '_') words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    prev = c;
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

int datePartOf(std::string_view word) {
  if (word == "year") return 1;
  if (word == "month") return 2;
  if (word == "day") return 3;
  return 0;
}

// 1 a period's start, 2 its end, 0 neither.
int directionOf(std::string_view word) {
  if (word == "from" || word == "start") return 1;
  if (word == "to" || word == "end" || word == "ends") return 2;
  return 0;
}

std::string joinWords(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : "_") + w;
  return s;
}

struct DatePart {
  std::size_t index = 0;
  std::string date{}, period{};  // the date's key, its period's (the direction left out)
  int part = 0, direction = 0;
};
}  // namespace

bool continuesDate(const PageField& last, const PageField& f) {
  if (f.datePart && last.datePart) return f.date == last.date && f.datePart > last.datePart;
  return (f.type == FT_MONTH && last.type == FT_YEAR) || (f.type == FT_DAY && last.type == FT_MONTH);
}

void gatherDates(std::vector<PageField>& fields) {
  // Each field that names one part of a date.
  std::vector<DatePart> parts;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const PageField& f = fields[i];
    if (!f.grid.empty() || !f.group.empty() || isMark(f) || inputClass(f.type, f.subType) == "amount") continue;
    std::vector<std::string> words = nameWords(f.name);
    const auto partWord = std::find_if(words.begin(), words.end(), [](const std::string& w) { return datePartOf(w) > 0; });
    if (partWord == words.end() ||
        std::count_if(words.begin(), words.end(), [](const std::string& w) { return datePartOf(w) > 0; }) != 1)
      continue;
    DatePart d;
    d.index = i;
    d.part = datePartOf(*partWord);
    words.erase(partWord);
    d.date = joinWords(words);
    for (std::string& w : words)
      if (const int dir = directionOf(w); dir && !d.direction) {
        d.direction = dir;
        w = "*";
      }
    d.period = joinWords(words);
    parts.push_back(std::move(d));
  }
  // A date: two parts of one key or more, each part once, or a part the
  // field's type says it is. A year alone named so ("tax_year") is no date.
  std::map<std::string, std::vector<const DatePart*>> dates;
  for (const DatePart& d : parts) dates[d.date].push_back(&d);
  std::erase_if(dates, [&](const auto& entry) {
    const std::vector<const DatePart*>& ps = entry.second;
    for (std::size_t a = 0; a < ps.size(); ++a)
      for (std::size_t b = a + 1; b < ps.size(); ++b)
        if (ps[a]->part == ps[b]->part) return true;
    return ps.size() < 2 && !isDatePart(fields[ps.front()->index].type);
  });
  for (auto& [key, ps] : dates) {
    std::sort(ps.begin(), ps.end(), [](const DatePart* a, const DatePart* b) { return a->part < b->part; });
    for (const DatePart* d : ps) {
      fields[d->index].date = key;
      fields[d->index].datePart = d->part;
    }
  }
  // The groups that move: a period's from-date then its to-date, or a date
  // by itself; each stands where its first field (the from-date's) stands.
  std::map<std::string, std::vector<const std::vector<const DatePart*>*>> periods;
  for (const auto& [key, ps] : dates)
    if (ps.front()->direction) periods[ps.front()->period].push_back(&ps);
  std::vector<int> groupOf(fields.size(), -1);
  std::vector<std::vector<std::size_t>> groups;
  std::vector<std::size_t> anchors;
  auto addGroup = [&](std::vector<const std::vector<const DatePart*>*> ds) {
    std::vector<std::size_t> members;
    for (const auto* d : ds)
      for (const DatePart* p : *d) members.push_back(p->index);
    std::size_t anchor = fields.size();
    for (const DatePart* p : *ds.front()) anchor = std::min(anchor, p->index);
    for (std::size_t m : members) groupOf[m] = static_cast<int>(groups.size());
    groups.push_back(std::move(members));
    anchors.push_back(anchor);
  };
  for (const auto& [key, ps] : dates) {
    if (groupOf[ps.front()->index] >= 0) continue;
    const auto period = periods.find(ps.front()->period);
    if (ps.front()->direction && period != periods.end() && period->second.size() == 2 &&
        period->second[0]->front()->direction != period->second[1]->front()->direction) {
      auto pair = period->second;
      if (pair[0]->front()->direction == 2) std::swap(pair[0], pair[1]);
      addGroup(pair);
    } else {
      addGroup({&ps});
    }
  }
  if (groups.empty()) return;

  std::vector<PageField> out;
  out.reserve(fields.size());
  std::string heading;  // of a part moved away: the next row takes it
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const int g = groupOf[i];
    if (g < 0) {
      out.push_back(std::move(fields[i]));
      if (out.back().heading.empty()) out.back().heading = std::move(heading);
      heading.clear();
      continue;
    }
    if (anchors[static_cast<std::size_t>(g)] != i) {
      if (heading.empty()) heading = fields[i].heading;
      continue;
    }
    const std::size_t first = out.size();
    if (heading.empty()) heading = fields[i].heading;
    for (std::size_t m : groups[static_cast<std::size_t>(g)]) {
      PageField f = fields[m];
      f.heading.clear();
      out.push_back(std::move(f));
    }
    out[first].heading = std::move(heading);
    heading.clear();
  }
  fields = std::move(out);
}

std::string pageHtml(const FormPage& page) {
  const bool blank = page.form == "BLANK";
  std::string s =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escapeHtml(page.form) +
      (page.title.empty() ? "" : " - " + escapeHtml(page.title)) +
      "</title>\n<link rel=\"stylesheet\" href=\"forms.css\">\n"
      "<script src=\"qrc:///qtwebchannel/qwebchannel.js\"></script>\n<script src=\"forms.js\"></script>\n"
      "</head>\n";
  if (blank) return s + "<body class=\"blank\">\n</body>\n</html>\n";

  s += "<body>\n<div class=\"form-head\">\n<div class=\"form-id\"><span class=\"form-name\">" +
       escapeHtml(page.form) + "</span>";
  // A form whose number is its name ("T2203") shows it once.
  if (!page.number.empty() && page.number != page.form)
    s += " <span class=\"form-number\">" + escapeHtml(page.number) + "</span>";
  s += "</div>\n<h1>" + escapeHtml(page.title.empty() ? page.form : page.title) + "</h1>\n";
  if (page.pageCount > 1)
    s += "<div class=\"page-no\">Page " + std::to_string(page.page) + " of " + std::to_string(page.pageCount) +
         "</div>\n";
  s += "</div>\n";

  const bool voucher = page.form == "T7DR(A)";
  if (voucher) s += voucherHtml(page);

  std::vector<const PageField*> onPage;
  for (const PageField& f : page.fields)
    if (!voucher || !isVoucherItem(f.name)) onPage.push_back(&f);
  const std::string rows = rowsHtml(onPage);
  if (!rows.empty())
    s += "<table class=\"form-lines\">\n<colgroup><col class=\"label\"><col class=\"inner\"><col class=\"outer\">"
         "</colgroup>\n" + rows + "</table>\n";
  else if (!page.formHasFields)
    s += "<p class=\"empty\">This form has no entry fields yet.</p>\n";
  else if (!voucher)
    s += "<p class=\"empty\">This page has no entry fields.</p>\n";
  s += "</body>\n</html>\n";
  return s;
}

}  // namespace qbl::pages
