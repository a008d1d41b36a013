// The File menu's sheets offscreen over a return folder of their own: open,
// save, family and attachments, with the platform's answers scripted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <span>

#include "engine/engine.h"
#include "engine/formdata.h"
#include "files/folders.h"
#include "files/returnfile.h"
#include "files/workbook.h"
#include "platform/headless.h"
#include "ui/filecommands.h"
#include "ui/filedialogs.h"

namespace qbl {
namespace {

namespace fs = std::filesystem;

// Runs the open, save, family and attachment sheets against real files in a temporary return
// folder, and checks both the engine's state and what is on disk. The fixture builds an engine
// with a small stand-alone S5A form and a workbook that reads and writes the current return. Tests
// prepare files, load the list, generate a sheet's rows, select one and trigger the action. The
// platform records alerts and takes scripted replies, which have to be queued before the action
// that asks for them.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Form "S5A" with just the fields a dependant added from the family gets.
const std::vector<FieldDef> kS5A = {{"chart2_SIN", FT_TEXT, "", "", 1},
                                    {"chart2_first_name", FT_TEXT, "", "", 1},
                                    {"fileName", FT_TEXT, "", "", 1}};

class PlugCopy : public FormData {
 public:
  explicit PlugCopy(FormBase& p) : FormData(p) {}
  // The span only points at the table, which lives as long as the program, so a copy can hand it
  // out freely.
  std::span<const FieldDef> fieldTable() const override { return kS5A; }
};

// Gives S5A copies that know three text fields, enough for adding a dependant without the amounts
// of the full form.
class PlugS5A : public FormBase {
 public:
  explicit PlugS5A(Taxpayer& t) : FormBase(t, "S5A") {}
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<PlugCopy>(*this); }
};

class FileDialogsTest : public ::testing::Test {
 protected:
  // Destruction runs in reverse, so the workbook goes before the engine and the engine before the
  // platform it points to.
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  std::unique_ptr<files::WorkBook> book;
  // The second folder lies outside the return folder and holds the documents that get attached.
  QTemporaryDir folder, elsewhere;

  void SetUp() override {
    ASSERT_TRUE(folder.isValid() && elsewhere.isValid());
    EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = &platform;
    // The factory supplies S5A alone. Null for another name does not mean that the form is
    // lacking: T4 is still added and filled in a test below.
    config.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "S5A") return std::make_unique<PlugS5A>(t);
      return nullptr;
    };
    e = std::make_unique<Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
    book = std::make_unique<files::WorkBook>(*e);
    book->Workbook_Open();
    platform.texts[ReturnFolders::kReturnFolderKey] = dir();
  }

  std::string dir() const { return folder.path().toStdString(); }
  std::string path(const std::string& name) const { return dir() + "/" + name; }

  // A return of one person written into the folder; the engine starts anew after.
  void saveReturn(const std::string& fileName, const std::string& first, const std::string& sin,
                  const std::string& parentSIN = {}) {
    // Beginning and ending with a new return keeps one person's fields out of the next file, and
    // leaves no saved file open when the test proper starts.
    ASSERT_TRUE(book->newTaxFile());
    e->setFieldValue(first, "first_name", "ID", 0, 0);
    e->setFieldValue("Smith", "last_name", "ID", 0, 0);
    e->setFieldValue(sin, "SIN", "ID", 0, 0);
    if (!parentSIN.empty()) e->setFieldValue(parentSIN, "parent1_SIN", "ID", 0, 0);
    ASSERT_TRUE(book->saveTaxFileLocal(path(fileName)));
    ASSERT_TRUE(book->newTaxFile());
  }

  // Finds the column by its header, so the order of columns may change. A missing column and a
  // missing file both give -1.
  static int tableRowOf(QTableWidget* t, const QString& fileName) {
    for (int c = 0; c < t->columnCount(); ++c) {
      if (t->horizontalHeaderItem(c)->text() != QStringLiteral("File Name")) continue;
      for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, c)->text() == fileName) return r;
    }
    return -1;
  }
  static void select(QTableWidget* t, const QString& fileName) {
    const int r = tableRowOf(t, fileName);
    ASSERT_GE(r, 0) << fileName.toStdString();
    t->selectRow(r);
  }
};

TEST_F(FileDialogsTest, OpenListsReturnFilesOnlyAndOpensTheChosenOne) {
  saveReturn("Smith.X17", "Ann", "123-456-782");
  saveReturn("Jones.X17", "Bob", "046-454-286");
  // A valid return under another extension, a text file and a directory with the right extension:
  // each must stay off the list, which leaves two of the five names.
  fs::copy_file(path("Smith.X17"), path("Old.X16"));
  writeText(path("notes.txt"), "not a return");
  fs::create_directory(path("sub.X17"));

  book->loadReturnList();
  ReturnListDialog open(ReturnListDialog::Kind::Open, *e, *book);
  open.generateList();
  ASSERT_EQ(open.table()->rowCount(), 2);
  EXPECT_GE(tableRowOf(open.table(), "Smith.X17"), 0);
  EXPECT_GE(tableRowOf(open.table(), "Jones.X17"), 0);
  EXPECT_EQ(open.folderLabel()->text().toStdString(), dir());

  // The search narrows the rows; an empty search gives them all back.
  open.firstNameBox()->setText("an");
  // Lower-case "an" matches "Ann" and not "Bob", so the search ignores case.
  open.search();
  ASSERT_EQ(open.table()->rowCount(), 1);
  open.firstNameBox()->clear();
  open.search();
  ASSERT_EQ(open.table()->rowCount(), 2);

  select(open.table(), "Smith.X17");
  open.mainAction();
  EXPECT_EQ(e->getDisp("first_name", "ID", 0, 0), "Ann");
  EXPECT_EQ(book->taxFileName, path("Smith.X17"));
  EXPECT_TRUE(book->taxFileSaved);
  // Opening also stores the folder as the starting directory.
  EXPECT_EQ(platform.texts[ReturnFolders::kStartingDirectoryKey], dir());
}

TEST_F(FileDialogsTest, AFailedOpenLeavesAnUntitledReturn) {
  saveReturn("Smith.X17", "Ann", "123-456-782");
  saveReturn("Broken.X17", "Bea", "046-454-286");
  // Another return is open beforehand, so the checks show that a failed open keeps neither the old
  // file name nor the broken one.
  ASSERT_TRUE(book->openTaxFile(path("Smith.X17")));
  // The list is loaded while the file is still good; otherwise there might be no row to choose.
  book->loadReturnList();
  ReturnListDialog open(ReturnListDialog::Kind::Open, *e, *book);
  open.generateList();
  // The file goes bad after it was listed.
  const std::string before = "<file><return>";
  writeText(path("Broken.X17"), before);
  select(open.table(), "Broken.X17");
  open.mainAction();
  EXPECT_FALSE(book->taxFileSaved);
  EXPECT_EQ(book->taxFileName, book->defaultFileName());
  // Save now asks for a name; cancelled, nothing is written over the file.
  e->setFieldValue("Zed", "first_name", "ID", 0, 0);
  book->saveTaxFile();
  std::ifstream in(path("Broken.X17"));
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The broken text must survive unchanged, although the return was edited and a save was asked
  // for.
  EXPECT_EQ(kept, before);
}

TEST_F(FileDialogsTest, SaveRefusesNamesThatLeaveTheFolder) {
  book->loadReturnList();
  ReturnListDialog save(ReturnListDialog::Kind::Save, *e, *book);
  save.generateList();
  e->setFieldValue("Ann", "first_name", "ID", 0, 0);
  // One name climbs out of the folder, one goes into a subfolder, one is the parent itself and one
  // begins with a dot. Each gets exactly one alert, which is why the alerts are cleared on every
  // pass.
  for (const char* typed : {"../escape", "sub/inner", "..", ".hidden"}) {
    platform.alerts.clear();
    save.fileNameBox()->setText(QString::fromUtf8(typed));
    save.mainAction();
    ASSERT_EQ(platform.alerts.size(), 1u) << typed;
    EXPECT_EQ(platform.alerts[0], kFileNameRefused) << typed;
  }
  // Looks for the name with the extension that saving adds, as "Roy" becomes "Roy.X17" below.
  EXPECT_FALSE(fs::exists(fs::path(dir()).parent_path() / "escape.X17"));
  EXPECT_FALSE(book->taxFileSaved);

  platform.alerts.clear();
  save.fileNameBox()->clear();
  save.mainAction();
  // An empty name gets its own message, not the one for a refused name.
  EXPECT_EQ(platform.alerts, std::vector<std::string>{"First enter file name."});

  save.fileNameBox()->setText("Roy");
  save.mainAction();
  EXPECT_TRUE(fs::exists(path("Roy.X17")));
  EXPECT_EQ(book->taxFileName, path("Roy.X17"));
  EXPECT_TRUE(book->taxFileSaved);

  // The same name again asks before replacing; No writes nothing.
  platform.alerts.clear();
  // Typed with its extension this time; the question names "Roy.X17", so the extension is not
  // added twice.
  save.fileNameBox()->setText("Roy.X17");
  platform.answer(AnswerNo);
  save.mainAction();
  EXPECT_EQ(platform.alerts, std::vector<std::string>{"\"Roy.X17\" aleady existes. Do you want to replace it?"});
}

TEST_F(FileDialogsTest, FamilyFoundBySINAndAddedAsDependant) {
  saveReturn("Smith.X17", "Ann", "123-456-782");
  saveReturn("Kid.X17", "Kim", "046-454-286", "123-456-782");
  saveReturn("Jones.X17", "Bob", "130-692-544");
  book->loadReturnList();

  FamilyDialog family(*e, *book);
  // The digits are typed without dashes but stored with them, so the comparison must ignore the
  // dashes. The child's number brings up the parent too, through parent1_SIN, while Bob's
  // unrelated return stays out.
  family.sinBox()->setText("046454286");
  family.generateList();
  ASSERT_EQ(family.table()->rowCount(), 2);
  EXPECT_GE(tableRowOf(family.table(), "Smith.X17"), 0);
  EXPECT_GE(tableRowOf(family.table(), "Kid.X17"), 0);

  // Eight digits: the rows of the former search are dropped and the alert explains why.
  family.sinBox()->setText("12345678");
  family.generateList();
  EXPECT_EQ(family.table()->rowCount(), 0);
  EXPECT_EQ(platform.alerts.back(), "SIN must be 9 digits.");

  // The parent's return takes the child as a dependant.
  ASSERT_TRUE(book->openTaxFile(path("Smith.X17")));
  family.sinBox()->setText("123-456-782");
  family.generateList();
  select(family.table(), "Kid.X17");
  QSignalSpy added(&family, &FamilyDialog::dependantAdded);
  family.addDependent();
  ASSERT_EQ(added.size(), 1);
  const int copy = added.front().front().toInt();
  EXPECT_EQ(e->getDisp("chart2_SIN", "S5A", copy, 0), "046-454-286");
  EXPECT_EQ(e->getDisp("fileName", "S5A", copy, 0), "Kid.X17");
  // The dependant so far exists only in the open return, which therefore counts as unsaved.
  EXPECT_FALSE(e->saved);
}

TEST_F(FileDialogsTest, AttachmentsCopiedInsideTheFolderAndRemoved) {
  saveReturn("Smith.X17", "Ann", "123-456-782");
  ASSERT_TRUE(book->openTaxFile(path("Smith.X17")));
  const std::string receipt = elsewhere.path().toStdString() + "/receipt.pdf";
  writeText(receipt, "%PDF receipt");

  AttachmentsDialog dialog(*e, *book);
  ASSERT_TRUE(dialog.generateList());
  EXPECT_EQ(dialog.attachmentFolder(), path("attachments"));
  // One scripted answer serves one file panel, so it is queued again before the second call.
  platform.answerPanel(receipt);
  dialog.addFile();
  platform.answerPanel(receipt);
  dialog.addFile();
  ASSERT_EQ(dialog.table()->rowCount(), 2);
  EXPECT_TRUE(fs::exists(path("attachments/receipt.pdf")));
  // Attaching the same document twice overwrites nothing; the second copy gets "-1" before its
  // extension.
  EXPECT_TRUE(fs::exists(path("attachments/receipt-1.pdf")));
  EXPECT_EQ(dialog.status(dialog.rows()[0]), "");
  EXPECT_TRUE(e->saved);  // saved with the entries at once
  EXPECT_NE(std::ifstream(path("Smith.X17")).rdbuf()->pubseekoff(0, std::ios::end), 0);

  // An entry naming a file outside the folder removes nothing there.
  writeText(path("outside.txt"), "keep");
  // Put straight into the return's list, because addFile would copy the document into the folder
  // under its plain name. From "attachments" the path leads to the outside.txt just written.
  e->current().attachments.push_back({"../outside.txt", "", ""});
  ASSERT_TRUE(dialog.generateList());
  select(dialog.table(), "../outside.txt");
  // Index 2 is this entry, after the two receipts. The file does exist, yet it is reported missing
  // because it lies outside the attachment folder.
  EXPECT_EQ(dialog.status(dialog.rows()[2]), "File missing");
  const std::size_t questions = platform.alerts.size();
  dialog.deleteSelected();
  EXPECT_EQ(platform.alerts.size(), questions);  // no question for it
  EXPECT_TRUE(fs::exists(path("outside.txt")));
  // The entry itself is dropped, from three to two, while the file it named stays.
  EXPECT_EQ(e->current().attachments.size(), 2u);

  // Delete asks, removes the copy and the entry.
  select(dialog.table(), "receipt.pdf");
  platform.answer(AnswerYes);
  dialog.deleteSelected();
  EXPECT_EQ(platform.alerts.back(), path("attachments/receipt.pdf") + " will be permanently deleted.");
  EXPECT_FALSE(fs::exists(path("attachments/receipt.pdf")));
  ASSERT_EQ(e->current().attachments.size(), 1u);
  // The remaining copy keeps its name; it does not move up to the one just freed.
  EXPECT_EQ(e->current().attachments[0].fileName, "receipt-1.pdf");
  EXPECT_TRUE(fs::exists(receipt));  // the document itself stays
}

TEST_F(FileDialogsTest, CommandsShowTheSheetsOverTheWindow) {
  saveReturn("Smith.X17", "Ann", "123-456-782");
  // Declared before the commands, so the parent window outlives the object that was given its
  // address.
  QWidget window;
  FileCommands commands(*e, *book, &window);
  commands.openReturn();
  EXPECT_TRUE(commands.openDialog().isVisible());
  // The test calls neither loadReturnList nor generateList here; the command fills the table
  // itself.
  EXPECT_EQ(commands.openDialog().table()->rowCount(), 1);
  commands.openDialog().done(1);

  // Attachments need a saved return.
  e->setFieldValue("Zoe", "first_name", "ID", 0, 0);
  e->saved = false;
  commands.attachments();
  EXPECT_EQ(platform.alerts.back(), "Please first save the tax return.");

  // Save of a return without a file shows the save sheet with its name.
  commands.save();
  EXPECT_TRUE(commands.saveDialog().isVisible());
  EXPECT_EQ(commands.saveDialog().fileNameBox()->text().toStdString(), book->defaultFileName());
  commands.saveDialog().done(1);
}

// After an open that left an amount empty, File > Save and adding an
// attachment show the save sheet instead of writing over the file; the name
// typed there takes the return, and the file opened stays as it was.
TEST_F(FileDialogsTest, SavesAfterAPartialOpenAskForAName) {
  ASSERT_TRUE(book->newTaxFile());
  e->setFieldValue("Ann", "first_name", "ID", 0, 0);
  e->tp(0).addForm("T4");
  e->setFieldValue("52000", "box14", "T4", 0, 0);
  ASSERT_TRUE(book->saveTaxFileLocal(path("Smith.X17")));
  std::ifstream in(path("Smith.X17"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The amount as the file stores it, with group comma and two decimals; the trailing "<" ends the
  // match right after it.
  const std::string box14 = "name=\"box14\" type=\"0\">52,000.00<";
  const auto at = text.find(box14);
  ASSERT_NE(at, std::string::npos);
  // The last 10 characters of the match are "52,000.00<". Stepping back 10 from its end lands on
  // the "5", and replacing 9 leaves the "<" in place, so the file stays well formed and only the
  // amount is unreadable.
  text.replace(at + box14.size() - 10, 9, "fifty-two thousand");
  writeText(path("Smith.X17"), text);
  // Reads the disk afresh at each call, so a later write would show up against the text kept
  // above.
  auto file = [this](const std::string& name) {
    std::ifstream f(path(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  };

  QWidget window;
  FileCommands commands(*e, *book, &window);
  // The open succeeds in spite of the unreadable amount: the field is left empty and the rest is
  // loaded.
  ASSERT_TRUE(commands.openPath(QString::fromStdString(path("Smith.X17"))));
  EXPECT_EQ(e->getDisp("box14", "T4", 0, 0), "");
  commands.save();
  EXPECT_TRUE(commands.saveDialog().isVisible());
  // Never the file the open said to keep; the next free name after that.
  EXPECT_EQ(commands.saveDialog().fileNameBox()->text().toStdString(), "Smith (partial).X17");
  commands.saveDialog().done(1);
  // Occupies the first proposed name, so the next proposal has to move on to "(partial 2)".
  writeText(path("Smith (partial).X17"), "taken");
  commands.save();
  EXPECT_EQ(commands.saveDialog().fileNameBox()->text().toStdString(), "Smith (partial 2).X17");
  commands.saveDialog().done(1);
  fs::remove(path("Smith (partial).X17"));
  EXPECT_EQ(file("Smith.X17"), text);

  const std::string receipt = elsewhere.path().toStdString() + "/receipt.pdf";
  writeText(receipt, "%PDF receipt");
  // Built apart from the commands, yet the save that adding a file calls for comes up on their
  // save sheet.
  AttachmentsDialog attachments(*e, *book);
  ASSERT_TRUE(attachments.generateList());
  platform.answerPanel(receipt);
  attachments.addFile();
  EXPECT_TRUE(commands.saveDialog().isVisible());
  EXPECT_EQ(file("Smith.X17"), text);

  commands.saveDialog().fileNameBox()->setText(QStringLiteral("Smith-2"));
  commands.saveDialog().mainAction();
  EXPECT_EQ(book->taxFileName, path("Smith-2.X17"));
  // The entry added before the name was chosen is part of the new file, so giving the name
  // completes the interrupted save.
  EXPECT_NE(file("Smith-2.X17").find("receipt.pdf"), std::string::npos);
  EXPECT_EQ(file("Smith.X17"), text);
  EXPECT_TRUE(e->saved);
}

}  // namespace
}  // namespace qbl
