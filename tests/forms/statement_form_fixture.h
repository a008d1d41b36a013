// A statement form (one copy per business, farm, fishing business...) on a
// real engine: its copies typed into as the editor does and read back, for
// the form the test names.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_t1_fixture.h"

namespace qbl::t1test {

using Entries = std::vector<std::pair<const char*, const char*>>;  // field, text
using Amounts = std::vector<std::pair<const char*, double>>;       // field, amount

class StatementFormTest : public T1Test {
 protected:
  explicit StatementFormTest(const char* form) : form_(form) {}

  FormBase& type() { return *e->tp(0).form(form_); }
  FormData& sheet(int copy = 0) { return *type().copy(copy); }
  // Switches the form on and makes sure it has n copies.
  void statementCopies(int n) { copies(form_, n); }
  // Types into a copy of the statement as the editor does; the refusal, or ""
  // (a silent refusal must not read as accepted).
  std::string typeOn(int copy, std::string_view field, std::string_view text) {
    FieldData* f = fieldOf(form_, field, 0, copy);
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, text);
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  void typeAll(const Entries& entries, int copy = 0) {
    for (const auto& [field, text] : entries) EXPECT_EQ(typeOn(copy, field, text), "") << field;
  }
  double num(std::string_view field, int copy = 0) { return e->getNum(field, form_, copy, 0); }
  std::string text(std::string_view field, int copy = 0) {
    const FieldData* f = fieldOf(form_, field, 0, copy);
    return f ? f->value : std::string();
  }
  std::string shown(std::string_view field, int copy = 0) {
    const FieldData* f = fieldOf(form_, field, 0, copy);
    return f ? f->dispValue : std::string();
  }
  void expectAmounts(const Amounts& amounts, int copy = 0) {
    for (const auto& [field, v] : amounts) EXPECT_NEAR(num(field, copy), v, 0.005) << field;
  }
  // The taxpayer the statements name: "Ann Lee" with her SIN.
  void nameTaxpayer() {
    put("ID", "first_name", "Ann");
    put("ID", "last_name", "Lee");
    put("ID", "SIN", "046454286");
  }
  // Where the field stands in its copy's declaration order; -1 when it is not there.
  int position(std::string_view field, int copy = 0) {
    const FieldMap& fs = sheet(copy).fieldDatas;
    for (std::size_t i = 0; i < fs.size(); ++i)
      if (fs.at(i)->fieldName == field) return static_cast<int>(i);
    return -1;
  }
  // A field's page, and its decimals when given.
  struct PageRow {
    const char* field;
    int page;
    int dec = -1;
  };
  void expectPages(std::span<const PageRow> rows, int copy = 0) {
    const FieldMap& fs = sheet(copy).fieldDatas;
    for (const PageRow& r : rows) {
      SCOPED_TRACE(r.field);
      const FieldData* f = fs.find(r.field);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->pageNum, r.page);
      if (r.dec >= 0) EXPECT_EQ(f->fieldDec, r.dec);
    }
  }

 private:
  const char* form_;
};

}  // namespace qbl::t1test
