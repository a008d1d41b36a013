// The shipped print folder as the print commands and the page filling use it:
// a page for every name the lists give, laid out so the filling finds what it
// looks for, and nothing referenced that is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fieldstore.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/taxpayer.h"
#include "engine/jurisdiction.h"
#include "platform/headless.h"
#include "print/pdf417.h"
#include "print/printcommands.h"
#include "print/printlists.h"
#include "tools/genpages/fieldpages.h"
#include "tools/genprint/printpage.h"
#include "tools/genprint/tests/shippedfolder.h"

namespace fs = std::filesystem;

namespace {

using qbl::printtests::kFolder;
using qbl::printtests::readFile;

struct Tag {
  std::string name;   // lower case
  std::map<std::string, std::string> attrs;
  std::size_t end = 0;  // just past '>'
};

std::vector<Tag> tags(const std::string& html, const std::string& names) {
  std::vector<Tag> out;
  const std::regex tag("<(" + names + ")\\b([^>]*)>", std::regex::icase);
  const std::regex attr("([a-zA-Z-]+)=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
    Tag t;
    t.name = (*it)[1].str();
    std::transform(t.name.begin(), t.name.end(), t.name.begin(), ::tolower);
    const std::string a = (*it)[2].str();
    for (auto m = std::sregex_iterator(a.begin(), a.end(), attr); m != std::sregex_iterator(); ++m)
      t.attrs[(*m)[1].str()] = (*m)[2].str();
    t.end = static_cast<std::size_t>(it->position(0) + it->length(0));
    out.push_back(std::move(t));
  }
  return out;
}

class PrintFolder : public qbl::printtests::ShippedEngine {
 protected:

  static std::vector<std::string> provinces() {
    std::vector<std::string> codes{"", "MJ"};
    for (const qbl::JurisdictionId& j : qbl::kJurisdictionIds) codes.emplace_back(j.code);
    return codes;
  }

  // The page names the three page-name rules give for a resident of `prov`,
  // with the form printed.
  static std::map<std::string, std::string> pageNamesOf(const std::string& prov) {
    qbl::Engine& e = *engine_;
    std::map<std::string, std::string> names;
    const qbl::formlist& list = e.tp(0).formList;
    qbl::FieldData* reFile = e.findField("ReFile", "ID", 0);
    for (int refiled = 0; refiled < 2; ++refiled) {
      e.currProvince = prov;
      e.current().EFileXML = refiled ? "<reply/>" : "";
      if (reFile) reFile->value = refiled ? "X" : "";
      for (int i = 0; i < list.iFormcount(); ++i) {
        const std::string form = list.getForm(i);
        const std::string printed = form == "ID" ? "T1" : form;
        for (int copy = 0; copy < 2; ++copy) {
          names.emplace(qbl::print::printLayoutName(e, form, copy), printed);
          names.emplace(qbl::print::pageNameForAll(e, form, copy), printed);
          for (int pageCount = 0; pageCount <= 3; ++pageCount)
            names.emplace(qbl::print::pageNameForCRA(e, form, copy, pageCount), printed);
        }
      }
    }
    e.currProvince.clear();
    e.current().EFileXML.clear();
    if (reFile) reFile->value.clear();
    return names;
  }

  // Every page name the three page-name rules give, with the form printed.
  static std::map<std::string, std::string> pageNames() {
    std::map<std::string, std::string> names;
    for (const std::string& prov : provinces()) names.merge(pageNamesOf(prov));
    return names;
  }

  static const qbl::FormData* copyOf(const std::string& form) {
    qbl::Taxpayer& t = engine_->tp(0);
    qbl::FormBase* f = t.form(form);
    return f ? qbl::pages::fullCopy(*engine_, t, *f) : nullptr;
  }

  static std::vector<fs::path> framesOf(const std::string& top) {
    std::vector<fs::path> frames;
    for (const Tag& t : tags(readFile(kFolder / (top + ".htm")), "iframe")) frames.push_back(kFolder / t.attrs.at("src"));
    return frames;
  }
};

TEST_F(PrintFolder, EveryPageNameOfEveryProvinceHasItsPage) {
  const auto names = pageNames();
  // The T1's layouts of a province of its own and of the others.
  for (const char* name : {"T1", "T1-C4", "T1-C5", "T1-ON", "T1-ON-C4", "T1-ON-C5", "T1-QC-C5", "S5A-1", "S5A-ON",
                           "GST370-1", "GST370-2", "T183-R", "T1135A-1", "T1135A", "SUM-ON", "SUM"})
    EXPECT_TRUE(names.count(name)) << name;
  for (const auto& [name, form] : names) EXPECT_TRUE(fs::is_regular_file(kFolder / (name + ".htm"))) << name;
}

TEST_F(PrintFolder, TopDocumentsPairAHeaderAndAFooterWithEachFrame) {
  const std::set<std::string> footers{"footer",  "footer0", "footer1", "footer01", "footer001",
                                      "footer02", "footer2", "footer3", "footer03"};
  for (const auto& [name, form] : pageNames()) {
    SCOPED_TRACE(name);
    const std::string html = readFile(kFolder / (name + ".htm"));
    const std::vector<Tag> seq = tags(html, "div|iframe");
    ASSERT_FALSE(seq.empty());
    ASSERT_EQ(seq.size() % 3, 0u);
    for (std::size_t i = 0; i < seq.size(); i += 3) {
      EXPECT_EQ(seq[i].name, "div");
      EXPECT_EQ(seq[i].attrs.count("id") ? seq[i].attrs.at("id") : "", "header");
      EXPECT_EQ(seq[i + 1].name, "iframe");
      EXPECT_EQ(seq[i + 2].name, "div");
      EXPECT_TRUE(seq[i + 2].attrs.count("id") && footers.count(seq[i + 2].attrs.at("id")));
      // The filling writes into the first child: an element, no text before it.
      for (std::size_t d : {i, i + 2}) {
        EXPECT_EQ(html.compare(seq[d].end, 1, "<"), 0);
        EXPECT_NE(html.compare(seq[d].end, 2, "</"), 0);
      }
    }
    if (form == "T1273") {
      // Its first and last pages print unnumbered, the middle ones numbered.
      EXPECT_EQ(seq[2].attrs.at("id"), "footer");
      EXPECT_EQ(seq.back().attrs.at("id"), "footer");
      if (seq.size() > 6) {
        EXPECT_EQ(seq[5].attrs.at("id"), "footer1");
      }
    }
  }
}

// Each form page is one frame whose only page number is its footer's (the
// filling writes "Page n/N" there); the form's head names a form whose
// number is its name once ("T2203", not "T2203 T2203").
TEST_F(PrintFolder, EachFormPageIsOneFrameNumberedByItsFooterAlone) {
  const std::regex pageNo("Page [0-9]+");
  const std::regex formId("<td class=\"formid\">([^<]*)</td>");
  for (const auto& [name, form] : pageNames()) {
    SCOPED_TRACE(name);
    const std::string top = readFile(kFolder / (name + ".htm"));
    EXPECT_FALSE(std::regex_search(top, pageNo));
    for (const fs::path& frame : framesOf(name)) {
      if (!fs::is_regular_file(frame)) continue;  // the condensed pages are written at print time
      const std::string html = readFile(frame);
      std::smatch m;
      EXPECT_FALSE(std::regex_search(html, m, pageNo)) << frame << ": " << m.str();
      if (std::regex_search(html, m, formId)) {
        EXPECT_NE(m[1].str(), form + " " + form);
      }
    }
  }
}

// Whatever the province a print command asks for a page under, a title band
// that shows the form's number shows the one that page's footer prints:
// "T1 5005-R" for a Quebec resident, "MB428 5007-A" on its third page (a
// "T" number without the year the footer adds after it).
TEST_F(PrintFolder, ATitleBandShowsTheNumberItsFooterPrints) {
  qbl::Engine& e = *engine_;
  const std::regex formId("<td class=\"formid\">([^<]*)</td>");
  std::set<std::string> shown;  // the numbers seen, for the cases below
  for (const std::string& prov : provinces()) {
    const std::map<std::string, std::string> names = pageNamesOf(prov);
    e.currProvince = prov;
    for (const auto& [name, form] : names) {
      SCOPED_TRACE(prov + " " + name);
      const qbl::FormBase* type = e.tp(0).form(form);
      ASSERT_NE(type, nullptr);
      const std::vector<fs::path> frames = framesOf(name);
      for (std::size_t k = 0; k < frames.size(); ++k) {
        if (!fs::is_regular_file(frames[k])) continue;  // the condensed pages are written at print time
        const std::string html = readFile(frames[k]);
        std::smatch m;
        if (!std::regex_search(html, m, formId) || m[1].str() == form) continue;
        ASSERT_EQ(m[1].str().rfind(form + " ", 0), 0u) << m[1].str();
        const std::string number = m[1].str().substr(form.size() + 1);
        std::string footer = qbl::print::formNumberOnPage(e, *type, 2 * static_cast<int>(k + 1));
        if (footer == number + " (17)") footer = number;
        EXPECT_EQ(number, footer) << "page " << k + 1;
        shown.insert(form + " " + number);
      }
    }
  }
  e.currProvince.clear();
  for (const char* band : {"T1 5005-R", "T1 5010-R", "T1 5000-R", "S1 5005-S1", "S6 5014-S6", "WS 5005-D1",
                           "MB428 5007-A", "MB428 5007-C", "T10141 T1014-1"})
    EXPECT_TRUE(shown.count(band)) << band;
}

TEST_F(PrintFolder, ValueElementsNameFieldsOfTheCopyThatFillsTheirFrame) {
  std::map<std::string, std::set<std::string>> fields;  // form -> field names
  auto fieldsOf = [&](const std::string& form) -> const std::set<std::string>& {
    auto [it, added] = fields.try_emplace(form);
    if (added) {
      if (const qbl::FormData* c = copyOf(form))
        for (const qbl::FieldData* f : c->fieldDatas) it->second.insert(f->fieldName);
    }
    return it->second;
  };
  for (const auto& [name, form] : pageNames()) {
    SCOPED_TRACE(name);
    const auto frames = framesOf(name);
    const bool condensed = form == "T1" && (name.ends_with("-C4") || name.ends_with("-C5"));
    for (std::size_t k = 0; k < frames.size(); ++k) {
      if (!frames[k].parent_path().filename().string().starts_with("frames")) continue;  // a condensed page
      const std::string html = readFile(frames[k]);
      // The T1's identification is filled from "ID".
      const std::string& filler = form == "T1" && k == 0 ? "ID" : form;
      for (const Tag& t : tags(html, "input|select")) {
        ASSERT_TRUE(t.attrs.count("name"));
        EXPECT_TRUE(fieldsOf(filler).count(t.attrs.at("name"))) << frames[k] << " " << t.attrs.at("name");
        // The filling rewrites these words inside a converted element.
        for (const auto& [key, value] : t.attrs) {
          std::string low = value;
          std::transform(low.begin(), low.end(), low.begin(), ::tolower);
          if (key == "name") continue;
          EXPECT_EQ(low.find("input"), std::string::npos);
          EXPECT_EQ(low.find("select"), std::string::npos);
        }
      }
    }
    if (form == "T1") {
      const std::string id = readFile(frames.at(0));
      for (const char* f : {"first_name", "last_name", "SIN", "dec31_province"}) {
        EXPECT_NE(id.find(std::string("name=\"") + f + "\""), std::string::npos) << f;
      }
    }
    if (condensed) {
      // In Print for CRA the second frame too is filled from "ID": it is the
      // condensed page, which has no value elements.
      EXPECT_EQ(frames.at(1).filename(), "T1-C-3.htm");
      if (name.ends_with("-C5")) {
        EXPECT_EQ(frames.at(2).filename(), "T1-C-4.htm");
      }
      // Then the T1's last page with the return's symbols.
      EXPECT_EQ(frames.at(name.ends_with("-C4") ? 2 : 3).filename().string().find("T1-C-"), std::string::npos);
    }
  }
}

TEST_F(PrintFolder, SymbolPagesHoldCanvasesTheLongestTextFits) {
  struct Case {
    std::string page;
    std::vector<std::string> canvases;
    bool t1013;
  };
  const std::vector<Case> cases = {
      {"T1", {"pdf00", "pdf01", "pdf10", "pdf11"}, false},     {"T1-ON", {"pdf00", "pdf01", "pdf10", "pdf11"}, false},
      {"T1-ON-C4", {"pdf00", "pdf01", "pdf10", "pdf11"}, false}, {"T1-C5", {"pdf00", "pdf01", "pdf10", "pdf11"}, false},
      {"T1013", {"pdf00", "pdf01"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string top = readFile(kFolder / (c.page + ".htm"));
    EXPECT_NE(top.find("function PDF417_cls(canvasId)"), std::string::npos);
    EXPECT_NE(top.find("function PDF417_line(canvasId, x, y, w, h, colour)"), std::string::npos);
    EXPECT_NE(top.find("function PDF417_path(canvasId, d, colour)"), std::string::npos);
    const std::string last = readFile(framesOf(c.page).back());
    std::vector<std::string> ids;
    for (const Tag& t : tags(last, "canvas")) {
      ids.push_back(t.attrs.at("id"));
      // The longest text a symbol carries, at the print run's settings.
      for (bool t1013 : {false, c.t1013}) {
        const auto sym = qbl::print::encodePdf417(
            qbl::print::printSymbolSettings(std::string(qbl::print::kBarcodeSplitLength, 'x'), t1013));
        ASSERT_TRUE(sym.symbol);
        int right = 0, bottom = 0;
        for (const qbl::print::Pdf417Line& l : qbl::print::pdf417Lines(*sym.symbol, qbl::print::printSymbolSettings("", t1013))) {
          right = std::max(right, l.x + l.width);
          bottom = std::max(bottom, l.y + l.height);
        }
        EXPECT_LE(right, std::stoi(t.attrs.at("width")));
        EXPECT_LE(bottom, std::stoi(t.attrs.at("height")));
      }
    }
    EXPECT_EQ(ids, c.canvases);
  }
  // Pages that draw no symbol define no drawing scripts.
  EXPECT_EQ(readFile(kFolder / "S1.htm").find("PDF417_line"), std::string::npos);
}

TEST_F(PrintFolder, VoucherItemsSitInsideTheVoucherFrame) {
  const std::string top = readFile(kFolder / "T7DR(A).htm");
  EXPECT_EQ(top.find("pos_"), std::string::npos);
  const std::string frame = readFile(framesOf("T7DR(A)").at(0));
  for (const char* item : {"first_name", "last_name", "address", "POBox", "city", "prov", "postal_code", "SIN", "amount"})
    EXPECT_NE(frame.find(std::string("<div id=\"pos_") + item + "\""), std::string::npos) << item;
}

TEST_F(PrintFolder, NothingReferencesAFileThatIsNotThere) {
  // Written into the user's folder by each Print for CRA.
  const std::set<std::string> perPrint{"T1-C-3.htm", "T1-C-4.htm"};
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kFolder)) {
    if (entry.path().extension() != ".htm") continue;
    const std::string html = readFile(entry.path());
    for (const Tag& t : tags(html, "iframe|link|script|img|a")) {
      for (const char* key : {"src", "href"}) {
        if (!t.attrs.count(key)) continue;
        const std::string ref = t.attrs.at(key);
        ++checked;
        if (perPrint.count(ref)) {
          EXPECT_EQ(entry.path().parent_path(), kFolder) << entry.path();
          continue;
        }
        EXPECT_TRUE(fs::is_regular_file(entry.path().parent_path() / ref)) << entry.path() << " -> " << ref;
      }
    }
  }
  EXPECT_GT(checked, 1000);
  // The filling's watermark image, relative to a frame document.
  EXPECT_TRUE(fs::is_regular_file(kFolder / "frames" / "images" / "watermark.png"));
  for (const char* v : {"Safari4", "Safari5", "Safari6"})
    for (const char* s : {"PRINT", "STYLE"})
      EXPECT_TRUE(fs::is_regular_file(kFolder / "CSS" / (std::string(s) + "-" + v + ".css"))) << s << v;
  EXPECT_NE(readFile(kFolder / "raphael.js").find("Raphael"), std::string::npos);
  EXPECT_NE(readFile(kFolder / "T1-C.htm").find("insert point"), std::string::npos);
  EXPECT_FALSE(readFile(kFolder / "print.stamp").empty());
}

// ---- the writer itself

std::uint32_t be32(const std::string& s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

TEST(PrintPageWriter, WatermarkIsAWholePngWithCheckedChunks) {
  const std::string png = qbl::printpages::watermarkPng();
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::size_t at = 8;
  std::string idat;
  std::uint32_t width = 0, height = 0;
  std::vector<std::string> kinds;
  while (at + 12 <= png.size()) {
    const std::uint32_t n = be32(png, at);
    const std::string kind = png.substr(at + 4, 4), data = png.substr(at + 8, n);
    // CRC-32 of type and data, bit by bit.
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : kind + data) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    EXPECT_EQ(be32(png, at + 8 + n), c ^ 0xFFFFFFFFu) << kind;
    if (kind == "IHDR") width = be32(data, 0), height = be32(data, 4);
    if (kind == "IDAT") idat += data;
    kinds.push_back(kind);
    at += 12 + n;
  }
  EXPECT_EQ(at, png.size());
  EXPECT_EQ(kinds, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // Stored blocks: their bytes are the rows (a filter byte, grey and alpha per pixel).
  std::size_t p = 2;
  std::string raw;
  for (bool last = false; !last;) {
    last = idat[p] & 1;
    const std::size_t len = static_cast<unsigned char>(idat[p + 1]) | (static_cast<unsigned char>(idat[p + 2]) << 8);
    raw += idat.substr(p + 5, len);
    p += 5 + len;
  }
  EXPECT_EQ(raw.size(), height * (1 + 2 * width));
  std::uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) a = (a + ch) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(be32(idat, p), (b << 16) | a);
  // Something is drawn, and not everywhere.
  const auto opaque = std::count(raw.begin(), raw.end(), '\xC0');
  EXPECT_GT(opaque, 0);
  EXPECT_LT(static_cast<std::size_t>(opaque), width * height / 2);
}

TEST(PrintPageWriter, TextsAreEscapedAndLineCellsUnique) {
  qbl::printpages::PrintFrame f;
  f.form = "T<1>";
  f.title = "Tom & \"Jerry\"";
  qbl::pages::PageField a;
  a.name = "line101";
  a.type = 0;
  a.label = "<b>Employment</b> & more";
  a.line = "101";
  qbl::pages::PageField b = a;
  b.name = "line101b";
  f.rows = {a, b};
  const std::string html = qbl::printpages::frameHtml(f);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("&lt;b&gt;Employment&lt;/b&gt; &amp; more"), std::string::npos);
  EXPECT_NE(html.find("Tom &amp; &quot;Jerry&quot;"), std::string::npos);
  EXPECT_NE(html.find("T&lt;1&gt;"), std::string::npos);
  // The label is found by its text: one black cell for it in a frame.
  std::size_t cells = 0;
  for (std::size_t at = html.find("&nbsp;101&nbsp;"); at != std::string::npos; at = html.find("&nbsp;101&nbsp;", at + 1))
    ++cells;
  EXPECT_EQ(cells, 1u);
  EXPECT_EQ(html.find("<!DOCTYPE"), std::string::npos);  // quirks mode
  const std::string top = qbl::printpages::topHtml("A&B", "A&B", {f});
  EXPECT_NE(top.find("<title>A&amp;B</title>"), std::string::npos);
}

// The boxes of one choice print on one row, each beside its own label
// whole ("Business income" and "Professional income" of the T2125).
TEST(PrintPageWriter, EveryBoxOfAChoicePrintsItsWholeLabel) {
  auto mark = [](std::string name, std::string label) {
    qbl::pages::PageField f;
    f.name = std::move(name);
    f.type = qbl::FT_TEXT;
    f.subType = qbl::ST_MARK;
    f.label = std::move(label);
    f.group = "part";
    return f;
  };
  qbl::printpages::PrintFrame f;
  f.rows = {mark("part1", "Business income"), mark("part2", "Professional income"),
            mark("part3", "Commission income from sales")};
  const std::string html = qbl::printpages::frameHtml(f);
  EXPECT_NE(html.find(">Professional income</span><select name=\"part2\""), std::string::npos) << html;
  EXPECT_NE(html.find(">Commission income from sales</span><select name=\"part3\""), std::string::npos) << html;
  EXPECT_NE(html.find("Business income <select name=\"part1\""), std::string::npos) << html;
  // What the row's label already says is not said again.
  f.rows = {mark("same_yes", "Home address same as mailing address: Yes"),
            mark("same_no", "Home address same as mailing address: No")};
  EXPECT_NE(qbl::printpages::frameHtml(f).find(">No</span><select name=\"same_no\""), std::string::npos);
}

TEST(PrintPageWriter, ALongPageTakesOneFrameTallEnoughForItsRows) {
  auto field = [](std::string name, int type) {
    qbl::pages::PageField f;
    f.name = std::move(name);
    f.type = type;
    f.label = "Line";
    return f;
  };
  qbl::printpages::PrintFrame f;
  for (int i = 0; i < 40; ++i) f.rows.push_back(field("line" + std::to_string(i), qbl::FT_MONEY));
  // Forty rows fit a sheet's frame at full height.
  EXPECT_EQ(qbl::printpages::frameClass(f), "");
  const int sheet = qbl::printpages::frameHeight(f);
  // A hundred and twenty go in the same frame, small and taller than a sheet.
  for (int i = 40; i < 120; ++i) f.rows.push_back(field("line" + std::to_string(i), qbl::FT_MONEY));
  EXPECT_EQ(qbl::printpages::frameClass(f), "small");
  EXPECT_GT(qbl::printpages::frameHeight(f), sheet);
  EXPECT_GE(qbl::printpages::frameHeight(f), 120 * 17);
  const std::string top = qbl::printpages::topHtml("LONG", "LONG", {f});
  EXPECT_EQ(tags(top, "iframe").size(), 1u);
  EXPECT_EQ(tags(top, "iframe").front().attrs.at("height"), std::to_string(qbl::printpages::frameHeight(f)));
}

}  // namespace

namespace {

// A chart of capital cost allowance classes (ten fields to a class, thirty
// classes) prints as the form's table: a line per class, not a line per
// field, so the page fits its sheet at full size; every box keeps its name.
TEST(PrintPageWriter, ARowFamilyPrintsAsOneTableOfItsRows) {
  const char* const columns[] = {"class_number", "start_UCC", "cost_of_addition", "proceeds_of_disposition",
                                 "after_UCC",    "adjustment", "base_amount",      "rate",
                                 "CCA",          "end_UCC"};
  qbl::printpages::PrintFrame f;
  for (int row = 1; row <= 30; ++row)
    for (const char* c : columns) {
      qbl::pages::PageField p;
      p.name = c + std::to_string(row);
      p.type = qbl::FT_MONEY;
      p.label = std::string("Cost ") + std::to_string(row);
      p.grid = "classes";
      p.gridColumn = c;
      p.gridRow = row;
      f.rows.push_back(p);
    }
  f.rows.front().heading = "Area A";
  EXPECT_EQ(qbl::printpages::frameClass(f), "");
  const std::string html = qbl::printpages::frameHtml(f);
  EXPECT_EQ(tags(html, "table").size(), 3u);  // the head, the lines, the chart
  EXPECT_EQ(tags(html, "input").size(), 300u);
  EXPECT_NE(html.find("name=\"end_UCC30\""), std::string::npos);
  // The caption is the wording less its row number.
  EXPECT_NE(html.find("<th>Cost</th>"), std::string::npos);
  EXPECT_EQ(html.find("Cost 1<"), std::string::npos);
  // Each box no wider than its column: the filler sizes it by its size.
  for (const Tag& t : tags(html, "input")) EXPECT_LE(std::stoi(t.attrs.at("size")), 9);
}

// Sections of one shape that would run past the sheet one below another
// print side by side as the form draws them: as columns beside one wording
// each while the wordings keep room (a wording only one of them has keeps a
// line of its own, the others' cells shaded; a line number all of them share
// printed once beside it), otherwise as a line each under their wordings.
// Sections that fit the sheet, too many wordings to head columns, or one
// more of their kind that does not fit beside them print one below another.
TEST(PrintPageWriter, SectionsOfOneShapePrintSideBySideWhenTheyWouldNotFit) {
  // A summary's sections: each wording tagged with its section, the same line number in all.
  auto frame = [](int sections, int lines, bool ownLine, bool lastRunsOn, bool summary) {
    qbl::printpages::PrintFrame f;
    auto field = [&f](std::string name, std::string label, std::string line, std::string heading) {
      qbl::pages::PageField p;
      p.name = std::move(name);
      p.type = qbl::FT_MONEY;
      p.label = std::move(label);
      p.line = std::move(line);
      p.heading = std::move(heading);
      f.rows.push_back(p);
    };
    for (int s = 1; s <= sections; ++s) {
      const std::string code = "S" + std::to_string(s);
      for (int l = 1; l <= lines; ++l) {
        const std::string wording = "Amount " + std::to_string(l) + (summary ? " (" + code + ")" : "");
        field(code + "_line" + std::to_string(l), wording, std::to_string(5800 + (summary ? 0 : 20 * s) + l),
              l == 1 ? "Section " + std::to_string(s) : "");
        if (ownLine && s == 2 && l == 1) field(code + "_own", "Own amount", "5899", "");
      }
    }
    // The form's rows after its last section, under no heading of their own.
    for (int l = 1; lastRunsOn && l <= 2 * lines; ++l) field("tail" + std::to_string(l), "Tail " + std::to_string(l), "", "");
    return f;
  };
  struct Case {
    int sections, lines;
    bool ownLine, lastRunsOn, summary;
    std::string table;  // the class of the sections' table; empty: one below another
    std::size_t trs;    // its lines, the caption's included
  };
  const Case cases[] = {
      {3, 20, true, false, false, "side", 1 + 21},  // three columns, the union of their wordings
      {3, 8, false, false, false, "", 0},           // they fit the sheet
      {9, 6, false, false, false, "grid", 1 + 9},   // a line per section
      {9, 12, false, false, false, "", 0},          // too many wordings to head columns
      {3, 20, false, true, false, "", 0},           // the last runs on into the form: not one of them
      {5, 20, false, false, true, "side", 1 + 20},  // five columns of boxes, each line number once beside its wording
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sections) + " sections of " + std::to_string(c.lines));
    const qbl::printpages::PrintFrame f = frame(c.sections, c.lines, c.ownLine, c.lastRunsOn, c.summary);
    const std::string html = qbl::printpages::frameHtml(f);
    EXPECT_EQ(tags(html, "input").size(), f.rows.size());  // every box printed once, whatever the layout
    // Each line number in one black cell.
    const std::string first = c.summary ? "&nbsp;5801&nbsp;" : "&nbsp;5821&nbsp;";
    EXPECT_NE(html.find(first), std::string::npos);
    EXPECT_EQ(html.find(first), html.rfind(first));
    if (c.table.empty()) {
      EXPECT_EQ(html.find("<table class=\"side\""), std::string::npos);
      EXPECT_EQ(html.find("<th class=\"section\""), std::string::npos);
      continue;
    }
    const std::size_t at = html.find("<table class=\"" + c.table + "\"");
    ASSERT_NE(at, std::string::npos);
    const std::string table = html.substr(at, html.find("</table>", at) - at);
    EXPECT_EQ(tags(table, "tr").size(), c.trs);
    if (c.summary) {
      // The wording less its tag; its line number, then a box per section.
      const std::size_t at1 = table.find(">Amount 1<");
      ASSERT_NE(at1, std::string::npos);
      const std::string line = table.substr(at1, table.find("</tr>", at1) - at1);
      EXPECT_EQ(tags(line, "input").size(), 5u);
      EXPECT_EQ(tags(line, "td").size(), 1u + 5u);
      EXPECT_EQ(table.find("(S1)"), std::string::npos);
    }
    if (!c.ownLine) continue;
    // The second section's own wording: its box, the others' cells shaded,
    // after the wording before it in its section.
    const std::size_t own = table.find(">Own amount<");
    ASSERT_NE(own, std::string::npos);
    const std::string line = table.substr(own, table.find("</tr>", own) - own);
    EXPECT_EQ(tags(line, "input").size(), 1u);
    EXPECT_EQ(tags(line, "td").size(), 2u + 2u);  // the line number and box, two shaded
    EXPECT_LT(table.find(">Amount 1<"), own);
    EXPECT_LT(own, table.find(">Amount 2<"));
  }
}

}  // namespace
