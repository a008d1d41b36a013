/*
 * Builds the texts of the form list and carries out what the user does there: adding, switching
 * on, deleting and splitting forms, and joining a second return. Copies are counted from 0 in the
 * engine and from 1 in labels; numbered() makes that step and parseLabel() takes it back.
 * deletable() compares whole labels, so deleteShownCopy() first gets one from copyLabel().
 * joinSpouseReturn() sets taxpayerNumber to 2, without which split2Spouse() refuses, and leaves
 * return 1 current. Most functions work on e.current(), so which return is current when they are
 * called decides which one they read or change.
 */
#include "editor/navigation.h"

#include <algorithm>
#include <array>

#include "engine/engine.h"
#include "forms/provincial/coupleclaims.h"

namespace qbl {

namespace {

// Reads copy 0 only; a text that is not empty counts as a tick, whatever it says.
bool ticked(const Engine& e, std::string_view field, std::string_view form, int ret) {
  return !e.getText(field, form, 0, ret).empty();
}

std::string numbered(const std::string& name, int copyIndex) {
  return name + " (" + std::to_string(copyIndex + 1) + ")";
}

// The number shown is the child's place among the copies of its own form type, not its slot under
// the parent: a child in the third slot can be "(1)". The two leading blanks are the indent that
// parseLabel() strips again.
void addChildLabels(const Engine& e, const FormData& copy, std::vector<std::string>& out) {
  if (!copy.hasChildForm) return;
  for (const FormData* child : copy.childForms) {
    if (!child) continue;
    const int at = child->formType().indexOf(child);
    // A child that its form type does not hold has no number to show, so it gets no line.
    if (at < 0) continue;
    out.push_back("  " + numbered(child->formName(), at));
  }
}

}  // namespace

// T3, T4 and T5 match by their first two characters, so "T4A" is a slip too, with T4164 and T5004
// as the exceptions. The names in the table must match in full, because other forms also begin
// with "T1" or "RC".
bool isSlip(std::string_view n) {
  const std::string_view two = n.substr(0, 2);
  if (two == "T3") return true;
  if (two == "T4" && n != "T4164") return true;
  if (two == "T5" && n != "T5004") return true;
  static constexpr std::string_view kOthers[] = {"PRPP(R)", "RC210",  "RC62", "RENTASST", "RL-1",
                                                 "RRSP(R)", "T101",   "T1204", "T2202A"};
  return std::find(std::begin(kOthers), std::end(kOthers), n) != std::end(kOthers);
}

std::vector<std::string> formListLabels(const Engine& e) {
  std::vector<std::string> out;
  const Taxpayer& t = e.current();
  const formlist& list = t.formList;
  for (int i = 0; i < list.iFormcount(); ++i) {
    const std::string& kind = list.getFormType(i);
    // Kind "D" is listed whether used or not, "N" and "P" only while used. Other kinds get no line
    // of their own here; a child form shows up through its parent in addChildLabels().
    if (!(kind == "D" || ((kind == "N" || kind == "P") && list.getFormUsed(i)))) continue;
    const std::string& name = list.getForm(i);
    const FormBase* f = t.form(name);
    // A multi-copy form gets one line per copy, so with no copies it has none, even when its kind
    // is "D".
    if (list.getMulti(i) == "Y") {
      if (!f) continue;
      for (int j = 0; j < f->copyCount(); ++j) {
        out.push_back(numbered(name, j));
        addChildLabels(e, *f->copy(j), out);
      }
    } else {
      out.push_back(kind == "P" && name.ends_with("MJ") ? "  " + name : name);
      if (f && f->copy(0)) addChildLabels(e, *f->copy(0), out);
    }
  }
  // The cut comes after all labels are built and drops them from the end, so a parent copy can
  // stay while its children fall away.
  if (out.size() > static_cast<std::size_t>(kFormListCells)) out.resize(kFormListCells);
  return out;
}

std::string copyLabel(const Engine& e, std::string_view form, int copyIndex) {
  const formlist& list = e.current().formList;
  // A form that the list does not hold gets its bare name, as a single-copy form does.
  const int i = list.find(form);
  if (i >= 0 && list.getMulti(i) == "Y") return numbered(std::string(form), copyIndex);
  return std::string(form);
}

LabelRef parseLabel(std::string_view label) {
  while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
  while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
  LabelRef ref;
  // The name ends at the first blank, so a form name must not contain one. In "T1139 (1)" the
  // blank is at 5, "(1)" becomes "1", and the copy index is 0.
  const auto blank = label.find(' ');
  ref.form = std::string(label.substr(0, blank));
  if (blank == std::string_view::npos) return ref;
  // "(2)" without its first and last character.
  std::string_view number = label.substr(blank + 1);
  if (number.size() >= 2) number = number.substr(1, number.size() - 2);
  // The lower bound keeps a label such as "X (0)" from giving index -1.
  ref.copyIndex = std::max(0, leadingInt(number) - 1);
  return ref;
}

OptionalForms optionalForms(const Engine& e) {
  OptionalForms out;
  out.forms.push_back("S3");
  // A title met again is erased and appended, so it takes its last position in the list rather
  // than its first.
  auto addOnce = [](std::vector<std::string>& v, const std::string& title) {
    v.erase(std::remove(v.begin(), v.end(), title), v.end());
    v.push_back(title);
  };
  const formlist& list = e.current().formList;
  for (int i = 0; i < list.iFormcount(); ++i) {
    if (list.getFormType(i) != "N") continue;
    const std::string& name = list.getForm(i);
    if (isSlip(name))
      addOnce(out.slips, name);
    else if (name != "S10")
      addOnce(out.forms, name);
  }
  return out;
}

// The first check that fails gives the message, so the order is the order in which the user is led
// through the forms. All ticks are read from return 0.
std::string spouseReturnRefusal(const Engine& e) {
  const bool anyStatus = std::any_of(kMaritalStatusBoxes.begin(), kMaritalStatusBoxes.end(),
                                     [&](std::string_view b) { return ticked(e, b, "ID", 0); });
  if (!anyStatus) return "Enter your marital status on form ID.";
  const bool couple = ticked(e, "married", "ID", 0) || ticked(e, "common_law", "ID", 0);
  // A change of status needs marriageChange and one of the two boxes for this year. With those
  // ticked, someone who is neither married nor common-law on December 31 still passes.
  const bool changed = ticked(e, "marriageChange", "APPENDIX", 0) &&
                       (ticked(e, "marriedThisYear", "APPENDIX", 0) || ticked(e, "commonLawThisYear", "APPENDIX", 0));
  if (!couple && !changed)
    return "Your marital status on December 31 is not married or living common-law on form ID. You can add "
           "spousal return if you meet the following criteria.\n\n1. Your marital status changed in this "
           "year.\n2. Your marital status is married or living common-law at any time during the year.\n\nPlease "
           "enter above information on form APPENDIX (if applicable).";
  if (e.currProvince.empty())
    return "Select your residence on December 31 on form ID. You cannot change the field after adding spousal "
           "return.";
  return {};
}

void joinSpouseReturn(Engine& e, int code) {
  // One bulk change: the limits hold against the joined returns once it ends.
  BulkChange batch(e);
  e.maritalStatus = code;
  // The tens digit picks the marital status box and the units digit tells of a change this year: 1
  // for married, 2 for common-law. Code 31 ticks kMaritalStatusBoxes[2] and marriedThisYear; code
  // 30 ticks the same box and leaves APPENDIX alone.
  const int tens = code / 10, units = code % 10;

  // The spouse amount is claimed while the spouse has no income of record.
  if (e.getNum("spouse_net_income", "ID", 0, 0) == 0 && e.getText("claim303", "S1", 0, 0).empty())
    e.setFieldValue("X", "claim303", "S1", 0, 0);
  e.taxpayerNumber = 2;
  if (!e.getText("claim303", "S1", 0, 0).empty()) {
    // Cleared and ticked again so that its calculation runs for the joint return.
    e.setFieldValue("", "claim303", "S1", 0, 0);
    e.setFieldValue("X", "claim303", "S1", 0, 0);
  }
  // Set before the loop over the forms, because the calExternal() calls there name no return.
  e.currTaxpayer = 1;

  struct Copy {
    const char* to;
    const char* from;
    bool whole;  // written as the whole number it holds, "0" when empty
  };
  // dec31_province has to stay first: values[0] is taken as the province further down.
  static constexpr Copy kCopied[] = {
      {"dec31_province", "dec31_province", false}, {"SIN", "spouse_SIN", false},
      {"first_name", "spouse_first_name", false},  {"DOB_year", "spouse_DOB_year", true},
      {"DOB_month", "spouse_DOB_month", true},     {"DOB_day", "spouse_DOB_day", true},
      {"street", "street", false},                 {"PO_box", "PO_box", false},
      {"RR", "RR", false},                         {"city", "city", false},
      {"prov", "prov", false},                     {"postal_code", "postal_code", false},
      {"move_year", "move_year", true},            {"move_month", "move_month", true},
      {"move_day", "move_day", true},              {"sameAddress_yes", "sameAddress_yes", false},
      {"sameAddress_no", "sameAddress_no", false},
  };
  // All values are read from return 0 before the first is stored in return 1, so nothing that a
  // store sets off can change a value still to be copied.
  std::vector<std::string> values;
  for (const Copy& c : kCopied) {
    const std::string v = e.getText(c.from, "ID", 0, 0);
    values.push_back(c.whole ? std::to_string(leadingInt(v)) : v);
  }
  for (std::size_t i = 0; i < values.size(); ++i) e.setFieldValue(values[i], kCopied[i].to, "ID", 0, 1);

  const std::string province = values[0];
  Taxpayer& spouse = e.tp(1);
  formlist& list = spouse.formList;
  for (int i = 0; i < list.iFormcount(); ++i) {
    const std::string name = list.getForm(i);
    const std::string& kind = list.getFormType(i);
    // A Quebec resident's Schedule 10 comes with the province, as on the taxpayer's return.
    const bool provincial = !province.empty() && name.substr(0, 2) == province && !name.ends_with("MJ") &&
                            name != "ABIL" && name != "ON-WSA";
    // With province "ON", a form named "ON428" is switched on here. ABIL is excluded by name since
    // it would otherwise pass for an Alberta form by its first two letters.
    if (provincial || (province == "QC" && name == "S10")) {
      list.setFormUsed(i, true);
      e.calExternal(name, 0);
      continue;
    }
    const bool candidate = kind == "D" || kind == "N" || (kind == "P" && name.ends_with("MJ"));
    const FormBase* f = spouse.form(name);
    // These forms are not switched on; they only get their outside values, and only when the first
    // copy has spouseField set.
    if (candidate && f && f->copy(0) && f->copy(0)->spouseField) e.calExternal(name, 0);
  }

  // The range check keeps the index within 0 to 5; a code below 10 or from 70 up ticks no box.
  if (tens >= 1 && tens <= 6) e.setFieldValue("X", kMaritalStatusBoxes[static_cast<std::size_t>(tens - 1)], "ID", 0, 1);
  if (units == 1 || units == 2) {
    // The form is added first so that there is a copy to hold the two ticks.
    spouse.addForm("APPENDIX");
    e.setFieldValue("X", "marriageChange", "APPENDIX", 0, 1);
    e.setFieldValue("X", units == 1 ? "marriedThisYear" : "commonLawThisYear", "APPENDIX", 0, 1);
  }

  if (!e.getText("line391_yes", "S6", 0, 0).empty()) {
    e.setFieldValue("", "line391_yes", "S6", 0, 1);
    if (units == 1 || units == 2) e.setFieldValue("X", "line382_yes", "S6", 0, 1);
    e.setFieldValue("X", "line382_yes", "S6", 0, 0);
  }

  // One claim per couple.
  for (const PlacedClaim& c : coupleClaims())
    if (c.code == e.currProvince && c.claim.oneOfCouple && e.getNum(c.claim.at.field, c.claim.at.form, 0, 0) != 0)
      e.setFieldValue("0", c.claim.at.field, c.claim.at.form, 0, 1);

  e.recal_spouse();
  // Both returns get the same flags, and spouse_together is also locked. A return without such a
  // flag is passed over.
  for (int r = 0; r < 2; ++r) {
    if (InterviewFlags* f = e.tp(r).interviewFlags("spouse_together")) {
      f->flag = true;
      f->disabled = true;
    }
    if (InterviewFlags* f = e.tp(r).interviewFlags("only_person")) f->flag = false;
  }
}

// The tests run in order and a later one overrides an earlier one. In Ontario "ON-WSA (2)" is
// first refused for its "ON" and then allowed again for being longer than "ON-WSA"; an entry in
// nonDeleteForms still refuses it. That list is matched against the whole label, copy number
// included.
bool deletable(const Engine& e, std::string_view label) {
  bool ok = true;
  if (e.currProvince.size() == 2 && label.substr(0, 2) == e.currProvince && label != "ABIL" && label != "ON-WSA")
    ok = false;
  if (label.size() > 6 && label.starts_with("ON-WSA")) ok = true;
  if (label == "S3 (1)" || std::find(e.nonDeleteForms.begin(), e.nonDeleteForms.end(), label) != e.nonDeleteForms.end())
    ok = false;
  return ok;
}

bool deleteShownCopy(Engine& e) {
  // Copied rather than referenced, because deleForm() moves the engine on to another form.
  const std::string form = e.currForm;
  const int index = e.currFormIndex;
  const std::string label = copyLabel(e, form, index);
  if (label == "BLANK") {
    e.MsgBox("Please first go to the form you want to delete.");
    return false;
  }
  if (!deletable(e, label)) {
    e.MsgBox("You cannot delete form " + label + ".");
    return false;
  }
  // The interview edits a chosen copy of this form: deleting any copy could
  // take that one away or renumber it under the page.
  const InterviewPages* page = e.current().interviewPages.currPage;
  if (page && page->fixFormIndex && page->formName == form) {
    e.MsgBox("Cannot delete form " + form + " while using a copy of the same form in Interview.");
    return false;
  }
  const formlist& list = e.current().formList;
  const int item = list.find(form);
  if (item >= 0 && list.getFormType(item) == "C") {
    e.MsgBox(
        "You cannot directly delete a child form. To remove the child form, turn off the corresponding flag in its "
        "parent form.");
    return false;
  }
  if (form.ends_with("MJ") && form != "S5AMJ") {
    e.MsgBox(
        "Please clear amounts at column 2 and column 3 in part 1 of form T2203 to delete corresponding provincial "
        "forms in part 4.");
    return false;
  }
  // Every refusal comes before this question, so nothing has changed if the user declines. Only
  // the answer 1 goes ahead.
  if (e.getMsgBox(label + " will be permanently deleted.") != 1) return false;
  e.deleForm(form, index);
  return true;
}

int split2Spouse(Engine& e, const std::string& f, int i) {
  if (e.taxpayerNumber == 1) {
    e.MsgBox("You can use this feature only if you have spousal return.");
    return -1;
  }
  FormBase* type = e.current().form(f);
  FormData* mine = type ? type->copy(i) : nullptr;
  // A split sets spouseForm on both copies, so the same pair cannot be split again from either
  // return.
  if (mine && mine->spouseForm) {
    e.MsgBox("This form has been split to spousal return already.");
    return -1;
  }
  if (f != "T3" && f != "T5" && f != "S3A") {
    e.MsgBox("Only T3, T5 and S3A can be split to spouse.");
    return -1;
  }
  if (!mine) return -1;
  if (e.getMsgBox("Do you want to split the " + f + " between you and your spouse?") != 1) return -1;
  const FieldData* share = mine->field("percentage");
  // numValue holds a fraction while the texts stored below are percentages: 0.6 gives p = 60 here
  // and "40" for the other copy. A missing field counts as 0 and leads to the question about an
  // equal split.
  double p = share ? share->numValue * 100 : 0;
  if (p == 0) {
    if (e.getMsgBox("You didn't designate Your Percentage on form " + f + ". By default, the " + f +
                    " will be split equally between you and your spouse.\nDo you want to continue?") != 1)
      return -1;
    p = 50;
  }

  const int other = e.getSavedTaxpayer();
  FormData* theirs = nullptr;
  {
    TaxpayerGuard guard(e.currTaxpayer, other);
    Taxpayer& t = e.tp(other);
    t.addForm(f);
    const FormBase* otherType = t.form(f);
    // The last copy is taken as the one addForm() has just made.
    theirs = otherType ? otherType->copy(otherType->copyCount() - 1) : nullptr;
    if (FieldData* s = theirs ? theirs->field("percentage") : nullptr) s->setFieldValue(formatF(100 - p));
  }
  if (!theirs) return -1;
  theirs->spouseForm = mine;
  mine->spouseForm = theirs;

  for (FieldData* to : theirs->fieldDatas) {
    // The percentage is skipped because it already holds 100 - p. The other fields are copied in
    // full, not scaled: an amount of 1000 is 1000 on both copies, and the percentages tell the
    // shares.
    if (to->spouse_field || to->isComputed() || to->valueType == 2 || to->fieldName == "percentage") continue;
    const FieldData* from = mine->field(to->fieldName);
    if (!from) continue;
    const Value v = from->fieldValue();
    to->setFieldValue(v.isNum() ? formatF(v.num) : v.asText());
  }
  // Written back so that the default of 50 also ends up on a copy whose percentage was empty.
  if (FieldData* s = mine->field("percentage")) s->setFieldValue(formatF(p));
  e.platform().formListChanged();
  e.platform().chartChanged();
  e.MsgBox("Form " + f + " is copied to spousal return.\n\nYour percentage: " + formatFixed(p, 2) +
           "%%\n\nYour spouse's percentage: " + formatFixed(100 - p, 2) + "%%");
  return 0;
}

void switchFormOn(Engine& e, const std::string& form) {
  Taxpayer& t = e.current();
  formlist& list = t.formList;
  const int i = list.find(form);
  if (i < 0) return;
  list.setFormUsed(i, true);
  if (FormData* c = t.form(form) ? t.form(form)->copy(0) : nullptr) {
    // The marks are set before the outside values are fetched. add4ReFile follows the current
    // return's filing, spouse_add4ReFile that of the other return, which is asked only when there
    // are two.
    if (t.isFiled()) c->add4ReFile = true;
    if (e.taxpayerNumber == 2 && e.tp(e.getSpouse()).isFiled()) c->spouse_add4ReFile = true;
  }
  e.calExternal(form, 0);
}

FormAdded addFormCopy(Engine& e, const std::string& form) {
  Taxpayer& t = e.current();
  const formlist& list = t.formList;
  const int i = list.find(form);
  const FormBase* type = t.form(form);
  // Refused without an alert, unlike the two cases further down.
  if (i < 0 || !type) return FormAdded::Refused;
  // The first choice of an unused form only switches it on and adds no copy; choosing a multi-copy
  // form again adds one. Kind "D" skips this step, since it is listed without being switched on.
  if (!list.getFormUsed(i) && list.getFormType(i) != "D") {
    switchFormOn(e, form);
    return FormAdded::SwitchedOn;
  }
  if (list.getMulti(i) != "Y") {
    e.MsgBox(form + " can't have more than one copy.");
    return FormAdded::Refused;
  }
  if (type->copyCount() >= kMaxMultiCopies) {
    e.MsgBox(form + " can't have more than " + std::to_string(kMaxMultiCopies) + " copies.");
    return FormAdded::Refused;
  }
  t.addForm(form);
  return FormAdded::CopyAdded;
}

}  // namespace qbl
