// Form "T1273": harmonized AgriStability and AgriInvest statement A, the main
// farming operation of a farmstead in BC, MB, NB, NL, NS or YT. Statement A of
// the family with more data: the legal land location, the district, combined
// operations, disaster answers, contract numbers, line 9935 and the program
// sections 7 to 12, whose codes are checked as typed and whose descriptions
// come from the program code files. One copy; the return reads it as it reads
// "T1163".
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "forms/statements/agristatement.h"
#include "forms/statements/harmonizedsections.h"
#include "forms/statements/programcodes.h"

namespace qbl {
namespace {

using agri::findField;
using agri::insertAfter;
using agri::keep;
using agri::rowName;

constexpr agri::Variant kT1273{"T1273",
                               "T1273",
                               false,
                               true,
                               "Harmonized AgriStability and AgriInvest Programs Farming Activity",
                               "BC MB NB NS NL YT",
                               programcodes::kProvinceNotice.data()};

constexpr unsigned kIn = FF_INTERNAL;

FieldDef text(const char* name, const char* label, int page) {
  return {name, FT_TEXT, label, "", page, 0, -1, nullptr, kIn};
}
FieldDef yesNo(const char* group, const char* name, const char* label, int page) {
  return choice(group, text(name, label, page));
}

// Rows placed right before a field of the table (at the end when it is not there).
void insertBefore(std::vector<FieldDef>& t, std::string_view before, const std::vector<FieldDef>& rows) {
  auto at = std::find_if(t.begin(), t.end(), [&](const FieldDef& d) { return before == d.name; });
  t.insert(at, rows.begin(), rows.end());
}

// The family's row families of commodities, declared row by row (description,
// code, amount) as chart rows whose description is computed from the code.
// Purchase row 1 stays three plain fields.
void chartCommodities(std::vector<FieldDef>& t, const char* name, const char* code, const char* amount, int first,
                      int last) {
  std::vector<FieldDef> rows;
  for (int r = first; r <= last; ++r)
    for (const char* prefix : {name, code, amount}) {
      const std::string n = std::string(prefix) + std::to_string(r);
      FieldDef* d = findField(t, n);
      if (!d) continue;
      FieldDef row = *d;
      row.flags |= FF_CHART;
      if (std::string_view(prefix) == name) row.subType = ST_MARK;
      rows.push_back(row);
    }
  // In place of the family's first row, the rows moved there.
  const std::string firstName = std::string(name) + std::to_string(first);
  FieldDef* const anchor = findField(t, firstName);
  if (!anchor) return;
  const auto at = anchor - t.data();
  for (const FieldDef& row : rows) agri::removeField(t, row.name);
  t.insert(t.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(t.size())), rows.begin(), rows.end());
}

std::vector<FieldDef> buildTable() {
  std::vector<FieldDef> t = agri::statementAFields();
  chartCommodities(t, "commodity_sale", "commodity_sale_code", "commodity_sale_amount", 1, agri::kSaleRows);
  chartCommodities(t, "commodity_purchase", "commodity_purchase_code", "commodity_purchase_amount", 2,
                   agri::kPurchaseRows);
  // Purchase row 1's three plain fields come first.
  for (const char* n : {"commodity_purchase_code1", "commodity_purchase_amount1"}) {
    const FieldDef row = *findField(t, n);
    agri::removeField(t, n);
    insertAfter(t, n == std::string("commodity_purchase_code1") ? "commodity_purchase1" : "commodity_purchase_code1",
                {row});
  }

  // Page 1: the letters, the district, the location, combined operations.
  const FieldDef sin = *findField(t, "SIN");
  agri::removeField(t, "SIN");
  insertAfter(t, "contact_fax", {sin});
  insertAfter(t, "contact_person",
              {yesNo("letter2contact", "letter2contact_yes", "Send letters to the contact person? Yes", 1),
               yesNo("letter2contact", "letter2contact_no", "No", 1)});
  std::vector<FieldDef> page1 = {
      text("district_name", "District name", 1),
      text("district_number", "District number", 1),
      headed("Legal land location", text("quarter", "Quarter", 1)),
      text("section", "Section", 1),
      text("township", "Township", 1),
      text("range", "Range", 1),
      text("meridian", "Meridian", 1),
      yesNo("combined_operation", "combined_operation_yes", "Is this a combined operation? Yes", 1),
      yesNo("combined_operation", "combined_operation_no", "No", 1),
      text("no_longer_combin", "No longer combined", 1),
  };
  for (int r = 1; r <= 4; ++r)
    page1.push_back(text(rowName("other_PIN", r), keep("PIN of other operation " + std::to_string(r)), 1));
  for (int r = 1; r <= 4; ++r) {
    const char* group = rowName("combined_change", r);
    page1.push_back(yesNo(group, rowName("add", r), keep("Add operation " + std::to_string(r)), 1));
    page1.push_back(yesNo(group, rowName("remove", r), keep("Remove operation " + std::to_string(r)), 1));
  }
  page1.push_back(text("receipts", "Receipts", 1));
  for (int r = 1; r <= 5; ++r)
    page1.push_back(text(rowName("other_detail", r), keep("Further details " + std::to_string(r)), 1));
  insertAfter(t, "public_no", page1);

  // Pages 2 to 4: the operation number, entered once and shown again.
  if (FieldDef* farm = findField(t, "farm_name")) farm->heading = nullptr;
  insertBefore(t, "farm_name", {headed("Farm identification", text("operation_number2", "Operation number", 2))});
  std::vector<FieldDef> prtText, prtAmount;
  for (int r = 1; r <= agri::kOtherIncomeRows; ++r) {
    // Further columns of the other-income table.
    const std::string row = "Other farming income " + std::to_string(r);
    prtText.push_back(inGrid("other_farming_income", text(keep("other_farming_income" + std::to_string(r) + "prt"),
                                                          keep(row + ": further description"), 2)));
    prtAmount.push_back(inGrid("other_farming_income",
                               {keep("other_farming_income_amount" + std::to_string(r) + "prt"), FT_MONEY,
                                keep(row + ": further amount"), "", 2, ST_OWN_DECIMALS, 0, nullptr, kIn}));
  }
  insertAfter(t, "other_farming_income5", prtText);
  insertAfter(t, "other_farming_income_amount5", prtAmount);
  insertAfter(t, "gross_farming_income", {text("operation_number3", "Operation number", 3)});
  insertAfter(t, "total_expenses",
              {text("operation_number4", "Operation number", 4),
               {"PIN4", FT_PIN, "Participant identification number (PIN)", "", 4, 0, -1, nullptr, kIn}});

  harmonized::applyHarmonizedEdits(t, harmonized::kSectionsA);
  return t;
}

class FormT1273 : public harmonized::HarmonizedStatement {
 public:
  explicit FormT1273(FormBase& parent) : HarmonizedStatement(parent, kT1273, harmonized::kSectionsA) {}
  std::span<const FieldDef> fieldTable() const override {
    static const std::vector<FieldDef> t = buildTable();
    return t;
  }
};

class FormT1273s : public harmonized::HarmonizedStatementsOf<FormT1273> {
 public:
  FormT1273s(Taxpayer& t, std::string_view name, std::string_view number)
      : HarmonizedStatementsOf(t, name, number, kT1273, harmonized::kSectionsA) {}
};

}  // namespace

QBL_REGISTER_FORM("T1273", FormT1273s);

}  // namespace qbl
