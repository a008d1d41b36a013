// The shape every provincial schedule of amounts transferred from the spouse
// shares ("ON(S2)", "AB(S2)", ...): the spouse's transferable amounts, their
// total, the spouse's income and own credit amounts, the part of the income
// the credits leave, and the result the jurisdiction's 428 takes into line
// 5864, all from the jurisdiction's row of ratesS2.h. On a joint return the
// spouse's lines are read from the spouse's return; on a single return they
// are typed and checked here. A jurisdiction with rules of its own gives its
// copy class in its own file, overriding the methods below.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/formkit.h"
#include "forms/provincial/ratesS2.h"

namespace qbl {

// The field table of a jurisdiction's schedule, built once from its row.
std::span<const FieldDef> s2FieldTable(const RatesS2& r);

class FormS2Copy : public FormData {
 public:
  FormS2Copy(FormBase& t, const RatesS2& r) : FormData(t), r_(r) {}
  const RatesS2& rates() const { return r_; }

  std::span<const FieldDef> fieldTable() const override { return s2FieldTable(r_); }
  const CalcTable& calcTable() const override;
  // A copy made once the form is in use gets every field at once.
  void add_fields() override;
  void init_value() override;
  bool form_validate(FieldData& f) override;
  int printNum() override;

  // Computes the field under calculation, by its part in the schedule.
  void compute(std::string_view field);
  // line5905: the person's federal pension amount, up to the cap.
  virtual double pensionCap() const { return r_.pensionCap; }

 protected:
  // The checks of a typed amount, for the own files to reuse. Each refusal
  // shows its message and answers false.
  bool refuse(std::string_view message) const;
  bool married() const;
  // The spouse's year of birth on this return's "ID" (0: none).
  int spouseBorn() const;
  // A missing year refuses; so does a spouse under 65 when `senior`.
  bool spouseAgeKnown(bool senior) const;
  bool withinCap(std::string_view field, double v, double cap) const;
  double own428(std::string_view field) const;

 private:
  void transfer(const S2Transfer& t);
  const RatesS2& r_;
};

// "Line 5902 can't be more than $5,208."
std::string s2CapMessage(std::string_view field, double cap);

// The form type: lazily built; its links from the row.
class FormS2TypeBase : public FormBase {
 public:
  FormS2TypeBase(Taxpayer& t, std::string_view name, std::string_view number);
  const RatesS2& rates() const { return *r_; }
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override;
  void add_internal_srcs() override;

 protected:
  // The links of one line; the own files add theirs after the shared ones.
  void declareLine(std::string_view field);

 private:
  const RatesS2* r_;
};

template <class Copy>
class FormS2Type : public FormS2TypeBase {
 public:
  using FormS2TypeBase::FormS2TypeBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Copy>(*this); }
};

// The copy class of a jurisdiction with no rules of its own.
class FormS2Plain : public FormS2Copy {
 public:
  explicit FormS2Plain(FormBase& t) : FormS2Copy(t, static_cast<FormS2TypeBase&>(t).rates()) {}
};

}  // namespace qbl
