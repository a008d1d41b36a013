// The file an open could not read whole (copies left out, amounts left
// empty) or at all: no save writes over it until the preparer names a file
// (WriteOptions::namedByPreparer). One mark per engine, kept by the
// return-file code beside the engine, which alone reads it.
#pragma once

#include <optional>
#include <string>

namespace qbl {
class Engine;
}

namespace qbl::files {

// Records what the last open of `e` read: `path` when it could not read it
// whole, with what it left out as the open's alert named it (leftOutText),
// nothing when the returns came whole from their file.
void markIncompleteFile(const Engine& e, std::string path, std::string leftOut = {});
// The preparer named a file: the mark is gone.
void clearIncompleteFile(const Engine& e);

// What the open left out of the file at `path` when it is the file marked
// (by any of its names); nothing for any other file, or one no longer there.
std::optional<std::string> leftOutOf(const Engine& e, const std::string& path);

// Whether a save the preparer did not name may write at the path: not over
// the file marked.
bool mayWriteOver(const Engine& e, const std::string& path);

}  // namespace qbl::files
