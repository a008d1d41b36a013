// The value methods of the T1 line map ("Field"): one registration line each.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "efile/fieldmaps.h"
#include "engine/engine.h"
#include "engine/jurisdictionorder.h"

namespace qbl::efile {
namespace {

using M = MapCopy;

std::string A(double v) { return amountText(v); }

// Schedule 3 partner lines: a 0 beside a filed partner files as 1, with an
// empty box on the condensed return.
std::string markedPartner(M& m, std::string_view own, std::initializer_list<std::pair<std::string_view, std::string_view>> partners) {
  // With line106 at 0 and line107 at 500, line106 files as "1" and raises the flag. With both at 0
  // it files as "0.00" and the flag is left alone.
  const double v = m.num(own, "S3");
  if (v == 0)
    for (const auto& [field, form] : partners)
      if (m.num(field, form) != 0) {
        flags().condenseField = true;
        return "1";
      }
  return A(v);
}

// Income lines whose partner line or statement is filed: a 0 files as 1.
std::string partner(M& m, std::string_view ownForm, std::string_view own, std::string_view partnerLine,
                    std::string_view countField, std::initializer_list<std::string_view> countForms) {
  // Any amount other than 0 files as it is, a loss included. Only a 0 goes on to the partner line
  // and then to the form counts, where the first hit decides; an empty partnerLine skips the first
  // of these tests.
  const double v = m.num(own, ownForm);
  if (v != 0) return A(v);
  if (!partnerLine.empty() && m.num(partnerLine, "T1") != 0) return "1";
  for (std::string_view form : countForms)
    if (m.count(countField, form) != 0) return "1";
  return A(v);
}

// A count in any one of the four statement forms is enough to turn a 0 into "1".
std::string statements(M& m, std::string_view own, std::string_view partnerLine) {
  return partner(m, "T1", own, partnerLine, "netfile", {"T1163", "T1164", "T1273", "T1274"});
}

// An unset province is not "QC", so such a return takes the branch of the other provinces
// throughout.
bool qc(const M& m) { return m.province() == "QC"; }

// A T1 line read from its "_QC" twin for a Quebec resident.
std::string qcTwin(M& m, const std::string& line) { return A(m.num(qc(m) ? line + "_QC" : line, "T1")); }

// The yes box is read first and wins when both are filled. Lines with a single box pass an empty
// no name and can only give "1" or "0".
std::string yesNo(M& m, std::string_view yes, std::string_view no, std::string_view form) {
  if (m.filled(yes, form)) return "1";
  if (no.size() && m.filled(no, form)) return "2";
  return "0";
}

// Gate of all the Schedule 6 methods: unless one of these two lines holds an amount, they answer
// "0" whatever the boxes and lines of the form contain.
bool s6Active(const M& m) { return m.num("line28", "S6") != 0 || m.num("line42", "S6") != 0; }
std::string s6YesNo(M& m, const std::string& line) {
  return s6Active(m) ? yesNo(m, line + "_yes", line + "_no", "S6") : "0";
}
std::string s6Line(M& m, std::string_view line) { return s6Active(m) ? A(m.num(line, "S6")) : "0"; }

// Either status box on "ID" is enough; failing both, a line5522 text whose leading number is 1
// counts as well. Every spousal method starts with this test.
bool couple(const M& m) {
  return m.filled("married", "ID") || m.filled("common_law", "ID") ||
         leadingNumber(m.text("line5522", "APPENDIX")) == 1;
}

bool getProvS2(const MapCopy& m) { return provinceS2Transfers(m); }

std::string line351(M& m) {
  if (!couple(m)) return "0";
  const double s2 = m.num("line10", "S2");
  // Either the federal transfer or the one on the province's own S2 form lets the line go on; with
  // neither, a line351 amount would not be filed.
  if (s2 == 0 && !getProvS2(m)) return "0";
  // A real amount is filed before the province is looked at; everything below only chooses between
  // the marker "1" and "0".
  if (const double v = m.num("line351", "S2"); v != 0) return A(v);
  const std::string p = m.province();
  if (p.empty()) return "0";
  if (p == "QC") return "1";
  // For Ontario the form name becomes "ON428". With no federal transfer and no line351 amount, the
  // line files as "1" only if line5864 there is not 0; numIfForm covers a return without that
  // form.
  if (s2 != 0 || m.numIfForm("line5864", p + "428") != 0) return "1";
  return "0";
}

// Files the S2 amount times the rate held on "ID": 2000 at a rate of 0.5 gives "1000.00". Only the
// federal transfer in line10 opens it, not a provincial one.
std::string s2Rated(M& m, std::string_view line) {
  if (!couple(m) || m.num("line10", "S2") == 0) return "0";
  return A(m.num(line, "S2") * m.num("rateS2", "ID"));
}
// Unlike s2Rated, it also opens on a provincial transfer alone and files the amount without a
// rate.
std::string s2Either(M& m, std::string_view line) {
  if (!couple(m) || (m.num("line10", "S2") == 0 && !getProvS2(m))) return "0";
  return A(m.num(line, "S2"));
}

// The last five are the partner lines of the first five in the same order, as paired in the method
// table: line135 with line162, line137 with line164 and so on.
constexpr std::array<std::string_view, 10> kSelfEmployed = {"line135", "line137", "line139", "line141", "line143",
                                                            "line162", "line164", "line166", "line168", "line170"};

// Tests for not 0 rather than above 0, so a loss on one of the lines counts too.
bool anySelfEmployed(const M& m) {
  return std::ranges::any_of(kSelfEmployed, [&](std::string_view l) { return m.num(l, "T1") != 0; });
}

std::string line371(M& m) {
  if (qc(m)) {
    // In Quebec a positive amount files as it is and a negative one as "1". A 0 goes on to the
    // tests below, which look for income that still calls for the marker.
    const double v = m.num("line371_QC", "S8");
    if (v > 0) return A(v);
    if (v < 0) return "1";
    const double own = m.num("line135", "T1") + m.num("line137", "T1") + m.num("line139", "T1");
    // Asks for a T4 box81 amount while the three lines match the T2125 total and the other sources
    // are 0. It also holds when both sides of the comparison are 0, a case the next test alone
    // would not catch.
    if (m.sum("box81", "T4") != 0 && own == m.sum("noLine5554", "T2125") && m.num("line141", "T1") == 0 &&
        m.num("line143", "T1") == 0 && m.num("line122", "T1") == 0)
      return "1";
    // Any single source is enough here. The slips are summed because a return may carry several
    // copies of them.
    if (anySelfEmployed(m) || m.sum("box104", "T5013") != 0 || m.sum("box22", "T5013_") != 0 ||
        m.sum("box22", "T5013A_") != 0 || m.num("line122_1", "APPENDIX") != 0)
      return "1";
    return "0";
  }
  // Outside Quebec two things are needed: a self-employed line or line122, and a T2125 amount.
  // Without both the S8 result is not read.
  if ((!anySelfEmployed(m) && m.num("line122", "T1") == 0) || m.num("noLine5554", "T2125") == 0) return "0";
  const double v = m.num("part5_line1", "S8");
  // Once the gate above is passed the line is never "0": a result of 0 or less files as "1".
  return v > 0 ? A(v) : "1";
}

bool pensionerAged(const M& m) {
  const double born = m.num("DOB_year", "ID");
  // Both birth-year limits are included: for tax year 2015 the years 1945 to 1950 pass, that is,
  // people reaching 65 to 70 in the year. An empty birth year reads as 0 and fails. The return
  // must also be outside Quebec, with line114 and the T4A(P) boxes filled.
  return !qc(m) && m.num("line114", "T1") != 0 && m.sum("box14", "T4A(P)") != 0 &&
         m.maxOf("box23_CPP", "T4A(P)") != 0 && born >= Engine::currTaxYear - 70 &&
         born <= Engine::currTaxYear - 65;
}

std::string t2209(M& m, std::string_view line, std::string_view gate) {
  // The gate names another T2209 line that must hold an amount: line433 files only beside line431,
  // and line439 beside line434. An empty gate means no condition.
  if (!gate.empty() && m.sum(gate, "T2209") == 0) return "0";
  return A(m.sum(line, "T2209"));
}

std::string directDeposit(M& m, std::string_view line) {
  // Takes the value from T1-DD when that form is used and from T1 otherwise. It is passed on as
  // text and not through amountText, so an empty line stays empty instead of becoming "0.00".
  return m.text(line, m.e().formUsed("T1-DD") ? "T1-DD" : "T1");
}

// clang-format off
const ValueMethod kFieldMethods[] = {
    {"line106", [](M& m) { return markedPartner(m, "line106", {{"line107", "S3"}}); }},
    {"line107", [](M& m) { return markedPartner(m, "line107", {{"line106", "S3"}}); }},
    {"line109", [](M& m) { return markedPartner(m, "line109", {{"line110", "S3"}}); }},
    {"line110", [](M& m) { return markedPartner(m, "line110", {{"line109", "S3"}}); }},
    {"line123", [](M& m) { return markedPartner(m, "line123", {{"line124", "S3"}}); }},
    {"line124", [](M& m) { return markedPartner(m, "line124", {{"line123", "S3"}}); }},
    {"line131", [](M& m) { return markedPartner(m, "line131", {{"line132", "S3"}, {"line6822", "T1170"}}); }},
    {"line132", [](M& m) { return markedPartner(m, "line132", {{"line131", "S3"}, {"line6822", "T1170"}}); }},
    {"line136", [](M& m) { return markedPartner(m, "line136", {{"line138", "S3"}}); }},
    {"line138", [](M& m) { return markedPartner(m, "line138", {{"line136", "S3"}}); }},
    {"line151", [](M& m) { return markedPartner(m, "line151", {{"line153", "S3"}, {"line6824", "T1170"}}); }},
    {"line153", [](M& m) { return markedPartner(m, "line153", {{"line151", "S3"}, {"line6824", "T1170"}}); }},
    {"line154", [](M& m) { return markedPartner(m, "line154", {{"line155", "S3"}}); }},
    {"line155", [](M& m) { return markedPartner(m, "line155", {{"line154", "S3"}}); }},
    {"line126", [](M& m) { return partner(m, "T1", "line126", "line160", "netfile", {"T776"}); }},
    {"line160", [](M& m) { return partner(m, "T1", "line160", "line126", "netfile", {"T776"}); }},
    {"line135", [](M& m) { return partner(m, "T1", "line135", "line162", "netfile135", {"T2125"}); }},
    {"line162", [](M& m) { return partner(m, "T1", "line162", "line135", "netfile135", {"T2125"}); }},
    {"line137", [](M& m) { return partner(m, "T1", "line137", "line164", "netfile137", {"T2125"}); }},
    {"line164", [](M& m) { return partner(m, "T1", "line164", "line137", "netfile137", {"T2125"}); }},
    {"line139", [](M& m) { return partner(m, "T1", "line139", "line166", "netfile139", {"T2125"}); }},
    {"line166", [](M& m) { return partner(m, "T1", "line166", "line139", "netfile139", {"T2125"}); }},
    {"line141", [](M& m) { return statements(m, "line141", "line168"); }},
    {"line168", [](M& m) { return statements(m, "line168", "line141"); }},
    {"line143", [](M& m) { return partner(m, "T1", "line143", "line170", "netfile", {"T2121"}); }},
    {"line170", [](M& m) { return partner(m, "T1", "line170", "line143", "netfile", {"T2121"}); }},
    {"line176", [](M& m) {
       const double v = m.num("line176", "S3");
       // A T3 slip counted in any of the three boxes marks a 0 as "1". The literal is a
       // std::string because all returns of the lambda must have the type of A(v).
       if (v == 0 && (m.count("box21", "T3") != 0 || m.count("box30", "T3") != 0 || m.count("box37", "T3") != 0))
         return std::string("1");
       return A(v); }},
    {"line223", [](M& m) { return qc(m) ? A(m.num("line223", "T1")) : std::string("0"); }},
    {"line308", [](M& m) { return !qc(m) && m.sum("box17", "T4") == 0 ? A(m.num("line308", "S1")) : std::string("0"); }},
    {"line310", [](M& m) { return !qc(m) ? A(m.num("line310", "S1")) : std::string("0"); }},
    {"line312", [](M& m) { return qc(m) || m.sum("box55", "T4") == 0 ? A(m.num("line312", "S1")) : std::string("0"); }},
    {"line373", [](M& m) { return A(m.num(qc(m) ? "line373_QC" : "line373", "S8")); }},
    {"line375", [](M& m) { return qc(m) ? A(std::min({m.sum("box55", "T4"), m.num("line380", "S10"), 397.30})) : std::string("0"); }},
    {"line376", [](M& m) { return qc(m) ? A(std::min(m.num("line19", "S10"), 397.30)) : std::string("0"); }},
    {"line377", [](M& m) { return qc(m) ? A(m.num("line377", "S10")) : std::string("0"); }},
    {"line378", [](M& m) { return qc(m) ? A(m.num("line378", "S1")) : std::string("0"); }},
    {"line379", [](M& m) {
       if (!qc(m)) return std::string("0");
       double v = m.num("line379", "S10");
       double sl = 0;
       for (const char* f : {"sl_line12", "sl_line13", "sl_line14", "sl_line15", "sl_line16"}) sl += m.num(f, "S8");
       // The five S8 lines count only when the S10 amount is not positive. The marker then passes
       // through A and files as "1.00", not "1".
       if (v <= 0 && sl != 0) v = 1;
       return A(v); }},
    {"line380", [](M& m) {
       // Without employment income in line101 nothing is filed, even if S10 holds an amount.
       if (!qc(m) || m.num("line101", "T1") == 0) return std::string("0");
       if (const double v = m.num("line380", "S10"); v != 0) return A(v);
       // Raised only when the "1" stands in for a 0. It is a different flag from the one
       // markedPartner raises, so the two cases remain distinct for the condensed return.
       flags().condenseNoField = true;
       return std::string("1"); }},
    {"line437", [](M& m) { return qcTwin(m, "line437"); }},
    {"line438", [](M& m) { return qc(m) ? A(m.num("line438_QC", "T1")) : std::string("0"); }},
    {"line440", [](M& m) { return qcTwin(m, "line440"); }},
    {"line441", [](M& m) { return m.province() == "YT" ? A(m.num("line441", "T1")) : std::string("0"); }},
    {"line448", [](M& m) { return qc(m) ? std::string("0") : A(m.num("line448", "T1")); }},
    {"line450", [](M& m) { return qcTwin(m, "line450"); }},
    {"line452", [](M& m) { return qcTwin(m, "line452"); }},
    {"line454", [](M& m) { return qcTwin(m, "line454"); }},
    {"line456", [](M& m) { return qcTwin(m, "line456"); }},
    {"line457", [](M& m) { return qcTwin(m, "line457"); }},
    {"line476", [](M& m) { return qcTwin(m, "line476"); }},
    {"line465", [](M& m) { return m.province() == "ON" ? A(m.num("line465", "T1")) : std::string("0"); }},
    {"line466", [](M& m) {
       // Depends on line465: with that line at 0 the answer is "0" even if line466 has an amount;
       // with line465 filled, a 0 here becomes "1".
       if (m.province() != "ON" || m.num("line465", "T1") == 0) return std::string("0");
       const double v = m.num("line466", "T1");
       return v != 0 ? A(v) : std::string("1"); }},
    {"line479", [](M& m) { return qc(m) ? std::string("0") : A(m.num("line479", "T1")); }},
    {"line179", [](M& m) { return m.filled("box1", "S3") ? std::string("1") : m.filled("box2", "S3") ? std::string("2") : m.filled("box3", "S3") ? std::string("3") : std::string("0"); }},
    {"line259", [](M& m) { return yesNo(m, "line259", "", "S7"); }},
    {"line264", [](M& m) { return yesNo(m, "line264", "", "S7"); }},
    {"line266", [](M& m) { return yesNo(m, "foreign_property_yes", "foreign_property_no", "T1"); }},
    {"line345", [](M& m) { return yesNo(m, "line345", "", "S11"); }},
    {"line487", [](M& m) { return yesNo(m, "volunteer", "", "APPENDIX"); }},
    {"line488", [](M& m) { return yesNo(m, "refundCarry", "", "APPENDIX"); }},
    {"line490", [](M& m) { return std::string(m.num("line6507", "RC71") != 0 ? "3" : "1"); }},
    {"line381", [](M& m) { return s6YesNo(m, "line381"); }},
    {"line382", [](M& m) { return s6YesNo(m, "line382"); }},
    {"line391", [](M& m) { return s6YesNo(m, "line391"); }},
    {"line392", [](M& m) { return s6YesNo(m, "line392"); }},
    {"line394", [](M& m) { return s6YesNo(m, "line394"); }},
    {"line383", [](M& m) { return s6Line(m, "line383"); }},
    {"line384", [](M& m) { return s6Line(m, "line384"); }},
    {"line385", [](M& m) { return s6Line(m, "line385"); }},
    {"line386", [](M& m) { return s6Line(m, "line386"); }},
    {"line388", [](M& m) { return s6Line(m, "line388"); }},
    {"line389", [](M& m) { return s6Line(m, "line389"); }},
    {"line390", [](M& m) { return s6Line(m, "line390"); }},
    {"line387", [](M& m) {
       if (!s6Active(m)) return std::string("0");
       // A yes in line382 without an amount files as "1"; without the yes box the 0 is filed as an
       // amount.
       if (m.filled("line382_yes", "S6") && m.num("line387", "S6") == 0) return std::string("1");
       return A(m.num("line387", "S6")); }},
    {"line351", line351},
    {"line353", [](M& m) { return s2Rated(m, "line353"); }},
    {"line355", [](M& m) { return s2Either(m, "line355"); }},
    {"line357", [](M& m) { return s2Either(m, "line357"); }},
    {"line360", [](M& m) { return couple(m) && m.num("line10", "S2") != 0 ? A(m.num("line360", "S2")) : std::string("0"); }},
    {"line361", [](M& m) { return s2Rated(m, "line361"); }},
    {"line371", line371},
    {"line372", [](M& m) { return pensionerAged(m) && anySelfEmployed(m) ? A(m.num("line372", "S8")) : std::string("0"); }},
    {"line374", [](M& m) { return pensionerAged(m) ? A(m.num("line374", "S8")) : std::string("0"); }},
    {"line399", [](M& m) { return A(m.num("RC381", "S8") == 1 ? m.num("line399", "RC381") : m.num("line399", "S8")); }},
    {"line431", [](M& m) { return t2209(m, "line431", ""); }},
    {"line433", [](M& m) { return t2209(m, "line433", "line431"); }},
    {"line434", [](M& m) { return t2209(m, "line434", ""); }},
    {"line439", [](M& m) { return t2209(m, "line439", "line434"); }},
    {"line127", [](M& m) { return A(m.num("line127", "T1")); }},
    {"line252", [](M& m) {
       // The parts held on APPENDIX and LOSS are taken out of line252, leaving the remainder for
       // this line.
       const double v = m.num("line252", "T1") - m.num("line115_1", "APPENDIX") - m.num("line115_1_1", "APPENDIX") -
                        m.num("line232_1", "APPENDIX") - m.num("restrictFarm_thisyear", "LOSS") - m.num("farm_thisyear", "LOSS");
       // The parts can exceed the total: 1000 less 300 and 900 gives -200, which files as "0.00".
       return A(v < 0 ? 0 : v); }},
    {"line460", [](M& m) { return directDeposit(m, "line460"); }},
    {"line461", [](M& m) { return directDeposit(m, "line461"); }},
    {"line462", [](M& m) { return directDeposit(m, "line462"); }},
    {"line489", [](M& m) { return flags().in2D ? m.text("efile_number", "T1") : std::string(); }},
};
// clang-format on

}  // namespace

bool isJurisdiction(std::string_view p) {
  return std::ranges::find(kTax428CodesInOrder, p) != kTax428CodesInOrder.end();
}

std::string s2CheckLine(std::string_view p) {
  // Any code not listed gets "line9", an unknown or empty one too, so provinceS2Transfers checks
  // the code before it asks.
  return p == "NB" ? "line8" : p == "SK" ? "line11" : (p == "NU" || p == "YT") ? "line10" : "line9";
}

bool provinceS2Transfers(const MapCopy& m) {
  const std::string p = m.province();
  // The order matters: only a known jurisdiction is used to build a form name. For "NB" this reads
  // line8 of "NB(S2)", and a return without that form counts as no transfer.
  return isJurisdiction(p) && m.numIfForm(s2CheckLine(p), p + "(S2)") != 0;
}

// The span refers to the constant table itself, which lives as long as the program, so the
// pointers resolved from it into the cached rows stay valid.
std::span<const ValueMethod> fieldMethods() { return kFieldMethods; }

}  // namespace qbl::efile
