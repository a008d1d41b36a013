// Page file names: the plain name, the province, copy and box variants, and
// the names a page needs shipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fixture.h"
#include "editor/pagenames.h"

namespace qbl {
namespace {

// The other members keep their defaults, so a row built with this differs from a blank state in
// the province alone.
PageNameState prov(const std::string& p) {
  PageNameState s;
  s.province = p;
  return s;
}

// The rows give form, page and state straight to idFormName, with no engine behind them, so a
// failure points at the naming rule itself. Where a suffix depends on the province, a province
// with a variant is set against one without: SUM page 4 gives SUM-4-NU for NU but SUM-4 for QC.
TEST(PageNames, TableOfFormsPagesAndStates) {
  // Copies count from 0, so this is the second copy. On S3 page 2 the index is put straight after
  // the page number, giving S3-21; page 0 ignores it.
  PageNameState s3second;
  s3second.copyIndex = 1;
  // The two provinces differ on purpose: S5AMJ-2ON shows that the name follows the form's own
  // province box and not the AB of the return. ON marks pages 0 and 2, whereas PE marks page 0 and
  // leaves page 2 as S5AMJ-2.
  PageNameState s5amjOn = prov("AB");
  s5amjOn.s5amjProvince = "ON";
  PageNameState s5amjPe;
  s5amjPe.s5amjProvince = "PE";
  PageNameState simplifiedA;
  simplifiedA.t1135Simplified = simplifiedA.t1135PartA = true;
  // Copied with Simplified and Part A still set, so the expected T1135-2B proves that Detailed
  // outranks the Part A choice, which alone would give T1135-2A.
  PageNameState detailed = simplifiedA;
  detailed.t1135Detailed = true;
  PageNameState simplifiedB;
  simplifiedB.t1135Simplified = simplifiedB.t1135PartB = true;
  // Part marks without the Simplified mark count for nothing: page 2 keeps its plain name.
  PageNameState partsOnly;
  partsOnly.t1135PartA = partsOnly.t1135PartB = true;
  PageNameState refiled;
  refiled.t183Refiled = true;

  const struct {
    const char* form;
    int page;
    PageNameState state;
    const char* expected;
  } cases[] = {
      {"T1", 0, prov("AB"), "T1"},
      {"T1", 1, prov("AB"), "T1"},  // page 1 named like page 0
      {"T1", 2, prov("AB"), "T1-2"},
      {"T1", 0, prov("QC"), "T1"},
      {"T1", 2, prov("QC"), "T1-2-QC"},
      {"T1", 3, prov("QC"), "T1-3-QC"},
      {"T1", 3, prov("ON"), "T1-3-ON"},
      {"T1", 3, prov("YT"), "T1-3-YT"},
      {"T1", 2, prov("ON"), "T1-2"},
      {"T1", 4, prov("QC"), "T1-4-QC"},
      {"T1", 4, prov("ON"), "T1-4-ON"},  // the Ontario opportunities fund
      {"T1", 4, prov("YT"), "T1-4-YT"},  // the Yukon First Nations lines
      {"T1", 4, prov("AB"), "T1-4"},
      {"ID", 0, prov("ON"), "ID-ON"},
      {"ID", 2, prov("QC"), "ID-QC"},
      {"ID", 0, prov("AB"), "ID"},
      {"ID", 0, prov("NU"), "ID"},
      {"ID", 0, prov("MB"), "ID"},
      {"ID", 0, prov("NB"), "ID"},
      {"S1", 0, prov("QC"), "S1-QC"},
      {"S1", 0, prov("ON"), "S1"},
      {"S11", 2, prov("QC"), "S11-2-QC"},
      {"S13", 0, prov("QC"), "S13-QC"},
      {"S3", 2, s3second, "S3-21"},
      {"S3", 2, prov("ON"), "S3-2"},
      {"S3", 0, s3second, "S3"},
      {"S5A", 2, prov("QC"), "S5A-2-QC"},
      {"S5A", 3, prov("ON"), "S5A-3-ON"},
      {"S5A", 0, prov("MB"), "S5A-MB"},
      {"S5A", 0, prov("QC"), "S5A"},
      {"S5AMJ", 2, s5amjOn, "S5AMJ-2ON"},
      {"S5AMJ", 0, s5amjOn, "S5AMJ-ON"},
      {"S5AMJ", 0, s5amjPe, "S5AMJ-PE"},
      {"S5AMJ", 2, s5amjPe, "S5AMJ-2"},
      {"SUM", 4, prov("NU"), "SUM-4-NU"},
      {"SUM", 4, prov("QC"), "SUM-4"},
      {"SUM", 3, prov("ON"), "SUM-3"},
      {"WS", 0, prov("QC"), "WS-QC"},
      {"WS", 2, prov("QC"), "WS-2"},
      {"DONATION", 0, prov("ON"), "DONATION"},
      {"DONATION", 2, prov("ON"), "DONATE-2"},
      {"DONATION", 3, prov("ON"), "DONATE-3"},
      {"S6", 0, prov("BC"), "S6-BC"},
      {"S6", 0, prov("ON"), "S6"},
      {"S6", 2, prov("NU"), "S6-2-NU"},
      {"S6", 2, prov("SK"), "S6-2"},
      {"S6", 3, prov("AB"), "S6-3"},
      {"T1135", 2, simplifiedA, "T1135-2A"},
      {"T1135", 2, detailed, "T1135-2B"},
      {"T1135", 2, simplifiedB, "T1135-2B"},
      {"T1135", 2, partsOnly, "T1135-2"},
      {"T1135", 2, PageNameState{}, "T1135-2"},
      {"T1135", 0, detailed, "T1135"},
      {"T183", 0, refiled, "T183-R"},
      {"T183", 2, refiled, "T183-2"},
      {"T183", 0, PageNameState{}, "T183"},
      {"T4A(OAS)", 0, prov("QC"), "T4A(OAS)"},
  };
  // The streamed text names the failing row, since a failed EXPECT_EQ lets the loop carry on and
  // would otherwise report the two names without their input.
  for (const auto& c : cases)
    EXPECT_EQ(idFormName(c.form, c.page, c.state), c.expected)
        << c.form << " page " << c.page << " province " << c.state.province;
}

// The function takes no state: it answers for every state at once, so its lists have to agree with
// the suffixes idFormName gives in the table above. A suffix added in one place needs adding in
// the other.
TEST(PageNames, VariantsListEveryNameThePlainOneFirst) {
  using V = std::vector<std::string>;
  EXPECT_EQ(pageNameVariants("T4", 0), V{"T4"});
  // The extra parentheses keep the macro from splitting the braced list at its commas; the lists
  // with one name do without them.
  EXPECT_EQ(pageNameVariants("T1", 3), (V{"T1-3", "T1-3-ON", "T1-3-QC", "T1-3-YT"}));
  EXPECT_EQ(pageNameVariants("T1", 4), (V{"T1-4", "T1-4-ON", "T1-4-QC", "T1-4-YT"}));
  EXPECT_EQ(pageNameVariants("S3", 2), (V{"S3-2", "S3-21"}));
  EXPECT_EQ(pageNameVariants("T1135", 2), (V{"T1135-2", "T1135-2A", "T1135-2B"}));
  EXPECT_EQ(pageNameVariants("T183", 0), (V{"T183", "T183-R"}));
  // The renamed page leaves no trace of the form name: DONATE-2 stands alone, with no DONATION-2
  // beside it.
  EXPECT_EQ(pageNameVariants("DONATION", 2), V{"DONATE-2"});
  EXPECT_EQ(pageNameVariants("S5AMJ", 2), (V{"S5AMJ-2", "S5AMJ-2ON"}));
  const V id = pageNameVariants("ID", 0);
  EXPECT_EQ(id.size(), 10u);  // ID and nine provinces
  EXPECT_EQ(id.front(), "ID");
  const V sum = pageNameVariants("SUM", 4);
  EXPECT_EQ(sum.front(), "SUM-4");
  // Neither the size nor the order of this list is fixed here beyond its first name, so another
  // territory could join without breaking the test.
  EXPECT_NE(std::find(sum.begin(), sum.end(), "SUM-4-NT"), sum.end());
}

// The form is passed along with the name because letters that belong to the form are not a
// jurisdiction: ON479-2 carries none, although it starts with ON. The code may follow the page
// number without a hyphen, as in S5AMJ-2ON. Suffixes for a copy, a part or a refiling give an
// empty code, and so does an unknown one such as XX.
TEST(PageNames, TheJurisdictionANameCarries) {
  const struct {
    const char* form;
    const char* name;
    const char* code;
  } cases[] = {
      {"ID", "ID-ON", "ON"},        {"ID", "ID", ""},           {"T1", "T1-3-YT", "YT"},
      {"T1", "T1-4", ""},           {"SUM", "SUM-4-NT", "NT"},  {"S6", "S6-2-AB", "AB"},
      {"S5AMJ", "S5AMJ-2ON", "ON"}, {"S5AMJ", "S5AMJ-2", ""},   {"WS", "WS-QC", "QC"},
      {"S3", "S3-21", ""},          {"T1135", "T1135-2A", ""},  {"T183", "T183-R", ""},
      {"DONATION", "DONATE-2", ""}, {"ON479", "ON479", ""},     {"ON479", "ON479-2", ""},
      {"T1", "T1-4-XX", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pageJurisdiction(c.form, c.name), c.code) << c.name;
}

// Small forms holding the boxes the names read.
class BoxesCopy : public FormData {
 public:
  using FormData::FormData;
  // The number after the empty string is the page a field stands on. Page 2 has no field and the
  // highest page is not declared last, which is what the page count test below relies on.
  static constexpr FieldDef kFields[] = {
      {"part3_province", FT_TEXT, "Province", "", 1},
      {"simplified", FT_TEXT, "Simplified reporting", "", 1, ST_MARK},
      {"partA", FT_TEXT, "Part A", "", 1, ST_MARK},
      {"partB", FT_TEXT, "Part B", "", 1, ST_MARK},
      {"detailed", FT_TEXT, "Detailed reporting", "", 1, ST_MARK},
      {"note3", FT_TEXT, "Note", "", 3},
      {"inner", FT_TEXT},  // declared last, on no page
  };
  // The span points into static storage, so it stays valid however long the caller keeps it.
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class BoxesForm : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<BoxesCopy>(*this); }
};

// The platform is declared before the engine so that it is destroyed after it; the engine is
// handed a pointer to it.
struct NamesEngine {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> engine;
  NamesEngine() {
    EngineConfig config;
    config.dataDir = QBL_TEST_DATA_DIR;
    config.platform = &platform;
    // S5AMJ and T1135 need the boxes defined above; every other form comes from the shared
    // fixture.
    config.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "S5AMJ" || name == "T1135") return std::make_unique<BoxesForm>(t, std::string(name));
      return testing::makeFixtureForm(t, name);
    };
    engine = std::make_unique<Engine>(std::move(config));
    engine->startUp();
    engine->initDone = true;
  }
};

TEST(PageNames, EngineStateReadsTheReturnShownAndTheCopyShown) {
  NamesEngine n;
  Engine& e = *n.engine;
  e.currProvince = "QC";
  EXPECT_EQ(idFormName(e, "S1"), "S1-QC");
  EXPECT_EQ(idFormName(e, "T1", 2), "T1-2-QC");

  // The S5AMJ box is read on the copy shown, not on copy 0.
  e.tp(0).addForm("S5AMJ");
  e.tp(0).addForm("S5AMJ");
  // An ASSERT, because the write to copy 1 below makes sense only if both copies exist.
  ASSERT_EQ(e.tp(0).form("S5AMJ")->copyCount(), 2);
  e.setFieldValue("ON", "part3_province", "S5AMJ", 1);
  e.currFormIndex = 0;
  EXPECT_EQ(idFormName(e, "S5AMJ", 2), "S5AMJ-2");
  e.currFormIndex = 1;
  EXPECT_EQ(idFormName(e, "S5AMJ", 2), "S5AMJ-2ON");
  EXPECT_EQ(idFormName(e, "S5AMJ"), "S5AMJ-ON");
  // The S5AMJ index of 1 is still in force, so S3 page 2 is named for its second copy, although
  // this test adds no S3 copy.
  EXPECT_EQ(idFormName(e, "S3", 2), "S3-21");

  e.setFieldValue("X", "simplified", "T1135");
  e.setFieldValue("X", "partA", "T1135");
  EXPECT_EQ(idFormName(e, "T1135", 2), "T1135-2A");
  // Simplified and Part A stay marked, so this repeats through the engine that Detailed takes
  // precedence.
  e.setFieldValue("X", "detailed", "T1135");
  EXPECT_EQ(idFormName(e, "T1135", 2), "T1135-2B");

  // Re-filing needs both the e-file reply and the ReFILE mark, on the return shown.
  e.setFieldValue("X", "ReFile", "ID");
  // The mark is set but the reply is still missing, so the plain name stands.
  EXPECT_EQ(idFormName(e, "T183"), "T183");
  e.tp(0).EFileXML = "<reply/>";
  EXPECT_EQ(idFormName(e, "T183"), "T183-R");
  EXPECT_EQ(idFormName(e, "T183", 2), "T183-2");
  // Taxpayer 0 still has both the reply and the mark; switching the return shown is enough to lose
  // the suffix.
  e.currTaxpayer = 1;
  EXPECT_EQ(idFormName(e, "T183"), "T183");
}

// The count is the highest page number, not the number of pages with fields: fields on pages 1 and
// 3 give 3. pageNum cannot stand in for it, since it follows the last field declared and ends at 0
// here.
TEST(PageNames, PageCountIsTheLastPageAFieldStandsOn) {
  NamesEngine n;
  const FormData& boxes = *n.engine->tp(0).form("T1135")->copy(0);
  EXPECT_EQ(boxes.pageNum, 0);  // the inner field declared last
  EXPECT_EQ(pageCount(boxes), 3);
  EXPECT_EQ(pageCount(*n.engine->tp(0).form("BLANK")->copy(0)), 1);
}

}  // namespace
}  // namespace qbl
