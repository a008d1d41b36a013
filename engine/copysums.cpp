#include "engine/copysums.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"

namespace qbl::copysums {

namespace {

struct Pair {
  const SrcFields* b;
  PairFn each;
  double value;
};

struct Slot {
  const FormBase* type = nullptr;
  int copies = 0;
  std::array<bool, 3> has{};
  std::array<double, 3> value{};
  std::vector<Pair> pairs;                 // kept over this name and another
  std::vector<const SrcFields*> partners;  // names whose pairs read this one
};

thread_local std::unordered_map<const SrcFields*, Slot> slots;

// Only inside a chain: its stores are the only road that changes a field.
bool inChain(const Engine& e) { return e.counter > 0; }

Slot* slotOf(const FormBase& t, const SrcFields* links) {
  auto it = slots.find(links);
  if (it == slots.end() || it->second.type != &t || it->second.copies != t.copyCount()) return nullptr;
  return &it->second;
}

Slot& newSlot(const FormBase& t, const SrcFields* links) {
  Slot& s = slots[links];
  if (s.type != &t || s.copies != t.copyCount()) s = Slot{&t, t.copyCount(), {}, {}, {}, {}};
  return s;
}

void forget(const SrcFields* links) {
  auto it = slots.find(links);
  if (it == slots.end()) return;
  const std::vector<const SrcFields*> partners = std::move(it->second.partners);
  slots.erase(it);
  for (const SrcFields* p : partners) slots.erase(p);
}

}  // namespace

bool find(const Engine& e, const FormBase& t, const SrcFields* links, Kind kind, double& out) {
  if (!links || !inChain(e) || slots.empty()) return false;
  const Slot* s = slotOf(t, links);
  const auto k = static_cast<std::size_t>(kind);
  if (!s || !s->has[k]) return false;
  out = s->value[k];
  return true;
}

void keep(const Engine& e, const FormBase& t, const SrcFields* links, Kind kind, double value) {
  if (!links || !inChain(e)) return;
  Slot& s = newSlot(t, links);
  const auto k = static_cast<std::size_t>(kind);
  s.has[k] = true;
  s.value[k] = value;
}

bool findPair(const Engine& e, const FormBase& t, const SrcFields* a, const SrcFields* b, PairFn each, double& out) {
  if (!a || !b || !inChain(e) || slots.empty()) return false;
  const Slot* s = slotOf(t, a);
  if (!s) return false;
  for (const Pair& p : s->pairs)
    if (p.b == b && p.each == each) {
      out = p.value;
      return true;
    }
  return false;
}

void keepPair(const Engine& e, const FormBase& t, const SrcFields* a, const SrcFields* b, PairFn each,
              double value) {
  if (!a || !b || a == b || !inChain(e)) return;
  newSlot(t, a).pairs.push_back({b, each, value});
  newSlot(t, b).partners.push_back(a);
}

void forgetField(const FieldData& f) {
  if (!slots.empty() && f.calculation) forget(f.calculation);
}

void forgetAll() { slots.clear(); }

}  // namespace qbl::copysums
