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

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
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

void prepareWebEngine() {
  static constexpr char kFlag[] = "--disable-renderer-backgrounding";
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (flags.split(' ').contains(kFlag)) return;
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? QByteArray(kFlag) : flags + ' ' + kFlag);
}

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
    else if (it->is_regular_file(e2) && fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, e2))
      // A copy takes the shipped file's mode: the user's alone instead.
      fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, e2);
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

// Pages a list run works on at once. Each has a renderer of its own: while
// the current entry prints, the next ones load, fill and print on theirs, and
// their page sets join the document in list order when their turn comes. A
// page printed ahead keeps its entry until then, so a few more pages let
// the work go on meanwhile.
constexpr std::size_t kRunPages = 4;
constexpr std::size_t kMostPages = 7;

struct PrintRun::Impl {
  // A page of the run and the entry it works on.
  struct Slot {
    QWebEnginePage* page = nullptr;
    int entry = -1;  // the index of its entry in the run; -1: none
    QUrl expected;   // the print page being loaded; the blank page is never it
    int reloads = 0;
    bool ready = false;  // loaded and finished
    bool shown = false;  // its entry's turn came: the sheet was told it is ready
    bool printStarted = false;
    bool printed = false;  // its page set is in `pdf`
    QByteArray pdf;
    // The filling's alerts, said when its turn comes: in list order.
    std::vector<std::string> alerts;
    // The engine is printing the page: it must not navigate nor print again
    // until the PDF is back, so what is asked meanwhile waits here.
    bool pdfInFlight = false;
    std::vector<std::function<void()>> afterPdf;
  };

  PrintRun* q;
  Engine& e;
  print::PrintState& state;
  std::vector<std::unique_ptr<Slot>> runPages;
  Slot* current = nullptr;  // the slot of the entry whose turn it is
  int nextToLoad = 0;       // the first entry no slot has taken yet
  // The run as the entries after the first see it: the first page's load
  // completion clears the T1013 flag before the others load.
  print::PrintState later;
  QTimer autoPrint;
  // Changes with every run and every end of one: a late answer of the web
  // engine from an earlier run finds it changed and is dropped.
  int generation = 0;
  bool pageReady = false;  // the current page loaded and was finished
  bool printing = false;   // a single print prints a page into ALLPRT.pdf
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
  // The pages go first: nothing of them may call back into a half-destroyed run.
  ~Impl() {
    for (auto& s : runPages) delete s->page;
  }

  const Folders& folders() const { return q->folders_; }
  fs::path userFile(const char* name) const { return fs::path(folders().user) / name; }

  Slot* addSlot() {
    auto slot = std::make_unique<Slot>();
    Slot* s = slot.get();
    s->page = new QWebEnginePage(q);
    s->page->settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, false);
    s->page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    // Load by load: an aborted load (a new page asked for) is not a failure of
    // the page that replaced it.
    QObject::connect(s->page, &QWebEnginePage::loadingChanged, q, [this, s](const QWebEngineLoadingInfo& info) {
      if (info.url() != s->expected) return;
      if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) loaded(s, true);
      else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) loaded(s, false);
    });
    runPages.push_back(std::move(slot));
    return s;
  }

  void ensurePage() {
    if (!runPages.empty()) return;
    prepareWebEngine();
    addSlot();
  }

  QWebEnginePage* shownPage() const { return current ? current->page : runPages.front()->page; }

  void clearDocument() {
    merged.reset();
    sources.clear();
  }

  // Runs `work` once the slot's page is not printing.
  void whenIdle(Slot* s, std::function<void()> work) {
    if (s->pdfInFlight)
      s->afterPdf.push_back(std::move(work));
    else
      work();
  }

  void release(Slot* s) {
    s->entry = -1;
    s->ready = s->shown = s->printStarted = s->printed = false;
    s->pdf.clear();
    s->alerts.clear();
  }

  void loadBlank(Slot* s) {
    s->expected = QUrl();
    whenIdle(s, [s] { s->page->load(QUrl(QStringLiteral("about:blank"))); });
  }

  // After a run: the first page goes blank, and the others go with their
  // renderers (one still printing goes blank and stays for the next run).
  void loadBlankAll() {
    current = nullptr;
    for (auto it = runPages.begin(); it != runPages.end();) {
      Slot* s = it->get();
      release(s);
      if (it == runPages.begin() || s->pdfInFlight) {
        loadBlank(s);
        ++it;
        continue;
      }
      QObject::disconnect(s->page, nullptr, q, nullptr);
      s->page->deleteLater();
      it = runPages.erase(it);
    }
  }

  void load(Slot* s, int entry) {
    release(s);
    s->entry = entry;
    s->reloads = 0;
    const print::PrintCopy& c = state.entries[static_cast<std::size_t>(entry)];
    s->expected = QUrl::fromLocalFile(QString::fromStdString((fs::path(folders().user) / (c.layoutName + ".htm")).string()));
    whenIdle(s, [s, url = s->expected] { s->page->load(url); });
  }

  // The run's first entry goes to the first page, and as many of the next
  // as the run may work on at once to pages of their own.
  void startLoading() {
    later = state;
    later.inPrintT1013 = false;
    nextToLoad = 0;
    current = runPages.front().get();
    load(current, nextToLoad++);
    feed();
  }

  // Entries no page has taken go to free pages (made up to a limit) while
  // fewer pages than the run may work on at once are at work.
  void feed() {
    if (!state.inPrint) return;
    auto atWork = [this] {
      return std::count_if(runPages.begin(), runPages.end(), [](const auto& s) { return s->entry >= 0 && !s->printed; });
    };
    while (nextToLoad < static_cast<int>(state.entries.size()) && static_cast<std::size_t>(atWork()) < kRunPages) {
      auto free = std::find_if(runPages.begin(), runPages.end(), [](const auto& s) { return s->entry < 0; });
      Slot* s = free != runPages.end() ? free->get() : runPages.size() < kMostPages ? addSlot() : nullptr;
      if (!s) return;
      load(s, nextToLoad++);
    }
  }

  Slot* slotOf(int entry) const {
    for (const auto& s : runPages)
      if (s->entry == entry) return s.get();
    return nullptr;
  }

  // The run ends without a document.
  void stop(const QString& message) {
    autoPrint.stop();
    print::endRun(state);
    ++generation;
    printing = false;
    pageReady = false;
    clearDocument();
    loadBlankAll();
    emit q->stopped(message);
  }

  void missing(Slot* s) {
    const print::PrintCopy* c =
        s->entry >= 0 && s->entry < static_cast<int>(state.entries.size()) ? &state.entries[static_cast<std::size_t>(s->entry)]
                                                                            : state.current();
    const std::string name = c ? c->layoutName : std::string();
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

  void loaded(Slot* s, bool ok) {
    if (state.stage == print::PrintState::Stage::Closed || s->entry < 0 || s->ready) return;
    if (!ok) return missing(s);
    const int gen = generation, entry = s->entry;
    printqt::pageHasBody(s->page, [this, s, gen, entry](bool hasBody) {
      if (gen != generation || s->entry != entry) return;
      if (!hasBody) {
        if (++s->reloads > kMaxReloads) return missing(s);
        s->page->triggerAction(QWebEnginePage::Reload);
        return;
      }
      fill(s);
    });
  }

  void fill(Slot* s) {
    const print::PrintCopy& c = state.entries[static_cast<std::size_t>(s->entry)];
    FillContext ctx;
    ctx.engine = &e;
    ctx.state = s->entry == 0 ? &state : &later;
    ctx.copy = copyOf(c);
    ctx.form = c.form;
    ctx.layoutName = c.layoutName;
    ctx.alert = [s](const std::string& text) { s->alerts.push_back(text); };
    const int gen = generation, entry = s->entry;
    finishPrintPage(s->page, ctx, [this, s, gen, entry](bool ok) {
      if (gen != generation || s->entry != entry) return;
      if (!ok) return missing(s);
      s->ready = true;
      if (entry == state.currPrintIndex)
        show(s);
      else
        printAhead(s);
    });
  }

  // The current entry's page is ready: its alerts, then the sheet hears of
  // it, then it prints into the run (or, by itself, half a second later).
  void show(Slot* s) {
    const int gen = generation;
    current = s;
    for (const std::string& text : std::exchange(s->alerts, {})) {
      e.MsgBox(text);
      if (gen != generation) return;
    }
    s->shown = true;
    pageReady = true;
    const bool list = print::pageLoaded(state);
    if (!list) autoPrint.start();
    emit q->pageReady(state.currPrintIndex, static_cast<int>(state.entries.size()));
    // The sheet may have printed or cancelled meanwhile.
    if (!list || gen != generation) return;
    if (!s->printStarted)
      printAhead(s);
    else if (s->printed)
      commit(s);
  }

  QPageLayout layoutFor(const print::PageSetup& s) const {
    QPageLayout l = sharedPageLayout();
    l.setUnits(QPageLayout::Point);
    l.setMinimumMargins(QMarginsF());
    l.setMargins(QMarginsF(s.left, s.top, s.right, s.bottom));
    return l;
  }

  // Prints the slot's page as `setup` says; `then` gets the PDF (empty on
  // failure) unless the run changed meanwhile.
  void printPdf(Slot* s, const print::PageSetup& setup, std::function<void(const QByteArray&)> then) {
    const int gen = generation;
    auto go = [this, s, gen, setup, then = std::move(then)] {
      if (gen != generation) return;
      s->pdfInFlight = true;
      s->page->printToPdf(
          [this, s, gen, then](const QByteArray& pdf) {
            s->pdfInFlight = false;
            for (auto& work : std::exchange(s->afterPdf, {})) work();
            if (gen != generation) return;
            then(pdf);
          },
          layoutFor(setup));
    };
    whenIdle(s, [this, s, gen, setup, go] {
      if (gen != generation) return;
      if (setup.fitToSheet) {
        // The printable area in CSS pixels (96 to the inch).
        const QRectF area = layoutFor(setup).paintRect(QPageLayout::Point);
        fitToSheet(s->page, area.size() * (96.0 / 72.0), go);
      } else if (setup.scale != 1.0) {
        // The engine's PDF print has no scale of its own: the document is zoomed.
        s->page->runJavaScript(QStringLiteral("document.documentElement.style.zoom = '%1';").arg(setup.scale),
                               [go](const QVariant&) { go(); });
      } else {
        go();
      }
    });
  }

  // A list entry's page set, printed as soon as its page is ready; it joins
  // the document when its turn has come.
  void printAhead(Slot* s) {
    s->printStarted = true;
    const int entry = s->entry;
    printPdf(s, print::pageSetupFor(state.entries[static_cast<std::size_t>(entry)].form, false),
             [this, s, entry](const QByteArray& pdf) {
               if (s->entry != entry) return;
               s->pdf = pdf;
               s->printed = true;
               if (s->shown)
                 commit(s);
               else
                 feed();
             });
  }

  // The current entry's page set goes into ALLPRT.pdf and the document; its
  // page is free for an entry no page has taken, and the next entry's turn
  // comes (at once when its page is ready).
  void commit(Slot* s) {
    const QByteArray pdf = std::exchange(s->pdf, {});
    if (pdf.isEmpty() || !writeBytes(userFile(print::kPrintAllPdf), pdf) || !append(pdf, false))
      return stop(QString());
    release(s);
    if (!print::nextEntry(e, state)) return toPanel(writeMerged());
    pageReady = false;
    feed();
    Slot* next = slotOf(state.currPrintIndex);
    if (!next) return stop(QString());
    current = next;
    if (next->ready) show(next);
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
    loadBlankAll();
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

  void printSingle() {
    autoPrint.stop();
    if (!pageReady || printing || !current || state.stage == print::PrintState::Stage::Closed) return;
    // Whatever run was under way ends here: this page prints by itself.
    ++generation;
    print::endRun(state);
    printing = true;
    Slot* s = current;
    const print::PageSetup setup = print::pageSetupFor(e.currPrintForm, true);
    clearDocument();
    printPdf(s, setup, [this, setup](const QByteArray& pdf) {
      printing = false;
      if (pdf.isEmpty() || !writeBytes(userFile(print::kPrintAllPdf), pdf)) return stop(QString());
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
  // The user's print folder is copied while the web engine starts.
  auto upToDate = std::async(std::launch::async, [this] { bringUpToDate(folders_.shipped, folders_.user); });
  d_->ensurePage();
  upToDate.get();
  const print::StyleVariant v = print::styleVariantFor(d_->runPages.front()->page->profile()->httpUserAgent().toStdString());
  print::prepareStyleSheets(folders_.shipped, folders_.user, v);

  const std::optional<print::PrintRequest> r =
      print::preparePrint(d_->e, kind, d_->state, hooks(std::move(checkReviewed), t1013Review));
  if (!r) return false;
  ++d_->generation;
  d_->clearDocument();
  if (!print::startRun(d_->e, d_->state, *r, print::pageExistsIn({folders_.user}))) return false;
  d_->startLoading();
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
  return d_->shownPage();
}

}  // namespace qbl::printqt
