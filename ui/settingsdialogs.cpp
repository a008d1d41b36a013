/*
 * Builds three modal settings dialogs on one frame and hooks them to a menu. Each constructor
 * makes one line edit per key and names it by that key; okClicked finds the edits again by name,
 * so the key lists drive both filling and storing. A dialog is reused once made, so its fields are
 * not loaded again, while the keyring note is refreshed whenever it is shown. After the e-filer's
 * OK, the saved callback passes the old and new prefix to followFilePrefix, which may rename the
 * open return.
 */
#include "ui/settingsdialogs.h"

#include <type_traits>

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/workbook.h"
#include "platform/platform.h"

namespace qbl {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string text(const QLineEdit* e) { return e->text().toStdString(); }

// Labels in the order of EfilerInfo::keys().
constexpr const char* kEfilerLabels[efile::EfilerInfo::kCount] = {
    "Rep ID",       "First name",  "Last name",     "Group ID",  "Group name", "Business number",
    "Business name", "Street number", "Street name", "PO box",   "RR",         "City",
    "Province",     "Postal code", "Country",       "EFILE number", "EFILE password", "File prefix",
    "Telephone",    "Extension",   "Fax"};

// Labels in the order of DiscounterInfo::keys().
constexpr const char* kDiscounterLabels[efile::DiscounterInfo::kCount] = {
    "Name", "Registration code", "Mailing address 1", "Mailing address 2", "Mailing address 3", "Proprietor's name",
    "Telephone"};

// Labels in the order of ServiceSettings::keys().
constexpr const char* kServiceLabels[efile::ServiceSettings::kCount] = {
    "Filing service (https://host[:port])", "Sign-in (https://host[:port])", "Time server 1 (host[:port])",
    "Time server 2 (host[:port])", "Extra CA certificates (PEM file)", "Service password"};

// Decides both which fields hide their text and which ones the service dialog leaves untrimmed.
// The string_view compares characters; == on two const char* would compare addresses.
bool isPasswordKey(std::string_view key) { return key == "password" || key == efile::kServicePasswordSecret; }

const QString kKeyringNote = QStringLiteral("The password is kept in the system keyring, not with the other settings.");
const QString kThisRunNote = QStringLiteral(
    "The system keyring is not available: the password is kept only until the program quits,\n"
    "in no file. Enter it again after the program is restarted.");

}  // namespace

// ---------------------------------------------------------------- the common frame

SettingsDialog::SettingsDialog(Platform& platform, const QString& title, QWidget* parent)
    : QDialog(parent), platform_(platform) {
  setWindowTitle(title);
  setModal(true);
  // Empty for now: the derived constructors add their rows through addField, after this frame is
  // complete.
  rows_ = new QFormLayout;
  ok_ = new QPushButton(QStringLiteral("OK"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"));
  connect(ok_, &QPushButton::clicked, this, [this] { okClicked(); });
  // Nothing is stored; the fields keep what was typed.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(rows_);
  layout->addLayout(buttons);
}

// Null when no field has that name. The okClicked methods use the result unchecked, so every key
// they walk through needs its addField call in the constructor.
QLineEdit* SettingsDialog::field(const QString& key) const {
  return findChild<QLineEdit*>(key, Qt::FindDirectChildrenOnly);
}

void SettingsDialog::addKeyringNote(const char* secretKey) {
  // Only the pointer is kept, so the string must outlive the dialog. It is set before the note's
  // first text is chosen, which depends on it.
  secretKey_ = secretKey;
  keyringNote_ = new QLabel(this);
  keyringNote_->setObjectName(QStringLiteral("keyringNote"));
  rows_->addRow(keyringNote_);
  showWhereThePasswordIs();
}

void SettingsDialog::showWhereThePasswordIs() {
  // A dialog that never called addKeyringNote has no label, and nothing happens.
  if (keyringNote_) keyringNote_->setText(platform_.secretForThisRunOnly(secretKey_) ? kThisRunNote : kKeyringNote);
}

void SettingsDialog::showEvent(QShowEvent* event) {
  // The dialog is kept between openings, and the state of the keyring may have changed since the
  // last one.
  showWhereThePasswordIs();
  QDialog::showEvent(event);
}

// The alert of a password the keyring refused opens over the dialog: the
// note under it already says so.
void SettingsDialog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) showWhereThePasswordIs();
  QDialog::changeEvent(event);
}

QLineEdit* SettingsDialog::addField(const char* key, const QString& label, bool password) {
  auto* edit = new QLineEdit(this);
  // This name is what field() searches for; changing it here without the key breaks storing.
  edit->setObjectName(QString::fromLatin1(key));
  edit->setMinimumWidth(260);
  if (password) edit->setEchoMode(QLineEdit::Password);
  rows_->addRow(label, edit);
  return edit;
}

// ---------------------------------------------------------------- the e-filer

EfilerDialog::EfilerDialog(Platform& platform, QWidget* parent)
    : SettingsDialog(platform, QStringLiteral("Efiler Info"), parent),
      info_(efile::EfilerInfo::load(platform)) {
  // Label i belongs to key i, so index 0 pairs "Rep ID" with the first key. A key added or moved
  // needs the same change in kEfilerLabels; a label left out would be a null pointer and show as
  // an empty text.
  for (std::size_t i = 0; i < efile::EfilerInfo::kCount; ++i) {
    const char* key = efile::EfilerInfo::keys()[i];
    addField(key, QString::fromLatin1(kEfilerLabels[i]), isPasswordKey(key))->setText(q(*info_.member(key)));
  }
  addKeyringNote(efile::kEfilerPasswordSecret);
}

void EfilerDialog::okClicked() {
  // Taken before the loop overwrites info_. As info_ lives as long as the dialog, a later OK
  // compares with the previous one: after a change from "A" to "B", a second OK without edits
  // reports "B" and "B".
  const std::string oldPrefix = info_.filePrefix;
  for (const char* key : efile::EfilerInfo::keys()) *info_.member(key) = text(field(QString::fromLatin1(key)));
  // A password the keyring refuses is told by the platform; the rest stays stored.
  info_.save(platform_);
  accept();
  if (saved) saved(oldPrefix, info_.filePrefix);
}

// ---------------------------------------------------------------- the discounter

DiscounterDialog::DiscounterDialog(Platform& platform, QWidget* parent)
    : SettingsDialog(platform, QStringLiteral("Discounter Information"), parent) {
  const efile::DiscounterInfo info = efile::DiscounterInfo::load(platform);
  for (std::size_t i = 0; i < efile::DiscounterInfo::kCount; ++i) {
    const char* key = efile::DiscounterInfo::keys()[i];
    addField(key, QString::fromLatin1(kDiscounterLabels[i]))->setText(q(*info.member(key)));
  }
}

void DiscounterDialog::okClicked() {
  // Starts from a fresh object, not from the stored one: what the fields hold for each key is what
  // gets saved.
  efile::DiscounterInfo info;
  for (const char* key : efile::DiscounterInfo::keys()) *info.member(key) = text(field(QString::fromLatin1(key)));
  info.save(platform_);
  accept();
}

// ---------------------------------------------------------------- the CRA services

ServiceSettingsDialog::ServiceSettingsDialog(Platform& platform, QWidget* parent)
    : SettingsDialog(platform, QStringLiteral("CRA Service Settings"), parent) {
  efile::ServiceSettings s = efile::ServiceSettings::load(platform);
  for (std::size_t i = 0; i < efile::ServiceSettings::kCount; ++i) {
    const char* key = efile::ServiceSettings::keys()[i];
    QLineEdit* edit = addField(key, QString::fromLatin1(kServiceLabels[i]), isPasswordKey(key));
    edit->setText(q(*s.member(key)));
    if (std::string_view(key) == "craCAFile") {
      // The chooser sits under its field.
      chooseCA_ = new QPushButton(QStringLiteral("Choose..."), this);
      connect(chooseCA_, &QPushButton::clicked, this, &ServiceSettingsDialog::chooseCAFile);
      rows_->addRow(QString(), chooseCA_);
    }
  }
  addKeyringNote(efile::kServicePasswordSecret);
}

void ServiceSettingsDialog::chooseCAFile() {
  FilePanelRequest request;
  request.title = "Extra CA certificates";
  const QFileInfo current(field(QStringLiteral("craCAFile"))->text());
  // The panel starts in the folder of the file already named: /etc/ssl/extra.pem gives /etc/ssl.
  // With an empty field the directory is left as the request has it.
  if (!current.filePath().isEmpty()) request.directory = current.absolutePath().toStdString();
  request.extensions = {"pem", "crt", "cer"};
  // When the panel gives no path, the field keeps its text.
  if (const auto path = platform_.openPanel(request)) field(QStringLiteral("craCAFile"))->setText(q(*path));
}

void ServiceSettingsDialog::okClicked() {
  // Values gather in this local object while they are checked, and save runs only after the loop
  // has passed them all. A refusal at the third key therefore drops the first two as well.
  efile::ServiceSettings s;
  for (const char* key : efile::ServiceSettings::keys()) {
    QLineEdit* edit = field(QString::fromLatin1(key));
    std::string value = text(edit);
    // Addresses come pasted with blanks around them; a path or password is taken as typed.
    if (!isPasswordKey(key) && std::string_view(key) != "craCAFile") {
      value = edit->text().trimmed().toStdString();
      // Written back so that the field shows exactly the value that was checked and will be
      // stored.
      edit->setText(q(value));
    }
    // The first refusal in key order ends the loop, so one alert is shown per OK even when several
    // fields are wrong.
    if (const auto refusal = efile::checkSetting(key, value)) {
      platform_.alert(AlertButtons::Ok, *refusal, true);
      edit->setFocus();
      edit->selectAll();
      return;
    }
    *s.member(key) = value;
  }
  s.save(platform_);
  accept();
}

// ---------------------------------------------------------------- wiring

bool followFilePrefix(files::WorkBook& book, const std::string& oldPrefix, const std::string& newPrefix) {
  // Set before the early return below, so new returns get the prefix even when the open one keeps
  // its name.
  book.filePrefix = newPrefix;
  const auto renamed = efile::renamedForPrefix(book.taxFileName, oldPrefix, newPrefix);
  if (!renamed) return false;
  book.changeFileName(*renamed);
  return true;
}

void dropClearPasswords(Platform& platform) {
  // The erase works on the fetched dictionary, which must be written back to take effect. Without
  // a "password" entry nothing is erased and nothing is written.
  if (auto d = platform.defaultDict(efile::kEfilerInfoKey); d && d->erase("password"))
    platform.setDefaultDict(efile::kEfilerInfoKey, *d);
  // This one is overwritten with an empty text, and the test for empty spares later starts the
  // write.
  if (const auto t = platform.defaultText(efile::kServicePasswordSecret); t && !t->empty())
    platform.setDefaultText(efile::kServicePasswordSecret, std::string());
}

void addSettingsItems(QMenu* menu, QWidget* window, Platform& platform, files::WorkBook& book,
                      std::function<bool()> commit) {
  // Made at the first opening, then shown again as left.
  auto show = [window, commit](auto make) {
    // Runs long after addSettingsItems has returned, so window, commit and make are captured by
    // value.
    return [window, commit, make] {
      // An empty commit counts as nothing to commit, and the dialog opens.
      if (commit && !commit()) return;
      using Dialog = std::remove_pointer_t<decltype(make())>;
      // The empty name matches any, so the class alone identifies the dialog: each dialog class
      // can have one instance directly under the window.
      Dialog* d = window->findChild<Dialog*>(QString(), Qt::FindDirectChildrenOnly);
      if (!d) d = make();
      d->exec();
    };
  };
  // The title the review and the send's refusal send the preparer to ("menu File->Efiler Info").
  QAction* efiler = menu->addAction(QStringLiteral("Efiler Info..."));
  // The platform and the book are captured by reference here and must outlive the menu action and
  // the dialog.
  QObject::connect(efiler, &QAction::triggered, efiler, show([window, &platform, &book] {
                     auto* d = new EfilerDialog(platform, window);
                     // Set once, when the dialog is made; the later openings find the same dialog
                     // with its callback in place.
                     d->saved = [window, &book](const std::string& oldPrefix, const std::string& newPrefix) {
                       // The book's title is read after the rename, and the window is left alone
                       // when the return kept its name.
                       if (followFilePrefix(book, oldPrefix, newPrefix)) window->setWindowTitle(q(book.windowTitle));
                     };
                     return d;
                   }));
  QAction* discounter = menu->addAction(QStringLiteral("Discounter Information..."));
  QObject::connect(discounter, &QAction::triggered, discounter,
                   show([window, &platform] { return new DiscounterDialog(platform, window); }));
  QAction* service = menu->addAction(QStringLiteral("CRA Service Settings..."));
  QObject::connect(service, &QAction::triggered, service,
                   show([window, &platform] { return new ServiceSettingsDialog(platform, window); }));
}

}  // namespace qbl
