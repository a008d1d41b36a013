// The Form menu's import panel (a sheet that returns at once) and export.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "engine/fixture.h"
#include "ui/importexport_dialogs.h"

namespace qbl {
namespace {

// Drives FormTransfer over a fixture engine, with one temporary folder passed for both of its
// paths. The tests import through the file panel or export through the platform's panel, then
// check the engine, the reload callback and the file on disk. The import returns while its panel
// is still open, so its outcome is read from the importFinished signal: 0 after a file is taken,
// -1 after a cancel or a mismatch. transfer is declared after fx, main and dir, so it is destroyed
// before the things it was built on.
struct Transfer : ::testing::Test {
  testing::FixtureEngine fx;
  QWidget main;
  QTemporaryDir dir;
  std::unique_ptr<FormTransfer> transfer;
  int reloads = 0;

  Transfer() {
    main.resize(800, 600);
    main.show();
    transfer = std::make_unique<FormTransfer>(*fx, &main, dir.path(), dir.path());
    fx->tp(0).addForm("T776");
    fx->currForm = "T776";
    fx->currFormIndex = 0;
  }
  QString write(const char* name, const QByteArray& text) {
    const QString path = QDir(dir.path()).filePath(QLatin1String(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
  }
};

TEST_F(Transfer, ChosenFileIsImportedAndTheCopyShownAgain) {
  const QString path = write("rental.IO7", "[T776]\r\nline8230= 1,500.00\r\naddress= 12 Elm St.\r\n");
  QSignalSpy finished(transfer.get(), &FormTransfer::importFinished);
  transfer->importIntoShownForm([this] { ++reloads; });
  QFileDialog* panel = transfer->panel();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
  EXPECT_EQ(QDir(panel->directory()).absolutePath(), QDir(dir.path()).absolutePath());

  panel->selectFile(path);
  // accept() is protected in QFileDialog. Invoking the slot by name reaches it, and in the panel's
  // own thread it runs before the next line.
  QMetaObject::invokeMethod(panel, "accept");  // as the Open button does
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished[0][0].toInt(), 0);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(fx->getDisp("line8230", "T776"), "1,500.00");
  EXPECT_EQ(fx->getDisp("address", "T776"), "12 Elm St.");
  EXPECT_EQ(fx.platform.texts["StartingDirectory"], QDir(dir.path()).absolutePath().toStdString());
  EXPECT_FALSE(fx->saved);
}

TEST_F(Transfer, CancelOrMismatchReloadsNothing) {
  QSignalSpy finished(transfer.get(), &FormTransfer::importFinished);
  transfer->importIntoShownForm([this] { ++reloads; });
  transfer->panel()->reject();
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished[0][0].toInt(), -1);

  const QString path = write("business.IO7", "[T2125]\r\nline1= 5\r\n");
  transfer->importIntoShownForm([this] { ++reloads; });
  transfer->panel()->selectFile(path);
  QMetaObject::invokeMethod(transfer->panel(), "accept");
  ASSERT_EQ(finished.size(), 2);
  EXPECT_EQ(finished[1][0].toInt(), -1);
  EXPECT_EQ(reloads, 0);
  // The file's section is T2125 while T776 is shown, so the alert names the file's form, not the
  // shown one.
  EXPECT_EQ(fx.platform.alerts.back(),
            "Form mismatch.\n\nFirst go to the form to be imported. Add a new T2125 if needed.");
}

TEST_F(Transfer, ExportWritesTheChosenFile) {
  fx.enter("T776", "line8230", "1500");
  fx->currForm = "T776";
  // The answer is set first because exportShownForm() returns its result directly. The name given
  // is "out", and the file is then found as out.IO7.
  fx.platform.answerPanel(QDir(dir.path()).filePath(QStringLiteral("out")).toStdString());
  ASSERT_TRUE(transfer->exportShownForm());
  QFile f(QDir(dir.path()).filePath(QStringLiteral("out.IO7")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The 1500 entered is written as 1,500.00, and fields without a value keep their line with
  // nothing after "= ".
  EXPECT_TRUE(f.readAll().contains("[T776]\r\nline8299= \r\nline8230= 1,500.00\r\naddress= \r\n"));
}

}  // namespace
}  // namespace qbl
