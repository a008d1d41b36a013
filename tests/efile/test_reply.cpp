// The CRA's replies: what a confirmation records on the return, what a
// rejection or a fault shows, the result page and its escaping, the T1013
// explanations, and the step each tax-data or notice reply calls for.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "efile/reply.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "files/replyroom.h"
#include "files/returnfile.h"
#include "platform/headless.h"

namespace qbl::efile {
namespace {

// std::tm counts years from 1900 and months from 0, so March 2018 is year 118, month 2. The -1
// lets mktime work out daylight saving for that day. The time is local, so the stamps the tests
// expect do not depend on the machine's time zone.
std::chrono::system_clock::time_point localTime(int y, int mo, int d, int h, int mi) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Declares the soapenv prefix for whatever is put inside, so a body may hold a soapenv:Fault
// without declaring it again. The line breaks and indents around the body are text nodes the
// reader has to pass over.
std::string envelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
         "  <soapenv:Body>\n" +
         body + "\n  </soapenv:Body>\n</soapenv:Envelope>\n";
}

// One language part of a message. The tests name it "English" in some replies and "E" in others
// and expect the English text from both, so the reader cannot depend on that name.
std::string block(const std::string& lang, const std::string& text) {
  return "<" + lang + "><Text>" + text + "</Text></" + lang + ">";
}

// A return reply; `type` is "Confirmation", "Rejection", ...
std::string returnReply(const std::string& type, const std::string& inner, const std::string& cv = "0") {
  // The result code follows from the type: A for "Confirmation" and R for anything else, including
  // the unknown type "Receipt" that one test sends.
  return envelope(
      "<ef:EfileReturnResponse xmlns:ef=\"urn:ef\">"
      "<ef:ResultCode>" +
      std::string(type == "Confirmation" ? "A" : "R") +
      "</ef:ResultCode><ef:TransmissionNumber>70412</ef:TransmissionNumber>"
      "<ef:DocumentControlNumber><ef:Efiler>X1234</ef:Efiler><ef:Control>0001</ef:Control></ef:DocumentControlNumber>"
      "<ef:FamilyName>Tremblay</ef:FamilyName><ef:GivenName>Anne</ef:GivenName>"
      "<ef:CvIndicator>" +
      cv + "</ef:CvIndicator><ef:FileReturnResponse><ef:" + type + ">" + inner + "</ef:" + type +
      "></ef:FileReturnResponse></ef:EfileReturnResponse>");
}

// The default indicator "0" adds no notice to the messages, so tests that do not care about
// verification get the plain texts.
std::string confirmation70412(const std::string& cv = "0") {
  return returnReply("Confirmation",
                     block("English", "Your return was accepted. Confirmation number: 70412") +
                         block("French", "Déclaration acceptée. Numéro de confirmation : 70412"),
                     cv);
}

// Codes run upward from 101, so rejection(18) holds 101 to 118, and each code appears again in its
// own two messages. That lets a test see from the numbers which errors reached the page.
std::string rejection(int errors) {
  std::string inner = block("English", "The return was rejected.") + block("French", "La déclaration est rejetée.");
  for (int i = 1; i <= errors; ++i) {
    const std::string code = std::to_string(100 + i);
    inner += "<Error><Code>" + code + "</Code><En><Line>en " + code + "</Line></En><Fr><Line>fr " + code +
             "</Line></Fr></Error>";
  }
  return returnReply("Rejection", inner);
}

// The search goes on one character after each hit, so overlapping hits would count as well: "aa"
// is found twice in "aaa".
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each test hands a reply text to processFilingReply or showStoredReply and then looks at three
// places: the taxpayer's records, the alerts gathered by the platform, and the number of saves.
class Replies : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  int saves = 0;
  // Stands in for writing the file: it counts the call, marks the return saved and reports
  // success. It reaches the engine through the fixture, so it still works after SetUp() has put a
  // new engine in place.
  std::function<bool()> save = [this] {
    ++saves;
    e->saved = true;
    return true;
  };

  // Some tests call this again inside a loop to get a fresh return for each case. It replaces the
  // engine only: the platform with its alerts and the save counter carry over, which is why those
  // loops reset the ones they check.
  void SetUp() override {
    EngineConfig c;
    c.dataDir = QBL_SOURCE_DATA_DIR;
    c.platform = &platform;
    // A fixed clock makes the recorded stamp and filing date predictable: 2018-03-20 10:00:00 and
    // 2018-03-20.
    c.clock = [] { return localTime(2018, 3, 20, 10, 0); };
    e = std::make_unique<Engine>(std::move(c));
    e->startUp();
    e->initDone = true;
    files::installReturnFileHooks(*e);
    Taxpayer& t = e->current();
    // The review flags start as done, so a test can tell whether recording a filing date clears
    // them.
    t.returnReviewed = t.reviewDone = t.barcodeReviewDone = true;
  }
  std::string id(const char* field) { return e->getText(field, "ID", 0); }
};

TEST_F(Replies, ConfirmationIsRecordedWithItsDateAndSaved) {
  const std::string text = confirmation70412();
  // Method 2 files the return itself; its reply is kept in EFileXML with its stamp, and its date
  // goes to returnNetfiled on the ID form.
  const ReadReply r = processFilingReply(*e, 2, text, {}, save);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(platform.alerts.empty());
  const Taxpayer& t = e->current();
  EXPECT_EQ(t.EFileXML, text);
  EXPECT_EQ(t.EFileTimeStamp, "2018-03-20 10:00:00");
  EXPECT_EQ(id("returnNetfiled"), "2018-03-20");
  EXPECT_EQ(saves, 1);
  // The filing date is no change the review has to see again.
  EXPECT_TRUE(t.returnReviewed && t.reviewDone && t.barcodeReviewDone);
  const std::string page = soapResultHtml(r.reply);
  EXPECT_NE(page.find("<strong>Confirmation</strong>"), std::string::npos);
  EXPECT_NE(page.find("70412"), std::string::npos);
  // rfind with position 0 can match at the very start only, so this checks that the page begins
  // with the stamp and the result code.
  EXPECT_EQ(page.rfind("<font size='2'>2018-03-20 10:00:00</font><p>Result Code: A</p>", 0), 0u);
  EXPECT_NE(platform.statuses.end(),
            std::find(platform.statuses.begin(), platform.statuses.end(), "Save the tax return with EFile result."));
}

TEST_F(Replies, FirstConfirmationStartsTheReFileBaselineOfIdT1AndS1) {
  FormBase* s2 = e->current().form("S2");
  ASSERT_NE(s2, nullptr);
  // Leaves traces of earlier changes in two places, a deleted copy on S2 and a changed field on
  // T1. The first confirmation has to clear both, since what was filed is the new starting point.
  s2->delFormData4ReFile = "1=<old/>";
  e->current().form("T1")->copy(0)->fields4ReFile = "line101";
  processFilingReply(*e, 2, confirmation70412(), {}, save);
  EXPECT_EQ(s2->delFormData4ReFile, "");
  EXPECT_EQ(e->current().form("T1")->copy(0)->fields4ReFile, "");
  // For these three forms the confirmation writes a fresh entry, beginning with "1=<", while S2
  // above is left empty.
  for (const char* name : {"ID", "T1", "S1"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(e->current().form(name)->delFormData4ReFile.rfind("1=<", 0), 0u);
  }
  // A second confirmation keeps the baseline it started.
  s2->delFormData4ReFile = "1=<kept/>";
  processFilingReply(*e, 2, confirmation70412(), {}, save);
  EXPECT_EQ(s2->delFormData4ReFile, "1=<kept/>");
}

TEST_F(Replies, LaterConfirmationOfAnAmendedReturnDatesTheReFiling) {
  // The return was filed on March 1 and amended on March 10, so the confirmation belongs to the
  // amended return: the first filing date stays and the clock's day goes to returnReNetfiled.
  e->setFieldValue("2018-03-01", "returnNetfiled", "ID", 0);
  e->setFieldValue("2018-03-10", "returnAmended", "ID", 0);
  processFilingReply(*e, 2, confirmation70412(), {}, save);
  EXPECT_EQ(id("returnNetfiled"), "2018-03-01");
  EXPECT_EQ(id("returnReNetfiled"), "2018-03-20");
}

TEST_F(Replies, EachServiceKeepsItsOwnRecordAndDate) {
  // The pointer to member names the taxpayer text each service keeps its reply in, so one loop can
  // check them all.
  struct Case {
    int method;
    std::string text;
    std::string Taxpayer::*record;
    const char* dateField;  // nullptr: none
  };
  const std::string pad = envelope("<PadCreateResponse><Confirmation>" + block("E", "PAD accepted") +
                                   block("F", "DPA acceptée") + "</Confirmation></PadCreateResponse>");
  // This reply has no Confirmation element; a confirmation number in its batch part, here T55, is
  // what makes it count as confirmed.
  const std::string t1013 = envelope(
      "<trisr:Response xmlns:trisr=\"urn:tris\"><trisr:BatchResponse><trisr:BatchResponseDetail>"
      "<trisr:TransmitterID>X1234</trisr:TransmitterID><trisr:ReceivedFormsCount>1</trisr:ReceivedFormsCount>"
      "<trisr:AcceptedFormsCount>1</trisr:AcceptedFormsCount><trisr:RejectedFormsCount>0</trisr:RejectedFormsCount>"
      "<trisr:ConfirmationNumber>T55</trisr:ConfirmationNumber></trisr:BatchResponseDetail></trisr:BatchResponse>"
      "</trisr:Response>");
  // Method 52 gets the same reply text as a first filing but keeps it in ReFileXML. It dates
  // returnNetfiled because this fresh return has no earlier filing date. PAD has no date field.
  const Case cases[] = {
      {12, confirmation70412(), &Taxpayer::T1135XML, "T1135Netfiled"},
      {32, pad, &Taxpayer::PADXML, nullptr},
      {22, t1013, &Taxpayer::T1013XML, "T1013Netfiled"},
      {52, confirmation70412(), &Taxpayer::ReFileXML, "returnNetfiled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // A fresh engine for each case; without it, the record and date left by one service would
    // still be there when the next is checked.
    SetUp();
    saves = 0;
    const ReadReply r = processFilingReply(*e, c.method, c.text, {}, save);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(e->current().*c.record, c.text);
    // EFileXML belongs to method 2, so none of these four services may write to it.
    EXPECT_EQ(e->current().EFileXML, "");
    if (c.dateField) EXPECT_EQ(id(c.dateField), "2018-03-20");
    EXPECT_EQ(saves, 1);
  }
}

// A confirmation the return file cannot keep (its other replies fill it)
// records nothing: no reply, no filing date, no ReFILE baseline, no save.
// The page still shows it was confirmed.
TEST_F(Replies, ConfirmationTheFileCannotKeepChangesNothing) {
  constexpr std::size_t kMB = 1024 * 1024;
  Taxpayer& t = e->current();
  // Four stored replies of 15 MB take 60 MB. The new one is a little over 6 MB, and the 66 MB
  // together are more than the file can keep.
  for (std::string Taxpayer::*text : {&Taxpayer::T1013XML, &Taxpayer::AFRXML, &Taxpayer::T1135XML,
                                      &Taxpayer::PADXML})
    t.*text = std::string(15 * kMB, 'x');
  e->tp(0).form("S2")->delFormData4ReFile = "1=<old/>";
  std::string text = confirmation70412();
  // An XML comment full of blanks makes the reply large without changing what it says, so it still
  // reads as a confirmation and is turned down for its size alone.
  text += "<!--" + std::string(6 * kMB, ' ') + "-->";
  const ReadReply r = processFilingReply(*e, 2, text, {}, save);
  // Being confirmed and being kept are separate results: the reply still counts as confirmed, and
  // a single alert tells the user that it was not stored.
  EXPECT_TRUE(r.confirmed);
  EXPECT_EQ(platform.alerts, std::vector<std::string>{files::replyNotKept(text.size())});
  EXPECT_EQ(t.EFileXML, "");
  EXPECT_EQ(t.EFileTimeStamp, "");
  EXPECT_EQ(id("returnNetfiled"), "");
  EXPECT_EQ(e->tp(0).form("S2")->delFormData4ReFile, "1=<old/>");
  EXPECT_EQ(saves, 0);
  EXPECT_NE(soapResultHtml(r.reply).find("<strong>Confirmation</strong>"), std::string::npos);
}

TEST_F(Replies, RejectionOfEighteenErrorsShowsSixteenAndRecordsNothing) {
  // A rejection that could be read is ok: that flag tells whether the reply was understood, not
  // whether the return was accepted.
  const ReadReply r = processFilingReply(*e, 2, rejection(18), {}, save);
  EXPECT_TRUE(r.ok);
  const std::string page = soapResultHtml(r.reply);
  EXPECT_NE(page.find("<p><strong>Rejection</strong></p>"), std::string::npos);
  // The errors are 101 to 118 and sixteen are shown, so 116 is the last and 117 must not appear
  // anywhere on the page.
  EXPECT_EQ(count(page, "Error code:"), 16);
  EXPECT_NE(page.find("Error code: 116\n<br><br>en 116\n<br><br>fr 116"), std::string::npos);
  EXPECT_EQ(page.find("117"), std::string::npos);
  EXPECT_EQ(e->current().EFileXML, "");
  EXPECT_EQ(id("returnNetfiled"), "");
  EXPECT_EQ(saves, 0);
}

TEST_F(Replies, UnreadableRepliesAlertAndOpenNoPage) {
  struct Case {
    const char* name;
    std::string text;
    std::string alert;
  };
  // Two of these are faults, reported with their code and text. The fault inside the return reply
  // names its parts "c" and "s", so they are taken by position. The others fail at different
  // depths: no XML at all, a body that is plain text, an unknown element, an unknown message type,
  // a Response outside its namespace, and a reply cut in half.
  const Case cases[] = {
      {"fault",
       envelope("<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>Service unavailable</faultstring>"
                "</soapenv:Fault>"),
       "Soap fault: soapenv:Server: Service unavailable"},
      {"fault inside the return reply",
       envelope("<EfileReturnResponse><ResultCode>R</ResultCode><Fault><c>Client</c><s>Bad header</s></Fault>"
                "</EfileReturnResponse>"),
       "Soap fault: Client: Bad header"},
      {"another reply", envelope("<Unknown/>"), "Unrecognized response type."},
      {"another type", returnReply("Receipt", block("E", "x")), "Undefined soap response type: Receipt"},
      {"body is text", "<Envelope>words</Envelope>", "Unexpected soap response root element type: text"},
      {"not XML", "<html>503 Service", "Unrecognized response type."},
      {"empty", "", "Unrecognized response type."},
      {"T1013 without its namespace", envelope("<Response><BatchResponse/></Response>"),
       "Unrecognized response type."},
      {"truncated", confirmation70412().substr(0, confirmation70412().size() / 2), "Unrecognized response type."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The alerts pile up on the shared platform, so they are cleared before each case to compare
    // the exact list.
    platform.alerts.clear();
    const ReadReply r = processFilingReply(*e, 2, c.text, {}, save);
    EXPECT_FALSE(r.ok);
    // The reply's own report; after a reply that could not be read, also
    // that the return may not have arrived.
    std::vector<std::string> alerts = {c.alert};
    // A fault is a clear answer from the server and stands alone. The other cases leave open
    // whether the return arrived, so a second alert says so.
    if (!c.alert.starts_with("Soap fault")) alerts.push_back(kNoConfirmation);
    EXPECT_EQ(platform.alerts, alerts);
  }
  // Checked once after the loop: the cases share one engine, so a record written by any of them
  // would still be there.
  EXPECT_EQ(e->current().EFileXML, "");
  EXPECT_EQ(saves, 0);
}

TEST_F(Replies, T1013ReplyRefusedAfterItsConfirmationNumberRecordsNothing) {
  // A confirmation number, then a part where the form-level codes belong
  // that is something else: the reply is refused, so nothing is filed.
  const std::string batch =
      "<trisr:BatchResponse><trisr:BatchResponseDetail><trisr:TransmitterID>X1234</trisr:TransmitterID>"
      "<trisr:ConfirmationNumber>T55</trisr:ConfirmationNumber></trisr:BatchResponseDetail></trisr:BatchResponse>";
  // A well-formed codes part. The first case puts another element before it and is refused all the
  // same, so the codes must come directly after the batch part.
  const std::string codes =
      "<trisr:ResponseCodes><trisr:FormLevelResponse><trisr:FormResponseCode>14</trisr:FormResponseCode>"
      "</trisr:FormLevelResponse></trisr:ResponseCodes>";
  struct Case {
    const char* name;
    std::string after;  // what follows the batch part
  };
  const Case cases[] = {
      {"an element before the codes", "<trisr:Note>x</trisr:Note>" + codes},
      {"an element instead of the codes", "<trisr:Note>x</trisr:Note>"},
      {"codes without their form-level part", "<trisr:ResponseCodes><trisr:Other/></trisr:ResponseCodes>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    saves = 0;
    platform.alerts.clear();
    const std::string text = envelope("<trisr:Response xmlns:trisr=\"urn:tris\">" + batch + c.after + "</trisr:Response>");
    const ReadReply r = processFilingReply(*e, 22, text, {}, save);
    EXPECT_FALSE(r.ok);
    // The confirmation number T55 has been read by the time the bad part is met, yet the reply
    // must not count as confirmed. Were it recorded early, the return would carry a filing date
    // from a refused reply.
    EXPECT_FALSE(r.confirmed);
    EXPECT_EQ(platform.alerts, (std::vector<std::string>{"Unrecognized response type.", kNoConfirmation}));
    EXPECT_EQ(e->current().T1013XML, "");
    EXPECT_EQ(e->current().T1013TimeStamp, "");
    EXPECT_EQ(id("T1013Netfiled"), "");
    EXPECT_EQ(saves, 0);
  }
}

TEST_F(Replies, StoredReplyShowsItsOwnStampAndWritesNothing) {
  Taxpayer& t = e->current();
  t.EFileXML = confirmation70412();
  // The stored stamp differs from the fixture's clock, which stands at March 20, so a stamp taken
  // anew would show up in the checks below.
  t.EFileTimeStamp = "2018-03-02 09:15:00";
  const ReadReply r = showStoredReply(*e, FilingService::Return, {});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.reply.timeStamp, "2018-03-02 09:15:00");
  EXPECT_EQ(r.reply.responseType, "Confirmation");
  // Showing a stored confirmation must not file it again: the empty filing date stays empty.
  EXPECT_EQ(id("returnNetfiled"), "");
  EXPECT_EQ(t.EFileTimeStamp, "2018-03-02 09:15:00");
  // A service never filed: an alert, no failure.
  const ReadReply none = showStoredReply(*e, FilingService::PAD, {});
  EXPECT_FALSE(none.ok);
}

TEST(ReplyText, VerificationIndicatorAddsItsNotice) {
  struct Case {
    const char* cv;
    const char* en;  // nullptr: nothing added
  };
  // The first two indicators each add a different sentence; "0" leaves the message exactly as it
  // came.
  const Case cases[] = {
      {"2139", "<br><br>The CRA is performing pre-assessment verification on this return."},
      {"24", "<br><br>The CRA may perform a verification of this taxpayer's return."},
      {"0", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cv);
    const FilingReply r = readFilingReply(confirmation70412(c.cv)).reply;
    // The indicator is kept as it arrived, whether or not it adds a notice.
    EXPECT_EQ(r.cvErrorCode, c.cv);
    if (c.en) {
      // The notice is appended to the messages in both languages, after the CRA's own text.
      EXPECT_NE(r.msgTextEn.find(c.en), std::string::npos);
      EXPECT_NE(r.msgTextFr.find("<br><br>L'ARC"), std::string::npos);
    } else {
      EXPECT_EQ(r.msgTextEn, "Your return was accepted. Confirmation number: 70412");
    }
  }
}

TEST(ReplyText, ReplyTextsAreEscapedAndOnlyHttpsLinksAreAnchors) {
  // Each part tests one thing: text holding markup, an https link with an ampersand and quotes in
  // its address, a link with another scheme, and a note holding a script tag.
  const std::string inner =
      "<English><Text>Error &lt;b&gt; &amp; more</Text>"
      "<Hyperlink><Label>Guide</Label><Address>https://www.canada.ca/guide?a=1&amp;b='2'</Address></Hyperlink>"
      "<Hyperlink><Label>Click</Label><Address>javascript:alert(1)</Address></Hyperlink>"
      "<Note>&lt;script&gt;x&lt;/script&gt;</Note></English>" +
      block("French", "Texte");
  const FilingReply r = readFilingReply(returnReply("Rejection", inner)).reply;
  // Reading the XML turns &lt;b&gt; into real brackets, so the text has to be escaped again before
  // it goes into a page. In the link the quotes become &#39;, since the href itself stands in
  // single quotes and would end at the first one. The link that is not https keeps its label as
  // plain text.
  EXPECT_EQ(r.msgTextEn,
            "Error &lt;b&gt; &amp; more"
            "<br><br><a href='https://www.canada.ca/guide?a=1&amp;b=&#39;2&#39;' target='_blank'>Guide</a>\n"
            "<br><br>Click\n"
            "<br><br>&lt;script&gt;x&lt;/script&gt;");
  // The same is checked on the finished page, as the page puts the message texts in without
  // escaping them again.
  const std::string page = soapResultHtml(r);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("javascript:"), std::string::npos);
}

TEST(ReplyText, ConfirmationWithoutCodeShowsHeadingMessagesAndTime) {
  // Built by hand without a result code: the page then leaves out the "Result Code" paragraph
  // instead of showing it empty.
  FilingReply r;
  r.responseType = "Confirmation";
  r.msgTextEn = "Your return was accepted.";
  r.msgTextFr = "Votre déclaration a été acceptée.";
  r.timeStamp = "2018-03-02 10:14";
  EXPECT_EQ(soapResultHtml(r),
            "<font size='2'>2018-03-02 10:14</font><p><strong>Confirmation</strong></p>"
            "<p>Your return was accepted.</p>\n<p>Votre déclaration a été acceptée.</p>\n");
}

TEST(ReplyText, RejectionListsEveryErrorInOrder) {
  FilingReply r;
  r.responseType = "Rejection";
  r.resultCode = "R1";
  // The second code is empty. Its entry is skipped, messages included, and the later ones still
  // appear, so a gap does not end the list.
  const char* codes[] = {"0123", "", "0456", "0789"};
  for (std::size_t i = 0; i < 4; ++i) {
    r.errorCode[i] = codes[i];
    r.errorMsgEn[i] = std::string("en ") + codes[i];
    r.errorMsgFr[i] = std::string("fr ") + codes[i];
  }
  // A rejection keeps the paragraphs of its two main messages even when they are empty, hence the
  // two bare ones before the errors.
  EXPECT_EQ(soapResultHtml(r),
            "<font size='2'></font><p>Result Code: R1</p><p><strong>Rejection</strong></p>\n<p></p>\n<p></p>\n"
            "<p><br><br>Error code: 0123\nen 0123\nfr 0123</p>\n"
            "<p><br><br>Error code: 0456\nen 0456\nfr 0456</p>\n"
            "<p><br><br>Error code: 0789\nen 0789\nfr 0789</p>\n");
}

TEST(ReplyText, ResultPageEscapesThePlainFields) {
  FilingReply r;
  r.responseType = "Rejection";
  r.resultCode = "<R1>";
  r.timeStamp = "2018-03-02 10:14:00";
  // The two kinds of field are treated differently. Codes are plain text and are escaped here,
  // while messages already hold markup such as <br> from the reader and go in as they are.
  // Escaping the messages again would show their tags as text.
  r.msgTextEn = "Rejected<br><br>see below";
  r.errorCode[0] = "01&23";
  r.errorMsgEn[0] = "<br><br>en";
  EXPECT_EQ(soapResultHtml(r),
            "<font size='2'>2018-03-02 10:14:00</font><p>Result Code: &lt;R1&gt;</p>"
            "<p><strong>Rejection</strong></p>\n<p>Rejected<br><br>see below</p>\n<p></p>\n"
            "<p><br><br>Error code: 01&amp;23\n<br><br>en\n</p>\n");
}

TEST(ReplyText, T1013RejectionExplainsItsFormResponseCode) {
  // Explanations by form response code, English first and French second. They are plain text, so
  // the "&" in the first is escaped when the page is made.
  const T1013Clues clues{{{"14", "Name & SIN mismatch"}}, {{"14", "Nom et NAS"}}};
  auto reply = [](const std::string& code) {
    return envelope(
        "<trisr:Response xmlns:trisr=\"urn:tris\"><trisr:BatchResponse><trisr:BatchResponseDetail>"
        "<trisr:TransmitterID>X1234</trisr:TransmitterID><trisr:RejectedFormsCount>1</trisr:RejectedFormsCount>"
        "</trisr:BatchResponseDetail></trisr:BatchResponse><trisr:ResponseCodes><trisr:FormLevelResponse>"
        "<trisr:FormID>F1</trisr:FormID><trisr:FormResponseCode>" +
        code + "</trisr:FormResponseCode></trisr:FormLevelResponse></trisr:ResponseCodes></trisr:Response>");
  };
  const ReadReply known = readFilingReply(reply("14"), clues);
  EXPECT_TRUE(known.ok);
  // The reply was read but carries no confirmation number, so it is ok without being confirmed.
  EXPECT_FALSE(known.confirmed);
  const std::string page = soapResultHtml(known.reply);
  // Of the batch counts, this reply has just the rejected one, and the page lists no others.
  EXPECT_NE(page.find("<p><strong>Tris Result</strong></p><p>Rejected Forms Count: 1<br></p>"), std::string::npos);
  EXPECT_NE(page.find("<p>Form ID: F1<br><p>Form Response Code: 14</p><br><p>Name &amp; SIN mismatch</p><br><p>Nom "
                      "et NAS</p>"),
            std::string::npos);
  // A code that is in neither table is still shown, with an empty paragraph for each language.
  const ReadReply unknown = readFilingReply(reply("99"), clues);
  EXPECT_NE(soapResultHtml(unknown.reply).find("Form Response Code: 99</p><br><p></p><br><p></p>"),
            std::string::npos);
}

TEST(ReplyText, ExplanationTablesReadFromTheHelpFolder) {
  // The process number in the folder name keeps test runs that go on at the same time out of each
  // other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("qbl_clues_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Just the English table is written, so the French one is missing on purpose. The stream is a
  // temporary that closes at the end of this statement, so the file is complete before it is read.
  std::ofstream(dir / "T1013ErrClueEn.xml")
      << "<clues><list><entry><c>14</c><t>First</t></entry><entry><c>14</c><t>Later</t></entry>"
         "<entry><c>20</c><t>Twenty</t></entry></list></clues>";
  HeadlessPlatform platform;
  const T1013Clues clues = readT1013Clues(platform, dir.string());
  // Code 14 occurs twice and the later text wins.
  EXPECT_EQ(clues.en, (std::map<std::string, std::string>{{"14", "Later"}, {"20", "Twenty"}}));
  // A missing table gives an empty map and one alert naming the file; the English table is still
  // used.
  EXPECT_TRUE(clues.fr.empty());
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0], "Failed to parse " + (dir / "T1013ErrClueFr.xml").string() + "\n");
  // A table that declares entities is not read.
  EXPECT_FALSE(parseT1013Clues("<!DOCTYPE c [<!ENTITY x \"y\">]><c><l><e><a>&x;</a><b/></e></l></c>"));
  std::filesystem::remove_all(dir);
}

TEST(ReplyText, StatusOutsideTwoHundredsWithoutSoapIsAConnectionFailure) {
  const std::string fault = envelope("<soapenv:Fault><faultcode>Server</faultcode><faultstring>x</faultstring>"
                                     "</soapenv:Fault>");
  struct Case {
    int status;
    std::string body;
    bool failure;
  };
  // A failure needs both a status outside the 200s and a body that is no SOAP message. So 500 with
  // a fault passes on to the reply reader, as do 200 and 204 whatever their body, while 302, 404
  // and 503 without SOAP are failures.
  const Case cases[] = {
      {200, "not xml", false}, {500, fault, false},        {503, "<html>Service Unavailable</html>", true},
      {404, "", true},         {302, "Moved", true},         {204, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const auto failure = connectionFailure(c.status, c.body);
    EXPECT_EQ(failure.has_value(), c.failure);
    if (failure) EXPECT_EQ(failure->rfind("Connection Error: ", 0), 0u);
  }
}

// ---------------------------------------------------------------- tax data and notices

TEST(TddReplies, EachReplyCallsForItsStep) {
  auto stage = [](const std::string& inner) {
    return envelope("<StageTDDEFileResponse>" + inner + "</StageTDDEFileResponse>");
  };
  auto get = [](const std::string& inner) { return envelope("<GetTDDEFileResponse>" + inner + "</GetTDDEFileResponse>"); };
  auto noa = [](const std::string& inner) { return envelope("<GetNOAResponse>" + inner + "</GetNOAResponse>"); };
  // This and the next reply both have return code 20 and status FOUND. What stands inside Notice
  // tells them apart: a Message is only to be shown, an NOA is the notice itself.
  const std::string found3 = "<ReturnCode>20</ReturnCode><Result><Status><Info><Code>FOUND</Code></Info></Status>"
                             "<Notice><Message><Id>1</Id><En>Not yet</En><Fr>Pas encore</Fr></Message></Notice>"
                             "</Result>";
  const std::string foundNotice = "<ReturnCode>20</ReturnCode><Result><Status><Info><Code>FOUND</Code></Info>"
                                  "</Status><Notice><NOA><Amount>1</Amount></NOA></Notice></Result>";
  struct Case {
    const char* name;
    std::string text;
    TddService service;
    TddStep step;
    // Empty when the reply brought no token, which is not the same as a token with no text.
    std::optional<std::string> token;
    std::string alert;  // empty: none
  };
  // The return code means different things by reply: 0 opens the sign-in after a stage request,
  // but calls for another poll after a get request. 10 polls on the resend condition, 20 delivers
  // and 30 closes the sheet. A get reply with code 0 and no token still polls, with an alert. A
  // fault here shows its text without its code, unlike a fault in a filing reply.
  const Case cases[] = {
      {"stage with token", stage("<ReturnCode>0</ReturnCode><TokenIdentifier>TK1</TokenIdentifier>"),
       TddService::TaxData, TddStep::OpenSignIn, "TK1", ""},
      {"stage without token", stage("<ReturnCode>0</ReturnCode><Other/>"), TddService::TaxData, TddStep::Nothing,
       std::nullopt, "Undefined soap response element: Other"},
      {"stage refused", stage("<ReturnCode>3</ReturnCode>"), TddService::TaxData, TddStep::Nothing, std::nullopt,
       "Server failure with return code: 3"},
      {"not ready", get("<ReturnCode>0</ReturnCode><TokenIdentifier>TK2</TokenIdentifier>"), TddService::TaxData,
       TddStep::Poll, "TK2", ""},
      {"not ready, no token", get("<ReturnCode>0</ReturnCode>"), TddService::TaxData, TddStep::Poll, std::nullopt,
       "Undefined soap response element: (null)"},
      {"waiting for sign-in", get("<ReturnCode>10</ReturnCode><TokenIdentifier>TK3</TokenIdentifier>"),
       TddService::TaxData, TddStep::PollIfResend, "TK3", ""},
      {"tax data delivered", get("<ReturnCode>20</ReturnCode><Data/>"), TddService::TaxData, TddStep::Delivered,
       std::nullopt,
       "Tax data has been downloaded from CRA. Please use menu Tax Return->Auto-Fill My Return->Import CRA Data to "
       "import it to the tax return."},
      {"server failure", get("<ReturnCode>30</ReturnCode>"), TddService::TaxData, TddStep::CloseSheet, std::nullopt,
       "Server failure with return code: 30"},
      {"notice message", noa(found3), TddService::Notice, TddStep::NoticeMessage, std::nullopt, ""},
      {"notice delivered", noa(foundNotice), TddService::Notice, TddStep::Delivered, std::nullopt,
       "NOA has been downloaded from CRA. Please use menu Tax Return->Express NOA->Show NOA to show it."},
      {"no notice",
       noa("<ReturnCode>20</ReturnCode><Result><Status><Info><Code>NO_DATA</Code></Info></Status></Result>"),
       TddService::Notice, TddStep::NoData, std::nullopt, ""},
      {"fault", envelope("<Fault><faultcode>Server</faultcode><faultstring>Down</faultstring></Fault>"),
       TddService::TaxData, TddStep::Nothing, std::nullopt, "Soap fault: Down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TddReply r = readTddReply(c.text, c.service);
    EXPECT_EQ(r.step, c.step);
    EXPECT_EQ(r.token, c.token);
    if (c.alert.empty()) {
      EXPECT_TRUE(r.alerts.empty());
    } else {
      ASSERT_EQ(r.alerts.size(), 1u);
      EXPECT_EQ(r.alerts[0], c.alert);
    }
  }
  // Read again outside the loop to check the texts: the message starts with an Id, which must not
  // be taken for the English text.
  const TddReply message = readTddReply(noa(found3), TddService::Notice);
  EXPECT_EQ(message.msgTextEn, "Not yet");
  EXPECT_EQ(message.msgTextFr, "Pas encore");
}

TEST(TddReplies, SystemErrorKeepsItsTextsAndShowsNothing) {
  const TddReply r = readTddReply(
      envelope("<GetTDDEFileResponse><SystemError>" + block("E", "Try later &lt;soon&gt;") + block("F", "Plus tard") +
               "<Err><C>9</C><M><L>busy</L></M><N><L>occupé</L></N></Err></SystemError></GetTDDEFileResponse>"),
      TddService::TaxData);
  // A system error calls for no step and raises no alert; its texts and codes are kept in the
  // reply for the caller to use.
  EXPECT_EQ(r.step, TddStep::Nothing);
  EXPECT_TRUE(r.alerts.empty());
  EXPECT_EQ(r.responseType, "SystemError");
  // The brackets are escaped again after the XML is read, as in the filing replies.
  EXPECT_EQ(r.msgTextEn, "Try later &lt;soon&gt;");
  EXPECT_EQ(r.errorCode[0], "9");
  // Each line of an error message gets two breaks in front, the first one included.
  EXPECT_EQ(r.errorMsgEn[0], "<br><br>busy");
  EXPECT_EQ(r.errorMsgFr[0], "<br><br>occupé");
}

}  // namespace
}  // namespace qbl::efile
