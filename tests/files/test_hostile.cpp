// Files that must not be read: cut short, invalid, or reaching outside
// themselves. Each shows its alert, reads nothing, touches no file, asks
// nothing of the network, and leaves an untitled return that a later Save
// cannot write over the file that failed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "files/workbook.h"
#include "files/xmlutil.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// A listening socket on 127.0.0.1 that counts the connections made to it.
class Listener {
 public:
  // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname then reads
  // back for url(). The socket is non-blocking so that connections() can run out of waiting peers
  // without hanging the test.
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    // getsockname takes the buffer's size in len and writes the length used back to it, so it must
    // be set before the call.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x.dtd"; }
  // Drains the queue, so a call counts what arrived since the previous one. The kernel completes
  // connections into the backlog by itself, so a fetch made while the test was busy elsewhere is
  // still counted here. With none waiting, accept returns a negative value and the loop ends.
  int connections() {
    int n = 0;
    for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0; ++n) ::close(c);
    return n;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

std::string templateText() { return readAll(std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/return.xml"); }

// The template's prolog with another root.
std::string withRoot(const std::string& root) {
  const std::string t = templateText();
  // Keeps everything before the template's root, its document type included, so a case built on
  // this fails for what its root holds and not for a missing prolog.
  return t.substr(0, t.find("<file ")) + root;
}

// Each level adds a form and a formData, so nested(3000) puts 6,000 elements inside the T4 copy.
// The tags balance, which leaves depth as the only thing wrong with the nesting.
std::string nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<form name=\"child\"><formData index=\"1\">";
    close = "</formData></form>" + close;
  }
  return withRoot("<file decimalSep=\".\" groupSep=\",\"><return><efileResults/><attachments/><interviewFlag/>"
                  "<interviewPage/><form name=\"T4\"><formData index=\"1\">" +
                  open + close + "</formData></form></return></file>");
}

struct Hostile {
  const char* name;
  // A function, because the secret's path and the listener's port are known only once the test
  // runs.
  std::function<std::string(const std::string& secretPath, const std::string& url)> bytes;
  const char* alert;  // the alert's start
  // When it is not zero, bytes returns an empty string and the test stretches the file instead:
  // 65u << 20 is 68,157,440 bytes, and (64u << 20) + 1 is one byte past 64 MiB.
  std::uintmax_t sparseSize = 0;  // instead of the bytes: a file of this size holding zeros
};

// The reference &x; stands where an amount goes, so an entity that was resolved would show up in
// T1's line128. Cases that need another value there replace it.
const std::string kBody =
    "<file decimalSep=\".\" groupSep=\",\"><return><efileResults/><attachments/><interviewFlag/><interviewPage/>"
    "<form name=\"T1\"><formData index=\"1\"><field name=\"line128\" type=\"0\">&x;</field></formData></form>"
    "</return></file>";

const Hostile kHostile[] = {
    {"truncated",
     [](const std::string&, const std::string&) {
       const std::string t = templateText();
       return t.substr(0, t.size() - 20);
     },
     "Failed to parse "},
    {"external entity",
     [](const std::string& secret, const std::string&) {
       // The secret file holds 123456.78, which would read as an ordinary amount if the entity
       // were followed.
       return "<?xml version=\"1.0\"?><!DOCTYPE file [<!ENTITY x SYSTEM \"file://" + secret + "\">]>" + kBody;
     },
     "Failed to parse "},
    {"entity from the network",
     [](const std::string&, const std::string& url) {
       return "<?xml version=\"1.0\"?><!DOCTYPE file [<!ENTITY x SYSTEM \"" + url + "\">]>" + kBody;
     },
     "Failed to parse "},
    {"external document type",
     [](const std::string&, const std::string& url) {
       return "<?xml version=\"1.0\"?><!DOCTYPE file SYSTEM \"" + url + "\">" + kBody;
     },
     "Failed to parse "},
    {"parameter entity",
     [](const std::string&, const std::string& url) {
       // The %p; after the declaration matters: it is the reference that would make a parser fetch
       // the address while still reading the document type.
       return "<?xml version=\"1.0\"?><!DOCTYPE file [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]>" + kBody;
     },
     "Failed to parse "},
    {"entity expansion",
     [](const std::string&, const std::string&) {
       // Each entity from b to k repeats the one before it ten times. Since a is 10 characters, b
       // is 100, c is 1,000 and k would be 100,000,000,000, all from a very short file.
       std::string d = "<!ENTITY a \"aaaaaaaaaa\">";
       std::string prev = "a";
       for (char c = 'b'; c <= 'k'; ++c) {
         d += std::string("<!ENTITY ") + c + " \"";
         for (int i = 0; i < 10; ++i) d += "&" + prev + ";";
         d += "\">";
         prev = std::string(1, c);
       }
       std::string body = kBody;
       body.replace(body.find("&x;"), 3, "&k;");
       return "<?xml version=\"1.0\"?><!DOCTYPE file [" + d + "]>" + body;
     },
     "Failed to parse "},
    {"deep nesting", [](const std::string&, const std::string&) { return nested(3000); }, "Failed to parse "},
    // A field's text that long is cut and named (the outside rules' test);
    // an attribute's is refused with the file.
    {"huge attribute",
     [](const std::string&, const std::string&) {
       std::string body = kBody;
       // The undeclared &x; has to go, or the parse would fail on it before the attribute's length
       // mattered.
       body.replace(body.find("&x;"), 3, "7");
       body.replace(body.find("index=\"1\""), 9, "index=\"" + std::string(11'000'000, '7') + "\"");
       return withRoot(body);
     },
     "Failed to validate "},
    // Only too large: said so, with its size.
    {"larger than any return", [](const std::string&, const std::string&) { return std::string(); },
     "Failed to open ", 65u << 20},
    {"one byte larger than any return", [](const std::string&, const std::string&) { return std::string(); },
     "Failed to open ", (64u << 20) + 1},
    {"not a return file", [](const std::string&, const std::string&) { return std::string("<html><body/></html>"); },
     "Failed to validate "},
    {"unknown element",
     [](const std::string&, const std::string&) {
       return withRoot("<file decimalSep=\".\" groupSep=\",\"><return><efileResults/><attachments/><interviewFlag/>"
                       "<interviewPage/><include href=\"/etc/passwd\"/></return></file>");
     },
     "Failed to validate "},
    {"three returns",
     [](const std::string&, const std::string&) {
       return withRoot("<file decimalSep=\".\" groupSep=\",\"><return/><return/><return/></file>");
     },
     "Failed to validate "},
    {"no document type",
     [](const std::string&, const std::string&) {
       return std::string("<file decimalSep=\".\" groupSep=\",\"><return/></file>");
     },
     "Failed to validate "},
    {"a document type of its own",
     [](const std::string&, const std::string&) {
       // The document agrees with the grammar it carries, so this case shows that a file cannot
       // bring its own rules in place of the expected ones.
       return std::string("<!DOCTYPE file [<!ELEMENT file ANY><!ELEMENT x ANY>]><file><x/></file>");
     },
     "Failed to validate "},
};

// One listener and one secret serve all the cases, while the program and workbook are new for
// each. Every case starts from a return that was saved and named, so that the checks after the
// failed open can tell a reset from a state that was blank all along.
TEST(HostileFiles, ShowAnErrorReadNothingAndTouchNothing) {
  ScratchDir dir;
  const std::string secret = dir.file("secret.txt");
  writeAll(secret, "123456.78");
  const std::string good = dir.file("good.X17");
  Listener net;
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    Program p;
    files::WorkBook book(*p);
    p.type("ID", "first_name", "Zoe");
    ASSERT_TRUE(book.saveTaxFileLocal(good));
    book.changeFileName(good);
    book.taxFileSaved = true;

    const std::string path = dir.file("bad.X17");
    const std::string bytes = h.bytes(secret, net.url());
    writeAll(path, bytes);
    // Growing the empty file fills it with zeros without building a string of that size.
    if (h.sparseSize) std::filesystem::resize_file(path, h.sparseSize);
    p.platform.alerts.clear();
    EXPECT_FALSE(book.openTaxFile(path));
    ASSERT_EQ(p.platform.alerts.size(), 1u);
    // rfind from position 0 matches only at the start, so this is a prefix test. The message is
    // cut to 200 characters to keep a failure readable.
    EXPECT_EQ(p.platform.alerts[0].rfind(h.alert, 0), 0u) << p.platform.alerts[0].substr(0, 200);
    EXPECT_NE(p.platform.alerts[0].find(path), std::string::npos);
    // Nothing read, an untitled single return.
    EXPECT_EQ(p.disp("T1", "line128"), "");
    // The name typed before the open must be gone too: a failed open does not leave the earlier
    // return on screen.
    EXPECT_EQ(p.disp("ID", "first_name"), "");
    EXPECT_EQ(p->taxpayerNumber, 1);
    EXPECT_FALSE(book.taxFileSaved);
    EXPECT_EQ(book.taxFileName, "FilePrefix-0000.X17");
    // A later Save asks for a name (the panel is cancelled) and writes nothing.
    p.type("T1", "line128", "1");
    EXPECT_FALSE(book.saveTaxFile());
    // For the stretched files the bytes string is empty, so their size is compared instead of
    // their content.
    if (h.sparseSize)
      EXPECT_EQ(std::filesystem::file_size(path), h.sparseSize);
    else
      EXPECT_EQ(readAll(path), bytes);
    EXPECT_EQ(readAll(secret), "123456.78");
    EXPECT_EQ(net.connections(), 0);
  }
}

TEST(HostileFiles, MissingFileAndPercentInTheName) {
  ScratchDir dir;
  Program p;
  // Both percent signs must come back in the alert; a path used as a format string would lose one.
  const std::string path = dir.file("100%% sure.X17");
  EXPECT_FALSE(files::openReturnFile(*p, path).ok);
  ASSERT_EQ(p.platform.alerts.size(), 1u);
  EXPECT_EQ(p.platform.alerts[0], "Failed to parse " + path + "\n");
  // A folder, a device and a pipe are not return files either.
  for (const std::string& other : {dir.path.string(), std::string("/dev/zero")}) {
    // Cleared on each turn, so the comparison below proves exactly one alert for each path.
    // Reading /dev/zero to its end would not finish, so it has to be refused before that.
    p.platform.alerts.clear();
    EXPECT_FALSE(files::openReturnFile(*p, other).ok);
    EXPECT_EQ(p.platform.alerts, std::vector<std::string>{"Failed to parse " + other + "\n"});
  }
}

TEST(HostileFiles, MissingTemplate) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path / "config");
  // The form list is the only file copied, so the program has its forms while the return template
  // is absent.
  std::filesystem::copy_file(std::string(QBL_SOURCE_DATA_DIR) + "/config/form.lst", dir.path / "config" / "form.lst");
  EngineConfig config;
  config.dataDir = dir.path.string();
  Program p(config);
  p.type("ID", "first_name", "Zoe");
  const std::string path = dir.file("a.X17");
  EXPECT_FALSE(files::writeXML(*p, path));
  // Order counts here: first the template's own parse failure, then the save's message, which
  // gives the consequence.
  EXPECT_EQ(p.platform.alerts,
            (std::vector<std::string>{"Failed to parse " + dir.path.string() + "/config/HelpFiles/return.xml\n",
                                      "Failed to save file. The program's return template " + dir.path.string() +
                                          "/config/HelpFiles/return.xml could not be read. Nothing was written."}));
  EXPECT_FALSE(p->saved);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace qbl::filestest
