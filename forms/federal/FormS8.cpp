// Form "S8": Schedule 8, CPP contributions and overpayment; the return reads its results.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"RC381", FT_NUMBER},
    {"line5548", FT_MONEY, "QPP pensionable earnings from employment", "5548", 1},
    {"line5549", FT_MONEY, "CPP pensionable earnings from employment", "5549", 1},
    {"line5034", FT_MONEY, "Employee CPP contributions from T4 slips", "5034", 1},
    {"line5033", FT_MONEY, "Employee QPP contributions from T4 slips", "5033", 1},
    {"part3_line7", FT_MONEY, "Required contributions on employment income (CPP)", "", 1},
    {"part3_line8", FT_MONEY, "CPP overpayment", "", 1},
    {"QCpart2_line7", FT_MONEY, "Required contributions on employment income (QPP)", "", 1},
    {"part4_line7", FT_MONEY, "CPP contributions payable on self-employment income", "", 1},
    {"part4_line8", FT_MONEY, "Deductible part of CPP contributions on self-employment income", "", 1},
    {"part5_line23", FT_MONEY, "CPP contributions payable on self-employment and other earnings", "", 1},
    {"part5_line24", FT_MONEY, "Deductible part of CPP contributions on self-employment and other earnings", "", 1},
    {"QCpart3_line8", FT_MONEY, "Deductible QPP contributions (Quebec residents)", "", 1},
    {"QCpart4_line23", FT_MONEY, "Deductible QPP contributions on self-employment (Quebec residents)", "", 1},
};

using FormS8 = TableCopy<kFields>;
using FormS8s = FormTypeOf<FormS8>;

}  // namespace

QBL_REGISTER_FORM("S8", FormS8s);

}  // namespace qbl
