// The AgriStability statements' by-name accessors, on stand-in copies of the
// four statements that hold just the fields the accessors read.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formlist.h"
#include "engine/formsfd.h"
#include "engine/taxpayer.h"
#include "forms/statements/agridata.h"
#include "platform/headless.h"
#include "tests/agri_standin.h"

namespace qbl {
namespace {

using testkit::agriForm;
using testkit::AgriType;

// A return with the four statements; `used` lists those switched on.
struct Farm {
  // The platform must stay above the engine: members are built in order of declaration and
  // destroyed in reverse, so the address handed to the engine is good for the engine's whole life.
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                        .platform = &platform,
                        .formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
                          // A null result tells the engine that this name has no form here. The
                          // names agriForm accepts share one class, AgriType, and differ only by
                          // the name passed to it.
                          if (!agriForm(name)) return nullptr;
                          return std::make_unique<AgriType>(t, std::string(name));
                        }}};
  // Gives a test a started engine whose listed forms are switched on and have at least one copy.
  // Passing a shorter list leaves the other statements unused, which is how the case of a missing
  // statement A is set up.
  explicit Farm(std::initializer_list<const char*> used = {"T1163", "T1164", "T1273", "T1274"}) {
    e.startUp();
    e.initDone = true;
    formlist& list = e.current().formList;
    for (const char* form : used) {
      list.setFormUsed(list.find(form), true);
      // Switching a form on may already have given it a copy, so one is added only when the count
      // is 0. A second copy here would shift the copy numbers the tests rely on.
      if (e.current().form(form)->copyCount() == 0) e.current().form(form)->add_formData();
    }
  }
  // Returns copy i, counted from 0, and adds copies until it exists. Asking for copy 1 of a form
  // with one copy adds one; asking for copy 0 again adds nothing. Both put() and ask() go through
  // here, so even a question can create a copy on the form it names.
  FormData& copy(const char* form, int i = 0) {
    FormBase* t = e.current().form(form);
    while (t->copyCount() <= i) t->add_formData();
    return *t->copy(i);
  }
  void put(const char* form, const char* field, const std::string& text, int i = 0) {
    // Called for its side effect: the copy has to exist before the engine is told to set a field
    // on it. The returned reference is not needed.
    copy(form, i);
    e.setFieldValue(text, field, form, i);
  }
  // "name" or "name,ROW", as a map names it.
  std::string ask(const char* form, const std::string& member, int i = 0) {
    // The accessor gets the copy itself, and its optional answer is turned into text. "(none)"
    // stands for no answer at all, so a test can tell a refused name or row from a member that
    // answered with an empty string.
    const auto a = statements::callMapMember(copy(form, i), member);
    return a ? a->shown() : "(none)";
  }
};

// One field to fill before the questions are asked. The copy comes last and defaults to 0, so only
// entries for a later copy need to name it.
struct Put {
  const char* form;
  const char* field;
  std::string text;
  int copy = 0;
};
// One question and the exact text expected back. The member may carry a row, as in
// "IsSection7Code,2"; the copy number is a separate matter and picks which copy of the form
// answers.
struct Ask {
  const char* form;
  std::string member;
  std::string want;
  int copy = 0;
};
// A named set of entries and the answers they must give. The name appears in the trace when an
// answer is wrong.
struct Case {
  const char* what;
  std::vector<Put> puts;
  std::vector<Ask> asks;
  // Last, so that a case can leave it out and get Manitoba. The location and district questions
  // depend on it.
  const char* province = "MB";
};

// Runs the cases one after another, filling the fields of a case completely before its first
// question. An answer may draw on a field of another statement, so asking between the entries
// would test a half-filled return.
void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new return for each case: entries, extra copies and the province cannot leak into the next
    // one, and the cases may stand in any order.
    Farm f;
    // Set before the fields are filled, so that both the entries and the answers see the case's
    // province.
    f.e.currProvince = c.province;
    for (const Put& p : c.puts) f.put(p.form, p.field, p.text, p.copy);
    for (const Ask& a : c.asks) {
      SCOPED_TRACE(std::string(a.form) + " " + a.member);
      // EXPECT rather than ASSERT, so a wrong answer does not hide the results of the questions
      // and cases after it.
      EXPECT_EQ(f.ask(a.form, a.member, a.copy), a.want);
    }
  }
}

// The same entries must give the same answers on the four statements. The cases cover cutting to
// length, splitting an address at its comma and building dates from separate year, month and day
// fields.
TEST(AgriAccessors, IdentificationAndAddressOnEveryStatement) {
  const std::string thirtyFive(35, 'F');
  // 35 accented letters: the cut counts characters, not bytes.
  std::string accented;
  // Each letter takes two bytes in UTF-8, so the 35 letters are 70 bytes. The expected answer is
  // the first 60 bytes, which is 30 whole letters; a cut at 30 bytes would leave only 15.
  for (int i = 0; i < 35; ++i) accented += "\xC3\xA9";
  std::vector<Case> cases;
  for (const char* form : {"T1163", "T1164", "T1273", "T1274"}) {
    // The 35-letter name must come back as 30 letters. Month 1 and day 5 are padded to 20170105,
    // or 2017-01-05 in the XML form. No closing day is entered, so period_to is empty rather than
    // a partial date. An empty partnership number still gives nine zeros, and its Is question is
    // what says NO.
    cases.push_back({form,
                     {{form, "farm_name", thirtyFive},
                      {form, "address", "12 Main Street, Brandon"},
                      {form, "fiscal_from_year", "2017"},
                      {form, "fiscal_from_month", "1"},
                      {form, "fiscal_from_day", "5"},
                      {form, "fiscal_to_year", "2017"},
                      {form, "fiscal_to_month", "12"}},
                     {{form, "business_name", std::string(30, 'F')},
                      {form, "street_address", "12 Main Street"},
                      {form, "business_address_long", "12 Main Street, Brandon"},
                      {form, "business_address", "12 Main Street, Brandon"},
                      {form, "IsBusinessAddress", "YES"},
                      {form, "period_from", "20170105"},
                      {form, "period_fromXML", "2017-01-05"},
                      {form, "period_to", ""},
                      {form, "IsPartnershipId", "NO"},
                      {form, "partnership_id_number", "000000000"},
                      {form, "tax_shelter_id_number", ""},
                      {form, "IsTaxShelterId", "NO"},
                      {form, "IsBN", "NO"}}});
  }
  // An empty farm name answers with a single space, while an empty address answers with an empty
  // string. For ",Brandon" nothing stands before the comma, so the street is empty too.
  cases.push_back({"an empty farm name and an accented one",
                   {{"T1163", "farm_name", ""}, {"T1273", "farm_name", accented}, {"T1274", "address", ",Brandon"}},
                   {{"T1163", "business_name", " "},
                    {"T1163", "business_address", ""},
                    {"T1163", "street_address", ""},
                    {"T1273", "business_name", accented.substr(0, 60)},
                    {"T1274", "street_address", ""}}});
  run(cases);
}

// Covers how shares are scaled, when a partner counts as present and how result lines are rounded.
// The answers differ between statements for the same entry, so a change to one statement's rule
// should be checked against the others here.
TEST(AgriAccessors, SharesPartnersAndResultLines) {
  run({
      {"shares",
       {{"T1163", "your_share", "50"},
        {"T1164", "your_share", "100"},
        {"T1273", "your_share", "150"},
        {"T1274", "your_share", "0.25"},
        {"T1163", "partner2_share", "12.3456"}},
       {{"T1163", "percentage_of_partnership", "5000"},
        {"T1164", "percentage_of_partnership", ""},
        {"T1164", "IsPercentageOfPartnership", "NO"},
        {"T1273", "percentage_of_partnership", "5000"},
        {"T1274", "percentage_of_partnership", "0025"},
        {"T1163", "partner2_percentage", "123456"}}},
      // A share too small to show: T1274 asks for a number, the others for a text.
      {"a share of 0.004 %",
       {{"T1273", "your_share", "0.004"}, {"T1274", "your_share", "0.004"}},
       {{"T1273", "percentage_of_partnership", "0000"},
        {"T1273", "IsPercentageOfPartnership", "YES"},
        {"T1274", "percentage_of_partnership", "0000"},
        {"T1274", "IsPercentageOfPartnership", "NO"}}},
      {"a partnership with no partner data",
       {{"T1163", "partnership", "X"}},
       {{"T1163", "business_type", "2"},
        {"T1163", "IsPartner1", "YES"},
        {"T1163", "IsPartner1PIN", "YES"},
        {"T1163", "partner1_first_name", ""},
        {"T1163", "partner1_percentage", ""},
        {"T1163", "partner1_PIN", "00000000"},
        {"T1163", "IsPartner2", "NO"},
        {"T1163", "IsPercentageOfPartnership", "YES"}}},
      {"a sole proprietorship",
       {{"T1164", "sole_proprietorship", "X"}},
       {{"T1164", "business_type", "1"}, {"T1164", "IsPartner1", "NO"}, {"T1164", "IsPercentageOfPartnership", "NO"}}},
      {"corporations and a share alone",
       {{"T1163", "corporation3_name", "Prairie Holdings Ltd"}, {"T1163", "partner4_share", "25"}},
       {{"T1163", "IsPartner3", "YES"},
        {"T1163", "partner3_first_name", " "},
        {"T1163", "partner3_last_name", "Prairie Holdings Ltd"},
        {"T1163", "IsPartner4", "YES"},
        {"T1163", "partner4_first_name", ""},
        {"T1163", "partner4_last_name", ""},
        {"T1163", "partner4_percentage", "250000"}}},
      // T1273 files a partnership's later PINs as entered; T1163 and T1274 fill them.
      {"partner PINs of a partnership",
       {{"T1163", "partnership", "X"}, {"T1273", "partnership", "X"}, {"T1274", "partnership", "X"}},
       {{"T1163", "partner3_PIN", "00000000"},
        {"T1273", "partner3_PIN", ""},
        {"T1273", "partner1_PIN", "00000000"},
        {"T1274", "partner3_PIN", "00000000"}}},
      {"partner PINs of a sole proprietorship",
       {{"T1273", "sole_proprietorship", "X"}, {"T1273", "partner5_PIN", "12345678"}},
       {{"T1273", "partner3_PIN", "00000000"}, {"T1273", "partner5_PIN", "12345678"}}},
      {"result lines",
       {{"T1163", "line9959", "0.40"},
        {"T1164", "line9959", "0.50"},
        {"T1273", "line9959", "1234.50"},
        {"T1274", "line9959", "-250.75"},
        {"T1273", "line9946", "0"},
        {"T1274", "line9944", "12345.67"}},
       {{"T1163", "line9959", "1"},
        {"T1164", "line9959", "0"},
        {"T1273", "line9959", "1234"},
        {"T1274", "line9959", "-251"},
        {"T1273", "line9946", "1"},
        {"T1274", "line9944", "12346"},
        {"T1273", "line9969", "1"},
        {"T1163", "line9969", "0"}}},
      {"commodity totals",
       {{"T1163", "line9950", "0.49"}, {"T1163", "line9960", "0.50"}},
       {{"T1163", "IsCommoditySale", "NO"}, {"T1163", "IsCommodityPurchase", "YES"}}},
  });
}

// T1164 answers questions about the participant from T1163, and T1274 from T1273, while questions
// about the business use the copy that was asked. The entries are therefore put on one form and
// the questions put to another.
TEST(AgriAccessors, StatementBTakesTheParticipantsAnswersFromStatementA) {
  // Ten digits split into area code 306 and number 5551234; a seven-digit fax has no area code yet
  // still counts as a fax. B's own fax on copy 0 must not show through. Yes and no boxes answer 1
  // and 2, and 3 years becomes 03. The accounting method is the business's own, so B's second copy
  // says YES while A says NO. A first name alone makes a contact present, with contact_person at
  // 2. District names are cut to 24 characters.
  run({
      {"answers on statement A, the business on B's second copy",
       {{"T1163", "telephone_night", "3065551234"},
        {"T1163", "fax", "5551234"},
        {"T1163", "contact_person", "X"},
        {"T1163", "contact_business_name", "Farm Books Inc"},
        {"T1163", "number_of_years_farm", "3"},
        {"T1163", "cycle_once_no", "X"},
        {"T1163", "public_yes", "X"},
        {"T1163", "last_year_farming_no", "X"},
        {"T1163", "method_of_accounting", ""},
        {"T1164", "farm_name", "North Quarter", 1},
        {"T1164", "business_number", "123456789RC0001", 1},
        {"T1164", "method_of_accounting", "X", 1},
        {"T1164", "fax", "4165550000", 0}},
       {{"T1164", "IsEveningTelephone", "YES", 1},
        {"T1164", "evening_area_code", "306", 1},
        {"T1164", "evening_local_number", "5551234", 1},
        {"T1164", "IsFax", "YES", 1},
        {"T1164", "fax_area_code", "", 1},
        {"T1164", "IsContact", "YES", 1},
        {"T1164", "contact_person", "1", 1},
        {"T1164", "contact_business_name", "Farm Books Inc", 1},
        {"T1164", "number_of_years_farm", "03", 1},
        {"T1164", "cycle_once", "2", 1},
        {"T1164", "IsDisaster", "YES", 1},
        {"T1164", "disaster", "", 1},
        {"T1164", "public_servant", "1", 1},
        {"T1164", "last_year_business", "2", 1},
        {"T1164", "IsLastYearBusiness", "YES", 1},
        {"T1164", "business_name", "North Quarter", 1},
        {"T1164", "BN", "123456789RC0001", 1},
        {"T1164", "IsAccountingMethod", "YES", 1},
        {"T1163", "IsAccountingMethod", "NO"},
        // Whatever B's own copy holds, the answer is A's.
        {"T1164", "fax_area_code", "", 0},
        {"T1163", "IsEveningTelephone", "YES"}}},
      {"T1274 from T1273",
       {{"T1273", "contact_first_name", "Ann"},
        {"T1273", "letter2contact_no", "X"},
        {"T1273", "receipts", "X"},
        {"T1273", "combined_operation_yes", "X"},
        {"T1273", "district_name", "Rural Municipality of Portage la Prairie"}},
       {{"T1274", "IsContact", "YES"},
        {"T1274", "contact_person", "2"},
        {"T1274", "IsLetter2Contact", "YES"},
        {"T1274", "letter2contact", "2"},
        {"T1274", "IsReceipts", "YES"},
        {"T1274", "receipts", "1"},
        {"T1274", "combined_operation", "1"},
        {"T1274", "IsDistrictName", "YES"},
        {"T1274", "district_name", "Rural Municipality of Po"},
        {"T1273", "district_name", "Rural Municipality of Po"}}},
  });
}

// With statement A switched off, its dependants must still answer. Yes or no codes fall back to 2,
// presence questions to NO and plain values to an empty string.
TEST(AgriAccessors, StatementANeverUsedGivesEmptyAnswers) {
  // Only the two B statements are switched on. The questions below name just these forms, because
  // ask() would add a copy to a statement A that it was given.
  Farm f({"T1164", "T1274"});
  f.put("T1164", "farm_name", "Lone Farm");
  EXPECT_EQ(f.ask("T1164", "IsContact"), "NO");
  EXPECT_EQ(f.ask("T1164", "contact_person"), "2");
  EXPECT_EQ(f.ask("T1164", "number_of_years_farm"), "");
  // The business name is read from T1164 itself, so it is unaffected by the missing statement A.
  EXPECT_EQ(f.ask("T1164", "business_name"), "Lone Farm");
  EXPECT_EQ(f.ask("T1274", "letter2contact"), "2");
  // A question about a row must also cope with the missing T1273, where the other operations are
  // entered.
  EXPECT_EQ(f.ask("T1274", "IsOtherOperation,1"), "NO");
  EXPECT_EQ(f.ask("T1274", "pin_indicator,1"), "");
}

// Covers answers that depend on the province or on several fields together. T1273 and T1274 are
// asked side by side because they can differ: T1273 goes by the province for locations and
// districts where T1274 goes by what is filled.
TEST(AgriAccessors, HarmonizedLocationAndOtherOperations) {
  // In Manitoba an empty location asks for its parts on T1273, but once the quarter is filled the
  // empty range is no longer asked for. In Nova Scotia T1273 says NO even to filled parts, while
  // T1274 says YES. A lone operation with combined yes is reported without an add or remove box;
  // with two operations and only add1 ticked, row 2 is not. The add box gives indicator 1 and the
  // remove box 2, and remove3 is enough to report row 3 without a PIN.
  run({
      {"Manitoba, no location", {}, {{"T1273", "IsMeridian", "YES"}, {"T1273", "IsTownship", "YES"}}},
      {"Manitoba, a quarter only",
       {{"T1273", "quarter", "NE"}},
       {{"T1273", "IsQuarter", "YES"}, {"T1273", "IsRange", "NO"}, {"T1274", "IsQuarter", "YES"},
        {"T1274", "IsRange", "NO"}}},
      {"Nova Scotia, all five filled",
       {{"T1273", "meridian", "1"}, {"T1273", "quarter", "NE"}, {"T1273", "range", "2"}, {"T1273", "section", "3"},
        {"T1273", "township", "4"}},
       {{"T1273", "IsMeridian", "NO"}, {"T1273", "IsSection", "NO"}, {"T1274", "IsSection", "YES"}},
       "NS"},
      {"districts in British Columbia", {}, {{"T1273", "IsDistrictName", "YES"}, {"T1273", "IsDistrictNumber", "YES"},
        {"T1274", "IsDistrictName", "NO"}}, "BC"},
      {"districts in Newfoundland and Labrador", {{"T1273", "district_name", "Avalon"}},
       {{"T1273", "IsDistrictName", "NO"}, {"T1274", "IsDistrictName", "YES"}}, "NL"},
      {"one other operation, combined",
       {{"T1273", "other_PIN3", "22222222"}, {"T1273", "combined_operation_yes", "X"}},
       {{"T1273", "IsOtherOperation,3", "YES"}, {"T1273", "IsCombinedOperation", "YES"},
        {"T1273", "IsPINIndicator,3", "YES"}, {"T1273", "IsPINIndicator,2", "NO"}}},
      {"two other operations, add on row 1",
       {{"T1273", "other_PIN1", "11111111"}, {"T1273", "other_PIN2", "22222222"},
        {"T1273", "combined_operation_yes", "X"}, {"T1273", "add1", "X"}},
       {{"T1273", "IsOtherOperation,1", "YES"}, {"T1273", "pin_indicator,1", "1"},
        {"T1273", "IsOtherOperation,2", "NO"}, {"T1274", "IsOtherOperation,2", "NO"}}},
      // The question answered no: T1273 asks for the row's remove box, T1274 does not.
      {"a lone operation, combined no",
       {{"T1273", "other_PIN1", "11111111"}, {"T1273", "combined_operation_no", "X"}},
       {{"T1273", "IsOtherOperation,1", "NO"}, {"T1274", "IsOtherOperation,1", "YES"}}},
      {"remove and add of row 3",
       {{"T1273", "remove3", "X"}},
       {{"T1273", "pin_indicator,3", "2"}, {"T1274", "pin_indicator,3", "2"}, {"T1273", "IsOtherOperation,3", "YES"}}},
      {"details and contracts",
       {{"T1273", "other_detail4", "see note"}, {"T1274", "contract_number6", "C-77"}},
       {{"T1274", "IsOtherDetail4", "YES"}, {"T1274", "IsOtherDetail5", "NO"}, {"T1274", "IsContractNumber,6", "YES"},
        {"T1274", "IsContractNumber,7", "NO"}, {"T1274", "IsSection8", "YES"}, {"T1273", "IsSection8", "NO"}}},
  });
}

// Checks when a section or one of its rows counts as filled, and how its numbers are written.
// Presence and format are asked separately, because a row can be present and still show a zero or
// an empty code.
TEST(AgriAccessors, SectionRowsAndTheirFormats) {
  // Inventories, acres and section 9 numbers carry three implied decimals: 0.25 gives 250 and 12.5
  // gives 12500. Prices carry two, so 3.456 rounds to 346. Amounts in sections 11 and 12 are
  // whole, with halves going up: 12.50 gives 13 and 1234.50 gives 1235, unlike line9959. In
  // section 8 a price without an inventory makes the inventory asked for, as 000, while an
  // inventory without a price does not. Section 12 codes are padded to three digits, 9 to 009.
  // Rows 0 and 51 of section 7 answer NO.
  run({
      {"an empty statement", {},
       {{"T1273", "IsSection7", "NO"}, {"T1273", "IsSection8", "NO"}, {"T1273", "IsSection9", "NO"},
        {"T1274", "IsSection10", "NO"}, {"T1274", "IsSection11", "NO"}, {"T1274", "IsSection12", "NO"},
        {"T1273", "disaster_decrease_cropsXML", "2"}, {"T1273", "disaster_decrease_crops", ""},
        {"T1273", "letter2contact", "2"}}},
      {"section 8, unseedable acres only",
       {{"T1273", "section8_unseedable_acres2", "0.25"}},
       {{"T1273", "IsSection8Code,2", "YES"}, {"T1273", "section8_code,2", ""},
        {"T1273", "section8_unseedable_acres,2", "250"}, {"T1273", "section8_acres,2", "0"},
        {"T1273", "IsSection8", "YES"}, {"T1273", "section8_unseedable_acres,3", "0000"}}},
      {"section 8, a price without an inventory",
       {{"T1274", "section8_code1", "5010"}, {"T1274", "section8_endofyear_price1", "3.456"},
        {"T1274", "section8_acres1", "12.5"}, {"T1274", "section8_unit1", "3"},
        {"T1274", "section8_code2", "5020"}, {"T1274", "section8_ending_inventory2", "10"}},
       {{"T1274", "IsSection8EndingInventory,1", "YES"}, {"T1274", "section8_ending_inventory,1", "000"},
        {"T1274", "section8_endofyear_price,1", "346"}, {"T1274", "section8_acres,1", "12500"},
        {"T1274", "section8_unit,1", "3"}, {"T1274", "section8_unitXML,1", "03"},
        {"T1274", "section8_unitXML,2", "00"}, {"T1274", "IsSection8Unit,2", "NO"},
        {"T1274", "IsSection8EndingInventory,2", "NO"}, {"T1274", "section8_ending_inventory,2", "10000"}}},
      // T1273 counts any code; T1274 one that reads as a number other than 0.
      {"section 7 codes",
       {{"T1273", "section7_code1", "0"}, {"T1274", "section7_code1", "0"},
        {"T1274", "section7_code2", "8001"}, {"T1274", "section7_ending_inventory2", "40"},
        {"T1274", "section7_endofyear_price2", "2.50"}},
       {{"T1273", "IsSection7Code,1", "YES"}, {"T1273", "IsSection7", "YES"}, {"T1274", "IsSection7Code,1", "NO"},
        {"T1274", "section7_code,2", "8001"}, {"T1274", "section7_ending_inventory,2", "40000"},
        {"T1274", "section7_endofyear_price,2", "250"}, {"T1274", "IsSection7EndingInventory,2", "YES"},
        {"T1274", "IsSection7Code,0", "NO"}, {"T1274", "IsSection7Code,51", "NO"}}},
      {"section 9",
       {{"T1273", "section9_line144", "2"}, {"T1274", "section9_code6", "X1"}, {"T1274", "section9_number6", "0.125"}},
       {{"T1273", "IsSection9", "YES"}, {"T1273", "IsSection9Line,144", "YES"},
        {"T1273", "section9_line,144", "2000"}, {"T1273", "IsSection9Line,999", "NO"},
        {"T1274", "IsSection9", "YES"}, {"T1274", "section9_number,6", "125"}}},
      // T1273 tests a receivable's code as a number; T1274 as a filled text.
      {"sections 10 to 12",
       {{"T1273", "section10_code1", "0"}, {"T1273", "section10_endofyear_amount1", "100"},
        {"T1273", "section11_code1", "0"}, {"T1273", "section11_ending_receivable1", "100"},
        {"T1274", "section11_code1", "0"}, {"T1274", "section11_ending_receivable1", "1234.50"},
        {"T1273", "section12_code2", "9"}, {"T1273", "section12_endofyear_amount2", "12.50"},
        {"T1273", "section12_code3", "7"}, {"T1273", "section12_endofyear_amount3", "0.40"}},
       {{"T1273", "IsSection10Line,1", "YES"}, {"T1273", "IsSection11Line,1", "NO"},
        {"T1274", "IsSection11Line,1", "YES"}, {"T1274", "section11_ending_receivable,1", "1235"},
        {"T1273", "section12_code,2", "009"}, {"T1273", "section12_endofyear_amount,2", "13"},
        {"T1273", "section12_endofyear_amount,3", "0"}, {"T1273", "IsSection12Line,3", "YES"},
        {"T1273", "section10_code,9", "000"}, {"T1273", "section12_code,4", "000"},
        {"T1273", "IsSection11", "NO"}, {"T1273", "IsSection12", "YES"}}},
      {"disaster decreases",
       {{"T1274", "disaster_decrease_livestock_no", "X"}},
       {{"T1274", "IsDisasterDecreaseLivestock", "YES"}, {"T1274", "disaster_decrease_livestock", "2"},
        {"T1274", "disaster_decrease_livestockXML", "2"}, {"T1274", "IsSection8", "YES"}}},
  });
}

// Pins down which names each statement offers. Adding, removing or renaming an accessor has to be
// matched here.
TEST(AgriAccessors, EachStatementRegistersItsNamesExactly) {
  const auto a = statements::agriAccessorNames("T1163");
  const auto b = statements::agriAccessorNames("T1164");
  const auto ha = statements::agriAccessorNames("T1273");
  const auto hb = statements::agriAccessorNames("T1274");
  // T1163 and T1164 share one set of 129 names. T1273 has those and 75 more, and T1274 has the
  // same number as T1273 but not the same spelling throughout.
  EXPECT_EQ(a.size(), 129u);
  EXPECT_EQ(b, a);
  EXPECT_EQ(ha.size(), 129u + 75u);
  EXPECT_EQ(hb.size(), ha.size());
  for (const std::string& name : a) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(statements::hasAgriAccessor("T1273", name));
    // Two names start with "Ispartner3" on T1274, with a small p. The lookup is case-sensitive, so
    // the usual spelling must be refused there and these two are the only names of the shared set
    // that T1274 lacks.
    const bool lowerOnT1274 = name == "IsPartner3FirstName" || name == "IsPartner3LastName";
    EXPECT_EQ(statements::hasAgriAccessor("T1274", name), !lowerOnT1274);
  }
  EXPECT_TRUE(statements::hasAgriAccessor("T1274", "Ispartner3FirstName"));
  EXPECT_TRUE(statements::hasAgriAccessor("T1274", "Ispartner3LastName"));
  EXPECT_FALSE(statements::hasAgriAccessor("T1273", "Ispartner3FirstName"));
  EXPECT_FALSE(statements::hasAgriAccessor("T1163", "IsSection7"));
  // A member that takes a row is registered with a colon at the end of its name. The colon is part
  // of the registered name only; a map asks for "IsSection7Code,2".
  EXPECT_TRUE(statements::hasAgriAccessor("T1273", "IsSection7Code:"));
  EXPECT_FALSE(statements::isAgriStatement("T2042"));
}

// A row must be given exactly when the member takes one, and it must be a number. Otherwise there
// is no answer, which ask() shows as "(none)".
TEST(AgriAccessors, RowsAreGivenOnlyToMembersThatTakeThem) {
  Farm f;
  // Filled so that the right spelling answers YES, which proves that the "(none)" below comes from
  // the spelling and not from an empty field.
  f.put("T1274", "partner3_first_name", "Joe");
  EXPECT_EQ(f.ask("T1274", "Ispartner3FirstName"), "YES");
  EXPECT_EQ(f.ask("T1274", "IsPartner3FirstName"), "(none)");
  // The first of these leaves out a row the member needs, and the next gives a row to a member
  // that takes none.
  EXPECT_EQ(f.ask("T1273", "IsSection7Code"), "(none)");
  EXPECT_EQ(f.ask("T1273", "IsSection7,2"), "(none)");
  // Spaces around the name and the row are ignored. NO is a real answer about an empty row 2, so
  // the call did reach the member.
  EXPECT_EQ(f.ask("T1273", " IsSection7Code , 2 "), "NO");
  EXPECT_EQ(f.ask("T1273", "IsSection7Code,x"), "(none)");
  // offersMapMember must agree with callMapMember: the name without its row is not offered, and
  // with a row it is, even though row 4 is empty.
  EXPECT_FALSE(statements::offersMapMember(f.copy("T1273"), "IsSection7Code"));
  EXPECT_TRUE(statements::offersMapMember(f.copy("T1273"), "IsSection7Code,4"));
}

}  // namespace
}  // namespace qbl
