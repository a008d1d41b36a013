// What the interview does when the province of residence on form "ID"
// changes. The engine cannot see the interview: the form raises
// Platform::residenceChanged and the window calls this.
#pragma once

#include <string>
#include <string_view>

namespace qbl {

class Interview_callbacks;

// An interview showing the pages of another province, or a closing page,
// moves on from "I4mn30" (so to the new province's pages), loads that page
// and marks it visited. On every change the quick-jump drawer and the review
// window close and the editor shows form "ID" again. Gives the page loaded;
// "" when the interview stayed where it was.
std::string followResidenceChange(Interview_callbacks& cb);

// Whether a page name is one the province change moves away from: a page of
// a province other than `province`, or a closing page.
bool leavesOnResidenceChange(std::string_view page, std::string_view province);

}  // namespace qbl
