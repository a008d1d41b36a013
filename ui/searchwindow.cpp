/*
 * Lists the forms that match a typed text and hands the chosen one to the openForm callback. A
 * change of the text runs generateList, which refills rows_ and the tree in the same order, so a
 * tree index is also an index into rows_. A double click and Enter both end in openRow, which runs
 * the ID check before it calls openForm and then closes the sheet.
 */
#include "ui/searchwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/engine.h"
#include "engine/validate.h"

namespace qbl {

SearchWindow::SearchWindow(Engine& engine, QWidget* parent) : QDialog(parent), engine_(engine) {
  setWindowTitle(QStringLiteral("Search Form"));
  setWindowModality(Qt::WindowModal);
  resize(560, 440);

  text_ = new QLineEdit(this);
  text_->setPlaceholderText(QStringLiteral("Form name or part of its title"));
  connect(text_, &QLineEdit::textChanged, this, &SearchWindow::generateList);

  list_ = new QTreeWidget(this);
  list_->setColumnCount(2);
  list_->setHeaderLabels({QStringLiteral("Form"), QStringLiteral("Title")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->header()->setStretchLastSection(true);
  list_->setColumnWidth(0, 110);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { rowDoubleClicked(item); });

  close_ = new QPushButton(QStringLiteral("Close"), this);
  connect(close_, &QPushButton::clicked, this, [this] { done(1); });

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Search:"), this));
  top->addWidget(text_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(list_, 1);
  layout->addLayout(bottom);
}

void SearchWindow::openSheet() {
  {
    // One rebuild, not one for the clearing and one more here.
    const QSignalBlocker quiet(text_);
    text_->clear();
  }
  generateList();
  // open() returns while the sheet is up, so the focus can be set right after it.
  open();
  text_->setFocus();
}

void SearchWindow::generateList() {
  rows_ = searchForms(engine_, text_->text().toStdString());
  list_->clear();
  // Collected first and added in one call, so the tree takes in one batch instead of one insertion
  // per row.
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<int>(rows_.size()));
  for (const SearchRow& r : rows_)
    items.push_back(new QTreeWidgetItem({QString::fromStdString(r.form), QString::fromStdString(r.title)}));
  list_->addTopLevelItems(items);
}

void SearchWindow::rowDoubleClicked(QTreeWidgetItem* item) { openRow(list_->indexOfTopLevelItem(item)); }

// Enter opens the selected row, or the only row there is; with neither the
// sheet stays open for more typing. The Close button still takes its own Enter.
void SearchWindow::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad's Enter carries KeypadModifier, so that bit is masked out; Shift+Enter still goes
  // to QDialog.
  if (!enter || event->modifiers() & ~Qt::KeypadModifier) {
    QDialog::keyPressEvent(event);
    return;
  }
  // QDialog would answer Enter by clicking its default button, which here is Close, so the key
  // stops here.
  event->accept();
  const QList<QTreeWidgetItem*> chosen = list_->selectedItems();
  if (!chosen.isEmpty())
    openRow(list_->indexOfTopLevelItem(chosen.front()));
  else if (rows_.size() == 1)
    openRow(0);
}

void SearchWindow::openRow(int row) {
  // indexOfTopLevelItem gives -1 for an item it does not find, and that ends here with the sheet
  // still open.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const std::string form = rows_[static_cast<std::size_t>(row)].form;
  // The sheet closes either way; a failed check has said what is missing.
  if (checkID(engine_) && openForm) openForm(form);
  done(1);
}

}  // namespace qbl
