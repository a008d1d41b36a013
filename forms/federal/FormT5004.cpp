// Form "T5004": claim for a tax shelter loss or deduction. The rows are not
// typed: whenever a linked box of a partnership slip (T5013, T5013_, T5013A_)
// or a tax-shelter slip (T5003) changes, the hidden `trigger` rebuilds them
// from the slips; line 6765 totals them.
#include <deque>
#include <string>
#include <vector>

#include "engine/taxpayer.h"
#include "forms/federal/shelterclaims.h"
#include "forms/formkit.h"

namespace qbl {

namespace {

// ---------------------------------------------------------------- the slips

enum class Test { Loss, Income, NotZero };  // below 0 (claimed negated), above 0, not 0 (as it is)

// One amount of a slip: a box, or the sum of two tested as a whole.
struct SlipAmount {
  const char* box;
  const char* plus;
  Test test;
  const char* line;  // none: the line the slip's box 12 names
};

struct SlipKind {
  const char* form;
  const char* id;
  const char* name;
  bool needsId;  // a copy without its identification number gives no row
  std::span<const SlipAmount> amounts;
};

constexpr SlipAmount kT5013[] = {
    {"box104", nullptr, Test::Loss, "122"},  {"box114", nullptr, Test::Loss, "130"},
    {"box116", nullptr, Test::Loss, "135"},  {"box120", nullptr, Test::Loss, "137"},
    {"box122", nullptr, Test::Loss, "139"},  {"box101", "box124", Test::Loss, "141"},
    {"box103", "box126", Test::Loss, "143"}, {"box107", "box110", Test::Loss, "126"},
    {"box137", nullptr, Test::Income, "217"}, {"box210", nullptr, Test::Income, "221"},
};
constexpr SlipAmount kStatement[] = {
    {"box22", nullptr, Test::Loss, "122"}, {"box30", nullptr, Test::Loss, "130"},
    {"box35", nullptr, Test::Loss, "135"}, {"box37", nullptr, Test::Loss, "137"},
    {"box39", nullptr, Test::Loss, "139"}, {"box20", "box41", Test::Loss, "141"},
    {"box21", "box43", Test::Loss, "143"}, {"box23", "box26", Test::Loss, "126"},
    {"box56", nullptr, Test::Income, "217"}, {"box59", nullptr, Test::Income, "221"},
};
constexpr SlipAmount kT5003[] = {
    {"box10", nullptr, Test::NotZero, "221"},
    {"box11", nullptr, Test::NotZero, nullptr},
    {"box13", nullptr, Test::NotZero, "349"},
    {"box14", nullptr, Test::NotZero, "409"},
};

// In walking order.
constexpr SlipKind kSlips[] = {
    {"T5013", "tax_shelter_id", "partnership_name", true, kT5013},
    {"T5013_", "box03", "partnership_name", true, kStatement},
    {"T5013A_", "box03", "partnership_name", true, kStatement},
    {"T5003", "box1", "tax_shelter_name1", false, kT5003},
};
constexpr const char* kLineBox = "box12";

// The partnership slips are getting their identification and name fields;
// until a slip declares one, it reads as empty and is not linked.
const FieldData* declared(const FormData& c, std::string_view name) { return c.fieldDatas.find(name); }
std::string textOf(const FieldData* f) { return f ? f->fieldValue().asText() : std::string(); }
double amountOf(const FormData& c, const char* box) {
  const FieldData* f = box ? c.field(box) : nullptr;
  return f ? f->fieldValue().asNumber() : 0.0;
}

}  // namespace

std::vector<ShelterClaim> shelterClaims(const Taxpayer& t, std::size_t limit) {
  std::vector<ShelterClaim> out;
  for (const SlipKind& kind : kSlips) {
    const FormBase* type = t.form(kind.form);
    if (!type) continue;
    for (const FormData* c : type->formDatas) {
      const std::string id = textOf(declared(*c, kind.id));
      if (kind.needsId && id.empty()) continue;
      for (const SlipAmount& a : kind.amounts) {
        const double v = amountOf(*c, a.box) + amountOf(*c, a.plus);
        const bool counts = a.test == Test::Loss ? v < 0 : a.test == Test::Income ? v > 0 : v != 0;
        if (!counts) continue;
        if (out.size() >= limit) return out;
        out.push_back({a.test == Test::Loss ? -v : v, id, textOf(declared(*c, kind.name)),
                       a.line ? std::string(a.line) : textOf(c->field(kLineBox))});
      }
    }
  }
  return out;
}

namespace {

// ---------------------------------------------------------------- the form

constexpr const char* kRowFields[] = {"tax_shelter_id_number", "tax_shelter_name", "purchase_year",
                                      "purchase_month",        "loss",             "line"};

std::string rowName(std::string_view prefix, std::size_t n) { return std::string(prefix) + std::to_string(n); }

const std::vector<FieldDef>& fields() {
  static std::deque<std::string> texts;  // names and labels made here; never moved
  static const std::vector<FieldDef> table = [] {
    auto keep = [](std::string s) { return texts.emplace_back(std::move(s)).c_str(); };
    std::vector<FieldDef> t = {
        {"trigger", FT_MONEY},
        headed("Identification", innerColumn({"year", FT_TEXT, "Year", "", 1})),
        innerColumn({"investor_name", FT_TEXT, "Investor's name", "", 1}),
        innerColumn({"investor_id_number", FT_SIN, "Investor's social insurance number", "", 1}),
        innerColumn({"address", FT_TEXT, "Investor's address", "", 1}),
    };
    for (std::size_t n = 1; n <= kShelterRows; ++n) {
      const std::string row = "Shelter " + std::to_string(n) + ": ";
      FieldDef id = {keep(rowName(kRowFields[0], n)), FT_TEXT, keep(row + "identification number"), "", 1};
      if (n == 1) id = headed("Tax shelters and partnerships", id);
      t.push_back(inGrid("shelter", id));
      t.push_back(inGrid("shelter", {keep(rowName(kRowFields[1], n)), FT_TEXT, keep(row + "name"), "", 1}));
      t.push_back(inGrid("shelter", {keep(rowName(kRowFields[2], n)), FT_TEXT, keep(row + "year of purchase"), "", 1}));
      t.push_back(
          inGrid("shelter", {keep(rowName(kRowFields[3], n)), FT_TEXT, keep(row + "month of purchase"), "", 1}));
      t.push_back(inGrid("shelter", {keep(rowName(kRowFields[4], n)), FT_MONEY, keep(row + "amount claimed"), "", 1,
                                     ST_NEGATIVE}));
      t.push_back(
          inGrid("shelter", {keep(rowName(kRowFields[5], n)), FT_TEXT, keep(row + "line of the return"), "", 1}));
    }
    t.push_back(outerColumn(
        {"line6765", FT_MONEY, "Total tax shelter loss or deduction claimed", "6765", 1, ST_NEGATIVE, 0}));
    return t;
  }();
  return table;
}

constexpr Term kLosses[] = {{"", "loss1"}, {"", "loss2"}, {"", "loss3"}, {"", "loss4"}, {"", "loss5"},
                            {"", "loss6"}, {"", "loss7"}, {"", "loss8"}, {"", "loss9"}};
constexpr SumLine kTotal = {"line6765", kLosses};

class FormT5004 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return fields(); }
  const CalcTable& calcTable() const override;
  int printNum() override { return field("line6765")->numValue != 0 ? 0 : -1; }

  // No names yet leaves the line empty, not a lone blank.
  void investor_name_cal() {
    const std::string first = ftext("first_name", "ID"), last = ftext("last_name", "ID");
    resultText(first.empty() || last.empty() ? first + last : first + " " + last);
  }
  void investor_id_number_cal() { resultText(ftext("SIN", "ID")); }
  void line6765_cal() { computeRow(*this, kTotal); }

  // Stores nothing into `trigger`, so its own links never fire: each row
  // field is written here, line 6765 following from the amounts.
  void trigger_cal() {
    // One past the rows: the walk stops reading at the amount left out.
    const std::vector<ShelterClaim> claims = shelterClaims(taxpayer(), kShelterRows + 1);
    std::size_t n = 1;
    for (; n <= kShelterRows && n <= claims.size(); ++n) {
      const ShelterClaim& c = claims[n - 1];
      set(kRowFields[4], n, formatF(c.amount));
      set(kRowFields[0], n, c.id);
      set(kRowFields[1], n, c.name);
      set(kRowFields[5], n, c.line);
    }
    // Rows no amount reached are emptied through the return's own form; the
    // purchase dates stay with their row.
    Engine& e = eng();
    const int ret = taxpayer().index;
    for (; n <= kShelterRows; ++n) {
      e.setFieldValue("", rowName(kRowFields[0], n), "T5004", 0, ret);
      e.setFieldValue("", rowName(kRowFields[1], n), "T5004", 0, ret);
      e.setFieldValue("", rowName(kRowFields[5], n), "T5004", 0, ret);
      e.setFieldValue("0", rowName(kRowFields[4], n), "T5004", 0, ret);
    }
  }

 private:
  void set(const char* prefix, std::size_t n, const std::string& text) {
    if (FieldData* f = field(rowName(prefix, n))) f->setFieldValue(text);
  }
};

class FormT5004s : public FormTypeOf<FormT5004> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // Each slip's identification and name, then its boxes (a box pair's two).
    for (const SlipKind& kind : kSlips) {
      const FormBase* slip = parent->form(kind.form);
      const FormData* first = slip ? slip->copy(0) : nullptr;
      for (const char* f : {kind.name, kind.id})
        if (first && declared(*first, f)) add_field_src("trigger", f, kind.form);
      for (const SlipAmount& a : kind.amounts) {
        add_field_src("trigger", a.box, kind.form);
        if (a.plus) add_field_src("trigger", a.plus, kind.form);
        if (!a.line) add_field_src("trigger", kLineBox, kind.form);
      }
    }
    for (std::size_t n = 1; n <= kShelterRows; ++n)
      for (const char* prefix : {kRowFields[0], kRowFields[1], kRowFields[4], kRowFields[5]})
        add_field_src(rowName(prefix, n), "trigger");
    links("investor_name", {"ID+first_name", "ID+last_name"});
    links("investor_id_number", {"ID+SIN"});
    declareRow(*this, kTotal);
  }
};

const CalcTable& FormT5004::calcTable() const {
  static const CalcTable t = {CALC(FormT5004, trigger), CALC(FormT5004, investor_name),
                              CALC(FormT5004, investor_id_number), CALC(FormT5004, line6765)};
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T5004", FormT5004s);

}  // namespace qbl
