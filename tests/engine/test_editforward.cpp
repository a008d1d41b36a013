/*
 * Feeds blur and select events to the page editor over a running engine and checks what is stored,
 * what is refused and what the page is told. An event carries just a field name and a text; the
 * engine's current form and copy index say which copy is meant, so `show` has to come before the
 * event. Each event returns an `EditOutcome`, while alerts gather in the headless platform and
 * redraws, chart requests and refocus requests in `PageLog`. A refused blur leaves a pending state
 * on the editor and an error flag on the engine, and both outlast the event until the field is
 * corrected or cleared or the state is dropped.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "editor/editforward.h"
#include "engine/fixture.h"

namespace qbl {
namespace {

using testing::makeFixtureForm;
using testing::TestForm;

// "T1135": one entered amount, for the foreign-property amendment date.
class FixT1135 : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {{"line1", FT_MONEY, "Cost amount", "", 1}};
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  // Nothing feeds line1, so the form has no links to declare.
  static void declareLinks(FormBase&) {}
};

// What the page was asked to do.
struct PageLog : EditForwardListener {
  int redraws = 0;
  int charts = 0;
  std::vector<std::string> refocused;
  // Runs inside the redraw, while the editor is still busy with an edit, which lets a test send a
  // second event at that point. Left empty, redraws are just counted.
  std::function<void()> onRedraw;
  void restoreValue() override {
    ++redraws;
    if (onRedraw) onRedraw();
  }
  void refocusLater(const std::string& name) override { refocused.push_back(name); }
  void chartValues() override { ++charts; }
};

// Years count from 1900 and months from 0, so 2 is March. Noon keeps the date well away from
// midnight, and -1 lets `mktime` decide on daylight time. The amendment dates below read
// 2018-03-15 because of this clock.
std::chrono::system_clock::time_point march15() {
  std::tm tm{};
  tm.tm_year = 2018 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 15;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// An engine over the fixture forms with the editor showing a copy.
struct Editor {
  // Declared before the engine, which holds its address: members are destroyed in reverse order,
  // so the platform outlives the engine.
  HeadlessPlatform platform;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<EditForward> ef;
  PageLog page;

  Editor() {
    EngineConfig config;
    config.dataDir = QBL_TEST_DATA_DIR;
    config.platform = &platform;
    config.clock = march15;
    // Adds T1135 to the fixture forms; any other name goes on to the common factory.
    config.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "T1135") return std::make_unique<TestForm<FixT1135>>(t, std::string(name));
      return makeFixtureForm(t, name);
    };
    engine = std::make_unique<Engine>(std::move(config));
    engine->startUp();
    engine->initDone = true;
    // Starts from a saved state, so an unsaved one later comes from what the test did.
    engine->saved = true;
    ef = std::make_unique<EditForward>(*engine);
    ef->setListener(&page);
    // Tests that send an event without calling `show` rely on T4 copy 0 being current.
    show("T4");
  }

  // The editor shows a copy of the current return.
  void show(const std::string& form, int copy = 0) {
    // Moves the editor's position without creating anything, so a second copy must be added before
    // it is shown.
    engine->currForm = form;
    engine->currFormIndex = copy;
  }
  FieldData& field(const std::string& form, const std::string& name, int copy = 0) {
    FieldData* f = engine->findField(name, form, copy);
    // Throws with both names instead of dereferencing null, so a misspelled field fails the test
    // with a readable message.
    if (!f) throw std::runtime_error("no field " + form + " " + name);
    return *f;
  }
  EditOutcome blur(const std::string& name, const std::string& text) { return ef->eventBlur(name, text); }
};

// `Editor` stands apart from the test base so that a test can also build further ones of its own,
// as the amendment cases do.
struct EditForwardTest : ::testing::Test, Editor {};

TEST_F(EditForwardTest, ARefusedEntryKeepsTheEditorOnThatFieldUntilCorrected) {
  const EditOutcome refused = blur("box14", "-5");
  EXPECT_EQ(refused.status, EditOutcome::Refused);
  EXPECT_EQ(refused.message, "Amount in this field can't be negative.");
  EXPECT_EQ(platform.alerts.back(), "Amount in this field can't be negative.");
  EXPECT_TRUE(ef->pending());
  EXPECT_TRUE(engine->validationError);
  EXPECT_EQ(page.refocused, std::vector<std::string>{"box14"});
  EXPECT_EQ(field("T4", "box14").value, "");

  // Another field of the page is not listened to meanwhile, nor the same name
  // on another copy.
  EXPECT_EQ(blur("box87", "100").status, EditOutcome::Ignored);
  EXPECT_EQ(field("T4", "box87").value, "");
  // Gives the form a second copy with a field of the same name: the pending state is tied to the
  // copy as well, so box14 there is ignored too.
  engine->tp(0).addForm("T4");
  show("T4", 1);
  EXPECT_EQ(blur("box14", "100").status, EditOutcome::Ignored);
  show("T4", 0);

  EXPECT_EQ(blur("box14", "40000").status, EditOutcome::Stored);
  EXPECT_FALSE(ef->pending());
  EXPECT_FALSE(engine->validationError);
  EXPECT_EQ(ef->currValidField, "");
  // The corrected amount has flowed on from the slip to T1.
  EXPECT_EQ(engine->getNum("line101", "T1"), 40000);
  EXPECT_EQ(blur("box87", "100").status, EditOutcome::Stored);
}

// What the preparer types rounds on its decimal digits; the totals computed
// from it take the rounded amount.
TEST_F(EditForwardTest, AHalfCentTypedOnThePageRoundsUp) {
  struct Case {
    const char* text;
    double held;
    const char* shown;
  };
  const Case cases[] = {
      {"1.005", 1.01, "1.01"},  // its nearest double is below the half
      {"8.575", 8.58, "8.58"},
      {"1,000.285", 1000.29, "1,000.29"},
      {"1.004", 1.00, "1.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(blur("box14", c.text).status, EditOutcome::Stored);
    // Compared exactly, without a tolerance: rounding must land on the very double that the
    // literal denotes. Rounding the double of 1.005 would give 1.00, working on its typed digits
    // gives 1.01.
    EXPECT_EQ(field("T4", "box14").numValue, c.held);
    EXPECT_EQ(field("T4", "box14").dispValue, c.shown);
    EXPECT_EQ(engine->getNum("line101", "T1"), c.held);
    // The mark for the field being typed must be gone once the blur returns.
    EXPECT_EQ(engine->typedField, nullptr);
  }
}

// The refusal quotes a typed control character as an escape, so the alert
// shows what is wrong instead of breaking a line.
TEST_F(EditForwardTest, ARefusalShowsATypedControlCharacterEscaped) {
  show("ID");
  const EditOutcome r = blur("dec31_province", "ON\nQC");
  EXPECT_EQ(r.status, EditOutcome::Refused);
  // The typed text holds a real line feed; the message holds a backslash and the letter n instead.
  EXPECT_EQ(r.message, "Invalid character \"\\n\" found in last field entered.");
  EXPECT_EQ(platform.alerts.back(), r.message);
}

TEST_F(EditForwardTest, ClearingARefusedFieldEndsThePendingStateWithoutValidation) {
  blur("box14", "abc");
  ASSERT_TRUE(ef->pending());
  const std::size_t alerts = platform.alerts.size();
  // Blanks and tabs alone count as clearing. The number of alerts stays the same, so the text was
  // not put through the check that refused "abc".
  EXPECT_EQ(blur("box14", " \t ").status, EditOutcome::Stored);
  EXPECT_EQ(platform.alerts.size(), alerts);
  EXPECT_FALSE(ef->pending());
  EXPECT_FALSE(engine->validationError);
}

TEST_F(EditForwardTest, ARefusedSelectShowsTheStoredChoiceAndLeavesNothingPending) {
  const EditOutcome r = ef->eventSelect("box14", "-5");
  EXPECT_EQ(r.status, EditOutcome::Refused);
  // Unlike a refused blur, a refused select redraws the stored value and asks for no refocus, so
  // the next field is heard at once.
  EXPECT_EQ(page.redraws, 1);
  EXPECT_TRUE(page.refocused.empty());
  EXPECT_FALSE(ef->pending());
  EXPECT_FALSE(engine->validationError);
  EXPECT_EQ(blur("box87", "100").status, EditOutcome::Stored);
}

TEST_F(EditForwardTest, OnlyAChangedDisplayRunsSideEffectsAndOnlyAnotherTextRedraws) {
  ASSERT_EQ(blur("box14", "40000").status, EditOutcome::Stored);
  struct Case {
    const char* text;
    bool changed;
    bool redraw;
  };
  // The rows build on each other and must stay in this order: the first three meet a stored
  // 40,000.00. The text 40000.004 rounds to that same display, so nothing changed, yet the page
  // must be redrawn because it shows something else.
  const Case cases[] = {
      {"40,000.00", false, false},  // the input kept the display text
      {"40000", false, true},       // same amount in another form: shown as 40,000.00 again
      {"40000.004", false, true},  // rounded to the cent
      {"41000", true, true},
      {"", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int redraws = page.redraws, charts = page.charts;
    const EditOutcome r = blur("box14", c.text);
    EXPECT_EQ(r.status, EditOutcome::Stored);
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(page.redraws - redraws, c.redraw ? 1 : 0);
    EXPECT_EQ(page.charts - charts, 1);  // the chart is asked every time
  }

  // The ID form's change handler keeps one marital status; a blur that
  // changes nothing does not run it.
  show("ID");
  blur("married", "X");
  // Stored behind the handler's back, so both boxes are now ticked. The blur that follows brings
  // the text already held and must leave them so; clearing and ticking again is a real change, and
  // the handler then empties the other box.
  field("ID", "single").setFieldValue("X");
  blur("single", "X");
  EXPECT_EQ(field("ID", "married").value, "X");
  blur("single", "");
  blur("single", "X");
  EXPECT_EQ(field("ID", "married").value, "");
}

TEST_F(EditForwardTest, ClearingKeepsTheBlanksOfAFieldThatIsNotAutoCleared) {
  FieldData& box = field("T4", "box87");
  // With this flag the two blanks are stored as typed; box14, without it, turns the same text into
  // an empty value.
  box.noAutoClear = true;
  blur("box87", "  ");
  EXPECT_EQ(box.value, "  ");
  FieldData& other = field("T4", "box14");
  blur("box14", "12");
  blur("box14", "  ");
  EXPECT_EQ(other.value, "");
}

TEST_F(EditForwardTest, AChangeTheUserMadeMarksTheReturnAmended) {
  struct Case {
    const char* name;
    const char* form;
    const char* field;
    const char* text;
    bool returnNetfiled, t1135Netfiled, joint;
    bool unsaved;
    const char* returnAmended;
    const char* t1135Amended;
  };
  // An edit is dated when its own filing flag is set: T1135 goes by T1135Netfiled, the others by
  // returnNetfiled. A preset field, and a spouse field once a spouse return exists, are stored
  // without a date and without marking the return unsaved.
  const Case cases[] = {
      {"entered slip amount", "T4", "box14", "2500", true, false, false, true, "2018-03-15", ""},
      {"not filed", "T4", "box14", "2500", false, false, false, true, "", ""},
      {"T1135 with its own filing", "T1135", "line1", "120000", true, true, false, true, "", "2018-03-15"},
      {"T1135 without its own filing", "T1135", "line1", "120000", true, false, false, true, "", ""},
      {"preset field", "T1", "line_start", "600", true, false, false, false, "", ""},
      {"spouse field typed on a single return", "ID", "spouse_net_income", "30000", true, false, false, true,
       "2018-03-15", ""},
      {"spouse field of a joint return", "ID", "spouse_net_income", "30000", true, false, true, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor t;  // a fresh engine per case
    t.engine->setFieldValue(c.returnNetfiled ? "X" : "", "returnNetfiled", "ID");
    t.engine->setFieldValue(c.t1135Netfiled ? "X" : "", "T1135Netfiled", "ID");
    if (c.joint) t.engine->addSpouseReturn();
    if (std::string(c.form) == "T1135") t.engine->tp(0).formList.setFormUsed(t.engine->tp(0).formList.find("T1135"), true);
    // Set again after the preparation, so the check below reflects the blur alone.
    t.engine->saved = true;
    t.show(c.form);
    EXPECT_EQ(t.blur(c.field, c.text).status, EditOutcome::Stored);
    EXPECT_TRUE(t.ef->processEvent1(c.field) != nullptr);
    EXPECT_EQ(!t.engine->saved, c.unsaved);
    EXPECT_EQ(t.engine->getText("returnAmended", "ID"), c.returnAmended);
    EXPECT_EQ(t.engine->getText("T1135Amended", "ID"), c.t1135Amended);
  }
}

TEST_F(EditForwardTest, AFiledReturnKeepsTheFirstOldTextOfEachChangedField) {
  engine->setFieldValue("X", "ReFile", "ID");
  blur("box14", "1000");
  blur("box14", "2000");
  blur("box87", "50");
  // Each note holds the text from before the first change, here empty for both fields. The second
  // edit of box14 replaces 1,000.00 but adds no note, as the field already has one.
  EXPECT_EQ(field("T4", "box14").parent->fields4ReFile, "box14=|box87=");
  blur("box14", "2,000.00");  // no change, no note
  EXPECT_EQ(field("T4", "box14").parent->fields4ReFile, "box14=|box87=");
}

TEST_F(EditForwardTest, EventsDuringAnAlertWaitForTheEditInHand) {
  // The refusal alert runs its own event loop: the page's next blur comes in then.
  std::vector<EditOutcome::Status> inner;
  platform.onAlert = [&](const std::string&, bool) { inner.push_back(blur("box87", "100").status); };
  EXPECT_EQ(blur("box14", "-1").status, EditOutcome::Refused);
  // The inner blur is answered at once with Queued and looked at after the outer edit ends. By
  // then box14 is pending, so box87 is turned away and stays empty.
  EXPECT_EQ(inner, std::vector<EditOutcome::Status>{EditOutcome::Queued});
  EXPECT_FALSE(ef->busy());
  EXPECT_EQ(field("T4", "box87").value, "");  // turned away by the refusal

  // After an accepted edit the waiting event is handled.
  platform.onAlert = nullptr;
  // Clears the refusal first; otherwise the event queued below would be ignored again.
  blur("box14", "");
  page.onRedraw = [&] {
    page.onRedraw = nullptr;
    EXPECT_EQ(blur("box87", "75").status, EditOutcome::Queued);
  };
  EXPECT_EQ(blur("box14", "300").status, EditOutcome::Stored);
  // The queue is worked off before the outer blur returns, so the value is there without any
  // further event.
  EXPECT_EQ(field("T4", "box87").value, "75");
}

TEST_F(EditForwardTest, BlursAreIgnoredWhileTheInterviewCommits) {
  ef->stopResponse2Blur = true;
  EXPECT_EQ(blur("box14", "10").status, EditOutcome::Ignored);
  // The switch stops blurs but not selects, so the same field and text now get through.
  EXPECT_EQ(ef->eventSelect("box14", "10").status, EditOutcome::Stored);
}

TEST_F(EditForwardTest, ClearPendingForgetsTheRefusal) {
  blur("box14", "-5");
  // Drops the refusal without a corrected value, after which other fields are heard again.
  ef->clearPending();
  EXPECT_FALSE(ef->pending());
  EXPECT_FALSE(engine->validationError);
  EXPECT_EQ(blur("box87", "100").status, EditOutcome::Stored);
}

}  // namespace
}  // namespace qbl
