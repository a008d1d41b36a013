// Form "T2202A": tuition and enrolment certificate, one copy per certificate.
// Up to four study periods, totalled per copy for Schedule 11.
#include "forms/formkit.h"

namespace qbl {
namespace {

// One study period: its dates, tuition and months of part-time and full-time study.
#define QBL_T2202A_PERIOD(r)                                                              \
  headed("Study period " #r, {"toYear" #r, FT_TEXT, "To: year", "", 1, 0, -1, nullptr, FF_CHART}), \
      FieldDef{"toMonth" #r, FT_TEXT, "To: month", "", 1, 0, -1, nullptr, FF_CHART},       \
      FieldDef{"fromYear" #r, FT_TEXT, "From: year", "", 1, 0, -1, nullptr, FF_CHART},     \
      FieldDef{"fromMonth" #r, FT_TEXT, "From: month", "", 1, 0, -1, nullptr, FF_CHART},   \
      FieldDef{"tuition" #r, FT_MONEY, "Eligible tuition fees", "", 1, 0, -1, nullptr, FF_CHART}, \
      FieldDef{"partTime" #r, FT_NUMBER, "Number of months part-time", "", 1, 0, 1, nullptr, FF_CHART}, \
      FieldDef {                                                                          \
    "fullTime" #r, FT_NUMBER, "Number of months full-time", "", 1, 0, 1, nullptr, FF_CHART \
  }

// The period rows take their names from the macro's digit, as in tuition3 or fullTime3. total()
// and the links build on the same names, so a fifth period needs a row here, a digit in total()
// and a source in each of the three links.
constexpr FieldDef kFields[] = {
    headed("Student", {"name", FT_TEXT, "Student's name", "", 1}),
    {"studentNumber", FT_TEXT, "Student number", "", 1},
    QBL_T2202A_PERIOD(1),
    QBL_T2202A_PERIOD(2),
    QBL_T2202A_PERIOD(3),
    QBL_T2202A_PERIOD(4),
    headed("Totals", {"tuitionTotal", FT_MONEY, "Total eligible tuition fees", "A", 1}),
    {"partTimeTotal", FT_NUMBER, "Total months part-time", "B", 1, 0, 1},
    {"fullTimeTotal", FT_NUMBER, "Total months full-time", "C", 1, 0, 1},
    headed("Educational institution", {"institution1", FT_TEXT, "Name of the educational institution", "", 1}),
    {"institution2", FT_TEXT, "Address of the educational institution", "", 1},
};
#undef QBL_T2202A_PERIOD

class FormT2202A : public FormData {
 public:
  using FormData::FormData;
  // The array has static storage, so the span stays valid for as long as the program runs.
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void tuitionTotal_cal() { total("tuition"); }
  void partTimeTotal_cal() { total("partTime"); }
  void fullTimeTotal_cal() { total("fullTime"); }

 private:
  // Adds one kind of amount over the four periods and writes it to the field being calculated. The
  // prefix and the digit make the field name: with tuition1 2,500, tuition2 1,800 and 0 in the
  // other two, the prefix "tuition" gives 4,300.
  void total(const std::string& prefix) {
    double sum = 0;
    for (const char* r : {"1", "2", "3", "4"}) sum += fv(prefix + r);
    result(sum);
  }
};

class FormT2202As : public FormTypeOf<FormT2202A> {
 public:
  using FormTypeOf::FormTypeOf;
  // These names must match the ones total() puts together; a period missing here would still be
  // added, but a change to it would not bring the total up to date.
  void add_cal_srcs() override {
    links("tuitionTotal", {"tuition1", "tuition2", "tuition3", "tuition4"});
    links("partTimeTotal", {"partTime1", "partTime2", "partTime3", "partTime4"});
    links("fullTimeTotal", {"fullTime1", "fullTime2", "fullTime3", "fullTime4"});
  }
};

// Built on the first call and shared by all certificates, since the entries name methods and hold
// no amounts.
const CalcTable& FormT2202A::calcTable() const {
  static const CalcTable t = {
      CALC(FormT2202A, tuitionTotal),
      CALC(FormT2202A, partTimeTotal),
      CALC(FormT2202A, fullTimeTotal),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T2202A", FormT2202As);

}  // namespace qbl
