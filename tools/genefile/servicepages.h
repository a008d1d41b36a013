// The pages and the list around the CRA service commands: the T1013 terms
// page, the ReFILE prompts page (a hidden prompt per line that may need an
// explanation, its tick boxes, the two terms boxes) and the CRA program
// telephone list, each by its path below the help folder.
#pragma once

#include <map>
#include <string>

namespace qbl::genefile {

std::map<std::string, std::string> servicePages();

}  // namespace qbl::genefile
