// The interview pages as shipped: each page's HTML and, for the pages
// rewritten before every load, its template, all made from the page and flag
// rows. Lines end with CR LF; ids follow the contract the page filler and the
// script bridge read ("couple1", "formAlias", "form_F", "frm_F", flag ids).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interview/pagerows.h"

namespace qbl::interview {

// A button on a page that runs the page action of its id.
struct PageAction {
  std::string_view id = {};
  std::string_view page = {};
  std::string_view label = {};
};
std::span<const PageAction> pageActions();

// The show functions that keep each person's part of a topic list: the
// taxpayer's is the stem followed by "1", the spouse's by "2".
struct TopicShow {
  std::string_view page = {};
  std::string_view stem = {};
};
std::span<const TopicShow> topicShows();

// The flags whose check boxes a page shows: those first read by a page after
// it and before the next topic page (a page with both persons' answers).
std::vector<std::string_view> askedFlags(std::string_view page);
// The page whose check box sets the flag; empty for a flag no page reads.
std::string_view askingPage(std::string_view flag);
// The forms whose copies a multi-copy page lists: its own, or those its
// pages below edit.
std::vector<std::string_view> listedForms(const PageRow& row);

// The page file's text; empty for a name no page has.
std::string pageText(std::string_view name);
// A dynamic page's template; empty for any other page.
std::string templateText(std::string_view name);
// Every file of the interview folder: path relative to it, and text.
struct GeneratedFile {
  std::string path;
  std::string text;
};
std::vector<GeneratedFile> interviewFiles();

}  // namespace qbl::interview
