#include "interview/flags.h"

#include "interview/flagrows.h"

namespace qbl {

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

void InterviewFlags::init_flags() {
  // Rows list a parent before its children, so each parent is already here.
  for (const FlagRow& r : kFlags) {
    InterviewFlags* parentNode = r.parent.empty() ? this : find(r.parent);
    if (!parentNode) continue;
    parentNode->addChild(std::string(r.name)).pageName = r.page;
  }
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

}  // namespace qbl
