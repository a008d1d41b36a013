// The CRA service commands in the main window's menus (Tax Return > Efile
// Options, the result items, File > Open Voucher), the upload dialog that
// shows the T1013 terms or the ReFILE prompts and goes on at Agree, and the
// sheet that tells where an EFILE file was written.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QObject>
#include <QString>
#include <QUrl>

#include "efile/actions.h"
#include "efile/commands.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QWebEngineView;

namespace qbl {

class Engine;
class MainWindow;

// The upload dialog: the page of the action under way; Agree goes on with
// it, Disagree drops it. It opens once per page load, when the page is ready.
class ViewUpload : public QDialog {
  Q_OBJECT
 public:
  ViewUpload(Engine& engine, efile::EfileActions& actions, QString helpDir, QWidget* parent = nullptr);
  ~ViewUpload() override;

  // Loads a page of the help folder for the method (22 terms, 51 and 52 the
  // ReFILE prompts); the dialog opens when it has loaded.
  void load(int method, const QString& page);
  int method() const { return method_; }

  // The buttons' actions; Agree reads the page's boxes first (answers later).
  void agree();
  void disagree();
  void printPage();

  QLabel* infoLabel() const { return txtInfo_; }
  QWebEngineView* view() const { return view_; }
  QPushButton* agreeButton() const { return agree_; }

 signals:
  // The page has loaded, its prompts are prepared and the dialog is open.
  void pageShown();
  // Agree was handled: `closed` when the dialog closed and the action went on.
  void agreeHandled(bool closed);
  // A link asked for a new window; `opened` when it went to the browser.
  void externalLink(const QUrl& url, bool opened);

 private:
  void onLoadFinished(bool ok);
  void preparePage(const QVariant& spanIds);
  void openExternal(const QUrl& url);

  Engine& engine_;
  efile::EfileActions& actions_;
  QString helpDir_;
  QLabel* txtInfo_ = nullptr;
  QWebEngineView* view_ = nullptr;
  QPushButton* agree_ = nullptr;
  QPushButton* disagree_ = nullptr;
  QPushButton* print_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
  int method_ = 0;
  bool pending_ = false;  // a load of ours waits to open the dialog
  int reloads_ = 0;
};

// The sheet shown after an EFILE file was written: where it went, a link to
// our page about sending it, and the path to the clipboard.
class NetfileMessage : public QDialog {
  Q_OBJECT
 public:
  explicit NetfileMessage(Engine& engine, QWidget* parent = nullptr);
  void showMessage(const efile::FileMessage& m);

  void ok();
  void openLink();
  void copyPath();

  QLineEdit* pathField() const { return netfilePath_; }
  QLabel* nameLabel() const { return netfileName_; }
  bool labelsShown() const;

 private:
  Engine& engine_;
  QLabel* lblNetfile1_ = nullptr;
  QLabel* lblNetfile2_ = nullptr;
  QLabel* netfileName_ = nullptr;
  QLineEdit* netfilePath_ = nullptr;
};

// Our page about sending an EFILE file.
inline constexpr const char* kNetfileHelpUrl = "https://www.quellbridge.ca/mac/chromeapp.html";

// The commands' menu items and what they open, owned by the main window.
class EfileMenu : public QObject {
  Q_OBJECT
 public:
  EfileMenu(MainWindow& window, Engine& engine);
  ~EfileMenu() override;

  // File > Open Voucher.
  QAction* addVoucherItem(QMenu* file);
  // Tax Return > Efile Options (send and create) and the result items.
  void addCommandItems(QMenu* taxReturn);

  // Runs a command as its menu item does.
  efile::CommandEnd run(const efile::CraCommand& c);
  // The item of a command's title; none when not added.
  QAction* item(const QString& title) const;
  // Greys each result item until its reply is stored on the current return.
  void updateItems();

  // The voucher of the help folder, opened with the default application;
  // false (and a status line) when it is not installed.
  bool openVoucher();

  efile::EfileActions& actions() { return *actions_; }
  ViewUpload& upload();
  NetfileMessage& netfileMessage();

 private:
  void showField(const efile::FieldJump& jump);
  bool offerOnlineMail();
  void showResult(efile::FilingService service);
  QString helpDir() const;

  MainWindow& window_;
  Engine& engine_;
  std::unique_ptr<efile::EfileActions> actions_;
  efile::CommandHost host_;
  ViewUpload* upload_ = nullptr;
  NetfileMessage* message_ = nullptr;
  std::vector<QAction*> items_;
};

}  // namespace qbl
