/*
 * Shows the rows of a ReviewBook in a table and passes ticks, clicks and buttons back to the book.
 * The book holds the data and reports to this window as its listener; redraw then copies the rows
 * into the cells. A table row and a book row share one index, so the table has to be redrawn
 * whenever the book's rows change. redraw and tickChanged share redrawing_, which keeps the
 * window's own cell edits from being taken for the user's ticks.
 */
#include "ui/reviewwindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "editor/navigation.h"
#include "engine/engine.h"
#include "files/returnfile.h"

namespace qbl {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The row shows the description's first line; the message view shows it all.
QString firstLine(const std::string& s) { return q(s.substr(0, s.find('\n'))); }

}  // namespace

ReviewWindow::ReviewWindow(review::ReviewBook& book, QWidget* parent) : QWidget(parent, Qt::Window), book_(book) {
  setWindowTitle(QStringLiteral("Review"));
  resize(720, 420);

  whose_ = new QLabel;
  QFont bold = whose_->font();
  bold.setBold(true);
  whose_->setFont(bold);

  // Rows of the same text differ by where they point: form and field.
  list_ = new QTableWidget(0, 5);
  list_->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Reviewed"), QStringLiteral("Form"),
                                    QStringLiteral("Field"), QStringLiteral("Description")});
  list_->verticalHeader()->setVisible(false);
  for (int column : {TypeColumn, TickColumn, FormColumn, FieldColumn})
    list_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setWordWrap(false);
  connect(list_, &QTableWidget::itemChanged, this, &ReviewWindow::tickChanged);
  // A click in the tick column only changes the tick; elsewhere it selects the row in the book. A
  // double click jumps from any column.
  connect(list_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column != TickColumn) book_.select(row);
  });
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { jumpFromRow(row); });

  // Messages are plain text, whatever characters they hold.
  text_ = new QPlainTextEdit;
  text_->setReadOnly(true);
  text_->setMaximumHeight(110);

  done_ = new QPushButton(QStringLiteral("Done"));
  refresh_ = new QPushButton(QStringLiteral("Refresh"));
  // Stays off until the book turns it on through refreshEnabled.
  refresh_->setEnabled(false);
  connect(done_, &QPushButton::clicked, this, [this] { book_.done(); });
  connect(refresh_, &QPushButton::clicked, this, [this] { book_.refresh(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(refresh_);
  buttons->addWidget(done_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(whose_);
  layout->addWidget(list_, 1);
  layout->addWidget(text_);
  layout->addLayout(buttons);

  // Comes last, when the widgets that the listener methods use all exist.
  book_.setListener(this);
}

// The book is held by reference and must outlive the window; clearing the listener keeps it from
// calling a destroyed one.
ReviewWindow::~ReviewWindow() { book_.setListener(nullptr); }

void ReviewWindow::showWindow() {
  show();
  raise();
  activateWindow();
}

// Only hides: the window stays the book's listener and keeps its cells up to date for the next
// showWindow.
void ReviewWindow::closeWindow() { hide(); }

void ReviewWindow::listChanged() { redraw(); }

void ReviewWindow::statusChanged(const std::string& text, bool blue) {
  text_->setPlainText(q(text));
  QPalette p = text_->palette();
  p.setColor(QPalette::Text, blue ? QColor(Qt::blue) : QColor(Qt::black));
  text_->setPalette(p);
}

void ReviewWindow::refreshEnabled(bool enabled) { refresh_->setEnabled(enabled); }

// Items are updated in place: a refused tick redraws from inside its own change.
void ReviewWindow::redraw() {
  // The earlier value is put back at the end, not plain false, so a redraw nested in another
  // guarded change does not lift the outer guard.
  const bool was = redrawing_;
  redrawing_ = true;
  // The run looked at the current return.
  const Engine& e = book_.engine();
  const QString name = q(files::returnTitle(e, e.currTaxpayer)).trimmed();
  setWindowTitle(QStringLiteral("Review - ") + name);
  whose_->setText(QStringLiteral("Return of ") + name);
  const auto& rows = book_.rows();
  // Shrinking deletes the items of the rows cut off; the rows that stay keep theirs.
  list_->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const review::ReviewRow& row = rows[static_cast<std::size_t>(i)];
    const review::ReviewItem& item = book_.itemOf(row);
    // Returns the cell's item, creating it the first time the row is used. The table owns it from
    // setItem on.
    auto cell = [&](int column) {
      QTableWidgetItem* c = list_->item(i, column);
      if (!c) {
        c = new QTableWidgetItem;
        list_->setItem(i, column, c);
      }
      return c;
    };
    cell(TypeColumn)->setText(item.kind == review::ItemKind::Error ? QStringLiteral("Error") : QStringLiteral("Review"));
    QTableWidgetItem* tick = cell(TickColumn);
    tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    tick->setData(Qt::UserRole, row.item);
    tick->setCheckState(row.ticked ? Qt::Checked : Qt::Unchecked);
    cell(FormColumn)->setText(item.form.empty() ? QString() : q(copyLabel(e, item.form, item.copyIndex)));
    // An item without a field shows its block in this column instead.
    cell(FieldColumn)->setText(q(item.field.empty() ? item.block : item.field));
    QTableWidgetItem* desc = cell(DescColumn);
    desc->setText(firstLine(item.description));
    desc->setToolTip(q(item.description));
  }
  redrawing_ = was;
  emit redrawn();
}

void ReviewWindow::tickChanged(QTableWidgetItem* item) {
  // itemChanged is sent for every change to a cell, text and colour included, so redraw's own
  // writes and the other columns are dropped here.
  if (redrawing_ || !item || item->column() != TickColumn) return;
  // Read before setTick, which may redraw the table and delete this item.
  const int row = item->row();
  book_.setTick(row, item->checkState() == Qt::Checked);
  // The book may have refused: show what it holds.
  const auto& rows = book_.rows();
  // If the list got shorter and this row was cut off, item is gone with it; returning here keeps
  // it from being touched.
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const bool was = redrawing_;
  redrawing_ = true;
  item->setCheckState(rows[static_cast<std::size_t>(row)].ticked ? Qt::Checked : Qt::Unchecked);
  redrawing_ = was;
}

void ReviewWindow::jumpFromRow(int row) {
  if (row < 0 || row >= list_->rowCount()) return;
  const review::ReviewLanding landing = book_.jump(row);
  // land may be unset; the book's jump has been made either way.
  if (land) land(landing);
}

void ReviewWindow::becameActive() { book_.becameKey(); }

void ReviewWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event comes on losing activation too, so isActiveWindow lets through only the gain, and
  // the book hears of it once the window is in front.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) becameActive();
}

}  // namespace qbl
