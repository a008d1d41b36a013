// Filling an interview page once it has loaded: the persons' names, the
// form label, field values and the answers of show and value functions,
// the lists of a form's copies, the joint-return rows and links, the stage
// tab and the check boxes and radio buttons bound to flags. Everything is
// decided here from the page's HTML; the page script only applies the plan
// (fillScript(), then `qblFill(plan)` with the plan's JSON).
//
// The plan's JSON:
//   {"stage": N, "ops": [OP, ...]}
//   stage: the stage tab digit (tab N - 1), 0 to leave the tabs alone.
//   OP: {"tag": "span", "id": "couple1", ...} applies to every element of
//   that tag (any case) whose id is exactly "id"; without "id", to the first
//   element of the tag. Targets are all found before any op is applied, so
//   list items inserted by one op never shift another op's target. Members,
//   applied in this order:
//     "text": the element's content becomes this plain text (never markup)
//     "html": the element's content becomes this markup (built and escaped here)
//     "hideChildren": true: ";display:none" appended to every element child's style
//     "style": appended to the element's style attribute
//     "checked": true/false, "disabled": true/false: the input's state
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {

class Engine;
class FormData;
class InterviewPages;
class Interview_callbacks;

struct FillOp {
  std::string tag;  // lower case: "span", "body", "ul", "a", "tr", "input"
  std::string id;   // empty: the first element of the tag
  std::optional<std::string> text;
  std::optional<std::string> html;
  bool hideChildren = false;
  std::string style;
  std::optional<bool> checked;
  std::optional<bool> disabled;
};

struct FillPlan {
  int stage = 0;
  std::vector<FillOp> ops;
  // False when the HTML could not be read at all: nothing to apply.
  bool parsed = true;

  std::string json() const;
  // The ops on elements of that tag and id, in plan order.
  std::vector<const FillOp*> find(std::string_view tag, std::string_view id) const;
};

// The plan for the page `pageName` (the page file's name without ".htm")
// whose HTML is `html`, from the current return.
FillPlan fillPage(Interview_callbacks& cb, std::string_view pageName, std::string_view html);

// The plan that refreshes one form's list of copies on the page shown,
// given the list element's present content: no op when the form shows no
// list or the new list names the form as often as the present one.
FillPlan formListPlan(Interview_callbacks& cb, std::string_view form, std::string_view presentContent);

// --- pieces of the fill, for the bridge and the panel
// The list items of the copies of `form` in the current return (values
// escaped), ending with "<br>".
std::string formListHtml(Interview_callbacks& cb, std::string_view form);
// Whether the page shows a list of that form: the form is in the current
// return's form list and either required or in use.
bool formListShown(Interview_callbacks& cb, std::string_view form);
// Occurrences of `name` in `text` found from position 1 on (one at the very
// start is not counted; matches may overlap).
int countStr(std::string_view text, std::string_view name);
// "FIRST LAST" of return `ret`'s form "ID" when both are filled, else
// "Taxpayer N".
std::string taxpayerName(Engine& eng, int ret);
// "(" form title, copy number, ")" of the page's form (the node of the
// current return's tree); empty when the page names no form.
std::string aliasText(Interview_callbacks& cb, const InterviewPages* node);
// The second character of a page name as a digit; 0 when not a digit.
int stageDigit(std::string_view pageName);
// The copy index of the page's form that the page edits: the interview's
// chosen copy when the current page fixes the copy or the editor shows
// another form, else the editor's copy. The panel's no-copy mark gives 0.
int pageCopyIndex(Interview_callbacks& cb, const InterviewPages& node);
// That copy in the current return; nullptr when the node names no form or
// the copy does not exist.
FormData* pageCopy(Interview_callbacks& cb, const InterviewPages& node);

// The page script that defines `qblFill(plan)`.
std::string_view fillScript();

}  // namespace qbl
