/*
 * Builds the fields, links and calculations of two harmonized statements, A and B, which share one
 * class and differ by a SectionLayout. applyHarmonizedEdits reworks the farming family's field
 * table around named anchors, then appends the program page with sections 7 to 12.
 * add_internal_srcs declares what computed fields read and looks section names up in the engine's
 * calculation copy, so those fields must exist by then. calcTable picks the hooks by statement;
 * the coded descriptions share codeTextCal, which finds its code column from the name of the field
 * being computed.
 */
#include "forms/statements/harmonizedsections.h"

#include <deque>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/fieldstore.h"
#include "forms/statements/programcodes.h"

namespace qbl::harmonized {

namespace {

// Names and labels made here live as long as the tables holding them.
const char* keep(std::string s) {
  static std::deque<std::string> texts;  // never moved
  return texts.emplace_back(std::move(s)).c_str();
}
const char* numbered(std::string_view prefix, int n) { return keep(std::string(prefix) + std::to_string(n)); }

// A cell of one row: `chart` marks the row families a row method computes.
struct Cell {
  const char* prefix;
  int type;
  const char* label;
  int subType = 0;
  int dec = -1;
};

FieldDef cellOf(const Cell& c, int row, int page, bool chart, unsigned flags, const char* grid) {
  FieldDef d{numbered(c.prefix, row), c.type, c.label, "", page, c.subType, c.dec, nullptr,
             flags | (chart ? FF_CHART : FF_NONE)};
  return inGrid(grid, d);
}

// Both statements take statement A's decimals: quantities to the thousandth,
// prices to the cent, amounts in whole dollars.
constexpr Cell kSection7[] = {
    {"section7_code", FT_TEXT, "Inventory code"},
    {"section7_description", FT_TEXT, "Description"},
    {"section7_ending_inventory", FT_NUMBER, "Ending inventory quantity", 0, 3},
    {"section7_endofyear_price", FT_MONEY, "End-of-year price"},
};
constexpr Cell kSection8[] = {
    {"section8_code", FT_TEXT, "Inventory code"},
    {"section8_crop", FT_TEXT, "Crop"},
    {"section8_unit", FT_TEXT, "Unit"},
    {"section8_acres", FT_NUMBER, "Acres", 0, 3},
    {"section8_unseedable_acres", FT_NUMBER, "Unseedable acres", 0, 3},
    {"section8_quantity_produced", FT_NUMBER, "Quantity produced", 0, 3},
    {"section8_ending_inventory", FT_NUMBER, "Ending inventory quantity", 0, 3},
    {"section8_endofyear_price", FT_MONEY, "End-of-year price"},
};
constexpr Cell kSection9[] = {
    {"section9_code", FT_TEXT, "Code"},
    {"section9_description", FT_TEXT, "Description"},
    {"section9_unit", FT_TEXT, "Unit"},
    {"section9_number", FT_NUMBER, "Number", 0, 3},
};
// Sections 10 to 12; the description's subtype is set per statement.
constexpr Cell kSection10[] = {
    {"section10_code", FT_TEXT, "Code"},
    {"section10_description", FT_TEXT, "Description"},
    {"section10_endofyear_amount", FT_MONEY, "End-of-year amount", ST_OWN_DECIMALS, 0},
};
// This array and its two neighbours must hold three cells each, because appendCodedRow takes an
// array of exactly three. That function also tests for the name section11_code and the ending
// _description, so renaming a cell can change how it is built.
constexpr Cell kSection11[] = {
    {"section11_code", FT_TEXT, "Code"},
    {"section11_description", FT_TEXT, "Description"},
    {"section11_ending_receivable", FT_MONEY, "Ending receivable", ST_OWN_DECIMALS, 0},
};
constexpr Cell kSection12[] = {
    {"section12_code", FT_TEXT, "Code"},
    {"section12_description", FT_TEXT, "Description"},
    {"section12_endofyear_amount", FT_MONEY, "End-of-year amount", ST_OWN_DECIMALS, 0},
};

constexpr const char* kSingleAcreages[][2] = {
    {"section8_summerfallow_acres", "Summerfallow acres"},
    {"section8_pasture_acres", "Pasture acres"},
    {"section8_wasteland_acres", "Wasteland acres"},
};
// Paired by position with kCapacityLines, whose length bounds the loop in appendSectionRows: a
// line added there needs its label at the same place here, or the loop reads past the end of this
// array.
constexpr const char* kCapacityLabels[] = {
    "Line 104", "Line 123", "Line 145", "Line 105", "Line 106", "Line 125", "Line 124",
    "Line 141", "Line 142", "Line 113", "Line 108", "Line 109", "Line 143", "Line 144"};

template <std::size_t N>
void appendRows(std::vector<FieldDef>& t, const Cell (&cells)[N], int from, int to, int page, bool chart,
                unsigned flags, const char* grid, const char* heading) {
  for (int r = from; r <= to; ++r)
    for (const Cell& c : cells) {
      FieldDef d = cellOf(c, r, page, chart, flags, grid);
      // The first cell is recognised by its address, which works because the loop variable is a
      // reference; a copy would not match and the heading would be lost.
      if (heading && r == from && &c == &cells[0]) d = headed(heading, d);
      t.push_back(d);
    }
}

// A coded row of sections 10 to 12: statement A shows its descriptions as
// free text and keeps every cell in a chart; statement B only the section-11 code.
void appendCodedRow(std::vector<FieldDef>& t, const Cell (&cells)[3], int row, const SectionLayout& l,
                    unsigned flags, const char* heading) {
  for (const Cell& c : cells) {
    const std::string_view prefix = c.prefix;
    const bool chart = l.statementA || prefix == "section11_code";
    // Sections 10, 11 and 12 share this one grid name, so a row of the grid is nine cells wide.
    FieldDef d = cellOf(c, row, l.page, chart, flags, "section10_12");
    // Statement A computes these descriptions from the code through codeTextCal; statement B
    // enters them and keeps the subtype of the cell table.
    if (l.statementA && prefix.ends_with("_description")) d.subType = ST_MARK;
    if (prefix == "section11_code" && row == 1) d.start = "";  // a value of the form definition
    if (heading && &c == &cells[0]) d = headed(heading, d);
    t.push_back(d);
  }
}

std::string textOf(const FormData& c, std::string_view name) {
  const FieldData* f = c.fieldDatas.find(name);
  return f ? f->value : std::string();
}

}  // namespace

void appendSectionRows(std::vector<FieldDef>& t, const SectionLayout& l, unsigned flags) {
  // Rows past kFirstPageRows are left for appendMoreInventoryRows, which runs later and puts them
  // on their own pages; a layout with fewer rows stops at its own count.
  const int rows = std::min(l.inventoryRows, kFirstPageRows);
  appendRows(t, kSection7, 1, rows, l.page, true, flags, "section7", "Section 7 - Inventory");
  appendRows(t, kSection8, 1, rows, l.page, true, flags, "section8", "Section 8 - Crop production");
  for (const auto& [name, label] : kSingleAcreages)
    t.push_back({name, FT_NUMBER, label, "", l.page, 0, 3, nullptr, flags});
  for (std::size_t i = 0; i < std::size(kCapacityLines); ++i) {
    FieldDef d{kCapacityLines[i], FT_NUMBER, kCapacityLabels[i], "", l.page, 0, 3, nullptr, flags};
    // Section 9 opens with these single lines, so its heading sits on the first of them and the
    // rows below get none.
    t.push_back(i == 0 ? headed("Section 9 - Productive capacity", d) : d);
  }
  // Chart cells in statement A only: its calcTable computes the description and unit of section 9
  // row by row, while statement B's has no hook for them.
  appendRows(t, kSection9, 1, kCapacityRows, l.page, l.statementA, flags, "section9", nullptr);
  // The sections are interleaved: row 1 of 10, 11 and 12, then row 2 of each, which keeps the
  // cells of one grid row together.
  for (int r = 1; r <= kCodedRows; ++r) {
    appendCodedRow(t, kSection10, r, l, flags, r == 1 ? "Sections 10 to 12 - Coded amounts and receivables" : nullptr);
    appendCodedRow(t, kSection11, r, l, flags, nullptr);
    appendCodedRow(t, kSection12, r, l, flags, nullptr);
  }
}

void appendMoreInventoryRows(std::vector<FieldDef>& t, const SectionLayout& l, unsigned flags) {
  if (l.inventoryRows <= kFirstPageRows) return;
  // Numbering goes on from the first page under the same grid names, so the page and the heading
  // are what set these rows apart from the earlier ones.
  appendRows(t, kSection7, kFirstPageRows + 1, l.inventoryRows, l.section7MorePage, true, flags, "section7",
             "Section 7 - Inventory (continued)");
  appendRows(t, kSection8, kFirstPageRows + 1, l.inventoryRows, l.section8MorePage, true, flags, "section8",
             "Section 8 - Crop production (continued)");
}

void declareSectionLinks(FormBase& type, const SectionLayout& l) {
  // Names are checked against the copy at the engine's calculation index; if that copy is absent,
  // nothing is linked here, CAIS included.
  const FormData* copy = type.copy(type.eng().calculationFormIndex);
  if (!copy) return;
  // Statement B holds fewer rows than the counted list names.
  auto held = [&](std::string_view name) { return copy->fieldDatas.find(name) != nullptr; };
  type.add_field_src("CAIS", "netfile");
  for (const std::string& name : programcodes::caisSourceFields())
    if (held(name)) type.add_field_src("CAIS", name);
  if (!l.statementA) return;
  for (const programcodes::CodeTextRow& row : programcodes::codeTextRows())
    for (int r = row.firstRow; r <= row.lastRow; ++r) {
      // Text and code are matched by row number: row 3 of a text field reads row 3 of its code
      // field. codeTextCal builds the same code name when it computes, so the two must stay in
      // step.
      const std::string dest = std::string(row.field) + std::to_string(r);
      if (held(dest)) type.add_field_src(dest, std::string(row.codeField) + std::to_string(r));
    }
}

void caisCal(FormData& c) {
  // Only declared sources are read; rows the copy lacks count as 0.
  c.resultText(programcodes::caisFlag(c.ftext("netfile"), [&](std::string_view name) {
    return c.fieldDatas.find(name) ? c.fv(name) : 0.0;
  }));
}

void codeTextCal(FormData& c, int row) {
  // One function serves all the coded text columns, so the field being computed tells which one is
  // meant. chartRowOf gives its name without the row number, and codeTextRow looks up the code
  // column that goes with it. With no current field or an unlisted prefix, it returns without
  // storing a result.
  const FieldData* self = c.eng().currCalculationField;
  if (!self) return;
  const std::string prefix = chartRowOf(self->fieldName).first;
  const programcodes::CodeTextRow* codeRow = programcodes::codeTextRow(prefix);
  if (!codeRow) return;
  const std::string code = c.ftext(std::string(codeRow->codeField) + std::to_string(row));
  c.resultText(programcodes::codeText(c.eng().dataDir(), *codeRow, code));
}

// The entry is judged from e.validValue, not f.value, together with the field's name, the
// farmstead's province and a reader for other fields of the copy. The province notice does not
// depend on acceptance; a refused entry leaves its reason with setMsgBox and returns false.
bool validateEntry(FormData& c, FieldData& f) {
  Engine& e = c.eng();
  const programcodes::EntryCheck check = programcodes::checkEntry(
      f.fieldName, e.validValue, textOf(c, "province_of_main_farmstead"),
      [&](std::string_view name) { return textOf(c, name); });
  if (check.notice) e.MsgBox(programcodes::kProvinceNotice);
  if (check.accepted) return true;
  e.setMsgBox(check.refusal);
  return false;
}

void zeroPerishableInventory(FormData& c, FieldData& f) {
  // An empty name means that this change calls for no zeroing; otherwise the named ending field is
  // set to 0, if the copy has it.
  const std::string target = programcodes::perishableEndingField(f.fieldName, f.value);
  if (target.empty()) return;
  if (FieldData* ending = c.fieldDatas.find(target)) ending->setFieldValue("0");
}

}  // namespace qbl::harmonized

// ---------------------------------------------------------------- the harmonized statements

namespace qbl::harmonized {

namespace {

// The default flag of textRow. CAIS and the contract numbers pass FF_NONE instead, since they
// belong to the eager part of the form.
constexpr unsigned kIn = FF_INTERNAL;

FieldDef textRow(const char* name, const char* label, int page, unsigned flags = kIn) {
  return {name, FT_TEXT, label, "", page, 0, -1, nullptr, flags};
}
int pageOf(std::vector<FieldDef>& t, std::string_view name, int otherwise) {
  const FieldDef* d = agri::findField(t, name);
  return d ? d->page : otherwise;
}

}  // namespace

void applyHarmonizedEdits(std::vector<FieldDef>& t, const SectionLayout& l) {
  const bool a = l.statementA;
  agri::insertAfter(t, a ? "netfile" : "netfile1", {textRow("CAIS", "", 0, FF_NONE)});
  // Eager, after the last eager line.
  std::vector<FieldDef> contracts;
  for (int r = 1; r <= 6; ++r)
    contracts.push_back(textRow(agri::rowName("contract_number", r), agri::keep("Contract number " + std::to_string(r)),
                                l.page, FF_NONE));
  agri::insertAfter(t, "line9946", contracts);

  if (FieldDef* d = agri::findField(t, "commodity_purchase1")) d->start = "Point of Sale Adjustments";
  if (FieldDef* d = agri::findField(t, "commodity_purchase_code1")) d->start = "575";
  agri::insertAfter(t, "line9829",
                    {FieldDef{"line9935", FT_MONEY, "Other non-allowable expenses (line 9935)", "9935",
                              pageOf(t, "line9829", 3), ST_OWN_DECIMALS, 0, nullptr, kIn}});

  std::vector<FieldDef> others;
  // The new partner fields go in as one block behind partner 8's PIN and on its page, or on page 4
  // if the table lacks that PIN.
  const int partnerPage = pageOf(t, "partner8_PIN", 4);
  for (int p = 1; p <= agri::kPartners; ++p)
    others.push_back(inGrid("partner", textRow(agri::keep("partner" + std::to_string(p) + "_other"),
                                               agri::keep("Partner other " + std::to_string(p)), partnerPage)));
  agri::insertAfter(t, "partner8_PIN", others);

  // The program page: its operation number and PIN, the disaster answers,
  // sections 7 to 12, then the period flags.
  agri::removeField(t, "Dec31");
  agri::removeField(t, "fiscalYearChange");
  // Statement B has one more operation number, which opens the page there and takes the heading;
  // in statement A the next field takes it, so a single field carries it either way.
  if (!a) t.push_back(headed("Program information", textRow("operation_num5", "Operation number", l.page)));
  FieldDef number5 = textRow("operation_number5", "Operation number", l.page);
  t.push_back(a ? headed("Program information", number5) : number5);
  t.push_back({"PIN5", FT_PIN, "Participant identification number (PIN)", "", l.page, 0, -1, nullptr, kIn});
  // The yes and no fields are separate but take the same choice name, which groups them as one
  // answer.
  t.push_back(choice("disaster_decrease_crops",
                     textRow("disaster_decrease_crops_yes", "Did a disaster decrease your crops? Yes", l.page)));
  t.push_back(choice("disaster_decrease_crops", textRow("disaster_decrease_crops_no", "No", l.page)));
  t.push_back(choice("disaster_decrease_livestock",
                     textRow("disaster_decrease_livestock_yes", "Did a disaster decrease your livestock? Yes", l.page)));
  t.push_back(choice("disaster_decrease_livestock", textRow("disaster_decrease_livestock_no", "No", l.page)));
  appendSectionRows(t, l, kIn);
  t.push_back(noRow(FieldDef{"Dec31", FT_PLAIN, "", "", l.page, 0, -1, nullptr, kIn}));
  t.push_back(noRow(FieldDef{"fiscalYearChange", FT_PLAIN, "", "", l.page, 0, -1, nullptr, kIn}));
  appendMoreInventoryRows(t, l, kIn);
}

// ---- the copy

const CalcTable& HarmonizedStatement::calcTable() const {
  auto pin = [](FormData& f) { static_cast<HarmonizedStatement&>(f).statementPin_cal(); };
  auto opNum = [](FormData& f) { static_cast<HarmonizedStatement&>(f).operation_num_cal(); };
  // Both tables are built once, on the first call, and shared by later copies; the layout only
  // picks which one is returned. The section row hooks here go with the chart cells
  // appendSectionRows makes for statement A.
  static const CalcTable a = agri::familyCalcTable(
      CalcEntry{"PIN4_cal", pin}, CalcEntry{"PIN5_cal", pin}, CALC(HarmonizedStatement, operation_number5),
      CalcEntry{"CAIS_cal", &caisCal}, CalcEntry{"commodity_sale_cal", nullptr, &codeTextCal},
      CalcEntry{"commodity_purchase_cal", nullptr, &codeTextCal},
      CalcEntry{"section7_description_cal", nullptr, &codeTextCal},
      CalcEntry{"section8_crop_cal", nullptr, &codeTextCal},
      CalcEntry{"section9_description_cal", nullptr, &codeTextCal},
      CalcEntry{"section9_unit_cal", nullptr, &codeTextCal},
      CalcEntry{"section10_description_cal", nullptr, &codeTextCal},
      CalcEntry{"section11_description_cal", nullptr, &codeTextCal},
      CalcEntry{"section12_description_cal", nullptr, &codeTextCal});
  // Statement B enters its descriptions.
  static const CalcTable b = agri::familyCalcTable(
      CalcEntry{"PIN4_cal", pin}, CalcEntry{"PIN5_cal", pin}, CALC(HarmonizedStatement, operation_number5),
      CalcEntry{"operation_num3_cal", opNum}, CalcEntry{"operation_num4_cal", opNum},
      CalcEntry{"operation_num5_cal", opNum}, CalcEntry{"CAIS_cal", &caisCal});
  return layout.statementA ? a : b;
}

void HarmonizedStatement::add_netfile_fields() {
  AgriStatement::add_netfile_fields();
  // The family's rows, with line 9935 after line 9829.
  std::vector<std::array<std::string, 3>> rows;
  // The rows are copied out before the count goes back to 0, because the adds below fill the list
  // again from its start. A family list with no 9829 row gets no 9935 row either.
  for (int r = 0; r < fieldCount; ++r)
    rows.push_back({getNetfileFieldName(r), getNetfileFieldType(r), getNetfileFieldValueType(r)});
  fieldCount = 0;
  for (const auto& [code, type, value] : rows) {
    add_netfile_field(code, type, value);
    if (code == "9829") add_netfile_field("9935", "$", "(line9935)");
  }
}

void HarmonizedStatement::add_commodity_sale_fields() {
  AgriStatement::add_commodity_sale_fields();
  if (layout.statementA) return;
  // Statement B reports its total first.
  std::vector<std::array<std::string, 3>> rows;
  for (int r = 0; r < commoditySaleCount; ++r)
    rows.push_back({getCommoditySaleFieldName(r), getCommoditySaleFieldType(r), getCommoditySaleFieldValueType(r)});
  commoditySaleCount = 0;
  add_commodity_sale_field("9950", "$", "(line9950)");
  for (const auto& [code, type, value] : rows) add_commodity_sale_field(code, type, value);
}

void HarmonizedStatement::add_commodity_purchase_fields() {
  AgriStatement::add_commodity_purchase_fields();
  if (layout.statementA) return;
  std::vector<std::array<std::string, 3>> rows;
  for (int r = 0; r < commodityPurchaseCount; ++r)
    rows.push_back({getCommodityPurchaseFieldName(r), getCommodityPurchaseFieldType(r),
                    getCommodityPurchaseFieldValueType(r)});
  commodityPurchaseCount = 0;
  add_commodity_purchase_field("9960", "$", "(line9960)");
  for (const auto& [code, type, value] : rows) add_commodity_purchase_field(code, type, value);
}

void HarmonizedStatement::init_value() {
  // The family's defaults come first, so the values and flags set below are not overwritten by
  // them.
  AgriStatement::init_value();
  // An exempt code of section 11: the row of receivables everyone has.
  if (FieldData* f = fieldDatas.find("section11_code1")) f->setFieldValue("4020");
  if (!layout.statementA) return;
  for (const char* name : {"participant_id", "PIN5"})
    if (FieldData* f = fieldDatas.find(name)) f->noAutoClear = true;
}

bool HarmonizedStatement::form_validate(FieldData& f) { return validateEntry(*this, f); }

void HarmonizedStatement::Form_Change(FieldData& f) {
  // The zeroing runs after the family's own reaction, so it has the last word on the ending
  // inventory.
  AgriStatement::Form_Change(f);
  zeroPerishableInventory(*this, f);
}

void HarmonizedStatement::line_b_cal() {
  // A share of 0 stands for the whole of line_a: 50,000 stays 50,000, while a share read as 0.4
  // gives 20,000.
  const double share = fv("your_share");
  result(share != 0 ? fv("line_a") * share : fv("line_a"));
}

// Every line it reads adds up: the family's and line 9935.
void HarmonizedStatement::non_allowable_expenses_totalE_cal() {
  const FieldData* self = eng().currCalculationField;
  if (!self) return;
  double total = 0;
  // The addends are not listed here: whatever is linked as a local source of this total is summed.
  // Linking line9935 in add_internal_srcs is what makes it count, and a field that should not be
  // added must not be linked.
  for (const auto& [key, src] : self->calculationLocal.srcField) total += fv(key);
  result(total);
}

void HarmonizedStatement::statementPin_cal() {
  // Serves both PIN4 and PIN5. Statement B reads with variant.first, the same source its link in
  // add_internal_srcs names; changing one without the other would leave the declared source
  // different from the one read.
  resultText(variant.statementB ? ftext("participant_id", variant.first) : ftext("participant_id"));
}

// ---- the form type

void HarmonizedStatements::add_internal_srcs() {
  AgriStatements::add_internal_srcs();
  const bool b = variant.statementB;
  add_field_src("non_allowable_expenses_totalE", "line9935");
  if (b) {
    // These three go with the operation_num_cal hooks that only statement B's table lists.
    for (const char* n : {"operation_num3", "operation_num4", "operation_num5"}) links(n, {"operation_num2"});
  } else {
    links("operation_number3", {"operation_number2"});
    links("operation_number4", {"operation_number2"});
  }
  // Needed by both statements, as both calculation tables hold the operation_number5 hook.
  links("operation_number5", {"operation_number2"});
  for (const char* pin : {"PIN4", "PIN5"}) {
    if (b)
      add_field_src(pin, "participant_id", variant.first);
    else
      add_field_src(pin, "participant_id");
  }
  // Goes by layout, while the branches above go by variant, so the two must describe the same
  // statement.
  declareSectionLinks(*this, layout);
}

}  // namespace qbl::harmonized
