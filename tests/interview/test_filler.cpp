// The plan that fills an interview page after it has loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "interview/callbacks.h"
#include "interview/filler.h"
#include "interview/flags.h"
#include "interview/pagegen.h"
#include "platform/headless.h"
#include "interview_fixture.h"

namespace qbl {
namespace {

// Fills pages from the fixture's callbacks. fill() takes the page's own text, while tests that
// need special markup call fillPage directly. one() fails the test unless exactly one op matches,
// but still returns the first of several, and null only when there is none.
struct FillerTest : InterviewFixture {
  FillPlan fill(const std::string& page) { return fillPage(*cb, page, interview::pageText(page)); }
  const FillOp* one(const FillPlan& p, std::string_view tag, std::string_view id) {
    const auto ops = p.find(tag, id);
    EXPECT_EQ(ops.size(), 1u) << tag << " " << id;
    return ops.empty() ? nullptr : ops.front();
  }
};

// Moves on by one character after a hit, so overlapping hits count, and a hit at the very start
// counts too. "aaaa" holds "aa" three times here, whereas countStr answers 2 because it skips the
// start.
int count(std::string_view text, std::string_view what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(FillerTest, NamesEnterAsTextAndASingleReturnHidesTheSpouseParts) {
  e->setFieldValue("<b>Ann", "first_name", "ID", 0, 0);
  e->setFieldValue("O'Neil & Co", "last_name", "ID", 0, 0);
  const FillPlan p = fill("I3mn001");
  ASSERT_TRUE(p.parsed);
  const FillOp* name = one(p, "span", "couple1");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text, "<b>Ann O'Neil & Co");
  // text and html are optional fields of an op. The name is set as text only, so the markup typed
  // into it stays literal on the page.
  EXPECT_FALSE(name->html);
  EXPECT_EQ(name->style, ";color:#00FF00");
  // With a single return the plan has no op at all for the spouse's name; the link and the table
  // row around it are hidden by style instead.
  EXPECT_TRUE(p.find("span", "couple2").empty());
  EXPECT_EQ(one(p, "a", "couple")->style, ";display:none");
  EXPECT_EQ(one(p, "tr", "second")->style, ";display:none");
  EXPECT_TRUE(p.find("body", "").empty());
  EXPECT_EQ(p.stage, 3);

  const std::string json = p.json();
  EXPECT_NE(json.find(R"({"tag":"span","id":"couple1","text":"\u003cb\u003eAnn O\u0027Neil \u0026 Co","style":";color:#00FF00"})"),
            std::string::npos)
      << json;
  EXPECT_EQ(json.find('<'), std::string::npos);

  // The same callbacks are used again without any rebuild: a fill reads the engine's state at the
  // time of the call.
  e->taxpayerNumber = 2;
  const FillPlan joint = fill("I3mn001");
  const FillOp* spouse = one(joint, "span", "couple2");
  ASSERT_NE(spouse, nullptr);
  EXPECT_EQ(spouse->text, "Taxpayer 2");
  EXPECT_EQ(spouse->style, ";color:#0000FF");
  // Parts that should be visible get no op, which leaves the page's own markup as it is.
  EXPECT_TRUE(joint.find("a", "couple").empty());
  EXPECT_TRUE(joint.find("tr", "second").empty());
}

TEST_F(FillerTest, CheckBoxesFollowTheFlagsOfBothPersons) {
  const std::string page = interview::pageText("I3mn001");
  // Makes sure the shipped page still has the spouse's box, as the expectations below depend on
  // it.
  ASSERT_NE(page.find("id=\"Employement_2\""), std::string::npos);
  e->taxpayerNumber = 2;
  // The suffix picks the person: _1 ticks the box of the first return and leaves the second
  // return's flag clear, as the spouse's op shows.
  e->setFlag("Employement_1", true);
  e->tp(1).interviewFlags("Employement")->disabled = true;
  const FillPlan p = fillPage(*cb, "I3mn001", page);
  const FillOp* mine = one(p, "input", "Employement_1");
  const FillOp* spouse = one(p, "input", "Employement_2");
  ASSERT_TRUE(mine && spouse);
  EXPECT_EQ(mine->checked, true);
  // The op carries an explicit false here, not an unset value, so a box that was disabled or
  // ticked earlier is reset.
  EXPECT_EQ(mine->disabled, false);
  EXPECT_EQ(spouse->checked, false);
  EXPECT_EQ(spouse->disabled, true);
  // One op for every check box of the page.
  int inputs = 0;
  for (const FillOp& op : p.ops) inputs += op.tag == "input";
  EXPECT_EQ(inputs, count(page, "type=\"checkbox\""));
}

TEST_F(FillerTest, TheSpousesPageHasItsBackgroundAndBlueNames) {
  e->taxpayerNumber = 2;
  e->currTaxpayer = 1;
  e->setFieldValue("Bea", "first_name", "ID", 0, 1);
  e->setFieldValue("Lee", "last_name", "ID", 0, 1);
  // The index counts from 0 and the alias on the page from 1, so 2 is shown as "3)".
  host.panel.interviewFormIndex = 2;
  const FillPlan p = fill("I2mn3");
  EXPECT_EQ(one(p, "body", "")->style, ";background:#FFFFC0");
  EXPECT_EQ(one(p, "span", "couple")->text, "Bea Lee");
  EXPECT_EQ(one(p, "span", "couple")->style, ";color:#0000FF");
  const FillOp* alias = one(p, "span", "formAlias");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->text, "(" + e->tp(1).form("ID")->formAlias + "3)");
  EXPECT_EQ(alias->style, ";color:#0000FF");
  EXPECT_EQ(p.stage, 2);
}

// A hand-written page with a real field, two functions that are not registered and a pair of radio
// buttons. The page name passed along with it decides which form the field spans read; under
// I3mn25 that is T1.
constexpr const char* kNamedSpans =
    "<html><body>"
    "<span id=\"showfield_line128\"><b>a</b> text</span>"
    "<span id=\"fieldvalue_line128\">placeholder</span>"
    "<span id=\"showfunction_noSuchShow\"><i>x</i></span>"
    "<span id=\"functionvalue_noSuchValue\">kept</span>"
    "<input type=\"radio\" id=\"AMTYes\"/><input type=\"radio\" id=\"AMTNo\"/>"
    "</body></html>";

TEST_F(FillerTest, FieldSpansHideOnAZeroWholeNumberAndShowTheDisplayText) {
  struct Case {
    const char* entered;
    bool hidden;
    const char* shown;  // nullptr: the placeholder stays
  } cases[] = {
      {"0.00", true, nullptr},
      {"0.75", true, "0.75"},
      {"1234.5", false, "1,234.50"},
      {"-1", false, "-1.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered);
    e->setFieldValue(c.entered, "line128", "T1", 0, 0);
    const FillPlan p = fillPage(*cb, "I3mn25", kNamedSpans);
    const auto hide = p.find("span", "showfield_line128");
    // The test for zero looks at the whole number only: 0.75 counts as 0 and hides the children,
    // although its value span still shows 0.75. -1 is not zero and stays visible.
    EXPECT_EQ(!hide.empty() && hide.front()->hideChildren, c.hidden);
    const auto value = p.find("span", "fieldvalue_line128");
    if (c.shown) {
      ASSERT_EQ(value.size(), 1u);
      EXPECT_EQ(value.front()->text, c.shown);
    } else {
      // A zero amount produces no value op, so the page keeps its placeholder text.
      EXPECT_TRUE(value.empty());
    }
    // An unknown show function answers NO, an unknown value function nothing.
    EXPECT_TRUE(one(p, "span", "showfunction_noSuchShow")->hideChildren);
    EXPECT_TRUE(p.find("span", "functionvalue_noSuchValue").empty());
  }
}

TEST_F(FillerTest, ATextFieldCountsByItsLeadingDigits) {
  const std::string html = "<html><body><span id=\"showfield_first_name\"><b>x</b></span></body></html>";
  struct Case {
    const char* text;
    bool hidden;
  } cases[] = {{" ", true}, {"X", true}, {"12 Main", false}, {"0.9", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    e->setFieldValue(c.text, "first_name", "ID", 0, 0);
    // Checks that the text was stored unchanged, a lone blank included; otherwise the case would
    // test some other input.
    ASSERT_EQ(e->getText("first_name", "ID", 0, 0), c.text);
    const FillPlan p = fillPage(*cb, "I2mn3", html);
    // "12 Main" reads as 12 and is shown. "X" has no leading digits and "0.9" has the whole part
    // 0, so both are hidden.
    EXPECT_EQ(!p.find("span", "showfield_first_name").empty(), c.hidden);
  }
}

TEST_F(FillerTest, RadioButtonsAreOnlyEverChecked) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    e->setFlag("AMT", on);
    const FillPlan p = fillPage(*cb, "I3mn25", kNamedSpans);
    const auto yes = p.find("input", "AMTYes");
    const auto no = p.find("input", "AMTNo");
    // Only the button matching the flag gets an op; the other one is not mentioned in the plan.
    ASSERT_EQ(yes.size() + no.size(), 1u);
    const FillOp* checked = on ? yes.front() : no.front();
    EXPECT_EQ(checked->checked, true);
    // This holds only while the optional is unset. A check box, by contrast, gets an explicit
    // false.
    EXPECT_FALSE(checked->disabled);
  }
}

TEST_F(FillerTest, ASpanNeedingAFormOnAPageWithoutOneIsSkippedAndTheFillGoesOn) {
  const std::string html =
      "<html><body><span id=\"couple\"></span><span id=\"fieldvalue_line128\">x</span>"
      "<span id=\"couple1\"></span><tr id=\"second\"><td/></tr>"
      "<input type=\"checkbox\" id=\"Employement_1\"/></body></html>";
  // A nonzero amount is entered so that the missing value op can only come from the page having no
  // form.
  e->setFieldValue("5", "line128", "T1", 0, 0);
  const FillPlan p = fillPage(*cb, "I3mn001", html);
  EXPECT_TRUE(p.find("span", "fieldvalue_line128").empty());
  EXPECT_EQ(p.find("span", "couple1").size(), 1u);
  EXPECT_EQ(p.find("tr", "second").size(), 1u);
  EXPECT_EQ(p.find("input", "Employement_1").size(), 1u);
  EXPECT_EQ(p.stage, 3);
  // A page no tree holds: the same.
  EXPECT_EQ(fillPage(*cb, "errorNext", html).find("input", "Employement_1").size(), 1u);
  // The stage is read from the page name, and the second character of errorNext is not a digit.
  EXPECT_EQ(fillPage(*cb, "errorNext", html).stage, 0);
}

TEST_F(FillerTest, TheFormListOfT4CopiesIsBuiltWithEscapedValues) {
  const std::string html = "<html><body><ul id=\"form_T4\"></ul><ul id=\"form_T5\"></ul></body></html>";
  EXPECT_TRUE(fillPage(*cb, "I3mn002", html).find("ul", "form_T4").empty()) << "T4 not in use";

  // The first call puts the form into use with one copy and the second adds another, hence the
  // labels (1) and (2).
  e->tp(0).addForm("T4");
  e->tp(0).addForm("T4");
  e->tp(0).form("T4")->formAlias = "T4 <Slip> & Co";
  const FillPlan p = fillPage(*cb, "I3mn002", html);
  const FillOp* list = one(p, "ul", "form_T4");
  ASSERT_NE(list, nullptr);
  const std::string expected =
      "<LI><A href=\"errorNext.htm\" id=\"form_T4\">T4 &lt;Slip&gt; &amp; Co (1)</A>\r\n</li>"
      "<LI><A href=\"errorNext.htm\" id=\"form_T4\">T4 &lt;Slip&gt; &amp; Co (2)</A>\r\n</li><br>";
  // The list is passed as html, so the alias has to be escaped while the list is built; as text it
  // would need no escaping.
  EXPECT_EQ(list->html, expected);
  EXPECT_FALSE(list->text);
  EXPECT_TRUE(p.find("ul", "form_T5").empty());

  // A list naming the form as often as the new one stays; one copy less is replaced.
  EXPECT_TRUE(fillPage(*cb, "I3mn002", "<html><body><ul id=\"form_T4\">" + expected + "</ul></body></html>").ops.empty());
  // The lists are compared by how often they name the form. Each item here names T4 twice, in its
  // id and its label, so the new list counts 4. The one-item list below counts 2 and is replaced.
  EXPECT_TRUE(formListPlan(*cb, "T4", expected).ops.empty());
  const FillPlan refresh = formListPlan(*cb, "T4", "<LI><A id=\"form_T4\">T4 (1)</A></li><br>");
  ASSERT_EQ(refresh.ops.size(), 1u);
  EXPECT_EQ(refresh.ops[0].id, "form_T4");
  EXPECT_EQ(refresh.ops[0].html, expected);
}

TEST_F(FillerTest, FormListsGoAndSplitLinks) {
  e->taxpayerNumber = 2;
  e->tp(0).addForm("T5");
  e->tp(0).addForm("T5");
  // Without an alias the label falls back to the form name.
  e->tp(0).form("T5")->formAlias = "";
  // Links the second copy to a copy in the spouse's return. Its split image is then drawn at full
  // strength, while that of the unlinked first copy is faded to .3.
  e->tp(0).form("T5")->copy(1)->spouseForm = e->tp(1).form("T5")->copy(0);
  const std::string item = "<LI><A href=\"errorNext.htm\" id=\"form_T5\">T5 (";
  const std::string split =
      "&nbsp;&nbsp;<A href=\"errorNext.htm\" id=\"split_T5\"><img border=\"0\" src=\"images/couple6.bmp\" "
      "title=\"split_T5_";
  EXPECT_EQ(formListHtml(*cb, "T5"), item + "1)</A>\r\n" + split + "1\" align=\"absmiddle\" style=\"opacity:.3;\"></a></li>" +
                                         item + "2)</A>\r\n" + split + "2\" align=\"absmiddle\"></a></li><br>");

  e->tp(0).addForm("MEDICAL");
  e->tp(0).form("MEDICAL")->formAlias = "Medical";
  // The label uses the alias, but the ids and the title keep the form name, because the click
  // handler takes the form and copy number from them.
  EXPECT_EQ(formListHtml(*cb, "MEDICAL"),
            "<LI><A href=\"errorNext.htm\" id=\"form_MEDICAL\">Medical (1)</A>\r\n"
            "&nbsp;&nbsp;<A href=\"errorNext.htm\" id=\"go_MEDICAL\"><img border=\"0\" src=\"images/circle3.bmp\" "
            "title=\"go_MEDICAL_1\" align=\"absmiddle\"></a></li><br>");
  // An unknown form still yields the closing break, not an empty string.
  EXPECT_EQ(formListHtml(*cb, "NOSUCHFORM"), "<br>");
}

// In "aaaa" the hits at 1 and 2 count and the one at 0 does not. A text that is just "T4"
// therefore gives 0.
TEST(FillerPieces, CountStrSkipsTheStartAndCountsOverlaps) {
  struct Case {
    const char* text;
    const char* name;
    int n;
  } cases[] = {{"", "T4", 0}, {"T4", "T4", 0}, {"xT4 T4", "T4", 2}, {"aaaa", "aa", 2}, {"form_T4 go_T4_1", "T4", 2},
               {"T5", "T4", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.name);
    EXPECT_EQ(countStr(c.text, c.name), c.n);
  }
}

TEST(FillerPieces, StageDigitIsTheSecondCharacter) {
  EXPECT_EQ(stageDigit("I6mn4"), 6);
  EXPECT_EQ(stageDigit("I1mn1"), 1);
  EXPECT_EQ(stageDigit("errorNext"), 0);
  EXPECT_EQ(stageDigit(""), 0);
}

TEST(FillerPieces, PlanJsonEscapesEveryText) {
  FillPlan p;
  p.stage = 4;
  // Each op is completed before the next emplace_back, so no reference is used after ops may have
  // moved its elements.
  FillOp& a = p.ops.emplace_back();
  a.tag = "span";
  a.id = "x\"y";
  a.text = "a\\b\nc</script>\x01";
  FillOp& b = p.ops.emplace_back();
  b.tag = "input";
  b.id = "F_1";
  // A false that was set is written out, while unset fields and the empty id of the body op are
  // left out of the JSON.
  b.checked = false;
  b.disabled = true;
  FillOp& c = p.ops.emplace_back();
  c.tag = "body";
  c.hideChildren = true;
  EXPECT_EQ(p.json(),
            R"({"stage":4,"ops":[{"tag":"span","id":"x\"y","text":"a\\b\nc\u003c/script\u003e\u0001"},)"
            R"({"tag":"input","id":"F_1","checked":false,"disabled":true},{"tag":"body","hideChildren":true}]})");
}

}  // namespace
}  // namespace qbl
