// Form "T183": the information return for electronic filing. It repeats the
// taxpayer's identification and the main totals of the return, records the
// client's choices for the notices and the pre-authorized debit, and names
// the e-filer and the filing's document control number.
#include <string>
#include <utility>

#include "engine/preparer.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef text(const char* name, const char* label, int subType = 0) {
  return {name, FT_TEXT, label, "", 1, subType};
}
constexpr FieldDef typed(const char* name, int type, const char* label, const char* line = "") {
  return {name, type, label, line, 1};
}
constexpr FieldDef box(const char* name, const char* label) { return {name, FT_TEXT, label, "", 1, ST_MARK}; }

constexpr FieldDef kFields[] = {
    headed("Part A - Identification", {"year", FT_YEAR, "Tax year", "", 1, 0, -1, "2017"}),
    text("first_name", "First name"),
    text("last_name", "Last name"),
    typed("SIN", FT_SIN, "Social insurance number"),
    text("street", "Mailing address: apartment number and street", ST_STREET),
    text("PO_box", "PO Box"),
    text("RR", "Rural route"),
    text("city", "City", ST_CITY),
    text("prov", "Province or territory"),
    text("postal_code", "Postal code", ST_POSTAL_CODE),

    headed("Part B - Electronic filing information", typed("line150", FT_MONEY, "Total income", "150")),
    typed("line260", FT_MONEY, "Taxable income", "260"),
    typed("line350", FT_MONEY, "Total federal non-refundable tax credits", "350"),
    typed("line484", FT_MONEY, "Refund", "484"),
    typed("line485", FT_MONEY, "Balance owing", "485"),

    headed("Part C - Notices of assessment", box("SignedUp", "I am registered for online mail")),
    box("SignUp", "I want to register for online mail"),
    box("ENOA", "My notices may be delivered electronically to the e-filer"),
    box("NOA_paper", "I want paper notices"),
    text("email_address", "E-mail address"),

    headed("Part D - Authorization to ask for changes", box("AUTH", "I authorize the e-filer")),
    typed("expire_year", FT_YEAR, "Authorization expires: year"),
    typed("expire_month", FT_MONTH, "Authorization expires: month"),
    typed("expire_day", FT_DAY, "Authorization expires: day"),
    text("partD_name", "Name of the person signing"),
    typed("partD_year", FT_YEAR, "Date signed: year"),
    typed("partD_month", FT_MONTH, "Date signed: month"),
    typed("partD_day", FT_DAY, "Date signed: day"),

    headed("Part E - Pre-authorized debit", typed("pre_auth_amount", FT_MONEY, "Amount of the pre-authorized debit")),
    typed("pad_year", FT_YEAR, "Date of the debit: year"),
    typed("pad_month", FT_MONTH, "Date of the debit: month"),
    typed("pad_day", FT_DAY, "Date of the debit: day"),

    headed("Part F - Declaration", typed("partG_year", FT_YEAR, "Date signed: year")),
    typed("partG_month", FT_MONTH, "Date signed: month"),
    typed("partG_day", FT_DAY, "Date signed: day"),

    headed("Part G - Electronic filer", text("efiler_name", "Name of the electronic filer")),
    text("efiler_num", "EFILE number"),
    text("doc_control_num", "Document control number"),
    noRow(text("doc_control_num1", "EFILE number and document control number")),
};

// Copies of "ID": this form's field and the "ID" field share their names.
constexpr const char* kFromID[] = {"first_name", "last_name", "SIN",         "street",       "PO_box",
                                   "RR",         "city",      "prov",        "postal_code", "email_address"};
constexpr const char* kFromT1[] = {"line150", "line260", "line484", "line485"};

// The electronic choices; each excludes paper notices.
constexpr const char* kElectronic[] = {"ENOA", "SignedUp", "SignUp"};

class FormT183 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // Printed on its own only, never in the print runs.
  int printNum() override { return -1; }

  void init_value() override {
    // Every new start of the form is a new filing: a new number.
    const efile::EfilerInfo info = efile::EfilerInfo::load(eng());
    const std::string dcn = efile::nextDocumentControlNumber(eng().now(), efile::lastDocumentControlNumber());
    field("efiler_name")->setFieldValue(info.efilerName());
    field("efiler_num")->setFieldValue(info.efilerNum);
    field("doc_control_num1")->setFieldValue(info.efilerNum + dcn);
  }

  void Form_Change(FieldData& f) override {
    Engine& e = eng();
    // File reads and imports set both kinds as stored, silently.
    if (e.inBatch) return;
    const std::string& name = f.fieldName;
    const bool ticked = !f.value.empty();
    bool electronicSet = false;
    for (const char* n : kElectronic) electronicSet = electronicSet || !field(n)->value.empty();
    const bool isElectronic = name == "ENOA" || name == "SignedUp" || name == "SignUp";
    if (name == "NOA_paper" && ticked && electronicSet)
      e.MsgBox("Paper notices or electronic delivery can be selected, but not both.");
    else if (isElectronic && ticked && !field("NOA_paper")->value.empty())
      e.MsgBox("Electronic delivery or paper notices can be selected, but not both.");
    for (const char* n : kElectronic) optionBox("NOA_paper", n, f);
  }

  void fromID() { resultText(ftext(eng().currCalculationField->fieldName, "ID")); }
  void first_name_cal() { fromID(); }
  void last_name_cal() { fromID(); }
  void SIN_cal() { fromID(); }
  void street_cal() { fromID(); }
  void PO_box_cal() { fromID(); }
  void RR_cal() { fromID(); }
  void city_cal() { fromID(); }
  void prov_cal() { fromID(); }
  void postal_code_cal() { fromID(); }
  void email_address_cal() { fromID(); }
  void line150_cal() { result(fv("line150", "T1")); }
  void line260_cal() { result(fv("line260", "T1")); }
  void line484_cal() { result(fv("line484", "T1")); }
  void line485_cal() { result(fv("line485", "T1")); }
  void line350_cal() { result(fv("line350", "S1")); }
  // The number alone, without the EFILE number before it.
  void doc_control_num_cal() {
    const std::string both = ftext("doc_control_num1");
    resultText(both.size() > 5 ? both.substr(5) : std::string());
  }
};

const CalcTable& FormT183::calcTable() const {
  static const CalcTable t = {
      CALC(FormT183, first_name), CALC(FormT183, last_name), CALC(FormT183, SIN),
      CALC(FormT183, street),     CALC(FormT183, PO_box),    CALC(FormT183, RR),
      CALC(FormT183, city),       CALC(FormT183, prov),      CALC(FormT183, postal_code),
      CALC(FormT183, email_address), CALC(FormT183, line150), CALC(FormT183, line260),
      CALC(FormT183, line484),    CALC(FormT183, line485),   CALC(FormT183, line350),
      CALC(FormT183, doc_control_num),
  };
  return t;
}

class FormT183s : public FormTypeOf<FormT183> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    for (const char* f : kFromID) add_field_src(f, f, "ID");
    for (const char* f : kFromT1) add_field_src(f, f, "T1");
    add_field_src("line350", "line350", "S1");
    add_field_src("doc_control_num", "doc_control_num1");
  }
};

}  // namespace

QBL_REGISTER_FORM("T183", FormT183s);

}  // namespace qbl
