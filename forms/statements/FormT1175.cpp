// Form "T1175": the farming capital cost allowance and business-use-of-home
// expenses of one AgriStability statement copy. A child copy made when the
// statement's `cca` box is ticked: Part XI's class rows (the shared CCA
// schedule code), Part XVII's entered rows, area B's home expenses and the
// area charts of additions and dispositions; its results go straight into
// the statement copy.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/numtext.h"
#include "forms/formkit.h"
#include "forms/statements/ccaschedule.h"

namespace qbl {
namespace {

// Part XI: class number, UCC at the start, additions, dispositions, then the
// computed columns; the rate and the claim are entered.
constexpr CcaClassArea kPartXI{
    .rows = 9,
    .page = 1,
    .heading = "Part XI - Calculation of capital cost allowance (CCA) claim",
    .classNumber = "partXI_col1_line",
    .startUcc = "partXI_col2_line",
    .additions = "partXI_col3_line",
    .proceeds = "partXI_col4_line",
    .afterUcc = "partXI_col5_line",
    .adjustment = "partXI_col6_line",
    .baseAmount = "partXI_col7_line",
    .rate = "partXI_col8_line",
    .claim = "partXI_CCA_claim",
    .cca = "partXI_col9_line",
    .endUcc = "partXI_col10_line",
    .total = "line_i",
};

// The area charts: class, property, amount, personal part, business part.
constexpr CcaPartArea kAreaC{.rows = 7, .page = 2, .heading = "Area C - Details of equipment additions in the year",
                             .classNumber = "areaC_col1_line", .property = "areaC_col2_line",
                             .amount = "areaC_col3_line", .amountLabel = "Total cost", .personal = "areaC_col4_line",
                             .business = "areaC_col5_line", .total = "line9925",
                             .totalLabel = "Total equipment additions in the year", .totalLine = "9925"};
constexpr CcaPartArea kAreaD{.rows = 3, .page = 2, .heading = "Area D - Details of building additions in the year",
                             .classNumber = "areaD_col1_line", .property = "areaD_col2_line",
                             .amount = "areaD_col3_line", .amountLabel = "Total cost", .personal = "areaD_col4_line",
                             .business = "areaD_col5_line", .total = "line9927",
                             .totalLabel = "Total building additions in the year", .totalLine = "9927"};
constexpr CcaPartArea kAreaE{.rows = 7, .page = 2, .heading = "Area E - Details of equipment dispositions in the year",
                             .classNumber = "areaE_col1_line", .property = "areaE_col2_line",
                             .amount = "areaE_col3_line", .amountLabel = "Proceeds of disposition",
                             .personal = "areaE_col4_line", .business = "areaE_col5_line", .total = "line9926",
                             .totalLabel = "Total equipment dispositions in the year", .totalLine = "9926"};
constexpr CcaPartArea kAreaF{.rows = 3, .page = 2, .heading = "Area F - Details of building dispositions in the year",
                             .classNumber = "areaF_col1_line", .property = "areaF_col2_line",
                             .amount = "areaF_col3_line", .amountLabel = "Proceeds of disposition",
                             .personal = "areaF_col4_line", .business = "areaF_col5_line", .total = "line9928",
                             .totalLabel = "Total building dispositions in the year", .totalLine = "9928"};

constexpr int kPartXVIIRows = 5;
constexpr int kAreaBLines = 8;

// The child's lines and the statement fields they go to. The entered lines
// and the area totals keep their names on the statement; `areaB_line8` (the
// home's share of the allowance) goes by a push field as the others do, so a
// restored or recomputed value reaches the statement too.
struct Push {
  const char* pushField;
  const char* source;
  const char* parentField;
};
constexpr Push kPushes[] = {
    {"parent_line9925", "line9925", "line9925"},
    {"parent_line9927", "line9927", "line9927"},
    {"parent_line9926", "line9926", "line9926"},
    {"parent_line9928", "line9928", "line9928"},
    {"parent_line9923", "line9923", "line9923"},
    {"parent_line9924", "line9924", "line9924"},
    {"parent_line9929", "line9929", "line9929"},
    {"parent_line9930", "line9930", "line9930"},
    {"parent_line9931", "line9931", "line9931"},
    {"parent_line9932", "line9932", "line9932"},
    {"parent_line9933", "line9933", "line9933"},
    {"parent_home_expense", "areaB_total", "home_expense"},
    {"parent_areaB_line8", "areaB_line8", "T1175_areaB_line8"},
};

// The statement fields the child feeds, set to "0" when it goes, in this order.
constexpr std::string_view kParentFields[] = {
    "T1175_line_i", "T1175_line_ii", "T1175_areaB_line8", "home_expense", "line9925",
    "line9927",     "line9926",      "line9928",          "line9923",     "line9924",
    "line9929",     "line9930",      "line9931",          "line9932",     "line9933",
};

constexpr const char* kEnteredLines[] = {"line9923", "line9924", "line9929", "line9930",
                                         "line9931", "line9932", "line9933"};
constexpr const char* kEnteredLabels[] = {
    "Total cost of all land additions in the year",
    "Total proceeds from all land dispositions in the year",
    "Total cost of all quota additions in the year",
    "Total proceeds from all quota dispositions in the year",
    "Total cost of all other property additions in the year",
    "Total proceeds from all other property dispositions in the year",
    "Other capital amounts",
};

// Row names live as long as the program: the field table points at them.
const char* keep(std::string s) {
  static std::deque<std::string> names;
  return names.emplace_back(std::move(s)).c_str();
}

FieldDef chartCell(const char* grid, const char* prefix, int row, int type, const char* label, int page,
                   int dec = -1) {
  return inGrid(grid, {keep(ccaCell(prefix, row)), type, label, "", page, 0, dec, nullptr, FF_CHART});
}

const std::vector<FieldDef>& t1175Fields() {
  static const std::vector<FieldDef> fields = [] {
    std::vector<FieldDef> t;
    // Page 0: link carriers only; their methods write the statement's fields.
    for (const Push& p : kPushes) t.push_back(noRow({p.pushField, FT_MONEY}));

    appendCcaClassArea(t, kPartXI);

    // Part XVII: entered rows, the total of column 6.
    const struct {
      const char* prefix;
      int type;
      const char* label;
    } partXVII[] = {
        {"partXVII_col1_line", FT_TEXT, "Class number"},
        {"partXVII_col2_line", FT_TEXT, "Description"},
        {"partXVII_col3_line", FT_TEXT, "Date acquired"},
        {"partXVII_col4_line", FT_MONEY, "Cost"},
        {"partXVII_col5_line", FT_PERCENT, "Rate %"},
        {"partXVII_col6_line", FT_MONEY, "CCA for the year"},
        {"partXVII_col7_line", FT_MONEY, "Undepreciated capital cost at the end of the year"},
    };
    for (int r = 1; r <= kPartXVIIRows; ++r)
      for (const auto& c : partXVII) {
        FieldDef d = chartCell("partXVII_col1_line", c.prefix, r, c.type, c.label, 1, c.type == FT_PERCENT ? 2 : -1);
        if (r == 1 && c.prefix == partXVII[0].prefix) d = headed("Part XVII - Farm property", d);
        t.push_back(d);
      }
    t.push_back(outerColumn({"line_ii", FT_MONEY, "Total CCA of Part XVII", "", 1}));

    // Area B: the home expenses.
    const char* homeLabels[kAreaBLines] = {"Heat",        "Electricity",      "Insurance",
                                           "Maintenance", "Mortgage interest", "Property taxes",
                                           "Other expenses", "Capital cost allowance (business part only)"};
    for (int k = 1; k <= kAreaBLines; ++k) {
      FieldDef d{keep("areaB_line" + std::to_string(k)), FT_MONEY, homeLabels[k - 1], "", 1};
      if (k == 1) d = headed("Area B - Calculation of business-use-of-home expenses", d);
      t.push_back(d);
    }
    t.push_back({"other_expenses", FT_TEXT, "Other expenses: description", "", 1});
    t.push_back({"areaB_subtotal", FT_MONEY, "Subtotal", "", 1});
    t.push_back({"areaB_line10", FT_MONEY, "Amount carried forward from last year", "", 1});
    t.push_back(outerColumn({"areaB_total", FT_MONEY, "Business-use-of-home expenses", "", 1}));

    for (const CcaPartArea* a : {&kAreaC, &kAreaD, &kAreaE, &kAreaF}) appendCcaPartArea(t, *a);
    for (std::size_t k = 0; k < std::size(kEnteredLines); ++k)
      t.push_back({kEnteredLines[k], FT_MONEY, kEnteredLabels[k], kEnteredLines[k] + 4, 2});
    return t;
  }();
  return fields;
}

// Stores an amount into a field of the statement copy, so the statement
// recomputes; a statement whose field is not built takes nothing.
void toParent(const FormDataChild& c, std::string_view field, double v) {
  if (!c.parentForm) return;
  if (FieldData* f = c.parentForm->fieldDatas.find(field)) f->setFieldValue(formatF(v));
}

class FormT1175 : public FormDataChild {
 public:
  using FormDataChild::FormDataChild;
  std::span<const FieldDef> fieldTable() const override { return t1175Fields(); }
  const CalcTable& calcTable() const override;

  void init_value() override { initCcaClaims(*this, kPartXI); }
  int printNum() override {
    for (const char* name : {"line_i", "line_ii", "areaB_total"})
      if (const FieldData* f = fieldDatas.find(name); f && f->numValue != 0) return 0;
    return -1;
  }

  void line_i_cal() {
    double v = 0;
    for (int r = 1; r <= kPartXI.rows; ++r) v += fv(ccaCell(kPartXI.cca, r));
    result(v);
    toParent(*this, "T1175_line_i", v);
  }
  void line_ii_cal() {
    double v = 0;
    for (int r = 1; r <= kPartXVIIRows; ++r) v += fv(ccaCell("partXVII_col6_line", r));
    result(v);
    toParent(*this, "T1175_line_ii", v);
  }
  void areaB_subtotal_cal() {
    double v = 0;
    for (int k = 1; k <= kAreaBLines; ++k) v += fv("areaB_line" + std::to_string(k));
    result(v);
  }
  void areaB_total_cal() { result(fv("areaB_subtotal") + fv("areaB_line10")); }
};

// A push method: writes its source into the statement, stores nothing itself.
template <std::size_t K>
CalcEntry pushEntry() {
  static const std::string name = std::string(kPushes[K].pushField) + "_cal";
  return {name.c_str(), [](FormData& f) {
            auto& c = static_cast<FormT1175&>(f);
            toParent(c, kPushes[K].parentField, c.fv(kPushes[K].source));
          },
          nullptr};
}
template <std::size_t... K>
std::vector<CalcEntry> pushEntries(std::index_sequence<K...>) {
  return {pushEntry<K>()...};
}

const CalcTable& FormT1175::calcTable() const {
  static const CalcTable table = [] {
    const auto pushes = pushEntries(std::make_index_sequence<std::size(kPushes)>{});
    return CalcTable{
        QBL_CCA_ROW(kPartXI, partXI_col5_line, ccaAfterUcc),
        QBL_CCA_ROW(kPartXI, partXI_col6_line, ccaAdjustment),
        QBL_CCA_ROW(kPartXI, partXI_col7_line, ccaBaseAmount),
        QBL_CCA_ROW(kPartXI, partXI_col9_line, ccaAllowance),
        QBL_CCA_ROW(kPartXI, partXI_col10_line, ccaEndUcc),
        CALC(FormT1175, line_i),
        CALC(FormT1175, line_ii),
        CALC(FormT1175, areaB_subtotal),
        CALC(FormT1175, areaB_total),
        QBL_CCA_ROW(kAreaC, areaC_col5_line, ccaBusinessPart),
        QBL_CCA_TOTAL(kAreaC, line9925, ccaPartTotal),
        QBL_CCA_ROW(kAreaD, areaD_col5_line, ccaBusinessPart),
        QBL_CCA_TOTAL(kAreaD, line9927, ccaPartTotal),
        QBL_CCA_ROW(kAreaE, areaE_col5_line, ccaBusinessPart),
        QBL_CCA_TOTAL(kAreaE, line9926, ccaPartTotal),
        QBL_CCA_ROW(kAreaF, areaF_col5_line, ccaBusinessPart),
        QBL_CCA_TOTAL(kAreaF, line9928, ccaPartTotal),
        pushes[0], pushes[1], pushes[2], pushes[3], pushes[4], pushes[5], pushes[6],
        pushes[7], pushes[8], pushes[9], pushes[10], pushes[11], pushes[12],
    };
  }();
  return table;
}

class FormT1175s : public FormTypeOf<FormT1175, FormBaseChild> {
 public:
  using FormTypeOf<FormT1175, FormBaseChild>::FormTypeOf;

  // Every link stays within the copy being coupled.
  void add_cal_srcs() override {
    declareCcaClassLinks(*this, kPartXI);
    for (int r = 1; r <= kPartXVIIRows; ++r) add_field_src("line_ii", ccaCell("partXVII_col6_line", r));
    for (int k = 1; k <= kAreaBLines; ++k) add_field_src("areaB_subtotal", "areaB_line" + std::to_string(k));
    links("areaB_total", {"areaB_subtotal", "areaB_line10"});
    for (const CcaPartArea* a : {&kAreaC, &kAreaD, &kAreaE, &kAreaF}) declareCcaPartLinks(*this, *a);
    for (const Push& p : kPushes) add_field_src(p.pushField, p.source);
  }
  std::vector<std::string_view> parentFieldsFed() const override {
    return {std::begin(kParentFields), std::end(kParentFields)};
  }
  // A copy no longer attached changes nothing.
  void delete_formData(FormData* c) override {
    if (indexOf(c) < 0) return;
    FormBaseChild::delete_formData(c);
  }
};

}  // namespace

QBL_REGISTER_FORM("T1175", FormT1175s);

}  // namespace qbl
