// Small forms plugged into the real registry names, so the engine's rules can
// be watched on a handful of fields: slips summed into a return line, a share
// applied slip, provincial forms, a statement with a child form, spouse fields,
// a chain that settles deep and a loop that never does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "platform/headless.h"

namespace qbl::testing {

// A test form type: copies of class Copy, links declared by the copy class.
template <class Copy>
class TestForm : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Copy>(*this); }
  void add_cal_srcs() override { Copy::declareLinks(*this); }
  bool hasInternalFields() const override { return Copy::kLazy; }
};

template <class Copy>
class TestChildForm : public FormBaseChild {
 public:
  using FormBaseChild::FormBaseChild;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Copy>(*this); }
  void add_cal_srcs() override { Copy::declareLinks(*this); }
  std::vector<std::string_view> parentFieldsFed() const override { return {"T1139_lineL"}; }
};

// An engine configuration over a data folder and a platform.
EngineConfig configOf(std::string dataDir, Platform& platform,
                      std::function<std::unique_ptr<FormBase>(Taxpayer&, std::string_view)> factory = {});

// A form whose copies set a starting value in init_value ("base" 11635) and
// compute a field from it ("derived", twice the base).
std::unique_ptr<FormBase> makeStartingValueForm(Taxpayer& t, std::string_view name);

// Makes the fixture's form types for the registry names it knows.
std::unique_ptr<FormBase> makeFixtureForm(Taxpayer& t, std::string_view name);

// An engine over the fixture's form list (tests/data/config/form.lst) and forms.
struct FixtureEngine {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> engine;
  explicit FixtureEngine(bool start = true);
  Engine& operator*() { return *engine; }
  Engine* operator->() { return engine.get(); }
  // Enters a text into a field as the editor does; returns the refusal message or "".
  std::string enter(const std::string& form, const std::string& field, const std::string& text, int copy = 0,
                    int ret = -1);
  FieldData& field(const std::string& form, const std::string& field, int copy = 0, int ret = -1);
  double num(const std::string& form, const std::string& field, int copy = 0, int ret = -1);
  // The form list of a return: whether a form is switched on, and switching it.
  bool used(const std::string& form, int ret = 0);
  void setUsed(const std::string& form, bool on, int ret = 0);
  int copies(const std::string& form, int ret = 0);
  // Switches the form on and adds copies as the user does until it has n.
  void addCopies(const std::string& form, int n, int ret = 0);
};

// How many times each fixture calculation ran (reset by the tests).
extern int calcRuns;

// Every fixture calculation in the order it ran, as "FORM#copy.field", with
// "@1" after the copy for the spouse's return ("T4#3.box14_1", "T1#0@1.line116").
// Chart rows log the row method and its row: "GST370#0.chart1_col3B_line(10)".
extern std::vector<std::string> calcLog;
// How many entries of calcLog equal `entry`.
int calcCount(const std::string& entry);

}  // namespace qbl::testing
