// Form "T1164": AgriStability and AgriInvest statement B, one copy per further
// farming operation. It takes the province of the main farmstead, the PIN and
// the e-filing mark from statement A ("T1163"); the return adds every copy's
// lines 141 and 168 to statement A's.
#include "forms/statements/agristatement.h"

namespace qbl {
namespace {

class FormT1164 : public agri::AgriStatement {
 public:
  explicit FormT1164(FormBase& parent) : AgriStatement(parent, agri::kT1164) {}
};

class FormT1164s : public agri::AgriStatementsOf<FormT1164> {
 public:
  FormT1164s(Taxpayer& t, std::string_view name, std::string_view number)
      : AgriStatementsOf(t, name, number, agri::kT1164) {}
};

}  // namespace

QBL_REGISTER_FORM("T1164", FormT1164s);

}  // namespace qbl
