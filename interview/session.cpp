/*
 * Makes the form editor show the form that belongs to the current interview page. Each finished
 * page load enters at pageLoaded, which lets followEditor decide from the panel flags and the
 * engine's editor position whether to move and to which copy. loadFormLocal then swaps in a child
 * copy where the page asks for one, and showForm records the position and calls the host. The
 * flags must therefore be set before a page load finishes.
 */
#include "interview/session.h"

#include <cstdint>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "interview/flags.h"
#include "interview/pagerows.h"

namespace qbl {

InterviewSession::InterviewSession(Engine& eng, InterviewHost& host)
    : callbacks(eng, host), forward(callbacks, quickJump) {
  host.panel.interviewFormIndex = InterviewPanelState::kNoCopy;
  host.panel.srcFieldSpouse = false;
}

InterviewSession::~InterviewSession() = default;

namespace {

// The editor shows that page of that copy; it keeps the position as the
// editor's own loads do.
void showForm(Engine& eng, InterviewHost& host, const std::string& form, int copy, int page = 1) {
  eng.currForm = form;
  eng.currFormIndex = copy;
  eng.currPageIndex = page;
  host.loadForm(form, copy, page);
}

// The chosen copy as a copy index; no copy chosen reads copy 0.
int chosenCopy(const InterviewPanelState& panel) {
  const std::int64_t i = panel.interviewFormIndex;
  // The upper bound keeps the cast to int from changing the value.
  return i == InterviewPanelState::kNoCopy || i < 0 || i > INT32_MAX ? 0 : static_cast<int>(i);
}

}  // namespace

void InterviewSession::pageLoaded(const std::string& /*pageName*/, const std::string& editorPage) {
  Engine& e = eng();
  InterviewPanelState& panel = host().panel;
  // Taken before followEditor, which may overwrite currForm.
  const std::string editorBefore = editorPage.empty() ? e.currForm : editorPage;
  if (!panel.noEditReload) followEditor();
  // Updated only after followEditor, which compares it with the current return to notice a switch
  // of person.
  shownTaxpayer_ = e.currTaxpayer;
  if (panel.loadByGo) {
    const InterviewPages* p = e.current().interviewPages.currPage;
    e.currForm = p && !p->formName.empty() ? p->formName : editorBefore;
    loadFormLocal(e.currForm, e.currFormIndex);
  }
}

void InterviewSession::followEditor() {
  Engine& e = eng();
  InterviewPanelState& panel = host().panel;
  const InterviewPages* p = e.current().interviewPages.currPage;
  if (!p || p->formName.empty()) {
    e.currFormIndex = 0;
    e.currPageIndex = 1;
    loadFormLocal("BLANK", 0);
    return;
  }
  // Works once: the editor stays where it is, and noEditReload then keeps later page loads from
  // moving it until it is cleared.
  if (panel.srcFieldSpouse) {
    panel.srcFieldSpouse = false;
    panel.noEditReload = true;
    return;
  }
  // A summary page shows the page of its form that holds its lines.
  const int formPage = formPageOf(p->pageName);
  // A form page other than 1 is enforced, page 1 is not: wanting 2 while the editor shows 1 counts
  // as moved, wanting 1 while it shows 3 does not.
  const bool moved = p->formName != e.currForm || panel.pageIndexChanged || e.currTaxpayer != shownTaxpayer_ ||
                     (formPage != 1 && e.currPageIndex != formPage);
  const bool noCopy = panel.interviewFormIndex == InterviewPanelState::kNoCopy;
  if (moved && panel.loadByNavigate && !p->childForm) {
    const std::string shownForm = e.currForm;
    const int shownCopy = e.currFormIndex;
    e.currForm = p->formName;
    const FormBase* f = e.current().form(e.currForm);
    int copy = 0;
    if (!noCopy) {
      const FormData* chosen = f ? f->copy(chosenCopy(panel)) : nullptr;
      // The editor shows a child copy of the chosen copy: stay on that copy.
      bool childShown = false;
      if (chosen && f->copy(0)->hasChildForm)
        for (const FormData* child : chosen->childForms)
          if (child && child->formName() == shownForm && child->copyIndex() == shownCopy) childShown = true;
      // In all other cases the editor opens copy 0, even when another copy is chosen.
      if (childShown || (f && f->formMultiFormData && p->fixFormIndex)) copy = chosenCopy(panel);
    }
    e.currFormIndex = copy;
    e.currPageIndex = 1;
    loadFormLocal(e.currForm, e.currFormIndex);
  } else if (p->formName == e.currForm && p->fixFormIndex && e.currFormIndex != chosenCopy(panel)) {
    // The right form is already showing, so just the copy changes.
    e.currFormIndex = chosenCopy(panel);
    e.currPageIndex = 1;
    loadFormLocal(e.currForm, e.currFormIndex);
  } else if (p->childForm && panel.loadByNavigate) {
    loadFormLocal(p->formName, chosenCopy(panel));
  }
}

void InterviewSession::loadFormLocal(const std::string& form, int copy) {
  Engine& e = eng();
  const InterviewPages* p = e.current().interviewPages.currPage;
  if (p && p->childForm) {
    const FormBase* f = e.current().form(form);
    const FormData* parent = f ? f->copy(copy) : nullptr;
    // childFormNum counts from 1: 1 reads slot 0 and 3 reads slot 2, while 0 gives -1 and falls
    // through to the copy itself.
    const int slot = p->childFormNum - 1;
    const FormData* child = parent && slot >= 0 && slot < 3 ? parent->childForms[static_cast<std::size_t>(slot)] : nullptr;
    if (child && child->copyIndex() >= 0) {
      showForm(e, host(), child->formName(), child->copyIndex());
      return;
    }
    // No child copy in the page's slot: the copy itself is the nearest thing to show.
  }
  // formPageOf describes the current page's own form; a different form, such as "BLANK", opens at
  // page 1.
  showForm(e, host(), form, copy, p && form == p->formName ? formPageOf(p->pageName) : 1);
}

void InterviewSession::newReturn() { host().panel.interviewFormIndex = 0; }

// loadByNavigate is needed for the next page load: without it followEditor would not change to
// another form.
void InterviewSession::returnSwitched() {
  host().panel.interviewFormIndex = 0;
  host().panel.loadByNavigate = true;
}

}  // namespace qbl
