// A return whose neighbouring forms are plain stand-ins with entered fields,
// over the shipped maps: the figures the tests file are the entered ones.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "efile/fieldmaps.h"
#include "efile/reader.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "platform/headless.h"

namespace qbl::efile::test {

// Runs an engine on the shipped data folder with forms that are nothing but a field table, so
// tests can look up what the maps make of entered values. The engine asks MapEngine's factory for
// a form by name; the factory finds its fields in plainForms() and returns a PlainType, which
// makes PlainCopy objects over the same fields. A test calls put() for its entries first, then
// efile(), twoD() or condensed() for a code. Types and copies hold only views of the fields, so
// the table must outlive them, as the static one does.
class PlainCopy : public FormData {
 public:
  // Keeps the view without copying the fields; defs must point at storage that outlives the copy.
  PlainCopy(FormBase& t, std::span<const FieldDef> defs) : FormData(t), defs_(defs) {}
  std::span<const FieldDef> fieldTable() const override { return defs_; }

 private:
  std::span<const FieldDef> defs_;
};

class PlainType : public FormBase {
 public:
  PlainType(Taxpayer& t, std::string name, std::span<const FieldDef> defs)
      : FormBase(t, std::move(name)), defs_(defs) {}
  // Passes its own view on, so the copies of a form share one field list.
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<PlainCopy>(*this, defs_); }

 private:
  std::span<const FieldDef> defs_;
};

// Built on the first call and const from then on. Views into its vectors therefore stay good for
// the rest of the run, across as many engines as the tests make.
inline const std::map<std::string, std::vector<FieldDef>>& plainForms() {
  static const std::map<std::string, std::vector<FieldDef>> forms = [] {
    std::map<std::string, std::vector<FieldDef>> m;
    // The three helpers differ only in the field type. They give the name twice and are called
    // with literals, whose characters last as long as the program.
    auto money = [](const char* n) { return FieldDef{n, FT_MONEY, n, "", 1}; };
    auto num = [](const char* n) { return FieldDef{n, FT_NUMBER, n, "", 1}; };
    auto text = [](const char* n) { return FieldDef{n, FT_TEXT, n, "", 1}; };
    // rateS2 is written out because it needs other values than the helpers give: an empty third
    // string and 0, 0, 10 at the end in place of 1.
    m["ID"] = {text("dec31_province_internal"), text("self_employ_province"), text("SIN"), text("married"),
               text("common_law"), num("DOB_year"), FieldDef{"rateS2", FT_NUMBER, "", "", 0, 0, 10}, text("single"), text("spouse_first_name"),
               text("spouse_SIN"), text("election_canada_yes"), text("YT_first_nation_no"),
               num("deceased_year"), num("deceased_month"), num("deceased_day"), text("street"), text("PO_box"),
               text("RR"), num("entry_month"), num("entry_day")};
    m["T1"] = {text("telephone"), money("line101"), money("line126"), money("line160"), text("foreign_property_yes"),
               text("foreign_property_no"), text("efile_number")};
    m["S3"] = {money("line106"), money("line107")};
    m["T4"] = {money("box55"),        money("box17"), money("line5548"), money("EI1"), money("EI2"), money("EI3"),
               num("line5548Count"), money("line5033"), money("line5478"), money("line5480"),
               money("line5548_RC381")};
    m["T2204"] = {money("part2_line4"), money("part2_line10")};
    m["S1"] = {money("line312"), money("line305"), money("line303"), money("line326")};
    m["T2209"] = {money("line1_country0"), money("line1_country1"), money("line1_country2"),
                  money("line2_1_country0"), money("line2_1_country1"), money("line2_1_country2")};
    m["S10"] = {money("line380")};
    m["S8"] = {num("RC381"), money("line399"), money("CPPContributionLimit"), num("CPT30_year"), num("CPT30_month")};
    m["RC381"] = {money("line399"), money("line5548")};
    m["ON428"] = {money("line5819"), money("line5804")};
    m["T2203"] = {money("ON_line5819"), money("line5215"), money("line5219"), text("column2_BC")};
    m["T1273"] = {num("netfile"), num("CAIS")};
    m["T2125"] = {num("netfile"), text("communalOrg")};
    m["S4"] = {money("line121"), money("bank_interest")};
    // The parentheses belong to the key; a lookup has to spell the form name exactly so.
    m["ON(S2)"] = {money("line9"), money("line5902"), money("line5909")};
    m["APPENDIX"] = {text("preBankrupt"),     text("line5522"),       text("marriageChange"),
                     text("marriedThisYear"), text("No90DaySeparation"), money("postBankruptcyNetIncome"),
                     money("line5292"), money("BCLoggingTax")};
    m["S2"] = {money("line10"), money("line351")};
    m["T1013"] = {num("year4"), num("year10"), text("level10"), num("expiry_year"), num("expiry_month"),
                  num("expiry_day"), text("groupID")};
    m["PAD"] = {money("amount")};
    m["T1135"] = {text("country_code"), text("simplified"), text("partB"), text("street_number"), text("street"),
                  money("chart4_capital_received_total"), num("to_year"), num("to_month"), num("to_day")};
    m["T183"] = {num("pad_year"), num("pad_month"), num("pad_day")};
    return m;
  }();
  return forms;
}

// platform and clock are declared before e because the engine's configuration refers to both:
// members are built in this order and destroyed in reverse. The clock callback holds this object's
// address, so a MapEngine has to stay where it was constructed.
struct MapEngine {
  HeadlessPlatform platform;
  // Starts at the clock's epoch, which is also what startUp() gets if it asks the time. The
  // callback reads this member at each call, so a test can set a new time later without rebuilding
  // the engine.
  std::chrono::system_clock::time_point clock{};
  Engine e;
  MapEngine()
      : e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                       .platform = &platform,
                       .clock = [this] { return clock; },
                       .formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
                         // The map compares std::string keys and takes no string_view, hence the
                         // temporary string.
                         auto it = plainForms().find(std::string(name));
                         if (it == plainForms().end()) return nullptr;
                         // Uses the map's own key and vector, not the temporary, so the form's
                         // view points into the static table.
                         return std::make_unique<PlainType>(t, it->first, it->second);
                       }}) {
    e.startUp();
    e.initDone = true;
  }
  // Adds copies until the index exists: copy 2 of a form that has one copy adds two, making three.
  // The form must be one of plainForms(), since the result of form() is used directly.
  void put(const char* form, const char* field, const std::string& text, int copy = 0) {
    while (e.current().form(form)->copyCount() <= copy) e.current().form(form)->add_formData();
    // The engine takes the text first and the field before the form, the reverse of this method's
    // order.
    e.setFieldValue(text, field, form, copy);
  }
  // The filed value of a code, "" when the code is not filed.
  static std::string find(const std::vector<RecordLine>& lines, const std::string& code) {
    // The first match wins when a code is filed more than once. A code filed with an empty value
    // reads the same as one not filed.
    for (const RecordLine& l : lines)
      if (l.code == code) return l.value;
    return "";
  }
  // The record is made anew at each call, so entries put since the last one count.
  std::string efile(const std::string& code) { return find(efileRecord(e), code); }
  std::string twoD(const std::string& code) { return find(twoDRecord(e), code); }
  CondensedValue condensed(const std::string& code) {
    // These flags live outside this object, so what an earlier lookup or test left in them would
    // carry over. Clearing both gives each lookup the same start.
    flags().condenseField = flags().condenseNoField = false;
    return condensedLookup(e, code);
  }
};

}  // namespace qbl::efile::test
