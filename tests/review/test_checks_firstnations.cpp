// The First Nations and settlement-land answers of form ID, one case per row:
// the answers given, the check sent alone, and its findings in order.
#include <gtest/gtest.h>

#include "standin_review.h"

namespace qbl::reviewtest {
namespace {

// The finding sits on the residence field BC_Nisgaa_land_yes although the citizenship answer
// provokes it. Only a citizenship yes does so: the row with BC_Nisgaa_citizen_no and no residence
// expects nothing. The misspelt name is part of the expected text.
const std::string kBcNotResident =
    "Error ID#0 BC_Nisgaa_land_yes: Select if you are a citizen of the Nigsa'a Nation only if you reside within "
    "Nisga'a Lands.";
const std::string kBcCitizen =
    "Error ID#0 BC_Nisgaa_citizen_yes: Please select if you are a citizen of the Nigsa'a Nation.";
// Expected when the Tåîchô and the Délinê residence boxes are both marked. It does not end the
// check: with citizenship unanswered, kNtCitizen follows it in the same row.
const std::string kNtBoth =
    "Error ID#0 NT_first_nation_yes: You can reside either in a Tåîchô community or on Tåîchô lands or, on Délinê "
    "Settlement Lands or in the community of Délinê. But not both.";
const std::string kNtCitizen =
    "Error ID#0 NT_first_nation2_yes: If yes, are you a Délînê First Nation (DFN) Citizen represented by the Délînê "
    "Got'înê Government?";
// Unlike the Nisga'a check, a citizenship answer of no is enough here: NT_first_nation1_no
// together with NT_first_nation2_no expects this finding, on the residence field.
const std::string kNtNotResident =
    "Error ID#0 NT_first_nation1_yes: Answer the question if you are a Délînê First Nation (DFN) Citizen only if "
    "you reside on Délinê Settlement Lands or in the community of Délinê.";
// Needs Yukon as the province on December 31 and neither yes nor no to the residence question. Two
// other Yukon findings use the same field, so the message alone tells them apart.
const std::string kYtUnanswered =
    "Error ID#0 YT_first_nation_yes: Did you reside on the Settlement Land of a Self-Governing Yukon First Nation "
    "on December 31 of this tax year?";
// Expected when residence is answered no but a number such as 11 is still filled in.
const std::string kYtIdNotResident =
    "Error ID#0 YT_first_nation_yes: Eneter identification number of Self-Governing First Nation only if you "
    "reside on the Settlement Land of a Self-Governing Yukon First Nation.";
const std::string kYtId =
    "Error ID#0 YT_first_nation_ID: Please enter identification number of Self-Governing First Nation.";
// An unanswered residence counts as not resident here, so citizen yes without it gives
// kYtUnanswered first and then this one, both on YT_first_nation_yes.
const std::string kYtCitizenNotResident =
    "Error ID#0 YT_first_nation_yes: Select if you are a citizen of the Self-Governing Yukon First Nation only if "
    "you reside on the Settlement Land of a Self-Governing Yukon First Nation.";
// Asks for an answer, not for a yes: with residence yes and number 11, YT_citizen_no leaves
// nothing to report.
const std::string kYtCitizen =
    "Error ID#0 YT_citizen_yes: Please select if you a citizen of the Self-Governing Yukon First Nation.";

// The Yukon rows that expect findings start with this put. With BC in its place, a citizen yes and
// a number give no finding, whereas the Nisga'a answers are checked for an Ontario resident too.
const Put kYukon = {"ID", "dec31_province", "YT"};

TEST(FirstNationsChecks, EachCaseRecordsItsFindingsInOrder) {
  // A row gives its name, the check to send, the answers to put and the findings expected. An
  // empty last list means that the check must stay silent.
  runCases({
      {"no answers anywhere", "EPSBC", {}, {}},
      {"Nisga'a citizen yes without residence", "EPSBC", {{"ID", "BC_Nisgaa_citizen_yes", "X"}}, {kBcNotResident}},
      {"Nisga'a citizen no without residence", "EPSBC", {{"ID", "BC_Nisgaa_citizen_no", "X"}}, {}},
      {"Nisga'a resident, citizenship unanswered", "EPSBC", {{"ID", "BC_Nisgaa_land_yes", "X"}}, {kBcCitizen}},
      {"Nisga'a resident and citizen",
       "EPSBC",
       {{"ID", "BC_Nisgaa_land_yes", "X"}, {"ID", "BC_Nisgaa_citizen_yes", "X"}},
       {}},
      {"Nisga'a answers count outside BC too",
       "EPSBC",
       {{"ID", "dec31_province", "ON"}, {"ID", "BC_Nisgaa_citizen_yes", "X"}},
       {kBcNotResident}},

      {"Tlicho and Deline both, citizenship unanswered",
       "EPSNT",
       {{"ID", "NT_first_nation_yes", "X"}, {"ID", "NT_first_nation1_yes", "X"}},
       {kNtBoth, kNtCitizen}},
      {"Tlicho and Deline both, citizen",
       "EPSNT",
       {{"ID", "NT_first_nation_yes", "X"}, {"ID", "NT_first_nation1_yes", "X"}, {"ID", "NT_first_nation2_yes", "X"}},
       {kNtBoth}},
      {"Deline resident, not a citizen", "EPSNT",
       {{"ID", "NT_first_nation1_yes", "X"}, {"ID", "NT_first_nation2_no", "X"}}, {}},
      {"citizenship answered no without Deline residence",
       "EPSNT",
       {{"ID", "NT_first_nation1_no", "X"}, {"ID", "NT_first_nation2_no", "X"}},
       {kNtNotResident}},

      {"Yukon resident answering nothing", "EPSYT", {kYukon}, {kYtUnanswered}},
      {"Yukon, no with an identification number",
       "EPSYT",
       {kYukon, {"ID", "YT_first_nation_no", "X"}, {"ID", "YT_first_nation_ID", "11"}},
       {kYtIdNotResident}},
      {"Yukon, yes with nothing else",
       "EPSYT",
       {kYukon, {"ID", "YT_first_nation_yes", "X"}},
       {kYtId, kYtCitizen}},
      {"Yukon, yes, number and citizen no",
       "EPSYT",
       {kYukon, {"ID", "YT_first_nation_yes", "X"}, {"ID", "YT_first_nation_ID", "11"}, {"ID", "YT_citizen_no", "X"}},
       {}},
      {"Yukon, unanswered residence with citizen yes",
       "EPSYT",
       {kYukon, {"ID", "YT_citizen_yes", "X"}},
       {kYtUnanswered, kYtCitizenNotResident}},
      {"Yukon answers of a BC resident",
       "EPSYT",
       {{"ID", "dec31_province", "BC"}, {"ID", "YT_citizen_yes", "X"}, {"ID", "YT_first_nation_ID", "11"}},
       {}},
  });
}

}  // namespace
}  // namespace qbl::reviewtest
