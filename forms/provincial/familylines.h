// The lines of a jurisdiction family form (spouse transfer, tuition,
// worksheet), made from the family's row and variant when the form type is
// first built: each line names its field, the shape of its formula and the
// keys the formula reads, in the order it reads them. The same keys are
// declared as the line's sources, so a line reads exactly what it declares.
// The common shapes are computed here; a family adds its own from
// kFamilyOps up, and a jurisdiction's own file its own from kOwnOps up.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/jurisdiction.h"

namespace qbl {

// A key of a line: a field of this copy (form "") or of the first copy of
// another form, with the factor a sum takes it at.
struct LineKey {
  std::string form;
  std::string field;
  double factor = 1;
  bool prorated = false;  // a family's total takes it times its rate key
};

// "line5" of this copy, "ON428+line30" of another form's first copy.
LineKey lineKey(std::string_view key, double factor = 1);

enum LineOp : int {
  kSum,     // the keys, each times its factor, plus k
  kNet,     // the same, not below 0
  kMin,     // the smallest key, never above k when k is not 0
  kScaled,  // the first key times k
  // The tax room of a 428 (keys: taxable income, the second bracket's lower
  // bound, the tax on taxable income, the lowest rate): the taxable income up
  // to the bound, else the tax over the lowest rate; "0" with no rate.
  kTaxRoom,
  kProduct,    // the first key times the second
  kWhenGiven,  // "0" when the first key is 0, else k times the second
  kFamilyOps = 32,
  kOwnOps = 64,
};

struct FamilyLine {
  std::string field;
  int op = kSum;
  std::vector<LineKey> keys;
  double k = 0;
  double k2 = 0;  // a second constant, for the shapes that take one
};

// A family form's lines in declaration order, found by field.
class FamilyLines {
 public:
  FamilyLines() = default;
  explicit FamilyLines(std::vector<FamilyLine> lines);
  std::size_t size() const { return lines_.size(); }
  const FamilyLine& operator[](std::size_t i) const { return lines_[i]; }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }
  const FamilyLine* find(std::string_view field) const;
  // Declares every key of the line named field as its source, for the copy
  // being declared; nothing for a field with no line.
  void declare(FormBase& type, std::string_view field) const;
  void declareAll(FormBase& type) const;

 private:
  std::vector<FamilyLine> lines_;
  std::unordered_map<std::string_view, std::size_t> byField_;
};

// The copy of a family form: computes a line by its row.
class FamilyCopy : public FormData {
 public:
  FamilyCopy(FormBase& t, const FamilyLines& lines) : FormData(t), lines_(&lines) {}
  const FamilyLines& lines() const { return *lines_; }

  double key(const FamilyLine& l, std::size_t i) const;
  std::string keyText(const FamilyLine& l, std::size_t i) const;
  double keysTotal(const FamilyLine& l) const;

  // One method per line, made once per table of lines.
  const CalcTable& calcTable() const override;
  void computeLine(std::size_t i) { compute(lines()[i]); }
  // The common shapes; a family's own from kFamilyOps, a jurisdiction's from kOwnOps.
  virtual void compute(const FamilyLine& l);

 private:
  const FamilyLines* lines_;
};

namespace detail {
template <std::size_t I>
void familyLineMethod(FormData& f) {
  static_cast<FamilyCopy&>(f).computeLine(I);
}
inline constexpr std::size_t kMostFamilyLines = 128;
template <std::size_t... I>
constexpr std::array<CalcFn, sizeof...(I)> familyLineMethods(std::index_sequence<I...>) {
  return {&familyLineMethod<I>...};
}
inline constexpr auto kFamilyLineMethods = familyLineMethods(std::make_index_sequence<kMostFamilyLines>{});
const char* familyMethodName(const FamilyLines& lines, std::size_t i);
}  // namespace detail

// A table of a family form per jurisdiction code and variant, made at first
// use and kept for the run (each call site keeps its own).
template <class T, class Make>
const T& perCodeAndVariant(std::string_view code, Variant v, Make make) {
  static std::map<std::pair<std::string_view, Variant>, T> tables;
  auto it = tables.find({code, v});
  if (it == tables.end()) it = tables.emplace(std::pair{code, v}, make()).first;
  return it->second;
}

// The calculation table of a family form: one method per line.
inline CalcTable familyCalcTable(const FamilyLines& lines) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return CalcTable{CalcEntry{detail::familyMethodName(lines, I), detail::kFamilyLineMethods[I], nullptr}...};
  }(std::make_index_sequence<detail::kMostFamilyLines>{});
}

}  // namespace qbl
