// The donation planner.
#include "engine/engine.h"
#include "planner/planner.h"
#include "planner/plannerkinds.h"

namespace qbl::planner {

// Not offered yet: the menu item stays disabled until it is.
std::unique_ptr<Planner> openDonation(Engine&) { return nullptr; }

}  // namespace qbl::planner
