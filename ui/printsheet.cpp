/*
 * Shows the page of one print run in a window-modal dialog and turns its buttons into calls on
 * that run. openFor ties the sheet to the run by signals: pageReady unlocks Print, and the run's
 * end closes the sheet. Both buttons let go of the run before calling it, so signals it sends in
 * answer no longer reach the sheet.
 */
#include "ui/printsheet.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "ui/printing/printrun.h"

namespace qbl {

PrintSheet::PrintSheet(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Print"));
  setWindowModality(Qt::WindowModal);
  view_ = new QWebEngineView(this);
  view_->setMinimumSize(640, 480);
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  progress_->setMaximumWidth(200);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  print_ = new QPushButton(QStringLiteral("Print"), this);
  print_->setDefault(true);
  connect(cancel_, &QPushButton::clicked, this, &PrintSheet::reject);
  connect(print_, &QPushButton::clicked, this, &PrintSheet::printClicked);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(progress_);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(print_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
  resize(860, 700);
}

PrintSheet::~PrintSheet() { detach(); }

void PrintSheet::openFor(printqt::PrintRun& run) {
  detach();
  run_ = &run;
  if (run.page() && view_->page() != run.page()) view_->setPage(run.page());
  print_->setEnabled(false);
  progress_->setRange(0, 0);  // busy until the first page is ready
  connect(&run, &printqt::PrintRun::pageReady, this, &PrintSheet::pageReady);
  connect(&run, &printqt::PrintRun::finished, this, &PrintSheet::closeSheet);
  connect(&run, &printqt::PrintRun::stopped, this, &PrintSheet::closeSheet);
  open();
}

void PrintSheet::pageReady(int index, int count) {
  print_->setEnabled(true);
  progress_->setRange(0, std::max(count, 1));
  // index counts from 0, so page 0 of 4 fills the bar to 1 of 4. A count of 0 still gets the range
  // 0 to 1, as 0 to 0 would set the bar animating again.
  progress_->setValue(std::min(index + 1, progress_->maximum()));
}

void PrintSheet::printClicked() {
  // Copied first because closeSheet clears run_; the copy turns null if the run is deleted
  // meanwhile.
  const QPointer<printqt::PrintRun> run = run_;
  closeSheet();
  if (run) run->printShown();
}

void PrintSheet::reject() {
  const QPointer<printqt::PrintRun> run = run_;
  closeSheet();
  if (run && run->running()) run->cancel();
}

void PrintSheet::closeSheet() {
  detach();
  // done() and not reject(), which is overridden here to cancel the run.
  if (isVisible()) done(QDialog::Rejected);
}

void PrintSheet::detach() {
  // Drops the connections openFor made, so opening again for the same run does not handle its
  // signals twice.
  if (run_) disconnect(run_, nullptr, this, nullptr);
  run_ = nullptr;
}

}  // namespace qbl
