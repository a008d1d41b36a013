// The values a return had when it was filed: the form type's ReFILE note
// holds "1=" and the XML of its first copy as sent, written when the CRA
// confirmed the filing. The note comes from the return file, so it is read as
// outside input: no network, no DTD, no entities, bounded in size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qbl {

class Engine;

namespace review {

// A snapshot's document is a few kilobytes; anything past this is not one.
inline constexpr std::size_t kMaxSnapshotBytes = 4u << 20;

enum class SnapshotFault {
  None,
  NoParser,       // no parser context could be made
  NotWellFormed,  // not a document, too large, or carrying a DTD
  NoName,         // a child of the root without a "name" attribute
};

struct SnapshotValue {
  SnapshotFault fault = SnapshotFault::None;
  bool found = false;  // some child of the root is named so
  std::string text;    // its text content (the last one so named)
};

// Reads one field's value out of a snapshot document (the text after "1=").
// Entity references other than the predefined ones are never expanded.
SnapshotValue readSnapshotField(std::string_view xml, std::string_view field);

// The field's value in the current return as filed, group separators
// removed. Without a snapshot, and for a field the snapshot does not hold,
// "0" for a money, number, year, month or day field and "" otherwise. A
// snapshot that cannot be read gives its alert and "".
std::string getFieldValue4ReFile(Engine& e, std::string_view field, std::string_view form);

}  // namespace review
}  // namespace qbl
