// A return on the real forms, typed as a preparer types it, and the codes its
// e-file record files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "efile/map_engine.h"
#include "engine/formlist.h"
#include "engine/taxpayer.h"
#include "forms/form_steps.h"

namespace qbl::efile::test {

// What is typed, as the form tests type it.
using Entry = formtest::Step;

struct RealForms {
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform}};
  RealForms() {
    e.startUp();
    e.initDone = true;
  }
  // Switches the form on (ID always is) and adds copies up to the entry's.
  void type(const Entry& in) {
    Taxpayer& t = e.current();
    if (std::string_view(in.form) != "ID") {
      const int at = t.formList.find(in.form);
      if (!t.formList.getFormUsed(at)) t.addForm(in.form);
      while (t.form(in.form)->copyCount() <= in.copy) t.addForm(in.form);
    }
    FieldData* f = e.findField(in.field, in.form, in.copy);
    ASSERT_NE(f, nullptr) << in.form << " " << in.field;
    ASSERT_TRUE(e.enterValue(*f, in.text).accepted) << in.form << " " << in.field;
  }
  // The value filed under the code; "" when it is not filed.
  std::string efile(const std::string& code) { return MapEngine::find(efileRecord(e), code); }
};

}  // namespace qbl::efile::test
