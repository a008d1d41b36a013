// The capital gains deduction (T657) and the cumulative net investment loss
// (T936) on a real engine over the shipped data. Lines those forms read that
// other forms compute (Schedule 3, the T1, the reserves of T2017) are stored
// straight into those fields, as the forms computing them would; T2017 is a
// stand-in holding just its four reserve lines A to D.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl::gainstest {

inline constexpr FieldDef kT2017Lines[] = {
    {"lineA", FT_MONEY, "Reserve A", "A", 1},
    {"lineB", FT_MONEY, "Reserve B", "B", 1},
    {"lineC", FT_MONEY, "Reserve C", "C", 1},
    {"lineD", FT_MONEY, "Reserve D", "D", 1},
};
using T2017StandIn = FormTypeOf<TableCopy<kT2017Lines>>;

// What a row does to a form: types the text into an entry as a preparer
// does, or stores it into a computed line as the form computing it would.
struct Set {
  const char* form;
  const char* field;
  const char* text;
  int copy = 0;
};
struct Expect {
  const char* form;
  const char* field;
  double value;
};

class GainsTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  void SetUp() override {
    for (const char* form : {"T657", "T936", "T1", "S3", "CARRY"})
      if (!registeredFormType(form)) GTEST_SKIP() << "waiting for form " << form;
    fresh();
  }

  void fresh() {
    e.reset();
    platform.alerts.clear();
    platform.refusals.clear();
    EngineConfig c;
    c.dataDir = QBL_SOURCE_DATA_DIR;
    c.platform = &platform;
    c.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "T2017") return std::make_unique<T2017StandIn>(t, name, "");
      return nullptr;
    };
    e = std::make_unique<Engine>(std::move(c));
    e->startUp();
    e->initDone = true;
  }

  FieldData* fieldOf(std::string_view form, std::string_view field, int copy = 0) {
    FieldData* f = e->findField(field, form, copy, 0);
    if (!f) ADD_FAILURE() << "form " << form << " (copy " << copy << ") has no field " << field;
    return f;
  }
  // Types a text as a user does; the refusal message, "" when accepted.
  std::string type(std::string_view form, std::string_view field, std::string_view text, int copy = 0) {
    FieldData* f = fieldOf(form, field, copy);
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, text);
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  void enter(std::string_view form, std::string_view field, std::string_view text, int copy = 0) {
    EXPECT_EQ(type(form, field, text, copy), "") << form << " " << field << " \"" << text << "\"";
  }
  void apply(const Set& s) {
    FieldData* f = fieldOf(s.form, s.field, s.copy);
    if (!f) return;
    if (f->isComputed())
      f->setFieldValue(s.text);
    else
      enter(s.form, s.field, s.text, s.copy);
  }
  void apply(const std::vector<Set>& sets) {
    for (const Set& s : sets) apply(s);
  }
  void expectAll(const std::vector<Expect>& expected) {
    for (const Expect& x : expected) EXPECT_NEAR(num(x.form, x.field), x.value, 0.005) << x.form << " " << x.field;
  }
  double num(std::string_view form, std::string_view field, int copy = 0) {
    const FieldData* f = fieldOf(form, field, copy);
    return f ? f->numValue : 0;
  }
  std::string text(std::string_view form, std::string_view field) {
    const FieldData* f = fieldOf(form, field);
    return f ? f->value : std::string();
  }
  // Answers no to every question of Part 3 but those listed ("acd").
  void onlySteps(std::string_view yes) {
    for (char q = 'a'; q <= 'h'; ++q) {
      const bool on = yes.find(q) != std::string_view::npos;
      enter("T657", std::string("part3") + q + (on ? "_yes" : "_no"), "X");
    }
  }
  int printNum(std::string_view form) { return e->tp(0).form(form)->copy(0)->printNum(); }
};

}  // namespace qbl::gainstest
