// genpages DATA_DIR OUT_DIR: writes the HTML page of every page of every
// registered form into OUT_DIR, named as the editor looks them up, from the
// forms' own field declarations (printed label, line and page).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "editor/pagenames.h"
#include "engine/taxpayer.h"
#include "engine/formregistry.h"
#include "platform/headless.h"
#include "tools/common/writeifchanged.h"
#include "tools/genpages/pagewriter.h"

namespace fs = std::filesystem;

namespace {

using qbl::pages::FormPage;
using qbl::pages::PageField;

// Copy 0 of the form with every field it can have: child forms start with no
// copies, lazily built forms without their inner fields.
qbl::FormData* fullCopy(qbl::Engine& e, qbl::Taxpayer& t, qbl::FormBase& f) {
  qbl::FormData* c = f.copy(0);
  if (!c) {
    if (auto* child = dynamic_cast<qbl::FormBaseChild*>(&f))
      c = child->add_hideFormData();
    else
      c = f.add_formData();
  }
  if (c && f.internalField) {
    const int at = t.formList.find(f.formName);
    if (at >= 0) {
      t.formList.setFormUsed(at, true);
    } else {
      {
        qbl::ValueGuard<qbl::FormData*> declaring(e.currInitForm, c);
        c->add_internal_fields();
      }
      e.calculationFormIndex = 0;
      f.add_internal_srcs();
      f.internalField = false;
    }
  }
  return c;
}

// The jurisdictions a row is printed for: its own, or Quebec for a Quebec row.
std::string onlyOf(const qbl::FieldDef& def) {
  if (def.only) return def.only;
  return def.row == qbl::FR_QUEBEC ? "QC" : "";
}

PageField pageField(const qbl::FieldData& fd) {
  PageField p;
  p.name = fd.fieldName;
  p.type = fd.fieldType;
  p.subType = fd.fieldSubType;
  p.readOnly = fd.readOnlyOnPage(false);  // a spouse field turns read-only only once joint
  p.outer = p.readOnly;
  if (fd.def) {
    p.label = fd.def->label ? fd.def->label : "";
    p.line = fd.def->line ? fd.def->line : "";
    p.heading = fd.def->heading ? fd.def->heading : "";
    if (fd.def->column != qbl::FC_AUTO) p.outer = fd.def->column == qbl::FC_OUTER;
    p.only = onlyOf(*fd.def);
    p.except = fd.def->except ? fd.def->except : "";
    p.group = fd.def->group ? fd.def->group : "";
    if (fd.def->words) {
      std::istringstream in{std::string(fd.def->words)};
      for (std::string w; in >> w;) p.words.push_back(w);
    }
  }
  return p;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool hasWord(std::string_view words, std::string_view word) {
  std::istringstream in{std::string(words)};
  for (std::string w; in >> w;)
    if (w == word) return true;
  return false;
}

// The rows of one variant of a page, for the jurisdiction its name carries
// ("" for a page every jurisdiction shares): a row marked for jurisdictions
// shows on their variants alone. A jurisdiction's line named after a line of
// the page ("line437_QC" for "line437") stands where that line stands; its
// lines with no such twin follow the one before them.
std::vector<PageField> variantRows(const std::vector<PageField>& all, const std::string& code) {
  auto shown = [&](const PageField& f) {
    if (!code.empty() && hasWord(f.except, code)) return false;
    return f.only.empty() || (!code.empty() && hasWord(f.only, code));
  };
  const std::string suffix = "_" + code;
  auto twinned = [&](const PageField& f) { return !f.only.empty() && shown(f) && endsWith(f.name, suffix); };
  std::map<std::string, std::vector<const PageField*>> byTwin;  // twin's name -> rows in its place
  std::vector<const PageField*>* group = nullptr;
  std::vector<const PageField*> loose;  // before any row that has a twin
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
    if (g == byTwin.end() && !shown(f)) continue;
    const std::size_t first = rows.size();
    if (g != byTwin.end())
      for (const PageField* q : g->second) rows.push_back(*q);
    else
      rows.push_back(f);
    // The section starts here all the same.
    if (rows[first].heading.empty()) rows[first].heading = heading;
    heading.clear();
  }
  for (const PageField* q : loose) rows.push_back(*q);
  return rows;
}

// The fields on pages, by page: the table's rows first, in table order, then
// fields the form declares in code.
std::vector<std::vector<PageField>> pagesOf(const qbl::FormData& c, int& pageCount) {
  std::vector<const qbl::FieldData*> ordered;
  std::set<const qbl::FieldData*> seen;
  for (const qbl::FieldDef& def : c.fieldTable()) {
    if (def.page <= 0) continue;
    if (def.row == qbl::FR_NONE) {
      seen.insert(c.field(def.name));  // a working value: no row
      continue;
    }
    const qbl::FieldData* fd = c.field(def.name);
    if (fd && seen.insert(fd).second) ordered.push_back(fd);
  }
  for (const qbl::FieldData* fd : c.fieldDatas)
    if (fd->pageNum > 0 && seen.insert(fd).second) ordered.push_back(fd);

  pageCount = qbl::pageCount(c);
  std::vector<std::vector<PageField>> pages(static_cast<std::size_t>(pageCount) + 1);
  for (const qbl::FieldData* fd : ordered) {
    PageField p = pageField(*fd);
    pages[static_cast<std::size_t>(fd->pageNum)].push_back(std::move(p));
  }
  return pages;
}

std::string titleOf(const qbl::formlist& list, std::string_view form) {
  const int at = list.find(form);
  if (at < 0) return {};
  std::string title = list.getFormTitle(at);
  std::replace(title.begin(), title.end(), '_', ' ');
  return title;
}

using qbl::tools::writeIfChanged;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: genpages DATA_DIR OUT_DIR\n";
    return 2;
  }
  const fs::path outDir = argv[2];
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "genpages: cannot make " << outDir << ": " << ec.message() << "\n";
    return 1;
  }

  qbl::HeadlessPlatform platform;
  qbl::EngineConfig config;
  config.dataDir = argv[1];
  config.platform = &platform;
  qbl::Engine e(std::move(config));
  e.startUp();
  e.initDone = true;
  qbl::Taxpayer& t = e.tp(0);

  int files = 0, pages = 0, failed = 0;
  std::set<std::string> done;
  auto write = [&](const std::string& name, const std::string& html) {
    if (!writeIfChanged(outDir / (name + ".htm"), html)) {
      std::cerr << "genpages: cannot write " << (outDir / (name + ".htm")) << "\n";
      ++failed;
    }
    ++files;
  };
  auto emit = [&](FormPage& page) {
    ++pages;
    const int p = page.page == 1 ? 0 : page.page;
    std::vector<PageField> all = page.fields;
    const std::vector<std::string> names = qbl::pageNameVariants(page.form, p);
    std::set<std::string> codes;  // the jurisdictions with a variant of this page
    for (const std::string& name : names) codes.insert(qbl::pageJurisdiction(page.form, name));
    // A page with a Quebec layout keeps its "_QC" fields to it; elsewhere
    // ("column2_QC" of a multi-jurisdiction form) the name says nothing.
    if (codes.count("QC"))
      for (PageField& f : all)
        if (f.only.empty() && endsWith(f.name, "_QC")) f.only = "QC";
    // A row for a jurisdiction without a variant of its page shows nowhere.
    for (const PageField& f : all) {
      std::istringstream in(f.only);
      for (std::string code; in >> code;)
        if (!codes.count(code))
          std::cerr << "genpages: warning: " << page.form << " " << f.name << " is printed for " << code
                    << " but page " << page.page << " has no variant of its own for it\n";
    }
    for (const std::string& name : names) {
      page.fields = variantRows(all, qbl::pageJurisdiction(page.form, name));
      write(name, qbl::pages::pageHtml(page));
    }
    page.fields = all;
  };

  for (const qbl::FormRegistration& reg : qbl::formRegistry()) {
    qbl::FormBase* f = t.form(reg.name);
    if (!f) continue;
    qbl::FormData* c = fullCopy(e, t, *f);
    FormPage page;
    page.form = std::string(reg.name);
    page.number = std::string(reg.number);
    page.title = titleOf(t.formList, reg.name);
    std::vector<std::vector<PageField>> fields;
    if (c) fields = pagesOf(*c, page.pageCount);
    for (const auto& onPage : fields) page.formHasFields = page.formHasFields || !onPage.empty();
    for (int p = 1; p <= page.pageCount; ++p) {
      page.page = p;
      page.fields = static_cast<std::size_t>(p) < fields.size() ? fields[static_cast<std::size_t>(p)]
                                                                 : std::vector<PageField>{};
      emit(page);
    }
    done.insert(page.form);
  }

  // Forms listed without a form type of their own still open a page.
  for (int i = 0; i < t.formList.iFormcount(); ++i) {
    const std::string& name = t.formList.getForm(i);
    if (done.count(name)) continue;
    FormPage page;
    page.form = name;
    page.title = titleOf(t.formList, name);
    emit(page);
    done.insert(name);
  }

  std::cout << "genpages: " << done.size() << " forms, " << pages << " pages, " << files << " files in "
            << outDir.string() << "\n";
  return failed ? 1 : 0;
}
