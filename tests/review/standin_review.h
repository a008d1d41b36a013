// A review engine whose forms not built yet (or built without the fields the
// line, slip and deduction checks read) are stand-ins holding those fields,
// and a table runner: each case puts its values, sends one check alone and
// compares the findings in the order recorded.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "review_fixture.h"

namespace qbl::reviewtest {

inline const std::map<std::string, std::vector<FieldDef>, std::less<>>& standInForms() {
  static const std::map<std::string, std::vector<FieldDef>, std::less<>> forms = {
      {"RC383",
       {{"line5882", FT_MONEY, "", "5882", 1},
        {"line5883", FT_MONEY, "", "5883", 1},
        {"line5897", FT_MONEY, "", "5897", 1}}},
      {"T936", {{"line6810", FT_MONEY, "", "6810", 1}, {"line6811", FT_MONEY, "", "6811", 1}}},
      {"T5013", {{"add_box1_num", FT_NUMBER, "", "", 1}, {"box108", FT_MONEY, "", "108", 1}}},
      {"T5013_", {{"box24", FT_MONEY, "", "24", 1}}},
      {"T5013A_", {{"box24", FT_MONEY, "", "24", 1}}},
      {"T2125",
       {{"netfile", FT_TEXT},
        {"part1", FT_TEXT},
        {"part2", FT_TEXT},
        {"line_in_T1", FT_TEXT},
        {"employer_id", FT_TEXT},
        {"line_A", FT_MONEY},
        {"part1_line_i", FT_MONEY},
        {"part1_line_ii", FT_MONEY},
        {"line_D", FT_MONEY},
        {"part2_line_i", FT_MONEY},
        {"part2_line_ii", FT_MONEY},
        {"part2_line_iii", FT_MONEY},
        {"line9946", FT_MONEY}}},
      {"T2121", {{"netfile", FT_TEXT}, {"employer_id", FT_TEXT}}},
      {"T2209", {{"line431", FT_MONEY}, {"included_in_line256", FT_MONEY}}},
      {"T1206", {{"line6834", FT_MONEY}, {"line6835", FT_MONEY}, {"line6836", FT_MONEY}, {"line6837", FT_MONEY}}},
  };
  return forms;
}

// The engine the line, slip and deduction tables run on.
struct StandInReview : ReviewEngine {
  StandInReview() : ReviewEngine({&standInForms()}) {}
};

// One value a case puts: into a field (of a copy, of a return), or with no
// field the form is switched on (first time) or gets another copy.
struct Put {
  const char* form;
  const char* field = nullptr;
  const char* text = "";
  int copy = 0;
  int ret = 0;
};

struct CheckCase {
  const char* name;
  const char* check;
  std::vector<Put> puts;
  std::vector<std::string> findings;
  bool joint = false;  // the spouse's return is prepared too
  // Put as a file being read puts them: no limit on an entered amount holds
  // them, as a transfer with nothing to transfer from would come down to 0.
  bool asRead = false;
};

inline void runCases(const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    StandInReview r;
    if (c.joint) r.e.addSpouseReturn();
    std::optional<BatchGuard> reading;
    if (c.asRead) reading.emplace(r.e.inBatch, true);
    for (const Put& p : c.puts) {
      if (!p.field)
        r.add(p.form);
      else
        r.put(p.form, p.field, p.text, p.copy, p.ret);
    }
    reading.reset();
    EXPECT_EQ(r.run(c.check), c.findings);
  }
}

}  // namespace qbl::reviewtest
