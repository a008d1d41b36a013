// Form "T1013": authorizing or cancelling a representative. Part 1 names the
// taxpayer (copied from "ID"); part 2A authorizes a registered representative
// with online access, part 2B one without it (paper only); part 3 sets the
// expiry, part 4 cancels, part 5 signs. Nothing is computed but the copies of
// "ID"; the review checks the parts against each other before the form is
// printed or filed. The representative's parts start from the e-filer's
// settings.
#include <string>
#include <utility>

#include "engine/preparer.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef text(const char* name, const char* label, int page = 1, int subType = 0) {
  return {name, FT_TEXT, label, "", page, subType};
}
constexpr FieldDef person(const char* field, const char* label, int page = 1) {
  return text(field, label, page, ST_NAME);
}
constexpr FieldDef typed(const char* field, int type, const char* label, int page = 1) {
  return {field, type, label, "", page};
}
// A check box, alone or of an exclusive choice.
constexpr FieldDef box(const char* field, const char* label, int page = 1, const char* group = nullptr) {
  return choice(group, {field, FT_TEXT, label, "", page, ST_MARK});
}

constexpr FieldDef kFields[] = {
    headed("Authorization already on file with the CRA",
           typed("filed_year", FT_YEAR, "Year a T1013 with online access was filed")),
    typed("filed_month", FT_MONTH, "Month filed"),
    typed("filed_day", FT_DAY, "Day filed"),

    headed("Part 1 - Taxpayer information", typed("SIN", FT_SIN, "Social insurance number")),
    person("first_name", "First name"),
    person("last_name", "Last name"),
    text("T3_acct_num", "Trust account number"),
    text("trust_name", "Name of trust"),
    text("T5_id", "Non-resident account number"),
    text("filer_name", "Name of filer"),

    headed("Part 2A - Registered representative with online access", text("auth_level", "Level of authorization")),
    text("repID", "RepID"),
    person("first_name1", "Representative's first name"),
    person("last_name1", "Representative's last name"),
    text("groupID", "GroupID"),
    person("group_name", "Group name"),
    text("business_num", "Business number"),
    text("business_name", "Business name"),
    text("mailing_address", "Mailing address"),

    headed("Part 2B - Representative without online access",
           person("first_name2", "Representative's first name")),
    person("last_name2", "Representative's last name"),
    text("business_name1", "Business name"),
    typed("telephone", FT_PHONE, "Telephone number"),
    text("extension", "Extension"),
    typed("fax", FT_PHONE, "Fax number"),
    box("all_years", "Authorize for all tax years", 1, "years"),
    text("auth_level1", "Level of authorization for all tax years"),
    box("specific_year", "Authorize for specific tax years", 1, "years"),
    typed("year1", FT_YEAR, "Tax year 1"),
    text("level1", "Level of authorization for tax year 1"),
    typed("year2", FT_YEAR, "Tax year 2"),
    text("level2", "Level of authorization for tax year 2"),
    typed("year3", FT_YEAR, "Tax year 3"),
    text("level3", "Level of authorization for tax year 3"),
    typed("year4", FT_YEAR, "Tax year 4"),
    text("level4", "Level of authorization for tax year 4"),
    typed("year5", FT_YEAR, "Tax year 5"),
    text("level5", "Level of authorization for tax year 5"),
    typed("year6", FT_YEAR, "Tax year 6"),
    text("level6", "Level of authorization for tax year 6"),
    typed("year7", FT_YEAR, "Tax year 7"),
    text("level7", "Level of authorization for tax year 7"),
    typed("year8", FT_YEAR, "Tax year 8"),
    text("level8", "Level of authorization for tax year 8"),
    typed("year9", FT_YEAR, "Tax year 9"),
    text("level9", "Level of authorization for tax year 9"),
    typed("year10", FT_YEAR, "Tax year 10"),
    text("level10", "Level of authorization for tax year 10"),

    headed("Part 3 - Expiry date", typed("expiry_year", FT_YEAR, "Expiry date: year", 2)),
    typed("expiry_month", FT_MONTH, "Expiry date: month", 2),
    typed("expiry_day", FT_DAY, "Expiry date: day", 2),

    headed("Part 4 - Cancelling an authorization", box("cancel_all", "Cancel all authorizations", 2, "cancel")),
    box("cancel_specific", "Cancel the authorization of the representative below", 2, "cancel"),
    text("repID1", "RepID", 2),
    person("first_name3", "Representative's first name", 2),
    person("last_name3", "Representative's last name", 2),
    text("groupID1", "GroupID", 2),
    person("group_name1", "Group name", 2),
    text("business_num1", "Business number", 2),
    text("business_name2", "Business name", 2),

    headed("Part 5 - Signature", box("legal_rep", "Signed by the taxpayer's legal representative", 2)),
    text("sign_name", "Name of the person signing", 2),
    text("corp_name", "Name of the corporation", 2),
    typed("sign_year", FT_YEAR, "Date signed: year", 2),
    typed("sign_month", FT_MONTH, "Date signed: month", 2),
    typed("sign_day", FT_DAY, "Date signed: day", 2),
};

// Copies of "ID": this form's field, the "ID" field.
constexpr std::pair<const char*, const char*> kFromID[] = {
    {"SIN", "SIN"}, {"first_name", "first_name"}, {"last_name", "last_name"}};

constexpr const char* kLegalRepNote =
    "NOTE: The check box should only be selected if the person signing the form in the singature name field below "
    "is currently authorized as as a legal representative for the taxpayer submitting the form. If this is not the "
    "case the form will be rejected. You will not receive any indication that this has taken place.";

class FormT1013 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // Printed on its own only, never in the print runs.
  int printNum() override { return -1; }

  void init_value() override {
    const efile::EfilerInfo s = efile::EfilerInfo::load(eng());
    const std::pair<const char*, std::string> starts[] = {
        {"repID", s.RepID},
        {"first_name1", s.firstName},
        {"last_name1", s.lastName},
        {"groupID", s.groupID},
        {"group_name", s.groupName},
        {"business_num", s.BN},
        {"business_name", s.businessName},
        {"mailing_address", s.mailingAddress()},
        {"first_name2", s.firstName},
        {"last_name2", s.lastName},
        {"business_name1", s.businessName},
        {"telephone", s.efilerTelephone},
        {"extension", s.efilerExt},
        {"fax", s.efilerFax},
        {"groupID1", s.groupID},
        {"group_name1", s.groupName},
        {"business_num1", s.BN},
        {"business_name2", s.businessName},
    };
    for (const auto& [name, value] : starts) field(name)->setFieldValue(value);
  }

  void Form_Change(FieldData& f) override {
    // Bulk operations (file reads, imports) leave the boxes as read and say nothing.
    if (eng().inBatch) return;
    keepChoice(f);
    if (f.fieldName == "legal_rep" && !f.value.empty()) eng().MsgBox(kLegalRepNote);
  }

  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void first_name_cal() { resultText(ftext("first_name", "ID")); }
  void last_name_cal() { resultText(ftext("last_name", "ID")); }
};

const CalcTable& FormT1013::calcTable() const {
  static const CalcTable t = {
      CALC(FormT1013, SIN),
      CALC(FormT1013, first_name),
      CALC(FormT1013, last_name),
  };
  return t;
}

class FormT1013s : public FormTypeOf<FormT1013> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    for (const auto& [dest, src] : kFromID) add_field_src(dest, src, "ID");
  }
};

}  // namespace

QBL_REGISTER_FORM("T1013", FormT1013s);

}  // namespace qbl
