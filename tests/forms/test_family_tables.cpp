// The tables of the spouse-transfer (S2), tuition (S11) and worksheet (WS)
// families hold each fact once: no row types a form name or a line or amount
// the 428's row holds, every registered form of a family has a row, and every
// line of every form reads only fields that exist and forms that are
// registered. The multiple-jurisdiction twin of each form is data already:
// its lines by role and where it reads from.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jurisdiction.h"
#include "engine/numtext.h"
#include "forms/provincial/formS11.h"
#include "forms/provincial/formS2.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/worksheet.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

constexpr Family kFamilies[] = {Family::S2, Family::S11, Family::Worksheet};

bool hasRow(std::string_view code, Family f) {
  switch (f) {
    case Family::S2: return ratesS2(code) != nullptr;
    case Family::S11: return ratesS11(code) != nullptr;
    default: return ratesWS(code) != nullptr;
  }
}

// The texts of a row that name lines of the 428, and those that name lines
// of the family form itself.
struct RowTexts {
  std::vector<std::string_view> of428;
  std::vector<std::string_view> own;
  std::vector<std::string_view> all() const {
    std::vector<std::string_view> v = of428;
    v.insert(v.end(), own.begin(), own.end());
    return v;
  }
};

void add(std::vector<std::string_view>& v, const char* s) {
  if (s && *s) v.push_back(s);
}

RowTexts textsOf(const RatesS2& r) {
  RowTexts t;
  for (const S2Transfer& x : r.transfers) {
    add(t.own, x.field);
    add(t.of428, x.source);
  }
  for (const char* c : r.credits) add(t.of428, c);
  add(t.own, r.residenceMark);
  return t;
}

RowTexts textsOf(const RatesS11& r) {
  RowTexts t;
  for (const char* c : r.credits) add(t.of428, c);
  const LinesS11& l = r.lines;
  for (const char* s : {l.carry, l.tuition, l.partMonths, l.partAmount, l.partBookMonths, l.partBook,
                        l.partTotalWork, l.partTotal, l.fullMonths, l.fullAmount, l.fullBookMonths, l.fullBook,
                        l.fullTotalWork, l.fullTotal, l.currentWork,
                        l.current, l.available, l.room, l.others, l.roomLeft, l.carryUsedWork, l.carryUsed,
                        l.afterCarry, l.currentUsed, l.availableCopy, l.claimCopy, l.remainder, l.limit,
                        l.currentUsedCopy, l.maxTransfer, l.transfer, l.transferMark, l.carriedForward})
    add(t.own, s);
  return t;
}

RowTexts textsOf(const RatesWS& r) {
  RowTexts t;
  for (const char* d : r.divNames) add(t.own, d);
  for (const char* d : r.mjDivNames) add(t.own, d);
  for (const WsSpare& s : r.mjSpares) add(t.own, s.name);
  for (const WsChart& c : r.charts) {
    add(t.own, c.prefix);
    add(t.own, c.mjPrefix);
    add(std::string_view(c.source).find('+') == std::string_view::npos ? t.of428 : t.own, c.source);
  }
  for (const WsSpare& s : r.spares) add(t.own, s.name);
  return t;
}

// Every family form name of every jurisdiction, both variants.
std::vector<std::string_view> allFamilyForms() {
  std::vector<std::string_view> v;
  for (const JurisdictionId& j : kJurisdictionIds)
    for (Family f : {Family::Tax428, Family::S2, Family::S11, Family::Worksheet})
      for (Variant var : {Variant::Resident, Variant::MJ}) v.push_back(familyForm(j.code, f, var));
  return v;
}

// The 428's texts a family row must read from the 428's row, never type: the
// 428's own lines, and the line of the family form the 428 reads.
void expectNothingOf428Retyped(std::string_view code, const RowTexts& t, std::string_view lineThe428Reads) {
  SCOPED_TRACE(code);
  const Rates428* r428 = rates428(code);
  ASSERT_NE(r428, nullptr) << "a family row without the 428 it reads";
  for (std::string_view s : t.all())
    for (std::string_view form : allFamilyForms())
      EXPECT_EQ(s.find(form), std::string_view::npos) << s << " types the form name " << form;
  for (std::string_view s : t.of428)
    for (const char* named : {r428->taxableLine, r428->taxLine, r428->foreignLine, r428->rateField,
                              r428->donationLow, r428->donationHigh, r428->coupleTestLine})
      EXPECT_NE(s, std::string_view(named)) << s << " retypes a line of the 428's row";
  for (std::string_view s : t.own)
    EXPECT_NE(s, lineThe428Reads) << s << " retypes the line the 428 reads";
}

TEST(FamilyTables, NoRowRetypesAFormNameOrWhatThe428RowHolds) {
  for (const RatesS2& r : kRatesS2) expectNothingOf428Retyped(r.code, textsOf(r), rates428(r.code)->spouseLine);
  for (const RatesS11& r : kRatesS11)
    expectNothingOf428Retyped(r.code, textsOf(r), rates428(r.code)->tuitionLine);
  for (const RatesWS& r : kRatesWS) {
    const RowTexts t = textsOf(r);
    expectNothingOf428Retyped(r.code, t, rates428(r.code)->dividendWith);
    const LinesMJ428& twin = *rates428(r.code)->mj.lines;
    for (std::string_view s : t.own)
      for (const char* read : {rates428(r.code)->dividendWithout, twin.dividendWith, twin.dividendWithout})
        EXPECT_NE(s, std::string_view(read));
  }
}

TEST(FamilyTables, AmountsTheRowsGiveAreNotTheJurisdictionsOwn) {
  // A cap a spouse schedule types is one the jurisdiction has no amount for
  // (Yukon's federal ones); the others come from the worksheet and the 428.
  for (const RatesS2& r : kRatesS2) {
    SCOPED_TRACE(r.code);
    const Rates428& t = *rates428(r.code);
    if (r.ageCap != 0) EXPECT_NE(r.ageCap, ratesWS(r.code)->ageMax);
    if (r.disabilityAdultCap != 0) EXPECT_NE(r.disabilityAdultCap, t.disability);
    if (r.disabilityMinorCap != 0) EXPECT_NE(r.disabilityMinorCap, t.disabilityMax);
    EXPECT_GT(s2AgeCap(r), 0);
    EXPECT_GT(s2DisabilityCap(r, false), 0);
    EXPECT_GT(s2DisabilityCap(r, true), s2DisabilityCap(r, false));
  }
}

TEST(FamilyTables, TheSpouseSchedulesNumberingEndsOnTheLineThe428Reads) {
  // The transferred lines come first; total, income, credits, the difference
  // and the result follow in the schedule's numbering.
  for (const RatesS2& r : kRatesS2) {
    SCOPED_TRACE(r.code);
    for (Variant v : {Variant::Resident, Variant::MJ}) {
      const S2Names n = s2Names(r, v);
      EXPECT_EQ(n.result, "line" + std::to_string(n.transfers.size() + 5));
    }
  }
}

class FamilyFormsTest : public T1Test {
 protected:
  // The field names of a form's table (every line, built or not).
  static std::vector<std::string_view> fieldsOf(FormBase& type) {
    std::vector<std::string_view> v;
    for (const FieldDef& d : type.copy(0)->fieldTable()) v.push_back(d.name);
    return v;
  }
  static bool contains(const std::vector<std::string_view>& v, std::string_view s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }

  // Each line is a field of the form; each key a field of the form or a
  // field of a registered form.
  void expectLinesReadWhatExists(std::string_view form, const FamilyLines& lines) {
    SCOPED_TRACE(form);
    FormBase* type = e->tp(0).form(form);
    ASSERT_NE(type, nullptr);
    const auto own = fieldsOf(*type);
    EXPECT_GT(lines.size(), 0u);
    for (const FamilyLine& l : lines) {
      EXPECT_TRUE(contains(own, l.field)) << l.field << " is no field of the form";
      for (const LineKey& k : l.keys) {
        if (k.form.empty()) {
          EXPECT_TRUE(contains(own, k.field)) << l.field << " reads " << k.field << ", no field of the form";
          continue;
        }
        FormBase* other = e->tp(0).form(k.form);
        ASSERT_NE(other, nullptr) << l.field << " reads the unknown form " << k.form;
        if (other->copyCount() == 0) continue;
        EXPECT_TRUE(contains(fieldsOf(*other), k.field)) << l.field << " reads " << k.form << " " << k.field;
      }
    }
  }
};

TEST_F(FamilyFormsTest, EveryRegisteredFamilyFormHasItsRowAndEveryRowItsForm) {
  for (const JurisdictionId& j : kJurisdictionIds)
    for (Family f : kFamilies) {
      const std::string_view form = familyForm(j.code, f);
      SCOPED_TRACE(form);
      EXPECT_EQ(registeredFormType(form) != nullptr, hasRow(j.code, f));
    }
}

TEST_F(FamilyFormsTest, EveryLineReadsFieldsThatExist) {
  for (const RatesS2& r : kRatesS2)
    for (Variant v : {Variant::Resident, Variant::MJ})
      expectLinesReadWhatExists(familyForm(r.code, Family::S2, v), s2Lines(r, v));
  for (const RatesS11& r : kRatesS11) {
    const std::string_view form = familyForm(r.code, Family::S11);
    expectLinesReadWhatExists(form, static_cast<FormS11TypeBase*>(e->tp(0).form(form))->lines());
  }
  for (const RatesWS& r : kRatesWS) {
    const std::string_view form = familyForm(r.code, Family::Worksheet);
    expectLinesReadWhatExists(form, static_cast<WorksheetType*>(e->tp(0).form(form))->lines());
  }
}

TEST_F(FamilyFormsTest, TheTuitionLimitsLabelShowsTheRowsLimit) {
  // The label is the page's text; the limit, the row's amount: they must not drift apart.
  for (const RatesS11& r : kRatesS11) {
    const S11Names n = s11Names(r, Variant::Resident);
    if (*n.limit == '\0') continue;
    const std::string_view form = familyForm(r.code, Family::S11);
    SCOPED_TRACE(form);
    const std::string amount = "$" + NumberFormatter(",", ".").format(r.transferLimit, 0);
    bool found = false;
    for (const FieldDef& d : e->tp(0).form(form)->copy(0)->fieldTable())
      if (std::string_view(d.name) == n.limit) {
        found = true;
        EXPECT_NE(std::string_view(d.label).find(amount), std::string_view::npos) << d.label << " vs " << amount;
      }
    EXPECT_TRUE(found);
  }
}

// ---------------------------------------------------------------- the twins as data

const FamilyLine& lineOf(const FamilyLines& lines, std::string_view field) {
  const FamilyLine* l = lines.find(field);
  EXPECT_NE(l, nullptr) << field;
  static const FamilyLine none;
  return l ? *l : none;
}

bool reads(const FamilyLine& l, std::string_view form, std::string_view field) {
  return std::any_of(l.keys.begin(), l.keys.end(),
                     [&](const LineKey& k) { return k.form == form && k.field == field; });
}

TEST(FamilyTwins, TheSpouseScheduleTwinNumbersItsLinesAndReadsItsSection) {
  const RatesS2& on = *ratesS2("ON");
  const S2Names n = s2Names(on, Variant::MJ);
  EXPECT_EQ(n.transfers, (std::vector<std::string>{"line1", "line2", "line3", "line4"}));
  EXPECT_EQ(n.difference, "line8");
  EXPECT_EQ(n.differenceCopy, "line8_1");
  EXPECT_EQ(n.result, "line9");
  const FamilyLines& lines = s2Lines(on, Variant::MJ);
  // Each line that depends on where the person lives reads both cases.
  EXPECT_TRUE(reads(lineOf(lines, "line1"), "T2203", "ON_line5808"));
  EXPECT_TRUE(reads(lineOf(lines, "line1"), "ON428", "line5808"));
  EXPECT_TRUE(reads(lineOf(lines, "line1"), "ID", "dec31_province_internal"));
  EXPECT_TRUE(reads(lineOf(lines, "line3"), "T2203", "line5632"));
  EXPECT_TRUE(reads(lineOf(lines, "line4"), "ON(S11)", "line5920"));
  EXPECT_TRUE(reads(lineOf(lines, "line7"), "T2203", "ON_line5804"));
  EXPECT_TRUE(reads(lineOf(lines, "line7"), "T2203", "line5857"));
  const FamilyLine& result = lineOf(lines, "line9");
  EXPECT_TRUE(reads(result, "T2203", "ON_subtotal_noSpouse"));
  EXPECT_TRUE(reads(result, "ON428MJ", "col1_line4"));
  // Ontario's twin compares the tax on taxable income, as its own form has it.
  EXPECT_TRUE(reads(result, "ON428MJ", "line9"));
  EXPECT_FALSE(reads(result, "ON428MJ", "line11"));
  EXPECT_TRUE(reads(result, "ON428", "line5880_noSpouse"));
  EXPECT_TRUE(reads(result, "ON428", "line40"));
  EXPECT_TRUE(reads(lineOf(s2Lines(*ratesS2("SK"), Variant::MJ), "line11"), "SK428MJ", "line13"));
  EXPECT_TRUE(reads(lineOf(s2Lines(*ratesS2("SK"), Variant::MJ), "line9"), "T2203", "line5858"));
  // Yukon's twin takes the section's own disability amount off residence.
  EXPECT_TRUE(reads(lineOf(s2Lines(*ratesS2("YT"), Variant::MJ), "line4"), "T2203", "line5943"));
  // The resident's schedule reads its 428 throughout.
  const FamilyLine& resident = lineOf(s2Lines(on, Variant::Resident), "line9");
  EXPECT_TRUE(reads(resident, "ON428", "line5880_noSpouse"));
  EXPECT_TRUE(reads(resident, "ON428", "line40"));
  EXPECT_FALSE(reads(resident, "T2203", "ON_subtotal_noSpouse"));
}

TEST(FamilyTwins, TheTuitionTwinReadsItsSectionAndNamesTheLineT2203Reads) {
  const RatesS11& on = *ratesS11("ON");
  EXPECT_EQ(std::string_view(s11Names(on, Variant::MJ).claim), "line13");
  EXPECT_EQ(std::string_view(s11Names(*ratesS11("PE"), Variant::MJ).claim), "line10");
  EXPECT_EQ(std::string_view(s11Names(*ratesS11("PE"), Variant::Resident).claim), "line13");
  EXPECT_EQ(std::string_view(s11Names(*ratesS11("NU"), Variant::MJ).claim), "line17");
  const FamilyLines& lines = s11Lines(on, Variant::MJ);
  EXPECT_TRUE(reads(lineOf(lines, "line8"), "T2203", "ON_line5804"));
  EXPECT_TRUE(reads(lineOf(lines, "line7"), "ON428MJ", "line1"));
}

TEST(FamilyTwins, TheWorksheetTwinNamesTheDividendResultsIts428Reads) {
  const auto resident = wsDividendNames(*ratesWS("NL"));
  EXPECT_EQ(resident[1], "line6152_1_line2");
  EXPECT_EQ(resident[7], "line6152_2_line6");
  // The twin splits its block its own way, with the results its 428 reads.
  const auto twin = wsDividendNames(*ratesWS("NL"), Variant::MJ);
  EXPECT_EQ(twin[0], "line13_1_line1");
  EXPECT_EQ(twin[1], "line13_1_line2");
  EXPECT_EQ(twin[7], "line13_2_line6");
  EXPECT_EQ(twin[1], rates428("NL")->mj.lines->dividendWithout);
  EXPECT_EQ(twin[7], rates428("NL")->mj.lines->dividendWith);
  EXPECT_EQ(wsDividendNames(*ratesWS("SK"), Variant::MJ)[7], "line15_line6");
  EXPECT_EQ(wsDividendNames(*ratesWS("NS"), Variant::MJ)[0], "line13_line0_1");
}

}  // namespace
}  // namespace qbl::t1test
