/*
 * Shows the lists of return files, of a family's returns and of a return's attachments, and acts
 * on the row picked. Each dialog keeps the rows it displays in rows_, and RowTable stores a row's
 * index in its table items, so a pick still finds its row after the user has sorted the table. The
 * return and family lists show what the workbook loaded before: the caller reloads its list, then
 * calls generateList(), then opens the dialog. Opening or carrying forward a file closes the sheet
 * first and reports success by a signal.
 */
#include "ui/filedialogs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "engine/engine.h"
#include "files/family.h"
#include "files/folders.h"
#include "files/ownermode.h"
#include "files/workbook.h"

namespace qbl {

namespace fs = std::filesystem;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& text) { return text.toStdString(); }

// Cells can't be edited and one whole row is selected at a time, which is what lets selectedRow()
// take the first selected item for the row.
QTableWidget* makeTable(QWidget* parent, const QStringList& headers) {
  auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  t->setHorizontalHeaderLabels(headers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->verticalHeader()->setVisible(false);
  t->horizontalHeader()->setStretchLastSection(true);
  return t;
}

QPushButton* button(QHBoxLayout* row, QWidget* parent, const char* title) {
  auto* b = new QPushButton(QString::fromLatin1(title), parent);
  // Return presses a dialog's auto-default button; with that off, Return in a search or name box
  // does not set off a button such as Browse.
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}

QLineEdit* searchBox(QHBoxLayout* row, QWidget* parent, const char* label) {
  row->addWidget(new QLabel(QString::fromLatin1(label), parent));
  auto* box = new QLineEdit(parent);
  row->addWidget(box);
  return box;
}

std::optional<std::string> pickFolder(QWidget* parent, const std::string& start) {
  const QString chosen = QFileDialog::getExistingDirectory(parent, QString(), q(start));
  if (chosen.isEmpty()) return std::nullopt;
  return s(chosen);
}

// Links are not followed, so a symbolic link does not count as a regular file even when it leads
// to one.
bool isRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

// Links are not followed, so a link whose target is gone still counts as present, and save() asks
// before replacing it.
bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Fills the first %@ only: with /r/a.txt, "%@ will be permanently deleted." becomes "/r/a.txt will
// be permanently deleted." A %@ within the path itself stays as it is.
std::string replaceAt(std::string text, const std::string& with) {
  if (const std::size_t at = text.find("%@"); at != std::string::npos) text.replace(at, 2, with);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- RowTable

void RowTable::fill(int rowCount, const std::function<std::string(int row, const std::string& id)>& cell) {
  // The table's own setting is put back at the end; turning sorting on again sorts the filled
  // table at once by the column chosen in its header.
  const bool sorting = table_->isSortingEnabled();
  table_->setSortingEnabled(false);  // rows land where they are put
  table_->clearContents();
  table_->setRowCount(rowCount);
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < ids_.size(); ++c) {
      auto* item = new QTableWidgetItem(q(cell(r, s(ids_[c]))));
      // The index into the dialog's rows travels with the item: if sorting puts data row 4 at the
      // top, rowAt(0) gives 4.
      item->setData(Qt::UserRole, r);
      table_->setItem(r, c, item);
    }
  table_->setSortingEnabled(sorting);
}

// Turns a position on screen into an index of the rows last filled in; -1 stands for a position
// outside the table or without an item.
int RowTable::rowAt(int tableRow) const {
  if (tableRow < 0 || tableRow >= table_->rowCount()) return -1;
  const QTableWidgetItem* item = table_->item(tableRow, 0);
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

int RowTable::selectedRow() const {
  const QList<QTableWidgetItem*> chosen = table_->selectedItems();
  return chosen.isEmpty() ? -1 : rowAt(chosen.front()->row());
}

// ---------------------------------------------------------------- return lists

QStringList ReturnListDialog::columns(Kind kind) {
  // These texts are both the headers and the ids that generateList() passes to returnListCell(),
  // so header and cell lookup must change together. The save sheet's "ReFile" is a different id
  // from the "ReFILE" of the other kinds.
  return {QStringLiteral("SIN"),   QStringLiteral("First Name"),
          QStringLiteral("Last Name"),
          QStringLiteral("File Name"),
          QStringLiteral("Modified"),
          QStringLiteral("Jt"),
          QStringLiteral("T1013"), QStringLiteral("Efile"),
          QStringLiteral("T1135"), QStringLiteral("PAD"),
          QStringLiteral("AFR"),   QStringLiteral("ExpNOA"),
          kind == Kind::Save ? QStringLiteral("ReFile") : QStringLiteral("ReFILE"),
          QStringLiteral("Atts."), QStringLiteral("DCN")};
}

ReturnListDialog::ReturnListDialog(Kind kind, Engine& engine, files::WorkBook& book, QWidget* parent)
    : QDialog(parent),
      kind_(kind),
      e_(engine),
      book_(book),
      rowTable_(makeTable(this, columns(kind)), columns(kind)) {
  setWindowTitle(kind == Kind::Open    ? QStringLiteral("Open")
                 : kind == Kind::Save ? QStringLiteral("Save")
                                      : QStringLiteral("Carry Forward"));
  setModal(true);
  chooseFolder = [this](const std::string& start) { return pickFolder(this, start); };
  auto* layout = new QVBoxLayout(this);
  auto* folderRow = new QHBoxLayout;
  txtFolderPath_ = new QLabel(this);
  folderRow->addWidget(txtFolderPath_, 1);
  QPushButton* browseButton = button(folderRow, this, "Browse...");
  layout->addLayout(folderRow);
  // The save sheet gets no search boxes; search() tests txtSIN_ for that, and txtFileName_ is
  // there the box for the new name.
  if (kind != Kind::Save) {
    auto* boxes = new QHBoxLayout;
    txtSIN_ = searchBox(boxes, this, "SIN");
    txtFirstName_ = searchBox(boxes, this, "First Name");
    txtLastName_ = searchBox(boxes, this, "Last Name");
    txtFileName_ = searchBox(boxes, this, "File Name");
    txtDCN_ = searchBox(boxes, this, "DCN");
    QPushButton* searchButton = button(boxes, this, "Search");
    connect(searchButton, &QPushButton::clicked, this, [this] { search(); });
    layout->addLayout(boxes);
  }
  table()->setSortingEnabled(true);
  layout->addWidget(table(), 1);
  auto* buttons = new QHBoxLayout;
  if (kind == Kind::Save) {
    buttons->addWidget(new QLabel(QStringLiteral("File Name"), this));
    txtFileName_ = new QLineEdit(this);
    buttons->addWidget(txtFileName_, 1);
    // Return in the name box saves, as the Save button does.
    connect(txtFileName_, &QLineEdit::returnPressed, this, [this] { mainAction(); });
  } else {
    buttons->addStretch(1);
  }
  QPushButton* deleteButton = button(buttons, this, "Delete");
  QPushButton* closeButton = button(buttons, this, "Close");
  QPushButton* mainButton = button(buttons, this,
                                   kind == Kind::Open   ? "Open"
                                   : kind == Kind::Save ? "Save"
                                                        : "Carry Forward");
  layout->addLayout(buttons);
  resize(900, 480);

  connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { deleteSelected(); });
  // Close and the actions end with the same result 1, so the result does not tell what was done;
  // the signals do.
  connect(closeButton, &QPushButton::clicked, this, [this] { done(1); });
  connect(mainButton, &QPushButton::clicked, this, [this] { mainAction(); });
  connect(table(), &QTableWidget::cellClicked, this, [this](int tableRow, int) {
    const int row = rowTable_.rowAt(tableRow);
    // A click in the save sheet offers that row's file name for reuse; save() still asks before
    // replacing the file.
    if (kind_ == Kind::Save && row >= 0) txtFileName_->setText(q(rows_[static_cast<std::size_t>(row)].fileName));
  });
  connect(table(), &QTableWidget::cellDoubleClicked, this, [this](int tableRow, int) { rowDoubleClicked(tableRow); });
}

void ReturnListDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (kind_ != Kind::Save) return;
  txtFileName_->setFocus(Qt::OtherFocusReason);
  txtFileName_->selectAll();
}

const std::vector<ReturnAttr>& ReturnListDialog::list() const {
  return kind_ == Kind::CarryForward ? book_.returnListPrior.rows() : book_.returnList.rows();
}

const std::string& ReturnListDialog::folder() const {
  return kind_ == Kind::CarryForward ? book_.folders.returnFolderPrior : book_.folders.returnFolder;
}

// Shows the whole loaded list, which also drops an earlier search. rows_ is a copy, so the indexes
// held by the table stay right even if the workbook reloads its list.
void ReturnListDialog::generateList() {
  txtFolderPath_->setText(q(folder()));
  rows_ = list();
  rowTable_.fill(static_cast<int>(rows_.size()), [this](int r, const std::string& id) {
    return returnListCell(rows_[static_cast<std::size_t>(r)], id);
  });
}

void ReturnListDialog::search() {
  if (!txtSIN_) return;
  const ReturnSearch boxes{s(txtSIN_->text()), s(txtFirstName_->text()), s(txtLastName_->text()),
                           s(txtFileName_->text()), s(txtDCN_->text())};
  // Filters the full list, not the rows shown, so a new search can bring back rows the last one
  // left out. The indexes are renumbered: if list entries 2 and 5 match, they become rows 0 and 1.
  rows_.clear();
  for (const ReturnAttr& row : list())
    if (matchesSearch(row, boxes)) rows_.push_back(row);
  rowTable_.fill(static_cast<int>(rows_.size()), [this](int r, const std::string& id) {
    return returnListCell(rows_[static_cast<std::size_t>(r)], id);
  });
}

void ReturnListDialog::reloadList() {
  if (kind_ == Kind::CarryForward)
    book_.loadReturnListPrior();
  else
    book_.loadReturnList();
  generateList();
}

void ReturnListDialog::deleteSelected() {
  const int row = rowTable_.selectedRow();
  if (row < 0) return;
  const std::string& name = rows_[static_cast<std::size_t>(row)].fileName;
  // A name that isPlainFileName() refuses is not joined to the folder, and nothing is deleted.
  if (!isPlainFileName(name)) return;
  const std::string path = folder() + "/" + name;
  if (e_.getMsgBox(replaceAt("%@ will be permanently deleted.", path)) != AnswerYes) return;
  std::error_code ec;
  fs::remove(path, ec);  // a file that stays is listed again
  reloadList();
}

// Saving goes by the name box and needs no selected row; the other kinds do nothing until a row is
// selected.
void ReturnListDialog::mainAction() {
  if (kind_ == Kind::Save) {
    save(false);
    return;
  }
  const int row = rowTable_.selectedRow();
  if (row < 0) return;
  if (kind_ == Kind::Open)
    openRow(row);
  else
    carryRow(row);
}

void ReturnListDialog::rowDoubleClicked(int tableRow) {
  const int row = rowTable_.rowAt(tableRow);
  if (row < 0) return;
  switch (kind_) {
    case Kind::Open:
      openRow(row);
      break;
    case Kind::Save:
      // The click before it put the row's name into the box.
      txtFileName_->setText(q(rows_[static_cast<std::size_t>(row)].fileName));
      save(true);
      break;
    case Kind::CarryForward:
      carryRow(row);
      break;
  }
}

// The sheet closes first, so anything the workbook asks comes after it has gone. A false result
// from the workbook sends no signal. carryRow() keeps the same order.
void ReturnListDialog::openRow(int row) {
  const std::string name = rows_[static_cast<std::size_t>(row)].fileName;
  done(1);
  if (book_.openListedReturn(name, true)) emit returnOpened();
}

// Makes its checks while the sheet is still open, so a refused name, a missing folder or a No to
// replacing leaves the user in it to try again. After done(1) it sets the marks, writes, and then
// takes over the new file name.
bool ReturnListDialog::save(bool fromDoubleClick) {
  const ReturnFileName typed = returnFileNameFor(s(txtFileName_->text()));
  if (!typed.ok()) {
    e_.MsgBox(typed.error);
    return false;
  }
  const std::string& folder = book_.folders.returnFolder;
  if (folder.empty()) {
    e_.MsgBox("First browse to return folder before saving the file.");
    return false;
  }
  const std::string path = folder + "/" + typed.name;
  book_.folders.rememberStartingDirectory(path);
  if (exists(path) && !book_.replaceConfirmed(path, typed.name)) return false;
  done(1);
  // The marks are set before the write so that the file contains them, for both persons when the
  // return has two. Clearing the XML and its time stamp drops what was stored there before. A
  // double-click saves without this step.
  if (reFile && !fromDoubleClick) {
    reFile = false;
    for (int r = 0; r < (e_.taxpayerNumber == 2 ? 2 : 1); ++r) {
      e_.setFieldValue("Ready", "ReFile", "ID", 0, r);
      e_.tp(r).ReFileXML.clear();
      e_.tp(r).ReFileTimeStamp.clear();
    }
  }
  // A write that failed has shown its alert; the returns keep their old file.
  if (!book_.saveTaxFileLocal(path)) return false;
  book_.changeFileName(path);
  book_.taxFileSaved = true;
  emit returnSaved();
  return true;
}

void ReturnListDialog::carryRow(int row) {
  const std::string name = rows_[static_cast<std::size_t>(row)].fileName;
  done(1);
  if (book_.carryForward.carryForwardFile(book_.folders, name)) emit carriedForward();
}

void ReturnListDialog::browse() {
  if (!chooseFolder) return;
  const FilePanelRequest start = book_.folders.folderPanel(kind_ == Kind::CarryForward);
  // Cancelling gives no value; that too is passed on to the folders object, and the list is read
  // again either way.
  const std::optional<std::string> chosen = chooseFolder(start.directory);
  if (kind_ == Kind::CarryForward)
    book_.folders.priorFolderChosen(chosen);
  else
    book_.folders.returnFolderChosen(chosen);
  reloadList();
}

// ---------------------------------------------------------------- family

QStringList FamilyDialog::columns() {
  // generateList() compares these texts to pick each cell, so the two must match exactly; an
  // unmatched one leaves its column blank.
  return {QStringLiteral("SIN"),      QStringLiteral("First Name"), QStringLiteral("Last Name"),
          QStringLiteral("File Name"), QStringLiteral("Modified"),   QStringLiteral("Joint"),
          QStringLiteral("Age"),      QStringLiteral("Net Income"), QStringLiteral("Curr"),
          QStringLiteral("Dependent")};
}

FamilyDialog::FamilyDialog(Engine& engine, files::WorkBook& book, QWidget* parent)
    : QDialog(parent), e_(engine), book_(book), rowTable_(makeTable(this, columns()), columns()) {
  setWindowTitle(QStringLiteral("Family"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  txtSIN_ = searchBox(top, this, "SIN");
  QPushButton* showButton = button(top, this, "Show Family");
  layout->addLayout(top);
  table()->setSortingEnabled(true);
  layout->addWidget(table(), 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* dependentButton = button(buttons, this, "Dependent");
  QPushButton* closeButton = button(buttons, this, "Close");
  QPushButton* openButton = button(buttons, this, "Open");
  layout->addLayout(buttons);
  resize(820, 420);
  connect(showButton, &QPushButton::clicked, this, [this] { generateList(); });
  connect(dependentButton, &QPushButton::clicked, this, [this] { addDependent(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { done(1); });
  connect(openButton, &QPushButton::clicked, this, [this] { openSelected(); });
  connect(table(), &QTableWidget::cellDoubleClicked, this, [this](int tableRow, int) { rowDoubleClicked(tableRow); });
}

void FamilyDialog::generateList() {
  rows_.clear();
  // Searches the return list as loaded, without reading the folder again. A message does not stop
  // the fill: the rows that came with it are shown.
  const Family family = findFamily(book_.returnList.rows(), s(txtSIN_->text()));
  if (!family.message.empty()) e_.MsgBox(family.message);
  rows_ = family.rows;
  const std::string box = s(txtSIN_->text());
  // box can be captured by reference because fill() calls the function before it returns and keeps
  // no copy.
  rowTable_.fill(static_cast<int>(rows_.size()), [this, &box](int r, const std::string& id) -> std::string {
    const ReturnAttr& row = rows_[static_cast<std::size_t>(r)];
    if (id == "SIN") return row.SIN;
    if (id == "First Name") return row.firstName;
    if (id == "Last Name") return row.lastName;
    if (id == "File Name") return row.fileName;
    if (id == "Modified") return row.modified;
    if (id == "Joint") return row.joint;
    if (id == "Age") return std::to_string(familyAge(row));
    if (id == "Net Income") return row.netIncome;
    if (id == "Curr") return currentMark(row, box, book_.taxFileName);
    if (id == "Dependent") return dependentMark(e_, row);
    return {};
  });
}

void FamilyDialog::addDependent() {
  const int row = rowTable_.selectedRow();
  if (row < 0) return;
  int copy = 0;
  // An empty text means the dependant was added and copy holds the form copy to show; otherwise
  // the text is the reason, and the dialog stays open.
  const std::string refused = addDependant(e_, rows_[static_cast<std::size_t>(row)], copy);
  if (!refused.empty()) {
    e_.MsgBox(refused);
    return;
  }
  // The return has changed, so it must count as unsaved before the dialog reports the dependant
  // and the form is shown.
  e_.saved = false;
  done(1);
  emit dependantAdded(copy);
}

void FamilyDialog::openSelected() {
  const int row = rowTable_.selectedRow();
  // The button and a double-click differ in the refresh argument passed on to openListedReturn():
  // true here, false from rowDoubleClicked().
  if (row >= 0) openRow(row, true);
}

void FamilyDialog::rowDoubleClicked(int tableRow) {
  const int row = rowTable_.rowAt(tableRow);
  if (row >= 0) openRow(row, false);
}

void FamilyDialog::openRow(int row, bool refresh) {
  const std::string name = rows_[static_cast<std::size_t>(row)].fileName;
  done(1);
  if (book_.openListedReturn(name, refresh)) emit returnOpened();
}

// ---------------------------------------------------------------- attachments

QStringList AttachmentsDialog::columns() {
  return {QStringLiteral("File Name"), QStringLiteral("Timestamp"), QStringLiteral("Orig File Name"),
          QStringLiteral("Status")};
}

AttachmentsDialog::AttachmentsDialog(Engine& engine, files::WorkBook& book, QWidget* parent)
    : QDialog(parent), e_(engine), book_(book), rowTable_(makeTable(this, columns()), columns()) {
  setWindowTitle(QStringLiteral("Attachments"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table(), 1);
  auto* buttons = new QHBoxLayout;
  QPushButton* addButton = button(buttons, this, "Add...");
  QPushButton* deleteButton = button(buttons, this, "Delete");
  buttons->addStretch(1);
  QPushButton* closeButton = button(buttons, this, "Close");
  QPushButton* openButton = button(buttons, this, "Open");
  layout->addLayout(buttons);
  resize(760, 360);
  connect(addButton, &QPushButton::clicked, this, [this] { addFile(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { deleteSelected(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { done(1); });
  connect(openButton, &QPushButton::clicked, this, [this] { openSelected(); });
  connect(table(), &QTableWidget::cellDoubleClicked, this, [this](int tableRow, int) { rowDoubleClicked(tableRow); });
}

// The first failed test decides, with the copy looked at before the original. If the copy has its
// recorded time but the original was edited later, the result is "Orig File Changed"; if the
// original was moved away, it is "Orig File missing". Empty text means both still match the
// recorded time.
std::string AttachmentsDialog::status(const AttachmentAttr& a) const {
  const std::string copy = attachmentFolder_ + "/" + a.fileName;
  if (!isPlainFileName(a.fileName) || !exists(copy)) return "File missing";
  if (fileModifiedText(copy) != a.modified) return "File Changed";
  if (!exists(a.origFileName)) return "Orig File missing";
  if (fileModifiedText(a.origFileName) != a.modified) return "Orig File Changed";
  return {};
}

bool AttachmentsDialog::generateList() {
  // The folder is worked out again on each fill. addFile(), openRow() and deleteSelected() rely on
  // the attachmentFolder_ set here, so this must run before them. On false the table keeps what it
  // showed.
  book_.folders.resolveReturnFolder();
  const std::string& folder = book_.folders.returnFolder;
  if (folder.empty()) {
    e_.MsgBox("Can't find tax return folder.");
    return false;
  }
  attachmentFolder_ = folder + "/attachments";
  // Scanned receipts are the client's as much as the return is.
  if (!files::makeOwnerOnlyFolder(attachmentFolder_)) {
    e_.MsgBox("Error: Create folder failed " + attachmentFolder_);
    return false;
  }
  rows_ = e_.current().attachments;
  rowTable_.fill(static_cast<int>(rows_.size()), [this](int r, const std::string& id) -> std::string {
    const AttachmentAttr& a = rows_[static_cast<std::size_t>(r)];
    if (id == "File Name") return a.fileName;
    if (id == "Timestamp") return a.modified;
    if (id == "Orig File Name") return a.origFileName;
    if (id == "Status") return status(a);
    return {};
  });
  return true;
}

void AttachmentsDialog::addFile() {
  FilePanelRequest request;
  request.title = "Add Attachment";
  if (auto start = e_.platform().defaultText(ReturnFolders::kStartingDirectoryKey)) request.directory = *start;
  if (request.directory.empty())
    if (const char* home = std::getenv("HOME")) request.directory = home;
  const std::optional<std::string> chosen = e_.platform().openPanel(request);
  if (!chosen || attachmentFolder_.empty()) return;
  book_.folders.rememberStartingDirectory(*chosen);
  Taxpayer& t = e_.current();
  const std::size_t before = t.attachments.size();
  t.add_attachment(*chosen, attachmentFolder_);
  if (t.attachments.size() == before) return;
  // Refers into the vector, so it must not be used once pop_back() has removed the entry.
  AttachmentAttr& added = t.attachments.back();
  const std::string copy = attachmentFolder_ + "/" + added.fileName;
  std::error_code ec;
  if (!isRegularFile(copy)) {
    // No copy was made: an entry would name a file that is not there.
    t.attachments.pop_back();
    e_.MsgBox("Error: Copy file failed " + *chosen);
    return;
  }
  // The copy keeps the document's time, so an untouched document shows no change.
  if (const auto when = fs::last_write_time(*chosen, ec); !ec) {
    fs::last_write_time(copy, when, ec);
    // Read back from the copy instead of taken from the original, so the entry agrees with what
    // status() will read from the copy, even if setting the time failed.
    added.modified = fileModifiedText(copy);
  }
  generateList();
  // The entry lives in the return, so the return is saved right away; otherwise the copy could lie
  // in the folder without a saved entry for it.
  book_.saveTaxFile();
}

void AttachmentsDialog::openSelected() {
  const int row = rowTable_.selectedRow();
  if (row >= 0) openRow(row);
}

void AttachmentsDialog::rowDoubleClicked(int tableRow) {
  const int row = rowTable_.rowAt(tableRow);
  if (row >= 0) openRow(row);
}

void AttachmentsDialog::openRow(int row) {
  const std::string name = rows_[static_cast<std::size_t>(row)].fileName;
  done(1);
  if (!isPlainFileName(name)) return;
  e_.platform().openUrl(s(QUrl::fromLocalFile(q(attachmentFolder_ + "/" + name)).toString()));
}

void AttachmentsDialog::deleteSelected() {
  const int row = rowTable_.selectedRow();
  if (row < 0) return;
  const std::string name = rows_[static_cast<std::size_t>(row)].fileName;
  const std::string path = attachmentFolder_ + "/" + name;
  // The question and the removal need a regular file; when the copy is missing, the entry goes
  // without a question. Any answer but Yes keeps both the file and the entry.
  if (isPlainFileName(name) && isRegularFile(path)) {
    if (e_.getMsgBox(replaceAt("%@ will be permanently deleted.", path)) != AnswerYes) return;
    std::error_code ec;
    fs::remove(path, ec);
  }
  e_.current().delete_attachment(name);
  generateList();
}

}  // namespace qbl
