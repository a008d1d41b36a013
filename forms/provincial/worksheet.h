// The shape every jurisdiction's worksheet shares: the age-amount block, the
// block of the supplement for a disabled person under 18, the dividend tax
// credit block and the band charts, computed from the jurisdiction's row of
// ratesWS.h. Every line is a row that computes and declares its keys at
// once. A worksheet with lines of its own has its own file: its copy class
// adds its rows around the charts and gives its own lines (ownLines).
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jurisdiction.h"
#include "forms/formkit.h"
#include "forms/provincial/familylines.h"
#include "forms/provincial/ratesWS.h"

namespace qbl {

// "line3_col2_line5", or "line51_line5" for a chart of one column; "" for a
// chart or column the row (or its twin) does not have. The twin names the
// same chart its own way ("line29_col2_line5").
std::string wsChartField(const RatesWS& r, int chart, int col, int line, Variant v = Variant::Resident);

// A cell of the twin's levy chart: "NLTDRI_col4_line3" (column, then row
// from 1); "" where the row has no levy.
std::string wsLevyField(const RatesWS& r, int col, int row);

// The eight lines of the dividend tax credit by step: the row's working
// lines, with the two results named by the reader: the 428's
// dividendWithout and dividendWith, or those of the twin's 428 row
// ("line13_line0" and "line13_line6" mostly), which the twin 428 reads.
std::array<std::string, 8> wsDividendNames(const RatesWS& r, Variant v = Variant::Resident);

// The base of the supplement for a disabled person under 18: what the 428's
// disability maximum adds to its disability amount; 0 where there is none.
double wsSupplementBase(const RatesWS& r);

// A jurisdiction's own lines of its worksheet, after the shared ones.
using WsOwnLines = std::vector<FamilyLine> (*)();
// The lines of a worksheet, each with the keys it reads; kept for the run.
const FamilyLines& wsLines(const RatesWS& r, Variant v, WsOwnLines own = nullptr);

class Worksheet : public FamilyCopy {
 public:
  // A copy of a WorksheetType.
  explicit Worksheet(FormBase& t);
  const RatesWS& rates() const { return r_; }
  Variant variant() const { return variant_; }

  // The result lines first, then the working lines: at once, unless the form
  // builds them on first use.
  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }
  // A move to another province empties the computed lines: those that start
  // from a full-year amount take it back, as a new return has it.
  void init_value() override;
  std::span<const FieldDef> fieldTable() const override;
  void compute(const FamilyLine& l) override;

 private:
  const RatesWS& r_;
  Variant variant_;
};

// The field table of a worksheet: the shared blocks of its row, its own rows
// just before the charts and just after them, then its lines without formula.
std::vector<FieldDef> worksheetFields(const RatesWS& r, std::span<const FieldDef> beforeCharts = {},
                                      std::span<const FieldDef> afterCharts = {},
                                      Variant v = Variant::Resident);

// The form type of a worksheet: one copy. The resident's is built whole with
// the return: its constants are starting values, and built on first use, a
// worksheet once used would keep them after a move to another province while
// a reopened return would not have them. The twin reads no province of
// residence: it builds its working lines when "T2203" first switches it on
// (Saskatchewan's at once, as its row says).
class WorksheetType : public FormBase {
 public:
  using Maker = std::unique_ptr<FormData> (*)(FormBase&);
  WorksheetType(Taxpayer& t, std::string_view name, std::string_view number, Maker make,
                WsOwnLines own = nullptr)
      : FormBase(t, std::string(name), std::string(number)),
        r_(*ratesWS(name.substr(0, 2))),
        variant_(familyFormOf(name).variant),
        lines_(wsLines(r_, variant_, own)),
        make_(make) {}
  const RatesWS& rates() const { return r_; }
  Variant variant() const { return variant_; }
  const FamilyLines& lines() const { return lines_; }
  std::unique_ptr<FormData> newCopy() override { return make_(*this); }
  bool hasInternalFields() const override { return variant_ == Variant::MJ && !r_.mjWhole; }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override { lines_.declareAll(*this); }

 private:
  const RatesWS& r_;
  Variant variant_;
  const FamilyLines& lines_;
  Maker make_;
};

// The factory of a worksheet with nothing of its own, either variant.
std::unique_ptr<FormBase> makeWorksheetType(Taxpayer& t, std::string_view name, std::string_view number);

// The factory of a worksheet with a file of its own: Copy is constructed
// from its form type and has ownLines.
template <class Copy>
std::unique_ptr<FormBase> makeOwnWorksheetType(Taxpayer& t, std::string_view name, std::string_view number) {
  return std::make_unique<WorksheetType>(
      t, name, number, [](FormBase& type) -> std::unique_ptr<FormData> { return std::make_unique<Copy>(type); },
      &Copy::ownLines);
}

}  // namespace qbl
