#include "files/carryforward.h"

#include <algorithm>
#include <optional>
#include <cctype>
#include <initializer_list>
#include <sstream>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "engine/alerttext.h"
#include "engine/characters.h"
#include "engine/copywords.h"
#include "engine/fieldwords.h"
#include "engine/namedlist.h"
#include "engine/engine.h"
#include "engine/leftempty.h"
#include "engine/provincecode.h"
#include "engine/validate.h"
#include "files/baritems.h"
#include "files/family.h"
#include "files/folders.h"
#include "files/returnlist.h"

namespace qbl {

// ---------------------------------------------------------------- carried copies

namespace {
bool formInUse(const Taxpayer& t, std::string_view form) {
  const int i = t.formList.find(form);
  return i >= 0 && (t.formList.getFormType(i) == "D" || t.formList.getFormUsed(i));
}
}  // namespace

FormData* CarriedCopies::Link::live() const {
  // Only a copy found among the type's copies is looked at.
  if (!type || type->indexOf(copy) < 0 || copy->serial != serial) return nullptr;
  return copy;
}

void CarriedCopies::put(const std::string& key, FormData* copy) {
  Link link{copy ? copy->parent : nullptr, copy, copy ? copy->serial : 0};
  // Another copy for the key: what was carried into the last one is no mark
  // of it; the new one has none until a carry-forward writes it.
  if (const auto it = links_.find(key); it == links_.end() || it->second.copy != copy || it->second.serial != link.serial)
    marks_.erase(key);
  links_[key] = link;
}

namespace {
// Sixteen hex digits of a 64-bit FNV-1a hash: the file keeps a short mark,
// not a second copy of every value.
std::string markOfText(std::string_view held) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : held) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kHex[h & 0xF];
  return out;
}

// The mark of an empty field: a copy's marks leave such fields out.
const std::string& emptyMark() {
  static const std::string mark = markOfText("");
  return mark;
}

bool isMark(std::string_view mark) {
  return mark.size() == 16 && mark.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool isFieldName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}
}  // namespace

std::optional<std::string> CarriedCopies::carriedMark(const std::string& key, std::string_view field) const {
  const auto it = marks_.find(key);
  if (it == marks_.end()) return std::nullopt;
  const auto f = it->second.find(field);
  if (f == it->second.end()) return emptyMark();
  return f->second;
}

void CarriedCopies::markCarried(const std::string& key, std::string_view field, std::string mark) {
  marks_[key][std::string(field)] = std::move(mark);
}

std::string CarriedCopies::markOf(const FieldData& f) {
  const bool textType = f.fieldType == FT_TEXT || f.fieldType >= FT_PARTNERSHIP;
  return markOfText(textType || f.value.empty() ? std::string(f.value) : formatF(f.numValue));
}

std::map<const FormData*, std::string> CarriedCopies::keysByCopy() const {
  std::map<const FormData*, std::string> keys;
  for (const auto& [key, link] : links_)
    if (const FormData* copy = link.live()) keys.emplace(copy, key);
  return keys;
}

std::string CarriedCopies::marksTextOf(const std::string& key) const {
  std::string text;
  const auto it = marks_.find(key);
  if (it == marks_.end()) return text;
  for (const auto& [field, mark] : it->second) {
    if (mark == emptyMark()) continue;
    if (!text.empty()) text += "|";
    text += field + "=" + mark;
  }
  return text;
}

bool CarriedCopies::isKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (const char c : key)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F || c == '|' || c == '=' ||
        c == '/' || c == ':')
      return false;
  return true;
}

void CarriedCopies::adopt(const std::string& key, FormData* copy, std::string_view marks,
                          std::vector<std::string>& unusable) {
  put(key, copy);
  auto& kept = marks_[key];
  kept.clear();
  forEachBarItem(marks, [&](std::string_view item) {
    const std::size_t eq = item.find('=');
    const std::string_view field = eq == std::string_view::npos ? item : item.substr(0, eq);
    if (eq == std::string_view::npos || !isFieldName(field) || !isMark(item.substr(eq + 1))) {
      unusable.push_back(quotedText(item));
      return;
    }
    // A mark of no field marks nothing: not kept.
    if (copy->field(field)) kept[std::string(field)] = std::string(item.substr(eq + 1));
  });
}

void CarriedCopies::marksFromText(std::string_view text, std::vector<std::string>& unusable) {
  forEachBarItem(text, [&](std::string_view item) {
    const std::size_t slash = item.find('/'), eq = item.find('=');
    const std::string_view key = slash == std::string_view::npos ? item : item.substr(0, slash);
    const bool parts = slash != std::string_view::npos && eq != std::string_view::npos && eq > slash;
    const std::string_view field = parts ? item.substr(slash + 1, eq - slash - 1) : std::string_view();
    if (!parts || !isKey(key) || !isFieldName(field) || !isMark(item.substr(eq + 1))) {
      unusable.push_back(quotedText(item));
      return;
    }
    // A mark of a copy the file no longer links, or of no field, is no mark of anything.
    const auto link = links_.find(std::string(key));
    const FormData* copy = link == links_.end() ? nullptr : link->second.live();
    if (!copy || !copy->field(field)) return;
    marks_[std::string(key)][std::string(field)] = std::string(item.substr(eq + 1));
  });
}

FormData* CarriedCopies::find(Engine& e, int ret, const std::string& key, std::string_view targetForm) {
  const auto it = links_.find(key);
  if (it == links_.end()) return nullptr;
  const Taxpayer& t = e.tp(ret);
  const FormBase* f = t.form(targetForm);
  FormData* copy = it->second.live();
  if (copy && f == it->second.type && formInUse(t, targetForm)) return copy;
  marks_.erase(key);
  links_.erase(it);
  return nullptr;
}

std::string CarriedCopies::toText() const {
  std::string text;
  for (const auto& [key, link] : links_) {
    const FormData* copy = link.live();
    if (!copy) continue;
    const int i = copy->copyIndex();
    if (!text.empty()) text += "|";
    text += key + "=" + copy->formName() + ":" + std::to_string(i);
  }
  return text;
}

void CarriedCopies::fromText(Engine& e, int ret, std::string_view text) {
  links_.clear();
  marks_.clear();
  forEachBarItem(text, [&](std::string_view item) {
    const std::size_t eq = item.find('='), colon = item.rfind(':');
    if (eq == std::string_view::npos || colon == std::string_view::npos || colon < eq) return;
    const std::string form(item.substr(eq + 1, colon - eq - 1));
    const std::string_view number = item.substr(colon + 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return;
    const FormBase* f = e.tp(ret).form(form);
    FormData* c = f ? f->copy(leadingInt(number)) : nullptr;
    if (c) put(std::string(item.substr(0, eq)), c);
  });
}

// ---------------------------------------------------------------- helpers

namespace {

std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

bool isProvinceCode(std::string_view p) {
  return p.size() == 2 && p[0] >= 'A' && p[0] <= 'Z' && p[1] >= 'A' && p[1] <= 'Z';
}

// A field of a copy of last year's return in this year's words for it:
// "Business name (T2125 (2) of last year's return)".
std::string priorWords(const Engine& e, std::string_view field, std::string_view form, int copy) {
  const FieldData* f = e.findField(field, form, 0, e.currTaxpayer);
  return (f ? fieldWords(*f) : std::string(field)) + " (" +
         copyInWords(form, copyLimit(e, form) > 1 ? copy - 1 : -1, " of last year's return") + ")";
}

// The forms carry-forward reads by their first copy, beside the dependants
// and the statements.
constexpr const char* kFirstCopyForms[] = {"ID", "CARRY", "LOSS", "T1A", "DONATION", "T1", "S1"};

}  // namespace

namespace {

// Last year's closing balances of "CARRY" and this year's opening ones.
constexpr std::pair<const char*, const char*> kCarryClosing[] = {
    {"RRSP3", "RRSP1"},
    {"moving3", "moving1"},
    {"GST3", "GST1"},
    {"federalTuition3", "federalTuition1"},
    {"provincialTuition3", "provincialTuition1"},
    {"CNIL2", "CNIL1"},
    {"CNIL4", "CNIL3"},
    {"IR", "IR"},
    {"AMT3", "AMT1"},
};

// The losses of "LOSS" kept by year (or by period, "capital"), with their rows.
struct LossKind {
  const char* prefix;
  int rows;
};
constexpr LossKind kLossKinds[] = {
    {"restrictFarm", 10}, {"farm", 10}, {"nonCapital", 10}, {"capital", 5}, {"personal", 7}};
constexpr int kDonationYears = 5;

// This year's field of a loss row: a net capital loss period opens in its "_1" column.
std::string lossRowField(std::string_view prefix, int row) {
  std::string name = std::string(prefix) + "_amount" + std::to_string(row);
  return prefix == "capital" ? name + "_1" : name;
}

}  // namespace

// What every step needs: the engine, the open file, the current return.
struct Carry {
  CarryForward& cf;
  Engine& e;
  const ReturnFileValues& v;
  int n;    // the return of the file, from 1
  int cur;  // the current return, 0 or 1

  Carry(CarryForward& c, Engine& eng, const ReturnFileValues& values, int ret)
      : cf(c), e(eng), v(values), n(ret), cur(eng.currTaxpayer) {}

  // A prior value of copy 1 of return n.
  std::string value(std::string_view field, std::string_view form) const { return v.value(field, form, 1, n); }
  // A prior value, judged by this year's field `now` of `nowForm` (the same
  // field when not named): nothing when the editor would refuse it there.
  // The refusal names this year's field it was to go to: `intoField` of
  // `intoForm` when the value goes into another (a sum, a balance worked out
  // from it), else the judge.
  std::optional<std::string> amountText(std::string_view field, std::string_view form, std::string_view now = {},
                                        std::string_view nowForm = {}, std::string_view intoField = {},
                                        std::string_view intoForm = {}) const {
    if (!cf.readable(field, form, 1, n)) return std::nullopt;
    FieldData* judge = e.findField(now.empty() ? field : now, nowForm.empty() ? form : nowForm, 0, cur);
    const FieldData* into = intoField.empty() ? judge : e.findField(intoField, intoForm, 0, cur);
    return cf.judged(value(field, form), judge, into);
  }
  // The same rounded to the cent; empty reads 0.
  std::optional<double> amount(std::string_view field, std::string_view form, std::string_view intoField,
                               std::string_view intoForm) const {
    return asAmount(amountText(field, form, {}, {}, intoField, intoForm));
  }
  // The amount of last year's LOSS row `field` that has no row this year,
  // judged by the field of that name: one refused is named as last year's
  // row, and as having no row this year (no field is left as it was for it).
  std::optional<double> leavingAmount(const std::string& field) const {
    if (!cf.readable(field, "LOSS", 1, n)) return std::nullopt;
    FieldData* judge = e.findField(field, "LOSS", 0, cur);
    std::string text = value(field, "LOSS");
    if (!judge) return asAmount(cf.judged(text, nullptr));
    OutsideValues alone("last year's return");
    alone.keepHeldValues();
    // The kinds' rows share their words: the heading tells them apart.
    const char* heading = judge->def ? judge->def->heading : nullptr;
    const std::string place =
        (heading && *heading ? std::string(heading) + ": " : std::string()) + fieldInWords(*judge) + ", last year's row";
    if (takeShownValue(e, alone, *judge, text, place, v.asStored(text))) return asAmount(text);
    static constexpr std::string_view kLeft = "; the field was left as it was";
    for (std::string line : alone.amounts) {
      if (line.ends_with(kLeft)) line.replace(line.size() - kLeft.size(), kLeft.size(), "; that year has no row this year");
      cf.outside_.amounts.push_back(std::move(line));
    }
    return std::nullopt;
  }
  static std::optional<double> asAmount(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string s = removeAll(*text, "$");
    return s.empty() ? 0 : roundHalfAway(leadingNumber(s), 2);
  }
  // A value refused leaves the field as it was; an empty one clears it.
  void set(const std::optional<std::string>& text, std::string_view field, std::string_view form, int copy = 0,
           const std::string* key = nullptr) const {
    if (text) cf.store(*text, field, form, copy, key);
  }
  // A balance: one this year's return has no field for is named at the end of
  // the carry-forward, unless there is nothing to carry (empty, or zero).
  void place(const std::optional<std::string>& given, std::string_view field, std::string_view form) const {
    if (!given) return;
    const std::string& text = *given;
    if (e.findField(field, form, 0, cur)) return set(text, field, form);
    const std::string shown = trimmed(text);
    // A zero however it is written: nothing but zeros, separators and signs.
    if (removeAll(shown, e.groupSep()).find_first_not_of("0.,%$+- ") == std::string::npos) return;
    cf.unplaced_.push_back(std::string(form) + " " + std::string(field) + ": " + shown);
  }
  // A balance worked out from a refused amount: left as it was, and named.
  void leaveWorkedOut(std::string_view field, std::string_view form) const {
    if (const FieldData* f = e.findField(field, form, 0, cur)) cf.outside_.workedOutFromRefused(*f);
  }
  void placeAmount(double amount, std::string_view field, std::string_view form) const {
    if (e.findField(field, form, 0, cur)) return set(formatF(amount), field, form);
    if (amount != 0)
      cf.unplaced_.push_back(std::string(form) + " " + std::string(field) + ": " + e.fmt.format(amount, 2));
  }
  void copy(std::string_view form, std::initializer_list<const char*> fields) const {
    for (const char* f : fields) set(amountText(f, form), f, form);
  }
  void formChange(std::string_view form, std::string_view field) const {
    const FormBase* f = e.tp(cur).form(form);
    FormData* c = f ? f->copy(0) : nullptr;
    FieldData* fd = c ? c->field(field) : nullptr;
    if (fd) c->Form_Change(*fd);
  }
};

// ---------------------------------------------------------------- CarryForward

CarryForward::CarryForward(Engine& e) : e_(e) { mapFolder = e.dataDir() + "/config/HelpFiles"; }

FormData* CarryForward::claimCopy(const std::string& key, std::string_view targetForm) {
  const int cur = e_.currTaxpayer;
  Taxpayer& t = e_.tp(cur);
  CarriedCopies& links = carried(cur);
  if (FormData* c = links.find(e_, cur, key, targetForm)) return c;
  const int i = t.formList.find(targetForm);
  FormBase* f = t.form(targetForm);
  if (i < 0 || !f) return nullptr;
  FormData* c = nullptr;
  if (!t.formList.getFormUsed(i) && t.formList.getFormType(i) != "D") {
    t.addForm(targetForm);  // switched on: its first copy is new to the user
    c = f->copy(0);
  } else if (t.formList.getMulti(i) == "Y") {
    if (f->copyCount() >= kMaxMultiCopies) {
      outside_.leaveOutCopy(std::string(targetForm));
      return nullptr;
    }
    t.addForm(targetForm);
    c = f->copy(f->copyCount() - 1);
  } else {
    // A form of one copy the preparer has: theirs stays.
    preparersCopies_.push_back(std::string(targetForm));
  }
  if (c) links.put(key, c);
  return c;
}

void CarryForward::notePastPlaces(std::string_view form, int n) {
  const std::vector<int> past = v_->copiesPastPlaces(form, n);
  if (past.empty()) return;
  // A form of one copy: its first copy is carried, as the open reads it.
  if (copyLimit(e_, form) == 1) {
    pastFirstCopy_[std::string(form)] += static_cast<int>(past.size());
    return;
  }
  // A form whose every place is taken: counted as the copies this year's
  // form has no room for are.
  if (v_->copyPlaces(form, n).size() >= static_cast<std::size_t>(kMaxMultiCopies)) {
    outside_.copiesLeftOut[std::string(form)] += static_cast<int>(past.size());
    return;
  }
  // Places left free before a high index: each copy named where the file holds it.
  for (const int position : past)
    pastPlaces_.push_back(std::string(form) + ": copy " + std::to_string(position) + " in the file's order");
}

bool CarryForward::readable(std::string_view field, std::string_view form, int copy, int n) {
  const std::string key = std::string(form) + "#" + std::to_string(copy) + " " + std::string(field);
  const bool first = checked_.insert(key).second;
  if (const std::string element = v_->heldElement(field, form, copy, n); !element.empty()) {
    if (first) holdingElements_.push_back(priorWords(e_, field, form, copy) + ", holding " + quotedText(element));
    return false;
  }
  if (first)
    if (const std::optional<std::string> again = v_->givenAgain(field, form, copy, n))
      givenAgain_.push_back(priorWords(e_, field, form, copy) + ": " + quotedText(*again));
  return true;
}

std::optional<std::string> CarryForward::judged(const std::string& text, FieldData* judge, const FieldData* into) {
  std::string out = text;
  if (judge) {
    // The alert quotes the value as last year's file holds it.
    const std::string given = v_ ? v_->asStored(text) : text;
    if (takeShownValue(e_, outside_, *judge, out, fieldInWords(into ? *into : *judge), given)) return out;
    return std::nullopt;
  }
  // No field to judge it: an amount is read as the rules read one all the same.
  return looksLikeAmount(out, e_.decimalSep(), e_.groupSep()) ? e_.amountForRules(out) : out;
}

namespace {
// Whether a field holds the text a carry-forward would write: the same
// text, or the same amount.
bool holdsAlready(const FieldData& f, const std::string& text) {
  if (f.value.str() == text) return true;
  const bool textType = f.fieldType == FT_TEXT || f.fieldType >= FT_PARTNERSHIP;
  return !textType && !text.empty() && !f.value.empty() &&
         text.find_first_not_of("-0123456789.") == std::string::npos && leadingNumber(text) == f.numValue;
}
}  // namespace

void CarryForward::store(const std::string& text, std::string_view field, std::string_view form, int copy,
                         const std::string* key) {
  const int cur = e_.currTaxpayer;
  FieldData* f = e_.findField(field, form, copy, cur);
  if (!f) {
    e_.setFieldValue(text, field, form, copy, cur);
    return;
  }
  const auto [at, first] = touched_.try_emplace(f, false);
  if (first && key) {
    const std::optional<std::string> mark = carried(cur).carriedMark(*key, field);
    // Typed since it was carried: the preparer's. One that holds what last
    // year's return gives has nothing to keep (its mark was lost).
    if (mark && *mark != CarriedCopies::markOf(*f) && !holdsAlready(*f, text)) {
      at->second = true;
      typedKept_.push_back(fieldPlaceInWords(*f) + ": " + quotedText(shownBeforeInWords(*f)) +
                           " was kept; last year's return gives " + quotedText(text));
    }
  }
  if (at->second) return;
  if (first) written_.push_back({f, shownBeforeInWords(*f), f->value.str(), f->numValue, key ? *key : std::string()});
  e_.setFieldValue(text, field, form, copy, cur);
}

void CarryForward::leaveAsItIs(std::string_view field, std::string_view form, int copy, const std::string& key) {
  const int cur = e_.currTaxpayer;
  FieldData* f = e_.findField(field, form, copy, cur);
  if (!f) return;
  const auto [at, first] = touched_.try_emplace(f, false);
  if (!first) return;
  const std::optional<std::string> mark = carried(cur).carriedMark(key, field);
  // Typed since it was carried: its mark stays, so it stays the preparer's.
  if (mark && *mark != CarriedCopies::markOf(*f)) {
    at->second = true;
    return;
  }
  written_.push_back({f, shownBeforeInWords(*f), f->value.str(), f->numValue, key});
}

void CarryForward::noteReplaced() {
  CarriedCopies& links = carried(e_.currTaxpayer);
  for (const Written& w : written_) {
    const FieldData& f = *w.field;
    if (!w.key.empty()) links.markCarried(w.key, f.fieldName, CarriedCopies::markOf(f));
    // Named when the preparer would see another value: a SIN given with
    // dashes replaces none given without.
    if (w.shown.find_first_not_of(" \t\r\n") == std::string::npos || !f.changedFrom(w.value, w.number) ||
        shownBeforeInWords(f) == w.shown)
      continue;
    replaced_.push_back(replacedInWords(f, w.shown));
  }
  written_.clear();
  touched_.clear();
}

void CarryForward::openCarryForward(ReturnFolders& folders, ReturnList& priorList) {
  folders.openCarryForward(priorList);
}

bool CarryForward::carryForwardFile(ReturnFolders& folders, const std::string& fileName) {
  if (!hasExtension(fileName, "X16") || fileName.find('/') != std::string::npos) {
    e_.MsgBox("Only from last-year tax return can be carry forward.");
    return false;
  }
  const std::string path = folders.returnFolderPrior + "/" + fileName;
  folders.rememberStartingDirectory(path);
  return getTaxpayer(path);
}

bool CarryForward::getTaxpayer(const std::string& path) {
  const auto q = openReturnFileQuery(e_, path);
  if (!q) return false;
  const ReturnFileValues v(e_, *q);
  // Which mark is the decimal one cannot be told: every amount would be misread.
  if (!v.separatorsUsable()) {
    e_.MsgBox("Can't load carry forward information: the file's decimal and group separators are the same.");
    return false;
  }
  int n = 1;
  if (v.returnCount() == 2) {
    auto label = [&](int r) {
      std::string name = v.value("first_name", "ID", 1, r) + " " + v.value("last_name", "ID", 1, r);
      if (trimmed(name).empty()) name = "Taxpayer " + std::to_string(r);
      return name + "(" + v.value("SIN", "ID", 1, r) + ")";
    };
    const std::string message = "Two taxpayers found in file \n    " + path +
                                ".\nPlease select the taxpayer that you want to load into current tax return.";
    const std::string first = label(1), second = label(2);
    if (choosePerson) {
      n = choosePerson(message, first, second) == 2 ? 2 : 1;
    } else {
      n = e_.getMsgBox(message + "\n\nYes: " + first + "\nNo: " + second) == AnswerYes ? 1 : 2;
    }
  }
  v_ = &v;
  const bool done = openCarryForward1(n);
  v_ = nullptr;
  return done;
}

bool CarryForward::openCarryForward1(int n) {
  if (!v_) return false;
  const Carry c(*this, e_, *v_, n);
  Engine& e = e_;
  Taxpayer& t = e.tp(c.cur);

  // The file must be this person's, and not the spouse's.
  const std::string P = bareSIN(c.value("SIN", "ID"));
  const std::string C = e.getDisp("SIN", "ID", 0, c.cur);
  if (bareSIN(C) != P && !trimmed(C).empty() && !trimmed(P).empty()) {
    e.MsgBox("Different SIN found: " + C + " - " + P +
             "\nCan't load carry forward information.\n\nFirst add joint spousal return if you'd like to carry "
             "forward second return of joint spouse returns.\nYou can then carry forward from the same file again.");
    e.platform().restoreValue();
    return false;
  }
  if (e.taxpayerNumber == 2) {
    const std::string S = e.getDisp("SIN", "ID", 0, 1 - c.cur);
    if (bareSIN(S) == P && !trimmed(P).empty()) {
      e.MsgBox("SIN can't be the same as spouse's SIN: " + P + " - " + S + "\nCan't load carry forward information.");
      e.platform().restoreValue();
      return false;
    }
  }

  unplaced_.clear();
  pastPlaces_.clear();
  pastFirstCopy_.clear();
  holdingElements_.clear();
  givenAgain_.clear();
  dependantsLeft_.clear();
  preparersCopies_.clear();
  checked_.clear();
  written_.clear();
  touched_.clear();
  replaced_.clear();
  typedKept_.clear();
  outside_.clear();
  outside_.keepHeldValues();
  // The forms read by their first copy: a copy past it is named, as the
  // open names it.
  for (const char* form : kFirstCopyForms) notePastPlaces(form, n);
  if (const std::string prov = provinceCodeText(c.value("dec31_province", "ID")); isProvinceCode(prov))
    notePastPlaces(prov + "428", n);
  // The carry-forward is one change: the limits on entered amounts hold once
  // its figures have settled, never against a balance it passes through.
  e.takeLowered();  // what earlier changes lowered was said then
  std::optional<WholeChange> whole(std::in_place, e);

  // Identification.
  c.copy("ID",
         {"first_name", "last_name", "street", "PO_box", "city", "prov", "postal_code", "SIN", "DOB_year", "DOB_month",
          "DOB_day", "language_english", "language_french", "email_address", "parent1_SIN", "parent2_SIN"});

  // Province of residence: this year's stays when set.
  if (e.getDisp("dec31_province", "ID", 0, c.cur).empty()) {
    c.copy("ID", {"dec31_province"});
    c.formChange("ID", "dec31_province");
  }
  c.formChange("ID", "DOB_year");
  c.copy("ID", {"curr_province"});

  // Marital status: a joint return has its own.
  if (e.taxpayerNumber != 2)
    c.copy("ID", {"married", "common_law", "widowed", "divorced", "separated", "single", "spouse_SIN",
                  "spouse_first_name", "spouse_DOB_year", "spouse_DOB_month", "spouse_DOB_day"});

  // Dependants.
  CarryForwardSteps::carryDependants(*this, n);

  // The carry-over forms, switched on before anything is written into them.
  for (int i = 0; i < t.formList.iFormcount(); ++i) {
    const std::string& name = t.formList.getForm(i);
    if ((name == "CARRY" || name == "LOSS" || name == "DONATION" || name == "SUM") && !t.formList.getFormUsed(i))
      t.addForm(name);
  }
  c.place(c.amountText("dec31_province", "ID", "dec31_province_prior", "CARRY"), "dec31_province_prior", "CARRY");

  // The amounts.
  CarryForwardSteps::setCARRYValues(*this, n);
  CarryForwardSteps::setLOSSValues(*this, n);
  CarryForwardSteps::setDonationValues(*this, n);
  CarryForwardSteps::setSUMValues(*this, n);
  CarryForwardSteps::setSelfEmployValues(*this, n);

  // A balance with no place this year, or one the editor would refuse, would
  // be lost without a word: one alert names them all.
  std::string lost;
  if (!unplaced_.empty()) {
    lost = "These amounts of last year's return could not be carried forward: this year's return has no field "
           "for them.";
    for (const std::string& item : unplaced_) lost += "\n    " + item;
  }
  const auto add = [&lost](const std::string& part) {
    if (!part.empty()) lost += (lost.empty() ? "" : "\n") + part;
  };
  for (const auto& [form, count] : pastFirstCopy_)
    add("Only the first copy of " + form + " was carried forward: " + std::to_string(count) +
        (count == 1 ? " more in last year's return was left out." : " more in last year's return were left out."));
  add(leftEmptyText(
      pastPlaces_,
      "A copy in last year's return could not be carried forward: it stands past the " +
          std::to_string(kMaxMultiCopies) + " copies its form may hold:",
      "Copies in last year's return could not be carried forward: they stand past the " +
          std::to_string(kMaxMultiCopies) + " copies their form may hold:"));
  outside_.emptyWholeDates();
  whole.reset();
  noteReplaced();
  add(outside_.text("made"));
  add(leftEmptyText(holdingElements_,
                    "A value in last year's return holds another element and was left out; the field it goes to was "
                    "left as it was:",
                    "Values in last year's return hold another element and were left out; the fields they go to "
                    "were left as they were:"));
  add(leftEmptyText(givenAgain_,
                    "A field given more than once in its copy in last year's return was carried as first given; the "
                    "value given again was left out:",
                    "Fields given more than once in their copies in last year's return were carried as first given; "
                    "the values given again were left out:"));
  add(leftEmptyText(dependantsLeft_, "A dependant of last year's return was not carried forward:",
                    "Dependants of last year's return were not carried forward:"));
  add(leftEmptyText(preparersCopies_,
                    "A copy of last year's return was not carried forward: this year's form of one copy holds the "
                    "preparer's own:",
                    "Copies of last year's return were not carried forward: this year's forms of one copy hold the "
                    "preparer's own:"));
  add(leftEmptyText(
      e.takeLowered(), "An amount entered above what its form allows once last year's amounts were in was lowered:",
      "Amounts entered above what their forms allow once last year's amounts were in were lowered:"));
  // Parts of the file no form's copy reads: the first few, then a count.
  const int partsLeft = v_->query().partsLeftOutCount(n);
  if (partsLeft > 0)
    add(namedList("A part of last year's return that no form's copy reads was left out:",
                  "Parts of last year's return that no form's copy reads were left out:", v_->query().partsLeftOut(n),
                  static_cast<std::size_t>(partsLeft)));
  add(namedList("An entry of this year's return was replaced or emptied by last year's return:",
                "Entries of this year's return were replaced or emptied by last year's return:", replaced_));
  add(namedList("An entry typed on a copy an earlier carry-forward added was kept as typed:",
                "Entries typed on copies an earlier carry-forward added were kept as typed:", typedKept_));
  const std::size_t named = outside_.amounts.size() + outside_.values.size() + outside_.cut.size() +
                            pastPlaces_.size() + pastFirstCopy_.size() + holdingElements_.size() +
                            static_cast<std::size_t>(partsLeft);
  if (!lost.empty())
    e.MsgBox(lost + (unplaced_.empty() && named == 0 ? ""
                     : unplaced_.empty() && named == 1 ? "\nPlease enter it yourself where it applies."
                                                       : "\nPlease enter them yourself where they apply."));

  // The return now holds unsaved changes; a filed return counts as amended today.
  e.platform().restoreValue();
  e.platform().chartChanged();
  e.saved = false;
  e.stampAmended(c.cur);
  e.platform().formListChanged();
  const std::string province = e.getDisp("dec31_province", "ID", 0, c.cur);
  if (!province.empty()) e.visitedProvince.addProv(province);
  return true;
}

// ---------------------------------------------------------------- the steps

namespace {

// Relationship words other programs and earlier entries used, by the word
// this year's page offers.
constexpr std::pair<std::string_view, std::string_view> kKinWords[] = {
    {"son", "child"},           {"daughter", "child"},           {"stepson", "child"},
    {"stepdaughter", "child"},  {"mother", "parent"},            {"father", "parent"},
    {"grandson", "grandchild"}, {"granddaughter", "grandchild"}, {"grandmother", "grandparent"},
    {"grandfather", "grandparent"}, {"husband", "spouse"},        {"wife", "spouse"},
};

std::string lowered(std::string_view s) {
  std::string out(trimmed(std::string(s)));
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// A carried text for a field that takes only the words its page offers: the
// offered word it means ("Son" is "child"), or the text as it was when it
// means none of them.
std::string offeredWord(const FieldData* target, const std::string& text) {
  if (!target || !target->def || !target->def->words) return text;
  std::string key = lowered(text);
  for (const auto& [said, word] : kKinWords)
    if (key == said) key = std::string(word);
  std::istringstream offered{std::string(target->def->words)};
  for (std::string w; offered >> w;)
    if (w == key) return w;
  return text;
}

}  // namespace

void CarryForwardSteps::carryDependants(CarryForward& cf, int n) {
  const Carry c(cf, cf.e_, *cf.v_, n);
  Engine& e = cf.e_;
  // The dependants the return holds, by SIN: one the user has already
  // entered keeps the user's copy; one carried before stands for last
  // year's copies after it with the same SIN. Each left is named.
  std::unordered_set<std::string> preparers, carried;
  std::vector<FormData*> linked;
  for (const int i : c.v.copyPlaces("S5A", n))
    if (FormData* t = cf.carried(c.cur).find(e, c.cur, "S5A#" + std::to_string(i), "S5A")) linked.push_back(t);
  if (const FormBase* f = e.tp(c.cur).form("S5A"); f && formInUse(e.tp(c.cur), "S5A"))
    for (int j = 0; j < f->copyCount(); ++j) {
      const bool wasCarried = std::find(linked.begin(), linked.end(), f->copy(j)) != linked.end();
      if (!wasCarried) preparers.insert(bareSIN(e.getDisp("chart2_SIN", "S5A", j, c.cur)));
    }
  // Last year's copies by the places the open gives them, in place order: an
  // empty one was not stored, and the ones after it kept their numbers.
  cf.notePastPlaces("S5A", n);
  for (const int i : c.v.copyPlaces("S5A", n)) {
    const std::string key = "S5A#" + std::to_string(i);
    const std::string given = c.v.value("chart2_SIN", "S5A", i, n, "S5A");
    const std::string sin = bareSIN(given);
    FormData* target = cf.carried(c.cur).find(e, c.cur, key, "S5A");
    if (!target && !sin.empty() && (preparers.count(sin) || carried.count(sin))) {
      std::string name = trimmed(c.v.value("chart2_first_name", "S5A", i, n, "S5A") + " " +
                                 c.v.value("chart2_last_name", "S5A", i, n, "S5A"));
      cf.dependantsLeft_.push_back(
          (name.empty() ? std::string("A dependant") : quotedText(name)) + " (" +
          copyInWords("S5A", i - 1, " of last year's return") + "), SIN " + quotedText(trimmed(given)) + ": " +
          (preparers.count(sin) ? "this year's return holds a dependant of that SIN as the preparer entered it"
                                : "a dependant of that SIN was carried before it"));
      continue;
    }
    if (!target) target = cf.claimCopy(key, "S5A");
    if (!target) continue;
    const int b = target->copyIndex();
    for (const char* f : {"chart2_last_name", "chart2_first_name", "chart2_SIN", "chart2_address1", "chart2_address2",
                          "chart2_relationship", "chart2_infirmity_yes", "chart2_year", "chart2_month", "chart2_day"}) {
      FieldData* now = e.findField(f, "S5A", b, c.cur);
      const std::optional<std::string> judged =
          cf.readable(f, "S5A", i, n) ? cf.judged(offeredWord(now, c.v.value(f, "S5A", i, n, "S5A")), now, now)
                                      : std::nullopt;
      // Left as it was (named): typed since, it is the preparer's.
      if (!judged) cf.leaveAsItIs(f, "S5A", b, key);
      c.set(judged, f, "S5A", b, &key);
    }
    carried.insert(bareSIN(e.getDisp("chart2_SIN", "S5A", b, c.cur)));
    carried.insert(sin);
  }
}

void CarryForwardSteps::setCARRYValues(CarryForward& cf, int n) {
  const Carry c(cf, cf.e_, *cf.v_, n);
  for (const auto& [prior, now] : kCarryClosing) c.place(c.amountText(prior, "CARRY", now), now, "CARRY");
}

void CarryForwardSteps::setSUMValues(CarryForward& cf, int n) {
  const Carry c(cf, cf.e_, *cf.v_, n);
  struct Row {
    const char* field;
    std::initializer_list<const char*> lines;
  };
  static const Row kRows[] = {
      {"employment_income4", {"line101", "line104"}},
      {"pension_income4", {"line113", "line114", "line115", "line116"}},
      {"EI4", {"line119"}},
      {"investment_income4", {"line120", "line121"}},
      {"partner_income4", {"line122"}},
      {"rental_income4", {"line126"}},
      {"capital_gain4", {"line127"}},
      {"support_payment4", {"line128"}},
      {"RRSP_income4", {"line129"}},
      {"other_income4", {"line117", "line130", "line125"}},
      {"selfEmployment_income4", {"line135", "line137", "line139", "line141", "line143"}},
      {"social_assistance4", {"line147"}},
      {"total_income4", {"line150"}},
      {"RPP_deduction4", {"line207", "line208", "line210"}},
      {"union4", {"line212"}},
      {"child_care4", {"line214"}},
      {"disability_support4", {"line215"}},
      {"ABIL4", {"line217"}},
      {"moving4", {"line219"}},
      {"supportPayment4", {"line220"}},
      {"carrying_charge4", {"line221"}},
      {"selfEmploy_CPP4", {"line222", "line223"}},
      {"EDE4", {"line224"}},
      {"employment_expenses4", {"line229"}},
      {"clergy_residence4", {"line231"}},
      {"social_benefits4", {"line235"}},
      {"net_income4", {"line236"}},
      {"security_options4", {"line249"}},
      {"other_year_losses4", {"line251", "line252", "line253"}},
      {"capital_gains_deduction4", {"line254"}},
      {"northern_residents4", {"line255"}},
      {"other_deductions4", {"line213", "line232", "line244", "line248", "line250", "line256"}},
      {"taxable_income4", {"line260"}},
      {"federal_tax4", {"line420"}},
      {"selfEmployment_CPP4", {"line421"}},
      {"socialBenefits_repayment4", {"line422"}},
      {"provincial_tax4", {"line428"}},
      {"total_payable4", {"line435"}},
      {"tax_deducted4", {"line437"}},
      {"cppEI_overpayment4", {"line448", "line450"}},
      {"medial_supplement4", {"line452"}},
      {"other_credits4", {"line441", "line453", "line454", "line456", "line457"}},
      {"instalments4", {"line476"}},
      {"provincal_credits4", {"line479"}},
      {"total_credits4", {"line482"}},
      {"balance4", {"line484_485"}},
  };
  // A sum missing a refused part is no total: the row is left as it was.
  const auto sumInto = [&c](std::initializer_list<const char*> lines, std::string_view form, const char* field) {
    double sum = 0;
    bool whole = true;
    for (const char* line : lines) {
      const std::optional<double> a = c.amount(line, form, field, "SUM");
      whole = whole && a;
      sum += a.value_or(0);
    }
    if (whole) c.set(formatF(sum), field, "SUM");
  };
  for (const Row& row : kRows) sumInto(row.lines, "T1", row.field);
  sumInto({"line350"}, "S1", "federal_credits4");
  const std::string province = provinceCodeText(c.value("dec31_province", "ID"));
  if (isProvinceCode(province) && province != "QC") sumInto({"line6150"}, province + "428", "provincial_credits4");
}

// The balances below are worked out from several of last year's amounts: one
// refused leaves every field worked out from it as it was.

void CarryForwardSteps::setLPLvalues(CarryForward& cf, int n) {
  const Carry c(cf, cf.e_, *cf.v_, n);
  static constexpr const char* kSlots[] = {"limit_amount8687", "limit_amount1"};
  const std::optional<double> thisYear = c.amount("limit_thisyear", "LOSS", kSlots[0], "LOSS");
  std::optional<double> given[2];
  for (int k = 0; k < 2; ++k) given[k] = c.amount(kSlots[k], "LOSS", kSlots[k], "LOSS");
  if (!thisYear || !given[0] || !given[1]) {
    for (int k = 0; k < 2; ++k)
      if (given[k]) c.leaveWorkedOut(kSlots[k], "LOSS");
    return;
  }
  double r = *thisYear;
  for (int k = 0; k < 2; ++k) {
    const double a = *given[k];
    if (r > a) {
      r -= a;
      continue;
    }
    c.placeAmount(a - r, kSlots[k], "LOSS");
    r = 0;
  }
}

void CarryForwardSteps::setCommonValues(CarryForward& cf, int n, std::string_view prefix, int slots) {
  const Carry c(cf, cf.e_, *cf.v_, n);
  const std::string k(prefix);
  const bool capital = k == "capital";
  // This year's row a prior row goes to: every year moves one row older (the
  // oldest leaves the chart), a net capital loss period keeps its row.
  const auto into = [&](int i) { return lossRowField(k, capital || i == 1 ? i : i - 1); };
  const std::optional<double> thisYear = c.amount(k + "_thisyear", "LOSS", into(capital ? 1 : 2), "LOSS");
  std::vector<std::optional<double>> givens;
  // Last year's oldest year leaves the chart (a net capital loss period
  // stays): refused, it is named as last year's row, which has none this year.
  givens.push_back(capital ? c.amount(k + "_amount1", "LOSS", into(1), "LOSS") : c.leavingAmount(k + "_amount1"));
  for (int i = 2; i <= slots; ++i) givens.push_back(c.amount(k + "_amount" + std::to_string(i), "LOSS", into(i), "LOSS"));
  std::optional<std::string> ir;
  if (capital && slots >= 4) ir = c.amountText("IR", "CARRY", {}, {}, into(4), "LOSS");
  // A row takes what is left of this year's balance after the rows before
  // it. A refused amount is named for its own row; once it leaves that rest
  // unknown, every later row stays as it was too, and is named.
  const int firstWritten = capital ? 1 : 2;
  double r = thisYear.value_or(0);
  bool unknown = !thisYear;
  for (int i = 1; i <= slots; ++i) {
    const std::optional<double>& given = givens[static_cast<std::size_t>(i - 1)];
    if (!given) {
      if (r > 0) unknown = true;
      continue;
    }
    if (unknown) {
      // The refused balance of this year was named for the first row written.
      if (i >= firstWritten && (thisYear || i != firstWritten)) c.leaveWorkedOut(into(i), "LOSS");
      continue;
    }
    double a = *given;
    if (r > a) {
      r -= a;  // this year's balance was used up by last year's claim
      continue;
    }
    a -= r;
    r = 0;
    if (!capital) {
      if (i > 1) c.placeAmount(a, lossRowField(k, i - 1), "LOSS");
      continue;
    }
    // Net capital losses of earlier periods are restated at this year's inclusion rate.
    if (i == 2) a /= 0.75;
    if (i == 3) a /= 0.6666666666666666;
    if (i == 4) {
      if (!ir) continue;  // named for this row
      const std::string rateText = removeAll(*ir, "%");
      const double rate = leadingNumber(rateText);
      a = trimmed(rateText).empty() || rate == 0 ? 0 : a * 2 * rate / 100;
    }
    c.placeAmount(a, lossRowField(k, i), "LOSS");
  }
}

void CarryForwardSteps::setLOSSValues(CarryForward& cf, int n) {
  const Carry c(cf, cf.e_, *cf.v_, n);
  setLPLvalues(cf, n);
  setCommonValues(cf, n, "restrictFarm", 10);
  c.place(c.amountText("sectionV_result", "T1A", "restrictFarm_amount10", "LOSS"), "restrictFarm_amount10", "LOSS");
  setCommonValues(cf, n, "farm", 10);
  c.place(c.amountText("sectionII_result", "T1A", "farm_amount10", "LOSS"), "farm_amount10", "LOSS");
  setCommonValues(cf, n, "nonCapital", 10);
  c.place(c.amountText("sectionI_result", "T1A", "nonCapital_amount10", "LOSS"), "nonCapital_amount10", "LOSS");
  setCommonValues(cf, n, "capital", 5);
  const double opening5 = c.e.getNum("capital_amount5_1", "LOSS", 0, c.cur);
  if (const std::optional<double> loss = c.amount("sectionIII_result", "T1A", "capital_amount5_1", "LOSS"))
    c.placeAmount(*loss + opening5, "capital_amount5_1", "LOSS");
  setCommonValues(cf, n, "personal", 7);
  c.place(c.amountText("sectionIV_result", "T1A", "personal_amount7", "LOSS"), "personal_amount7", "LOSS");
}

void CarryForwardSteps::setDonationValues(CarryForward& cf, int n) {
  const Carry c(cf, cf.e_, *cf.v_, n);
  // Last year's rows 2 to 5 and its own donations become this year's rows 1 to 5.
  static constexpr const char* kA[] = {"chart03_amount2", "chart03_amount3", "chart03_amount4", "chart03_amount5",
                                       "chart01_total"};
  static constexpr const char* kB[] = {"chart03_amount2_1", "chart03_amount3_1", "chart03_amount4_1",
                                       "chart03_amount5_1", "chart01_total_1"};
  const auto row = [](int k, const char* column) { return "chart03_amount" + std::to_string(k + 1) + column; };
  // A column with an amount refused is left as it was whole.
  const auto text = [&c](const char* field, const std::string& into, bool& whole) {
    const std::optional<std::string> t = c.amountText(field, "DONATION", {}, {}, into, "DONATION");
    whole = whole && t;
    return leadingNumber(t.value_or(std::string()));
  };
  bool wholeA = true, wholeB = true;
  double carry = text("chart04_carry", row(4, ""), wholeA);
  double carryUS = text("chart04_carry_1", row(4, "_1"), wholeB) + text("US_donation_carry", row(4, "_1"), wholeB);
  double a[5], b[5];
  bool namedA[5], namedB[5];  // refused, and named so
  for (int k = 0; k < 5; ++k) {
    const std::optional<double> x = c.amount(kA[k], "DONATION", row(k, ""), "DONATION");
    const std::optional<double> y = c.amount(kB[k], "DONATION", row(k, "_1"), "DONATION");
    namedA[k] = !x;
    namedB[k] = !y;
    wholeA = wholeA && x;
    wholeB = wholeB && y;
    a[k] = x.value_or(0);
    b[k] = y.value_or(0);
  }
  // What is carried to this year fills the newest years first.
  auto spread = [](double(&x)[5], double& total) {
    for (int k = 4; k >= 0; --k) {
      if (total >= x[k]) {
        total -= x[k];
      } else {
        x[k] = total;
        total = 0;
      }
    }
  };
  spread(a, carry);
  spread(b, carryUS);
  for (int k = 0; k < kDonationYears; ++k) {
    if (wholeA) c.placeAmount(a[k], row(k, ""), "DONATION");
    if (wholeB) c.placeAmount(b[k], row(k, "_1"), "DONATION");
  }
  // The rows of a column with a refused amount stay as they were.
  for (int k = 0; k < kDonationYears; ++k) {
    if (!wholeA && !namedA[k]) c.leaveWorkedOut(row(k, ""), "DONATION");
    if (!wholeB && !namedB[k]) c.leaveWorkedOut(row(k, "_1"), "DONATION");
  }
}

std::vector<std::string> carriedBalanceTargets() {
  std::vector<std::string> keys = {"CARRY+dec31_province_prior"};
  for (const auto& [prior, now] : kCarryClosing) keys.push_back(std::string("CARRY+") + now);
  keys.push_back("LOSS+limit_amount8687");
  keys.push_back("LOSS+limit_amount1");
  for (const LossKind& k : kLossKinds)
    for (int row = 1; row <= k.rows; ++row) keys.push_back("LOSS+" + lossRowField(k.prefix, row));
  for (int row = 1; row <= kDonationYears; ++row) {
    keys.push_back("DONATION+chart03_amount" + std::to_string(row));
    keys.push_back("DONATION+chart03_amount" + std::to_string(row) + "_1");
  }
  return keys;
}

}  // namespace qbl
