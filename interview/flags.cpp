#include "interview/flags.h"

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

void InterviewFlags::init_flags() {
  // The topics every return starts with; the interview pages add their own.
  for (const char* name : {"spouse_together", "maritalStatus", "Employement", "Self-employement", "Rental",
                           "Investment"})
    addChild(name);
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
  children.push_back(std::make_unique<InterviewPages>(std::move(name), this));
  return *children.back();
}

void InterviewPages::init_pages() {
  for (const char* name : {"I1mn1", "I1mn2", "I2mn1"}) addChild(name);
}

namespace {
void clearPages(InterviewPages& node, int depth) {
  if (depth == 0) return;
  for (const auto& c : node.children) {
    c->showed = false;
    clearPages(*c, depth - 1);
  }
}
}  // namespace

void InterviewPages::clearAll() { clearPages(*this, 4); }

}  // namespace qbl
