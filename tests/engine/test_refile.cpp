// The ReFILE change list and change log built from the notes the editor
// keeps after a return has been filed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/fixture.h"
#include "editor/refile.h"
#include "files/returnfile.h"

namespace qbl {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TempDir {
  fs::path path;
  TempDir() {
    static int serial = 0;
    path = fs::temp_directory_path() / ("qbl-refile-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// A return with a few forms filled in, then filed, then changed.
struct Filed : ::testing::Test {
  testing::FixtureEngine fx;
  Filed() {
    files::installReturnFileHooks(*fx);
    // Before filing: three T5 slips, a T2203, amounts on T1.
    fx.addCopies("T5", 3);
    fx.enter("T5", "box13", "200", 0);
    fx.enter("T5", "box13", "300", 2);
    fx.setUsed("T2203", true);
    fx.enter("T2203", "line5218", "40");
    fx.enter("T1", "line130", "1000");
    fx.enter("T1", "line208", "500");
    fx.enter("WS", "name", "Smith");
    fx->tp(0).EFileXML = "<filed/>";
  }
  void changeAfterFiling() {
    // Fields: changed twice (first old value kept), changed and back, a text.
    fx.enter("T1", "line130", "1100");
    fx.enter("T1", "line130", "1250");
    fx.enter("T1", "line208", "600");
    fx.enter("T1", "line208", "500");
    // A text from outside the editor (an import, the carry-forward) may hold markup characters.
    fx->setFieldValue("<b>Smith & Co</b>", "name", "WS");
    // Copies: two slips added, two deleted (the last first), a single form deleted.
    fx->tp(0).addForm("T4");  // switched on
    fx->tp(0).addForm("T4");  // a second copy
    fx.enter("T4", "box14", "45000", 1);
    fx->deleForm("T5", 2);
    fx->deleForm("T5", 0);
    fx->deleForm("T2203", 0);
  }
};

TEST_F(Filed, ChangeListSortsAddedDeletedChanged) {
  changeAfterFiling();
  const std::vector<std::string> expected = {
      "Form   Added:\tT4(1)",           "Form   Added:\tT4(2)",        "Form Deleted:\tT5(3)",
      "Form Deleted:\tT5(1)",           "Form Deleted:\tT2203",        "Field Changed:\tT1 --> line130",
      "Field Changed:\tT1 --> line208", "Field Changed:\tWS --> name",
  };
  std::vector<std::string> got = changeList(*fx);
  // Form types come in registry order; within a kind compare as sets of one
  // kind after the other.
  ASSERT_EQ(got.size(), expected.size()) << ::testing::PrintToString(got);
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i].substr(0, got[i].find('\t')), expected[i].substr(0, expected[i].find('\t'))) << i;
  for (const std::string& line : expected) EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << line;
  // The deleted slips keep the order they were deleted in.
  EXPECT_LT(std::find(got.begin(), got.end(), expected[2]), std::find(got.begin(), got.end(), expected[3]));
}

TEST_F(Filed, NoNotesNoLines) {
  EXPECT_TRUE(changeList(*fx).empty());
  const std::string html = changeLogHtml(*fx, "<head/>");
  EXPECT_EQ(html, "<head/>\t</table>\n</body>\n</html>");
}

TEST_F(Filed, LogShowsOldNewAndDifference) {
  changeAfterFiling();
  const std::string html = changeLogHtml(*fx, "");
  auto row = [](const char* name, const char* was, const char* now, const char* diff) {
    auto cell = [](const char* t) {
      return std::string(*t ? std::string("\t\t\t<td>") + t + "</td>\n" : std::string("\t\t\t<td></td>\n"));
    };
    return std::string("\t\t<tr>\n\t\t\t<td class='fieldName'>") + name + "</td>\n" + cell(was) + cell(now) +
           cell(diff) + "\t\t</tr>\n";
  };
  // A money field: the difference in display form.
  EXPECT_NE(html.find(row("line130", "1,000.00", "1,250.00", "250.00")), std::string::npos) << html;
  // Changed and changed back: not in the log.
  EXPECT_EQ(html.find("line208"), std::string::npos);
  // A text field: no difference; what the user typed is shown as text, not markup.
  EXPECT_NE(html.find(row("name", "Smith", "&lt;b&gt;Smith &amp; Co&lt;/b&gt;", "")), std::string::npos);
  // The added slip shows its entered amount as a new value only.
  EXPECT_NE(html.find(row("box14", "", "45,000.00", "")), std::string::npos);
  // The deleted slips show what they held.
  EXPECT_NE(html.find(row("box13", "300.00", "", "")), std::string::npos);
  EXPECT_NE(html.find(row("box13", "200.00", "", "")), std::string::npos);
  EXPECT_NE(html.find(row("line5218", "40.00", "", "")), std::string::npos);

  // Headings once per section, in section order.
  const auto added = html.find("<h2>Added Form</h2>");
  const auto deleted = html.find("<h2>Deleted Form</h2>");
  const auto changed = html.find("<h2>Changed Field</h2>");
  ASSERT_NE(added, std::string::npos);
  EXPECT_LT(added, deleted);
  EXPECT_LT(deleted, changed);
  EXPECT_EQ(html.find("<h2>Added Form", added + 1), std::string::npos);
  EXPECT_EQ(html.find("(spouse return)"), std::string::npos);
}

TEST(ChangeLogSeparators, DifferenceReadsTheDisplaySeparators) {
  testing::FixtureEngine fx;
  fx->setSeparators(" ", ",");
  fx.enter("T1", "line130", "1000");
  fx->tp(0).EFileXML = "<filed/>";
  fx.enter("T1", "line130", "1250,5");
  std::string rows;
  ASSERT_TRUE(genChangeLog(*fx, rows, 0, false));
  EXPECT_NE(rows.find("<td>1 000,00</td>\n\t\t\t<td>1 250,50</td>\n\t\t\t<td>250,50</td>"), std::string::npos) << rows;
}

TEST_F(Filed, UnreadableDeletionNoteEndsThatReturnsRows) {
  fx.enter("T1", "line130", "1250");
  fx->tp(0).form("T5")->delFormData4ReFile = "2=<formData><field>";
  const std::string html = changeLogHtml(*fx, "");
  EXPECT_EQ(fx.platform.alerts.back(), "Failed to parse change log data for T5\n");
  EXPECT_EQ(html.find("line130"), std::string::npos);  // the rows after it are not written
  EXPECT_TRUE(html.ends_with("\t</table>\n</body>\n</html>"));

  fx->tp(0).form("T5")->delFormData4ReFile = "2=<formData><field>12</field></formData>";
  changeLogHtml(*fx, "");
  EXPECT_EQ(fx.platform.alerts.back(), "Failed to locate field name for T5\n");
}

TEST_F(Filed, DeletionNoteWithEntitiesIsNotExpanded) {
  // A note from a return file declaring entities: refused whole, never expanded.
  const std::string laughs =
      "2=<?xml version=\"1.0\"?><!DOCTYPE formData [<!ENTITY a \"lol\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><formData><field name=\"box13\">&c;</field></formData>";
  fx.enter("T1", "line130", "1250");
  fx->tp(0).form("T5")->delFormData4ReFile = laughs;
  const std::string html = changeLogHtml(*fx, "");
  EXPECT_EQ(fx.platform.alerts.back(), "Failed to parse change log data for T5\n");
  EXPECT_EQ(html.find("lol"), std::string::npos);
}

TEST_F(Filed, NoteValuesMayHoldBarsAndEquals) {
  fx.enter("WS", "name", "Roy");
  // The old value "x|y=z|q=b" holds the separators; "q" is no field of the
  // copy, so the item is not split there.
  fx->tp(0).form("WS")->copy(0)->fields4ReFile = "name=x|y=z|q=b|box1=X";
  const std::vector<std::string> lines = changeListLines(*fx, 0, false);
  EXPECT_EQ(lines, (std::vector<std::string>{"Field Changed:\tWS --> name", "Field Changed:\tWS --> box1"}));
  std::string rows;
  genChangeLog(*fx, rows, 0, false);
  EXPECT_NE(rows.find("<td>x|y=z|q=b</td>\n\t\t\t<td>Roy</td>"), std::string::npos) << rows;

  // A deleted copy's content may hold "|" too: items begin with a number and "=<".
  fx->tp(0).form("T5")->delFormData4ReFile = "2=<formData><field name=\"box13\">a|3=b</field></formData>|5=<formData/>";
  const std::vector<std::string> all = changeListLines(*fx, 0, false);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Form Deleted:\tT5(2)"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Form Deleted:\tT5(5)"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Form Deleted:\tT5(3)"), 0);
}

TEST(ChangeListSpouse, NotesForTheFiledSpouseCarryTheSuffix) {
  testing::FixtureEngine fx;
  files::installReturnFileHooks(*fx);
  fx->addSpouseReturn();
  fx->tp(1).EFileXML = "<filed/>";  // the spouse's return is filed
  fx->currTaxpayer = 0;
  fx.enter("T1", "line130", "800", 0, 0);  // a change on the taxpayer's forms
  fx->currTaxpayer = 1;
  fx.enter("T1", "line130", "90", 0, 1);  // and one on the spouse's own
  fx->currTaxpayer = 1;                   // the filed return is shown
  const std::vector<std::string> lines = changeList(*fx);
  EXPECT_EQ(lines, (std::vector<std::string>{"Field Changed:\tT1 --> line130",
                                             "Field Changed:\tT1 --> line130 (spouse return)"}));
  const std::string html = changeLogHtml(*fx, "");
  EXPECT_NE(html.find("<h2>Changed Field</h2>"), std::string::npos);
  EXPECT_NE(html.find("<h2>Changed Field (spouse return)</h2>"), std::string::npos);
}

TEST_F(Filed, LogFileGoesToTheUserFolder) {
  TempDir help, user;
  fx.enter("T1", "line130", "1250");
  // Without a template the built-in head is used.
  auto path = genLogFile(*fx, help.path.string(), user.path.string());
  ASSERT_TRUE(path);
  EXPECT_EQ(fs::path(*path), user.path / "refile" / "changeLog.htm");
  std::string html = readAll(*path);
  EXPECT_TRUE(html.starts_with(defaultChangeLogHead()));
  EXPECT_NE(html.find("<td>1,250.00</td>"), std::string::npos);
  EXPECT_FALSE(fs::exists(help.path / "refile" / "changeLog.htm"));

  fs::create_directories(help.path / "refile");
  std::ofstream(help.path / "refile" / "start.htm") << "<html><body><table>\n";
  path = genLogFile(*fx, help.path.string(), user.path.string());
  ASSERT_TRUE(path);
  html = readAll(*path);
  EXPECT_TRUE(html.starts_with("<html><body><table>\n\t\t<tr>\n"));
  EXPECT_TRUE(html.ends_with("\t</table>\n</body>\n</html>"));
  EXPECT_FALSE(fs::exists(help.path / "refile" / "changeLog.htm"));
  EXPECT_FALSE(fs::exists(user.path / "refile" / "changeLog.htm.tmp"));
}

TEST(HtmlEscape, EveryMarkupCharacter) {
  EXPECT_EQ(htmlEscape("<a href=\"x\">O'Neil & Sons</a>"),
            "&lt;a href=&quot;x&quot;&gt;O&#39;Neil &amp; Sons&lt;/a&gt;");
}

}  // namespace
}  // namespace qbl
