// The ReFILE notes read back: the change list (one line per added copy,
// deleted copy and changed field, shown in the source sheet) and the change
// log (an HTML page with old value, new value and the difference of amounts).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/numtext.h"  // htmlEscape

namespace qbl {

class Engine;

// Line kinds; a line is the kind, a tab and the body.
inline constexpr std::string_view kLineAdded = "Form   Added:";
inline constexpr std::string_view kLineDeleted = "Form Deleted:";
inline constexpr std::string_view kLineChanged = "Field Changed:";

// The lines of return `ret`'s own notes, or (spouseNotes) of the notes kept
// on its copies for the other return's ReFILE. Unsorted.
std::vector<std::string> changeListLines(const Engine& e, int ret, bool spouseNotes);

// Added copies first, then deleted copies, then changed fields; the order of
// lines of one kind is kept.
void sortChangeList(std::vector<std::string>& lines);

// The whole list for the return shown: its own notes and, for a joint return,
// the spouse notes on the other return's copies; sorted.
std::vector<std::string> changeList(const Engine& e);

// The log's table rows of one return (see changeListLines for spouseNotes).
// A deletion note that cannot be read ends the rows of that return after an
// alert; false then.
bool genChangeLog(Engine& e, std::string& out, int ret, bool spouseNotes);

// The whole page: the template text, the rows of the return shown and, for a
// joint return, the spouse rows, then the closing tags.
std::string changeLogHtml(Engine& e, const std::string& templateText);

// The page head and the table's opening used when the help folder holds no
// "refile/start.htm".
std::string defaultChangeLogHead();

// Builds the log on "refile/start.htm" of the help folder and writes it as
// "refile/changeLog.htm" below the user's data folder (never into the shipped
// folders), replacing the last one. The written path, or none after an alert.
std::optional<std::string> genLogFile(Engine& e, const std::string& helpDir, const std::string& userDir);


// Writes a file by way of a temporary beside it, so a reader never sees half
// of it; makes the folder when missing. False when it could not.
bool writeFileReplacing(const std::string& path, std::string_view contents);

}  // namespace qbl
