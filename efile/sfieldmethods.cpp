// The value methods of the schedule map ("Sfield"): one registration line
// each. Every read is of the current return; a form not built yet reads 0.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "efile/fieldmaps.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formlist.h"
#include "engine/taxpayer.h"
#include "engine/characters.h"

namespace qbl::efile {
namespace {

using M = MapCopy;
std::string A(double v) { return amountText(v); }
bool qc(const M& m) { return m.province() == "QC"; }

// ---- principal-residence designation (9954 to 9956): the legal
// representative's first designation when it holds a gain, else the individual's

std::string designationLine(M& m, const char* field) {
  return A(m.num(field, m.num("line56", "T1255") != 0 ? "T1255" : "T2091(IND)"));
}

// ---- CPP, QPP, EI and parental insurance (5026 to 5034)

bool noEiLines(const M& m) { return m.num("line312", "S1") == 0 && m.num("line450", "T1") == 0; }

std::string line5026(M& m) {
  if (noEiLines(m) || qc(m) || m.sum("box55", "T4") == 0) return "0";
  return A(std::min(m.num("part2_line4", "T2204"), m.num("part2_line10", "T2204")));
}
// Passes the same three tests as line5026 but takes its amount straight from the T4 slips, so the
// two lines can differ in amount though they open and close together.
std::string line5027(M& m) {
  if (qc(m) || noEiLines(m) || m.sum("box55", "T4") == 0) return "0";
  return A(m.sum("line5027", "T4"));
}
std::string line5028(M& m) { return noEiLines(m) ? "0" : A(m.sum("box18", "T4")); }
std::string line5029(M& m) {
  return qc(m) && m.num("line380", "S10") != 0 && m.num("line377", "S10") == 0 ? "2" : "0";
}
std::string line5031(M& m) {
  // The box 17 test applies outside Quebec; a Quebec resident goes on to the calculation without
  // such an amount.
  if (!qc(m) && m.sum("box17", "T4") == 0) return "0";
  if (m.num("RC381", "S8") == 1) {
    // Decides whether there is self-employment income. The lines are added with their signs, so a
    // profit of 500 and a loss of 500 total 0 and take the smaller-of-two road below.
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
  // The same test as s8Empty further down; a change to one belongs in the other.
  const bool nothing = qc(m) ? m.num("line10_QC", "S8") == 0
                             : m.num("part3_line8", "S8") == 0 && m.num("part5_line24", "S8") == 0;
  // The exact comparison works because the callers assign this very literal. The returned amount
  // is not touched; the flag alone affects the condensed return.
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
        // Set directly, because on this road the line stays off the condensed return even when
        // Schedule 8 computed something. placeholderOffCondensed below would set it for an empty
        // Schedule 8 alone.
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
  if (!m.multipleJurisdictions()) return "0";
  const double v = m.num(line, "T2203");
  // A positive allocation is filed for any jurisdiction; the lines below settle zero and negative
  // ones.
  if (v > 0) return A(v);
  // The province of residence files 1 for a zero allocation, while a loss stays negative.
  if (m.province() == j) return v == 0 ? "1" : A(v);
  // Elsewhere the displayed text of column 2 decides, since a shown entry can be told from a blank
  // one even when its number is 0. With an entry the line files 1, also for a loss; without one
  // the value stands.
  return !m.e().getDisp("column2_" + std::string(j), "T2203", 0).empty() ? "1" : A(v);
}

// ---- APPENDIX lines of a couple (5230, 5263, 5267)

bool withoutSpouse(M& m) {
  // line5522 is called by name because its function comes later in this file. Its "1" counts as
  // having a spouse even when neither status box is filled.
  return !m.filled("married", "ID") && !m.filled("common_law", "ID") &&
         leadingNumber(m.callMethod("line5522").value_or("0")) == 0;
}
std::string line5230(M& m) { return withoutSpouse(m) ? "0" : A(m.num("line5230", "APPENDIX")); }
std::string entryLine(M& m, std::string_view line) {
  // Both month and day are needed for an entry date; with either at 0 the line is 0 before the
  // APPENDIX is read.
  if (static_cast<int>(m.num("entry_month", "ID")) == 0 || static_cast<int>(m.num("entry_day", "ID")) == 0)
    return "0";
  double v = m.num(line, "APPENDIX");
  // With an entry date a blank or negative amount files as 1, so an amount of -50 becomes 1 and
  // 1200 stays 1200. The spouse test below can still turn the result into 0.
  if (v <= 0) v = 1;
  return withoutSpouse(m) ? "0" : A(v);
}

// ---- codes 5290 to 5599

double appendix(M& m, std::string_view field) { return m.num(field, "APPENDIX"); }
bool marriedNow(M& m) { return m.filled("married", "ID") || m.filled("common_law", "ID"); }
// Two entries are needed: the change box itself and one of the two statuses held this year. A
// filled change box alone is not enough.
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
  // Quebec has its own Schedule 8 line to test; elsewhere both part 3 and part 5 must be zero.
  return qc(m) ? m.num("line10_QC", "S8") == 0 : m.num("part3_line8", "S8") == 0 && m.num("part5_line24", "S8") == 0;
}
// A net figure: losses are added with their sign and can bring the total to 0, which callers read
// as no business income. line5532 needs profits alone and therefore does its own sum.
double ownBusiness(M& m) {
  return m.num("line135", "T1") + m.num("line137", "T1") + m.num("line139", "T1") + m.num("line141", "T1") +
         m.num("line143", "T1");
}

// Follows entryLine in asking for a full entry date and filing at least 1, but does not ask for a
// spouse.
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
  // Stops at the first used partnership form in list order. The slips of that one form are
  // examined below, even when another of the three is used as well.
  for (int i = 0; i < list.iFormcount() && found.empty(); ++i) {
    const std::string& name = list.getForm(i);
    if ((name == "T5013" || name == "T5013_" || name == "T5013A_") && list.getFormUsed(i)) found = name;
  }
  if (found.empty()) return appendix(m, "line122_2") != 0 ? "2" : "1";
  const bool t5013 = found == "T5013";
  // The forms name the same information differently. T5013 has its own field names, the other two
  // share the box-number names, so the field names must be chosen before any slip is read.
  const char* shelter = t5013 ? "tax_shelter_id" : "box03";
  static constexpr const char* kBoxes[] = {"box101", "box102", "box103", "box104", "box116",
                                           "box120", "box122", "box124", "box126"};
  static constexpr const char* kBoxesSlip[] = {"box20", "box20_1", "box21", "box22", "box35",
                                               "box37", "box39", "box41", "box43"};
  int r = 0;
  const FormBase* f = m.taxpayer().form(found);
  // A null form walks an empty list and leaves the result at 0.
  for (const FormData* c : f ? f->formDatas : std::vector<FormData*>{}) {
    const auto read = [c](const char* name) {
      const FieldData* fd = c->field(name);
      return fd ? fd->fieldValue() : Value::null();
    };
    const Value id = read(shelter);
    // The identifier may be stored as a number or as text: a number counts when it is not 0, a
    // text when it is not empty.
    const bool sheltered = id.isNum() ? id.num != 0 : !id.text.empty();
    bool any = false;
    for (const char* b : t5013 ? kBoxes : kBoxesSlip) any = any || read(b).asNumber() != 0;
    // A slip with a shelter number, or without any amount, gives 1; an unsheltered slip with an
    // amount gives 2, and 2 is not lowered again. A sheltered slip, then an unsheltered one with
    // 300, then another sheltered one therefore end at 2.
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
  // An amount on T936 itself wins; the tests below matter when it is zero.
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
  // Widowhood counts here from July on: a death in month 6 fails the test and one in month 7
  // passes. The Schedule 6 amount and its "yes" box must both be there.
  if (changed && widowed && appendix(m, "decease_year") == Engine::currTaxYear && appendix(m, "decease_month") > 6 &&
      m.num("line42", "S6") != 0 && m.filled("line382_yes", "S6"))
    return "1";
  // Covers a person who is in a couple now, so it does not ask statusChanged. It needs the change
  // box, plus either no partner last year or a relationship that ended this year, and the Manitoba
  // credit.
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

// Calls line5522 directly, which is possible here because that function is already defined above.
bool couple5522(M& m) { return marriedNow(m) || leadingNumber(line5522(m)) != 0; }

std::string line5532(M& m) {
  if (m.num("line452", "T1") == 0 && m.num("line453", "T1") == 0) return "0";
  double own = 0;
  // Each loss is raised to 0 before adding, so it cannot offset another line's profit: 8000 and
  // -3000 count as 8000, not 5000.
  for (const char* l : {"line135", "line137", "line139", "line141", "line143"}) own += floor0(m.num(l, "T1"));
  // With 20000 in the Schedule 6 column and 8000 of own income the line files 12000. A negative
  // difference becomes 0 and falls through to the communal test.
  const double r = floor0(m.num("line5_col1", "S6") - own);
  if (r != 0) return A(r);
  // Reached when nothing is left to file. The communal entry counts only if the Schedule 6 column
  // itself is 0, not when own income used it up.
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
  // No amount for this line, yet the slips show contributions or count entries: 1 is filed and
  // kept off the condensed return, without asking whether Schedule 8 is empty.
  if (e == 0 && (m.sum("line5033", "T4") != 0 || m.sum("line5548Count", "T4") != 0)) {
    flags().condenseNoField = true;
    return "1";
  }
  return cppLine(m, e);
}
std::string line5549(M& m) {
  double e = m.sum("line5549_RC381", "T4");
  // This kind of employment adds earnings of its own to the slip total, limited to the months that
  // count. The smaller of two month counts is used, one from age and one from the election.
  if (m.text("employment_type3", "CPT20") == "P") {
    const int year = Engine::currTaxYear;
    // Months by age. For tax year 2014, a birth in May 1996 gives 12 - 5 = 7 months and one in May
    // 1944 gives 5. Someone born after 1996 or before 1944 gets 0, and the years between get 12.
    const double born = m.num("DOB_year", "ID"), bornMonth = m.num("DOB_month", "ID");
    const double age = born > year - 18 ? 0 : born == year - 18 ? 12 - bornMonth : born == year - 70 ? bornMonth
                     : born < year - 70 ? 0 : 12;
    double election = 12;
    if (born <= year - 65 && born >= year - 70) {
      // A revocation is looked at before an election and hides it. Revoked in an earlier year
      // gives 12 months; revoked this year in April gives 12 - 4 = 8.
      if (m.num("CPT30_revoke_year", "S8") != 0 && m.num("CPT30_revoke_month", "S8") != 0)
        election = m.num("CPT30_revoke_year", "S8") < year ? 12 : 12 - m.num("CPT30_revoke_month", "S8");
      else if (m.num("CPT30_year", "S8") != 0 && m.num("CPT30_month", "S8") != 0)
        election = m.num("CPT30_year", "S8") < year ? 0 : m.num("CPT30_month", "S8");
    }
    const double n = std::min(age, election);
    // The limit is cut to the months counted: 2400 a year over 8 months allows 1600, so earnings
    // of 5000 add 1600 and earnings of 900 add 900.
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

// One ceiling shared by line5478 and line5480. Both must use the same figure, because line5480
// files what line5478 leaves of it.
constexpr double kInsurableCap = 51300;
std::string line5478(M& m) {
  // Employment income without insurable earnings files as 1 when EI was deducted or an exemption
  // is marked; 0 would look the same as having no employment.
  const double earnings = m.sum("line5478", "T4");
  if (m.sum("box14_1", "T4") != 0 && earnings == 0 && (m.sum("box18", "T4") > 0 || m.count("EI_exempt", "T4") != 0))
    return "1";
  return A(std::min(earnings, kInsurableCap));
}
std::string line5480(M& m) {
  const double earnings = m.sum("line5478", "T4");
  const double other = m.sum("line5480", "T4") + m.sum("line5480", "APPENDIX");
  // Below the ceiling the other earnings count in full. With 30000 insurable and 25000 other the
  // total passes it, and the line files 51300 - 30000 = 21300. Insurable earnings above the
  // ceiling leave 0.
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
  // The form name is built from the jurisdiction's code, so "SK" reads "SK(S2)".
  const std::string form = std::string(j) + "(S2)";
  if (m.multipleJurisdictions() || !marriedS2(m) || m.province() != j || !transferring(m, form, s2CheckLine(j)))
    return "0";
  // The provincial amount is scaled by the rate kept on ID: 2000 at 0.5 files 1000.
  return A(m.numIfForm(field, form) * m.num("rateS2", "ID"));
}
std::string residenceS2(M& m, const char* field, bool prorated, bool noNB = false) {
  // Serves whichever province the person lives in, unlike oneJurisdiction, which is tied to one.
  // isJurisdiction is asked before the code becomes part of a form name.
  const std::string p = m.province();
  if (m.multipleJurisdictions() || !marriedS2(m) || !isJurisdiction(p) || (noNB && p == "NB") ||
      !transferring(m, p + "(S2)", s2CheckLine(p)))
    return "0";
  const double v = m.numIfForm(field, p + "(S2)");
  return A(prorated ? v * m.num("rateS2", "ID") : v);
}
std::string line5912(M& m) {
  if (m.multipleJurisdictions()) return "0";
  // A changed status is enough here, even for someone who has no spouse at present.
  if (!marriedNow(m) && !m.filled("marriageChange", "APPENDIX")) return "0";
  if (m.num("line10", "S2") == 0 && !provinceS2Transfers(m)) return "0";
  const std::string p = m.province();
  if (p == "QC") return "0";
  const double v = m.numIfForm("line5912", p + "(S2)");
  // A transfer was found by the tests above, so an amount of 0 files as 1.
  return v != 0 ? A(v) : "1";
}
std::string line5773(M& m) {
  // Without this APPENDIX entry the answer is 0. With it, one of the spousal amounts on T1,
  // Schedule 1 or the provincial 428 form must also be present.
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
  // The same list of forms stands in line5532; a form added to one belongs in the other.
  for (const char* f : {"T1163", "T1164", "T1273", "T1274", "T2042", "T2121", "T2125", "T5013", "T5013_", "T5013A_"})
    if (m.count("communalOrg", f) != 0) return true;
  return false;
}
std::string line9918(M& m) {
  if (!marriedNow(m) && leadingNumber(line5522(m)) == 0) return "0";
  if (m.filled("spouseNoIncome", "APPENDIX")) return "7";
  // Compares the displayed text, so a zero that was entered counts while a blank field, which
  // shows no "0.00", does not.
  return seven(m.e().getDisp("spouse_net_income", "ID", 0) == "0.00");
}

// ---- foreign tax credits of the first three countries (5273 to 5284)

// The n-th (from 1) of the five "T2209" country slots whose two test totals
// are both filled: the total of its result field.
std::string country(M& m, int n, const char* test1, const char* test2, const char* result) {
  int counted = 0;
  // The slots are named by a digit after the pattern, 0 to 4. Slots missing one of the two totals
  // are skipped without being counted: with slots 0 and 2 filled, n = 2 gives slot 2.
  for (int k = 0; k < 5; ++k) {
    const auto name = [k](const char* pattern) { return std::string(pattern) + std::to_string(k); };
    if (m.sum(name(test1), "T2209") == 0 || m.sum(name(test2), "T2209") == 0) continue;
    if (++counted == n) return A(m.sum(name(result), "T2209"));
  }
  return A(0);
}
// The number is a template argument so that each country becomes a plain function for the table
// below. This one and tax433 test the same pair of fields, which keeps their n-th entries on the
// same slot.
template <int N>
std::string tax431(M& m) { return country(m, N, "line1_country", "line2_1_country", "line1_country"); }
template <int N>
std::string tax433(M& m) { return country(m, N, "line1_country", "line2_1_country", "line2_1_country"); }
// Paired with tax439 in the same way, on the second set of fields; its slots are chosen apart from
// those of tax431 and tax433.
template <int N>
std::string tax434(M& m) { return country(m, N, "line4_country", "line5_1_country", "line4_country"); }
template <int N>
std::string tax439(M& m) { return country(m, N, "line4_country", "line5_1_country", "line5_1_country"); }

// ---- codes 6000 to 7999: provincial forms and credit statements

// The code's own field: "line" followed by the code.
std::string own(std::string_view code) { return "line" + std::string(code); }
std::string inProv(M& m, std::string_view p, std::string_view code, std::string_view form) {
  return m.province() == p ? A(m.num(own(code), form)) : "0";
}
// Reads the code's field when the caller's condition holds. The condition is worked out by the
// caller beforehand, so it is evaluated in full either way.
std::string guarded(M& m, bool when, std::string_view code, std::string_view form) {
  return when ? A(m.num(own(code), form)) : "0";
}
bool anyOf(M& m, std::initializer_list<const char*> fields, std::string_view form) {
  for (const char* f : fields)
    if (m.num(f, form) != 0) return true;
  return false;
}
// Looks for filled fields, where anyOf looks for numbers other than 0; check boxes need this one.
bool anyFilled(M& m, std::initializer_list<const char*> fields, std::string_view form) {
  for (const char* f : fields)
    if (m.filled(f, form)) return true;
  return false;
}
bool takesPartIn(M& m, std::string_view p) {
  // Three ways to take part: living in the province, having income allocated to it on T2203 under
  // multiple jurisdictions, or being self-employed there. The empty test keeps a code without a
  // T2203 line from being looked up.
  if (m.province() == p) return true;
  const std::string line = Engine::lineFromProv(p);
  if (m.multipleJurisdictions() && !line.empty() && m.num(line, "T2203") != 0) return true;
  return m.e().if_self_employ_province(p);
}
std::string partOf(M& m, std::string_view p, std::string_view code, std::string_view form, bool further = true) {
  return further && takesPartIn(m, p) ? A(m.num(own(code), form)) : "0";
}
std::string yes(bool b) { return b ? "1" : "0"; }
bool higherIncome(M& m) {
  // A person without a partner passes. At equal incomes the test holds as well, because it asks
  // for at least as much and not for more.
  return !marriedNow(m) || m.num("line236", "T1") >= m.num("spouse_net_income", "ID");
}
bool mbCredit(M& m) { return m.province() == "MB" && m.num("line14", "T1005") != 0; }
bool bcCredit(M& m, const char* test, std::string_view form) { return m.province() == "BC" && m.num(test, form) != 0; }
bool onBenefit(M& m, std::string_view code) { return m.province() == "ON" && m.filled(own(code), "ON-BEN"); }

std::string line6054(M& m) {
  const std::string p = m.province();
  if (p != "NT" && p != "NU") return "0";
  const std::string form = p + "479";
  // Both territories use the same two fields; only the form name differs, "NT479" or "NU479".
  return A(m.num("line6054", form) + m.num("line6054_1", form));
}
std::string line6089(M& m) {
  // A non-resident spouse settles the answer before any province is looked at.
  if (m.filled("spouseNonResident", "APPENDIX")) return "0";
  const std::string p = m.province();
  if (p == "BC") return yes(m.filled("line6089", "BC479"));
  if (p == "MB") return yes(anyFilled(m, {"line6089", "line6089_1", "line6089_2"}, "MB479"));
  if (p == "NB") return yes(anyFilled(m, {"line6089", "line6089_1", "line6089_2"}, "NB(S12)"));
  return "0";
}
std::string line6099(M& m) {
  const std::string p = m.province();
  if (p == "MB") return A(m.num("line6099", "MB479"));
  // Under multiple jurisdictions the allocated form replaces the usual one: "NS428MJ" in place of
  // "NS428".
  if (p == "NS" || p == "PE") return A(m.numIfForm("line6099", p + (m.multipleJurisdictions() ? "428MJ" : "428")));
  return "0";
}
std::string line6112(M& m) {
  if (m.province() == "MB") return A(m.num("line6112", "MB479"));
  // Ontario gives an amount only when one of these three benefits is applied for; the figure alone
  // does not count.
  if (m.province() == "ON" && anyFilled(m, {"line6113", "line6118", "line6119"}, "ON-BEN"))
    return A(m.num("line6112", "ON-BEN"));
  return "0";
}
std::string line6114(M& m) {
  if (m.province() == "MB") return A(m.num("line6114", "MB479"));
  return yes(m.province() == "ON" && m.filled("line6114", "ON-BEN"));
}
// Ontario's reduction counts go to the higher-income partner; under multiple
// jurisdictions the allocated form's count stays off the condensed return.
std::string ontarioCount(M& m, const char* field) {
  if (m.province() != "ON" || !higherIncome(m)) return "0";
  if (!m.multipleJurisdictions()) return A(m.num(field, "ON428"));
  // Set before the count is read, so it applies to a count of 0 too.
  flags().condenseNoField = true;
  return A(m.numIfForm(field, "ON428MJ"));
}
std::string line6097(M& m) {
  if (m.province() == "MB") return A(m.num("line6097", "MB479"));
  return ontarioCount(m, "line6097");
}
std::string line6326(M& m) {
  if (!takesPartIn(m, "ON")) return "0";
  // The answer is coded "1" for yes and "2" for no; 0 means that neither box was filled. Yes is
  // looked at first and wins if both are.
  if (m.filled("line6326_yes", "ON479")) return "1";
  return m.filled("line6326_no", "ON479") ? "2" : "0";
}
std::string line6327(M& m) {
  if (!takesPartIn(m, "ON") || !m.filled("line6326_yes", "ON479")) return "0";
  return charCut(m.text("line6327", "ON479"), 9);
}
std::string line6509(M& m) {
  const double y = m.num("line6509_year", "RC71"), mo = m.num("line6509_month", "RC71"),
               d = m.num("line6509_day", "RC71");
  // A date with a part missing files as 0. A full one is written without separators, so 2014, 4
  // and 9 give "20140409".
  if (y == 0 || mo == 0 || d == 0) return "0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04.0f%02.0f%02.0f", y, mo, d);
  return buf;
}

// ---- minimum tax (T691)

bool t1(M& m, const char* line) { return m.num(line, "T1") != 0; }
bool capitalGainsChanged(M& m) { return m.num("line232", "T1") != m.num("line232_23", "APPENDIX"); }
std::string line6782(M& m) {
  // Neither deduction claimed means nothing to report, whatever T691 holds.
  if (!t1(m, "line221") && !t1(m, "line232")) return "0";
  if (const double v = m.num("line6782", "T691"); v != 0) return A(v);
  if (m.num("line2", "T691") != 0) return "0";
  return yes(capitalGainsChanged(m) || t1(m, "line221"));
}
std::string line6783(M& m) {
  const double capital = m.num("line126", "T1");
  // A rental loss, or gross rent that nets to exactly 0, files 1 without looking at T691.
  if (capital < 0 || (t1(m, "line160") && capital == 0)) return "1";
  const double v = m.num("line6783", "T691");
  if (m.num("line5", "T691") == 0 || v != 0) return A(v);
  return "1";
}
std::string line6784(M& m) {
  if (const double v = m.num("line6784", "T691"); v != 0) return A(v);
  // The order is amount, partnership loss, farm loss with its APPENDIX entry, then carrying
  // charges; the first that holds decides.
  if (m.num("line122", "T1") < 0) return "1";
  if (m.num("line5507", "APPENDIX") > 0 && m.num("line141", "T1") < 0) return "1";
  return yes(t1(m, "line221"));
}
std::string line6786(M& m) {
  if (!t1(m, "line221") && !t1(m, "line224") && !t1(m, "line232")) return "0";
  if (const double v = m.num("line6786", "T691"); v != 0) return A(v);
  if (m.num("line12", "T691") != 0) return "1";
  return yes(capitalGainsChanged(m) || t1(m, "line221") || t1(m, "line224"));
}

// ---- pension splitting: the receiving partner files the pensioner's election

std::string split(M& m, std::string_view code, bool whole) {
  const auto out = [whole](double v) { return whole ? wholeText(v) : A(v); };
  if (t1(m, "line116")) return out(m.getRoundValue(own(code), "T1032", {}, m.e().getSpouse()));
  if (m.num("lineG", "T1032") != 0) return out(m.num(own(code), "T1032"));
  return "0";
}

// A 0 beside its partner line's amount is still shown, boxed empty, on the condensed return.
std::string paired(M& m, std::string_view code, std::string_view partner) {
  if (const double v = m.num(own(code), "T1170"); v != 0) return A(v);
  if (m.num(own(partner), "T1170") != 0) flags().condenseField = true;
  return "0";
}

// Goes by year of birth alone: for tax year 2014 someone born in 1997 passes and someone born in
// 1996 does not, whatever the month.
bool under18(M& m) { return m.num("DOB_year", "ID") > Engine::currTaxYear - 18; }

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
    {"line6054", line6054},
    {"line6084", [](M& m) { return mbCredit(m) ? wholeText(m.num("line6084", "T1005")) : std::string("0"); }},
    {"line6087", [](M& m) { return guarded(m, mbCredit(m), "6087", "T1005"); }},
    {"line6088", [](M& m) { return yes(mbCredit(m) && m.filled("line6088", "T1005")); }},
    {"line6089", line6089},
    {"line6091", [](M& m) { return inProv(m, "MB", "6091", "T12561"); }},
    {"line6094", [](M& m) { return partOf(m, "MB", "6094", "T12562"); }},
    {"line6097", line6097},
    {"line6099", line6099},
    {"line6108", [](M& m) { return yes(onBenefit(m, "6108") && !m.filled("spouseNonResident", "APPENDIX")); }},
    {"line6109", [](M& m) { return yes(onBenefit(m, "6109")); }},
    {"line6112", line6112},
    {"line6113", [](M& m) { return yes(onBenefit(m, "6113")); }},
    {"line6114", line6114},
    {"line6118", [](M& m) { return yes(onBenefit(m, "6118")); }},
    {"line6119", [](M& m) { return yes(onBenefit(m, "6119")); }},
    {"line6130", [](M& m) { return m.province() == "MB" && t1(m, "line145") ? A(m.num("line6130", "MB479") * 100) : std::string("0"); }},
    {"line6132", [](M& m) { return partOf(m, "MB", "6132", "T4164", t1(m, "line141")); }},
    {"line6134", [](M& m) { return partOf(m, "MB", "6134", "MB479"); }},
    {"line6169", [](M& m) { return inProv(m, "NB", "6169", "T1258"); }},
    {"line6170", [](M& m) { return inProv(m, "NB", "6170", "T1258"); }},
    {"line6171", [](M& m) { return inProv(m, "NB", "6171", "T1258"); }},
    {"line6172", [](M& m) { return inProv(m, "NB", "6172", "T1258"); }},
    {"line6174", [](M& m) { return inProv(m, "NL", "6174", "T1297"); }},
    {"line6177", [](M& m) { return inProv(m, "NL", "6177", "T1272"); }},
    {"line6178", [](M& m) { return inProv(m, "NL", "6178", "T1272"); }},
    {"line6179", [](M& m) { return inProv(m, "NL", "6179", "T1272"); }},
    {"line6180", [](M& m) { return inProv(m, "NL", "6180", "T1272"); }},
    {"line6183", [](M& m) { return inProv(m, "NL", "6183", "T1297"); }},
    {"line6184", [](M& m) { return inProv(m, "NL", "6184", "T1297"); }},
    {"line6185", [](M& m) { return inProv(m, "NL", "6185", "T1297"); }},
    {"line6248", [](M& m) { return guarded(m, m.province() == "NT" && m.num("line7", "NT479") != 0 && m.num("line6247", "NT479") != 0, "6248", "NT479"); }},
    {"line6269", [](M& m) { return ontarioCount(m, "line6269"); }},
    {"line6326", line6326},
    {"line6327", line6327},
    {"line6343", [](M& m) { return guarded(m, bcCredit(m, "line16", "T1014"), "6343", "T1014"); }},
    {"line6344", [](M& m) { return guarded(m, bcCredit(m, "line16", "T1014"), "6344", "T1014"); }},
    {"line6345", [](M& m) { return guarded(m, bcCredit(m, "line16", "T1014"), "6345", "T1014"); }},
    {"line6346", [](M& m) { return guarded(m, bcCredit(m, "line16", "T1014"), "6346", "T1014"); }},
    {"line6347", [](M& m) { return guarded(m, bcCredit(m, "line4", "T10141"), "6347", "T10141"); }},
    {"line6348", [](M& m) { return guarded(m, bcCredit(m, "line4", "T10141"), "6348", "T10141"); }},
    {"line6349", [](M& m) { return guarded(m, bcCredit(m, "line4", "T10141"), "6349", "T10141"); }},
    {"line6509", line6509},
    {"line6521", [](M& m) { return guarded(m, m.num("line131", "S3") != 0 || m.num("line132", "S3") != 0, "6521", "T1212"); }},
    {"line6782", line6782},
    {"line6783", line6783},
    {"line6784", line6784},
    {"line6786", line6786},
    {"line6787", [](M& m) { return guarded(m, m.num("line95", "T691") != 0, "6787", "T691"); }},
    {"line6788", [](M& m) { return guarded(m, m.num("line95", "T691") != 0, "6788", "T691"); }},
    {"line6789", [](M& m) { return A(m.num("line6789", "T691")); }},
    {"line6791", [](M& m) { return guarded(m, m.num("line95", "T691") != 0, "6791", "T691"); }},
    {"line6792", [](M& m) { return guarded(m, t1(m, "line251"), "6792", "T691"); }},
    {"line6794", [](M& m) { return guarded(m, t1(m, "line214"), "6794", "T778"); }},
    {"line6795", [](M& m) { return guarded(m, t1(m, "line214"), "6795", "T778"); }},
    {"line6796", [](M& m) { return guarded(m, t1(m, "line214"), "6796", "T778"); }},
    {"line6798", [](M& m) { return guarded(m, t1(m, "line214"), "6798", "T778"); }},
    {"line6801", [](M& m) { return guarded(m, t1(m, "line214"), "6801", "T778"); }},
    {"line6802", [](M& m) { return split(m, "6802", false); }},
    {"line6803", [](M& m) { return split(m, "6803", true); }},
    {"line6804", [](M& m) { return split(m, "6804", false); }},
    {"line6805", [](M& m) { return split(m, "6805", false); }},
    {"line6806", [](M& m) { return split(m, "6806", false); }},
    {"line6808", [](M& m) { return guarded(m, anyOf(m, {"line141", "line143", "line232"}, "T1"), "6808", "T936"); }},
    {"line6810", [](M& m) { return guarded(m, anyOf(m, {"line114", "line115", "line130", "line141", "line143", "line251"}, "T1"), "6810", "T936"); }},
    {"line6811", [](M& m) { return guarded(m, t1(m, "line130"), "6811", "T936"); }},
    {"line6820", [](M& m) { return inProv(m, "QC", "6820", "APPENDIX"); }},
    {"line6822", [](M& m) { return paired(m, "6822", "6823"); }},
    {"line6823", [](M& m) { return paired(m, "6823", "6822"); }},
    {"line6824", [](M& m) { return paired(m, "6824", "6825"); }},
    {"line6825", [](M& m) { return paired(m, "6825", "6824"); }},
    {"line6834", [](M& m) { return guarded(m, under18(m), "6834", "T1206"); }},
    {"line6835", [](M& m) { return guarded(m, under18(m), "6835", "T1206"); }},
    {"line6836", [](M& m) { return guarded(m, under18(m), "6836", "T1206"); }},
    {"line6837", [](M& m) { return guarded(m, under18(m), "6837", "T1206"); }},
    {"line6838", [](M& m) { return guarded(m, under18(m), "6838", "T1206"); }},
    {"line6845", [](M& m) { return partOf(m, "MB", "6845", "T1256"); }},
    {"line6880", [](M& m) { return guarded(m, m.province() == "BC" && anyOf(m, {"line9", "line6882", "line6883", "line6884"}, "T1231"), "6880", "T1231"); }},
    {"line6882", [](M& m) { return inProv(m, "BC", "6882", "T1231"); }},
    {"line6883", [](M& m) { return inProv(m, "BC", "6883", "T1231"); }},
    {"line6884", [](M& m) { return inProv(m, "BC", "6884", "T1231"); }},
    {"line6885", [](M& m) { return inProv(m, "MB", "6885", "T1241"); }},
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
    {"line9954", [](M& m) { return designationLine(m, "line9954"); }},
    {"line9955", [](M& m) { return designationLine(m, "line9955"); }},
    {"line9956", [](M& m) { return designationLine(m, "line9956"); }},
    {"line9971", [](M& m) { return ifRental(m, "line9971"); }},
    {"line9972", [](M& m) { return ifRental(m, "line9972"); }},
};

}  // namespace

// The span points at a constant table that lives as long as the program, and its length follows
// the rows by itself.
std::span<const ValueMethod> sfieldMethods() { return kSfieldMethods; }

}  // namespace qbl::efile
