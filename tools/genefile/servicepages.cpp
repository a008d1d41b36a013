/*
 * Builds the fixed text of two HTML pages and one plain-text list in memory and returns them keyed
 * by output path; it writes no files itself. The prompts page is generated from a table of
 * questions, so the order of that table and of each answer list decides the ids of its tick boxes.
 * Both pages start from the same head, which leaves the body element open, and each page function
 * must close it. Texts are joined in as they stand, without HTML escaping, so table entries must
 * already be valid markup.
 */
#include "tools/genefile/servicepages.h"

#include <string_view>
#include <vector>

namespace qbl::genefile {

namespace {

// One prompt of the ReFILE page: the span the program shows when its line
// changed since filing, and the tick boxes the amended document reads.
struct Prompt {
  // Becomes the id attribute of the prompt's element, so it must be unique on the page and differ
  // from "noQuestion", which is used there too.
  std::string_view span;
  std::string_view heading;
  std::string_view question;
  std::vector<std::string_view> answers;  // boxes "<n>A", "<n>B", ... in order
};

// clang-format off
const std::vector<Prompt> kPrompts = {
    {"line245", "Line 245",
     "The amount on line 245 changed. Which of these explains the change?",
     {"A slip or receipt arrived after the return was filed.",
      "An amount on a slip was corrected by its issuer.",
      "An amount was entered on the wrong line.",
      "An amount was left out of the return.",
      "Another reason."}},
    {"line208", "Line 208",
     "The RRSP/PRPP deduction on line 208 changed. Which of these explains the change?",
     {"A contribution receipt arrived after the return was filed.",
      "Contributions that were not deducted before are deducted now.",
      "Less is deducted so that more can be carried forward.",
      "The deduction limit on the notice of assessment was used.",
      "A contribution for the spouse was moved to the other return.",
      "A transfer was wrongly entered as a contribution.",
      "Another reason."}},
    {"line129", "Line 129",
     "The RRSP income on line 129 changed. Which of these explains the change?",
     {"A T4RSP slip arrived after the return was filed.",
      "A T4RSP slip was amended by its issuer.",
      "Income was reported for the wrong person.",
      "A withdrawal under the Home Buyers' or Lifelong Learning Plan was wrongly reported as income.",
      "Another reason."}},
    {"line316", "Lines 316 and 318",
     "The disability amount on line 316 or 318 changed. Which of these explains the change?",
     {"Form T2201 has been approved since the return was filed.",
      "The approval covers earlier years than claimed.",
      "The amount is now transferred from a dependant.",
      "The amount is no longer transferred from a dependant.",
      "The claim was made by the wrong person.",
      "Another reason."}},
    {"line330", "Lines 330 and 331",
     "The medical expenses on line 330 or 331 changed. Which of these explains the change?",
     {"Receipts were found after the return was filed.",
      "A different twelve-month period is claimed.",
      "Expenses were moved between the spouses' returns.",
      "Another reason."}},
};
// clang-format on

const char* kStyle =
    "body { font-family: sans-serif; font-size: 13px; margin: 16px; }\n"
    "h2 { font-size: 16px; }\n"
    "h3 { font-size: 14px; margin-top: 18px; }\n"
    ".prompt { display: block; border: 1px solid #bbb; padding: 6px 10px; margin: 10px 0; }\n"
    "label { display: block; margin: 3px 0; }\n";

// Ends just after the opening body tag; the caller appends the content and then the closing body
// and html tags. The views are turned into std::string because a string and a string_view have no
// operator+ before C++26.
std::string head(std::string_view title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + std::string(title) +
         "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n";
}

// The label wraps the input, so a click on the text also ticks the box. The id must be unique
// within the page.
std::string box(std::string_view id, std::string_view text) {
  return "<label><input type=\"checkbox\" id=\"" + std::string(id) + "\"> " + std::string(text) + "</label>\n";
}

std::string promptsPage() {
  std::string out = head("ReFILE - amended return");
  out += "<h2>Amended return (ReFILE)</h2>\n"
         "<p>The amended return is compared with the return as it was filed. Where a line below changed, tick "
         "what explains the change; the answers are sent with the amended return.</p>\n";
  // Counts prompts from 1 by their place in kPrompts. Inserting or reordering a prompt renumbers
  // the boxes of those after it, which matters to whatever reads the ids.
  int n = 1;
  for (const Prompt& p : kPrompts) {
    // The inline display:none hides the prompt at first and outranks the display: block of the
    // .prompt style rule. The page carries no script, so showing it is left to the program.
    out += "<span id=\"" + std::string(p.span) + "\" class=\"prompt\" style=\"display:none\">\n<b>" +
           std::string(p.heading) + "</b><br>\n" + std::string(p.question) + "<br>\n";
    // Starts again at A for each prompt. Appending a char to the number's string adds the letter
    // itself: the third answer of the second prompt gets "2C", and the last of its seven gets
    // "2G". New answers are best added with care, since one placed in the middle shifts the
    // letters below it.
    char letter = 'A';
    for (std::string_view a : p.answers) out += box(std::to_string(n) + letter++, a);
    out += "</span>\n";
    ++n;
  }
  // Sits outside the loop, so it takes no number, and is hidden at first like the prompts. The two
  // boxes after it are always visible, and their word ids cannot clash with the numbered ones.
  out += "<span id=\"noQuestion\" class=\"prompt\" style=\"display:none\">\n"
         "None of the lines that call for an explanation changed since the return was filed.\n</span>\n"
         "<h3>Terms and conditions</h3>\n" +
         box("wish", "The taxpayer wishes to amend the return as filed and has authorized the change.") +
         box("correct", "The information in the amended return is correct and complete, and the supporting "
                        "documents are kept for the CRA to ask for.") +
         "<p>About ReFILE: <a href=\"https://www.canada.ca/en/revenue-agency/services/e-services/"
         "e-services-individuals/refile-online-adjustments.html\" target=\"_blank\">canada.ca</a></p>\n"
         "</body>\n</html>\n";
  return out;
}

std::string termsPage() {
  std::string out = head("T1013 - terms");
  out += "<h2>Authorizing or cancelling a representative (T1013)</h2>\n"
         "<p>Before you send form T1013 electronically, make sure that:</p>\n<ul>\n"
         "<li>the taxpayer has signed and dated the paper form T1013;</li>\n"
         "<li>you keep the signed form for six years and give it to the CRA when asked;</li>\n"
         "<li>the representative's identification on the form matches the CRA's records.</li>\n</ul>\n"
         "<p>By choosing Agree you confirm these conditions are met.</p>\n"
         "<p>About representatives: <a href=\"https://www.canada.ca/en/revenue-agency/services/forms-publications/"
         "forms/t1013.html\" target=\"_blank\">canada.ca</a></p>\n"
         "</body>\n</html>\n";
  return out;
}

// CRA program code -> the telephone line a client calls about it.
// clang-format off
const std::pair<std::string_view, std::string_view> kPrograms[] = {
    {"CCB", "1-800-387-1193"},
    {"GSTC", "1-800-387-1193"},
    {"CDB", "1-800-387-1193"},
    {"WITB", "1-800-959-8281"},
    {"DTC", "1-800-959-8281"},
    {"T1", "1-800-959-8281"},
    {"RRSP", "1-800-959-8281"},
    {"TFSA", "1-800-959-8281"},
    {"INST", "1-800-959-8281"},
    {"PROV", "1-800-959-8281"},
};
// clang-format on

std::string programList() {
  // One line per program in table order, code and number split by a bar, as in "T1|" followed by
  // the number. Every line ends in CR LF, the last one included. Nothing is escaped, so neither
  // part may contain a bar or a line break.
  std::string out;
  for (const auto& [code, phone] : kPrograms) out += std::string(code) + "|" + std::string(phone) + "\r\n";
  return out;
}

}  // namespace

// Paths are relative to the output folder. The caller in main.cpp merges them with the other
// generated files and throws if a path is already taken with different text. The texts are rebuilt
// on each call and depend on nothing but the constants above, so repeated runs give identical
// output.
std::map<std::string, std::string> servicePages() {
  return {
      {"wservice/terms.htm", termsPage()},
      {"refile/prompts.htm", promptsPage()},
      {"cratdd/programs.lst", programList()},
  };
}

}  // namespace qbl::genefile
