// The rows the T5013 partnership statement and its tax-shelter variant
// T5013A share: the same boxes, the second adding its tax shelter number.
#pragma once

#include "forms/statements/partnershipslip.h"

namespace qbl::t5013statement {

inline constexpr FieldDef kHead[] = {
    headed("Partner", {"communalOrg", FT_TEXT, "Income of a communal organization", "", 1, ST_MARK}),
};

inline constexpr FieldDef kBody[] = {
    headed("Income and losses", {"box20", FT_MONEY, "Gross farming income", "20", 1}),
    {"box21", FT_MONEY, "Gross fishing income", "21", 1},
    {"box22", FT_MONEY, "Limited partner's business income (loss)", "22", 1, ST_NEGATIVE},
    {"box23", FT_MONEY, "Limited partner's rental income (loss)", "23", 1, ST_NEGATIVE},
    {"box25", FT_MONEY, "Limited partner's loss available for carryforward", "25", 1},
    {"box26", FT_MONEY, "Rental income (loss)", "26", 1, ST_NEGATIVE},
    {"box30", FT_MONEY, "Other income (loss)", "30", 1, ST_NEGATIVE},
    {"box34", FT_MONEY, "Gross income", "34", 1},
    {"box35", FT_MONEY, "Business income (loss)", "35", 1, ST_NEGATIVE},
    {"box37", FT_MONEY, "Professional income (loss)", "37", 1, ST_NEGATIVE},
    {"box39", FT_MONEY, "Commission income (loss)", "39", 1, ST_NEGATIVE},
    {"box41", FT_MONEY, "Farming income (loss)", "41", 1, ST_NEGATIVE},
    {"box43", FT_MONEY, "Fishing income (loss)", "43", 1, ST_NEGATIVE},
    headed("Investment income and capital gains", {"box50", FT_MONEY, "Interest from Canadian sources", "50", 1}),
    {"box51_1", FT_MONEY, "Taxable amount of dividends other than eligible dividends", "51", 1},
    {"box52_1", FT_MONEY, "Taxable amount of eligible dividends", "52", 1},
    {"box55", FT_MONEY, "Foreign dividend and interest income", "55", 1},
    {"box58", FT_MONEY, "Other investment income", "58", 1},
    {"box57", FT_MONEY, "Carrying charges (code 57)", "57", 1},
    {"box59", FT_MONEY, "Total carrying charges", "59", 1},
    {"box70", FT_MONEY, "Capital gains (losses)", "70", 1, ST_NEGATIVE},
    headed("Deductions and credits", {"box56", FT_MONEY, "Business investment loss", "56", 1}),
    {"box80", FT_MONEY, "Income tax deducted", "80", 1},
    {"box103", FT_MONEY, "Charitable donations and government gifts", "103", 1},
    {"box104", FT_MONEY, "Cultural and ecological gifts", "104", 1},
    {"box105", FT_MONEY, "Federal political contributions", "105", 1},
    headed("Resource expenses", {"box90", FT_MONEY, "Canadian exploration expense", "90", 1}),
    {"box91", FT_MONEY, "Canadian development expense", "91", 1},
    {"box92", FT_MONEY, "Canadian oil and gas property expense", "92", 1},
    {"box93", FT_MONEY, "Foreign resource expense", "93", 1},
    {"box96", FT_MONEY, "Assistance for Canadian exploration expense", "96", 1},
    {"box97", FT_MONEY, "Assistance for Canadian development expense", "97", 1},
    {"box98", FT_MONEY, "Assistance for Canadian oil and gas property expense", "98", 1},
    {"line160", FT_MONEY},
    {"line162", FT_MONEY},
    {"line164", FT_MONEY},
    {"line166", FT_MONEY},
    {"line168", FT_MONEY},
    {"line170", FT_MONEY},
    {"earnedIncome", FT_MONEY, "", "", 0, ST_NEGATIVE},
};

// Rental boxes and gross; then business, professional, commission, farming, fishing.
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
};

}  // namespace qbl::t5013statement
