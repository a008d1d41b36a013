// Form "T1132": the alternative address authorization. The client lets the
// e-filer's office receive the mail of the return; the office's address
// starts from the e-filer's settings.
#include <string>
#include <utility>

#include "engine/preparer.h"
#include "engine/provincecode.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef text(const char* name, const char* label, int subType = 0) {
  return {name, FT_TEXT, label, "", 1, subType};
}

constexpr FieldDef kFields[] = {
    headed("Part 1 - Taxpayer", {"year", FT_YEAR, "Tax year", "", 1}),
    text("first_name", "First name", ST_NAME),
    text("last_name", "Last name", ST_NAME),
    {"SIN", FT_SIN, "Social insurance number", "", 1},

    headed("Part 2 - Alternative address",
           choice("mail", {"mail_both", FT_TEXT, "Send my mail to me and to the address below", "", 1, ST_MARK})),
    choice("mail", {"mail_only", FT_TEXT, "Send my mail only to the address below", "", 1, ST_MARK}),
    text("co_line", "Care of"),
    text("filer_first_name", "E-filer's first name", ST_NAME),
    text("filer_last_name", "E-filer's last name", ST_NAME),
    text("business_name", "Business name"),
    text("street", "Street"),
    text("PO_box", "PO Box"),
    text("RR", "Rural route"),
    text("city", "City"),
    text("province", "Province or territory", ST_PROVINCE_CODE),
    text("postal_code", "Postal code"),
    text("state", "Country"),

    headed("Part 3 - Signature", text("sign_name", "Name of the person signing")),
};

constexpr const char* kFromID[] = {"SIN", "last_name", "first_name"};

// Number and street with one blank between; empty settings leave it empty.
std::string street(const efile::EfilerInfo& s) {
  if (s.streetNo.empty() || s.streetName.empty()) return s.streetNo + s.streetName;
  return s.streetNo + " " + s.streetName;
}

class FormT1132 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // Printed on its own only, never in the print runs.
  int printNum() override { return -1; }

  void init_value() override {
    const efile::EfilerInfo s = efile::EfilerInfo::load(eng());
    const std::pair<const char*, std::string> starts[] = {
        {"filer_first_name", s.firstName}, {"filer_last_name", s.lastName},
        {"business_name", s.businessName},  {"street", street(s)},
        {"PO_box", s.POBox},                {"RR", s.RR},
        {"city", s.city},                   {"province", s.province},
        {"postal_code", s.postalCode},      {"state", s.country}};
    for (const auto& [name, value] : starts) field(name)->setFieldValue(value);
  }

  void Form_Change(FieldData& f) override {
    if (eng().inBatch) return;
    keepChoice(f);
  }

  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void first_name_cal() { resultText(ftext("first_name", "ID")); }
  void last_name_cal() { resultText(ftext("last_name", "ID")); }
};

const CalcTable& FormT1132::calcTable() const {
  static const CalcTable t = {
      CALC(FormT1132, SIN),
      CALC(FormT1132, first_name),
      CALC(FormT1132, last_name),
  };
  return t;
}

class FormT1132s : public FormTypeOf<FormT1132> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    for (const char* f : kFromID) add_field_src(f, f, "ID");
  }
};

}  // namespace

QBL_REGISTER_FORM("T1132", FormT1132s);

}  // namespace qbl
