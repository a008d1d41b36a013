/*
 * Grows, searches and clears a return's flag tree and page tree, and puts a province's topic page
 * into its slot. Walks go down a fixed number of levels, three for flags and four for pages, and
 * leave out the node they start from. Deep lookups go depth first, so of two equal names the one
 * in the earlier branch wins. A registered builder fills both trees; page marks are then set and
 * read by name.
 */
#include "engine/interviewtree.h"

namespace qbl {

// Children are held by pointer, so the returned reference stays valid as the vector grows; the
// parent itself must not move, since the child keeps its address.
InterviewFlags& InterviewFlags::addChild(std::string name) {
  children.push_back(std::make_unique<InterviewFlags>(std::move(name), this));
  return *children.back();
}

InterviewFlags* InterviewFlags::child(std::string_view name) const {
  for (const auto& c : children)
    if (c->flagName == name) return c.get();
  return nullptr;
}

InterviewFlags* InterviewFlags::find(std::string_view name) const {
  for (const auto& a : children) {
    if (a->flagName == name) return a.get();
    for (const auto& b : a->children) {
      if (b->flagName == name) return b.get();
      for (const auto& c : b->children)
        if (c->flagName == name) return c.get();
    }
  }
  return nullptr;
}

void InterviewFlags::clearAll() {
  for (const auto& a : children) {
    a->flag = false;
    a->disabled = false;
    for (const auto& b : a->children) {
      b->flag = false;
      b->disabled = false;
      for (const auto& c : b->children) {
        c->flag = false;
        c->disabled = false;
      }
    }
  }
}

InterviewPages& InterviewPages::addChild(std::string name) {
  children.push_back(std::make_shared<InterviewPages>(std::move(name), this));
  return *children.back();
}

InterviewPages* InterviewPages::child(std::string_view name) const {
  for (const auto& c : children)
    if (c->pageName == name) return c.get();
  return nullptr;
}

namespace {

void clearPages(InterviewPages& node, int depth) {
  if (depth == 0) return;
  for (const auto& c : node.children) {
    c->showed = false;
    clearPages(*c, depth - 1);
  }
}

InterviewPages* findBelow(const InterviewPages& node, std::string_view name, int depth) {
  if (depth == 0) return nullptr;
  for (const auto& c : node.children) {
    if (c->pageName == name) return c.get();
    if (InterviewPages* p = findBelow(*c, name, depth - 1)) return p;
  }
  return nullptr;
}

InterviewTreeBuilder& builder() {
  static InterviewTreeBuilder build = nullptr;
  return build;
}

}  // namespace

// Follows children only, so a topic page held by provincePages alone keeps its mark.
void InterviewPages::clearAll() { clearPages(*this, 4); }

InterviewPages* InterviewPages::findPage2(std::string_view name) const {
  // An empty name would otherwise match the first page without a name.
  if (name.empty()) return nullptr;
  return findBelow(*this, name, 4);
}

// Needs a page after "I4mn36": with that page at index 5 of 7 children the slot is 6, but as the
// last child it gives -1.
int InterviewPages::provinceSlot() const {
  // Both the placeholder and a linked topic page sit right after "I4mn36".
  for (std::size_t i = 0; i + 1 < children.size(); ++i)
    if (children[i]->pageName == "I4mn36") return static_cast<int>(i + 1);
  return -1;
}

InterviewPages* InterviewPages::provinceTopic(std::string_view code) const {
  for (std::size_t i = 0; i < provinceCodes.size() && i < provincePages.size(); ++i)
    if (provinceCodes[i] == code) return provincePages[i].get();
  return nullptr;
}

bool InterviewPages::linkProvince(std::string_view code) {
  const int slot = provinceSlot();
  if (slot < 0) return false;
  for (std::size_t i = 0; i < provinceCodes.size() && i < provincePages.size(); ++i) {
    // An empty entry is passed over, so the slot is never given a null page.
    if (provinceCodes[i] != code || !provincePages[i]) continue;
    // A topic page replaced here lives on through provincePages and can be linked again.
    children[slot] = provincePages[i];
    children[slot]->currIndex = slot;
    return true;
  }
  return false;
}

std::string InterviewPages::goPage(std::string_view form) const {
  const auto it = goPageName.find(form);
  return it == goPageName.end() ? std::string() : it->second;
}

bool InterviewPages::setShowed(std::string_view name) {
  InterviewPages* p = findPage2(name);
  if (!p) return false;
  p->showed = true;
  return true;
}

bool InterviewPages::getShowed(std::string_view name) const {
  const InterviewPages* p = findPage2(name);
  // An unknown page reads as not shown.
  return p && p->showed;
}

void setInterviewTreeBuilder(InterviewTreeBuilder build) { builder() = build; }

void buildInterviewTrees(InterviewFlags& flags, InterviewPages& pages) {
  if (builder()) builder()(flags, pages);
}

}  // namespace qbl
