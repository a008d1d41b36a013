// First Nations and settlement-land answers on form "ID": the Nisga'a, the
// Tåîchô and Délinê, and the self-governing Yukon First Nation questions.
// Each rule stands alone, so one return can collect several findings.
#include <array>

#include "engine/engine.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// Fixes the two arguments that do not vary in this group, the error flag and form ID, so a rule
// supplies only its message and the field the finding belongs to.
void error(ReviewBook& b, const char* message, const char* field) { b.add_review_list(message, true, field, "ID"); }

// The residence answer decides which of the two tests can fire, so at most one finding results.
// Without it only a citizen Yes is reported; a leftover No passes.
bool EPSBC(ReviewBook& b) {
  const Reader r(b);
  const bool land = r.set("BC_Nisgaa_land_yes", "ID");
  if (!land && r.set("BC_Nisgaa_citizen_yes", "ID"))
    error(b, "Select if you are a citizen of the Nigsa'a Nation only if you reside within Nisga'a Lands.",
          "BC_Nisgaa_land_yes");
  if (land && !r.set("BC_Nisgaa_citizen_yes", "ID") && !r.set("BC_Nisgaa_citizen_no", "ID"))
    error(b, "Please select if you are a citizen of the Nigsa'a Nation.", "BC_Nisgaa_citizen_yes");
  return true;
}

bool EPSNT(ReviewBook& b) {
  const Reader r(b);
  const bool tlicho = r.set("NT_first_nation_yes", "ID");
  const bool deline = r.set("NT_first_nation1_yes", "ID");
  // Yes and No both count as an answer, so without the Délinê residence answer even a No is
  // reported below, unlike in the Nisga'a rule.
  const bool citizenAnswered = r.set("NT_first_nation2_yes", "ID") || r.set("NT_first_nation2_no", "ID");
  if (tlicho && deline)
    error(b,
          "You can reside either in a Tåîchô community or on Tåîchô lands or, on Délinê Settlement Lands or in the "
          "community of Délinê. But not both.",
          "NT_first_nation_yes");
  // If both residence answers are set and the citizen question is open, this finding joins the one
  // above.
  if (deline && !citizenAnswered)
    error(b,
          "If yes, are you a Délînê First Nation (DFN) Citizen represented by the Délînê Got'înê Government?",
          "NT_first_nation2_yes");
  if (!deline && citizenAnswered)
    error(b,
          "Answer the question if you are a Délînê First Nation (DFN) Citizen only if you reside on Délinê "
          "Settlement Lands or in the community of Délinê.",
          "NT_first_nation1_yes");
  return true;
}

bool EPSYT(ReviewBook& b) {
  // Other provinces must leave here, because the first test below demands a Yes or No even from an
  // otherwise blank section.
  if (b.engine().currProvince != "YT") return true;
  const Reader r(b);
  const bool yes = r.set("YT_first_nation_yes", "ID");
  const bool id = r.set("YT_first_nation_ID", "ID");
  // No answer is not the same as No: with neither box set but an identification number present,
  // this finding and the next are both added.
  if (!yes && !r.set("YT_first_nation_no", "ID"))
    error(b,
          "Did you reside on the Settlement Land of a Self-Governing Yukon First Nation on December 31 of this tax "
          "year?",
          "YT_first_nation_yes");
  if (!yes && id)
    error(b,
          "Eneter identification number of Self-Governing First Nation only if you reside on the Settlement Land of "
          "a Self-Governing Yukon First Nation.",
          "YT_first_nation_yes");
  if (yes && !id)
    error(b, "Please enter identification number of Self-Governing First Nation.", "YT_first_nation_ID");
  if (!yes && r.set("YT_citizen_yes", "ID"))
    error(b,
          "Select if you are a citizen of the Self-Governing Yukon First Nation only if you reside on the Settlement "
          "Land of a Self-Governing Yukon First Nation.",
          "YT_first_nation_yes");
  // A Yes with nothing else filled in yields two findings, the missing number above and this one.
  if (yes && !r.set("YT_citizen_yes", "ID") && !r.set("YT_citizen_no", "ID"))
    error(b, "Please select if you a citizen of the Self-Governing Yukon First Nation.", "YT_citizen_yes");
  return true;
}

constexpr std::array<Check, 3> kChecks = {{
    {"EPSBC", &EPSBC},
    {"EPSNT", &EPSNT},
    {"EPSYT", &EPSYT},
}};

}  // namespace

// The span points into the constexpr table, which lasts as long as the program, so a caller may
// keep it and has nothing to free.
std::span<const Check> firstNationsChecks() { return kChecks; }

}  // namespace qbl::review
