/*
 * Turns a page template into the page to load by keeping or dropping its marked sections.
 * expandTemplate goes through the text line by line and asks the caller's SectionTests once per
 * section, at its opening line. writePageFromTemplate wraps this with reading the template and
 * replacing the page file.
 */
#include "interview/template.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qbl::interview {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool opensSection(std::string_view t) { return t.size() > 5 && t.substr(0, 5) == "<span"; }
bool closesSection(std::string_view t) { return t.size() > 6 && t.substr(0, 6) == "</span"; }

// From after the first "_" to two characters before the end: the id's name
// without its closing quote and ">".
std::string_view sectionName(std::string_view t) {
  // From showfield_abc"> this gives abc; the closing quote and ">" must end the line, or the wrong
  // two characters are cut.
  const std::size_t under = t.find('_');
  const std::size_t start = under == std::string_view::npos ? 0 : under + 1;
  if (t.size() < start + 2) return {};
  return t.substr(start, t.size() - 2 - start);
}

bool keeps(std::string_view opening, const SectionTests& tests) {
  const std::string_view name = sectionName(opening);
  // A test function that was not supplied drops the section.
  if (opening.find("showfield") != std::string_view::npos)
    return tests.field && fieldKeeps(tests.field(name));
  if (opening.find("showfunction") != std::string_view::npos) return tests.show && tests.show(name);
  if (opening.find("showpagefunction") != std::string_view::npos) return tests.pageShow && tests.pageShow(name);
  // A section without a test keeps its lines.
  return true;
}

}  // namespace

bool fieldKeeps(const Value& v) {
  if (v.isText()) return !v.text.empty();
  // NaN counts as a number other than 0 and keeps the section.
  if (v.isNum()) return std::isnan(v.num) || v.num != 0;
  return false;
}

std::string expandTemplate(std::string_view templ, const SectionTests& tests) {
  std::string out;
  bool inSection = false;
  bool keep = true;
  for (;;) {
    const std::size_t end = templ.find("\r\n");
    const std::string_view line = templ.substr(0, end);
    const std::string_view t = trimmed(line);
    // Sections do not nest: inside one, another "<span" line is ordinary content and the first
    // "</span" line ends the section.
    if (!inSection && opensSection(t)) {
      inSection = true;
      keep = keeps(t, tests);
    } else if (inSection && closesSection(t)) {
      inSection = false;
    } else if (!inSection || keep) {
      out.append(line);
      out += "\r\n";
    }
    // The rest after the last CR LF is a line too, even when empty, so "a" with one CR LF comes
    // out with two.
    if (end == std::string_view::npos) break;
    templ.remove_prefix(end + 2);
  }
  return out;
}

bool writePageFromTemplate(const std::filesystem::path& dir, std::string_view name, const SectionTests& tests) {
  const std::string file = std::string(name) + ".htm";
  std::string page;
  {
    std::ifstream in(dir / "templat" / file, std::ios::binary);
    if (in) {
      std::ostringstream text;
      text << in.rdbuf();
      page = expandTemplate(text.str(), tests);
    }
  }
  const std::filesystem::path target = dir / file;
  std::filesystem::path temp = target;
  temp += ".new";
  {
    // The block closes the file before it is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << page;
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (!ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

}  // namespace qbl::interview
