// One person's tree of topic flags, and the flags the pages read.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "interview/flagrows.h"
#include "interview/flags.h"

namespace qbl {
namespace {

// One person's tree, filled in place. The top-level flags keep a pointer to root as their parent,
// so the tree has to stay where it was built; a copied or moved root would leave them pointing at
// the old one.
struct Flags {
  InterviewFlags root;
  Flags() { init_flags(root); }
};

TEST(InterviewFlagTree, HoldsOneHundredFiftyFourThirtyTwoAndFiveFlags) {
  Flags f;
  // Indexed by depth from 1 to 3; entry 0 stays unused because the root itself is not counted.
  int perLevel[4] = {};
  std::set<std::string> withPage;
  std::set<std::string> names;
  for (const auto& a : f.root.children) {
    ++perLevel[1];
    names.insert(a->flagName);
    if (!a->pageName.empty()) withPage.insert(a->flagName + " " + a->pageName);
    EXPECT_EQ(a->parent, &f.root);
    for (const auto& b : a->children) {
      ++perLevel[2];
      names.insert(b->flagName);
      if (!b->pageName.empty()) withPage.insert(b->flagName + " " + b->pageName);
      for (const auto& c : b->children) {
        ++perLevel[3];
        names.insert(c->flagName);
        EXPECT_TRUE(c->children.empty());
        // Only CapitalGains has a third level, and the line before checks that nothing lies below
        // it.
        EXPECT_EQ(b->flagName, "CapitalGains");
      }
    }
  }
  EXPECT_EQ(perLevel[1], 154);
  EXPECT_EQ(perLevel[2], 32);
  EXPECT_EQ(perLevel[3], 5);
  // 154 + 32 + 5 = 191, so a set of that size proves that no name occurs twice. Looking a flag up
  // by name alone depends on this.
  EXPECT_EQ(names.size(), 191u);
  EXPECT_EQ(withPage, (std::set<std::string>{"Employement I3mn01", "ClergyResidenceDeduction I3mn3",
                                             "EmploymentExpenses I3mn1"}));
  const struct {
    const char* parent;
    std::size_t children;
  } parents[] = {{"Employement", 8}, {"Self-employement", 7}, {"Investment", 7},
                 {"RRSP", 6},        {"childCare", 3},        {"foreign", 1}};
  for (const auto& p : parents) EXPECT_EQ(f.root.child(p.parent)->children.size(), p.children) << p.parent;
}

// Names must match in full and in case: "capitalgift" and the prefix "Capital" find nothing, and
// neither does an empty name.
TEST(InterviewFlagTree, StartsClearAndFindsExactNamesOnly) {
  Flags f;
  const struct {
    const char* name;
    bool found;
  } cases[] = {{"Professional", true},  {"CapitalGift", true},   {"spouse_together", true},
               {"supportPayments", true}, {"supportPayment", true}, {"capitalgift", false},
               {"Capital", false},       {"Employment", false},   {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const InterviewFlags* node = f.root.find(c.name);
    EXPECT_EQ(node != nullptr, c.found);
    if (!node) continue;
    EXPECT_EQ(node->flagName, c.name);
    EXPECT_FALSE(node->flag);
    EXPECT_FALSE(node->disabled);
  }
  // One name is a prefix of the other, so a search by prefix could return the same node for both.
  EXPECT_NE(f.root.find("supportPayments"), f.root.find("supportPayment"));
}

TEST(InterviewFlagTree, ClearAllClearsBothMarksOfEveryLevel) {
  Flags f;
  f.root.find("spouse_together")->flag = true;
  f.root.find("spouse_together")->disabled = true;
  f.root.find("Investment")->flag = true;
  f.root.find("Stock")->flag = true;
  f.root.find("Stock")->disabled = true;
  f.root.clearAll();
  // Investment had only its flag set, the other two both marks; afterwards all must be clear.
  for (const char* name : {"spouse_together", "Investment", "Stock"}) {
    EXPECT_FALSE(f.root.find(name)->flag) << name;
    EXPECT_FALSE(f.root.find(name)->disabled) << name;
  }
}

// Guards against state shared between trees, which would let one person's answers appear in the
// other's return.
TEST(InterviewFlagTree, TwoPersonsHaveSeparateTrees) {
  Flags taxpayer;
  Flags spouse;
  taxpayer.root.find("Rental")->flag = true;
  EXPECT_FALSE(spouse.root.find("Rental")->flag);
}

// The pages that read a flag exist, and only pages shown on a condition read one.
TEST(InterviewFlagTree, EveryFlagAPageReadsIsInTheTree) {
  Flags f;
  InterviewPages pages;
  init_pages(pages);
  std::set<std::string> readers;
  for (const FlagRow& r : kFlags) {
    SCOPED_TRACE(std::string(r.name));
    EXPECT_NE(f.root.find(r.name), nullptr);
    // readers is a list of page names in one string. The names are also collected, so that the
    // loop over the provinces can check the opposite direction.
    forEachWord(r.readers, [&](std::string_view page) {
      readers.insert(std::string(page));
      const PageRow* row = findPageRow(page);
      // A failed ASSERT returns from the lambda only: the rest of this page's check is dropped,
      // and the other readers are still visited.
      ASSERT_NE(row, nullptr) << page;
      EXPECT_TRUE(row->has(kCondition)) << page;
    });
    // A flag need not have a page of its own, but a page it names must be in the tree.
    if (!r.page.empty()) EXPECT_NE(pages.findPage2(r.page), nullptr) << r.page;
  }
  // Each jurisdiction's credit pages shown on a condition read one of its flags.
  for (const ProvincePages& p : kProvincePages)
    for (const PageRow& row : p.rows)
      if (row.has(kCondition) && row.name.substr(0, 6) != "I4mn50")
        EXPECT_EQ(readers.count(std::string(row.name)), 1u) << row.name;
  EXPECT_TRUE(readers.count("I3mn119"));
  // Two flags name the same page, so a page may depend on more than one of them.
  EXPECT_TRUE(listHas(findFlagRow("Qualified")->readers, "I3mn119"));
  EXPECT_TRUE(listHas(findFlagRow("CNIL")->readers, "I3mn119"));
}

}  // namespace
}  // namespace qbl
