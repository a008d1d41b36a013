// The File menu's return-file commands over the workbook and its sheets:
// New, Open, Save, Save As, Save ReFILE, Carry Forward, Family and Attachments.
#pragma once

#include <functional>
#include <memory>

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
  ReturnListDialog& carryForwardDialog();
  FamilyDialog& familyDialog();
  AttachmentsDialog& attachmentsDialog();

 public slots:
  void newReturn();
  void openReturn();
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
  // The window title changed (the workbook's windowTitle).
  void titleChanged(const QString& title);
  // A form copy to show, after a dependant was added.
  void showFormRequested(const QString& form, int copy);

 private:
  bool commit();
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
