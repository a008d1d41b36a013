// A text of the CRA's reply inside an entry of the tax-data page ("title"
// entries FORM.field=VALUE, separated by "|", "+" adding): the style sheet
// writes it through the function entry() of kEntryTextNs, the import reads
// it back. Its characters are kept, yet none of them ends the entry or
// starts another.
#pragma once

#include <string>
#include <string_view>

namespace qbl::efile {

inline constexpr const char* kEntryTextNs = "urn:quellbridgelite:entry-text";

// entry(TEXT) and entry(TEXT, true()) (a name) for every transform of the
// process; registered once.
void registerEntryTextFunction();

// What entry() writes: "%", "|", "=", "+" (in a name also ".") as "%%", "%p",
// "%e", "%a" and "%d". A field takes kMaxFieldText bytes and the import cuts a
// longer text and names it: the text is written to at most four bytes past
// that, between characters, still longer than a field takes.
std::string writtenEntryText(std::string_view text, bool name);

// The text read back: "%%", "%p", "%e", "%a" and "%d" are "%", "|", "=", "+"
// and "."; nothing else changes.
std::string entryText(std::string_view written);

}  // namespace qbl::efile
