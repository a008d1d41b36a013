// The partnership forms: the slip "T5013" and the statements "T5013_" and
// "T5013A_". One copy class serves all three; they differ in their field
// tables and in which box plays which part (the layout below). The slip builds
// its boxes from coded rows and sorts its foreign amounts by the countries it
// names; a statement's boxes are entered and its foreign amounts go to the one
// country number it names.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/formsfd.h"
#include "forms/formkit.h"
#include "forms/statements/statementdata.h"

namespace qbl {

struct PartnershipBoxes {
  std::array<const char*, 2> rental;  // either not 0: the slip is rental (line 160)
  const char* rentalGross;
  // Business, professional, commission, farming, fishing (lines 162 to 170):
  // the first kind whose income box, or extra box, is not 0 takes its gross.
  struct Kind {
    const char* income;
    const char* extra;  // a second box that marks the kind, or none
    const char* gross;
  };
  std::array<Kind, 5> kinds;
  // The gross revenue the financial data reports (added up, each box once).
  std::array<const char*, 4> sales;
  const char* sinBox;          // the person's SIN
  const char* partnershipId;   // the partnership's account number
  const char* taxShelterId;    // the tax shelter identification
  bool taxShelterPrefix;       // filed with "TS" in front
  const char* share;           // the partner's share (percent)
  bool trimmedAddress;         // an address of blanks alone counts as none
  bool codedRows;              // boxes and buckets from coded rows; else one country number
};

// The slip's coded rows and the boxes they rebuild.
namespace partnership {
inline constexpr int kAmountRows = 12;
inline constexpr int kTextRows = 4;
inline constexpr int kCountries = 5;  // foreign country numbers 0 to 4
inline constexpr const char* kBuckets[] = {"nonBusi431_country", "nonBusi433_country", "busi431_country"};
// The five country buckets of each family, as the three forms declare them.
inline constexpr FieldDef kBucketFields[] = {
    {"nonBusi431_country0", FT_MONEY},
    {"nonBusi431_country1", FT_MONEY},
    {"nonBusi431_country2", FT_MONEY},
    {"nonBusi431_country3", FT_MONEY},
    {"nonBusi431_country4", FT_MONEY},
    {"nonBusi433_country0", FT_MONEY},
    {"nonBusi433_country1", FT_MONEY},
    {"nonBusi433_country2", FT_MONEY},
    {"nonBusi433_country3", FT_MONEY},
    {"nonBusi433_country4", FT_MONEY},
    {"busi431_country0", FT_MONEY},
    {"busi431_country1", FT_MONEY},
    {"busi431_country2", FT_MONEY},
    {"busi431_country3", FT_MONEY},
    {"busi431_country4", FT_MONEY},
};

// Whether "box" + number is one of the boxes the rows rebuild (amounts or texts).
bool rebuiltAmountBox(std::string_view number);
bool rebuiltTextBox(std::string_view number);

// Where tax data meant for a rebuilt box goes: the row already naming that box,
// else the first row without a number. Its number and value fields.
struct RowTarget {
  std::string numField;
  std::string valueField;
  bool text = false;
};
std::optional<RowTarget> rowFor(const FormData& copy, std::string_view box);

// Whether the form is one of the three partnership forms.
bool isPartnershipForm(std::string_view form);
// The accessors of the financial data, by name; nothing for a name not offered.
std::optional<statements::Answer> accessor(const FormData& copy, std::string_view name);
// Every accessor name the three forms answer.
std::span<const std::string_view> accessorNames();
}  // namespace partnership

class PartnershipSlip : public FormDataSFD {
 public:
  using FormDataSFD::FormDataSFD;
  const CalcTable& calcTable() const override;
  virtual const PartnershipBoxes& boxes() const = 0;

  void add_netfile_fields() override;
  int printNum() override { return -1; }
  void Form_Change(FieldData& f) override;
  // The slip's joined address is one blank before any line is entered: a
  // copy computes it when it starts, as reading the file back would.
  void init_value() override {
    if (FieldData* f = field("partnership_address"); f && f->isComputed()) f->calculate();
  }

  void line160_cal();
  void line162_cal() { kindLine(0); }
  void line164_cal() { kindLine(1); }
  void line166_cal() { kindLine(2); }
  void line168_cal() { kindLine(3); }
  void line170_cal() { kindLine(4); }
  // The slip's earned income, which the family summary adds up: its five
  // kinds of self-employment income.
  void earnedIncome_cal();
  void only_income_cal();
  void netfile_cal();
  void sinBox_cal() { resultText(ftext("SIN", "ID")); }
  void partnership_address_cal() { resultText(ftext("partnership_address1") + " " + ftext("partnership_address2")); }
  // The slip: boxes, credit splits' sources and foreign buckets from the rows.
  void trigger_cal();
  // A statement: its three foreign amounts under its country number.
  void trigger2_cal();
  void nonBusi431_cal() { result(fv("box81")); }
  void nonBusi433_cal() { result(fv("box55")); }
  void busi431_cal() { result(fv("box82")); }
  // A credit-type split of box 186 or 187 (row I of the split table).
  void splitLine(std::size_t i);

  // The links of every computed field for a form type with these boxes.
  static void declareLinks(FormBase& f, const PartnershipBoxes& b);

 private:
  void kindLine(std::size_t k);
};

// A partnership form of this field table and these boxes; the forms differ in
// nothing else.
template <const auto& Fields, const PartnershipBoxes& Boxes>
class PartnershipSlipOf : public PartnershipSlip {
 public:
  using PartnershipSlip::PartnershipSlip;
  std::span<const FieldDef> fieldTable() const override { return Fields; }
  const PartnershipBoxes& boxes() const override { return Boxes; }
};

template <const auto& Fields, const PartnershipBoxes& Boxes>
class PartnershipSlipType : public FormTypeOf<PartnershipSlipOf<Fields, Boxes>> {
 public:
  using FormTypeOf<PartnershipSlipOf<Fields, Boxes>>::FormTypeOf;
  void add_cal_srcs() override { PartnershipSlip::declareLinks(*this, Boxes); }
};

}  // namespace qbl
