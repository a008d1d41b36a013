// The CRA's replies: the four filing services' replies read into their
// fields, a confirmation recorded on the return with its filing date, the
// result page's body, the T1013 explanation tables, and the tax-data and
// notice replies read into the step they call for.
//
// Message texts and error messages are HTML built here: every text taken
// from a reply is escaped as it is put in, and only https links become
// anchors. The plain fields (codes, counts, names) are escaped by the page.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {
class Engine;
class Platform;
namespace efile {

// The last reply of the CRA to a filing, as the filing subsystem keeps it.
struct FilingReply {
  std::string responseType;  // "Confirmation", "Rejection", "ProcessingError", "SystemError", ...
  std::string confirmationCode;
  std::string transmissionNumber, taxPreparerEfilerNumber, taxPreparerReturnControlNumber, givenName, familyName,
      cvErrorCode;
  std::string trisTransmitterID, trisReceivedFormsCount, trisAcceptedFormsCount, trisRejectedFormsCount,
      trisConfirmationNumber, trisFormID, trisFormResponseCode;
  std::string msgTextEn, msgTextFr;  // HTML
  std::array<std::string, 16> errorCode;
  std::array<std::string, 16> errorMsgEn, errorMsgFr;  // HTML
  std::string resultCode;
  std::string timeStamp;
};

// The body of the filing result page; the plain fields are escaped, the
// message texts go in as the reader built them.
std::string soapResultHtml(const FilingReply& r);

// Form response code -> explanation, English and French.
struct T1013Clues {
  std::map<std::string, std::string> en, fr;
};
// The two tables from "T1013ErrClueEn.xml" and "T1013ErrClueFr.xml" of the
// help folder. A file that cannot be read is reported and ends the reading.
T1013Clues readT1013Clues(Platform& ui, const std::string& helpDir);
// One table's entries from a file's text; nothing when it does not parse.
std::optional<std::map<std::string, std::string>> parseT1013Clues(std::string_view text);

// Which service a stored or fresh reply belongs to.
enum class FilingService { Return, ReFile, T1135, T1013, PAD };
// The service of a sending method code (2, 52, 12, 22, 32); nothing for others.
std::optional<FilingService> serviceOfMethod(int method);

// What reading a reply found: the fields, whether it was understood, the
// alerts to show, and whether it confirmed a filing.
struct ReadReply {
  FilingReply reply;
  bool ok = true;                   // false: the reply was rejected as unreadable
  std::vector<std::string> alerts;  // in the order met
  bool confirmed = false;           // a return, T1135 or PAD confirmation, or a T1013 confirmation number
  bool unreadable = false;          // not a reply of a known shape (empty, cut short, not XML, unknown)
};
// Reads one reply text of the filing services. Pure: records nothing.
ReadReply readFilingReply(std::string_view text, const T1013Clues& clues = {});

// Said after a fresh reply that could not be read and confirmed nothing:
// the return may or may not have arrived.
inline constexpr const char* kNoConfirmation =
    "No confirmation was received: check with the CRA whether the return arrived before sending it again.";

// A fresh reply to the send of `method`: stamped with the engine's clock,
// read, its alerts shown, and on a confirmation recorded on the current
// return with its filing date on "ID", then the return saved by `save`.
// The result page opens when `ok` is still true; an unreadable reply that
// confirmed nothing adds kNoConfirmation to its alerts.
ReadReply processFilingReply(Engine& e, int method, std::string_view text, const T1013Clues& clues,
                             const std::function<bool()>& save);
// A stored reply shown again: read under its stored stamp; nothing recorded.
ReadReply showStoredReply(Engine& e, FilingService service, const T1013Clues& clues);
// Whether the current return holds a reply of the service to show.
bool hasStoredReply(const Engine& e, FilingService service);

// "yyyy-MM-dd HH:mm:ss" of the engine's clock, local time.
std::string replyTimeStamp(const Engine& e);

// A reply that is not a SOAP message after a status outside 2xx is a failed
// connection: the alert to show, or nothing when the text is to be read.
std::optional<std::string> connectionFailure(int httpStatus, std::string_view body);

// ---------------------------------------------------------------- tax data and notices

enum class TddService { TaxData = 1, Notice = 2 };

// What the tax-data or notice service's reply calls for next.
enum class TddStep {
  Nothing,        // an alert at most; the sign-in sheet stays as it is
  OpenSignIn,     // stage reply with a token: open the sign-in sheet
  Poll,           // not ready: wait, then ask again
  PollIfResend,   // not ready yet: ask again only while the sign-in came back
  Delivered,      // the data is here: close the sheet, store the reply, save
  NoticeMessage,  // the notice service answered with a message: show it
  NoData,         // the notice service has no notice
  CloseSheet,     // a server failure: close the sheet
};

struct TddReply {
  TddStep step = TddStep::Nothing;
  bool ok = true;
  std::string responseType;
  std::optional<std::string> token;  // a token the reply carried
  std::string confirmationCode;
  std::string msgTextEn, msgTextFr;  // HTML
  std::array<std::string, 16> errorCode, errorMsgEn, errorMsgFr;
  std::vector<std::string> alerts;
};
// Reads a stage or get reply of the service.
TddReply readTddReply(std::string_view text, TddService service);

}  // namespace efile
}  // namespace qbl
