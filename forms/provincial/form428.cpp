// The lines every province's form 428 computes the same way, from its row.
#include "forms/provincial/form428.h"

#include "engine/numtext.h"
#include "engine/jurisdiction.h"

namespace qbl {

std::string chartField(int col, int line) {
  return "col" + std::to_string(col) + "_line" + std::to_string(line);
}

namespace {
// A starting amount as printed: whole dollars without decimals.
std::string startText(double v) {
  const auto whole = static_cast<long long>(v);
  return static_cast<double>(whole) == v ? std::to_string(whole) : formatF(v);
}
}  // namespace

void Form428::init_value() {
  field("line5804")->setFieldValue(startText(r_.basic));
  field("line5812_1")->setFieldValue(startText(r_.spouseBase));
}

bool Form428::spouseIncomeKnown() const {
  fv("spouse_net_income", "ID");  // the declared read
  if (eng().taxpayerNumber != 1) return true;
  const FormBase* id = taxpayer().form("ID");
  const FormData* copy = id && id->copyCount() > 0 ? id->copy(0) : nullptr;
  const FieldData* f = copy ? copy->field("spouse_net_income") : nullptr;
  return f && !f->dispValue.empty();
}

void Form428::line5812_cal() {
  if (ftext("claim303", "S1").empty() || !spouseIncomeKnown()) return resultText("0");
  result(fv("line5812_3") * bankruptRate());
}

void Form428::line5816_1_cal() {
  if (fieldCountValue("chart2_claim305", "S5A") == 0) return resultText("0");
  result(r_.spouseBase * idRate());
}

void Form428::line5816_cal() {
  if (fv("line5812") != 0) return resultText("0");
  const bool married = filled("married", "ID") || filled("common_law", "ID");
  auto ticked = [this](std::string_view f) { return filled(f, "APPENDIX"); };
  const bool eligible =
      !married || (ticked("marriageChange") && !(ticked("marriedLastYear") && ticked("commonLawLastYear"))) ||
      ticked("currYearSeparation") || (married && fieldCountValue("line5529", "S5A") != 0);
  if (!eligible || fieldSumValue("line305_line1", "S5A") == 0) return resultText("0");
  // The cap is prorated by residence only: the bankruptcy rate applies once, below.
  const double amount = std::min(fv("line5816_3"), r_.spouseMax * idRate());
  result(amount * bankruptRate());
}

void Form428::line5844_cal() {
  if (fv("line316", "S1") == 0) return resultText("0");
  const double rate = idRate();
  result(std::min(r_.disability * rate + fv("line5844_line5", r_.worksheet), r_.disabilityMax * rate) *
         bankruptRate());
}

void Form428::line5848_cal() {
  if (!resident()) return resultText("0");
  result(fieldSumValue("chart5848_line7_2", "S5A") * bankruptRate());
}

void Form428::line5864_cal() {
  if (!(filled("married", "ID") || filled("common_law", "ID") || fv("line5773", "APPENDIX") == 1))
    return resultText("0");
  result(fieldSumValue(r_.spouseLine, r_.spouseForm) * bankruptRate());
}

void Form428::line5872_cal() {
  if (!resident()) return resultText("0");
  result(fieldSumValue("chart5872_line3", "S5A"));
}

// ---- the bracket chart: the bands are the row's bounds, not the line 2
// fields, so a changed line 2 moves no income to another column.

void Form428::colLine1(int col) {
  const double income = fv(r_.taxableLine);
  const bool aboveLow = col == 1 || income > r_.bound[col - 1];
  const bool belowHigh = col == r_.brackets || income <= r_.bound[col];
  if (aboveLow && belowHigh)
    result(income);
  else
    resultText("0");
}

void Form428::colLine3(int col) {
  result(std::max(0.0, fv(chartField(col, 1)) - fv(chartField(col, 2))));
}

void Form428::colLine5(int col) { result(fv(chartField(col, 3)) * fv(chartField(col, 4))); }

void Form428::colLine7(int col) {
  if (fv(chartField(col, 1)) == 0) return resultText("0");
  result(fv(chartField(col, 5)) + fv(chartField(col, 6)));
}

void Form428::taxLine_cal() {
  double tax = 0;
  for (int col = 1; col <= r_.brackets; ++col) tax += fv(chartField(col, 7));
  result(tax);
}

void Form428::line6151_cal() {
  if (fv("DOB_year", "ID") > Engine::currTaxYear - 18) return result(fv("line21", "T1206"));
  resultText("0");
}

void Form428::line6152_cal() {
  result(fv("line180", "S4") != 0 ? fv(r_.dividendWith, r_.worksheet) : fv(r_.dividendWithout, r_.worksheet));
}

void Form428::foreign_cal() {
  double v = 0;
  for (int k = 0; k < 5; ++k)
    v += std::max(0.0, fieldMaxValue("amountCountry" + std::to_string(k), "T2036"));
  result(v);
}

std::string_view minTaxLine(const Rates428& r) {
  const MinTax* m = minTaxOf(r.code);
  // A name no field has, for a form that takes none.
  return m ? m->line : std::string_view("minTax");
}

void takeMinTax(const FormData& c, MinTaxFrom from) {
  const std::span<const MinTaxTerm> terms = minTaxTerms(from);
  if (terms.empty()) return c.resultText("0");
  double v = 0;
  for (const MinTaxTerm& t : terms) v += t.sign * c.fv(t.field, "T691");
  c.result(std::max(0.0, v));
}

void declareMinTax(FormBase& t, std::string_view field, MinTaxFrom from) {
  for (const MinTaxTerm& term : minTaxTerms(from)) t.add_field_src(field, term.field, "T691");
}

void Form428::minTax_cal() {
  takeMinTax(*this, minTaxFrom(r_.code));
}

void declareMinTax428(FormBase& t, const Rates428& r) {
  if (const MinTax* m = minTaxOf(r.code)) declareMinTax(t, m->line, m->from);
}

void declare428(FormBase& t, const Rates428& r) {
  constexpr std::string_view kRate = "ID+rate";
  constexpr std::string_view kBankrupt = "APPENDIX+bankruptRate";
  constexpr std::string_view kProvince = "ID+dec31_province_internal";
  const std::string ws = r.worksheet;

  t.links("line5804", {kRate, kBankrupt});
  t.add_field_src("line5808", "line5808_line7", ws);
  t.links("line5812_1", {kRate});
  t.links("line5812_2", {"ID+spouse_net_income", kRate, "APPENDIX+line5263"});
  t.links("line5812_3", {"line5812_1", "line5812_2", kRate});
  t.links("line5812", {"line5812_3", kBankrupt, "S1+claim303", "ID+spouse_net_income"});
  // The claim box alone recomputes the base: it is declared with the amount.
  t.links("line5816_1", {kRate, "S5A+chart2_amount305", kBankrupt, "S5A+chart2_claim305"});
  t.links("line5816_2", {"S1+line305_1"});
  t.links("line5816_3", {"line5816_1", "line5816_2"});
  t.links("line5816", {"line5812", "ID+married", "ID+common_law", "APPENDIX+marriageChange",
                       "APPENDIX+marriedLastYear", "APPENDIX+commonLawLastYear", "line5816_3", kRate, kBankrupt,
                       "APPENDIX+currYearSeparation", "S5A+line305_line1", "S5A+line5529"});
  t.links("line5824", {"S1+line308"});
  t.links("line5828", {"S1+line310"});
  t.links("line5832", {"S1+line312"});
  t.links("line5829", {"S1+line317"});
  t.links("line5836", {"S1+line314"});
  t.links("line5844", {"S1+line316", kRate, kBankrupt});
  t.add_field_src("line5844", "line5844_line5", ws);
  t.links("line5848", {kProvince, "S5A+chart5848_line7_2", kBankrupt});
  t.links("line5852", {"S1+line319"});
  t.add_field_src("line5856", r.tuitionLine, r.tuitionForm);
  t.links("line5864", {"ID+married", "ID+common_law", "APPENDIX+line5773", kBankrupt});
  t.add_field_src("line5864", r.spouseLine, r.spouseForm);
  t.links("line5868", {"S1+line330"});
  t.links("line5868_1", {"T1+line236"});
  t.links("line5868_2", {"line5868", "line5868_1"});
  t.links("line5872", {kProvince, "S5A+chart5872_line3"});
  t.links("line5876", {"line5868_2", "line5872"});
  t.links("line5876_1", {"line5876"});
  t.links("line5880", {"line5880_noSpouse", "line5864"});
  t.links("line5884", {r.creditBase, r.rateField});
  t.links(r.donationLow, {r.donationLowFrom});
  t.links(r.donationHigh, {r.donationHighFrom});
  t.links("line5896", {r.donationLow, r.donationHigh});
  t.links("line5896_1", {"line5896"});
  t.links("line6150", {"line5884", "line5896_1"});

  t.links(r.taxableLine, {"T1+line260"});
  for (int col = 1; col <= r.brackets; ++col) {
    auto f = [col](int line) { return chartField(col, line); };
    t.links(f(1), {r.taxableLine});
    t.links(f(3), {f(1), f(2)});
    t.links(f(5), {f(3), f(4)});
    t.links(f(7), {f(1), f(5), f(6)});
    t.links(r.taxLine, {f(7)});
  }
  t.links("line6150_1", {"line6150"});
  t.links("line6151", {"ID+DOB_year", "T1206+line21"});
  t.links("line6152", {"S4+line180"});
  t.add_field_src("line6152", r.dividendWith, ws);
  t.add_field_src("line6152", r.dividendWithout, ws);
  if (!r.ownMinTax) {
    t.links("line6154_1", {"S1+line427"});
    t.links("line6154", {"line6154_1"});
  }
  for (int k = 0; k < 5; ++k) t.add_field_src(r.foreignLine, "amountCountry" + std::to_string(k), "T2036");
  declareMinTax428(t, r);
}

}  // namespace qbl
