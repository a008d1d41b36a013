// A client's data (return files, their folders, printed returns) holds SINs,
// birth dates and incomes: what this program creates for it is readable by
// the owner alone, whatever the umask.
#pragma once

#include <string>
#include <sys/types.h>

namespace qbl::files {

inline constexpr mode_t kOwnerOnlyFile = 0600;
inline constexpr mode_t kOwnerOnlyFolder = 0700;

// Makes the folder (and any missing folder above it) when it does not exist;
// the folders made are 0700. A folder that exists is left as it is. True when
// the folder is there afterwards.
bool makeOwnerOnlyFolder(const std::string& path);

// A folder of the program's own (the application data folder and the folders
// in it, which take printed returns, tax data and request copies): made as
// makeOwnerOnlyFolder makes it, and when an earlier version left it open to
// others (0755), closed to them. Not for a folder the preparer chose.
bool makeOwnFolderPrivate(const std::string& path);

// The program's own file (the settings): made empty and 0600 when missing,
// made 0600 when open to others, so that writers which keep a file's mode
// keep it the owner's.
bool makeOwnFilePrivate(const std::string& path);

// The first thing the program does: the process's file-mode mask takes the
// group's and others' bits away (a stricter mask stays as it is), so that
// what it writes from then on, and what the toolkit writes for it (the
// settings, the file dialogs' history, the web engine's folders, print and
// temporary files), is the owner's alone whatever umask it was started with.
void keepWritesOwnerOnly();

}  // namespace qbl::files
