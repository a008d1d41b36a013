/*
 * Builds the print lists for the current return and settles the details its pages need. Both list
 * builders walk the taxpayer's forms in stored order, drop whole forms by a skip test, drop single
 * copies by their print number, then attach a page name to each copy kept. The CRA route has its
 * own page rules for the T1 and S5A and hands other names to the Print All rules. The barcode
 * texts, footer numbers and province names are worked out by separate functions that never touch
 * the lists.
 */
#include "print/printlists.h"

#include <algorithm>
#include <initializer_list>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/jurisdiction.h"
#include "forms/provincial/layouts.h"

namespace qbl::print {

namespace {

bool oneOf(std::string_view v, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// Forms that hold the return's working data, never a page of their own.
bool workingForm(std::string_view name) { return oneOf(name, {"ID", "BLANK", "Field", "Sfield"}); }

// The condensed T1 stands in for these on paper mailed to the CRA.
bool leftOutForCRA(std::string_view name) {
  // S1 is absent here because skippedForCRA decides it by an amount.
  return oneOf(name, {"S2",    "S3",    "S6",    "S7",    "S8",    "S9",    "S10",   "S11",   "S13",
                      "MOTOR", "T691",  "T778",  "T936",  "T1170", "T1206", "T1212", "T2017", "T2209",
                      "T2222", "T5004", "RC267", "RC268", "RC269", "RC359", "RC381", "RC383"});
}

bool skippedForCRA(const Engine& e, const FormBase& type) {
  const std::string& name = type.formName;
  // Provincial forms stay out of the CRA list whatever the province, except names ending in "MJ"
  // and YT432.
  if (type.isKind("P") && !name.ends_with("MJ") && name != "YT432") return true;
  if (workingForm(name) || leftOutForCRA(name)) return true;
  // Schedule 1 goes in only beside the overseas employment credit.
  return name == "S1" && e.getNum("line6774", "T626") == 0;
}

bool skippedForAll(const Engine& e, const FormBase& type) {
  // The first two characters of the name carry the province: a name beginning "ON" stays when
  // currProvince is "ON". Names ending in "MJ" bypass this test.
  const std::string& name = type.formName;
  // Provincial forms of the province of residence only (none without one).
  if (type.isKind("P") && !name.ends_with("MJ") && std::string_view(name).substr(0, 2) != e.currProvince)
    return true;
  return workingForm(name) || name == "Condense";
}

}  // namespace

bool returnCarriesBarcode(const Engine& e) {
  const Taxpayer& t = e.current();
  // Both parts are cut to whole numbers and both must be non-zero to count as a date: month 5 with
  // day 0 still leaves the barcode allowed.
  const bool entered = static_cast<long long>(e.getNum("entry_month", "ID")) != 0 &&
                       static_cast<long long>(e.getNum("entry_day", "ID")) != 0;
  return t.returnReviewed && t.barcodeReviewDone && !entered;
}

bool applyBarcodeRule(Engine& e, BarcodeTexts& b, const BarcodeBuilders& build, StatementTexts statements) {
  // Every text is made again: one left from an earlier print would draw
  // another state of the return (or another return) on this one.
  b.clear();
  if (!returnCarriesBarcode(e)) return false;
  if (build.returnText) build.returnText(e, b);
  // Always decides without reading the field; otherwise any text in it holds the statements back.
  // The result stays true either way, as the return's own text does not depend on this.
  const bool withStatements =
      statements == StatementTexts::Always || e.getText("preBankrupt", "APPENDIX").empty();
  if (withStatements && build.statementTexts) build.statementTexts(e, b);
  return true;
}

// The province suffix comes first and the condensed suffix second: CondensedTwo gives "T1-XX-C5"
// for a province XX with its own return layout, and "T1-C5" for one without.
std::string t1PageName(std::string_view province, T1Layout layout) {
  std::string name =
      ownLayout(province, &OwnLayouts::returnLayout) ? "T1-" + std::string(province) : std::string("T1");
  switch (layout) {
    case T1Layout::CondensedOne: return name + "-C4";
    case T1Layout::CondensedTwo: return name + "-C5";
    case T1Layout::Full: break;
  }
  return name;
}

std::string pageNameForCRA(const Engine& e, std::string_view form, int copyIndex, int pageCount) {
  if (form == "T1") {
    // The condensed pages come on one or two sheets; more than two cannot be
    // laid out, and the full return prints in their place.
    const T1Layout layout = pageCount == 1   ? T1Layout::CondensedOne
                            : pageCount == 2 ? T1Layout::CondensedTwo
                                             : T1Layout::Full;
    return t1PageName(e.currProvince, layout);
  }
  // Differs from Print All, where S5A goes through printLayoutName; here each copy gets the same
  // page.
  if (form == "S5A") return "S5A-1";
  return pageNameForAll(e, form, copyIndex);
}

std::string pageNameForAll(const Engine& e, std::string_view form, int copyIndex) {
  if (form == "SUM" || form == "T183") return std::string(form);
  // Names the first page alone; kPrintGST370 sends the user to File > Print for pages 2 and 3.
  if (form == "GST370") return "GST370-1";
  return printLayoutName(e, form, copyIndex);
}

std::vector<PrintCopy> printListForCRA(Engine& e, int pageCount) {
  std::vector<PrintCopy> list;
  for (const auto& typePtr : e.current().allForms) {
    const FormBase& type = *typePtr;
    if (skippedForCRA(e, type)) continue;
    const std::string& name = type.formName;
    for (int i = 0; i < type.copyCount(); ++i) {
      // A negative print number keeps a copy out. The T1 is exempt, so it is listed regardless.
      // This test comes before the messages so that no message appears for a copy that will not
      // print.
      if (name != "T1" && type.copy(i)->printNum() < 0) continue;
      if (name == "T1032") e.MsgBox(kPrintT1032);
      if (name == "GST370") e.MsgBox(kPrintGST370);
      list.push_back({name, i, pageNameForCRA(e, name, i, pageCount)});
    }
  }
  return list;
}

std::vector<PrintCopy> printListForAll(Engine& e) {
  std::vector<PrintCopy> list;
  for (const auto& typePtr : e.current().allForms) {
    const FormBase& type = *typePtr;
    if (skippedForAll(e, type)) continue;
    const std::string& name = type.formName;
    for (int i = 0; i < type.copyCount(); ++i) {
      // S1 is exempt here as well as the T1, unlike in the CRA list.
      if (name != "T1" && name != "S1" && type.copy(i)->printNum() < 0) continue;
      // Printed landscape: only File > Print can set that up.
      if (name == "T1170") {
        e.MsgBox(kPrintT1170);
        continue;
      }
      if (name == "GST370") e.MsgBox(kPrintGST370);
      list.push_back({name, i, pageNameForAll(e, name, i)});
    }
  }
  return list;
}

std::string formNumberOnPage(const Engine& e, const FormBase& type, int n) {
  if (type.formNumber.empty()) return type.formName + " (17)";
  const std::string& number = type.formNumber;
  const std::string_view prov = e.currProvince;
  // Halves n rounding down, so a page's footer gives its page number: n = 6, the third page's
  // footer, gives p = 3. The header above it, n = 5, gives 2. The separate negative case is needed
  // because C++ division rounds toward zero.
  const int p = n >= 0 ? n / 2 : (n - 1) / 2;
  std::string result = number;

  struct ByProvince {
    std::string_view number, prov, result;
  };
  static constexpr ByProvince kByProvince[] = {
      {"5000-R", "BC", "5010-R"},      {"5000-R", "NL", "5001-R"},      {"5000-R", "NS", "5003-R"},
      {"5000-R", "NT", "5012-R"},      {"5000-R", "ON", "5006-R"},      {"5000-R", "QC", "5005-R"},
      {"5000-R", "SK", "5008-R"},      {"5000-R", "YT", "5011-R"},      {"5000-S1", "QC", "5005-S1"},
      {"5000-S2", "QC", "5005-S2"},    {"5000-S6", "AB", "5009-S6"},    {"5000-S6", "BC", "5010-S6"},
      {"5000-S6", "NU", "5014-S6"},    {"5000-S6", "QC", "5005-S6"},    {"5000-S8", "QC", "5005-S8"},
      {"5000-S11", "QC", "5005-S11"},  {"5000-S13", "QC", "5005-S13"},  {"5000-D1", "QC", "5005-D1"},
  };
  // Rows match on number and province together, so "5000-S1" becomes "5005-S1" for QC and stays as
  // it is for ON. The later tests read number, not result, so a replacement made here cannot
  // affect them.
  for (const ByProvince& row : kByProvince)
    if (row.number == number && row.prov == prov) result = row.result;

  if (number == "5007-C" && p == 3) result = "5007-A";
  if (number == "T2091(IND)") result = p == 4 || p == 5 ? "T2091(IND)WS (17)" : "T2091(IND) (17)";
  if (number == "T2203") {
    // Pages 3 to 6 take the numbers 9400-S1 to 9400-S4.
    if (p >= 3 && p <= 6) result = "9400-S" + std::to_string(p - 2);
    if (p == 1 || p == 2 || p == 7) result = "T2203 (17)";
  }
  // Adds the suffix to numbers starting with T unless it is already there, as on the T2091(IND)
  // results; numbers such as "5006-R" stay bare.
  if (result.starts_with('T') && (result.size() < 4 || !result.ends_with("(17)"))) result += " (17)";
  return result;
}

std::string provinceName(std::string_view code) {
  if (code == "MJ") return "Multiple Jurisdiction";
  // The pages print the territory's older full name.
  if (code == "YT") return "Yukon Territory";
  // Reached after the two special codes, which must be answered first or the table's own name
  // could be returned for them.
  if (const JurisdictionId* j = jurisdictionId(code)) return std::string(j->name);
  return std::string(code);
}

}  // namespace qbl::print
