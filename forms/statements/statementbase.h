// What the business, farming, fishing and rental statements have in common:
// a copy whose inner fields wait for the first use of the form, the name and
// SIN taken from the identification, the filing mark, the printed test, the
// children a ticked box couples, and a form type that declares the links
// every copy has before the inner ones. Each form says how it differs in one
// StatementKind row:
//
//   constexpr StatementKind kFarming{.alias = "Farming Activity",
//                                    .netfileAmounts = kNetfileAmounts, ...};
//   class FormT2042 : public StatementCopy { ... };  // its own calculations
//   class FormT2042s : public StatementType<FormT2042> { ... };  // its own links
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formsfd.h"
#include "forms/formkit.h"
#include "forms/statements/ccaschedule.h"
#include "forms/statements/vehiclecharts.h"

namespace qbl {

// Couples or removes the child form of a slot for `copy` itself, the copy
// whose box changed, whichever copy of which return is shown.
void coupleChildOf(FormData& copy, const FieldData& box, const char* child, int slot);

// ---------------------------------------------------------------- field rows

namespace stmt {

constexpr unsigned kIn = FF_INTERNAL;
constexpr unsigned kOut = FF_NONE;

constexpr FieldDef mark(const char* name, const char* label, int page, unsigned flags = kIn) {
  return {name, FT_TEXT, label, "", page, ST_MARK, -1, nullptr, flags};
}
constexpr FieldDef text(const char* name, const char* label, int page, int sub = 0, unsigned flags = kIn) {
  return {name, FT_TEXT, label, "", page, sub, -1, nullptr, flags};
}
constexpr FieldDef typed(const char* name, int type, const char* label, int page, int dec = -1,
                         unsigned flags = kIn) {
  return {name, type, label, "", page, 0, dec, nullptr, flags};
}
constexpr FieldDef money(const char* name, const char* label, const char* line, int page, int dec = -1,
                         const char* start = nullptr, unsigned flags = kIn) {
  return {name, FT_MONEY, label, line, page, 0, dec, start, flags};
}
// A line of the statement: whole dollars shown, cents kept.
constexpr FieldDef line(const char* name, const char* label, const char* number, int page, unsigned flags = kIn) {
  return money(name, label, number, page, 0, nullptr, flags);
}

// The hidden amounts: the net income and the deduction that read the return,
// and what a "MOTOR" child writes back.
inline constexpr FieldDef kNetIncomeFields[] = {
    money("net_income", "", "", 0),
    money("capitalGain_deduction", "", "", 0),
};
inline constexpr FieldDef kMotorFields[] = {
    money("motor_expense", "", "", 0, -1, "0"),
    money("motor_interest", "", "", 0, -1, "0"),
};

// A name or label made at start-up, kept as long as the tables holding it.
const char* keep(std::string s);

// The period flags after the vehicle charts.
void appendPeriodFlags(std::vector<FieldDef>& t, int page);

// Appends a part of a field table.
inline void add(std::vector<FieldDef>& t, std::span<const FieldDef> part) { t.insert(t.end(), part.begin(), part.end()); }

}  // namespace stmt

// ---------------------------------------------------------------- the per-form row

// A field's starting text, set when a copy is made.
struct Preset {
  const char* field;
  const char* text;
};

struct StatementKind {
  const char* alias;
  // A copy files figures once one of these is not zero.
  std::span<const char* const> netfileAmounts;
  // A copy is printed once one of these is not zero.
  std::span<const char* const> printedAmounts;
  std::span<const Preset> presets = {};  // set after the charts
  const VehicleCharts* charts = nullptr;  // none: no charts (nor period flags) of its own
  const CcaClassArea* classes = nullptr;  // the class rows whose claims start blank
  bool websites = true;        // the website percentage, at most 100, a zero kept shown
  bool reconciliation = true;  // `reconciliation` couples a "T1139" (slot 1)
  bool motor = true;           // `motor` couples a "MOTOR" (slot 3)
  bool capitalGain = true;     // `capitalGain_deduction` reads T1 line 254
};

// The T4 employer numbers whose Sfield amounts a statement reads.
inline constexpr const char* kEmployerNumbers[] = {"1", "2", "3"};
bool isEmployerNumber(std::string_view id);

// ---------------------------------------------------------------- the copy

class StatementCopy : public FormDataSFD {
 public:
  StatementCopy(FormBase& parent, const StatementKind& kind) : FormDataSFD(parent), kind_(kind) {}

  void add_netfile_fields() override;
  void add_fields() override;
  void init_value() override;
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override;
  int printNum() override;
  void Form_Change(FieldData& f) override;

  void name_cal() { resultText(ftext("first_name", "ID") + " " + ftext("last_name", "ID")); }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void capitalGain_deduction_cal() { result(fv("line254", "T1")); }
  void netfile_cal();

  bool ticked(std::string_view box) const { return !ftext(box).empty(); }
  // The person's share of a line: no percentage means the whole.
  double shareOf(std::string_view line) const;
  // The net income, or the reconciled one: line L for a period ending on
  // December 31, line G otherwise.
  double netIncome() const;
  // The Sfield amount named after the copy's employer number; 0 for no number
  // or one that names no declared source.
  double employerFlag(std::string_view prefix) const;

 private:
  const StatementKind& kind_;
};

// The by-name calculations every statement copy has.
#define QBL_STATEMENT_CALCS(Cls)                                                                \
  CALC(Cls, name), CALC(Cls, SIN), CALC(Cls, capitalGain_deduction), CALC(Cls, netfile)

// ---------------------------------------------------------------- the form type

class StatementTypeBase : public FormBase {
 public:
  StatementTypeBase(Taxpayer& t, std::string_view name, std::string_view number, const StatementKind& kind);
  bool hasInternalFields() const override { return true; }

  // The links every copy has, also before the inner fields exist, then the
  // inner ones once they do.
  void add_cal_srcs() override;
  void add_internal_srcs() override;

 protected:
  // What the return's lines read (none for a form nothing reads early).
  virtual void outerLinks() {}
  // The form's own inner links, after the name and SIN.
  virtual void innerLinks() = 0;
  // dest reads the employer number, the Sfield amounts prefix1..3 and own.
  void employerLinks(const char* dest, const char* prefix, std::initializer_list<std::string_view> own);

 private:
  const StatementKind& kind_;
};

template <class Copy>
class StatementType : public StatementTypeBase {
 public:
  using StatementTypeBase::StatementTypeBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Copy>(*this); }
};

}  // namespace qbl
