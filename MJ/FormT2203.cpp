// Form "T2203": provincial and territorial taxes for multiple jurisdictions.
// Part 1 shares the income out among the jurisdictions, lines 4 to 15 take
// the federal surtax on income earned outside them and the Quebec abatement,
// part 5 adds up each jurisdiction's tax; the credit sections come from
// their own module (t2203sections.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MJ/formt2203.h"
#include "MJ/t2203sections.h"
#include "engine/jurisdiction.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/t1feeds.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- field table

// A generated name or label, kept for the run.
const char* text(std::string s) {
  static std::deque<std::string> texts;  // never moved
  return texts.emplace_back(std::move(s)).c_str();
}

const std::vector<FieldDef>& t2203Fields() {
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t;
    // Work lines no page shows: the e-file code table's empty position, and
    // the counts the sections take from the tax forms (unless they declare them).
    t.push_back({"line5000", FT_MONEY});
    for (const char* count : {"NU_line6371", "PE_line6372", "NS_line6372"}) t.push_back({count, FT_NUMBER});

    // Part 1, page 1.
    t.push_back(headed("Part 1 - Allocation of income", {"line1", FT_MONEY, "Net income for the allocation", "1", 1}));
    t.push_back({"line2", FT_MONEY, "Business income", "2", 1});
    t.push_back({"line3", FT_MONEY, "Line 1 minus line 2 (if negative, enter \"0\")", "3", 1});
    for (const T2203Row& r : kT2203Rows) {
      const std::string code(r.code), name(r.name);
      t.push_back(headed(text(name), innerColumn({text("column2_" + code), FT_MONEY,
                                                  text(name + ": business income (column 2)"), "", 1})));
      t.push_back(innerColumn({text("column3_" + code), FT_MONEY, text(name + ": other income (column 3)"), "", 1}));
      t.push_back(outerColumn({r.line.data(), FT_MONEY, text(name + ": income allocated (column 4)"),
                               text(std::string(r.line.substr(4))), 1}));
      t.push_back({text("column5_" + code), FT_PERCENT, text(name + ": percentage of income (column 5)"), "", 1, 0,
                   4});
    }
    t.push_back(headed("Totals", innerColumn({"column2_total", FT_MONEY, "Total of column 2", "", 1})));
    t.push_back(innerColumn({"column3_total", FT_MONEY, "Total of column 3", "", 1}));
    t.push_back(outerColumn({"column4_total", FT_MONEY, "Total of column 4", "", 1}));
    t.push_back({"column5_total", FT_PERCENT, "Total of column 5", "", 1, 0, 4});

    // Lines 4 to 15, page 2.
    t.push_back(headed("Part 2 - Federal surtax on income earned outside a province or territory",
                       {"line4", FT_MONEY, "Basic federal tax (line 429 of Schedule 1)", "4", 2}));
    t.push_back({"line5", FT_MONEY, "Federal tax on split income (line 12 of Form T1206)", "5", 2});
    t.push_back({"line6", FT_MONEY, "Line 4 or line 5, whichever is more", "6", 2});
    t.push_back({"line7", FT_PERCENT, "Percentage of income earned outside a province or territory", "7", 2, 0, 4});
    t.push_back({"line8", FT_MONEY, "Line 6 multiplied by line 7", "8", 2});
    t.push_back({"line9", FT_PERCENT, "Surtax rate", "9", 2, 0, 0, "48"});
    t.push_back(outerColumn({"line10", FT_MONEY,
                             "Federal surtax on income earned outside a province or territory (line 8 x line 9)", "10",
                             2}));
    t.push_back(headed("Part 3 - Refundable Quebec abatement",
                       {"line11", FT_MONEY, "Line 4 or line 5, whichever is more", "11", 2}));
    t.push_back({"line12", FT_PERCENT, "Percentage of income allocated to Quebec", "12", 2, 0, 4});
    t.push_back({"line13", FT_MONEY, "Line 11 multiplied by line 12", "13", 2});
    t.push_back({"line14", FT_PERCENT, "Abatement rate", "14", 2, 0, 1, "16.5"});
    t.push_back(outerColumn({"line15", FT_MONEY, "Refundable Quebec abatement (line 13 x line 14)", "15", 2}));

    // The lines at the head of the sections' pages.
    t.push_back(headed("Amounts for all jurisdictions",
                       {"line5920", FT_MONEY, "Tuition and education amounts transferred to the spouse", "5920", 3}));
    t.push_back({"line5612", FT_MONEY, "Net income of the eligible dependant", "5612", 3});
    t.push_back({"line6372", FT_NUMBER, "Number of months of young children", "6372", 3});
    t.push_back({"line6370", FT_NUMBER, "Number of children claimed for the Saskatchewan children's amount", "6370", 5});
    t.push_back({"line6371", FT_NUMBER, "Number of young children (Nunavut)", "6371", 6});

    // The credit sections, less what this table holds already.
    const std::span<const FieldDef> sections = t2203SectionFields();
    auto mine = [&t](const char* name) {
      return std::any_of(t.begin(), t.end(), [name](const FieldDef& d) { return std::string_view(d.name) == name; });
    };
    std::vector<FieldDef> theirs(sections.begin(), sections.end());
    for (const FieldDef& d : theirs)
      if (mine(d.name)) t.erase(std::find_if(t.begin(), t.end(), [&d](const FieldDef& m) {
        return std::string_view(m.name) == d.name;
      }));
    t.insert(t.end(), theirs.begin(), theirs.end());

    // Part 5, page 7.
    for (std::size_t i = 0; i < kPart5.size(); ++i) {
      const JurisdictionId* j = jurisdictionId(kPart5[i]);
      FieldDef d{text("part5_line" + std::to_string(i + 1)), FT_MONEY, text(std::string(j->name) + " tax"),
                 text(std::to_string(i + 1)), 7};
      t.push_back(i == 0 ? headed("Part 5 - Provincial or territorial tax", d) : d);
    }
    t.push_back(outerColumn({"part5_line13", FT_MONEY, "Total provincial and territorial tax (line 428 of the return)",
                             "13", 7}));
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------- Part 1 rows

// A row's cells by column, named once: the calculations read them on every
// change of the allocation.
struct RowCells {
  std::string column2, column3, column5;
};
const std::array<RowCells, kT2203Rows.size()> kRowCells = [] {
  std::array<RowCells, kT2203Rows.size()> cells;
  for (std::size_t i = 0; i < kT2203Rows.size(); ++i) {
    const std::string code(kT2203Rows[i].code);
    cells[i] = {"column2_" + code, "column3_" + code, "column5_" + code};
  }
  return cells;
}();

// The statements whose business income line 2 adds up, in the order added.
constexpr std::array<const char*, 10> kStatements = {"T1163", "T1164", "T1273",  "T1274",  "T2042",
                                                     "T2121", "T2125", "T5013", "T5013_", "T5013A_"};

// The federal lines over the sections' pages read the schedules of these
// jurisdictions (New Brunswick's has no such line).
constexpr std::array<const char*, 11> kTuitionTransfers = {"AB", "BC", "MB", "NL", "NS", "NT",
                                                           "NU", "ON", "PE", "SK", "YT"};

std::string s11Of(std::string_view code) { return std::string(code) + "(S11)"; }
const std::array<std::string, kTuitionTransfers.size()> kTuitionSchedules = [] {
  std::array<std::string, kTuitionTransfers.size()> forms;
  for (std::size_t i = 0; i < forms.size(); ++i) forms[i] = s11Of(kTuitionTransfers[i]);
  return forms;
}();

// Part 5's line of a jurisdiction, and what it reads: the jurisdiction's
// column-4 line and the final tax line of its multiple-jurisdiction tax form.
struct Part5Line {
  std::string name;
  std::string_view allocated, taxLine, taxForm;
};
const std::array<Part5Line, kPart5.size()> kPart5Lines = [] {
  std::array<Part5Line, kPart5.size()> lines;
  for (std::size_t i = 0; i < kPart5.size(); ++i) {
    const std::string_view code = kPart5[i];
    lines[i] = {"part5_line" + std::to_string(i + 1), jurisdictionId(code)->t2203Line, part5TaxLine(code),
                familyForm(code, Family::Tax428, Variant::MJ)};
  }
  return lines;
}();

}  // namespace

// ---------------------------------------------------------------- column 4

namespace {

// Line 1 shared among the rows, each row's share rounded down, and how many
// cents the floors leave to the largest remainders.
struct Floors {
  std::array<double, kT2203Rows.size()> cents{}, rest{};
  int left = 0;
};
Floors floorsOf(double line1, double line2, const std::array<double, kT2203Rows.size()>& column2) {
  Floors f;
  // A quotient a hair off a whole cent is that cent.
  auto snap = [](double c) { return std::fabs(c - std::round(c)) < 1e-6 ? std::round(c) : c; };
  double total = 0, floors = 0;
  for (std::size_t i = 0; i < f.cents.size(); ++i) {
    const double exact = snap(line1 * column2[i] / line2 * 100);
    f.cents[i] = std::floor(exact);
    f.rest[i] = exact - f.cents[i];
    total += exact;
    floors += f.cents[i];
  }
  f.left = static_cast<int>(roundHalfAway(snap(total), 0) - floors);
  return f;
}

// Row i's cents: each cent the floors leave goes to the largest remainder,
// the earlier row first among equals, so the rows add up to the shared
// total; a row whose place in that order comes before the cents left over
// takes one.
double centsOfRow(const Floors& f, std::size_t i) {
  int place = 0;
  for (std::size_t j = 0; j < f.rest.size(); ++j)
    if (f.rest[j] > f.rest[i] || (j < i && !(f.rest[i] > f.rest[j]))) ++place;
  return place < f.left ? f.cents[i] + 1 : f.cents[i];
}

}  // namespace

std::array<double, kT2203Rows.size()> shareOutInCents(double line1, double line2,
                                                      const std::array<double, kT2203Rows.size()>& column2) {
  std::array<double, kT2203Rows.size()> cents{};
  if (line2 == 0) return cents;
  const Floors f = floorsOf(line1, line2, column2);
  for (std::size_t i = 0; i < cents.size(); ++i) cents[i] = centsOfRow(f, i);
  return cents;
}

namespace {

// ---------------------------------------------------------------- the copy

class FormT2203 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return t2203Fields(); }
  const CalcTable& calcTable() const override;

  // The sections' starting amounts; an allocation entered as 0 still marks
  // its jurisdiction, so column 2 keeps it shown.
  void init_value() override {
    // Cleared for other work (New, Open): nothing computed for an earlier
    // client stays, a share of 0 % included.
    if (eng().clearing) emptyComputed();
    initT2203Sections(*this);
    for (const T2203Row& r : kT2203Rows)
      if (FieldData* f = field("column2_" + std::string(r.code))) f->noAutoClear = true;
  }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    const double entered = leadingNumber(text);
    if (f.fieldName == "PE_line5850" && entered > 500) return {"Line 5850 can't be greater than $500."};
    if (f.fieldName == "SK_line5837" && entered > 10000) return {"Line 5837 can't be greater than $10,000."};
    return {};
  }

  // Printed while any income is allocated.
  int printNum() override {
    const FieldData* total = field("column4_total");
    return total && total->numValue != 0 ? 0 : -1;
  }

  void Form_Change(FieldData& f) override {
    const std::string_view name = f.fieldName;
    if (name.size() <= 8) return;
    const bool column2 = name.starts_with("column2_");
    if (!column2 && !name.starts_with("column3_")) return;
    if (column2) shareOutAgain();
    const std::string_view code = name.substr(name.size() - 2);
    if (code == "er") return;
    setMJForms(code);
  }

  // ---- Part 1

  void line1_cal() { result(fv("line236", "T1") + fv("line6836", "T1206")); }
  void line2_cal() {
    double v = 0;
    for (const char* s : kStatements) v += fieldSumValue("only_income", s);
    const double partnership = fv("line122", "T1");
    result(partnership > 0 ? v + partnership : v);
  }
  void line3_cal() { result(std::max(0.0, fv("line1") - fv("line2"))); }

  // Row `at` of kT2203Rows: each row's cells have a method of their own.
  void column4_cal(std::size_t at) { result(column4_value(at)); }
  void column5_cal(std::size_t at) { result(column5_value(kT2203Rows[at].line)); }
  void column2_total_cal() { result(columnTotal(&RowCells::column2)); }
  void column3_total_cal() { result(columnTotal(&RowCells::column3)); }
  void column4_total_cal() {
    double v = 0;
    for (const T2203Row& r : kT2203Rows) v += fv(r.line);
    result(v);
  }
  void column5_total_cal() { result(columnTotal(&RowCells::column5) * 100); }

  // ---- lines 4 to 15

  void line4_cal() { result(fv("line429", "S1")); }
  void line5_cal() { result(fv("line12", "T1206")); }
  void line6_cal() {
    if (fv(kOutsideCanadaLine) == 0 || fv("line95", "T691") != 0) return resultText("0");
    result(largerOfLines4And5());
  }
  void line7_cal() { result(fv("column5_other") * 100); }
  void line8_cal() { result(fv("line6") * fv("line7")); }
  void line10_cal() { result(fv("line8") * fv("line9")); }
  void line11_cal() {
    if (fv(jurisdictionId("QC")->t2203Line) == 0) return resultText("0");
    if (fv("line95", "T691") != 0) return result(fv("line102", "T691"));
    result(largerOfLines4And5());
  }
  void line12_cal() { result(fv("column5_QC") * 100); }
  void line13_cal() { result(fv("line11") * fv("line12")); }
  void line15_cal() { result(fv("line13") * fv("line14")); }
  void line5920_cal() {
    double v = 0;
    for (const std::string& form : kTuitionSchedules) v += fv("line5920", form);
    result(v);
  }
  void line5612_cal() { result(fv("line305_1", "S1")); }
  void line6371_cal() { result(fv("NU_line6371")); }
  void line6372_cal() {
    const double pe = fv("PE_line6372"), ns = fv("NS_line6372");
    result(pe > ns ? pe : ns);
  }

  // ---- part 5

  // Line i + 1, for kPart5[i].
  void part5_cal(std::size_t i) {
    const Part5Line& l = kPart5Lines[i];
    if (fv(l.allocated) == 0) return resultText("0");
    result(fieldSumValue(l.taxLine, l.taxForm));
  }
  void part5_line13_cal() {
    double v = 0;
    for (const Part5Line& l : kPart5Lines) v += fv(l.name);
    result(v);
  }

 private:
  // A row's income: its entries while line 1 covers line 2, else its part
  // of line 1 by its business income, the cents shared out over the rows.
  double column4_value(std::size_t at) const {
    const RowCells& own = kRowCells[at];
    const double line1 = fv("line1"), line2 = fv("line2");
    if (line1 >= line2) return fv(own.column2) + fv(own.column3);
    if (line2 == 0) return 0;
    // The other rows only decide who gets the odd cents; their entries
    // recompute this row through the change handler (shareOutAgain).
    std::array<double, kT2203Rows.size()> column2{};
    for (std::size_t i = 0; i < kT2203Rows.size(); ++i) {
      if (i == at)
        column2[i] = fv(own.column2);
      else if (const FieldData* f = column2Cell(i))
        column2[i] = f->numValue;
    }
    return centsOfRow(floorsFor(line1, line2, column2), at) / 100;
  }
  // The floors of the last share-out, taken again while its amounts are the
  // same to the bit: the rows of one change share alike.
  const Floors& floorsFor(double line1, double line2, const std::array<double, kT2203Rows.size()>& column2) const {
    const std::array<double, kT2203Rows.size() + 2> amounts = [&] {
      std::array<double, kT2203Rows.size() + 2> a{};
      a[0] = line1;
      a[1] = line2;
      std::copy(column2.begin(), column2.end(), a.begin() + 2);
      return a;
    }();
    if (!lastShare_ || std::memcmp(lastShare_->amounts.data(), amounts.data(), sizeof amounts) != 0)
      lastShare_ = LastShare{amounts, floorsOf(line1, line2, column2)};
    return lastShare_->floors;
  }
  // Row i's column-2 cell, found where it was last time while the copy's
  // fields stand as they were: a field declared again takes a new place in
  // the list, and a field is never freed, so the same field at the same
  // place is still the one of that name.
  const FieldData* column2Cell(std::size_t i) const {
    CellAt& c = column2At_[i];
    if (c.field && c.at < fieldDatas.size() && fieldDatas.at(c.at) == c.field) return c.field;
    FieldData* f = field(kRowCells[i].column2);
    c = {};
    if (f)
      for (std::size_t k = 0; k < fieldDatas.size(); ++k)
        if (fieldDatas.at(k) == f) {
          c = {k, f};
          break;
        }
    return f;
  }
  double column5_value(std::string_view line) const {
    const double line1 = fv("line1");
    return line1 <= 0 ? 0 : fv(line) / line1 * 100;
  }
  double columnTotal(std::string RowCells::*column) const {
    double v = 0;
    for (const RowCells& r : kRowCells) v += fv(r.*column);
    return v;
  }
  double largerOfLines4And5() const {
    const double l4 = fv("line4"), l5 = fv("line5");
    return l4 > l5 ? l4 : l5;
  }

  // A column-2 entry moves the odd cents of the proportional share between
  // rows: every row takes its part again.
  void shareOutAgain() {
    const FieldData* l1 = field("line1");
    const FieldData* l2 = field("line2");
    if (!l1 || !l2 || l1->numValue >= l2->numValue) return;
    for (const T2203Row& r : kT2203Rows)
      if (FieldData* f = field(r.line)) f->calculate();
  }

  struct LastShare {
    std::array<double, kT2203Rows.size() + 2> amounts;  // line 1, line 2, column 2
    Floors floors;
  };
  mutable std::optional<LastShare> lastShare_;
  // Where the copy's fields list each row's column-2 cell.
  struct CellAt {
    std::size_t at = 0;
    const FieldData* field = nullptr;
  };
  mutable std::array<CellAt, kT2203Rows.size()> column2At_{};

  void setMJForms(std::string_view code);
  void switchOff(Taxpayer& t, int item);
  void switch479(std::string_view code, bool on);
};

// ---------------------------------------------------------------- the switch

void FormT2203::setMJForms(std::string_view code) {
  Engine& e = eng();
  Taxpayer& t = taxpayer();
  formlist& list = t.formList;
  const std::string c(code);
  const FieldData* c2 = field("column2_" + c);
  const FieldData* c3 = field("column3_" + c);
  const bool entered = c2 && !c2->dispValue.empty();
  const bool on = (c2 ? c2->numValue : 0) + (c3 ? c3->numValue : 0) != 0 || entered;
  for (int i = 0; i < list.iFormcount(); ++i) {
    const std::string name = list.getForm(i);
    if (!name.starts_with(c) || !name.ends_with("MJ")) continue;
    if (on && !list.getFormUsed(i)) {
      t.addForm(name);
    } else if (!on && list.getFormUsed(i)) {
      switchOff(t, i);
    }
  }
  // The jurisdiction's credits form follows column 2 alone.
  switch479(code, entered);
  e.platform().formListChanged();
}

// On or off with the column-2 entry, in another jurisdiction than the
// residence's (which keeps its own whatever the allocation).
void FormT2203::switch479(std::string_view code, bool on) {
  Engine& e = eng();
  const std::string_view name = allocatedCreditsForm(code);
  if (name.empty() || code == e.currProvince) return;
  Taxpayer& t = taxpayer();
  const int i = t.formList.find(name);
  if (i < 0 || t.formList.getFormUsed(i) == on) return;
  if (on) {
    t.addForm(name);
    e.calExternalIn(t, name, 0);
  } else {
    t.formList.setFormUsed(i, false);
  }
}

// Off, with the ReFILE notes of a filed return: the form as filed, unless it
// was added since.
void FormT2203::switchOff(Taxpayer& t, int item) {
  Engine& e = eng();
  formlist& list = t.formList;
  list.setFormUsed(item, false);
  FormBase* type = t.form(list.getForm(item));
  FormData* c = type ? type->copy(0) : nullptr;
  if (!c) return;
  const bool filed = t.isFiled();
  const bool spouseFiled = e.taxpayerNumber == 2 && e.tp(1 - t.index).isFiled();
  if (!filed && !spouseFiled) return;
  // Both notes hold the copy as filed: take it while its change notes still say so.
  const std::string note = e.deletionNote(*c, 1);
  if (filed) {
    if (!c->add4ReFile && type->delFormData4ReFile.empty()) type->delFormData4ReFile = note;
    c->add4ReFile = false;
    c->fields4ReFile.clear();
  }
  if (spouseFiled) {
    if (!c->spouse_add4ReFile && type->spouse_delFormData4ReFile.empty()) type->spouse_delFormData4ReFile = note;
    c->spouse_add4ReFile = false;
    c->spouse_fields4ReFile.clear();
  }
}

// ---------------------------------------------------------------- methods by name

const CalcTable& FormT2203::calcTable() const {
  static const CalcTable table = [] {
    using C = FormT2203;
    std::vector<CalcEntry> t = {
        CALC(C, line1),         CALC(C, line2),         CALC(C, line3),         CALC(C, column2_total),
        CALC(C, column3_total), CALC(C, column4_total), CALC(C, column5_total), CALC(C, line4),
        CALC(C, line5),         CALC(C, line6),         CALC(C, line7),         CALC(C, line8),
        CALC(C, line10),        CALC(C, line11),        CALC(C, line12),        CALC(C, line13),
        CALC(C, line15),        CALC(C, line5920),      CALC(C, line5612),      CALC(C, line6371),
        CALC(C, line6372),      CALC(C, part5_line13),
    };
    [&t]<std::size_t... I>(std::index_sequence<I...>) {
      ((t.push_back({calcMethodName(kT2203Rows[I].line), [](FormData& f) { static_cast<C&>(f).column4_cal(I); },
                     nullptr}),
        t.push_back({calcMethodName(kRowCells[I].column5), [](FormData& f) { static_cast<C&>(f).column5_cal(I); },
                     nullptr})),
       ...);
    }(std::make_index_sequence<kT2203Rows.size()>{});
    [&t]<std::size_t... I>(std::index_sequence<I...>) {
      (t.push_back({calcMethodName(kPart5Lines[I].name), [](FormData& f) { static_cast<C&>(f).part5_cal(I); },
                    nullptr}),
       ...);
    }(std::make_index_sequence<kPart5.size()>{});
    const std::span<const CalcEntry> sections = t2203SectionCalcs();
    t.insert(t.end(), sections.begin(), sections.end());
    return CalcTable(std::span<const CalcEntry>(t));
  }();
  return table;
}

// ---------------------------------------------------------------- the form type

class FormT2203s : public FormTypeOf<FormT2203> {
 public:
  FormT2203s(Taxpayer& t, std::string_view name, std::string_view number) : FormTypeOf(t, name, number) {
    readsTwins = true;
  }

  // One copy a return: the links of a second would not reach its own fields.
  FormData* add_formData() override { return copyCount() > 0 ? nullptr : FormTypeOf::add_formData(); }

  void add_cal_srcs() override {
    declareT2203Links(*this);
    declareT2203Sections(*this);
  }
};

}  // namespace

std::string_view part5TaxLine(std::string_view code) {
  const Rates428* r = rates428(code);
  return r ? std::string_view(r->mj.finalLine) : std::string_view();
}

void declareT2203Links(FormBase& type) {
  // Part 1.
  type.links("line1", {"T1+line236", "T1206+line6836"});
  for (const char* s : kStatements) type.add_field_src("line2", "only_income", s);
  type.add_field_src("line2", "line122", "T1");
  type.links("line3", {"line1", "line2"});
  for (const T2203Row& r : kT2203Rows) {
    const std::string code(r.code);
    type.links(r.line, {"line1", "line2"});
    type.add_field_src(r.line, "column2_" + code);
    type.add_field_src(r.line, "column3_" + code);
    type.links("column5_" + code, {"line1", r.line});
  }
  for (const T2203Row& r : kT2203Rows) {
    const std::string code(r.code);
    type.add_field_src("column2_total", "column2_" + code);
    type.add_field_src("column3_total", "column3_" + code);
    type.add_field_src("column4_total", r.line);
    type.add_field_src("column5_total", "column5_" + code);
  }

  // Lines 4 to 15.
  type.links("line4", {"S1+line429"});
  type.links("line5", {"T1206+line12"});
  type.links("line6", {kOutsideCanadaLine, "T691+line95", "line4", "line5"});
  type.links("line7", {"column5_other"});
  type.links("line8", {"line6", "line7"});
  type.links("line10", {"line8", "line9"});
  type.links("line11", {jurisdictionId("QC")->t2203Line, "T691+line95", "T691+line102", "line4", "line5"});
  type.links("line12", {"column5_QC"});
  type.links("line13", {"line11", "line12"});
  type.links("line15", {"line13", "line14"});

  // Lines 5920, 5612, 6371 and 6372.
  for (const char* code : kTuitionTransfers) type.add_field_src("line5920", "line5920", s11Of(code));
  type.links("line5612", {"S1+line305_1"});
  type.links("line6371", {"NU_line6371"});
  type.links("line6372", {"PE_line6372", "NS_line6372"});

  // Part 5.
  for (std::size_t i = 0; i < kPart5.size(); ++i) {
    const std::string line = "part5_line" + std::to_string(i + 1);
    const std::string_view code = kPart5[i];
    type.add_field_src(line, jurisdictionId(code)->t2203Line);
    type.add_field_src(line, part5TaxLine(code), familyForm(code, Family::Tax428, Variant::MJ));
    type.add_field_src("part5_line13", line);
  }
}

QBL_REGISTER_FORM("T2203", FormT2203s);

}  // namespace qbl
