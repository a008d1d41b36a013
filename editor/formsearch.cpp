/*
 * Finds the forms of the current return that match a typed text. searchForms walks the form list
 * in order, drops what candidate rejects, and looks for the text in name and title after
 * upperLatin has folded both sides, so the case of plain and accented letters does not matter.
 */
#include "editor/formsearch.h"

#include "engine/engine.h"

namespace qbl {

std::string upperLatin(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // U+00E0..U+00FE (but U+00F7, the division sign) map 0x20 down.
      const auto d = static_cast<unsigned char>(out[i + 1]);
      // Only the second byte changes, so the text keeps its length: é, C3 A9, becomes É, C3 89.
      if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
      // Steps over the second byte so that it is not read as a character of its own.
      ++i;
    }
  }
  return out;
}

namespace {

bool candidate(const Engine& e, const std::string& form, const std::string& kind) {
  if (kind == "D" || kind == "N" || kind == "C") return true;
  if (kind != "P") return false;
  if (e.currProvince == "QC" && form == "S10") return true;
  const std::string& prov = e.currProvince;
  // Without a province of residence no provincial form is the user's.
  if (prov.empty() || form.compare(0, prov.size(), prov) != 0) return false;
  // For the province ON this keeps ON428 and leaves out ON428MJ.
  return !(form.size() >= 2 && form.compare(form.size() - 2, 2, "MJ") == 0);
}

}  // namespace

std::vector<SearchRow> searchForms(const Engine& e, std::string_view text) {
  std::vector<SearchRow> rows;
  const formlist& list = e.current().formList;
  const std::string wanted = upperLatin(text);
  for (int i = 0; i < list.iFormcount(); ++i) {
    const std::string& form = list.getForm(i);
    if (!candidate(e, form, list.getFormType(i))) continue;
    const std::string& stored = list.getFormTitle(i);
    if (!wanted.empty() && upperLatin(form + " " + stored).find(wanted) == std::string::npos) continue;
    rows.push_back({form, replaceAll(stored, "_", " ")});
  }
  return rows;
}

}  // namespace qbl
