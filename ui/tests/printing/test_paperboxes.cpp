// Boxes whose row gives them words of their own, and a table of partners,
// printed by File > Print in the real web engine and read back from the
// PDF: Schedule 8's CPT30 election and revocation (a year and a month each),
// T1013's cancellation ticks and T1274's partners. No box runs past the
// cell or frame that holds it, every value is on the sheet, and each
// partner's name, corporation, share and PIN read along one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "printedreturn.h"
#include "printedsheets.h"

namespace qbl::printqt {
namespace {

using namespace printtest;

class PaperBoxes : public PrintedReturn {
 protected:
  // File > Print of the form's first copy: its sheets.
  std::vector<Sheet> printShown(const std::string& form) {
    const std::string path = pdf(form);
    tryLine("show " + form);
    tryLine("answer yes");
    const std::string printed = tryLine("print shown " + path);
    EXPECT_NE(printed.find("print: " + path), std::string::npos) << form << ": " << printed << err_.str();
    return readSheets(path);
  }

  // The display text of a field, as the editor shows it.
  std::string shown(const std::string& form, const std::string& field) {
    const std::string got = tryLine("get " + form + " " + field);
    std::string display = got.substr(got.rfind('\t') + 1);
    while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
    return display;
  }
};

// The words of the sheets, in order, that spell `texts` one after another
// on one line, left to right: what a clerk reads along a table's row. Empty
// when they do not.
std::string lineFault(const std::vector<Sheet>& sheets, const std::vector<std::string>& texts) {
  for (const Sheet& s : sheets)
    for (std::size_t i = 0; i < s.words.size(); ++i) {
      if (s.words[i].text != texts.front()) continue;
      const Word& first = s.words[i];
      double left = first.left;
      std::size_t found = 1;
      for (; found < texts.size(); ++found) {
        const auto next = std::find_if(s.words.begin(), s.words.end(), [&](const Word& w) {
          return w.text == texts[found] && std::abs(w.top - first.top) < 2 && w.left > left;
        });
        if (next == s.words.end()) break;
        left = next->left;
      }
      if (found == texts.size()) return {};
    }
  std::string all;
  for (const std::string& t : texts) all += " " + t;
  return "not along one line:" + all;
}

TEST_F(PaperBoxes, ElectionMonthsCancellationTicksAndPartnersPrintWholeInsideTheirFrames) {
  script({"clock 2018-03-01 10:00", "set ID first_name Hélène", "set ID last_name Tremblay", "set ID SIN 046454286",
          "set ID single X", "set ID dec31_province ON", "add T4", "set T4#0 box14 60,000",
          // Schedule 8: the election and its revocation, each a year and a month.
          "add S8", "set S8 CPT30_year 2016", "set S8 CPT30_month 06", "set S8 CPT30_revoke_year 2017",
          "set S8 CPT30_revoke_month 09",
          // T1013: the second of the two cancellation ticks.
          "set T1013 sign_year 2018", "set T1013 sign_month 3", "set T1013 sign_day 1", "set T1013 cancel_specific X",
          "set T1013 repID1 A1B2C3D",
          // T1274: a person and a corporation among the partners.
          "add T1273", "add T1274", "set T1274 partnership X", "set T1274 partner1_first_name Gaëtan",
          "set T1274 partner1_last_name Côté", "set T1274 partner1_share 40", "set T1274 partner1_PIN 12345674",
          "set T1274 corporation3_name Ferme-Lefèbvre", "set T1274 partner3_share 25",
          "set T1274 partner3_PIN 27654326"});

  const struct {
    const char* form;
    std::vector<std::string> values;  // each printed whole on the form's sheets
  } forms[] = {
      {"S8", {"2016", "06", "2017", "09"}},
      {"T1013", {"A1B2C3D", "\u2713"}},
      {"T1274", {"Gaëtan", "Côté", "Ferme-Lefèbvre", "12345674", "27654326"}},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.form);
    const std::vector<Sheet> sheets = printShown(f.form);
    ASSERT_FALSE(sheets.empty());
    for (std::size_t i = 0; i < sheets.size(); ++i)
      EXPECT_EQ(joined(sheets[i].cutBoxes), "") << "sheet " << i + 1;
    for (const std::string& v : f.values) EXPECT_TRUE(printedWhole(sheets, v)) << v;
    if (std::string(f.form) != "T1274") continue;
    // Each partner along its row: a person's names, share and PIN; a
    // corporation's name, share and PIN.
    EXPECT_EQ(lineFault(sheets, {"Gaëtan", "Côté", shown("T1274", "partner1_share"), "12345674"}), "");
    EXPECT_EQ(lineFault(sheets, {"Ferme-Lefèbvre", shown("T1274", "partner3_share"), "27654326"}), "");
  }
}

}  // namespace
}  // namespace qbl::printqt
