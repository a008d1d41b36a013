// The form search sheet: a text field and a two-column list (form, title) of
// the current return's forms that match it; a double-click opens the form,
// and so does Enter: the selected row, or the only one.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "editor/formsearch.h"

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qbl {

class Engine;

class SearchWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SearchWindow(Engine& engine, QWidget* parent = nullptr);

  // The Form menu's "Search Form...": empties the text, builds the list and
  // shows the sheet over its parent window (returns at once).
  void openSheet();
  // Rebuilds the rows from the form list and the text.
  void generateList();

  // Shows a form of the current return, switching it on when needed (the
  // main window's selector). Called after form "ID" has passed its check.
  std::function<void(const std::string& form)> openForm;

  QLineEdit* textField() const { return text_; }
  QTreeWidget* list() const { return list_; }
  const std::vector<SearchRow>& rows() const { return rows_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void rowDoubleClicked(QTreeWidgetItem* item);
  void openRow(int row);

  Engine& engine_;
  QLineEdit* text_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QPushButton* close_ = nullptr;
  std::vector<SearchRow> rows_;
};

}  // namespace qbl
