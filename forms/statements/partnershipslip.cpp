/*
 * Computes the fields of the partnership forms and answers named questions about a copy. With
 * coded rows, a changed row reaches trigger_cal, which rebuilds the country buckets and the
 * numbered boxes; the lines, totals and credit splits then read those boxes. Otherwise the boxes
 * are entered, and trigger2_cal files three amounts under one country number. declareLinks says
 * which field feeds which, and calcTable says which method computes it, so a new calculated field
 * needs both. The accessors at the end read the boxes without changing them.
 */
#include "forms/statements/partnershipslip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/characters.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"

namespace qbl {

namespace {

// Entry k belongs to kinds[k] of the layout and to kindLine(k). The three orders must stay the
// same, or a line would be linked to another kind's boxes.
constexpr const char* kLines[] = {"line162", "line164", "line166", "line168", "line170"};

// The boxes the slip's rows rebuild, by number ranges.
constexpr std::pair<int, int> kAmountRanges[] = {{101, 114}, {116, 137}, {142, 146}, {149, 177},
                                                 {179, 188}, {190, 204}, {206, 216}, {220, 225}};
// A box's position here is also its slot in the texts array of trigger_cal. Box 189 among them
// holds the credit code that splitLine reads.
constexpr const char* kTextBoxes[] = {"115", "138", "139", "140", "141", "147", "189"};

// The ranges include both ends and give 112 numbers, built once. A number's position is its index
// in the amounts and hit arrays of trigger_cal, so both must be sized from this list.
const std::vector<std::string>& amountBoxNumbers() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out;
    for (const auto& [from, to] : kAmountRanges)
      for (int n = from; n <= to; ++n) out.push_back(std::to_string(n));
    return out;
  }();
  return all;
}

// Rows count from 1. Amount row 3 gives "add_box3_num", and the value of text row 2 is plain
// "other_box2", with no suffix.
std::string rowField(const char* prefix, int row, const char* suffix) {
  return prefix + std::to_string(row) + suffix;
}
std::string amountNum(int row) { return rowField("add_box", row, "_num"); }
std::string amountCode(int row) { return rowField("add_box", row, "_code"); }
std::string amountValue(int row) { return rowField("add_box", row, "_amount"); }
std::string textNum(int row) { return rowField("other_box", row, "_num"); }
std::string textCode(int row) { return rowField("other_box", row, "_code"); }
std::string textValue(int row) { return rowField("other_box", row, ""); }
// The family is an index into kBuckets, so family 2 with country 3 gives "busi431_country3".
std::string bucket(std::size_t family, int country) {
  return partnership::kBuckets[family] + std::to_string(country);
}

// Changes the ASCII letters a to z and leaves other bytes as they are, whatever the locale.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Codes of Canada and its jurisdictions: their amounts are not foreign.
bool domesticCode(const std::string& code) {
  // The comparison is exact and in capitals, so callers pass the code through upper() first. An
  // empty code would count as foreign here; callers rule it out themselves.
  static constexpr std::string_view kCodes[] = {"CAD", "AB", "BC", "MB", "NB", "NL", "NS",
                                                "NT",  "NU", "ON", "QC", "PE", "SK", "YT"};
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

// The bucket family a row's box number feeds, or none.
int familyOf(const std::string& number) {
  // The result indexes kBuckets, the bucket arrays of trigger_cal and, by the same order, the
  // amounts of trigger2_cal.
  if (number == "171") return 0;
  if (number == "135") return 1;
  if (number == "172") return 2;
  return -1;
}

// The credit-type splits of boxes 186 and 187 by the code in box 189.
struct Split {
  const char* field;
  const char* box;
  const char* code;  // "" : no code entered
  double factor;
};
// The row number is the template argument given to splitMethod in calcTable. A row inserted in the
// middle would shift the later ones onto other fields unless the table is renumbered too.
constexpr Split kSplits[] = {
    {"box186_0", "box186", "", 1},      {"box186_4B", "box186", "4B", 1},   {"box186_5", "box186", "5", 0.05},
    {"box186_6", "box186", "6", 0.10},  {"box186_7", "box186", "7", 0.25},  {"box186_12", "box186", "12", 0.10},
    {"box187_0", "box187", "", 1},      {"box187_4B", "box187", "4B", 1},   {"box187_5", "box187", "5", 0.05},
    {"box187_6", "box187", "6", 0.10},  {"box187_7", "box187", "7", 0.25},  {"box187_12", "box187", "12", 0.10},
};

template <std::size_t I>
void splitMethod(FormData& f) {
  // A table entry's function receives just the form copy, so the split's row number has to be part
  // of its type. The cast holds because calcTable belongs to PartnershipSlip.
  static_cast<PartnershipSlip&>(f).splitLine(I);
}

// Every box whose non-zero value marks the form's income, in the order the
// business code tests them, with the code each gives.
struct CodedBox {
  const char* box;
  const char* code;
};
// The order decides the business code when several boxes are filled, as the first non-zero one
// wins. An amount in kinds[3].extra gives "05" even when kinds[0].income is filled too.
std::array<CodedBox, 9> codedBoxes(const PartnershipBoxes& b) {
  return {{{b.rental[0], "01"},
           {b.rental[1], "01"},
           {b.kinds[3].extra, "05"},
           {b.kinds[0].income, "02"},
           {b.kinds[1].income, "03"},
           {b.kinds[2].income, "02"},
           {b.kinds[3].income, "05"},
           {b.kinds[4].income, "04"},
           {b.kinds[4].extra, "04"}}};
}

}  // namespace

// ---------------------------------------------------------------- rows

namespace partnership {

// Takes the number without "box": "116" is found, while "115" is a text box and "178" falls in a
// gap between two ranges.
bool rebuiltAmountBox(std::string_view number) {
  const auto& all = amountBoxNumbers();
  return std::find(all.begin(), all.end(), number) != all.end();
}

bool rebuiltTextBox(std::string_view number) {
  return std::find(std::begin(kTextBoxes), std::end(kTextBoxes), number) != std::end(kTextBoxes);
}

std::optional<RowTarget> rowFor(const FormData& copy, std::string_view box) {
  const auto* slip = dynamic_cast<const PartnershipSlip*>(&copy);
  // A layout without coded rows has nothing to redirect, so data for its boxes gets no row target
  // from here.
  if (!slip || !slip->boxes().codedRows || !box.starts_with("box")) return std::nullopt;
  const std::string number(box.substr(3));
  const bool text = rebuiltTextBox(number);
  if (!text && !rebuiltAmountBox(number)) return std::nullopt;
  const int rows = text ? kTextRows : kAmountRows;
  auto numOf = [&](int r) { return text ? textNum(r) : amountNum(r); };
  auto valueOf = [&](int r) { return text ? textValue(r) : amountValue(r); };
  auto numText = [&](int r) {
    const FieldData* f = copy.field(numOf(r));
    return f ? f->value : std::string();
  };
  // The search for the same number must finish before a blank row is taken. Otherwise a blank row
  // 1 would win over a row 2 that already names the box, and trigger_cal would add the two rows
  // together.
  for (int r = 1; r <= rows; ++r)
    if (numText(r) == number) return RowTarget{numOf(r), valueOf(r), text};
  for (int r = 1; r <= rows; ++r)
    if (numText(r).empty()) return RowTarget{numOf(r), valueOf(r), text};
  // The rows are full and none names this box, so there is no place for the amount and the caller
  // has to deal with that.
  return std::nullopt;
}

}  // namespace partnership

// ---------------------------------------------------------------- amounts for the return

void PartnershipSlip::line160_cal() {
  // The gross shows only when one of the two rental boxes is non-zero; a gross entered alone
  // leaves the line at 0. A loss counts as non-zero.
  const PartnershipBoxes& b = boxes();
  if (fv(b.rental[0]) != 0 || fv(b.rental[1]) != 0)
    result(fv(b.rentalGross));
  else
    resultText("0");
}

void PartnershipSlip::kindLine(std::size_t k) {
  const PartnershipBoxes& b = boxes();
  // Earlier kinds are tested by their income box alone. With kinds[0].income 0 and kinds[1].income
  // 500, kindLine(1) gives the gross of kind 1 and kindLine(2) stops here with 0.
  for (std::size_t i = 0; i < k; ++i)
    if (fv(b.kinds[i].income) != 0) {
      resultText("0");
      return;
    }
  const PartnershipBoxes::Kind& kind = b.kinds[k];
  if (fv(kind.income) != 0 || (kind.extra && fv(kind.extra) != 0))
    result(fv(kind.gross));
  else
    resultText("0");
}

// Losses reduce this total and the extra boxes stay out of it. Incomes of 5000 and -2000 give 3000
// here, but 5000 in only_income_cal.
void PartnershipSlip::earnedIncome_cal() {
  double v = 0;
  for (const PartnershipBoxes::Kind& kind : boxes().kinds) v += fv(kind.income);
  result(v);
}

void PartnershipSlip::only_income_cal() {
  // Any text in this field sets the whole total to 0, whatever the boxes hold.
  if (!ftext("communalOrg").empty()) return resultText("0");
  double v = 0;
  for (const PartnershipBoxes::Kind& kind : boxes().kinds) {
    // Each box is floored at 0 by itself before adding, so a loss in one kind cannot eat into the
    // income of another.
    v += std::max(0.0, fv(kind.income));
    if (kind.extra) v += std::max(0.0, fv(kind.extra));
  }
  result(v);
}

// The mark is "1" or blank, never "0". One non-zero box is enough, and amounts that cancel each
// other still set it.
void PartnershipSlip::netfile_cal() {
  for (const CodedBox& c : codedBoxes(boxes()))
    if (fv(c.box) != 0) return resultText("1");
  resultText("");
}

void PartnershipSlip::splitLine(std::size_t i) {
  const Split& s = kSplits[i];
  const std::string code = ftext("box189");
  // The row without a code matches a blank box 189 and nothing else; the others match in either
  // case, so "4b" finds "4B". With 2000 in box 187 and code 7, box187_7 becomes 500 and the other
  // box 187 splits 0. A code in no row leaves every split at 0.
  const bool match = *s.code == '\0' ? code.empty() : upper(code) == s.code;
  if (!match) return resultText("0");
  result(fv(s.box) * s.factor);
}

// ---------------------------------------------------------------- the slip's rows

void PartnershipSlip::trigger_cal() {
  // The results are rebuilt from nothing on each run, so a box whose row was cleared falls back to
  // "0" or blank. Sums are gathered first and written at the end, after the last row has been
  // read.
  const auto& numbers = amountBoxNumbers();
  std::vector<double> amounts(numbers.size(), 0);
  std::vector<bool> hit(numbers.size(), false);
  std::array<std::string, std::size(kTextBoxes)> texts{};

  // Rows naming the same box add up, in row order. A number naming any other
  // field adds nothing: only the boxes rebuilt here start over each time.
  for (int r = 1; r <= partnership::kAmountRows; ++r) {
    const std::string number = ftext(amountNum(r));
    if (number.empty()) continue;
    const auto at = std::find(numbers.begin(), numbers.end(), number);
    if (at == numbers.end()) continue;
    const auto k = static_cast<std::size_t>(at - numbers.begin());
    amounts[k] += fv(amountValue(r));
    // Marks that a row names the box, even if its amount is 0, so that the write below can tell a
    // computed sum from a box no row mentions.
    hit[k] = true;
  }
  for (int r = 1; r <= partnership::kTextRows; ++r) {
    const std::string number = ftext(textNum(r));
    const auto at = std::find(std::begin(kTextBoxes), std::end(kTextBoxes), number);
    if (number.empty() || at == std::end(kTextBoxes)) continue;
    // Several rows for one text box are joined in row order with nothing between them: "A" and "B"
    // give "AB".
    texts[static_cast<std::size_t>(at - std::begin(kTextBoxes))] += ftext(textValue(r));
  }

  // Foreign amounts by country: numbers 1 to 3 follow the slip's country
  // codes, 0 takes any other foreign code. Canadian codes are not foreign.
  std::array<std::string, 4> countries{};
  // Slot 0 stays empty because it stands for the remaining foreign codes, which is why the
  // comparison below starts at 1.
  for (int j = 1; j <= 3; ++j) countries[static_cast<std::size_t>(j)] = upper(ftext(rowField("foreign_country_code", j, "")));
  double buckets[3][4] = {};
  for (int r = 1; r <= partnership::kAmountRows; ++r) {
    const std::string code = upper(ftext(amountCode(r)));
    const int family = familyOf(ftext(amountNum(r)));
    // A row without a code, or with a Canadian one, still counts in its box through the first
    // loop; it just enters no country bucket.
    if (code.empty() || family < 0 || domesticCode(code)) continue;
    const double amount = fv(amountValue(r));
    bool matched = false;
    for (int j = 1; j <= 3; ++j)
      if (countries[static_cast<std::size_t>(j)] == code) {
        buckets[family][j] += amount;
        matched = true;
      }
    // If the slip names USA and GBR and a row for box 172 carries 300 with code FRA, the 300 goes
    // to busi431_country0.
    if (!matched) buckets[family][0] += amount;
  }

  // Each result is written once, through the box's own store, so its readers follow.
  auto write = [&](const std::string& name, const std::string& text) {
    // A field that is absent or already holds the text is left alone, so an edit in one row does
    // not set off the readers of every rebuilt box.
    if (FieldData* f = field(name); f && f->value != text) f->setFieldValue(text);
  };
  for (std::size_t k = 0; k < numbers.size(); ++k) write("box" + numbers[k], hit[k] ? formatF(amounts[k]) : "0");
  for (std::size_t k = 0; k < texts.size(); ++k) write(std::string("box") + kTextBoxes[k], texts[k]);
  for (std::size_t family = 0; family < 3; ++family)
    for (int country = 0; country < 4; ++country) {
      const double v = buckets[family][country];
      write(bucket(family, country), v == 0 ? "0" : formatF(v));
    }
}

void PartnershipSlip::trigger2_cal() {
  // Listed in the order of kBuckets, since the same index picks both the amount and its buckets.
  static constexpr const char* kAmounts[] = {"nonBusi431", "nonBusi433", "busi431"};
  // The fraction is cut off so that the comparison with a whole k can succeed. A number outside 0
  // to 4 matches no bucket and leaves all of them at 0.
  const double country = std::trunc(fv("foreign_country"));
  for (std::size_t family = 0; family < 3; ++family)
    for (int k = 0; k < partnership::kCountries; ++k) {
      // The buckets that do not match are written as well. When the country number goes from 1 to
      // 3, this clears bucket 1, which would otherwise keep the amount beside bucket 3.
      const double v = k == country ? fv(kAmounts[family]) : 0;
      if (FieldData* f = field(bucket(family, k))) f->setFieldValue(v == 0 ? "0" : formatF(v));
    }
}

// ---------------------------------------------------------------- entries

void PartnershipSlip::Form_Change(FieldData& f) {
  optionBox("accounting_method_cash", "accounting_method_accrual", f);
  const std::string& name = f.fieldName;
  // Without coded rows the country number is the one further entry to comment on; the checks below
  // concern row fields.
  if (!boxes().codedRows) {
    if (name == "foreign_country" && f.numValue != 0)
      eng().MsgBox("Don't designate foreign country if you only have foreign income from one country.");
    return;
  }
  const bool amountRow = name.starts_with("add_box");
  // The code is put in capitals for the test, so "on" passes silently while "usa" brings the
  // message. Clearing the code says nothing.
  if (amountRow && name.ends_with("_code") && !f.value.empty() && !domesticCode(upper(f.value)))
    eng().MsgBox(
        "If you have foreign income from more than one country, assign the code a foreign country number (at "
        "bottom of the form).");
  if (amountRow && name.ends_with("_num") && (f.value == "186" || f.value == "187"))
    eng().MsgBox("Please add form T2038(IND) to claim Investment Tax Credit.");
}

void PartnershipSlip::add_netfile_fields() {
  fieldCount = 0;
  add_netfile_field("8299", "$", "$line8299");
  add_netfile_field("9659", "$", "$line9659");
  add_netfile_field("9946", "$", "$line9946");
}

// ---------------------------------------------------------------- links

void PartnershipSlip::declareLinks(FormBase& f, const PartnershipBoxes& b) {
  // The links must name whatever the matching method reads: a box left out here would not bring
  // about a new result when it changes.
  f.links("line160", {b.rental[0], b.rental[1], b.rentalGross});
  for (std::size_t k = 0; k < b.kinds.size(); ++k) {
    // kindLine gives 0 once an earlier kind has income, so line k also depends on the income boxes
    // before its own.
    for (std::size_t i = 0; i < k; ++i) f.add_field_src(kLines[k], b.kinds[i].income);
    f.add_field_src(kLines[k], b.kinds[k].income);
    if (b.kinds[k].extra) f.add_field_src(kLines[k], b.kinds[k].extra);
    f.add_field_src(kLines[k], b.kinds[k].gross);
  }
  for (const PartnershipBoxes::Kind& kind : b.kinds) {
    f.add_field_src("earnedIncome", kind.income);
    f.add_field_src("only_income", kind.income);
    if (kind.extra) f.add_field_src("only_income", kind.extra);
  }
  f.add_field_src("only_income", "communalOrg");
  for (const CodedBox& c : codedBoxes(b)) f.add_field_src("netfile", c.box);
  f.add_field_src(b.sinBox, "SIN", "ID");

  if (!b.codedRows) {
    // A change of the gross box recomputes the mark too (same result).
    f.add_field_src("netfile", "box34");
    // Changes travel in steps here: box81 feeds nonBusi431, that feeds trigger2, and the buckets
    // follow trigger2.
    f.add_field_src("nonBusi431", "box81");
    f.add_field_src("nonBusi433", "box55");
    f.add_field_src("busi431", "box82");
    f.links("trigger2", {"foreign_country", "nonBusi431", "nonBusi433", "busi431"});
    for (std::size_t family = 0; family < 3; ++family)
      for (int k = 0; k < partnership::kCountries; ++k) f.add_field_src(bucket(family, k), "trigger2");
    return;
  }
  f.links("partnership_address", {"partnership_address1", "partnership_address2"});
  // Box 189 is itself rebuilt from the text rows, so a new credit code passes through trigger and
  // then box189 before it reaches the splits.
  for (const Split& s : kSplits) f.links(s.field, {"box189", s.box});
  for (int r = 1; r <= partnership::kAmountRows; ++r)
    f.links("trigger", {amountNum(r), amountCode(r), amountValue(r)});
  for (int r = 1; r <= partnership::kTextRows; ++r) f.links("trigger", {textNum(r), textCode(r), textValue(r)});
  for (int j = 1; j <= 3; ++j) f.add_field_src("trigger", rowField("foreign_country_code", j, ""));
  // The rebuilt boxes and the buckets read the trigger: calculated, shown read-only.
  for (const std::string& n : amountBoxNumbers()) f.add_field_src("box" + n, "trigger");
  for (const char* n : kTextBoxes) f.add_field_src(std::string("box") + n, "trigger");
  for (std::size_t family = 0; family < 3; ++family)
    for (int k = 0; k < partnership::kCountries; ++k) f.add_field_src(bucket(family, k), "trigger");
}

const CalcTable& PartnershipSlip::calcTable() const {
  using P = PartnershipSlip;
  // An entry's name is the calculated field plus "_cal". The two SIN boxes share one method
  // because layouts differ in sinBox. The numbers given to splitMethod are kSplits rows: 0 to 5
  // for box 186 and 6 to 11 for box 187.
  static const CalcTable t = {
      CALC(P, line160), CALC(P, line162), CALC(P, line164), CALC(P, line166), CALC(P, line168), CALC(P, line170),
      CALC(P, earnedIncome), CALC(P, only_income), CALC(P, netfile), CALC(P, partnership_address),
      CALC(P, trigger), CALC(P, trigger2), CALC(P, nonBusi431), CALC(P, nonBusi433), CALC(P, busi431),
      CalcEntry{"box006_cal", [](FormData& f) { static_cast<P&>(f).sinBox_cal(); }, nullptr},
      CalcEntry{"box11_cal", [](FormData& f) { static_cast<P&>(f).sinBox_cal(); }, nullptr},
      CalcEntry{"box186_0_cal", &splitMethod<0>, nullptr}, CalcEntry{"box186_4B_cal", &splitMethod<1>, nullptr},
      CalcEntry{"box186_5_cal", &splitMethod<2>, nullptr}, CalcEntry{"box186_6_cal", &splitMethod<3>, nullptr},
      CalcEntry{"box186_7_cal", &splitMethod<4>, nullptr}, CalcEntry{"box186_12_cal", &splitMethod<5>, nullptr},
      CalcEntry{"box187_0_cal", &splitMethod<6>, nullptr}, CalcEntry{"box187_4B_cal", &splitMethod<7>, nullptr},
      CalcEntry{"box187_5_cal", &splitMethod<8>, nullptr}, CalcEntry{"box187_6_cal", &splitMethod<9>, nullptr},
      CalcEntry{"box187_7_cal", &splitMethod<10>, nullptr}, CalcEntry{"box187_12_cal", &splitMethod<11>, nullptr},
  };
  return t;
}

// ---------------------------------------------------------------- accessors

namespace partnership {

namespace {

// Reads a copy without failing on a field that its form does not have: the text is then empty and
// the number 0.
struct Reading {
  const PartnershipSlip& c;
  std::string text(std::string_view name) const {
    const FieldData* f = c.field(name);
    return f ? f->value : std::string();
  }
  double number(std::string_view name) const {
    const FieldData* f = name.empty() ? nullptr : c.field(name);
    return f ? f->fieldValue().asNumber() : 0.0;
  }
};

std::string printed(const char* format, double v) {
  // snprintf cuts a longer result to fit the buffer instead of writing past it.
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string trimmed(const std::string& s) {
  const auto from = s.find_first_not_of(" \t");
  // The test must come before substr, which throws when its start lies beyond the end of the text.
  if (from == std::string::npos) return {};
  return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

// "1" for an amount that would come to 0 as a whole number, else "%.0f".
std::string amountOrOne(double v) { return std::fabs(v) < 0.5 ? "1" : printed("%.0f", v); }

// The parts are passed as doubles, so the format has to use %f conversions in the order year,
// month, day; "%02.0f" turns month 3 into "03". If one part is missing the answer is empty rather
// than half a date.
std::string date(const Reading& r, const char* which, const char* format) {
  const std::string p = std::string("fiscal_") + which + "_";
  const double y = r.number(p + "year"), m = r.number(p + "month"), d = r.number(p + "day");
  if (y == 0 || m == 0 || d == 0) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, format, y, m, d);
  return buf;
}

bool anyNonZero(const Reading& r, std::initializer_list<const char*> boxes) {
  // A null entry is skipped, as a layout may have no extra box for a kind.
  for (const char* b : boxes)
    if (b && r.number(b) != 0) return true;
  return false;
}

std::string textAccessor(const Reading& r, std::string_view name, bool& offered) {
  const PartnershipBoxes& b = r.c.boxes();
  // Set first and taken back at the very end, this tells a known name with a blank answer from a
  // name nobody answers.
  offered = true;
  if (name == "SIN") {
    // The number comes from the first copy of the ID form, not from the slip's own SIN box, and is
    // blank when the form, copy or field is absent.
    const FormBase* id = r.c.taxpayer().form("ID");
    const FormData* c = id ? id->copy(0) : nullptr;
    const FieldData* f = c ? c->field("SIN") : nullptr;
    return f ? f->value : std::string();
  }
  if (name == "BN") return r.text("business_number");
  if (name == "partnership_id_number") return r.text(b.partnershipId);
  if (name == "tax_shelter_id_number") {
    const std::string t = r.text(b.taxShelterId);
    // The prefix goes on just when there is an identification; a bare "TS" would make
    // IsTaxShelterId answer yes for a blank box.
    return t.empty() || !b.taxShelterPrefix ? t : "TS" + t;
  }
  if (name == "period_from") return date(r, "start", "%04.0f%02.0f%02.0f");
  if (name == "period_fromXML") return date(r, "start", "%04.0f-%02.0f-%02.0f");
  if (name == "period_to") return date(r, "end", "%04.0f%02.0f%02.0f");
  if (name == "period_toXML") return date(r, "end", "%04.0f-%02.0f-%02.0f");
  if (name == "business_name") {
    const std::string t = r.text("partnership_name");
    return t.empty() ? " " : charCut(t, 30);
  }
  if (name == "business_address_long") return r.text("partnership_address");
  if (name == "business_address") return charCut(r.text("partnership_address"), 30);
  if (name == "street_address") {
    const std::string t = r.text("partnership_address");
    // Takes the part before the first comma. Without a comma, find returns npos and the whole
    // address is used, cut in the same way.
    return charCut(t.substr(0, t.find(',')), 30);
  }
  if (name == "accounting_method")
    return !r.text("accounting_method_cash").empty()      ? "2"
           : !r.text("accounting_method_accrual").empty() ? "1"
                                                          : "";
  if (name == "business_code") {
    for (const CodedBox& c : codedBoxes(b))
      if (r.number(c.box) != 0) return c.code;
    return {};
  }
  if (name == "last_year_business") return {};
  if (name == "percentage_of_partnership") {
    // A whole part is dropped and the rest printed in ten-thousandths with at least four digits:
    // 0.25 gives "2500", 0.05 gives "0500", and 1 gives blank.
    double x = r.number(b.share);
    if (x >= 1) x -= std::floor(x);
    return x == 0 ? std::string() : printed("%04.0f", x * 10000);
  }
  // These are the coded boxes apart from the two of kinds[3]. They decide between the next two
  // lines: any amount here selects line8299, and line9659 needs them all at 0.
  const std::initializer_list<const char*> others = {b.kinds[4].extra, b.rental[0], b.rental[1], b.kinds[0].income,
                                                     b.kinds[1].income, b.kinds[2].income, b.kinds[4].income};
  if (name == "line8299") {
    if (!anyNonZero(r, others)) return "0";
    double s = 0;
    for (const char* g : b.sales)
      if (g) s += r.number(g);
    // The income test has passed by now, so a gross of 0 is still reported, as "1".
    return amountOrOne(s);
  }
  if (name == "line9659") {
    if (anyNonZero(r, others) || !anyNonZero(r, {b.kinds[3].extra, b.kinds[3].income})) return "0";
    return amountOrOne(r.number(b.kinds[3].gross));
  }
  if (name == "line9946") {
    double n = 0;
    // Losses are subtracted, so 800 and -300 give "500", and boxes that cancel out give "1".
    for (const CodedBox& c : codedBoxes(b)) n += r.number(c.box);
    return amountOrOne(n);
  }
  offered = false;
  return {};
}

// This list is kept by hand. A name added to textAccessor, or to the yes-or-no questions in
// accessor, must be added here too.
constexpr std::string_view kAccessorNames[] = {
    "SIN", "BN", "IsBN", "partnership_id_number", "tax_shelter_id_number", "IsPartnershipId", "IsTaxShelterId",
    "period_from", "period_fromXML", "period_to", "period_toXML", "business_name", "IsBusinessAddress",
    "business_address_long", "business_address", "street_address", "IsAccountingMethod", "accounting_method",
    "business_code", "last_year_business", "IsLastYearBusiness", "percentage_of_partnership",
    "IsPercentageOfPartnership", "line8299", "line9659", "line9946"};

}  // namespace

bool isPartnershipForm(std::string_view form) { return form == "T5013" || form == "T5013_" || form == "T5013A_"; }

std::span<const std::string_view> accessorNames() { return kAccessorNames; }

std::optional<statements::Answer> accessor(const FormData& copy, std::string_view name) {
  const auto* slip = dynamic_cast<const PartnershipSlip*>(&copy);
  if (!slip) return std::nullopt;
  const Reading r{*slip};
  auto yes = [](bool v) { return statements::Answer{true, v, {}}; };
  auto text = [&](std::string_view n) {
    bool offered = false;
    return textAccessor(r, n, offered);
  };
  if (name == "IsBN") return yes(!text("BN").empty());
  // With both identifications blank, this question and the next both answer yes; with one filled,
  // just its own does.
  if (name == "IsPartnershipId") return yes(!text("partnership_id_number").empty() || text("tax_shelter_id_number").empty());
  if (name == "IsTaxShelterId") return yes(!text("tax_shelter_id_number").empty() || text("partnership_id_number").empty());
  if (name == "IsBusinessAddress") {
    const std::string a = r.text("partnership_address");
    // The joined address is a single blank when both address lines are empty, so without trimming
    // it would pass for an address. A postal code alone is enough for yes.
    return yes(!(slip->boxes().trimmedAddress ? trimmed(a) : a).empty() || !r.text("postal_code").empty());
  }
  if (name == "IsAccountingMethod")
    return yes(!r.text("accounting_method_cash").empty() || !r.text("accounting_method_accrual").empty());
  if (name == "IsLastYearBusiness") return yes(false);
  if (name == "IsPercentageOfPartnership") return yes(!text("percentage_of_partnership").empty());
  bool offered = false;
  std::string t = textAccessor(r, name, offered);
  if (!offered) return std::nullopt;
  return statements::Answer{false, false, std::move(t)};
}

}  // namespace partnership

}  // namespace qbl
