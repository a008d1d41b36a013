// The template language of the pages rewritten before every load: a line
// that opens with "<span" starts a section, the next line that opens with
// "</span" ends it, and the section's lines stay or go by its test.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/numtext.h"

namespace qbl::interview {

// The tests a section's opening line names: "showfield_NAME" reads a field
// of the page's copy, "showfunction_NAME" asks a show function of the copy,
// "showpagefunction_NAME" a page show function of the current page.
struct SectionTests {
  std::function<Value(std::string_view field)> field;
  std::function<bool(std::string_view name)> show;
  std::function<bool(std::string_view name)> pageShow;
};

// A field keeps its section when it holds a text or a number other than 0;
// nothing (a form not built yet, a missing field) drops it.
bool fieldKeeps(const Value& v);

// The page from its template. Lines are split at CR LF and each line written
// ends with CR LF; the section lines themselves never reach the page.
std::string expandTemplate(std::string_view templ, const SectionTests& tests);

// Rewrites DIR/NAME.htm from DIR/templat/NAME.htm as a whole (through a
// temporary file). An unreadable template writes an empty page; a failed
// write leaves the old page. Answers whether the page was written.
bool writePageFromTemplate(const std::filesystem::path& dir, std::string_view name, const SectionTests& tests);

}  // namespace qbl::interview
