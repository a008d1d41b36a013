// The interview of one running program: the callbacks object, the page
// bridge and the quick-jump outline, over the engine and the window host.
// The window calls pageLoaded once a page has loaded and been filled; the
// session then lets the form editor follow the page. Registering the
// bridge with the page (the "registerEventHandler" call) stays the window's.
#pragma once

#include <string>

#include "interview/callbacks.h"
#include "interview/forward.h"
#include "interview/quickjump.h"

namespace qbl {

class Engine;
class InterviewHost;

class InterviewSession {
 public:
  InterviewSession(Engine& eng, InterviewHost& host);
  ~InterviewSession();
  InterviewSession(const InterviewSession&) = delete;
  InterviewSession& operator=(const InterviewSession&) = delete;

  // The drawer's outline; made before the bridge, which keeps a reference.
  QuickJumpOutline quickJump;
  Interview_callbacks callbacks;
  InterviewForward forward;

  Engine& eng() const { return callbacks.eng; }
  InterviewHost& host() const { return callbacks.host; }

  // A page has loaded (and the window has filled it): the editor follows
  // the page unless noEditReload is set, the return shown is remembered,
  // and a page opened from a "go" link shows its form. `editorPage` is the
  // name of the page the editor showed when the interview page finished
  // loading ("BLANK" when it had no body); empty takes currForm.
  void pageLoaded(const std::string& pageName, const std::string& editorPage = {});
  // The editor follows the current page of the current return.
  void followEditor();
  // Shows in the editor the form of the current page at copy `copy`; on a
  // child-form page the child copy of that copy.
  void loadFormLocal(const std::string& form, int copy);

  // After a new return: no copy chosen yet means copy 0.
  void newReturn();
  // The pop-up made the other return current: its pages start at copy 0 and
  // are reached as by navigation.
  void returnSwitched();

 private:
  // The return shown at the end of the last page load. Kept here rather than
  // in the engine's localTaxpayer, which the calculation's save and restore
  // also write.
  int shownTaxpayer_ = 0;
};

}  // namespace qbl
