// The carry-over forms ("CARRY", "S7", "LOSS", "T1A") on a real engine, with
// stand-ins for the neighbours that are not built yet or that a test wants to
// feed by hand: a stand-in holds plain entered fields of the names given, so a
// test stores exactly the figures a line reads and nothing recomputes them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl::carrytest {

// A stand-in form: its money fields (negative amounts accepted), blank-separated.
struct StandIn {
  std::string form;
  std::string money;
};

class StandInCopy : public FormData {
 public:
  StandInCopy(FormBase& p, const std::vector<FieldDef>& defs) : FormData(p), defs_(defs) {}
  std::span<const FieldDef> fieldTable() const override { return defs_; }

 private:
  const std::vector<FieldDef>& defs_;
};

class StandInForm : public FormBase {
 public:
  StandInForm(Taxpayer& t, std::string_view name, const std::vector<FieldDef>& defs)
      : FormBase(t, std::string(name)), defs_(defs) {}
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<StandInCopy>(*this, defs_); }

 private:
  const std::vector<FieldDef>& defs_;
};

class CarryOverTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  // A new engine whose forms named in `standIns` are stand-ins.
  void start(const std::vector<StandIn>& standIns) {
    e.reset();
    tables_.clear();
    for (const StandIn& s : standIns) {
      std::vector<FieldDef>& defs = tables_[s.form];
      std::istringstream in(s.money);
      for (std::string n; in >> n;) {
        names_.push_back(n);
        FieldDef d{names_.back().c_str(), FT_MONEY, "", "", 1};
        d.subType = ST_NEGATIVE;
        defs.push_back(d);
      }
    }
    EngineConfig c{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform};
    c.formFactory = [this](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      const auto it = tables_.find(name);
      if (it == tables_.end()) return nullptr;
      return std::make_unique<StandInForm>(t, name, it->second);
    };
    e = std::make_unique<Engine>(std::move(c));
    e->startUp();
    e->initDone = true;
  }

  // Types a text as a user does; "" when accepted, else the refusal message.
  std::string type(std::string_view form, std::string_view name, std::string_view text, int copy = 0) {
    FieldData* f = e->findField(name, form, copy, 0);
    if (!f) return "(no field " + std::string(form) + " " + std::string(name) + ")";
    const EntryResult r = e->enterValue(*f, text);
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  void enter(std::string_view form, std::string_view name, std::string_view text, int copy = 0) {
    EXPECT_EQ(type(form, name, text, copy), "") << form << " " << name << " \"" << text << "\"";
  }
  // Stores a figure as the form that computes it would.
  void put(std::string_view form, std::string_view name, std::string_view text, int copy = 0) {
    FieldData* f = e->findField(name, form, copy, 0);
    if (!f) {
      ADD_FAILURE() << "form " << form << " (copy " << copy << ") has no field " << name;
      return;
    }
    f->setFieldValue(text);
  }
  double num(std::string_view form, std::string_view name, int copy = 0) {
    const FieldData* f = e->findField(name, form, copy, 0);
    if (!f) ADD_FAILURE() << "form " << form << " has no field " << name;
    return f ? f->numValue : 0;
  }
  std::string shown(std::string_view form, std::string_view name) {
    const FieldData* f = e->findField(name, form, 0, 0);
    return f ? f->dispValue.str() : "(no field)";
  }
  // Makes sure a multi-copy form has at least n copies.
  void copies(std::string_view form, int n) {
    Taxpayer& t = e->tp(0);
    t.addForm(form);  // the first call switches the form on
    while (t.form(form)->copyCount() < n) t.addForm(form);
  }
  int printNum(std::string_view form) { return e->tp(0).form(form)->copy(0)->printNum(); }
  // The province of residence as chosen on "ID".
  void province(std::string_view code) { enter("ID", "dec31_province", code); }

 private:
  std::deque<std::string> names_;
  std::map<std::string, std::vector<FieldDef>, std::less<>> tables_;
};

}  // namespace qbl::carrytest
