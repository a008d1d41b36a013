// A real engine over the shipped forms for the review: the principal-residence
// forms, not built yet, are stand-ins holding the fields the checks read; the
// clock is the test's.
#pragma once

#include <chrono>
#include <ctime>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "platform/headless.h"
#include "tests/standin_form.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::reviewtest {

using testkit::StandInCopy;
using testkit::StandInType;

inline const std::vector<FieldDef>& designationFields() {
  static const std::vector<FieldDef> defs = {
      {"postal_code1", FT_TEXT, "Postal code", "", 1}, {"country1", FT_TEXT, "Country", "", 1},
      {"line9954", FT_MONEY, "Year acquired", "9954", 1}, {"line9955", FT_MONEY, "Proceeds", "9955", 1},
      {"line9956", FT_MONEY, "Description", "9956", 1}};
  return defs;
}

// Midnight plus hours and minutes of a local date.
inline std::chrono::system_clock::time_point localTime(int y, int m, int d, int hh = 0, int mm = 0) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = hh;
  tm.tm_min = mm;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Stand-in field tables by form name.
using FormDefs = std::map<std::string, std::vector<FieldDef>, std::less<>>;

// The designation forms the identity checks read, not built yet.
inline const FormDefs& designationForms() {
  static const FormDefs forms = {{"T2091(IND)", designationFields()}, {"T1255", designationFields()}};
  return forms;
}

// An engine whose forms named in the stand-in tables (the first table naming
// a form wins) are stand-ins, with a review book and a clock the test sets.
struct ReviewEngine {
  std::chrono::system_clock::time_point now = localTime(2018, 3, 1, 10, 0);
  std::vector<const FormDefs*> standIns;
  HeadlessPlatform platform;
  Engine e;
  review::ReviewBook book{e};

  explicit ReviewEngine(std::initializer_list<const FormDefs*> tables = {&designationForms()})
      : standIns(tables),
        e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                       .platform = &platform,
                       .clock = [this] { return now; },
                       .formFactory = [this](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
                         for (const FormDefs* forms : standIns)
                           if (const auto it = forms->find(name); it != forms->end())
                             return std::make_unique<StandInType>(t, std::string(name), it->second);
                         return nullptr;
                       }}) {
    e.startUp();
    e.initDone = true;
  }

  // As another form or a file writes it: no validation, no change handler.
  void put(const std::string& form, const std::string& field, const std::string& text, int copy = 0, int ret = 0) {
    if (!e.findField(field, form, copy, ret)) throw std::runtime_error("no field " + form + " " + field);
    e.setFieldValue(text, field, form, copy, ret);
  }
  // As a user types it; the refusal message, or "" when accepted.
  std::string enter(const std::string& form, const std::string& field, const std::string& text, int copy = 0) {
    FieldData* f = e.findField(field, form, copy);
    if (!f) throw std::runtime_error("no field " + form + " " + field);
    const EntryResult r = e.enterValue(*f, text);
    return r.accepted ? std::string() : r.message;
  }
  // Switches the form on (first call) or adds a copy.
  void add(const std::string& form) { e.current().addForm(form); }
  // A married Ontario resident born in 1980: what the review's ID test asks.
  void basicId() {
    put("ID", "married", "X");
    put("ID", "DOB_year", "1980");
    put("ID", "DOB_month", "1");
    put("ID", "DOB_day", "1");
    put("ID", "dec31_province", "ON");
    // Every return answers the foreign-property question.
    put("T1", "foreign_property_no", "X");
    // A married person gives the spouse's income and UCCB lines (here nil) and
    // answers the WITB questions of S6, which starts claimed.
    put("ID", "spouse_net_income", "0");
    put("ID", "spouse_UCCB", "0");
    put("ID", "spouse_UCCB_repayment", "0");
    put("APPENDIX", "spouseNoIncome", "X");
    // With no income on the T1 the return confirms it has none.
    put("APPENDIX", "noIncome", "X");
    for (const char* no : {"q1_no", "q2_no", "q3_no"}) put("S6", no, "X");
    // The spouse is named, and no prior-year return is filed alongside.
    put("ID", "spouse_first_name", "Sam");
    put("APPENDIX", "NoPriorYear", "X");
    // The e-filer's number is on T183 and the client takes paper notices,
    // which the review states as one Review item.
    put("T183", "efiler_num", "A1234");
    put("T183", "NOA_paper", "X");
  }

  // An item as "Error ID#0 SIN: message".
  static std::string line(const review::ReviewItem& i) {
    return std::string(i.kind == review::ItemKind::Error ? "Error " : "Review ") + i.form + "#" +
           std::to_string(i.copyIndex) + " " + i.field + ": " + i.message;
  }
  // The findings of one check alone, in the order recorded.
  std::vector<std::string> run(std::string_view check) {
    book.clearReviewList();
    const review::CheckFn fn = review::findCheck(check);
    if (!fn) throw std::runtime_error("no check " + std::string(check));
    fn(book);
    std::vector<std::string> out;
    for (const review::ReviewItem& i : book.items()) out.push_back(line(i));
    return out;
  }
};

}  // namespace qbl::reviewtest
