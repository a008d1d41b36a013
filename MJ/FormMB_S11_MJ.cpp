// Form "MB(S11)MJ": Manitoba tuition and education amounts under multiple
// jurisdictions. The shared twin, with its transfer on line 18: line 17 is
// the most the spouse's own tuition schedule lets the spouse transfer, a
// second limit on it.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr FieldDef kSpouseLimit[] = {lazy(innerColumn(
    {"line17", FT_MONEY, "Maximum transferable amount on your spouse's or common-law partner's tuition schedule", "17",
     1, 0, 0, nullptr, FF_SPOUSE}))};
constexpr auto kFields =
    joinFields(s11MjFields(kS11FederalTuitionLabel, kS11LimitLabel, "line18", "line18_1", "18"), kSpouseLimit);

enum MbOp : int {
  kSpouseLimitOp = kOwnOps,  // the spouse's schedule's transferable amount, by the spouse's residence
};

class FormMB_S11_MJ : public FormS11 {
 public:
  using FormS11::FormS11;
  std::span<const FieldDef> fieldTable() const override { return kFields; }

  // Line 17 reads the transferable amount of every tuition schedule that has
  // one (the province's, or the federal one for Quebec), of the spouse.
  static std::vector<FamilyLine> ownLines(const S11Names&) {
    std::vector<LineKey> keys = {lineKey("ID+dec31_province_internal")};
    for (const RatesS11& r : kRatesS11)
      if (*r.lines.maxTransfer) keys.push_back({std::string(familyForm(r.code, Family::S11)), r.lines.maxTransfer});
    keys.push_back(lineKey("S11+line16"));
    return {{"line17", kSpouseLimitOp, std::move(keys)}};
  }

  void compute(const FamilyLine& l) override {
    if (l.op != kSpouseLimitOp) return FormS11::compute(l);
    // A spouse field: its sources, and so the province, are the spouse's. A
    // province whose schedule transfers nothing (New Brunswick), or none, gives 0.
    const std::string p = province();
    double most = 0;
    if (p == "QC") {
      most = fv("line16", "S11");
    } else if (const RatesS11* r = p.empty() ? nullptr : ratesS11(p); r && *r->lines.maxTransfer) {
      most = fv(r->lines.maxTransfer, familyForm(p, Family::S11));
    }
    result(most);
    if (!eng().inBatch) holdTransfer();
  }

  bool form_validate(FieldData& f) override {
    if (f.fieldName != "line18") return FormS11::form_validate(f);
    Engine& e = eng();
    if (leadingNumber(removeAll(e.validValue, "$")) > std::min(stored("line16"), stored("line17"))) {
      e.setMsgBox("Line 18 can't be greater than the lesser of line 16 and line 17.");
      return false;
    }
    return true;
  }

  // An amount typed over the spouse's limit (a single return) holds the transfer under it.
  void Form_Change(FieldData& f) override {
    if (f.fieldName == "line17") holdTransfer();
  }

 private:
  void holdTransfer() {
    FieldData* transfer = field("line18");
    FieldData* limit = field("line17");
    if (transfer && limit) eng().holdUnder(*transfer, *limit);
  }
};

}  // namespace

using FormMB_S11_MJs = FormS11Type<FormMB_S11_MJ>;
QBL_REGISTER_FORM(familyForm("MB", Family::S11, Variant::MJ), FormMB_S11_MJs);

}  // namespace qbl
