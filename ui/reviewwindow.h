// The review window: whose return the last review run looked at, its rows
// (type, Reviewed tick, form and field of the item, description), the
// message view under them, Done and Refresh. A thin view over the review
// book; the book decides, the window shows and forwards.
#pragma once

#include <functional>

#include <QWidget>

#include "review/reviewbook.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace qbl {

class ReviewWindow : public QWidget, public review::ReviewListener {
  Q_OBJECT
 public:
  enum Column { TypeColumn = 0, TickColumn = 1, FormColumn = 2, FieldColumn = 3, DescColumn = 4 };

  ReviewWindow(review::ReviewBook& book, QWidget* parent = nullptr);
  ~ReviewWindow() override;

  // Where a double click lands: the editor shows the page and makes the mark.
  std::function<void(const review::ReviewLanding&)> land;

  // The double click on a row (from 0).
  void jumpFromRow(int row);
  // The window became the active one: the changed notice when the return changed.
  void becameActive();

  QTableWidget* list() const { return list_; }
  // "Return of Marie Roy": the return the rows were found on.
  QLabel* returnLabel() const { return whose_; }
  QPlainTextEdit* message() const { return text_; }
  QPushButton* doneButton() const { return done_; }
  QPushButton* refreshButton() const { return refresh_; }

  // --- what the book tells
  void showWindow() override;
  void closeWindow() override;
  void listChanged() override;
  void statusChanged(const std::string& text, bool blue) override;
  void refreshEnabled(bool enabled) override;

 signals:
  // The rows were redrawn from the book.
  void redrawn();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void redraw();
  void tickChanged(QTableWidgetItem* item);

  review::ReviewBook& book_;
  QLabel* whose_ = nullptr;
  QTableWidget* list_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QPushButton* done_ = nullptr;
  QPushButton* refresh_ = nullptr;
  bool redrawing_ = false;
};

}  // namespace qbl
