// What the barcodes carry of a text: Latin-1 letters as they are, a character
// above U+00FF as its nearest Latin-1 form.
#include <gtest/gtest.h>

#include <string>

#include "print/latin1form.h"
#include "print/pdf417.h"

namespace qbl::print {
namespace {

TEST(Latin1Form, CharactersAboveLatin1TakeTheirNearestForm) {
  struct Case {
    const char* text;
    const char* form;
  };
  const Case cases[] = {
      {"Hélène Côté", "Hélène Côté"},  // Latin-1 already
      {"Ève Bélanger-Çâtï ÛÜ ÿ", "Ève Bélanger-Çâtï ÛÜ ÿ"},
      {"Œuvre", "OEuvre"},
      {"cœur", "coeur"},
      {"L’Écuyer", "L'Écuyer"},
      {"‘Marc’", "'Marc'"},
      {"“Côté”", "\"Côté\""},
      {"Saint‑Jean – Nord", "Saint-Jean - Nord"},  // non-breaking hyphen, en dash
      {"Łódź", "Lódz"},
      {"Ÿvon Šimon žofia ĳ", "Yvon Simon zofia ij"},
      {"5 €", "5 EUR"},
      {"漢字", "??"},        // no Latin-1 form
      {"Ren\xC3", "Ren?"},  // a broken letter is never carried as a byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string form = latin1Form(c.text);
    EXPECT_EQ(form, c.form);
    EXPECT_TRUE(latin1Bytes(form).has_value());
  }
}

}  // namespace
}  // namespace qbl::print
