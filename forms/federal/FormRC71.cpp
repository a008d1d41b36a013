// Form "RC71": the statement of a discounting transaction. The discounter
// (from the settings) buys the client's refund: part B gives the most the
// discounter may keep (15% of the first $300, 5% of the rest), parts D to F
// what the client got and what the discounter kept.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/preparer.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// These helpers are constexpr so that kFields can stay a compile-time table. Each puts its field
// on page 1.
constexpr FieldDef text(const char* name, const char* label) { return {name, FT_TEXT, label, "", 1}; }
constexpr FieldDef money(const char* name, const char* label, const char* line = "") {
  return {name, FT_MONEY, label, line, 1};
}
constexpr FieldDef typed(const char* name, int type, const char* label) { return {name, type, label, "", 1}; }

// Names are the keys that fv, field and add_field_src look up, and form RC72 reads several of them
// too, so a rename must be carried through all of those. Fields without a CALC entry below, such
// as line6505, line6507 and partD_line1 to partD_line5, are not worked out by this form.
constexpr FieldDef kFields[] = {
    headed("Part A - Discounter and client", {"year", FT_YEAR, "Tax year", "", 1, 0, -1, "2017"}),
    text("discounter_name", "Discounter's name"),
    text("discounter_address1", "Discounter's address, line 1"),
    text("discounter_address2", "Discounter's address, line 2"),
    text("discounter_address3", "Discounter's address, line 3"),
    text("discounter_code", "Discounter's registration code"),
    text("proprietor_name", "Name of the proprietor"),
    typed("discounter_telephone", FT_PHONE, "Discounter's telephone number"),
    text("client_first_name", "Client's first name"),
    text("client_last_name", "Client's last name"),
    text("client_address1", "Client's address"),
    text("client_address2", "Client's city and province"),
    typed("client_SIN", FT_SIN, "Client's social insurance number"),
    typed("client_telephone", FT_PHONE, "Client's telephone number"),

    headed("Part B - Most the discounter may keep", money("line6505", "Refund of tax", "6505")),
    money("partB_line1_1", "The refund, up to $300"),
    money("partB_line1", "85% of the amount above"),
    money("partB_line2_1", "The refund over $300"),
    money("partB_line2", "95% of the amount above"),
    money("partB_line3", "Least the client must be paid"),

    headed("Part C - Amount paid to the client", money("line6507", "Amount paid to the client", "6507")),

    headed("Part D - Goods and services bought with the refund", money("partD_line1", "Item 1")),
    money("partD_line2", "Item 2"),
    money("partD_line3", "Item 3"),
    money("partD_line4", "Item 4"),
    money("partD_line5", "Item 5"),
    money("partD_line6", "Total of items 1 to 5"),

    headed("Part E - Paid in cash", money("partE_line1", "Amount paid in cash")),
    headed("Part F - Discount", money("partF_line1", "Discount kept by the discounter")),

    headed("Part G - Signatures", text("discounter_name1", "Name of the discounter signing")),
    text("discounter_location1", "Place signed, line 1"),
    text("discounter_location2", "Place signed, line 2"),
    text("box13_year", "Date signed: year"),
    text("box13_month", "Date signed: month"),
    text("box13_day", "Date signed: day"),
    typed("line6509_year", FT_YEAR, "Date paid: year"),
    typed("line6509_month", FT_MONTH, "Date paid: month"),
    typed("line6509_day", FT_DAY, "Date paid: day"),
};

// The part B steps: 15% of the first $300 of the refund, 5% of the rest.
constexpr double kFirstPart = 300;
// Both shares are the client's side of the split, so they are one minus the discounter's 15% and
// 5%.
constexpr double kFirstShare = 0.85;
constexpr double kRestShare = 0.95;

// "a b" of two texts, without a blank when either is empty.
std::string joined(const std::string& a, const std::string& b) {
  // With one side empty, a + b is simply the other text, and with both empty it is an empty text,
  // so no stray blank can appear.
  if (a.empty() || b.empty()) return a + b;
  return a + " " + b;
}

class FormRC71 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // In the print runs only when the refund was discounted.
  int printNum() override { return field("partF_line1")->fieldValue().asNumber() != 0 ? 0 : -1; }

  void init_value() override {
    // The array below holds pointers into d, so d has to stay alive until the loop has copied the
    // texts out.
    const efile::DiscounterInfo d = efile::DiscounterInfo::load(eng());
    const std::pair<const char*, const std::string*> starts[] = {
        {"discounter_name", &d.discounterName},       {"discounter_code", &d.discounterCode},
        {"discounter_address1", &d.mailingAddress1}, {"discounter_address2", &d.mailingAddress2},
        {"discounter_address3", &d.mailingAddress3}, {"proprietor_name", &d.proprietorName},
        {"discounter_telephone", &d.discounterTelephone}};
    // These seven fields have no calculation, so the settings are only their starting values. The
    // result of field(name) is used without a check, so every name in the list must exist in
    // kFields.
    for (const auto& [name, value] : starts) field(name)->setFieldValue(*value);
  }

  void client_first_name_cal() { resultText(ftext("first_name", "ID")); }
  void client_last_name_cal() { resultText(ftext("last_name", "ID")); }
  void client_SIN_cal() { resultText(ftext("SIN", "ID")); }
  // Street, then "Box N", then "RR N", blank-separated.
  void client_address1_cal() {
    // Each part is added only when present. Street "12 Main St", box "40" and RR "2" give "12 Main
    // St Box 40 RR 2"; without a street the text starts at "Box 40".
    std::string s = ftext("street", "ID");
    if (const std::string box = ftext("PO_box", "ID"); !box.empty()) s = joined(s, "Box " + box);
    if (const std::string rr = ftext("RR", "ID"); !rr.empty()) s = joined(s, "RR " + rr);
    resultText(s);
  }
  void client_address2_cal() { resultText(joined(ftext("city", "ID"), ftext("prov", "ID"))); }
  // The number is tested as a value but copied as a text, so a telephone that reads as zero leaves
  // the field empty.
  void client_telephone_cal() { resultText(fv("telephone", "T1") != 0 ? ftext("telephone", "T1") : std::string()); }

  // Part B traced for a refund of 1,000: 300 x 0.85 = 255, then 700 x 0.95 = 665, so partB_line3
  // is 920 and the discounter may keep at most 80.
  void partB_line1_1_cal() { result(std::min(fv("line6505"), kFirstPart)); }
  void partB_line1_cal() { result(fv("partB_line1_1") * kFirstShare); }
  // The floor matters for refunds under 300: a refund of 200 gives 0 here and not -100, which
  // would otherwise lower the client's minimum.
  void partB_line2_1_cal() { result(std::max(fv("line6505") - kFirstPart, 0.0)); }
  void partB_line2_cal() { result(fv("partB_line2_1") * kRestShare); }
  // This ends the part B chain: no other calculation of the class reads partB_line3.
  void partB_line3_cal() { result(fv("partB_line1") + fv("partB_line2")); }
  void partD_line6_cal() {
    result(fv("partD_line1") + fv("partD_line2") + fv("partD_line3") + fv("partD_line4") + fv("partD_line5"));
  }
  // Cash is what remains of the payment after goods and services. With 920 paid and 200 of goods
  // it is 720. There is no floor, so goods above the payment give a negative amount.
  void partE_line1_cal() { result(fv("line6507") - fv("partD_line6")); }
  // The discount is taken from the two entered amounts, not from part B: 1,000 less 920 paid is
  // 80. A result of zero keeps the form out of the print runs.
  void partF_line1_cal() { result(fv("line6505") - fv("line6507")); }
};

const CalcTable& FormRC71::calcTable() const {
  // The table is built once, on the first call, and shared by all copies of the form. A new _cal
  // method needs its own entry here.
  static const CalcTable t = {
      CALC(FormRC71, client_first_name), CALC(FormRC71, client_last_name), CALC(FormRC71, client_SIN),
      CALC(FormRC71, client_address1),   CALC(FormRC71, client_address2),  CALC(FormRC71, client_telephone),
      CALC(FormRC71, partB_line1_1),     CALC(FormRC71, partB_line1),      CALC(FormRC71, partB_line2_1),
      CALC(FormRC71, partB_line2),       CALC(FormRC71, partB_line3),      CALC(FormRC71, partD_line6),
      CALC(FormRC71, partE_line1),       CALC(FormRC71, partF_line1),
  };
  return t;
}

class FormRC71s : public FormTypeOf<FormRC71> {
 public:
  using FormTypeOf::FormTypeOf;
  // Each source named here mirrors a value read by the matching _cal method. The two must be
  // changed together, or a line would not follow a change in what it reads.
  void add_cal_srcs() override {
    add_field_src("client_first_name", "first_name", "ID");
    add_field_src("client_last_name", "last_name", "ID");
    add_field_src("client_SIN", "SIN", "ID");
    // Repeated calls for one target add up, so the address follows a change in any one of its
    // parts.
    for (const char* f : {"street", "PO_box", "RR"}) add_field_src("client_address1", f, "ID");
    for (const char* f : {"city", "prov"}) add_field_src("client_address2", f, "ID");
    add_field_src("client_telephone", "telephone", "T1");
    add_field_src("partB_line1_1", "line6505");
    add_field_src("partB_line1", "partB_line1_1");
    add_field_src("partB_line2_1", "line6505");
    add_field_src("partB_line2", "partB_line2_1");
    for (const char* f : {"partB_line1", "partB_line2"}) add_field_src("partB_line3", f);
    for (const char* f : {"partD_line1", "partD_line2", "partD_line3", "partD_line4", "partD_line5"})
      add_field_src("partD_line6", f);
    for (const char* f : {"line6507", "partD_line6"}) add_field_src("partE_line1", f);
    for (const char* f : {"line6505", "line6507"}) add_field_src("partF_line1", f);
  }
};

}  // namespace

// The text "RC71" is the key by which RC72 finds these fields, so it cannot be changed on its own.
QBL_REGISTER_FORM("RC71", FormRC71s);

}  // namespace qbl
