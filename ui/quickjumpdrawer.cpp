/*
 * Mirrors the session's page outline in a one-column tree and hands a clicked line's page to the
 * session's quick jump. reloadQJTree rebuilds the tree and stores each page's name in its item,
 * where the click and itemFor read it back. Nothing here watches the outline, so the tree stays as
 * the last reload left it.
 */
#include "ui/quickjumpdrawer.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QTreeWidget>

#include "interview/quickjump.h"
#include "interview/session.h"

namespace qbl {

namespace {
constexpr int kPageRole = Qt::UserRole + 1;
// The root and the four levels of the page tree below it.
constexpr int kDepth = 5;
}  // namespace

QuickJumpDrawer::QuickJumpDrawer(InterviewSession& session, QWidget* parent)
    : QDockWidget(QStringLiteral("Quick Jump"), parent), session_(session) {
  setObjectName(QStringLiteral("quickJumpDrawer"));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  tree_ = new QTreeWidget(this);
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setIndentation(10);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  QFont font = tree_->font();
  font.setPointSize(10);
  tree_->setFont(font);
  setWidget(tree_);
  // Queued: the jump may rebuild the lines, and the clicked one with them.
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    // The name is read now, since the item may be deleted before the queued call runs.
    const QString page = item ? item->data(0, kPageRole).toString() : QString();
    QMetaObject::invokeMethod(this, [this, page] { jumpTo(page); }, Qt::QueuedConnection);
  });
  hide();
}

void QuickJumpDrawer::showView() {
  const bool first = !sized_;
  showed_ = true;
  show();
  raise();
  // A narrow column beside the editor, not half of the window.
  if (first)
    if (auto* window = qobject_cast<QMainWindow*>(parentWidget())) {
      // Set only once a main window was resized, so the width the user drags later is kept; under
      // another parent the next showView tries again.
      sized_ = true;
      window->resizeDocks({this}, {230}, Qt::Horizontal);
    }
}

void QuickJumpDrawer::hideView() {
  showed_ = false;
  hide();
}

// The title bar's close button arrives here. hide() sends no close event, which is why hideView
// clears the flag itself.
void QuickJumpDrawer::closeEvent(QCloseEvent* event) {
  showed_ = false;
  QDockWidget::closeEvent(event);
}

void QuickJumpDrawer::addLines(QTreeWidgetItem* parent, const QuickJumpPages& line, int depth) {
  // reloadQJTree starts the root's children at depth 1, so depths 1 to 4 add lines and a call at
  // depth 5 adds none.
  if (depth >= kDepth) return;
  for (const auto& child : line.children) {
    auto* item = new QTreeWidgetItem(parent);
    const QString text = QString::fromStdString(child->text());
    item->setText(0, text);
    item->setToolTip(0, text);
    item->setData(0, kPageRole, QString::fromStdString(child->pageName));
    if (child->grey()) item->setForeground(0, QBrush(Qt::lightGray));
    addLines(item, *child, depth + 1);
  }
}

void QuickJumpDrawer::reloadQJTree() {
  // Deletes the old items, so a pointer got earlier from itemFor must not be used after this.
  tree_->clear();
  const QuickJumpPages& root = session_.quickJump.root();
  auto* top = new QTreeWidgetItem(tree_);
  const QString text = QString::fromStdString(root.text());
  top->setText(0, text);
  top->setToolTip(0, text);
  addLines(top, root, 1);
  top->setExpanded(true);
}

QTreeWidgetItem* QuickJumpDrawer::itemFor(const QString& page) const {
  // The top line stores no page and would read back as empty, so an empty name must not reach the
  // search. If a page is listed twice, the first line from the top wins.
  if (page.isEmpty()) return nullptr;
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->data(0, kPageRole).toString() == page) return *it;
  return nullptr;
}

void QuickJumpDrawer::jumpFrom(QTreeWidgetItem* item) { jumpTo(item ? item->data(0, kPageRole).toString() : QString()); }

void QuickJumpDrawer::jumpTo(const QString& page) {
  const QuickJump result = session_.quickJump.jump(session_.callbacks, page.toStdString());
  // Any other result leaves the drawer as it is and sends no signal.
  if (result == QuickJump::Jumped) emit jumped(page);
}

}  // namespace qbl
