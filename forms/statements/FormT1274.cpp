// Form "T1274": harmonized AgriStability and AgriInvest statement B, one copy
// per further farming operation of a participant whose statement A is
// "T1273". Statement B of the family with the harmonized data: line 9935,
// disaster answers, contract numbers and sections 7 to 12 (15 inventory rows,
// descriptions entered), whose codes are checked against T1273's province of
// the main farmstead and which set the copy's `CAIS`. It takes the province,
// the PIN and the e-filing mark from "T1273"; the return adds every copy.
#include <string>
#include <vector>

#include "forms/statements/agristatement.h"
#include "forms/statements/harmonizedsections.h"
#include "forms/statements/programcodes.h"

namespace qbl {
namespace {

using agri::insertAfter;

constexpr agri::Variant kT1274{"T1274",
                               "T1273",
                               true,
                               true,
                               "Additional Harmonized AgriStability and AgriInvest Programs Farming Activity",
                               "BC MB NB NS NL YT",
                               programcodes::kProvinceNotice.data()};

FieldDef text(const char* name, int page) {
  return {name, FT_TEXT, "Operation number", "", page, 0, -1, nullptr, FF_INTERNAL};
}

std::vector<FieldDef> buildTable() {
  std::vector<FieldDef> t = agri::statementBFields();
  // The operation's own number, entered on page 1 and shown on the others.
  insertAfter(t, "motor", {text("operation_num2", 1)});
  insertAfter(t, "gross_farming_income", {text("operation_num3", 2)});
  insertAfter(t, "total_expenses", {text("operation_num4", 3)});
  insertAfter(t, "operation_number4",
              {{"PIN4", FT_PIN, "Participant identification number (PIN)", "", 3, 0, -1, nullptr, FF_INTERNAL}});
  harmonized::applyHarmonizedEdits(t, harmonized::kSectionsB);
  return t;
}

class FormT1274 : public harmonized::HarmonizedStatement {
 public:
  explicit FormT1274(FormBase& parent) : HarmonizedStatement(parent, kT1274, harmonized::kSectionsB) {}
  std::span<const FieldDef> fieldTable() const override {
    static const std::vector<FieldDef> t = buildTable();
    return t;
  }
};

class FormT1274s : public harmonized::HarmonizedStatementsOf<FormT1274> {
 public:
  FormT1274s(Taxpayer& t, std::string_view name, std::string_view number)
      : HarmonizedStatementsOf(t, name, number, kT1274, harmonized::kSectionsB) {}
};

}  // namespace

QBL_REGISTER_FORM("T1274", FormT1274s);

}  // namespace qbl
