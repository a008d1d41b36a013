// Scope guards for the save/restore pairs of the program-wide state.
#pragma once



namespace qbl {

class FieldData;

template <class T>
class ValueGuard {
 public:
  ValueGuard(T& slot, T value) : slot_(slot), saved_(slot) { slot_ = value; }
  ~ValueGuard() { slot_ = saved_; }
  ValueGuard(const ValueGuard&) = delete;
  ValueGuard& operator=(const ValueGuard&) = delete;

 private:
  T& slot_;
  T saved_;
};

using BatchGuard = ValueGuard<bool>;          // BatchGuard g(engine.inBatch, true);
using CalcFieldGuard = ValueGuard<FieldData*>;  // CalcFieldGuard g(engine.currCalculationField, f);
using TaxpayerGuard = ValueGuard<int>;        // TaxpayerGuard g(engine.currTaxpayer, 1);

}  // namespace qbl
