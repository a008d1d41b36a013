// Every registered form on the editor's road: each field a page shows that has
// no calculation and no preset value takes an entry as the page sends it, and
// the starting values a form stores at start-up stay entries. One class per
// form name: a second registration stops the program.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/editforward.h"
#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl {
namespace {

struct RealEngine {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  RealEngine() {
    e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    e->startUp();
    e->initDone = true;
  }
  // Every form switched on, so that the inner fields of each are built.
  void everyFormInUse() {
    std::vector<std::string> names;
    for (const auto& type : e->tp(0).allForms) names.push_back(type->formName);
    for (const std::string& name : names) {
      formlist& list = e->tp(0).formList;
      const int at = list.find(name);
      if (at >= 0 && !list.getFormUsed(at)) e->tp(0).addForm(name);
    }
  }
};

// What a user types into a field of the type, accepted by the type's own rule.
const char* sampleEntry(const FieldData& f) {
  switch (f.fieldType) {
    case FT_MONEY: return "12";
    case FT_NUMBER: return "1";
    case FT_PERCENT: return "5";
    case FT_YEAR: return "1980";
    case FT_YEAR2: return "80";
    case FT_MONTH: return "3";
    case FT_DAY: return "4";
    case FT_SIN: return "046454286";
    default: return nullptr;  // texts and numbers of other shapes: form-specific
  }
}

bool entered(const FieldData& f) { return !f.isComputed() && !f.spouse_field && f.valueType != 2; }

TEST(FormRegistry, ASecondRegistrationOfANameStopsTheProgram) {
  auto make = [](Taxpayer& t, std::string_view n, std::string_view num) -> std::unique_ptr<FormBase> {
    return std::make_unique<FormBase>(t, std::string(n), std::string(num));
  };
  EXPECT_DEATH(registerFormType("T89", make), "form type \"T89\" registered twice");
  EXPECT_DEATH(registerFormType("T1", make), "form type \"T1\" registered twice");
}

// The starting value a form stores in init_value is the user's to change: the
// field must not be declared with a starting value too, which makes it preset
// and shows it read-only. Only these constants are preset on purpose and
// take the year's amount at start-up.
const std::set<std::string> kPresetConstants = {
    "S10 line2",             "S10 line14",           // maximum PPIP insurable earnings
    "S13 line5",                                     // maximum EI insurable earnings
    "SUM line1",                                     // the basic GST/HST credit
    "ON428 line61",          "ON428MJ line37_1",     // Ontario's basic tax reduction
    "ON-WSA ATTC_line12",    "ON-WSA CETC_line8",    // the worksheet's "1" lines
    "T1273 section11_code1", "T1274 section11_code1",  // the form's own first code
};

TEST(FormRegistry, StartingValuesStoredAtStartUpAreNotPreset) {
  RealEngine r;
  r.everyFormInUse();
  int stored = 0;
  for (const auto& type : r.e->tp(0).allForms) {
    FormData* copy = type->copy(0);
    if (!copy) continue;
    // Empty every preset, then let the form store its starting values again.
    std::vector<FieldData*> presets;
    for (FieldData* f : copy->fieldDatas) {
      if (f->valueType != 2 || f->isComputed()) continue;
      presets.push_back(f);
      f->value.clear();
      f->dispValue.clear();
      f->numValue = f->roundValue = 0;
    }
    copy->init_value();
    for (FieldData* f : presets) {
      ++stored;
      if (kPresetConstants.contains(type->formName + " " + f->fieldName)) continue;
      EXPECT_TRUE(f->value.empty()) << type->formName << " " << f->fieldName
                                    << " is preset, yet init_value stores \"" << f->value << "\"";
    }
  }
  EXPECT_GT(stored, 100);
}

TEST(FormRegistry, EveryEnteredFieldTakesAnEntryThroughTheEditor) {
  RealEngine r;
  r.everyFormInUse();
  Engine& e = *r.e;
  EditForward road(e);
  int typed = 0;
  for (const auto& type : e.tp(0).allForms) {
    FormData* copy = type->copy(0);
    if (!copy) continue;
    std::vector<std::string> names;
    for (FieldData* f : copy->fieldDatas)
      if (f->pageNum > 0 && entered(*f)) names.push_back(f->fieldName);
    for (const std::string& name : names) {
      // The page of the copy is shown: every edit before may have moved it.
      e.currTaxpayer = 0;
      e.currForm = type->formName;
      e.currFormIndex = 0;
      road.clearPending();
      FieldData* f = copy->field(name);
      ASSERT_NE(f, nullptr);
      SCOPED_TRACE(type->formName + " " + name);
      EXPECT_FALSE(f->readOnlyOnPage(false));
      const char* text = sampleEntry(*f);
      if (!text) continue;
      const EditOutcome out = road.eventBlur(name, text);
      ++typed;
      // Stored, or refused by a rule of the form that says why (a limit that
      // reads other lines); never passed over.
      if (out.status == EditOutcome::Refused) EXPECT_FALSE(out.message.empty());
      else EXPECT_EQ(out.status, EditOutcome::Stored);
    }
  }
  EXPECT_GT(typed, 1000);
}

// A field that holds a value from start-up without being preset or computed:
// the Nova Scotia basic reduction and its kind. Emptied and typed back.
TEST(FormRegistry, StartingValuesStayEditable) {
  RealEngine r;
  r.everyFormInUse();
  Engine& e = *r.e;
  EditForward road(e);
  std::vector<std::pair<std::string, std::string>> started;
  for (const auto& type : e.tp(0).allForms)
    if (FormData* copy = type->copy(0))
      for (FieldData* f : copy->fieldDatas)
        if (f->pageNum > 0 && entered(*f) && f->numValue != 0 && sampleEntry(*f))
          started.emplace_back(type->formName, f->fieldName);
  bool ns = false;
  for (const auto& [form, name] : started) {
    SCOPED_TRACE(form + " " + name);
    ns = ns || (form == "NS428" && name == "line6195");
    e.currTaxpayer = 0;
    e.currForm = form;
    e.currFormIndex = 0;
    road.clearPending();
    FieldData* f = e.findField(name, form, 0, 0);
    ASSERT_NE(f, nullptr);
    const std::string start = f->dispValue;
    EXPECT_FALSE(f->readOnlyOnPage(false));
    EXPECT_EQ(road.eventBlur(name, "").status, EditOutcome::Stored);
    EXPECT_EQ(f->numValue, 0);
    EXPECT_EQ(road.eventBlur(name, start).status, EditOutcome::Stored);
    EXPECT_EQ(f->dispValue, start);
  }
  EXPECT_TRUE(ns) << "NS428 line6195 starts at 300 as an entry";
}

}  // namespace
}  // namespace qbl
