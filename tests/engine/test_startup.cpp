// Start-up: the program-wide state it leaves, the two returns it builds from the
// registry and the shipped form list, starting values and help links.
#include <gtest/gtest.h>
#include <malloc.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fixture.h"
#include "engine/formregistry.h"
#include "platform/headless.h"

namespace qbl {
namespace {

using testing::configOf;

using testing::FixtureEngine;

// An engine over the shipped registry and the shipped form list.
struct ShippedEngine {
  HeadlessPlatform platform;
  Engine engine{configOf(QBL_SOURCE_DATA_DIR, platform)};
  ShippedEngine() { engine.startUp(); }
};

TEST(Startup, LeavesTheProgramWideStateReadyForTheFirstEvent) {
  HeadlessPlatform platform;
  Engine e(configOf(QBL_SOURCE_DATA_DIR, platform));
  EXPECT_FALSE(e.calculation_inited);
  e.startUp();
  EXPECT_EQ(e.currTaxpayer, 0);
  EXPECT_EQ(e.taxpayerNumber, 1);
  EXPECT_FALSE(e.inBatch);
  EXPECT_TRUE(e.calculation_inited);
  EXPECT_FALSE(e.initAllForm);
  EXPECT_FALSE(e.initDone);  // the window set-up sets it
  EXPECT_FALSE(e.clearing);
  EXPECT_EQ(e.counter, 0);
  EXPECT_EQ(e.currCalculationField, nullptr);
  EXPECT_EQ(e.ExternalIP, "0.0.0.0");
  // Nothing is shown while the returns are built.
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_TRUE(platform.statuses.empty());
}

TEST(Startup, BothReturnsHoldEveryRegisteredFormInRegistryOrder) {
  ShippedEngine s;
  const auto registry = formRegistry();
  ASSERT_EQ(registry.size(), 251u);
  EXPECT_EQ(registry.front().name, "BLANK");
  EXPECT_EQ(registry.back().name, "X12");
  for (int r = 0; r < 2; ++r) {
    const Taxpayer& t = s.engine.tp(r);
    ASSERT_EQ(t.allForms.size(), registry.size()) << "return " << r;
    for (std::size_t i = 0; i < registry.size(); ++i) {
      const FormBase* f = t.allForms.at(i);
      EXPECT_EQ(f->formName, registry[i].name) << "return " << r << " position " << i;
      EXPECT_EQ(t.form(registry[i].name), f);
      EXPECT_EQ(f->parent, &t);
      const bool child = f->formName == "T1139" || f->formName == "T1175" || f->formName == "MOTOR";
      EXPECT_EQ(f->copyCount(), child ? 0 : 1) << f->formName << " on return " << r;
      EXPECT_EQ(f->isChildType(), child) << f->formName;
    }
  }
  // The two returns own distinct form types and copies.
  EXPECT_NE(s.engine.tp(0).form("T1"), s.engine.tp(1).form("T1"));
  EXPECT_NE(s.engine.tp(0).form("T1")->copy(0), s.engine.tp(1).form("T1")->copy(0));
}

TEST(Startup, KindsAndMultiCopyMarksComeFromTheFormList) {
  ShippedEngine s;
  const struct {
    const char* form;
    const char* kind;
    bool multi;
  } cases[] = {
      {"ID", "D", false},     {"T1", "D", false},    {"T4", "N", true},      {"ON428", "P", false},
      {"T1139", "C", true},   {"MOTOR", "C", true},  {"T2125", "N", true},   {"T1-DD", "N", false},
      // Not in the list: no kind, one copy only.
      {"BLANK", "", false},   {"Field", "", false},  {"Sfield", "", false},  {"Condense", "", false},
      {"X12", "", false},
  };
  for (int r = 0; r < 2; ++r)
    for (const auto& c : cases) {
      const FormBase* f = s.engine.tp(r).form(c.form);
      ASSERT_NE(f, nullptr) << c.form;
      EXPECT_EQ(f->formType, c.kind) << c.form << " on return " << r;
      EXPECT_EQ(f->formMultiFormData, c.multi) << c.form << " on return " << r;
    }
}

TEST(Startup, EveryShippedFormListEntryNamesARegisteredFormWithItsKindAndMark) {
  ShippedEngine s;
  const formlist& list = s.engine.tp(0).formList;
  ASSERT_EQ(list.iFormcount(), 246);
  for (int i = 0; i < list.iFormcount(); ++i) {
    const FormBase* f = s.engine.tp(0).form(list.getForm(i));
    ASSERT_NE(f, nullptr) << "line " << i + 1 << ": " << list.getForm(i);
    EXPECT_EQ(f->formType, list.getFormType(i)) << list.getForm(i);
    EXPECT_EQ(f->formMultiFormData, list.getMulti(i) != "N") << list.getForm(i);
    EXPECT_FALSE(list.getFormUsed(i)) << list.getForm(i);
    EXPECT_EQ(list.find(list.getForm(i)), i) << "listed twice: " << list.getForm(i);
  }
  // Both returns read the same list.
  EXPECT_EQ(s.engine.tp(1).formList.iFormcount(), list.iFormcount());
}

std::unique_ptr<FormBase> startForms(Taxpayer& t, std::string_view name) {
  if (name == "WS") return testing::makeStartingValueForm(t, name);
  return testing::makeFixtureForm(t, name);
}

struct StartEngine {
  HeadlessPlatform platform;
  Engine engine{configOf(QBL_TEST_DATA_DIR, platform, startForms)};
  StartEngine() { engine.startUp(); }
};

TEST(Startup, StartingValuesPropagateOnBothReturnsThoughTheReturnIsSingle) {
  StartEngine s;
  EXPECT_EQ(s.engine.taxpayerNumber, 1);
  for (int r = 0; r < 2; ++r) {
    const FormData* ws = s.engine.tp(r).form("WS")->copy(0);
    EXPECT_DOUBLE_EQ(ws->field("base")->numValue, 11635) << "return " << r;
    EXPECT_DOUBLE_EQ(ws->field("derived")->numValue, 23270) << "return " << r;
    EXPECT_EQ(ws->field("derived")->dispValue, "23,270.00") << "return " << r;
  }
}

TEST(Startup, AValueDeclaredBeforeTheLinksExistDoesNotPropagate) {
  FixtureEngine fx;
  for (int r = 0; r < 2; ++r) {
    // line_start is declared with 500 while the copy is made; line_half = line_start / 2
    // is linked only afterwards, so nothing recomputes it until line_start changes.
    EXPECT_DOUBLE_EQ(fx.num("T1", "line_start", 0, r), 500) << "return " << r;
    EXPECT_EQ(fx.field("T1", "line_start", 0, r).valueType, 2);
    EXPECT_DOUBLE_EQ(fx.num("T1", "line_half", 0, r), 0) << "return " << r;
  }
  fx->setFieldValue("300", "line_start", "T1", 0, 1);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line_half", 0, 1), 150);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line_half", 0, 0), 0);
}

TEST(Startup, HelpLinksLandOnCopyZeroAndSkipFieldsTheFormLacks) {
  FixtureEngine fx;
  const struct {
    const char* form;
    const char* field;
    const char* page;
  } cases[] = {
      {"T1", "line101", "s3rf3"},
      {"T1", "line121", "s3rf20"},
      {"T1", "line130", "s3rf37"},
      {"T1", "line208", "s3rf34"},
      {"T1", "line150", ""},  // no page for total income
      {"T1", "line236", ""},
  };
  for (int r = 0; r < 2; ++r)
    for (const auto& c : cases) EXPECT_EQ(fx.field(c.form, c.field, 0, r).helpFile, c.page) << c.field;
  // The fixture's T1 lacks most linked lines (line102, line457...): they are skipped.
  EXPECT_EQ(fx->findField("line102", "T1"), nullptr);
}

TEST(Startup, EveryHelpLinkOfTheShippedT1AndSchedule1NamesOneOfTheirFields) {
  ShippedEngine s;
  // 88 links: 87 on "T1" and "S1", one on "S3".
  int linked = 0;
  for (const char* form : {"T1", "S1"})
    for (const FieldData* f : s.engine.tp(1).form(form)->copy(0)->fieldDatas) linked += !f->helpFile.empty();
  EXPECT_EQ(linked, 87);
  auto page = [&](const char* form, const char* field) {
    const FieldData* f = s.engine.tp(0).field(form, field);
    return f ? f->helpFile : std::string("(no field)");
  };
  EXPECT_EQ(page("T1", "line101"), "s3rf3");
  EXPECT_EQ(page("S1", "line425"), "s3rf19");
  EXPECT_EQ(page("T1", "line476"), "s5rf2");
}

TEST(Startup, LazilyBuiltFormsStartUnbuiltAndKeepOnlyTheirShownFields) {
  FixtureEngine fx;
  const FormBase* lazy = fx->tp(0).form("T1A");
  ASSERT_NE(lazy, nullptr);
  EXPECT_TRUE(lazy->internalField);
  EXPECT_NE(lazy->copy(0)->field("a"), nullptr);
  EXPECT_EQ(lazy->copy(0)->field("b"), nullptr);
}

// A program that starts its returns again and again (New, a test run, the
// benchmarks) keeps nothing of the earlier ones: every copy of a statement
// asked for its row texts anew once, and each start-up left some 60 KB of
// them behind, scattered between freed blocks, so each later start-up ran
// slower than the one before.
TEST(Startup, StartingTheReturnsAgainKeepsNoMemoryOfEarlierStartUps) {
  const auto startAndEnd = [] {
    HeadlessPlatform platform;
    Engine e(configOf(QBL_SOURCE_DATA_DIR, platform));
    e.startUp();
  };
  startAndEnd();  // the tables made once for the run
  const std::size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 3; ++i) startAndEnd();
  const std::size_t after = mallinfo2().uordblks;
  EXPECT_LT(after, before + 8192) << "three start-ups kept " << after - before << " bytes";
}

}  // namespace
}  // namespace qbl
