/*
 * Builds one return and keeps it going: its form types, interview trees, form list, help links,
 * attachments and service replies. The forms are made first and the form list is then written onto
 * them; linking and starting values pick forms by the type it sets, so both must come after
 * init_taxpayer. addForm repeats those two steps for a single new copy.
 */
#include "engine/taxpayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/bigstack.h"
#include "engine/engine.h"
#include "engine/formregistry.h"
#include "engine/leftempty.h"

namespace qbl {

// ---- FormTypes

FormBase* FormTypes::find(std::string_view name) const {
  // A form found is brought up to date before it is handed out; without an engine set it comes as
  // it stands, and an unknown name gives null.
  FormBase* f = byName_.find(name);
  if (f && engine_) engine_->bringUpToDate(*f);
  return f;
}

void FormTypes::upToDate() const {
  if (engine_) engine_->bringStaleUpToDate();
}

void FormTypes::add(std::unique_ptr<FormBase> f) {
  // Taken before the move empties f. order_ owns the form and the name index only borrows it; the
  // form itself stays put when order_ grows.
  FormBase* raw = f.get();
  byName_.put(raw);
  order_.push_back(std::move(f));
}

// ---- Taxpayer

Taxpayer::Taxpayer(Engine& e, int i) : engine(&e), index(i) {
  buildInterviewTrees(interviewFlagsTree, interviewPages);
}

Taxpayer::~Taxpayer() = default;

// init_forms must run before the loop below, which looks each listed form up by name to write onto
// it; a listed name with no form is passed over.
void Taxpayer::init_taxpayer() {
  reviewDone = false;
  barcodeReviewDone = false;
  init_forms();
  formList.parent = this;
  formList.loadFormList(engine->dataDir());
  for (int i = 0; i < formList.iFormcount(); ++i) {
    if (FormBase* f = form(formList.getForm(i))) {
      f->formType = formList.getFormType(i);
      // Anything but "N" allows several copies, an empty entry included.
      f->formMultiFormData = formList.getMulti(i) != "N";
      f->listIndex = i;
    }
  }
}

void Taxpayer::init_forms() {
  // Frees every form made before, so pointers into the old ones die here. The new collection needs
  // its engine set again, or its lookups would skip the update.
  allForms = FormTypes();
  allForms.watch(engine);
  for (const FormRegistration& reg : installedFormRegistry()) {
    std::unique_ptr<FormBase> f;
    // The configured factory is asked first for each name; when it is absent or gives null, the
    // installed type is made.
    if (engine->config().formFactory) f = engine->config().formFactory(*this, reg.name);
    if (!f) f = makeInstalledFormType(*this, reg);
    // The form joins allForms only after init, so a lookup by name during init does not find it
    // yet.
    f->init();
    allForms.add(std::move(f));
  }
}

void Taxpayer::add_calculation_fields() {
  // Links are declared for the first copy here; addForm sets the same index to the new copy's
  // position before it links.
  engine->calculationFormIndex = 0;
  for (const auto& f : allForms)
    if (f->formType != "C" && !f->isChildType()) f->add_cal_srcs();
}

void Taxpayer::init_field_values() {
  for (const auto& f : allForms) {
    if (f->internalField || f->formType == "C" || f->isChildType()) continue;
    // Every copy is filled, not just the first one, unlike the linking above, which runs once a
    // form.
    for (int c = 0; c < f->copyCount(); ++c) f->copy(c)->giveStartingValues();
  }
}

FieldData* Taxpayer::field(std::string_view formName, std::string_view fieldName, int copy) const {
  const FormBase* f = form(formName);
  const FormData* c = f ? f->copy(copy) : nullptr;
  return c ? c->field(fieldName) : nullptr;
}

// Either sign is enough: a stored e-file text, or an entry in "ReFile" on "ID". A missing field
// counts as not filed.
bool Taxpayer::isFiled() const {
  if (!EFileXML.empty()) return true;
  const FieldData* refile = field("ID", "ReFile");
  return refile && !refile->value.empty();
}

bool atCopyLimit(const Taxpayer& t, std::string_view name) {
  const int i = t.formList.find(name);
  const FormBase* f = t.form(name);
  if (i < 0 || !f || !f->formMultiFormData) return false;
  // Type "D" counts as in use whatever its used flag says. A form not yet in use is never at the
  // limit, since addForm then only marks it used and makes no copy.
  const bool inUse = t.formList.getFormType(i) == "D" || t.formList.getFormUsed(i);
  return inUse && f->copyCount() >= kMaxMultiCopies;
}

// Two roads: a form already in use gets another copy, linked and filled; one not in use is only
// marked used, as its copy 0 exists already. An unknown name changes nothing.
void Taxpayer::addForm(std::string_view name) {
  Engine& e = *engine;
  const int i = formList.find(name);
  if (i < 0) return;
  // No road makes a form grow past what a file keeps of it.
  if (atCopyLimit(*this, name)) return;
  FormBase* f = form(name);
  const int other = 1 - index;
  // Marks a copy added after filing. The spouse's mark depends on the other return being filed,
  // and is set only when two taxpayers are being done.
  auto marks = [&](FormData* c) {
    if (!c) return;
    if (isFiled()) c->add4ReFile = true;
    if (e.taxpayerNumber == 2 && e.tp(other).isFiled()) c->spouse_add4ReFile = true;
  };
  if (formList.getFormType(i) == "D" || formList.getFormUsed(i)) {
    if (!f) return;
    // Its starting values are many stores: one switch to the big stack for them all.
    runOnBigStack([&] {
      FormData* c = f->add_formData();
      if (!c) return;  // a form of one copy a return refuses another
      const int at = f->copyCount() - 1;
      // The index must name the new copy before add_cal_srcs runs: with one copy there already,
      // copyCount is now 2 and at is 1. Links come before starting values, as at start-up.
      e.calculationFormIndex = at;
      marks(c);
      f->add_cal_srcs();
      c->giveStartingValues();
      e.calExternalIn(*this, name, at);
    });
  } else {
    formList.setFormUsed(i, true);
    if (f) marks(f->copy(0));
  }
  // A form or copy more is a change the file does not hold yet.
  e.saved = false;
  // Only the return now current tells the platform; adding to the other one is silent.
  if (&e.current() == this) e.platform().formListChanged();
}

InterviewFlags* Taxpayer::interviewFlags(std::string_view name) { return interviewFlagsTree.find(name); }

namespace {
// A row names one form, so a page that serves two forms has a row for each, as "s3rf19" does for
// T1 and S1.
struct HelpLink {
  const char* page;
  const char* form;
  const char* fields;  // blank-separated
};

// Guided-entry help pages of the T1, Schedule 1 and Schedule 3 lines.
constexpr HelpLink kHelpLinks[] = {
    {"s3rf3", "T1", "line101 line102 line104 line457 line222"},
    {"s3rf5", "T1", "line212"},
    {"s3rf6", "T1", "line231"},
    {"s3rf7", "T1", "line248"},
    {"s3rf8", "T1", "line249"},
    {"s3rf9", "T1", "line229 line250"},
    {"s3rf13", "T1", "line135 line137 line139"},
    {"s3rf14", "T1", "line141 line143"},
    {"s3rf15", "T1", "line126 line160"},
    {"s3rf16", "T1", "line122"},
    {"s3rf17", "T1", "line251"},
    {"s3rf19", "T1", "line120"},
    {"s3rf19", "S1", "line425"},
    {"s3rf20", "T1", "line121"},
    {"s3rf21", "T1", "line221"},
    {"s3rf23", "T1", "line127 line253 line217"},
    {"s3rf24", "T1", "line254"},
    {"s3rf26", "T1", "line129"},
    {"s3rf27", "T1", "line115"},
    {"s3rf28", "T1", "line113 line146 line235"},
    {"s3rf29", "T1", "line114 line152"},
    {"s3rf33", "T1", "line206"},
    {"s3rf34", "T1", "line208"},
    {"s3rf35", "T1", "line207"},
    {"s3rf37", "T1", "line130 line232 line256"},
    {"s3rf38", "T1", "line219"},
    {"s3rf41", "T1", "line119"},
    {"s3rf43", "T1", "line145"},
    {"s3rf44", "T1", "line128 line156 line220 line230"},
    {"s3rf45", "T1", "line215"},
    {"s3rf46", "T1", "line214"},
    {"s3rf47", "T1", "line255"},
    {"s3rf48", "T1", "line252"},
    {"s3rf49", "T1", "line117"},
    {"s3rf53", "S3", "line192"},
    {"s4rf3", "S1", "line300"},
    {"s4rf4", "S1", "line301"},
    {"s4rf5", "S1", "line316"},
    {"s4rf6", "S1", "line323"},
    {"s4rf7", "S1", "line319"},
    {"s4rf8", "S1", "line303"},
    {"s4rf9", "S1", "line305"},
    {"s4rf10", "S1", "line307"},
    {"s4rf11", "S1", "line304"},
    {"s4rf12", "S1", "line326"},
    {"s4rf13", "S1", "line318"},
    {"s4rf14", "S1", "line324"},
    {"s4rf15", "S1", "line330 line331"},
    {"s4rf15", "T1", "line452"},
    {"s4rf16", "S1", "line349"},
    {"s4rf17", "S1", "line308"},
    {"s4rf17", "T1", "line448"},
    {"s4rf18", "S1", "line310"},
    {"s4rf19", "S1", "line312 line317"},
    {"s4rf19", "T1", "line450"},
    {"s4rf20", "S1", "line314"},
    {"s4rf23", "S1", "line424"},
    {"s4rf24", "S1", "line427"},
    {"s4rf27", "S1", "line410"},
    {"s4rf28", "S1", "line412"},
    {"s4rf29", "S1", "line413"},
    {"s4rf30", "S1", "line418"},
    {"s4rf40", "S1", "line313"},
    {"s4rf41", "S1", "line363"},
    {"s4rf42", "S1", "line364"},
    {"s4rf50", "S1", "line369"},
    {"s5rf2", "T1", "line476"},
};
}  // namespace

void Taxpayer::add_help() {
  for (const HelpLink& link : kHelpLinks) {
    std::string_view fields = link.fields;
    while (!fields.empty()) {
      // For "line330 line331" the blank is at 7: "line330" is linked and "line331" is left. With
      // no blank, substr takes the whole rest and the next step empties fields, ending the loop.
      const auto blank = fields.find(' ');
      add_field_help(link.form, fields.substr(0, blank), link.page);
      fields = blank == std::string_view::npos ? std::string_view() : fields.substr(blank + 1);
    }
  }
}

void Taxpayer::add_field_help(std::string_view formName, std::string_view fieldName, std::string_view page) {
  // A field the return does not hold is passed over, so the table may name more than a form has.
  if (FieldData* f = field(formName, fieldName)) f->helpFile = std::string(page);
}

namespace {
// Local time to the second: 7 March 2015, 9:05:02 gives "15-03-07 09:05:02". tm_year counts from
// 1900 and tm_mon from 0, hence the additions.
std::string stampOf(std::filesystem::file_time_type t) {
  using namespace std::chrono;
  const auto sys = time_point_cast<seconds>(file_clock::to_sys(t));
  const std::time_t tt = system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&tt, &tm);
  // Two-digit calendar year, never the week-based one.
  return formatPadded((tm.tm_year + 1900) % 100, 2) + "-" + formatPadded(tm.tm_mon + 1, 2) + "-" +
         formatPadded(tm.tm_mday, 2) + " " + formatPadded(tm.tm_hour, 2) + ":" + formatPadded(tm.tm_min, 2) +
         ":" + formatPadded(tm.tm_sec, 2);
}
}  // namespace

namespace {
// An attachment is the client's like the return it belongs to: its copy is
// the owner's alone (0600) whatever the source's mode, from its first byte.
// Never over an entry that is there, a link included.
bool copyOwnerOnly(const std::string& from, const std::filesystem::path& to) {
  // Opened before the target is made, so an unreadable source leaves no empty copy behind.
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  // O_EXCL makes the check and the creation one step: an entry that took the name after the caller
  // looked makes this fail instead of being overwritten.
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  while (ok && in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const char* p = buffer.data();
    // The last read usually falls short and ends the stream, yet its bytes still count: 100000
    // bytes come as 65536, then 34464.
    auto left = static_cast<std::size_t>(in.gcount());
    while (left > 0) {
      // write may take only part of the buffer, so p and left move on by what it took; an
      // interrupted call is simply tried again.
      const ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  // The loop ends alike at the end of the file and on a read error; only bad() tells them apart.
  // close can also report a write that failed late.
  if (in.bad()) ok = false;
  if (::close(fd) != 0) ok = false;
  // A partial copy is removed. This point is reached only when the open above made the file, so no
  // earlier entry is deleted.
  if (!ok) ::unlink(to.c_str());
  return ok;
}
}  // namespace

void Taxpayer::add_attachment(const std::string& path, const std::string& attachmentFolder) {
  namespace fs = std::filesystem;
  const auto slash = path.rfind('/');
  // Only the last part of the path names the copy; a path ending in a slash gives an empty name
  // and is dropped below.
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A name that would address the folder itself or its parent is not a file to keep.
  if (name.empty() || name == "." || name == "..") return;
  // Any entry takes its name, a dangling link included: the copy could not
  // be made over it, and the record would name a file that is not ours.
  auto taken = [&](const std::string& candidate) {
    std::error_code ec;
    return fs::symlink_status(fs::path(attachmentFolder) / candidate, ec).type() != fs::file_type::not_found &&
           !ec;
  };
  if (taken(name)) {
    // The number goes before the last dot: with "slip.v2.pdf" taken, "slip.v2-1.pdf" is tried,
    // then "slip.v2-2.pdf", until one is free.
    const auto dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (int n = 1;; ++n) {
      std::string candidate = base + "-" + std::to_string(n) + "." + ext;
      if (!taken(candidate)) {
        name = std::move(candidate);
        break;
      }
    }
  }
  std::error_code ec;
  const fs::path target = fs::path(attachmentFolder) / name;
  copyOwnerOnly(path, target);
  AttachmentAttr a;
  a.fileName = name;
  // The stamp is read from the copy in the folder, not from the source, whose full path is kept in
  // origFileName.
  if (auto t = fs::last_write_time(target, ec); !ec) a.modified = stampOf(t);
  a.origFileName = path;
  attachments.push_back(std::move(a));
}

// Drops the first record of that name and leaves the file on disk alone. It returns at once
// because erase invalidates the iterator; an unknown name does nothing.
void Taxpayer::delete_attachment(std::string_view fileName) {
  for (auto it = attachments.begin(); it != attachments.end(); ++it) {
    if (it->fileName == fileName) {
      attachments.erase(it);
      return;
    }
  }
}

// Walks the same table StartState keeps and restores the replies by, so a service added there is
// cleared here too, text and stamp together.
void Taxpayer::reset_efileResults() {
  for (const ServiceReply& r : kServiceReplies) {
    (this->*r.text).clear();
    (this->*r.stamp).clear();
  }
}

}  // namespace qbl
