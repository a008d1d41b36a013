// Form "CLIENT": the CRA's indicators on the person's account, written by the
// tax-data download and shown for reference. Nothing is computed here.
#include <deque>
#include <string>
#include <vector>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kIndicators[] = {
    headed("Client indicators", {"immigrationDate", FT_TEXT, "Date of immigration", "", 1}),
    {"emigrationDate", FT_TEXT, "Date of emigration", "", 1},
    {"recentEnquiry", FT_TEXT, "Recent enquiry", "", 1},
    {"efileIneligible", FT_TEXT, "Not eligible to file electronically", "", 1},
    {"bankrupt", FT_TEXT, "Bankrupt", "", 1},
    {"insolvent", FT_TEXT, "Insolvent", "", 1},
    {"refundExamination", FT_TEXT, "Refund under examination", "", 1},
    {"gsthstReturn", FT_TEXT, "GST/HST return", "", 1},
    {"WITB", FT_TEXT, "Working income tax benefit", "", 1},
    {"currYearReturn", FT_TEXT, "Current year return received", "", 1},
    {"disabilityAmtCode", FT_TEXT, "Disability amount code", "", 1},
    {"collectibleDebt", FT_TEXT, "Collectible debt", "", 1},
    {"noDebt", FT_TEXT, "No debt", "", 1},
    {"balancingOwing", FT_TEXT, "Balance owing", "", 1},
    {"balancingOwingAmt", FT_MONEY, "Balance owing amount", "", 1},
    {"reassessmentIP", FT_TEXT, "Reassessment in progress", "", 1},
    {"reassessmentIPYear", FT_YEAR, "Year of the reassessment in progress", "", 1},
};

constexpr int kReassessments = 20;
constexpr int kPrograms = 20;
constexpr int kUnfiledYears = 10;

// The indicators, then the numbered rows: reassessed years with their dates,
// the refund set-off code, program codes with amount and number, unfiled years.
const std::vector<FieldDef>& clientFields() {
  static std::deque<std::string> texts;  // names and labels of the numbered rows; never moved
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t(std::begin(kIndicators), std::end(kIndicators));
    auto add = [&](const std::string& name, int type, const std::string& label, int subType = 0) {
      t.push_back({texts.emplace_back(name).c_str(), type, texts.emplace_back(label).c_str(), "", 1, subType});
    };
    for (int i = 1; i <= kReassessments; ++i) {
      const std::string n = std::to_string(i);
      add("reassessmentYear" + n, FT_YEAR, "Reassessed year " + n);
      add("reassessmentDate" + n, FT_TEXT, "Date of reassessment " + n);
      if (i == 1) t[t.size() - 2].heading = "Reassessments";
    }
    add("refundSetoffCode", FT_TEXT, "Refund set-off code");
    t.back().heading = "Refund set-off";
    for (int i = 1; i <= kPrograms; ++i) {
      const std::string n = std::to_string(i);
      add("programCode" + n, FT_TEXT, "Program code " + n, ST_MARK);
      add("programAmt" + n, FT_MONEY, "Program amount " + n);
      add("programNum" + n, FT_TEXT, "Program account number " + n);
      if (i == 1) t[t.size() - 3].heading = "Program accounts";
    }
    for (int i = 1; i <= kUnfiledYears; ++i) {
      const std::string n = std::to_string(i);
      add("unfiledYear" + n, FT_YEAR, "Unfiled year " + n);
      if (i == 1) t.back().heading = "Unfiled returns";
    }
    return t;
  }();
  return table;
}

class FormCLIENT : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return clientFields(); }
  // Printed on its own only, never in the print runs.
  int printNum() override { return -1; }
};

class FormCLIENTs : public FormTypeOf<FormCLIENT> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("CLIENT", FormCLIENTs);

}  // namespace qbl
