// Print All of a couple whose returns switch on every form that has a print
// page, each of its boxes typed, and File > Print of every form it leaves
// out, the provincial forms of every jurisdiction among them: every sheet is
// paper a preparer can file, and every value the return shows for a page's
// fields prints whole on that page's sheets; the same forms left empty too.
// A Quebec and a British Columbia couple's Print All: each title band that
// shows a form's number shows the one its footer prints. A couple of each of three provinces with farms, a
// business and tuition, in Print All and for the CRA: what their sheets say
// reads without guessing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "print/printcommands.h"
#include "print/printlists.h"
#include "printedreturn.h"
#include "printedsheets.h"

namespace qbl::printqt {
namespace {

using namespace printtest;
namespace fs = std::filesystem;

class CouplePrintAll : public PrintedReturn {
 protected:
  // The forms of the return shown that print from a page of their own: the
  // provincial ones of its province, or of every jurisdiction.
  std::vector<std::string> printableForms(bool everyJurisdiction = false) {
    std::vector<std::string> forms;
    for (const auto& type : engine_->current().allForms) {
      const std::string& name = type->formName;
      if (name == "ID" || name == "BLANK" || name == "Field" || name == "Sfield" || name == "Condense") continue;
      if (!everyJurisdiction && type->isKind("P") && !name.starts_with(engine_->currProvince)) continue;
      if (fs::exists(shippedPrintDir() / (pageOf(name) + ".htm"))) forms.push_back(name);
    }
    return forms;
  }

  // Every printable form of the return shown switched on and its boxes
  // typed; the T1135 with a property in its chart.
  void everyForm(bool everyJurisdiction) {
    for (const std::string& form : printableForms(everyJurisdiction)) {
      const std::string added = tryLine("add " + form);
      static const std::regex kCopy(".*#([0-9]+)\\s*");
      std::smatch m;
      const int copy = std::regex_match(added, m, kCopy) ? std::stoi(m[1].str()) : 0;
      if (engine_->current().form(form) && engine_->current().form(form)->copy(copy)) fillForm(form, copy);
    }
    for (const char* line : {"set T1135 partA X", "set T1135 individual X", "set T1135 chart2_name Acme",
                                    "set T1135 chart2_country_code USA", "set T1135 chart2_income 12345",
                                    "set T1 foreign_property_yes X"})
      tryLine(line);
  }

  // The sheets from `at` on that print the copy, held to paper: each
  // sheet, and every value its page shows printed whole on them.
  // `single`: printed by File > Print.
  void checkCopy(const std::vector<Sheet>& sheets, std::size_t& at, const std::string& form, int copy,
                 const std::string& page, bool single) {
    SCOPED_TRACE(form + "#" + std::to_string(copy) + " (" + page + ")");
    // The first and last pages of these forms print unnumbered, without
    // footer text.
    const bool blankEnds = form == "T1273" || form == "T1274";
    // Its footer carries the form number alone.
    const bool unnumbered = form == "T1013";
    const std::size_t end = unnumbered ? std::min(sheets.size(), at + framesOf(page))
                                       : sheetsOfCopy(sheets, at, blankEnds);
    const std::vector<Sheet> own(sheets.begin() + static_cast<std::ptrdiff_t>(at),
                                 sheets.begin() + static_cast<std::ptrdiff_t>(end));
    at = end;
    if (unnumbered) {
      EXPECT_EQ(static_cast<int>(own.size()), framesOf(page));
    } else {
      EXPECT_EQ(numberingFault(own, framesOf(page), blankEnds), "") << "from sheet " << at - own.size() + 1;
    }
    const std::set<std::string> names = valueNames(page);
    for (std::size_t i = 0; i < own.size(); ++i) {
      std::vector<std::string> faults = faultsOf(own[i], !unnumbered && (!blankEnds || pageNumbers(own[i]) > 0));
      for (const std::string& f : readingFaults(own[i], names)) faults.push_back(f);
      if (form == "T2203")
        if (const std::string band = bandFault(own[i], form); !band.empty()) faults.push_back(band);
      // The voucher prints by itself onto the CRA's own form, at the
      // places the preparer set up, with the sheet's edges for margins.
      if (form == "T7DR(A)" && single) std::erase(faults, std::string("ink in the border"));
      if (const std::string number = numberFault(own[i], form); !number.empty()) faults.push_back(number);
      EXPECT_EQ(joined(faults), "") << "sheet " << at - own.size() + i + 1;
      if (const std::string band = titleNumberOf(own[i], form); !band.empty()) ++bands_[form + " " + band];
    }
    for (const auto& [field, value] : shownValues(form, copy, page)) {
      EXPECT_TRUE(printedWhole(own, value)) << field << " " << value;
    }
  }

  // Print All of the return shown, then File > Print of each copy of
  // `forms` that Print All leaves out (the copies with nothing of their own
  // to file: slips, worksheets; other jurisdictions' forms) or prints from
  // another page ("SUM" for "SUM-ON"). Every sheet of each is checked: the
  // forms printed.
  std::set<std::string> printEveryPage(const std::string& name, const std::vector<std::string>& forms) {
    const std::string out = script({"answer yes", "print all " + pdf(name)});
    EXPECT_NE(out.find("print: " + pdf(name)), std::string::npos) << out;
    const std::vector<Sheet> sheets = readSheets(pdf(name));
    std::set<std::string> printed;
    std::set<std::pair<std::string, int>> listed;
    std::size_t at = 0;
    for (const print::PrintCopy& entry : print::printListForAll(*engine_)) {
      printed.insert(entry.form);
      listed.insert({entry.form, entry.copyIndex});
      checkCopy(sheets, at, entry.form, entry.copyIndex, entry.layoutName, false);
    }
    EXPECT_EQ(at, sheets.size()) << "sheets left over";
    for (const std::string& form : forms) {
      const FormBase* type = engine_->current().form(form);
      for (int copy = 0; type && copy < type->copyCount(); ++copy) {
        // The T1013 prints only once its own review passes, which boxes
        // typed at random do not.
        const bool samePage = print::printLayoutName(*engine_, form, copy) == pageOf(form, copy);
        if ((listed.count({form, copy}) && samePage) || form == "T1013") continue;
        const std::string target = form + "#" + std::to_string(copy);
        const std::string shown = pdf(name + "-" + target);
        tryLine("show " + target);
        tryLine("answer yes");
        const std::string printedShown = tryLine("print shown " + shown);
        if (printedShown.find("print: " + shown) == std::string::npos) {
          ADD_FAILURE() << target << ": " << printedShown << err_.str();
          continue;
        }
        printed.insert(form);
        const std::vector<Sheet> own = readSheets(shown);
        std::size_t from = 0;
        checkCopy(own, from, form, copy, print::printLayoutName(*engine_, form, copy), true);
        EXPECT_EQ(from, own.size()) << target << ": sheets left over";
      }
    }
    return printed;
  }

  // The title bands seen that show a number, with the number: how many.
  std::map<std::string, int> bands_;
};

// The forms whose number the footer gives by province (the T1 and some
// federal schedules: "5005-R" for Quebec) and the province's own, each
// switched on for both and typed: every title band showing a number shows
// the footer's, in Print All and in File > Print of those it leaves out.
TEST_F(CouplePrintAll, QuebecAndBritishColumbiaTitleBandsShowTheirFootersNumber) {
  for (const std::string prov : {"QC", "BC"}) {
    SCOPED_TRACE(prov);
    bands_.clear();
    script({"new", "set ID first_name Anne-Marie", "set ID last_name O'Neil", "set ID SIN 046454286",
            "set ID married X", "set ID dec31_province " + prov, "joint", "person 1", "set ID first_name Bob",
            "set ID last_name O'Neil", "set ID SIN 130692544", "set ID married X", "set ID dec31_province " + prov});
    for (const char* person : {"0", "1"}) {
      SCOPED_TRACE(std::string("person ") + person);
      script({std::string("person ") + person});
      std::vector<std::string> forms;
      for (const auto& type : engine_->current().allForms) {
        const std::string& name = type->formName;
        // Its footer's number for this province is another than its own.
        const std::string footer = print::formNumberOnPage(*engine_, *type, 2);
        const bool differs = !type->formNumber.empty() && footer != type->formNumber && !footer.ends_with("(17)");
        if (!differs && !(type->isKind("P") && name.starts_with(prov))) continue;
        if (name == "ID" || !fs::exists(shippedPrintDir() / (pageOf(name) + ".htm"))) continue;
        tryLine("add " + name);
        if (!type->copy(0)) continue;
        fillForm(name);
        forms.push_back(name);
      }
      printEveryPage(prov + person, forms);
    }
    // Each number that differs by province, seen on both returns' sheets.
    const std::vector<std::string> differ =
        prov == "QC" ? std::vector<std::string>{"T1 5005-R", "S1 5005-S1", "S2 5005-S2", "S6 5005-S6", "S8 5005-S8",
                                                "S11 5005-S11", "S13 5005-S13", "WS 5005-D1"}
                     : std::vector<std::string>{"T1 5010-R", "S6 5010-S6", "BC428 5010-C"};
    for (const std::string& band : differ) EXPECT_GE(bands_[band], 2) << band;
  }
}

// A couple of each province, each spouse with a farm (T1273, T1274), a
// business (T2125) whose income goes in part to Manitoba (T2203, so MB428MJ
// prints for the CRA), tuition (T2202A), other amounts (APPENDIX) and a
// capital gain the deduction takes (T657). The first spouse's Print All, and
// File > Print of those forms it leaves out, go through every check above;
// every sheet of the second's Print for CRA reads without guessing: no
// field name or cut text for a label, periods from above to, T2203's band
// showing its footer's number, the farm forms' middle pages numbered.
TEST_F(CouplePrintAll, FarmsBusinessesAndTuitionReadWithoutGuessingForEachProvince) {
  const std::vector<std::string> forms = {"T1273", "T1274", "T2125", "T2202A", "APPENDIX"};
  for (const std::string prov : {"QC", "BC", "ON"}) {
    SCOPED_TRACE(prov);
    script({"new", "set ID first_name Hélène", "set ID last_name Tremblay", "set ID SIN 046454286",
            "set ID married X", "set ID dec31_province " + prov, "joint", "person 1", "set ID first_name Luc",
            "set ID last_name Tremblay", "set ID SIN 130692544", "set ID married X", "set ID dec31_province " + prov});
    for (const char* person : {"0", "1"}) {
      SCOPED_TRACE(std::string("person ") + person);
      script({std::string("person ") + person});
      for (const std::string& form : forms) {
        tryLine("add " + form);
        fillForm(form);
      }
      script({"set ID self_employ_province MJ", "add T2203", "set T2203 column2_MB 2,500", "add T657",
              "set S3 first_proceeds 300,000", "set S3 first_ACB 100,000"});
      const FormBase* mb = engine_->current().form("MB428MJ");
      ASSERT_TRUE(mb && mb->copy(0)) << "no MB428MJ";
      const std::string deduction = tryLine("get T1 line254");
      EXPECT_TRUE(std::regex_search(deduction, std::regex("\t[1-9][0-9,]*\\.[0-9]{2}\\s*$"))) << deduction;
      if (person == std::string("0")) {
        std::vector<std::string> own = forms;
        for (const char* form : {"T2203", "MB428MJ", "T657"}) own.push_back(form);
        const std::set<std::string> printed = printEveryPage(prov + person, own);
        for (const std::string& form : own) EXPECT_TRUE(printed.count(form)) << form;
        continue;
      }
      const std::string name = pdf(prov + "-cra");
      const std::string out = script({"answer yes", "print cra " + name});
      ASSERT_NE(out.find("print: " + name), std::string::npos) << out;
      const std::vector<Sheet> sheets = readSheets(name);
      std::set<std::string> names;
      for (const print::PrintCopy& entry : print::printListForAll(*engine_))
        for (const std::string& n : valueNames(entry.layoutName)) names.insert(n);
      std::map<std::string, std::vector<Sheet>> farm;
      std::string last;
      for (std::size_t i = 0; i < sheets.size(); ++i) {
        std::vector<std::string> faults = readingFaults(sheets[i], names);
        if (bandNames(sheets[i], "T2203"))
          if (const std::string band = bandFault(sheets[i], "T2203"); !band.empty()) faults.push_back(band);
        EXPECT_EQ(joined(faults), "") << "sheet " << i + 1;
        // The farm forms' sheets, one copy of each, in a row.
        std::string of;
        for (const char* form : {"T1273", "T1274"})
          if (bandNames(sheets[i], form)) of = form;
        if (!of.empty()) {
          EXPECT_TRUE(farm[of].empty() || last == of) << of << " apart on sheet " << i + 1;
          farm[of].push_back(sheets[i]);
        }
        last = of;
      }
      for (const std::string form : {"T1273", "T1274"}) {
        SCOPED_TRACE(form);
        EXPECT_EQ(numberingFault(farm[form], framesOf(pageOf(form)), true), "");
      }
      EXPECT_TRUE(std::any_of(sheets.begin(), sheets.end(), [](const Sheet& s) { return bandNames(s, "MB428MJ"); }))
          << "no MB428MJ";
    }
  }
}

// Every form of every jurisdiction switched on and left empty, printed as
// above: an empty box is drawn too, and none runs past its cell or frame.
TEST_F(CouplePrintAll, EveryFormPrintedEmptyIsPaperAPreparerCanFile) {
  script({"set ID first_name Anne-Marie", "set ID last_name O'Neil", "set ID SIN 046454286", "set ID single X",
          "set ID dec31_province ON"});
  const std::vector<std::string> forms = printableForms(true);
  for (const std::string& form : forms) tryLine("add " + form);
  const std::set<std::string> printed = printEveryPage("empty", forms);
  EXPECT_GE(printed.size(), 200U);
}

TEST_F(CouplePrintAll, EverySheetOfBothReturnsIsPaperAPreparerCanFile) {
  script({"set ID first_name Anne-Marie", "set ID last_name O'Neil", "set ID SIN 046454286", "set ID married X",
          "set ID dec31_province ON", "joint", "person 1", "set ID first_name Bob", "set ID last_name O'Neil",
          "set ID SIN 130692544", "set ID married X", "set ID dec31_province ON"});
  for (const char* person : {"0", "1"}) {
    SCOPED_TRACE(std::string("person ") + person);
    script({std::string("person ") + person});
    // The first also prints every other jurisdiction's forms.
    const bool everyJurisdiction = person == std::string("0");
    everyForm(everyJurisdiction);
    const std::set<std::string> printed =
        printEveryPage(std::string("all") + person, printableForms(everyJurisdiction));
    // The tall pages among them.
    for (const char* form : {"T1135", "T1135A", "TL2", "T1163", "T1164", "T1273", "T1274", "CLIENT", "APPENDIX",
                             "T5013", "T4A"})
      EXPECT_TRUE(printed.count(form)) << form;
    EXPECT_GE(printed.size(), everyJurisdiction ? 200U : 100U);
  }
}

}  // namespace
}  // namespace qbl::printqt
