// The credit sections of "T2203": one engine, one section per jurisdiction
// but Quebec. A section is a list of lines; each line computes its amount and
// declares the sources it reads in one place, so a line cannot read what it
// does not declare. Most jurisdictions' sections follow one shape (ModelRow
// below, built by modelSection); a jurisdiction whose section departs from it
// lists its lines with the same builder. Each jurisdiction's file registers
// its section under its code with registerT2203Section:
//
//   constexpr ModelRow kNT = {.code = "NT", .page = 6, .chart5820 = "line5676", ...};
//   Section makeNT() { return modelSection(kNT); }
//   const bool registered = registerT2203Section("NT", makeNT);
//
// A section built line by line takes a Section and a SectionBuilder, adds its
// lines in the form's order (the sectionline kinds cover most of them) and
// lists its starting amounts.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/formdata.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/t2203sectionlist.h"

namespace qbl {

// A key's form and field: "FORM+field", or "field" of the copy (form empty).
inline std::pair<std::string_view, std::string_view> splitSectionKey(std::string_view key) {
  const auto plus = key.find('+');
  if (plus == std::string_view::npos) return {{}, key};
  return {key.substr(0, plus), key.substr(plus + 1)};
}

// What a section line's calculation sees: the "T2203" copy under way. Keys are
// "field" of the copy or "FORM+field" of the owning return's other forms.
class SectionCalc {
 public:
  explicit SectionCalc(const FormData& copy) : c(copy) {}
  const FormData& c;

  double v(std::string_view key) const;
  // Over every copy of the key's form.
  double sum(std::string_view key) const;
  double max(std::string_view key) const;
  double count(std::string_view key) const;
  // A box or text is filled when it holds a text (a number: not 0).
  bool filled(std::string_view key) const;
  double rate() const { return v("ID+rate"); }
  double bankrupt() const { return v("APPENDIX+bankruptRate"); }
  bool married() const { return filled("ID+married") || filled("ID+common_law"); }
  // The owning return's province of residence is the code.
  bool resident(std::string_view code) const { return c.province() == code; }
  // How many "S5A" copies claim their dependant as an eligible dependant.
  int eligibleClaims() const;
  void result(double x) const { c.result(x); }
  void zero() const { c.resultText("0"); }
};

// Adds lines to a section. A line added with `own` also becomes a term of the
// section's two subtotals (the own amounts before the disability amount and
// the subtotal without the spouse's transfer) where it is added.
class SectionBuilder {
 public:
  explicit SectionBuilder(Section& s) : s_(s) {}
  Section& section() { return s_; }
  std::string name(std::string_view suffix) const { return s_.code + "_" + std::string(suffix); }

  SectionLine& line(std::string field, int dec, std::string label, std::vector<std::string> sources,
                    SectionFn fn);
  SectionLine& work(std::string field, std::vector<std::string> sources, SectionFn fn, std::string start = {});
  // A field with no calculation: an entry, or a preset rate.
  SectionLine& entry(std::string field, int dec, std::string label, int type = FT_MONEY, std::string start = {});

  // Terms of the two subtotals: both, or the subtotal without the spouse only.
  void ownTerm(const std::string& field) {
    dependant_.push_back(field);
    noSpouse_.push_back(field);
  }
  void noSpouseTerm(const std::string& field) { noSpouse_.push_back(field); }
  const std::vector<std::string>& dependantTerms() const { return dependant_; }
  const std::vector<std::string>& noSpouseTerms() const { return noSpouse_; }

 private:
  Section& s_;
  std::vector<std::string> dependant_, noSpouse_;
};

// Lines every section builds alike, by kind.
namespace sectionline {
// A copy of one source as it stands.
SectionFn copyOf(std::string key);
// The sum of the key over the copies of its form, times the factors.
SectionFn sumOf(std::string key, bool byRate, bool byBankrupt);
// The signed terms added up.
SectionFn total(std::vector<std::string> terms);
// The pension income amount: the resident's "S1" line 314 up to the cap.
SectionFn pension(std::string code, double cap);
// A chart amount of "S5AMJ" for a resident: the married person's column or the other.
SectionFn residentChart5833(std::string code);
// Keys of the same line's sources.
inline constexpr const char* kRate = "ID+rate";
inline constexpr const char* kBankrupt = "APPENDIX+bankruptRate";
inline constexpr const char* kProvince = "ID+dec31_province_internal";
}  // namespace sectionline

// Where a jurisdiction's own lines go in the shape.
enum class Place {
  AfterDependantBase,  // after the eligible-dependant amount
  AfterChart5820,      // after the chart-5820 line
  AfterContributions,  // after the employment insurance lines, before the pension amount
  AfterChart5848,      // after the disability amounts transferred from dependants
  AfterSpouseTransfer,
  AfterLineC,
  AfterTotal,
};

// A jurisdiction whose section follows the shape: its line names by role, the
// 428 row whose amounts and rates it takes, and how it departs from the shape.
struct ModelRow {
  std::string_view code;
  int page = 0;
  // Lines by role; nullptr: the section has no such line.
  const char* chart5820 = nullptr;
  const char* chart5840 = nullptr;
  const char* disability = nullptr;
  const char* dependant = nullptr;  // own amounts before the disability amount
  const char* chart5848 = nullptr;
  const char* tuition = nullptr;
  const char* chart5860 = nullptr;
  const char* spouseTransfer = nullptr;
  const char* chart5872 = nullptr;
  const char* total = nullptr;
  // Lines of the jurisdiction's schedules the section takes.
  const char* s2Line = "line9";
  const char* s11Line = "line13";
  // The year-of-bankruptcy rate on the amounts (British Columbia: only on the
  // eligible-dependant amount).
  bool bankruptAmounts = true;
  // The spouse and eligible-dependant amounts are capped at the 428's
  // spouseMax × rate; `capRate`: their lines declare "ID" rate all the same.
  bool capped = true;
  bool capRate = true;
  // The dependant's reduced amount is itself lowered to the cap (PE).
  bool dependantNetCapped = false;
  // The dependant's net income: the largest "S5A" chart2_net_income_2 of a
  // claim, not "S1" line305_1.
  bool dependantIncomeFromS5A = false;
  // Medical expenses of other dependants from "S1" line 331, not "S5AMJ".
  bool chart5872FromS1 = false;
  bool chart5872Province = false;  // the line also recomputes on a move
  bool ontarioMedical = false;     // "MEDICAL" adds the Ontario amounts to line 5868
  double pensionCap = 0;  // 0: the 428 row's
  const char* dependantBaseStart = "0";  // the working base's starting value
  bool subtotalOne = false;  // an XX_subtotal_1 field that nothing computes or reads
  int lineCDec = 2;
  int totalDec = 2;
  // The section's own lines, added at each place of the shape.
  void (*own)(SectionBuilder&, Place) = nullptr;
  // Another first-rate term of the subtotal (Manitoba's family tax benefit).
  const char* subtotalExtra = nullptr;
  // The section total's terms when not lineB and lineC.
  std::array<const char*, 2> totalTerms = {nullptr, nullptr};
  const Rates428& rates() const;
};

// The section of a shaped row.
Section modelSection(const ModelRow& row);
// The shape's lines from the student-loan interest to the section total (and
// the row's own lines among them): a section whose personal amounts depart
// from the shape adds those line by line, then these.
void modelSectionTail(SectionBuilder& b, const ModelRow& row);

}  // namespace qbl
