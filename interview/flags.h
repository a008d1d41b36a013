// A return's tree of interview topic flags and its tree of interview pages.
// Both are built once per person from the rows of interview/flagrows.h and
// interview/pagerows.h; afterwards only their marks, the current page and
// the province slot change.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interview/pagerows.h"

namespace qbl {

class Interview_callbacks;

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
  // Builds the return's tree of named topic flags under this root.
  void init_flags();
  // Every flag of the three levels below the root: NO and not disabled.
  void clearAll();
};

class InterviewPages {
 public:
  InterviewPages() = default;
  InterviewPages(std::string name, InterviewPages* parent) : pageName(std::move(name)), parent(parent) {}
  // A page made from its row; not yet anyone's child.
  InterviewPages(const PageRow& row, InterviewPages* parent);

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

  // On the root only.
  InterviewPages* currPage = nullptr;
  std::map<std::string, std::string, std::less<>> goPageName;  // form -> the page editing one copy
  // Each jurisdiction's topic page, in the order of kProvincePages; outside the walk until linked.
  std::array<std::shared_ptr<InterviewPages>, std::size(kProvincePages)> provincePages;

  InterviewPages& addChild(std::string name);
  InterviewPages* child(std::string_view name) const;
  // Builds the return's tree of interview pages under this root.
  void init_pages();
  // The province subtrees, the closing pages, every position and goPageName.
  void init_province();
  void addGoPages();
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

  // --- the walk (interview/navigation.cpp). The moves and searches are sent
  // to a person's root, normally the current return's; the steps below a
  // move take a node of that tree. Whatever can run a page condition or
  // change the current return takes the interview's callbacks.
  // The page after the page named: checks form "ID" first (a gap answers
  // "I2mn1" and changes nothing), may make the other person current or add
  // the spouse's return, records the page on both roots and switches its
  // form on. "" for a name that is no page.
  std::string nextPage(Interview_callbacks& cb, std::string_view name);
  // The page before the page named; "" for a name that is no page.
  std::string priorPage(Interview_callbacks& cb, std::string_view name);
  // The node after / before the page named in the walk, after its
  // condition; nullptr for a name that is no page.
  InterviewPages* findPage(Interview_callbacks& cb, std::string_view name);
  InterviewPages* findPage1(Interview_callbacks& cb, std::string_view name);
  // Marks the page named visited; false when there is none.
  bool setShowed(std::string_view name);
  bool getShowed(std::string_view name) const;
  // The node after the subtree of `node`; nullptr past the last page.
  InterviewPages* decidePage(Interview_callbacks& cb, InterviewPages& node);
  // The last node of the subtree of `node` in the walk.
  InterviewPages* lastChild(Interview_callbacks& cb, InterviewPages& node);
  // The node before `node`; nullptr before the first page.
  InterviewPages* stepBefore(Interview_callbacks& cb, InterviewPages& node);
  // `node` when it carries no condition or its condition answers YES;
  // otherwise the page the walk reaches by passing over it that way.
  InterviewPages* check_condition(Interview_callbacks& cb, InterviewPages& node, bool forward);
};

}  // namespace qbl
