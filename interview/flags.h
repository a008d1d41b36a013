// The interview's side of a return's two trees (engine/interviewtree.h): both
// built from the rows of interview/flagrows.h and interview/pagerows.h, and
// the walk over the pages. The moves and searches are sent to a person's
// root, normally the current return's; the steps below a move take a node of
// that tree. Whatever can run a page condition or change the current return
// takes the interview's callbacks.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/interviewtree.h"
#include "interview/pagerows.h"

namespace qbl {

class Interview_callbacks;

// Builds the return's tree of named topic flags under `root`.
void init_flags(InterviewFlags& root);
// Builds the return's tree of interview pages under `root`: the federal
// pages, the province subtrees, the closing pages, every position and goPageName.
void init_pages(InterviewPages& root);
// A page made from its row; not yet anyone's child.
std::shared_ptr<InterviewPages> makePage(const PageRow& row, InterviewPages* parent);

// --- the walk (interview/navigation.cpp).
// The page after the page named: checks form "ID" first (a gap answers
// "I2mn1" and changes nothing), may make the other person current or add
// the spouse's return, records the page on both roots and switches its
// form on. "" for a name that is no page.
std::string nextPage(InterviewPages& root, Interview_callbacks& cb, std::string_view name);
// The page before the page named; "" for a name that is no page.
std::string priorPage(InterviewPages& root, Interview_callbacks& cb, std::string_view name);
// The node after / before the page named in the walk, after its
// condition; nullptr for a name that is no page.
InterviewPages* findPage(InterviewPages& root, Interview_callbacks& cb, std::string_view name);
InterviewPages* findPage1(InterviewPages& root, Interview_callbacks& cb, std::string_view name);
// The node after the subtree of `node`; nullptr past the last page.
InterviewPages* decidePage(Interview_callbacks& cb, InterviewPages& node);
// The last node of the subtree of `node` in the walk.
InterviewPages* lastChild(Interview_callbacks& cb, InterviewPages& node);
// The node before `node`; nullptr before the first page.
InterviewPages* stepBefore(Interview_callbacks& cb, InterviewPages& node);
// `node` when it carries no condition or its condition answers YES;
// otherwise the page the walk reaches by passing over it that way.
InterviewPages* check_condition(InterviewPages& root, Interview_callbacks& cb, InterviewPages& node, bool forward);

}  // namespace qbl
