// The interview's walk over one person's pages: the page after or before the
// page shown, the searches by name and the visited marks. A page whose
// condition answers NO is passed over in the direction of the move; pages
// marked for both persons are shown to the taxpayer and then to the spouse.
#include "interview/flags.h"

#include <string>

#include "editor/navigation.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/validate.h"
#include "interview/callbacks.h"

namespace qbl {

namespace {

bool joint(const Engine& e) { return e.taxpayerNumber == 2; }

bool ticked(const Engine& e, std::string_view field, std::string_view form) {
  return !e.getText(field, form, 0, e.currTaxpayer).empty();
}

// The editor goes back to the first page of copy 0 of its form.
void resetEditor(Interview_callbacks& cb) {
  Engine& e = cb.eng;
  e.currFormIndex = 0;
  if (e.currPageIndex != 1) {
    cb.host.panel.pageIndexChanged = true;
    e.currPageIndex = 1;
  }
}

void makeCurrent(Interview_callbacks& cb, int ret) {
  cb.eng.currTaxpayer = ret;
  resetEditor(cb);
}

// The node's place among its parent's children.
std::size_t position(const InterviewPages& node) {
  const auto& siblings = node.parent->children;
  const auto i = static_cast<std::size_t>(node.currIndex);
  if (i < siblings.size() && siblings[i].get() == &node) return i;
  for (std::size_t k = 0; k < siblings.size(); ++k)
    if (siblings[k].get() == &node) return k;
  return 0;
}

// Arriving at a page switches its form on for the current person.
void switchFormOn(Interview_callbacks& cb, const InterviewPages& page) {
  Engine& e = cb.eng;
  Taxpayer& t = e.current();
  std::string form = page.formName;
  if (page.childForm) {
    // The child form of the copy being edited; none chosen, or no child in
    // that slot: nothing to switch on.
    form.clear();
    const std::int64_t index = cb.host.panel.interviewFormIndex;
    const FormBase* f = t.form(page.formName);
    const bool chosen = f && index != InterviewPanelState::kNoCopy && index >= 0 && index < f->copyCount();
    const FormData* copy = chosen ? f->copy(static_cast<int>(index)) : nullptr;
    const FormData* child = copy ? copy->getChildForm(page.childFormNum - 1) : nullptr;
    if (!child) return;
    form = child->formName();
  }
  formlist& list = t.formList;
  const int i = list.find(form);
  if (i < 0) return;
  if (list.getFormType(i) != "D" && !list.getFormUsed(i)) {
    list.setFormUsed(i, true);
    cb.host.generateFormList();
  }
  if (!page.childForm && !page.fixFormIndex) {
    resetEditor(cb);
    cb.host.panel.interviewFormIndex = 0;
  }
}

// Leaving "I2mn2" with the couple preparing their returns together.
void addSpouseReturn(Interview_callbacks& cb) {
  Engine& e = cb.eng;
  e.info("Please wait. The system is adding a new taxpayer...");
  const int own = e.currTaxpayer;
  int code = maritalStatusCode(e, own);
  // No status box ticked: the status known before stands.
  if (code / 10 == 0) code = e.maritalStatus * 10 + code % 10;
  const int units = code % 10;

  const bool line391 = !e.getText("line391_yes", "S6", 0, own).empty();
  const bool had382 = !e.getText("line382_yes", "S6", 0, own).empty();
  joinSpouseReturn(e, code);
  // The taxpayer's line 382 is ticked only for a couple formed this year.
  if (line391 && units != 1 && units != 2 && !had382) e.setFieldValue("", "line382_yes", "S6", 0, own);
  // The spouse always gets the appendix, with or without a change of status.
  Taxpayer& spouse = e.tp(1);
  if (const int i = spouse.formList.find("APPENDIX"); i >= 0 && !spouse.formList.getFormUsed(i))
    spouse.addForm("APPENDIX");

  cb.host.generateFormList();
  e.currTaxpayer = 1;
  cb.host.spouseReturnAdded("Taxpayer 2");
  cb.host.selectReturn(2);
  spouse.interviewPages.setShowed("I2mn2");
}

}  // namespace

InterviewPages* decidePage(Interview_callbacks& cb, InterviewPages& node) {
  InterviewPages* parentNode = node.parent;
  if (!parentNode) return nullptr;  // the root: nothing comes after the last page
  Engine& e = cb.eng;
  const std::size_t i = position(node);
  if (i + 1 >= parentNode->children.size()) {
    if (parentNode->multiCopy) return parentNode;
    if (node.spousePage && joint(e) && e.currTaxpayer == 0) {
      makeCurrent(cb, 1);
      return &node;
    }
    return decidePage(cb, *parentNode);
  }
  InterviewPages* next = parentNode->children[i + 1].get();
  if (node.spousePage) {
    if (joint(e) && e.currTaxpayer == 0) {
      makeCurrent(cb, 1);
      return &node;
    }
    makeCurrent(cb, 0);
    return next;
  }
  if (node.bothTaxPayers) makeCurrent(cb, 0);
  if (next->bothTaxPayers) makeCurrent(cb, 0);
  return next;
}

InterviewPages* lastChild(Interview_callbacks& cb, InterviewPages& node) {
  if (node.children.empty() || node.multiCopy) return &node;
  InterviewPages* last = lastChild(cb, *node.children.back());
  Engine& e = cb.eng;
  if (!node.spousePage && last->spousePage && e.currTaxpayer == 0 && joint(e)) makeCurrent(cb, 1);
  return last;
}

InterviewPages* stepBefore(Interview_callbacks& cb, InterviewPages& node) {
  InterviewPages* parentNode = node.parent;
  if (!parentNode) return nullptr;
  Engine& e = cb.eng;
  const std::size_t i = position(node);
  if (i == 0) {
    if (e.currTaxpayer == 1 && node.spousePage) {
      makeCurrent(cb, 0);
      return node.children.empty() ? &node : lastChild(cb, node);
    }
    return parentNode;
  }
  InterviewPages& before = *parentNode->children[i - 1];
  if (!joint(e)) return lastChild(cb, before);
  if (node.spousePage && e.currTaxpayer == 1) {
    // The taxpayer's turn of this subtree comes before the spouse's page.
    makeCurrent(cb, 0);
    return lastChild(cb, node);
  }
  if (before.spousePage) makeCurrent(cb, 1);
  return lastChild(cb, before);
}

InterviewPages* check_condition(InterviewPages& root, Interview_callbacks& cb, InterviewPages& node, bool forward) {
  if (!node.condition_show) return &node;
  // The province slot's placeholder has no name and so no condition: it is
  // passed over like a page whose condition answers NO.
  const bool yes = !node.pageName.empty() && cb.yesNo(node.pageName + ":", CallbackArg{&node, nullptr});
  if (yes) return &node;
  Engine& e = cb.eng;
  if (forward) {
    if (node.spousePage && joint(e) && e.currTaxpayer == 0) {
      e.currTaxpayer = 1;  // the spouse's turn of the same page
      return check_condition(root, cb, node, true);
    }
    if (node.spousePage && !joint(e)) e.currTaxpayer = 0;
    InterviewPages* last = lastChild(cb, node);
    if (last->pageName.empty()) {
      // No name to move on from: step past the node itself.
      InterviewPages* after = decidePage(cb, *last);
      return after ? check_condition(root, cb, *after, true) : last;
    }
    return root.findPage2(nextPage(root, cb, last->pageName));
  }
  if (node.spousePage && joint(e) && e.currTaxpayer == 1) {
    e.currTaxpayer = 0;  // the taxpayer's turn comes first
    return check_condition(root, cb, node.children.empty() ? node : *lastChild(cb, node), false);
  }
  if (node.spousePage) e.currTaxpayer = 0;
  if (node.pageName.empty()) {
    InterviewPages* before = stepBefore(cb, node);
    return before && before->parent ? check_condition(root, cb, *before, false) : &node;
  }
  return root.findPage2(priorPage(root, cb, node.pageName));
}

InterviewPages* findPage(InterviewPages& root, Interview_callbacks& cb, std::string_view name) {
  InterviewPages* node = root.findPage2(name);
  if (!node) return nullptr;
  InterviewPages* candidate =
      !node->children.empty() && !node->multiCopy ? node->children.front().get() : decidePage(cb, *node);
  // Past the last page the walk stays where it is.
  if (!candidate) return node;
  return check_condition(root, cb, *candidate, true);
}

InterviewPages* findPage1(InterviewPages& root, Interview_callbacks& cb, std::string_view name) {
  InterviewPages* node = root.findPage2(name);
  if (!node) return nullptr;
  InterviewPages* before = stepBefore(cb, *node);
  // Before the first page the walk stays where it is.
  if (!before || !before->parent) return node;
  return check_condition(root, cb, *before, false);
}

namespace {

// The page recorded on the root moved and on the current return's root,
// which holds its own node of that name.
void recordPage(Engine& e, InterviewPages& root, InterviewPages* page) {
  root.currPage = page;
  InterviewPages& current = e.current().interviewPages;
  if (&current == &root) return;
  InterviewPages* own = page ? current.findPage2(page->pageName) : nullptr;
  current.currPage = own ? own : page;
}

}  // namespace

std::string nextPage(InterviewPages& root, Interview_callbacks& cb, std::string_view name) {
  Engine& e = cb.eng;
  if (name != "I1mn1" && name != "I1mn2" && !checkID(e)) return "I2mn1";

  std::string chosen;
  if (name == "I1mn1") {
    chosen = "I1mn2";
  } else if (name == "I1mn2") {
    chosen = "I2mn1";
  } else if (name == "I2mn1") {
    const bool couple = ticked(e, "married", "ID") || ticked(e, "common_law", "ID");
    if (!couple || joint(e)) {
      if (e.currTaxpayer == 1) {
        e.currTaxpayer = 0;
        chosen = "I2mn3";
      } else if (joint(e)) {
        e.currTaxpayer = 1;
        chosen = "I2mn1";
      }
    }
  } else if (name == "I2mn2") {
    const InterviewFlags* together = e.current().interviewFlags("spouse_together");
    const bool couple = ticked(e, "married", "ID") || ticked(e, "common_law", "ID");
    const bool becameCouple = ticked(e, "marriageChange", "APPENDIX") &&
                              (ticked(e, "marriedThisYear", "APPENDIX") || ticked(e, "commonLawThisYear", "APPENDIX"));
    if (together && together->flag && !joint(e) && (couple || becameCouple)) {
      addSpouseReturn(cb);
      chosen = "I2mn1";
    }
  }

  InterviewPages* page = chosen.empty() ? findPage(root, cb, name) : root.findPage2(chosen);
  if (!page) {
    e.currForm = "BLANK";
    resetEditor(cb);
    return {};
  }
  recordPage(e, root, page);
  if (page->formName.empty()) {
    e.currForm = "BLANK";
    resetEditor(cb);
  } else {
    switchFormOn(cb, *page);
  }
  return page->pageName;
}

std::string priorPage(InterviewPages& root, Interview_callbacks& cb, std::string_view name) {
  Engine& e = cb.eng;
  InterviewPages* page = nullptr;
  if (name == "I2mn3") {
    if (joint(e)) {
      const bool spouseTurn = e.currTaxpayer == 1;
      e.currTaxpayer = spouseTurn ? 0 : 1;
      page = root.findPage2(spouseTurn ? "I2mn3" : "I2mn1");
    } else if (InterviewPages* spousePageNode = root.findPage2("I2mn5")) {
      page = check_condition(root, cb, *spousePageNode, false);
    }
  } else if (name == "I2mn1" && e.currTaxpayer == 1) {
    e.currTaxpayer = 0;
    page = root.findPage2("I2mn1");
  } else if (name == "I2mn1") {
    page = root.findPage2("I1mn2");
  } else {
    page = findPage1(root, cb, name);
  }
  if (!page) return {};
  recordPage(e, root, page);
  return page->pageName;
}

}  // namespace qbl
