// Fuzz target of the CRA's replies: any bytes are read as the reply of a
// filing (return, ReFILE, T1135, T1013, PAD, or a fault), of the tax-data and
// notice services, and as an explanation table. The result page built from a
// reply holds only the page's own markup: every text of the reply escaped,
// and links only to https addresses.
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "efile/reply.h"
#include "platform/headless.h"

namespace {

// Every tag of a text the reader built is one the page writes itself.
void checkMarkup(std::string_view html) {
  static constexpr std::string_view kTags[] = {"font", "/font", "p", "/p", "strong", "/strong", "br", "hr", "a", "/a"};
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    std::size_t end = at + 1;
    while (end < html.size() && (std::isalnum(static_cast<unsigned char>(html[end])) || html[end] == '/')) ++end;
    const std::string_view tag = html.substr(at + 1, end - at - 1);
    bool known = false;
    for (std::string_view k : kTags) known = known || tag == k;
    if (!known) std::abort();
    if (tag == "a") {
      std::string href(html.substr(end, 15));
      for (char& c : href) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (href != " href='https://") std::abort();
    }
  }
}

void checkTexts(const std::string& en, const std::string& fr, const std::array<std::string, 16>& errorsEn,
                const std::array<std::string, 16>& errorsFr) {
  checkMarkup(en);
  checkMarkup(fr);
  for (const std::string& t : errorsEn) checkMarkup(t);
  for (const std::string& t : errorsFr) checkMarkup(t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qbl::efile;
  static const T1013Clues clues = [] {
    qbl::HeadlessPlatform ui;
    return readT1013Clues(ui, std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles");
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const ReadReply r = readFilingReply(text, clues);
  if (!r.ok && r.confirmed) std::abort();
  if (!r.ok && r.alerts.empty()) std::abort();
  checkMarkup(soapResultHtml(r.reply));

  for (TddService service : {TddService::TaxData, TddService::Notice}) {
    const TddReply t = readTddReply(text, service);
    checkTexts(t.msgTextEn, t.msgTextFr, t.errorMsgEn, t.errorMsgFr);
    if (t.step == TddStep::OpenSignIn && (!t.token || t.token->empty())) std::abort();
  }

  (void)connectionFailure(size ? 200 + data[0] % 400 : 500, text);
  (void)parseT1013Clues(text);
  return 0;
}
