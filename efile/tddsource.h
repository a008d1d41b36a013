// A tax-data reply read for its page without its whole tree: a reply of
// small elements makes a tree many times its size, and the page reads a
// small part of it. One streamed pass checks the SIN and finds where the
// root element starts; another builds the tree the style sheet "tdd.xsl"
// reads, nothing else of the reply.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/xmlutil.h"

namespace qbl::efile {

// What the first pass found.
struct ReplyScan {
  // The SIN node (child 1 of child 3 of child 1 of the reply node, every
  // child node counted) and its text content, as the tree would give them.
  bool sinFound = false;
  std::string sinText;
  // The reply's bytes are its UTF-8 text as they stand (no conversion).
  bool utf8 = false;
  bool doctype = false;
  std::size_t rootStart = 0;  // where the root element's start tag begins
};

// The pass without a tree. Nothing when the reply is not read safely (why
// says how).
std::optional<ReplyScan> scanReply(std::string_view reply, files::ParseFailure* why);

// The XML file of a UTF-8 reply: the reply from its root element on, after
// an XML declaration, what stands before the root (none when the reply
// declares a document type) and the style-sheet instruction. Read again it is
// the document the tree would have written.
std::string replyFileText(std::string_view reply, const ReplyScan& scan, std::string_view instruction);

// The most boxes (and other-information pairs) of one slip, and carry-forward
// amounts of one reply, the page shows. The slip's key the import keeps
// (its boxes' HTML, cut to a field's limit) is whole within the boxes shown.
inline constexpr int kMaxSlipBoxes = 2000;
inline constexpr int kMaxCarryRows = 1000;
// The most boxes and other-information lines of the whole page: a slip starts
// only while the page shows fewer.
inline constexpr int kMaxPageBoxes = 50000;
// Slips of a type no form takes are not shown: the slips of each of the first
// kMaxNamedTypes such types are counted, those of the others together.
inline constexpr int kMaxNamedTypes = 20;
// The namespace of the counts of what the page leaves out, which no reply
// element brings along.
inline constexpr const char* kLeftOutNs = "urn:quellbridgelite:left-out";

// The text of an element as the style sheets read it, fed from the parser's
// events: each text node of white space alone is dropped (their
// "strip-space"), CDATA sections stay, the rest is joined. Of an element a
// style sheet keeps white space in ("preserve-space"), every text node stays:
// "1<!--a--> <!--b-->00" is "1 00".
class SheetText {
 public:
  explicit SheetText(bool keepBlanks = false) : keepBlanks_(keepBlanks) {}
  void text(const xmlChar* chars, int length) { add(Run::Text, chars, length); }
  void cdata(const xmlChar* chars, int length) { add(Run::Cdata, chars, length); }
  // A comment, an instruction or an element ends the node under way.
  void cut();
  // The text as the last child of the element being built (white space
  // alone as CDATA, which the style sheets keep); then empty again.
  void addTo(xmlParserCtxtPtr ctxt);
  void clear();

 private:
  enum class Run { None, Text, Cdata };
  void add(Run kind, const xmlChar* chars, int length);
  std::string text_;
  std::string run_;
  Run kind_ = Run::None;
  bool keepBlanks_;
};

// The tree the page is made of: the path the style sheet starts from, and
// below the reply node the header's first tax year, the carry-forward amounts
// it names and the slips with their first issuers and boxes, each of these
// holding its text as the style sheet reads it (white-space-only text
// dropped). Slips of a type `typeTaken` refuses, past the copies a return
// holds of one slip type (kMaxMultiCopies) or past the page's kMaxPageBoxes,
// boxes past kMaxSlipBoxes in a slip and amounts past kMaxCarryRows are left
// out and counted: a "LeftOut" element in kLeftOutNs, its "count" (for slips
// their "type", and "why": "type", "page" or none for the copies) at the end
// of the Slips, Slip or CarryForward element that held them. The slips of
// the types past kMaxNamedTypes are counted in one, without a type. What the
// page reads nothing of is counted too, at the end of the reply node: an
// element under the reply node, Slips, a slip or CarryForward that the style
// sheet does not read (a carry-forward section misspelled, in a namespace or
// wrapped), a part of the header other than the tax year, the language and
// the individual, and any Slip or Box element elsewhere, by its place ("why"
// "unread", its "path" from the reply node, the "slips" and "boxes" it held;
// the first kMaxNamedTypes places each, the others in one without a path),
// and a box code given again in one slip ("why" "twice", with the slip's
// number "slip" and the box's "code"), all of whose amounts the page keeps.
// An amount, an issuer or a box's or other-information code (under a slip or
// CarryForward) that holds an element is its own text alone no more: it is
// left off the page and named ("why" "nested", its "path" and the first
// element it "held"; the first kMaxNamedTypes places each). So is a slip, an
// amount, an issuer or a box with an attribute the page does not read (a
// scale, a currency; an attribute of the XML namespace says nothing of a
// value): "why" "attribute", its "path" and the attribute as "held". A
// carry-forward amount given again ("why" "amount-twice", with its "name"),
// in one CarryForward or another, is named too. The notes go to the reply
// node, TaxData or CarryForward. The text of an amount, a name or a code
// keeps every blank inside it, between comments too.
files::XmlDocPtr pageSource(std::string_view bytes, files::ParseFailure* why,
                            const std::function<bool(std::string_view type)>& typeTaken);

}  // namespace qbl::efile
