/*
 * Supplies a miniature tax return on which the engine's rules can be tested with a handful of
 * fields. Each copy class pairs a static field table with its calculations, and a list of links
 * tells the engine which sources make a field stale. An entered amount therefore travels on by
 * itself: T4 box14 goes into box14_1, then T1 line101, line150 and line236, and from there into
 * the provincial forms. Many calculations also append to the global calcLog, which lives across
 * engines, so a test has to clear it before it counts. makeFixtureForm turns a registry name into
 * a form, and FixtureEngine wires that factory, a platform and an engine together.
 */
#include "engine/fixture.h"

#include <algorithm>
#include <stdexcept>

#include "engine/formsfd.h"

namespace qbl::testing {

// Only box14_1 of FixT4 and line1 of FixProv428 add to this count. Nothing here sets it back to
// zero.
int calcRuns = 0;
// Not every calculation writes here: line150, line236, count, loop and flat, among others, run
// without an entry. A missing entry for one of those does not prove that it did not run.
std::vector<std::string> calcLog;

int calcCount(const std::string& entry) {
  return static_cast<int>(std::count(calcLog.begin(), calcLog.end(), entry));
}

namespace {

void logCalc(const FormData& c, std::string_view what) {
  std::string entry = c.formName() + "#" + std::to_string(c.copyIndex());
  // Return 0 gets no mark, which keeps the common case short.
  if (c.taxpayer().index == 1) entry += "@1";
  entry += ".";
  entry += what;
  calcLog.push_back(std::move(entry));
}

// ---- "ID": province of residence, filing marks, a spouse field.
class FixID : public FormData {
 public:
  using FormData::FormData;
  // TestForm returns this from hasInternalFields, so a class wrapped in TestForm has to define it
  // even when it is false.
  static constexpr bool kLazy = false;
  // A row may stop after the type; the remaining members then take their defaults, as for the
  // fields here without a label. The table has static storage, so the span returned by fieldTable
  // stays valid for the whole run.
  static constexpr FieldDef kFields[] = {
      {"dec31_province", FT_TEXT, "Province of residence on December 31", "", 1},
      {"dec31_province_internal", FT_TEXT},
      {"self_employ_province", FT_TEXT, "Province of self-employment", "", 1},
      {"ReFile", FT_TEXT},
      {"returnNetfiled", FT_TEXT},
      {"returnAmended", FT_TEXT},
      {"T1135Netfiled", FT_TEXT},
      {"T1135Amended", FT_TEXT},
      {"married", FT_TEXT, "Married", "", 1, ST_MARK},
      {"single", FT_TEXT, "Single", "", 1, ST_MARK},
      {"rate", FT_NUMBER, "", "", 0, 0, 10, "1"},
      {"spouse_net_income", FT_MONEY, "Spouse's net income", "", 1, 0, -1, nullptr, FF_SPOUSE},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  // Built on the first call and then shared by all copies of the class. A calculated field needs
  // both an entry here and links in declareLinks: the entry says how to compute it, the links say
  // when.
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(FixID, dec31_province_internal), CALC(FixID, spouse_net_income)};
    return t;
  }
  // Static because TestForm::add_cal_srcs calls it with the form alone, without a copy at hand. A
  // bare source name means a field of the same form; "T1+line236" means a field of another one.
  static void declareLinks(FormBase& f) {
    f.links("dec31_province_internal", {"dec31_province"});
    f.links("spouse_net_income", {"T1+line236"});
  }
  // Besides storing its text it sets the engine's currProvince, so that shared value changes only
  // when this calculation runs, not at the moment the province is typed.
  void dec31_province_internal_cal() {
    const std::string p = ftext("dec31_province");
    eng().currProvince = p;
    resultText(p);
  }
  void spouse_net_income_cal() {
    logCalc(*this, "spouse_net_income");
    result(fv("line236", "T1"));
  }
  // The province is recorded as visited and the sheets are adjusted only when dec31_province
  // itself changed. optionBox is called for a change of any field and gets the changed field to
  // judge whether one of the two boxes is meant.
  void Form_Change(FieldData& f) override {
    if (f.fieldName == "dec31_province") {
      eng().visitedProvince.addProv(f.value);
      adjustSheets(f.value);
    }
    optionBox("married", "single", f);
  }
};

// ---- "T4": a slip summed into T1 line 101; "total" reads its own form.
class FixT4 : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {
      {"box14", FT_MONEY, "Employment income", "14", 1},
      {"box87", FT_MONEY, "Emergency services volunteer exempt amount", "87", 1},
      {"box14_1", FT_MONEY},
      {"total", FT_MONEY},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(FixT4, box14_1), CALC(FixT4, total)};
    return t;
  }
  static void declareLinks(FormBase& f) {
    f.links("box14_1", {"box14", "box87"});
    f.links("total", {"box14_1"});
  }
  // Adds the two boxes of one slip: 45,000 in box14 and 500 in box87 give 45,500. T1 line101 sums
  // this field and not box14, so both boxes reach the return.
  void box14_1_cal() {
    ++calcRuns;
    logCalc(*this, "box14_1");
    result(fv("box14") + fv("box87"));
  }
  // Without a form name fieldSumValue stays on the form of this copy.
  void total_cal() {
    logCalc(*this, "total");
    result(fieldSumValue("box14_1"));
  }
};

// ---- "T5": amounts that belong to the person only in part.
class FixT5 : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {
      {"percentage", FT_PERCENT, "Your share", "", 1},
      {"percentage_internal", FT_PERCENT, "", "", 0, 0, 2},
      {"box13", FT_MONEY, "Interest from Canadian sources", "13", 1, ST_SHARE},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(FixT5, percentage_internal)};
    return t;
  }
  static void declareLinks(FormBase& f) { f.links("percentage_internal", {"percentage"}); }
  // The entered share is a fraction and the inner one is on a scale of 100: 0.4 becomes 40. An
  // empty share reads as 0 and gives 100, and so does an entered 0.
  void percentage_internal_cal() {
    const double p = fv("percentage");
    result(p == 0 ? 100 : p * 100);
  }
  // The whole amount is the person's until a share is entered.
  void init_value() override {
    // The same 100 that percentage_internal_cal gives for an empty share, so a recomputation
    // before anything is entered leaves the value as it is.
    if (FieldData* f = field("percentage_internal")) f->setFieldValue("100");
  }
};

// ---- "T1": return lines fed by the slips.
class FixT1 : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {
      {"line101", FT_MONEY, "Employment income", "101", 1},
      {"line121", FT_MONEY, "Interest and other investment income", "121", 1},
      {"line130", FT_MONEY, "Other income", "130", 1},
      {"line150", FT_MONEY, "Total income", "150", 1},
      {"line208", FT_MONEY, "RRSP deduction", "208", 2},
      {"line236", FT_MONEY, "Net income", "236", 2},
      {"line116", FT_MONEY, "Spouse's net income", "", 0, 0, -1, nullptr, FF_SPOUSE},
      {"line_start", FT_MONEY, "A starting amount", "", 1, 0, -1, "500"},
      {"line_half", FT_MONEY},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(FixT1, line101), CALC(FixT1, line121), CALC(FixT1, line150),
                                CALC(FixT1, line236), CALC(FixT1, line116), CALC(FixT1, line_half)};
    return t;
  }
  // Entered fields have to be listed as well as computed ones: line130 has no calculation, but
  // without its link a typed amount would not reach line150.
  static void declareLinks(FormBase& f) {
    f.links("line101", {"T4+box14_1"});
    f.links("line121", {"T5+box13"});
    f.links("line150", {"line101", "line121", "line130"});
    f.links("line236", {"line150", "line208"});
    f.links("line116", {"line236"});
    f.links("line_half", {"line_start"});
  }
  // Two T4 copies with 1,200 and 800 in box14_1 give 2,000 here.
  void line101_cal() {
    logCalc(*this, "line101");
    result(fieldSumValue("box14_1", "T4"));
  }
  // box13 carries ST_SHARE in its field table; this method applies no percentage of its own.
  void line121_cal() {
    logCalc(*this, "line121");
    result(fieldSumValue("box13", "T5"));
  }
  void line150_cal() { result(fv("line101") + fv("line121") + fv("line130")); }
  // Net income stops at zero: 1,000 of total income less a deduction of 1,500 gives 0, not -500.
  void line236_cal() { result(std::max(0.0, fv("line150") - fv("line208"))); }
  // Logged with the return it runs on, so a test can tell which of the two returns had its spouse
  // field recomputed.
  void line116_cal() {
    logCalc(*this, "line116");
    result(fv("line236"));
  }
  // With line_start at its table value of 500 this gives 250.
  void line_half_cal() { result(fv("line_start") / 2); }
};

// ---- provincial forms reading net income.
class FixProv428 : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {{"line1", FT_MONEY, "Taxable income", "1", 1}};
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(FixProv428, line1)};
    return t;
  }
  // The province is a source although line1_cal does not read it: a change of residence has to
  // rerun the calculation even when net income stays the same.
  static void declareLinks(FormBase& f) { f.links("line1", {"T1+line236", "ID+dec31_province_internal"}); }
  void line1_cal() {
    ++calcRuns;
    logCalc(*this, "line1");
    result(fv("line236", "T1"));
  }
};

// ---- "T2203": income allocated to Alberta.
class FixT2203 : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  // Of the amounts typed here only column2_AB is a source of part5_AB. The British Columbia fields
  // and line5218 feed nothing on this form.
  static constexpr FieldDef kFields[] = {
      {"line5218", FT_MONEY, "Alberta", "5218", 1},
      {"column2_AB", FT_MONEY, "Alberta business income", "", 1},
      {"line5219", FT_MONEY, "British Columbia", "5219", 1},
      {"column2_BC", FT_MONEY, "British Columbia business income", "", 1},
      {"part5_AB", FT_MONEY, "Alberta tax", "", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(FixT2203, part5_AB)};
    return t;
  }
  // Reads Alberta's twin whenever the business income is typed.
  static void declareLinks(FormBase& f) { f.links("part5_AB", {"column2_AB", "AB428MJ+line1"}); }
  // The typed business income only triggers the run; the amount itself comes from line1 of AB428MJ
  // alone.
  void part5_AB_cal() { result(fv("line1", "AB428MJ")); }
};

// ---- "T2125" with its child "T1139".
class FixT2125 : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  // T1139_lineL has no calculation on this form. TestChildForm names it in parentFieldsFed as the
  // parent's field that the child feeds.
  static constexpr FieldDef kFields[] = {
      {"T1139_yes", FT_TEXT, "Reconciliation of business income", "", 1, ST_MARK},
      {"line1", FT_MONEY, "Gross income", "", 1},
      {"T1139_lineL", FT_MONEY, "Amount from form T1139", "", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  // Empty but needed, since TestForm calls declareLinks on every class it wraps.
  static void declareLinks(FormBase&) {}
  // Only a change of the T1139_yes mark reaches coupleForms, which gets the new value of the mark
  // together with the parent and child names. Typing an amount in line1 leaves the child form
  // alone.
  void Form_Change(FieldData& f) override {
    if (f.fieldName == "T1139_yes") coupleForms(f.fieldName, f.value, "T2125", "T1139", 1);
  }
};

// TestChildForm does not ask for kLazy, so this class defines none.
class FixT1139 : public FormDataChild {
 public:
  using FormDataChild::FormDataChild;
  static constexpr FieldDef kFields[] = {{"lineL", FT_MONEY, "Line L", "L", 1}};
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(FixT1139, lineL)};
    return t;
  }
  static void declareLinks(FormBase& f) { f.links("lineL", {"parent+line1"}); }
  // "parent" stands for the copy of T2125 this child belongs to, both here and in the link. A
  // gross income of 300 there gives 600.
  void lineL_cal() {
    logCalc(*this, "lineL");
    result(fv("line1", "parent") * 2);
  }
};

// ---- "CARRY": a field that feeds itself until it reaches its target.
class FixChain : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {
      {"target", FT_NUMBER, "Target", "", 1},
      {"count", FT_NUMBER, "Count", "", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(FixChain, count)};
    return t;
  }
  // Naming count as its own source is what makes each new value start the next step.
  static void declareLinks(FormBase& f) { f.links("count", {"count", "target"}); }
  // With target 3 and count 0 the runs give 1, 2, 3 and then min(4, 3) = 3 again; the unchanged
  // value ends the chain. A target lowered below count pulls count down in one step.
  void count_cal() { result(std::min(fv("count") + 1, fv("target"))); }
};

// ---- "LOSS": a loop that never settles.
class FixLoop : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {
      {"start", FT_NUMBER, "Start", "", 1},
      {"loop", FT_NUMBER, "Loop", "", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(FixLoop, loop)};
    return t;
  }
  static void declareLinks(FormBase& f) { f.links("loop", {"loop", "start"}); }
  // With start 1 the values run 1, 2, 3 and so on without an upper bound, so ending the
  // recomputation is up to the engine. Only a start of 0 leaves the value unchanged.
  void loop_cal() { result(fv("loop") + fv("start")); }
};

// ---- "T1A": inner fields built on first use.
class FixLazy : public FormData {
 public:
  using FormData::FormData;
  // Makes TestForm report inner fields, which is what sets this form apart from the others here.
  static constexpr bool kLazy = true;
  static constexpr FieldDef kFields[] = {
      {"a", FT_MONEY, "Shown amount", "", 1},
      {"b", FT_MONEY, "Inner copy of line 101", "", 0, 0, -1, nullptr, FF_INTERNAL},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(FixLazy, b)};
    return t;
  }
  // Left empty on purpose of the split: the link of b belongs to the inner fields and is declared
  // in declareInternalLinks.
  static void declareLinks(FormBase&) {}
  static void declareInternalLinks(FormBase& f) { f.links("b", {"T1+line101"}); }
  void b_cal() { result(fv("line101", "T1")); }
};

// TestForm has no hook for the links of inner fields, so this subclass adds it; makeFixtureForm
// must use it and not a plain TestForm<FixLazy>, or b would have no source.
class FixLazyForm : public TestForm<FixLazy> {
 public:
  using TestForm::TestForm;
  void add_internal_srcs() override { FixLazy::declareInternalLinks(*this); }
};

// ---- "WS": the order of a change's recomputations, texts against amounts,
// and a group of boxes.
class FixWS : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  // entered_start and inner_start both have a starting value in the table, but only the first lies
  // on a page. country gets its value in init_value, so both ways of giving a field its first
  // value are present.
  static constexpr FieldDef kFields[] = {
      {"a", FT_MONEY, "Amount A", "1", 1},
      {"b", FT_MONEY, "A plus 1", "2", 1},
      {"c", FT_MONEY, "A plus 2", "3", 1},
      {"d", FT_MONEY, "B times 10", "4", 1},
      {"name", FT_TEXT, "Name", "", 1},
      {"name_copy", FT_TEXT, "Name again", "", 1},
      {"partnership", FT_PARTNERSHIP, "Partnership number", "", 1},
      {"partnership_copy", FT_TEXT, "Partnership number again", "", 1},
      {"box1", FT_TEXT, "Box 1", "", 1, ST_MARK},
      {"box2", FT_TEXT, "Box 2", "", 1, ST_MARK},
      {"box3", FT_TEXT, "Box 3", "", 1, ST_MARK},
      {"box4", FT_TEXT, "Box 4", "", 1, ST_MARK},
      {"box5", FT_TEXT, "Box 5", "", 1, ST_MARK},
      {"box6", FT_TEXT, "Box 6", "", 1, ST_MARK},
      {"entered_start", FT_NUMBER, "Number of months", "", 1, 0, -1, "12"},
      {"inner_start", FT_NUMBER, "Inner constant", "", 0, 0, -1, "7"},
      {"country", FT_TEXT, "Country", "", 1},
      {"flat_from", FT_MONEY, "Amount the flat amount depends on", "5", 1},
      {"flat", FT_MONEY, "A flat amount given as a text", "5a", 1},
      {"flat_twice", FT_MONEY, "Twice the flat amount", "6", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(FixWS, b),           CALC(FixWS, c),    CALC(FixWS, d),
                                CALC(FixWS, name_copy),   CALC(FixWS, flat), CALC(FixWS, flat_twice),
                                CALC(FixWS, partnership_copy)};
    return t;
  }
  // The links run b, d, c while the calculation table runs b, c, d, so the log of a change to a
  // can tell one order from the other. An a of 4 gives b 5, c 6 and d 50.
  static void declareLinks(FormBase& f) {
    f.links("b", {"a"});
    f.links("d", {"b"});
    f.links("c", {"a"});
    f.links("name_copy", {"name"});
    f.links("partnership_copy", {"partnership"});
    f.links("flat", {"flat_from"});
    f.links("flat_twice", {"flat"});
  }
  void b_cal() {
    logCalc(*this, "b");
    result(fv("a") + 1);
  }
  void c_cal() {
    logCalc(*this, "c");
    result(fv("a") + 2);
  }
  // Needs the new b. If a goes from 0 to 4 and d ran first, it would still see b at 1 and give 10
  // where 50 is due.
  void d_cal() {
    logCalc(*this, "d");
    result(fv("b") * 10);
  }
  // Text passes through ftext and resultText; fv and result are the pair for amounts.
  void name_copy_cal() {
    logCalc(*this, "name_copy");
    resultText(ftext("name"));
  }
  // 12.5 up to 100, the same amount written another way up to 120, none
  // above: the rule gives its result as a text.
  void flat_cal() {
    // Both limits are inclusive. Going from 100 to 110 changes the text from "12.5" to "12.50" but
    // not the amount, while 121 changes both.
    const double a = fv("flat_from");
    resultText(a <= 100 ? "12.5" : a <= 120 ? "12.50" : "0");
  }
  // Stays at 25 while flat moves between "12.5" and "12.50". The log entry shows whether this
  // calculation ran again for a change of text alone.
  void flat_twice_cal() {
    logCalc(*this, "flat_twice");
    result(fv("flat") * 2);
  }
  void partnership_copy_cal() {
    logCalc(*this, "partnership_copy");
    resultText(ftext("partnership"));
  }
  void init_value() override {
    if (FieldData* f = field("country")) f->setFieldValue("Canada");
  }
};

// ---- "GST370": chart cells computed by their row method.
class FixChart : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  // The rows 3 and 10 cover a row number of one digit and one of two.
  static constexpr FieldDef kFields[] = {
      {"rate", FT_MONEY, "Amount per row", "", 1},
      {"chart1_col3B_line3", FT_MONEY, "", "3", 1, 0, -1, nullptr, FF_CHART},
      {"chart1_col3B_line10", FT_MONEY, "", "10", 1, 0, -1, nullptr, FF_CHART},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    // One entry serves all rows: the name is the common start of the cell names, and what follows
    // it is the row.
    static const CalcTable t = {ROWCALC(FixChart, chart1_col3B_line)};
    return t;
  }
  // Links take full field names, so each row needs its own although the calculation is shared.
  static void declareLinks(FormBase& f) {
    f.links("chart1_col3B_line3", {"rate"});
    f.links("chart1_col3B_line10", {"rate"});
  }
  // The cell chart1_col3B_line10 arrives here as row 10; with a rate of 20 it gets 200. The digits
  // inside "chart1_col3B" belong to the name and not to the row.
  void chart1_col3B_line_cal(int row) {
    logCalc(*this, "chart1_col3B_line(" + std::to_string(row) + ")");
    result(fv("rate") * row);
  }
};

// ---- "T776": a statement reported line by line to the CRA.
class FixT776 : public FormDataSFD {
 public:
  using FormDataSFD::FormDataSFD;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {
      {"line8299", FT_MONEY, "Gross rents", "8299", 1, 0, 0},
      {"line8230", FT_MONEY, "Other related income", "8230", 1},
      {"address", FT_TEXT, "Address of the property", "", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  static void declareLinks(FormBase&) {}
  void add_netfile_fields() override {
    // Starts the list over, so that a repeated call rebuilds it and does not append to the earlier
    // entries.
    fieldCount = 0;
    // The only entry that comes with a message and with the field the message is about, line8299
    // of T776. The next ones give code and value alone.
    add_netfile_field("8299", "$", "(line8299)", "M", "Gross rents are required", "line8299,T776");
    add_netfile_field("8230", "$", "(line8230)");
    add_netfile_field("9369", "$", "$line9369");
  }
  void add_commodity_sale_fields() override {
    // Sales and purchases keep separate counts, each reset by its own method.
    commoditySaleCount = 0;
    add_commodity_sale_field("(commodity_sale_code1)", "$", "(commodity_sale_amount1)");
    add_commodity_sale_field("(commodity_sale_code2)", "$", "(commodity_sale_amount2)");
  }
  void add_commodity_purchase_fields() override {
    commodityPurchaseCount = 0;
    add_commodity_purchase_field("(commodity_purchase_code1)", "$", "(commodity_purchase_amount1)");
  }
};

}  // namespace

namespace {
// Wrapped by StartingValueForm and not by TestForm, so it needs neither kLazy nor declareLinks.
class StartingValueCopy : public FormData {
 public:
  using FormData::FormData;
  static constexpr FieldDef kFields[] = {
      {"base", FT_MONEY, "Basic amount", "", 1},
      {"derived", FT_MONEY, "Twice the basic amount", "", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(StartingValueCopy, derived)};
    return t;
  }
  // Uses the field without a null check and so relies on the "base" row in kFields; renaming one
  // means renaming the other.
  void init_value() override { field("base")->setFieldValue("11635"); }
  // With the starting value of 11,635 this gives 23,270.
  void derived_cal() { result(fv("base") * 2); }
};

class StartingValueForm : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<StartingValueCopy>(*this); }
  void add_cal_srcs() override { links("derived", {"base"}); }
};
}  // namespace

// The configuration keeps only a pointer to the platform, so the platform has to outlive it and
// the engine made from it.
EngineConfig configOf(std::string dataDir, Platform& platform,
                      std::function<std::unique_ptr<FormBase>(Taxpayer&, std::string_view)> factory) {
  EngineConfig c;
  c.dataDir = std::move(dataDir);
  c.platform = &platform;
  c.formFactory = std::move(factory);
  return c;
}

// The name is not checked: whatever form is asked for, this one is made under that name.
std::unique_ptr<FormBase> makeStartingValueForm(Taxpayer& t, std::string_view name) {
  return std::make_unique<StartingValueForm>(t, std::string(name));
}

// Returns null for a name it does not know. The three names that need more than a plain TestForm
// or serve several forms are T1139, T1A and the provincial group.
std::unique_ptr<FormBase> makeFixtureForm(Taxpayer& t, std::string_view name) {
  const std::string n(name);
  if (name == "ID") return std::make_unique<TestForm<FixID>>(t, n);
  if (name == "T4") return std::make_unique<TestForm<FixT4>>(t, n);
  if (name == "T5") return std::make_unique<TestForm<FixT5>>(t, n);
  if (name == "T1") return std::make_unique<TestForm<FixT1>>(t, n);
  // Five names share one class. Their log entries still differ, because logCalc uses the form's
  // own name.
  if (name == "ON428" || name == "AB428" || name == "AB428MJ" || name == "BC428" || name == "ON-WSA")
    return std::make_unique<TestForm<FixProv428>>(t, n);
  if (name == "T2203") return std::make_unique<TestForm<FixT2203>>(t, n);
  if (name == "T2125") return std::make_unique<TestForm<FixT2125>>(t, n);
  if (name == "T1139") return std::make_unique<TestChildForm<FixT1139>>(t, n);
  if (name == "CARRY") return std::make_unique<TestForm<FixChain>>(t, n);
  if (name == "LOSS") return std::make_unique<TestForm<FixLoop>>(t, n);
  if (name == "T1A") return std::make_unique<FixLazyForm>(t, n);
  if (name == "WS") return std::make_unique<TestForm<FixWS>>(t, n);
  if (name == "GST370") return std::make_unique<TestForm<FixChart>>(t, n);
  if (name == "T776") return std::make_unique<TestForm<FixT776>>(t, n);
  return nullptr;
}

// The platform member is declared ahead of the engine, so it exists before its address goes into
// the configuration and is destroyed after the engine.
FixtureEngine::FixtureEngine(bool start) {
  EngineConfig config;
  config.dataDir = QBL_TEST_DATA_DIR;
  config.platform = &platform;
  config.formFactory = makeFixtureForm;
  engine = std::make_unique<Engine>(std::move(config));
  // With start false the engine is made but not started, which leaves startUp and initDone to the
  // test.
  if (start) {
    engine->startUp();
    engine->initDone = true;
  }
}

// Throws where the engine would give null, so a misspelled name ends the test with the form, copy
// and field in the message.
FieldData& FixtureEngine::field(const std::string& form, const std::string& name, int copy, int ret) {
  // A negative ret becomes an empty optional, which leaves the choice of return to the engine.
  FieldData* f = engine->findField(name, form, copy, ret < 0 ? std::optional<int>() : ret);
  if (!f) throw std::runtime_error("no field " + form + "#" + std::to_string(copy) + " " + name);
  return *f;
}

double FixtureEngine::num(const std::string& form, const std::string& name, int copy, int ret) {
  return field(form, name, copy, ret).numValue;
}

// Goes through the engine's own entry check and not straight into the field, so a text can be
// refused. A field that does not exist throws from field() before anything is entered.
std::string FixtureEngine::enter(const std::string& form, const std::string& name, const std::string& text,
                                 int copy, int ret) {
  const EntryResult r = engine->enterValue(field(form, name, copy, ret), text);
  return r.accepted ? std::string() : r.message;
}

// A form absent from the list throws, so false means only that it is listed and switched off. Here
// ret defaults to return 0, not to the one currently shown.
bool FixtureEngine::used(const std::string& form, int ret) {
  const formlist& list = engine->tp(ret).formList;
  const int i = list.find(form);
  if (i < 0) throw std::runtime_error("not in the form list: " + form);
  return list.getFormUsed(i);
}

void FixtureEngine::setUsed(const std::string& form, bool on, int ret) {
  formlist& list = engine->tp(ret).formList;
  const int i = list.find(form);
  if (i < 0) throw std::runtime_error("not in the form list: " + form);
  list.setFormUsed(i, on);
}

int FixtureEngine::copies(const std::string& form, int ret) { return engine->tp(ret).form(form)->copyCount(); }

// Switches on first, then adds until n is reached: from one copy to three takes two calls of
// addForm. Surplus copies stay, so a smaller n changes nothing but the switch.
void FixtureEngine::addCopies(const std::string& form, int n, int ret) {
  setUsed(form, true, ret);
  while (copies(form, ret) < n) engine->tp(ret).addForm(form);
}

}  // namespace qbl::testing
