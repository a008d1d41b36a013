// Every member the shipped pages, their templates and the page rows name is
// registered with the kind its caller expects.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "interview/callbacks.h"
#include "interview/pagerows.h"
#include "platform/headless.h"

namespace qbl {
namespace {

namespace fs = std::filesystem;

// Each value stands for one of the three callback pointers of a CallbackRow, and hasKind picks the
// pointer to test.
enum class Kind { YesNo, Text, Action };

const char* kindName(Kind k) { return k == Kind::YesNo ? "yes/no" : k == Kind::Text ? "value" : "page action"; }

bool hasKind(const CallbackRow& r, Kind k) {
  return k == Kind::YesNo ? r.yesNo != nullptr : k == Kind::Text ? r.text != nullptr : r.action != nullptr;
}

// The interview folder as the build ships it: every page and every template.
std::map<std::string, std::string> shippedFiles() {
  std::map<std::string, std::string> out;
  const fs::path dir = fs::path(QBL_BUILD_DIR) / "data" / "config" / "Interview";
  // directory_iterator does not descend, so the template folder is listed beside its parent. A
  // folder that does not exist is skipped without an error and shows up later as a page or
  // template count that is too low.
  for (const fs::path& sub : {dir, dir / "templat"}) {
    if (!fs::is_directory(sub)) continue;
    for (const auto& entry : fs::directory_iterator(sub)) {
      if (entry.path().extension() != ".htm") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      // The key is relative to the interview folder, and generic_string writes forward slashes
      // whatever the platform. A template is therefore keyed "templat/..." and the page count
      // below can tell it by that prefix.
      out[fs::relative(entry.path(), dir).generic_string()] = text.str();
    }
  }
  return out;
}

// name -> kinds it is asked as, and the first file that asks it.
struct Wanted {
  std::map<std::string, std::pair<Kind, std::string>> members;
  std::set<std::string> checkBoxes;
  std::set<std::string> radios;
};

Wanted wantedBy(const std::map<std::string, std::string>& files) {
  Wanted w;
  // The raw strings need the re delimiter because the pattern itself contains )", which would end
  // a plain one. The dot stands for any one separator: id="showfunction_noSuchShow" gives
  // showfunction and noSuchShow.
  const std::regex section(R"re(id="(showpagefunction|showfunction|functionvalue).([^"]+)")re");
  const std::regex button(R"re(<button\b[^>]*\bid="([^"]+)")re", std::regex::icase);
  const std::regex input(R"re(<input\b[^>]*>)re", std::regex::icase);
  const std::regex type(R"re(\btype="([^"]+)")re", std::regex::icase);
  const std::regex id(R"re(\bid="([^"]+)")re");
  for (const auto& [path, text] : files) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), section); it != std::sregex_iterator(); ++it) {
      const Kind k = (*it)[1] == "functionvalue" ? Kind::Text : Kind::YesNo;
      // Registered conditions and functions end in a colon, so one is added here to make the names
      // comparable. emplace keeps the first entry, and the files come in path order, so a later
      // request for the same name changes nothing.
      w.members.emplace((*it)[2].str() + ":", std::make_pair(k, path));
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), button); it != std::sregex_iterator(); ++it)
      w.members.emplace((*it)[1].str(), std::make_pair(Kind::Action, path));
    for (auto it = std::sregex_iterator(text.begin(), text.end(), input); it != std::sregex_iterator(); ++it) {
      // The tag is copied into a named string because the two match results hold iterators into
      // it.
      const std::string tag = it->str();
      std::smatch t, i;
      if (!std::regex_search(tag, t, type) || !std::regex_search(tag, i, id)) continue;
      if (t[1] == "checkbox") w.checkBoxes.insert(i[1]);
      if (t[1] == "radio") w.radios.insert(i[1]);
    }
  }
  return w;
}

TEST(InterviewMembers, EveryNameIsRegisteredOnceWithOneKind) {
  std::map<std::string_view, int> seen;
  const std::array families{federalCallbacks(), provincialCallbacks(), actionCallbacks()};
  for (std::span<const CallbackRow> rows : families) {
    for (const CallbackRow& r : rows) {
      SCOPED_TRACE(std::string(r.name));
      // The counter spans all three families, so a name shared by two of them reaches 2 and fails
      // as well.
      EXPECT_EQ(++seen[r.name], 1) << "registered twice";
      EXPECT_EQ((r.yesNo != nullptr) + (r.text != nullptr) + (r.action != nullptr), 1);
      // Conditions and functions end in ":", page actions are bare button ids.
      EXPECT_EQ(r.name.ends_with(':'), r.action == nullptr);
    }
  }
}

TEST(InterviewMembers, EveryConditionPageHasItsCondition) {
  std::vector<std::string> missing;
  forEachPageRow([&](const PageRow& r) {
    if (!r.has(kCondition) || r.name.empty()) return;  // the province slot's placeholder has none
    const std::string name = std::string(r.name) + ":";
    const CallbackRow* row = Interview_callbacks::find(name);
    // The names are collected rather than asserted one by one, so a single failure prints the
    // whole list.
    if (!row || !row->yesNo) missing.push_back(name);
  });
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(InterviewMembers, EverySectionFunctionAndButtonOfTheShippedPagesIsRegistered) {
  const std::map<std::string, std::string> files = shippedFiles();
  int pages = 0, templates = 0;
  for (const auto& [path, text] : files) (path.starts_with("templat/") ? templates : pages)++;
  // Too few files must stop the test here: with an empty folder nothing would be asked for and
  // nothing could be missing.
  ASSERT_GE(pages, 324);
  ASSERT_GE(templates, 23);

  const Wanted w = wantedBy(files);
  int actions = 0;
  std::vector<std::string> missing;
  for (const auto& [name, want] : w.members) {
    const CallbackRow* row = Interview_callbacks::find(name);
    if (want.first == Kind::Action) ++actions;
    if (!row || !hasKind(*row, want.first))
      missing.push_back(name + " (" + kindName(want.first) + ", " + want.second + ")");
  }
  // Counts distinct button ids, since members is keyed by name; the same button on several pages
  // counts once.
  EXPECT_EQ(actions, 12);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(InterviewMembers, EveryCheckBoxOfTheShippedPagesIsAFlagOfEachReturn) {
  HeadlessPlatform platform;
  Engine e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
  e.startUp();
  const Wanted w = wantedBy(shippedFiles());
  ASSERT_FALSE(w.checkBoxes.empty());
  for (const std::string& id : w.checkBoxes) {
    SCOPED_TRACE(id);
    // Keeps size() - 2 from wrapping round on a very short id and leaves at least one character
    // for the flag name.
    ASSERT_GT(id.size(), 2u);
    const std::string suffix = id.substr(id.size() - 2);
    EXPECT_TRUE(suffix == "_1" || suffix == "_2" || suffix == "_3");
    // Employement_1 splits into the suffix _1 and the flag Employement, which both returns must
    // hold.
    const std::string flag = id.substr(0, id.size() - 2);
    for (int ret = 0; ret < 2; ++ret) EXPECT_NE(e.tp(ret).interviewFlags(flag), nullptr) << ret;
  }
  for (const std::string& id : w.radios) {
    SCOPED_TRACE(id);
    std::string flag = id;
    if (flag.ends_with("Yes")) flag.resize(flag.size() - 3);
    else if (flag.ends_with("No")) flag.resize(flag.size() - 2);
    // Radio ids end in Yes or No instead of a person number: AMTYes becomes AMT. An id with
    // neither ending stays unchanged and fails here.
    EXPECT_NE(flag, id);
    EXPECT_NE(e.tp(0).interviewFlags(flag), nullptr);
  }
}

}  // namespace
}  // namespace qbl
