// A statement copy holding just the fields the financial-data rows and the
// by-name accessors read, its rows filled as the statements fill theirs; for
// tests of the rows, the accessors and their readers apart from any one form's
// calculations. `netfile` is a plain entry here.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/formbase.h"
#include "engine/formsfd.h"
#include "forms/statements/statementdata.h"

namespace qbl::testkit {

inline const std::vector<FieldDef>& statementFields() {
  static const std::vector<FieldDef> fields = [] {
    static std::deque<std::string> names;  // the table's names live as long as it
    // A deque does not move its elements when it grows at the end, so the pointers handed out
    // earlier stay good. In a vector, growth would move the strings, and a short one keeps its
    // characters inside the object, leaving the table with dangling names.
    auto keep = [](std::string s) { return names.emplace_back(std::move(s)).c_str(); };
    std::vector<FieldDef> f;
    for (const char* box : {"netfile", "part1", "part2", "accounting_method_cash", "accounting_method_accrual",
                            "last_year_business_yes", "last_year_business_no", "business_name", "business_address",
                            "city", "postal_code", "url1", "url2", "url3", "url4", "url5", "business_number",
                            "partnership_id_number", "tax_shelter_id_number"})
      f.push_back({box, FT_TEXT, "", "", 1});
    for (const char* y : {"fiscal_from_year", "fiscal_to_year"}) f.push_back({y, FT_YEAR, "", "", 1});
    for (const char* m : {"fiscal_from_month", "fiscal_to_month"}) f.push_back({m, FT_MONTH, "", "", 1});
    for (const char* d : {"fiscal_from_day", "fiscal_to_day"}) f.push_back({d, FT_DAY, "", "", 1});
    for (const char* code : {"commodity_sale_code1", "commodity_sale_code2", "commodity_purchase_code1"})
      f.push_back({code, FT_NUMBER, "", "", 1, 0, 0});
    for (const char* amount : {"commodity_sale_amount1", "commodity_sale_amount2", "commodity_purchase_amount1"})
      f.push_back({amount, FT_MONEY, "", "", 1});
    f.push_back({"percentage_of_partnership", FT_PERCENT, "", "", 1, 0, 4});
    f.push_back({"website_number", FT_NUMBER, "", "", 1, 0, 0});
    f.push_back({"website_percentage", FT_PERCENT, "", "", 1, 0, 0});
    for (int n = 1; n <= 8; ++n) {
      const std::string p = "partner" + std::to_string(n);
      f.push_back({keep(p + "_first_name"), FT_TEXT, "", "", 1});
      f.push_back({keep(p + "_last_name"), FT_TEXT, "", "", 1});
      f.push_back({keep(p + "_percentage"), FT_PERCENT, "", "", 1, 0, 4});
    }
    // The three forms can list the same row code, and a field name must appear once in the table.
    // The first form to list a code places its field: one found under both T2125 and T777 is added
    // in the T2125 pass and skipped in the next.
    std::vector<std::string> seen;
    for (const char* form : {"T2125", "T777", "TL2"})
      for (const statements::FinancialRow& r : statements::financialRows(form)) {
        const std::string line = "line" + std::string(r.code);
        if (std::find(seen.begin(), seen.end(), line) != seen.end()) continue;
        seen.push_back(line);
        f.push_back({keep(line), FT_MONEY, "", "", 1, ST_NEGATIVE, 0});
      }
    return f;
  }();
  return fields;
}

class StatementCopy : public FormDataSFD {
 public:
  using FormDataSFD::FormDataSFD;
  std::span<const FieldDef> fieldTable() const override { return statementFields(); }
  void add_netfile_fields() override { statements::addFinancialRows(*this); }
};

// With commodity tables: two sales, one purchase.
class CommodityCopy : public StatementCopy {
 public:
  using StatementCopy::StatementCopy;
  void add_commodity_sale_fields() override {
    // Back to zero before the adds, so a repeated call does not count on from the last one. The
    // names in parentheses must match fields of the table above.
    commoditySaleCount = 0;
    add_commodity_sale_field("(commodity_sale_code1)", "$", "(commodity_sale_amount1)");
    add_commodity_sale_field("(commodity_sale_code2)", "$", "(commodity_sale_amount2)");
  }
  void add_commodity_purchase_fields() override {
    commodityPurchaseCount = 0;
    add_commodity_purchase_field("(commodity_purchase_code1)", "$", "(commodity_purchase_amount1)");
  }
};

class StatementType : public FormBase {
 public:
  StatementType(Taxpayer& t, std::string name, bool commodities = false)
      : FormBase(t, std::move(name)), commodities_(commodities) {}
  // The flag is fixed when the type is built, so all copies of one StatementType are of the same
  // class. Each copy is tied to this type by reference, and the caller owns it.
  std::unique_ptr<FormData> newCopy() override {
    if (commodities_) return std::make_unique<CommodityCopy>(*this);
    return std::make_unique<StatementCopy>(*this);
  }

 private:
  bool commodities_;
};

}  // namespace qbl::testkit
