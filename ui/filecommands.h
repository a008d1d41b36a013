// The File menu's return-file commands over the workbook and its sheets:
// New (also a child's or a sibling's return), Open, Save, Save As, Save
// ReFILE, Carry Forward, Family and Attachments.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QString>

class QWidget;

namespace qbl {

class AttachmentsDialog;
class Engine;
class FamilyDialog;
class ReturnListDialog;
namespace files {
class WorkBook;
}

class FileCommands : public QObject {
  Q_OBJECT
 public:
  // The sheets open over `window`.
  FileCommands(Engine& engine, files::WorkBook& book, QWidget* window);
  ~FileCommands() override;

  // Has the page commit the field being edited; false stops the command
  // (a refused value). Unset: nothing to commit.
  std::function<bool()> commitEdit;

  ReturnListDialog& openDialog();
  ReturnListDialog& saveDialog();
  // The save sheet while it is open (a save of a return with no file yet,
  // Save As, Save for ReFILE), else none.
  ReturnListDialog* openSaveSheet() const;
  ReturnListDialog& carryForwardDialog();
  FamilyDialog& familyDialog();
  AttachmentsDialog& attachmentsDialog();

 public slots:
  void newReturn();
  // A new return for a child of the person shown (and of the spouse), or for
  // a sibling: the parents' SINs go into its "ID".
  void newChildReturn();
  void newSiblingReturn();
  void openReturn();
  // A return file named from outside the menus (the command line, the
  // desktop): the workbook's open with its unsaved-changes question. False
  // when cancelled, with no path, or when the file failed (which leaves an
  // untitled return).
  bool openPath(const QString& path);
  void save();
  void saveAs();
  void saveReFile();
  void carryForward();
  void family();
  void attachments();

 signals:
  // The returns were replaced or changed from outside the editor (New, Open,
  // Carry Forward): the form list and the page shown must be rebuilt.
  void returnsChanged();
  // The returns went to a file (Save As, Save ReFILE): they are the same
  // returns, perhaps with their ReFILE marks set.
  void returnsSaved();
  // The window title changed (the workbook's windowTitle).
  void titleChanged(const QString& title);
  // A form copy to show, after a dependant was added.
  void showFormRequested(const QString& form, int copy);

 private:
  bool commit();
  void startNew(const std::string& parent1SIN, const std::string& parent2SIN);
  void showSave();
  void titleMaybeChanged();

  Engine& e_;
  files::WorkBook& book_;
  QWidget* window_;
  std::unique_ptr<ReturnListDialog> open_, save_, carry_;
  std::unique_ptr<FamilyDialog> family_;
  std::unique_ptr<AttachmentsDialog> attachments_;
};

}  // namespace qbl
