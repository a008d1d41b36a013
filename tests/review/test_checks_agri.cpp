// The AgriStability statements, the no-income answer, the spouse amount, the
// age for T1272 and the capital-gains reserve summary, one case per row.
#include <gtest/gtest.h>

#include "standin_statements.h"

namespace qbl::reviewtest {
namespace {

// Keeps the parts in the order given, and that order matters: a form copy must be added before a
// value is put into it, since ReviewEngine::put throws when it finds no such field. Cases with a
// second copy therefore list copies() first.
std::vector<Put> join(std::vector<std::vector<Put>> parts) {
  std::vector<Put> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// A statement copy marked for filing with its main farmstead in that province.
std::vector<Put> filed(const char* form, const char* province, int copy = 0) {
  // The copy number here counts from 0, as the engine does, unlike in error() below.
  // filed("T1163", "NU", 1) fills the second copy, which copies("T1163", 2) must have created.
  return {{form, "netfile", "1", copy}, {form, "province_of_main_farmstead", province, copy}};
}
// A Put without a field makes the runner call addForm. The first one switches the form on as copy
// 0 and each later one adds a copy, so n = 2 gives copies 0 and 1.
std::vector<Put> copies(const char* form, int n) { return std::vector<Put>(n, Put{form}); }

// copy: counted from 1, as the findings number them (0 for a single-copy form).
std::string error(const char* form, int copy, const char* field, const std::string& text) {
  // Builds the same text as ReviewEngine::line, which the runner compares character for character.
  // Copy 1 becomes #0 and copy 2 becomes #1; 0 also becomes #0, so single-copy forms need no
  // special case.
  return std::string("Error ") + form + "#" + std::to_string(copy > 0 ? copy - 1 : 0) + " " + field + ": " + text;
}
// The province code and the form name both go into the message, so one helper serves T1163 in NU
// and T1164 in QC.
std::string noPrograms(const char* form, int copy, const char* p) {
  return error(form, copy, "province_of_main_farmstead",
               std::string("When the province/territory of main farmstead is ") + p +
                   ", you can't use AgriStability and AgriInvest Programs forms, including " + form + ".");
}
// Expected for T1163 with the farmstead in MB. The finding sits on the form that was filled in,
// while its text names the form to use instead.
const std::string kUseT1273 = error("T1163", 1, "province_of_main_farmstead",
                                    "Use form T1273 instead of T1163 to claim AgriStability and AgriInvest Programs "
                                    "income.");
// The T1274 counterpart, expected for ON. Its case also sets CAIS, so a missing supplementary
// answer cannot be what is reported.
const std::string kUseT1164 = error("T1274", 1, "province_of_main_farmstead",
                                    "Use form T1164 instead of T1274 to claim AgriStability and AgriInvest Programs "
                                    "income.");
// One finding whose message spans two lines; splitting it at the line break would make the lists
// differ in length. The Ontario case leaves CAIS empty and still expects this finding alone, so
// the province result comes without the supplementary one.
const std::string kHarmonizedOn = error(
    "T1273", 1, "province_of_main_farmstead",
    "When the province/territory of main farmstead is ON, you can't use Harmonized AgriStability and AgriInvest "
    "Programs forms.\nUse form T1163 instead of T1273 to claim AgriStability and AgriInvest Programs income.");
// Expected when the province is accepted but CAIS is empty. The form and copy in front vary, while
// the message refers to T1273 even when the finding is on T1274.
std::string supplementary(const char* form, int copy) {
  return error(form, copy, "PIN5",
               "Enter AgriStability and AgriInvest Programs supplementary information in page 5-7 of form T1273.");
}
// The field name is built from the row, so row 3 gives section8_unit3. The pointer from c_str()
// stays valid only until the call ends, which is enough because error() copies the text into its
// result.
std::string units(const char* form, int copy, int row) {
  return error(form, copy, ("section8_unit" + std::to_string(row)).c_str(),
               "Please enter column Units for row " + std::to_string(row) + " in Section 8 of form " + form + ".");
}

const std::string kIncomeClaimed =
    "Error APPENDIX#0 noIncome: You indicated you have no income at line 9915 on form APPENDIX but you also claimed "
    "income at line 101 to line 150.";
const std::string kConfirmNoIncome =
    "Error APPENDIX#0 noIncome: There is no income from line 101 to line 150 of form T1. Please confirm this at "
    "line 9915 on form APPENDIX.";
const std::string kSpouse =
    "Review S1#0 claim303: You claimed line 303 on form S1. However, your net income is lower than your spouse's. "
    "It is usually more beneficial if the person with higher net income claims this amount.";
// The boundary lies between birth years 1999, which passes, and 2000, which is reported, with the
// test clock in March 2018. The message has no closing full stop, and the comparison is exact.
const std::string kAge = "Error T1272#0 line6177: You must be 18 or older to claim line 6177 on form T1272";

// Passes 0 as the copy, which gives #0, the first copy.
std::string t1273(const char* field, const std::string& text) { return error("T1273", 0, field, text); }
// Expected when a contact person is marked but neither the yes nor the no answer about the letter
// is given.
const std::string kDesignate = t1273(
    "letter2contact_yes",
    "Please designate if you want a copy of your Calculation of Programs Benefits (COB) for the AgriStability program "
    "sent to your contact person on form T1273.");
// Comes after kDesignate in the case with a contact and no details at all: the missing answer and
// the missing details are separate findings, in that order.
const std::string kNoDetails = t1273("contact_first_name", "Please enter information of contact person on form T1273.");
// A single detail is enough to cause this: the case fills in only the contact's city and leaves
// contact_person unmarked.
const std::string kNoContact = t1273(
    "contact_person",
    "Information of contact person should NOT be entered if you have no contact person on form T1273.");
// Either of the two listed sets satisfies the check. A full address with only a first name
// completes neither; adding a last name completes the first, and a business name completes the
// second.
const std::string kIncomplete = t1273(
    "letter2contact_yes",
    "You have selected to send a copy to your contact person on form T1273. At least one of the information of the "
    "contact person is needed:\n. first name, last name and full address\n. business name and full address");
// The finding sits on district_name although its case fills in district_number, so any change to
// the field it is reported on must be made here too.
const std::string kNlLocation = t1273(
    "district_name",
    "When the province/territory of main farmstead is NL, you can't enter information for location of main "
    "farmstead on form T1273.");
// 12A brings this finding and 12 does not. In the NL case it follows kNlLocation, so one district
// number can cause two findings.
const std::string kDistrict = t1273("district_number", "District number on form T1273 should be a number.");

// The T2017 cases use it for findings on several lines of the form, all on copy #0.
std::string t2017(const char* field, const std::string& text) { return error("T2017", 0, field, text); }

// Each row gets its own engine and runs only the named check, so rows cannot affect one another
// and may be reordered. The findings inside a row may not, because the two lists are compared in
// order. An empty list is an expectation as well: the check must stay silent.
TEST(AgriChecks, EachCaseRecordsItsFindingsInOrder) {
  // All four address parts, shared by the contact cases so that only the names differ between
  // them. Dropping one here would change what those cases test.
  const std::vector<Put> fullAddress = {{"T1273", "contact_address", "1 Farm Rd"},
                                        {"T1273", "contact_city", "Brandon"},
                                        {"T1273", "contact_province", "MB"},
                                        {"T1273", "contact_postal_code", "R7A1A1"}};
  // The netfile mark is needed because EPST1273 tests nothing on a statement that is not filed,
  // and the cases expecting silence would then pass for the wrong reason.
  const std::vector<Put> contactYes = {{"T1273", "netfile", "1"},
                                       {"T1273", "contact_person", "X"},
                                       {"T1273", "letter2contact_yes", "X"}};
  runStatementCases({
      // Which statements the main farmstead calls for.
      {"T1163 in Manitoba, a second bad copy unreported", "EPSCAIS",
       join({copies("T1163", 2), filed("T1163", "MB"), filed("T1163", "NU", 1)}), {kUseT1273}},
      {"T1163 in Nunavut names NU", "EPSCAIS", join({filed("T1163", "NU")}), {noPrograms("T1163", 1, "NU")}},
      {"T1163 in Alberta", "EPSCAIS", filed("T1163", "AB"), {}},
      {"a copy not marked for filing", "EPSCAIS", {{"T1164", "province_of_main_farmstead", "QC"}}, {}},
      {"the second copy of T1164 in Quebec", "EPSCAIS", join({copies("T1164", 2), filed("T1164", "QC", 1)}),
       {noPrograms("T1164", 2, "QC")}},
      {"T1273 in Ontario names ON", "EPSCAIS", filed("T1273", "ON"), {kHarmonizedOn}},
      {"T1273 in Manitoba without supplementary information", "EPSCAIS", filed("T1273", "MB"),
       {supplementary("T1273", 1)}},
      {"T1273 in Manitoba with it", "EPSCAIS", join({filed("T1273", "MB"), {{"T1273", "CAIS", "X"}}}), {}},
      {"T1274 in Ontario", "EPSCAIS", join({filed("T1274", "ON"), {{"T1274", "CAIS", "X"}}}), {kUseT1164}},
      {"T1274 in Manitoba without supplementary information", "EPSCAIS", filed("T1274", "MB"),
       {supplementary("T1274", 1)}},
      {"units missing on rows 3 and 7", "EPSCAIS",
       join({filed("T1273", "MB"),
             {{"T1273", "CAIS", "X"},
              {"T1273", "section8_code3", "100"},
              {"T1273", "section8_code7", "200"},
              {"T1273", "section8_code5", "300"},
              {"T1273", "section8_unit5", "KG"}}}),
       {units("T1273", 1, 3)}},
      {"units missing on the second copy only", "EPSCAIS",
       join({copies("T1274", 2), filed("T1274", "BC"), filed("T1274", "BC", 1),
             {{"T1274", "CAIS", "X"}, {"T1274", "CAIS", "X", 1}, {"T1274", "section8_code1", "100", 1}}}),
       {units("T1274", 2, 1)}},

      // The no-income answer.
      {"no income, unconfirmed", "EPSNoIncome", {}, {kConfirmNoIncome}},
      {"no income, confirmed", "EPSNoIncome", {{"APPENDIX", "noIncome", "X"}}, {}},
      {"income only on line 150 counts", "EPSNoIncome", {{"T1", "line150", "0.01"}}, {}},
      {"confirmed yet line 101 claimed", "EPSNoIncome",
       {{"APPENDIX", "noIncome", "X"}, {"T1", "line101", "100"}}, {kIncomeClaimed}},

      // The spouse amount.
      {"spouse's income equal to line 236", "EPSSpouseAmount",
       {{"S1", "claim303", "X"}, {"ID", "spouse_net_income", "0"}}, {}},
      {"spouse's income above line 236", "EPSSpouseAmount",
       {{"S1", "claim303", "X"}, {"ID", "spouse_net_income", "0.01"}}, {kSpouse}},
      {"spouse's income above, not claimed", "EPSSpouseAmount", {{"ID", "spouse_net_income", "500"}}, {}},

      // The age for line 6177.
      {"born in 1999", "EPST1272", {{"T1272", "line6177", "100"}, {"ID", "DOB_year", "1999"}}, {}},
      {"born in 2000", "EPST1272", {{"T1272", "line6177", "100"}, {"ID", "DOB_year", "2000"}}, {kAge}},

      // The second statement of each pair needs the first.
      {"T1164 without T1163", "EPST1164", {{"T1164", "netfile1", "1"}},
       {error("T1163", 0, "farm_loss_type", "To use form T1164, you must first use form T1163.")}},
      {"T1164 with T1163", "EPST1164", {{"T1164", "netfile1", "1"}, {"T1163", "netfile", "1"}}, {}},
      {"T1274 without T1273", "EPST1274", {{"T1274", "netfile1", "1"}},
       {error("T1273", 0, "farm_loss_type", "To use form T1274, you must first use form T1273.")}},

      // The answers of T1273.
      {"not filed: nothing is tested", "EPST1273",
       {{"T1273", "contact_city", "Brandon"}, {"T1273", "district_number", "12A"}}, {}},
      {"contact with no answer and no details", "EPST1273",
       {{"T1273", "netfile", "1"}, {"T1273", "contact_person", "X"}}, {kDesignate, kNoDetails}},
      {"details without a contact", "EPST1273", {{"T1273", "netfile", "1"}, {"T1273", "contact_city", "Brandon"}},
       {kNoContact}},
      {"copy to a contact with a first name only", "EPST1273",
       join({contactYes, fullAddress, {{"T1273", "contact_first_name", "Ann"}}}), {kIncomplete}},
      {"copy to a contact with full name and address", "EPST1273",
       join({contactYes, fullAddress, {{"T1273", "contact_first_name", "Ann"}, {"T1273", "contact_last_name", "Lee"}}}),
       {}},
      {"copy to a business with its address", "EPST1273",
       join({contactYes, fullAddress, {{"T1273", "contact_business_name", "Lee Farms"}}}), {}},
      {"land location in NL, district 12A", "EPST1273",
       {{"T1273", "netfile", "1"}, {"T1273", "province_of_main_farmstead", "NL"}, {"T1273", "district_number", "12A"}},
       {kNlLocation, kDistrict}},
      {"district number 12 in MB", "EPST1273",
       {{"T1273", "netfile", "1"}, {"T1273", "province_of_main_farmstead", "MB"}, {"T1273", "district_number", "12"}},
       {}},

      // The capital-gains reserve summary.
      {"line 6694 without last year's entry or line 6708", "EPST2017",
       {{"T2017", "line6684", "500"}, {"T2017", "line6694", "100"}},
       {t2017("line6684", "Line 6684 cannot be greater than line 6708 (form T2017)."),
        t2017("lastYear_line6694",
              "Line 6694 can't be claimed unless there was an entry in field 6694 on your return for the first "
              "previous tax year (form T2017)."),
        t2017("line6708", "An entry in field 6694 requires an entry of fields 6708 (form T2017).")}},
      {"line 6694 alone, last year's entry given", "EPST2017",
       {{"T2017", "line6694", "100"}, {"T2017", "lastYear_line6694", "100"}, {"T2017", "line6708", "100"},
        {"T2017", "line6684", "100"}},
       {}},
      {"field 6702 over 6701 with no S3 line 110", "EPST2017",
       {{"T2017", "line6701", "100"}, {"T2017", "line6702", "150"}},
       {t2017("line6702",
              "An entry at field 6702 greater than field 6701 (form T2017) cannot be accepted when there is no "
              "entry at field 110 of Schedule 3.")}},
      {"field 6685 over 6709 and 6695 over 6685", "EPST2017",
       {{"T2017", "line6685", "200"}, {"T2017", "line6709", "100"}, {"T2017", "line6695", "300"}},
       {t2017("line6685",
              "An entry at field 6685 greater than field 6709 (form T2017) cannot be accepted when there is no "
              "entry at field 107 of Schedule 3."),
        t2017("line6695", "Field 6695 cannot be greater than field 6685 (form T2017).")}},
      {"field 6694 over 6684", "EPST2017",
       {{"T2017", "line6694", "300"}, {"T2017", "line6684", "200"}, {"T2017", "line6708", "200"},
        {"T2017", "lastYear_line6694", "1"}},
       {t2017("line6694", "Field 6694 cannot be greater than field 6684 (form T2017).")}},
      {"6702 over 6701 with S3 line 110, no line 6694", "EPST2017",
       {{"T2017", "line6701", "100"}, {"T2017", "line6702", "150"}, {"S3", "line110", "40"}},
       {t2017("line6694",
              "An entry at field 6702 greater than field 6701, with an entry at field 110 requires an entry at "
              "field 6694 (form T2017).")}},
      {"6685 over 6709 with S3 line 107, no line 6695", "EPST2017",
       {{"T2017", "line6709", "100"}, {"T2017", "line6685", "150"}, {"S3", "line107", "40"}},
       {t2017("line6695",
              "An entry at field 6685 greater than field 6709, with an entry at field 107 requires an entry at "
              "field 6695.")}},
      {"line 6695 without line 6709", "EPST2017",
       {{"T2017", "line6695", "50"}, {"T2017", "line6685", "50"}},
       {t2017("line6685",
              "An entry at field 6685 greater than field 6709 (form T2017) cannot be accepted when there is no "
              "entry at field 107 of Schedule 3."),
        t2017("line6709", "An entry in field 6695 requires an entry of fields 6709 (form T2017).")}},
  });
}

}  // namespace
}  // namespace qbl::reviewtest
