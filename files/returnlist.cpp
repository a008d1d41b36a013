/*
 * Reads stored return files without loading them into the engine's returns, and builds the rows of
 * the return list from what it finds. A query opens one file: path questions go straight to the
 * document, while questions about form fields go through an index made in one pass at the first of
 * them. On top of the query, ReturnFileValues turns amounts from the file's separators into this
 * system's, and readReturnRows takes one row, or two for a couple, from each file.
 * ReturnList::load drives it all: it reads the folder's cache, reuses rows whose file name, size
 * and time still agree, parses the other files and writes the cache anew.
 */
#include "files/returnlist.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "engine/alerttext.h"
#include "engine/amountseparators.h"
#include "engine/characters.h"
#include "engine/engine.h"
#include "engine/fieldstore.h"
#include "engine/leftempty.h"
#include "files/copyplaces.h"
#include "files/returnwriter.h"
#include "files/xmlutil.h"

namespace qbl {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- ReturnAttr

namespace {
using Member = std::string ReturnAttr::*;
// The order here is the order of the columns in a cache line. fromCacheLine checks how many
// columns a line has and not what they mean, so swapping two entries would read caches already on
// disk into the wrong members. Adding a column together with kColumns is noticed: the shorter old
// lines are refused and their files parsed again.
constexpr Member kMembers[ReturnAttr::kColumns] = {
    &ReturnAttr::SIN,
    &ReturnAttr::firstName,
    &ReturnAttr::lastName,
    &ReturnAttr::fileName,
    &ReturnAttr::modified,
    &ReturnAttr::joint,
    &ReturnAttr::T1013,
    &ReturnAttr::Efile,
    &ReturnAttr::T1135,
    &ReturnAttr::AFR,
    &ReturnAttr::ENOA,
    &ReturnAttr::PAD,
    &ReturnAttr::ReFile,
    &ReturnAttr::DCN,
    &ReturnAttr::attachment,
    &ReturnAttr::size,
    &ReturnAttr::DOB_year,
    &ReturnAttr::DOB_month,
    &ReturnAttr::DOB_day,
    &ReturnAttr::netIncome,
    &ReturnAttr::taxableIncome,
    &ReturnAttr::line318_dependent,
    &ReturnAttr::line5848_dependent,
    &ReturnAttr::parent1_SIN,
    &ReturnAttr::parent2_SIN,
};
}  // namespace

// Does not check its index: the caller keeps i from 0 to kColumns - 1, as the loops of cacheLine
// and fromCacheLine do.
std::string& ReturnAttr::column(int i) { return this->*kMembers[i]; }
const std::string& ReturnAttr::column(int i) const { return this->*kMembers[i]; }

// Joins the columns with bars and escapes nothing, which is why fromCacheLine insists on the exact
// number of columns.
std::string ReturnAttr::cacheLine() const {
  std::string line;
  for (int i = 0; i < kColumns; ++i) {
    if (i) line += '|';
    line += column(i);
  }
  return line;
}

// Takes a line only when it splits into exactly kColumns pieces. Empty pieces count, so "a||b" is
// three columns with the middle one empty.
std::optional<ReturnAttr> ReturnAttr::fromCacheLine(std::string_view line) {
  ReturnAttr row;
  int i = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = line.find('|', start);
    // Tested before the piece is stored: with one piece too many, i already equals kColumns and
    // column(i) would reach past the end of the member table.
    if (i == kColumns) return std::nullopt;
    row.column(i++) = std::string(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (i != kColumns) return std::nullopt;
  return row;
}

// ---------------------------------------------------------------- path queries

namespace {

// The forms' fields of a file by return, form, copy and field, made in one
// pass the first time one is asked for: a carry-forward asks for thousands,
// and a path from the document's root each time costs the whole document.
// A copy is keyed by the place the open gives it (files/copyplaces.h), so
// two copies stored under one index each keep their own fields; within a
// copy the first field of a name counts.
class FieldIndex {
 public:
  // `limit`: the copies a form may hold (files/copyplaces.h).
  FieldIndex(const xmlNode* root, std::function<int(std::string_view)> limit) : limit_(std::move(limit)) {
    // A missing root leaves the index empty, so lookups answer as for a file without forms. visit
    // looks only at the children of the node it is given, so a root that is itself the "file"
    // element has to be indexed here.
    if (!root) return;
    if (files::named(root, "file")) indexFile(root);
    visit(root);
  }
  // `copy` is the place a copy took, not its position in the file; the two differ when the stored
  // indexes have gaps or are out of order.
  const xmlNode* field(std::string_view field, std::string_view form, int copy, int ret) const {
    const auto it = fields_.find(key(ret, form, std::to_string(copy), field));
    return it == fields_.end() ? nullptr : it->second;
  }
  // The text of the second, differing field of that name. Nothing comes back when the name stood
  // once or was repeated with the same text.
  std::optional<std::string> givenAgain(std::string_view field, std::string_view form, int copy, int ret) const {
    const auto it = again_.find(key(ret, form, std::to_string(copy), field));
    if (it == again_.end()) return std::nullopt;
    return files::nodeText(it->second);
  }
  // Returns a reference, so a return with nothing left out needs a list that outlives the call;
  // hence the static empty one.
  const std::vector<std::string>& partsLeftOut(int ret) const {
    static const std::vector<std::string> none;
    const auto it = parts_.find(ret);
    return it == parts_.end() ? none : it->second.named;
  }
  int partsLeftOutCount(int ret) const {
    const auto it = parts_.find(ret);
    return it == parts_.end() ? 0 : it->second.count;
  }
  int copies(std::string_view form, int ret) const {
    const auto it = forms_.find(key(ret, form, {}, {}));
    return it == forms_.end() ? 0 : it->second.copies;
  }
  // The places are kept in the order the copies stand in the file, so a sorted copy is handed out
  // and the index itself stays as it was.
  std::vector<int> places(std::string_view form, int ret) const {
    const auto it = forms_.find(key(ret, form, {}, {}));
    if (it == forms_.end()) return {};
    std::vector<int> out = it->second.taken;
    std::sort(out.begin(), out.end());
    return out;
  }
  // These are positions among the form's copies, counted from 1, since such copies have no place
  // to be named by.
  std::vector<int> pastPlaces(std::string_view form, int ret) const {
    const auto it = forms_.find(key(ret, form, {}, {}));
    return it == forms_.end() ? std::vector<int>() : it->second.past;
  }

 private:
  // One form of one return: its copies in file order, the places they took
  // and the positions of those that took none.
  struct Copies {
    // Counts each formData element, including those that took no place, so it can be larger than
    // the size of `taken`.
    int copies = 0;
    CopyPlaces placer;
    std::vector<int> taken;
    std::vector<int> past;
  };
  std::function<int(std::string_view)> limit_;
  std::unordered_map<std::string, const xmlNode*> fields_;
  // A field given again in its copy with another text: the first such.
  std::unordered_map<std::string, const xmlNode*> again_;
  std::unordered_map<std::string, Copies> forms_;
  // Parts of a return holding fields no copy reads, by return.
  struct Parts {
    std::vector<std::string> named;  // the first kNamedParts
    // Goes on counting after `named` is full, so a message can say how many parts there are beyond
    // those it names.
    int count = 0;
  };
  static constexpr std::size_t kNamedParts = 20;
  std::unordered_map<int, Parts> parts_;

  // Counts the part first and only then looks whether there is room to name it. With 25 such
  // parts, count is 25 and named holds the first 20.
  void leftOut(int ret, std::string place, const xmlNode* holder) {
    Parts& p = parts_[ret];
    ++p.count;
    if (p.named.size() >= kNamedParts) return;
    const int n = fieldsIn(holder);
    p.named.push_back(std::move(place) + ", holding " + std::to_string(n) + (n == 1 ? " field" : " fields"));
  }
  // The field elements anywhere below a node, walked without recursion.
  static int fieldsIn(const xmlNode* top) {
    // Goes down to the first child where there is one, otherwise on to the next sibling, climbing
    // until an ancestor has one. Climbing back to `top` ends the walk, so siblings of `top` are
    // never counted.
    int n = 0;
    const xmlNode* at = top->children;
    while (at && at != top) {
      if (at->type == XML_ELEMENT_NODE && files::named(at, "field")) ++n;
      if (at->type == XML_ELEMENT_NODE && at->children) {
        at = at->children;
        continue;
      }
      while (at != top && !at->next) at = at->parent;
      // A node reached by climbing was counted on the way down, so the walk moves on to its
      // sibling instead of looking at it again.
      if (at != top) at = at->next;
    }
    return n;
  }
  // A form's name as the alert shows it: quoted, short, on one line.
  static std::string shown(std::string_view name) { return quotedText(name); }

  // The separator is a control character that XML 1.0 does not allow in a document, so names read
  // from a file cannot run into each other: form "A" with field "BC" and form "AB" with field "C"
  // get different keys. Keys for a whole form leave copy and field empty.
  static std::string key(int ret, std::string_view form, std::string_view copy, std::string_view field) {
    std::string k = std::to_string(ret);
    for (std::string_view part : {form, copy, field}) {
      k += '\x1f';
      k += part;
    }
    return k;
  }
  // Every "file" element, as "//file" finds them.
  void visit(const xmlNode* n) {
    // Goes on below a "file" element as well, because "//file" also finds one nested in another.
    for (const xmlNode* c : files::elementChildren(n)) {
      if (files::named(c, "file")) indexFile(c);
      visit(c);
    }
  }
  void indexFile(const xmlNode* file) {
    // The parts of a return that are not forms, and hold no fields.
    static constexpr std::string_view kOtherParts[] = {"efileResults", "attachments", "interviewFlag",
                                                       "interviewPage"};
    // Counts the returns within this "file" element from 1, as "return[n]" does in a path, so the
    // index and the path queries mean the same return by the same number.
    int r = 0;
    for (const xmlNode* ret : files::elementChildren(file)) {
      if (!files::named(ret, "return")) continue;
      ++r;
      for (const xmlNode* form : files::elementChildren(ret)) {
        // Empty both for an element that is no form and for a form without a name; the branch
        // below tells the two apart only for the wording.
        const std::optional<std::string> formName =
            files::named(form, "form") ? files::attribute(form, "name") : std::nullopt;
        if (!formName) {
          // Known parts that are not forms, and elements without fields below them, are passed
          // over silently. What remains holds fields that no lookup can reach, and is reported.
          if (std::any_of(std::begin(kOtherParts), std::end(kOtherParts),
                          [form](std::string_view part) { return files::named(form, part); }) ||
              fieldsIn(form) == 0)
            continue;
          leftOut(r,
                  files::named(form, "form") ? std::string("a form without a name")
                                             : "an element " + shown(reinterpret_cast<const char*>(form->name)) +
                                                   " around forms",
                  form);
          continue;
        }
        // A second element of the same form goes on with the first's places.
        const auto [entry, first] = forms_.try_emplace(key(r, *formName, {}, {}));
        Copies& held = entry->second;
        // The placer is set up only when the form is first met. Doing it again for a second
        // element of the same form would forget the places already taken and could give two copies
        // the same one.
        if (first) held.placer = CopyPlaces(limit_ ? limit_(*formName) : kMaxMultiCopies);
        for (const xmlNode* copy : files::elementChildren(form)) {
          if (!files::named(copy, "formData")) {
            // An element without fields loses nothing by being skipped, so only those with fields
            // are noted.
            if (fieldsIn(copy) > 0)
              leftOut(r,
                      "an element " + shown(reinterpret_cast<const char*>(copy->name)) + " inside the form " +
                          shown(*formName),
                      copy);
            continue;
          }
          ++held.copies;
          const std::optional<std::string> index = files::attribute(copy, "index");
          // The stored index is passed on as it stands, or as nothing when the attribute is
          // missing; the placer decides. A result of 0 means the copy got no place, and its fields
          // are then not indexed.
          const int place = held.placer.place(index ? std::optional<std::string_view>(*index) : std::nullopt);
          if (place == 0) {
            // The count was raised just above, so this is the copy's own position counted from 1.
            held.past.push_back(held.copies);
            continue;
          }
          held.taken.push_back(place);
          const std::string placeText = std::to_string(place);
          for (const xmlNode* f : files::elementChildren(copy)) {
            if (files::named(f, "field")) {
              const std::optional<std::string> name = files::attribute(f, "name");
              if (!name) continue;
              // The first of a field given twice is read, as the open reads it.
              const std::string k = key(r, *formName, placeText, *name);
              // try_emplace leaves an existing entry alone, which is what makes the first field
              // win.
              const auto [known, firstGiven] = fields_.try_emplace(k, f);
              // If a copy gives one field as 100, then 200, then 300, fields_ keeps the 100 and
              // again_ the 200; the 300 is not recorded. A repeat with the same text is not a
              // conflict and is ignored.
              if (!firstGiven && !again_.contains(k) && files::nodeText(f) != files::nodeText(known->second))
                again_.emplace(k, f);
            } else if (!(files::named(f, "form") && files::attribute(f, "name").value_or("") == "child") &&
                       fieldsIn(f) > 0) {
              // A copy's own child forms stand in its "child" form, which
              // carry-forward leaves as the statements' maps do; anything
              // else holding fields is no part of it.
              leftOut(r, "a copy inside " + shown(*formName) + " (" + placeText + ")", f);
            }
          }
        }
      }
    }
  }
};

// The query over one opened file. The index holds pointers into the document owned by `file`, so
// the file must be opened before the first field question and not be replaced by another
// afterwards.
class XPathQuery : public ReturnFileQuery {
 public:
  XPathQuery(Platform& ui, std::function<int(std::string_view)> limit) : file(ui), limit_(std::move(limit)) {}
  std::optional<std::string> text(const std::string& path) override { return file.text(path); }
  std::optional<std::string> attribute(const std::string& path, const std::string& name) override {
    const xmlNode* n = file.selectSingleNode(path);
    return n ? files::attribute(n, name.c_str()) : std::nullopt;
  }
  int count(const std::string& path) override { return file.count(path); }
  std::optional<std::string> fieldText(std::string_view field, std::string_view form, int copy, int ret) override {
    const xmlNode* f = index().field(field, form, copy, ret);
    if (!f) return std::nullopt;
    return files::nodeText(f);
  }
  int formDataCount(std::string_view form, int ret) override { return index().copies(form, ret); }
  std::vector<int> copyPlaces(std::string_view form, int ret) override { return index().places(form, ret); }
  std::vector<int> copiesPastPlaces(std::string_view form, int ret) override {
    return index().pastPlaces(form, ret);
  }
  // Gives the name of the first element standing inside the field, where otherwise only text would
  // be. An empty string means that there is none, or no such field.
  std::string heldElement(std::string_view field, std::string_view form, int copy, int ret) override {
    const xmlNode* f = index().field(field, form, copy, ret);
    for (const xmlNode* c = f ? f->children : nullptr; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE) return reinterpret_cast<const char*>(c->name);
    return {};
  }
  std::optional<std::string> givenAgain(std::string_view field, std::string_view form, int copy, int ret) override {
    return index().givenAgain(field, form, copy, ret);
  }
  std::vector<std::string> partsLeftOut(int ret) override { return index().partsLeftOut(ret); }
  int partsLeftOutCount(int ret) override { return index().partsLeftOutCount(ret); }
  files::XPathFile file;

 private:
  std::function<int(std::string_view)> limit_;
  std::unique_ptr<FieldIndex> index_;
  // Made on demand, so a caller that asks only for paths does not pay for the pass over the whole
  // document.
  const FieldIndex& index() {
    if (!index_) index_ = std::make_unique<FieldIndex>(file.root(), limit_);
    return *index_;
  }
};

}  // namespace

// The answer for queries without an index of their own. The form's name goes between single quotes
// in the path, so it must not contain one; ReturnFileValues checks that before it asks.
int ReturnFileQuery::formDataCount(std::string_view form, int ret) {
  return count("//file/return[" + std::to_string(ret) + "]/form[@name='" + std::string(form) + "']/formData");
}

// A form that return 0 has decides by its own setting. Otherwise the form list is asked, where "N"
// means a single copy. A name neither of them knows gets the full limit, so its copies are not
// held back for being unknown.
int copyLimit(const Engine& e, std::string_view form) {
  if (const FormBase* f = e.tp(0).form(form)) return f->formMultiFormData ? kMaxMultiCopies : 1;
  const formlist& list = e.tp(0).formList;
  const int i = list.find(form);
  return i >= 0 && list.getMulti(i) == "N" ? 1 : kMaxMultiCopies;
}

// Null when the file cannot be opened. The limit keeps a reference to the engine and is called
// when the index is made, so the engine must outlive the query.
std::unique_ptr<ReturnFileQuery> openReturnFileQuery(Engine& e, const std::string& path) {
  auto q = std::make_unique<XPathQuery>(e.platform(), [&e](std::string_view form) { return copyLimit(e, form); });
  if (!q->file.open(path)) return nullptr;
  return q;
}

// ---------------------------------------------------------------- values

ReturnFileValues::ReturnFileValues(Engine& e, ReturnFileQuery& q) : e_(e), q_(q) {
  // A file that does not record its separators was written with this system's.
  fileDecimalSep_ = q_.attribute("/file", "decimalSep").value_or(e_.decimalSep());
  fileGroupSep_ = q_.attribute("/file", "groupSep").value_or(e_.groupSep());
  // When both separators agree, heldValue hands out stored texts unchanged and does not have to
  // ask for a field's type.
  convSep_ = fileDecimalSep_ != e_.decimalSep() || fileGroupSep_ != e_.groupSep();
}

namespace {
// Names come from this program's tables; a quote would end the query's literal.
bool safeName(std::string_view s) { return s.find('\'') == std::string_view::npos; }
}  // namespace

// Accepts an optional sign, an optional "$", digits with or without grouping, decimals and an
// optional "%", with nothing left over. With "." and ",", "1,234.50" and ".5" pass, while
// "1234,567", "1,23" and "12." do not.
bool looksLikeAmount(std::string_view s, std::string_view decimalSep, std::string_view groupSep) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
  };
  // An empty separator must count as absent. Every text starts with an empty one, so in a file
  // that groups nothing "1234" would be taken as grouped and refused for its four leading digits.
  const auto at = [&](std::string_view sep) { return !sep.empty() && s.substr(i).starts_with(sep); };
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  if (i < s.size() && s[i] == '$') ++i;
  const std::size_t lead = digits();
  if (lead > 0 && at(groupSep)) {
    if (lead > 3) return false;
    while (at(groupSep)) {
      i += groupSep.size();
      if (digits() != 3) return false;
    }
  }
  std::size_t decimals = 0;
  if (at(decimalSep)) {
    i += decimalSep.size();
    decimals = digits();
    if (decimals == 0) return false;
  }
  if (lead == 0 && decimals == 0) return false;
  if (i < s.size() && s[i] == '%') ++i;
  return i == s.size();
}

// Puts a text from outside through the checks for its field. On false the value was refused and
// `text` is left as it was, at least for amounts; on true an amount has been rewritten into its
// stored form. `given` is what a note quotes, and falls back to the text itself.
bool takeShownValue(const Engine& e, OutsideValues& named, const FieldData& field, std::string& text,
                    const std::string& place, std::string_view given) {
  const bool amount = field.fieldType == FT_MONEY || field.fieldType == FT_NUMBER || field.fieldType == FT_PERCENT;
  if (!amount) return named.take(e, field, text, place, given);
  if (given.empty()) given = text;
  const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
  // Length and grouping are judged on the text as shown, since normalizing takes the grouping out.
  // A blank text skips this test, as there is no number in it to judge.
  if (!blank && (text.size() > kMaxFieldText || !separatorsFit(text, e.decimalSep(), e.groupSep()))) {
    named.refuse(field, place, given);
    return false;
  }
  // Works on a second string because `given` may be a view of `text`: the original has to stay
  // intact until take has had its chance to quote it.
  std::string rulesText = e.normalizeEntered(field, text);
  if (!named.take(e, field, rulesText, place, given)) return false;
  // Stored as the editor stores what is typed: "." decimals, no grouping.
  text = std::move(rulesText);
  return true;
}

// The length of this system's separator at the start of `rest`, or 0 when neither stands there.
std::size_t ReturnFileValues::ownSeparatorAt(std::string_view rest) const {
  for (const std::string* sep : {&e_.groupSep(), &e_.decimalSep()})
    if (!sep->empty() && rest.starts_with(*sep)) return sep->size();
  return 0;
}

// Rewrites the file's separators as this system's. With "." grouping and "," decimals in the file
// and the reverse here, "1.234,50" becomes "1,234.50". Replacing one separator throughout and then
// the other would give "1,234,50" and then "1.234.50".
std::string ReturnFileValues::localAmount(std::string_view text) const {
  // One pass, so a separator put in is never taken for one of the file's.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    if (!fileGroupSep_.empty() && rest.starts_with(fileGroupSep_)) {
      out += e_.groupSep();
      i += fileGroupSep_.size();
    } else if (!fileDecimalSep_.empty() && rest.starts_with(fileDecimalSep_)) {
      out += e_.decimalSep();
      i += fileDecimalSep_.size();
    } else if (const std::size_t mark = ownSeparatorAt(rest)) {
      // A mark that is none of the file's separators but one of this
      // system's ("52,000.50" in a file that groups nothing) is no number
      // in the file; here it would read as grouping.
      out += "\xEF\xBF\xBD";  // U+FFFD
      i += mark;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// A field that is missing and one that is stored empty look the same here; heldValue tells them
// apart.
std::string ReturnFileValues::value(std::string_view field, std::string_view form, int copy, int ret,
                                    std::string_view typeForm, std::string_view typeField) const {
  return heldValue(field, form, copy, ret, typeForm, typeField).value_or(std::string());
}

// Nothing comes back when the file lacks the field or a name contains a quote. Otherwise only
// amounts are converted, and other texts are returned exactly as stored.
std::optional<std::string> ReturnFileValues::heldValue(std::string_view field, std::string_view form, int copy,
                                                       int ret, std::string_view typeForm,
                                                       std::string_view typeField) const {
  if (!safeName(field) || !safeName(form)) return std::nullopt;
  const std::optional<std::string> stored = q_.fieldText(field, form, copy, ret);
  if (!stored) return std::nullopt;
  if (!convSep_) return *stored;
  std::string_view tf = form, tfield = field;
  // Lets the caller have the type judged by another form or field than the one read. typeField
  // counts only together with typeForm.
  if (!typeForm.empty()) {
    tf = typeForm;
    if (!typeField.empty()) tfield = typeField;
  }
  // This year's type decides; a field it does not know is judged by its text,
  // so a name, a SIN or a date is never taken for an amount.
  bool amount;
  if (const FieldData* type = e_.findField(tfield, tf, 0, e_.currTaxpayer))
    amount = type->fieldType == FT_MONEY || type->fieldType == FT_NUMBER || type->fieldType == FT_PERCENT;
  else
    amount = looksLikeAmount(*stored, fileDecimalSep_, fileGroupSep_);
  if (!amount) return *stored;
  std::string shown = localAmount(*stored);
  // Remembers the file's own spelling for asStored. If two stored texts convert to the same shown
  // text, the first one stays.
  if (shown != *stored) stored_.try_emplace(shown, *stored);
  return shown;
}

// The way back from a converted amount to the text in the file. A text that heldValue did not
// change is returned as it is.
std::string ReturnFileValues::asStored(const std::string& shown) const {
  const auto it = stored_.find(shown);
  return it == stored_.end() ? shown : it->second;
}

// A name with a quote in it is answered as a form the file does not have; the lookups below do the
// same.
int ReturnFileValues::formDataCount(std::string_view form, int ret) const {
  if (!safeName(form)) return 0;
  return q_.formDataCount(form, ret);
}

std::vector<int> ReturnFileValues::copyPlaces(std::string_view form, int ret) const {
  if (!safeName(form)) return {};
  return q_.copyPlaces(form, ret);
}

std::vector<int> ReturnFileValues::copiesPastPlaces(std::string_view form, int ret) const {
  if (!safeName(form)) return {};
  return q_.copiesPastPlaces(form, ret);
}

std::string ReturnFileValues::heldElement(std::string_view field, std::string_view form, int copy, int ret) const {
  if (!safeName(field) || !safeName(form)) return {};
  return q_.heldElement(field, form, copy, ret);
}

std::optional<std::string> ReturnFileValues::givenAgain(std::string_view field, std::string_view form, int copy,
                                                        int ret) const {
  if (!safeName(field) || !safeName(form)) return std::nullopt;
  return q_.givenAgain(field, form, copy, ret);
}

// Grouping has to go before the decimal mark is changed. With "." grouping and "," decimals,
// "1.234,50" becomes "1234,50" and then 1234.5; in the other order the new "." would be removed as
// grouping.
double ReturnFileValues::cDbl(std::string_view text) const {
  std::string s = removeAll(text, e_.groupSep());
  // The numbers are read with "." as the decimal mark.
  if (e_.decimalSep() != ".") s = replaceAll(s, e_.decimalSep(), ".");
  return leadingNumber(s);
}

// A missing or empty field counts as 0. "$" is taken out first because the number is read from the
// start of the text, and the result is rounded to cents.
double ReturnFileValues::amount(std::string_view field, std::string_view form, int copy, int ret) const {
  const std::string s = removeAll(value(field, form, copy, ret), "$");
  if (s.empty()) return 0;
  return roundHalfAway(cDbl(s), 2);
}

int ReturnFileValues::returnCount() const { return q_.count("//file/return"); }

// ---------------------------------------------------------------- rows

bool hasExtension(std::string_view fileName, std::string_view extension) {
  // Only what follows the last dot counts, and `extension` comes without a dot. ASCII case is
  // ignored: "a.x17" has the extension "X17", "a.X17.bak" does not.
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = fileName.substr(dot + 1);
  if (ext.size() != extension.size()) return false;
  for (std::size_t i = 0; i < ext.size(); ++i) {
    char c = ext[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    char d = extension[i];
    if (d >= 'a' && d <= 'z') d = static_cast<char>(d - 'a' + 'A');
    if (c != d) return false;
  }
  return true;
}

// Gives local time as "yy-MM-dd HH:mm:ss", or an empty text when the time cannot be read.
// getArrayIndex compares it with the cached text letter for letter, so a change of format makes
// all cached rows stale.
std::string fileModifiedText(const std::string& path) {
  std::error_code ec;
  const auto ft = fs::last_write_time(path, ec);
  if (ec) return {};
  const auto sys = std::chrono::file_clock::to_sys(ft);
  const std::time_t tt =
      std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys));
  std::tm tm{};
  localtime_r(&tt, &tm);
  // The calendar year: a week-based year would name the next year in late December.
  return formatPadded((tm.tm_year + 1900) % 100, 2) + "-" + formatPadded(tm.tm_mon + 1, 2) + "-" +
         formatPadded(tm.tm_mday, 2) + " " + formatPadded(tm.tm_hour, 2) + ":" + formatPadded(tm.tm_min, 2) + ":" +
         formatPadded(tm.tm_sec, 2);
}

namespace {

constexpr std::pair<Member, const char*> kReplies[] = {
    {&ReturnAttr::T1013, "T1013XML"}, {&ReturnAttr::Efile, "EFileXML"}, {&ReturnAttr::T1135, "T1135XML"},
    {&ReturnAttr::AFR, "AFRXML"},     {&ReturnAttr::ENOA, "ENOAXML"},   {&ReturnAttr::PAD, "PADXML"},
};

// "yyyy-MM-dd HH:mm:ss" -> "yy/MM/dd".
std::string replyDate(const std::string& stamp) {
  // substr throws when its start lies past the end, so short stamps are turned away first.
  // "2024-03-05 10:11:12" gives "24-03-05" and then "24/03/05".
  if (stamp.size() < 3) return {};
  return replaceAll(stamp.substr(2, 8), "-", "/");
}

bool isProvinceCode(std::string_view p) {
  return p.size() == 2 && p[0] >= 'A' && p[0] <= 'Z' && p[1] >= 'A' && p[1] <= 'Z';
}

// Fills in what the file itself says about return r, counted from 1. File name, time, size and the
// joint mark are left to readReturnRows.
ReturnAttr makeRow(Engine& e, const ReturnFileValues& v, int r, const std::string& province) {
  ReturnFileQuery& q = v.query();
  const std::string ret = "//file/return[" + std::to_string(r) + "]";
  ReturnAttr row;
  row.SIN = v.value("SIN", "ID", 1, r);
  row.firstName = v.value("first_name", "ID", 1, r);
  row.lastName = v.value("last_name", "ID", 1, r);
  for (const auto& [member, element] : kReplies) {
    const auto stamp = q.attribute(ret + "/efileResults/" + element, "timeStamp");
    row.*member = stamp ? replyDate(*stamp) : std::string();
  }
  // A stored reply takes precedence even when it has no time stamp, in which case the column is
  // empty. The field in "ID" is asked only when there is no reply at all.
  if (q.count(ret + "/efileResults/ReFileXML") > 0)
    row.ReFile = replyDate(q.attribute(ret + "/efileResults/ReFileXML", "timeStamp").value_or(""));
  else
    row.ReFile = v.value("ReFile", "ID", 1, r);
  row.DCN = v.value("doc_control_num", "T183", 1, r);
  row.attachment = q.count(ret + "/attachments/attachment") > 0 ? "@" : "";
  row.DOB_year = v.value("DOB_year", "ID", 1, r);
  row.DOB_month = v.value("DOB_month", "ID", 1, r);
  row.DOB_day = v.value("DOB_day", "ID", 1, r);
  row.netIncome = v.value("line236", "T1", 1, r);
  row.taxableIncome = v.value("line260", "T1", 1, r);
  row.line318_dependent = v.value("line318_dependent", "S1", 1, r);
  // Only a province with its own tax form has the provincial transfer amount.
  const std::string provForm = province + "428";
  // The province is text from the file, so it must look like a code, and the form built from it
  // must exist here, before it is used for a lookup.
  if (isProvinceCode(province) && province != "QC" && e.tp(0).form(provForm))
    row.line5848_dependent = v.value("line5848_dependent", provForm, 1, r);
  else
    row.line5848_dependent = "0";
  row.parent1_SIN = v.value("parent1_SIN", "ID", 1, r);
  row.parent2_SIN = v.value("parent2_SIN", "ID", 1, r);
  return row;
}

}  // namespace

// Gives no rows for a file that cannot be opened, one for a single return and two for a couple. A
// third return in the file is not listed.
std::vector<ReturnAttr> readReturnRows(Engine& e, const std::string& path, const std::string& fileName,
                                       const std::string& size, const std::string& modified) {
  std::vector<ReturnAttr> rows;
  const auto q = openReturnFileQuery(e, path);
  if (!q) return rows;
  const ReturnFileValues v(e, *q);
  // Taken from the first return and used for both rows.
  const std::string province = v.value("dec31_province", "ID", 1, 1);
  const bool joint = q->count("//file/return[2]") > 0;
  for (int r = 1; r <= (joint ? 2 : 1); ++r) {
    ReturnAttr row = makeRow(e, v, r, province);
    row.fileName = fileName;
    row.modified = modified;
    row.size = size;
    // "1" and "2" mark a couple's rows, which stand next to each other in that order.
    // getArrayIndex and load rely on this when they take the pair from the cache.
    row.joint = joint ? std::to_string(r) : "";
    rows.push_back(std::move(row));
  }
  return rows;
}

// ---------------------------------------------------------------- the dialogs

std::string returnListCell(const ReturnAttr& row, std::string_view id) {
  // Names are compared exactly, case included, which is why both spellings of the ReFile column
  // are listed. An unknown name gives an empty cell.
  static constexpr std::pair<std::string_view, Member> kColumnsShown[] = {
      {"SIN", &ReturnAttr::SIN},
      {"First Name", &ReturnAttr::firstName},
      {"Last Name", &ReturnAttr::lastName},
      {"File Name", &ReturnAttr::fileName},
      {"Modified", &ReturnAttr::modified},
      {"Jt", &ReturnAttr::joint},
      {"T1013", &ReturnAttr::T1013},
      {"Efile", &ReturnAttr::Efile},
      {"T1135", &ReturnAttr::T1135},
      {"PAD", &ReturnAttr::PAD},
      {"AFR", &ReturnAttr::AFR},
      {"ExpNOA", &ReturnAttr::ENOA},
      {"ReFILE", &ReturnAttr::ReFile},
      {"ReFile", &ReturnAttr::ReFile},
      {"Atts.", &ReturnAttr::attachment},
      {"DCN", &ReturnAttr::DCN},
  };
  for (const auto& [name, member] : kColumnsShown)
    if (name == id) return row.*member;
  return {};
}

namespace {
// Changes only a to z, so the bytes of accented letters in UTF-8 stay as they are, and a search
// still distinguishes their case.
std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}
}  // namespace

// A row must match each box that is filled in, anywhere within the column. Dashes in the SIN don't
// count, so "123-4" finds "123456789".
bool matchesSearch(const ReturnAttr& row, const ReturnSearch& boxes) {
  auto contains = [](const std::string& field, const std::string& box) {
    return box.empty() || field.find(box) != std::string::npos;
  };
  return contains(removeAll(row.SIN, "-"), removeAll(boxes.SIN, "-")) &&
         contains(upperAscii(row.firstName), upperAscii(boxes.firstName)) &&
         contains(upperAscii(row.lastName), upperAscii(boxes.lastName)) &&
         contains(upperAscii(row.fileName), upperAscii(boxes.fileName)) &&
         contains(upperAscii(row.DCN), upperAscii(boxes.DCN));
}

// ---------------------------------------------------------------- the cache

std::string cacheTextToUtf8(const std::string& bytes) {
  // The mark at the start decides: a UTF-8 mark is cut off, a UTF-16 mark of either byte order
  // leads to conversion, and text without a mark is passed on unchanged.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return bytes.substr(3);
  if (bytes.size() < 2 || !((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF))) return bytes;
  const bool little = b(0) == 0xFF;
  std::string out;
  // Starts behind the mark and takes two bytes at a time; a single byte left at the end is
  // ignored.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    char32_t unit = little ? (b(i) | (b(i + 1) << 8)) : ((b(i) << 8) | b(i + 1));
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low = little ? (b(i + 2) | (b(i + 3) << 8)) : ((b(i + 2) << 8) | b(i + 3));
      // Two halves make one character: D83D and DE00 give 10000 + F400 + 200 = 1F600, all in hex.
      // The extra step keeps the second half from being read again. A first half without its
      // partner goes on by itself.
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    appendUtf8(out, unit);
  }
  return out;
}

ReturnList::ReturnList(Engine& e, std::string extension, std::string statusText)
    : e_(e), extension_(std::move(extension)), statusText_(std::move(statusText)) {}

// A cache that cannot be opened leaves no cached rows, and load then parses each file.
void ReturnList::readCache(const std::string& path) {
  cached_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string text = cacheTextToUtf8(ss.str());
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    // The last line may lack its line end. start then moves past the end of the text, which
    // finishes the loop.
    if (end == std::string::npos) end = text.size();
    const std::string_view piece(text.data() + start, end - start);
    start = end + 2;
    if (piece.empty()) continue;
    auto row = ReturnAttr::fromCacheLine(piece);
    // A damaged line ends the use of the cache: later files are parsed again.
    if (!row) break;
    cached_.push_back(std::move(*row));
  }
}

// Writes the rows of the current list, so files that have left the folder drop out of the cache,
// and a couple's two rows stay together.
void ReturnList::writeCache(const std::string& path) const {
  std::string text;
  for (const ReturnAttr& row : rows_) {
    text += row.cacheLine();
    text += "\r\n";
  }
  // A reader never sees half a cache; a failed write is not reported (the
  // next load parses the folder again).
  files::writeFileAtomically(path, text);
}

// Finds the cached row that still describes the file, or gives -1 when the file must be parsed.
// Name, size and time all have to agree. A spouse's row is never returned by itself; it is reached
// through the row before it.
int ReturnList::getArrayIndex(const std::string& fileName) const {
  const std::string path = folder_ + "/" + fileName;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) return -1;
  const std::string modified = fileModifiedText(path);
  for (std::size_t i = 0; i < cached_.size(); ++i) {
    const ReturnAttr& row = cached_[i];
    if (row.fileName != fileName || row.joint == "2") continue;
    // A row without a size is never reused. load stores one when the size could not be read, so
    // such a file is parsed again next time.
    if (row.size.empty() || leadingNumber(row.size) != static_cast<double>(size) || row.modified != modified) continue;
    if (row.joint == "1") {
      // A couple's row counts only with its spouse's row right after it.
      const bool spouse = i + 1 < cached_.size() && cached_[i + 1].fileName == fileName && cached_[i + 1].joint == "2";
      if (!spouse) continue;
    } else if (!row.joint.empty()) {
      continue;
    }
    return static_cast<int>(i);
  }
  return -1;
}

// Counts each file sent to the parser since load began, even one that gives no rows. folder_ must
// be set by then.
void ReturnList::setReturnList(const std::string& fileName, const std::string& size, const std::string& modified) {
  ++parsed_;
  for (ReturnAttr& row : readReturnRows(e_, folder_ + "/" + fileName, fileName, size, modified))
    rows_.push_back(std::move(row));
}

// Rebuilds the list for one folder. The cached rows are read before the files are looked at, and
// the cache is written only once the list is complete, because it is made from that list.
void ReturnList::load(const std::string& folder) {
  e_.info(statusText_);
  folder_ = folder;
  parsed_ = 0;
  const std::string cachePath = folder + "/" + kCacheName;
  std::error_code ec;
  if (!fs::exists(cachePath, ec)) files::writeFileAtomically(cachePath, "");
  readCache(cachePath);

  rows_.clear();
  std::vector<std::string> names;
  // Uses the forms that report errors through `ec` instead of throwing; an error ends the walk
  // with the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    if (!hasExtension(name, extension_)) continue;
    names.push_back(name);
  }
  // Listed by name, as the desktop's file system lists a folder.
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    const int i = getArrayIndex(name);
    if (i >= 0) {
      rows_.push_back(cached_[static_cast<std::size_t>(i)]);
      // A joint mark here means getArrayIndex has already found the spouse's row at i + 1, so that
      // index exists.
      if (!cached_[static_cast<std::size_t>(i)].joint.empty())
        rows_.push_back(cached_[static_cast<std::size_t>(i) + 1]);
      continue;
    }
    const std::string path = folder + "/" + name;
    std::error_code sizeEc;
    const auto size = fs::file_size(path, sizeEc);
    // Size and time are taken before the file is parsed. If it changes in the meantime, the row
    // keeps the earlier values and the next load no longer accepts it.
    setReturnList(name, sizeEc ? std::string() : std::to_string(size), fileModifiedText(path));
  }
  writeCache(cachePath);
  e_.info("");
}

}  // namespace qbl
