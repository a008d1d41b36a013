#include "tools/qbl/driver.h"

#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

#include "engine/engine.h"
#include "platform/headless.h"

namespace qbl {

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first blank-separated word.
std::string_view word(std::string_view& rest) {
  rest = trim(rest);
  const auto blank = rest.find_first_of(" \t");
  std::string_view w = rest.substr(0, blank);
  rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  return w;
}

struct CopyRef {
  std::string form;
  int copy = 0;
};

bool parseCopyRef(std::string_view text, CopyRef& ref) {
  const auto hash = text.rfind('#');
  if (hash == std::string_view::npos) {
    ref.form = std::string(text);
    ref.copy = 0;
    return !ref.form.empty();
  }
  ref.form = std::string(text.substr(0, hash));
  const std::string_view n = text.substr(hash + 1);
  if (ref.form.empty() || n.empty() || n.find_first_not_of("0123456789") != std::string_view::npos) return false;
  ref.copy = leadingInt(n);
  return true;
}
}  // namespace

Driver::Driver(Engine& engine, HeadlessPlatform& platform, std::ostream& out, std::ostream& err)
    : e_(engine), p_(platform), out_(out), err_(err) {
  p_.onAlert = [this](const std::string& text, bool isRefusal) {
    if (!isRefusal) out_ << "alert: " << text << "\n";
  };
}

int Driver::run(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) {
    if (!runLine(line)) return 2;
  }
  return 0;
}

bool Driver::runLine(const std::string& raw) {
  std::string_view rest = raw;
  if (const auto hash = rest.find_first_not_of(" \t"); hash != std::string_view::npos && rest[hash] == '#')
    return true;
  const std::string_view cmd = word(rest);
  if (cmd.empty()) return true;

  auto fail = [this](const std::string& msg) {
    err_ << "qbl: " << msg << "\n";
    return false;
  };
  auto copyOf = [&](std::string_view refText, FormData*& copy, CopyRef& ref) {
    if (!parseCopyRef(refText, ref)) return fail("bad form reference: " + std::string(refText));
    FormBase* f = e_.current().form(ref.form);
    if (!f) return fail("unknown form: " + ref.form);
    copy = f->copy(ref.copy);
    if (!copy) return fail("no copy " + std::to_string(ref.copy) + " of form " + ref.form);
    return true;
  };
  auto print = [this](const CopyRef& ref, const FieldData& f) {
    out_ << ref.form << "#" << ref.copy << " " << f.fieldName << "\t" << f.value << "\t" << f.dispValue << "\n";
  };

  if (cmd == "set" || cmd == "get") {
    CopyRef ref;
    FormData* copy = nullptr;
    if (!copyOf(word(rest), copy, ref)) return false;
    const std::string fieldName(word(rest));
    FieldData* f = copy->field(fieldName);
    if (!f) return fail("unknown field: " + ref.form + " " + fieldName);
    if (cmd == "get") {
      print(ref, *f);
      return true;
    }
    // The text is the rest of the line after one separating blank.
    const EntryResult r = e_.enterValue(*f, rest);
    if (!r.accepted) out_ << "refused: " << r.message << "\n";
    return true;
  }
  if (cmd == "dump") {
    CopyRef ref;
    FormData* copy = nullptr;
    if (!copyOf(word(rest), copy, ref)) return false;
    for (const FieldData* f : copy->fieldDatas) print(ref, *f);
    return true;
  }
  if (cmd == "add") {
    const std::string name(word(rest));
    Taxpayer& t = e_.current();
    FormBase* f = t.form(name);
    if (!f || t.formList.find(name) < 0) return fail("unknown form: " + name);
    const int before = f->copyCount();
    const bool wasUsed = t.formList.getFormUsed(t.formList.find(name));
    t.addForm(name);
    const int at = (f->copyCount() > before || wasUsed || t.formList.getFormType(t.formList.find(name)) == "D")
                       ? f->copyCount() - 1
                       : 0;
    out_ << name << "#" << at << "\n";
    return true;
  }
  if (cmd == "delete") {
    CopyRef ref;
    FormData* copy = nullptr;
    if (!copyOf(word(rest), copy, ref)) return false;
    e_.deleForm(ref.form, ref.copy);
    return true;
  }
  if (cmd == "person") {
    const std::string_view n = word(rest);
    if (n != "0" && n != "1") return fail("person takes 0 or 1");
    e_.currTaxpayer = n == "0" ? 0 : 1;
    return true;
  }
  if (cmd == "joint") {
    e_.addSpouseReturn();
    return true;
  }
  if (cmd == "answer") {
    const std::string_view a = word(rest);
    if (a == "yes")
      p_.answer(AnswerYes);
    else if (a == "no")
      p_.answer(AnswerNo);
    else if (a == "cancel")
      p_.answer(AnswerCancel);
    else
      return fail("answer takes yes, no or cancel");
    return true;
  }
  if (cmd == "forms") {
    const Taxpayer& t = e_.current();
    for (int i = 0; i < t.formList.iFormcount(); ++i) {
      const std::string& name = t.formList.getForm(i);
      if (!e_.formVisible(t.index, name)) continue;
      const FormBase* f = t.form(name);
      out_ << name << " " << (f ? f->copyCount() : 0) << "\n";
    }
    return true;
  }
  if (cmd == "new") {
    e_.newReturn();
    return true;
  }
  return fail("unknown command: " + std::string(cmd));
}

}  // namespace qbl
