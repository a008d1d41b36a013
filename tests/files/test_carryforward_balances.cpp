// Carry-forward from last year's file "Balances.X16" into this year's own forms
// "CARRY", "LOSS" and "DONATION": every closing balance becomes an opening one,
// the loss rows move one year older with last year's carry-back balances (T1A)
// in the newest row, the donations carried forward fill the newest carry-in
// years, and a balance this year has no field for is named to the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "files/carryforward.h"
#include "files_fixture.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl {
namespace {

const std::string kBalances = std::string(QBL_TEST_DATA_DIR) + "/../files/data/Balances.X16";

// A stand-in "CARRY" that holds every field carry-forward writes but one: the
// closing minimum tax carryover has no place this year.
struct CarryStandIn {
  std::vector<std::string> names;
  std::vector<FieldDef> defs;
  CarryStandIn() {
    for (const std::string& key : carriedBalanceTargets())
      if (key.starts_with("CARRY+") && key != "CARRY+AMT1") names.push_back(key.substr(6));
    // As this year's form has them: the inclusion rate is a percent.
    for (const std::string& n : names) defs.push_back({n.c_str(), n == "IR" ? FT_PERCENT : FT_MONEY, "", "", 1});
    defs.front().type = FT_TEXT;  // dec31_province_prior
  }
};
const CarryStandIn& carryStandIn() {
  static const CarryStandIn fields;
  return fields;
}

class CarryCopy : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return carryStandIn().defs; }
};

class CarryForm : public FormBase {
 public:
  explicit CarryForm(Taxpayer& t) : FormBase(t, "CARRY") {}
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<CarryCopy>(*this); }
};

struct BalancesTest : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  std::unique_ptr<CarryForward> cf;

  // This year's own forms, or with "CARRY" short of one field.
  void start(bool carryShort) {
    EngineConfig c{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform};
    if (carryShort)
      c.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
        if (name != "CARRY") return nullptr;
        return std::make_unique<CarryForm>(t);
      };
    e = std::make_unique<Engine>(std::move(c));
    e->startUp();
    e->initDone = true;
    cf = std::make_unique<CarryForward>(*e);
  }
  double num(const char* form, const char* field) {
    const FieldData* f = e->findField(field, form, 0, 0);
    if (!f) ADD_FAILURE() << form << " has no field " << field;
    return f ? f->numValue : -1;
  }
  std::string shown(const char* form, const char* field) { return e->getDisp(field, form, 0, 0); }
};

struct Balance {
  const char* form;
  const char* field;
  double amount;
};

TEST_F(BalancesTest, EveryBalanceLandsInThisYearsForms) {
  start(false);
  ASSERT_TRUE(registeredFormType("CARRY") && registeredFormType("LOSS") && registeredFormType("DONATION"));
  ASSERT_TRUE(cf->getTaxpayer(kBalances));
  EXPECT_TRUE(platform.alerts.empty()) << platform.alerts.front();
  EXPECT_EQ(shown("CARRY", "dec31_province_prior"), "NS");
  const Balance balances[] = {
      // closing balances of CARRY become opening ones
      {"CARRY", "RRSP1", 4500},
      {"CARRY", "moving1", 250},
      {"CARRY", "GST1", 120},
      {"CARRY", "federalTuition1", 3000},
      {"CARRY", "provincialTuition1", 1800},
      {"CARRY", "CNIL1", 600},
      {"CARRY", "CNIL3", 75},
      {"CARRY", "IR", 0.5},
      {"CARRY", "AMT1", 900},
      // last year's 100 claimed uses up 60 of the first amount and 40 of the second
      {"LOSS", "limit_amount1", 460},
      {"LOSS", "limit_total", 460},
      // every year one row older; the newest row is last year's carry-back balance
      {"LOSS", "restrictFarm_amount1", 300},
      {"LOSS", "restrictFarm_amount10", 150},
      {"LOSS", "restrictFarm_total", 450},
      {"LOSS", "farm_amount2", 400},
      {"LOSS", "farm_amount10", 250},
      {"LOSS", "farm_total", 650},
      // a claim of 500 uses up row 1 (300) and leaves 800 of row 2
      {"LOSS", "nonCapital_amount1", 800},
      {"LOSS", "nonCapital_amount10", 2000},
      {"LOSS", "nonCapital_total", 2800},
      // the periods restated back to the loss as incurred: 75 / 0.75, 200 / (2/3),
      // period 4 at last year's 50 %, and period 5 adds last year's new loss
      {"LOSS", "capital_amount1_1", 100},
      {"LOSS", "capital_amount2_1", 100},
      {"LOSS", "capital_amount3_1", 300},
      {"LOSS", "capital_amount4_1", 100},
      {"LOSS", "capital_amount5_1", 100},
      {"LOSS", "capital_total", 575},  // 100 + 75 + 200 + 100 + 100
      {"LOSS", "personal_amount1", 90},
      {"LOSS", "personal_amount7", 35},
      {"LOSS", "personal_total", 125},
      // donations: 500 carried, last year's 400 first, then 100 of the year before
      {"DONATION", "chart03_amount5", 400},
      {"DONATION", "chart03_amount4", 100},
      // and the worksheet counts them for this year's credit
      {"DONATION", "chart03_total", 500},
      {"S9", "line1_3", 500},
  };
  for (const Balance& b : balances) EXPECT_DOUBLE_EQ(num(b.form, b.field), b.amount) << b.form << " " << b.field;
  // What was used up is not written.
  EXPECT_EQ(shown("LOSS", "limit_amount8687"), "");
  EXPECT_EQ(shown("LOSS", "nonCapital_amount2"), "");
}

TEST_F(BalancesTest, ABalanceWithNoFieldThisYearIsNamed) {
  start(true);
  ASSERT_TRUE(cf->getTaxpayer(kBalances));
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0],
            "These amounts of last year's return could not be carried forward: this year's return has no field for "
            "them.\n    CARRY AMT1: 900.00\nPlease enter them yourself where they apply.");
  // Everything else is carried all the same.
  EXPECT_DOUBLE_EQ(num("LOSS", "nonCapital_amount10"), 2000);
  EXPECT_DOUBLE_EQ(num("CARRY", "RRSP1"), 4500);
  EXPECT_DOUBLE_EQ(num("DONATION", "chart03_amount5"), 400);
}

// Last year's amounts meet the editor's rules: CARRY RRSP3 and LOSS
// nonCapital_amount2 as the editor would refuse them leave the fields they go
// to as they were (this year's rows worked out from the refused one too),
// named in one alert in the form's words with the text refused; on a return
// just started every figure is the one the file without them gives.
TEST_F(BalancesTest, AmountsTheEditorRefusesLeaveTheirFieldsAndAreNamed) {
  const std::string file = filestest::readAll(kBalances);
  const std::string rrsp = "<field name=\"RRSP3\" type=\"1\">4,500.00</field>";
  const std::string loss = "<field name=\"nonCapital_amount2\" type=\"0\">1,000.00</field>";
  ASSERT_NE(file.find(rrsp), std::string::npos);
  ASSERT_NE(file.find(loss), std::string::npos);
  const filestest::ScratchDir dir;
  const std::string path = dir.file("Balances.X16");
  // The file with the two balances as given; an empty text leaves them out.
  const auto carry = [&](const std::string& rrsp3, const std::string& loss2) {
    std::string text = file;
    text.replace(text.find(rrsp), rrsp.size(),
                 rrsp3.empty() ? "" : "<field name=\"RRSP3\" type=\"1\">" + rrsp3 + "</field>");
    text.replace(text.find(loss), loss.size(),
                 loss2.empty() ? "" : "<field name=\"nonCapital_amount2\" type=\"0\">" + loss2 + "</field>");
    filestest::writeAll(path, text);
    start(false);
    // This year's income and RRSP limit: the unused contributions carried in are deducted.
    e->tp(0).addForm("T4");
    e->setFieldValue("60000", "box14", "T4", 0);
    e->setFieldValue("10000", "RRSPLimit", "S7");
    ASSERT_TRUE(cf->getTaxpayer(path));
  };
  carry("", "");
  ASSERT_TRUE(platform.alerts.empty()) << platform.alerts.front();
  const auto expected = filestest::picture(*e);

  struct Case {
    std::string rrsp3, loss2;
  };
  const Case cases[] = {
      {"-4,500.00", "-1,000.00"},
      {"1e400", "1e400"},
      {std::string(400, '9'), std::string(400, '9')},
      {"nan", "NaN"},
      {"fifty", "one thousand"},
      {"12345678901234567890", "12,345,678,901,234,567,890.00"},
      {"100000000000000000000", "100,000,000,000,000,000,000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rrsp3.substr(0, 24));
    platform.alerts.clear();
    carry(c.rrsp3, c.loss2);
    // Quoted as the file wrote them, the first 40 characters.
    const auto quoted = [](const std::string& t) { return "\"" + (t.size() > 40 ? t.substr(0, 40) + "..." : t) + "\""; };
    std::string alert = "Amounts in last year's return could not be read:\nUnused RRSP/PRPP contributions from earlier "
                        "years (CARRY): " + quoted(c.rrsp3) + " could not be read; the field was left as it was\n"
                        "Year 1 (the oldest): loss (LOSS): " + quoted(c.loss2) +
                        " could not be read; the field was left as it was";
    // Of this year's 150.00 left after the oldest row, what the rows after it
    // take is not known: they stay as they were.
    for (int row = 2; row <= 9; ++row)
      alert += "\nYear " + std::to_string(row) +
               ": loss (LOSS): worked out from an amount that could not be read; the field was left as it was";
    EXPECT_EQ(platform.alerts, std::vector<std::string>{alert + "\nPlease enter them yourself where they apply."});
    EXPECT_EQ(shown("CARRY", "RRSP1"), "");
    EXPECT_EQ(filestest::differences(expected, filestest::picture(*e)), "");
    EXPECT_EQ(e->recalculateAll(), 0);
  }
}

// Last year's oldest loss row leaves the chart: refused, the alert names it
// as last year's row with no row this year, and this year's row 1 takes last
// year's row 2 all the same. While some of last year's claim is left, what
// the rows after it keep is not known: this year's rows stay as they were.
TEST_F(BalancesTest, ARefusedOldestRowIsNamedAsLastYearsWithNoRowThisYear) {
  struct Case {
    const char* kind;
    const char* heading;
    const char* claimed;  // last year's claim
    const char* row1;     // this year's row 1 after the carry
  };
  const Case cases[] = {
      {"nonCapital", "Non-capital losses", "", "500.00"},
      {"farm", "Farming or fishing losses", "0.00", "500.00"},
      {"restrictFarm", "Restricted farm losses", "", "500.00"},
      {"personal", "Listed personal property losses", "", "500.00"},
      {"nonCapital", "Non-capital losses", "200.00", "700.00"},
  };
  const filestest::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " claimed " + c.claimed);
    const std::string k = c.kind;
    std::string file = "<file decimalSep=\".\" groupSep=\",\"><return><form name=\"LOSS\"><formData index=\"1\">"
                       "<field name=\"" + k + "_amount1\" type=\"0\">1x0</field>"
                       "<field name=\"" + k + "_amount2\" type=\"0\">500.00</field>";
    if (*c.claimed) file += "<field name=\"" + k + "_thisyear\" type=\"0\">" + c.claimed + "</field>";
    file += "</formData></form></return></file>";
    const std::string path = dir.file("Loss.X16");
    filestest::writeAll(path, file);
    start(false);
    e->tp(0).addForm("LOSS");
    e->setFieldValue("700", k + "_amount1", "LOSS");
    e->setFieldValue("300", k + "_amount2", "LOSS");
    platform.alerts.clear();
    ASSERT_TRUE(cf->getTaxpayer(path));
    const std::string oldest = std::string(c.heading) +
                               ": Year 1 (the oldest): loss (LOSS), last year's row: \"1x0\" could not be read; "
                               "that year has no row this year";
    std::string alert;
    if (std::string(c.row1) == "500.00") {
      // Rows 1 and 2 as typed give way to last year's, each named with its kind.
      alert = "An amount in last year's return could not be read:\n" + oldest +
              "\nEntries of this year's return were replaced or emptied by last year's return:\n" + c.heading +
              ": Year 1 (the oldest): loss (LOSS): \"700.00\" was replaced by \"500.00\"\n" + c.heading +
              ": Year 2: loss (LOSS): \"300.00\" was replaced by \"0.00\""
              "\nPlease enter it yourself where it applies.";
    } else {
      alert = "Amounts in last year's return could not be read:\n" + oldest;
      for (int row = 1; row <= 9; ++row)
        alert += "\nYear " + std::to_string(row) + (row == 1 ? " (the oldest)" : "") +
                 ": loss (LOSS): worked out from an amount that could not be read; the field was left as it was";
      alert += "\nPlease enter them yourself where they apply.";
    }
    EXPECT_EQ(platform.alerts, std::vector<std::string>{alert});
    EXPECT_EQ(shown("LOSS", (k + "_amount1").c_str()), c.row1);
    // Row 2 takes last year's row 3 (none), or stays as it was.
    EXPECT_EQ(shown("LOSS", (k + "_amount2").c_str()), std::string(c.row1) == "500.00" ? "" : "300.00");
  }
}

TEST(CarriedBalances, TargetsNameEveryKindOnce) {
  const std::vector<std::string> keys = carriedBalanceTargets();
  // 10 of CARRY, 2 + 10 + 10 + 10 + 5 + 7 of LOSS, 10 of DONATION.
  EXPECT_EQ(keys.size(), 64u);
  for (const char* key : {"CARRY+dec31_province_prior", "CARRY+AMT1", "LOSS+limit_amount1", "LOSS+capital_amount5_1",
                          "LOSS+personal_amount7", "LOSS+nonCapital_amount10", "DONATION+chart03_amount5_1"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

}  // namespace
}  // namespace qbl
