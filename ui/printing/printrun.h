// A print run over the web engine: each entry's print page is loaded into a
// page without a window, finished from its copy, printed into "ALLPRT.pdf"
// of the user's print folder and appended to the run's document; the last
// one goes to the platform's print panel. Shared by the program and qbl.
#pragma once

#include <QObject>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "print/printcommands.h"

class QWebEnginePage;

namespace qbl {
class Engine;
namespace review {
class ReviewBook;
}
}  // namespace qbl

namespace qbl::printqt {

// Before the web engine starts (the first page of the process): pages that
// print without a view are not treated as pages in the background, whose
// renderer gives back its memory after every task (page after page that
// costs more than printing it).
void prepareWebEngine();

// The program's page setup (paper and orientation, File > Page Setup), shared
// by every print: Letter, portrait until changed.
QPageLayout& sharedPageLayout();

class PrintRun : public QObject {
  Q_OBJECT
 public:
  struct Folders {
    std::string shipped;  // the shipped print folder, only read
    std::string user;     // the user's print folder: pages, style sheets, ALLPRT.pdf
  };

  PrintRun(Engine& engine, print::PrintState& state, Folders folders, QObject* parent = nullptr);
  ~PrintRun() override;

  // The builders and the condensed-page writer of the list commands, writing
  // into the user's print folder.
  print::PrintHooks hooks(std::function<bool()> checkReviewed, review::ReviewBook* t1013Review) const;

  // A File menu command: its checks, then the run. False when it stopped
  // before printing anything (a refusal, the gate declined, a missing page).
  bool command(print::PrintRequest::Kind kind, std::function<bool()> checkReviewed,
               review::ReviewBook* t1013Review = nullptr);

  // The sheet's buttons: Print prints the page shown by itself and ends the
  // run; Cancel drops the run.
  void printShown();
  void cancel();

  bool running() const;
  // The page the entries load into (the sheet may show it in a view).
  QWebEnginePage* page() const;
  // The user's print folder as set up for the current run.
  const Folders& folders() const { return folders_; }

 signals:
  // A page loaded and was finished (the sheet enables Print).
  void pageReady(int index, int count);
  // The document went to the print panel: the merged list, or ALLPRT.pdf of
  // a single print (its first page only for the voucher).
  void finished(const QString& pdfPath, bool printed);
  // The run ended without a document; empty after Cancel.
  void stopped(const QString& message);

 private:
  struct Impl;
  Folders folders_;
  std::unique_ptr<Impl> d_;
};

}  // namespace qbl::printqt
