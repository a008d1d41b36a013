// The credit sections of YT, NT and NU on "T2203", on the section engine
// (t2203section.h). The Northwest Territories and Nunavut follow the shape on
// their 428 amounts and rates, with no cap on the spouse and eligible-
// dependant amounts; Nunavut adds its amount for young children and takes
// its pension amount uncapped. Yukon takes its personal amounts from
// Schedule 1 as they stand, line by line, then ends as the shape does.
#include <algorithm>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "MJ/t2203section.h"
#include "engine/engine.h"
#include "forms/provincial/closing428.h"

namespace qbl {
namespace {

using namespace sectionline;

constexpr double kNoCap = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------- NT

constexpr ModelRow kNT = {.code = "NT",
                          .page = 6,
                          .chart5820 = "line5676",
                          .chart5840 = "line5678",
                          .disability = "line5680",
                          .dependant = "line5682_dependent",
                          .chart5848 = "line5682",
                          .tuition = "NT_line5856",
                          .chart5860 = "line5796",
                          .spouseTransfer = "line5684",
                          .chart5872 = "line5800",
                          .total = "line5798",
                          .capped = false,
                          .capRate = false};

// ---------------------------------------------------------------- NU

constexpr int kNUChildRows = 10;

// The children of "NU428MJ" born in the last years the amount counts, then
// the amount for them, a resident's alone.
void ownNU(SectionBuilder& b, Place p) {
  if (p != Place::AfterChart5820) return;
  const ClosingNU& close = std::get<ClosingNU>(rates428("NU")->closing);
  const std::string form = std::string(familyForm("NU", Family::Tax428, Variant::MJ)) + "+";
  std::vector<std::string> rows;
  for (int i = 1; i <= kNUChildRows; ++i)
    for (const char* part : {"_name", "_year"}) rows.push_back(form + "child" + std::to_string(i) + part);
  const int youngest = Engine::currTaxYear - close.youngChildAge;
  SectionLine& count = b.work("NU_line6371", rows, [rows, youngest](const SectionCalc& c) {
    int n = 0;
    for (std::size_t i = 0; i + 1 < rows.size(); i += 2)
      if (c.filled(rows[i]) && static_cast<int>(c.v(rows[i + 1])) >= youngest) ++n;
    c.c.resultText(std::to_string(n));
  });
  count.type = FT_NUMBER;
  count.dec = -1;
  const double perChild = close.youngChildAmount;
  b.line("NU_line5823", 2, "Amount for young children", {kProvince, "NU_line6371", kRate, kBankrupt},
         [perChild](const SectionCalc& c) {
           if (!c.resident("NU")) return c.zero();
           c.result(c.v("NU_line6371") * perChild * c.rate() * c.bankrupt());
         });
  b.ownTerm("NU_line5823");
}

constexpr ModelRow kNU = {.code = "NU",
                          .page = 6,
                          .chart5820 = "line5677",
                          .chart5840 = "line5679",
                          .disability = "line5681",
                          .dependant = "line5683_dependent",
                          .chart5848 = "line5683",
                          .tuition = "NU_line5856",
                          .chart5860 = "line5797",
                          .spouseTransfer = "line5685",
                          .chart5872 = "line5801",
                          .total = "line5799",
                          .s2Line = "line10",
                          .s11Line = "line17",
                          .capped = false,
                          .capRate = false,
                          .chart5872FromS1 = true,
                          .pensionCap = kNoCap,
                          .own = ownNU};

// ---------------------------------------------------------------- YT

// What the shape's tail needs of Yukon: its lines by role from the student
// loans on. The medical expenses of other dependants are Schedule 1's.
constexpr ModelRow kYT = {.code = "YT",
                          .page = 6,
                          .tuition = "YT_line5856",
                          .chart5860 = "line5945",
                          .spouseTransfer = "line5946",
                          .chart5872 = "line5947",
                          .total = "line5695",
                          .s2Line = "line10",
                          .s11Line = "line10",
                          .chart5872FromS1 = true,
                          .chart5872Province = true,
                          .subtotalOne = true};

// A personal amount as Schedule 1 has it; some for a resident alone.
struct FederalAmount {
  const char* field;
  int dec;
  const char* label;
  const char* from;  // of "S1"
  bool residentOnly = false;
};
constexpr FederalAmount kYTAmounts[] = {
    {"YT_line5808", 0, "Age amount", "line301"},
    {"YT_line5812", 0, "Spouse or common-law partner amount", "line303"},
    {"YT_line5814", 0, "Canada caregiver amount for spouse or common-law partner, or eligible dependant age 18 or older",
     "line304"},
    {"YT_line5816", 0, "Amount for an eligible dependant", "line305"},
    {"YT_line5818", 0, "Canada caregiver amount for infirm dependants age 18 or older", "line307"},
    {"YT_line5825", 0, "Canada caregiver amount for infirm children under 18", "line367", true},
    {nullptr, 0, "", ""},  // line5941
    {"YT_line5824", 2, "CPP or QPP contributions through employment", "line308"},
    {"YT_line5828", 2, "CPP or QPP contributions on self-employment income", "line310"},
    {"YT_line5832", 2, "Employment insurance premiums", "line312"},
    {"YT_line5829", 2, "Employment insurance premiums on self-employment", "line317"},
    {"YT_line5834", 2, "Canada employment amount", "line363", true},
    {"YT_line5835", 2, "Public transit amount", "line364", true},
    {"YT_line5841", 0, "Children's arts amount", nullptr, true},
    {"YT_line5833", 2, "Adoption expenses", "line313", true},
    {"YT_line5836", 0, "Pension income amount", "line314", true},
};

Section makeYT() {
  Section s;
  s.code = "YT";
  s.page = kYT.page;
  s.total = kYT.total;
  s.disability = "line5943";
  s.chart5848 = "line5944";
  SectionBuilder b(s);
  const double basic = kYT.rates().basic;
  b.line("YT_line5804", 0, "Basic personal amount", {kRate, kBankrupt},
         [basic](const SectionCalc& c) { c.result(basic * c.rate() * c.bankrupt()); })
      .start = "0";
  b.ownTerm("YT_line5804");
  for (const FederalAmount& a : kYTAmounts) {
    if (!a.field) {
      b.entry("line5941", 0, "Line 5941 (not used)");
      continue;
    }
    // The arts amount is the sum of the dependants' "S5AMJ" copies.
    const std::string from = a.from ? std::string("S1+") + a.from : std::string("S5AMJ+YT_chart2_amount5841");
    std::vector<std::string> sources = {from};
    SectionFn take = a.from ? copyOf(from) : sumOf(from, false, false);
    if (a.residentOnly) {
      sources.insert(sources.begin(), kProvince);
      take = [take](const SectionCalc& c) {
        if (!c.resident("YT")) return c.zero();
        take(c);
      };
    }
    b.line(a.field, a.dec, a.label, sources, take);
    b.ownTerm(a.field);
  }
  b.entry("line5942", 0, "Line 5942", FT_MONEY, "0");
  b.ownTerm("line5942");
  b.line("line5943", 0, "Disability amount (for self)", {"S1+line316"}, copyOf("S1+line316"));
  b.noSpouseTerm("line5943");
  b.work("line5944_dependent", b.dependantTerms(), total(b.dependantTerms()));
  b.line("line5944", 0, "Disability amount transferred from a dependant", {"S1+line318"}, copyOf("S1+line318"));
  b.noSpouseTerm("line5944");
  modelSectionTail(b, kYT);
  // Yukon's form prints both rates with two decimals.
  for (SectionLine& l : s.lines)
    if (l.field == "YT_rate1" || l.field == "YT_rate2") l.dec = 2;
  s.starts.emplace_back("YT_line5804", std::to_string(static_cast<long long>(basic)));
  std::stable_partition(s.lines.begin(), s.lines.end(), [](const SectionLine& l) { return l.work; });
  return s;
}

template <const ModelRow& Row>
Section make() {
  return modelSection(Row);
}

[[maybe_unused]] const bool kRegistered = registerT2203Section("YT", makeYT) &&
                                          registerT2203Section("NT", make<kNT>) &&
                                          registerT2203Section("NU", make<kNU>);

}  // namespace
}  // namespace qbl
