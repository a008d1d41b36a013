/*
 * Runs the filing actions, which a numeric code tells apart: it checks the review state, reads the
 * map, builds documents from templates, and then saves, shows or sends the result. The map, the
 * current document and its insertion point are members shared by the steps, and errorno holds the
 * outcome. With inReview set, the same building passes run just to report findings, without
 * questions, files or sending. exportInReview uses that to fill the review book.
 */
#include "efile/actions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "efile/settings.h"
#include "efile/soap.h"
#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/taxpayer.h"
#include "platform/platform.h"
#include "review/reviewbook.h"

namespace qbl::efile {

namespace {

// These four codes may run on a return that has not been reviewed; showFileMessage names 21 as
// form T1013 and 31 as PAD.
bool needsReview(int code) { return code != 21 && code != 22 && code != 31 && code != 32; }

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  // A std::string must not be built from a null pointer, so an unset HOME becomes an empty folder
  // name.
  return home ? home : "";
}

}  // namespace

bool writePrivateFile(const std::string& path, const std::string& text) {
  // The file holds the EFILE password: the owner's alone, whatever the umask,
  // and never through a planted link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The mode given to open counts only for a new file; this narrows an existing one too, before
  // the password is written.
  bool ok = ::fchmod(fd, 0600) == 0;
  const char* p = text.data();
  std::size_t left = text.size();
  while (ok && left > 0) {
    // write may take fewer bytes than offered, so the loop moves on by what was taken. A call
    // interrupted by a signal is repeated.
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // close can be the first to report a failed write, so its result counts as well.
  if (::close(fd) != 0) ok = false;
  return ok;
}

// Without a caller's array the object works on its own ten strings. Until a sender is set, sending
// just answers kNotConnected.
EfileActions::EfileActions(Engine& e, std::array<std::string, 10>* gv) : e_(e), gv_(gv ? gv : &ownGV_) {
  sendToCRA1 = [](EfileActions&, int) { return std::string(kNotConnected); };
}

void EfileActions::output_netfileXML(int code) {
  errorno = 0;
  if (!inReview && needsReview(code)) {
    const Taxpayer& t = e_.current();
    if (!t.returnReviewed) {
      e_.MsgBox(kNotReviewed);
      return;
    }
    // Two separate states: the review must have been made, and it must also have been completed,
    // each with its own message.
    if (!t.reviewDone) {
      e_.MsgBox(kReviewNotClean);
      return;
    }
  }
  netfileMethod = code;
  if (!inReview && (code == 2 || code == 12) &&
      e_.getMsgBox(code == 2 ? kEfileQuestion : kT1135Question) != AnswerYes)
    return;
  output_netfileXML1(code);
}

bool EfileActions::readXML1(int code) {
  // Cleared first, so a failed read leaves no map of an earlier code behind.
  map_ = {};
  const auto files = documentFiles(code);
  if (!files) return false;
  map_ = readMap(e_, helpDir(e_) + files->map);
  return map_.root != nullptr;
}

void EfileActions::output_netfileXML1(int code) {
  std::string path;
  if (!inReview) {
    if (isCreateFile(code)) {
      e_.info(kFileNamePrompt);
      FilePanelRequest panel;
      panel.title = kFileNamePrompt;
      panel.directory = homeFolder();
      panel.extensions = {"WS"};
      const auto chosen = savePanel ? savePanel(panel) : e_.platform().savePanel(panel);
      if (!chosen) {
        // Cancelling ends the action before GV()[2] is touched.
        e_.info("");
        return;
      }
      path = *chosen;
    }
    e_.info(kGenerating);
    GV()[2] = path;
  }
  // Without its map no document can be right: nothing is built or sent.
  errorno = readXML1(code) ? 0 : -1;
  // Most codes take two passes: the body first, then the envelope, which is skipped when the body
  // fails. Codes 51 and 52 take neither here; output_netfileXML3 makes the pass for 51 later.
  if (errorno == 0 && code / 10 != 5) errorno = buildPass(bodyCode(code), {});
  if (errorno == 0 && code != 51 && code != 52) errorno = buildPass(code, GV()[2]);
  if (inReview) {
    e_.info("");
    return;
  }
  if (code == 1 || code == 11 || code == 21 || code == 31) {
    if (errorno == 0) showFileMessage(code, path);
    e_.info("");
    return;
  }
  if (errorno != 0) {
    if (!isWebService(code)) e_.info("");
    return;
  }
  switch (code) {
    case 22:
      if (showUpload) showUpload(22, "wservice/terms.htm");
      break;
    case 51:
    case 52:
      if (showUpload) showUpload(code, "refile/prompts.htm");
      break;
    case 32:
      lastSendResult = sendToCRA1(*this, 32);
      break;
    case 2:
    case 12:
      // Code 12 is sent as 2; netfileMethod still holds the code the user chose.
      lastSendResult = sendToCRA1(*this, 2);
      break;
    default:
      break;
  }
  e_.info("");
}

void EfileActions::output_netfileXML3(int code) {
  if (code != 51) return;
  // Uses the map already loaded, if there is one, and reads it otherwise; the target path comes
  // from GV()[2].
  errorno = map_.root || readXML1(51) ? buildPass(51, GV()[2]) : -1;
  if (errorno == 0) showFileMessage(51, GV()[2]);
  e_.info("");
}

int EfileActions::buildPass(int code, const std::string& path) {
  output_.reset();
  // insertion_ points into the document that output_ owns, so the two are dropped and set
  // together.
  insertion_ = nullptr;
  const auto files = documentFiles(code);
  if (!files) return -1;
  LoadedTemplate t = readTemplate(e_, helpDir(e_) + (isBodyCode(code) ? files->bodyTemplate : files->envelope), code);
  // A template that cannot be read gives no document to check or send.
  if (!t.doc) return -1;
  output_ = std::move(t.doc);
  insertion_ = t.insertion;
  return createXML1(path, code);
}

int EfileActions::createXML1(const std::string& path, int code) {
  Walk w{e_, finding};
  if (map_.root) createXML2(w, map_.root, insertion_);
  // During a review nothing is validated or written; passing the limit is the one failure
  // reported.
  if (inReview) return w.limitPassed ? -1 : 0;

  int result = 0;
  if (isBodyCode(code)) {
    bodyText_ = documentText(output_.get());
    const std::string schema = helpDir(e_) + documentFiles(code)->schema;
    // 0 means the body breaks the schema. A negative verdict means something could not be read: -5
    // the document itself, other values the schema. A positive one lets the action go on.
    const int verdict = validateText(bodyText_, schema);
    if (verdict == 0) {
      e_.MsgBox(std::string("EFile failed XSD validation. Please contact us at ") + kSupportAddress + ".");
      result = -1;
    } else if (verdict < 0) {
      // A schema or body that cannot be read proves nothing: it stops the action.
      e_.MsgBox("Failed to parse " + (verdict == -5 ? std::string("the EFile document") : schema) + "\n");
      result = -1;
    }
  } else if (isCreateFile(code)) {
    fillRequestHeader(e_, output_.get(), code, headerValues(e_, HeaderRoad::File));
    if (!writePrivateFile(path, documentText(output_.get()))) e_.MsgBox("Failed to save file.");
  }
  // A passed limit fails the pass even when validation succeeded.
  return w.limitPassed ? -1 : result;
}

void EfileActions::showFileMessage(int code, const std::string& path) {
  FileMessage m;
  m.path = path;
  m.labelsShown = code == 1 || code == 51;
  switch (code) {
    case 11: m.name = "form T1135"; break;
    case 21: m.name = "form T1013"; break;
    case 31: m.name = "PAD"; break;
    default: m.name = e_.getText("first_name", "ID") + " " + e_.getText("last_name", "ID"); break;
  }
  // Kept even when no window callback is set, so the last message can still be read.
  lastFileMessage = m;
  if (showNetfileMsg) showNetfileMsg(m);
}

namespace {

constexpr std::string_view kMissing = "Mandatory field is missing: ";

// A date kept in year, month and day boxes is missing when any box is empty:
// its row leads to the first empty box, not to a year already typed.
std::string missingPart(const FormData* copy, const std::string& field) {
  constexpr std::string_view kYear = "_year";
  if (!copy || !field.ends_with(kYear)) return field;
  const std::string stem = field.substr(0, field.size() - kYear.size());
  // For "birth_year" the stem is "birth". With the year filled and the month empty the result is
  // "birth_month"; with all three filled the name comes back unchanged.
  const FieldData* parts[] = {copy->field(stem + "_year"), copy->field(stem + "_month"), copy->field(stem + "_day")};
  for (const FieldData* f : parts)
    if (!f) return field;  // not a date of three boxes
  for (const FieldData* f : parts)
    if (f->fieldDispValue().empty()) return f->fieldName;
  return field;
}

}  // namespace

void exportInReview(review::ReviewBook& book, EfileActions& actions, int method) {
  Engine& e = book.engine();
  const bool wasReview = actions.inReview, wasT1013 = actions.inT1013Review;
  // Set aside and put back after the run, because the handler installed below refers to this
  // call's own variables.
  auto wasFinding = std::move(actions.finding);
  actions.inReview = true;
  actions.inT1013Review = book.inT1013Review;
  actions.finding = [&](const Finding& found) {
    Finding f = found;
    if (f.message.starts_with(kMissing)) {
      // A finding that names a form but no copy is looked up on the form's first copy.
      const FormBase* type = f.copy || f.form.empty() ? nullptr : e.current().form(f.form);
      f.field = missingPart(f.copy ? f.copy : type ? type->copy(0) : nullptr, f.field);
    }
    if (f.copy) {
      book.add_review_list2(f.message, true, f.field, *f.copy);
      return;
    }
    if (!f.form.empty()) {
      book.add_review_list1(f.message, true, f.field, f.form);
      return;
    }
    // A finding without copy or form still needs a place in the book, so it goes to the first copy
    // of one of these forms, or to the form's name when there is no such copy.
    const char* form = book.inT1013Review ? "T1013" : "X12";
    const FormBase* t = e.current().form(form);
    if (const FormData* c = t ? t->copy(0) : nullptr)
      book.add_review_list2(f.message, true, f.field, *c);
    else
      book.add_review_list1(f.message, true, f.field, form);
  };
  // Runs with inReview set, which skips the review checks, the question, the file panel and the
  // sending.
  actions.output_netfileXML(method);
  actions.finding = std::move(wasFinding);
  actions.inReview = wasReview;
  actions.inT1013Review = wasT1013;
}

}  // namespace qbl::efile
