#include "efile/entrytext.h"

#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

#include "engine/characters.h"
#include "engine/fieldstore.h"  // kMaxFieldText

namespace qbl::efile {
namespace {

// Two characters each: a text of nothing else is written at twice its size.
constexpr std::pair<char, char> kEscapes[] = {{'%', '%'}, {'|', 'p'}, {'=', 'e'}, {'+', 'a'}, {'.', 'd'}};

// entry(text[, name]): the style sheet's texts are escaped natively, in one
// pass, whatever their count of special characters.
void entryFunction(xmlXPathParserContextPtr ctxt, int nargs) {
  if (nargs < 1 || nargs > 2) {
    xmlXPathSetArityError(ctxt);
    return;
  }
  const bool name = nargs == 2 && xmlXPathPopBoolean(ctxt);
  xmlChar* text = xmlXPathPopString(ctxt);
  if (xmlXPathCheckError(ctxt)) {
    xmlFree(text);
    return;
  }
  const std::string out = writtenEntryText(text ? reinterpret_cast<const char*>(text) : "", name);
  xmlFree(text);
  xmlXPathReturnString(ctxt, xmlStrdup(reinterpret_cast<const xmlChar*>(out.c_str())));
}

}  // namespace

void registerEntryTextFunction() {
  static std::once_flag once;
  std::call_once(once, [] {
    xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>("entry"),
                                  reinterpret_cast<const xmlChar*>(kEntryTextNs), entryFunction);
  });
}

std::string writtenEntryText(std::string_view text, bool name) {
  // A character is at most four bytes: what is kept is still past the limit.
  text = byteCut(text, kMaxFieldText + 4);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                      [c](const auto& e) { return e.first == c; });
    if (escape == std::end(kEscapes) || (c == '.' && !name)) {
      out += c;
      continue;
    }
    out += '%';
    out += escape->second;
  }
  return out;
}

std::string entryText(std::string_view written) {
  std::string out;
  out.reserve(written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    char c = written[i];
    if (c == '%' && i + 1 < written.size()) {
      for (const auto& [plain, code] : kEscapes)
        if (written[i + 1] == code) {
          c = plain;
          ++i;
          break;
        }
    }
    out += c;
  }
  return out;
}

}  // namespace qbl::efile
