// The provincial spouse-transfer schedules, computed from their rows.
#include "forms/provincial/formS2.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/numtext.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/ratesS11.h"
#include "forms/provincial/ratesWS.h"

namespace qbl {

namespace {

constexpr int kSeniorAge = 65;
constexpr int kAdultAge = 18;

constexpr const char* kMarriageMessage =
    "You must be married or living common-law to claim the credit (form ID).\n"
    "If your marital status changed in this tax year, designate it on form APPENDIX.";
constexpr const char* kBirthMissing = "Date of birth for your spouse on form ID has not been entered.";
constexpr const char* kNotSenior = "Your spouse must be 65 or older to claim the credit. (Form ID)";

// The shapes of the schedule's own lines.
enum S2Op : int {
  kPension = kFamilyOps,  // the first key up to k (0: no cap); a filled second key lifts the cap
  kIfMarked,              // the second key when the first is filled, else "0"
  kUnlessMarked,          // the second key when the first is empty, else "0"
  kTotal,                 // the keys, the prorated ones times the last key
  kResult,                // total (0) less the difference (1), nothing when the couple test is met
};

// "line5902" -> "5902"
std::string_view lineNumber(std::string_view field) { return field.substr(std::min<std::size_t>(4, field.size())); }
std::string numbered(std::size_t n) { return "line" + std::to_string(n); }
std::string joinKey(std::string_view form, std::string_view field) {
  return std::string(form) + "+" + std::string(field);
}

bool spouseLine(const S2Transfer& t) { return t.from != S2From::Pension && t.from != S2From::Children; }

std::size_t transferCount(const RatesS2& r) {
  std::size_t n = 0;
  while (n < r.transfers.size() && r.transfers[n].field) ++n;
  return n;
}

}  // namespace

const Rates428& s2Rates428(const RatesS2& r) { return *rates428(r.code); }

double s2AgeCap(const RatesS2& r) { return r.ageCap != 0 ? r.ageCap : ratesWS(r.code)->ageMax; }
double s2DisabilityCap(const RatesS2& r, bool minor) {
  if (minor) return r.disabilityMinorCap != 0 ? r.disabilityMinorCap : s2Rates428(r).disabilityMax;
  return r.disabilityAdultCap != 0 ? r.disabilityAdultCap : s2Rates428(r).disability;
}
double s2PensionCap(const RatesS2& r) { return s2Rates428(r).pensionCap; }
double s2TuitionCap(const RatesS2& r) { return ratesS11(r.code)->transferLimit; }

S2Names s2Names(const RatesS2& r, Variant v) {
  const std::size_t n = transferCount(r);
  S2Names names;
  for (std::size_t i = 0; i < n; ++i)
    names.transfers.push_back(v == Variant::MJ ? numbered(i + 1) : std::string(r.transfers[i].field));
  names.total = numbered(n + 1);
  names.income = numbered(n + 2);
  names.credits = numbered(n + 3);
  names.difference = v == Variant::MJ ? numbered(n + 4) : "line5912";
  names.differenceCopy = names.difference + "_1";
  // The line the 428 (and the twin's "T2203" section) reads.
  names.result = s2Rates428(r).spouseLine;
  return names;
}

S2Reads s2Reads(const RatesS2& r, Variant v) {
  S2Reads s;
  s.form428 = familyForm(r.code, Family::Tax428);
  s.tuition = familyForm(r.code, Family::S11, v);
  if (v == Variant::Resident) {
    s.amounts = s.form428;
    s.subtotal = joinKey(s.form428, "line5880_noSpouse");
    s.rate = joinKey(s.form428, "col1_line4");
    s.testTax = joinKey(s.form428, r.testLine);
    return s;
  }
  const std::string twin428(familyForm(r.code, Family::Tax428, Variant::MJ));
  s.amounts = "T2203";
  s.prefix = std::string(r.code) + "_";
  s.subtotal = joinKey("T2203", s.prefix + "subtotal_noSpouse");
  s.rate = joinKey(twin428, "col1_line4");
  s.testTax = joinKey(twin428, r.mjTestLine);
  s.residenceSubtotal = joinKey(s.form428, "line5880_noSpouse");
  s.residenceTestTax = joinKey(s.form428, r.testLine);
  return s;
}

namespace {

FamilyLines buildLines(const RatesS2& r, Variant v) {
  const S2Names n = s2Names(r, v);
  const S2Reads s = s2Reads(r, v);
  const Rates428& t = s2Rates428(r);
  auto amount = [&](std::string_view line) { return LineKey{s.amounts, s.prefix + std::string(line)}; };
  std::vector<FamilyLine> lines;
  for (std::size_t i = 0; i < n.transfers.size(); ++i) {
    const S2Transfer& x = r.transfers[i];
    FamilyLine l{n.transfers[i]};
    switch (x.from) {
      case S2From::Spouse428:
        l.keys = {amount(x.source)};
        break;
      case S2From::Pension:
        l.op = kPension;
        l.k = s2PensionCap(r);
        l.keys = {lineKey("S2+line355")};
        if (r.residenceMark) l.keys.push_back(lineKey(r.residenceMark));
        break;
      case S2From::Children:
        l.keys = {lineKey("S2+line361")};
        break;
      case S2From::Disability:
        l.op = kIfMarked;
        l.keys = {lineKey("APPENDIX+spouseT2201_spouse"), amount("line5844")};
        break;
      case S2From::Tuition:
        l.op = kUnlessMarked;
        l.keys = {{s.tuition, "line5920_1"}, {s.tuition, "line5920"}};
        break;
    }
    lines.push_back(std::move(l));
  }
  FamilyLine total{n.total, kTotal};
  for (std::size_t i = 0; i < n.transfers.size(); ++i)
    total.keys.push_back({{}, n.transfers[i], 1, r.transfers[i].prorated});
  total.keys.push_back(lineKey("ID+rateS2"));
  lines.push_back(std::move(total));
  lines.push_back({n.income, kTaxRoom,
                   {{s.form428, t.taxableLine}, {s.form428, "col2_line2"}, {s.form428, t.taxLine},
                    {s.form428, "col1_line4"}}});
  FamilyLine credits{n.credits, kSum};
  for (const char* c : r.credits)
    if (c) credits.keys.push_back(amount(c));
  credits.keys.push_back(lineKey("RC269+line5120"));
  lines.push_back(std::move(credits));
  lines.push_back({n.difference, kNet, {lineKey(n.income), lineKey(n.credits, -1)}});
  lines.push_back({n.differenceCopy, kSum, {lineKey(n.difference)}});
  FamilyLine result{n.result, kResult,
                    {lineKey(n.total), lineKey(n.differenceCopy), lineKey(s.subtotal), lineKey(s.rate),
                     lineKey(s.testTax)}};
  if (v == Variant::MJ)
    for (const std::string& k : {s.residenceSubtotal, s.residenceTestTax, std::string("ID+dec31_province_internal")})
      result.keys.push_back(lineKey(k));
  lines.push_back(std::move(result));
  return FamilyLines(std::move(lines));
}

std::vector<FieldDef> buildTable(const RatesS2& r, Variant v, std::deque<std::string>& texts) {
  auto text = [&texts](std::string s) { return texts.emplace_back(std::move(s)).c_str(); };
  auto flags = [&r](bool spouse, bool early) {
    unsigned f = spouse ? FF_SPOUSE : FF_NONE;
    if (!(r.earlyLines && early)) f |= FF_INTERNAL;
    return f;
  };
  const S2Names n = s2Names(r, v);
  auto name = [&](const std::string& field) { return text(field); };
  auto num = [&](const std::string& field) { return text(std::string(lineNumber(field))); };
  const char* heading = "Amounts transferred from your spouse or common-law partner";
  std::vector<FieldDef> t;
  if (r.residenceMark) {
    t.push_back(headed(heading, FieldDef{r.residenceMark, FT_TEXT, r.residenceLabel, "", 1, ST_MARK}));
    heading = nullptr;
  }
  for (std::size_t i = 0; i < n.transfers.size(); ++i) {
    const S2Transfer& x = r.transfers[i];
    FieldDef d{name(n.transfers[i]), FT_MONEY, x.label, num(n.transfers[i]), 1, 0, r.decimals, nullptr,
               flags(spouseLine(x), spouseLine(x))};
    d = innerColumn(d);
    t.push_back(heading ? headed(heading, d) : d);
    heading = nullptr;
  }
  const std::string first(lineNumber(n.transfers.front())), last(lineNumber(n.transfers.back()));
  const std::string income(lineNumber(n.income)), credits(lineNumber(n.credits)),
      difference(lineNumber(n.difference));
  t.push_back(outerColumn(FieldDef{name(n.total), FT_MONEY, text("Total: add lines " + first + " to " + last),
                                   num(n.total), 1, 0, -1, nullptr, flags(false, true)}));
  t.push_back(headed("Spouse's or common-law partner's income",
                     innerColumn(FieldDef{name(n.income), FT_MONEY,
                                          "Spouse's taxable income, or the tax on it divided by the lowest rate",
                                          num(n.income), 1, 0, -1, nullptr, flags(true, false)})));
  t.push_back(innerColumn(FieldDef{name(n.credits), FT_MONEY, "Spouse's own non-refundable tax credit amounts",
                                   num(n.credits), 1, 0, -1, nullptr, flags(true, false)}));
  t.push_back(innerColumn(FieldDef{name(n.difference), FT_MONEY,
                                   text("Line " + income + " minus line " + credits + " (if negative, enter \"0\")"),
                                   num(n.difference), 1, 0, r.decimals, nullptr, flags(false, false)}));
  t.push_back(outerColumn(FieldDef{name(n.differenceCopy), FT_MONEY, text("Amount from line " + difference), "", 1,
                                   0, -1, nullptr, flags(false, true)}));
  // The resident's result goes to its 428; the twin's, to its section of "T2203".
  const std::string destination =
      v == Variant::MJ ? "" : ": enter on line 5864 of " + std::string(familyForm(r.code, Family::Tax428));
  t.push_back(outerColumn(FieldDef{name(n.result), FT_MONEY,
                                   text("Line " + std::string(lineNumber(n.total)) + " minus line " + difference +
                                        " (if negative, enter \"0\")" + destination),
                                   num(n.result), 1}));
  return t;
}

}  // namespace

const FamilyLines& s2Lines(const RatesS2& r, Variant v) {
  return perCodeAndVariant<FamilyLines>(r.code, v, [&] { return buildLines(r, v); });
}

std::span<const FieldDef> s2FieldTable(const RatesS2& r, Variant v) {
  static std::deque<std::string> texts;  // labels and line numbers; never moved
  return perCodeAndVariant<std::vector<FieldDef>>(r.code, v, [&] { return buildTable(r, v, texts); });
}

std::string s2CapMessage(std::string_view field, double cap) {
  return "Line " + std::string(lineNumber(field)) + " can't be more than $" + NumberFormatter(",", ".").format(cap, 0) +
         ".";
}

// ---------------------------------------------------------------- the copy

FormS2Copy::FormS2Copy(FormBase& t, const RatesS2& r, Variant v)
    : FamilyCopy(t, s2Lines(r, v)), r_(r), variant_(v), names_(s2Names(r, v)) {}

void FormS2Copy::add_fields() {
  FormData::add_fields();
  if (!parent->internalField) add_internal_fields();
}

void FormS2Copy::init_value() {
  if (!r_.keepZeroIncome || parent->internalField) return;
  if (FieldData* f = field(names_.income)) f->noAutoClear = true;
}

int FormS2Copy::printNum() {
  const FieldData* f = field(names_.result);
  return f && f->numValue != 0 ? 0 : -1;
}

void FormS2Copy::compute(const FamilyLine& l) {
  switch (l.op) {
    case kPension: {
      const double v = key(l, 0);
      const double cap = keyText(l, 1).empty() ? l.k : 0;
      return result(cap > 0 ? std::min(v, cap) : v);
    }
    case kIfMarked:
      if (keyText(l, 0).empty()) return resultText("0");
      return result(key(l, 1));
    case kUnlessMarked:
      if (!keyText(l, 0).empty()) return resultText("0");
      return result(key(l, 1));
    case kTotal: {
      const double rate = key(l, l.keys.size() - 1);
      double v = 0;
      for (std::size_t i = 0; i + 1 < l.keys.size(); ++i) v += key(l, i) * (l.keys[i].prorated ? rate : 1.0);
      return result(v);
    }
    case kResult: {
      const double v = std::max(0.0, key(l, 0) - key(l, 1));
      // The twin reads the resident's 428 for the province of residence.
      const bool residence = l.keys.size() > 5 && eng().currProvince == r_.code;
      const double credits = key(l, residence ? 5 : 2), tax = key(l, residence ? 6 : 4);
      // On a joint return a person whose own credits already cover the tax takes nothing.
      const bool covered = credits * key(l, 3) >= tax;
      if (eng().taxpayerNumber == 2 && covered) return result(0.0);
      return result(v);
    }
    default:
      return FamilyCopy::compute(l);
  }
}

// ---------------------------------------------------------------- typed amounts

bool FormS2Copy::refuse(std::string_view message) const {
  eng().setMsgBox(message);
  return false;
}

bool FormS2Copy::married() const {
  const Engine& e = eng();
  const int own = taxpayer().index;
  if (!e.getText("married", "ID", 0, own).empty() || !e.getText("common_law", "ID", 0, own).empty() ||
      !e.getText("marriageChange", "APPENDIX", 0, own).empty())
    return true;
  return refuse(kMarriageMessage);
}

int FormS2Copy::spouseBorn() const {
  return static_cast<int>(eng().getNum("spouse_DOB_year", "ID", 0, taxpayer().index));
}

bool FormS2Copy::spouseAgeKnown(bool senior) const {
  const int born = spouseBorn();
  if (born == 0) return refuse(kBirthMissing);
  if (senior && born > Engine::currTaxYear - kSeniorAge) return refuse(kNotSenior);
  return true;
}

bool FormS2Copy::withinCap(std::string_view field, double v, double cap) const {
  return v <= cap || refuse(s2CapMessage(field, cap));
}

double FormS2Copy::own428(std::string_view field) const {
  return eng().getNum(field, familyForm(r_.code, Family::Tax428), 0, taxpayer().index);
}

bool FormS2Copy::form_validate(FieldData& f) {
  const double v = leadingNumber(removeAll(eng().validValue, "$"));
  // Nothing claimed needs no check.
  if (v == 0) return true;
  const std::string& name = f.fieldName;
  // A transferred line is checked by its part in the schedule.
  const S2Transfer* role = nullptr;
  for (std::size_t i = 0; i < names_.transfers.size(); ++i)
    if (names_.transfers[i] == name) role = &r_.transfers[i];
  if (role && role->field == s2::age.field)
    return spouseAgeKnown(true) && withinCap(name, v, s2AgeCap(r_)) && married();
  if (role && role->from == S2From::Disability) {
    if (!spouseAgeKnown(false)) return false;
    const bool minor = spouseBorn() > Engine::currTaxYear - kAdultAge;
    return withinCap(name, v, s2DisabilityCap(r_, minor)) && married();
  }
  if (role && role->from == S2From::Tuition) return withinCap(name, v, s2TuitionCap(r_)) && married();
  if (role && role->from == S2From::Pension && r_.pensionEntryChecked)
    return withinCap(name, v, s2PensionCap(r_)) && married();
  if (name == names_.income) return married();
  if (name == names_.credits) {
    if (!married()) return false;
    if (v < own428("line5804"))
      return refuse("Line " + std::string(lineNumber(name)) + " can't be less than line 5804 on " +
                    std::string(familyForm(r_.code, Family::Tax428)) + ".");
  }
  return true;
}

// ---------------------------------------------------------------- the form type

FormS2TypeBase::FormS2TypeBase(Taxpayer& t, std::string_view name, std::string_view number)
    : FormBase(t, std::string(name), std::string(number)),
      r_(ratesS2(name.substr(0, 2))),
      variant_(familyFormOf(name).variant) {}

void FormS2TypeBase::add_cal_srcs() {
  // Manitoba's spouse lines are computed from start-up.
  const S2Names n = s2Names(*r_, variant_);
  const FamilyLines& lines = s2Lines(*r_, variant_);
  if (r_->earlyLines)
    for (std::size_t i = 0; i < n.transfers.size(); ++i)
      if (spouseLine(r_->transfers[i])) lines.declare(*this, n.transfers[i]);
  if (!internalField) add_internal_srcs();
}

void FormS2TypeBase::add_internal_srcs() {
  const S2Names n = s2Names(*r_, variant_);
  const FamilyLines& lines = s2Lines(*r_, variant_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool early = i < n.transfers.size() && r_->earlyLines && spouseLine(r_->transfers[i]);
    if (!early) lines.declare(*this, lines[i].field);
  }
}

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  for (const RatesS2& r : kRatesS2) {
    if (r.ownForm) continue;
    registerFormType(familyForm(r.code, Family::S2),
                     [](Taxpayer& t, std::string_view n, std::string_view num) -> std::unique_ptr<FormBase> {
                       return std::make_unique<FormS2Type<FormS2Plain>>(t, n, num);
                     });
  }
  return true;
}();

}  // namespace
}  // namespace qbl
