// The blocks every jurisdiction's worksheet computes the same way, from its
// row, and the worksheets that have nothing of their own.
#include "forms/provincial/worksheet.h"

#include <deque>
#include <map>
#include <tuple>
#include <variant>

#include "engine/numtext.h"
#include "engine/jurisdiction.h"
#include "forms/provincial/rates428.h"

namespace qbl {

std::string wsChartField(const RatesWS& r, int chart, int col, int line, Variant v) {
  if (chart < 0 || static_cast<std::size_t>(chart) >= r.charts.size()) return {};
  const WsChart& c = r.charts[static_cast<std::size_t>(chart)];
  if (col < 1 || col > c.columns) return {};
  // A null twin prefix means the chart exists for the resident only, so the twin's lines and
  // fields drop it together.
  const char* prefix = v == Variant::MJ ? c.mjPrefix : c.prefix;
  if (!prefix) return {};
  const std::string tail = "_line" + std::to_string(line);
  return c.columns == 1 ? prefix + tail : prefix + ("_col" + std::to_string(col)) + tail;
}

namespace {
// The bands, rate and most a band adds of the levy the row charts: its 428's.
const ClosingNL* levyOf(const RatesWS& r) {
  // A row with mjLevy must have a 428 row, since the pointer is dereferenced unchecked. get_if
  // gives null when the closing holds another kind, so callers need to test only the one pointer.
  return r.mjLevy ? std::get_if<ClosingNL>(&rates428(r.code)->closing) : nullptr;
}
}  // namespace

// The row is checked against the bands of the 428, while col is taken as it comes; the callers
// pass 1 to 4.
std::string wsLevyField(const RatesWS& r, int col, int row) {
  const ClosingNL* c = levyOf(r);
  if (!c || row < 1 || static_cast<std::size_t>(row) > c->levy.size()) return {};
  return std::string(r.mjLevy->prefix) + "_col" + std::to_string(col) + "_line" + std::to_string(row);
}

double wsSupplementBase(const RatesWS& r) {
  const Rates428& t = *rates428(r.code);
  // Callers compare this with 0 exactly to decide whether the block exists. That works because two
  // equal amounts subtract to exactly 0.
  return t.disabilityMax - t.disability;
}

std::array<std::string, 8> wsDividendNames(const RatesWS& r, Variant v) {
  const bool twin = v == Variant::MJ;
  const auto& w = twin ? r.mjDivNames : r.divNames;
  // The code needs a 428 row, and for the twin that row's mj.lines must be set too, as neither
  // pointer is tested.
  const Rates428* t = rates428(r.code);
  const std::string without = twin ? t->mj.lines->dividendWithout : t->dividendWithout;
  const std::string with = twin ? t->mj.lines->dividendWith : t->dividendWith;
  return {w[0], without, w[1], w[2], w[3], w[4], w[5], with};
}

// ---- lines

namespace {

// The shapes of the worksheet's own lines.
enum WsOp : int {
  // Numbering from kFamilyOps keeps these apart from the shared operations, which compute passes
  // on to FamilyCopy in its default case.
  kNetIncome = kFamilyOps,  // net income with the other periods of a bankruptcy, less S3 line 5230
  kNetTimes,                // first key less the second, not below 0, times the third
  kInBand,                  // the amount when it lies in the band (above k, up to k2), else "0"
  kAboveBand,               // line 1 less the band's start, "0" when line 1 is 0
  kChartTotal,              // "0" when its test (the first key) is 0, else the last two keys
  kLevyAbove,               // the first key less k, "0" when it is 0
  kLevyTotal,               // "0" when the first key is 0, else k plus the second, at most k plus k2
};

// The twin's copies of its "T2203" section's lines: the spouse and
// eligible-dependant amounts and the medical expenses, shown on its page.
constexpr std::array<std::array<const char*, 2>, 9> kSectionCopies = {{
    {"line5812_line1", "line5812_1"},
    {"line5812_line2", "line5812_2"},
    {"line5812_line3", "line5812_3"},
    {"line5816_line1", "line5816_1"},
    {"line5816_line2", "line5816_2"},
    {"line5816_line3", "line5816_3"},
    {"lineME_line1", "line5868"},
    {"lineME_line2", "line5868_1"},
    {"lineME_line3", "lineME"},
}};
// The first six go with the age amount: Yukon's twin, which has none, has
// no spouse or dependant lines either (its section copies Schedule 1's).
constexpr std::size_t kPersonalCopies = 6;

// The blocks stand under the same conditions as in worksheetFields, so a line and its field appear
// or vanish together. A change to one condition has to be made in both. Lines that only hold a
// constant have no entry here; they get their value from the field's start.
std::vector<FamilyLine> buildLines(const RatesWS& r, Variant v) {
  std::vector<FamilyLine> lines;
  auto at = [](std::string_view k, double factor = 1) { return lineKey(k, factor); };
  const LineKey rate = at("ID+rate");
  const bool twin = v == Variant::MJ;
  auto copySection = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      lines.push_back(
          {kSectionCopies[i][0], kSum, {LineKey{"T2203", std::string(r.code) + "_" + kSectionCopies[i][1]}}});
  };
  if (r.ageMax != 0) {
    lines.push_back({"line5808_line1", kWhenGiven, {at("WS+line301_line1"), rate}, r.ageMax});
    // compute reads these eight keys by position: net income, the amount to subtract, the text
    // tested for being empty, year, month, day, then the two incomes to add. A key inserted in the
    // middle would shift all the later ones.
    lines.push_back({"line5808_line2", kNetIncome,
                     {at("T1+line236"), at("S3+line5230"), at("APPENDIX+preBankrupt"), at("APPENDIX+bankrupt_year"),
                      at("APPENDIX+bankrupt_month"), at("APPENDIX+bankrupt_day"),
                      at("APPENDIX+inBankruptcyNetIncome"), at("APPENDIX+postBankruptcyNetIncome")}});
    lines.push_back({"line5808_line3", kScaled, {rate}, r.ageThreshold});
    // The factor -1 on the second key turns the sum into a subtraction.
    lines.push_back({"line5808_line4", kNet, {at("line5808_line2"), at("line5808_line3", -1)}});
    // line5808_line5 is not computed anywhere in this list: it is the reduction rate of 15 that
    // the field table gives as a starting value.
    lines.push_back({"line5808_line6_1", kProduct, {at("line5808_line4"), at("line5808_line5")}});
    lines.push_back({"line5808_line6", kSum, {at("line5808_line6_1")}});
    lines.push_back(
        {"line5808_line7", kNetTimes, {at("line5808_line1"), at("line5808_line6"), at("APPENDIX+bankruptRate")}});
    if (twin) copySection(0, kPersonalCopies);
  }
  if (const double base = wsSupplementBase(r); base != 0) {
    lines.push_back({"line5844_line1", kWhenGiven, {at("WS+line316_line1"), rate}, base});
    lines.push_back({"line5844_line2", kSum, {at("WS+line316_line2")}});
    lines.push_back({"line5844_line3", kScaled, {rate}, r.suppThreshold});
    lines.push_back({"line5844_line4_1", kNet, {at("line5844_line2"), at("line5844_line3", -1)}});
    lines.push_back({"line5844_line4", kSum, {at("line5844_line4_1")}});
    lines.push_back({"line5844_line5", kNet, {at("line5844_line1"), at("line5844_line4", -1)}});
  }
  // Medical expenses are copied for every twin, outside the age and supplement conditions, as
  // worksheetFields also declares them without one.
  if (twin) copySection(kPersonalCopies, kSectionCopies.size());
  const auto n = wsDividendNames(r, v);
  lines.push_back({n[0], kSum, {at("T1+line120")}});
  lines.push_back({n[1], kScaled, {at(n[0])}, r.divSimple});
  lines.push_back({n[2], kWhenGiven, {at("T1+line180"), at("T1+line120")}, 1});
  lines.push_back({n[3], kSum, {at("T1+line180")}});
  lines.push_back({n[4], kNet, {at(n[2]), at(n[3], -1)}});
  lines.push_back({n[5], kScaled, {at(n[3])}, r.divOther});
  lines.push_back({n[6], kScaled, {at(n[4])}, r.divEligible});
  lines.push_back({n[7], kSum, {at(n[5]), at(n[6])}});
  const std::string own428(familyForm(r.code, Family::Tax428, v));
  for (int k = 0; static_cast<std::size_t>(k) < r.charts.size(); ++k) {
    const WsChart& c = r.charts[static_cast<std::size_t>(k)];
    if (wsChartField(r, k, 1, 1, v).empty()) continue;  // a chart the twin does not have
    const std::string_view source = c.source;
    // A source with a "+" is already a complete form and field key. One without it names a field
    // of this jurisdiction's 428 of the same variant.
    const LineKey charted = source.find('+') == std::string_view::npos ? LineKey{own428, std::string(source)}
                                                                       : at(source);
    for (int col = 1; col <= c.columns; ++col) {
      const WsColumn& band = c.col[static_cast<std::size_t>(col - 1)];
      auto f = [&](int line) { return wsChartField(r, k, col, line, v); };
      lines.push_back({f(1), kInBand, {charted}, band.above, band.upTo});
      lines.push_back({f(3), kAboveBand, {at(f(1)), at(f(2))}});
      lines.push_back({f(5), kProduct, {at(f(3)), at(f(4))}});
      FamilyLine total{f(7), kChartTotal, {at(f(5)), at(f(6))}};
      if (c.line7TestsLine1) total.keys.insert(total.keys.begin(), at(f(1)));
      lines.push_back(std::move(total));
    }
  }
  // A levy from levyOf implies that r.mjLevy is set, which the uses below rely on.
  if (const ClosingNL* levy = twin ? levyOf(r) : nullptr) {
    const LineKey income = at(r.mjLevy->source);
    lines.push_back({std::string(r.mjLevy->prefix) + "_line1", kSum, {income}});
    // Column by column, each over the rows.
    const std::span<const Band428> bands = levy->levy;
    // Bands are indexed from 0 and field rows from 1, hence the added 1.
    auto cell = [&](int col, std::size_t i) { return wsLevyField(r, col, static_cast<int>(i) + 1); };
    for (std::size_t i = 0; i < bands.size(); ++i) {
      const double ceiling = bands[i].high == 0 ? kWsNoBound : bands[i].high;  // the last band has none
      lines.push_back({cell(1, i), kInBand, {income}, bands[i].low, ceiling});
    }
    for (std::size_t i = 0; i < bands.size(); ++i)
      lines.push_back({cell(2, i), kLevyAbove, {at(cell(1, i))}, bands[i].low});
    // levyRate is a fraction here, not a percentage: the field's label multiplies it by 100 for
    // display.
    for (std::size_t i = 0; i < bands.size(); ++i)
      lines.push_back({cell(3, i), kWhenGiven, {at(cell(1, i)), at(cell(2, i))}, levy->levyRate});
    for (std::size_t i = 0; i < bands.size(); ++i)
      lines.push_back({cell(4, i), kLevyTotal, {at(cell(1, i)), at(cell(3, i))}, bands[i].base, levy->levyBandMax});
  }
  return lines;
}

}  // namespace

// The tables are built on first request. WorksheetType holds the returned reference for its whole
// life, which works because a std::map does not move its entries when others are added. The key
// keeps only a view of the code, so the row's text must outlive the map.
const FamilyLines& wsLines(const RatesWS& r, Variant v, WsOwnLines own) {
  // Kept per row, variant and own lines: a copy class's lines never stand in for the shared ones.
  static std::map<std::tuple<std::string_view, Variant, WsOwnLines>, FamilyLines> tables;
  auto it = tables.find({r.code, v, own});
  if (it == tables.end()) {
    std::vector<FamilyLine> lines = buildLines(r, v);
    if (own)
      for (FamilyLine& l : own()) lines.push_back(std::move(l));
    it = tables.emplace(std::tuple{r.code, v, own}, FamilyLines(std::move(lines))).first;
  }
  return it->second;
}

// ---- calculations

Worksheet::Worksheet(FormBase& t)
    : FamilyCopy(t, static_cast<WorksheetType&>(t).lines()),
      r_(static_cast<WorksheetType&>(t).rates()),
      variant_(static_cast<WorksheetType&>(t).variant()) {}

// Only fields that are computed and empty take their start back; a field with a value, or one that
// is not computed, stays as it is. A field missing from fieldDatas, such as a working line not yet
// built, is skipped.
void Worksheet::init_value() {
  for (const FieldDef& d : fieldTable()) {
    if (!d.start) continue;
    FieldData* f = fieldDatas.find(d.name);
    if (f && f->isComputed() && f->value.empty()) f->setFieldValue(d.start);
  }
}

// Keys are read by position, so each case depends on the order in which buildLines lists them.
void Worksheet::compute(const FamilyLine& l) {
  switch (l.op) {
    case kNetIncome: {
      // The net incomes of the other periods of a bankruptcy in the year count.
      double bankruptcy = 0;
      // The other periods count only if the third key has text, the year is the current tax year,
      // and month and day are both filled in. With 20000 of net income, 5000 and 3000 from the
      // other periods and 1000 to subtract, the result is 27000; if any test fails it is 19000.
      if (!keyText(l, 2).empty() && static_cast<int>(key(l, 3)) == Engine::currTaxYear && key(l, 4) != 0 &&
          key(l, 5) != 0)
        bankruptcy = key(l, 6) + key(l, 7);
      return result(std::max(0.0, key(l, 0) + bankruptcy - key(l, 1)));
    }
    case kNetTimes:
      // The floor applies before the multiplication: 1000 less 400 at a third key of 0.5 gives
      // 300, and 400 less 1000 gives 0.
      return result(std::max(0.0, key(l, 0) - key(l, 1)) * key(l, 2));
    case kInBand: {
      const double x = key(l, 0);
      // The lower bound is excluded and the upper included, so an amount on the border of two
      // adjoining bands falls in one of them only: with a border at 30000, exactly 30000 belongs
      // to the lower band and 30000.01 to the upper. An end set to kWsNoBound is not compared at
      // all.
      const bool inBand = (l.k == kWsNoBound || x > l.k) && (l.k2 == kWsNoBound || x <= l.k2);
      return inBand ? result(x) : resultText("0");
    }
    case kAboveBand:
      if (key(l, 0) == 0) return resultText("0");
      return result(key(l, 0) - key(l, 1));  // no floor: line 1 lies above the band's start
    case kChartTotal: {
      // The count is needed because the list has two keys or three, depending on line7TestsLine1.
      const std::size_t n = l.keys.size();
      if (key(l, 0) == 0) return resultText("0");
      return result(key(l, n - 2) + key(l, n - 1));
    }
    case kLevyAbove:
      // As in the charts, a row whose band does not hold the income must stay at 0 instead of
      // going negative by the band's lower end.
      if (key(l, 0) == 0) return resultText("0");
      return result(key(l, 0) - l.k);
    case kLevyTotal:
      if (key(l, 0) == 0) return result(0);
      // This equals k plus the smaller of column 3 and k2. With a base of 60, a column 3 of 150
      // and a band maximum of 100, the result is 160, not 210.
      return result(std::min(l.k + key(l, 1), l.k + l.k2));
    default:
      return FamilyCopy::compute(l);
  }
}

// ---- the field table

namespace {

// Names, labels and starting values made from a row; kept for the run.
const char* keep(std::string s) {
  // The field definitions keep bare pointers to these characters. A deque leaves its elements in
  // place when it grows at the end; a vector would move them and leave the pointers of short
  // strings dangling. Nothing is ever removed, so each call adds to memory for the run.
  static std::deque<std::string> texts;
  return texts.emplace_back(std::move(s)).c_str();
}

// An amount as a starting value or in wording: "36969", "299.25", "2.6".
std::string plain(double v) {
  // The four decimals protect the zeros of whole amounts: 36970 becomes "36970.0000", stripping
  // stops at the point, and the point itself goes last, leaving "36970". Digits past the fourth
  // decimal are lost.
  std::string s = formatFixed(v, 4);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}
std::string dollars(double v) {
  const NumberFormatter f;
  // Whole amounts are written without cents, others with two decimals: 36969 has none, 299.25
  // keeps its 25 cents.
  return "$" + f.format(v, v == static_cast<double>(static_cast<long long>(v)) ? 0 : 2);
}
// Takes a fraction, so 0.1 reads "10%". The rounding in plain also hides the noise of the
// multiplication: 0.07 times 100 is slightly above 7 in binary but still reads "7%".
std::string percent(double fraction) { return plain(fraction * 100) + "%"; }

// The pointers are stored as given, so any text put together at run time has to go through keep
// first.
constexpr FieldDef money(const char* name, const char* label, const char* line, int page,
                         const char* start = nullptr) {
  return {name, FT_MONEY, label, line, page, 0, -1, start};
}
constexpr FieldDef rate(const char* name, const char* label, const char* line, int page, int dec,
                        const char* start) {
  return {name, FT_PERCENT, label, line, page, 0, dec, start};
}

const char* bandWording(const WsChart& c, const WsColumn& b) {
  const std::string what = c.amount;
  // The wording follows the test of kInBand: "more than" for the excluded lower bound, "not more
  // than" for the included upper one.
  if (b.above == kWsNoBound) return keep(what + " of " + dollars(b.upTo) + " or less");
  if (b.upTo == kWsNoBound) return keep(what + " of more than " + dollars(b.above));
  return keep(what + " of more than " + dollars(b.above) + " but not more than " + dollars(b.upTo));
}

}  // namespace

// The order of the pushes is the order of the table. Each call stores fresh copies of its texts
// through keep, so the result should be cached, as fieldTable does, and not rebuilt for every
// copy.
std::vector<FieldDef> worksheetFields(const RatesWS& r, std::span<const FieldDef> beforeCharts,
                                      std::span<const FieldDef> afterCharts, Variant v) {
  std::vector<FieldDef> t;
  // The result lines are declared first, the inner lines after them.
  auto inner = [&t](FieldDef d) {
    // The definition arrives by value, so the flag is set on this entry alone. Entries without it
    // are added by add_fields, while the flagged ones may wait until the working lines are first
    // needed.
    d.flags |= FF_INTERNAL;
    t.push_back(d);
  };
  auto always = [&t](FieldDef d) { t.push_back(d); };
  // An unknown code is no error here: the headings then show the code in place of the name.
  const JurisdictionId* j = jurisdictionId(r.code);
  const std::string place = j ? std::string(j->name) : std::string(r.code);
  // The twin keeps one layout: personal amounts, then the supplement and
  // medical expenses, then the dividends and the charts, then the levy.
  const bool twin = v == Variant::MJ;
  const int agePage = twin ? 1 : r.agePage;
  const int suppPage = twin ? 2 : r.suppPage;
  const int suppResultPage = twin ? 2 : r.suppResultPage;
  const int divPage = twin ? 3 : r.divPage;
  // The twin's copies of its section's lines: the first two inner, the last shown.
  auto section = [&](const char* heading, const char* base, const char* first, const char* second,
                     const char* result, int p) {
    // The names built here must match the left column of kSectionCopies, which supplies their
    // values: "line5812" gives line5812_line1 to line5812_line3.
    const std::string b(base);
    inner(headed(heading, innerColumn(money(keep(b + "_line1"), first, "1", p))));
    inner(innerColumn(money(keep(b + "_line2"), second, "2", p)));
    always(outerColumn(money(keep(b + "_line3"), result, "3", p)));
  };

  if (r.ageMax != 0) {
    const int p = agePage;
    inner(headed(keep(place + " age amount (line 5808)"),
                 outerColumn(money("line5808_line1", "Maximum amount", "1", p))));
    inner(innerColumn(money("line5808_line2", "Net income (line 236 of the return)", "2", p)));
    // The start is the full threshold. The line also has a formula that scales the same threshold
    // by "ID+rate", so both must come from the same member of the row.
    inner(innerColumn(money("line5808_line3", "Base amount", "3", p, keep(plain(r.ageThreshold)))));
    inner(innerColumn(money("line5808_line4", "Line 2 minus line 3 (if negative, enter \"0\")", "4", p)));
    inner(innerColumn(rate("line5808_line5", "Reduction rate", "5", p, -1, "15")));
    // line5808_line6_1 carries the product and line5808_line6 copies it, so only the latter bears
    // a line number.
    inner(noRow(money("line5808_line6_1", "Multiply line 4 by line 5", "", p)));
    inner(outerColumn(money("line5808_line6", "Line 4 multiplied by line 5", "6", p)));
    always(outerColumn(
        money("line5808_line7", "Line 1 minus line 6 (if negative, enter \"0\"): enter on line 5808", "7", p)));
    if (twin) {
      section(keep(place + " spouse or common-law partner amount (line 5812)"), "line5812", "Base amount",
              "Spouse's or common-law partner's net income", "Line 1 minus line 2 (if negative, enter \"0\")", p);
      section(keep(place + " amount for an eligible dependant (line 5816)"), "line5816", "Base amount",
              "Dependant's net income", "Line 1 minus line 2 (if negative, enter \"0\")", p);
    }
  }
  if (wsSupplementBase(r) != 0) {
    const int p = suppPage;
    inner(headed(keep(place + " disability amount supplement for a person under 18 (line 5844)"),
                 outerColumn(money("line5844_line1", "Maximum supplement", "1", p))));
    inner(innerColumn(
        money("line5844_line2", "Child care and attendant care expenses claimed for this person", "2", p)));
    inner(innerColumn(money("line5844_line3", "Base amount", "3", p, keep(plain(r.suppThreshold)))));
    inner(noRow(money("line5844_line4_1", "Line 2 minus line 3 (if negative, enter \"0\")", "", p)));
    inner(outerColumn(money("line5844_line4", "Care expenses above the base amount", "4", p)));
    FieldDef result = outerColumn(
        money("line5844_line5", "Line 1 minus line 4 (if negative, enter \"0\"): supplement", "5", suppResultPage));
    // Shown apart from its block: a section of its own.
    if (suppResultPage != p) result = headed(keep(place + " disability amount supplement (line 5844)"), result);
    always(result);
  }
  if (twin)
    section(keep(place + " medical expenses (line 5868)"), "lineME", "Medical expenses (line 5868)",
            "3% of net income, or the jurisdiction's maximum if less", "Line 1 minus line 2 (if negative, enter \"0\")",
            2);

  {
    const auto names = wsDividendNames(r, v);
    std::array<const char*, 8> n;
    // The strings in names die at the end of this block while the table lives on, so the fields
    // need kept copies.
    for (std::size_t i = 0; i < n.size(); ++i) n[i] = keep(names[i]);
    const int p = divPage;
    inner(headed(keep(place + " dividend tax credit: every dividend as an eligible dividend"),
                 innerColumn(money(n[0], "Taxable amount of dividends (line 120 of the return)", "1", p))));
    always(outerColumn(money(n[1], keep("Multiply line 1 by " + percent(r.divSimple)), "2", p)));
    inner(headed(keep(place + " dividend tax credit: eligible and other than eligible dividends"),
                 innerColumn(money(n[2], "Taxable amount of all dividends, when line 180 of the return is not zero",
                                   "1", p))));
    inner(innerColumn(money(n[3], "Taxable amount of dividends other than eligible dividends (line 180)", "2", p)));
    inner(innerColumn(money(n[4], "Line 1 minus line 2: eligible dividends", "3", p)));
    inner(outerColumn(money(n[5], keep("Multiply line 2 by " + percent(r.divOther)), "4", p)));
    inner(outerColumn(money(n[6], keep("Multiply line 3 by " + percent(r.divEligible)), "5", p)));
    always(outerColumn(money(n[7], "Line 4 plus line 5: dividend tax credit", "6", p)));
  }

  for (const FieldDef& d : beforeCharts) t.push_back(d);

  for (int k = 0; static_cast<std::size_t>(k) < r.charts.size(); ++k) {
    const WsChart& c = r.charts[static_cast<std::size_t>(k)];
    if (wsChartField(r, k, 1, 1, v).empty()) continue;
    const int page = twin ? 3 : c.page;
    // Line by line across the columns, so that a line's boxes share a row.
    for (int line = 1; line <= 7; ++line) {
      for (int col = 1; col <= c.columns; ++col) {
        const WsColumn& b = c.col[static_cast<std::size_t>(col - 1)];
        const char* name = keep(wsChartField(r, k, col, line, v));
        const char* no = keep(std::to_string(line));
        FieldDef d;
        switch (line) {
          case 1:
            d = money(name, bandWording(c, b), no, page);
            break;
          case 2:
            d = money(name, "Base of the band", no, page, keep(plain(b.start)));
            break;
          case 3:
            d = money(name, "Line 1 minus line 2", no, page);
            break;
          case 4:
            // A chart's rate is already in percent and goes in unscaled, unlike the levy and
            // dividend rates, which are fractions.
            d = rate(name, "Rate", no, page, b.rateDec, keep(plain(b.rate)));
            break;
          case 5:
            d = money(name, "Multiply line 3 by line 4", no, page);
            break;
          case 6:
            d = money(name, "Credit of the lower bands", no, page, keep(plain(b.lower)));
            break;
          default:
            d = money(name, "Line 5 plus line 6", no, page);
            break;
        }
        d.column = FC_OUTER;
        // Only the first box of the chart carries the heading, since the loop comes back here for
        // every line and column.
        if (line == 1 && col == 1) d = headed(c.heading, d);
        if (line == 7)
          always(d);
        else
          inner(d);
      }
    }
  }

  for (const FieldDef& d : afterCharts) t.push_back(d);

  // buildLines makes no formulas for these. The row itself decides which are inner and which are
  // always present.
  for (const WsSpare& s : twin ? r.mjSpares : r.spares) {
    FieldDef d = innerColumn(money(s.name, s.label, s.line, s.page));
    if (s.heading) d = headed(s.heading, d);
    if (s.always)
      always(d);
    else
      inner(d);
  }

  if (const ClosingNL* levy = twin ? levyOf(r) : nullptr) {
    const int p = r.mjLevy->page;
    inner(headed(r.mjLevy->heading, innerColumn(money(keep(std::string(r.mjLevy->prefix) + "_line1"),
                                                      "Taxable income (line 260 of the return)", "1", p))));
    // Row by row, so that a row's boxes share a line of the page.
    for (int row = 1; static_cast<std::size_t>(row) <= levy->levy.size(); ++row) {
      const Band428& b = levy->levy[static_cast<std::size_t>(row - 1)];
      // A high of 0 marks the open last band, the same reading that buildLines turns into
      // kWsNoBound.
      const std::string band = b.high == 0 ? "more than " + dollars(b.low)
                                           : "more than " + dollars(b.low) + " but not more than " + dollars(b.high);
      const char* no = keep(std::to_string(row));
      auto cell = [&](int col) { return keep(wsLevyField(r, col, row)); };
      inner(outerColumn(money(cell(1), keep("Taxable income of " + band), no, p)));
      inner(outerColumn(money(cell(2), keep("Column 1 minus " + dollars(b.low)), no, p)));
      inner(outerColumn(money(cell(3), keep("Column 2 multiplied by " + percent(levy->levyRate)), no, p)));
      // The limit in the label is the cap that kLevyTotal applies: the base plus the most a band
      // adds.
      always(outerColumn(
          money(cell(4), keep(dollars(b.base) + " plus column 3, not more than " + dollars(b.base + levy->levyBandMax)),
                no, p)));
    }
  }
  // This runs last so that it reaches every block, including the rows a caller passed in. Names
  // are compared by their text, and one that matches no field has no effect.
  if (twin)
    for (FieldDef& d : t)
      for (std::string_view name : r.mjAlways)
        if (name == d.name) d.flags &= ~FF_INTERNAL;
  return t;
}

// ---- the worksheets with nothing of their own

std::span<const FieldDef> Worksheet::fieldTable() const {
  const Variant v = variant_;
  const RatesWS& r = r_;
  // The table is kept per code and variant, and the span returned points into it. No extra rows
  // are passed, so a copy class with rows of its own has to override this method.
  return perCodeAndVariant<std::vector<FieldDef>>(r.code, v, [&] { return worksheetFields(r, {}, {}, v); });
}

namespace {
std::unique_ptr<FormData> makeWorksheet(FormBase& type) { return std::make_unique<Worksheet>(type); }
}  // namespace

std::unique_ptr<FormBase> makeWorksheetType(Taxpayer& t, std::string_view name, std::string_view number) {
  // The first two characters of the name must be a code that has a worksheet row, because the
  // constructor dereferences the lookup at once. No own lines are given, so wsLines returns the
  // shared ones alone.
  return std::make_unique<WorksheetType>(t, name, number, &makeWorksheet);
}

namespace {

// The variable exists only for its initializer, which registers the factories during static
// initialization. Rows marked ownFile are left out so that this general factory does not take the
// place of their own.
[[maybe_unused]] const bool kRegistered = [] {
  for (const RatesWS& r : kRatesWS)
    if (!r.ownFile) registerFormType(familyForm(r.code, Family::Worksheet), &makeWorksheetType);
  return true;
}();

}  // namespace
}  // namespace qbl
