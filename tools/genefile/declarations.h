// The EFILE documents as declared once: each element of a document with its
// presence rule, value and review location. The field map, the body and
// envelope templates and the stand-in schema of a document are all written
// from its declaration, so they cannot disagree.
#pragma once

#include <string>
#include <vector>

namespace qbl::genefile {

struct Node {
  std::string group, name;
  std::string required;  // "M", "O", "C:Predicate", or "" (always present, no finding)
  std::string value;     // a value expression; empty for a container
  int minLen = -1, maxLen = -1;
  std::string errMsg, fldLoc;
  std::vector<Node> kids;
  bool returnLines = false;  // one element per filed line, from the line maps
  // The statements' groups: in a map an empty element (the walk fills it from
  // the statement maps), in a schema any number of groups of any statement.
  bool statementGroups = false;
  // In the schema only: a document sharing another's schema without filling
  // this element.
  bool schemaOnly = false;
  // In the schema only: present whenever its parent is, though the map adds
  // it under a condition (the spouse's SIN inside the spouse's block).
  bool schemaRequired = false;
};

// One document and its shipped files, paths below the help folder.
struct Document {
  std::string title;
  std::string mapFile, bodyTemplate, schemaFile, envelopeTemplate;
  Node root;                  // the body template's root element
  bool insertIsRoot = false;  // else the root's first child receives the content
  Node insertion;             // that first child (group and name only)
  std::vector<Node> content;  // what the map walk puts under the insertion element
  std::string envelope;       // the envelope template's text; "@INSERT@" stands for the insertion element
};

const std::vector<Document>& documents();

// A statement's financial-data map, the file NAME.xml whose root element is
// the group it fills ("sfd" "SelectedFinancialData") for a copy of `form`.
struct StatementMap {
  std::string name, form;
  Node group;
};
const std::vector<StatementMap>& statementMaps();
// The T1135 property categories' filing maps, written like the statement
// maps: per category N, the statement's row ("T1135_1N"), a worksheet copy's
// rows ("T1135A_N") and the statement's totals ("T1135_2N").
const std::vector<StatementMap>& t1135Maps();

// A statement form's barcode layout, the file FORM.2D: one line per fixed
// item (width, source 0 literal / 1 field / 2 accessor, format, argument).
struct LayoutItem {
  int width;
  std::string source, format, argument;
};
struct BarcodeLayout {
  std::string form;
  std::vector<LayoutItem> items;
};
const std::vector<BarcodeLayout>& barcodeLayouts();

}  // namespace qbl::genefile
