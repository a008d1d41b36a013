#include "ui/interviewpanel.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "interview/filler.h"
#include "interview/session.h"
#include "interview/template.h"
#include "interview/flags.h"
#include "ui/formpage.h"
#include "ui/interviewbridge.h"
#include "ui/interviewscheme.h"
#include "ui/mainwindow.h"
#include "ui/pagescript.h"
#include "ui/quickjumpdrawer.h"
#include "ui/reviewwindow.h"

// Resources of a static library are linked only when asked for by name.
static void initInterviewResources() { Q_INIT_RESOURCE(interview); }

namespace qbl {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A page that asks for a body this many times in a row is left as it is.
constexpr int kMaxReloads = 3;

QString resourceText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning() << path << "is missing from the Qt resources";
    return {};
  }
  return QString::fromUtf8(file.readAll());
}

QWebEngineScript pageScript(const QString& name, const QString& code) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(code);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

// A zoom step as the zoom box writes it.
QString zoomText(int step) { return step > 0 ? QStringLiteral("+%1").arg(step) : QString::number(step); }

// The stage tabs: tab n - 1 stands for the pages "In...".
const char* const kStages[] = {"Start", "Identification", "Income and Deductions", "Taxes and Credits",
                               "Summary", "Filing"};

// Page actions whose menu command the window has: the action's name, with
// or without its colon, to the title of the menu item.
struct MenuRoute {
  const char* action;
  const char* title;
};
const MenuRoute kMenuRoutes[] = {
    {"mnuFileCarryForward_Click", "Carry Forward..."},
    {"mnuTaxReturnReviewTaxReturn_Click", "Review Tax Return"},
    {"mnuTaxReturnCRATDD_Click", "Request CRA Data"},
    {"mnuTaxReturnImportTDD_Click", "Import CRA Data"},
    {"menuTaxReturnCRAWeb_Click", "Efile Tax Return to CRA"},
    {"menuT1135CRAWeb_Click", "Efile T1135 to CRA"},
    {"menuTaxReturnCreateEfile_Click", "Create Tax Return EFile..."},
    {"menuT1135CreateEfile_Click", "Create T1135 EFile..."},
    {"mnuRRSP_Click", "RRSP Planner..."},
    {"mnuPension_Click", "Pension Splitter..."},
    {"mnuMedical_Click", "Medical Expenses Planner..."},
    {"mnuDonation_Click", "Donation and Gift Planner..."},
};

// The interview's web page: our own loads only; the bridge decides what a
// link does, and no page opens a window.
class InterviewWebPage : public QWebEnginePage {
 public:
  InterviewWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!isMainFrame) return url.scheme() == QLatin1String(kInterviewScheme);
    if (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted) return false;
    return url.scheme() == QLatin1String(kInterviewScheme);
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override {
    if (level == ErrorMessageLevel) qWarning().noquote() << "interview page:" << source << line << message;
  }
};

}  // namespace

InterviewPanel::InterviewPanel(Engine& engine, MainWindow& window, const QString& folder, QWidget* parent)
    : QWidget(parent), engine_(engine), window_(window), folder_(folder) {
  initInterviewResources();
  session_ = std::make_unique<InterviewSession>(engine_, *this);

  // A profile of its own: the scheme handler lives and dies with this panel.
  profile_ = new QWebEngineProfile(this);
  scheme_ = new InterviewSchemeHandler(folder_, this);
  scheme_->beforeServe = [this](const QString& page) { regenerate(page); };
  profile_->installUrlSchemeHandler(kInterviewScheme, scheme_);

  page_ = new InterviewWebPage(profile_, this);
  page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  page_->scripts().insert(pageScript(QStringLiteral("qwebchannel"),
                                     resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"))));
  page_->scripts().insert(pageScript(QStringLiteral("interview"),
                                     resourceText(QStringLiteral(":/interview/interview.js")) + QLatin1Char('\n') +
                                         QString::fromUtf8(fillScript().data(), qsizetype(fillScript().size()))));
  bridge_ = new InterviewBridge(session_->forward, this);
  bridge_->beforeEvent = [this] { engine_.platform().forceBlur(); };
  channel_ = new QWebChannel(this);
  channel_->registerObject(QStringLiteral("InterviewForward"), bridge_);
  page_->setWebChannel(channel_);
  connect(bridge_, &InterviewBridge::recheck, this, [this](const QString& id) {
    runScript(pageCall(QStringLiteral("qblSetChecked"), QJsonArray{id, true}));
  });

  view_ = new QWebEngineView(this);
  view_->setPage(page_);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  connect(page_, &QWebEnginePage::loadStarted, this, [this] { bridge_->setAccepting(false); });
  connect(page_, &QWebEnginePage::loadFinished, this, &InterviewPanel::onLoadFinished);

  // Header: the stage tabs and the fold buttons.
  auto* title = new QLabel(QStringLiteral("Interview"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  tabs_ = new QTabBar;
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  for (const char* stage : kStages) tabs_->addTab(QString::fromLatin1(stage));
  connect(tabs_, &QTabBar::tabBarClicked, this, [this](int) { stageClicked(); });
  // The tab bar selects the tab pressed once the press has been handled,
  // after the alert: the tabs go back to the stage of the page shown.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int) { showStageOfPage(); });
  zoom_ = new QComboBox;
  zoom_->setToolTip(QStringLiteral("Zoom of the form"));
  for (int step = -5; step <= 10; ++step) zoom_->addItem(zoomText(step));
  zoom_->setCurrentText(zoomText(0));
  connect(zoom_, &QComboBox::activated, this, [this] { window_.setScrRate1(zoom_->currentText().toInt()); });
  up_ = new QToolButton;
  up_->setArrowType(Qt::UpArrow);
  up_->setToolTip(QStringLiteral("Fold the interview away"));
  down_ = new QToolButton;
  down_->setArrowType(Qt::DownArrow);
  down_->setToolTip(QStringLiteral("Show the interview"));
  down_->hide();
  connect(up_, &QToolButton::clicked, this, &InterviewPanel::foldUp);
  connect(down_, &QToolButton::clicked, this, &InterviewPanel::foldDown);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(4, 2, 4, 2);
  header->addWidget(title);
  header->addWidget(tabs_, 1);
  header->addWidget(new QLabel(QStringLiteral("Zoom")));
  header->addWidget(zoom_);
  header->addWidget(up_);
  header->addWidget(down_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(header);
  layout->addWidget(view_, 1);

  drawer_ = new QuickJumpDrawer(*session_, &window_);
}

InterviewPanel::~InterviewPanel() {
  // The page goes before the profile it belongs to.
  view_->setPage(nullptr);
  delete page_;
  page_ = nullptr;
}

// ---------------------------------------------------------------- the panel

void InterviewPanel::foldUp() {
  if (folded_) return;
  auto* splitter = qobject_cast<QSplitter*>(parentWidget());
  if (splitter) unfoldedSizes_ = splitter->sizes();
  view_->hide();
  folded_ = true;
  up_->hide();
  down_->show();
  setMaximumHeight(layout()->itemAt(0)->sizeHint().height());
  if (splitter) {
    QList<int> sizes = splitter->sizes();
    const int index = splitter->indexOf(this);
    int total = 0;
    for (int s : sizes) total += s;
    const int mine = maximumHeight();
    for (int i = 0; i < sizes.size(); ++i) sizes[i] = i == index ? mine : total - mine;
    splitter->setSizes(sizes);
  }
}

void InterviewPanel::foldDown() {
  if (!folded_) return;
  folded_ = false;
  setMaximumHeight(QWIDGETSIZE_MAX);
  view_->show();
  down_->hide();
  up_->show();
  if (auto* splitter = qobject_cast<QSplitter*>(parentWidget()); splitter && !unfoldedSizes_.isEmpty())
    splitter->setSizes(unfoldedSizes_);
}

void InterviewPanel::stageClicked() {
  engine_.MsgBox(
      "You can only use three arrows at bottom of each interview page to go through interview pages.\n\n"
      "Use the arrow in the middle to directly jump to any previously visited interview page.");
  showStageOfPage();
}

// The tabs follow the page shown, not a click or a key.
void InterviewPanel::showStageOfPage() {
  const int stage = stageDigit(pageShown());
  if (stage > 0 && stage <= tabs_->count() && tabs_->currentIndex() != stage - 1) tabs_->setCurrentIndex(stage - 1);
}

void InterviewPanel::setScrZoom(int step) {
  const QString text = zoomText(step);
  if (zoom_->findText(text) < 0) zoom_->addItem(text);
  zoom_->setCurrentText(text);
}

void InterviewPanel::regenerate(const QString& page) {
  Interview_callbacks& cb = session_->callbacks;
  InterviewPages& root = engine_.current().interviewPages;
  InterviewPages* node = root.findPage2(page.toStdString());
  if (!node || !node->dynamic) return;
  const std::string form = node->formName;
  const int copy = form.empty() ? 0 : pageCopyIndex(cb, *node);
  FormData* data = form.empty() ? nullptr : pageCopy(cb, *node);
  interview::SectionTests tests;
  tests.field = [&cb, form, copy](std::string_view field) {
    if (form.empty()) return Value::null();
    return cb.fieldValue(field, form, copy);
  };
  tests.show = [&cb, data](std::string_view name) { return cb.yesNo(std::string(name) + ":", CallbackArg{nullptr, data}); };
  tests.pageShow = [&cb, &root](std::string_view name) {
    return cb.yesNo(std::string(name) + ":", CallbackArg{root.currPage, nullptr});
  };
  interview::writePageFromTemplate(folder_.toStdString(), page.toStdString(), tests);
}

// ---------------------------------------------------------------- loading pages

std::string InterviewPanel::pageShown() const { return interviewPageName(shownUrl_).toStdString(); }

void InterviewPanel::loadPage(const std::string& name) {
  if (name != pageShown()) loadPage1(name);
}

void InterviewPanel::loadPage1(const std::string& name) { loadUrl(interviewPageUrl(q(name))); }

void InterviewPanel::loadUrl(const QUrl& url) {
  ++loadsAsked_;
  reloads_ = 0;
  keepScroll_.reset();
  bridge_->setAccepting(false);
  page_->load(url);
}

void InterviewPanel::loadLink(const std::string& link) {
  const QUrl base = shownUrl_.isValid() ? shownUrl_ : interviewPageUrl(QStringLiteral("I1mn1"));
  const QUrl url = base.resolved(QUrl(q(link)));
  // Our own pages load here; the web and mail go to the system browser;
  // nothing else is opened.
  if (url.scheme() == QLatin1String(kInterviewScheme)) {
    // The placeholder every button's link names is no page to go to.
    if (interviewPageName(url) == QLatin1String("errorNext")) return;
    loadUrl(url);
  } else if (FormPage::isExternalLink(url)) {
    engine_.platform().openUrl(url.toString(QUrl::FullyEncoded).toStdString());
  }
}

void InterviewPanel::refresh() {
  if (!shownUrl_.isValid()) return;
  // The page is drawn again for the answer just given: the next click must
  // find its line where it was. The rows scroll inside the page's area.
  const QUrl url = shownUrl_;
  const int asked = ++loadsAsked_;
  const QString read = QStringLiteral(
      "(function(){var a=document.querySelector('div.page');"
      "return [a?a.scrollTop:0,window.scrollX,window.scrollY];})()");
  page_->runJavaScript(read, [this, url, asked, guard = QPointer<InterviewPanel>(this)](const QVariant& r) {
    // Another page asked for meanwhile goes first.
    if (!guard || asked != loadsAsked_) return;
    const QVariantList at = r.toList();
    loadUrl(url);
    keepScroll_ = Scroll{url, at.value(0).toDouble(), at.value(1).toDouble(), at.value(2).toDouble()};
  });
}

void InterviewPanel::callScript(const std::string& function) { runScript(pageCall(q(function))); }

void InterviewPanel::runScript(const QString& code) { page_->runJavaScript(code); }

void InterviewPanel::onLoadFinished(bool ok) {
  const QUrl url = page_->url();
  const int serial = ++serial_;
  if (!ok) return;
  shownUrl_ = url;
  const QString name = interviewPageName(url);
  if (name.isEmpty()) return;
  showStageOfPage();

  QFile file(QDir(folder_).filePath(name + QStringLiteral(".htm")));
  const QByteArray html = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  const FillPlan plan = fillPage(session_->callbacks, name.toStdString(), std::string_view(html.constData(), std::size_t(html.size())));
  const QString json = QString::fromStdString(plan.parsed ? plan.json() : std::string("{\"ops\":[]}"));
  const QString code =
      QStringLiteral("(function(){if(!document.body)return false;if(typeof qblFill==='function')qblFill(%1);return true;})()")
          .arg(json);
  page_->runJavaScript(code, [this, serial, name, guard = QPointer<InterviewPanel>(this)](const QVariant& r) {
    if (guard) filled(serial, name, r.toBool());
  });
}

void InterviewPanel::filled(int serial, const QString& page, bool hadBody) {
  if (serial != serial_) return;  // a newer load is under way
  if (!hadBody) {
    if (++reloads_ <= kMaxReloads) page_->triggerAction(QWebEnginePage::Reload);
    return;
  }
  reloads_ = 0;
  if (const std::optional<Scroll> keep = std::exchange(keepScroll_, std::nullopt); keep && keep->url == shownUrl_)
    runScript(QStringLiteral("(function(){var a=document.querySelector('div.page');if(a)a.scrollTop=%1;"
                             "window.scrollTo(%2,%3);})()")
                  .arg(keep->area)
                  .arg(keep->x)
                  .arg(keep->y));
  // The page the editor showed, for a page opened from a "go" link that names no form.
  const QString editorFile = QFileInfo(window_.pageFile()).fileName();
  const std::string editorPage =
      window_.pageReady() && editorFile.size() > 4 ? editorFile.chopped(4).toStdString() : std::string("BLANK");
  session_->pageLoaded(page.toStdString(), editorPage);
  bridge_->setAccepting(true);
  page_->runJavaScript(pageCall(QStringLiteral("registerEventHandler")),
                       [this, serial, page, guard = QPointer<InterviewPanel>(this)](const QVariant&) {
                         if (guard && serial == serial_) emit pageReady(page);
                       });
}

void InterviewPanel::refreshFormList(const std::string& form) {
  const QString name = q(form);
  const int serial = serial_;
  // The list's present content decides whether it is rebuilt.
  const QString arg = QString::fromUtf8(QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
  const QString read =
      QStringLiteral("(function(){return typeof qblListContent==='function'?qblListContent(%1):null;})()").arg(arg);
  page_->runJavaScript(read, [this, serial, name, guard = QPointer<InterviewPanel>(this)](const QVariant& content) {
    if (!guard || serial != serial_ || content.isNull()) return;
    const FillPlan plan = formListPlan(session_->callbacks, name.toStdString(), content.toString().toStdString());
    if (!plan.ops.empty()) runScript(QStringLiteral("qblFill(%1)").arg(QString::fromStdString(plan.json())));
    // The new links need their handlers.
    page_->runJavaScript(pageCall(QStringLiteral("registerEventHandler")), [this, name, guard](const QVariant&) {
      if (guard) emit formListRefreshed(name);
    });
  });
}

// ---------------------------------------------------------------- the window

void InterviewPanel::selectReturn(int item) {
  QComboBox* chooser = window_.returnChooser();
  if (chooser->currentIndex() != item) chooser->setCurrentIndex(item);
  window_.chooseReturn(item);
  window_.generateFormList();
}

void InterviewPanel::spouseReturnAdded(const std::string& title) { window_.returnChooser()->setItemText(2, q(title)); }

void InterviewPanel::generateFormList() { window_.generateFormList(); }

void InterviewPanel::loadForm(const std::string& form, int copy, int page) {
  // A page that names no form leaves the editor on the form it shows; after
  // a switch of the return, that return's form "ID". The editor is not blank.
  if (form == "BLANK") {
    if (!window_.keepShownPage()) window_.loadForm("ID", 0, 1);
    return;
  }
  window_.loadForm(form, copy, page);
}

void InterviewPanel::showBlock(const std::string& form, const std::string& block, bool delayed) {
  if (delayed)
    window_.jumpToBlock(form, block);
  else
    window_.setNamedSpan(q(block));
}

// The bridge handles the page's events after answering them, so the commit
// this waits for can come over the editor's own channel.
void InterviewPanel::refocusRefused() { window_.refocusRefusedField(); }

void InterviewPanel::closeReview() {
  if (ReviewWindow* review = window_.reviewWindow()) review->hide();
}

void InterviewPanel::menuAction(const std::string& action) {
  std::string name = action;
  if (!name.empty() && name.back() == ':') name.pop_back();
  for (const MenuRoute& route : kMenuRoutes) {
    if (name != route.action) continue;
    QAction* item = window_.action(QString::fromLatin1(route.title));
    if (item && item->isEnabled()) {
      item->trigger();
      return;
    }
    break;
  }
  window_.info(QStringLiteral("This command is not available yet."));
}

// ---------------------------------------------------------------- the drawer

bool InterviewPanel::quickJumpShown() const { return drawer_->showed(); }

void InterviewPanel::showQuickJump() { drawer_->showView(); }

void InterviewPanel::hideQuickJump() { drawer_->hideView(); }

void InterviewPanel::reloadQuickJump() { drawer_->reloadQJTree(); }

}  // namespace qbl
