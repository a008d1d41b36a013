// One copy of a form: its fields by name, child slots, spouse link and ReFILE
// notes, with the operations each form overrides.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/fielddata.h"
#include "engine/nametable.h"

namespace qbl {

class Engine;
class FormBase;
class Taxpayer;

// Flags of a field declaration.
enum FieldFlag : unsigned {
  FF_NONE = 0,
  FF_CHART = 1u << 0,     // a chart cell computed by its row method
  FF_SPOUSE = 1u << 1,    // reads the other return
  FF_INTERNAL = 1u << 2,  // built when the form is first used
  FF_ENTERABLE = 1u << 3, // computed, but the preparer may type over the result
};

// The amount column of a field's row: the inner one for sub-amounts, the
// outer one for line totals; FC_AUTO puts computed amounts outer, entered ones inner.
enum FieldColumn : unsigned char { FC_AUTO = 0, FC_INNER, FC_OUTER };

// Whether a field on a page prints a row, and on which variants of the page.
// On a page with a Quebec layout ("S1-QC") fields named "..._QC" are FR_QUEBEC
// without saying so.
enum FieldRow : unsigned char {
  FR_PRINTED = 0,
  FR_NONE,    // carries a value between calculations; no row
  FR_QUEBEC,  // a row only on the pages of a Quebec resident
};

// One row of a form's field table: what the paper form prints (label, line,
// page) and how the field is declared.
struct FieldDef {
  const char* name;
  int type;
  const char* label = "";  // the line's wording on the printed form
  const char* line = "";   // the printed line or box number
  int page = 0;            // 0: an inner field, on no page
  int subType = 0;
  int dec = -1;                  // decimals; -1: the type's default
  const char* start = nullptr;   // starting value
  unsigned flags = FF_NONE;
  const char* heading = nullptr;  // section heading printed before this row
  FieldColumn column = FC_AUTO;
  FieldRow row = FR_PRINTED;
  const char* group = nullptr;  // boxes of one exclusive choice share a group name
  const char* only = nullptr;   // jurisdiction codes ("ON", "BC YT") whose page variants alone show the row
  const char* except = nullptr; // jurisdiction codes whose page variants leave the row out
  const char* words = nullptr;  // the only words a text field takes, blank-separated; the page offers them
  const char* grid = nullptr;   // the row family (named prefix + row number) whose one table the page shows it in
};

// A table row's page layout, said where the row is declared.
constexpr FieldDef headed(const char* heading, FieldDef d) { d.heading = heading; return d; }
constexpr FieldDef innerColumn(FieldDef d) { d.column = FC_INNER; return d; }
constexpr FieldDef outerColumn(FieldDef d) { d.column = FC_OUTER; return d; }
constexpr FieldDef noRow(FieldDef d) { d.row = FR_NONE; return d; }
constexpr FieldDef quebecRow(FieldDef d) { d.row = FR_QUEBEC; return d; }
// One box of an exclusive choice (marital status, a yes/no pair): ticking it
// clears the group's other boxes in the same copy (keepChoice), and the page
// shows the group as one choice.
constexpr FieldDef choice(const char* group, FieldDef d) { d.group = group; return d; }
// A row printed only on the page variants of the jurisdictions named.
constexpr FieldDef onlyIn(const char* codes, FieldDef d) { d.only = codes; return d; }
// A row every page variant shows but those of the jurisdictions named, whose
// own line of another number takes its place ("36" is "39" on Quebec's S1).
constexpr FieldDef notIn(const char* codes, FieldDef d) { d.except = codes; return d; }
// A text field whose page offers just these words (blank-separated) to choose
// from, spelled as the calculations compare them.
constexpr FieldDef offering(const char* words, FieldDef d) { d.words = words; return d; }
// A cell of a row family ("cost_of_addition3": column "cost_of_addition",
// row 3): the page shows the family named `grid` as one table, a column per
// prefix in declaration order, a row per row number.
constexpr FieldDef inGrid(const char* grid, FieldDef d) { d.grid = grid; return d; }

// The by-name calculation methods of a copy class, resolved once per field.
struct CalcEntry {
  const char* name;  // "line236_cal" or the row prefix "chart1_col3A_line_cal"
  CalcFn fn = nullptr;
  RowCalcFn row = nullptr;
};

class CalcTable {
 public:
  CalcTable() = default;
  CalcTable(std::initializer_list<CalcEntry> entries);
  // Tables put together at run time (generated rows, joined parts).
  explicit CalcTable(std::span<const CalcEntry> entries);
  const CalcEntry* find(std::string_view name) const;
  std::size_t size() const { return byName_.size(); }

 private:
  std::unordered_map<std::string_view, CalcEntry> byName_;
};

// Registration lines: CALC(FormT1, line236) finds FormT1::line236_cal under
// "line236_cal"; ROWCALC(FormGST370, chart1_col3A_line) finds
// chart1_col3A_line_cal(int) under "chart1_col3A_line_cal".
#define CALC(Cls, field) \
  ::qbl::CalcEntry { #field "_cal", [](::qbl::FormData& f) { static_cast<Cls&>(f).field##_cal(); }, nullptr }
#define ROWCALC(Cls, prefix) \
  ::qbl::CalcEntry { #prefix "_cal", nullptr, [](::qbl::FormData& f, int r) { static_cast<Cls&>(f).prefix##_cal(r); } }

// Insertion-ordered fields of a copy, looked up by name.
class FieldMap {
 public:
  FieldData* find(std::string_view name) const;
  // Enters the field, replacing an earlier field of the same name (kept alive,
  // since links may still point at it).
  FieldData* put(std::unique_ptr<FieldData> f);
  std::size_t size() const { return order_.size(); }
  FieldData* at(std::size_t i) const { return order_[i]; }
  auto begin() const { return order_.begin(); }
  auto end() const { return order_.end(); }
  void clear();
  // Room for n more fields without growing.
  void reserve(std::size_t n);
  // Every field declared in the copy, also those declared again since or
  // cleared out: links may still name any of them.
  const std::vector<std::unique_ptr<FieldData>>& declared() const { return owned_; }

 private:
  std::vector<std::unique_ptr<FieldData>> owned_;
  std::vector<FieldData*> order_;
  static std::string_view nameOf(const FieldData& f) { return f.fieldName; }
  NameTable<FieldData, &FieldMap::nameOf> byName_;
};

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

class FormData {
 public:
  explicit FormData(FormBase& parent);
  virtual ~FormData();
  FormData(const FormData&) = delete;
  FormData& operator=(const FormData&) = delete;

  // How many copies exist in the program now (tests watch it stay flat).
  static std::size_t liveCount();
  // A number no other copy of this run has had: tells a copy from a later one
  // made at the same address.
  const std::uint64_t serial;

  FormBase* parent;
  bool hasChildForm = false;
  bool spouseField = false;
  FieldMap fieldDatas;
  int pageNum = 0;
  FormData* spouseForm = nullptr;
  std::array<FormData*, 3> childForms{};  // slot 1 "T1139", slot 2 "T1175", slot 3 "MOTOR"
  bool add4ReFile = false;
  bool spouse_add4ReFile = false;
  std::string fields4ReFile;
  std::string spouse_fields4ReFile;

  // Overridable operations.
  // Declares the form's fields: resets the copy, then the table's rows that are
  // not inner fields. Overrides call it first.
  virtual void add_fields();
  // Declares the inner fields of a lazily built form (the table's FF_INTERNAL rows).
  virtual void add_internal_fields();
  virtual void init_value() {}
  // Empties every computed figure that shows (what was entered stays).
  void emptyComputed();
  // The copy of a province's form the return no longer uses: what was
  // entered stays, its figures are emptied and it starts over.
  void startOver();
  virtual bool form_validate(FieldData& /*field*/) { return true; }
  virtual int printNum() { return -1; }
  virtual void Form_Change(FieldData& /*field*/) {}
  virtual std::span<const FieldDef> fieldTable() const { return {}; }
  virtual const CalcTable& calcTable() const;
  // The parent copy of a child copy; none for other copies.
  virtual FormData* parentCopy() const { return nullptr; }

  // Field declaration.
  FieldData* new_field(std::string_view name, int type, int subType = 0, int dec = -1,
                       const char* start = nullptr, bool inChart = false, bool spouse = false);
  FieldData* declare(const FieldDef& def);
  void declareTable(unsigned wantInternal);

  FieldData* field(std::string_view name) const {
    FieldData* f = fieldDatas.find(name);
    if (!f && sourceWatch) sourceWatch->missingField(*this, name);
    return f;
  }
  FormBase& formType() const { return *parent; }
  const std::string& formName() const;
  Taxpayer& taxpayer() const;
  Engine& eng() const;
  int copyIndex() const;  // position among the form type's copies, -1 when removed

  // Readers for calculation methods: the declared sources of the field being computed.
  Value fieldValue(std::string_view field, std::string_view form = {}) const;
  // fieldValue(...).asNumber() without making a text of a number.
  double fv(std::string_view field, std::string_view form = {}) const;
  std::string ftext(std::string_view field, std::string_view form = {}) const { return fieldValue(field, form).asText(); }
  double fieldSumValue(std::string_view field, std::string_view form = {}) const;
  double fieldCountValue(std::string_view field, std::string_view form = {}) const;
  double fieldMaxValue(std::string_view field, std::string_view form = {}) const;
  // Stores a calculation's result into the field being computed ("%f" text).
  void result(double v) const;
  void resultText(std::string_view text) const;
  // The province of residence of the return this copy belongs to (the code on
  // its own "ID", "" when none). A calculation reads it as its declared source
  // "ID+dec31_province_internal", so a change of province recomputes it; a
  // spouse field's sources, and so its province, are the other return's.
  std::string province() const;
  bool quebec() const { return province() == "QC"; }

  // Exclusive boxes, from Form_Change.
  void optionBox(std::string_view a, std::string_view b, FieldData& changed);
  void multiOptionBox(std::string_view a, std::string_view b, std::string_view c, std::string_view d,
                      std::string_view e, std::string_view f, FieldData& changed);
  void multiOptionBox1(FieldData& changed, std::string_view a, std::string_view b, std::string_view c = {},
                       std::string_view d = {}, std::string_view e = {});
  void clearOption(std::string_view name, FieldData& changed);
  // The field table's exclusive choices: a ticked box of a group clears the
  // group's other boxes in its copy. Returns whether the field is in a group.
  bool keepChoice(FieldData& changed);
  // The boxes of the group the field belongs to, in table order; empty when none.
  std::vector<std::string_view> choiceGroup(std::string_view field) const;

  // Child forms.
  FormData* getChildForm(int slotIndex) const;
  void coupleForms(std::string_view triggerField, std::string_view triggerValue, std::string_view parentForm,
                   std::string_view childForm, int slot);

  // Switches the current return's provincial forms and "S10" for a province.
  void adjustSheets(std::string_view province);

 private:
  // The declared source of that key of the field being computed, brought up
  // to date; none when it declares no such source.
  FieldData* sourceRead(std::string_view field, std::string_view form) const;
};

// A copy of a child form ("T1139", "T1175", "MOTOR"), coupled to a parent copy.
class FormDataChild : public FormData {
 public:
  using FormData::FormData;
  FormData* parentForm = nullptr;
  std::string parentFormName;
  FormData* parentCopy() const override { return parentForm; }
};

}  // namespace qbl
