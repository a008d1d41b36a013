// The texts written from a document's declaration: its field map (with the
// document type the program validates it by), its body and envelope
// templates, and its stand-in schemas.
#pragma once

#include <map>
#include <string>

#include "tools/genefile/declarations.h"

namespace qbl::genefile {

std::string mapText(const Document& d);
// A statement's financial-data map, and a statement form's barcode layout.
std::string statementMapText(const StatementMap& m);
std::string layoutText(const BarcodeLayout& l);
std::string bodyTemplateText(const Document& d);
std::string envelopeText(const Document& d);
// The schema files of the document, by path below the help folder: the main
// schema (d.schemaFile) and one imported file per other namespace it uses.
std::map<std::string, std::string> schemaTexts(const Document& d);

}  // namespace qbl::genefile
