// Self-employment income earned in several jurisdictions: T2203 is used only
// then, and then its allocation must be complete and agree with the return
// and with the addresses of the business statements; each dependant on S5A
// needs an S5AMJ for every jurisdiction that takes one.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/jurisdictionorder.h"
#include "engine/taxpayer.h"
#include "forms/statements/industrycodes.h"
#include "engine/characters.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// Compares the T2203 columns with the answers on ID, the T1 lines and the forms that depend on
// them. One check splits on whether the return files in several jurisdictions: if not, it looks
// for stray amounts and stops at the first; if so, it runs a series of independent tests that can
// each add findings. The other check matches dependants to their S5AMJ copies by name and
// jurisdiction. Both answer true on every path, so the chain goes on. Some tests read amounts and
// others the shown text, which tells an entered 0 from a blank.
constexpr const auto& kCodes = kTax428CodesInOrder;

// The columns the check without an allocation looks at, first found first
// reported: the codes in order but Quebec's ahead of Prince Edward Island's,
// then the column of income outside Canada.
constexpr std::array<std::string_view, kCodesInOrder.size()> kUnallocatedOrder = [] {
  std::array<std::string_view, kCodesInOrder.size()> a = kCodesInOrder;
  auto pe = std::ranges::find(a, "PE"), qc = std::ranges::find(a, kQuebec);
  // Puts Quebec in Prince Edward Island's place and moves the codes from there up to Quebec's old
  // place one to the right. This needs PE to stand before Quebec in the source order, since rotate
  // takes its range from pe to just past qc.
  std::rotate(pe, qc, qc + 1);
  return a;
}();

// The jurisdiction a postal code's first three characters place; empty when
// none does.
std::string provinceOfPostalCode(std::string_view postal) {
  // Fewer than three characters cannot place a jurisdiction, so the empty answer also covers a
  // blank postal code.
  if (charLength(postal) < 3) return {};
  const std::string first3 = charCut(postal, 3);
  // The first code that claims the prefix wins. Quebec is asked for separately, after the codes in
  // the list.
  for (std::string_view code : kCodes)
    if (Industry_code::postal_code_province_found(first3, code)) return std::string(code);
  if (Industry_code::postal_code_province_found(first3, kQuebec)) return std::string(kQuebec);
  return {};
}

bool isStatement(std::string_view form) {
  // Only the first five characters are compared, so a longer form name that begins with one of
  // these also counts as a statement.
  for (std::string_view s : {"T1163", "T1164", "T1273", "T1274", "T2032", "T2042", "T2121", "T2125", "T5013"})
    if (form.substr(0, 5) == s) return true;
  return false;
}

bool EPST2203(ReviewBook& b) {
  const Reader r(b);
  const char* T = "T2203";
  if (!r.filesInSeveralJurisdictions()) {
    // One slot more than the order holds; the copy fills all but the last, which then takes the
    // column named other.
    std::array<std::string_view, kUnallocatedOrder.size() + 1> columns{};
    std::ranges::copy(kUnallocatedOrder, columns.begin());
    columns.back() = "other";
    for (std::string_view code : columns) {
      const std::string c2 = "column2_" + std::string(code), c3 = "column3_" + std::string(code);
      const double amount = r.num(c2, T);
      // An amount of exactly 0.01 in column 2 is passed over like a zero, and column 3 is still
      // tested. The digit kept here selects the field the finding points at.
      const char* found = amount != 0 && amount != 0.01 ? "2" : r.num(c3, T) != 0 ? "3" : nullptr;
      if (found) {
        b.add_review_list("Do not complete Form T2203 UNLESS the province or territory of self-employment (form ID) is MJ.",
                          true, found[0] == '2' ? c2 : c3, T);
        break;
      }
    }
    return true;
  }
  const std::string& p = b.engine().currProvince;
  // Three sources count as an entry: an amount on a jurisdiction's line, one on the line for
  // outside Canada, or anything shown in column 2. A 0 shown in column 2 for ON is therefore
  // enough.
  bool entry = false;
  for (const JurisdictionId& j : kJurisdictionIds) entry = entry || r.num(std::string(j.t2203Line), T) != 0;
  entry = entry || r.num(std::string(kOutsideCanadaLine), T) != 0;
  for (std::string_view code : kCodes) entry = entry || !r.disp("column2_" + std::string(code), T).empty();
  if (!entry)
    b.add_review_list(
        "When the province or territory of self-employment (form ID) is MJ, an entry is required in at least one of "
        "the lines at column 4 of T2203.",
        true, std::string(kJurisdictionIds.front().t2203Line), T);
  // Tested apart from the entry rule: an amount on this line satisfies that rule and is still
  // refused for a Quebec resident.
  if (p == kQuebec && r.num(std::string(kOutsideCanadaLine), T) != 0)
    b.add_review_list(
        "When the province of residence on December 31 is Quebec (form ID), field 5222 of T2203 cannot have an entry "
        "as any business income earned outside Canada must be allocated to Quebec.",
        true, std::string(kOutsideCanadaLine), T);
  bool business = false;
  // Any nonzero amount will do, a loss included. The finding points at the answer on ID rather
  // than at one of these lines.
  for (const char* line : {"line122", "line162", "line164", "line166", "line168", "line170", "line135", "line137",
                           "line139", "line141", "line143"})
    business = business || r.num(line, "T1") != 0;
  if (!business)
    b.add_review_list(
        "When the province or territory of self-employment is MJ (form ID), at least one of fields 122, 135, 137, "
        "139, 141 and/or 143 on form T1 is required.",
        true, "self_employ_province", "ID");
  // A difference of one cent is accepted. The extra 1e-9 absorbs binary rounding: 100.01 less
  // 100.00 comes out slightly above 0.01 and would otherwise be reported.
  if (std::fabs(r.num("column4_total", T) - r.num("line1", T)) > 0.01 + 1e-9)
    b.add_review_list(
        "The total income allocated to all jurisdictions at column 4 of T2203 must be equal to line 1 of T2203.", true,
        "column4_total", T);
  for (const auto& form : b.engine().current().allForms) {
    if (!isStatement(form->formName)) continue;
    for (int i = 0; i < r.copies(form->formName); ++i) {
      const std::string j = provinceOfPostalCode(r.text("postal_code", form->formName, i));
      // Column 2 is read as shown text, so a 0 entered for a loss satisfies the test where an
      // amount test would not. A postal code that places no jurisdiction is skipped.
      if (!j.empty() && r.disp("column2_" + j, T).empty())
        b.add_review_list("You have claimed self-employment income for province/territory " + j +
                              ".\nYou need to enter self-employment income allocated to " + j +
                              " in column 2 of T2203. Enter 0 in column 2 if you have self-employment loss.",
                          true, "column2_" + j, T);
    }
  }
  // A province of residence T2203 has no column for is left alone.
  bool known = jurisdictionId(p) != nullptr;
  // The residence needs its own column 2 entry even when no business statement has an address
  // there.
  if (known && r.disp("column2_" + p, T).empty())
    b.add_review_list("Your province of resident on Dec. 31 on form ID is " + p +
                          ".\nYou need to enter self-employment income allocated to " + p +
                          " in column 2 of T2203. Enter 0 in column 2 if you have no self-employment income or have "
                          "self-employment loss.",
                      true, "column2_" + p, T);
  return true;
}

bool EPSS5AMJ(ReviewBook& b) {
  const Reader r(b);
  // S5AMJ matters only with several jurisdictions and a used S5A, so otherwise the check ends
  // without a finding.
  if (!r.filesInSeveralJurisdictions() || !r.used("S5A")) return true;
  Engine& e = b.engine();
  const std::string& p = e.currProvince;
  for (int i = 0; i < r.copies("S5A"); ++i) {
    const int n = i + 1;
    const std::string last = r.text("chart2_last_name", "S5A", i), first = r.text("chart2_first_name", "S5A", i);
    // Both names are needed to match an S5AMJ, so a copy lacking one is reported and left. With
    // both blank only the last name is asked for.
    if (last.empty()) {
      b.add_review_list("Please enter last name of dependent on S5A (" + std::to_string(n) + ")", true,
                        "chart2_last_name", "S5A", n);
      continue;
    }
    if (first.empty()) {
      b.add_review_list("Please enter first name of dependent on S5A (" + std::to_string(n) + ")", true,
                        "chart2_first_name", "S5A", n);
      continue;
    }
    for (std::string_view code : kCodes) {
      const std::string line = Engine::lineFromProv(code);
      // A jurisdiction takes part for any one of three reasons: an amount on its T2203 line,
      // self-employment there according to the engine, or residence there.
      if (!(r.num(line, "T2203") != 0 || e.if_self_employ_province(code) || p == code)) continue;
      bool found = false;
      // Last name, first name and province must all match exactly on the same S5AMJ copy. A
      // dependant with ON and BC taking part therefore needs two copies.
      for (int k = 0; k < r.copies("S5AMJ") && !found; ++k)
        found = r.text("chart2_last_name", "S5AMJ", k) == last && r.text("chart2_first_name", "S5AMJ", k) == first &&
                r.text("part3_province", "S5AMJ", k) == code;
      if (!found)
        b.add_review_list("Please add form S5AMJ for dependent " + first + " " + last + " for province/territory " +
                              std::string(code) + ".",
                          true, "part3_province", "S5AMJ");
    }
  }
  return true;
}

// The size follows from the rows, so a new check needs only its row here and its name in a chain.
constexpr Check kChecks[] = {
    {"EPST2203", &EPST2203},
    {"EPSS5AMJ", &EPSS5AMJ},
};

}  // namespace

std::span<const Check> allocationChecks() { return kChecks; }

}  // namespace qbl::review
