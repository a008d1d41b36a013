// The field source list: which sources a calculated field lists, how a row
// reads, and where choosing a row leads.
#include <gtest/gtest.h>

#include "engine/fixture.h"
#include "editor/sourcelist.h"

namespace qbl {
namespace {

// "LOSS" stands in for a form whose total is fed by visible fields, by hidden
// intermediate fields (one reached along two paths), by other forms and by
// the spouse's return.
class SrcLoss : public FormData {
 public:
  using FormData::FormData;
  static constexpr FieldDef kFields[] = {
      {"total", FT_MONEY, "Total", "9", 1},
      {"mid1", FT_MONEY},
      {"mid2", FT_MONEY},
      {"deep", FT_MONEY},
      {"a", FT_MONEY, "Amount A", "1", 1},
      {"b", FT_MONEY, "Amount B", "2", 1},
      {"c", FT_MONEY, "Amount C", "3", 2},
      {"amount_QC", FT_MONEY, "Quebec amount", "4", 1},
      {"name", FT_TEXT, "Name", "", 1},
      {"name_copy", FT_TEXT, "Name again", "", 1},
      {"spouse_total", FT_MONEY, "Spouse's net income", "5", 1, 0, -1, nullptr, FF_SPOUSE},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(SrcLoss, total), CALC(SrcLoss, mid1),      CALC(SrcLoss, mid2),
                                CALC(SrcLoss, deep),  CALC(SrcLoss, name_copy), CALC(SrcLoss, spouse_total)};
    return t;
  }
  void total_cal() { result(fv("mid1") + fv("mid2")); }
  void mid1_cal() { result(fv("deep") + fv("a")); }
  void mid2_cal() { result(fv("deep") + fv("b")); }
  void deep_cal() { result(fv("c")); }
  void name_copy_cal() { resultText(ftext("name")); }
  void spouse_total_cal() { result(fv("line236", "T1")); }
};

class SrcLosses : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<SrcLoss>(*this); }
  void add_cal_srcs() override {
    links("total", {"mid1", "mid2", "amount_QC", "T1+line130", "T1+line101", "ON428+line1", "AB428MJ+line1",
                    "BC428+line1", "T5+box13", "T4+box14"});
    links("mid1", {"deep", "a"});
    links("mid2", {"deep", "b"});
    links("deep", {"c"});
    links("name_copy", {"name"});
    links("spouse_total", {"T1+line236"});
  }
};

struct Recorder : JumpHost {
  Engine& e;
  std::vector<std::string> calls;
  explicit Recorder(Engine& engine) : e(engine) {}
  void switchReturn(int ret) override {
    calls.push_back("switch " + std::to_string(ret));
    e.currTaxpayer = ret;
  }
  void markField(const std::string& form, const std::string& field, int mark) override {
    calls.push_back("mark " + form + " " + field + " " + std::to_string(mark));
  }
  void formListChanged() override { calls.push_back("list"); }
  void showCopy(const std::string& form, int copy, int page, const std::string& field, int mark) override {
    calls.push_back("show " + form + " " + std::to_string(copy) + " " + std::to_string(page) + " " + field + " " +
                    std::to_string(mark));
  }
};

struct SourceFixture : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  SourceFixture() {
    EngineConfig config;
    config.dataDir = QBL_TEST_DATA_DIR;
    config.platform = &platform;
    config.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "LOSS") return std::make_unique<SrcLosses>(t, std::string(name));
      return testing::makeFixtureForm(t, name);
    };
    e = std::make_unique<Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
    e->currProvince = "ON";
  }
  FieldData& field(const char* form, const char* name, int copy = 0, int ret = 0) {
    return *e->findField(name, form, copy, ret);
  }
  std::vector<std::string> rows(SourceList& list) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.count(); ++i) out.push_back(list.view(i).text);
    return out;
  }
};

TEST_F(SourceFixture, ListsVisibleSourcesOnceSortedByFormAndField) {
  struct Case {
    const char* province;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"ON",
       {"AB428MJ --> line1", "LOSS --> a", "LOSS --> b", "LOSS --> c", "ON428 --> line1", "T1 --> line101",
        "T1 --> line130", "T4 --> box14", "T5 --> box13", "T5 --> percentage"}},
      // (A share-applied slip amount also reads the slip's share.)
      // Another province's forms go, a multiple-jurisdiction form stays, "_QC" fields join.
      {"QC",
       {"AB428MJ --> line1", "LOSS --> a", "LOSS --> amount_QC", "LOSS --> b", "LOSS --> c", "T1 --> line101",
        "T1 --> line130", "T4 --> box14", "T5 --> box13", "T5 --> percentage"}},
  };
  for (const Case& c : cases) {
    e->currProvince = c.province;
    SourceList list(*e);
    ASSERT_TRUE(list.openFor(field("LOSS", "total"))) << c.province;
    EXPECT_EQ(rows(list), c.expected) << c.province;
  }
}

TEST_F(SourceFixture, HiddenSourceIsExpandedInItsPlace) {
  // T1 line 101 reads the T4 slips' inner total, which reads boxes 14 and 87.
  SourceList list(*e);
  ASSERT_TRUE(list.openFor(field("T1", "line101")));
  EXPECT_EQ(rows(list), (std::vector<std::string>{"T4 --> box14", "T4 --> box87"}));
}

TEST_F(SourceFixture, NothingToShowForEntryFieldsAndLoneSpouseFields) {
  SourceList list(*e);
  EXPECT_FALSE(list.openFor(field("LOSS", "a")));
  EXPECT_EQ(list.count(), 0u);
  // A spouse field while there is no spouse's return.
  EXPECT_FALSE(list.openFor(field("LOSS", "spouse_total")));
}

TEST_F(SourceFixture, SpouseSourceIsMarkedAndSwitchesTheReturnShown) {
  e->addSpouseReturn();
  e->currTaxpayer = 0;
  SourceList list(*e);
  ASSERT_TRUE(list.openFor(field("LOSS", "spouse_total")));
  ASSERT_EQ(rows(list), (std::vector<std::string>{"T1 --> line236 (spouse return)"}));
  EXPECT_EQ(list.keyOf(*list.row(0).field), "T1+line236+spouse");

  Recorder host(*e);
  ASSERT_TRUE(list.gotoSource(0, host));
  // line 236 is calculated and lies on page 2.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"switch 1", "show T1 0 2 line236 2"}));
}

TEST_F(SourceFixture, RowsWithoutValueAreGrey) {
  SourceList list(*e);
  ASSERT_TRUE(list.openFor(field("LOSS", "total")));
  auto rowOf = [&](const std::string& text) {
    for (std::size_t i = 0; i < list.count(); ++i)
      if (list.view(i).text.rfind(text, 0) == 0) return list.view(i);
    return SourceRowView{"missing " + text, false};
  };
  EXPECT_TRUE(rowOf("LOSS --> a").grey);
  EXPECT_EQ(rowOf("LOSS --> a").text, "LOSS --> a");

  e->enterValue(field("LOSS", "a"), "100");
  EXPECT_FALSE(rowOf("LOSS --> a").grey);
  EXPECT_EQ(rowOf("LOSS --> a").text, "LOSS --> a  <><><>");

  // A slip's box counts when any copy holds an amount, not only the first.
  e->tp(0).formList.setFormUsed(e->tp(0).formList.find("T4"), true);
  e->tp(0).addForm("T4");
  e->enterValue(field("T4", "box14", 1), "500");
  EXPECT_EQ(rowOf("T4 --> box14").text, "T4 --> box14  <><><>");
  // An amount entered and cleared again leaves zero.
  e->enterValue(field("T4", "box14", 1), "");
  EXPECT_TRUE(rowOf("T4 --> box14").grey);
}

TEST_F(SourceFixture, TextSourcesCountNonEmptyCopies) {
  SourceList list(*e);
  ASSERT_TRUE(list.openFor(field("LOSS", "name_copy")));
  ASSERT_EQ(list.count(), 1u);
  EXPECT_TRUE(list.view(0).grey);
  e->enterValue(field("LOSS", "name"), "Lachance");
  EXPECT_EQ(list.view(0).text, "LOSS --> name  <><><>");
  EXPECT_FALSE(list.view(0).grey);
}

TEST_F(SourceFixture, JumpMarksAtOnceOrShowsTheCopy) {
  e->tp(0).EFileXML = "<filed/>";  // filed: a form switched on for the jump is an added form
  e->tp(0).formList.setFormUsed(e->tp(0).formList.find("LOSS"), true);
  e->currForm = "LOSS";
  e->currFormIndex = 0;
  e->currPageIndex = 1;
  SourceList list(*e);
  ASSERT_TRUE(list.openFor(field("LOSS", "total")));
  auto jump = [&](const std::string& text) {
    Recorder host(*e);
    for (std::size_t i = 0; i < list.count(); ++i)
      if (list.view(i).text.rfind(text, 0) == 0) list.gotoSource(i, host);
    return host.calls;
  };
  // Same form, copy and page: marked without showing the page again.
  EXPECT_EQ(jump("LOSS --> a"), (std::vector<std::string>{"mark LOSS a 1"}));
  // Same copy, another page.
  EXPECT_EQ(jump("LOSS --> c"), (std::vector<std::string>{"show LOSS 0 2 c 1"}));
  // A calculated field of a form in use.
  EXPECT_EQ(jump("T1 --> line101"), (std::vector<std::string>{"show T1 0 1 line101 2"}));
  // A slip not in use is switched on first, as an added form of the filed return.
  ASSERT_FALSE(e->tp(0).formList.getFormUsed(e->tp(0).formList.find("T5")));
  EXPECT_EQ(jump("T5 --> box13"), (std::vector<std::string>{"list", "show T5 0 1 box13 1"}));
  EXPECT_TRUE(e->tp(0).formList.getFormUsed(e->tp(0).formList.find("T5")));
  EXPECT_TRUE(e->tp(0).form("T5")->copy(0)->add4ReFile);
  // Already in use now: no second switch.
  EXPECT_EQ(jump("T5 --> box13"), (std::vector<std::string>{"show T5 0 1 box13 1"}));
}

TEST(ChangeWord, NamesFormAndCopy) {
  struct Case {
    const char* word;
    const char* form;
    int copy;
  };
  const Case cases[] = {
      {"T4A(OAS)(2)", "T4A(OAS)", 1}, {"ON(S2)", "ON(S2)", 0}, {"T4(12)", "T4", 11}, {"T1", "T1", 0}, {"X()", "X()", 0},
      {"T4(0)", "T4(0)", 0},
  };
  for (const Case& c : cases) {
    const CopyRef r = parseChangeWord(c.word);
    EXPECT_EQ(r.form, c.form) << c.word;
    EXPECT_EQ(r.copyIndex, c.copy) << c.word;
  }
}

TEST_F(SourceFixture, ChangeListLinesJump) {
  e->tp(0).addForm("T4");  // switched on
  e->tp(0).addForm("T4");  // a second copy
  e->currForm = "T4";
  e->currFormIndex = 1;
  e->currPageIndex = 1;
  struct Case {
    const char* line;
    std::vector<std::string> calls;
    bool jumped;
  };
  const Case cases[] = {
      {"Form   Added:\tT4(2)", {}, true},  // shown already
      {"Form   Added:\tT4(1)", {"show T4 0 1  0"}, true},
      {"Field Changed:\tT4(2) --> box14", {"mark T4 box14 1"}, true},
      {"Field Changed:\tT1 --> line208", {"show T1 0 2 line208 1"}, true},
      {"Field Changed:\tT4(9) --> box14", {}, false},  // the copy is gone
      {"Form Deleted:\tT4(3)", {}, false},
  };
  for (const Case& c : cases) {
    SourceList list(*e);
    list.setLines({c.line});
    Recorder host(*e);
    EXPECT_EQ(list.gotoSource(0, host), c.jumped) << c.line;
    EXPECT_EQ(host.calls, c.calls) << c.line;
  }
  EXPECT_EQ(platform.alerts.back(), "The deleted form can't be jumped to.");
}

TEST_F(SourceFixture, SpouseChangeLineSwitchesFirst) {
  e->addSpouseReturn();
  e->currTaxpayer = 0;
  e->currForm = "T1";
  SourceList list(*e);
  list.setLines({"Field Changed:\tT1 --> line130 (spouse return)"});
  Recorder host(*e);
  ASSERT_TRUE(list.gotoSource(0, host));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"switch 1", "show T1 0 1 line130 1"}));
}

}  // namespace
}  // namespace qbl
