// Symbols drawn as the print page draws them and read back by an independent
// decoder (zxing-cpp).
#pragma once

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <string>
#include <vector>

#include "print/pdf417.h"

namespace qbl::print::test {

struct Scan {
  bool ok = false;
  std::string bytes;
  int index = -1;
  int size = -1;
  std::string id;
  bool last = false;
};

// Paints the page's rectangles in call order on a white canvas (3 pixels a
// unit, room around the symbol) and decodes it.
inline Scan drawAndScan(const Pdf417Symbol& sym, const Pdf417Settings& s) {
  const int scale = 3;
  int w = s.leftMargin + 17 * sym.columns + 69 + 4 + 20;
  int h = s.topMargin + sym.rows * s.barHeight + 20;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * scale) * (h * scale), 255);
  for (const Pdf417Line& l : pdf417Lines(sym, s)) {
    for (int y = l.y * scale; y < (l.y + l.height) * scale; ++y)
      for (int x = l.x * scale; x < (l.x + l.width) * scale && x < w * scale; ++x)
        px[static_cast<std::size_t>(y) * (w * scale) + x] = l.bar ? 0 : 255;
  }
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::PDF417).setTryHarder(true);
  ZXing::Result r = ZXing::ReadBarcode({px.data(), w * scale, h * scale, ZXing::ImageFormat::Lum}, hints);
  Scan out;
  out.ok = r.isValid();
  out.bytes.assign(r.bytes().begin(), r.bytes().end());
  out.index = r.sequenceIndex();
  out.size = r.sequenceSize();
  out.id = r.sequenceId();
  out.last = r.isLastInSequence();
  return out;
}

}  // namespace qbl::print::test
