// Schedule 1 against stand-in neighbours: every form S1 reads is replaced by a
// form of plain entered fields with the same names, so a test enters exactly
// the figures a line depends on and nothing computes them behind its back.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl::s1test {

// Field names by form; money (negative accepted) unless listed among the
// texts or numbers.
struct StubForm {
  const char* form;
  const char* money;
  const char* texts = "";
  const char* numbers = "";
};

inline const std::vector<StubForm>& stubForms() {
  static const std::vector<StubForm> forms = {
      {"ID", "spouse_net_income", "dec31_province_internal married common_law", "rate DOB_year"},
      {"APPENDIX",
       "line364_1 medicalToSpouse medicalFromSpouse line409_1 BCLoggingIncome BCLoggingTax QCLoggingIncome "
       "QCLoggingTax line6820",
       "marriageChange marriedLastYear commonLawLastYear widowedThisYear divorcedThisYear separatedThisYear "
       "singleThisYear currYearSeparation preBankrupt",
       "bankruptRate line5773"},
      {"T1",
       "line101 line104 line120 line122 line135 line137 line139 line141 line143 line150 line180 line207 line212 "
       "line217 line221 line222 line224 line229 line231 line232 line235 line236 line257_1 line260 line440_QC "
       "line441"},
      {"WS", "line301_line6 line314_lineA line316_line5 line410_col1_line7 line410_col2_line7 line410_col3_line7"},
      {"S2", "line10"},
      {"S5", "line303_line5 line304_line5"},
      {"S5A",
       "line304_line5 line5106 chart2_amount305 chart2_amount307 chart2_amount313 chart2_amount318 "
       "chart2_amount324 chart2_amount331",
       "line5529", "chart2_line352 disability_child"},
      {"S6", "", "line392_yes line392_no"},
      {"S8",
       "line5034 part3_line7 line5033 QCpart2_line7 line5548 QCpart3_line8 QCpart4_line23 line5549 part4_line8 "
       "part5_line24",
       "", "RC381"},
      {"S9", "line36"},
      {"S10", "line22 line23 line380 line19 line12"},
      {"S11", "line10"},
      {"S12", "line4"},
      {"S13", "line10"},
      {"MEDICAL", "total"},
      {"T4", "box16 box17 box55 box84"},
      {"RC381", "part1_line30 part1_line33 part4_line32 part3_line33"},
      {"CPT20", "line11"},
      {"T2204", "part2_line7 part2_line9 part2_line10 part2_line12"},
      {"T1032", "lineG lineK lineN"},
      {"RC269", "line5120"},
      {"T1206", "line5 line18"},
      {"T691", "line95 line124 line6791"},
      {"T2203", "line10"},
      {"T2209",
       "amountCountry0 amountCountry1 amountCountry2 amountCountry3 amountCountry4 MamountCountry0 "
       "MamountCountry1 MamountCountry2 MamountCountry3 MamountCountry4"},
      {"T2038(IND)", "partC_line8 col6 col7"},
      {"T5013", "box184"},
      {"T5013_", "box105"},
      {"T5013A_", "box105"},
      {"T5003", "box14"},
      {"RC210", "box10"},
      {"T1172", "line10 line13 line16"},
      {"RC359", "line10"},
  };
  return forms;
}

// The field tables built from the lists above, kept for the whole run.
inline const std::vector<FieldDef>* stubTable(std::string_view form) {
  static std::deque<std::string> names;
  static std::map<std::string, std::vector<FieldDef>, std::less<>> tables;
  if (tables.empty()) {
    for (const StubForm& s : stubForms()) {
      std::vector<FieldDef>& defs = tables[s.form];
      auto add = [&](const char* list, int type) {
        std::istringstream in(list);
        for (std::string n; in >> n;) {
          names.push_back(n);
          FieldDef d{names.back().c_str(), type, "", "", 1};
          if (type == FT_MONEY) d.subType = ST_NEGATIVE;
          if (type == FT_NUMBER) d.dec = 10;
          if (n == "rate" || n == "bankruptRate") d.start = "1";
          if (n == "DOB_year") d.type = FT_YEAR;
          defs.push_back(d);
        }
      };
      add(s.money, FT_MONEY);
      add(s.texts, FT_TEXT);
      add(s.numbers, FT_NUMBER);
    }
  }
  auto it = tables.find(form);
  return it == tables.end() ? nullptr : &it->second;
}

class StubCopy : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override {
    const std::vector<FieldDef>* t = stubTable(formName());
    return t ? std::span<const FieldDef>(*t) : std::span<const FieldDef>();
  }
};

inline std::unique_ptr<FormBase> stubFactory(Taxpayer& t, std::string_view name) {
  if (!stubTable(name)) return nullptr;
  return std::make_unique<FormTypeOf<StubCopy>>(t, name, "");
}

// An engine whose S1 is the real one and whose neighbours are stand-ins.
class S1Fixture : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform, .formFactory = stubFactory}};

  void SetUp() override {
    if (!registeredFormType("S1")) GTEST_SKIP() << "form S1 is not built in";
    e.startUp();
    e.initDone = true;
  }

  FieldData& field(std::string_view form, std::string_view name, int copy = 0, int ret = 0) {
    FieldData* f = e.findField(name, form, copy, ret);
    if (!f) throw std::runtime_error("no field " + std::string(form) + " " + std::string(name));
    return *f;
  }
  // Types a text into a field as a user does; "" when accepted, else the refusal.
  std::string enter(std::string_view form, std::string_view name, std::string_view text, int copy = 0,
                    int ret = 0) {
    return e.enterValue(field(form, name, copy, ret), text).message;
  }
  double num(std::string_view name, std::string_view form = "S1", int ret = 0) {
    return field(form, name, 0, ret).numValue;
  }
  std::string text(std::string_view name, std::string_view form = "S1", int ret = 0) {
    return field(form, name, 0, ret).value;
  }
  // The province of residence, as form ID sets it for the return.
  void province(std::string_view code, int ret = 0) {
    e.currProvince = std::string(code);
    enter("ID", "dec31_province_internal", code, 0, ret);
  }
  // Adds copies of a multi-copy form until it has n.
  void copies(std::string_view form, int n, int ret = 0) {
    Taxpayer& t = e.tp(ret);
    t.addForm(form);  // switches the form on with its first copy
    while (t.form(form)->copyCount() < n) t.addForm(form);
  }
};

}  // namespace qbl::s1test
