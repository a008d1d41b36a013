// What an interview page reports: clicks on links, image buttons, check
// boxes, radio buttons and buttons, drags of copy labels, drops on the bin
// and requests for the focus. The bridge turns them into navigation moves,
// jumps to pages and to form fields, flag changes, page actions and new or
// deleted copies. It holds no window: every effect on the views goes
// through the InterviewHost of the callbacks object; the page's own state
// comes in as element descriptors.
#pragma once

#include <string>

namespace qbl {

class Engine;
class InterviewHost;
class InterviewPages;
class Interview_callbacks;
class QuickJumpOutline;

// One page element as the page's script passes it: its tag name in upper
// case ("A", "IMG", "INPUT", "BUTTON"), its attributes, the checked state of
// an input after the click, the href of its parent node (an image inside a
// link) and its text (a copy label such as "T4 (2)"). When the script's
// event node is a text node, the descriptor is that of its parent element.
struct InterviewElement {
  std::string tag;
  std::string id;
  std::string title;
  std::string href;
  std::string target;
  std::string type;
  bool checked = false;
  std::string parentHref;
  std::string text;
};

class InterviewForward {
 public:
  // `outline` is the quick-jump outline the drawer shows.
  InterviewForward(Interview_callbacks& cb, QuickJumpOutline& outline) : cb_(cb), outline_(outline) {}

  // --- what the page's script calls
  // Answers true when the element was a check box the user unticked and then
  // kept: the page must tick it again (the reload that follows also does).
  bool eventLinkClick(const InterviewElement& element);
  void eventDragStart(const InterviewElement& element);
  void eventDrop(const InterviewElement& element);
  // Puts the focus back into the refused field, when there is one.
  void setFocus();

  // The label of the copy being dragged; the drop that follows reads it.
  std::string dataBuff;

  // --- the moves behind the images, also for callers without a page
  // (the qbl driver): each loads the page it reaches through the host.
  void moveForward();
  void moveBack();
  // "GO_" title rest: "T2125_3" or "T2125".
  void goFormPage(const std::string& titleRest);
  void openQuickJump();
  // "frm_" image: adds a copy of the form.
  void addFormCopy(const std::string& form);
  // The link's href contains "error.htm": its id names form_block[_page].
  void jumpToField(const std::string& id);

  // The name of the page shown by the host.
  std::string pageShown() const;

 private:
  Interview_callbacks& cb_;
  QuickJumpOutline& outline_;
  Engine& eng() const;
  InterviewHost& host() const;
  // The current page of the current return's tree; nullptr before any move.
  InterviewPages* currentPage() const;
  // A refused field entry blocks the event; true when it did.
  bool refusedWaits();
  void clickImage(const InterviewElement& e);
  bool clickCheckBox(const InterviewElement& e);
  void clickRadio(const InterviewElement& e);
  void showFormLink(const InterviewElement& e);
  void splitSlip(const std::string& title);
  // Marks the page visited and, when the drawer is open, adds it to the outline.
  void visited(const std::string& page);
  // The return changed during a move: the pop-up and the form list follow.
  void returnChanged();
  // Hides the page's pop-ups: the host runs the page's "hidePopup" script
  // (every div "Popup" whose style shows "display: block" gets "display: none").
  void hidePopup();
};

}  // namespace qbl
