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
    // The elections to stop contributing that the T4A(P) slips count months from.
    {"S8_year", FT_NUMBER, "Election to stop contributing made in an earlier year: year", "", 1},
    {"S8_month", FT_NUMBER, "Election to stop contributing made in an earlier year: month", "", 1},
    {"line372", FT_NUMBER, "Month this year's election to stop contributing starts", "372", 1},
    {"line374", FT_NUMBER, "Month this year's election is revoked", "374", 1},
    {"CPT30_year", FT_NUMBER, "Election on form CPT30: year", "", 1},
    {"CPT30_month", FT_NUMBER, "Election on form CPT30: month", "", 1},
    {"CPT30_revoke_year", FT_NUMBER, "Revocation of the CPT30 election: year", "", 1},
    {"CPT30_revoke_month", FT_NUMBER, "Revocation of the CPT30 election: month", "", 1},
    {"nonQCEmploymentIncome", FT_MONEY, "Employment income outside Quebec", "", 1},
};

using FormS8 = TableCopy<kFields>;
using FormS8s = FormTypeOf<FormS8>;

}  // namespace

QBL_REGISTER_FORM("S8", FormS8s);

}  // namespace qbl
