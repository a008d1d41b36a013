#include "interview/flags.h"

#include "interview/flagrows.h"

namespace qbl {

void init_flags(InterviewFlags& root) {
  // Rows list a parent before its children, so each parent is already here.
  for (const FlagRow& r : kFlags) {
    InterviewFlags* parentNode = r.parent.empty() ? &root : root.find(r.parent);
    if (!parentNode) continue;
    parentNode->addChild(std::string(r.name)).pageName = r.page;
  }
}

namespace {
// Every new return gets its trees from these rows.
const bool kTreesRegistered = (setInterviewTreeBuilder([](InterviewFlags& flags, InterviewPages& pages) {
                                 init_flags(flags);
                                 init_pages(pages);
                               }),
                               true);
}  // namespace

}  // namespace qbl
