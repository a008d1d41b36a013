// One copy of a form: its fields by name, child slots, spouse link and ReFILE
// notes, with the operations each form overrides.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calctable.h"
#include "engine/fielddata.h"
#include "engine/fielddef.h"
#include "engine/fieldmap.h"
#include "engine/sourcewatch.h"
#include "engine/validate.h"

namespace qbl {

class Engine;
class FormBase;
class Taxpayer;

// A form's refusal of an entered value, and how the editor says it.
struct ValueRefusal {
  std::string message;
  bool plain = false;  // a plain alert (MsgBox): the focus is not sent back
  explicit operator bool() const { return !message.empty(); }
};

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
  // Runs init_value, noting on each field it fills that a new copy starts
  // with a value there: the return file then keeps that field emptied.
  void giveStartingValues();
  bool givingStartingValues = false;
  // Empties every computed figure that shows (what was entered stays).
  void emptyComputed();
  // The copy of a province's form the return no longer uses: what was
  // entered stays, its figures are emptied and it starts over.
  void startOver();
  // The form's rule on a value alone: what the text itself may be (a cap, a
  // length, a code), whatever the other fields and the other return hold.
  // The editor asks it before form_validate, and a value from outside the
  // editor meets it too, so both judge a text alike. `text` as the rules read
  // it ("." decimals, no grouping). None by default.
  virtual ValueRefusal valueRefusal(const FieldData& /*field*/, std::string_view /*text*/) const { return {}; }
  // The rules that read more than the value (other fields, the other return,
  // what the field held before): the editor's alone.
  virtual bool form_validate(FieldData& /*field*/) { return true; }
  // The dates the copy holds as year, month and day fields: the calendar
  // judges them whole (dateFieldsValid, and outside the editor once a road
  // has stored its values).
  virtual std::span<const DateFields> dateFields() const { return {}; }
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
