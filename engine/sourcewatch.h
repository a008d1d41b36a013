// The hook the source test watches the calculations' reads through.
#pragma once

#include <string_view>

namespace qbl {

class FieldData;
class FormBase;
class FormData;

// What the source test watches: every read a calculation makes, every link
// whose source is not there, every lookup of a field a copy does not hold.
// None in the program, where each reader pays one test of a pointer.
class SourceWatch {
 public:
  virtual ~SourceWatch() = default;
  // A reader ran for `reader` (none outside a calculation) on its own copy or
  // form type (form "") or on another form; `declared` whether the reader's
  // sources hold that key.
  virtual void read(const FieldData* reader, std::string_view form, std::string_view field, bool declared) = 0;
  // A link declaration of `type` found no source (or no destination) field.
  virtual void unresolvedLink(const FormBase& type, std::string_view dest, std::string_view srcForm,
                              std::string_view srcField, bool destMissing) = 0;
  // A form asked a copy for a field it does not hold (a setter's target).
  virtual void missingField(const FormData& copy, std::string_view field) = 0;
};
extern SourceWatch* sourceWatch;

}  // namespace qbl
