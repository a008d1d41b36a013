// The interview's members found by name: page conditions ("I3mn33:"), show
// and page-show functions and value functions named by the templates, and
// the page actions named by button ids. Each family of members is a table
// of rows in its own file, one row a member; lookups go through this object.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/numtext.h"
#include "interview/host.h"

namespace qbl {

class Engine;
class FormData;
class InterviewPages;
class Interview_callbacks;

// What a member is called with: the page node for conditions and page-show
// functions, the page's form copy (or none) for show and value functions.
struct CallbackArg {
  InterviewPages* page = nullptr;
  FormData* copy = nullptr;
};

using YesNoMember = bool (*)(Interview_callbacks&, const CallbackArg&);
using TextMember = std::optional<std::string> (*)(Interview_callbacks&, const CallbackArg&);
using ActionMember = void (*)(Interview_callbacks&);

// One registered member: its exact name ("I3mn33:", "ONCredit:", "CRAWeb")
// and exactly one of the three kinds.
struct CallbackRow {
  std::string_view name;
  YesNoMember yesNo = nullptr;
  TextMember text = nullptr;
  ActionMember action = nullptr;
};

// A text as a template argument, so that each member of a family is one row
// of data: menu<"mnuMedical_Click:">.
template <std::size_t N>
struct Name {
  constexpr Name(const char (&s)[N]) { std::copy_n(s, N, text); }
  char text[N]{};
  constexpr std::string_view view() const { return {text, N - 1}; }
};

// The families, one file each.
std::span<const CallbackRow> federalCallbacks();
std::span<const CallbackRow> provincialCallbacks();
std::span<const CallbackRow> actionCallbacks();

class Interview_callbacks {
 public:
  Interview_callbacks(Engine& e, InterviewHost& host) : eng(e), host(host) {}

  Engine& eng;
  InterviewHost& host;

  // A condition, show or page-show function by its name, colon included.
  // An unknown name is logged and answers NO.
  bool yesNo(std::string_view name, const CallbackArg& arg);
  // A value function; an unknown name is logged and gives nothing.
  std::optional<std::string> value(std::string_view name, const CallbackArg& arg);
  // The page action of a button id; an unknown id is logged and does nothing.
  // False when the id names no action.
  bool runAction(std::string_view id);
  // The registered member of that name; nullptr when none.
  static const CallbackRow* find(std::string_view name);

  // --- support operations of the members
  // A field of a copy of a form in the current return, as the field gives
  // it; kNoCopy reads copy 0. An absent field gives the empty value.
  Value fieldValue(std::string_view field, std::string_view form,
                   std::int64_t copy = InterviewPanelState::kNoCopy) const;
  // Switches on the first item of that name in the current return's form list.
  void setFirstForm(std::string_view form);
  // "" for 0, otherwise "#,##0.00" with the displays' separators.
  std::string amountText(double amount) const;

  // The current return's province of residence on form ID ("ON", "MJ", "").
  std::string getProvince() const;
  // Puts the province's topic page into slot `index` of return `ret`'s page tree.
  bool linkProvPages(std::string_view code, int index, int ret);
};

}  // namespace qbl
