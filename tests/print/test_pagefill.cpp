// The filling of a print page without the page: boxes, their texts, rows,
// line labels, headers and footers, watermarks, voucher positions and the
// plans the page's scripts apply. Every form of the return is a stand-in
// with the same small field table, so the form's name alone decides the
// rules that apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "print/pagefill.h"
#include "print/printcommands.h"

namespace qbl::print {
namespace {

constexpr FieldDef kFields[] = {
    {"first_name", FT_TEXT, "First name", "", 1},
    {"last_name", FT_TEXT, "Last name", "", 1},
    {"SIN", FT_TEXT, "Social insurance number", "", 1},
    {"postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE},
    {"dec31_province", FT_TEXT, "Province", "", 1},
    {"married", FT_TEXT, "Married", "", 1},
    {"line150", FT_MONEY, "Total income", "150", 1},
    {"pre_auth_amount", FT_MONEY, "Amount", "", 1},
    {"returnNetfiled", FT_TEXT},
    {"returnAmended", FT_TEXT},
    {"returnReNetfiled", FT_TEXT},
    {"T1135Netfiled", FT_TEXT},
    {"T1135Amended", FT_TEXT},
    {"T1135ReNetfiled", FT_TEXT},
    {"T1013Netfiled", FT_TEXT},
};

class Copy : public FormData {
 public:
  using FormData::FormData;
  // The span points into an array with static storage, so it stays valid for however long a copy
  // lives.
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class Type : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Copy>(*this); }
};

// The engine is given a pointer to platform, so platform is declared first: members are destroyed
// in reverse order, and the engine goes while the platform still exists.
struct StandInReturn {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  StandInReturn() {
    EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = &platform;
    // A null result means there is no such form. The other names all yield the same Type, and T1
    // alone gets "5000-R", the form number that DivPlanReadsTheNameAndTheFormNumber expects in its
    // footer.
    config.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "Field" || name == "Sfield" || name == "Condense" || name == "X12" || name == "BLANK")
        return nullptr;
      return std::make_unique<Type>(t, std::string(name), name == "T1" ? "5000-R" : "");
    };
    e = std::make_unique<Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
  }
  FormData& copy(const std::string& form) {
    FormBase* type = e->current().form(form);
    // ASSERT_NE returns from a void function and cannot stand in one that returns a reference, so
    // the check is an EXPECT that names the form.
    EXPECT_NE(type, nullptr) << form;
    return *type->copy(0);
  }
  // The result of find is dereferenced directly, so the name must be one of kFields.
  FieldData& field(const std::string& form, const std::string& name) { return *copy(form).fieldDatas.find(name); }
  // A display text set as it is stored, whatever the field would accept.
  FieldData& shows(const std::string& form, const std::string& name, const std::string& disp) {
    FieldData& f = field(form, name);
    // This changes the display text alone and does not go through the engine. Tests of plans that
    // read a field's value through the engine call setFieldValue instead, or as well.
    f.dispValue = disp;
    return f;
  }
  PageFill fill(const std::string& form, bool cra = false) {
    PageFill p;
    p.engine = e.get();
    p.form = form;
    // The copy belongs to the engine, so a PageFill must not be used after its fixture is gone.
    // Voucher values and condensedT1 keep their defaults until a test sets them.
    p.copy = &copy(form == "T1" ? "T1" : form);
    p.printForCRA = cra;
    return p;
  }
};

// Zero gives an empty text, which the padding cases with form numbers of 25 or more characters
// rely on.
std::string nbsp(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "&nbsp;";
  return out;
}

const std::string kBorder(kBoxBorder);

// ---- boxes

TEST(PageFillBox, StyleKeepsItsPartsAndTakesTheNarrowerWidth) {
  struct Case {
    const char* name;
    const char* style;
    const char* computed;
    int adjustment;
    bool border;
    const char* height;
    std::string style_;
    int width;
  };
  // The width is the smaller of the style's own and the computed one, less the adjustment: min(50,
  // 80) - 4 = 46, and 175 - 24 = 151 where the style has none. An existing width part is rewritten
  // in place without its unit; otherwise the width is added at the end after an extra semicolon.
  // The styles are compared whole, so each doubled semicolon counts.
  const Case cases[] = {
      {"input whose load set its width", "; width:40px", "40px", 4, true, "10pt",
       ";;width:36;border-left:thin solid black; border-right:thin solid black; border-top:thin solid black; "
       "border-bottom:thin solid black;height:10pt;",
       36},
      {"select with no width of its own takes the computed one", "", "175px", 24, true, "10pt",
       ";;border-left:thin solid black; border-right:thin solid black; border-top:thin solid black; "
       "border-bottom:thin solid black;height:10pt;;width:151",
       151},
      {"voucher input: no border, taller box", "color:red; width:100px", "100px", 4, false, "20pt",
       ";color:red;width:96;height:20pt;", 96},
      {"voucher input as the page's load left it", "; width:40px", "40px", 4, false, "20pt",
       ";;width:36;height:20pt;", 36},
      {"a width part spelled with blanks and capitals", "W idth : 50px", "80px", 4, false, "9pt",
       ";width:46;height:9pt;", 46},
      {"a width in the middle of another name is no width part", "min-width:30px", "60px", 4, false, "10pt",
       ";min-width:30px;height:10pt;;width:56", 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoxStyle box = boxStyle(c.style, c.computed, c.adjustment, c.border, c.height);
    EXPECT_EQ(box.style, c.style_);
    EXPECT_EQ(box.width, c.width);
  }
}

TEST(PageFillBox, FrameValuesByClassAsWritten) {
  struct Case {
    const char* cls;
    bool voucher;
    double scale;
    const char* height;
  };
  // The class must hold the full word in lower case: "smallframe" and "large2" match, while
  // "Small", "smal" and "med" fall back to scale 1. On the voucher even "small" keeps scale 1 and
  // takes the taller box.
  const Case cases[] = {
      {"smallframe", false, 0.8, "10pt"}, {"Small", false, 1, "10pt"},  {"smal", false, 1, "10pt"},
      {"medium", false, 0.6, "10pt"},     {"med", false, 1, "10pt"},    {"large2", false, 0.4, "9pt"},
      {"", false, 1, "10pt"},             {"wide", false, 1, "10pt"},   {"small", true, 1, "20pt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + (c.voucher ? " on the voucher" : ""));
    const FrameValues v = frameValues(c.cls, c.voucher);
    EXPECT_EQ(v.rowScale, c.scale);
    EXPECT_EQ(v.boxHeight, c.height);
  }
}

TEST(PageFillBox, InputWidthBySizeAndFont) {
  // The font matters as much as the size: ten characters need 77 in Verdana but 54 in Arial
  // Narrow. The width is not proportional to the size either, since Arial Narrow gives 14 for one
  // character and 54 for ten. An empty size still gives a usable width.
  EXPECT_EQ(inputWidthFor("10", "Verdana, sans-serif"), 77);
  EXPECT_EQ(inputWidthFor("1", "\"Arial Narrow\", sans-serif"), 14);
  EXPECT_EQ(inputWidthFor("10", "\"Arial Narrow\""), 54);
  EXPECT_EQ(inputWidthFor("", "Arial"), 28);
}

// ---- rows

TEST(PageFillRows, RowHeightsScaleDownToWholeNumbers) {
  struct Case {
    const char* height;
    const char* cls;
    const char* scaled;
  };
  // The height is multiplied by the frame's scale and loses its fraction and unit: 21 × 0.4 = 8.4
  // becomes "8", and "25px" × 0.8 becomes "20".
  const Case cases[] = {{"30", "medium", "18"}, {"21", "large", "8"}, {"30", "", "30"}, {"25px", "small", "20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.height) + " in '" + c.cls + "'");
    EXPECT_EQ(scaledRowHeight(c.height, frameValues(c.cls, false).rowScale), c.scaled);
  }
}

TEST(PageFillRows, FirstCellHeightsInPointsWithTwoDecimals) {
  struct Case {
    const char* style;
    const char* cls;
    const char* scaled;
  };
  // The expected heights are whole pixels turned back into points. 20pt is 26.67 pixels; scaled by
  // 1, 0.8, 0.6 and 0.4 and cut to 26, 21, 16 and 10 pixels, at 0.75pt each, it gives 19.50,
  // 15.75, 12.00 and 7.50. The height counts in either case of letters, but must open the style:
  // after "color:red;" it is left alone.
  const Case cases[] = {
      {"height:20pt", "", ";height:19.50"},
      {"height:20pt", "small", ";height:15.75"},
      {"height:20pt", "medium", ";height:12.00"},
      {"height:20pt", "large", ";height:7.50"},
      {"HEIGHT:20pt;width:3px", "", ";height:19.50;width:3px"},
      {"color:red; height:20pt", "medium", ";color:red; height:20pt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " in '" + c.cls + "'");
    EXPECT_EQ(scaledCellStyle(c.style, frameValues(c.cls, false).rowScale), c.scaled);
  }
}

// ---- line labels

TEST(PageFillLabels, DarkCellsWithLineNumbersBecomeLabels) {
  struct Case {
    const char* text;
    const char* id;  // nullptr: no label
    const char* size;
  };
  // Blanks and non-breaking spaces, as bytes or as entities, are dropped first. What remains
  // without its sign must be three to five characters long, so "+-12" fails with two. The size
  // goes by the length with the sign: "+1234" has five characters and takes 32, "4321" has four
  // and takes 28.
  const Case cases[] = {
      {"\xC2\xA0" "150\xC2\xA0", "lbl150", "28,16"},
      {"&NBSP;236&nbsp;", "lbl236", "28,16"},
      {"12345", "lbl12345", "32,16"},
      {"+1234", "lbl1234", "32,16"},
      {"-123", "lbl123", "28,16"},
      {"\t 4321 ", "lbl4321", "28,16"},
      {"12", nullptr, ""},
      {"123456", nullptr, ""},
      {"+-12", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<LineLabel> l = lineLabel(c.text);
    // This has to be an ASSERT, because the lines below read through the optional when a label is
    // expected.
    ASSERT_EQ(l.has_value(), c.id != nullptr);
    if (!l) continue;
    EXPECT_EQ(l->id, c.id);
    EXPECT_NE(l->script.find(std::string("Raphael(\"") + c.id + "\", " + c.size + ")"), std::string::npos) << l->script;
  }
}

TEST(PageFillLabels, ScriptTextsAreTheLabelScripts) {
  // The whole script is compared because the page runs it as it stands. The text is placed at the
  // middle of the rectangle, 14,8 in 28 by 16 and 16,8 in 32 by 16, and the try block keeps a
  // failed drawing from stopping the rest of the page's script.
  EXPECT_EQ(lineLabel("150")->script,
            "try { var paper = Raphael(\"lbl150\", 28,16);var rect1 = paper.rect(0,0,28,16).attr({fill: "
            "\"black\"});var rect1 = paper.text(14,8,\"150\").attr({fill: \"white\", \"font-size\": 12, "
            "\"font-family\": \"Arial, sans-serif\", \"font-weight\": \"bold\"});}catch (e) {}");
  // The drawn text keeps its sign; the id does not.
  EXPECT_EQ(lineLabel("+1234")->script,
            "try { var paper = Raphael(\"lbl1234\", 32,16);var rect1 = paper.rect(0,0,32,16).attr({fill: "
            "\"black\"});var rect1 = paper.text(16,8,\"+1234\").attr({fill: \"white\", \"font-size\": 12, "
            "\"font-family\": \"Arial, sans-serif\", \"font-weight\": \"bold\"});}catch (e) {}");
  // A cell text cannot end the script's string.
  const std::string hostile = lineLabel("a\"b\\")->script;
  // A text without a single digit still becomes a label here: its four characters satisfy the
  // length rule, and nothing checks that they are digits. Quote and backslash each gain a
  // backslash in the script.
  EXPECT_NE(hostile.find("paper.text(14,8,\"a\\\"b\\\\\")"), std::string::npos) << hostile;
}

// The colours are compared as texts in the form browsers report for computed styles, with a blank
// after each comma. A transparent background is reported as rgba(0, 0, 0, 0) and must not pass for
// black.
TEST(PageFillLabels, OnlyBlackAndDarkGreyBackgrounds) {
  EXPECT_TRUE(isLabelBackground("rgb(0, 0, 0)"));
  EXPECT_TRUE(isLabelBackground("rgb(51, 51, 51)"));
  EXPECT_FALSE(isLabelBackground("rgb(0,0,0)"));
  EXPECT_FALSE(isLabelBackground("rgba(0, 0, 0, 0)"));
  EXPECT_FALSE(isLabelBackground("rgb(52, 51, 51)"));
}

// ---- texts of the boxes

struct PageFillTexts : ::testing::Test, StandInReturn {};

TEST_F(PageFillTexts, InputTextsByFieldAndForm) {
  struct Case {
    const char* name;
    const char* form;
    const char* field;
    const char* disp;
    const char* text;
  };
  // A postal code gets its blank after the third character when it has exactly six; five or seven
  // give an empty box. The decimal bar replaces the point in T1 amounts, but on the T183 in
  // pre_auth_amount alone, where even an empty amount shows the bar.
  const Case cases[] = {
      {"postal code of six characters", "ID", "postal_code", "K1A0B1", "K1A 0B1"},
      {"postal code of five", "ID", "postal_code", "K1A0B", ""},
      {"postal code of seven", "ID", "postal_code", "K1A 0B1", ""},
      {"T1 amount: the decimal bar", "T1", "line150", "45,000.00", "45,000&#9474;00"},
      {"the same amount elsewhere", "T4", "line150", "45,000.00", "45,000.00"},
      {"the T183's pre-authorized amount", "T183", "pre_auth_amount", "120.50", "120&#9474;50"},
      {"an empty pre-authorized amount", "T183", "pre_auth_amount", "", "&#9474;&nbsp&nbsp&nbsp "},
      {"another T183 amount", "T183", "line150", "120.50", "120.50"},
      {"markup in a text is shown, not run", "T4", "last_name", "<b>O'Neil & Co</b>",
       "&lt;b&gt;O&#39;Neil &amp; Co&lt;/b&gt;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The function is handed just the field, so it has to find the form whose rules apply through
    // the field itself.
    EXPECT_EQ(inputBoxText(shows(c.form, c.field, c.disp)), c.text);
  }
}

TEST_F(PageFillTexts, SelectTextsByWidthAndValue) {
  struct Case {
    const char* field;
    const char* disp;
    int width;
    const char* text;
  };
  // A province is spelled out from a width of 151, which is what a 175px select has left after its
  // adjustment of 24; at 150 the code stays. The married values turn into Y, N or a check mark,
  // and a value with no rule is shown unchanged.
  const Case cases[] = {
      {"dec31_province", "ON", 151, "Ontario"},
      {"dec31_province", "ON", 150, "ON"},
      {"dec31_province", "MJ", 200, "Multiple Jurisdiction"},
      {"married", "true", 200, "Y"},
      {"married", "false", 20, "N"},
      {"married", "X", 20, "\xE2\x9C\x93"},
      {"married", "maybe", 20, "maybe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.disp + " at " + std::to_string(c.width));
    EXPECT_EQ(selectBoxText(shows("ID", c.field, c.disp), c.width), c.text);
  }
}

// ---- the frames' plan

FrameScan frameWith(std::vector<FrameScan::Value> inputs, std::vector<FrameScan::Value> selects = {}) {
  FrameScan f;
  f.inputs = std::move(inputs);
  f.selects = std::move(selects);
  return f;
}

TEST_F(PageFillTexts, TheT1PageShowsIdInItsFirstFramesOnly) {
  shows("ID", "last_name", "Lee");
  shows("T1", "last_name", "Other");
  // Each value holds the element's name, its style and its computed width. The three frames are
  // identical, so a difference between them can come only from the copy that fills them.
  const std::vector<FrameScan> frames(3, frameWith({{"last_name", "", "100px"}}));
  struct Case {
    bool cra;
    bool condensed;
    std::vector<std::string> shown;
  };
  // The full T1 of a Print for CRA run (no condensed page fits) keeps its
  // own page 2 in the second frame.
  const Case cases[] = {{false, false, {"Lee", "Other", "Other"}},
                        {true, true, {"Lee", "Lee", "Other"}},
                        {true, false, {"Lee", "Other", "Other"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cra ? (c.condensed ? "Print for CRA, condensed" : "Print for CRA, full T1") : "Print");
    PageFill p = fill("T1", c.cra);
    p.condensedT1 = c.condensed;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(frameCopy(p, i)->fieldDatas.find("last_name")->dispValue, c.shown[static_cast<std::size_t>(i)]);
    const std::string json = planFrames(p, frames).json;
    for (const std::string name : {"Lee", "Other"}) {
      std::size_t n = 0;
      // A box entry ends with its text, so a comma, the quoted name and a closing bracket match
      // one filled box. The count catches a plan that picks other copies than frameCopy does.
      for (std::size_t at = json.find(",\"" + name + "\"]"); at != std::string::npos;
           at = json.find(",\"" + name + "\"]", at + 1))
        ++n;
      EXPECT_EQ(n, static_cast<std::size_t>(std::count(c.shown.begin(), c.shown.end(), name))) << name << json;
    }
  }
  // Other forms fill every frame from their own copy.
  EXPECT_EQ(frameCopy(fill("T4"), 0), &copy("T4"));
}

TEST_F(PageFillTexts, EachUnknownValueElementIsNamedAndTheOthersStillConvert) {
  shows("T4", "line150", "1.00");
  const FrameScan frame = frameWith({{"no_such", "", "50px"},
                                     {"line150", "", "50px"},
                                     {"", "", "50px"},
                                     {"no_such", "", "50px"},
                                     {"other_missing", "", "50px"}},
                                    {{"gone", "", "80px"}});
  const FramesPlan plan = planFrames(fill("T4"), {frame});
  // Selects are reported before inputs, and a name missing twice is listed twice. The element with
  // an empty name is neither reported nor converted.
  EXPECT_EQ(plan.missing, (std::vector<std::string>{"gone", "no_such", "no_such", "other_missing"}));
  // The 1 is the element's position in the scan, with the skipped elements counted, so the entry
  // still points at the right input. Its width is 50 - 4 = 46.
  EXPECT_NE(plan.json.find("\"inputs\":[[1,\";" + kBorder + "height:10pt;;width:46\",\"1.00\"]]"), std::string::npos)
      << plan.json;
  EXPECT_NE(plan.json.find("\"selects\":[]"), std::string::npos) << plan.json;
}

TEST_F(PageFillTexts, PlanScalesRowsAndLabelsDarkCells) {
  FrameScan frame;
  frame.frameClass = "medium";
  // Cell 4 fails on its background and cell 9 on its length of two characters, so cell 3 alone
  // becomes a label.
  frame.cells = {{3, "rgb(0, 0, 0)", "150"}, {4, "rgb(255, 0, 0)", "151"}, {9, "rgb(51, 51, 51)", "12"}};
  frame.rows = {{"30", true, "height:20pt"}, {std::nullopt, true, std::nullopt}, {"21", false, std::nullopt}};
  const FramesPlan plan = planFrames(fill("T4"), {frame});
  EXPECT_NE(plan.json.find("\"labels\":[[3,\"lbl150\","), std::string::npos) << plan.json;
  EXPECT_EQ(plan.json.find("lbl151"), std::string::npos);
  // The medium scale of 0.6 turns 30 into 18 and 21 into 12; 12.6 is cut, not rounded. Row 1 has
  // neither a height nor a cell style and gets no entry, while row 2 has no first cell, which
  // gives the null and the count of one below.
  EXPECT_NE(plan.json.find("\"rows\":[[0,\"18\",\";height:12.00\"],[2,\"12\",null]]"), std::string::npos)
      << plan.json;
  EXPECT_EQ(plan.rowsWithoutCell, 1);
}

TEST_F(PageFillTexts, VoucherItemsGainTheirPositions) {
  FrameScan frame;
  frame.divs = {{0, "pos_amount", "position:absolute"}, {1, "pos_nothing", "x"}, {2, "pos_SIN", ""}};
  PageFill p = fill("T7DR(A)");
  // The positions come from values that fill leaves unloaded, so they must be loaded before the
  // plan is made.
  p.voucher.loadValues(platform);
  const FramesPlan plan = planFrames(p, {frame});
  // The position is joined to the div's own style with a semicolon, even when that style is empty.
  // The div pos_nothing has no position and is left out, and the numbers 0 and 2 keep the original
  // places.
  EXPECT_NE(plan.json.find("\"divs\":[[0,\"position:absolute;left:410pt;top:524pt\"],[2,\";left:410pt;top:428pt\"]]"),
            std::string::npos)
      << plan.json;
  // The same divs elsewhere stay as they are.
  EXPECT_NE(planFrames(fill("T4"), {frame}).json.find("\"divs\":[]"), std::string::npos);
}

// ---- headers and footers

std::vector<std::optional<DivText>> texts(const std::string& form, const std::vector<std::string>& ids,
                                          const std::string& number = "T4 (17)") {
  // Results come in the order of the ids, and an empty optional means the div keeps its content.
  // The page argument is ignored, so all pages share one form number.
  return headerFooterTexts(form, ids, [&](int) { return number; }, {"Ann", "Lee", "123456782"});
}

TEST(PageFillHeaders, FootersAreNumberedPageOfPages) {
  // The ids are matched without regard to case, and the three footers make the total in "/3". Page
  // n has its header at 2n - 2 and its footer at 2n - 1.
  const auto t = texts("T4", {"header", "footer1", "Header", "FOOTER1", "header", "footer1"});
  const std::string lead = nbsp(30) + "T4 (17)" + nbsp(18) + nbsp(76);
  const std::string name = "Ann Lee" + nbsp(40) + "123456782";
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const auto& header = t[static_cast<std::size_t>(2 * page - 2)];
    const auto& footer = t[static_cast<std::size_t>(2 * page - 1)];
    ASSERT_TRUE(header && footer);
    EXPECT_EQ(header->html, name);
    EXPECT_FALSE(header->leftAligned);
    EXPECT_EQ(footer->html, lead + nbsp(20) + "Page " + std::to_string(page) + "/3" + nbsp(32) +
                                "See the privacy notice on your return." + nbsp(10) + "          " + nbsp(5));
    EXPECT_TRUE(footer->leftAligned);
  }
}

TEST(PageFillHeaders, LeadPadsTheFormNumberTo25) {
  struct Case {
    std::string number;
    int pad;
  };
  // The padding is 25 less the length and never below zero: 25 - 6 = 19 for "5000-R", and none for
  // 30 characters, which are not cut.
  const Case cases[] = {{"5000-R", 19}, {std::string(24, 'N'), 1}, {std::string(25, 'N'), 0}, {std::string(30, 'N'), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const auto t = texts("T4", {"header", "footer0"}, c.number);
    EXPECT_EQ(t[1]->html, nbsp(30) + c.number + nbsp(c.pad) + nbsp(76) + nbsp(130));
  }
}

TEST(PageFillHeaders, EveryFooterKind) {
  const std::string lead = nbsp(30) + "T4 (17)" + nbsp(18) + nbsp(76);
  // These are ten ordinary blanks, not entities, so they cannot be replaced by nbsp(10) in the
  // expected texts.
  const std::string code(10, ' ');
  const std::string privacy = "See the privacy notice on your return.";
  const std::string act = "<i>Privacy Act</i>, personal information bank number CRA PPU 005";
  struct Case {
    const char* id;
    std::string text;
  };
  // Of these kinds, footer, footer2 and footer3 carry a page number. All but footer02 open with
  // the form number lead.
  const Case cases[] = {
      {"footer", lead + nbsp(20) + "Page 1/1" + nbsp(103) + code + nbsp(5)},
      {"footer01", lead + nbsp(132) + "<br>" + nbsp(30) + "RC-17-157"},
      {"footer001", lead + nbsp(62) + privacy + nbsp(10) + code},
      {"footer02", nbsp(187) + privacy + nbsp(20)},
      {"footer2", lead + nbsp(5) + "Page 1/1" + nbsp(28) + privacy + nbsp(10) + code + nbsp(1)},
      {"footer3", lead + nbsp(5) + "Page 1/1" + nbsp(28) + act + nbsp(10) + code + nbsp(1)},
      {"footer03", lead + nbsp(52) + act + nbsp(10) + code},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto t = texts("T4", {"header", c.id});
    ASSERT_TRUE(t[1]);
    EXPECT_EQ(t[1]->html, c.text);
    EXPECT_TRUE(t[1]->leftAligned);
  }
  // An unknown footer id yields no text at all, which differs from an empty one: the div is left
  // as it was.
  EXPECT_FALSE(texts("T4", {"header", "footer9"})[1]);
}

TEST(PageFillHeaders, T1273BlanksItsFirstAndLastFootersAndCountsTheOthers) {
  const auto t = texts("T1273", {"header", "footer", "header", "footer1", "header", "footer1", "header", "footer1",
                                 "header", "footer"});
  // Places 0 and 1 are the first page and 8 and 9 the last. The name line stands at the even
  // places and 200 blanks at the odd ones.
  for (int f : {0, 1, 8, 9}) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(t[static_cast<std::size_t>(f)]);
    // Unnumbered, yet each names the return it belongs to.
    EXPECT_EQ(t[static_cast<std::size_t>(f)]->html, f % 2 == 0 ? "Ann Lee" + nbsp(40) + "123456782" : nbsp(200));
    EXPECT_FALSE(t[static_cast<std::size_t>(f)]->leftAligned);
  }
  for (int page = 2; page <= 4; ++page) {
    SCOPED_TRACE(page);
    const auto& footer = t[static_cast<std::size_t>(2 * page - 1)];
    ASSERT_TRUE(footer);
    // The first and last pages are left out of both the number and the total, so of five pages the
    // second reads "Page 1/3" and the fourth "Page 3/3".
    EXPECT_NE(footer->html.find(nbsp(20) + "Page " + std::to_string(page - 1) + "/3" + nbsp(32)), std::string::npos);
    EXPECT_TRUE(footer->leftAligned);
    EXPECT_EQ(t[static_cast<std::size_t>(2 * page - 2)]->html, "Ann Lee" + nbsp(40) + "123456782");
  }
  // Other ids on the blank pages stay as they are.
  EXPECT_FALSE(texts("T1274", {"header", "footer1", "header", "footer1"})[1]);
}

TEST(PageFillHeaders, T1013HasItsOwnTwoTexts) {
  const auto t = texts("T1013", {"header", "footer", "header", "footer1", "header", "footer03"}, "T1013 E (17)");
  EXPECT_EQ(t[0]->html, nbsp(200));
  // No padding to 25 applies here: the twelve characters of the number are followed directly by
  // the fixed 160 blanks.
  EXPECT_EQ(t[1]->html, nbsp(30) + "T1013 E (17)" + nbsp(160));
  EXPECT_TRUE(t[1]->leftAligned);
  EXPECT_FALSE(t[3]);
  EXPECT_FALSE(t[5]);
}

TEST(PageFillHeaders, NameLineIsEscaped) {
  const auto t = headerFooterTexts("T4", {"header"}, [](int) { return std::string(); }, {"<A>", "B&C", ""});
  // An empty SIN does not remove the 40 blanks that come before it.
  EXPECT_EQ(t[0]->html, "&lt;A&gt; B&amp;C" + nbsp(40));
}

TEST_F(PageFillTexts, DivPlanReadsTheNameAndTheFormNumber) {
  shows("ID", "first_name", "Ann");
  shows("ID", "last_name", "Lee");
  e->setFieldValue("Ann", "first_name", "ID", 0);
  e->setFieldValue("Lee", "last_name", "ID", 0);
  e->setFieldValue("123456782", "SIN", "ID", 0);
  const std::string json = planDivs(fill("T1"), {"header", "footer", "other"});
  // Each div becomes a pair of text and style, or null when it stays as it is; a null style leaves
  // the alignment alone. The expected texts pass through jsonQuote because it rewrites the
  // ampersand of each &nbsp; entity.
  EXPECT_EQ(json, "[[" + jsonQuote("Ann Lee" + nbsp(40) + "123456782") + ",null],[" +
                      jsonQuote(nbsp(30) + "5000-R" + nbsp(19) + nbsp(76) + nbsp(20) + "Page 1/1" + nbsp(103) +
                                "          " + nbsp(5)) +
                      ",\"text-align:left\"],null]");
}

// ---- watermarks

TEST(PageFillWatermarks, ByFormRunAndFilingDates) {
  struct Case {
    const char* name;
    const char* form;
    bool cra;
    bool on;
    std::map<std::string, std::string> dates;
    std::optional<std::string> html;  // "IMG" for the image
  };
  const std::string dup = "DUPLICATE - DO NOT SEND BY MAIL";
  // A re-filing date outweighs an amendment date, which outweighs the first filing. The return's
  // own dates mark a form in a Print for CRA run alone, while T1135 and T1013 go by their own
  // dates in either kind of print.
  const Case cases[] = {
      {"filed return, Print for CRA", "T4", true, true, {{"returnNetfiled", "2018-03-01"}}, dup},
      {"filed return, Print All", "T4", false, true, {{"returnNetfiled", "2018-03-01"}}, std::nullopt},
      {"amended return", "T1", true, true, {{"returnNetfiled", "2018-03-01"}, {"returnAmended", "2018-03-05"}},
       nbsp(6) + "AMENDED on 2018-03-05"},
      {"re-filed return",
       "S1",
       true,
       true,
       {{"returnNetfiled", "2018-03-01"}, {"returnAmended", "2018-03-05"}, {"returnReNetfiled", "2018-03-09"}},
       "DUPLICATE OF AMENDED RETURN<br>SENT on 2018-03-09 - DO NOT<br>SEND BY MAIL"},
      {"T1135 filed, File > Print", "T1135", false, true, {{"T1135Netfiled", "2018-03-01"}}, dup},
      {"T1135A amended", "T1135A", false, true, {{"T1135Amended", "2018-03-02"}}, nbsp(6) + "AMENDED on 2018-03-02"},
      {"T1135 goes by its own dates only", "T1135", true, true, {{"returnNetfiled", "2018-03-01"}}, std::nullopt},
      {"T1013 filed", "T1013", false, true, {{"T1013Netfiled", "2018-03-01"}}, "IMG"},
      {"T1013 goes by its own date only", "T1013", true, true, {{"returnNetfiled", "2018-03-01"}}, std::nullopt},
      {"watermarks off", "T1135", true, false, {{"T1135Netfiled", "2018-03-01"}}, std::nullopt},
      {"nothing filed", "T4", true, true, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto w = watermarkFor(c.form, c.cra, c.on, [&](std::string_view field) {
      const auto it = c.dates.find(std::string(field));
      // A date that is not listed comes back as an empty text, which counts as not filed.
      return it == c.dates.end() ? std::string() : it->second;
    });
    ASSERT_EQ(w.has_value(), c.html.has_value());
    if (!w) continue;
    EXPECT_EQ(w->image, *c.html == "IMG");
    if (!w->image) EXPECT_EQ(w->html, *c.html);
  }
}

TEST_F(PageFillTexts, WatermarkPlanReadsId) {
  EXPECT_EQ(planWatermark(fill("T4", true)), "null");
  // The dates are stored on ID even though the plan is for another form. They are added step by
  // step, so the check for "null" has to come before the first of them.
  e->setFieldValue("2018-03-01", "T1013Netfiled", "ID", 0);
  EXPECT_EQ(planWatermark(fill("T1013")), "{\"tag\":\"img\",\"class\":\"watermark1\",\"src\":\"images/watermark.png\"}");
  e->setFieldValue("2018-03-01", "returnNetfiled", "ID", 0);
  EXPECT_EQ(planWatermark(fill("T4", true)),
            "{\"tag\":\"div\",\"class\":\"watermark\",\"html\":\"DUPLICATE - DO NOT SEND BY MAIL\"}");
}

// ---- symbols and JSON

TEST(PageFillSymbols, OnlyCanvasesWithATextDraw) {
  PrintState state;
  state.barcodes.barcodes[0] = "0005HELLO-EOD";
  std::string error;
  const std::optional<std::string> script = symbolScript("pdf00", state, &error);
  ASSERT_TRUE(script);
  EXPECT_NE(script->find("PDF417_cls(id)"), std::string::npos);
  EXPECT_FALSE(symbolScript("pdf01", state, &error));  // empty text
  EXPECT_FALSE(symbolScript("pdf02", state, &error));  // no such symbol
  // An empty text and an unknown symbol are ordinary cases that draw nothing; the error is kept
  // for a text that cannot be encoded.
  EXPECT_TRUE(error.empty());
  state.barcodes.barcodes[1] = "\xE2\x82\xAC";  // the euro sign is no Latin-1 character
  EXPECT_FALSE(symbolScript("pdf01", state, &error));
  EXPECT_EQ(error, "The 2D barcode text holds a character the barcode cannot carry. No 2D barcode is printed.");
}

TEST(PageFillJson, QuotedTextsCannotLeaveTheirLiteral) {
  EXPECT_EQ(jsonQuote("a\"b\\c\n"), "\"a\\\"b\\\\c\\n\"");
  EXPECT_EQ(jsonQuote("</script>&'"), "\"\\u003c/script\\u003e\\u0026\\u0027\"");
  // U+2028 ends a line in older JavaScript, even inside a string literal, so it is escaped like a
  // control character. Other characters beyond ASCII keep their UTF-8 bytes, as the next check
  // shows.
  EXPECT_EQ(jsonQuote("x\xE2\x80\xA8y\x01"), "\"x\\u2028y\\u0001\"");
  EXPECT_EQ(jsonQuote("\xC3\xA9\xE2\x9C\x93"), "\"\xC3\xA9\xE2\x9C\x93\"");
}

}  // namespace
}  // namespace qbl::print
