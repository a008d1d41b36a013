/*
 * Has genLogFile write the ReFILE change log and, only if that returned a path, opens the file in
 * the help window and returns its path.
 */
#include "ui/refilelogwindow.h"

#include "engine/engine.h"
#include "editor/refile.h"

namespace qbl {

std::optional<QString> showChangeLog(Engine& engine, HelpWindow& help, const HelpFolders& folders) {
  const std::optional<std::string> path =
      genLogFile(engine, folders.helpDir.toStdString(), folders.userDir.toStdString());
  if (!path) return std::nullopt;
  const QString file = QString::fromStdString(*path);
  help.showFile(file);
  return file;
}

}  // namespace qbl
