// genprint DATA_DIR OUT_DIR RAPHAEL_JS: writes the shipped print folder: a
// print page for every page name a print command can ask for, over every
// province of residence, laid out from the forms' own field declarations
// page by page as the editor pages are; the frame documents, the style
// sheets, the drawing library, the watermark image, the condensed T1
// templates and "print.stamp", which changes whenever anything else does.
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

#include "editor/pagenames.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/formregistry.h"
#include "engine/taxpayer.h"
#include "engine/jurisdiction.h"
#include "platform/headless.h"
#include "print/condensed.h"
#include "print/printcommands.h"
#include "print/printlists.h"
#include "tools/common/writeifchanged.h"
#include "tools/genpages/fieldpages.h"
#include "tools/genprint/printpage.h"

namespace fs = std::filesystem;
using qbl::pages::PageField;
using qbl::printpages::PrintFrame;

namespace {

struct FormInfo {
  std::string number, title;
  int pageCount = 1;
  std::vector<std::vector<PageField>> pages;  // by page number, 0 unused
};

// What a page name was first asked for with.
struct PageSpec {
  std::string form;
  std::string province;
  int copy = 0;
  bool refiled = false;
  int condensedPages = 0;  // the T1's condensed pages: 1 or 2; 0 the full return
};

// Every state a page name depends on, the plain one first.
std::vector<std::string> provinceCodes() {
  std::vector<std::string> codes{""};
  for (const qbl::JurisdictionId& j : qbl::kJurisdictionIds) codes.emplace_back(j.code);
  std::sort(codes.begin() + 1, codes.end());
  codes.emplace_back("MJ");
  return codes;
}

std::map<std::string, PageSpec> pageNames(qbl::Engine& e, const std::vector<std::string>& forms) {
  std::map<std::string, PageSpec> names;
  qbl::FieldData* reFile = e.findField("ReFile", "ID", 0);
  for (const std::string& prov : provinceCodes()) {
    e.currProvince = prov;
    for (int refiled = 0; refiled < 2; ++refiled) {
      e.current().EFileXML = refiled ? "<reply/>" : "";
      if (reFile) reFile->value = refiled ? "X" : "";
      for (const std::string& form : forms) {
        const std::string printed = form == "ID" ? "T1" : form;
        for (int copy = 0; copy < 2; ++copy) {
          auto add = [&](const std::string& name, int condensed) {
            names.try_emplace(name, PageSpec{printed, prov, copy, refiled != 0, condensed});
          };
          add(qbl::print::printLayoutName(e, form, copy), 0);
          add(qbl::print::pageNameForAll(e, form, copy), 0);
          for (int pageCount = 0; pageCount <= 3; ++pageCount)
            add(qbl::print::pageNameForCRA(e, form, copy, pageCount),
                form == "T1" && (pageCount == 1 || pageCount == 2) ? pageCount : 0);
        }
      }
    }
  }
  e.currProvince.clear();
  e.current().EFileXML.clear();
  if (reFile) reFile->value.clear();
  return names;
}

// The rows of page p of a form in the variant the state's editor page shows.
std::vector<PageField> rowsFor(const std::string& form, const FormInfo& info, int p, const PageSpec& spec) {
  if (p < 1 || p >= static_cast<int>(info.pages.size())) return {};
  std::vector<PageField> all = info.pages[static_cast<std::size_t>(p)];
  qbl::pages::keepQuebecRows(all, qbl::pages::variantCodes(form, p));
  qbl::PageNameState state;
  state.province = spec.province;
  state.copyIndex = spec.copy;
  state.t183Refiled = spec.refiled;
  const std::string editorName = qbl::idFormName(form, p, state);
  return qbl::pages::variantRows(all, qbl::pageJurisdiction(form, editorName));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: genprint DATA_DIR OUT_DIR RAPHAEL_JS\n";
    return 2;
  }
  const fs::path outDir = argv[2];
  std::string raphael;
  {
    std::ifstream in(argv[3], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    raphael = text.str();
    if (!in || raphael.empty()) {
      std::cerr << "genprint: cannot read " << argv[3] << "\n";
      return 1;
    }
  }

  qbl::HeadlessPlatform platform;
  qbl::EngineConfig config;
  config.dataDir = argv[1];
  config.platform = &platform;
  qbl::Engine e(std::move(config));
  e.startUp();
  e.initDone = true;
  qbl::Taxpayer& t = e.tp(0);

  // Every listed form with its pages' rows.
  std::map<std::string, FormInfo> forms;
  std::vector<std::string> listed;
  for (int i = 0; i < t.formList.iFormcount(); ++i) listed.push_back(t.formList.getForm(i));
  for (const qbl::FormRegistration& reg : qbl::formRegistry()) {
    qbl::FormBase* f = t.form(reg.name);
    if (!f) continue;
    FormInfo info;
    info.number = std::string(reg.number);
    info.title = qbl::pages::titleOf(t.formList, reg.name);
    if (qbl::FormData* c = qbl::pages::fullCopy(e, t, *f)) info.pages = qbl::pages::pagesOf(*c, info.pageCount);
    forms.emplace(std::string(reg.name), std::move(info));
  }
  for (const std::string& name : listed)
    if (!forms.count(name)) forms[name].title = qbl::pages::titleOf(t.formList, name);

  std::map<std::string, std::string> files;  // path in the folder -> text
  const int t1Width = qbl::printpages::canvasWidth(14), t1Height = qbl::printpages::canvasHeight(14);
  // The T1013 prints by itself with 9 columns, so more rows.
  const int t1013Height = qbl::printpages::canvasHeight(9);

  std::set<std::string> unworded;  // "form page p: field"
  std::set<std::string> overfull;  // "form page p: field"
  for (const auto& [name, spec] : pageNames(e, listed)) {
    const FormInfo& info = forms[spec.form];
    std::vector<PrintFrame> frames;
    auto frameOf = [&](const std::string& form, const FormInfo& fi, int p) {
      PrintFrame f;
      f.form = form;
      f.number = fi.number;
      f.title = fi.title;
      f.page = p;
      return f;
    };
    // One form page in one frame, the symbols under its rows; a frame taller
    // than a sheet is scaled down to the sheet when it prints.
    auto addPage = [&](int p, std::vector<std::string> canvases, int width, int height) {
      PrintFrame f = frameOf(spec.form, info, p);
      f.rows = rowsFor(spec.form, info, p, spec);
      f.canvases = std::move(canvases);
      f.canvasWidth = width;
      f.canvasHeight = height;
      frames.push_back(std::move(f));
    };

    if (spec.form == "T1") {
      // The identification is the T1's first page, from form "ID".
      PrintFrame id = frameOf("T1", info, 1);
      id.rows = rowsFor("ID", forms["ID"], 1, spec);
      frames.push_back(std::move(id));
      const std::vector<std::string> symbols{"pdf00", "pdf01", "pdf10", "pdf11"};
      if (spec.condensedPages > 0) {
        for (int k = 0; k < spec.condensedPages; ++k) {
          PrintFrame c = frameOf("T1", info, 2 + k);
          c.external = true;
          c.src = qbl::print::condensedPageFile(k);
          frames.push_back(std::move(c));
        }
      } else {
        for (int p = 1; p < info.pageCount; ++p)
          if (p > 1 || !rowsFor("T1", info, 1, spec).empty()) addPage(p, {}, 0, 0);
      }
      addPage(info.pageCount, symbols, t1Width, t1Height);
    } else if (spec.form == "T7DR(A)") {
      PrintFrame v = frameOf(spec.form, info, 1);
      v.voucher = true;
      v.rows = rowsFor(spec.form, info, 1, spec);
      frames.push_back(std::move(v));
      for (int p = 2; p <= info.pageCount; ++p) addPage(p, {}, 0, 0);
    } else {
      int first = 1, last = info.pageCount;
      // Page 1 goes with the lists; File > Print takes the others by themselves.
      if (name == "GST370-1") last = 1;
      if (name == "GST370-2" && info.pageCount > 1) first = 2;
      for (int p = first; p <= last; ++p) {
        if (spec.form == "T1013" && p == last)
          addPage(p, {"pdf00", "pdf01"}, t1Width, t1013Height);
        else
          addPage(p, {}, 0, 0);
      }
    }

    // A title band that shows the form's number shows the one its footer
    // prints for this page and province ("5005-R" for Quebec, not "5000-R";
    // "9400-S1" on the third page of the T2203); the year the footer puts
    // after a "T" number stays off the band.
    if (const qbl::FormBase* type = t.form(spec.form)) {
      e.currProvince = spec.province;
      for (std::size_t k = 0; k < frames.size(); ++k) {
        PrintFrame& f = frames[k];
        if (f.number.empty()) continue;
        f.number = qbl::printpages::bandNumber(qbl::print::formNumberOnPage(e, *type, 2 * static_cast<int>(k + 1)));
      }
      e.currProvince.clear();
    }

    // A row printed without words of its own leaves the reader guessing what
    // its box holds: the folder is not written.
    // Nor a box its row's cell cannot hold: it would print cut, or not at all.
    for (const PrintFrame& f : frames) {
      for (const std::string& field : qbl::printpages::unwordedFields(f))
        unworded.insert(f.form + " page " + std::to_string(f.page) + ": " + field);
      for (const std::string& field : qbl::printpages::overfullFields(f))
        overfull.insert(f.form + " page " + std::to_string(f.page) + ": " + field);
    }

    for (std::size_t k = 0; k < frames.size(); ++k) {
      PrintFrame& f = frames[k];
      if (f.external) continue;
      const std::string file = "frames/" + name + "-" + std::to_string(k + 1) + ".htm";
      f.src = file;
      files[file] = qbl::printpages::frameHtml(f);
    }
    files[name + ".htm"] = qbl::printpages::topHtml(name, spec.form, frames);
  }

  if (!unworded.empty() || !overfull.empty()) {
    for (const std::string& row : unworded) std::cerr << "genprint: " << row << " prints without words\n";
    for (const std::string& row : overfull)
      std::cerr << "genprint: " << row << " does not fit its row at the page's font and box sizes\n";
    return 1;
  }

  for (const char* variant : {"Safari4", "Safari5", "Safari6"})
    for (const char* sheet : {"PRINT", "STYLE"})
      files[std::string("CSS/") + sheet + "-" + variant + ".css"] = qbl::printpages::styleSheet(sheet, variant);
  // The pair a current engine takes, so that the folder's pages show as they are.
  files["CSS/PRINT.css"] = qbl::printpages::styleSheet("PRINT", "Safari5");
  files["CSS/STYLE.css"] = qbl::printpages::styleSheet("STYLE", "Safari5");
  files["raphael.js"] = raphael;
  files["frames/images/watermark.png"] = qbl::printpages::watermarkPng();
  const qbl::print::CondensedTemplates templates = qbl::print::condensedTemplates();
  files["T1-C.htm"] = templates.first;
  files["T1-C1.htm"] = templates.further;

  std::string all;
  for (const auto& [path, text] : files) all += path + '\0' + text + '\0';
  files["print.stamp"] = qbl::printpages::hashText(all) + "\n";

  int failed = 0;
  for (const auto& [path, text] : files)
    if (!qbl::tools::writeIfChanged(outDir / path, text)) {
      std::cerr << "genprint: cannot write " << (outDir / path) << "\n";
      ++failed;
    }
  // A page no longer made must not linger in the shipped folder.
  std::error_code ec;
  std::vector<fs::path> stale;
  for (auto it = fs::recursive_directory_iterator(outDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && !files.count(fs::relative(it->path(), outDir).generic_string()))
      stale.push_back(it->path());
  for (const fs::path& p : stale) fs::remove(p, ec);
  std::cout << "genprint: " << files.size() << " files in " << outDir.string() << "\n";
  return failed ? 1 : 0;
}
