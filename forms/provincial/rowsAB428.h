// Alberta's closing credits, as its 428 and its multiple-jurisdiction twin
// work them on their own line numbers: the political contribution credit on
// each of the two kinds of contributions (each with its worksheet chart named
// after its line) and the royalty tax rebate's capped sum.
#pragma once

#include <algorithm>
#include <array>

#include "forms/provincial/form428.h"

namespace qbl::ab428 {

inline constexpr const Rates428& kAB = *rates428("AB");
inline constexpr const ClosingAB& kClose = std::get<ClosingAB>(kAB.closing);

// The credit on "line6003" on line Political, on "line6004" on line Other,
// and the rebate before its rounding on line Rebate's "_1".
template <int Political, int Other, int Rebate>
inline constexpr std::array<Line428, 3> kCreditRows = {{
    {numberedName<"line#", Political>,
     [](const Form428& c) { c.politicalCredit(kClose.political, "line6003", numberedName<"line#_chart1", Political>); },
     {"line6003", Key428(&Roles428::worksheet, numberedName<"line#_chart1_col1_line7", Political>),
      Key428(&Roles428::worksheet, numberedName<"line#_chart1_col2_line7", Political>),
      Key428(&Roles428::worksheet, numberedName<"line#_chart1_col3_line7", Political>)}},
    {numberedName<"line#", Other>,
     [](const Form428& c) { c.politicalCredit(kClose.political, "line6004", numberedName<"line#_chart2", Other>); },
     {"line6004", Key428(&Roles428::worksheet, numberedName<"line#_chart2_col1_line7", Other>),
      Key428(&Roles428::worksheet, numberedName<"line#_chart2_col2_line7", Other>),
      Key428(&Roles428::worksheet, numberedName<"line#_chart2_col3_line7", Other>)}},
    {numberedName<"line#_1", Rebate>,
     [](const Form428& c) { c.result(std::min(c.fv("line6007") + c.fv("line6008"), kClose.royaltyMax)); },
     {"line6007", "line6008"}},
}};

}  // namespace qbl::ab428
