// "X12" identification values: province, telephone, marital status and
// spouse, two-box answers, dates, address, elections and bankruptcy.
#include <cstdio>
#include <string>

#include "efile/fieldmaps.h"
#include "efile/x12.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "engine/severaljurisdictions.h"
#include "engine/characters.h"

namespace qbl::efile {
namespace {

using E = Engine;

// Takes the return's index, so the spouse's forms can be tested as well as the current ones. An
// internal form counts as not there.
bool built(E& e, std::string_view form, int ret) {
  const FormBase* t = e.tp(ret).form(form);
  return t && !t->internalField;
}
// Reads the current return only. A numeric zero becomes the empty string, which is why filled
// treats 0 as not given.
std::string text(E& e, std::string_view field, std::string_view form) {
  if (!built(e, form, e.currTaxpayer)) return {};
  const Value v = e.getFieldValue(field, form);
  return v.isNum() ? (v.num == 0 ? std::string() : formatF(v.num)) : v.text;
}
bool filled(E& e, std::string_view field, std::string_view form) { return !text(e, field, form).empty(); }
// A negative ret stands for the current return and is replaced before built uses it as an index. A
// form that is not there gives 0, so callers need no test of their own.
double num(E& e, std::string_view field, std::string_view form, int ret = -1) {
  if (ret < 0) ret = e.currTaxpayer;
  return built(e, form, ret) ? e.getNum(field, form, 0, ret) : 0;
}
// Rounds to a whole number, the form in which the spouse and bankruptcy amounts are answered.
double rounded(E& e, std::string_view field, std::string_view form) {
  return roundHalfAway(num(e, field, form), 0);
}
// This internal field drives the province tests and the "428" form names; the taxingProvince value
// prints dec31_province instead, so the two are not interchangeable.
std::string province(E& e) { return text(e, "dec31_province_internal", "ID"); }

// Gives 0 at every miss: no Sfield form, a first copy that is not a MapCopy (the cast then yields
// null), or no answer for line5522.
double indicator5522(E& e) {
  FormBase* f = e.current().form("Sfield");
  auto* map = f ? dynamic_cast<MapCopy*>(f->copy(0)) : nullptr;
  return map ? leadingNumber(map->callMethod("line5522").value_or("0")) : 0;
}

// Used by both isMarried and spouseAmount, so a change here moves the spouse's name, SIN and
// amounts together.
bool spouseTest(E& e) {
  return filled(e, "married", "ID") || filled(e, "common_law", "ID") || indicator5522(e) != 0;
}

// True at once when spouseTest holds. Otherwise two things are needed: a marriage or common-law
// union entered for the year beside a widowed, divorced, separated or single box, and a non-zero
// amount on one of the lines tested below. For example, with widowed, marriageChange and
// marriedThisYear filled, taxpayerNumber 1, No90DaySeparation empty and 2000 on line303 the answer
// is true; with an amount on line326 alone it is false.
bool isMarried(E& e) {
  const std::string p = province(e);
  bool prov = false, transfer = false;
  // The provincial form's name is the province followed by "428", as in "ON428". For QC or an
  // empty province no such form is read and both flags stay false.
  if (!p.empty() && p != "QC") {
    prov = num(e, "line5816", p + "428") != 0;
    transfer = num(e, "line5864", p + "428") != 0;
  }
  if (spouseTest(e)) return true;
  const bool changed = (filled(e, "widowed", "ID") || filled(e, "divorced", "ID") || filled(e, "separated", "ID") ||
                        filled(e, "single", "ID")) &&
                       filled(e, "marriageChange", "APPENDIX") &&
                       (filled(e, "marriedThisYear", "APPENDIX") || filled(e, "commonLawThisYear", "APPENDIX"));
  if (!changed) return false;
  // True for taxpayerNumber 1; it has nothing to do with the "single" box tested above.
  const bool single = e.taxpayerNumber == 1;
  // When this field is filled more lines count: line326 and the provincial transfer join in, and
  // lineG of T1032 is looked at too.
  if (filled(e, "No90DaySeparation", "APPENDIX")) {
    if (single)
      return num(e, "lineG", "T1032") != 0 || num(e, "line303", "S1") != 0 || prov || num(e, "line326", "S1") != 0 ||
             transfer;
    // For another taxpayerNumber, lineG on either spouse's T1032 is enough, so the spouse's return
    // is read as well.
    return num(e, "lineG", "T1032") != 0 || num(e, "lineG", "T1032", e.getSpouse()) != 0;
  }
  // Without that field only line303 or the provincial line5816 counts, and only for taxpayerNumber
  // 1.
  return single && (num(e, "line303", "S1") != 0 || prov);
}

// The code of a two-box question: "1" (first box), "2" (second), else the empty answer.
std::string twoBox(E& e, const std::string& first, const std::string& second, const char* empty,
                   const char* one = "1", const char* two = "2") {
  // The first box wins when both are filled.
  if (filled(e, first, "ID")) return one;
  if (filled(e, second, "ID")) return two;
  return empty;
}
// Builds both field names from the stem: "citizen" reads citizen_yes, which gives "1", and
// citizen_no, which gives "2". The caller picks the answer for neither, usually blank or "0" for a
// 2D name.
std::string pair(E& e, const std::string& stem, const char* empty) {
  return twoBox(e, stem + "_yes", stem + "_no", empty);
}
bool eitherBox(E& e, const std::string& stem) { return filled(e, stem + "_yes", "ID") || filled(e, stem + "_no", "ID"); }

// Gives "0" without a spouse, even if an amount is still in the field. The test is spouseTest,
// which is narrower than isMarried.
std::string spouseAmount(E& e, const char* field) {
  return spouseTest(e) ? formatFixed(rounded(e, field, "ID"), 0) : "0";
}

// Prints 2016, 3 and 5 as "2016-03-05" or, without iso, "20160305". Zero parts are printed as
// zeros, so callers that want a blank for an incomplete date ask allSet first; moveDate_2D does
// not, and gives "00000000" when nothing is entered.
std::string date(E& e, const char* y, const char* m, const char* d, bool iso) {
  char buf[32];
  std::snprintf(buf, sizeof buf, iso ? "%04i-%02i-%02i" : "%04i%02i%02i", static_cast<int>(num(e, y, "ID")),
                static_cast<int>(num(e, m, "ID")), static_cast<int>(num(e, d, "ID")));
  return buf;
}
bool allSet(E& e, const char* y, const char* m, const char* d) {
  return num(e, y, "ID") != 0 && num(e, m, "ID") != 0 && num(e, d, "ID") != 0;
}
// The year is the tax year and not a field, so entryDate tests only month and day. entryDate_2D
// makes no test: with neither entered it gives the tax year followed by "0000".
std::string entry(E& e, bool iso) {
  char buf[32];
  std::snprintf(buf, sizeof buf, iso ? "%04i-%02i-%02i" : "%04i%02i%02i", Engine::currTaxYear,
                static_cast<int>(num(e, "entry_month", "ID")), static_cast<int>(num(e, "entry_day", "ID")));
  return buf;
}
// One part of the date is enough here, while the death_date values need all three. With the year
// alone, deceased_indicator is "1", death_date is empty and death_date_2D is "00000000".
bool deceased(E& e) {
  return num(e, "deceased_year", "ID") != 0 || num(e, "deceased_month", "ID") != 0 ||
         num(e, "deceased_day", "ID") != 0;
}

// Puts one blank between the parts and none in front when the address starts with this part.
std::string joined(std::string out, const std::string& part) { return out.empty() ? part : out + " " + part; }

// Without a bankruptcy the answer is "0". With one, a zero amount is answered "1", which keeps it
// apart from that case: 1234.4 gives "1234", 0.3 rounds to 0 and gives "1", and -50 gives "0".
std::string postBankruptcy2D(E& e, const char* field) {
  if (!filled(e, "preBankrupt", "APPENDIX")) return "0";
  const double v = rounded(e, field, "APPENDIX");
  return v > 0 ? formatFixed(v, 0) : v == 0 ? "1" : "0";
}

bool election104134(E& e) { return e.getFieldCountValue("104_13_4_election", "T3") != 0; }

// The number comes from form T1, not ID. Only a ten-character number is split: "0123456789" gives
// area_code "012" and local_number "3456789". Any other length leaves both empty, while telephone
// returns the text as it is, or ten zeros when there is none.
std::string telephoneText(E& e) { return text(e, "telephone", "T1"); }

using Function = X12Function;
using Predicate = X12Predicate;

// pair is given a blank for "neither box", so a non-empty result means that yes or no was ticked.
// The answer "no" therefore passes this test too, as long as the province matches.
bool isBCLands(E& e) { return !pair(e, "BC_Nisgaa_land", "").empty() && province(e) == "BC"; }
bool isNLLands(E& e) { return !pair(e, "NL_Inuit_land", "").empty() && province(e) == "NL"; }
bool isYTLands(E& e) { return !pair(e, "YT_first_nation", "").empty() && province(e) == "YT"; }

// clang-format off
const Function kFunctions[] = {
    {"taxingProvince", [](E& e) { return filesInSeveralJurisdictions(e, e.currTaxpayer) ? std::string("MJ") : text(e, "dec31_province", "ID"); }},
    {"multiple_jurisdiction", [](E& e) { return std::string(filesInSeveralJurisdictions(e, e.currTaxpayer) ? "1" : "0"); }},
    {"telephone", [](E& e) { const std::string t = telephoneText(e); return t.empty() ? std::string("0000000000") : t; }},
    {"area_code", [](E& e) { const std::string t = telephoneText(e); return charLength(t) == 10 && charCut(t, 3) != "000" ? charCut(t, 3) : std::string(); }},
    {"local_number", [](E& e) { const std::string t = telephoneText(e); return charLength(t) == 10 ? t.substr(charCut(t, 3).size()) : std::string(); }},
    {"maritalStatus", [](E& e) {
       // The position in this array is the code, counted from 1: divorced gives "4". Reordering
       // the list changes the codes, and the first filled box wins.
       const char* boxes[] = {"married", "common_law", "widowed", "divorced", "separated", "single"};
       for (int i = 0; i < 6; ++i)
         if (filled(e, boxes[i], "ID")) return std::to_string(i + 1);
       return std::string(); }},
    {"spouse_first_name", [](E& e) {
       // Uses the wider isMarried, so a union from the year's changes can bring the spouse's name
       // and SIN even when spouseTest fails.
       if (!isMarried(e)) return std::string();
       // Four characters: "Hélène" gives "Hélè"; a shorter name is filled with blanks.
       const std::string n = charCut(text(e, "spouse_first_name", "ID"), 4);
       // An empty name stays empty and is not padded to four blanks.
       return n.empty() ? n : charPadRight(n, 4); }},
    {"spouse_SIN", [](E& e) {
       if (!isMarried(e)) return std::string();
       const std::string sin = text(e, "spouse_SIN", "ID");
       // Nine zeros stand for a spouse whose SIN is not given; without a spouse the value is
       // empty.
       return sin.empty() ? std::string("000000000") : sin; }},
    {"spouse_net_income", [](E& e) { return spouseAmount(e, "spouse_net_income"); }},
    {"spouse_UCCB", [](E& e) { return spouseAmount(e, "spouse_UCCB"); }},
    {"spouse_UCCB_repayment", [](E& e) { return spouseAmount(e, "spouse_UCCB_repayment"); }},
    {"spouse_self_employed", [](E& e) { return std::string(filled(e, "spouse_self_employed", "ID") ? "1" : "0"); }},
    {"language", [](E& e) { return twoBox(e, "language_english", "language_french", ""); }},
    {"canadian_citizen", [](E& e) { return pair(e, "citizen", "0"); }},
    {"election_canada", [](E& e) { return twoBox(e, "election_canada_yes", "election_canada_no", "", "01", "02"); }},
    {"same_address", [](E& e) { return pair(e, "sameAddress", ""); }},
    {"same_address_2D", [](E& e) { return pair(e, "sameAddress", "0"); }},
    {"BC_aboriginal_lands", [](E& e) { return pair(e, "BC_Nisgaa_land", ""); }},
    {"NL_aboriginal_lands", [](E& e) { return pair(e, "NL_Inuit_land", ""); }},
    {"YT_aboriginal_lands", [](E& e) { return pair(e, "YT_first_nation", ""); }},
    {"BC_first_nation_citizen", [](E& e) { return pair(e, "BC_Nisgaa_citizen", ""); }},
    {"BC_first_nation_citizen_2D", [](E& e) { return pair(e, "BC_Nisgaa_citizen", "0"); }},
    {"YT_first_nation_citizen", [](E& e) { return pair(e, "YT_citizen", ""); }},
    {"YT_first_nation_citizen_2D", [](E& e) { return pair(e, "YT_citizen", "0"); }},
    {"NT_first_nation", [](E& e) { return pair(e, "NT_first_nation", ""); }},
    {"NT_first_nation_2D", [](E& e) { return pair(e, "NT_first_nation", "0"); }},
    {"NT_first_nation1", [](E& e) { return pair(e, "NT_first_nation1", ""); }},
    {"NT_first_nation1_2D", [](E& e) { return pair(e, "NT_first_nation1", "0"); }},
    {"NT_first_nation2", [](E& e) { return pair(e, "NT_first_nation2", ""); }},
    {"NT_first_nation_citizen_2D", [](E& e) { return pair(e, "NT_first_nation2", "0"); }},
    {"aboriginal_lands", [](E& e) {
       // Only the province's own question is read, so an answer left under another province is
       // ignored.
       const std::string p = province(e);
       return p == "BC" ? pair(e, "BC_Nisgaa_land", "") : p == "NL" ? pair(e, "NL_Inuit_land", "")
            : p == "YT" ? pair(e, "YT_first_nation", "") : std::string(); }},
    {"first_nation_citizen_2D", [](E& e) {
       // Every province without such a question gives "0" here, where aboriginal_lands gives a
       // blank.
       const std::string p = province(e);
       return p == "BC" ? pair(e, "BC_Nisgaa_citizen", "0") : p == "NT" ? pair(e, "NT_first_nation2", "0")
            : p == "YT" ? pair(e, "YT_citizen", "0") : std::string("0"); }},
    {"birthDate", [](E& e) { return allSet(e, "DOB_year", "DOB_month", "DOB_day") ? date(e, "DOB_year", "DOB_month", "DOB_day", true) : std::string(); }},
    {"moveDate", [](E& e) { return allSet(e, "move_year", "move_month", "move_day") ? date(e, "move_year", "move_month", "move_day", true) : std::string(); }},
    {"moveDate_2D", [](E& e) { return date(e, "move_year", "move_month", "move_day", false); }},
    {"entryDate", [](E& e) { return num(e, "entry_month", "ID") != 0 && num(e, "entry_day", "ID") != 0 ? entry(e, true) : std::string(); }},
    {"entryDate_2D", [](E& e) { return entry(e, false); }},
    {"death_date", [](E& e) { return allSet(e, "deceased_year", "deceased_month", "deceased_day") ? date(e, "deceased_year", "deceased_month", "deceased_day", true) : std::string(); }},
    {"death_date_2D", [](E& e) { return allSet(e, "deceased_year", "deceased_month", "deceased_day") ? date(e, "deceased_year", "deceased_month", "deceased_day", false) : std::string("00000000"); }},
    {"deceased_indicator", [](E& e) { return std::string(deceased(e) ? "1" : "0"); }},
    {"care_of_line", [](E& e) { return charCut(text(e, "care_of_line", "APPENDIX"), 26); }},
    {"street", [](E& e) {
       // The box comes before the rural route: "12 Main St", box 45 and route 2 give "12 Main St
       // Box 45 RR 2".
       std::string out = text(e, "street", "ID");
       if (filled(e, "PO_box", "ID")) out = joined(out, "Box " + text(e, "PO_box", "ID"));
       if (filled(e, "RR", "ID")) out = joined(out, "RR " + text(e, "RR", "ID"));
       return out; }},
    {"street_2D", [](E& e) {
       // The order and wording differ from street: the same address gives "12 Main St RR 2 PO Box
       // 45".
       std::string out = text(e, "street", "ID");
       if (filled(e, "RR", "ID")) out = joined(out, "RR " + text(e, "RR", "ID"));
       if (filled(e, "PO_box", "ID")) out = joined(out, "PO Box " + text(e, "PO_box", "ID"));
       return out; }},
    {"PO_box_2D", [](E& e) { return filled(e, "PO_box", "ID") ? "PO Box " + text(e, "PO_box", "ID") : std::string(); }},
    {"election104134", [](E& e) { return std::string(election104134(e) ? "1" : "0"); }},
    {"bankruptcy_indicator", [](E& e) { return std::string(filled(e, "preBankrupt", "APPENDIX") ? "1" : "0"); }},
    {"postBankruptcyNetIncome", [](E& e) { return formatFixed(rounded(e, "postBankruptcyNetIncome", "APPENDIX"), 0); }},
    {"postBankruptcyNetIncome1", [](E& e) { return formatFixed(rounded(e, "postBankruptcyNetIncome1", "APPENDIX"), 0); }},
    {"postBankruptcyNetIncome_2D", [](E& e) { return postBankruptcy2D(e, "postBankruptcyNetIncome"); }},
    {"postBankruptcyNetIncome1_2D", [](E& e) { return postBankruptcy2D(e, "postBankruptcyNetIncome1"); }},
};

// The three spouse amount predicates test the rounded text that the value functions give, so an
// amount of 0.40 is printed as "0" and answers NO.
const Predicate kPredicates[] = {
    {"IsCurrProvince", [](E& e) { return filled(e, "curr_province", "ID"); }},
    {"IsMultipleJurisdiction", [](E& e) { return filesInSeveralJurisdictions(e, e.currTaxpayer); }},
    {"IsTelephone", [](E& e) { return !telephoneText(e).empty(); }},
    {"IsMarried", isMarried},
    {"IsSpouseNetIncome", [](E& e) { return leadingNumber(spouseAmount(e, "spouse_net_income")) != 0; }},
    {"IsSpouseUCCB", [](E& e) { return leadingNumber(spouseAmount(e, "spouse_UCCB")) != 0; }},
    {"IsSpouseUCCBRepay", [](E& e) { return leadingNumber(spouseAmount(e, "spouse_UCCB_repayment")) != 0; }},
    {"IsCanadianCitizen", [](E& e) { return !pair(e, "citizen", "0").empty(); }},
    {"IsElectionCanada", [](E& e) { return eitherBox(e, "election_canada"); }},
    {"IsBCAboriginalLands", isBCLands},
    {"IsNLAboriginalLands", isNLLands},
    {"IsYTAboriginalLands", isYTLands},
    {"IsBCFirstNationCitizen", [](E& e) { return province(e) == "BC" && eitherBox(e, "BC_Nisgaa_citizen"); }},
    {"IsYTFirstNationCitizen", [](E& e) { return province(e) == "YT" && eitherBox(e, "YT_citizen"); }},
    {"IsYTFirstNationID", [](E& e) { return province(e) == "YT" && filled(e, "YT_first_nation_yes", "ID"); }},
    {"IsNTFirstNation", [](E& e) { return province(e) == "NT" && eitherBox(e, "NT_first_nation"); }},
    {"IsNTFirstNation1", [](E& e) { return province(e) == "NT" && eitherBox(e, "NT_first_nation1"); }},
    {"IsNTFirstNation2", [](E& e) { return province(e) == "NT" && eitherBox(e, "NT_first_nation2"); }},
    {"IsAboriginalLands", [](E& e) {
       // Each helper checks the province again, so this agrees with the predicate of the
       // province's own name; any other province answers NO.
       const std::string p = province(e);
       return p == "BC" ? isBCLands(e) : p == "NL" ? isNLLands(e) : p == "YT" ? isYTLands(e) : false; }},
    {"IsDeceased", deceased},
    {"Is104134Election", election104134},
    {"IsBankrupted", [](E& e) { return filled(e, "preBankrupt", "APPENDIX"); }},
};
// clang-format on

}  // namespace

// The second link of the chain, after the tables x12 searches itself. A caller that starts here
// skips those, so names such as "UDN" and "SFDCount" are not looked up in them.
std::optional<std::string> identificationValue(Engine& e, std::string_view name) {
  if (auto v = answerX12(e, kFunctions, kPredicates, name)) return v;
  return authorizationValue(e, name);
}

}  // namespace qbl::efile
