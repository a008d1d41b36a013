/*
 * Turns the form list text into items and switches each form on or off for one return. Loading
 * replaces the whole list, so the used flags start again as false. Switching a form on first
 * builds its inner fields if that is still pending, then records the flag, then has the engine
 * compute. Building and computing need `parent`; loading and searching work without it.
 */
#include "engine/formlist.h"

#include <fstream>
#include <sstream>

#include "engine/bigstack.h"
#include "engine/engine.h"
#include "engine/taxpayer.h"

namespace qbl {

void formlist::loadFromText(std::string_view text) {
  items_.clear();
  std::size_t pos = 0;
  // A text ending in CR LF leaves `pos` equal to the size, which `substr` accepts as an empty
  // line, so the loop ends there.
  while (pos <= text.size() && static_cast<int>(items_.size()) < kCapacity) {
    std::size_t end = text.find("\r\n", pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (line.empty()) break;  // the first empty line ends the list
    FormItem item;
    std::string* tokens[] = {&item.formName, &item.formType, &item.formMulti, &item.formTitle};
    std::size_t start = 0;
    for (int t = 0; t < 4; ++t) {
      if (start > line.size()) break;
      // Two blanks in a row give an empty token, and text after a fourth blank is dropped: "A D N
      // My_title x" keeps "My_title".
      std::size_t blank = line.find(' ', start);
      *tokens[t] = std::string(line.substr(start, blank == std::string_view::npos ? std::string_view::npos
                                                                                    : blank - start));
      if (blank == std::string_view::npos) break;
      start = blank + 1;
    }
    items_.push_back(std::move(item));
    if (end == std::string_view::npos) break;
    pos = end + 2;
  }
}

void formlist::loadFormList(const std::string& dataDir) {
  std::ifstream in(dataDir + "/config/form.lst", std::ios::binary);
  if (!in) {
    items_.clear();
    return;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  loadFromText(buf.str());
}

int formlist::find(std::string_view name) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].formName == name) return static_cast<int>(i);
  return -1;
}

void formlist::build(int i) {
  if (i < 0 || i >= iFormcount() || !parent) return;
  const std::string& name = items_[static_cast<std::size_t>(i)].formName;
  FormBase* f = parent->form(name);
  // `internalField` marks a form not yet built, so a second call returns here.
  if (!f || !f->internalField || !f->copy(0)) return;
  Engine& e = *parent->engine;
  e.info("Init form " + name + "...");
  FormData* c0 = f->copy(0);
  // Its starting values are many stores: one switch to the big stack for them all.
  runOnBigStack([&] {
    {
      ValueGuard<FormData*> declaring(e.currInitForm, c0);
      c0->add_internal_fields();
    }
    e.calculationFormIndex = 0;
    f->add_internal_srcs();
    // Cleared only after the declarations, because `new_field` renews a field's calculation while
    // it is set.
    f->internalField = false;
    c0->giveStartingValues();
    e.calExternalIn(*parent, name, 0);
  });
  e.info("");
}

void formlist::setFormUsed(int i, bool used) {
  if (i < 0 || i >= iFormcount()) return;
  FormItem& item = items_[static_cast<std::size_t>(i)];
  if (used) build(i);
  // The forms in use are part of the return file.
  if (parent && item.formUsed != used) parent->engine->saved = false;
  // Both are taken before the flag is overwritten; repeating the current state computes nothing
  // and leaves `saved` alone.
  const bool switchedOn = used && !item.formUsed, switched = used != item.formUsed;
  item.formUsed = used;
  if (switchedOn && parent) parent->engine->computeWhole(*parent, item.formName);
  if (FormBase* f = switched && parent ? parent->form(item.formName) : nullptr) parent->engine->recalReaders(*f);
}

std::string formlist::forwardOne(std::string_view name) const {
  const int at = find(name);
  if (at < 0) return "ID";
  // The search doesn't wrap round: past the last item the answer is "ID".
  for (std::size_t i = static_cast<std::size_t>(at) + 1; i < items_.size(); ++i) {
    const FormItem& it = items_[i];
    if (it.formType == "D" || (it.formUsed && it.formType == "C")) return it.formName;
  }
  return "ID";
}

}  // namespace qbl
