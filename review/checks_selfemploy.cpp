// Self-employment, province and prior-year answers: the reminders each kind
// of self-employment income on the T1 calls for, and the statements'
// postal codes, accounting methods, partnership shares and identifiers.
#include <string>

#include "engine/engine.h"
#include "forms/statements/industrycodes.h"
#include "engine/characters.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// Compares answers across the T1, ID, APPENDIX, T936 and the business and farming statements, and
// adds an entry to the review book wherever they disagree or one is missing. The small checks each
// test one relation between fields. EPSSelfEmploy is the large one: it calls selfEmployField for
// each kind of income present on the T1, then statementCopy for each copy of six statement forms.
// The checks return true whether or not they report something, and none of them depends on another
// having run first.
bool EPSSpouseName(ReviewBook& b) {
  const Reader r(b);
  if (r.married() && !r.set("spouse_first_name", "ID"))
    b.add_review_list("Spouse or common-law partner's name is missing on form ID.", false, "spouse_first_name", "ID");
  return true;
}

bool EPSF5378(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line232_22", "APPENDIX") > r.num("line114", "T1"))
    b.add_review_list(
        "The tax-exempt portion of CPP or QPP benefits from T4A(P) slip (claimed on form APPENDIX) can't be greater "
        "than line 114 of T1.",
        true, "line232_22", "APPENDIX");
  return true;
}

bool EPS6808(ReviewBook& b) {
  const Reader r(b);
  if (r.num("line6808", "T936") != 0 && r.num("line141", "T1") == 0 && r.num("line143", "T1") == 0 &&
      r.num("line232", "T1") == 0)
    b.add_review_list(
        "You entered field 6808, other investment expenses, on form T936.\nYou didn't enter line 141, 143 and 232 on "
        "form T1.",
        true, "line6808", "T936");
  return true;
}

// An empty self-employment province passes here; selfEmployField reports it when there is
// self-employment income. Returns filed in several jurisdictions are exempt because there the two
// provinces may differ.
bool EPSProvince1(ReviewBook& b) {
  const Reader r(b);
  const std::string self = r.text("self_employ_province", "ID");
  if (!self.empty() && !r.filesInSeveralJurisdictions() && self != r.text("dec31_province", "ID"))
    b.add_review_list(
        "You claimed different province or territory of self-employment than the province or territory where you "
        "reside on December 31 " +
            std::to_string(Engine::currTaxYear) +
            ".\nThe return is not eligible to EFile. Please print out the tax return and mail it to CRA.",
        true, "self_employ_province", "ID");
  return true;
}

// The reminder stays until either yes or no is marked; which of the two does not matter.
bool EPSPriorYear(ReviewBook& b) {
  const Reader r(b);
  if (!r.set("priorYear", "APPENDIX") && !r.set("NoPriorYear", "APPENDIX"))
    b.add_review_list(
        "EFile now accepts the current year and up to three prior-year returns. If you intend to file more than one "
        "of these returns today or within the next two days indicate \"YES\" here. In order to accurately assess "
        "your returns, please file your returns in order, oldest return first.",
        false, "priorYear", "APPENDIX");
  return true;
}

// The five reminders for one kind of self-employment income (its net line).
void selfEmployField(ReviewBook& b, const Reader& r, const std::string& line) {
  // Runs once per kind of income, so a return with two kinds gets the reminders twice, each naming
  // its own line.
  if (!r.set("self_employ_province", "ID"))
    b.add_review_list("You claimed self-employment income on line " + line +
                          " but did not enter the province or territory of self-employment on form ID.)",
                      true, "self_employ_province", "ID");
  // Shared opening of the four reminders below, cut off so that each can go on with "should enter
  // field".
  const std::string entered = "You entered field " + line + " as self-employment income.\nPlease check if you ";
  // Tests the amount, so a typed 0 does not silence this reminder or the three after it.
  if (r.num("line5507", "APPENDIX") == 0)
    b.add_review_list(entered +
                          "should enter field 5507, Self-employment income that is not earned-income for calculating "
                          "RRSP deduction limit, on form APPENDIX.",
                      false, "line5507", "APPENDIX");
  if (r.num("line5345", "APPENDIX") == 0)
    b.add_review_list(entered + "should enter field 5345, Income with tax withheld, on form APPENDIX.", false,
                      "line5345", "APPENDIX");
  if (r.num("line6808", "T936") == 0)
    b.add_review_list(entered + "should enter field 6808, other investment expenses, on form T936.", false,
                      "line6808", "T936");
  if (r.num("line6810", "T936") == 0)
    b.add_review_list(entered + "should enter field 6810, other property income, on form T936.", false, "line6810",
                      "T936");
}

// Compares contents, not pointers, and needs an exact match.
bool isAny(std::string_view form, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (form == n) return true;
  return false;
}

// Builds the names of repeated fields: "partner", 3 and "_share" give "partner3_share".
std::string numbered(const char* prefix, int i, const char* suffix = "") {
  return prefix + std::to_string(i) + suffix;
}

// Applies the rules of form f to one copy. Reading goes by the zero-based i, while entries in the
// review book carry n = i + 1; mixing them up would point the user at the wrong copy.
void statementCopy(ReviewBook& b, const Reader& r, const std::string& f, int i) {
  const int n = i + 1;
  const auto filled = [&](const std::string& field) { return r.set(field, f, i); };
  const auto amount = [&](const std::string& field) { return r.num(field, f, i); };
  const auto err = [&](const std::string& message, const std::string& field) {
    b.add_review_list(message, true, field, f, n);
  };
  const std::string home = r.text("dec31_province", "ID");
  const bool mj = r.filesInSeveralJurisdictions();
  const std::string postal = r.text("postal_code", f, i);
  // Compared only for a copy whose netfile value is "1", with a postal code entered and a
  // two-character home province. Filing in several jurisdictions lifts the rule, which is also the
  // way out the message offers.
  if (r.text("netfile", f, i) == "1" && !postal.empty() && charLength(home) == 2 && !mj &&
      !Industry_code::postal_code_province_found(charCut(postal, 3), home))
    err("The first 3 characters of the postal code entered on form " + f +
            " for the location of the self-employed business must agree with the province or territory of residence " +
            home + " on form ID.\nOtherwise, select Multiple Jurisdiction for Province of self-employment on form ID.",
        "postal_code");
  const bool cashEntries =
      amount("line9937") != 0 || amount("line9938") != 0 || amount("line9941") != 0 || amount("line9942") != 0;
  const std::string cashOnly = "Accounting method must = 2 (cash method) if there are entries at fields 9937, 9938, "
                               "9941 or 9942 (form " + f + ").";
  // T2042 records the method in a field of its own, while the other farming forms hold a code
  // where "2" means cash. T1273 and T1274 are left to the wider test at the end.
  if (f == "T2042" && cashEntries && !filled("accounting_method_cash")) err(cashOnly, "accounting_method_cash");
  if (isAny(f, {"T1163", "T1164"}) && cashEntries && r.text("method_of_accounting", f, i) != "2")
    err(cashOnly, "method_of_accounting");
  if (isAny(f, {"T1163", "T1164", "T1273", "T1274"})) {
    double s = amount("your_share");
    for (int k = 1; k <= 8; ++k) s += amount(numbered("partner", k, "_share"));
    // Shares are fractions, with 1 for 100%. Adding 1 before comparing rounds away tiny binary
    // errors: 0.7 + 0.2 + 0.1 sums to 0.9999999999999999, yet 1 plus that is exactly 2. A total of
    // 0 means no shares were entered and passes.
    if (1 + s != 2 && s != 0)
      err("The sum of the percentage share fields for all fields under the Partnership Information area must be 100% "
          "(form " + f + ").",
          "your_share");
  }
  if (isAny(f, {"T1163", "T1273"})) {
    const std::string farmstead = r.text("province_of_main_farmstead", f, i);
    if (!farmstead.empty() && farmstead != b.engine().currProvince && !mj)
      err("The province of main farmstead on form " + f +
              " differs from the province of residence.\nSelect Multiple Jurisdiction for Province of self-employment "
              "on form ID.",
          "province_of_main_farmstead");
    // Either answer to the disaster question is reported, and the entry points at disaster_yes
    // even when no was chosen.
    if (filled("cycle_once_yes") && (filled("disaster_yes") || filled("disaster_no")))
      err("You have completed a production cycle on at least one of the commodities you produced (form " + f +
              ").\nThe question \"were you unable to complete a production cycle due to disaster circumstances\" "
              "does not apply.",
          "disaster_yes");
    const std::string pinDup = "Duplicate partner PIN is found (form " + f + ").";
    const std::string yours = r.text("your_PIN", f, i);
    for (int k = 1; k <= 8; ++k) {
      const std::string pin = r.text(numbered("partner", k, "_PIN"), f, i);
      // Comes before the skip of empty partners, so it needs its own guard: two blank PINs are not
      // duplicates.
      if (!yours.empty() && yours == pin) err(pinDup, "your_PIN");
      if (pin.empty()) continue;
      // Looks only at later partners, so a pair is met once and reported on the lower number. The
      // same PIN at partners 2, 5 and 7 gives two reports on partner 2 and one on partner 5.
      for (int j = k + 1; j <= 8; ++j)
        if (r.text(numbered("partner", j, "_PIN"), f, i) == pin) err(pinDup, numbered("partner", k, "_PIN"));
    }
  }
  if (f == "T1273" && filled("combined_operation_no"))
    for (int k = 1; k <= 4; ++k)
      if (filled(numbered("add", k)))
        err("You selected that this operation should not be combined with another operation for this Program year "
            "on form " + f + ".\nYou can't add a PIN.",
            numbered("add", k));
  if (isAny(f, {"T1273", "T1274"})) {
    for (int k = 1; k <= 6; ++k) {
      const std::string number = r.text(numbered("contract_number", k), f, i);
      if (number.empty()) continue;
      // Same pairwise search as for the PINs, over six contract numbers; blanks are skipped.
      for (int j = k + 1; j <= 6; ++j)
        if (r.text(numbered("contract_number", j), f, i) == number)
          err("Duplicate coontract or identification number is found (form " + f + ").", numbered("contract_number", k));
    }
    // Starts from the four amount fields, and the loops stop as soon as one entry is found,
    // because the rule below needs only to know that there is one.
    bool entries = cashEntries;
    for (int k = 1; k <= 15 && !entries; ++k)
      entries = amount(numbered("section7_endofyear_price", k)) != 0 ||
                amount(numbered("section8_endofyear_price", k)) != 0;
    for (int k = 1; k <= 8 && !entries; ++k)
      entries = filled(numbered("section10_code", k)) || filled(numbered("section12_code", k)) ||
                (k >= 2 && filled(numbered("section11_code", k)));
    // An empty method also differs from "2", so leaving it blank is reported once there are
    // entries.
    if (r.text("method_of_accounting", f, i) != "2" && entries)
      err("Accounting method must = 2 (cash method) if:\n. there are entries at column End of Year Price in Section 7 "
          "and/or Section 8, or\n. there are entries in Section 10 (Purchase Inputs), Section 11 (Deferred Income "
          "and Receivables) and/or Section 12 (Accounts Payable), or\n. there are entries at fields 9937, 9938, 9941 "
          "or 9942 (form " + f + ").",
          "method_of_accounting");
  }
}

bool EPSSelfEmploy(ReviewBook& b) {
  const Reader r(b);
  struct Kind {
    const char* gross;
    const char* net;
  };
  static constexpr Kind kKinds[] = {{"line162", "line135"}, {"line164", "line137"}, {"line166", "line139"},
                                    {"line168", "line141"}, {"line170", "line143"}};
  // Testing gross as well as net catches a business that broke even, whose net line is 0. The call
  // passes the net line without its first four characters: "line135" becomes "135".
  for (const Kind& k : kKinds)
    if (r.num(k.gross, "T1") != 0 || r.num(k.net, "T1") != 0) selfEmployField(b, r, std::string(k.net).substr(4));
  // The statements in a fixed order; the fishing statement has none of these rules.
  for (const char* form : {"T2125", "T2042", "T1163", "T1164", "T1273", "T1274"})
    for (int i = 0; i < r.copies(form); ++i) statementCopy(b, r, form, i);
  return true;
}

constexpr Check kChecks[] = {
    {"EPSSpouseName", &EPSSpouseName}, {"EPSSelfEmploy", &EPSSelfEmploy}, {"EPSF5378", &EPSF5378},
    {"EPS6808", &EPS6808},             {"EPSProvince1", &EPSProvince1},   {"EPSPriorYear", &EPSPriorYear},
};

}  // namespace

// The table has static storage, so callers may keep the span.
std::span<const Check> selfEmployChecks() { return kChecks; }

}  // namespace qbl::review
