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

}  // namespace qbl::files
