// Form "RC72": notice of the actual amount of the refund. After a discounted
// refund is assessed, it tells the client what the CRA paid the discounter
// and what more the client is owed.
#include <algorithm>
#include <string>

#include "forms/formkit.h"

namespace qbl {
namespace {

// These helpers leave the line number empty and put the field on page 1; they are constexpr so
// that the table below can be as well.
constexpr FieldDef text(const char* name, const char* label) { return {name, FT_TEXT, label, "", 1}; }
constexpr FieldDef money(const char* name, const char* label) { return {name, FT_MONEY, label, "", 1}; }

// partA_line1 and partD_line1 have no calculation, and the discounter and signature fields have
// none either. The client fields, tax_year, partB_line1 and the two differences are worked out
// below.
constexpr FieldDef kFields[] = {
    headed("Client", text("client_name", "Client's name")),
    {"client_SIN", FT_SIN, "Client's social insurance number", "", 1},
    text("discounter_code", "Discounter's registration code"),
    text("client_address1", "Client's address"),
    text("client_address2", "Client's city and province"),
    {"tax_year", FT_YEAR, "Tax year", "", 1},

    headed("Discounter", text("discounter_name", "Discounter's name")),
    text("discounter_address1", "Discounter's address, line 1"),
    text("discounter_address2", "Discounter's address, line 2"),
    text("discounter_address3", "Discounter's address, line 3"),

    headed("Part A - Refund paid by the CRA", money("partA_line1", "Actual refund")),
    headed("Part B - Refund on the statement", money("partB_line1", "Refund of tax on form RC71")),
    headed("Part C - Excess", money("partC_line1", "Part A minus part B (if negative, enter 0)")),
    headed("Part D - Amount paid to the client", money("partD_line1", "Amount already paid")),
    headed("Part E - Amount still owed", money("partE_line1", "Part C minus part D (if negative, enter 0)")),

    headed("Signatures", text("discounter_name1", "Name of the discounter signing")),
    text("discounter_location1", "Place signed, line 1"),
    text("discounter_location2", "Place signed, line 2"),
    text("box10_year", "Date signed: year"),
    text("box10_month", "Date signed: month"),
    text("box10_day", "Date signed: day"),
};

class FormRC72 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // In the print runs only when the client is still owed something.
  int printNum() override { return field("partE_line1")->fieldValue().asNumber() != 0 ? 0 : -1; }

  void client_name_cal() {
    // The name comes from the RC71 copy of the client's name, not from ID. The blank is added only
    // when both parts are there, so a single name stands without a leading or trailing blank.
    const std::string first = ftext("client_first_name", "RC71"), last = ftext("client_last_name", "RC71");
    resultText(first.empty() || last.empty() ? first + last : first + " " + last);
  }
  void client_SIN_cal() { resultText(ftext("SIN", "ID")); }
  void client_address1_cal() { resultText(ftext("client_address1", "RC71")); }
  void client_address2_cal() { resultText(ftext("client_address2", "RC71")); }
  // A year reads as a number: stored back as its whole digits.
  void tax_year_cal() {
    // The cast drops any fraction, so 2017 is stored as "2017" without decimals. A year of zero,
    // as when none is given, becomes an empty text and not "0".
    const int year = static_cast<int>(fv("year", "RC71"));
    resultText(year == 0 ? std::string() : std::to_string(year));
  }
  void partB_line1_cal() { result(fv("line6505", "RC71")); }
  // Only an excess counts. An actual refund of 1,200 against 1,000 on the statement gives 200; an
  // actual refund of 900 gives 0, so a shortfall is never charged to the client.
  void partC_line1_cal() { result(std::max(fv("partA_line1") - fv("partB_line1"), 0.0)); }
  // This continues from part C: an excess of 200 with 150 already paid leaves 50 owed. Paying 200
  // or more gives 0, and the form then drops out of the print runs.
  void partE_line1_cal() { result(std::max(fv("partC_line1") - fv("partD_line1"), 0.0)); }
};

const CalcTable& FormRC72::calcTable() const {
  // Only the worked-out fields are listed. The table is static, so it is built on the first call
  // and then shared by every copy.
  static const CalcTable t = {
      CALC(FormRC72, client_name),     CALC(FormRC72, client_SIN),  CALC(FormRC72, client_address1),
      CALC(FormRC72, client_address2), CALC(FormRC72, tax_year),    CALC(FormRC72, partB_line1),
      CALC(FormRC72, partC_line1),     CALC(FormRC72, partE_line1),
  };
  return t;
}

class FormRC72s : public FormTypeOf<FormRC72> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // The sources mostly sit on RC71, so a change there has to travel here. The names must match
    // the fields of that form exactly, as they are plain texts that the compiler cannot check.
    for (const char* f : {"client_first_name", "client_last_name"}) add_field_src("client_name", f, "RC71");
    add_field_src("client_SIN", "SIN", "ID");
    add_field_src("client_address1", "client_address1", "RC71");
    add_field_src("client_address2", "client_address2", "RC71");
    add_field_src("tax_year", "year", "RC71");
    add_field_src("partB_line1", "line6505", "RC71");
    // These two links carry a change in the actual refund on through partC_line1 to partE_line1.
    for (const char* f : {"partA_line1", "partB_line1"}) add_field_src("partC_line1", f);
    for (const char* f : {"partC_line1", "partD_line1"}) add_field_src("partE_line1", f);
  }
};

}  // namespace

QBL_REGISTER_FORM("RC72", FormRC72s);

}  // namespace qbl
