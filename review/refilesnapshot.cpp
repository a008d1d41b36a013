#include "review/refilesnapshot.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <vector>

#include "engine/engine.h"

namespace qbl::review {

namespace {

struct XmlDocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct XmlCtxtFree {
  void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

// The text and CDATA below an element. Entity references are skipped, not
// followed: expanding them is how a small document grows without bound.
std::string ownText(const xmlNode* element) {
  std::string out;
  std::vector<const xmlNode*> pending;
  for (const xmlNode* c = element->last; c; c = c->prev) pending.push_back(c);
  while (!pending.empty()) {
    const xmlNode* n = pending.back();
    pending.pop_back();
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      if (n->content) out += reinterpret_cast<const char*>(n->content);
    } else if (n->type == XML_ELEMENT_NODE) {
      for (const xmlNode* c = n->last; c; c = c->prev) pending.push_back(c);
    }
  }
  return out;
}

// The "name" attribute as written, or none. Read from the attribute's own
// text nodes so that no entity is looked up.
bool nameOf(const xmlNode* element, std::string& name) {
  for (const xmlAttr* a = element->properties; a; a = a->next) {
    if (a->ns || !a->name || std::string_view(reinterpret_cast<const char*>(a->name)) != "name") continue;
    name.clear();
    for (const xmlNode* t = a->children; t; t = t->next)
      if (t->type == XML_TEXT_NODE && t->content) name += reinterpret_cast<const char*>(t->content);
    return true;
  }
  return false;
}

bool numberType(int type) {
  return type == FT_MONEY || type == FT_NUMBER || type == FT_YEAR || type == FT_MONTH || type == FT_DAY;
}

}  // namespace

SnapshotValue readSnapshotField(std::string_view xml, std::string_view field) {
  SnapshotValue out;
  if (xml.size() > kMaxSnapshotBytes) {
    out.fault = SnapshotFault::NotWellFormed;
    return out;
  }
  std::unique_ptr<xmlParserCtxt, XmlCtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    out.fault = SnapshotFault::NoParser;
    return out;
  }
  // No network, no DTD loading, no entity substitution, no messages on stderr;
  // the text is UTF-8 whatever its declaration says.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;
  std::unique_ptr<xmlDoc, XmlDocFree> doc(xmlCtxtReadMemory(ctxt.get(), xml.data(), static_cast<int>(xml.size()),
                                                            "snapshot.xml", "UTF-8", options));
  const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  // The system writes no DTD; one in a snapshot is a document made elsewhere.
  if (!root || doc->intSubset || doc->extSubset) {
    out.fault = SnapshotFault::NotWellFormed;
    return out;
  }
  std::string name;
  for (const xmlNode* n = root->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (!nameOf(n, name)) {
      out = SnapshotValue{};
      out.fault = SnapshotFault::NoName;
      return out;
    }
    if (name == field) {
      out.found = true;
      out.text = ownText(n);
    }
  }
  return out;
}

std::string getFieldValue4ReFile(Engine& e, std::string_view field, std::string_view form) {
  const FormBase* type = e.current().form(form);
  if (!type) return {};
  const FormData* first = type->copy(0);
  const FieldData* f = first && !type->internalField ? first->field(field) : nullptr;
  const std::string none = f && numberType(f->fieldType) ? "0" : "";
  const std::string& note = type->delFormData4ReFile;
  if (note.empty()) return none;
  const auto eq = note.find('=');
  const std::string_view xml = eq == std::string::npos ? std::string_view() : std::string_view(note).substr(eq + 1);
  const SnapshotValue v = readSnapshotField(xml, field);
  switch (v.fault) {
    case SnapshotFault::NoParser:
      e.MsgBox("Failed to allocate parser context\n");
      return {};
    case SnapshotFault::NotWellFormed:
      e.MsgBox("Failed to parse change log data for " + std::string(form) + "\n");
      return {};
    case SnapshotFault::NoName:
      e.MsgBox("Failed to locate field name for " + std::string(form) + "\n");
      return {};
    case SnapshotFault::None:
      break;
  }
  if (!v.found) return none;
  std::string value = v.text;
  const std::string& sep = e.groupSep();
  if (!sep.empty())
    for (auto at = value.find(sep); at != std::string::npos; at = value.find(sep, at)) value.erase(at, sep.size());
  return value;
}

}  // namespace qbl::review
