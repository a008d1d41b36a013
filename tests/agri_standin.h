// Stand-in copies of the four AgriStability statements ("T1163", "T1164",
// "T1273", "T1274") holding just the fields their by-name accessors, their
// maps and their financial data read; for tests apart from the forms'
// calculations. Sections 7 and 8 hold 15 rows, as "T1274" does.
#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/formbase.h"
#include "engine/formsfd.h"

namespace qbl::testkit {

// Builds one field table and puts it behind every copy of the four statements, so by-name lookups
// find their fields without the real forms. AgriType makes the copies; each AgriCopy answers
// fieldTable() with a view of the shared table and names one sale row and one purchase row out of
// it. The table is filled on the first call and then lives until the program ends, which keeps the
// views valid. agriForm() tells which form names these copies stand in for.
inline const std::vector<FieldDef>& agriFields() {
  static const std::vector<FieldDef> fields = [] {
    // The table entries are given c_str() pointers, so the strings need a home that outlasts this
    // lambda. A deque leaves its existing elements in place when it grows at the end; a vector
    // would move them, and short strings kept inside the string object would change address.
    static std::deque<std::string> names;
    auto keep = [](std::string s) { return names.emplace_back(std::move(s)).c_str(); };
    std::vector<FieldDef> f;
    // dec is assigned for each entry, -1 where the caller names no number of decimals.
    auto add = [&](const std::string& name, int type, int dec = -1) {
      FieldDef d{keep(name), type, "", "", 1};
      d.dec = dec;
      f.push_back(d);
    };
    for (const char* t :
         {"netfile", "CAIS", "business_number", "partnership_number", "farm_name", "address", "postal_code",
          "method_of_accounting", "sole_proprietorship", "partnership", "last_year_farming_yes",
          "last_year_farming_no", "cycle_once_yes", "cycle_once_no", "disaster_yes", "disaster_no", "public_yes",
          "public_no", "member_of_feeder_association", "corp_share_landlord", "corp_share_tenant", "contact_person",
          "contact_first_name", "contact_last_name", "contact_business_name", "contact_address", "contact_province",
          "contact_postal_code", "letter2contact_yes", "letter2contact_no", "district_name", "district_number",
          "meridian", "quarter", "range", "section", "township", "combined_operation_yes", "combined_operation_no",
          "receipts", "disaster_decrease_crops_yes", "disaster_decrease_crops_no", "disaster_decrease_livestock_yes",
          "disaster_decrease_livestock_no"})
      add(t, FT_TEXT);
    for (const char* p : {"telephone_night", "fax", "contact_telephone_day", "contact_fax"}) add(p, FT_PHONE);
    add("fiscal_from_year", FT_YEAR);
    add("fiscal_to_year", FT_YEAR);
    add("fiscal_from_month", FT_MONTH);
    add("fiscal_to_month", FT_MONTH);
    add("fiscal_from_day", FT_DAY);
    add("fiscal_to_day", FT_DAY);
    add("number_of_years_farm", FT_NUMBER, 0);
    add("your_share", FT_PERCENT, 4);
    // Five fields for each n: n = 3 gives partner3_first_name, partner3_last_name,
    // corporation3_name, partner3_share and partner3_PIN, so 40 fields in all.
    for (int n = 1; n <= 8; ++n) {
      const std::string k = std::to_string(n);
      add("partner" + k + "_first_name", FT_TEXT);
      add("partner" + k + "_last_name", FT_TEXT);
      add("corporation" + k + "_name", FT_TEXT);
      add("partner" + k + "_share", FT_PERCENT, 4);
      add("partner" + k + "_PIN", FT_TEXT);
    }
    // The number goes on the end and the three names alternate: other_PIN1, add1, remove1,
    // other_PIN2 and so on to remove4.
    for (int n = 1; n <= 4; ++n)
      for (const char* t : {"other_PIN", "add", "remove"}) add(t + std::to_string(n), FT_TEXT);
    for (int n = 1; n <= 5; ++n) add("other_detail" + std::to_string(n), FT_TEXT);
    for (int n = 1; n <= 6; ++n) add("contract_number" + std::to_string(n), FT_TEXT);
    for (const char* m : {"line9959", "line9969", "line9944", "line9946", "line9950", "line9960",
                          "commodity_sale_amount1", "commodity_purchase_amount1"})
      add(m, FT_MONEY);
    // Row 1 is the one commodity row in the table. These two codes and the two amounts above must
    // keep the names that AgriCopy's add_commodity methods spell out.
    add("commodity_sale_code1", FT_NUMBER, 0);
    add("commodity_purchase_code1", FT_NUMBER, 0);
    // Sections 7 and 8 hold 15 rows here, as T1274 does.
    for (int n = 1; n <= 15; ++n) {
      // Ten fields a row, three of section 7 and seven of section 8, so 150 over the 15 rows. The
      // section 8 price carries three decimals while the section 7 price keeps the default.
      const std::string k = std::to_string(n);
      add("section7_code" + k, FT_TEXT);
      add("section7_ending_inventory" + k, FT_NUMBER, 3);
      add("section7_endofyear_price" + k, FT_MONEY);
      add("section8_code" + k, FT_TEXT);
      add("section8_unit" + k, FT_TEXT);
      for (const char* q : {"section8_acres", "section8_unseedable_acres", "section8_quantity_produced",
                            "section8_ending_inventory"})
        add(q + k, FT_NUMBER, 3);
      add("section8_endofyear_price" + k, FT_MONEY, 3);
    }
    // Acreages entered once per form, so their names take no row number.
    for (const char* a : {"section8_summerfallow_acres", "section8_pasture_acres", "section8_wasteland_acres"})
      add(a, FT_NUMBER, 3);
    // The numbers are part of the field names and neither run on nor stand in order: 104 gives
    // section9_line104, and there is no section9_line107.
    for (int line : {104, 123, 145, 105, 106, 125, 124, 141, 142, 113, 108, 109, 143, 144})
      add("section9_line" + std::to_string(line), FT_NUMBER, 3);
    for (int n = 1; n <= 6; ++n) {
      add("section9_code" + std::to_string(n), FT_TEXT);
      add("section9_number" + std::to_string(n), FT_NUMBER, 3);
    }
    // Each n adds a code and its amount for three sections: n = 2 gives section10_code2 with
    // section10_endofyear_amount2, then the pairs of sections 11 and 12. That makes 48 fields.
    for (int n = 1; n <= 8; ++n)
      for (const auto& [code, amount] : {std::pair{"section10_code", "section10_endofyear_amount"},
                                         std::pair{"section11_code", "section11_ending_receivable"},
                                         std::pair{"section12_code", "section12_endofyear_amount"}}) {
        add(code + std::to_string(n), FT_TEXT);
        add(amount + std::to_string(n), FT_MONEY);
      }
    return f;
  }();
  return fields;
}

// With one commodity sale row and one purchase row.
class AgriCopy : public FormDataSFD {
 public:
  using FormDataSFD::FormDataSFD;
  std::span<const FieldDef> fieldTable() const override { return agriFields(); }
  void add_commodity_sale_fields() override {
    // Back to zero before the row is added, so a repeated call does not count on from the last
    // one.
    commoditySaleCount = 0;
    // The names in parentheses are fields of agriFields(); a rename there has to be made here too.
    add_commodity_sale_field("(commodity_sale_code1)", "$", "(commodity_sale_amount1)");
  }
  void add_commodity_purchase_fields() override {
    commodityPurchaseCount = 0;
    add_commodity_purchase_field("(commodity_purchase_code1)", "$", "(commodity_purchase_amount1)");
  }
};

class AgriType : public FormBase {
 public:
  using FormBase::FormBase;
  // The new copy is tied to this type through the inherited constructor, and the caller owns it.
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<AgriCopy>(*this); }
};

// Matches the whole name, case included: "T1273" passes, "t1273" and "T1273A" do not.
inline bool agriForm(std::string_view name) {
  return name == "T1163" || name == "T1164" || name == "T1273" || name == "T1274";
}

}  // namespace qbl::testkit
