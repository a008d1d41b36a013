// The section engine of "T2203": the readers a line computes with and the
// lines of the shape most jurisdictions share.
#include "MJ/t2203section.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/jurisdiction.h"
#include "engine/taxpayer.h"
#include "forms/maritalstatus.h"

namespace qbl {

// ---------------------------------------------------------------- readers


double SectionCalc::v(std::string_view key) const {
  // One key string such as "S1+line314" serves both as a declared source and as the argument here,
  // so a line can read exactly what it lists as a source.
  const auto [form, field] = splitSectionKey(key);
  return c.fv(field, form);
}
double SectionCalc::sum(std::string_view key) const {
  const auto [form, field] = splitSectionKey(key);
  return c.fieldSumValue(field, form);
}
double SectionCalc::max(std::string_view key) const {
  const auto [form, field] = splitSectionKey(key);
  return c.fieldMaxValue(field, form);
}
double SectionCalc::count(std::string_view key) const {
  const auto [form, field] = splitSectionKey(key);
  return c.fieldCountValue(field, form);
}
bool SectionCalc::filled(std::string_view key) const {
  const auto [form, field] = splitSectionKey(key);
  // Text counts as filled when it is not empty, a number only when it is not 0, so an entered 0
  // reads as not filled.
  const Value x = c.fieldValue(field, form);
  return x.isText() ? !x.text.empty() : x.num != 0;
}

// The claim box is a source of the lines that count it (its tick does not
// always move the claimed amount), as it is of the resident forms' lines.
int SectionCalc::eligibleClaims() const {
  // Counts the copies of "S5A" whose claim box holds something. A return without the form gives 0,
  // and the callers below only test for 0.
  const FormBase* s5a = c.taxpayer().form("S5A");
  int n = 0;
  if (s5a)
    for (const FormData* copy : s5a->formDatas)
      if (const FieldData* f = copy->fieldDatas.find("chart2_claim305"); f && !f->value.empty()) ++n;
  return n;
}

// ---------------------------------------------------------------- builder

SectionLine& SectionBuilder::line(std::string field, int dec, std::string label, std::vector<std::string> sources,
                                  SectionFn fn) {
  // The new line is appended at once and the reference points at it inside the section, so callers
  // set its other members (start, noRow) before adding the next line.
  SectionLine& l = s_.lines.emplace_back();
  l.field = std::move(field);
  l.dec = dec;
  l.label = std::move(label);
  l.sources = std::move(sources);
  l.compute = std::move(fn);
  return l;
}

// A work line carries no label and two decimals. Its flag is what modelSection sorts on to put
// such lines ahead of the others, whatever the order they were built in.
SectionLine& SectionBuilder::work(std::string field, std::vector<std::string> sources, SectionFn fn,
                                  std::string start) {
  SectionLine& l = line(std::move(field), 2, {}, std::move(sources), std::move(fn));
  l.work = true;
  l.start = std::move(start);
  return l;
}

// An entry has neither sources nor a calculation: nothing computes it, so it rests on its start
// text, as the credit rates do.
SectionLine& SectionBuilder::entry(std::string field, int dec, std::string label, int type, std::string start) {
  SectionLine& l = line(std::move(field), dec, std::move(label), {}, {});
  l.type = type;
  l.start = std::move(start);
  return l;
}

namespace sectionline {

// The key is captured by value because the function is kept in the section and runs long after the
// argument is gone. The other makers here do the same.
SectionFn copyOf(std::string key) {
  return [key](const SectionCalc& c) { c.result(c.v(key)); };
}

// Each flag only adds its own factor; with both off the plain sum is given. Whoever sets a flag
// must also list that rate among the line's sources, or a change in it would not reach the line.
SectionFn sumOf(std::string key, bool byRate, bool byBankrupt) {
  return [key, byRate, byBankrupt](const SectionCalc& c) {
    c.result(c.sum(key) * (byRate ? c.rate() : 1) * (byBankrupt ? c.bankrupt() : 1));
  };
}

// The list of terms is copied when the line is built, so a term registered afterwards is not added
// up. This makes the order of building matter for the subtotals below.
SectionFn total(std::vector<std::string> terms) {
  return [terms](const SectionCalc& c) {
    double x = 0;
    for (const std::string& t : terms) x += c.v(t);
    c.result(x);
  };
}

SectionFn pension(std::string code, double cap) {
  return [code, cap](const SectionCalc& c) {
    if (!c.resident(code)) return c.zero();
    c.result(std::min(c.v("S1+line314"), cap));
  };
}

// Picks between two chart fields by marital status: the plain name for a married taxpayer, the
// name ending in "_1" otherwise. Anyone not resident gets 0.
SectionFn residentChart5833(std::string code) {
  const std::string married = "S5AMJ+" + code + "_chart2_amount5833", other = married + "_1";
  return [code, married, other](const SectionCalc& c) {
    if (!c.resident(code)) return c.zero();
    c.result(c.married() ? c.sum(married) : c.sum(other));
  };
}

}  // namespace sectionline

// ---------------------------------------------------------------- the shape

const Rates428& ModelRow::rates() const {
  // A section whose code has no 428 row cannot be built, so this throws rather than let a line
  // compute on missing amounts.
  const Rates428* r = rates428(code);
  if (!r) throw std::logic_error("no 428 row for the section of " + std::string(code));
  return *r;
}

namespace {

// A rate as the form shows it: "8.7", "21", "8.79".
std::string rateText(double percent) {
  // Rounding to hundredths first keeps 8.79 from being cut to 8.78 by its binary form. It becomes
  // 879, giving "8" and then "79"; 8.7 becomes 870 and its last zero is dropped; 21 has no
  // remainder and gets no point. A third decimal would be lost to the rounding.
  const long long cents = std::llround(percent * 100);
  std::string s = std::to_string(cents / 100);
  if (const long long frac = cents % 100; frac != 0) {
    s += '.';
    s += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) s += static_cast<char>('0' + frac % 10);
  }
  return s;
}
// Counts the digits after the point, so that the field shows as many decimals as its start text: 2
// for "8.79", 0 for "21".
int rateDecimals(const std::string& text) {
  const auto dot = text.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}
// The cast drops any cents instead of rounding them.
std::string wholeText(double v) { return std::to_string(static_cast<long long>(v)); }
// "$2,302": whole dollars with thousands separators, as a label prints them.
std::string dollars(double v) {
  std::string digits = wholeText(v), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in "2302" that is
    // before the 3, giving "2,302". The test on i keeps a comma from leading a number such as
    // 230200.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return "$" + out;
}

// The sources of an amount, with the bankruptcy rate where the section applies it.
std::vector<std::string> bankruptSources(bool applied, std::vector<std::string> keys) {
  // Must be given the same flag as bankruptFactor: one declares the link to the bankruptcy rate,
  // the other reads it, and a line needs both or neither.
  if (applied) keys.emplace_back(sectionline::kBankrupt);
  return keys;
}
double bankruptFactor(bool applied, const SectionCalc& c) { return applied ? c.bankrupt() : 1.0; }

}  // namespace

// Builds the section from a row of settings. Lines are added in the order of the form, and terms
// are registered as they come, because the subtotals copy the lists they find. The row's own
// function is called at fixed places to add lines between the shared ones; modelSectionTail then
// adds everything from student loan interest to the total.
Section modelSection(const ModelRow& r) {
  using namespace sectionline;
  const Rates428& k = r.rates();
  const std::string code(r.code);
  Section s;
  s.code = code;
  s.page = r.page;
  s.total = r.total;
  for (auto [to, from] : {std::pair{&s.chart5820, r.chart5820}, {&s.chart5840, r.chart5840},
                          {&s.disability, r.disability}, {&s.chart5848, r.chart5848}})
    if (from) *to = from;
  SectionBuilder b(s);
  auto n = [&b](const char* suffix) { return b.name(suffix); };
  // A row without a function of its own simply gets the shared lines.
  auto own = [&](Place p) {
    if (r.own) r.own(b, p);
  };
  const std::string ws = std::string(familyForm(code, Family::Worksheet, Variant::MJ)) + "+";
  const std::string s5amj = "S5AMJ+" + code + "_";
  const bool bA = r.bankruptAmounts;
  auto withBankrupt = [bA](std::vector<std::string> keys) { return bankruptSources(bA, std::move(keys)); };
  auto amountBankrupt = [bA](const SectionCalc& c) { return bankruptFactor(bA, c); };

  // Personal amounts.
  const double basic = k.basic, base = k.spouseBase, cap = k.spouseMax;
  // The basic amount is prorated by the residence rate and, where the row asks for it, by the
  // bankruptcy rate: 10,000 at a rate of 0.5 gives 5,000 before the latter.
  b.line(n("line5804"), 0, "Basic personal amount", withBankrupt({kRate}),
         [basic, amountBankrupt](const SectionCalc& c) { c.result(basic * c.rate() * amountBankrupt(c)); })
      .start = "0";
  b.line(n("line5808"), 0, "Age amount", {ws + "line5808_line7"}, copyOf(ws + "line5808_line7"));
  b.work(n("line5812_1"), {kRate}, [base](const SectionCalc& c) { c.result(base * c.rate()); }, "0");
  // A rate of exactly 1 takes the spouse's net income from "ID"; any other rate takes the amount
  // on "APPENDIX" instead. Both are sources, since the rate can switch the line from one to the
  // other.
  b.work(n("line5812_2"), {kRate, "APPENDIX+line5263", "ID+spouse_net_income"}, [](const SectionCalc& c) {
    c.result(c.rate() == 1 ? c.v("ID+spouse_net_income") : c.v("APPENDIX+line5263"));
  });
  {
    std::vector<std::string> src = {n("line5812_1"), n("line5812_2")};
    // This flag only adds the link to the rate; whether the cap applies is decided by r.capped.
    // The rate also reaches this line through line5812_1.
    if (r.capRate) src.emplace_back(kRate);
    const std::string a = n("line5812_1"), less = n("line5812_2");
    const bool capped = r.capped;
    b.work(n("line5812_3"), std::move(src), [a, less, capped, cap](const SectionCalc& c) {
      // The income is taken off first and the cap applied after. With a prorated base of 8,500 and
      // a cap of 8,000, an income of 300 leaves 8,200 and gives 8,000, while an income of 2,000
      // gives 6,500.
      const double x = std::max(0.0, c.v(a) - c.v(less));
      c.result(capped ? std::min(x, cap * c.rate()) : x);
    });
  }
  {
    const std::string reduced = n("line5812_3");
    b.line(n("line5812"), 0, "Spouse or common-law partner amount",
           withBankrupt({reduced, "S1+claim303", "ID+spouse_net_income"}),
           [reduced, amountBankrupt](const SectionCalc& c) {
             // Without a claim, or while the spouse's income is not known, the line is 0 even
             // though line5812_3 may already hold an amount.
             if (!c.filled("S1+claim303") || !spouseIncomeKnown(c.c)) return c.zero();
             c.result(c.v(reduced) * amountBankrupt(c));
           });
  }
  b.work(n("line5816_1"), {"S5A+chart2_amount305", kRate, kBankrupt, "S5A+chart2_claim305"},
         [base](const SectionCalc& c) {
           // Only the residence rate is applied here. The bankruptcy rate is left to line5816,
           // where a second use would reduce the amount twice.
           if (c.eligibleClaims() == 0) return c.zero();
           c.result(base * c.rate());
         },
         r.dependantBaseStart ? r.dependantBaseStart : "");
  // The dependant's income is either the maximum found on "S5A", and 0 with no claim, or line305_1
  // of "S1" taken as it stands, with no test of the claim.
  if (r.dependantIncomeFromS5A)
    b.work(n("line5816_2"), {"S5A+chart2_amount305", "S5A+chart2_net_income_2", "S5A+chart2_claim305"},
           [](const SectionCalc& c) {
             if (c.eligibleClaims() == 0) return c.zero();
             c.result(c.max("S5A+chart2_net_income_2"));
           });
  else
    b.work(n("line5816_2"), {"S1+line305_1"}, copyOf("S1+line305_1"));
  {
    std::vector<std::string> src = {n("line5816_1"), n("line5816_2")};
    if (r.dependantNetCapped) src.emplace_back(kRate);
    const std::string a = n("line5816_1"), less = n("line5816_2");
    const bool capNet = r.dependantNetCapped;
    b.work(n("line5816_3"), std::move(src), [a, less, capNet, cap](const SectionCalc& c) {
      // The difference may be negative, as when no claim makes the base 0; the floor of 0 is
      // applied last and covers that with or without the cap.
      const double x = c.v(a) - c.v(less);
      c.result(std::max(0.0, capNet ? std::min(x, cap * c.rate()) : x));
    });
  }
  {
    std::vector<std::string> src = {n("line5812"),
                                    "ID+married",
                                    "ID+common_law",
                                    "APPENDIX+marriageChange",
                                    "APPENDIX+marriedLastYear",
                                    "APPENDIX+commonLawLastYear",
                                    n("line5816_3")};
    if (r.capRate) src.emplace_back(kRate);
    for (const char* key : {kBankrupt, "APPENDIX+currYearSeparation", "S5A+line305_line1", "S5A+line5529"})
      src.emplace_back(key);
    const std::string spouse = n("line5812"), reduced = n("line5816_3");
    const bool capped = r.capped;
    b.line(n("line5816"), 0, "Amount for an eligible dependant", std::move(src),
           [spouse, reduced, capped, cap](const SectionCalc& c) {
             // The two amounts exclude each other: any spouse amount on line5812 makes this one 0,
             // which is why line5812 heads the sources.
             if (c.v(spouse) != 0) return c.zero();
             const bool married = c.married();
             // A marriage change counts unless both of last year's boxes, married and common-law,
             // are filled. With just one of them filled, or neither, it still counts.
             const bool changed = c.filled("APPENDIX+marriageChange") &&
                                  !(c.filled("APPENDIX+marriedLastYear") && c.filled("APPENDIX+commonLawLastYear"));
             // A married taxpayer gets the amount only through a change, a separation this year or
             // a nonzero count on S5A+line5529. Even then line305_line1 of "S5A" must add up to
             // something.
             const bool allowed = !married || changed || c.filled("APPENDIX+currYearSeparation") ||
                                  (married && c.count("S5A+line5529") != 0);
             if (!allowed || c.sum("S5A+line305_line1") == 0) return c.zero();
             // The cap is prorated by residence only: the bankruptcy rate applies once.
             const double amount = capped ? std::min(c.v(reduced), cap * c.rate()) : c.v(reduced);
             c.result(amount * c.bankrupt());
           });
  }
  for (const char* f : {"line5804", "line5808", "line5812", "line5816"}) b.ownTerm(n(f));
  own(Place::AfterDependantBase);
  if (r.chart5820) {
    // The residence rate is not applied to the chart's sum here, only the bankruptcy rate, and
    // that where the row asks for it. The caregiver and transferred disability lines follow the
    // same pattern.
    b.line(r.chart5820, 0, "Amount for infirm dependants age 18 or older", withBankrupt({s5amj + "chart5820_line5"}),
           sumOf(s5amj + "chart5820_line5", false, bA));
    b.ownTerm(r.chart5820);
  }
  own(Place::AfterChart5820);
  // Contributions and premiums, as "S1" has them.
  const std::array<std::pair<const char*, const char*>, 4> contributions = {{
      {"line5824", "line308"}, {"line5828", "line310"}, {"line5832", "line312"}, {"line5829", "line317"}}};
  const std::array<const char*, 4> contributionLabels = {
      "CPP or QPP contributions through employment", "CPP or QPP contributions on self-employment income",
      "Employment insurance premiums", "Employment insurance premiums on self-employment"};
  // These amounts are copied from "S1" in full, with neither rate applied.
  for (std::size_t i = 0; i < contributions.size(); ++i) {
    const std::string from = std::string("S1+") + contributions[i].second;
    b.line(n(contributions[i].first), 2, contributionLabels[i], {from}, copyOf(from));
    b.ownTerm(n(contributions[i].first));
  }
  own(Place::AfterContributions);
  // A pension cap of 0 in the row means that the cap of the 428 row is used. The province is a
  // source because the calculation tests the residence.
  b.line(n("line5836"), 0, "Pension income amount", {kProvince, "S1+line314"},
         pension(code, r.pensionCap != 0 ? r.pensionCap : k.pensionCap));
  b.ownTerm(n("line5836"));
  if (r.chart5840) {
    b.line(r.chart5840, 0, "Caregiver amount", withBankrupt({s5amj + "chart5840_line5"}),
           sumOf(s5amj + "chart5840_line5", false, bA));
    b.ownTerm(r.chart5840);
  }
  // Disability amounts.
  {
    const double disability = k.disability, disabilityMax = k.disabilityMax;
    const std::string supplement = ws + "line5844_line5";
    b.line(r.disability, 0, "Disability amount (for self)", withBankrupt({"S1+line316", kRate, supplement}),
           [disability, disabilityMax, supplement, amountBankrupt](const SectionCalc& c) {
             if (c.v("S1+line316") == 0) return c.zero();
             const double rate = c.rate();
             // The base and the maximum are prorated, the supplement is added as the worksheet
             // gives it. With 8,000, a maximum of 12,000, a rate of 0.5 and a supplement of 3,000,
             // the sum is 7,000 and the limit 6,000, so 6,000 is kept.
             c.result(std::min(disability * rate + c.v(supplement), disabilityMax * rate) * amountBankrupt(c));
           });
  }
  // The sources and the sum take the same list as it stands now. Moving this line up would lose
  // terms; the disability lines are registered separately, for the later subtotal.
  b.work(r.dependant, b.dependantTerms(), total(b.dependantTerms()));
  b.noSpouseTerm(r.disability);
  b.line(r.chart5848, 0, "Disability amount transferred from a dependant", withBankrupt({s5amj + "chart5848_line7_2"}),
         sumOf(s5amj + "chart5848_line7_2", false, bA));
  b.noSpouseTerm(r.chart5848);
  own(Place::AfterChart5848);
  modelSectionTail(b, r);

  // The starting amounts, as the form prints them before any calculation.
  // The eligible-dependant base gets none: it is 0 until a dependant is
  // claimed, and a stored base would show one no claim supports.
  s.starts.emplace_back(n("line5804"), wholeText(basic));
  s.starts.emplace_back(n("line5812_1"), wholeText(base));
  // Work lines first, as the form declares them.
  std::stable_partition(s.lines.begin(), s.lines.end(), [](const SectionLine& l) { return l.work; });
  return s;
}

// Adds the second half of a section to a builder that already holds the first. The subtotal here
// sums the terms registered so far, so the earlier lines must be in place before the call.
void modelSectionTail(SectionBuilder& b, const ModelRow& r) {
  using namespace sectionline;
  const Rates428& k = r.rates();
  const std::string code(r.code);
  auto n = [&b](const char* suffix) { return b.name(suffix); };
  auto own = [&](Place p) {
    if (r.own) r.own(b, p);
  };
  const std::string s2 = std::string(familyForm(code, Family::S2, Variant::MJ)) + "+";
  const std::string s11 = std::string(familyForm(code, Family::S11, Variant::MJ)) + "+";
  const std::string s5amj = "S5AMJ+" + code + "_";
  const bool bA = r.bankruptAmounts;
  auto withBankrupt = [bA](std::vector<std::string> keys) { return bankruptSources(bA, std::move(keys)); };
  auto amountBankrupt = [bA](const SectionCalc& c) { return bankruptFactor(bA, c); };
  b.line(n("line5852"), 0, "Interest paid on your student loans", {"S1+line319"}, copyOf("S1+line319"));
  b.noSpouseTerm(n("line5852"));
  b.line(r.tuition, 0, "Your tuition and education amounts", {s11 + r.s11Line}, copyOf(s11 + r.s11Line));
  b.noSpouseTerm(r.tuition);
  if (r.chart5860) {
    // Unlike the other "S5AMJ" charts, this sum is also multiplied by the residence rate, hence
    // the extra source.
    b.line(r.chart5860, 0, "Tuition and education amounts transferred from a child",
           withBankrupt({s5amj + "chart2_amount5860", kRate}), sumOf(s5amj + "chart2_amount5860", true, bA));
    b.noSpouseTerm(r.chart5860);
  }
  {
    const std::string from = s2 + r.s2Line;
    b.line(r.spouseTransfer, 0, "Amounts transferred from your spouse or common-law partner",
           withBankrupt({"ID+married", "ID+common_law", "APPENDIX+line5773", from}),
           [from, amountBankrupt](const SectionCalc& c) {
             // The transfer is allowed to a married taxpayer, or to another only when line5773 of
             // "APPENDIX" is exactly 1.
             if (!c.married() && c.v("APPENDIX+line5773") != 1) return c.zero();
             c.result(c.sum(from) * amountBankrupt(c));
           });
  }
  own(Place::AfterSpouseTransfer);
  // Medical expenses.
  {
    std::vector<std::string> src = {"S1+line330"};
    if (r.ontarioMedical)
      for (const char* f : {"MEDICAL+ONcost", "MEDICAL+ONvan", "MEDICAL+ONmoving"}) src.emplace_back(f);
    // One list serves as the sources and as the amounts added, so a medical field put into it is
    // both linked and counted.
    b.line(n("line5868"), 0, "Medical expenses", src, [src](const SectionCalc& c) {
      double x = 0;
      for (const std::string& key : src) x += c.sum(key);
      c.result(x);
    });
  }
  {
    const double medicalCap = k.medicalCap;
    // With a cap of 2,302, a net income of 50,000 gives a threshold of 1,500, while 100,000 would
    // give 3,000 and is held to 2,302. The label prints the same cap, so the two cannot differ.
    b.line(n("line5868_1"), 2, "3% of net income or " + dollars(medicalCap) + ", whichever is less", {"T1+line236"},
           [medicalCap](const SectionCalc& c) { c.result(std::min(0.03 * c.v("T1+line236"), medicalCap)); });
    const std::string spent = n("line5868"), threshold = n("line5868_1");
    b.line(n("lineME"), 2, "Line 5868 minus the threshold (if negative, enter \"0\")", {spent, threshold},
           [spent, threshold](const SectionCalc& c) { c.result(std::max(0.0, c.v(spent) - c.v(threshold))); });
  }
  {
    // The row chooses where the amount comes from; it is then summed with neither rate applied.
    const std::string from = r.chart5872FromS1 ? std::string("S1+line331") : s5amj + "chart5872_line3";
    std::vector<std::string> src;
    if (r.chart5872Province) src.emplace_back(kProvince);
    src.push_back(from);
    b.line(r.chart5872, 0, "Allowable amount of medical expenses for other dependants", std::move(src),
           sumOf(from, false, false));
  }
  b.line(n("line5876"), 0, "Allowable medical expenses", {n("lineME"), r.chart5872},
         total({n("lineME"), r.chart5872}));
  // Repeats line5876 without a row of its own, and it is this copy that goes into the subtotal.
  // Registering line5876 too would count the expenses twice.
  b.line(n("line5876_1"), 2, "Total medical expenses", {n("line5876")}, copyOf(n("line5876"))).noRow = true;
  b.noSpouseTerm(n("line5876_1"));
  b.noSpouseTerm("RC269+line5120");
  // The list closes here. Terms the row's function registers after the spouse transfer are still
  // counted; those from the later places, after lineC or the total, come too late.
  b.work(n("subtotal_noSpouse"), b.noSpouseTerms(), total(b.noSpouseTerms()));
  // Donations and the credits at the two rates.
  b.line(n("donation1"), 2, "Donations and gifts: first $200", {"S9+line16"}, copyOf("S9+line16"));
  {
    // The spouse's transfer is added here and not to subtotal_noSpouse, which keeps an amount free
    // of it.
    std::vector<std::string> terms = {n("subtotal_noSpouse"), r.spouseTransfer, n("donation1")};
    if (r.subtotalExtra) terms.emplace_back(r.subtotalExtra);
    b.line(n("subtotal"), 0, "Amounts at the first rate", terms, total(terms));
  }
  // Nothing computes this field; rows that do not ask for it go without.
  if (r.subtotalOne) b.entry(n("subtotal_1"), 2, "Subtotal");
  const std::string rate1 = rateText(k.creditRate), rate2 = rateText(k.topDonationRate);
  b.entry(n("rate1"), rateDecimals(rate1), "First credit rate", FT_PERCENT, rate1);
  auto times = [](std::string a, std::string f) {
    // The second factor is a percent field, which reads as its fraction, so there is no division
    // by 100: 10,000 at "8.7" gives 870.
    return [a, f](const SectionCalc& c) { c.result(c.v(a) * c.v(f)); };
  };
  b.line(n("lineA"), 0, "Credits at the first rate", {n("subtotal"), n("rate1")}, times(n("subtotal"), n("rate1")));
  b.line(n("donation2"), 2, "Donations and gifts over $200", {"S9+line17"}, copyOf("S9+line17"));
  b.entry(n("rate2"), rateDecimals(rate2), "Second credit rate", FT_PERCENT, rate2);
  b.line(n("lineB"), 0, "Credits at the second rate", {n("donation2"), n("rate2")},
         times(n("donation2"), n("rate2")));
  b.line(n("lineC"), r.lineCDec, "Credits at the first rate", {n("lineA")}, copyOf(n("lineA")));
  own(Place::AfterLineC);
  {
    std::vector<std::string> terms = {n("lineB"), n("lineC")};
    // A row that names its own terms replaces both defaults and must set the two together, since
    // only the first is tested before both are made into strings.
    if (r.totalTerms[0]) terms = {r.totalTerms[0], r.totalTerms[1]};
    b.line(r.total, r.totalDec, "Non-refundable tax credits", terms, total(terms));
  }
  // The last place for the row's own lines, which can therefore build on the total.
  own(Place::AfterTotal);
}

}  // namespace qbl
