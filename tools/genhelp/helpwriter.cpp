#include "tools/genhelp/helpwriter.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "editor/refile.h"
#include "engine/taxpayer.h"

namespace qbl::help {

namespace {

std::string titleOf(const formlist& list, const std::string& form) {
  const int at = list.find(form);
  if (at < 0) return {};
  std::string title = list.getFormTitle(at);
  std::replace(title.begin(), title.end(), '_', ' ');
  return title;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

// A printed line's number; lines without one go last.
long lineNumber(const std::string& line) {
  long n = 0;
  std::size_t i = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && n < 1000000; ++i) n = n * 10 + (line[i] - '0');
  return i == 0 ? 1000000 : n;
}

}  // namespace

std::vector<HelpPage> collectHelpPages(const Engine& e) {
  std::vector<HelpPage> pages;
  const Taxpayer& t = e.tp(0);
  for (const auto& type : t.allForms) {
    const FormData* c = type->copy(0);
    if (!c) continue;
    for (const FieldData* f : c->fieldDatas) {
      if (f->helpFile.empty()) continue;
      auto page = std::find_if(pages.begin(), pages.end(), [&](const HelpPage& p) { return p.name == f->helpFile; });
      if (page == pages.end()) {
        pages.push_back({f->helpFile, {}});
        page = pages.end() - 1;
      }
      HelpLine line;
      line.form = type->formName;
      line.formTitle = titleOf(t.formList, type->formName);
      line.field = f->fieldName;
      if (f->def) {
        line.line = f->def->line ? f->def->line : "";
        line.label = f->def->label ? f->def->label : "";
      }
      if (line.line.empty()) line.line = f->fieldName;
      line.calculated = f->isComputed();
      page->lines.push_back(std::move(line));
    }
  }
  // Within a page, each form's lines in the order the form prints them.
  for (HelpPage& page : pages) {
    std::vector<std::string> forms;
    for (const HelpLine& l : page.lines)
      if (std::find(forms.begin(), forms.end(), l.form) == forms.end()) forms.push_back(l.form);
    auto rank = [&](const HelpLine& l) {
      const auto form = std::find(forms.begin(), forms.end(), l.form) - forms.begin();
      return std::pair(form, lineNumber(l.line));
    };
    std::stable_sort(page.lines.begin(), page.lines.end(),
                     [&](const HelpLine& a, const HelpLine& b) { return rank(a) < rank(b); });
  }
  return pages;
}

std::string helpTitle(const HelpPage& page) {
  if (page.lines.size() == 1) {
    const HelpLine& l = page.lines.front();
    return l.form + " line " + l.line + (l.label.empty() ? "" : ": " + l.label);
  }
  // The lines of each form together, forms in order of first appearance.
  std::vector<std::string> forms;
  for (const HelpLine& l : page.lines)
    if (std::find(forms.begin(), forms.end(), l.form) == forms.end()) forms.push_back(l.form);
  std::vector<std::string> parts;
  for (const std::string& form : forms) {
    std::vector<std::string> lines;
    for (const HelpLine& l : page.lines)
      if (l.form == form) lines.push_back(l.line);
    parts.push_back(form + (lines.size() == 1 ? " line " : " lines ") + listed(lines));
  }
  return listed(parts);
}

std::string helpHtml(const HelpPage& page) {
  const std::string title = htmlEscape(helpTitle(page));
  std::string s =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
      "</title>\n<style>\n"
      "body { font-family: sans-serif; font-size: 13px; margin: 16px; }\n"
      "h1 { font-size: 17px; }\n"
      "table { border-collapse: collapse; width: 100%; }\n"
      "th, td { border-bottom: 1px solid #ddd; padding: 4px 8px; text-align: left; vertical-align: top; }\n"
      "td.line { white-space: nowrap; }\n"
      "</style>\n</head>\n<body>\n<h1>" +
      title +
      "</h1>\n<table>\n<tr><th>Form</th><th>Line</th><th>Wording on the form</th><th>How it is filled</th></tr>\n";
  for (const HelpLine& l : page.lines) {
    s += "<tr><td>" + htmlEscape(l.form) +
         (l.formTitle.empty() ? "" : "<br><small>" + htmlEscape(l.formTitle) + "</small>") +
         "</td><td class=\"line\">" + htmlEscape(l.line) + "</td><td>" + htmlEscape(l.label) + "</td><td>" +
         (l.calculated ? "Calculated by the program from the amounts entered on other lines and forms. "
                         "Double-click the line on the form to see them and go to one."
                       : "Entered by you on the form.") +
         "</td></tr>\n";
  }
  s += "</table>\n<p>What belongs on " + std::string(page.lines.size() == 1 ? "this line" : "these lines") +
       " is explained in the CRA's General Income Tax and Benefit Guide for 2017.</p>\n</body>\n</html>\n";
  return s;
}

}  // namespace qbl::help
