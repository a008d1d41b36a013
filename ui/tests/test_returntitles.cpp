// The return pop-up's titles over the shipped forms: the one rule that names
// a return, and the name edits on form "ID" that ask the window to retitle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "editor/navigation.h"
#include "files/returnfile.h"
#include "platform/headless.h"

namespace qbl {
namespace {

// Records which returns the core asked to retitle.
class TitlePlatform : public HeadlessPlatform {
 public:
  std::vector<int> retitled;
  void returnTitleChanged(int ret) override { retitled.push_back(ret); }
};

struct Titles : ::testing::Test {
  TitlePlatform platform;
  std::unique_ptr<Engine> e;
  void SetUp() override {
    EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = &platform;
    e = std::make_unique<Engine>(config);
    e->startUp();
    e->initDone = true;
  }
  // Types a text into a field of "ID" of a return as the editor does.
  void enter(const char* field, const std::string& text, int ret = 0) {
    FieldData* f = e->findField(field, "ID", 0, ret);
    ASSERT_NE(f, nullptr) << field;
    ASSERT_TRUE(e->enterValue(*f, text).accepted) << field;
  }
};

TEST_F(Titles, AReturnIsNamedByItsPersonElseByItsNumber) {
  struct Case {
    const char* first;
    const char* last;
    int returns;  // 1 single, 2 joint
    int ret;
    const char* title;
  };
  const Case cases[] = {
      {"Marie", "Smith", 1, 0, "Marie Smith"},
      {"Marie", "", 1, 0, "Marie "},   // kept as entered, not trimmed
      {"", "Smith", 1, 0, " Smith"},
      {"", "", 1, 0, "Taxpayer 1"},
      {"  ", "", 1, 0, "Taxpayer 1"},  // blank after trimming
      {"Paul", "Roy", 2, 1, "Paul Roy"},
      {"", "", 2, 1, "Taxpayer 2"},
      {"Paul", "Roy", 1, 1, "Add spouse return"},  // a single return has no spouse's entry yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + "|" + c.last + "|" + std::to_string(c.returns) + "|" + std::to_string(c.ret));
    e->taxpayerNumber = c.returns;
    e->setFieldValue(c.first, "first_name", "ID", 0, c.ret);
    e->setFieldValue(c.last, "last_name", "ID", 0, c.ret);
    EXPECT_EQ(files::returnTitle(*e, c.ret), c.title);
  }
}

TEST_F(Titles, ANameEditAsksTheWindowToRetitleThatReturn) {
  enter("first_name", "Marie");
  enter("last_name", "Smith");
  EXPECT_EQ(platform.retitled, (std::vector<int>{0, 0}));
  EXPECT_EQ(files::returnTitle(*e, 0), "Marie Smith");

  // The spouse's own name retitles the spouse's entry.
  e->taxpayerNumber = 2;
  e->currTaxpayer = 1;
  platform.retitled.clear();
  enter("last_name", "Roy", 1);
  EXPECT_EQ(platform.retitled, std::vector<int>{1});

  // Other fields and bulk operations leave the titles alone.
  platform.retitled.clear();
  enter("city", "Ottawa", 1);
  {
    BatchGuard batch(e->inBatch, true);
    enter("first_name", "Luc", 1);
  }
  EXPECT_TRUE(platform.retitled.empty());
}

}  // namespace
}  // namespace qbl
