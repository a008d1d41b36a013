// The credit sections of NL, PE, NS, NB, ON, MB, SK, AB and BC on "T2203":
// each a row of the shape (t2203section.h) with the lines it alone has. The
// amounts, caps and rates are those of the jurisdiction's 428 row.
#include <variant>

#include "MJ/t2203section.h"
#include "forms/provincial/closing428.h"

namespace qbl {
namespace {

using namespace sectionline;

// Builds nine section makers at static initialisation, each handing its constant row to
// modelSection. A row carries line names and switches. Where it has an `own` function, that
// function receives the builder and a Place, adds lines at the places it handles and does nothing
// at the others. Lines that should count in the subtotals are also made terms there, so the order
// of calls sets the order of terms. Amounts that vary by jurisdiction come through closingOf,
// whose type argument must match the code: std::get throws std::bad_variant_access when the row
// holds another alternative.
template <class Closing>
const Closing& closingOf(std::string_view code) {
  return std::get<Closing>(rates428(code)->closing);
}

// A line a resident alone gets: a copy of one source, or the sum of an
// "S5AMJ" chart over its copies.
SectionFn residentCopy(std::string code, std::string key) {
  // The strings are captured by value because the returned function runs long after this call has
  // ended. The line using it must declare both kProvince and the key, since the residence test
  // reads the province.
  return [code, key](const SectionCalc& c) {
    // A non-resident gets an explicit 0, so an amount from before a move does not linger.
    if (!c.resident(code)) return c.zero();
    c.result(c.v(key));
  };
}
// Differs from residentCopy in adding the key over every copy of its form: copies holding 300 and
// 200 give a resident 500, and anyone else 0.
SectionFn residentSum(std::string code, std::string key) {
  return [code, key](const SectionCalc& c) {
    if (!c.resident(code)) return c.zero();
    c.result(c.sum(key));
  };
}
// The adoption expenses of "S5AMJ" chart 2 for a resident; a term of both subtotals.
void adoption(SectionBuilder& b, int dec) {
  // For "ON" the chart key becomes "S5AMJ+ON_chart2_amount5833", and the same key with "_1" is the
  // chart's other column.
  const std::string code = b.section().code, chart = "S5AMJ+" + code + "_chart2_amount5833";
  // Both columns and both marital boxes are declared because residentChart5833 chooses between the
  // columns by marital status, so a change in any of them must reach this line.
  b.line(b.name("line5833"), dec, "Adoption expenses", {kProvince, "ID+married", "ID+common_law", chart + "_1", chart},
         residentChart5833(code));
  b.ownTerm(b.name("line5833"));
}
// The amount for the months children are counted on the tax form (PE, NS).
void childMonths(SectionBuilder& b, const char* count, double perMonth) {
  // Two lines work together: a working line that brings in the month count, and the amount that
  // multiplies it. Just the amount becomes a term, so the count never enters a subtotal.
  const std::string code = b.section().code, months = b.name("line6372"), amount = b.name("line5823");
  // The declared source and the key given to copyOf must stay the same string, as a line cannot
  // read what it does not declare.
  b.work(months, {std::string(familyForm(code, Family::Tax428, Variant::MJ)) + "+" + count},
         copyOf(std::string(familyForm(code, Family::Tax428, Variant::MJ)) + "+" + count));
  // back() is the months line only until the next line is added, so its type has to be changed
  // here, before the amount line below. The reference must not be used after that point either.
  SectionLine& m = b.section().lines.back();
  m.type = FT_NUMBER;
  m.dec = -1;
  // The residence test sits on the amount, not on the months, so a non-resident can show a count
  // with an amount of 0. With perMonth at 10, a count of 12 gives a resident 120.
  b.line(amount, 0, "Amount for young children", {kProvince, months}, [code, months, perMonth](const SectionCalc& c) {
    if (!c.resident(code)) return c.zero();
    c.result(perMonth * c.v(months));
  });
  // Needed as a separate step: line() alone adds the field to the section but to neither subtotal.
  b.ownTerm(amount);
}

// ---------------------------------------------------------------- NL

void ownNL(SectionBuilder& b, Place p) {
  // All of this jurisdiction's own lines go in at one place, so every other call leaves the
  // builder untouched.
  if (p != Place::AfterContributions) return;
  // This line and the next are copied whatever the province of residence, so neither declares
  // kProvince; the adoption line added last is the one that tests it.
  b.line("NL_line5830", 0, "Volunteer firefighters' amount", {"S1+line362"}, copyOf("S1+line362"));
  b.line("NL_line5831", 0, "Child care amount", {"T1+line214"}, copyOf("T1+line214"));
  b.ownTerm("NL_line5830");
  b.ownTerm("NL_line5831");
  adoption(b, 0);
}

// Names a line for every role and leaves each switch at its default, which makes it a useful
// baseline when comparing the other rows.
constexpr ModelRow kNL = {.code = "NL",
                          .page = 3,
                          .chart5820 = "line5615",
                          .chart5840 = "line5622",
                          .disability = "line5629",
                          .dependant = "line5636_dependent",
                          .chart5848 = "line5636",
                          .tuition = "NL_line5856",
                          .chart5860 = "line5774",
                          .spouseTransfer = "line5643",
                          .chart5872 = "line5781",
                          .total = "line5789",
                          .own = ownNL};

// ---------------------------------------------------------------- PE

void ownPE(SectionBuilder& b, Place p) {
  // The closing row is looked up only at this place, and the monthly amount is passed on as a
  // plain number.
  if (p == Place::AfterChart5820) childMonths(b, "total_children_months", closingOf<ClosingPE>("PE").childMonthAmount);
  if (p == Place::AfterChart5848) {
    b.entry("PE_line5850", 0, "Volunteer firefighter amount");
    // Counts in the subtotal without the spouse's transfer but not in the own amounts before the
    // disability amount, because this line comes after the disability amounts. Using ownTerm here
    // would put it in both.
    b.noSpouseTerm("PE_line5850");
  }
}

// The reduced dependant's amount is lowered to the cap as well, a step the other rows leave off.
constexpr ModelRow kPE = {.code = "PE",
                          .page = 3,
                          .chart5820 = "line5616",
                          .chart5840 = "line5623",
                          .disability = "line5630",
                          .dependant = "line5637_dependent",
                          .chart5848 = "line5637",
                          .tuition = "PE_line5856",
                          .chart5860 = "line5775",
                          .spouseTransfer = "line5644",
                          .chart5872 = "line5782",
                          .total = "line5790",
                          .s11Line = "line10",
                          .dependantNetCapped = true,
                          .own = ownPE};

// ---------------------------------------------------------------- NS

void ownNS(SectionBuilder& b, Place p) {
  // Same pair of lines as for PE, but the count comes from "total_month" and the amount from this
  // jurisdiction's own closing row.
  if (p == Place::AfterChart5820) childMonths(b, "total_month", closingOf<ClosingNS>("NS").perChildMonth);
}

// Differs from the NL row in its names and its own lines only; all the switches keep their
// defaults.
constexpr ModelRow kNS = {.code = "NS",
                          .page = 3,
                          .chart5820 = "line5617",
                          .chart5840 = "line5624",
                          .disability = "line5631",
                          .dependant = "line5638_dependent",
                          .chart5848 = "line5638",
                          .tuition = "NS_line5856",
                          .chart5860 = "line5776",
                          .spouseTransfer = "line5645",
                          .chart5872 = "line5783",
                          .total = "line5791",
                          .own = ownNS};

// ---------------------------------------------------------------- NB

// No tuition transferred from a child; the total shows whole dollars.
constexpr ModelRow kNB = {.code = "NB",
                          .page = 4,
                          .chart5820 = "line5931",
                          .chart5840 = "line5932",
                          .disability = "line5933",
                          .dependant = "line5934_dependent",
                          .chart5848 = "line5934",
                          .tuition = "NB_line5856",
                          .spouseTransfer = "line5936",
                          .chart5872 = "line5937",
                          .total = "line5694",
                          .s11Line = "line5",
                          .totalDec = 0};

// ---------------------------------------------------------------- ON

void ownON(SectionBuilder& b, Place p) {
  switch (p) {
    // sumOf is asked for the bankruptcy factor but not the credit rate: chart copies of 1,000 and
    // 500 at a factor of 0.5 give 750. It is given no code to test, so the province is declared
    // just to recompute the line on a move.
    case Place::AfterDependantBase:
      // Ontario's own chart of the dependants' amounts, for every return.
      b.line("ON_line5819", 0, "Ontario caregiver amount",
             {kProvince, "S5AMJ+chart5819_line5", kBankrupt}, sumOf("S5AMJ+chart5819_line5", false, true));
      // Entered this early, the amount is among the first terms of both subtotals.
      b.ownTerm("ON_line5819");
      break;
    case Place::AfterContributions:
      adoption(b, 0);
      break;
    // These three are entries without a calculation, and none is made a term, so they do not
    // change the subtotals by themselves.
    case Place::AfterSpouseTransfer:
      b.entry("cost_of_attendant_care", 2, "Cost of attendant care");
      b.entry("van_adapted_for_wheelchair", 2, "Van adapted for a wheelchair");
      b.entry("moving_expense_for_patient", 2, "Moving expenses of a patient");
      break;
    // The key is split at its first plus sign, so the form is "ON(WS)MJ", parentheses included.
    // The line follows the total and is not a term of it here.
    case Place::AfterTotal:
      b.line("line5788", 2, "Medical expenses", {"ON(WS)MJ+lineME_line1"}, copyOf("ON(WS)MJ+lineME_line1"));
      break;
    default:
      break;
  }
}

// The chart5820 and chart5840 roles are left null, so the section has neither line; its own
// caregiver line is therefore placed after the dependant's amount instead.
constexpr ModelRow kON = {.code = "ON",
                          .page = 4,
                          .disability = "line5632",
                          .dependant = "line5639_dependent",
                          .chart5848 = "line5639",
                          .tuition = "line5857",
                          .chart5860 = "line5777",
                          .spouseTransfer = "line5646",
                          .chart5872 = "line5784",
                          .total = "line5792",
                          .ontarioMedical = true,
                          .subtotalOne = true,
                          .own = ownON};

// ---------------------------------------------------------------- MB

void ownMB(SectionBuilder& b, Place p) {
  // Unlike the NL firefighters' line, the two volunteer amounts here are for residents alone,
  // which is why they declare kProvince.
  if (p == Place::AfterContributions) {
    b.line("MB_line5830", 2, "Volunteer firefighters' amount", {kProvince, "S1+line362"},
           residentCopy("MB", "S1+line362"));
    b.line("MB_line5845", 2, "Search and rescue volunteers' amount", {kProvince, "S1+line395"},
           residentCopy("MB", "S1+line395"));
    b.entry("MB_line5839", 0, "Fitness amount");
    b.line("MB_line5841", 0, "Children's arts and cultural activities amount",
           {kProvince, "S5AMJ+MB_chart2_amount5841"}, residentSum("MB", "S5AMJ+MB_chart2_amount5841"));
    // The four fields are made terms together once their lines exist; the adoption line then adds
    // itself, so it must not be listed here or it would count twice.
    for (const char* f : {"MB_line5830", "MB_line5845", "MB_line5839", "MB_line5841"}) b.ownTerm(f);
    adoption(b, 2);
  }
  // Not made a term through the builder: it reaches the subtotal because the row below names it in
  // subtotalExtra. The two names must stay equal.
  if (p == Place::AfterSpouseTransfer)
    b.line("MB_line6147", 0, "Family tax benefit", {"MB428MJ+A_line12"}, copyOf("MB428MJ+A_line12"));
}

// No cap on the spouse and dependant amounts: the base is the largest amount.
constexpr ModelRow kMB = {.code = "MB",
                          .page = 4,
                          .chart5820 = "line5686",
                          .chart5840 = "line5687",
                          .disability = "line5688",
                          .dependant = "line5689_dependent",
                          .chart5848 = "line5689",
                          .tuition = "MB_line5856",
                          .chart5860 = "line5690",
                          .spouseTransfer = "line5691",
                          .chart5872 = "line5692",
                          .total = "line5693",
                          .capped = false,
                          .own = ownMB,
                          .subtotalExtra = "MB_line6147"};

// ---------------------------------------------------------------- SK

void ownSK(SectionBuilder& b, Place p) {
  // Fetched on each call, whatever the place, so the "SK" row must hold a ClosingSK even where no
  // line is added.
  const ClosingSK& k = closingOf<ClosingSK>("SK");
  if (p == Place::AfterChart5820) {
    // Copied into plain numbers so that the calculations capture values and not a reference to the
    // closing row.
    const double child = k.childAmount, senior = k.seniorAmount;
    b.line("SK_line5821", 0, "Amount for dependent children born in 1999 or later",
           {kProvince, "ID+deceased_year", "ID+deceased_month", "ID+deceased_day", "line6370", kRate, kBankrupt},
           [child](const SectionCalc& c) {
             // A death date counts only when year, month and day are all non-zero; a partly filled
             // date does not remove the amount.
             const bool deathDate =
                 c.v("ID+deceased_year") != 0 && c.v("ID+deceased_month") != 0 && c.v("ID+deceased_day") != 0;
             if (!c.resident("SK") || deathDate) return c.zero();
             // The credit rate and the bankruptcy factor are applied here, so the subtotals
             // receive a finished credit. With line6370 at 2, a child amount of 1,000, a rate of
             // 0.1 and a factor of 1, the result is 200.
             c.result(c.v("line6370") * child * c.rate() * c.bankrupt());
           });
    b.line("SK_line5822", 0, "Senior supplementary amount", {kProvince, "WS+line301_line1", kRate, kBankrupt},
           [senior](const SectionCalc& c) {
             // The "WS" line acts as a switch: any non-zero value gives the whole senior amount,
             // and its size does not scale the result.
             if (!c.resident("SK") || c.v("WS+line301_line1") == 0) return c.zero();
             c.result(senior * c.rate() * c.bankrupt());
           });
    b.ownTerm("SK_line5821");
    b.ownTerm("SK_line5822");
  }
  if (p == Place::AfterContributions) {
    b.entry("SK_line5837", 2, "Home buyers' amount (maximum $10,000)");
    // An entry can be a term like a calculated line; it counts at the value entered, with no rate
    // or residence test applied here.
    b.ownTerm("SK_line5837");
  }
}

// Takes line11 of its schedule 2 in place of the default line9, and reads other dependants'
// medical expenses from "S1".
constexpr ModelRow kSK = {.code = "SK",
                          .page = 5,
                          .chart5820 = "line5619",
                          .chart5840 = "line5626",
                          .disability = "line5633",
                          .dependant = "line5640_dependent",
                          .chart5848 = "line5640",
                          .tuition = "line5858",
                          .chart5860 = "line5778",
                          .spouseTransfer = "line5647",
                          .chart5872 = "line5785",
                          .total = "line5793",
                          .s2Line = "line11",
                          .chart5872FromS1 = true,
                          .subtotalOne = true,
                          .own = ownSK};

// ---------------------------------------------------------------- AB

void ownAB(SectionBuilder& b, Place p) {
  // The adoption line is the sole addition to the shape, kept to cents where NL and ON use whole
  // dollars.
  if (p == Place::AfterContributions) adoption(b, 2);
}

// The base bounds both amounts: no cap, and no rate read for one.
constexpr ModelRow kAB = {.code = "AB",
                          .page = 5,
                          .chart5820 = "line5620",
                          .chart5840 = "line5627",
                          .disability = "line5634",
                          .dependant = "line5641_dependent",
                          .chart5848 = "line5641",
                          .tuition = "AB_line5856",
                          .chart5860 = "line5779",
                          .spouseTransfer = "line5648",
                          .chart5872 = "line5786",
                          .total = "line5794",
                          .capped = false,
                          .capRate = false,
                          .dependantIncomeFromS5A = true,
                          .dependantBaseStart = nullptr,
                          .lineCDec = 0,
                          .own = ownAB};

// ---------------------------------------------------------------- BC

void ownBC(SectionBuilder& b, Place p) {
  const ClosingBC& k = closingOf<ClosingBC>("BC");
  if (p == Place::AfterContributions) {
    // Copied for every return; the search and rescue line after it is limited to residents.
    b.line("BC_line5830", 2, "Volunteer firefighters' amount", {"S1+line362"}, copyOf("S1+line362"));
    b.line("BC_line5845", 2, "Search and rescue volunteers' amount", {kProvince, "S1+line395"},
           residentCopy("BC", "S1+line395"));
    // Does not use the shared adoption helper, because the source is an "S1" line with no choice
    // of column by marital status.
    b.line("BC_line5833", 2, "Adoption expenses", {kProvince, "S1+line313"}, residentCopy("BC", "S1+line313"));
    b.line("BC_line5838", 2, "Caregiver amount", {kProvince, "S5AMJ+BC_chart2_amount5838"},
           residentSum("BC", "S5AMJ+BC_chart2_amount5838"));
    // The factor comes from the closing row, not from the label, so a change of rate there leaves
    // the wording "50%" to be updated by hand.
    const double share = k.line5842Share;
    b.line("BC_line5842", 2, "50% of line 5838", {kProvince, "BC_line5838"},
           [share](const SectionCalc& c) {
             if (!c.resident("BC")) return c.zero();
             c.result(c.v("BC_line5838") * share);
           });
    b.line("BC_line5841", 2, "Amount for infirm dependants", {kProvince, "S5AMJ+BC_chart2_amount5841"},
           residentSum("BC", "S5AMJ+BC_chart2_amount5841"));
    b.entry("BC_line5843", 2, "Education coaching amount (maximum $500)");
    for (const char* f : {"BC_line5830", "BC_line5845", "BC_line5833", "BC_line5838", "BC_line5842", "BC_line5841",
                          "BC_line5843"})
      b.ownTerm(f);
  }
  // The row's totalTerms replace lineB and lineC with the two results built here. With lineB at
  // 1,000, lineC at 200, expenses of 400 and a share of 0.25, line35 is 1,200, the training credit
  // is 100 and the total is 1,300.
  if (p == Place::AfterLineC) {
    b.line("BC_line35", 2, "Credits at the two rates", {"BC_lineB", "BC_lineC"}, total({"BC_lineB", "BC_lineC"}));
    b.entry("BC_line5898_1", 2, "Eligible training expenses");
    const double share = k.trainingShare;
    // Reads the entry added just above and applies no residence test; it is kept out of the
    // subtotals because the section total takes it directly.
    b.line("BC_line5898", 0, "Training tax credit: 25% of the expenses", {"BC_line5898_1"},
           [share](const SectionCalc& c) { c.result(c.v("BC_line5898_1") * share); });
  }
}

// The year-of-bankruptcy rate applies to the eligible-dependant amount alone.
constexpr ModelRow kBC = {.code = "BC",
                          .page = 5,
                          .chart5820 = "line5621",
                          .chart5840 = "line5628",
                          .disability = "line5635",
                          .dependant = "line5642_dependent",
                          .chart5848 = "line5642",
                          .tuition = "BC_line5856",
                          .chart5860 = "line5780",
                          .spouseTransfer = "line5649",
                          .chart5872 = "line5787",
                          .total = "line5795",
                          .bankruptAmounts = false,
                          .dependantIncomeFromS5A = true,
                          .chart5872Province = true,
                          .subtotalOne = true,
                          .own = ownBC,
                          .totalTerms = {"BC_line35", "BC_line5898"}};

// Taking the row as a template argument gives each one a plain function without parameters, the
// form registration expects. This works because the rows are constants with static storage.
template <const ModelRow& Row>
Section make() {
  return modelSection(Row);
}

// The initialiser exists for its side effect, which is why the variable may go unused. The chain
// runs left to right and stops at the first call that returns false, leaving later codes
// unregistered.
[[maybe_unused]] const bool kRegistered = registerT2203Section("NL", make<kNL>) &&
                                          registerT2203Section("PE", make<kPE>) &&
                                          registerT2203Section("NS", make<kNS>) &&
                                          registerT2203Section("NB", make<kNB>) &&
                                          registerT2203Section("ON", make<kON>) &&
                                          registerT2203Section("MB", make<kMB>) &&
                                          registerT2203Section("SK", make<kSK>) &&
                                          registerT2203Section("AB", make<kAB>) &&
                                          registerT2203Section("BC", make<kBC>);

}  // namespace
}  // namespace qbl
