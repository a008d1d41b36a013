#include "ui/printing/printrun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QPageSize>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEnginePage>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "files/ownermode.h"
#include "files/returnwriter.h"
#include "platform/platform.h"
#include "print/barcodetext.h"
#include "print/condensed.h"
#include "ui/printing/pagefiller.h"

namespace qbl::printqt {

namespace fs = std::filesystem;

QPageLayout& sharedPageLayout() {
  static QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
  return layout;
}

namespace {

constexpr const char* kStampFile = "print.stamp";
// The merged document of a list run and the voucher's one-page document.
constexpr const char* kRunPdf = "PRINTOUT.pdf";
// A page that keeps coming back without a body is given up after this many loads.
constexpr int kMaxReloads = 3;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The user's print folder follows the shipped one: everything is copied again
// when the shipped stamp changed. The shipped folder is only read.
void bringUpToDate(const std::string& shipped, const std::string& user) {
  std::error_code ec;
  // It takes the printed returns: the user's alone.
  files::makeOwnFolderPrivate(user);
  if (shipped.empty() || !fs::is_directory(shipped, ec)) return;
  if (fs::exists(fs::path(user), ec) && fs::equivalent(shipped, user, ec)) return;
  const std::string stamp = readAll(fs::path(shipped) / kStampFile);
  if (!stamp.empty() && stamp == readAll(fs::path(user) / kStampFile)) return;
  for (auto it = fs::recursive_directory_iterator(shipped, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), shipped, ec);
    if (ec || rel.filename() == kStampFile) continue;
    const fs::path to = fs::path(user) / rel;
    std::error_code e2;
    if (it->is_directory(e2))
      files::makeOwnerOnlyFolder(to.string());
    else if (it->is_regular_file(e2))
      fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, e2);
  }
  // The stamp last: a copy cut short is done again next time.
  if (!stamp.empty()) files::writeFileAtomically((fs::path(user) / kStampFile).string(), stamp);
}

// A printed page: owner-only, also over a file an earlier version left open
// to others (a save keeps the mode of the file it replaces).
bool writeBytes(const fs::path& p, const QByteArray& bytes) {
  ::chmod(p.c_str(), files::kOwnerOnlyFile);
  return files::writeFileAtomically(p.string(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

struct PrintRun::Impl {
  PrintRun* q;
  Engine& e;
  print::PrintState& state;
  QWebEnginePage* page = nullptr;
  QTimer autoPrint;
  // Changes with every run and every end of one: a late answer of the web
  // engine from an earlier run finds it changed and is dropped.
  int generation = 0;
  bool pageReady = false;   // the page loaded and was finished
  bool printing = false;    // the run prints a page into ALLPRT.pdf
  // The engine is printing a page: it must not navigate until the PDF is
  // back, so a load asked for meanwhile waits here.
  bool pdfInFlight = false;
  std::function<void()> afterPdf;
  int reloads = 0;
  QUrl expected;  // the print page being loaded; the blank page is never it
  // The merged document: the sources stay alive until it is written, as
  // copied pages read their streams from them.
  struct Source {
    QByteArray bytes;
    std::unique_ptr<QPDF> pdf;
  };
  std::vector<std::unique_ptr<Source>> sources;
  std::unique_ptr<QPDF> merged;

  Impl(PrintRun* owner, Engine& engine, print::PrintState& s) : q(owner), e(engine), state(s) {
    autoPrint.setSingleShot(true);
    autoPrint.setInterval(500);
  }
  // The page goes first: nothing of it may call back into a half-destroyed run.
  ~Impl() { delete page; }

  const Folders& folders() const { return q->folders_; }
  fs::path userFile(const char* name) const { return fs::path(folders().user) / name; }

  void ensurePage() {
    if (page) return;
    page = new QWebEnginePage(q);
    page->settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    // Load by load: an aborted load (a new page asked for) is not a failure of
    // the page that replaced it.
    QObject::connect(page, &QWebEnginePage::loadingChanged, q, [this](const QWebEngineLoadingInfo& info) {
      if (info.url() != expected) return;
      if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) loaded(true);
      else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) loaded(false);
    });
  }

  void clearDocument() {
    merged.reset();
    sources.clear();
  }

  void navigate(std::function<void()> load) {
    if (pdfInFlight)
      afterPdf = std::move(load);
    else
      load();
  }

  void loadBlank() {
    expected = QUrl();
    if (page) navigate([this] { page->load(QUrl(QStringLiteral("about:blank"))); });
  }

  void loadCurrent() {
    const print::PrintCopy* c = state.current();
    pageReady = false;
    reloads = 0;
    if (!c) return;
    expected = QUrl::fromLocalFile(QString::fromStdString((fs::path(folders().user) / (c->layoutName + ".htm")).string()));
    navigate([this, url = expected] { page->load(url); });
  }

  // The run ends without a document.
  void stop(const QString& message) {
    autoPrint.stop();
    print::endRun(state);
    ++generation;
    printing = false;
    pageReady = false;
    clearDocument();
    loadBlank();
    emit q->stopped(message);
  }

  void missing() {
    const std::string name = state.current() ? state.current()->layoutName : std::string();
    ++generation;
    print::pageMissing(e, state, name);
    stop(QString::fromStdString(print::printPageMissingMessage(name)));
  }

  FormData* copyOf(const print::PrintCopy& c) const {
    if (state.taxpayer < 0 || state.taxpayer > 1 || !e.taxpayers[static_cast<std::size_t>(state.taxpayer)]) return nullptr;
    const Taxpayer& t = e.tp(state.taxpayer);
    FormBase* f = t.form(c.form);
    if (!f && c.form == "T1") f = t.form("ID");
    return f ? f->copy(c.copyIndex) : nullptr;
  }

  void loaded(bool ok) {
    if (state.stage != print::PrintState::Stage::Loading) return;
    if (!ok) return missing();
    const int gen = generation;
    printqt::pageHasBody(page, [this, gen](bool hasBody) {
      if (gen != generation) return;
      if (!hasBody) {
        if (++reloads > kMaxReloads) return missing();
        page->triggerAction(QWebEnginePage::Reload);
        return;
      }
      fill();
    });
  }

  void fill() {
    const print::PrintCopy* c = state.current();
    if (!c) return stop(QString());
    FillContext ctx;
    ctx.engine = &e;
    ctx.state = &state;
    ctx.copy = copyOf(*c);
    ctx.form = c->form;
    const int gen = generation;
    finishPrintPage(page, ctx, [this, gen](bool ok) {
      if (gen != generation) return;
      if (!ok) return missing();
      pageReady = true;
      const bool list = print::pageLoaded(state);
      if (!list) autoPrint.start();
      emit q->pageReady(state.currPrintIndex, static_cast<int>(state.entries.size()));
      // The sheet may have printed or cancelled meanwhile.
      if (list && gen == generation) printListPage();
    });
  }

  QPageLayout layoutFor(const print::PageSetup& s) const {
    QPageLayout l = sharedPageLayout();
    l.setUnits(QPageLayout::Point);
    l.setMinimumMargins(QMarginsF());
    l.setMargins(QMarginsF(s.left, s.top, s.right, s.bottom));
    return l;
  }

  // Prints the loaded page into ALLPRT.pdf; `then` gets its bytes (empty on failure).
  void printToAllPrt(const print::PageSetup& setup, std::function<void(const QByteArray&)> then) {
    printing = true;
    const int gen = generation;
    auto go = [this, gen, setup, then = std::move(then)] {
      if (gen != generation) return;
      pdfInFlight = true;
      page->printToPdf(
          [this, gen, then](const QByteArray& pdf) {
            pdfInFlight = false;
            if (auto load = std::exchange(afterPdf, nullptr)) load();
            if (gen != generation) return;
            printing = false;
            if (pdf.isEmpty() || !writeBytes(userFile(print::kPrintAllPdf), pdf)) return then(QByteArray());
            then(pdf);
          },
          layoutFor(setup));
    };
    if (setup.fitToSheet) {
      // The printable area in CSS pixels (96 to the inch).
      const QRectF area = layoutFor(setup).paintRect(QPageLayout::Point);
      fitToSheet(page, area.size() * (96.0 / 72.0), [this, gen, go] {
        if (gen == generation) go();
      });
    } else if (setup.scale != 1.0) {
      // The engine's PDF print has no scale of its own: the document is zoomed.
      page->runJavaScript(QStringLiteral("document.documentElement.style.zoom = '%1';").arg(setup.scale),
                          [go](const QVariant&) { go(); });
    } else {
      go();
    }
  }

  // Appends every page of `pdf` to the merged document; false when it is not a PDF.
  bool append(const QByteArray& pdf, bool firstPageOnly) {
    try {
      if (!merged) {
        merged = std::make_unique<QPDF>();
        merged->emptyPDF();
      }
      auto src = std::make_unique<Source>();
      src->bytes = pdf;
      src->pdf = std::make_unique<QPDF>();
      src->pdf->processMemoryFile(print::kPrintAllPdf, src->bytes.constData(), static_cast<std::size_t>(src->bytes.size()));
      QPDFPageDocumentHelper from(*src->pdf), to(*merged);
      for (QPDFPageObjectHelper& p : from.getAllPages()) {
        to.addPage(p, false);
        if (firstPageOnly) break;
      }
      sources.push_back(std::move(src));
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  std::string writeMerged() {
    const fs::path out = userFile(kRunPdf);
    const fs::path part = out.string() + ".part";
    // The printed return is the client's: made for the owner alone before
    // the writer fills it (the writer keeps the mode of the file it opens).
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, files::kOwnerOnlyFile);
    if (fd < 0 || ::fchmod(fd, files::kOwnerOnlyFile) != 0) {
      if (fd >= 0) ::close(fd);
      return {};
    }
    ::close(fd);
    try {
      QPDFWriter w(*merged, part.string().c_str());
      w.setStaticID(false);
      w.write();
    } catch (const std::exception&) {
      std::error_code ec;
      fs::remove(part, ec);
      return {};
    }
    std::error_code ec;
    fs::rename(part, out, ec);
    return ec ? std::string() : out.string();
  }

  // The printed return's own name for a PDF: the person's first and last
  // name, characters a file name cannot hold left out.
  std::string pdfFileName() const {
    if (state.taxpayer < 0 || state.taxpayer > 1 || !e.taxpayers[static_cast<std::size_t>(state.taxpayer)]) return {};
    const std::string first = e.getText("first_name", "ID", 0, state.taxpayer);
    const std::string last = e.getText("last_name", "ID", 0, state.taxpayer);
    std::string name = first.empty() || last.empty() ? first + last : first + " " + last;
    std::erase_if(name, [](char c) { return c == '/' || c == '\\' || c == ':' || (c >= 0 && c < ' '); });
    return name.empty() ? std::string() : name + ".pdf";
  }

  void toPanel(const std::string& path) {
    ++generation;
    pageReady = false;
    loadBlank();
    if (path.empty()) {
      clearDocument();
      emit q->stopped(QString());
      return;
    }
    PrintPanelRequest r;
    r.pdfPath = path;
    r.jobName = state.entries.empty() ? std::string("Print") : state.entries.front().form;
    r.fileName = pdfFileName();
    r.autoRotate = true;
    const bool printed = e.platform().printPanel(r);
    clearDocument();
    emit q->finished(QString::fromStdString(path), printed);
  }

  void printListPage() {
    printToAllPrt(print::pageSetupFor(e.currPrintForm, false), [this](const QByteArray& pdf) {
      if (pdf.isEmpty() || !append(pdf, false)) return stop(QString());
      if (print::nextEntry(e, state)) {
        loadCurrent();
        return;
      }
      toPanel(writeMerged());
    });
  }

  void printSingle() {
    autoPrint.stop();
    if (!pageReady || printing || state.stage == print::PrintState::Stage::Closed) return;
    // Whatever run was under way ends here: this page prints by itself.
    ++generation;
    print::endRun(state);
    const print::PageSetup setup = print::pageSetupFor(e.currPrintForm, true);
    clearDocument();
    printToAllPrt(setup, [this, setup](const QByteArray& pdf) {
      if (pdf.isEmpty()) return stop(QString());
      if (!setup.firstPageOnly) return toPanel(userFile(print::kPrintAllPdf).string());
      if (!append(pdf, true)) return stop(QString());
      toPanel(writeMerged());
    });
  }
};

PrintRun::PrintRun(Engine& engine, print::PrintState& state, Folders folders, QObject* parent)
    : QObject(parent), folders_(std::move(folders)), d_(std::make_unique<Impl>(this, engine, state)) {
  connect(&d_->autoPrint, &QTimer::timeout, this, [this] { d_->printSingle(); });
}

PrintRun::~PrintRun() = default;

print::PrintHooks PrintRun::hooks(std::function<bool()> checkReviewed, review::ReviewBook* t1013Review) const {
  print::PrintHooks h;
  h.checkReviewed = std::move(checkReviewed);
  h.t1013Review = t1013Review;
  h.barcodes.returnText = [](Engine& e, print::BarcodeTexts& b) { print::generate2D(e, b); };
  h.barcodes.statementTexts = [](Engine& e, print::BarcodeTexts& b) { print::runGenerateSFD2D(e, b); };
  h.barcodes.t1013Text = [](Engine& e, print::BarcodeTexts& b) { print::generateT1013_2D(e, b); };
  h.condense = [shipped = folders_.shipped, user = folders_.user](Engine& e) {
    return print::generateCondense(e, shipped, user);
  };
  return h;
}

bool PrintRun::command(print::PrintRequest::Kind kind, std::function<bool()> checkReviewed,
                       review::ReviewBook* t1013Review) {
  // A new command replaces whatever run was under way.
  if (running()) cancel();
  d_->ensurePage();
  bringUpToDate(folders_.shipped, folders_.user);
  const print::StyleVariant v = print::styleVariantFor(d_->page->profile()->httpUserAgent().toStdString());
  print::prepareStyleSheets(folders_.shipped, folders_.user, v);

  const std::optional<print::PrintRequest> r =
      print::preparePrint(d_->e, kind, d_->state, hooks(std::move(checkReviewed), t1013Review));
  if (!r) return false;
  ++d_->generation;
  d_->clearDocument();
  if (!print::startRun(d_->e, d_->state, *r, print::pageExistsIn({folders_.user}))) return false;
  d_->loadCurrent();
  return true;
}

void PrintRun::printShown() { d_->printSingle(); }

void PrintRun::cancel() {
  if (d_->state.stage == print::PrintState::Stage::Closed && !d_->printing) return;
  d_->stop(QString());
}

bool PrintRun::running() const { return d_->state.stage != print::PrintState::Stage::Closed || d_->printing; }

QWebEnginePage* PrintRun::page() const {
  d_->ensurePage();
  return d_->page;
}

}  // namespace qbl::printqt
