// The quick-jump outline of the visited pages and the jump from one of its lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "interview/callbacks.h"
#include "interview/flags.h"
#include "interview/quickjump.h"
#include "platform/headless.h"
#include "interview_fixture.h"

namespace qbl {
namespace {

// Marks pages as visited in the two persons' trees, builds the outline from those marks, and
// checks which lines appear, where they stand and what a jump does. jumplist1 rebuilds the whole
// outline, so marks, province and taxpayerNumber must be set before it; add_point then inserts a
// single line into the existing outline. Return 0 is the taxpayer and 1 the spouse, whose marks
// count only when taxpayerNumber is 2. A jump shows its effects in the engine, in the panel state
// and, in order, in host.calls.
struct QuickJumpTest : InterviewFixture {
  QuickJumpOutline outline;

  void SetUp() override {
    InterviewFixture::SetUp();
    e->currProvince = "ON";
  }

  InterviewPages& tree(int ret) { return e->tp(ret).interviewPages; }
  void visit(int ret, const char* page) {
    // Finds only what hangs in the tree, so a province page needs link first. The assertion ends
    // this helper, not the test that called it.
    InterviewPages* p = tree(ret).findPage2(page);
    ASSERT_NE(p, nullptr) << page;
    p->showed = true;
  }
  // Each person's tree has a slot of its own, so both must be linked.
  void link(const char* code) {
    ASSERT_TRUE(tree(0).linkProvince(code));
    ASSERT_TRUE(tree(1).linkProvince(code));
  }
  static std::vector<std::string> names(const QuickJumpPages& line) {
    std::vector<std::string> out;
    for (const auto& c : line.children) out.push_back(c->pageName);
    return out;
  }
  // Counts all lines below the given one but not that line itself.
  int lineCount(const QuickJumpPages& line) const {
    int n = 0;
    for (const auto& c : line.children) n += 1 + lineCount(*c);
    return n;
  }
};

TEST_F(QuickJumpTest, AtStartUpTheOutlineListsTheIntroductionAndIdentification) {
  outline.jumplist1(*cb);
  const QuickJumpPages& root = outline.root();
  EXPECT_EQ(root.text(), "Interview Pages (visited)");
  EXPECT_EQ(names(root), (std::vector<std::string>{"I1mn2", "I2mn1"}));
  EXPECT_EQ(root.children[0]->text(), "Introduction");
  EXPECT_TRUE(root.children[1]->children.empty());
  // Guards the index below: size() is unsigned, and size() - 2 would wrap around with fewer than
  // two messages.
  ASSERT_GE(platform.statuses.size(), 2u);
  EXPECT_EQ(platform.statuses[platform.statuses.size() - 2], "Generating Interview page list...");
  // The empty message takes the progress text away once the outline is built.
  EXPECT_EQ(platform.statuses.back(), "");

  // Their visited pages below them; "I1mn2" is listed whatever its marks.
  tree(0).findPage2("I2mn1")->showed = false;
  visit(0, "I2mn3");
  visit(0, "I3mn001");
  outline.jumplist1(*cb);
  // I2mn1 keeps its line although its own mark was just removed, and its visited page I2mn3 stands
  // below it.
  EXPECT_EQ(names(outline.root()), (std::vector<std::string>{"I1mn2", "I2mn1", "I3mn001"}));
  EXPECT_EQ(names(*outline.root().children[1]), std::vector<std::string>{"I2mn3"});
}

TEST_F(QuickJumpTest, AJointReturnListsASpouseOnlyPageAndTheJumpSwitchesToTheSpouse) {
  visit(1, "I3mn003");
  outline.jumplist1(*cb);
  EXPECT_EQ(outline.root().findPage("I3mn003"), nullptr) << "single return: the spouse's marks do not count";

  // The marks are unchanged; making the return joint and rebuilding is enough to bring the
  // spouse's page in.
  e->taxpayerNumber = 2;
  outline.jumplist1(*cb);
  ASSERT_NE(outline.root().findPage("I3mn003"), nullptr);

  // These start values differ from what the jump must leave behind, so the checks below prove that
  // it resets them.
  e->currFormIndex = 3;
  host.panel.interviewFormIndex = 2;
  host.panel.loadByGo = true;
  host.panel.noEditReload = true;
  EXPECT_EQ(outline.jump(*cb, "I3mn003"), QuickJump::Jumped);
  EXPECT_EQ(e->currTaxpayer, 1);
  // The order counts: the return is switched before the form list and outline are renewed, and the
  // page loads last. The host numbers returns from 1, so "return 2" goes with currTaxpayer 1.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"closeReview", "return 2", "generateFormList", "reloadQuickJump",
                                                  "loadPage1 I3mn003"}));
  EXPECT_EQ(tree(1).currPage, tree(1).findPage2("I3mn003"));
  // Each person keeps a current page, and the jump moves only the spouse's.
  EXPECT_EQ(tree(0).currPage->pageName, "I1mn1");
  EXPECT_EQ(e->currFormIndex, 0);
  EXPECT_EQ(host.panel.interviewFormIndex, 0);
  EXPECT_TRUE(host.panel.loadByNavigate);
  EXPECT_FALSE(host.panel.loadByGo);
  EXPECT_FALSE(host.panel.noEditReload);

  // A page the taxpayer visited brings the taxpayer back.
  host.calls.clear();
  // The taxpayer's mark decides here, even though the spouse's return is the one being shown.
  EXPECT_EQ(outline.jump(*cb, "I2mn1"), QuickJump::Jumped);
  EXPECT_EQ(e->currTaxpayer, 0);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"closeReview", "return 1", "generateFormList", "reloadQuickJump",
                                                  "loadPage1 I2mn1"}));
}

TEST_F(QuickJumpTest, ProvincePagesAreListedOnlyForTheProvinceOfResidence) {
  // Linking comes first because visit can find only linked province pages.
  link("AB");
  visit(0, "I4mn40AB");
  visit(0, "I4mn42AB");
  struct Case {
    const char* province;
    bool listed;
  } cases[] = {{"ON", false}, {"AB", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.province);
    // Marks and link stay the same in both cases, so the province of residence alone decides. With
    // ON, the linked and visited AB pages remain hidden.
    e->currProvince = c.province;
    outline.jumplist1(*cb);
    const QuickJumpPages* topic = outline.root().findPage("I4mn40AB");
    EXPECT_EQ(topic != nullptr, c.listed);
    EXPECT_EQ(outline.root().findPage("I4mn42AB") != nullptr, c.listed);
    if (topic) EXPECT_EQ(names(*topic), std::vector<std::string>{"I4mn42AB"});
  }
}

TEST_F(QuickJumpTest, TheProvinceSlotIsNeverListed) {
  InterviewPages& slot = *tree(0).children[static_cast<std::size_t>(tree(0).provinceSlot())];
  ASSERT_TRUE(slot.pageName.empty());
  // Even a marked slot gets no line while it is unnamed. Its neighbours at index 19 and 21, I4mn36
  // and I5mn1, are visited to show that the pages around it are still listed.
  slot.showed = true;
  visit(0, "I4mn36");
  visit(0, "I5mn1");
  outline.jumplist1(*cb);
  EXPECT_EQ(names(outline.root()), (std::vector<std::string>{"I1mn2", "I2mn1", "I4mn36", "I5mn1"}));
}

TEST_F(QuickJumpTest, ANoJumpLineIsGreyAndDoesNotJump) {
  link("BC");
  e->currProvince = "BC";
  for (const char* p : {"I4mn40BC", "I4mn51BC", "I4mn52BC"}) visit(0, p);
  e->taxpayerNumber = 2;
  // The taxpayer visited the page but the spouse is current, so a jump that went through would
  // show up as a switch back to 0.
  e->currTaxpayer = 1;
  outline.jumplist1(*cb);
  const QuickJumpPages* line = outline.root().findPage("I4mn52BC");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->grey());
  EXPECT_EQ(line->toolTip(), "British Columbia Training Tax Credit (Employers) Details");
  // Grey belongs to the single line; the parent of a grey line can still be jumped to.
  EXPECT_FALSE(outline.root().findPage("I4mn51BC")->grey());

  InterviewPages* before = tree(1).currPage;
  EXPECT_EQ(outline.jump(*cb, "I4mn52BC"), QuickJump::NotJumped);
  // The review closes before the no-jump mark is honoured, so this one call is expected even
  // though nothing else happens.
  EXPECT_EQ(host.calls, std::vector<std::string>{"closeReview"});
  EXPECT_EQ(e->currTaxpayer, 1);
  EXPECT_EQ(tree(1).currPage, before);
}

TEST_F(QuickJumpTest, APageWhoseParentIsNotListedGoesUnderTheNearestListedPageAbove) {
  visit(0, "I3mn01");
  visit(0, "I3mn2");  // below "I3mn1", which was not visited
  outline.jumplist1(*cb);
  const QuickJumpPages* topics = outline.root().findPage("I3mn01");
  ASSERT_NE(topics, nullptr);
  // I3mn1 has no line, so the search climbs one step further, to I3mn01.
  EXPECT_EQ(names(*topics), std::vector<std::string>{"I3mn2"});

  // Shown later, the same page lands in the same place.
  tree(0).findPage2("I3mn2")->showed = false;
  outline.jumplist1(*cb);
  // Works without the page being marked: add_point goes by the name it is given.
  outline.add_point(*cb, "I3mn2");
  EXPECT_EQ(names(*outline.root().findPage("I3mn01")), std::vector<std::string>{"I3mn2"});
  // Below a level-1 page the outline does not list, nothing is added.
  outline.add_point(*cb, "I3mn22");
  EXPECT_EQ(outline.root().findPage("I3mn22"), nullptr);
}

TEST_F(QuickJumpTest, TheTopLineAndARefusedFieldDoNotJump) {
  outline.jumplist1(*cb);
  // The top line has no page name. The jump ends before it touches the host, so not even the
  // review is closed.
  EXPECT_EQ(outline.jump(*cb, ""), QuickJump::NoPage);
  EXPECT_TRUE(host.calls.empty());

  e->validationError = true;
  EXPECT_EQ(outline.jump(*cb, "I2mn1"), QuickJump::Refused);
  // A field that failed validation gets the focus back, and the review stays open because the
  // check comes before closing it.
  EXPECT_EQ(host.calls, std::vector<std::string>{"refocus"});
  EXPECT_EQ(tree(0).currPage->pageName, "I1mn1");
}

TEST_F(QuickJumpTest, AddPointPlacesANewLineBesideItsListedSiblingsOnce) {
  visit(0, "I2mn4");
  visit(0, "I2mn3");
  outline.jumplist1(*cb);
  // The reference stays usable across add_point, which changes the outline in place, but not
  // across jumplist1, which makes new lines. The later check therefore looks I2mn1 up again.
  const QuickJumpPages& identification = *outline.root().findPage("I2mn1");
  ASSERT_EQ(names(identification), (std::vector<std::string>{"I2mn4", "I2mn3"}));

  // I2mn2 comes after I2mn4 in the tree, I2mn5 right before I2mn3.
  visit(0, "I2mn2");
  outline.add_point(*cb, "I2mn2");
  // The tree order is I2mn4, I2mn2, I2mn5, I2mn3, so the new line belongs between the two listed
  // ones.
  EXPECT_EQ(names(identification), (std::vector<std::string>{"I2mn4", "I2mn2", "I2mn3"}));
  const int lines = lineCount(outline.root());
  outline.add_point(*cb, "I2mn2");
  // Adding a page that already has a line changes nothing.
  EXPECT_EQ(lineCount(outline.root()), lines);

  tree(0).findPage2("I2mn4")->showed = false;
  tree(0).findPage2("I2mn2")->showed = false;
  outline.jumplist1(*cb);
  outline.add_point(*cb, "I2mn5");
  // No earlier sibling is listed now, so I2mn5 goes directly before I2mn3, the next one in tree
  // order.
  EXPECT_EQ(names(*outline.root().findPage("I2mn1")), (std::vector<std::string>{"I2mn5", "I2mn3"}));

  // A page of level 1 goes among the top lines.
  visit(0, "I3mn003");
  outline.add_point(*cb, "I3mn003");
  EXPECT_EQ(names(outline.root()), (std::vector<std::string>{"I1mn2", "I2mn1", "I3mn003"}));
  // An unknown name is ignored and leaves the outline unchanged.
  outline.add_point(*cb, "no such page");
  EXPECT_EQ(names(outline.root()), (std::vector<std::string>{"I1mn2", "I2mn1", "I3mn003"}));
}

TEST_F(QuickJumpTest, AJointReturnPlacesAPageAfterASiblingOnlyTheSpouseVisited) {
  e->taxpayerNumber = 2;
  visit(1, "I2mn4");
  visit(0, "I2mn3");
  outline.jumplist1(*cb);
  // The lines merge both persons' marks in tree order: I2mn4 comes from the spouse, I2mn3 from the
  // taxpayer.
  ASSERT_EQ(names(*outline.root().findPage("I2mn1")), (std::vector<std::string>{"I2mn4", "I2mn3"}));
  outline.add_point(*cb, "I2mn5");
  EXPECT_EQ(names(*outline.root().findPage("I2mn1")), (std::vector<std::string>{"I2mn4", "I2mn5", "I2mn3"}));
}

TEST_F(QuickJumpTest, ARebuildDropsTheLinesOfThePreviousOutline) {
  outline.jumplist1(*cb);
  // The page is not marked as visited, so this line exists only in the outline and the next
  // rebuild has nothing to make it from.
  outline.add_point(*cb, "I3mn001");
  ASSERT_NE(outline.root().findPage("I3mn001"), nullptr);
  const QuickJumpPages* oldRoot = &outline.root();
  outline.jumplist1(*cb);
  EXPECT_EQ(outline.root().findPage("I3mn001"), nullptr);
  // Only the addresses are compared; the old root must not be read after a rebuild.
  EXPECT_NE(&outline.root(), oldRoot);
  EXPECT_EQ(lineCount(outline.root()), 2);
}

}  // namespace
}  // namespace qbl
