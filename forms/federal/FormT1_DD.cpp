// Form "T1-DD": the direct deposit request. The person's name and address come
// from "ID"; the banking numbers are entered, checked only for their length.
#include <string_view>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef text(const char* name, const char* label, const char* line = "") {
  return {name, FT_TEXT, label, line, 1, 0, -1, nullptr, FF_INTERNAL};
}
// A check box, alone or of an exclusive choice.
constexpr FieldDef box(const char* name, const char* label, const char* line = "", const char* group = nullptr) {
  return choice(group, {name, FT_TEXT, label, line, 1, ST_MARK, -1, nullptr, FF_INTERNAL});
}

constexpr FieldDef kFields[] = {
    headed("Identification", text("first_name", "First name and initial")),
    text("last_name", "Last name"),
    {"SIN", FT_SIN, "Social insurance number", "", 1, 0, -1, nullptr, FF_INTERNAL},
    text("address", "Address"),
    box("new_address_yes", "New address: Yes", "", "new_address"),
    box("new_address_no", "New address: No", "", "new_address"),
    text("PObox", "PO Box"),
    text("RR", "Rural route"),
    text("city", "City"),
    text("prov", "Province or territory"),
    text("postal_code", "Postal code"),
    text("move_year", "Date of move: year"),
    text("move_month", "Date of move: month"),
    text("move_day", "Date of move: day"),
    headed("Income tax refund and GST/HST credit", box("income_tax_gst", "Income tax refund and GST/HST credit")),
    text("line460", "Branch number", "460"),
    text("line461", "Institution number", "461"),
    text("line462", "Account number", "462"),
    headed("Canada child benefit (CCB)",
           box("line463_same_account", "Deposit your CCB payments - Into the same account", "463", "line463")),
    box("line463_diff_account", "Deposit your CCB payments - Into a different account", "463", "line463"),
    text("line471", "Branch number", "471"),
    text("line472", "Institution number", "472"),
    text("line473", "Account number", "473"),
    headed("Working income tax benefit advance payments",
           box("line491_same_GST_account",
               "Deposit your advance payments into the same account as for the GST/HST credit", "491", "line491_492")),
    box("line492_same_CCTB_account", "Deposit your advance payments - Into the same account as for the CCB", "492",
        "line491_492"),
    box("line492_diff_account", "Deposit your advance payments - Into a different account", "492", "line491_492"),
    text("line493", "Branch number", "493"),
    text("line494", "Institution number", "494"),
    text("line495", "Account number", "495"),
};

// Copies of "ID": this form's field, the "ID" field.
constexpr std::pair<const char*, const char*> kFromID[] = {
    {"first_name", "first_name"}, {"last_name", "last_name"}, {"SIN", "SIN"},
    {"address", "street"},        {"PObox", "PO_box"},        {"RR", "RR"},
    {"city", "city"},             {"prov", "prov"},           {"postal_code", "postal_code"},
};

// Banking numbers: exact length (branch, institution) or longest (account).
struct LengthRule {
  std::string_view field;
  std::size_t length;
  bool exact;
  std::string_view message;
};
constexpr LengthRule kLengthRules[] = {
    {"line460", 5, true, "Line 460 must be 5 digits."},
    {"line461", 3, true, "Line 461 must be 3 digits."},
    {"line462", 12, false, "Line 462 can only be maximum 12 digits."},
    {"line471", 5, true, "Line 471 must be 5 digits."},
    {"line472", 3, true, "Line 472 must be 3 digits."},
    {"line473", 12, false, "Line 473 can only be maximum 12 digits."},
    {"line493", 5, true, "Line 493 must be 5 digits."},
    {"line494", 3, true, "Line 494 must be 3 digits."},
    {"line495", 12, false, "Line 495 can only be maximum 12 digits."},
};

// Characters as the editor counts them (UTF-16 units).
std::size_t characters(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;    // each code point once
    if ((c & 0xF8) == 0xF0) ++n;    // beyond the BMP: a surrogate pair
  }
  return n;
}

class FormT1_DD : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // Printed on its own only, never in the print runs.
  int printNum() override { return -1; }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (text.empty()) return {};
    for (const LengthRule& r : kLengthRules) {
      if (f.fieldName != r.field) continue;
      const std::size_t n = characters(text);
      if (r.exact ? n == r.length : n <= r.length) return {};
      return {std::string(r.message)};
    }
    return {};
  }

  void Form_Change(FieldData& f) override {
    if (eng().inBatch) return;
    keepChoice(f);
  }

  void first_name_cal() { resultText(ftext("first_name", "ID")); }
  void last_name_cal() { resultText(ftext("last_name", "ID")); }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void address_cal() { resultText(ftext("street", "ID")); }
  void PObox_cal() { resultText(ftext("PO_box", "ID")); }
  void RR_cal() { resultText(ftext("RR", "ID")); }
  void city_cal() { resultText(ftext("city", "ID")); }
  void prov_cal() { resultText(ftext("prov", "ID")); }
  void postal_code_cal() { resultText(ftext("postal_code", "ID")); }
};

const CalcTable& FormT1_DD::calcTable() const {
  static const CalcTable t = {
      CALC(FormT1_DD, first_name), CALC(FormT1_DD, last_name), CALC(FormT1_DD, SIN),
      CALC(FormT1_DD, address),    CALC(FormT1_DD, PObox),     CALC(FormT1_DD, RR),
      CALC(FormT1_DD, city),       CALC(FormT1_DD, prov),      CALC(FormT1_DD, postal_code),
  };
  return t;
}

class FormT1_DDs : public FormTypeOf<FormT1_DD> {
 public:
  using FormTypeOf::FormTypeOf;
  // Fields and links are built when the form is first used.
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    for (const auto& [dest, src] : kFromID) add_field_src(dest, src, "ID");
  }
};

}  // namespace

QBL_REGISTER_FORM("T1-DD", FormT1_DDs);

}  // namespace qbl
