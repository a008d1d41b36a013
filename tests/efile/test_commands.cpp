// The CRA service commands: what each checks before it hands its method code
// on (the form in use, the question before filing again, the online-mail
// offer, the T1013 review, the PAD data, ReFILE readiness), the ReFILE
// prompts and their Agree, and the program telephone list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "efile/actions.h"
#include "efile/commands.h"
#include "efile/document.h"
#include "efile/soap.h"
#include "efile/x12.h"
#include "engine/formbase.h"
#include "tests/efile/document_fixture.h"

namespace qbl::efile {
namespace {

using test::EfileReturn;
using test::TempDir;

// A return with the commands' host recording what they hand on.
struct Commands {
  EfileReturn r;
  EfileActions actions{r.e};
  CommandHost host;
  std::vector<int> handed;
  std::vector<FieldJump> jumps;
  std::vector<FilingService> results;
  bool t1013ReviewPasses = true;
  int t1013Reviews = 0;

  Commands() {
    host.file = [this](int code) { handed.push_back(code); };
    host.showField = [this](const FieldJump& j) { jumps.push_back(j); };
    host.showResult = [this](FilingService s) { results.push_back(s); };
    host.reviewT1013 = [this] {
      ++t1013Reviews;
      r.e.current().T1013Reviewed = t1013ReviewPasses;
    };
  }
  CommandEnd run(CraDocument d, CraAction a) {
    for (const CraCommand& c : craCommands())
      if (c.document == d && c.action == a) return runCraCommand(r.e, actions, c, host);
    ADD_FAILURE() << "no such command";
    return CommandEnd::Handed;
  }
  void set(const std::string& form, const std::string& field, const std::string& value) {
    // An e-mail address is kept only with the client's consent.
    if (field == "email_address" && !value.empty()) {
      r.platform.answer(1);
      r.enter(form, field, value);
      ASSERT_EQ(r.platform.pendingAnswers(), 0u);
      ASSERT_EQ(r.e.getText(field, form), value);
      return;
    }
    r.e.setFieldValue(value, field, form, 0);
  }
  bool asked(const std::string& text) const {
    return std::find(r.platform.alerts.begin(), r.platform.alerts.end(), text) != r.platform.alerts.end();
  }
  // The PAD data all there: amount, date and bank numbers.
  void padReady() {
    r.e.current().addForm("PAD");
    set("ID", "SIN", "046454286");
    set("T183", "pre_auth_amount", "250");
    set("T183", "pad_year", "2018");
    set("T183", "pad_month", "4");
    set("T183", "pad_day", "30");
    set("PAD", "branch_number", "00011");
    set("PAD", "institution_number", "002");
    set("PAD", "account_number", "1234567");
  }
};

using enum CraDocument;
using enum CraAction;

TEST(CraCommands, FifteenCommandsHandTheirOwnCodes) {
  std::vector<int> codes;
  for (const CraCommand& c : craCommands())
    if (c.action != Result) codes.push_back(methodCode(c));
  EXPECT_EQ(codes, (std::vector<int>{2, 1, 12, 11, 22, 21, 32, 31, 52, 51}));
  EXPECT_EQ(craCommands().size(), 15u);
  for (int code : codes) EXPECT_EQ(methodCode(*commandOfMethod(code)), code);
  EXPECT_EQ(commandOfMethod(3), nullptr);
}

// The unused-form refusal belongs to the send and create commands; the
// result command shows the stored reply whatever the form holds.
TEST(CraCommands, UnusedFormRefusesSendAndCreateButNotResult) {
  struct Case {
    CraDocument doc;
    CraAction action;
    CommandEnd end;
    const char* alert;
  };
  const Case cases[] = {
      {T1013, Send, CommandEnd::FormNotUsed, kT1013NotUsed},
      {T1013, Create, CommandEnd::FormNotUsed, kT1013NotUsed},
      {T1013, Result, CommandEnd::ResultShown, nullptr},
      {T1135, Send, CommandEnd::FormNotUsed, kT1135NotUsed},
      {T1135, Create, CommandEnd::FormNotUsed, kT1135NotUsed},
      {T1135, Result, CommandEnd::ResultShown, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(commandOfMethod(c.doc == T1013 ? 22 : 12)->title) + " " +
                 std::to_string(static_cast<int>(c.action)));
    Commands x;
    EXPECT_EQ(x.run(c.doc, c.action), c.end);
    EXPECT_TRUE(x.handed.empty());
    EXPECT_EQ(x.r.platform.alerts, c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
    EXPECT_EQ(x.results.size(), c.alert ? 0u : 1u);
    EXPECT_EQ(x.t1013Reviews, 0);
  }
}

// Any one of the five choices puts T1013 in use; then it is reviewed and,
// reviewed clean, handed on; a review left with errors stops it.
TEST(CraCommands, T1013ReviewedBeforeItGoes) {
  for (const char* field : {"auth_level", "all_years", "specific_year", "cancel_all", "cancel_specific"}) {
    SCOPED_TRACE(field);
    Commands x;
    x.set("T1013", field, field == std::string("auth_level") ? "1" : "X");
    EXPECT_EQ(x.run(T1013, Create), CommandEnd::Handed);
    EXPECT_EQ(x.handed, std::vector<int>{21});
    EXPECT_EQ(x.t1013Reviews, 1);
  }
  Commands x;
  x.set("T1013", "cancel_all", "X");
  x.t1013ReviewPasses = false;
  EXPECT_EQ(x.run(T1013, Send), CommandEnd::T1013NotReviewed);
  EXPECT_TRUE(x.handed.empty());
}

// The question comes only when the service's reply is stored for the return
// shown; No stops the command, Yes goes on; the certification mode skips it.
TEST(CraCommands, QuestionOnlyWhenAReplyIsStored) {
  struct Case {
    const char* name;
    CraDocument doc;
    bool stored;
    int answer;  // -2: no answer queued
    bool certification;
    bool asks;
    CommandEnd end;
    std::vector<int> handed;
  };
  const Case cases[] = {
      {"T1013 never sent", T1013, false, -2, false, false, CommandEnd::Handed, {22}},
      {"T1013 sent, no", T1013, true, 0, false, true, CommandEnd::NotAgain, {}},
      {"T1013 sent, yes", T1013, true, 1, false, true, CommandEnd::Handed, {22}},
      {"T1013 sent, certification", T1013, true, -2, true, false, CommandEnd::Handed, {22}},
      {"return sent, no", Return, true, 0, false, true, CommandEnd::NotAgain, {}},
      {"return sent, yes", Return, true, 1, false, true, CommandEnd::Handed, {2}},
      {"return never sent", Return, false, -2, false, false, CommandEnd::Handed, {2}},
      {"PAD sent, no", PAD, true, 0, false, true, CommandEnd::NotAgain, {}},
      {"PAD never sent", PAD, false, -2, false, false, CommandEnd::Handed, {32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Commands x;
    x.set("T1013", "auth_level", "1");
    x.set("ID", "email_address", "anne@example.ca");
    x.padReady();
    x.r.platform.alerts.clear();
    x.r.e.CCRAEPS = c.certification;
    Taxpayer& t = x.r.e.current();
    std::string& record = c.doc == T1013 ? t.T1013XML : c.doc == PAD ? t.PADXML : t.EFileXML;
    if (c.stored) record = "<reply/>";
    if (c.answer != -2) x.r.platform.answer(c.answer);
    EXPECT_EQ(x.run(c.doc, Send), c.end);
    EXPECT_EQ(x.handed, c.handed);
    const char* q = c.doc == T1013 ? kT1013SentAgain : c.doc == PAD ? kPADSentAgain : kReturnSentAgain;
    EXPECT_EQ(x.asked(q), c.asks);
    // The create command never asks.
    x.r.platform.alerts.clear();
    x.run(c.doc, Create);
    EXPECT_FALSE(x.asked(q));
  }
}

// A return without an e-mail address is offered online mail first: signing
// up takes the user to the address and files nothing.
TEST(CraCommands, OnlineMailOfferBeforeTheReturnIsSent) {
  struct Case {
    const char* name;
    const char* email;
    const char* onlineEmail;
    int answer;  // the first button 1, the second 0
    bool offered;
    CommandEnd end;
  };
  const Case cases[] = {
      {"sign up", "", "", 1, true, CommandEnd::OnlineMail},
      {"continue to EFILE", "", "", 0, true, CommandEnd::Handed},
      {"has an address", "anne@example.ca", "", 1, false, CommandEnd::Handed},
      {"already on online mail", "", "true", 1, false, CommandEnd::Handed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Commands x;
    x.set("ID", "email_address", c.email);
    x.set("CARRY", "onlineEmail", c.onlineEmail);
    x.r.platform.alerts.clear();
    x.r.platform.answer(c.answer);
    EXPECT_EQ(x.run(Return, Send), c.end);
    const std::string offer = std::string("[") + kOnlineMailTitle + "]\n" + kOnlineMailText + "\n[" + kOnlineMailYes +
                              "] [" + kOnlineMailNo + "]";
    EXPECT_EQ(x.asked(offer), c.offered);
    EXPECT_EQ(x.handed, c.end == CommandEnd::Handed ? std::vector<int>{2} : std::vector<int>{});
    const std::vector<FieldJump> toAddress = {{"ID", "email_address"}};
    EXPECT_EQ(x.jumps, c.end == CommandEnd::OnlineMail ? toAddress : std::vector<FieldJump>{});
  }
  // The file of the return is never held up by the offer.
  Commands x;
  EXPECT_EQ(x.run(Return, Create), CommandEnd::Handed);
  EXPECT_TRUE(x.r.platform.alerts.empty());
}

// The first gap of the PAD data stops the command at its field.
TEST(CraCommands, PADCheckStopsAtTheFirstGap) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> changes;  // "FORM field" -> value over complete data
    std::string message;
    std::optional<FieldJump> jump;
  };
  const std::vector<Case> cases = {
      {"complete", {}, "", std::nullopt},
      {"no SIN", {{"ID SIN", ""}}, "Makes sure to enter SIN on form ID.", FieldJump{"ID", "SIN"}},
      {"amount 250, no day", {{"T183 pad_day", ""}}, "Makes sure to enter payment date on form T183.",
       FieldJump{"T183", "pad_day"}},
      {"amount 0, no day",
       {{"T183 pre_auth_amount", "0"}, {"T183 pad_day", ""}},
       "Makes sure to enter payment amount on form T183.",
       FieldJump{"T183", "pre_auth_amount"}},
      {"no month", {{"T183 pad_month", ""}, {"T183 pad_day", ""}}, "Makes sure to enter payment date on form T183.",
       FieldJump{"T183", "pad_month"}},
      {"no institution", {{"PAD institution_number", ""}, {"PAD account_number", ""}},
       "Makes sure to enter institution number on form PAD.", FieldJump{"PAD", "institution_number"}},
      {"no account", {{"PAD account_number", ""}}, "Makes sure to enter account number on form PAD.",
       FieldJump{"PAD", "account_number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Commands x;
    x.padReady();
    for (const auto& [where, value] : c.changes) {
      const auto blank = where.find(' ');
      x.set(where.substr(0, blank), where.substr(blank + 1), value);
    }
    x.r.platform.alerts.clear();
    const bool complete = c.message.empty();
    EXPECT_EQ(x.run(PAD, Create), complete ? CommandEnd::Handed : CommandEnd::PADIncomplete);
    EXPECT_EQ(x.handed, complete ? std::vector<int>{31} : std::vector<int>{});
    EXPECT_EQ(x.r.platform.alerts, complete ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(x.jumps, c.jump ? std::vector<FieldJump>{*c.jump} : std::vector<FieldJump>{});
  }
  // Switched off: refused with no field to go to.
  Commands x;
  x.padReady();
  const formlist& list = x.r.e.current().formList;
  x.r.e.current().formList.setFormUsed(list.find("PAD"), false);
  const PADCheck off = checkPAD(x.r.e);
  EXPECT_FALSE(off.ok);
  EXPECT_EQ(off.message, "Form PAD is not used in the tax return.");
  EXPECT_FALSE(off.jump);
}

// An amended return is sent once, and only after Save for ReFILE; its file
// can be written any time.
TEST(CraCommands, ReFileReadiness) {
  struct Case {
    const char* name;
    const char* marked;  // "ReFile" of ID
    bool stored;
    CraAction action;
    CommandEnd end;
  };
  const Case cases[] = {
      {"saved for ReFILE", "X", false, Send, CommandEnd::Handed},
      {"reply stored", "X", true, Send, CommandEnd::ReFileNotReady},
      {"never saved for ReFILE", "", false, Send, CommandEnd::ReFileNotReady},
      {"file of a refiled return", "X", true, Create, CommandEnd::Handed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Commands x;
    x.set("ID", "ReFile", c.marked);
    if (c.stored) x.r.e.current().ReFileXML = "<reply/>";
    x.r.platform.alerts.clear();
    EXPECT_EQ(x.run(ReFile, c.action), c.end);
    const bool refused = c.end == CommandEnd::ReFileNotReady;
    EXPECT_EQ(x.r.platform.alerts, refused ? std::vector<std::string>{kReFileNotReady} : std::vector<std::string>{});
    EXPECT_EQ(x.handed.size(), refused ? 0u : 1u);
  }
}

// A refused edit stops every command before anything; a switch that is off
// stops its feature's commands, result display included.
TEST(CraCommands, RefusedEditAndReadySwitches) {
  for (const CraCommand& c : craCommands()) {
    SCOPED_TRACE(c.title);
    Commands x;
    x.host.commit = [] { return false; };
    EXPECT_EQ(runCraCommand(x.r.e, x.actions, c, x.host), CommandEnd::NotCommitted);
    EXPECT_TRUE(x.r.platform.alerts.empty());
    EXPECT_TRUE(x.handed.empty());
    EXPECT_TRUE(x.results.empty());
  }
  Commands x;
  x.r.e.ReFileIsReady = false;
  x.set("ID", "ReFile", "X");
  EXPECT_EQ(x.run(ReFile, Result), CommandEnd::NotReady);
  EXPECT_EQ(x.run(ReFile, Create), CommandEnd::NotReady);
  EXPECT_EQ(x.r.platform.alerts, (std::vector<std::string>{kNotReady, kNotReady}));
  EXPECT_EQ(x.run(Return, Create), CommandEnd::Handed);
  x.r.e.EfileIsReady = false;
  EXPECT_EQ(x.run(PAD, Result), CommandEnd::NotReady);
}

// The ReFILE prompts shown: a line that changed since filing shows its
// prompt; "noQuestion" shows only when nothing before it did.
TEST(ReFilePrompts, SpansOfTheChangedLines) {
  const std::vector<std::string> page = {"intro", "line245", "line208", "line129", "line316", "line330", "noQuestion"};
  auto note = [](const std::string& fields) {
    return "1=<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formData>" + fields + "</formData>";
  };
  auto field = [](const char* name, const char* value) {
    return std::string("<field name=\"") + name + "\" type=\"1\">" + value + "</field>";
  };
  struct Case {
    const char* name;
    std::string t1, s1;  // the filed values
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"no change", field("line245", "0.00"), field("line318", "0.00"), {"noQuestion"}},
      {"line 245 changed", field("line245", "1,200.00"), "", {"line245"}},
      {"line 318 alone", "", field("line316", "0.00") + field("line318", "500.00"), {"line316"}},
      {"line 331 alone", "", field("line331", "80.00"), {"line330"}},
      {"lines 208 and 129", field("line208", "10.00") + field("line129", "20.00"), "", {"line208", "line129"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EfileReturn r;
    r.e.current().form("T1")->delFormData4ReFile = note(c.t1);
    r.e.current().form("S1")->delFormData4ReFile = note(c.s1);
    EXPECT_EQ(promptSpansToShow(r.e, page), c.shown);
    EXPECT_TRUE(r.platform.alerts.empty());
  }
}

// Agree on the prompts: both terms boxes or the dialog stays open; the ticked
// ids are what the ReFILE document reads. Any Agree empties them first.
TEST(ReFilePrompts, AgreeNeedsBothTermsBoxes) {
  EfileReturn r;
  EfileActions a(r.e);
  std::vector<int> sent;
  a.sendToCRA1 = [&](EfileActions&, int kind) {
    sent.push_back(kind);
    return std::string();
  };
  EXPECT_FALSE(agreeUpload(r.e, a, 52, {{"2G", true}, {"wish", true}, {"correct", false}}));
  EXPECT_EQ(r.platform.alerts, std::vector<std::string>{kTickBoth});
  EXPECT_TRUE(sent.empty());

  EXPECT_TRUE(agreeUpload(r.e, a, 52, {{"2G", true}, {"1A", false}, {"wish", true}, {"correct", true}, {"", true}}));
  EXPECT_EQ(checkBoxes(), (std::set<std::string>{"2G", "correct", "wish"}));
  EXPECT_EQ(x12(r.e, "IsQ2G"), "YES");
  EXPECT_EQ(x12(r.e, "IsQ1A"), "NO");
  EXPECT_EQ(sent, std::vector<int>{52});

  // The T1013 terms: the boxes go, the signature question comes before the send.
  r.platform.answer(0);
  EXPECT_TRUE(agreeUpload(r.e, a, 22, {}));
  EXPECT_TRUE(checkBoxes().empty());
  EXPECT_EQ(r.platform.alerts.back(), kT1013Question);
  EXPECT_EQ(sent, std::vector<int>{52});
  r.platform.answer(1);
  EXPECT_TRUE(agreeUpload(r.e, a, 22, {}));
  EXPECT_EQ(sent, (std::vector<int>{52, 22}));
}

TEST(ProgramTelephoneList, BadThirdLineKeepsTheFirstTwo) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "cratdd");
  std::ofstream(dir.path / "cratdd/programs.lst", std::ios::binary)
      << "GSTC|1-800-387-1193\r\nCCB|1-800-387-1193\r\nOAS|1-800|277-9914\r\nTAX|1-800-959-8281\r\n";
  EfileReturn r;
  const auto list = loadProgramTelephoneList(r.e, dir.path.string());
  EXPECT_EQ(list, (std::map<std::string, std::string>{{"CCB", "1-800-387-1193"}, {"GSTC", "1-800-387-1193"}}));
  EXPECT_EQ(r.platform.statuses, (std::vector<std::string>{"Loading program telephone...", ""}));
}

// The shipped list reads whole: every line a code and a telephone.
TEST(ProgramTelephoneList, ShippedListReadsWhole) {
  EfileReturn r;
  const std::string path = helpDir(r.e) + "cratdd/programs.lst";
  const std::string text = test::readAll(path);
  ASSERT_FALSE(text.empty()) << path;
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(loadProgramTelephoneList(r.e, helpDir(r.e)).size(), lines);
}

// The change list as text: its head, then a line per change since filing.
TEST(ReFileChangeList, TextOfTheChangesSinceFiling) {
  EfileReturn r;
  r.e.current().EFileXML = "<filed/>";
  // A line the preparer types (line 130 is computed: the page shows it read-only).
  r.enter("T1", "line128", "800");
  EXPECT_EQ(changeListText(r.e),
            "The following forms and fields have been changed since the last time the tax return is sent to CRA.\n"
            "Field Changed:\tT1 --> line128\n");
}

}  // namespace
}  // namespace qbl::efile
