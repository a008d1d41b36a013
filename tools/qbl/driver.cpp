#include "tools/qbl/driver.h"

#include <algorithm>
#include <array>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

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

// FORM or FORM#N; FORM alone is copy 0.
bool parseCopyRef(std::string_view text, std::string& form, int& copy) {
  const auto hash = text.rfind('#');
  if (hash == std::string_view::npos) {
    form = std::string(text);
    copy = 0;
    return !form.empty();
  }
  form = std::string(text.substr(0, hash));
  const std::string_view n = text.substr(hash + 1);
  if (form.empty() || n.empty() || n.find_first_not_of("0123456789") != std::string_view::npos) return false;
  copy = leadingInt(n);
  return true;
}
}  // namespace

struct Driver::Args {
  std::string_view name;  // the command, for its messages
  std::string_view rest;
  std::string_view next() { return word(rest); }
  std::string_view text() const { return trim(rest); }
};

std::span<const Driver::Command> Driver::commands() {
  static constexpr std::array table{
      Command{"set", "set FORM[#N] FIELD TEXT",
              "enter TEXT as a user does; prints \"refused: MESSAGE\" when refused; a read-only field "
              "stops the run",
              &Driver::runSet},
      Command{"get", "get FORM[#N] FIELD", "print FORM#N FIELD<TAB>VALUE<TAB>DISPLAY", &Driver::runGet},
      Command{"dump", "dump FORM[#N]", "every field of the copy, as get prints it", &Driver::runDump},
      Command{"add", "add FORM", "switch on or add a copy as the form list does; prints FORM#N",
              &Driver::runAdd},
      Command{"delete", "delete FORM[#N]", "delete as the editor's delete command does", &Driver::runDelete},
      Command{"split", "split FORM[#N]",
              "share the copy with the spouse's return as the editor's split command does",
              &Driver::runSplit},
      Command{"person", "person 0|1", "show the first (0) or the second (1) person's return",
              &Driver::runPerson},
      Command{"joint", "joint", "add the spouse's return", &Driver::runJoint},
      Command{"answer", "answer yes|no|cancel", "queue the answer to the next question", &Driver::runAnswer},
      Command{"forms", "forms", "the forms in use and their copy counts", &Driver::runForms},
      Command{"new", "new", "clear both returns", &Driver::runNew},
      Command{"open", "open PATH", "empty both returns and read the return file", &Driver::runOpen},
      Command{"save", "save PATH", "write both returns to the file", &Driver::runSave},
      Command{"carryforward", "carryforward PATH",
              "carry last year's file into the return shown (a couple's file: answer yes for the "
              "first person, no for the second)",
              &Driver::runCarryForward},
      Command{"help", "help", "list these commands", &Driver::runHelp},
  };
  return table;
}

void Driver::printCommands(std::ostream& out, std::string_view indent) {
  std::size_t width = 0;
  for (const Command& c : commands()) width = std::max(width, c.syntax.size());
  for (const Command& c : commands())
    out << indent << c.syntax << std::string(width + 2 - c.syntax.size(), ' ') << c.help << "\n";
}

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
  const std::string_view name = word(rest);
  if (name.empty()) return true;
  const auto rows = commands();
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const Command& c) { return c.name == name; });
  if (row == rows.end()) return fail("unknown command: " + std::string(name));
  Args a{name, rest};
  return (this->*row->run)(a);
}

// ---- shared argument parsing

bool Driver::copyOf(Args& a, Target& t) {
  const std::string_view text = a.next();
  if (text.empty()) return fail(std::string(a.name) + " needs a form");
  if (!parseCopyRef(text, t.form, t.copy)) return fail("bad form reference: " + std::string(text));
  FormBase* f = e_.current().form(t.form);
  if (!f) return fail("unknown form: " + t.form);
  t.data = f->copy(t.copy);
  if (!t.data) return fail("no copy " + std::to_string(t.copy) + " of form " + t.form);
  return true;
}

bool Driver::fieldOf(Args& a, Target& t) {
  const std::string name(a.next());
  if (name.empty()) return fail(std::string(a.name) + " needs a field name");
  t.field = t.data->field(name);
  if (!t.field) return fail("unknown field: " + t.form + " " + name);
  return true;
}

bool Driver::pathOf(Args& a, std::string& path) {
  path = std::string(a.text());
  if (path.empty()) return fail(std::string(a.name) + " needs a path");
  return true;
}

bool Driver::done(Args& a) {
  if (!a.text().empty()) return fail(std::string(a.name) + ": unexpected text: " + std::string(a.text()));
  return true;
}

void Driver::print(const Target& t) {
  const FieldData& f = *t.field;
  out_ << t.form << "#" << t.copy << " " << f.fieldName << "\t" << f.value << "\t" << f.dispValue << "\n";
}

// ---- the commands

bool Driver::runSet(Args& a) {
  Target t;
  if (!copyOf(a, t) || !fieldOf(a, t)) return false;
  // The page gives no input for a computed field: what it would take is
  // lost at the next recalculation and never saved.
  if (t.field->readOnlyOnPage(e_.taxpayerNumber == 2))
    return fail("refused: " + t.field->fieldName + (t.field->isComputed() ? " is computed" : " is read-only"));
  // The text is the rest of the line, after the blanks that separate it,
  // entered as the form page's input reports it when it loses the focus.
  e_.currForm = t.form;
  e_.currFormIndex = t.copy;
  // No page holds the field afterwards: a refusal is not kept pending.
  EditForward edit(e_);
  const EditOutcome r = edit.eventBlur(t.field->fieldName, a.text());
  if (r.status == EditOutcome::Refused) out_ << "refused: " << r.message << "\n";
  return true;
}

bool Driver::runGet(Args& a) {
  Target t;
  if (!copyOf(a, t) || !fieldOf(a, t) || !done(a)) return false;
  print(t);
  return true;
}

bool Driver::runDump(Args& a) {
  Target t;
  if (!copyOf(a, t) || !done(a)) return false;
  for (FieldData* f : t.data->fieldDatas) {
    t.field = f;
    print(t);
  }
  return true;
}

bool Driver::runAdd(Args& a) {
  const std::string name(a.next());
  if (name.empty()) return fail("add needs a form name");
  if (!done(a)) return false;
  return add(name);
}

bool Driver::runDelete(Args& a) {
  Target t;
  if (!copyOf(a, t) || !done(a)) return false;
  deleteCopy(t.form, t.copy);
  return true;
}

bool Driver::runSplit(Args& a) {
  Target t;
  if (!copyOf(a, t) || !done(a)) return false;
  split2Spouse(e_, t.form, t.copy);
  return true;
}

bool Driver::runPerson(Args& a) {
  const std::string_view n = a.next();
  if (n != "0" && n != "1") return fail("person takes 0 or 1");
  if (!done(a)) return false;
  e_.currTaxpayer = n == "0" ? 0 : 1;
  return true;
}

bool Driver::runJoint(Args& a) {
  if (!done(a)) return false;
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

bool Driver::runAnswer(Args& a) {
  const std::string_view text = a.next();
  int value;
  if (text == "yes")
    value = AnswerYes;
  else if (text == "no")
    value = AnswerNo;
  else if (text == "cancel")
    value = AnswerCancel;
  else
    return fail("answer takes yes, no or cancel");
  if (!done(a)) return false;
  p_.answer(value);
  return true;
}

bool Driver::runForms(Args& a) {
  if (!done(a)) return false;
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

bool Driver::runNew(Args& a) {
  if (!done(a)) return false;
  carry_.forgetCarriedCopies();
  e_.newReturn();
  return true;
}

// A path is the rest of the line; a file that fails shows its alert.
bool Driver::runOpen(Args& a) {
  std::string path;
  if (!pathOf(a, path)) return false;
  carry_.forgetCarriedCopies();
  files::ReadOptions options;
  options.carryForward = &carry_;
  files::openReturnFile(e_, path, options);
  return true;
}

bool Driver::runSave(Args& a) {
  std::string path;
  if (!pathOf(a, path)) return false;
  files::WriteOptions options;
  options.carryForward = &carry_;
  files::writeXML(e_, path, options);
  return true;
}

// For a couple's file the question takes "answer yes" (first person) or
// "answer no" (second). A second run lands on the copies the first one added.
bool Driver::runCarryForward(Args& a) {
  std::string path;
  if (!pathOf(a, path)) return false;
  carry_.getTaxpayer(path);
  return true;
}

bool Driver::runHelp(Args& a) {
  if (!done(a)) return false;
  printCommands(out_);
  return true;
}

// ---- what the commands do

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
