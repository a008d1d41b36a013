// The field help pages of the guided-entry folder ("ref/" + page + ".htm"),
// made from the fields that name them: each page lists its lines with their
// printed wording and says whether the program calculates them.
#pragma once

#include <string>
#include <vector>

namespace qbl {
class Engine;
}

namespace qbl::help {

struct HelpLine {
  std::string form;       // "T1"
  std::string formTitle;  // the form list's title, blanks restored
  std::string field;      // "line101"
  std::string line;       // printed line number; the field name when the form prints none
  std::string label;      // printed wording
  bool calculated = false;
};

struct HelpPage {
  std::string name;  // "s3rf3"
  std::vector<HelpLine> lines;
};

// Every help page a field of the taxpayer's return names, in the order the
// forms and fields are declared.
std::vector<HelpPage> collectHelpPages(const Engine& e);

// "T1 line 212: Union, professional, or like dues" for one line; the lines by
// form otherwise: "T1 lines 101, 102 and 104", "T1 line 120 and S1 line 425".
std::string helpTitle(const HelpPage& page);

std::string helpHtml(const HelpPage& page);

// The tax planners' help pages of the help folder ("RRSP.htm", "pension.htm",
// "medical.htm", "donation.htm"): what the planner does, its buttons, and the
// lines it changes with their wording on the forms.
struct PlannerHelpPage {
  std::string file;  // "pension.htm"
  std::string html;
};
std::vector<PlannerHelpPage> plannerHelpPages(const Engine& e);

}  // namespace qbl::help
