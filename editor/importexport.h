// Form data import and export: the entered values of a statement copy (and
// of its child copies) written into a small "IO7" text file laid out by the
// form's ".kvs" template, and read back into a copy of the same form.
//
// Line format of templates and data files (CR LF; a lone LF is accepted):
// blank lines, comments ("#..."), section headers ("[FORM]") and data lines
// ("field= value": the value is what follows the "=" and one separator
// character). The first section is the form's; the next three are the child
// slots 1 to 3 of the copy.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/validate.h"  // isEntryField

namespace qbl {

class Engine;
class FieldData;
class FormData;

inline constexpr std::array<std::string_view, 9> kExportForms = {"S3A",   "T776",  "T1163", "T1164", "T1273",
                                                                 "T1274", "T2042", "T2121", "T2125"};

bool isExportable(std::string_view form);

// File bytes as UTF-8: UTF-16 when they begin with a byte-order mark, UTF-8
// when they are valid UTF-8 (a UTF-8 mark is dropped), else Latin-1.
std::string decodeText(std::string_view bytes);

// Lines split at LF with a CR before it removed.
std::vector<std::string> splitLines(std::string_view text);

// The template used when the help folder has no ".kvs" for the form: one
// data line per entry field of the copy, then a section per child slot up to
// the last one that holds a copy.
std::string defaultTemplate(const Engine& e, const FormData& copy);

// The file's text: the template's lines with the display texts of the copy's
// (and its child copies') fields after the data lines; every line ends in CR LF.
std::string exportText(std::string_view templateText, const FormData& copy);

enum class ImportStatus {
  Imported,    // the file named the copy's form; its lines were applied
  Mismatch,    // the first section names another form; nothing changed
  NoFormData,  // no section at all; nothing changed
};

struct ImportResult {
  ImportStatus status = ImportStatus::NoFormData;
  int stored = 0;  // fields written (cleared or set)
};

// Applies a data file's text to a copy of the current return: only the copy's
// own entry fields and those of the child copy each child section names;
// values go through the field's validation (empty values clear without it),
// the form's change handler runs after each store. Alerts as it goes.
ImportResult importText(Engine& e, std::string_view text, FormData& copy);

// Imports a file into the copy shown: 0 after an import, -1 when nothing was
// imported (another form, no form data, or an unreadable file, each with an
// alert). After an import the chart is refreshed, the workbook marked unsaved
// and, on a return filed electronically, the amended date set.
int loadImportFile(Engine& e, const std::string& path);

// The Form menu's export: checks the form shown, asks for the file (save
// panel in `homeDir`) and writes it. The template is "FORM.kvs" in `helpDir`.
// True when a file was written.
bool exportForm(Engine& e, const std::string& helpDir, const std::string& homeDir);

// The Form menu's import: the open panel starts in the folder last used
// ("StartingDirectory") or `homeDir`; the chosen file's folder is kept.
// 0 after an import (show the copy again), -1 otherwise.
int importForm(Engine& e, const std::string& homeDir);

}  // namespace qbl
