// The download road of the client's tax data (Auto-Fill My Return) and of
// the notice of assessment (Express NOA): the time query, the stage request,
// the sign-in in the browser with the local listener waiting for the CRA's
// redirect, then the get requests until the data is ready, stored on the
// return and saved. GUI-free: the network comes from efile::network(), the
// windows are hooks.
//
// One request is in flight at a time; the polls run on a cancellable timer
// and stop after a fixed number. Tokens, passwords and replies never reach
// the status line or a log; request copies are masked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "efile/reply.h"
#include "efile/taxdata.h"
#include "efile/transport.h"

namespace qbl {
class Engine;
namespace efile {

inline constexpr const char* kTddConfirm =
    "You are about to be redirected to a secure Canada Revenue Agency (CRA) service that allows authorized "
    "representatives to request the electronic delivery of available tax information to the software to complete "
    "portions of an individual's current and prior year tax return.\n\nTo use this service you must have a CRA or "
    "Sign-In partner credential and a valid T1013 for online access on file with the CRA for your client.\n\nAs "
    "per the CRA Terms and Conditions of Use, you are required to ensure that all applicable fields contained on "
    "the tax return that you will file with the CRA are completed, and that the information provided is true and "
    "accurate.";
inline constexpr const char* kNoaConfirm =
    "You are about to be redirected to a secure Canada Revenue Agency (CRA) service that allows authorized "
    "representatives to request the electronic delivery of the Notice of Assessment.\n\nTo use this service you "
    "must have a CRA or Sign-In partner credential, a valid T1013 for online access on file with the CRA for your "
    "client and Part C of the T183 must be completed.\n\nSee the Terms and Conditions of Use for more details.";
inline constexpr const char* kNoaNotAuthorized =
    "Electronic filer need to be authorized to receive notices of assessment and reassessment and provide client "
    "with a copy.";
inline constexpr const char* kNoSin = "Please first enter SIN on form ID.";
inline constexpr const char* kTimeFailed = "Failed to conect to NTP server for accurate time:\n ";
inline constexpr const char* kGettingTaxData = "Getting tax data from CRA...";
inline constexpr const char* kNoConnection = "No connection";
inline constexpr const char* kTooManyPolls =
    "CRA has not delivered the data yet. Please try again later.";

// The page the listener answers the browser's redirect with; its sign-out
// script comes from the sign-in host.
std::string authorizedPage(const std::string& signInOrigin);

// Where the road stands.
enum class TddRoad {
  Idle,
  StageTime,    // time query before the stage request
  Staging,      // stage request in flight
  SignIn,       // the sign-in sheet is open, not yet connected
  Listening,    // connected: waiting for the browser's redirect
  GetTime,      // time query before a get request
  Getting,      // get request in flight
  PollWait,     // waiting for the next poll
};

class TaxDataFlow {
 public:
  struct Options {
    int timeQueryTimeoutMs = 5000;  // per time server
    int pollIntervalMs = 5000;
    int maxPolls = 60;
  };
  TaxDataFlow(Engine& e, TaxDataFolders folders);
  TaxDataFlow(Engine& e, TaxDataFolders folders, Options options);
  ~TaxDataFlow();
  TaxDataFlow(const TaxDataFlow&) = delete;
  TaxDataFlow& operator=(const TaxDataFlow&) = delete;

  // --- where the road reaches the windows (none: nothing shown)
  std::function<void()> openSignInSheet;                  // the stage reply brought a token
  std::function<void()> closeSignInSheet;                 // the download ended or failed at the server
  std::function<void(const std::string&)> sheetMessage;  // the sheet's status label
  std::function<void(const std::string& page)> showHelpPage;  // a page of the help folder
  std::function<void(const std::string& form, const std::string& field)> showField;
  std::function<bool()> save;  // saves the return file; none: not saved
  std::function<void(TddService)> delivered;  // after the data was stored and saved
  // The browser; none: the engine's openURL.
  std::function<void(const std::string& url)> openBrowser;

  // --- the menu commands, after the editor's commit
  // Download tax data: confirmation, then the road. False when not started.
  bool downloadTaxData();
  // Express NOA: the T183 authorization, confirmation, then the road.
  bool requestNotice();
  // The road without the questions.
  bool start(TddService service);

  // --- the sign-in sheet
  // Connect: the listener on the port, then the signed sign-in address in
  // the browser. False when the listener cannot listen there.
  bool connect(std::uint16_t port);
  // Cancel: everything stops; a reply still coming is dropped.
  void cancel();

  TddRoad road() const { return road_; }
  TddService service() const { return service_; }
  bool busy() const { return road_ != TddRoad::Idle; }
  int polls() const { return polls_; }
  // The notice service's message for its result page.
  const TddReply& lastReply() const { return lastReply_; }
  std::uint16_t listenerPort() const;

 private:
  void queryTime(TddRoad next);
  void timeArrived(const TimeAnswer& t);
  void sendStage();
  void sendGet();
  bool post(bool get);
  void replyArrived(bool get, const HttpReply& reply);
  void schedulePoll();
  void tokenArrived(const std::string& token);
  void store(const std::string& replyText);
  void finish();
  void status(const std::string& text);

  Engine& e_;
  TaxDataFolders folders_;
  Options options_;
  TddService service_ = TddService::TaxData;
  TddRoad road_ = TddRoad::Idle;
  TimeAnswer time_;
  std::string token_;
  bool resend_ = false;
  int polls_ = 0;
  bool pollWanted_ = false;  // a redirect came while a request was in flight
  TddReply lastReply_;
  std::unique_ptr<PendingRequest> request_;
  std::unique_ptr<PendingRequest> spent_;
  std::unique_ptr<PendingRequest> timer_;
  std::unique_ptr<SignInListener> listener_;
  // Answers of an earlier road (or of this object gone) are dropped.
  std::shared_ptr<int> generation_;
};

}  // namespace efile
}  // namespace qbl
