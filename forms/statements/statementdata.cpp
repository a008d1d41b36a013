/*
 * Supplies the financial-data rows of the statement forms and answers by-name accessors on a copy.
 * kRegistrations ties a form name to its rows, the function that builds its accessor set and the
 * table mapping roles to that form's fields. addFinancialRows loads the rows into a copy; a row
 * expression starting with "$" names an accessor, which callAccessor answers: offeredBy picks the
 * set, Reader turns roles into fields and perform switches on the accessor's How. Predicates about
 * another accessor re-enter perform through textOf. Forms without a registration fall through to
 * the partnership rules when those claim them.
 */
#include "forms/statements/statementdata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <map>
#include <utility>

#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/formsfd.h"
#include "engine/taxpayer.h"
#include "forms/statements/accessorkit.h"
#include "forms/statements/partnershipslip.h"

namespace qbl::statements {

namespace {

// ---- financial-data rows

constexpr FinancialRow kT2125Rows[] = {
    {"8000", "$", "(line8000)"}, {"8290", "$", "(line8290)"}, {"8230", "$", "(line8230)"},
    {"8299", "$", "$line8299"},  {"8300", "$", "$line8300"},  {"8320", "$", "$line8320"},
    {"8360", "$", "$line8360"},  {"8340", "$", "$line8340"},  {"8450", "$", "$line8450"},
    {"8500", "$", "$line8500"},  {"8518", "$", "$line8518"},  {"8519", "$", "$line8519"},
    {"8521", "$", "(line8521)"}, {"8590", "$", "(line8590)"}, {"8760", "$", "(line8760)"},
    {"9275", "$", "(line9275)"}, {"9224", "$", "(line9224)"}, {"8690", "$", "(line8690)"},
    {"8710", "$", "(line8710)"}, {"8960", "$", "(line8960)"}, {"8871", "$", "(line8871)"},
    {"8523", "$", "(line8523)"}, {"9281", "$", "(line9281)"}, {"8810", "$", "(line8810)"},
    {"8811", "$", "(line8811)"}, {"8860", "$", "(line8860)"}, {"9180", "$", "(line9180)"},
    {"8910", "$", "(line8910)"}, {"9060", "$", "(line9060)"}, {"9200", "$", "(line9200)"},
    {"9220", "$", "(line9220)"}, {"9270", "$", "(line9270)"}, {"9936", "$", "(line9936)"},
    {"9368", "$", "(line9368)"}, {"9369", "$", "$line9369"},  {"9943", "$", "(line9943)"},
    {"9945", "$", "(line9945)"}, {"9946", "$", "$line9946"},  {"9974", "$", "(line9974)"},
    {"9931", "$", "(line9931)"}, {"9932", "$", "(line9932)"}, {"9933", "$", "(line9933)"},
    {"9925", "$", "(line9925)"}, {"9927", "$", "(line9927)"}, {"9926", "$", "(line9926)"},
    {"9928", "$", "(line9928)"}, {"9923", "$", "(line9923)"}, {"9924", "$", "(line9924)"},
};

// "(lineNNNN)": the copy's field; "$lineNNNN": the key-amount accessor (1 for a zero).
constexpr FinancialRow kT776Rows[] = {
    {"8141", "$", "(line8141)"}, {"8230", "$", "(line8230)"}, {"8299", "$", "$line8299"},
    {"8521", "$", "(line8521)"}, {"8690", "$", "(line8690)"}, {"8710", "$", "(line8710)"},
    {"8960", "$", "(line8960)"}, {"8871", "$", "(line8871)"}, {"9281", "$", "(line9281)"},
    {"8810", "$", "(line8810)"}, {"8860", "$", "(line8860)"}, {"9180", "$", "(line9180)"},
    {"9060", "$", "(line9060)"}, {"9200", "$", "(line9200)"}, {"9220", "$", "(line9220)"},
    {"9270", "$", "(line9270)"}, {"9949", "$", "(line9949)"}, {"9369", "$", "$line9369"},
    {"9945", "$", "(line9945)"}, {"9947", "$", "(line9947)"}, {"9948", "$", "(line9948)"},
    {"9936", "$", "(line9936)"}, {"9974", "$", "(line9974)"}, {"9943", "$", "(line9943)"},
    {"9946", "$", "$line9946"},  {"9925", "$", "(line9925)"}, {"9927", "$", "(line9927)"},
    {"9926", "$", "(line9926)"}, {"9928", "$", "(line9928)"}, {"9923", "$", "(line9923)"},
    {"9924", "$", "(line9924)"},
};

// A row per code; the codes marked with "$" take the key-amount accessor.
#define QBL_ROW(code) FinancialRow{#code, "$", "(line" #code ")"}
// The code is turned into text and joined to the literals beside it, so QBL_KEY(9659) becomes
// {"9659", "$", "$line9659"}. The accessor after the "$" has to be in the form's set: farmingSet
// adds line9659, line9899 and line9946 for the three key rows of kT2042Rows.
#define QBL_KEY(code) FinancialRow{#code, "$", "$line" #code}

constexpr FinancialRow kT2042Rows[] = {
    QBL_ROW(9371), QBL_ROW(9372), QBL_ROW(9373), QBL_ROW(9374), QBL_ROW(9375), QBL_ROW(9376), QBL_ROW(9377),
    QBL_ROW(9378), QBL_ROW(9370), QBL_ROW(9421), QBL_ROW(9422), QBL_ROW(9423), QBL_ROW(9424), QBL_ROW(9420),
    QBL_ROW(9425), QBL_ROW(9426), QBL_ROW(9471), QBL_ROW(9472), QBL_ROW(9473), QBL_ROW(9474), QBL_ROW(9470),
    QBL_ROW(9476), QBL_ROW(9477), QBL_ROW(9520), QBL_ROW(9541), QBL_ROW(9542), QBL_ROW(9540), QBL_ROW(9570),
    QBL_ROW(9601), QBL_ROW(9604), QBL_ROW(9605), QBL_ROW(9600), QBL_KEY(9659), QBL_ROW(9661), QBL_ROW(9662),
    QBL_ROW(9663), QBL_ROW(9664), QBL_ROW(9711), QBL_ROW(9712), QBL_ROW(9713), QBL_ROW(9760), QBL_ROW(9764),
    QBL_ROW(9795), QBL_ROW(9796), QBL_ROW(9797), QBL_ROW(9798), QBL_ROW(9799), QBL_ROW(9802), QBL_ROW(9803),
    QBL_ROW(9804), QBL_ROW(9805), QBL_ROW(9808), QBL_ROW(9809), QBL_ROW(9810), QBL_ROW(9811), QBL_ROW(9814),
    QBL_ROW(9819), QBL_ROW(9820), QBL_ROW(9937), QBL_ROW(9938), QBL_ROW(9790), QBL_ROW(9936), QBL_ROW(9898),
    QBL_KEY(9899), QBL_ROW(9941), QBL_ROW(9942), QBL_ROW(9974), QBL_ROW(9943), QBL_ROW(9945), QBL_KEY(9946),
    QBL_ROW(9925), QBL_ROW(9927), QBL_ROW(9926), QBL_ROW(9928), QBL_ROW(9923), QBL_ROW(9924), QBL_ROW(9929),
    QBL_ROW(9930), QBL_ROW(9931), QBL_ROW(9932), QBL_ROW(9933),
};

// The key rows here, 8299, 9369 and 9946, match the key amounts fishingSet adds. A row switched
// from QBL_ROW to QBL_KEY needs its accessor added there as well.
constexpr FinancialRow kT2121Rows[] = {
    QBL_ROW(9600), QBL_KEY(8299), QBL_ROW(9138), QBL_ROW(9062), QBL_ROW(9224), QBL_ROW(9136), QBL_ROW(8690),
    QBL_ROW(8710), QBL_ROW(8523), QBL_ROW(8760), QBL_ROW(9281), QBL_ROW(8810), QBL_ROW(9137), QBL_ROW(8860),
    QBL_ROW(9060), QBL_ROW(8963), QBL_ROW(9270), QBL_ROW(9936), QBL_ROW(9368), QBL_KEY(9369), QBL_ROW(9974),
    QBL_ROW(9943), QBL_ROW(9945), QBL_KEY(9946), QBL_ROW(9931), QBL_ROW(9932), QBL_ROW(9933), QBL_ROW(9925),
    QBL_ROW(9927), QBL_ROW(9926), QBL_ROW(9928), QBL_ROW(9923), QBL_ROW(9924),
};

#undef QBL_ROW
#undef QBL_KEY

// None of these rows calls an accessor, which is why employeeSet, registered with them, carries no
// line amounts.
constexpr FinancialRow kT777Rows[] = {
    {"8862", "$", "(line8862)"}, {"8520", "$", "(line8520)"}, {"9281", "$", "(line9281)"},
    {"8523", "$", "(line8523)"}, {"9200", "$", "(line9200)"}, {"8910", "$", "(line8910)"},
    {"8810", "$", "(line8810)"}, {"9270", "$", "(line9270)"}, {"1770", "$", "(line1770)"},
    {"9131", "$", "(line9131)"}, {"1776", "$", "(line1776)"}, {"1777", "$", "(line1777)"},
    {"9973", "$", "(line9973)"}, {"9945", "$", "(line9945)"}, {"9368", "$", "(line9368)"},
};

// The principal-residence designations: the year is filed as an amount.
constexpr FinancialRow kDesignationRows[] = {
    {"9954", "$", "(line9954)"},
    {"9955", "$", "(line9955)"},
    {"9956", "A", "$line9956"},
};

constexpr FinancialRow kTL2Rows[] = {
    {"8523", "$", "(line8523)"},
    {"8528", "$", "(line8528)"},
    {"9200", "$", "(line9200)"},
};

// ---- accessors

// How an accessor reads its roles (role names are the business statement's
// field names; `a`, `b`, `c`, `d` name the roles, `ref` another accessor).
enum class How {
  AmountOrOne,       // a: the amount as `fixed` ("%.0f" when none); "1" when it rounds to 0
  AmountIfBusiness,  // a: "%.0f" of the amount while b is ticked; else "0"
  Text,              // a: its text
  TextOr,            // a: its text, or `fixed` when empty
  Cut,               // a: its text cut to `width` characters, `fixed` when empty
  BeforeComma,       // a: its text up to the first ",", cut to `width` characters
  Joined,            // a, one blank, b (and one blank, c when named); cut to `width` (0: whole)
  Date,              // year a, month b, day c as `fixed` ("%04.0f%02.0f%02.0f" ...); empty when one is 0
  Choice,            // `fixed` when a is ticked, else `other` when b is ticked, else empty
  Share,             // a: the share rule with `width` digits
  WebsiteNumber,     // a: "%.0f" of the number; "0" when 0 but shown, empty when not shown
  Display,           // a: the text the form shows
  DisplayLessSign,   // a: the text the form shows without its last character
  WholePercent,      // a: the fraction as "%03.0f" percent; empty when 0
  Fixed,             // always `fixed`
  ReturnField,       // field a of form b, copy 0, of the copy's return
  FirstNameOrBlank,  // a: its text; one blank when a is empty and b is not
  IsFilled,          // yes when a (or b, c, d) is not empty
  IsAccessor,        // yes when accessor `ref` gives a text
  IsFilledAndAccessor,  // yes when a or b is not empty and accessor `ref` gives a text
  IsExactly,         // yes when a's text is exactly `fixed` or `other`
  WholeOrEmpty,      // a: the number as `fixed`; empty when 0
};

// One entry of a set. The name is what callers ask for, while a to d are roles that Reader maps to
// fields, so the same word can stand for two things: the accessor business_address is a cut or
// joined text, the role business_address is the field as entered. ReturnField is the exception:
// its a is a field and its b a form of the return.
struct Accessor {
  // Arguments are positional and unused ones are filled with empty strings, so one empty string
  // too few can put a text into the wrong member and still compile. d comes last, after ref; among
  // these sets just the fishing IsBusinessAddress uses it.
  Accessor(std::string name_, How how_, std::string a_ = {}, std::string b_ = {}, std::string c_ = {},
           std::string fixed_ = {}, std::string other_ = {}, int width_ = 0, std::string ref_ = {},
           std::string d_ = {})
      : name(std::move(name_)), how(how_), a(std::move(a_)), b(std::move(b_)), c(std::move(c_)), d(std::move(d_)),
        fixed(std::move(fixed_)), other(std::move(other_)), width(width_), ref(std::move(ref_)) {}
  std::string name;
  How how;
  std::string a, b, c, d;
  // Depending on how, fixed is a plain text or a printf format. As a format it must take exactly
  // the numbers perform passes: one double for AmountOrOne and WholeOrEmpty, three for Date.
  std::string fixed, other;
  // Characters for the cutting kinds, digits for Share.
  int width = 0;
  // The name of another accessor in the same set, not a role. perform looks it up in the same
  // Offered, so a name from another form's set is not found.
  std::string ref;
};

// A partner's nine accessors, declared once; "#" stands for the partner's number.
// The rental statement reports a partner known by a last name alone with a
// blank first name, so the first name counts as given.
std::vector<Accessor> partnerFamily(bool blankFirstName) {
  // With just a last name entered for partner 3, the rental set answers partner3_first_name with
  // one blank, which is not empty, so IsPartner3FirstName is yes; the other sets answer an empty
  // text and so no. IsPartner3 and IsPartner3SIN are yes in both cases, as they test the two name
  // fields directly.
  return {
      blankFirstName ? Accessor{"partner#_first_name", How::FirstNameOrBlank, "partner#_first_name",
                                "partner#_last_name"}
                     : Accessor{"partner#_first_name", How::Text, "partner#_first_name"},
      {"IsPartner#FirstName", How::IsAccessor, "", "", "", "", "", 0, "partner#_first_name"},
      {"partner#_last_name", How::Text, "partner#_last_name"},
      {"IsPartner#LastName", How::IsFilled, "partner#_last_name"},
      {"IsPartner#", How::IsFilled, "partner#_first_name", "partner#_last_name"},
      {"IsPartner#SIN", How::IsFilled, "partner#_first_name", "partner#_last_name"},
      {"partner#_SIN", How::Fixed, "", "", "", "00000000"},
      {"partner#_percentage", How::Share, "partner#_percentage", "", "", "", "", 6},
      {"IsPartner#Percentage", How::IsFilledAndAccessor, "partner#_first_name", "partner#_last_name", "", "", "", 0,
       "partner#_percentage"},
  };
}
// Equal to the default count of PartnerRows, whose rows supply the partnerN_ fields read here.
// Raising just that count would give the form partners that no accessor reports.
constexpr int kPartners = 8;

// Replaces each "#", so "IsPartner#FirstName" with 3 gives "IsPartner3FirstName". The loop ends
// because the digits put in never contain a "#"; a text without one comes back unchanged.
std::string numbered(std::string s, int n) {
  for (auto at = s.find('#'); at != std::string::npos; at = s.find('#')) s.replace(at, 1, std::to_string(n));
  return s;
}

// Which statement a set is for: where their accessors differ.
enum class Kind { Business, Rental, Farming, Fishing };

// Each line name serves twice, as the accessor's name and as the role it reads, so the form's
// field must carry that name unless its role table says otherwise.
void addKeyAmounts(std::vector<Accessor>& out, std::initializer_list<const char*> lines, const char* format) {
  for (const char* line : lines) out.push_back({line, How::AmountOrOne, line, "", "", format});
}

// Adds the accessors for numbers, fiscal period, name, address and accounting method. Apart from
// the choices made on k, the entries are common to the four statements and rely on the role tables
// to reach differently named fields.
void addIdentification(std::vector<Accessor>& out, Kind k) {
  // The rental statement files its partnership number as entered, empty included.
  const Accessor partnership = k == Kind::Rental
                                   ? Accessor{"partnership_id_number", How::Text, "partnership_id_number"}
                                   : Accessor{"partnership_id_number", How::TextOr, "partnership_id_number", "", "",
                                              "000000000"};
  // The two period formats read the same roles: 2023, 4 and 1 give "20230401" for period_from and
  // "2023-04-01" for period_fromXML. An empty business name answers one blank, not an empty text.
  const std::vector<Accessor> head = {
      {"BN", How::Text, "business_number"},
      {"IsBN", How::IsAccessor, "", "", "", "", "", 0, "BN"},
      {"IsPartnershipId", How::IsFilled, "partnership_id_number"},
      partnership,
      {"tax_shelter_id_number", How::Text, "tax_shelter_id_number"},
      {"IsTaxShelterId", How::IsFilled, "tax_shelter_id_number"},
      {"period_from", How::Date, "fiscal_from_year", "fiscal_from_month", "fiscal_from_day", "%04.0f%02.0f%02.0f"},
      {"period_fromXML", How::Date, "fiscal_from_year", "fiscal_from_month", "fiscal_from_day",
       "%04.0f-%02.0f-%02.0f"},
      {"period_to", How::Date, "fiscal_to_year", "fiscal_to_month", "fiscal_to_day", "%04.0f%02.0f%02.0f"},
      {"period_toXML", How::Date, "fiscal_to_year", "fiscal_to_month", "fiscal_to_day", "%04.0f-%02.0f-%02.0f"},
      {"business_name", How::Cut, "business_name", "", "", " ", "", 30},
  };
  out.insert(out.end(), head.begin(), head.end());
  // The address: one line on the rental statement, three on the fishing one,
  // a street and a city (or township) on the others.
  switch (k) {
    // The whole address is one field here, so the street is whatever stands before the first
    // comma: "12 Main St, Ottawa" gives street_address "12 Main St". Either the address or the
    // postal code alone is enough for IsBusinessAddress.
    case Kind::Rental:
      out.push_back({"IsBusinessAddress", How::IsFilled, "business_address", "postal_code"});
      out.push_back({"business_address_long", How::Text, "business_address"});
      out.push_back({"business_address", How::Cut, "business_address", "", "", "", "", 30});
      out.push_back({"street_address", How::BeforeComma, "business_address", "", "", "", "", 30});
      break;
    case Kind::Fishing:
      // The empty strings and the 0 hold the places of fixed, other, width and ref, so that
      // postal_code lands in d as the fourth role tested.
      out.push_back({"IsBusinessAddress", How::IsFilled, "business_address", "address_line2", "address_line3", "", "",
                     0, "", "postal_code"});
      // The width is left at 0, which perform takes as no cut; the next entry joins the same three
      // lines and cuts them to 30.
      out.push_back({"business_address_long", How::Joined, "business_address", "address_line2", "address_line3"});
      out.push_back(
          {"business_address", How::Joined, "business_address", "address_line2", "address_line3", "", "", 30});
      // The first address line alone; the second and third count just in the joined forms.
      out.push_back({"street_address", How::Cut, "business_address", "", "", "", "", 30});
      break;
    case Kind::Business:
    case Kind::Farming:
      // For "12 Main St" and "Ottawa" this gives "12 Main St Ottawa". On the farming statement
      // kFarmingRoles leads the city role to the township field.
      out.push_back({"business_address_long", How::Joined, "business_address", "city", "", "", "", 0});
      out.push_back({"business_address", How::Joined, "business_address", "city", "", "", "", 30});
      out.push_back({"street_address", How::Cut, "business_address", "", "", "", "", 30});
      break;
  }
  out.push_back({"IsAccountingMethod", How::IsFilled, "accounting_method_cash", "accounting_method_accrual"});
  // Cash answers "2" and accrual "1". Cash is looked at first, so it decides if both are ticked.
  out.push_back({"accounting_method", How::Choice, "accounting_method_cash", "accounting_method_accrual", "", "2", "1"});
  // part1 gives "02" and part2 gives "03". part1 is also the box that AmountIfBusiness checks in
  // businessSet, so the code and those amounts follow the same tick.
  if (k == Kind::Business) out.push_back({"type_of_business_code", How::Choice, "part1", "part2", "", "02", "03"});
  // last_year_business answers "1" or "2" and is empty when neither box is ticked, so
  // IsLastYearBusiness tells whether the question was answered, not whether the answer was yes.
  const std::vector<Accessor> tail = {
      {"last_year_business", How::Choice, "last_year_business_yes", "last_year_business_no", "", "1", "2"},
      {"IsLastYearBusiness", How::IsAccessor, "", "", "", "", "", 0, "last_year_business"},
      {"percentage_of_partnership", How::Share, "percentage_of_partnership", "", "", "", "", 4},
      {"IsPercentageOfPartnership", How::IsAccessor, "", "", "", "", "", 0, "percentage_of_partnership"},
  };
  out.insert(out.end(), tail.begin(), tail.end());
}

// The five IsUrl predicates match the url1 to url5 rows of appendWebsites. The number and the
// percentage each have two accessors, one formatted from the stored value and one taken from the
// text the form shows, under a name ending in _2D.
void addWebsites(std::vector<Accessor>& out) {
  out.push_back({"website_number", How::WebsiteNumber, "website_number"});
  out.push_back({"website_number_2D", How::Display, "website_number"});
  for (int n = 1; n <= 5; ++n) out.push_back({"IsUrl" + std::to_string(n), How::IsFilled, "url" + std::to_string(n)});
  // The stored value is a fraction, so 0.25 gives "025" and 1 gives "100".
  out.push_back({"website_percentage", How::WholePercent, "website_percentage"});
  out.push_back({"website_percentage_2D", How::DisplayLessSign, "website_percentage"});
}

// Stamps the nine family entries out for eight partners, 72 accessors in all. The name, a, b and
// ref are numbered; c is copied as it stands and d is not passed on, so a family entry that needs
// a numbered third role or a fourth one must extend this call.
void addPartners(std::vector<Accessor>& out, bool blankFirstName) {
  const std::vector<Accessor> family = partnerFamily(blankFirstName);
  for (int n = 1; n <= kPartners; ++n)
    for (const Accessor& f : family)
      out.push_back({numbered(f.name, n), f.how, numbered(f.a, n), numbered(f.b, n), f.c, f.fixed, f.other, f.width,
                     numbered(f.ref, n)});
}

// The business statement's set: amounts, identification, websites, partners.
std::vector<Accessor> businessSet() {
  std::vector<Accessor> out;
  addKeyAmounts(out, {"line8299", "line9369", "line9946"}, "%.0f");
  // With part1 unticked these lines answer "0" whatever the fields hold. kT2125Rows names each of
  // them with a "$", so the rows file that answer and not the field itself.
  for (const char* line :
       {"line8300", "line8320", "line8360", "line8340", "line8450", "line8500", "line8518", "line8519"})
    out.push_back({line, How::AmountIfBusiness, line, "part1"});
  addIdentification(out, Kind::Business);
  addWebsites(out);
  addPartners(out, false);
  return out;
}

// The rental statement's: no websites; its key amounts keep their cents.
std::vector<Accessor> rentalSet() {
  std::vector<Accessor> out;
  // "%f" prints six decimals, so 1234.5 reads "1234.500000" here where the other statements'
  // "%.0f" leaves no decimals.
  addKeyAmounts(out, {"line8299", "line9369", "line9946"}, "%f");
  addIdentification(out, Kind::Rental);
  addPartners(out, true);
  return out;
}

std::vector<Accessor> farmingSet() {
  std::vector<Accessor> out;
  // The key amounts are different lines from those of the other three statements, apart from
  // line9946, and must stay in step with the QBL_KEY rows of kT2042Rows.
  addKeyAmounts(out, {"line9659", "line9899", "line9946"}, "%.0f");
  addIdentification(out, Kind::Farming);
  addWebsites(out);
  addPartners(out, false);
  return out;
}

std::vector<Accessor> fishingSet() {
  std::vector<Accessor> out;
  addKeyAmounts(out, {"line8299", "line9369", "line9946"}, "%.0f");
  addIdentification(out, Kind::Fishing);
  addWebsites(out);
  addPartners(out, false);
  return out;
}

// An employee's statement: the SIN of the return's identification.
std::vector<Accessor> employeeSet() { return {{"SIN", How::ReturnField, "SIN", "ID"}}; }

// A principal-residence designation: the property's address and the years.
std::vector<Accessor> designationSet() {
  // IsCanUsa compares the country exactly, so "CAN" is yes but "Canada" or "can" is no. line9956
  // answers the "$line9956" row of kDesignationRows: 2019 gives "2019" and 0 an empty text.
  return {
      {"IsCanUsa", How::IsExactly, "country1", "", "", "CAN", "USA"},
      {"street1", How::Cut, "street1", "", "", "", "", 60},
      {"street_address", How::Cut, "street1", "", "", "", "", 30},
      {"line9956", How::WholeOrEmpty, "line9956", "", "", "%02.0f"},
  };
}

using Role = std::pair<std::string_view, std::string_view>;

// The left name is the role an accessor asks for, the right one the field of this form. Roles not
// listed, such as business_address or the partner names, are read from fields of the same name.
constexpr Role kRentalRoles[] = {
    {"fiscal_from_year", "from_year"},
    {"fiscal_from_month", "from_month"},
    {"fiscal_from_day", "from_day"},
    {"fiscal_to_year", "to_year"},
    {"fiscal_to_month", "to_month"},
    {"fiscal_to_day", "to_day"},
    {"last_year_business_yes", "final_year_operation_yes"},
    {"last_year_business_no", "final_year_operation_no"},
};

constexpr Role kFarmingRoles[] = {
    {"business_name", "farm_name"},
    {"business_address", "farm_address"},
    {"city", "township"},
    {"last_year_business_yes", "last_year_farming_yes"},
    {"last_year_business_no", "last_year_farming_no"},
};

// The three address roles are read from the person_preparing_form fields, which the fishing
// address accessors then join with blanks. postal_code has no entry and so keeps its own name.
constexpr Role kFishingRoles[] = {
    {"business_name", "boat_name"},
    {"business_address", "person_preparing_form1"},
    {"address_line2", "person_preparing_form2"},
    {"address_line3", "person_preparing_form3"},
    {"last_year_business_yes", "final_year_fishing_yes"},
    {"last_year_business_no", "final_year_fishing_no"},
};

// Which set a form offers and which of its fields play the roles.
struct Registration {
  std::string_view form;
  std::span<const FinancialRow> rows;
  // Builds the accessors anew when called; offeredBy passes the call on to offeredIn.
  std::vector<Accessor> (*set)();
  // A view of one of the constant tables above, not a copy. An empty span means that roles and
  // field names are the same.
  std::span<const Role> roles;  // role -> field, where they differ
};

// The form name is compared exactly, brackets included, and financialRows takes the first match,
// so a name should stand here once. The order is also the order statementForms reports. T777 and
// TL2 share a set but not their rows; the two designation forms share both.
const Registration kRegistrations[] = {
    {"T2125", kT2125Rows, businessSet, {}},
    {"T776", kT776Rows, rentalSet, kRentalRoles},
    {"T2042", kT2042Rows, farmingSet, kFarmingRoles},
    {"T2121", kT2121Rows, fishingSet, kFishingRoles},
    {"T777", kT777Rows, employeeSet, {}},
    {"TL2", kTL2Rows, employeeSet, {}},
    {"T2091(IND)", kDesignationRows, designationSet, {}},
    {"T1255", kDesignationRows, designationSet, {}},
};

using Offered = OfferedSet<Registration, Accessor>;

// Callers must be ready for a null result, which is how callAccessor learns that a form may belong
// to the partnership rules.
const Offered* offeredBy(std::string_view form) {
  return offeredIn<Accessor>(kRegistrations, form, [](const Registration& r) { return r.set(); });
}

// ---- reading a copy by roles

struct Reader {
  // Both members are references, so a Reader must not outlive the copy or the offered set.
  // callAccessor makes one for the length of a single perform call.
  const FormData& copy;
  const Offered& offered;

  // A role with no entry in the table is its own field name: on T776 from_year is read for
  // fiscal_from_year, while business_address stays as it is.
  std::string_view fieldOf(std::string_view role) const {
    for (const auto& [r, f] : offered.reg->roles)
      if (r == role) return f;
    return role;
  }
  const FieldData* field(std::string_view role) const { return copy.field(fieldOf(role)); }
  std::string text(std::string_view role) const { return valueText(field(role)); }
  // A box counts as ticked when its field has any text at all, which is why IsFilled can use the
  // same test for names and addresses.
  bool ticked(std::string_view role) const { return !text(role).empty(); }
  double number(std::string_view role) const { return valueNumber(field(role)); }
  std::string shown(std::string_view role) const {
    const FieldData* f = field(role);
    return f ? f->fieldDispValue() : std::string();
  }
};

std::optional<Answer> perform(const Reader& r, std::string_view name, int depth);

// Goes one level deeper than the accessor that asks, so perform can stop a chain of references.
std::string textOf(const Reader& r, std::string_view name, int depth) {
  return shownText(perform(r, name, depth + 1));
}

// Looks the accessor up by name and works out its answer from the copy. callAccessor starts at
// depth 0 and a ref runs at depth 1, as IsBN does when it asks for BN; beyond depth 2 nothing is
// answered, so entries that refer to each other in a circle end instead of recursing without
// limit.
std::optional<Answer> perform(const Reader& r, std::string_view name, int depth) {
  const Accessor* found = r.offered.find(name);
  if (!found || depth > 2) return std::nullopt;
  const Accessor& x = *found;
  switch (x.how) {
    case How::AmountOrOne: return amountOrOne(r.number(x.a), x.fixed.empty() ? "%.0f" : x.fixed.c_str());
    case How::AmountIfBusiness:
      // The amount is rounded to whole dollars, 1234.56 giving "1235".
      return textAnswer(r.ticked(x.b) ? printed("%.0f", r.number(x.a)) : "0");
    case How::Text: return textAnswer(r.text(x.a));
    case How::TextOr: return textOr(r.text(x.a), x.fixed);
    case How::Cut: return cutOr(r.text(x.a), x.fixed, x.width);
    case How::BeforeComma: return beforeComma(r.text(x.a), x.width);
    case How::Joined: {
      // The blanks go in even beside an empty part, and the cut comes after the joining, so a long
      // street can push the city out of a 30-character address.
      std::string t = r.text(x.a) + " " + r.text(x.b);
      if (!x.c.empty()) t += " " + r.text(x.c);
      return textAnswer(x.width > 0 ? charCut(t, static_cast<std::size_t>(x.width)) : t);
    }
    case How::Date: return date(r.number(x.a), r.number(x.b), r.number(x.c), x.fixed);
    case How::Choice: return choice(r.ticked(x.a), r.ticked(x.b), x.fixed, x.other);
    case How::Share: return textAnswer(share(r.number(x.a), x.width));
    case How::WebsiteNumber: {
      const double n = r.number(x.a);
      if (n != 0) return textAnswer(printed("%.0f", n));
      // Number 0 has two meanings, told apart by the text: an entered zero answers "0", an
      // untouched field an empty text.
      return textAnswer(r.text(x.a).empty() ? std::string() : "0");
    }
    case How::Display: return textAnswer(r.text(x.a).empty() ? std::string() : r.shown(x.a));
    case How::DisplayLessSign: {
      std::string t = r.text(x.a).empty() ? std::string() : r.shown(x.a);
      // pop_back on an empty string is undefined, hence the test. A shown "25%" becomes "25".
      if (!t.empty()) t.pop_back();
      return textAnswer(t);
    }
    case How::WholePercent: {
      const double p = r.number(x.a);
      return textAnswer(p == 0 ? std::string() : printed("%03.0f", p * 100));
    }
    case How::Fixed: return textAnswer(x.fixed);
    case How::ReturnField: {
      // This bypasses the role table, since the field belongs to another form of the return. If
      // the form, its first copy or the field is absent, the answer is an empty text and not a
      // missing accessor, so callAccessor reports nothing.
      const FormBase* t = r.copy.taxpayer().form(x.b);
      const FormData* c = t ? t->copy(0) : nullptr;
      const FieldData* f = c ? c->field(x.a) : nullptr;
      return textAnswer(f ? f->value : std::string());
    }
    case How::FirstNameOrBlank: {
      const std::string t = r.text(x.a);
      return textAnswer(t.empty() && r.ticked(x.b) ? " " : t);
    }
    case How::IsFilled: {
      bool any = false;
      for (const std::string* role : {&x.a, &x.b, &x.c, &x.d})
        if (!role->empty() && r.ticked(*role)) any = true;
      return yesNo(any);
    }
    case How::IsAccessor: return yesNo(!textOf(r, x.ref, depth).empty());
    case How::IsFilledAndAccessor:
      return yesNo((r.ticked(x.a) || r.ticked(x.b)) && !textOf(r, x.ref, depth).empty());
    case How::IsExactly: {
      const std::string t = r.text(x.a);
      return yesNo(t == x.fixed || t == x.other);
    }
    case How::WholeOrEmpty: {
      const double v = r.number(x.a);
      return textAnswer(v == 0 ? std::string() : printed(x.fixed.c_str(), v));
    }
  }
  // Each How above returns from its case. One added without a case would end up here, and
  // callAccessor would then report the accessor as not offered.
  return std::nullopt;
}

}  // namespace

std::span<const FinancialRow> financialRows(std::string_view form) {
  for (const Registration& r : kRegistrations)
    if (r.form == form) return r.rows;
  return {};
}

int addFinancialRows(FormDataSFD& copy) {
  // Starting from 0 lets the function run again on the same copy without doubling its rows.
  copy.fieldCount = 0;
  for (const FinancialRow& row : financialRows(copy.formName())) {
    if (!copy.add_netfile_field(row.code, row.type, row.expr)) {
      std::cerr << "qbl: " << copy.formName() << " financial data past " << FormDataSFD::kNetfileRows
                << " rows, from " << row.code << " dropped\n";
      // Stopping at the first refused row keeps what was stored an unbroken run from the start of
      // the filing order.
      break;
    }
  }
  return copy.fieldCount;
}

std::optional<Answer> callAccessor(const FormData& copy, std::string_view name) {
  const Offered* o = offeredBy(copy.formName());
  // The answer stays empty both for a form without a registration and for a name its set lacks.
  // Just the first case may still be answered by the partnership rules.
  std::optional<Answer> a = o ? perform(Reader{copy, *o}, name, 0) : std::nullopt;
  // The partnership forms answer by their own rules.
  if (!o && partnership::isPartnershipForm(copy.formName())) a = partnership::accessor(copy, name);
  if (!a) std::cerr << "qbl: " << copy.formName() << " has no accessor " << name << "\n";
  return a;
}

bool hasAccessor(std::string_view form, std::string_view name) {
  // Partnership forms are settled first here, while callAccessor tries the registration first; the
  // two agree as long as no form is in both.
  if (partnership::isPartnershipForm(form)) {
    const auto names = partnership::accessorNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  const Offered* o = offeredBy(form);
  return o && o->offers(name);
}

std::vector<std::string> accessorNames(std::string_view form) {
  std::vector<std::string> out;
  if (partnership::isPartnershipForm(form))
    for (std::string_view n : partnership::accessorNames()) out.emplace_back(n);
  // The names keep the order in which the set gives them. A form known to neither source yields an
  // empty list.
  if (const Offered* o = offeredBy(form))
    for (std::string& n : o->names()) out.push_back(std::move(n));
  return out;
}

std::vector<std::string> statementForms() {
  std::vector<std::string> out;
  for (const Registration& r : kRegistrations) out.emplace_back(r.form);
  return out;
}

}  // namespace qbl::statements
