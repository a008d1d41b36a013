// The drawer beside the main window that lists the interview pages visited
// so far; a click on a line jumps the interview there.
#pragma once

#include <QDockWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace qbl {

class InterviewSession;
class QuickJumpPages;

class QuickJumpDrawer : public QDockWidget {
  Q_OBJECT
 public:
  QuickJumpDrawer(InterviewSession& session, QWidget* parent = nullptr);

  // Open while the user has not closed it.
  bool showed() const { return showed_; }
  void showView();
  void hideView();
  // Redraws the outline; the root line open, the lines below it folded.
  void reloadQJTree();

  QTreeWidget* tree() const { return tree_; }
  // The line showing that page; nullptr when none.
  QTreeWidgetItem* itemFor(const QString& page) const;
  // The click on a line.
  void jumpFrom(QTreeWidgetItem* item);
  // The jump to a line's page; empty for the top line or no line.
  void jumpTo(const QString& page);

 signals:
  void jumped(const QString& page);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void addLines(QTreeWidgetItem* parent, const QuickJumpPages& line, int depth);

  InterviewSession& session_;
  QTreeWidget* tree_ = nullptr;
  bool showed_ = false;
  bool sized_ = false;
};

}  // namespace qbl
