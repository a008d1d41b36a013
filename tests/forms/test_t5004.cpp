// Form T5004 (tax shelter loss or deduction): its nine rows rebuilt from the
// partnership and tax-shelter slips as their boxes change, the total, the
// entered purchase dates kept by row, and the Review row for an amount past
// the ninth. T5013A_ and T5003 are the shipped slips; T5013 and T5013_ are
// stand-ins holding the identification and name fields their slips will get.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "review/checks.h"
#include "review/reviewbook.h"
#include "tests/standin_form.h"

namespace qbl {
namespace {

constexpr FieldDef kT5013[] = {
    {"tax_shelter_id", FT_TEXT, "Tax shelter identification number", "", 1},
    {"partnership_name", FT_TEXT, "Partnership's name", "", 1},
    {"box101", FT_MONEY, "", "101", 1, ST_NEGATIVE}, {"box103", FT_MONEY, "", "103", 1, ST_NEGATIVE},
    {"box104", FT_MONEY, "", "104", 1, ST_NEGATIVE}, {"box107", FT_MONEY, "", "107", 1, ST_NEGATIVE},
    {"box110", FT_MONEY, "", "110", 1, ST_NEGATIVE}, {"box114", FT_MONEY, "", "114", 1, ST_NEGATIVE},
    {"box116", FT_MONEY, "", "116", 1, ST_NEGATIVE}, {"box120", FT_MONEY, "", "120", 1, ST_NEGATIVE},
    {"box122", FT_MONEY, "", "122", 1, ST_NEGATIVE}, {"box124", FT_MONEY, "", "124", 1, ST_NEGATIVE},
    {"box126", FT_MONEY, "", "126", 1, ST_NEGATIVE}, {"box137", FT_MONEY, "", "137", 1, ST_NEGATIVE},
    {"box210", FT_MONEY, "", "210", 1, ST_NEGATIVE},
};
constexpr FieldDef kT5013Statement[] = {
    {"box03", FT_TEXT, "Tax shelter identification number", "03", 1},
    {"partnership_name", FT_TEXT, "Partnership's name", "", 1},
    {"box20", FT_MONEY, "", "20", 1, ST_NEGATIVE}, {"box21", FT_MONEY, "", "21", 1, ST_NEGATIVE},
    {"box22", FT_MONEY, "", "22", 1, ST_NEGATIVE}, {"box23", FT_MONEY, "", "23", 1, ST_NEGATIVE},
    {"box26", FT_MONEY, "", "26", 1, ST_NEGATIVE}, {"box30", FT_MONEY, "", "30", 1, ST_NEGATIVE},
    {"box35", FT_MONEY, "", "35", 1, ST_NEGATIVE}, {"box37", FT_MONEY, "", "37", 1, ST_NEGATIVE},
    {"box39", FT_MONEY, "", "39", 1, ST_NEGATIVE}, {"box41", FT_MONEY, "", "41", 1, ST_NEGATIVE},
    {"box43", FT_MONEY, "", "43", 1, ST_NEGATIVE}, {"box56", FT_MONEY, "", "56", 1, ST_NEGATIVE},
    {"box59", FT_MONEY, "", "59", 1, ST_NEGATIVE},
};

// One row of the form as the rebuild leaves it.
struct Row {
  std::string id, name, line;
  double loss = 0;
  bool operator==(const Row&) const = default;
};
void PrintTo(const Row& r, std::ostream* os) {
  *os << "{" << r.id << ", " << r.name << ", line " << r.line << ", " << r.loss << "}";
}
const Row kEmpty = {"", "", "", 0};

class T5004Test : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  void SetUp() override { fresh(); }

  void fresh() {
    e.reset();
    e = std::make_unique<Engine>(EngineConfig{
        .dataDir = QBL_SOURCE_DATA_DIR,
        .platform = &platform,
        .formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
          if (name == "T5013") return std::make_unique<testkit::StandInType>(t, std::string(name), kT5013);
          if (name == "T5013_") return std::make_unique<testkit::StandInType>(t, std::string(name), kT5013Statement);
          return nullptr;
        }});
    e->startUp();
    e->initDone = true;
  }

  // Copy `copy` of a slip, made when missing, takes the text into its field.
  void slip(std::string_view form, int copy, std::string_view field, std::string_view text) {
    FormBase* f = e->tp(0).form(form);
    ASSERT_NE(f, nullptr) << form;
    e->tp(0).addForm(form);  // the first call switches the form on
    while (f->copyCount() <= copy) e->tp(0).addForm(form);
    FieldData* fd = e->findField(field, form, copy, 0);
    ASSERT_NE(fd, nullptr) << form << " " << field;
    fd->setFieldValue(text);
  }

  Row row(int n) {
    const std::string k = std::to_string(n);
    return {e->getText("tax_shelter_id_number" + k, "T5004"), e->getText("tax_shelter_name" + k, "T5004"),
            e->getText("line" + k, "T5004"), e->getNum("loss" + k, "T5004")};
  }
  std::vector<Row> rows() {
    std::vector<Row> out;
    for (int n = 1; n <= 9; ++n) out.push_back(row(n));
    return out;
  }
  double total() { return e->getNum("line6765", "T5004"); }
  int printNum() { return e->tp(0).form("T5004")->copy(0)->printNum(); }

  // The messages of the form's Review rows.
  std::vector<std::string> reviewRows() {
    review::ReviewBook book(*e);
    const review::CheckFn check = review::findCheck("EPST5004");
    EXPECT_NE(check, nullptr);
    if (check) check(book);
    std::vector<std::string> out;
    for (const review::ReviewItem& item : book.items()) {
      EXPECT_EQ(item.kind, review::ItemKind::Review);
      EXPECT_EQ(item.form, "T5004");
      out.push_back(item.message);
    }
    return out;
  }
};

// The four slips are walked in order (T5013, T5013_, T5013A_, T5003), each
// copy's amounts in the order of its table.
TEST_F(T5004Test, RowsFollowTheSlipsInWalkingOrder) {
  slip("T5013", 0, "tax_shelter_id", "TS011111");
  slip("T5013", 0, "partnership_name", "Alpha LP");
  slip("T5013", 0, "box137", "50");      // an allowable business investment loss: line 217
  slip("T5013", 0, "box104", "-100");    // a limited partner's business loss: line 122
  slip("T5013_", 0, "box03", "TS022222");
  slip("T5013_", 0, "partnership_name", "Beta LP");
  slip("T5013_", 0, "box20", "-500");    // farming: the two boxes offset each other
  slip("T5013_", 0, "box41", "200");
  slip("T5013A_", 0, "box03", "TS033333");
  slip("T5013A_", 0, "box22", "-40");
  slip("T5003", 0, "box1", "TS044444");
  slip("T5003", 0, "tax_shelter_name1", "Gamma Films");
  slip("T5003", 0, "box12", "135");
  slip("T5003", 0, "box11", "1000");     // on the line box 12 names
  slip("T5003", 0, "box10", "-50");      // carrying charges keep their sign
  const std::vector<Row> want = {
      {"TS011111", "Alpha LP", "122", 100}, {"TS011111", "Alpha LP", "217", 50},
      {"TS022222", "Beta LP", "141", 300},  {"TS033333", "", "122", 40},
      {"TS044444", "Gamma Films", "221", -50}, {"TS044444", "Gamma Films", "135", 1000},
      kEmpty, kEmpty, kEmpty,
  };
  EXPECT_EQ(rows(), want);
  EXPECT_DOUBLE_EQ(total(), 1440);
  EXPECT_EQ(printNum(), 0);
  EXPECT_TRUE(reviewRows().empty());
}

// Which amounts of one slip give a row, and what row.
TEST_F(T5004Test, WhatAnAmountGives) {
  struct Entry {
    const char* form;
    const char* field;
    const char* text;
  };
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    Row first;  // row 1 afterwards
  };
  const Case cases[] = {
      {"a loss net of income in the other box of its pair",
       {{"T5013_", "box03", "S1"}, {"T5013_", "box20", "-500"}, {"T5013_", "box41", "200"}}, {"S1", "", "141", 300}},
      {"the pair's income outweighs the loss",
       {{"T5013_", "box03", "S1"}, {"T5013_", "box20", "-500"}, {"T5013_", "box41", "600"}}, kEmpty},
      {"income in a loss box", {{"T5013_", "box03", "S1"}, {"T5013_", "box22", "700"}}, kEmpty},
      {"a business investment loss as it is", {{"T5013_", "box03", "S1"}, {"T5013_", "box56", "250"}},
       {"S1", "", "217", 250}},
      {"a statement without its shelter number", {{"T5013_", "box22", "-700"}}, kEmpty},
      {"a partnership slip without its shelter number", {{"T5013", "box116", "-700"}}, kEmpty},
      {"a rental loss of a partnership slip",
       {{"T5013", "tax_shelter_id", "P9"}, {"T5013", "box107", "-300"}, {"T5013", "box110", "100"}},
       {"P9", "", "126", 200}},
      {"a shelter slip without its number", {{"T5003", "box13", "75"}}, {"", "", "349", 75}},
      {"political contributions of a shelter slip", {{"T5003", "box14", "20"}}, {"", "", "409", 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    for (const Entry& en : c.entries) slip(en.form, 0, en.field, en.text);
    EXPECT_EQ(row(1), c.first);
    EXPECT_EQ(row(2), kEmpty);
    EXPECT_DOUBLE_EQ(total(), c.first.loss);
  }
}

// A loss taken off a slip moves the later amounts up and empties the last
// row; a purchase date entered stays with its row number.
TEST_F(T5004Test, ALossTakenOffMovesTheRowsUp) {
  slip("T5013A_", 0, "box03", "TS1");
  slip("T5013A_", 0, "box22", "-100");
  slip("T5013A_", 0, "box30", "-200");
  slip("T5013A_", 0, "box35", "-300");
  FieldData* year3 = e->findField("purchase_year3", "T5004", 0, 0);
  ASSERT_NE(year3, nullptr);
  ASSERT_TRUE(e->enterValue(*year3, "2015").accepted);
  EXPECT_DOUBLE_EQ(total(), 600);

  slip("T5013A_", 0, "box22", "0");
  EXPECT_EQ(row(1), (Row{"TS1", "", "130", 200}));
  EXPECT_EQ(row(2), (Row{"TS1", "", "135", 300}));
  EXPECT_EQ(row(3), kEmpty);
  EXPECT_EQ(e->getText("purchase_year3", "T5004"), "2015");
  EXPECT_DOUBLE_EQ(total(), 500);

  // Nothing left to claim: every row empty, nothing to print.
  slip("T5013A_", 0, "box30", "0");
  slip("T5013A_", 0, "box35", "");
  EXPECT_EQ(rows(), std::vector<Row>(9, kEmpty));
  EXPECT_DOUBLE_EQ(total(), 0);
  EXPECT_EQ(printNum(), -1);
}

// Nine rows: a tenth amount is on no row and not in the total, and the
// review says so; with nine amounts it says nothing.
TEST_F(T5004Test, ATenthAmountIsLeftOutWithAReviewRow) {
  const char* boxes[] = {"box22", "box30", "box35", "box37", "box39"};
  for (int copy = 0; copy < 2; ++copy) {
    slip("T5013A_", copy, "box03", copy == 0 ? "TS1" : "TS2");
    for (int i = 0; i < 5; ++i)
      if (copy == 0 || i < 4) slip("T5013A_", copy, boxes[i], std::to_string(-100 * (copy * 5 + i + 1)));
  }
  // Nine amounts of 100 to 900.
  EXPECT_EQ(row(9), (Row{"TS2", "", "137", 900}));
  EXPECT_DOUBLE_EQ(total(), 4500);
  EXPECT_TRUE(reviewRows().empty());

  slip("T5013A_", 1, "box39", "-1000");
  EXPECT_EQ(row(9), (Row{"TS2", "", "137", 900}));
  EXPECT_DOUBLE_EQ(total(), 4500);
  EXPECT_EQ(reviewRows(), std::vector<std::string>{
                              "Your partnership and tax shelter slips give more than nine losses or deductions. Form "
                              "T5004 claims the first nine only: the others are not included on line 6765."});
  EXPECT_EQ(printNum(), 0);
}

// The investor is the person of the return.
TEST_F(T5004Test, InvestorFromIdentification) {
  for (const auto& [field, text] : {std::pair{"first_name", "Marie"}, std::pair{"last_name", "Tremblay"},
                                    std::pair{"SIN", "046454286"}}) {
    FieldData* f = e->findField(field, "ID", 0, 0);
    ASSERT_NE(f, nullptr) << field;
    ASSERT_TRUE(e->enterValue(*f, text).accepted) << field;
  }
  EXPECT_EQ(e->getText("investor_name", "T5004"), e->getText("first_name", "ID") + " " + e->getText("last_name", "ID"));
  EXPECT_NE(e->getText("investor_name", "T5004"), " ");
  EXPECT_EQ(e->getText("investor_id_number", "T5004"), e->getText("SIN", "ID"));
  EXPECT_FALSE(e->getText("investor_id_number", "T5004").empty());
}

}  // namespace
}  // namespace qbl
