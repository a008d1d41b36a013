// The tax-data import: the page made from the CRA's tax data is walked and
// the values of its ticked groups written into the current return, ordinary
// fields of any form and information slips created copy by copy, with the
// auto-fill notes the slips and the carry-forward forms show later.
//
// The page reaches the walk as a plain node tree: the window's web view hands
// the page it shows, the headless road parses the HTML file. The slip HTML
// that recognises a slip already imported is serialised here from the tree,
// so both roads keep the same text.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "efile/taxdata.h"
#include "engine/leftempty.h"
#include "engine/namedlist.h"

namespace qbl {

class Engine;
class FieldData;

namespace efile {

// One node of the tax-data page.
struct PageNode {
  enum class Kind { Element, Text, Other };
  Kind kind = Kind::Other;
  std::string name;  // an element's tag name, lower case
  std::string text;  // a text node's whole text (a comment's text)
  std::vector<std::pair<std::string, std::string>> attributes;  // in page order
  bool checked = false;  // an input's tick as shown
  std::string value;     // an input's value as shown
  std::vector<PageNode> children;

  bool isElement(std::string_view tag) const { return kind == Kind::Element && name == tag; }
  // The attribute's value, "" when absent.
  std::string attribute(std::string_view attr) const;
};

// The text of a node as shown: its text nodes in order, a line break after
// each block element (a list item, a paragraph, a heading ...).
std::string textContent(const PageNode& node);
// An element's content as HTML: attributes in page order, "&", "<", ">"
// (and '"' in attributes) escaped, void elements without a closing tag.
std::string innerHtml(const PageNode& node);
// What a slip copy keeps to be recognised: the inner HTML of the item's
// fourth child (the slip's issuer and boxes) with every blank removed and
// line breaks as "|".
std::string slipHtmlKey(const PageNode& item);
// The same of the fourth child's part of class "boxes" alone: what a copy
// imported before the issuer stood beside the boxes kept. "" when none.
std::string slipBoxesKey(const PageNode& item);

// The page of an HTML text (the headless road): inputs take their "checked"
// and "value" attributes as their state. Nothing when it cannot be read.
std::optional<PageNode> parseTaxDataPage(std::string_view html);
// Ticks every group's tick box, as a user ticking all of them would.
void tickAllGroups(PageNode& page);

// CRA program code -> telephone, from "cratdd/programs.lst" of the help
// folder (lines "CODE|TELEPHONE"); empty when the file is missing.
std::map<std::string, std::string> loadProgramTelephone(const std::string& helpDir);

// Whether a slip of the page's type (the word before "Slip") is made into a
// copy of a slip form of the current return (one that keeps the CRA slip
// its copies were made from; "ID" or "T1" is none).
bool slipTypeTaken(Engine& e, std::string_view type);

// The T2203 line of a jurisdiction code, "" for an unknown code.
std::string lineFromProvMJ(std::string_view code);

// Import CRA Data: the SIN test and the page; the page's path, or nothing
// after an alert.
std::optional<std::string> openTDDFile(Engine& e, const TaxDataFolders& folders);

class TaxDataImport {
 public:
  explicit TaxDataImport(Engine& e) : e_(e) { leftOut.keepHeldValues(); }

  std::map<std::string, std::string> programTelephone;

  // Walk state.
  bool TDDChecked = false;
  bool inTDDSlip = false;
  std::string currSlipName;
  int currSlipIndex = 0;
  double currSlipRate = 0;
  // "FORM#N" of each slip copy the last walk created, in order.
  std::vector<std::string> createdSlips;
  // Each value the editor's rules refused, by its field in the form's words
  // and the text refused, in page order (the last walk left those fields as
  // they were), the texts it cut and the slips past their form's copy limit:
  // named when the walk ends.
  OutsideValues leftOut{"the CRA data"};
  // Titles left out whole because an entry named what the CRA's data does
  // not fill (a field of another form, no box of the slip, an other-
  // information code of no box), as "T4 (1): box14=7|T1.line128=5"; only the
  // first few are kept, all counted.
  std::vector<std::string> entriesLeftOut;
  std::size_t entriesLeftOutCount = 0;
  // Slips of a type no slip form takes ("ID", "T4ZZ"): the type -> count.
  std::map<std::string, int> slipTypesLeftOut;

  // The Import button: true when a group was ticked (the window closes);
  // otherwise false after the alert, the window stays open.
  bool importPressed(const PageNode& page);
  // The notes to show after an import when the form shown is "CARRY", "LOSS"
  // or "T657"; "" when none.
  std::string notesForShownForm() const;

  // The walk from the first "body" element, then the editor's refresh.
  void importTDDFile(const PageNode& page);
  void loadHTMLTDD1(const PageNode& parent);

  // Writes one value into copy 1 of a form; into a slip copy. Only fields
  // the form has are written, and a number field only takes a number; a
  // value the field's rule refuses leaves the field as it was. True when the
  // value was stored.
  bool setTDDFieldValue(const std::string& value, const std::string& field, const std::string& form, bool adding);
  bool setTDDFieldSlipValue(const std::string& value, const std::string& field, const std::string& slip, int copy,
                            bool adding);
  void appendAFRMsg(std::string_view note, const std::string& form, int copy);

 private:
  struct Entry;
  void applyTitle(const std::string& title);
  // Whether the entry names what tax data fills: inside a slip a box of the
  // slip (an other-information code naming one), outside the slips a field
  // of a form the CRA's amounts go to.
  bool fills(const Entry& entry) const;
  void leaveOutTitle(const std::vector<Entry>& entries);
  // The editor takes the text into the field (a text too long is cut and
  // named); else it is named among the values refused, and the field keeps
  // what it held.
  bool takes(FieldData& field, std::string& text);
  enum class SlipStart { NoSlip, Started, Skipped };
  // Skipped: the slip is declined, past its form's limit or of a type no
  // slip form takes (the item is not walked).
  SlipStart startSlip(const PageNode& parent, const PageNode& item);
  // An item naming what the page left out of the reply (slips of a type past
  // the copies a return holds, past the page's boxes or of a type no form
  // takes, boxes of the slip under way, carry-forward amounts, parts of the
  // reply where the page reads nothing, amounts, names and codes holding
  // another element) or a box given twice in a slip, a carry-forward amount
  // given twice: named when the walk ends.
  void pageLeftOut(const PageNode& item);
  // The slip copy under way as the alert names it: "T4A (2)".
  std::string slipPlace() const;
  Engine& e_;
  bool slipMade_ = false;                       // the slip under way is a copy this walk made
  bool inSlipItem_ = false;                     // the walk is inside that slip's item
  std::map<std::string, int> slipsPastLimit_;  // form -> slips the page left out
  std::map<std::string, int> slipsPastPage_;   // form -> slips past the page's boxes
  long slipsOfOtherTypes_ = 0;                 // slips of types no form takes past those the page names
  std::vector<std::string> rowsLeftOut_;       // the alert's lines for boxes and amounts
  // Parts of the reply in places the page reads nothing; amounts, names and
  // codes holding another element; slips and values with an attribute not
  // read: a line for each place the page names, one for the others.
  std::vector<NamedLine> unreadParts_;
  std::vector<NamedLine> nestedParts_;
  std::vector<NamedLine> attributedParts_;
  // Boxes given more than once in a slip, carry-forward amounts given more
  // than once: the alert's line, and the entry the values went through.
  struct GivenAgain {
    std::string line;
    std::string entry;      // repeatKey(); "" when the page does not say
    bool complete = false;  // the line says it all
    std::size_t counts = 1;  // the boxes it stands for
  };
  std::vector<GivenAgain> boxesTwice_;
  std::vector<GivenAgain> amountsTwice_;
  // Of each entry of the page (a slip's field by the slip's number, a form's
  // field), how many values came and the last one stored (from 1; 0: none).
  struct Repeats {
    int given = 0;
    int read = 0;
  };
  std::map<std::string, Repeats> repeats_;
  std::string currSlipNumber_;  // the page's number of the slip under way
  static std::string repeatKey(const std::string& slipNumber, const std::string& field);
  // "CarryForward > CNIL, given 2 times; the 1st one given was read".
  std::string givenAgainLine(const GivenAgain& g) const;
  std::vector<std::string> issuersLeftOut_;    // issuers no field of their slip takes
  // Amounts the page gives blank, by their field in words: a blank is no
  // amount, it brings no value and the field keeps what it held.
  std::vector<std::string> blankAmounts_;
  // Whether `value` is a blank for an amount field; named so when it is.
  bool blankAmount(const FieldData& target, std::string_view value);
  // The fields of the return the walk wrote, as each stood before the first.
  struct Before {
    FieldData* field = nullptr;
    std::string shown;
    std::string value;
    double number = 0;
  };
  std::vector<Before> before_;
  std::set<const FieldData*> stored_;
  // Every value the walk brings into a field the CRA's data fills.
  void store(const std::string& text, FieldData& target);
  // "FORM#N" of the copies this walk made or recognised a slip in: each
  // answers for one slip of the reply while another copy is there to.
  std::set<std::string> claimed_;
};

// What importing the page's ticked groups would add to the current return's
// file, at most: each slip copy it would make (its key, boxes, notes and the
// fields its rules compute) and each amount it would write.
std::size_t importBytes(Engine& e, const PageNode& page);
// The same for every group of the page a tax-data reply makes (the page
// readXMLTDDFile makes, in memory); 0 when the reply is not the current
// return's.
std::size_t taxDataImportBytes(Engine& e, std::string_view reply, const std::string& helpDir);

}  // namespace efile
}  // namespace qbl
