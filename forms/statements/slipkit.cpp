#include "forms/statements/slipkit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/numtext.h"

namespace qbl {

namespace {
// A share box (T3, T5) holds the slip's full amount as its text and only the
// person's share as its number: the fold works on full amounts.
double fullAmount(const FieldData& box) { return box.fieldValue().asNumber(); }

// The box a pair adds to: "box" + its code when the code is on the list.
FieldData* pairBox(FormData& c, const SlipPairs& p, int i) {
  const FieldData* code = c.field(kPairCodeNames[i]);
  if (!code || !c.field(kPairAmountNames[i])) return nullptr;
  std::string name;
  if (p.textCodes) {
    name = code->fieldValue().asText();
  } else if (code->numValue != 0) {
    name = formatFixed(code->numValue, 0);
  }
  if (name.empty()) return nullptr;
  if (std::none_of(p.codes.begin(), p.codes.end(), [&](const char* k) { return name == k; })) return nullptr;
  return c.field("box" + name);
}
}  // namespace

// Each box is stored as few times as it can: a box no pair names is emptied
// to 0, a box a pair names takes its first pair's amount at once. Each store
// carries its change through the return, so a zero stored first and the
// amount after would carry two.
void foldPairs(FormData& c, const SlipPairs& p) {
  const int n = std::min<int>(p.count, static_cast<int>(std::size(kPairCodeNames)));
  std::vector<FieldData*> named;
  for (int i = 0; i < n; ++i)
    if (FieldData* box = pairBox(c, p, i)) named.push_back(box);
  for (const char* code : p.codes) {
    FieldData* box = c.field(std::string("box") + code);
    if (box && fullAmount(*box) != 0 && std::find(named.begin(), named.end(), box) == named.end())
      box->setFieldValue("0");
  }
  std::vector<FieldData*> started;
  for (int i = 0; i < n; ++i) {
    FieldData* box = pairBox(c, p, i);
    if (!box) continue;
    const double amount = c.field(kPairAmountNames[i])->numValue;
    // The first pair of a box adds to 0, as if the box had been emptied first.
    const bool first = std::find(started.begin(), started.end(), box) == started.end();
    if (first) started.push_back(box);
    box->setFieldValue(formatF((first ? 0.0 : fullAmount(*box)) + amount));
  }
}

void declarePairLinks(FormBase& t, const SlipPairs& p, std::initializer_list<std::string_view> extra) {
  const int n = std::min<int>(p.count, static_cast<int>(std::size(kPairCodeNames)));
  for (int i = 0; i < n; ++i) {
    t.add_field_src("trigger", kPairCodeNames[i]);
    t.add_field_src("trigger", kPairAmountNames[i]);
  }
  for (std::string_view f : extra) t.add_field_src("trigger", f);
  for (const char* code : p.codes) t.add_field_src(std::string("box") + code, "trigger");
}

void declareSinBox(FormBase& t, std::string_view box) { t.add_field_src(box, "SIN", "ID"); }

void sinBoxCal(FormData& c) { c.resultText(c.ftext("SIN", "ID")); }

bool jointShareValid(FormData& c, const FieldData& f) {
  Engine& e = c.eng();
  if (f.fieldName != "percentage" || leadingNumber(removeAll(e.validValue, "%")) <= 100) return true;
  e.setMsgBox("Can't be greater than 100%.");
  return false;
}

}  // namespace qbl
