// pdf417scan [--dpi N] [--page N] PDF: reads back the PDF417 symbols a print
// run drew.
//
// Renders every page (or page N alone) at 300 dpi (or N, 30 to 1200: a
// scanner's resolution) and prints one line per symbol found:
//   PAGE<TAB>SEGMENT<TAB>LAST<TAB>TEXT
// PAGE counts from 1, as a PDF viewer does. SEGMENT is -1 for a plain symbol,
// else the symbol's Macro segment index; LAST is 1 on a Macro file's last
// segment, else 0. TEXT is the symbol's bytes read as Latin-1, written as
// UTF-8. Lines come page by page, and on a page from top to bottom (left to
// right on the same height). Symbols are looked for upright, as the print run
// draws them: each by the start and stop patterns that open and close its rows.
// Nothing else is written to stdout; a file that cannot be read exits 2 with a
// message on stderr.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QString>

#include <ZXing/ReadBarcode.h>

namespace {

constexpr double kDpi = 300.0;
constexpr int kMinDpi = 30, kMaxDpi = 1200;

// Qt and the PDF library would otherwise talk on stderr; the output is the
// symbol lines alone.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// A page as grey levels on white: the renderer leaves unpainted areas
// transparent, which a plain conversion would turn black.
QImage greyOnWhite(const QImage& rendered) {
  QImage argb = rendered.convertToFormat(QImage::Format_ARGB32);
  QImage grey(argb.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    uchar* out = grey.scanLine(y);
    for (int x = 0; x < argb.width(); ++x) {
      int a = qAlpha(in[x]);
      out[x] = static_cast<uchar>((qGray(in[x]) * a + 255 * (255 - a) + 127) / 255);
    }
  }
  return grey;
}

std::string latin1ToUtf8(const ZXing::ByteArray& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

struct Found {
  int top = 0;
  int left = 0;
  int segment = -1;
  bool last = false;
  std::string text;
};

// The patterns that open and close every row of a symbol: element widths in
// modules, bar first. No codeword has a bar as wide as their first.
constexpr std::array<int, 8> kStartPattern{8, 1, 1, 1, 1, 1, 1, 3};
constexpr std::array<int, 9> kStopPattern{7, 1, 1, 3, 1, 1, 1, 2, 1};

// A pattern met on one pixel row: its first and last pixel, and the module
// width its length gives.
struct Guard {
  int left = 0;
  int right = 0;
  double module = 0;
};

// The runs of one pixel row, light and dark alternating: where each starts,
// and whether the first is dark.
struct Runs {
  std::vector<int> starts;
  bool firstDark = false;
  int width = 0;
  int length(std::size_t i) const { return (i + 1 < starts.size() ? starts[i + 1] : width) - starts[i]; }
  bool dark(std::size_t i) const { return (i % 2 == 0) == firstDark; }
};

Runs runsOf(const QImage& grey, int y) {
  Runs r;
  r.width = grey.width();
  const uchar* row = grey.constScanLine(y);
  r.firstDark = row[0] < 128;
  bool dark = r.firstDark;
  r.starts.push_back(0);
  for (int x = 1; x < r.width; ++x) {
    if ((row[x] < 128) != dark) {
      dark = !dark;
      r.starts.push_back(x);
    }
  }
  return r;
}

// Every place on the row where the pattern's elements stand in its
// proportions, each within half a module and a pixel's rounding (pages come
// at any resolution, so a module is rarely a whole number of pixels).
template <std::size_t N>
std::vector<Guard> guardsOnRow(const Runs& runs, const std::array<int, N>& pattern) {
  int modules = 0;
  for (int w : pattern) modules += w;
  std::vector<Guard> out;
  for (std::size_t i = 0; i + N <= runs.starts.size(); ++i) {
    if (!runs.dark(i)) continue;
    const int left = runs.starts[i];
    const int right = (i + N < runs.starts.size() ? runs.starts[i + N] : runs.width) - 1;
    const double module = double(right - left + 1) / modules;
    const double slack = 0.5 * module + 0.75;
    bool fits = true;
    for (std::size_t e = 0; e < N && fits; ++e) fits = std::abs(runs.length(i + e) - pattern[e] * module) <= slack;
    if (fits) out.push_back({left, right, module});
  }
  return out;
}

// A pattern met row after row at the same place: one edge of a symbol.
struct Column {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int rows = 0;  // pixel rows it was met on
  double moduleSum = 0;
  double module() const { return moduleSum / rows; }
  int height() const { return bottom - top + 1; }
  bool overlaps(const Column& o) const {
    const int shared = std::min(bottom, o.bottom) - std::max(top, o.top) + 1;
    return shared * 2 >= std::min(height(), o.height());
  }
};

// Guards stacked into columns: a guard joins the column it continues (the
// same place, met again within a few rows), else starts one. A symbol's
// column is met on most of its rows and is about three rows of three modules
// high at least (less a module for the pixels' rounding); a chance likeness in
// text is neither.
std::vector<Column> columnsOf(const std::vector<std::vector<Guard>>& guardsByRow) {
  std::vector<Column> all;
  std::vector<std::size_t> open;
  for (int y = 0; y < static_cast<int>(guardsByRow.size()); ++y) {
    for (const Guard& g : guardsByRow[y]) {
      const double near = std::max(2.0, g.module);
      const int gap = 2 + static_cast<int>(2 * g.module);
      auto joined = std::find_if(open.begin(), open.end(), [&](std::size_t c) {
        const Column& col = all[c];
        return col.bottom >= y - gap && std::abs(col.left - g.left) <= near && std::abs(col.right - g.right) <= near;
      });
      if (joined == open.end()) {
        all.push_back({g.left, g.right, y, y, 1, g.module});
        open.push_back(all.size() - 1);
      } else {
        Column& col = all[*joined];
        col.left = std::min(col.left, g.left);
        col.right = std::max(col.right, g.right);
        col.bottom = y;
        ++col.rows;
        col.moduleSum += g.module;
      }
    }
    std::erase_if(open, [&](std::size_t c) { return all[c].bottom < y - 4 - static_cast<int>(2 * all[c].module()); });
  }
  std::vector<Column> kept;
  for (const Column& c : all)
    if (c.rows * 2 >= c.height() && c.height() >= 8 * c.module()) kept.push_back(c);
  return kept;
}

// The area of each symbol on the page: from a start column to the first stop
// column right of it on the same rows. A column whose partner was not met
// reaches to the next symbol's edge, or the page's.
std::vector<QRect> symbolAreas(const QImage& grey) {
  std::vector<std::vector<Guard>> starts(grey.height()), stops(grey.height());
  for (int y = 0; y < grey.height(); ++y) {
    const Runs runs = runsOf(grey, y);
    starts[y] = guardsOnRow(runs, kStartPattern);
    stops[y] = guardsOnRow(runs, kStopPattern);
  }
  const std::vector<Column> left = columnsOf(starts), right = columnsOf(stops);
  std::vector<QRect> areas;
  std::vector<bool> paired(right.size(), false);
  for (const Column& s : left) {
    int end = grey.width() - 1;
    for (const Column& t : left)
      if (t.left > s.right && t.overlaps(s)) end = std::min(end, t.left - 1);
    const Column* partner = nullptr;
    std::size_t partnerAt = 0;
    for (std::size_t i = 0; i < right.size(); ++i) {
      const Column& t = right[i];
      if (t.left > s.right && t.right <= end && t.overlaps(s) && (!partner || t.left < partner->left)) {
        partner = &t;
        partnerAt = i;
      }
    }
    if (partner) paired[partnerAt] = true;
    const int top = partner ? std::min(s.top, partner->top) : s.top;
    const int bottom = partner ? std::max(s.bottom, partner->bottom) : s.bottom;
    areas.push_back(QRect(QPoint(s.left, top), QPoint(partner ? partner->right : end, bottom)));
  }
  for (std::size_t i = 0; i < right.size(); ++i) {
    if (paired[i]) continue;
    const Column& t = right[i];
    int begin = 0;
    for (const Column& o : right)
      if (o.right < t.left && o.overlaps(t)) begin = std::max(begin, o.right + 1);
    areas.push_back(QRect(QPoint(begin, t.top), QPoint(t.right, t.bottom)));
  }
  return areas;
}

// One symbol's area read alone, with a blank margin round it: the decoder's
// search of a whole page can take the form's boxes and labels for a symbol's
// start and pass the symbol by, or stop at one of a pair side by side.
std::vector<Found> readArea(const QImage& grey, const QRect& area) {
  const int pad = 32;
  const QRect inside = area.adjusted(-2, -2, 2, 2).intersected(grey.rect());
  QImage framed(inside.width() + 2 * pad, inside.height() + 2 * pad, QImage::Format_Grayscale8);
  framed.fill(255);
  for (int y = 0; y < inside.height(); ++y)
    std::copy_n(grey.constScanLine(inside.top() + y) + inside.left(), inside.width(), framed.scanLine(pad + y) + pad);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::PDF417).setTryHarder(true);
  const ZXing::ImageView view(framed.constBits(), framed.width(), framed.height(), ZXing::ImageFormat::Lum,
                              static_cast<int>(framed.bytesPerLine()));
  std::vector<Found> found;
  for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints)) {
    if (!r.isValid()) continue;
    const ZXing::Position& p = r.position();
    Found f;
    f.top = inside.top() - pad + std::min({p.topLeft().y, p.topRight().y, p.bottomLeft().y, p.bottomRight().y});
    f.left = inside.left() - pad + std::min({p.topLeft().x, p.topRight().x, p.bottomLeft().x, p.bottomRight().x});
    if (r.isPartOfSequence()) {
      f.segment = r.sequenceIndex();
      f.last = r.isLastInSequence();
    }
    f.text = latin1ToUtf8(r.bytes());
    found.push_back(std::move(f));
  }
  return found;
}

// Every symbol of the page, each read from its own area; one read from two
// areas counts once.
std::vector<Found> scanPage(const QImage& grey) {
  std::vector<Found> found;
  for (const QRect& area : symbolAreas(grey)) {
    for (Found f : readArea(grey, area)) {
      const bool known = std::any_of(found.begin(), found.end(), [&](const Found& g) {
        return g.segment == f.segment && g.last == f.last && g.text == f.text && std::abs(g.top - f.top) < 16 &&
               std::abs(g.left - f.left) < 16;
      });
      if (!known) found.push_back(std::move(f));
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  return found;
}

QString loadError(QPdfDocument::Error e) {
  switch (e) {
    case QPdfDocument::Error::FileNotFound: return "file not found";
    case QPdfDocument::Error::InvalidFileFormat: return "not a PDF file";
    case QPdfDocument::Error::IncorrectPassword: return "the file is password-protected";
    case QPdfDocument::Error::UnsupportedSecurityScheme: return "unsupported security scheme";
    case QPdfDocument::Error::DataNotYetAvailable: return "data not available";
    default: return "cannot be read";
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  qInstallMessageHandler(quiet);
  QCoreApplication app(argc, argv);
  double dpi = kDpi;
  int onlyPage = 0;
  int at = 1;
  for (; at + 1 < argc; at += 2) {
    const std::string option = argv[at];
    if (option != "--dpi" && option != "--page") break;
    bool ok = false;
    const int n = QString::fromLocal8Bit(argv[at + 1]).toInt(&ok);
    if (option == "--dpi") {
      if (!ok || n < kMinDpi || n > kMaxDpi) {
        std::fprintf(stderr, "pdf417scan: --dpi takes a whole number from %d to %d\n", kMinDpi, kMaxDpi);
        return 2;
      }
      dpi = n;
    } else {
      if (!ok || n < 1) {
        std::fputs("pdf417scan: --page takes a page number from 1\n", stderr);
        return 2;
      }
      onlyPage = n;
    }
  }
  if (argc != at + 1) {
    std::fputs("usage: pdf417scan [--dpi N] [--page N] PDF\n", stderr);
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[at]);
  QPdfDocument doc;
  QPdfDocument::Error err = doc.load(path);
  if (err == QPdfDocument::Error::None && doc.pageCount() < 0) err = QPdfDocument::Error::Unknown;
  if (err != QPdfDocument::Error::None) {
    std::fprintf(stderr, "pdf417scan: %s: %s\n", argv[at], qPrintable(loadError(err)));
    return 2;
  }
  for (int page = 0; page < doc.pageCount(); ++page) {
    if (onlyPage > 0 && page + 1 != onlyPage) continue;
    QSizeF points = doc.pagePointSize(page);
    QSize pixels(qRound(points.width() * dpi / 72.0), qRound(points.height() * dpi / 72.0));
    // Paths drawn without smoothing, as ink reaches a scanner: a symbol's
    // rectangles keep their edges at any resolution.
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::PathAliased);
    QImage rendered = doc.render(page, pixels, options);
    if (rendered.isNull()) {
      std::fprintf(stderr, "pdf417scan: %s: page %d cannot be rendered\n", argv[at], page + 1);
      return 2;
    }
    for (const Found& f : scanPage(greyOnWhite(rendered))) {
      // Written whole: a text may hold any byte, a zero byte too.
      std::string line = std::to_string(page + 1) + '\t' + std::to_string(f.segment) + '\t' +
                         (f.last ? "1" : "0") + '\t' + f.text + '\n';
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 2;
}
