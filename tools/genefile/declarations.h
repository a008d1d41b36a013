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

}  // namespace qbl::genefile
