// Form "T657": calculation of the capital gains deduction.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"part3a_yes", FT_TEXT, "Part 3 a: yes", "", 1, ST_MARK},
    {"part3b_yes", FT_TEXT, "Part 3 b: yes", "", 1, ST_MARK},
    {"part3c_yes", FT_TEXT, "Part 3 c: yes", "", 1, ST_MARK},
    {"part3d_yes", FT_TEXT, "Part 3 d: yes", "", 1, ST_MARK},
    {"part3e_yes", FT_TEXT, "Part 3 e: yes", "", 1, ST_MARK},
    {"part3f_yes", FT_TEXT, "Part 3 f: yes", "", 1, ST_MARK},
    {"part3g_yes", FT_TEXT, "Part 3 g: yes", "", 1, ST_MARK},
    {"part3h_yes", FT_TEXT, "Part 3 h: yes", "", 1, ST_MARK},
    {"line14", FT_MONEY, "Limit of the deduction", "14", 1},
    {"line31", FT_MONEY, "Limit of the deduction (farm or fishing property)", "31", 1},
    {"line38", FT_MONEY, "Capital gains deduction", "38", 1},
    {"line47", FT_MONEY, "Capital gains deduction", "47", 1},
    {"line56", FT_MONEY, "Capital gains deduction", "56", 1},
    {"line64", FT_MONEY, "Capital gains deduction", "64", 1},
    {"line73", FT_MONEY, "Capital gains deduction", "73", 1},
    {"line81", FT_MONEY, "Capital gains deduction", "81", 1},
    {"line90", FT_MONEY, "Capital gains deduction", "90", 1},
    {"line99", FT_MONEY, "Capital gains deduction", "99", 1},
};

using FormT657 = TableCopy<kFields>;
using FormT657s = FormTypeOf<FormT657>;

}  // namespace

QBL_REGISTER_FORM("T657", FormT657s);

}  // namespace qbl
