// A return's form types in registration order, looked up by name.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/formbase.h"
#include "engine/nametable.h"

namespace qbl {

class Engine;

// The form types of a return in registration order, looked up by name.
class FormTypes {
 public:
  // A form found or walked over is up to date: a twin left idle is
  // brought up to date first.
  FormBase* find(std::string_view name) const;
  // Found as it stands, for the engine's own test of which forms a change reaches.
  FormBase* findAsIs(std::string_view name) const { return byName_.find(name); }
  // Every form type as it stands, in registration order.
  const std::vector<std::unique_ptr<FormBase>>& asIs() const { return order_; }
  void add(std::unique_ptr<FormBase> f);
  std::size_t size() const { return order_.size(); }
  FormBase* at(std::size_t i) const {
    upToDate();
    return order_[i].get();
  }
  auto begin() const {
    upToDate();
    return order_.begin();
  }
  auto end() const { return order_.end(); }
  // The engine whose idle twins a read brings up to date.
  void watch(Engine* e) { engine_ = e; }

 private:
  void upToDate() const;
  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<FormBase>> order_;
  static std::string_view nameOf(const FormBase& f) { return f.formName; }
  NameTable<FormBase, &FormTypes::nameOf> byName_;
};

}  // namespace qbl
