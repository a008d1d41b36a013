// Form "NU479": Nunavut credits, one copy per return. The cost of living tax
// credit (2% of the adjusted net income, at most $1,200) with its addition for
// single parents (2% of the income above $60,000, at most $255.12), and the
// political contribution credit, limited to the Nunavut tax the cost of living
// credit leaves; line 21 is the total the return's line 479 takes. Under
// multiple jurisdictions, for a person living elsewhere with income allocated
// to Nunavut, only the political contribution credit counts.
//
// What others read (the adjusted net income, the contributions, the total) is
// built with the return; the rest when the form is first used.
#include <algorithm>

#include "engine/severaljurisdictions.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kCreditMax = 1200;
constexpr double kSingleParentMax = 255.12;
// Political contributions: the first 100 in full, the chart of NU(WS) up to
// 900, the maximum above.
constexpr double kPoliticalFirst = 100;
constexpr double kPoliticalTop = 900;
constexpr double kPoliticalMax = 500;
constexpr double kForeignPension15 = 0.15;
constexpr double kForeignPension50 = 0.5;

constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef money(const char* name, const char* label, const char* line, int dec = -1,
                         const char* start = nullptr) {
  return {name, FT_MONEY, label, line, 1, 0, dec, start};
}
constexpr FieldDef rate(const char* name, const char* label, const char* line) {
  return {name, FT_PERCENT, label, line, 1, 0, -1, "2"};
}

constexpr FieldDef kFields[] = {
    headed("Cost of living tax credit",
           inner(innerColumn(money("line1",
                                   "Net income (line 236 of your return), or the income allocated to Nunavut on "
                                   "form T2203",
                                   "1")))),
    inner(innerColumn(money("line2",
                            "Canadian Forces personnel and police deduction (line 244) plus other payments "
                            "deduction (line 250)",
                            "2"))),
    inner(innerColumn(money("line3", "Line 1 minus line 2 (if negative, enter \"0\")", "3"))),
    inner(innerColumn(money("line6054_1", "Deductible part of foreign pension income (form APPENDIX)", ""))),
    inner(innerColumn(money("line6054", "Other deductions from income", "6054"))),
    outerColumn(money("line5", "Adjusted net income: line 3 minus the deductions (if negative, enter \"0\")", "5")),
    inner(innerColumn(money("line6", "Income for the credit (0 on a pre-bankruptcy return)", "6"))),
    inner(innerColumn(rate("line7", "Rate of the credit", "7"))),
    inner(noRow(money("line8_1", "Line 6 multiplied by line 7 (maximum $1,200)", ""))),
    inner(outerColumn(money("line8", "Line 6 multiplied by line 7 (maximum $1,200)", "8"))),
    headed("Single parent supplement",
           inner({"claim_single_parent", FT_TEXT, "You are a single parent", "", 1, ST_MARK})),
    inner(innerColumn(money("line9", "Adjusted net income of a single parent (line 5)", "9"))),
    inner(innerColumn(money("line10", "Income threshold", "10", -1, "60000"))),
    inner(innerColumn(money("line11", "Line 9 minus line 10 (if negative, enter \"0\")", "11"))),
    inner(innerColumn(rate("line12", "Rate of the supplement", "12"))),
    inner(outerColumn(money("line6394", "Single parent supplement: line 11 multiplied by line 12 (maximum $255.12)",
                            "6394"))),
    inner(noRow(money("line6394_1", "Single parent supplement from line 6394", ""))),
    inner(outerColumn(money("line6390", "Cost of living tax credit: line 8 plus line 6394", "6390"))),
    headed("Political contribution tax credit",
           innerColumn(money("line6391", "Nunavut political contributions made in 2017", "6391", 0))),
    inner(innerColumn(money("line16", "Political contribution tax credit (maximum $500)", "16"))),
    inner(innerColumn(
        money("line17", "Nunavut tax (line 52 of form NU428, or form T2203 under multiple jurisdictions)", "17"))),
    inner(innerColumn(money("line18", "Cost of living tax credit from line 6390", "18"))),
    inner(innerColumn(money("line19", "Line 17 minus line 18 (if negative, enter \"0\")", "19"))),
    inner(outerColumn(money("line20", "Political contribution tax credit: line 16 or line 19, whichever is less",
                            "20"))),
    headed("Total", outerColumn(money("line21",
                                      "Nunavut credits: line 6390 plus line 20 (enter on line 479 of your return)",
                                      "21"))),
};

// The lines that only add, take off or copy.
constexpr Rule kRules[] = {
    {"line2", RuleOp::Sum, {"T1+line244", "T1+line250"}},
    {"line3", RuleOp::Net, {"line1", "line2"}},
    {"line5", RuleOp::Net, {"line3", "line6054_1", "line6054"}},
    {"line8", RuleOp::Sum, {"line8_1"}},
    {"line11", RuleOp::Net, {"line9", "line10"}},
    {"line6394_1", RuleOp::Sum, {"line6394"}},
    {"line19", RuleOp::Net, {"line17", "line18"}},
};

class FormNU479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }

  void init_value() override {
    // Cleared for other work (New, Open): nothing computed for an earlier
    // client stays, also when the next one lives elsewhere.
    if (eng().clearing) emptyComputed();
  }

  int printNum() override { return 0; }

  bool filled(std::string_view field, std::string_view form = {}) const { return !ftext(field, form).empty(); }
  // The cost of living credit is a resident's; an allocation brings only the
  // political contribution credit.
  bool resident() const { return province() == "NU"; }

  void line1_cal() { result(filesInSeveralJurisdictions(*this) ? fv("line5223", "T2203") : fv("line236", "T1")); }
  void line6054_1_cal() {
    result(kForeignPension15 * fv("line115_1", "APPENDIX") + kForeignPension50 * fv("line115_1_1", "APPENDIX"));
  }
  void line6_cal() { filled("preBankrupt", "APPENDIX") ? resultText("0") : result(fv("line5")); }
  void line8_1_cal() { result(std::min(kCreditMax, fv("line6") * fv("line7"))); }
  void line9_cal() {
    // The box qualifies by itself; without it, a dependent child on Schedule 5
    // and an eligible dependant amount do.
    const bool ticked = filled("claim_single_parent");
    const bool child = fieldSumValue("dependent_child", "S5A") != 0;
    const bool dependant = fv("line305", "S1") != 0;
    if (!ticked && (!child || !dependant)) return resultText("0");
    if (filled("preBankrupt", "APPENDIX")) return resultText("0");
    result(fv("line5"));
  }
  void line6394_cal() { result(std::min(kSingleParentMax, fv("line11") * fv("line12"))); }
  void line6390_cal() { resident() ? result(fv("line8") + fv("line6394_1")) : resultText("0"); }
  void line16_cal() {
    const double given = fv("line6391");
    if (given <= kPoliticalFirst) return result(given);
    if (given <= kPoliticalTop) return result(fv("line16_line7", "NU(WS)"));
    result(kPoliticalMax);
  }
  void line17_cal() { result(filesInSeveralJurisdictions(*this) ? fv("part5_line12", "T2203") : fv("line52", "NU428")); }
  void line18_cal() { resident() ? result(fv("line6390")) : resultText("0"); }
  void line20_cal() { result(std::min(fv("line16"), fv("line19"))); }
  void line21_cal() {
    if (resident()) return result(fv("line6390") + fv("line20"));
    result(fv("line20"));
  }
};

class FormNU479s : public FormTypeOf<FormNU479> {
 public:
  using FormTypeOf::FormTypeOf;
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    declareRows<Rule>(*this, kRules);
    links("line1", {"ID+self_employ_province", "T2203+line5223", "T1+line236"});
    links("line6054_1", {"APPENDIX+line115_1", "APPENDIX+line115_1_1"});
    links("line6", {"APPENDIX+preBankrupt", "line5"});
    links("line8_1", {"line6", "line7"});
    links("line9", {"claim_single_parent", "S5A+dependent_child", "S1+line305", "APPENDIX+preBankrupt", "line5"});
    links("line6394", {"line11", "line12"});
    // A move to or from Nunavut recomputes the lines that test the province.
    links("line6390", {"line8", "line6394_1", "ID+dec31_province_internal"});
    links("line16", {"line6391", "NU(WS)+line16_line7"});
    links("line17", {"ID+self_employ_province", "T2203+part5_line12", "NU428+line52"});
    links("line18", {"line6390", "ID+dec31_province_internal"});
    links("line20", {"line16", "line19"});
    links("line21", {"line6390", "line20", "ID+dec31_province_internal"});
  }
};

const CalcTable& FormNU479::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormNU479, kRules>(
      CALC(FormNU479, line1), CALC(FormNU479, line6054_1), CALC(FormNU479, line6), CALC(FormNU479, line8_1),
      CALC(FormNU479, line9), CALC(FormNU479, line6394), CALC(FormNU479, line6390), CALC(FormNU479, line16),
      CALC(FormNU479, line17), CALC(FormNU479, line18), CALC(FormNU479, line20), CALC(FormNU479, line21));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("NU479", FormNU479s);

}  // namespace qbl
