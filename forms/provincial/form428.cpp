// The family engine of the tax forms 428: the roles of each variant, the
// shared lines that need more than a line of code, and their links.
#include "forms/provincial/form428.h"

#include <array>
#include <deque>
#include <map>
#include <utility>

#include "engine/numtext.h"
#include "forms/provincial/facts428mj.h"
#include "forms/provincial/mintax.h"

namespace qbl {

// Supplies the run-time half of the 428 engine. For each province and variant it builds one set of
// roles that turns the abstract lines of the shared rows into field names, and keeps it for the
// run. Calculations read their inputs through those roles and write the current line's result,
// while the declare functions register the same inputs as sources, so a change to what a line
// reads must be made on both sides. Declaration starts in declareLines428, whose rows pull in the
// chart, the foreign credit and the minimum tax through their `more` functions.
std::string chartField(int col, int line) {
  return "col" + std::to_string(col) + "_line" + std::to_string(line);
}

std::string_view minTaxLine(const Rates428& r) {
  const MinTax* m = minTaxOf(r.code);
  // A name no field has, for a form that takes none.
  return m ? m->line : std::string_view("minTax");
}

namespace {

// Texts a twin's roles put together ("T2203+column5_ON"), kept for the run.
std::string_view keep(std::string text) {
  // A deque leaves its existing elements in place when it grows at the end, so the views handed
  // out stay valid. In a vector, growth would move the strings and leave the roles pointing at old
  // storage.
  static std::deque<std::string> texts;
  return texts.emplace_back(std::move(text));
}

// Roles a variant does not set stay empty, and declareLines428 passes over a source whose field
// comes out empty. Any variant but Resident needs a row with its `mj.lines` set, because they are
// dereferenced below.
Roles428 makeRoles(const Rates428& r, Variant v) {
  Roles428 k;
  k.variant = v;
  k.form = familyForm(r.code, Family::Tax428, v);
  k.worksheet = r.worksheetForm(v);
  k.spouseForm = r.spouseForm(v);
  k.tuitionForm = r.tuitionForm(v);
  if (v == Variant::Resident) {
    k.taxable = r.taxableLine;
    k.tax = r.taxLine;
    k.splitIncome = "line6151";
    k.dividend = "line6152";
    k.dividendWith = r.dividendWith;
    k.dividendWithout = r.dividendWithout;
    k.minTaxCarryBase = "line6154_1";
    k.minTaxCarry = "line6154";
    k.foreign = r.foreignLine;
    k.minTax = minTaxLine(r);
    k.rateField = r.rateField;
    k.creditBase = r.creditBase;
    k.donationLow = r.donationLow;
    k.donationHigh = r.donationHigh;
    k.donationLowFrom = r.donationLowFrom;
    k.donationHighFrom = r.donationHighFrom;
    k.spouseLine = r.spouseLine;
    k.tuitionLine = r.tuitionLine;
    // The joined text is a temporary while the role is only a view, so it has to go through keep.
    // The form's prefix before the plus is what resolve and Form428::key split on.
    k.noSpouse = keep(std::string(k.form) + "+line5880_noSpouse");
    return k;
  }
  // The twin taxes the whole income on the same chart, takes the credits of
  // its "T2203" section and keeps the jurisdiction's share.
  const LinesMJ428& n = *r.mj.lines;
  k.taxable = "line1";
  k.tax = "line9";
  k.splitIncome = n.splitIncome;
  k.dividend = n.dividend;
  k.dividendWith = n.dividendWith;
  k.dividendWithout = n.dividendWithout;
  k.minTaxCarryBase = n.minTaxCarryBase;
  k.minTaxCarry = n.minTaxCarry;
  const Facts428MJ* mj = facts428MJOf(r.code);
  k.foreign = mj ? mj->foreignCredit : std::string_view();
  const std::string_view minTaxMJ = minTaxLineMJ(r.code);
  k.minTax = minTaxMJ.empty() ? std::string_view("minTax") : minTaxMJ;
  k.noSpouse = keep("T2203+" + std::string(r.code) + "_subtotal_noSpouse");
  k.credits = "lineD_1";
  k.share = n.share;
  k.shareFrom = keep("T2203+column5_" + std::string(r.code));
  k.complement = n.complement;
  k.finalLine = r.mj.finalLine;
  k.creditsFrom = keep("T2203+" + std::string(r.mj.sectionTotal));
  k.taxBeforeSplit = n.taxBeforeSplit;
  k.taxPlusSplit = n.taxPlusSplit;
  k.creditsSum1 = n.creditsSum1;
  k.creditsSum = n.creditsSum;
  k.afterCredits = n.afterCredits;
  k.minTaxPart = n.minTaxPart;
  k.beforeShare = n.beforeShare;
  // An empty name in the row means the share is taken of the line before it, so the role falls
  // back to beforeShare. `complementOf` falls back to residenceTotal in the same way.
  k.shareOf = *n.shareOf ? n.shareOf : n.beforeShare;
  k.shared = n.shared;
  k.residenceCredits1 = n.residenceCredits1;
  k.residenceCredits = n.residenceCredits;
  k.dividendAgain = n.dividendAgain;
  k.residenceTotal = n.residenceTotal;
  k.complementOf = *n.complementOf ? n.complementOf : n.residenceTotal;
  k.residenceBack1 = n.residenceBack1;
  k.residenceBack = n.residenceBack;
  k.afterShare = n.afterShare;
  return k;
}

}  // namespace

// Form428 holds the returned reference for its whole life. Map nodes do not move when others are
// added, so the roles of one province stay put while those of the next are made.
const Roles428& roles428(const Rates428& r, Variant v) {
  static std::map<std::pair<std::string_view, Variant>, Roles428> made;
  auto it = made.find({r.code, v});
  if (it == made.end()) it = made.emplace(std::pair{r.code, v}, makeRoles(r, v)).first;
  return it->second;
}

namespace {
// A starting amount as printed: whole dollars without decimals.
std::string startText(double v) {
  const auto whole = static_cast<long long>(v);
  return static_cast<double>(whole) == v ? std::to_string(whole) : formatF(v);
}

// The form and field a source names in the roles.
std::pair<std::string_view, std::string_view> resolve(const Key428& s, const Roles428& k) {
  // A role wins over a fixed key. With a form role the key is already a bare field and is not
  // split; otherwise "T1+line236" gives form "T1" and field "line236", and "line5812" gives an
  // empty form, meaning the same copy.
  std::string_view key = s.role ? k.*(s.role) : std::string_view(s.key);
  if (s.formRole) return {k.*(s.formRole), key};
  const auto plus = key.find('+');
  if (plus == std::string_view::npos) return {{}, key};
  return {key.substr(0, plus), key.substr(plus + 1)};
}
}  // namespace

void Form428::init_value() {
  field("line5804")->setFieldValue(startText(r_.basic));
  field("line5812_1")->setFieldValue(startText(r_.spouseBase));
}

// Contributions exactly at the top still go through the chart; only more than the top gives the
// flat maximum. `entered` is read on this copy, the chart on the worksheet of the same variant.
void Form428::politicalCredit(const Political428& p, std::string_view entered, std::string_view chart) const {
  if (fv(entered) > p.top) return result(p.max);
  double credit = 0;
  for (int col = 1; col <= 3; ++col) credit += fv(std::string(chart) + "_col" + std::to_string(col) + "_line7", roles_.worksheet);
  result(credit);
}

std::string refusalSK(std::string_view name, double entered, const EntryLinesSK& lines) {
  const auto& close = std::get<ClosingSK>(rates428("SK")->closing);
  // An entry equal to the maximum is accepted. Any other field name falls through to the empty
  // string, which means no refusal.
  if ((name == lines.venture1 || name == lines.venture2) && entered > close.ventureMax) {
    std::array<char, 96> dollars{};
    std::size_t n = 0;
    chart428::appendDollars(dollars, n, close.ventureMax);
    return "Line " + std::string(name.substr(4)) + " can't be greater than " + std::string(dollars.data(), n) + ".";
  }
  return {};
}

void limitCarriedSK(FormBase& t, const EntryLinesSK& lines) {
  static constexpr const char* kCarried[] = {"line6361", "line6362", "line6363"};
  const std::string message =
      "Sum of lines 6361, 6362 and 6363 can't be greater than line " + std::string(lines.limitNumber) + ".";
  // The latest year gives way first.
  for (auto at = std::rbegin(kCarried); at != std::rend(kCarried); ++at)
    t.limitEntered(
        *at,
        [limit = std::string(lines.limit)](const FormData& c, const FieldData& amount) {
          // The limit's name is captured as a string of its own, so the check does not depend on
          // how long the caller's views live. A form without the limit field leaves no room at
          // all.
          const FieldData* most = c.field(limit);
          double room = most ? most->numValue : 0.0;
          // The entry being checked is recognized by its address and left out; otherwise it would
          // use up its own room. The result goes below 0 when the other two already exceed the
          // limit.
          for (const char* other : kCarried)
            if (const FieldData* f = c.field(other); f && f != &amount) room -= f->numValue;
          return room;
        },
        message);
}

// Both shares are divisors, not percentages. With divisors 3 and 2, a logging tax of 900 and a
// federal credit of 500 give the smaller of 300 and 250, so 250. The row must be one that closes
// with ClosingBC, or std::get throws.
void loggingCreditBC(const Form428& c) {
  const auto& close = std::get<ClosingBC>(c.rates().closing);
  c.result(std::min(c.fv("BCLoggingTax", "APPENDIX") / close.loggingTaxShare,
                    c.fv("federal_logging_tax_credit", "S1") / close.loggingFederalShare));
}

// The floor applies to the signed total, not to each term: 100 less 150 gives 0, and a subtracted
// term still lowers the others.
void takeMinTax(const FormData& c, MinTaxFrom from) {
  const std::span<const MinTaxTerm> terms = minTaxTerms(from);
  if (terms.empty()) return c.resultText("0");
  double v = 0;
  for (const MinTaxTerm& t : terms) v += t.sign * c.fv(t.field, "T691");
  c.result(std::max(0.0, v));
}

// Walks the same term list as takeMinTax, so each field that it reads, added or subtracted, is a
// source of the line.
void declareMinTax(FormBase& t, std::string_view field, MinTaxFrom from) {
  for (const MinTaxTerm& term : minTaxTerms(from)) t.add_field_src(field, term.field, "T691");
}

void chartTax(FormData& f) {
  static constexpr std::array<const char*, 5> kColumnTax = {kChartName<1, 7>, kChartName<2, 7>, kChartName<3, 7>,
                                                            kChartName<4, 7>, kChartName<5, 7>};
  const auto& c = static_cast<const Form428&>(f);
  double tax = 0;
  for (int col = 1; col <= c.rates().brackets; ++col) tax += c.fv(kColumnTax[static_cast<std::size_t>(col - 1)]);
  c.result(tax);
}

namespace shared428 {

// Line5812_3 already carries the residence rate in both its base and its cap, so only the
// bankruptcy rate is applied here.
void line5812(const Form428& c) {
  if (c.ftext("claim303", "S1").empty() || !spouseIncomeKnown(c)) return c.resultText("0");
  c.result(c.fv("line5812_3") * c.bankruptRate());
}

void line5816(const Form428& c) {
  if (c.fv("line5812") != 0) return c.resultText("0");
  const bool married = c.filled("married", "ID") || c.filled("common_law", "ID");
  auto ticked = [&c](std::string_view f) { return c.filled(f, "APPENDIX"); };
  // A married filer qualifies through a change of marital status, unless both last-year boxes are
  // ticked, through a separation in the year, or through a nonzero line5529 count on "S5A".
  const bool eligible =
      !married || (ticked("marriageChange") && !(ticked("marriedLastYear") && ticked("commonLawLastYear"))) ||
      ticked("currYearSeparation") || (married && c.fieldCountValue("line5529", "S5A") != 0);
  if (!eligible || c.fieldSumValue("line305_line1", "S5A") == 0) return c.resultText("0");
  // The cap is prorated by residence only: the bankruptcy rate applies once, below.
  const double amount = std::min(c.fv("line5816_3"), c.rates().spouseMax * c.idRate());
  c.result(amount * c.bankruptRate());
}

// The supplement from the worksheet is added before the cap, and the cap is prorated like the
// base. With a base of 8000, a maximum of 12000, a rate of 0.5 and a supplement of 3000, 4000 +
// 3000 is cut to 6000 before the bankruptcy rate.
void line5844(const Form428& c) {
  if (c.fv("line316", "S1") == 0) return c.resultText("0");
  const double rate = c.idRate();
  const Rates428& r = c.rates();
  c.result(std::min(r.disability * rate + c.fv("line5844_line5", c.roles().worksheet), r.disabilityMax * rate) *
           c.bankruptRate());
}

void line5848(const Form428& c) {
  if (!c.resident()) return c.resultText("0");
  c.result(c.fieldSumValue("chart5848_line7_2", "S5A") * c.bankruptRate());
}

// Line5773 equal to 1 opens the transfer even when neither marital box is filled. Form and field
// both come from the roles, so each variant reads its own spouse form.
void line5864(const Form428& c) {
  if (!(c.filled("married", "ID") || c.filled("common_law", "ID") || c.fv("line5773", "APPENDIX") == 1))
    return c.resultText("0");
  c.result(c.fieldSumValue(c.roles().spouseLine, c.roles().spouseForm) * c.bankruptRate());
}

void residentChart(const Form428& c, std::string_view chart) {
  if (!c.resident()) return c.resultText("0");
  c.result(c.fieldSumValue(chart, "S5A") * c.bankruptRate());
}

// Kept apart from residentChart because no bankruptcy rate is applied to this sum.
void line5872(const Form428& c) {
  if (!c.resident()) return c.resultText("0");
  c.result(c.fieldSumValue("chart5872_line3", "S5A"));
}

// Goes by birth year alone: for tax year 2020, a birth year of 2003 or later takes the "T1206"
// amount and 2002 gives 0.
void line6151(const Form428& c) {
  if (c.fv("DOB_year", "ID") > Engine::currTaxYear - 18) return c.result(c.fv("line21", "T1206"));
  c.resultText("0");
}

// The foreign taxes of "T2036", country by country.
constexpr std::array<const char*, 5> kCountryAmounts = {"amountCountry0", "amountCountry1", "amountCountry2",
                                                        "amountCountry3", "amountCountry4"};

// Each country is floored at 0 separately, so 50, -20 and 30 give 80 and a negative slot never
// reduces another's tax.
void foreign(const Form428& c) {
  double v = 0;
  for (const char* amount : kCountryAmounts) v += std::max(0.0, c.fieldMaxValue(amount, "T2036"));
  c.result(v);
}

void minTax(const Form428& c) {
  takeMinTax(c, minTaxFrom(c.rates().code));
}

void declareChart(FormBase& t, std::string_view, const Rates428& r, const Roles428& k) {
  for (int col = 1; col <= r.brackets; ++col) {
    auto f = [col](int line) { return chartField(col, line); };
    t.links(f(1), {k.taxable});
    t.links(f(3), {f(1), f(2)});
    t.links(f(5), {f(3), f(4)});
    t.links(f(7), {f(1), f(5), f(6)});
    t.links(k.tax, {f(7)});
  }
}

void declareForeign(FormBase& t, std::string_view field, const Rates428&, const Roles428&) {
  for (const char* amount : kCountryAmounts) t.add_field_src(field, amount, "T2036");
}

void declareMinTax(FormBase& t, std::string_view field, const Rates428& r, const Roles428&) {
  if (const MinTax* m = minTaxOf(r.code)) qbl::declareMinTax(t, field, m->from);
}

}  // namespace shared428

void declareLines428(FormBase& t, std::span<const Line428> lines, const Rates428& r, const Roles428& k,
                     std::span<const std::string_view> own) {
  const FormData* copy = t.copy(t.eng().calculationFormIndex);
  if (!copy) return;
  for (const Line428& l : lines) {
    // The flag means the province computes and declares this line itself, so the shared sources
    // would be the wrong ones.
    if (l.unless && r.*(l.unless)) continue;
    const std::string_view dest = lineField(l, k);
    if (!copy->fieldDatas.find(dest) || std::find(own.begin(), own.end(), dest) != own.end()) continue;
    for (const Key428& s : l.src) {
      // The source array has a fixed size and its first blank entry ends the list; a blank in the
      // middle would hide the sources after it.
      if (!s.key && !s.role) break;
      const auto [form, field] = resolve(s, k);
      if (field.empty()) continue;  // a role the variant does not name
      t.add_field_src(dest, field, form);
    }
    // Reached only for a line that passed the skips above. When the taxable income line is
    // skipped, the chart's links, which hang on it, are not declared here either.
    if (l.more) l.more(t, dest, r, k);
  }
}

}  // namespace qbl
