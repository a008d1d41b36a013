// Form "T1163": AgriStability and AgriInvest statement A, the main farming
// operation of a farmstead in AB, ON, PE or SK. One copy; the return takes its
// net farming income (line 141, with the restricted farm loss) and its gross
// income (line 168). The inner fields wait for the first use of the form;
// `reconciliation`, `cca` and `motor` couple "T1139", "T1175" and "MOTOR".
#include "forms/statements/agristatement.h"

namespace qbl {
namespace {

class FormT1163 : public agri::AgriStatement {
 public:
  explicit FormT1163(FormBase& parent) : AgriStatement(parent, agri::kT1163) {}
};

class FormT1163s : public agri::AgriStatementsOf<FormT1163> {
 public:
  FormT1163s(Taxpayer& t, std::string_view name, std::string_view number)
      : AgriStatementsOf(t, name, number, agri::kT1163) {}
};

}  // namespace

QBL_REGISTER_FORM("T1163", FormT1163s);

}  // namespace qbl
