// Reading a return file into both returns, then settling them: spouse
// fields, provincial and multiple-jurisdiction forms, the return shown.
#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "engine/alerttext.h"
#include "engine/amountseparators.h"
#include "engine/bigstack.h"
#include "engine/characters.h"
#include "engine/engine.h"
#include "engine/enteredlimit.h"
#include "engine/fieldwords.h"
#include "files/baritems.h"
#include "files/carryforward.h"
#include "files/copyplaces.h"
#include "files/returnfile.h"
#include "files/returnlist.h"
#include "files/xmlutil.h"
#include "engine/jurisdiction.h"
#include "engine/jurisdictionfacts.h"
#include "engine/leftempty.h"
#include "engine/validate.h"
#include "engine/severaljurisdictions.h"
#include "forms/provincial/coupleclaims.h"

namespace qbl::files {

namespace {

// Fields whose starting values come from settings or couple rules: the file's
// own values, and only they, fill them.
struct Emptied {
  const char* form;
  const char* fields;  // blank-separated
};

constexpr Emptied kEmptied[] = {
    {"T1", "pro_name pro_telephone efile_number"},
    {"S6", "line391_yes"},
    {"T657", "part3a_yes part3b_yes part3c_yes part3d_yes part3e_yes part3f_yes part3g_yes part3h_yes"},
    {"T183", "doc_control_num efiler_name efiler_num"},
    {"T1013",
     "repID first_name1 last_name1 groupID group_name business_num business_name mailing_address first_name2 "
     "last_name2 business_name1 telephone extension fax groupID1 group_name1 business_num1 business_name2"},
    {"RC71",
     "discounter_name discounter_code discounter_address1 discounter_address2 discounter_address3 proprietor_name "
     "discounter_telephone"},
    {"T1132", "filer_first_name filer_last_name business_name street PO_box RR city province postal_code state"},
};

// Child forms by coupling slot.
constexpr const char* kChildForms[] = {"T1139", "T1175", "MOTOR"};

// Only entered values are put back: computed ones are computed again, and
// starting values come from the forms of this edition.
bool isStored(const xmlNode* field) { return attributeOr(field, "type") == "0"; }

// A copy changed since filing keeps its notes even when nothing entered is
// left in it: the change list and the amended return need them.
bool hasReFileNotes(const xmlNode* copy) {
  return !attributeOr(copy, "fields4ReFile").empty() || !attributeOr(copy, "spouse_fields4ReFile").empty();
}

bool hasStoredValue(const xmlNode* copy) {
  for (const xmlNode* c : elementChildren(copy)) {
    if (named(c, "field") && isStored(c)) return true;
    if (named(c, "form"))
      for (const xmlNode* k : elementChildren(c))
        for (const xmlNode* kf : elementChildren(k))
          if (named(kf, "field") && isStored(kf)) return true;
  }
  return false;
}

// Whether a form's entry holds anything a save would lose with it: a value
// of any kind, in a copy or a child copy, or ReFILE notes.
bool holdsAnything(const xmlNode* form) {
  if (!attributeOr(form, "delFormData4ReFile").empty() || !attributeOr(form, "spouse_delFormData4ReFile").empty())
    return true;
  for (const xmlNode* copy : elementChildren(form)) {
    if (hasReFileNotes(copy) || attribute(copy, "add4ReFile") || attribute(copy, "spouse_add4ReFile")) return true;
    for (const xmlNode* c : elementChildren(copy)) {
      if (named(c, "field")) return true;
      if (named(c, "form"))
        for (const xmlNode* k : elementChildren(c))
          for (const xmlNode* kf : elementChildren(k))
            if (named(kf, "field")) return true;
    }
  }
  return false;
}

// Deletion notes are entries joined by "|".
void joinNotes(std::string& notes, const std::string& more) {
  if (more.empty()) return;
  if (!notes.empty()) notes += "|";
  notes += more;
}

void unlinkSpouse(FormData* c) {
  if (!c || !c->spouseForm) return;
  if (c->spouseForm->spouseForm == c) c->spouseForm->spouseForm = nullptr;
  c->spouseForm = nullptr;
}

// An attachment name from a file must stay inside the attachments folder.
bool safeAttachmentName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

// An attachment left out, as the alert names it: its name quoted (a line
// break in it shown as an escape, a long one cut), and whose return.
std::string attachmentPlace(const std::string& name, int ret) {
  return "\"" + alertText(name, 80) + "\"" + (ret == 1 ? " of the spouse's return" : "");
}

// A form left out, as the alert names it: a name the file gave quoted as an
// attachment's is, a form of this edition by its name.
std::string formPlace(const std::string& name, bool known, int ret) {
  if (!known) return attachmentPlace(name, ret);
  return name + (ret == 1 ? " of the spouse's return" : "");
}

// A field of a copy in its form's words, or the name the file gave when the
// form has no such field.
std::string fieldNamed(const FormData& c, std::string_view name) {
  if (const FieldData* f = c.field(name)) return fieldInWords(*f);
  return quotedText(name) + " (" + copyInWords(c) + ")";
}

// A field that holds only what is typed: the file keeps its value as
// entered ("0"), or as the form's starting value ("2") when the form gives
// it one; anything else was never written for it. A spouse field is
// computed once the couple's returns are joined, after the read.
bool entryOnly(const FieldData& f) { return !f.isComputed() && !f.spouse_field; }
bool markedForEntry(const FieldData& f, const xmlNode* fieldEl) {
  const std::string type = attributeOr(fieldEl, "type");
  return type == "0" || (type == "2" && f.valueType == 2);
}

class Reader {
 public:
  Reader(Engine& e, const ReadOptions& options) : e_(e), options_(options) {}

  int maritalStatus = 0;
  std::vector<std::pair<int, std::string>> switchedByHand;
  // The forms the file says are in use or not: the open follows it.
  std::set<std::pair<int, std::string>> flagged;
  // Copies past a form's limit, by form name: they were not read.
  std::map<std::string, int> copiesLeftOut;
  // Values the editor's rules refuse, left empty, and texts cut: where they were.
  OutsideValues outside{"the file"};
  // Attachments whose names would lead out of the attachments folder.
  std::vector<std::string> droppedAttachments;
  // Forms no copy of this edition takes, and child forms apart from their
  // parent copy, that held something.
  std::vector<std::string> unknownForms;
  std::vector<std::string> strayChildForms;
  // Parts of copies left out: fields given again, fields the form does not
  // have, entries not marked as entries, child copies not coupled.
  std::vector<std::string> fieldsGivenTwice;
  std::vector<std::string> unknownFields;
  std::vector<std::string> entriesNotMarked;
  std::vector<std::string> uncoupledChildren;
  // Links of copies carried from last year's return that name no copy the
  // file's copies were read into.
  std::vector<std::string> carriedLinksLeftOut;
  // Marks of carried entries that do not read as marks.
  std::vector<std::string> carriedMarksLeftOut;

  void read(xmlNode* root) {
    fileDecimalSep_ = attributeOr(root, "decimalSep", e_.decimalSep());
    fileGroupSep_ = attributeOr(root, "groupSep", e_.groupSep());
    const std::vector<xmlNode*> returns = elementChildren(root);
    for (xmlNode* r : returns) total_ += countStored(r);
    e_.taxpayerNumber = returns.size() >= 2 ? 2 : 1;
    // Replies and attachments belong to the file: a single file leaves the
    // spouse's return without any, so a spouse added later starts clean.
    for (int r = 0; r < 2; ++r) {
      e_.tp(r).reset_efileResults();
      e_.tp(r).attachments.clear();
    }
    // Every value first, then one recomputation: a form of many copies
    // would otherwise recompute its totals once per copy.
    e_.beginDeferred();
    for (std::size_t r = 0; r < returns.size() && r < 2; ++r) readReturn(returns[r], static_cast<int>(r));
    computeEmptied();
    e_.flushDeferred();
    restoreTypedOver();
    outside.emptyWholeDates();
    for (int r = 0; r < 2; ++r) {
      const std::string links = carriedText(r);
      if (!options_.carryForward) continue;
      CarriedCopies& carried = options_.carryForward->carried(r);
      carried.fromText(e_, r, links);
      std::vector<std::string> unusable;
      if (const std::optional<std::string>& marks = marksFromFile_[static_cast<std::size_t>(r)]) {
        // An empty list was written by no save.
        if (marks->empty()) unusable.push_back(quotedText(*marks));
        carried.marksFromText(*marks, unusable);
      }
      for (const CarriedCopy& c : carriedCopies_[static_cast<std::size_t>(r)]) {
        if (c.marks && c.marks->empty()) unusable.push_back(quotedText(*c.marks));
        carried.adopt(c.key, c.copy, c.marks.value_or(""), unusable);
      }
      for (const std::string& item : unusable)
        carriedMarksLeftOut.push_back(item + (r == 1 ? " of the spouse's return" : ""));
    }
    if (options_.progress) options_.progress(total_, total_);
  }

 private:
  Engine& e_;
  const ReadOptions& options_;
  std::string fileDecimalSep_, fileGroupSep_;
  std::vector<std::pair<FieldData*, std::string>> typedOver_;
  // The taxpayer's copies by the index the file gave them: a spouse's copy
  // names its linked copy by that index, and a file put together by hand may
  // number its copies otherwise than they are read.
  std::map<std::string, std::map<int, FormData*>, std::less<>> taxpayerCopies_;
  // Every return's carried-copies text.
  std::array<std::string, 2> carriedFromFile_;
  // And the marks of what was carried into them.
  std::array<std::optional<std::string>, 2> marksFromFile_;
  // Copies the file gives the key of last year's copy they were carried
  // from, with their marks, by return.
  struct CarriedCopy {
    std::string key;
    FormData* copy = nullptr;
    std::optional<std::string> marks;
  };
  std::array<std::vector<CarriedCopy>, 2> carriedCopies_;
  std::array<std::set<std::string>, 2> carriedKeys_;
  // Fields emptied before their form's copies were read; those computed, in
  // the order emptied.
  std::set<const FieldData*> emptied_;
  std::vector<FieldData*> emptiedComputed_;
  int total_ = 0;

  // The carried-copies text of a return: a link names its copy by the
  // number it was written with, and the copy stored at that number's place
  // is read into it, wherever its `index` put it in the file (a hand-made
  // file's indexes may say otherwise). A link to a copy the return does not
  // hold (one that held nothing when it was written) goes with it; one that
  // does not read as a link is named, and the return is not the whole file:
  // carrying again would add its copy a second time.
  std::string carriedText(int r) {
    std::string out;
    const std::string& text = carriedFromFile_[static_cast<std::size_t>(r)];
    forEachBarItem(text, [&](std::string_view itemView) {
      if (itemView.empty()) return;
      const std::string item(itemView);
      const std::size_t eq = item.find('='), colon = item.rfind(':');
      const std::string number = colon == std::string::npos ? std::string() : item.substr(colon + 1);
      if (eq == std::string::npos || eq == 0 || colon == std::string::npos || colon < eq || number.empty() ||
          number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos) {
        carriedLinksLeftOut.push_back(quotedText(item) + (r == 1 ? " of the spouse's return" : ""));
        return;
      }
      const std::string form = item.substr(eq + 1, colon - eq - 1);
      const FormBase* f = e_.tp(r).form(form);
      const FormData* copy = f ? f->copy(leadingInt(number)) : nullptr;
      if (!copy) return;
      if (!out.empty()) out += "|";
      out += item;
    });
    return out;
  }
  int done_ = 0;

  static int countStored(const xmlNode* ret) {
    int n = 0;
    for (const xmlNode* f : elementChildren(ret))
      for (const xmlNode* c : elementChildren(f))
        for (const xmlNode* x : elementChildren(c)) {
          if (named(x, "field") && isStored(x)) ++n;
          if (named(x, "form"))
            for (const xmlNode* k : elementChildren(x))
              for (const xmlNode* kf : elementChildren(k))
                if (named(kf, "field") && isStored(kf)) ++n;
        }
    return n;
  }

  void readReturn(xmlNode* ret, int r) {
    e_.currTaxpayer = r;
    Taxpayer& t = e_.tp(r);
    carriedFromFile_[static_cast<std::size_t>(r)] = attributeOr(ret, "carriedCopies");
    marksFromFile_[static_cast<std::size_t>(r)] = attribute(ret, "carriedEntries");
    // Places taken so far by form: a form's second entry (a file put
    // together by hand) places its copies among the first's.
    std::map<std::string, CopyPlaces, std::less<>> read;
    for (xmlNode* part : elementChildren(ret)) {
      if (named(part, "efileResults"))
        readReplies(part, t);
      else if (named(part, "attachments"))
        readAttachments(part, t);
      else if (named(part, "interviewFlag"))
        readFlags(part, t);
      else if (named(part, "interviewPage"))
        readPages(part, t);
      else
        readForm(part, t, read);
    }
  }

  static void readReplies(const xmlNode* el, Taxpayer& t) {
    for (const xmlNode* c : elementChildren(el))
      for (const ServiceReply& r : kServiceReplies)
        if (named(c, r.element)) {
          t.*r.text = nodeText(c);
          if (std::optional<std::string> stamp = attribute(c, "timeStamp")) t.*r.stamp = *stamp;
        }
  }

  void readAttachments(const xmlNode* el, Taxpayer& t) {
    for (const xmlNode* c : elementChildren(el)) {
      AttachmentAttr a;
      a.fileName = attributeOr(c, "fileName");
      if (!safeAttachmentName(a.fileName)) {
        droppedAttachments.push_back(attachmentPlace(a.fileName, t.index));
        continue;
      }
      a.modified = attributeOr(c, "modified");
      a.origFileName = attributeOr(c, "origFileName");
      t.attachments.push_back(std::move(a));
    }
  }

  static void readFlags(const xmlNode* el, Taxpayer& t) {
    for (const xmlNode* c : elementChildren(el)) {
      const std::optional<std::string> name = attribute(c, "name");
      if (!name) continue;
      InterviewFlags* flag = t.interviewFlags(*name);
      if (!flag) continue;
      const std::optional<std::string> set = attribute(c, "set");
      const std::optional<std::string> disabled = attribute(c, "disabled");
      if (set && *set != "0") flag->flag = true;
      if (disabled && *disabled != "0") flag->disabled = true;
    }
  }

  static void readPages(const xmlNode* el, Taxpayer& t) {
    for (const xmlNode* c : elementChildren(el)) {
      const std::optional<std::string> name = attribute(c, "name");
      if (!name) continue;
      // A visited province topic page puts that province's pages into both persons' trees.
      if (name->size() == 8 && name->starts_with(kProvinceSlotKey))
        for (int r = 0; r < 2; ++r) t.engine->tp(r).interviewPages.linkProvince(name->substr(6));
      t.interviewPages.setShowed(*name);
    }
  }

  void readForm(xmlNode* el, Taxpayer& t, std::map<std::string, CopyPlaces, std::less<>>& read) {
    std::string name = attributeOr(el, "name");
    if (name.starts_with("Relev")) name = "RL-1";
    FormBase* f = t.form(name);
    // A form this edition does not know, or a child form out of its parent:
    // nothing to read, and the return is not the whole file when it held
    // something.
    if (!f || isChildForm(*f)) {
      if (holdsAnything(el)) (f ? strayChildForms : unknownForms).push_back(formPlace(name, f, t.index));
      return;
    }
    const int maxCopies = f->formMultiFormData ? kMaxMultiCopies : 1;
    const auto [entry, firstEntry] = read.try_emplace(name, maxCopies);
    CopyPlaces& places = entry->second;
    if (firstEntry) {
      f->delFormData4ReFile = attributeOr(el, "delFormData4ReFile");
      f->spouse_delFormData4ReFile = attributeOr(el, "spouse_delFormData4ReFile");
    } else {
      joinNotes(f->delFormData4ReFile, attributeOr(el, "delFormData4ReFile"));
      joinNotes(f->spouse_delFormData4ReFile, attributeOr(el, "spouse_delFormData4ReFile"));
    }
    const bool keepEmpty = name == "CARRY" || name == "T1A";
    const std::optional<std::string> inUse = attribute(el, "inUse");
    if (inUse) flagged.emplace(t.index, name);
    if (keepEmpty && inUse && *inUse == "Y") switchOn(t, name);
    // Kept for its entries while not in use: built, left switched off.
    const bool aside = !keepEmpty && inUse && *inUse == "N";
    // Another jurisdiction's form switched on by hand: on again once the
    // province has switched the returns' forms.
    if (inUse && *inUse == "Y" && f->residentProvincial()) switchedByHand.emplace_back(t.index, name);
    std::vector<xmlNode*> copies;
    for (xmlNode* copyEl : elementChildren(el))
      if (named(copyEl, "formData")) copies.push_back(copyEl);
    // Only forms in use are written with copies, also when nothing in them
    // was typed (CARRY and T1A are written in use or not): the form is on
    // again, and the claims and settings' values it starts with give way to
    // what the file holds or lacks before any copy is read.
    bool firstHoldsEmptied = false;
    if (!keepEmpty && !copies.empty()) {
      if (aside)
        t.formList.build(t.formList.find(name));
      else
        switchOn(t, name);
      // The first copy is there already: what it keeps of the emptied
      // fields is read even when nothing in it was typed. A second entry's
      // copies come after it: what was read into it stays.
      if (firstEntry) firstHoldsEmptied = emptyStartingValues(t, name);
    }
    for (xmlNode* copyEl : copies) {
      const std::optional<std::string> index = attribute(copyEl, "index");
      const int fileIndex = leadingInt(index.value_or(""));
      // Places count from 1 there, from 0 here; none within the limit is 0.
      const int taken = places.place(index);
      const int place = taken > 0 ? taken - 1 : maxCopies;
      if (!keepEmpty && !hasStoredValue(copyEl) && !hasReFileNotes(copyEl) && !(firstHoldsEmptied && place == 0) &&
          !holdsUnmarkedEntry(*f, copyEl))
        continue;
      if (place >= maxCopies) {
        ++copiesLeftOut[t.index == 0 ? name : name + " of the spouse's return"];
        continue;
      }
      // Computed values alone (T1A's name and balances, written for next
      // year's carry-forward) leave the form as the preparer had it; a file
      // that says whether it was in use is followed.
      if (keepEmpty && !inUse && (hasStoredValue(copyEl) || hasReFileNotes(copyEl))) switchOn(t, name);
      // The copies before it that held no entry come back empty: the first
      // copy and the k-th are read on their own (Schedule 3's first copy,
      // the e-file map), so a copy must not move up into an empty one's place.
      FormData* c = copyAt(*f, place);
      if (!c) break;
      // A second entry's numbers may repeat the first's: the first keeps them.
      if (t.index == 0) taxpayerCopies_[name].try_emplace(fileIndex, c);
      restoreCopy(*c, copyEl, t);
      takeCarriedFrom(*c, copyEl, t.index);
    }
  }

  // The key of last year's copy a copy was carried from, and the marks of
  // what was carried into it. A key that does not read as one, or that an
  // earlier copy gave, is named: carrying that copy again adds it anew.
  void takeCarriedFrom(FormData& c, const xmlNode* copyEl, int r) {
    const std::optional<std::string> key = attribute(copyEl, "carriedFrom");
    if (!key) return;
    if (!CarriedCopies::isKey(*key) || !carriedKeys_[static_cast<std::size_t>(r)].insert(*key).second) {
      carriedLinksLeftOut.push_back(quotedText(*key) + (r == 1 ? " of the spouse's return" : ""));
      return;
    }
    carriedCopies_[static_cast<std::size_t>(r)].push_back({*key, &c, attribute(copyEl, "carriedEntries")});
  }

  static bool isChildForm(const FormBase& f) { return f.formType == "C" || f.isChildType(); }

  static void switchOn(Taxpayer& t, std::string_view name) {
    formlist& list = t.formList;
    for (int i = 0; i < list.iFormcount(); ++i) {
      if (list.getForm(i) != name) continue;
      const std::string& kind = list.getFormType(i);
      if ((kind == "N" || kind == "P") && !list.getFormUsed(i)) {
        list.setFormUsed(i, true);
        return;
      }
    }
  }

  // True when the form has such fields.
  bool emptyStartingValues(Taxpayer& t, std::string_view name) {
    bool any = false;
    auto empty = [this, &any](FieldData* fd) {
      if (!fd) return;
      fd->setFieldValue("");
      if (emptied_.insert(fd).second && fd->isComputed()) emptiedComputed_.push_back(fd);
      any = true;
    };
    for (const Emptied& row : kEmptied) {
      if (name != row.form) continue;
      std::string_view fields = row.fields;
      while (!fields.empty()) {
        const auto blank = fields.find(' ');
        empty(t.field(name, fields.substr(0, blank)));
        fields = blank == std::string_view::npos ? std::string_view() : fields.substr(blank + 1);
      }
    }
    // The claims one person of a couple makes: only the file says who made them.
    for (const JurisdictionId& j : kJurisdictionIds)
      for (const FormField& claim : oneOfCoupleFields(j.code))
        if (claim.form == name) empty(t.field(name, claim.field));
    return any;
  }

  // The copy at `place`, made with the copies missing before it.
  FormData* copyAt(FormBase& f, int place) {
    while (f.copyCount() <= place) {
      if (!f.add_formData()) return nullptr;
      const int at = f.copyCount() - 1;
      e_.calculationFormIndex = at;
      f.add_cal_srcs();
      f.copy(at)->giveStartingValues();
      e_.calExternal(f.formName, at);
    }
    return f.copy(place);
  }

  // Whether a copy with no entry marked as one holds a value of a field that
  // takes only entries: read, so that the value is named.
  static bool holdsUnmarkedEntry(const FormBase& f, const xmlNode* copy) {
    const FormData* first = f.copy(0);
    if (!first) return false;
    for (const xmlNode* x : elementChildren(copy)) {
      if (!named(x, "field") || nodeText(x).empty()) continue;
      const FieldData* fd = first->field(attributeOr(x, "name"));
      if (fd && entryOnly(*fd) && !markedForEntry(*fd, x)) return true;
    }
    return false;
  }

  // The first of a field's values in its copy is read, as every reader by
  // path takes it; one given again with another text is named when it would
  // have been read or named alone.
  bool firstGiven(const FormData& c, const xmlNode* fieldEl, std::map<std::string, std::string, std::less<>>& given) {
    const std::string name = attributeOr(fieldEl, "name");
    std::string text = nodeText(fieldEl);
    const auto [first, isFirst] = given.try_emplace(name, text);
    if (isFirst) return true;
    const FieldData* f = c.field(name);
    if (text != first->second && (isStored(fieldEl) || (f && entryOnly(*f))))
      fieldsGivenTwice.push_back(fieldNamed(c, name) + ": " + quotedText(text));
    return false;
  }

  void restoreCopy(FormData& c, xmlNode* copyEl, Taxpayer& t) {
    c.add4ReFile = attribute(copyEl, "add4ReFile").has_value();
    c.spouse_add4ReFile = attribute(copyEl, "spouse_add4ReFile").has_value();
    c.fields4ReFile = attributeOr(copyEl, "fields4ReFile");
    c.spouse_fields4ReFile = attributeOr(copyEl, "spouse_fields4ReFile");
    if (c.formName() == "S5A")
      if (FieldData* claim = c.field("chart2_claim367")) claim->setFieldValue("");
    const int spouseForm = leadingInt(attributeOr(copyEl, "spouseForm"));
    if (t.index == 1 && spouseForm > 0) {
      const auto copies = taxpayerCopies_.find(c.formName());
      FormData* other = nullptr;
      if (copies != taxpayerCopies_.end())
        if (const auto it = copies->second.find(spouseForm); it != copies->second.end()) other = it->second;
      if (other) {
        unlinkSpouse(&c);
        unlinkSpouse(other);
        c.spouseForm = other;
        other->spouseForm = &c;
      }
    }
    std::vector<xmlNode*> children;
    std::map<std::string, std::string, std::less<>> given;
    for (xmlNode* x : elementChildren(copyEl)) {
      if (named(x, "field")) {
        if (firstGiven(c, x, given)) restoreValue(c, x, t, false);
      } else if (named(x, "form")) {
        children.push_back(x);
      }
    }
    for (xmlNode* k : children) restoreChildren(c, k, t);
  }

  // A computed field emptied before its copy was read is computed again once
  // the copy is in, whether or not its sources changed: T183's number drawn
  // by this run may equal the file's, and then nothing would recompute it.
  void computeEmptied() {
    for (FieldData* f : emptiedComputed_) {
      TaxpayerGuard shown(e_.currTaxpayer, f->parent->taxpayer().index);
      f->calculate();
    }
  }

  // Reading the sources of a field recomputes it: entries over computed
  // amounts wait until every other field is in.
  void restoreTypedOver() {
    for (const auto& [target, text] : typedOver_) {
      TaxpayerGuard shown(e_.currTaxpayer, target->parent->taxpayer().index);
      target->setFieldValue(text);
      presentUsed(*target);
      target->typedOver = true;
      ++done_;
      if (options_.progress) options_.progress(done_, total_);
    }
    typedOver_.clear();
  }

 public:
  // An amount used the file gives beside an entry: the text as the file
  // holds it, and the amount it reads as (none when it reads as no amount
  // the field could hold).
  struct FileUsed {
    FieldData* field;
    std::string text;
    std::optional<double> amount;
  };
  std::vector<FileUsed> fileUsed;

 private:
  // Notes the amount used the file gives beside the entry just stored.
  void noteUsed(FieldData& f, const xmlNode* fieldEl) {
    std::optional<std::string> saved = attribute(fieldEl, "used");
    if (!saved) return;
    std::optional<double> amount;
    if (isAmount(f) && fitsSeparators(*saved)) {
      const std::string text = localText(f, *saved);
      if (isNumeric(text) && outsideAmountRefusal(e_, f, text).empty()) amount = leadingNumber(text);
    }
    fileUsed.push_back({&f, *saved, amount});
  }

  // A field under a limit takes the file's amount used as it stood when the
  // file was saved, when it is an amount under the entry: the hold then
  // works the amount used out of the entry again, and what it changes is a
  // change of the open. Any other is never used.
  void presentUsed(FieldData& f) {
    const auto it = std::find_if(fileUsed.begin(), fileUsed.end(), [&f](const FileUsed& u) { return u.field == &f; });
    if (it == fileUsed.end() || !it->amount || f.value.empty()) return;
    const FormBase* form = f.parent->parent;
    if (!form->limitOn(f.fieldName) || *it->amount < 0 || *it->amount >= f.numValue) return;
    holdAt(f, formatF(*it->amount));
  }

  void restoreValue(FormData& c, const xmlNode* fieldEl, const Taxpayer& t, bool child) {
    const std::string name = attributeOr(fieldEl, "name");
    FieldData* target = c.field(name);
    // A field this edition does not have, or a value of a field that takes
    // only entries marked as something else: not read, so named.
    if (!target) {
      if (isStored(fieldEl) && !nodeText(fieldEl).empty())
        unknownFields.push_back(fieldNamed(c, name) + ": " + quotedText(nodeText(fieldEl)));
      return;
    }
    if (entryOnly(*target) && !markedForEntry(*target, fieldEl)) {
      if (!nodeText(fieldEl).empty())
        entriesNotMarked.push_back(fieldInWords(*target) + ": " + quotedText(nodeText(fieldEl)));
      return;
    }
    // An emptied field whose form declares its starting value is stored as
    // that value ("2"): the claim is the file's all the same.
    const bool preset = !isStored(fieldEl) && attributeOr(fieldEl, "type") == "2";
    if (!isStored(fieldEl) && !(preset && emptied_.count(target))) return;
    if (!child && t.index == 1) noteMaritalStatus(c.formName(), name);
    if (target->isComputed() && !target->spouse_field) {
      // An amount typed over a computed one goes back once its sources are in.
      if (target->enterable) {
        std::string text = nodeText(fieldEl);
        if (!readable(*target, text)) return;
        noteUsed(*target, fieldEl);
        typedOver_.emplace_back(target, std::move(text));
        return;
      }
      // Two amounts older files kept in fields that are computed now.
      if (child || c.formName() != "T2038(IND)") return;
      const FormBase* f = c.parent;
      FormData* first = f->copy(0);
      if (name == "line6718")
        target = first ? first->field("payable1") : nullptr;
      else if (name == "line6719")
        target = first ? first->field("line6719_2") : nullptr;
      else
        return;
      if (!target) return;
    }
    std::string text = nodeText(fieldEl);
    if (!readable(*target, text)) return;
    target->setFieldValue(text);
    noteUsed(*target, fieldEl);
    presentUsed(*target);
    ++done_;
    if (options_.progress) options_.progress(done_, total_);
  }

  // What the editor takes, the file gives back, in the store's form; a value
  // it would refuse (an amount that is no number or that no field holds:
  // 1e400, 5,000 digits; a year "nan") is left empty and named, so that it
  // can't become the largest double, infinity or year 0. A text longer than
  // the editor takes is cut and named.
  bool readable(const FieldData& f, std::string& text) {
    if (isAmount(f) && !fitsSeparators(text)) {
      if (!zeroByValue(text)) {
        outside.refuse(f, fieldPlace(f));
        return false;
      }
      text = "0";
    }
    text = localText(f, text);
    return outside.take(e_, f, text);
  }

  // Earlier saves kept a typed 0 by its value ("0.00") whatever separators
  // the file declared: zeros about a point are zero whichever mark the point
  // is, so that one is read where it does not fit.
  static bool zeroByValue(std::string_view text) {
    const std::size_t point = text.find('.');
    return point != std::string_view::npos && point > 0 && point + 1 < text.size() &&
           text.find_first_not_of('0') == point && text.find_first_not_of('0', point + 1) == std::string_view::npos;
  }

  static bool isAmount(const FieldData& f) {
    return f.fieldType == FT_MONEY || f.fieldType == FT_NUMBER || f.fieldType == FT_PERCENT;
  }

  // An amount is written as displayed with the separators its file declares:
  // one that does not fit them ("52,000.00" where "," is the decimal mark)
  // would read as another amount.
  bool fitsSeparators(const std::string& text) const {
    return separatorsFit(text, fileDecimalSep_, fileGroupSep_);
  }

  // Amounts are stored as displayed with the writer's separators; the store
  // reads them with "." as the decimal point and no grouping.
  std::string localText(const FieldData& f, const std::string& text) const {
    if (!isAmount(f)) return text;
    std::string out = removeAll(text, fileGroupSep_);
    if (!fileDecimalSep_.empty() && fileDecimalSep_ != ".") out = replaceAll(out, fileDecimalSep_, ".");
    return out;
  }

  void noteMaritalStatus(std::string_view form, std::string_view name) {
    static constexpr std::pair<std::string_view, int> kStatus[] = {
        {"married", 10}, {"common_law", 20}, {"widowed", 30}, {"divorced", 40}, {"separated", 50}, {"single", 60}};
    if (form == "ID")
      for (const auto& [box, add] : kStatus)
        if (name == box) maritalStatus += add;
    if (form == "APPENDIX") {
      if (name == "marriedThisYear") maritalStatus += 1;
      if (name == "commonLawThisYear") maritalStatus += 2;
    }
  }

  // A child copy's `index` names its form and its slot in the parent copy.
  // One that cannot be coupled there (a slot no child form has, or one
  // taken, a parent that takes none, none of its fields its form's) is left
  // out and, when it held anything, named.
  void restoreChildren(FormData& parent, xmlNode* childForm, Taxpayer& t) {
    for (xmlNode* k : elementChildren(childForm)) {
      const std::string index = attributeOr(k, "index");
      const int slot = copyIndexPlace(index);
      const bool known = slot >= 1 && slot <= 3;
      const std::string what =
          (known ? std::string(kChildForms[slot - 1]) : "Copy " + quotedText(index)) + " inside " + copyInWords(parent);
      auto leftOut = [&](std::string_view why) {
        if (holdsField(k)) uncoupledChildren.push_back(what + ", " + std::string(why));
      };
      if (!parent.hasChildForm) {
        leftOut("a copy that takes no form inside it");
        continue;
      }
      if (!known) {
        leftOut("a place no form inside a copy has");
        continue;
      }
      if (parent.childForms[static_cast<std::size_t>(slot - 1)]) {
        leftOut("given a second time");
        continue;
      }
      auto* type = dynamic_cast<FormBaseChild*>(t.form(kChildForms[slot - 1]));
      if (!type) continue;
      FormDataChild* copy = type->add_hideFormData();
      if (!copy) continue;
      // Left among the hidden copies, never coupled: an empty copy of the
      // form would stand where another form's values were.
      if (!holdsOwnField(*copy, k)) {
        leftOut("holding none of " + std::string(kChildForms[slot - 1]) + "'s fields");
        continue;
      }
      parent.childForms[static_cast<std::size_t>(slot - 1)] = copy;
      copy->parentForm = &parent;
      copy->parentFormName = parent.formName();
      type->add_formData(copy);
      const int at = type->indexOf(copy);
      e_.calculationFormIndex = at;
      type->add_cal_srcs();
      copy->giveStartingValues();
      e_.calExternal(type->formName, at);
      std::map<std::string, std::string, std::less<>> given;
      for (const xmlNode* x : elementChildren(k))
        if (named(x, "field") && firstGiven(*copy, x, given)) restoreValue(*copy, x, t, true);
    }
  }

  static bool holdsField(const xmlNode* copy) {
    for (const xmlNode* x : elementChildren(copy))
      if (named(x, "field") && !nodeText(x).empty()) return true;
    return false;
  }

  // True also for a copy holding nothing: coupled empty, as it was written.
  static bool holdsOwnField(const FormData& c, const xmlNode* copy) {
    bool any = false;
    for (const xmlNode* x : elementChildren(copy)) {
      if (!named(x, "field") || nodeText(x).empty()) continue;
      if (c.field(attributeOr(x, "name"))) return true;
      any = true;
    }
    return !any;
  }
};

}  // namespace

bool openSwitchesOn(const Engine& e, int ret, const FormBase& form) {
  if (!isAllocatedCreditsForm(form.formName) || !filesInSeveralJurisdictions(e, ret)) return false;
  const std::string_view code = std::string_view(form.formName).substr(0, 2);
  return code != e.getText("dec31_province_internal", "ID", 0, ret) && allocationEntered(e, ret, code);
}

namespace {

// Switches on and recomputes the provincial and multiple-jurisdiction forms
// of one return after its values are in; a credits form the file says is in
// use or not stays as it says.
void switchProvincialForms(Engine& e, int r, const std::set<std::pair<int, std::string>>& flagged) {
  e.currTaxpayer = r;
  formlist& list = e.tp(r).formList;
  // Each return by its own province: the two of a couple may live apart.
  const std::string province = e.getText("dec31_province_internal", "ID", 0, r);
  auto on = [&](int i) {
    e.calExternal(list.getForm(i), 0);
    list.setFormUsed(i, true);
  };
  for (int i = 0; i < list.iFormcount(); ++i) {
    const std::string name = list.getForm(i);
    const std::string& kind = list.getFormType(i);
    const std::string p = name.substr(0, 2);
    const bool endsMJ = name.ends_with("MJ");
    if (p == province && !endsMJ && name != "ABIL" && name != "ON-WSA") {
      on(i);
      continue;
    }
    if (isAllocatedCreditsForm(name)) {
      if (const FormBase* f = e.tp(r).form(name); f && !flagged.count({r, name}) && openSwitchesOn(e, r, *f)) on(i);
      continue;
    }
    if (endsMJ && name != "S5AMJ") {
      const double amount = e.getNum("column2_" + p, "T2203", 0, r) + e.getNum("column3_" + p, "T2203", 0, r);
      if (amount != 0 || !e.getDisp("column2_" + p, "T2203", 0, r).empty()) {
        on(i);
        continue;
      }
    }
    // A form with spouse fields is recomputed as joining the spouse's return
    // does, a multiple-jurisdiction form also while not in use.
    if (!((kind == "P" && !endsMJ) || kind == "C")) {
      const FormBase* f = e.tp(r).form(name);
      if (f && f->copy(0) && f->copy(0)->spouseField) e.calExternal(name, 0);
    }
  }
}

// The forms a province switches on besides its own: Schedule 10 for a
// Quebec resident, as the province's change does it while editing. Its
// figures are all computed, so the file does not bring it back by itself.
// Elsewhere it is left as the file has it, with the values it holds.
void switchProvinceOptionalForms(Engine& e, int r) {
  if (e.getText("dec31_province_internal", "ID", 0, r) != "QC") return;
  TaxpayerGuard shown(e.currTaxpayer, r);
  formlist& list = e.tp(r).formList;
  const int i = list.find("S10");
  if (i < 0) return;
  list.setFormUsed(i, true);
  e.calExternal("S10", 0);
}

}  // namespace

// What of the file the return does not hold: the copies past a form's
// limit ("Only the first 1000 copies of T4 were opened: 2 more in the file
// were left out."), then the amounts, dates and codes left empty and the
// texts cut.
std::string leftOutText(const ReadResult& result, const Engine& e) {
  std::string text;
  for (const auto& [form, count] : result.copiesLeftOut) {
    const FormBase* f = e.tp(0).form(form.substr(0, form.find(' ')));
    const int limit = f && f->formMultiFormData ? kMaxMultiCopies : 1;
    if (!text.empty()) text += "\n";
    text += limit == 1 ? "Only the first copy of " + form + " was opened: "
                       : "Only the first " + std::to_string(limit) + " copies of " + form + " were opened: ";
    text += std::to_string(count);
    text += count == 1 ? " more in the file was left out." : " more in the file were left out.";
  }
  OutsideValues values("the file");
  values.amounts = result.unreadAmounts;
  values.values = result.unreadValues;
  values.cut = result.cutTexts;
  const std::string named = values.text("opened");
  if (!named.empty()) text += (text.empty() ? "" : "\n") + named;
  const std::string dropped =
      leftEmptyText(result.droppedAttachments,
                    "An attachment in the file has a name that would lead out of the attachments folder and was "
                    "left out:",
                    "Attachments in the file have names that would lead out of the attachments folder and were "
                    "left out:");
  if (!dropped.empty()) text += (text.empty() ? "" : "\n") + dropped;
  const std::string unknown =
      leftEmptyText(result.unknownForms, "A form in the file is not one of this edition's forms and was left out:",
                    "Forms in the file are not among this edition's forms and were left out:");
  if (!unknown.empty()) text += (text.empty() ? "" : "\n") + unknown;
  const std::string stray = leftEmptyText(
      result.strayChildForms, "A form in the file stood apart from the copy it belongs to and was left out:",
      "Forms in the file stood apart from the copies they belong to and were left out:");
  if (!stray.empty()) text += (text.empty() ? "" : "\n") + stray;
  const std::string parts[] = {
      leftEmptyText(result.fieldsGivenTwice,
                    "A field given more than once in its copy in the file was read as first given; the value "
                    "given again was left out:",
                    "Fields given more than once in their copies in the file were read as first given; the values "
                    "given again were left out:"),
      leftEmptyText(result.unknownFields, "A field in the file is not one of its form's fields and was left out:",
                    "Fields in the file are not among their forms' fields and were left out:"),
      leftEmptyText(result.entriesNotMarked,
                    "A value in the file is not marked as entered, though its field takes only what is entered, "
                    "and was left out:",
                    "Values in the file are not marked as entered, though their fields take only what is entered, "
                    "and were left out:"),
      leftEmptyText(result.uncoupledChildren,
                    "A copy in the file could not be coupled to the copy it stands in and was left out:",
                    "Copies in the file could not be coupled to the copies they stand in and were left out:"),
      leftEmptyText(result.carriedMarksLeftOut,
                    "A mark of an entry carried from last year's return could not be read and was left out; a "
                    "carry-forward leaves the field it was for as it is when it holds a value:",
                    "Marks of entries carried from last year's return could not be read and were left out; a "
                    "carry-forward leaves the fields they were for as they are when they hold a value:"),
      leftEmptyText(result.carriedLinksLeftOut,
                    "A link from a copy of last year's return to the copy it was carried into names no copy of the "
                    "file and was left out; carrying that copy forward again adds it anew:",
                    "Links from copies of last year's return to the copies they were carried into name no copies of "
                    "the file and were left out; carrying those copies forward again adds them anew:"),
  };
  for (const std::string& part : parts)
    if (!part.empty()) text += (text.empty() ? "" : "\n") + part;
  const std::string lowered =
      leftEmptyText(result.loweredAmounts, "An amount in the file was above what its form allows and was lowered:",
                    "Amounts in the file were above what their forms allow and were lowered:");
  if (!lowered.empty()) text += (text.empty() ? "" : "\n") + lowered;
  const std::string notTaken =
      leftEmptyText(result.usedNotTaken, "An amount used in the file is not what its entry gives and was not taken:",
                    "Amounts used in the file are not what their entries give and were not taken:");
  if (!notTaken.empty()) text += (text.empty() ? "" : "\n") + notTaken;
  return text;
}

namespace {

std::string notReadText(const ReadResult& result, const Engine& e) {
  return leftOutText(result, e) +
         "\nThe return is not the whole file: save it under another name to keep the file as it is.";
}

// The returns settled with every line in: the forms the file's province and
// flags switch, the forms computed aside.
void settle(Engine& e, const Reader& reader) {
  const std::vector<std::pair<int, std::string>>& switchedByHand = reader.switchedByHand;
  // The computed province accepts jurisdiction codes only. It is the file's
  // before the spouse's fields are computed: they skip other provinces' forms.
  e.currProvince = e.getText("dec31_province_internal", "ID", 0, 0);
  if (e.taxpayerNumber == 2) {
    e.recal_spouse();
    for (int r = 0; r < 2; ++r) {
      if (InterviewFlags* f = e.tp(r).interviewFlags("spouse_together")) {
        f->flag = true;
        f->disabled = true;
      }
      if (InterviewFlags* f = e.tp(r).interviewFlags("only_person")) f->flag = false;
    }
  }
  if (!e.currProvince.empty()) e.visitedProvince.addProv(e.currProvince);
  for (int r = 0; r < e.taxpayerNumber; ++r) {
    switchProvincialForms(e, r, reader.flagged);
    switchProvinceOptionalForms(e, r);
  }
  for (const auto& [r, name] : switchedByHand) {
    if (r >= e.taxpayerNumber) continue;
    formlist& list = e.tp(r).formList;
    if (const int i = list.find(name); i >= 0 && !list.getFormUsed(i)) {
      TaxpayerGuard shown(e.currTaxpayer, r);
      list.setFormUsed(i, true);
      e.computeWhole(e.tp(r), name);
    }
  }
  // A provincial form the file keeps out of use for its entries counts for
  // nothing, as when the province switched it off: what reading its entries
  // computed in it starts over. One computed aside keeps computing.
  for (const auto& [r, name] : reader.flagged) {
    if (r >= e.taxpayerNumber) continue;
    const formlist& list = e.tp(r).formList;
    FormBase* f = e.tp(r).form(name);
    const int i = list.find(name);
    const bool switchedByProvince = followsResidence(name) && !isAllocatedCreditsForm(name);
    if (!f || f->internalField || !switchedByProvince || i < 0 || list.getFormUsed(i) || e.computedAside(*f)) continue;
    TaxpayerGuard shown(e.currTaxpayer, r);
    for (FormData* c : f->formDatas) c->startOver();
  }
  for (int r = 0; r < e.taxpayerNumber; ++r) e.settleAside(e.tp(r));
}

// Once the open has settled, the limits on entered amounts have held as on
// every road, each amount used worked out from its entry. A file's amount
// used the entries don't give (on a field no limit holds, above its entry,
// other than its limit leaves) is named with what is used instead, and so
// is an entry lowered that the file gave no amount used for: the return is
// then not the file.
void judgeUsed(Engine& e, ReadResult& result, const Reader& reader) {
  std::set<const FieldData*> named;
  for (const Reader::FileUsed& u : reader.fileUsed) {
    const FieldData& f = *u.field;
    named.insert(&f);
    const std::string now = amountShown(f, f.numValue);
    if (u.amount && amountShown(f, *u.amount) == now) continue;
    const std::string given = u.amount ? amountShown(f, *u.amount) : quotedText(u.text);
    result.usedNotTaken.push_back(fieldInWords(f) + ": the file's amount used " + given + " was not taken; " + now +
                                  " is used.");
  }
  for (LoweredAmount& l : e.takeLoweredAmounts())
    if (!named.count(l.field)) result.loweredAmounts.push_back(std::move(l.words));
}

void finishOpen(Engine& e, ReadResult& result) {
  e.currTaxpayer = 0;
  // A return missing copies or values of its file must not count as the file.
  e.saved = result.whole();
  e.platform().formListChanged();
  InterviewPages& pages = e.tp(0).interviewPages;
  pages.currPage = pages.findPage2("I2mn1");
  e.currForm = "ID";
  e.currFormIndex = 0;
  e.currPageIndex = 1;
  result.taxpayerTitle = returnTitle(e, 0);
  result.spouseTitle = returnTitle(e, 1);
  e.info("");
  e.platform().restoreValue();
  e.platform().chartChanged();
}

ReadResult readDocument(Engine& e, XmlDocPtr doc, const std::string& name, const ReadOptions& options) {
  ReadResult result;
  if (!doc) return result;
  xmlNode* root = xmlDocGetRootElement(doc.get());
  // Which mark is the decimal one cannot be told: every amount would be misread.
  if (attributeOr(root, "decimalSep", e.decimalSep()) == attributeOr(root, "groupSep", e.groupSep())) {
    e.MsgBox("Failed to open " + name + ": the file's decimal and group separators are the same.");
    return result;
  }
  Reader reader(e, options);
  {
    // One change: the limits hold once it has settled.
    BulkChange batch(e);
    // Its many stores: one switch to the big stack for them all.
    runOnBigStack([&] { reader.read(root); });
    // The couple's status is the file's, whatever the last client's was.
    result.maritalStatus = e.maritalStatus = reader.maritalStatus;
    settle(e, reader);
  }
  judgeUsed(e, result, reader);
  result.copiesLeftOut = reader.copiesLeftOut;
  result.unreadAmounts = std::move(reader.outside.amounts);
  result.unreadValues = std::move(reader.outside.values);
  result.cutTexts = std::move(reader.outside.cut);
  result.droppedAttachments = std::move(reader.droppedAttachments);
  result.unknownForms = std::move(reader.unknownForms);
  result.strayChildForms = std::move(reader.strayChildForms);
  result.fieldsGivenTwice = std::move(reader.fieldsGivenTwice);
  result.unknownFields = std::move(reader.unknownFields);
  result.entriesNotMarked = std::move(reader.entriesNotMarked);
  result.uncoupledChildren = std::move(reader.uncoupledChildren);
  result.carriedLinksLeftOut = std::move(reader.carriedLinksLeftOut);
  result.carriedMarksLeftOut = std::move(reader.carriedMarksLeftOut);
  finishOpen(e, result);
  if (!result.whole()) e.MsgBox(notReadText(result, e));
  result.ok = true;
  return result;
}

}  // namespace

ReadResult loadXML(Engine& e, const std::string& path, const ReadOptions& options) {
  e.info("Opening file...");
  return readDocument(e, createXMLDocumentFromFile(e.platform(), path, templatePath(e)), path, options);
}

ReadResult loadXMLFromBytes(Engine& e, std::string_view bytes, const std::string& name, const ReadOptions& options) {
  e.info("Opening file...");
  return readDocument(e, createXMLDocumentFromBytes(e.platform(), bytes, name, templatePath(e)), name, options);
}

}  // namespace qbl::files
