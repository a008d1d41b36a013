// The CRA services of the Tax Return menu: Auto-Fill My Return (request the
// client's tax data, import it) and Express NOA (request the notice of
// assessment, show it); the sign-in sheet that waits for the browser's
// sign-in, and the import window that shows the tax-data page and hands it
// to the import as one node tree.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "efile/taxdataflow.h"
#include "efile/tdimport.h"

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QProgressBar;
class QPushButton;
class QWebEngineView;

namespace qbl {

class Engine;
class MainWindow;

// The page shown in a web view as the import walks it: every node from the
// document element, inputs with their ticks and values as shown.
std::optional<efile::PageNode> pageNodeFromJson(const QByteArray& json);
// The script that writes the page's tree as JSON text.
QString pageTreeScript();

// The sign-in sheet: the port to listen on, Connect and Cancel.
class SignInSheet : public QDialog {
  Q_OBJECT
 public:
  explicit SignInSheet(efile::TaxDataFlow& flow, QWidget* parent = nullptr);
  void showMessage(const QString& text);
  // Puts the controls back as they were when the sheet opened.
  void resetView();

  QLineEdit* portField() const { return port_; }
  QPushButton* connectButton() const { return connect_; }
  QLabel* messageLabel() const { return message_; }

 private:
  void connectClicked();
  efile::TaxDataFlow& flow_;
  QLineEdit* port_ = nullptr;
  QLabel* portLabel_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* connect_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

// The import window: the tax-data page, Import and Cancel.
class ImportWindow : public QDialog {
  Q_OBJECT
 public:
  ImportWindow(Engine& engine, QString helpDir, QWidget* parent = nullptr);
  // Loads the page; `pageLoaded` follows.
  void load(const QString& pagePath);
  // The Import button: reads the page as shown and imports its ticked groups.
  void importClicked();

  QWebEngineView* view() const { return view_; }
  QPushButton* importButton() const { return import_; }
  // The slip copies the last import made, "FORM#N".
  const std::vector<std::string>& createdSlips() const { return created_; }

 signals:
  void pageLoaded(bool ok);
  // The import ran: `closed` when a group was ticked and the window closed.
  void importDone(bool closed);

 private:
  Engine& engine_;
  QString helpDir_;
  QWebEngineView* view_ = nullptr;
  QPushButton* import_ = nullptr;
  std::vector<std::string> created_;
};

class CraServices : public QObject {
  Q_OBJECT
 public:
  CraServices(Engine& engine, MainWindow& window);
  ~CraServices() override;

  // The two submenus of the Tax Return menu.
  void addMenus(QMenu* taxReturn);
  // Import and Show only while the current return holds what they show.
  void updateMenuState();

  void requestTaxData();
  void importTaxData();
  void requestNotice();
  void showNotice();

  efile::TaxDataFlow& flow() { return *flow_; }
  SignInSheet* signInSheet() const { return sheet_; }
  ImportWindow* importWindow() const { return import_; }

 private:
  efile::TaxDataFolders folders() const;
  Engine& engine_;
  MainWindow& window_;
  std::unique_ptr<efile::TaxDataFlow> flow_;
  SignInSheet* sheet_ = nullptr;
  ImportWindow* import_ = nullptr;
  QAction* importAction_ = nullptr;
  QAction* showNoa_ = nullptr;
};

}  // namespace qbl
