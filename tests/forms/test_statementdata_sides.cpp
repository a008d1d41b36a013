// The rental, farming and fishing statements' financial-data rows and
// by-name accessors: the rental statement on its own form; the farming and
// fishing statements on copies holding just the fields the accessors read
// under those forms' names, so their role tables are checked apart from the
// forms' calculations.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formlist.h"
#include "engine/formsfd.h"
#include "engine/taxpayer.h"
#include "forms/statements/statementdata.h"
#include "platform/headless.h"

namespace qbl {
namespace {

using statements::Answer;

// The fields the farming and fishing accessors read, under their own names.
const std::vector<FieldDef>& sideFields() {
  // Built on the first call and then shared by both forms, so a field in this table says nothing
  // about which form offers it. line9659, for example, is on the fishing copy too, yet "T2121" has
  // no accessor of that name.
  static const std::vector<FieldDef> fields = [] {
    // FieldDef keeps a bare pointer to its name, so the built names need an owner that outlives
    // the table. A deque does not move its elements when it grows at the end. In a vector,
    // regrowth could leave the earlier pointers dangling.
    static std::deque<std::string> names;
    auto keep = [](std::string s) { return names.emplace_back(std::move(s)).c_str(); };
    std::vector<FieldDef> f;
    for (const char* t : {"farm_name", "farm_address", "township", "boat_name", "person_preparing_form1",
                          "person_preparing_form2", "person_preparing_form3", "postal_code", "business_number",
                          "partnership_id_number", "tax_shelter_id_number", "accounting_method_cash",
                          "accounting_method_accrual", "last_year_farming_yes", "last_year_farming_no",
                          "final_year_fishing_yes", "final_year_fishing_no", "url1", "url2", "url3", "url4", "url5"})
      f.push_back({t, FT_TEXT, "", "", 1});
    for (const char* y : {"fiscal_from_year", "fiscal_to_year"}) f.push_back({y, FT_YEAR, "", "", 1});
    for (const char* m : {"fiscal_from_month", "fiscal_to_month"}) f.push_back({m, FT_MONTH, "", "", 1});
    for (const char* d : {"fiscal_from_day", "fiscal_to_day"}) f.push_back({d, FT_DAY, "", "", 1});
    f.push_back({"percentage_of_partnership", FT_PERCENT, "", "", 1, 0, 4});
    f.push_back({"website_number", FT_NUMBER, "", "", 1, 0, 0});
    f.push_back({"website_percentage", FT_PERCENT, "", "", 1, 0, 0});
    // Three fields for each of partner1 to partner8, 24 in all. There is no field for a SIN, yet
    // the cases still ask for partner1_SIN and expect eight zeros.
    for (int n = 1; n <= 8; ++n) {
      const std::string p = "partner" + std::to_string(n);
      f.push_back({keep(p + "_first_name"), FT_TEXT, "", "", 1});
      f.push_back({keep(p + "_last_name"), FT_TEXT, "", "", 1});
      f.push_back({keep(p + "_percentage"), FT_PERCENT, "", "", 1, 0, 4});
    }
    // line9659 and line9899 are read for farming, line8299 and line9369 for fishing, and line9946
    // is offered on both. The cases store negative amounts in some of them, hence ST_NEGATIVE.
    for (const char* line : {"line9659", "line9899", "line9946", "line8299", "line9369"})
      f.push_back({line, FT_MONEY, "", "", 1, ST_NEGATIVE});
    return f;
  }();
  return fields;
}

// Stands in for a statement's copy with the small field table but the real financial rows, so
// accessors and rows run without the form's calculations changing what a test stored.
class SideCopy : public FormDataSFD {
 public:
  using FormDataSFD::FormDataSFD;
  std::span<const FieldDef> fieldTable() const override { return sideFields(); }
  void add_netfile_fields() override { statements::addFinancialRows(*this); }
};

// Carries the form's name, by which the role tables tell farming from fishing. The same class
// therefore serves both, and newCopy gives either one a SideCopy.
class SideType : public FormBase {
 public:
  SideType(Taxpayer& t, std::string name) : FormBase(t, std::move(name)) {}
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<SideCopy>(*this); }
};

// A return whose "T2042" and "T2121" are such copies and whose "T776" is the form.
struct Sides {
  // Declared before the engine, which holds its address. Members are destroyed in reverse order,
  // so the platform outlives the engine.
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                        .platform = &platform,
                        .formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
                          // A null result leaves the form to the engine's own registration. That
                          // is how "T776" stays the real rental statement while the two other
                          // names get the reduced one.
                          if (name != "T2042" && name != "T2121") return nullptr;
                          return std::make_unique<SideType>(t, std::string(name));
                        }}};
  // Start-up has to come first, since it makes the current return whose form list is changed
  // below. Each form is then marked used, which is what gives the rental statement its full set of
  // fields.
  Sides() {
    e.startUp();
    e.initDone = true;
    for (const char* form : {"T776", "T2042", "T2121"}) {
      formlist& list = e.current().formList;
      list.setFormUsed(list.find(form), true);
      // Adds a copy just where there is none, because put and copy both work on copy 0.
      if (e.current().form(form)->copyCount() == 0) e.current().form(form)->add_formData();
    }
  }
  FormData& copy(const char* form) { return *e.current().form(form)->copy(0); }
  // Stores the text straight into copy 0 instead of passing it through the entry checks for typed
  // input. The case with both accounting boxes marked relies on this.
  void put(const char* form, const char* field, const std::string& text) { e.setFieldValue(text, field, form, 0); }
  // "(none)" marks a name the form does not offer. It has to differ from the empty text, which
  // many cases expect as a proper answer from an accessor that exists.
  std::string ask(const char* form, const char* name) {
    const std::optional<Answer> a = statements::callAccessor(copy(form), name);
    return a ? a->shown() : "(none)";
  }
};

TEST(SideStatementRows, EachFormFilesItsCodesInItsOwnOrder) {
  struct Case {
    const char* form;
    std::size_t count;
    std::vector<std::string> first, last;
    // Zero-based row positions. For "T776", position 2 is code 8299, so its expression must be
    // "$line8299", while row 0 must read "(line8141)".
    std::vector<std::size_t> keys;  // the rows read through the key-amount accessors
  };
  const Case cases[] = {
      {"T776", 31, {"8141", "8230", "8299", "8521"}, {"9928", "9923", "9924"}, {2, 17, 24}},
      {"T2042", 81, {"9371", "9372"}, {"9931", "9932", "9933"}, {32, 63, 69}},
      {"T2121", 33, {"9600", "8299", "9138"}, {"9928", "9923", "9924"}, {1, 19, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const auto rows = statements::financialRows(c.form);
    // Stops the test on a wrong count, because the checks below index from both ends. With 31 rows
    // and three last codes, they read rows 28, 29 and 30.
    ASSERT_EQ(rows.size(), c.count);
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(rows[i].code, c.first[i]);
    for (std::size_t i = 0; i < c.last.size(); ++i) EXPECT_EQ(rows[rows.size() - c.last.size() + i].code, c.last[i]);
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& r = rows[i];
      SCOPED_TRACE(std::string(r.code));
      EXPECT_EQ(r.type, "$");
      const bool key = std::find(c.keys.begin(), c.keys.end(), i) != c.keys.end();
      EXPECT_EQ(r.expr, (key ? "$line" : "(line") + std::string(r.code) + (key ? "" : ")"));
      // The search runs before the code is added to the list. The other way round, each row would
      // find itself and be reported as repeated.
      EXPECT_EQ(std::find(codes.begin(), codes.end(), std::string(r.code)), codes.end()) << "repeated";
      codes.emplace_back(r.code);
    }
  }
  // Farming's own order where it differs from the numbers'.
  const auto t2042 = statements::financialRows("T2042");
  // Code 9370 is lower than the 9371 of row 0 but stands in row 8, so sorting the table by number
  // would break the filing order.
  EXPECT_EQ(t2042[8].code, "9370");
  EXPECT_EQ(t2042[60].code, "9790");
  EXPECT_EQ(t2042[63].expr, "$line9899");
}

// Every field a rental row names exists on the rental statement once it is used.
TEST(SideStatementRows, TheRentalRowsNameItsFields) {
  Sides s;
  // Casting to a reference throws if the copy is not an SFD one, so the test fails here instead of
  // reading a wrong object.
  const auto& sfd = dynamic_cast<const FormDataSFD&>(s.copy("T776"));
  ASSERT_EQ(sfd.fieldCount, 31);
  for (int row = 0; row < sfd.fieldCount; ++row) {
    const std::string expr = sfd.getNetfileFieldValueType(row);
    // Takes the field name out of either form of expression. "$line8299" loses its first
    // character; "(line8141)" has 10 characters, so 8 are taken from position 1, which drops both
    // brackets.
    const std::string field = expr[0] == '$' ? expr.substr(1) : expr.substr(1, expr.size() - 2);
    SCOPED_TRACE(field);
    EXPECT_NE(s.copy("T776").fieldDatas.find(field), nullptr);
  }
}

// Every field a row names is one the registered statement declares.
TEST(SideStatementRows, EveryRowNamesAFieldOfItsForm) {
  HeadlessPlatform platform;
  // No form factory is given here, so all three names are the registered statements. The reduced
  // copies declare five line fields and could not match farming's 81 rows.
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform}};
  e.startUp();
  for (const char* form : {"T776", "T2042", "T2121"}) {
    SCOPED_TRACE(form);
    const FormData* c = e.current().form(form)->copy(0);
    ASSERT_NE(c, nullptr);
    // The declared table is searched, not the fields present in the copy, so the forms need not be
    // marked used first.
    const auto table = c->fieldTable();
    for (const statements::FinancialRow& r : statements::financialRows(form)) {
      const std::string field = "line" + std::string(r.code);
      SCOPED_TRACE(field);
      EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const FieldDef& d) { return field == d.name; }));
    }
  }
}

TEST(SideStatementAccessors, EachFormOffersItsSet) {
  const auto rental = statements::accessorNames("T776");
  const auto farming = statements::accessorNames("T2042");
  const auto fishing = statements::accessorNames("T2121");
  // 3 amounts, 21 identification (with the address predicate), 72 of the partners.
  EXPECT_EQ(rental.size(), 96u);
  // 3 amounts, 20 identification, 9 of the websites, 72 of the partners.
  EXPECT_EQ(farming.size(), 104u);
  // Farming's 104 and the address predicate, which farming lacks: 3 + 21 + 9 + 72.
  EXPECT_EQ(fishing.size(), 105u);
  struct Offer {
    const char* name;
    bool t776, t2042, t2121;
  };
  // The names offered nowhere mark the edges of the sets: a ninth partner, a line that is no key
  // amount, and a business code.
  const Offer offers[] = {
      {"IsBusinessAddress", true, false, true},   {"website_number", false, true, true},
      {"website_percentage_2D", false, true, true}, {"IsUrl5", false, true, true},
      {"line9659", false, true, false},           {"line9899", false, true, false},
      {"line8299", true, false, true},            {"line9946", true, true, true},
      {"street_address", true, true, true},       {"business_address_long", true, true, true},
      {"type_of_business_code", false, false, false}, {"line8300", false, false, false},
      {"IsPartner8Percentage", true, true, true}, {"partner9_first_name", false, false, false},
  };
  for (const Offer& o : offers) {
    SCOPED_TRACE(o.name);
    EXPECT_EQ(statements::hasAccessor("T776", o.name), o.t776);
    EXPECT_EQ(statements::hasAccessor("T2042", o.name), o.t2042);
    EXPECT_EQ(statements::hasAccessor("T2121", o.name), o.t2121);
  }
}

// Amounts follow two rules. Below half a dollar, whatever the sign, the answer is "1", and a line
// that was left empty counts as such. From there on, rental keeps six decimals, while the other
// two round to whole dollars, so 1234.56 gives 1235 and -1234.56 gives -1235.
TEST(SideStatementAccessors, AnswerFromEachFormsFields) {
  struct Put {
    const char* form;
    const char* field;
    const char* text;
  };
  // An empty want means the accessor exists and answers with no text. A name that is not offered
  // would give "(none)" and fail the comparison.
  struct Ask {
    const char* form;
    const char* name;
    const char* want;
  };
  // The puts are stored in the order listed, before the first question. In the case without a day,
  // clearing to_day has to follow to_year, since a year alone is enough for the rental form to
  // answer 20171231.
  struct Case {
    const char* what;
    std::vector<Put> puts;
    std::vector<Ask> asks;
  };
  // Has to outlive the cases, which keep pointers into it. The first 30 characters end at "Manag",
  // which is the cut the business names are checked for.
  const std::string name45 = "Northern Lights Property Management Group Inc";  // 45 characters
  // Address parts are joined with single spaces even when empty: two empty farm parts give one
  // space, three fishing parts give two, and a missing middle line leaves a double space. The
  // short address is the long one cut to 30 characters, ending at "Township of W". Shares lose
  // their decimal point: 0.5 files as 0050 and a partner's 33.3333 as 333333, while a partnership
  // share of 100 answers empty. A yes box gives 1 and a no box 2.
  const Case cases[] = {
      {"the rental year end, six decimals for the amounts",
       {{"T776", "property1_gross_rent", "1234.56"}, {"T776", "from_year", "2017"}, {"T776", "from_month", "1"},
        {"T776", "from_day", "5"}, {"T776", "to_year", "2017"}},
       {{"T776", "line8299", "1234.560000"}, {"T776", "line9946", "1234.560000"}, {"T776", "period_from", "20170105"},
        {"T776", "period_fromXML", "2017-01-05"}, {"T776", "period_to", "20171231"},
        {"T776", "period_toXML", "2017-12-31"}}},
      {"the rental year end without its day",
       {{"T776", "to_year", "2017"}, {"T776", "to_day", ""}},
       {{"T776", "period_to", ""}, {"T776", "period_toXML", ""}}},
      {"key amounts under half a dollar file as 1",
       {{"T776", "property1_gross_rent", "0.40"}, {"T2042", "line9659", "-0.40"}, {"T2121", "line9369", "0.49"}},
       {{"T776", "line8299", "1"}, {"T2042", "line9659", "1"}, {"T2121", "line9369", "1"},
        {"T2042", "line9899", "1"}, {"T776", "line9369", "1"}}},
      {"whole dollars on farming and fishing",
       {{"T2042", "line9946", "1234.56"}, {"T2121", "line8299", "-1234.56"}},
       {{"T2042", "line9946", "1235"}, {"T2121", "line8299", "-1235"}}},
      {"the rental address: the street before the comma",
       {{"T776", "business_address", "12 Main St, Unit 4"}},
       {{"T776", "street_address", "12 Main St"}, {"T776", "business_address_long", "12 Main St, Unit 4"},
        {"T776", "business_address", "12 Main St, Unit 4"}, {"T776", "IsBusinessAddress", "YES"}}},
      {"no rental address; a postal code alone is one",
       {{"T776", "postal_code", "K1A 0B1"}},
       {{"T776", "street_address", ""}, {"T776", "business_address_long", ""}, {"T776", "IsBusinessAddress", "YES"},
        {"T2121", "IsBusinessAddress", "NO"}}},
      {"the farm's address and township",
       {{"T2042", "farm_address", "RR 2"}, {"T2042", "township", "Lot 5 Con 3 Township of Wellesley"}},
       {{"T2042", "business_address_long", "RR 2 Lot 5 Con 3 Township of Wellesley"},
        {"T2042", "business_address", "RR 2 Lot 5 Con 3 Township of W"}, {"T2042", "street_address", "RR 2"}}},
      {"no farm address",
       {},
       {{"T2042", "business_address_long", " "}, {"T2121", "business_address_long", "  "},
        {"T2121", "street_address", ""}}},
      {"the fishing address in three lines",
       {{"T2121", "person_preparing_form1", "5 Harbour Rd"}, {"T2121", "person_preparing_form3", "Lunenburg NS"}},
       {{"T2121", "business_address_long", "5 Harbour Rd  Lunenburg NS"},
        {"T2121", "street_address", "5 Harbour Rd"}, {"T2121", "IsBusinessAddress", "YES"}}},
      {"the names of the business, cut to 30",
       {{"T776", "business_name", name45.c_str()}, {"T2042", "farm_name", "Green Acres"},
        {"T2121", "boat_name", name45.c_str()}},
       {{"T776", "business_name", "Northern Lights Property Manag"}, {"T2042", "business_name", "Green Acres"},
        {"T2121", "business_name", "Northern Lights Property Manag"}}},
      {"no names", {}, {{"T776", "business_name", " "}, {"T2042", "business_name", " "}}},
      {"an empty partnership number",
       {},
       {{"T776", "partnership_id_number", ""}, {"T2042", "partnership_id_number", "000000000"},
        {"T2121", "partnership_id_number", "000000000"}, {"T776", "IsPartnershipId", "NO"},
        {"T2042", "IsPartnershipId", "NO"}}},
      {"a partner known by the last name",
       {{"T776", "partner1_last_name", "Roy"}, {"T2042", "partner1_last_name", "Roy"},
        {"T2121", "partner1_last_name", "Roy"}},
       {{"T776", "partner1_first_name", " "}, {"T776", "IsPartner1FirstName", "YES"},
        {"T2042", "partner1_first_name", ""}, {"T2042", "IsPartner1FirstName", "NO"},
        {"T2121", "partner1_first_name", ""}, {"T2121", "IsPartner1FirstName", "NO"}, {"T776", "IsPartner1", "YES"},
        {"T2042", "IsPartner1SIN", "YES"}, {"T2121", "partner1_SIN", "00000000"}}},
      {"an empty partner",
       {},
       {{"T776", "partner2_first_name", ""}, {"T776", "IsPartner2FirstName", "NO"}, {"T776", "IsPartner2", "NO"},
        {"T776", "IsPartner2SIN", "NO"}, {"T776", "partner2_SIN", "00000000"}, {"T776", "partner2_percentage", ""}}},
      {"shares",
       {{"T776", "percentage_of_partnership", "150"}, {"T2042", "percentage_of_partnership", "0.5"},
        {"T2121", "percentage_of_partnership", "100"}, {"T776", "partner3_first_name", "Lea"},
        {"T776", "partner3_percentage", "33.3333"}},
       {{"T776", "percentage_of_partnership", "5000"}, {"T2042", "percentage_of_partnership", "0050"},
        {"T2121", "percentage_of_partnership", ""}, {"T2121", "IsPercentageOfPartnership", "NO"},
        {"T776", "partner3_percentage", "333333"}, {"T776", "IsPartner3Percentage", "YES"}}},
      {"the last year's boxes",
       {{"T776", "final_year_operation_yes", "X"}, {"T2042", "last_year_farming_no", "X"},
        {"T2121", "final_year_fishing_yes", "X"}},
       {{"T776", "last_year_business", "1"}, {"T2042", "last_year_business", "2"},
        {"T2121", "last_year_business", "1"}, {"T2121", "IsLastYearBusiness", "YES"}}},
      {"both accounting boxes from stored data",
       {{"T2121", "accounting_method_cash", "X"}, {"T2121", "accounting_method_accrual", "X"}},
       {{"T2121", "accounting_method", "2"}, {"T2121", "IsAccountingMethod", "YES"}}},
      {"websites on farming",
       {{"T2042", "website_number", "0"}, {"T2042", "website_percentage", "5"}, {"T2042", "url1", "farm.ca"}},
       {{"T2042", "website_number", "0"}, {"T2042", "website_percentage", "005"},
        {"T2042", "website_percentage_2D", "5"}, {"T2042", "IsUrl1", "YES"}, {"T2121", "website_number", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case, because many answers depend on fields that were left empty and a
    // value from an earlier case would change them.
    Sides s;
    for (const Put& p : c.puts) s.put(p.form, p.field, p.text);
    for (const Ask& a : c.asks) {
      SCOPED_TRACE(std::string(a.form) + " " + a.name);
      EXPECT_EQ(s.ask(a.form, a.name), a.want);
    }
  }
}

// A name a form does not offer answers nothing, whatever its copy holds.
TEST(SideStatementAccessors, AWebsiteNameOnTheRentalStatementAnswersNothing) {
  // Calling must agree with hasAccessor: a name outside the form's set gives no answer at all, not
  // an empty one.
  Sides s;
  for (const char* name : {"website_number", "IsUrl1", "type_of_business_code"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(statements::callAccessor(s.copy("T776"), name).has_value());
  }
  // The farming copy does declare address fields and a postal code, so the refusal comes from the
  // form's set of names and not from a missing field.
  EXPECT_FALSE(statements::callAccessor(s.copy("T2042"), "IsBusinessAddress").has_value());
}

}  // namespace
}  // namespace qbl
