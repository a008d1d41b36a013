// When keys typed on the window wait and when they may go: behind a key that
// leaves an entry, and while the caret is on its way to a field; the key spent
// on a choice in a list; where a caret stands in the text a stored entry shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/keyway.h"

namespace qbl {
namespace {

enum class Op {
  KeyOnPage,     // a key typed into the page's field: expect whether it waits
  TabOnPage,     // a key leaving an entry on the page: the same
  KeyOnWindow,   // a key sent to another part of the window: the same
  Handled,       // the page reports a key leaving an entry
  PageChanged,
  PageReady,
  CaretSent,     // a caret wait starts
  CaretArrived,  // the wait numbered `wait` (1 the first) ends: expect whether it counted
  GiveUp,        // expect whether a caret was on its way
  MayGo,         // expect whether held keys may go
  Offered,       // the key `stroke` is offered to the shortcuts
  Spend,         // a choice is made now
  Press,         // the press of `stroke`: expect whether it is spent
  Release,       // its release: the same
};

struct Step {
  Op op;
  bool expect = false;
  int wait = 0;
  KeyWay::Stroke stroke = {};
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

class KeyWayCases : public ::testing::TestWithParam<Case> {};

TEST_P(KeyWayCases, HoldsAndLetsGo) {
  KeyWay way;
  bool waiting = false;  // keys held that have not gone yet
  std::vector<int> waits;
  int n = 0;
  for (const Step& s : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    switch (s.op) {
      case Op::KeyOnPage:
      case Op::TabOnPage:
      case Op::KeyOnWindow: {
        const bool held = way.holds(s.op == Op::KeyOnWindow ? KeyWay::To::Window : KeyWay::To::Page,
                                    s.op == Op::TabOnPage, waiting);
        EXPECT_EQ(held, s.expect);
        waiting = waiting || held;
        break;
      }
      case Op::Handled:
        way.handled();
        break;
      case Op::PageChanged:
        way.pageChanged();
        break;
      case Op::PageReady:
        way.pageReady();
        break;
      case Op::CaretSent:
        waits.push_back(way.caretSent());
        break;
      case Op::CaretArrived:
        ASSERT_LE(static_cast<std::size_t>(s.wait), waits.size());
        EXPECT_EQ(way.caretArrived(waits[static_cast<std::size_t>(s.wait - 1)]), s.expect);
        break;
      case Op::GiveUp:
        EXPECT_EQ(way.giveUp(), s.expect);
        break;
      case Op::MayGo:
        EXPECT_EQ(way.mayGo(), s.expect);
        // What was held goes now (no key among it leaves an entry).
        if (way.mayGo()) waiting = false;
        break;
      case Op::Offered:
        way.offered(s.stroke);
        break;
      case Op::Spend:
        way.spendOffered();
        break;
      case Op::Press:
      case Op::Release:
        EXPECT_EQ(way.spent(s.stroke, s.op == Op::Press), s.expect);
        break;
    }
  }
}

const Case kCases[] = {
    {"TabHoldsWhatFollowsOnThePageUntilHandled",
     {{Op::KeyOnPage, false},
      {Op::TabOnPage, false},
      {Op::MayGo, false},
      {Op::KeyOnPage, true},
      {Op::KeyOnWindow, false},  // the navigation pane is not behind the page
      {Op::Handled},
      {Op::MayGo, true},
      {Op::KeyOnPage, false}}},
    {"KeysGoBehindThoseStillHeld",
     {{Op::TabOnPage, false}, {Op::KeyOnPage, true}, {Op::Handled}, {Op::KeyOnPage, true}, {Op::MayGo, true},
      {Op::KeyOnPage, false}}},
    {"CaretOnItsWayHoldsEveryKeyOfTheWindow",
     {{Op::CaretSent},
      {Op::MayGo, false},
      {Op::KeyOnWindow, true},
      {Op::KeyOnPage, true},
      {Op::TabOnPage, true},
      {Op::CaretArrived, true, 1},
      {Op::MayGo, true},
      {Op::KeyOnWindow, false}}},
    {"TabAnsweredByARefusalWaitsForTheCaret",
     {{Op::TabOnPage, false},
      {Op::CaretSent},
      {Op::Handled},
      {Op::MayGo, false},
      {Op::KeyOnPage, true},
      {Op::CaretArrived, true, 1},
      {Op::MayGo, true}}},
    {"ALaterCaretTakesOver",
     {{Op::CaretSent},
      {Op::CaretSent},
      {Op::CaretArrived, false, 1},
      {Op::MayGo, false},
      {Op::KeyOnWindow, true},
      {Op::CaretArrived, true, 2},
      {Op::CaretArrived, false, 2},
      {Op::MayGo, true}}},
    {"ANewPageDoesNotEndTheWaitForItsFirstEntry",
     {{Op::CaretSent},
      {Op::PageChanged},
      {Op::PageReady},
      {Op::MayGo, false},
      {Op::KeyOnWindow, true},
      {Op::CaretArrived, true, 1},
      {Op::MayGo, true}}},
    {"GivingUpSaysWhetherACaretWasAwaited",
     {{Op::TabOnPage, false},
      {Op::GiveUp, false},
      {Op::MayGo, true},
      {Op::CaretSent},
      {Op::GiveUp, true},
      {Op::MayGo, true},
      {Op::CaretArrived, false, 1}}},
    // Enter in the pop-up's list chooses a slip while it is offered to the
    // shortcuts; its press and release come after, and are the choice's.
    {"TheEnterThatChoosesIsSpent",
     {{Op::Offered, false, 0, {100, 36}},
      {Op::Spend},
      {Op::Press, true, 0, {100, 36}},
      {Op::Release, true, 0, {130, 36}},
      {Op::Press, false, 0, {140, 11}},
      {Op::Release, false, 0, {150, 11}},
      {Op::Press, false, 0, {160, 36}}}},
    // A list that chooses with a key's press, which it takes itself.
    {"AKeyWhosePressWentOutIsNotSpent",
     {{Op::Offered, false, 0, {100, 116}},
      {Op::Press, false, 0, {100, 116}},
      {Op::Spend},
      {Op::Release, false, 0, {120, 116}},
      {Op::Press, false, 0, {130, 11}}}},
    // Ctrl+S was taken by its shortcut: no press; a later click chooses.
    {"AChoiceByTheMouseSpendsNoKey",
     {{Op::Offered, false, 0, {100, 39}},
      {Op::Release, false, 0, {120, 39}},
      {Op::Spend},
      {Op::Press, false, 0, {200, 39}},
      {Op::Release, false, 0, {220, 39}}}},
    {"ASpentPressThatNeverCameSpendsNoOtherKey",
     {{Op::Offered, false, 0, {100, 36}},
      {Op::Spend},
      {Op::Press, false, 0, {140, 11}},
      {Op::Release, false, 0, {150, 36}},
      {Op::Press, false, 0, {160, 36}}}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, KeyWayCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct CaretCase {
  const char* typed;
  std::size_t at;
  const char* shown;
  std::size_t expect;
};

// "12" typed, the caret after the 2, shows "12.00": typing on after the save
// makes 1,234.00 of "34", not 12.0034.
const CaretCase kCarets[] = {
    {"12", 2, "12.00", 2},       {"12", 1, "12.00", 1},          {"1234", 4, "1,234.00", 5},
    {"1234567", 7, "1,234,567.00", 9}, {"12.5", 4, "12.50", 4}, {"-12", 3, "-12.00", 3},
    {"$12", 3, "12.00", 2},      {"k1a0b1", 6, "K1A 0B1", 7},    {"Jane", 2, "Jane", 2},
    {"", 0, "12.00", 0},         {"0012", 4, "12.00", 5},        {"12", 9, "12.00", 2},
};

TEST(KeyWayCaret, StandsAfterWhatWasTypedInTheTextShown) {
  for (const CaretCase& c : kCarets) {
    const std::string typed = c.typed, shown = c.shown;
    EXPECT_EQ(caretInShown(std::u16string(typed.begin(), typed.end()), c.at, std::u16string(shown.begin(), shown.end())),
              c.expect)
        << '"' << c.typed << "\" at " << c.at << " in \"" << c.shown << '"';
  }
}

}  // namespace
}  // namespace qbl
