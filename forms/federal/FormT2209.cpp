// Form "T2209": federal foreign tax credits, one copy per foreign country,
// numbered by "foreign_country". Each copy adds the partnership slips' and
// statements' foreign amounts of its country to what is entered, and shows
// its totals in the slots of its country ("line1_country2" ...), which the
// provincial credit form reads; the slots of the other countries are 0.
#include <string>

#include "forms/federal/foreigncountry.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Foreign country",
           {"foreign_country", FT_TEXT, "Country number (empty for the first country, 1 to 4 for the others)", "", 1}),
    {"country_name", FT_TEXT, "Name of the country", "", 1},
    {"foreign_employment_income_not_from_slips", FT_MONEY, "Foreign employment income not reported on slips", "", 1},
    {"foreign_pension_not_from_slips", FT_MONEY, "Foreign pension income not reported on slips", "", 1},
    {"foreign_other_income_not_from_slips", FT_MONEY, "Other foreign income not reported on slips", "", 1},
    headed("Non-business income",
           innerColumn({"tax_paid_nonbusiness", FT_MONEY, "Non-business income tax paid (not from partnerships)", "", 1})),
    innerColumn({"income_nonbusiness", FT_MONEY, "Net foreign non-business income (not from partnerships)", "", 1}),
    headed("Business income",
           innerColumn({"tax_paid_business", FT_MONEY, "Business income tax paid (not from partnerships)", "", 1})),
    {"amountCountry0", FT_MONEY},
    {"amountCountry1", FT_MONEY},
    {"amountCountry2", FT_MONEY},
    {"amountCountry3", FT_MONEY},
    {"amountCountry4", FT_MONEY},
    {"MamountCountry0", FT_MONEY},
    {"MamountCountry1", FT_MONEY},
    {"MamountCountry2", FT_MONEY},
    {"MamountCountry3", FT_MONEY},
    {"MamountCountry4", FT_MONEY},
    // What minimum tax reads of each country: the totals with the partnerships'.
    {"line431", FT_MONEY},
    {"line433", FT_MONEY},
    {"line434", FT_MONEY},
    {"line439", FT_MONEY},
    {"Mline12", FT_MONEY},
    // The federal credit on non-business income; 0 until the credit is computed here.
    {"nonbusiness_credit", FT_MONEY},
    // The net income the credits divide by, ordinary and multiple-jurisdiction.
    {"line2_2", FT_MONEY},
    {"line2_2MJ", FT_MONEY},
    // The country slots the provincial credit form reads.
    {"line1_country0", FT_MONEY},
    {"line1_country1", FT_MONEY},
    {"line1_country2", FT_MONEY},
    {"line1_country3", FT_MONEY},
    {"line1_country4", FT_MONEY},
    {"line2_1_country0", FT_MONEY},
    {"line2_1_country1", FT_MONEY},
    {"line2_1_country2", FT_MONEY},
    {"line2_1_country3", FT_MONEY},
    {"line2_1_country4", FT_MONEY},
    {"entitleCountry0", FT_MONEY},
    {"entitleCountry1", FT_MONEY},
    {"entitleCountry2", FT_MONEY},
    {"entitleCountry3", FT_MONEY},
    {"entitleCountry4", FT_MONEY},
};

// The partnership forms that fill the foreign buckets by country.
constexpr const char* kPartnershipForms[] = {"T5013", "T5013_", "T5013A_"};

// A total: what is entered plus the partnership bucket of the copy's country.
struct Bucket {
  const char* total;
  const char* entered;
  const char* bucket;  // "nonBusi431_country": its country number follows
};
constexpr Bucket kBucketTotals[] = {
    {"line431", "tax_paid_nonbusiness", "nonBusi431_country"},
    {"line433", "income_nonbusiness", "nonBusi433_country"},
    {"line434", "tax_paid_business", "busi431_country"},
};

// A country slot family and the total it shows.
struct Slot {
  const char* stem;
  const char* from;
};
constexpr Slot kSlots[] = {
    {"line1_country", "line431"},
    {"line2_1_country", "line433"},
    {"entitleCountry", "nonbusiness_credit"},
};

class FormT2209 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  int country() const { return foreignCountryNumber(ftext("foreign_country")); }

  void total(const Bucket& b) {
    double v = fv(b.entered);
    for (const char* form : kPartnershipForms) v += fieldSumValue(countrySlot(b.bucket, country()), form);
    result(v);
  }
  void slot(const Slot& s, int k) {
    if (country() == k) return result(fv(s.from));
    resultText("0");
  }
};

class FormT2209s : public FormTypeOf<FormT2209> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    for (const Bucket& b : kBucketTotals) {
      links(b.total, {b.entered, "foreign_country"});
      for (const char* form : kPartnershipForms)
        for (int k = 0; k < kForeignCountries; ++k) add_field_src(b.total, countrySlot(b.bucket, k), form);
    }
    for (const Slot& s : kSlots)
      for (int k = 0; k < kForeignCountries; ++k) links(countrySlot(s.stem, k), {"foreign_country", s.from});
  }
};

template <std::size_t I>
void bucketMethod(FormData& f) {
  static_cast<FormT2209&>(f).total(kBucketTotals[I]);
}
template <std::size_t S, int K>
void slotMethod(FormData& f) {
  static_cast<FormT2209&>(f).slot(kSlots[S], K);
}
#define QBL_SLOT(S, K) CalcEntry{calcMethodName(countrySlot(kSlots[S].stem, K)), &slotMethod<S, K>, nullptr}
#define QBL_SLOTS(S) QBL_SLOT(S, 0), QBL_SLOT(S, 1), QBL_SLOT(S, 2), QBL_SLOT(S, 3), QBL_SLOT(S, 4)

const CalcTable& FormT2209::calcTable() const {
  static_assert(kForeignCountries == 5, "a slot method per country below");
  static const CalcTable t = {
      CalcEntry{calcMethodName(kBucketTotals[0].total), &bucketMethod<0>, nullptr},
      CalcEntry{calcMethodName(kBucketTotals[1].total), &bucketMethod<1>, nullptr},
      CalcEntry{calcMethodName(kBucketTotals[2].total), &bucketMethod<2>, nullptr},
      QBL_SLOTS(0),
      QBL_SLOTS(1),
      QBL_SLOTS(2),
  };
  return t;
}
#undef QBL_SLOTS
#undef QBL_SLOT

}  // namespace

QBL_REGISTER_FORM("T2209", FormT2209s);

}  // namespace qbl
