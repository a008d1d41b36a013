// The family dialog's Dependent button over the program's own form "S5A": the
// member chosen becomes a dependant whose amounts follow, the list marks them,
// and the same member is refused a second time. Its Open and the open dialog
// refresh the dependants from their own returns.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include "engine/engine.h"
#include "files/folders.h"
#include "files/workbook.h"
#include "platform/headless.h"
#include "files/family.h"
#include "ui/filedialogs.h"

namespace qbl {
namespace {

// Puts return files into a temporary folder, then drives the family and open dialogs over them and
// reads the outcome from the engine, the dialog table and the recorded alerts. The workbook loads
// and saves the one current return that the engine holds, and the dialogs are built on both. A
// test therefore writes its files first, loads the return list, generates a dialog's rows, selects
// one and only then acts on it. Alerts pile up in the platform, so they are cleared just before
// the action whose messages are compared.
class FamilyDependantTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order: the workbook goes before the engine it was built on,
  // and the engine before the platform whose address it was given. Keep this order when adding
  // members.
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  std::unique_ptr<files::WorkBook> book;
  QTemporaryDir folder;

  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    e->startUp();
    e->initDone = true;
    book = std::make_unique<files::WorkBook>(*e);
    book->Workbook_Open();
    // Points the return folder at the temporary one, so the list holds just what a test writes
    // there.
    platform.texts[ReturnFolders::kReturnFolderKey] = folder.path().toStdString();
  }
  std::string path(const std::string& name) const { return folder.path().toStdString() + "/" + name; }

  // Starts from a new return and ends with another new one, so no field of one person carries over
  // into the next file or into the test that follows.
  void saveReturn(const std::string& fileName, const std::string& first, const std::string& sin,
                  const std::string& parentSIN, const std::string& birthYear) {
    ASSERT_TRUE(book->newTaxFile());
    e->setFieldValue(first, "first_name", "ID", 0, 0);
    e->setFieldValue("Smith", "last_name", "ID", 0, 0);
    e->setFieldValue(sin, "SIN", "ID", 0, 0);
    e->setFieldValue(birthYear, "DOB_year", "ID", 0, 0);
    // Left unset for a parent, so that such a file names no parent of its own.
    if (!parentSIN.empty()) e->setFieldValue(parentSIN, "parent1_SIN", "ID", 0, 0);
    ASSERT_TRUE(book->saveTaxFileLocal(path(fileName)));
    ASSERT_TRUE(book->newTaxFile());
  }

  static int column(QTableWidget* t, const QString& header) {
    for (int c = 0; c < t->columnCount(); ++c)
      if (t->horizontalHeaderItem(c)->text() == header) return c;
    return -1;
  }
  // A missing column gives c = -1, which stops the loop before its first pass; the result is -1
  // then too, as for a file that is not listed.
  static int rowOf(QTableWidget* t, const QString& fileName) {
    const int c = column(t, QStringLiteral("File Name"));
    for (int r = 0; c >= 0 && r < t->rowCount(); ++r)
      if (t->item(r, c)->text() == fileName) return r;
    return -1;
  }
};

TEST_F(FamilyDependantTest, DependentButtonAddsTheChildOnceAndMarksIt) {
  saveReturn("Ann.X17", "Ann", "123-456-782", "", "1970");
  saveReturn("Kim.X17", "Kim", "046-454-286", "123-456-782", "2008");
  // Loaded after both saves, since the dialog's rows come from this list. Ann's return is then
  // opened to be the one that receives the dependant.
  book->loadReturnList();
  ASSERT_TRUE(book->openTaxFile(path("Ann.X17")));

  FamilyDialog family(*e, *book);
  family.sinBox()->setText("123-456-782");
  family.generateList();
  QTableWidget* t = family.table();
  const int kim = rowOf(t, QStringLiteral("Kim.X17"));
  const int mark = column(t, QStringLiteral("Dependent"));
  ASSERT_GE(kim, 0);
  ASSERT_GE(mark, 0);
  EXPECT_EQ(t->item(kim, mark)->text(), QString());

  t->selectRow(kim);
  // The spy has to exist before the call, as it records just the signals sent after its creation.
  QSignalSpy added(&family, &FamilyDialog::dependantAdded);
  family.addDependent();
  ASSERT_EQ(added.size(), 1);
  // The signal's first argument is the index of the S5A copy that was filled; the checks below
  // read that copy.
  const int copy = added.front().front().toInt();
  EXPECT_EQ(e->getDisp("chart2_SIN", "S5A", copy, 0), "046-454-286");
  EXPECT_EQ(e->getDisp("chart2_first_name", "S5A", copy, 0), "Kim");
  EXPECT_EQ(e->getDisp("chart2_year", "S5A", copy, 0), "2008");
  EXPECT_EQ(e->getDisp("fileName", "S5A", copy, 0), "Kim.X17");
  // A child of 9 with line 367's preset tick and the family caregiver box.
  e->setFieldValue("child", "chart2_relationship", "S5A", copy, 0);
  e->setFieldValue("X", "FCA_yes", "S5A", copy, 0);
  EXPECT_EQ(e->getNum("chart2_amount367", "S5A", copy, 0), 2150);
  // Nothing was set on S1 by the test, so this 1 follows from the S5A copy.
  EXPECT_EQ(e->getNum("line352", "S1", 0, 0), 1);

  // The mark appears when the rows are generated anew. The file's row is looked up again
  // afterwards, while the column index from before still serves.
  family.generateList();
  t = family.table();
  EXPECT_EQ(t->item(rowOf(t, QStringLiteral("Kim.X17")), mark)->text(), QStringLiteral("***"));
  t->selectRow(rowOf(t, QStringLiteral("Kim.X17")));
  platform.alerts.clear();
  family.addDependent();
  // The spy still counts the first addition, so staying at 1 means that the refused one sent no
  // signal.
  EXPECT_EQ(added.size(), 1);
  EXPECT_EQ(platform.alerts,
            std::vector<std::string>{"The selected SIN 046-454-286 has been added as depenent of current tax return."});
  EXPECT_EQ(e->tp(0).form("S5A")->copyCount(), 1);
}

// Ann's return names Kim (born 2010-01-01, net income 100.00); Kim's own
// return holds a 30 February and "52000,00". Opened through the family
// dialog's Open and through the open dialog, Ann's copy and her file keep
// their values, and the alert names the refused ones.
TEST_F(FamilyDependantTest, RefusedValuesOfTheDependantsReturnLeaveTheParentsFileAsItWas) {
  ASSERT_TRUE(book->newTaxFile());
  e->setFieldValue("Ann", "first_name", "ID", 0, 0);
  e->setFieldValue("Smith", "last_name", "ID", 0, 0);
  e->setFieldValue("123-456-782", "SIN", "ID", 0, 0);
  // The form is added first so that copy 0 exists for the fields set below.
  e->tp(0).addForm("S5A");
  // Only the first entry spells out std::pair; the others take their type from it. The name comes
  // first here but second in setFieldValue, hence the swapped arguments.
  for (const auto& [name, text] : {std::pair{"fileName", "Kim.X17"}, {"chart2_SIN", "046-454-286"},
                                    {"chart2_first_name", "Kim"}, {"chart2_last_name", "Smith"},
                                    {"chart2_year", "2010"}, {"chart2_month", "01"}, {"chart2_day", "01"},
                                    {"chart2_net_income", "100.00"}})
    e->setFieldValue(text, name, "S5A", 0, 0);
  ASSERT_TRUE(book->saveTaxFileLocal(path("Ann.X17")));
  ASSERT_TRUE(book->newTaxFile());

  std::ifstream head(std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/return.xml");
  // The extra parentheses keep this line from being read as a function declaration.
  const std::string tmpl((std::istreambuf_iterator<char>(head)), std::istreambuf_iterator<char>());
  const auto field = [](const char* name, const char* text) {
    return std::string("<field name=\"") + name + "\" type=\"0\">" + text + "</field>";
  };
  // The file declares "." for decimals and "," for groups, so "52000,00" ends in a group of two
  // digits. The stream is a temporary and closes at the end of the statement, before the list is
  // loaded.
  std::ofstream(path("Kim.X17"))
      << tmpl.substr(0, tmpl.find("<file ")) +
             "<file decimalSep=\".\" groupSep=\",\"><return><efileResults/><attachments/><interviewFlag/>"
             "<interviewPage/><form name=\"ID\"><formData index=\"1\">" +
             field("SIN", "046454286") + field("first_name", "Kim") + field("last_name", "Smith") +
             field("DOB_year", "2010") + field("DOB_month", "02") + field("DOB_day", "30") +
             field("parent1_SIN", "123456782") + "</formData></form><form name=\"T1\"><formData index=\"1\">" +
             field("line236", "52000,00") + "</formData></form></return></file>";
  // Read in binary, so that the comparison covers the exact bytes on disk.
  const auto fileBytes = [&] {
    std::ifstream in(path("Ann.X17"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string before = fileBytes();
  book->loadReturnList();

  const auto check = [&] {
    EXPECT_EQ(book->taxFileName, path("Ann.X17"));
    // The date is taken whole or not at all: the dependant's file says 02 and 30, and the month
    // staying "01" shows that the readable part was not copied alone.
    EXPECT_EQ(e->getDisp("chart2_year", "S5A", 0, 0), "2010");
    EXPECT_EQ(e->getDisp("chart2_month", "S5A", 0, 0), "01");
    EXPECT_EQ(e->getDisp("chart2_day", "S5A", 0, 0), "01");
    EXPECT_EQ(e->getDisp("chart2_net_income", "S5A", 0, 0), "100.00");
    // Both refusals must arrive in one alert; the assertion also guards the index below.
    ASSERT_EQ(platform.alerts.size(), 1u);
    const std::string& alert = platform.alerts[0];
    EXPECT_NE(alert.find("An amount in a dependant's return could not be read:\n"
                         "Dependant's net income (S5A (1)): \"52000,00\" could not be read; the field was left as "
                         "it was\n"),
              std::string::npos)
        << alert;
    EXPECT_NE(alert.find("A value in a dependant's return could not be read:\n"
                         "Date of birth: day (S5A (1)): \"30\" could not be read; the date was left as it was\n"),
              std::string::npos)
        << alert;
    EXPECT_EQ(fileBytes(), before) << "nothing is written back";
  };
  {
    // Both ways of opening share the same checks, so the trace tells which of them failed.
    SCOPED_TRACE("family dialog");
    FamilyDialog family(*e, *book);
    family.sinBox()->setText("123-456-782");
    family.generateList();
    const int ann = rowOf(family.table(), QStringLiteral("Ann.X17"));
    ASSERT_GE(ann, 0);
    family.table()->selectRow(ann);
    platform.alerts.clear();
    QSignalSpy opened(&family, &FamilyDialog::returnOpened);
    family.openSelected();
    EXPECT_EQ(opened.size(), 1);
    check();
  }
  // A new return in between keeps the second pass from succeeding on values left by the first.
  ASSERT_TRUE(book->newTaxFile());
  {
    SCOPED_TRACE("open dialog");
    ReturnListDialog open(ReturnListDialog::Kind::Open, *e, *book);
    open.generateList();
    const int ann = rowOf(open.table(), QStringLiteral("Ann.X17"));
    ASSERT_GE(ann, 0);
    open.table()->selectRow(ann);
    platform.alerts.clear();
    open.mainAction();
    check();
  }
}

}  // namespace
}  // namespace qbl
