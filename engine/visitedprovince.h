// The provinces of residence a clearing reads its forms by.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qbl {

// The provinces of residence met since the forms were last cleared.
class VisitedProvince {
 public:
  static constexpr int kSlots = 20;
  void reset() { count_ = 0; }
  void addProv(std::string_view code);
  bool found(std::string_view formName) const;
  int count() const { return count_; }
  const std::string& at(int i) const { return provinces_[static_cast<std::size_t>(i)]; }

 private:
  std::array<std::string, kSlots> provinces_;
  int count_ = 0;
};

}  // namespace qbl
