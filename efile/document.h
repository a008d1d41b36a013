// The EFILE document: the shipped field map of a document walked into its
// body or envelope template, the return's filed lines expanded from the line
// maps, length and mandatory-value findings, the schema check and the text of
// a document. The EFILE file and the request are the envelope filled here,
// its header completed by efile/soap.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <libxml/tree.h>

namespace qbl {
class Engine;
class FormData;
namespace efile {

struct XmlDocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// The namespace URI of a prefix the documents use; "" for any other prefix.
std::string getNS(std::string_view prefix);

// A document's shipped files, paths below the help folder. The body code of a
// method is its tens digit followed by 3.
struct DocumentFiles {
  std::string map, bodyTemplate, schema, envelope;
};
// The files of a method or body code; nothing for a code outside the table.
std::optional<DocumentFiles> documentFiles(int code);
inline int bodyCode(int method) { return method / 10 * 10 + 3; }
inline bool isBodyCode(int code) { return code % 10 == 3; }

// The help folder of the engine's data: the shipped maps, templates, schemas.
std::string helpDir(const Engine& e);

// A field map, loaded and checked against the document type it names; the
// alert "Failed to parse %s\n" or "Failed to validate %s" and nothing when it
// cannot be used.
struct LoadedMap {
  XmlDocPtr doc;
  xmlNode* root = nullptr;
};
LoadedMap readMap(Engine& e, const std::string& path);
// A template, with the element of the code that receives the content (found by
// position from the root); nothing (after "Failed to parse %s\n") when it
// cannot be read or lacks the element.
struct LoadedTemplate {
  XmlDocPtr doc;
  xmlNode* insertion = nullptr;
};
LoadedTemplate readTemplate(Engine& e, const std::string& path, int code);

// One length or mandatory-value finding, and the review place it names: a
// field of the first copy of `form`, or (form empty) a field of the T1013
// during the T1013 review, else of the "X12" copy.
struct Finding {
  std::string message;
  std::string field;
  std::string form;
  const FormData* copy = nullptr;  // a statement's own field: that copy (form empty)
};

// The walk of a map into a document.
struct Walk {
  Engine& e;
  std::function<void(const Finding&)> finding;  // none: findings are dropped
  bool limitPassed = false;  // a financial-data limit was passed on the way
};
// Every child of the map element, in order, into the output element.
void createXML2(Walk& w, xmlNode* mapElement, xmlNode* out);
// The property category (1 to 7) whose T1135 record an element of that name
// holds ("ForeignFunds" 1 ... "CanadianHeldForeignProperty" 7); 0 for any other.
int t1135Category(std::string_view element);
// Fills a category's record from its shipped filing maps: the statement's
// own row ("T1135_1N"), every worksheet copy while "T1135A" is in use
// ("T1135A_N"), then the statement's totals ("T1135_2N").
void createXMLT1135(Walk& w, xmlNode* out, int category);
// The text of a map element's value expression on the current return.
std::string getNodeValue(Engine& e, std::string_view expr);

// ---- the statements' selected financial data
// The pass a form's copies are filed in: 1 (business), 2 (employment and
// designation), 0 for a form that files no financial data.
int statementPass(std::string_view form);
// Whether the copy takes part: its "netfile" is its form's pass.
bool statementFiled(const FormData& copy);
// The map a statement copy is filed with ("T2125B", "T777" ...), whatever its
// "netfile"; nothing for a copy of another form or without a map of its own.
std::optional<std::string> statementMapName(const FormData& copy);
// The copy's financial-data rows as the document carries them: code and
// value, the rows without a value left out; alerts for an unknown type.
struct StatementLine {
  std::string code, value;
};
std::vector<StatementLine> statementLines(Engine& e, const FormData& copy);
// The copy's commodity rows as filed: sales or purchases, three-digit code and
// whole-dollar amount, the rows without a code or an amount left out.
struct CommodityLine {
  std::string code, amount;
};
std::vector<CommodityLine> commodityLines(Engine& e, const FormData& copy, bool sale);
// Every map the copy is filed with: its own, then "CAIS" for a harmonized
// AgriStability copy whose "CAIS" is "3".
std::vector<std::string> statementMaps(const FormData& copy);
// The value of a statement map's expression on the copy.
std::string getNodeValueSFD(Engine& e, std::string_view expr, const FormData& copy);
// Every group of the current return into P: the business pass, then the
// employment pass, each copy through its map; stops (limitPassed) past the
// limits on sources and supplementary maps.
void createXMLSFD1(Walk& w, xmlNode* P);
// One statement map element walked for the copy into P.
void createXMLSFD2(Walk& w, xmlNode* mapElement, xmlNode* out, const FormData& copy);

// The verdict of a document's text against a schema file read with the
// network off: 1 valid, 0 invalid, -1 schema unreadable, -2 no schema parser,
// -3 schema not compiled, -4 no validation context, -5 document unreadable.
int validateText(const std::string& documentText, const std::string& schemaPath);

// The whole document as UTF-8 text with its declaration; "(null)" for none.
std::string xmlDocToString(const xmlDoc* doc);
// The document in its own encoding, as a file of it holds it.
std::string documentText(const xmlDoc* doc);

}  // namespace efile
}  // namespace qbl
