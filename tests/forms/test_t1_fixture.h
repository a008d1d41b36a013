// The T1 on a real engine over the shipped data. Figures the T1 reads from
// other forms are stored straight into those forms' fields (as the forms that
// compute them would), so each line is checked on round figures; a test that
// needs a form with no class yet skips and names it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl::t1test {

class T1Test : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  void SetUp() override { fresh(); }

  // A new engine as at the end of start-up.
  void fresh() {
    e.reset();
    platform.alerts.clear();
    platform.refusals.clear();
    e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    e->startUp();
    e->initDone = true;
  }

  // The forms of the list that have no class yet.
  static std::string missing(std::initializer_list<std::string_view> forms) {
    std::string out;
    for (std::string_view f : forms)
      if (!registeredFormType(f)) out += (out.empty() ? "" : ", ") + std::string(f);
    return out;
  }

  FieldData* fieldOf(std::string_view form, std::string_view field, int ret = 0, int copy = 0) {
    FieldData* f = e->findField(field, form, copy, ret);
    if (!f) ADD_FAILURE() << "form " << form << " (copy " << copy << ") has no field " << field;
    return f;
  }

  // Types a text as a user does; returns the refusal message, "" when accepted.
  std::string type(std::string_view form, std::string_view field, std::string_view text, int ret = 0) {
    FieldData* f = fieldOf(form, field, ret);
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, text);
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  void enter(std::string_view form, std::string_view field, std::string_view text, int ret = 0) {
    const std::string refused = type(form, field, text, ret);
    EXPECT_EQ(refused, "") << form << " " << field << " \"" << text << "\"";
  }

  // Stores a value as the form that computes it would.
  void put(std::string_view form, std::string_view field, std::string_view text, int ret = 0, int copy = 0) {
    if (FieldData* f = fieldOf(form, field, ret, copy)) f->setFieldValue(text);
  }
  // Makes sure a multi-copy form has at least n copies.
  void copies(std::string_view form, int n, int ret = 0) {
    FormBase* f = e->tp(ret).form(form);
    ASSERT_NE(f, nullptr) << form;
    e->tp(ret).addForm(form);  // the first call switches the form on
    while (f->copyCount() < n) e->tp(ret).addForm(form);
  }

  double t1(std::string_view field, int ret = 0) { return e->getNum(field, "T1", 0, ret); }
  // The stored text itself (a money field reads back as "%f" through getText).
  std::string t1Text(std::string_view field, int ret = 0) {
    const FieldData* f = fieldOf("T1", field, ret);
    return f ? f->value : std::string();
  }

  // The province of residence as chosen on "ID".
  void province(std::string_view code, int ret = 0) { enter("ID", "dec31_province", code, ret); }
  // A 428's bracket chart: only the column holding the taxable income has its line 1.
  void expectOnlyColumn(std::string_view form428, int columns, int column) {
    for (int col = 1; col <= columns; ++col) {
      const std::string line1 = "col" + std::to_string(col) + "_line1";
      EXPECT_EQ(e->getNum(line1, form428, 0, 0) != 0, col == column) << line1;
    }
  }
  void joint() { e->addSpouseReturn(); }
  // Switches on the multiple-jurisdiction forms, as the allocations on T2203
  // do: switched off, a twin gives its return's other forms nothing.
  // Empty: every jurisdiction's; else those whose names begin with prefix.
  void twinsOn(std::string_view prefix = {}, int ret = 0) {
    formlist& list = e->tp(ret).formList;
    for (int i = 0; i < list.iFormcount(); ++i) {
      const std::string& name = list.getForm(i);
      if (list.getFormType(i) == "P" && name.ends_with("MJ") && name.starts_with(prefix)) list.setFormUsed(i, true);
    }
  }
};

#define T1_NEEDS(...)                                                  \
  do {                                                                 \
    const std::string gone = missing({__VA_ARGS__});                   \
    if (!gone.empty()) GTEST_SKIP() << "waiting for form(s) " << gone; \
  } while (0)

}  // namespace qbl::t1test
