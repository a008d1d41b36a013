// What the interview needs of the window around it: the panel's marks that
// tell the next page load how the page was reached, and the window services
// (loading pages, the return pop-up, the form list, the editor, the drawer,
// the menu actions). The Qt panel implements it; qbl and the tests use the
// recording one.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {

struct InterviewPanelState {
  // No copy chosen for the interview's current page.
  static constexpr std::int64_t kNoCopy = std::numeric_limits<std::int64_t>::max();
  std::int64_t interviewFormIndex = kNoCopy;
  bool noEditReload = false;
  bool srcFieldSpouse = false;
  bool loadByGo = false;
  bool loadByNavigate = false;
  // The editor moved to another page of its form during a move.
  bool pageIndexChanged = false;
};

class InterviewHost {
 public:
  virtual ~InterviewHost() = default;
  InterviewPanelState panel;

  // --- the interview view
  // The page shown: the page file's name without ".htm"; "" before any load.
  virtual std::string pageShown() const { return shown_; }
  // Loads the page unless it is the one shown.
  virtual void loadPage(const std::string& name) {
    if (name != shown_) loadPage1(name);
  }
  // Loads the page, also the one shown.
  virtual void loadPage1(const std::string& name) { shown_ = name; }
  // Loads a link of a page (another interview page or a help page).
  virtual void loadLink(const std::string& /*url*/) {}
  virtual void refresh() {}
  // Calls a script function of the page shown ("goBack", "registerEventHandler").
  virtual void callScript(const std::string& /*function*/) {}
  // Rebuilds the copies list of a form on the page shown.
  virtual void refreshFormList(const std::string& /*form*/) {}

  // --- the main window
  // Selects entry `item` (1 the taxpayer, 2 the spouse) of the return pop-up
  // and shows that return, as choosing it does.
  virtual void selectReturn(int /*item*/) {}
  // The pop-up's spouse entry now names the added return ("Taxpayer 2").
  virtual void spouseReturnAdded(const std::string& /*title*/) {}
  virtual void generateFormList() {}
  // The editor shows copy `copy` of `form` from page `page`.
  virtual void loadForm(const std::string& /*form*/, int /*copy*/, int /*page*/ = 1) {}
  // Highlights a named block on the form page shown now, or once the page
  // being loaded has loaded when `delayed`.
  virtual void showBlock(const std::string& /*form*/, const std::string& /*block*/, bool /*delayed*/) {}
  // Gives the focus back to the field whose entry was refused.
  virtual void refocusRefused() {}
  virtual void closeReview() {}
  // Runs a menu action of the main window as if the user had chosen it
  // ("menuTaxReturnReview_Click:" ...).
  virtual void menuAction(const std::string& /*action*/) {}

  // --- the quick-jump drawer
  virtual bool quickJumpShown() const { return drawer_; }
  virtual void showQuickJump() { drawer_ = true; }
  virtual void hideQuickJump() { drawer_ = false; }
  // The outline changed: redraw it.
  virtual void reloadQuickJump() {}

 protected:
  std::string shown_;
  bool drawer_ = false;
};

// Keeps what the interview asked of the window, for qbl and the tests.
class RecordingInterviewHost : public InterviewHost {
 public:
  std::vector<std::string> calls;  // "loadPage1 I2mn1", "menu menuTaxReturnReview_Click:" ...
  std::string editorForm;
  int editorCopy = 0;
  int editorPage = 1;
  int returnItem = 1;

  void loadPage1(const std::string& name) override {
    InterviewHost::loadPage1(name);
    calls.push_back("loadPage1 " + name);
  }
  void loadLink(const std::string& url) override { calls.push_back("loadLink " + url); }
  void refresh() override { calls.push_back("refresh"); }
  void callScript(const std::string& f) override { calls.push_back("script " + f); }
  void refreshFormList(const std::string& form) override { calls.push_back("formlist " + form); }
  void selectReturn(int item) override {
    returnItem = item;
    calls.push_back("return " + std::to_string(item));
  }
  void spouseReturnAdded(const std::string& title) override { calls.push_back("spouse " + title); }
  void generateFormList() override { calls.push_back("generateFormList"); }
  void loadForm(const std::string& form, int copy, int page) override {
    editorForm = form;
    editorCopy = copy;
    editorPage = page;
    calls.push_back("loadForm " + form + " " + std::to_string(copy) + " " + std::to_string(page));
  }
  void showBlock(const std::string& form, const std::string& block, bool delayed) override {
    calls.push_back(std::string(delayed ? "blockDelay " : "block ") + form + " " + block);
  }
  void refocusRefused() override { calls.push_back("refocus"); }
  void closeReview() override { calls.push_back("closeReview"); }
  void menuAction(const std::string& action) override { calls.push_back("menu " + action); }
  void showQuickJump() override {
    InterviewHost::showQuickJump();
    calls.push_back("showQuickJump");
  }
  void hideQuickJump() override {
    InterviewHost::hideQuickJump();
    calls.push_back("hideQuickJump");
  }
  void reloadQuickJump() override { calls.push_back("reloadQuickJump"); }
};

}  // namespace qbl
