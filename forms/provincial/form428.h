// The family of tax forms 428: one engine for every province's form, resident
// or multiple-jurisdiction twin. The province's row (rates428.h) holds its
// figures; the variant names the lines by role and says where each input is
// read from (Roles428), the twin's share step among them. The lines every
// 428 computes alike are rows (kShared428) that compute a line and declare
// its sources at once; the bracket chart's fields, calculations and links
// follow from the row. A province's file gives its field table and its own
// lines as rows of the same kind, listed ahead of the shared ones in
// calcTable428 so that they win.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/jurisdiction.h"
#include "engine/severaljurisdictions.h"
#include "forms/formkit.h"
#include "forms/maritalstatus.h"
#include "forms/provincial/mintax.h"
#include "forms/provincial/rates428.h"

namespace qbl {

// An amount row of a 428's field table.
constexpr FieldDef money(const char* name, const char* label, const char* line, int page, int dec = -1,
                         const char* start = nullptr) {
  return {name, FT_MONEY, label, line, page, 0, dec, start};
}

// The credit rows every 428 prints right after its basic personal amount: the
// age, spouse and eligible-dependant amounts with their working lines.
inline constexpr FieldDef kSharedCreditRows[] = {
    innerColumn(money("line5808", "Age amount (if born in 1952 or earlier)", "5808", 1, 0)),
    innerColumn(money("line5812", "Spouse or common-law partner amount", "5812", 1, 0)),
    noRow(money("line5812_1", "Base amount", "", 1, 2, "0")),
    noRow(money("line5812_2", "Spouse's or common-law partner's net income", "", 1, 2)),
    noRow(money("line5812_3", "Base amount minus the spouse's net income", "", 1, 2)),
    innerColumn(money("line5816", "Amount for an eligible dependant", "5816", 1, 0)),
    noRow(money("line5816_1", "Base amount", "", 1, 2, "0")),
    noRow(money("line5816_2", "Dependant's net income", "", 1, 2)),
    noRow(money("line5816_3", "Base amount minus the dependant's net income", "", 1, 2)),
};

// Ontario's eight amounts on page 0 that no line fills, on ON428 and ON428MJ alike.
inline constexpr FieldDef kForeignRowsON[] = {
    money("line45Foreign", "", "", 0),   money("line51Foreign", "", "", 0), money("line53Foreign", "", "", 0),
    money("line57Foreign", "", "", 0),   money("line66Foreign", "", "", 0), money("line67Foreign_1", "", "", 0),
    money("line67Foreign", "", "", 0),   money("line68Foreign", "", "", 0),
};

// ---------------------------------------------------------------- roles

// What a variant names each role's line, and where its inputs are read from.
// Keys are "field" of the copy or "FORM+field".
struct Roles428 {
  Variant variant = Variant::Resident;
  std::string_view form;        // "ON428", "ON428MJ"
  std::string_view taxable;     // taxable income on the tax page
  std::string_view tax;         // the chart's total
  std::string_view splitIncome;  // tax on split income ("T1206")
  std::string_view dividend;    // dividend tax credit
  std::string_view dividendWith, dividendWithout;  // of the worksheet
  std::string_view minTaxCarryBase, minTaxCarry;   // "S1" line 427, and its part
  std::string_view foreign;     // the provincial foreign tax credit
  std::string_view minTax;      // the line that takes minimum tax from "T691" ("minTax": none)
  std::string_view rateField;   // the credit rate field
  std::string_view creditBase;  // what the credit rate multiplies
  std::string_view donationLow, donationHigh, donationLowFrom, donationHighFrom;
  std::string_view worksheet, spouseForm, tuitionForm;  // the family forms of the same variant
  std::string_view spouseLine, tuitionLine;
  std::string_view noSpouse;  // the credits before the spouse's transfer
  // The twin's share step: the jurisdiction's share of income in percent,
  // its source, the complement, the credit total taken off and the final line.
  std::string_view share, shareFrom, complement, credits, finalLine;
  // The rest of the twin's common run (rates428.h, LinesMJ428), and where
  // its section's credit total is read from.
  std::string_view creditsFrom, taxBeforeSplit, taxPlusSplit, creditsSum1, creditsSum, afterCredits, minTaxPart,
      beforeShare, shareOf, shared, residenceCredits1, residenceCredits, dividendAgain, residenceTotal, complementOf,
      residenceBack1, residenceBack, afterShare;
};

// The roles of a province's form of a variant, kept for the run.
const Roles428& roles428(const Rates428& r, Variant v = Variant::Resident);

// A source of a shared line: a fixed key, a role whose value is a key, or a
// field of the form a role names.
using Role428 = std::string_view Roles428::*;
struct Key428 {
  const char* key = nullptr;
  Role428 role = nullptr;
  Role428 formRole = nullptr;
  constexpr Key428() = default;
  constexpr Key428(const char* k) : key(k) {}  // NOLINT: a fixed key reads as its text
  constexpr Key428(Role428 r) : role(r) {}     // NOLINT
  constexpr Key428(Role428 form, const char* field) : key(field), formRole(form) {}
  constexpr Key428(Role428 form, Role428 field) : role(field), formRole(form) {}
};

// The copy class every 428 derives from: the province's row and the
// variant's roles, and the readings its lines share.
class Form428 : public FormData {
 public:
  Form428(FormBase& t, const Rates428& r, Variant v = Variant::Resident)
      : FormData(t), r_(r), roles_(roles428(r, v)) {}
  const Rates428& rates() const { return r_; }
  const Roles428& roles() const { return roles_; }

  void init_value() override;
  int printNum() override { return r_.printCount; }

  // A box is filled when it holds a text (or, for a number, not 0).
  bool filled(std::string_view field, std::string_view form = {}) const {
    const Value v = fieldValue(field, form);
    return v.isText() ? !v.text.empty() : v.num != 0;
  }
  double idRate() const { return fv("rate", "ID"); }
  double bankruptRate() const { return fv("bankruptRate", "APPENDIX"); }
  bool resident() const { return province() == r_.code; }
  // A key of a link: "field" of this copy or "FORM+field" of another form.
  double key(std::string_view k) const {
    const auto plus = k.find('+');
    return plus == std::string_view::npos ? fv(k) : fv(k.substr(plus + 1), k.substr(0, plus));
  }
  // The dividend tax credit from the worksheet, with or without dividends on
  // "S4" line 180.
  // A political contribution credit: a flat amount once the contributions
  // pass the top, else the worksheet chart's three bands ("<chart>_col1_line7" ...).
  void politicalCredit(const Political428& p, std::string_view entered, std::string_view chart) const;
  void dividendCredit() const {
    result(fv("line180", "S4") != 0 ? fv(roles_.dividendWith, roles_.worksheet)
                                    : fv(roles_.dividendWithout, roles_.worksheet));
  }

 private:
  const Rates428& r_;
  const Roles428& roles_;
};

// A line of a 428, shared or a province's own: its field (a name, or a role
// where the variants name it apart), how it is computed and the sources it
// reads. `more` declares sources that follow from other tables; `unless`
// names a flag of the row under which the province computes and declares the
// line itself. A province's own row under a shared line's name computes the
// line in its place; its sources add to the shared row's.
struct Line428 {
  const char* field = nullptr;
  void (*compute)(const Form428&) = nullptr;
  std::array<Key428, 12> src{};
  void (*more)(FormBase&, std::string_view field, const Rates428&, const Roles428&) = nullptr;
  bool Rates428::*unless = nullptr;
  Role428 role = nullptr;  // the field by role, when it has no one name
};

// Saskatchewan's entry rules on its resident and multiple-jurisdiction
// forms: each labour-sponsored venture capital line at most the row's
// maximum, and lines 6361 to 6363 together at most the tax the credits before
// them reduce (`limit`, shown as line `limitNumber`). The refusal, or "".
struct EntryLinesSK {
  std::string_view venture1, venture2, limit, limitNumber;
};
// The labour-sponsored lines above their maximum: the message, else "".
std::string refusalSK(std::string_view name, double entered, const EntryLinesSK& lines);
// Lines 6361 to 6363 together at most the limit line: a limit on each.
void limitCarriedSK(FormBase& t, const EntryLinesSK& lines);

// British Columbia's logging tax credit: the smaller of a third of the
// logging tax and half the federal credit.
void loggingCreditBC(const Form428& c);

// "col3_line5" and the like.
std::string chartField(int col, int line);

// The line that takes minimum tax from "T691" in a form, computed in its
// calculation and declared.
std::string_view minTaxLine(const Rates428& r);
void takeMinTax(const FormData& c, MinTaxFrom from);
void declareMinTax(FormBase& type, std::string_view field, MinTaxFrom from);

namespace shared428 {
// Lines whose sources follow from other tables: the chart, the foreign tax
// credit's country slots and the minimum tax terms.
void declareChart(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k);
void declareForeign(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k);
void declareMinTax(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k);
void line5812(const Form428& c);
void line5816(const Form428& c);
void line5844(const Form428& c);
void line5848(const Form428& c);
void line5864(const Form428& c);
void line5872(const Form428& c);
// A chart of "S5A" summed for a resident of the province only.
void residentChart(const Form428& c, std::string_view chart);
void line6151(const Form428& c);
void foreign(const Form428& c);
void minTax(const Form428& c);
inline constexpr const char* kRate = "ID+rate";
inline constexpr const char* kBankrupt = "APPENDIX+bankruptRate";
inline constexpr const char* kProvince = "ID+dec31_province_internal";
}  // namespace shared428

// The lines every resident 428 computes alike, in the order their links are
// declared.
inline constexpr Line428 kShared428[] = {
    {"line5804", [](const Form428& c) { c.result(c.rates().basic * c.idRate() * c.bankruptRate()); },
     {shared428::kRate, shared428::kBankrupt}},
    {"line5808", [](const Form428& c) { c.result(c.fv("line5808_line7", c.roles().worksheet)); },
     {Key428(&Roles428::worksheet, "line5808_line7")}},
    {"line5812_1", [](const Form428& c) { c.result(c.rates().spouseBase * c.idRate()); }, {shared428::kRate}},
    {"line5812_2",
     [](const Form428& c) {
       c.result(c.idRate() == 1 ? c.fv("spouse_net_income", "ID") : c.fv("line5263", "APPENDIX"));
     },
     {"ID+spouse_net_income", shared428::kRate, "APPENDIX+line5263"}},
    {"line5812_3",
     [](const Form428& c) {
       c.result(std::min(std::max(0.0, c.fv("line5812_1") - c.fv("line5812_2")), c.rates().spouseMax * c.idRate()));
     },
     {"line5812_1", "line5812_2", shared428::kRate}},
    {"line5812", shared428::line5812,
     {"line5812_3", shared428::kBankrupt, "S1+claim303", "ID+spouse_net_income"}},
    // The claim box alone recomputes the base: it is declared with the amount.
    {"line5816_1",
     [](const Form428& c) {
       if (c.fieldCountValue("chart2_claim305", "S5A") == 0) return c.resultText("0");
       c.result(c.rates().spouseBase * c.idRate());
     },
     {shared428::kRate, "S5A+chart2_amount305", shared428::kBankrupt, "S5A+chart2_claim305"}},
    {"line5816_2", [](const Form428& c) { c.result(c.fv("line305_1", "S1")); }, {"S1+line305_1"}},
    {"line5816_3",
     [](const Form428& c) { c.result(std::max(0.0, c.fv("line5816_1") - c.fv("line5816_2"))); },
     {"line5816_1", "line5816_2"}},
    {"line5816", shared428::line5816,
     {"line5812", "ID+married", "ID+common_law", "APPENDIX+marriageChange", "APPENDIX+marriedLastYear",
      "APPENDIX+commonLawLastYear", "line5816_3", shared428::kRate, shared428::kBankrupt,
      "APPENDIX+currYearSeparation", "S5A+line305_line1", "S5A+line5529"}},
    // The infirm dependant's and the caregiver amounts of a form that has them.
    {"line5820", [](const Form428& c) { shared428::residentChart(c, "chart5820_line5"); },
     {shared428::kProvince, "S5A+chart5820_line5", shared428::kBankrupt}},
    {"line5840", [](const Form428& c) { shared428::residentChart(c, "chart5840_line5"); },
     {shared428::kProvince, "S5A+chart5840_line5", shared428::kBankrupt}},
    {"line5824", [](const Form428& c) { c.result(c.fv("line308", "S1")); }, {"S1+line308"}},
    {"line5828", [](const Form428& c) { c.result(c.fv("line310", "S1")); }, {"S1+line310"}},
    {"line5832", [](const Form428& c) { c.result(c.fv("line312", "S1")); }, {"S1+line312"}},
    {"line5829", [](const Form428& c) { c.result(c.fv("line317", "S1")); }, {"S1+line317"}},
    {"line5836", [](const Form428& c) { c.result(std::min(c.fv("line314", "S1"), c.rates().pensionCap)); },
     {"S1+line314"}},
    {"line5844", shared428::line5844,
     {"S1+line316", shared428::kRate, shared428::kBankrupt, Key428(&Roles428::worksheet, "line5844_line5")}},
    {"line5848", shared428::line5848, {shared428::kProvince, "S5A+chart5848_line7_2", shared428::kBankrupt}},
    {"line5852", [](const Form428& c) { c.result(c.fv("line319", "S1")); }, {"S1+line319"}},
    {"line5856",
     [](const Form428& c) { c.result(c.fv(c.roles().tuitionLine, c.roles().tuitionForm)); },
     {Key428(&Roles428::tuitionForm, &Roles428::tuitionLine)}},
    // Tuition amounts transferred from a child, on a form that has the line.
    {"line5860",
     [](const Form428& c) { c.result(c.fieldSumValue("chart2_amount5860", "S5A") * c.idRate() * c.bankruptRate()); },
     {"S5A+chart2_amount5860", shared428::kRate, shared428::kBankrupt}},
    {"line5864", shared428::line5864,
     {"ID+married", "ID+common_law", "APPENDIX+line5773", shared428::kBankrupt,
      Key428(&Roles428::spouseForm, &Roles428::spouseLine)}},
    {"line5868", [](const Form428& c) { c.result(c.fieldSumValue("line330", "S1")); }, {"S1+line330"}},
    {"line5868_1",
     [](const Form428& c) { c.result(std::min(0.03 * c.fv("line236", "T1"), c.rates().medicalCap)); },
     {"T1+line236"}},
    {"line5868_2", [](const Form428& c) { c.result(std::max(0.0, c.fv("line5868") - c.fv("line5868_1"))); },
     {"line5868", "line5868_1"}},
    {"line5872", shared428::line5872, {shared428::kProvince, "S5A+chart5872_line3"}},
    {"line5876", [](const Form428& c) { c.result(c.fv("line5868_2") + c.fv("line5872")); },
     {"line5868_2", "line5872"}},
    {"line5876_1", [](const Form428& c) { c.result(c.fv("line5876")); }, {"line5876"}},
    {"line5880", [](const Form428& c) { c.result(c.fv("line5880_noSpouse") + c.fv("line5864")); },
     {"line5880_noSpouse", "line5864"}},
    {"line5884", [](const Form428& c) { c.result(c.fv(c.roles().creditBase) * c.fv(c.roles().rateField)); },
     {&Roles428::creditBase, &Roles428::rateField}},
    {.compute = [](const Form428& c) { c.result(c.key(c.roles().donationLowFrom) * c.rates().creditRate / 100); },
     .src = {&Roles428::donationLowFrom},
     .role = &Roles428::donationLow},
    {.compute = [](const Form428& c) { c.result(c.key(c.roles().donationHighFrom) * c.rates().topDonationRate / 100); },
     .src = {&Roles428::donationHighFrom},
     .role = &Roles428::donationHigh},
    {"line5896",
     [](const Form428& c) { c.result(c.fv(c.roles().donationLow) + c.fv(c.roles().donationHigh)); },
     {&Roles428::donationLow, &Roles428::donationHigh}},
    {"line5896_1", [](const Form428& c) { c.result(c.fv("line5896")); }, {"line5896"}},
    {"line6150", [](const Form428& c) { c.result(c.fv("line5884") + c.fv("line5896_1")); },
     {"line5884", "line5896_1"}},
    // Taxable income, then the bracket chart that reads it.
    {.compute = [](const Form428& c) { c.result(c.fv("line260", "T1")); },
     .src = {"T1+line260"},
     .more = shared428::declareChart,
     .role = &Roles428::taxable},
    {"line6150_1", [](const Form428& c) { c.result(c.fv("line6150")); }, {"line6150"}},
    {"line6151", shared428::line6151, {"ID+DOB_year", "T1206+line21"}},
    {"line6152", [](const Form428& c) { c.dividendCredit(); },
     {"S4+line180", Key428(&Roles428::worksheet, &Roles428::dividendWith),
      Key428(&Roles428::worksheet, &Roles428::dividendWithout)}},
    {"line6154_1", [](const Form428& c) { c.result(c.fv("line427", "S1")); }, {"S1+line427"}, nullptr,
     &Rates428::ownMinTax},
    {"line6154", [](const Form428& c) { c.result(c.fv("line6154_1") * c.rates().minTaxFactor / 100); },
     {"line6154_1"}, nullptr, &Rates428::ownMinTax},
    {.compute = shared428::foreign, .more = shared428::declareForeign, .role = &Roles428::foreign},
    {.compute = shared428::minTax, .more = shared428::declareMinTax, .role = &Roles428::minTax},
};

// The field of a shared line in a form of these roles.
constexpr std::string_view lineField(const Line428& l, const Roles428& k) {
  return l.role ? k.*(l.role) : std::string_view(l.field);
}

// Declares the sources of lines (the shared ones or a province's own) for
// the copy being declared, but for the lines the form lacks and those it
// computes from sources of its own.
void declareLines428(FormBase& t, std::span<const Line428> lines, const Rates428& r, const Roles428& k,
                     std::span<const std::string_view> own = {});
// The shared lines (the chart's with taxable income).
inline void declareShared428(FormBase& t, const Rates428& r, const Roles428& k,
                             std::span<const std::string_view> own = {}) {
  declareLines428(t, kShared428, r, k, own);
}

// A row of a province's own lines computes like a shared one.
inline void computeRow(const Form428& c, const Line428& l) { l.compute(c); }

// ---------------------------------------------------------------- numbered names

// A string literal as a template argument.
template <std::size_t N>
struct NameText {
  char text[N]{};
  constexpr NameText(const char (&s)[N]) { std::copy_n(s, N, text); }  // NOLINT: taken as a literal
};

// A name with numbers in it, kept for the run: numberedName<"child#_name", 3>
// is "child3_name"; each '#' takes the next number.
template <NameText Pattern, int... N>
inline constexpr auto kNumberedChars = [] {
  std::array<char, 64> out{};
  constexpr int numbers[] = {N..., 0};
  std::size_t k = 0, used = 0;
  for (const char* p = Pattern.text; *p; ++p) {
    if (*p != '#') {
      out[k++] = *p;
      continue;
    }
    std::array<char, 12> digits{};
    std::size_t d = 0;
    int x = numbers[used++];
    do {
      digits[d++] = static_cast<char>('0' + x % 10);
      x /= 10;
    } while (x > 0);
    while (d > 0) out[k++] = digits[--d];
  }
  return out;
}();
template <NameText Pattern, int... N>
inline constexpr const char* numberedName = kNumberedChars<Pattern, N...>.data();

// The rows of Count numbered items (children, bands) in order: make(k) gives
// item k's rows (k an integral constant from 1); the first row takes the
// heading, if any.
template <int Count, class Make>
constexpr auto numberedRows(Make make, const char* heading = nullptr) {
  return [&]<int... K>(std::integer_sequence<int, K...>) {
    auto out = joinFields(make(std::integral_constant<int, K + 1>{})...);
    if (heading) out[0] = headed(heading, out[0]);
    return out;
  }(std::make_integer_sequence<int, Count>{});
}

// A child's name, relationship and date of birth on a page of a 428, then
// the row the province asks of each child.
template <int K>
constexpr std::array<FieldDef, 6> childRows428(int page, FieldDef last) {
  return {{{numberedName<"child#_name", K>, FT_TEXT, "Child's name", "", page},
           {numberedName<"child#_relationship", K>, FT_TEXT, "Relationship to you", "", page},
           {numberedName<"child#_year", K>, FT_YEAR, "Date of birth: year", "", page},
           {numberedName<"child#_month", K>, FT_MONTH, "Date of birth: month", "", page},
           {numberedName<"child#_day", K>, FT_DAY, "Date of birth: day", "", page},
           last}};
}

// A child's rows on Saskatchewan's forms: name, relationship, date of birth
// and social insurance number.
template <int K, int Page>
constexpr std::array<FieldDef, 6> childRowsSK() {
  return {{{numberedName<"child#_name", K>, FT_TEXT, "Child's name", "", Page},
           {numberedName<"child#_relationship", K>, FT_TEXT, "Relationship to you", "", Page},
           {numberedName<"child#_DOB_year", K>, FT_YEAR, "Date of birth: year", "", Page},
           {numberedName<"child#_DOB_month", K>, FT_MONTH, "Date of birth: month", "", Page},
           {numberedName<"child#_DOB_day", K>, FT_DAY, "Date of birth: day", "", Page},
           {numberedName<"child#_SIN", K>, FT_SIN, "Social insurance number", "", Page}}};
}

// ---------------------------------------------------------------- the bracket chart

// The chart's field of a column and line: "col2_line4".
template <int Col, int Line>
inline constexpr const char* kChartName = numberedName<"col#_line#", Col, Line>;
template <int Line>
inline constexpr const char* kChartLine = numberedName<"#", Line>;

namespace chart428 {
// "$42,201": whole dollars with thousands separators.
constexpr void appendDollars(std::array<char, 96>& out, std::size_t& n, double v) {
  out[n++] = '$';
  const auto whole = static_cast<long long>(v);
  std::array<char, 32> digits{};  // reversed, with separators
  std::size_t k = 0;
  long long x = whole;
  int group = 0;
  do {
    if (group == 3) {
      digits[k++] = ',';
      group = 0;
    }
    digits[k++] = static_cast<char>('0' + x % 10);
    x /= 10;
    ++group;
  } while (x > 0);
  while (k > 0) out[n++] = digits[--k];
}
constexpr void append(std::array<char, 96>& out, std::size_t& n, std::string_view s) {
  for (char ch : s) out[n++] = ch;
}
// The decimals an amount shows as a starting value (amountText): 5.05 two, 9 none.
template <double V>
constexpr int shownDecimals() {
  const std::string_view text = amountText<V>;
  const auto dot = text.find('.');
  return dot == std::string_view::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}
}  // namespace chart428

// A label that names an amount, built from the amount so that no label
// retypes it: "3% of net income or $2,302, whichever is less" (dollars) or
// "Donations and gifts: first $200 at 5.05%" (a rate).
template <NameText Before, double Amount, NameText After, bool Dollars>
inline constexpr std::array<char, 96> kAmountLabel = [] {
  std::array<char, 96> out{};
  std::size_t n = 0;
  chart428::append(out, n, Before.text);
  if (Dollars)
    chart428::appendDollars(out, n, Amount);
  else
    chart428::append(out, n, amountText<Amount>);
  chart428::append(out, n, After.text);
  return out;
}();
template <std::size_t Row>
inline constexpr const char* kMedicalLabel428 =
    kAmountLabel<"3% of net income or ", kRates428[Row].medicalCap, ", whichever is less", true>.data();
template <std::size_t Row>
inline constexpr const char* kDonationLowLabel428 =
    kAmountLabel<"Donations and gifts: first $200 at ", kRates428[Row].creditRate, "%", false>.data();
template <std::size_t Row>
inline constexpr const char* kDonationHighLabel428 =
    kAmountLabel<"Donations and gifts over $200 at ", kRates428[Row].topDonationRate, "%", false>.data();

// Line 1's label of a column: the band of taxable income it holds.
template <std::size_t Row, int Col>
inline constexpr std::array<char, 96> kChartIncomeLabel = [] {
  const Rates428& r = kRates428[Row];
  std::array<char, 96> out{};
  std::size_t n = 0;
  chart428::append(out, n, "Taxable income if it is ");
  if (Col == 1) {
    chart428::appendDollars(out, n, r.bound[1]);
    chart428::append(out, n, " or less");
  } else {
    chart428::append(out, n, "more than ");
    chart428::appendDollars(out, n, r.bound[Col - 1]);
    if (Col < r.brackets) {
      chart428::append(out, n, " but not more than ");
      chart428::appendDollars(out, n, r.bound[Col]);
    }
  }
  return out;
}();

// The seven fields of one column of a row's chart, as the printed form
// shows them: the threshold, rate and base tax as starting values.
template <std::size_t Row, int Col>
constexpr std::array<FieldDef, 7> chartColumn428() {
  constexpr const Rates428& r = kRates428[Row];
  constexpr double bound = r.bound[Col - 1];
  constexpr double rate = r.rate[Col - 1];
  constexpr double base = r.base[Col - 1];
  const Chart428 look = r.chart;
  return {{
      {kChartName<Col, 1>, FT_MONEY, kChartIncomeLabel<Row, Col>.data(), kChartLine<1>, 2},
      {kChartName<Col, 2>, FT_MONEY, "Base amount", kChartLine<2>, 2, 0, look.amountDec, amountText<bound>},
      {kChartName<Col, 3>, FT_MONEY, "Line 1 minus line 2", kChartLine<3>, 2, 0, look.workDec},
      {kChartName<Col, 4>, FT_PERCENT, "Rate", kChartLine<4>, 2, 0, chart428::shownDecimals<rate>(), amountText<rate>},
      {kChartName<Col, 5>, FT_MONEY, "Multiply line 3 by line 4", kChartLine<5>, 2, 0, look.workDec},
      {kChartName<Col, 6>, FT_MONEY, "Tax on the base amount", kChartLine<6>, 2, 0, look.amountDec, amountText<base>},
      {kChartName<Col, 7>, FT_MONEY, "Add lines 5 and 6", kChartLine<7>, 2, 0, look.workDec},
  }};
}

// The chart rows of a province's resident form: line by line, each line
// across the columns, as the page shows the printed grid.
template <std::size_t Row>
constexpr auto chartRows428() {
  constexpr int n = kRates428[Row].brackets;
  return []<std::size_t... C>(std::index_sequence<C...>) {
    const std::array<std::array<FieldDef, 7>, sizeof...(C)> columns = {chartColumn428<Row, C + 1>()...};
    std::array<FieldDef, 7 * sizeof...(C)> out{};
    for (std::size_t line = 0; line < 7; ++line)
      for (std::size_t col = 0; col < sizeof...(C); ++col) out[line * sizeof...(C) + col] = columns[col][line];
    return out;
  }(std::make_index_sequence<static_cast<std::size_t>(n)>{});
}

// The chart's calculations: the bands are the row's bounds, not the line 2
// fields, so a changed line 2 moves no income to another column.
template <int Col>
void chartLine1(FormData& f) {
  const auto& c = static_cast<const Form428&>(f);
  const Rates428& r = c.rates();
  const double income = c.fv(c.roles().taxable);
  const bool aboveLow = Col == 1 || income > r.bound[Col - 1];
  const bool belowHigh = Col == r.brackets || income <= r.bound[Col];
  if (aboveLow && belowHigh)
    c.result(income);
  else
    c.resultText("0");
}
template <int Col>
void chartLine3(FormData& f) {
  f.result(std::max(0.0, f.fv(kChartName<Col, 1>) - f.fv(kChartName<Col, 2>)));
}
template <int Col>
void chartLine5(FormData& f) {
  f.result(f.fv(kChartName<Col, 3>) * f.fv(kChartName<Col, 4>));
}
template <int Col>
void chartLine7(FormData& f) {
  if (f.fv(kChartName<Col, 1>) == 0) return f.resultText("0");
  f.result(f.fv(kChartName<Col, 5>) + f.fv(kChartName<Col, 6>));
}
void chartTax(FormData& f);

// ---------------------------------------------------------------- calculation tables

template <std::size_t... N>
std::array<CalcEntry, (N + ... + 0)> joinCalcs428(const std::array<CalcEntry, N>&... parts) {
  std::array<CalcEntry, (N + ... + 0)> out{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return out;
}

template <std::size_t I>
void sharedCalc428(FormData& f) {
  kShared428[I].compute(static_cast<const Form428&>(f));
}

// The calculations of a province's copy class: its own first, then the
// shared lines named by the roles, then the chart; the first entry of a name
// wins.
template <int Col>
inline constexpr std::array<CalcEntry, 4> kChartCalc428 = {{
    {numberedName<"col#_line1_cal", Col>, &chartLine1<Col>, nullptr},
    {numberedName<"col#_line3_cal", Col>, &chartLine3<Col>, nullptr},
    {numberedName<"col#_line5_cal", Col>, &chartLine5<Col>, nullptr},
    {numberedName<"col#_line7_cal", Col>, &chartLine7<Col>, nullptr},
}};

template <class... Own>
CalcTable calcTable428(const Roles428& k, Own... own) {
  return [&]<std::size_t... I, std::size_t... J>(std::index_sequence<I...>, std::index_sequence<J...>) {
    return CalcTable{own...,
                     CalcEntry{calcMethodName(lineField(kShared428[I], k)), &sharedCalc428<I>, nullptr}...,
                     CalcEntry{calcMethodName(k.tax), &chartTax, nullptr},
                     kChartCalc428<J / 4 + 1>[J % 4]...};
  }(std::make_index_sequence<std::size(kShared428)>{}, std::make_index_sequence<20>{});
}

// The calculations of a table of rows (Rule, SumLine, Line428), by field.
template <class Copy, const auto& Rows>
std::array<CalcEntry, std::size(Rows)> rowCalcs428() {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<CalcEntry, sizeof...(I)>{
        CalcEntry{calcMethodName(Rows[I].field), &rowMethod<Copy, Rows, I>, nullptr}...};
  }(std::make_index_sequence<std::size(Rows)>{});
}

// The same with tables of rows of the province's own lines, ahead of the
// shared ones.
template <class Copy, const auto&... Tables, class... Own>
CalcTable calcTable428WithRows(const Roles428& k, Own... own) {
  const auto rows = joinCalcs428(rowCalcs428<Copy, Tables>()...);
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return calcTable428(k, own..., rows[I]...);
  }(std::make_index_sequence<std::tuple_size_v<decltype(rows)>>{});
}

// The form type of a province's copy class Copy (constructed from the type).
template <class Copy>
class Form428Type : public FormTypeOf<Copy> {
 public:
  using FormTypeOf<Copy>::FormTypeOf;
  void add_cal_srcs() override {
    if constexpr (requires { Copy::kOwnShared; })
      declareShared428(*this, Copy::kRates, roles428(Copy::kRates), Copy::kOwnShared);
    else
      declareShared428(*this, Copy::kRates, roles428(Copy::kRates));
    Copy::declareOwn(*this);
  }
};

}  // namespace qbl
