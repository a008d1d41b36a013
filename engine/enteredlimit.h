// A limit on an entered amount: the most a form lets an amount the preparer
// entered hold, worked out from the return's figures ("T2038(IND)" lines
// 6720 to 6722 together at most line K). The form declares it once on its
// type: the editor refuses an entry above it in its words, and once the whole
// change has settled the engine holds the amount the return uses at or under
// it on every road, keeping the entry, and names each amount it lowers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qbl {

class FieldData;
class FormData;

struct EnteredLimit {
  // The most `amount` of `copy` may hold, from the figures as they stand once
  // the change has settled: any field of either return, read directly (the
  // limit is no rule and declares no link), never `amount` itself. A limit
  // below 0 holds it at 0.
  using Most = std::function<double(const FormData& copy, const FieldData& amount)>;
  std::string amount;  // the entered field, on each copy of the form
  Most most;
  // The form's words for the limit, as the editor refuses an entry above it
  // ("Line G cannot exceed line F."): the note of a hold and the review end
  // with them.
  std::string message;
  // The most the amount of `copy` may hold now, 0 at least.
  double mostOf(const FormData& copy, const FieldData& amount) const;
};

// The one writer of a field's held state (FieldData::heldEntry): `entry` kept
// aside while the field holds the amount used under it, or, empty, nothing
// held. The hold sets it, every store empties it, and a snapshot put back
// (start-up's returns, a planner's session) gives back what it kept.
void setHeldEntry(FieldData& f, std::string entry);

// The field holds `used` (a number's text), its entry kept aside: the hold
// and an open presenting its file's amount used, which the hold then works
// out again from the entry.
void holdAt(FieldData& f, std::string_view used);

// An amount as the field shows it: to its own decimals ("2,000.00").
std::string amountShown(const FieldData& f, double amount);

// An amount the hold lowered, in words ("Credit carried back to that year,
// line 6720 (T2038(IND)): lowered from 5,000.00 to 2,400.00. Total can't be
// more than line K."), with the field it names: an open tells by the field
// whether its file said so already.
struct LoweredAmount {
  const FieldData* field;  // compared only: the copy may be gone once taken
  std::string words;
};

// What the editor says of an entry above its limit: the limit's own words,
// none when the text is within it or the field has no limit.
std::string enteredLimitRefusal(const FieldData& f, std::string_view text);

// The entry a limit holds the field under, as the field shows an amount
// ("12,000.00"); empty when it holds none.
std::string heldEntryShown(const FieldData& f);

// A held amount in words, as the form and the review show it: "Elected
// split-pension amount (not more than line F), line G (T1032): 15,000.00
// entered, 2,000.00 used. Line G cannot exceed line F."
std::string heldInWords(const FieldData& f);

}  // namespace qbl
