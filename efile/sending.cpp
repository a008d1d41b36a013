#include "efile/sending.h"

#include <memory>

#include "efile/actions.h"
#include "efile/document.h"
#include "efile/soap.h"
#include "efile/transport.h"
#include "engine/engine.h"
#include "platform/platform.h"

namespace qbl::efile {

FilingSender::FilingSender(Engine& e) : e_(e) {}

FilingSender::~FilingSender() = default;

const T1013Clues& FilingSender::clues() {
  if (!clues_) clues_ = readT1013Clues(e_.platform(), helpDir.empty() ? efile::helpDir(e_) : helpDir);
  return *clues_;
}

std::string FilingSender::sendToCRA(EfileActions& a) {
  if (e_.getMsgBox(kT1013Question) != AnswerYes) return {};
  return sendToCRA1(a, 22);
}

std::string FilingSender::sendToCRA1(EfileActions& a, int kind) {
  Network& net = network();
  if (!net.https) return kNotConnected;
  // One request at a time: the reply of the first is recorded on the return.
  if (busy()) return {};
  const int method = a.netfileMethod;
  if (kind == 52) {
    // The amended return's body is validated first; its envelope is sent
    // whatever the envelope pass finds.
    a.errorno = a.buildPass(53, {});
    if (a.errorno != 0) return {};
    a.errorno = a.buildPass(52, a.GV()[2]);
  }
  xmlDoc* doc = a.outputDocument();
  if (!doc) return {};
  FilingSend send = prepareFilingSend(e_, kind, method, doc);
  if (send.refusal) {
    e_.MsgBox(*send.refusal);
    return *send.refusal;
  }
  // The copy is the user's record of what went out; it cannot stop the send.
  if (!userDir.empty()) saveRequestCopy(userDir, send.copyName, send.request.body, send.secrets);

  e_.info(send.statusText);
  if (waitSheet) waitSheet(true);
  receivedOK_ = true;
  posting_ = true;
  // A client may answer before post returns: the pending request is kept
  // only while it is still out.
  auto answered = std::make_shared<bool>(false);
  auto pending = net.https->post(send.request, [this, method, answered](HttpReply r) {
    *answered = true;
    received(method, r);
  });
  posting_ = false;
  if (!*answered) pending_ = std::move(pending);
  return send.statusText;
}

void FilingSender::received(int method, const HttpReply& r) {
  // The finished request goes once this call is over.
  const std::unique_ptr<PendingRequest> finished = std::move(pending_);
  posting_ = false;
  if (waitSheet) waitSheet(false);
  e_.info("");
  if (!r.error.empty()) {
    receivedOK_ = false;
    e_.MsgBox("Connection Error: " + r.error);
    return;
  }
  if (const auto failure = connectionFailure(r.status, r.body)) {
    receivedOK_ = false;
    e_.MsgBox(*failure);
    return;
  }
  last_ = processFilingReply(e_, method, r.body, clues(), save);
  receivedOK_ = last_->ok;
  if (receivedOK_ && showResult) showResult(last_->reply);
}

ReadReply FilingSender::showStored(FilingService service) {
  ReadReply r = showStoredReply(e_, service, clues());
  last_ = r;
  if (showResult) showResult(r.reply);
  return r;
}

void connectSender(EfileActions& a, FilingSender& s) {
  a.sendToCRA1 = [&s](EfileActions& actions, int kind) { return s.sendToCRA1(actions, kind); };
}

}  // namespace qbl::efile
