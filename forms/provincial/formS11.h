// The shape every jurisdiction's tuition and education schedule (S11)
// shares: this year's fees and months of study and the amounts brought
// forward, the tax room the 428 leaves, the claim (brought-forward amounts
// first), the most that may be transferred and the carry-forward, computed
// from the jurisdiction's row of ratesS11.h and its 428's row. Every line is
// a row that computes and declares its keys at once; a jurisdiction whose
// schedule departs from the shape gives its own lines, which take the place
// of shared lines of the same name. The twin ("ON(S11)MJ") takes the same
// lines under its own numbers, reading the tax room from the twin 428 and
// the other credit amounts from its section of "T2203".
//
// The lines other forms read are built with the return; the rest, and every
// link, when the schedule is first used.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jurisdiction.h"
#include "forms/formkit.h"
#include "forms/provincial/familylines.h"
#include "forms/provincial/ratesS11.h"

namespace qbl {

// A row built when the schedule is first used.
constexpr FieldDef lazy(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}

// Lines 7 to 12, the same on every page of the family: the room the income
// leaves after the other credit amounts and what is claimed of it.
constexpr std::array<FieldDef, 7> s11ClaimRows() {
  return {
      headed("Amount claimed this year",
             lazy(innerColumn({"line7", FT_MONEY, "Taxable income, or its equivalent above the first tax bracket",
                               "7", 1}))),
      lazy(innerColumn({"line8", FT_MONEY, "Non-refundable tax credit amounts claimed before tuition", "8", 1})),
      lazy(innerColumn({"line9", FT_MONEY, "Line 7 minus line 8 (if negative, enter \"0\")", "9", 1})),
      lazy(noRow({"line10_1", FT_MONEY, "Line 1 or line 9, whichever is less", "", 1})),
      outerColumn({"line10", FT_MONEY, "Unused amounts from earlier years claimed this year", "10", 1}),
      lazy(innerColumn({"line11", FT_MONEY, "Line 9 minus line 10", "11", 1})),
      lazy(outerColumn({"line12", FT_MONEY, "This year's amounts claimed: line 5 or line 11, whichever is less",
                        "12", 1})),
  };
}

// The page of the common layout: the lines other forms read are built at
// once, the line of the total available too where the row says so.
constexpr std::array<FieldDef, 26> s11Fields(bool availableAlwaysBuilt, const char* tuitionLabel,
                                             const char* limitLabel) {
  FieldDef available = outerColumn({"line6", FT_MONEY, "Total available amounts: add lines 1 and 5", "6", 1});
  if (!availableAlwaysBuilt) available = lazy(available);
  const std::array<FieldDef, 9> opening = {
      headed("Amounts available",
             lazy(innerColumn({"line1", FT_MONEY,
                               "Unused provincial tuition and education amounts from your 2016 notice of assessment",
                               "1", 1}))),
      lazy(innerColumn({"line5914", FT_MONEY, tuitionLabel, "5914", 1, 0, 0})),
      lazy(innerColumn({"line5916", FT_MONEY, "Education amount for the months of part-time study", "5916", 1, 0, 0})),
      lazy(innerColumn({"line5916_1", FT_NUMBER, "Number of months of part-time study", "", 1, 0, 1})),
      lazy(innerColumn({"line5918", FT_MONEY, "Education amount for the months of full-time study", "5918", 1, 0, 0})),
      lazy(innerColumn({"line5918_1", FT_NUMBER, "Number of months of full-time study", "", 1, 0, 1})),
      lazy(outerColumn({"line5", FT_MONEY, "This year's amounts: add lines 5914, 5916 and 5918", "5", 1})),
      lazy(noRow({"line5_1", FT_MONEY, "This year's amounts", "", 1})),
      available,
  };
  const std::array<FieldDef, 10> rest = {
      outerColumn({"line13", FT_MONEY, "Total amount claimed this year: add lines 10 and 12 (enter on line 5856)",
                   "13", 1}),
      headed("Transfer and carry forward",
             lazy(innerColumn({"line14", FT_MONEY, "Total available amounts from line 6", "14", 1}))),
      lazy(innerColumn({"line15", FT_MONEY, "Total amount claimed this year from line 13", "15", 1})),
      lazy(outerColumn({"line16", FT_MONEY, "Total unused amount: line 14 minus line 15", "16", 1})),
      lazy(innerColumn({"line17", FT_MONEY, limitLabel, "17", 1})),
      lazy(innerColumn({"line18", FT_MONEY, "This year's amounts claimed from line 12", "18", 1})),
      outerColumn({"line19", FT_MONEY, "Maximum transferable: line 17 minus line 18 (if negative, enter \"0\")",
                   "19", 1}),
      innerColumn({"line5920", FT_MONEY, "Amount transferred to a spouse, parent or grandparent", "5920", 1, 0, 0}),
      {"line5920_1", FT_TEXT, "Transferred to someone other than your spouse (any note here keeps it from your spouse)",
       "", 1},
      outerColumn({"line21", FT_MONEY, "Unused amount to carry forward: line 16 minus line 5920", "21", 1}),
  };
  return joinFields(opening, s11ClaimRows(), rest);
}

// The twin's last lines: the transfer to the spouse and its marker.
constexpr std::array<FieldDef, 2> s11MjTransferRows(const char* transfer, const char* mark, const char* line) {
  return {innerColumn({transfer, FT_MONEY, "Amount transferred to your spouse or common-law partner", line, 1, 0, 0}),
          FieldDef{mark, FT_TEXT, "Not for your spouse's schedule (any note here keeps the transfer from it)", "", 1}};
}

// The twin's page ("ON(S11)MJ"): the lines other forms read (the total
// available, the brought-forward amounts claimed, the amount claimed, the
// transfer and its marker) are built at once.
constexpr std::array<FieldDef, 22> s11MjFields(const char* tuitionLabel, const char* limitLabel,
                                               const char* transfer = "line17", const char* mark = "line17_1",
                                               const char* transferLine = "17") {
  const std::array<FieldDef, 9> opening = {
      headed("Amounts available",
             lazy(innerColumn({"line1", FT_MONEY, "Unused tuition and education amounts from earlier years", "1", 1}))),
      lazy(innerColumn({"line2", FT_MONEY, tuitionLabel, "2", 1, 0, 0})),
      lazy(innerColumn({"line3_1", FT_NUMBER, "Number of months of part-time study", "", 1, 0, 1})),
      lazy(innerColumn({"line3", FT_MONEY, "Education amount for the months of part-time study", "3", 1, 0, 0})),
      lazy(innerColumn({"line4_1", FT_NUMBER, "Number of months of full-time study", "", 1, 0, 1})),
      lazy(innerColumn({"line4", FT_MONEY, "Education amount for the months of full-time study", "4", 1, 0, 0})),
      lazy(noRow({"line5_1", FT_MONEY, "This year's amounts", "", 1})),
      lazy(outerColumn({"line5", FT_MONEY, "This year's amounts: add lines 2, 3 and 4", "5", 1})),
      outerColumn({"line6", FT_MONEY, "Total available amounts: add lines 1 and 5", "6", 1}),
  };
  const std::array<FieldDef, 4> rest = {
      outerColumn({"line13", FT_MONEY, "Total amount claimed this year: add lines 10 and 12", "13", 1}),
      headed("Transfer", lazy(innerColumn({"line14", FT_MONEY, limitLabel, "14", 1}))),
      lazy(innerColumn({"line15", FT_MONEY, "This year's amounts claimed from line 12", "15", 1})),
      lazy(outerColumn({"line16", FT_MONEY, "Maximum transferable: line 14 minus line 15 (if negative, enter \"0\")",
                        "16", 1})),
  };
  return joinFields(opening, s11ClaimRows(), rest, s11MjTransferRows(transfer, mark, transferLine));
}

// Rows the resident's page and the twin's share where a jurisdiction numbers
// its own lines.

// Nunavut's months of study, their education and textbook amounts and the
// part-time and full-time totals (lines 3 to 8), the totals under the names
// the page gives them ("line5916" prints as line 5916).
constexpr std::array<FieldDef, 12> s11NunavutStudyRows(const LinesS11& l) {
  return {
      lazy(innerColumn({"line3_1", FT_NUMBER, "Number of months of part-time study", "", 1, 0, 1})),
      lazy(innerColumn({"line3", FT_MONEY, "Education amount: part-time months multiplied by $120", "3", 1, 0, 0})),
      lazy(noRow({"line4_1", FT_NUMBER, "Number of months of part-time study", "", 1, 0, 1})),
      lazy(innerColumn({"line4", FT_MONEY, "Textbook amount: part-time months multiplied by $20", "4", 1, 0, 0})),
      lazy(innerColumn({l.partTotal, FT_MONEY, "Part-time education and textbook amounts: add lines 3 and 4",
                        l.partTotal + 4, 1, 0, 0})),
      lazy(noRow({l.partTotalWork, FT_MONEY, "Part-time education and textbook amounts", "", 1})),
      lazy(innerColumn({"line6_1", FT_NUMBER, "Number of months of full-time study", "", 1, 0, 1})),
      lazy(innerColumn({"line6", FT_MONEY, "Education amount: full-time months multiplied by $400", "6", 1, 0, 0})),
      lazy(noRow({"line7_1", FT_NUMBER, "Number of months of full-time study", "", 1, 0, 1})),
      lazy(innerColumn({"line7", FT_MONEY, "Textbook amount: full-time months multiplied by $65", "7", 1, 0, 0})),
      lazy(innerColumn({l.fullTotal, FT_MONEY, "Full-time education and textbook amounts: add lines 6 and 7",
                        l.fullTotal + 4, 1, 0, 0})),
      lazy(noRow({l.fullTotalWork, FT_MONEY, "Full-time education and textbook amounts", "", 1})),
  };
}

// Nunavut's lines 11 to 16: the room and what is claimed of it.
constexpr std::array<FieldDef, 7> s11NunavutClaimRows() {
  return {
      headed("Amount claimed this year",
             lazy(innerColumn({"line11", FT_MONEY, "Taxable income, or its equivalent above the first tax bracket",
                               "11", 1}))),
      lazy(innerColumn({"line12", FT_MONEY, "Non-refundable tax credit amounts claimed before tuition", "12", 1})),
      lazy(innerColumn({"line13", FT_MONEY, "Line 11 minus line 12 (if negative, enter \"0\")", "13", 1})),
      lazy(noRow({"line14_1", FT_MONEY, "Line 1 or line 13, whichever is less", "", 1})),
      outerColumn({"line14", FT_MONEY, "Unused amounts from earlier years claimed this year", "14", 1}),
      lazy(innerColumn({"line15", FT_MONEY, "Line 13 minus line 14", "15", 1})),
      lazy(outerColumn({"line16", FT_MONEY, "This year's amounts claimed: line 9 or line 15, whichever is less",
                        "16", 1})),
  };
}

// Yukon's lines 4 to 8: the room and the brought-forward amounts claimed of it.
constexpr std::array<FieldDef, 6> s11YukonClaimRows() {
  return {
      headed("Amount claimed this year",
             lazy(innerColumn({"line4", FT_MONEY, "Taxable income, or its equivalent above the first tax bracket",
                               "4", 1}))),
      lazy(innerColumn({"line5", FT_MONEY, "Non-refundable tax credit amounts claimed before tuition", "5", 1})),
      lazy(innerColumn({"line6", FT_MONEY, "Line 4 minus line 5 (if negative, enter \"0\")", "6", 1})),
      lazy(noRow({"line7_1", FT_MONEY, "Line 1 or line 6, whichever is less", "", 1})),
      outerColumn({"line7", FT_MONEY, "Unused amounts from earlier years claimed this year", "7", 1}),
      lazy(innerColumn({"line8", FT_MONEY, "Line 6 minus line 7", "8", 1})),
  };
}

inline constexpr const char* kS11FederalTuitionLabel = "Eligible tuition fees (line 320 of federal Schedule 11)";
inline constexpr const char* kS11LimitLabel = "Line 5 or $5,000, whichever is less";
inline constexpr const char* kS11KeyedTuitionLabel = "Eligible tuition fees for studies before September 5, 2017";
inline constexpr const char* kS11OntarioLimitLabel = "Line 5 or $7,033, whichever is less";

// The lines of a schedule by role: the row's for the variant, with the line
// of the amount claimed that the 428 (or, for the twin, "T2203") reads.
struct S11Names : LinesS11 {};
S11Names s11Names(const RatesS11& r, Variant v);
// The line "CARRY" takes as the earlier years' amounts used this year: a
// schedule that claims them on its claim line (NB) has no line of its own.
inline const char* s11CarryUsed(const RatesS11& r) {
  return *r.lines.carryUsed ? r.lines.carryUsed : s11Names(r, Variant::Resident).claim;
}

// Where a variant reads the tax room and the other credit amounts from: the
// 428's lines, or the twin 428 ("ON428MJ") and the jurisdiction's section of
// "T2203" ("ON_line5804", its numbered lines by role).
struct S11Reads {
  std::string form428;  // the tax room's lines
  std::string taxable;
  std::string tax;
  std::string amounts;
  std::vector<std::string> credits;  // the other credit amounts, in order, "RC269" line 5120 last
};
S11Reads s11Reads(const RatesS11& r, Variant v);

// The lines of a schedule: a jurisdiction's own lines first, then every
// shared line whose field and keys the row names and no own line took.
using S11OwnLines = std::vector<FamilyLine> (*)(const S11Names&);
const FamilyLines& s11Lines(const RatesS11& r, Variant v, S11OwnLines own = nullptr);

class FormS11 : public FamilyCopy {
 public:
  explicit FormS11(FormBase& t);
  const RatesS11& rates() const { return r_; }
  const S11Names& names() const { return names_; }

  // The lines other forms read first; a copy made once the form is in use
  // gets every line.
  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }
  std::span<const FieldDef> fieldTable() const override;
  void init_value() override;
  int printNum() override;
  void compute(const FamilyLine& l) override;

  // Whether the federal schedule counts the part-time months as full-time.
  bool partTimeAsFullTime() const { return !ftext("line345", "S11").empty(); }

 protected:
  // A line of the copy read directly (outside any calculation); 0 when the
  // line is not built yet.
  double stored(std::string_view name) const {
    const FieldData* f = fieldDatas.find(name);
    return f ? f->numValue : 0.0;
  }

 private:
  const RatesS11& r_;
  Variant variant_;
  S11Names names_;
};

// The copy class of a schedule whose only own part is its page.
template <const auto& Fields>
class FormS11Page : public FormS11 {
 public:
  using FormS11::FormS11;
  std::span<const FieldDef> fieldTable() const override { return Fields; }
};

// The form type of a schedule: built lazily, every link declared with the
// inner lines.
class FormS11TypeBase : public FormBase {
 public:
  FormS11TypeBase(Taxpayer& t, std::string_view name, std::string_view number, S11OwnLines own);
  const RatesS11& rates() const { return r_; }
  Variant variant() const { return variant_; }
  const FamilyLines& lines() const { return *lines_; }
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    limitMonths();
    limitTransfer();
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override { lines_->declareAll(*this); }
  // The keyed transfer stays within the most that may be transferred: the
  // amount used is held there while that is below the entry.
  void limitTransfer();
  // Months keyed on the schedule: the two counts together at most the row's,
  // the part-time months giving way first (full-time months count first).
  void limitMonths();

 private:
  const RatesS11& r_;
  Variant variant_;
  const FamilyLines* lines_;
};

// The form type of a schedule whose copies are of class Copy (constructed
// from the type); Copy::ownLines, where it has one, gives its own lines.
template <class Copy>
class FormS11Type : public FormS11TypeBase {
 public:
  FormS11Type(Taxpayer& t, std::string_view name, std::string_view number)
      : FormS11TypeBase(t, name, number, ownLines()) {}
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Copy>(*this); }

 private:
  static S11OwnLines ownLines() {
    if constexpr (requires { &Copy::ownLines; })
      return &Copy::ownLines;
    else
      return nullptr;
  }
};

// The form type of a schedule of the common shape (resident or twin).
std::unique_ptr<FormBase> makeFormS11(Taxpayer& t, std::string_view name, std::string_view number);

}  // namespace qbl
