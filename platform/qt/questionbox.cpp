#include "platform/qt/questionbox.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

namespace qbl {

namespace {

// A key that types a character: it belongs to a field, never to a button.
bool typesText(const QKeyEvent& k) {
  if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString t = k.text();
  return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isPrint(); });
}

// "&Yes" shows and answers as "Yes"; "&&" stays a literal ampersand.
QString withoutMnemonic(const QString& text) {
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) {
      plain += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
      plain += QLatin1String("&&");
      ++i;
    }
  }
  return plain;
}

QString buttonName(const QAbstractButton* b) { return b ? b->text().replace(QLatin1String("&&"), QLatin1String("&")) : QString(); }

// Holds the typed keys that reach the box and says so on it.
class TypedAhead : public QObject {
 public:
  explicit TypedAhead(QMessageBox& box) : box_(box) {}
  QString held;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    if (!forTheBox(target)) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!typesText(*key)) return false;
    if (event->type() == QEvent::KeyPress) {
      held += key->text();
      showHeld();
    }
    return true;
  }

 private:
  void showHeld() {
    QString how = QStringLiteral("Answer with a click on a button");
    const QAbstractButton* enter = box_.defaultButton();
    const QAbstractButton* escape = box_.escapeButton();
    if (enter) how += QStringLiteral(", or Enter for \u201c%1\u201d").arg(buttonName(enter));
    if (escape && escape != enter) how += QStringLiteral(", Escape for \u201c%1\u201d").arg(buttonName(escape));
    box_.setInformativeText(notEnteredLine(held) + QLatin1Char('\n') + how + QLatin1Char('.'));
    // The keys are shown as typed, never read as markup.
    if (auto* label = box_.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
      label->setTextFormat(Qt::PlainText);
  }

  // The box and its buttons; and a window the box blocks, which takes no
  // key while it is open: keys the preparer typed on before the box had
  // the focus go there, and would be dropped without a word.
  bool forTheBox(QObject* target) const {
    if (auto* widget = qobject_cast<QWidget*>(target)) return widget == &box_ || box_.isAncestorOf(widget);
    auto* window = qobject_cast<QWindow*>(target);
    if (!window || window == box_.windowHandle() || !box_.isVisible()) return false;
    if (box_.windowModality() == Qt::ApplicationModal) return true;
    const QWidget* parent = box_.parentWidget();
    return parent && parent->window()->windowHandle() == window;
  }

  QMessageBox& box_;
};

}  // namespace

QString notEnteredLine(const QString& typed) {
  return QStringLiteral("Typed while this message was open, not entered: \u201c%1\u201d").arg(typed);
}

QString execAnswered(QMessageBox& box) {
  for (QAbstractButton* b : box.buttons()) b->setText(withoutMnemonic(b->text()));
  TypedAhead guard(box);
  QCoreApplication::instance()->installEventFilter(&guard);
  box.exec();
  QCoreApplication::instance()->removeEventFilter(&guard);
  return guard.held;
}

}  // namespace qbl
