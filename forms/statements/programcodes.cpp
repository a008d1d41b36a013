/*
 * Checks the program codes typed into the AgriStability sections, finds their descriptions and
 * units, and makes the code files those lookups read. checkEntry tests a field's text against the
 * reference lists, by province for inventory codes. The description functions go through a locked
 * cache of file texts, and descIn searches them for the entry format that codeFileEntry writes, so
 * the two must change together. caisFlag separately derives a flag from whether any of a fixed set
 * of amounts is filled in.
 */
#include "forms/statements/programcodes.h"

#include <array>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "forms/statements/industrycodes.h"

namespace qbl::programcodes {
namespace {

struct ProvinceBit {
  std::string_view province;
  int bit;
};
// Each province has a bit of its own, so one entry can serve several: 36 is 32 + 4 and covers BC
// and NB.
constexpr ProvinceBit kProvinceBits[] = {{"BC", 32}, {"MB", 16}, {"NL", 8}, {"NB", 4}, {"NS", 2}, {"YT", 1}};

// descIn looks for this opening with the code directly behind it, so nothing may come between the
// two when an entry is written.
constexpr std::string_view kOptionStart = "<option value=''>";
constexpr std::string_view kOptionEnd = "</option>";

// The code lists (of the reference table) a section's code must be in, the
// codes that pass without a lookup and the refusal. Sections 7 and 8 go by
// the province bits of inventory lists A and B instead.
struct SectionRule {
  std::string_view prefix;
  std::array<std::string_view, 2> exempt;
  std::array<int, 2> lists;  // 0: none
  bool byProvince;
  std::string_view refusal;
};
// A blank exempt code or a list number 0 is an unused slot. For the two province sections the
// order of the lists matters, as listed() pairs the first with bit array 1 and the second with
// array 2.
constexpr SectionRule kSections[] = {
    {"section7_code", {"4001", ""}, {9, 10}, true, kInventoryRefusal},
    {"section8_code", {"4000", ""}, {9, 10}, true, kInventoryRefusal},
    {"section10_code", {"4002", ""}, {6, 7}, false, kExpenseRefusal},
    {"section12_code", {"4004", ""}, {6, 7}, false, kExpenseRefusal},
    {"section11_code", {"4003", "4020"}, {7, 8}, false, kPaymentRefusal},
    {"section9_code", {"4005", ""}, {11, 0}, false, kCapacityRefusal},
};

constexpr std::string_view kEndingPrefix = "section8_ending_inventory";
constexpr std::string_view kSection8Code = "section8_code";

bool continuesCode(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The row number after a prefix: digits only, else 0.
int rowAfter(std::string_view name, std::string_view prefix) {
  // At most two digits are accepted, which also keeps n small. "section7_code12" gives 12; the
  // bare prefix, three digits or row 0 give 0, which callers take as no match.
  if (!startsWith(name, prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 2) return 0;
  int n = 0;
  for (char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Sections 9 to 12 have one-digit rows; 7 and 8 up to 50.
bool isCodeField(std::string_view name, const SectionRule& s) {
  if (s.byProvince) return rowAfter(name, s.prefix) > 0;
  return name.size() == s.prefix.size() + 1 && rowAfter(name, s.prefix) > 0;
}

bool exempt(const SectionRule& s, std::string_view code) {
  // Unused slots must be skipped, or an empty text would equal one and pass as exempt.
  for (std::string_view e : s.exempt)
    if (!e.empty() && e == code) return true;
  return false;
}

bool listed(const Industry_code& t, const SectionRule& s, std::string_view code, int mask) {
  // Being in the list is not enough here: the entry must also share the province's bit. A mask of
  // 0 shares none, so without a known province just the exempt code passes.
  if (s.byProvince)
    return t.province_bit_found(s.lists[0], 1, code, mask) || t.province_bit_found(s.lists[1], 2, code, mask);
  for (int list : s.lists)
    if (list != 0 && t.code_found(list, code)) return true;
  return false;
}

// Program code files read so far, by path.
struct FileCache {
  // Guards texts, which fileText and clearCodeFileCache both change.
  std::mutex lock;
  std::map<std::string, std::string, std::less<>> texts;
};
FileCache& cache() {
  static FileCache c;
  return c;
}

std::string fileText(std::string_view dataDir, int n) {
  const std::string path = codeFilePath(dataDir, n);
  FileCache& c = cache();
  // Held during the read as well, so two threads asking for the same file do not both load it. The
  // text is returned as a copy, which stays valid if the cache is cleared later.
  std::lock_guard<std::mutex> g(c.lock);
  if (auto it = c.texts.find(path); it != c.texts.end()) return it->second;
  std::string text;
  if (std::ifstream in(path, std::ios::binary); in) {
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  // A missing file is remembered as empty: every lookup finds nothing.
  return c.texts.emplace(path, std::move(text)).first->second;
}

// The reference lists each program code file is made from, in order.
struct FileLists {
  int file;
  std::array<int, 2> lists;  // 0: none
};
constexpr FileLists kFileLists[] = {
    {1, {7, 0}},   // commodity sales and purchases
    {7, {9, 10}},  // inventory lists A and B
    {8, {9, 10}},
    {9, {11, 0}},  // productive capacity, with units
    {10, {6, 7}},  // expenses and commodities
    {11, {7, 8}},  // commodities and program payments
    {12, {6, 7}},
};

std::vector<std::string> makeCaisFields() {
  std::vector<std::string> out;
  // Together the loops give 194 names, whose row limits are written out here: 50 for sections 7
  // and 8, 8 for sections 10 to 12 and 6 for the section 9 numbers.
  for (int r = 1; r <= 50; ++r) out.push_back("section7_endofyear_price" + std::to_string(r));
  for (int r = 1; r <= 50; ++r) out.push_back("section8_endofyear_price" + std::to_string(r));
  for (int r = 1; r <= 50; ++r) out.push_back("section8_unseedable_acres" + std::to_string(r));
  for (const char* p : {"section10_endofyear_amount", "section11_ending_receivable", "section12_endofyear_amount"})
    for (int r = 1; r <= 8; ++r) out.push_back(p + std::to_string(r));
  for (const char* line : {"104", "123", "145", "105", "106", "125", "124", "141", "142", "113", "108", "109",
                           "143", "144"})
    out.push_back(std::string("section9_line") + line);
  for (int r = 1; r <= 6; ++r) out.push_back("section9_number" + std::to_string(r));
  return out;
}

}  // namespace

int provinceMask(std::string_view province) {
  for (const ProvinceBit& p : kProvinceBits)
    if (p.province == province) return p.bit;
  return 0;
}

EntryCheck checkEntry(std::string_view field, std::string_view text, std::string_view province,
                      const FieldText& copyField, const Industry_code& codes) {
  EntryCheck out;
  // This field supplies the province, so it is left out of the notice about a missing one.
  if (field == "province_of_main_farmstead") return out;
  const int mask = provinceMask(province);
  // Set for any other field, code field or not, when the province has no bit in the table.
  out.notice = mask == 0;
  const auto refuse = [&](std::string_view why) {
    out.accepted = false;
    out.refusal = why;
    return out;
  };
  // The quantity is judged by the code in the same row: section8_ending_inventory5 looks at
  // section8_code5. With no code there, or no way to read the copy, nothing is refused.
  if (const int row = rowAfter(field, kEndingPrefix); row > 0) {
    const std::string code = copyField ? copyField(std::string(kSection8Code) + std::to_string(row)) : std::string();
    if (!code.empty() && codes.perishable_found(9, code)) return refuse(kPerishableRefusal);
    return out;
  }
  for (const SectionRule& s : kSections) {
    if (!isCodeField(field, s)) continue;
    // Exempt codes are tried first because they pass whatever the province or the lists say.
    if (exempt(s, text) || listed(codes, s, text, mask)) return out;
    return refuse(s.refusal);
  }
  return out;
}

// The other side of the perishable rule in checkEntry, for a code entered after the quantity. A
// perishable code in section8_code12 gives "section8_ending_inventory12"; otherwise the result is
// empty.
std::string perishableEndingField(std::string_view field, std::string_view text, const Industry_code& codes) {
  const int row = rowAfter(field, kSection8Code);
  if (row == 0 || text.empty() || !codes.perishable_found(9, text)) return {};
  return std::string(kEndingPrefix) + std::to_string(row);
}

// ---- code descriptions

std::string codeFilePath(std::string_view dataDir, int n) {
  std::string path(dataDir);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + "config/Forms/CAIS/agri" + std::to_string(n) + ".js";
}

std::string descIn(std::string_view fileText, std::string_view code) {
  if (code.empty()) return {};
  const std::string key = std::string(kOptionStart) + std::string(code);
  std::size_t at = 0;
  // A hit may be the start of a longer code: searching for "10" also stops at "101", where the
  // next character continues the code, so the search moves on. A code followed at once by the
  // closing tag has no description and is passed over too.
  while ((at = fileText.find(key, at)) != std::string_view::npos) {
    const std::size_t sep = at + key.size();
    // The code ends at its separator: a longer code that begins with it is
    // another entry. The separator is any one character that cannot go on a code.
    if (sep < fileText.size() && !continuesCode(fileText[sep]) &&
        fileText.substr(sep, kOptionEnd.size()) != kOptionEnd) {
      const std::size_t start = sep + 1;
      const std::size_t end = fileText.find(kOptionEnd, start);
      // An entry that is never closed gives nothing rather than the rest of the file.
      if (end == std::string_view::npos) return {};
      return std::string(fileText.substr(start, end - start));
    }
    at = sep;
  }
  return {};
}

std::string descPart(std::string_view text) { return std::string(text.substr(0, text.find('\t'))); }

// The unit lies between the first tab and the next one or the end; a text without a tab has none.
std::string unitPart(std::string_view text) {
  const std::size_t tab = text.find('\t');
  if (tab == std::string_view::npos) return {};
  const std::string_view rest = text.substr(tab + 1);
  return std::string(rest.substr(0, rest.find('\t')));
}

std::string getDesc(std::string_view dataDir, int n, std::string_view code) {
  if (code.empty()) return {};
  return descIn(fileText(dataDir, n), code);
}
std::string getDesc2(std::string_view dataDir, int n, std::string_view code) {
  return descPart(getDesc(dataDir, n, code));
}
std::string getUnit2(std::string_view dataDir, int n, std::string_view code) {
  return unitPart(getDesc(dataDir, n, code));
}

// Until this is called, a file changed or added on disk keeps its earlier text, even an empty one.
void clearCodeFileCache() {
  FileCache& c = cache();
  std::lock_guard<std::mutex> g(c.lock);
  c.texts.clear();
}

std::span<const CodeTextRow> codeTextRows() {
  // The two section 9 rows read the same entry of file 9: Desc2 takes the part before the tab and
  // Unit2 the part after it.
  static constexpr CodeTextRow kRows[] = {
      {"commodity_sale", "commodity_sale_code", 1, Lookup::Desc, 1, 29},
      {"commodity_purchase", "commodity_purchase_code", 1, Lookup::Desc, 2, 14},
      {"section7_description", "section7_code", 7, Lookup::Desc, 1, 50},
      {"section8_crop", "section8_code", 8, Lookup::Desc, 1, 50},
      {"section9_description", "section9_code", 9, Lookup::Desc2, 1, 6},
      {"section9_unit", "section9_code", 9, Lookup::Unit2, 1, 6},
      {"section10_description", "section10_code", 10, Lookup::Desc, 1, 8},
      {"section11_description", "section11_code", 11, Lookup::Desc, 1, 8},
      {"section12_description", "section12_code", 12, Lookup::Desc, 1, 8},
  };
  return kRows;
}

const CodeTextRow* codeTextRow(std::string_view field) {
  for (const CodeTextRow& r : codeTextRows())
    if (r.field == field) return &r;
  return nullptr;
}

std::string codeText(std::string_view dataDir, const CodeTextRow& row, std::string_view code) {
  switch (row.lookup) {
    case Lookup::Desc:
      return getDesc(dataDir, row.file, code);
    case Lookup::Desc2:
      return getDesc2(dataDir, row.file, code);
    case Lookup::Unit2:
      return getUnit2(dataDir, row.file, code);
  }
  return {};
}

std::string codeFileEntry(int n, std::string_view code, std::string_view text, std::string_view unit) {
  std::string out(kOptionStart);
  out += code;
  out += ' ';
  out += text;
  // File 9 alone gets the tab and unit that unitPart looks for.
  if (n == 9) {
    out += '\t';
    out += unit;
  }
  out += kOptionEnd;
  return out;
}

std::string codeFileText(int n, const Industry_code& codes) {
  std::string out = "// Program codes of the harmonized AgriStability statements (file " + std::to_string(n) +
                    "), made from the reference code lists.\n";
  for (const FileLists& f : kFileLists) {
    // A number that is not in kFileLists matches no row, and the text is then just the heading
    // line.
    if (f.file != n) continue;
    for (int list : f.lists) {
      if (list == 0) continue;
      for (const Industry_code::Entry& e : codes.list(list)) {
        // An entry without a code could not be looked up, as descIn refuses an empty one.
        if (e.code.empty()) continue;
        out += codeFileEntry(n, e.code, e.description, e.unit);
        out += '\n';
      }
    }
  }
  return out;
}

// ---- the CAIS flag

std::span<const std::string> caisSourceFields() {
  static const std::vector<std::string> fields = makeCaisFields();
  return fields;
}

std::string caisFlag(std::string_view netfile, const std::function<double(std::string_view)>& number) {
  // The flag needs the mark to be exactly "1" and a function to read amounts with; calling an
  // empty std::function would throw.
  if (netfile != "1" || !number) return {};
  for (const std::string& f : caisSourceFields())
    if (number(f) != 0) return "3";
  return {};
}

}  // namespace qbl::programcodes
