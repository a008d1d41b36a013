/*
 * Turns the XML replies of the filing, tax-data and notice services into plain result structs and
 * records confirmed filings on the current return. The readers walk the tree by position with
 * small helpers that accept null: readFilingReply and readTddReply find the body, choose a reader
 * by the element inside it, and collect alerts without showing them. processFilingReply adds the
 * engine's side, in the order stamp, read, alert, record. showStoredReply runs the same reader
 * over the text that record kept and changes nothing on the return.
 */
#include "efile/reply.h"

#include <libxml/tree.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/numtext.h"
#include "files/replyroom.h"
#include "files/xmlutil.h"

namespace qbl::efile {

namespace {

using files::named;
using files::nodeText;

// Shared by the filing and tax-data readers, for text that yields no XML root and for a body
// element they do not know.
const char* const kUnrecognized = "Unrecognized response type.";

std::string x(std::string_view s) { return htmlEscape(s); }

// Null or empty content counts as blank too. Nodes of other types are not blank, so a comment node
// between two elements would take up a position in child().
bool blankText(const xmlNode* n) {
  if (n->type != XML_TEXT_NODE) return false;
  for (const xmlChar* c = n->content; c && *c; ++c)
    if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') return false;
  return true;
}

// The replies are read with blank text dropped: these walk past it.
xmlNode* firstChild(const xmlNode* n) {
  // Null in gives null out, here and in the helpers below, so callers can chain them and test just
  // the final result.
  if (!n) return nullptr;
  for (xmlNode* c = n->children; c; c = c->next)
    if (!blankText(c)) return c;
  return nullptr;
}
xmlNode* nextSibling(const xmlNode* n) {
  if (!n) return nullptr;
  for (xmlNode* c = n->next; c; c = c->next)
    if (!blankText(c)) return c;
  return nullptr;
}
// The index starts at zero and counts non-blank children. Past the end the result is null: with
// two children, child(n, 2) steps twice and runs off the list.
xmlNode* child(const xmlNode* n, int i) {
  xmlNode* c = firstChild(n);
  while (c && i-- > 0) c = nextSibling(c);
  return c;
}
xmlNode* lastChild(const xmlNode* n) {
  xmlNode* last = nullptr;
  for (xmlNode* c = firstChild(n); c; c = nextSibling(c)) last = c;
  return last;
}
// False for null, which lets the readers test for an optional element after the siblings have run
// out.
bool isElement(const xmlNode* n, std::string_view name) {
  return n && n->type == XML_ELEMENT_NODE && named(n, name);
}
// The "(null)" text ends up in alerts that name what stood where a known element was expected.
std::string nameOf(const xmlNode* n) {
  if (!n) return "(null)";
  return n->name ? reinterpret_cast<const char*>(n->name) : "";
}
std::string textOf(const xmlNode* n) { return n ? nodeText(n) : std::string(); }

bool startsWithHttps(std::string_view s) {
  if (s.size() < 8) return false;
  std::string head(s.substr(0, 8));
  // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes, hence the cast.
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head == "https://";
}

// One language block: its first child's text, then each further child as a
// paragraph or a link.
std::string blockHtml(const xmlNode* block) {
  // A null or childless block gives an empty string: textOf returns "" for null, and the loop
  // below has nothing to start from.
  std::string out = x(textOf(firstChild(block)));
  for (const xmlNode* c = nextSibling(firstChild(block)); c; c = nextSibling(c)) {
    out += "<br><br>";
    if (isElement(c, "Hyperlink")) {
      // A Hyperlink holds its visible text first and its address second. With either missing, the
      // text is empty or the address fails the https test.
      const std::string text = textOf(child(c, 0));
      const std::string address = textOf(child(c, 1));
      // Only secure web addresses become links; anything else stays text.
      if (startsWithHttps(address))
        out += "<a href='" + x(address) + "' target='_blank'>" + x(text) + "</a>\n";
      else
        out += x(text) + "\n";
    } else {
      out += x(textOf(c));
    }
  }
  return out;
}

// A template because FilingReply and TddReply share the array names but no base type. Each error
// element is read by position: code, English messages, French messages. Errors beyond the array's
// 16 slots are dropped.
template <class Reply>
void readErrors(Reply& r, const xmlNode* first) {
  std::size_t i = 0;
  for (const xmlNode* err = first; err && i < r.errorCode.size(); err = nextSibling(err), ++i) {
    r.errorCode[i] = textOf(child(err, 0));
    // Messages are appended, each led by its own break, so an error with two messages becomes
    // "<br><br>first<br><br>second" in one slot.
    for (const xmlNode* m = firstChild(child(err, 1)); m; m = nextSibling(m)) r.errorMsgEn[i] += "<br><br>" + x(textOf(m));
    for (const xmlNode* m = firstChild(child(err, 2)); m; m = nextSibling(m)) r.errorMsgFr[i] += "<br><br>" + x(textOf(m));
  }
}

// The message texts and errors of one reply-type element.
void setSoapFields(FilingReply& r, const xmlNode* t) {
  // This replaces the outer element's name that returnReply stored, so the result page can choose
  // its heading by the message type.
  r.responseType = nameOf(t);
  const xmlNode* en = firstChild(t);
  if (!en) return;
  r.msgTextEn = blockHtml(en);
  const xmlNode* fr = nextSibling(en);
  if (!fr) return;
  r.msgTextFr = blockHtml(fr);
  if (r.responseType == "Confirmation") {
    // Depends on cvErrorCode having been read already: returnReply takes CvIndicator before it
    // calls here. A PAD reply leaves it empty and gets neither notice. The codes are compared as
    // text, so they must match exactly.
    if (r.cvErrorCode == "2139") {
      r.msgTextEn +=
          "<br><br>The CRA is performing pre-assessment verification on this return. Supporting documentation may or "
          "may not be requested. Please do not submit any documentation unless you are asked to do so.";
      r.msgTextFr +=
          "<br><br>L'ARC effectue une vérification de pré-cotisation de la déclaration de ce contribuable. Des pièces "
          "justificatives peuvent être demandées. Veuillez ne soumettre aucune documentation à moins d’avis "
          "contraire.";
    } else if (r.cvErrorCode == "24") {
      r.msgTextEn +=
          "<br><br>The CRA may perform a verification of this taxpayer's return. If so, the processing may be "
          "delayed and supporting documentation may be requested. Please do not submit any documentation unless you "
          "are asked to do so.";
      r.msgTextFr +=
          "<br><br>L'ARC peut effectuer une vérification de la déclaration de ce contribuable. Si c'est le cas, le "
          "traitement peut être retardé et des pièces justificatives peuvent être demandées ou pas. Veuillez ne "
          "soumettre aucune documentation à moins d’avis contraire.";
    }
    // A confirmation ends here without reading errors; elements after its two language blocks are
    // passed over.
    return;
  }
  // The error elements are siblings that follow the French block, so a reply with no French block
  // never gets this far and reports no errors.
  readErrors(r, nextSibling(fr));
}

// Clears ok but leaves unreadable false: a fault is an understood answer, so processFilingReply
// does not add kNoConfirmation to it.
void fault(ReadReply& out, const xmlNode* f) {
  out.ok = false;
  out.alerts.push_back("Soap fault: " + textOf(child(f, 0)) + ": " + textOf(child(f, 1)));
}

// A refused reply confirms nothing, also when a confirmation was read
// before the part that refused it.
void reject(ReadReply& out, std::string message) {
  out.ok = false;
  out.unreadable = true;
  out.confirmed = false;
  out.alerts.push_back(std::move(message));
}

// Confirmation is left out on purpose of the test, because callers must also set confirmed for it.
bool isMessageType(const xmlNode* n) {
  return isElement(n, "ProcessingError") || isElement(n, "Rejection") || isElement(n, "SystemError");
}

void returnReply(ReadReply& out, const xmlNode* reply) {
  FilingReply& r = out.reply;
  const xmlNode* c = firstChild(reply);
  // The cursor moves on only past an element that matched, so each field may be absent but the
  // order is fixed. With GivenName ahead of FamilyName, the cursor would stop on FamilyName after
  // GivenName and the reply would be rejected below.
  if (isElement(c, "ResultCode")) r.resultCode = textOf(c), c = nextSibling(c);
  if (isElement(c, "TransmissionNumber")) r.transmissionNumber = textOf(c), c = nextSibling(c);
  if (isElement(c, "DocumentControlNumber")) {
    r.taxPreparerEfilerNumber = textOf(child(c, 0));
    r.taxPreparerReturnControlNumber = textOf(child(c, 1));
    c = nextSibling(c);
  }
  if (isElement(c, "FamilyName")) r.familyName = textOf(c), c = nextSibling(c);
  if (isElement(c, "GivenName")) r.givenName = textOf(c), c = nextSibling(c);
  if (isElement(c, "CvIndicator")) r.cvErrorCode = textOf(c), c = nextSibling(c);
  // The null test keeps "(null)" out of responseType when nothing follows the fields.
  r.responseType = c ? nameOf(c) : std::string();
  if (isElement(c, "FileReturnResponse")) {
    const xmlNode* t = firstChild(c);
    if (isElement(t, "Confirmation")) {
      setSoapFields(r, t);
      out.confirmed = true;
    } else if (isMessageType(t)) {
      setSoapFields(r, t);
    } else {
      reject(out, "Undefined soap response type: " + nameOf(t));
    }
  } else if (isElement(c, "Fault")) {
    fault(out, c);
  } else {
    reject(out, kUnrecognized);
  }
}

// Reads two parts: the batch result with its counts and confirmation number, then the form-level
// response code. The second part can still refuse the reply after the first has confirmed it.
void t1013Reply(ReadReply& out, const xmlNode* response, const T1013Clues& clues) {
  FilingReply& r = out.reply;
  const xmlNode* batch = firstChild(response);
  if (isElement(batch, "BatchResponse")) {
    const xmlNode* detail = firstChild(batch);
    if (!isElement(detail, "BatchResponseDetail")) {
      reject(out, kUnrecognized);
    } else {
      const xmlNode* c = firstChild(detail);
      if (isElement(c, "TransmitterID")) r.trisTransmitterID = textOf(c), c = nextSibling(c);
      if (isElement(c, "ReceivedFormsCount")) r.trisReceivedFormsCount = textOf(c), c = nextSibling(c);
      if (isElement(c, "AcceptedFormsCount")) r.trisAcceptedFormsCount = textOf(c), c = nextSibling(c);
      if (isElement(c, "RejectedFormsCount")) r.trisRejectedFormsCount = textOf(c), c = nextSibling(c);
      if (isElement(c, "ConfirmationNumber")) {
        // The confirmation rests on the element being present, not on its text.
        out.confirmed = true;
        r.trisConfirmationNumber = textOf(c);
      }
    }
  }
  const xmlNode* codes = nextSibling(batch);
  // A reply with no second part ends here and keeps whatever the batch part gave, including a
  // confirmation.
  if (!batch || !codes) return;
  const xmlNode* level = firstChild(codes);
  if (!isElement(codes, "ResponseCodes") || !isElement(level, "FormLevelResponse")) {
    // Withdraws a confirmation set above, since reject clears confirmed, so the reply will not be
    // recorded.
    reject(out, kUnrecognized);
    return;
  }
  const xmlNode* c = firstChild(level);
  if (isElement(c, "FormID")) r.trisFormID = textOf(c), c = nextSibling(c);
  if (isElement(c, "FormResponseCode")) {
    r.trisFormResponseCode = textOf(c);
    // The explanation goes into slot 0 while errorCode[0] stays empty; soapResultHtml relies on
    // that to print it once. A code the table lacks adds nothing.
    if (auto it = clues.en.find(r.trisFormResponseCode); it != clues.en.end()) r.errorMsgEn[0] += x(it->second);
    if (auto it = clues.fr.find(r.trisFormResponseCode); it != clues.fr.end()) r.errorMsgFr[0] += x(it->second);
  }
}

void padReply(ReadReply& out, const xmlNode* reply) {
  const xmlNode* t = firstChild(reply);
  if (isElement(t, "Confirmation")) {
    setSoapFields(out.reply, t);
    out.confirmed = true;
  } else if (isMessageType(t)) {
    setSoapFields(out.reply, t);
  } else {
    reject(out, "Undefined soap response type: " + nameOf(t));
  }
}

// The body of a SOAP reply: the root's first child, past a header.
const xmlNode* replyBody(const xmlNode* root) {
  const xmlNode* b = firstChild(root);
  if (b && b->type == XML_ELEMENT_NODE && named(b, "Header")) b = nextSibling(b);
  return b;
}

// The node must not be null; the caller tests isElement first. An element in a default namespace
// has a null prefix and gives false.
bool hasPrefix(const xmlNode* n, std::string_view prefix) {
  return n->ns && n->ns->prefix && reinterpret_cast<const char*>(n->ns->prefix) == prefix;
}

// struct tm counts years from 1900 and months from zero, so tm_year 124 with tm_mon 0 prints as
// "2024-01".
std::string stampAt(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  // localtime_r fills the caller's struct, where localtime would return a shared static one.
  localtime_r(&tt, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// The first confirmed filing of a return starts its ReFILE baseline anew.
void resetReFileBaseline(Engine& e) {
  Taxpayer& t = e.current();
  for (const auto& f : t.allForms) {
    f->delFormData4ReFile.clear();
    for (FormData* c : f->formDatas) {
      c->add4ReFile = false;
      c->fields4ReFile.clear();
    }
  }
  // Skipped only when CCRAEPS is set and CRAReFileTEST is not. The notes must be written after the
  // loop above, which would otherwise clear them again.
  if (!(e.CCRAEPS && !e.CRAReFileTEST)) {
    for (const char* name : {"ID", "T1", "S1"}) {
      FormBase* f = t.form(name);
      if (f && f->copy(0)) f->delFormData4ReFile = e.deletionNote(*f->copy(0), 1);
    }
  }
  // For a couple, the spouse's forms keep a second set of marks under the spouse_ names; these are
  // cleared as well, while the spouse's own baseline is left alone.
  if (e.taxpayerNumber == 2) {
    for (const auto& f : e.tp(e.getSpouse()).allForms) {
      f->spouse_delFormData4ReFile.clear();
      for (FormData* c : f->formDatas) {
        c->spouse_add4ReFile = false;
        c->spouse_fields4ReFile.clear();
      }
    }
  }
}

// The filing date on "ID": the first filing, or a later filing of an amended
// return. The review flags stay as they were.
void stampFilingDate(Engine& e, const char* filed, const char* amended, const char* reFiled) {
  Taxpayer& t = e.current();
  // Taken before setFieldValue and put back at the end, so that entering the date does not cost
  // the return its review.
  const bool reviewed = t.returnReviewed, done = t.reviewDone, barcode = t.barcodeReviewDone;
  const std::string today = e.todayText();
  // The first date is never overwritten here. Later filings write the reFiled field, and only once
  // the amended field is filled; without it nothing changes. Each further filing replaces the
  // reFiled date with today's.
  if (e.getText(filed, "ID", 0).empty()) {
    e.setFieldValue(today, filed, "ID", 0);
    e.saved = false;
  } else if (!e.getText(amended, "ID", 0).empty()) {
    e.setFieldValue(today, reFiled, "ID", 0);
    e.saved = false;
  }
  t.returnReviewed = reviewed;
  t.reviewDone = done;
  t.barcodeReviewDone = barcode;
}

// Pointers to members, so one choice of service can be applied to whichever Taxpayer is at hand,
// const or not.
struct StoredRecord {
  std::string Taxpayer::*text;
  std::string Taxpayer::*stamp;
};
StoredRecord storedRecord(FilingService s) {
  switch (s) {
    case FilingService::Return: return {&Taxpayer::EFileXML, &Taxpayer::EFileTimeStamp};
    case FilingService::ReFile: return {&Taxpayer::ReFileXML, &Taxpayer::ReFileTimeStamp};
    case FilingService::T1135: return {&Taxpayer::T1135XML, &Taxpayer::T1135TimeStamp};
    case FilingService::T1013: return {&Taxpayer::T1013XML, &Taxpayer::T1013TimeStamp};
    // PAD leaves the switch for the return below, which gives every path a value. With no default
    // label, a compiler can warn when a new service is not handled.
    case FilingService::PAD: break;
  }
  return {&Taxpayer::PADXML, &Taxpayer::PADTimeStamp};
}

void record(Engine& e, FilingService s, std::string_view text, const std::string& stamp,
            const std::function<bool()>& save) {
  // A reply the return file cannot keep changes nothing: a file holding it
  // would not open again.
  if (!files::fileCanKeepReply(e, e.currTaxpayer, storedRecord(s).text, text)) {
    e.MsgBox(files::replyNotKept(text.size()));
    return;
  }
  Taxpayer& t = e.current();
  switch (s) {
    case FilingService::Return:
    case FilingService::ReFile: {
      // Must be tested before the new text is stored, since empty stored text is what marks a
      // first filing. Return and ReFile are judged separately, so the first confirmation of each
      // resets the baseline.
      const bool first = s == FilingService::Return ? t.EFileXML.empty() : t.ReFileXML.empty();
      if (first) resetReFileBaseline(e);
      if (s == FilingService::Return) {
        t.EFileXML = std::string(text);
        t.EFileTimeStamp = stamp;
      } else {
        t.ReFileXML = std::string(text);
        t.ReFileTimeStamp = stamp;
      }
      if (e.printWatermark) stampFilingDate(e, "returnNetfiled", "returnAmended", "returnReNetfiled");
      break;
    }
    case FilingService::T1135:
      t.T1135XML = std::string(text);
      t.T1135TimeStamp = stamp;
      if (e.printWatermark) stampFilingDate(e, "T1135Netfiled", "T1135Amended", "T1135ReNetfiled");
      break;
    case FilingService::T1013:
      t.T1013XML = std::string(text);
      t.T1013TimeStamp = stamp;
      // A change like any other: the return needs its review again.
      if (e.getText("T1013Netfiled", "ID", 0).empty()) {
        e.setFieldValue(e.todayText(), "T1013Netfiled", "ID", 0);
        e.saved = false;
      }
      break;
    // A PAD confirmation keeps its text and stamp and enters no date on "ID".
    case FilingService::PAD:
      t.PADXML = std::string(text);
      t.PADTimeStamp = stamp;
      break;
  }
  e.info("Save the tax return with EFile result.");
  // An empty function is allowed and means no save is made; calling it untested would throw.
  if (save) save();
  e.info("");
}

}  // namespace

// ---------------------------------------------------------------- the result page

std::string soapResultHtml(const FilingReply& r) {
  std::string t;
  if (r.responseType == "Confirmation") {
    t = "<p><strong>Confirmation</strong></p>";
    if (!r.confirmationCode.empty()) t += "<p>Confirmation code: " + x(r.confirmationCode) + "</p>";
  } else if (!r.trisTransmitterID.empty()) {
    t = "<p><strong>Tris Result</strong></p><p>";
    if (!r.trisReceivedFormsCount.empty()) t += "Received Forms Count: " + x(r.trisReceivedFormsCount) + "<br>";
    if (!r.trisAcceptedFormsCount.empty()) t += "Accepted Forms Count: " + x(r.trisAcceptedFormsCount) + "<br>";
    if (!r.trisRejectedFormsCount.empty()) t += "Rejected Forms Count: " + x(r.trisRejectedFormsCount) + "<br>";
    if (!r.trisConfirmationNumber.empty()) t += "Confirmation Number: " + x(r.trisConfirmationNumber) + "<br>";
    t += "</p><p><hr>Form level response:<p>";
    if (!r.trisFormID.empty()) t += "<p>Form ID: " + x(r.trisFormID) + "<br>";
    if (!r.trisFormResponseCode.empty()) {
      t += "<p>Form Response Code: " + x(r.trisFormResponseCode) + "</p><br><p>" + r.errorMsgEn[0] + "</p><br><p>" +
           r.errorMsgFr[0] + "</p>";
    }
  } else if (r.responseType == "ProcessingError") {
    t = "<p><strong>Processing Error</strong></p>\n";
  } else if (r.responseType == "Rejection") {
    t = "<p><strong>Rejection</strong></p>\n";
  } else if (r.responseType == "SystemError") {
    t = "<p><strong>System Error</strong></p>\n";
  }
  t += "<p>" + r.msgTextEn + "</p>\n";
  t += "<p>" + r.msgTextFr + "</p>\n";
  for (std::size_t i = 0; i < r.errorCode.size(); ++i) {
    // Unused slots have no code. Slot 0 of a T1013 reply has messages but no code either, so the
    // explanation printed above is not repeated.
    if (r.errorCode[i].empty()) continue;
    t += "<p><br><br>Error code: " + x(r.errorCode[i]) + "\n" + r.errorMsgEn[i] + "\n" + r.errorMsgFr[i] + "</p>\n";
  }
  // Put in front after the rest is built, so the page reads time stamp, result code, then heading
  // and messages.
  if (!r.resultCode.empty()) t = "<p>Result Code: " + x(r.resultCode) + "</p>" + t;
  return "<font size='2'>" + x(r.timeStamp) + "</font>" + t;
}

// ---------------------------------------------------------------- explanation tables

std::optional<std::map<std::string, std::string>> parseT1013Clues(std::string_view text) {
  files::XmlDocPtr doc = files::parseSafely(text);
  if (!doc) return std::nullopt;
  std::map<std::string, std::string> table;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  const std::vector<xmlNode*> holders = files::elementChildren(root);
  // A file that parses but has no entries gives an empty table; nullopt is kept for text that does
  // not parse, which the caller reports.
  if (holders.empty()) return table;
  for (const xmlNode* entry : files::elementChildren(holders.front())) {
    const std::vector<xmlNode*> parts = files::elementChildren(entry);
    // An entry needs two child elements, code and explanation; one with fewer is skipped. When a
    // code appears twice, the later entry wins.
    if (parts.size() < 2) continue;
    table[nodeText(parts[0])] = nodeText(parts[1]);
  }
  return table;
}

T1013Clues readT1013Clues(Platform& ui, const std::string& helpDir) {
  T1013Clues clues;
  // English is read first and a failure ends the loop, so a bad English file leaves both tables
  // empty, while a bad French one leaves the English table filled.
  for (auto [name, table] : {std::pair{"T1013ErrClueEn.xml", &clues.en}, std::pair{"T1013ErrClueFr.xml", &clues.fr}}) {
    const std::string path = helpDir + (helpDir.empty() || helpDir.back() == '/' ? "" : "/") + name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    std::optional<std::map<std::string, std::string>> read;
    if (in) read = parseT1013Clues(bytes.str());
    if (!read) {
      ui.alert(AlertButtons::Ok, "Failed to parse " + path + "\n", false);
      break;
    }
    *table = std::move(*read);
  }
  return clues;
}

// ---------------------------------------------------------------- filing replies

std::optional<FilingService> serviceOfMethod(int method) {
  switch (method) {
    case 2: return FilingService::Return;
    case 52: return FilingService::ReFile;
    case 12: return FilingService::T1135;
    case 22: return FilingService::T1013;
    case 32: return FilingService::PAD;
    default: return std::nullopt;
  }
}

ReadReply readFilingReply(std::string_view text, const T1013Clues& clues) {
  ReadReply out;
  files::XmlDocPtr doc = files::parseSafely(text);
  // The reply nodes belong to doc, so everything kept in the result is copied out as strings
  // before doc goes out of scope.
  const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root) {
    // Not XML at all: the same report as a reply of another shape.
    reject(out, kUnrecognized);
    return out;
  }
  const xmlNode* body = replyBody(root);
  if (!body || body->type != XML_ELEMENT_NODE) {
    reject(out, "Unexpected soap response root element type: " + nameOf(body));
    return out;
  }
  const xmlNode* reply = firstChild(body);
  if (isElement(reply, "EfileReturnResponse"))
    returnReply(out, reply);
  else if (isElement(reply, "Response") && hasPrefix(reply, "trisr"))
    t1013Reply(out, reply, clues);
  else if (isElement(reply, "PadCreateResponse"))
    padReply(out, reply);
  else if (isElement(reply, "Fault"))
    fault(out, reply);
  else
    reject(out, kUnrecognized);
  return out;
}

std::string replyTimeStamp(const Engine& e) { return stampAt(e.now()); }

ReadReply processFilingReply(Engine& e, int method, std::string_view text, const T1013Clues& clues,
                             const std::function<bool()>& save) {
  // Taken once, so the result page and the stored record carry the same time.
  const std::string stamp = replyTimeStamp(e);
  ReadReply out = readFilingReply(text, clues);
  out.reply.timeStamp = stamp;
  // Added after the reader's own alerts, so it is shown last. A fault is not unreadable and does
  // not get it.
  if (out.unreadable && !out.confirmed) out.alerts.push_back(kNoConfirmation);
  for (const std::string& a : out.alerts) e.MsgBox(a);
  const std::optional<FilingService> service = serviceOfMethod(method);
  if (out.confirmed && service) {
    // A T1013 number confirms the T1013 alone; the other replies their own service.
    const bool t1013Reply = !out.reply.trisConfirmationNumber.empty();
    // The two sides must agree. A confirmation number in answer to method 22 gives true == true
    // and is recorded; the same number after method 2 gives true == false, and the reply is shown
    // but not stored.
    if (t1013Reply == (*service == FilingService::T1013)) record(e, *service, text, stamp, save);
  }
  return out;
}

bool hasStoredReply(const Engine& e, FilingService service) {
  return !(e.current().*storedRecord(service).text).empty();
}

// Alerts are shown again, but kNoConfirmation is not added, as nothing has just been sent.
ReadReply showStoredReply(Engine& e, FilingService service, const T1013Clues& clues) {
  const StoredRecord rec = storedRecord(service);
  const Taxpayer& t = e.current();
  ReadReply out = readFilingReply(t.*rec.text, clues);
  out.reply.timeStamp = t.*rec.stamp;
  for (const std::string& a : out.alerts) e.MsgBox(a);
  return out;
}

std::optional<std::string> connectionFailure(int httpStatus, std::string_view body) {
  // Any 2xx status lets the body through unexamined; judging its shape is left to the reply
  // reader.
  if (httpStatus >= 200 && httpStatus < 300) return std::nullopt;
  files::XmlDocPtr doc = files::parseSafely(body);
  const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  // SOAP sends its faults with an error status such as 500, so an Envelope is passed on to be read
  // and its fault text reaches the user.
  if (root && named(root, "Envelope")) return std::nullopt;
  return "Connection Error: the server answered with HTTP status " + std::to_string(httpStatus) + ".";
}

// ---------------------------------------------------------------- tax data and notices

namespace {

void tddSoapFields(TddReply& r, const xmlNode* m) {
  r.responseType = nameOf(m);
  const xmlNode* t = firstChild(m);
  // Here a confirmation starts with its code, ahead of the language blocks, unlike the filing
  // replies that setSoapFields reads. The other message types start with the English block.
  if (r.responseType == "Confirmation") {
    r.confirmationCode = textOf(t);
    t = nextSibling(t);
  }
  if (!t) return;
  r.msgTextEn = blockHtml(t);
  const xmlNode* fr = nextSibling(t);
  if (!fr) return;
  r.msgTextFr = blockHtml(fr);
  if (r.responseType != "Confirmation") readErrors(r, nextSibling(fr));
}

// Leaves step alone; where it is called the step is still Nothing, so the sign-in sheet stays as
// it is.
void tddReject(TddReply& r, std::string message) {
  r.ok = false;
  r.alerts.push_back(std::move(message));
}

// The token after a return code, or the report of what stood there.
bool takeToken(TddReply& r, const xmlNode* after) {
  if (isElement(after, "TokenIdentifier")) {
    r.token = textOf(after);
    return true;
  }
  r.alerts.push_back("Undefined soap response element: " + nameOf(after));
  return false;
}

// The sign-in step needs both return code "0" and a token. With either missing, an alert is added,
// step stays Nothing and ok stays true.
void stageReply(TddReply& r, const xmlNode* e) {
  r.responseType = nameOf(e);
  const xmlNode* c = firstChild(e);
  if (isElement(c, "ReturnCode")) {
    const std::string code = textOf(c);
    if (code != "0")
      r.alerts.push_back("Server failure with return code: " + code);
    else if (takeToken(r, nextSibling(c)))
      r.step = TddStep::OpenSignIn;
  } else if (isElement(c, "SystemError")) {
    tddSoapFields(r, c);
  } else {
    tddReject(r, "Undefined soap response type: " + nameOf(c));
  }
}

void getReply(TddReply& r, const xmlNode* e, TddService service) {
  r.responseType = nameOf(e);
  const xmlNode* c = firstChild(e);
  if (isElement(c, "SystemError")) {
    tddSoapFields(r, c);
    return;
  }
  if (!isElement(c, "ReturnCode")) {
    tddReject(r, "Undefined soap response type: " + nameOf(c));
    return;
  }
  const std::string code = textOf(c);
  // Both codes ask for another poll whether or not a token came; a missing token adds an alert,
  // and r.token stays empty.
  if (code == "0" || code == "10") {
    takeToken(r, nextSibling(c));
    r.step = code == "0" ? TddStep::Poll : TddStep::PollIfResend;
    return;
  }
  if (code != "20") {
    r.step = TddStep::CloseSheet;
    r.alerts.push_back("Server failure with return code: " + code);
    return;
  }
  // For tax data, code "20" alone means delivery. A notice reply needs a look at its result
  // element first, because the same code also covers "no notice" and a plain message.
  if (service == TddService::TaxData) {
    r.step = TddStep::Delivered;
    r.alerts.push_back(
        "Tax data has been downloaded from CRA. Please use menu Tax Return->Auto-Fill My Return->Import CRA Data to "
        "import it to the tax return.");
    return;
  }
  const xmlNode* result = nextSibling(c);
  // The status is the last child of the last child of the result's first element. If any level is
  // missing, the null passes through the helpers, the status is empty and the last branch below
  // takes it.
  const std::string status = textOf(lastChild(lastChild(firstChild(result))));
  if (status == "NO_DATA") {
    r.step = TddStep::NoData;
  } else if (status == "FOUND") {
    const xmlNode* m = firstChild(lastChild(result));
    // Exactly three child elements mark a message rather than a notice; the second is the English
    // text and the third the French. Any other count is taken as a delivered notice.
    if (m && files::elementChildren(m).size() == 3) {
      r.step = TddStep::NoticeMessage;
      r.msgTextEn = x(textOf(child(m, 1)));
      r.msgTextFr = x(textOf(child(m, 2)));
    } else {
      r.step = TddStep::Delivered;
      r.alerts.push_back(
          "NOA has been downloaded from CRA. Please use menu Tax Return->Express NOA->Show NOA to show it.");
    }
  } else {
    // A delivered reply closes the sheet whatever it holds.
    r.step = TddStep::CloseSheet;
    r.alerts.push_back("Unrecognized result code.");
  }
}

}  // namespace

TddReply readTddReply(std::string_view text, TddService service) {
  TddReply r;
  files::XmlDocPtr doc = files::parseSafely(text);
  const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root) {
    tddReject(r, kUnrecognized);
    return r;
  }
  const xmlNode* body = replyBody(root);
  if (!body || body->type != XML_ELEMENT_NODE) {
    tddReject(r, "Unexpected soap response root element type: " + nameOf(body));
    return r;
  }
  const xmlNode* e = firstChild(body);
  // The element name decides between stage and get. The service argument matters only to getReply,
  // where code "20" is handled differently for tax data and notices.
  if (isElement(e, "StageTDDEFileResponse") || isElement(e, "StageNOAResponse")) {
    stageReply(r, e);
  } else if (isElement(e, "GetTDDEFileResponse") || isElement(e, "GetNOAResponse")) {
    getReply(r, e, service);
  } else if (isElement(e, "FileReturnResponse")) {
    // A bare message reply fills the texts and errors but sets no step, so the caller shows it
    // without touching the sign-in sheet.
    const xmlNode* m = firstChild(e);
    r.responseType = nameOf(m);
    if (isElement(m, "Confirmation") || isMessageType(m))
      tddSoapFields(r, m);
    else
      tddReject(r, "Undefined soap response type: " + nameOf(m));
  } else if (isElement(e, "Fault")) {
    tddReject(r, "Soap fault: " + textOf(child(e, 1)));
  } else {
    tddReject(r, kUnrecognized);
  }
  return r;
}

}  // namespace qbl::efile
