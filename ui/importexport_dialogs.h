// The Form menu's import and export of form data ("IO7" files). Export asks
// for the file in a modal save panel; import opens its file panel as a sheet
// over the main window and applies the file when the user has chosen one.
#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace qbl {

class Engine;

class FormTransfer : public QObject {
  Q_OBJECT
 public:
  // `window`: the main window the import panel is a sheet of.
  FormTransfer(Engine& engine, QWidget* window, QString helpDir, QString homeDir = {});

  // Writes the copy shown into a file; true when one was written.
  bool exportShownForm();
  // Opens the import panel and returns at once. After a file has been
  // imported into the copy shown `imported` runs (the window shows the copy
  // again); a cancelled panel or a refused file runs nothing.
  void importIntoShownForm(std::function<void()> imported);

  // The open import panel, while it is open.
  QFileDialog* panel() const { return panel_; }

 signals:
  // The import panel has closed; result 0 after an import, -1 otherwise.
  void importFinished(int result);

 private:
  Engine& engine_;
  QWidget* window_;
  QString helpDir_;
  QString homeDir_;
  QPointer<QFileDialog> panel_;
};

}  // namespace qbl
