// A return in one province and the 428 it files: the twelve 428 test files
// share it. A case is what a preparer does on a new return, in order (types
// into a field, or a figure stored as the form computing it would), with the
// figures the forms must then hold in between; each file keeps its
// hand-computed cases as the rows of one table, each row on a new return.
// Everything goes through field names and the engine's entry road, never
// through the 428 engine's own classes.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test::form428 {

struct Step {
  enum Kind { Type, Store, Wages, Copies, Province, Joint, Holds, HoldsExactly, HoldsSome };
  Kind kind;
  const char* form = "";
  const char* field = "";
  const char* text = "";
  double value = 0;
  int ret = 0;
  int copy = 0;
  double tolerance = 0;  // 0: the province's own

  // The figure held to another tolerance than the province's.
  constexpr Step within(double t) const {
    Step s = *this;
    s.tolerance = t;
    return s;
  }
};

// Typed as a preparer types it; the entry must be accepted.
constexpr Step typeIn(const char* form, const char* field, const char* text, int ret = 0) {
  return {Step::Type, form, field, text, 0, ret};
}
// Stored as the form that computes the field would.
constexpr Step store(const char* form, const char* field, const char* text, int ret = 0, int copy = 0) {
  return {Step::Store, form, field, text, 0, ret, copy};
}
// An employee with this much employment income (T4 box 14) and nothing else.
constexpr Step wages(const char* amount, int ret = 0) { return {Step::Wages, "T4", "box14", amount, 0, ret}; }
// A multi-copy form with at least n copies.
constexpr Step copiesOf(const char* form, int n, int ret = 0) { return {Step::Copies, form, "", "", double(n), ret}; }
// The province of residence as chosen on "ID".
constexpr Step livesIn(const char* code, int ret = 0) { return {Step::Province, "ID", "dec31_province", code, 0, ret}; }
// The spouse's return joins this one.
constexpr Step spouseReturn() { return {Step::Joint}; }
// A figure within the province's tolerance.
constexpr Step holds(const char* form, const char* field, double value, int ret = 0) {
  return {Step::Holds, form, field, "", value, ret};
}
// A figure to the last bit (a 0 that must be a 0).
constexpr Step holdsExactly(const char* form, const char* field, double value, int ret = 0) {
  return {Step::HoldsExactly, form, field, "", value, ret};
}
// Any figure but 0.
constexpr Step holdsSome(const char* form, const char* field, int ret = 0) {
  return {Step::HoldsSome, form, field, "", 0, ret};
}

// A bracket chart of `columns` columns: only the column holding the taxable
// income has its line 1 (the columns from `from` on are checked).
inline std::vector<Step> onlyColumn(const char* form428, int columns, int column, int from = 1) {
  static constexpr const char* kLine1[] = {"", "col1_line1", "col2_line1", "col3_line1", "col4_line1", "col5_line1"};
  std::vector<Step> out;
  for (int col = from; col <= columns; ++col)
    out.push_back(col == column ? holdsSome(form428, kLine1[col]) : holdsExactly(form428, kLine1[col], 0));
  return out;
}

inline std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  std::string name;
  std::vector<Step> steps;
};

// gtest names a failing case by this.
inline void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.name << '"'; }

// What is worked out on an employee's wages alone.
inline Case onWages(const std::string& what, const char* income, const std::vector<Step>& expect) {
  return {what + " on " + income, std::vector<Step>{wages(income)} + expect};
}

// The spouse amount claimed, the spouse's net income typed on "ID" (nullptr:
// never typed), and what the forms must then hold.
inline Case spouseAmount(const char* spouseIncome, const std::vector<Step>& expect, bool married = true) {
  std::vector<Step> steps;
  if (married) steps.push_back(typeIn("ID", "married", "X"));
  if (spouseIncome) steps.push_back(typeIn("ID", "spouse_net_income", spouseIncome));
  steps.push_back(typeIn("S1", "claim303", "X"));
  return {std::string("spouse amount with a spouse's income of ") + (spouseIncome ? spouseIncome : "none"),
          steps + expect};
}

// A parent born in 1940 claimed on "S5A" for the eligible-dependant amount.
inline std::vector<Step> dependantParent() {
  return {copiesOf("S5A", 1), typeIn("S5A", "chart2_relationship", "parent"), typeIn("S5A", "chart2_year", "1940"),
          typeIn("S5A", "chart2_claim305", "X")};
}

// 400 of split income ("T1206" line 21) is taxed on line 6151 only for a
// person under 18 at the end of the year: born in 1999 nothing, in 2000 all.
inline std::vector<Step> splitIncomeOfAMinor(const char* form428) {
  return {store("T1206", "line21", "400"), typeIn("ID", "DOB_year", "1999"), holdsExactly(form428, "line6151", 0),
          typeIn("ID", "DOB_year", "2000"), holds(form428, "line6151", 400)};
}

// Where a 428's bracket chart takes the taxable income and gives the tax.
struct BracketChart {
  const char* form;
  const char* taxable;  // the line repeating the taxable income; nullptr: not read
  const char* tax;
  int columns;
  int fromColumn = 1;       // the first column whose line 1 is read
  double taxTolerance = 0;  // 0: the province's
  double taxableTolerance = 0;
};

// On these wages the tax of the chart, from the one column holding them.
inline Case bracket(const BracketChart& c, const char* income, double tax, int column) {
  std::vector<Step> expect;
  if (c.taxable) expect.push_back(holds(c.form, c.taxable, std::stod(income)).within(c.taxableTolerance));
  expect.push_back(holds(c.form, c.tax, tax).within(c.taxTolerance));
  return onWages("bracket tax", income, expect + onlyColumn(c.form, c.columns, column, c.fromColumn));
}

// A case's name as a test name: its words run together ("pension 2,000" is
// "Pension2000", "Ontario's" "Ontarios", "-500" "Minus500", "0.01" "0_01").
inline std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  const std::string& s = info.param.name;
  std::string out;
  bool word = true;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = s[i];
    if (std::isalnum(c)) {
      out += word ? char(std::toupper(c)) : char(c);
      word = false;
    } else if (c == '.' && i > 0 && std::isdigit((unsigned char)s[i - 1]) && i + 1 < s.size() &&
               std::isdigit((unsigned char)s[i + 1])) {
      out += '_';
    } else if (c == '-' && i + 1 < s.size() && std::isdigit((unsigned char)s[i + 1])) {
      out += "Minus";
      word = false;
    } else if (c != '\'' && (c != ',' || i == 0 || !std::isdigit((unsigned char)s[i - 1]))) {
      word = true;
    }
  }
  return out;
}

class Form428Test : public T1Test {
 protected:
  Form428Test(std::string province, double heldTo)
      : code(std::move(province)), form428(code + "428"), tolerance(heldTo) {}

  void SetUp() override {
    T1Test::SetUp();
    open();
  }
  // What every case starts from: a new return of the province.
  virtual void open() { province(code); }
  void restart() {
    fresh();
    open();
  }

  // The 428 as the return files and the schedules know it: its number, its
  // one copy's fields and the lines with a method, every computed line among
  // them. nullptr (a failure recorded) when it has not one copy.
  FormData* formShape(std::string_view number, size_t fields, int methods) {
    FormBase* t = e->tp(0).form(form428);
    if (!t || t->copyCount() != 1) {
      ADD_FAILURE() << form428 << " is missing or has not one copy";
      return nullptr;
    }
    EXPECT_EQ(t->formNumber, number);
    FormData* c = t->copy(0);
    EXPECT_EQ(c->fieldDatas.size(), fields);
    int withMethod = 0;
    for (const FieldData* f : c->fieldDatas) {
      const bool hasMethod = c->calcTable().find(f->fieldName + "_cal") != nullptr;
      withMethod += hasMethod;
      if (f->isComputed()) EXPECT_TRUE(hasMethod) << f->fieldName;
    }
    EXPECT_EQ(withMethod, methods);
    return c;
  }

  // A line of the province's 428.
  double line(std::string_view field, int ret = 0) { return e->getNum(field, form428, 0, ret); }
  void income(const char* amount, int ret = 0) { run({wages(amount, ret)}); }

  void run(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      switch (s.kind) {
        case Step::Type: enter(s.form, s.field, s.text, s.ret); break;
        case Step::Store: put(s.form, s.field, s.text, s.ret, s.copy); break;
        case Step::Wages:
          copies("T4", 1, s.ret);
          enter("T4", "box14", s.text, s.ret);
          break;
        case Step::Copies: copies(s.form, int(s.value), s.ret); break;
        case Step::Province: province(s.text, s.ret); break;
        case Step::Joint: joint(); break;
        case Step::Holds:
          EXPECT_NEAR(figure(s), s.value, s.tolerance > 0 ? s.tolerance : tolerance) << where(i, s);
          break;
        case Step::HoldsExactly: EXPECT_EQ(figure(s), s.value) << where(i, s); break;
        case Step::HoldsSome: EXPECT_NE(figure(s), 0) << where(i, s); break;
      }
    }
  }

  const std::string code;     // "ON"
  const std::string form428;  // "ON428"
  const double tolerance;     // what a figure is held to unless a step says otherwise

 private:
  double figure(const Step& s) { return e->getNum(s.field, s.form, s.copy, s.ret); }
  static std::string where(size_t i, const Step& s) {
    return "step " + std::to_string(i + 1) + ": " + s.form + " " + s.field + (s.ret ? " on the spouse's return" : "");
  }
};

// The table of one province's cases, each on a new return of that province.
template <class Province>
class Cases : public Province, public ::testing::WithParamInterface<Case> {};

}  // namespace qbl::t1test::form428
