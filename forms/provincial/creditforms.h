// The small provincial and territorial credit forms (T1258, T88, RC360 ...):
// one row each with what the rest of the program needs to know of them (their
// jurisdiction, whether they are built whole or on first use, the lines they
// feed and the tax line that caps them, what makes them print), and the copy
// and form type classes they share. A reader of a credit form takes the form
// and field from here (creditSource), never a name of its own.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/formkit.h"

namespace qbl {

// "FORM+field": a field of the first copy of another form, as links() take it.
constexpr std::string_view keyForm(std::string_view key) {
  const auto plus = key.find('+');
  return plus == std::string_view::npos ? std::string_view{} : key.substr(0, plus);
}
constexpr std::string_view keyField(std::string_view key) {
  const auto plus = key.find('+');
  return plus == std::string_view::npos ? key : key.substr(plus + 1);
}

enum class CreditBuild : unsigned char {
  Whole,     // every field and link from creation
  FirstUse,  // the fields other forms read from creation, the rest when switched on
};

// A line of another form that takes a field of a credit form.
struct CreditFeed {
  const char* from = nullptr;  // the credit form's field: "line6"
  const char* to = nullptr;    // the reader: "NB428+line75"
  // The reader takes it only while the province of residence is the credit
  // form's jurisdiction (else 0).
  bool residentOnly = false;
  bool summed = false;  // the sum over every copy (the worksheets)
  constexpr bool empty() const { return from == nullptr; }
};

// The tax a credit may not exceed: a line of the credit form that copies the
// jurisdiction's 428 line, or its 428MJ line when "self_employ_province" of
// "ID" is exactly "MJ". Declared with all three sources.
struct CreditTaxSwitch {
  const char* line = nullptr;      // "line5"
  const char* tax428 = nullptr;    // "NB428+line74"
  const char* tax428MJ = nullptr;  // "NB428MJ+line55"
  constexpr bool empty() const { return line == nullptr; }
};

inline constexpr std::size_t kCreditFeeds = 3;
inline constexpr std::size_t kCreditPrinted = 3;

struct CreditForm {
  const char* name = "";    // the key everywhere: "T12561"
  const char* code = "";    // its jurisdiction: "MB"
  const char* number = "";  // the CRA number when the name drops its hyphen: "T1256-1"
  const char* title = "";   // the title the form list gives
  const char* alias = "";   // the title the form type sets itself (the worksheets)
  CreditBuild build = CreditBuild::FirstUse;
  bool multiCopy = false;   // copies beyond the first (the worksheets)
  int page = 1;             // the copy's first page
  bool idFields = false;    // "name" and "SIN" copied from "ID"
  // What T1 line 479 takes (T89 line 3, T1129 line 6) is the T1 feeds
  // table's (t1feeds.h), never a feed here.
  std::array<CreditFeed, kCreditFeeds> feeds{};
  // Printed when any of these stored amounts is not zero.
  std::array<const char*, kCreditPrinted> printed{};
  bool printTestsBuilt = true;     // never printed while not built
  bool printTestsProvince = true;  // printed only for a resident of its jurisdiction
  CreditTaxSwitch tax{};
};

// ---------------------------------------------------------------- the table

inline constexpr CreditForm kCreditForms[] = {
    // Tax-capped investment credits: one shape.
    {.name = "T1258", .code = "NB", .title = "New Brunswick Small Business Investor Tax Credit",
     .feeds = {{{"line6", "NB428+line75"}, {"line6", "NB428MJ+line56"}}},
     .printed = {"line3"},
     .tax = {"line5", "NB428+line74", "NB428MJ+line55"}},
    {.name = "T1285", .code = "NS", .title = "Nova Scotia Equity Tax Credit",
     .feeds = {{{"line6", "NS428+line77"}, {"line6", "NS428MJ+line59"}}},
     .printed = {"line3"},
     .tax = {"line5", "NS428+line76", "NS428MJ+line58"}},
    {.name = "T1297", .code = "NL", .title = "Newfoundland and Labrador Resort Property Investment Tax Credit",
     .feeds = {{{"line6", "NL428+line58"}, {"line6", "NL428MJ+line35"}}},
     .printed = {"line3"},
     .tax = {"line5", "NL428+line57", "NL428MJ+line34"}},
    {.name = "T1272", .code = "NL", .title = "Newfoundland and Labrador Direct Equity Tax Credit",
     .feeds = {{{"line6", "NL428+line56"}, {"line6", "NL428MJ+line33"}}},
     .printed = {"line6"},
     .printTestsBuilt = false,
     .tax = {"line5", "NL428+line55", "NL428MJ+line32"}},
    {.name = "T12561", .code = "MB", .number = "T1256-1", .title = "Manitoba Small Business Venture Capital Tax Credit (Individuals)",
     .feeds = {{{"line6", "MB428+line6092"}, {"line6", "MB428MJ+line6092"}}},
     .printed = {"line3"},
     .tax = {"line5", "MB428+line62", "MB428MJ+line36"}},
    // British Columbia mining exploration.
    {.name = "T88", .code = "BC", .title = "British Columbia Mining Exploration Tax Credit (Individuals)",
     .page = 2, .idFields = true,
     .feeds = {{{"line23", "BC479+line6051"}, {"line22", "BC479+line6053"}}},
     .printed = {"line23"}},
    {.name = "T1249", .code = "BC", .title = "British Columbia Mining Exploration Tax Credit - Partnership",
     .page = 2, .idFields = true,
     .feeds = {{{"line22", "T88+line22"}}},
     .printed = {"line22"}},
    // British Columbia training.
    {.name = "T1014", .code = "BC", .title = "British Columbia Training Tax Credit (Individuals)",
     .page = 2,
     .feeds = {{{"line16", "BC479+line6055"}}},
     .printed = {"line16"}},
    {.name = "T10141", .code = "BC", .number = "T1014-1", .title = "British Columbia Training Tax Credit (Employers)",
     .build = CreditBuild::Whole,
     .feeds = {{{"line4", "BC479+line6056"}}},
     .printed = {"line4"}},
    {.name = "T10141WS", .code = "BC", .number = "T1014-1",
     .title = "Worksheet for British Columbia Training Tax Credit",
     .alias = "Worksheet for British Columbia Training Tax Credit",
     .multiCopy = true,
     .feeds = {{{"line7", "T10141+line6347", false, true},
                {"line14", "T10141+line6348", false, true},
                {"line23", "T10141+line6349", false, true}}},
     .printed = {"line7", "line14", "line23"}},
    // British Columbia shipbuilding.
    {.name = "T10142", .code = "BC", .number = "T1014-2",
     .title = "British Columbia Shipbuilding and Ship Repair Industry Tax Credit (Employers)",
     .build = CreditBuild::Whole,
     // BC479 takes it only while its line6056 is zero.
     .feeds = {{{"line4", "BC479+line6063"}}},
     .printed = {"line4"}},
    {.name = "T10142WS", .code = "BC", .number = "T1014-2",
     .title = "Worksheet for British Columbia Shipbuilding and Ship Repair Industry Tax Credit",
     .alias = "Worksheet for British Columbia Shipbuilding and Ship Repair Industry Tax Credit",
     .multiCopy = true,
     .feeds = {{{"line7", "T10142+line1", false, true},
                {"line14", "T10142+line2", false, true},
                {"line21", "T10142+line3", false, true}}},
     .printed = {"line7", "line14", "line21"}},
    // Saskatchewan.
    {.name = "T1237", .code = "SK", .title = "Saskatchewan Farm and Small Business Capital Gains Tax Credit",
     .build = CreditBuild::Whole,
     .feeds = {{{"line32", "SK428+line6355"}, {"line32", "SK428MJ+line6355", true}}},
     .printed = {"line17"},
     .printTestsBuilt = false,
     // Read only while line16 is above 0.
     .tax = {"line30", "SK428+line41", "SK428MJ+line9"}},
    {.name = "RC360", .code = "SK", .title = "Saskatchewan Graduate Retention Program",
     .build = CreditBuild::Whole,
     .feeds = {{{"line10", "SK428+line6364"}, {"line10", "SK428MJ+line6364", true}}},
     .printed = {"line10", "line13"},
     .printTestsBuilt = false,
     .printTestsProvince = false},
    {.name = "T1284", .code = "SK", .title = "Saskatchewan Employee's Tools Tax Credit",
     .idFields = true,
     .printed = {"line1", "line2"}},
    // Alberta and Yukon.
    {.name = "T89", .code = "AB", .title = "Alberta Stock Savings Plan Tax Credit",
     .printed = {"line1"}},
    {.name = "T1232", .code = "YT", .title = "Yukon Research and Development Tax Credit (Individuals)",
     .idFields = true,
     .feeds = {{{"line8", "YT479+line6389"}}},
     .printed = {"line8"}},
    // Manitoba book publishing and odour control.
    {.name = "T1299", .code = "MB", .title = "Manitoba Book Publishing Tax Credit",
     .idFields = true,
     .feeds = {{{"line17", "MB479+line6143"}}},
     .printed = {"line17"}},
    {.name = "T4164", .code = "MB", .title = "Manitoba Odour-Control Tax Credit",
     .feeds = {{{"line5", "MB479+line6134"}}},
     .printed = {"line5"}},
    // Ontario flow-through, Newfoundland and Labrador research.
    {.name = "T1221", .code = "ON", .title = "Ontario Focused Flow-Through Share Resource Expenses",
     .build = CreditBuild::Whole, .idFields = true,
     .feeds = {{{"line11", "ON479+line6266"}}},
     .printed = {"line11"}},
    {.name = "T1129", .code = "NL",
     .title = "Newfoundland and Labrador Research and Development Tax Credit (Individuals)",
     .printed = {"line6"}},
    // Manitoba equity and share purchase credits, tuition rebate.
    {.name = "T1256", .code = "MB", .title = "Manitoba Community Enterprise Development Tax Credit",
     .feeds = {{{"line7", "MB428+line6085"}, {"line7", "MB428MJ+line6085"}, {"line4", "MB479+line6135"}}},
     .printed = {"line3"},
     .tax = {"line6", "MB428+line60", "MB428MJ+line34"}},
    {.name = "T12562", .code = "MB", .number = "T1256-2", .title = "Manitoba Employee Share Purchase Tax Credit",
     .feeds = {{{"line14", "MB428+line6096"}, {"line14", "MB428MJ+line6096"}, {"line6", "MB479+line6137"}}},
     .printed = {"line5"},
     .tax = {"line7", "MB428+line64", "MB428MJ+line38"}},
    {.name = "T1005", .code = "MB", .title = "Manitoba Tuition Fee Income Tax Rebate",
     .feeds = {{{"line14", "MB428+line6086"}, {"line14", "MB428MJ+line6086", true}}},
     .printed = {"line14"},
     .tax = {"line13", "MB428+line68", "MB428MJ+line42"}},
    // Flow-through share credits.
    {.name = "T1241", .code = "MB", .title = "Manitoba Mineral Exploration Tax Credit",
     .build = CreditBuild::Whole,
     .feeds = {{{"line8", "MB428+line6083"}, {"line8", "MB428MJ+line6083"}, {"line6885", "T1229+CCEE_line8"}}},
     .printed = {"line5"},
     .printTestsBuilt = false,
     .tax = {"line6", "MB428+line66", "MB428MJ+line40"}},
    {.name = "T1231", .code = "BC", .title = "British Columbia Mining Flow-Through Share Tax Credit",
     .build = CreditBuild::Whole,
     .feeds = {{{"line9", "BC428+line6881"}, {"line9", "BC428MJ+line6881"}, {"line6880", "T1229+CCEE_line8"}}},
     .printed = {"line6"},
     .printTestsBuilt = false,
     .tax = {"line7", "BC428+line76", "BC428MJ+line48"}},
};

inline constexpr std::size_t kCreditFormCount = std::size(kCreditForms);

constexpr std::span<const CreditForm> creditForms() { return kCreditForms; }

// The row of a form name; none for any other name.
constexpr const CreditForm* creditForm(std::string_view name) {
  for (const CreditForm& f : kCreditForms)
    if (name == f.name) return &f;
  return nullptr;
}

// The credit forms of a jurisdiction, in table order.
std::vector<const CreditForm*> creditFormsOf(std::string_view code);

// A line another form takes from a credit form, with the credit form it comes from.
struct CreditReading {
  const CreditForm* form = nullptr;
  const CreditFeed* feed = nullptr;
};
// Every line of `reader` ("NB428") that takes a credit form, in table order.
std::vector<CreditReading> creditLinesOf(std::string_view reader);
// Every 428 or 428MJ line of `reader` that a credit form reads as its tax cap.
std::vector<std::string_view> creditTaxLinesOf(std::string_view reader);

// ---------------------------------------------------------------- a reader's source

// A string literal as a template argument: creditSource<"NB428+line75">.
template <std::size_t N>
struct CreditKeyText {
  char text[N]{};
  constexpr CreditKeyText(const char (&s)[N]) { std::copy_n(s, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

// The feed of the table whose reader is `to`; none when no credit form feeds it.
constexpr CreditReading creditFeedTo(std::string_view to) {
  for (const CreditForm& f : kCreditForms)
    for (const CreditFeed& d : f.feeds)
      if (!d.empty() && to == d.to) return {&f, &d};
  return {};
}

template <CreditKeyText To>
inline constexpr auto kCreditSourceChars = [] {
  constexpr CreditReading r = creditFeedTo(To.view());
  static_assert(r.form != nullptr, "no credit form feeds this line");
  std::array<char, 48> out{};
  std::size_t k = 0;
  for (const char* p = r.form->name; *p; ++p) out[k++] = *p;
  out[k++] = '+';
  for (const char* p = r.feed->from; *p; ++p) out[k++] = *p;
  return out;
}();

// The "FORM+field" a reader line takes, from the table: a row of the reader
// writes {"line75", RuleOp::Sum, {creditSource<"NB428+line75">}}. Naming a
// line no credit form feeds does not compile.
template <CreditKeyText To>
inline constexpr const char* creditSource = kCreditSourceChars<To>.data();

// ---------------------------------------------------------------- field rows

// The identification fields of the forms with idFields, at their place in
// the form's table.
constexpr FieldDef creditNameField(int page = 1) { return {"name", FT_TEXT, "Name", "", page}; }
constexpr FieldDef creditSinField(int page = 1) { return {"SIN", FT_SIN, "Social insurance number", "", page}; }
// A row declared only when the form is switched on (forms built on first use).
constexpr FieldDef creditInner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}

// ---------------------------------------------------------------- the classes

// A copy of a credit form. Gives the copy its page, declares the inner rows
// once the form is built, prints by the table's rule, and computes the
// identification fields and the tax switch.
class CreditCopy : public FormData {
 public:
  using FormData::FormData;
  // The copy's row; every credit form has one.
  const CreditForm& credit() const;

  void add_fields() override;
  int printNum() override;

  // The tax the credit may not exceed, by the switch (in the switch line's calculation).
  double switchedTax() const;

  void name_cal();
  void SIN_cal();
  void taxSwitch_cal() { result(switchedTax()); }

  // A claim the preparer may lower by an entry in `limit`: empty is no limit,
  // an entered 0 a limit of 0. keepEnteredZero (from init_value) keeps that 0.
  void keepEnteredZero(std::string_view limit);
  double withinLimit(double claim, std::string_view limit) const;
  // The amount a field holds now, 0 for none (read in a check, with no link).
  double stored(std::string_view name) const;
};

// The calculation methods every credit form has: "name_cal", "SIN_cal" and
// the tax switch line's method (under a name of its own when the form has none).
std::array<CalcEntry, 3> creditCalcs(const CreditForm& row);

// The calculation table of a credit copy: the form's methods and the shared
// ones; a form's own method of the same name wins (T1237's tax line).
template <class... Methods>
CalcTable creditCalcTable(const CreditForm& row, Methods... own) {
  const auto b = creditCalcs(row);
  return CalcTable{own..., b[0], b[1], b[2]};
}
// The same, with a table of rows (formrows.h).
template <class Copy, const auto& Rows, class... Methods>
CalcTable creditCalcTableWithRows(const CreditForm& row, Methods... own) {
  const auto b = creditCalcs(row);
  return calcTableWithRows<Copy, Rows>(own..., b[0], b[1], b[2]);
}

// The form type of a credit form. Built whole or on first use by its row;
// sets the worksheet title; declares the identification and tax switch links
// itself, then the form's own (declareLinks) when the form is built.
class CreditFormType : public FormBase {
 public:
  CreditFormType(Taxpayer& t, std::string_view name, std::string_view number);
  const CreditForm& credit() const { return *row_; }

  void init() override;
  bool hasInternalFields() const override { return row_->build == CreditBuild::FirstUse; }
  void add_cal_srcs() override;
  void add_internal_srcs() override;

 protected:
  // The form's own links; run once the form is built.
  virtual void declareLinks() {}
  // Links that must exist from creation on a form built on first use (for
  // fields another form reads before it is switched on).
  virtual void declareOuterLinks() {}

 private:
  const CreditForm* row_;
};

template <class Copy, class Base = CreditFormType>
class CreditFormTypeOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Copy>(*this); }
};

}  // namespace qbl
