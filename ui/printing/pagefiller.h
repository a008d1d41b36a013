// The page work of a print: a print page that has loaded in a web page is
// finished for paper from the copy it prints. The core says what goes where
// (as JSON); one injected script per pass does it in the page.
#pragma once

#include <QSizeF>
#include <QStringList>

#include <functional>
#include <string>

class QWebEnginePage;

namespace qbl {
class Engine;
class FormData;
namespace print {
struct PrintState;
}
}  // namespace qbl

namespace qbl::printqt {

// What the filling of one loaded print page reads.
struct FillContext {
  Engine* engine = nullptr;
  // The run's flags (printForCRA, inPrintT1013) and the six symbol texts.
  const print::PrintState* state = nullptr;
  // The copy printed, and its form's name (the T1 for a copy of "ID").
  const FormData* copy = nullptr;
  std::string form;
  // The print page's name; none: the run's current entry's.
  std::string layoutName;
  // Watermarks of filed and amended returns.
  bool watermarks = true;
  // Where the filling's alerts go; none: the engine's alert at once. A page
  // made ready ahead of its turn keeps them until it is shown.
  std::function<void(const std::string&)> alert;
};

// Finishes the print page loaded in `page`, in order: input widths, the
// values and labels of every frame, headers and footers, watermarks, the
// header moved into the frames, then the PDF417 symbols. A value element
// naming no field of its copy alerts through the engine once and stays as it
// is. Asynchronous: `done` runs once on the main thread when the page is
// ready to print (false when the page could not be worked on).
void finishPrintPage(QWebEnginePage* page, const FillContext& ctx, std::function<void(bool ok)> done);

// Scales each form page of the finished page (a section of the top
// document) to fit `area`, the printable area in CSS pixels, so that it
// prints on one sheet; `done` runs once the page has answered.
void fitToSheet(QWebEnginePage* page, QSizeF area, std::function<void()> done);

// The value boxes and line labels of the finished page that something on
// the page clips, as "frame:name:text"; none when all show whole.
void cutValues(QWebEnginePage* page, std::function<void(const QStringList&)> answer);

// Whether the loaded page's document has a body element; a page without one
// is loaded again.
void pageHasBody(QWebEnginePage* page, std::function<void(bool)> answer);

}  // namespace qbl::printqt
