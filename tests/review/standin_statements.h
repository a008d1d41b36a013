// A review engine whose statements not built yet (the rental, business,
// farming, AgriStability and partnership statements, T1272 and T2017) are
// stand-ins holding the fields the period and AgriStability checks read.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "review_fixture.h"
#include "standin_review.h"

namespace qbl::reviewtest {

// Field definitions hold plain pointers: the made-up names live here.
inline const char* kept(const std::string& name) {
  static std::deque<std::string> names;
  return names.emplace_back(name).c_str();
}

inline std::vector<FieldDef> textFields(std::initializer_list<std::string> names) {
  std::vector<FieldDef> out;
  for (const std::string& n : names) out.push_back({kept(n), FT_TEXT});
  return out;
}

inline std::vector<FieldDef> periodFields(const std::string& start, const std::string& end) {
  return textFields({start + "_year", start + "_month", start + "_day", end + "_year", end + "_month", end + "_day"});
}

inline std::vector<FieldDef> agriFields() {
  std::vector<FieldDef> defs =
      textFields({"netfile", "netfile1", "province_of_main_farmstead", "CAIS", "PIN5", "farm_loss_type",
                  "contact_person", "letter2contact_yes", "letter2contact_no", "contact_first_name",
                  "contact_last_name", "contact_business_name", "contact_address", "contact_city",
                  "contact_province", "contact_postal_code", "district_name", "district_number", "quarter",
                  "section", "township", "range", "meridian"});
  for (int r = 1; r <= 15; ++r) {
    defs.push_back({kept("section8_code" + std::to_string(r)), FT_TEXT});
    defs.push_back({kept("section8_unit" + std::to_string(r)), FT_TEXT});
  }
  const auto period = periodFields("fiscal_from", "fiscal_to");
  defs.insert(defs.end(), period.begin(), period.end());
  return defs;
}

inline const std::map<std::string, std::vector<FieldDef>, std::less<>>& statementForms() {
  static const std::map<std::string, std::vector<FieldDef>, std::less<>> forms = [] {
    std::map<std::string, std::vector<FieldDef>, std::less<>> m;
    m["T776"] = periodFields("from", "to");
    for (const char* f : {"T2125", "T2121", "T2042"}) m[f] = periodFields("fiscal_from", "fiscal_to");
    for (const char* f : {"T1163", "T1164", "T1273", "T1274"}) m[f] = agriFields();
    for (const char* f : {"T5013", "T5013_", "T5013A_"}) m[f] = periodFields("fiscal_start", "fiscal_end");
    m["T1272"] = {{"line6177", FT_MONEY, "", "6177", 1}};
    std::vector<FieldDef> t2017;
    for (const char* l : {"line6684", "line6685", "line6694", "line6695", "line6701", "line6702", "line6708",
                          "line6709"})
      t2017.push_back({l, FT_MONEY, "", l + 4, 1});
    t2017.push_back({"lastYear_line6694", FT_TEXT});
    m["T2017"] = t2017;
    return m;
  }();
  return forms;
}

// The engine the statement tables run on.
struct StatementReview : ReviewEngine {
  StatementReview() : ReviewEngine({&statementForms()}) {}
};

// Sends each case's check alone over its puts (Put and CheckCase as in
// standin_review.h; a Put with no field switches the form on or adds a copy).
inline void runStatementCases(const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    StatementReview r;
    for (const Put& p : c.puts) {
      if (!p.field)
        r.e.current().addForm(p.form);
      else
        r.put(p.form, p.field, p.text, p.copy);
    }
    EXPECT_EQ(r.run(c.check), c.findings);
  }
}

}  // namespace qbl::reviewtest
