// Form "TL2": claim for meals and lodging expenses of a transport employee,
// one copy per claim. Trips are listed in up to eight rows of each of two
// sections; section A meals count at 50 %, section B meals at 80 % and the
// lodging in full, each after the reduction the preparer enters.
#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/formsfd.h"
#include "forms/formkit.h"
#include "forms/statements/statementdata.h"

namespace qbl {
namespace {

// Rows are numbered 1 to 8. The field table, rowSum and the sources declared in add_cal_srcs all
// loop up to this bound, so a change here moves the three together.
constexpr int kTripRows = 8;
constexpr double kSectionAMealRate = 0.5;
constexpr double kSectionBMealRate = 0.8;

// Field names carry their row number at the end: numbered("2A_meal_cost", 3) gives
// "2A_meal_cost3".
std::string numbered(const std::string& stem, int row) { return stem + std::to_string(row); }

// A row column of both sections (section B's twin unless twin is false).
struct Stem {
  const char* name;  // after "2A_" / "2B_"
  int type;
  const char* label;
  bool twin = true;
};
// The order here is the order of the trip fields in the table. The meal_cost and lodging_cost
// names also appear, with their section prefix, in the line_i to line_iv totals and in
// add_cal_srcs, so renaming a stem means changing those too.
constexpr Stem kStems[] = {
    {"day", FT_NUMBER, "Days"},
    {"trip", FT_NUMBER, "Trips"},
    {"hour", FT_NUMBER, "Hours"},
    {"home_terminal", FT_TEXT, "Home terminal"},
    {"away", FT_TEXT, "Away from"},
    {"service", FT_TEXT, "Service", false},
    {"meal_no", FT_NUMBER, "Number of meals"},
    {"meal_cost", FT_MONEY, "Cost of meals"},
    {"lodging_no", FT_NUMBER, "Number of lodgings"},
    {"lodging_cost", FT_MONEY, "Cost of lodging"},
};

// The yes/no pairs of page 2, kept exclusive.
constexpr const char* kYesNo[] = {"goods",         "passengers",     "duty_equired",     "driver",
                                  "job_equired",   "subsidized_meal", "meal_allowance", "lodging_allowance"};
// Parallel to kYesNo: entry i labels pair i, and tl2Fields reads both with one index, so an
// addition or a reorder has to be made in both arrays at the same place.
constexpr const char* kYesNoLabel[] = {
    "Goods were transported",          "Passengers were transported",   "Duties required travel away",
    "Driver",                          "The job required it",           "Subsidized meals were provided",
    "A meal allowance was paid",       "A lodging allowance was paid"};

// Builds the table on the first call and returns the same one afterwards. FieldDef gets its names
// as const char pointers, so generated strings are stored in texts, which lives as long as the
// program. A deque is needed: adding at its end leaves earlier strings where they are, while a
// growing vector would move them and leave earlier pointers dangling.
const std::vector<FieldDef>& tl2Fields() {
  static std::deque<std::string> texts;  // row names and labels; never moved
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t;
    auto keep = [](std::string s) { return texts.emplace_back(std::move(s)).c_str(); };
    auto money = [](const char* name, const char* label, int page = 1, int dec = -1) {
      return FieldDef{name, FT_MONEY, label, "", page, 0, dec};
    };
    // Boxes given the same group belong to one choice: the three method boxes share "method", and
    // each yes/no pair on page 2 uses its own stem as the group.
    auto box = [](const char* group, const char* name, const char* label, int page) {
      return choice(group, FieldDef{name, FT_TEXT, label, "", page, ST_MARK});
    };

    t.push_back({"netfile", FT_TEXT});
    t.push_back(outerColumn(money("line12", "Meal and lodging expenses claimed")));
    t.push_back(headed("Identification", {"last_name", FT_TEXT, "Last name", "", 1}));
    t.push_back({"first_name", FT_TEXT, "First name", "", 1});
    t.push_back({"SIN", FT_TEXT, "Social insurance number", "", 1});
    t.push_back({"employment_year", FT_TEXT, "Year of employment", "", 1});
    t.push_back({"from_year", FT_YEAR, "Claim period from: year", "", 1});
    t.push_back({"from_month", FT_MONTH, "Claim period from: month", "", 1});
    t.push_back({"to_year", FT_YEAR, "Claim period to: year", "", 1});
    t.push_back({"to_month", FT_MONTH, "Claim period to: month", "", 1});
    t.push_back(headed("Method", box("method", "method_detailed", "Detailed method", 1)));
    t.push_back(box("method", "method_simplified", "Simplified method", 1));
    t.push_back(box("method", "method_batching", "Batching method", 1));
    // Rows stem pair by stem pair: row 1 of A, row 1 of B, row 2 of A, ...
    bool first = true;
    // Nine stems give 16 fields each and service gives 8, so the loop adds 152 fields.
    for (const Stem& s : kStems) {
      for (int r = 1; r <= kTripRows; ++r) {
        for (const char* section : {"2A_", "2B_"}) {
          if (!s.twin && section[1] == 'B') continue;
          // For meal_cost, row 3 of section A, the name is "2A_meal_cost3" and the label "Section
          // A trip 3: Cost of meals".
          const std::string name = numbered(std::string(section) + s.name, r);
          const std::string label = std::string(section[1] == 'A' ? "Section A" : "Section B") + " trip " +
                                    std::to_string(r) + ": " + s.label;
          FieldDef d{keep(name), s.type, keep(label), "", 1};
          if (s.type == FT_MONEY) d = innerColumn(d);
          t.push_back(first ? headed("Trips", d) : d);
          first = false;
        }
      }
    }
    t.push_back(headed("Totals", innerColumn(money("line_i", "Section A: cost of meals"))));
    t.push_back(innerColumn(money("line_ii", "Section A: cost of lodging")));
    t.push_back(innerColumn(money("line_iii", "Section B: cost of meals")));
    t.push_back(innerColumn(money("line_iv", "Section B: cost of lodging")));
    t.push_back(headed("Meals, section A", innerColumn(money("line8523", "Cost of meals", 1, 0))));
    t.push_back(innerColumn(money("line2", "Less: reduction")));
    t.push_back(innerColumn(money("line3_1", "Net cost of meals")));
    t.push_back(outerColumn(money("line3", "Allowable meals (50 %)")));
    t.push_back(headed("Meals, section B", innerColumn(money("line8528", "Cost of meals", 1, 0))));
    t.push_back(innerColumn(money("line5", "Less: reduction")));
    t.push_back(innerColumn(money("line6_1", "Net cost of meals")));
    t.push_back(outerColumn(money("line6", "Allowable meals (80 %)")));
    t.push_back(headed("Lodging", innerColumn(money("line7", "Section A lodging"))));
    t.push_back(innerColumn(money("line8", "Section B lodging")));
    t.push_back(innerColumn(money("line9", "Total lodging")));
    t.push_back(innerColumn(money("line10", "Less: reduction")));
    t.push_back(innerColumn(money("line9200", "Net lodging", 1, 0)));
    t.push_back(outerColumn(money("line11", "Allowable lodging")));

    t.push_back(headed("Employment conditions", {"year", FT_TEXT, "Year", "", 2}));
    for (std::size_t i = 0; i < std::size(kYesNo); ++i) {
      // The agreement's name goes directly before the subsidized meal pair. The string_view makes
      // this a comparison of text; two const char pointers would compare addresses.
      if (std::string_view(kYesNo[i]) == "subsidized_meal")
        t.push_back({"name_of_agreement", FT_TEXT, "Name of the agreement", "", 2});
      const std::string stem = kYesNo[i];
      t.push_back(box(kYesNo[i], keep(stem + "_yes"), keep(std::string(kYesNoLabel[i]) + ": yes"), 2));
      t.push_back(box(kYesNo[i], keep(stem + "_no"), keep(std::string(kYesNoLabel[i]) + ": no"), 2));
    }
    t.push_back(innerColumn(money("cost_of_meal", "Cost of a subsidized meal", 2)));
    t.push_back(innerColumn(money("meal_allowance_amount", "Meal allowance", 2)));
    t.push_back(innerColumn(money("lodging_allowance_amount", "Lodging allowance", 2)));
    t.push_back(innerColumn(money("report_on_T4", "Amount reported on the T4", 2)));
    return t;
  }();
  return table;
}

// Each X_cal method computes field X and hands it over through result or resultText. Amounts flow
// from the trip rows to line_i to line_iv, then through the two meal blocks (line8523 to line3,
// line8528 to line6) and the lodging block (line7 to line11), and meet in line12, on which netfile
// depends.
class FormTL2 : public FormDataSFD {
 public:
  using FormDataSFD::FormDataSFD;
  std::span<const FieldDef> fieldTable() const override { return tl2Fields(); }
  const CalcTable& calcTable() const override;

  void add_netfile_fields() override { statements::addFinancialRows(*this); }

  // Gives 0 when line12 exists and is not 0, else -1. The pointer test has to come first because
  // the second operand dereferences the field.
  int printNum() override { return field("line12") && field("line12")->numValue != 0 ? 0 : -1; }
  void Form_Change(FieldData& f) override { keepChoice(f); }

  // The identification texts are read from the same-named fields of "ID", matching the "ID+" links
  // in add_cal_srcs.
  void first_name_cal() { resultText(ftext("first_name", "ID")); }
  void last_name_cal() { resultText(ftext("last_name", "ID")); }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void line_i_cal() { result(rowSum("2A_meal_cost")); }
  void line_ii_cal() { result(rowSum("2A_lodging_cost")); }
  void line_iii_cal() { result(rowSum("2B_meal_cost")); }
  void line_iv_cal() { result(rowSum("2B_lodging_cost")); }
  void line8523_cal() { result(fv("line_i")); }
  // The floor at 0 keeps a reduction larger than the cost from producing a negative amount: 100
  // less 120 gives 0, not -20. line6_1 and line9200 do the same.
  void line3_1_cal() { result(std::max(0.0, fv("line8523") - fv("line2"))); }
  void line3_cal() { result(fv("line3_1") * kSectionAMealRate); }
  void line8528_cal() { result(fv("line_iii")); }
  void line6_1_cal() { result(std::max(0.0, fv("line8528") - fv("line5"))); }
  void line6_cal() { result(fv("line6_1") * kSectionBMealRate); }
  void line7_cal() { result(fv("line_ii")); }
  void line8_cal() { result(fv("line_iv")); }
  void line9_cal() { result(fv("line7") + fv("line8")); }
  void line9200_cal() { result(std::max(0.0, fv("line9") - fv("line10"))); }
  void line11_cal() { result(fv("line9200")); }
  void line12_cal() { result(fv("line3") + fv("line6") + fv("line11")); }
  void netfile_cal() { resultText(fv("line12") != 0 ? "2" : ""); }

 private:
  // Adds rows 1 to 8 of one column; the stem must include the section prefix, as in
  // "2B_lodging_cost".
  double rowSum(const char* stem) const {
    double v = 0;
    for (int r = 1; r <= kTripRows; ++r) v += fv(numbered(stem, r));
    return v;
  }
};

class FormTL2s : public FormTypeOf<FormTL2> {
 public:
  FormTL2s(Taxpayer& t, std::string_view name, std::string_view number) : FormTypeOf(t, name, number) {
    formAlias = "Transport Employer";
    copiesStandAlone = true;
  }
  // Declares for each calculated field the fields its _cal method reads. The two must agree: a
  // term added to a _cal method needs its source here too, or the dependency stays undeclared.
  void add_cal_srcs() override {
    for (const char* f : {"first_name", "last_name", "SIN"}) links(f, {std::string("ID+") + f});
    const std::pair<const char*, const char*> totals[] = {
        {"line_i", "2A_meal_cost"}, {"line_ii", "2A_lodging_cost"},
        {"line_iii", "2B_meal_cost"}, {"line_iv", "2B_lodging_cost"}};
    for (const auto& [total, stem] : totals)
      for (int r = 1; r <= kTripRows; ++r) add_field_src(total, numbered(stem, r));
    links("line8523", {"line_i"});
    links("line3_1", {"line8523", "line2"});
    links("line3", {"line3_1"});
    links("line8528", {"line_iii"});
    links("line6_1", {"line8528", "line5"});
    links("line6", {"line6_1"});
    links("line7", {"line_ii"});
    links("line8", {"line_iv"});
    links("line9", {"line7", "line8"});
    links("line9200", {"line9", "line10"});
    links("line11", {"line9200"});
    links("line12", {"line3", "line6", "line11"});
    links("netfile", {"line12"});
  }
};

// Pairs each calculated field with its _cal method, built once and shared by all FormTL2 objects.
// A new _cal method needs an entry here as well as its links in add_cal_srcs.
const CalcTable& FormTL2::calcTable() const {
  static const CalcTable t{
      CALC(FormTL2, first_name), CALC(FormTL2, last_name), CALC(FormTL2, SIN),      CALC(FormTL2, line_i),
      CALC(FormTL2, line_ii),    CALC(FormTL2, line_iii),  CALC(FormTL2, line_iv),  CALC(FormTL2, line8523),
      CALC(FormTL2, line3_1),    CALC(FormTL2, line3),     CALC(FormTL2, line8528), CALC(FormTL2, line6_1),
      CALC(FormTL2, line6),      CALC(FormTL2, line7),     CALC(FormTL2, line8),    CALC(FormTL2, line9),
      CALC(FormTL2, line9200),   CALC(FormTL2, line11),    CALC(FormTL2, line12),   CALC(FormTL2, netfile)};
  return t;
}

}  // namespace

// FormTL2s sits in the unnamed namespace, so code elsewhere cannot name it and reaches the form
// through this registration under "TL2".
QBL_REGISTER_FORM("TL2", FormTL2s);

}  // namespace qbl
