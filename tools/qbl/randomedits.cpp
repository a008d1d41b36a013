#include "tools/qbl/randomedits.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "engine/engine.h"
#include "engine/fieldstore.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/jurisdictionfacts.h"
#include "engine/taxpayer.h"
#include "engine/validate.h"

namespace qbl {

namespace {
// Slips, statements and claims a preparer adds from the form list; the
// provincial forms come with the province, S6 and the federal forms are
// always there.
constexpr std::array<std::string_view, 16> kAdded = {
    "T4",   "T4A",  "T5",     "T3",    "T4E",     "T4A(OAS)", "T4A(P)", "T4RSP",
    "T5008", "T2125", "T776", "T1032", "T2202A", "MEDICAL",  "T183",   "ON-WSA"};
// The forms whose round trip matters most: the added ones above, and these.
constexpr std::array<std::string_view, 4> kAlwaysThere = {"ID", "T1", "S1", "S6"};
// The provinces whose 428, worksheets and 479 claims are exercised, and a few
// others to move through.
constexpr std::array<std::string_view, 7> kProvinces = {"ON", "NT", "MB", "BC", "ON", "AB", "NS"};
constexpr std::array<std::string_view, 6> kMaritalBoxes = {"married",  "common_law", "widowed",
                                                          "divorced", "separated",  "single"};
constexpr std::array<std::string_view, 12> kAmounts = {"0",     "125.50", "347.25", "980",   "2500",  "7800",
                                                       "15000", "31000",  "52000",  "75000", "100000", "1200"};
// A field a page of a form not yet in use will show read-only: its links
// are built when the form is switched on, its rule is there already.
bool computedOnceShown(const FieldData& f) {
  if (f.isComputed()) return !f.enterable;
  const std::string rule = f.inChart ? chartRowOf(f.fieldName).first : f.fieldName;
  return f.parent->calcTable().find(rule + "_cal") && !f.enterable;
}

constexpr std::array<std::string_view, 6> kNames = {"Marie", "Jean-Luc", "Tremblay", "O'Neil", "Smith & Sons",
                                                    "Côté"};

// Claims given by a starting value or a couple rule that the preparer may
// clear: the file's own value, or its absence, decides them at an open.
constexpr std::array<std::string_view, 8> kClearedClaims = {
    "S6 line391_yes", "BC479 line6033", "MB479 line7",   "NT479 line7",
    "NB428 line6157", "NL428 line6187", "NS428 line6195", "PE428 line6339"};

// Where the second stream's province goes for a while, and the jurisdictions
// a T2203 allocates to: those with a twin, those with a credits form of their own.
constexpr std::array<std::string_view, 10> kAwayProvinces = {"BC", "MB", "NB", "NL", "PE", "SK", "AB", "NS", "NT", "ON"};
constexpr std::array<std::string_view, 10> kAllocated = {"NB", "NL", "PE", "SK", "AB", "ON", "BC", "MB", "YT", "NU"};
constexpr std::array<std::string_view, 4> kPlanners = {"medical", "pension", "donation", "rrsp"};
constexpr std::array<std::string_view, 5> kSliders = {"-1000", "0", "500", "2000", "8000"};

bool isAdded(std::string_view form) { return std::find(kAdded.begin(), kAdded.end(), form) != kAdded.end(); }

bool listed(const char* codes, std::string_view code) {
  if (!codes || code.empty()) return false;
  return std::string_view(codes).find(code) != std::string_view::npos;
}

// A valid social insurance number: eight digits and their check digit.
std::string insuranceNumber(std::uint64_t digits8) {
  std::string s = std::to_string(100000000 + digits8 % 100000000).substr(1) + "0";
  if (s[0] == '0' || s[0] == '8') s[0] = '4';
  s.back() = static_cast<char>('0' + mod10(s));
  return s;
}
}  // namespace

RandomEdits::RandomEdits(const Engine& engine, std::uint64_t seed, std::function<bool()> planOpen,
                         std::string workFile)
    : e_(engine),
      rng_(seed),
      roads_(seed ^ 0x9e3779b97f4a7c15ULL),
      later_(seed ^ 0xc2b2ae3d27d4eb4fULL),
      clients_(seed ^ 0x165667b19e3779f9ULL),
      byHand_(seed ^ 0x27d4eb2f165667c5ULL),
      laterCopy_(seed ^ 0x94d049bb133111ebULL),
      planOpen_(std::move(planOpen)),
      workFile_(std::move(workFile)) {
  laterCopiesOn_ = pick6(2) == 0;
}

RandomEdits::~RandomEdits() {
  std::error_code ignored;
  if (!workFile_.empty()) std::filesystem::remove(workFile_, ignored);
  for (const std::string& f : clientFiles_) std::filesystem::remove(f, ignored);
}

std::string RandomEdits::setLine(const std::string& form, int copy, std::string_view field, std::string_view text) {
  std::string line = "set " + form + "#" + std::to_string(copy) + " " + std::string(field) + " ";
  line += text;
  return line;
}

bool RandomEdits::takesEntry(const FieldData& f) const {
  // What the page shows an input for: a printed row of the province's variant.
  const FieldDef* d = f.def;
  if (!d || d->page <= 0 || d->row == FR_NONE) return false;
  if (f.readOnlyOnPage(e_.taxpayerNumber == 2) || computedOnceShown(f)) return false;
  const std::string& prov = e_.currProvince;
  if (d->row == FR_QUEBEC && prov != "QC") return false;
  if (d->only && !listed(d->only, prov)) return false;
  if (d->except && listed(d->except, prov)) return false;
  switch (f.fieldType) {
    case FT_TEXT:
    case FT_MONEY:
    case FT_NUMBER:
    case FT_PERCENT:
    case FT_SIN:
    case FT_YEAR:
    case FT_MONTH:
    case FT_DAY:
    case FT_PHONE:
      return true;
    default:
      return false;
  }
}

std::vector<RandomEdits::Pick> RandomEdits::enterable(bool formsThatMatter) const {
  std::vector<Pick> picks;
  const Taxpayer& t = e_.current();
  for (const auto& type : t.allForms) {
    const std::string& name = type->formName;
    if (!e_.formVisible(t.index, name)) continue;
    if (formsThatMatter) {
      const bool always = std::find(kAlwaysThere.begin(), kAlwaysThere.end(), name) != kAlwaysThere.end();
      const bool provincial = !e_.currProvince.empty() && name.starts_with(e_.currProvince);
      if (!always && !provincial && !isAdded(name)) continue;
    }
    for (int c = 0; c < type->copyCount(); ++c)
      for (const FieldData* f : type->copy(c)->fieldDatas)
        if (takesEntry(*f)) picks.push_back({name, c, f});
  }
  return picks;
}

std::string RandomEdits::valueFor(const FieldData& f) {
  const FieldDef* d = f.def;
  if (d && (d->group || d->subType == ST_MARK)) return chance(75) ? "X" : "";
  if (d && d->words) {
    std::vector<std::string_view> words;
    std::string_view rest = d->words;
    while (!rest.empty()) {
      const auto blank = rest.find(' ');
      if (blank != 0) words.push_back(rest.substr(0, blank));
      if (blank == std::string_view::npos) break;
      rest.remove_prefix(blank + 1);
    }
    if (!words.empty()) return std::string(words[pick(words.size())]);
  }
  switch (f.fieldType) {
    case FT_MONEY: {
      std::string v(kAmounts[pick(kAmounts.size())]);
      const bool negative = f.fieldSubType == ST_NEGATIVE || f.fieldSubType == ST_SHARE_NEGATIVE;
      if (negative && v != "0" && chance(25)) v = "-" + v;
      return v;
    }
    case FT_NUMBER:
      return std::to_string(pick(13));
    case FT_PERCENT:
      return chance(50) ? "100" : (chance(50) ? "50" : "25");
    case FT_SIN:
      return insuranceNumber(rng_());
    case FT_YEAR:
      return std::to_string(chance(30) ? 2017 : 1940 + static_cast<int>(pick(60)));
    case FT_MONTH:
      return std::to_string(1 + pick(12));
    case FT_DAY:
      return std::to_string(1 + pick(28));
    case FT_PHONE:
      return "613-555-01" + std::to_string(10 + pick(90));
    default:
      break;
  }
  switch (f.fieldSubType) {
    case ST_POSTAL_CODE:
      return chance(50) ? "K1A 0B1" : "M5V 2T6";
    case ST_EMAIL:
      return "marie@example.ca";
    case ST_CITY:
      return chance(50) ? "Ottawa" : "Yellowknife";
    case ST_STREET:
      return "12 Main St";
    default:
      break;
  }
  // Plain text boxes that hold dates, codes or numbers say so in their names.
  const std::string_view name = f.fieldName;
  const auto named = [&](std::string_view part) { return name.find(part) != std::string_view::npos; };
  if (named("year")) return std::to_string(1940 + pick(78));
  if (named("month")) return std::to_string(1 + pick(12));
  if (named("day")) return std::to_string(1 + pick(28));
  if (named("SIN")) return insuranceNumber(rng_());
  if (named("prov")) {
    const std::string_view code = kProvinces[pick(kProvinces.size())];
    // The province of residence keeps its own rule; the others take what is typed.
    return name == "dec31_province" ? std::string(code) : typedCode(code);
  }
  if (named("postal")) return "K1A 0B1";
  if (named("phone")) return "613-555-0142";
  if (name.starts_with("line") || name.starts_with("box")) return std::to_string(10000 + pick(90000));
  return std::string(kNames[pick(kNames.size())]);
}

bool RandomEdits::mayEmpty(const FieldData& f) {
  const std::string key = f.parent->formName() + " " + f.fieldName;
  if (std::find(kClearedClaims.begin(), kClearedClaims.end(), key) != kClearedClaims.end()) return true;
  return firstEmpty_.try_emplace(&f, f.dispValue.empty()).first->second;
}

std::string RandomEdits::filledValueFor(const FieldData& f) {
  for (int tries = 0; tries < 4; ++tries) {
    std::string text = valueFor(f);
    if (!text.empty() && text != "0") return text;
  }
  switch (f.fieldType) {
    case FT_MONEY:
      return "15000";
    case FT_NUMBER:
      return "3";
    case FT_PERCENT:
      return "50";
    default:
      return "X";
  }
}

bool RandomEdits::keepsAnotherEntry(const FormData& copy, const FieldData& except) const {
  return std::any_of(copy.fieldDatas.begin(), copy.fieldDatas.end(), [&](const FieldData* f) {
    return f != &except && !f->dispValue.empty() && !f->isComputed() && f->valueType != 2;
  });
}

std::vector<std::string> RandomEdits::setField() {
  std::vector<Pick> picks = enterable(chance(65));
  if (picks.empty()) picks = enterable(false);
  if (picks.empty()) return {};
  const Pick& p = pickOf(picks);
  // Emptying the copy's last entry would leave a copy no file keeps.
  const bool empties = mayEmpty(*p.field) && keepsAnotherEntry(*p.field->parent, *p.field);
  const std::string text = empties ? valueFor(*p.field) : filledValueFor(*p.field);
  return {setLine(p.form, p.copy, p.field->fieldName, text)};
}

std::vector<std::string> RandomEdits::clearField() {
  std::vector<Pick> picks;
  for (const Pick& p : enterable(false))
    // The province moves by its own edit; left empty it would undo the couple.
    if (!p.field->dispValue.empty() && p.field->fieldName != "dec31_province" && mayEmpty(*p.field) &&
        keepsAnotherEntry(*p.field->parent, *p.field))
      picks.push_back(p);
  if (picks.empty()) return setField();
  const Pick& p = pickOf(picks);
  return {setLine(p.form, p.copy, p.field->fieldName, "")};
}

std::vector<std::string> RandomEdits::addCopy() {
  const Taxpayer& t = e_.current();
  const std::string form(kAdded[pick(kAdded.size())]);
  const int item = t.formList.find(form);
  const FormBase* type = t.form(form);
  if (item < 0 || !type) return {};
  if (form == "ON-WSA" && e_.currProvince != "ON") return {};
  const bool inUse = e_.formVisible(t.index, form);
  if (inUse && t.formList.getMulti(item) != "Y") return {};
  // Past a handful of copies the sequence has little more to show.
  if (inUse && type->copyCount() >= 4) return {};
  pendingFill_ = {form, inUse ? type->copyCount() : 0, t.index};
  // An election switched on alone is a state of its own to keep.
  if (form == "T1032" && chance(50)) pendingFill_.form.clear();
  return {"add " + form};
}

std::vector<std::string> RandomEdits::fillPending() {
  const Fill f = pendingFill_;
  pendingFill_ = {};
  if (f.taxpayer != e_.currTaxpayer) return {};
  const FormBase* type = e_.current().form(f.form);
  const FormData* copy = type ? type->copy(f.copy) : nullptr;
  if (!copy) return {};
  std::vector<const FieldData*> fields;
  for (const FieldData* field : copy->fieldDatas)
    if (takesEntry(*field) && field->fieldType == FT_MONEY) fields.push_back(field);
  if (fields.empty())
    for (const FieldData* field : copy->fieldDatas)
      if (takesEntry(*field)) fields.push_back(field);
  if (fields.empty()) return {};
  const FieldData& field = *pickOf(fields);
  return {setLine(f.form, f.copy, field.fieldName, filledValueFor(field))};
}

std::vector<std::string> RandomEdits::workSheet() {
  std::vector<std::string> lines = {"plan slider " + std::string(kSliders[pick2(kSliders.size())]), "plan evaluate"};
  if (!planApplies_ || planApplies_()) lines.emplace_back("plan apply");
  lines.emplace_back("plan close");
  return lines;
}

std::vector<std::string> RandomEdits::finish() {
  std::vector<std::string> lines;
  // A sheet opened last is worked and closed: a preparer saves with none open.
  if (planOpen_ && planOpen_()) lines = workSheet();
  if (!pendingFill_.form.empty())
    for (std::string& l : fillPending()) lines.push_back(std::move(l));
  return lines;
}

std::vector<std::string> RandomEdits::deleteCopy() {
  std::vector<std::pair<std::string, int>> copies;
  const Taxpayer& t = e_.current();
  for (std::string_view name : kAdded) {
    const FormBase* type = t.form(name);
    if (!type || !e_.formVisible(t.index, name)) continue;
    for (int c = 0; c < type->copyCount(); ++c) copies.emplace_back(std::string(name), c);
  }
  if (copies.empty()) return addCopy();
  const auto& [form, copy] = pickOf(copies);
  std::erase_if(firstEmpty_, [&](const auto& met) { return met.first->parent == t.form(form)->copy(copy); });
  return {"answer yes", "delete " + form + "#" + std::to_string(copy)};
}

std::vector<std::string> RandomEdits::splitSlip() {
  if (e_.taxpayerNumber != 2) return {};
  std::vector<std::pair<std::string, int>> copies;
  const Taxpayer& t = e_.current();
  for (std::string_view name : {"T3", "T5"}) {
    const FormBase* type = t.form(name);
    if (!type || !e_.formVisible(t.index, name)) continue;
    for (int c = 0; c < type->copyCount(); ++c)
      if (!type->copy(c)->spouseForm) copies.emplace_back(std::string(name), c);
  }
  if (copies.empty()) return {};
  const auto& [form, copy] = pickOf(copies);
  std::vector<std::string> lines = {"answer yes"};
  // With no share entered the split asks once more before halving the slip.
  const FieldData* share = t.form(form)->copy(copy)->field("percentage");
  if (!share || share->numValue == 0) lines.push_back("answer yes");
  lines.push_back("split " + form + "#" + std::to_string(copy));
  return lines;
}

std::vector<std::string> RandomEdits::changeProvince() {
  return {setLine("ID", 0, "dec31_province", kProvinces[pick(kProvinces.size())])};
}

std::vector<std::string> RandomEdits::changeMaritalStatus() {
  // Mostly a couple's statuses; the others clear the spouse's claims.
  const std::string_view box = chance(70) ? kMaritalBoxes[pick(2)] : kMaritalBoxes[pick(kMaritalBoxes.size())];
  return {setLine("ID", 0, box, "X")};
}

std::vector<std::string> RandomEdits::provinceAwayAndBack() {
  const std::string home = e_.currProvince;
  std::string_view away = kAwayProvinces[pick2(kAwayProvinces.size())];
  if (away == home) away = home == "ON" ? "BC" : "ON";
  std::vector<std::string> lines = {setLine("ID", 0, "dec31_province", away)};
  // Some come back only after an edit in between.
  if (!home.empty()) lines.push_back(setLine("ID", 0, "dec31_province", home));
  return lines;
}

std::vector<std::string> RandomEdits::severalJurisdictions() {
  const bool mj = e_.getText("self_employ_province", "ID", 0) == "MJ";
  return {setLine("ID", 0, "self_employ_province", mj ? "" : typedCode("MJ"))};
}

std::string RandomEdits::typedCode(std::string_view code) {
  std::string text(code);
  if (roadsOn_ && pick3(3) == 0)
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

std::vector<std::string> RandomEdits::clearStartingValue() {
  std::vector<Pick> picks;
  for (const Pick& p : enterable(false))
    if (p.field->hasStartingValue() && !p.field->dispValue.empty() && p.field->fieldName != "dec31_province")
      picks.push_back(p);
  if (picks.empty()) return {};
  const Pick& p = picks[pick3(picks.size())];
  return {setLine(p.form, p.copy, p.field->fieldName, "")};
}

std::vector<std::string> RandomEdits::allocate() {
  const Taxpayer& t = e_.current();
  const FormBase* type = t.form("T2203");
  if (!type || t.formList.find("T2203") < 0) return {};
  std::vector<std::string> lines;
  const bool inUse = e_.formVisible(t.index, "T2203");
  if (!inUse) lines.push_back("add T2203");
  const std::string code(kAllocated[pick2(kAllocated.size())]);
  const std::string column = (pick2(3) == 0 ? "column3_" : "column2_") + code;
  std::string amount(kAmounts[1 + pick2(kAmounts.size() - 1)]);
  // An emptied column keeps the copy only beside another entry.
  const FieldData* field = type->copy(0) ? type->copy(0)->field(column) : nullptr;
  if (inUse && field && pick2(3) == 0 && keepsAnotherEntry(*field->parent, *field)) amount.clear();
  lines.push_back(setLine("T2203", 0, column, amount));
  return lines;
}

std::vector<std::string> RandomEdits::dependant() {
  const Taxpayer& t = e_.current();
  const FormBase* type = t.form("S5A");
  if (!type || t.formList.find("S5A") < 0) return {};
  if (!e_.formVisible(t.index, "S5A")) {
    pendingFill_ = {"S5A", 0, t.index};
    return {"add S5A"};
  }
  const int copy = static_cast<int>(pick2(static_cast<std::size_t>(type->copyCount())));
  const FormData* c = type->copy(copy);
  const FieldData* claim = c ? c->field("chart2_claim305") : nullptr;
  if (!claim) return {};
  // The claim ticked, or taken off while the copy holds another entry; else
  // one of the dependant's lines.
  if (pick2(2) == 0) {
    const bool off = !claim->dispValue.empty() && keepsAnotherEntry(*c, *claim);
    return {setLine("S5A", copy, "chart2_claim305", off ? "" : "X")};
  }
  std::vector<const FieldData*> fields;
  for (const FieldData* f : c->fieldDatas)
    if (takesEntry(*f) && f->fieldName.starts_with("chart2_")) fields.push_back(f);
  if (fields.empty()) return {};
  const FieldData& f = *fields[pick2(fields.size())];
  return {setLine("S5A", copy, f.fieldName, filledValueFor(f))};
}

std::vector<std::string> RandomEdits::planner() {
  if (!planOpen_) return {};
  return {"plan open " + std::string(kPlanners[pick2(kPlanners.size())])};
}

std::vector<std::string> RandomEdits::carryForward() {
  if (workFile_.empty()) return {};
  // Next year's return starts from this one's file, and the edits start over on it.
  startOver();
  edits_ = 0;
  // Now and then last year's file is as last year's edition wrote it: a
  // starting value emptied is not in it at all.
  const std::string save = roadsOn_ && pick3(2) == 0 ? "save-prior " : "save ";
  return {save + workFile_, "new", "carryforward " + workFile_};
}

std::vector<std::string> RandomEdits::otherRoad() {
  const std::size_t road = pick2(14);
  if (road < 3) return provinceAwayAndBack();
  if (road < 5) {
    // A couple's province cleared on one return.
    if (e_.taxpayerNumber == 2 && !e_.currProvince.empty()) return {setLine("ID", 0, "dec31_province", "")};
    return provinceAwayAndBack();
  }
  if (road < 7) return severalJurisdictions();
  if (road < 10) return allocate();
  if (road < 12) return dependant();
  if (road < 13) return planner();
  return carryForward();
}

void RandomEdits::startOver() {
  firstEmpty_.clear();
  pendingFill_ = {};
}

std::vector<std::string> RandomEdits::clientRoad() {
  const std::size_t road = pick4(20);
  if (road < 4) return minimumTax();
  if (road < 9) return typeOverResult();
  if (road < 11) return deleteTypedForm();
  if (road < 14) return otherProvinceForm();
  if (road < 17) return businessAndJob();
  return otherClient();
}

std::vector<std::string> RandomEdits::minimumTax() {
  // The amounts that bring minimum tax on: carrying charges and interest on
  // Schedule 4, and last year's minimum tax carried over.
  static constexpr std::array<std::string_view, 5> kLines = {
      "S4 carrying_charge11", "S4 interest_expenses", "T691 line12", "T3 box21", "T691 line2"};
  static constexpr std::array<std::string_view, 6> kLarge = {"50000", "100000", "150000", "600000", "3300", "0"};
  const std::string_view line = kLines[pick4(kLines.size())];
  const std::string form(line.substr(0, line.find(' ')));
  const std::string field(line.substr(line.find(' ') + 1));
  const std::string amount(kLarge[pick4(kLarge.size())]);
  const Taxpayer& t = e_.current();
  const FormBase* type = t.form(form);
  if (!type || t.formList.find(form) < 0) return {};
  std::vector<std::string> lines;
  if (!e_.formVisible(t.index, form)) lines.push_back("add " + form);
  lines.push_back(setLine(form, 0, field, amount));
  return lines;
}

std::vector<std::string> RandomEdits::typeOverResult() {
  // A result that takes an entry: typed over with an amount or 0, or emptied.
  std::vector<Pick> picks;
  for (const Pick& p : enterable(false))
    if (p.field->isComputed() && p.field->enterable && p.field->fieldType == FT_MONEY) picks.push_back(p);
  if (picks.empty()) return minimumTax();
  const Pick& p = picks[pick4(picks.size())];
  const std::size_t how = pick4(4);
  const std::string text = how == 0 ? "0" : how == 1 && p.field->typedOver ? "" : std::string(kAmounts[pick4(kAmounts.size())]);
  return {setLine(p.form, p.copy, p.field->fieldName, text)};
}

std::vector<std::string> RandomEdits::deleteTypedForm() {
  // A form holding entries over its results, or any entry, deleted.
  const Taxpayer& t = e_.current();
  std::vector<std::pair<std::string, int>> typed;
  for (const auto& type : t.allForms) {
    const int item = t.formList.find(type->formName);
    if (item < 0 || t.formList.getFormType(item) != "N" || !e_.formVisible(t.index, type->formName)) continue;
    for (int c = 0; c < type->copyCount(); ++c)
      if (std::any_of(type->copy(c)->fieldDatas.begin(), type->copy(c)->fieldDatas.end(),
                      [](const FieldData* f) { return f->typedOver; }))
        typed.emplace_back(type->formName, c);
  }
  if (typed.empty()) return typeOverResult();
  const auto& [form, copy] = typed[pick4(typed.size())];
  std::erase_if(firstEmpty_, [&](const auto& met) { return met.first->parent == t.form(form)->copy(copy); });
  return {"answer yes", "delete " + form + "#" + std::to_string(copy)};
}

std::vector<std::string> RandomEdits::otherProvinceForm() {
  // A line of another province's form, as a preparer types on the form list's
  // page of a province the person does not live in.
  const Taxpayer& t = e_.current();
  std::vector<Pick> picks;
  for (const auto& type : t.allForms) {
    const std::string& name = type->formName;
    if (type->formType != "P" || name.ends_with("MJ") || name.size() < 2) continue;
    if (!e_.currProvince.empty() && name.starts_with(e_.currProvince)) continue;
    const FormData* c = type->copy(0);
    if (!c) continue;
    for (const FieldData* f : c->fieldDatas)
      if (f->def && f->def->page > 0 && f->def->row != FR_NONE && !computedOnceShown(*f) && f->fieldType == FT_MONEY &&
          f->valueType != 2)
        picks.push_back({name, 0, f});
  }
  if (picks.empty()) return {};
  const Pick& p = picks[pick4(picks.size())];
  return {setLine(p.form, 0, p.field->fieldName, kAmounts[1 + pick4(kAmounts.size() - 1)])};
}

std::vector<std::string> RandomEdits::businessAndJob() {
  // A business beside a job's slip that withheld more than it had to.
  const Taxpayer& t = e_.current();
  std::vector<std::string> lines;
  if (pick4(2) == 0) {
    const FormBase* type = t.form("T2125");
    if (!type) return {};
    const bool inUse = e_.formVisible(t.index, "T2125");
    const int copy = inUse ? static_cast<int>(pick4(static_cast<std::size_t>(type->copyCount()))) : 0;
    if (!inUse) lines.push_back("add T2125");
    lines.push_back(setLine("T2125", copy, "part1", "X"));
    lines.push_back(setLine("T2125", copy, "line_A", kAmounts[4 + pick4(kAmounts.size() - 4)]));
    return lines;
  }
  const FormBase* type = t.form("T4");
  if (!type) return {};
  const bool inUse = e_.formVisible(t.index, "T4");
  if (inUse && type->copyCount() >= 4) return {};
  const int copy = inUse ? type->copyCount() : 0;
  static constexpr std::array<std::string_view, 4> kEarnings = {"8000", "20000", "55300", "62000"};
  static constexpr std::array<std::string_view, 4> kWithheld = {"222.75", "1200", "2564.10", "2800"};
  static constexpr std::array<std::string_view, 5> kCodes = {"ON", "QC", "BC", "AB", "NS"};
  const std::string_view earned = kEarnings[pick4(kEarnings.size())];
  lines.push_back("add T4");
  lines.push_back(setLine("T4", copy, "box14", earned));
  lines.push_back(setLine("T4", copy, "box16", kWithheld[pick4(kWithheld.size())]));
  lines.push_back(setLine("T4", copy, "box26", earned));
  // The slip's province as typed, now and then in lower case.
  std::string code(kCodes[pick4(kCodes.size())]);
  if (pick4(2) == 0)
    for (char& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  lines.push_back(setLine("T4", copy, "province", code));
  return lines;
}

std::vector<std::string> RandomEdits::otherClient() {
  // This client's return saved, then another's: a new one, or the one saved before.
  if (clientSaved_.size() != clientFiles_.size()) clientSaved_.assign(clientFiles_.size(), false);
  if (clientFiles_.size() < 2) return {};
  std::vector<std::string> lines = {"save " + clientFiles_[client_]};
  clientSaved_[client_] = true;
  client_ = 1 - client_;
  startOver();
  if (clientSaved_[client_] && pick4(3) != 0) {
    lines.push_back("open " + clientFiles_[client_]);
    return lines;
  }
  // A new client starts as a preparer starts one.
  lines.push_back("new");
  edits_ = 0;
  return lines;
}

std::vector<std::string> RandomEdits::handOpenedForm() {
  const Taxpayer& t = e_.current();
  const std::string home = e_.currProvince;
  std::vector<Pick> picks, credits;
  for (const auto& type : t.allForms) {
    const std::string& name = type->formName;
    if (!type->residentProvincial() || (!home.empty() && name.starts_with(home))) continue;
    const FormData* c = type->copy(0);
    if (!c) continue;
    for (const FieldData* f : c->fieldDatas)
      if (f->def && f->def->page > 0 && f->def->row != FR_NONE && !computedOnceShown(*f) && f->fieldType == FT_MONEY &&
          f->valueType != 2)
        (isAllocatedCreditsForm(name) ? credits : picks).push_back({name, 0, f});
  }
  // The credits forms an allocation switches, half the time.
  const std::vector<Pick>& from = !credits.empty() && (picks.empty() || pick5(2) == 0) ? credits : picks;
  if (from.empty()) return {};
  const Pick& p = from[pick5(from.size())];
  std::vector<std::string> lines = {setLine(p.form, 0, p.field->fieldName, kAmounts[1 + pick5(kAmounts.size() - 1)])};
  // A couple's province stays as it is: a single person moves away and back.
  if (e_.taxpayerNumber == 1 && !home.empty() && pick5(2) == 0) {
    std::string_view away = kAwayProvinces[pick5(kAwayProvinces.size())];
    if (away == home) away = home == "ON" ? "BC" : "ON";
    lines.push_back(setLine("ID", 0, "dec31_province", away));
    lines.push_back(setLine("ID", 0, "dec31_province", home));
    return lines;
  }
  // Several jurisdictions, a column of the form's own or of another.
  if (e_.getText("self_employ_province", "ID", 0) != "MJ") lines.push_back(setLine("ID", 0, "self_employ_province", "MJ"));
  if (t.formList.find("T2203") >= 0 && !e_.formVisible(t.index, "T2203")) lines.push_back("add T2203");
  const std::string own = p.form.substr(0, 2);
  const bool allocated = std::find(kAllocated.begin(), kAllocated.end(), own) != kAllocated.end();
  const std::string code = allocated && pick5(2) == 0 ? own : std::string(kAllocated[pick5(kAllocated.size())]);
  const std::string column = (pick5(2) == 0 ? "column3_" : "column2_") + code;
  std::string amount(kAmounts[1 + pick5(kAmounts.size() - 1)]);
  const FormBase* t2203 = t.form("T2203");
  const FieldData* field = t2203 && t2203->copy(0) ? t2203->copy(0)->field(column) : nullptr;
  // Emptied only beside another entry, which keeps the copy.
  if (field && !field->dispValue.empty() && pick5(2) == 0 && keepsAnotherEntry(*field->parent, *field)) amount.clear();
  lines.push_back(setLine("T2203", 0, column, amount));
  return lines;
}

std::vector<std::string> RandomEdits::laterCopyOnly() {
  // Forms whose first copy, or a copy of a given place, is read on its own:
  // Schedule 3's first copy by the other forms, the e-file map's copies.
  struct Entry {
    std::string_view form, field;
  };
  static constexpr std::array<Entry, 7> kEntries = {{{"S3", "first_proceeds"},
                                                     {"S3", "line173"},
                                                     {"S3", "third_proceeds"},
                                                     {"T2209", "foreign_tax_not_from_slips"},
                                                     {"T2209", "foreign_investment_income_not_from_slips"},
                                                     {"T2091(IND)", "line9954"},
                                                     {"GST370", "chart1_col1E_line3"}}};
  static constexpr std::array<std::string_view, 4> kLaterAmounts = {"1234", "15000", "40000", "300"};
  const Entry& entry = kEntries[pick6(kEntries.size())];
  const std::string form(entry.form);
  const Taxpayer& t = e_.current();
  const FormBase* type = t.form(form);
  if (!type || t.formList.find(form) < 0) return {};
  const bool inUse = e_.formVisible(t.index, form);
  if (inUse && type->copyCount() >= 4) return {};
  std::vector<std::string> lines;
  // Switched on, its first copy left as it comes; then a copy added and typed on.
  if (!inUse) lines.push_back("add " + form);
  const int copy = inUse ? type->copyCount() : 1;
  lines.push_back("add " + form);
  lines.push_back(setLine(form, copy, entry.field, kLaterAmounts[pick6(kLaterAmounts.size())]));
  // Now and then a second entry on it: a disposition's cost, the income the tax was paid on.
  if (form == "S3" && entry.field == "first_proceeds" && pick6(2) == 0)
    lines.push_back(setLine(form, copy, "first_ACB", "10000"));
  if (form == "T2209" && pick6(2) == 0)
    lines.push_back(setLine(form, copy, "foreign_other_income_not_from_slips", "2000"));
  return lines;
}

std::vector<std::string> RandomEdits::next() {
  // An open planner's sheet is worked and applied before anything else.
  if (planOpen_ && planOpen_()) return workSheet();
  const int n = edits_++;
  // A return starts as a preparer starts one: where the person lives, then
  // the couple's status.
  if (n == 0) return changeProvince();
  if (n == 1) return {setLine("ID", 0, chance(70) ? "married" : "common_law", "X")};
  if (!pendingFill_.form.empty()) {
    std::vector<std::string> lines = fillPending();
    if (!lines.empty()) return lines;
  }
  std::vector<std::string> lines;
  if (!clientFiles_.empty() && n >= 3 && pick4(100) < 12) lines = clientRoad();
  if (lines.empty() && !clientFiles_.empty() && n >= 3 && pick5(100) < 5) lines = handOpenedForm();
  if (lines.empty() && !clientFiles_.empty() && laterCopiesOn_ && n >= 3 && pick6(100) < 4) lines = laterCopyOnly();
  if (lines.empty() && roadsOn_ && n >= 3 && pick3(100) < 4) lines = clearStartingValue();
  if (lines.empty() && roadsOn_ && n >= 3 && pick2(100) < 15) lines = otherRoad();
  for (int tries = 0; lines.empty() && tries < 8; ++tries) {
    const int roll = static_cast<int>(pick(100));
    if (e_.taxpayerNumber == 1 && n >= 3 && roll < 8)
      lines = {"joint"};
    else if (roll < 50)
      lines = setField();
    else if (roll < 56)
      lines = clearField();
    else if (roll < 70)
      lines = addCopy();
    else if (roll < 76)
      lines = deleteCopy();
    else if (roll < 80)
      lines = splitSlip();
    else if (roll < 90)
      lines = e_.taxpayerNumber == 2 ? std::vector<std::string>{std::string("person ") +
                                                                (e_.currTaxpayer == 0 ? "1" : "0")}
                                     : setField();
    else if (roll < 95)
      lines = changeProvince();
    else
      lines = changeMaritalStatus();
  }
  if (lines.empty()) lines = {"person " + std::to_string(e_.currTaxpayer)};
  return lines;
}

}  // namespace qbl
