#include "files/family.h"

#include <algorithm>
#include <deque>

#include "engine/engine.h"
#include "engine/leftempty.h"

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

// A value of a dependant's own return into copy `copy` of S5A, judged by the
// editor's rule of its field there: a refused one leaves the field empty.
// True when the field changed.
bool putJudged(Engine& e, OutsideValues& named, std::string text, const char* field, int copy, int ret) {
  FieldData* target = e.findField(field, "S5A", copy, ret);
  if (!target) return false;
  if (!takeShownValue(e, named, *target, text, fieldPlace(*target))) text.clear();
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

}  // namespace

bool refreshDependants(Engine& e, const std::vector<ReturnAttr>& list) {
  bool changed = false;
  OutsideValues named("a dependant's return");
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
        for (const RefreshedField& rf : kRefreshed) {
          const std::string& text = row.*rf.member;
          const std::string shown = e.getDisp(rf.field, "S5A", j, ret);
          const bool same = rf.compare == Compare::NoCase ? upper(shown) == upper(text) : shown == text;
          if (same) continue;
          changed = putJudged(e, named, text, rf.field, j, ret) || changed;
        }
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
  for (const auto& [field, value] : values) putJudged(e, named, *value, field, copy, e.currTaxpayer);
  sayNamed(e, named);
  e.saved = false;
  return "";
}

}  // namespace qbl
