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
#include "tools/genpages/fieldpages.h"
#include "tools/genpages/pageblocks.h"
#include "tools/genpages/pagewriter.h"

namespace fs = std::filesystem;

namespace {

using qbl::pages::FormPage;
using qbl::pages::PageField;
using qbl::pages::fullCopy;
using qbl::pages::keepQuebecRows;
using qbl::pages::layBlocks;
using qbl::pages::pagesOf;
using qbl::pages::titleOf;
using qbl::pages::variantCodes;
using qbl::pages::variantRows;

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
  std::set<std::string> done, laidBlocks;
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
    const std::set<std::string> codes = variantCodes(page.form, p);  // the jurisdictions with a variant of this page
    keepQuebecRows(all, codes);
    for (const std::string& b : layBlocks(page.form, all)) laidBlocks.insert(page.form + " " + b);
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

  // A block the window is asked to show must be on its page: a renamed or
  // moved field stops the build here, not the preparer's jump.
  for (const qbl::pages::PageBlock& b : qbl::pages::pageBlocks()) {
    if (laidBlocks.count(std::string(b.form) + " " + std::string(b.name))) continue;
    std::cerr << "genpages: block " << b.name << " of " << b.form << " (" << b.first << " to " << b.last
              << ") is on no page of the form\n";
    ++failed;
  }

  std::cout << "genpages: " << done.size() << " forms, " << pages << " pages, " << files << " files in "
            << outDir.string() << "\n";
  return failed ? 1 : 0;
}
