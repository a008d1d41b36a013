// The review of a return: the runs that send the chains of checks, the items
// the checks record, the list the review window shows (Errors first, then
// Review items), the ticks, Done and the jump from a row to its field.
// No GUI here: the window is a thin view over this list and hears of changes
// through ReviewListener.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {

class Engine;
class FormData;
class FieldData;

namespace review {

enum class ItemKind { Error, Review };

// One finding. It keeps the names it was recorded with; the field is looked
// up again when needed, so an item naming a field, copy or form the return
// does not have (or no longer has) stays harmless.
struct ReviewItem {
  int number = 0;  // 1, 2, 3 ... in recording order
  ItemKind kind = ItemKind::Error;
  std::string message;
  std::string description;  // what the row shows
  std::string form;
  std::string field;
  int copyIndex = 0;  // from 0
  std::string block;  // a marked block of the page, or empty
  int ret = 0;        // the return it was recorded on
};

// One row of the list.
struct ReviewRow {
  int item = 0;  // the item number
  bool ticked = false;
};

// Where a jump lands: the page of the item's copy, with its mark.
struct ReviewLanding {
  bool switchedReturn = false;  // the other return became the current one
  bool opens = false;           // there is a form to show
  std::string form;
  int copyIndex = 0;
  int page = 1;
  std::string field;  // the field to mark; empty: none
  std::string block;  // the block to mark instead; empty: none
  int markMode = 0;   // 1 entered field (#FFFF99), 2 computed or not built (#99FF99); 0 no mark
  bool markNow = false;  // the page is shown already: mark without loading
};

// What the window shows of a run and does on the list's changes.
class ReviewListener {
 public:
  virtual ~ReviewListener() = default;
  virtual void showWindow() {}
  virtual void closeWindow() {}
  // The rows changed (a run, a tick refused).
  virtual void listChanged() {}
  // The message view's text; blue for the changed notice, else black.
  virtual void statusChanged(const std::string& /*text*/, bool /*blue*/) {}
  virtual void refreshEnabled(bool /*enabled*/) {}
};

inline constexpr std::string_view kReviewSuffix = "\n\nPlease review this item. Tick box Reviewed if it is correct.";
inline constexpr std::string_view kErrorTickRefused =
    "You can't tick box for \"Error\" item. Please fix the error in tax return.";
inline constexpr std::string_view kGstMissing = "Mandatory field is missing: GST credit on form ID";
inline constexpr std::string_view kChangedNotice =
    "Tax return has been changed. All reviewed items need to be checked again.\nPlease refresh the list.";

class ReviewBook {
 public:
  explicit ReviewBook(Engine& engine);
  ReviewBook(const ReviewBook&) = delete;
  ReviewBook& operator=(const ReviewBook&) = delete;

  Engine& engine() const { return e_; }
  void setListener(ReviewListener* listener) { listener_ = listener; }

  // --- the runs
  // The menu's Review Tax Return: commits the edit being made, refuses a
  // return whose calculation did not settle, runs the ID test, then the full
  // review. False when it stopped before the review.
  bool reviewFromMenu();
  // The full review of the current return.
  void review_return();
  // The review of form "T1013" alone.
  void review_T1013();
  // The export in review mode (method 1 the T1 return, 11 the T1135, 21 the
  // T1013); it records its findings with add_review_list1/2. None until the
  // e-file maps are built.
  std::function<void(ReviewBook&, int method)> exportInReview;

  // --- recording (copy counted from 1; 0 and 1 both name the first copy)
  void add_review_list(std::string_view message, bool isError, std::string_view field, std::string_view form,
                       int copy = 0, std::string_view block = {});
  // An export finding, once per form, field and copy within a run.
  void add_review_list1(std::string_view message, bool isError, std::string_view field, std::string_view form,
                        int copy = 0);
  void add_review_list2(std::string_view message, bool isError, std::string_view field, const FormData& copy);

  // --- the list
  const std::vector<ReviewRow>& rows() const { return rows_; }
  const std::vector<ReviewItem>& items() const { return items_; }
  const ReviewItem& itemOf(const ReviewRow& row) const { return items_[static_cast<std::size_t>(row.item - 1)]; }
  const std::string& status() const { return status_; }
  bool statusBlue() const { return statusBlue_; }
  bool allTicked() const;

  // --- the window's actions (rows from 0)
  // Sets or clears a row's tick; an Error row refuses a tick with the alert.
  // False when refused.
  bool setTick(int row, bool ticked);
  // Shows a row's full description in the message view (not while a refused
  // entry is pending).
  void select(int row);
  // Done: the review flags of the current return, then the window closes.
  void done();
  // Refresh: the full review again, without showing the window again.
  void refresh();
  // The window became the key window: the changed notice when the return
  // changed since its review. False when the pending edit was refused.
  bool becameKey();
  // The jump of a double click: switches returns when the item's return is
  // not the current one, switches its optional form on, and tells where to
  // land. The caller loads the page and makes the mark.
  ReviewLanding jump(int row);
  // The page shown in the editor (for the jump's "mark at once").
  struct Shown {
    std::string form;
    int copyIndex = 0;
    int page = 1;
  };
  std::optional<Shown> shownPage;

  // --- the run's state
  int errorNum = 0;
  int reviewNum = 0;
  int reviewIndex = 0;
  bool EPSPassed = true;
  bool inReview = false;
  bool inT1013Review = false;
  bool inPrintT1013 = false;
  bool byRefresh = false;
  bool justShowed = true;
  bool T1013Review = false;
  bool refreshOn = false;
  std::map<std::string, int> added_review_fields;  // key -> item number

  // Empties the list and the counts (the main and T1013 chains start so).
  void clearReviewList();
  // The chains: true when every check let the chain go on.
  bool EPS();
  bool EPS_netfile();
  bool EPS_ReFile();
  bool EPS_T1013();

 private:
  void record(std::string_view message, bool isError, std::string_view field, std::string form, int copyIndex,
              std::string_view block, int ret);
  void setStatus(std::string text, bool blue);
  Engine& e_;
  ReviewListener* listener_ = nullptr;
  std::vector<ReviewItem> items_;
  std::vector<ReviewRow> rows_;
  int reviewStart_ = 0;
  std::string status_;
  bool statusBlue_ = false;
};

std::string reviewUnsettledMessage(std::string_view place);

// The key a tick is kept under: the message up to its first blank line.
std::string reviewKey(std::string_view message);

}  // namespace review
}  // namespace qbl
