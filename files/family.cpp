#include "files/family.h"

#include <algorithm>
#include <deque>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/leftempty.h"
#include "engine/validate.h"

namespace qbl {

std::string bareSIN(std::string_view sin) { return removeAll(sin, "-"); }

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

enum class Compare { Exact, NoCase };

struct RefreshedField {
  const char* field;
  std::string ReturnAttr::*member;
  Compare compare;
};

// After the two keys fileName and chart2_SIN.
constexpr RefreshedField kRefreshed[] = {
    {"chart2_first_name", &ReturnAttr::firstName, Compare::NoCase},
    {"chart2_last_name", &ReturnAttr::lastName, Compare::NoCase},
    {"chart2_net_income", &ReturnAttr::netIncome, Compare::Exact},
    {"line318_line6", &ReturnAttr::taxableIncome, Compare::Exact},
    {"line318_line4", &ReturnAttr::line318_dependent, Compare::Exact},
    {"chart5848_line4", &ReturnAttr::line5848_dependent, Compare::Exact},
    {"chart2_year", &ReturnAttr::DOB_year, Compare::Exact},
    {"chart2_month", &ReturnAttr::DOB_month, Compare::Exact},
    {"chart2_day", &ReturnAttr::DOB_day, Compare::Exact},
};

}  // namespace

namespace {

// A value of a dependant's own return into a new copy `copy` of S5A, judged
// by the editor's rule of its field there: a refused one leaves the field as
// it was. True when the field changed.
bool putJudged(Engine& e, OutsideValues& named, std::string text, const char* field, int copy, int ret) {
  FieldData* target = e.findField(field, "S5A", copy, ret);
  if (!target) return false;
  if (!takeShownValue(e, named, *target, text, fieldInWords(*target))) return false;
  const std::string before = e.getDisp(field, "S5A", copy, ret);
  if (before == text) return false;
  // An amount comes as the field stores it ("1234.50"), not as it shows.
  e.setFieldValue(text, field, "S5A", copy, ret);
  return e.getDisp(field, "S5A", copy, ret) != before;
}

void sayNamed(Engine& e, OutsideValues& named) {
  named.emptyWholeDates();
  if (named.empty()) return;
  e.MsgBox(named.text("made") + "\nPlease enter the value yourself where it applies.");
}

bool isBirthPart(std::string_view field) {
  return field == "chart2_year" || field == "chart2_month" || field == "chart2_day";
}

// Copy `copy` of S5A from its dependant's row. A value the editor's rule
// refuses there leaves what the copy held: the parent's return keeps a valid
// value (which the write-back would otherwise destroy) and the alert names
// the refused one. A date refused in a part or whole (30 February) is put
// back whole, so that no date mixes the two returns' parts.
bool refreshCopy(Engine& e, OutsideValues& named, const ReturnAttr& row, int copy, int ret) {
  FormData* data = e.tp(ret).form("S5A")->copy(copy);
  struct Held {
    FieldData* field;
    std::string value, shown;  // before the refresh
  };
  std::vector<Held> held;  // each field written
  bool dateWritten = false;
  bool dateRefused = false;
  for (const RefreshedField& rf : kRefreshed) {
    const std::string& text = row.*rf.member;
    const std::string shown = e.getDisp(rf.field, "S5A", copy, ret);
    const bool same = rf.compare == Compare::NoCase ? upper(shown) == upper(text) : shown == text;
    FieldData* target = data ? data->field(rf.field) : nullptr;
    if (same || !target) continue;
    const bool datePart = isBirthPart(rf.field);
    std::string judged = text;
    if (!takeShownValue(e, named, *target, judged, fieldInWords(*target))) {
      dateRefused = dateRefused || datePart;
      continue;
    }
    if (judged == shown) continue;
    held.push_back({target, target->value, shown});
    dateWritten = dateWritten || datePart;
    // An amount comes as the field stores it ("1234.50"), not as it shows.
    e.setFieldValue(judged, rf.field, "S5A", copy, ret);
  }
  if (dateWritten && !dateRefused) {
    for (const DateFields& d : data->dateFields()) {
      const DateVerdict verdict = dateRefusal(*data, d);
      if (FieldData* part = verdict.part ? data->field(verdict.part) : nullptr) {
        named.refuse(*part, fieldInWords(*part), part->value);
        dateRefused = true;
      }
    }
  }
  bool changed = false;
  for (const Held& h : held) {
    if (dateRefused && isBirthPart(h.field->fieldName))
      e.setFieldValue(h.value, h.field->fieldName, "S5A", copy, ret);
    else
      changed = changed || e.getDisp(h.field->fieldName, "S5A", copy, ret) != h.shown;
  }
  return changed;
}

}  // namespace

bool refreshDependants(Engine& e, const std::vector<ReturnAttr>& list) {
  bool changed = false;
  OutsideValues named("a dependant's return");
  named.keepHeldValues();
  for (int ret = 0; ret < (e.taxpayerNumber == 2 ? 2 : 1); ++ret) {
    const FormBase* s5a = e.tp(ret).form("S5A");
    if (!s5a) continue;
    for (int j = 0; j < s5a->copyCount(); ++j) {
      const std::string fileName = e.getDisp("fileName", "S5A", j, ret);
      // A dependant added by hand names no file and is left alone.
      if (fileName.empty()) continue;
      const std::string sin = bareSIN(e.getDisp("chart2_SIN", "S5A", j, ret));
      for (const ReturnAttr& row : list) {
        if (row.fileName != fileName || bareSIN(row.SIN) != sin) continue;
        changed = refreshCopy(e, named, row, j, ret) || changed;
      }
    }
  }
  sayNamed(e, named);
  return changed;
}

Family findFamily(const std::vector<ReturnAttr>& list, std::string_view typedSIN) {
  Family fam;
  if (typedSIN.empty()) return fam;
  const std::string bare = bareSIN(typedSIN);
  if (bare.size() != 9) {
    fam.message = "SIN must be 9 digits.";
    return fam;
  }
  auto known = [&](const std::string& s) { return std::find(fam.sins.begin(), fam.sins.end(), s) != fam.sins.end(); };
  // A work list instead of recursion: a long chain of families cannot exhaust the stack.
  std::deque<std::string> pending{bare.substr(0, 3) + "-" + bare.substr(3, 3) + "-" + bare.substr(6, 3)};
  while (!pending.empty()) {
    const std::string sin = pending.front();
    pending.pop_front();
    if (known(sin)) continue;
    fam.sins.push_back(sin);
    auto add = [&](const std::string& other) {
      if (!other.empty() && !known(other)) pending.push_back(other);
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
      const ReturnAttr& row = list[i];
      if (row.SIN == sin) {
        add(row.parent1_SIN);
        add(row.parent2_SIN);
        if (row.joint == "1" && i + 1 < list.size()) add(list[i + 1].SIN);
        if (row.joint == "2" && i > 0) add(list[i - 1].SIN);
      }
      if (row.parent1_SIN == sin || row.parent2_SIN == sin) add(row.SIN);
    }
  }
  for (const ReturnAttr& row : list)
    if (known(row.SIN)) fam.rows.push_back(row);
  return fam;
}

int familyAge(const ReturnAttr& row) { return Engine::currTaxYear - leadingInt(row.DOB_year); }

std::string currentMark(const ReturnAttr& row, std::string_view boxSIN, std::string_view taxFileName) {
  const std::size_t slash = taxFileName.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? taxFileName : taxFileName.substr(slash + 1);
  return row.SIN == boxSIN && row.fileName == file ? "***" : "";
}

std::string dependentMark(Engine& e, const ReturnAttr& row) {
  const FormBase* s5a = e.current().form("S5A");
  if (!s5a) return {};
  const std::string sin = bareSIN(row.SIN);
  for (int j = 0; j < s5a->copyCount(); ++j)
    if (bareSIN(e.getDisp("chart2_SIN", "S5A", j, e.currTaxpayer)) == sin) return "***";
  return {};
}

std::string addDependant(Engine& e, const ReturnAttr& row, int& copy) {
  const std::string sin = bareSIN(row.SIN);
  if (sin == bareSIN(e.getDisp("SIN", "ID", 0, e.currTaxpayer))) return "Can't add self as dependent.";
  if (e.taxpayerNumber == 2 && sin == bareSIN(e.getDisp("SIN", "ID", 0, e.getSpouse())))
    return "Can't add spouse as dependent.";
  if (!dependentMark(e, row).empty())
    return "The selected SIN " + row.SIN + " has been added as depenent of current tax return.";
  Taxpayer& t = e.current();
  if (atCopyLimit(t, "S5A"))
    return "S5A can't have more than " + std::to_string(kMaxMultiCopies) + " copies.";
  t.addForm("S5A");
  const FormBase* s5a = t.form("S5A");
  if (!s5a || s5a->copyCount() == 0) return "";
  copy = s5a->copyCount() - 1;
  const std::pair<const char*, const std::string*> values[] = {
      {"chart2_SIN", &row.SIN},
      {"chart2_first_name", &row.firstName},
      {"chart2_last_name", &row.lastName},
      {"fileName", &row.fileName},
      {"modified", &row.modified},
      {"chart2_net_income", &row.netIncome},
      {"line318_line6", &row.taxableIncome},
      {"line318_line4", &row.line318_dependent},
      {"chart5848_line4", &row.line5848_dependent},
      {"chart2_year", &row.DOB_year},
      {"chart2_month", &row.DOB_month},
      {"chart2_day", &row.DOB_day},
  };
  OutsideValues named("the dependant's return");
  named.keepHeldValues();
  for (const auto& [field, value] : values) putJudged(e, named, *value, field, copy, e.currTaxpayer);
  sayNamed(e, named);
  e.saved = false;
  return "";
}

}  // namespace qbl
