// pdf417scan PDF: reads back the PDF417 symbols a print run drew.
//
// Renders every page at 300 dpi and prints one line per symbol found:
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
#include <QString>

#include <ZXing/ReadBarcode.h>

namespace {

constexpr double kDpi = 300.0;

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
std::vector<Found> scanPage(QImage grey) {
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
  if (argc != 2) {
    std::fputs("usage: pdf417scan PDF\n", stderr);
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  QPdfDocument doc;
  QPdfDocument::Error err = doc.load(path);
  if (err == QPdfDocument::Error::None && doc.pageCount() < 0) err = QPdfDocument::Error::Unknown;
  if (err != QPdfDocument::Error::None) {
    std::fprintf(stderr, "pdf417scan: %s: %s\n", argv[1], qPrintable(loadError(err)));
    return 2;
  }
  for (int page = 0; page < doc.pageCount(); ++page) {
    QSizeF points = doc.pagePointSize(page);
    QSize pixels(qRound(points.width() * kDpi / 72.0), qRound(points.height() * kDpi / 72.0));
    QImage rendered = doc.render(page, pixels);
    if (rendered.isNull()) {
      std::fprintf(stderr, "pdf417scan: %s: page %d cannot be rendered\n", argv[1], page + 1);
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
