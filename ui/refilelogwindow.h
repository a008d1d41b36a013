// The ReFILE change log as the windows show it: written to the user's data
// folder, shown in the help window. (The change list itself is the source
// sheet's change-list mode, SourceListSheet::openChangeList.)
#pragma once

#include <QString>
#include <optional>

#include "ui/helpwindow.h"

namespace qbl {

class Engine;

// The sheet's "Details": writes the change log and shows it in the help
// window. The log's path, or none when it could not be written (an alert said so).
std::optional<QString> showChangeLog(Engine& engine, HelpWindow& help, const HelpFolders& folders);

}  // namespace qbl
