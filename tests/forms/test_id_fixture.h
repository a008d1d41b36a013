// A real engine over the shipped form list with forms "ID" and "APPENDIX",
// where the neighbouring forms they read and write are plain stand-ins (entered
// fields, no calculations), so these tests see only what ID and APPENDIX do.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "platform/headless.h"
#include "tests/standin_form.h"

namespace qbl::idtest {

using testkit::StandInCopy;
using testkit::StandInType;

// Names and fields of the neighbouring forms. The map is built once, on the first call, and lives
// until the program ends, so references into it stay good for the forms made from it. A test that
// needs another field of a neighbour has to add it here, or field() throws.
inline const std::map<std::string, std::vector<FieldDef>>& standIns() {
  static const std::map<std::string, std::vector<FieldDef>> forms = [] {
    std::map<std::string, std::vector<FieldDef>> m;
    auto money = [](const char* n) { return FieldDef{n, FT_MONEY, n, "", 1}; };
    auto text = [](const char* n) { return FieldDef{n, FT_TEXT, n, "", 1}; };
    auto spouse = [](const char* n) { return FieldDef{n, FT_MONEY, n, "", 1, 0, -1, nullptr, FF_SPOUSE}; };
    m["T1"] = {money("line236"), money("line236_1"), money("line117"), money("line213"), money("line125"),
               text("foreign_property_yes"), text("foreign_property_no")};
    m["S1"] = {text("claim303")};
    m["S2"] = {money("line353"), money("line357"), spouse("spouse_amount")};
    for (const char* p : {"AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "SK", "YT"})
      m[std::string(p) + "(S2)"] = {money("line5902"), money("line5907"), money("line5903"), spouse("spouse_amount")};
    m["T1272"] = {money("line6177")};
    m["BC479"] = {money("line6033"), text("line6089")};
    m["YT479"] = {money("line6387")};
    m["NS428"] = {money("line6195")};
    m["NT479"] = {money("line7"), money("line6248")};
    m["MB479"] = {money("line7"), text("line6089"), text("line6089_1"), text("line6089_2"), money("line6114")};
    m["PE428"] = {money("line6342")};
    m["ON-BEN"] = {text("line6108")};
    m["S5"] = {money("chart2_amount5833")};
    m["S6"] = {text("line382_yes")};
    m["MEDICAL"] = {money("total")};
    m["S3"] = {money("line5230")};
    m["T1032"] = {money("line5344")};
    return m;
  }();
  return forms;
}

struct IdEngine {
  // Declared before e because members are built in this order: e's configuration takes the address
  // of platform, which must exist first and go last.
  HeadlessPlatform platform;
  Engine e;

  IdEngine()
      : e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                       .platform = &platform,
                       .formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
                         auto it = standIns().find(std::string(name));
                         // Null for a name not in the map, ID and APPENDIX among them, leaves that
                         // form to the engine.
                         if (it == standIns().end()) return nullptr;
                         return std::make_unique<StandInType>(t, it->first, it->second);
                       }}) {
    e.startUp();
    e.initDone = true;
  }

  // Throws on a wrong name, so a typing error fails with form and field named and not through a
  // null pointer. Here ret comes before copy, but findField and setFieldValue take copy first;
  // both are int, so a swap would still compile.
  FieldData& field(const std::string& form, const std::string& name, int ret = 0, int copy = 0) {
    FieldData* f = e.findField(name, form, copy, ret);
    if (!f) throw std::runtime_error("no field " + form + " " + name);
    return *f;
  }
  // As the user types it; the refusal message, or "" when accepted.
  std::string enter(const std::string& form, const std::string& name, const std::string& text, int ret = 0) {
    // An empty result means accepted, not kept: a change handler may still have emptied the field
    // or put the old choice back, so tests read the value as well.
    const EntryResult r = e.enterValue(field(form, name, ret), text);
    return r.accepted ? std::string() : r.message;
  }
  // As another form or a file writes it: no validation, no change handler.
  void put(const std::string& form, const std::string& name, const std::string& text, int ret = 0, int copy = 0) {
    e.setFieldValue(text, name, form, copy, ret);
  }
  // Returns a copy, so text read before an entry isn't altered by it.
  std::string value(const std::string& form, const std::string& name, int ret = 0, int copy = 0) {
    return field(form, name, ret, copy).value;
  }
  double num(const std::string& form, const std::string& name, int ret = 0, int copy = 0) {
    return field(form, name, ret, copy).numValue;
  }
  // A form missing from the list counts as not used; the negative index from find must not reach
  // getFormUsed.
  bool used(const std::string& form, int ret = 0) {
    const formlist& list = e.tp(ret).formList;
    const int i = list.find(form);
    return i >= 0 && list.getFormUsed(i);
  }
};

}  // namespace qbl::idtest
