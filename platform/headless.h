// The platform of the tools and the tests: records what the core shows and
// answers alerts and file panels from scripts.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace qbl {

class HeadlessPlatform : public Platform {
 public:
  // Queues the answer of the next Yes/No or Yes/No/Cancel alert: 1 Yes, 0 No,
  // -1 Cancel. Answers are used in the order given and returned as given.
  // OK alerts never take one: they always answer 1. With the queue empty a
  // question answers No (0), the choice that changes nothing.
  void answer(int value) { answers_.push_back(value); }
  std::size_t pendingAnswers() const { return answers_.size(); }
  // The answers queued and not taken yet, in order.
  const std::deque<int>& queuedAnswers() const { return answers_; }

  // Queues the result of the next open or save panel; nothing means cancelled.
  // With the queue empty a panel is cancelled.
  void answerPanel(std::optional<std::string> path) { panelAnswers_.push_back(std::move(path)); }

  // --- what the core did
  std::vector<std::string> alerts;
  std::vector<bool> refusals;               // parallel to alerts
  std::vector<AlertButtons> alertButtons;   // parallel to alerts
  std::function<void(const std::string& text, bool isRefusal)> onAlert;
  std::vector<std::string> statuses;
  std::vector<std::string> openedUrls;
  std::vector<std::string> refusedUrls;     // not handed to the browser
  std::vector<FilePanelRequest> panelRequests;

  int focusEditorCalls = 0;
  int restoreValueCalls = 0;
  int formListChangedCalls = 0;
  int chartChangedCalls = 0;
  int forceBlurCalls = 0;
  int layoutChangedCalls = 0;
  int highlightSpanCalls = 0;
  std::string lastHighlightSpan;

  // User defaults, kept for the life of this object only.
  std::map<std::string, std::string> texts;
  std::map<std::string, std::map<std::string, std::string>> dicts;

  // --- Platform
  int alert(AlertButtons buttons, const std::string& text, bool isRefusal) override;
  // Recorded as an alert of the text, the buttons' names on lines after it,
  // and a title other than " " on a line before it; takes a queued answer:
  // Yes the first button, anything else the second. With the queue empty the
  // first.
  int choose(const std::string& text, const std::string& first, const std::string& second,
             const std::string& title = " ") override;
  void status(const std::string& text) override { statuses.push_back(text); }
  void openUrl(const std::string& url) override;
  std::optional<std::string> defaultText(const std::string& key) override;
  void setDefaultText(const std::string& key, const std::string& value) override { texts[key] = value; }
  std::optional<std::map<std::string, std::string>> defaultDict(const std::string& key) override;
  void setDefaultDict(const std::string& key, const std::map<std::string, std::string>& value) override {
    dicts[key] = value;
  }
  void focusEditor() override { ++focusEditorCalls; }
  void restoreValue() override { ++restoreValueCalls; }
  void formListChanged() override { ++formListChangedCalls; }
  void chartChanged() override { ++chartChangedCalls; }
  void highlightSpan(const std::string& spanName) override {
    ++highlightSpanCalls;
    lastHighlightSpan = spanName;
  }
  void forceBlur() override { ++forceBlurCalls; }
  void layoutChanged() override { ++layoutChangedCalls; }
  std::function<void()> onResidenceChanged;
  void residenceChanged() override {
    if (onResidenceChanged) onResidenceChanged();
  }
  std::optional<std::string> openPanel(const FilePanelRequest& request) override { return nextPanel(request); }
  std::optional<std::string> savePanel(const FilePanelRequest& request) override { return nextPanel(request); }

  // The print panel "prints" by copying the document to the target path;
  // with no target it is cancelled. Every request is recorded.
  void setPrintTarget(std::string path) { printTarget_ = std::move(path); }
  std::vector<PrintPanelRequest> printRequests;
  bool printPanel(const PrintPanelRequest& request) override;

  // Secrets kept in memory for the life of this object.
  std::map<std::string, std::string> secrets;
  std::optional<std::string> secret(const std::string& key) override {
    const auto it = secrets.find(key);
    return it == secrets.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool setSecret(const std::string& key, const std::string& value) override {
    if (value.empty())
      secrets.erase(key);
    else
      secrets[key] = value;
    return true;
  }

 private:
  std::deque<int> answers_;
  std::deque<std::optional<std::string>> panelAnswers_;
  std::string printTarget_;
  std::optional<std::string> nextPanel(const FilePanelRequest& request);
};

}  // namespace qbl
