// The source sheet over the main window: in source-list mode the fields a
// calculated field is computed from (help button "Help": the field's help
// page), in change-list mode the ReFILE change list (help button "Details":
// the change log). A double-click or OK jumps to the row chosen.
#pragma once

#include <QDialog>
#include <functional>

#include "editor/sourcelist.h"
#include "ui/helpwindow.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace qbl {

class Engine;
class FieldData;

class SourceListSheet : public QDialog {
  Q_OBJECT
 public:
  SourceListSheet(Engine& engine, QWidget* parent = nullptr);

  // A double-click on a field of the page shown: lists its sources and shows
  // the sheet; false (and nothing shown) when there is nothing to list.
  bool openForField(FieldData& field);
  // The ReFILE change list of the return shown (and of the spouse notes).
  void openChangeList();

  // Where jumps go (the main window); none: rows cannot be jumped to.
  JumpHost* host = nullptr;
  // The help window, made on first use (the main window keeps it).
  std::function<HelpWindow&()> helpWindow;
  HelpFolders folders;

  SourceList& sourceList() { return list_; }
  QListWidget* table() const { return table_; }
  QLabel* label() const { return label_; }
  QPushButton* helpButton() const { return help_; }
  QPushButton* okButton() const { return ok_; }

  // The returns were replaced: rows that point at their fields are dropped.
  void forgetRows();

  // The help page of the field last opened, or "" when its name is unusable.
  QString fieldHelpPath() const;

 private:
  void fill();
  void showSheet();
  void jumpToSelected();
  void helpClicked();

  Engine& engine_;
  SourceList list_;
  QLabel* label_ = nullptr;
  QListWidget* table_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
};

}  // namespace qbl
