// One typed field of one form copy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/fieldstore.h"
#include "engine/linkmap.h"
#include "engine/numtext.h"

namespace qbl {

class Engine;
class FormData;
class FieldData;
struct FieldDef;

using CalcFn = void (*)(FormData&);
using RowCalcFn = void (*)(FormData&, int);


class FieldData {
 public:
  FieldData(FormData* parent, std::string name, int type, int subType);

  // What the field is: declared once.
  FormData* parent = nullptr;
  std::string fieldName;
  int fieldType = FT_TEXT;
  int fieldSubType = 0;
  int fieldDec = 0;
  const FieldDef* def = nullptr;  // printed label, line and page, when declared from a table
  int pageNum = 0;
  std::string helpFile;
  bool inChart = false;
  bool spouse_field = false;
  bool noAutoClear = false;
  bool enterable = false;  // computed, yet takes an entry
  int valueType = 0;       // 2: declared with a starting value
  bool startFilled = false;  // a new copy shows a value here (declared, or from init_value)

  // What it holds: the four values a store writes.
  LazyText value;      // a result's "%f" text is made when first read
  LazyText dispValue;  // a number's display too
  double numValue = 0;
  double roundValue = 0;
  bool typedOver = false;  // holds an entry over its rule's result until the rule runs again
  // While a limit holds the amount used (value, numValue, dispValue) under
  // what was entered: the entry as stored ("12000"; heldEntryShown in
  // enteredlimit.h shows it). Empty otherwise: any store but the hold's
  // empties it. Its one writer is setHeldEntry (enteredlimit.h).
  const std::string& heldEntry() const { return heldEntry_; }
  bool held() const { return !heldEntry_.empty(); }

  // Its links.
  SrcFields calculationLocal;        // own sources (and a child copy's destinations)
  SrcFields* calculation = nullptr;  // destinations; shared by the copies except in child forms

  // Stores a text by the field's type and pushes the change through the graph.
  void setFieldValue(std::string_view text);
  // Stores a calculation's result as its "%f" text.
  void setResult(double v);
  // Stores a calculation's result given as a text ("0" mostly).
  void setResultText(std::string_view text);
  // Recomputes the field by its copy's calculation method.
  void calculate();
  // Calls the row method `name` + ":" of the copy with the row number.
  void invoke_remote(std::string_view methodName, int row);

  Value fieldValue() const;
  Value fieldRoundValue() const;
  const std::string& fieldDispValue() const { return dispValue; }
  // Checks the engine's pending entered text for this field.
  bool validate();

  bool isComputed() const { return !calculationLocal.srcField.empty(); }
  // A new copy holds a value here that was not computed: emptied, it must
  // be kept empty, or the next copy made (an open) takes the value again.
  bool hasStartingValue() const { return startFilled && !isComputed(); }
  // A field the user types into: a spouse field while the returns are
  // single; any other unless it is computed (and takes no entry over its
  // result) or preset by its form. The page, the driver's set, the edit
  // road's amended stamp and the outside-amount rule all class fields by it.
  bool userTyped(bool jointReturns) const {
    return spouse_field ? !jointReturns : (!isComputed() || enterable) && valueType != 2;
  }
  // The form page shows the field read-only.
  bool readOnlyOnPage(bool jointReturns) const { return !userTyped(jointReturns); }
  // Whether the value differs from an earlier one as a store counts a change:
  // a text by its text, other types by their amount.
  bool changedFrom(const std::string& oldValue, double oldNum) const {
    const bool textType = fieldType == FT_TEXT || fieldType >= FT_PARTNERSHIP;
    return (textType && value != oldValue) || (fieldType != FT_TEXT && numValue != oldNum);
  }
  bool isShareApplied() const {
    return fieldType == FT_MONEY && (fieldSubType == ST_SHARE || fieldSubType == ST_SHARE_NEGATIVE);
  }
  // "FORM+field", the key used by the field source list and compare().
  std::string formFieldKey() const;
  // Text order of the form-and-field keys: <0, 0, >0.
  int compare(const FieldData& other) const;

  Engine& engine() const;

 private:
  friend class Engine;
  friend class StartState;
  friend class FormData;
  friend void setHeldEntry(FieldData& f, std::string entry);

  std::string heldEntry_;

  // `fixed`: a result's "%f" text as its millionths, for text left empty.
  void store(std::string_view text, const double* textNumber = nullptr, const FixedUnits* fixed = nullptr);
  void storeAndPropagate(std::string_view given, const double* textNumber = nullptr,
                         const FixedUnits* fixed = nullptr);
  // Whether storing a result (its "%f" text, or that text's millionths, and
  // the number it reads as), inside a chain, would leave the field exactly as
  // it is and so have nothing to carry on.
  bool resultKeepsField(std::string_view text, double textNumber, const FixedUnits* fixed) const;
  // Stores a result's text or millionths and carries the change on.
  void storeResult(std::string_view text, double textNumber, const FixedUnits* fixed);
  void propagate();
  // The change carried to the fields of other forms alone (of the other
  // return alone with otherReturnOnly).
  void propagateOutside(bool otherReturnOnly = false);
  // Calls visit(destination, inOtherReturn) for each field a change of this
  // one recomputes, as propagation would reach them. A field that every copy
  // of a form computes is visited in all copies unless fanOut(form, field)
  // answers false.
  template <class Visit, class FanOut>
  void forEachDestination(Visit&& visit, FanOut&& fanOut);
  void resolveCalc();

  // Its calculation method, found by name when first run.
  CalcFn calcFn_ = nullptr;
  RowCalcFn rowFn_ = nullptr;
  int chartRow_ = 0;
  bool calcResolved_ = false;
  // The engine's bookkeeping of the change being carried on.
  std::uint32_t fmtGeneration_ = 0;  // the formatter's generation at the last store
  bool queued_ = false;              // waits in the engine's queue of other-return recomputations
  bool deferredChanged_ = false;     // changed while stores are deferred
  bool deferredDest_ = false;        // to recompute in this round of the deferred flush
  bool staleDest_ = false;           // a change reached it while its twin form was left behind
  bool passedAside_ = false;         // a change passed it while its jurisdiction stood aside
};

// Splits a chart cell name into its row method prefix and row number
// ("chart1_col3A_line12" -> "chart1_col3A_line", 12).
std::pair<std::string, int> chartRowOf(std::string_view fieldName);

}  // namespace qbl
