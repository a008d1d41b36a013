#include "platform/headless.h"

#include <filesystem>
#include <system_error>

namespace qbl {

int HeadlessPlatform::alert(AlertButtons buttons, const std::string& text, bool isRefusal) {
  alerts.push_back(text);
  refusals.push_back(isRefusal);
  alertButtons.push_back(buttons);
  if (onAlert) onAlert(text, isRefusal);
  if (buttons == AlertButtons::Ok) return AnswerYes;
  if (answers_.empty()) return AnswerNo;
  const int value = answers_.front();
  answers_.pop_front();
  return value;
}

int HeadlessPlatform::choose(const std::string& text, const std::string& first, const std::string& second,
                             const std::string& title) {
  const std::string head = title == " " ? std::string() : "[" + title + "]\n";
  alerts.push_back(head + text + "\n[" + first + "] [" + second + "]");
  refusals.push_back(false);
  alertButtons.push_back(AlertButtons::YesNo);
  if (onAlert) onAlert(alerts.back(), false);
  if (answers_.empty()) return 1;
  const int value = answers_.front();
  answers_.pop_front();
  return value == AnswerYes ? 1 : 0;
}

void HeadlessPlatform::openUrl(const std::string& url) {
  (isOpenableUrl(url) ? openedUrls : refusedUrls).push_back(url);
}

std::optional<std::string> HeadlessPlatform::defaultText(const std::string& key) {
  const auto it = texts.find(key);
  if (it == texts.end()) return std::nullopt;
  return it->second;
}

std::optional<std::map<std::string, std::string>> HeadlessPlatform::defaultDict(const std::string& key) {
  const auto it = dicts.find(key);
  if (it == dicts.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> HeadlessPlatform::nextPanel(const FilePanelRequest& request) {
  panelRequests.push_back(request);
  if (panelAnswers_.empty()) return std::nullopt;
  auto path = std::move(panelAnswers_.front());
  panelAnswers_.pop_front();
  return path;
}

bool HeadlessPlatform::printPanel(const PrintPanelRequest& request) {
  printRequests.push_back(request);
  if (printTarget_.empty()) return false;
  std::error_code ec;
  std::filesystem::copy_file(request.pdfPath, printTarget_, std::filesystem::copy_options::overwrite_existing, ec);
  return !ec;
}

}  // namespace qbl
