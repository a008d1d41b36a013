#include "efile/tdimport.h"
#include "efile/entrytext.h"
#include "efile/tddsource.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>  // htmlIsBooleanAttr
#include <libxml/SAX2.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>

#include "engine/bigstack.h"
#include "engine/alerttext.h"
#include "engine/characters.h"
#include "engine/copywords.h"
#include "engine/fieldwords.h"
#include "engine/namedlist.h"
#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/leftempty.h"
#include "engine/validate.h"
#include "engine/numtext.h"
#include "files/replyroom.h"
#include "files/xmlutil.h"
#include "forms/statements/partnershipslip.h"

namespace qbl::efile {
namespace {

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(sep, from);
    out.emplace_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool endsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// The whole text (blanks around it aside) is one decimal number.
bool isNumeric(std::string_view s, double* out = nullptr) {
  s = trimBlanks(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  if (out) *out = v;
  return true;
}

bool isAmountType(int type) { return type == FT_MONEY || type == FT_NUMBER || type == FT_PERCENT; }

void escapeInto(std::string& out, std::string_view s, bool attribute) {
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += attribute ? "<" : "&lt;"; break;
      case '>': out += attribute ? ">" : "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      default: out += c;
    }
  }
}

bool isVoid(std::string_view tag) {
  static constexpr std::string_view kVoid[] = {"area", "base", "br",   "col",   "embed",  "hr",  "img",
                                               "input", "link", "meta", "param", "source", "track", "wbr"};
  return std::find(std::begin(kVoid), std::end(kVoid), tag) != std::end(kVoid);
}

bool isHeading(std::string_view tag) {
  return tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6';
}

// Elements that stand on lines of their own in the text as shown.
bool isBlock(std::string_view tag) {
  static constexpr std::string_view kBlock[] = {"address", "blockquote", "br", "dd", "div", "dl", "dt", "fieldset",
                                                "form", "h1", "h2", "h3", "h4", "h5", "h6", "hr", "li", "ol", "p",
                                                "pre", "section", "table", "tr", "ul"};
  return std::find(std::begin(kBlock), std::end(kBlock), tag) != std::end(kBlock);
}

void outerHtml(std::string& out, const PageNode& n) {
  switch (n.kind) {
    case PageNode::Kind::Text:
      escapeInto(out, n.text, false);
      return;
    case PageNode::Kind::Other:
      out += "<!--" + n.text + "-->";
      return;
    case PageNode::Kind::Element:
      out += "<" + n.name;
      for (const auto& [k, v] : n.attributes) {
        out += " " + k + "=\"";
        escapeInto(out, v, true);
        out += "\"";
      }
      out += ">";
      if (isVoid(n.name)) return;
      for (const PageNode& c : n.children) outerHtml(out, c);
      out += "</" + n.name + ">";
  }
}

// The page built from the HTML parser's events as libxml2's own tree builder
// builds its tree (the same nodes, texts joined the same way), without that
// tree: a long page is held once.
class PageBuilder {
 public:
  PageNode page;

  static void install(htmlSAXHandler& sax) {
    sax.startElement = onStart;
    sax.endElement = onEnd;
    sax.characters = onCharacters;
    sax.cdataBlock = onCdata;
    sax.comment = onComment;
    sax.processingInstruction = onInstruction;
    // White space the parser finds ignorable is dropped by the tree too.
    if (sax.ignorableWhitespace != xmlSAX2IgnorableWhitespace) sax.ignorableWhitespace = onCharacters;
  }

 private:
  static PageBuilder& of(void* ctx) { return *static_cast<PageBuilder*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }
  static const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

  static void onStart(void* ctx, const xmlChar* name, const xmlChar** atts) {
    PageBuilder& b = of(ctx);
    PageNode n;
    n.kind = PageNode::Kind::Element;
    n.name = C(name);
    std::transform(n.name.begin(), n.name.end(), n.name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const xmlChar** a = atts; a && *a; a += 2) {
      // A boolean attribute without a value holds its name, as in the tree.
      const xmlChar* value = a[1] ? a[1] : htmlIsBooleanAttr(a[0]) ? a[0] : nullptr;
      n.attributes.emplace_back(C(a[0]), value ? C(value) : "");
    }
    if (n.name == "input") {
      for (const auto& [k, v] : n.attributes) {
        if (k == "checked") n.checked = true;
        if (k == "value") n.value = v;
      }
    }
    PageNode& parent = b.open_.empty() ? b.page : *b.open_.back();
    parent.children.push_back(std::move(n));
    b.open_.push_back(&parent.children.back());
    b.lastText_ = nullptr;
  }
  static void onEnd(void* ctx, const xmlChar*) {
    PageBuilder& b = of(ctx);
    if (b.open_.empty()) return;
    b.open_.back()->children.shrink_to_fit();
    b.open_.pop_back();
    b.lastText_ = nullptr;
  }
  // A run of text, or of CDATA, is one node.
  void text(const xmlChar* chars, int length, bool cdata) {
    if (open_.empty()) return;
    PageNode& parent = *open_.back();
    if (lastText_ && !parent.children.empty() && lastText_ == &parent.children.back() && lastCdata_ == cdata) {
      lastText_->text.append(C(chars), static_cast<std::size_t>(length));
      return;
    }
    PageNode n;
    n.kind = PageNode::Kind::Text;
    n.text.assign(C(chars), static_cast<std::size_t>(length));
    parent.children.push_back(std::move(n));
    lastText_ = &parent.children.back();
    lastCdata_ = cdata;
  }
  static void onCharacters(void* ctx, const xmlChar* chars, int length) { of(ctx).text(chars, length, false); }
  static void onCdata(void* ctx, const xmlChar* chars, int length) { of(ctx).text(chars, length, true); }
  void other(const xmlChar* text) {
    lastText_ = nullptr;
    if (open_.empty()) return;
    PageNode n;
    if (text) n.text = C(text);
    open_.back()->children.push_back(std::move(n));
  }
  static void onComment(void* ctx, const xmlChar* text) { of(ctx).other(text); }
  static void onInstruction(void* ctx, const xmlChar*, const xmlChar*) { of(ctx).other(nullptr); }

  std::vector<PageNode*> open_;  // each in its parent's children, which grow no more while it is open
  PageNode* lastText_ = nullptr;
  bool lastCdata_ = false;
};

const PageNode* firstBody(const PageNode& n) {
  if (n.isElement("body")) return &n;
  for (const PageNode& c : n.children)
    if (const PageNode* b = firstBody(c)) return b;
  return nullptr;
}

// The tick box of a group: the first child "li" whose first child is an "input".
template <class Node>
Node* tickBox(Node& group) {
  if (group.children.empty()) return nullptr;
  Node& li = group.children.front();
  if (!li.isElement("li") || li.children.empty()) return nullptr;
  Node& box = li.children.front();
  return box.isElement("input") ? &box : nullptr;
}

struct SlipNote {
  const char* slip;
  const char* value;  // the code's text; on "T4" its number
  const char* note;
};

constexpr const char* kT4Fishing = "Use form T2121 to calculate your net fishing income.";
constexpr const char* kT4Business =
    "Use form T2125 to calculate your net business income. Also, select the same Employer ID on this T4 and "
    "corresponding T2125.";

constexpr SlipNote kCodeNotes[] = {
    {"T3", "24",
     "Box 24: Please also use form T2125 to add the foreign business income to your tax return. Enter following "
     "info on T2125.\n 1. Business name - your name\n 2. Fiscal period - January 1st to December 31st\n 3. Industry "
     "code - 526912\n 4. Only enter on line 8000 of T2125 the amount from box 24 of T3 and don't enter other lines "
     "on T2125."},
    {"T3", "35",
     "Box 35: You may be able to exclude up to $10,000 from income. The total tax-free amount for all years cannot "
     "be more than $10,000.\nEnter death benefits exceed the tax-free amount."},
    {"T4A", "028",
     "Box 028: If the amount of box 028 has been claimed on a line of T1 other than 130, check the flag below."},
    {"T4A", "030",
     "Box 030: Do not enter box 030 if it was for goods or services you consumed and for which you cannot deduct "
     "the cost when you calculate your income."},
    {"T4A", "104",
     "Box 104: Subtract your expenses from the grant you received and enter the net amount in box 104."},
    {"T4A", "105",
     "Box 105: If you received the amount in box 105 (other than an artist's project grant) for a program for "
     "which you can claim the education amount for this tax year, you can claim some deduction for the income.\nTo "
     "claim the deduction, check box Education Amount Eligible."},
    {"T4A", "106",
     "Box 106: You may be able to exclude up to $10,000 from income. The total tax-free amount for all years cannot "
     "be more than $10,000.\nEnter in box 106 death benefits exceed the tax-free amount."},
    {"T4A", "107",
     "Box 107: Enter in box 107 the amount you received, minus contributions you made to the plan after 1967, if "
     "you did not use them on a previous year's return."},
    {"T4A", "135", "Box 135: Please add form MEDICAL to enter the medical expenses."},
    {"T5", "17-104",
     "Box 17: If royalties are from a work or invention of yours with no associated expenses, enter the amount on "
     "line 104 of your return.\nEnter on line 135 your royalties that have expenses associated with them. You need "
     "to use form T2125 to claim your royalties that have expenses associated with them.\nEnter on line 121 all "
     "other royalties."},
};

// "add_box1_num" .. "add_boxN_num".
bool pairCode(std::string_view field, int upTo) {
  for (int i = 1; i <= upTo; ++i)
    if (field == "add_box" + std::to_string(i) + "_num") return true;
  return false;
}

// The auto-fill notes a slip value raises.
std::vector<std::string> slipNotes(std::string_view slip, std::string_view field, const std::string& value) {
  std::vector<std::string> out;
  const bool codeField = startsWith(field, "add") && endsWith(field, "num");
  if (slip == "T4") {
    if (!codeField) return out;
    const int code = leadingInt(value);
    if (code >= 78 && code <= 80) out.push_back("Box " + std::to_string(code) + ": " + kT4Fishing);
    if (code >= 81 && code <= 83) out.push_back("Box " + std::to_string(code) + ": " + kT4Business);
    if (code == 85) out.push_back("Box 85: Use form MEDICAL to enter premiums for private health services plans.");
    return out;
  }
  const bool listed = (slip == "T3" && codeField) || (slip == "T4A" && pairCode(field, 12)) ||
                      (slip == "T5" && pairCode(field, 3));
  if (listed)
    for (const SlipNote& n : kCodeNotes)
      if (slip == n.slip && value == n.value) out.push_back(n.note);
  if (slip == "T4A" && field == "box020" && leadingNumber(value) != 0)
    out.push_back("Box 020: You need to use form T2125 to calculate your net commission income.");
  if (slip == "T4A" && field == "box048" && leadingNumber(value) != 0)
    out.push_back("Box 048: You need to use form T2125 to calculate your net business/commission income.");
  if (slip == "T4RSP" && field == "box24_yes" && !value.empty())
    out.push_back(
        "Box 24: Your spouse or common-law partner may have to include in income part or all of the amounts in "
        "boxes 20, 22, or 26.\nUse form T2205 to calculate the income.");
  if (slip == "T4RSP" && field == "box34" && !value.empty())
    out.push_back(
        "Box 34: The amount reported on the deceased annuitant's final return may be reduced.\nFor more "
        "information, refer to CRA Guide T4040, RRSPs and Other Registered Plans for Retirement.");
  if (slip == "T4RIF" && field == "box26" && !value.empty())
    out.push_back(
        "Box 26: Your spouse or common-law partner may have to include in income part or all of the amounts in "
        "boxes 20 or 24.\nUse form T2205 to calculate the income.");
  return out;
}

std::string slipFormName(std::string_view word) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"T4AOAS", "T4A(OAS)"},   {"T4AP", "T4A(P)"}, {"RRSPContributionReceipt", "RRSP(R)"},
      {"ManitobaRentAssist", "RENTASST"}, {"PRPP", "PRPP(R)"}};
  for (const auto& [w, form] : kNames)
    if (word == w) return std::string(form);
  return std::string(word);
}

// The slips' forms: those whose copies keep the CRA slip they were made from.
// "ID" or "T1" is none: a second copy of either is no return.
bool isSlipForm(Engine& e, const std::string& form) {
  const Taxpayer& t = e.current();
  return t.formList.find(form) >= 0 && t.form(form) && e.findField("CRATDDHTML", form, 0);
}

// Outside the slips the CRA's data brings carry-forward amounts, losses,
// capital gains of earlier years and program accounts: the only forms it
// writes there.
bool filledOutsideSlips(std::string_view form) {
  static constexpr std::string_view kForms[] = {"CARRY", "LOSS", "T657", "CLIENT"};
  return std::find(std::begin(kForms), std::end(kForms), form) != std::end(kForms);
}

// An other-information code field ("add_box3_num"; a partnership slip's
// "other_box1_num").
bool isCodeField(std::string_view field) {
  return (startsWith(field, "add_box") || startsWith(field, "other_box")) && endsWith(field, "_num");
}

// The code names one of the boxes the slip folds its other information into
// ("box" and the code: "028" as written for a text code, 78 as a whole number
// for a number code), boxes that read the slip's pairs.
bool namesPairBox(const FormData& copy, const FieldData& code, const std::string& value) {
  std::string box = value;
  if (code.fieldType != FT_TEXT) {
    double v = 0;
    if (!isNumeric(value, &v) || v < 0 || v > 1e6 || v != static_cast<double>(static_cast<long>(v))) return false;
    box = std::to_string(static_cast<long>(v));
  }
  if (box.empty()) return false;
  const FieldData* f = copy.field("box" + box);
  return f && f->calculationLocal.srcField.find("trigger") != nullptr;
}

}  // namespace

std::string PageNode::attribute(std::string_view attr) const {
  for (const auto& [k, v] : attributes)
    if (k == attr) return v;
  return {};
}

std::string textContent(const PageNode& node) {
  if (node.kind == PageNode::Kind::Text) return node.text;
  std::string out;
  if (node.kind != PageNode::Kind::Element) return out;
  for (const PageNode& c : node.children) {
    out += textContent(c);
    if (c.kind == PageNode::Kind::Element && isBlock(c.name) && !out.empty() && out.back() != '\n') out += '\n';
  }
  return out;
}

std::string innerHtml(const PageNode& node) {
  std::string out;
  for (const PageNode& c : node.children) outerHtml(out, c);
  return out;
}

namespace {
std::string keyOf(const PageNode& part) {
  std::string key;
  for (char c : innerHtml(part)) {
    if (c == ' ') continue;
    key += c == '\n' ? '|' : c;
  }
  return key;
}

const PageNode* boxesPart(const PageNode& n) {
  for (const PageNode& c : n.children) {
    if (c.kind != PageNode::Kind::Element) continue;
    if (c.attribute("class") == "boxes") return &c;
    if (const PageNode* found = boxesPart(c)) return found;
  }
  return nullptr;
}
}  // namespace

std::string slipHtmlKey(const PageNode& item) {
  if (item.children.size() < 4) return {};
  return keyOf(item.children[3]);
}

std::string slipBoxesKey(const PageNode& item) {
  if (item.children.size() < 4) return {};
  const PageNode* boxes = boxesPart(item.children[3]);
  return boxes ? keyOf(*boxes) : std::string();
}

std::optional<PageNode> parseTaxDataPage(std::string_view html) {
  // The page holds the reply's texts, of any length the return file keeps
  // (the library would cut one past 10 MB); its messages are never printed.
  if (html.size() > std::numeric_limits<int>::max()) return std::nullopt;
  const files::QuietXmlErrors quiet;
  const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | XML_PARSE_HUGE;
  std::unique_ptr<htmlParserCtxt, void (*)(htmlParserCtxtPtr)> ctxt(htmlNewParserCtxt(), htmlFreeParserCtxt);
  if (!ctxt || !ctxt->sax) return std::nullopt;
  PageBuilder builder;
  PageBuilder::install(*ctxt->sax);
  ctxt->_private = &builder;
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
      htmlCtxtReadMemory(ctxt.get(), html.data(), static_cast<int>(html.size()), "fileTDD.html", "UTF-8", options),
      xmlFreeDoc);
  if (!doc) return std::nullopt;
  builder.page.kind = PageNode::Kind::Element;
  builder.page.name = "#document";
  return std::move(builder.page);
}

void tickAllGroups(PageNode& page) {
  if (page.isElement("ol") || page.isElement("ul"))
    if (PageNode* box = tickBox(page)) box->checked = true;
  for (PageNode& c : page.children) tickAllGroups(c);
}

std::map<std::string, std::string> loadProgramTelephone(const std::string& helpDir) {
  std::map<std::string, std::string> out;
  std::ifstream in(helpDir + "/cratdd/programs.lst", std::ios::binary);
  if (!in) return out;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + from, end - from);
    from = end + 2;
    if (line.empty()) continue;
    const std::vector<std::string> parts = split(line, '|');
    if (parts.size() != 2) break;
    out[parts[0]] = parts[1];
  }
  return out;
}

bool slipTypeTaken(Engine& e, std::string_view type) { return isSlipForm(e, slipFormName(type)); }

std::string lineFromProvMJ(std::string_view code) {
  static constexpr std::pair<std::string_view, std::string_view> kLines[] = {
      {"NL", "line5210"}, {"PE", "line5211"}, {"NS", "line5212"}, {"NB", "line5213"},
      {"QC", "line5214"}, {"ON", "line5215"}, {"MB", "line5216"}, {"SK", "line5217"},
      {"AB", "line5218"}, {"BC", "line5219"}, {"NT", "line5220"}, {"YT", "line5221"},
      {"NR", "line5222"}, {"NU", "line5223"}};
  for (const auto& [c, line] : kLines)
    if (code == c) return std::string(line);
  return {};
}

std::optional<std::string> openTDDFile(Engine& e, const TaxDataFolders& folders) {
  if (e.getText("SIN", "ID").empty()) {
    e.MsgBox("Please first enter SIN on form ID.");
    return std::nullopt;
  }
  if (readXMLTDDFile(e, folders) != 0) return std::nullopt;
  return userFile(folders, kTDDHtmlFile);
}

// ---------------------------------------------------------------- the walk

bool TaxDataImport::importPressed(const PageNode& page) {
  TDDChecked = false;
  // Slips the return file could not keep are not made: the file would not save.
  if (const std::size_t adds = importBytes(e_, page); adds > 0 && !files::fileCanGrow(e_, adds)) {
    e_.MsgBox(files::importNotMade(adds));
    return false;
  }
  importTDDFile(page);
  if (!TDDChecked) {
    e_.MsgBox("Please tick checkbox to designate the CRA Data to be imported.");
    return false;
  }
  return true;
}

std::string TaxDataImport::notesForShownForm() const {
  if (e_.currForm != "CARRY" && e_.currForm != "LOSS" && e_.currForm != "T657") return {};
  return e_.getText("AFRMsg", e_.currForm, e_.currFormIndex);
}

void TaxDataImport::importTDDFile(const PageNode& page) {
  // Each import starts outside the slip section, whatever the last page left.
  inTDDSlip = false;
  currSlipName.clear();
  currSlipIndex = 0;
  currSlipRate = 0;
  createdSlips.clear();
  leftOut.clear();
  entriesLeftOut.clear();
  entriesLeftOutCount = 0;
  slipTypesLeftOut.clear();
  slipMade_ = false;
  inSlipItem_ = false;
  slipsPastLimit_.clear();
  slipsPastPage_.clear();
  slipsOfOtherTypes_ = 0;
  rowsLeftOut_.clear();
  unreadParts_.clear();
  nestedParts_.clear();
  boxesTwice_.clear();
  amountsTwice_.clear();
  repeats_.clear();
  currSlipNumber_.clear();
  issuersLeftOut_.clear();
  attributedParts_.clear();
  claimed_.clear();
  blankAmounts_.clear();
  before_.clear();
  stored_.clear();
  // The import is one change: the limits on entered amounts hold once its
  // figures have settled, never against a total it passes through.
  e_.takeLowered();  // what earlier changes lowered was said then
  std::optional<WholeChange> whole(std::in_place, e_);
  if (const PageNode* body = firstBody(page)) {
    // The walk's stores note what they change and the fields they reach are
    // computed once it ends, as an open computes them: a total over the slips
    // is worked out once, not once for each slip. One switch to the big
    // stack for them all.
    runOnBigStack([&] {
      e_.beginDeferred();
      loadHTMLTDD1(*body);
      e_.flushDeferred();
    });
  }
  leftOut.emptyWholeDates();
  whole.reset();
  const std::vector<std::string> lowered = e_.takeLowered();
  std::vector<std::string> replaced;
  for (const Before& b : before_)
    if (b.shown.find_first_not_of(" \t\r\n") != std::string::npos && b.field->changedFrom(b.value, b.number) &&
        shownBeforeInWords(*b.field) != b.shown)
      replaced.push_back(replacedInWords(*b.field, b.shown));
  // Slips the page left out could not have been made: named with those the
  // walk left out, when anything was imported. Only a form that holds as
  // many copies as it may says so; before that the page showed as many
  // slips of one type as a form may hold, and the preparer declined some.
  if (TDDChecked) {
    for (const auto& [form, count] : slipsPastLimit_) {
      if (atCopyLimit(e_.current(), form)) {
        leftOut.copiesLeftOut[form] += count;
        continue;
      }
      rowsLeftOut_.push_back("Only the first " + std::to_string(kMaxMultiCopies) + " " + form +
                             " slips of the CRA data were shown: " + std::to_string(count) +
                             (count == 1 ? " more was left out." : " more were left out."));
    }
    for (const auto& [form, count] : slipsPastPage_)
      rowsLeftOut_.push_back("Only the slips holding the first " + std::to_string(kMaxPageBoxes) +
                             " boxes were read: " + std::to_string(count) + " more " + form +
                             (count == 1 ? " slip in the CRA data was left out."
                                         : " slips in the CRA data were left out."));
  }
  std::string refused = leftOut.text("made");
  const auto add = [&refused](const std::string& part) {
    if (!part.empty()) refused += (refused.empty() ? "" : "\n") + part;
  };
  for (const std::string& line : rowsLeftOut_) add(line);
  const auto listed = [&add](const auto& lines, const char* heading) { add(namedList(heading, lines)); };
  listed(nestedParts_,
         "Amounts, names and codes in the CRA data that hold another element were left out; their fields were left as "
         "they were:");
  listed(attributedParts_,
         "Slips and values in the CRA data with an attribute the import does not read were left out; their fields "
         "were left as they were:");
  listed(unreadParts_, "Parts of the CRA data in places the import does not read were left out:");
  listed(issuersLeftOut_, "Issuers of slips in the CRA data that no field of their slip takes were left out:");
  const auto givenAgain = [this](const std::vector<GivenAgain>& given) {
    std::vector<NamedLine> lines;
    for (const GivenAgain& g : given) lines.push_back({givenAgainLine(g), g.counts});
    return lines;
  };
  listed(givenAgain(boxesTwice_), "Boxes given more than once in a slip of the CRA data:");
  listed(givenAgain(amountsTwice_), "Carry-forward amounts given more than once in the CRA data:");
  listed(lowered, "Amounts entered above what their forms allow once the CRA data was in were lowered:");
  add(namedList("An amount the CRA data gives blank brought no value; its field kept what it held:",
                "Amounts the CRA data gives blank brought no value; their fields kept what they held:",
                blankAmounts_));
  add(namedList("An entry of the return was replaced by the CRA data:",
                "Entries of the return were replaced by the CRA data:", replaced));
  if (!slipTypesLeftOut.empty() || slipsOfOtherTypes_ > 0) {
    // One line a type for the first types; the rest as one count of slips.
    long total = slipsOfOtherTypes_;
    for (const auto& [type, count] : slipTypesLeftOut) total += count;
    std::string text = total == 1 ? "A slip in the CRA data that no slip form of the return takes was left out:"
                                  : "Slips in the CRA data that no slip form of the return takes were left out:";
    std::size_t shown = 0;
    long rest = slipsOfOtherTypes_;
    for (const auto& [type, count] : slipTypesLeftOut) {
      if (shown++ >= kNamedInAlert)
        rest += count;
      else
        text += "\n" + alertText(type.empty() ? "(no type)" : type) + ": " + std::to_string(count);
    }
    if (rest > 0) text += "\nOf other types: " + std::to_string(rest);
    add(text);
  }
  add(namedList("An entry in the CRA data that names nothing it may fill was left out:",
                "Entries in the CRA data that name nothing they may fill were left out:", entriesLeftOut,
                entriesLeftOutCount));
  const std::size_t named = leftOut.amounts.size() + leftOut.values.size() + leftOut.cut.size() +
                            entriesLeftOutCount + unreadParts_.size() + nestedParts_.size() +
                            attributedParts_.size() + issuersLeftOut_.size();
  if (!refused.empty())
    e_.MsgBox(refused + (named == 0   ? ""
                         : named == 1 ? "\nPlease enter it yourself where it applies."
                                      : "\nPlease enter them yourself where they apply."));
  if (!TDDChecked) return;
  Platform& p = e_.platform();
  p.restoreValue();
  p.chartChanged();
  e_.saved = false;
  e_.stampAmended(e_.currTaxpayer);
  p.formListChanged();
}

void TaxDataImport::loadHTMLTDD1(const PageNode& parent) {
  for (const PageNode& c : parent.children) {
    if (c.kind == PageNode::Kind::Text) {
      // Only the page's own headings switch the section: an issuer or a box
      // code of the reply may read "Summary" too, in an element of its own.
      if (isHeading(parent.name)) {
        if (c.text == "Slips") inTDDSlip = true;
        if (c.text == "Summary") inTDDSlip = false;
      }
      continue;
    }
    if (c.kind != PageNode::Kind::Element) continue;
    if (!c.attribute("data-left-out").empty()) {
      pageLeftOut(c);
      continue;
    }
    if (c.name == "ol" || c.name == "ul") {
      if (c.children.empty()) continue;
      const PageNode* box = tickBox(c);
      if (box && !box->checked) continue;
      if (box) TDDChecked = true;
    }
    if (c.name == "span" && c.children.size() >= 2 && c.children[1].isElement("input") &&
        !c.children[1].value.empty()) {
      double rate = 0;
      if (!isNumeric(c.children[1].value, &rate)) {
        e_.MsgBox("Currency rate must be a number. " + currSlipName + " is not imported.");
        if (inSlipItem_ && e_.findField("CRATDDHTML", currSlipName, currSlipIndex))
          e_.setFieldValue("", "CRATDDHTML", currSlipName, currSlipIndex);
        return;
      }
      currSlipRate = rate;
    }
    const std::string title(trimBlanks(c.attribute("title")));
    if (!title.empty()) applyTitle(title);
    if (title.empty() && inTDDSlip && c.name == "li") {
      const SlipStart start = startSlip(parent, c);
      if (start == SlipStart::Skipped) continue;
      if (start == SlipStart::Started) {
        loadHTMLTDD1(c);
        // A slip's entries are those of its item: none reaches it after.
        inSlipItem_ = false;
        slipMade_ = false;
        continue;
      }
    }
    loadHTMLTDD1(c);
  }
}

struct TaxDataImport::Entry {
  std::string form;  // the slip's, for a field of the slip
  std::string field;
  std::string value;
  bool formField = false;  // "FORM.field"
  bool adding = false;     // "+"
};

void TaxDataImport::applyTitle(const std::string& title) {
  std::vector<Entry> entries;
  for (const std::string& text : split(title, '|')) {
    Entry entry;
    std::vector<std::string> pieces = split(text, '=');
    if (pieces.size() < 2) {
      pieces = split(text, '+');
      entry.adding = true;
    }
    if (pieces.size() < 2) continue;  // neither "=" nor "+": nothing to write
    // The style sheet wrote the reply's characters that would end an entry
    // as escapes: read back once the entry is split.
    entry.value = entryText(pieces[1]);
    const std::vector<std::string> name = split(pieces[0], '.');
    entry.formField = name.size() == 2;
    entry.form = entry.formField ? entryText(name[0]) : currSlipName;
    entry.field = entryText(entry.formField ? name[1] : name[0]);
    entries.push_back(std::move(entry));
  }
  // A title naming anything the CRA's data does not fill is left out whole:
  // its other entries came with it.
  for (const Entry& entry : entries)
    if (!fills(entry)) {
      leaveOutTitle(entries);
      return;
    }
  const bool inSlip = inTDDSlip && inSlipItem_;
  for (Entry& entry : entries) {
    if (!entry.formField && !inSlip) continue;  // a slip's field outside its slip
    // Which of the values given for one entry was read is said when the
    // page names it as given again.
    Repeats& repeats = repeats_[entry.formField ? repeatKey({}, entry.form + "." + entry.field)
                                                : repeatKey(currSlipNumber_, entry.field)];
    const int ordinal = ++repeats.given;
    if (inTDDSlip && currSlipRate != 0) {
      FieldData* target = e_.findField(entry.field, entry.form, entry.formField ? 0 : currSlipIndex);
      if (target && target->fieldType == FT_MONEY && !blankAmount(*target, entry.value)) {
        // The CRA's own figure is judged before the rate turns it into another.
        if (!takes(*target, entry.value)) continue;
        entry.value = formatF(leadingNumber(entry.value) * currSlipRate);
      }
    }
    const bool stored = entry.formField
                            ? setTDDFieldValue(entry.value, entry.field, entry.form, entry.adding)
                            : setTDDFieldSlipValue(entry.value, entry.field, currSlipName, currSlipIndex, entry.adding);
    if (stored) repeats.read = ordinal;
  }
}

std::string TaxDataImport::repeatKey(const std::string& slipNumber, const std::string& field) {
  return slipNumber + "|" + field;
}

std::string TaxDataImport::givenAgainLine(const GivenAgain& g) const {
  if (g.complete) return g.line;
  if (g.entry.empty()) return g.line + "; the last one that could be read was read";
  const auto it = repeats_.find(g.entry);
  if (it == repeats_.end() || it->second.read == 0) return g.line + "; none of them was read";
  const Repeats& r = it->second;
  if (r.read == r.given) return g.line + "; the last one given was read";
  const int n = r.read;
  const char* suffix = n % 100 >= 11 && n % 100 <= 13 ? "th"
                       : n % 10 == 1                  ? "st"
                       : n % 10 == 2                  ? "nd"
                       : n % 10 == 3                  ? "rd"
                                                      : "th";
  return g.line + "; the " + std::to_string(n) + suffix + " one given was read";
}

bool TaxDataImport::fills(const Entry& entry) const {
  const bool inSlip = inTDDSlip && inSlipItem_;
  if (!entry.formField) {
    if (!inSlip) return true;  // ignored, as a slip's field outside its slip is
    const FormBase* type = e_.current().form(currSlipName);
    const FormData* copy = type ? type->copy(currSlipIndex) : nullptr;
    if (!copy) return false;
    if (partnership::rowFor(*copy, entry.field)) return true;
    const FieldData* f = copy->field(entry.field);
    if (!f || !isEntryField(e_, *f)) return false;
    return !isCodeField(entry.field) || namesPairBox(*copy, *f, entry.value);
  }
  // A slip's entries name its own boxes; outside the slips, the forms the
  // CRA's amounts go to.
  if (inSlip || !filledOutsideSlips(entry.form)) return false;
  const FieldData* f = e_.findField(entry.field, entry.form, 0);
  return f && isEntryField(e_, *f);
}

void TaxDataImport::leaveOutTitle(const std::vector<Entry>& entries) {
  ++entriesLeftOutCount;
  if (entriesLeftOut.size() >= kNamedInAlert) return;
  std::string line;
  if (inTDDSlip && inSlipItem_) line = slipPlace() + ": ";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    if (i > 0) line += "|";
    line += entry.formField ? entry.form + "." + entry.field : entry.field;
    line += entry.adding ? "+" : "=";
    line += entry.value;
  }
  entriesLeftOut.push_back(alertText(line));
}

TaxDataImport::SlipStart TaxDataImport::startSlip(const PageNode& parent, const PageNode& item) {
  std::string text = textContent(parent);
  text = text.substr(0, text.find('\n'));
  const std::string word = text.substr(0, text.find(' '));
  if (!endsWith(word, "Slip")) return SlipStart::NoSlip;
  const std::string type = word.substr(0, word.size() - 4);
  const std::string form = slipFormName(type);
  currSlipName = form;
  currSlipIndex = 0;
  slipMade_ = false;
  currSlipRate = 0;
  currSlipNumber_ = item.attribute("data-slip");
  if (!isSlipForm(e_, form)) {
    ++slipTypesLeftOut[type];
    return SlipStart::Skipped;
  }
  // Kept as a field keeps a text, so that a slip saved and opened again is
  // still recognised.
  std::string key = slipHtmlKey(item);
  std::string boxesKey = slipBoxesKey(item);
  cutToFieldLimit(key);
  cutToFieldLimit(boxesKey);
  Taxpayer& t = e_.current();
  const int listed = t.formList.find(form);
  FormBase* f = t.form(form);
  const auto copyName = [&form](int i) { return form + "#" + std::to_string(i); };
  // A slip without HTML cannot be recognised: no question for it. A slip is
  // asked about once, naming the first copy made from the same data that no
  // earlier slip of this import was recognised in (else the first copy):
  // two equal slips of the reply answer for two copies.
  if (t.formList.getFormUsed(listed) && !key.empty()) {
    int match = -1;
    for (int i = 0; i < f->copyCount(); ++i) {
      const std::string kept = e_.getText("CRATDDHTML", form, i);
      if (kept.empty() || (kept != key && kept != boxesKey)) continue;
      if (match < 0) match = i;
      if (!claimed_.contains(copyName(i))) {
        match = i;
        break;
      }
    }
    if (match >= 0) {
      claimed_.insert(copyName(match));
      const std::string q = "Slip " + form + " (" + std::to_string(match + 1) +
                            ") in your tax return has already been created by importing CRA data.\n\nPlease "
                            "confirm to create another " +
                            form + " based on the same CRA data.";
      if (e_.getMsgBox(q) != 1) return SlipStart::Skipped;
    }
  }
  // A slip past the form's limit is not made, nor written into another: it
  // is named when the walk ends.
  if (atCopyLimit(t, form)) {
    leftOut.leaveOutCopy(form);
    return SlipStart::Skipped;
  }
  const bool wasUsed = t.formList.getFormUsed(listed);
  t.addForm(form);
  if (!wasUsed) e_.calExternal(form, 0);
  currSlipIndex = f->copyCount() - 1;
  slipMade_ = true;
  inSlipItem_ = true;
  claimed_.insert(copyName(currSlipIndex));
  e_.setFieldValue(key, "CRATDDHTML", form, currSlipIndex);
  createdSlips.push_back(copyName(currSlipIndex));
  return SlipStart::Started;
}

void TaxDataImport::pageLeftOut(const PageNode& item) {
  const int count = leadingInt(item.attribute("data-left-out"));
  if (count <= 0) return;
  const std::string what = item.attribute("data-what");
  const std::string more = std::to_string(count) + (count == 1 ? " more in the CRA data was left out."
                                                               : " more in the CRA data were left out.");
  if (what == "slips") {
    slipsPastLimit_[slipFormName(item.attribute("data-type"))] += count;
  } else if (what == "page") {
    slipsPastPage_[slipFormName(item.attribute("data-type"))] += count;
  } else if (what == "type") {
    slipTypesLeftOut[item.attribute("data-type")] += count;
  } else if (what == "types") {
    slipsOfOtherTypes_ += count;
  } else if (what == "boxes" && slipMade_) {
    const std::string place = slipPlace();
    rowsLeftOut_.push_back("Only the first " + std::to_string(kMaxSlipBoxes) + " boxes of " + place +
                           " were read: " + more);
  } else if (what == "carry") {
    rowsLeftOut_.push_back("Only the first " + std::to_string(kMaxCarryRows) +
                           " carry-forward amounts were read: " + more);
  } else if (what == "unread" || what == "unread-others") {
    const auto counted = [](long n, const char* one, const char* several) {
      return std::to_string(n) + " " + (n == 1 ? one : several);
    };
    std::string line = what == "unread" ? alertText(item.attribute("data-path"))
                                        : counted(count, "more part in another place", "more parts in other places");
    const long slips = leadingInt(item.attribute("data-slips")), boxes = leadingInt(item.attribute("data-boxes"));
    if (slips > 0 || boxes > 0) {
      line += ", holding ";
      if (slips > 0) line += counted(slips, "slip", "slips");
      if (slips > 0 && boxes > 0) line += " and ";
      if (boxes > 0) line += counted(boxes, "box", "boxes");
    }
    if (what == "unread" && count > 1) line += " (" + std::to_string(count) + " times)";
    // The places past those the page names stand in one line.
    unreadParts_.push_back({std::move(line), what == "unread" ? 1u : static_cast<std::size_t>(count)});
  } else if (what == "nested" || what == "nested-others") {
    std::string line = what == "nested"
                           ? alertText(item.attribute("data-path")) + ", holding " + alertText(item.attribute("data-held"))
                           : std::to_string(count) + (count == 1 ? " more in another place" : " more in other places");
    if (what == "nested" && count > 1) line += " (" + std::to_string(count) + " times)";
    nestedParts_.push_back({std::move(line), what == "nested" ? 1u : static_cast<std::size_t>(count)});
  } else if (what == "attribute" || what == "attribute-others") {
    std::string line = what == "attribute"
                           ? alertText(item.attribute("data-path")) + ", with " + alertText(item.attribute("data-held"))
                           : std::to_string(count) + (count == 1 ? " more in another place" : " more in other places");
    if (what == "attribute" && count > 1) line += " (" + std::to_string(count) + " times)";
    attributedParts_.push_back({std::move(line), what == "attribute" ? 1u : static_cast<std::size_t>(count)});
  } else if (what == "issuer" && slipMade_) {
    std::string line = slipPlace() + ": \"" + alertText(item.attribute("data-issuer")) + "\"";
    if (item.attribute("data-box") == "60") line += ", the slip's box 60 naming the payer was read";
    issuersLeftOut_.push_back(std::move(line));
  } else if (what == "amount-twice") {
    const std::string field = item.attribute("data-field");
    amountsTwice_.push_back({alertText(item.attribute("data-path")) + ", given " + std::to_string(count) + " times",
                             field.empty() ? std::string() : repeatKey({}, field)});
  } else if (what == "twice") {
    const std::string slip = item.attribute("data-slip");
    boxesTwice_.push_back({alertText(item.attribute("data-path")) + ", given " + std::to_string(count) + " times",
                           slip.empty() ? std::string() : repeatKey(slip, entryText(item.attribute("data-field")))});
  } else if (what == "twice-others") {
    boxesTwice_.push_back({std::to_string(count) + (count == 1 ? " more box" : " more boxes") +
                               " given more than once; of each, the last one that could be read was read",
                           {},
                           true,
                           static_cast<std::size_t>(count)});
  }
}

std::string TaxDataImport::slipPlace() const {
  return copyInWords(currSlipName, currSlipIndex, e_.current().index == 1 ? " of the spouse's return" : "");
}

bool TaxDataImport::setTDDFieldValue(const std::string& given, const std::string& field, const std::string& form,
                                     bool adding) {
  FieldData* target = e_.findField(field, form, 0);
  if (!target) return false;  // only the fields a form has are written
  if (blankAmount(*target, given)) return false;
  const bool number = isNumericType(target->fieldType);
  // A date part given no number is nothing to write; any other value meets
  // the field's rule.
  if (number && !isAmountType(target->fieldType) && trimBlanks(given).empty()) return false;
  std::string value = given;
  if (!takes(*target, value)) return false;
  Taxpayer& t = e_.current();
  const int listed = t.formList.find(form);
  if (listed >= 0 && t.formList.getFormType(listed) != "D" && !t.formList.getFormUsed(listed)) {
    t.addForm(form);
    e_.calExternal(form, 0);
  }
  std::string text = value;
  if (adding && number) {
    text = formatF(leadingNumber(value) + leadingNumber(e_.getText(field, form, 0)));
    if (!takes(*target, text)) return false;
  } else if (!adding && field.size() > 11 && startsWith(field, "programCode") && !trimBlanks(value).empty()) {
    const auto phone = programTelephone.find(value);
    if (phone != programTelephone.end()) text = value + " (" + phone->second + ")";
    if (!takes(*target, text)) return false;
  }
  store(text, *target);

  const double v = leadingNumber(value);
  if (form == "CARRY" && field == "provincialTuition1" && v != 0) {
    const std::string now = e_.getText("dec31_province", "ID"), prior = e_.getText("dec31_province_prior", "CARRY");
    if (!now.empty() && !prior.empty() && now != prior)
      appendAFRMsg(
          "The current province of residence (form ID) is different from that of the preceding tax year (form "
          "CARRY). To ensure you are correctly including unused amounts in calculating the claim for provincial "
          "tuition and education amounts, please refer to the note at the bottom of the provincial schedule 11 for "
          "the current province of residence.",
          form, 0);
  }
  if (form == "LOSS" && startsWith(field, "capital_amount") && v != 0 && e_.getText("AFRMsg", "LOSS", 0).empty())
    appendAFRMsg("CRA capital loss data is not exhaustive. Manual adjustment may be required.", form, 0);
  static constexpr std::string_view kGains[] = {"line15", "line16", "line17", "line18",
                                                "line19", "line20", "line21", "line22_1"};
  if (form == "T657" && std::find(std::begin(kGains), std::end(kGains), field) != std::end(kGains) && v != 0 &&
      e_.getText("AFRMsg", "T657", 0).empty())
    appendAFRMsg("CRA capital gain data is not exhaustive. Manual adjustment may be required.", form, 0);
  return true;
}

bool TaxDataImport::setTDDFieldSlipValue(const std::string& value, const std::string& field, const std::string& slip,
                                         int copy, bool adding) {
  // A partnership slip's boxes are built from its coded rows: the data goes
  // into the row for that box.
  const FormBase* type = e_.current().form(slip);
  if (const FormData* c = type ? type->copy(copy) : nullptr)
    if (const auto row = partnership::rowFor(*c, field)) {
      const std::string number = field.substr(3);
      if (e_.getText(row->numField, slip, copy) != number)
        if (FieldData* code = e_.findField(row->numField, slip, copy)) store(number, *code);
      if (row->text) {
        std::string text = adding ? e_.getText(row->valueField, slip, copy) + value : value;
        FieldData* target = e_.findField(row->valueField, slip, copy);
        if (!target || !takes(*target, text)) return false;
        store(text, *target);
        return true;
      }
      return setTDDFieldSlipValue(value, row->valueField, slip, copy, adding);
    }
  FieldData* target = e_.findField(field, slip, copy);
  if (!target) return false;
  if (blankAmount(*target, value)) return false;
  const bool number = isNumericType(target->fieldType);
  if (number && !isAmountType(target->fieldType) && trimBlanks(value).empty()) return false;
  std::string judged = value;
  if (!takes(*target, judged)) return false;
  std::string text =
      adding && number ? formatF(leadingNumber(value) + leadingNumber(e_.getText(field, slip, copy))) : judged;
  if (text != judged && !takes(*target, text)) return false;
  store(text, *target);
  for (const std::string& note : slipNotes(slip, field, value)) appendAFRMsg(note, slip, copy);
  return true;
}

bool TaxDataImport::takes(FieldData& field, std::string& text) {
  // The CRA writes an amount with "." and no grouping, and its reply declares
  // no separators: "52000,00" read as the editor reads a typed amount would
  // be a hundred times the figure.
  const std::string& group = e_.groupSep();
  const bool grouped = isAmountType(field.fieldType) &&
                       (text.find(',') != std::string::npos ||
                        (!group.empty() && group != "." && text.find(group) != std::string::npos));
  if (!grouped) return leftOut.take(e_, field, text);
  // What the preparer typed there stays: the alert says so.
  leftOut.refuse(field, fieldInWords(field), text);
  return false;
}

bool TaxDataImport::blankAmount(const FieldData& target, std::string_view value) {
  if (!isAmountType(target.fieldType) || value.find_first_not_of(" \t\r\n") != std::string_view::npos) return false;
  const std::string words = fieldInWords(target);
  if (std::find(blankAmounts_.begin(), blankAmounts_.end(), words) == blankAmounts_.end())
    blankAmounts_.push_back(words);
  return true;
}

void TaxDataImport::store(const std::string& text, FieldData& target) {
  if (stored_.insert(&target).second)
    before_.push_back({&target, shownBeforeInWords(target), target.value.str(), target.numValue});
  const FormData& copy = *target.parent;
  e_.setFieldValue(text, target.fieldName, copy.formName(), copy.copyIndex());
}

void TaxDataImport::appendAFRMsg(std::string_view note, const std::string& form, int copy) {
  if (!e_.findField("AFRMsg", form, copy)) return;
  e_.setFieldValue(e_.getText("AFRMsg", form, copy) + std::string(note) + "\n\n", "AFRMsg", form, copy);
}

// ---------------------------------------------------------------- the room an import takes

namespace {

// What a field's text takes in the return file, escaped as the writer
// escapes it: "&" as "&amp;", "<" and ">" as references, a CR as "&#13;".
std::size_t escapedBytes(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += c == '&' || c == '\r' ? 5 : c == '<' || c == '>' ? 4 : 1;
  return n;
}

// The markup of one field beside its text: <field name="" type="0"></field>
// and a held amount's "used" attribute.
constexpr std::size_t kFieldMarkup = 96;
// A copy's element, and the fields its own rules compute from the slip's
// boxes (a T4's 8 boxes make about 1 KB).
constexpr std::size_t kCopyMarkup = 4u << 10;

// The walk of loadHTMLTDD1 without a store: what the ticked groups' entries
// and the slips they make would add to the file, at most.
class RoomCount {
 public:
  explicit RoomCount(Engine& e) : e_(e) {}
  std::size_t bytes = 0;

  void walk(const PageNode& parent, const std::string* slip) {
    for (const PageNode& c : parent.children) {
      if (c.kind == PageNode::Kind::Text) {
        if (isHeading(parent.name)) {
          if (c.text == "Slips") inSlips_ = true;
          if (c.text == "Summary") inSlips_ = false;
        }
        continue;
      }
      if (c.kind != PageNode::Kind::Element || !c.attribute("data-left-out").empty()) continue;
      if ((c.name == "ol" || c.name == "ul") && !c.children.empty())
        if (const PageNode* box = tickBox(c); box && !box->checked) continue;
      const std::string title(trimBlanks(c.attribute("title")));
      if (!title.empty()) countTitle(title, slip);
      if (title.empty() && inSlips_ && c.name == "li" && !slip) {
        std::string text = textContent(parent);
        text = text.substr(0, text.find('\n'));
        const std::string word = text.substr(0, text.find(' '));
        if (endsWith(word, "Slip")) {
          const std::string form = slipFormName(word.substr(0, word.size() - 4));
          if (!isSlipForm(e_, form) || !roomForCopy(form)) continue;
          std::string key = slipHtmlKey(c);
          cutToFieldLimit(key);
          bytes += kCopyMarkup + fieldBytes("CRATDDHTML", key, false);
          walk(c, &form);
          continue;
        }
      }
      walk(c, slip);
    }
  }

 private:
  Engine& e_;
  bool inSlips_ = false;
  std::map<std::string, int> made_;
  std::set<std::string> formsReached_;

  // Whether one more copy of the form may be made; counted when it may.
  bool roomForCopy(const std::string& form) {
    const Taxpayer& t = e_.current();
    const FormBase* f = t.form(form);
    const int listed = t.formList.find(form);
    const int held = f && listed >= 0 && t.formList.getFormUsed(listed) ? f->copyCount() : 0;
    if (held + made_[form] >= kMaxMultiCopies) return false;
    ++made_[form];
    return true;
  }

  static std::size_t fieldBytes(std::string_view name, std::string text, bool amount) {
    cutToFieldLimit(text);
    // An amount is shown grouped and with its decimals: "52000" as "52,000.00".
    const std::size_t shown = amount ? text.size() / 3 + 4 : 0;
    return kFieldMarkup + name.size() + escapedBytes(text) + shown;
  }

  // Each entry of a title inside a slip the walk makes, and each of a form
  // outside the slips; notes a slip's value raises with it.
  void countTitle(const std::string& title, const std::string* slip) {
    for (const std::string& text : split(title, '|')) {
      std::vector<std::string> pieces = split(text, '=');
      if (pieces.size() < 2) pieces = split(text, '+');
      if (pieces.size() < 2) continue;
      const std::string value = entryText(pieces[1]);
      const std::vector<std::string> name = split(pieces[0], '.');
      const bool formField = name.size() == 2;
      if (!formField && !slip) continue;
      const std::string form = formField ? entryText(name[0]) : *slip;
      const std::string field = entryText(formField ? name[1] : name[0]);
      const FieldData* target = e_.findField(field, form, 0);
      bytes += fieldBytes(field, value, target && isAmountType(target->fieldType));
      // A form outside the slips the amounts switch on, with what it computes.
      if (formField && formsReached_.insert(form).second) bytes += kCopyMarkup;
      if (!formField)
        for (const std::string& note : slipNotes(form, field, value)) bytes += escapedBytes(note) + 2;
    }
  }
};

}  // namespace

std::size_t importBytes(Engine& e, const PageNode& page) {
  RoomCount count(e);
  if (const PageNode* body = firstBody(page)) count.walk(*body, nullptr);
  return count.bytes;
}

std::size_t taxDataImportBytes(Engine& e, std::string_view reply, const std::string& helpDir) {
  const std::optional<std::string> html = taxDataPage(e, reply, helpDir);
  if (!html) return 0;
  std::optional<PageNode> page = parseTaxDataPage(*html);
  if (!page) return 0;
  tickAllGroups(*page);
  return importBytes(e, *page);
}

}  // namespace qbl::efile
