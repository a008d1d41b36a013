// Form "T4PS": employees profit-sharing plan slip, one copy per slip.
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Holds the slip's boxes as typed and derives one amount, box41_1, from box 41 and the
// specified-employee mark. The two box40 marks share one choice name, and Form_Change hands
// changed fields to keepChoice, which looks after that choice. Boxes 34 and 38, the two that can
// hold losses, carry ST_NEGATIVE. The calculation reads only the yes mark, so it relies on that
// mark being up to date.
constexpr FieldDef kFields[] = {
    {"box41_1", FT_MONEY, "Specified employee's excess amount for form RC359", "41"},

    headed("Slip", {"year", FT_TEXT, "Year", "", 1}),
    {"employer_name1", FT_TEXT, "Employer's name", "", 1},
    {"employer_name2", FT_TEXT, "Employer's name (line 2)", "", 1},
    {"employer_name3", FT_TEXT, "Employer's name (line 3)", "", 1},
    {"employer_name4", FT_TEXT, "Employer's name (line 4)", "", 1},
    {"box54", FT_TEXT, "Employer's account number", "54", 1},
    headed("Boxes", {"box30", FT_MONEY, "Actual amount of eligible dividends", "30", 1}),
    {"box31", FT_MONEY, "Taxable amount of dividends other than eligible dividends", "31", 1},
    {"box32", FT_MONEY, "Dividend tax credit for dividends other than eligible dividends", "32", 1},
    {"box34", FT_MONEY, "Capital gains or losses", "34", 1, ST_NEGATIVE},
    {"box35", FT_MONEY, "Other employment income", "35", 1},
    {"box36", FT_MONEY, "Forfeited amounts", "36", 1},
    {"box24", FT_MONEY, "Actual amount of dividends other than eligible dividends", "24", 1},
    {"box25", FT_MONEY, "Taxable amount of eligible dividends", "25", 1},
    {"box26", FT_MONEY, "Dividend tax credit for eligible dividends", "26", 1},
    {"box37", FT_MONEY, "Foreign non-business income", "37", 1},
    {"box38", FT_MONEY, "Foreign capital gains or losses", "38", 1, ST_NEGATIVE},
    {"box39", FT_MONEY, "Foreign non-business income tax", "39", 1},
    choice("box40", {"box40_yes", FT_TEXT, "Specified employee: yes", "40", 1, ST_MARK}),
    choice("box40", {"box40_no", FT_TEXT, "Specified employee: no", "40", 1, ST_MARK}),
    {"box41", FT_MONEY, "Employee profit-sharing plan contributions", "41", 1},
    headed("Employee", {"box12", FT_SIN, "Social insurance number", "12", 1}),
    {"employee_first_name", FT_TEXT, "Employee's first name", "", 1, ST_NAME},
    {"employee_last_name", FT_TEXT, "Employee's last name", "", 1, ST_NAME},
    {"employee_initials", FT_TEXT, "Employee's initials", "", 1},
    {"plan_name", FT_TEXT, "Name of the plan", "", 1},
};

class FormT4PS : public FormData {
 public:
  using FormData::FormData;
  // The span points at the constexpr table above, which all copies of the slip share.
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // This runs on a changed field, apart from the calculations; box41_1 follows the marks through
  // its link to box40_yes.
  void Form_Change(FieldData& f) override { keepChoice(f); }

  void box12_cal() { sinBoxCal(*this); }
  // Only a specified employee's box 41 reaches form RC359.
  void box41_1_cal() {
    // Only the yes mark is tested, so a marked "no" and an unanswered question both give 0. With
    // 2,500 in box 41, the result is 2,500 when yes is marked and 0 otherwise.
    if (ftext("box40_yes").empty())
      result(0);
    else
      result(fv("box41"));
  }
};

class FormT4PSs : public FormTypeOf<FormT4PS> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareSinBox(*this, "box12");
    // box40_no is left out because the calculation doesn't read it. If box41_1_cal ever does, it
    // has to be added here.
    links("box41_1", {"box40_yes", "box41"});
  }
};

const CalcTable& FormT4PS::calcTable() const {
  // Set up once, on the first call, and returned by reference. The names listed match the two
  // calculations of the class and the two results declared in add_cal_srcs.
  static const CalcTable t = {
      CALC(FormT4PS, box12),
      CALC(FormT4PS, box41_1),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4PS", FormT4PSs);

}  // namespace qbl
