// The provincial spouse-transfer schedules, computed from their rows.
#include "forms/provincial/formS2.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/numtext.h"

namespace qbl {

namespace {

constexpr int kSeniorAge = 65;
constexpr int kAdultAge = 18;

constexpr const char* kMarriageMessage =
    "You must be married or living common-law to claim the credit (form ID).\n"
    "If your marital status changed in this tax year, designate it on form APPENDIX.";
constexpr const char* kBirthMissing = "Date of birth for your spouse on form ID has not been entered.";
constexpr const char* kNotSenior = "Your spouse must be 65 or older to claim the credit. (Form ID)";

// "line5902" -> "5902"
std::string_view lineNumber(std::string_view field) { return field.substr(std::min<std::size_t>(4, field.size())); }

bool spouseLine(const S2Transfer& t) { return t.from != S2From::Pension && t.from != S2From::Children; }

std::vector<FieldDef> buildTable(const RatesS2& r, std::deque<std::string>& texts) {
  auto text = [&texts](std::string s) { return texts.emplace_back(std::move(s)).c_str(); };
  auto flags = [&r](bool spouse, bool early) {
    unsigned f = spouse ? FF_SPOUSE : FF_NONE;
    if (!(r.earlyLines && early)) f |= FF_INTERNAL;
    return f;
  };
  auto num = [&](const char* field) { return text(std::string(lineNumber(field))); };
  const char* heading = "Amounts transferred from your spouse or common-law partner";
  std::vector<FieldDef> t;
  if (r.residenceMark) {
    t.push_back(headed(heading, FieldDef{r.residenceMark, FT_TEXT, r.residenceLabel, "", 1, ST_MARK}));
    heading = nullptr;
  }
  std::string_view first, last;
  for (const S2Transfer& x : r.transfers) {
    if (!x.field) break;
    FieldDef d{x.field, FT_MONEY, x.label, num(x.field), 1, 0, r.decimals, nullptr,
               flags(spouseLine(x), spouseLine(x))};
    d = innerColumn(d);
    t.push_back(heading ? headed(heading, d) : d);
    heading = nullptr;
    if (first.empty()) first = lineNumber(x.field);
    last = lineNumber(x.field);
  }
  const std::string total(lineNumber(r.totalLine)), income(lineNumber(r.incomeLine)),
      credits(lineNumber(r.creditsLine));
  t.push_back(outerColumn(FieldDef{r.totalLine, FT_MONEY,
                                   text("Total: add lines " + std::string(first) + " to " + std::string(last)),
                                   num(r.totalLine), 1, 0, -1, nullptr, flags(false, true)}));
  t.push_back(headed("Spouse's or common-law partner's income",
                     innerColumn(FieldDef{r.incomeLine, FT_MONEY,
                                          "Spouse's taxable income, or the tax on it divided by the lowest rate",
                                          num(r.incomeLine), 1, 0, -1, nullptr, flags(true, false)})));
  t.push_back(innerColumn(FieldDef{r.creditsLine, FT_MONEY, "Spouse's own non-refundable tax credit amounts",
                                   num(r.creditsLine), 1, 0, -1, nullptr, flags(true, false)}));
  t.push_back(innerColumn(
      FieldDef{"line5912", FT_MONEY, text("Line " + income + " minus line " + credits + " (if negative, enter \"0\")"),
               "5912", 1, 0, r.decimals, nullptr, flags(false, false)}));
  t.push_back(outerColumn(FieldDef{"line5912_1", FT_MONEY, "Amount from line 5912", "", 1, 0, -1, nullptr,
                                   flags(false, true)}));
  t.push_back(outerColumn(FieldDef{
      r.resultLine, FT_MONEY,
      text("Line " + total + " minus line 5912 (if negative, enter \"0\"): enter on line 5864 of " + r.form428),
      num(r.resultLine), 1}));
  return t;
}

void calcS2(FormData& f) {
  const FieldData* cf = f.eng().currCalculationField;
  if (cf) static_cast<FormS2Copy&>(f).compute(cf->fieldName);
}

}  // namespace

std::span<const FieldDef> s2FieldTable(const RatesS2& r) {
  static std::deque<std::string> texts;  // labels and line numbers; never moved
  static const std::map<std::string_view, std::vector<FieldDef>> tables = [] {
    std::map<std::string_view, std::vector<FieldDef>> out;
    for (const RatesS2& row : kRatesS2) out.emplace(row.code, buildTable(row, texts));
    return out;
  }();
  return tables.at(r.code);
}

std::string s2CapMessage(std::string_view field, double cap) {
  return "Line " + std::string(lineNumber(field)) + " can't be more than $" + NumberFormatter(",", ".").format(cap, 0) +
         ".";
}

// ---------------------------------------------------------------- the copy

const CalcTable& FormS2Copy::calcTable() const {
  // Every name a row can give a line; each resolves through the row.
#define QBL_S2(name) \
  CalcEntry { #name "_cal", &calcS2, nullptr }
  static const CalcTable t = {
      QBL_S2(line4),    QBL_S2(line5),    QBL_S2(line6),    QBL_S2(line7),    QBL_S2(line8),
      QBL_S2(line9),    QBL_S2(line10),   QBL_S2(line11),   QBL_S2(line5900), QBL_S2(line5901),
      QBL_S2(line5902), QBL_S2(line5903), QBL_S2(line5904), QBL_S2(line5905), QBL_S2(line5907),
      QBL_S2(line5909), QBL_S2(line5912), QBL_S2(line5912_1),
  };
#undef QBL_S2
  return t;
}

void FormS2Copy::add_fields() {
  FormData::add_fields();
  if (!parent->internalField) add_internal_fields();
}

void FormS2Copy::init_value() {
  if (!r_.keepZeroIncome || parent->internalField) return;
  if (FieldData* f = field(r_.incomeLine)) f->noAutoClear = true;
}

int FormS2Copy::printNum() {
  const FieldData* f = field(r_.resultLine);
  return f && f->numValue != 0 ? 0 : -1;
}

void FormS2Copy::transfer(const S2Transfer& t) {
  switch (t.from) {
    case S2From::Spouse428:
      return result(fv(t.source, r_.form428));
    case S2From::Pension: {
      const double v = fv("line355", "S2");
      const double cap = pensionCap();
      return result(cap > 0 ? std::min(v, cap) : v);
    }
    case S2From::Children:
      return result(fv("line361", "S2"));
    case S2From::Disability:
      if (ftext("spouseT2201_spouse", "APPENDIX").empty()) return resultText("0");
      return result(fv("line5844", r_.form428));
    case S2From::Tuition:
      if (!ftext("line5920_1", r_.tuitionForm).empty()) return resultText("0");
      return result(fv("line5920", r_.tuitionForm));
  }
}

void FormS2Copy::compute(std::string_view field) {
  const char* f428 = r_.form428;
  if (field == r_.totalLine) {
    const double rate = fv("rateS2", "ID");
    double v = 0;
    for (const S2Transfer& t : r_.transfers) {
      if (!t.field) break;
      v += fv(t.field) * (t.prorated ? rate : 1.0);
    }
    return result(v);
  }
  if (field == r_.incomeLine) {
    const double taxable = fv(r_.taxableLine, f428);
    if (taxable <= fv("col2_line2", f428)) return result(taxable);
    // No rate (a 428 not filled in) gives no equivalent income rather than a non-number.
    const double rate = fv("col1_line4", f428);
    const double tax = fv(r_.taxLine, f428);
    return rate > 0 ? result(tax / rate) : resultText("0");
  }
  if (field == r_.creditsLine) {
    double v = 0;
    for (const char* c : r_.credits)
      if (c) v += fv(c, f428);
    return result(v + fv("line5120", "RC269"));
  }
  if (field == "line5912") return result(std::max(0.0, fv(r_.incomeLine) - fv(r_.creditsLine)));
  if (field == "line5912_1") return result(fv("line5912"));
  if (field == r_.resultLine) {
    const double v = std::max(0.0, fv(r_.totalLine) - fv("line5912_1"));
    // On a joint return a person whose own credits already cover the tax takes nothing.
    const bool covered = fv("line5880_noSpouse", f428) * fv("col1_line4", f428) >= fv(r_.testLine, f428);
    if (eng().taxpayerNumber == 2 && covered) return result(0.0);
    return result(v);
  }
  for (const S2Transfer& t : r_.transfers) {
    if (!t.field) break;
    if (field == t.field) return transfer(t);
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
  return eng().getNum(field, r_.form428, 0, taxpayer().index);
}

bool FormS2Copy::form_validate(FieldData& f) {
  const double v = leadingNumber(removeAll(eng().validValue, "$"));
  // Nothing claimed needs no check.
  if (v == 0) return true;
  const std::string& name = f.fieldName;
  if (name == "line5902") return spouseAgeKnown(true) && withinCap(name, v, r_.ageCap) && married();
  if (name == "line5907") {
    if (!spouseAgeKnown(false)) return false;
    const bool minor = spouseBorn() > Engine::currTaxYear - kAdultAge;
    return withinCap(name, v, minor ? r_.disabilityMinorCap : r_.disabilityAdultCap) && married();
  }
  if (name == "line5909") return withinCap(name, v, r_.tuitionCap) && married();
  if (name == "line5905" && r_.pensionEntryCap > 0) return withinCap(name, v, r_.pensionEntryCap) && married();
  if (name == r_.incomeLine) return married();
  if (name == r_.creditsLine) {
    if (!married()) return false;
    if (v < own428("line5804"))
      return refuse("Line " + std::string(lineNumber(name)) + " can't be less than line 5804 on " + r_.form428 +
                    ".");
  }
  return true;
}

// ---------------------------------------------------------------- the form type

FormS2TypeBase::FormS2TypeBase(Taxpayer& t, std::string_view name, std::string_view number)
    : FormBase(t, std::string(name), std::string(number)), r_(ratesS2(name)) {}

void FormS2TypeBase::declareLine(std::string_view field) {
  const RatesS2& r = *r_;
  const std::string_view f428 = r.form428;
  auto src = [&](std::string_view srcField, std::string_view form = {}) { add_field_src(field, srcField, form); };
  if (field == r.totalLine) {
    for (const S2Transfer& t : r.transfers)
      if (t.field) src(t.field);
    src("rateS2", "ID");
  } else if (field == r.incomeLine) {
    for (std::string_view s : {std::string_view(r.taxableLine), std::string_view("col2_line2"),
                               std::string_view(r.taxLine), std::string_view("col1_line4")})
      src(s, f428);
  } else if (field == r.creditsLine) {
    for (const char* c : r.credits)
      if (c) src(c, f428);
    src("line5120", "RC269");
  } else if (field == "line5912") {
    src(r.incomeLine);
    src(r.creditsLine);
  } else if (field == "line5912_1") {
    src("line5912");
  } else if (field == r.resultLine) {
    src(r.totalLine);
    src("line5912_1");
    src("line5880_noSpouse", f428);
    src("col1_line4", f428);
    src(r.testLine, f428);
  } else {
    for (const S2Transfer& t : r.transfers) {
      if (!t.field || field != t.field) continue;
      switch (t.from) {
        case S2From::Spouse428: src(t.source, f428); break;
        case S2From::Pension: src("line355", "S2"); break;
        case S2From::Children: src("line361", "S2"); break;
        case S2From::Disability:
          src("spouseT2201_spouse", "APPENDIX");
          src("line5844", f428);
          break;
        case S2From::Tuition:
          src("line5920_1", r.tuitionForm);
          src("line5920", r.tuitionForm);
          break;
      }
    }
  }
}

void FormS2TypeBase::add_cal_srcs() {
  // Manitoba's spouse lines are computed from start-up.
  if (r_->earlyLines)
    for (const S2Transfer& t : r_->transfers)
      if (t.field && spouseLine(t)) declareLine(t.field);
  if (!internalField) add_internal_srcs();
}

void FormS2TypeBase::add_internal_srcs() {
  for (const S2Transfer& t : r_->transfers)
    if (t.field && !(r_->earlyLines && spouseLine(t))) declareLine(t.field);
  for (const char* line : {r_->totalLine, r_->incomeLine, r_->creditsLine, "line5912", "line5912_1", r_->resultLine})
    declareLine(line);
}

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  for (const RatesS2& r : kRatesS2) {
    if (r.ownForm) continue;
    registerFormType(r.form, [](Taxpayer& t, std::string_view n, std::string_view num) -> std::unique_ptr<FormBase> {
      return std::make_unique<FormS2Type<FormS2Plain>>(t, n, num);
    });
  }
  return true;
}();

}  // namespace
}  // namespace qbl
