// When keys typed on the window wait and when they may go: behind a key that
// leaves an entry, and while the caret is on its way to a field.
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
};

struct Step {
  Op op;
  bool expect = false;
  int wait = 0;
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
};

INSTANTIATE_TEST_SUITE_P(Sequences, KeyWayCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qbl
