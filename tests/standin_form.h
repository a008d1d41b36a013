// A form made of just a field table, for tests that plug a stand-in in place
// of a form not built yet (EngineConfig's form factory).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/formbase.h"
#include "engine/formdata.h"

namespace qbl::testkit {

class StandInCopy : public FormData {
 public:
  StandInCopy(FormBase& t, std::span<const FieldDef> defs) : FormData(t), defs_(defs) {}
  std::span<const FieldDef> fieldTable() const override { return defs_; }

 private:
  std::span<const FieldDef> defs_;
};

class StandInType : public FormBase {
 public:
  StandInType(Taxpayer& t, std::string name, std::span<const FieldDef> defs)
      : FormBase(t, std::move(name)), defs_(defs) {}
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<StandInCopy>(*this, defs_); }

 private:
  std::span<const FieldDef> defs_;
};

}  // namespace qbl::testkit
