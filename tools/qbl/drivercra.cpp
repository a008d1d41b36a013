// The driver's commands for the CRA: the e-file field maps, the tax-data
// download and import, the notice of assessment, and e-filing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>  // mkdtemp
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <libxml/parser.h>

#include "efile/actions.h"
#include "efile/commands.h"
#include "efile/document.h"
#include "efile/reader.h"
#include "efile/sending.h"
#include "efile/settings.h"
#include "efile/taxdata.h"
#include "efile/taxdataflow.h"
#include "efile/tdimport.h"
#include "efile/transport.h"
#include "efile/x12.h"
#include "engine/engine.h"
#include "files/replyroom.h"
#include "files/xmlutil.h"  // kMaxFileBytes
#include "files/returnfile.h"
#include "forms/statements/agridata.h"
#include "forms/statements/statementdata.h"
#include "platform/headless.h"
#include "print/barcodetext.h"
#include "tools/qbl/driver.h"
#include "tools/qbl/driverargs.h"

namespace qbl {

using namespace driverwords;

// ---- the e-file field maps

bool Driver::runEfileRecord(Args& a) {
  // The word left out selects the full e-file record; `2d` and `condense` select the other two. An
  // unknown kind fails before anything is printed, because the lines are gathered first and
  // written afterwards.
  const std::string_view kind = a.next();
  if (!done(a)) return false;
  std::vector<efile::RecordLine> lines;
  if (kind.empty()) lines = efile::efileRecord(e_);
  else if (kind == "2d") lines = efile::twoDRecord(e_);
  else if (kind == "condense") lines = efile::condenseRecord(e_);
  else return fail("efile-record takes 2d or condense, not " + std::string(kind));
  // The flag is a third column only when there is one, so a line without a flag ends after its
  // value with no trailing tab.
  for (const efile::RecordLine& l : lines)
    out_ << l.code << "\t" << l.value << (l.flag.empty() ? "" : "\t" + l.flag) << "\n";
  return true;
}

// Prints one named value of the return. A name that efile::x12 does not know gives no value and
// counts as a bad command, whereas a known value that is empty still prints its name and a tab.
bool Driver::runX12(Args& a) {
  const std::string name(a.next());
  if (name.empty() || !done(a)) return fail("x12 takes one name");
  const std::optional<std::string> answer = efile::x12(e_, name);
  if (!answer) return fail("x12: no value named " + name);
  out_ << name << "\t" << *answer << "\n";
  return true;
}

// Works on one copy of a form, named FORM[#N]. With no further word it lists the map in use, its
// lines, the commodity lines and the other maps; `2d` prints the barcode text; any other word is
// taken as a map member to call.
bool Driver::runSfd(Args& a) {
  Target t;
  if (!copyOf(a, t)) return false;
  const std::string what(a.next());
  if (!done(a)) return false;
  if (what.empty()) {
    // The map is optional: with none, the heading reads `map: none` and the loop at the end lists
    // every map, since no name equals an absent one.
    const std::optional<std::string> map = efile::statementMapName(*t.data);
    out_ << "map: " << map.value_or("none") << "\n";
    for (const efile::StatementLine& l : efile::statementLines(e_, *t.data)) out_ << l.code << "\t" << l.value << "\n";
    // Sales come first, then the rest. The output lines do not say which pass they come from, so
    // the order is all that tells them apart.
    for (const bool sale : {true, false})
      for (const efile::CommodityLine& l : efile::commodityLines(e_, *t.data, sale))
        out_ << "commodity\t" << l.code << "\t" << l.amount << "\n";
    for (const std::string& m : efile::statementMaps(*t.data))
      if (m != map) out_ << "map: " << m << "\n";
    return true;
  }
  if (what == "2d") {
    out_ << print::statementText(e_, *t.data, 0) << "\n";
    return true;
  }
  // NAME, or NAME,ROW for a member taking a row.
  if (!statements::offersMapMember(*t.data, what)) return fail("sfd: " + t.form + " has no accessor " + what);
  // The member was offered by the map but the call can still give no answer, for instance when it
  // returns nothing for what follows the comma, so both cases are tested.
  const std::optional<statements::Answer> answer = statements::callMapMember(*t.data, what);
  if (!answer) return fail("sfd: " + t.form + " has no accessor " + what);
  out_ << what << "\t" << answer->shown() << "\n";
  return true;
}

bool Driver::runBarcodeText(Args& a) {
  const std::string_view which = a.next();
  if (!done(a)) return false;
  if (!which.empty() && which != "t1013") return fail("barcode-text takes t1013, not " + std::string(which));
  out_ << (which.empty() ? print::returnText(e_) : print::t1013Text(e_)) << "\n";
  return true;
}

// ---- tax data

namespace {
// The user's data folder of a run: QBL_USER_DIR, else a private temporary
// folder removed when the run ends.
const std::string& userDataDir() {
  // The folder is removed by the destructor of the static below, at the end of the run. `owned` is
  // set only for a folder made here, so one named by QBL_USER_DIR is left in place.
  struct Folder {
    std::string path;
    bool owned = false;
    ~Folder() {
      // The error_code form of remove_all reports a failed removal without throwing, which a
      // destructor must not do.
      std::error_code ec;
      if (owned) std::filesystem::remove_all(path, ec);
    }
  };
  // Initialised at the first call and fixed from then on, so all commands of a run share one
  // folder and a later change of QBL_USER_DIR has no effect. An empty QBL_USER_DIR counts as
  // unset.
  static const Folder folder = [] {
    Folder f;
    if (const char* env = std::getenv("QBL_USER_DIR"); env && *env) {
      f.path = env;
      return f;
    }
    // mkdtemp replaces the X's in place, so it needs a writable string and the result is read back
    // from the same one.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qbl-user-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) {
      f.path = tmpl;
      f.owned = true;
    }
    return f;
  }();
  return folder.path;
}
}  // namespace

namespace {
// The browser of a headless run: one GET to the sign-in listener on this
// computer, sent at once; the descriptor stays open for the answer.
int browserGet(int port, const std::string& target) {
  // Returns the open descriptor, which the caller must close, or -1 when the socket, the
  // connection or the send fails.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::string request = "GET " + target + " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) + "\r\n\r\n";
  // MSG_NOSIGNAL turns a connection closed by the other end into a failed send; without it SIGPIPE
  // would end the whole run. A partly sent request counts as failed too.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
    ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

bool Driver::runTddDownload(Args& a) {
  std::string_view w = a.next();
  const bool notice = w == "notice";
  if (notice) w = a.next();
  // A missing or non-numeric word becomes 0, which the range test below rejects, so one message
  // covers every wrong port.
  const int port = w.empty() || w.find_first_not_of("0123456789") != std::string_view::npos ? 0 : leadingInt(w);
  if (port < 1024 || port > 65535 || !done(a)) return fail("tdd download takes [notice] PORT (1024-65535)");
  efile::Network& net = efile::network();
  // Without a way to wait there is no network to reach. This is reported as output and not as a
  // bad command, so the script goes on.
  if (!net.waitUntil) {
    out_ << "tdd: " << efile::kNotConnected << "\n";
    return true;
  }
  // Kept as a copy, not a reference: the flow may replace the text on the return, and the
  // comparison at the end needs the old one.
  const std::string before = notice ? e_.current().ENOAXML : e_.current().AFRXML;
  efile::TaxDataFlow flow(e_, {e_.dataDir() + "/config/HelpFiles", userDataDir()});
  int browser = -1;
  flow.save = [this] { return saveRecording(); };
  // Where the program would show its sign-in sheet, the flow connects at once on the script's
  // port, the same port that openBrowser then calls.
  flow.openSignInSheet = [&flow, port] { flow.connect(static_cast<std::uint16_t>(port)); };
  // The CRA's sign-in comes back with its token; the address's stands for it.
  flow.openBrowser = [&browser, port](const std::string& url) {
    // Takes what stands between `&t=` and the next `&`: from `...&t=abc&x=1` the token is `abc`.
    // When no `&` follows, the length becomes huge and substr stops at the end of the address.
    const auto at = url.find("&t=");
    const std::string token = at == std::string::npos ? "" : url.substr(at + 3, url.find('&', at + 3) - at - 3);
    // A second sign-in replaces the first, so the earlier descriptor is closed before its number
    // is overwritten.
    if (browser >= 0) ::close(browser);
    browser = browserGet(port, "/?t=" + token);
  };
  flow.showHelpPage = [this](const std::string& page) { out_ << "page: " << page << "\n"; };
  const bool started = notice ? flow.requestNotice() : flow.downloadTaxData();
  constexpr int kRoadWaitMs = 120000;
  // Ends when the flow is no longer busy or its road is at SignIn, and otherwise gives up after
  // 120000 ms, two minutes. A flow that did not start is not waited for.
  if (started && !net.waitUntil([&flow] { return !flow.busy() || flow.road() == efile::TddRoad::SignIn; }, kRoadWaitMs))
    out_ << "tdd: no answer\n";
  flow.cancel();
  if (browser >= 0) ::close(browser);
  const std::string& after = notice ? e_.current().ENOAXML : e_.current().AFRXML;
  // Judged by comparing the texts and not by the flow's own outcome: `stored` means the return now
  // holds a non-empty reply that differs from the earlier one.
  out_ << "tdd: " << (after != before && !after.empty() ? "stored" : "nothing stored") << "\n";
  return true;
}

bool Driver::runTdd(Args& a) {
  // Looks at the next word through a copy, so `a` is still unread if the word is not `download`
  // and the import test below can take it.
  std::string_view rest = a.rest;
  if (word(rest) == "download") {
    a.next();
    return runTddDownload(a);
  }
  if (a.next() != "import") return fail("tdd takes import PATH or download [notice] PORT");
  bool stored = false;
  if (!storeReply(a, &Taxpayer::AFRXML, &Taxpayer::AFRTimeStamp, stored)) return false;
  // A refused reply has already raised its alert. The command itself was well formed, so it
  // succeeds without importing.
  if (!stored) return true;

  const efile::TaxDataFolders folders{e_.dataDir() + "/config/HelpFiles", userDataDir()};
  const std::optional<std::string> pagePath = efile::openTDDFile(e_, folders);
  if (!pagePath) return true;
  // The page's text goes once it is read.
  std::optional<efile::PageNode> page = [&] {
    std::ifstream pageIn(*pagePath, std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(pageIn)), std::istreambuf_iterator<char>());
    return efile::parseTaxDataPage(html);
  }();
  if (!page) return fail("cannot read the tax-data page");
  // Stands in for the user's ticks on the page; it must come before importPressed, which is handed
  // the page in this state.
  efile::tickAllGroups(*page);
  efile::TaxDataImport import(e_);
  import.programTelephone = efile::loadProgramTelephone(folders.helpDir);
  import.importPressed(*page);
  for (const std::string& slip : import.createdSlips) out_ << slip << "\n";
  return true;
}

bool Driver::storeReply(Args& a, std::string Taxpayer::*text, std::string Taxpayer::*timeStamp, bool& stored) {
  // Cleared first so that every early exit leaves it false. The return value speaks of the
  // command, `stored` of the reply: a missing file returns false, a refused reply returns true
  // with `stored` false.
  stored = false;
  std::string path;
  if (!pathOf(a, path)) return false;
  path = besideScript(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot read " + path);
  const std::string reply((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stored on the return as the download stores it: a reply that does not
  // read changes nothing.
  if (reply.size() > files::kMaxFileBytes) {
    e_.MsgBox(files::replyNotKept(reply.size()));
    return true;
  }
  if (!efile::replyReadable(reply)) {
    e_.MsgBox("Failed to parse CRA data\n");
    return true;
  }
  // A tax-data reply's slips and amounts land in the file too, once imported.
  const std::size_t imported = text == &Taxpayer::AFRXML
                                   ? efile::taxDataImportBytes(e_, reply, e_.dataDir() + "/config/HelpFiles")
                                   : 0;
  // The last of the refusals: size, readability and room in the file are all checked before the
  // return is touched, so a refused reply leaves the earlier one and its time stamp as they were.
  if (!files::fileCanKeepReply(e_, e_.currTaxpayer, text, reply, imported)) {
    e_.MsgBox(files::replyNotKept(reply.size(), imported));
    return true;
  }
  Taxpayer& t = e_.current();
  t.*text = reply;
  // Uses the engine's clock, not the system's, so a script that fixes the clock gets the same
  // stamp on each run in the same time zone.
  const std::time_t tt = std::chrono::system_clock::to_time_t(e_.now());
  std::tm tm{};
  localtime_r(&tt, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  t.*timeStamp = stamp;
  // The return now differs from its file, so it is marked unsaved.
  e_.saved = false;
  stored = true;
  return true;
}

bool Driver::runNoa(Args& a) {
  if (a.next() != "show") return fail("noa takes show PATH");
  bool stored = false;
  if (!storeReply(a, &Taxpayer::ENOAXML, &Taxpayer::ENOATimeStamp, stored)) return false;
  if (!stored) return true;
  // The platform's list of opened addresses keeps growing over the run; remembering its length
  // lets the loop print only those this command added.
  const std::size_t opened = p_.openedUrls.size();
  efile::openNOAFile(e_, {e_.dataDir() + "/config/HelpFiles", userDataDir()});
  const std::string below = "file://" + userDataDir() + "/";
  for (std::size_t i = opened; i < p_.openedUrls.size(); ++i) {
    const std::string& url = p_.openedUrls[i];
    out_ << "noa: " << (url.starts_with(below) ? url.substr(below.size()) : url) << "\n";
  }
  return true;
}

// ---- e-filing

bool Driver::runEfile(Args& a) {
  const std::string_view what = a.next();
  if (what == "send") return runEfileSend(a);
  if (what == "result") return runEfileResult(a);
  if (what == "show") return runEfileShow(a);
  if (what == "header") return runEfileHeader(a);
  if (what != "build") return fail("efile needs build, send, result, show or header");
  int code = 1;
  std::string_view rest = a.text();
  std::string_view first = word(rest);
  // A number is the code only if something follows it. `build 11 out.xml` gives code 11 and path
  // `out.xml`; `build 11` alone keeps code 1 and writes to a file named `11`.
  if (!first.empty() && first.find_first_not_of("0123456789") == std::string_view::npos && !trim(rest).empty()) {
    code = leadingInt(first);
    a.rest = rest;
  }
  if (!efile::isCreateFile(code)) return fail("efile build needs a create-file code: 1, 11, 21, 31 or 51");
  std::string path;
  if (!pathOf(a, path)) return false;
  // Cleared so that the path printed below can only come from this build, not from an earlier one.
  efile_->lastFileMessage.reset();
  efile_->savePanel = [&path](const FilePanelRequest&) { return std::optional<std::string>(path); };
  efile_->output_netfileXML(code);
  // The ReFILE file waits for the prompts page's Agree, given here at once.
  if (code == 51 && efile_->errorno == 0) efile_->output_netfileXML3(51);
  // The panel's lambda refers to the local `path`, so it must be taken away before this method
  // returns.
  efile_->savePanel = nullptr;
  if (efile_->lastFileMessage) out_ << "efile: " << efile_->lastFileMessage->path << "\n";
  return true;
}

namespace {
// A send or result command's optional CODE.
bool methodOf(std::string_view word, int fallback, int& code) {
  // Accepts any digits, or nothing for the fallback. Whether the number is a real send code is for
  // the caller to check.
  code = fallback;
  if (word.empty()) return true;
  if (word.find_first_not_of("0123456789") != std::string_view::npos) return false;
  code = leadingInt(word);
  return true;
}
}  // namespace

bool Driver::runEfileSend(Args& a) {
  int code = 2;
  if (!methodOf(a.next(), 2, code) || !efile::isWebService(code))
    return fail("efile send takes a send code: 2, 12, 22, 32 or 52");
  if (!done(a)) return false;
  sender_->userDir = userDataDir();
  // Cleared so that the test for kNotConnected below does not see the result of an earlier send.
  efile_->lastSendResult.clear();
  // The menu command's checks and questions, the upload page agreed at once.
  efile::runHeadless(e_, *efile_, code, [this] { review_.review_T1013(); });
  if (efile_->lastSendResult == efile::kNotConnected) {
    out_ << "efile: " << efile::kNotConnected << "\n";
    return true;
  }
  // Still busy means a request is under way. The command waits up to two minutes for it, so the
  // next line of the script does not run before the reply is dealt with.
  if (sender_->busy()) {
    const efile::Network& net = efile::network();
    constexpr int kReplyWaitMs = 120000;
    if (!net.waitUntil || !net.waitUntil([this] { return !sender_->busy(); }, kReplyWaitMs))
      out_ << "efile: no reply\n";
  }
  return true;
}

bool Driver::runEfileResult(Args& a) {
  int code = 2;
  if (!methodOf(a.next(), 2, code)) return fail("efile result takes a send code: 2, 12, 22, 32 or 52");
  // methodOf checked only the digits; a number that belongs to no service is rejected here with
  // the same message.
  const std::optional<efile::FilingService> service = efile::serviceOfMethod(code);
  if (!service) return fail("efile result takes a send code: 2, 12, 22, 32 or 52");
  if (!done(a)) return false;
  sender_->showStored(*service);
  return true;
}

namespace {
// Every value under `n`, its path of local names from below the content element.
void printValues(std::ostream& out, const xmlNode* n, const std::string& path) {
  // Only elements without child elements are printed, one line each: `<A><B>5</B></A>` below the
  // content gives `A/B`, a tab and `5`. The content element itself has an empty path and prints
  // nothing.
  bool leaf = true;
  for (const xmlNode* c = n->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    leaf = false;
    printValues(out, c, path.empty() ? reinterpret_cast<const char*>(c->name)
                                     : path + "/" + reinterpret_cast<const char*>(c->name));
  }
  if (!leaf || path.empty()) return;
  // libxml2 allocates this text, so it must be released with xmlFree. It can be null, which must
  // not reach the stream.
  xmlChar* text = xmlNodeGetContent(n);
  out << path << "\t" << (text ? reinterpret_cast<const char*>(text) : "") << "\n";
  xmlFree(text);
}
// The values of the request around its content, by their path below the
// request, without the content and without any password.
void printRequestValues(std::ostream& out, const xmlNode* n, const std::string& path, const xmlNode* content) {
  bool leaf = true;
  for (const xmlNode* c = n->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    // Set before the skip below. Otherwise an element whose only child is the content or a
    // password would pass for a leaf, and xmlNodeGetContent would print the text of that child.
    leaf = false;
    const std::string name = reinterpret_cast<const char*>(c->name);
    // Skips the element with everything under it. The match is case-sensitive and finds `Password`
    // anywhere in the name.
    if (c == content || name.find("Password") != std::string::npos) continue;
    printRequestValues(out, c, path.empty() ? name : path + "/" + name, content);
  }
  if (!leaf || path.empty()) return;
  xmlChar* text = xmlNodeGetContent(n);
  out << path << "\t" << (text ? reinterpret_cast<const char*>(text) : "") << "\n";
  xmlFree(text);
}
// The element the document's content went into: the one whose name the
// request data holder has ("ReturnData", "FormData", "AgreementData").
const xmlNode* contentElement(const xmlNode* n) {
  // Searches depth first in document order and returns the first match. The node belongs to the
  // document, so it is valid only while the document lives; a null `n` simply gives null.
  for (; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string_view name = reinterpret_cast<const char*>(n->name);
    if (name == "ReturnData" || name == "FormData" || name == "AgreementData") return n;
    if (const xmlNode* found = contentElement(n->children)) return found;
  }
  return nullptr;
}
}  // namespace

bool Driver::runEfileShow(Args& a) {
  std::string path;
  if (!pathOf(a, path)) return false;
  // Only the content: the header holds the EFILE password.
  efile::XmlDocPtr doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR |
                                                              XML_PARSE_NOWARNING));
  // A file that cannot be read or parsed gives a null document, which ends in the same message as
  // one without content.
  const xmlNode* content = doc ? contentElement(xmlDocGetRootElement(doc.get())) : nullptr;
  if (!content) return fail("efile show: no EFILE document content in " + path);
  printValues(out_, content, "");
  return true;
}

bool Driver::runEfileHeader(Args& a) {
  std::string path;
  if (!pathOf(a, path)) return false;
  // The parser may not fetch anything over the network, and its own messages are silenced so that
  // a bad file is reported by fail alone.
  efile::XmlDocPtr doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR |
                                                              XML_PARSE_NOWARNING));
  const xmlNode* content = doc ? contentElement(xmlDocGetRootElement(doc.get())) : nullptr;
  if (!content || !content->parent) return fail("efile header: no EFILE request in " + path);
  // Starts at the content's parent, so paths are relative to the request; `content` is passed
  // along to be recognised by its address and left out.
  printRequestValues(out_, content->parent, "", content);
  return true;
}

// The recording's save: the file of the last save or open; none yet, no file.
bool Driver::saveRecording() {
  // False tells the caller that nothing was saved; the tax-data download uses this method as its
  // save step as well.
  if (recordPath_.empty()) return false;
  files::WriteOptions options;
  options.carryForward = &carry_;
  return files::writeXML(e_, recordPath_, options);
}

void Driver::printResult(const efile::FilingReply& reply) {
  std::string html = efile::soapResultHtml(reply);
  std::string line;
  // Line breaks are written as a backslash and `n` so the whole page stays on one output line.
  // Each adds a character, so the reserve is only a starting size.
  line.reserve(html.size());
  for (const char c : html) {
    if (c == '\n') line += "\\n";
    else line += c;
  }
  out_ << "result: " << line << "\n";
}

}  // namespace qbl
