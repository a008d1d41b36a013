// The AgriStability and AgriInvest statements (the family the main farmstead's
// province calls for, their supplementary information and Section 8 units,
// their own answers), the no-income answer against the T1 income lines, the
// spouse amount, the age for T1272 and the capital-gains reserve summary.
#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/validate.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// Tests the farm support statements and a few related claims on the current return and turns what
// does not fit into findings. Each check builds its own reader over the book, compares fields by
// name, adds its findings and answers true, so none of them ends a chain. The checks share nothing
// but the book and do not depend on one another's order. The largest decision, which statement
// suits a province, is made in one helper that the statement check calls copy by copy.
constexpr int Y = Engine::currTaxYear;

// Exact, case-sensitive comparison. An empty province equals none of the listed codes, so a blank
// field belongs to none of the three groups below.
bool among(const std::string& p, std::initializer_list<std::string_view> codes) {
  for (std::string_view c : codes)
    if (p == c) return true;
  return false;
}
// The three groups must stay disjoint: statementFinding tests them one after another, and a code
// in two groups would get whichever answer comes first.
bool harmonizedProvince(const std::string& p) { return among(p, {"BC", "MB", "NB", "NL", "NS", "YT"}); }
bool originalProvince(const std::string& p) { return among(p, {"AB", "ON", "SK", "PE"}); }
bool noProgram(const std::string& p) { return among(p, {"NT", "NU", "QC"}); }

std::string territory(const std::string& p, const char* form) {
  return "When the province/territory of main farmstead is " + p +
         ", you can't use AgriStability and AgriInvest Programs forms, including " + form + ".";
}
const char* kSupplementary =
    "Enter AgriStability and AgriInvest Programs supplementary information in page 5-7 of form T1273.";

// The first finding of a copy, empty when it has none.
std::string statementFinding(const Reader& r, const std::string& form, int i, std::string& field) {
  const std::string p = r.text("province_of_main_farmstead", form, i);
  // The field is set before any test because each province finding points there. The caller uses
  // it only when the returned message is not empty.
  field = "province_of_main_farmstead";
  // T1163 and T1164 are accepted for AB, ON, SK and PE. A code outside the other two groups, blank
  // included, also returns empty here, so these two forms never reach the CAIS test.
  if (form == "T1163" || form == "T1164") {
    // The replacement keeps the pairing of the forms: T1163 is sent to T1273 and T1164 to T1274.
    // For BC on T1164 the message therefore names T1274.
    if (harmonizedProvince(p))
      return "Use form " + std::string(form == "T1163" ? "T1273" : "T1274") + " instead of " + form +
             " to claim AgriStability and AgriInvest Programs income.";
    if (noProgram(p)) return territory(p, form.c_str());
    return {};
  }
  // The mirror case: from here on the form is T1273 or T1274, and a province of the first family
  // sends the user back to T1163 or T1164.
  if (originalProvince(p))
    return form == "T1273"
               ? "When the province/territory of main farmstead is " + p +
                     ", you can't use Harmonized AgriStability and AgriInvest Programs forms.\nUse form T1163 "
                     "instead of T1273 to claim AgriStability and AgriInvest Programs income."
               : std::string("Use form T1164 instead of T1274 to claim AgriStability and AgriInvest Programs income.");
  if (noProgram(p)) return territory(p, form.c_str());
  // Reached only when the province raised no objection, so a wrong form is reported before missing
  // details on it. The finding moves to PIN5, although CAIS is the field tested.
  if (!r.set("CAIS", form, i)) {
    field = "PIN5";
    return kSupplementary;
  }
  return {};
}

bool EPSCAIS(ReviewBook& b) {
  const Reader r(b);
  // First pass, at most one finding a form. Copies with a blank netfile field are skipped and
  // copies without a finding are passed over. If the first copy is in order and the second names
  // QC, the second is reported and a third is not looked at.
  for (const char* name : {"T1163", "T1164", "T1273", "T1274"}) {
    const std::string form = name;
    for (int i = 0; i < r.copies(form); ++i) {
      if (!r.set("netfile", form, i)) continue;
      std::string field;
      const std::string message = statementFinding(r, form, i, field);
      if (message.empty()) continue;
      // Copies count from 0 when read but from 1 in the book, hence i + 1.
      b.add_review_list(message, true, field, form, i + 1);
      break;
    }
  }
  // Second pass, for the two forms whose Section 8 is checked. It runs whatever the first pass
  // found, so one form can get a province finding and a units finding.
  for (const char* name : {"T1273", "T1274"}) {
    const std::string form = name;
    bool found = false;
    for (int i = 0; i < r.copies(form) && !found; ++i) {
      if (!r.set("netfile", form, i)) continue;
      // The flag in both loop conditions ends the search across rows and copies at the first gap,
      // so a form gets one units finding at most.
      for (int row = 1; row <= 15 && !found; ++row) {
        const std::string n = std::to_string(row);
        // The test is on text, not amount, so units entered as 0 satisfy it. With section8_code4
        // filled and section8_unit4 blank, the finding names row 4 and points at section8_unit4.
        if (r.set("section8_code" + n, form, i) && !r.set("section8_unit" + n, form, i)) {
          b.add_review_list("Please enter column Units for row " + n + " in Section 8 of form " + form + ".", true,
                            "section8_unit" + n, form, i + 1);
          found = true;
        }
      }
    }
  }
  return true;
}

bool noIncome(const Reader& r) {
  // The comparison is with zero, not greater than zero, so a loss counts as income: -500 at
  // line135 makes the answer false.
  for (const char* line : {"line101", "line104", "line113", "line114", "line115", "line119", "line120",
                           "line121", "line122", "line126", "line127", "line128", "line129", "line130",
                           "line135", "line137", "line139", "line141", "line143", "line147", "line150"})
    if (r.num(line, "T1") != 0) return false;
  return true;
}

bool EPSNoIncome(ReviewBook& b) {
  const Reader r(b);
  const bool none = noIncome(r);
  const bool answered = r.set("noIncome", "APPENDIX");
  // Income and answer must disagree for a finding. Of the four combinations two are reported, and
  // since they exclude each other one call adds one finding at most.
  if (!none && answered)
    b.add_review_list(
        "You indicated you have no income at line 9915 on form APPENDIX but you also claimed income at line 101 to "
        "line 150.",
        true, "noIncome", "APPENDIX");
  if (none && !answered)
    b.add_review_list(
        "There is no income from line 101 to line 150 of form T1. Please confirm this at line 9915 on form APPENDIX.",
        true, "noIncome", "APPENDIX");
  return true;
}

bool EPSSpouseAmount(ReviewBook& b) {
  const Reader r(b);
  // Strictly greater, so equal incomes pass. With a spouse at 40000 and line236 at 30000 the claim
  // is questioned, and the finding carries false where the other checks here pass true.
  if (r.set("claim303", "S1") && r.num("spouse_net_income", "ID") > r.num("line236", "T1"))
    b.add_review_list(
        "You claimed line 303 on form S1. However, your net income is lower than your spouse's. It is usually more "
        "beneficial if the person with higher net income claims this amount.",
        false, "claim303", "S1");
  return true;
}

bool EPST1272(ReviewBook& b) {
  const Reader r(b);
  // Only the birth year is compared, so someone turning 18 during the tax year passes. If Y were
  // 2012, a birth year of 1994 would pass and 1995 would be reported. A missing year reads 0 and
  // passes.
  if (r.num("line6177", "T1272") != 0 && r.num("DOB_year", "ID") > Y - 18)
    b.add_review_list("You must be 18 or older to claim line 6177 on form T1272", true, "line6177", "T1272");
  return true;
}

bool EPST1164(ReviewBook& b) {
  const Reader r(b);
  // The finding is placed on T1163, the form that has to be filled first, not on the T1164 that
  // raised it.
  if (r.set("netfile1", "T1164") && !r.set("netfile", "T1163"))
    b.add_review_list("To use form T1164, you must first use form T1163.", true, "farm_loss_type", "T1163");
  return true;
}

bool EPST1274(ReviewBook& b) {
  const Reader r(b);
  // Same dependency as between T1164 and T1163, for the other pair of forms.
  if (r.set("netfile1", "T1274") && !r.set("netfile", "T1273"))
    b.add_review_list("To use form T1274, you must first use form T1273.", true, "farm_loss_type", "T1273");
  return true;
}

bool EPST1273(ReviewBook& b) {
  const Reader r(b);
  const char* F = "T1273";
  // Without netfile on the first copy nothing below applies, and the form is left alone even when
  // contact details are present.
  if (!r.set("netfile", F)) return true;
  // Reads without a copy number, so all tests in this check look at the first copy.
  const auto has = [&](const char* field) { return r.set(field, F); };
  const bool contact = has("contact_person");
  bool anyDetail = false;
  for (const char* f : {"contact_first_name", "contact_last_name", "contact_business_name", "contact_address",
                        "contact_city", "contact_province", "contact_postal_code"})
    anyDetail = anyDetail || has(f);
  const auto error = [&](const char* message, const char* field) { b.add_review_list(message, true, field, F); };
  // Either answer will do; what is reported is a contact person with neither the yes nor the no
  // field filled.
  if (contact && !has("letter2contact_yes") && !has("letter2contact_no"))
    error("Please designate if you want a copy of your Calculation of Programs Benefits (COB) for the AgriStability "
          "program sent to your contact person on form T1273.",
          "letter2contact_yes");
  // This test and the next hold the contact mark and the details together in both directions: a
  // mark needs at least one detail, and a detail needs the mark.
  if (contact && !anyDetail) error("Please enter information of contact person on form T1273.", "contact_first_name");
  if (!contact && anyDetail)
    error("Information of contact person should NOT be entered if you have no contact person on form T1273.",
          "contact_person");
  // A person needs both first and last name, while a business name suffices alone. The address
  // counts only when all four parts are filled, so a business name with a blank postal code is
  // still incomplete.
  const bool name = (has("contact_first_name") && has("contact_last_name")) || has("contact_business_name");
  const bool address =
      has("contact_address") && has("contact_city") && has("contact_province") && has("contact_postal_code");
  // Stricter than the test for any detail above. A marked contact with the yes answer and no
  // details gets both findings, on different fields.
  if (has("letter2contact_yes") && !(name && address))
    error("You have selected to send a copy to your contact person on form T1273. At least one of the information "
          "of the contact person is needed:\n. first name, last name and full address\n. business name and full "
          "address",
          "letter2contact_yes");
  // Any one of the seven location fields is enough to raise the finding, which points at
  // district_name whichever of them was filled.
  if (r.text("province_of_main_farmstead", F) == "NL") {
    bool location = false;
    for (const char* f : {"district_name", "district_number", "quarter", "section", "township", "range", "meridian"})
      location = location || has(f);
    if (location)
      error("When the province/territory of main farmstead is NL, you can't enter information for location of main "
            "farmstead on form T1273.",
            "district_name");
  }
  if (!isNumeric(r.text("district_number", F)))
    error("District number on form T1273 should be a number.", "district_number");
  return true;
}

bool EPST2017(ReviewBook& b) {
  const Reader r(b);
  const char* F = "T2017";
  const auto v = [&](const char* field) { return r.num(field, F); };
  const double s3_110 = r.num("line110", "S3"), s3_107 = r.num("line107", "S3");
  const auto error = [&](const char* message, const char* field) { b.add_review_list(message, true, field, F); };
  if (v("line6684") > v("line6708")) error("Line 6684 cannot be greater than line 6708 (form T2017).", "line6684");
  if (v("line6702") > v("line6701") && s3_110 == 0)
    error("An entry at field 6702 greater than field 6701 (form T2017) cannot be accepted when there is no entry at "
          "field 110 of Schedule 3.",
          "line6702");
  if (v("line6685") > v("line6709") && s3_107 == 0)
    error("An entry at field 6685 greater than field 6709 (form T2017) cannot be accepted when there is no entry at "
          "field 107 of Schedule 3.",
          "line6685");
  if (v("line6694") > v("line6684")) error("Field 6694 cannot be greater than field 6684 (form T2017).", "line6694");
  // Last year's field is tested for text, so an entered 0 counts as an entry, while this year's is
  // tested as an amount.
  if (v("line6694") != 0 && !r.set("lastYear_line6694", F))
    error("Line 6694 can't be claimed unless there was an entry in field 6694 on your return for the first previous "
          "tax year (form T2017).",
          "lastYear_line6694");
  if (v("line6695") > v("line6685")) error("Field 6695 cannot be greater than field 6685 (form T2017).", "line6695");
  if (v("line6694") != 0 && v("line6708") == 0)
    error("An entry in field 6694 requires an entry of fields 6708 (form T2017).", "line6708");
  if (v("line6695") != 0 && v("line6709") == 0)
    error("An entry in field 6695 requires an entry of fields 6709 (form T2017).", "line6709");
  if (v("line6701") != 0 && v("line6702") > v("line6701") && s3_110 != 0 && v("line6694") == 0)
    error("An entry at field 6702 greater than field 6701, with an entry at field 110 requires an entry at field "
          "6694 (form T2017).",
          "line6694");
  if (v("line6709") != 0 && v("line6685") > v("line6709") && s3_107 != 0 && v("line6695") == 0)
    error("An entry at field 6685 greater than field 6709, with an entry at field 107 requires an entry at field "
          "6695.",
          "line6695");
  return true;
}

// The size is written out: a ninth row without raising it does not compile, and a removed row
// would leave an entry with an empty name and a null function. Running order comes from the
// chains, not from this table.
constexpr std::array<Check, 8> kChecks = {{
    {"EPSCAIS", &EPSCAIS},
    {"EPSNoIncome", &EPSNoIncome},
    {"EPSSpouseAmount", &EPSSpouseAmount},
    {"EPST1272", &EPST1272},
    {"EPST2017", &EPST2017},
    {"EPST1164", &EPST1164},
    {"EPST1273", &EPST1273},
    {"EPST1274", &EPST1274},
}};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const Check> agriChecks() { return kChecks; }

}  // namespace qbl::review
