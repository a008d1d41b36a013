// Form "NU428MJ": Nunavut tax for multiple jurisdictions. The common run on
// Nunavut's row (its dividend tax credit whatever the residence, its young
// children and pension amounts given back to a resident); then the foreign
// tax credit, the credit only a resident may enter and the final line; and
// the children "T2203" counts for the amount for young children.
#include "MJ/form428mj.h"
#include "MJ/runorder428mj.h"

namespace qbl {
namespace {

constexpr const Rates428& kNU = *rates428("NU");
constexpr std::size_t kRow = rowIndex428("NU");

constexpr FieldDef kHead[] = {
    headed("Nunavut tax on taxable income", outerColumn(money("line1", "Taxable income (line 260 of your return)", "1", 1))),
};
constexpr FieldDef kTax[] = {outerColumn(money("line9", "Nunavut tax on taxable income", "9", 1))};

constexpr FieldDef kTail[] = {
    outerColumn(money("line27", "Territorial foreign tax credit (Form T2036)", "27", 1)),
    outerColumn(money("line28", "Line 26 minus line 27", "28", 1)),
    innerColumn(money("line6229", "Nunavut volunteer firefighters tax credit", "6229", 1)),
    outerColumn(money("line30", "Nunavut tax", "30", 1)),
};

// A child's name, relationship, date of birth and social insurance number.
template <int K>
constexpr std::array<FieldDef, 6> childRows() {
  return childRows428<K>(1, {numberedName<"child#_SIN", K>, FT_SIN, "Social insurance number", "", 1});
}
constexpr auto kChildRows = numberedRows<10>([](auto k) { return childRows<decltype(k)::value>(); }, "Children");

// Everything on one page.
constexpr auto kFields = joinFields(kHead, chartColumnsMJ428<kRow>(), kTax,
                                    mj428::creditLineFirst(runRowsMJ428<kRow>()), kTail, kChildRows);

constexpr Rule kRows[] = {
    {"line28", RuleOp::Net, {"line26", "line27"}},
    {"line30", RuleOp::Net, {"line28", "line6229"}},
};

class FormNU428MJ : public Member428MJ<FormNU428MJ, kRow, kFields, kRows> {
 public:
  using Member428MJ::Member428MJ;

  // The credit is a resident's: an amount a non-resident enters is undone.
  void Form_Change(FieldData& f) override {
    if (f.fieldName != "line6229" || f.numValue == 0 || province() == "NU") return;
    eng().MsgBox("You can only claim the credit if you are resident of NU.");
    f.setFieldValue("0");
  }
};

}  // namespace

QBL_MEMBER_428MJ("NU", FormNU428MJ);

}  // namespace qbl
