/*
 * Keeps a tree of lines for the interview pages either person has visited and carries out the jump
 * to a selected one. A rebuild walks the taxpayer's page tree and asks Lister which pages count; a
 * single new page is instead inserted beside the line of its nearest visited sibling. Both ways
 * read the visited marks of the two returns, matching the spouse's pages by child position, so the
 * two page trees must have the same order. The jump does not touch the lines: it picks the person,
 * sets the current page and panel flags, then lets the host load.
 */
#include "interview/quickjump.h"

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "interview/callbacks.h"
#include "interview/flags.h"

namespace qbl {

namespace {

// A line is compared before its own children, so of two lines with the same name the one higher in
// the outline wins.
QuickJumpPages* findBelow(const QuickJumpPages& line, std::string_view name, int depth) {
  if (depth == 0) return nullptr;
  for (const auto& c : line.children) {
    if (c->pageName == name) return c.get();
    if (QuickJumpPages* p = findBelow(*c, name, depth - 1)) return p;
  }
  return nullptr;
}

std::unique_ptr<QuickJumpPages> lineOf(const InterviewPages& page) {
  return std::make_unique<QuickJumpPages>(page.pageName, page.title, page.noJump);
}

// The node at the same positions below the root of another tree; nullptr
// when that tree has no page there.
const InterviewPages* samePlace(const InterviewPages& root, const std::vector<std::size_t>& path) {
  // Path {3, 1} means the second child of the root's fourth child; an empty path gives the root
  // itself.
  const InterviewPages* node = &root;
  for (std::size_t i : path) {
    if (i >= node->children.size() || !node->children[i]) return nullptr;
    node = node->children[i].get();
  }
  return node;
}

// Pages of the province subtrees: "I4mn4" and a code, or "I4mn5...".
bool provincePage(std::string_view name) {
  return (name.size() == 8 && name.starts_with("I4mn4")) || name.starts_with("I4mn5");
}

struct Lister {
  Engine& eng;
  const InterviewPages& spouse;
  bool joint;

  // A visit by either person is enough on a joint return. A provincial page must also end in the
  // current province's code, so pages visited for a former province drop out at the next rebuild.
  bool counts(const InterviewPages& page, const std::vector<std::size_t>& path) const {
    bool visited = page.showed;
    if (!visited && joint) {
      const InterviewPages* other = samePlace(spouse, path);
      visited = other && other->showed;
    }
    if (!visited) return false;
    if (provincePage(page.pageName)) {
      // provincePage has made sure of at least five characters, so size() - 2 cannot wrap around.
      const std::string_view name = page.pageName;
      return name.substr(name.size() - 2) == eng.currProvince;
    }
    return true;
  }

  // The pages below `page`; a listed page's line goes under the nearest
  // listed page above it.
  void below(const InterviewPages& page, QuickJumpPages& line, std::vector<std::size_t>& path, int depth) const {
    if (depth == 0) return;
    for (std::size_t i = 0; i < page.children.size(); ++i) {
      const InterviewPages& c = *page.children[i];
      path.push_back(i);
      QuickJumpPages* under = &line;
      // When the page is not listed, `under` stays on the line above and the page's children are
      // hung there. The pointer survives later appends because the vector holds unique_ptrs:
      // growing it moves the pointers, not the lines.
      if (!c.pageName.empty() && counts(c, path)) under = &line.append(lineOf(c));
      below(c, *under, path, depth - 1);
      path.pop_back();
    }
  }
};

}  // namespace

QuickJumpPages* QuickJumpPages::findPage(std::string_view name) const { return findBelow(*this, name, 4); }

std::string QuickJumpPages::text() const {
  return title.empty() ? std::string("Interview Pages (visited)") : title;
}

QuickJumpPages& QuickJumpPages::append(std::unique_ptr<QuickJumpPages> line) {
  children.push_back(std::move(line));
  return *children.back();
}

QuickJumpPages& QuickJumpPages::insert(std::size_t index, std::unique_ptr<QuickJumpPages> line) {
  // An iterator past end() would be undefined, so a too large index becomes an append.
  if (index > children.size()) index = children.size();
  return **children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

int QuickJumpPages::indexOf(const QuickJumpPages* line) const {
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i].get() == line) return static_cast<int>(i);
  return -1;
}

QuickJumpOutline::QuickJumpOutline() : root_(std::make_unique<QuickJumpPages>()) {}

void QuickJumpOutline::jumplist1(Interview_callbacks& cb) {
  Engine& eng = cb.eng;
  eng.info("Generating Interview page list...");
  root_ = std::make_unique<QuickJumpPages>();
  const InterviewPages& tree = eng.tp(0).interviewPages;
  const Lister lister{eng, eng.tp(1).interviewPages, eng.taxpayerNumber == 2};
  std::vector<std::size_t> path;
  // "I1mn1" is never listed; "I1mn2" and "I2mn1" always are.
  for (std::size_t i = 1; i < tree.children.size(); ++i) {
    const InterviewPages& page = *tree.children[i];
    path.assign(1, i);
    // Here an unlisted page takes its whole subtree with it, unlike the deeper levels, where the
    // children move up to the nearest listed line.
    if (i > 2 && (page.pageName.empty() || !lister.counts(page, path))) continue;
    QuickJumpPages& line = root_->append(lineOf(page));
    // Three levels below a level-1 page make four in all, the depth findPage searches.
    lister.below(page, line, path, 3);
  }
  eng.info("");
}

void QuickJumpOutline::add_point(Interview_callbacks& cb, std::string_view pageName) {
  if (root_->findPage(pageName)) return;
  if (const InterviewPages* node = cb.eng.tp(0).interviewPages.findPage2(pageName)) addNode(cb, *node);
}

void QuickJumpOutline::addNode(Interview_callbacks& cb, const InterviewPages& node) {
  const InterviewPages* parent = node.parent;
  // The root has no siblings to be placed among and never gets a line.
  if (!parent) return;
  Engine& eng = cb.eng;
  const auto& siblings = parent->children;
  const InterviewPages* spouseNode =
      eng.taxpayerNumber == 2 ? eng.tp(1).interviewPages.findPage2(node.pageName) : nullptr;
  const InterviewPages* spouseParent = spouseNode ? spouseNode->parent : nullptr;
  // Callers keep k within `siblings`; the spouse's list is checked separately since it may be
  // shorter.
  auto visited = [&](std::size_t k) {
    if (siblings[k] && siblings[k]->showed) return true;
    return spouseParent && k < spouseParent->children.size() && spouseParent->children[k] &&
           spouseParent->children[k]->showed;
  };

  const std::size_t pos = static_cast<std::size_t>(node.currIndex);
  const InterviewPages* before = nullptr;
  const InterviewPages* after = nullptr;
  // Walks back from the page's own position, which must be up to date in currIndex: position 3
  // tries 2, 1, 0. The page itself is not tested, as it may already be marked visited.
  for (std::size_t k = std::min(pos, siblings.size()); k-- > 0;)
    if (visited(k)) {
      before = siblings[k].get();
      break;
    }
  if (!before)
    for (std::size_t k = pos + 1; k < siblings.size(); ++k)
      if (visited(k)) {
        after = siblings[k].get();
        break;
      }

  // The line of the nearest listed page above, as the outline is built;
  // the top line for a page of level 1.
  QuickJumpPages* parentLine = nullptr;
  for (const InterviewPages* p = parent; p && !parentLine; p = p->parent)
    if (!p->pageName.empty()) parentLine = root_->findPage(p->pageName);
  if (!parentLine) {
    // Below a level-1 page the outline does not list, as a rebuild would leave it.
    if (parent->parent) return;
    parentLine = root_.get();
  }

  if (!before && !after) {
    parentLine->append(lineOf(node));
    return;
  }
  const InterviewPages* ref = before ? before : after;
  int at = -1;
  for (std::size_t i = 0; i < parentLine->children.size(); ++i)
    if (parentLine->children[i]->pageName == ref->pageName) {
      at = static_cast<int>(i);
      break;
    }
  // A visited sibling can still have no line here; the new line then goes first. Otherwise, with
  // the reference line at 2, the new one goes to 3 after a `before` page, or to 2 ahead of an
  // `after` page.
  if (at < 0)
    parentLine->insert(0, lineOf(node));
  else
    parentLine->insert(static_cast<std::size_t>(before ? at + 1 : at), lineOf(node));
}

QuickJump QuickJumpOutline::jump(Interview_callbacks& cb, std::string_view pageName) {
  Engine& eng = cb.eng;
  InterviewHost& host = cb.host;
  // Tested before anything changes, so a refused jump leaves person, page and review window as
  // they were.
  if (eng.validationError) {
    host.refocusRefused();
    return QuickJump::Refused;
  }
  if (pageName.empty()) return QuickJump::NoPage;
  host.closeReview();
  const InterviewPages* mine = eng.tp(0).interviewPages.findPage2(pageName);
  if (mine && mine->noJump) return QuickJump::NotJumped;

  // The person who visited the page; the taxpayer first.
  const int shown = eng.currTaxpayer;
  // The whole "or" is the condition of the ?: here. The spouse is chosen only on a joint return
  // where the taxpayer has not visited the page or has no such page.
  eng.currTaxpayer = (mine && mine->showed) || eng.taxpayerNumber != 2 ? 0 : 1;
  if (eng.currTaxpayer != shown) {
    host.selectReturn(eng.currTaxpayer + 1);
    host.generateFormList();
    host.reloadQuickJump();
  }
  eng.currFormIndex = 0;
  host.panel.interviewFormIndex = 0;

  InterviewPages& tree = eng.current().interviewPages;
  // Searched again because `mine` belongs to return 0, while the current tree may now be the
  // spouse's.
  InterviewPages* page = tree.findPage2(pageName);
  if (!page) return QuickJump::NoPage;
  tree.currPage = page;
  if (page->QJreRun) cb.yesNo(page->pageName + ":", CallbackArg{page, nullptr});

  // Set before the load, because InterviewSession::pageLoaded reads them: the editor may follow
  // the page as by navigation, and not as from a "go" link.
  host.panel.loadByNavigate = true;
  host.panel.loadByGo = false;
  host.panel.noEditReload = false;
  host.loadPage1(page->pageName);
  return QuickJump::Jumped;
}

}  // namespace qbl
