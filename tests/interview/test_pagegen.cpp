// The shipped interview pages and templates made from the rows.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/formdata.h"
#include "interview/flagrows.h"
#include "interview/flags.h"
#include "interview/pagegen.h"
#include "platform/headless.h"

namespace qbl {
namespace {

using interview::askedFlags;
using interview::askingPage;
using interview::GeneratedFile;

// Searches the generated pages and templates as plain text and holds them against the rows they
// are made from: page rows, flag rows and page actions. Markup is parsed as XML to prove it well
// formed, while ids are collected by regular expression into sets, so that neither order nor
// repetition matters. One test also starts an engine, to compare what a page says about the forms
// with the field tables of those forms. The tests share no state, and an added page, action or
// image has to be matched by the fixed counts here.
bool wellFormed(const std::string& text) {
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "page.htm", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  const bool ok = doc != nullptr;
  // Also reached with a null document when parsing failed, which xmlFreeDoc accepts.
  xmlFreeDoc(doc);
  return ok;
}

// The pattern needs one capture group, since the text of group 1 is what gets collected. Matching
// is case-sensitive.
std::set<std::string> ids(const std::string& text, const std::string& pattern) {
  std::set<std::string> out;
  // Kept in a variable because the iterator holds a pointer to the expression for as long as it
  // runs.
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.insert((*it)[1]);
  return out;
}

TEST(InterviewPageGen, EveryPageAndTemplateIsWrittenAndWellFormed) {
  std::map<std::string, std::string> files;
  for (const GeneratedFile& f : interview::interviewFiles()) {
    // emplace leaves an existing entry alone and returns false, so two files made for the same
    // path are noticed instead of one hiding the other.
    EXPECT_TRUE(files.emplace(f.path, f.text).second) << f.path << " written twice";
  }
  int pages = 0;
  int templates = 0;
  forEachPageRow([&](const PageRow& r) {
    if (r.name.empty()) return;
    SCOPED_TRACE(std::string(r.name));
    const std::string name(r.name);
    // Asserted before the lookup below, because operator[] on a map would add an empty page for a
    // missing name. Inside the lambda the assertion ends this row only.
    ASSERT_EQ(files.count(name + ".htm"), 1u);
    const std::string& page = files[name + ".htm"];
    ++pages;
    EXPECT_TRUE(wellFormed(page));
    // Ten characters of the title are enough to recognise it, provided none of them is written
    // differently in markup, as an ampersand would be.
    EXPECT_NE(page.find("<title>" + std::string(r.title).substr(0, 10)), std::string::npos);
    for (const char* walk : {"title=\"BACK\"", "title=\"QUICK JUMP\"", "title=\"FORWARD\""})
      EXPECT_NE(page.find(walk), std::string::npos) << walk;
    // The first line must end in CR LF. With the line feed at 20 the pair has to be found at 19; a
    // lone line feed there would put the pair further on or nowhere, and the positions would
    // differ.
    EXPECT_EQ(page.find("\n") - 1, page.find("\r\n"));
    // Holds in both directions: a page carries the alias exactly when its row names a form.
    EXPECT_EQ(page.find("formAlias") != std::string::npos, !r.form.empty());
    if (r.has(kDynamic)) {
      ++templates;
      ASSERT_EQ(files.count("templat/" + name + ".htm"), 1u);
      EXPECT_TRUE(wellFormed(files["templat/" + name + ".htm"]));
    } else {
      EXPECT_EQ(files.count("templat/" + name + ".htm"), 0u);
    }
  });
  // Rows without a name are not counted. Adding or removing a page row, or giving one kDynamic,
  // changes these numbers.
  EXPECT_EQ(pages, 324);
  EXPECT_EQ(templates, 23);
  EXPECT_EQ(files.count("errorNext.htm"), 1u);
  // Every image a page or a copy list shows is shipped, as a bitmap.
  std::set<std::string> images = ids(interview::pageText("I3mn021") + interview::pageText("I3mn001"),
                                     "src=\"(images/[^\"]+)\"");
  images.insert("images/circle3.bmp");
  images.insert("images/couple6.bmp");
  EXPECT_EQ(images.size(), 7u);
  for (const std::string& image : images) {
    SCOPED_TRACE(image);
    ASSERT_EQ(files.count(image), 1u);
    EXPECT_EQ(files[image].substr(0, 2), "BM");
    // A bitmap header takes 54 bytes and the picture 24 rows of 24 pixels with 3 bytes each, 1782
    // bytes in all. A row of 72 bytes is a multiple of 4, so the format adds no padding.
    EXPECT_EQ(files[image].size(), 54u + 24 * 24 * 3);
  }
  // A name without a page, and a page without a template, give empty text and not an error.
  EXPECT_EQ(interview::pageText("I4mn99"), "");
  EXPECT_EQ(interview::templateText("I1mn1"), "");
}

// Every flag a page reads can be answered on a page the walk reaches first.
TEST(InterviewPageGen, EveryFlagAPageReadsHasItsCheckBoxesOnATopicPage) {
  InterviewPages tree;
  init_pages(tree);
  for (const FlagRow& f : kFlags) {
    SCOPED_TRACE(std::string(f.name));
    const std::string_view asking = askingPage(f.name);
    // The statement's own boxes set these: no topic page asks them.
    const bool fromStatement =
        f.name == "Dec31" || f.name == "fiscalYearChange" || f.name == "CCA" || f.name == "Motor";
    // Nothing to ask when no page reads the flag or a statement sets it; askingPage must then say
    // so with an empty name.
    if (f.readers.empty() || fromStatement) {
      EXPECT_EQ(asking, "");
      continue;
    }
    const PageRow* row = findPageRow(asking);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->has(kBoth));
    const std::string page = interview::pageText(asking);
    // "_1" is the taxpayer's box and "_2" the spouse's, and a flag needs both on the page that
    // asks it.
    for (const char* suffix : {"_1", "_2"})
      EXPECT_NE(page.find("id=\"" + std::string(f.name) + suffix + "\""), std::string::npos) << suffix;
  }
  // The flags are looked up exactly as spelled in the rows, "Employement" included; correcting a
  // spelling here alone would break the lookup.
  const struct {
    const char* flag;
    const char* page;
  } cases[] = {{"Employement", "I3mn001"}, {"Self-employement", "I3mn001"}, {"Investment", "I3mn001"},
               {"WageLoss", "I3mn01"},     {"Qualified", "I3mn111"},      {"maritalStatus", "I2mn4"},
               {"childCare", "I3mn31"},    {"AMT", "I4mn01"},             {"ONFund", "I4mn40ON"},
               {"Retirement", ""},         {"CAIS", "I3mn041"},           {"Business", "I3mn02"},
               {"Dec31", ""},              {"Motor", ""}};
  for (const auto& c : cases) EXPECT_EQ(askingPage(c.flag), c.page) << c.flag;
  // The self-employment topics are the kinds of activity and their elections,
  // nothing a statement's pages set.
  std::vector<std::string_view> selfEmployment = askedFlags("I3mn02");
  // Sorted so that the order of the boxes on the page does not matter. The comparison is by
  // character code, which puts capitals first and "selfEmploymentEI" last.
  std::sort(selfEmployment.begin(), selfEmployment.end());
  EXPECT_EQ(selfEmployment, (std::vector<std::string_view>{"Business", "Farming", "Fishing", "ITC", "Professional",
                                                           "StopCPPElection1", "selfEmploymentEI"}));
  const std::string seTopics = interview::pageText("I3mn02");
  for (const char* label : {"Fiscal Year End", "Motor Vehicle Expenses", "Additional Expenses", "AgriStability"})
    EXPECT_EQ(seTopics.find(label), std::string::npos) << label;
  // Each box is labelled by its own topic, not by the title of a page behind
  // it: a farmer without the AgriStability programs still finds farming.
  const struct {
    const char* flag;
    const char* label;
  } labels[] = {
      {"Farming", "Farming Activity"},
      {"Fishing", "Fishing Activity"},
      {"CAIS", "AgriStability and AgriInvest Programs"},
      {"childCare", "Child Care Expenses"},
      {"donation", "Donations and Gifts"},
      {"HBPRepay", "HBP Repayment"},
      {"Stock", "Stocks, Mutual Funds and Other Capital Gains or Losses"},
  };
  for (const auto& l : labels) {
    // The label is tied to its box by id, so "Farming" is looked for as the label of "Farming_1".
    const std::string id = std::string(l.flag) + "_1";
    EXPECT_NE(interview::pageText(askingPage(l.flag)).find("<label for=\"" + id + "\">" + l.label + "</label>"),
              std::string::npos)
        << l.flag;
  }
  // The spouse's answers sit in rows a single return hides.
  const std::string topics = interview::pageText("I3mn001");
  EXPECT_NE(topics.find("<tr id=\"second\"><td><input type=\"checkbox\" id=\"Employement_2\"/>"), std::string::npos);
}

// The sections of a form's page in order, each with its fields: those every
// jurisdiction's page shows.
std::vector<std::pair<std::string, std::vector<std::string>>> sections(const FormData& copy, int pageNo) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (const FieldDef& d : copy.fieldTable()) {
    // Skips fields with "only" set, which belong to some jurisdictions' pages and would shift the
    // positions the caller checks.
    if (d.page != pageNo || d.only) continue;
    // A field with a heading opens a section and those after it without one join it. Fields before
    // the first heading get a section with an empty name, which also makes sure that there is a
    // last section to add to.
    if (d.heading || out.empty()) out.emplace_back(d.heading ? d.heading : "", std::vector<std::string>{});
    out.back().second.push_back(d.name);
  }
  return out;
}

// "Questions on Tax Return" says where the questions are on the forms the
// editor shows: the section, where it stands and on which page of which form.
TEST(InterviewPageGen, TheQuestionsOnTheReturnPageSaysWhereTheQuestionsAre) {
  // Declared before the engine, which is given a pointer to it, so that it is destroyed after the
  // engine.
  HeadlessPlatform platform;
  Engine e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
  e.startUp();
  std::string page = interview::pageText("I2mn3");
  // Turns the quote entities, six characters each, back into plain quotes so that the expected
  // wording can be written as it reads. Searching from the start again comes to an end because the
  // replacement holds no entity.
  for (std::size_t quote = page.find("&quot;"); quote != std::string::npos; quote = page.find("&quot;"))
    page.replace(quote, 6, "\"");
  struct Question {
    const char* form;
    const char* field;
    int page;
    const char* section;
    bool last;  // the section stands near the end of the page, else at its top
    const char* said;
  } const questions[] = {
      {"ID", "citizen_yes", 1, "Elections Canada", true, "under \"Elections Canada\" near the end of form ID"},
      {"ID", "election_canada_yes", 1, "Elections Canada", true, "under \"Elections Canada\" near the end of form ID"},
      {"T1", "foreign_property_yes", 2, "Foreign property", false,
       "under \"Foreign property\" at the top of page 2 of the T1"},
  };
  for (const Question& q : questions) {
    SCOPED_TRACE(q.field);
    EXPECT_NE(page.find(q.said), std::string::npos) << page;
    const FormData* copy = e.tp(0).form(q.form)->copy(0);
    const auto list = sections(*copy, q.page);
    // The size of the list stands for "not found"; the assertion after the search has to come
    // before the list is indexed.
    std::size_t at = list.size();
    for (std::size_t i = 0; i < list.size(); ++i)
      for (const std::string& name : list[i].second)
        if (name == q.field) at = i;
    ASSERT_LT(at, list.size()) << "not on page " << q.page << " of " << q.form;
    EXPECT_EQ(list[at].first, q.section);
    // Near the end means the last section or the one before it: of 7 sections, index 5 passes with
    // 5 + 2 = 7 and index 4 fails with 6.
    if (q.last)
      EXPECT_GE(at + 2, list.size()) << "not near the end";
    else
      EXPECT_EQ(at, 0u) << "not at the top";
  }
  // No question the return does not ask.
  EXPECT_EQ(page.find("first filing"), std::string::npos);
}

TEST(InterviewPageGen, CheckBoxesAreFlagsAndButtonsArePageActions) {
  std::set<std::string> actions;
  for (const auto& a : interview::pageActions()) actions.insert(std::string(a.id));
  EXPECT_EQ(actions.size(), 12u);
  std::set<std::string> buttons;
  forEachPageRow([&](const PageRow& r) {
    if (r.name.empty()) return;
    SCOPED_TRACE(std::string(r.name));
    const std::string page = interview::pageText(r.name);
    for (const std::string& id : ids(page, "type=\"checkbox\" id=\"([^\"]+)\"")) {
      // Guards the arithmetic below: for a shorter id, size() - 2 would wrap round or leave no
      // flag name.
      ASSERT_GT(id.size(), 2u);
      EXPECT_EQ(id[id.size() - 2], '_');
      // The person's suffix is cut off before the lookup, so "AMT_1" has to be known as the flag
      // "AMT".
      EXPECT_NE(findFlagRow(std::string_view(id).substr(0, id.size() - 2)), nullptr) << id;
    }
    for (const std::string& id : ids(page, "<BUTTON id=\"([^\"]+)\"")) {
      EXPECT_EQ(actions.count(id), 1u) << id;
      buttons.insert(id);
    }
  });
  // Each button was already found among the actions; equality adds the other direction, that no
  // action is left without a button on some page.
  EXPECT_EQ(buttons, actions);
}

TEST(InterviewPageGen, MultiCopyPagesListTheirFormsCopies) {
  const struct {
    const char* page;
    std::vector<std::string> forms;
  } cases[] = {{"I3mn021", {"T2125"}}, {"I3mn042", {"T1163", "T1164"}}, {"I3mn115", {"S3"}},
               {"I3mn120", {"T2017"}}, {"I4mn1", {"S5A"}},                {"I4mn46ON", {"ON-WSA"}},
               {"I6mn3", {}}};
  // "I6mn3" is the case without forms: it must show no copy list and no "bin" either.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string page = interview::pageText(c.page);
    std::set<std::string> lists = ids(page, "<ul id=\"form_([^\"]+)\"");
    EXPECT_EQ(lists, std::set<std::string>(c.forms.begin(), c.forms.end()));
    for (const std::string& f : c.forms) EXPECT_NE(page.find("<img border=\"0\" id=\"frm_" + f + "\""), std::string::npos);
    EXPECT_EQ(page.find("id=\"bin\"") != std::string::npos, !c.forms.empty());
  }
  // The table above samples single pages; this goes through the rows, so that a new multi-copy
  // page cannot come without a form to list.
  forEachPageRow([&](const PageRow& r) {
    if (r.has(kMultiCopy) && r.name != "I6mn3")
      EXPECT_FALSE(interview::listedForms(r).empty()) << r.name;
  });
}

TEST(InterviewPageGen, TopicListTemplatesKeepEachPersonsPartByTheirTopic) {
  const std::string tmpl = interview::templateText("I3mn01");
  const auto opening = tmpl.find("\r\n<span id=\"showfunction_employment1\">\r\n");
  const auto spouse = tmpl.find("\r\n<span id=\"showfunction_employment2\">\r\n");
  // Both must be found before positions are compared: npos is the largest value, so a missing
  // spouse section would let the "less than" check pass.
  ASSERT_NE(opening, std::string::npos);
  ASSERT_NE(spouse, std::string::npos);
  // The spouse's section line is the border: the taxpayer's box has to stand before it and the
  // spouse's after it, or dropping one person's part would take the other's box along.
  EXPECT_LT(tmpl.find("WageLoss_1"), spouse);
  EXPECT_GT(tmpl.find("WageLoss_2"), spouse);
  // The page as shipped holds no section lines.
  EXPECT_EQ(interview::pageText("I3mn01").find("showfunction"), std::string::npos);
  // A summary page's template is the page itself.
  EXPECT_EQ(interview::templateText("I4mn50ON"), interview::pageText("I4mn50ON"));
}

}  // namespace
}  // namespace qbl
