// The value methods of the schedule map ("Sfield"): one registration line
// each. A method still marked notYet files nothing until its rule lands.
// Every read is of the current return.
#include <algorithm>
#include <string>
#include <vector>

#include "efile/fieldmaps.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formlist.h"
#include "engine/taxpayer.h"

namespace qbl::efile {
namespace {

std::string notYet(MapCopy&) { return {}; }

using M = MapCopy;
std::string A(double v) { return amountText(v); }
bool qc(const M& m) { return m.province() == "QC"; }

// ---- CPP, QPP, EI and parental insurance (5026 to 5034)

bool noEiLines(const M& m) { return m.num("line312", "S1") == 0 && m.num("line450", "T1") == 0; }

std::string line5026(M& m) {
  if (noEiLines(m) || qc(m) || m.sum("box55", "T4") == 0) return "0";
  return A(std::min(m.num("part2_line4", "T2204"), m.num("part2_line10", "T2204")));
}
std::string line5027(M& m) {
  if (qc(m) || noEiLines(m) || m.sum("box55", "T4") == 0) return "0";
  return A(m.sum("line5027", "T4"));
}
std::string line5028(M& m) { return noEiLines(m) ? "0" : A(m.sum("box18", "T4")); }
std::string line5029(M& m) {
  return qc(m) && m.num("line380", "S10") != 0 && m.num("line377", "S10") == 0 ? "2" : "0";
}
std::string line5031(M& m) {
  if (!qc(m) && m.sum("box17", "T4") == 0) return "0";
  if (m.num("RC381", "S8") == 1) {
    double own = m.sum("line11", "CPT20");
    for (const char* l : {"line135", "line137", "line139", "line141", "line143", "line122"}) own += m.sum(l, "T1");
    if (own != 0) return A(m.num("part1_line30", "RC381"));
    return A(std::min(m.num("part1_line30", "RC381"), m.num("part1_line33", "RC381")));
  }
  return A(std::min(m.num("line5033", "S8"), m.num("QCpart2_line7", "S8")));
}
std::string line5032(M& m) { return qc(m) ? A(m.num("line310", "S1")) : "0"; }

// A contribution line filed as 0.01 is kept off the condensed return when
// Schedule 8 computed nothing.
void placeholderOffCondensed(M& m, double v) {
  const bool nothing = qc(m) ? m.num("line10_QC", "S8") == 0
                             : m.num("part3_line8", "S8") == 0 && m.num("part5_line24", "S8") == 0;
  if (nothing && v == 0.01) flags().condenseNoField = true;
}
std::string line5033(M& m) {
  double v = m.sum("line5033", "T4");
  if (v == 0 && m.sum("line5548Count", "T4") != 0) v = 0.01;
  placeholderOffCondensed(m, v);
  return A(v);
}
std::string line5034(M& m) {
  double v = m.sum("line5034", "T4");
  if (v == 0) {
    if (m.sum("line5549Count", "T4") != 0 || m.num("line6521", "T1212") != 0) v = 0.01;
    if (m.sum("line5033", "T4") != 0 && !qc(m)) {
      const double own = m.num("line135", "T1") + m.num("line137", "T1") + m.num("line139", "T1") +
                         m.num("line141", "T1") + m.num("line143", "T1");
      if ((own != 0 && m.num("part5_line1", "S8") != 0) || m.num("line373", "S8") != 0 ||
          m.num("line399", "S8") != 0) {
        v = 0.01;
        flags().condenseNoField = true;
      }
    }
  }
  placeholderOffCondensed(m, v);
  return A(v);
}

// ---- dependants and foreign plans (5106 to 5123)

std::string line5106(M& m) {
  if (m.num("line305", "S1") == 0) return "0";
  const double v = m.sum("line5106", "S5A");
  return A(v == 0 ? 1 : v);
}
std::string line5110(M& m) { return m.num("line305", "S1") == 0 ? "0" : A(m.sum("line5110", "S5A")); }
std::string line5122(M& m) {
  const double s = m.num("line5122", "RC267") + m.num("line5122", "RC269");
  return m.num("line5124", "RC267") != 0 && s == 0 ? "1" : A(s);
}
std::string line5123(M& m) {
  const double s = m.num("line5123", "RC267") + m.num("line5123", "RC268") + m.num("line5123", "RC269");
  return s == 0 && m.num("line5125", "RC268") != 0 ? "1" : A(s);
}

// ---- income allocated to a jurisdiction (5210 to 5223)

std::string allocated(M& m, std::string_view j, std::string_view line) {
  if (m.text("self_employ_province", "ID") != "MJ") return "0";
  const double v = m.num(line, "T2203");
  if (v > 0) return A(v);
  if (m.province() == j) return v == 0 ? "1" : A(v);
  return !m.e().getDisp("column2_" + std::string(j), "T2203", 0).empty() ? "1" : A(v);
}

// ---- APPENDIX lines of a couple (5230, 5263, 5267)

bool withoutSpouse(M& m) {
  return !m.filled("married", "ID") && !m.filled("common_law", "ID") &&
         leadingNumber(m.callMethod("line5522").value_or("0")) == 0;
}
std::string line5230(M& m) { return withoutSpouse(m) ? "0" : A(m.num("line5230", "APPENDIX")); }
std::string entryLine(M& m, std::string_view line) {
  if (static_cast<int>(m.num("entry_month", "ID")) == 0 || static_cast<int>(m.num("entry_day", "ID")) == 0)
    return "0";
  double v = m.num(line, "APPENDIX");
  if (v <= 0) v = 1;
  return withoutSpouse(m) ? "0" : A(v);
}

// ---- codes 5290 to 5599

double appendix(M& m, std::string_view field) { return m.num(field, "APPENDIX"); }
bool marriedNow(M& m) { return m.filled("married", "ID") || m.filled("common_law", "ID"); }
bool statusChanged(M& m) {
  return m.filled("marriageChange", "APPENDIX") &&
         (m.filled("marriedThisYear", "APPENDIX") || m.filled("commonLawThisYear", "APPENDIX"));
}
bool endedThisYear(M& m) {
  for (const char* f : {"widowedThisYear", "divorcedThisYear", "separatedThisYear", "singleThisYear"})
    if (m.filled(f, "APPENDIX")) return true;
  return false;
}
double floor0(double v) { return v < 0 ? 0 : v; }
// Schedule 8 computed nothing for the person.
bool s8Empty(M& m) {
  return qc(m) ? m.num("line10_QC", "S8") == 0 : m.num("part3_line8", "S8") == 0 && m.num("part5_line24", "S8") == 0;
}
double ownBusiness(M& m) {
  return m.num("line135", "T1") + m.num("line137", "T1") + m.num("line139", "T1") + m.num("line141", "T1") +
         m.num("line143", "T1");
}

std::string partYear(M& m, std::string_view field) {
  if (static_cast<int>(m.num("entry_month", "ID")) == 0 || static_cast<int>(m.num("entry_day", "ID")) == 0) return "0";
  const double v = appendix(m, field);
  return A(v <= 0 ? 1 : v);
}
std::string inProvince(M& m, std::string_view p, std::string_view field) {
  return m.province() == p ? A(appendix(m, field)) : "0";
}

std::string line5330(M& m) {
  if (m.num("line122", "T1") == 0) return "0";
  const formlist& list = m.taxpayer().formList;
  std::string found;
  for (int i = 0; i < list.iFormcount() && found.empty(); ++i) {
    const std::string& name = list.getForm(i);
    if ((name == "T5013" || name == "T5013_" || name == "T5013A_") && list.getFormUsed(i)) found = name;
  }
  if (found.empty()) return appendix(m, "line122_2") != 0 ? "2" : "1";
  const bool t5013 = found == "T5013";
  const char* shelter = t5013 ? "tax_shelter_id" : "box03";
  static constexpr const char* kBoxes[] = {"box101", "box102", "box103", "box104", "box116",
                                           "box120", "box122", "box124", "box126"};
  static constexpr const char* kBoxesSlip[] = {"box20", "box20_1", "box21", "box22", "box35",
                                               "box37", "box39", "box41", "box43"};
  int r = 0;
  const FormBase* f = m.taxpayer().form(found);
  for (const FormData* c : f ? f->formDatas : std::vector<FormData*>{}) {
    const auto read = [c](const char* name) {
      const FieldData* fd = c->field(name);
      return fd ? fd->fieldValue() : Value::null();
    };
    const Value id = read(shelter);
    const bool sheltered = id.isNum() ? id.num != 0 : !id.text.empty();
    bool any = false;
    for (const char* b : t5013 ? kBoxes : kBoxesSlip) any = any || read(b).asNumber() != 0;
    if (sheltered || !any) {
      if (r != 2) r = 1;
    } else {
      r = 2;
    }
  }
  return std::to_string(r);
}

std::string t936(M& m, bool second) {
  const double own = m.num(second ? "line5365" : "line5334", "T936");
  if (own != 0) return A(own);
  const bool t3 = m.count("box21", "T3") != 0 || m.count("box30", "T3") != 0 || m.count("box37", "T3") != 0;
  if (t3 || (second && m.num("line5334", "T936") != 0)) return "1";
  return A(0);
}

std::string line5522(M& m) {
  if (m.num("line305", "S1") != 0) return "0";
  const bool changed = statusChanged(m), married = marriedNow(m), widowed = m.filled("widowed", "ID");
  const std::string p = m.province();
  const bool mb = p == "MB" && m.num("line6090", "MB479") != 0;
  if (changed && !married && (m.num("line303", "S1") != 0 || mb)) return "1";
  if (changed && widowed && appendix(m, "decease_year") == Engine::currTaxYear && appendix(m, "decease_month") > 6 &&
      m.num("line42", "S6") != 0 && m.filled("line382_yes", "S6"))
    return "1";
  if (m.filled("marriageChange", "APPENDIX") &&
      ((!m.filled("marriedLastYear", "APPENDIX") && !m.filled("commonLawLastYear", "APPENDIX")) || endedThisYear(m)) &&
      married && mb)
    return "1";
  if (changed && widowed && mb) return "1";
  if (changed && widowed && p == "NS" && m.num("line6197", "NS428") != 0) return "1";
  const bool selfEmployedSpouse = changed && !married && m.filled("spouse_self_employed", "ID");
  if (selfEmployedSpouse && p == "NS" && m.num("line6098", "NS428") != 0) return "1";
  if (selfEmployedSpouse && p == "ON" && m.num("line6098", "ON428") != 0) return "1";
  return "0";
}

bool couple5522(M& m) { return marriedNow(m) || leadingNumber(line5522(m)) != 0; }

std::string line5532(M& m) {
  if (m.num("line452", "T1") == 0 && m.num("line453", "T1") == 0) return "0";
  double own = 0;
  for (const char* l : {"line135", "line137", "line139", "line141", "line143"}) own += floor0(m.num(l, "T1"));
  const double r = floor0(m.num("line5_col1", "S6") - own);
  if (r != 0) return A(r);
  if (m.num("line5_col1", "S6") == 0)
    for (const char* f : {"T1163", "T1164", "T1273", "T1274", "T2042", "T2121", "T2125", "T5013", "T5013_", "T5013A_"})
      if (m.count("communalOrg", f) != 0) return A(1);
  return A(0);
}

// CPP contributions E: a 0 beside a filed partner amount files as 1, off the condensed return.
std::string cppLine(M& m, double e) {
  if (s8Empty(m) && e == 1) flags().condenseNoField = true;
  return A(e);
}
std::string line5548(M& m) {
  const double e = m.sum("line5548_RC381", "T4");
  if (e == 0 && (m.sum("line5033", "T4") != 0 || m.sum("line5548Count", "T4") != 0)) {
    flags().condenseNoField = true;
    return "1";
  }
  return cppLine(m, e);
}
std::string line5549(M& m) {
  double e = m.sum("line5549_RC381", "T4");
  if (m.text("employment_type3", "CPT20") == "P") {
    const int year = Engine::currTaxYear;
    const double born = m.num("DOB_year", "ID"), bornMonth = m.num("DOB_month", "ID");
    const double age = born > year - 18 ? 0 : born == year - 18 ? 12 - bornMonth : born == year - 70 ? bornMonth
                     : born < year - 70 ? 0 : 12;
    double election = 12;
    if (born <= year - 65 && born >= year - 70) {
      if (m.num("CPT30_revoke_year", "S8") != 0 && m.num("CPT30_revoke_month", "S8") != 0)
        election = m.num("CPT30_revoke_year", "S8") < year ? 12 : 12 - m.num("CPT30_revoke_month", "S8");
      else if (m.num("CPT30_year", "S8") != 0 && m.num("CPT30_month", "S8") != 0)
        election = m.num("CPT30_year", "S8") < year ? 0 : m.num("CPT30_month", "S8");
    }
    const double n = std::min(age, election);
    e += std::min(m.num("T4_employment_income3", "CPT20"), m.num("CPPContributionLimit", "S8") / 12 * n);
  }
  if (e == 0) {
    bool forced = m.sum("line5034", "T4") != 0;
    if (!forced && m.sum("line5033", "T4") != 0 && !qc(m))
      forced = (ownBusiness(m) != 0 && m.num("part5_line1", "S8") != 0) || m.num("line373", "S8") != 0 ||
               m.num("line399", "S8") != 0;
    forced = forced || m.sum("line5549Count", "T4") != 0 || m.num("line6521", "T1212") != 0;
    if (forced) {
      flags().condenseNoField = true;
      return "1";
    }
  }
  return cppLine(m, e);
}

constexpr double kInsurableCap = 51300;
std::string line5478(M& m) {
  const double earnings = m.sum("line5478", "T4");
  if (m.sum("box14_1", "T4") != 0 && earnings == 0 && (m.sum("box18", "T4") > 0 || m.count("EI_exempt", "T4") != 0))
    return "1";
  return A(std::min(earnings, kInsurableCap));
}
std::string line5480(M& m) {
  const double earnings = m.sum("line5478", "T4");
  const double other = m.sum("line5480", "T4") + m.sum("line5480", "APPENDIX");
  if (earnings + other < kInsurableCap) return A(other);
  return A(floor0(kInsurableCap - earnings));
}

// ---- codes 5600 to 5999: spouse transfers

bool marriedS2(M& m) {
  return marriedNow(m) || leadingNumber(m.text("line5522", "APPENDIX")) == 1;
}
bool transferring(M& m, std::string_view form, std::string_view check) {
  return m.numIfForm(check, form) != 0 || m.num("line10", "S2") != 0;
}
std::string oneJurisdiction(M& m, std::string_view j, const char* field) {
  const std::string form = std::string(j) + "(S2)";
  if (m.multipleJurisdictions() || !marriedS2(m) || m.province() != j || !transferring(m, form, s2CheckLine(j)))
    return "0";
  return A(m.numIfForm(field, form) * m.num("rateS2", "ID"));
}
std::string residenceS2(M& m, const char* field, bool prorated, bool noNB = false) {
  const std::string p = m.province();
  if (m.multipleJurisdictions() || !marriedS2(m) || !isJurisdiction(p) || (noNB && p == "NB") ||
      !transferring(m, p + "(S2)", s2CheckLine(p)))
    return "0";
  const double v = m.numIfForm(field, p + "(S2)");
  return A(prorated ? v * m.num("rateS2", "ID") : v);
}
std::string line5912(M& m) {
  if (m.multipleJurisdictions()) return "0";
  if (!marriedNow(m) && !m.filled("marriageChange", "APPENDIX")) return "0";
  if (m.num("line10", "S2") == 0 && !provinceS2Transfers(m)) return "0";
  const std::string p = m.province();
  if (p == "QC") return "0";
  const double v = m.numIfForm("line5912", p + "(S2)");
  return v != 0 ? A(v) : "1";
}
std::string line5773(M& m) {
  if (!m.filled("No90DaySeparation", "APPENDIX")) return "0";
  if (m.num("line116", "T1") != 0 || m.num("line210", "T1") != 0 || m.num("line326", "S1") != 0) return "1";
  const std::string p = m.province();
  return isJurisdiction(p) && m.numIfForm("line5864", p + "428") != 0 ? "1" : "0";
}

// ---- codes 8000 to 9999

std::string seven(bool b) { return b ? "7" : "0"; }
std::string ifRental(M& m, std::string_view field) {
  return m.num("line214", "T1") != 0 ? A(m.num(field, "T778")) : "0";
}
std::string ifInterest(M& m, std::string_view field) {
  return m.num("line121", "S4") != 0 ? A(m.num(field, "S4")) : "0";
}
bool communal(M& m) {
  for (const char* f : {"T1163", "T1164", "T1273", "T1274", "T2042", "T2121", "T2125", "T5013", "T5013_", "T5013A_"})
    if (m.count("communalOrg", f) != 0) return true;
  return false;
}
std::string line9918(M& m) {
  if (!marriedNow(m) && leadingNumber(line5522(m)) == 0) return "0";
  if (m.filled("spouseNoIncome", "APPENDIX")) return "7";
  return seven(m.e().getDisp("spouse_net_income", "ID", 0) == "0.00");
}

// ---- foreign tax credits of the first three countries (5273 to 5284)

// The n-th (from 1) of the five "T2209" country slots whose two test totals
// are both filled: the total of its result field.
std::string country(M& m, int n, const char* test1, const char* test2, const char* result) {
  int counted = 0;
  for (int k = 0; k < 5; ++k) {
    const auto name = [k](const char* pattern) { return std::string(pattern) + std::to_string(k); };
    if (m.sum(name(test1), "T2209") == 0 || m.sum(name(test2), "T2209") == 0) continue;
    if (++counted == n) return A(m.sum(name(result), "T2209"));
  }
  return A(0);
}
template <int N>
std::string tax431(M& m) { return country(m, N, "line1_country", "line2_1_country", "line1_country"); }
template <int N>
std::string tax433(M& m) { return country(m, N, "line1_country", "line2_1_country", "line2_1_country"); }
template <int N>
std::string tax434(M& m) { return country(m, N, "line4_country", "line5_1_country", "line4_country"); }
template <int N>
std::string tax439(M& m) { return country(m, N, "line4_country", "line5_1_country", "line5_1_country"); }

const ValueMethod kSfieldMethods[] = {
    {"line5026", line5026},
    {"line5027", line5027},
    {"line5028", line5028},
    {"line5029", line5029},
    {"line5031", line5031},
    {"line5032", line5032},
    {"line5033", line5033},
    {"line5034", line5034},
    {"line5106", line5106},
    {"line5109", [](M& m) { return A(m.num("line5109", "S5")); }},
    {"line5110", line5110},
    {"line5122", line5122},
    {"line5123", line5123},
    {"line5210", [](M& m) { return allocated(m, "NL", "line5210"); }},
    {"line5211", [](M& m) { return allocated(m, "PE", "line5211"); }},
    {"line5212", [](M& m) { return allocated(m, "NS", "line5212"); }},
    {"line5213", [](M& m) { return allocated(m, "NB", "line5213"); }},
    {"line5214", [](M& m) { return allocated(m, "QC", "line5214"); }},
    {"line5215", [](M& m) { return allocated(m, "ON", "line5215"); }},
    {"line5216", [](M& m) { return allocated(m, "MB", "line5216"); }},
    {"line5217", [](M& m) { return allocated(m, "SK", "line5217"); }},
    {"line5218", [](M& m) { return allocated(m, "AB", "line5218"); }},
    {"line5219", [](M& m) { return allocated(m, "BC", "line5219"); }},
    {"line5220", [](M& m) { return allocated(m, "NT", "line5220"); }},
    {"line5221", [](M& m) { return allocated(m, "YT", "line5221"); }},
    {"line5223", [](M& m) { return allocated(m, "NU", "line5223"); }},
    {"line5230", line5230},
    {"line5263", [](M& m) { return entryLine(m, "line5263"); }},
    {"line5267", [](M& m) { return entryLine(m, "line5267"); }},
    {"line5273", tax433<1>},
    {"line5274", tax433<2>},
    {"line5275", tax433<3>},
    {"line5277", tax431<1>},
    {"line5278", tax431<2>},
    {"line5279", tax431<3>},
    {"line5280", tax439<1>},
    {"line5281", tax439<2>},
    {"line5282", tax439<3>},
    {"line5276", tax434<1>},
    {"line5283", tax434<2>},
    {"line5284", tax434<3>},
    {"line5292", [](M& m) { return partYear(m, "line5292"); }},
    {"line5293", [](M& m) { return partYear(m, "line5293"); }},
    {"line5308", [](M& m) { return inProvince(m, "BC", "BCLoggingTax"); }},
    {"line5321", [](M& m) { return inProvince(m, "QC", "QCLoggingTax"); }},
    {"line5330", line5330},
    {"line5334", [](M& m) { return t936(m, false); }},
    {"line5335", [](M& m) { return inProvince(m, "BC", "BCLoggingIncome"); }},
    {"line5344", [](M& m) { return A(m.num("line5344", "Sfield") * (1 - m.num("split_rate", "T1032")) + appendix(m, "line5344") + m.sum("box18", "T4RSP") + m.sum("line129", "T4RSP")); }},
    {"line5345", [](M& m) { return A(m.sum("line5345", "T4") + m.sum("line5345", "T4A") + m.sum("line5345", "T4RIF") + m.sum("line5345", "APPENDIX")); }},
    {"line5347", [](M& m) { return A(m.sum("line5347", "T4") + appendix(m, "line5347")); }},
    {"line5349", [](M& m) { return qc(m) ? std::string("0") : A(m.sum("line5349", "RL-1")); }},
    {"line5350", [](M& m) { return qc(m) ? std::string("0") : A(m.sum("line5350", "RL-1")); }},
    {"line5351", [](M& m) { return A(m.sum("box20", "T4A(OAS)") + appendix(m, "line232_11")); }},
    {"line5354", [](M& m) { return m.num("line122", "T1") != 0 || m.num("line126", "T1") != 0 ? A(m.sum("box108", "T5013") + m.sum("box24", "T5013_") + m.sum("box24", "T5013A_")) : std::string("0"); }},
    {"line5355", [](M& m) { return m.num("line317", "S1") != 0 ? A(m.sum("line135fromT4", "T2125") + m.sum("line139fromT4", "T2125") + m.sum("line137fromT4", "T2125") + m.sum("line143fromT4", "T2121")) : std::string("0"); }},
    {"line5363", [](M& m) { return A(m.sum("box71", "T4") + m.num("line5494", "S13") + m.sum("box88", "T4") + appendix(m, "line5881")); }},
    {"line5365", [](M& m) { return t936(m, true); }},
    {"line5367", [](M& m) { return inProvince(m, "QC", "QCLoggingIncome"); }},
    {"line5378", [](M& m) { return A(m.sum("box18", "T4E") + appendix(m, "line232_22") + appendix(m, "line5378")); }},
    {"line5478", line5478},
    {"line5479", [](M& m) { return A(m.sum("box30", "T4E") + appendix(m, "line232_21")); }},
    {"line5493", [](M& m) { return m.num("line10", "S13") != 0 ? A(m.num("line5493", "S13")) : std::string("0"); }},
    {"line5494", [](M& m) { return m.num("line10", "S13") != 0 ? A(m.num("line5494", "S13")) : std::string("0"); }},
    {"line5495", [](M& m) { return A(m.sum("line5495", "T2042") + m.num("line5495", "T1163") + m.sum("line5495", "T1164") + m.num("line5495", "T1273") + m.sum("line5495", "T1274")); }},
    {"line5496", [](M& m) { return A(floor0(std::min(m.num("restrictFarm_thisyear", "LOSS"), m.num("line141", "T1")))); }},
    {"line5508", [](M& m) { return A(floor0(m.sum("line246_1", "S7") - m.num("line246", "S7"))); }},
    {"line5511", [](M& m) { return A(floor0(m.sum("line262_1", "S7") - m.num("line262", "S7"))); }},
    {"line5522", line5522},
    {"line5527", [](M& m) { return std::string(m.filled("spouseNonResident", "APPENDIX") ? "1" : "0"); }},
    {"line5529", [](M& m) { return marriedNow(m) && m.num("line305", "S1") != 0 && (endedThisYear(m) || (!m.filled("marriageChange", "APPENDIX") && m.filled("currYearSeparation", "APPENDIX")) || m.count("line5529", "S5A") != 0) ? std::string("1") : std::string("0"); }},
    {"line5530", [](M& m) { return m.num("line214", "T1") != 0 ? A(m.num("line5530", "T778")) : std::string("0"); }},
    {"line5532", line5532},
    {"line5537", [](M& m) { return couple5522(m) ? A(appendix(m, "line5537")) : std::string("0"); }},
    {"line5538", [](M& m) { return couple5522(m) ? A(appendix(m, "line5538")) : std::string("0"); }},
    {"line5540", [](M& m) { return A(m.maxOf("box23", "T4A(P)")); }},
    {"line5480", line5480},
    {"line5548", line5548},
    {"line5549", line5549},
    {"line5555", [](M& m) { return A(m.maxOf("box21", "T4A(P)")); }},
    {"line5566", [](M& m) { return A(m.sum("box14", "T4A(P)")); }},
    {"line5569", [](M& m) { return m.num("line249", "T1") != 0 ? A(m.num("line5569", "T691")) : std::string("0"); }},
    {"line5570", [](M& m) { return m.num("line249", "T1") != 0 ? A(m.num("line5570", "T691")) : std::string("0"); }},
    {"line5571", [](M& m) { return m.num("line249", "T1") != 0 ? A(m.num("line5571", "T691")) : std::string("0"); }},
    {"line5589", [](M& m) { return m.province() == "NL" && m.num("line21", "T1206") != 0 ? A(std::min(m.num("line25NL", "T1206"), m.num("line25", "T1206"))) : std::string("0"); }},
    {"line5612", [](M& m) { if (!m.multipleJurisdictions() || m.num("line305", "S1") == 0) return std::string("0"); const double v = m.num("line5612", "T2203"); return A(v == 0 ? 1 : v); }},
    {"line5773", line5773},
    {"line5875", [](M& m) { return A(m.num("line5875", "RC383")); }},
    {"line5881", [](M& m) { return A(m.num("line5881", "RC383")); }},
    {"line5900", [](M& m) { return oneJurisdiction(m, "NU", "line5900"); }},
    {"line5901", [](M& m) { return oneJurisdiction(m, "SK", "line5901"); }},
    {"line5902", [](M& m) { return residenceS2(m, "line5902", true); }},
    {"line5903", [](M& m) { return oneJurisdiction(m, "SK", "line5903"); }},
    {"line5904", [](M& m) { return oneJurisdiction(m, "YT", "line5904"); }},
    {"line5905", [](M& m) { return residenceS2(m, "line5905", false); }},
    {"line5907", [](M& m) { return residenceS2(m, "line5907", false); }},
    {"line5909", [](M& m) { return residenceS2(m, "line5909", false, true); }},
    {"line5912", line5912},
    {"line6054", notYet},
    {"line6084", notYet},
    {"line6087", notYet},
    {"line6088", notYet},
    {"line6089", notYet},
    {"line6091", notYet},
    {"line6094", notYet},
    {"line6097", notYet},
    {"line6099", notYet},
    {"line6108", notYet},
    {"line6109", notYet},
    {"line6112", notYet},
    {"line6113", notYet},
    {"line6114", notYet},
    {"line6118", notYet},
    {"line6119", notYet},
    {"line6130", notYet},
    {"line6132", notYet},
    {"line6134", notYet},
    {"line6169", notYet},
    {"line6170", notYet},
    {"line6171", notYet},
    {"line6172", notYet},
    {"line6174", notYet},
    {"line6177", notYet},
    {"line6178", notYet},
    {"line6179", notYet},
    {"line6180", notYet},
    {"line6183", notYet},
    {"line6184", notYet},
    {"line6185", notYet},
    {"line6248", notYet},
    {"line6269", notYet},
    {"line6326", notYet},
    {"line6327", notYet},
    {"line6343", notYet},
    {"line6344", notYet},
    {"line6345", notYet},
    {"line6346", notYet},
    {"line6347", notYet},
    {"line6348", notYet},
    {"line6349", notYet},
    {"line6509", notYet},
    {"line6521", notYet},
    {"line6782", notYet},
    {"line6783", notYet},
    {"line6784", notYet},
    {"line6786", notYet},
    {"line6787", notYet},
    {"line6788", notYet},
    {"line6789", notYet},
    {"line6791", notYet},
    {"line6792", notYet},
    {"line6794", notYet},
    {"line6795", notYet},
    {"line6796", notYet},
    {"line6798", notYet},
    {"line6801", notYet},
    {"line6802", notYet},
    {"line6803", notYet},
    {"line6804", notYet},
    {"line6805", notYet},
    {"line6806", notYet},
    {"line6808", notYet},
    {"line6810", notYet},
    {"line6811", notYet},
    {"line6820", notYet},
    {"line6822", notYet},
    {"line6823", notYet},
    {"line6824", notYet},
    {"line6825", notYet},
    {"line6834", notYet},
    {"line6835", notYet},
    {"line6836", notYet},
    {"line6837", notYet},
    {"line6838", notYet},
    {"line6845", notYet},
    {"line6880", notYet},
    {"line6882", notYet},
    {"line6883", notYet},
    {"line6884", notYet},
    {"line6885", notYet},
    {"line8001", [](M& m) { return seven(m.province() == "NT" && m.filled("spouseCreditZero", "APPENDIX") && m.num("line6248", "NT479") == 0); }},
    {"line9900", [](M& m) { return A(m.sum("business_lineD", "T1139")); }},
    {"line9901", [](M& m) { return A(m.sum("business_lineF", "T1139")); }},
    {"line9902", [](M& m) { return ifRental(m, "line1_1"); }},
    {"line9903", [](M& m) { return ifRental(m, "line9903"); }},
    {"line9904", [](M& m) { return ifRental(m, "line3_1"); }},
    {"line9905", [](M& m) { return seven(communal(m)); }},
    {"line9906", [](M& m) { return seven(m.filled("foreign_property_yes", "T1")); }},
    {"line9908", [](M& m) { return A(m.sum("box16", "T4RSP")); }},
    {"line9909", [](M& m) { return ifInterest(m, "bank_interest"); }},
    {"line9910", [](M& m) { return ifInterest(m, "bond_interest"); }},
    {"line9911", [](M& m) { return ifInterest(m, "trust_interest"); }},
    {"line9912", [](M& m) { return ifInterest(m, "mortgage_interest"); }},
    {"line9914", [](M& m) { return seven(m.province() == "MB" && m.filled("noMBAssistance", "APPENDIX")); }},
    {"line9915", [](M& m) { return seven(m.filled("noIncome", "APPENDIX")); }},
    {"line9917", [](M& m) { return seven(m.num("line301_line1", "WS") != 0 && m.num("line113", "T1") == 0 && m.filled("noOAS", "APPENDIX")); }},
    {"line9918", line9918},
    {"line9919", [](M& m) { return ifInterest(m, "joint_account"); }},
    {"line9921", [](M& m) { return ifRental(m, "line6796_1"); }},
    {"line9922", [](M& m) { return seven(m.num("line207", "T1") != 0 && m.num("line206", "T1") == 0); }},
    {"line9971", [](M& m) { return ifRental(m, "line9971"); }},
    {"line9972", [](M& m) { return ifRental(m, "line9972"); }},
};

}  // namespace

std::span<const ValueMethod> sfieldMethods() { return kSfieldMethods; }

}  // namespace qbl::efile
