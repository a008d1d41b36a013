// pdf417scan [--dpi N] [--page N] PDF: reads back the PDF417 symbols a print
// run drew.
//
// Renders every page (or page N alone) at 300 dpi (or N, 30 to 1200: a
// scanner's resolution) and prints one line per symbol found:
//   PAGE<TAB>SEGMENT<TAB>LAST<TAB>TEXT
// PAGE counts from 1, as a PDF viewer does. SEGMENT is -1 for a plain symbol,
// else the symbol's Macro segment index; LAST is 1 on a Macro file's last
// segment, else 0. TEXT is the symbol's bytes read as Latin-1, written as
// UTF-8. Lines come page by page, and on a page from top to bottom.
// Nothing else is written to stdout; a file that cannot be read exits 2 with a
// message on stderr.
#include <algorithm>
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

// The decoder's search of a page skips a symbol lying beside and above one it
// found, so the page is read again with every symbol found painted out, until
// a reading finds nothing new.
std::vector<Found> scanArea(QImage grey) {
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::PDF417).setTryHarder(true);
  std::vector<Found> found;
  for (int pass = 0; pass < 64; ++pass) {
    ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                          static_cast<int>(grey.bytesPerLine()));
    std::size_t before = found.size();
    std::vector<QRect> areas;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints)) {
      if (!r.isValid()) continue;
      const ZXing::Position& p = r.position();
      int top = std::min({p.topLeft().y, p.topRight().y, p.bottomLeft().y, p.bottomRight().y});
      int bottom = std::max({p.topLeft().y, p.topRight().y, p.bottomLeft().y, p.bottomRight().y});
      int left = std::min({p.topLeft().x, p.topRight().x, p.bottomLeft().x, p.bottomRight().x});
      int right = std::max({p.topLeft().x, p.topRight().x, p.bottomLeft().x, p.bottomRight().x});
      areas.push_back(QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-8, -8, 8, 8));
      Found f;
      f.top = top;
      f.left = left;
      if (r.isPartOfSequence()) {
        f.segment = r.sequenceIndex();
        f.last = r.isLastInSequence();
      }
      f.text = latin1ToUtf8(r.bytes());
      found.push_back(std::move(f));
    }
    if (found.size() == before) break;
    for (const QRect& a : areas) {
      QRect area = a.intersected(grey.rect());
      for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(grey.scanLine(y) + area.left(), area.width(), uchar(255));
    }
  }
  return found;
}

// The whole page, then bands of it across and strips of it down: the
// decoder's search can take the form's boxes and labels above or beside a
// symbol for its start and miss the symbol, which it finds in a part of the
// page without them, as a scanner that looks for the symbol's area does. A
// symbol found twice counts once.
std::vector<Found> scanPage(const QImage& grey) {
  std::vector<Found> found = scanArea(grey);
  auto scanPart = [&](const QRect& part) {
    for (Found f : scanArea(grey.copy(part))) {
      f.top += part.top();
      f.left += part.left();
      const bool known = std::any_of(found.begin(), found.end(), [&](const Found& g) {
        return g.segment == f.segment && g.last == f.last && g.text == f.text;
      });
      if (!known) found.push_back(std::move(f));
    }
  };
  const int band = std::max(1, grey.height() / 3), step = std::max(1, band / 2);
  for (int top = 0; top < grey.height(); top += step) {
    const int height = std::min(band, grey.height() - top);
    scanPart(QRect(0, top, grey.width(), height));
    if (top + height >= grey.height()) break;
  }
  const int strip = std::max(1, grey.width() / 2), across = std::max(1, strip / 2);
  for (int left = 0; left < grey.width(); left += across) {
    const int width = std::min(strip, grey.width() - left);
    scanPart(QRect(left, 0, width, grey.height()));
    if (left + width >= grey.width()) break;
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
