// The shipped print pages: per page name a top document that lays out one
// frame per form page between its header and footer, and the frame documents
// that draw each form page with its value elements, line-number cells and,
// where the return's barcode prints, the canvases of the symbols.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/genpages/pagewriter.h"

namespace qbl::printpages {

using pages::PageField;

// One frame of a print page.
struct PrintFrame {
  std::string src;    // relative to the top document: "frames/T1-2.htm", or a page written at print time
  std::string title;  // form title shown at the top of the frame
  std::string form, number;
  int page = 1;
  std::vector<PageField> rows;  // the fields it shows, in order
  // Symbol canvases by id ("pdf00"), drawn two to a line at the bottom.
  std::vector<std::string> canvases;
  int canvasWidth = 0, canvasHeight = 0;
  bool voucher = false;   // the remittance voucher: items at their print positions
  bool external = false;  // no frame document of ours (the condensed T1 pages)
};

// The frame's size class by how many rows it holds: "" or "small".
std::string frameClass(const PrintFrame& f);
// Table rows the fields make (a heading takes one more).
int rowCount(const std::vector<PageField>& rows);
// The frame's height in CSS pixels: a sheet's, or what its rows and symbols
// take when that is more.
int frameHeight(const PrintFrame& f);

// The form number a title band shows for the number a footer prints: the
// same, less the year the footer puts after it ("T2203 (17)" -> "T2203").
std::string bandNumber(std::string_view footer);

// The fields of the frame whose printed row, or column of a table, would
// show no words of their own: an empty wording, or only the field's name.
std::vector<std::string> unwordedFields(const PrintFrame& f);

// The fields of the frame whose box, measured at the page's font and box
// sizes with the words beside it, runs past the cell its row, column or
// section prints it in: the box would be cut at the cell's or the sheet's
// edge, or left off the sheet.
std::vector<std::string> overfullFields(const PrintFrame& f);

// The footer id of page `index` (from 0) of `count` pages of the form.
std::string footerId(std::string_view form, int index, int count);

// The frame document (quirks mode: no document type) of one frame.
std::string frameHtml(const PrintFrame& f);
// The top document of a page name.
std::string topHtml(std::string_view pageName, std::string_view form, const std::vector<PrintFrame>& frames);

// The style sheets of the print folder: "PRINT" or "STYLE" for a variant
// ("Safari4", "Safari5", "Safari6").
std::string styleSheet(std::string_view sheet, std::string_view variant);

// A grey "COPY" mark as a PNG image (stored deflate blocks).
std::string watermarkPng();

// Canvas size in pixels for a symbol of `columns` data columns at the print
// run's module sizes, with room for the most rows the encoder can make.
int canvasWidth(int columns);
int canvasHeight(int columns);

// FNV-1a of a text, 64 bits, as 16 hex digits.
std::string hashText(std::string_view text);

}  // namespace qbl::printpages
