// Pages written from their templates, section by section.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "interview/pagegen.h"
#include "interview/template.h"

namespace qbl {
namespace {

using interview::expandTemplate;
using interview::SectionTests;

// Fields and functions by name; anything unnamed is missing or answers NO.
struct Answers {
  std::map<std::string, Value, std::less<>> fields;
  std::map<std::string, bool, std::less<>> functions;
  SectionTests tests() const {
    SectionTests t;
    t.field = [this](std::string_view f) {
      const auto it = fields.find(f);
      return it == fields.end() ? Value::null() : it->second;
    };
    t.show = [this](std::string_view n) {
      const auto it = functions.find(n);
      return it != functions.end() && it->second;
    };
    t.pageShow = t.show;
    return t;
  }
};

TEST(InterviewTemplate, FieldSectionsStayForATextOrANonZeroNumber) {
  const struct {
    const char* what;
    Value value;
    bool kept;
  } cases[] = {
      {"amount 0.00", Value::number(0), false},
      {"amount 0.75", Value::number(0.75), true},
      {"negative amount", Value::number(-20), true},
      {"one blank", Value::str(" "), true},
      {"empty text", Value::str(""), false},
      {"text X", Value::str("X"), true},
      {"form not built", Value::null(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Answers a;
    a.fields["line_1"] = c.value;
    const std::string page = expandTemplate("a\r\n  <span id=\"showfield_line_1\">\r\nkept\r\n</span>\r\nb", a.tests());
    EXPECT_EQ(page, c.kept ? "a\r\nkept\r\nb\r\n" : "a\r\nb\r\n");
  }
}

TEST(InterviewTemplate, FunctionSectionsAskTheirFunctionByName) {
  Answers a;
  a.functions["employment1"] = true;
  a.functions["RRSP2"] = false;
  a.functions["isFirst"] = true;
  const std::string templ =
      "<span id=\"showfunction_employment1\">\r\none\r\n</span>\r\n"
      "\t<span id=\"showfunction_RRSP2\">\r\ntwo\r\n</span>\r\n"
      "<span id=\"showpagefunction_isFirst\">\r\nthree\r\n</span>\r\n"
      "<span id=\"showfunction_unknown\">\r\nfour\r\n</span>";
  EXPECT_EQ(expandTemplate(templ, a.tests()), "one\r\nthree\r\n");
}

TEST(InterviewTemplate, LinesAndSectionsFollowTheirEdgeRules) {
  const Answers none;
  const struct {
    const char* what;
    const char* templ;
    const char* page;
  } cases[] = {
      {"LF alone makes one line", "a\nb", "a\nb\r\n"},
      {"a closing separator leaves an empty last line", "a\r\n", "a\r\n\r\n"},
      {"capital SPAN opens nothing", "<SPAN id=\"showfield_x\">\r\nx\r\n</SPAN>", "<SPAN id=\"showfield_x\">\r\nx\r\n</SPAN>\r\n"},
      {"a nested span is content, the first close ends the outer",
       "<span id=\"showfunction_no\">\r\n<span id=\"showfunction_yes\">\r\nin\r\n</span>\r\nafter\r\n</span>",
       "after\r\n</span>\r\n"},
      {"exactly </span is content", "<span id=\"showpagefunction_no\">\r\n</span\r\nx\r\n</span>\r\ny", "y\r\n"},
      {"a short <span line is text", "<span\r\nx", "<span\r\nx\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(expandTemplate(c.templ, none.tests()), c.page);
  }
}

TEST(InterviewTemplate, TopicListKeepsOnlyThePersonsWithTheTopic) {
  Answers a;
  a.functions["employment1"] = true;
  const std::string page = expandTemplate(interview::templateText("I3mn01"), a.tests());
  EXPECT_NE(page.find("id=\"WageLoss_1\""), std::string::npos);
  EXPECT_EQ(page.find("id=\"WageLoss_2\""), std::string::npos);
  EXPECT_EQ(page.find("showfunction"), std::string::npos);
}

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("qbl_interview_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path / "templat");
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  void write(const std::string& rel, const std::string& text) const {
    std::ofstream(path / rel, std::ios::binary) << text;
  }
  std::string read(const std::string& rel) const {
    std::ifstream in(path / rel, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST(InterviewTemplate, RewritesThePageFileAsAWhole) {
  TempDir dir;
  dir.write("I3mn28.htm", "old page, much longer than the new one\r\n");
  dir.write("templat/I3mn28.htm", "<span id=\"showfield_line150\">\r\ntotal\r\n</span>\r\nend");
  Answers a;
  a.fields["line150"] = Value::number(100);
  ASSERT_TRUE(interview::writePageFromTemplate(dir.path, "I3mn28", a.tests()));
  EXPECT_EQ(dir.read("I3mn28.htm"), "total\r\nend\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path / "I3mn28.htm.new"));
  // No template: the page is written empty.
  ASSERT_TRUE(interview::writePageFromTemplate(dir.path, "I3mn50", a.tests()));
  EXPECT_EQ(dir.read("I3mn50.htm"), "");
}

}  // namespace
}  // namespace qbl
