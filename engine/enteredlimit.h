// A limit on an entered amount: the most a form lets an amount the preparer
// entered hold, worked out from the return's figures ("T2038(IND)" lines
// 6720 to 6722 together at most line K). The form declares it on its type;
// the engine holds the amount at or under it once the whole change has
// settled, on every road, and names each amount it lowers.
#pragma once

#include <functional>
#include <string>

namespace qbl {

class FieldData;
class FormData;

struct EnteredLimit {
  // The most `amount` of `copy` may hold, from the figures as they stand once
  // the change has settled: any field of either return, read directly (the
  // limit is no rule and declares no link). A limit below 0 holds it at 0.
  using Most = std::function<double(const FormData& copy, const FieldData& amount)>;
  std::string amount;  // the entered field, on each copy of the form
  Most most;
  // The limit in words, ending the note of a lowering ("..., as lines 6720,
  // 6721 and 6722 together can't be more than line K.").
  std::string why;
};

// The entered field in the form's words: its label, its line and its form,
// "Credit carried back to that year, line 6720 (T2038(IND))", " of the
// spouse's return" for the second person's.
std::string enteredAmountInWords(const FieldData& f);

}  // namespace qbl
