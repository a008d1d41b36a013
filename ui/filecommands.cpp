/*
 * Turns menu commands into calls on the workbook and into sheets over the main window. A command
 * first has the page commit the field being edited and stops if that is refused. It then loads the
 * list the sheet needs, fills the sheet and opens it without waiting; the outcome comes back as a
 * signal of the sheet, which is passed on here to the main window. The sheets are built on first
 * use and kept, so their connections are made once.
 */
#include "ui/filecommands.h"

#include <QLineEdit>
#include <QWidget>

#include "engine/engine.h"
#include "files/workbook.h"
#include "ui/filedialogs.h"

namespace qbl {

FileCommands::FileCommands(Engine& engine, files::WorkBook& book, QWidget* window)
    : QObject(window), e_(engine), book_(book), window_(window) {
  // Save of a return without a file, and Yes to the unsaved-changes question
  // for one, show the save sheet.
  book_.saveAsTaxFile = [this] { showSave(); };
}

// The hook set in the constructor captures this object, and the workbook is held by reference and
// may live on, so the hook must not stay behind.
FileCommands::~FileCommands() {
  if (book_.saveAsTaxFile) book_.saveAsTaxFile = nullptr;
}

ReturnListDialog& FileCommands::openDialog() {
  if (!open_) {
    open_ = std::make_unique<ReturnListDialog>(ReturnListDialog::Kind::Open, e_, book_, window_);
    connect(open_.get(), &ReturnListDialog::returnOpened, this, [this] {
      emit returnsChanged();
      titleMaybeChanged();
    });
  }
  return *open_;
}

ReturnListDialog& FileCommands::saveDialog() {
  if (!save_) {
    save_ = std::make_unique<ReturnListDialog>(ReturnListDialog::Kind::Save, e_, book_, window_);
    connect(save_.get(), &ReturnListDialog::returnSaved, this, [this] {
      // The ReFILE step may have marked the returns "Ready".
      emit returnsSaved();
      titleMaybeChanged();
    });
  }
  return *save_;
}

ReturnListDialog* FileCommands::openSaveSheet() const { return save_ && save_->isVisible() ? save_.get() : nullptr; }

ReturnListDialog& FileCommands::carryForwardDialog() {
  if (!carry_) {
    carry_ = std::make_unique<ReturnListDialog>(ReturnListDialog::Kind::CarryForward, e_, book_, window_);
    connect(carry_.get(), &ReturnListDialog::carriedForward, this, [this] { emit returnsChanged(); });
  }
  return *carry_;
}

FamilyDialog& FileCommands::familyDialog() {
  if (!family_) {
    family_ = std::make_unique<FamilyDialog>(e_, book_, window_);
    connect(family_.get(), &FamilyDialog::returnOpened, this, [this] {
      emit returnsChanged();
      titleMaybeChanged();
    });
    connect(family_.get(), &FamilyDialog::dependantAdded, this,
            [this](int copy) { emit showFormRequested(QStringLiteral("S5A"), copy); });
  }
  return *family_;
}

AttachmentsDialog& FileCommands::attachmentsDialog() {
  if (!attachments_) attachments_ = std::make_unique<AttachmentsDialog>(e_, book_, window_);
  return *attachments_;
}

bool FileCommands::commit() { return !commitEdit || commitEdit(); }

void FileCommands::titleMaybeChanged() { emit titleChanged(QString::fromStdString(book_.windowTitle)); }

void FileCommands::newReturn() {
  if (!commit()) return;
  startNew({}, {});
}

void FileCommands::newChildReturn() {
  if (!commit()) return;
  const std::string sin = e_.getText("SIN", "ID");
  if (sin.empty()) {
    e_.MsgBox("First enter SIN on form ID.");
    return;
  }
  // The person shown is parent 1 on the taxpayer's return, parent 2 on the spouse's.
  std::string parents[2];
  // The index is the person's place: with currTaxpayer 1 the SIN goes to parents[1], and the other
  // person's, if entered, to the remaining slot. With one person the other slot stays empty.
  parents[e_.currTaxpayer] = sin;
  if (e_.taxpayerNumber == 2) {
    const std::string other = e_.getText("SIN", "ID", 0, e_.getSpouse());
    if (!other.empty()) parents[e_.getSpouse()] = other;
  }
  startNew(parents[0], parents[1]);
}

void FileCommands::newSiblingReturn() {
  if (!commit()) return;
  // One parent's SIN is enough; both are passed on as they stand, so an empty one stays empty.
  const std::string p1 = e_.getText("parent1_SIN", "ID"), p2 = e_.getText("parent2_SIN", "ID");
  if (p1.empty() && p2.empty()) {
    e_.MsgBox("First enter SIN on form ID.");
    return;
  }
  startNew(p1, p2);
}

// The workbook asks about unsaved changes and forgets the file, so the next
// Save asks for a name.
void FileCommands::startNew(const std::string& parent1SIN, const std::string& parent2SIN) {
  if (!book_.newTaxFile(parent1SIN, parent2SIN)) return;
  emit returnsChanged();
  titleMaybeChanged();
}

void FileCommands::openReturn() {
  if (!commit()) return;
  book_.loadReturnList();
  ReturnListDialog& d = openDialog();
  d.generateList();
  d.open();
}

bool FileCommands::openPath(const QString& path) {
  // The commit comes first so that a value still being typed is in the return before the workbook
  // asks about unsaved changes.
  if (!commit() || !book_.checkSaved() || path.isEmpty()) return false;
  const bool opened = book_.openTaxFile(path.toStdString());
  // Sent on failure too, because a failed open leaves an untitled return in place of the old ones.
  emit returnsChanged();
  titleMaybeChanged();
  return opened;
}

void FileCommands::save() {
  if (!commit()) return;
  // For a return without a file this comes back through saveAsTaxFile to showSave(), which does
  // not wait for the sheet; the title then changes when the sheet reports returnSaved.
  book_.saveTaxFile();
  titleMaybeChanged();
}

void FileCommands::showSave() {
  book_.loadReturnList();
  ReturnListDialog& d = saveDialog();
  d.fileNameBox()->setText(QString::fromStdString(book_.proposedFileName(book_.folders.returnFolder)));
  d.generateList();
  d.open();
}

void FileCommands::saveAs() {
  if (!commit()) return;
  showSave();
}

void FileCommands::saveReFile() {
  if (!commit()) return;
  book_.loadReturnList();
  ReturnListDialog& d = saveDialog();
  // Set before the sheet opens: its Save button then marks the returns "Ready" before writing
  // them.
  d.reFile = true;
  d.fileNameBox()->setText(QString::fromStdString(book_.folders.reFileName(book_.taxFileName)));
  d.generateList();
  d.open();
}

void FileCommands::carryForward() {
  if (!commit()) return;
  book_.loadReturnListPrior();
  ReturnListDialog& d = carryForwardDialog();
  d.generateList();
  d.open();
}

void FileCommands::family() {
  if (!commit()) return;
  book_.loadReturnList();
  FamilyDialog& d = familyDialog();
  // generateList() searches by the SIN in this box, so the box is filled first.
  d.sinBox()->setText(QString::fromStdString(e_.getDisp("SIN", "ID", 0, e_.currTaxpayer)));
  d.generateList();
  d.open();
}

void FileCommands::attachments() {
  if (!commit()) return;
  if (!e_.saved) {
    e_.MsgBox("Please first save the tax return.");
    return;
  }
  AttachmentsDialog& d = attachmentsDialog();
  d.generateList();
  d.open();
}

}  // namespace qbl
