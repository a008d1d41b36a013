#include "tools/qbl/driver.h"

#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string_view>

#include "editor/editforward.h"
#include "engine/engine.h"
#include "editor/navigation.h"
#include "files/carryforward.h"
#include "files/returnfile.h"
#include "files/workbook.h"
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
    : e_(engine), p_(platform), out_(out), err_(err), carry_(engine) {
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

  auto fail = [this](const std::string& msg) { return this->fail(msg); };
  auto copyOf = [&](std::string_view refText, FormData*& copy, CopyRef& ref) {
    if (refText.empty()) return fail(std::string(cmd) + " needs a form");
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

  // Commands that take no more words than they use.
  auto done = [&](std::string_view command) {
    if (!trim(rest).empty()) return fail(std::string(command) + ": unexpected text: " + std::string(trim(rest)));
    return true;
  };

  if (cmd == "set" || cmd == "get") {
    CopyRef ref;
    FormData* copy = nullptr;
    if (!copyOf(word(rest), copy, ref)) return false;
    const std::string fieldName(word(rest));
    if (fieldName.empty()) return fail(std::string(cmd) + " needs a field name");
    FieldData* f = copy->field(fieldName);
    if (!f) return fail("unknown field: " + ref.form + " " + fieldName);
    if (cmd == "get") {
      if (!done(cmd)) return false;
      print(ref, *f);
      return true;
    }
    // The page gives no input for a computed field: what it would take is
    // lost at the next recalculation and never saved.
    if (f->readOnlyOnPage(e_.taxpayerNumber == 2))
      return fail("refused: " + fieldName + (f->isComputed() ? " is computed" : " is read-only"));
    // The text is the rest of the line, after the blanks that separate it,
    // entered as the form page's input reports it when it loses the focus.
    e_.currForm = ref.form;
    e_.currFormIndex = ref.copy;
    // No page holds the field afterwards: a refusal is not kept pending.
    EditForward edit(e_);
    const EditOutcome r = edit.eventBlur(fieldName, trim(rest));
    if (r.status == EditOutcome::Refused) out_ << "refused: " << r.message << "\n";
    return true;
  }
  if (cmd == "dump") {
    CopyRef ref;
    FormData* copy = nullptr;
    if (!copyOf(word(rest), copy, ref) || !done(cmd)) return false;
    for (const FieldData* f : copy->fieldDatas) print(ref, *f);
    return true;
  }
  if (cmd == "add") {
    const std::string name(word(rest));
    if (name.empty()) return fail("add needs a form name");
    if (!done(cmd)) return false;
    return add(name);
  }
  if (cmd == "delete") {
    CopyRef ref;
    FormData* copy = nullptr;
    if (!copyOf(word(rest), copy, ref) || !done(cmd)) return false;
    deleteCopy(ref.form, ref.copy);
    return true;
  }
  if (cmd == "person") {
    const std::string_view n = word(rest);
    if (n != "0" && n != "1") return fail("person takes 0 or 1");
    if (!done(cmd)) return false;
    e_.currTaxpayer = n == "0" ? 0 : 1;
    return true;
  }
  if (cmd == "joint") {
    if (!done(cmd)) return false;
    // As the navigation pane adds the spouse's return.
    if (e_.taxpayerNumber == 2) return true;
    if (const std::string why = spouseReturnRefusal(e_); !why.empty()) {
      e_.MsgBox(why);
      return true;
    }
    const int shown = e_.currTaxpayer;
    joinSpouseReturn(e_, maritalStatusCode(e_));
    e_.currTaxpayer = shown;
    return true;
  }
  if (cmd == "answer") {
    const std::string_view a = word(rest);
    int value;
    if (a == "yes")
      value = AnswerYes;
    else if (a == "no")
      value = AnswerNo;
    else if (a == "cancel")
      value = AnswerCancel;
    else
      return fail("answer takes yes, no or cancel");
    if (!done(cmd)) return false;
    p_.answer(value);
    return true;
  }
  if (cmd == "forms") {
    if (!done(cmd)) return false;
    const Taxpayer& t = e_.current();
    for (int i = 0; i < t.formList.iFormcount(); ++i) {
      const std::string& name = t.formList.getForm(i);
      const FormBase* f = t.form(name);
      const int copies = f ? f->copyCount() : 0;
      // Child copies are in use while their parent's box couples them.
      const bool inUse = t.formList.getFormType(i) == "C" ? copies > 0 : e_.formVisible(t.index, name);
      if (inUse) out_ << name << " " << copies << "\n";
    }
    return true;
  }
  if (cmd == "new") {
    if (!done(cmd)) return false;
    carry_.forgetCarriedCopies();
    e_.newReturn();
    return true;
  }
  if (cmd == "save" || cmd == "open") {
    // The path is the rest of the line; a failure shows its alert.
    const std::string path(trim(rest));
    if (path.empty()) return fail(std::string(cmd) + " needs a path");
    if (cmd == "save") {
      files::WriteOptions options;
      options.carryForward = &carry_;
      files::writeXML(e_, path, options);
    } else {
      carry_.forgetCarriedCopies();
      files::ReadOptions options;
      options.carryForward = &carry_;
      files::openReturnFile(e_, path, options);
    }
    return true;
  }
  if (cmd == "carryforward") {
    // carryforward PATH: carries last year's file into the return shown. For a
    // couple's file the question takes "answer yes" (first person) or "answer
    // no" (second). A second run lands on the copies the first one added.
    const std::string path(trim(rest));
    if (path.empty()) return fail("carryforward needs a path");
    carry_.getTaxpayer(path);
    return true;
  }
  return fail("unknown command: " + std::string(cmd));
}

bool Driver::add(const std::string& name) {
  Taxpayer& t = e_.current();
  formlist& list = t.formList;
  const int i = list.find(name);
  FormBase* f = t.form(name);
  if (i < 0 || !f) return fail("unknown form: " + name + " (not in the form list)");
  if (list.getFormType(i) == "C")
    return fail(name + " is a child form: its parent form's box adds it");
  if (!list.getFormUsed(i) && list.getFormType(i) != "D") {
    // Switching on: the copy there is copy 0, computed from its outside sources.
    t.addForm(name);
    e_.calExternal(name, 0);
    out_ << name << "#0\n";
    return true;
  }
  if (list.getMulti(i) != "Y") {
    e_.MsgBox(name + " can't have more than one copy.");
    return true;
  }
  t.addForm(name);
  out_ << name << "#" << f->copyCount() - 1 << "\n";
  return true;
}

void Driver::deleteCopy(const std::string& name, int copy) {
  // As the editor does: the copy is the one shown, then the delete command's checks.
  e_.currForm = name;
  e_.currFormIndex = copy;
  if (deleteShownCopy(e_)) e_.platform().formListChanged();
}

bool Driver::fail(const std::string& message) {
  err_ << "qbl: " << message << "\n";
  return false;
}

}  // namespace qbl
