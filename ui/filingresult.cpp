/*
 * Builds one filing sender per main window on first request, wires its saving and result display
 * to that window, and returns the same sender on later calls.
 */
#include "ui/filingresult.h"

#include <QObject>

#include "efile/sending.h"
#include "engine/engine.h"
#include "ui/filecommands.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"

namespace qbl {

namespace {

const char* const kHolderName = "qbl.filingSender";

// Keeps the sender with the window, so it goes when the window goes.
class SenderHolder : public QObject {
 public:
  SenderHolder(Engine& engine, QObject* parent) : QObject(parent), sender(engine) {
    setObjectName(QString::fromLatin1(kHolderName));
  }
  efile::FilingSender sender;
};

}  // namespace

efile::FilingSender& filingSender(MainWindow& window, Engine& engine) {
  // The lookup goes by type with dynamic_cast, since SenderHolder declares no Q_OBJECT; a sender
  // found here keeps the wiring it already has.
  for (QObject* child : window.children())
    if (auto* held = dynamic_cast<SenderHolder*>(child)) return held->sender;
  auto* holder = new SenderHolder(engine, &window);
  efile::FilingSender& s = holder->sender;
  s.userDir = window.helpFolders().userDir.toStdString();
  s.helpDir = window.helpFolders().helpDir.toStdString();
  s.save = [&window, &engine] {
    window.fileCommands().save();
    return engine.saved;
  };
  // The argument is ignored: the page loads asynchronously, so filingReply is set before the load
  // and fetches the sender's last reply when the page needs it.
  s.showResult = [&window, &s](const efile::FilingReply&) {
    HelpWindow& help = window.helpWindow();
    help.filingReply = [&s] { return s.lastReply() ? s.lastReply()->reply : efile::FilingReply{}; };
    help.showHelpPage(QStringLiteral("wservice/soapResult.htm"), window.helpFolders());
  };
  return s;
}

}  // namespace qbl
