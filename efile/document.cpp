#include "efile/document.h"

#include <array>
#include <cstring>

#include <libxml/parser.h>
#include <libxml/valid.h>
#include <libxml/xmlschemas.h>

#include "efile/fieldmaps.h"
#include "efile/reader.h"
#include "efile/x12.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"

namespace qbl::efile {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const char* cstr(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

std::string attr(xmlNode* n, const char* name) {
  xmlChar* v = xmlGetProp(n, X(name));
  if (!v) return {};
  std::string s = cstr(v);
  xmlFree(v);
  return s;
}
bool hasAttr(xmlNode* n, const char* name) { return xmlHasProp(n, X(name)) != nullptr; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}
std::string noBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
  return out;
}

xmlNode* firstElement(xmlNode* n) {
  for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}
xmlNode* nextElement(xmlNode* n) {
  for (xmlNode* c = n ? n->next : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}

// The element receiving the content of a code's template, by position.
xmlNode* insertionOf(xmlNode* root, int code) {
  auto path = [&](int firstSteps, int nexts) {
    xmlNode* n = root;
    for (int i = 0; i < firstSteps && n; ++i) n = firstElement(n);
    for (int i = 0; i < nexts && n; ++i) n = nextElement(n);
    return firstElement(n);
  };
  switch (code) {
    case 1: case 2: case 11: case 12: case 51: case 52:
      return path(3, 4);
    case 21: case 22: {
      xmlNode* n = nextElement(firstElement(root));
      n = firstElement(firstElement(n));
      return firstElement(nextElement(n));
    }
    case 31: case 32:
      return path(3, 5);
    case 3: case 53:
      return firstElement(root);
    case 13: case 23: case 33:
      return root;
    default:
      return nullptr;
  }
}

// A new element in the prefix's namespace. The templates declare the prefixes
// they use; an element whose prefix the template does not declare gets its own
// declaration, and a prefix without a namespace none, so the document stays
// readable.
xmlNode* newElement(xmlNode* parent, const std::string& prefix, const std::string& name) {
  xmlNode* x = xmlNewDocNode(parent->doc, nullptr, X(name.c_str()), nullptr);
  const std::string uri = getNS(prefix);
  xmlNs* ns = prefix.empty() ? nullptr : xmlSearchNs(parent->doc, parent, X(prefix.c_str()));
  if (!uri.empty() && (!ns || !ns->href || uri != cstr(ns->href))) ns = xmlNewNs(x, X(uri.c_str()), X(prefix.c_str()));
  if (ns) xmlSetNs(x, ns);
  return x;
}

void setText(xmlNode* n, const std::string& text) {
  xmlChar* esc = xmlEncodeSpecialChars(n->doc, X(text.c_str()));
  xmlNodeSetContent(n, esc);
  xmlFree(esc);
}

bool hasElementChildren(xmlNode* n) { return firstElement(n) != nullptr; }

void addChild(xmlNode* parent, xmlNode* x) {
  // A namespace declared on the new element itself moves with it; a borrowed
  // one is the template's.
  xmlAddChild(parent, x);
}

bool predicate(Engine& e, const std::string& name) { return x12(e, name).value_or("NO") == "YES"; }

void report(Walk& w, xmlNode* E, const std::string& message) {
  const std::string loc = attr(E, "fldLoc");
  if (!hasAttr(E, "fldLoc")) w.e.MsgBox("Can't find field location in XML file: " + attr(E, "name"));
  if (!w.finding) return;
  const auto comma = loc.find(',');
  if (comma != std::string::npos && loc.find(',', comma + 1) == std::string::npos)
    w.finding({message, loc.substr(0, comma), loc.substr(comma + 1)});
  else
    w.finding({message, loc, {}});
}

void addReturnLines(Walk& w, xmlNode* P, const std::string& prefix, const std::string& name) {
  for (const RecordLine& l : efileRecord(w.e)) {
    xmlNode* X = newElement(P, prefix, name);
    addChild(P, X);
    xmlNode* code = newElement(X, "comm", "FieldCode");
    addChild(X, code);
    setText(code, l.code);
    xmlNode* value = newElement(X, "comm", "FieldValue");
    addChild(X, value);
    setText(value, l.value);
  }
}

int whole(const std::string& s, bool& ok) {
  ok = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 9;
  return ok ? std::stoi(s) : 0;
}

}  // namespace

std::string getNS(std::string_view prefix) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kTable{{
      {"comm", "/xmlns/comm/2017/1-0-0"},
      {"netfile", "/xmlns/netfile/2017/1-0-0"},
      {"sdt", "/xmlns/sdt/2-0-0"},
      {"sfd", "/xmlns/sfd/2017/1-0-0"},
      {"t1", "/xmlns/t1/2017/1-0-0"},
      {"tp", "/xmlns/tp/2017/1-0-0"},
  }};
  for (const auto& [p, path] : kTable)
    if (p == prefix) return "http://www.cra-arc.gc.ca" + std::string(path);
  return {};
}

std::optional<DocumentFiles> documentFiles(int code) {
  switch (code / 10) {
    case 0: return DocumentFiles{"xml.xml", "efile.xml", "xsd/efile.xsd", "wservice/soap.xml"};
    case 1:
      return DocumentFiles{"xmlT1135.xml", "efileT1135.xml", "xsd/ForeignIncomeVerificationStatement.xsd",
                           "wservice/soapT1135.xml"};
    case 2: return DocumentFiles{"xmlT1013.xml", "efileT1013.xml", "xsd/crat1013.xsd", "wservice/soapT1013.xml"};
    case 3: return DocumentFiles{"xmlPAD.xml", "PAD.xml", "xsd/pad.xsd", "wservice/soapPAD.xml"};
    case 5: return DocumentFiles{"xmlReFile.xml", "ReFile.xml", "xsd/efile.xsd", "wservice/soapReFile.xml"};
    default: return std::nullopt;
  }
}

std::string helpDir(const Engine& e) { return e.dataDir() + "/config/HelpFiles/"; }

LoadedMap readMap(Engine& e, const std::string& path) {
  LoadedMap out;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    e.MsgBox("Failed to allocate parser context\n");
    return out;
  }
  // The map's own internal document type only: no network, no entities.
  xmlDoc* doc = xmlCtxtReadFile(ctxt, path.c_str(), nullptr,
                                XML_PARSE_DTDVALID | XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR |
                                    XML_PARSE_NOWARNING);
  if (!doc) {
    e.MsgBox("Failed to parse " + path + "\n");
  } else if (!ctxt->valid) {
    e.MsgBox("Failed to validate " + path);
    xmlFreeDoc(doc);
  } else {
    out.doc.reset(doc);
    out.root = xmlDocGetRootElement(doc);
  }
  xmlFreeParserCtxt(ctxt);
  return out;
}

LoadedTemplate readTemplate(Engine& e, const std::string& path, int code) {
  LoadedTemplate out;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    e.MsgBox("Failed to allocate parser context\n");
    return out;
  }
  xmlDoc* doc = xmlCtxtReadFile(ctxt, path.c_str(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeParserCtxt(ctxt);
  if (!doc) {
    e.MsgBox("Failed to parse " + path + "\n");
    return out;
  }
  out.doc.reset(doc);
  out.insertion = insertionOf(xmlDocGetRootElement(doc), code);
  // A template without the element cannot receive a document: it fails closed.
  if (!out.insertion) {
    e.MsgBox("Failed to parse " + path + "\n");
    out.doc.reset();
  }
  return out;
}

std::string getNodeValue(Engine& e, std::string_view expr) {
  if (expr.starts_with("$")) {
    const std::string name(trimmed(expr.substr(1)));
    return x12(e, name).value_or(std::string());
  }
  if (expr.starts_with("(") && expr.size() >= 2) {
    const std::string_view inner = expr.substr(1, expr.size() - 2);
    const auto comma = inner.find(',');
    const std::string field = noBlanks(inner.substr(0, comma));
    const std::string form = comma == std::string_view::npos ? std::string() : noBlanks(inner.substr(comma + 1));
    const FormBase* t = e.current().form(form);
    const FormData* c = t ? t->copy(0) : nullptr;
    const FieldData* f = c ? c->field(field) : nullptr;
    if (!f) return {};
    const Value v = f->fieldRoundValue();
    if (v.isText()) return v.text;
    if (v.isNum()) return efileWhole(v.num);
    return {};
  }
  return std::string(expr);
}

void createXML2(Walk& w, xmlNode* E, xmlNode* P) {
  if (!E || !P) return;
  for (xmlNode* C = E->children; C; C = C->next) {
    if (C->type == XML_ELEMENT_NODE) {
      const std::string prefix = attr(C, "group"), name = attr(C, "name");
      const std::string required = attr(C, "required");
      xmlNode* X = newElement(P, prefix, name);
      // Children are walked with X in the tree, so they see its namespaces.
      addChild(P, X);
      auto keepIfFilled = [&] {
        if (!hasElementChildren(X) && !(X->children && X->children->type == XML_TEXT_NODE)) {
          xmlUnlinkNode(X);
          xmlFreeNode(X);
        }
      };
      if (required.starts_with("C:")) {
        if (!predicate(w.e, std::string(trimmed(std::string_view(required).substr(2))))) {
          xmlUnlinkNode(X);
          xmlFreeNode(X);
          continue;
        }
        if (C->children) createXML2(w, C, X);
        if (prefix == "sfd" && name == "SelectedFinancialData") {
          xmlUnlinkNode(X);
          xmlFreeNode(X);
          continue;
        }
        keepIfFilled();
      } else if (required == "O") {
        if (C->children) createXML2(w, C, X);
        keepIfFilled();
      } else if (prefix == "comm" && name == "ReturnLine") {
        xmlUnlinkNode(X);
        xmlFreeNode(X);
        addReturnLines(w, P, prefix, name);
      } else {
        if (C->children) createXML2(w, C, X);
      }
      continue;
    }
    if (C->type != XML_TEXT_NODE && C->type != XML_COMMENT_NODE && C->type != XML_CDATA_SECTION_NODE) continue;
    const std::string text = C->content ? cstr(C->content) : "";
    if (noBlanks(text).empty()) continue;
    const std::string value = getNodeValue(w.e, text);
    const std::string required = attr(E, "required");
    if (!value.empty()) {
      setText(P, value);
      bool okMin = false, okMax = false;
      const int minLen = whole(attr(E, "minLen"), okMin), maxLen = whole(attr(E, "maxLen"), okMax);
      if (okMin && okMax) {
        const int len = static_cast<int>(xmlUTF8Strlen(X(value.c_str())));
        if (len < minLen || len > maxLen)
          report(w, E,
                 "Invalid field length " + attr(E, "name") + ":" + std::to_string(len) +
                     ".\nThe valid length is between " + std::to_string(minLen) + " and " + std::to_string(maxLen) +
                     ".");
      }
    } else if (required == "M" || required.starts_with("C")) {
      if (!hasAttr(E, "errMsg")) w.e.MsgBox("Can't find error message in XML file: " + attr(E, "name"));
      report(w, E, "Mandatory field is missing: " + attr(E, "errMsg"));
    }
  }
}

namespace {
// Verdicts only: a schema message can quote the document's values (a SIN).
void quiet(void*, xmlErrorPtr) {}
}  // namespace

int validateText(const std::string& documentText, const std::string& schemaPath) {
  xmlDoc* schemaDoc = xmlReadFile(schemaPath.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!schemaDoc) return -1;
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewDocParserCtxt(schemaDoc);
  if (!pc) {
    xmlFreeDoc(schemaDoc);
    return -2;
  }
  xmlSchemaSetParserStructuredErrors(pc, quiet, nullptr);
  xmlSchemaPtr schema = xmlSchemaParse(pc);
  xmlSchemaFreeParserCtxt(pc);
  if (!schema) {
    xmlFreeDoc(schemaDoc);
    return -3;
  }
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
  int result = -4;
  if (vc) {
    xmlSchemaSetValidStructuredErrors(vc, quiet, nullptr);
    xmlDoc* doc = xmlReadMemory(documentText.data(), static_cast<int>(documentText.size()), "body.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
      result = -5;
    } else {
      result = xmlSchemaValidateDoc(vc, doc) == 0 ? 1 : 0;
      xmlFreeDoc(doc);
    }
    xmlSchemaFreeValidCtxt(vc);
  }
  xmlSchemaFree(schema);
  xmlFreeDoc(schemaDoc);
  return result;
}

std::string xmlDocToString(const xmlDoc* doc) {
  if (!doc) return "(null)";
  xmlChar* buf = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(const_cast<xmlDoc*>(doc), &buf, &size, "utf-8");
  std::string out = buf ? std::string(cstr(buf), static_cast<std::size_t>(size)) : std::string();
  xmlFree(buf);
  return out;
}

std::string documentText(const xmlDoc* doc) {
  if (!doc) return {};
  xmlChar* buf = nullptr;
  int size = 0;
  const char* enc = doc->encoding ? cstr(doc->encoding) : "UTF-8";
  xmlDocDumpFormatMemoryEnc(const_cast<xmlDoc*>(doc), &buf, &size, enc, 1);
  std::string out = buf ? std::string(cstr(buf), static_cast<std::size_t>(size)) : std::string();
  xmlFree(buf);
  return out;
}

}  // namespace qbl::efile
