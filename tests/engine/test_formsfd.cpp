// The e-file field table of a copy and the value readers of the field maps.
#include <gtest/gtest.h>

#include "engine/fixture.h"
#include "engine/formsfd.h"

namespace qbl {
namespace {

using testing::FixtureEngine;

// Fetches a T776 copy from the running engine, by copy and then by return index. The cast to a
// reference throws std::bad_cast when the copy has no e-file tables, so a wrong form ends the test
// at once.
FormDataSFD& rentals(FixtureEngine& fx, int copy = 0, int ret = 0) {
  return dynamic_cast<FormDataSFD&>(*fx->tp(ret).form("T776")->copy(copy));
}

TEST(FormSFDTables, RowsInTheOrderAddedTheRestEmpty) {
  FixtureEngine fx;
  fx.addCopies("T776", 2);
  for (int c = 0; c < 2; ++c) {
    const FormDataSFD& t = rentals(fx, c);
    ASSERT_EQ(t.fieldCount, 3) << c;
    EXPECT_EQ(t.getNetfileFieldName(0), "8299");
    EXPECT_EQ(t.getNetfileFieldType(0), "$");
    EXPECT_EQ(t.getNetfileFieldValueType(0), "(line8299)");
    EXPECT_EQ(t.netfileCell(0, 3), "M");
    EXPECT_EQ(t.netfileCell(0, 4), "Gross rents are required");
    EXPECT_EQ(t.netfileCell(0, 5), "line8299,T776");
    // The last row added, given three values only.
    EXPECT_EQ(t.getNetfileFieldName(2), "9369");
    EXPECT_EQ(t.getNetfileFieldValueType(2), "$line9369");
    for (int col = 3; col < 6; ++col) EXPECT_EQ(t.netfileCell(2, col), "") << col;
    // Rows from fieldCount (3) up to the table's capacity must read as empty text. ASSERT leaves
    // the test at the first mismatch, which avoids thousands of repeated failures.
    for (int row = 3; row < FormDataSFD::kNetfileRows; ++row)
      for (int col = 0; col < FormDataSFD::kNetfileColumns; ++col)
        ASSERT_EQ(t.netfileCell(row, col), "") << row << "," << col;

    // The two commodity tables keep their own counts, apart from fieldCount. Index 1 is the second
    // row, hence the names ending in 2, and index 2 equals the count and so reads as empty.
    ASSERT_EQ(t.commoditySaleCount, 2);
    EXPECT_EQ(t.getCommoditySaleFieldName(1), "(commodity_sale_code2)");
    EXPECT_EQ(t.getCommoditySaleFieldType(1), "$");
    EXPECT_EQ(t.getCommoditySaleFieldValueType(1), "(commodity_sale_amount2)");
    EXPECT_EQ(t.getCommoditySaleFieldName(2), "");
    ASSERT_EQ(t.commodityPurchaseCount, 1);
    EXPECT_EQ(t.getCommodityPurchaseFieldName(0), "(commodity_purchase_code1)");
    EXPECT_EQ(t.getCommodityPurchaseFieldValueType(0), "(commodity_purchase_amount1)");
    EXPECT_EQ(t.getCommodityPurchaseFieldName(1), "");
  }
  // Both copies hold equal text, so comparing the text would prove nothing. Different addresses
  // show that the strings are stored separately.
  EXPECT_NE(&rentals(fx, 0).getNetfileFieldName(0), &rentals(fx, 1).getNetfileFieldName(0))
      << "each copy carries its own tables";
}

TEST(FormSFDTables, AFullTableRefusesFurtherRows) {
  FixtureEngine fx;
  FormDataSFD& t = rentals(fx);
  // Filling goes on from the rows the copy already has, and each new name carries its row index,
  // so row 599 ends up as "R599". The ASSERT also ends the loop: a refused row would leave
  // fieldCount unchanged and the loop would not finish.
  while (t.fieldCount < FormDataSFD::kNetfileRows)
    ASSERT_TRUE(t.add_netfile_field("R" + std::to_string(t.fieldCount), "$", "(x)"));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(t.add_netfile_field("601", "$", "(overflow)", "M", "", ""));
  while (t.commoditySaleCount < FormDataSFD::kCommodityRows) ASSERT_TRUE(t.add_commodity_sale_field("S", "$", "(s)"));
  EXPECT_FALSE(t.add_commodity_sale_field("101", "$", "(overflow)"));
  while (t.commodityPurchaseCount < FormDataSFD::kCommodityRows)
    ASSERT_TRUE(t.add_commodity_purchase_field("P", "$", "(p)"));
  EXPECT_FALSE(t.add_commodity_purchase_field("101", "$", "(overflow)"));
  ::testing::internal::GetCapturedStderr();

  // A refused row must leave the count at 600, since the count marks the end of the rows in use.
  // Valid indexes run from 0 to 599, and asking for 600 gives empty text.
  EXPECT_EQ(t.fieldCount, 600);
  EXPECT_EQ(t.getNetfileFieldName(599), "R599");
  EXPECT_EQ(t.getNetfileFieldName(600), "") << "no row past the table";
  EXPECT_EQ(t.commoditySaleCount, 100);
  EXPECT_EQ(t.getCommoditySaleFieldName(99), "S");
  EXPECT_EQ(t.commodityPurchaseCount, 100);
}

// ---- value readers

TEST(FormSFDReaders, RoundedValueAgainstTheSumToTheCent) {
  FixtureEngine fx;
  fx.enter("T776", "line8299", "1234.56");
  const FormDataSFD& t = rentals(fx);
  // getRoundValue gives whole dollars, 1234.56 becoming 1235, while roundSumValue and
  // getStringValue keep the cents.
  EXPECT_DOUBLE_EQ(t.getRoundValue("line8299", "T776"), 1235);
  EXPECT_DOUBLE_EQ(t.roundSumValue("line8299"), 1234.56);
  // Naming the copy's own form gives the same sum as leaving the form name out, as on the line
  // before.
  EXPECT_DOUBLE_EQ(t.roundSumValue("line8299", "T776"), 1234.56);
  EXPECT_DOUBLE_EQ(t.getStringValue("line8299", "T776").asNumber(), 1234.56);
}

TEST(FormSFDReaders, SumOverEveryCopyAnEmptyFieldAddsNothing) {
  FixtureEngine fx;
  fx.addCopies("T776", 3);
  fx.enter("T776", "line8230", "10", 0);
  fx.enter("T776", "line8230", "20", 1);
  // The sum is asked of copy 2, which has no amount itself, and still finds 10 + 20 = 30 on its
  // sister copies. An unknown field or form below adds up to 0 as well.
  EXPECT_DOUBLE_EQ(rentals(fx, 2).roundSumValue("line8230"), 30);
  EXPECT_DOUBLE_EQ(rentals(fx, 0).roundSumValue("box14", "T4"), 0);
  EXPECT_DOUBLE_EQ(rentals(fx, 0).roundSumValue("nosuch"), 0);
  EXPECT_DOUBLE_EQ(rentals(fx, 0).roundSumValue("line8230", "NOSUCH"), 0);
}

TEST(FormSFDReaders, CopyAndReturnByIndexElseCopyZeroOfTheCurrentReturn) {
  FixtureEngine fx;
  fx.addCopies("T776", 2);
  fx.addCopies("T776", 2, 1);
  fx.enter("T776", "line8230", "100", 0, 0);
  fx.enter("T776", "line8230", "200", 1, 0);
  fx.enter("T776", "line8230", "300", 0, 1);
  fx.enter("T776", "line8230", "400", 1, 1);
  const FormDataSFD& t = rentals(fx, 0, 0);
  // An index left out falls back to copy 0 or to the current return, and a given one wins over it:
  // {1, 0, 0} reads 100 from return 0 although return 1 is current. Copy 5 and return 2 do not
  // exist and read 0.
  const struct {
    int current;
    std::optional<int> copy;
    std::optional<int> ret;
    double want;
  } cases[] = {
      {0, {}, {}, 100}, {1, {}, {}, 300}, {0, 1, {}, 200}, {0, 1, 1, 400},
      {1, 0, 0, 100},   {0, 5, {}, 0},    {0, 0, 2, 0},
  };
  for (const auto& c : cases) {
    fx->currTaxpayer = c.current;
    EXPECT_DOUBLE_EQ(t.getRoundValue("line8230", "T776", c.copy, c.ret), c.want)
        << c.current << " " << c.copy.value_or(-1) << " " << c.ret.value_or(-1);
    EXPECT_DOUBLE_EQ(t.getStringValue("line8230", "T776", c.copy, c.ret).asNumber(), c.want);
  }
  // The sum always reads the return that owns the copy.
  fx->currTaxpayer = 1;
  // Return 1 is current here, yet t belongs to return 0 and gives 100 + 200 = 300. The copy of
  // return 1 gives 300 + 400 = 700.
  EXPECT_DOUBLE_EQ(t.roundSumValue("line8230"), 300);
  EXPECT_DOUBLE_EQ(rentals(fx, 0, 1).roundSumValue("line8230"), 700);
}

TEST(FormSFDReaders, TextsMissingFieldsAndUnbuiltForms) {
  FixtureEngine fx;
  const FormDataSFD& t = rentals(fx);
  fx.enter("T776", "address", "Main Street");
  EXPECT_DOUBLE_EQ(t.getRoundValue("address", "T776"), 0);
  EXPECT_EQ(t.getStringValue("address", "T776").asText(), "Main Street");
  EXPECT_DOUBLE_EQ(t.getRoundValue("nosuch", "T776"), 0);
  // A missing field on a known form yields a null value, whereas an unknown form yields empty
  // text. Callers that test for null must not expect it in the second case.
  EXPECT_TRUE(t.getStringValue("nosuch", "T776").isNull());
  EXPECT_DOUBLE_EQ(t.getRoundValue("line101", "NOSUCH"), 0);
  EXPECT_EQ(t.getStringValue("line101", "NOSUCH").asText(), "");
  EXPECT_TRUE(t.getStringValue("line101", "NOSUCH").isText());

  // A form whose inner fields are not built reads 0 and "" and stays unbuilt.
  fx.field("T1A", "a").setFieldValue("75");
  // Precondition for the checks below: storing 75 in "a" has not built the form. If it had,
  // reading 0 and finding no field "b" would say nothing about the readers.
  ASSERT_TRUE(fx->tp(0).form("T1A")->internalField);
  EXPECT_DOUBLE_EQ(t.getRoundValue("a", "T1A"), 0);
  EXPECT_EQ(t.getStringValue("a", "T1A").asText(), "");
  EXPECT_TRUE(t.getStringValue("a", "T1A").isText());
  EXPECT_TRUE(fx->tp(0).form("T1A")->internalField);
  EXPECT_EQ(fx->tp(0).form("T1A")->copy(0)->field("b"), nullptr);
}

}  // namespace
}  // namespace qbl
