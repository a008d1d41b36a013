// One person's tree of interview pages as built from the page rows.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interview/flags.h"

namespace qbl {
namespace {

// Builds a fresh page tree for every test and checks it against fixed name lists, counts and the
// page rows themselves. The root holds its pages as children, while the province subtrees wait in
// provincePages until linkProvince puts one of them into the slot at index 20. Until then a walk
// or findPage2 from the root meets no province page, so the tests reach those through
// provinceTopic. Since each test has a Tree of its own, marks and links set in one cannot leak
// into another.
struct Tree {
  InterviewPages root;
  Tree() { init_pages(root); }
};

std::vector<std::string> names(const InterviewPages& node) {
  std::vector<std::string> out;
  for (const auto& c : node.children) out.push_back(c->pageName);
  return out;
}

// Visits parents before their children, in sibling order. The node passed in is not itself
// reported: its children are level 1, so walk(root, 4) covers levels 1 to 4 and a subtree count
// must add its top page separately.
void walk(const InterviewPages& node, int depth, const std::function<void(const InterviewPages&, int)>& fn,
          int level = 1) {
  if (depth == 0) return;
  for (const auto& c : node.children) {
    fn(*c, level);
    walk(*c, depth - 1, fn, level + 1);
  }
}

// The root, the walk's province slot and the eight closing pages.
TEST(InterviewPageTree, RootHoldsTwentyNinePagesWithTheSlotAtTwenty) {
  Tree t;
  const std::vector<std::string> expected = {
      "I1mn1", "I1mn2",  "I2mn1",  "I3mn003", "I3mn001", "I3mn002", "I3mn01", "I3mn02", "I3mn11", "I3mn21",
      "I3mn24", "I3mn28", "I3mn31", "I3mn50",  "I4mn01",  "I4mn20",  "I4mn1",  "I4mn30", "I4mn35", "I4mn36",
      "",      "I5mn1",  "I5mn10", "I5mn11",  "I6mn1",   "I6mn4",   "I6mn5",  "I6mn2",  "I6mn3"};
  // The order matters as much as the names: 20 pages, the unnamed slot at index 20, then 8 closing
  // pages make 29.
  EXPECT_EQ(names(t.root), expected);
  // Fatal on failure, because the next line indexes children with the literal 20 and operator[]
  // does not check bounds.
  ASSERT_EQ(t.root.provinceSlot(), 20);
  const InterviewPages& slot = *t.root.children[20];
  EXPECT_EQ(slot.title, "Empty");
  EXPECT_TRUE(slot.spousePage);
  EXPECT_TRUE(slot.condition_show);
  EXPECT_TRUE(t.root.title.empty());
  EXPECT_TRUE(t.root.pageName.empty());
  for (std::size_t i = 0; i < t.root.children.size(); ++i) {
    SCOPED_TRACE(t.root.children[i]->pageName);
    // currIndex is the position among siblings, and parent is compared by address, so the nodes
    // must point at this very root.
    EXPECT_EQ(t.root.children[i]->currIndex, static_cast<int>(i));
    EXPECT_EQ(t.root.children[i]->parent, &t.root);
  }
}

TEST(InterviewPageTree, StartsOnTheFirstPageWithOnlyIdentificationVisited) {
  Tree t;
  ASSERT_NE(t.root.currPage, nullptr);
  EXPECT_EQ(t.root.currPage->pageName, "I1mn1");
  std::vector<std::string> visited;
  walk(t.root, 4, [&](const InterviewPages& p, int) {
    // Being the current page does not count as a visit: I1mn1 is current, yet only I2mn1 carries
    // the mark.
    if (p.showed) visited.push_back(p.pageName);
    EXPECT_FALSE(p.lastInChildren);
  });
  // The unlinked province subtrees need a walk of their own, as the one above cannot reach them.
  for (const auto& topic : t.root.provincePages)
    walk(*topic, 3, [&](const InterviewPages& p, int) { EXPECT_FALSE(p.showed) << p.pageName; });
  EXPECT_EQ(visited, std::vector<std::string>{"I2mn1"});
}

TEST(InterviewPageTree, FederalPagesStandAtTheirLevels) {
  Tree t;
  // Indexed directly by level, so entry 0 stays unused and the walk's depth of 4 keeps the index
  // in range.
  int perLevel[5] = {};
  std::vector<std::string> levelFour;
  // The closing pages are not federal; the slot is.
  walk(t.root, 4, [&](const InterviewPages& p, int level) {
    // rfind with position 0 can match only at the start, which makes it a prefix test. The return
    // skips this one node; walk still goes on to its children.
    if (p.pageName.rfind("I5", 0) == 0 || p.pageName.rfind("I6", 0) == 0) return;
    ++perLevel[level];
    if (level == 4) levelFour.push_back(p.pageName);
  });
  // 29 top pages less the 8 closing ones, with the slot counted.
  EXPECT_EQ(perLevel[1], 21);
  EXPECT_EQ(perLevel[2], 86);
  EXPECT_EQ(perLevel[3], 85);
  EXPECT_EQ(perLevel[4], 5);
  EXPECT_EQ(levelFour, (std::vector<std::string>{"I3mn112", "I3mn116", "I3mn118", "I3mn303", "I3mn305"}));
  EXPECT_EQ(names(*t.root.child("I2mn1")), (std::vector<std::string>{"I2mn4", "I2mn2", "I2mn5", "I2mn3"}));
  EXPECT_EQ(names(*t.root.findPage2("I2mn4")), std::vector<std::string>{"I2mn41"});
}

TEST(InterviewPageTree, FederalMarksAddUp) {
  Tree t;
  struct Count {
    const char* mark;
    // A pointer to member lets one loop count nine different marks; p.*c.field reads the chosen
    // one from each page.
    bool InterviewPages::*field;
    int expected;
  } counts[] = {
      {"S", &InterviewPages::spousePage, 105},   {"M", &InterviewPages::multiCopy, 20},
      {"F", &InterviewPages::fixFormIndex, 74},  {"C", &InterviewPages::condition_show, 157},
      {"K", &InterviewPages::childForm, 12},     {"B", &InterviewPages::bothTaxPayers, 12},
      {"N", &InterviewPages::noJump, 74},        {"D", &InterviewPages::dynamic, 11},
      {"Q", &InterviewPages::QJreRun, 2},
  };
  for (const Count& c : counts) {
    SCOPED_TRACE(c.mark);
    int n = 0;
    walk(t.root, 4, [&](const InterviewPages& p, int) {
      const bool closing = p.pageName.rfind("I5", 0) == 0 || p.pageName.rfind("I6", 0) == 0;
      // The slot is counted here too and has spousePage and condition_show set, so it is one of
      // the 105 and one of the 157.
      if (!closing && p.*c.field) ++n;
    });
    EXPECT_EQ(n, c.expected);
  }
  walk(t.root, 4, [&](const InterviewPages& p, int) {
    SCOPED_TRACE(p.pageName);
    // The two marks must go together on every page, closing pages included, which is why F and N
    // both total 74.
    EXPECT_EQ(p.fixFormIndex, p.noJump);
    EXPECT_EQ(p.childFormNum, p.childForm ? 1 : 0);
  });
}

TEST(InterviewPageTree, ProvinceSubtreesHaveTheirSizesAndPositions) {
  Tree t;
  const struct {
    const char* code;
    int pages;
  } sizes[] = {{"AB", 5},  {"BC", 17}, {"MB", 22}, {"NB", 7}, {"NL", 10}, {"NS", 9}, {"NT", 5},
               {"NU", 7},  {"ON", 10}, {"PE", 7},  {"QC", 3}, {"SK", 11}, {"YT", 7}};
  int total = 0;
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.code);
    const InterviewPages* topic = t.root.provinceTopic(s.code);
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->pageName, std::string("I4mn40") + s.code);
    EXPECT_EQ(topic->parent, &t.root);
    // An unlinked topic has index 0; linking changes it to the slot's index.
    EXPECT_EQ(topic->currIndex, 0);
    EXPECT_TRUE(topic->bothTaxPayers);
    EXPECT_FALSE(topic->spousePage);
    // Starts at 1 for the topic itself, which walk does not report. AB gives 1 + 4 = 5.
    int n = 1;
    walk(*topic, 3, [&](const InterviewPages&, int) { ++n; });
    EXPECT_EQ(n, s.pages);
    total += n;
    // A subtree is never in the walk before it is linked.
    EXPECT_EQ(t.root.findPage2(topic->pageName), nullptr);
  }
  EXPECT_EQ(total, 120);
  // An unknown code gives null, which callers must check before they use the result.
  EXPECT_EQ(t.root.provinceTopic("XX"), nullptr);

  EXPECT_EQ(names(*t.root.provinceTopic("AB")),
            (std::vector<std::string>{"I4mn41AB", "I4mn42AB", "I4mn43AB", "I4mn50AB"}));
  EXPECT_EQ(t.root.provinceTopic("MB")->children.front()->pageName, "I4mn59MB");
  EXPECT_EQ(t.root.provinceTopic("QC")->findPage2("I4mn50QC"), nullptr);
  const InterviewPages* bc = t.root.provinceTopic("BC");
  // Indexes count within one parent: I4mn51BC is the tenth child of its parent, and I4mn52BC is
  // the first one below I4mn51BC.
  EXPECT_EQ(bc->findPage2("I4mn51BC")->currIndex, 9);
  EXPECT_EQ(bc->findPage2("I4mn52BC")->currIndex, 0);
  EXPECT_EQ(bc->findPage2("I4mn52BC")->parent, bc->findPage2("I4mn51BC"));
  EXPECT_EQ(t.root.provinceTopic("ON")->findPage2("I4mn50ON")->title, "Ontario  Tax and Credits Summary");
}

TEST(InterviewPageTree, SummaryPagesOfSixJurisdictionsWaitForTheirCondition) {
  Tree t;
  const std::set<std::string> conditional = {"MB", "NS", "NT", "NU", "ON", "YT"};
  for (const ProvincePages& p : kProvincePages) {
    SCOPED_TRACE(std::string(p.code));
    const InterviewPages* summary = t.root.provinceTopic(p.code)->findPage2("I4mn50" + std::string(p.code));
    // Quebec's subtree has no summary page, so its lookup gives null and must be skipped before
    // the assertion.
    if (p.code == "QC") continue;
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->dynamic);
    EXPECT_TRUE(summary->spousePage);
    // True for the six codes in the set and false for AB, BC, NB, NL, PE and SK, so a condition
    // added or lost on either side fails.
    EXPECT_EQ(summary->condition_show, conditional.count(std::string(p.code)) == 1);
  }
  for (const char* always : {"I4mn45NL", "I4mn44NT", "I4mn49ON"}) {
    SCOPED_TRACE(always);
    // The province code follows the first six characters: "I4mn45NL" gives "NL".
    const InterviewPages* p = t.root.provinceTopic(std::string_view(always).substr(6))->findPage2(always);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->spousePage);
    EXPECT_FALSE(p->condition_show);
  }
  const InterviewPages* thanks = t.root.child("I6mn3");
  EXPECT_TRUE(thanks->multiCopy);
  EXPECT_TRUE(thanks->children.empty());
}

// Every row becomes exactly one node, with the row's values, under the row's parent.
TEST(InterviewPageTree, EveryPageRowIsANodeOfTheTree) {
  Tree t;
  std::set<std::string> seen;
  int rows = 0;
  forEachPageRow([&](const PageRow& r) {
    // A row without a name cannot be looked up and is left out of the total. The return ends only
    // this call, and the next row follows.
    if (r.name.empty()) return;
    ++rows;
    SCOPED_TRACE(std::string(r.name));
    // insert reports false in second when the name is already in the set.
    EXPECT_TRUE(seen.insert(std::string(r.name)).second) << "page named twice";
    const InterviewPages* node = t.root.findPage2(r.name);
    // Not found from the root means a province page, whose last two characters are the code:
    // "I4mn42AB" is looked up under "AB".
    if (!node) {
      const InterviewPages* topic = t.root.provinceTopic(r.name.substr(r.name.size() - 2));
      ASSERT_NE(topic, nullptr);
      // The row may be the topic page itself, so its own name is compared before the pages below
      // it are searched.
      node = topic->pageName == r.name ? topic : topic->findPage2(r.name);
    }
    // A fatal failure inside the lambda leaves only the lambda, so the remaining rows are still
    // checked.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->title, r.title);
    EXPECT_EQ(node->formName, r.form);
    // For a top page the parent is the root, whose name is empty, so the row's parent must be
    // empty as well.
    EXPECT_EQ(node->parent->pageName, r.parent);
    EXPECT_EQ(node->spousePage, r.has(kSpouse));
    EXPECT_EQ(node->multiCopy, r.has(kMultiCopy));
    EXPECT_EQ(node->condition_show, r.has(kCondition));
    EXPECT_EQ(node->dynamic, r.has(kDynamic));
  });
  // Agrees with the counts above: 197 federal nodes less the unnamed slot, 8 closing pages and 120
  // province pages make 324.
  EXPECT_EQ(rows, 324);
  // The 11 dynamic federal pages and the 12 province summaries make up this number.
  EXPECT_EQ(countPageRows(kDynamic), 23);
}

TEST(InterviewPageTree, PagesFormsAreFormsOfTheFormList) {
  std::ifstream in(std::string(QBL_SOURCE_DATA_DIR) + "/config/form.lst");
  ASSERT_TRUE(in);
  std::set<std::string> forms;
  // The form name is the text before the first space. On a line without a space find gives npos,
  // and substr then takes the whole line.
  for (std::string line; std::getline(in, line);) forms.insert(line.substr(0, line.find(' ')));
  forEachPageRow([&](const PageRow& r) {
    if (!r.form.empty()) EXPECT_EQ(forms.count(std::string(r.form)), 1u) << r.name << " " << r.form;
  });
  for (const GoPage& g : kGoPages) EXPECT_EQ(forms.count(std::string(g.form)), 1u) << g.form;
}

TEST(InterviewPageTree, GoPagesNameTheDetailPageOfOneCopy) {
  Tree t;
  EXPECT_EQ(t.root.goPageName.size(), 20u);
  EXPECT_EQ(t.root.goPage("T2125"), "I3mn022");
  EXPECT_EQ(t.root.goPage("S3"), "I3mn112");
  // A form without an entry gives an empty name, not an error.
  EXPECT_EQ(t.root.goPage("T4"), "");
  for (const auto& [form, page] : t.root.goPageName) {
    SCOPED_TRACE(form);
    const InterviewPages* p = t.root.findPage2(page);
    // The province subtrees are searched only while nothing has been found, so a hit in the
    // federal pages stands.
    for (const auto& topic : t.root.provincePages)
      if (!p) p = topic->findPage2(page);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->fixFormIndex);
    EXPECT_TRUE(p->noJump);
  }
}

TEST(InterviewPageTree, LinkingPutsTheTopicPageIntoTheSlot) {
  Tree t;
  // A refused link returns false and leaves the slot as it was, whether it is still empty, as
  // here, or already holds a province, as further down.
  EXPECT_FALSE(t.root.linkProvince("XX"));
  EXPECT_EQ(t.root.children[20]->title, "Empty");
  ASSERT_TRUE(t.root.linkProvince("ON"));
  // The slot holds the topic node itself, not a copy, so a mark set through either path shows in
  // both.
  EXPECT_EQ(t.root.children[20].get(), t.root.provinceTopic("ON"));
  EXPECT_EQ(t.root.children[20]->currIndex, 20);
  EXPECT_EQ(t.root.findPage2("I4mn43ON")->parent->pageName, "I4mn40ON");
  // The name of the slot's key still finds the credit page below "I4mn20".
  EXPECT_EQ(t.root.findPage2("I4mn40")->parent->pageName, "I4mn20");
  EXPECT_FALSE(t.root.linkProvince("ZZ"));
  EXPECT_EQ(t.root.children[20]->pageName, "I4mn40ON");
  ASSERT_TRUE(t.root.linkProvince("BC"));
  EXPECT_EQ(t.root.children[20]->pageName, "I4mn40BC");
  // Only one province is linked at a time. Linking BC takes the Ontario pages out of reach of a
  // search from the root.
  EXPECT_EQ(t.root.findPage2("I4mn43ON"), nullptr);
}

TEST(InterviewPageTree, ClearAllClearsTheLinkedPagesOnly) {
  Tree t;
  // AB is never linked in this test, so its mark must outlive clearAll.
  t.root.provinceTopic("AB")->findPage2("I4mn42AB")->showed = true;
  ASSERT_TRUE(t.root.linkProvince("ON"));
  t.root.findPage2("I4mn43ON")->showed = true;
  t.root.findPage2("I3mn112")->showed = true;
  InterviewPages* current = t.root.findPage2("I3mn21");
  t.root.currPage = current;
  t.root.clearAll();
  int visited = 0;
  // Adding the bool counts the marked pages. The expected 0 also covers I2mn1, which starts out
  // marked.
  walk(t.root, 4, [&](const InterviewPages& p, int) { visited += p.showed; });
  EXPECT_EQ(visited, 0);
  EXPECT_TRUE(t.root.provinceTopic("AB")->findPage2("I4mn42AB")->showed);
  // clearAll resets marks only; the current page and the linked province stay.
  EXPECT_EQ(t.root.currPage, current);
  EXPECT_EQ(t.root.children[20]->pageName, "I4mn40ON");
}

TEST(InterviewPageTree, EachNodeOwnsItsFormName) {
  Tree a;
  Tree b;
  // The change must stay in this one node: the other tree, a neighbouring page with the same form
  // and the page row all keep T2125.
  a.root.findPage2("I3mn022")->formName = "T2042";
  EXPECT_EQ(b.root.findPage2("I3mn022")->formName, "T2125");
  EXPECT_EQ(a.root.findPage2("I3mn023")->formName, "T2125");
  EXPECT_EQ(findPageRow("I3mn022")->form, "T2125");
}

}  // namespace
}  // namespace qbl
