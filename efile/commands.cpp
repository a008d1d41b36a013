/*
 * Turns a menu command into either a method code for EfileActions or a display of the stored CRA
 * reply. runCraCommand passes the command through a fixed order of gates and returns the
 * CommandEnd of the first one that stops it. The edit is committed before the rest, since the
 * later gates read field values from the engine. Once the upload dialog is agreed, agreeUpload
 * checks the ticks, keeps them in the set behind checkBoxes, and then sends or writes by method
 * code. runHeadless takes the same road without a window and answers the dialog itself.
 */
#include "efile/commands.h"

#include <array>
#include <fstream>

#include "editor/refile.h"
#include "efile/actions.h"
#include "efile/soap.h"
#include "efile/tdimport.h"
#include "efile/x12.h"
#include "engine/engine.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "review/refilesnapshot.h"

namespace qbl::efile {

namespace {

using enum CraDocument;
using enum CraAction;

// clang-format off
constexpr std::array<CraCommand, 15> kCommands{{
    {Return, Send, "Efile Tax Return to CRA"},
    {Return, Create, "Create Tax Return EFile..."},
    {Return, Result, "Show Return Efile Result"},
    {T1135, Send, "Efile T1135 to CRA"},
    {T1135, Create, "Create T1135 EFile..."},
    {T1135, Result, "Show T1135 Efile Result"},
    {T1013, Send, "Efile T1013 to CRA"},
    {T1013, Create, "Create T1013 EFile..."},
    {T1013, Result, "Show T1013 Efile Result"},
    {PAD, Send, "Efile PAD to CRA"},
    {PAD, Create, "Create PAD EFile..."},
    {PAD, Result, "Show PAD Efile Result"},
    {ReFile, Send, "ReFILE Amended Return to CRA"},
    {ReFile, Create, "Create ReFILE EFile..."},
    {ReFile, Result, "Show ReFILE Efile Result"},
}};
// clang-format on

int tens(CraDocument d) {
  // The tens digit separates the documents, and methodCode adds the action's unit: T1013 with Send
  // gives 20 + 2 = 22. The step from 30 to 50 is part of the numbering, so the enum's position
  // can't be used to compute it.
  switch (d) {
    case Return: return 0;
    case T1135: return 10;
    case T1013: return 20;
    case PAD: return 30;
    case ReFile: return 50;
  }
  return 0;
}

FilingService serviceOf(CraDocument d) {
  switch (d) {
    case Return: return FilingService::Return;
    case T1135: return FilingService::T1135;
    case T1013: return FilingService::T1013;
    case PAD: return FilingService::PAD;
    case ReFile: return FilingService::ReFile;
  }
  return FilingService::Return;
}

bool filled(const Engine& e, std::string_view field, std::string_view form) {
  return !e.getText(field, form).empty();
}

// Stricter than filled: a field holding "0" has text but still counts as not entered.
bool zeroOrEmpty(const Engine& e, std::string_view field, std::string_view form) {
  return e.getText(field, form).empty() || e.getNum(field, form) == 0;
}

// One filled field of the five is enough to count the form as used.
bool t1013Used(const Engine& e) {
  for (const char* f : {"auth_level", "all_years", "specific_year", "cancel_all", "cancel_specific"})
    if (filled(e, f, "T1013")) return true;
  return false;
}

// The question before filing a document again, when its reply is stored and
// the question is asked; none otherwise.
const char* sentAgainQuestion(const Engine& e, CraDocument d) {
  const Taxpayer& t = e.current();
  switch (d) {
    // The return differs from the other documents: with CCRAEPS on, the question is still asked if
    // CRAReFileTEST is on too. For the others CCRAEPS alone silences it.
    case Return: return !t.EFileXML.empty() && !(e.CCRAEPS && !e.CRAReFileTEST) ? kReturnSentAgain : nullptr;
    case T1135: return !t.T1135XML.empty() && !e.CCRAEPS ? kT1135SentAgain : nullptr;
    case T1013: return !t.T1013XML.empty() && !e.CCRAEPS ? kT1013SentAgain : nullptr;
    case PAD: return !t.PADXML.empty() && !e.CCRAEPS ? kPADSentAgain : nullptr;
    // No question here, because runCraCommand refuses a second ReFILE send outright.
    case ReFile: return nullptr;
  }
  return nullptr;
}

void hand(EfileActions& actions, CommandHost& host, int code) {
  if (host.file)
    host.file(code);
  else
    actions.output_netfileXML(code);
}

// The filed value of a line against its value now, both as numbers.
bool lineChanged(Engine& e, std::string_view field, std::string_view form) {
  // Comparing numbers keeps a mere difference in formatting from counting as a change. The test is
  // exact, with no tolerance for small differences.
  return leadingNumber(review::getFieldValue4ReFile(e, field, form)) != e.getNum(field, form);
}

}  // namespace

std::span<const CraCommand> craCommands() { return kCommands; }

int methodCode(const CraCommand& c) {
  switch (c.action) {
    case Send: return tens(c.document) + 2;
    case Create: return tens(c.document) + 1;
    case Result: return 0;
  }
  return 0;
}

const CraCommand* commandOfMethod(int code) {
  // Result commands are skipped because methodCode gives 0 for all of them; otherwise code 0 would
  // match the first result in the table. The pointer leads into the static table, so the caller
  // doesn't own it.
  for (const CraCommand& c : kCommands)
    if (c.action != Result && methodCode(c) == code) return &c;
  return nullptr;
}

const CraCommand* commandTitled(std::string_view title) {
  // The match is exact, including the trailing dots of the create titles.
  for (const CraCommand& c : kCommands)
    if (c.title == title) return &c;
  return nullptr;
}

bool commandOffered(const Engine& e, const CraCommand& c) {
  return c.action != Result || hasStoredReply(e, serviceOf(c.document));
}

CommandEnd runCraCommand(Engine& e, EfileActions& actions, const CraCommand& c, CommandHost& host) {
  if (host.commit && !host.commit()) return CommandEnd::NotCommitted;
  // A result skips the form checks, so a stored reply can still be shown after the form's entries
  // were cleared.
  if (c.action != Result) {
    if (c.document == T1013 && !t1013Used(e)) {
      e.MsgBox(kT1013NotUsed);
      return CommandEnd::FormNotUsed;
    }
    if (c.document == T1135 && !filled(e, "individual", "T1135")) {
      e.MsgBox(kT1135NotUsed);
      return CommandEnd::FormNotUsed;
    }
  }
  // ReFILE has its own ready switch; the other four documents share EfileIsReady. Results pass
  // this gate too.
  if (!(c.document == ReFile ? e.ReFileIsReady : e.EfileIsReady)) {
    e.MsgBox(kNotReady);
    return CommandEnd::NotReady;
  }

  if (c.action == Result) {
    if (host.showResult)
      host.showResult(serviceOf(c.document));
    else
      showStoredReply(e, serviceOf(c.document), {});
    return CommandEnd::ResultShown;
  }

  const int code = methodCode(c);
  // Only a send can ask; creating a file again goes ahead without a question. Any answer other
  // than yes ends the command.
  if (c.action == Send)
    if (const char* q = sentAgainQuestion(e, c.document); q && e.getMsgBox(q) != AnswerYes)
      return CommandEnd::NotAgain;

  switch (c.document) {
    case Return:
      // The offer comes only on sending the return, when no e-mail address is entered and the
      // carried onlineEmail isn't "true". Declining it lets the filing go on.
      if (c.action == Send && e.getText("email_address", "ID").empty() && e.getText("onlineEmail", "CARRY") != "true") {
        const bool signUp = host.offerOnlineMail
                                ? host.offerOnlineMail()
                                : e.platform().choose(kOnlineMailText, kOnlineMailYes, kOnlineMailNo, kOnlineMailTitle) == 1;
        if (signUp) {
          if (host.showField) host.showField({"ID", "email_address"});
          return CommandEnd::OnlineMail;
        }
      }
      break;
    case T1013:
      // The review must run before the flag is read, as it is what sets T1013Reviewed. This holds
      // for both sending and creating.
      if (host.reviewT1013) host.reviewT1013();
      if (!e.current().T1013Reviewed) return CommandEnd::T1013NotReviewed;
      break;
    case PAD: {
      // The check covers both PAD actions, so a file isn't created from incomplete data either.
      const PADCheck check = checkPAD(e);
      if (!check.ok) {
        e.MsgBox(check.message);
        // A form that is switched off comes without a jump, so the user then sees only the
        // message.
        if (check.jump && host.showField) host.showField(*check.jump);
        return CommandEnd::PADIncomplete;
      }
      break;
    }
    case ReFile:
      // An amended return goes once; its file may be written any time.
      if (c.action == Send && !(e.current().ReFileXML.empty() && filled(e, "ReFile", "ID"))) {
        e.MsgBox(kReFileNotReady);
        return CommandEnd::ReFileNotReady;
      }
      break;
    // The entry check for T1135 was already made above, before the ready switch.
    case T1135:
      break;
  }
  hand(actions, host, code);
  return CommandEnd::Handed;
}

// ---------------------------------------------------------------- PAD

PADCheck checkPAD(const Engine& e) {
  // Only a PAD form that is listed and switched off refuses here; if the list has no PAD entry,
  // the field checks below decide.
  const formlist& list = e.current().formList;
  for (int i = 0; i < list.iFormcount(); ++i)
    if (list.getForm(i) == "PAD" && !list.getFormUsed(i)) return {false, "Form PAD is not used in the tax return.", {}};

  auto gap = [](std::string message, std::string form, std::string field) {
    return PADCheck{false, std::move(message), FieldJump{std::move(form), std::move(field)}};
  };
  if (!filled(e, "SIN", "ID")) return gap("Makes sure to enter SIN on form ID.", "ID", "SIN");
  // An amount of 0 is refused like an empty one, and so is a zero year, month or day below.
  if (zeroOrEmpty(e, "pre_auth_amount", "T183"))
    return gap("Makes sure to enter payment amount on form T183.", "T183", "pre_auth_amount");
  for (const char* f : {"pad_year", "pad_month", "pad_day"})
    if (zeroOrEmpty(e, f, "T183")) return gap("Makes sure to enter payment date on form T183.", "T183", f);
  const std::pair<const char*, const char*> bank[] = {{"branch_number", "branch number"},
                                                      {"institution_number", "institution number"},
                                                      {"account_number", "account number"}};
  // The bank numbers are tested for text only, unlike the amount and date, so a value made of
  // zeros counts as filled.
  for (const auto& [field, words] : bank)
    if (!filled(e, field, "PAD"))
      return gap(std::string("Makes sure to enter ") + words + " on form PAD.", "PAD", field);
  return {};
}

// ---------------------------------------------------------------- ReFILE prompts

std::vector<std::string> promptSpansToShow(Engine& e, const std::vector<std::string>& spanIds) {
  std::vector<std::string> shown;
  // Tracks only the spans handled so far, so "noQuestion" must follow the line prompts in the
  // page. With line245 changed, the ids line245, noQuestion give just line245; with nothing
  // changed they give just noQuestion.
  bool nothingChanged = true;
  auto show = [&](const std::string& id) {
    shown.push_back(id);
    nothingChanged = false;
  };
  for (const std::string& id : spanIds) {
    if (id == "line245" || id == "line208" || id == "line129") {
      if (lineChanged(e, id, "T1")) show(id);
    } else if (id == "line316") {
      if (lineChanged(e, "line316", "S1") || lineChanged(e, "line318", "S1")) show(id);
    } else if (id == "line330") {
      if (lineChanged(e, "line330", "S1") || lineChanged(e, "line331", "S1")) show(id);
    } else if (id == "noQuestion") {
      if (nothingChanged) shown.push_back(id);
    }
  }
  return shown;
}

std::optional<std::string> agreeTicks(int method, const std::vector<PageBox>& boxes) {
  std::set<std::string>& ticked = checkBoxes();
  // Cleared for every method, so ticks from an earlier dialog can't carry over into this filing.
  ticked.clear();
  if (method != 51 && method != 52) return std::nullopt;
  for (const PageBox& b : boxes)
    if (b.checked && !b.id.empty()) ticked.insert(b.id);
  // The ticks are stored even when this refuses; the next Agree clears and collects them again.
  if (!ticked.contains("wish") || !ticked.contains("correct")) return std::string(kTickBoth);
  return std::nullopt;
}

void continueAfterAgree(Engine& e, EfileActions& actions, int method) {
  switch (method) {
    case 22:
      // On No, nothing is sent and lastSendResult keeps its earlier text. sendToCRA1 must be set,
      // since calling an empty std::function throws.
      if (e.getMsgBox(kT1013Question) == AnswerYes) actions.lastSendResult = actions.sendToCRA1(actions, 22);
      break;
    case 52:
      actions.lastSendResult = actions.sendToCRA1(actions, 52);
      break;
    case 51:
      actions.output_netfileXML3(51);
      break;
    default:
      break;
  }
}

bool agreeUpload(Engine& e, EfileActions& actions, int method, const std::vector<PageBox>& boxes) {
  if (const auto refusal = agreeTicks(method, boxes)) {
    e.MsgBox(*refusal);
    return false;
  }
  continueAfterAgree(e, actions, method);
  // True means the dialog may close, not that anything was sent: No to the T1013 question also
  // ends here.
  return true;
}

// ---------------------------------------------------------------- start-up and menu helpers

std::map<std::string, std::string> loadProgramTelephoneList(Engine& e, const std::string& helpDir) {
  e.info("Loading program telephone...");
  std::map<std::string, std::string> list = loadProgramTelephone(helpDir);
  // The empty text takes the loading notice away again.
  e.info("");
  return list;
}

std::string changeListText(const Engine& e) {
  // The heading is returned even when there are no changes; each change adds one line ending in a
  // newline.
  std::string out =
      "The following forms and fields have been changed since the last time the tax return is sent to CRA.\n";
  for (const std::string& line : changeList(e)) out += line + "\n";
  return out;
}

HeadlessRun runHeadless(Engine& e, EfileActions& actions, int code, const std::function<void()>& reviewT1013) {
  HeadlessRun run;
  const CraCommand* c = commandOfMethod(code);
  if (!c) return run;
  CommandHost host;
  // The hooks left empty fall back to runCraCommand's defaults, so the platform answers the
  // online-mail offer and the code goes straight to the actions.
  host.reviewT1013 = reviewT1013;
  host.showField = [&run](const FieldJump& j) { run.jump = j; };
  // The upload page is agreed at once, with the terms' two boxes ticked.
  auto wasUpload = std::move(actions.showUpload);
  actions.showUpload = [&](int method, const std::string& page) {
    run.uploadPages.push_back(page);
    agreeUpload(e, actions, method, {{"wish", true}, {"correct", true}});
  };
  run.end = runCraCommand(e, actions, *c, host);
  // The earlier handler must be put back before returning, as the temporary one holds references
  // to this function's locals.
  actions.showUpload = std::move(wasUpload);
  return run;
}

}  // namespace qbl::efile
