// The words beside the boxes as they reach paper: an Ontario resident with
// business income allocated to Manitoba too, so that MB428MJ prints in
// Print for CRA. No sheet prints a field's name for a label or cuts a label
// short with "…"; the appendix's other amounts, the 428MJ's entered line and
// the long caregiver wordings of Schedule 1 and T2203 print whole; each
// T2203 title band shows the number its footer prints.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "print/printcommands.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "print/printlists.h"
#include "printedreturn.h"
#include "printedsheets.h"

namespace qbl::printqt {
namespace {

using namespace printtest;

class WordedLabels : public PrintedReturn {
 protected:
  void SetUp() override {
    PrintedReturn::SetUp();
    if (IsSkipped()) return;
    script({"set ID first_name Hélène", "set ID last_name Côté", "set ID SIN 046454286", "set ID single X",
            "set ID DOB_year 1977", "set ID DOB_month 1", "set ID DOB_day 1", "set ID dec31_province ON",
            "set ID self_employ_province MJ", "add T2125", "set T2125 part1 X", "set T2125 line_A 60000", "add T2203",
            "set T2203 column2_ON 40000", "set T2203 column2_MB 20000"});
  }

  // What is wrong with the words of the sheets as labels: a word cut with
  // "…", or the name of a field the page prints (one no word could be:
  // "line13_1", not "name").
  static std::vector<std::string> labelFaults(const std::vector<Sheet>& sheets, const std::set<std::string>& names) {
    static const std::regex kFieldName("line[0-9]+(_[0-9A-Za-z]+)*");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < sheets.size(); ++i)
      for (const Word& w : sheets[i].words) {
        if (w.text.find("\u2026") != std::string::npos) out.push_back("sheet " + std::to_string(i + 1) + ": " + w.text);
        const bool coined = w.text.find_first_of("0123456789_") != std::string::npos;
        if ((coined && names.count(w.text)) || std::regex_match(w.text, kFieldName))
          out.push_back("sheet " + std::to_string(i + 1) + ": field name " + w.text);
      }
    return out;
  }
};

TEST_F(WordedLabels, EveryLabelPrintsInWordsAndWhole) {
  // Print for CRA: MB428MJ among its forms, every sheet labelled in words.
  const std::string cra = pdf("cra");
  const std::string printed = script({"answer yes", "print cra " + cra});
  ASSERT_NE(printed.find("print: " + cra), std::string::npos) << printed << err_.str();
  std::set<std::string> names;
  for (const print::PrintCopy& entry : print::printListForCRA(*engine_, 0)) names.merge(valueNames(entry.layoutName));
  const std::vector<Sheet> craSheets = readSheets(cra);
  EXPECT_EQ(joined(labelFaults(craSheets, names)), "");
  EXPECT_TRUE(printedWhole(craSheets, "Other amount, line 13"));

  // File > Print of each form: its long or once unworded labels whole.
  struct Case {
    const char* form;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"APPENDIX",
       {"Income with tax withheld", "Other amount, line 5347", "Other amount, line 5748",
        "Self-employment income that is not earned-income for calculating RRSP deduction limit",
        "Annuity income reported on line 115", "Other amount, line 9916"}},
      {"MB428MJ", {"Other amount, line 13"}},
      {"S1",
       {"Canada caregiver amount for spouse or common-law partner, or eligible dependant age 18 or older "
        "(attach Schedule 5)"}},
      {"T2203", {"Canada caregiver amount for spouse or common-law partner, or eligible dependant age 18 or older"}},
      {"T657",
       {"Net gains from qualified farm or fishing property, qualified small business corporation shares and capital "
        "gains reserves"}},
      // Found cut before: each of their labels whole.
      {"T1032", {}},
      {"T1237", {}},
      {"ON-WSA", {}},
      {"SUM", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const std::string file = pdf(std::string("shown-") + c.form);
    if (!engine_->current().form(c.form)->copy(0)) tryLine(std::string("add ") + c.form);
    tryLine(std::string("show ") + c.form);
    tryLine("answer yes");
    const std::string out = tryLine("print shown " + file);
    ASSERT_NE(out.find("print: " + file), std::string::npos) << out << err_.str();
    const std::vector<Sheet> sheets = readSheets(file);
    EXPECT_EQ(joined(labelFaults(sheets, valueNames(print::printLayoutName(*engine_, c.form, 0)))), "");
    for (const std::string& label : c.labels) EXPECT_TRUE(printedWhole(sheets, label)) << label;
    if (std::string(c.form) != "T2203") continue;
    // Pages 3 to 6 are the provincial parts: the band shows their number.
    std::set<std::string> bands;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      EXPECT_EQ(numberFault(sheets[i], "T2203"), "") << "sheet " << i + 1;
      if (const std::string band = titleNumberOf(sheets[i], "T2203"); !band.empty()) bands.insert(band);
    }
    EXPECT_EQ(bands, (std::set<std::string>{"9400-S1", "9400-S2", "9400-S3", "9400-S4"}));
  }
}

}  // namespace
}  // namespace qbl::printqt
