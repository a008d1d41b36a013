#include "tools/genefile/writer.h"

#include <set>
#include <stdexcept>

#include "efile/document.h"

namespace qbl::genefile {

namespace {

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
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

std::string uri(const std::string& prefix) {
  const std::string u = efile::getNS(prefix);
  if (u.empty()) throw std::runtime_error("prefix without a namespace: " + prefix);
  return u;
}

void writeMapNode(const Node& n, int depth, std::string& out) {
  if (n.schemaOnly) return;
  const std::string pad(static_cast<std::size_t>(2 * depth), ' ');
  out += pad + "<element group=\"" + escape(n.group) + "\" name=\"" + escape(n.name) + "\"";
  if (!n.required.empty()) out += " required=\"" + escape(n.required) + "\"";
  if (n.minLen >= 0 && n.maxLen >= 0)
    out += " minLen=\"" + std::to_string(n.minLen) + "\" maxLen=\"" + std::to_string(n.maxLen) + "\"";
  if (!n.errMsg.empty()) out += " errMsg=\"" + escape(n.errMsg) + "\"";
  if (!n.fldLoc.empty()) out += " fldLoc=\"" + escape(n.fldLoc) + "\"";
  if (!n.value.empty()) {
    out += ">" + escape(n.value) + "</element>\n";
  } else if (n.kids.empty()) {
    out += "/>\n";
  } else {
    out += ">\n";
    for (const Node& k : n.kids) writeMapNode(k, depth + 1, out);
    out += pad + "</element>\n";
  }
}

std::string declarations() {
  std::string out;
  for (const char* p : {"comm", "netfile", "sdt", "sfd", "t1", "tp"})
    out += std::string(" xmlns:") + p + "=\"" + efile::getNS(p) + "\"";
  return out;
}

std::string qname(const Node& n) { return n.group + ":" + n.name; }

// ---- schemas

bool optional(const Node& n) {
  return !n.schemaRequired && (n.required == "O" || n.required.starts_with("C:"));
}

struct SchemaSet {
  std::string mainPrefix;
  std::map<std::string, std::string> globals;       // prefix -> global declarations
  std::map<std::string, std::set<std::string>> declared;  // prefix -> global names
  std::map<std::string, std::set<std::string>> uses;      // prefix -> other prefixes referenced
};

std::string typeOf(const Node& n, const std::string& ns, SchemaSet& s, int depth);

std::string occurs(const Node& n) {
  if (n.returnLines || n.statementGroups) return " minOccurs=\"0\" maxOccurs=\"unbounded\"";
  return optional(n) ? " minOccurs=\"0\"" : "";
}

// `occ`: the occurrence attributes when not the element's own.
std::string particle(const Node& n, const std::string& ns, SchemaSet& s, int depth,
                     const std::string* occ = nullptr) {
  const std::string pad(static_cast<std::size_t>(2 * depth), ' ');
  const std::string o = occ ? *occ : occurs(n);
  if (n.group == ns) return pad + "<xs:element name=\"" + n.name + "\"" + o + typeOf(n, ns, s, depth);
  s.uses[ns].insert(n.group);
  if (!s.declared[n.group].count(n.name)) {
    s.declared[n.group].insert(n.name);
    s.globals[n.group] += "  <xs:element name=\"" + n.name + "\"" + typeOf(n, n.group, s, 1);
  }
  return pad + "<xs:element ref=\"" + qname(n) + "\"" + o + "/>\n";
}

// The rest of an element declaration after its name: a simple type, or the
// sequence of its children.
std::string typeOf(const Node& n, const std::string& ns, SchemaSet& s, int depth) {
  const std::string pad(static_cast<std::size_t>(2 * depth), ' ');
  std::vector<Node> kids = n.kids;
  if (n.returnLines) {
    Node code;
    code.group = "comm";
    code.name = "FieldCode";
    code.value = "x";
    Node value = code;
    value.name = "FieldValue";
    kids = {code, value};
  }
  const bool anyOrder = n.statementGroups;
  if (anyOrder) {
    // Every element any statement map gives its group, once each.
    std::set<std::string> seen;
    kids.clear();
    for (const StatementMap& m : statementMaps())
      for (const Node& k : m.group.kids)
        if (seen.insert(qname(k)).second) kids.push_back(k);
  }
  if (!n.value.empty() || kids.empty()) return " type=\"xs:string\"/>\n";
  const std::string open = anyOrder ? "<xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">" : "<xs:sequence>";
  const std::string close = anyOrder ? "</xs:choice>" : "</xs:sequence>";
  std::string out = ">\n" + pad + "  <xs:complexType>\n" + pad + "    " + open + "\n";
  static const std::string once, some = " minOccurs=\"0\" maxOccurs=\"unbounded\"";
  for (std::size_t i = 0; i < kids.size(); ++i) {
    // Each kind once in the choice, which repeats; a run of one kind in a
    // sequence is one particle that repeats, so the model stays deterministic.
    const Node& k = kids[i];
    std::size_t run = 1;
    while (!anyOrder && i + run < kids.size() && qname(kids[i + run]) == qname(k)) ++run;
    out += particle(k, ns, s, depth + 3, anyOrder ? &once : run > 1 ? &some : nullptr);
    i += run - 1;
  }
  out += pad + "    " + close + "\n" + pad + "  </xs:complexType>\n" + pad + "</xs:element>\n";
  return out;
}

std::string sideFile(const Document& d, const std::string& prefix) {
  std::string stem = d.schemaFile.substr(0, d.schemaFile.size() - 4);
  return stem + "_" + prefix + ".xsd";
}

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string schemaText(const Document& d, const std::string& prefix, const std::string& body, const SchemaSet& s) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"" +
                    declarations() + " targetNamespace=\"" + uri(prefix) +
                    "\" elementFormDefault=\"qualified\">\n";
  if (auto u = s.uses.find(prefix); u != s.uses.end())
    for (const std::string& other : u->second)
      out += "  <xs:import namespace=\"" + uri(other) + "\" schemaLocation=\"" + baseName(sideFile(d, other)) +
             "\"/>\n";
  return out + body + "</xs:schema>\n";
}

}  // namespace

std::string mapText(const Document& d) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE map [\n"
      "<!ELEMENT map (element*)>\n"
      "<!ELEMENT element (#PCDATA|element)*>\n"
      "<!ATTLIST element group CDATA #REQUIRED name CDATA #REQUIRED required CDATA #IMPLIED\n"
      "  minLen CDATA #IMPLIED maxLen CDATA #IMPLIED errMsg CDATA #IMPLIED fldLoc CDATA #IMPLIED>\n"
      "]>\n"
      "<!-- The " + d.title + " document, element by element; generated, do not edit. -->\n"
      "<map>\n";
  for (const Node& n : d.content) writeMapNode(n, 1, out);
  return out + "</map>\n";
}

std::string statementMapText(const StatementMap& m) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE element [\n"
      "<!ELEMENT element (#PCDATA|element)*>\n"
      "<!ATTLIST element group CDATA #REQUIRED name CDATA #REQUIRED required CDATA #IMPLIED\n"
      "  minLen CDATA #IMPLIED maxLen CDATA #IMPLIED errMsg CDATA #IMPLIED fldLoc CDATA #IMPLIED>\n"
      "]>\n"
      "<!-- The financial data of a " + m.form + " copy (map " + m.name + "); generated, do not edit. -->\n";
  writeMapNode(m.group, 0, out);
  return out;
}

std::string layoutText(const BarcodeLayout& l) {
  std::string out = "# The fixed items of a " + l.form + " copy's barcode text; generated, do not edit.\r\n";
  for (const LayoutItem& i : l.items)
    out += std::to_string(i.width) + "|" + i.source + "|" + i.format + "|" + i.argument + "\r\n";
  return out;
}

std::string bodyTemplateText(const Document& d) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + qname(d.root) + declarations();
  if (d.insertIsRoot) return out + "/>\n";
  return out + ">\n  <" + qname(d.insertion) + "/>\n</" + qname(d.root) + ">\n";
}

std::string envelopeText(const Document& d) {
  std::string text = d.envelope;
  const auto at = text.find("@INSERT@");
  if (at == std::string::npos) throw std::runtime_error("envelope without an insertion element: " + d.title);
  text.replace(at, 8, "<" + qname(d.insertion) + "/>");
  return text;
}

std::map<std::string, std::string> schemaTexts(const Document& d) {
  SchemaSet s;
  s.mainPrefix = d.root.group;
  Node root = d.root;
  if (d.insertIsRoot) {
    root.kids = d.content;
  } else {
    Node insertion = d.insertion;
    insertion.kids = d.content;
    root.kids = {insertion};
  }
  const std::string main = "  <xs:element name=\"" + root.name + "\"" + typeOf(root, root.group, s, 1);
  std::map<std::string, std::string> out;
  out[d.schemaFile] = schemaText(d, root.group, main, s);
  for (const auto& [prefix, body] : s.globals) {
    if (prefix == root.group) throw std::runtime_error("the main namespace referenced from another: " + d.title);
    out[sideFile(d, prefix)] = schemaText(d, prefix, body, s);
  }
  return out;
}

}  // namespace qbl::genefile
