/*
 * Turns a layout of column prefixes into a capital cost allowance schedule: the append functions
 * make its fields, the declare functions tell the engine what a computed field reads, and the
 * calculations fill one row or total at a time. The name ccaCell builds from prefix and row ties
 * the three together. Within a class row, values run from the UCC after additions through
 * adjustment and base amount to the allowance and closing UCC. A calculation made to read another
 * field needs the matching link too. A null prefix drops its column.
 */
#include "forms/statements/ccaschedule.h"

#include <algorithm>
#include <deque>
#include <string>

namespace qbl {

namespace {

// Row names live as long as the program: the field tables point at them.
const char* keep(std::string s) {
  // A deque, because adding at its end leaves the earlier strings in place; a vector could move
  // them as it grows and leave the returned pointers dangling.
  static std::deque<std::string> names;
  return names.emplace_back(std::move(s)).c_str();
}

FieldDef cellDef(const char* prefix, int row, int type, const char* label, int page, unsigned flags, int dec = -1) {
  FieldDef d{keep(ccaCell(prefix, row)), type, label, "", page, 0, dec, nullptr, flags | FF_CHART};
  return d;
}

// An area's rows make one grid on the page, named after the area's first column.
void markGrid(std::vector<FieldDef>& out, std::size_t first) {
  if (first >= out.size()) return;
  // The row number is stripped to get one name for the area: areaB_class_number1 and
  // areaB_class_number4 both give areaB_class_number. A prefix that itself ended in a digit would
  // lose that digit too.
  std::string grid = out[first].name;
  while (!grid.empty() && grid.back() >= '0' && grid.back() <= '9') grid.pop_back();
  const char* name = keep(grid);
  for (std::size_t k = first; k < out.size(); ++k) out[k] = inGrid(name, out[k]);
}

// A rate column wins over fixedRates. Row 3 reads fixedRates[2], and a row outside the array gets
// 0 and thus no allowance. Either rate is multiplied as read, with no division by 100 here.
double rateOf(const FormData& f, const CcaClassArea& a, int row) {
  if (a.rate) return f.fv(ccaCell(a.rate, row));
  return row >= 1 && row <= static_cast<int>(a.fixedRates.size()) ? a.fixedRates[static_cast<std::size_t>(row - 1)]
                                                                     : 0;
}

}  // namespace

// The prefix must not be null: callers test the layout's pointer first or rely on a column the
// area has to have. Prefix CCA with row 3 gives CCA3.
std::string ccaCell(const char* prefix, int row) { return prefix + std::to_string(row); }

// The hook macros in QBL_BUSINESS_CCA_CALCS spell the computed names a second time, so a prefix or
// total renamed here has to be renamed there too. Neither floor is set, so a negative base amount
// or closing UCC is stored as it is.
const CcaSchedule kBusinessCca{
    .classes =
        {
            .rows = 8,
            .page = 5,
            .heading = "Area A - Calculation of capital cost allowance (CCA) claim",
            .classNumber = "areaA_class_number",
            .startUcc = "start_UCC",
            .additions = "cost_of_addition",
            .proceeds = "proceeds_of_disposition",
            .afterUcc = "after_UCC",
            .adjustment = "adjustment",
            .baseAmount = "base_amount",
            .rate = "rate",
            .claim = "CCA_claim",
            .cca = "CCA",
            .endUcc = "end_UCC",
            .total = "total_CCA",
        },
    .personalPart = "personal_part",
    .parts = {{
        {.heading = "Area B - Details of equipment additions in the year",
         .classNumber = "areaB_class_number",
         .property = "areaB_property",
         .amount = "areaB_total_cost",
         .amountLabel = "Total cost",
         .personal = "areaB_personal_part",
         .business = "areaB_business_part",
         .total = "line9925",
         .totalLabel = "Total equipment additions in the year",
         .totalLine = "9925"},
        {.heading = "Area C - Details of building additions in the year",
         .classNumber = "areaC_class_number",
         .property = "areaC_property",
         .amount = "areaC_total_cost",
         .amountLabel = "Total cost",
         .personal = "areaC_personal_part",
         .business = "areaC_business_part",
         .total = "line9927",
         .totalLabel = "Total building additions in the year",
         .totalLine = "9927"},
        {.heading = "Area D - Details of equipment dispositions in the year",
         .classNumber = "areaD_class_number",
         .property = "areaD_property",
         .amount = "areaD_proceed",
         .amountLabel = "Proceeds of disposition",
         .personal = "areaD_personal_part",
         .business = "areaD_business_part",
         .total = "line9926",
         .totalLabel = "Total equipment dispositions in the year",
         .totalLine = "9926"},
        {.heading = "Area E - Details of building dispositions in the year",
         .classNumber = "areaE_class_number",
         .property = "areaE_property",
         .amount = "areaE_proceed",
         .amountLabel = "Proceeds of disposition",
         .personal = "areaE_personal_part",
         .business = "areaE_business_part",
         .total = "line9928",
         .totalLabel = "Total building dispositions in the year",
         .totalLine = "9928"},
    }},
    .land = {"line9923", "line9924"},
};

// ---- fields

void appendCcaClassArea(std::vector<FieldDef>& out, const CcaClassArea& a, unsigned flags) {
  const int p = a.page;
  for (int r = 1; r <= a.rows; ++r) {
    // Remembers where this row begins, so that the grid and the heading touch none of the earlier
    // rows.
    const std::size_t first = out.size();
    for (const CcaLeadColumn& c : a.lead)
      if (c.prefix) out.push_back(cellDef(c.prefix, r, c.type, c.label, p, flags));
    if (a.classNumber) out.push_back(cellDef(a.classNumber, r, FT_TEXT, "Class number", p, flags));
    if (a.startUcc)
      out.push_back(cellDef(a.startUcc, r, FT_MONEY, "Undepreciated capital cost (UCC) at the start of the year",
                            p, flags));
    if (a.additions) out.push_back(cellDef(a.additions, r, FT_MONEY, "Cost of additions in the year", p, flags));
    if (a.proceeds)
      out.push_back(cellDef(a.proceeds, r, FT_MONEY, "Proceeds of dispositions in the year", p, flags));
    if (a.afterUcc) out.push_back(cellDef(a.afterUcc, r, FT_MONEY, "UCC after additions and dispositions", p, flags));
    if (a.adjustment)
      out.push_back(cellDef(a.adjustment, r, FT_MONEY, "Adjustment for current-year additions", p, flags));
    if (a.baseAmount) out.push_back(cellDef(a.baseAmount, r, FT_MONEY, "Base amount for CCA", p, flags));
    if (a.rate) out.push_back(cellDef(a.rate, r, FT_PERCENT, "Rate %", p, flags, 2));
    if (a.claim) out.push_back(cellDef(a.claim, r, FT_MONEY, "CCA you choose to claim", p, flags));
    if (a.cca) out.push_back(cellDef(a.cca, r, FT_MONEY, "CCA for the year", p, flags));
    if (a.endUcc) out.push_back(cellDef(a.endUcc, r, FT_MONEY, "UCC at the end of the year", p, flags));
    markGrid(out, first);
    if (r == 1 && a.heading && out.size() > first) out[first] = headed(a.heading, out[first]);
  }
  if (a.total)
    out.push_back(outerColumn({a.total, FT_MONEY, "Total CCA claim for the year", "", p, 0, -1, nullptr, flags}));
}

void appendCcaPartArea(std::vector<FieldDef>& out, const CcaPartArea& a, unsigned flags) {
  const int p = a.page;
  for (int r = 1; r <= a.rows; ++r) {
    const std::size_t first = out.size();
    if (a.classNumber) out.push_back(cellDef(a.classNumber, r, FT_TEXT, "Class number", p, flags));
    if (a.property) out.push_back(cellDef(a.property, r, FT_TEXT, "Property details", p, flags));
    if (a.amount) out.push_back(cellDef(a.amount, r, FT_MONEY, a.amountLabel, p, flags));
    if (a.personal) out.push_back(cellDef(a.personal, r, FT_MONEY, "Personal part", p, flags));
    if (a.business) out.push_back(cellDef(a.business, r, FT_MONEY, a.businessLabel, p, flags));
    markGrid(out, first);
    if (r == 1 && a.heading && out.size() > first) out[first] = headed(a.heading, out[first]);
  }
  if (a.total)
    // Shown in whole dollars; the readers take the cents.
    out.push_back(outerColumn({a.total, FT_MONEY, a.totalLabel, a.totalLine, p, ST_OWN_DECIMALS, 0, nullptr, flags}));
}

void appendCcaSchedule(std::vector<FieldDef>& out, const CcaSchedule& s, unsigned flags) {
  appendCcaClassArea(out, s.classes, flags);
  if (s.personalPart)
    out.push_back(innerColumn(
        {s.personalPart, FT_MONEY, "Personal part of the total CCA", "", s.classes.page, 0, -1, nullptr, flags}));
  // Unused entries of the array have neither a total nor a business column and are passed over; an
  // area with entry columns alone would be passed over too.
  for (const CcaPartArea& a : s.parts)
    if (a.total || a.business) appendCcaPartArea(out, a, flags);
  // Indexed like s.land, with additions at 0 and dispositions at 1, so the three arrays must keep
  // the same order.
  const char* landLabels[2] = {"Total cost of all land additions in the year",
                               "Total proceeds from all land dispositions in the year"};
  const char* landLines[2] = {"9923", "9924"};
  for (std::size_t k = 0; k < s.land.size(); ++k)
    if (s.land[k])
      out.push_back(innerColumn(
          {s.land[k], FT_MONEY, landLabels[k], landLines[k], s.classes.page, ST_OWN_DECIMALS, 0, nullptr, flags}));
}

// ---- links

void declareCcaClassLinks(FormBase& type, const CcaClassArea& a) {
  for (int r = 1; r <= a.rows; ++r) {
    auto cell = [r](const char* prefix) { return ccaCell(prefix, r); };
    if (a.afterUcc) {
      const std::string after = cell(a.afterUcc);
      for (const char* src : {a.startUcc, a.additions, a.proceeds})
        if (src) type.add_field_src(after, cell(src));
      if (a.adjustment)
        for (const char* src : {a.additions, a.proceeds})
          if (src) type.add_field_src(cell(a.adjustment), cell(src));
      if (a.baseAmount) {
        type.add_field_src(cell(a.baseAmount), after);
        if (a.adjustment) type.add_field_src(cell(a.baseAmount), cell(a.adjustment));
      }
      if (a.endUcc) {
        type.add_field_src(cell(a.endUcc), after);
        if (a.cca) type.add_field_src(cell(a.endUcc), cell(a.cca));
      }
    }
    // Kept outside the afterUcc block, since the allowance is computed from an entered base amount
    // as well. Fixed rates need no link: they are constants of the layout, not fields.
    if (a.cca) {
      const std::string cca = cell(a.cca);
      if (a.baseAmount) type.add_field_src(cca, cell(a.baseAmount));
      if (a.rate) type.add_field_src(cca, cell(a.rate));
      if (a.claim) type.add_field_src(cca, cell(a.claim));
    }
  }
  if (a.total && a.cca) {
    for (int r = 1; r <= a.rows; ++r) type.add_field_src(a.total, ccaCell(a.cca, r));
    if (a.totalOverride) type.add_field_src(a.total, a.totalOverride);
  }
}

void declareCcaPartLinks(FormBase& type, const CcaPartArea& a) {
  // ccaPartTotal adds up business parts, so without that column there is neither a row nor a total
  // to link.
  if (!a.business) return;
  for (int r = 1; r <= a.rows; ++r) {
    const std::string business = ccaCell(a.business, r);
    if (a.amount) type.add_field_src(business, ccaCell(a.amount, r));
    if (a.personal) type.add_field_src(business, ccaCell(a.personal, r));
    if (a.total) type.add_field_src(a.total, business);
  }
}

void declareCcaLinks(FormBase& type, const CcaSchedule& s) {
  declareCcaClassLinks(type, s.classes);
  for (const CcaPartArea& a : s.parts) declareCcaPartLinks(type, a);
}

// ---- calculations

void ccaAfterUcc(FormData& f, const CcaClassArea& a, int row) {
  // A null column counts as 0. With 10,000 at the start, 4,000 of additions and 1,000 of proceeds
  // the row gives 13,000; with 1,000, 0 and 1,500 it gives -500.
  double v = 0;
  if (a.startUcc) v += f.fv(ccaCell(a.startUcc, row));
  if (a.additions) v += f.fv(ccaCell(a.additions, row));
  if (a.proceeds) v -= f.fv(ccaCell(a.proceeds, row));
  f.result(v);  // no floor: dispositions above the pool leave a negative UCC
}

// Halves additions less proceeds: 4,000 and 1,000 give 1,500. When proceeds exceed additions, a
// negative half would raise the base amount in ccaBaseAmount, so 0 is stored instead.
void ccaAdjustment(FormData& f, const CcaClassArea& a, int row) {
  double net = 0;
  if (a.additions) net += f.fv(ccaCell(a.additions, row));
  if (a.proceeds) net -= f.fv(ccaCell(a.proceeds, row));
  const double v = 0.5 * net;
  if (v < 0)
    f.resultText("0");
  else
    f.result(v);
}

// Needs an afterUcc column, whose name is used without a test. Continuing the example, 13,000 less
// 1,500 leaves 11,500.
void ccaBaseAmount(FormData& f, const CcaClassArea& a, int row) {
  double v = f.fv(ccaCell(a.afterUcc, row));
  if (a.adjustment) v -= f.fv(ccaCell(a.adjustment, row));
  if (a.floorBase && v < 0)
    f.resultText("0");
  else
    f.result(v);
}

double claimedAllowance(const FormData& f, const std::string& claimField, double maximum) {
  const double claim = f.fv(claimField);
  // fv gives a number, which cannot tell a blank claim from an entered 0, so the displayed text
  // decides. Against a maximum of 2,300, a blank gives 2,300, a shown 0 gives 0, 1,000 gives 1,000
  // and 3,000 is cut to 2,300. A missing claim field counts as blank.
  const FieldData* shown = f.fieldDatas.find(claimField);
  if (!shown || shown->dispValue.empty()) return maximum;
  return claim > maximum ? maximum : claim;
}

// With no base amount column the maximum is 0. A base of 11,500 at a rate of 0.2 gives a maximum
// of 2,300, taken whole when the form has no claim column.
void ccaAllowance(FormData& f, const CcaClassArea& a, int row) {
  const double maximum = (a.baseAmount ? f.fv(ccaCell(a.baseAmount, row)) : 0) * rateOf(f, a, row);
  f.result(a.claim ? claimedAllowance(f, ccaCell(a.claim, row), maximum) : maximum);
}

// Also needs the afterUcc column. It subtracts the allowance actually taken, not the maximum:
// 13,000 less 2,300 closes at 10,700, and a claim of 0 closes at 13,000.
void ccaEndUcc(FormData& f, const CcaClassArea& a, int row) {
  double v = f.fv(ccaCell(a.afterUcc, row));
  if (a.cca) v -= f.fv(ccaCell(a.cca, row));
  if (a.floorEnd && v < 0)
    f.resultText("0");
  else
    f.result(v);
}

void ccaTotal(FormData& f, const CcaClassArea& a) {
  if (a.totalOverride) {
    // A share of 0 is not told from a blank one here: both fall through to the sum of the rows.
    if (const double share = f.fv(a.totalOverride); share != 0) {
      f.result(share);
      return;
    }
  }
  double v = 0;
  if (a.cca)
    for (int r = 1; r <= a.rows; ++r) v += f.fv(ccaCell(a.cca, r));
  f.result(v);
}

// An amount of 5,000 with a personal part of 1,200 gives 3,800; a personal part above the amount
// gives 0.
void ccaBusinessPart(FormData& f, const CcaPartArea& a, int row) {
  const double v = (a.amount ? f.fv(ccaCell(a.amount, row)) : 0) - (a.personal ? f.fv(ccaCell(a.personal, row)) : 0);
  if (v < 0)
    f.resultText("0");
  else
    f.result(v);
}

// Adds the business parts after their floor, so a row whose personal part is larger than its
// amount takes nothing off the other rows.
void ccaPartTotal(FormData& f, const CcaPartArea& a) {
  double v = 0;
  if (a.business)
    for (int r = 1; r <= a.rows; ++r) v += f.fv(ccaCell(a.business, r));
  f.result(v);
}

// claimedAllowance takes an empty display as a claim of the maximum, so a 0 cleared from the
// display would turn from claiming nothing into claiming everything. Rows the form lacks are
// skipped.
void initCcaClaims(FormData& f, const CcaClassArea& a) {
  if (!a.claim) return;
  for (int r = 1; r <= a.rows; ++r)
    if (FieldData* claim = f.fieldDatas.find(ccaCell(a.claim, r))) claim->noAutoClear = true;
}

}  // namespace qbl
