// The rules behind the navigation pane and the Form menu that need no window:
// the form-list labels, slips, the spouse's return joining the taxpayer's,
// which copies may be deleted, and splitting a slip with the spouse.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/maritalstatus.h"

namespace qbl {

class Engine;

// The list holds at most this many entries.
inline constexpr int kFormListCells = 80;

// Slips: "slip" in messages and in the slip pop-up.
bool isSlip(std::string_view form);

// The form list of the current return: the forms of kind "D" and the forms in
// use, each copy of a multi-copy form as "T4 (2)", child copies indented
// under their parent copy; at most kFormListCells entries.
std::vector<std::string> formListLabels(const Engine& e);

// The label of a copy of a form of the current return: "T4 (2)" for copy
// index 1 of a multi-copy form, else the form name.
std::string copyLabel(const Engine& e, std::string_view form, int copyIndex);

// A list label split into form name and copy index ("T4 (3)" gives T4, 2;
// "  T1139 (1)" gives T1139, 0; "ID" gives ID, 0).
struct LabelRef {
  std::string form;
  int copyIndex = 0;
};
LabelRef parseLabel(std::string_view label);

// The start-up pop-ups: optional slips and optional other forms, each title once.
struct OptionalForms {
  std::vector<std::string> forms;  // "S3" first
  std::vector<std::string> slips;
};
OptionalForms optionalForms(const Engine& e);

// Why the spouse's return cannot be added now ("" when it can).
std::string spouseReturnRefusal(const Engine& e);

// Makes the returns joint and fills the spouse's identification from the
// taxpayer's (in a bulk operation); leaves the spouse's return current.
void joinSpouseReturn(Engine& e, int maritalCode);

// Whether the copy with that label may be deleted.
bool deletable(const Engine& e, std::string_view label);

// Checks and question of the delete command, then deletes the copy shown.
// True when a copy was deleted (the engine has set the form to show next).
bool deleteShownCopy(Engine& e);

// Shares copy `copyIndex` of "T3", "T5" or "S3A" with the spouse by
// percentage: 0 when split, -1 when refused or declined.
int split2Spouse(Engine& e, const std::string& form, int copyIndex);

// Switches an optional form on with its ReFILE marks and outside values.
void switchFormOn(Engine& e, const std::string& form);

// What choosing a form in the form list does to it: switched on, a copy
// added, or refused with an alert (one copy only, or the copies' limit).
enum class FormAdded { SwitchedOn, CopyAdded, Refused };
FormAdded addFormCopy(Engine& e, const std::string& form);

}  // namespace qbl
