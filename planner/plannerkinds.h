// Each planner's menu checks and sheet, made by Planner::open.
#pragma once

#include <memory>
#include <string>

namespace qbl {
class Engine;
}

namespace qbl::planner {

class Planner;

std::unique_ptr<Planner> openRRSP(Engine& e);
std::unique_ptr<Planner> openPension(Engine& e);
std::unique_ptr<Planner> openMedical(Engine& e);
std::unique_ptr<Planner> openDonation(Engine& e);

// Shows the planner's form in the editor, switching it on when not in use.
void showPlannerForm(Engine& e, const std::string& form);
// Switches the form on in return ret when it is not in use (never adds a copy).
void switchOnIn(Engine& e, int ret, const std::string& form);

}  // namespace qbl::planner
