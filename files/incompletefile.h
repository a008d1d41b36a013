// The file an open could not read whole (copies left out, amounts left
// empty) or at all: no save writes over it until the preparer names a file
// (WriteOptions::namedByPreparer). One mark per engine, kept by the
// return-file code beside the engine, which alone reads it.
#pragma once

#include <string>

namespace qbl {
class Engine;
}

namespace qbl::files {

// Records what the last open of `e` read: `path` when it could not read it
// whole, nothing when the returns came whole from their file.
void markIncompleteFile(const Engine& e, std::string path);
// The preparer named a file: the mark is gone.
void clearIncompleteFile(const Engine& e);

// Whether a save the preparer did not name may write at the path: not over
// the file marked (by any of its names).
bool mayWriteOver(const Engine& e, const std::string& path);

}  // namespace qbl::files
