#include "forms/statements/partnershipslip.h"

namespace qbl {

namespace {
constexpr const char* kLines[] = {"line162", "line164", "line166", "line168", "line170"};
}  // namespace

void PartnershipSlip::line160_cal() {
  const PartnershipBoxes& b = boxes();
  if (fv(b.rental[0]) != 0 || fv(b.rental[1]) != 0)
    result(fv(b.rentalGross));
  else
    resultText("0");
}

void PartnershipSlip::kindLine(std::size_t k) {
  const PartnershipBoxes& b = boxes();
  for (std::size_t i = 0; i < k; ++i)
    if (fv(b.kinds[i].income) != 0) {
      resultText("0");
      return;
    }
  const PartnershipBoxes::Kind& kind = b.kinds[k];
  if (fv(kind.income) != 0 || (kind.extra && fv(kind.extra) != 0))
    result(fv(kind.gross));
  else
    resultText("0");
}

void PartnershipSlip::earnedIncome_cal() {
  double v = 0;
  for (const PartnershipBoxes::Kind& kind : boxes().kinds) v += fv(kind.income);
  result(v);
}

void PartnershipSlip::declareLinks(FormBase& f, const PartnershipBoxes& b) {
  f.links("line160", {b.rental[0], b.rental[1], b.rentalGross});
  for (std::size_t k = 0; k < b.kinds.size(); ++k) {
    for (std::size_t i = 0; i < k; ++i) f.add_field_src(kLines[k], b.kinds[i].income);
    f.add_field_src(kLines[k], b.kinds[k].income);
    if (b.kinds[k].extra) f.add_field_src(kLines[k], b.kinds[k].extra);
    f.add_field_src(kLines[k], b.kinds[k].gross);
  }
  for (const PartnershipBoxes::Kind& kind : b.kinds) f.add_field_src("earnedIncome", kind.income);
}

const CalcTable& PartnershipSlip::calcTable() const {
  static const CalcTable t = {
      CALC(PartnershipSlip, line160), CALC(PartnershipSlip, line162), CALC(PartnershipSlip, line164),
      CALC(PartnershipSlip, line166), CALC(PartnershipSlip, line168), CALC(PartnershipSlip, line170),
      CALC(PartnershipSlip, earnedIncome),
  };
  return t;
}

}  // namespace qbl
