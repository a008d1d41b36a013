// Form "T5013": statement of partnership income, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"communalOrg", FT_TEXT, "Income of a communal organization", "", 1, ST_MARK},
    {"box101", FT_MONEY, "Gross farming income", "101", 1},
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
    {"box137", FT_MONEY, "Business investment loss", "137", 1},
    {"box168", FT_MONEY, "Income tax deducted", "168", 1},
    {"box184", FT_MONEY, "Federal political contributions", "184", 1},
    {"box209", FT_MONEY, "Part XII.2 tax credit", "209", 1},
    {"line160", FT_MONEY},
    {"line162", FT_MONEY},
    {"line164", FT_MONEY},
    {"line166", FT_MONEY},
    {"line168", FT_MONEY},
    {"line170", FT_MONEY},
};

class FormT5013 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void line160_cal() {
    if (fv("box107") != 0 || fv("box110") != 0)
      result(fv("box117"));
    else
      resultText("0");
  }
  void line162_cal() {
    if (fv("box116") != 0)
      result(fv("box118"));
    else
      resultText("0");
  }
  void line164_cal() {
    if (fv("box116") == 0 && fv("box120") != 0)
      result(fv("box121"));
    else
      resultText("0");
  }
  void line166_cal() {
    if (fv("box116") == 0 && fv("box120") == 0 && fv("box122") != 0)
      result(fv("box123"));
    else
      resultText("0");
  }
  void line168_cal() {
    const bool first = fv("box116") == 0 && fv("box120") == 0 && fv("box122") == 0;
    if (first && (fv("box101") != 0 || fv("box124") != 0))
      result(fv("box125"));
    else
      resultText("0");
  }
  void line170_cal() {
    const bool first = fv("box116") == 0 && fv("box120") == 0 && fv("box122") == 0 && fv("box124") == 0;
    if (first && (fv("box103") != 0 || fv("box126") != 0))
      result(fv("box127"));
    else
      resultText("0");
  }
};

class FormT5013s : public FormTypeOf<FormT5013> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line160", {"box107", "box110", "box117"});
    links("line162", {"box116", "box118"});
    links("line164", {"box116", "box120", "box121"});
    links("line166", {"box116", "box120", "box122", "box123"});
    links("line168", {"box116", "box120", "box122", "box101", "box124", "box125"});
    links("line170", {"box116", "box120", "box122", "box124", "box103", "box126", "box127"});
  }
};

const CalcTable& FormT5013::calcTable() const {
  static const CalcTable t = {
      CALC(FormT5013, line160), CALC(FormT5013, line162), CALC(FormT5013, line164),
      CALC(FormT5013, line166), CALC(FormT5013, line168), CALC(FormT5013, line170),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T5013", FormT5013s);

}  // namespace qbl
