/*
 * Reads XML from bytes or files into libxml2 trees under fixed limits, checks the trees against a
 * template's document type, and turns trees and text back into markup. File bytes pass through
 * readFileBytes and then parseGuarded, which counts attributes before libxml2 sees the input and
 * installs SAX hooks that record a refusal in a Guard and stop the parser. The createXMLDocument
 * functions load and validate the template first, then judge the input by the template's
 * declarations. Text bound for a tree or a reply goes through xmlSafeText. XPathFile keeps one
 * opened document together with its query state.
 */
#include "files/xmlutil.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>
#include <libxml/xmlversion.h>
#include <libxml/xpath.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "engine/engine.h"
#include "platform/platform.h"

namespace qbl::files {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// The function-local static makes the set-up run once per process, even when two threads arrive
// together, so this may be called ahead of any library use.
void initLibrary() {
  static const bool once = [] {
    xmlCheckVersion(20902);
    xmlInitParser();
    return true;
  }();
  (void)once;
}

// Parser and validator messages are not printed; the caller shows its own.
void quietStructured(void*, xmlErrorPtr) {}
void quietVariadic(void*, const char*, ...) {}

// What the SAX hooks saw; the parse stops at the first refusal.
struct Guard {
  // Each hook that sets one of these flags also stops the parser; parseGuarded reads them once the
  // parse returns and turns them into a ParseFailure.
  bool external = false;
  bool entity = false;
  bool deep = false;
  // Borrowed from the caller. Null unless a tree is being built through a filter.
  SaxFilter* filter = nullptr;
};

// Past this nesting the parse stops: the library's own limit, which lifting
// its text limit (XML_PARSE_HUGE) would lift too. A return file nests eight
// deep.
constexpr int kMaxDepth = 256;

// Past this many attributes in one start tag (namespace declarations
// included) a document is refused before it is parsed: the library checks
// each attribute of a tag against all the others, so one tag of many costs
// the square of their number. A return file's tags hold six at most.
constexpr std::size_t kMaxAttributes = 256;

// Where a declaration begun at `from` (after "<!") ends: past its ">",
// its literals, comments and processing instructions and its internal subset
// read through.
std::size_t pastDeclaration(std::string_view s, std::size_t from) {
  // Depth of "[" brackets. A ">" ends the declaration only at depth zero, so in a document type
  // with an internal subset the ">" of an element declaration inside the brackets is passed over
  // and the one after "]" counts.
  int subset = 0;
  for (std::size_t i = from; i < s.size(); ++i) {
    const char c = s[i];
    std::size_t end = std::string_view::npos;
    // A quoted literal is jumped over whole, because a ">" or bracket inside it is plain text.
    if (c == '"' || c == '\'') {
      end = s.find(c, i + 1);
    } else if (s.compare(i, 4, "<!--") == 0) {
      end = s.find("-->", i + 4);
      // `end` must land on the last character of the construct, since the loop's ++i then steps
      // past it: "-->" is three long, so its start plus 2.
      if (end != std::string_view::npos) end += 2;
    } else if (s.compare(i, 2, "<?") == 0) {
      end = s.find("?>", i + 2);
      if (end != std::string_view::npos) end += 1;
    } else {
      if (c == '[') ++subset;
      if (c == ']') --subset;
      if (c == '>' && subset <= 0) return i + 1;
      continue;
    }
    // An unclosed literal, comment or instruction swallows the rest of the input, which ends the
    // caller's scan too.
    if (end == std::string_view::npos) return s.size();
    i = end;
  }
  return s.size();
}

// Whether no start tag of the bytes, read as markup, holds more than
// kMaxAttributes attributes. Comments, CDATA sections, processing
// instructions and the document type are passed over as the parser reads
// them; bytes of an encoding other than UTF-8 or another superset of ASCII
// may be miscounted, which can only refuse them or let them through.
bool attributesWithinBound(std::string_view s) {
  constexpr auto npos = std::string_view::npos;
  std::size_t i = 0;
  // Leaves `i` just behind the end marker, or at the end of the input when the marker is missing,
  // where the outer find then gives npos.
  auto skipPast = [&](std::string_view end, std::size_t from) {
    const std::size_t at = s.find(end, from);
    i = at == npos ? s.size() : at + end.size();
  };
  // The order of the tests matters: comments and CDATA sections also begin with "<!", so they are
  // tried before the general declaration, whose rules would misread their content.
  while ((i = s.find('<', i)) != npos) {
    if (s.compare(i, 4, "<!--") == 0) {
      skipPast("-->", i + 4);
    } else if (s.compare(i, 9, "<![CDATA[") == 0) {
      skipPast("]]>", i + 9);
    } else if (s.compare(i, 2, "<?") == 0) {
      skipPast("?>", i + 2);
    } else if (s.compare(i, 2, "<!") == 0) {
      i = pastDeclaration(s, i + 2);
    } else if (s.compare(i, 2, "</") == 0) {
      // An end tag holds no attributes, so only its opening is skipped and the search for the next
      // "<" goes on from there.
      i += 2;
    } else {
      std::size_t attributes = 0;
      // Attributes are counted by their "=" outside quotes. Quoted values are jumped over, so a
      // "=" or ">" inside a value neither counts nor ends the tag.
      for (++i; i < s.size() && s[i] != '>'; ++i) {
        if (s[i] == '"' || s[i] == '\'') {
          const std::size_t close = s.find(s[i], i + 1);
          // A value that never closes is not well-formed, so the verdict is left to the parser,
          // which reports it as malformed.
          if (close == npos) return true;
          // The 256th "=" of a tag still passes and the 257th refuses the input.
          i = close;
        } else if (s[i] == '=' && ++attributes > kMaxAttributes) {
          return false;
        }
      }
    }
  }
  return true;
}

// Relies on parseGuarded having stored its Guard in `_private` before the parse starts; a hook run
// on another context would read a foreign pointer.
Guard& guardOf(void* ctx) { return *static_cast<Guard*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

// A document type that names a public or system identifier is refused. A purely internal one goes
// on to the library's own handler, which creates the intSubset that validReturnDocument later
// demands.
void onInternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
  if (externalId || systemId) {
    guardOf(ctx).external = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
    return;
  }
  xmlSAX2InternalSubset(ctx, name, externalId, systemId);
}

// Replaces the library's handler, which would load the external subset.
void onExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

// One declaration, of a general or a parameter entity, is enough to refuse the document, so there
// is nothing to expand later. The predefined references such as &amp; need no declaration and
// still work.
void onEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  guardOf(ctx).entity = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

void onUnparsedEntityDecl(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
  guardOf(ctx).entity = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

void onStartElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                      int namespaces, const xmlChar** namespaceList, int attributes, int defaulted,
                      const xmlChar** attributeList) {
  // nameNr counts the elements already open, so the root arrives with 0. With a bound of 256, the
  // element at level 256 arrives with 255 and passes; its child arrives with 256 and stops the
  // parse.
  if (static_cast<xmlParserCtxtPtr>(ctx)->nameNr >= kMaxDepth) {
    guardOf(ctx).deep = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
    return;
  }
  // With a filter, the filter decides whether the element reaches the tree; without one the
  // library's tree builder is called directly.
  if (SaxFilter* f = guardOf(ctx).filter)
    f->startElement(static_cast<xmlParserCtxtPtr>(ctx), localname, prefix, uri, namespaces, namespaceList, attributes,
                    defaulted, attributeList);
  else
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaces, namespaceList, attributes, defaulted, attributeList);
}

// The events a filter sees (startElement above).
xmlParserCtxtPtr P(void* ctx) { return static_cast<xmlParserCtxtPtr>(ctx); }
// This and the following event hooks use the filter without a null check, because parseGuarded
// installs them only when there is one.
void onEndElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
  guardOf(ctx).filter->endElement(P(ctx), localname, prefix, uri);
}
void onCharacters(void* ctx, const xmlChar* text, int length) { guardOf(ctx).filter->characters(P(ctx), text, length); }
void onCdata(void* ctx, const xmlChar* text, int length) { guardOf(ctx).filter->cdata(P(ctx), text, length); }
void onComment(void* ctx, const xmlChar* text) { guardOf(ctx).filter->comment(P(ctx), text); }
void onProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
  guardOf(ctx).filter->processingInstruction(P(ctx), target, data);
}

// Reached when the parser wants to fetch an external entity: the null input gives it nothing to
// read, and the flag turns the whole parse into a refusal.
xmlParserInputPtr onResolveEntity(void* ctx, const xmlChar*, const xmlChar*) {
  guardOf(ctx).external = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
  return nullptr;
}

// Reads a regular file of at most kMaxFileBytes; of a larger one, `size`
// tells how large it is (or how much was read before stopping).
ParseFailure readFileBytes(const std::string& path, std::string& out, std::size_t* size = nullptr) {
  // O_NONBLOCK keeps the open from waiting on a named pipe with no writer; such a path is then
  // turned away by the regular-file test below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ParseFailure::Unreadable;
  struct stat st {};
  // The descriptor is tested rather than the path, so the file examined is the one that is read
  // even if the path is replaced in between.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ParseFailure::Unreadable;
  }
  // A file already over the limit is refused before any of it is read into memory.
  if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    if (size) *size = static_cast<std::size_t>(st.st_size);
    return ParseFailure::TooLarge;
  }
  out.clear();
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A read interrupted by a signal has transferred nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return ParseFailure::Unreadable;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    // The size is checked again while reading, since the file may grow after fstat. At most one 64
    // KB buffer beyond the limit is held before the read stops.
    if (out.size() > kMaxFileBytes) {
      ::close(fd);
      if (size) *size = out.size();
      return ParseFailure::TooLarge;
    }
  }
  ::close(fd);
  return ParseFailure::None;
}

void alertOk(Platform& ui, const std::string& text) { ui.alert(AlertButtons::Ok, text, false); }

}  // namespace

void XmlDocFree::operator()(xmlDoc* d) const {
  if (d) xmlFreeDoc(d);
}

std::string templatePath(const Engine& e) { return e.dataDir() + "/config/HelpFiles/return.xml"; }

namespace {
// Depth alone, for a parse that builds nothing.
void onStartElementNsChecked(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
                             int, const xmlChar**) {
  if (static_cast<xmlParserCtxtPtr>(ctx)->nameNr >= kMaxDepth) {
    guardOf(ctx).deep = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
  }
}

// Parses with the guards; the document when `build`, else none. A filter
// sees the events the tree is built from.
XmlDocPtr parseGuarded(std::string_view bytes, bool build, ParseFailure* why, SaxFilter* filter = nullptr) {
  initLibrary();
  // Records the reason when the caller asked for one and returns no document, so each refusal
  // below is a single return.
  auto fail = [&](ParseFailure f) {
    if (why) *why = f;
    return XmlDocPtr();
  };
  // This test comes first for two reasons: the scan for attributes then runs over a bounded input,
  // and the length fits the int that the parser context takes.
  if (bytes.size() > kMaxFileBytes) return fail(ParseFailure::TooLarge);
  if (!attributesWithinBound(bytes)) return fail(ParseFailure::TooManyAttributes);
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  if (!ctxt) return fail(ParseFailure::Unreadable);
  Guard guard;
  guard.filter = build ? filter : nullptr;
  // The Guard lives on this function's stack. The context is freed before the function returns, so
  // the pointer does not outlive it.
  ctxt->_private = &guard;
  // No network, no external subset, no entity substitution. The input is
  // bounded by kMaxFileBytes and declares no entity, so a text as long as the
  // input (a stored reply past 10 MB) is read rather than refused; the
  // nesting keeps its bound (onStartElementNs).
  xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  ctxt->sax->serror = quietStructured;
  // From here the default handlers are replaced one by one. Events not named here keep the
  // library's tree-building handlers, unless `build` is false and they are cleared below.
  ctxt->sax->internalSubset = onInternalSubset;
  ctxt->sax->externalSubset = onExternalSubset;
  ctxt->sax->entityDecl = onEntityDecl;
  ctxt->sax->unparsedEntityDecl = onUnparsedEntityDecl;
  ctxt->sax->resolveEntity = onResolveEntity;
  ctxt->sax->startElementNs = onStartElementNs;
  if (guard.filter) {
    ctxt->sax->endElementNs = onEndElementNs;
    ctxt->sax->characters = onCharacters;
    // Whitespace the library deems ignorable goes to the same filter call as other text, so the
    // filter gets all text through `characters`.
    ctxt->sax->ignorableWhitespace = onCharacters;
    ctxt->sax->cdataBlock = onCdata;
    ctxt->sax->comment = onComment;
    ctxt->sax->processingInstruction = onProcessingInstruction;
  }
  if (!build) {
    // Nothing of the document is kept: no tree, no subset.
    ctxt->sax->internalSubset = [](void* c, const xmlChar*, const xmlChar* externalId, const xmlChar* systemId) {
      if (externalId || systemId) {
        guardOf(c).external = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(c));
      }
    };
    ctxt->sax->startDocument = nullptr;
    ctxt->sax->endDocument = nullptr;
    // Depth can still be checked without a tree, because the parser keeps its own stack of open
    // element names. This replaces the hook installed above.
    ctxt->sax->startElementNs = onStartElementNsChecked;
    ctxt->sax->endElementNs = nullptr;
    ctxt->sax->characters = nullptr;
    ctxt->sax->ignorableWhitespace = nullptr;
    ctxt->sax->cdataBlock = nullptr;
    ctxt->sax->comment = nullptr;
    ctxt->sax->processingInstruction = nullptr;
    ctxt->sax->reference = nullptr;
    ctxt->sax->elementDecl = nullptr;
    ctxt->sax->attributeDecl = nullptr;
    ctxt->sax->notationDecl = nullptr;
  }
  xmlParseDocument(ctxt);
  // xmlFreeParserCtxt does not free the document, so ownership moves to `doc` first. On the
  // failure returns below, this also frees a partly built tree.
  XmlDocPtr doc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  const bool wellFormed = ctxt->wellFormed != 0;
  xmlFreeParserCtxt(ctxt);
  // The flags are tested before well-formedness, so a parse that a hook stopped reports the hook's
  // reason and not Malformed.
  if (guard.external) return fail(ParseFailure::ExternalReference);
  if (guard.entity) return fail(ParseFailure::EntityDeclared);
  if (guard.deep) return fail(ParseFailure::TooDeep);
  // Without `build` a missing document is expected and only well-formedness counts; a successful
  // check then returns a null pointer with the reason None.
  if (!wellFormed || (build && !doc)) return fail(ParseFailure::Malformed);
  if (why) *why = ParseFailure::None;
  return doc;
}
}  // namespace

XmlDocPtr parseSafely(std::string_view bytes, ParseFailure* why) { return parseGuarded(bytes, true, why); }

// The filter is only borrowed for the length of the call.
XmlDocPtr parseSafely(std::string_view bytes, SaxFilter& filter, ParseFailure* why) {
  return parseGuarded(bytes, true, why, &filter);
}

// The default versions of these methods pass the event to the library's tree builder. An override
// that does not call its base leaves the event out of the tree. Start and end of an element must
// be kept or dropped together, since the start opens a node that the end closes.
void SaxFilter::startElement(xmlParserCtxtPtr ctxt, const xmlChar* localname, const xmlChar* prefix,
                             const xmlChar* uri, int namespaces, const xmlChar** namespaceList, int attributes,
                             int defaulted, const xmlChar** attributeList) {
  xmlSAX2StartElementNs(ctxt, localname, prefix, uri, namespaces, namespaceList, attributes, defaulted,
                        attributeList);
}
void SaxFilter::endElement(xmlParserCtxtPtr ctxt, const xmlChar* localname, const xmlChar* prefix,
                           const xmlChar* uri) {
  xmlSAX2EndElementNs(ctxt, localname, prefix, uri);
}
void SaxFilter::characters(xmlParserCtxtPtr ctxt, const xmlChar* text, int length) {
  xmlSAX2Characters(ctxt, text, length);
}
void SaxFilter::cdata(xmlParserCtxtPtr ctxt, const xmlChar* text, int length) {
  xmlSAX2CDataBlock(ctxt, text, length);
}
void SaxFilter::comment(xmlParserCtxtPtr ctxt, const xmlChar* text) { xmlSAX2Comment(ctxt, text); }
void SaxFilter::processingInstruction(xmlParserCtxtPtr ctxt, const xmlChar* target, const xmlChar* data) {
  xmlSAX2ProcessingInstruction(ctxt, target, data);
}
int SaxFilter::keptAttributes(xmlParserCtxtPtr ctxt, int attributes, int defaulted) {
  // libxml2 counts attributes defaulted from the document type in the total and places them last.
  // With 5 attributes of which 2 are defaulted, the first 3 are kept, unless the context asks for
  // complete attributes, as the library's own handler does.
  return (ctxt->loadsubset & XML_COMPLETE_ATTRS) ? attributes : attributes - defaulted;
}

// Carriage returns are written as references in text and attributes alike, since a parser reads a
// bare one back as a line feed. In attributes, line feeds and tabs need the same, or they would
// come back as spaces. Other bytes are copied unchanged, so the caller must supply text that XML
// allows.
void appendXmlEscaped(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': out += "&#13;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      case '\n': out += attribute ? "&#10;" : "\n"; break;
      case '\t': out += attribute ? "&#9;" : "\t"; break;
      default: out += c;
    }
  }
}

// Applies the same limits and hooks as a real parse but builds no tree. It tells whether the bytes
// are acceptable XML, not whether they fit the template's document type.
ParseFailure checkSafely(std::string_view bytes) {
  ParseFailure why = ParseFailure::None;
  parseGuarded(bytes, false, &why);
  return why;
}

std::string groupedCount(std::size_t n) {
  std::string digits = std::to_string(n);
  // Commas go in from the right, so the positions still to come do not shift: 67108864 becomes
  // 67108,864 at position 5 and then 67,108,864 at position 2. Up to three digits stay as they
  // are.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// The "64 MB" is fixed text while the byte count comes from kMaxFileBytes, so a change of the
// limit must change both.
std::string fileTooLarge(const std::string& name, std::size_t bytes) {
  return "Failed to open " + name + ": the file is " + groupedCount(bytes) + " bytes, larger than 64 MB (" +
         groupedCount(kMaxFileBytes) + " bytes), the most a return file can hold.";
}

// `size` is written only when the file is too large; for other failures it keeps the caller's
// value.
XmlDocPtr parseFileSafely(const std::string& path, ParseFailure* why, std::size_t* size) {
  std::string bytes;
  if (const ParseFailure f = readFileBytes(path, bytes, size); f != ParseFailure::None) {
    if (why) *why = f;
    return {};
  }
  return parseSafely(bytes, why);
}

const xmlAttr* overlongAttribute(const xmlNode* root) {
  // An explicit stack takes the place of recursion. Children are pushed in order and popped from
  // the back, so with several overlong attributes the one returned need not be the first in the
  // document. `root` must not be null.
  std::vector<const xmlNode*> todo{root};
  while (!todo.empty()) {
    const xmlNode* n = todo.back();
    todo.pop_back();
    if (n->type != XML_ELEMENT_NODE) continue;
    for (const xmlAttr* a = n->properties; a; a = a->next) {
      // The carried copies' links and marks are the reader's to check and
      // name: a damaged one leaves the rest of the file to read.
      const bool notes =
          a->name && (std::strstr(C(a->name), "4ReFile") || std::strncmp(C(a->name), "carried", 7) == 0);
      if (!notes && nodeText(reinterpret_cast<const xmlNode*>(a)).size() > kMaxFieldText) return a;
    }
    for (const xmlNode* c = n->children; c; c = c->next) todo.push_back(c);
  }
  return nullptr;
}

// The document must have the root "file" and an internal document type of the same name with no
// external identifier. Its content is then validated against `dtd`, so a file's own declarations
// do not decide whether it is valid.
bool validReturnDocument(xmlDoc* doc, xmlDtd* dtd) {
  if (!doc || !dtd) return false;
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (!root || !named(root, "file") || overlongAttribute(root)) return false;
  const xmlDtd* declared = doc->intSubset;
  if (!declared || !declared->name || std::strcmp(C(declared->name), "file") != 0) return false;
  if (declared->ExternalID || declared->SystemID || doc->extSubset) return false;
  xmlValidCtxtPtr v = xmlNewValidCtxt();
  if (!v) return false;
  v->error = quietVariadic;
  v->warning = quietVariadic;
  const int ok = xmlValidateDtd(v, doc, dtd);
  xmlFreeValidCtxt(v);
  // Only 1 means valid; the messages went to the quiet handlers, so the caller has to tell the
  // user.
  return ok == 1;
}

namespace {
// `readable` false stands for bytes that could not be read and gives the same alert as a failed
// parse. Each way out without a document has shown exactly one alert.
XmlDocPtr validatedFromBytes(Platform& ui, std::string_view bytes, bool readable, const std::string& name,
                             xmlDtd* dtd) {
  ParseFailure why = ParseFailure::None;
  XmlDocPtr doc = readable ? parseSafely(bytes, &why) : XmlDocPtr();
  if (!doc) {
    alertOk(ui, "Failed to parse " + name + "\n");
    return {};
  }
  // With no `dtd` the document is held to its own internal subset, which is how the template is
  // checked. If it has none, validReturnDocument gets null and refuses it.
  if (!validReturnDocument(doc.get(), dtd ? dtd : doc->intSubset)) {
    alertOk(ui, "Failed to validate " + name);
    return {};
  }
  return doc;
}
}  // namespace

XmlDocPtr readXML(Platform& ui, const std::string& templateFile) {
  std::string bytes;
  const bool readable = readFileBytes(templateFile, bytes) == ParseFailure::None;
  return validatedFromBytes(ui, bytes, readable, templateFile, nullptr);
}

XmlDocPtr createXMLDocumentFromBytes(Platform& ui, std::string_view bytes, const std::string& name,
                                     const std::string& templateFile) {
  // The template comes first: if it fails, its own alert is shown and the input is not examined.
  // `tmpl` must stay alive until the validation is over, because its intSubset is only borrowed.
  XmlDocPtr tmpl = readXML(ui, templateFile);
  if (!tmpl) return {};
  // Only too large, whatever it holds: said so, not that it did not parse.
  if (bytes.size() > kMaxFileBytes) {
    alertOk(ui, fileTooLarge(name, bytes.size()));
    return {};
  }
  return validatedFromBytes(ui, bytes, true, name, tmpl->intSubset);
}

XmlDocPtr createXMLDocumentFromFile(Platform& ui, const std::string& path, const std::string& templateFile) {
  XmlDocPtr tmpl = readXML(ui, templateFile);
  if (!tmpl) return {};
  std::string bytes;
  std::size_t size = 0;
  const ParseFailure read = readFileBytes(path, bytes, &size);
  if (read == ParseFailure::TooLarge) {
    alertOk(ui, fileTooLarge(path, size));
    return {};
  }
  // A read that failed for a reason other than size is passed on as unreadable, so the user sees
  // the parse message with the path.
  return validatedFromBytes(ui, bytes, read == ParseFailure::None, path, tmpl->intSubset);
}

// ---- text

std::string xmlSafeText(std::string_view s) {
  // Decodes UTF-8 by hand and keeps only characters XML 1.0 allows. Control bytes other than tab,
  // line feed and carriage return are dropped, while a byte that starts no valid sequence becomes
  // U+FFFD.
  std::string out;
  out.reserve(s.size());
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if (b >= 0x20 || b == '\t' || b == '\n' || b == '\r') out += static_cast<char>(b);
      ++i;
      continue;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte gives the length, its payload bits and the smallest code point that needs this
    // length. For E2 82 AC that is 3 bytes and a payload of 2, which the loop extends to 0x82 and
    // then to 0x20AC, the euro sign.
    if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07, min = 0x10000;
    }
    // A stray continuation byte leaves `len` at 0, and a sequence cut off by the end of the text
    // fails the length test before any byte past the end is read.
    bool good = len != 0 && i + len <= s.size();
    for (std::size_t k = 1; good && k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) good = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms, values beyond Unicode and surrogates. C0 AF decodes to 0x2F, below
    // the minimum 0x80 for two bytes, so it is not taken for a slash.
    if (good && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) good = false;
    if (!good) {
      out += kReplacement;
      // Only one byte is skipped, so decoding resumes at the very next one: C0 AF gives two
      // replacement characters, and a valid character right after a broken lead byte is kept.
      ++i;
      continue;
    }
    // These two code points are well-formed UTF-8 but not XML characters; they are dropped rather
    // than replaced.
    if (cp != 0xFFFE && cp != 0xFFFF) out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

// ---- tree helpers

std::vector<xmlNode*> elementChildren(const xmlNode* parent) {
  // The list is a snapshot of pointers the document still owns, so a caller can unlink children
  // while walking it. A null parent gives an empty list.
  std::vector<xmlNode*> out;
  if (!parent) return out;
  for (xmlNode* c = parent->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) out.push_back(c);
  return out;
}

bool named(const xmlNode* n, std::string_view name) { return n && n->name && C(n->name) == name; }

// An attribute present but empty gives an empty string; only an absent one, or a node that is no
// element, gives nullopt.
std::optional<std::string> attribute(const xmlNode* n, const char* name) {
  if (!n || n->type != XML_ELEMENT_NODE) return std::nullopt;
  // Only attributes written in the file: no defaults from a document type.
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    if (!a->name || std::strcmp(C(a->name), name) != 0) continue;
    return nodeText(reinterpret_cast<const xmlNode*>(a));
  }
  return std::nullopt;
}

std::string attributeOr(const xmlNode* n, const char* name, std::string fallback) {
  std::optional<std::string> v = attribute(n, name);
  return v ? std::move(*v) : std::move(fallback);
}

// For an element this is the text of all its descendants joined together, for an attribute its
// value. The library returns its own allocation, which is copied and then released with xmlFree.
std::string nodeText(const xmlNode* n) {
  if (!n) return {};
  xmlChar* t = xmlNodeGetContent(n);
  if (!t) return {};
  std::string out(C(t));
  xmlFree(t);
  return out;
}

// With no namespace given, xmlNewChild lets the element inherit the parent's. The document owns
// the result.
xmlNode* appendElement(xmlNode* parent, const char* name) { return xmlNewChild(parent, nullptr, X(name), nullptr); }

void setAttribute(xmlNode* n, const char* name, std::string_view value) {
  // The library expects valid UTF-8 ending in a zero byte. xmlSafeText also removes zero bytes
  // from the text, so the value is not cut short at one. An existing attribute of this name is
  // replaced.
  const std::string safe = xmlSafeText(value);
  xmlSetProp(n, X(name), X(safe.c_str()));
}

void appendText(xmlNode* n, std::string_view text) {
  const std::string safe = xmlSafeText(text);
  if (safe.empty()) return;
  // xmlAddChild may merge the new text into a text node that is already last and free the new one,
  // so its pointer is not kept. Escaping happens when the tree is serialized.
  xmlAddChild(n, xmlNewDocTextLen(n->doc, X(safe.c_str()), static_cast<int>(safe.size())));
}

namespace {
constexpr std::string_view kCDataOpen = "<![CDATA[";
constexpr std::string_view kCDataClose = "]]>";
// A run goes into CDATA only when that is shorter than escaping it and the
// run is this long per section it takes, so that reading a reply back never
// makes more than a node per so many bytes.
constexpr std::size_t kBytesPerSection = 256;

// Counts occurrences that do not overlap. `what` must not be empty, or the search would never
// advance.
std::size_t count(std::string_view s, std::string_view what) {
  std::size_t n = 0;
  for (auto at = s.find(what); at != std::string_view::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

// Writes the markup of a reply already made XML-safe to `out`, or only
// counts its bytes when `out` is null.
std::size_t replyMarkupOf(std::string_view safe, std::string* out) {
  std::size_t bytes = 0;
  // The counting pass and the writing pass both go through here, so the byte count cannot differ
  // from what is written.
  auto put = [&](std::string_view s) {
    bytes += s.size();
    if (out) out->append(s);
  };
  auto cdata = [&](std::string_view run) {
    put(kCDataOpen);
    // The end marker splits the section: "]]" closes it, ">" opens the next.
    for (auto at = run.find(kCDataClose); at != std::string_view::npos; at = run.find(kCDataClose)) {
      put(run.substr(0, at + 2));
      put(kCDataClose);
      put(kCDataOpen);
      // Removing up to and including "]]" leaves the ">" at the front, so the same marker is not
      // found again. For a]]>b the first section holds a]] and the second >b.
      run.remove_prefix(at + 2);
    }
    put(run);
    put(kCDataClose);
  };
  auto escaped = [&](std::string_view run) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
      // The ">" is escaped as well, because "]]>" may not stand in plain text.
      const char* ref = run[i] == '<' ? "&lt;" : run[i] == '>' ? "&gt;" : run[i] == '&' ? "&amp;" : nullptr;
      if (!ref) continue;
      put(run.substr(from, i - from));
      put(ref);
      from = i + 1;
    }
    put(run.substr(from));
  };
  // The common case: one section holds the whole reply whatever its length, without the comparison
  // of costs below. Empty text takes the loop instead and yields no markup.
  if (!safe.empty() && safe.find('\r') == std::string_view::npos && safe.find(kCDataClose) == std::string_view::npos) {
    cdata(safe);
    return bytes;
  }
  std::string_view rest = safe;
  for (;;) {
    // The text is split at carriage returns, which must stand outside CDATA: a bare one would be
    // read back as a line feed, and references are not recognised inside a section. The last run
    // has no return after it and ends the loop.
    const auto cr = rest.find('\r');
    const std::string_view run = rest.substr(0, cr);
    const std::size_t sections = 1 + count(run, kCDataClose);
    // What each way adds to the run's own bytes.
    const auto signs = static_cast<std::size_t>(std::count(run.begin(), run.end(), '<') +
                                                std::count(run.begin(), run.end(), '>'));
    const auto ampersands = static_cast<std::size_t>(std::count(run.begin(), run.end(), '&'));
    const std::size_t asCData = sections * (kCDataOpen.size() + kCDataClose.size());
    // A section costs 12 bytes, an escaped "<" or ">" adds 3 and an "&" adds 4. In a run of 600
    // bytes without an end marker, 5 signs cost 15 and choose CDATA, while 4 cost 12, which is no
    // gain, and are escaped. A run of 200 bytes is escaped whatever it holds.
    if (run.size() >= sections * kBytesPerSection && asCData < 3 * signs + 4 * ampersands)
      cdata(run);
    else
      escaped(run);
    if (cr == std::string_view::npos) break;
    put("&#13;");
    rest.remove_prefix(cr + 1);
  }
  return bytes;
}
}  // namespace

std::string replyMarkup(std::string_view text) {
  const std::string safe = xmlSafeText(text);
  std::string out;
  // The first pass only measures, so the second writes into a buffer reserved at the full length.
  out.reserve(replyMarkupOf(safe, nullptr));
  replyMarkupOf(safe, &out);
  return out;
}

// Gives the length replyMarkup would produce for the same text without building the string.
std::size_t replyMarkupBytes(std::string_view text) { return replyMarkupOf(xmlSafeText(text), nullptr); }

void appendReply(xmlNode* n, std::string_view text) {
  const std::string markup = replyMarkup(text);
  if (markup.empty()) return;
  // A text node under this name is written without escaping: the markup is
  // already what the file holds.
  xmlNode* raw = xmlNewDocTextLen(n->doc, X(markup.c_str()), static_cast<int>(markup.size()));
  if (!raw) return;
  // The name is set before the node is attached, because xmlAddChild merges neighbouring text
  // nodes of the same name; under the ordinary name this markup could join a node that is escaped
  // again on output.
  raw->name = xmlStringTextNoenc;
  xmlAddChild(n, raw);
}

std::string serialize(xmlDoc* doc) {
  xmlChar* mem = nullptr;
  int size = 0;
  // The format argument 0 keeps the library from adding indentation, which would become part of
  // the text. A failed dump leaves `mem` null and gives an empty string.
  xmlDocDumpFormatMemoryEnc(doc, &mem, &size, "UTF-8", 0);
  std::string out = mem ? std::string(C(mem), static_cast<std::size_t>(size)) : std::string();
  if (mem) xmlFree(mem);
  return out;
}

// ---- quiet errors

QuietXmlErrors::QuietXmlErrors()
    : oldStructured_(xmlStructuredError),
      oldStructuredContext_(xmlStructuredErrorContext),
      oldGeneric_(xmlGenericError),
      oldGenericContext_(xmlGenericErrorContext) {
  // The previous handlers were saved in the initializer list, before being replaced here. The
  // library now holds `this` as context, so the object must stay in place while it lives.
  initLibrary();
  xmlSetStructuredErrorFunc(this, &QuietXmlErrors::onStructured);
  xmlSetGenericErrorFunc(this, &QuietXmlErrors::onGeneric);
}

// Puts back what the constructor found. Nested instances must therefore end in the reverse order
// of their creation, or a handler pointing to a dead object would be restored.
QuietXmlErrors::~QuietXmlErrors() {
  xmlSetStructuredErrorFunc(oldStructuredContext_, oldStructured_);
  xmlSetGenericErrorFunc(oldGenericContext_, oldGeneric_);
}

void QuietXmlErrors::onStructured(void* self, xmlErrorPtr error) {
  auto* quiet = static_cast<QuietXmlErrors*>(self);
  // Only the first error is kept, as later ones are often consequences of it. For parser errors
  // libxml2 puts the column in int2.
  if (!quiet || !error || quiet->first_) return;
  quiet->first_ = Place{error->code, error->line, error->int2};
}

void QuietXmlErrors::onGeneric(void*, const char*, ...) {}

// ---- XPath

struct XPathFile::Context {
  xmlXPathContextPtr ctx = nullptr;
  xmlXPathObjectPtr result = nullptr;
  // Clears the pointer as well, so it can be called again before the next evaluation or from the
  // destructor.
  void freeResult() {
    if (result) xmlXPathFreeObject(result);
    result = nullptr;
  }
  ~Context() {
    freeResult();
    if (ctx) xmlXPathFreeContext(ctx);
  }
};

XPathFile::XPathFile(Platform& ui) : ui_(ui) {}
XPathFile::~XPathFile() { cleanup(); }

bool XPathFile::open(const std::string& path) {
  // The previous document goes first, so after a failed open the object is empty and does not
  // still answer for the old file.
  cleanup();
  const auto slash = path.rfind('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  // Files with these names are refused without an alert, unlike the failures below.
  if (last == "filelist" || last == ".filelist") return false;
  initLibrary();
  ParseFailure why = ParseFailure::None;
  std::size_t size = 0;
  doc_ = parseFileSafely(path, &why, &size);
  if (!doc_ && why == ParseFailure::TooLarge) {
    alertOk(ui_, fileTooLarge(path, size));
    return false;
  }
  if (!doc_) {
    alertOk(ui_, "Error: unable to parse file \"" + path + "\".");
    return false;
  }
  auto c = std::make_unique<Context>();
  c->ctx = xmlXPathNewContext(doc_.get());
  if (!c->ctx) {
    alertOk(ui_, "Error: unable to create new XPath context.");
    // Drops the document too, so an object never holds one without a context to query it.
    doc_.reset();
    return false;
  }
  c->ctx->error = quietStructured;
  ctx_ = std::move(c);
  return true;
}

bool XPathFile::evaluate(const std::string& expression) {
  if (!ctx_) return false;
  // Frees the previous result set. Nodes handed out earlier belong to the document and are not
  // freed with it.
  ctx_->freeResult();
  ctx_->result = xmlXPathEvalExpression(X(expression.c_str()), ctx_->ctx);
  if (!ctx_->result) {
    alertOk(ui_, "Error: unable to evaluate xpath expression \"" + expression + "\".");
    return false;
  }
  return true;
}

// Gives nullopt when the evaluation failed or no file is open, and an empty list when nothing
// matched or the expression yields something other than nodes, such as a number. The pointers stay
// usable until the next open or cleanup.
std::optional<std::vector<xmlNode*>> XPathFile::selectNodes(const std::string& expression) {
  if (!evaluate(expression)) return std::nullopt;
  std::vector<xmlNode*> out;
  const xmlNodeSetPtr set = ctx_->result->nodesetval;
  if (ctx_->result->type == XPATH_NODESET && set)
    for (int i = 0; i < set->nodeNr; ++i) out.push_back(set->nodeTab[i]);
  return out;
}

// Null covers a failed expression, no match and no open file alike; selectNodes tells the first
// from the second.
xmlNode* XPathFile::selectSingleNode(const std::string& expression) {
  std::optional<std::vector<xmlNode*>> nodes = selectNodes(expression);
  return nodes && !nodes->empty() ? nodes->front() : nullptr;
}

void XPathFile::cleanup() {
  // The XPath context refers to the document, so it is released before it.
  ctx_.reset();
  doc_.reset();
}

int XPathFile::count(const std::string& expression) {
  std::optional<std::vector<xmlNode*>> nodes = selectNodes(expression);
  // A failed expression also counts as 0.
  return nodes ? static_cast<int>(nodes->size()) : 0;
}

// A node without text gives an empty string; nullopt means that no node was found.
std::optional<std::string> XPathFile::text(const std::string& expression) {
  xmlNode* n = selectSingleNode(expression);
  if (!n) return std::nullopt;
  return nodeText(n);
}

const xmlNode* XPathFile::root() const { return doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr; }

std::string XPathFile::rootAttribute(const char* name) const {
  return doc_ ? attributeOr(xmlDocGetRootElement(doc_.get()), name) : std::string();
}

}  // namespace qbl::files
