// The marital status a return declares on its "ID" and "APPENDIX", and what
// it knows of the spouse: read by the forms of both persons and by the
// editor's spouse-return road.
#pragma once

#include <array>
#include <string_view>

namespace qbl {

class Engine;
class FormData;

// The status boxes of "ID", in the order of the code's tens digit.
inline constexpr std::array<std::string_view, 6> kMaritalStatusBoxes = {"married",  "common_law", "widowed",
                                                                        "divorced", "separated",  "single"};

// Marital status code of return `ret`: tens digit the status box ticked on
// "ID" (1 married … 6 single), units 1 married this year, 2 common-law this year.
int maritalStatusCode(const Engine& e, int ret = 0);

// Inside a calculation that declares "ID+spouse_net_income": whether the
// spouse's net income is known. A couple's returns always know it; a single
// return only when it was entered (an entered 0 counts).
bool spouseIncomeKnown(const FormData& c);

}  // namespace qbl
