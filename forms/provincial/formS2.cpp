// The provincial spouse-transfer schedules, computed from their rows.
#include "forms/provincial/formS2.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/numtext.h"
#include "engine/severaljurisdictions.h"
#include "forms/provincial/formS11.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/ratesS11.h"
#include "forms/provincial/ratesWS.h"
#include "forms/provincial/t2203sectionlist.h"

namespace qbl {

namespace {

constexpr int kSeniorAge = 65;
constexpr int kAdultAge = 18;

constexpr const char* kMarriageMessage =
    "You must be married or living common-law to claim the credit (form ID).\n"
    "If your marital status changed in this tax year, designate it on form APPENDIX.";
constexpr const char* kBirthMissing = "Date of birth for your spouse on form ID has not been entered.";
constexpr const char* kNotSenior = "Your spouse must be 65 or older to claim the credit. (Form ID)";

// The shapes of the schedule's own lines. A twin's line that depends on where
// the person lives has its common keys, "ID" dec31_province_internal, the
// residence's keys (as many as the line's k2) and the other case's keys; it
// reads the common keys followed by those of its case.
enum S2Op : int {
  kPension = kFamilyOps,  // the first key up to k (0: no cap); a filled second key lifts the cap
  kIfMarked,              // the second key when the first is filled, else "0"
  kUnlessMarked,          // the second key when the first is empty, else "0"
  kTotal,                 // the keys, the prorated ones times the last key
  kResult,                // total (0) less the difference (1), nothing when the couple test is met
  kCopy,                  // the first key
  kTaxRoomCase,           // the family's tax room, of the line's case
  kSumCase,               // the family's sum, of the line's case
  // Off the island: the smaller of the spouse's provincial transfer of the
  // province of residence and the federal one; the federal one alone where
  // the province has no such transfer.
  kElsewhereTuition,
};

constexpr const char* kProvinceKey = "ID+dec31_province_internal";
// Lines every twin 428 names alike: taxable income and the tax on it.
constexpr const char* kTwinTaxable = "line1";
constexpr const char* kTwinTax = "line9";
// The labels of the section lines of "T2203" the twin finds by role.
constexpr const char* kSelfDisabilityLabel = "Disability amount (for self)";
constexpr const char* kOwnTuitionLabel = "Your tuition and education amounts";

// "line5902" -> "5902"
std::string_view lineNumber(std::string_view field) { return field.substr(std::min<std::size_t>(4, field.size())); }
std::string numbered(std::size_t n) { return "line" + std::to_string(n); }
std::string joinKey(std::string_view form, std::string_view field) {
  return std::string(form) + "+" + std::string(field);
}

bool spouseLine(const S2Transfer& t) { return t.from != S2From::Pension && t.from != S2From::Children; }

// The section line of "T2203" with the label, for the jurisdiction.
std::string sectionLine(std::string_view code, std::string_view label) {
  if (const Section* s = t2203Section(code))
    for (const SectionLine& l : s->lines)
      if (l.label == label) return l.field;
  return {};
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

std::vector<S2Transfer> s2Transfers(const RatesS2& r, Variant v) {
  std::vector<S2Transfer> x;
  for (const S2Transfer& t : r.transfers)
    if (t.field) x.push_back(t);
  if (v == Variant::MJ && r.twinTuitionEntered) x.push_back(s2::tuition);
  return x;
}

bool s2Entered(const RatesS2& r, Variant v, const S2Transfer& x) {
  return v == Variant::MJ && r.twinTuitionEntered && x.from == S2From::Tuition;
}

S2Names s2Names(const RatesS2& r, Variant v) {
  const std::vector<S2Transfer> x = s2Transfers(r, v);
  const std::size_t n = x.size();
  S2Names names;
  for (std::size_t i = 0; i < n; ++i)
    names.transfers.push_back(v == Variant::MJ ? numbered(i + 1) : std::string(x[i].field));
  names.total = numbered(n + 1);
  names.income = numbered(n + 2);
  names.credits = numbered(n + 3);
  names.difference = v == Variant::MJ ? numbered(n + 4) : "line5912";
  names.differenceCopy = names.difference + "_1";
  // The resident's result is the line its 428 reads; the twin's ends its numbering.
  names.result = v == Variant::MJ ? numbered(n + 5) : std::string(s2Rates428(r).spouseLine);
  return names;
}

S2Reads s2Reads(const RatesS2& r, Variant v) {
  S2Reads s;
  s.form428 = familyForm(r.code, Family::Tax428);
  s.tuition = familyForm(r.code, Family::S11);
  s.amounts = s.form428;
  s.subtotal = joinKey(s.form428, "line5880_noSpouse");
  s.rate = joinKey(s.form428, "col1_line4");
  s.testTax = joinKey(s.form428, s2Rates428(r).coupleTestLine);
  if (v == Variant::Resident) return s;
  // The twin's other case.
  s.twin428 = familyForm(r.code, Family::Tax428, Variant::MJ);
  s.twinTuition = familyForm(r.code, Family::S11, Variant::MJ);
  if (const RatesS11* t = ratesS11(r.code)) {
    const S11Names n = s11Names(*t, Variant::MJ);
    s.twinTransfer = n.transfer;
    s.twinTransferMark = n.transferMark;
  }
  s.twinDisability = sectionLine(r.code, kSelfDisabilityLabel);
  s.twinTuitionLine = sectionLine(r.code, kOwnTuitionLabel);
  s.amounts = "T2203";
  s.prefix = std::string(r.code) + "_";
  s.subtotal = joinKey("T2203", s.prefix + "subtotal_noSpouse");
  s.rate = joinKey(s.twin428, "col1_line4");
  s.testTax = joinKey(s.twin428, s2Rates428(r).mj.lines->coupleTest);
  return s;
}

namespace {

FamilyLines buildLines(const RatesS2& r, Variant v) {
  const bool twin = v == Variant::MJ;
  const S2Names n = s2Names(r, v);
  const S2Reads s = s2Reads(r, v);
  const Rates428& t = s2Rates428(r);
  const std::vector<S2Transfer> transfers = s2Transfers(r, v);
  auto key = [](std::string_view form, std::string_view field) { return LineKey{std::string(form), std::string(field)}; };
  auto at428 = [&](std::string_view field) { return key(s.form428, field); };
  // A credit line of the section, where the twin has it.
  auto section = [&](std::string_view line) {
    if (line == "line5856" && !s.twinTuitionLine.empty()) return key("T2203", s.twinTuitionLine);
    return key("T2203", s.prefix + std::string(line));
  };
  // A line that depends on where the person lives: the resident's reads the
  // residence's keys; the twin's, both cases after the province.
  auto cased = [&](std::string field, int op, std::vector<LineKey> common, std::vector<LineKey> residence,
                   std::vector<LineKey> elsewhere) {
    FamilyLine l{std::move(field), op, std::move(common)};
    if (twin) {
      l.keys.push_back(lineKey(kProvinceKey));
      l.k2 = static_cast<double>(residence.size());
    }
    l.keys.insert(l.keys.end(), residence.begin(), residence.end());
    if (twin) l.keys.insert(l.keys.end(), elsewhere.begin(), elsewhere.end());
    return l;
  };
  std::vector<FamilyLine> lines;
  for (std::size_t i = 0; i < transfers.size(); ++i) {
    const S2Transfer& x = transfers[i];
    const std::string& field = n.transfers[i];
    switch (x.from) {
      case S2From::Spouse428: {
        LineKey elsewhere = section(x.source);
        if (r.twinFederalElsewhere) elsewhere = key("S1", "line301");
        lines.push_back(cased(field, kCopy, {}, {at428(x.source)}, {elsewhere}));
        break;
      }
      case S2From::Pension: {
        FamilyLine l{field, kPension, {lineKey("S2+line355")}, s2PensionCap(r)};
        if (r.residenceMark) l.keys.push_back(lineKey(r.residenceMark));
        lines.push_back(std::move(l));
        break;
      }
      case S2From::Children:
        lines.push_back({field, kCopy, {lineKey("S2+line361")}});
        break;
      case S2From::Disability: {
        const LineKey elsewhere = r.twinFederalElsewhere ? key("S1", "line316") : key("T2203", s.twinDisability);
        lines.push_back(cased(field, kIfMarked, {lineKey("APPENDIX+spouseT2201_spouse")}, {at428("line5844")},
                              {elsewhere}));
        break;
      }
      case S2From::Tuition: {
        if (s2Entered(r, v, x)) break;
        const std::vector<LineKey> residence = {key(s.tuition, "line5920_1"), key(s.tuition, "line5920")};
        if (twin && r.twinFederalElsewhere) {
          // Each province's schedule that transfers, then the federal transfer.
          std::vector<LineKey> elsewhere;
          for (const JurisdictionId& j : kJurisdictionIds) {
            const RatesS11* k = ratesS11(j.code);
            if (j.code == r.code || !k || !*k->lines.transfer) continue;
            const std::string_view form = familyForm(j.code, Family::S11);
            elsewhere.push_back(key(form, k->lines.transferMark));
            elsewhere.push_back(key(form, k->lines.transfer));
          }
          elsewhere.push_back(lineKey("S11+line327_1"));
          elsewhere.push_back(lineKey("S11+line327"));
          lines.push_back(cased(field, kElsewhereTuition, {}, residence, std::move(elsewhere)));
          break;
        }
        lines.push_back(cased(field, kUnlessMarked, {}, residence,
                              {key(s.twinTuition, s.twinTransferMark), key(s.twinTuition, s.twinTransfer)}));
        break;
      }
    }
  }
  FamilyLine total{n.total, kTotal};
  for (std::size_t i = 0; i < transfers.size(); ++i)
    total.keys.push_back({{}, n.transfers[i], 1, transfers[i].prorated});
  total.keys.push_back(lineKey("ID+rateS2"));
  lines.push_back(std::move(total));
  lines.push_back(cased(n.income, kTaxRoomCase, {},
                        {at428(t.taxableLine), at428("col2_line2"), at428(t.taxLine), at428("col1_line4")},
                        {key(s.twin428, kTwinTaxable), key(s.twin428, "col2_line2"), key(s.twin428, kTwinTax),
                         key(s.twin428, "col1_line4")}));
  std::vector<LineKey> own, elsewhere;
  for (const char* c : r.credits)
    if (c) own.push_back(at428(c));
  if (twin)
    for (const char* c : r.twinCredits)
      if (c) own.push_back(at428(c));
  for (const LineKey& k : own) elsewhere.push_back(section(k.field));
  // The resident's keys end on the foreign pension plan; the twin's start on it.
  if (twin) {
    lines.push_back(cased(n.credits, kSumCase, {lineKey("RC269+line5120")}, std::move(own), std::move(elsewhere)));
  } else {
    own.push_back(lineKey("RC269+line5120"));
    lines.push_back({n.credits, kSum, std::move(own)});
  }
  lines.push_back({n.difference, kNet, {lineKey(n.income), lineKey(n.credits, -1)}});
  lines.push_back({n.differenceCopy, kSum, {lineKey(n.difference)}});
  const S2Reads home = s2Reads(r, Variant::Resident);
  lines.push_back(cased(n.result, kResult, {lineKey(n.total), lineKey(n.differenceCopy)},
                        {lineKey(home.subtotal), lineKey(home.rate), lineKey(home.testTax)},
                        {lineKey(s.subtotal), lineKey(s.rate), lineKey(s.testTax)}));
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
  const std::vector<S2Transfer> transfers = s2Transfers(r, v);
  auto name = [&](const std::string& field) { return text(field); };
  auto num = [&](const std::string& field) { return text(std::string(lineNumber(field))); };
  const char* heading = "Amounts transferred from your spouse or common-law partner";
  std::vector<FieldDef> t;
  if (r.residenceMark) {
    FieldDef mark{r.residenceMark, FT_TEXT, r.residenceLabel, "", 1, ST_MARK};
    if (v == Variant::MJ) mark.flags = FF_INTERNAL;
    t.push_back(headed(heading, mark));
    heading = nullptr;
  }
  for (std::size_t i = 0; i < transfers.size(); ++i) {
    const S2Transfer& x = transfers[i];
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

FormS2Copy::FormS2Copy(FormBase& t)
    : FormS2Copy(t, static_cast<FormS2TypeBase&>(t).rates(), static_cast<FormS2TypeBase&>(t).variant()) {}

void FormS2Copy::add_fields() {
  FormData::add_fields();
  if (!parent->internalField) add_internal_fields();
}

void FormS2Copy::init_value() {
  // Every twin keeps a zero spouse income shown, Alberta's too.
  if ((!r_.keepZeroIncome && variant_ == Variant::Resident) || parent->internalField) return;
  if (FieldData* f = field(names_.income)) f->noAutoClear = true;
}

int FormS2Copy::printNum() {
  // A twin prints only for a jurisdiction that has income allocated to it.
  if (variant_ == Variant::MJ && !incomeAllocatedTo(eng(), taxpayer().index, r_.code)) return -1;
  const FieldData* f = field(names_.result);
  return f && f->numValue != 0 ? 0 : -1;
}

namespace {

// The keys a line reads in its case: its common keys, then those of the
// residence or of the other case (a line of one case reads all its keys).
class CaseKeys {
 public:
  CaseKeys(const FamilyCopy& c, const FamilyLine& l, bool residence) : c_(c), l_(l) {
    const std::size_t residenceKeys = static_cast<std::size_t>(l.k2);
    common_ = l.keys.size();
    for (std::size_t i = 0; i < l.keys.size(); ++i)
      if (l.keys[i].form == "ID" && l.keys[i].field == "dec31_province_internal") common_ = i;
    if (common_ == l.keys.size()) {
      from_ = common_;
      size_ = common_;
      return;
    }
    from_ = common_ + 1 + (residence ? 0 : residenceKeys);
    size_ = common_ + (residence ? residenceKeys : l.keys.size() - common_ - 1 - residenceKeys);
  }
  std::size_t size() const { return size_; }
  std::size_t index(std::size_t i) const { return i < common_ ? i : from_ + (i - common_); }
  double operator[](std::size_t i) const { return i < size_ ? c_.key(l_, index(i)) : 0; }
  std::string text(std::size_t i) const { return i < size_ ? c_.keyText(l_, index(i)) : std::string(); }
  double total() const {
    double v = 0;
    for (std::size_t i = 0; i < size_; ++i) v += l_.keys[index(i)].factor * (*this)[i];
    return v;
  }

 private:
  const FamilyCopy& c_;
  const FamilyLine& l_;
  std::size_t common_ = 0, from_ = 0, size_ = 0;
};

}  // namespace

void FormS2Copy::compute(const FamilyLine& l) {
  // A line of both cases declares the province, and so reads the spouse's for a spouse line.
  const bool home = l.k2 == 0 || province() == r_.code;
  const CaseKeys k(*this, l, home);
  switch (l.op) {
    case kPension: {
      const double v = k[0];
      const double cap = k.text(1).empty() ? l.k : 0;
      return result(cap > 0 ? std::min(v, cap) : v);
    }
    case kIfMarked:
      if (k.text(0).empty()) return resultText("0");
      return result(k[1]);
    case kUnlessMarked:
      if (!k.text(0).empty()) return resultText("0");
      return result(k[1]);
    case kCopy:
      return result(k[0]);
    case kSumCase:
      return result(k.total());
    case kTaxRoomCase: {
      const double taxable = k[0];
      if (taxable <= k[1]) return result(taxable);
      // A 428 not filled in (no lowest rate) gives no room rather than a non-number.
      const double rate = k[3];
      return rate > 0 ? result(k[2] / rate) : resultText("0");
    }
    case kTotal: {
      const double rate = key(l, l.keys.size() - 1);
      double v = 0;
      for (std::size_t i = 0; i + 1 < l.keys.size(); ++i) v += key(l, i) * (l.keys[i].prorated ? rate : 1.0);
      return result(v);
    }
    case kResult: {
      const double v = std::max(0.0, k[0] - k[1]);
      // On a joint return a person whose own credits already cover the tax takes nothing.
      if (eng().taxpayerNumber == 2 && k[2] * k[3] >= k[4]) return result(0.0);
      return result(v);
    }
    case kElsewhereTuition: {
      if (home) {
        if (!k.text(0).empty()) return resultText("0");
        return result(k[1]);
      }
      // The last two keys are the federal transfer and its marker.
      const std::size_t n = k.size();
      const double federal = k.text(n - 2).empty() ? k[n - 1] : 0;
      // The provincial schedule of the spouse's province, where it transfers.
      const std::string form(familyForm(province(), Family::S11));
      for (std::size_t i = 0; i + 3 < n; i += 2)
        if (l.keys[k.index(i)].form == form) {
          const double provincial = k.text(i).empty() ? k[i + 1] : 0;
          return result(std::min(provincial, federal));
        }
      return result(federal);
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

bool FormS2Copy::residence() const { return variant_ == Variant::Resident || province() == r_.code; }

double FormS2Copy::ownT2203(std::string_view field) const {
  return eng().getNum(field, "T2203", 0, taxpayer().index);
}

std::string_view FormS2Copy::lineOf(std::string_view source) const {
  const std::vector<S2Transfer> x = s2Transfers(r_, variant_);
  for (std::size_t i = 0; i < x.size(); ++i)
    if (source == x[i].source) return names_.transfers[i];
  return {};
}

std::string_view FormS2Copy::lineOf(S2From role) const {
  const std::vector<S2Transfer> x = s2Transfers(r_, variant_);
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i].from == role) return names_.transfers[i];
  return {};
}

bool FormS2Copy::form_validate(FieldData& f) {
  const double v = leadingNumber(removeAll(eng().validValue, "$"));
  // Nothing claimed needs no check.
  if (v == 0) return true;
  const std::string& name = f.fieldName;
  // A transferred line is checked by its part in the schedule.
  const std::vector<S2Transfer> transfers = s2Transfers(r_, variant_);
  const S2Transfer* role = nullptr;
  for (std::size_t i = 0; i < names_.transfers.size(); ++i)
    if (names_.transfers[i] == name) role = &transfers[i];
  if (role && std::string_view(role->field) == s2::age.field)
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
    const std::string line(lineNumber(name));
    // The basic amount the spouse has at least: the 428's at home, the section's elsewhere.
    if (residence()) {
      if (v < own428("line5804"))
        return refuse("Line " + line + " can't be less than line 5804 on " +
                      std::string(familyForm(r_.code, Family::Tax428)) + ".");
    } else if (v < ownT2203(std::string(r_.code) + "_line5804")) {
      return refuse("Line " + line + " can't be less than line 5804 for " + std::string(r_.code) + " on T2203.");
    }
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
  const std::vector<S2Transfer> x = s2Transfers(*r_, variant_);
  if (r_->earlyLines)
    for (std::size_t i = 0; i < n.transfers.size(); ++i)
      if (spouseLine(x[i])) lines.declare(*this, n.transfers[i]);
  if (!internalField) add_internal_srcs();
}

void FormS2TypeBase::add_internal_srcs() {
  const S2Names n = s2Names(*r_, variant_);
  const FamilyLines& lines = s2Lines(*r_, variant_);
  const std::vector<S2Transfer> x = s2Transfers(*r_, variant_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool early = false;
    if (r_->earlyLines)
      for (std::size_t j = 0; j < n.transfers.size(); ++j)
        early = early || (lines[i].field == n.transfers[j] && spouseLine(x[j]));
    if (!early) lines.declare(*this, lines[i].field);
  }
}

namespace {

std::map<std::string, FormFactory, std::less<>>& ownCopies() {
  static std::map<std::string, FormFactory, std::less<>> m;
  return m;
}

}  // namespace

bool registerS2Copy(std::string_view code, FormFactory make) {
  ownCopies().emplace(std::string(code), make);
  return true;
}

std::unique_ptr<FormBase> makeS2Type(Taxpayer& t, std::string_view name, std::string_view number) {
  auto it = ownCopies().find(name.substr(0, 2));
  if (it != ownCopies().end()) return it->second(t, name, number);
  return std::make_unique<FormS2Type<FormS2Plain>>(t, name, number);
}

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  for (const RatesS2& r : kRatesS2) registerFormType(familyForm(r.code, Family::S2), makeS2Type);
  return true;
}();

}  // namespace
}  // namespace qbl
