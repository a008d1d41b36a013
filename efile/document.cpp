/*
 * Fills an XML template by walking a field map, a second XML tree whose elements name the output
 * elements and whose text holds value expressions. The map and the template are loaded first.
 * createXML2 then walks the return's map and hands T1135 categories to createXMLT1135 and the
 * statements to createXMLSFD1. Both of those run createXMLSFD2, which reads one form copy instead
 * of the whole return. The Walk passed along carries the engine, the receiver of findings and the
 * limit flag, while a file-level counter tracks commodity tables within a copy. Serializing and
 * schema validation are separate steps on the result.
 */
#include "efile/document.h"

#include <array>
#include <cstdio>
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
#include "engine/formsfd.h"
#include "engine/taxpayer.h"
#include "forms/federal/foreignproperty.h"
#include "forms/statements/agridata.h"
#include "forms/statements/statementdata.h"
#include "engine/characters.h"

namespace qbl::efile {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const char* cstr(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// xmlGetProp returns an allocated copy, so it is copied again and freed here. An absent attribute
// and an empty one both come back as "", so callers that must tell them apart ask hasAttr.
std::string attr(xmlNode* n, const char* name) {
  xmlChar* v = xmlGetProp(n, X(name));
  if (!v) return {};
  std::string s = cstr(v);
  xmlFree(v);
  return s;
}
bool hasAttr(xmlNode* n, const char* name) { return xmlHasProp(n, X(name)) != nullptr; }

// The result is a view into the argument's characters, so it must not outlive them; callers that
// keep the text wrap it in a std::string at once.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}
// Blanks inside the text go too, not just those at the ends: "( a , b )" becomes "(a,b)". That
// makes names compare equal however the map spaces them.
std::string noBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
  return out;
}

// Null in gives null out, here and in nextElement, so steps can be chained and checked once at the
// end. Text and comment nodes are passed over, so they do not shift the positions insertionOf
// counts.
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
  // Goes down firstSteps levels by first element child, then across nexts siblings, and returns
  // the first element child of where it lands. path(3, 4) is the first child of the fifth element
  // on the third level. A tree that is too short gives null.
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
      // From the root's second element child, down two levels, one sibling across, then its first
      // child. Each step passes a null on, so a template of another shape ends as null and
      // readTemplate rejects it.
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
  // The node belongs to the parent's document but is not linked into the tree yet; the caller does
  // that with addChild.
  xmlNode* x = xmlNewDocNode(parent->doc, nullptr, X(name.c_str()), nullptr);
  const std::string uri = getNS(prefix);
  // The search climbs from parent through its ancestors, so parent must already be in the tree for
  // the template's declarations to be found. This is why callers attach an element before they
  // create its children.
  xmlNs* ns = prefix.empty() ? nullptr : xmlSearchNs(parent->doc, parent, X(prefix.c_str()));
  // A prefix that is bound to a different URI counts as undeclared: the element then carries its
  // own declaration, which overrides the outer one for itself and its descendants.
  if (!uri.empty() && (!ns || !ns->href || uri != cstr(ns->href))) ns = xmlNewNs(x, X(uri.c_str()), X(prefix.c_str()));
  if (ns) xmlSetNs(x, ns);
  return x;
}

void setText(xmlNode* n, const std::string& text) {
  // xmlNodeSetContent parses entity references in its argument, so "A & B" has to go in as "A
  // &amp; B" to come out as the same text. The call replaces any content the node had. The escaped
  // copy is ours to free.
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

// A name x12 has no value for counts as "NO", so the element that depends on it is dropped.
bool predicate(Engine& e, const std::string& name) { return x12(e, name).value_or("NO") == "YES"; }

void report(Walk& w, xmlNode* E, const std::string& message) {
  const std::string loc = attr(E, "fldLoc");
  // The alert appears even when nobody receives findings, since a missing fldLoc is a matter of
  // the map and not of the return.
  if (!hasAttr(E, "fldLoc")) w.e.MsgBox("Can't find field location in XML file: " + attr(E, "name"));
  if (!w.finding) return;
  const auto comma = loc.find(',');
  // Exactly one comma splits the location into field and form: "a,b" gives field "a" on form "b".
  // With no comma, or with two or more, the whole text is the field and the form stays empty.
  if (comma != std::string::npos && loc.find(',', comma + 1) == std::string::npos)
    w.finding({message, loc.substr(0, comma), loc.substr(comma + 1)});
  else
    w.finding({message, loc, {}});
}

void addReturnLines(Walk& w, xmlNode* P, const std::string& prefix, const std::string& name) {
  for (const RecordLine& l : efileRecord(w.e)) {
    xmlNode* X = newElement(P, prefix, name);
    // Attached before its children are created, so that they find the namespaces in scope. The
    // local X hides the conversion function of the same name inside this loop.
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
  // Digits only and at most eight of them, so the largest value is 99999999 and std::stoi can
  // neither throw nor overflow. An absent attribute arrives as "" and leaves ok false, which is
  // how a missing limit is told from a limit of 0.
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
  // An unknown or empty prefix falls through to "", which newElement takes as "declare nothing".
  for (const auto& [p, path] : kTable)
    if (p == prefix) return "http://www.cra-arc.gc.ca" + std::string(path);
  return {};
}

std::optional<DocumentFiles> documentFiles(int code) {
  // The tens digit alone selects the row, so a method and its body code share their files: 11, 12
  // and 13 all give the T1135 set. Codes in the forties and from 60 up have none.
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

// Ends with a slash, so callers append a file name directly.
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
  // A map that is not well formed gives no document at all, while one that breaks its document
  // type still gives a tree, which has to be freed here. The verdict sits in the parser context,
  // so the context is released only after both tests.
  if (!doc) {
    e.MsgBox("Failed to parse " + path + "\n");
  } else if (!ctxt->valid) {
    e.MsgBox("Failed to validate " + path);
    xmlFreeDoc(doc);
  } else {
    out.doc.reset(doc);
    // root points into the tree that doc owns, so the LoadedMap must stay alive for as long as the
    // map is being walked.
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
  // Unlike a map, a template is not validated against a document type; finding the insertion
  // element is the check on its shape.
  xmlDoc* doc = xmlCtxtReadFile(ctxt, path.c_str(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeParserCtxt(ctxt);
  if (!doc) {
    e.MsgBox("Failed to parse " + path + "\n");
    return out;
  }
  out.doc.reset(doc);
  // Borrowed from the tree in out.doc. On failure both members are null, so a caller can test
  // either one.
  out.insertion = insertionOf(xmlDocGetRootElement(doc), code);
  // A template without the element cannot receive a document: it fails closed.
  if (!out.insertion) {
    e.MsgBox("Failed to parse " + path + "\n");
    out.doc.reset();
  }
  return out;
}

std::string getNodeValue(Engine& e, std::string_view expr) {
  // Three kinds of expression: "$name" asks x12, "(field, form)" reads a field of the form's first
  // copy on the current return, and anything else is literal text that goes into the document as
  // it stands.
  if (expr.starts_with("$")) {
    const std::string name(trimmed(expr.substr(1)));
    return x12(e, name).value_or(std::string());
  }
  if (expr.starts_with("(") && expr.size() >= 2) {
    // The first and last characters are cut off as the parentheses, so "(a, b)" leaves field "a"
    // and form "b". Without a comma, substr(0, npos) takes everything as the field and the form
    // name is empty.
    const std::string_view inner = expr.substr(1, expr.size() - 2);
    const auto comma = inner.find(',');
    const std::string field = noBlanks(inner.substr(0, comma));
    const std::string form = comma == std::string_view::npos ? std::string() : noBlanks(inner.substr(comma + 1));
    const FormBase* t = e.current().form(form);
    const FormData* c = t ? t->copy(0) : nullptr;
    const FieldData* f = c ? c->field(field) : nullptr;
    // A missing form, copy or field reads as an empty value. The caller then decides from the
    // element's "required" whether that is worth a finding.
    if (!f) return {};
    const Value v = f->fieldRoundValue();
    if (v.isText()) return v.text;
    if (v.isNum()) return efileWhole(v.num);
    return {};
  }
  return std::string(expr);
}

int t1135Category(std::string_view element) {
  // Categories number from 1, so 0 is free to mean "an ordinary element" in createXML2.
  for (const foreignproperty::Category& c : foreignproperty::categories())
    if (element == c.group) return c.number;
  return 0;
}

void createXMLT1135(Walk& w, xmlNode* P, int n) {
  // The number becomes part of the map file names, so one outside 1 to 7 is refused before a file
  // is looked for.
  if (n < 1 || n > 7 || !P) return;
  Taxpayer& t = w.e.current();
  const std::string number = std::to_string(n);
  auto fill = [&](const std::string& file, const FormData& copy) {
    // The map can be released after each fill, because the output elements are new nodes of P's
    // document and share nothing with the map's tree.
    const LoadedMap m = readMap(w.e, helpDir(w.e) + file + ".xml");
    if (m.root) createXMLSFD2(w, m.root, P, copy);
  };
  const FormBase* statement = t.form("T1135");
  const FormData* own = statement && !statement->internalField ? statement->copy(0) : nullptr;
  // The calls append to P, so their order is the order in the document: for category 3 the maps
  // are T1135_13, then T1135A_3 for each worksheet copy, then T1135_23. Without a statement copy
  // the first and last are skipped and the worksheets are still written.
  if (own) fill("T1135_1" + number, *own);
  // The worksheet map is read once for all the copies it fills.
  if (const FormBase* sheet = t.form("T1135A");
      sheet && !sheet->internalField && w.e.formUsed("T1135A") && !sheet->formDatas.empty()) {
    const LoadedMap m = readMap(w.e, helpDir(w.e) + "T1135A_" + number + ".xml");
    if (m.root)
      for (const FormData* c : sheet->formDatas) createXMLSFD2(w, m.root, P, *c);
  }
  if (own) fill("T1135_2" + number, *own);
}

void createXML2(Walk& w, xmlNode* E, xmlNode* P) {
  // E is a map element and P the output element made for it. E's element children become children
  // of P; its text is an expression whose value becomes P's content.
  if (!E || !P) return;
  for (xmlNode* C = E->children; C; C = C->next) {
    if (C->type == XML_ELEMENT_NODE) {
      const std::string prefix = attr(C, "group"), name = attr(C, "name");
      const std::string required = attr(C, "required");
      xmlNode* X = newElement(P, prefix, name);
      // Children are walked with X in the tree, so they see its namespaces.
      addChild(P, X);
      // Removes X again when the walk put neither an element nor text into it. A node has to be
      // unlinked before it is freed, or the parent would keep a dangling pointer.
      auto keepIfFilled = [&] {
        if (!hasElementChildren(X) && !(X->children && X->children->type == XML_TEXT_NODE)) {
          xmlUnlinkNode(X);
          xmlFreeNode(X);
        }
      };
      if (required.starts_with("C:")) {
        // "C:name" makes the element conditional: the part after the two characters is put to x12,
        // and any answer but "YES" takes the element out with everything the map has below it.
        if (!predicate(w.e, std::string(trimmed(std::string_view(required).substr(2))))) {
          xmlUnlinkNode(X);
          xmlFreeNode(X);
          continue;
        }
        // A property category of the T1135 document: filled from its own
        // specifications, copy by copy.
        if (const int n = t1135Category(name)) {
          createXMLT1135(w, X, n);
          keepIfFilled();
          continue;
        }
        if (C->children) createXML2(w, C, X);
        // X is discarded here with anything its children produced. The statements' groups go
        // straight into P, one group per walked map, and are left out when preBankrupt on the
        // APPENDIX form is filled in.
        if (prefix == "sfd" && name == "SelectedFinancialData") {
          xmlUnlinkNode(X);
          xmlFreeNode(X);
          if (w.e.getText("preBankrupt", "APPENDIX").empty()) createXMLSFD1(w, P);
          continue;
        }
        keepIfFilled();
      } else if (required == "O") {
        if (C->children) createXML2(w, C, X);
        keepIfFilled();
      } else if (prefix == "comm" && name == "ReturnLine") {
        // The placeholder makes way for one element per filed line, all of them children of P. The
        // lines are appended where the walk stands, so they keep the map's position among the
        // siblings.
        xmlUnlinkNode(X);
        xmlFreeNode(X);
        addReturnLines(w, P, prefix, name);
      } else {
        // Elements that are neither conditional nor optional stay in the document even when empty;
        // a missing mandatory value is reported, not removed.
        if (C->children) createXML2(w, C, X);
      }
      continue;
    }
    if (C->type != XML_TEXT_NODE && C->type != XML_COMMENT_NODE && C->type != XML_CDATA_SECTION_NODE) continue;
    const std::string text = C->content ? cstr(C->content) : "";
    // Whitespace between the map's elements is not an expression, and without this test it would
    // be reported as a missing value.
    if (noBlanks(text).empty()) continue;
    const std::string value = getNodeValue(w.e, text);
    const std::string required = attr(E, "required");
    if (!value.empty()) {
      // The value is written before its length is checked, so a value that is too long or too
      // short still reaches the document and the finding is the only sign of it.
      setText(P, value);
      bool okMin = false, okMax = false;
      const int minLen = whole(attr(E, "minLen"), okMin), maxLen = whole(attr(E, "maxLen"), okMax);
      // Both limits must be plain numbers for the check to run. With minLen 1 and maxLen 9, a
      // length of 9 passes and 10 gives a finding.
      if (okMin && okMax) {
        const int len = static_cast<int>(charLength(value));
        if (len < minLen || len > maxLen)
          report(w, E,
                 "Invalid field length " + attr(E, "name") + ":" + std::to_string(len) +
                     ".\nThe valid length is between " + std::to_string(minLen) + " and " + std::to_string(maxLen) +
                     ".");
      }
    } else if (required == "M" || required.starts_with("C")) {
      // Reached for "M" and for conditional elements whose condition held, since the others were
      // removed before their text was walked. Optional elements and those with no "required" stay
      // silent.
      if (!hasAttr(E, "errMsg")) w.e.MsgBox("Can't find error message in XML file: " + attr(E, "name"));
      report(w, E, "Mandatory field is missing: " + attr(E, "errMsg"));
    }
  }
}

// ---- the statements' selected financial data

namespace {

struct PassForm {
  std::string_view prefix;
  int pass;
};
// Longest prefixes first: "T5013A_" and "T5013_" are not "T5013".
constexpr PassForm kPassForms[] = {
    {"T5013A_", 1}, {"T5013_", 1}, {"T5013", 1}, {"T776", 1}, {"T2125", 1}, {"T2121", 1},
    {"T2042", 1},   {"T1163", 1},  {"T1164", 1}, {"T1273", 1}, {"T1274", 1},
    {"T777", 2},    {"TL2", 2},    {"T2091(IND)", 2}, {"T1255", 2},
};

const PassForm* passFormOf(std::string_view form) {
  // The first matching prefix wins, so a form name may carry a suffix after it. The pointer goes
  // into a constant table and stays valid for the whole run.
  for (const PassForm& p : kPassForms)
    if (form.starts_with(p.prefix)) return &p;
  return nullptr;
}

// Reads the stored value, where roundedText reads the field's rounding one. It serves for switches
// such as "netfile", "part1" and "CAIS", and a missing field reads as "".
std::string fieldText(const FormData& c, std::string_view name) {
  const FieldData* f = c.field(name);
  if (!f) return {};
  const Value v = f->fieldValue();
  return v.isNum() ? efileWhole(v.num) : v.text;
}

// A field's value as the statement maps read it: text unchanged, a number
// rounded, "%.0f".
std::string roundedText(const FormData* c, std::string_view name) {
  const FieldData* f = c ? c->field(name) : nullptr;
  if (!f) return {};
  const Value v = f->fieldRoundValue();
  if (v.isText()) return v.text;
  return v.isNum() ? efileWhole(v.num) : std::string();
}

// "$name": the copy's accessor; "$name,N" the member "name:" with the row N,
// which only the AgriStability statements offer.
std::optional<statements::Answer> accessorOf(Engine& e, const FormData& copy, std::string_view expr) {
  const std::string name = noBlanks(expr);
  // Refused here, before callMapMember is asked, for a copy that is neither an AgriStability
  // statement nor a T1135A worksheet.
  if (name.find(',') != std::string::npos && !statements::isAgriStatement(copy.formName()) &&
      copy.formName() != "T1135A") {
    e.MsgBox("Undefined function " + name + " on form " + copy.formName());
    return std::nullopt;
  }
  return statements::callMapMember(copy, name);
}

// A row's value expression: the accessor's text, the copy's own field (the
// part before a comma), or the expression itself.
std::string rowValue(Engine& e, const FormData& copy, const std::string& expr) {
  if (expr.starts_with("$")) {
    const auto a = accessorOf(e, copy, std::string_view(expr).substr(1));
    return a ? a->shown() : std::string();
  }
  if (expr.starts_with("(")) {
    // The count is the position of the first comma or closing parenthesis less one: in "(abc,T1)"
    // the comma is at 4, so 3 characters, "abc", are taken. The form name after the comma is
    // ignored, and the field is read on this copy.
    const std::string inner = noBlanks(std::string_view(expr).substr(1, expr.find_first_of(",)") - 1));
    return roundedText(&copy, inner);
  }
  return expr;
}

// Compares text, not numbers, so the listed spellings of zero are what counts as no value.
bool noValue(const std::string& v) { return v.empty() || v == "0" || v == "0.00" || v == "-0" || v == "-0.00"; }

std::string mapByCode(const FormData& copy, const char* const (&names)[5]) {
  // The copy's own accessor says which income the copy files.
  const auto answer = statements::callAccessor(copy, "business_code");
  const int code = leadingInt(answer ? answer->text : std::string());
  // Codes 1 to 5 index the names from 0, so code 2 with the T5013 names gives "T5013B". Any other
  // code gives "", which statementMapName turns into no map.
  return code >= 1 && code <= 5 ? names[code - 1] : std::string();
}

void reportStatement(Walk& w, xmlNode* E, const FormData& S, const std::string& message) {
  if (!hasAttr(E, "fldLoc")) w.e.MsgBox("Can't find field location in XML file: " + attr(E, "name"));
  if (!w.finding) return;
  const std::string loc = attr(E, "fldLoc");
  const auto comma = loc.find(',');
  // A location with one comma names its own form, so no copy goes along. Otherwise the field
  // belongs to the copy being walked, and S is passed so that the finding leads to that copy and
  // not to the first one.
  if (comma != std::string::npos && loc.find(',', comma + 1) == std::string::npos)
    w.finding({message, loc.substr(0, comma), loc.substr(comma + 1), nullptr});
  else
    w.finding({message, loc, {}, &S});
}

void addStatementLines(Walk& w, xmlNode* P, const std::string& prefix, const std::string& name, const FormData& S) {
  for (const StatementLine& l : statementLines(w.e, S)) {
    xmlNode* L = newElement(P, prefix, name);
    addChild(P, L);
    xmlNode* code = newElement(L, "comm", "FieldCode");
    addChild(L, code);
    setText(code, l.code);
    xmlNode* value = newElement(L, "comm", "FieldValue");
    addChild(L, value);
    // An empty value comes from a row whose type statementLines did not know; its FieldValue
    // element is kept but stays empty.
    if (!l.value.empty()) setText(value, l.value);
  }
}

// The commodity selector: reset before each copy of the forms with commodity
// tables, raised at each "Commodity" element; 1 reads the sale table.
int commodityType = 0;

void addCommodities(Walk& w, xmlNode* P, const std::string& prefix, const std::string& name, const FormData& S) {
  // The first "Commodity" element of a copy's map finds the counter at 1 and lists the sales; a
  // later one finds it higher and lists the purchases. The map's order of these elements therefore
  // decides which table lands where.
  for (const CommodityLine& l : commodityLines(w.e, S, commodityType == 1)) {
    xmlNode* K = newElement(P, prefix, name);
    addChild(P, K);
    xmlNode* c = newElement(K, "sfd", "CommodityCode");
    addChild(K, c);
    setText(c, l.code);
    xmlNode* a = newElement(K, "sfd", "CommodityAmount");
    addChild(K, a);
    setText(a, l.amount);
  }
}

}  // namespace

int statementPass(std::string_view form) {
  const PassForm* p = passFormOf(form);
  return p ? p->pass : 0;
}

bool statementFiled(const FormData& copy) {
  const int pass = statementPass(copy.formName());
  // The form's pass and the copy's switch must agree: a T2125 copy is filed with "1" and a T777
  // copy with "2". The test for 0 keeps out a form of no pass whose field happens to hold "0".
  return pass != 0 && fieldText(copy, "netfile") == std::to_string(pass);
}

std::optional<std::string> statementMapName(const FormData& copy) {
  static const char* const kT5013[] = {"T5013R", "T5013B", "T5013P", "T5013FI", "T5013FA"};
  static const char* const kT5013s[] = {"T5-13R", "T5-13B", "T5-13P", "T5-13FI", "T5-13FA"};
  static const char* const kT5013A[] = {"T5-13AR", "T5-13AB", "T5-13AP", "T5-13AFI", "T5-13AFA"};
  const PassForm* p = passFormOf(copy.formName());
  if (!p) return std::nullopt;
  std::string map;
  // A T2125 copy takes the "B" map as soon as its part1 field holds anything, and the "P" map
  // otherwise. The T5013 family goes by income code, and the remaining forms use their table
  // prefix as the map name, whatever suffix the form name has.
  if (p->prefix == "T2125") map = fieldText(copy, "part1").empty() ? "T2125P" : "T2125B";
  else if (p->prefix == "T5013") map = mapByCode(copy, kT5013);
  else if (p->prefix == "T5013_") map = mapByCode(copy, kT5013s);
  else if (p->prefix == "T5013A_") map = mapByCode(copy, kT5013A);
  else map = std::string(p->prefix);
  if (map.empty()) return std::nullopt;
  return map;
}

std::vector<std::string> statementMaps(const FormData& copy) {
  std::vector<std::string> maps;
  if (const auto m = statementMapName(copy)) maps.push_back(*m);
  const std::string_view form = copy.formName();
  // The supplement comes on top of the copy's own map, so such a copy yields two maps and counts
  // as two sources in createXMLSFD1.
  if ((form.starts_with("T1273") || form.starts_with("T1274")) && fieldText(copy, "CAIS") == "3")
    maps.push_back("CAIS");
  return maps;
}

std::vector<CommodityLine> commodityLines(Engine& e, const FormData& S, bool sale) {
  std::vector<CommodityLine> out;
  const auto* sfd = dynamic_cast<const FormDataSFD*>(&S);
  // Copies that are not of the financial-data kind have no row tables and give an empty list, not
  // an error.
  if (!sfd) return out;
  const int count = sale ? sfd->commoditySaleCount : sfd->commodityPurchaseCount;
  for (int row = 0; row < count; ++row) {
    const std::string& codeExpr = sale ? sfd->getCommoditySaleFieldName(row) : sfd->getCommodityPurchaseFieldName(row);
    const std::string& type = sale ? sfd->getCommoditySaleFieldType(row) : sfd->getCommodityPurchaseFieldType(row);
    const std::string& amountExpr =
        sale ? sfd->getCommoditySaleFieldValueType(row) : sfd->getCommodityPurchaseFieldValueType(row);
    const std::string amount = rowValue(e, S, amountExpr);
    // A row needs both an amount and a code. The amount is evaluated first, so the code of an
    // unused row is never asked for.
    if (amount.empty() || amount == "0" || amount == "0.00") continue;
    const std::string code = rowValue(e, S, codeExpr);
    if (code.empty() || code == "0" || code == "0.00") continue;
    std::string value;
    if (type == "N" || type == "$") {
      value = efileWhole(leadingNumber(amount));
    } else if (type == "$/C") {
      // "$/C" rows are filed in cents, so an amount of 12.5 goes out as 1250, where "N" and "$"
      // rows are rounded to a whole number.
      value = efileWhole(leadingNumber(amount) * 100);
    } else {
      e.MsgBox("Wrong format " + type + " found in field: " + codeExpr);
      // The row is dropped after the alert, whereas statementLines keeps a row of unknown type
      // with an empty value.
      continue;
    }
    char digits[16];
    // Pads with zeros to three digits, so 7 becomes "007"; a longer code keeps all its digits.
    // Sixteen characters hold any int.
    std::snprintf(digits, sizeof digits, "%03d", leadingInt(code));
    out.push_back({digits, value});
  }
  return out;
}

std::vector<StatementLine> statementLines(Engine& e, const FormData& copy) {
  std::vector<StatementLine> out;
  const auto* sfd = dynamic_cast<const FormDataSFD*>(&copy);
  if (!sfd) return out;
  for (int row = 0; row < sfd->fieldCount; ++row) {
    const std::string& type = sfd->getNetfileFieldType(row);
    const std::string& code = sfd->getNetfileFieldName(row);
    const std::string value = rowValue(e, copy, sfd->getNetfileFieldValueType(row));
    if (noValue(value)) continue;
    // Type "A" is text and is passed on unchanged; the numeric types go through leadingNumber and
    // come out as whole numbers.
    if (type == "A") {
      out.push_back({code, value});
    } else if (type == "N" || type == "$") {
      out.push_back({code, efileWhole(leadingNumber(value))});
    } else if (type == "$/C") {
      out.push_back({code, efileWhole(leadingNumber(value) * 100)});
    } else {
      e.MsgBox("Wrong format " + type + " found in field: " + code);
      out.push_back({code, {}});
    }
  }
  return out;
}

std::string getNodeValueSFD(Engine& e, std::string_view expr, const FormData& copy) {
  if (expr.starts_with("$")) {
    const auto a = accessorOf(e, copy, expr.substr(1));
    return a ? a->shown() : std::string();
  }
  if (expr.starts_with("(") && expr.size() >= 2) {
    const std::string_view inner = expr.substr(1, expr.size() - 2);
    const auto comma = inner.find(',');
    const std::string field = noBlanks(inner.substr(0, comma));
    // "(field)" reads the copy being filed, while "(field, form)" reads the first copy of another
    // form on the current return. roundedText accepts a null copy, so an absent form simply gives
    // "".
    if (comma == std::string_view::npos) return roundedText(&copy, field);
    const FormBase* t = e.current().form(noBlanks(inner.substr(comma + 1)));
    return roundedText(t ? t->copy(0) : nullptr, field);
  }
  return std::string(expr);
}

namespace {
// The member a map element names (as its condition or its value) that the
// copy's form does not offer; empty when there is none.
std::string missingMember(const FormData& S, xmlNode* C) {
  const std::string required = attr(C, "required");
  // The condition is tested before the value, so an element lacking both is reported under its
  // condition.
  if (required.starts_with("C:") && !statements::offersMapMember(S, std::string_view(required).substr(2)))
    return noBlanks(std::string_view(required).substr(2));
  // Looks at the element's own text and not at deeper elements; those get the same test when the
  // walk reaches them.
  for (xmlNode* t = C->children; t; t = t->next) {
    if (t->type != XML_TEXT_NODE && t->type != XML_CDATA_SECTION_NODE) continue;
    const std::string_view v = trimmed(t->content ? cstr(t->content) : "");
    if (v.starts_with("$") && !statements::offersMapMember(S, v.substr(1))) return noBlanks(v.substr(1));
  }
  return {};
}
}  // namespace

void createXMLSFD2(Walk& w, xmlNode* E, xmlNode* P, const FormData& S) {
  if (!E || !P) return;
  // True for the map's root alone, as the recursive calls pass elements whose parent is another
  // element. A root with any other name gets no group, and its content goes directly into P.
  if (E->type == XML_ELEMENT_NODE && attr(E, "group") == "sfd" && attr(E, "name") == "SelectedFinancialData" &&
      E->parent && E->parent->type == XML_DOCUMENT_NODE) {
    // The map's root: one group per walked map.
    xmlNode* G = newElement(P, "sfd", "SelectedFinancialData");
    addChild(P, G);
    P = G;
  }
  for (xmlNode* C = E->children; C; C = C->next) {
    if (C->type == XML_ELEMENT_NODE) {
      const std::string prefix = attr(C, "group"), name = attr(C, "name");
      const std::string required = attr(C, "required");
      // Lines and commodities are handled before an element is created, since each can yield none
      // or many. Their "required" attribute is not consulted.
      if (prefix == "comm" && name == "ReturnLine") {
        addStatementLines(w, P, prefix, name, S);
        continue;
      }
      if (prefix == "sfd" && name == "Commodity") {
        // Raised even if the table turns out to have no rows, so the next "Commodity" element
        // still means the next table.
        ++commodityType;
        addCommodities(w, P, prefix, name, S);
        continue;
      }
      // A member the copy does not offer leaves its element out, reported.
      if (const std::string missing = missingMember(S, C); !missing.empty()) {
        // Reported on C and skipped before anything is added to P, so no half-built element has to
        // be taken out again.
        reportStatement(w, C, S,
                        "Form " + S.formName() + " has no value named " + missing + ": " + name + " is left out.");
        continue;
      }
      xmlNode* X = newElement(P, prefix, name);
      addChild(P, X);
      if (required.starts_with("C:")) {
        const auto a = accessorOf(w.e, S, std::string_view(required).substr(2));
        // An accessor that gives no answer counts as a failed condition. When the condition holds,
        // the element stays even if nothing fills it, which differs from createXML2.
        if (!a || !a->yes) {
          xmlUnlinkNode(X);
          xmlFreeNode(X);
          continue;
        }
        if (C->children) createXMLSFD2(w, C, X, S);
      } else if (required == "O") {
        if (C->children) createXMLSFD2(w, C, X, S);
        if (!hasElementChildren(X) && !(X->children && X->children->type == XML_TEXT_NODE)) {
          xmlUnlinkNode(X);
          xmlFreeNode(X);
        }
      } else if (C->children) {
        createXMLSFD2(w, C, X, S);
      }
      continue;
    }
    if (C->type != XML_TEXT_NODE && C->type != XML_COMMENT_NODE && C->type != XML_CDATA_SECTION_NODE) continue;
    const std::string text = C->content ? cstr(C->content) : "";
    if (noBlanks(text).empty()) continue;
    // Trimmed first, so an expression set on its own line in the map is still recognized by its
    // leading "$" or "(".
    const std::string value = getNodeValueSFD(w.e, std::string(trimmed(text)), S);
    const std::string required = attr(E, "required");
    if (!value.empty()) {
      setText(P, value);
      bool okMin = false, okMax = false;
      const int minLen = whole(attr(E, "minLen"), okMin), maxLen = whole(attr(E, "maxLen"), okMax);
      if (okMin && okMax) {
        const int len = static_cast<int>(charLength(value));
        if (len < minLen || len > maxLen) {
          // The length message quotes errMsg where createXML2 quotes the element's name, so the
          // attribute is needed here as well.
          if (!hasAttr(E, "errMsg")) w.e.MsgBox("Can't find error message in XML file: " + attr(E, "name"));
          reportStatement(w, E, S,
                          "Invalid field length " + attr(E, "errMsg") + ":" + std::to_string(len) +
                              ".\nThe valid length is between " + std::to_string(minLen) + " and " +
                              std::to_string(maxLen) + ".");
        }
      }
    } else if (required == "M" || required.starts_with("C")) {
      if (!hasAttr(E, "errMsg")) w.e.MsgBox("Can't find error message in XML file: " + attr(E, "name"));
      reportStatement(w, E, S, "Mandatory field is missing: " + attr(E, "errMsg"));
    }
  }
}

void createXMLSFD1(Walk& w, xmlNode* P) {
  int sources = 0, supplementary = 0;
  // Two sweeps over the same forms put all copies of pass 1 ahead of those of pass 2, whatever
  // their order in the return.
  for (int pass = 1; pass <= 2; ++pass) {
    for (const auto& type : w.e.current().allForms) {
      if (statementPass(type->formName) != pass) continue;
      for (const FormData* c : type->formDatas) {
        if (!statementFiled(*c)) continue;
        const std::string_view form = type->formName;
        const bool agri = form.starts_with("T1163") || form.starts_with("T1164") || form.starts_with("T1273") ||
                          form.starts_with("T1274") || form.starts_with("T5013A_");
        // Starts each of these copies at its sales table again. Without the reset, a second copy's
        // first "Commodity" element would find the counter at 3 and list purchases.
        if (agri) commodityType = 0;
        const std::vector<std::string> maps = statementMaps(*c);
        // A copy without a map of its own still counts as a source.
        sources += maps.empty() ? 1 : static_cast<int>(maps.size());
        for (const std::string& m : maps) {
          if (m == "CAIS") ++supplementary;
          LoadedMap map = readMap(w.e, helpDir(w.e) + m + ".xml");
          if (map.root) createXMLSFD2(w, map.root, P, *c);
        }
        // Both limits are tested after the copy has been written, so the fourth supplement or the
        // seventh source is already in P when the walk stops. P is then not a complete document,
        // and the caller has to look at limitPassed.
        if (supplementary > 3) {
          w.e.MsgBox(
              "You aren't eligible to EFile: more than 3 AgriStability and AgriInvest Programs Supplementary form "
              "SFD.");
          w.limitPassed = true;
          return;
        }
        if (sources > 6) {
          w.e.MsgBox(
              "You aren't eligible to EFile: more than 6 sources of self-employment and/or AgriStability and "
              "AgriInvest Programs and/or rental income(loss) and/or employment expense.");
          w.limitPassed = true;
          return;
        }
      }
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
  // The parser context and the compiled schema refer to schemaDoc without owning it, so it is
  // freed by hand on every path out, and last of all when the schema compiled.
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
  // Stands if the validation context cannot be created; the cleanup below runs either way.
  int result = -4;
  if (vc) {
    xmlSchemaSetValidStructuredErrors(vc, quiet, nullptr);
    // Validates a fresh parse of the text instead of the tree it came from, so what is judged is
    // the serialized form.
    xmlDoc* doc = xmlReadMemory(documentText.data(), static_cast<int>(documentText.size()), "body.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
      result = -5;
    } else {
      // libxml2 answers 0 for valid, a positive code for invalid and -1 for an internal error; the
      // last two both become 0 here.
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
  // The dump function takes a non-const pointer, hence the cast. It allocates the buffer, which is
  // copied by its size and then freed; a failed dump leaves it null and gives "".
  xmlDocDumpMemoryEnc(const_cast<xmlDoc*>(doc), &buf, &size, "utf-8");
  std::string out = buf ? std::string(cstr(buf), static_cast<std::size_t>(size)) : std::string();
  xmlFree(buf);
  return out;
}

std::string documentText(const xmlDoc* doc) {
  if (!doc) return {};
  xmlChar* buf = nullptr;
  int size = 0;
  // Uses the encoding the document was parsed with and falls back to UTF-8 if it declares none, so
  // the bytes agree with the XML declaration.
  const char* enc = doc->encoding ? cstr(doc->encoding) : "UTF-8";
  // The final 1 asks for indented output, unlike xmlDocToString, so the two texts of one document
  // can differ in whitespace and should not be compared byte by byte.
  xmlDocDumpFormatMemoryEnc(const_cast<xmlDoc*>(doc), &buf, &size, enc, 1);
  std::string out = buf ? std::string(cstr(buf), static_cast<std::size_t>(size)) : std::string();
  xmlFree(buf);
  return out;
}

}  // namespace qbl::efile
