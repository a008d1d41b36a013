// A return and the multiple-jurisdiction 428 of one jurisdiction: the tables
// of the twins' tests share it. Cases are steps as for the 428s
// (fixture428.h); the jurisdiction's share of income and its credits from
// "T2203" are stored on the twin as the lines computing them would, so each
// figure is worked out by hand from the form's own lines.
#pragma once

#include <string>
#include <vector>

#include "fixture428.h"

namespace qbl::t1test::form428 {

// Taxable income as T1 line 260 holds it (no other line of the return set).
constexpr Step taxable(const char* amount, int ret = 0) { return store("T1", "line260", amount, ret); }

// On this taxable income the twin's chart gives this tax, from one column.
inline Case bracketMJ(const char* form, int columns, const char* income, double tax, int column) {
  return {std::string("bracket tax on ") + income,
          std::vector<Step>{taxable(income), holds(form, "line1", std::stod(income)), holds(form, "line9", tax)} +
              onlyColumn(form, columns, column)};
}

// The jurisdiction's share of income and its credits from "T2203", stored
// on the twin: share in percent, the section total and the residence's
// credit amounts.
inline std::vector<Step> allocated(const char* form, const char* share, const char* credits,
                                   const char* residenceAmounts = "0") {
  return {store(form, "line19", share), store(form, "lineD_1", credits), store(form, "line21_1", residenceAmounts)};
}

class Form428MJTest : public Form428Test {
 protected:
  using Form428Test::Form428Test;
  // The jurisdiction's twins in use, as an allocation to it puts them.
  void open() override {
    Form428Test::open();
    twinsOn(code);
  }
  // The twin's printing rule and the form type, for a form name.
  int printNum(const std::string& form, int ret = 0) { return e->tp(ret).form(form)->copy(0)->printNum(); }
};

}  // namespace qbl::t1test::form428
