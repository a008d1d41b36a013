// A return's tree of interview topic flags and its tree of interview pages.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {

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
  // Builds the return's tree of named topic flags under this root.
  void init_flags();
  // Every flag of the three levels below the root: NO and not disabled.
  void clearAll();
};

class InterviewPages {
 public:
  InterviewPages() = default;
  InterviewPages(std::string name, InterviewPages* parent) : pageName(std::move(name)), parent(parent) {}

  std::string pageName;
  std::string formName;
  bool showed = false;
  InterviewPages* parent = nullptr;
  InterviewPages* currPage = nullptr;  // on the root
  std::vector<std::unique_ptr<InterviewPages>> children;

  InterviewPages& addChild(std::string name);
  // Builds the return's tree of interview pages under this root.
  void init_pages();
  // Marks every page of the four levels below the root as not shown.
  void clearAll();
};

}  // namespace qbl
