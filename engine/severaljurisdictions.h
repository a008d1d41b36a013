// Who files in several jurisdictions, and what "T2203" allocates to each
// jurisdiction: the facts the forms, the review and the files all test. Each
// comes twice: inside a calculation, read through the copy's declared
// sources (fv), and of a return directly.
#pragma once

#include <string_view>

namespace qbl {

class Engine;
class FormData;

// "ID" gives "MJ" as the province of self-employment. A calculation declares
// "ID+self_employ_province".
bool filesInSeveralJurisdictions(const FormData& c);
bool filesInSeveralJurisdictions(const Engine& e, int ret);

// "T2203" allocates income to the jurisdiction (a code, or "NR" for outside
// Canada): its line of column 4 is not 0. A calculation declares that line.
bool incomeAllocatedTo(const FormData& c, std::string_view code);
bool incomeAllocatedTo(const Engine& e, int ret, std::string_view code);

// The jurisdiction has a place in the allocation: its column-4 line is not 0
// or its column-2 cell holds an entry (an entered 0 counts). A calculation
// declares both.
bool allocationEntered(const FormData& c, std::string_view code);
bool allocationEntered(const Engine& e, int ret, std::string_view code);

}  // namespace qbl
