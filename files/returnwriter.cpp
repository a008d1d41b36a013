// Writing the return file: the template's document filled from both returns,
// saved atomically beside the old file; and a form copy as XML text.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/characters.h"
#include "engine/engine.h"
#include "engine/enteredlimit.h"
#include "engine/fieldstore.h"
#include "engine/formdata.h"
#include "engine/numtext.h"
#include "engine/preparer.h"
#include "files/carryforward.h"
#include "files/incompletefile.h"
#include "files/ownermode.h"
#include "files/replyroom.h"  // sizeInWords
#include "files/returnfile.h"
#include "files/xmlutil.h"

namespace qbl::files {

namespace {

// "1" computed, "2" the form's starting value, "0" entered. A spouse field of
// a single return is keyed by hand, so it counts as entered; so does a
// starting value the preparer changed, which must come back with the file,
// and an amount typed over a computed one (older readers skip it and compute).
const char* storedType(const Engine& e, const FieldData& f, bool spouseException) {
  if (f.isComputed()) {
    if (f.typedOver && !f.spouse_field) return "0";
    return spouseException && f.spouse_field && e.taxpayerNumber == 1 ? "0" : "1";
  }
  return f.valueType == 2 && atStartingValue(e, f) ? "2" : "0";
}

// A field's text as stored: at most kMaxFieldText bytes, cut between characters.
std::string_view storedText(std::string_view text) { return byteCut(text, kMaxFieldText); }

void appendField(xmlNode* parent, const Engine& e, const FieldData& f, std::string_view text, bool spouseException) {
  xmlNode* el = appendElement(parent, "field");
  appendText(el, storedText(text));
  setAttribute(el, "name", f.fieldName);
  setAttribute(el, "type", storedType(e, f, spouseException));
  // A held amount keeps its entry as its text, and the amount used beside
  // it: an open that holds it at the same amount has nothing to name.
  if (f.held())
    setAttribute(el, "used", f.dispValue.empty() ? replaceAll(std::string_view(f.value), ".", e.decimalSep())
                                                 : std::string(f.dispValue));
}

bool isChildForm(const FormBase& f) { return f.formType == "C" || f.isChildType(); }


// The temporary file of a save: hidden, so no return list takes it for a return.
constexpr std::string_view kSavePrefix = ".qbl-save-";
constexpr int kSaveSuffix = 6;  // the characters mkostemp puts in place of "XXXXXX"
// A save in progress holds a lock on its file and writes it within seconds;
// one untouched for this long and unlocked was left by a save that died.
constexpr time_t kStaleSeconds = 10 * 60;

bool isSaveFileName(std::string_view name) {
  if (!name.starts_with(kSavePrefix) || name.size() != kSavePrefix.size() + kSaveSuffix) return false;
  for (const char c : name.substr(kSavePrefix.size()))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Removes what saves into the folder that were killed midway left behind:
// only regular files of our own name pattern and owner, old, and not locked
// by a save still writing them.
void removeStaleSaveFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!isSaveFileName(name)) continue;
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || now - st.st_mtime < kStaleSeconds) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    struct stat again {};
    // Still the same file under that name once we hold its lock.
    if (::fstat(fd, &held) == 0 && held.st_ino == st.st_ino && held.st_dev == st.st_dev &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, entry->d_name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_ino == held.st_ino &&
        again.st_dev == held.st_dev)
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

class Writer {
 public:
  Writer(Engine& e, CarryForward* carryForward, bool asPriorEdition)
      : e_(e), carryForward_(carryForward), asPriorEdition_(asPriorEdition) {}

  void fillReturn(xmlNode* ret, int r) {
    const Taxpayer& t = e_.tp(r);
    if (carryForward_) carriedKeys_[static_cast<std::size_t>(r)] = carryForward_->carried(r).keysByCopy();
    xmlNode* replies = appendElement(ret, "efileResults");
    for (const ServiceReply& s : kServiceReplies) {
      if ((t.*s.text).empty()) continue;
      xmlNode* el = appendElement(replies, s.element);
      appendReply(el, t.*s.text);
      setAttribute(el, "timeStamp", t.*s.stamp);
    }
    xmlNode* attachments = appendElement(ret, "attachments");
    for (const AttachmentAttr& a : t.attachments) {
      xmlNode* el = appendElement(attachments, "attachment");
      setAttribute(el, "fileName", a.fileName);
      setAttribute(el, "modified", a.modified);
      setAttribute(el, "origFileName", a.origFileName);
    }
    xmlNode* flags = appendElement(ret, "interviewFlag");
    writeFlags(flags, t.interviewFlagsTree, 3);
    xmlNode* pages = appendElement(ret, "interviewPage");
    writePages(pages, t.interviewPages, 4);
    for (const auto& f : t.allForms) writeForm(ret, *f, r);
  }

 private:
  Engine& e_;
  CarryForward* carryForward_;
  bool asPriorEdition_;
  // The carried copies of each return, with the keys of last year's copies.
  std::array<std::map<const FormData*, std::string>, 2> carriedKeys_;

  // What a copy holds: its values, and its starting values emptied (an empty
  // entry, or the open would give the new copy its starting value again).
  bool keptInFile(const FieldData& f) const {
    return !f.dispValue.empty() || f.held() || (!asPriorEdition_ && (typedZero(f) || f.hasStartingValue()));
  }

  // A typed 0 shows blank, yet it is the preparer's entry: over a result the
  // open must not give the rule's amount back, and in a slip's box it counts
  // as the box filled (a T3's box 21 of 0 is filed as such). Only amounts:
  // a date part the program sets to 0 is no entry.
  static bool typedZero(const FieldData& f) {
    if (f.value.empty() || f.spouse_field || !keepsResultMillionths(f.fieldType)) return false;
    return f.isComputed() ? f.typedOver : f.valueType != 2;
  }

  // The text a field is kept by: its display, or a typed 0's value with the
  // display's decimal separator, which the file declares ("0,00" where ","
  // is the decimal mark: "0.00" would not read there).
  std::string keptText(const FieldData& f) const {
    if (f.held()) return heldEntryShown(f);
    if (!f.dispValue.empty() || !typedZero(f)) return f.dispValue;
    return replaceAll(std::string_view(f.value), ".", e_.decimalSep());
  }

  void writeFlags(xmlNode* parent, const InterviewFlags& node, int depth) {
    if (depth == 0) return;
    for (const auto& c : node.children) {
      if (c->flag || c->disabled) {
        xmlNode* el = appendElement(parent, "flag");
        setAttribute(el, "name", c->flagName);
        setAttribute(el, "set", c->flag ? "-1" : "0");
        setAttribute(el, "disabled", c->disabled ? "-1" : "0");
      }
      writeFlags(parent, *c, depth - 1);
    }
  }

  void writePages(xmlNode* parent, const InterviewPages& node, int depth) {
    if (depth == 0) return;
    for (const auto& c : node.children) {
      if (c->showed) {
        xmlNode* el = appendElement(parent, "page");
        setAttribute(el, "name", c->pageName);
        setAttribute(el, "showed", "-1");
      }
      writePages(parent, *c, depth - 1);
    }
  }

  // Something the file keeps as entered: typed, a typed 0, an emptied or
  // changed starting value. What the form gave itself at start-up (a claim
  // its starting values make) is no entry: an open gives it again. Not so
  // what the settings or the run gave (T183's number is drawn per run).
  bool holdsTypedEntry(const FormBase& f) const {
    const bool fromSettings = std::ranges::find(efile::kFormsStartingFromSettings, std::string_view(f.formName)) !=
                              std::end(efile::kFormsStartingFromSettings);
    for (const FormData* c : f.formDatas)
      for (const FieldData* fd : c->fieldDatas)
        if (keptInFile(*fd) && std::string_view(storedType(e_, *fd, true)) == "0" &&
            (fromSettings || !e_.holdsStartUpValue(*fd)))
          return true;
    return false;
  }

  static bool holdsEntry(const FormBase& f) {
    for (const FormData* c : f.formDatas)
      for (const FieldData* fd : c->fieldDatas)
        if ((!fd->dispValue.empty() && !fd->isComputed()) || (fd->typedOver && !fd->value.empty())) return true;
    return false;
  }

  void writeForm(xmlNode* ret, const FormBase& f, int r) {
    xmlNode* formEl = nullptr;
    auto formElement = [&] {
      if (!formEl) {
        formEl = appendElement(ret, "form");
        setAttribute(formEl, "name", f.formName);
      }
      return formEl;
    };
    if (!f.delFormData4ReFile.empty()) setAttribute(formElement(), "delFormData4ReFile", f.delFormData4ReFile);
    if (!f.spouse_delFormData4ReFile.empty())
      setAttribute(formElement(), "spouse_delFormData4ReFile", f.spouse_delFormData4ReFile);
    if (isChildForm(f)) return;  // written inside their parent copies
    const bool writtenAnyway = f.formName == "CARRY" || f.formName == "T1A";
    const bool inUse = e_.formVisible(r, f.formName);
    // A form not in use is kept with what was typed in it, to reopen with it
    // switched off: one opened by hand that the province or an allocation
    // switched off, and one computed aside (a jurisdiction's schedule its
    // credits read under an allocation), whose entries count in the figures.
    // So is a credits form an open would switch on by the allocation alone.
    // One never built holds nothing typed.
    const bool built = !f.internalField;
    // A twin once built keeps computing aside, entries or not: the open
    // builds it again, so its figures do not depend on its having been in use.
    const bool builtTwin = built && f.isTwin() && e_.computedAside(f);
    const bool aside = !inUse && !writtenAnyway &&
                       ((built && ((e_.computedAside(f) && holdsEntry(f)) || holdsTypedEntry(f))) || builtTwin ||
                        openSwitchesOn(e_, r, f));
    if (!inUse && !writtenAnyway && !aside) return;
    // Written in use or not: the file says which, or an open could not tell
    // a form switched on from one holding values for next year.
    // So is a resident form of another jurisdiction than the return's in use:
    // the open would follow the province and leave it off.
    const std::string province = e_.getText("dec31_province_internal", "ID", 0, r);
    const bool byHand = inUse && f.residentProvincial() && (province.empty() || !f.formName.starts_with(province));
    if (writtenAnyway || aside || byHand) setAttribute(formElement(), "inUse", inUse ? "Y" : "N");
    // Out of use and never built: the flag alone, or the open would build it
    // and give it starting values the running program never gave it.
    if (aside && !built) return;

    for (int j = 0; j < f.copyCount(); ++j) {
      const FormData& c = *f.copy(j);
      xmlNode* copyEl = nullptr;
      auto copyElement = [&] {
        if (!copyEl) copyEl = makeCopyElement(formElement(), c, j, r);
        return copyEl;
      };
      // A copy changed since filing is kept for its notes, even when emptied;
      // the first copy of a form switched on, so that it opens switched on
      // even with nothing typed in it, and of a twin kept built.
      const bool first = j == 0 && (optionalFormOn(f, r) || builtTwin);
      if (!c.fields4ReFile.empty() || !c.spouse_fields4ReFile.empty() || first) copyElement();
      for (const FieldData* fd : c.fieldDatas)
        if (keptInFile(*fd)) appendField(copyElement(), e_, *fd, keptText(*fd), true);
      // Coupled child copies live inside their parent's entry, which is made
      // for them even when the parent holds no value of its own.
      xmlNode* childForm = nullptr;
      for (std::size_t s = 0; s < c.childForms.size(); ++s) {
        const FormData* k = c.childForms[s];
        if (!k || k->parent->indexOf(k) < 0) continue;
        if (!childForm) {
          childForm = appendElement(copyElement(), "form");
          setAttribute(childForm, "name", "child");
        }
        xmlNode* kEl = appendElement(childForm, "formData");
        setAttribute(kEl, "index", std::to_string(s + 1));
        for (const FieldData* fd : k->fieldDatas)
          if (keptInFile(*fd)) appendField(kEl, e_, *fd, keptText(*fd), false);
      }
    }
  }

  // An optional form of the list switched on (by the preparer, or a step
  // such as the carry-forward on their behalf).
  bool optionalFormOn(const FormBase& f, int r) const {
    const formlist& list = e_.tp(r).formList;
    const int i = list.find(f.formName);
    if (i < 0 || !list.getFormUsed(i)) return false;
    // Provincial forms follow the province when the file is read.
    return list.getFormType(i) == "N";
  }

  xmlNode* makeCopyElement(xmlNode* formEl, const FormData& c, int j, int r) {
    xmlNode* el = appendElement(formEl, "formData");
    setAttribute(el, "index", std::to_string(j + 1));
    if (r == 1 && c.spouseForm) {
      const int at = c.spouseForm->parent->indexOf(c.spouseForm);
      if (at >= 0) setAttribute(el, "spouseForm", std::to_string(at + 1));
    }
    if (c.add4ReFile) setAttribute(el, "add4ReFile", "Y");
    if (c.spouse_add4ReFile) setAttribute(el, "spouse_add4ReFile", "Y");
    if (!c.fields4ReFile.empty()) setAttribute(el, "fields4ReFile", c.fields4ReFile);
    if (!c.spouse_fields4ReFile.empty()) setAttribute(el, "spouse_fields4ReFile", c.spouse_fields4ReFile);
    // A carried copy keeps last year's copy it came from and the marks of
    // what was carried into it: they grow with the copies, as the file does.
    if (const auto key = carriedKeys_[static_cast<std::size_t>(r)].find(&c);
        key != carriedKeys_[static_cast<std::size_t>(r)].end()) {
      setAttribute(el, "carriedFrom", key->second);
      const std::string marks = carryForward_->carried(r).marksTextOf(key->second);
      if (!marks.empty()) setAttribute(el, "carriedEntries", marks);
    }
    return el;
  }
};

}  // namespace

namespace {

// Counts what a node takes in the file without writing it anywhere.
int countBytes(void* context, const char*, int len) {
  *static_cast<std::size_t*>(context) += static_cast<std::size_t>(len);
  return len;
}

std::size_t nodeBytes(xmlDoc* doc, xmlNode* node) {
  std::size_t bytes = 0;
  xmlOutputBufferPtr out = xmlOutputBufferCreateIO(countBytes, nullptr, &bytes, nullptr);
  if (!out) return 0;
  xmlNodeDumpOutput(out, doc, node, 0, 0, nullptr);
  xmlOutputBufferClose(out);
  return bytes;
}

std::string returnInWords(const Engine& e, int r) {
  return e.taxpayerNumber == 2 ? (r == 0 ? "the taxpayer's return" : "the spouse's return") : "the return";
}

// Why the document would not read back: an attribute past the most the
// reader takes, named with its place; else the document type.
std::string notReadBack(const Engine& e, xmlDoc* doc) {
  const xmlNode* root = xmlDocGetRootElement(doc);
  int r = 0;
  for (const xmlNode* ret = root ? root->children : nullptr; ret; ret = ret->next, ++r) {
    if (ret->type != XML_ELEMENT_NODE) continue;
    const xmlAttr* a = overlongAttribute(ret);
    if (!a) continue;
    const xmlNode* n = a->parent;
    const std::string_view attr = reinterpret_cast<const char*>(a->name);
    const std::string value = attributeOr(n, attr.data());
    std::string place = returnInWords(e, r);
    for (const xmlNode* up = n; up && up != ret; up = up->parent)
      if (named(up, "form") && attribute(up, "name") && *attribute(up, "name") != "child") {
        place = "form " + *attribute(up, "name") + " of " + place;
        break;
      }
    return "Its \"" + std::string(attr) + "\" of " + place + " would hold " + groupedCount(value.size()) +
           " bytes, more than the " + groupedCount(kMaxFieldText) +
           " bytes an attribute of a return file may hold. Nothing was written.";
  }
  return "The return does not match the return file's document type (" + templatePath(e) +
         "). Nothing was written.";
}

// The return document; nothing, with the reason in `why`, when the template
// cannot be read or the document would not read back.
XmlDocPtr returnDocument(Engine& e, CarryForward* carryForward, bool asPriorEdition, std::string* why) {
  XmlDocPtr doc = readXML(e.platform(), templatePath(e));
  if (!doc) {
    if (why) *why = "The program's return template " + templatePath(e) + " could not be read. Nothing was written.";
    return nullptr;
  }
  xmlNode* root = xmlDocGetRootElement(doc.get());
  // The returns take the place of the template's empty one; no text may
  // stand between elements, since a reader takes every child as a part.
  for (xmlNode* c = root->children; c;) {
    xmlNode* next = c->next;
    xmlUnlinkNode(c);
    xmlFreeNode(c);
    c = next;
  }
  setAttribute(root, "decimalSep", e.decimalSep());
  setAttribute(root, "groupSep", e.groupSep());
  Writer w(e, carryForward, asPriorEdition);
  const int returns = e.taxpayerNumber == 2 ? 2 : 1;
  for (int r = 0; r < returns; ++r) w.fillReturn(appendElement(root, "return"), r);
  // The document must read back: check it against its own document type.
  if (!validReturnDocument(doc.get(), doc->intSubset)) {
    if (why) *why = notReadBack(e, doc.get());
    return nullptr;
  }
  return doc;
}

// Why a file of `bytes` was not written: its size, what the CRA replies
// take of it and the form that takes the most of the rest.
std::string tooLargeWords(xmlDoc* doc, std::size_t bytes) {
  std::size_t replies = 0;
  std::map<std::string, std::pair<std::size_t, int>> forms;  // name -> bytes, copies
  xmlNode* root = xmlDocGetRootElement(doc);
  for (xmlNode* ret = root ? root->children : nullptr; ret; ret = ret->next)
    for (xmlNode* part = ret->children; part; part = part->next) {
      if (named(part, "efileResults"))
        for (xmlNode* reply = part->children; reply; reply = reply->next) replies += nodeBytes(doc, reply);
      if (!named(part, "form")) continue;
      auto& [formBytes, copies] = forms[attributeOr(part, "name")];
      formBytes += nodeBytes(doc, part);
      for (xmlNode* c = part->children; c; c = c->next) copies += named(c, "formData") ? 1 : 0;
    }
  std::string text = "Failed to save file. The return file would be " + sizeInWords(bytes) +
                     ", more than 64 MB, the most a return file can hold: ";
  if (replies > 0)
    text += "the CRA replies it keeps take " + sizeInWords(replies) + " of it, its forms the rest";
  else
    text += "it keeps no CRA reply; its forms take it all";
  const auto most = std::ranges::max_element(forms, {}, [](const auto& f) { return f.second.first; });
  if (most != forms.end() && most->second.first > 0) {
    const int copies = most->second.second;
    text += ", most of all " + most->first + " (" + std::to_string(copies) + (copies == 1 ? " copy, " : " copies, ") +
            sizeInWords(most->second.first) + ")";
  }
  return text + ". Nothing was written.";
}

}  // namespace

std::optional<std::string> returnFileText(Engine& e, CarryForward* carryForward, bool asPriorEdition) {
  XmlDocPtr doc = returnDocument(e, carryForward, asPriorEdition, nullptr);
  if (!doc) return std::nullopt;
  return serialize(doc.get());
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, const SaveStepHook& hook, std::string* why) {
  namespace fs = std::filesystem;
  auto step = [&](SaveStep s) {
    if (hook) hook(s);
  };
  // Why it failed, in words, with the system's reason.
  auto failed = [why](const std::string& what) {
    if (why) *why = what + ": " + std::strerror(errno) + ".";
    return false;
  };
  std::error_code ec;
  fs::path target(path);
  // Saving through a link replaces the file it points at, not the link.
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path real = fs::canonical(target, ec);
    if (!ec) target = real;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  removeStaleSaveFiles(folder.string());
  std::string temp = (folder / (std::string(kSavePrefix) + std::string(kSaveSuffix, 'X'))).string();
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return failed("No new file could be made in the folder " + folder.string());
  auto abandon = [&](const std::string& what) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    errno = error;
    return failed(what);
  };
  // Held until the file is closed: another program's save leaves it alone.
  ::flock(fd, LOCK_EX | LOCK_NB);
  step(SaveStep::TempCreated);

  // A client's file is for the owner alone: a first save makes it 0600 (as
  // the temporary file already is), a save over a file keeps that file's mode.
  mode_t mode = kOwnerOnlyFile;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  if (::fchmod(fd, mode) != 0) return abandon("The new file's permissions could not be set");

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return abandon("Writing the new file in the folder " + folder.string() + " failed");
    done += static_cast<std::size_t>(n);
  }
  step(SaveStep::TempWritten);

  if (::fsync(fd) != 0) return abandon("The new file could not be flushed to disk");
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("The new file could not be closed");
  step(SaveStep::TempSynced);

  if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("The new file could not take the place of " + path);
  step(SaveStep::Renamed);

  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return failed("The file was written, but its folder could not be opened to flush it to disk");
  // Some file systems cannot flush a folder; the rename stands all the same.
  const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
  const int error = errno;
  ::close(dir);
  errno = error;
  if (!synced) return failed("The file was written, but its folder could not be flushed to disk");
  step(SaveStep::FolderSynced);
  return true;
}

std::string notSavedOverIncomplete(const std::string& path) {
  return "The return was not saved: it is not the whole of " + path +
         ", and saving would write over what the open left out. Save it under another name to keep the file as "
         "it is.";
}

bool writeXML(Engine& e, const std::string& path, const WriteOptions& options) {
  if (!options.namedByPreparer && !mayWriteOver(e, path)) {
    e.platform().alert(AlertButtons::Ok, notSavedOverIncomplete(path), false);
    return false;
  }
  std::string why;
  XmlDocPtr doc = returnDocument(e, options.carryForward, false, &why);
  std::optional<std::string> text;
  if (doc) text = serialize(doc.get());
  // A file the reader would refuse is not written.
  if (text && text->size() > kMaxFileBytes) {
    e.platform().alert(AlertButtons::Ok, tooLargeWords(doc.get(), text->size()), false);
    return false;
  }
  doc.reset();
  if (!text || !writeFileAtomically(path, *text, options.stepHook, &why)) {
    e.platform().alert(AlertButtons::Ok, std::string(kSaveFailed) + " " + why, false);
    return false;
  }
  e.saved = true;
  // The returns are in a file of their own now.
  if (options.namedByPreparer) clearIncompleteFile(e);
  return true;
}

// ---- a form copy as XML text

std::string xmlByFormData(FormData& copy) {
  // The value each field had when filed: the last note entry of its name.
  std::map<std::string, std::string, std::less<>> filed;
  std::string_view notes = copy.fields4ReFile;
  while (!notes.empty()) {
    const auto bar = notes.find('|');
    const std::string_view entry = notes.substr(0, bar);
    if (const auto eq = entry.find('='); eq != std::string_view::npos)
      filed[std::string(entry.substr(0, eq))] = std::string(entry.substr(eq + 1));
    notes = bar == std::string_view::npos ? std::string_view() : notes.substr(bar + 1);
  }
  XmlDocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("formData"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  if (copy.spouseForm) setAttribute(root, "spouseForm", "Y");
  const Engine& e = copy.eng();
  for (const FieldData* f : copy.fieldDatas) {
    const auto it = filed.find(f->fieldName);
    const std::string& value = it != filed.end() ? it->second : f->dispValue;
    if (value.empty()) continue;
    appendField(root, e, *f, value, true);
  }
  return serialize(doc.get());
}

// ---- starting values

bool atStartingValue(const Engine& e, const FieldData& f) {
  if (f.valueType != 2 || !f.def || !f.def->start) return true;
  StoreInput in;
  in.fieldType = f.fieldType;
  in.subType = f.fieldSubType;
  in.decimals = f.fieldDec;
  in.text = f.def->start;
  if (f.isShareApplied())
    if (const FieldData* share = f.parent->field("percentage_internal")) in.share = share->numValue;
  in.noAutoClear = f.noAutoClear;
  const StoredValue start = storeText(in, e.fmt);
  // Numbers are compared as numbers, so the display's separators play no part.
  const bool textual = f.fieldType == FT_TEXT || f.fieldType == FT_PLAIN || f.fieldType >= FT_PARTNERSHIP;
  return textual ? start.value == f.value : start.numValue == f.numValue;
}

void installReturnFileHooks(Engine& e) { e.xmlByFormData = xmlByFormData; }

std::string returnTitle(const Engine& e, int ret) {
  if (ret == 1 && e.taxpayerNumber != 2) return "Add spouse return";
  const std::string name = e.getText("first_name", "ID", 0, ret) + " " + e.getText("last_name", "ID", 0, ret);
  if (name.find_first_not_of(" \t\r\n") == std::string::npos) return "Taxpayer " + std::to_string(ret + 1);
  return name;
}

}  // namespace qbl::files
