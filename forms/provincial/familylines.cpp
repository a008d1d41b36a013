// The common shapes of the family lines, and their declaration.
#include "forms/provincial/familylines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>

namespace qbl {

LineKey lineKey(std::string_view key, double factor) {
  const auto plus = key.find('+');
  if (plus == std::string_view::npos) return {{}, std::string(key), factor};
  return {std::string(key.substr(0, plus)), std::string(key.substr(plus + 1)), factor};
}

FamilyLines::FamilyLines(std::vector<FamilyLine> lines) : lines_(std::move(lines)) {
  // A line past the calculation table's last method would never compute:
  // the program refuses to start rather than leave it empty.
  if (lines_.size() > detail::kMostFamilyLines) {
    std::fprintf(stderr, "a family form has %zu lines, more than %zu\n", lines_.size(), detail::kMostFamilyLines);
    std::abort();
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) byField_.emplace(lines_[i].field, i);
}

const FamilyLine* FamilyLines::find(std::string_view field) const {
  auto it = byField_.find(field);
  return it == byField_.end() ? nullptr : &lines_[it->second];
}

void FamilyLines::declare(FormBase& type, std::string_view field) const {
  if (const FamilyLine* l = find(field))
    for (const LineKey& k : l->keys) type.add_field_src(l->field, k.field, k.form);
}

void FamilyLines::declareAll(FormBase& type) const {
  for (const FamilyLine& l : lines_)
    for (const LineKey& k : l.keys) type.add_field_src(l.field, k.field, k.form);
}

double FamilyCopy::key(const FamilyLine& l, std::size_t i) const {
  if (i >= l.keys.size()) return 0;
  const LineKey& k = l.keys[i];
  return fv(k.field, k.form);
}

std::string FamilyCopy::keyText(const FamilyLine& l, std::size_t i) const {
  if (i >= l.keys.size()) return {};
  const LineKey& k = l.keys[i];
  return ftext(k.field, k.form);
}

double FamilyCopy::keysTotal(const FamilyLine& l) const {
  double v = 0;
  for (const LineKey& k : l.keys) v += k.factor * fv(k.field, k.form);
  return v;
}

void FamilyCopy::compute(const FamilyLine& l) {
  switch (l.op) {
    case kSum:
      return result(keysTotal(l) + l.k);
    case kNet:
      return result(std::max(0.0, keysTotal(l) + l.k));
    case kMin: {
      double v = l.k != 0 ? l.k : std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i < l.keys.size(); ++i) v = std::min(v, key(l, i));
      return result(l.keys.empty() && l.k == 0 ? 0.0 : v);
    }
    case kScaled:
      return result(key(l, 0) * l.k);
    case kTaxRoom: {
      const double taxable = key(l, 0);
      if (taxable <= key(l, 1)) return result(taxable);
      // A 428 not filled in (no lowest rate) gives no room rather than a non-number.
      const double rate = key(l, 3);
      return rate > 0 ? result(key(l, 2) / rate) : resultText("0");
    }
    case kProduct:
      return result(key(l, 0) * key(l, 1));
    case kWhenGiven:
      if (key(l, 0) == 0) return resultText("0");
      return result(l.k * key(l, 1));
    default:
      return;
  }
}

const CalcTable& FamilyCopy::calcTable() const {
  static std::map<const FamilyLines*, CalcTable> tables;
  auto it = tables.find(lines_);
  if (it == tables.end()) it = tables.emplace(lines_, familyCalcTable(*lines_)).first;
  return it->second;
}

namespace detail {

const char* familyMethodName(const FamilyLines& lines, std::size_t i) {
  // Slots past the last line take a name no field has.
  if (i >= lines.size()) return "";
  static std::deque<std::string> names;  // kept for the run: the table holds views
  return names.emplace_back(lines[i].field + "_cal").c_str();
}

}  // namespace detail
}  // namespace qbl
