/*
 * Finishes a loaded print page by alternating between the page and the core: a script applies one
 * plan and returns a scan as JSON, and the core makes the next plan from that scan. A Filling
 * carries the state through the chain of widths, frames, divs, headers and symbols, and the
 * pending callbacks keep it alive. Each step starts only from the answer to the one before, and
 * the first failure ends the chain. The remaining functions each ask a page one question or scale
 * it, outside that chain.
 */
#include "ui/printing/pagefiller.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <iostream>
#include <memory>
#include <set>

#include "engine/engine.h"
#include "print/pagefill.h"
#include "print/printcommands.h"

namespace qbl::printqt {

namespace {

// Read once and kept. A resource that cannot be opened gives an empty text, which finishPrintPage
// and fitToSheet check before they start.
const QString& pageLibrary() {
  static const QString lib = [] {
    QFile f(QStringLiteral(":/print/printpage.js"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }();
  return lib;
}

// The page library, then `body`, whose result comes back as JSON text.
QString pass(const QString& body) {
  // The outer function keeps the library's names out of the global scope, so the library is
  // evaluated anew in each pass. The body must return something JSON can hold.
  return QStringLiteral("(function(){\n") + pageLibrary() + QStringLiteral("\nreturn JSON.stringify((function(){") +
         body + QStringLiteral("})());})()");
}

std::string str(const QJsonValue& v) { return v.toString().toStdString(); }

// The entries are read by position: a cell [3,"a","b"] becomes {3, "a", "b"}. A missing key or
// entry reads as an empty list, 0 or an empty text, not as an error.
std::vector<print::FrameScan> frameScans(const QJsonArray& frames) {
  std::vector<print::FrameScan> out;
  for (const QJsonValue& fv : frames) {
    const QJsonObject f = fv.toObject();
    print::FrameScan scan;
    scan.frameClass = str(f.value(QStringLiteral("cls")));
    for (const QJsonValue& c : f.value(QStringLiteral("cells")).toArray()) {
      const QJsonArray a = c.toArray();
      scan.cells.push_back({a.at(0).toInt(), str(a.at(1)), str(a.at(2))});
    }
    auto values = [&](const char* key, std::vector<print::FrameScan::Value>& into) {
      for (const QJsonValue& v : f.value(QLatin1String(key)).toArray()) {
        const QJsonArray a = v.toArray();
        into.push_back({str(a.at(0)), str(a.at(1)), str(a.at(2))});
      }
    };
    values("selects", scan.selects);
    values("inputs", scan.inputs);
    for (const QJsonValue& r : f.value(QStringLiteral("rows")).toArray()) {
      const QJsonArray a = r.toArray();
      print::FrameScan::Row row;
      // Assigned only when the page sent a text; otherwise the field keeps its initial value.
      if (a.at(0).isString()) row.height = str(a.at(0));
      row.hasCell = a.at(1).toBool();
      if (a.at(2).isString()) row.cellStyle = str(a.at(2));
      scan.rows.push_back(std::move(row));
    }
    for (const QJsonValue& d : f.value(QStringLiteral("divs")).toArray()) {
      const QJsonArray a = d.toArray();
      scan.divs.push_back({a.at(0).toInt(), str(a.at(1)), str(a.at(2))});
    }
    out.push_back(std::move(scan));
  }
  return out;
}

// One filling under way: the page, what it is filled from, and the steps
// left. Each step runs when the page answered the one before.
struct Filling : std::enable_shared_from_this<Filling> {
  // Turns null when the page is deleted, which can happen between two steps.
  QPointer<QWebEnginePage> page;
  FillContext ctx;
  print::PageFill fill;
  std::function<void(bool)> done;

  void say(const std::string& text) {
    if (ctx.alert)
      ctx.alert(text);
    else
      ctx.engine->MsgBox(text);
  }

  // fail and finish both clear done, so the caller hears of one outcome only.
  void fail() {
    if (done) done(false);
    done = nullptr;
  }
  void finish() {
    if (done) done(true);
    done = nullptr;
  }

  // Runs a pass in the page's own world for scripts of ours; the answer is
  // the parsed JSON of its result.
  void run(const QString& body, std::function<void(const QJsonDocument&)> next) {
    if (!page) return fail();
    auto self = shared_from_this();
    page->runJavaScript(pass(body), QWebEngineScript::ApplicationWorld, [self, next](const QVariant& v) {
      // The page may have gone while the script ran. A missing answer or one that is not JSON also
      // ends the filling, and next is not called.
      if (!self->page || !v.isValid()) return self->fail();
      QJsonParseError err;
      const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8(), &err);
      if (err.error != QJsonParseError::NoError) return self->fail();
      next(doc);
    });
  }

  void start() {
    run(QStringLiteral("return Q.scanWidths();"), [self = shared_from_this()](const QJsonDocument& d) {
      // The plan repeats the nesting and order of the scan, as widths are matched by position: two
      // frames with 2 and 1 inputs give [[w,w],[w]].
      QJsonArray plan;
      for (const QJsonValue& frame : d.array()) {
        QJsonArray widths;
        for (const QJsonValue& input : frame.toArray()) {
          const QJsonArray a = input.toArray();
          widths.append(print::inputWidthFor(str(a.at(0)), str(a.at(1))));
        }
        plan.append(widths);
      }
      self->frames(QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact)));
    });
  }

  void frames(const QString& widths) {
    // JSON is also a valid script expression, so a plan is put into the call as it stands. The
    // scan follows in the same pass and sees the new widths.
    run(QStringLiteral("Q.applyWidths(") + widths + QStringLiteral(");return Q.scanFrames();"),
        [self = shared_from_this()](const QJsonDocument& d) {
          const print::FramesPlan plan = print::planFrames(self->fill, frameScans(d.array()));
          self->divs(plan);
        });
  }

  void divs(const print::FramesPlan& plan) {
    auto self = shared_from_this();
    // The two lists of problems are copied into the callback because plan belongs to the caller
    // and is gone when the page answers.
    run(QStringLiteral("Q.applyFrames(") + QString::fromStdString(plan.json) + QStringLiteral(");return Q.scanDivs();"),
        [self, missing = plan.missing, rowErrors = plan.rowsWithoutCell](const QJsonDocument& d) {
          for (const std::string& name : missing) self->say(print::kCantFindField + name);
          for (int i = 0; i < rowErrors; ++i) std::cerr << "qbl: " << print::kFormFileHtmlError << "\n";
          std::vector<std::string> ids;
          for (const QJsonValue& id : d.array()) ids.push_back(str(id));
          self->headersAndMarks(print::planDivs(self->fill, ids));
        });
  }

  void headersAndMarks(const std::string& divPlan) {
    // The calls run in the order written within one pass; the canvas ids are read last, from the
    // page as those steps leave it.
    run(QStringLiteral("Q.applyDivs(") + QString::fromStdString(divPlan) + QStringLiteral(");Q.applyWatermark(") +
            QString::fromStdString(print::planWatermark(fill)) +
            QStringLiteral(");Q.moveHeader();Q.fitValues();return Q.canvasIds();"),
        [self = shared_from_this()](const QJsonDocument& d) {
          std::vector<std::string> ids;
          for (const QJsonValue& id : d.array()) ids.push_back(str(id));
          self->symbols(std::move(ids), 0, {});
        });
  }

  // One script per canvas that draws, through the page's own drawing
  // functions; a refused text is said once.
  void symbols(std::vector<std::string> ids, std::size_t next, std::set<std::string> said) {
    if (!page) return fail();
    // Canvases without a script are passed over here; one with a script ends this call, and its
    // answer resumes at next. With a script only for b of a, b, c, the first call skips a and runs
    // b, the second skips c and finishes.
    while (next < ids.size()) {
      std::string error;
      const std::optional<std::string> script =
          ctx.state ? print::symbolScript(ids[next], *ctx.state, &error) : std::nullopt;
      ++next;
      if (!error.empty() && said.insert(error).second) say(error);
      if (!script) continue;
      auto self = shared_from_this();
      // The page's own functions are visible only in its main world. The answer's value is not
      // looked at, so the chain goes on whatever the script returned.
      page->runJavaScript(QString::fromStdString(*script), QWebEngineScript::MainWorld,
                          [self, ids = std::move(ids), next, said = std::move(said)](const QVariant&) mutable {
                            self->symbols(std::move(ids), next, std::move(said));
                          });
      return;
    }
    finish();
  }
};

}  // namespace

// done must hold a function, and is called before this returns when the work cannot start. The
// context is copied but its pointers are not followed: engine, state and copy must live until done
// has run.
void finishPrintPage(QWebEnginePage* page, const FillContext& ctx, std::function<void(bool ok)> done) {
  if (!page || !ctx.engine || pageLibrary().isEmpty()) {
    done(false);
    return;
  }
  auto f = std::make_shared<Filling>();
  f->page = page;
  f->ctx = ctx;
  f->done = std::move(done);
  f->fill.engine = ctx.engine;
  f->fill.form = ctx.form;
  f->fill.copy = ctx.copy;
  f->fill.printForCRA = ctx.state && ctx.state->printForCRA;
  const print::PrintCopy* entry = ctx.state ? ctx.state->current() : nullptr;
  // The name given wins, then the current entry's, and without either it is empty. Only the ending
  // counts below: "X-C4" is condensed, "X-C4a" is not.
  const std::string& layout = !ctx.layoutName.empty() ? ctx.layoutName : entry ? entry->layoutName : ctx.layoutName;
  f->fill.condensedT1 = layout.ends_with("-C4") || layout.ends_with("-C5");
  f->fill.watermarks = ctx.watermarks;
  if (ctx.form == "T7DR(A)") f->fill.voucher.loadValues(ctx.engine->platform());
  f->start();
}

void fitToSheet(QWebEnginePage* page, QSizeF area, std::function<void()> done) {
  if (!page || pageLibrary().isEmpty()) {
    done();
    return;
  }
  // A full Letter sheet without margins is 816 by 1056 here. done runs whatever the answer was, so
  // printing can go on.
  page->runJavaScript(pass(QStringLiteral("return Q.fitSheets(%1, %2);").arg(area.width()).arg(area.height())),
                      QWebEngineScript::ApplicationWorld, [done](const QVariant&) { done(); });
}

void cutValues(QWebEnginePage* page, std::function<void(const QStringList&)> answer) {
  // The page must exist. An answer that is not a JSON array gives an empty list.
  page->runJavaScript(pass(QStringLiteral("return Q.cutValues();")), QWebEngineScript::ApplicationWorld,
                      [answer](const QVariant& v) {
                        QStringList cut;
                        for (const QJsonValue& name : QJsonDocument::fromJson(v.toString().toUtf8()).array())
                          cut << name.toString();
                        answer(cut);
                      });
}

void pageHasBody(QWebEnginePage* page, std::function<void(bool)> answer) {
  // The double negation makes a plain boolean of the element; no answer at all counts as no body.
  // The page library is not needed for this.
  page->runJavaScript(QStringLiteral("!!document.body"), QWebEngineScript::ApplicationWorld,
                      [answer](const QVariant& v) { answer(v.toBool()); });
}

}  // namespace qbl::printqt
