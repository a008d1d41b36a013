// The main window over the shipped form pages in the real web engine, with
// helpers that wait on signals and page answers (never on the clock alone).
#pragma once

#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "engine/engine.h"
#include "platform/qt/qtplatform.h"
#include "ui/interviewpanel.h"
#include "ui/mainwindow.h"

namespace qbl::uitest {

// A wait that only ctest's timeout bounds: a print through the web engine on
// a busy machine takes what it takes.
inline constexpr int kUntilDone = -1;

// Runs the event loop until `done` holds or the time is up (never with
// kUntilDone); true when it held.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  if (timeoutMs >= 0) QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  poll.start();
  loop.exec();
  return done();
}

// Runs `onOpen` with the first message box that opens while `action` runs,
// from the event loop the box runs itself (the box is modal: the test acts as
// the preparer does, while it is open). True when a box opened and closed.
inline bool whileBoxOpen(const std::function<void()>& action, const std::function<void(QMessageBox&)>& onOpen,
                         int timeoutMs = 20000) {
  bool opened = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || opened) return;
    opened = true;
    poll.stop();
    onOpen(*box);
  });
  poll.start();
  action();
  return waitUntil([&] { return opened && !QApplication::activeModalWidget(); }, timeoutMs);
}

// Answers the message boxes that open, in order, with the buttons given,
// and records their texts.
class Alerts : public QObject {
 public:
  Alerts() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
  }
  void answer(QMessageBox::StandardButton b) { answers_.push_back(b); }
  QStringList texts;

 private:
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == last_) return;
    last_ = box;
    texts << box->text();
    QMessageBox::StandardButton b = QMessageBox::Ok;
    if (!answers_.empty()) {
      b = answers_.front();
      answers_.erase(answers_.begin());
    }
    QAbstractButton* button = box->button(b);
    if (!button) button = box->buttons().value(0);
    // Clicked from the event loop, not from inside this poll.
    QTimer::singleShot(0, button, &QAbstractButton::click);
  }
  QTimer timer_;
  QPointer<QMessageBox> last_;
  std::vector<QMessageBox::StandardButton> answers_;
};

struct Window {
  QTemporaryDir dir;
  std::unique_ptr<QtPlatform> platform;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<MainWindow> window;
  std::vector<QUrl> opened;  // what went to the system browser

  // `network`: the start-up address check and the update check may run; a
  // test that allows them points their addresses at its own 127.0.0.1 server.
  explicit Window(const QString& dataDir = QStringLiteral(QBL_BUILD_DATA_DIR), MainWindow::Options options = {},
                  bool network = false) {
    if (!network) options.networkChecks = false;
    platform = std::make_unique<QtPlatform>(dir.filePath(QStringLiteral("settings.ini")));
    platform->urlOpener = [this](const QUrl& url) {
      opened.push_back(url);
      return true;
    };
    EngineConfig config;
    config.dataDir = dataDir.toStdString();
    config.platform = platform.get();
    engine = std::make_unique<Engine>(config);
    engine->setSeparators(",", ".");
    window = std::make_unique<MainWindow>(*engine, *platform, options);
    window->resize(1100, 800);
    window->show();
  }
  ~Window() {
    window.reset();
    engine.reset();
  }

  MainWindow& w() { return *window; }
  Engine& e() { return *engine; }

  // Starts up and waits for form "ID" and the interview's first page, whose
  // load may still move the editor.
  bool start() {
    QSignalSpy shown(window.get(), &MainWindow::pageShown);
    QSignalSpy interviewReady(window->interview(), &InterviewPanel::pageReady);
    window->startUp();
    return shown.wait(20000) && (!interviewReady.isEmpty() || interviewReady.wait(20000));
  }

  // Runs the events already posted: the window's follow-ups of changes made
  // (a new province of residence moves the interview and the editor).
  void settle() {
    bool done = false;
    QTimer::singleShot(0, [&] { done = true; });
    waitUntil([&] { return done; });
  }

  // Runs `action` and waits for the next page to be shown.
  bool showing(const std::function<void()>& action) {
    QSignalSpy shown(window.get(), &MainWindow::pageShown);
    action();
    return !shown.isEmpty() || shown.wait(20000);
  }

  // A script's result on the page shown.
  QVariant js(const QString& code) {
    QVariant result;
    bool done = false;
    window->formView()->page()->runJavaScript(code, [&](const QVariant& r) {
      result = r;
      done = true;
    });
    waitUntil([&] { return done; });
    return result;
  }
  QString inputValue(const QString& name) {
    return js(QStringLiteral("(function(){var e=document.getElementsByName(%1)[0];return e?e.value:null;})()")
                  .arg(QLatin1Char('"') + name + QLatin1Char('"')))
        .toString();
  }
  QString focusedName() {
    return js(QStringLiteral("document.activeElement&&document.activeElement.name||''")).toString();
  }

  // Clicks into a field as the user would reach it, and waits for the caret.
  bool focus(const QString& name) {
    window->activateWindow();
    window->formView()->setFocus();
    window->setInputElementFocus(name);
    return waitUntil([&] { return focusedName() == name; });
  }
  QWidget* keys() { return window->formView()->focusProxy(); }
  void type(const QString& text) {
    for (const QChar c : text) {
      if (c.unicode() < 128)
        QTest::keyClick(keys(), c.toLatin1());
      else  // a letter of a keyboard layout QTest has no key for
        QTest::sendKeyEvent(QTest::Click, keys(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }

  // Tab out of the field and wait for the editor to have handled it.
  bool tabOut(const QString& name) {
    QSignalSpy edited(window.get(), &MainWindow::fieldEdited);
    QTest::keyClick(keys(), Qt::Key_Tab);
    return waitUntil([&] {
      for (const auto& args : edited)
        if (args.value(0).toString() == name) return true;
      return false;
    });
  }

  // The values a redraw has put on the page.
  bool redrawn(const std::function<void()>& action) {
    QSignalSpy restored(window.get(), &MainWindow::valuesRestored);
    action();
    return !restored.isEmpty() || restored.wait(10000);
  }

  // Double-clicks a form-list entry as the user does; false when the list has none.
  bool doubleClickEntry(const QString& label) {
    QListWidget* list = window->formList();
    const auto found = list->findItems(label, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    const QRect r = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    return true;
  }
  // Opens a form-list entry and waits for its page.
  bool openEntry(const QString& label) {
    if (window->formList()->findItems(label, Qt::MatchExactly).isEmpty()) return false;
    return showing([&] { doubleClickEntry(label); });
  }

  void choose(QComboBox* box, const QString& title) {
    const int i = box->findText(title);
    box->setCurrentIndex(i);
    emit box->activated(i);
  }

  // Form "ID" filled enough for the identification check.
  void fillIdentification() {
    Engine& en = *engine;
    en.setFieldValue("Marie", "first_name", "ID", 0, 0);
    en.setFieldValue("X", "married", "ID", 0, 0);
    en.setFieldValue("1980", "DOB_year", "ID", 0, 0);
    en.setFieldValue("4", "DOB_month", "ID", 0, 0);
    en.setFieldValue("12", "DOB_day", "ID", 0, 0);
    en.setFieldValue("ON", "dec31_province", "ID", 0, 0);
    window->restoreValue();
  }
};

}  // namespace qbl::uitest
