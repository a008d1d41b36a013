// The jurisdictions whose printed forms and editor pages have a version of
// their own. Schedule 6 has one exactly where the working income tax benefit
// is the jurisdiction's own (witb.h).
#pragma once

#include <string_view>

#include "forms/provincial/jurisdictionrows.h"

namespace qbl {

struct OwnLayouts {
  std::string_view code = {};
  bool returnLayout = false;  // T1 and ID print, and the ID page shows, in its own version
  bool s5APrint = false;      // Schedule 5's worksheet as printed
  bool s5APage = false;       // its first page in the editor
  bool s5AMJPage = false;     // the multiple-jurisdiction worksheet's first page, by its part 3 province
  bool t1Page3 = false;       // T1 page 3
  bool t1Page4 = false;       // T1 page 4
  bool summaryPage4 = false;  // the family summary's provincial benefits page
};

inline constexpr OwnLayouts kOwnLayouts[] = {
    {.code = "NL", .returnLayout = true, .summaryPage4 = true},
    {.code = "PE", .returnLayout = true, .s5AMJPage = true},
    {.code = "NS", .returnLayout = true, .summaryPage4 = true},
    {.code = "NB", .summaryPage4 = true},
    {.code = "QC", .returnLayout = true, .s5APrint = true, .t1Page3 = true, .t1Page4 = true},
    {.code = "ON",
     .returnLayout = true,
     .s5APrint = true,
     .s5APage = true,
     .s5AMJPage = true,
     .t1Page3 = true,
     .t1Page4 = true,
     .summaryPage4 = true},
    {.code = "MB", .s5APage = true, .s5AMJPage = true},
    {.code = "SK", .returnLayout = true},
    {.code = "AB", .summaryPage4 = true},
    {.code = "BC", .returnLayout = true, .s5APage = true, .s5AMJPage = true, .summaryPage4 = true},
    {.code = "NT", .returnLayout = true, .summaryPage4 = true},
    {.code = "YT",
     .returnLayout = true,
     .s5APrint = true,
     .s5APage = true,
     .s5AMJPage = true,
     .t1Page3 = true,
     .t1Page4 = true,
     .summaryPage4 = true},
    {.code = "NU", .summaryPage4 = true},
};

// Whether a jurisdiction has its own version of a layout; false for any other code.
constexpr bool ownLayout(std::string_view code, bool OwnLayouts::*layout) {
  const OwnLayouts* r = rowOf(kOwnLayouts, code);
  return r && r->*layout;
}

}  // namespace qbl
