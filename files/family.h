// A family found in the return list (parents, spouses and children by SIN),
// dependants added to form "S5A" from a family member's row, and the refresh
// of those S5A copies from the dependants' own returns when a return is opened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/returnlist.h"

namespace qbl {

class Engine;

// A SIN without its dashes.
std::string bareSIN(std::string_view sin);

// Rewrites the S5A copies of both returns that name a dependant's file and SIN
// of the list with that row's names, birth date and amounts where they differ.
// True when a field was written.
bool refreshDependants(Engine& e, const std::vector<ReturnAttr>& list);

// The family of a SIN typed into the family dialog.
struct Family {
  std::vector<std::string> sins;  // the members' SINs, the typed one with dashes
  std::vector<ReturnAttr> rows;   // their rows, in list order
  std::string message;            // "SIN must be 9 digits." when refused
};
// Every SIN linked to the typed one through parents, spouses and children as
// the list records them. An empty box finds nobody, without a message.
Family findFamily(const std::vector<ReturnAttr>& list, std::string_view typedSIN);

// The family dialog's cells.
int familyAge(const ReturnAttr& row);  // 2017 less the birth year (none: 2017)
// "***" when the row is the return being edited: the box's SIN and the file.
std::string currentMark(const ReturnAttr& row, std::string_view boxSIN, std::string_view taxFileName);
// "***" when a copy of "S5A" of the current return holds the row's SIN.
std::string dependentMark(Engine& e, const ReturnAttr& row);

// Adds the row's person as a dependant: a new copy of "S5A" of the current
// return filled from the row. The refusal message, or "" with `copy` set to
// the copy written.
std::string addDependant(Engine& e, const ReturnAttr& row, int& copy);

}  // namespace qbl
