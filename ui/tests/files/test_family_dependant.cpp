// The family dialog's Dependent button over the program's own form "S5A": the
// member chosen becomes a dependant whose amounts follow, the list marks them,
// and the same member is refused a second time.
#include <gtest/gtest.h>

#include <memory>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include "engine/engine.h"
#include "files/folders.h"
#include "files/workbook.h"
#include "platform/headless.h"
#include "ui/filedialogs.h"

namespace qbl {
namespace {

class FamilyDependantTest : public ::testing::Test {
 protected:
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
    platform.texts[ReturnFolders::kReturnFolderKey] = folder.path().toStdString();
  }
  std::string path(const std::string& name) const { return folder.path().toStdString() + "/" + name; }

  void saveReturn(const std::string& fileName, const std::string& first, const std::string& sin,
                  const std::string& parentSIN, const std::string& birthYear) {
    ASSERT_TRUE(book->newTaxFile());
    e->setFieldValue(first, "first_name", "ID", 0, 0);
    e->setFieldValue("Smith", "last_name", "ID", 0, 0);
    e->setFieldValue(sin, "SIN", "ID", 0, 0);
    e->setFieldValue(birthYear, "DOB_year", "ID", 0, 0);
    if (!parentSIN.empty()) e->setFieldValue(parentSIN, "parent1_SIN", "ID", 0, 0);
    ASSERT_TRUE(book->saveTaxFileLocal(path(fileName)));
    ASSERT_TRUE(book->newTaxFile());
  }

  static int column(QTableWidget* t, const QString& header) {
    for (int c = 0; c < t->columnCount(); ++c)
      if (t->horizontalHeaderItem(c)->text() == header) return c;
    return -1;
  }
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
  QSignalSpy added(&family, &FamilyDialog::dependantAdded);
  family.addDependent();
  ASSERT_EQ(added.size(), 1);
  const int copy = added.front().front().toInt();
  EXPECT_EQ(e->getDisp("chart2_SIN", "S5A", copy, 0), "046-454-286");
  EXPECT_EQ(e->getDisp("chart2_first_name", "S5A", copy, 0), "Kim");
  EXPECT_EQ(e->getDisp("chart2_year", "S5A", copy, 0), "2008");
  EXPECT_EQ(e->getDisp("fileName", "S5A", copy, 0), "Kim.X17");
  // A child of 9 with line 367's preset tick and the family caregiver box.
  e->setFieldValue("child", "chart2_relationship", "S5A", copy, 0);
  e->setFieldValue("X", "FCA_yes", "S5A", copy, 0);
  EXPECT_EQ(e->getNum("chart2_amount367", "S5A", copy, 0), 2150);
  EXPECT_EQ(e->getNum("line352", "S1", 0, 0), 1);

  family.generateList();
  t = family.table();
  EXPECT_EQ(t->item(rowOf(t, QStringLiteral("Kim.X17")), mark)->text(), QStringLiteral("***"));
  t->selectRow(rowOf(t, QStringLiteral("Kim.X17")));
  platform.alerts.clear();
  family.addDependent();
  EXPECT_EQ(added.size(), 1);
  EXPECT_EQ(platform.alerts,
            std::vector<std::string>{"The selected SIN 046-454-286 has been added as depenent of current tax return."});
  EXPECT_EQ(e->tp(0).form("S5A")->copyCount(), 1);
}

}  // namespace
}  // namespace qbl
