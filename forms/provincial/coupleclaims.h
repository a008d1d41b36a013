// The claims of a jurisdiction's forms that form ID's answers change: a claim
// only one person of a couple makes, a young person's amount that the year of
// birth takes away, a claim set to 0 when the person no longer has a spouse,
// an amount entered when the person marries; and what a change of spouse
// does to the jurisdiction's spouse schedule ("ON(S2)").
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "forms/provincial/jurisdictionrows.h"

namespace qbl {

class Engine;
class FieldData;
class FormData;

// One field and each thing form ID does to it.
struct CoupleClaim {
  FormField at = {};
  bool oneOfCouple = false;  // claimed by one person of a couple: the spouse's starts at 0
  int youngAge = 0;          // set to 0 when the person was born after the year this age gives
  bool youngNoYear = false;  // ... or gave no year
  bool clearedWithoutSpouse = false;  // set to 0 when the person no longer has a spouse
  double marriedAmount = 0;  // entered when the person marries or lives common-law
  constexpr bool empty() const { return at.empty(); }
};

struct CoupleFacts {
  std::string_view code = {};
  std::array<CoupleClaim, 2> claims = {};
  // A change of marital status or of the spouse's birth year leaves its spouse
  // schedule as it is (it resets every other one).
  bool s2KeptWithSpouse = false;
  // One more line of its spouse schedule set to 0 with line5902 for a spouse under 65.
  std::string_view s2SeniorLine = {};
};

inline constexpr CoupleFacts kCoupleFacts[] = {
    {.code = "NL", .claims = {{{.at = {.field = "line6187"}, .oneOfCouple = true}}}},
    {.code = "PE",
     .claims = {{{.at = {.field = "line6339"}, .oneOfCouple = true},
                 {.at = {.field = "line6342"}, .clearedWithoutSpouse = true}}}},
    {.code = "NS", .claims = {{{.at = {.field = "line6195"}, .oneOfCouple = true, .youngAge = 14}}}},
    {.code = "NB", .claims = {{{.at = {.field = "line6157"}, .oneOfCouple = true}}}},
    {.code = "MB", .claims = {{{.at = {"MB479", "line7"}, .oneOfCouple = true, .marriedAmount = 195}}}},
    {.code = "SK", .s2SeniorLine = "line5903"},
    {.code = "BC", .claims = {{{.at = {"BC479", "line6033"}, .oneOfCouple = true, .youngAge = 14}}}},
    {.code = "NT",
     .claims = {{{.at = {"NT479", "line7"}, .oneOfCouple = true, .youngAge = 18},
                 {.at = {"NT479", "line6248"}, .clearedWithoutSpouse = true}}}},
    {.code = "YT",
     .claims = {{{.at = {"YT479", "line6387"}, .youngAge = 19, .youngNoYear = true}}},
     .s2KeptWithSpouse = true},
};

constexpr const CoupleFacts* coupleFactsOf(std::string_view code) { return rowOf(kCoupleFacts, code); }

// Every claim of the table, placed on its form, with its jurisdiction's code.
struct PlacedClaim {
  std::string_view code;
  CoupleClaim claim;  // `at` placed
};
const std::vector<PlacedClaim>& coupleClaims();
// The fields holding the claim one person of a couple makes in a
// jurisdiction: the form's, and its 428MJ twin's when the claim is the 428's.
std::vector<FormField> oneOfCoupleFields(std::string_view code);
// The spouse's claim of a one-of-couple line of a jurisdiction's 428 (the
// other return of a couple than ret): read on the form the spouse files, the
// twin when the spouse's self-employment province is "MJ", else the 428.
double spouseClaimOf(const Engine& e, int ret, std::string_view code, std::string_view field);
// Undoes the claim just stored in `changed` (the line `field` of a copy of
// the jurisdiction's 428 or twin) when the spouse of a couple claims it too.
void undoClaimTheSpouseMade(FormData& copy, FieldData& changed, std::string_view code, std::string_view field);
// The spouse schedules ("ON(S2)") a change of spouse resets.
std::vector<std::string_view> s2FormsResetWithSpouse();

}  // namespace qbl
