// A return's tree of interview topic flags and its tree of interview pages:
// what the return keeps, clears, saves and reads back. The interview builds
// both once per person from its rows (interview/flags.h) and walks the pages;
// afterwards only their marks, the current page and the province slot change.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {

// The slot of the root's children that holds the person's province topic page.
inline constexpr std::string_view kProvinceSlotKey = "I4mn40";
inline constexpr std::string_view kProvinceSlotTitle = "Empty";


class InterviewFlags {
 public:
  InterviewFlags() = default;
  InterviewFlags(std::string name, InterviewFlags* parent) : flagName(std::move(name)), parent(parent) {}

  bool flag = false;
  std::string flagName;
  bool disabled = false;
  std::string pageName;
  InterviewFlags* parent = nullptr;
  std::vector<std::unique_ptr<InterviewFlags>> children;

  InterviewFlags& addChild(std::string name);
  InterviewFlags* child(std::string_view name) const;
  // The flag of that name in the three levels below this node; nullptr when none.
  InterviewFlags* find(std::string_view name) const;
  // Every flag of the three levels below the root: NO and not disabled.
  void clearAll();
};

class InterviewPages {
 public:
  InterviewPages() = default;
  InterviewPages(std::string name, InterviewPages* parent) : pageName(std::move(name)), parent(parent) {}

  std::string title;
  std::string pageName;
  std::string formName;  // this node's own copy: jumps by form name rewrite it
  InterviewPages* parent = nullptr;
  // Shared: a linked province topic page is held by the root's slot and by its jurisdiction.
  std::vector<std::shared_ptr<InterviewPages>> children;
  bool showed = false;
  bool multiCopy = false;
  bool lastInChildren = false;
  bool spousePage = false;
  bool fixFormIndex = false;
  bool condition_show = false;
  bool childForm = false;
  bool bothTaxPayers = false;
  bool noJump = false;
  bool dynamic = false;
  bool QJreRun = false;
  int childFormNum = 0;
  int currIndex = 0;  // position among the parent's children

  // On the root only: the page the interview shows, set by its walk.
  InterviewPages* currPage = nullptr;
  std::map<std::string, std::string, std::less<>> goPageName;  // form -> the page editing one copy
  // Each jurisdiction's topic page and its code, in the interview's order; outside the walk until linked.
  std::vector<std::shared_ptr<InterviewPages>> provincePages;
  std::vector<std::string> provinceCodes;

  InterviewPages& addChild(std::string name);
  InterviewPages* child(std::string_view name) const;
  // Marks every page of the four levels below the root as not shown.
  void clearAll();

  // The page of that name in the four levels below this node; nullptr for an
  // unknown or empty name. The province slot has no name, so "I4mn40" finds
  // the page below "I4mn20".
  InterviewPages* findPage2(std::string_view name) const;
  // The position of the province slot among the root's children; -1 when none.
  int provinceSlot() const;
  // The jurisdiction's topic page; nullptr for a code that is not one.
  InterviewPages* provinceTopic(std::string_view code) const;
  // Puts the jurisdiction's topic page into the province slot. An unknown
  // code leaves the slot as it is and answers false.
  bool linkProvince(std::string_view code);
  // The page that edits one copy of the form; empty for a form without one.
  std::string goPage(std::string_view form) const;

  // The form the interview's current page edits: empty before the walk and
  // for a page without one. Forms read it to tell an entry on the
  // interview's page from one in the form view.
  std::string_view currentPageForm() const {
    return currPage ? std::string_view(currPage->formName) : std::string_view();
  }

  // Marks the page named visited; false when there is none.
  bool setShowed(std::string_view name);
  bool getShowed(std::string_view name) const;
};

// Builds both trees of a new return. The interview registers the builder at
// start-up; without one (a program without the interview) both stay empty.
using InterviewTreeBuilder = void (*)(InterviewFlags& flags, InterviewPages& pages);
void setInterviewTreeBuilder(InterviewTreeBuilder build);
void buildInterviewTrees(InterviewFlags& flags, InterviewPages& pages);

}  // namespace qbl
