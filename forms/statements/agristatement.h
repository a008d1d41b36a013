// The AgriStability and AgriInvest statements as one family: statement A of
// the main farming operation ("T1163", harmonized "T1273") and statement B of
// each further one ("T1164", harmonized "T1274"). Statement A is the model;
// a variant row says what a form changes, and a form's copy class derives
// from AgriStatement to add its own fields, rules and calculations.
//
//   // the field table: statement A's, edited where the form differs
//   std::vector<FieldDef> t = agri::statementAFields();
//   agri::insertAfter(t, "line9829", {money line9935 ...});
//   // the copy: the family's calculations, the form's own first (they win)
//   const CalcTable& calcTable() const override {
//     static const CalcTable t = agri::familyCalcTable(CALC(FormT1273, line_b), ...);
//     return t;
//   }
//   // the form type: the family's links, then the form's own
//   void add_internal_srcs() override { AgriStatements::add_internal_srcs(); links(...); }
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/formsfd.h"
#include "forms/formkit.h"
#include "forms/statements/farmloss.h"

namespace qbl::agri {

// ---------------------------------------------------------------- variants

struct Variant {
  const char* form;       // "T1163"
  const char* first;      // statement A of the family: "T1163" or "T1273" (itself for statement A)
  bool statementB;        // a further operation: many copies, reads statement A's copy 0
  bool harmonized;        // "T1273", "T1274"
  const char* title;      // the form type's alias
  // The program's provinces of the main farmstead: any other stored one makes
  // every entry remind (blank-separated codes).
  const char* provinces;
  const char* reminder;   // the reminder's two lines
};

inline constexpr const char* kReminder =
    "Designate your province/territory of main farmstead.\n"
    "If your province/territory of main farmstead is BC, MB, NB, NS, NL or YT, use form T1273 instead of T1163.";

inline constexpr Variant kT1163{"T1163", "T1163", false, false, "AgriStability and AgriInvest Programs Farming Activity",
                                "AB ON PE SK", kReminder};
inline constexpr Variant kT1164{"T1164", "T1163", true, false,
                                "Additional AgriStability and AgriInvest Programs Farming Activity", "AB ON PE SK",
                                kReminder};

// ---------------------------------------------------------------- field tables

// Statement A's fields in declaration order: the eager ones (no FF_INTERNAL)
// and the lazy ones. Names and labels made here live for the run.
std::vector<FieldDef> statementAFields();
// Statement B's: statement A's without the participant and contact fields,
// the pages moved down by one, "operation_number2..4" and "netfile1".
std::vector<FieldDef> statementBFields();

// Table edits for a form that differs from the model. A name that is not in
// the table changes nothing (and insertAfter appends at the end).
void insertAfter(std::vector<FieldDef>& t, std::string_view after, std::initializer_list<FieldDef> rows);
void insertAfter(std::vector<FieldDef>& t, std::string_view after, const std::vector<FieldDef>& rows);
void replaceField(std::vector<FieldDef>& t, const FieldDef& row);  // by the row's name
void removeField(std::vector<FieldDef>& t, std::string_view name);
FieldDef* findField(std::vector<FieldDef>& t, std::string_view name);
// A name or label made at run time, kept for the run.
const char* keep(std::string text);
// "prefix" followed by the row number, kept for the run.
const char* rowName(std::string_view prefix, int row);

// Row counts of the families every statement has.
inline constexpr int kSaleRows = 29;
inline constexpr int kPurchaseRows = 14;
inline constexpr int kOtherIncomeRows = 5;
inline constexpr int kOtherExpenseFirst = 2;  // the further non-allowable rows are 2..15
inline constexpr int kOtherExpenseLast = 15;
inline constexpr int kPartners = 8;

// ---------------------------------------------------------------- the copy

class AgriStatement : public FormDataSFD {
 public:
  AgriStatement(FormBase& parent, const Variant& v) : FormDataSFD(parent), variant(v) {}
  const Variant& variant;

  std::span<const FieldDef> fieldTable() const override;  // the variant's table (statement A or B)
  const CalcTable& calcTable() const override;            // familyCalcTable() alone
  void add_fields() override;
  void add_netfile_fields() override;           // the 75 rows
  void add_commodity_sale_fields() override;    // 29 rows
  void add_commodity_purchase_fields() override;  // 14 rows
  void init_value() override;
  bool form_validate(FieldData& f) override;  // the province reminder; always accepts
  int printNum() override;
  void Form_Change(FieldData& f) override;    // exclusive pairs, child coupling

  // Whether the copy's stored province of the main farmstead is one of the variant's.
  bool provinceKnown() const;

  // ---- calculations (virtual where a variant computes differently)
  bool ticked(std::string_view box) const { return !ftext(box).empty(); }
  char lossKind() const;
  double chosenIncome() const;  // line9946, or the reconciled T1139 line

  void first_name_cal();
  void last_name_cal();
  void SIN_cal();
  void your_first_name_cal();
  void your_last_name_cal();
  virtual void your_PIN_cal();
  void capitalGain_deduction_cal();
  void contact_address1_cal();
  void contact_address2_cal();
  void line9950_cal();
  void line9600_cal();
  void farming_income_totalB_cal();
  void summary_of_income_totalA_cal();
  void summary_of_income_totalB_cal();
  void gross_farming_income_cal();
  void line9959_cal();
  void line9960_cal();
  void allowable_expenses_totalD_cal();
  void line9819_cal();
  void line9829_cal();
  void line9936_cal();
  void line9896_cal();
  virtual void non_allowable_expenses_totalE_cal();
  void summary_of_expenses_totalC_cal();
  void summary_of_expenses_totalD_cal();
  void summary_of_expenses_totalE_cal();
  void total_expenses_cal();
  void line9968_cal();
  void line9969_cal();
  void subtotal1_cal();
  void subtotal2_cal();
  void inventory_adjustment_total_cal();
  void inventory_adjustment_total_1_cal();
  void line_a_cal();
  virtual void line_b_cal();
  void line9944_cal();
  void line9934_cal();
  void subtotal3_cal();
  void line9946_cal();
  void net_income_cal();
  void line141_cal();
  void only_income_cal();
  void earnedIncome_cal();
  void line5495_cal();
  virtual void netfile_cal();
  // Statement B only.
  void netfile1_cal();
  void province_of_main_farmstead_cal();
  void operation_number3_cal();
  void operation_number4_cal();

  // Whether any of the filed amounts is not 0 (statement A's netfile rule).
  bool hasAmounts() const;
};

// The family's calculation entries.
inline constexpr std::size_t kFamilyCalcCount = 49;
const std::array<CalcEntry, kFamilyCalcCount>& familyCalcEntries();

// A copy class's table: its own entries first (an own entry of a family name
// replaces the family's), then the family's.
template <class... Own>
CalcTable familyCalcTable(Own... own) {
  const auto& common = familyCalcEntries();
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return CalcTable{own..., common[I]...};
  }(std::make_index_sequence<kFamilyCalcCount>{});
}

// ---------------------------------------------------------------- the form type

class AgriStatements : public FormBase {
 public:
  AgriStatements(Taxpayer& t, std::string_view name, std::string_view number, const Variant& v);
  const Variant& variant;
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override;       // the eager links, then the lazy ones when not lazy
  void add_internal_srcs() override;  // the lazy links (statement B's changes included)
};

// The form type of a copy class Copy(FormBase&).
template <class Copy>
class AgriStatementsOf : public AgriStatements {
 public:
  AgriStatementsOf(Taxpayer& t, std::string_view name, std::string_view number, const Variant& v)
      : AgriStatements(t, name, number, v) {}
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Copy>(*this); }
};

}  // namespace qbl::agri
