// A small business statement plugged in under the name "T2125": the shared
// capital cost allowance schedule and vehicle charts as the business
// statement lays them out, two further class areas of other shapes (a rental
// one with floors and a co-owner's share, an employment one with fixed
// rates), the boxes that couple the "T1139" and "MOTOR" child forms, and the
// parent fields those children read and write. The children are the
// program's own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "forms/statements/ccaschedule.h"
#include "forms/statements/vehiclecharts.h"
#include "platform/headless.h"

namespace qbl::stmttest {

// Rental shape: the base amount and the closing UCC never go below 0, and an
// entered share replaces the rows' total.
inline constexpr CcaClassArea kRentalClasses{
    .rows = 4,
    .page = 5,
    .classNumber = "rent_class_number",
    .startUcc = "rent_start_UCC",
    .additions = "rent_cost_of_addition",
    .proceeds = "rent_proceed_of_disposition",
    .afterUcc = "rent_after_UCC",
    .adjustment = "rent_adjustment",
    .baseAmount = "rent_base_amount",
    .rate = "rent_rate",
    .claim = "rent_CCA_claim",
    .cca = "rent_CCA",
    .endUcc = "rent_end_UCC",
    .total = "rent_total_CCA",
    .totalOverride = "your_share_of_CCA",
    .floorBase = true,
    .floorEnd = true,
};

// Employment shape: no rate column, 20 % on row 1 and 30 % on row 2.
inline constexpr CcaClassArea kFixedClasses{
    .rows = 2,
    .page = 5,
    .startUcc = "partA_start_UCC",
    .additions = "partA_cost_of_acquisition",
    .proceeds = "partA_proceed_of_disposition",
    .afterUcc = "partA_after_UCC",
    .adjustment = "partA_adjustment",
    .baseAmount = "partA_base_amount",
    .claim = "partA_claim",
    .cca = "partA_CCA",
    .endUcc = "partA_end_UCC",
    .fixedRates = {0.2, 0.3},
};

// Builds the table on first use and keeps it in a function static: TestStatement::fieldTable hands
// out a span over it, so the vector must outlive every copy and never change once built. The
// statement's own fields come first, then the parts the shared forms code appends.
inline const std::vector<FieldDef>& statementFields() {
  static const std::vector<FieldDef> fields = [] {
    // The T1139_ and motor_ amounts carry no label and start at "0": they are the parent fields
    // the child forms read and write, so line9281_cal can add motor_expense before a child exists.
    std::vector<FieldDef> t = {
        {"SIN", FT_SIN, "SIN", "", 1},
        {"fiscal_from_year", FT_YEAR, "From year", "", 1},
        {"fiscal_from_month", FT_MONTH, "From month", "", 1},
        {"fiscal_from_day", FT_DAY, "From day", "", 1},
        {"fiscal_to_year", FT_YEAR, "To year", "", 1},
        {"fiscal_to_month", FT_MONTH, "To month", "", 1},
        {"fiscal_to_day", FT_DAY, "To day", "", 1},
        {"net_income", FT_MONEY, "Net income", "", 1, ST_NEGATIVE},
        {"capitalGain_deduction", FT_MONEY, "Capital gains deduction", "", 1},
        {"reconciliation", FT_TEXT, "Reconciled on T1139", "", 1, ST_MARK},
        {"T1139_lineG", FT_MONEY, "", "", 0, ST_NEGATIVE, -1, "0"},
        {"T1139_lineL", FT_MONEY, "", "", 0, ST_NEGATIVE, -1, "0"},
        {"motor", FT_TEXT, "Further vehicles", "", 1, ST_MARK},
        {"motor_expense", FT_MONEY, "", "", 0, 0, -1, "0"},
        {"motor_interest", FT_MONEY, "", "", 0, 0, -1, "0"},
        {"line9281", FT_MONEY, "Motor vehicle expenses", "9281", 3},
    };
    // The names appended here come from the same constants that calcTable, init_value and
    // add_cal_srcs use. An area added to one of the four places must be added to the others.
    appendCcaSchedule(t, kBusinessCca);
    appendCcaClassArea(t, kRentalClasses);
    // Declared by hand: kRentalClasses only names this field, as the entry that replaces its
    // total.
    t.push_back({"your_share_of_CCA", FT_MONEY, "Your share of CCA", "", 5});
    appendCcaClassArea(t, kFixedClasses);
    appendVehicleCharts(t, kBusinessCharts);
    return t;
  }();
  return fields;
}

// One copy of the statement. Its fields and calculations come from static tables shared by all
// copies; what it does itself is set starting values, couple the child forms and work out
// line9281.
class TestStatement : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return statementFields(); }
  // Ties each computed field to the shared calculation and the class area it runs on.
  // kFixedClasses names no total field, so it has no QBL_CCA_TOTAL entry. A calculation listed
  // here also needs its sources declared in TestStatements::add_cal_srcs, or a changed input would
  // not bring it up to date.
  const CalcTable& calcTable() const override {
    static const CalcTable table{
        QBL_BUSINESS_CCA_CALCS,
        QBL_CCA_ROW(kRentalClasses, rent_after_UCC, ccaAfterUcc),
        QBL_CCA_ROW(kRentalClasses, rent_adjustment, ccaAdjustment),
        QBL_CCA_ROW(kRentalClasses, rent_base_amount, ccaBaseAmount),
        QBL_CCA_ROW(kRentalClasses, rent_CCA, ccaAllowance),
        QBL_CCA_ROW(kRentalClasses, rent_end_UCC, ccaEndUcc),
        QBL_CCA_TOTAL(kRentalClasses, rent_total_CCA, ccaTotal),
        QBL_CCA_ROW(kFixedClasses, partA_after_UCC, ccaAfterUcc),
        QBL_CCA_ROW(kFixedClasses, partA_adjustment, ccaAdjustment),
        QBL_CCA_ROW(kFixedClasses, partA_base_amount, ccaBaseAmount),
        QBL_CCA_ROW(kFixedClasses, partA_CCA, ccaAllowance),
        QBL_CCA_ROW(kFixedClasses, partA_end_UCC, ccaEndUcc),
        QBL_VEHICLE_CALCS(kBusinessCharts),
        CALC(TestStatement, line9281),
    };
    return table;
  }
  // The base builds the fields; the flag then marks the copy as one that has child forms, the two
  // that Form_Change couples.
  void add_fields() override {
    FormData::add_fields();
    hasChildForm = true;
  }
  // initCcaClaims takes one class area at a time, so the business schedule passes its classes
  // member while the rental and employment areas are passed whole.
  void init_value() override {
    initVehicleCharts(*this, kBusinessCharts);
    initCcaClaims(*this, kBusinessCca.classes);
    initCcaClaims(*this, kRentalClasses);
    initCcaClaims(*this, kFixedClasses);
  }
  // Only the two boxes matter here. The new text goes along with the box's name, so ticking and
  // clearing both pass through coupleForms; a change to another field does nothing.
  void Form_Change(FieldData& f) override {
    if (f.fieldName == "reconciliation") coupleForms(f.fieldName, f.value, "T2125", "T1139", 1);
    if (f.fieldName == "motor") coupleForms(f.fieldName, f.value, "T2125", "MOTOR", 3);
  }
  // The further vehicles count only while the motor box holds text. With 1,000 on chart A and 400
  // in motor_expense the line is 1,400 when ticked and 1,000 when cleared, even if the 400 is
  // still there.
  void line9281_cal() { result(fv("chartA_line15") + (ftext("motor").empty() ? 0 : fv("motor_expense"))); }
};

// The form type behind "T2125": it makes its copies as TestStatement and declares which fields
// feed which.
class TestStatements : public FormTypeOf<TestStatement> {
 public:
  using FormTypeOf<TestStatement>::FormTypeOf;
  void add_cal_srcs() override {
    declareCcaLinks(*this, kBusinessCca);
    declareCcaClassLinks(*this, kRentalClasses);
    declareCcaClassLinks(*this, kFixedClasses);
    declareVehicleChartLinks(*this, kBusinessCharts);
    // The box itself is a source beside the two amounts: ticking it changes the sum without either
    // amount changing.
    links("line9281", {"chartA_line15", "motor", "motor_expense"});
  }
};

// The configuration carries no platform; StatementTest::start adds it before it builds the engine.
inline EngineConfig withTestStatement() {
  EngineConfig c;
  c.dataDir = QBL_SOURCE_DATA_DIR;
  // Only "T2125" is replaced. The null for other names leaves them to the program's own forms,
  // which is how the real T1139 and MOTOR take part.
  c.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
    if (name == "T2125") return std::make_unique<TestStatements>(t, name, "");
    return nullptr;
  };
  return c;
}

class StatementTest : public ::testing::Test {
 protected:
  // Declared before the engine so that it is destroyed after it: the engine holds a pointer to
  // this platform.
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  void SetUp() override { start(); }

  // Kept apart from SetUp so that a test can call it again for an empty statement halfway through.
  void start() {
    // The old engine goes first, while its platform is untouched; alerts it may raise on the way
    // out are then cleared with the rest.
    e.reset();
    platform.alerts.clear();
    EngineConfig c = withTestStatement();
    c.platform = &platform;
    e = std::make_unique<Engine>(std::move(c));
    e->startUp();
    // Set by hand once start-up is over and before the form is added, so that T2125 joins an
    // engine that counts as started.
    e->initDone = true;
    e->tp(0).addForm("T2125");
  }

  // Takes the form first, while findField wants the field first. A missing field fails the test
  // without stopping it and returns null, so callers must check.
  FieldData* fieldOf(std::string_view form, std::string_view name, int copy = 0) {
    FieldData* f = e->findField(name, form, copy, 0);
    if (!f) ADD_FAILURE() << form << "#" << copy << " has no field " << name;
    return f;
  }
  // Types a text as a preparer does; the entry must be accepted.
  void enter(std::string_view form, std::string_view name, std::string_view text, int copy = 0) {
    FieldData* f = fieldOf(form, name, copy);
    if (!f) return;
    const EntryResult r = e->enterValue(*f, text);
    EXPECT_TRUE(r.accepted) << form << " " << name << " \"" << text << "\": " << r.message;
  }
  // The odd value for a missing field cannot pass for an expected amount, as 0 could.
  double num(std::string_view form, std::string_view name, int copy = 0) {
    const FieldData* f = fieldOf(form, name, copy);
    return f ? f->numValue : -999999;
  }
  // "(none)" keeps a missing field apart from one that shows nothing.
  std::string disp(std::string_view form, std::string_view name, int copy = 0) {
    const FieldData* f = fieldOf(form, name, copy);
    return f ? f->dispValue.str() : "(none)";
  }
  // Expects the copy to exist; start puts the form in use on the first return, the only one this
  // fixture works on.
  FormData* statement(int copy = 0) { return e->tp(0).form("T2125")->copy(copy); }
};

}  // namespace qbl::stmttest
