// The "Add form" and "Add slip" boxes: a key on the closed box moves the entry
// it shows (or opens its list) and chooses nothing; Enter on it chooses the
// entry shown; the open list chooses on Enter or a click, as it always did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "ui/choicebox.h"

namespace qbl {
namespace {

struct Key {
  int key;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  const char* text = "";
};

struct BoxCase {
  const char* name;
  int start;                // the entry shown before the keys
  std::vector<Key> keys;    // typed on the closed box
  int shown;                // the entry shown after
  std::vector<int> chosen;  // the choices made, in order
};

// The blank entry, then the slips as the box lists them.
const QStringList kEntries{QString(), QStringLiteral("NR4"), QStringLiteral("PRPP(R)"), QStringLiteral("RC210"),
                           QStringLiteral("RC62"), QStringLiteral("T4")};

const BoxCase kBoxCases[] = {
    {"ArrowsMoveAndChooseNothing", 0, {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Up}}, 1, {}},
    {"EnterChoosesTheEntryShown",
     0,
     {{Qt::Key_Home}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Return}},
     3,
     {3}},
    {"KeypadEnterChoosesToo", 4, {{Qt::Key_Enter, Qt::KeypadModifier}}, 4, {4}},
    {"HomeEndAndPageKeysMoveOnly", 2, {{Qt::Key_End}, {Qt::Key_PageUp}, {Qt::Key_Home}, {Qt::Key_PageDown}}, 1, {}},
    {"ALetterFindsWithoutChoosing", 0, {{Qt::Key_R, Qt::NoModifier, "r"}}, 3, {}},
    {"EnterOnTheBlankEntryChoosesNothing", 2, {{Qt::Key_Home}, {Qt::Key_Return}}, 0, {}},
    {"EnterWithCtrlChoosesNothing", 3, {{Qt::Key_Return, Qt::ControlModifier}}, 3, {}},
    {"EachEnterIsAChoice", 1, {{Qt::Key_Return}, {Qt::Key_Down}, {Qt::Key_Return}}, 2, {1, 2}},
};

class ChoiceBoxKeys : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ChoiceBoxKeys, OnlyEnterChooses) {
  const BoxCase& c = GetParam();
  ChoiceBox box;
  box.addItems(kEntries);
  box.setCurrentIndex(c.start);
  QSignalSpy chosen(&box, &ChoiceBox::chosen);
  for (const Key& k : c.keys) QTest::keyClick(&box, static_cast<Qt::Key>(k.key), k.mods);
  EXPECT_FALSE(box.view()->isVisible());
  EXPECT_EQ(box.currentIndex(), c.shown);
  std::vector<int> got;
  for (const auto& args : chosen) got.push_back(args.value(0).toInt());
  EXPECT_EQ(got, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Keys, ChoiceBoxKeys, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(ChoiceBox, TheWheelChoosesNothing) {
  ChoiceBox box;
  box.addItems(kEntries);
  box.setCurrentIndex(2);
  QSignalSpy chosen(&box, &ChoiceBox::chosen);
  const QPointF at(box.rect().center());
  QWheelEvent down(at, box.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(&box, &down);
  EXPECT_EQ(chosen.size(), 0);
}

TEST(ChoiceBox, TheOpenListChoosesOnEnterAndTheBlankEntryNever) {
  ChoiceBox box;
  box.addItems(kEntries);
  box.show();
  QSignalSpy chosen(&box, &ChoiceBox::chosen);
  // Space opens the list on the entry shown; Down and Enter there choose.
  QTest::keyClick(&box, Qt::Key_Space);
  ASSERT_TRUE(box.view()->isVisible());
  QTest::keyClick(box.view(), Qt::Key_Down);
  QTest::keyClick(box.view(), Qt::Key_Return);
  EXPECT_FALSE(box.view()->isVisible());
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.at(0).value(0).toInt(), 1);
  // The blank entry chosen in the list is no choice.
  box.showPopup();
  ASSERT_TRUE(box.view()->isVisible());
  QTest::keyClick(box.view(), Qt::Key_Home);
  QTest::keyClick(box.view(), Qt::Key_Return);
  EXPECT_EQ(chosen.size(), 1);
  EXPECT_EQ(box.currentIndex(), 0);
}

}  // namespace
}  // namespace qbl
