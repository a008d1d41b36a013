// Members of the page actions: buttons that run a menu action of the main
// window, exactly as choosing the menu item does; the menu action makes its
// own checks and shows its own messages.
#include "interview/callbacks.h"

#include <algorithm>
#include <cstddef>

namespace qbl {

namespace {

template <Name action>
void menu(Interview_callbacks& cb) {
  cb.host.menuAction(std::string(action.view()));
}

// clang-format off
constexpr CallbackRow kRows[] = {
    {"carryForward", nullptr, nullptr, menu<"mnuFileCarryForward_Click:">},
    {"review", nullptr, nullptr, menu<"mnuTaxReturnReviewTaxReturn_Click:">},
    {"medical", nullptr, nullptr, menu<"mnuMedical_Click:">},
    {"donation", nullptr, nullptr, menu<"mnuDonation_Click:">},
    {"CRAWeb", nullptr, nullptr, menu<"menuTaxReturnCRAWeb_Click:">},
    {"CRAWebT1135", nullptr, nullptr, menu<"menuT1135CRAWeb_Click:">},
    {"netfile", nullptr, nullptr, menu<"menuTaxReturnCreateEfile_Click:">},
    {"netfileT1135", nullptr, nullptr, menu<"menuT1135CreateEfile_Click:">},
    {"RRSP", nullptr, nullptr, menu<"mnuRRSP_Click:">},
    {"splitPension", nullptr, nullptr, menu<"mnuPension_Click:">},
    {"downloadData", nullptr, nullptr, menu<"mnuTaxReturnCRATDD_Click:">},
    {"importData", nullptr, nullptr, menu<"mnuTaxReturnImportTDD_Click:">},
};
// clang-format on

}  // namespace

std::span<const CallbackRow> actionCallbacks() { return kRows; }

}  // namespace qbl
