/*
 * Builds two sets of HTML help pages from the wording held in the engine's form and field
 * definitions. For field help, collectHelpPages walks the first taxpayer's forms and groups fields
 * by the help page they name, and helpHtml turns one such group into a page headed by helpTitle.
 * For the planners, plannerHelpPages combines a fixed table of texts with wording looked up in the
 * same return. Both paths go through lineOf, pageHead and formCell, so their rows look alike.
 * HelpLine holds plain text, which is escaped only when HTML is written. The engine must be
 * started up first, since the forms are read from it.
 */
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

// A form missing from the list gives an empty title, and formCell then prints the form's name
// alone.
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
    // The separator goes in front of an item, so the last of several gets " and ": with three
    // items, i = 1 adds ", " and i = 2 adds " and ". An empty list gives an empty string.
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

// A field's line as the pages list it: its printed number (its name when the
// form prints none) and wording.
HelpLine lineOf(const Taxpayer& t, const std::string& form, const std::string& field, const FieldData* f) {
  HelpLine line;
  line.form = form;
  line.formTitle = titleOf(t.formList, form);
  line.field = field;
  // Both the field and its definition may be null, and so may the definition's texts. A
  // std::string must not be built from a null pointer, hence the test on each.
  if (f && f->def) {
    line.line = f->def->line ? f->def->line : "";
    line.label = f->def->label ? f->def->label : "";
  }
  // Runs after the definition is read, so it covers a missing field, a missing definition and an
  // empty printed number alike.
  if (line.line.empty()) line.line = field;
  line.calculated = f && f->isComputed();
  return line;
}

// A generated page up to its heading; `style` holds the page's own rules.
std::string pageHead(const std::string& title, const char* style) {
  // The title goes in as it stands, so callers pass it already escaped. Body and html stay open
  // for the caller to close.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
         "</title>\n<style>\n" + style + "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
}

// The form's cell of a table row: its name and title.
std::string formCell(const HelpLine& l) {
  // Takes the raw texts of the line and escapes them here; the caller must not escape them
  // beforehand.
  return "<td>" + htmlEscape(l.form) + (l.formTitle.empty() ? "" : "<br><small>" + htmlEscape(l.formTitle) + "</small>") +
         "</td>";
}

// A printed line's number; lines without one go last.
long lineNumber(const std::string& line) {
  // Reads leading digits only: "104" and "104a" both give 104, while "G" gives 1000000. The loop
  // stops once n reaches a million, so n never exceeds 9,999,999 and a long printed number cannot
  // overflow.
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
    // Wording belongs to the field definitions, so one copy of each form is enough. A form without
    // a first copy adds no lines.
    const FormData* c = type->copy(0);
    if (!c) continue;
    for (const FieldData* f : c->fieldDatas) {
      if (f->helpFile.empty()) continue;
      // A linear search over a vector rather than a map keeps the pages in the order their names
      // first turn up.
      auto page = std::find_if(pages.begin(), pages.end(), [&](const HelpPage& p) { return p.name == f->helpFile; });
      if (page == pages.end()) {
        pages.push_back({f->helpFile, {}});
        // push_back may have moved the vector's storage, so the iterator is taken afresh.
        page = pages.end() - 1;
      }
      page->lines.push_back(lineOf(t, type->formName, f->fieldName, f));
    }
  }
  // Within a page, each form's lines in the order the form prints them.
  for (HelpPage& page : pages) {
    // Collected before sorting, since the sort moves the lines while rank still needs the order in
    // which the forms first appeared.
    std::vector<std::string> forms;
    for (const HelpLine& l : page.lines)
      if (std::find(forms.begin(), forms.end(), l.form) == forms.end()) forms.push_back(l.form);
    // Pairs compare the form's position first and the line number second, so a low number on a
    // later form never overtakes an earlier form.
    auto rank = [&](const HelpLine& l) {
      const auto form = std::find(forms.begin(), forms.end(), l.form) - forms.begin();
      return std::pair(form, lineNumber(l.line));
    };
    std::stable_sort(page.lines.begin(), page.lines.end(),
                     [&](const HelpLine& a, const HelpLine& b) { return rank(a) < rank(b); });
  }
  return pages;
}

// Returns plain text; helpHtml escapes it. Only a page with a single line carries the wording in
// its title, and a page without lines gives an empty title.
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
  // Escaped once here, because pageHead puts the title into both the title element and the heading
  // unchanged.
  const std::string title = htmlEscape(helpTitle(page));
  std::string s =
      pageHead(title,
               "body { font-family: sans-serif; font-size: 13px; margin: 16px; }\n"
               "h1 { font-size: 17px; }\n"
               "table { border-collapse: collapse; width: 100%; }\n"
               "th, td { border-bottom: 1px solid #ddd; padding: 4px 8px; text-align: left; vertical-align: top; }\n"
               "td.line { white-space: nowrap; }\n") +
      "<table>\n<tr><th>Form</th><th>Line</th><th>Wording on the form</th><th>How it is filled</th></tr>\n";
  for (const HelpLine& l : page.lines) {
    // Form, line and label come from the definitions and are escaped; the two explanations are
    // fixed text without markup characters.
    s += "<tr>" + formCell(l) + "<td class=\"line\">" + htmlEscape(l.line) + "</td><td>" + htmlEscape(l.label) + "</td><td>" +
         (l.calculated ? "Calculated by the program from the amounts entered on other lines and forms. "
                         "Double-click the line on the form to see them and go to one."
                       : "Entered by you on the form.") +
         "</td></tr>\n";
  }
  s += "</table>\n<p>What belongs on " + std::string(page.lines.size() == 1 ? "this line" : "these lines") +
       " is explained in the CRA's General Income Tax and Benefit Guide for 2017.</p>\n</body>\n</html>\n";
  return s;
}

namespace {

// Names a field by the form and field names that Taxpayer::field looks up, not by its printed
// number.
struct PlannerLine {
  const char* form;
  const char* field;
};

// The texts are plain, not HTML: plannerHelpPages escapes them, so markup written in the table
// would show up literally on the page.
struct PlannerPage {
  const char* file;
  const char* title;
  const char* what;
  const char* search;  // Best value and Apply; null when the planner has neither
  std::vector<PlannerLine> lines;
};

// Goes on each planner's page after its own description, so the wording has to fit all the
// planners in the table.
const char* const kCommon =
    "The chart shows the balance at 21 amounts: a balance owing above the horizontal axis, a refund below it. "
    "Move the slider to read the balance at any amount between them; the blue bar and the marker show where "
    "the slider stands. Evaluate writes the amount at the slider into the return and shows the balance the "
    "return then computes.";

// Also shared by all planner pages; it follows the paragraph on searching and applying where there
// is one.
const char* const kLeavesNoTrace =
    "Close, Escape or closing the window puts the returns back exactly as they were when the planner opened, "
    "unless you applied an amount.";

// clang-format off
const PlannerPage kPlannerPages[] = {
    {"RRSP.htm", "RRSP Planner",
     "How the balance of the return changes with the RRSP contribution deducted on Schedule 7, from none up to "
     "your income. The texts show the balance, the saving against no contribution, the marginal and average "
     "rates of saving and the over-contribution, in red when it is above 2,000. Enter your RRSP deduction limit "
     "on form S7 to have the limit marked on the chart (a red circle).",
     nullptr,
     {{"S7", "line2"}, {"S7", "line3"}}},
    {"pension.htm", "Pension Splitter",
     "How much of the eligible pension income of form T1032 to split with your spouse. The chart shows the "
     "balance of both returns added together (red), yours (blue) and your spouse's (green).",
     "Best value searches the amount with the lowest balance of both returns together, to the cent, and "
     "evaluates it; Cancel stops the search. Apply keeps the amount at the slider on line G when the planner "
     "closes; on a return already filed it also dates the amendment.",
     {{"T1032", "lineG"}}},
    {"medical.htm", "Medical Expenses Planner",
     "Which return claims the medical expenses of the couple. The slider moves the pool of both returns' "
     "expenses from your return (left) to your spouse's (right); the chart shows the balance of both returns "
     "added together (red), yours (blue) and your spouse's (green).",
     "Best value searches the split with the lowest balance of both returns together and evaluates it; Cancel "
     "stops the search. Apply keeps the split at the slider when the planner closes; on a return already filed "
     "it also dates the amendment.",
     {{"APPENDIX", "medicalToSpouse"}}},
    {"donation.htm", "Donation and Gift Planner",
     "How much of the family's donations and gifts to claim this year, and which return claims them. The claim "
     "slider sets the amount claimed (what is left is carried forward), the other slider splits it between the "
     "returns; the chart shows the balance of both returns added together (red), yours (blue) and your "
     "spouse's (green). Gifts from the oldest year, which cannot be carried further, are always claimed.",
     "Best value searches the claim and split with the lowest balance of both returns together and evaluates "
     "them; Cancel stops the search. Apply keeps the amounts at the sliders when the planner closes; on a "
     "return already filed it also dates the amendment.",
     {{"DONATION", "chart04_carry"}, {"DONATION", "chart04_carry_1"}, {"DONATION", "transferTo1"},
      {"DONATION", "transferTo1_1"}, {"DONATION", "transferTo2"}}},
};
// clang-format on

const char* const kPlannerStyle =
    "body { font-family: sans-serif; font-size: 13px; margin: 16px; max-width: 46em; }\n"
    "h1 { font-size: 17px; }\n"
    "h2 { font-size: 14px; margin: 18px 0 4px; }\n"
    "table { border-collapse: collapse; width: 100%; }\n"
    "th, td { border-bottom: 1px solid #ddd; padding: 4px 8px; text-align: left; vertical-align: top; }\n";

}  // namespace

// Pages come out in table order. The return supplies only the form titles and line wording; the
// rest is fixed text.
std::vector<PlannerHelpPage> plannerHelpPages(const Engine& e) {
  std::vector<PlannerHelpPage> out;
  const Taxpayer& t = e.tp(0);
  for (const PlannerPage& p : kPlannerPages) {
    const std::string title = htmlEscape(p.title);
    std::string s = pageHead(title, kPlannerStyle);
    s += "<p>" + htmlEscape(p.what) + "</p>\n<p>" + htmlEscape(kCommon) + "</p>\n";
    // A null text leaves the whole paragraph out, and must be tested before a string is made from
    // it.
    if (p.search) s += "<p>" + htmlEscape(p.search) + "</p>\n";
    s += "<p>" + htmlEscape(kLeavesNoTrace) + "</p>\n";
    s += "<h2>The lines the planner changes</h2>\n<table>\n<tr><th>Form</th><th>Line</th><th>Wording on the form</th></tr>\n";
    for (const PlannerLine& pl : p.lines) {
      // lineOf accepts a null field, in which case the row shows the field's name as its line and
      // leaves the wording blank.
      const HelpLine l = lineOf(t, pl.form, pl.field, t.field(pl.form, pl.field));
      s += "<tr>" + formCell(l) + "<td>" + htmlEscape(l.line) + "</td><td>" + htmlEscape(l.label) + "</td></tr>\n";
    }
    s += "</table>\n</body>\n</html>\n";
    out.push_back({p.file, std::move(s)});
  }
  return out;
}

}  // namespace qbl::help
