/*
 * Turns the ReFILE notes kept on form types and copies into two outputs: plain list lines and the
 * rows of an HTML page. Both walk a return's allForms, take either its own notes or the spouse
 * notes by one flag, and cut the notes with the same item readers. The list is collected form by
 * form and then sorted by kind, while the log makes one pass per kind and so comes out grouped.
 * The page is then framed by a head and closing tags and written below the user's folder.
 */
#include "editor/refile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/engine.h"
#include "files/ownermode.h"
#include "files/returnwriter.h"

namespace qbl {

namespace {

// sourcelist.cpp holds the same text and tells by it that a line belongs to the other return, so
// the two must stay identical, leading space included.
constexpr std::string_view kSpouseSuffix = " (spouse return)";

// Splits a note at "|". A "|" inside a value stays with its item: a piece
// begins a new item only when `startsItem` accepts it.
template <class Pred>
std::vector<std::string> splitNote(std::string_view note, Pred startsItem) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // With <= an empty note still gives one empty item, so the callers test for an empty note before
  // they split.
  while (start <= note.size()) {
    const auto bar = note.find('|', start);
    const std::string_view piece = note.substr(start, bar == std::string_view::npos ? note.npos : bar - start);
    // The first piece becomes an item even when startsItem would refuse it, as there is nothing to
    // join it to. For a copy with fields a and b, "a=1|2|b=3" gives "a=1|2" and "b=3": "2" is no
    // field name, so its bar is put back.
    if (!items.empty() && !startsItem(piece)) {
      items.back() += "|";
      items.back() += piece;
    } else {
      items.emplace_back(piece);
    }
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return items;
}

// Items of a deletion note: a copy number, "=" and the copy's XML.
std::vector<std::string> deletionItems(std::string_view note) {
  return splitNote(note, [](std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && piece[i] >= '0' && piece[i] <= '9') ++i;
    // "12=<" and a bare "12=" begin an item; "12=5" and "=<" do not and stay part of the XML
    // before them.
    return i > 0 && i < piece.size() && piece[i] == '=' && (i + 1 == piece.size() || piece[i + 1] == '<');
  });
}

// Items of a copy's field notes: a field of that copy, "=" and its old text.
std::vector<std::string> fieldItems(const FormData& c, std::string_view note) {
  return splitNote(note, [&c](std::string_view piece) {
    const auto eq = piece.find('=');
    // Text with its own "=" after a bar stays in the value unless what stands before the "=" is a
    // field of this very copy.
    return eq != std::string_view::npos && c.field(piece.substr(0, eq)) != nullptr;
  });
}

// Without an "=" the find gives npos and the whole item comes back.
std::string beforeEq(std::string_view item) { return std::string(item.substr(0, item.find('='))); }

// Cuts at the first "=", so "a=b=c" gives "b=c".
std::string afterEq(std::string_view item) {
  const auto eq = item.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(item.substr(eq + 1));
}

// Applies to a return's own notes; deletions of these forms in the spouse notes are still
// reported. The list and the log both ask here, so they leave out the same forms.
bool skippedOwnDeletion(const std::string& form) { return form == "ID" || form == "T1" || form == "S1"; }

// Compares the text before the first tab with the known kinds; an unknown kind ranks 3 and sorts
// to the end.
int kindRank(std::string_view line) {
  const std::string_view kind = line.substr(0, line.find('\t'));
  if (kind == kLineAdded) return 0;
  if (kind == kLineDeleted) return 1;
  if (kind == kLineChanged) return 2;
  return 3;
}

std::string line(std::string_view kind, std::string_view body) {
  std::string s(kind);
  s += '\t';
  s += body;
  return s;
}

// `number` counts from 1. parseChangeWord in sourcelist.cpp takes this form apart again, so a
// change here must be made there too.
std::string copyName(const std::string& form, bool multi, int number) {
  return multi ? form + "(" + std::to_string(number) + ")" : form;
}

// Whether a field counts as calculated in the log: a spouse field holds what
// the user entered while there is no spouse's return.
bool calculated(const Engine& e, const FieldData& f) {
  if (!f.isComputed()) return false;
  return !(f.spouse_field && e.taxpayerNumber != 2);
}

std::string cell(std::string_view text) {
  if (text.empty()) return "\t\t\t<td></td>\n";
  return "\t\t\t<td>" + htmlEscape(text) + "</td>\n";
}

// Takes raw text: the name is escaped here and the values in cell, so a caller that escaped first
// would show the escapes.
std::string fieldRow(std::string_view name, std::string_view oldValue, std::string_view newValue,
                     std::string_view difference) {
  return "\t\t<tr>\n\t\t\t<td class='fieldName'>" + htmlEscape(name) + "</td>\n" + cell(oldValue) + cell(newValue) +
         cell(difference) + "\t\t</tr>\n";
}

// The title goes into the page as it stands and must be fixed text; the suffix is escaped.
std::string heading(std::string_view title, std::string_view suffix) {
  return "\t\t<tr>\n\t\t\t<td class='title' colSpan='4'><h2>" + std::string(title) + htmlEscape(suffix) +
         "</h2></td>\n\t\t</tr>\n";
}

std::string formHeading(std::string_view form) {
  return "\t\t<tr>\n\t\t\t<td colspan='4'><h3>" + htmlEscape(form) + "</h3></td>\n\t\t</tr>\n";
}

struct XmlDocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct XmlCtxtFree {
  void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

// libxml2 hands out an allocated string here, so it is copied and then released with xmlFree; a
// null result gives empty text.
std::string nodeText(xmlNode* n) {
  xmlChar* content = xmlNodeGetContent(n);
  std::string s = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return s;
}

// The rows of one deleted copy; false after an alert.
bool deletedRows(Engine& e, std::string& out, const std::string& form, const std::string& xml) {
  std::unique_ptr<xmlParserCtxt, XmlCtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    e.MsgBox("Failed to allocate parser context\n");
    return false;
  }
  // No network, no entity expansion: the note is data, not a document to fetch from.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  // The file name merely labels the document for libxml2; the XML is read from memory.
  std::unique_ptr<xmlDoc, XmlDocFree> doc(
      xmlCtxtReadMemory(ctxt.get(), xml.data(), static_cast<int>(xml.size()), "changeLog.xml", nullptr, options));
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  // The system writes no DTD: one in a note could declare entities that the
  // readers below would expand.
  if (!root || doc->intSubset || doc->extSubset) {
    e.MsgBox("Failed to parse change log data for " + form + "\n");
    return false;
  }
  for (xmlNode* n = root->children; n; n = n->next) {
    // Skips the text nodes that white space between the elements produces.
    if (n->type != XML_ELEMENT_NODE) continue;
    xmlChar* name = xmlGetProp(n, reinterpret_cast<const xmlChar*>("name"));
    // Rows of earlier fields are already in `out` by now and stay there when this returns false.
    if (!name) {
      e.MsgBox("Failed to locate field name for " + form + "\n");
      return false;
    }
    const std::string fieldName = reinterpret_cast<const char*>(name);
    xmlFree(name);
    // A deleted copy has no new value, so only the old-value cell is filled.
    out += fieldRow(fieldName, nodeText(n), {}, {});
  }
  return true;
}

}  // namespace

std::vector<std::string> changeListLines(const Engine& e, int ret, bool spouseNotes) {
  std::vector<std::string> lines;
  const Taxpayer& t = e.tp(ret);
  const std::string suffix(spouseNotes || ret != e.currTaxpayer ? kSpouseSuffix : std::string_view());
  for (const auto& type : t.allForms) {
    const int item = t.formList.find(type->formName);
    // A type the form list does not know is left out of the list altogether.
    if (item < 0) continue;
    const std::string& form = type->formName;
    const bool multi = t.formList.getMulti(item) == "Y";
    for (int j = 0; j < type->copyCount(); ++j) {
      const FormData& c = *type->copy(j);
      if (spouseNotes ? c.spouse_add4ReFile : c.add4ReFile)
        lines.push_back(line(kLineAdded, copyName(form, multi, j + 1) + suffix));
    }
    const std::string& deleted = spouseNotes ? type->spouse_delFormData4ReFile : type->delFormData4ReFile;
    if (!deleted.empty() && (spouseNotes || !skippedOwnDeletion(form))) {
      // A form with several copies gets a line for each deleted copy, numbered as the note says. A
      // single-copy form gets one line, and its note is not split.
      if (multi) {
        for (const std::string& it : deletionItems(deleted))
          lines.push_back(line(kLineDeleted, copyName(form, true, leadingInt(beforeEq(it))) + suffix));
      } else {
        lines.push_back(line(kLineDeleted, form + suffix));
      }
    }
    for (int j = 0; j < type->copyCount(); ++j) {
      const FormData& c = *type->copy(j);
      const std::string& notes = spouseNotes ? c.spouse_fields4ReFile : c.fields4ReFile;
      if (notes.empty()) continue;
      // jumpToLine reads such a body by its blanks: the copy name is word 0, the arrow word 1 and
      // the field name word 2. Changing the separator breaks the jump.
      for (const std::string& it : fieldItems(c, notes))
        lines.push_back(line(kLineChanged, copyName(form, multi, j + 1) + " --> " + beforeEq(it) + suffix));
    }
  }
  return lines;
}

void sortChangeList(std::vector<std::string>& lines) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) { return kindRank(a) < kindRank(b); });
}

std::vector<std::string> changeList(const Engine& e) {
  std::vector<std::string> lines = changeListLines(e, e.currTaxpayer, false);
  sortChangeList(lines);
  if (e.taxpayerNumber == 2) {
    std::vector<std::string> spouse = changeListLines(e, e.getSpouse(), true);
    lines.insert(lines.end(), std::make_move_iterator(spouse.begin()), std::make_move_iterator(spouse.end()));
    // Sorting again after the append merges the two lists by kind. Because the sort is stable, the
    // own added lines come first, then the spouse's added lines, then the own deleted lines, and
    // so on.
    sortChangeList(lines);
  }
  return lines;
}

bool genChangeLog(Engine& e, std::string& out, int ret, bool spouseNotes) {
  const Taxpayer& t = e.tp(ret);
  const std::string suffix(spouseNotes || ret != e.currTaxpayer ? kSpouseSuffix : std::string_view());

  // `headed` holds a section's heading back until its first entry, so a kind without entries
  // leaves no empty heading. It is reset before each of the three passes.
  bool headed = false;
  for (const auto& type : t.allForms) {
    for (const FormData* c : type->formDatas) {
      if (!(spouseNotes ? c->spouse_add4ReFile : c->add4ReFile)) continue;
      if (!headed) out += heading("Added Form", suffix);
      headed = true;
      out += formHeading(type->formName);
      // Lists what the user entered: fields with a value, on a page (inner fields have pageNum 0)
      // and not calculated. The form heading stands even when no field qualifies.
      for (const FieldData* f : c->fieldDatas)
        if (!f->dispValue.empty() && f->pageNum >= 1 && !calculated(e, *f))
          out += fieldRow(f->fieldName, {}, f->dispValue, {});
    }
  }

  headed = false;
  for (const auto& type : t.allForms) {
    const std::string& deleted = spouseNotes ? type->spouse_delFormData4ReFile : type->delFormData4ReFile;
    if (deleted.empty() || (!spouseNotes && skippedOwnDeletion(type->formName))) continue;
    for (const std::string& it : deletionItems(deleted)) {
      if (!headed) out += heading("Deleted Form", suffix);
      headed = true;
      out += formHeading(type->formName);
      // Returning here also drops the changed fields of this return, since their pass comes later.
      if (!deletedRows(e, out, type->formName, afterEq(it))) return false;
    }
  }

  headed = false;
  for (const auto& type : t.allForms) {
    for (const FormData* c : type->formDatas) {
      const std::string& notes = spouseNotes ? c->spouse_fields4ReFile : c->fields4ReFile;
      if (notes.empty()) continue;
      bool copyHeaded = false;
      for (const std::string& it : fieldItems(*c, notes)) {
        const std::string name = beforeEq(it);
        // Everything after the name's "=" is the old text, "=" and "|" included.
        const std::string oldValue = afterEq(it);
        const FieldData* f = c->field(name);
        // A field set back to its old value gives no row, and the headings below wait for a real
        // difference. The change list makes no such comparison and still names the field.
        if (!f || f->dispValue == oldValue) continue;
        if (!headed) out += heading("Changed Field", suffix);
        headed = true;
        if (!copyHeaded) out += formHeading(type->formName);
        copyHeaded = true;
        std::string difference;
        if (f->fieldType == FT_MONEY) {
          const double was = leadingNumber(e.normalizeEntered(*f, oldValue));
          const double now = leadingNumber(e.normalizeEntered(*f, f->dispValue));
          // New minus old, so a rise is positive: 100.10 to 250.35 gives 150.25. Rounding to cents
          // keeps binary remainders from showing as a difference, and an exact 0 leaves the cell
          // empty.
          const double d = roundHalfAway(now - was, 2);
          if (d != 0) difference = e.fmt.format(d, 2);
        }
        out += fieldRow(name, oldValue, f->dispValue, difference);
      }
    }
  }
  return true;
}

// Ends inside an open table of four columns, matching the cells of fieldRow; changeLogHtml closes
// the table, body and page. A start.htm used in its place has to end the same way.
std::string defaultChangeLogHead() {
  return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>ReFILE Change Log</title>\n"
         "<style>\n"
         "body { font-family: sans-serif; font-size: 13px; }\n"
         "table { border-collapse: collapse; width: 100%; }\n"
         "th, td { border-bottom: 1px solid #ddd; padding: 3px 8px; text-align: left; }\n"
         "td.title h2 { margin: 14px 0 2px; font-size: 16px; }\n"
         "h3 { margin: 8px 0 2px; font-size: 14px; }\n"
         "td.fieldName { font-family: monospace; }\n"
         "</style>\n</head>\n<body>\n<h1>ReFILE Change Log</h1>\n"
         "\t<table>\n\t\t<tr><th>Field</th><th>Old value</th><th>New value</th><th>Difference</th></tr>\n";
}

std::string changeLogHtml(Engine& e, const std::string& templateText) {
  std::string out = templateText;
  // A false result means an alert was shown and this return's rows stop early; the page is still
  // completed.
  genChangeLog(e, out, e.currTaxpayer, false);
  if (e.taxpayerNumber == 2) genChangeLog(e, out, e.getSpouse(), true);
  out += "\t</table>\n";
  out += "</body>\n";
  out += "</html>";
  return out;
}

bool writeFileReplacing(const std::string& path, std::string_view contents) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  // The outcome of making the folder is not looked at here; the write below decides the result. A
  // bare file name has no parent and skips this step.
  if (target.has_parent_path()) files::makeOwnerOnlyFolder(target.parent_path().string());
  return files::writeFileAtomically(path, contents);
}

std::optional<std::string> genLogFile(Engine& e, const std::string& helpDir, const std::string& userDir) {
  std::string head;
  if (std::ifstream in(helpDir + "/refile/start.htm", std::ios::binary); in) {
    head.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    head = defaultChangeLogHead();
  }
  const std::string html = changeLogHtml(e, head);
  const std::string path = userDir + "/refile/changeLog.htm";
  // An empty user folder would turn the path into one at the file system's root, so it is refused
  // before any write.
  if (userDir.empty() || !writeFileReplacing(path, html)) {
    e.MsgBox("Unable to write the change log " + path + ".");
    return std::nullopt;
  }
  return path;
}

}  // namespace qbl
