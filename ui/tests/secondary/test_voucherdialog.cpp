// File > T7DR(A) Setup over the program's own settings file: OK stores the
// eighteen positions, a later start shows them, Cancel changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/qt/qtplatform.h"
#include "ui/voucherdialog.h"

namespace qbl {
namespace {

using Dict = std::map<std::string, std::string>;

// Left and top positions for nine items, held as text the way the settings store them. They are
// the values expected before anything is stored, and their keys are also the list of fields that
// shown() reads.
const Dict kDefaults = {
    {"firstName_left", "108"}, {"firstName_top", "428"},  {"lastName_left", "108"},   {"lastName_top", "452"},
    {"address_left", "108"},   {"address_top", "476"},    {"POBox_left", "108"},      {"POBox_top", "500"},
    {"city_left", "108"},      {"city_top", "524"},       {"prov_left", "262"},       {"prov_top", "524"},
    {"postalCode_left", "314"}, {"postalCode_top", "524"}, {"SIN_left", "410"},       {"SIN_top", "428"},
    {"amount_left", "410"},    {"amount_top", "524"},
};

// settingsFile is declared after dir because its initial value is built from it. Platforms made
// within one test share the file, while another test starts with a new folder.
struct VoucherSetupDialog : ::testing::Test {
  QTemporaryDir dir;
  QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));

  // Fields are found by object name. An unknown key gives null, which the callers use unchecked,
  // so the keys must match the dialog's names.
  static QLineEdit* field(const VoucherDialog& d, const char* key) {
    return d.findChild<QLineEdit*>(QString::fromLatin1(key));
  }
  static Dict shown(const VoucherDialog& d) {
    Dict m;
    for (const auto& [key, value] : kDefaults) m[key] = field(d, key.c_str())->text().toStdString();
    return m;
  }
};

TEST_F(VoucherSetupDialog, OkStoresAllEighteenAndTheNextStartShowsThem) {
  {
    QtPlatform platform(settingsFile);
    int saved = 0;
    // The callback counts saves: OK must run it once, and Cancel, tested further down, not at all.
    VoucherDialog d(platform, nullptr, [&] { ++saved; });
    // The fields are filled by setValues(), so it comes before reading them or typing into them.
    d.setValues();
    EXPECT_EQ(shown(d), kDefaults);
    EXPECT_EQ(platform.defaultDict("T7DRASetup"), std::nullopt);  // nothing stored before OK

    d.show();
    QSignalSpy accepted(&d, &QDialog::accepted);
    field(d, "firstName_left")->setText(QStringLiteral("120"));
    field(d, "amount_top")->setText(QStringLiteral("540"));
    d.okButton()->click();
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(saved, 1);
  }
  Dict expected = kDefaults;
  expected["firstName_left"] = "120";
  expected["amount_top"] = "540";

  // The first platform and its dialog are gone by now, so what is read here can only come from the
  // settings file.
  QtPlatform restarted(settingsFile);
  EXPECT_EQ(restarted.defaultDict("T7DRASetup"), expected);
  VoucherDialog d(restarted);
  d.setValues();
  EXPECT_EQ(shown(d), expected);
  // The left position is the untouched default, 410, and the top is the 540 typed above.
  EXPECT_EQ(d.setup().styleFor("pos_amount"), ";left:410pt;top:540pt");
}

TEST_F(VoucherSetupDialog, EntriesThatAreNotPositionsAreRefusedSilentlyTheRestTaken) {
  QtPlatform platform(settingsFile);
  VoucherDialog d(platform);
  d.setValues();
  // A refused entry leaves the value held before, which here is the default. "4 28" is refused
  // whole rather than read as 4, and 900 leaves city_left at 108.
  const struct {
    const char* key;
    const char* entry;
    const char* stored;
  } cases[] = {
      {"SIN_left", "abc", "410"},        // not a number: keeps its position
      {"SIN_top", "4 28", "428"},
      {"city_left", "900", "108"},       // off the page
      {"prov_left", "-20", "20"},        // the absolute value
      {"postalCode_left", "300.7", "300"},  // the whole-number part
      {"POBox_top", "", "0"},            // empty counts as a number
  };
  for (const auto& c : cases) field(d, c.key)->setText(QString::fromLatin1(c.entry));
  d.okButton()->click();
  const auto stored = platform.defaultDict("T7DRASetup");
  ASSERT_TRUE(stored);
  // OK stores the full set of eighteen, although only six fields were typed into.
  EXPECT_EQ(stored->size(), 18u);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " \"" + c.entry + '"');
    EXPECT_EQ(stored->at(c.key), c.stored);
    // The dialog's own setup must agree with what was stored, since setValues() below fills the
    // fields from what was kept.
    EXPECT_EQ(d.setup().value(c.key), c.stored);
  }
  // Opening the dialog again shows what was kept, not what was typed.
  d.setValues();
  EXPECT_EQ(field(d, "SIN_left")->text(), QStringLiteral("410"));
  EXPECT_EQ(field(d, "prov_left")->text(), QStringLiteral("20"));
}

TEST_F(VoucherSetupDialog, CancelLeavesThePositionsAndTheStoredOnesAlone) {
  QtPlatform platform(settingsFile);
  Dict before = kDefaults;
  // 530 differs from the default of 524, so the checks below can tell the stored position from the
  // default.
  before["city_top"] = "530";
  platform.setDefaultDict("T7DRASetup", before);
  int saved = 0;
  VoucherDialog d(platform, nullptr, [&] { ++saved; });
  d.setValues();
  d.show();
  QSignalSpy rejected(&d, &QDialog::rejected);
  field(d, "city_top")->setText(QStringLiteral("600"));
  field(d, "SIN_left")->setText(QStringLiteral("200"));
  d.cancelButton()->click();
  EXPECT_EQ(rejected.size(), 1);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(platform.defaultDict("T7DRASetup"), before);
  EXPECT_EQ(d.setup().value("city_top"), "530");
  // Filling the fields again discards the cancelled text: 600 goes back to the stored 530, and 200
  // to 410.
  d.setValues();
  EXPECT_EQ(field(d, "city_top")->text(), QStringLiteral("530"));
  EXPECT_EQ(field(d, "SIN_left")->text(), QStringLiteral("410"));
}

}  // namespace
}  // namespace qbl
