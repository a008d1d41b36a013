/*
 * Turns a form's field definitions into the rows of its printed pages, one list per page, and
 * picks the rows that a jurisdiction's variant shows. fullCopy supplies a form copy with its
 * internal fields declared, and pagesOf sorts such a copy's fields into PageField rows by page.
 * variantCodes tells which jurisdictions a page has variants for, and variantRows filters and
 * rearranges a page's rows for one of them. keepQuebecRows has to run before variantRows, which
 * goes by the marks it sets.
 */
#include "tools/genpages/fieldpages.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

#include "editor/pagenames.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/formlist.h"
#include "engine/taxpayer.h"

namespace qbl::pages {
namespace {

// The jurisdictions a row is printed for: its own, or Quebec for a Quebec row.
std::string onlyOf(const FieldDef& def) {
  // An explicit list wins over the row kind. An empty result means the row is not tied to a
  // jurisdiction.
  if (def.only) return def.only;
  return def.row == FR_QUEBEC ? "QC" : "";
}

PageField pageField(const FieldData& fd) {
  PageField p;
  p.name = fd.fieldName;
  p.type = fd.fieldType;
  p.subType = fd.fieldSubType;
  p.readOnly = fd.readOnlyOnPage(false);  // a spouse field turns read-only only once joint
  // Read-only fields go to the outer column by default; a definition whose column is not FC_AUTO
  // overrides this below.
  p.outer = p.readOnly;
  if (fd.def) {
    p.label = fd.def->label ? fd.def->label : "";
    p.line = fd.def->line ? fd.def->line : "";
    p.heading = fd.def->heading ? fd.def->heading : "";
    if (fd.def->column != FC_AUTO) p.outer = fd.def->column == FC_OUTER;
    p.only = onlyOf(*fd.def);
    p.except = fd.def->except ? fd.def->except : "";
    p.group = fd.def->group ? fd.def->group : "";
    p.grid = fd.def->grid ? fd.def->grid : "";
    if (fd.def->words) {
      std::istringstream in{std::string(fd.def->words)};
      for (std::string w; in >> w;) p.words.push_back(w);
    }
  }
  return p;
}

bool endsWith(std::string_view s, std::string_view tail) {
  // The size test comes first because the subtraction would wrap around for a tail longer than s.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Compares whole blank-separated words, so a code is not found inside a longer one.
bool hasWord(std::string_view words, std::string_view word) {
  std::istringstream in{std::string(words)};
  for (std::string w; in >> w;)
    if (w == word) return true;
  return false;
}

}  // namespace

FormData* fullCopy(Engine& e, Taxpayer& t, FormBase& f) {
  FormData* c = f.copy(0);
  if (!c) {
    if (auto* child = dynamic_cast<FormBaseChild*>(&f))
      c = child->add_hideFormData();
    else
      c = f.add_formData();
  }
  // The flag marks internal fields still to be declared. A form in the form list is handled
  // through setFormUsed, any other directly below.
  if (c && f.internalField) {
    const int at = t.formList.find(f.formName);
    if (at >= 0) {
      t.formList.setFormUsed(at, true);
    } else {
      {
        // The inner block ends the guard before the internal sources are added.
        ValueGuard<FormData*> declaring(e.currInitForm, c);
        c->add_internal_fields();
      }
      e.calculationFormIndex = 0;
      f.add_internal_srcs();
      // Cleared so that a second call does not declare the same fields again.
      f.internalField = false;
    }
  }
  return c;
}

// A row marked for jurisdictions shows on their variants alone. A
// jurisdiction's line named after a line of the page ("line437_QC" for
// "line437") stands where that line stands; its lines with no such twin
// follow the one before them.
std::vector<PageField> variantRows(const std::vector<PageField>& all, const std::string& code) {
  // The exclusion is tested first, so it beats a matching inclusion. With an empty code only rows
  // without a jurisdiction show.
  auto shown = [&](const PageField& f) {
    if (!code.empty() && hasWord(f.except, code)) return false;
    return f.only.empty() || (!code.empty() && hasWord(f.only, code));
  };
  const std::string suffix = "_" + code;
  auto twinned = [&](const PageField& f) { return !f.only.empty() && shown(f) && endsWith(f.name, suffix); };
  std::map<std::string, std::vector<const PageField*>> byTwin;  // twin's name -> rows in its place
  std::vector<const PageField*>* group = nullptr;
  std::vector<const PageField*> loose;  // before any row that has a twin
  // The first pass sets the jurisdiction's own rows aside. For "QC", "line437_QC" goes under
  // "line437", and a following "_QC" row without a twin joins the same group. The pointer stays
  // valid because a std::map does not move its values as it grows.
  for (const PageField& f : all) {
    if (!twinned(f)) continue;
    const std::string twin = f.name.substr(0, f.name.size() - suffix.size());
    const bool hasTwin = std::any_of(all.begin(), all.end(), [&](const PageField& o) { return o.name == twin; });
    if (hasTwin) group = &byTwin[twin];
    (group ? *group : loose).push_back(&f);
  }
  std::vector<PageField> rows;
  std::string heading;  // of a section whose first rows this variant leaves out
  for (const PageField& f : all) {
    if (!f.heading.empty()) heading = f.heading;
    if (twinned(f)) continue;
    const auto g = byTwin.find(f.name);
    // A row with a group is replaced by it, even when the row itself would not show on this
    // variant.
    if (g == byTwin.end() && !shown(f)) continue;
    const std::size_t first = rows.size();
    if (g != byTwin.end())
      for (const PageField* q : g->second) rows.push_back(*q);
    else
      rows.push_back(f);
    // The section starts here all the same.
    if (rows[first].heading.empty()) rows[first].heading = heading;
    // Once a row has been written, the heading is used up and must not repeat on the next one.
    heading.clear();
  }
  for (const PageField* q : loose) rows.push_back(*q);
  return rows;
}

// Rows follow the field table, then come fields that only the copy holds. The result is indexed by
// page number, so three pages give four lists.
std::vector<std::vector<PageField>> pagesOf(const FormData& c, int& pageCount) {
  std::vector<const FieldData*> ordered;
  std::set<const FieldData*> seen;
  for (const FieldDef& def : c.fieldTable()) {
    if (def.page <= 0) continue;
    if (def.row == FR_NONE) {
      // Marked as seen so that the later loop over the copy's fields does not bring it back as a
      // row.
      seen.insert(c.field(def.name));  // a working value: no row
      continue;
    }
    const FieldData* fd = c.field(def.name);
    // A field named twice in the table gets one row, at its first place.
    if (fd && seen.insert(fd).second) ordered.push_back(fd);
  }
  for (const FieldData* fd : c.fieldDatas)
    if (fd->pageNum > 0 && seen.insert(fd).second) ordered.push_back(fd);

  pageCount = qbl::pageCount(c);
  std::vector<std::vector<PageField>> pages(static_cast<std::size_t>(pageCount) + 1);
  for (const FieldData* fd : ordered) {
    PageField p = pageField(*fd);
    pages[static_cast<std::size_t>(fd->pageNum)].push_back(std::move(p));
  }
  for (std::vector<PageField>& page : pages) {
    gatherDates(page);
    placeGridCells(page);
  }
  return pages;
}

std::set<std::string> variantCodes(std::string_view form, int page) {
  std::set<std::string> codes;
  // The first page's names are asked for with 0, not 1. The set drops repeated codes.
  for (const std::string& name : pageNameVariants(form, page == 1 ? 0 : page))
    codes.insert(pageJurisdiction(form, name));
  return codes;
}

// Marks unrestricted "_QC" rows as Quebec's, so variantRows puts them in their twin's place there
// and leaves them off the other variants. Without a Quebec variant they stay unmarked, as they
// would otherwise show nowhere.
void keepQuebecRows(std::vector<PageField>& all, const std::set<std::string>& codes) {
  if (!codes.count("QC")) return;
  for (PageField& f : all)
    if (f.only.empty() && endsWith(f.name, "_QC")) f.only = "QC";
}

std::string titleOf(const formlist& list, std::string_view form) {
  const int at = list.find(form);
  // An unknown form gives an empty title rather than an error.
  if (at < 0) return {};
  std::string title = list.getFormTitle(at);
  std::replace(title.begin(), title.end(), '_', ' ');
  return title;
}

}  // namespace qbl::pages
