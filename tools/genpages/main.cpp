// genpages DATA_DIR OUT_DIR: writes the HTML page of every page of every
// registered form into OUT_DIR, named as the editor looks them up, from the
// forms' own field declarations (printed label, line and page).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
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

PageField pageField(const qbl::FieldData& fd) {
  PageField p;
  p.name = fd.fieldName;
  p.type = fd.fieldType;
  p.subType = fd.fieldSubType;
  if (fd.def) {
    p.label = fd.def->label ? fd.def->label : "";
    p.line = fd.def->line ? fd.def->line : "";
  }
  p.readOnly = fd.readOnlyOnPage(false);  // a spouse field turns read-only only once joint
  return p;
}

// The fields on pages, by page: the table's rows first, in table order, then
// fields the form declares in code.
std::vector<std::vector<PageField>> pagesOf(const qbl::FormData& c, int& pageCount) {
  std::vector<const qbl::FieldData*> ordered;
  std::set<const qbl::FieldData*> seen;
  for (const qbl::FieldDef& def : c.fieldTable()) {
    if (def.page <= 0) continue;
    const qbl::FieldData* fd = c.field(def.name);
    if (fd && seen.insert(fd).second) ordered.push_back(fd);
  }
  for (const qbl::FieldData* fd : c.fieldDatas)
    if (fd->pageNum > 0 && seen.insert(fd).second) ordered.push_back(fd);

  pageCount = qbl::pageCount(c);
  std::vector<std::vector<PageField>> pages(static_cast<std::size_t>(pageCount) + 1);
  for (const qbl::FieldData* fd : ordered) pages[static_cast<std::size_t>(fd->pageNum)].push_back(pageField(*fd));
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
  auto emit = [&](FormPage& page) {
    ++pages;
    const int p = page.page == 1 ? 0 : page.page;
    const std::string html = qbl::pages::pageHtml(page);
    for (const std::string& name : qbl::pageNameVariants(page.form, p)) {
      if (!writeIfChanged(outDir / (name + ".htm"), html)) {
        std::cerr << "genpages: cannot write " << (outDir / (name + ".htm")) << "\n";
        ++failed;
      }
      ++files;
    }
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
