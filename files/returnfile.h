// The ".X17" return file read back into both returns and the returns settled
// afterwards; the starting values and hooks both directions share. Writing
// is in files/returnwriter.h.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/returnwriter.h"

namespace qbl {
class CarryForward;
class Engine;
class FieldData;
class FormBase;
class FormData;
}  // namespace qbl

namespace qbl::files {

// ---- reading

struct ReadOptions {
  // Called after each stored value with the count so far and the total.
  std::function<void(int done, int total)> progress;
  // Takes back the carried copies each return kept in the file.
  CarryForward* carryForward = nullptr;
};

struct ReadResult {
  bool ok = false;         // false: the file did not parse or validate (alert shown), nothing read
  int maritalStatus = 0;   // rebuilt from the second return's boxes
  std::string taxpayerTitle;  // the taxpayer pop-up's items after the open
  std::string spouseTitle;
  // Copies past a form's limit that were not read, by form name. The return
  // is then not the whole file: it is left unsaved and an alert says so.
  std::map<std::string, int> copiesLeftOut;
  // Amounts the editor would refuse (no number, or one no field can hold:
  // 1e400, 17 digits), left empty: "T4 (1) box14", with " of the spouse's
  // return" for the second return. The return is then not the whole file
  // either.
  std::vector<std::string> unreadAmounts;
  // Dates and codes the editor would refuse ("nan" as a year), left empty.
  std::vector<std::string> unreadValues;
  // Texts longer than a field takes, cut to the limit.
  std::vector<std::string> cutTexts;
  // Attachments left out: their names would lead out of the attachments
  // folder ("../notes.pdf"), as the alert quotes them.
  std::vector<std::string> droppedAttachments;
  // Forms left out with what they held: names no form of this edition has
  // ("\"ZZ999\""), and child forms ("MOTOR") standing apart from the copy
  // they belong to; " of the spouse's return" for the second return.
  std::vector<std::string> unknownForms;
  std::vector<std::string> strayChildForms;
  // Parts of copies left out, each as the alert names it: a field given
  // again in its copy (the first is read), with the text left out; a field
  // its form does not have; an entry of a field that takes only entries,
  // stored as computed or preset; a child copy that could not be coupled
  // to its parent copy.
  std::vector<std::string> fieldsGivenTwice;
  std::vector<std::string> unknownFields;
  std::vector<std::string> entriesNotMarked;
  std::vector<std::string> uncoupledChildren;
  // Links from copies of last year's return to the copies they were carried
  // into ("carriedCopies") that name no copy the file's copies were read
  // into, as the file gives them ("\"T2125#3=T2125:7\"").
  std::vector<std::string> carriedLinksLeftOut;
  // Marks of what the carry-forward left in the carried copies' fields that
  // do not read as marks, as the file gives them.
  std::vector<std::string> carriedMarksLeftOut;
  // Entered amounts the file holds above what their forms allow, lowered to
  // it once the file was in, each as its note words it: the return is then
  // not the file either.
  std::vector<std::string> loweredAmounts;
  // Amounts used the file gives that its entries don't (on a field no limit
  // holds, above the entry, not what the limit leaves, no amount at all),
  // never used: "Employment income (T4 (1)): the file's amount used 1,000.00
  // was not taken; 40,000.00 is used."
  std::vector<std::string> usedNotTaken;
  // Whether the returns hold all the file holds.
  bool whole() const {
    return copiesLeftOut.empty() && unreadAmounts.empty() && unreadValues.empty() && cutTexts.empty() &&
           droppedAttachments.empty() && unknownForms.empty() && strayChildForms.empty() &&
           fieldsGivenTwice.empty() && unknownFields.empty() && entriesNotMarked.empty() &&
           uncoupledChildren.empty() && carriedLinksLeftOut.empty() && carriedMarksLeftOut.empty() &&
           loweredAmounts.empty() && usedNotTaken.empty();
  }
};

// loadXML: reads the file into both returns (emptied by the caller) and
// settles them. A file that fails leaves the returns untouched.
ReadResult loadXML(Engine& e, const std::string& path, const ReadOptions& options = {});
// The same for a document already in memory; `name` stands for it in alerts.
ReadResult loadXMLFromBytes(Engine& e, std::string_view bytes, const std::string& name,
                            const ReadOptions& options = {});
// What an open left out of its file, as its alert names it: copies past a
// form's limit, amounts, dates and codes left empty, texts cut, forms left
// out ("" for a whole file). The question before that file is replaced names it again.
std::string leftOutText(const ReadResult& r, const Engine& e);

// A credits form ("ON479") of another jurisdiction than the return's own,
// one it allocates income to under "MJ": an open switches it on, unless the
// file says whether it is in use.
bool openSwitchesOn(const Engine& e, int ret, const FormBase& form);

// ---- starting values

// Whether a field the form gives a starting value still holds it (true for
// any other field).
bool atStartingValue(const Engine& e, const FieldData& f);

// Makes the engine write its ReFILE deletion notes with xmlByFormData.
void installReturnFileHooks(Engine& e);

// The return pop-up's title of return `ret` (entry ret + 1): first_name, a
// blank and last_name of its "ID", untrimmed; "Taxpayer 1" or "Taxpayer 2"
// when that is blank; the spouse's entry of a single return reads
// "Add spouse return".
std::string returnTitle(const Engine& e, int ret);

}  // namespace qbl::files
