/*
 * Builds a window whose label is composed once, at construction, from the form counts of two
 * returns, and which registers itself with the platform as alert parent and status line until it
 * is destroyed.
 */
#include "ui/startwindow.h"

#include <QLabel>
#include <QStatusBar>
#include <QStringList>

#include "engine/engine.h"
#include "platform/qt/qtplatform.h"

namespace qbl {

QString loadedReturnsText(const Engine& engine) {
  static const char* const kNames[] = {"taxpayer", "spouse"};
  QStringList parts;
  // The index picks both the name and the engine's return, so kNames must keep the engine's order:
  // 0 taxpayer, 1 spouse.
  for (int i = 0; i < 2; ++i)
    parts << QStringLiteral("%1 (%2 forms)").arg(QLatin1String(kNames[i])).arg(engine.tp(i).allForms.size());
  return QStringLiteral("Returns loaded: ") + parts.join(QStringLiteral(", "));
}

StartWindow::StartWindow(const Engine& engine, QtPlatform& platform)
    : platform_(platform), label_(new QLabel(loadedReturnsText(engine), this)) {
  setWindowTitle(QStringLiteral("QuellbridgeLite 2017"));
  label_->setAlignment(Qt::AlignCenter);
  label_->setTextFormat(Qt::PlainText);
  setCentralWidget(label_);
  statusBar();  // created now so the first status text has somewhere to go
  platform_.parentWidget = this;
  // An empty text clears the bar. The lambda holds this, so it must not outlive the window.
  platform_.onStatus = [this](const QString& text) {
    if (text.isEmpty())
      statusBar()->clearMessage();
    else
      statusBar()->showMessage(text);
  };
  resize(720, 480);
}

StartWindow::~StartWindow() {
  // The platform outlives the window; leave it nothing dangling.
  platform_.onStatus = nullptr;
  platform_.parentWidget = nullptr;
}

}  // namespace qbl
