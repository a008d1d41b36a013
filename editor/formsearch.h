// The form search: the forms of the current return whose name or title holds
// a typed text, in form-list order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qbl {

class Engine;

struct SearchRow {
  std::string form;
  std::string title;  // blanks restored
};

// The rows for a search text (not trimmed; empty lists every candidate).
// Candidates: forms of kind "D", "N" and "C", and the provincial forms of the
// province of residence other than the multiple-jurisdiction ones ("S10" too
// for a Quebec resident). A candidate matches when "NAME TITLE" (the title as
// the form list stores it, "_" for blanks) holds the text, ignoring case.
std::vector<SearchRow> searchForms(const Engine& e, std::string_view text);

// Upper case of ASCII and of the accented Latin letters (UTF-8).
std::string upperLatin(std::string_view text);

}  // namespace qbl
