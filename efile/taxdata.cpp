#include "efile/taxdata.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "efile/actions.h"  // writePrivateFile
#include "efile/entrytext.h"
#include "efile/noticesource.h"
#include "efile/tddsource.h"
#include "efile/tdimport.h"  // slipTypeTaken
#include "engine/engine.h"
#include "files/ownermode.h"
#include "files/xmlutil.h"

namespace qbl::efile {
namespace {

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct SheetFree {
  void operator()(xsltStylesheet* s) const { xsltFreeStylesheet(s); }
};
struct TransformFree {
  void operator()(xsltTransformContext* c) const { xsltFreeTransformContext(c); }
};
struct PrefsFree {
  void operator()(xsltSecurityPrefs* p) const { xsltFreeSecurityPrefs(p); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// Replies and pages are never echoed to the terminal: they carry personal data.
void silent(void*, const char*, ...) {}

// The shipped style sheets: no network, no messages.
constexpr int kSheetOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Child n (from 1) of a node, counting every child node.
xmlNode* child(xmlNode* n, int index) {
  if (!n) return nullptr;
  xmlNode* c = n->children;
  for (int i = 1; c && i < index; ++i) c = c->next;
  return c;
}

std::string textOf(xmlNode* n) {
  if (!n) return {};
  xmlChar* t = xmlNodeGetContent(n);
  std::string s = t ? reinterpret_cast<const char*>(t) : "";
  xmlFree(t);
  return s;
}

// The reply node: child 1 of the root, its child 1, then that one's child 2.
xmlNode* replyNode(xmlDoc* doc) { return child(child(child(xmlDocGetRootElement(doc), 1), 1), 2); }

std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files hold a client's data: readable by the user alone from the
// first byte, in a folder made on first use, the user's alone too.
bool writePrivate(const std::string& path, const std::string& bytes) {
  return files::makeOwnFolderPrivate(std::filesystem::path(path).parent_path().string()) &&
         writePrivateFile(path, bytes);
}

std::optional<std::string> dumpUtf8(xmlDoc* doc) {
  xmlChar* buf = nullptr;
  int len = 0;
  xmlDocDumpMemoryEnc(doc, &buf, &len, "UTF-8");
  if (!buf) return std::nullopt;
  std::string s(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(len));
  xmlFree(buf);
  return s;
}

// A reply or the file written from it, parsed as the return file is: no
// network, no document type from outside, no entity declared (a reply
// declaring one is refused before anything expands), texts of any length
// within the file's bound, and the internal subset dropped so that nothing
// of it reaches the style sheet.
Doc parseReply(std::string_view bytes, files::ParseFailure* why) {
  files::XmlDocPtr parsed = files::parseSafely(bytes, why);
  if (!parsed) return nullptr;
  Doc doc(parsed.release());
  if (xmlDtd* subset = doc->intSubset) {
    xmlUnlinkNode(reinterpret_cast<xmlNode*>(subset));
    xmlFreeDtd(subset);
  }
  return doc;
}

// Steps 1 to 3's verdict, however the reply was read: whether it was read
// (`why` when not), and the text of its SIN node (none when it has none).
// False after the alert.
bool replyTaken(Engine& e, bool read, files::ParseFailure why, const std::string* sinText) {
  if (!read && why == files::ParseFailure::Unreadable) {
    e.MsgBox("Failed to allocate parser context\n");
    return false;
  }
  if (!read || !sinText) {
    e.MsgBox("Failed to parse CRA data\n");
    return false;
  }
  if (*sinText != sinDigest(e.getText("SIN", "ID"))) {
    e.MsgBox("Different SIN found in CRA data. You cannot improt it.\n");
    return false;
  }
  return true;
}

// Steps 1 to 3 of the tax-data page through the reply's tree: the reply parsed and
// its SIN checked. Nothing when refused (after the alert).
Doc parseChecked(Engine& e, const std::string& reply) {
  files::ParseFailure why = files::ParseFailure::None;
  Doc doc = reply.empty() ? nullptr : parseReply(reply, &why);
  xmlNode* sinNode = doc ? child(child(child(replyNode(doc.get()), 1), 3), 1) : nullptr;
  const std::string sinText = sinNode ? textOf(sinNode) : std::string();
  if (!replyTaken(e, doc != nullptr, why, sinNode ? &sinText : nullptr)) return nullptr;
  return doc;
}

// Applies the style sheet to the XML file, read into a tree by `read`: no
// parameters, no file writes or network from the sheet, the result serialised
// by the sheet's output settings.
std::optional<std::string> transformBytes(const std::string& sheetPath, std::optional<std::string> bytes,
                                          const std::string& xmlPath,
                                          const std::function<Doc(std::string_view)>& read) {
  if (!bytes) return std::nullopt;
  Doc sheetDoc(xmlReadFile(sheetPath.c_str(), nullptr, kSheetOptions));
  if (!sheetDoc) return std::nullopt;
  // The style sheet's messages may quote the reply: none is printed.
  struct QuietSheet {
    xmlGenericErrorFunc oldError = xsltGenericError;
    void* oldContext = xsltGenericErrorContext;
    QuietSheet() { xsltSetGenericErrorFunc(nullptr, silent); }
    ~QuietSheet() { xsltSetGenericErrorFunc(oldContext, oldError); }
  } quietSheet;
  std::unique_ptr<xsltStylesheet, SheetFree> sheet(xsltParseStylesheetDoc(sheetDoc.get()));
  if (!sheet) return std::nullopt;
  sheetDoc.release();  // the style sheet owns it now

  Doc source = read(*bytes);
  bytes.reset();
  if (!source) return std::nullopt;
  source->URL = xmlStrdup(reinterpret_cast<const xmlChar*>(xmlPath.c_str()));
  std::unique_ptr<xsltSecurityPrefs, PrefsFree> prefs(xsltNewSecurityPrefs());
  if (!prefs) return std::nullopt;
  for (xsltSecurityOption o : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
                               XSLT_SECPREF_WRITE_NETWORK})
    xsltSetSecurityPrefs(prefs.get(), o, xsltSecurityForbid);
  std::unique_ptr<xsltTransformContext, TransformFree> tctxt(xsltNewTransformContext(sheet.get(), source.get()));
  if (!tctxt || xsltSetCtxtSecurityPrefs(prefs.get(), tctxt.get()) != 0) return std::nullopt;
  xsltSetTransformErrorFunc(tctxt.get(), nullptr, silent);
  Doc result(xsltApplyStylesheetUser(sheet.get(), source.get(), nullptr, nullptr, nullptr, tctxt.get()));
  if (!result || tctxt->state != XSLT_STATE_OK) return std::nullopt;
  // The page alone from here on.
  tctxt.reset();
  source.reset();
  xmlChar* out = nullptr;
  int len = 0;
  if (xsltSaveResultToString(&out, &len, result.get(), sheet.get()) != 0) return std::nullopt;
  std::string html = out ? std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(len)) : "";
  xmlFree(out);
  return html;
}

std::optional<std::string> transform(const std::string& sheetPath, const std::string& xmlPath,
                                     const std::function<Doc(std::string_view)>& read) {
  return transformBytes(sheetPath, readWhole(xmlPath), xmlPath, read);
}

}  // namespace

std::string sinDigest(std::string_view sin) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(sin.data(), sin.size(), md, &len, EVP_sha256(), nullptr);
  std::string hex;
  char b[3];
  for (unsigned int i = 0; i < len; ++i) {
    std::snprintf(b, sizeof b, "%02X", md[i]);
    hex += b;
  }
  return hex;
}

std::string userFile(const TaxDataFolders& folders, std::string_view name) {
  return folders.userDir + "/" + std::string(name);
}

int readXMLTDDFile(Engine& e, const TaxDataFolders& folders) {
  const files::QuietXmlErrors quiet;
  const std::string& reply = e.current().AFRXML;
  constexpr std::string_view kInstruction = "<?xml-stylesheet type=\"text/xsl\" href=\"tdd.xsl\"?>";
  // A UTF-8 reply is checked in a pass that builds no tree and written as it
  // came; another one goes through its tree.
  files::ParseFailure why = files::ParseFailure::None;
  const std::optional<ReplyScan> scan = reply.empty() ? std::nullopt : scanReply(reply, &why);
  std::optional<std::string> xml;
  if (!scan || scan->utf8) {
    if (!replyTaken(e, scan.has_value(), why, scan && scan->sinFound ? &scan->sinText : nullptr)) return -1;
    xml = replyFileText(reply, *scan, kInstruction);
  } else {
    Doc doc = parseChecked(e, reply);
    if (!doc) return -1;
    xmlNode* pi = xmlNewDocPI(doc.get(), reinterpret_cast<const xmlChar*>("xml-stylesheet"),
                              reinterpret_cast<const xmlChar*>("type=\"text/xsl\" href=\"tdd.xsl\""));
    xmlAddPrevSibling(xmlDocGetRootElement(doc.get()), pi);
    xml = dumpUtf8(doc.get());
  }
  const std::string xmlPath = userFile(folders, kTDDXmlFile);
  if (folders.userDir.empty() || !xml || !writePrivate(xmlPath, *xml)) {
    e.MsgBox("Failed to save TDD XML file.");
    return -1;
  }
  xml.reset();
  // The page reads a part of the reply: the transform's tree holds that part.
  registerEntryTextFunction();
  const auto taken = [&e](std::string_view type) { return slipTypeTaken(e, type); };
  const std::optional<std::string> html =
      transform(folders.helpDir + "/cratdd/tdd.xsl", xmlPath,
                [&taken](std::string_view bytes) { return Doc(pageSource(bytes, nullptr, taken).release()); });
  if (!html || !writePrivate(userFile(folders, kTDDHtmlFile), *html)) {
    e.MsgBox("Failed to produce the CRA data page.");
    return -1;
  }
  return 0;
}

std::optional<std::string> taxDataPage(Engine& e, std::string_view reply, const std::string& helpDir) {
  const files::QuietXmlErrors quiet;
  constexpr std::string_view kInstruction = "<?xml-stylesheet type=\"text/xsl\" href=\"tdd.xsl\"?>";
  const std::string sin = sinDigest(e.getText("SIN", "ID"));
  files::ParseFailure why = files::ParseFailure::None;
  const std::optional<ReplyScan> scan = reply.empty() ? std::nullopt : scanReply(reply, &why);
  std::optional<std::string> xml;
  if (!scan || scan->utf8) {
    if (!scan || !scan->sinFound || scan->sinText != sin) return std::nullopt;
    xml = replyFileText(reply, *scan, kInstruction);
  } else {
    Doc doc = parseReply(reply, &why);
    xmlNode* sinNode = doc ? child(child(child(replyNode(doc.get()), 1), 3), 1) : nullptr;
    if (!sinNode || textOf(sinNode) != sin) return std::nullopt;
    xmlNode* pi = xmlNewDocPI(doc.get(), reinterpret_cast<const xmlChar*>("xml-stylesheet"),
                              reinterpret_cast<const xmlChar*>("type=\"text/xsl\" href=\"tdd.xsl\""));
    xmlAddPrevSibling(xmlDocGetRootElement(doc.get()), pi);
    xml = dumpUtf8(doc.get());
  }
  registerEntryTextFunction();
  const auto taken = [&e](std::string_view type) { return slipTypeTaken(e, type); };
  return transformBytes(helpDir + "/cratdd/tdd.xsl", std::move(xml), helpDir + "/cratdd/fileTDD.xml",
                        [&taken](std::string_view bytes) { return Doc(pageSource(bytes, nullptr, taken).release()); });
}

int readXMLNOAFile(Engine& e, const TaxDataFolders& folders) {
  const files::QuietXmlErrors quiet;
  const std::string& reply = e.current().ENOAXML;
  // Checked, written and made a page in passes that build no tree of the
  // whole reply, whatever its encoding.
  files::ParseFailure why = files::ParseFailure::None;
  const std::optional<ReplyScan> scan = reply.empty() ? std::nullopt : scanReply(reply, &why);
  if (!replyTaken(e, scan.has_value(), why, scan && scan->sinFound ? &scan->sinText : nullptr)) return -1;
  const std::string own = e.getText("SIN", "ID");
  std::optional<std::string> xml = maskedNoticeFile(
      reply, {e.getText("first_name", "ID"), e.getText("last_name", "ID"),
              "XXX XXX " + (own.size() > 6 ? own.substr(6) : std::string())});
  if (!xml) {
    e.MsgBox("Failed to parse CRA data\n");
    return -1;
  }
  const std::string xmlPath = userFile(folders, kNOAXmlFile);
  if (folders.userDir.empty() || !writePrivate(xmlPath, *xml)) {
    e.MsgBox("Failed to save NOA XML file.");
    return -1;
  }
  xml.reset();
  // The page shows the notices: the transform's tree holds them.
  const std::optional<std::string> html =
      transform(folders.helpDir + "/enoa/notice-html.xsl", xmlPath,
                [](std::string_view bytes) { return Doc(noticeSource(bytes, nullptr).release()); });
  if (!html || !writePrivate(userFile(folders, kNOAHtmlFile), *html)) {
    e.MsgBox("Failed to produce the notice page.");
    return -1;
  }
  return 0;
}

bool replyReadable(std::string_view reply) {
  const files::QuietXmlErrors quiet;
  return !reply.empty() && files::checkSafely(reply) == files::ParseFailure::None;
}

void openNOAFile(Engine& e, const TaxDataFolders& folders) {
  if (e.getText("SIN", "ID").empty()) {
    e.MsgBox("Please first enter SIN on form ID.");
    return;
  }
  if (readXMLNOAFile(e, folders) != 0) return;
  e.openURL("file://" + userFile(folders, kNOAHtmlFile));
}

}  // namespace qbl::efile
