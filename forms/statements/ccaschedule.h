// The capital cost allowance schedule every statement carries: class rows
// (UCC through additions and dispositions to the allowance and the closing
// UCC) and the areas of additions and dispositions less their personal part.
// A form states its rows as a layout (column prefixes, row counts, page,
// where the rate comes from, floors); these functions declare the fields,
// the links and compute a row, so each statement only lists its layout and
// one-line row hooks:
//
//   void after_UCC_cal(int r) { ccaAfterUcc(*this, kCca.classes, r); }
//   ROWCALC(FormT2125, after_UCC),
//
// or the same through QBL_CCA_ROW(kCca.classes, after_UCC, ccaAfterUcc).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "forms/formkit.h"

namespace qbl {

// A column before the UCC columns that nothing computes (a date, a cost).
struct CcaLeadColumn {
  const char* prefix = nullptr;
  int type = FT_TEXT;
  const char* label = "";
};

// The class rows (area A). A null prefix: the form has no such column. With
// no `afterUcc` the base amount and the closing UCC are entries and only the
// allowance is computed from the entered base.
struct CcaClassArea {
  int rows = 8;
  int page = 5;
  const char* heading = nullptr;
  std::array<CcaLeadColumn, 2> lead{};  // entered columns before the class number
  const char* classNumber = nullptr;    // text
  const char* startUcc = nullptr;
  const char* additions = nullptr;
  const char* proceeds = nullptr;
  const char* afterUcc = nullptr;    // C: start + additions - proceeds
  const char* adjustment = nullptr;  // C: half the net additions, not below 0
  const char* baseAmount = nullptr;  // C: after - adjustment (E without afterUcc)
  const char* rate = nullptr;        // E: percent column; none: fixedRates
  const char* claim = nullptr;       // E: blank claims the maximum, an entered 0 claims nothing
  const char* cca = nullptr;         // C: the row's allowance
  const char* endUcc = nullptr;      // C: after - allowance (E without afterUcc)
  const char* total = nullptr;       // C: sum of the allowances; none: no total
  // An entry that, when not 0, is the total in place of the rows (a
  // co-owner's share); declared by the form, read as a source of the total.
  const char* totalOverride = nullptr;
  std::array<double, 8> fixedRates{};  // the fraction of row r at [r - 1] when there is no rate column
  bool floorBase = false;              // base amount not below 0
  bool floorEnd = false;               // closing UCC not below 0
};

// An area of additions (total cost) or dispositions (proceeds), less the
// personal part, rows then their total.
struct CcaPartArea {
  int rows = 4;
  int page = 5;
  const char* heading = nullptr;
  const char* classNumber = nullptr;  // text
  const char* property = nullptr;     // text
  const char* amount = nullptr;       // E: total cost or proceeds
  const char* amountLabel = "";
  const char* personal = nullptr;     // E
  const char* business = nullptr;     // C: amount - personal, not below 0
  const char* businessLabel = "Business part";
  const char* total = nullptr;        // C: sum of the business parts (whole dollars shown)
  const char* totalLabel = "";
  const char* totalLine = "";
};

// A whole schedule as the business statement lays it out: class rows, their
// total and personal part, areas B to E each with its total, the two land lines.
struct CcaSchedule {
  CcaClassArea classes;
  const char* personalPart = nullptr;  // E: the personal part of the total
  std::array<CcaPartArea, 4> parts{};  // in declaration order (B, C, D, E)
  std::array<const char*, 2> land{};   // E: land additions and dispositions
};

// The business statement's schedule (also what farming and fishing vary).
extern const CcaSchedule kBusinessCca;

// ---- fields: appended in declaration order, rows as chart rows (FF_CHART),
// every row carrying `flags` too (FF_INTERNAL for a lazily built form).
void appendCcaClassArea(std::vector<FieldDef>& out, const CcaClassArea& a, unsigned flags = FF_NONE);
void appendCcaPartArea(std::vector<FieldDef>& out, const CcaPartArea& a, unsigned flags = FF_NONE);
void appendCcaSchedule(std::vector<FieldDef>& out, const CcaSchedule& s, unsigned flags = FF_NONE);

// ---- links: the sources each computed field reads, for the copy at the
// engine's calculation index.
void declareCcaClassLinks(FormBase& type, const CcaClassArea& a);
void declareCcaPartLinks(FormBase& type, const CcaPartArea& a);
void declareCcaLinks(FormBase& type, const CcaSchedule& s);

// ---- calculations: each stores into the field being computed.
void ccaAfterUcc(FormData& f, const CcaClassArea& a, int row);
void ccaAdjustment(FormData& f, const CcaClassArea& a, int row);
void ccaBaseAmount(FormData& f, const CcaClassArea& a, int row);
void ccaAllowance(FormData& f, const CcaClassArea& a, int row);
void ccaEndUcc(FormData& f, const CcaClassArea& a, int row);
void ccaTotal(FormData& f, const CcaClassArea& a);
void ccaBusinessPart(FormData& f, const CcaPartArea& a, int row);
void ccaPartTotal(FormData& f, const CcaPartArea& a);

// The allowance a claim field gives against a maximum: a blank claim takes
// the maximum, any shown claim (a shown 0 too) is taken up to the maximum.
// The claim's number is read as a declared source of the field computed.
double claimedAllowance(const FormData& f, const std::string& claimField, double maximum);

// Sets noAutoClear on the claim fields, so an entered 0 stays shown and
// counts as a claim of nothing. From init_value.
void initCcaClaims(FormData& f, const CcaClassArea& a);

// "prefix" + row.
std::string ccaCell(const char* prefix, int row);

}  // namespace qbl

// One row hook: QBL_CCA_ROW(kCca.classes, after_UCC, ccaAfterUcc) computes the
// rows of `after_UCC` by ccaAfterUcc over that area.
#define QBL_CCA_ROW(AREA, prefix, fn) \
  ::qbl::CalcEntry { #prefix "_cal", nullptr, [](::qbl::FormData& f, int r) { ::qbl::fn(f, AREA, r); } }
// One total hook: QBL_CCA_TOTAL(kCca.classes, total_CCA, ccaTotal).
#define QBL_CCA_TOTAL(AREA, field, fn) \
  ::qbl::CalcEntry { #field "_cal", [](::qbl::FormData& f) { ::qbl::fn(f, AREA); }, nullptr }
// The business statement's hooks (kBusinessCca's names), for its calcTable.
#define QBL_BUSINESS_CCA_CALCS                                                                      \
  QBL_CCA_ROW(::qbl::kBusinessCca.classes, after_UCC, ccaAfterUcc),                                 \
      QBL_CCA_ROW(::qbl::kBusinessCca.classes, adjustment, ccaAdjustment),                          \
      QBL_CCA_ROW(::qbl::kBusinessCca.classes, base_amount, ccaBaseAmount),                         \
      QBL_CCA_ROW(::qbl::kBusinessCca.classes, CCA, ccaAllowance),                                  \
      QBL_CCA_ROW(::qbl::kBusinessCca.classes, end_UCC, ccaEndUcc),                                 \
      QBL_CCA_TOTAL(::qbl::kBusinessCca.classes, total_CCA, ccaTotal),                              \
      QBL_CCA_ROW(::qbl::kBusinessCca.parts[0], areaB_business_part, ccaBusinessPart),              \
      QBL_CCA_TOTAL(::qbl::kBusinessCca.parts[0], line9925, ccaPartTotal),                          \
      QBL_CCA_ROW(::qbl::kBusinessCca.parts[1], areaC_business_part, ccaBusinessPart),              \
      QBL_CCA_TOTAL(::qbl::kBusinessCca.parts[1], line9927, ccaPartTotal),                          \
      QBL_CCA_ROW(::qbl::kBusinessCca.parts[2], areaD_business_part, ccaBusinessPart),              \
      QBL_CCA_TOTAL(::qbl::kBusinessCca.parts[2], line9926, ccaPartTotal),                          \
      QBL_CCA_ROW(::qbl::kBusinessCca.parts[3], areaE_business_part, ccaBusinessPart),              \
      QBL_CCA_TOTAL(::qbl::kBusinessCca.parts[3], line9928, ccaPartTotal)
