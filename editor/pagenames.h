// File names of the form pages: one HTML file per page of a form, some with
// their own layout for a province of residence, a copy, or the state of the
// form's own boxes. Names carry no folder and no extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qbl {

class Engine;
class FormData;

// What a page name depends on besides the form and the page.
struct PageNameState {
  std::string province;       // province of residence, two letters
  int copyIndex = 0;          // copy shown
  std::string s5amjProvince;  // "part3_province" of the "S5AMJ" copy shown
  bool t1135Simplified = false, t1135PartA = false, t1135PartB = false, t1135Detailed = false;
  bool t183Refiled = false;   // filed electronically and marked for ReFILE
};

// The page file name of a form page. `page` 0 (or 1) is the first page.
std::string idFormName(std::string_view form, int page, const PageNameState& state);

// The jurisdiction a page file's name carries ("ON" for "T1-3-ON", "ID-ON" and
// "S5AMJ-2ON"), "" for a page every jurisdiction shares ("T1-3", "S3-21").
std::string pageJurisdiction(std::string_view form, std::string_view name);

// The state of the editor and the current return the names depend on now.
PageNameState pageNameState(const Engine& e);

// The page name for the form shown in the editor's current context.
std::string idFormName(const Engine& e, std::string_view form, int page = 0);

// Pages of a copy: the last page any of its fields stands on, at least 1 (the
// first page always exists). The copy's pageNum is the page of the field
// declared last, which an inner field leaves at 0.
int pageCount(const FormData& copy);

// Every name a page can take in any state, the plain name first: the files a
// page needs so that no state finds its file missing.
std::vector<std::string> pageNameVariants(std::string_view form, int page);

}  // namespace qbl
