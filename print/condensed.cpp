#include "print/condensed.h"

#include <fstream>
#include <sstream>

#include "efile/fieldmaps.h"
#include "efile/reader.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "print/barcodetext.h"
#include "print/pagetext.h"

namespace qbl::print {
namespace {

std::vector<std::string> splitAt(std::string_view s, char sep) {
  std::vector<std::string> out;
  for (;;) {
    const auto at = s.find(sep);
    out.emplace_back(s.substr(0, at));
    if (at == std::string_view::npos) return out;
    s.remove_prefix(at + 1);
  }
}

// Lines at LF with a CR before it dropped; a final empty piece is no line.
std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> out = splitAt(text, '\n');
  for (std::string& l : out)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  if (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

const std::string& field(const CondenseFields& f, std::size_t i) {
  static const std::string none;
  return i < f.size() ? f[i] : none;
}

bool inCondenseMap(Engine& e, std::string_view code) {
  FormBase* f = e.current().form("Condense");
  auto* map = f ? dynamic_cast<efile::MapCopy*>(f->copy(0)) : nullptr;
  if (!map) return false;
  for (int row = 0; row < map->fieldCount; ++row) {
    const std::string& c = map->getNetfileFieldName(row);
    if (c.empty()) return false;
    if (c == code) return true;
  }
  return false;
}

// ---- row markup: rows at two tabs, cells at three, CR LF line ends

constexpr const char* kRow17 = "<tr height='17' style='height:12.75pt'>";
constexpr const char* kBox =
    "<input class='S0027' style='text-align:right; padding-right: 2px' type='text' name='' size='10' value='";

void row(std::string& p, std::string_view tag) { (p += "\t\t") += tag, p += "\r\n"; }
void cell(std::string& p, std::string_view c) { (p += "\t\t\t") += c, p += "\r\n"; }
void endRow(std::string& p) { row(p, "</tr>"); }
std::string box(std::string_view amount) { return kBox + std::string(amount) + "'>"; }
void bullet(std::string& p, const CondensedItem& item) {
  p += "\t\t\t<td class='S0020'>&nbsp;&nbsp;&nbsp;";
  p += item.type == "$/C" ? "&#8226;" : "";
  p += "</td>\n";
}
std::string codeText(const std::string& code) {
  const std::string c = htmlEscape(code);
  return code.size() == 3 ? c + "&nbsp;&nbsp; " : c;
}
void codeCell(std::string& p, const CondensedItem& item, const char* cls = "S0236") {
  cell(p, std::string("<td class='") + cls + "'>" + codeText(item.code) + "</td>");
}
void separator(std::string& p) {
  row(p, "<tr height='1' style='height:.75pt'>");
  cell(p, "<td height='1' class='S0018' style='height:.75pt'></td>");
  cell(p, "<td class='S0018'></td>");
  for (int i = 0; i < 5; ++i) cell(p, "<td class='S0009' colspan='5'></td>");
  cell(p, "<td class='S0009'></td>");
  endRow(p);
}

// One run of the page builder.
class Builder {
 public:
  Builder(Engine& e, const CondensedTemplates& t, const NumberFormatter& fmt) : e_(e), fmt_(fmt), further_(t.further) {
    bool marker = false;
    for (const std::string& l : lines(t.first)) {
      if (!marker && l.find("insert point") != std::string::npos) {
        marker = true;
        continue;
      }
      (marker ? tail_ : page_) += l + "\r\n";
    }
  }

  void line(const CondenseFields& f) {
    const std::string& kind = field(f, 0);
    if (kind == "1") {
      closeGrid();
      title_ = field(f, 2);
      showSections_ = field(f, 1) == "Y";
      count_ = 0;
    } else if (kind == "2") {
      section(field(f, 1));
    } else if (kind == "3" || kind == "4" || kind == "6") {
      item(kind, f);
    } else if (kind == "5") {
      grid(f);
    } else {
      e_.MsgBox(kCondenseUndefinedKind + kind);
    }
  }

  CondensedPages finish() {
    while (height_ < kCondensedPageHeight) {
      row(page_, kRow17);
      cell(page_, "<td height='17' class='S0009' colspan='28' style='height:12.75pt'></td>");
      endRow(page_);
      height_ += 17;
    }
    for (int i = 0; i < 5; ++i) {
      row(page_, "<tr height='10' style='height:7.5pt'>");
      cell(page_, "<td height='10' class='S0724' colspan='3' style='height:7.5pt'></td>");
      cell(page_, "<td class='S0724' colspan='25'></td>");
      endRow(page_);
    }
    page_ += tail_;
    out_.pages.push_back(std::move(page_));
    return std::move(out_);
  }

 private:
  void section(const std::string& heading) {
    const bool rc381 = e_.getNum("RC381", "S8") == 1;
    if ((heading == "Schedule 1" && e_.getNum("line6774", "T626") != 0) || (heading == "RC381" && !rc381) ||
        (heading == "Schedule 8" && rc381)) {
      sectionSkip_ = true;
      return;
    }
    sectionSkip_ = false;
    closeGrid();
    section_ = heading;
    count_ = 0;
  }

  void item(const std::string& kind, const CondenseFields& f) {
    const CondensedLine l = lookupCondensedLine(e_, f);
    if (kind != "6") {
      const bool zero = readsZero(l.items[0].value) && (l.count < 2 || readsZero(l.items[1].value));
      if (zero) return;
      gridOpen_ = false;
    }
    if (++count_ == 1) titles();
    reserve(17);
    const CondensedItem& a = l.items[0];
    if (kind == "3" && l.count == 2) {
      const CondensedItem& b = l.items[1];
      row(page_, kRow17);
      cell(page_, "<td height='17' class='S0151' colspan='9' style='height:12.75pt'>" + htmlEscape(a.description) +
                      "</td>");
      cell(page_, "<td class='S0253' colspan='3'>" + htmlEscape(a.secondLabel) + "</td>");
      codeCell(page_, a);
      cell(page_, "<td class='S0027' colspan='3'>");
      cell(page_, box(itemAmount(a.value, fmt_)) + "</td>");
      cell(page_, "<td class='S0253' colspan='6'>" + htmlEscape(b.secondLabel) + "</td>");
      codeCell(page_, b);
      cell(page_, "<td class='S0027' colspan='3'>");
      cell(page_, box(itemAmount(b.value, fmt_)));
      cell(page_, "</td>");
      cell(page_, "<td class='S0009'></td>");
      cell(page_, "<td class='S0009'></td>");
      endRow(page_);
      separator(page_);
      return;
    }
    if (l.count != 1) return;  // a two-code line of these kinds has no row
    const char* descClass = kind == "6" ? "S0065" : "S0151";
    const char* span = kind == "4" ? "17" : "22";
    row(page_, kRow17);
    cell(page_, std::string("<td height='17' class='") + descClass + "' colspan='" + span +
                    "' style='height:12.75pt'>" + htmlEscape(a.description) + "</td>");
    codeCell(page_, a, kind == "6" && !a.fromFieldMaps ? "S0065" : "S0236");
    cell(page_, "<td class='S0027' colspan='3'>");
    cell(page_, box(itemAmount(a.value, fmt_)));
    cell(page_, "</td>");
    bullet(page_, a);
    if (kind == "4") {
      cell(page_, "<td class='S0146'></td>");
      cell(page_, "<td class='S0009' colspan='3'>&nbsp;</td>");
      cell(page_, "<td class='S0020'>");
    }
    cell(page_, "<td class='S0009'></td>");
    endRow(page_);
    if (kind == "4") separator(page_);
  }

  void grid(const CondenseFields& f) {
    if (sectionSkip_) return;
    efile::Flags& flags = efile::flags();
    flags.condenseField = flags.condenseNoField = false;
    const CondensedLine l = lookupCondensedLine(e_, f);
    const CondensedItem& a = l.items[0];
    bool skip;
    if (l.count == 2)
      skip = readsZero(a.value) && readsZero(l.items[1].value);
    else if (a.type == "A")
      skip = (a.value.empty() && !flags.condenseField) || flags.condenseNoField;
    else
      skip = (readsZero(a.value) && !flags.condenseField) || flags.condenseNoField;
    if (skip) return;
    gridOpen_ = true;
    if (++count_ == 1) titles();
    if (count_ % 5 == 1) {
      reserve(17);
      row(page_, kRow17);
      cell(page_, "<td height='17' class='S0009' style='height:12.75pt'></td>");
      cell(page_, "<td class='S0009'></td>");
    }
    if (l.count == 1) {
      codeCell(page_, a);
      cell(page_, "<td class='S0027' colspan='3'>");
      cell(page_, box(htmlEscape(gridAmount(a.type, a.value, flags.condenseField, fmt_))));
      bullet(page_, a);
    }
    if (count_ % 5 == 0) gridEnd();
  }

  void gridEnd() {
    cell(page_, "<td class='S0009'></td>");
    endRow(page_);
  }

  void closeGrid() {
    if (!gridOpen_ || count_ % 5 == 0) return;
    for (int i = count_ % 5; i < 5; ++i) {
      cell(page_, "<td class='S0235' align='right'></td>");
      cell(page_, "<td class='S0025' colspan='3'></td>");
      cell(page_, "<td class='S0020'></td>");
    }
    gridEnd();
  }

  // Starts a new page when the row would pass the page's height.
  void reserve(int h) {
    if (height_ + h > kCondensedPageHeight) {
      page_ += tail_;
      out_.pages.push_back(std::move(page_));
      page_ = further_;
      height_ = h + 17;
    } else {
      height_ += h;
    }
  }

  void titles() {
    if (title_ != lastTitle_) {
      lastTitle_ = title_;
      reserve(34);
      row(page_, "<tr height='34' style='height:25.5pt'>");
      cell(page_, "<td height='34' class='S0053' colspan='27' style='height:25.5pt'>" + htmlEscape(title_) + "</td>");
      cell(page_, "<td class='S0009'></td>");
      endRow(page_);
      if (title_ == "Total income") {
        for (const char* note : {kCondenseNote1, kCondenseNote2}) {
          row(page_, kRow17);
          cell(page_, std::string("<td height='17' class='S0526' colspan='27' style='height:12.75pt'>") +
                          htmlEscape(note) + "</td>");
          cell(page_, "<td class='S0009'></td>");
          endRow(page_);
        }
      }
    }
    if (showSections_) {
      reserve(25);
      row(page_, "<tr height='8' style='height:6.0pt'>");
      cell(page_, "<td height='8' class='S0018' style='height:6.0pt'></td>");
      cell(page_, "<td class='S0018'></td>");
      cell(page_, "<td class='S0009' colspan='25'></td>");
      cell(page_, "<td class='S0009'></td>");
      cell(page_, "</tr>");
      row(page_, kRow17);
      cell(page_, "<td height='17' class='S0006' colspan='27' style='height:12.75pt'>" + htmlEscape(section_) +
                      "</td>");
      cell(page_, "<td class='S0009'></td>");
      endRow(page_);
    }
  }

  Engine& e_;
  const NumberFormatter& fmt_;
  std::string further_, page_, tail_;
  CondensedPages out_;
  int height_ = kCondensedFirstPageHead;
  std::string lastTitle_, title_, section_;
  bool showSections_ = false, gridOpen_ = false, sectionSkip_ = false;
  int count_ = 0;
};

}  // namespace

std::vector<CondenseFields> parseCondenseLayout(std::string_view text) {
  std::vector<CondenseFields> out;
  for (const std::string& l : lines(text))
    if (!l.empty() && l[0] != '#') out.push_back(splitAt(l, '|'));
  return out;
}

std::string readCondenseLayout(const Engine& e) { return readWhole(helpFolder(e) + "/CONDENSE"); }

bool readsZero(std::string_view value) { return leadingNumber(value) == 0; }

CondensedLine lookupCondensedLine(Engine& e, const CondenseFields& f) {
  CondensedLine out;
  const bool grid = field(f, 0) == "5";
  std::vector<std::string> codes = splitAt(field(f, 1), '\\');
  if (codes.size() > 2) codes.resize(2);  // the record holds two positions
  const std::vector<std::string> descriptions = grid ? std::vector<std::string>{} : splitAt(field(f, 2), '\\');
  out.count = static_cast<int>(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    CondensedItem& item = out.items[i];
    std::string code = codes[i];
    if (!grid) {
      const std::vector<std::string> d = splitAt(i < descriptions.size() ? descriptions[i] : std::string(), '&');
      item.description = d[0];
      if (d.size() == 2) item.secondLabel = d[1];
    } else {
      const std::vector<std::string> parts = splitAt(code, ',');
      code = parts[0];
      bool resident = parts.size() == 1;
      for (std::size_t k = 1; k < parts.size(); ++k) resident = resident || parts[k] == e.currProvince;
      item.code = code.substr(0, code.find('_'));
      if (!resident) continue;  // value stays "0": left out
    }
    if (!grid) item.code = code;
    const efile::CondensedValue v = efile::condensedLookup(e, code);
    if (!v.found) {
      e.MsgBox(kCondenseUndefinedCode + code);
      continue;
    }
    item.fromFieldMaps = !inCondenseMap(e, code);
    item.type = v.type;
    item.value = v.value;
  }
  return out;
}

std::string itemAmount(std::string_view value, const NumberFormatter& fmt) {
  return replaceDecimal(htmlEscape(fmt.format(leadingNumber(value), 2)));
}

std::string gridAmount(std::string_view type, std::string_view value, bool emptyBox, const NumberFormatter& fmt) {
  if (emptyBox) return {};
  const double n = leadingNumber(value);
  if (type == "N") return formatFixed(n, 0);
  if (type == "$") return fmt.format(roundHalfAway(n, 0), 2);
  if (type == "$/C") return fmt.format(roundHalfAway(n, 2), 2);
  if (type == "M") return formatPadded(roundHalfAway(n, 0), 2);
  return std::string(value);
}

CondensedTemplates condensedTemplates() {
  // The row classes: titles, notes and headings across, the description,
  // line-number, amount and bullet cells, rules and the closing rows.
  static constexpr const char* kRules[][2] = {
      {"S0006", "font-weight:bold; font-size:9pt; padding-left:4px"},
      {"S0009", ""},
      {"S0018", "border-top:1px solid #000"},
      {"S0020", "font-size:8pt; text-align:left"},
      {"S0025", "border-bottom:1px solid #000"},
      {"S0027", "text-align:right; border:1px solid #000"},
      {"S0053", "font-weight:bold; font-size:11pt; vertical-align:bottom; border-bottom:1px solid #000"},
      {"S0065", "font-weight:bold; font-size:8pt; padding-left:4px"},
      {"S0146", ""},
      {"S0151", "font-size:8pt; padding-left:4px"},
      {"S0235", "text-align:right; font-weight:bold; font-size:8pt"},
      {"S0236", "text-align:right; font-weight:bold; font-size:8pt; padding-right:4px"},
      {"S0253", "text-align:right; font-size:8pt; padding-right:4px"},
      {"S0526", "font-style:italic; font-size:7pt; padding-left:4px"},
      // The closing rows: blank space above the footer, neither band nor shade.
      {"S0724", ""},
  };
  std::string style = "<style>\r\n";
  style += "table.condensed {border-collapse:collapse; table-layout:fixed; width:612pt}\r\n";
  // Liberation Sans first: the metric twin of Arial, whatever the machine
  // would choose for Arial.
  const std::string face = "'Liberation Sans', Arial, sans-serif";
  style += "table.condensed td {font-family:" + face + "; overflow:hidden; white-space:nowrap}\r\n";
  style += "table.condensed col {width:21.8pt}\r\n";
  for (const auto& r : kRules) style += std::string(".") + r[0] + " {" + r[1] + "}\r\n";
  // The amount boxes fill their three columns: a box sized by characters
  // alone cuts the cents of a larger amount.
  style += "input.S0027 {width:100%; box-sizing:border-box; font-family:" + face + "; font-size:8pt}\r\n";
  style += "</style>\r\n";
  std::string head = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset='utf-8'>\r\n";
  head += "<link rel='stylesheet' type='text/css' href='CSS/PRINT.css'>\r\n" + style;
  head += "</head>\r\n<body>\r\n<table class='condensed' cellpadding='0' cellspacing='0'>\r\n";
  head += "\t<colgroup span='28'></colgroup>\r\n";
  const std::string tail = "</table>\r\n</body>\r\n</html>\r\n";
  return {head + "<!-- insert point -->\r\n" + tail, head};
}

CondensedPages buildCondensedPages(Engine& e, const CondensedTemplates& templates, std::string_view layout,
                                   const NumberFormatter& fmt) {
  Builder b(e, templates, fmt);
  for (const CondenseFields& f : parseCondenseLayout(layout)) b.line(f);
  return b.finish();
}

std::string condensedPageFile(int pageIndex) {
  if (pageIndex == 0) return "T1-C-3.htm";
  if (pageIndex == 1) return "T1-C-4.htm";
  return {};
}

bool writeCondensedPages(const CondensedPages& pages, const std::string& folder) {
  bool ok = true;
  for (int i = 0; i < pages.pageCount(); ++i) {
    const std::string name = condensedPageFile(i);
    if (name.empty()) break;
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << pages.pages[static_cast<std::size_t>(i)];
    ok = ok && static_cast<bool>(out);
  }
  return ok;
}

int generateCondense(Engine& e, const std::string& formFolder, const std::string& outFolder,
                     const NumberFormatter& fmt) {
  const CondensedTemplates t{readWhole(formFolder + "/T1-C.htm"), readWhole(formFolder + "/T1-C1.htm")};
  const CondensedPages pages = buildCondensedPages(e, t, readCondenseLayout(e), fmt);
  writeCondensedPages(pages, outFolder);
  return pages.pageCount();
}

}  // namespace qbl::print
