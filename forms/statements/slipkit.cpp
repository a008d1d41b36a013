#include "forms/statements/slipkit.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/numtext.h"

namespace qbl {

namespace {
// A share box (T3, T5) holds the slip's full amount as its text and only the
// person's share as its number: the fold works on full amounts.
double fullAmount(const FieldData& box) { return box.fieldValue().asNumber(); }
}  // namespace

void foldPairs(FormData& c, const SlipPairs& p) {
  for (const char* code : p.codes) {
    FieldData* box = c.field(std::string("box") + code);
    if (box && fullAmount(*box) != 0) box->setFieldValue("0");
  }
  const int n = std::min<int>(p.count, static_cast<int>(std::size(kPairCodeNames)));
  for (int i = 0; i < n; ++i) {
    const FieldData* code = c.field(kPairCodeNames[i]);
    const FieldData* amount = c.field(kPairAmountNames[i]);
    if (!code || !amount) continue;
    std::string name;
    if (p.textCodes) {
      name = code->fieldValue().asText();
    } else if (code->numValue != 0) {
      name = formatFixed(code->numValue, 0);
    }
    if (name.empty()) continue;
    if (std::none_of(p.codes.begin(), p.codes.end(), [&](const char* k) { return name == k; })) continue;
    FieldData* box = c.field("box" + name);
    if (box) box->setFieldValue(formatF(fullAmount(*box) + amount->numValue));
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
