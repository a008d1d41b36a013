#include "interview/pagegen.h"

#include <algorithm>
#include <cstdint>

#include "interview/flagrows.h"

namespace qbl::interview {

namespace {

constexpr PageAction kActions[] = {
    {"carryForward", "I3mn003", "Carry forward last year's return"},
    {"downloadData", "I3mn003", "Download my tax data from the CRA"},
    {"importData", "I3mn003", "Import my downloaded tax data"},
    {"RRSP", "I3mn318", "RRSP planner"},
    {"splitPension", "I3mn43", "Pension splitter"},
    {"donation", "I4mn21", "Donation and gift planner"},
    {"medical", "I4mn29", "Medical expenses planner"},
    {"review", "I6mn1", "Review the return"},
    {"netfile", "I6mn4", "Create the EFILE file"},
    {"CRAWeb", "I6mn4", "Send the return to the CRA"},
    {"netfileT1135", "I6mn5", "Create the EFILE file of T1135"},
    {"CRAWebT1135", "I6mn5", "Send T1135 to the CRA"},
};

// What the preparer does on a page, where the page's kind does not say it
// well enough by itself.
struct PageLine {
  std::string_view page;
  std::string_view text;
};
constexpr PageLine kPageLines[] = {
    {"I1mn1", "Start here: FORWARD, at the bottom of every page, leads through the return one question at a time; "
              "the editor below this panel shows form ID."},
    {"I1mn2", "Read how the interview works; the editor shows form ID, where the pages to come put their answers."},
    {"I2mn1", "Enter the person's name, social insurance number, birth date, address, marital status and "
              "province of residence on December 31 on form ID in the editor; then FORWARD."},
    {"I2mn2", "Say whether the spouse's or common-law partner's return is prepared with this one; FORWARD adds it."},
    {"I2mn3", "Answer the questions on the return in the editor: Canadian citizenship and Elections Canada under "
              "\"Elections Canada\" near the end of form ID, shown below; foreign property over $100,000 (line 266) "
              "under \"Foreign property\" at the top of page 2 of the T1, opened from the form list."},
    {"I3mn003", "Carry forward last year's return or bring in the CRA's data for this person; the editor shows "
                "form ID."},
    {"I3mn002", "Choose each slip the person received (T4, T4A, T5 ...) in the Add slip pop-up above the form list; "
                "the editor shows the slip so its boxes can be typed, and keeps the form it shows until then."},
    {"I3mn28", "Check the person's total income, lines 101 to 150 on page 2 of the T1 in the editor; the amounts "
               "come from the slips and forms entered."},
    {"I3mn50", "Check the person's deductions, net and taxable income, lines 206 to 260 on page 3 of the T1 in "
               "the editor."},
    {"I5mn10", "Check the return's totals on the T1 in the editor before the review."},
    {"I6mn1", "Review the return: the review window lists what must be fixed or confirmed before filing."},
};

// The one line under a page's heading: what to do here and what the editor shows.
std::string pageLine(const PageRow& row) {
  for (const PageLine& l : kPageLines)
    if (l.page == row.name) return std::string(l.text);
  const std::string form(row.form);
  if (row.has(kMultiCopy)) {
    const std::vector<std::string_view> forms = listedForms(row);
    const std::string f = forms.empty() ? std::string("the form") : std::string(forms.front());
    return "Add a copy of " + f + " for each one with the + button, open a copy from the list to fill it in the "
           "editor, or drop a copy on the bin to delete it.";
  }
  if (row.has(kBoth) && !askedFlags(row.name).empty())
    return "Tick the topics that apply to each person; the pages of the topics ticked follow, and the editor "
           "keeps the form it shows.";
  if (!form.empty())
    return "Answer the questions of this page on form " + form + ", which the editor below this panel shows.";
  return "Read this page, then FORWARD; the editor keeps the form it shows.";
}

// Flags no page condition reads, answered on the page whose leaving reads
// them: FORWARD from "I2mn2" adds the spouse's return when the box is ticked.
struct PageFlag {
  std::string_view page;
  std::string_view flag;
};
constexpr PageFlag kPageFlags[] = {{"I2mn2", "spouse_together"}};

constexpr TopicShow kTopicShows[] = {
    {"I3mn01", "employment"}, {"I3mn02", "selfEmployment"}, {"I3mn041", "CAIS"},
    {"I3mn11", "investment"}, {"I3mn111", "capitalGain"},   {"I3mn311", "RRSP"},
};

// The pages in walk order: the federal and closing pages, and apart from them
// each jurisdiction's, which the walk passes at the province slot.
std::vector<std::vector<const PageRow*>> walks() {
  std::vector<std::vector<const PageRow*>> out(1);
  for (const PageRow& r : kFederalPages)
    if (!r.name.empty()) out[0].push_back(&r);
  for (const PageRow& r : kClosingPages) out[0].push_back(&r);
  for (const ProvincePages& p : kProvincePages) {
    out.emplace_back();
    for (const PageRow& r : p.rows) out.back().push_back(&r);
  }
  return out;
}

bool isBelow(const PageRow& page, std::string_view ancestor) {
  for (const PageRow* r = findPageRow(page.parent); r; r = findPageRow(r->parent))
    if (r->name == ancestor) return true;
  return false;
}

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

struct Lines {
  std::string text;
  Lines& operator<<(std::string_view line) {
    text.append(line);
    text += "\r\n";
    return *this;
  }
};

std::string_view showStem(std::string_view page) {
  for (const TopicShow& t : kTopicShows)
    if (t.page == page) return t.stem;
  return {};
}

std::string flagLabel(const FlagRow& f) {
  if (!f.label.empty()) return escaped(f.label);
  std::string_view first;
  forEachWord(f.readers, [&](std::string_view w) {
    if (first.empty()) first = w;
  });
  const PageRow* r = findPageRow(first);
  return escaped(r ? r->title : f.name);
}

// One person's check boxes; the spouse's rows are hidden in a single return.
void flagTable(Lines& out, const std::vector<std::string_view>& flags, int person) {
  const std::string suffix = "_" + std::to_string(person);
  const std::string row = person == 2 ? "<tr id=\"second\">" : "<tr>";
  out << "<table class=\"flags\">";
  out << row + "<td colspan=\"2\"><span id=\"couple" + std::to_string(person) + "\">Taxpayer " +
             std::to_string(person) + "</span></td></tr>";
  for (std::string_view name : flags) {
    const FlagRow* f = findFlagRow(name);
    const std::string id = std::string(name) + suffix;
    out << row + "<td><input type=\"checkbox\" id=\"" + id + "\"/></td><td><label for=\"" + id + "\">" +
               flagLabel(*f) + "</label></td></tr>";
  }
  out << "</table>";
}

// An image button; the bridge reads its title and id.
std::string image(std::string_view id, std::string_view title, std::string_view src) {
  std::string s = "<A href=\"errorNext.htm\"><img border=\"0\"";
  if (!id.empty()) s += " id=\"" + std::string(id) + "\"";
  return s + " src=\"images/" + std::string(src) + "\" title=\"" + std::string(title) + "\" align=\"absmiddle\"/></A>";
}

// The page; with `sections` each person's part of a topic list is wrapped in
// the section that keeps it only when that person has the topic.
std::string compose(const PageRow& row, bool sections) {
  Lines out;
  out << "<html>";
  out << "<head>";
  out << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"/>";
  out << "<title>" + escaped(row.title) + "</title>";
  // The three arrows stay at the bottom of the panel, where the stage tabs'
  // message sends the user, whatever the page's length; the page scrolls in
  // the room above them, so no row runs under the arrows.
  out << "<style>html,body{height:100%;margin:0}body{display:flex;flex-direction:column}"
         "div.page{flex:1 1 auto;min-height:0;overflow:auto;padding:0 8px}"
         "p.walk{flex:none;margin:0;padding:6px 0;text-align:center;border-top:1px solid #ccc}"
         "p.what{font-style:italic}</style>";
  out << "</head>";
  out << "<body>";
  out << "<div class=\"page\">";
  if (row.has(kBoth))
    out << "<p class=\"names\"><span id=\"couple1\">Taxpayer 1</span> <A id=\"couple\" href=\"errorNext.htm\">"
           "<span id=\"couple2\">Taxpayer 2</span></A></p>";
  else
    out << "<p class=\"names\"><span id=\"couple\"></span></p>";
  if (!row.form.empty()) out << "<p class=\"form\"><span id=\"formAlias\"></span></p>";
  out << "<h2>" + escaped(row.title) + "</h2>";
  out << "<p class=\"what\">" + escaped(pageLine(row)) + "</p>";

  // A flag the walk reads on leaving its own page: the person's box only.
  for (const PageFlag& pf : kPageFlags)
    if (pf.page == row.name) flagTable(out, {pf.flag}, 1);
  const std::vector<std::string_view> flags = askedFlags(row.name);
  if (!flags.empty()) {
    const std::string_view stem = sections ? showStem(row.name) : std::string_view();
    for (int person = 1; person <= 2; ++person) {
      if (!stem.empty()) out << "<span id=\"showfunction_" + std::string(stem) + std::to_string(person) + "\">";
      flagTable(out, flags, person);
      if (!stem.empty()) out << "</span>";
    }
  }
  if (row.has(kMultiCopy)) {
    for (std::string_view form : listedForms(row)) {
      const std::string f(form);
      out << "<ul id=\"form_" + f + "\"></ul>";
      out << "<p class=\"copies\">" + image("frm_" + f, "Add a copy of " + f, "add.bmp") + " " +
                 image("bin", "bin", "bin.bmp") + "</p>";
    }
  }
  for (const PageAction& a : kActions)
    if (a.page == row.name)
      out << "<p><BUTTON id=\"" + std::string(a.id) + "\">" + escaped(a.label) + "</BUTTON></p>";
  out << "</div>";
  out << "<p class=\"walk\">" + image("", "BACK", "back.bmp") + " " + image("", "QUICK JUMP", "jump.bmp") + " " +
             image("", "FORWARD", "forward.bmp") + "</p>";
  out << "</body>";
  out << "</html>";
  return out.text;
}

// The images the pages and their copy lists show: small glyphs on white.
struct Glyph {
  const char* file;
  unsigned char r, g, b;
  bool (*ink)(int x, int y);  // x, y from -12 to 11
};

constexpr Glyph kGlyphs[] = {
    {"back.bmp", 0, 128, 0, [](int x, int y) { return x >= -8 && x <= 8 && (y < 0 ? -y : y) <= (x + 8) / 2; }},
    {"forward.bmp", 0, 128, 0, [](int x, int y) { return x >= -8 && x <= 8 && (y < 0 ? -y : y) <= (8 - x) / 2; }},
    {"jump.bmp", 0, 0, 192, [](int x, int y) { return x >= -8 && x <= 8 && (y == -6 || y == -5 || y == 0 || y == 1 || y == 6 || y == 7); }},
    {"add.bmp", 0, 128, 0, [](int x, int y) { return (x >= -2 && x <= 2 && y >= -8 && y <= 8) || (y >= -2 && y <= 2 && x >= -8 && x <= 8); }},
    {"bin.bmp", 96, 96, 96, [](int x, int y) { return (y >= -8 && y <= 9 && x >= -6 && x <= 6 && (x % 3 != 0 || y == 9)) || (y == -10 && x >= -8 && x <= 8); }},
    {"circle3.bmp", 0, 0, 192, [](int x, int y) { return x * x + y * y <= 64; }},
    {"couple6.bmp", 0, 0, 192, [](int x, int y) { return (x + 5) * (x + 5) + y * y <= 20 || (x - 5) * (x - 5) + y * y <= 20; }},
};

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 24-bit bottom-up bitmap of 24 by 24 pixels.
std::string bitmap(const Glyph& g) {
  constexpr int side = 24;
  constexpr std::uint32_t pixels = side * side * 3;
  std::string out = "BM";
  put32(out, 54 + pixels);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, side);
  put32(out, side);
  put32(out, 1 | (24u << 16));  // one plane, 24 bits
  put32(out, 0);
  put32(out, pixels);
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int row = side - 1; row >= 0; --row)
    for (int col = 0; col < side; ++col) {
      const bool ink = g.ink(col - 12, row - 12);
      out += static_cast<char>(ink ? g.b : 255);
      out += static_cast<char>(ink ? g.g : 255);
      out += static_cast<char>(ink ? g.r : 255);
    }
  return out;
}

}  // namespace

std::span<const PageAction> pageActions() { return kActions; }
std::span<const TopicShow> topicShows() { return kTopicShows; }

// Flags that the conditions of a statement's pages copy from the statement
// itself (its fiscal period, its motor vehicle and CCA boxes): the preparer
// answers them on the form, and no topic page lists them.
constexpr std::string_view kStatementFlags[] = {"Dec31", "fiscalYearChange", "CCA", "Motor"};

std::string_view askingPage(std::string_view flag) {
  const FlagRow* f = findFlagRow(flag);
  if (!f) return {};
  for (std::string_view s : kStatementFlags)
    if (s == flag) return {};
  for (const auto& walk : walks()) {
    // The first reader in walk order.
    std::size_t first = walk.size();
    for (std::size_t i = 0; i < walk.size(); ++i)
      if (listHas(f->readers, walk[i]->name)) {
        first = i;
        break;
      }
    if (first == walk.size()) continue;
    // The nearest topic page before it that is always asked, holds the
    // reader, or stands right before the reader beside it (the farming
    // programs' page before the farming statements).
    for (std::size_t i = first; i-- > 0;) {
      const PageRow& p = *walk[i];
      const bool beside = i + 1 == first && p.parent == walk[first]->parent;
      if (p.has(kBoth) && (!p.has(kCondition) || beside || isBelow(*walk[first], p.name))) return p.name;
    }
    return {};
  }
  return {};
}

std::vector<std::string_view> askedFlags(std::string_view page) {
  std::vector<std::string_view> out;
  if (page.empty()) return out;
  for (const FlagRow& f : kFlags)
    if (askingPage(f.name) == page) out.push_back(f.name);
  return out;
}

std::vector<std::string_view> listedForms(const PageRow& row) {
  std::vector<std::string_view> out;
  if (!row.form.empty()) {
    out.push_back(row.form);
    return out;
  }
  for (const GoPage& g : kGoPages) {
    const PageRow* p = findPageRow(g.page);
    if (p && p->parent == row.name) out.push_back(g.form);
  }
  if (!out.empty()) return out;
  forEachPageRow([&](const PageRow& r) {
    if (out.empty() && r.parent == row.name && !r.form.empty()) out.push_back(r.form);
  });
  return out;
}

std::string pageText(std::string_view name) {
  const PageRow* row = findPageRow(name);
  return row ? compose(*row, false) : std::string();
}

std::string templateText(std::string_view name) {
  const PageRow* row = findPageRow(name);
  return row && row->has(kDynamic) ? compose(*row, true) : std::string();
}

std::vector<GeneratedFile> interviewFiles() {
  std::vector<GeneratedFile> out;
  forEachPageRow([&](const PageRow& r) {
    if (r.name.empty()) return;
    out.push_back({std::string(r.name) + ".htm", compose(r, false)});
    if (r.has(kDynamic)) out.push_back({"templat/" + std::string(r.name) + ".htm", compose(r, true)});
  });
  // The target of every link the bridge handles itself.
  Lines blank;
  blank << "<html>" << "<head><title>Interview</title></head>" << "<body></body>" << "</html>";
  out.push_back({"errorNext.htm", blank.text});
  for (const Glyph& g : kGlyphs) out.push_back({"images/" + std::string(g.file), bitmap(g)});
  return out;
}

}  // namespace qbl::interview
