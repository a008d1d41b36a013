// Sections 7 to 12 of the harmonized AgriStability statements: inventory,
// crop production, productive capacity, coded end-of-year amounts and
// receivables, keyed by program codes. Statement A ("T1273") holds 50 rows of
// sections 7 and 8 and computes the rows' descriptions from the codes;
// statement B ("T1274") holds 15 and has its descriptions entered. Both
// check codes as they are typed, zero the ending inventory of a perishable
// crop and set `CAIS` when a counted entry asks e-filing for a second record.
// The code rules themselves are programcodes.h's.
//
// Both statements are the AgriStability family's statements A and B (agristatement.h)
// with the differences below: a form's copy class derives from
// HarmonizedStatement and edits the family's table with applyHarmonizedEdits
// and its own few rows.
#pragma once

#include <string_view>
#include <vector>

#include "engine/formbase.h"
#include "engine/formdata.h"
#include "forms/statements/agristatement.h"

namespace qbl::harmonized {

struct SectionLayout {
  int inventoryRows;         // rows of sections 7 and 8
  int page;                  // page of rows 1 to 15 and of sections 9 to 12
  int section7MorePage = 0;  // page of section 7 from row 16 (0: no more rows)
  int section8MorePage = 0;
  bool statementA = true;    // descriptions computed from the codes, every row in a chart
};

inline constexpr SectionLayout kSectionsA{
    .inventoryRows = 50, .page = 5, .section7MorePage = 6, .section8MorePage = 7, .statementA = true};
inline constexpr SectionLayout kSectionsB{.inventoryRows = 15, .page = 4, .statementA = false};

inline constexpr int kFirstPageRows = 15;
inline constexpr int kCapacityRows = 6;
inline constexpr int kCodedRows = 8;

// The fixed lines of section 9, in declaration order.
inline constexpr const char* kCapacityLines[] = {
    "section9_line104", "section9_line123", "section9_line145", "section9_line105", "section9_line106",
    "section9_line125", "section9_line124", "section9_line141", "section9_line142", "section9_line113",
    "section9_line108", "section9_line109", "section9_line143", "section9_line144"};

// The section rows on the layout's page: sections 7 and 8 rows 1 to 15,
// section 8's three acreages, section 9, then sections 10 to 12 a row of all
// three at a time.
void appendSectionRows(std::vector<FieldDef>& t, const SectionLayout& l, unsigned flags);
// Sections 7 and 8 from row 16 on, each on its own page (statement A only).
void appendMoreInventoryRows(std::vector<FieldDef>& t, const SectionLayout& l, unsigned flags);

// The links of the copy being declared: `CAIS` from `netfile` and every
// counted entry the copy holds; for statement A also the description rows
// (commodity sales and purchases included) from their codes.
void declareSectionLinks(FormBase& type, const SectionLayout& l);

// `CAIS_cal`: "3" when the copy is filed and a counted entry is not zero.
void caisCal(FormData& c);
// The row method of every description or unit computed from a code: the
// prefix is the field being computed's.
void codeTextCal(FormData& c, int row);

// The rule check of an entry (form_validate): the province notice, then the
// code rules. Shows its own messages; false refuses.
bool validateEntry(FormData& c, FieldData& f);
// The perishable side effect of a change (Form_Change): a section-8 code that
// is perishable sets its row's ending inventory to "0". Reads the changed
// field's own text.
void zeroPerishableInventory(FormData& c, FieldData& f);

// ---------------------------------------------------------------- the harmonized statements

// What both harmonized statements change in the family's table: `CAIS`, the
// contract numbers, line 9935, the purchase row 1 of a point-of-sale
// adjustment, the partners' further texts, the program page (operation
// number, PIN, disaster answers, sections) and the period flags moved to it.
// Statement-specific edits are the forms' own.
void applyHarmonizedEdits(std::vector<FieldDef>& t, const SectionLayout& l);

// A harmonized statement copy: the family's copy with the harmonized
// differences; the form gives its own field table.
class HarmonizedStatement : public agri::AgriStatement {
 public:
  HarmonizedStatement(FormBase& parent, const agri::Variant& v, const SectionLayout& l)
      : AgriStatement(parent, v), layout(l) {}
  const SectionLayout& layout;

  const CalcTable& calcTable() const override;
  void add_netfile_fields() override;             // the family's rows with line 9935
  void add_commodity_sale_fields() override;      // statement B: the total's row first
  void add_commodity_purchase_fields() override;  // statement B: the total's row first
  void init_value() override;
  bool form_validate(FieldData& f) override;  // the program-code rules
  void Form_Change(FieldData& f) override;    // the family's, then the perishable rule

  // The partnership share, or the whole when there is none.
  void line_b_cal() override;
  // The family's total E with line 9935.
  void non_allowable_expenses_totalE_cal() override;
  // Statement A's PIN: the copy's own on statement A, statement A's on B.
  void statementPin_cal();
  void operation_number5_cal() { resultText(ftext("operation_number2")); }
  void operation_num_cal() { resultText(ftext("operation_num2")); }
};

// The form type: the family's links with the harmonized ones.
class HarmonizedStatements : public agri::AgriStatements {
 public:
  HarmonizedStatements(Taxpayer& t, std::string_view name, std::string_view number, const agri::Variant& v,
                       const SectionLayout& l)
      : AgriStatements(t, name, number, v), layout(l) {}
  const SectionLayout& layout;
  void add_internal_srcs() override;
};

template <class Copy>
class HarmonizedStatementsOf : public HarmonizedStatements {
 public:
  using HarmonizedStatements::HarmonizedStatements;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Copy>(*this); }
};

}  // namespace qbl::harmonized
