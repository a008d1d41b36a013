#include "ui/craservices.h"

#include <QDir>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "efile/taxdata.h"
#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"

namespace qbl {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

efile::PageNode nodeOf(const QJsonObject& o) {
  efile::PageNode n;
  const QString kind = o.value(QStringLiteral("k")).toString();
  if (kind == QLatin1String("e")) {
    n.kind = efile::PageNode::Kind::Element;
    n.name = o.value(QStringLiteral("n")).toString().toLower().toStdString();
    for (const QJsonValue& a : o.value(QStringLiteral("a")).toArray()) {
      const QJsonArray pair = a.toArray();
      n.attributes.emplace_back(pair.at(0).toString().toStdString(), pair.at(1).toString().toStdString());
    }
    n.checked = o.value(QStringLiteral("ck")).toBool();
    n.value = o.value(QStringLiteral("v")).toString().toStdString();
    for (const QJsonValue& c : o.value(QStringLiteral("c")).toArray()) n.children.push_back(nodeOf(c.toObject()));
  } else {
    n.kind = kind == QLatin1String("t") ? efile::PageNode::Kind::Text : efile::PageNode::Kind::Other;
    n.text = o.value(QStringLiteral("t")).toString().toStdString();
  }
  return n;
}

}  // namespace

QString pageTreeScript() {
  return QStringLiteral(
      "(function () {"
      "  function ser(n) {"
      "    if (n.nodeType === 1) {"
      "      var o = {k: 'e', n: n.tagName, a: [], c: []};"
      "      for (var i = 0; i < n.attributes.length; i++) o.a.push([n.attributes[i].name, n.attributes[i].value]);"
      "      if (n.tagName.toLowerCase() === 'input') { o.ck = !!n.checked; o.v = n.value || ''; }"
      "      for (var j = 0; j < n.childNodes.length; j++) o.c.push(ser(n.childNodes[j]));"
      "      return o;"
      "    }"
      "    if (n.nodeType === 3) return {k: 't', t: n.data};"
      "    return {k: 'o', t: n.nodeType === 8 ? n.data : ''};"
      "  }"
      "  return JSON.stringify(ser(document.documentElement));"
      "})()");
}

std::optional<efile::PageNode> pageNodeFromJson(const QByteArray& json) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return nodeOf(doc.object());
}

// ---------------------------------------------------------------- sign-in sheet

SignInSheet::SignInSheet(efile::TaxDataFlow& flow, QWidget* parent) : QDialog(parent), flow_(flow) {
  setWindowTitle(QStringLiteral("CRA Sign In"));
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  portLabel_ = new QLabel(QStringLiteral("Port"));
  port_ = new QLineEdit(QStringLiteral("8080"));
  row->addWidget(portLabel_);
  row->addWidget(port_);
  layout->addLayout(row);
  message_ = new QLabel(QString::fromLatin1(efile::kNoConnection));
  layout->addWidget(message_);
  progress_ = new QProgressBar;
  progress_->setRange(0, 1);
  layout->addWidget(progress_);
  auto* buttons = new QHBoxLayout;
  connect_ = new QPushButton(QStringLiteral("Connect"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(connect_);
  layout->addLayout(buttons);
  connect_->setDefault(true);
  QObject::connect(connect_, &QPushButton::clicked, this, &SignInSheet::connectClicked);
  QObject::connect(cancel, &QPushButton::clicked, this, [this] {
    flow_.cancel();
    resetView();
    hide();
  });
}

void SignInSheet::showMessage(const QString& text) { message_->setText(text); }

void SignInSheet::resetView() {
  connect_->setEnabled(true);
  port_->show();
  portLabel_->show();
  progress_->setRange(0, 1);
}

void SignInSheet::connectClicked() {
  bool ok = false;
  const int port = port_->text().trimmed().toInt(&ok);
  // The listener takes an unprivileged port of this computer only.
  if (!ok || port < 1024 || port > 65535) {
    showMessage(QStringLiteral("The port must be a number from 1024 to 65535."));
    return;
  }
  if (!flow_.connect(static_cast<std::uint16_t>(port))) return;
  connect_->setEnabled(false);
  port_->hide();
  portLabel_->hide();
  progress_->setRange(0, 0);
}

// ---------------------------------------------------------------- import window

ImportWindow::ImportWindow(Engine& engine, QString helpDir, QWidget* parent)
    : QDialog(parent), engine_(engine), helpDir_(std::move(helpDir)) {
  setWindowTitle(QStringLiteral("Import CRA Data"));
  resize(820, 640);
  auto* layout = new QVBoxLayout(this);
  view_ = new QWebEngineView;
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  layout->addWidget(view_, 1);
  auto* buttons = new QHBoxLayout;
  import_ = new QPushButton(QStringLiteral("Import"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(import_);
  layout->addLayout(buttons);
  QObject::connect(view_, &QWebEngineView::loadFinished, this, &ImportWindow::pageLoaded);
  QObject::connect(import_, &QPushButton::clicked, this, &ImportWindow::importClicked);
  QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ImportWindow::load(const QString& pagePath) { view_->load(QUrl::fromLocalFile(pagePath)); }

void ImportWindow::importClicked() {
  view_->page()->runJavaScript(pageTreeScript(), [this](const QVariant& answer) {
    const std::optional<efile::PageNode> page = pageNodeFromJson(answer.toString().toUtf8());
    if (!page) {
      emit importDone(false);
      return;
    }
    efile::TaxDataImport import(engine_);
    import.programTelephone = efile::loadProgramTelephone(helpDir_.toStdString());
    const bool closed = import.importPressed(*page);
    created_ = import.createdSlips;
    if (closed) {
      accept();
      const std::string notes = import.notesForShownForm();
      if (!notes.empty()) engine_.MsgBox(notes);
    }
    emit importDone(closed);
  });
}

// ---------------------------------------------------------------- the commands

CraServices::CraServices(Engine& engine, MainWindow& window) : QObject(&window), engine_(engine), window_(window) {
  flow_ = std::make_unique<efile::TaxDataFlow>(engine_, folders());
  sheet_ = new SignInSheet(*flow_, &window_);
  flow_->openSignInSheet = [this] {
    sheet_->resetView();
    sheet_->open();
  };
  flow_->closeSignInSheet = [this] {
    sheet_->resetView();
    sheet_->hide();
  };
  flow_->sheetMessage = [this](const std::string& text) { sheet_->showMessage(q(text)); };
  flow_->showHelpPage = [this](const std::string& page) {
    HelpWindow& help = window_.helpWindow();
    // The notice service's message fills its result page.
    help.noaReply = [this] { return NoaReply{flow_->lastReply().msgTextEn, flow_->lastReply().msgTextFr}; };
    help.showHelpPage(q(page), window_.helpFolders());
  };
  flow_->showField = [this](const std::string& form, const std::string& field) { window_.jumpToField(form, field); };
  flow_->save = [this] {
    window_.fileCommands().save();
    return engine_.saved;
  };
  flow_->delivered = [this](efile::TddService) { updateMenuState(); };
}

CraServices::~CraServices() = default;

efile::TaxDataFolders CraServices::folders() const {
  const HelpFolders f = window_.helpFolders();
  return {f.helpDir.toStdString(), f.userDir.toStdString()};
}

void CraServices::addMenus(QMenu* taxReturn) {
  auto guarded = [this](void (CraServices::*fn)()) {
    return [this, fn] {
      if (window_.validateField()) (this->*fn)();
    };
  };
  QMenu* afr = taxReturn->addMenu(QStringLiteral("Auto-Fill My Return"));
  QObject::connect(afr->addAction(QStringLiteral("Request CRA Data")), &QAction::triggered, this,
                   guarded(&CraServices::requestTaxData));
  importAction_ = afr->addAction(QStringLiteral("Import CRA Data"));
  QObject::connect(importAction_, &QAction::triggered, this, guarded(&CraServices::importTaxData));
  QMenu* noa = taxReturn->addMenu(QStringLiteral("Express NOA"));
  QObject::connect(noa->addAction(QStringLiteral("Request NOA")), &QAction::triggered, this,
                   guarded(&CraServices::requestNotice));
  showNoa_ = noa->addAction(QStringLiteral("Show NOA"));
  QObject::connect(showNoa_, &QAction::triggered, this, guarded(&CraServices::showNotice));
  QObject::connect(taxReturn, &QMenu::aboutToShow, this, &CraServices::updateMenuState);
  QObject::connect(afr, &QMenu::aboutToShow, this, &CraServices::updateMenuState);
  QObject::connect(noa, &QMenu::aboutToShow, this, &CraServices::updateMenuState);
  updateMenuState();
}

void CraServices::updateMenuState() {
  if (importAction_) importAction_->setEnabled(!engine_.current().AFRXML.empty());
  if (showNoa_) showNoa_->setEnabled(!engine_.current().ENOAXML.empty());
}

void CraServices::requestTaxData() { flow_->downloadTaxData(); }

void CraServices::requestNotice() { flow_->requestNotice(); }

void CraServices::showNotice() { efile::openNOAFile(engine_, folders()); }

void CraServices::importTaxData() {
  const efile::TaxDataFolders f = folders();
  const std::optional<std::string> page = efile::openTDDFile(engine_, f);
  if (!page) return;
  if (!import_) {
    import_ = new ImportWindow(engine_, q(f.helpDir), &window_);
    // The window opens once its page is there.
    QObject::connect(import_, &ImportWindow::pageLoaded, import_, [w = import_](bool ok) {
      if (ok) w->open();
    });
  }
  import_->load(q(*page));
}

}  // namespace qbl
