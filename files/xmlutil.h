// The XML helpers of the return-file code: safe parsing (no network, no
// external document type or entity, no entity declarations, bounded size),
// validation against the return template's document type, small tree
// helpers, and XPath reading of a return file for the return lists.
#pragma once

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fieldstore.h"

namespace qbl {
class Engine;
class Platform;
}  // namespace qbl

namespace qbl::files {

struct XmlDocFree {
  void operator()(xmlDoc* d) const;
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// The most a return file holds. A return file is a few hundred kilobytes
// plus the CRA replies it keeps; the reader takes any file up to this size,
// however long a text in it (a reply may pass the XML library's usual 10 MB
// text limit), and refuses a larger one before parsing. The writer writes
// nothing larger, and a reply that would make the file larger is refused
// when it arrives: what the program writes, it reads back.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
// The longest text a field or an attribute may hold in a return file: the
// limit the editor holds entries to.
using qbl::kMaxFieldText;

// The help folder's template every return file starts from.
std::string templatePath(const Engine& e);

// Why a safe parse refused its input.
enum class ParseFailure {
  None,
  Unreadable,
  TooLarge,
  Malformed,
  ExternalReference,
  EntityDeclared,
  TooDeep,
  TooManyAttributes
};

// Parses a document without touching anything outside it: no network, no
// external DTD subset, no entity declaration of any kind (the parse stops at
// the first one, so nothing is ever expanded), at most kMaxFileBytes, texts
// of any length within that, at most 256 elements deep and at most 256
// attributes (namespace declarations included) in a tag.
XmlDocPtr parseSafely(std::string_view bytes, ParseFailure* why = nullptr);
// Of a file too large, `size` tells how large.
XmlDocPtr parseFileSafely(const std::string& path, ParseFailure* why = nullptr, std::size_t* size = nullptr);
// A count with thousands grouped: "67,108,865".
std::string groupedCount(std::size_t n);
// The words of a file refused for its size alone: "Failed to open NAME: the
// file is N bytes, larger than 64 MB (…)".
std::string fileTooLarge(const std::string& name, std::size_t bytes);
// The same parse without building the document: whether it would parse,
// at the cost of reading the bytes alone.
ParseFailure checkSafely(std::string_view bytes);

// Sees the events of a safe parse before libxml2's tree builder does: each
// one is passed on (to the xmlSAX2 function of the same name) or dropped, so
// a document is built of the parts a reader needs. The defaults pass all on.
class SaxFilter {
 public:
  virtual ~SaxFilter() = default;
  virtual void startElement(xmlParserCtxtPtr ctxt, const xmlChar* localname, const xmlChar* prefix,
                            const xmlChar* uri, int namespaces, const xmlChar** namespaceList, int attributes,
                            int defaulted, const xmlChar** attributeList);
  virtual void endElement(xmlParserCtxtPtr ctxt, const xmlChar* localname, const xmlChar* prefix,
                          const xmlChar* uri);
  // Text, white space included.
  virtual void characters(xmlParserCtxtPtr ctxt, const xmlChar* text, int length);
  virtual void cdata(xmlParserCtxtPtr ctxt, const xmlChar* text, int length);
  virtual void comment(xmlParserCtxtPtr ctxt, const xmlChar* text);
  virtual void processingInstruction(xmlParserCtxtPtr ctxt, const xmlChar* target, const xmlChar* data);
  // Of a start tag's attributes, how many the tree keeps: the defaulted ones,
  // which come last, only when the parser completes them.
  static int keptAttributes(xmlParserCtxtPtr ctxt, int attributes, int defaulted);
};
// The safe parse with its events through the filter.
XmlDocPtr parseSafely(std::string_view bytes, SaxFilter& filter, ParseFailure* why = nullptr);

// `text` appended as libxml2's serializer writes it: "&", "<", ">" and a
// carriage return as references; in an attribute value also '"', line
// feeds and tabs.
void appendXmlEscaped(std::string& out, std::string_view text, bool attribute);

// Valid against the document type `dtd` (the template's), the document
// declares the internal document type "file" with no external identifier,
// and no attribute text is longer than kMaxFieldText (a field's is cut by
// the reader), but for the ReFILE notes and the carried copies' links and
// marks, which the reader checks item by item.
// The first attribute under `root` longer than a form field's text may be:
// the replies, ReFILE notes and the carried copies' links and marks are
// bounded by the file's size alone (a longer field text is the reader's to
// cut and name). Null when every one fits.
const xmlAttr* overlongAttribute(const xmlNode* root);
bool validReturnDocument(xmlDoc* doc, xmlDtd* dtd);

// createXMLDocumentFromFile: parses and validates a return file against the
// template's document type. On failure shows "Failed to parse %s\n" or
// "Failed to validate %s" with the path and answers nothing.
XmlDocPtr createXMLDocumentFromFile(Platform& ui, const std::string& path, const std::string& templateFile);
// The same for bytes already read; `name` stands for the file in the alerts.
XmlDocPtr createXMLDocumentFromBytes(Platform& ui, std::string_view bytes, const std::string& name,
                                     const std::string& templateFile);
// readXML: the template itself, valid against its own document type.
XmlDocPtr readXML(Platform& ui, const std::string& templateFile);

// Text safe to store in an XML 1.0 document: control characters other than
// tab, line feed and carriage return are dropped, and bytes that are not
// UTF-8 become U+FFFD.
std::string xmlSafeText(std::string_view s);

// Tree helpers. Names and values are UTF-8.
std::vector<xmlNode*> elementChildren(const xmlNode* parent);
bool named(const xmlNode* n, std::string_view name);
std::optional<std::string> attribute(const xmlNode* n, const char* name);
std::string attributeOr(const xmlNode* n, const char* name, std::string fallback = {});
// Every text and CDATA descendant, joined.
std::string nodeText(const xmlNode* n);
xmlNode* appendElement(xmlNode* parent, const char* name);
void setAttribute(xmlNode* n, const char* name, std::string_view value);
// Appends the text as it is; a carriage return survives the reading.
void appendText(xmlNode* n, std::string_view text);
// A kept reply as it stands in a return file, the same text for any reader:
// one CDATA section when it holds no CR and no CDATA end marker (the usual
// reply); else, run by run between CRs, a long run with little markup as
// CDATA and any other run escaped, each CR a character reference (a parser
// turns a CR inside CDATA into a LF). No node per CR, and reading it back
// makes at most a node per 256 bytes.
std::string replyMarkup(std::string_view text);
// Its size in bytes, without building it.
std::size_t replyMarkupBytes(std::string_view text);
// Appends the reply as that markup, written out as it is by serialize().
void appendReply(xmlNode* n, std::string_view text);
// The document in UTF-8 with its XML declaration, without indentation.
std::string serialize(xmlDoc* doc);

// While one lives, nothing libxml2 reports on this thread is printed:
// messages may quote the input, and replies and pages carry a client's data.
// Only the first error's code and place are kept.
class QuietXmlErrors {
 public:
  struct Place {
    int code = 0;
    int line = 0;
    int column = 0;
  };
  QuietXmlErrors();
  ~QuietXmlErrors();
  QuietXmlErrors(const QuietXmlErrors&) = delete;
  QuietXmlErrors& operator=(const QuietXmlErrors&) = delete;
  const std::optional<Place>& first() const { return first_; }

 private:
  static void onStructured(void* self, xmlErrorPtr error);
  static void onGeneric(void* self, const char* format, ...);
  xmlStructuredErrorFunc oldStructured_;
  void* oldStructuredContext_;
  xmlGenericErrorFunc oldGeneric_;
  void* oldGenericContext_;
  std::optional<Place> first_;
};

// XPath on a return file, parsed without validation (the return lists and
// the carry-forward pick single values out of files this way). Alerts with
// the given platform; nodes stay valid until the next evaluation or cleanup.
class XPathFile {
 public:
  explicit XPathFile(Platform& ui);
  ~XPathFile();
  XPathFile(const XPathFile&) = delete;
  XPathFile& operator=(const XPathFile&) = delete;

  // createXpathFromFile: false for the list cache ("filelist", ".filelist")
  // without a message, and after an alert when the file does not parse.
  bool open(const std::string& path);
  // evaluateXpathExpression: false after an alert.
  bool evaluate(const std::string& expression);
  // The first node found, or none.
  xmlNode* selectSingleNode(const std::string& expression);
  // The nodes found (possibly none), or nothing when the evaluation failed.
  std::optional<std::vector<xmlNode*>> selectNodes(const std::string& expression);
  // cleanupXpath: frees the result, the context and the document.
  void cleanup();

  // Conveniences over the above.
  int count(const std::string& expression);
  std::optional<std::string> text(const std::string& expression);
  std::string rootAttribute(const char* name) const;
  // The document's root element; none while no document is open.
  const xmlNode* root() const;
  bool isOpen() const { return doc_ != nullptr; }

 private:
  Platform& ui_;
  XmlDocPtr doc_;
  struct Context;
  std::unique_ptr<Context> ctx_;
};

}  // namespace qbl::files
