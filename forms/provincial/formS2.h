// The shape every provincial schedule of amounts transferred from the spouse
// shares ("ON(S2)", "AB(S2)", ...): the spouse's transferable amounts, their
// total, the spouse's income and own credit amounts, the part of the income
// the credits leave, and the result the jurisdiction's 428 takes into line
// 5864, all from the jurisdiction's row of ratesS2.h and its 428's row. On a
// joint return the spouse's lines are read from the spouse's return; on a
// single return they are typed and checked here. A jurisdiction with rules
// of its own gives its copy class in its own file, overriding the methods
// below.
//
// The schedule has two variants: the resident's ("ON(S2)") and the
// multiple-jurisdiction twin ("ON(S2)MJ"), which numbers its transferred
// lines from line 1. A twin's line that depends on where the person lives
// reads both the resident's forms and the section of "T2203" with the
// twin's 428 and tuition schedule, and takes the first when the return's
// province is the schedule's jurisdiction. The variant gives the line names
// by role and where each line reads from; the lines are rows that compute
// and declare at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/jurisdiction.h"
#include "forms/formkit.h"
#include "forms/provincial/familylines.h"
#include "forms/provincial/ratesS2.h"

namespace qbl {

struct Rates428;

// The lines of one schedule by role.
struct S2Names {
  std::vector<std::string> transfers;  // in the row's order: "line5902" (resident), "line1" (twin)
  std::string total;                   // "line5"
  std::string income;                  // "line6": the spouse's taxable income or its equivalent
  std::string credits;                 // "line7": the spouse's own credit amounts
  std::string difference;              // "line5912" (twin "line8"): income less credits
  std::string differenceCopy;          // "line5912_1"
  std::string result;                  // "line9": what the 428 takes into line 5864
};

// Where a variant of the schedule reads from, by role. The twin reads the
// resident's forms when its jurisdiction is the province of residence and
// its own ("T2203", the 428's twin, the tuition schedule's twin) otherwise.
struct S2Reads {
  std::string form428;       // the resident's 428: income lines, the entry rule's basic amount
  std::string amounts;       // the spouse's amount lines: the 428, or "T2203" (twin)
  std::string prefix;        // before each amount line's name: "" or "ON_"
  std::string tuition;       // the spouse's tuition schedule
  std::string subtotal;      // "FORM+field" of the couple test's credits
  std::string rate;          // "FORM+field" of the lowest rate
  std::string testTax;       // "FORM+field" of the couple test's tax
  // The twin's own forms, read off residence.
  std::string twin428;          // "ON428MJ"
  std::string twinTuition;      // "ON(S11)MJ"
  std::string twinTransfer;     // its transfer line and marker
  std::string twinTransferMark;
  std::string twinDisability;   // the section's disability amount for self
  std::string twinTuitionLine;  // the section's tuition line ("line5857")
};

// The amounts a variant transfers, in its order (the twin may have one more).
std::vector<S2Transfer> s2Transfers(const RatesS2& r, Variant v);
// A transferred line typed only, with no calculation.
bool s2Entered(const RatesS2& r, Variant v, const S2Transfer& x);
S2Names s2Names(const RatesS2& r, Variant v);
S2Reads s2Reads(const RatesS2& r, Variant v);
// The lines of a schedule, each with the keys it reads; kept for the run.
const FamilyLines& s2Lines(const RatesS2& r, Variant v);
// The field table of a schedule, built once from its row.
std::span<const FieldDef> s2FieldTable(const RatesS2& r, Variant v);
// The 428 row of the schedule's jurisdiction.
const Rates428& s2Rates428(const RatesS2& r);

// The caps of typed amounts, the jurisdiction's own amount where the row has none.
double s2AgeCap(const RatesS2& r);
double s2DisabilityCap(const RatesS2& r, bool minor);
double s2PensionCap(const RatesS2& r);
double s2TuitionCap(const RatesS2& r);

class FormS2Copy : public FamilyCopy {
 public:
  FormS2Copy(FormBase& t, const RatesS2& r, Variant v = Variant::Resident);
  // The copy of a type of this family, of the type's row and variant.
  explicit FormS2Copy(FormBase& t);
  const RatesS2& rates() const { return r_; }
  Variant variant() const { return variant_; }
  const S2Names& names() const { return names_; }

  std::span<const FieldDef> fieldTable() const override { return s2FieldTable(r_, variant_); }
  // A copy made once the form is in use gets every field at once.
  void add_fields() override;
  void init_value() override;
  bool form_validate(FieldData& f) override;
  int printNum() override;
  void compute(const FamilyLine& l) override;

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
  // This return lives in the schedule's jurisdiction: the resident's always.
  bool residence() const;
  // A field of this return's "T2203".
  double ownT2203(std::string_view field) const;
  // The transferred line read from the source on the row ("line5808"), or
  // the first of the role; empty when none.
  std::string_view lineOf(std::string_view source) const;
  std::string_view lineOf(S2From role) const;

 private:
  const RatesS2& r_;
  Variant variant_;
  S2Names names_;
};

// "Line 5902 can't be more than $5,208."
std::string s2CapMessage(std::string_view field, double cap);

// Makes the form type of a schedule by its name, either variant, on its
// jurisdiction's own copy class where it has one.
std::unique_ptr<FormBase> makeS2Type(Taxpayer& t, std::string_view name, std::string_view number);
// A jurisdiction's own copy class, registered from its file.
bool registerS2Copy(std::string_view code, FormFactory make);

// The form type: lazily built; its links are its lines' keys.
class FormS2TypeBase : public FormBase {
 public:
  FormS2TypeBase(Taxpayer& t, std::string_view name, std::string_view number);
  const RatesS2& rates() const { return *r_; }
  Variant variant() const { return variant_; }
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override;
  void add_internal_srcs() override;

 private:
  const RatesS2* r_;
  Variant variant_;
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
  explicit FormS2Plain(FormBase& t) : FormS2Copy(t) {}
};

}  // namespace qbl
