/*
 * Acts on what an interview page reports by changing engine state and then asking the host to show
 * the result. The click, drag and drop entry points first stop on a refused field; the moves
 * themselves make no such check. A click is sorted by tag, then by id, title or type. Moves get a
 * page name from the interview tree, set the panel marks and only then load, because the load
 * reads those marks. The current return can change inside a move, so its index is compared before
 * and after. A drag leaves its label in dataBuff for the drop.
 */
#include "interview/forward.h"

#include <array>
#include <cctype>
#include <charconv>
#include <iostream>
#include <vector>

#include "editor/navigation.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "interview/callbacks.h"
#include "interview/flags.h"
#include "interview/quickjump.h"

namespace qbl {

namespace {

// Each byte goes through unsigned char because toupper is undefined for negative values. The
// result has the same length as the input, which replaceIgnoringCase relies on.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upper(a) == upper(b);
}

// The first n characters, or the whole text when it is n characters or shorter.
std::string_view head(std::string_view s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

// Empty parts are kept and the result has at least one element, even for an empty text, so
// jumpToField may read parts[0] unchecked. "split_T4_2" gives "split", "T4" and "2".
std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(sep, from);
    parts.emplace_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// The whole number a text starts with (blanks first, an optional sign); 0 for none.
int wholeNumber(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // from_chars accepts a minus but not a plus, so the plus is dropped here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int n = 0;
  // On no digits or on overflow from_chars leaves n untouched, so the answer stays 0. Text after
  // the digits is ignored.
  std::from_chars(s.data(), s.data() + s.size(), n);
  return n;
}

std::string trim(std::string_view s) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// Every occurrence of `what` in `s`, in any case, replaced by `with`.
std::string replaceIgnoringCase(std::string_view s, std::string_view what, std::string_view with) {
  // An empty search text would match at the same place forever, since the loop advances by its
  // length.
  if (what.empty()) return std::string(s);
  const std::string hay = upper(s), needle = upper(what);
  std::string out;
  std::size_t from = 0;
  // Positions found in the upper-case copy are used on the original text, so unreplaced parts keep
  // their case. The search resumes after the match, and inserted text is not searched again.
  for (std::size_t at; (at = hay.find(needle, from)) != std::string::npos; from = at + what.size()) {
    out.append(s.substr(from, at - from));
    out.append(with);
  }
  out.append(s.substr(from));
  return out;
}

// Links that open outside the program: pages and mail only. "javascript:",
// "file:" and the like would run or read whatever the page handed us.
bool browserLink(std::string_view href) {
  static constexpr std::array<std::string_view, 3> kSchemes{"http", "https", "mailto"};
  const auto colon = href.find(':');
  // A relative link has no scheme and is refused too.
  if (colon == std::string_view::npos) return false;
  for (std::string_view s : kSchemes)
    if (sameIgnoringCase(href.substr(0, colon), s)) return true;
  return false;
}

const std::string kUncheckQuestion =
    "Uncheck a flag will NOT clear corresponding data you entered in tax return. You should clear data from tax "
    "return before unchecking the flag.\nConfirm to uncheck the flag?";

}  // namespace

Engine& InterviewForward::eng() const { return cb_.eng; }
InterviewHost& InterviewForward::host() const { return cb_.host; }

InterviewPages* InterviewForward::currentPage() const { return eng().current().interviewPages.currPage; }

std::string InterviewForward::pageShown() const { return host().pageShown(); }

// Reads the engine's mark without clearing it, so events stay blocked until the entry is settled
// elsewhere. The focus goes back to the field each time.
bool InterviewForward::refusedWaits() {
  if (!eng().validationError) return false;
  host().refocusRefused();
  return true;
}

void InterviewForward::setFocus() { host().refocusRefused(); }

bool InterviewForward::eventLinkClick(const InterviewElement& e) {
  if (refusedWaits()) return false;
  const std::string tag = upper(e.tag);
  // Links for a new window are settled before the panel and the review are touched, so opening one
  // leaves both as they were.
  if (tag == "A" && e.target == "_blank") {
    if (browserLink(e.href))
      eng().openURL(e.href);
    else
      std::cerr << "qbl: interview link not opened: " << e.href << "\n";
    return false;
  }
  host().panel.noEditReload = false;
  host().closeReview();

  if (tag == "A") {
    host().panel.loadByGo = false;
    // Tested before the "form_" prefix, so an error link is read as form_block_page whatever its
    // id starts with.
    if (e.href.find("error.htm") != std::string::npos) {
      jumpToField(e.id);
    } else if (e.id.starts_with("form_")) {
      showFormLink(e);
    } else {
      hidePopup();
      host().loadLink(e.href);
    }
  } else if (tag == "IMG") {
    clickImage(e);
  } else if (tag == "INPUT") {
    // The one branch whose answer can be true; the page uses it to tick the box again.
    if (e.type == "checkbox") return clickCheckBox(e);
    if (e.type == "radio") clickRadio(e);
  } else if (tag == "BUTTON") {
    cb_.runAction(e.id);
  }
  return false;
}

void InterviewForward::clickImage(const InterviewElement& e) {
  const std::string title = upper(e.title);
  // A longer title matches "GO_" in any case, a title of exactly three characters only in
  // capitals. The form name is later cut from the original title, so its case survives.
  const bool go = e.title.size() > 3 ? title.starts_with("GO_") : e.title == "GO_";
  if (e.parentHref == "javascript:history.back()") {
    host().callScript("goBack");
  } else if (title == "REFRESH") {
    host().refresh();
  } else if (title == "FORWARD") {
    moveForward();
  } else if (go) {
    goFormPage(e.title.substr(3));
  } else if (title == "BACK") {
    moveBack();
  } else if (title == "QUICK JUMP") {
    openQuickJump();
  } else if (head(e.id, 4) == "frm_") {
    addFormCopy(e.id.substr(4));
  } else if (head(e.title, 6) == "split_") {
    splitSlip(e.title);
  }
}

// Marks the tree of the return current now, so a move that switches person must call this after
// the switch. With the drawer closed the outline is left alone; openQuickJump runs jumplist1
// before showing it.
void InterviewForward::visited(const std::string& page) {
  eng().current().interviewPages.setShowed(page);
  if (host().quickJumpShown()) {
    outline_.add_point(cb_, page);
    host().reloadQuickJump();
  }
}

void InterviewForward::returnChanged() {
  // Returns count from 0 in the engine and from 1 in the pop-up: the spouse, 1, is entry 2.
  host().selectReturn(eng().currTaxpayer + 1);
  host().generateFormList();
}

void InterviewForward::moveForward() {
  const int before = eng().currTaxpayer;
  // Cleared before the walk, because nextPage may set it when it moves the editor back to page 1.
  host().panel.pageIndexChanged = false;
  const std::string next = nextPage(eng().current().interviewPages, cb_, pageShown());
  // A change of person can lead to the same page name, as "I2mn1" does from taxpayer to spouse.
  // loadPage would skip a page already shown, so a changed return uses loadPage1.
  const bool changed = eng().currTaxpayer != before;
  // Done before the test for an empty name, so the window follows the person even when no page is
  // reached.
  if (changed) returnChanged();
  if (next.empty()) return;
  visited(next);
  host().panel.loadByNavigate = true;
  host().panel.loadByGo = false;
  if (changed)
    host().loadPage1(next);
  else
    host().loadPage(next);
}

void InterviewForward::moveBack() {
  const int before = eng().currTaxpayer;
  host().panel.pageIndexChanged = false;
  const std::string shown = pageShown();
  std::string prior = priorPage(eng().current().interviewPages, cb_, shown);
  const std::string& prov = eng().currProvince;
  // The last two characters of the page before "I5mn1" are compared with the current province.
  // With "ON" current, a name ending in "ON" is kept, and another ending relinks. The length test
  // keeps the subtraction from wrapping round on a short or empty name.
  if (shown == "I5mn1" && (prior.size() < 2 || prior.substr(prior.size() - 2) != prov)) {
    // The province changed since its pages were linked: link the new ones
    // into both trees and come back through the province question.
    const int slot = eng().current().interviewPages.provinceSlot();
    cb_.linkProvPages(prov, slot, 0);
    cb_.linkProvPages(prov, slot, 1);
    prior = "I4mn30";
    // The editor follows the page the interview shows.
    InterviewPages& root = eng().current().interviewPages;
    // priorPage has already recorded the page it found as current, so the record is replaced to
    // match the page loaded below.
    if (InterviewPages* p = root.findPage2(prior)) root.currPage = p;
  }
  const bool changed = eng().currTaxpayer != before;
  if (changed) returnChanged();
  if (prior.empty()) return;
  host().panel.loadByNavigate = true;
  host().panel.loadByGo = false;
  if (changed)
    host().loadPage1(prior);
  else
    host().loadPage(prior);
}

// The number in the title counts from 1 and the copy index from 0: "T2125_3" gives form "T2125",
// copy 2. "T2125" and "T2125_0" both give copy 0.
void InterviewForward::goFormPage(const std::string& titleRest) {
  std::string form = titleRest;
  int copy = 0;
  if (const auto bar = titleRest.find('_'); bar != std::string::npos) {
    form = titleRest.substr(0, bar);
    copy = std::max(0, wholeNumber(std::string_view(titleRest).substr(bar + 1)) - 1);
  }
  // The editor and the panel must name the same copy, because jumpToField starts from the panel's
  // index. Both are set before the page is looked up, so they stand even when no page is found.
  eng().currFormIndex = copy;
  eng().currPageIndex = 1;
  host().panel.interviewFormIndex = copy;

  InterviewPages& root = eng().current().interviewPages;
  const std::string page = root.goPage(trim(form));
  InterviewPages* node = root.findPage2(page);
  if (!node) {
    std::cerr << "qbl: no interview page edits form \"" << form << "\"\n";
    return;
  }
  root.currPage = node;
  // The page and its siblings edit that form's copy from now on.
  if (node->parent)
    for (const auto& sibling : node->parent->children) sibling->formName = form;
  host().panel.loadByNavigate = false;
  host().panel.loadByGo = true;
  host().loadPage(page);
  visited(page);
}

void InterviewForward::openQuickJump() {
  outline_.jumplist1(cb_);
  host().showQuickJump();
  host().reloadQuickJump();
}

void InterviewForward::addFormCopy(const std::string& form) {
  host().panel.loadByNavigate = false;
  Taxpayer& t = eng().current();
  const formlist& list = t.formList;
  // Forms of kind "D" are always in use, whatever their mark says.
  for (int i = 0; i < list.iFormcount(); ++i) {
    // A single-copy form is refused only when it is already in use; its first copy can still be
    // added.
    const bool inUse = list.getFormUsed(i) || list.getFormType(i) == "D";
    if (list.getForm(i) == form && inUse && list.getMulti(i) != "Y") {
      eng().MsgBox(form + " can't have more than one copy.");
      return;
    }
  }
  t.addForm(form);
  host().generateFormList();
  // The engine's position is set to the same blank form, copy and page that loadForm is given.
  eng().currForm = "BLANK";
  eng().currFormIndex = 0;
  eng().currPageIndex = 1;
  host().loadForm("BLANK", 0, 1);
  host().refreshFormList(form);
  host().callScript("registerEventHandler");
}

// Takes "split_form_number" with the number counted from 1: "split_T4_2" passes index 1 to
// split2Spouse. Titles with fewer than three parts do nothing, and a negative answer leaves the
// page as it is.
void InterviewForward::splitSlip(const std::string& title) {
  const std::vector<std::string> parts = split(title, '_');
  if (parts.size() < 3) return;
  if (split2Spouse(eng(), parts[1], wholeNumber(parts[2]) - 1) < 0) return;
  // The page is normally the one already shown, so it takes loadPage1 to redraw it.
  if (InterviewPages* p = currentPage()) host().loadPage1(p->pageName);
}

// Ticking takes effect at once, while unticking needs the answer 1. Any other answer leaves the
// flag set and returns true. The page is refreshed in each case.
bool InterviewForward::clickCheckBox(const InterviewElement& e) {
  bool recheck = false;
  if (e.checked) {
    eng().setFlag(e.id, true);
  } else if (eng().getMsgBox(kUncheckQuestion) == 1) {
    eng().setFlag(e.id, false);
  } else {
    recheck = true;
  }
  host().refresh();
  return recheck;
}

// The flag's name is the id without its ending: "rentYes" sets "rent" to true and "rentNo" sets it
// to false. The endings are case-sensitive, and an id with neither only refreshes the page.
void InterviewForward::clickRadio(const InterviewElement& e) {
  const std::string& id = e.id;
  if (id.ends_with("Yes"))
    eng().setFlag(std::string_view(id).substr(0, id.size() - 3), true);
  else if (id.ends_with("No"))
    eng().setFlag(std::string_view(id).substr(0, id.size() - 2), false);
  host().refresh();
}

void InterviewForward::showFormLink(const InterviewElement& e) {
  const std::string form = e.id.substr(5);
  const int n = extractNumber(e.text);
  // The number counts as a copy only when the text has a blank, as in "T4 (2)". Without that test
  // the digits of a bare form name could be taken for a copy.
  const int copy = n > 0 && e.text.find(' ') != std::string::npos ? n - 1 : 0;
  eng().currForm = form;
  eng().currFormIndex = copy;
  eng().currPageIndex = 1;
  host().loadForm(form, copy, 1);
}

// Finds form, block and page from the id, then the copy, and either highlights the block in the
// form already open or loads the form first. The page counts only with exactly three parts and is
// at least 1: "S1_total_2" means page 2, "S1_total" page 1.
void InterviewForward::jumpToField(const std::string& id) {
  const std::vector<std::string> parts = split(id, '_');
  std::string form = parts[0];
  const std::string block = parts.size() > 1 ? parts[1] : std::string();
  const int page = parts.size() == 3 ? std::max(1, wholeNumber(parts[2])) : 1;
  if (form.empty()) return;  // a link naming no field

  Engine& e = eng();
  if (head(form, 4) == "prov") {
    if (e.currProvince == "QC") {
      e.setMsgBox("Quellbridge does not support QC provincial forms.");
      return;
    }
    // The first four letters give way to the current province: "prov428" with "ON" becomes
    // "ON(428)".
    form = e.currProvince + "(" + form.substr(std::min<std::size_t>(4, form.size())) + ")";
  }

  Taxpayer& t = e.current();
  const std::int64_t chosen = host().panel.interviewFormIndex;
  std::int64_t copy = chosen;
  bool copyChanged = false;
  InterviewPages* p = currentPage();
  const bool fixed = p && p->fixFormIndex;
  // Without a chosen copy, or on a page with no form, the checks below are skipped. A fixed page
  // then keeps the engine's copy, and other pages go to copy 0.
  if (chosen != InterviewPanelState::kNoCopy && p && !p->formName.empty()) {
    const FormBase* target = t.form(form);
    const int copies = target ? target->copyCount() : 0;
    if ((!target || target->formType != "C") && chosen > copies) {
      e.MsgBox("Can't locate " + form + " (" + std::to_string(chosen) + ")");
      return;
    }
    const FormBase* pageForm = t.form(p->formName);
    if (const FormData* parent = pageForm && chosen >= 0 ? pageForm->copy(static_cast<int>(chosen)) : nullptr) {
      // When the wanted form is a child of the chosen copy, the child's own index replaces the
      // chosen one. The first child of that name wins.
      for (const FormData* child : parent->childForms) {
        if (!child || child->formName() != form) continue;
        copy = child->copyIndex();
        if (copy < 0) {
          e.MsgBox("Can't find child form " + child->formName() + ".");
          return;
        }
        break;
      }
    }
    if (fixed) {
      // Indexes count from 0, so with 3 copies index 2 is the last accepted; index 3 is reported
      // as "(4)".
      if (copy < 0 || copy + 1 > copies) {
        e.MsgBox("Can't locate " + form + " (" + std::to_string(copy + 1) + ")");
        return;
      }
      if (e.currFormIndex != copy) {
        e.currFormIndex = static_cast<int>(copy);
        // The engine's index is already updated here, so this mark is what tells the test below
        // that the editor still shows another copy.
        copyChanged = true;
      }
    }
  }

  if (form == e.currForm && page == e.currPageIndex && !copyChanged) {
    // The form is already on screen, so the block is highlighted now. After a load the highlight
    // must wait, hence the true further down.
    host().showBlock(form, block, false);
    return;
  }
  e.currForm = form;
  if (!fixed) e.currFormIndex = 0;
  e.currPageIndex = page;
  host().loadForm(form, e.currFormIndex, page);
  host().showBlock(form, block, true);
}

void InterviewForward::hidePopup() { host().callScript("hidePopup"); }

void InterviewForward::eventDragStart(const InterviewElement& e) {
  if (refusedWaits()) return;
  if (e.id.size() <= 5 || !e.id.starts_with("form_")) return;
  const std::string form = e.id.substr(5);
  // The label is kept with the form's own name in place of its alias, because eventDrop looks the
  // form up by the label's first word.
  dataBuff = e.text;
  if (const FormBase* f = eng().current().form(form); f && !f->formAlias.empty())
    dataBuff = replaceIgnoringCase(dataBuff, f->formAlias, form);
}

void InterviewForward::eventDrop(const InterviewElement& e) {
  if (refusedWaits()) return;
  if (e.id != "bin") return;
  // A separate copy of the label, since dataBuff is rewritten with the alias for the question
  // while the checks and the deletion need the form's own name.
  const std::string label = dataBuff;
  std::string form = label;
  int copy = 0;
  if (const auto blank = label.find(' '); blank != std::string::npos) {
    // The form is the text before the first blank, and the label's number, less one, is the copy.
    // A label without a blank means copy 0.
    form = label.substr(0, blank);
    copy = extractNumber(label) - 1;
  }
  Engine& en = eng();
  if (!deletable(en, label)) {
    en.MsgBox("You can't delete " + label);
    return;
  }
  if (const FormBase* f = en.current().form(form); f && !f->formAlias.empty())
    dataBuff = replaceIgnoringCase(dataBuff, form, f->formAlias);
  // Only the answer 1 deletes; after any other, no form, page or panel mark has been changed.
  if (en.getMsgBox(dataBuff + " will be permanently deleted.") != 1) return;
  // deleForm ignores a copy that is not there.
  en.deleForm(form, copy);
  host().panel.loadByNavigate = true;
  host().panel.noEditReload = false;
  if (InterviewPages* p = currentPage()) host().loadPage1(p->pageName);
  host().generateFormList();
}

}  // namespace qbl
