// Form "S4": Schedule 4, statement of investment income. The slips' amounts
// are taxable amounts as reported: the schedule applies no gross-up of its own.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr int kWhole = 0;  // decimals of a line held in whole dollars

// The fields for interest by source at the end are no terms of kLine121. They break down income
// the line already contains, so adding them there would count it twice. As on Schedule 3, the
// names are keys that the term tables repeat, so a rename has to be made in both places.
constexpr FieldDef kFields[] = {
    headed("Part I - Taxable amount of dividends other than eligible dividends",
           {"dividend_desc1", FT_TEXT, "Description", "", 1}),
    {"dividend_desc2", FT_TEXT, "Description", "", 1},
    {"dividend_desc3", FT_TEXT, "Description", "", 1},
    {"dividend_desc4", FT_TEXT, "Description", "", 1},
    innerColumn({"dividend1", FT_MONEY,
                 "Taxable amount of dividends other than eligible dividends (T5, T4PS, T3, T5013 slips)", "", 1}),
    innerColumn({"dividend2", FT_MONEY, "Taxable amount of dividends other than eligible dividends (other)", "", 1}),
    innerColumn({"dividend3", FT_MONEY, "Taxable amount of dividends other than eligible dividends (foreign and other)",
                 "", 1}),
    outerColumn({"line180", FT_MONEY, "Taxable amount of dividends other than eligible dividends", "180", 1}),
    headed("Taxable amount of eligible dividends", {"dividend_desc5", FT_TEXT, "Description", "", 1}),
    {"dividend_desc6", FT_TEXT, "Description", "", 1},
    {"dividend_desc7", FT_TEXT, "Description", "", 1},
    innerColumn({"dividend5", FT_MONEY, "Taxable amount of eligible dividends (T5, T4PS, T3, T5013 slips)", "", 1}),
    innerColumn({"dividend6", FT_MONEY, "Taxable amount of eligible dividends (other)", "", 1}),
    innerColumn({"dividend7", FT_MONEY, "Taxable amount of eligible dividends (foreign and other)", "", 1}),
    outerColumn({"line120", FT_MONEY, "Total taxable amount of dividends", "120", 1}),
    headed("Part II - Interest and other investment income", {"interest_desc1", FT_TEXT, "Description", "", 1}),
    {"interest_desc2", FT_TEXT, "Description", "", 1},
    {"interest_desc3", FT_TEXT, "Description", "", 1},
    {"interest_desc4", FT_TEXT, "Description", "", 1},
    {"interest_desc5", FT_TEXT, "Description", "", 1},
    {"interest_desc6", FT_TEXT, "Description", "", 1},
    {"interest_desc7", FT_TEXT, "Description", "", 1},
    {"interest_desc8", FT_TEXT, "Description", "", 1},
    {"interest_desc9", FT_TEXT, "Description", "", 1},
    {"interest_desc10", FT_TEXT, "Description", "", 1},
    {"foreign_interest_desc", FT_TEXT, "Description of foreign investment income", "", 1},
    innerColumn({"interest1", FT_MONEY, "Interest and other investment income (T3, T5, T5013 slips)", "", 1}),
    innerColumn({"interest2", FT_MONEY, "Interest and other investment income, item 2", "", 1}),
    innerColumn({"interest3", FT_MONEY, "Interest and other investment income, item 3", "", 1}),
    innerColumn({"interest4", FT_MONEY, "Interest and other investment income, item 4", "", 1}),
    innerColumn({"interest5", FT_MONEY, "Interest and other investment income, item 5", "", 1}),
    innerColumn({"interest6", FT_MONEY, "Interest and other investment income, item 6", "", 1}),
    innerColumn({"interest7", FT_MONEY, "Interest and other investment income, item 7", "", 1}),
    innerColumn({"interest8", FT_MONEY, "Interest and other investment income, item 8", "", 1}),
    innerColumn({"interest9", FT_MONEY, "Interest and other investment income, item 9", "", 1}),
    innerColumn({"interest10", FT_MONEY, "Interest and other investment income, item 10", "", 1}),
    innerColumn({"foreign_interest", FT_MONEY, "Foreign investment income without slips (form T2209)", "", 1}),
    outerColumn({"line121", FT_MONEY, "Interest and other investment income", "121", 1, 0, kWhole}),
    headed("Part III - Carrying charges and interest expenses",
           {"carrying_charge_desc1", FT_TEXT, "Description", "", 1}),
    {"carrying_charge_desc2", FT_TEXT, "Description", "", 1},
    {"interest_expenses_desc", FT_TEXT, "Description of interest expenses", "", 1},
    innerColumn({"carrying_charge1", FT_MONEY, "Carrying charges (T5013 and T5003 slips)", "", 1}),
    innerColumn({"carrying_charge11", FT_MONEY, "Carrying charges added on line 2 of form T691", "", 1}),
    innerColumn({"carrying_charge12", FT_MONEY, "Carrying charges added on line 12 of form T691", "", 1}),
    innerColumn({"carrying_charge2", FT_MONEY, "Other carrying charges", "", 1}),
    innerColumn({"interest_expenses", FT_MONEY, "Interest expenses", "", 1}),
    outerColumn({"line221", FT_MONEY, "Total carrying charges and interest expenses", "221", 1}),
    headed("Interest income by source (included on line 121)",
           innerColumn({"bank_interest", FT_MONEY, "Bank interest", "", 1})),
    innerColumn({"bond_interest", FT_MONEY, "Bond interest", "", 1}),
    innerColumn({"trust_interest", FT_MONEY, "Trust income", "", 1}),
    innerColumn({"mortgage_interest", FT_MONEY, "Mortgage interest", "", 1}),
    innerColumn({"joint_account", FT_MONEY, "Joint account interest", "", 1}),
};

// What the slips and partnership forms report, summed over their copies; a
// T5 or T3 held with the spouse adds this person's share.
constexpr Term kDividend1[] = {{"T5", "box11"},     {"T4PS", "box31"},     {"T3", "box32"},
                               {"T5013", "box130"}, {"T5013_", "box51_1"}, {"T5013A_", "box51_1"}};
constexpr Term kDividend5[] = {{"T5", "box25"},     {"T4PS", "box25"},     {"T3", "box50"},
                               {"T5013", "box133"}, {"T5013_", "box52_1"}, {"T5013A_", "box52_1"}};
constexpr Term kInterest1[] = {
    {"T3", "box25"},      {"T5", "box13"},       {"T5", "box14"},      {"T5", "box15"},
    {"T5", "box17-121"},  {"T5", "box30"},       {"T5013", "box128"},  {"T5013_", "box50"},
    {"T5013A_", "box50"}, {"T5013", "box135"},   {"T5013_", "box55"},  {"T5013A_", "box55"},
    {"T5013", "box146"},  {"T5013_", "box58"},   {"T5013A_", "box58"},
};
constexpr Term kForeignInterest[] = {{"T2209", "foreign_investment_income_not_from_slips"}};
constexpr Term kCarryingCharge1[] = {{"T5013", "box145"},  {"T5013_", "box57"}, {"T5013A_", "box57"},
                                     {"T5013", "box210"},  {"T5013_", "box59"}, {"T5013A_", "box59"},
                                     {"T5003", "box10"}};
constexpr Term kLine180[] = {{"", "dividend1"}, {"", "dividend2"}, {"", "dividend3"}};
constexpr Term kLine120[] = {{"", "line180"}, {"", "dividend5"}, {"", "dividend6"}, {"", "dividend7"}};
// Slip income, the nine further items and the foreign amount all meet here. A further interest
// field needs a term in this list, or what is entered in it stays out of the total.
constexpr Term kLine121[] = {{"", "interest1"}, {"", "interest2"}, {"", "interest3"}, {"", "interest4"},
                             {"", "interest5"}, {"", "interest6"}, {"", "interest7"}, {"", "interest8"},
                             {"", "interest9"}, {"", "interest10"}, {"", "foreign_interest"}};
constexpr Term kLine221[] = {{"", "carrying_charge1"}, {"", "carrying_charge11"}, {"", "carrying_charge12"},
                             {"", "carrying_charge2"}, {"", "interest_expenses"}};

// No line has a floor or a cap: a negative slip amount flows through.
constexpr SumLine kSumLines[] = {
    {"dividend1", kDividend1},
    {"dividend5", kDividend5},
    {"interest1", kInterest1},
    {"foreign_interest", kForeignInterest},
    {"carrying_charge1", kCarryingCharge1},
    {"line180", kLine180},
    {"line120", kLine120},
    {"line121", kLine121},
    {"line221", kLine221},
};

class FormS4 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The minimum tax form reads these two as entered: a keyed 0 shows.
  void init_value() override {
    // The result of field() is used unchecked, so both names must exist in kFields.
    for (const char* name : {"carrying_charge11", "carrying_charge12"}) field(name)->noAutoClear = true;
  }
  int printNum() override {
    for (const char* line : {"line120", "line121", "line221"})
      if (field(line)->numValue != 0) return 1;
    // Reached when all three totals are 0. A 0 keyed into carrying_charge11, or an amount entered
    // just in the interest by source, does not change that.
    return -1;
  }
};

class FormS4s : public FormTypeOf<FormS4> {
 public:
  using FormTypeOf::FormTypeOf;
  // The table is the whole list of sources, so there are no separate links to keep in step with
  // it.
  void add_cal_srcs() override { declareRows<SumLine>(*this, kSumLines); }
};

const CalcTable& FormS4::calcTable() const {
  // Called without CALC entries since every calculated line is a sum row. A line that needs a
  // floor, a cap or a condition would need a _cal method, an entry here and its links. The table
  // is built on the first call and shared by all copies.
  static const CalcTable t = calcTableWithRows<FormS4, kSumLines>();
  return t;
}

}  // namespace

// Registers the class that handles the form type, not the one for a single copy.
QBL_REGISTER_FORM("S4", FormS4s);

}  // namespace qbl
