// The quick-jump outline: the interview pages visited so far, by person, as
// the drawer beside the main window lists them, and the jump to one of them.
// GUI-free: the Qt drawer draws the lines (text, tooltip, grey) and hands
// the selected line's page name to QuickJumpOutline::jump.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {

class InterviewPages;
class Interview_callbacks;

// One line of the outline. The root line stands for the outline itself and
// has neither page name nor title.
class QuickJumpPages {
 public:
  QuickJumpPages() = default;
  QuickJumpPages(std::string pageName, std::string title, bool noJump)
      : pageName(std::move(pageName)), title(std::move(title)), noJump(noJump) {}

  std::string pageName;
  std::string title;
  std::vector<std::unique_ptr<QuickJumpPages>> children;
  // The page's line is grey and does not jump.
  bool noJump = false;

  // The first line below this one (four levels, depth first) with that page
  // name; this line itself is not compared. nullptr when none.
  QuickJumpPages* findPage(std::string_view name) const;
  // The line's text: the title, or "Interview Pages (visited)" without one.
  std::string text() const;
  std::string toolTip() const { return text(); }
  bool grey() const { return noJump; }

  QuickJumpPages& append(std::unique_ptr<QuickJumpPages> line);
  // Inserts at `index` (clamped to the end).
  QuickJumpPages& insert(std::size_t index, std::unique_ptr<QuickJumpPages> line);
  // The position of `line` among the children; -1 when not one of them.
  int indexOf(const QuickJumpPages* line) const;
};

// What a click on a line did.
enum class QuickJump {
  Refused,    // a refused field edit is pending: the focus went back to it
  NoPage,     // no line, the top line, or a page the chosen person's tree lacks
  NotJumped,  // a grey (noJump) line: only the review window closed
  Jumped,     // the page is current and loading
};

// The outline of the visited pages of both persons, built from the page
// trees of the two returns. Every operation works on the taxpayer's tree
// (return 0), whichever return is current.
class QuickJumpOutline {
 public:
  QuickJumpOutline();

  // The top line; replaced (not reused) by each rebuild, so the drawer must
  // drop its references to old lines when told to reload.
  const QuickJumpPages& root() const { return *root_; }

  // Rebuilds the whole outline from the visited marks.
  void jumplist1(Interview_callbacks& cb);
  // Adds the line of that page when the outline does not have it yet.
  void add_point(Interview_callbacks& cb, std::string_view pageName);
  // Inserts the line of a page node of the taxpayer's tree at its place
  // among the lines of its visited siblings.
  void addNode(Interview_callbacks& cb, const InterviewPages& node);

  // The jump to the page of the selected line (empty: no line or the top
  // line): chooses the person who visited the page, keeps the window's
  // return pop-up in step and loads the page through the host.
  QuickJump jump(Interview_callbacks& cb, std::string_view pageName);

 private:
  std::unique_ptr<QuickJumpPages> root_;
};

}  // namespace qbl
