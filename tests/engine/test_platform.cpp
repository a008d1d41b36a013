/*
 * Checks which URLs count as openable, and how the headless platform takes the place of a user.
 * Answers to questions and file panels are queued beforehand and used up in call order, while
 * alerts, panel requests and URLs are recorded for the test to read back. Once a queue is empty, a
 * call gets a fixed reply, so a script must be queued before the code that asks. The platform
 * tests each build their own object, so no script or record passes from one to the next.
 */
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/platform.h"

namespace qbl {
namespace {

// The scheme must match as a whole and regardless of case: both httpx and htt fail, and so does
// http without its colon. A leading blank is not skipped, and a path or host without a scheme is
// refused.
TEST(IsOpenableUrl, AcceptsOnlyBrowserAndMailSchemes) {
  const struct {
    const char* url;
    bool openable;
  } cases[] = {
      {"http://example.com/", true},
      {"https://example.com/a?b=c", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"mailto:someone@example.com", true},
      {"MailTo:someone@example.com", true},
      {"file:///opt/app/config/checkVersion.htm", true},
      {"File:///tmp/x.html", true},
      {"", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"ftp://example.com/", false},
      {"www.example.com", false},
      {"/tmp/x.html", false},
      {"config/checkVersion.htm", false},
      {":http", false},
      {" http://example.com", false},
      {"httpx://example.com", false},
      {"htt://example.com", false},
      {"http", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
}

TEST(HeadlessPlatform, QuestionsTakeScriptedAnswersInOrderAndOkAlertsTakeNone) {
  HeadlessPlatform p;
  std::vector<std::pair<std::string, bool>> seen;
  p.onAlert = [&](const std::string& text, bool refusal) { seen.emplace_back(text, refusal); };
  p.answer(AnswerYes);
  p.answer(AnswerCancel);

  EXPECT_EQ(p.alert(AlertButtons::Ok, "Saved.", false), AnswerYes);
  // Still 2: the OK alert returned Yes by itself and left both queued answers for the questions
  // that follow.
  EXPECT_EQ(p.pendingAnswers(), 2u);
  EXPECT_EQ(p.alert(AlertButtons::YesNo, "Delete?", false), AnswerYes);
  EXPECT_EQ(p.alert(AlertButtons::YesNoCancel, "Save first?", false), AnswerCancel);
  // Script used up: questions answer No, OK alerts OK.
  EXPECT_EQ(p.alert(AlertButtons::YesNoCancel, "Save first?", false), AnswerNo);
  EXPECT_EQ(p.alert(AlertButtons::YesNo, "Delete?", false), AnswerNo);
  EXPECT_EQ(p.alert(AlertButtons::Ok, "Invalid date.", true), AnswerYes);

  // OK alerts and questions share one record, in call order, whether or not an answer was queued
  // for them.
  const std::vector<std::string> texts{"Saved.", "Delete?", "Save first?", "Save first?", "Delete?", "Invalid date."};
  EXPECT_EQ(p.alerts, texts);
  EXPECT_EQ(p.refusals, (std::vector<bool>{false, false, false, false, false, true}));
  ASSERT_EQ(seen.size(), texts.size());
  EXPECT_EQ(seen.back(), (std::pair<std::string, bool>{"Invalid date.", true}));
}

TEST(HeadlessPlatform, KeepsDefaultsAndSeparatesOpenedFromRefusedUrls) {
  HeadlessPlatform p;
  EXPECT_EQ(p.defaultText("returnFolder"), std::nullopt);
  EXPECT_EQ(p.defaultDict("EfilerInfo"), std::nullopt);
  p.setDefaultText("returnFolder", "/home/me/Returns");
  p.setDefaultText("returnFolder", "/home/me/2017");
  p.setDefaultDict("EfilerInfo", {{"EFILENumber", "X1234"}, {"Password", "pw"}});
  // A second dictionary replaces the first as a whole. Nothing is merged, so the Password entry is
  // gone in the check below.
  p.setDefaultDict("EfilerInfo", {{"EFILENumber", "Y9876"}});
  EXPECT_EQ(p.defaultText("returnFolder"), "/home/me/2017");
  EXPECT_EQ(p.defaultDict("EfilerInfo"), (std::map<std::string, std::string>{{"EFILENumber", "Y9876"}}));
  // Texts and dictionaries are kept apart, so a key set as a dictionary is not found as a text.
  EXPECT_EQ(p.defaultText("EfilerInfo"), std::nullopt);

  p.openUrl("https://example.com/");
  p.openUrl("javascript:alert(1)");
  EXPECT_EQ(p.openedUrls, std::vector<std::string>{"https://example.com/"});
  EXPECT_EQ(p.refusedUrls, std::vector<std::string>{"javascript:alert(1)"});
}

TEST(HeadlessPlatform, PanelsAnswerFromTheirScriptThenCancel) {
  HeadlessPlatform p;
  p.answerPanel("/tmp/a.qbl");
  // An empty optional in the queue means the user cancels that panel.
  p.answerPanel(std::nullopt);
  FilePanelRequest request{.title = "Open", .directory = "/tmp", .fileName = {}, .extensions = {"qbl"}};
  EXPECT_EQ(p.openPanel(request), "/tmp/a.qbl");
  // Open and save panels draw on the same queue: this call takes the second entry, and the next
  // finds the queue empty, which also counts as a cancel.
  EXPECT_EQ(p.savePanel(request), std::nullopt);
  EXPECT_EQ(p.openPanel(request), std::nullopt);
  // Cancelled panels are recorded too, hence three requests for one chosen file.
  ASSERT_EQ(p.panelRequests.size(), 3u);
  EXPECT_EQ(p.panelRequests[0].extensions, std::vector<std::string>{"qbl"});
}

}  // namespace
}  // namespace qbl
