// The rows of every page of a form, read from its field declarations: what
// the editor pages and the print pages are both laid out from.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/genpages/pagewriter.h"

namespace qbl {
class Engine;
class FormBase;
class FormData;
class Taxpayer;
class formlist;
}  // namespace qbl

namespace qbl::pages {

// Copy 0 of the form with every field it can have: child forms start with no
// copies, lazily built forms without their inner fields.
FormData* fullCopy(Engine& e, Taxpayer& t, FormBase& f);

// The fields on pages, by page (index 0 unused): the table's rows first, in
// table order, then fields the form declares in code; the parts of a date
// and of a period brought together, the cells of row families placed.
std::vector<std::vector<PageField>> pagesOf(const FormData& c, int& pageCount);

// The rows of one variant of a page, for the jurisdiction its name carries
// ("" for a page every jurisdiction shares).
std::vector<PageField> variantRows(const std::vector<PageField>& all, const std::string& code);

// The jurisdictions with a variant of their own of page `page` (1 or 0 the
// first) of the form, "" among them for the shared one.
std::set<std::string> variantCodes(std::string_view form, int page);

// A page with a Quebec layout keeps its "_QC" fields to it; elsewhere
// ("column2_QC" of a multi-jurisdiction form) the name says nothing.
void keepQuebecRows(std::vector<PageField>& all, const std::set<std::string>& codes);

// The form's title from the form list, blanks restored; empty when unlisted.
std::string titleOf(const formlist& list, std::string_view form);

}  // namespace qbl::pages
