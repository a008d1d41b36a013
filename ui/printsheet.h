// The print sheet over the main window: the page a print run has loaded,
// a progress bar while the first page loads, Print and Cancel. It closes
// when the run ends or its document goes to the print panel.
#pragma once

#include <QDialog>
#include <QPointer>

class QProgressBar;
class QPushButton;
class QWebEngineView;

namespace qbl {

namespace printqt {
class PrintRun;
}

class PrintSheet : public QDialog {
  Q_OBJECT
 public:
  explicit PrintSheet(QWidget* parent = nullptr);
  ~PrintSheet() override;

  // Shows the sheet for a run that has started loading: its page in the
  // view, Print disabled and the bar animating until a page is ready.
  void openFor(printqt::PrintRun& run);

  // Closes without touching the run (it ended, or its document went on).
  void closeSheet();

  QWebEngineView* view() const { return view_; }
  QProgressBar* progressBar() const { return progress_; }
  QPushButton* printButton() const { return print_; }
  QPushButton* cancelButton() const { return cancel_; }

  // Escape and the window's close button cancel the run as Cancel does.
  void reject() override;

 private:
  void pageReady(int index, int count);
  void printClicked();
  void detach();

  QWebEngineView* view_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPointer<printqt::PrintRun> run_;
};

}  // namespace qbl
