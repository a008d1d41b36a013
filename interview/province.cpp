/*
 * Decides whether a change of residence province moves the interview off its current page, and
 * puts the editor back on page 1 of form "ID" either way.
 */
#include "interview/province.h"

#include "engine/engine.h"
#include "interview/callbacks.h"
#include "interview/flags.h"

namespace qbl {

bool leavesOnResidenceChange(std::string_view page, std::string_view province) {
  // The last two characters are the ones compared: with province "ON" a provincial page ending in
  // "AB" leaves and one ending in "ON" stays.
  const bool provincial = (page.size() == 8 && page.starts_with("I4mn4")) || page.starts_with("I4mn5");
  if (provincial && page.substr(page.size() - 2) != province) return true;
  return page.starts_with("I5") || page.starts_with("I6");
}

std::string followResidenceChange(Interview_callbacks& cb) {
  Engine& e = cb.eng;
  InterviewHost& host = cb.host;
  InterviewPages& root = e.current().interviewPages;
  std::string loaded;
  if (root.currPage && leavesOnResidenceChange(root.currPage->pageName, e.currProvince)) {
    loaded = nextPage(root, cb, "I4mn30");
    host.panel.noEditReload = false;
    host.loadPage(loaded);
    host.panel.loadByNavigate = true;
    host.panel.loadByGo = false;
    root.setShowed(loaded);
  }
  host.hideQuickJump();
  host.closeReview();
  e.currForm = "ID";
  e.currFormIndex = 0;
  e.currPageIndex = 1;
  host.loadForm("ID", 0, 1);
  return loaded;
}

}  // namespace qbl
