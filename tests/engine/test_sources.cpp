// Every computed field of every registered form reads only what it declares,
// every link and setter names a field some form declares, and every computed
// field has its method. The forms not built yet (tests/data/unbuilt_forms.txt)
// are tolerated as sources and targets; the list only shrinks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fixture.h"
#include "engine/formregistry.h"
#include "files/carryforward.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl {
namespace {

using Names = std::set<std::string, std::less<>>;

std::string keyOf(std::string_view form, std::string_view field) {
  return form.empty() ? std::string(field) : std::string(form) + "+" + std::string(field);
}
std::string nameOf(const FieldData& f) { return f.parent->formName() + "." + f.fieldName; }

// "trigger" or "trigger" and a digit: a field whose method rebuilds a group.
bool isTriggerName(std::string_view key) {
  return key == "trigger" || (key.size() == 8 && key.starts_with("trigger") && key[7] >= '0' && key[7] <= '9');
}

// Collects what goes wrong while installed; the forms named in `unbuilt` may
// be read, linked and set without complaint.
class SourceChecker : public SourceWatch {
 public:
  explicit SourceChecker(Names unbuilt) : unbuilt_(std::move(unbuilt)) { sourceWatch = this; }
  ~SourceChecker() override { sourceWatch = nullptr; }
  SourceChecker(const SourceChecker&) = delete;
  SourceChecker& operator=(const SourceChecker&) = delete;

  void read(const FieldData* reader, std::string_view form, std::string_view field, bool declared) override {
    ++reads;
    if (declared || !reader || tolerated(form) || unbuilt_.contains(reader->parent->formName())) return;
    failures.insert(nameOf(*reader) + " reads " + keyOf(form, field) + " undeclared");
  }
  void unresolvedLink(const FormBase& type, std::string_view dest, std::string_view srcForm,
                      std::string_view srcField, bool destMissing) override {
    if (unbuilt_.contains(type.formName)) return;
    if (destMissing) {
      failures.insert(type.formName + "." + std::string(dest) + " is linked but not declared");
      return;
    }
    if (tolerated(srcForm)) return;
    // The lookup that failed is this link's; it needs no second report.
    explained_.insert((srcForm.empty() ? type.formName : std::string(srcForm)) + "." + std::string(srcField));
    failures.insert(type.formName + "." + std::string(dest) + " links " + keyOf(srcForm, srcField) +
                    ", which is not declared");
  }
  void missingField(const FormData& copy, std::string_view field) override {
    if (!watchLookups || unbuilt_.contains(copy.formName())) return;
    // A lookup made by the calculation, or the entry rules, of a form not
    // built yet is that form's.
    const Engine& e = copy.eng();
    const FieldData* by = e.currCalculationField ? e.currCalculationField : e.typedField;
    if (by && unbuilt_.contains(by->parent->formName())) return;
    missing_.insert(copy.formName() + "." + std::string(field));
  }

  // Field lookups count only while the forms run (not while links are declared).
  bool watchLookups = false;
  Names failures;
  long reads = 0;  // how many reads the forms made, faults or not

  Names report() const {
    Names out = failures;
    for (const std::string& key : missing_)
      if (!explained_.contains(key)) out.insert(key + " is set or looked up but not declared");
    return out;
  }

 private:
  bool tolerated(std::string_view form) const { return form == "parent" || unbuilt_.contains(form); }
  Names unbuilt_;
  Names explained_;
  Names missing_;
};

// A value every input takes, by its type.
std::string sampleValue(const FieldData& f) {
  switch (f.fieldType) {
    case FT_MONEY:
    case FT_NUMBER:
    case FT_PLAIN:
      return "1";
    case FT_PERCENT:
      return "50";
    case FT_YEAR:
      return "1950";
    case FT_YEAR2:
      return "50";
    case FT_MONTH:
      return "6";
    case FT_DAY:
      return "15";
    default:
      return "X";
  }
}

// Child copies too: those the ticked boxes coupled, one per parent copy.
template <class F>
void forEachCopy(Engine& e, F&& f) {
  for (int r = 0; r < 2; ++r)
    for (const FormRegistration& reg : formRegistry())
      if (FormBase* t = e.tp(r).form(reg.name))
        for (FormData* c : std::vector<FormData*>(t->formDatas.begin(), t->formDatas.end())) f(r, *t, *c);
}

// Builds the engine under the checker, switches every form on (a second copy
// of each multi-copy form), enters a value in every input in both returns,
// moves through a few provinces, then runs every calculation once more. The
// engine's own lookups (help links, the ID checks) name the shipped forms'
// fields, so a fixture's forms are stored into rather than typed.
struct SourceReport {
  Names faults;
  long reads = 0;
};

// Inputs are typed (`typed`: their entry rules and change effects run, and
// their setters with them) or stored as a form stores them.
SourceReport checkSources(const std::function<std::unique_ptr<Engine>()>& start, const Names& unbuilt,
                          bool typed) {
  SourceChecker checker(unbuilt);
  std::unique_ptr<Engine> e = start();
  e->addSpouseReturn();
  for (int r = 0; r < 2; ++r) {
    TaxpayerGuard shown(e->currTaxpayer, r);
    formlist& list = e->tp(r).formList;
    for (int i = 0; i < list.iFormcount(); ++i) {
      const std::string name = list.getForm(i);
      FormBase* t = e->tp(r).form(name);
      if (!t || t->isChildType() || t->formType == "C") continue;
      list.setFormUsed(i, true);
      if (t->formMultiFormData) e->tp(r).addForm(name);
    }
  }
  checker.watchLookups = true;
  forEachCopy(*e, [&](int r, FormBase&, FormData& c) {
    TaxpayerGuard shown(e->currTaxpayer, r);
    for (FieldData* f : std::vector<FieldData*>(c.fieldDatas.begin(), c.fieldDatas.end())) {
      if (f->isComputed()) continue;
      if (typed)
        e->enterValue(*f, sampleValue(*f));
      else
        f->setFieldValue(sampleValue(*f));
    }
  });
  for (int r = 0; r < 2; ++r) {
    TaxpayerGuard shown(e->currTaxpayer, r);
    if (FieldData* p = e->findField("dec31_province", "ID", 0, r))
      for (const char* code : {"QC", "AB", "ON"}) e->enterValue(*p, code);
  }
  forEachCopy(*e, [&](int r, FormBase&, FormData& c) {
    TaxpayerGuard shown(e->currTaxpayer, r);
    for (FieldData* f : std::vector<FieldData*>(c.fieldDatas.begin(), c.fieldDatas.end()))
      if (f->isComputed()) f->calculate();
  });
  checker.watchLookups = false;

  // Every computed field has its method (a share-applied amount needs none,
  // nor a slip's pair box, whose only source "trigger" marks it as derived,
  // nor a T3 or T5 country column, marked the same way by "trigger1", nor a
  // partnership statement's country bucket, by "trigger2", nor a T1135 print
  // row, by its category's trigger).
  forEachCopy(*e, [&](int, FormBase& t, FormData& c) {
    if (unbuilt.contains(t.formName)) return;
    for (const FieldData* f : c.fieldDatas) {
      if (!f->isComputed() || f->isShareApplied()) continue;
      const LinkMap& sources = f->calculationLocal.srcField;
      if (sources.size() == 1 && isTriggerName(sources.at(0).first)) continue;
      const CalcTable& table = c.calcTable();
      const CalcEntry* m = f->inChart ? table.find(chartRowOf(f->fieldName).first + "_cal")
                                      : table.find(f->fieldName + "_cal");
      if (!m || !(f->inChart ? m->row != nullptr : m->fn != nullptr))
        checker.failures.insert(nameOf(*f) + " is computed but has no calculation method");
    }
  });
  return {checker.report(), checker.reads};
}

Names readList(const std::string& path) {
  Names out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') out.insert(line);
  }
  return out;
}

std::string joined(const Names& names) {
  std::string out;
  for (const std::string& n : names) out += "  " + n + "\n";
  return out;
}

// ---------------------------------------------------------------- the registry

const std::string kUnbuiltList = std::string(QBL_TEST_DATA_DIR) + "/unbuilt_forms.txt";

// Faults found in built forms whose mending would change figures that tests
// hold today; each is mended with its own issue.
const Names kKnownFaults = {};

TEST(Sources, EveryBuiltFormReadsOnlyWhatItDeclares) {
  const Names unbuilt = readList(kUnbuiltList);
  // Every registered form is built now: the list may be empty, not missing.
  ASSERT_TRUE(std::filesystem::exists(kUnbuiltList)) << kUnbuiltList;
  HeadlessPlatform platform;
  const SourceReport report = checkSources(
      [&] {
        auto e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
        e->startUp();
        e->initDone = true;
        return e;
      },
      unbuilt, true);
  // The forms ran: every calculation of both returns reads through the watch.
  EXPECT_GT(report.reads, 20000);
  const Names& found = report.faults;
  Names unexpected, gone;
  for (const std::string& f : found)
    if (!kKnownFaults.contains(f)) unexpected.insert(f);
  for (const std::string& f : kKnownFaults)
    if (!found.contains(f)) gone.insert(f);
  EXPECT_TRUE(unexpected.empty()) << unexpected.size() << " faults:\n" << joined(unexpected);
  EXPECT_TRUE(gone.empty()) << "mended, take them off the known faults:\n" << joined(gone);
}

TEST(Sources, TheUnbuiltListNamesRegisteredFormsOnly) {
  Names registered;
  for (const FormRegistration& reg : formRegistry()) registered.insert(std::string(reg.name));
  for (const std::string& name : readList(kUnbuiltList)) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(registered.contains(name));
  }
}

// The carry-forward maps write into this year's statements by field name.
Names mapFaults(const Engine& e, const Names& unbuilt) {
  Names out;
  for (const CarMapForm& m : kCarMapForms) {
    if (unbuilt.contains(m.target)) continue;
    const FormBase* t = e.tp(0).form(m.target);
    const FormData* c = t ? t->copy(0) : nullptr;
    const std::string text = carMapText(m.prior);
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      at = end + 2;
      if (line.empty() || line[0] == '#') continue;
      // "field|code|column3": code 2 writes into the field of column 3.
      const std::size_t bar = line.find('|');
      std::string target = line.substr(0, bar);
      if (line.compare(bar, 3, "|2|") == 0) target = line.substr(bar + 3);
      // A form built on first use declares its inner fields in its table.
      const auto tabled = [&] {
        for (const FieldDef& d : c->fieldTable())
          if (target == d.name) return true;
        return false;
      };
      if (!c || (!c->fieldDatas.find(target) && !tabled()))
        out.insert("the carry-forward map of " + std::string(m.prior) + " writes " + m.target + "." + target +
                   ", which is not declared");
    }
  }
  return out;
}

TEST(Sources, CarryForwardMapsWriteDeclaredFields) {
  HeadlessPlatform platform;
  Engine e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
  e.startUp();
  const Names unbuilt = readList(kUnbuiltList);
  const Names found = mapFaults(e, unbuilt);
  EXPECT_TRUE(found.empty()) << joined(found);
  // The check bites as soon as a target comes off the list while it declares
  // only the fields the return reads: shown on the first such target left.
  for (const CarMapForm& m : kCarMapForms) {
    if (!unbuilt.contains(m.target)) continue;
    Names built = unbuilt;
    built.erase(m.target);
    const std::string fault = "the carry-forward map of " + std::string(m.prior) + " writes " + m.target +
                              ".farm_name, which is not declared";
    EXPECT_TRUE(mapFaults(e, built).contains(fault)) << fault;
    break;
  }
}

// Carry-forward brings last year's balances into this year's forms by field name.
Names balanceFaults(const Engine& e, const Names& unbuilt) {
  Names out;
  for (const std::string& key : carriedBalanceTargets()) {
    const std::size_t plus = key.find('+');
    const std::string form = key.substr(0, plus), field = key.substr(plus + 1);
    if (unbuilt.contains(form)) continue;
    const FormBase* t = e.tp(0).form(form);
    const FormData* c = t ? t->copy(0) : nullptr;
    if (!c || !c->fieldDatas.find(field))
      out.insert("carry-forward brings a balance into " + form + "." + field + ", which is not declared");
  }
  return out;
}

TEST(Sources, CarryForwardBalancesLandOnDeclaredFields) {
  HeadlessPlatform platform;
  Engine e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
  e.startUp();
  const Names found = balanceFaults(e, readList(kUnbuiltList));
  EXPECT_TRUE(found.empty()) << joined(found);
  // The check bites: the fixture's "CARRY" and "LOSS" are small forms of their own.
  Engine fx(testing::configOf(QBL_TEST_DATA_DIR, platform, testing::makeFixtureForm));
  fx.startUp();
  const Names fixture = balanceFaults(fx, {});
  EXPECT_TRUE(fixture.contains("carry-forward brings a balance into CARRY.RRSP1, which is not declared"));
  EXPECT_TRUE(fixture.contains("carry-forward brings a balance into LOSS.capital_amount5_1, which is not declared"));
}

// ---------------------------------------------------------------- planted faults

// The fixture's "WS" with one fault planted by the test.
enum class Plant { None, UndeclaredRead, MisspelledLink, MissingMethod, MisspelledSetter };
Plant gPlant = Plant::None;

class PlantedWS : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {
      {"a", FT_MONEY, "Amount A", "1", 1},
      {"b", FT_MONEY, "Amount B", "2", 1},
      {"total", FT_MONEY, "A plus B", "3", 1},
      {"half", FT_MONEY, "Half of A", "4", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(PlantedWS, total), CALC(PlantedWS, half)};
    return t;
  }
  static void declareLinks(FormBase& f) {
    f.links("total", {"a"});
    if (gPlant != Plant::UndeclaredRead) f.links("total", {"b"});
    f.links("half", {gPlant == Plant::MisspelledLink ? "T1+line1O1" : "T1+line101"});
    if (gPlant == Plant::MissingMethod) f.links("b", {"a"});
  }
  void total_cal() { result(fv("a") + fv("b")); }
  void half_cal() {
    result(fv("line101", "T1") / 2);
    if (gPlant == Plant::MisspelledSetter) eng().setFieldValue("0", "line13O", "T1", 0, taxpayer().index);
  }
};

std::unique_ptr<FormBase> plantedForms(Taxpayer& t, std::string_view name) {
  if (name == "WS") return std::make_unique<testing::TestForm<PlantedWS>>(t, std::string(name));
  return testing::makeFixtureForm(t, name);
}

// The fixture's forms; the registry's forms it leaves to the shipped ones are
// not what these tests watch.
const Names kFixtureForms = {"ID",    "T4",    "T5",    "T1",   "ON428", "AB428", "AB428MJ", "BC428", "ON-WSA",
                             "T2203", "T2125", "T1139", "CARRY", "LOSS", "T1A",   "WS",    "GST370",  "T776"};

Names checkPlanted(Plant plant) {
  Names others;
  for (const FormRegistration& reg : formRegistry())
    if (!kFixtureForms.contains(reg.name)) others.insert(std::string(reg.name));
  gPlant = plant;
  HeadlessPlatform platform;
  Names found = checkSources(
                    [&] {
                      auto e = std::make_unique<Engine>(
                          testing::configOf(QBL_TEST_DATA_DIR, platform, plantedForms));
                      e->startUp();
                      e->initDone = true;
                      return e;
                    },
                    others, false)
                    .faults;
  gPlant = Plant::None;
  return found;
}

TEST(SourcesPlanted, TheFixtureWithoutAFaultPasses) {
  const Names found = checkPlanted(Plant::None);
  EXPECT_TRUE(found.empty()) << joined(found);
}

TEST(SourcesPlanted, AnUndeclaredReadIsNamed) {
  EXPECT_EQ(checkPlanted(Plant::UndeclaredRead), Names{"WS.total reads b undeclared"});
}

TEST(SourcesPlanted, AMisspelledLinkIsNamed) {
  // The line is left with no source at all, so nothing computes it.
  EXPECT_EQ(checkPlanted(Plant::MisspelledLink), Names{"WS.half links T1+line1O1, which is not declared"});
}

TEST(SourcesPlanted, AMissingMethodIsNamed) {
  EXPECT_EQ(checkPlanted(Plant::MissingMethod), Names{"WS.b is computed but has no calculation method"});
}

TEST(SourcesPlanted, AMisspelledSetterTargetIsNamed) {
  EXPECT_EQ(checkPlanted(Plant::MisspelledSetter), Names{"T1.line13O is set or looked up but not declared"});
}

}  // namespace
}  // namespace qbl
