#include "efile/taxdataflow.h"

#include <fstream>
#include <iterator>

#include "efile/actions.h"  // kNotConnected
#include "efile/settings.h"
#include "efile/tdimport.h"  // taxDataImportBytes
#include "efile/soap.h"
#include "engine/engine.h"
#include "engine/numtext.h"  // htmlEscape
#include "engine/taxpayer.h"
#include "files/replyroom.h"

namespace qbl::efile {
namespace {

constexpr const char* kNotConnectedAlert = "Connection Error: not connected";
constexpr int kTimePort = 37;

std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir + (dir.back() == '/' ? "" : "/") + name;
}

// Where a delivery of the service is kept on the return.
std::string Taxpayer::*replyText(TddService service) {
  return service == TddService::TaxData ? &Taxpayer::AFRXML : &Taxpayer::ENOAXML;
}

}  // namespace

std::string authorizedPage(const std::string& signInOrigin) {
  std::string origin = signInOrigin;
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  // The CRA's sign-out script, from an https host only.
  const std::string script = origin.rfind("https://", 0) == 0
                                 ? "<script src=\"" + htmlEscape(origin) + "/gol-ged/awsc/tdd/auth/pub/js/cra.js\"></script>\n"
                                 : std::string();
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Authorized</title>\n" + script +
         "<script>\n"
         "var timer = 8;\n"
         "function countDown() { if (timer > 0) { timer--; setTimeout(countDown, 1000); } }\n"
         "function logOut() {\n"
         "  var w = document.getElementById('waitLabel');\n"
         "  w.style.visibility = 'visible';\n"
         "  setTimeout(function () { if (window.cra) cra.logout(document.body); w.style.visibility = 'hidden'; },"
         " timer * 1000);\n"
         "}\n"
         "</script></head>\n"
         "<body onload=\"if (window.cra) cra.init(document.body); countDown();\">\n"
         "<h1>Authorized</h1>\n"
         "<p>You have obtained authorization from CRA <b>Represent a Client</b>.</p>\n"
         "<p>Please close the web browser. <b>Return to Quellbridge to proceed</b>.</p>\n"
         "<p>(Keep browser window open if you want to use the same Sign In session in 15 minute.)</p>\n"
         "<button onclick=\"logOut()\">Logout from CRA</button>\n"
         "<p id=\"waitLabel\" style=\"visibility: hidden; color: blue\">Please wait...</p>\n"
         "</body></html>\n";
}

TaxDataFlow::TaxDataFlow(Engine& e, TaxDataFolders folders) : TaxDataFlow(e, std::move(folders), Options{}) {}

TaxDataFlow::TaxDataFlow(Engine& e, TaxDataFolders folders, Options options)
    : e_(e), folders_(std::move(folders)), options_(options), generation_(std::make_shared<int>(0)) {}

TaxDataFlow::~TaxDataFlow() {
  ++*generation_;
  timer_.reset();
  request_.reset();
  listener_.reset();
}

std::uint16_t TaxDataFlow::listenerPort() const { return listener_ ? listener_->port() : 0; }

void TaxDataFlow::status(const std::string& text) { e_.info(text); }

// ---------------------------------------------------------------- the commands

bool TaxDataFlow::downloadTaxData() {
  if (e_.platform().choose(kTddConfirm, "OK", "Cancel") != 1) return false;
  return start(TddService::TaxData);
}

bool TaxDataFlow::requestNotice() {
  if (e_.getText("ENOA", "T183").empty()) {
    e_.MsgBox(kNoaNotAuthorized);
    if (showField) showField("T183", "ENOA");
    return false;
  }
  if (e_.platform().choose(kNoaConfirm, "OK", "Cancel") != 1) return false;
  return start(TddService::Notice);
}

bool TaxDataFlow::start(TddService service) {
  // A road under way is dropped: one download at a time.
  cancel();
  service_ = service;
  token_.clear();
  polls_ = 0;
  lastReply_ = {};
  queryTime(TddRoad::StageTime);
  return true;
}

// ---------------------------------------------------------------- the sheet

bool TaxDataFlow::connect(std::uint16_t port) {
  if (road_ != TddRoad::SignIn && road_ != TddRoad::Listening) return false;
  listener_.reset();
  auto& net = network();
  listener_ = net.makeListener ? net.makeListener() : nullptr;
  const std::weak_ptr<int> life = generation_;
  const int gen = *generation_;
  if (!listener_ || !listener_->listen(port, [this, life, gen](const std::string& token) {
        if (auto g = life.lock(); g && *g == gen) tokenArrived(token);
      })) {
    listener_.reset();
    // The browser is not sent anywhere nobody of ours listens.
    if (sheetMessage) sheetMessage("Unable to listen for port " + std::to_string(port));
    road_ = TddRoad::SignIn;
    return false;
  }
  road_ = TddRoad::Listening;
  if (sheetMessage) sheetMessage("Listening for port " + std::to_string(port));
  queryTime(TddRoad::Listening);
  return true;
}

void TaxDataFlow::cancel() {
  ++*generation_;
  timer_.reset();
  request_.reset();
  listener_.reset();
  resend_ = false;
  pollWanted_ = false;
  road_ = TddRoad::Idle;
  if (sheetMessage) sheetMessage(kNoConnection);
}

void TaxDataFlow::finish() {
  ++*generation_;
  timer_.reset();
  listener_.reset();
  resend_ = false;
  pollWanted_ = false;
  road_ = TddRoad::Idle;
  if (sheetMessage) sheetMessage(kNoConnection);
  if (closeSignInSheet) closeSignInSheet();
}

// ---------------------------------------------------------------- time

void TaxDataFlow::queryTime(TddRoad next) {
  // Listening: the time of the sign-in address; the road stays where it is.
  if (next != TddRoad::Listening) road_ = next;
  const ServiceSettings s = ServiceSettings::load(e_);
  auto& net = network();
  if (!net.time) {
    e_.MsgBox(std::string(kTimeFailed) + kNotConnected);
    road_ = listener_ ? TddRoad::Listening : TddRoad::Idle;
    return;
  }
  const auto hp = parseHostPort(s.timeServer1);
  status("Connecting to \"" + (hp ? hp->host : s.timeServer1) + "\" on port " +
         std::to_string(hp && hp->port ? hp->port : kTimePort) + "...");
  const std::weak_ptr<int> life = generation_;
  const int gen = *generation_;
  net.time->query({s.timeServer1, s.timeServer2}, options_.timeQueryTimeoutMs,
                  [this, life, gen, next](TimeQueryResult r) {
                    auto g = life.lock();
                    if (!g || *g != gen) return;
                    status("");
                    if (!r.answer) {
                      e_.MsgBox(std::string(kTimeFailed) + r.error);
                      road_ = listener_ ? TddRoad::Listening : TddRoad::Idle;
                      return;
                    }
                    time_ = *r.answer;
                    if (next == TddRoad::StageTime)
                      sendStage();
                    else if (next == TddRoad::GetTime)
                      sendGet();
                    else
                      timeArrived(time_);
                  });
}

void TaxDataFlow::timeArrived(const TimeAnswer& t) {
  const std::optional<std::string> password = servicePassword(e_);
  if (!password) {
    e_.MsgBox(kNoServicePassword);
    return;
  }
  const ServiceSettings s = ServiceSettings::load(e_);
  const SignInAddress a = signInAddress(service_, s.craSignInURL, t.secondsSince1970, token_, *password);
  if (openBrowser)
    openBrowser(a.url);
  else
    e_.openURL(a.url);
}

// ---------------------------------------------------------------- requests

void TaxDataFlow::sendStage() {
  const std::string sin = e_.getText("SIN", "ID");
  if (sin.empty()) {
    e_.MsgBox(kNoSin);
    road_ = TddRoad::Idle;
    return;
  }
  post(false);
}

void TaxDataFlow::sendGet() { post(true); }

bool TaxDataFlow::post(bool get) {
  const std::optional<std::string> password = servicePassword(e_);
  if (!password) {
    e_.MsgBox(kNoServicePassword);
    road_ = get && listener_ ? TddRoad::Listening : TddRoad::Idle;
    return false;
  }
  TddRequestInput in;
  in.service = service_;
  in.get = get;
  in.sin = get ? std::string() : e_.getText("SIN", "ID");
  in.token = get ? token_ : std::string();
  in.created = time_.utc;
  in.nonce = newNonce();
  in.servicePassword = *password;
  const std::string templatePath = joinPath(folders_.helpDir, tddTemplateName(service_, get));
  const std::optional<std::string> templateText = readWhole(templatePath);
  const std::optional<std::string> body = templateText ? buildTddRequest(*templateText, in) : std::nullopt;
  if (!body) {
    // Nothing half-built is sent.
    e_.MsgBox("Failed to parse " + templatePath + "\n");
    road_ = get && listener_ ? TddRoad::Listening : TddRoad::Idle;
    return false;
  }
  // The copy keeps the request's shape; its secrets and the client's SIN are masked.
  std::vector<std::string> secrets = tddSecrets(in);
  secrets.push_back(in.sin);
  if (!saveRequestCopy(folders_.userDir, tddCopyName(service_, get), *body, secrets))
    e_.MsgBox(get ? "Failed to save Get TDD file." : "Failed to save Stage TDD file.");
  road_ = get ? TddRoad::Getting : TddRoad::Staging;
  status(get ? "Sending GetTDD request to CRA..." : "Sending StageTDD request to CRA...");
  auto& net = network();
  if (!net.https) {
    status("");
    e_.MsgBox(kNotConnectedAlert);
    road_ = get && listener_ ? TddRoad::Listening : TddRoad::Idle;
    return false;
  }
  const ServiceSettings s = ServiceSettings::load(e_);
  const SoapRequest request = tddRequest(service_, get, s.craServiceURL, *body);
  const std::weak_ptr<int> life = generation_;
  const int gen = *generation_;
  auto answered = std::make_shared<bool>(false);
  std::unique_ptr<PendingRequest> pending =
      net.https->post(request, [this, life, gen, get, answered](HttpReply reply) {
        *answered = true;
        auto g = life.lock();
        if (!g || *g != gen) return;
        // The finished request goes when the next one is made, not inside its own call.
        spent_ = std::move(request_);
        replyArrived(get, reply);
      });
  if (!*answered) request_ = std::move(pending);
  return true;
}

void TaxDataFlow::replyArrived(bool get, const HttpReply& reply) {
  status("");
  const TddRoad fallback = get && listener_ ? TddRoad::Listening : TddRoad::Idle;
  if (!reply.error.empty()) {
    road_ = fallback;
    e_.MsgBox("Connection Error: " + reply.error);
    return;
  }
  if (const auto failure = connectionFailure(reply.status, reply.body)) {
    road_ = fallback;
    e_.MsgBox(*failure);
    return;
  }
  const TddReply r = readTddReply(reply.body, service_);
  lastReply_ = r;
  auto showAlerts = [this, &r] {
    for (const std::string& a : r.alerts) e_.MsgBox(a);
  };
  switch (r.step) {
    case TddStep::OpenSignIn:
      token_ = *r.token;
      road_ = TddRoad::SignIn;
      showAlerts();
      if (sheetMessage) sheetMessage(kNoConnection);
      if (openSignInSheet) openSignInSheet();
      return;
    case TddStep::Poll:
    case TddStep::PollIfResend:
      if (r.token) token_ = *r.token;
      showAlerts();
      if (r.step == TddStep::Poll || resend_ || pollWanted_) {
        pollWanted_ = false;
        schedulePoll();
      } else {
        road_ = fallback;
      }
      return;
    case TddStep::Delivered:
      finish();
      // A tax-data reply's slips and amounts land in the file too, once imported.
      if (const std::size_t imported = service_ == TddService::TaxData
                                           ? taxDataImportBytes(e_, reply.body, folders_.helpDir)
                                           : 0;
          !files::fileCanKeepReply(e_, e_.currTaxpayer, replyText(service_), reply.body, imported)) {
        e_.MsgBox(files::replyNotKept(reply.body.size(), imported));
        return;
      }
      store(reply.body);
      showAlerts();
      status("Save the tax return with CRA tax data.");
      if (save) save();
      status("");
      if (delivered) delivered(service_);
      return;
    case TddStep::NoticeMessage:
    case TddStep::NoData:
      finish();
      showAlerts();
      if (showHelpPage) showHelpPage(r.step == TddStep::NoData ? "enoa/noData.html" : "enoa/enoaResult.html");
      return;
    case TddStep::CloseSheet:
      finish();
      showAlerts();
      return;
    case TddStep::Nothing:
      road_ = fallback;
      showAlerts();
      // A redirect that came while this request was out still gets its step.
      if (get && pollWanted_ && listener_) {
        pollWanted_ = false;
        queryTime(TddRoad::GetTime);
      }
      return;
  }
}

void TaxDataFlow::schedulePoll() {
  if (polls_ >= options_.maxPolls) {
    finish();
    e_.MsgBox(kTooManyPolls);
    return;
  }
  ++polls_;
  road_ = TddRoad::PollWait;
  auto& net = network();
  if (!net.startTimer) {
    queryTime(TddRoad::GetTime);
    return;
  }
  const std::weak_ptr<int> life = generation_;
  const int gen = *generation_;
  timer_ = net.startTimer(options_.pollIntervalMs, [this, life, gen] {
    auto g = life.lock();
    if (!g || *g != gen) return;
    queryTime(TddRoad::GetTime);
  });
}

void TaxDataFlow::tokenArrived(const std::string& token) {
  token_ = token;
  resend_ = true;
  polls_ = 0;
  if (sheetMessage) sheetMessage(kGettingTaxData);
  switch (road_) {
    case TddRoad::GetTime:
    case TddRoad::Getting:
      // One request in flight: its reply leads to the next step.
      pollWanted_ = true;
      return;
    case TddRoad::PollWait:
      timer_.reset();
      queryTime(TddRoad::GetTime);
      return;
    case TddRoad::Listening:
    case TddRoad::SignIn:
      queryTime(TddRoad::GetTime);
      return;
    default:
      return;
  }
}

void TaxDataFlow::store(const std::string& replyText) {
  Taxpayer& t = e_.current();
  const std::string stamp = replyTimeStamp(e_);
  if (service_ == TddService::TaxData) {
    t.AFRXML = replyText;
    t.AFRTimeStamp = stamp;
  } else {
    t.ENOAXML = replyText;
    t.ENOATimeStamp = stamp;
  }
  e_.saved = false;
}

}  // namespace qbl::efile
