// The source sheet's rows: in source-list mode the visible fields a
// calculated field is computed from (on any form, on either return), in
// change-list mode lines of text (the ReFILE change list). Also the jump to
// the row the user picks, told to the window through a host interface.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qbl {

class Engine;
class FieldData;

// What the window does for a jump; the main window implements it.
class JumpHost {
 public:
  virtual ~JumpHost() = default;
  // Shows the other return as the return chooser does; afterwards the
  // engine's currTaxpayer is `ret` and the form list is rebuilt.
  virtual void switchReturn(int ret) = 0;
  // Marks a field of the page shown (mark 0 nothing, 1 entry field, 2 calculated field).
  virtual void markField(const std::string& form, const std::string& field, int mark) = 0;
  // The form list must be rebuilt: a form was switched on.
  virtual void formListChanged() = 0;
  // Shows a copy of the current return at a page (1 the first) and, once the
  // page has loaded, marks the field (empty: none).
  virtual void showCopy(const std::string& form, int copyIndex, int page, const std::string& field, int mark) = 0;
};

struct SourceRow {
  FieldData* field = nullptr;  // source-list mode
  std::string text;            // change-list mode
};

// How a row is shown: its text and whether it is greyed (a source without value).
struct SourceRowView {
  std::string text;
  bool grey = false;
};

class SourceList {
 public:
  explicit SourceList(Engine& e) : e_(e) {}

  // Empties both the rows and the record of expanded hidden fields.
  void clear();

  // Opening on a double click: takes the field's help page, lists its
  // sources; false when there is nothing to show (no sources, or a spouse
  // field while there is no spouse's return).
  bool openFor(FieldData& f);

  // Adds the field's visible sources (hidden intermediate fields are expanded
  // in their place, each once) and sorts the rows by "FORM+field".
  void genSrcList(FieldData& f);

  // Change-list mode: the rows are these lines.
  void setLines(std::vector<std::string> lines);

  std::size_t count() const { return rows_.size(); }
  const SourceRow& row(std::size_t i) const { return rows_[i]; }
  SourceRowView view(std::size_t i) const;

  // Whether the field holds a value on any copy of its form: a sum other
  // than 0 for the numeric types, a non-empty text otherwise; when it does,
  // "  <><><>" is appended to the text.
  bool checkValue(FieldData& f, std::string& text) const;

  // The jump for a row; false when the row cannot be jumped to (an alert said why).
  bool gotoSource(std::size_t i, JumpHost& host);

  // The help page name of the field last opened ("" when it has none).
  std::string helpFile;

  // "FORM+field", with "+spouse" for a field of the return not shown.
  std::string keyOf(const FieldData& f) const;

 private:
  bool jumpToField(FieldData& f, bool switched, JumpHost& host);
  bool jumpToLine(const std::string& line, JumpHost& host);
  void buildInternal(FieldData& f);

  Engine& e_;
  std::vector<SourceRow> rows_;
  std::unordered_set<std::string> listed_;  // keys of srcFieldList
  std::unordered_set<std::string> hidden_;  // keys of hiddenSrcFieldList
};

// The copy a change-list word names: "T4A(OAS)(2)" is copy index 1 of
// "T4A(OAS)", "ON(S2)" copy index 0 of "ON(S2)".
struct CopyRef {
  std::string form;
  int copyIndex = 0;
};
CopyRef parseChangeWord(std::string_view word);

// Mark kind of a jump target: 2 for a calculated field (also while its
// form's inner fields are unbuilt), 1 for an entry field.
int markKind(const Engine& e, const FieldData& f);

// Switches a form of the current return on for a jump when it is not in use
// and not of kind "D", with its ReFILE add marks and its outside values;
// true when it did.
bool switchOnForJump(Engine& e, const std::string& form);

}  // namespace qbl
