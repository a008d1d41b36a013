/*
 * Reads a printed PDF back as a list of sheets and judges them. Words and their places come from
 * pdftotext, pictures from pdftoppm, and text sizes and clipped boxes from the content streams
 * through qpdf; the three are matched by their order in the document. The checks then work on
 * those sheets, and the fault finders answer in text, empty when there is nothing to report. The
 * field names and frame counts of a print page come from its shipped HTML instead, searched with
 * regular expressions.
 */
#include "printedsheets.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRect>

// Has to stand before the qpdf headers, which read it: at 4 they do without PointerHolder and use
// std::shared_ptr, the type fontCodes takes its stream data in.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

namespace qbl::printqt::printtest {

namespace fs = std::filesystem;

const fs::path& shippedPrintDir() {
  static const fs::path kShipped = fs::path(QBL_BUILD_DATA_DIR) / "config" / "Print";
  return kShipped;
}

namespace {

// A file that cannot be opened reads as empty text, so a missing print page has no names and no
// frames.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits without a time limit. A program that cannot be started gives empty output, the same as one
// that prints nothing, and the exit code is not looked at.
std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(-1)) return {};
  return p.readAllStandardOutput().toStdString();
}

// The ampersand comes last so that nothing is decoded twice: "&amp;lt;" must end as "&lt;", not as
// "<". Searching on from at + 1 passes over the ampersand just written for the same reason.
std::string unescaped(std::string w) {
  for (const auto& [entity, ch] : {std::pair<std::string, std::string>{"&apos;", "'"}, {"&quot;", "\""},
                                   {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
    for (auto at = w.find(entity); at != std::string::npos; at = w.find(entity, at + 1)) w.replace(at, entity.size(), ch);
  return w;
}

// The box of the sheet's ink, null on a blank sheet.
QRect inkOf(const QImage& img) {
  // The extents start inside out, so the first dark pixel sets all four; right still at -1 means
  // there was none. One byte is read per pixel, which needs the 8-bit grey format readSheets
  // converts to. An image that failed to load has no rows and counts as blank.
  int left = img.width(), right = -1, top = img.height(), bottom = -1;
  for (int y = 0; y < img.height(); ++y) {
    const uchar* row = img.constScanLine(y);
    for (int x = 0; x < img.width(); ++x) {
      if (row[x] > 192) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The lowest word on the sheet, in points of its box: pdftotext gives a
// line of the printed face a box of 0.98 of its size.
constexpr double kLeastWordHeight = 6.0 * 0.97;

// The T1's amounts print a bar in place of their point.
const std::string kDecimalBar = "\u2502";

// ---- the size of what a sheet draws, read from its content

struct Matrix {
  // Maps a point as PDF does: x' = a*x + c*y + e and y' = b*x + d*y + f. The defaults are the
  // identity.
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};
// m, then n.
Matrix times(const Matrix& m, const Matrix& n) {
  // The order matters: doubling and then moving by 10 gives e = 10, while moving by 10 and then
  // doubling gives e = 20.
  return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.c * n.a + m.d * n.c,
          m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
}
Matrix matrixOf(std::vector<QPDFObjectHandle> v) {
  // Operands are counted from the end of the list; with fewer than six the result is the identity,
  // which changes nothing when multiplied in.
  if (v.size() < 6) return {};
  auto n = [&](std::size_t i) { return v[v.size() - 6 + i].getNumericValue(); };
  return {n(0), n(1), n(2), n(3), n(4), n(5)};
}

// A form XObject a content stream draws by name, with the resources and the
// matrix its own content is read under; none past a few levels of nesting.
struct DrawnForm {
  QPDFObjectHandle stream, resources;
  Matrix ctm;
};
std::optional<DrawnForm> drawnForm(QPDFObjectHandle resources, const std::string& name, const Matrix& ctm,
                                   int depth) {
  QPDFObjectHandle xobjects = resources.isDictionary() ? resources.getKey("/XObject") : QPDFObjectHandle();
  QPDFObjectHandle x = xobjects.isDictionary() ? xobjects.getKey(name) : QPDFObjectHandle();
  // The depth limit also ends a form that draws itself, directly or through another.
  if (!x.isStream() || !x.getDict().getKey("/Subtype").isNameAndEquals("/Form") || depth > 8) return std::nullopt;
  Matrix m;
  QPDFObjectHandle mat = x.getDict().getKey("/Matrix");
  if (mat.isArray() && mat.getArrayNItems() == 6) m = matrixOf(mat.getArrayAsVector());
  QPDFObjectHandle res = x.getDict().getKey("/Resources");
  // A form without resources of its own looks names up in those of the content that draws it. Its
  // own matrix applies first, then the one in force at the drawing.
  return DrawnForm{x, res.isDictionary() ? res : resources, times(m, ctm)};
}

// A font's codes and the characters they stand for (its ToUnicode map).
struct FontCodes {
  int bytes = 1;
  std::map<unsigned, char32_t> chars;
};

FontCodes fontCodes(QPDFObjectHandle font) {
  FontCodes out;
  if (!font.isDictionary()) return out;
  // Composite fonts are read as two bytes a code, other fonts as one; this is settled before the
  // map is looked for, since shown() needs the width even without a map.
  if (font.getKey("/Subtype").isNameAndEquals("/Type0")) out.bytes = 2;
  QPDFObjectHandle map = font.getKey("/ToUnicode");
  if (!map.isStream()) return out;
  const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
  const std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  auto hex = [](const std::string& h) { return static_cast<unsigned>(std::stoul(h.empty() ? "0" : h, nullptr, 16)); };
  // A destination's first UTF-16 unit is enough to tell a blank from ink.
  auto first = [&](const std::string& h) { return static_cast<char32_t>(hex(h.substr(0, 4))); };
  // The back reference makes a block end with the keyword it began with, so a bfchar block cannot
  // run on into a bfrange one.
  static const std::regex kBlock("begin(bfchar|bfrange)([\\s\\S]*?)end\\1");
  static const std::regex kChar("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>");
  static const std::regex kRange("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>");
  for (auto b = std::sregex_iterator(text.begin(), text.end(), kBlock); b != std::sregex_iterator(); ++b) {
    const std::string body = (*b)[2].str();
    if ((*b)[1].str() == "bfchar") {
      for (auto m = std::sregex_iterator(body.begin(), body.end(), kChar); m != std::sregex_iterator(); ++m)
        out.chars[hex((*m)[1].str())] = first((*m)[2].str());
    } else {
      // A range counts its characters up from the first: <0003> <0005> <0041> maps 3 to A, 4 to B
      // and 5 to C. The bound on k keeps a range with a huge end from running on.
      for (auto m = std::sregex_iterator(body.begin(), body.end(), kRange); m != std::sregex_iterator(); ++m)
        for (unsigned c = hex((*m)[1].str()), to = hex((*m)[2].str()), k = 0; c <= to && k < 65536; ++c, ++k)
          out.chars[c] = first((*m)[3].str()) + static_cast<char32_t>(k);
    }
  }
  return out;
}

// U+00E9, for example, takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The smallest visible text of a page's content and of the forms it draws:
// each text run's font size through its text and drawing matrices, across
// (with the horizontal scaling) and up, the lesser of the two. Runs of blanks
// alone show nothing and are passed over.
class LeastText : public QPDFObjectHandle::ParserCallbacks {
 public:
  // The least size and its text are references to the caller's, so the parsers made for nested
  // forms lower the same minimum. They must outlive the parse, and a size of 0 stands for no text
  // seen yet.
  LeastText(QPDFObjectHandle resources, Matrix ctm, double& least, std::string& text)
      : resources_(resources), ctm_(ctm), least_(least), text_(text) {}

  // In a content stream the operands come before their operator, so they are gathered until one
  // arrives and dropped once it is handled, whether or not it is one known here.
  void handleObject(QPDFObjectHandle obj, size_t, size_t) override {
    if (!obj.isOperator()) {
      operands_.push_back(obj);
      return;
    }
    const std::string op = obj.getOperatorValue();
    if (op == "q") {
      // Font, size and horizontal scaling belong to the graphics state that q saves, along with
      // the matrix. The text matrix does not; BT resets it.
      saved_.push_back({ctm_, font_, size_, scale_});
    } else if (op == "Q") {
      if (!saved_.empty()) {
        ctm_ = saved_.back().ctm;
        font_ = saved_.back().font;
        size_ = saved_.back().size;
        scale_ = saved_.back().scale;
        saved_.pop_back();
      }
    } else if (op == "cm") {
      // The new matrix applies before the one in force, so it goes on the left.
      ctm_ = times(matrixOf(operands_), ctm_);
    } else if (op == "BT") {
      tm_ = {};
    } else if (op == "Tm") {
      // The operators that just move to another line or place are not followed: they change e and
      // f, while the size is taken from a to d.
      tm_ = matrixOf(operands_);
    } else if (op == "Tz" && !operands_.empty()) {
      scale_ = operands_.back().getNumericValue() / 100;
    } else if (op == "Tf" && operands_.size() >= 2) {
      size_ = operands_.back().getNumericValue();
      font_ = operands_[operands_.size() - 2].isName() ? operands_[operands_.size() - 2].getName() : "";
    } else if (op == "Tj" || op == "'" || op == "\"" || op == "TJ") {
      shown();
    } else if (op == "Do" && !operands_.empty() && operands_.back().isName()) {
      form(operands_.back().getName());
    }
    operands_.clear();
  }
  void handleEOF() override {}

 private:
  struct State {
    Matrix ctm;
    std::string font;
    double size = 0, scale = 1;
  };

  // Decoded once per font name. The name is enough as a key because a parser keeps one set of
  // resources; a nested form gets a parser and a cache of its own. A font that is not found is
  // kept as an empty map, whose codes all count as ink.
  const FontCodes& codes() {
    auto it = fonts_.find(font_);
    if (it == fonts_.end()) {
      QPDFObjectHandle fonts = resources_.isDictionary() ? resources_.getKey("/Font") : QPDFObjectHandle();
      it = fonts_.emplace(font_, fontCodes(fonts.isDictionary() ? fonts.getKey(font_) : QPDFObjectHandle())).first;
    }
    return it->second;
  }

  void shown() {
    std::string bytes;
    // TJ takes an array that mixes strings with spacing numbers, and the double quote operator
    // puts two numbers before its string; the strings alone are joined.
    for (QPDFObjectHandle o : operands_) {
      if (o.isString()) bytes += o.getStringValue();
      if (o.isArray())
        for (QPDFObjectHandle item : o.getArrayAsVector())
          if (item.isString()) bytes += item.getStringValue();
    }
    const FontCodes& f = codes();
    std::string visible;
    // Steps by whole codes, so an odd byte left at the end of two-byte text is dropped and not
    // read past.
    for (std::size_t i = 0; i + f.bytes <= bytes.size(); i += f.bytes) {
      unsigned code = static_cast<unsigned char>(bytes[i]);
      if (f.bytes == 2) code = code << 8 | static_cast<unsigned char>(bytes[i + 1]);
      const auto c = f.chars.find(code);
      // Without a map a code counts as ink.
      const char32_t ch = c == f.chars.end() ? U'?' : c->second;
      if (ch != U' ' && ch != U'\u00A0' && ch != U'\t' && ch != U'\n' && ch != U'\r' && ch != 0) visible += utf8(ch);
    }
    if (visible.empty()) return;
    const Matrix m = times(tm_, ctm_);
    // The hypotenuses are the lengths of the unit steps across and up after both matrices, so
    // turned text measures the same as upright text. At size 10 with Tz 50 and no other scaling,
    // across is 5 and up is 10, and the run counts as 5.
    const double across = std::abs(size_) * scale_ * std::hypot(m.a, m.b);
    const double up = std::abs(size_) * std::hypot(m.c, m.d);
    const double drawn = std::min(across, up);
    if (least_ == 0 || drawn < least_) {
      least_ = drawn;
      text_ = visible;
    }
  }

  void form(const std::string& name) {
    std::optional<DrawnForm> f = drawnForm(resources_, name, ctm_, depth_);
    if (!f) return;
    // The nested parser has its own state stack and matrices, so nothing the form changes reaches
    // the content after it; the depth is handed on for drawnForm to stop at.
    LeastText inner(f->resources, f->ctm, least_, text_);
    inner.depth_ = depth_ + 1;
    f->stream.parseAsContents(&inner);
  }

  QPDFObjectHandle resources_;
  Matrix ctm_, tm_;
  std::string font_;
  double size_ = 0, scale_ = 1;
  std::vector<State> saved_;
  std::vector<QPDFObjectHandle> operands_;
  std::map<std::string, FontCodes> fonts_;
  double& least_;
  std::string& text_;
  int depth_ = 0;
};

// ---- boxes the page cuts, read from its content

struct Area {
  // In points of the page's own space, where y grows upward, so top is the larger value.
  double left = 0, bottom = 0, right = 0, top = 0;
};

Area around(const Area& a, double x, double y) {
  return {std::min(a.left, x), std::min(a.bottom, y), std::max(a.right, x), std::max(a.top, y)};
}

// The boxes the sheet draws (stroked rectangles: a value's box, a line
// label's frame) that run past the clip in force where they are drawn: the
// cell that holds them, the frame, the sheet. Chromium draws what a clip
// cuts whole and lets the clip cut it; a box wholly outside is not drawn.
class CutBoxes : public QPDFObjectHandle::ParserCallbacks {
 public:
  // Without a clip there is nothing to be cut by, so boxes stroked before the first clip is set
  // are not tested.
  CutBoxes(QPDFObjectHandle resources, Matrix ctm, std::optional<Area> clip, std::vector<Area>& cut)
      : resources_(resources), ctm_(ctm), clip_(clip), cut_(cut) {}

  void handleObject(QPDFObjectHandle obj, size_t, size_t) override {
    if (!obj.isOperator()) {
      operands_.push_back(obj);
      return;
    }
    const std::string op = obj.getOperatorValue();
    // Counts back from the last operand: for "x y w h re", number(4) is x and number(1) is h.
    auto number = [&](std::size_t i) { return operands_[operands_.size() - i].getNumericValue(); };
    if (op == "q") {
      saved_.push_back({ctm_, clip_});
    } else if (op == "Q") {
      if (!saved_.empty()) {
        ctm_ = saved_.back().first;
        clip_ = saved_.back().second;
        saved_.pop_back();
      }
    } else if (op == "cm") {
      ctm_ = times(matrixOf(operands_), ctm_);
    } else if (op == "re" && operands_.size() >= 4) {
      const double x = number(4), y = number(3), w = number(2), h = number(1);
      Area r;
      bool first = true;
      // All four corners are mapped because the matrix may flip or turn the rectangle and its
      // width or height may be negative; two opposite corners would not do for a turned one.
      const std::initializer_list<std::pair<double, double>> corners = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
      for (const auto& [px, py] : corners) {
        const double sx = ctm_.a * px + ctm_.c * py + ctm_.e, sy = ctm_.b * px + ctm_.d * py + ctm_.f;
        r = first ? Area{sx, sy, sx, sy} : around(r, sx, sy);
        first = false;
        path_ = path_ ? around(*path_, sx, sy) : Area{sx, sy, sx, sy};
      }
      rects_.push_back(r);
    } else if ((op == "m" || op == "l") && operands_.size() >= 2) {
      point(number(2), number(1));
      // A path with lines or curves in it is not taken for a box, so its rectangles are not
      // tested; its points still count toward the clip it may set.
      curved_ = true;
    } else if ((op == "c" && operands_.size() >= 6) || ((op == "v" || op == "y") && operands_.size() >= 4)) {
      // Takes the points in pairs from the front: for c these are operands 6 and 5, 4 and 3, 2 and
      // 1. A curve stays within the hull of its end and control points, so the area around them
      // holds it.
      for (std::size_t k = op == "c" ? 6 : 4; k >= 2; k -= 2) point(number(k), number(k - 1));
      curved_ = true;
    } else if (op == "W" || op == "W*") {
      // W just marks the path. The clip changes with the painting operator that ends the path,
      // often n, which draws nothing.
      clipping_ = true;
    } else if (op == "n" || op == "f" || op == "F" || op == "f*" || op == "B" || op == "B*" || op == "b" ||
               op == "b*" || op == "S" || op == "s") {
      // The test comes before the clip is narrowed, since a path is painted under the old clip
      // even when it also sets a new one.
      if ((op == "S" || op == "s") && !curved_ && clip_)
        for (const Area& r : rects_)
          if (r.left < clip_->left - kSlack || r.right > clip_->right + kSlack || r.bottom < clip_->bottom - kSlack ||
              r.top > clip_->top + kSlack)
            cut_.push_back(r);
      if (clipping_ && path_) {
        const Area& p = *path_;
        // A new clip can only narrow the old one, so the two areas are intersected. The clip is
        // kept as an upright rectangle: for any other shape, the area around it.
        clip_ = clip_ ? Area{std::max(clip_->left, p.left), std::max(clip_->bottom, p.bottom),
                             std::min(clip_->right, p.right), std::min(clip_->top, p.top)}
                      : p;
      }
      clipping_ = curved_ = false;
      path_.reset();
      rects_.clear();
    } else if (op == "Do" && !operands_.empty() && operands_.back().isName()) {
      form(operands_.back().getName());
    }
    operands_.clear();
  }
  void handleEOF() override {}

 private:
  // A stroke is drawn about its path: half a point either way is the box's own.
  static constexpr double kSlack = 0.5;

  void point(double x, double y) {
    const double sx = ctm_.a * x + ctm_.c * y + ctm_.e, sy = ctm_.b * x + ctm_.d * y + ctm_.f;
    path_ = path_ ? around(*path_, sx, sy) : Area{sx, sy, sx, sy};
  }

  void form(const std::string& name) {
    std::optional<DrawnForm> f = drawnForm(resources_, name, ctm_, depth_);
    if (!f) return;
    // The form starts under the clip in force where it is drawn, so a box inside it is tested
    // against the cell outside; a clip set within the form ends with it.
    CutBoxes inner(f->resources, f->ctm, clip_, cut_);
    inner.depth_ = depth_ + 1;
    f->stream.parseAsContents(&inner);
  }

  QPDFObjectHandle resources_;
  Matrix ctm_;
  std::optional<Area> clip_;
  std::vector<std::pair<Matrix, std::optional<Area>>> saved_;
  std::vector<QPDFObjectHandle> operands_;
  std::optional<Area> path_;
  std::vector<Area> rects_;
  bool curved_ = false, clipping_ = false;
  std::vector<Area>& cut_;
  int depth_ = 0;
};

std::string points(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Adds to sheets that must already exist, one for each page in page order; pages beyond the list
// are left out.
void readContents(const std::string& pdf, std::vector<Sheet>& sheets) {
  QPDF doc;
  doc.processFile(pdf.c_str());
  std::size_t i = 0;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(doc).getAllPages()) {
    if (i >= sheets.size()) break;
    Sheet& s = sheets[i++];
    // Resources may sit higher in the page tree, and getAttribute follows that inheritance where a
    // plain key lookup on the page would not.
    LeastText least(page.getAttribute("/Resources", false), {}, s.leastSize, s.leastText);
    page.parseContents(&least);
    std::vector<Area> cut;
    CutBoxes boxes(page.getAttribute("/Resources", false), {}, std::nullopt, cut);
    page.parseContents(&boxes);
    // Points from the sheet's top, as the words read.
    const double height = page.getMediaBox().getArrayAsRectangle().ury;
    // PDF measures up from the bottom, the words down from the top: on a page 792 points high, a
    // box with its top at 700 is reported from 92.0 down.
    for (const Area& a : cut)
      s.cutBoxes.push_back(points(a.left) + "-" + points(a.right) + " pt across, " + points(height - a.top) + "-" +
                           points(height - a.bottom) + " pt down");
  }
}

}  // namespace

// The order is fixed: the words create the sheets, then the contents and the pictures are attached
// by index. If pdftotext gives nothing, the list is empty and the later steps have nothing to
// fill.
std::vector<Sheet> readSheets(const std::string& pdf) {
  std::vector<Sheet> sheets;
  const std::string html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QString::fromStdString(pdf),
                                                              QStringLiteral("-")});
  static const std::regex kItem(
      R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), kItem); it != std::sregex_iterator(); ++it) {
    // The page tag comes ahead of its words in the output, so it opens a new sheet and the words
    // that follow go to the last one. A page without words still gets its sheet.
    if ((*it)[0].str() == "<page ") {
      sheets.emplace_back();
      continue;
    }
    if (sheets.empty()) continue;
    // The captures are xMin, yMin, xMax, yMax and the text: the height is yMax less yMin, the top
    // is yMin, the left edge xMin.
    sheets.back().words.push_back({unescaped((*it)[5].str()), std::stod((*it)[4].str()) - std::stod((*it)[2].str()),
                                   std::stod((*it)[2].str()), std::stod((*it)[1].str())});
  }
  readContents(pdf, sheets);
  const std::string prefix = pdf + ".sheet";
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kSheetDpi), QStringLiteral("-gray"),
                                   QString::fromStdString(pdf), QString::fromStdString(prefix)});
  std::vector<fs::path> images;
  const fs::path folder = fs::path(pdf).parent_path();
  const std::string stem = fs::path(prefix).filename().string() + "-";
  for (const fs::directory_entry& f : fs::directory_iterator(folder))
    if (f.path().filename().string().starts_with(stem) && f.path().extension() == ".pgm") images.push_back(f.path());
  // A directory lists its files in no set order. Sorting by name gives page order because pdftoppm
  // pads its numbers to one width, so 02 comes before 10.
  std::sort(images.begin(), images.end());
  // A mismatch fails the test but does not stop it, so the loop below is bounded by both lists.
  EXPECT_EQ(images.size(), sheets.size()) << pdf;
  for (std::size_t i = 0; i < images.size() && i < sheets.size(); ++i)
    sheets[i].image = QImage(QString::fromStdString(images[i].string())).convertToFormat(QImage::Format_Grayscale8);
  return sheets;
}

// Whether the words hold `phrase` whole: its words in a row.
bool holds(const std::vector<Word>& words, const std::string& phrase) {
  std::vector<std::string> want;
  std::istringstream in(phrase);
  for (std::string w; in >> w;) want.push_back(w);
  // Compares whole words, case and punctuation included. A phrase without words is found at once,
  // even in an empty list.
  for (std::size_t i = 0; i + want.size() <= words.size(); ++i) {
    std::size_t k = 0;
    while (k < want.size() && words[i + k].text == want[k]) ++k;
    if (k == want.size()) return true;
  }
  return false;
}

// Gives the "3/8" of a "Page 3/8". The two must be neighbours in the word list and the number must
// fill its word, so "3/8," does not count.
std::vector<std::string> pageNumbersOf(const Sheet& s) {
  static const std::regex kNumber("[0-9]+/[0-9]+");
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 1 < s.words.size(); ++i)
    if (s.words[i].text == "Page" && std::regex_match(s.words[i + 1].text, kNumber)) out.push_back(s.words[i + 1].text);
  return out;
}

int pageNumbers(const Sheet& s) { return static_cast<int>(pageNumbersOf(s).size()); }

namespace {

// The words of the sheet's last lines: its footer.
std::vector<const Word*> footerOf(const Sheet& s) {
  // Tops grow downward, so the largest is the lowest line; words that start less than 20 points
  // above it count as footer too.
  double bottom = 0;
  for (const Word& w : s.words) bottom = std::max(bottom, w.top);
  std::vector<const Word*> out;
  for (const Word& w : s.words)
    if (w.top > bottom - 20) out.push_back(&w);
  return out;
}

std::string sheetNo(std::size_t i) { return "sheet " + std::to_string(i + 1); }

}  // namespace

// Looks in the footer alone, so the same word in the body of a form does not make the sheet a
// continuation.
bool continues(const Sheet& s) {
  const std::vector<const Word*> foot = footerOf(s);
  return std::any_of(foot.begin(), foot.end(), [](const Word* w) { return w->text == "(continued)"; });
}

std::string numberingFault(const std::vector<Sheet>& sheets, int pages, bool blankEnds) {
  // The blank first and last pages are left out of the total: 6 pages with blank ends are numbered
  // 1/4 to 4/4.
  const int count = blankEnds ? pages - 2 : pages;
  const auto number = [count](int page) { return std::to_string(page) + "/" + std::to_string(count); };
  std::size_t i = 0;
  // A page printed without a number, from sheet i on.
  const auto blankPage = [&](const std::string& which) -> std::string {
    if (i >= sheets.size() || pageNumbers(sheets[i]) != 0) return "no " + which + " page without a number";
    if (continues(sheets[i])) return sheetNo(i) + ": the " + which + " page's first sheet says it continues";
    // A page may run over several sheets, and those after the first must say so. An unnumbered
    // sheet that does not is reported here and not taken for another page.
    for (++i; i < sheets.size() && pageNumbers(sheets[i]) == 0; ++i)
      if (!continues(sheets[i])) return sheetNo(i) + ": goes on with the " + which + " page without saying so";
    return {};
  };
  if (blankEnds)
    if (std::string f = blankPage("first"); !f.empty()) return f;
  int page = 0;
  // Sheets reading 1/4, 2/4, 2/4 (continued), 3/4, 4/4 pass: the continued one must repeat the
  // number before it and does not advance the count. The walk stops at the first sheet without
  // exactly one number, and the count is checked after that.
  for (; i < sheets.size() && pageNumbers(sheets[i]) == 1; ++i) {
    const std::string n = pageNumbersOf(sheets[i])[0];
    if (continues(sheets[i])) {
      if (page == 0 || n != number(page))
        return sheetNo(i) + " reads Page " + n + " (continued) after Page " + number(page);
      continue;
    }
    ++page;
    if (n != number(page)) return sheetNo(i) + " reads Page " + n + " where Page " + number(page) + " is due";
  }
  if (page != count) return std::to_string(page) + " numbered pages where " + std::to_string(count) + " are due";
  if (blankEnds)
    if (std::string f = blankPage("last"); !f.empty()) return f;
  // Whatever is left over here belongs to no page that was due, so the first such sheet is named.
  if (i != sheets.size()) return sheetNo(i) + ": " + std::to_string(pageNumbers(sheets[i])) + " page numbers";
  return {};
}

// Returns the index just past the copy that starts at `at`. It moves on by at least one sheet
// while there are any, so a caller stepping from copy to copy comes to an end.
std::size_t sheetsOfCopy(const std::vector<Sheet>& sheets, std::size_t at, bool blankEnds) {
  std::size_t i = at;
  const auto unnumbered = [&] { return i < sheets.size() && pageNumbers(sheets[i]) == 0; };
  // The first sheet is taken whatever it shows, then the unnumbered ones after it.
  if (blankEnds && i < sheets.size())
    for (++i; unnumbered();) ++i;
  int page = 0, count = 0;
  std::string last;
  for (; i < sheets.size(); ++i) {
    const std::vector<std::string> n = pageNumbersOf(sheets[i]);
    if (n.size() != 1) break;
    const auto slash = n[0].find('/');
    const int p = std::stoi(n[0].substr(0, slash)), t = std::stoi(n[0].substr(slash + 1));
    // The copy's first numbered sheet is its own whatever it reads.
    if (page > 0 && (continues(sheets[i]) ? n[0] != last : p != page + 1 || t != count)) break;
    if (page == 0 || !continues(sheets[i])) ++page;
    count = t;
    last = n[0];
  }
  if (blankEnds && i < sheets.size() && pageNumbers(sheets[i]) == 0)
    for (++i; unnumbered() && continues(sheets[i]);) ++i;
  return i == at && at < sheets.size() ? at + 1 : i;
}

namespace {

std::string lowered(std::string w) {
  // The parameter is an unsigned char because std::tolower is undefined for the negative values a
  // plain char can hold.
  std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return w;
}

std::string withoutColon(std::string w) {
  if (!w.empty() && w.back() == ':') w.pop_back();
  return w;
}

// The words that start a period's date: "from:", and "to:" or "ends:",
// after "period", or a label's own "From:" and "To:" (neither "the period to
// earn" nor "changed to:" is a date).
enum class PeriodWord { None, From, To };
PeriodWord periodWord(const std::vector<Word>& words, std::size_t i) {
  const std::string& w = words[i].text;
  if (w != "from:" && w != "to:" && w != "ends:" && w != "From:" && w != "To:") return PeriodWord::None;
  // The small-letter words need "period" before them, so "period ends:" gives a to-date and
  // "changed to:" gives none; a capital "From:" or "To:" stands by itself.
  const bool afterPeriod = i > 0 && lowered(words[i - 1].text) == "period";
  if (!afterPeriod && w != "From:" && w != "To:") return PeriodWord::None;
  return lowered(w) == "from:" ? PeriodWord::From : PeriodWord::To;
}

const std::string kEllipsis = "\u2026";

}  // namespace

std::vector<std::string> readingFaults(const Sheet& s, const std::set<std::string>& fieldNames) {
  std::vector<std::string> out;
  for (const Word& w : s.words) {
    const std::string bare = withoutColon(w.text);
    // A field may be named with an ordinary word that a label also uses, so a match counts just
    // when the name has a digit or an underscore in it.
    if (fieldNames.count(bare) && bare.find_first_of("0123456789_") != std::string::npos)
      out.push_back("a field name for a label: " + bare);
    if (w.text.ends_with(kEllipsis)) out.push_back("a label cut: " + w.text);
  }
  // The period words by rows, top down: each row with a to-date comes after
  // a row with a from-date below the last to-date's row, and holds none.
  std::vector<std::pair<const Word*, PeriodWord>> dates;
  for (std::size_t i = 0; i < s.words.size(); ++i)
    if (const PeriodWord p = periodWord(s.words, i); p != PeriodWord::None) dates.push_back({&s.words[i], p});
  std::sort(dates.begin(), dates.end(), [](const auto& x, const auto& y) { return x.first->top < y.first->top; });
  bool fromAbove = false;
  for (std::size_t i = 0; i < dates.size();) {
    bool from = false, to = false;
    const double rowTop = dates[i].first->top;
    std::string row;
    // Words whose tops lie less than 2 points below the row's first are one row, which allows for
    // small differences in their boxes.
    for (; i < dates.size() && dates[i].first->top < rowTop + 2; ++i) {
      (dates[i].second == PeriodWord::From ? from : to) = true;
      row += (row.empty() ? "" : " ") + dates[i].first->text;
    }
    if (to && from) {
      out.push_back("a period's from-date and to-date on one row: " + row);
    } else if (to && !fromAbove) {
      out.push_back("a period's to-date above its from-date: " + row);
    }
    // A to-date uses up the from-date above it: with from at 100, to at 120 and to at 140, the
    // last is reported because the row at 120 had no from-date.
    fromAbove = from;
  }
  return out;
}

// What is wrong with a sheet as paper; nothing for a good one. `numbered`:
// it carries a page number and the footer's notice.
std::vector<std::string> faultsOf(const Sheet& s, bool numbered) {
  std::vector<std::string> out;
  const QRect ink = inkOf(s.image);
  // Returned alone, since the border and width tests have no ink to measure.
  if (ink.isNull()) return {"a blank sheet"};
  // A quarter inch of border, a pixel for the rendering's rounding.
  const int border = kSheetDpi / 4 - 1;
  // QRect's right and bottom are the last pixels inside it, hence the >= on those sides: on a
  // sheet 850 wide with a border of 24, ink at 826 is already a fault.
  if (ink.left() < border || ink.top() < border || ink.right() >= s.image.width() - border ||
      ink.bottom() >= s.image.height() - border)
    out.push_back("ink in the border");
  if (ink.width() < s.image.width() / 2) out.push_back("ink across less than half the sheet");
  for (const Word& w : s.words)
    if (w.height < kLeastWordHeight) {
      // The first small word stands for the rest, so a sheet set small throughout gives one line
      // and not hundreds.
      out.push_back("text under 6 points: " + w.text + " " + std::to_string(w.height));
      break;
    }
  // What the content draws, a text squeezed across included; a hair below
  // for the rounding of the sizes written.
  if (s.leastSize > 0 && s.leastSize < 6.0 - 0.005)
    out.push_back("text drawn under 6 points: " + s.leastText + " " + std::to_string(s.leastSize));
  for (const std::string& box : s.cutBoxes) out.push_back("a box cut by what holds it: " + box);
  if (numbered) {
    if (pageNumbers(s) != 1) out.push_back(std::to_string(pageNumbers(s)) + " page numbers");
    // Either notice will do, but its words must follow one another unbroken, so a footer that lost
    // part of its line is caught.
    if (!holds(s.words, "See the privacy notice on your return.") &&
        !holds(s.words, "Privacy Act, personal information bank number CRA PPU 005"))
      out.push_back("no whole footer");
  }
  return out;
}

namespace {
// The numbers that differ by province or page: "5005-R", "5007-A".
const std::regex kFormNumber("[0-9]{4}-[A-Z0-9]+");

// A form number in the sheet's footer, or nothing.
std::string footerNumberOf(const Sheet& s) {
  for (const Word* w : footerOf(s))
    if (std::regex_match(w->text, kFormNumber)) return w->text;
  return {};
}
}  // namespace

// The first word equal to the form's name decides: if no form number follows it, the answer is
// empty even when a later mention has one.
std::string titleNumberOf(const Sheet& s, const std::string& form) {
  for (std::size_t i = 0; i + 1 < s.words.size(); ++i)
    if (s.words[i].text == form) return std::regex_match(s.words[i + 1].text, kFormNumber) ? s.words[i + 1].text : "";
  return {};
}

// Starts from the title: without a number there it reports nothing, and with one the footer must
// show the same.
std::string numberFault(const Sheet& s, const std::string& form) {
  const std::string title = titleNumberOf(s, form);
  if (title.empty()) return {};
  const std::string footer = footerNumberOf(s);
  if (footer.empty()) return "the title band shows " + title + ", the footer no number";
  return footer == title ? std::string() : "the title band shows " + title + ", the footer " + footer;
}

// The other way round from numberFault: the footer's number is what must be matched, so a title
// without a number is a fault here, and a footer without one is not.
std::string bandFault(const Sheet& s, const std::string& form) {
  const std::string footer = footerNumberOf(s);
  if (footer.empty()) return {};
  const std::string title = titleNumberOf(s, form);
  return title == footer ? std::string()
                         : "the title band shows " + (title.empty() ? "no number" : title) + ", the footer " + footer;
}

bool bandNames(const Sheet& s, const std::string& form) {
  // Converts the picture's height to points, the unit of the words: 1100 pixels at 100 dots an
  // inch are 792 points, and a quarter of that is 198.
  const double quarter = s.image.height() * 72.0 / kSheetDpi / 4;
  return std::any_of(s.words.begin(), s.words.end(),
                     [&](const Word& w) { return w.text == form && w.top < quarter; });
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& t : v) s += (s.empty() ? "" : "; ") + t;
  return s;
}

// Spaces are left out of the value because the sheet may break it into several words. For "1
// 234.56" the words "1" and "234│56" match in turn, the bar read as a point. An empty value is not
// found on any sheet.
bool printedWhole(const std::vector<Sheet>& sheets, const std::string& value) {
  std::string target;
  for (char c : value)
    if (c != ' ') target += c;
  for (const Sheet& s : sheets) {
    // Works on a copy, so the sheet's own words keep their bars.
    std::vector<Word> words = s.words;
    for (Word& w : words)
      for (auto at = w.text.find(kDecimalBar); at != std::string::npos; at = w.text.find(kDecimalBar))
        w.text.replace(at, kDecimalBar.size(), ".");
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i].text.empty() || target.compare(0, words[i].text.size(), words[i].text) != 0) continue;
      std::size_t at = words[i].text.size();
      // Words that do not carry the value on are passed over, since text from elsewhere may stand
      // between its parts; the window of 40 words limits how far apart they can be.
      for (std::size_t j = i + 1; at < target.size() && j < words.size() && j < i + 40; ++j)
        if (target.compare(at, words[j].text.size(), words[j].text) == 0) at += words[j].text.size();
      if (at == target.size()) return true;
    }
  }
  return false;
}

// The names of the value elements of a print page's frames.
std::set<std::string> valueNames(const std::string& pageName) {
  // The page itself just holds frames; the named elements are in the files those point to. A set,
  // so a name shared by several elements or frames appears once.
  std::set<std::string> names;
  const std::string top = readText(shippedPrintDir() / (pageName + ".htm"));
  static const std::regex kFrame("<iframe src=\"([^\"]+)\"");
  static const std::regex kValue("<(input|select) [^>]*name=\"([^\"]+)\"");
  for (auto f = std::sregex_iterator(top.begin(), top.end(), kFrame); f != std::sregex_iterator(); ++f) {
    const std::string frame = readText(shippedPrintDir() / (*f)[1].str());
    for (auto v = std::sregex_iterator(frame.begin(), frame.end(), kValue); v != std::sregex_iterator(); ++v)
      names.insert((*v)[2].str());
  }
  return names;
}

// Counts the opening tags whatever attributes follow, whereas valueNames needs src to come first.
int framesOf(const std::string& pageName) {
  const std::string top = readText(shippedPrintDir() / (pageName + ".htm"));
  static const std::regex kFrame("<iframe ");
  return static_cast<int>(std::distance(std::sregex_iterator(top.begin(), top.end(), kFrame), std::sregex_iterator()));
}

}  // namespace qbl::printqt::printtest
