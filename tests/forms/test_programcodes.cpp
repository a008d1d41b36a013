// The program-code rules of the harmonized AgriStability statements: which
// codes each section takes for the province of the main farmstead, the
// perishable-crop rule, the code descriptions and units read from the
// program code files, and the CAIS flag.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include "forms/statements/programcodes.h"

namespace qbl::programcodes {
namespace {

// A small table: list 6 expenses, 7 commodities, 8 program payments, 9
// inventory list A (province bits, perishable), 10 list B, 11 productive capacity.
const Industry_code& fixtureCodes() {
  static const Industry_code table = [] {
    static const std::array<std::string_view, 11> lists = {
        "", "", "", "", "",
        "9661\tFertilizer\t\n",
        "002\tAlfalfa\t\n123\tHay\t\n",
        "401\tCrop insurance\t\n",
        "5101\tBarley\ttonnes\t16\t0\n5195\tCanola\ttonnes\t32\t0\n4990\tStrawberries\tkg\t38\t1\n",
        "7600\tFeeder cattle\thead\t1\n",
        "100\tBeef cows\thead\n",
    };
    return Industry_code::init(lists, [](const std::string& m) { ADD_FAILURE() << m; });
  }();
  return table;
}

TEST(ProgramCodes, ProvinceMaskTakesTheSixProvincesAsExactText) {
  const std::map<std::string, int> masks = {{"BC", 32}, {"MB", 16}, {"NL", 8}, {"NB", 4}, {"NS", 2},
                                            {"YT", 1},  {"ON", 0},  {"", 0},   {"mb", 0}, {" MB", 0}};
  for (const auto& [province, mask] : masks) {
    SCOPED_TRACE(province);
    EXPECT_EQ(provinceMask(province), mask);
  }
}

TEST(ProgramCodes, EachSectionTakesTheCodesOfItsLists) {
  const struct {
    const char* province;
    const char* field;
    const char* text;
    bool notice;
    std::string_view refusal;  // empty: accepted
  } cases[] = {
      // Sections 7 and 8 by the province bits of lists A and B.
      {"MB", "section7_code1", "5101", false, ""},
      {"MB", "section7_code1", "5195", false, kInventoryRefusal},
      {"BC", "section7_code12", "5195", false, ""},
      {"YT", "section8_code50", "7600", false, ""},
      {"MB", "section8_code3", "7600", false, kInventoryRefusal},
      {"MB", "section7_code1", "1234", false, kInventoryRefusal},
      // No harmonized province: the notice, and no inventory code but the exempt one.
      {"", "section7_code1", "4001", true, ""},
      {"", "section7_code1", "5101", true, kInventoryRefusal},
      {"ON", "section8_code3", "4000", true, ""},
      {"ON", "section8_code3", "4001", true, kInventoryRefusal},
      {"", "line9540", "1000", true, ""},
      {"", "province_of_main_farmstead", "ZZ", false, ""},
      // Sections 10 and 12: expenses or commodities.
      {"MB", "section10_code1", "9661", false, ""},
      {"MB", "section10_code2", "123", false, ""},
      {"MB", "section10_code2", "4002", false, ""},
      {"MB", "section10_code2", "401", false, kExpenseRefusal},
      {"MB", "section12_code8", "4004", false, ""},
      {"MB", "section12_code8", "401", false, kExpenseRefusal},
      // Section 11: commodities or program payments.
      {"MB", "section11_code1", "4020", false, ""},
      {"MB", "section11_code1", "4003", false, ""},
      {"MB", "section11_code4", "401", false, ""},
      {"MB", "section11_code4", "002", false, ""},
      {"MB", "section11_code4", "9661", false, kPaymentRefusal},
      // Section 9: productive capacity.
      {"MB", "section9_code6", "4005", false, ""},
      {"MB", "section9_code6", "100", false, ""},
      {"MB", "section9_code6", "101", false, kCapacityRefusal},
      // Codes are texts: a leading zero or blank belongs to the code.
      {"MB", "section11_code4", "2", false, kPaymentRefusal},
      {"MB", "section7_code2", " 5101", false, kInventoryRefusal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.province) + " " + c.field + " " + c.text);
    const EntryCheck r = checkEntry(c.field, c.text, c.province, {}, fixtureCodes());
    EXPECT_EQ(r.notice, c.notice);
    EXPECT_EQ(r.accepted, c.refusal.empty());
    EXPECT_EQ(r.refusal, c.refusal);
  }
}

TEST(ProgramCodes, APerishableCodeTakesNoEndingInventory) {
  std::map<std::string, std::string> copy = {{"section8_code3", "4990"}, {"section8_code30", "5101"}};
  const FieldText read = [&](std::string_view f) { return copy[std::string(f)]; };
  EntryCheck r = checkEntry("section8_ending_inventory3", "500", "MB", read, fixtureCodes());
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.refusal, kPerishableRefusal);
  // Row 30 reads its own code, not row 3's.
  EXPECT_TRUE(checkEntry("section8_ending_inventory30", "500", "MB", read, fixtureCodes()).accepted);
  EXPECT_TRUE(checkEntry("section8_ending_inventory4", "500", "MB", read, fixtureCodes()).accepted);

  // Entering a perishable code names its row's ending inventory to empty.
  EXPECT_EQ(perishableEndingField("section8_code3", "4990", fixtureCodes()), "section8_ending_inventory3");
  EXPECT_EQ(perishableEndingField("section8_code41", "4990", fixtureCodes()), "section8_ending_inventory41");
  EXPECT_EQ(perishableEndingField("section8_code3", "5101", fixtureCodes()), "");
  EXPECT_EQ(perishableEndingField("section7_code3", "4990", fixtureCodes()), "");
  EXPECT_EQ(perishableEndingField("section8_code3", "", fixtureCodes()), "");
}

TEST(ProgramCodes, TheCompiledListsAcceptTheExemptCodeAndRefuseAnUnlistedOne) {
  EXPECT_TRUE(checkEntry("section7_code1", "4001", "", {}).accepted);
  const EntryCheck r = checkEntry("section7_code1", "1234", "", {});
  EXPECT_TRUE(r.notice);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.refusal, kInventoryRefusal);
}

// ---------------------------------------------------------------- descriptions

TEST(ProgramCodes, ACodeFindsOnlyItsOwnEntry) {
  const std::string file =
      "<option value=''>123 Hay</option>\n"
      "<option value=''>12-Barley</option>\n"
      "<option value=''>7 </option>\n"
      "<option value=''>55 Open";
  EXPECT_EQ(descIn(file, "123"), "Hay");
  // A shorter code never takes a longer one's entry.
  EXPECT_EQ(descIn(file, "12"), "Barley");
  EXPECT_EQ(descIn(file, "1"), "");
  EXPECT_EQ(descIn(file, "7"), "");
  EXPECT_EQ(descIn(file, ""), "");
  EXPECT_EQ(descIn(file, "99"), "");
  // An entry never closed gives nothing, not the rest of the file.
  EXPECT_EQ(descIn(file, "55"), "");
}

TEST(ProgramCodes, DescriptionAndUnitSplitAtTabs) {
  EXPECT_EQ(descPart("Beef cows\thead"), "Beef cows");
  EXPECT_EQ(unitPart("Beef cows\thead"), "head");
  EXPECT_EQ(unitPart("Beef cows\thead\tmore"), "head");
  EXPECT_EQ(descPart("Beef cows"), "Beef cows");
  EXPECT_EQ(unitPart("Beef cows"), "");
}

class CodeFiles : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("qbl_agri_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "config/Forms/CAIS");
    clearCodeFileCache();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    clearCodeFileCache();
  }
  void write(int n, const std::string& text) {
    std::ofstream(dir / "config/Forms/CAIS" / ("agri" + std::to_string(n) + ".js"), std::ios::binary) << text;
  }
};

TEST_F(CodeFiles, RowsShowTheirCodesTextFromTheirFile) {
  write(9, "<option value=''>100 Beef cows\thead</option>\n<option value=''>101 Bulls</option>\n");
  write(7, "<option value=''>5101 Barley</option>\n");
  const std::string data = dir.string();
  EXPECT_EQ(getDesc(data, 7, "5101"), "Barley");
  EXPECT_EQ(getDesc2(data, 9, "100"), "Beef cows");
  EXPECT_EQ(getUnit2(data, 9, "100"), "head");
  EXPECT_EQ(getDesc2(data, 9, "101"), "Bulls");
  EXPECT_EQ(getUnit2(data, 9, "101"), "");
  // A missing file and a missing code give nothing.
  EXPECT_EQ(getDesc(data, 12, "9661"), "");
  EXPECT_EQ(getDesc(data, 7, "5102"), "");

  const struct {
    const char* field;
    const char* code;
    const char* text;
  } rows[] = {{"section7_description", "5101", "Barley"},
              {"section9_description", "100", "Beef cows"},
              {"section9_unit", "100", "head"},
              {"section8_crop", "5101", ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.field);
    const CodeTextRow* row = codeTextRow(r.field);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(codeText(data, *row, r.code), r.text);
  }
  EXPECT_EQ(codeTextRow("section9_code"), nullptr);
}

TEST_F(CodeFiles, EachFileIsReadOnce) {
  write(10, "<option value=''>9661 Fertilizer</option>\n");
  EXPECT_EQ(getDesc(dir.string(), 10, "9661"), "Fertilizer");
  write(10, "<option value=''>9661 Changed</option>\n");
  EXPECT_EQ(getDesc(dir.string(), 10, "9661"), "Fertilizer");
  clearCodeFileCache();
  EXPECT_EQ(getDesc(dir.string(), 10, "9661"), "Changed");
}

TEST(ProgramCodes, TheFilesAreMadeFromTheListsTheirSectionsTake) {
  const Industry_code& codes = fixtureCodes();
  EXPECT_EQ(codeFileEntry(7, "5101", "Barley", "tonnes"), "<option value=''>5101 Barley</option>");
  EXPECT_EQ(codeFileEntry(9, "100", "Beef cows", "head"), "<option value=''>100 Beef cows\thead</option>");
  const struct {
    int file;
    const char* code;
    const char* text;
  } found[] = {
      {1, "123", "Hay"},         {7, "5101", "Barley"},       {7, "7600", "Feeder cattle"},
      {8, "4990", "Strawberries"}, {10, "9661", "Fertilizer"}, {10, "002", "Alfalfa"},
      {11, "401", "Crop insurance"}, {12, "123", "Hay"},       {9, "100", "Beef cows\thead"},
      {1, "9661", ""},           {11, "9661", ""},            {9, "5101", ""},
  };
  for (const auto& f : found) {
    SCOPED_TRACE(std::to_string(f.file) + " " + f.code);
    EXPECT_EQ(descIn(codeFileText(f.file, codes), f.code), f.text);
  }
}

TEST(ProgramCodes, TheBuiltFilesAreTheCompiledLists) {
  const std::string data = std::string(QBL_BUILD_DIR) + "/data";
  clearCodeFileCache();
  for (int n : kCodeFiles) {
    SCOPED_TRACE(n);
    std::ifstream in(codeFilePath(data, n), std::ios::binary);
    ASSERT_TRUE(in) << codeFilePath(data, n);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), codeFileText(n));
  }
  // A listed code finds its entry in the built file (its text is empty in the lists).
  EXPECT_NE(codeFileText(7).find("<option value=''>5101 </option>"), std::string::npos);
}

// ---------------------------------------------------------------- the CAIS flag

TEST(ProgramCodes, CaisIsThreeForAFiledCopyWithACountedAmount) {
  const struct {
    const char* name;
    const char* netfile;
    std::map<std::string, double> values;
    const char* flag;
  } cases[] = {
      {"a section-9 line", "1", {{"section9_line104", 1}}, "3"},
      {"not filed", "", {{"section9_line104", 1}}, ""},
      {"filed with nothing counted", "1", {}, ""},
      {"acres other than unseedable acres do not count", "1", {{"section8_acres1", 40}}, ""},
      {"row 40 of a section-8 price", "1", {{"section8_endofyear_price40", 2.5}}, "3"},
      {"unseedable acres", "1", {{"section8_unseedable_acres50", 10}}, "3"},
      {"a negative receivable", "1", {{"section11_ending_receivable8", -100}}, "3"},
      {"head count of row 6", "1", {{"section9_number6", 3}}, "3"},
      {"ending inventory quantities do not count", "1", {{"section8_ending_inventory3", 100}}, ""},
      {"netfile other than 1", "Y", {{"section9_line144", 1}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto number = [&](std::string_view f) {
      auto it = c.values.find(std::string(f));
      return it == c.values.end() ? 0.0 : it->second;
    };
    EXPECT_EQ(caisFlag(c.netfile, number), c.flag);
  }
  // 50 + 50 + 50 rows, three 8-row columns, fourteen lines, six head counts.
  EXPECT_EQ(caisSourceFields().size(), 150u + 24u + 14u + 6u);
}

}  // namespace
}  // namespace qbl::programcodes
