// The business-use-of-home chart a statement carries: the home costs, less
// their personal-use part, plus the allowance on the home and last year's
// carried amount, claimed up to the net income before the claim; what the
// income does not absorb is carried to next year. The business, farming and
// fishing statements share the names and the rules; a form states which
// line is its income before the claim, the whole-dollar line the claim feeds,
// and where (or whether) its other-costs description sits:
//
//   appendHomeOffice(t, kBusinessHome, FF_INTERNAL);   // the chart's fields
//   declareHomeOfficeLinks(*this, kBusinessHome);       // its links
//   QBL_HOME_CALCS(kBusinessHome),                      // its calcTable entries
#pragma once

#include <array>
#include <vector>

#include "forms/formkit.h"

namespace qbl {

struct HomeOffice {
  int page = 4;
  const char* heading = "Calculation of business-use-of-home expenses";
  // E: the costs added into the first subtotal; the last holds the other costs.
  std::array<const char*, 7> costs{"home_expense1", "home_expense2", "home_expense3", "home_expense4",
                                   "home_expense5", "home_expense6", "home_expense7"};
  // E (text): what the other costs are; none: the form has no description.
  const char* otherDescription = nullptr;
  // The description comes after the other costs' amount, not before it.
  bool descriptionAfter = false;
  const char* subtotal1 = "home_expense_subtotal1";  // C: the costs
  const char* personalUse = "home_expense9";         // E
  const char* subtotal2 = "home_expense_subtotal2";  // C: less the personal use, no floor
  const char* homeCca = "home_expense11";            // E: allowance on the business part of the home
  const char* carriedIn = "home_expense12";          // E: last year's amount carried forward
  const char* subtotal3 = "home_expense_subtotal3";  // C: plus the two, no floor
  const char* room = "home_expense14";               // C: the income before the claim, not below 0
  const char* carryForward = "home_expense15";       // C: what the claim leaves, not below 0
  const char* claim = "home_expense16";              // C: the smaller of subtotal 3 and the room
  const char* income = nullptr;                      // the net income before the claim (the form's)
  const char* claimLine = "line9945";                // C: the form's line carrying the claim
  // Captions naming the form's income line.
  const char* roomLabel = "Net income before business-use-of-home expenses (if negative, 0)";
  const char* claimLabel = "Allowable claim (the lesser of the subtotal and the net income)";
};

// The business statement: its line Q limits the claim; the description of
// the other costs comes before their amount.
inline constexpr HomeOffice kBusinessHome{
    .otherDescription = "other_expenses1",
    .income = "line_Q",
    .roomLabel = "Net income (loss) after adjustments (line Q; if negative, 0)",
    .claimLabel = "Allowable claim (the lesser of the subtotal and line Q)",
};
// The farming statement: limited by its line f.
inline constexpr HomeOffice kFarmingHome{
    .otherDescription = "other_home_expenses",
    .income = "line_f",
    .roomLabel = "Net income (loss) before business-use-of-home expenses (line f; if negative, 0)",
    .claimLabel = "Allowable claim (the lesser of the subtotal and line f)",
};
// The fishing statement: page 3, limited by its line e, the description after the other costs.
inline constexpr HomeOffice kFishingHome{
    .page = 3,
    .otherDescription = "home_other_expenses",
    .descriptionAfter = true,
    .income = "line_e",
    .roomLabel = "Net income (loss) before business-use-of-home expenses (line e; if negative, 0)",
    .claimLabel = "Allowable claim (the lesser of the subtotal and line e)",
};

// The claim line as the form declares it among its own lines: whole dollars
// shown, cents kept.
constexpr FieldDef homeClaimLine(const HomeOffice& h, int page, unsigned flags = FF_NONE) {
  return {h.claimLine, FT_MONEY, "Business-use-of-home expenses", "9945", page, 0, 0, nullptr, flags};
}

// Each computed field of the chart; the calculation of field X is homeOfficeCal(.., X).
enum class HomeLine { subtotal1, subtotal2, subtotal3, room, carryForward, claim, claimLine };

// Appends the chart's fields in declaration order (the claim line is the
// form's own), each carrying `flags` too (FF_INTERNAL for a lazily built form).
void appendHomeOffice(std::vector<FieldDef>& out, const HomeOffice& h, unsigned flags = FF_NONE);
// Declares the links of the computed fields and the claim line, for the copy
// at the engine's calculation index.
void declareHomeOfficeLinks(FormBase& type, const HomeOffice& h);
// Computes one field into the field being computed.
void homeOfficeCal(FormData& f, const HomeOffice& h, HomeLine line);

}  // namespace qbl

// A calcTable entry of one computed field over a layout, found under the
// layout's name for it.
#define QBL_HOME_CALC(LAYOUT, member)                                                                     \
  ::qbl::CalcEntry {                                                                                      \
    ::qbl::calcMethodName(LAYOUT.member),                                                                 \
        [](::qbl::FormData& f) { ::qbl::homeOfficeCal(f, LAYOUT, ::qbl::HomeLine::member); }, nullptr     \
  }
// Every entry of the chart, the claim line's too.
#define QBL_HOME_CALCS(LAYOUT)                                                                       \
  QBL_HOME_CALC(LAYOUT, subtotal1), QBL_HOME_CALC(LAYOUT, subtotal2), QBL_HOME_CALC(LAYOUT, subtotal3), \
      QBL_HOME_CALC(LAYOUT, room), QBL_HOME_CALC(LAYOUT, carryForward), QBL_HOME_CALC(LAYOUT, claim),   \
      QBL_HOME_CALC(LAYOUT, claimLine)
