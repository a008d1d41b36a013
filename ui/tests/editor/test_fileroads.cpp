// The File menu's roads through the main window over the shipped pages: a new
// return never takes over the file opened before it, the quit question names
// the file Save writes, and the return pop-up names the people after an open,
// a carry-forward and a name typed on form "ID".
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "editor/harness.h"
#include "editor/navigation.h"
#include "files/folders.h"
#include "files/returnfile.h"
#include "ui/filecommands.h"
#include "ui/filedialogs.h"

namespace qbl {
namespace {

using uitest::Alerts;
using uitest::Window;

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The window with its return folders in a folder of the test's own.
struct Folders {
  QTemporaryDir current, prior;
  explicit Folders(Window& t) {
    t.platform->setDefaultText(ReturnFolders::kReturnFolderKey, current.path().toStdString());
    t.platform->setDefaultText(ReturnFolders::kReturnFolderPriorKey, prior.path().toStdString());
  }
  std::string file(const char* name) const { return current.path().toStdString() + "/" + name; }
  std::string priorFile(const char* name) const { return prior.path().toStdString() + "/" + name; }
};

// Picks a file in a return-list sheet and presses its main button; true once
// the window shows the return's form "ID".
bool pickInSheet(Window& t, ReturnListDialog& sheet, const QString& fileName) {
  if (!sheet.isVisible()) return false;
  QTableWidget* table = sheet.table();
  for (int c = 0; c < table->columnCount(); ++c) {
    if (table->horizontalHeaderItem(c)->text() != QStringLiteral("File Name")) continue;
    for (int r = 0; r < table->rowCount(); ++r) {
      if (table->item(r, c)->text() != fileName) continue;
      table->selectRow(r);
      return t.showing([&] { sheet.mainAction(); });
    }
  }
  return false;
}

bool openFromSheet(Window& t, const QString& fileName) {
  t.w().action(QStringLiteral("Open..."))->trigger();
  return pickInSheet(t, t.w().fileCommands().openDialog(), fileName);
}

// The return written to `path` with the stored text `value` of `field`
// replaced, as a hand edit spoils it; the file's text, "" when the field
// does not hold that text.
std::string writtenWithSpoiledValue(Engine& e, const std::string& path, const std::string& field,
                                    const std::string& value, const std::string& spoiled) {
  if (!files::writeXML(e, path)) return {};
  std::string text = bytesOf(path);
  const std::string stored = "name=\"" + field + "\" type=\"0\">" + value + "<";
  const auto at = text.find(stored);
  if (at == std::string::npos) return {};
  text.replace(at + stored.size() - value.size() - 1, value.size(), spoiled);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return text;
}

QPushButton* saveButtonOf(ReturnListDialog& save) {
  for (QPushButton* b : save.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Save")) return b;
  return nullptr;
}

bool typeInto(Window& t, const QString& field, const QString& text) {
  if (!t.focus(field)) return false;
  QTest::keyClick(t.keys(), Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(t.keys(), Qt::Key_Backspace);
  else
    t.type(text);
  return t.tabOut(field);
}

QString entry(Window& t, int i) { return t.w().returnChooser()->itemText(i); }

const QString kUntitled = QStringLiteral("Quellbridge Lite 2017 - FilePrefix-0000.X17");

TEST(FileRoads, ANewReturnIsNeverSavedOverTheFileOpenedBefore) {
  Window t;
  Folders folders(t);
  ASSERT_TRUE(t.start());
  Engine& e = t.e();
  e.setFieldValue("Ann", "first_name", "ID", 0, 0);
  e.setFieldValue("046454286", "SIN", "ID", 0, 0);
  e.setFieldValue("130692544", "parent1_SIN", "ID", 0, 0);
  const std::string a = folders.file("A.X17");
  ASSERT_TRUE(files::writeXML(e, a));
  const std::string before = bytesOf(a);

  struct Case {
    const char* command;
    const char* parent1;  // what the new return's "ID" starts with
  };
  const Case cases[] = {{"New", ""}, {"New Child Return", "046454286"}, {"New Sibling Return", "130692544"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Alerts alerts;
    alerts.answer(QMessageBox::No);  // the return typed in the case before is given up
    ASSERT_TRUE(openFromSheet(t, QStringLiteral("A.X17")));
    EXPECT_EQ(t.w().windowTitle(), QStringLiteral("Quellbridge Lite 2017 - ") + QString::fromStdString(a));
    EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QStringLiteral("Ann"));

    ASSERT_TRUE(t.showing([&] { t.w().action(QString::fromLatin1(c.command))->trigger(); }));
    EXPECT_EQ(t.w().windowTitle(), kUntitled);
    EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QString());
    EXPECT_EQ(e.getText("parent1_SIN", "ID", 0, 0), c.parent1);

    ASSERT_TRUE(typeInto(t, QStringLiteral("spouse_net_income"), QStringLiteral("12000")));
    EXPECT_EQ(e.getNum("spouse_net_income", "ID", 0, 0), 12000);
    EXPECT_FALSE(e.saved);

    // Save asks for a name; the file opened before is left as it was.
    t.w().action(QStringLiteral("Save"))->trigger();
    ReturnListDialog& save = t.w().fileCommands().saveDialog();
    EXPECT_TRUE(save.isVisible());
    EXPECT_EQ(save.fileNameBox()->text(), QStringLiteral("FilePrefix-0000.X17"));
    save.reject();
    EXPECT_EQ(bytesOf(a), before);
  }
}

// Save As writes the file and leaves the editor on the form it showed.
TEST(FileRoads, SaveAsKeepsTheFormShown) {
  Window t;
  Folders folders(t);
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  ASSERT_TRUE(t.showing([&] { t.choose(t.w().slipChooser(), QStringLiteral("T4")); }));
  ASSERT_TRUE(typeInto(t, QStringLiteral("box14"), QStringLiteral("41000")));

  QSignalSpy loads(&t.w(), &MainWindow::pageShown);
  t.w().action(QStringLiteral("Save As..."))->trigger();
  ReturnListDialog& save = t.w().fileCommands().saveDialog();
  ASSERT_TRUE(save.isVisible());
  save.fileNameBox()->setText(QStringLiteral("Keep.X17"));
  save.mainAction();
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(folders.file("Keep.X17"))));
  EXPECT_TRUE(t.e().saved);
  EXPECT_TRUE(loads.isEmpty()) << "the page was loaded again";
  EXPECT_TRUE(t.w().pageReady());
  EXPECT_EQ(t.e().currForm, "T4");
  EXPECT_EQ(t.w().pageLabel()->text(), QStringLiteral("T4 (1)"));
  EXPECT_EQ(t.inputValue(QStringLiteral("box14")), QStringLiteral("41,000.00"));
}

TEST(FileRoads, TheQuitQuestionNamesTheFileSaveWrites) {
  Window t;
  Folders folders(t);
  ASSERT_TRUE(t.start());
  t.e().setFieldValue("Ann", "first_name", "ID", 0, 0);
  const std::string a = folders.file("A.X17");
  ASSERT_TRUE(files::writeXML(t.e(), a));
  ASSERT_TRUE(openFromSheet(t, QStringLiteral("A.X17")));
  ASSERT_TRUE(typeInto(t, QStringLiteral("last_name"), QStringLiteral("Roy")));

  Alerts alerts;
  alerts.answer(QMessageBox::Cancel);
  EXPECT_FALSE(t.w().close());
  ASSERT_EQ(alerts.texts.size(), 1);
  EXPECT_EQ(alerts.texts[0],
            QStringLiteral("Do you want to save the changes you made to ") + QString::fromStdString(a) + QLatin1Char('?'));
  EXPECT_TRUE(t.w().isVisible());

  // Yes writes that file and lets the window close.
  alerts.answer(QMessageBox::Yes);
  EXPECT_TRUE(t.w().close());
  EXPECT_NE(bytesOf(a).find("Roy"), std::string::npos);
}

// After an open that left an amount empty, Save proposes a name beside the
// file; picking the file itself in the sheet asks a question that says what
// the open left out, and No keeps the file.
TEST(FileRoads, AfterAPartialOpenTheSaveSheetProposesAnotherName) {
  Window t;
  Folders folders(t);
  ASSERT_TRUE(t.start());
  Engine& e = t.e();
  e.setFieldValue("Ann", "first_name", "ID", 0, 0);
  e.tp(0).addForm("T4");
  e.setFieldValue("52000", "box14", "T4", 0, 0);
  const std::string smith = folders.file("Smith.X17");
  const std::string text = writtenWithSpoiledValue(e, smith, "box14", "52,000.00", "fifty-two thousand");
  ASSERT_FALSE(text.empty());

  Alerts alerts;  // the open's alert: the return is not the whole file
  ASSERT_TRUE(openFromSheet(t, QStringLiteral("Smith.X17")));
  ASSERT_TRUE(uitest::waitUntil([&] { return alerts.texts.size() == 1; }));
  EXPECT_EQ(e.getDisp("box14", "T4", 0, 0), "");

  t.w().action(QStringLiteral("Save"))->trigger();
  ReturnListDialog& save = t.w().fileCommands().saveDialog();
  ASSERT_TRUE(save.isVisible());
  EXPECT_EQ(save.fileNameBox()->text(), QStringLiteral("Smith (partial).X17"));
  QPushButton* saveButton = saveButtonOf(save);
  ASSERT_NE(saveButton, nullptr);

  // The preparer clicks the original in the list and presses Save: No keeps it.
  QTableWidget* table = save.table();
  int row = -1;
  for (int c = 0; c < table->columnCount(); ++c)
    if (table->horizontalHeaderItem(c)->text() == QStringLiteral("File Name"))
      for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, c)->text() == QStringLiteral("Smith.X17")) row = r;
  ASSERT_GE(row, 0);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
  EXPECT_EQ(save.fileNameBox()->text(), QStringLiteral("Smith.X17"));
  alerts.answer(QMessageBox::No);
  QTest::mouseClick(saveButton, Qt::LeftButton);
  ASSERT_TRUE(uitest::waitUntil([&] { return alerts.texts.size() == 2; }));
  EXPECT_EQ(alerts.texts[1], QStringLiteral("\"Smith.X17\" aleady existes. Do you want to replace it?\n\n"
                                            "This file was not read whole when it was opened.\n"
                                            "An amount in the file could not be read and was left empty:\n"
                                            "T4 (1) box14\n\nReplacing it loses what was left out."));
  EXPECT_TRUE(save.isVisible());
  EXPECT_EQ(bytesOf(smith), text);

  // The name proposed, typed back in, takes the return; the file stays.
  QTest::mouseClick(save.fileNameBox(), Qt::LeftButton);
  QTest::keyClick(save.fileNameBox(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(save.fileNameBox(), QStringLiteral("Smith (partial)"));
  QTest::mouseClick(saveButton, Qt::LeftButton);
  ASSERT_TRUE(uitest::waitUntil([&] { return !save.isVisible(); }));
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folders.file("Smith (partial).X17"))));
  EXPECT_EQ(t.w().windowTitle(),
            QStringLiteral("Quellbridge Lite 2017 - ") + QString::fromStdString(folders.file("Smith (partial).X17")));
  EXPECT_EQ(bytesOf(smith), text);
  EXPECT_EQ(alerts.texts.size(), 2);

  // Saved under its own name, the return's file is proposed again.
  t.w().action(QStringLiteral("Save As..."))->trigger();
  EXPECT_EQ(save.fileNameBox()->text(), QStringLiteral("Smith (partial).X17"));
  save.reject();
}

// Presses Enter on every message box that opens, as a preparer typing on
// does, and records each box's text and default button.
class EnterOnBoxes : public QObject {
 public:
  EnterOnBoxes() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
  }
  QStringList texts;
  QStringList defaults;

 private:
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == last_) return;
    last_ = box;
    texts << box->text();
    defaults << (box->defaultButton() ? box->defaultButton()->text() : QString());
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTimer::singleShot(0, target, [target] { QTest::keyClick(target, Qt::Key_Return); });
  }
  QTimer timer_;
  QPointer<QMessageBox> last_;
};

// A file whose only fault is an unreadable date of birth: the question
// before the save sheet replaces it names the date the open left empty,
// and its default is No, so Enter keeps the file.
TEST(FileRoads, AfterAPartialOpenTheReplaceQuestionNamesTheDateAndEnterKeepsTheFile) {
  Window t;
  Folders folders(t);
  ASSERT_TRUE(t.start());
  Engine& e = t.e();
  e.setFieldValue("Hélène", "first_name", "ID", 0, 0);
  e.setFieldValue("1980", "DOB_year", "ID", 0, 0);
  e.setFieldValue("4", "DOB_month", "ID", 0, 0);
  e.setFieldValue("12", "DOB_day", "ID", 0, 0);
  const std::string cote = folders.file("Cote.X17");
  const std::string text = writtenWithSpoiledValue(e, cote, "DOB_year", "1980", "19x0");
  ASSERT_FALSE(text.empty());

  EnterOnBoxes boxes;  // the open's alert, then the replace question
  ASSERT_TRUE(openFromSheet(t, QStringLiteral("Cote.X17")));
  ASSERT_TRUE(uitest::waitUntil([&] { return boxes.texts.size() == 1; }));
  EXPECT_EQ(e.getDisp("DOB_year", "ID", 0, 0), "");

  t.w().action(QStringLiteral("Save"))->trigger();
  ReturnListDialog& save = t.w().fileCommands().saveDialog();
  ASSERT_TRUE(save.isVisible());
  QPushButton* saveButton = saveButtonOf(save);
  ASSERT_NE(saveButton, nullptr);
  // The preparer types the file's own name and presses Save, then Enter.
  QTest::mouseClick(save.fileNameBox(), Qt::LeftButton);
  QTest::keyClick(save.fileNameBox(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(save.fileNameBox(), QStringLiteral("Cote.X17"));
  QTest::mouseClick(saveButton, Qt::LeftButton);
  ASSERT_TRUE(uitest::waitUntil([&] {
    return boxes.texts.size() == 2 && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  }));
  EXPECT_EQ(boxes.texts[1], QStringLiteral("\"Cote.X17\" aleady existes. Do you want to replace it?\n\n"
                                           "This file was not read whole when it was opened.\n"
                                           "Values in the file could not be read and were left empty:\n"
                                           "ID DOB_year\nID DOB_month\nID DOB_day\n\n"
                                           "Replacing it loses what was left out."));
  EXPECT_EQ(boxes.defaults[1], QStringLiteral("No"));
  EXPECT_TRUE(save.isVisible()) << "Enter replaced the file";
  EXPECT_EQ(bytesOf(cote), text);
  save.reject();
}

TEST(ReturnTitles, ACoupleOpenedIsNamedInThePopUp) {
  Window t;
  Folders folders(t);
  ASSERT_TRUE(t.start());
  Engine& e = t.e();
  t.fillIdentification();
  e.setFieldValue("Smith", "last_name", "ID", 0, 0);
  e.setFieldValue("Paul", "spouse_first_name", "ID", 0, 0);
  joinSpouseReturn(e, maritalStatusCode(e));
  e.setFieldValue("Tremblay", "last_name", "ID", 0, 1);
  ASSERT_TRUE(files::writeXML(e, folders.file("Couple.X17")));
  ASSERT_TRUE(t.showing([&] { t.w().action(QStringLiteral("New"))->trigger(); }));
  EXPECT_EQ(entry(t, 1), QStringLiteral("Taxpayer 1"));
  EXPECT_EQ(entry(t, 2), QStringLiteral("Add spouse return"));

  ASSERT_TRUE(openFromSheet(t, QStringLiteral("Couple.X17")));
  EXPECT_EQ(entry(t, 1), QStringLiteral("Marie Smith"));
  EXPECT_EQ(entry(t, 2), QStringLiteral("Paul Tremblay"));
  EXPECT_EQ(t.w().returnChooser()->currentIndex(), 1);
  // The couple's marital status comes back with the file.
  EXPECT_EQ(e.maritalStatus, 10);

  ASSERT_TRUE(t.showing([&] { t.choose(t.w().returnChooser(), QStringLiteral("Paul Tremblay")); }));
  EXPECT_EQ(e.currTaxpayer, 1);
  EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QStringLiteral("Paul"));
}

TEST(ReturnTitles, APersonCarriedForwardIsNamedInThePopUp) {
  Window t;
  Folders folders(t);
  ASSERT_TRUE(t.start());
  Engine& e = t.e();
  e.setFieldValue("Anne", "first_name", "ID", 0, 0);
  e.setFieldValue("Roy", "last_name", "ID", 0, 0);
  e.setFieldValue("046454286", "SIN", "ID", 0, 0);
  ASSERT_TRUE(files::writeXML(e, folders.priorFile("Roy.X16")));
  ASSERT_TRUE(t.showing([&] { t.w().action(QStringLiteral("New"))->trigger(); }));
  EXPECT_EQ(entry(t, 1), QStringLiteral("Taxpayer 1"));

  t.w().action(QStringLiteral("Carry Forward..."))->trigger();
  ASSERT_TRUE(pickInSheet(t, t.w().fileCommands().carryForwardDialog(), QStringLiteral("Roy.X16")));
  EXPECT_EQ(entry(t, 1), QStringLiteral("Anne Roy"));
  EXPECT_EQ(t.w().returnChooser()->currentIndex(), 1);
  EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QStringLiteral("Anne"));
  EXPECT_FALSE(e.saved);
}

TEST(ReturnTitles, ANameTypedOnFormIDRetitlesItsReturn) {
  Window t;
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(typeInto(t, QStringLiteral("first_name"), QStringLiteral("Marie")));
  EXPECT_EQ(entry(t, 1), QStringLiteral("Marie "));
  ASSERT_TRUE(typeInto(t, QStringLiteral("last_name"), QStringLiteral("Smith")));
  EXPECT_EQ(entry(t, 1), QStringLiteral("Marie Smith"));
  EXPECT_EQ(t.w().returnChooser()->currentIndex(), 1);

  t.fillIdentification();
  t.e().setFieldValue("Paul", "spouse_first_name", "ID", 0, 0);
  Alerts alerts;
  alerts.answer(QMessageBox::Yes);
  ASSERT_TRUE(t.showing([&] { t.choose(t.w().returnChooser(), QStringLiteral("Add spouse return")); }));
  ASSERT_EQ(t.e().currTaxpayer, 1);

  // The spouse's own name goes to the spouse's entry only.
  ASSERT_TRUE(typeInto(t, QStringLiteral("last_name"), QStringLiteral("Roy")));
  EXPECT_EQ(entry(t, 2), QStringLiteral("Paul Roy"));
  EXPECT_EQ(entry(t, 1), QStringLiteral("Marie Smith"));
  EXPECT_EQ(t.w().returnChooser()->currentIndex(), 2);

  // Both names emptied: the entry reads the return's number again.
  ASSERT_TRUE(typeInto(t, QStringLiteral("first_name"), QString()));
  ASSERT_TRUE(typeInto(t, QStringLiteral("last_name"), QString()));
  EXPECT_EQ(entry(t, 2), QStringLiteral("Taxpayer 2"));
}

}  // namespace
}  // namespace qbl
