// The fields the partnership statements T5013_ and T5013A_ share, and where
// their boxes play the parts the partnership forms read. T5013A_ inserts its
// tax shelter and renounced resource boxes after the identification.
#pragma once

#include "forms/statements/partnershipslip.h"

namespace qbl::t5013statement {

// Working fields of the statement. Fourteen of the fifteen rows stop at name and type, so caption,
// box number, page and style keep the defaults of FieldDef. The row earnedIncome spells out two
// empty texts and page 0 because the members are filled by position: its style ST_NEGATIVE comes
// sixth and can't be reached without the five before it. A row that needs a style later has to be
// written out in the same way, or the value lands in the wrong member.
inline constexpr FieldDef kTop[] = {
    {"netfile", FT_TEXT},
    {"CRATDDHTML", FT_TEXT},
    {"only_income", FT_MONEY},
    {"line160", FT_MONEY},
    {"line162", FT_MONEY},
    {"line164", FT_MONEY},
    {"line166", FT_MONEY},
    {"line168", FT_MONEY},
    {"line170", FT_MONEY},
    {"earnedIncome", FT_MONEY, "", "", 0, ST_NEGATIVE},
    {"nonBusi431", FT_MONEY},
    {"nonBusi433", FT_MONEY},
    {"busi431", FT_MONEY},
    {"busi433", FT_MONEY},
    {"trigger2", FT_MONEY},
};

// After the country buckets: the partner, the fiscal period and the account.
inline constexpr FieldDef kPartnerTop[] = {
    headed("Partner", {"communalOrg", FT_TEXT, "Income of a communal organization", "", 1, ST_MARK}),
    {"foreign_country", FT_NUMBER, "Foreign country (0 to 4) of this statement's foreign income", "", 1},
    headed("Fiscal period", {"fiscal_start_year", FT_YEAR, "Start: year", "", 1}),
    {"fiscal_start_month", FT_MONTH, "Start: month", "", 1},
    {"fiscal_start_day", FT_DAY, "Start: day", "", 1},
    {"fiscal_end_year", FT_YEAR, "End: year", "", 1},
    {"fiscal_end_month", FT_MONTH, "End: month", "", 1},
    {"fiscal_end_day", FT_DAY, "End: day", "", 1},
    headed("Partnership", {"box02", FT_PARTNERSHIP_DUAL, "Partnership's account number", "02", 1}),
};

// Box 03: a text on T5013_, a tax shelter number on T5013A_.
inline constexpr FieldDef kShelterText[] = {{"box03", FT_TEXT, "Tax shelter identification number", "03", 1}};
// Same name, caption, box number and page as kShelterText; the field type is the one difference.
// Because the name stays "box03", the entry in kBoxes finds the field whichever of the two arrays
// a statement takes. The arrays are alternatives: a statement that took both would declare box03
// twice. A change of caption or page belongs in both, or the two statements drift apart.
inline constexpr FieldDef kShelterNumber[] = {{"box03", FT_TAX_SHELTER, "Tax shelter identification number", "03", 1}};

// The texts box10 and box11 are repeated in kBoxes, which names the fields the partnership forms
// read. They are plain strings, so renaming a row here without the entry there still compiles and
// the lookup then misses. For box10 the two values after the page are its style, ST_SHARE_PERCENT,
// and the number 2, which the other rows leave at the default. The two accounting_method rows
// carry the same group name in choice(), which ties them together as alternatives; a third method
// would need that same group name. The five partner_name rows repeat one caption on purpose, being
// successive lines of a single block.
inline constexpr FieldDef kIdentification[] = {
    {"box04", FT_TEXT, "Box 04", "04", 1},
    {"box05", FT_TEXT, "Box 05", "05", 1},
    {"box06", FT_TEXT, "Box 06", "06", 1},
    {"box07", FT_TEXT, "Box 07", "07", 1},
    {"box08", FT_TEXT, "Box 08", "08", 1},
    {"box09", FT_TEXT, "Box 09", "09", 1},
    {"box10", FT_PERCENT, "Partner's share of the partnership", "10", 1, ST_SHARE_PERCENT, 2},
    {"box11", FT_SIN, "Recipient's identification number", "11", 1},
    {"box12", FT_TEXT, "Box 12", "12", 1},
    {"partner_name1", FT_TEXT, "Partner's name and address", "", 1},
    {"partner_name2", FT_TEXT, "Partner's name and address", "", 1},
    {"partner_name3", FT_TEXT, "Partner's name and address", "", 1},
    {"partner_name4", FT_TEXT, "Partner's name and address", "", 1},
    {"partner_name5", FT_TEXT, "Partner's name and address", "", 1},
    {"partnership_name", FT_TEXT, "Partnership's name", "", 1},
    {"partnership_address", FT_TEXT, "Partnership's address", "", 1},
    {"postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE},
    {"industry_code", FT_TEXT, "Industry code", "", 1},
    {"business_number", FT_BUSINESS_NUMBER, "Business number", "", 1},
    choice("accounting_method", {"accounting_method_cash", FT_TEXT, "Accounting method: cash", "", 1, ST_MARK}),
    choice("accounting_method", {"accounting_method_accrual", FT_TEXT, "Accounting method: accrual", "", 1, ST_MARK}),
};

// The tax shelter and renounced resource boxes of T5013A_.
inline constexpr FieldDef kShelterBoxes[] = {
    headed("Tax shelter and renounced resource expenses", {"box120", FT_MONEY, "Renounced Canadian exploration expense", "120", 1}),
    {"box121", FT_MONEY, "Renounced Canadian development expense", "121", 1},
    {"box124", FT_MONEY, "Assistance for renounced Canadian exploration expense", "124", 1},
    {"box125", FT_MONEY, "Assistance for renounced Canadian development expense", "125", 1},
    {"box130", FT_MONEY, "Reduction for the interest-free period", "130", 1},
    {"box128", FT_MONEY, "Expenses qualifying for the investment tax credit", "128", 1},
    {"box129", FT_MONEY, "Expenses for the interest-free period", "129", 1},
    {"box119", FT_MONEY, "Box 119", "119", 1},
    {"box141", FT_MONEY, "Recapture of investment tax credit", "141", 1, ST_NEGATIVE},
    {"box143", FT_MONEY, "Box 143", "143", 1, ST_NEGATIVE},
    {"box144", FT_MONEY, "Cumulative eligible capital", "144", 1, ST_NEGATIVE},
    {"box145", FT_MONEY, "Tax shelter amount", "145", 1, ST_NEGATIVE},
    {"add_box26", FT_MONEY, "Box 26", "26", 1, ST_NEGATIVE},
    {"add_box27", FT_MONEY, "Box 27", "27", 1, ST_NEGATIVE},
    {"box150", FT_NUMBER, "Box 150", "150", 1},
    {"box151", FT_MONEY, "Box 151", "151", 1},
    {"box152", FT_MONEY, "Box 152", "152", 1},
    {"box153", FT_MONEY, "Box 153", "153", 1},
    {"box154", FT_MONEY, "Box 154", "154", 1, ST_NEGATIVE},
    {"box155", FT_MONEY, "Box 155", "155", 1, ST_NEGATIVE},
    {"add_box37", FT_MONEY, "Box 37", "37", 1, ST_NEGATIVE},
};

// Field names are unique here, printed box numbers are not: box22, box22_1 and box22_2 all show
// 22, and add_box55 and box55 both show 55 although just the first has ST_NEGATIVE. Code therefore
// has to go by the full name, not by the number. A row wrapped in headed() opens a section that
// runs to the next such row, so moving box20, box51, box71 or box90 moves its heading too. kBoxes
// refers by name to boxes 20, 21, 23, 26, 34, 35, 37, 39, 41 and 43 of this list, so those names
// must change in both places.
inline constexpr FieldDef kBody[] = {
    headed("Income and losses", {"box20", FT_MONEY, "Gross farming income", "20", 1, ST_NEGATIVE}),
    {"box20_1", FT_MONEY, "Box 20 (other)", "20", 1, ST_NEGATIVE},
    {"box21", FT_MONEY, "Gross fishing income", "21", 1, ST_NEGATIVE},
    {"box22", FT_MONEY, "Limited partner's business income (loss)", "22", 1, ST_NEGATIVE},
    {"box22_1", FT_MONEY, "Box 22 (other)", "22", 1, ST_NEGATIVE},
    {"box22_2", FT_MONEY, "Box 22 (other)", "22", 1, ST_NEGATIVE},
    {"box23", FT_MONEY, "Limited partner's rental income (loss)", "23", 1, ST_NEGATIVE},
    {"box24", FT_MONEY, "Limited partner's at-risk amount", "24", 1},
    {"box25", FT_MONEY, "Limited partner's loss available for carryforward", "25", 1},
    {"box27", FT_MONEY, "Box 27", "27", 1},
    {"add_box54", FT_MONEY, "Box 54", "54", 1, ST_NEGATIVE},
    {"add_box55", FT_MONEY, "Box 55", "55", 1, ST_NEGATIVE},
    {"add_box56", FT_MONEY, "Box 56", "56", 1, ST_NEGATIVE},
    {"add_box57", FT_MONEY, "Box 57", "57", 1, ST_NEGATIVE},
    {"box35", FT_MONEY, "Business income (loss)", "35", 1, ST_NEGATIVE},
    {"box37", FT_MONEY, "Professional income (loss)", "37", 1, ST_NEGATIVE},
    {"box39", FT_MONEY, "Commission income (loss)", "39", 1, ST_NEGATIVE},
    {"box41", FT_MONEY, "Farming income (loss)", "41", 1, ST_NEGATIVE},
    {"box43", FT_MONEY, "Fishing income (loss)", "43", 1, ST_NEGATIVE},
    {"box30", FT_MONEY, "Other income (loss)", "30", 1, ST_NEGATIVE},
    {"box34", FT_MONEY, "Gross income", "34", 1, ST_NEGATIVE},
    {"box26", FT_MONEY, "Rental income (loss)", "26", 1, ST_NEGATIVE},
    headed("Investment income and capital gains", {"box51", FT_MONEY, "Actual amount of dividends other than eligible dividends", "51", 1}),
    {"box51_1", FT_MONEY, "Taxable amount of dividends other than eligible dividends", "51", 1},
    {"box51_2", FT_MONEY, "Dividend tax credit for dividends other than eligible dividends", "51", 1},
    {"box52", FT_MONEY, "Actual amount of eligible dividends", "52", 1},
    {"box52_1", FT_MONEY, "Taxable amount of eligible dividends", "52", 1},
    {"box52_2", FT_MONEY, "Dividend tax credit for eligible dividends", "52", 1},
    {"box50", FT_MONEY, "Interest from Canadian sources", "50", 1},
    {"box55", FT_MONEY, "Foreign dividend and interest income", "55", 1},
    {"box56", FT_MONEY, "Business investment loss", "56", 1},
    {"box57", FT_MONEY, "Carrying charges (code 57)", "57", 1},
    {"box58", FT_MONEY, "Other investment income", "58", 1},
    {"box59", FT_MONEY, "Total carrying charges", "59", 1},
    {"add_box87", FT_MONEY, "Box 87", "87", 1, ST_NEGATIVE},
    {"box70", FT_MONEY, "Capital gains (losses)", "70", 1, ST_NEGATIVE},
    headed("Deductions and credits", {"box71", FT_MONEY, "Box 71", "71", 1}),
    {"box85", FT_MONEY, "Box 85", "85", 1},
    {"box80", FT_MONEY, "Income tax deducted", "80", 1},
    {"box81", FT_MONEY, "Foreign tax paid on non-business income", "81", 1},
    {"box82", FT_MONEY, "Foreign tax paid on business income", "82", 1},
    {"box83", FT_MONEY, "Box 83", "83", 1},
    {"box84", FT_MONEY, "Box 84", "84", 1},
    {"box85_1", FT_MONEY, "Box 85 (other)", "", 1},
    headed("Resource expenses", {"box90", FT_MONEY, "Canadian exploration expense", "90", 1}),
    {"box91", FT_MONEY, "Canadian development expense", "91", 1},
    {"box92", FT_MONEY, "Canadian oil and gas property expense", "92", 1},
    {"box93", FT_MONEY, "Foreign resource expense", "93", 1},
    {"box94", FT_MONEY, "Box 94", "94", 1},
    {"box95", FT_MONEY, "Box 95", "95", 1},
    {"box96", FT_MONEY, "Assistance for Canadian exploration expense", "96", 1},
    {"box97", FT_MONEY, "Assistance for Canadian development expense", "97", 1},
    {"box98", FT_MONEY, "Assistance for Canadian oil and gas property expense", "98", 1},
    {"box103", FT_MONEY, "Charitable donations and government gifts", "103", 1},
    {"box104", FT_MONEY, "Cultural and ecological gifts", "104", 1},
    {"box105", FT_MONEY, "Federal political contributions", "105", 1},
    {"box106", FT_MONEY, "Box 106", "106", 1},
    {"box107", FT_MONEY, "Box 107", "107", 1},
    {"box108", FT_MONEY, "Box 108", "108", 1},
    {"add_box122", FT_MONEY, "Box 122", "122", 1, ST_NEGATIVE},
    {"add_box123", FT_MONEY, "Box 123", "123", 1, ST_NEGATIVE},
    {"add_box124", FT_MONEY, "Box 124", "124", 1, ST_NEGATIVE},
    {"add_box125", FT_MONEY, "Box 125", "125", 1, ST_NEGATIVE},
    {"add_box126", FT_MONEY, "Box 126", "126", 1, ST_NEGATIVE},
    {"add_box127", FT_MONEY, "Box 127", "127", 1, ST_NEGATIVE},
};

// Rental boxes and gross; then business, professional, commission, farming,
// fishing; one gross box for every kind.
inline constexpr PartnershipBoxes kBoxes = {
    {"box23", "box26"},
    "box34",
    {{
        {"box35", nullptr, "box34"},
        {"box37", nullptr, "box34"},
        {"box39", nullptr, "box34"},
        {"box41", "box20", "box34"},
        {"box43", "box21", "box34"},
    }},
    {"box34", nullptr, nullptr, nullptr},
    "box11",
    "box02",
    "box03",
    false,
    "box10",
    true,
    false,
};

// T5013A_ files an address of blanks alone as given.
inline constexpr PartnershipBoxes kShelterLayout = [] {
  // Starts from a full copy of the shared layout, so a box renamed or added in kBoxes reaches
  // T5013A_ without a second edit. The copied members that name boxes point at string literals,
  // which live as long as the program, so copying the pointers is enough. The entry "box03" fits
  // here too, since kShelterNumber keeps that name.
  PartnershipBoxes b = kBoxes;
  // Set by member name, unlike the positional list of kBoxes, where the bare true and false values
  // depend on the order in which PartnershipBoxes declares its members. Inserting a member there
  // shifts that list but leaves this line correct.
  b.trimmedAddress = false;
  // The lambda is called on the spot, and its result initialises a constexpr variable, so the copy
  // and the change both happen at compile time. Whatever is added to the body must be allowed in a
  // constant expression, or the header stops compiling. The local is left non-const so that it can
  // be altered before it is returned.
  return b;
}();

}  // namespace qbl::t5013statement
