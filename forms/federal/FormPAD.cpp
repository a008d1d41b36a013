// Form "PAD": the pre-authorized debit agreement. The amount comes from the
// client's choice on T183; the bank account is entered here and filed with it.
#include <string>
#include <string_view>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Pre-authorized debit", {"amount", FT_MONEY, "Amount of the debit", "", 1}),
    headed("Bank account", {"branch_number", FT_TEXT, "Branch number", "", 1}),
    {"institution_number", FT_TEXT, "Institution number", "", 1},
    {"account_number", FT_TEXT, "Account number", "", 1},
};

// Digits only: a sign, a decimal point or an exponent is no bank number.
bool allDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

class PAD : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // Filed, never printed in the print runs.
  int printNum() override { return -1; }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (f.fieldName == "branch_number") return digits(text, 5, "Branch number");
    if (f.fieldName == "institution_number") return digits(text, 3, "Institution number");
    return {};
  }

  void amount_cal() { result(fv("pre_auth_amount", "T183")); }

 private:
  static ValueRefusal digits(std::string_view v, std::size_t n, const std::string& what) {
    if (v.size() != n) return {what + " must be " + std::to_string(n) + " digits."};
    if (!allDigits(v)) return {what + " must be a number."};
    return {};
  }
};

const CalcTable& PAD::calcTable() const {
  static const CalcTable t = {CALC(PAD, amount)};
  return t;
}

class PADs : public FormTypeOf<PAD> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { add_field_src("amount", "pre_auth_amount", "T183"); }
};

}  // namespace

QBL_REGISTER_FORM("PAD", PADs);

}  // namespace qbl
