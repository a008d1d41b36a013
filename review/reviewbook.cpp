/*
 * Runs the chains of checks over the current return and turns their findings into a numbered list
 * with ticks. A run empties the list, lets the checks and then the export add to it through
 * record(), and publishes the counts as status text. Items stay in recording order while rows hold
 * the display order, joined by the item number. Ticks outlive a run in the taxpayer's
 * reviewedList, keyed by message text, until a full review finds the return changed. Done turns
 * the ticks into the return's review flags, and a jump resolves an item's names back to a form and
 * field.
 */
#include "review/reviewbook.h"

#include <algorithm>

#include "editor/navigation.h"
#include "engine/engine.h"
#include "engine/validate.h"
#include "review/checks.h"

namespace qbl::review {

// Without a blank line the search gives npos and the whole message is the key. The suffix put on
// Review items starts with a blank line, so an item's message and its description give the same
// key; record() and setTick() rely on that.
std::string reviewKey(std::string_view message) {
  const auto blank = message.find("\n\n");
  return std::string(message.substr(0, blank));
}

std::string reviewUnsettledMessage(std::string_view place) {
  return "The return cannot be reviewed: the calculation did not settle at " + std::string(place) +
         ".\n\nCheck the amounts entered and change one to settle the return, then review again.";
}

ReviewBook::ReviewBook(Engine& engine) : e_(engine) {}

// ---------------------------------------------------------------- runs

bool ReviewBook::reviewFromMenu() {
  // The pending edit is committed first, so that the settled test and the checks see the value
  // just typed.
  if (!validateField(e_)) return false;
  // Half-computed amounts must not pass a review that opens electronic filing.
  if (e_.calculationUnsettled()) {
    e_.MsgBox(reviewUnsettledMessage(e_.unsettledPlace()));
    return false;
  }
  if (!checkID(e_)) return false;
  review_return();
  return true;
}

void ReviewBook::review_return() {
  // Its writes are one bulk change: the limits hold once it ends.
  BulkChange batch(e_);
  e_.info("Please wait while the system is checking your tax return...");
  EPSPassed = true;
  reviewIndex = 0;
  // Must come before the chains, because record() reads reviewedList to restore the ticks.
  Taxpayer& t = e_.current();
  // Ticks given before the return last changed are forgotten.
  if (!t.returnReviewed) t.reviewedList.clear();
  // Keeps becameKey() from posting its changed notice if the window becomes key while the run is
  // still going on.
  justShowed = true;
  // The list is the return's now, whatever T1013 review it showed before
  // (one that refused a print, never closed): Done takes it as the return's.
  T1013Review = false;
  clearReviewList();
  if (listener_) listener_->showWindow();

  EPS();
  EPS_netfile();
  // The main chain empties the list and the next two append to it, so EPS() has to run first.
  if (!Reader(*this).text("ReFile", "ID").empty()) EPS_ReFile();

  inReview = true;
  // Forgets the fields of the last run; otherwise the export's findings would be dropped as
  // already recorded.
  added_review_fields.clear();
  if (exportInReview) {
    exportInReview(*this, 1);
    if (!Reader(*this).text("individual", "T1135").empty()) exportInReview(*this, 11);
  }

  justShowed = false;
  inReview = false;
  e_.info("");
  std::string text = "Error:  " + std::to_string(errorNum) + "      Review:  " + std::to_string(reviewNum);
  // An Error row is never ticked, so one Error is enough to give the second text. An empty list
  // counts as all ticked.
  if (allTicked())
    text +=
        "\nPlease click button Done to confirm tax return is ready. You can then send the tax return directly to CRA.";
  else
    text += "\n\nPlease fix \"Error\" item. Also, tick box Reviewed after verifying \"Review\" item.";
  setStatus(std::move(text), false);
  if (listener_) {
    if (!byRefresh) listener_->showWindow();
    listener_->listChanged();
  }
  // From here becameKey() treats the list as current, and the next run keeps its ticks while this
  // flag stays set.
  e_.current().returnReviewed = true;
  refreshOn = false;
  if (listener_) listener_->refreshEnabled(false);
}

// Same steps as the full review, with the T1013 chain and export method 21. The window is shown
// only if something is left unticked.
void ReviewBook::review_T1013() {
  // Its writes are one bulk change: the limits hold once it ends.
  BulkChange batch(e_);
  e_.info("Please wait while the system is checking T1013...");
  Taxpayer& t = e_.current();
  t.T1013Reviewed = false;
  reviewIndex = 0;
  justShowed = true;
  clearReviewList();

  EPS_T1013();

  inReview = true;
  inT1013Review = true;
  added_review_fields.clear();
  if (exportInReview) exportInReview(*this, 21);

  justShowed = false;
  inReview = false;
  inT1013Review = false;
  e_.info("");
  setStatus(status_, false);
  // Nothing open: the form is marked reviewed and the window is left alone.
  if (allTicked()) {
    t.T1013Reviewed = true;
    return;
  }
  // Tells done() that the list is not the full review, so closing it leaves the return's review
  // flags as they were.
  T1013Review = true;
  setStatus("Error:  " + std::to_string(errorNum) + "\n\nPlease fix \"Error\" item on form T1013.", false);
  if (listener_) {
    if (!byRefresh) listener_->showWindow();
    listener_->listChanged();
  }
  refreshOn = false;
  if (listener_) listener_->refreshEnabled(false);
}

// Items and rows must go together, since a row finds its item by number. reviewStart_ counts the
// Error rows and so is also the index of the first Review row.
void ReviewBook::clearReviewList() {
  items_.clear();
  rows_.clear();
  reviewStart_ = 0;
  errorNum = 0;
  reviewNum = 0;
  reviewIndex = 0;
}

bool ReviewBook::EPS() {
  clearReviewList();
  return runChain(*this, chainEPS());
}

bool ReviewBook::EPS_netfile() { return runChain(*this, chainEPS_netfile()); }
bool ReviewBook::EPS_ReFile() { return runChain(*this, chainEPS_ReFile()); }

bool ReviewBook::EPS_T1013() {
  clearReviewList();
  return runChain(*this, chainEPS_T1013());
}

// ---------------------------------------------------------------- recording

void ReviewBook::add_review_list(std::string_view message, bool isError, std::string_view field, std::string_view form,
                                 int copy, std::string_view block) {
  // Turns the copy counted from 1 into an index from 0: 0 and 1 both give 0, and 3 gives 2.
  record(message, isError, field, std::string(form), copy >= 1 ? copy - 1 : 0, block, e_.currTaxpayer);
}

void ReviewBook::add_review_list1(std::string_view message, bool isError, std::string_view field, std::string_view form,
                                  int copy) {
  const int index = copy >= 1 ? copy - 1 : 0;
  const std::string key = std::string(form) + "+" + std::string(field) + "+" + std::to_string(index);
  // The first finding for a field wins; a later one with another message is dropped. A key looks
  // like "T1135+individual+0".
  if (added_review_fields.contains(key)) return;
  // Export findings are Errors whatever the caller says.
  (void)isError;
  record(message, true, field, std::string(form), index, {}, e_.currTaxpayer);
  added_review_fields[key] = reviewIndex;
}

void ReviewBook::add_review_list2(std::string_view message, bool isError, std::string_view field,
                                  const FormData& copy) {
  const int index = std::max(copy.copyIndex(), 0);
  const std::string key = copy.formName() + "+" + std::string(field) + "+" + std::to_string(index);
  if (added_review_fields.contains(key)) return;
  (void)isError;
  // The copy itself supplies the form, the index and the return, so the item may belong to a
  // return other than the current one.
  record(message, true, field, copy.formName(), index, {}, copy.taxpayer().index);
  added_review_fields[key] = reviewIndex;
}

void ReviewBook::record(std::string_view message, bool isError, std::string_view field, std::string form, int copyIndex,
                        std::string_view block, int ret) {
  ReviewItem item;
  // The item's number is its place in the list of this run.
  item.number = static_cast<int>(items_.size()) + 1;
  reviewIndex = item.number;
  item.kind = isError ? ItemKind::Error : ItemKind::Review;
  item.message = std::string(message);
  item.description = isError ? item.message : item.message + std::string(kReviewSuffix);
  item.form = std::move(form);
  item.field = std::string(field);
  item.copyIndex = copyIndex;
  item.block = std::string(block);
  item.ret = ret;
  ReviewRow row{item.number, false};
  // Errors go in at the end of the Error block. With rows E1, R2, a new Error 3 is inserted at
  // index 1, giving E1, E3, R2, and reviewStart_ becomes 2. Numbers do not change, so itemOf()
  // still works.
  if (isError) {
    rows_.insert(rows_.begin() + reviewStart_, row);
    ++reviewStart_;
    ++errorNum;
  } else {
    // A Review item ticked in an earlier run comes back ticked if its key is still kept.
    row.ticked = e_.current().reviewedList.contains(reviewKey(item.message));
    rows_.push_back(row);
    ++reviewNum;
  }
  items_.push_back(std::move(item));
}

// ---------------------------------------------------------------- the list

bool ReviewBook::allTicked() const {
  for (const ReviewRow& r : rows_)
    if (!r.ticked) return false;
  return true;
}

void ReviewBook::setStatus(std::string text, bool blue) {
  status_ = std::move(text);
  statusBlue_ = blue;
  if (listener_) listener_->statusChanged(status_, statusBlue_);
}

bool ReviewBook::setTick(int row, bool ticked) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  ReviewRow& r = rows_[static_cast<std::size_t>(row)];
  const ReviewItem& item = itemOf(r);
  if (item.kind == ItemKind::Error) {
    if (ticked) {
      e_.MsgBox(kErrorTickRefused);
      r.ticked = false;
      // The view may already show the tick, so it is told to redraw from the rows.
      if (listener_) listener_->listChanged();
      return false;
    }
    return true;
  }
  r.ticked = ticked;
  auto& list = e_.current().reviewedList;
  // The key comes from the description, but the suffix falls away at the blank line, so record()
  // finds it again by message.
  const std::string key = reviewKey(item.description);
  if (ticked)
    list.emplace(key, key);
  else
    list.erase(key);
  return true;
}

void ReviewBook::select(int row) {
  if (e_.validationError || row < 0 || row >= static_cast<int>(rows_.size())) return;
  setStatus(itemOf(rows_[static_cast<std::size_t>(row)]).description, false);
}

void ReviewBook::done() {
  if (e_.validationError) return;
  // A T1013 list only closes the window; the flags below belong to the full review.
  if (T1013Review) {
    setStatus("", false);
    justShowed = true;
    if (listener_) listener_->closeWindow();
    T1013Review = false;
    return;
  }
  Taxpayer& t = e_.current();
  // Both flags start true and unticked rows clear them. If the missing GST credit Error is the
  // only open row, reviewDone ends false and barcodeReviewDone stays true. The comparison works
  // because an Error's description is its message without the suffix.
  t.reviewDone = true;
  t.barcodeReviewDone = true;
  for (const ReviewRow& r : rows_) {
    if (r.ticked) continue;
    t.reviewDone = false;
    if (itemOf(r).description != kGstMissing) t.barcodeReviewDone = false;
  }
  setStatus("", false);
  justShowed = true;
  if (listener_) listener_->closeWindow();
}

void ReviewBook::refresh() {
  if (e_.validationError) return;
  // With byRefresh set, the run leaves out the call that shows the window at its end.
  ValueGuard<bool> guard(byRefresh, true);
  review_return();
}

bool ReviewBook::becameKey() {
  if (!validateField1(e_)) return false;
  // No notice is needed for a T1013 list, for a return unchanged since its review, or while
  // justShowed is set. The result says that the edit was accepted, not that the list is up to
  // date.
  if (T1013Review || e_.current().returnReviewed || justShowed) return true;
  refreshOn = true;
  if (listener_) listener_->refreshEnabled(true);
  setStatus(std::string(kChangedNotice), true);
  return true;
}

ReviewLanding ReviewBook::jump(int row) {
  ReviewLanding land;
  if (row < 0 || row >= static_cast<int>(rows_.size())) return land;
  // A copy, so the item stays valid even if the list is rebuilt during the calls below.
  const ReviewItem item = itemOf(rows_[static_cast<std::size_t>(row)]);
  if (item.ret != e_.currTaxpayer && item.ret >= 0 && item.ret <= 1) {
    BatchGuard batch(e_.inBatch, true);
    e_.currTaxpayer = item.ret;
    land.switchedReturn = true;
    e_.platform().formListChanged();
  }
  // Taken after the switch, so that it is the item's return and not the one left behind.
  Taxpayer& t = e_.current();
  FormBase* form = t.form(item.form);
  // A form the return does not have: nowhere to go.
  if (!form) return land;
  land.opens = true;
  land.form = item.form;
  const FormData* copy = form->copy(item.copyIndex);
  const FieldData* field = copy && !form->internalField ? copy->field(item.field) : nullptr;
  if (copy) land.copyIndex = item.copyIndex;
  // A block takes precedence over the field. If the copy is missing, neither is marked and the
  // landing keeps copy 0, page 1.
  if (!item.block.empty() && copy) {
    land.block = item.block;
  } else if (field) {
    land.field = item.field;
    land.page = field->pageNum > 0 ? field->pageNum : 1;
    const bool spouseOfSingle = field->spouse_field && e_.taxpayerNumber == 1;
    // A spouse field on a single return is marked as entered even when it is computed. Fields
    // without a page number land on page 1.
    land.markMode = (field->isComputed() && !spouseOfSingle) ? 2 : 1;
  } else if (copy && form->internalField) {
    // Not built yet: the field comes with the form; mark it as computed.
    land.field = item.field;
    land.markMode = 2;
  }
  // Marking at once needs the same return, form, copy and page; otherwise the caller has to load
  // the page first.
  land.markNow = !land.switchedReturn && shownPage && shownPage->form == land.form &&
                 shownPage->copyIndex == land.copyIndex && shownPage->page == land.page;
  if (!land.markNow) {
    formlist& list = t.formList;
    const int i = list.find(item.form);
    // Switches on a listed form that is not in use yet, except type "D". A form missing from the
    // list gives a negative index and is left alone.
    if (i >= 0 && !list.getFormUsed(i) && list.getFormType(i) != "D") {
      switchFormOn(e_, item.form);
      e_.platform().formListChanged();
    }
  }
  return land;
}

}  // namespace qbl::review
