// The blocks every jurisdiction's worksheet computes the same way, from its
// row, and the worksheets that have nothing of their own.
#include "forms/provincial/worksheet.h"

#include <deque>
#include <map>

#include "engine/numtext.h"
#include "engine/jurisdiction.h"

namespace qbl {

std::string wsChartField(const RatesWS& r, int chart, int col, int line) {
  if (chart < 0 || static_cast<std::size_t>(chart) >= r.charts.size()) return {};
  const WsChart& c = r.charts[static_cast<std::size_t>(chart)];
  if (col < 1 || col > c.columns) return {};
  const std::string tail = "_line" + std::to_string(line);
  return c.columns == 1 ? c.prefix + tail : c.prefix + ("_col" + std::to_string(col)) + tail;
}

// ---- calculations

void Worksheet::line5808_line1_cal() {
  if (fv("line301_line1", "WS") == 0) return resultText("0");
  result(r_.ageMax * idRate());
}

void Worksheet::line5808_line2_cal() {
  // The net incomes of the other periods of a bankruptcy in the year count.
  double bankruptcy = 0;
  if (!ftext("preBankrupt", "APPENDIX").empty() &&
      static_cast<int>(fv("bankrupt_year", "APPENDIX")) == Engine::currTaxYear &&
      fv("bankrupt_month", "APPENDIX") != 0 && fv("bankrupt_day", "APPENDIX") != 0)
    bankruptcy = fv("inBankruptcyNetIncome", "APPENDIX") + fv("postBankruptcyNetIncome", "APPENDIX");
  result(std::max(0.0, fv("line236", "T1") + bankruptcy - fv("line5230", "S3")));
}

void Worksheet::init_value() {
  for (const FieldDef& d : fieldTable()) {
    if (!d.start) continue;
    FieldData* f = fieldDatas.find(d.name);
    if (f && f->isComputed() && f->value.empty()) f->setFieldValue(d.start);
  }
}

void Worksheet::line5844_line1_cal() {
  if (fv("line316_line1", "WS") == 0) return resultText("0");
  result(r_.suppBase * idRate());
}

void Worksheet::dividend(int step) {
  const auto& n = r_.divNames;
  switch (step) {
    case 0:
      return result(fv("line120", "T1"));
    case 1:
      return result(fv(n[0]) * r_.divSimple);
    case 2:
      if (fv("line180", "T1") == 0) return resultText("0");
      return result(fv("line120", "T1"));
    case 3:
      return result(fv("line180", "T1"));
    case 4:
      return result(std::max(0.0, fv(n[2]) - fv(n[3])));
    case 5:
      return result(fv(n[3]) * r_.divOther);
    case 6:
      return result(fv(n[4]) * r_.divEligible);
    default:
      return result(fv(n[5]) + fv(n[6]));
  }
}

void Worksheet::chartLine(int chart, int col, int line) {
  const WsChart& c = r_.charts[static_cast<std::size_t>(chart)];
  const WsColumn& band = c.col[static_cast<std::size_t>(col - 1)];
  auto at = [&](int l) { return fv(wsChartField(r_, chart, col, l)); };
  switch (line) {
    case 1: {
      const double x = key(c.source);
      const bool inBand = (band.above == kWsNoBound || x > band.above) && (band.upTo == kWsNoBound || x <= band.upTo);
      return inBand ? result(x) : resultText("0");
    }
    case 3:
      if (at(1) == 0) return resultText("0");
      return result(at(1) - at(2));  // no floor: line 1 lies above the band's start
    case 5:
      return result(at(3) * at(4));
    default:
      if (at(c.line7TestsLine1 ? 1 : 5) == 0) return resultText("0");
      return result(at(5) + at(6));
  }
}

// ---- links

void declareWorksheet(FormBase& t, const RatesWS& r) {
  constexpr std::string_view kRate = "ID+rate";
  if (r.ageMax != 0) {
    t.links("line5808_line1", {"WS+line301_line1", kRate});
    t.links("line5808_line2",
            {"T1+line236", "S3+line5230", "APPENDIX+preBankrupt", "APPENDIX+bankrupt_year", "APPENDIX+bankrupt_month",
             "APPENDIX+bankrupt_day", "APPENDIX+inBankruptcyNetIncome", "APPENDIX+postBankruptcyNetIncome"});
    t.links("line5808_line3", {kRate});
    t.links("line5808_line4", {"line5808_line2", "line5808_line3"});
    t.links("line5808_line6_1", {"line5808_line4", "line5808_line5"});
    t.links("line5808_line6", {"line5808_line6_1"});
    t.links("line5808_line7", {"line5808_line1", "line5808_line6", "APPENDIX+bankruptRate"});
  }
  if (r.suppBase != 0) {
    t.links("line5844_line1", {"WS+line316_line1", kRate});
    t.links("line5844_line2", {"WS+line316_line2"});
    t.links("line5844_line3", {kRate});
    t.links("line5844_line4_1", {"line5844_line2", "line5844_line3"});
    t.links("line5844_line4", {"line5844_line4_1"});
    t.links("line5844_line5", {"line5844_line1", "line5844_line4"});
  }
  const auto& n = r.divNames;
  t.links(n[0], {"T1+line120"});
  t.links(n[1], {n[0]});
  t.links(n[2], {"T1+line180", "T1+line120"});
  t.links(n[3], {"T1+line180"});
  t.links(n[4], {n[2], n[3]});
  t.links(n[5], {n[3]});
  t.links(n[6], {n[4]});
  t.links(n[7], {n[5], n[6]});
  for (int k = 0; static_cast<std::size_t>(k) < r.charts.size(); ++k) {
    const WsChart& c = r.charts[static_cast<std::size_t>(k)];
    for (int col = 1; col <= c.columns; ++col) {
      auto f = [&](int line) { return wsChartField(r, k, col, line); };
      t.links(f(1), {c.source});
      t.links(f(3), {f(1), f(2)});
      t.links(f(5), {f(3), f(4)});
      if (c.line7TestsLine1) t.links(f(7), {f(1)});
      t.links(f(7), {f(5), f(6)});
    }
  }
}

// ---- the field table

namespace {

// Names, labels and starting values made from a row; kept for the run.
const char* keep(std::string s) {
  static std::deque<std::string> texts;
  return texts.emplace_back(std::move(s)).c_str();
}

// An amount as a starting value or in wording: "36969", "299.25", "2.6".
std::string plain(double v) {
  std::string s = formatFixed(v, 4);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}
std::string dollars(double v) {
  const NumberFormatter f;
  return "$" + f.format(v, v == static_cast<double>(static_cast<long long>(v)) ? 0 : 2);
}
std::string percent(double fraction) { return plain(fraction * 100) + "%"; }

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
  if (b.above == kWsNoBound) return keep(what + " of " + dollars(b.upTo) + " or less");
  if (b.upTo == kWsNoBound) return keep(what + " of more than " + dollars(b.above));
  return keep(what + " of more than " + dollars(b.above) + " but not more than " + dollars(b.upTo));
}

}  // namespace

std::vector<FieldDef> worksheetFields(const RatesWS& r, std::span<const FieldDef> beforeCharts,
                                      std::span<const FieldDef> afterCharts) {
  std::vector<FieldDef> t;
  // The result lines are declared first, the inner lines after them.
  auto inner = [&t](FieldDef d) {
    d.flags |= FF_INTERNAL;
    t.push_back(d);
  };
  auto always = [&t](FieldDef d) { t.push_back(d); };
  const JurisdictionId* j = jurisdictionId(r.code);
  const std::string place = j ? std::string(j->name) : std::string(r.code);

  if (r.ageMax != 0) {
    const int p = r.agePage;
    inner(headed(keep(place + " age amount (line 5808)"),
                 outerColumn(money("line5808_line1", "Maximum amount", "1", p))));
    inner(innerColumn(money("line5808_line2", "Net income (line 236 of the return)", "2", p)));
    inner(innerColumn(money("line5808_line3", "Base amount", "3", p, keep(plain(r.ageThreshold)))));
    inner(innerColumn(money("line5808_line4", "Line 2 minus line 3 (if negative, enter \"0\")", "4", p)));
    inner(innerColumn(rate("line5808_line5", "Reduction rate", "5", p, -1, "15")));
    inner(noRow(money("line5808_line6_1", "Multiply line 4 by line 5", "", p)));
    inner(outerColumn(money("line5808_line6", "Line 4 multiplied by line 5", "6", p)));
    always(outerColumn(
        money("line5808_line7", "Line 1 minus line 6 (if negative, enter \"0\"): enter on line 5808", "7", p)));
  }
  if (r.suppBase != 0) {
    const int p = r.suppPage;
    inner(headed(keep(place + " disability amount supplement for a person under 18 (line 5844)"),
                 outerColumn(money("line5844_line1", "Maximum supplement", "1", p))));
    inner(innerColumn(
        money("line5844_line2", "Child care and attendant care expenses claimed for this person", "2", p)));
    inner(innerColumn(money("line5844_line3", "Base amount", "3", p, keep(plain(r.suppThreshold)))));
    inner(noRow(money("line5844_line4_1", "Line 2 minus line 3 (if negative, enter \"0\")", "", p)));
    inner(outerColumn(money("line5844_line4", "Care expenses above the base amount", "4", p)));
    FieldDef result = outerColumn(
        money("line5844_line5", "Line 1 minus line 4 (if negative, enter \"0\"): supplement", "5", r.suppResultPage));
    // Shown apart from its block: a section of its own.
    if (r.suppResultPage != p) result = headed(keep(place + " disability amount supplement (line 5844)"), result);
    always(result);
  }

  {
    const auto& n = r.divNames;
    const int p = r.divPage;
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
    // Line by line across the columns, so that a line's boxes share a row.
    for (int line = 1; line <= 7; ++line) {
      for (int col = 1; col <= c.columns; ++col) {
        const WsColumn& b = c.col[static_cast<std::size_t>(col - 1)];
        const char* name = keep(wsChartField(r, k, col, line));
        const char* no = keep(std::to_string(line));
        FieldDef d;
        switch (line) {
          case 1:
            d = money(name, bandWording(c, b), no, c.page);
            break;
          case 2:
            d = money(name, "Base of the band", no, c.page, keep(plain(b.start)));
            break;
          case 3:
            d = money(name, "Line 1 minus line 2", no, c.page);
            break;
          case 4:
            d = rate(name, "Rate", no, c.page, b.rateDec, keep(plain(b.rate)));
            break;
          case 5:
            d = money(name, "Multiply line 3 by line 4", no, c.page);
            break;
          case 6:
            d = money(name, "Credit of the lower bands", no, c.page, keep(plain(b.lower)));
            break;
          default:
            d = money(name, "Line 5 plus line 6", no, c.page);
            break;
        }
        d.column = FC_OUTER;
        if (line == 1 && col == 1) d = headed(c.heading, d);
        if (line == 7)
          always(d);
        else
          inner(d);
      }
    }
  }

  for (const FieldDef& d : afterCharts) t.push_back(d);

  for (const WsSpare& s : r.spares) {
    FieldDef d = innerColumn(money(s.name, s.label, s.line, s.page));
    if (s.heading) d = headed(s.heading, d);
    if (s.always)
      always(d);
    else
      inner(d);
  }
  return t;
}

// ---- the worksheets with nothing of their own

std::span<const FieldDef> Worksheet::fieldTable() const {
  static std::map<std::string_view, std::vector<FieldDef>> tables;
  auto it = tables.find(r_.code);
  if (it == tables.end()) it = tables.emplace(r_.code, worksheetFields(r_)).first;
  return it->second;
}

const CalcTable& Worksheet::calcTable() const {
  static std::map<std::string_view, CalcTable> tables;
  auto it = tables.find(r_.code);
  if (it == tables.end()) it = tables.emplace(r_.code, worksheetCalcTable(r_)).first;
  return it->second;
}

namespace {

std::unique_ptr<FormData> makeWorksheet(FormBase& type, const RatesWS& r) {
  return std::make_unique<Worksheet>(type, r);
}

std::unique_ptr<FormBase> makeWorksheetType(Taxpayer& t, std::string_view name, std::string_view number) {
  return std::make_unique<WorksheetType>(t, name, number, *ratesWS(name), &makeWorksheet);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const RatesWS& r : kRatesWS)
    if (!r.ownFile) registerFormType(r.form, &makeWorksheetType);
  return true;
}();

}  // namespace
}  // namespace qbl
