// Form "T1223": the clergy residence deduction, T1 line 231. A questionnaire
// with the employer's certification, then the deduction: the residence amount
// limited by the larger of a third of the remuneration and 1,000 a month (at
// most 10,000), plus what is claimed besides, at most the remuneration.
// Built on first use; line 231 comes with the return, for T1 to read.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

// Marks a field as belonging to the part that is built on first use. The definition is taken by
// value so that the flag can be set while kFields is still being put together as a constant.
constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef text(const char* name, const char* label, int page = 1) {
  return inner({name, FT_TEXT, label, "", page});
}
constexpr FieldDef box(const char* name, const char* label) {
  return inner({name, FT_TEXT, label, "", 1, ST_MARK});
}
// Boxes given the same group name are alternatives to one another, as the Yes and the No of
// full-time service are under "full_time".
constexpr FieldDef choiceBox(const char* group, const char* name, const char* label) {
  return choice(group, box(name, label));
}
constexpr FieldDef money(const char* name, const char* label, const char* line = "") {
  return inner({name, FT_MONEY, label, line, 2});
}

constexpr FieldDef kFields[] = {
    headed("Part A - Identification", text("last_name", "Last name")),
    text("first_name", "First name"),
    inner({"taxation_year", FT_TEXT, "Tax year", "", 1, 0, -1, amountText<static_cast<double>(Engine::currTaxYear)>}),
    inner({"SIN", FT_SIN, "Social insurance number", "", 1}),
    text("home_adress1", "Home address"),
    text("home_adress2", "Home address (continued)"),
    text("address_of_residence1", "Address of the residence claimed"),
    text("address_of_residence2", "Address of the residence claimed (continued)"),
    headed("Part B - Clergy status", choiceBox("status", "member_of_clergy", "Member of the clergy")),
    text("title1", "Title"),
    text("title2", "Title (continued)"),
    choiceBox("status", "regular_minister", "Regular minister of a religious denomination"),
    text("spiritual_duty1", "Spiritual duties"),
    text("spiritual_duty2", "Spiritual duties (continued)"),
    box("member_of_religious_order", "Member of a religious order"),
    text("name_of_order", "Name of the religious order"),
    choiceBox("full_time", "full_time_yes", "Full-time service to the order: Yes"),
    choiceBox("full_time", "full_time_no", "Full-time service to the order: No"),
    choiceBox("restriction", "restriction_yes", "Restrictions on the member's activities: Yes"),
    choiceBox("restriction", "restriction_no", "Restrictions on the member's activities: No"),
    text("restrctions", "Description of the restrictions"),
    text("admitted_to_order1", "Admission to the order"),
    text("admitted_to_order2", "Admission to the order (continued)"),
    text("admitted_to_order3", "Admission to the order (continued)"),
    choiceBox("conduct", "standard_of_conduct_yes", "The order sets a standard of conduct: Yes"),
    choiceBox("conduct", "standard_of_conduct_no", "The order sets a standard of conduct: No"),
    choiceBox("exclusive", "standard_exclusive_yes", "The standard of conduct is exclusive to the order: Yes"),
    choiceBox("exclusive", "standard_exclusive_no", "The standard of conduct is exclusive to the order: No"),
    headed("Part C - Duties", choiceBox("duty", "in_charge", "In charge of a diocese, parish or congregation")),
    choiceBox("duty", "ministering", "Ministering to a diocese, parish or congregation"),
    choiceBox("duty", "engaged_exclusively", "Engaged exclusively in full-time administrative service"),
    text("name_of_organization1", "Religious organization"),
    text("name_of_organization2", "Religious organization (continued)"),
    text("job_title1", "Job title"),
    text("job_title2", "Job title (continued)"),
    text("job_title3", "Job title (continued)"),
    choiceBox("accommodation", "free_accommodation_yes", "Free accommodation provided: Yes"),
    choiceBox("accommodation", "free_accommodation_no", "Free accommodation provided: No"),
    headed("Part D - Employer's certification", text("name_of_employer", "Name of the employer", 2)),
    text("authorized_person", "Name of the authorized person", 2),
    text("certification_date", "Date", 2),
    text("telephone", "Telephone number", 2),
    text("signature_of_employer", "Signature of the authorized person", 2),
    headed("Part E - Calculation of the deduction", money("line231_claim", "Other amount claimed")),
    inner({"month_of_residence", FT_NUMBER, "Months of residence", "", 2}),
    money("line1", "Remuneration from the office or employment", "1"),
    innerColumn(money("line2", "One-third of line 1", "2")),
    inner({"line3", FT_NUMBER, "Number of months", "3", 2}),
    innerColumn(money("line4", "1,000 x line 3 (at most 10,000)", "4")),
    money("line5", "Line 2 or line 4, whichever is more", "5"),
    innerColumn(money("line6", "Fair rental value of the residence, or rent and utilities paid", "6")),
    innerColumn(money("line7", "Amount deducted elsewhere for the residence", "7")),
    money("line8", "Line 6 minus line 7 (if negative, enter 0)", "8"),
    money("line9", "Line 5 or line 8, whichever is less", "9"),
    money("line10", "Line 6 or line 9, whichever is less", "10"),
    money("line11", "Line 1 or line 10, whichever is less", "11"),
    outerColumn({"line231", FT_MONEY, "Clergy residence deduction (enter on line 231)", "231", 2}),
};

constexpr double kPerMonth = 1000;
constexpr double kMonthsCap = 10000;

constexpr Rule kRules[] = {
    {"line2", RuleOp::Sum, {"line1"}, 1, 3},
    {"line8", RuleOp::Net, {"line6", "line7"}},
};

// A line that is the smaller (or larger) of two.
struct Pick {
  // The line that receives the result; a and b name the two lines compared. The smaller one is
  // taken unless larger is set.
  const char* field;
  const char* a;
  const char* b;
  bool larger = false;
};
constexpr Pick kPicks[] = {
    {"line5", "line2", "line4", true},
    {"line9", "line5", "line8"},
    {"line10", "line6", "line9"},
    {"line11", "line1", "line10"},
};

// These fields have the same name on this form and on ID, so one name serves as both target and
// source.
constexpr const char* kFromID[] = {"first_name", "last_name", "SIN"};

class FormT1223 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }
  int printNum() override {
    // With the flag still set the claim lines have not been built, so there is nothing to test.
    // Past this point the pointers are checked as well, and a missing field counts as no claim.
    if (parent->internalField) return -1;
    const FieldData* claim = field("line231_claim");
    const FieldData* line11 = field("line11");
    return (claim && claim->numValue != 0) || (line11 && line11->numValue != 0) ? 0 : -1;
  }
  void Form_Change(FieldData& f) override {
    // Choice groups are looked after for single changes; in a batch the values are left as they
    // come in.
    if (eng().inBatch) return;
    keepChoice(f);
  }

  // Rows of kPicks have no method of their own name; pickMethod brings each of them here with its
  // row.
  void pick(const Pick& p) const {
    const double a = fv(p.a);
    const double b = fv(p.b);
    result(p.larger ? std::max(a, b) : std::min(a, b));
  }
  void first_name_cal() { resultText(ftext("first_name", "ID")); }
  void last_name_cal() { resultText(ftext("last_name", "ID")); }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void line4_cal() { result(std::min(fv("line3") * kPerMonth, kMonthsCap)); }
  // Not below 0; the remuneration limits it only when there is one.
  void line231_cal() {
    const double v = fv("line231_claim") + fv("line11");
    const double pay = fv("line1");
    result(pay != 0 ? std::min(v, pay) : v);
  }
};

class FormT1223s : public LazyFormTypeOf<FormT1223> {
 public:
  using LazyFormTypeOf::LazyFormTypeOf;
  void add_cal_srcs() override {
    // Follows the same flag as add_fields, so that links are not declared for lines that do not
    // exist yet.
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    for (const char* f : kFromID) add_field_src(f, f, "ID");
    declareRows<Rule>(*this, kRules);
    // The links come from the same rows that pick reads, so a comparison and its sources cannot
    // drift apart.
    for (const Pick& p : kPicks) links(p.field, {p.a, p.b});
    links("line4", {"line3"});
    links("line231", {"line231_claim", "line11", "line1"});
  }
};

// A table entry takes a plain function without room for a row number, so the number is a template
// argument and each row gets a function of its own. The cast holds because these functions appear
// in FormT1223's table alone.
template <std::size_t I>
void pickMethod(FormData& f) {
  static_cast<const FormT1223&>(f).pick(kPicks[I]);
}

const CalcTable& FormT1223::calcTable() const {
  // The four entries built by hand do what CALC does for a named method. Their names are derived
  // from kPicks, and the index in the name must match the one in pickMethod, or a line would
  // receive another line's result.
  static const CalcTable t = calcTableWithRows<FormT1223, kRules>(
      CALC(FormT1223, first_name), CALC(FormT1223, last_name), CALC(FormT1223, SIN), CALC(FormT1223, line4),
      CALC(FormT1223, line231), CalcEntry{calcMethodName(kPicks[0].field), &pickMethod<0>, nullptr},
      CalcEntry{calcMethodName(kPicks[1].field), &pickMethod<1>, nullptr},
      CalcEntry{calcMethodName(kPicks[2].field), &pickMethod<2>, nullptr},
      CalcEntry{calcMethodName(kPicks[3].field), &pickMethod<3>, nullptr});
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1223", FormT1223s);

}  // namespace qbl
