// Form "T5013": statement of partnership income, one copy per slip.
#include "forms/formkit.h"
#include "forms/statements/partnershipslip.h"

namespace qbl {
namespace {

// Sets out one partnership slip entirely as data, with no calculation written here. kFields gives
// the entries in order, each with its name, type, label, box number, page and style. kBoxes then
// picks from that table, by name, the rental amounts and five kinds of self-employment income, and
// PartnershipSlipType takes both tables as template arguments to make the form type. A name in
// kBoxes must be spelled exactly as in kFields. Box numbers do not identify a row: 186 and 187
// stand on six rows each, one per credit code, so the field name is the key.
constexpr FieldDef kFields[] = {
    headed("Partner", {"communalOrg", FT_TEXT, "Income of a communal organization", "", 1, ST_MARK}),
    headed("Income and losses", {"box101", FT_MONEY, "Gross farming income", "101", 1}),
    {"box103", FT_MONEY, "Gross fishing income", "103", 1},
    {"box104", FT_MONEY, "Limited partner's business income (loss)", "104", 1, ST_NEGATIVE},
    {"box107", FT_MONEY, "Limited partner's rental income (loss)", "107", 1, ST_NEGATIVE},
    {"box109", FT_MONEY, "Limited partner's loss available for carryforward", "109", 1},
    {"box110", FT_MONEY, "Rental income (loss)", "110", 1, ST_NEGATIVE},
    {"box114", FT_MONEY, "Other income (loss)", "114", 1, ST_NEGATIVE},
    {"box116", FT_MONEY, "Business income (loss)", "116", 1, ST_NEGATIVE},
    {"box117", FT_MONEY, "Gross rental income", "117", 1},
    {"box118", FT_MONEY, "Gross business income", "118", 1},
    {"box120", FT_MONEY, "Professional income (loss)", "120", 1, ST_NEGATIVE},
    {"box121", FT_MONEY, "Gross professional income", "121", 1},
    {"box122", FT_MONEY, "Commission income (loss)", "122", 1, ST_NEGATIVE},
    {"box123", FT_MONEY, "Gross commission income", "123", 1},
    {"box124", FT_MONEY, "Farming income (loss)", "124", 1, ST_NEGATIVE},
    {"box125", FT_MONEY, "Gross farming income", "125", 1},
    {"box126", FT_MONEY, "Fishing income (loss)", "126", 1, ST_NEGATIVE},
    {"box127", FT_MONEY, "Gross fishing income", "127", 1},
    headed("Investment income and capital gains", {"box128", FT_MONEY, "Interest from Canadian sources", "128", 1}),
    {"box130", FT_MONEY, "Taxable amount of dividends other than eligible dividends", "130", 1},
    {"box133", FT_MONEY, "Taxable amount of eligible dividends", "133", 1},
    {"box135", FT_MONEY, "Foreign dividend and interest income", "135", 1},
    {"box146", FT_MONEY, "Other investment income", "146", 1},
    {"box145", FT_MONEY, "Carrying charges (code 145)", "145", 1},
    {"box210", FT_MONEY, "Total carrying charges", "210", 1},
    {"box151", FT_MONEY, "Capital gains (losses)", "151", 1, ST_NEGATIVE},
    headed("Deductions and credits", {"box137", FT_MONEY, "Business investment loss", "137", 1}),
    {"box168", FT_MONEY, "Income tax deducted", "168", 1},
    {"box182", FT_MONEY, "Charitable donations and government gifts", "182", 1},
    {"box183", FT_MONEY, "Cultural and ecological gifts", "183", 1},
    {"box184", FT_MONEY, "Federal political contributions", "184", 1},
    {"box209", FT_MONEY, "Part XII.2 tax credit", "209", 1},
    headed("Resource expenses", {"box173", FT_MONEY, "Canadian exploration expense", "173", 1}),
    {"box174", FT_MONEY, "Canadian development expense", "174", 1},
    {"box175", FT_MONEY, "Canadian oil and gas property expense", "175", 1},
    {"box176", FT_MONEY, "Foreign resource expense", "176", 1},
    {"box179", FT_MONEY, "Assistance for Canadian exploration expense", "179", 1},
    {"box180", FT_MONEY, "Assistance for Canadian development expense", "180", 1},
    {"box181", FT_MONEY, "Assistance for Canadian oil and gas property expense", "181", 1},
    {"box190", FT_MONEY, "Renounced Canadian exploration expense", "190", 1},
    {"box191", FT_MONEY, "Renounced Canadian development expense", "191", 1},
    {"box192", FT_MONEY, "Assistance for renounced Canadian exploration expense", "192", 1},
    {"box193", FT_MONEY, "Assistance for renounced Canadian development expense", "193", 1},
    {"box194", FT_MONEY, "Expenses qualifying for the investment tax credit", "194", 1},
    {"box195", FT_MONEY, "Expenses for the interest-free period", "195", 1},
    {"box196", FT_MONEY, "Reduction for the interest-free period", "196", 1},
    {"box206", FT_MONEY, "Flow-through mining expenditure", "206", 1},
    // The investment tax credit of boxes 186 and 187, by its code (box 189).
    headed("Investment tax credit", {"box186_0", FT_MONEY, "Investment tax credit (box 186), code 0", "186", 1}),
    {"box186_4B", FT_MONEY, "Investment tax credit (box 186), code 4B", "186", 1},
    {"box186_5", FT_MONEY, "Investment tax credit (box 186), code 5", "186", 1},
    {"box186_6", FT_MONEY, "Investment tax credit (box 186), code 6", "186", 1},
    {"box186_7", FT_MONEY, "Investment tax credit (box 186), code 7", "186", 1},
    {"box186_12", FT_MONEY, "Investment tax credit (box 186), code 12", "186", 1},
    {"box187_0", FT_MONEY, "Investment tax credit renounced (box 187), code 0", "187", 1},
    {"box187_4B", FT_MONEY, "Investment tax credit renounced (box 187), code 4B", "187", 1},
    {"box187_5", FT_MONEY, "Investment tax credit renounced (box 187), code 5", "187", 1},
    {"box187_6", FT_MONEY, "Investment tax credit renounced (box 187), code 6", "187", 1},
    {"box187_7", FT_MONEY, "Investment tax credit renounced (box 187), code 7", "187", 1},
    {"box187_12", FT_MONEY, "Investment tax credit renounced (box 187), code 12", "187", 1},
    {"line160", FT_MONEY},
    {"line162", FT_MONEY},
    {"line164", FT_MONEY},
    {"line166", FT_MONEY},
    {"line168", FT_MONEY},
    {"line170", FT_MONEY},
    {"earnedIncome", FT_MONEY, "", "", 0, ST_NEGATIVE},
};

// Rental boxes and gross; then business, professional, commission, farming, fishing.
constexpr PartnershipBoxes kBoxes = {
    {"box107", "box110"},
    "box117",
    {{
        {"box116", nullptr, "box118"},
        {"box120", nullptr, "box121"},
        {"box122", nullptr, "box123"},
        {"box124", "box101", "box125"},
        {"box126", "box103", "box127"},
    }},
};

using FormT5013s = PartnershipSlipType<kFields, kBoxes>;

}  // namespace

// The alias FormT5013s lives in the unnamed namespace, so no other file can name it and the
// registration has to stay here, below it. The registered type carries both tables with it, so a
// new box needs a row in kFields, and a place in kBoxes too if it is rental or self-employment
// income. Farming, for example, is the group box124, box101 and box125, and fishing is box126,
// box103 and box127. Business, professional and commission income have no middle box and hold
// nullptr there, so code that walks the groups has to expect a null name.
QBL_REGISTER_FORM("T5013", FormT5013s);

}  // namespace qbl
