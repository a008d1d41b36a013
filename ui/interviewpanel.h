// The interview panel of the main window: the question pages in a web view,
// the stage tabs and the fold buttons. It is the interview's window host:
// page loads, the return pop-up, the form list, the editor, the review
// window, the menu actions and the quick-jump drawer all go through it.
#pragma once

#include <optional>

#include <memory>
#include <string>

#include <QString>
#include <QUrl>
#include <QWidget>

#include "interview/host.h"

class QComboBox;
class QLabel;
class QTabBar;
class QToolButton;
class QWebChannel;
class QWebEngineProfile;
class QWebEnginePage;
class QWebEngineView;

namespace qbl {

class Engine;
class InterviewBridge;
class InterviewSchemeHandler;
class InterviewSession;
class MainWindow;
class QuickJumpDrawer;

class InterviewPanel : public QWidget, public InterviewHost {
  Q_OBJECT
 public:
  // `folder`: the user's copy of the interview folder (made from the shipped
  // one when missing or older).
  InterviewPanel(Engine& engine, MainWindow& window, const QString& folder, QWidget* parent = nullptr);
  ~InterviewPanel() override;

  InterviewSession& session() { return *session_; }
  QuickJumpDrawer* drawer() const { return drawer_; }
  QWebEngineView* view() const { return view_; }
  QTabBar* stageTabs() const { return tabs_; }
  QComboBox* zoomBox() const { return zoom_; }
  const QString& folder() const { return folder_; }
  InterviewBridge* bridge() const { return bridge_; }

  // The fold buttons: the panel shrinks to its header and the editor takes
  // the room, or comes back.
  void foldUp();
  void foldDown();
  bool folded() const { return folded_; }
  // The stage tabs only tell how to move through the pages.
  void stageClicked();
  // The zoom step of the form the editor shows: "+2", "0", "-1".
  void setScrZoom(int step);

  // Rewrites a dynamic page of the current return from its template.
  void regenerate(const QString& page);

  // --- InterviewHost
  std::string pageShown() const override;
  void loadPage(const std::string& name) override;
  void loadPage1(const std::string& name) override;
  void loadLink(const std::string& url) override;
  void refresh() override;
  void callScript(const std::string& function) override;
  void refreshFormList(const std::string& form) override;
  void selectReturn(int item) override;
  void spouseReturnAdded(const std::string& title) override;
  void generateFormList() override;
  void loadForm(const std::string& form, int copy, int page) override;
  void showBlock(const std::string& form, const std::string& block, bool delayed) override;
  void refocusRefused() override;
  void closeReview() override;
  void menuAction(const std::string& action) override;
  bool quickJumpShown() const override;
  void showQuickJump() override;
  void hideQuickJump() override;
  void reloadQuickJump() override;

 signals:
  // A page has loaded, been filled and handed its bridge.
  void pageReady(const QString& page);
  // A form's list of copies on the page shown has been brought up to date.
  void formListRefreshed(const QString& form);

 private:
  void loadUrl(const QUrl& url);
  void onLoadFinished(bool ok);
  void filled(int serial, const QString& page, bool hadBody);
  void runScript(const QString& code);
  void showStageOfPage();

  Engine& engine_;
  MainWindow& window_;
  QString folder_;
  std::unique_ptr<InterviewSession> session_;

  QWebEngineProfile* profile_ = nullptr;
  QWebEnginePage* page_ = nullptr;
  QWebEngineView* view_ = nullptr;
  QWebChannel* channel_ = nullptr;
  InterviewBridge* bridge_ = nullptr;
  InterviewSchemeHandler* scheme_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QComboBox* zoom_ = nullptr;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  QuickJumpDrawer* drawer_ = nullptr;
  bool folded_ = false;
  QList<int> unfoldedSizes_;

  QUrl shownUrl_;  // the last page that finished loading
  int serial_ = 0;
  int reloads_ = 0;
  // A page loaded again to show new answers opens where the user was.
  struct Scroll {
    QUrl url;
    double area = 0, x = 0, y = 0;
  };
  std::optional<Scroll> keepScroll_;
  int loadsAsked_ = 0;
};

}  // namespace qbl
