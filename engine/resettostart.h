// Starting both returns over for a run that takes one return after another
// (the fuzz targets): each reads as in a program just started.
#pragma once

namespace qbl {

class Engine;

// Both returns as start-up leaves them: New, and what New keeps of the last
// client besides (review marks, the import under way, the calculation's
// context). Session settings (separators, build switches) stay.
void resetToStart(Engine& e);

}  // namespace qbl
