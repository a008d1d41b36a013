// A notice of assessment read for its page without its whole tree: a notice
// of small elements makes a tree many times its size, and the page the style
// sheet "notice-html.xsl" writes of it many times more. One streamed pass
// writes the notice file with the return's name and masked SIN; another
// builds the tree the style sheet reads, up to a page of kMaxNoticeLines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/xmlutil.h"

namespace qbl::efile {

// What the notice's children 13, 14 and 15 hold once masked.
struct NoticeMask {
  std::string firstName;
  std::string lastName;
  std::string sin;
};

// The notice file: the reply as UTF-8 XML, its document type left out and
// the content of the notice's children 13 to 15 replaced by the mask (the
// notice: of the three nodes after the notice start, the first element named
// "T1Notice", else the third). Read again it is the document the reply's tree
// would give with those contents replaced. Nothing when the reply does not
// read or has no such children.
std::optional<std::string> maskedNoticeFile(std::string_view reply, const NoticeMask& mask);

// The most lines (rows of items and headings) of the notice page.
inline constexpr int kMaxNoticeLines = 10000;

// The tree the notice page is made of: the notices the style sheet shows
// (every "T1Notice" that is the first of its name among its siblings) with
// the elements inside them, each item holding its text as the style sheet
// reads it, under stand-ins for the elements on the way to them; the rest of
// the reply is left out. The whole sits in an element of kLeftOutNs, which
// counts in a "LeftOut" child the lines past kMaxNoticeLines left out.
files::XmlDocPtr noticeSource(std::string_view bytes, files::ParseFailure* why);

}  // namespace qbl::efile
