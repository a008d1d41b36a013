// Form "S3A": the dispositions of one holding of shares or fund units, up to
// 50 per copy. Schedule 3 takes the person's share of the copy's totals; a
// copy split into the spouse's return repeats every edit there.
#include <iterator>
#include <string>

#include "engine/numtext.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr int kRows = 50;

// One transaction: the seven cells of its row, each computed by the row's method.
#define QBL_S3A_ROW(r)                                                                                        \
  headed("Transaction " #r, {"number" #r, FT_NUMBER, "Number of shares or units", "", 1, 0, -1, nullptr, FF_CHART}), \
      FieldDef{"name" #r, FT_TEXT, "Description", "", 1, 0, -1, nullptr, FF_CHART},                          \
      FieldDef{"year" #r, FT_TEXT, "Year of acquisition", "", 1, 0, -1, nullptr, FF_CHART},                  \
      innerColumn({"proceed" #r, FT_MONEY, "Proceeds of disposition", "", 1, 0, -1, nullptr, FF_CHART}),      \
      innerColumn({"ACB" #r, FT_MONEY, "Adjusted cost base", "", 1, ST_NEGATIVE, -1, nullptr, FF_CHART}),     \
      innerColumn({"expense" #r, FT_MONEY, "Outlays and expenses", "", 1, 0, -1, nullptr, FF_CHART}),         \
      innerColumn({"gain" #r, FT_MONEY, "Gain (or loss)", "", 1, 0, -1, nullptr, FF_CHART})

// Rows t1 to t9: QBL_S3A_TEN(2) gives rows 21 to 29.
#define QBL_S3A_TEN(t)                                                                                    \
  QBL_S3A_ROW(t##1), QBL_S3A_ROW(t##2), QBL_S3A_ROW(t##3), QBL_S3A_ROW(t##4), QBL_S3A_ROW(t##5), \
      QBL_S3A_ROW(t##6), QBL_S3A_ROW(t##7), QBL_S3A_ROW(t##8), QBL_S3A_ROW(t##9)

constexpr FieldDef kFields[] = {
    // The person's share of the totals, what Schedule 3 adds up: the text
    // keeps the whole total, the number the share.
    {"line131_split", FT_MONEY, "", "", 0, ST_SHARE_NEGATIVE},
    {"line132_split", FT_MONEY, "", "", 0, ST_SHARE_NEGATIVE},
    {"percentage_internal", FT_PERCENT, "", "", 0, 0, 2, "100"},
    QBL_S3A_ROW(1), QBL_S3A_ROW(2), QBL_S3A_ROW(3), QBL_S3A_ROW(4), QBL_S3A_ROW(5),
    QBL_S3A_ROW(6), QBL_S3A_ROW(7), QBL_S3A_ROW(8), QBL_S3A_ROW(9), QBL_S3A_ROW(10),
    QBL_S3A_TEN(1), QBL_S3A_ROW(20), QBL_S3A_TEN(2), QBL_S3A_ROW(30), QBL_S3A_TEN(3), QBL_S3A_ROW(40),
    QBL_S3A_TEN(4), QBL_S3A_ROW(50),
    headed("Totals", outerColumn({"line131", FT_MONEY, "Total proceeds of disposition", "131", 1})),
    outerColumn({"line132", FT_MONEY, "Total gain (or loss)", "132", 1}),
    headed("Your share", {"percentage", FT_PERCENT, "Your percentage", "", 1, ST_SHARE_PERCENT, 2}),
};
#undef QBL_S3A_TEN
#undef QBL_S3A_ROW
// Every row is there once: three working fields, the rows, the totals and the share.
static_assert(std::size(kFields) == 3 + 7 * kRows + 3);

std::string cell(const char* prefix, int row) { return prefix + std::to_string(row); }

class FormS3A : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  int printNum() override { return field("line131")->numValue != 0 || field("line132")->numValue != 0 ? 0 : -1; }

  void Form_Change(FieldData& f) override {
    if (!spouseForm) return;
    // The linked copy holds the same holding; only the share is each person's own.
    if (f.fieldName == "percentage") {
      eng().MsgBox("You might need to adjust the percentage of corresponding S3A in your spousal return as well.");
    } else if (FieldData* theirs = spouseForm->field(f.fieldName)) {
      theirs->setFieldValue(f.dispValue);
    }
  }

  void gain_cal(int r) { result(fv(cell("proceed", r)) - fv(cell("ACB", r)) - fv(cell("expense", r))); }
  // The totals, then the share of them Schedule 3 reads.
  void line131_cal() { total("proceed", "line131_split"); }
  void line132_cal() { total("gain", "line132_split"); }
  // The person's share as a percentage; nothing entered counts in full.
  void percentage_internal_cal() {
    const double p = fv("percentage");
    result(p == 0 ? 100 : p * 100);
  }

 private:
  void total(const char* prefix, const char* share) {
    double sum = 0;
    for (int r = 1; r <= kRows; ++r) sum += fv(cell(prefix, r));
    result(sum);
    field(share)->setFieldValue(formatF(sum));
  }
};

class FormS3As : public FormTypeOf<FormS3A> {
 public:
  FormS3As(Taxpayer& t, std::string_view name, std::string_view number) : FormTypeOf(t, name, number) {
    formAlias = "Mutul Funds/Stocks Transations";
  }
  void add_cal_srcs() override {
    for (int r = 1; r <= kRows; ++r) {
      const std::string gain = cell("gain", r);
      for (const char* p : {"proceed", "ACB", "expense"}) add_field_src(gain, cell(p, r));
      add_field_src("line131", cell("proceed", r));
      add_field_src("line132", gain);
    }
    links("percentage_internal", {"percentage"});
    links("line131_split", {"line131"});
    links("line132_split", {"line132"});
  }
};

const CalcTable& FormS3A::calcTable() const {
  static const CalcTable t = {
      ROWCALC(FormS3A, gain),
      CALC(FormS3A, line131),
      CALC(FormS3A, line132),
      CALC(FormS3A, percentage_internal),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S3A", FormS3As);

}  // namespace qbl
