// File > Efiler Info..., Discounter Information... and CRA Service
// Settings...: the preparer as EFILE transmitter, the refund discounter, and
// where the CRA services are. Each dialog fills its fields from the stored
// settings once, when it is made; Cancel keeps what was typed for the next
// opening in the run. Passwords are read from and written to the system
// keyring only (Platform::secret), never the user defaults.
#pragma once

#include <functional>
#include <string>

#include <QDialog>

#include "efile/settings.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace qbl {

class Platform;
namespace files {
class WorkBook;
}

// A column of labelled one-line fields, each named (objectName) as its
// setting's key, with OK and Cancel.
class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  QLineEdit* field(const QString& key) const;
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  // Where the password is kept; none on a dialog without a password.
  QLabel* keyringNote() const { return keyringNote_; }

 protected:
  SettingsDialog(Platform& platform, const QString& title, QWidget* parent);
  // A password field hides its text.
  QLineEdit* addField(const char* key, const QString& label, bool password = false);
  // The line under the fields that says where the password of the keyring
  // key `secretKey` is kept.
  void addKeyringNote(const char* secretKey);
  virtual void okClicked() = 0;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

  Platform& platform_;
  QFormLayout* rows_ = nullptr;

 private:
  // What the keyring did so far: the note follows it.
  void showWhereThePasswordIs();
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QLabel* keyringNote_ = nullptr;
  const char* secretKey_ = nullptr;
};

// The e-filer's 21 settings. Any text is taken as typed, untrimmed.
class EfilerDialog : public SettingsDialog {
  Q_OBJECT
 public:
  explicit EfilerDialog(Platform& platform, QWidget* parent = nullptr);
  // Runs after OK has stored the settings and closed: the file prefix
  // before and after.
  std::function<void(const std::string& oldPrefix, const std::string& newPrefix)> saved;

 private:
  void okClicked() override;
  efile::EfilerInfo info_;
};

// The discounter's seven settings; the telephone's field is named as its
// stored key, "telephone".
class DiscounterDialog : public SettingsDialog {
  Q_OBJECT
 public:
  explicit DiscounterDialog(Platform& platform, QWidget* parent = nullptr);

 private:
  void okClicked() override;
};

// The service addresses, the extra trusted CA file and the service
// password. OK checks every field first: a refused one is named in an alert,
// keeps the focus and nothing is stored.
class ServiceSettingsDialog : public SettingsDialog {
  Q_OBJECT
 public:
  explicit ServiceSettingsDialog(Platform& platform, QWidget* parent = nullptr);
  QPushButton* chooseCAButton() const { return chooseCA_; }

 private:
  void okClicked() override;
  void chooseCAFile();
  QPushButton* chooseCA_ = nullptr;
};

// After the e-filer's dialog stored a file prefix: new returns take it, and
// the open return follows it while it has never been saved under a name of
// its own (its name and the window title change; no file is touched). True
// when the open return was renamed.
bool followFilePrefix(files::WorkBook& book, const std::string& oldPrefix, const std::string& newPrefix);

// Start-up: a password an older run kept in clear in the user defaults is
// removed from them (it is not read: the keyring holds the passwords now).
void dropClearPasswords(Platform& platform);

// Adds the three items to the File menu of `window`. Each first has `commit`
// commit the input being edited and opens its dialog, modal, only when that
// succeeds. The dialogs are children of `window`, made at their first
// opening and kept for the run.
void addSettingsItems(QMenu* menu, QWidget* window, Platform& platform, files::WorkBook& book,
                      std::function<bool()> commit);

}  // namespace qbl
