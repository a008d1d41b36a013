// The sheets of the File menu: open, save and carry forward over a return
// folder's list, the family of a SIN, and the attachments of the return shown.
// Every message and question goes through the engine's platform.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QStringList>

#include "engine/taxpayer.h"
#include "files/returnlist.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qbl {

class Engine;
namespace files {
class WorkBook;
}

// A table of rows whose cells are texts by column identifier; each row keeps
// its index in the dialog's rows, so sorting by a column leaves them in place.
class RowTable {
 public:
  RowTable(QTableWidget* table, QStringList identifiers) : table_(table), ids_(std::move(identifiers)) {}
  void fill(int rowCount, const std::function<std::string(int row, const std::string& id)>& cell);
  // The dialog's row of the selected table row, or -1.
  int selectedRow() const;
  // The dialog's row of a table row, or -1.
  int rowAt(int tableRow) const;
  QTableWidget* table() const { return table_; }

 private:
  QTableWidget* table_;
  QStringList ids_;
};

// The three dialogs over a return list.
class ReturnListDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Kind { Open, Save, CarryForward };
  ReturnListDialog(Kind kind, Engine& engine, files::WorkBook& book, QWidget* parent = nullptr);

  // Copies the list's rows into the table.
  void generateList();
  // The open and carry-forward search: the boxes filter the list.
  void search();
  // Deletes the selected row's file after the question, then lists again.
  void deleteSelected();
  // The main button on the selected row (Save: on the file-name box).
  void mainAction();
  // A double click on a table row (-1: none hit).
  void rowDoubleClicked(int tableRow);
  // Browse: a folder, then the list again.
  void browse();

  // Save dialog: the ReFILE flag (set for File > Save ReFILE, cleared by Save).
  bool reFile = false;
  // How Browse picks a folder; replaceable for tests.
  std::function<std::optional<std::string>(const std::string& start)> chooseFolder;

  Kind kind() const { return kind_; }
  const std::vector<ReturnAttr>& rows() const { return rows_; }
  QTableWidget* table() const { return rowTable_.table(); }
  QLineEdit* fileNameBox() const { return txtFileName_; }
  QLineEdit* sinBox() const { return txtSIN_; }
  QLineEdit* firstNameBox() const { return txtFirstName_; }
  QLineEdit* lastNameBox() const { return txtLastName_; }
  QLineEdit* dcnBox() const { return txtDCN_; }
  QLabel* folderLabel() const { return txtFolderPath_; }

  // The column identifiers of each dialog.
  static QStringList columns(Kind kind);

 signals:
  // A return file was opened, or carried forward into the return shown.
  void returnOpened();
  void returnSaved();
  void carriedForward();

 protected:
  // The save sheet opens with the keyboard in its name box, the name selected:
  // a name typed at once replaces it.
  void showEvent(QShowEvent* event) override;

 private:
  const std::vector<ReturnAttr>& list() const;
  const std::string& folder() const;
  void reloadList();
  void openRow(int row);
  bool save(bool fromDoubleClick);
  void carryRow(int row);

  Kind kind_;
  Engine& e_;
  files::WorkBook& book_;
  std::vector<ReturnAttr> rows_;
  QLabel* txtFolderPath_ = nullptr;
  QLineEdit *txtSIN_ = nullptr, *txtFirstName_ = nullptr, *txtLastName_ = nullptr, *txtFileName_ = nullptr,
            *txtDCN_ = nullptr;
  RowTable rowTable_;
};

class FamilyDialog : public QDialog {
  Q_OBJECT
 public:
  FamilyDialog(Engine& engine, files::WorkBook& book, QWidget* parent = nullptr);

  // Lists the family of the SIN in the box.
  void generateList();
  // Adds the selected row's person as a dependant of the return shown.
  void addDependent();
  // Opens the selected row's file; refreshes the dependants of "S5A".
  void openSelected();
  // A double click opens that row's file, without the dependants' refresh.
  void rowDoubleClicked(int tableRow);

  const std::vector<ReturnAttr>& rows() const { return rows_; }
  QLineEdit* sinBox() const { return txtSIN_; }
  QTableWidget* table() const { return rowTable_.table(); }
  static QStringList columns();

 signals:
  void returnOpened();
  // A dependant was added: show that copy of "S5A".
  void dependantAdded(int copy);

 private:
  void openRow(int row, bool refresh);
  Engine& e_;
  files::WorkBook& book_;
  std::vector<ReturnAttr> rows_;
  QLineEdit* txtSIN_ = nullptr;
  RowTable rowTable_;
};

class AttachmentsDialog : public QDialog {
  Q_OBJECT
 public:
  AttachmentsDialog(Engine& engine, files::WorkBook& book, QWidget* parent = nullptr);

  // Settles the attachments folder and lists the return's attachments; false
  // (rows kept) when no folder could be had.
  bool generateList();
  // Add: a file from the platform's open panel, copied into the folder; the
  // returns are saved at once.
  void addFile();
  void openSelected();
  void rowDoubleClicked(int tableRow);
  void deleteSelected();

  const std::string& attachmentFolder() const { return attachmentFolder_; }
  const std::vector<AttachmentAttr>& rows() const { return rows_; }
  QTableWidget* table() const { return rowTable_.table(); }
  // The status of a row: "File missing", "File Changed", "Orig File missing",
  // "Orig File Changed" or "".
  std::string status(const AttachmentAttr& a) const;
  static QStringList columns();

 private:
  void openRow(int row);
  Engine& e_;
  files::WorkBook& book_;
  std::string attachmentFolder_;
  std::vector<AttachmentAttr> rows_;
  RowTable rowTable_;
};

}  // namespace qbl
