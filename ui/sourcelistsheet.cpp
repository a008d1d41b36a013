/*
 * Shows the rows of a SourceList in a sheet and jumps to the one picked. openForField and
 * openChangeList load list_, then fill copies it into the table in order, so a table row is also
 * an index into list_. The text of the help button is the mode: helpClicked reads it to choose
 * between the change log and a field's page.
 */
#include "ui/sourcelistsheet.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/engine.h"
#include "editor/refile.h"
#include "ui/refilelogwindow.h"

namespace qbl {

namespace {

const QString kHelp = QStringLiteral("Help");
const QString kDetails = QStringLiteral("Details");

// A help page name is a plain file name: no folders, no way up.
bool plainPageName(const std::string& name) {
  // Single dots are allowed further down, so two in a row are refused here: "a.b" passes, "a..b"
  // does not.
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.' || c == '(' || c == ')';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

SourceListSheet::SourceListSheet(Engine& engine, QWidget* parent) : QDialog(parent), engine_(engine), list_(engine) {
  setWindowTitle(QStringLiteral("Source Fields"));
  setWindowModality(Qt::WindowModal);
  resize(560, 420);

  label_ = new QLabel(this);
  label_->setWordWrap(true);
  label_->setTextFormat(Qt::PlainText);
  table_ = new QListWidget(this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(table_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // jumpToSelected reads the current row, so the clicked item is made current first.
    table_->setCurrentItem(item);
    jumpToSelected();
  });

  help_ = new QPushButton(kHelp, this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  ok_->setDefault(true);
  connect(help_, &QPushButton::clicked, this, &SourceListSheet::helpClicked);
  connect(ok_, &QPushButton::clicked, this, &SourceListSheet::jumpToSelected);
  connect(cancel_, &QPushButton::clicked, this, [this] { done(1); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help_);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
}

bool SourceListSheet::openForField(FieldData& field) {
  // Comes first because the help button and the rows below are set from what list_ holds.
  const bool any = list_.openFor(field);
  help_->setText(kHelp);
  help_->setEnabled(!list_.helpFile.empty());
  // Filled even when there is nothing to list, so the table does not keep rows that list_ no
  // longer has.
  fill();
  if (!any) return false;
  label_->setText(
      QStringLiteral("The field is calculated based on following field(s) therefore read-only. Double "
                     "click a source field to directly jump to the field."));
  showSheet();
  return true;
}

void SourceListSheet::openChangeList() {
  help_->setEnabled(true);
  // Also switches helpClicked to the change log; openForField sets the text back.
  help_->setText(kDetails);
  engine_.info("Generating Change List for ReFile...");
  list_.setLines(changeList(engine_));
  fill();
  engine_.info("");
  label_->setText(
      QStringLiteral("The following forms and fields have been changed since the last time the tax "
                     "return is sent to CRA. Double click a form/field to directly jump to the form/field."));
  showSheet();
}

void SourceListSheet::forgetRows() {
  // Both are emptied together, or a table row would index a list that no longer has it.
  list_.clear();
  table_->clear();
}

void SourceListSheet::fill() {
  table_->clear();
  const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
  for (std::size_t i = 0; i < list_.count(); ++i) {
    const SourceRowView v = list_.view(i);
    auto* item = new QListWidgetItem(QString::fromStdString(v.text), table_);
    // Grey rows get the same flags as the others and can be picked too.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (v.grey) item->setForeground(grey);
  }
}

void SourceListSheet::showSheet() {
  open();
  table_->setFocus();
}

void SourceListSheet::jumpToSelected() {
  // -1 when no row is current; the sheet then closes without a jump.
  const int row = table_->currentRow();
  // Hidden before the jump, so the window-modal sheet is not over the main window while the host
  // moves to the field.
  hide();
  if (row >= 0 && host) list_.gotoSource(static_cast<std::size_t>(row), *host);
  done(1);
}

QString SourceListSheet::fieldHelpPath() const {
  // An unusable name gives an empty path, and helpClicked then opens no page. The name "abc" gives
  // ref/abc.htm under guideDir.
  if (!plainPageName(list_.helpFile)) return {};
  return QDir(folders.guideDir)
      .filePath(QStringLiteral("ref/") + QString::fromStdString(list_.helpFile) + QStringLiteral(".htm"));
}

void SourceListSheet::helpClicked() {
  if (!helpWindow) return;
  // Fetched only after the check above, since calling an empty std::function throws.
  HelpWindow& help = helpWindow();
  if (help_->text() == kDetails) {
    showChangeLog(engine_, help, folders);
    return;
  }
  const QString path = fieldHelpPath();
  if (!path.isEmpty()) help.showFile(path);
}

}  // namespace qbl
