// What a tax-data import may write, for the tests and the fuzz target: in a
// slip copy the import made, the slip's boxes (fields its page takes), the
// slip's key and notes; in copy 1 of the forms the CRA's carry-forward
// amounts go to, their fields and notes. Any other field no rule computes
// that an import changed is a fault: a reply wrote what it does not name.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/taxpayer.h"
#include "engine/validate.h"

namespace qbl::tddwrites {

// "RETURN/FORM#COPY field" of every field no rule computes, with its text.
inline std::map<std::string, std::string> entered(const Engine& e) {
  std::map<std::string, std::string> out;
  for (int r = 0; r < 2; ++r)
    for (const auto& type : e.tp(r).allForms)
      for (int c = 0; c < type->copyCount(); ++c)
        for (const FieldData* f : type->copy(c)->fieldDatas)
          if (!f->isComputed() || f->enterable)
            out[std::to_string(r) + "/" + type->formName + "#" + std::to_string(c) + " " + f->fieldName] =
                f->value.str();
  return out;
}

// The fields an import changed outside what it may write, "KEY: BEFORE |
// AFTER" a line; "" when none. `made`: the slip copies the import made
// ("T4#0"), in the current return.
inline std::string outsideTheSlips(Engine& e, const std::map<std::string, std::string>& before,
                                   const std::vector<std::string>& made) {
  static constexpr std::string_view kCarryForms[] = {"CARRY", "LOSS", "T657", "CLIENT"};
  std::string faults;
  for (int r = 0; r < 2; ++r)
    for (const auto& type : e.tp(r).allForms)
      for (int c = 0; c < type->copyCount(); ++c)
        for (const FieldData* f : type->copy(c)->fieldDatas) {
          if (f->isComputed() && !f->enterable) continue;
          const std::string copy = type->formName + "#" + std::to_string(c);
          const std::string key = std::to_string(r) + "/" + copy + " " + f->fieldName;
          const auto was = before.find(key);
          // A copy made since holds nothing but its starting values unless written.
          const bool changed =
              was == before.end() ? !f->value.empty() && !f->startFilled : was->second != f->value.str();
          if (!changed) continue;
          const bool own = r == e.currTaxpayer;
          const bool box = isEntryField(e, *f) || f->fieldName == "AFRMsg";
          const bool slip = std::find(made.begin(), made.end(), copy) != made.end() &&
                            (box || f->fieldName == "CRATDDHTML");
          const bool carry = c == 0 && box &&
                             std::find(std::begin(kCarryForms), std::end(kCarryForms), type->formName) !=
                                 std::end(kCarryForms);
          const bool amended = type->formName == "ID" && f->fieldName == "returnAmended";
          if (own && (slip || carry || amended)) continue;
          faults += key + ": " + (was == before.end() ? "(none)" : was->second) + " | " + f->value.str() + "\n";
        }
  return faults;
}

}  // namespace qbl::tddwrites
